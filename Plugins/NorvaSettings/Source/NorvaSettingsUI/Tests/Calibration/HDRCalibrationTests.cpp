// The HDR screen: when it can begin, its two steps with their texts and
// prompts, the paper white stepped by 10 nits with the engine's paper white
// before and after, finish and cancel of both settings, the hold on
// r.HDR.UI.Level (and the light theme while it is raised), the checkerboard's
// greys and size, and the watch that ends the calibration with a toast when
// HDR goes off.

#include "CalibrationTestSupport.h"

#include "Bindings/NorvaSettingsCalibration.h"
#include "Bindings/NorvaSettingsConsoleVariables.h"
#include "Calibration/NorvaSettingsCalibrationField.h"
#include "Calibration/NorvaSettingsHDRCalibrationScreen.h"
#include "Calibration/NorvaSettingsHDRPatterns.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Display/NorvaSettingsDisplay.h"
#include "Engine/Engine.h"
#include "Engine/Texture2D.h"
#include "GameFramework/GameUserSettings.h"
#include "HAL/IConsoleManager.h"
#include "RHIFacts.h"
#include "Screens/Category/NorvaSettingsCoreUICategoryScreen.h"
#include "TextureResource.h"

namespace
{
// The two settings of the HDR screen in the order of its steps: the peak first, the paper white
// second.
const FGameplayTag Peak() { return FGameplayTag(NorvaSettingsTags::Picture_HDRPeakBrightness); }
const FGameplayTag PaperWhite() { return FGameplayTag(NorvaSettingsTags::Display_HDRBrightness); }

// Looked up by name on each call; null when no such variable is registered.
IConsoleVariable* UILevel() { return IConsoleManager::Get().FindConsoleVariable(UNorvaSettingsHDRCalibrationScreen::UILevelVariable); }

// Starts each test with HDR allowed, supported and switched on, one simulated display and an
// applied paper white of 203 nits. Tests that need another state change it from there.
class FHDRCalibrationTest : public FCalibrationTest
{
protected:
	void SetUp() override
	{
		FCalibrationTest::SetUp();
		FRHIFacts::SetHDRAllowed(true);
		GRHISupportsHDROutput = true;
		ASSERT_TRUE(StartPlayer());
		// The window's display shows HDR and reports no peak.
		FSimulatedDisplay Display;
		Display.bHDRSupported = true;
		// A peak of zero stands for a display that reports none, which is what the tip text of the
		// first step relies on.
		Display.MaxLuminance = 0.f;
		FRHIFacts::SetDisplays({Display});
		// A time no earlier test used, so the displays are read afresh (their luminances are cached for two seconds).
		static double NextSeconds = 7.0e6;
		// The static keeps counting across the tests of one run: the first is set to 7,010,000
		// seconds, the next to 7,020,000, far beyond the two seconds of the cache.
		NextSeconds += 1.0e4;
		Clock->Set(NextSeconds);
		SetHDR(true);
		ASSERT_TRUE(SetValue(PaperWhite(), "203"));
		// Applied and not just set, so that 203 is the engine's paper white and nothing is pending
		// when a screen opens.
		View().ApplySettingsOf({Find(PaperWhite())});
	}
	void TearDown() override
	{
		// Console variables and the HDR switches below are global and outlive the test, so both
		// layers written to here are cleared, or a later test would start with a raised level.
		if (IConsoleVariable* Level = UILevel())
		{
			Level->Unset(NorvaSettings::FrameworkConsoleVariableLayer);
			Level->Unset(ECVF_SetByConsole);
		}
		GRHISupportsHDROutput = false;
		FRHIFacts::SetHDRAllowed(NullOpt);
		FCalibrationTest::TearDown();
	}
	static void SetHDR(bool bOn)
	{
		if (UGameUserSettings* UserSettings = GEngine->GetGameUserSettings())
		{
			UserSettings->EnableHDRDisplayOutput(bOn);
		}
	}
	UNorvaSettingsHDRCalibrationScreen* OpenHDR() { return Open<UNorvaSettingsHDRCalibrationScreen>(); }
};
} // namespace

TEST_F(FHDRCalibrationTest, BeginsOnlyWithHDROnAndNoHDRSwitchWaiting)
{
	SetHDR(false);
	EXPECT_EQ(OpenHDR(), nullptr) << "HDR is off";
	SetHDR(true);
	const FGameplayTag Output(NorvaSettingsTags::Display_HDR);
	// Flips whatever the setting holds, so that a change is pending in either case.
	ASSERT_TRUE(SetValue(Output, Value(Output) == "true" ? "false" : "true"));
	ASSERT_TRUE(IsPending(Output));
	EXPECT_EQ(OpenHDR(), nullptr) << "an HDR switch waits for Apply";
	View().DiscardPendingChanges();
	UNorvaSettingsHDRCalibrationScreen* Screen = OpenHDR();
	ASSERT_NE(Screen, nullptr);
	EXPECT_EQ(Screen->GetCalibrationKind(), ENorvaSettingsCalibration::HDR);
	// The order matters: the peak has to come first, as the screen starts on that step.
	EXPECT_EQ(Screen->GetCalibratedSettings(), TArray<UNorvaSetting*>({Find(Peak()), Find(PaperWhite())}));
}

