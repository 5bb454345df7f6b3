// Key capture over the player's real key rebind and settings: keys taken,
// refused and swapped, time-out and cancel, stick directions and triggers
// held past their thresholds, the wheel, touches, held keys whose release
// is swallowed, a single-key setting that refuses a key, the texts, the
// narration and the panel's layout. Also its screenshots.

#include "UITestFixture.h"
#include "ControlsTestSupport.h"

#include "Components/SizeBox.h"
#include "Components/TextBlock.h"
#include "Controls/NorvaSettingsControls.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Engine/LocalPlayer.h"
#include "EnhancedInputDeveloperSettings.h"
#include "HAL/PlatformAccessibility.h"
#include "HAL/PlatformMisc.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "KeyCapture/NorvaSettingsKeyCaptureInputProcessor.h"
#include "KeyCapture/NorvaSettingsKeyCaptureScreen.h"
#include "NorvaSettingsUIProjectSettings.h"
#include "NorvaSettingsUISubsystem.h"
#include "UISubsystemTestTypes.h"
#include "KeyCaptureTestTypes.h"
#include "Library/NorvaSettingsDefaultLibrary.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "NativeGameplayTags.h"
#include "NorvaSettingsCoreKeyNames.h"
#include "NorvaSettingsCoreUIPreferences.h"
#include "Widgets/NorvaSettingsCoreUIPrompt.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"
#include "NorvaSettingsUIProjectSettings.h"
#include "PlatformFeatures/SaveGameSystem.h"
#include "PlayerMappableKeySettings.h"
#include "Screens/NorvaSettingsCoreUIDialog.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "SlateCairoRenderer.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "Theme/NorvaSettingsCoreUITheme.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "UObject/StrongObjectPtr.h"
#include "Widgets/NorvaSettingsCoreUIProgressBar.h"
#include "../../../NorvaSettingsCoreUI/Tests/Widgets/ScreenshotTestSupport.h"

namespace
{
// The two tags name the single-key settings that SetUp adds to the collection. The setting-mode
// tests open a capture by tag and read the stored value back by the same tag.
UE_DEFINE_GAMEPLAY_TAG_STATIC(TAG_Interact, "Test.KeyCapture.Interact");
UE_DEFINE_GAMEPLAY_TAG_STATIC(TAG_Photo, "Test.KeyCapture.Photo");

constexpr ENorvaSettingsKeyColumn KB = ENorvaSettingsKeyColumn::KeyboardMouse;
constexpr ENorvaSettingsKeyColumn Pad = ENorvaSettingsKeyColumn::Gamepad;

// Sent through the Slate application rather than to a widget, so registered input pre-processors
// hear the key first. The result says whether something handled the event, which is how the tests
// tell a swallowed key from one that passed through.
bool KeyDown(const FKey& Key, int32 User = 0, bool bRepeat = false)
{
	return FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(Key, FModifierKeysState(), User, bRepeat, 0, 0));
}
bool KeyUp(const FKey& Key, int32 User = 0) { return FSlateApplication::Get().ProcessKeyUpEvent(FKeyEvent(Key, FModifierKeysState(), User, false, 0, 0)); }
// Returns the result of the key-down and drops that of the release. Tests that look at the state
// between the two call KeyDown and KeyUp themselves.
bool Press(const FKey& Key, int32 User = 0)
{
	const bool bDown = KeyDown(Key, User);
	KeyUp(Key, User);
	return bDown;
}
// Sends the axis value alone. The digital key that belongs to a stick direction or a trigger is a
// separate event, so the tests can send the two in whichever order and mix they need.
bool Axis(const FKey& Key, float Value, int32 User = 0)
{
	return FSlateApplication::Get().ProcessAnalogInputEvent(FAnalogInputEvent(Key, FModifierKeysState(), User, false, 0, 0, Value));
}
// The button is both the one held and the one that caused the event. For a wheel step the tests
// pass an empty FKey, so the wheel delta is what counts.
FPointerEvent Mouse(const FKey& Button, float Wheel = 0.f)
{
	const FVector2D At(300.0, 300.0);
	return FPointerEvent(0u, 0u, At, At, TSet<FKey>({Button}), Button, Wheel, FModifierKeysState());
}
// The pointer index is the finger. Fingers are set 40 units apart, so finger 0 is at x 200 and
// finger 1 at x 240.
FPointerEvent Touch(int32 Pointer, bool bDown)
{
	const FVector2D At(200.0 + 40.0 * Pointer, 300.0);
	return FPointerEvent(0u, uint32(Pointer), At, At, 1.f, bDown);
}

