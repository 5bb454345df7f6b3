// The kind rows on the built-in collection: how each steps, activates,
// clicks and taps; slider steps (fine, coarse, logarithmic) and drags; the
// action row's toasts, and an action whose screen cannot open.

#include "RowTestSupport.h"

#include "Bindings/NorvaSettingControlBindings.h"
#include "Components/Button.h"
#include "Components/Panels.h"
#include "NorvaSettingsCoreKeyNames.h"
#include "Templates/UnrealTemplate.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Misc/FileHelper.h"
#include "Model/NorvaSettingsModel.h"
#include "Rows/NorvaSettingsKindRows.h"
#include "Storage/NorvaSettingsStorage.h"
#include "Subsystems/NorvaSettingsSharedSubsystem.h"
#include "Screens/NorvaSettingsCoreUIHost.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Screens/NorvaSettingsCoreUIToast.h"
#include "Widgets/NorvaSettingsCoreUIDots.h"
#include "Widgets/NorvaSettingsCoreUIPointerButton.h"
#include "Widgets/NorvaSettingsCoreUISlider.h"
#include "Widgets/NorvaSettingsCoreUISwitch.h"

using namespace NorvaSettingsTags;

namespace
{
// Setting values are stored as text. Text that is not a number gives 0, so a failed read shows up
// as a wrong value.
double Number(const FString& Text) { return FCString::Atof(*Text); }

/** The messages and kinds of the player's toasts. */
TArray<FString> Toasts(ULocalPlayer* Player)
{
	// Stays empty when the player has no stack, host or toast layer, so a check for a message
	// fails instead of crashing.
	TArray<FString> Found;
	const UNorvaSettingsCoreUIStackSubsystem* Stack = UNorvaSettingsCoreUIStackSubsystem::Get(Player);
	const UNorvaSettingsCoreUIHost* Host = Stack ? Stack->GetHost() : nullptr;
	if (const UNorvaSettingsCoreUIToastLayer* Layer = Host ? Host->GetToastLayer() : nullptr)
	{
		for (const UNorvaSettingsCoreUIToast* Toast : Layer->GetToasts())
		{
			const ENorvaSettingsCoreUIToastKind Kind = Toast->GetOptions().Kind;
			// The kind is put in front of the message, so one string comparison checks both. Kinds
			// other than Warning and Success read as Info.
			Found.Add(FString(Kind == ENorvaSettingsCoreUIToastKind::Warning ? "Warning: " : Kind == ENorvaSettingsCoreUIToastKind::Success ? "Success: " : "Info: ")
				+ Toast->GetOptions().Message.ToString());
		}
	}
	return Found;
}
} // namespace

TEST_F(FRowTest, ToggleRowTurnsOnWithRightOffWithLeftAndFlipsOnAcceptAndClick)
{
	UNorvaSettingsToggleRow* Row = MakeRow<UNorvaSettingsToggleRow>(Accessibility_Subtitles);
	// Either the commit turns the setting on or it was on already; both give the same starting
	// point.
	ASSERT_TRUE(Row->CommitValue("true") || Row->IsOn());
	TakeSounds();
	EXPECT_TRUE(Row->Step(1)) << "handled although already on";
	EXPECT_TRUE(TakeSounds().IsEmpty()) << "nothing changed, so nothing plays";
	EXPECT_TRUE(Row->Step(-1));
	EXPECT_EQ(Value(Accessibility_Subtitles), "false");
	EXPECT_EQ(TakeSounds(), TArray<FString>({"Change"}));
	Row->Activate();
	EXPECT_EQ(Value(Accessibility_Subtitles), "true");
	Row->OnRowClicked();
	EXPECT_EQ(Value(Accessibility_Subtitles), "false");
	// An empty geometry will do, because a tap on a toggle flips it wherever it lands.
	Row->OnRowTapped(FGeometry(), FVector2D::ZeroVector);
	EXPECT_EQ(Value(Accessibility_Subtitles), "true");
	EXPECT_EQ(Row->GetActionLabel().ToString(), "Toggle");

	// The switch follows the model; only a change after the first refresh animates.
	Row->Refresh();
	EXPECT_TRUE(Row->Switch->IsOn());
	// Set once a value has been shown. The first refresh has nothing to animate from, so the
	// switch takes its place at once.
	EXPECT_TRUE(Row->bHasShownValue);
	EXPECT_FALSE(Row->AllowStackedValue());
}

