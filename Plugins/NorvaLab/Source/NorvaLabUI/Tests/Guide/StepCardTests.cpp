// The step card in the dock while playing: the done moment and the fade after
// it, when the hint shows, the prompt's key from the mappings or the step's own
// key on either device, the status kinds and the choice buttons with their one
// Next key hint.

#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "Dock/DockTestFixture.h"
#include "Dock/NorvaLabKeyHint.h"
#include "EnhancedInputSubsystems.h"
#include "Glyphs/NorvaSettingsCoreUIGlyph.h"
#include "Guide/NorvaLabGuideChapter.h"
#include "Guide/NorvaLabStepCard.h"
#include "Guide/NorvaLabStepPips.h"
#include "Guide/StepCardTestTypes.h"
#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"

namespace
{
// A null widget counts as not shown. Only Collapsed counts as hidden, so a widget that ignores
// clicks is still shown.
bool Shown(const UWidget* Widget) { return Widget && Widget->GetVisibility() != ESlateVisibility::Collapsed; }

class NorvaLabStepCardTest : public FDockTest
{
protected:
	/** In play with the tour's first step watched by a condition the test controls. */
	void StartTour()
	{
		// Comes first because the steps are reached through the chapters in the test log. The
		// tests then call StartChapter themselves, after their own changes to the steps.
		StartInPlay();
		UNorvaLabGuideStep* First = Step(0);
		Watch = NewObject<UStepCardTestCondition>(First);
		// Taken over from the step's own condition before that is replaced, so the card keeps the
		// two choices of the tour's first step.
		Watch->Choices = Condition(0)->Choices;
		First->Condition = Watch;
		First->Hint = INVTEXT("Look for the door.");
	}
	UNorvaLabGuideStep* Step(int32 Index) const { return FMenuTestLog::Get().Chapters[0]->Steps[Index]; }
	UNorvaLabStepCard* Card() const { return Dock()->DockWidget ? Dock()->DockWidget->PlayStepCard.Get() : nullptr; }
	FString Line() const { return Card()->LineText->GetText().ToString(); }
	void SwitchToGamepad()
	{
		const FKeyEvent Gamepad(EKeys::Gamepad_FaceButton_Bottom, FModifierKeysState(), FInputDeviceId::CreateFromInternalId(1), false, 0, 0, 0);
		// Sent through Slate as a real key press, since the card learns of the device from input;
		// the key up leaves no button held.
		FSlateApplication::Get().ProcessKeyDownEvent(Gamepad);
		FSlateApplication::Get().ProcessKeyUpEvent(Gamepad);
	}

	// Null until StartTour has run. This plain pointer keeps nothing alive by itself.
	UStepCardTestCondition* Watch = nullptr;
};
} // namespace

TEST_F(NorvaLabStepCardTest, TheDoneMomentShowsTheFinishedStepAloneThenTheNextFadesIn)
{
	StartTour();
	// Gives the card a status row, and the prompt label below a prompt row, so that their absence
	// in the done moment means something.
	Watch->Status = ENorvaLabConditionStatus::Checking;
	Step(0)->PromptLabel = INVTEXT("Open");
	Step(0)->PromptKeyboardKey = EKeys::E;
	ASSERT_TRUE(Guide()->StartChapter("Tour", Player(), false));
	UNorvaLabStepCard* StepCard = Card();
	ASSERT_NE(StepCard, nullptr);
	EXPECT_EQ(StepCard->HeaderText->GetText().ToString(), FString(TEXT("Chapter 1 \u00B7 Tour")));
	EXPECT_EQ(Line(), "Step 1.");
	EXPECT_TRUE(Shown(StepCard->GetPromptRow()));
	EXPECT_TRUE(Shown(StepCard->GetStatusRow()));
	EXPECT_EQ(StepCard->GetButtons().Num(), 2);
	EXPECT_FALSE(Shown(StepCard->GetDoneRow()));
	EXPECT_EQ(StepCard->Pips->States, (TArray<ENorvaLabStepState>{ENorvaLabStepState::Current, ENorvaLabStepState::ToDo, ENorvaLabStepState::ToDo}));

	// The guide moves on, but the card holds the finished step for a moment: its line and the done
	// row stay, while hint, prompt, status and choices go.
	Watch->MarkReached();
	EXPECT_TRUE(StepCard->IsShowingDone());
	EXPECT_EQ(Line(), "Step 1.") << "the finished step stays";
	EXPECT_TRUE(Shown(StepCard->GetDoneRow()));
	EXPECT_FALSE(Shown(StepCard->HintText));
	EXPECT_FALSE(Shown(StepCard->GetPromptRow()));
	EXPECT_FALSE(Shown(StepCard->GetStatusRow()));
	EXPECT_FALSE(Shown(StepCard->GetButtonRow()));
	EXPECT_TRUE(StepCard->GetButtons().IsEmpty());
	EXPECT_EQ(StepCard->Pips->States[0], ENorvaLabStepState::Done);

	// At 0.1 s a frame, 0.7 s is past the done moment but still inside the fade of the next step;
	// three more frames, 1 s in all, complete it.
	Frames(7);
	EXPECT_FALSE(StepCard->IsShowingDone());
	EXPECT_EQ(Line(), "Step 2.");
	EXPECT_FALSE(Shown(StepCard->GetDoneRow()));
	EXPECT_LT(StepCard->Card->GetRenderOpacity(), 1.f) << "fading in";
	Frames(3);
	EXPECT_FLOAT_EQ(StepCard->Card->GetRenderOpacity(), 1.f);

	Guide()->StopChapter();
	EXPECT_FALSE(Shown(StepCard->LineText)) << "no chapter: only the plate";
	EXPECT_FALSE(Shown(StepCard->Pips));
	EXPECT_TRUE(StepCard->HeaderText->GetText().IsEmpty());
}

