#include "RendererTestSupport.h"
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
	FSlateApplication::Get().AddWindow(SNew(SWindow).ClientSize(FVector2D(240, 100))[SNew(SHorizontalBox)
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Top)[SNew(SBox).WidthOverride(80.f).HeightOverride(80.f)[SNew(SBorder).BorderImage(&Red)]]
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Top).Padding(20, 0, 0, 0)[SNew(SBox).WidthOverride(60.f).HeightOverride(40.f)[SNew(SBorder).BorderImage(&Green)]]
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Top).Padding(10, 50, 0, 0)[Text]]);
	FSlateApplication::Get().Tick(0.f);
	ASSERT_EQ(Renderer->GetWidth(), 240);
	EXPECT_EQ(Renderer->GetPixel(40, 40), FColor(255, 0, 0, 255));
	EXPECT_EQ(Renderer->GetPixel(130, 20), FColor(0, 255, 0, 255));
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
	char Signature[8] = {};
	In.read(Signature, 8);
	EXPECT_EQ(std::string(Signature + 1, 3), "PNG");
	EXPECT_FALSE(Renderer->SaveScreenshot(Shots.File("missing/shot.png")));
}