// Left and Right stop at the ends so that holding a direction cannot jump from the last option to
// the first. Accept and click have just one direction, so they wrap to reach every option.
TEST_F(FRowTest, ChoiceRowStepsWithoutWrappingAndWrapsOnAcceptAndClick)
{
	UNorvaSettingsChoiceRow* Row = MakeRow<UNorvaSettingsChoiceRow>(Graphics_Shadows);
	TArray<FNorvaSettingOption> Options;
	Row->FindCurrentOption(Options);
	// With three options or more, the first, the second and the last are different, and so the
	// checks below cannot pass by chance.
	ASSERT_GE(Options.Num(), 3);
	const FString First = Options[0].Id.ToString();
	const FString Last = Options.Last().Id.ToString();

	ASSERT_TRUE(Row->CommitValue(Last));
	Row->Refresh();
	TakeSounds();
	EXPECT_TRUE(Row->Step(1)) << "the last option keeps Right on the row";
	EXPECT_EQ(Value(Graphics_Shadows), Last);
	EXPECT_TRUE(TakeSounds().IsEmpty());
	EXPECT_TRUE(Row->Step(-1));
	// One before the last: with four options, index 2.
	EXPECT_EQ(Value(Graphics_Shadows), Options[Options.Num() - 2].Id.ToString());
	ASSERT_TRUE(Row->CommitValue(Last));
	Row->Activate();
	// From the last option Accept goes to index 0, and the click after it goes on to index 1.
	EXPECT_EQ(Value(Graphics_Shadows), First) << "Accept wraps";
	Row->OnRowClicked();
	EXPECT_EQ(Value(Graphics_Shadows), Options[1].Id.ToString());

	// The arrows: the previous one is off at the first option.
	ASSERT_TRUE(Row->CommitValue(First));
	Row->Refresh();
	EXPECT_EQ(Row->OptionIndex, 0);
	EXPECT_EQ(Row->OptionCount, Options.Num());
	// A missing hover fill tells the player that the arrow leads nowhere; at index 0 only the next
	// arrow has one.
	EXPECT_FALSE(Cast<UNorvaSettingsCoreUIPointerButton>(Row->PreviousButton)->HasHoverFill());
	EXPECT_TRUE(Cast<UNorvaSettingsCoreUIPointerButton>(Row->NextButton)->HasHoverFill());
	// The arrows move the focus to the row, so it has to be on screen first.
	ShowColumn({Row});
	Row->PreviousButton->OnClicked.Broadcast();
	EXPECT_EQ(Value(Graphics_Shadows), First) << "an arrow without an option does nothing";
	Row->NextButton->OnClicked.Broadcast();
	EXPECT_EQ(Value(Graphics_Shadows), Options[1].Id.ToString());
	EXPECT_EQ(FSlateApplication::Get().GetUserFocusedWidget(0), Row->GetCachedWidget()) << "an arrow focuses its row";
	// Drops the values this test left waiting for Apply.
	View().DiscardPendingChanges();
}

