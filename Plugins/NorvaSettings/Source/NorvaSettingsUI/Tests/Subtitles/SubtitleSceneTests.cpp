// The subtitle scene: the crop of a background picture around its focus,
// the sample box it assumes without one, the built-in scene's parts with
// and without the theme's textures, and the corners and outline.

#include "UITestFixture.h"
#include "../../../NorvaSettingsCoreUI/Tests/Widgets/ScreenshotTestSupport.h"

#include "Engine/Texture2D.h"
#include "HAL/PlatformMisc.h"
#include "SlateCairoRenderer.h"
#include "Subtitles/NorvaSettingsSubtitleLine.h"
#include "Widgets/Layout/SDPIScaler.h"
#include "Widgets/SBoxWidgets.h"
#include "Widgets/SOverlay.h"
#include "Subtitles/NorvaSettingsSubtitleScene.h"
#include "UObject/StrongObjectPtr.h"
#include "Widgets/SWindow.h"

namespace
{
// The tolerance absorbs rounding in fractions such as 1/6. The helper serves both crops given as
// fractions of the picture and boxes in scene units.
void ExpectBox(const FBox2D& Box, double X0, double Y0, double X1, double Y1)
{
	EXPECT_NEAR(Box.Min.X, X0, 1e-4);
	EXPECT_NEAR(Box.Min.Y, Y0, 1e-4);
	EXPECT_NEAR(Box.Max.X, X1, 1e-4);
	EXPECT_NEAR(Box.Max.Y, Y1, 1e-4);
}

// The window is kept as a member so that TearDown can destroy it while the Slate application still
// exists; the base TearDown shuts Slate down. It stays null when a test stops before showing
// anything.
class FSubtitleSceneTest : public FSettingsUITest
{
protected:
	/** The scene painted once in a window of its size; the elements of that paint. */
	const TArray<FSlateDrawElement>& Paint(UNorvaSettingsSubtitleScene* Scene)
	{
		Window = SNew(SWindow).ClientSize(Scene->Size)[Scene->TakeWidget()];
		FSlateApplication::Get().AddWindow(Window.ToSharedRef());
		// Adding the window paints nothing by itself here; this tick fills the element list.
		FSlateApplication::Get().Tick(0.f);
		// The reference points into the window's own list, which a later tick paints anew, so
		// counts have to be taken before the next tick.
		return Window->GetElementList().GetDrawElements();
	}
	void TearDown() override
	{
		if (Window)
		{
			FSlateApplication::Get().RequestDestroyWindow(Window.ToSharedRef());
			Window.reset();
		}
		FSettingsUITest::TearDown();
	}
	TSharedPtr<SWindow> Window;
};

int32 Count(const TArray<FSlateDrawElement>& Elements, EElementType Type)
{
	int32 N = 0;
	for (const FSlateDrawElement& Element : Elements)
	{
		N += Element.GetElementType() == Type ? 1 : 0;
	}
	return N;
}
} // namespace

TEST(SubtitleScene, PicturesAreCroppedToCoverAroundTheirFocus)
{
	const FVector2D Picture(1920.0, 1080.0), Scene(480.0, 180.0);
	// The scene is wider in shape than the picture, so the full width is used and 1920 * 180 / 480
	// = 720 of the 1080 rows, or 2/3 of the height. A centred focus leaves 1/6 above and 1/6
	// below.
	ExpectBox(UNorvaSettingsSubtitleScene::CoverRegion(Picture, Scene, FVector2D(0.5, 0.5)), 0.0, 1.0 / 6.0, 1.0, 5.0 / 6.0);
	// A focus on an edge rests the crop against that edge and never reaches outside the picture:
	// the top gives 0 to 2/3, the bottom 1/3 to 1.
	ExpectBox(UNorvaSettingsSubtitleScene::CoverRegion(Picture, Scene, FVector2D(0.5, 0.0)), 0.0, 0.0, 1.0, 2.0 / 3.0);
	ExpectBox(UNorvaSettingsSubtitleScene::CoverRegion(Picture, Scene, FVector2D(0.5, 1.0)), 0.0, 1.0 / 3.0, 1.0, 1.0);
	// A picture without a size is drawn whole.
	ExpectBox(UNorvaSettingsSubtitleScene::CoverRegion(FVector2D(0.0, 100.0), Scene, FVector2D(0.5, 0.5)), 0.0, 0.0, 1.0, 1.0);
	// For the 480 by 180 scene the assumed box is 240 wide, centred from 120 to 360, and ends 40
	// above the bottom edge.
	ExpectBox(UNorvaSettingsSubtitleScene::DefaultSampleBox(Scene), 120.0, 80.6, 360.0, 140.0);
}

TEST_F(FSubtitleSceneTest, TheBuiltInSceneDrawsItsPartsAndTheFrame)
{
	ASSERT_TRUE(Start());
	TStrongObjectPtr<UNorvaSettingsSubtitleScene> Scene(NewObject<UNorvaSettingsSubtitleScene>(GameInstance()));
	const TArray<FSlateDrawElement>& Elements = Paint(Scene.Get());
	// The counts are lower bounds, here 45 gradients, so further elements in the window do not
	// break the test.
	EXPECT_GE(Count(Elements, EElementType::ET_Gradient), 1 + 40 + 4) << "sky, forty streak halves, four vignette bands";
	// Sun (2), dark mass (4), lights (9), corners (4) use the theme's textures.
	EXPECT_GE(Count(Elements, EElementType::ET_Box), 2 + 4 + 9 + 4 + 1);

	UTexture2D* Picture = UTexture2D::CreateTransient(1920, 1080);
	Scene->SetPicture(Picture);
	// The canvas is refreshed after the picture is set, and the tick then paints it. The list is
	// fetched again because Elements belongs to the first paint.
	Scene->RefreshCanvas();
	FSlateApplication::Get().Tick(0.f);
	EXPECT_EQ(Count(Window->GetElementList().GetDrawElements(), EElementType::ET_Gradient), 0) << "a picture replaces the drawn scene";
}