// Runs captures against the player's real settings, with Jump, Crouch and Fire each bound to a
// keyboard or mouse key and to a gamepad button. SetUp changes default objects and the active
// theme in place, which outlive a single test, so TearDown has to put back whatever SetUp or a
// test body changed there.
class FKeyCaptureTest : public FSettingsUITest
{
protected:
	void SetUp() override
	{
		FSettingsUITest::SetUp();
		TestControls = MakeUnique<FTestControls>(*Project);

		UNorvaSettingsProjectSettings* Runtime = GetMutableDefault<UNorvaSettingsProjectSettings>();
		// Taken before the list is replaced below; TearDown writes it back to the same default
		// object.
		SavedReserved = Runtime->ReservedKeys;
		UInputMappingContext* Context = TestControls->UseContext();
		// The tests count on these defaults: Jump on the space bar and Crouch on C make pressing C
		// for Jump a conflict, and a capture that ends without a change must leave exactly these
		// keys.
		Context->MapKey(TestControls->Action("IA_KCJump", "Jump"), EKeys::SpaceBar);
		Context->MapKey(TestControls->Action("IA_KCJump", "Jump"), EKeys::Gamepad_FaceButton_Bottom);
		Context->MapKey(TestControls->Action("IA_KCCrouch", "Crouch"), EKeys::C);
		Context->MapKey(TestControls->Action("IA_KCCrouch", "Crouch"), EKeys::Gamepad_FaceButton_Right);
		Context->MapKey(TestControls->Action("IA_KCFire", "Fire"), EKeys::LeftMouseButton);
		Context->MapKey(TestControls->Action("IA_KCFire", "Fire"), EKeys::Gamepad_RightTrigger);
		// F1 is the key the tests press to get a refusal. Escape is reserved here as well as being
		// a cancel key of the capture.
		Runtime->ReservedKeys = {EKeys::Escape, EKeys::F1};

		// The built-in settings and a category of single-key settings.
		Collection.Reset(FNorvaSettingsDefaultLibrary::BuildCollection());
		FNorvaSettingsCategory& Keys = Collection->Categories.AddDefaulted_GetRef();
		Keys.DisplayName = FText::FromString("Keys");
		// Interact uses the plain kind, Photo the kind that refuses F12, so the same screen can be
		// tested with and without a refusal that comes from the setting itself.
		Keys.Settings.Add(KeySetting(UNorvaSettingKeyBinding::StaticClass(), TAG_Interact, "Interact", EKeys::E));
		Keys.Settings.Add(KeySetting(UTestPickyKeySetting::StaticClass(), TAG_Photo, "Photo", EKeys::P));
		TestControls->UseCollection(Collection.Get(), "/Game/KeyCaptureTests");

		// Size is read here, so a derived fixture that wants another size must set it before it
		// calls this SetUp. The mappings, reserved keys and collection above are also in place by
		// now.
		ASSERT_TRUE(Start(Size));
		Frames(2);
		Player = GameInstance()->GetFirstGamePlayer();
		Settings = UNorvaSettingsSubsystem::Get(Player);
		Stack = UNorvaSettingsCoreUIStackSubsystem::Get(Player);
		// A failed assertion here leaves SetUp early and skips the test body, but TearDown still
		// runs. Theme is then still null, which is why TearDown checks it.
		ASSERT_TRUE(Settings && Stack && Settings->GetKeyRebind());
		ASSERT_TRUE(Settings->AreControlsReady());

		// Each role its own sound, so the tests hear which one played.
		Theme = const_cast<UNorvaSettingsCoreUITheme*>(UNorvaSettingsCoreUIThemeSubsystem::GetActiveTheme());
		// The active theme object itself is edited below, so its own sounds are copied first.
		SavedSounds = Theme->Sounds;
		for (FSlateSound* Role : {&Theme->Sounds.Accept, &Theme->Sounds.Back, &Theme->Sounds.Error, &Theme->Sounds.Open, &Theme->Sounds.Close})
		{
			UObject* Sound = NewObject<UTestCaptureSound>();
			// Also added to TestControls->Keep, which goes away with TestControls at the end of
			// TearDown, after the theme has its own sounds back.
			TestControls->Keep.Emplace(Sound);
			*Role = FSlateSound(Sound);
		}
	}
	void TearDown() override
	{
		// Null when SetUp stopped before it fetched the theme.
		if (Theme)
		{
			Theme->Sounds = SavedSounds;
		}
		Loop.Exit();
		if (TestControls)
		{
			TestControls->Restore();
		}
		GetMutableDefault<UNorvaSettingsProjectSettings>()->ReservedKeys = SavedReserved;
		// The time-out test sets this to 0. The others calculate with 10 seconds, for the deadline
		// as well as for the bar.
		GetMutableDefault<UNorvaSettingsUIProjectSettings>()->KeyCaptureTimeoutSeconds = 10.f;
		Collection.Reset();
		FSettingsUITest::TearDown();
		TestControls.Reset();
	}

	// The new setting has the collection as its outer, so Collection must be filled before this is
	// called. Class has to be UNorvaSettingKeyBinding or a class derived from it, as DefaultKey is
	// set through that type.
	UNorvaSetting* KeySetting(UClass* Class, const FGameplayTag& Tag, const char* Name, const FKey& Default)
	{
		UNorvaSettingKeyBinding* Setting = NewObject<UNorvaSettingKeyBinding>(Collection.Get(), Class);
		Setting->Tag = Tag;
		Setting->DisplayName = FText::FromString(Name);
		Setting->DefaultKey = Default;
		return Setting;
	}

	/** Mapping mode, opened as the settings UI opens it: the rebind begun, the screen filled and pushed. */
	UNorvaSettingsKeyCaptureScreen* OpenMapping(const char* Mapping, ENorvaSettingsKeyColumn Column)
	{
		// The rebind has to be active before the screen is pushed, since in this mode the screen
		// works on the rebind that was begun for it. A refused Begin fails the test but does not
		// stop it.
		EXPECT_TRUE(Settings->GetKeyRebind()->Begin(FName(Mapping), Column));
		return Open(Column, Mapping, [Mapping](UNorvaSettingsKeyCaptureScreen& Screen) {
			Screen.bUsesKeyRebind = true;
			Screen.MappingName = FName(Mapping);
		});
	}
	// Setting mode: no rebind is begun, and the tag tells the screen which setting takes the key.
	UNorvaSettingsKeyCaptureScreen* OpenSetting(const FGameplayTag& Tag, const char* Name, ENorvaSettingsKeyColumn Column = KB)
	{
		return Open(Column, Name, [Tag](UNorvaSettingsKeyCaptureScreen& Screen) { Screen.SettingTag = Tag; });
	}
	// Fills the screen completely before it is pushed: Mode sets the target, RefreshTexts then
	// writes the texts from the finished fields, and the push starts the capture. When this
	// returns, 0.1 s of the time-out has passed and the sound list is empty.
	UNorvaSettingsKeyCaptureScreen* Open(ENorvaSettingsKeyColumn Column, const char* Name, const TFunction<void(UNorvaSettingsKeyCaptureScreen&)>& Mode)
	{
		UNorvaSettingsKeyCaptureScreen* Screen = Cast<UNorvaSettingsKeyCaptureScreen>(Stack->CreateScreen(UNorvaSettingsKeyCaptureScreen::StaticClass()));
		Screen->Settings = Settings;
		Screen->Column = Column;
		Screen->ActionName = FText::FromString(Name);
		Mode(*Screen);
		Screen->RefreshTexts();
		Stack->PushScreenInstance(Screen);
		// The theme drops a role played again within 0.04 s; a new screen comes later than that.
		Clock->Advance(0.1);
		// Drops what opening the screen played, so the lists the tests compare begin with the
		// answer to the first input.
		FSlateApplication::Get().ClearPlayedSounds();
		return Screen;
	}

