// The calibration screen base on settings of every kind: what Begin takes,
// stepping and resetting with their sounds, finish and cancel (and a close
// from outside) with the values in the model before and after, keys and
// Accept on a focused row, prompts, header texts by area and players, the
// theme preview and the overlay that hides while the screen is open.

#include "CalibrationTestSupport.h"

#include "Components/TextBlock.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Overlay/NorvaSettingsOverlaySubsystem.h"
#include "Rows/NorvaSettingsKindRows.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIPrompt.h"
#include "Widgets/NorvaSettingsCoreUIPromptBar.h"

namespace
{
using ESound = ENorvaSettingsCoreUISoundRole;
using TArraySounds = TArray<ENorvaSettingsCoreUISoundRole>;

// The tag is converted on each call, so nothing in this file reads the native tags while static
// objects are still being initialised.
FGameplayTag SliderTag() { return FGameplayTag(NorvaSettingsTags::Audio_Master); }
FGameplayTag ToggleTag() { return FGameplayTag(NorvaSettingsTags::Accessibility_SpeakerNames); }
FGameplayTag ChoiceTag() { return FGameplayTag(NorvaSettingsTags::Accessibility_SubtitleSize); }

// Starts the first player before each test, with a full-size viewport and a theme whose four sound
// roles hold different objects, so that TakeSounds can name the role behind a played sound.
class FCalibrationScreenTest : public FCalibrationTest
{
protected:
	void SetUp() override
	{
		FCalibrationTest::SetUp();
		// A fatal failure in SetUp keeps the test body from running, so the tests use Stack and
		// Settings without checking them for null.
		ASSERT_TRUE(StartPlayer());
	}
	/** One frame between calls, so that the same sound twice is not taken for a repeat. */
	bool Step(UNorvaSettingsCalibrationScreen* Screen, int32 Direction)
	{
		// The answer is kept before the frames run, so it is that of the call itself and not of
		// anything the frames bring about.
		const bool bStepped = Screen->StepValue(Direction);
		Frames(3);
		return bStepped;
	}
	// Hides the static helper of the same name in the base fixture and gives the same labels, in
	// the order BuildPrompts adds them.
	TArray<FString> PromptLabels(const UNorvaSettingsCalibrationScreen* Screen) const
	{
		TArray<FNorvaSettingsCoreUIPromptEntry> Prompts;
		Screen->BuildPrompts(Prompts);
		TArray<FString> Labels;
		for (const FNorvaSettingsCoreUIPromptEntry& Entry : Prompts)
		{
			Labels.Add(Entry.Label.ToString());
		}
		return Labels;
	}
	// The result points into Store, so it holds only while Store lives and is not refilled: a
	// second call with the same Store empties it first. Null when no prompt has the Id.
	const FNorvaSettingsCoreUIPromptEntry* FindPrompt(const UNorvaSettingsCalibrationScreen* Screen, FName Id, TArray<FNorvaSettingsCoreUIPromptEntry>& Store) const
	{
		Store.Empty();
		Screen->BuildPrompts(Store);
		return Store.FindByPredicate([Id](const FNorvaSettingsCoreUIPromptEntry& Entry) { return Entry.Id == Id; });
	}
};
} // namespace