TEST_F(FHDRCalibrationTest, TwoStepsWithTheirTextsPromptsAndValues)
{
	const FString PeakStart = Value(Peak());
	const FString PaperStart = Value(PaperWhite());
	ASSERT_EQ(PaperStart, "203");
	UNorvaSettingsHDRCalibrationScreen* Screen = OpenHDR();
	ASSERT_NE(Screen, nullptr);
	EXPECT_TRUE(Screen->IsPeakStep());
	EXPECT_EQ(Screen->GetStepText().ToString(), "Step 1 of 2");
	EXPECT_EQ(Screen->GetTitleText().ToString(), "HDR Peak Brightness");
	EXPECT_EQ(Screen->GetInstructionText().ToString(), "Raise the value until the grey squares just disappear.");
	EXPECT_EQ(Screen->GetTipText().ToString(), "Your display reports no peak. Most start near 1000 nits.");
	EXPECT_EQ(PromptLabels(Screen), TArray<FString>({"Next", "Adjust", "System", "Cancel"}));
	ASSERT_TRUE(Screen->StepValue(1));
	// Read back and not written as a number, as the size of a peak step is not what this test is
	// about.
	const FString PeakStepped = Value(Peak());
	EXPECT_NE(PeakStepped, PeakStart);

	// Finish and Cancel depend on the step: on the peak Finish moves on, on the paper white it
	// ends, and Cancel goes the opposite way, ending only from the peak step.
	Screen->Finish();
	EXPECT_FALSE(Screen->HasEnded()) << "Next goes to the paper white";
	EXPECT_FALSE(Screen->IsPeakStep());
	EXPECT_EQ(Screen->GetStepText().ToString(), "Step 2 of 2");
	EXPECT_EQ(Screen->GetTitleText().ToString(), "HDR Brightness");
	EXPECT_EQ(Screen->GetTipText().ToString(), "203 nits suits a dim room; raise it in a bright one.");
	EXPECT_EQ(PromptLabels(Screen), TArray<FString>({"Done", "Adjust", "Reset", "Back"}));
	EXPECT_TRUE(Screen->GetPeakPattern()->GetVisibility() == ESlateVisibility::Collapsed);
	EXPECT_TRUE(Screen->GetPagePattern()->GetVisibility() == ESlateVisibility::HitTestInvisible);
	EXPECT_TRUE(Screen->GetField()->IsGradient()) << "the page lies on a grey gradient";

	// Paper white moves by 10 nits whatever the slider's own step; the engine shows it while it stays pending.
	ASSERT_TRUE(Screen->StepValue(1));
	EXPECT_EQ(Value(PaperWhite()), "213");
	// The engine follows the live value straight away, 203 + 10 = 213, although the setting has
	// not been applied.
	EXPECT_FLOAT_EQ(NorvaSettings::GetHDRPaperWhiteNits(), 213.f);
	EXPECT_TRUE(IsPending(PaperWhite()));

	Screen->Cancel();
	EXPECT_FALSE(Screen->HasEnded()) << "Back returns to the peak step";
	EXPECT_TRUE(Screen->IsPeakStep());
	EXPECT_EQ(Value(Peak()), PeakStepped) << "without restoring anything";
	EXPECT_EQ(Value(PaperWhite()), "213");

	// Now on the peak step, so this Cancel ends the calibration and restores both settings,
	// including the paper white changed on the other step.
	Screen->Cancel();
	EXPECT_TRUE(Screen->HasEnded());
	EXPECT_EQ(Value(Peak()), PeakStart);
	EXPECT_EQ(Value(PaperWhite()), PaperStart);
	EXPECT_FLOAT_EQ(NorvaSettings::GetHDRPaperWhiteNits(), 203.f) << "the engine's paper white is back";
	EXPECT_FALSE(IsPending(PaperWhite()));
}