TEST_F(FRowTest, ChoiceTapsStepByTheHalfOfTheValueBox)
{
	UNorvaSettingsChoiceRow* Row = MakeRow<UNorvaSettingsChoiceRow>(Graphics_Shadows);
	TArray<FNorvaSettingOption> Options;
	Row->FindCurrentOption(Options);
	// Starts at index 1, so there is an option on either side for the taps to reach.
	ASSERT_TRUE(Row->CommitValue(Options[1].Id.ToString()));
	ShowColumn({Row});
	// Read after ShowColumn, as cached geometry is filled in when the row is laid out and painted.
	const FGeometry Box = Row->ValueBox->GetCachedGeometry();
	const FGeometry RowGeometry = Row->GetCachedGeometry();
	FSlateApplication& App = FSlateApplication::Get();
	// A touch that starts and ends at the same point, so it counts as a tap and not as a drag.
	const auto Tap = [&](const FVector2D& At) {
		App.ProcessTouchStartedEvent(FPointerEvent(0u, 1u, At, At, 1.f, true));
		App.ProcessTouchEndedEvent(FPointerEvent(0u, 1u, At, At, 1.f, true));
	};
	Tap(Box.GetAbsolutePositionAtCoordinates(FVector2D(0.75, 0.5)));
	EXPECT_EQ(Value(Graphics_Shadows), Options[2].Id.ToString()) << "right half";
	Tap(Box.GetAbsolutePositionAtCoordinates(FVector2D(0.25, 0.5)));
	EXPECT_EQ(Value(Graphics_Shadows), Options[1].Id.ToString()) << "left half";
	// A twentieth of the way across the row lies outside the value box, so the tap acts like a
	// click and moves one option on, from index 1 to 2.
	Tap(RowGeometry.GetAbsolutePositionAtCoordinates(FVector2D(0.05, 0.5)));
	EXPECT_EQ(Value(Graphics_Shadows), Options[2].Id.ToString()) << "elsewhere a tap clicks";
	View().DiscardPendingChanges();
}

TEST_F(FRowTest, ChoiceDotsShowForTwoToSevenOptions)
{
	UNorvaSettingsChoiceRow* Row = MakeRow<UNorvaSettingsChoiceRow>(Graphics_Shadows);
	Row->bTemplateOptionDots = true;
	Row->Refresh();
	const bool bShown = Row->OptionDots->GetVisibility() != ESlateVisibility::Collapsed;
	// Compares two conditions instead of naming a result, so the test holds whatever number of
	// options the setting offers: four would show dots, eight would hide them.
	EXPECT_EQ(bShown, Row->OptionCount >= 2 && Row->OptionCount <= 7);
	EXPECT_EQ(Row->OptionDots->GetDotCount(), Row->OptionCount);
	EXPECT_EQ(Row->OptionDots->GetSelectedIndex(), Row->OptionIndex);
}