TEST_F(FCalibrationScreenTest, BeginKeepsValueSettingsInOrderWithTheirStartingValues)
{
	ASSERT_TRUE(SetValue(SliderTag(), "0.4"));
	UCalibrationTestScreen* Screen = OpenTest({ToggleTag(), FGameplayTag(NorvaSettingsTags::Picture_CalibrateBrightness), FGameplayTag(), SliderTag()});
	ASSERT_NE(Screen, nullptr);
	// The action holds no value and the empty tag finds nothing: both are left out, the rest keeps its order.
	ASSERT_EQ(Screen->GetCalibratedSettings().Num(), 2);
	EXPECT_EQ(Screen->GetCalibratedSettings()[0], Find(ToggleTag()));
	EXPECT_EQ(Screen->GetCalibratedSettings()[1], Find(SliderTag()));
	// The starting values run parallel to the settings: index 0 is the toggle, index 1 the slider
	// with the 0.4 set above.
	EXPECT_EQ(Screen->GetInitialValues(), TArray<FString>({Value(ToggleTag()), "0.4"}));
	EXPECT_EQ(Stack->GetTopScreen(), Screen);
	EXPECT_TRUE(Screen->HasBegun());
	EXPECT_FALSE(Screen->Begin(Settings)) << "a screen calibrates once";

	// This screen is made but not pushed, and since a refused Begin leaves it as it was, one
	// object can go through the refusals one after another.
	UCalibrationTestScreen* Lone = Cast<UCalibrationTestScreen>(Stack->CreateScreen(UCalibrationTestScreen::StaticClass()));
	ASSERT_NE(Lone, nullptr);
	EXPECT_FALSE(Lone->Begin(nullptr));
	Lone->Tags = {FGameplayTag(NorvaSettingsTags::Picture_CalibrateBrightness)};
	EXPECT_FALSE(Lone->Begin(Settings)) << "no setting with a value";
	Lone->Tags = {SliderTag()};
	// The slider on its own would be accepted now, so only the answer of CanBegin can be the cause
	// of this refusal.
	Lone->bCanBegin = false;
	EXPECT_FALSE(Lone->Begin(Settings));
	EXPECT_FALSE(Lone->HasBegun());
	EXPECT_TRUE(Lone->GetCalibratedSettings().IsEmpty()) << "a refused Begin changes nothing";
}

TEST_F(FCalibrationScreenTest, StepValueMovesOneStepByKindAndRefusesAudibly)
{
	// Only the sign of Direction counts: from 0.5 the slider goes to 0.55 for 1 as well as for 5,
	// and to 0.45 for -3. A toggle takes the sign as its target, right for true and left for
	// false, so right on a toggle that is already true is refused rather than flipped.
	struct FCase
	{
		const char* Name;
		FGameplayTag Tag;
		FString Start;
		int32 Direction;
		bool bStepped;
		FString After;
	} Cases[] = {
		{"slider up", SliderTag(), "0.5", 1, true, "0.55"},
		{"slider, the size of a direction does not count", SliderTag(), "0.5", 5, true, "0.55"},
		{"slider down", SliderTag(), "0.5", -3, true, "0.45"},
		{"slider at its maximum", SliderTag(), "1", 1, false, "1"},
		{"zero direction", SliderTag(), "0.5", 0, false, "0.5"},
		{"toggle right", ToggleTag(), "false", 1, true, "true"},
		{"toggle left", ToggleTag(), "true", -1, true, "false"},
		{"toggle to what it is", ToggleTag(), "true", 1, false, "true"},
	};
	UCalibrationTestScreen* Screen = nullptr;
	for (const FCase& C : Cases)
	{
		ASSERT_TRUE(SetValue(C.Tag, C.Start)) << C.Name;
		// The previous screen is finished, not cancelled, because the new starting value is
		// already set. A cancel would write the earlier start back, such as 0.5 over the 1 of the
		// maximum case. The Accept sound of this finish does not reach the check below, since Open
		// clears the played sounds.
		if (Screen)
		{
			Screen->FinishCalibration();
		}
		Screen = OpenTest({C.Tag});
		ASSERT_NE(Screen, nullptr) << C.Name;
		EXPECT_EQ(Step(Screen, C.Direction), C.bStepped) << C.Name;
		EXPECT_EQ(Value(C.Tag), C.After) << C.Name;
		// One step plays exactly one sound, and a refused step is heard as an Error instead of
		// passing in silence.
		EXPECT_EQ(TakeSounds(), TArraySounds({C.bStepped ? ESound::Change : ESound::Error})) << C.Name;
	}
}

