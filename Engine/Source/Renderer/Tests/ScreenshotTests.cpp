/*
 * Builds small widget trees in a window, ticks the Slate application so that they are laid out and
 * painted, and reads the finished picture back pixel by pixel. Expected positions are worked out
 * by hand from box sizes, slot padding and bar thickness, so a changed size in a tree needs
 * changed coordinates in the checks after it. A test that alters a widget after painting, as by
 * scrolling, ticks again before it reads. The PNG test saves the picture instead and looks at the
 * first bytes of the file.
 */
#include "RendererTestSupport.h"
#include "Widgets/Layout/SLayoutWidgets.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SBoxWidgets.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"

#include <fstream>

TEST_F(RendererTest, BoxColourAndTextInkLandWhereLaidOut)
{
	static const FSlateColorBrush Red(FLinearColor(1.f, 0.f, 0.f));
	static const FSlateRoundedBoxBrush Green(FLinearColor(0.f, 1.f, 0.f), 10.f);
	TSharedRef<STextBlock> Text = SNew(STextBlock).Text(FText::FromString("Hello")).Font(FSlateFontInfo(nullptr, 18.f));
	// Slots add up from the left: red covers x 0 to 80, green 80 + 20 = 100 to 160, and the text
	// starts at 160 + 10 = 170.
	FSlateApplication::Get().AddWindow(SNew(SWindow).ClientSize(FVector2D(240, 100))[SNew(SHorizontalBox)
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Top)[SNew(SBox).WidthOverride(80.f).HeightOverride(80.f)[SNew(SBorder).BorderImage(&Red)]]
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Top).Padding(20, 0, 0, 0)[SNew(SBox).WidthOverride(60.f).HeightOverride(40.f)[SNew(SBorder).BorderImage(&Green)]]
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Top).Padding(10, 50, 0, 0)[Text]]);
	FSlateApplication::Get().Tick(0.f);
	ASSERT_EQ(Renderer->GetWidth(), 240);
	EXPECT_EQ(Renderer->GetPixel(40, 40), FColor(255, 0, 0, 255));
	EXPECT_EQ(Renderer->GetPixel(130, 20), FColor(0, 255, 0, 255));
	// The corner's circle is centred on (110, 10) with radius 10. This pixel's middle is about 12
	// away from there, so it stays background.
	EXPECT_EQ(Renderer->GetPixel(101, 1), FColor(0, 0, 0, 255)) << "outside the rounded corner";
	EXPECT_EQ(Renderer->GetPixel(40, 90), FColor(0, 0, 0, 255)) << "below the box: background";

	// The text block sits at x 170, y 50; its measured size bounds its ink.
	const FVector2D TextSize = Text->GetDesiredSize();
	EXPECT_GT(TextSize.X, 40.0);
	EXPECT_GT(InkIn(170, 50, 170 + int32(TextSize.X), 50 + int32(TextSize.Y)), 40);
	EXPECT_EQ(InkIn(170 + int32(TextSize.X) + 2, 50, 240, 100), 0) << "no ink right of the measured text";
	EXPECT_EQ(InkIn(162, 50, 168, 100), 0) << "no ink left of it";
}

TEST_F(RendererTest, SavesPng)
{
	FSlateApplication::Get().AddWindow(SNew(SWindow).ClientSize(FVector2D(16, 8)));
	const FScopedShotFolder Shots;
	EXPECT_FALSE(Renderer->SaveScreenshot(Shots.File("before.png"))) << "no frame yet";
	FSlateApplication::Get().Tick(0.f);
	ASSERT_TRUE(Renderer->SaveScreenshot(Shots.File("shot.png")));
	std::ifstream In(Shots.File("shot.png"), std::ios::binary);
	// Zeroed, so that a failed read gives a plain mismatch. A PNG file starts with a byte that is
	// not text, hence the comparison from the second byte on.
	char Signature[8] = {};
	In.read(Signature, 8);
	EXPECT_EQ(std::string(Signature + 1, 3), "PNG");
	EXPECT_FALSE(Renderer->SaveScreenshot(Shots.File("missing/shot.png")));
}

namespace
{
/** Content at the top left of its area, at its own size. */
TSharedRef<SWidget> TopLeft(const TSharedRef<SWidget>& Content) { return SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[Content]; }
} // namespace