TEST_F(FHDRCalibrationTest, DoneOnTheLastStepAppliesBothAndTheMenuButtonEndsAtOnce)
{
	UNorvaSettingsHDRCalibrationScreen* Screen = OpenHDR();
	ASSERT_NE(Screen, nullptr);
	ASSERT_TRUE(Screen->StepValue(1));
	const FString PeakStepped = Value(Peak());
	Screen->Finish();
	ASSERT_TRUE(Screen->StepValue(-1));
	Screen->Finish();
	EXPECT_TRUE(Screen->HasEnded());
	EXPECT_EQ(Applied(Peak()), PeakStepped);
	// 203 - 10 = 193, applied together with the peak that was stepped before it.
	EXPECT_EQ(Applied(PaperWhite()), "193");
	EXPECT_FLOAT_EQ(NorvaSettings::GetHDRPaperWhiteNits(), 193.f);
	EXPECT_FALSE(View().IsConfirmationPending());

	// From the second step the menu button cancels the whole calibration.
	Screen = OpenHDR();
	ASSERT_NE(Screen, nullptr);
	Screen->Finish();
	ASSERT_TRUE(Screen->StepValue(1));
	EXPECT_TRUE(Key(EKeys::Gamepad_Special_Right));
	EXPECT_TRUE(Screen->HasEnded());
	// The second calibration began at the applied 193 and had stepped to 203, so 193 shows a
	// return to its own start. A single press was enough, where Cancel would have gone back one
	// step.
	EXPECT_EQ(Value(PaperWhite()), "193");
}

TEST_F(FHDRCalibrationTest, ThePeakStepHoldsTheInterfaceLevelAndGivesItBack)
{
	IConsoleVariable* Level = UILevel();
	ASSERT_NE(Level, nullptr);
	// Worked out for the 203 nits applied in SetUp; it is the level the screen is expected to hold
	// during the peak step.
	const float Scale = NorvaSettings::GetHDRCalibrationScale(203.f);
	// bHeld tells whether the screen may put its own level in place, and After is what must be
	// left once it lets go. A value typed into the console wins over the screen, so it stays at 3
	// throughout. With a null Before nothing is set and Layer is not read.
	struct FCase
	{
		const char* Name;
		const TCHAR* Before;
		EConsoleVariableFlags Layer;
		bool bHeld;
		float After;
	} Cases[] = {
		{"untouched", nullptr, ECVF_SetByConstructor, true, 1.f},
		{"set by the framework before", TEXT("2.5"), NorvaSettings::FrameworkConsoleVariableLayer, true, 2.5f},
		{"typed into the console", TEXT("3"), ECVF_SetByConsole, false, 3.f},
	};
	for (const FCase& C : Cases)
	{
		// Both layers are cleared so that each row starts from the variable's own default of 1 and
		// not from the row before.
		Level->Unset(NorvaSettings::FrameworkConsoleVariableLayer);
		Level->Unset(ECVF_SetByConsole);
		if (C.Before)
		{
			Level->Set(C.Before, C.Layer);
		}
		UNorvaSettingsHDRCalibrationScreen* Screen = OpenHDR();
		ASSERT_NE(Screen, nullptr) << C.Name;
		EXPECT_EQ(Screen->GetUILevelOverride().bActive, C.bHeld) << C.Name;
		EXPECT_NEAR(Level->GetFloat(), C.bHeld ? Scale : C.After, 1e-3) << C.Name;
		if (C.bHeld)
		{
			// The menu is drawn with a theme darkened by the same ratio, so it keeps its look.
			const UNorvaSettingsCoreUITheme* Light = Screen->GetLightTheme();
			ASSERT_NE(Light, nullptr) << C.Name;
			// The ratio is taken from the level in force before: Scale / 1 for the untouched row,
			// Scale / 2.5 for the one the framework had set.
			const float Ratio = Scale / (C.Before ? C.After : 1.f);
			EXPECT_EQ(Light->Colors.Text,
				NorvaSettings::AdjustColorForGamma(Theme->Colors.Text, Ratio, NorvaSettings::GetDisplayGamma()))
				<< C.Name;
			EXPECT_EQ(UNorvaSettingsCoreUIThemeSubsystem::FindPreview(Screen)->Theme, Light) << C.Name;
		}
		else
		{
			// With the level left alone the menu is not brightened, so there is nothing to make up
			// for and no preview theme.
			EXPECT_EQ(Screen->GetPreviewTheme(), nullptr) << C.Name;
		}
		Screen->Finish();
		EXPECT_NEAR(Level->GetFloat(), C.After, 1e-3) << C.Name << ": the paper-white step gives the level back";
		EXPECT_EQ(Screen->GetPreviewTheme(), nullptr) << C.Name << ": the paper-white step is drawn in the theme itself";
		EXPECT_NE(UNorvaSettingsCoreUIThemeSubsystem::FindPreview(Screen)->Theme, Screen->GetLightTheme()) << C.Name;
		// Two calls, since the first only returns to the peak step and the second ends the
		// calibration.
		Screen->Cancel();
		Screen->Cancel();
		EXPECT_TRUE(Screen->HasEnded()) << C.Name;
		EXPECT_NEAR(Level->GetFloat(), C.After, 1e-3) << C.Name;
		EXPECT_EQ(Screen->GetLightTheme(), nullptr) << C.Name << ": dropped when the calibration ends";
	}
	// The last row cleared the framework's layer before opening and its screen held nothing, so no
	// framework value may remain.
	EXPECT_FALSE(NorvaSettings::IsConsoleVariableSetByFramework(UNorvaSettingsHDRCalibrationScreen::UILevelVariable));
}