TEST_F(FCalibrationScreenTest, ChoicesStepWithoutWrappingAndStartFromTheFirstOption)
{
	TArray<FNorvaSettingOption> Options;
	View().GetOptions(Find(ChoiceTag()), Options);
	// Two options are the least that leave a step to take; with just two, Options[1] is also the
	// last one.
	ASSERT_GE(Options.Num(), 2);
	const FString First = Options[0].Id.ToString();
	const FString Last = Options.Last().Id.ToString();

	UCalibrationTestScreen* Screen = OpenTest({ChoiceTag()});
	ASSERT_NE(Screen, nullptr);
	// The value is placed through the view and not by a step, so the sound list at the end holds
	// the three steps alone.
	ASSERT_TRUE(View().SetValueLive(Find(ChoiceTag()), First, false));
	EXPECT_FALSE(Step(Screen, -1)) << "no wrap-around below the first option";
	EXPECT_EQ(Value(ChoiceTag()), First);
	EXPECT_TRUE(Step(Screen, 1));
	EXPECT_EQ(Value(ChoiceTag()), Options[1].Id.ToString());
	ASSERT_TRUE(View().SetValueLive(Find(ChoiceTag()), Last, false));
	EXPECT_FALSE(Step(Screen, 1)) << "nor past the last";
	EXPECT_EQ(TakeSounds(), TArraySounds({ESound::Error, ESound::Change, ESound::Error}));
}

TEST_F(FCalibrationScreenTest, ResetGoesToTheDefaultAndIsRefusedThere)
{
	// The default is read from the view and not written here as a number. The enabled Reset prompt
	// below confirms that 0.3 differs from it.
	const FString Default = View().GetDefaultValue(Find(SliderTag()));
	ASSERT_TRUE(SetValue(SliderTag(), "0.3"));
	UCalibrationTestScreen* Screen = OpenTest({SliderTag()});
	ASSERT_NE(Screen, nullptr);
	TArray<FNorvaSettingsCoreUIPromptEntry> Store;
	EXPECT_TRUE(FindPrompt(Screen, UNorvaSettingsCalibrationScreen::ResetPromptId, Store)->bEnabled);

	Screen->ResetValue();
	Frames(3);
	EXPECT_EQ(Value(SliderTag()), Default);
	EXPECT_FALSE(FindPrompt(Screen, UNorvaSettingsCalibrationScreen::ResetPromptId, Store)->bEnabled) << "nothing to reset at the default";
	// A second reset finds the value at its default already: it changes nothing and plays Error,
	// the second sound in the list below.
	Screen->ResetValue();
	Frames(3);
	EXPECT_EQ(Value(SliderTag()), Default);
	EXPECT_EQ(TakeSounds(), TArraySounds({ESound::Change, ESound::Error}));
}