	// Reads the binding from the player's settings rather than from the screen, so it shows what
	// was really applied, also after the capture has closed.
	FKey CurrentKey(const char* Mapping, ENorvaSettingsKeyColumn Column) const
	{
		FNorvaSettingsControlRow Row;
		EXPECT_TRUE(Settings->FindControlRow(FName(Mapping), Row)) << Mapping;
		return Row.GetSlot(Column).CurrentKey;
	}
	// True for a screen anywhere on the stack, so a capture covered by a dialog still counts as
	// open.
	bool IsOpen(const UNorvaSettingsKeyCaptureScreen* Screen) const { return Stack->GetScreenIndex(Screen) != INDEX_NONE; }
	/** The theme roles of the sounds played since the last clear, in order. */
	TArray<FString> Sounds() const
	{
		TArray<FString> Roles;
		for (const FSlatePlayedSound& Played : FSlateApplication::Get().GetPlayedSounds())
		{
			// Roles are told apart by the identity of the sound object, which works because SetUp
			// gave each of the five its own. A sound of no known role becomes "?" and makes the
			// comparison fail.
			const UObject* Sound = Played.Sound.GetResourceObject();
			Roles.Add(Sound == Theme->Sounds.Accept.GetResourceObject() ? "Accept"
					: Sound == Theme->Sounds.Back.GetResourceObject()	? "Back"
					: Sound == Theme->Sounds.Error.GetResourceObject()	? "Error"
					: Sound == Theme->Sounds.Open.GetResourceObject()	? "Open"
					: Sound == Theme->Sounds.Close.GetResourceObject()	? "Close"
																		: "?");
		}
		return Roles;
	}
	// Looks the processor up by its debug name, not through a screen, so it can still be asked
	// after the screen has closed and the processor is waiting for a release.
	static bool CaptureRegistered() { return FSlateApplication::Get().FindInputPreProcessorByDebugName("NorvaSettingsKeyCapture").IsValid(); }

	FVector2D Size = FVector2D(1920.0, 1080.0);
	TUniquePtr<FTestControls> TestControls;
	TStrongObjectPtr<UNorvaSettingsCollection> Collection;
	TArray<FKey> SavedReserved;
	UNorvaSettingsCoreUITheme* Theme = nullptr;
	FNorvaSettingsCoreUISounds SavedSounds;
	ULocalPlayer* Player = nullptr;
	UNorvaSettingsSubsystem* Settings = nullptr;
	UNorvaSettingsCoreUIStackSubsystem* Stack = nullptr;
};
} // namespace

TEST(KeyCaptureInput, ThresholdsAndCancelKeys)
{
	FNorvaSettingsKeyCaptureInputProcessor::FThreshold T;
	// A stick direction is one half of an axis: the sign turns the reading into travel in that
	// direction. For down, -0.85 on LeftY is 0.85 of travel and past 0.8, while -0.5 falls short
	// and 0.9 points the other way.
	ASSERT_TRUE(FNorvaSettingsKeyCaptureInputProcessor::FindThreshold(EKeys::Gamepad_LeftStick_Down, T));
	EXPECT_EQ(T.Axis, EKeys::Gamepad_LeftY);
	EXPECT_EQ(T.Sign, -1.f);
	EXPECT_EQ(T.Value, 0.8f);
	ASSERT_TRUE(FNorvaSettingsKeyCaptureInputProcessor::FindThreshold(EKeys::Gamepad_RightTrigger, T));
	EXPECT_EQ(T.Axis, EKeys::Gamepad_RightTriggerAxis);
	EXPECT_EQ(T.Value, 0.5f);
	// A plain button has no axis and so no threshold; its key-down is enough.
	EXPECT_FALSE(FNorvaSettingsKeyCaptureInputProcessor::FindThreshold(EKeys::Gamepad_FaceButton_Bottom, T));
	EXPECT_TRUE(FNorvaSettingsKeyCaptureInputProcessor::IsCancelKey(EKeys::Escape));
	EXPECT_TRUE(FNorvaSettingsKeyCaptureInputProcessor::IsCancelKey(EKeys::Gamepad_Special_Right));
	EXPECT_FALSE(FNorvaSettingsKeyCaptureInputProcessor::IsCancelKey(EKeys::Gamepad_FaceButton_Right)) << "the usual back button can be captured";
}

TEST_F(FKeyCaptureTest, AFreeKeyIsTakenAndItsReleaseNeverReachesTheScreenBelow)
{
	UNorvaSettingsKeyCaptureScreen* Screen = OpenMapping("Jump", KB);
	EXPECT_TRUE(Screen->IsStarted());
	EXPECT_TRUE(CaptureRegistered());
	EXPECT_EQ(Cast<UTextBlock>(Screen->TitleText)->GetText().ToString(), "Press a key");
	EXPECT_EQ(Screen->MessageText->GetText().ToString(), "Any key, a mouse button or the mouse wheel.");

	// Just the key-down, because the checks up to the release are about the time in between: the
	// key is applied and the rebind over while the key is still held.
	EXPECT_TRUE(KeyDown(EKeys::J));
	EXPECT_FALSE(IsOpen(Screen));
	EXPECT_EQ(CurrentKey("Jump", KB), EKeys::J);
	EXPECT_EQ(Sounds(), TArray<FString>({"Accept"}));
	EXPECT_FALSE(Settings->IsKeyRebindActive());
	EXPECT_TRUE(CaptureRegistered()) << "held keys keep the processor until released";
	// If this release got through, the screen below would receive the end of a press it never saw
	// begin.
	EXPECT_TRUE(KeyUp(EKeys::J)) << "the release is swallowed";
	EXPECT_FALSE(CaptureRegistered()) << "then input flows again";
}