TEST_F(FHDRCalibrationTest, TheCheckerboardShowsThePeakGreyAndCoversATenthOfTheArea)
{
	UNorvaSettingsHDRCalibrationScreen* Screen = OpenHDR();
	ASSERT_NE(Screen, nullptr);
	const float Cell = UNorvaSettingsHDRCalibrationScreen::GetPeakCellSize(NorvaSettingsCoreUI::MakeArea(FVector2D(1920.0, 1080.0), 2.37f, 0.f));
	// The width of 644 checked next is eight such cells. Four rows of them would cover 644 x 322 =
	// 207,368, about a tenth of 1920 x 1080 = 2,073,600.
	EXPECT_NEAR(Cell, 80.5, 0.05);
	EXPECT_NEAR(Screen->GetPatternWidth(NorvaSettingsCoreUI::MakeArea(FVector2D(1920.0, 1080.0), 2.37f, 0.f), Screen->GetThemeView()), 644.0, 0.5);

	const UNorvaSettingsPeakPattern* Pattern = Screen->GetPeakPattern();
	ASSERT_NE(Pattern, nullptr);
	const float Gamma = NorvaSettings::GetDisplayGamma();
	// Read after the screen has opened, because opening raises the level and the expected grey
	// depends on the raised one.
	const float Level = UILevel()->GetFloat();
	const FLinearColor Expected = NorvaSettings::NitsToCalibrationColor(NorvaSettings::ResolvePeakNits(Value(Peak())), 203.f, Level, Gamma);
	EXPECT_EQ(Pattern->PeakColor, Expected);
	ASSERT_NE(Pattern->GetGreyTexture(), nullptr);
	const FLinearColor Grey = Pattern->GetGreyTexture()->GetResource()->GetLinearPixel(0, 0);
	// The tolerance grows with the grey, as it may exceed 1: 0.004 for an expected 4, but not less
	// than 0.001.
	EXPECT_NEAR(Grey.R, Expected.R, 1e-3 * FMath::Max(1.f, Expected.R));
	EXPECT_EQ(Pattern->BaseColor, NorvaSettings::CalibrationLevelToColor(255, Gamma));
	// While the level is raised for this paper white, the field shows 1 nit at level 5.
	const float FieldGrey = float(NorvaSettings::CalibrationLevelToLinear(5.0, Gamma));
	EXPECT_NEAR(Screen->GetField()->ColorA.R, FieldGrey, 1e-6);

	// The pointers are compared, so a new texture with equal pixels would fail the check too.
	UTexture2D* Before = Pattern->GetGreyTexture();
	Screen->RefreshCalibration();
	EXPECT_EQ(Pattern->GetGreyTexture(), Before) << "the same grey keeps its texture";
}

TEST_F(FHDRCalibrationTest, HDRGoingOffEndsTheCalibrationWithAToast)
{
	const FString PaperStart = Value(PaperWhite());
	UNorvaSettingsHDRCalibrationScreen* Screen = OpenHDR();
	ASSERT_NE(Screen, nullptr);
	EXPECT_TRUE(Screen->IsWatching());
	Screen->Finish();
	// Leaves a stepped paper white behind, without which the restoring checked below could not be
	// seen.
	ASSERT_TRUE(Screen->StepValue(1));
	Frames(40);
	EXPECT_FALSE(Screen->HasEnded()) << "HDR is still on";

	SetHDR(false);
	// 31 frames of 1/60 second make about 0.517 seconds, just past the half second in which the
	// watch has to notice.
	Frames(31, 1.0 / 60.0);
	EXPECT_TRUE(Screen->HasEnded()) << "within half a second";
	EXPECT_FALSE(Screen->IsWatching());
	EXPECT_EQ(Value(PaperWhite()), PaperStart) << "the values are restored";
	EXPECT_EQ(Stack->GetScreenCount(), 0);
	// The toast is shown by the player's host, so it can still be read after the screen has gone
	// from the stack.
	EXPECT_EQ(Toasts(), TArray<FString>({"HDR is off, so calibration stopped."}));
}
