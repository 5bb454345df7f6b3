// The brightness, screen-margins and HDR screens drawn on the game viewport
// at 1920 x 1080 and 1280 x 720: the pictures land where the screens put
// them (the marks' greys on the black field, the shade outside the safe
// rectangle, the checkerboard's white squares). Set NORVA_SCREENSHOT_DIR to
// keep the pictures.

#include "CalibrationTestSupport.h"
#include "../../../NorvaSettingsCoreUI/Tests/Widgets/ScreenshotTestSupport.h"

#include "Bindings/NorvaSettingsCalibration.h"
#include "Calibration/NorvaSettingsBrightnessCalibrationScreen.h"
#include "Calibration/NorvaSettingsHDRCalibrationScreen.h"
#include "Calibration/NorvaSettingsHDRPatterns.h"
#include "Calibration/NorvaSettingsScreenMarginsScreen.h"
#include "Components/Panels.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Engine/Engine.h"
#include "GameFramework/GameUserSettings.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformMisc.h"
#include "RHIFacts.h"
#include "SlateCairoRenderer.h"
#include "Widgets/NorvaSettingsCoreUICanvas.h"

namespace
{
using ScreenshotTesting::FShot;

class FCalibrationScreenshot : public FCalibrationTest, public ::testing::WithParamInterface<FShot>
{
protected:
	void TearDown() override
	{
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Get().SetRenderer(nullptr);
		}
		Renderer.reset();
		if (IConsoleVariable* Level = IConsoleManager::Get().FindConsoleVariable(UNorvaSettingsHDRCalibrationScreen::UILevelVariable))
		{
			Level->Unset(ECVF_SetByGameOverride);
		}
		GRHISupportsHDROutput = false;
		FRHIFacts::SetHDRAllowed(NullOpt);
		FCalibrationTest::TearDown();
	}
	bool StartShot()
	{
		const FShot Shot = GetParam();
		if (!StartPlayer(FVector2D(Shot.Width, Shot.Height)))
		{
			return false;
		}
		Renderer = FSlateCairoRenderer::Create();
		if (!Renderer)
		{
			return false;
		}
		FSlateApplication::Get().SetRenderer(Renderer);
		return true;
	}
	/** Lets the enter animation end and the frame be drawn, then keeps the picture when asked to. */
	void Shoot(const char* Name)
	{
		Frames(40);
		const FString Kept = FPlatformMisc::GetEnvironmentVariable(TEXT("NORVA_SCREENSHOT_DIR"));
		if (!Kept.IsEmpty())
		{
			const FShot Shot = GetParam();
			EXPECT_TRUE(Renderer->SaveScreenshot(FString::Printf("%s/calibration-%s-%dx%d.png", *Kept, Name, Shot.Width, Shot.Height)));
		}
	}
	/** The renderer's pixel at a point of a widget's canvas, in its local units. */
	FColor PixelAt(const TSharedPtr<SNorvaSettingsCoreUICanvas>& Canvas, const FVector2D& Local) const
	{
		const FVector2D At = Canvas->GetCachedGeometry().LocalToAbsolute(Local);
		return Renderer->GetPixel(int32(At.X), int32(At.Y));
	}

	TSharedPtr<FSlateCairoRenderer> Renderer;
};
} // namespace

TEST_P(FCalibrationScreenshot, Brightness)
{
	ASSERT_TRUE(StartShot()) << "the Roboto font files (fonts-roboto) are missing";
	UNorvaSettingsBrightnessCalibrationScreen* Screen = Open<UNorvaSettingsBrightnessCalibrationScreen>();
	ASSERT_NE(Screen, nullptr);
	Shoot("brightness");
	const UNorvaSettingsBrightnessPattern* Marks = Screen->GetMarks();
	ASSERT_NE(Marks, nullptr);
	const float Gamma = GEngine->DisplayGamma;
	// The visible mark's grey at its centre, the field black beside the marks.
	const FGeometry& Visible = Marks->GetMarks()[2]->GetCachedWidget()->GetCachedGeometry();
	const FVector2D Centre = Visible.LocalToAbsolute(Visible.GetLocalSize() / 2.0);
	EXPECT_TRUE(ScreenshotTesting::Near(Renderer->GetPixel(int32(Centre.X), int32(Centre.Y)), NorvaSettings::CalibrationLevelToColor(12, Gamma), 1));
	EXPECT_TRUE(ScreenshotTesting::Near(Renderer->GetPixel(4, 4), NorvaSettings::CalibrationLevelToColor(0, Gamma), 1));
}

