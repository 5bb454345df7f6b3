#include "Framework/Application/SlateApplication.h"
#include "SlateCairoRenderer.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SBoxWidgets.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
class ScreenshotTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		FSlateApplication::Create();
		Renderer = FSlateCairoRenderer::Create();
		ASSERT_TRUE(Renderer) << "the Roboto font files (fonts-roboto) are missing";
		FSlateApplication::Get().SetRenderer(Renderer);
	}
	void TearDown() override
	{
		FSlateApplication::Shutdown();
		Renderer.reset();
	}
	/** Pixels in a rectangle whose brightest channel is above a threshold. */
	int32 InkIn(int32 L, int32 T, int32 R, int32 B) const
	{
		int32 Ink = 0;
		for (int32 Y = T; Y < B; ++Y)
		{
			for (int32 X = L; X < R; ++X)
			{
				const FColor C = Renderer->GetPixel(X, Y);
				Ink += FMath::Max(C.R, FMath::Max(C.G, C.B)) > 64 ? 1 : 0;
			}
		}
		return Ink;
	}
	TSharedPtr<FSlateCairoRenderer> Renderer;
};
} // namespace

TEST_F(ScreenshotTest, BoxColourAndTextInkLandWhereLaidOut)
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

TEST_F(ScreenshotTest, SavesPng)
{
	FSlateApplication::Get().AddWindow(SNew(SWindow).ClientSize(FVector2D(16, 8)));
	const std::filesystem::path Dir = std::filesystem::temp_directory_path() / ("norva-shot-" + std::to_string(::getpid()));
	std::filesystem::create_directories(Dir);
	EXPECT_FALSE(Renderer->SaveScreenshot((Dir / "before.png").string())) << "no frame yet";
	FSlateApplication::Get().Tick(0.f);
	ASSERT_TRUE(Renderer->SaveScreenshot((Dir / "shot.png").string()));
	std::ifstream In(Dir / "shot.png", std::ios::binary);
	char Signature[8] = {};
	In.read(Signature, 8);
	EXPECT_EQ(std::string(Signature + 1, 3), "PNG");
	EXPECT_FALSE(Renderer->SaveScreenshot((Dir / "missing" / "shot.png").string()));
	In.close();
	std::filesystem::remove_all(Dir);
}
