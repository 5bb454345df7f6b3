#pragma once
// Draws painted element lists into an image with Cairo, so a frame can be
// saved as a PNG (the demo's -Screenshot= switch) and tests can read pixels.
// Text is drawn with the same faces and HarfBuzz shaping the renderer's font
// service measures with, fallback faces included. Colours are linear in the
// elements and written as sRGB. Brushes with a texture (UTexture) draw its
// resource's pixels times the tint, filtered and addressed as the texture
// says: stretched (Image, with the UV region), nine-sliced (Box, Border) or
// inside rounded corners (RoundedBox); a texture without a resource draws
// nothing, any other resource object (a material) draws the tint. Post-process
// passes (the background blur) blur what is drawn below them. The game
// window's UI is drawn over the picture of the world its players see. The
// finished frame goes through the colour-vision filter when one is set.

#include "Math/Color.h"
#include "Rendering/SlateRenderer.h"

class FSlateCairoRenderer : public FSlateRenderer
{
public:
	/** Null when the font files are missing (fonts-roboto). */
	static TSharedPtr<FSlateCairoRenderer> Create();
	~FSlateCairoRenderer() override;

	/** Draws the elements into a fresh image of the size, over opaque black; the last frame is kept. */
	void DrawWindow(const FSlateWindowElementList& Elements, int32 Width, int32 Height) override;
	int32 GetWidth() const { return Width; }
	int32 GetHeight() const { return Height; }
	/** A pixel of the last frame (sRGB); transparent black outside it or before any frame. */
	FColor GetPixel(int32 X, int32 Y) const;
	/** Writes the last frame as a PNG; false (and a log line) when there is none or the file cannot be written. */
	bool SaveScreenshot(const FString& Filename) const;
	/** How many frames were drawn. */
	int32 GetFrameCount() const { return FrameCount; }

private:
	explicit FSlateCairoRenderer(TSharedRef<FSlateFontMeasure> InMeasure);
	struct FImpl;
	TUniquePtr<FImpl> Impl;
	int32 Width = 0;
	int32 Height = 0;
	int32 FrameCount = 0;
};