TEST_F(RendererTest, ScrollBarThumbFollowsTheOffset)
{
	static const FSlateColorBrush RowBrush(FLinearColor(0.f, 0.f, 0.4f));
	FScrollBarStyle Style;
	Style.SetNormalThumbImage(FSlateColorBrush(FLinearColor(1.f, 1.f, 0.f)));
	TSharedRef<SScrollBox> Scroll = SNew(SScrollBox).ScrollBarStyle(&Style).ScrollBarThickness(FVector2D(8.0)).ScrollBarPadding(FMargin(0.f));
	// Ten rows of 36 + 4 make the 400 units of content on which the expected thumb length rests.
	for (int32 I = 0; I < 10; ++I)
	{
		Scroll->AddSlot().Padding(0, 0, 0, 4)[SNew(SBox).HeightOverride(36.f)[SNew(SBorder).BorderImage(&RowBrush)]];
	}
	FSlateApplication::Get().AddWindow(SNew(SWindow).ClientSize(FVector2D(200, 100))[TopLeft(Sized(200.f, 100.f, Scroll))]);
	FSlateApplication::Get().Tick(0.f);
	// 400 of content in 100: the thumb is 0.25 x (100 - 35) + 35 = 51 long, at the top, in the bar's 8 units on the right.
	EXPECT_EQ(Renderer->GetPixel(196, 10), FColor(255, 255, 0, 255));
	EXPECT_EQ(Renderer->GetPixel(196, 80), FColor(0, 0, 0, 255)) << "below the thumb: the track draws nothing";
	// The thumb fills all 8 columns of the bar, so its ink divided by 8 is its length. The leeway
	// of 1 allows for a partly covered row at its end.
	EXPECT_NEAR(double(InkIn(192, 0, 200, 100)) / 8.0, 51.25, 1.0);
	EXPECT_NE(Renderer->GetPixel(100, 10), FColor(0, 0, 0, 255)) << "rows beside the bar";
	EXPECT_EQ(Renderer->GetPixel(190, 10).B, Renderer->GetPixel(100, 10).B) << "rows reach the bar and no further";

	Scroll->ScrollToEnd();
	FSlateApplication::Get().Tick(0.f);
	// The thumb now covers 100 - 51.25 = 48.75 to 100, so row 90 is inside it and row 10 is not.
	EXPECT_EQ(Renderer->GetPixel(196, 90), FColor(255, 255, 0, 255)) << "scrolled to the end: the thumb at the bottom";
	EXPECT_EQ(Renderer->GetPixel(196, 10), FColor(0, 0, 0, 255));
}

TEST_F(RendererTest, EllipsisKeepsInkInsideAndShadowInksBelowRight)
{
	const FString Long = "Fullscreen resolution and refresh rate";
	TSharedRef<STextBlock> Cut = SNew(STextBlock).Text(FText::FromString(Long)).Font(FSlateFontInfo(nullptr, 12.f)).OverflowPolicy(ETextOverflowPolicy::Ellipsis);
	TSharedRef<STextBlock> Spill = SNew(STextBlock).Text(FText::FromString(Long)).Font(FSlateFontInfo(nullptr, 12.f));
	TSharedRef<STextBlock> Shaded = SNew(STextBlock)
										.Text(FText::FromString("Shadow"))
										.Font(FSlateFontInfo(nullptr, 24.f))
										.ColorAndOpacity(FLinearColor(1.f, 1.f, 1.f))
										.ShadowOffset(FVector2D(4.0, 4.0))
										.ShadowColorAndOpacity(FLinearColor(1.f, 0.f, 0.f));
	// The fixed heights stack up to rows 0 to 30 for Cut, 30 to 60 for Spill and 60 to 120 for
	// Shaded; the ink rectangles below use these bands.
	FSlateApplication::Get().AddWindow(SNew(SWindow).ClientSize(FVector2D(400, 200))[SNew(SVerticalBox)
		+ SVerticalBox::Slot().AutoHeight()[TopLeft(Sized(120.f, 30.f, Cut))]
		+ SVerticalBox::Slot().AutoHeight()[TopLeft(Sized(120.f, 30.f, Spill))]
		+ SVerticalBox::Slot().AutoHeight()[TopLeft(Sized(200.f, 60.f, Shaded))]]);
	FSlateApplication::Get().Tick(0.f);
	EXPECT_GT(InkIn(0, 0, 120, 30), 100);
	EXPECT_EQ(InkIn(121, 0, 400, 30), 0) << "the cut line ends inside its 120 units";
	EXPECT_GT(InkIn(121, 30, 400, 60), 0) << "without the policy the same line runs on";

	// The shadow is red ink where the white text is not.
	int32 Red = 0;
	for (int32 Y = 60; Y < 120; ++Y)
	{
		for (int32 X = 0; X < 200; ++X)
		{
			const FColor C = Renderer->GetPixel(X, Y);
			// White text and its grey edges have as much green as red, so the limit on G leaves
			// just the shadow's pixels.
			Red += C.R > 150 && C.G < 60 ? 1 : 0;
		}
	}
	EXPECT_GT(Red, 50);
}
