// The stick panel of the input tester: which stick does each job (after a
// rebinding too), the live views with the player's shaping, the readouts of
// the shaped push, and the hint while no controller is there.

#include "NorvaLabSettingsProduct.h"
#include "NorvaLabSettingsTestTypes.h"
#include "Tester/NorvaLabSettingsStickPanel.h"

#include "Blueprint/UserWidget.h"
#include "Calibration/NorvaSettingsStickViews.h"
#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "Controls/NorvaSettingsControls.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "EngineLoop.h"
#include "EnhancedInputDeveloperSettings.h"
#include "EnhancedInputSubsystems.h"
#include "UserSettings/EnhancedInputUserSettings.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/PlayerController.h"
#include "GameWindowFacts.h"
#include "Input/NorvaSettingsHoldOrToggle.h"
#include "Input/NorvaSettingsInputModifiers.h"
#include "InputMappingContext.h"
#include "Internationalization/Internationalization.h"
#include "Internationalization/TextLocalizationManager.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Modules/ModuleManager.h"
#include "PlatformFeatures/SaveGameSystem.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/InputTestObjects.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/StrongObjectPtr.h"
#include "Widgets/SWindow.h"

#include <gtest/gtest.h>

using namespace NorvaSettingsTags;

TEST(NorvaLabSettingsStickReadout, WholePercentRightAlignedInThreeCharacters)
{
	const TPair<float, const char*> Cases[] = {{0.f, "  0"}, {0.004f, "  0"}, {0.005f, "  1"}, {0.5f, " 50"}, {0.994f, " 99"},
		{0.995f, "100"}, {1.f, "100"}, {1.7f, "100"}, {-0.3f, "  0"}};
	for (const TPair<float, const char*>& Case : Cases)
	{
		EXPECT_EQ(UNorvaLabSettingsStickPanel::FormatReadout(Case.Key), Case.Value) << Case.Key;
	}
}

class NorvaLabSettingsStickPanelTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		EngineTestState::Reset();
		// Enhanced Input with user settings, so that the contexts the test adds reach the player's settings.
		Project = MakeUnique<FScopedTestProject>(TArray<TPair<FString, FString>>{{"Project/Config/DefaultInput.ini",
			"[/Script/Engine.InputSettings]\n"
			"DefaultPlayerInputClass=/Script/EnhancedInput.EnhancedPlayerInput\n"
			"[/Script/EnhancedInput.EnhancedInputDeveloperSettings]\n"
			"bEnableUserSettings=True\n"}});
		GetMutableDefault<UEnhancedInputDeveloperSettings>()->LoadConfig();
		IPlatformFeaturesModule::Get().SetSaveGameSystem(&Saves);
		Defaults = MakeUnique<FNorvaLabSettingsScopedDefaults>();
		Defaults->Settings->FirstLaunchMode = ENorvaSettingsFirstLaunchMode::Off;
		Defaults->Settings->Collection = TSoftObjectPtr<UNorvaSettingsCollection>(FSoftObjectPath(NorvaLabSettings::CollectionPath));
		// Whether a controller is there is the test's to say.
		NorvaSettings::SetInputDeviceListFunction([this](FPlatformUserId, TArray<FInputDeviceId>& OutDevices, FInputDeviceId& OutDefault) {
			OutDefault = INPUTDEVICEID_NONE;
			if (bController)
			{
				OutDevices.Add(FInputDeviceId::CreateFromInternalId(7));
			}
		});
		FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(1280.0, 720.0));
		FSlateApplication::Create();
		if (FModuleManager::Get().ModuleExists(TEXT("NorvaSettingsUI")))
		{
			FModuleManager::Get().LoadModule("NorvaSettingsUI");
		}
		ASSERT_TRUE(Loop.Init());
		Player = Loop.GetGameInstance()->GetFirstGamePlayer();
		Settings = UNorvaSettingsSubsystem::Get(Player);
		ASSERT_TRUE(Settings && Settings->GetPlayerView());
	}
	void TearDown() override
	{
		if (Window)
		{
			FSlateApplication::Get().RequestDestroyWindow(Window.ToSharedRef());
			Window.Reset();
		}
		Panel.Reset();
		Loop.Exit();
		Keep.Empty();
		FModuleManager::Get().UnloadModule("NorvaSettingsUI");
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Shutdown();
		}
		NorvaSettings::SetInputDeviceListFunction(nullptr);
		IPlatformFeaturesModule::Get().SetSaveGameSystem(nullptr);
		Defaults.Reset();
		Project.Reset();
		GetMutableDefault<UEnhancedInputDeveloperSettings>()->LoadConfig();
		FInternationalization::Get().SetCurrentCulture("en");
		EngineTestState::Reset();
	}

	/** Movement on the left stick and the camera on the right, both rebindable, each with its shaping and inversion. */
	void MapSticks()
	{
		UInputMappingContext* Context = InputTesting::MakeContext(Keep, "LabSticks");
		const auto Map = [&](const char* Name, const FKey& Key, ENorvaSettingsStickJob Job, const FGameplayTag& Dead, const FGameplayTag& Outer,
							 const FGameplayTag& Curve, const FGameplayTag& InvertX, const FGameplayTag& InvertY) {
			UInputAction* Action = InputTesting::MakeAction(Keep, Name, EInputActionValueType::Axis2D, Name, Name);
			FEnhancedActionKeyMapping& Mapping = Context->MapKey(Action, Key);
			UNorvaSettingsStickModifier* Stick = NewObject<UNorvaSettingsStickModifier>(Context);
			Stick->Job = Job;
			Stick->DeadZoneTag = Dead;
			Stick->OuterDeadZoneTag = Outer;
			Stick->CurveTag = Curve;
			UNorvaSettingsInvertModifier* Invert = NewObject<UNorvaSettingsInvertModifier>(Context);
			Invert->InvertXTag = InvertX;
			Invert->InvertYTag = InvertY;
			Mapping.Modifiers.Add(Stick);
			Mapping.Modifiers.Add(Invert);
		};
		Map("LabMove", EKeys::Gamepad_Left2D, ENorvaSettingsStickJob::Movement, Controls_MoveDeadZone, Controls_MoveOuterDeadZone, FGameplayTag(),
			Controls_InvertMoveX, Controls_InvertMoveY);
		Map("LabLook", EKeys::Gamepad_Right2D, ENorvaSettingsStickJob::Camera, Controls_CameraDeadZone, Controls_CameraOuterDeadZone,
			Controls_CameraResponseCurve, Controls_InvertLookX, Controls_InvertLookY);
		FModifyContextOptions Options;
		Options.bNotifyUserSettings = true;
		UEnhancedInputLocalPlayerSubsystem* Input = Player->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>();
		Input->AddMappingContext(Context, 0, Options);
		// The user settings may come after the context: registered there as well, so the player's keys list its mappings.
		if (UEnhancedInputUserSettings* UserSettings = Input->GetUserSettings())
		{
			UserSettings->RegisterInputMappingContext(Context);
		}
		Loop.RunFrames(1, 1.0 / 60.0);
	}

	UNorvaLabSettingsStickPanel* Show()
	{
		Panel.Reset(CreateWidget<UNorvaLabSettingsStickPanel>(Player->PlayerController.Get(), UNorvaLabSettingsStickPanel::StaticClass()));
		Window = SNew(SWindow).ClientSize(FVector2D(600.0, 400.0))[Panel->TakeWidget()];
		FSlateApplication::Get().AddWindow(Window.ToSharedRef());
		FSlateApplication::Get().Tick(0.f);
		return Panel.Get();
	}

	/** A stick axis of the player's pad, through Slate as the platform sends it, then a frame of the game. */
	void Axis(const FKey& Key, float Value)
	{
		FSlateApplication::Get().ProcessAnalogInputEvent(FAnalogInputEvent(Key, FModifierKeysState(), INPUTDEVICEID_NONE, false, 0, 0, Value, 0));
		Panel->Refresh();
	}
	static FString Text(const UTextBlock* Block) { return Block ? Block->GetText().ToString() : FString("<none>"); }
	/** Per column: job, stick and readout number, or "hidden" for a collapsed readout. */
	TArray<FString> Columns() const
	{
		TArray<FString> Out;
		for (int32 Index = 0; Index < 2; ++Index)
		{
			const bool bShown = Panel->GetReadouts()[Index]->GetVisibility() != ESlateVisibility::Collapsed;
			Out.Add(Text(Panel->GetJobTexts()[Index]) + ", " + Text(Panel->GetStickTexts()[Index]) + ": "
				+ (bShown ? Text(Panel->GetReadoutPrefixes()[Index]) + Text(Panel->GetReadoutNumbers()[Index])
							  + Text(Panel->GetReadoutSuffixes()[Index])
						  : FString("hidden")));
		}
		return Out;
	}
	bool HintShown() const { return Panel->GetNoControllerText()->GetVisibility() != ESlateVisibility::Collapsed; }
	FNorvaSettingsPlayerView& View() const { return *Settings->GetPlayerView(); }

	TUniquePtr<FScopedTestProject> Project;
	TUniquePtr<FNorvaLabSettingsScopedDefaults> Defaults;
	FMemorySaveGameSystem Saves;
	bool bController = false;
	TArray<TStrongObjectPtr<UObject>> Keep;
	FEngineLoop Loop;
	ULocalPlayer* Player = nullptr;
	UNorvaSettingsSubsystem* Settings = nullptr;
	TStrongObjectPtr<UNorvaLabSettingsStickPanel> Panel;
	TSharedPtr<SWindow> Window;
};