namespace
{
using ScreenshotTesting::FShot;

// The parameter is the window size, so one test body covers both resolutions.
class FSubtitleSceneScreenshot : public FSubtitleSceneTest, public ::testing::WithParamInterface<FShot>
{
};
} // namespace

// The dusk scene behind a sample line at 1080p and 720p: the sun is bright behind the line's left, the mass dark behind its right.
// Set NORVA_SCREENSHOT_DIR to keep the pictures.
TEST_P(FSubtitleSceneScreenshot, SampleLineStandsOverLightAndDark)
{
	const FShot Shot = GetParam();
	ASSERT_TRUE(Start(FVector2D(Shot.Width, Shot.Height)));
	TSharedPtr<FSlateCairoRenderer> Renderer = FSlateCairoRenderer::Create();
	ASSERT_TRUE(Renderer) << "the Roboto font files (fonts-roboto) are missing";
	// The renderer is set before the line is measured and the window painted, because the pixels
	// checked below are read back from it.
	FSlateApplication::Get().SetRenderer(Renderer);

	TStrongObjectPtr<UNorvaSettingsSubtitleScene> Scene(NewObject<UNorvaSettingsSubtitleScene>(GameInstance()));
	TStrongObjectPtr<UNorvaSettingsSubtitleLine> Line(NewObject<UNorvaSettingsSubtitleLine>(GameInstance()));
	Scene->Size = FVector2D(720.0, 270.0);
	const TSharedRef<SWidget> LineWidget = Line->TakeWidget();
	Line->WrapWidth = 640.f;
	Line->SetLineStyle(FNorvaSettingsSubtitleStyle(), 1.f);
	Line->SetLineContent(FText::FromString("Mara"), FText::FromString("Keep your head down. They are right above us."), FLinearColor(0.f, 0.f, 0.f, 0.f));
	// The line's size is known only after this prepass, and the scene's sample box is built from
	// it.
	LineWidget->SlatePrepass();
	const FVector2D Sample = LineWidget->GetDesiredSize();
	// The box must match where the overlay below puts the line: centred in 720, with its bottom at
	// 270 - 40 = 230. A line of 400 by 60 would give 160 to 560 across and 170 to 230 down.
	Scene->SampleBox = FBox2D(FVector2D((720.0 - Sample.X) / 2.0, 270.0 - 40.0 - Sample.Y), FVector2D((720.0 + Sample.X) / 2.0, 230.0));
	// The layout is written for 1080 rows. At 720 rows the scale is 2/3, so the 720 by 270 scene
	// covers 480 by 180 pixels.
	const TSharedRef<SWidget> Content = SNew(SDPIScaler).DPIScale(Shot.Height / 1080.f)
		[SNew(SBox).HAlign(HAlign_Center).VAlign(VAlign_Center)[SNew(SBox).WidthOverride(720.f).HeightOverride(270.f)
			[SNew(SOverlay) + SOverlay::Slot()[Scene->TakeWidget()]
				+ SOverlay::Slot().HAlign(HAlign_Center).VAlign(VAlign_Bottom).Padding(FMargin(0.f, 0.f, 0.f, 40.f))[LineWidget]]]];
	Window = SNew(SWindow).ClientSize(FVector2D(Shot.Width, Shot.Height))[Content];
	FSlateApplication::Get().AddWindow(Window.ToSharedRef());
	FSlateApplication::Get().Tick(0.f);

	const FString Kept = FPlatformMisc::GetEnvironmentVariable(TEXT("NORVA_SCREENSHOT_DIR"));
	if (!Kept.IsEmpty())
	{
		ASSERT_TRUE(Renderer->SaveScreenshot(FString::Printf(TEXT("%s/subtitle-scene-%dx%d.png"), *Kept, Shot.Width, Shot.Height)));
	}
	// The cached geometry is that of the paint above, so it is read only after the tick.
	const FGeometry& Geometry = Scene->GetCanvas()->GetCachedGeometry();
	// Points are given in scene units and mapped to window pixels, which lets the same points
	// serve both resolutions. The result is the sum of three channels, from 0 to 765.
	auto Brightness = [&](double X, double Y) {
		const FVector2D At = Geometry.LocalToAbsolute(FVector2D(X, Y));
		const FColor Pixel = Renderer->GetPixel(int32(At.X), int32(At.Y));
		return int32(Pixel.R) + Pixel.G + Pixel.B;
	};
	const FBox2D Box = Scene->SampleBox;
	// Six units above the box the pixel shows the scene and not the line's own background.
	const double AboveLine = Box.Min.Y - 6.0;
	const int32 Left = Brightness(Box.Min.X + 0.2 * (Box.Max.X - Box.Min.X), AboveLine);
	const int32 Right = Brightness(Box.Min.X + 0.95 * (Box.Max.X - Box.Min.X), AboveLine);
	EXPECT_GT(Left, 400) << "the glow behind the left";
	// The contrast is relative: with 420 on the left, the right has to stay below 140.
	EXPECT_GT(Left, 3 * Right) << "the dark mass behind the right";
	// The application lets go of the renderer before TearDown shuts Slate down.
	FSlateApplication::Get().SetRenderer(nullptr);
}

INSTANTIATE_TEST_SUITE_P(NorvaSettingsUI, FSubtitleSceneScreenshot, ::testing::Values(FShot{1920, 1080}, FShot{1280, 720}),
	ScreenshotTesting::ShotName);