TEST_F(NorvaLabStepCardTest, TheHintWaitsUntilDueWhileATargetsHintShowsAtOnce)
{
	StartTour();
	// This target fails to resolve but still fills in a hint, so the card has to use the hint even
	// when there is no placement.
	UStepCardTestTarget* Target = NewObject<UStepCardTestTarget>(Step(1));
	Target->Hint = INVTEXT("It is behind you.");
	Step(1)->Target = Target;
	// Loses to the target's hint; were it shown, the last check would read this text.
	Step(1)->Hint = INVTEXT("Not this one.");
	ASSERT_TRUE(Guide()->StartChapter("Tour", Player(), false));
	UNorvaLabStepCard* StepCard = Card();
	ASSERT_NE(StepCard, nullptr);
	EXPECT_FALSE(Shown(StepCard->HintText)) << "not due yet";
	// 305 frames of 0.1 s are 30.5 s on the same step, enough to make its own hint due.
	Frames(305);
	ASSERT_TRUE(Guide()->IsHintDue());
	EXPECT_TRUE(Shown(StepCard->HintText));
	EXPECT_EQ(StepCard->HintText->GetText().ToString(), "Look for the door.");

	Guide()->SkipStep();
	ASSERT_EQ(Guide()->GetActiveStepIndex(), 1);
	// Skipping starts the wait anew, so the hint seen next can come only from the target and not
	// from a wait that had run out.
	ASSERT_FALSE(Guide()->IsHintDue());
	EXPECT_TRUE(Shown(StepCard->HintText));
	EXPECT_EQ(StepCard->HintText->GetText().ToString(), "It is behind you.");
}