TEST_F(FKeyCaptureTest, RefusedKeysKeepCapturingWithTheReasonAndAFullTimeout)
{
	UNorvaSettingsKeyCaptureScreen* Screen = OpenMapping("Jump", KB);
	// With the 0.1 s from Open, 6.1 of the 10 seconds are used up. Without a restart the deadline
	// would be 3.9 s away after the refusal, not 10.
	Clock->Advance(6.0);
	Press(EKeys::F1);
	EXPECT_TRUE(IsOpen(Screen));
	EXPECT_EQ(Screen->GetProblemText().ToString(), "F1 is reserved.");
	EXPECT_EQ(Screen->MessageText->GetText().ToString(), "F1 is reserved.");
	EXPECT_EQ(Sounds(), TArray<FString>({"Error"}));
	EXPECT_NEAR(Screen->GetDeadline() - FPlatformTime::Seconds(), 10.0, 1e-6) << "a refusal restarts the whole time";
	EXPECT_TRUE(Settings->IsKeyRebindActive());

	// A gamepad button in the keyboard column, and a repeat that never counts.
	Press(EKeys::Gamepad_FaceButton_Left);
	EXPECT_TRUE(IsOpen(Screen));
	// Handled, so it does not leak to the screen below, but not taken either. The real press of
	// the same key that follows is what ends the capture.
	EXPECT_TRUE(KeyDown(EKeys::K, 0, true)) << "a repeat is swallowed";
	EXPECT_TRUE(IsOpen(Screen));
	Press(EKeys::K);
	EXPECT_FALSE(IsOpen(Screen));
	EXPECT_EQ(CurrentKey("Jump", KB), EKeys::K);
}

TEST_F(FKeyCaptureTest, ATakenKeyAsksToSwapAndTheAnswerDecides)
{
	// The cancelled round must come first. It leaves Jump on the space bar and Crouch on C, so the
	// second round meets the same conflict; after a swap C would already be Jump's own key.
	for (const bool bSwap : {false, true})
	{
		UNorvaSettingsKeyCaptureScreen* Screen = OpenMapping("Jump", KB);
		Press(EKeys::C);
		UNorvaSettingsCoreUIDialog* Dialog = Screen->GetSwapDialog();
		ASSERT_NE(Dialog, nullptr);
		EXPECT_EQ(Stack->GetTopScreen(), Dialog);
		EXPECT_EQ(Dialog->GetOptions().Title.ToString(), "Key already in use");
		EXPECT_TRUE(Dialog->GetOptions().Message.ToString().EndsWith(" Swap the two keys?")) << Dialog->GetOptions().Message.ToString();
		EXPECT_EQ(Dialog->GetOptions().ConfirmText.ToString(), "Swap");
		// A processor still registered here would swallow the keys meant to answer the dialog.
		EXPECT_FALSE(CaptureRegistered()) << "the question takes the input";

		// While the question is open no key counts and no time runs out.
		Clock->Advance(30.0);
		Frames(2);
		EXPECT_TRUE(IsOpen(Screen));
		// Called directly, because with the processor unregistered a key event would not reach the
		// capture at all.
		Screen->HandleCapturedKey(EKeys::K);
		EXPECT_EQ(Stack->GetTopScreen(), Dialog);

		// One answer closes the dialog and the capture under it, whichever way it goes, so the
		// stack is empty afterwards.
		Dialog->Answer(bSwap ? ENorvaSettingsCoreUIDialogResult::Confirmed : ENorvaSettingsCoreUIDialogResult::Cancelled);
		EXPECT_FALSE(IsOpen(Screen));
		EXPECT_EQ(Stack->GetScreenCount(), 0);
		EXPECT_FALSE(Settings->IsKeyRebindActive());
		EXPECT_EQ(CurrentKey("Jump", KB), bSwap ? EKeys::C : EKeys::SpaceBar);
		EXPECT_EQ(CurrentKey("Crouch", KB), bSwap ? EKeys::SpaceBar : EKeys::C);
	}
}

