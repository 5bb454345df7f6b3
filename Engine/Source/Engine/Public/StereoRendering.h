#pragma once
// Stereo rendering for head-mounted displays. The engine has a device only
// while such a display is in use (UEngine::StereoRenderingDevice).

#include "CoreTypes.h"

class IStereoRendering
{
public:
	virtual ~IStereoRendering() = default;
	/** The frame renders one view per eye. */
	virtual bool IsStereoEnabled() const = 0;
};