TEST_F(FCalibrationScreenTest, FinishAppliesExactlyTheCalibratedSettingsWithoutConfirmation)
{
	// HDR Brightness waits for Apply and would ask to keep or revert on the settings screen.
	const FGameplayTag PaperWhite(NorvaSettingsTags::Display_HDRBrightness);
	UNorvaSetting* PaperWhiteSetting = Find(PaperWhite);
	ASSERT_NE(PaperWhiteSetting, nullptr);
	// Set by hand, so that the later check for a missing confirmation does not depend on what the
	// collection says about this setting.
	PaperWhiteSetting->bNeedsConfirmation = true;
	const FString Before = Value(PaperWhite);
	ASSERT_TRUE(SetValue(FGameplayTag(NorvaSettingsTags::Display_WindowMode), "Windowed")) << "another setting waits for Apply";
	ASSERT_TRUE(IsPending(FGameplayTag(NorvaSettingsTags::Display_WindowMode)));

	UCalibrationTestScreen* Screen = OpenTest({PaperWhite});
	ASSERT_NE(Screen, nullptr);
	// Ended counts the calls and bDone keeps the last argument, which tells a finish (true) from a
	// cancel or a close (false).
	int32 Ended = 0;
	bool bDone = false;
	Screen->OnEnded.AddLambda([&](bool bInDone) {
		++Ended;
		bDone = bInDone;
	});
	ASSERT_TRUE(Step(Screen, 1));
	// The stepped value is read back, so the test holds whatever step this setting has.
	const FString Stepped = Value(PaperWhite);
	EXPECT_NE(Stepped, Before);
	EXPECT_TRUE(IsPending(PaperWhite)) << "a live value stays pending until the screen ends";
	// Value gives the pending text while one waits, Applied the text last applied; the two differ
	// until the calibration finishes.
	EXPECT_EQ(Applied(PaperWhite), Before);

	Screen->FinishCalibration();
	EXPECT_EQ(Value(PaperWhite), Stepped);
	EXPECT_EQ(Applied(PaperWhite), Stepped);
	EXPECT_FALSE(IsPending(PaperWhite));
	EXPECT_FALSE(View().IsConfirmationPending()) << "no keep-or-revert after a calibration";
	EXPECT_TRUE(IsPending(FGameplayTag(NorvaSettingsTags::Display_WindowMode))) << "only the calibrated settings were applied";
	EXPECT_EQ(Ended, 1);
	EXPECT_TRUE(bDone);
	EXPECT_EQ(Stack->GetScreenCount(), 0);
	EXPECT_EQ(TakeSounds(), TArraySounds({ESound::Change, ESound::Accept}));

	// The screen has left the stack, yet late calls may still reach it: finish and cancel must not
	// announce the end again, and a step must be refused.
	Screen->FinishCalibration();
	Screen->CancelCalibration();
	EXPECT_FALSE(Screen->StepValue(1));
	EXPECT_EQ(Ended, 1) << "a calibration ends once";
}

TEST_F(FCalibrationScreenTest, CancelAndCloseRestoreTheStartingValues)
{
	const FGameplayTag PaperWhite(NorvaSettingsTags::Display_HDRBrightness);
	// bClose chooses between closing the whole stack and cancelling; bKeep is what the screen
	// answers in KeepsValuesWhenClosed. Only a close with bKeep leaves the stepped values in
	// place.
	struct FCase
	{
		const char* Name;
		bool bClose;
		bool bKeep;
		bool bRestored;
	} Cases[] = {
		{"cancel", false, false, true},
		{"closed from outside", true, false, true},
		{"closed from outside, keeping values", true, true, false},
	};
	for (const FCase& C : Cases)
	{
		ASSERT_TRUE(SetValue(SliderTag(), "0.5")) << C.Name;
		// Discarding comes before PaperBefore is read, so that no value left pending by an earlier
		// round is taken for the starting one.
		View().DiscardPendingChanges();
		const FString PaperBefore = Value(PaperWhite);
		UCalibrationTestScreen* Screen = Open<UCalibrationTestScreen>([&](UCalibrationTestScreen& S) {
			S.Tags = {SliderTag(), PaperWhite};
			S.bKeepValues = C.bKeep;
		});
		ASSERT_NE(Screen, nullptr) << C.Name;
		// Starts as true, so the later check for false also proves that the native event was
		// fired.
		bool bDone = true;
		// Both events are watched: the dynamic one needs a UFUNCTION as its target, hence the
		// counter on the screen, while the native one takes a lambda.
		Screen->OnCalibrationEnded.AddDynamic(Screen, &UCalibrationTestScreen::ReceiveEnded);
		Screen->OnEnded.AddLambda([&bDone](bool bInDone) { bDone = bInDone; });
		ASSERT_TRUE(Step(Screen, 1)) << C.Name;
		// The screen steps the setting at its active index, so this sends the next step to the
		// second setting and both have moved before the end.
		Screen->ActiveIndex = 1;
		ASSERT_TRUE(Step(Screen, 1)) << C.Name;
		ASSERT_EQ(Value(SliderTag()), "0.55") << C.Name;
		// Drops the two Change sounds of the steps, leaving only what the ending itself plays.
		TakeSounds();

		if (C.bClose)
		{
			Stack->CloseAllScreens();
		}
		else
		{
			Screen->CancelCalibration();
		}
		EXPECT_FALSE(bDone) << C.Name;
		EXPECT_TRUE(Screen->HasEnded()) << C.Name;
		EXPECT_EQ(Screen->EndedCount, 1) << C.Name << ": the Blueprint event fires once too";
		EXPECT_EQ(Stack->GetScreenCount(), 0) << C.Name;
		// Comparing two truths covers both outcomes: where values are kept, the check fails if the
		// slider is back at 0.5.
		EXPECT_EQ(Value(SliderTag()) == "0.5", C.bRestored) << C.Name;
		EXPECT_EQ(Value(PaperWhite) == PaperBefore, C.bRestored) << C.Name;
		EXPECT_EQ(TakeSounds(), C.bClose ? TArraySounds() : TArraySounds({ESound::Back})) << C.Name;
		if (C.bRestored)
		{
			EXPECT_FALSE(IsPending(PaperWhite)) << C.Name << ": the live value was discarded";
		}
	}
}