// A step is worked out in one of four ways: the setting's own step, a tenth of the track when
// coarse, a twentieth of the range without a step, or a share of the track on a logarithmic scale.
TEST_F(FRowTest, SliderStepsFineCoarseAndLogarithmic)
{
	// Master volume: 0..1 with its own step.
	UNorvaSettingsSliderRow* Volume = MakeRow<UNorvaSettingsSliderRow>(Audio_Master);
	const UNorvaSettingSlider* VolumeSetting = Cast<UNorvaSettingSlider>(Volume->GetShownSetting());
	ASSERT_TRUE(Volume->CommitValue("0.5"));
	EXPECT_TRUE(Volume->Step(1));
	EXPECT_NEAR(Number(Value(Audio_Master)), 0.5 + VolumeSetting->Step, 1e-6);
	// Set by hand here; in play, navigation sets it while Shift is held and clears it after the
	// step.
	Volume->bCoarseStep = true;
	EXPECT_TRUE(Volume->Step(-1));
	Volume->bCoarseStep = false;
	// Compared as positions on the track, with room for snapping. With a step of 0.05, for
	// example, the value would go from 0.55 to 0.45.
	EXPECT_NEAR(VolumeSetting->ValueToTrackPosition(float(Number(Value(Audio_Master)))),
		VolumeSetting->ValueToTrackPosition(float(0.5 + VolumeSetting->Step)) - 0.1, 0.01)
		<< "Shift moves a tenth of the track";

	// Without a step of its own a slider moves by a twentieth of its range.
	{
		// This is the collection's own setting, not a copy. The guards restore its step and
		// maximum at the end of the block, also when an ASSERT returns early.
		UNorvaSettingSlider* Mutable = Cast<UNorvaSettingSlider>(Volume->GetShownSetting());
		TGuardValue<float> NoStep(Mutable->Step, 0.f);
		TGuardValue<float> Top(Mutable->MaxValue, 100.f);
		ASSERT_TRUE(Volume->CommitValue("50"));
		EXPECT_TRUE(Volume->Step(1));
		// A twentieth of 0 to 100 is 5, so 50 becomes 55. The coarse step after it is a tenth, 10,
		// which gives 65.
		EXPECT_NEAR(Number(Value(Audio_Master)), 55.0, 1e-6);
		Volume->bCoarseStep = true;
		EXPECT_TRUE(Volume->Step(1));
		Volume->bCoarseStep = false;
		EXPECT_NEAR(Number(Value(Audio_Master)), 65.0, 1e-4);
		// Put back inside the normal 0 to 1 range before the guards restore the maximum; 65 would
		// lie outside it.
		ASSERT_TRUE(Volume->CommitValue("0.5"));
	}

	// Mouse sensitivity is logarithmic: a step moves 2.5 % of the track, or one plain step
	// where that would move less than half a step.
	UNorvaSettingsSliderRow* Mouse = MakeRow<UNorvaSettingsSliderRow>(Controls_MouseSensitivity);
	const UNorvaSettingSlider* MouseSetting = Cast<UNorvaSettingSlider>(Mouse->GetShownSetting());
	ASSERT_TRUE(MouseSetting && MouseSetting->UsesLogarithmicScale());
	ASSERT_TRUE(Mouse->CommitValue("2"));
	EXPECT_TRUE(Mouse->Step(1));
	// The same sum as the row's: value to track, plus 0.025, back to a value, then snapped to the
	// setting's step.
	const double Expected = MouseSetting->SnapValue(MouseSetting->TrackPositionToValue(MouseSetting->ValueToTrackPosition(2.f) + 0.025f));
	EXPECT_NEAR(Number(Value(Controls_MouseSensitivity)), Expected, 1e-6);
	// Makes sure that 2 is a place where the track share applies. If it moved less than half a
	// step, the check above would be testing the other case.
	EXPECT_GT(Expected - 2.0, MouseSetting->Step * 0.5);
	ASSERT_TRUE(Mouse->CommitValue(MouseSetting->FormatValue(MouseSetting->MinValue)));
	EXPECT_TRUE(Mouse->Step(1));
	const double Low = MouseSetting->SnapValue(MouseSetting->TrackPositionToValue(0.025f));
	const double Moved = Number(Value(Controls_MouseSensitivity)) - MouseSetting->MinValue;
	// At the low end of the scale 2.5 % of the track can be worth very little. With a step of 0.1,
	// a snapped gain of 0 is below 0.05, so the row must move a full 0.1 or it would be stuck at
	// the minimum.
	EXPECT_NEAR(Moved, Low - MouseSetting->MinValue >= 0.5 * MouseSetting->Step ? Low - MouseSetting->MinValue : MouseSetting->Step, 1e-6);

	// A slider row showing a setting that is not a slider lets navigation move on.
	UNorvaSettingsSliderRow* Wrong = MakeRow<UNorvaSettingsSliderRow>(Accessibility_Subtitles);
	// False means not handled, so the key press can still move the focus.
	EXPECT_FALSE(Wrong->Step(1));
	// Must be ignored: a slider position written into a toggle would leave a number where true or
	// false belongs.
	Wrong->HandleSliderMoved(0.5f);
	EXPECT_TRUE(Value(Accessibility_Subtitles) == "true" || Value(Accessibility_Subtitles) == "false");
}

// Sends real key events, so the path from the Shift key to the coarse step is covered, not just
// the flag that the test before sets by hand.
TEST_F(FRowTest, SliderStepsWithShiftThroughNavigation)
{
	UNorvaSettingsSliderRow* Volume = MakeRow<UNorvaSettingsSliderRow>(Audio_Master);
	const UNorvaSettingSlider* Setting = Cast<UNorvaSettingSlider>(Volume->GetShownSetting());
	ASSERT_TRUE(Volume->CommitValue("0.5"));
	ShowColumn({Volume});
	Volume->FocusForPlayer();
	// The first argument is the left Shift key; all other modifiers are up.
	const FModifierKeysState Shift(true, false, false, false, false, false, false, false, false);
	FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(EKeys::Right, Shift, 0, false, 0, 0));
	EXPECT_NEAR(Setting->ValueToTrackPosition(float(Number(Value(Audio_Master)))), Setting->ValueToTrackPosition(0.5f) + 0.1f, 0.01);
	EXPECT_FALSE(Volume->bCoarseStep) << "only for the duration of the step";
	FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(EKeys::Left, FModifierKeysState(), 0, false, 0, 0));
	// Back by one fine step from the coarse one. With a step of 0.05 the value would go from 0.5
	// to 0.6 and then to 0.55.
	EXPECT_NEAR(Setting->ValueToTrackPosition(float(Number(Value(Audio_Master)))), Setting->ValueToTrackPosition(0.5f) + 0.1f
		- (Setting->ValueToTrackPosition(0.5f + Setting->Step) - Setting->ValueToTrackPosition(0.5f)), 0.01);
}

