#pragma once
// Rendering settings a renderer applies to whole frames.

#include "CoreTypes.h"
#include "RenderingCommon.generated.h"

/** The colour-vision deficiencies a renderer can correct or simulate. */
UENUM(BlueprintType)
enum class EColorVisionDeficiency : uint8
{
	NormalVision = 0,
	Deuteranope = 1,
	Protanope = 2,
	Tritanope = 3,
};

/** What a renderer does to the colours of every frame for a colour-vision deficiency. */
struct FSlateColorVisionSettings
{
	EColorVisionDeficiency Type = EColorVisionDeficiency::NormalVision;
	/** 0 (no effect) to 10 (full dichromacy). */
	int32 Severity = 0;
	/** True corrects the colours for the deficiency; false shows what a viewer with it sees. */
	bool bCorrectDeficiency = false;
	/** With the correction: shows the corrected frame as a viewer with the deficiency sees it. */
	bool bShowCorrectionWithDeficiency = false;

	/** The frame's colours change at all. */
	bool IsActive() const { return Type != EColorVisionDeficiency::NormalVision && Severity > 0; }
	bool operator==(const FSlateColorVisionSettings& Other) const
	{
		return Type == Other.Type && Severity == Other.Severity && bCorrectDeficiency == Other.bCorrectDeficiency
			&& bShowCorrectionWithDeficiency == Other.bShowCorrectionWithDeficiency;
	}
};
