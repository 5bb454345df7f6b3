// The stick test screen: the stick settings it calibrates and the rows it
// builds for them, the readouts and views fed by injected stick axes (raw and
// shaped, on the stick the player really has each job on), the no-controller
// state, row focus, and begin, step, reset, finish and cancel with the dead
// zones in the model before and after. Also its pictures at 1080p and 720p.

#include "CalibrationTestSupport.h"
#include "../../../NorvaSettingsCoreUI/Tests/Widgets/ScreenshotTestSupport.h"

#include "Calibration/NorvaSettingsStickTestInputProcessor.h"
#include "Calibration/NorvaSettingsStickTestScreen.h"
#include "NorvaSettingsOpenCalibrationAction.h"
#include "UISubsystemTestTypes.h"
#include "UObject/StrongObjectPtr.h"
#include "NorvaSettingsUISubsystem.h"
#include "Calibration/NorvaSettingsStickViews.h"
#include "Components/TextBlock.h"
#include "Definitions/NorvaSettingsTags.h"
#include "EnhancedInputDeveloperSettings.h"
#include "EnhancedInputSubsystems.h"
#include "PlatformFeatures/SaveGameSystem.h"
#include "Engine/LocalPlayer.h"
#include "GenericPlatform/GenericAccessibleInterfaces.h"
#include "HAL/PlatformAccessibility.h"
#include "HAL/PlatformMisc.h"
#include "NorvaSettingsCoreUIPreferences.h"
#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "Input/NorvaSettingsHoldOrToggle.h"
#include "Input/NorvaSettingsInputModifiers.h"
#include "Input/NorvaSettingsModifierSettingReader.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Rows/NorvaSettingsRow.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "SlateCairoRenderer.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "TestSupport/InputTestObjects.h"
#include "UObject/StrongObjectPtr.h"

namespace
{
using namespace NorvaSettingsTags;

// Adds to the calibration fixture what the stick screen reads from: Enhanced Input with user
// settings, saves of its own, and a controller that is present or absent as the test says. Tests
// call MapSticks before opening the screen, since the screen finds its settings through the
// modifiers mapped there, and then send axes and keys through Slate.
class FStickTestScreenTest : public FCalibrationTest
{
protected:
	void SetUp() override
	{
		FCalibrationTest::SetUp();
		// Enhanced Input with user settings, so that contexts a game adds reach the player's settings.
		Project.Reset();
		// The old project was dropped first on purpose: assigning over it would build the new one
		// while the old one still exists and destroy the old one afterwards.
		Project = MakeUnique<FScopedTestProject>(TArray<TPair<FString, FString>>{{"Project/Config/DefaultInput.ini",
			"[/Script/Engine.InputSettings]\n"
			"DefaultPlayerInputClass=/Script/EnhancedInput.EnhancedPlayerInput\n"
			"[/Script/EnhancedInput.EnhancedInputDeveloperSettings]\n"
			"bEnableUserSettings=True\n"}});
		// The defaults object may have been loaded before this project existed, so it has to read
		// its configuration again to see bEnableUserSettings.
		GetMutableDefault<UEnhancedInputDeveloperSettings>()->LoadConfig();
		// Enhanced Input loads its user settings from a save slot when the player's subsystem
		// starts, so this has to be in place before StartPlayer.
		IPlatformFeaturesModule::Get().SetSaveGameSystem(&Saves);
		// Whether a controller is there is the test's to say, whatever devices earlier tests left behind.
		NorvaSettings::SetInputDeviceListFunction([this](FPlatformUserId, TArray<FInputDeviceId>& OutDevices, FInputDeviceId& OutDefault) {
			OutDefault = INPUTDEVICEID_NONE;
			if (bController)
			{
				OutDevices.Add(FInputDeviceId::CreateFromInternalId(7));
			}
		});
		// ViewportSize is virtual, and SetUp runs on the finished object, so the screenshot
		// fixture's size is used here.
		ASSERT_TRUE(StartPlayer(ViewportSize()));
		Theme->Sounds.Navigate = FSlateSound(NewObject<UCalibrationTestSound>(Theme.Get(), FName("NavigateSound")));
	}
	void TearDown() override
	{
		Keep.Empty();
		FCalibrationTest::TearDown();
		// This function and the save system below belong to the fixture, so neither may stay
		// installed once it is gone.
		NorvaSettings::SetInputDeviceListFunction(nullptr);
		IPlatformFeaturesModule::Get().SetSaveGameSystem(nullptr);
		// Reads the configuration again so that the user settings switched on by SetUp do not
		// carry over into later tests.
		GetMutableDefault<UEnhancedInputDeveloperSettings>()->LoadConfig();
	}

