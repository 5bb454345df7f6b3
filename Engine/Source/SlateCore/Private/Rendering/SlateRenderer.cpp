#include "Rendering/SlateRenderer.h"

#include "Math/UnrealMathUtility.h"
#include "Widgets/SWidget.h"

void FSlateRenderer::SetColorVisionDeficiencyType(
	EColorVisionDeficiency Type, int32 Severity, bool bCorrectDeficiency, bool bShowCorrectionWithDeficiency)
{
	FSlateColorVisionSettings Settings;
	Settings.Type = Type;
	Settings.Severity = FMath::Clamp(Severity, 0, 10);
	Settings.bCorrectDeficiency = bCorrectDeficiency;
	Settings.bShowCorrectionWithDeficiency = bShowCorrectionWithDeficiency;
	if (Settings == ColorVision)
	{
		return;
	}
	ColorVision = Settings;
	// Frames are drawn only when something changed: the filter is such a change for every window.
	SWidget::InvalidateAllLayout();
}