TEST_F(FKeyCaptureTest, TimeoutAndCancelEndWithoutAChange)
{
	// The time-out: the bar runs down with the clock, then the screen closes with Back.
	UNorvaSettingsKeyCaptureScreen* Screen = OpenMapping("Jump", KB);
	// No frame has run since the screen opened, so the bar still stands at full.
	EXPECT_NEAR(Screen->TimeoutBar->Fraction, 1.f, 1e-4);
	// 40 frames of 0.1 s plus the 0.1 s from Open make 4.1 of 10 seconds, which leaves 0.59 of the
	// bar, within the tolerance around 0.6.
	Frames(40, 0.1);
	EXPECT_NEAR(Screen->TimeoutBar->Fraction, 0.6f, 0.02f);
	// Brings the total to 10.6 s, past the deadline.
	Frames(65, 0.1);
	EXPECT_FALSE(IsOpen(Screen));
	EXPECT_EQ(Sounds(), TArray<FString>({"Back"}));
	EXPECT_FALSE(Settings->IsKeyRebindActive());
	EXPECT_EQ(CurrentKey("Jump", KB), EKeys::SpaceBar);

	// Cancel keys of any column, Back, and losing the application's focus.
	struct FCase
	{
		const char* Name;
		ENorvaSettingsKeyColumn Column;
		TFunction<void(UNorvaSettingsKeyCaptureScreen*)> Cancel;
	};
	// Escape stands in both columns, since it must cancel a gamepad capture too, where as a
	// keyboard key it could never be the answer.
	const FCase Cases[] = {
		{"Escape", KB, [](UNorvaSettingsKeyCaptureScreen*) { Press(EKeys::Escape); }},
		{"menu button", Pad, [](UNorvaSettingsKeyCaptureScreen*) { Press(EKeys::Gamepad_Special_Right); }},
		{"Escape in the gamepad column", Pad, [](UNorvaSettingsKeyCaptureScreen*) { Press(EKeys::Escape); }},
		{"Back", KB, [](UNorvaSettingsKeyCaptureScreen* S) { EXPECT_TRUE(S->HandleBack()); }},
		{"focus lost", KB, [](UNorvaSettingsKeyCaptureScreen*) { FSlateApplication::Get().OnApplicationActivationChanged(false); }},
	};
	for (const FCase& Case : Cases)
	{
		UNorvaSettingsKeyCaptureScreen* Open = OpenMapping("Jump", Case.Column);
		Case.Cancel(Open);
		EXPECT_FALSE(IsOpen(Open)) << Case.Name;
		// Exactly one sound: a cancel that ran twice would show up here as a second Back.
		EXPECT_EQ(Sounds(), TArray<FString>({"Back"})) << Case.Name;
		EXPECT_FALSE(Settings->IsKeyRebindActive()) << Case.Name;
		EXPECT_EQ(CurrentKey("Jump", KB), EKeys::SpaceBar) << Case.Name;
		EXPECT_EQ(CurrentKey("Jump", Pad), EKeys::Gamepad_FaceButton_Bottom) << Case.Name;
		// The focus case left the application inactive; the next capture needs it active again.
		FSlateApplication::Get().OnApplicationActivationChanged(true);
	}

	// A time-out of 0 ends at the first tick and leaves the bar alone.
	GetMutableDefault<UNorvaSettingsUIProjectSettings>()->KeyCaptureTimeoutSeconds = 0.f;
	UNorvaSettingsKeyCaptureScreen* Instant = OpenMapping("Jump", KB);
	// The remaining share of a time-out of 0 has no value, so the bar is compared with what it
	// showed before the first tick instead of with a number.
	const float Before = Instant->TimeoutBar->Fraction;
	Frames(2, 0.1);
	EXPECT_FALSE(IsOpen(Instant));
	EXPECT_EQ(Instant->TimeoutBar->Fraction, Before);
}

TEST_F(FKeyCaptureTest, ACoveredCaptureHearsNothingAndGetsItsFullTimeBackWhenShownAgain)
{
	UNorvaSettingsKeyCaptureScreen* Screen = OpenMapping("Jump", KB);
	// Leaves 1.9 s on the clock, so both a time-out that goes on while covered and one that merely
	// resumes afterwards would be noticed.
	Clock->Advance(8.0);
	FNorvaSettingsCoreUIDialogOptions Options;
	Options.Title = FText::FromString("Something else");
	UNorvaSettingsCoreUIDialog* Other = Stack->ShowDialog(Options);
	ASSERT_NE(Other, nullptr);
	EXPECT_FALSE(Screen->GetInputProcessor()->IsActive());
	EXPECT_EQ(Screen->Panel->GetVisibility(), ESlateVisibility::Hidden);
	// Another 4 s bring the total to 12.1 s, past the first deadline.
	Frames(40, 0.1);
	EXPECT_TRUE(IsOpen(Screen)) << "no time-out while covered";

	Other->Dismiss();
	EXPECT_EQ(Stack->GetTopScreen(), Screen);
	EXPECT_TRUE(Screen->GetInputProcessor()->IsActive());
	EXPECT_EQ(Screen->Panel->GetVisibility(), ESlateVisibility::Visible);
	// The full 10 seconds again, not the 1.9 s that were left when the dialog opened.
	EXPECT_NEAR(Screen->GetDeadline() - FPlatformTime::Seconds(), 10.0, 1e-6);
	Press(EKeys::J);
	EXPECT_FALSE(IsOpen(Screen));
	EXPECT_EQ(CurrentKey("Jump", KB), EKeys::J);
}

TEST_F(FKeyCaptureTest, SticksAndTriggersCountOnlyPastTheirThresholds)
{
	UNorvaSettingsKeyCaptureScreen* Screen = OpenMapping("Crouch", Pad);
	EXPECT_EQ(Screen->TitleText->GetText().ToString(), "Press a button");
	// Slate's stick direction key comes with the axis only part way.
	EXPECT_TRUE(Axis(EKeys::Gamepad_LeftY, -0.5f));
	EXPECT_TRUE(KeyDown(EKeys::Gamepad_LeftStick_Down));
	EXPECT_TRUE(IsOpen(Screen)) << "not far enough";
	EXPECT_TRUE(Axis(EKeys::Gamepad_LeftY, 0.9f)) << "the other way";
	EXPECT_TRUE(IsOpen(Screen));
	// The axis event takes the key by itself; the direction key is not sent again.
	EXPECT_TRUE(Axis(EKeys::Gamepad_LeftY, -0.85f));
	EXPECT_FALSE(IsOpen(Screen));
	EXPECT_EQ(CurrentKey("Crouch", Pad), EKeys::Gamepad_LeftStick_Down);
	// The capture was ended by an axis reading, but the release arrives as the direction key and
	// has to be swallowed like that of a button.
	EXPECT_TRUE(KeyUp(EKeys::Gamepad_LeftStick_Down));

	// A trigger needs half its travel; another player's pad is not heard in the gamepad column.
	UNorvaSettingsKeyCaptureScreen* Trigger = OpenMapping("Jump", Pad);
	// Not handled, so the other player's input goes on to where it belongs.
	EXPECT_FALSE(KeyDown(EKeys::Gamepad_FaceButton_Top, 1));
	EXPECT_TRUE(IsOpen(Trigger));
	Axis(EKeys::Gamepad_LeftTriggerAxis, 0.3f);
	KeyDown(EKeys::Gamepad_LeftTrigger);
	EXPECT_TRUE(IsOpen(Trigger));
	// Exactly the threshold: 0.5 already counts, so the bound is inclusive.
	Axis(EKeys::Gamepad_LeftTriggerAxis, 0.5f);
	EXPECT_FALSE(IsOpen(Trigger));
	EXPECT_EQ(CurrentKey("Jump", Pad), EKeys::Gamepad_LeftTrigger);
	KeyUp(EKeys::Gamepad_LeftTrigger);
}