	/** Movement on one stick and the camera on the other, each with its dead zones (the camera also its curve) and inversion. */
	void MapSticks(bool bSwapped = false)
	{
		// Keep holds strong references to the context and actions, so garbage collection can't
		// take them while the test runs.
		UInputMappingContext* Context = InputTesting::MakeContext(Keep, "Sticks");
		const auto Map = [&](const char* Name, const FKey& Key, ENorvaSettingsStickJob Job, const FGameplayTag& Dead, const FGameplayTag& Outer,
							 const FGameplayTag& Curve, const FGameplayTag& InvertX, const FGameplayTag& InvertY) {
			UInputAction* Action = InputTesting::MakeAction(Keep, Name, EInputActionValueType::Axis2D, nullptr, Name);
			FEnhancedActionKeyMapping& Mapping = Context->MapKey(Action, Key);
			UNorvaSettingsStickModifier* Stick = NewObject<UNorvaSettingsStickModifier>(Context);
			Stick->Job = Job;
			Stick->DeadZoneTag = Dead;
			Stick->OuterDeadZoneTag = Outer;
			Stick->CurveTag = Curve;
			UNorvaSettingsInvertModifier* Invert = NewObject<UNorvaSettingsInvertModifier>(Context);
			Invert->InvertXTag = InvertX;
			Invert->InvertYTag = InvertY;
			// Enhanced Input runs modifiers in the order of the array, so the dead zones and curve
			// shape the stick before the inversion flips it.
			Mapping.Modifiers.Add(Stick);
			Mapping.Modifiers.Add(Invert);
		};
		// The empty tag gives movement no response curve, which is why the screen ends up with
		// five rows and not six.
		Map("Move", bSwapped ? EKeys::Gamepad_Right2D : EKeys::Gamepad_Left2D, ENorvaSettingsStickJob::Movement, Controls_MoveDeadZone,
			Controls_MoveOuterDeadZone, FGameplayTag(), Controls_InvertMoveX, Controls_InvertMoveY);
		Map("Look", bSwapped ? EKeys::Gamepad_Left2D : EKeys::Gamepad_Right2D, ENorvaSettingsStickJob::Camera, Controls_CameraDeadZone,
			Controls_CameraOuterDeadZone, Controls_CameraResponseCurve, Controls_InvertLookX, Controls_InvertLookY);
		// Registered with the user settings as a game adds its contexts, so the player's settings hear of it.
		FModifyContextOptions Options;
		Options.bNotifyUserSettings = true;
		Player->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>()->AddMappingContext(Context, 0, Options);
		// Unless told to act at once, Enhanced Input rebuilds its mappings on the next tick, so a
		// frame has to pass before a screen can find them.
		Frames(1);
	}
	UNorvaSettingsStickTestScreen* OpenSticks() { return Open<UNorvaSettingsStickTestScreen>(); }
	virtual FVector2D ViewportSize() const { return FVector2D(1920.0, 1080.0); }

	/** A stick axis of the player's pad, through Slate as the platform sends it. */
	static bool Axis(const FKey& Key, float Value, uint32 SlateUser = 0)
	{
		// No device is named, so SlateUser alone decides whose stick it is. The result is true
		// when something handled the event, here the screen's input processor.
		return FSlateApplication::Get().ProcessAnalogInputEvent(
			FAnalogInputEvent(Key, FModifierKeysState(), INPUTDEVICEID_NONE, false, 0, 0, Value, SlateUser));
	}
	bool Navigate(const FKey& Key) { return FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(Key, FModifierKeysState(), 0, false, 0, 0)); }
	// A widget that is missing or isn't a text block reads as an empty string instead of crashing
	// the test.
	static FString TextOf(const UWidget* Widget)
	{
		const UTextBlock* Text = Cast<UTextBlock>(Widget);
		return Text ? Text->GetText().ToString() : FString();
	}

	FMemorySaveGameSystem Saves;
	// Starts false, so a screen opens without a controller unless the test sets this first.
	bool bController = false;
	TArray<TStrongObjectPtr<UObject>> Keep;
};

/** Where a view has the physical stick (the axes arrive as floats). */
::testing::AssertionResult StickAt(const UNorvaSettingsStickView* View, double X, double Y)
{
	// The tolerance is needed because 0.6f widened to a double is about 0.60000002 and would not
	// equal 0.6.
	if (FMath::Abs(View->StickInput.X - X) < 1e-6 && FMath::Abs(View->StickInput.Y - Y) < 1e-6)
	{
		return ::testing::AssertionSuccess();
	}
	return ::testing::AssertionFailure() << "the view has the stick at (" << View->StickInput.X << ", " << View->StickInput.Y << ")";
}