TEST_F(NorvaLabSettingsStickPanelTest, WithoutAControllerTheHintShowsUntilAStickMoves)
{
	MapSticks();
	Show();
	EXPECT_TRUE(HintShown());
	EXPECT_EQ(Text(Panel->GetNoControllerText()), "No controller. Connect one to see the sticks.");
	EXPECT_EQ(Columns(), (TArray<FString>{"Movement, left stick: hidden", "Camera, right stick: hidden"}));
	EXPECT_FALSE(Panel->GetViews()[0]->bLive);

	// A push of a hundredth is no movement yet.
	Axis(EKeys::Gamepad_LeftX, 0.01f);
	EXPECT_TRUE(HintShown());
	// The first real movement shows the readouts for good; inside the dead zone (0.2) the game sees nothing.
	Axis(EKeys::Gamepad_LeftX, 0.1f);
	EXPECT_FALSE(HintShown());
	EXPECT_TRUE(Panel->GetViews()[0]->bLive);
	EXPECT_EQ(Columns(), (TArray<FString>{"Movement, left stick: Game   0 %", "Camera, right stick: Game   0 %"}));
	Axis(EKeys::Gamepad_LeftX, 1.f);
	Axis(EKeys::Gamepad_RightY, -1.f);
	EXPECT_EQ(Columns(), (TArray<FString>{"Movement, left stick: Game 100 %", "Camera, right stick: Game 100 %"}));
	EXPECT_EQ(Panel->GetViews()[1]->StickInput, FVector2D(0.0, -1.0));
	Axis(EKeys::Gamepad_LeftX, 0.f);
	Axis(EKeys::Gamepad_RightY, 0.f);
	EXPECT_FALSE(HintShown());
	EXPECT_EQ(Columns(), (TArray<FString>{"Movement, left stick: Game   0 %", "Camera, right stick: Game   0 %"}));

	// A halfway push reads what the shaping makes of it.
	Axis(EKeys::Gamepad_LeftX, 0.6f);
	const FNorvaSettingsStickShape Shape = View().GetStickShape(Controls_MoveDeadZone, Controls_MoveOuterDeadZone, FGameplayTag());
	const FString Expected = UNorvaLabSettingsStickPanel::FormatReadout(float(NorvaSettings::ShapeStick(FVector2D(0.6, 0.0), Shape).Size()));
	EXPECT_EQ(Text(Panel->GetReadoutNumbers()[0]), Expected);
	EXPECT_NE(Expected, " 60") << "the dead zone shapes the push";
}

