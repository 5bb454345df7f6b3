#pragma once
// What a renderer gives widgets: the font services. This base renderer draws
// nothing and measures with fixed metrics; the screenshot renderer overrides
// it with FreeType.

#include "CoreMinimal.h"
#include "Fonts/FontMeasure.h"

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

private:
	TSharedRef<FSlateFontMeasure> FontMeasure;
	TSharedRef<FSlateFontCache> FontCache;
};