TEST_F(FCalibrationScreenTest, CancelWritesBackOnlyTheValuesThatDiffer)
{
	ASSERT_TRUE(SetValue(SliderTag(), "0.5"));
	ASSERT_TRUE(SetValue(ToggleTag(), "true"));
	UCalibrationTestScreen* Screen = OpenTest({SliderTag(), ToggleTag()});
	ASSERT_NE(Screen, nullptr);
	// Only the slider moves, from 0.5 to 0.45, because the active index is 0.
	ASSERT_TRUE(Step(Screen, -1));
	TArray<FString> Written;
	// Listening starts after the step, so the list holds just the writes made by the cancel.
	View().OnSettingChanged.AddLambda([&Written](UNorvaSetting* Setting, const FString& Text) { Written.Add(Setting->Tag.ToString() + "=" + Text); });
	Screen->CancelCalibration();
	EXPECT_EQ(Written, TArray<FString>({SliderTag().ToString() + "=0.5"})) << "the toggle kept its starting value and is left alone";
}

TEST_F(FCalibrationScreenTest, KeysStepResetFinishAndTheMenuButtonCancels)
{
	ASSERT_TRUE(SetValue(SliderTag(), "0.5"));
	UCalibrationTestScreen* Screen = OpenTest({SliderTag()});
	ASSERT_NE(Screen, nullptr);
	ASSERT_TRUE(Screen->GetRow()) << "the row of the slider";
	// Key events go to the focused widget first, so the key checks below depend on the row having
	// the focus.
	EXPECT_TRUE(Screen->GetRow()->HasUserFocus(Player->GetPlayerController(nullptr)));
	EXPECT_TRUE(Key(EKeys::Right));
	Frames(3);
	EXPECT_EQ(Value(SliderTag()), "0.55") << "the live row leaves Right to the screen";
	EXPECT_TRUE(Key(EKeys::Down));
	Frames(3);
	EXPECT_EQ(Value(SliderTag()), "0.5");
	EXPECT_TRUE(Key(EKeys::Gamepad_DPad_Up));
	Frames(3);
	EXPECT_EQ(Value(SliderTag()), "0.55");
	EXPECT_TRUE(Key(EKeys::R));
	Frames(3);
	EXPECT_EQ(Value(SliderTag()), View().GetDefaultValue(Find(SliderTag())));
	// Four changes and no Error: Right, Down, D-pad up and R each did something.
	EXPECT_EQ(TakeSounds(), TArraySounds({ESound::Change, ESound::Change, ESound::Change, ESound::Change}));

	EXPECT_TRUE(Key(EKeys::Gamepad_Special_Right));
	EXPECT_TRUE(Screen->HasEnded());
	// R had left the default in place, so 0.5 shows that the cancel goes back to the value at
	// Begin.
	EXPECT_EQ(Value(SliderTag()), "0.5") << "the menu button cancels";

	Screen = OpenTest({SliderTag()});
	ASSERT_NE(Screen, nullptr);
	ASSERT_TRUE(Step(Screen, 1));
	EXPECT_TRUE(Key(EKeys::Enter));
	EXPECT_TRUE(Screen->HasEnded());
	EXPECT_EQ(Applied(SliderTag()), "0.55") << "Accept on a slider row is Done";
}