TEST_F(FKeyCaptureTest, TheWheelMouseButtonsAndTouchesReachTheCapture)
{
	// A zero step is swallowed and does nothing; a step down is MouseScrollDown, with no release to wait for.
	UNorvaSettingsKeyCaptureScreen* Screen = OpenMapping("Jump", KB);
	EXPECT_TRUE(FSlateApplication::Get().ProcessMouseWheelOrGestureEvent(Mouse(FKey(), 0.f), nullptr));
	EXPECT_TRUE(IsOpen(Screen));
	EXPECT_TRUE(FSlateApplication::Get().ProcessMouseWheelOrGestureEvent(Mouse(FKey(), -1.f), nullptr));
	EXPECT_FALSE(IsOpen(Screen));
	EXPECT_EQ(CurrentKey("Jump", KB), EKeys::MouseScrollDown);
	// Unlike after a key, the processor is gone at once, as a wheel step holds nothing down.
	EXPECT_FALSE(CaptureRegistered());

	// A keyboard key of another user still counts in the keyboard column; so does a mouse button.
	UNorvaSettingsKeyCaptureScreen* Other = OpenMapping("Crouch", KB);
	// User 3 is not the player who opened the capture. The same mismatch made a gamepad button go
	// unheard in the gamepad column.
	EXPECT_TRUE(KeyDown(EKeys::X, 3));
	EXPECT_FALSE(IsOpen(Other));
	EXPECT_EQ(CurrentKey("Crouch", KB), EKeys::X);
	KeyUp(EKeys::X, 3);
	UNorvaSettingsKeyCaptureScreen* Button = OpenMapping("Fire", KB);
	EXPECT_TRUE(FSlateApplication::Get().ProcessMouseButtonDownEvent(Mouse(EKeys::RightMouseButton)));
	EXPECT_FALSE(IsOpen(Button));
	EXPECT_EQ(CurrentKey("Fire", KB), EKeys::RightMouseButton);
	EXPECT_TRUE(FSlateApplication::Get().ProcessMouseButtonUpEvent(Mouse(EKeys::RightMouseButton))) << "its release is swallowed";

	// The first finger passes through; a second one is swallowed with its release.
	TSharedPtr<FNorvaSettingsKeyCaptureInputProcessor> Processor = MakeShared<FNorvaSettingsKeyCaptureInputProcessor>();
	// A processor of its own without a screen. Its handlers are called directly below, so the
	// result for each finger can be seen.
	Processor->Activate();
	FSlateApplication& App = FSlateApplication::Get();
	EXPECT_NE(App.FindInputPreProcessor(Processor, EInputPreProcessorType::PreGame), INDEX_NONE) << "before the game's pre-processors";
	EXPECT_FALSE(Processor->HandleMouseButtonDownEvent(App, Touch(0, true)));
	EXPECT_TRUE(Processor->HandleMouseButtonDownEvent(App, Touch(1, true)));
	EXPECT_TRUE(Processor->HandleMouseButtonUpEvent(App, Touch(1, false)));
	EXPECT_FALSE(Processor->HandleMouseButtonUpEvent(App, Touch(0, false)));
	EXPECT_TRUE(Processor->PressedKeys.IsEmpty()) << "touches are no keys";
	// No key is held, so there is no release to wait for and the processor unregisters straight
	// away.
	Processor->Deactivate();
	EXPECT_FALSE(Processor->IsRegistered());
}

TEST_F(FKeyCaptureTest, SettingModeSetsTheKeyOrKeepsCapturingWhenTheKeyIsRefused)
{
	UNorvaSettingsKeyCaptureScreen* Screen = OpenSetting(TAG_Interact, "Interact");
	// A gamepad button offered to the keyboard column. This mode has no rebind to turn it down, so
	// the refusal and its text come through the setting path.
	Press(EKeys::Gamepad_FaceButton_Bottom);
	EXPECT_TRUE(IsOpen(Screen));
	EXPECT_EQ(Screen->GetProblemText().ToString(), FString::Printf(TEXT("%s cannot be used here."),
		*NorvaSettingsCore::GetKeyDisplayName(EKeys::Gamepad_FaceButton_Bottom, ENorvaSettingsCoreGamepadFamily::Generic).ToString()));
	EXPECT_EQ(Sounds(), TArray<FString>({"Error"}));
	Press(EKeys::G);
	EXPECT_FALSE(IsOpen(Screen));
	// The setting stores the key as its name in text form.
	EXPECT_EQ(Settings->GetValue(TAG_Interact), "G");

	UNorvaSettingsKeyCaptureScreen* PadScreen = OpenSetting(TAG_Interact, "Interact", Pad);
	Press(EKeys::H);
	// The gamepad column gives its own reason for a keyboard key, and the earlier value G must
	// survive both this refusal and the cancel.
	EXPECT_EQ(PadScreen->GetProblemText().ToString(), "H is not a gamepad button.");
	Press(EKeys::Escape);
	EXPECT_FALSE(IsOpen(PadScreen));
	EXPECT_EQ(Settings->GetValue(TAG_Interact), "G");

	// The setting itself refuses F12: the key is not taken, the screen goes on capturing with the refusal.
	UNorvaSettingsKeyCaptureScreen* Picky = OpenSetting(TAG_Photo, "Photo");
	// F12 suits the column, so it gets as far as UTestPickyKeySetting::NormalizeValue, which
	// returns false for it.
	Press(EKeys::F12);
	EXPECT_TRUE(IsOpen(Picky));
	EXPECT_FALSE(Picky->IsFinished());
	EXPECT_EQ(Picky->GetProblemText().ToString(), "F12 cannot be used here.");
	EXPECT_EQ(Sounds(), TArray<FString>({"Error"}));
	EXPECT_EQ(Settings->GetValue(TAG_Photo), "P");
	// The screen goes on showing the key that is really set, not the one just tried.
	EXPECT_EQ(Picky->GetCurrentKeyText().ToString(), NorvaSettingsCoreUI::GetSpokenKeyText(EKeys::P, ENorvaSettingsCoreGamepadFamily::Generic).ToString());
	Press(EKeys::F11);
	EXPECT_FALSE(IsOpen(Picky));
	EXPECT_EQ(Settings->GetValue(TAG_Photo), "F11");
}

