#pragma once
// Stand-in until the engine layer has it: the engine's modular feature that
// places latency markers in the frame. Only the calls the settings module
// makes are declared.

#include "CoreMinimal.h"
#include "Features/IModularFeature.h"

class ILatencyMarkerModule : public IModularFeature
{
public:
	static FName GetModularFeatureName() { return FName(TEXT("LatencyMarker")); }

	virtual void SetEnabled(bool bInEnabled) = 0;
	virtual bool GetEnabled() = 0;
	/** Whether markers can be placed on this machine. */
	virtual bool GetAvailable() = 0;
};
