#pragma once
// What a renderer gives widgets: the font services. This base renderer draws
// nothing and measures with fixed metrics; the screenshot renderer overrides
// it with FreeType.

#include "CoreMinimal.h"
#include "Fonts/FontMeasure.h"
#include "Rendering/RenderingCommon.h"

class FSlateWindowElementList;

class FSlateRenderer
{
public:
	FSlateRenderer() : FSlateRenderer(FSlateFontMeasure::CreateFixed()) {}
	explicit FSlateRenderer(TSharedRef<FSlateFontMeasure> InMeasure)
		: FontMeasure(InMeasure), FontCache(std::make_shared<FSlateFontCache>(InMeasure))
	{
	}
	virtual ~FSlateRenderer() = default;

	TSharedRef<FSlateFontMeasure> GetFontMeasureService() const { return FontMeasure; }
	TSharedRef<FSlateFontCache> GetFontCache() const { return FontCache; }
	/** Draws a painted frame of the given pixel size; the base does nothing. */
	virtual void DrawWindow(const FSlateWindowElementList& /*Elements*/, int32 /*Width*/, int32 /*Height*/) {}

	/**
	 * The colour-vision filter of every frame drawn from now on (severity is
	 * clamped to 0..10); a change repaints every window. The base renderer
	 * only keeps it.
	 */
	void SetColorVisionDeficiencyType(EColorVisionDeficiency Type, int32 Severity, bool bCorrectDeficiency, bool bShowCorrectionWithDeficiency);
	const FSlateColorVisionSettings& GetColorVisionSettings() const { return ColorVision; }

private:
	TSharedRef<FSlateFontMeasure> FontMeasure;
	TSharedRef<FSlateFontCache> FontCache;
	FSlateColorVisionSettings ColorVision;
};