// A drag commits through the model, whose change event refreshes the row while the commit still
// runs. The row has to know that the change came from its own slider, or the refresh would animate
// the knob behind the pointer.
TEST_F(FRowTest, SliderDragsCommitEachPositionWithoutAnimatingTheKnob)
{
	UNorvaSettingsSliderRow* Volume = MakeRow<UNorvaSettingsSliderRow>(Audio_Master);
	ShowColumn({Volume});
	// As a screen does, the row refreshes from the model's change event, inside the commit.
	const FDelegateHandle Refreshing = View().OnSettingChanged.AddLambda([Volume](UNorvaSetting*, const FString&) { Volume->Refresh(); });
	// The drag reports a position on the track from 0 to 1, which for this volume is also the
	// value.
	Volume->Slider->OnPointerDragged.Broadcast(0.25f);
	EXPECT_NEAR(Number(Value(Audio_Master)), 0.25, 1e-6);
	EXPECT_NEAR(Volume->Slider->GetShownValue(), Volume->Slider->GetValue(), 1e-6) << "the knob is already where the pointer is";
	Volume->Slider->OnPointerDragged.Broadcast(1.7f);
	EXPECT_NEAR(Number(Value(Audio_Master)), 1.0, 1e-6) << "clamped to the track";
	// The flag is cleared once the drag event is done; left on, it would also keep later changes
	// from animating.
	EXPECT_FALSE(Volume->bChangingFromSlider);
	// Removed so that the refresh below is the only one, and because the lambda holds a plain
	// pointer to the row.
	View().OnSettingChanged.Remove(Refreshing);
	// A step from the keys animates the knob to its new place.
	Volume->Step(-1);
	Volume->Refresh();
	// No frame has passed since the step, so the shown value still lags behind the target.
	EXPECT_GT(FMath::Abs(Volume->Slider->GetShownValue() - Volume->Slider->GetValue()), 1e-4);

	// A spanning range starts its fill at zero.
	UNorvaSettingSlider* Setting = Cast<UNorvaSettingSlider>(Volume->GetShownSetting());
	TGuardValue<float> Min(Setting->MinValue, -10.f);
	TGuardValue<float> Max(Setting->MaxValue, 10.f);
	Volume->Refresh();
	// Zero lies halfway between -10 and 10: (0 + 10) / 20 = 0.5 of the track.
	EXPECT_NEAR(Volume->Slider->GetOrigin(), 0.5f, 1e-6);
}