TEST_F(NorvaLabSettingsStickPanelTest, WithAControllerTheReadoutsShowAtOnce)
{
	bController = true;
	Show();
	// Without stick mappings the jobs keep their usual sticks and the default shaping.
	EXPECT_FALSE(HintShown());
	EXPECT_EQ(Columns(), (TArray<FString>{"Movement, left stick: Game   0 %", "Camera, right stick: Game   0 %"}));
	EXPECT_EQ(Panel->GetViews()[0]->Shape.InnerDeadZone, 0.2f);
	EXPECT_EQ(Panel->GetViews()[1]->Shape.CurveExponent, 1.f);
}

TEST_F(NorvaLabSettingsStickPanelTest, TheViewsFollowTheShapingAndTheSticksFollowARebinding)
{
	bController = true;
	MapSticks();
	Show();
	// A dead-zone change reaches the view on the next refresh, without a new panel.
	ASSERT_TRUE(View().SetValue(View().FindSetting(Controls_CameraDeadZone), TEXT("0.35")));
	ASSERT_TRUE(View().SetValue(View().FindSetting(Controls_InvertLookY), TEXT("true")));
	Panel->Refresh();
	EXPECT_FLOAT_EQ(Panel->GetViews()[1]->Shape.InnerDeadZone, 0.35f);
	EXPECT_TRUE(Panel->GetViews()[1]->bInvertY);
	EXPECT_FLOAT_EQ(Panel->GetViews()[0]->Shape.InnerDeadZone, 0.2f);

	// The camera moved to the left stick: its column says so and follows that stick, and movement the right one.
	FNorvaSettingsControls* Controls = Settings->GetControls();
	ASSERT_NE(Controls, nullptr);
	// Stick keys are rebound as a pair: the player swaps the sticks.
	ASSERT_TRUE(Controls->CanSwapKeys(ENorvaSettingsKeySwap::Sticks));
	Controls->SetKeySwap(ENorvaSettingsKeySwap::Sticks, true);
	Loop.RunFrames(1, 1.0 / 60.0);
	FNorvaSettingsControlRow Row;
	ASSERT_TRUE(Settings->FindControlRow(FName(TEXT("LabLook")), Row));
	ASSERT_EQ(Row.Gamepad.CurrentKey, EKeys::Gamepad_Left2D);
	Axis(EKeys::Gamepad_LeftX, 1.f);
	EXPECT_EQ(Text(Panel->GetStickTexts()[1]), "left stick");
	EXPECT_EQ(Text(Panel->GetStickTexts()[0]), "right stick");
	EXPECT_EQ(Panel->GetViews()[0]->StickInput, FVector2D(0.0, 0.0));
	EXPECT_EQ(Panel->GetViews()[1]->StickInput, FVector2D(1.0, 0.0));
	EXPECT_EQ(Text(Panel->GetReadoutNumbers()[1]), "100");
}

TEST_F(NorvaLabSettingsStickPanelTest, ATranslationMayPutTheNumberFirst)
{
	FTextLocalizationManager::Get().AddDisplayString("de", "NorvaLabSettingsStickPanel", "Readout", "Game {0} %", "{0} % im Spiel");
	FInternationalization::Get().SetCurrentCulture("de");
	bController = true;
	Show();
	EXPECT_EQ(Text(Panel->GetReadoutPrefixes()[0]), "");
	EXPECT_EQ(Text(Panel->GetReadoutSuffixes()[0]), " % im Spiel");
	EXPECT_EQ(Text(Panel->GetReadoutNumbers()[0]), "  0");
}