TEST_F(FKeyCaptureTest, ThePanelCentresOverTheScreenBelowAndShrinksToTheArea)
{
	UNorvaSettingsKeyCaptureScreen* Screen = OpenMapping("Jump", KB);
	Frames(1);
	EXPECT_FLOAT_EQ(Screen->PanelBox->WidthOverride, 640.f) << "the theme's dialog width";
	Screen->AreaSize = FVector2D(600.0, 400.0);
	Screen->OnAreaChanged();
	// The area of 600 less 552 gives 48, so each margin is 24.
	EXPECT_FLOAT_EQ(Screen->PanelBox->WidthOverride, 552.f) << "the area less two margins";
	Screen->AreaSize = FVector2D(400.0, 400.0);
	Screen->OnAreaChanged();
	// 400 less the margins would be 352, so the lower bound applies and the panel becomes wider
	// than its area.
	EXPECT_FLOAT_EQ(Screen->PanelBox->WidthOverride, 480.f) << "never below 480";
	EXPECT_FALSE(Screen->bShowMouseCursor);
	EXPECT_TRUE(Screen->bKeepScreenBelowVisible);
	Press(EKeys::Escape);
}

TEST_F(FKeyCaptureTest, NarrationSpeaksThePromptRefusalsTheKeyTakenAndTheTimeout)
{
	NorvaSettingsCore::RegisterUIPreferences();
	// The voice chosen below is the screen reader, so the platform has to report one as running
	// and the message handler has to be active for lines to be recorded.
	FPlatformAccessibility::SetScreenReaderRunning(true);
	FSlateApplication::Get().GetAccessibleMessageHandler()->SetActive(true);
	SetVariable(TEXT("norva.ui.narration"), TEXT("1"));
	SetVariable(TEXT("norva.ui.narration.voice"), TEXT("ScreenReader"));
	Frames(2);
	// A reference to the handler's own list, which keeps growing. The tests remember its length in
	// From and look at what was added after it.
	const TArray<FString>& Spoken = FSlateApplication::Get().GetAccessibleMessageHandler()->GetAnnouncementsForTest();
	auto SpokenSince = [&Spoken](int32 From) {
		TArray<FString> Lines;
		for (int32 Index = From; Index < Spoken.Num(); ++Index)
		{
			Lines.Add(Spoken[Index]);
		}
		return Lines;
	};
	// The expected lines are built with the same spoken key names the screen uses, so they do not
	// repeat those names here.
	auto Name = [](const FKey& Key) { return NorvaSettingsCoreUI::GetSpokenKeyText(Key, ENorvaSettingsCoreGamepadFamily::Generic).ToString(); };

	int32 From = Spoken.Num();
	OpenMapping("Jump", KB);
	Frames(2);
	// The whole prompt is a single announcement: action, title, message and the way to cancel, in
	// that order.
	EXPECT_EQ(SpokenSince(From),
		TArray<FString>({"Jump. Press a key. Any key, a mouse button or the mouse wheel. " + Name(EKeys::Escape) + ", cancel."}));
	From = Spoken.Num();
	// Both keys come before the next frame, so this also checks that the refusal is not lost when
	// the success follows at once.
	Press(EKeys::F1);
	Press(EKeys::J);
	Frames(2);
	EXPECT_EQ(SpokenSince(From), TArray<FString>({"F1 is reserved.", "Jump, " + Name(EKeys::J) + "."}));

	From = Spoken.Num();
	OpenMapping("Crouch", KB);
	// 10.5 s of frames after the 0.1 s from Open, enough to pass the deadline.
	Frames(105, 0.1);
	// At least the prompt and the time-out line, so that Last below is not the prompt itself.
	ASSERT_GE(Spoken.Num(), From + 2);
	EXPECT_EQ(Spoken.Last(), "No key pressed. Crouch keeps " + Name(EKeys::C) + ".");

	// A key the setting refuses is never spoken as taken.
	From = Spoken.Num();
	OpenSetting(TAG_Photo, "Photo");
	Press(EKeys::F12);
	Frames(2);
	const TArray<FString> Refused = SpokenSince(From);
	ASSERT_FALSE(Refused.IsEmpty());
	EXPECT_EQ(Refused.Last(), "F12 cannot be used here.");
	for (const FString& Line : Refused)
	{
		// A taken key is spoken as the name, a comma and the key, like "Jump, " above. The opening
		// prompt begins with "Photo. " and so does not match.
		EXPECT_FALSE(Line.StartsWith(TEXT("Photo, "))) << Line;
	}
	Press(EKeys::Escape);
	// The screen reader state and the console variables belong to the process, not to the fixture,
	// so TearDown does not cover them and they are reset here.
	FPlatformAccessibility::ResetToSystemDefaults();
	for (const TCHAR* Variable : {TEXT("norva.ui.narration"), TEXT("norva.ui.narration.voice")})
	{
		IConsoleManager::Get().FindConsoleVariable(Variable)->Unset(ECVF_SetByConsole);
	}
}