TEST_P(FCalibrationScreenshot, BrightnessMarksShowTheirLevelsWhateverTheBrightness)
{
	ASSERT_TRUE(StartShot()) << "the Roboto font files (fonts-roboto) are missing";
	// The marks are drawn for the gamma that is set, and the game window shows the frame at it:
	// at 110 % they read as they do at 100 % (a renderer that ignored the gamma showed them darker).
	struct FRestoreGamma
	{
		float Gamma = GEngine->DisplayGamma;
		~FRestoreGamma() { GEngine->DisplayGamma = Gamma; }
	} Restore;
	const float StandardGamma = Restore.Gamma;
	GEngine->DisplayGamma = StandardGamma * 1.1f;
	UNorvaSettingsBrightnessCalibrationScreen* Screen = Open<UNorvaSettingsBrightnessCalibrationScreen>();
	ASSERT_NE(Screen, nullptr);
	Shoot("brightness-110");
	const UNorvaSettingsBrightnessPattern* Marks = Screen->GetMarks();
	ASSERT_NE(Marks, nullptr);
	for (int32 Index = 0; Index < Marks->GetMarks().Num(); ++Index)
	{
		const FGeometry& Mark = Marks->GetMarks()[Index]->GetCachedWidget()->GetCachedGeometry();
		const FVector2D Centre = Mark.LocalToAbsolute(Mark.GetLocalSize() / 2.0);
		const FColor Shown = Renderer->GetPixel(int32(Centre.X), int32(Centre.Y));
		const FColor AtStandard = NorvaSettings::CalibrationLevelToColor(Marks->ShownLevels[Index], StandardGamma).ToFColorSRGB();
		EXPECT_NEAR(Shown.R, AtStandard.R, 1) << "mark " << Index;
	}
}

TEST_P(FCalibrationScreenshot, ScreenMargins)
{
	ASSERT_TRUE(StartShot()) << "the Roboto font files (fonts-roboto) are missing";
	ASSERT_TRUE(SetValue(FGameplayTag(NorvaSettingsTags::Picture_ScreenMargins), "0.05"));
	UNorvaSettingsScreenMarginsScreen* Screen = Open<UNorvaSettingsScreenMarginsScreen>();
	ASSERT_NE(Screen, nullptr);
	Shoot("margins");
	// Outside the safe rectangle the scrim shades the dimmed game; inside it does not.
	const TSharedPtr<SNorvaSettingsCoreUICanvas> Canvas = Screen->GetFrame()->GetCanvas();
	const FVector2D Size = Canvas->GetCachedGeometry().GetLocalSize();
	const FColor Outside = PixelAt(Canvas, FVector2D(Size.X * 0.5, Size.Y * 0.02));
	const FColor Inside = PixelAt(Canvas, FVector2D(Size.X * 0.2, Size.Y * 0.2));
	EXPECT_NE(int32(Outside.R) + Outside.G + Outside.B, int32(Inside.R) + Inside.G + Inside.B);
}

TEST_P(FCalibrationScreenshot, HDR)
{
	FRHIFacts::SetHDRAllowed(true);
	GRHISupportsHDROutput = true;
	ASSERT_TRUE(StartShot()) << "the Roboto font files (fonts-roboto) are missing";
	FSimulatedDisplay Display;
	Display.bHDRSupported = true;
	FRHIFacts::SetDisplays({Display});
	GEngine->GetGameUserSettings()->EnableHDRDisplayOutput(true);
	ASSERT_TRUE(SetValue(FGameplayTag(NorvaSettingsTags::Display_HDRBrightness), "203"));
	View().ApplySettingsOf({Find(FGameplayTag(NorvaSettingsTags::Display_HDRBrightness))});
	UNorvaSettingsHDRCalibrationScreen* Screen = Open<UNorvaSettingsHDRCalibrationScreen>();
	ASSERT_NE(Screen, nullptr);
	Shoot("hdr-peak");
	// The top-left square is white.
	const TSharedPtr<SNorvaSettingsCoreUICanvas> Board = Screen->GetPeakPattern()->GetCanvas();
	const FColor White = PixelAt(Board, FVector2D(Screen->GetPeakPattern()->CellSize * 0.5, Screen->GetPeakPattern()->CellSize * 0.5));
	EXPECT_GE(White.R, 250);
	Screen->Finish();
	Shoot("hdr-paper");
	const TSharedPtr<SNorvaSettingsCoreUICanvas> Page = Screen->GetPagePattern()->GetCanvas();
	const FColor Paper = PixelAt(Page, FVector2D(20.0, Page->GetCachedGeometry().GetLocalSize().Y - 20.0));
	EXPECT_GE(Paper.R, 250) << "the page is white";
}

INSTANTIATE_TEST_SUITE_P(NorvaSettingsUI, FCalibrationScreenshot, ::testing::Values(FShot{1920, 1080}, FShot{1280, 720}), ScreenshotTesting::ShotName);