TEST_F(NorvaLabStepCardTest, ThePromptShowsTheMappedKeyElseTheStepsKeyAndFollowsTheDevice)
{
	StartTour();
	UInputAction* Use = NewObject<UInputAction>();
	// Nothing else is sure to hold the action and the context yet, so strong pointers keep them
	// from garbage collection until the test ends.
	const TStrongObjectPtr<UObject> KeepAction(Use);
	UInputMappingContext* Context = NewObject<UInputMappingContext>();
	const TStrongObjectPtr<UObject> Keep(Context);
	// The touch key is mapped first and the keyboard key last, so a card that simply took the
	// first mapping would show the wrong key on both devices.
	Context->MapKey(Use, EKeys::Touch1);
	Context->MapKey(Use, EKeys::Gamepad_FaceButton_Left);
	Context->MapKey(Use, EKeys::F);
	UEnhancedInputLocalPlayerSubsystem* Input = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Player());
	ASSERT_NE(Input, nullptr);
	// Drops mappings that are already there, so that the ones made above are the only source of a
	// key for the action.
	Input->ClearAllMappings();
	Input->AddMappingContext(Context, 0);
	// Adding a context only asks for a rebuild; this carries it out now, so the mapped keys can be
	// found when the card first draws.
	Input->RebuildControlMappingsIfPending();

	Step(0)->PromptLabel = INVTEXT("Use");
	Step(0)->PromptAction = Use;
	// Both of the step's own keys differ from the mapped ones, E against F and the bottom button
	// against the left, so the glyph tells which source was used.
	Step(0)->PromptKeyboardKey = EKeys::E;
	Step(0)->PromptGamepadKey = EKeys::Gamepad_FaceButton_Bottom;
	Step(1)->PromptLabel = INVTEXT("Jump");
	Step(1)->PromptKeyboardKey = EKeys::SpaceBar;
	Step(1)->PromptGamepadKey = EKeys::Gamepad_FaceButton_Right;
	ASSERT_TRUE(Guide()->StartChapter("Tour", Player(), false));
	UNorvaLabStepCard* StepCard = Card();
	ASSERT_NE(StepCard, nullptr);
	EXPECT_TRUE(Shown(StepCard->GetPromptRow()));
	EXPECT_EQ(StepCard->GetPromptText()->GetText().ToString(), "Use");
	EXPECT_EQ(StepCard->GetPromptGlyph()->Key, EKeys::F) << "the mapped keyboard key, not the touch key";

	SwitchToGamepad();
	ASSERT_TRUE(StepCard->IsUsingGamepad());
	EXPECT_EQ(StepCard->GetPromptGlyph()->Key, EKeys::Gamepad_FaceButton_Left) << "at once on the device change";

	Guide()->SkipStep();
	// The device stays the gamepad across the step change, so the second step goes straight to its
	// gamepad key and not to the space bar.
	EXPECT_EQ(StepCard->GetPromptText()->GetText().ToString(), "Jump");
	EXPECT_EQ(StepCard->GetPromptGlyph()->Key, EKeys::Gamepad_FaceButton_Right) << "no action: the step's own key";

	// Without a label there is no prompt, and the whole row collapses.
	Step(2)->PromptLabel = FText::GetEmpty();
	Guide()->SkipStep();
	EXPECT_FALSE(Shown(StepCard->GetPromptRow()));
}