namespace
{
class FKeyCaptureScreenshot : public FKeyCaptureTest, public ::testing::WithParamInterface<ScreenshotTesting::FShot>
{
protected:
	void SetUp() override
	{
		// Must come before the base SetUp, which starts the game at this size.
		Size = FVector2D(GetParam().Width, GetParam().Height);
		FKeyCaptureTest::SetUp();
	}
};
} // namespace

// The capture panel after a refused key, at 1080p and 720p. Set NORVA_SCREENSHOT_DIR to keep the pictures.
TEST_P(FKeyCaptureScreenshot, PanelWithARefusal)
{
	TSharedPtr<FSlateCairoRenderer> Renderer = FSlateCairoRenderer::Create();
	ASSERT_TRUE(Renderer) << "the Roboto font files (fonts-roboto) are missing";
	// Set before the capture opens, so that the panel is laid out and drawn with this renderer's
	// fonts.
	FSlateApplication::Get().SetRenderer(Renderer);
	UNorvaSettingsKeyCaptureScreen* Screen = OpenMapping("Jump", KB);
	Press(EKeys::F1);
	// 3 s of frames let the panel settle and stay well inside the 10 s that the refusal has just
	// restarted, so the screen is still open for the checks.
	Frames(30, 0.1);
	const FString Kept = FPlatformMisc::GetEnvironmentVariable(TEXT("NORVA_SCREENSHOT_DIR"));
	// Without the variable no picture is written, but the layout checks below still run.
	if (!Kept.IsEmpty())
	{
		ASSERT_TRUE(Renderer->SaveScreenshot(FString::Printf(TEXT("%s/key-capture-%dx%d.png"), *Kept, GetParam().Width, GetParam().Height)));
	}
	// Every line of the panel lies inside the panel.
	const FGeometry Panel = Screen->Panel->GetCachedGeometry();
	// The parts have different widget types, so each is cast to the common base to share one list.
	for (UWidget* Part : {static_cast<UWidget*>(Screen->ActionText), static_cast<UWidget*>(Screen->TitleText),
			 static_cast<UWidget*>(Screen->MessageText), static_cast<UWidget*>(Screen->TimeoutBar), static_cast<UWidget*>(Screen->CancelPrompt.Get())})
	{
		const FGeometry G = Part->GetCachedGeometry();
		EXPECT_GE(G.GetAbsolutePosition().X, Panel.GetAbsolutePosition().X) << Part->GetName();
		// Half a unit of slack allows for fractional layout positions.
		EXPECT_LE(G.GetAbsolutePosition().X + G.GetAbsoluteSize().X, Panel.GetAbsolutePosition().X + Panel.GetAbsoluteSize().X + 0.5) << Part->GetName();
		EXPECT_LE(G.GetAbsolutePosition().Y + G.GetAbsoluteSize().Y, Panel.GetAbsolutePosition().Y + Panel.GetAbsoluteSize().Y + 0.5) << Part->GetName();
	}
	Press(EKeys::Escape);
	FSlateApplication::Get().SetRenderer(nullptr);
}

INSTANTIATE_TEST_SUITE_P(NorvaSettingsUI, FKeyCaptureScreenshot,
	::testing::Values(ScreenshotTesting::FShot{1920, 1080}, ScreenshotTesting::FShot{1280, 720}), ScreenshotTesting::ShotName);

namespace
{
TEST_F(FKeyCaptureTest, TheSettingsUIOpensMappingCaptureAndEndsTheRebindOfOneLeftUnder)
{
	UNorvaSettingsUISubsystem* UI = UNorvaSettingsUISubsystem::Get(GameInstance()->GetFirstGamePlayer());
	ASSERT_NE(UI, nullptr);
	// The rebind refuses an unknown mapping before a screen is made, so the caller gets null.
	EXPECT_EQ(UI->OpenKeyCaptureForMapping(FName("NoSuchMapping"), KB, FText::FromString("Nothing")), nullptr);
	EXPECT_EQ(Stack->GetScreenCount(), 0) << "a refused rebind pushes nothing";

	UNorvaSettingsKeyCaptureScreen* Screen = UI->OpenKeyCaptureForMapping(FName("Jump"), KB, FText::FromString("Jump"));
	ASSERT_NE(Screen, nullptr);
	EXPECT_EQ(Stack->GetTopScreen(), Screen);
	EXPECT_TRUE(Screen->bUsesKeyRebind);
	EXPECT_TRUE(Settings->GetKeyRebind()->IsActive());
	// Ends the first rebind, so that the next open begins a new one.
	Screen->CancelCapture();
	Frames(1);
	Stack->CloseAllScreens();

	// Covered at once: no capture waits unseen, and the rebind it began is over.
	UNorvaSettingsUIProjectSettings* Project = GetMutableDefault<UNorvaSettingsUIProjectSettings>();
	// The class is changed on the shared default object and reset right after the one call that
	// needs it, before a check can fail.
	Project->KeyCaptureScreenClass = UUISubsystemCoveredKeyCapture::StaticClass();
	UNorvaSettingsKeyCaptureScreen* Covered = UI->OpenKeyCaptureForMapping(FName("Jump"), KB, FText::FromString("Jump"));
	Project->KeyCaptureScreenClass.Reset();
	EXPECT_EQ(Covered, nullptr);
	// Begin had succeeded for this mapping, so the subsystem itself has to end the rebind when it
	// gives the screen up.
	EXPECT_FALSE(Settings->GetKeyRebind()->IsActive());
	// Looks through the whole stack, as a leftover capture would lie under the screen that covered
	// it, not on top.
	for (UNorvaSettingsCoreUIScreen* Left : Stack->GetScreens())
	{
		EXPECT_EQ(Cast<UNorvaSettingsKeyCaptureScreen>(Left), nullptr);
	}
}
} // namespace