TEST_F(FCalibrationScreenTest, AcceptOnAFocusedToggleRowFlipsItAndDoneFinishesOtherwise)
{
	ASSERT_TRUE(SetValue(ToggleTag(), "false"));
	UCalibrationTestScreen* Screen = OpenTest({ToggleTag()});
	ASSERT_NE(Screen, nullptr);
	// The kind of row decides who gets Accept: a toggle row uses it for itself, a slider row
	// leaves it to the screen.
	ASSERT_NE(Cast<UNorvaSettingsToggleRow>(Screen->GetRow()), nullptr);
	EXPECT_TRUE(Key(EKeys::Enter));
	Frames(3);
	EXPECT_FALSE(Screen->HasEnded()) << "the toggle row takes Accept, as on the settings screen";
	EXPECT_EQ(Value(ToggleTag()), "true");
	EXPECT_TRUE(Key(EKeys::Gamepad_FaceButton_Bottom));
	Frames(3);
	EXPECT_EQ(Value(ToggleTag()), "false");

	// The repeated press is reported as handled, so it is swallowed here and does not travel on to
	// something else.
	EXPECT_TRUE(Key(EKeys::Enter, true)) << "a repeat neither flips nor finishes";
	EXPECT_EQ(Value(ToggleTag()), "false");
	EXPECT_FALSE(Screen->HasEnded());

	// The Done prompt still finishes while the row holds Accept.
	Screen->HandlePrompt(UNorvaSettingsCalibrationScreen::DonePromptId);
	// HandlePrompt goes to the screen directly and so passes by the focused row, which would have
	// used Accept to flip the toggle.
	EXPECT_TRUE(Screen->HasEnded());
	EXPECT_EQ(Applied(ToggleTag()), "false");
}

TEST_F(FCalibrationScreenTest, PromptsAndTextsFollowInputAreaAndPlayers)
{
	UCalibrationTestScreen* Screen = OpenTest({SliderTag()});
	ASSERT_NE(Screen, nullptr);
	EXPECT_EQ(PromptLabels(Screen), TArray<FString>({"Done", "Adjust", "Reset", "Cancel"}));
	// The header is built by the base class, so its widgets are looked up by name; a name that is
	// not in the tree gives null, which the assert below catches before any of them is used.
	const UTextBlock* Title = Cast<UTextBlock>(Screen->WidgetTree->FindWidget(FName("TitleText")));
	const UTextBlock* Tip = Cast<UTextBlock>(Screen->WidgetTree->FindWidget(FName("TipText")));
	const UWidget* Badge = Screen->WidgetTree->FindWidget(FName("PlayerBadge"));
	const UWidget* BackButton = Screen->WidgetTree->FindWidget(FName("TouchBackButton"));
	ASSERT_TRUE(Title && Tip && Badge && BackButton);
	EXPECT_EQ(Title->GetText().ToString(), "Test Calibration");
	// Visible, but the text itself takes no pointer hits.
	EXPECT_EQ(Title->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
	EXPECT_EQ(Tip->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
	EXPECT_EQ(Badge->GetVisibility(), ESlateVisibility::Collapsed) << "one player";
	EXPECT_EQ(BackButton->GetVisibility(), ESlateVisibility::Collapsed);

	// A height of a Tiny class hides the title and the tip.
	Screen->AreaSize = FVector2D(1280.0, 400.0);
	// The viewport keeps its size, so the change of area is announced by hand after AreaSize is
	// written.
	Screen->OnAreaChanged();
	EXPECT_EQ(Title->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(Tip->GetVisibility(), ESlateVisibility::Collapsed);
	Screen->AreaSize = FVector2D(1920.0, 1080.0);
	Screen->OnAreaChanged();
	// Hiding is not final: the title returns once the area is tall enough again.
	EXPECT_EQ(Title->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
}