/** The screen's widgets, read through their names in its tree. */
template <class T>
T* Part(const UUserWidget* Screen, const char* Name)
{
	// Null both when no widget has the name and when it has another type.
	return Cast<T>(Screen->WidgetTree->FindWidget(FName(Name)));
}
} // namespace

TEST(StickTestPercent, RoundsHalfUpAndPadsToThreeCharacters)
{
	// The fraction is held between 0 and 1, turned into a percentage and rounded: 0.005 is 0.5 %
	// and becomes 1, 0.995 is 99.5 % and becomes 100, while 1.7 and -0.3 end at 100 and 0. The
	// leading spaces give each figure the width of "100", so the readouts' digits line up.
	const TPair<double, const char*> Cases[] = {{0.0, "  0"}, {0.05, "  5"}, {0.004, "  0"}, {0.005, "  1"}, {0.42, " 42"}, {0.995, "100"},
		{1.0, "100"}, {1.7, "100"}, {-0.3, "  0"}};
	for (const auto& [X, Expected] : Cases)
	{
		EXPECT_EQ(UNorvaSettingsStickTestScreen::FormatStickPercent(X).ToString(), Expected) << X;
	}
}

TEST_F(FStickTestScreenTest, BeginsWithTheStickSettingsOfBothJobsAndARowForEach)
{
	MapSticks();
	// These three are changed before the screen opens, so the checks below show that it starts
	// from the player's values and not from the defaults.
	ASSERT_TRUE(SetValue(Controls_MoveDeadZone, "0.3"));
	ASSERT_TRUE(SetValue(Controls_CameraResponseCurve, "Medium"));
	ASSERT_TRUE(SetValue(Controls_InvertLookY, "true"));
	UNorvaSettingsStickTestScreen* Screen = OpenSticks();
	ASSERT_NE(Screen, nullptr);
	// The views draw the player's shapes and inversion.
	const UNorvaSettingsStickView* Movement = Part<UNorvaSettingsStickView>(Screen, "MovementView");
	const UNorvaSettingsStickView* Camera = Part<UNorvaSettingsStickView>(Screen, "CameraView");
	EXPECT_FLOAT_EQ(Movement->Shape.InnerDeadZone, 0.3f);
	// The Medium choice is exponent 2, and both the camera view and the curve view must carry it.
	EXPECT_FLOAT_EQ(Camera->Shape.CurveExponent, 2.f);
	EXPECT_FLOAT_EQ(Part<UNorvaSettingsCurveView>(Screen, "CurveView")->Shape.CurveExponent, 2.f);
	EXPECT_TRUE(Camera->bInvertY);
	// Only the camera's vertical inversion was set, so a mix-up of axes or jobs would show here.
	EXPECT_FALSE(Camera->bInvertX || Movement->bInvertX || Movement->bInvertY);
	TArray<FGameplayTag> Tags;
	// The order matters as well as the set: the movement dead zones come first, then the camera's,
	// then its curve.
	for (const UNorvaSettingsSettingRow* Row : Screen->GetRows())
	{
		Tags.Add(Row->GetShownSetting()->Tag);
	}
	EXPECT_EQ(Tags, (TArray<FGameplayTag>{Controls_MoveDeadZone, Controls_MoveOuterDeadZone, Controls_CameraDeadZone, Controls_CameraOuterDeadZone,
						Controls_CameraResponseCurve}));
	EXPECT_EQ(TextOf(Part<UWidget>(Screen, "MovementLabel")), "Movement, left stick");
	EXPECT_EQ(TextOf(Part<UWidget>(Screen, "CameraLabel")), "Camera, right stick");
	EXPECT_EQ(TextOf(Part<UWidget>(Screen, "CurveLabel")), "Response Curve");

	// No controller and no stick event yet: the warning tip, no readouts, still views.
	EXPECT_EQ(TextOf(Part<UWidget>(Screen, "TipText")), "No controller. Connect one to see the sticks.");
	// Compared with Collapsed and not with Visible, since the icon may be shown in a state that
	// ignores the mouse.
	EXPECT_NE(Part<UWidget>(Screen, "TipIcon")->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(TextOf(Part<UWidget>(Screen, "MovementReadout")), "");
	EXPECT_FALSE(Part<UNorvaSettingsStickView>(Screen, "MovementView")->bLive);
	// The processor is registered with Slate while the screen is open; the finish and cancel test
	// checks that it is gone afterwards.
	EXPECT_NE(FSlateApplication::Get().FindInputPreProcessorByDebugName("NorvaSettingsStickTest"), nullptr);
}

TEST_F(FStickTestScreenTest, ReadoutsShowTheRawAndShapedStickOfEachJob)
{
	MapSticks();
	UNorvaSettingsStickTestScreen* Screen = OpenSticks();
	ASSERT_NE(Screen, nullptr);
	UNorvaSettingsStickView* Movement = Part<UNorvaSettingsStickView>(Screen, "MovementView");
	UNorvaSettingsStickView* Camera = Part<UNorvaSettingsStickView>(Screen, "CameraView");
	UNorvaSettingsCurveView* Curve = Part<UNorvaSettingsCurveView>(Screen, "CurveView");

	// Dead zone 0.2, no outer dead zone, linear: 0.6 is 50 % for the game, 0.1 is nothing.
	EXPECT_TRUE(Axis(EKeys::Gamepad_LeftX, 0.6f));
	EXPECT_EQ(TextOf(Part<UWidget>(Screen, "MovementReadout")), "Stick  60 %\nGame  50 %");
	EXPECT_TRUE(StickAt(Movement, 0.6, 0.0));
	EXPECT_TRUE(Movement->bLive);
	EXPECT_EQ(Part<UWidget>(Screen, "TipIcon")->GetVisibility(), ESlateVisibility::Collapsed) << "the first stick event makes the screen live";
	EXPECT_EQ(TextOf(Part<UWidget>(Screen, "TipText")), "Let go of both sticks: if a dot leaves the centre, raise that stick's Dead Zone.");
	// 0.1 is inside the dead zone, so the game's figure drops to 0 while the raw one still shows
	// the stick.
	EXPECT_TRUE(Axis(EKeys::Gamepad_LeftX, 0.1f));
	EXPECT_EQ(TextOf(Part<UWidget>(Screen, "MovementReadout")), "Stick  10 %\nGame   0 %");

	// A stick held at (1, 1) is full travel; the curve marker follows the camera stick.
	EXPECT_TRUE(Axis(EKeys::Gamepad_RightX, 1.f));
	EXPECT_TRUE(Axis(EKeys::Gamepad_RightY, 1.f));
	// The length of (1, 1) is about 1.41, so both figures stop at 100 %. The view still gets the
	// unshortened position.
	EXPECT_EQ(TextOf(Part<UWidget>(Screen, "CameraReadout")), "Stick 100 %\nGame 100 %");
	EXPECT_TRUE(StickAt(Camera, 1.0, 1.0));
	EXPECT_TRUE(Curve->bShowMarker);
	EXPECT_EQ(Curve->Input, 1.f);
	EXPECT_TRUE(StickAt(Movement, 0.1, 0.0)) << "the camera stick leaves the movement view alone";

	// Another player's sticks leave both views still.
	Axis(EKeys::Gamepad_LeftX, -0.8f, 1);
	EXPECT_TRUE(StickAt(Movement, 0.1, 0.0));
}

TEST_F(FStickTestScreenTest, AControllerThatGoesTakesTheScreenBackToNoController)
{
	// Set before the screen opens, so that it is live from the start without any stick event.
	bController = true;
	MapSticks();
	UNorvaSettingsStickTestScreen* Screen = OpenSticks();
	ASSERT_NE(Screen, nullptr);
	// A controller seen before any stick moved: live, at zero.
	EXPECT_EQ(TextOf(Part<UWidget>(Screen, "MovementReadout")), "Stick   0 %\nGame   0 %");
	EXPECT_EQ(Part<UWidget>(Screen, "TipIcon")->GetVisibility(), ESlateVisibility::Collapsed);
	// Gives the processor a stick away from the centre, so that there is something to clear when
	// the controller goes.
	Axis(EKeys::Gamepad_RightX, 0.9f);
	// Compared with 0.9f and not 0.9, because this check is exact and the axis arrived as a float.
	EXPECT_EQ(Screen->GetInputProcessor()->RightStick, FVector2D(0.9f, 0.f));

	bController = false;
	// Changing the flag tells nobody; this broadcast is what makes the screen ask for the devices
	// again.
	Settings->OnSettingsAvailabilityChanged.Broadcast();
	// A controller that is gone sends no more events, so the last position would stay for good if
	// the screen did not clear it.
	EXPECT_EQ(Screen->GetInputProcessor()->RightStick, FVector2D::ZeroVector);
	EXPECT_FALSE(Screen->GetInputProcessor()->bHasInput);
	EXPECT_EQ(TextOf(Part<UWidget>(Screen, "TipText")), "No controller. Connect one to see the sticks.");
	EXPECT_NE(Part<UWidget>(Screen, "TipIcon")->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(TextOf(Part<UWidget>(Screen, "CameraReadout")), "");
	EXPECT_FALSE(Part<UNorvaSettingsStickView>(Screen, "CameraView")->bLive);
	EXPECT_FALSE(Part<UNorvaSettingsCurveView>(Screen, "CurveView")->bShowMarker);
}

TEST_F(FStickTestScreenTest, SwappedSticksAreNamedAndFollowedWhereThePlayerHasThem)
{
	MapSticks(true);
	UNorvaSettingsStickTestScreen* Screen = OpenSticks();
	ASSERT_NE(Screen, nullptr);
	EXPECT_EQ(TextOf(Part<UWidget>(Screen, "MovementLabel")), "Movement, right stick");
	EXPECT_EQ(TextOf(Part<UWidget>(Screen, "CameraLabel")), "Camera, left stick");
	// The same axis that drives the camera in the usual layout has to reach the movement view
	// here, and only that one.
	Axis(EKeys::Gamepad_RightX, 0.6f);
	EXPECT_TRUE(StickAt(Part<UNorvaSettingsStickView>(Screen, "MovementView"), 0.6, 0.0));
	EXPECT_TRUE(StickAt(Part<UNorvaSettingsStickView>(Screen, "CameraView"), 0.0, 0.0));
}

TEST_F(FStickTestScreenTest, UpAndDownWrapOverTheRowsAndLeftRightStepTheFocusedOne)
{
	MapSticks();
	UNorvaSettingsStickTestScreen* Screen = OpenSticks();
	ASSERT_NE(Screen, nullptr);
	// The wrap to index 4 and the access to row 1 below both depend on there being five rows.
	ASSERT_EQ(Screen->GetRows().Num(), 5);
	EXPECT_EQ(Screen->GetFocusedIndex(), 0);
	Navigate(EKeys::Up);
	EXPECT_EQ(Screen->GetFocusedIndex(), 4) << "up on the first row focuses the last";
	Navigate(EKeys::Down);
	EXPECT_EQ(Screen->GetFocusedIndex(), 0) << "down on the last row focuses the first";
	Navigate(EKeys::Down);
	EXPECT_EQ(Screen->GetFocusedIndex(), 1);
	// The index alone is not enough: the keyboard focus in Slate has to have moved to the same
	// row.
	EXPECT_EQ(FSlateApplication::Get().GetUserFocusedWidget(0), Screen->GetRows()[1]->GetCachedWidget());

	// Right steps the focused row's setting, the outer dead zone, not the first one.
	Navigate(EKeys::Right);
	// One step from 0 is 0.01. The movement dead zone, on the first row, keeps its default of 0.2.
	EXPECT_EQ(Value(Controls_MoveOuterDeadZone), "0.01");
	EXPECT_EQ(Value(Controls_MoveDeadZone), "0.2");
	EXPECT_EQ(Screen->GetMovementShape().OuterDeadZone, 0.01f) << "the view follows the live value";
}

TEST_F(FStickTestScreenTest, EachUpOrDownRefreshesAndDescribesTheNewRowOnce)
{
	// Narration on, so that focus is described for it.
	NorvaSettingsCore::RegisterUIPreferences();
	// Focus is described only while narration is on, so the screen reader, Slate's message handler
	// and the two variables are all switched on before the screen opens.
	FPlatformAccessibility::SetScreenReaderRunning(true);
	FSlateApplication::Get().GetAccessibleMessageHandler()->SetActive(true);
	SetVariable(TEXT("norva.ui.narration"), TEXT("1"));
	SetVariable(TEXT("norva.ui.narration.voice"), TEXT("ScreenReader"));
	// The clean-up sits in a destructor so that it also runs when an ASSERT leaves the test early.
	struct FNarrationOffAfter
	{
		~FNarrationOffAfter()
		{
			FPlatformAccessibility::ResetToSystemDefaults();
			for (const TCHAR* Variable : {TEXT("norva.ui.narration"), TEXT("norva.ui.narration.voice")})
			{
				// Removes only the value set at console priority, so whatever lay beneath it
				// applies again.
				IConsoleManager::Get().FindConsoleVariable(Variable)->Unset(ECVF_SetByConsole);
			}
		}
	} NarrationOffAfter;
	MapSticks();
	UCalibrationTestStickScreen* Screen = Open<UCalibrationTestStickScreen>();
	ASSERT_NE(Screen, nullptr);
	// Lets the refresh and description that belong to opening the screen pass before the counters
	// are cleared.
	Frames(2);
	// By the screen's own Up and Down (the focus it moves reaches the row too) and by keys through Slate.
	const TPair<FString, TFunction<void()>> Moves[] = {
		{"MoveFocus(1)", [Screen] { Screen->MoveFocus(1); }},
		{"MoveFocus(-1)", [Screen] { Screen->MoveFocus(-1); }},
		{"Down key", [this] { Navigate(EKeys::Down); }},
		{"Up key", [this] { Navigate(EKeys::Up); }},
	};
	// The moves come in pairs that cancel out, 0 to 1 and back, twice. Each therefore starts on a
	// known row, and the focus ends on row 0.
	for (const auto& [Name, Move] : Moves)
	{
		Screen->Refreshes = 0;
		Screen->Descriptions = 0;
		Move();
		Frames(2);
		// Moving the focus in code also makes the row report that it got focus. If both paths did
		// the work, the counts would be 2.
		EXPECT_EQ(Screen->Refreshes, 1) << *Name;
		EXPECT_EQ(Screen->Descriptions, 1) << *Name << ": the row that took focus is spoken once";
	}
	EXPECT_EQ(Screen->GetFocusedIndex(), 0);
}

TEST_F(FStickTestScreenTest, FinishKeepsTheSteppedDeadZonesAndCancelPutsThemBack)
{
	MapSticks();
	// Finish comes first, so the second round opens with the dead zone the first one kept. Cancel
	// then has to return to that value, not to the default.
	for (const bool bFinish : {true, false})
	{
		UNorvaSettingsStickTestScreen* Screen = OpenSticks();
		ASSERT_NE(Screen, nullptr);
		const FString Before = Value(Controls_MoveDeadZone);
		ASSERT_TRUE(Screen->StepValue(1));
		ASSERT_TRUE(Screen->StepValue(1));
		const FString Stepped = Value(Controls_MoveDeadZone);
		// Without a real change, the finish and cancel checks below would pass whatever the screen
		// did.
		EXPECT_NE(Stepped, Before);
		EXPECT_NEAR(Screen->GetMovementShape().InnerDeadZone, FCString::Atof(*Stepped), 1e-6);
		if (bFinish)
		{
			Screen->FinishCalibration();
			EXPECT_EQ(Value(Controls_MoveDeadZone), Stepped);
			// Finish must not only leave the value in the model; nothing may still be waiting to
			// be applied.
			EXPECT_FALSE(View().HasPendingChange(View().FindSetting(Controls_MoveDeadZone))) << "applied";
		}
		else
		{
			Screen->CancelCalibration();
			EXPECT_EQ(Value(Controls_MoveDeadZone), Before);
		}
		Frames(1);
		EXPECT_EQ(Stack->GetScreenCount(), 0);
		EXPECT_EQ(FSlateApplication::Get().FindInputPreProcessorByDebugName("NorvaSettingsStickTest"), nullptr) << "unregistered at the end";
	}
}

TEST_F(FStickTestScreenTest, ResetPutsTheFocusedDeadZoneBackToItsDefault)
{
	MapSticks();
	UNorvaSettingsStickTestScreen* Screen = OpenSticks();
	ASSERT_NE(Screen, nullptr);
	// Two moves down from row 0 reach row 2, the camera's dead zone.
	Navigate(EKeys::Down);
	Navigate(EKeys::Down);
	ASSERT_TRUE(Screen->StepValue(-1));
	EXPECT_EQ(Value(Controls_CameraDeadZone), "0.19");
	Screen->ResetValue();
	EXPECT_EQ(Value(Controls_CameraDeadZone), "0.2");
	// Reset is meant for the focused row only, so the movement dead zone must still have its own
	// value.
	EXPECT_EQ(Value(Controls_MoveDeadZone), "0.2");
}

TEST_F(FStickTestScreenTest, CoveredItLetsTheSticksPassUntilItIsOnTopAgain)
{
	MapSticks();
	UNorvaSettingsStickTestScreen* Screen = OpenSticks();
	ASSERT_NE(Screen, nullptr);
	TSharedPtr<FNorvaSettingsStickTestInputProcessor> Processor = Screen->GetInputProcessor();
	ASSERT_TRUE(Processor && Processor->bActive && Processor->bRegistered);
	UNorvaSettingsStickView* Movement = Part<UNorvaSettingsStickView>(Screen, "MovementView");

	// A second screen on top does not close the first one; its processor only turns inactive and
	// lets events pass.
	ASSERT_NE(OpenTest({Controls_InvertMoveY}), nullptr);
	EXPECT_FALSE(Processor->bActive);
	Axis(EKeys::Gamepad_LeftX, 0.7f);
	EXPECT_TRUE(StickAt(Movement, 0.0, 0.0)) << "the stick went to the screen on top";
	ASSERT_TRUE(Stack->PopScreen());
	Frames(1);
	// Coming back on top must switch the processor on without the screen being opened again.
	EXPECT_TRUE(Processor->bActive);
	EXPECT_TRUE(Axis(EKeys::Gamepad_LeftX, 0.7f));
	EXPECT_TRUE(StickAt(Movement, 0.7, 0.0));
}

TEST_F(FStickTestScreenTest, ATinyAreaShrinksTheViewsAndKeepsOnlyTheSticks)
{
	MapSticks();
	UNorvaSettingsStickTestScreen* Screen = OpenSticks();
	ASSERT_NE(Screen, nullptr);
	// Makes a stick live first: without a controller the tip would be a warning, and the check
	// that it is hidden depends on a live stick.
	Axis(EKeys::Gamepad_LeftX, 0.5f);
	// The area is made by hand and passed to the layout directly. The width class stays Regular,
	// so everything that shrinks does so because of the Tiny height.
	FNorvaSettingsCoreUIArea Tiny;
	Tiny.Size = Tiny.LayoutSize = FVector2D(1280.0, 400.0);
	Tiny.Width = ENorvaSettingsCoreUIWidthClass::Regular;
	Tiny.Height = ENorvaSettingsCoreUIHeightClass::Tiny;
	Screen->LayoutForArea(Tiny, Screen->GetThemeView());
	// Tiny counts as compact too, so code that asks only for compact also covers this case.
	EXPECT_TRUE(Screen->IsTiny() && Screen->IsCompact());
	EXPECT_EQ(Part<UNorvaSettingsStickView>(Screen, "MovementView")->Diameter, 96.f);
	EXPECT_EQ(Part<UNorvaSettingsCurveView>(Screen, "CurveView")->Side, 96.f);
	// The short label leaves out which stick the job is on.
	EXPECT_EQ(TextOf(Part<UWidget>(Screen, "MovementLabel")), "Movement");
	EXPECT_EQ(TextOf(Part<UWidget>(Screen, "CameraLabel")), "Camera");
	EXPECT_EQ(Part<UWidget>(Screen, "MovementReadout")->GetVisibility(), ESlateVisibility::Collapsed);
	// The label's parent is its whole column, so collapsing it takes the curve away together with
	// its label.
	EXPECT_EQ(Part<UWidget>(Screen, "CurveLabel")->GetParent()->GetVisibility(), ESlateVisibility::Collapsed) << "no curve column";
	EXPECT_NE(Part<UWidget>(Screen, "CameraLabel")->GetParent()->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(Part<UWidget>(Screen, "TipText")->GetVisibility(), ESlateVisibility::Collapsed) << "hidden while a stick is live";
}

// The screen with both sticks held, at 1080p and 720p: set NORVA_SCREENSHOT_DIR to keep the pictures.
class FStickTestScreenShot : public FStickTestScreenTest, public ::testing::WithParamInterface<ScreenshotTesting::FShot>
{
protected:
	FVector2D ViewportSize() const override { return FVector2D(GetParam().Width, GetParam().Height); }
};

TEST_P(FStickTestScreenShot, ShowsBothSticksTheCurveAndTheRows)
{
	TSharedPtr<FSlateCairoRenderer> Renderer = FSlateCairoRenderer::Create();
	ASSERT_TRUE(Renderer) << "the Roboto font files (fonts-roboto) are missing";
	// Text has to be measured with real fonts for the layout check, so the renderer is replaced
	// before the screen is built and removed again at the end.
	FSlateApplication::Get().SetRenderer(Renderer);
	MapSticks();
	UNorvaSettingsStickTestScreen* Screen = OpenSticks();
	ASSERT_NE(Screen, nullptr);
	// Every event moves one axis and the others stay, so after four of them both sticks are held
	// off centre.
	Axis(EKeys::Gamepad_LeftX, 0.45f);
	Axis(EKeys::Gamepad_LeftY, 0.3f);
	Axis(EKeys::Gamepad_RightX, -0.7f);
	Axis(EKeys::Gamepad_RightY, -0.2f);
	Frames(2);
	const FString Kept = FPlatformMisc::GetEnvironmentVariable(TEXT("NORVA_SCREENSHOT_DIR"));
	// The picture is optional; without the variable the test still checks the layout below.
	if (!Kept.IsEmpty())
	{
		EXPECT_TRUE(Renderer->SaveScreenshot(FString::Printf(TEXT("%s/stick-test-%dx%d.png"), *Kept, GetParam().Width, GetParam().Height)));
	}
	// Every part stands inside the screen.
	const FVector2D Size = ViewportSize();
	for (const char* Name : {"MovementView", "CameraView", "CurveView", "MovementReadout", "CameraReadout", "RowList", "PromptBar"})
	{
		const UWidget* Widget = Part<UWidget>(Screen, Name);
		// A widget that was never built for Slate has no cached widget and so no geometry to read,
		// so the test stops before using it.
		ASSERT_TRUE(Widget && Widget->GetCachedWidget()) << Name;
		const FSlateRect Box = Widget->GetCachedWidget()->GetCachedGeometry().GetRenderBoundingRect();
		// The viewport starts at (0, 0), so its size alone gives the bounds.
		EXPECT_TRUE(Box.Left >= 0.0 && Box.Top >= 0.0 && Box.Right <= Size.X && Box.Bottom <= Size.Y) << Name;
	}
	FSlateApplication::Get().SetRenderer(nullptr);
}

INSTANTIATE_TEST_SUITE_P(NorvaSettingsUI, FStickTestScreenShot, ::testing::Values(ScreenshotTesting::FShot{1920, 1080}, ScreenshotTesting::FShot{1280, 720}),
	ScreenshotTesting::ShotName);

namespace
{
TEST_F(FStickTestScreenTest, TheSettingsUIOpensTheStickTestAndTheLatentNodeAnswersOnALaterTick)
{
	MapSticks();
	UNorvaSettingsUISubsystem* UI = UNorvaSettingsUISubsystem::Get(Player);
	ASSERT_NE(UI, nullptr);
	// The subsystem returns the base class, so the cast below is what shows that the right screen
	// opened.
	UNorvaSettingsCalibrationScreen* Screen = UI->OpenStickTest();
	ASSERT_NE(Cast<UNorvaSettingsStickTestScreen>(Screen), nullptr);
	EXPECT_EQ(Stack->GetTopScreen(), Screen);

	// The node follows the screen it opened: Done once it is finished, a tick later.
	Screen->CancelCalibration();
	Frames(1);
	// Nothing else refers to the listener, so it needs a strong pointer to survive garbage
	// collection while the frames run.
	TStrongObjectPtr<UUISubsystemPinListener> Listener(NewObject<UUISubsystemPinListener>());
	TArray<FString>& Pins = Listener->Pins;
	UNorvaSettingsOpenCalibrationAction* Action =
		UNorvaSettingsOpenCalibrationAction::OpenCalibration(Player->GetPlayerController(nullptr), ENorvaSettingsCalibration::Sticks);
	// Connected before Activate, so that no pin can fire unheard.
	Listener->Listen(Action);
	Action->Activate();
	UNorvaSettingsCalibrationScreen* Opened = Cast<UNorvaSettingsCalibrationScreen>(Stack->GetTopScreen());
	ASSERT_NE(Opened, nullptr);
	Opened->FinishCalibration();
	// Finishing the screen has already ended the calibration here, yet the node waits for the next
	// tick, so a graph never continues inside the call that closed the screen.
	EXPECT_TRUE(Pins.IsEmpty()) << "never inside the call that ended it";
	Frames(1);
	EXPECT_EQ(FString::Join(Pins, TEXT(",")), FString("Done"));

	// With values waiting for keep-or-revert nothing opens, and the node says Cancelled on the next tick.
	ASSERT_TRUE(Settings->SetValue(NorvaSettingsTags::Display_WindowMode, TEXT("Windowed")));
	// Applying a changed window mode starts the wait for the player's confirmation, the state in
	// which opening is refused.
	ASSERT_TRUE(Settings->ApplySettings());
	ASSERT_TRUE(Settings->IsConfirmationPending());
	EXPECT_EQ(UI->OpenStickTest(), nullptr);
	// The listener is used again, so the earlier Done has to be cleared or the final text would
	// hold both.
	Pins.Reset();
	UNorvaSettingsOpenCalibrationAction* Refused =
		UNorvaSettingsOpenCalibrationAction::OpenCalibration(Player->GetPlayerController(nullptr), ENorvaSettingsCalibration::Sticks);
	Listener->Listen(Refused);
	Refused->Activate();
	// Even when refused at once, the node answers a tick later, so callers see the same order of
	// events in both cases.
	EXPECT_TRUE(Pins.IsEmpty()) << "never inside Activate";
	Frames(1);
	EXPECT_EQ(FString::Join(Pins, TEXT(",")), FString("Cancelled"));
}
} // namespace