// Applying and saving are separate: the value changes with each move, while the file is written
// once after the last one, so a drag does not write to disk every frame.
TEST_F(FRowTest, ADragOfAnImmediateSliderAppliesEveryMoveAndWritesTheFileWhenItRests)
{
	UNorvaSettingsSliderRow* Volume = MakeRow<UNorvaSettingsSliderRow>(Audio_Master);
	UNorvaSettingsIniStorage* Storage = Cast<UNorvaSettingsIniStorage>(Settings->GetSharedSubsystem()->GetStorage());
	FNorvaSettingsModel* Model = View().GetSharedModel();
	ASSERT_TRUE(Storage && Model);
	const FString Path = Storage->GetFilePath();
	// Reads the file anew on every call and gives empty text when it cannot be read.
	const auto FileText = [&Path] {
		FString Text;
		FFileHelper::LoadFileToString(Text, *Path);
		return Text;
	};
	// Lets any earlier write finish, so that Before is the file as it stands when the drag starts.
	Frames(30);
	const FString Before = FileText();
	// Forty moves from 0.01 to 0.4 with one frame between them, which keeps any pause too short
	// for the write to start.
	for (int32 Step = 1; Step <= 40; ++Step)
	{
		Volume->HandleSliderMoved(Step / 100.f);
		EXPECT_FALSE(View().HasPendingChange(Volume->GetShownSetting())) << "each move applies at once";
		Frames(1);
	}
	EXPECT_EQ(Value(Audio_Master), "0.4");
	EXPECT_TRUE(Model->IsImmediateFlushPending()) << "the moves are written once they rest";
	EXPECT_EQ(FileText(), Before) << "no move wrote the file";
	// Twenty frames without a move are enough of a rest for the waiting write to happen.
	Frames(20);
	EXPECT_FALSE(Model->IsImmediateFlushPending());
	EXPECT_TRUE(FileText().Contains("=0.4")) << FileText();
}

TEST_F(FRowTest, ActionRowToastsTheStatusAndSaysWhenItsScreenCannotOpen)
{
	ULocalPlayer* Player = GameInstance()->GetFirstGamePlayer();
	// An action that reports what it did: Accept, then a Success toast with its words, and no
	// word about values waiting for Apply.
	UNorvaSetting* DetectSetting = Find(Graphics_AutoDetect);
	// Kept so that the real binding can be put back below; the setting belongs to the collection,
	// and the second row needs its own behaviour again.
	UNorvaSettingBinding* const Detector = DetectSetting->GetBinding();
	DetectSetting->SetBinding(NewObject<URowTestStatusBinding>(DetectSetting));
	UNorvaSettingsActionRow* Reporting = MakeRow<UNorvaSettingsActionRow>(Graphics_AutoDetect);
	TakeSounds();
	Reporting->Activate();
	// Accept answers the press, and Change follows with the result.
	EXPECT_EQ(TakeSounds(), TArray<FString>({"Accept", "Change"}));
	EXPECT_TRUE(Toasts(Player).Contains("Success: Picked for this machine."));
	EXPECT_FALSE(FactTexts(Reporting).Contains("The values it picks wait for Apply, like your own changes."));
	DetectSetting->SetBinding(Detector);

	// Auto-detect proposes values that wait for Apply.
	UNorvaSettingsActionRow* Detect = MakeRow<UNorvaSettingsActionRow>(Graphics_AutoDetect);
	// Unlike the binding above, the real one proposes values that still need Apply, and the row
	// has to tell the player so.
	EXPECT_TRUE(FactTexts(Detect).Contains("The values it picks wait for Apply, like your own changes."));
	EXPECT_FALSE(Detect->GetActionLabel().IsEmpty());

	// Screen margins opens a screen of its own; with none coming up the row says so
	// instead of sounding like success.
	UNorvaSettingsActionRow* Margins = MakeRow<UNorvaSettingsActionRow>(Picture_AdjustScreenMargins);
	ASSERT_TRUE(Margins->IsInteractive());
	TakeSounds();
	// The row can be used, but no screen comes up here. Error must be the only sound, since an
	// Accept before it would promise a screen.
	Margins->OnRowClicked();
	EXPECT_EQ(TakeSounds(), TArray<FString>({"Error"}));
	EXPECT_TRUE(Toasts(Player).Contains(
		"Warning: " + Margins->GetRowName().ToString() + " did not open: its screen is not available for this player right now."));
	EXPECT_FALSE(FactTexts(Margins).Contains("The values it picks wait for Apply, like your own changes.")) << "calibrations pick nothing";
}