TEST_F(NorvaLabStepCardTest, EachStatusKindHasItsIconColourAndLabel)
{
	using EStatus = ENorvaLabConditionStatus;
	using EIcon = ENorvaSettingsCoreUIIcon;
	using ERole = ENorvaSettingsCoreUIColorRole;
	struct FCase
	{
		// Held as a raw number, so the table can also pass 77, which is no named status and must
		// look the same as None.
		uint8 Kind;
		EIcon Icon;
		ERole Role;
		const TCHAR* Label;
	};
	const FCase Cases[] = {
		{uint8(EStatus::None), EIcon::None, ERole::TextMuted, TEXT("")},
		{uint8(EStatus::Checking), EIcon::Spinner, ERole::TextMuted, TEXT("Checking...")},
		{uint8(EStatus::Passed), EIcon::Check, ERole::Success, TEXT("Passed")},
		{uint8(EStatus::Failed), EIcon::Warning, ERole::Danger, TEXT("Failed")},
		{uint8(EStatus::NotAvailable), EIcon::Info, ERole::TextMuted, TEXT("Not Available")},
		{uint8(77), EIcon::None, ERole::TextMuted, TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		const FNorvaLabStatusLook Look = NorvaLabUI::GetStatusLook(Case.Kind);
		EXPECT_EQ(Look.Icon, Case.Icon) << Case.Kind;
		EXPECT_EQ(Look.ColorRole, Case.Role) << Case.Kind;
		EXPECT_EQ(Look.Label.ToString(), Case.Label) << Case.Kind;
	}

	StartTour();
	ASSERT_TRUE(Guide()->StartChapter("Tour", Player(), false));
	UNorvaLabStepCard* StepCard = Card();
	ASSERT_NE(StepCard, nullptr);
	EXPECT_FALSE(Shown(StepCard->GetStatusRow()));
	Watch->Status = EStatus::Failed;
	Watch->Detail = INVTEXT("r.VSync 0");
	// Setting the fields on the condition tells the card nothing, so each change here is followed
	// by a Refresh.
	StepCard->Refresh();
	EXPECT_TRUE(Shown(StepCard->GetStatusRow()));
	EXPECT_EQ(StepCard->GetStatusIcon()->Icon, EIcon::Warning);
	EXPECT_EQ(StepCard->GetStatusText()->GetText().ToString(), "Failed");
	EXPECT_TRUE(Shown(StepCard->GetStatusDetail()));
	EXPECT_EQ(StepCard->GetStatusDetail()->GetText().ToString(), "r.VSync 0");
	const FNorvaSettingsCoreUIThemeView View = StepCard->GetThemeView();
	EXPECT_EQ(StepCard->GetStatusText()->ColorAndOpacity.GetSpecifiedColor(), View.GetColor(ERole::Danger)) << "restyled in the kind's colour";

	// Going from Failed to Passed on the same card shows that the old detail and the danger colour
	// do not linger.
	Watch->Status = EStatus::Passed;
	Watch->Detail = FText::GetEmpty();
	StepCard->Refresh();
	EXPECT_EQ(StepCard->GetStatusText()->GetText().ToString(), "Passed");
	EXPECT_FALSE(Shown(StepCard->GetStatusDetail())) << "no detail";
	EXPECT_EQ(StepCard->GetStatusText()->ColorAndOpacity.GetSpecifiedColor(), View.GetColor(ERole::Success));

	Watch->Status = EStatus::None;
	StepCard->Refresh();
	EXPECT_FALSE(Shown(StepCard->GetStatusRow()));
}

TEST_F(NorvaLabStepCardTest, ChoicesBecomeButtonsWithTheNextKeyHintBeforeTheFirstPrimaryOnly)
{
	StartTour();
	// Two choices are primary, to show that only the first of them, "Go", gets the key hint.
	Watch->Choices = {{"Why", INVTEXT("Why?"), false}, {"Go", INVTEXT("Go"), true}, {"Later", INVTEXT("Later"), true}};
	ASSERT_TRUE(Guide()->StartChapter("Tour", Player(), false));
	UNorvaLabStepCard* StepCard = Card();
	ASSERT_NE(StepCard, nullptr);
	const TArray<TObjectPtr<UNorvaSettingsCoreUIButton>>& Buttons = StepCard->GetButtons();
	ASSERT_EQ(Buttons.Num(), 3);
	UHorizontalBox* Row = StepCard->GetButtonRow();
	// Three buttons and one hint, in the order Why, hint, Go, Later. Places in the row after the
	// hint are thus one ahead of places in Buttons.
	ASSERT_EQ(Row->GetChildrenCount(), 4);
	EXPECT_EQ(Row->GetChildAt(0), Buttons[0].Get());
	EXPECT_EQ(Row->GetChildAt(1), StepCard->GetNextKeyHint()) << "before the first primary choice";
	EXPECT_EQ(Row->GetChildAt(2), Buttons[1].Get());
	EXPECT_EQ(Row->GetChildAt(3), Buttons[2].Get());
	EXPECT_EQ(StepCard->GetNextKeyHint()->Hint, ENorvaLabHintKey::Next);
	for (UNorvaSettingsCoreUIButton* Button : Buttons)
	{
		// A focusable button could take keyboard focus from the game while the player is moving.
		EXPECT_FALSE(Button->IsFocusable()) << "focus stays in play";
	}
	EXPECT_EQ(Buttons[0]->Variant, ENorvaSettingsCoreUIButtonVariant::Quiet);
	EXPECT_EQ(Buttons[1]->Variant, ENorvaSettingsCoreUIButtonVariant::Primary);

	// Fires the click directly. The third button must report its own id, even though the key hint
	// belongs to the second.
	Buttons[2]->OnClickedNative.Broadcast();
	EXPECT_EQ(Watch->LastChoice, FName("Later"));

	Watch->Choices = {{"Why", INVTEXT("Why?"), false}};
	// Buttons refers to the card's own array, which this rebuilds with a single entry, so
	// Buttons[1] and Buttons[2] must not be used from here on.
	StepCard->Refresh();
	EXPECT_EQ(StepCard->GetButtons().Num(), 1);
	EXPECT_EQ(StepCard->GetNextKeyHint(), nullptr) << "no primary choice";
	Watch->Choices.Reset();
	StepCard->Refresh();
	EXPECT_FALSE(Shown(StepCard->GetButtonRow()));
}