TEST_F(FRowTest, KeyBindingRowShowsTheKeyNameAndAsksForItsColumn)
{
	// Made outside the collection, so Keep has to hold it against garbage collection, and the row
	// is built by hand with the setting given to it directly.
	UNorvaSettingKeyBinding* Setting = NewObject<UNorvaSettingKeyBinding>(GetTransientPackage());
	TStrongObjectPtr<UObject> Keep(Setting);
	UNorvaSettingsKeyBindingRow* Row = CreateWidget<UNorvaSettingsKeyBindingRow>(GameInstance(), UNorvaSettingsKeyBindingRow::StaticClass());
	Held.Add(TStrongObjectPtr<UObject>(Row));
	// Comes before InitRow, so the row already has its setting when it is filled.
	Row->SetShownSetting(Setting);
	FNorvaSettingsRowContext Context;
	Context.PlayerSettings = Settings;
	Row->InitRow(Context);
	EXPECT_EQ(Row->GetValueDisplayText("SpaceBar").ToString(), NorvaSettingsCore::GetKeyDisplayName(EKeys::SpaceBar, Settings->GetGamepadFamily()).ToString());
	EXPECT_EQ(Row->GetActionLabel().ToString(), "Change Key");
	EXPECT_EQ(Row->GetNarrationRole(), ENorvaSettingsCoreUINarrationRole::KeyBinding);

	// The column comes from the input method, unless the binding names one.
	TArray<ENorvaSettingsKeyColumn> Asked;
	Row->OnKeyChangeRequested.AddLambda([&](UNorvaSettingsRow*, ENorvaSettingsKeyColumn Column) { Asked.Add(Column); });
	TakeSounds();
	Row->Activate();
	EXPECT_EQ(TakeSounds(), TArray<FString>({"Accept"}));
	// The first request had no binding and followed the input method, which gave the keyboard
	// column. This binding names the gamepad column, and the named column wins.
	UNorvaSettingEnhancedInputKeyBinding* Binding = NewObject<UNorvaSettingEnhancedInputKeyBinding>(Setting);
	Binding->Column = ENorvaSettingsKeyColumn::Gamepad;
	Setting->SetBinding(Binding);
	Row->OnRowClicked();
	EXPECT_EQ(Asked, TArray<ENorvaSettingsKeyColumn>({ENorvaSettingsKeyColumn::KeyboardMouse, ENorvaSettingsKeyColumn::Gamepad}));
	EXPECT_EQ(TakeSounds(), TArray<FString>({"Accept"}));
}

// Accept on a slider tries the value out and does not change it. The label stays Test at any
// strength, while the hint and the sound depend on whether the test can run.
TEST_F(FRowTest, AcceptOnASliderRunsItsValueTestWhenTheTestCanRun)
{
	UNorvaSettingsSliderRow* Vibration = MakeRow<UNorvaSettingsSliderRow>(Controls_Vibration);
	ASSERT_TRUE(Vibration->IsRowVisible());
	ASSERT_TRUE(Vibration->CommitValue("0"));
	EXPECT_EQ(Vibration->GetActionLabel().ToString(), "Test");
	EXPECT_FALSE(Vibration->ShowsAcceptHint()) << "nothing to feel at no strength";
	TakeSounds();
	Vibration->Activate();
	// At strength 0 there is nothing to play, so Accept gives Error instead of seeming to do
	// nothing.
	EXPECT_EQ(TakeSounds(), TArray<FString>({"Error"}));
	ASSERT_TRUE(Vibration->CommitValue("0.5"));
	EXPECT_TRUE(Vibration->ShowsAcceptHint());
	TakeSounds();
	Vibration->Activate();
	EXPECT_EQ(TakeSounds(), TArray<FString>({"Accept"}));
	// The prompt label comes from the class default object, before any row exists.
	TArray<FText> Labels;
	// Called on the default object, which shows no setting of its own, so the setting and the view
	// have to be passed in.
	GetDefault<UNorvaSettingsSliderRow>()->AppendAcceptLabels(Vibration->GetShownSetting(), &View(), Labels);
	ASSERT_EQ(Labels.Num(), 1);
	EXPECT_EQ(Labels[0].ToString(), "Test");
	Labels.Reset();
	GetDefault<UNorvaSettingsSliderRow>()->AppendAcceptLabels(Find(Audio_Master), &View(), Labels);
	// One label is added in either case, so the count does not say whether a test exists; the
	// empty text does.
	ASSERT_EQ(Labels.Num(), 1);
	EXPECT_TRUE(Labels[0].IsEmpty()) << "an empty label where the setting offers no test";
}
