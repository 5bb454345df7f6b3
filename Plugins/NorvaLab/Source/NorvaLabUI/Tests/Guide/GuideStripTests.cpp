// The guide strip in the dock: its layout by height, the second line (status,
// hint, "Done"), the choices with Skip Step and Chapters and the Next key hint
// in play, when the choice row is rebuilt, and the panel key hint.

#include "Chapters/NorvaLabChaptersScreen.h"
#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "Chapters/ChapterTestTypes.h"
#include "Dock/DockTestFixture.h"
#include "Dock/NorvaLabKeyHint.h"
#include "Guide/NorvaLabGuideChapter.h"
#include "Guide/NorvaLabGuideStrip.h"
#include "Guide/NorvaLabStepPips.h"
#include "Guide/StepCardTestTypes.h"
#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"

namespace
{
using EStatus = ENorvaLabConditionStatus;
using ERole = ENorvaSettingsCoreUIColorRole;

// Null counts as not shown, so a button or hint that was never built fails the check instead of
// crashing it. Of the visibilities only Collapsed counts as gone; HitTestInvisible passes. A
// collapsed parent isn't noticed, since only the widget's own value is read.
bool Shown(const UWidget* Widget) { return Widget && Widget->GetVisibility() != ESlateVisibility::Collapsed; }
/** The button's place in the strip: its size box. */
const UWidget* Box(const UNorvaSettingsCoreUIButton* Button) { return Button ? Button->GetParent() : nullptr; }
FString Label(const UNorvaSettingsCoreUIButton* Button) { return Button ? Button->Label.ToString() : FString(TEXT("<none>")); }

class NorvaLabGuideStripTest : public FDockTest
{
protected:
	/** In play with the input tester open, so the strip stands in for the step card; the first step is watched by a condition the test controls. */
	void StartStrip()
	{
		// A second, one-step chapter, put into MoreChapters before StartInPlay() so that a test
		// can switch to it by its id "Quiet".
		Quiet = NewObject<UChapterTestChapter>();
		Kept.Emplace(Quiet);
		Quiet->ChapterId = "Quiet";
		Quiet->bHideProgress = true;
		UNorvaLabGuideStep* Only = NewObject<UNorvaLabGuideStep>(Quiet);
		Only->Line = INVTEXT("Quiet step.");
		Quiet->Steps.Add(Only);
		MoreChapters.Add(Quiet);
		StartInPlay();
		// No step opens the engine panel: the strip stands alone at the bottom.
		for (UNorvaLabGuideStep* Each : FMenuTestLog::Get().Chapters[0]->Steps)
		{
			Each->bOpensPanel = false;
		}
		UNorvaLabGuideStep* First = Step(0);
		// The choices are taken over from Condition(0) before the step's condition is replaced, so
		// Why and Next are still offered while the tests set status, detail and the reached state
		// through Watch. The swap comes before StartChapter, so the step runs with Watch from its
		// start.
		Watch = NewObject<UStepCardTestCondition>(First);
		Watch->Choices = Condition(0)->Choices;
		First->Condition = Watch;
		First->Hint = INVTEXT("Look for the door.");
		Dock()->bShowTester = true;
		ASSERT_TRUE(Guide()->StartChapter("Tour", Player(), false));
		ASSERT_TRUE(Dock()->Layout.bShowStrip);
		ASSERT_NE(Strip(), nullptr);
		// The tests compare paddings and heights with plain numbers such as 48, 24 and 40, which
		// hold only at a density scale of 1.
		ASSERT_FLOAT_EQ(Strip()->GetThemeView().DensityScale, 1.f);
	}
	UNorvaLabGuideStep* Step(int32 Index) const { return FMenuTestLog::Get().Chapters[0]->Steps[Index]; }
	// Null while the dock has no widget; StartStrip() asserts that it is there before the tests
	// use it.
	UNorvaLabGuideStrip* Strip() const { return Dock()->DockWidget ? Dock()->DockWidget->Strip.Get() : nullptr; }
	FString Second() const { return Strip()->SecondText->GetText().ToString(); }
	// Keeps the order of ChoiceButtons, so comparing the result checks the order of the choices as
	// well as their texts.
	TArray<FString> Labels() const
	{
		TArray<FString> Out;
		for (const UNorvaSettingsCoreUIButton* Button : Strip()->ChoiceButtons)
		{
			Out.Add(Label(Button));
		}
		return Out;
	}

	// Both pointers are set by StartStrip() and hold no reference themselves: Watch hangs on the
	// first step as its Condition, and Quiet is also put into Kept.
	UStepCardTestCondition* Watch = nullptr;
	UChapterTestChapter* Quiet = nullptr;
};
} // namespace

TEST_F(NorvaLabGuideStripTest, TheHeightDecidesWhatTheStripShows)
{
	StartStrip();
	UNorvaLabGuideStrip* S = Strip();
	ASSERT_TRUE(S->bInPlay);
	// In play the panel hint is off, so it is switched on here to leave the height as the one
	// thing that decides whether it shows.
	S->SetShowPanelHint(true);
	struct FCase
	{
		float Height;
		float Side;
		float Vertical;
		bool bSecondLine;
		bool bChoicesAndHint;
	};
	// Going down, the second line goes first (80), then the choices and the panel hint (64), while
	// the padding shrinks with them: 88 less 2 x 16 leaves 56 for the content, 80 less 2 x 8
	// leaves 64. The last case repeats 88 after the compact one, to check that growing again
	// brings everything back.
	const FCase Cases[] = {
		{88.f, 48.f, 16.f, true, true},
		{80.f, 48.f, 8.f, false, true},
		{72.f, 48.f, 8.f, false, true},
		{64.f, 16.f, 0.f, false, false},
		{88.f, 48.f, 16.f, true, true},
	};
	for (const FCase& Case : Cases)
	{
		S->SetStripHeight(Case.Height);
		EXPECT_FLOAT_EQ(S->HeightBox->HeightOverride, Case.Height);
		// A size box applies HeightOverride only while this flag is set, so the number alone would
		// not prove that the height takes effect.
		EXPECT_TRUE(S->HeightBox->bOverride_HeightOverride);
		EXPECT_FLOAT_EQ(S->Strip->Padding.Left, Case.Side) << Case.Height;
		EXPECT_FLOAT_EQ(S->Strip->Padding.Right, Case.Side) << Case.Height;
		EXPECT_FLOAT_EQ(S->Strip->Padding.Top, Case.Vertical) << Case.Height;
		EXPECT_FLOAT_EQ(S->Strip->Padding.Bottom, Case.Vertical) << Case.Height;
		EXPECT_EQ(Shown(S->SecondRow), Case.bSecondLine) << Case.Height;
		EXPECT_EQ(Shown(S->ChoiceRow), Case.bChoicesAndHint) << Case.Height;
		EXPECT_EQ(Shown(S->PanelHint), Case.bChoicesAndHint) << Case.Height;
		EXPECT_TRUE(Shown(S->Pips)) << Case.Height;
		EXPECT_TRUE(Shown(S->LineText)) << Case.Height;
		EXPECT_FALSE(Shown(Box(S->SkipButton))) << "in play the Next key moves on, not Skip Step";
		EXPECT_FALSE(Shown(Box(S->ChaptersButton)));
	}
	EXPECT_EQ(S->LineText->GetText().ToString(), "Step 1.");

	// The loop left the strip at 88, so only the in-play flag changes here. Skip Step and Chapters
	// need both conditions: out of play and not compact, as the step down to 64 shows.
	S->SetInPlay(false);
	EXPECT_TRUE(Shown(Box(S->SkipButton))) << "over a screen";
	EXPECT_TRUE(Shown(Box(S->ChaptersButton)));
	S->SetStripHeight(64.f);
	EXPECT_FALSE(Shown(Box(S->SkipButton))) << "compact";
	EXPECT_FALSE(Shown(Box(S->ChaptersButton)));
}

// One strip is taken through its states in order: statuses, due hint, done moment, next step, a
// chapter without progress, no chapter. Each part starts from what the one before left behind.
TEST_F(NorvaLabGuideStripTest, TheSecondLineShowsTheStatusElseTheDueHintAndDoneDuringTheDoneMoment)
{
	StartStrip();
	UNorvaLabGuideStrip* S = Strip();
	EXPECT_FALSE(Shown(S->DoneIcon));
	EXPECT_EQ(Second(), "") << "the hint is not due yet";

	struct FCase
	{
		EStatus Status;
		const TCHAR* Detail;
		const TCHAR* Line;
		ENorvaSettingsCoreUIIcon Icon;
		ERole Role;
	};
	// Only the first line of the detail is shown, after the status and two spaces, and both line
	// endings cut it: "r.VSync = 0\r\nwanted 1" becomes "Failed  r.VSync = 0" with no stray
	// carriage return. When the detail is empty or its first line is, as in "\nsecond", the status
	// stands alone without the spaces.
	const FCase Cases[] = {
		{EStatus::Failed, TEXT("r.VSync = 0\nwanted 1"), TEXT("Failed  r.VSync = 0"), ENorvaSettingsCoreUIIcon::Warning, ERole::Danger},
		{EStatus::Failed, TEXT("r.VSync = 0\r\nwanted 1"), TEXT("Failed  r.VSync = 0"), ENorvaSettingsCoreUIIcon::Warning, ERole::Danger},
		{EStatus::Passed, TEXT(""), TEXT("Passed"), ENorvaSettingsCoreUIIcon::Check, ERole::Success},
		{EStatus::Checking, TEXT("\nsecond"), TEXT("Checking..."), ENorvaSettingsCoreUIIcon::Spinner, ERole::TextMuted},
		{EStatus::NotAvailable, TEXT("no HDR display"), TEXT("Not Available  no HDR display"), ENorvaSettingsCoreUIIcon::Info, ERole::TextMuted},
	};
	for (const FCase& Case : Cases)
	{
		// The fields are written straight into the condition, so the strip is told to read them
		// again by Refresh().
		Watch->Status = Case.Status;
		Watch->Detail = FText::FromString(Case.Detail);
		S->Refresh();
		EXPECT_EQ(Second(), Case.Line);
		EXPECT_TRUE(Shown(S->DoneIcon)) << Case.Line;
		EXPECT_EQ(S->DoneIcon->Icon, Case.Icon) << Case.Line;
		EXPECT_EQ(S->DoneIcon->ColorRole, Case.Role) << Case.Line;
		EXPECT_EQ(S->SecondColor, Case.Role) << Case.Line;
	}

	// A status takes the line before the hint does, so it is cleared first. Detail still holds "no
	// HDR display" from the last case and must not show without a status. There is no Refresh()
	// here on purpose: the strip has to pick up the due hint itself.
	Watch->Status = EStatus::None;
	Frames(305);
	ASSERT_TRUE(Guide()->IsHintDue());
	EXPECT_EQ(Second(), "Look for the door.") << "the strip follows the hint's due event by itself";
	EXPECT_FALSE(Shown(S->DoneIcon));
	EXPECT_EQ(S->SecondColor, ERole::TextMuted);

	// The strip must switch within this call, as no frame runs before the checks. "Done" also
	// replaces the hint, which was on the line until now.
	Watch->MarkReached();
	EXPECT_TRUE(S->bShowingDone);
	EXPECT_EQ(S->LineText->GetText().ToString(), "Step 1.") << "the finished step stays";
	EXPECT_EQ(Second(), "Done");
	EXPECT_TRUE(Shown(S->DoneIcon));
	EXPECT_EQ(S->DoneIcon->Icon, ENorvaSettingsCoreUIIcon::Check);
	EXPECT_EQ(S->DoneIcon->ColorRole, ERole::Success);
	EXPECT_EQ(S->SecondColor, ERole::Success);
	EXPECT_TRUE(S->ChoiceButtons.IsEmpty()) << "no choices during the done moment";
	EXPECT_FALSE(Shown(S->ChoiceRow));
	EXPECT_EQ(S->Pips->States[0], ENorvaLabStepState::Done);

	// Enough frames for the done moment to end, after which the guide's second step is shown.
	Frames(7);
	EXPECT_FALSE(S->bShowingDone);
	EXPECT_EQ(S->LineText->GetText().ToString(), "Step 2.");
	EXPECT_EQ(Second(), "") << "the next step's hint is not due";
	EXPECT_FALSE(Shown(S->DoneIcon));

	// Started while Tour is still running; the strip has to show the new chapter without a
	// Refresh().
	ASSERT_TRUE(Guide()->StartChapter("Quiet", Player(), false));
	EXPECT_EQ(S->LineText->GetText().ToString(), "Quiet step.");
	EXPECT_FALSE(Shown(S->Pips)) << "a chapter that hides its progress";
	Guide()->StopChapter();
	S->Refresh();
	EXPECT_EQ(S->LineText->GetText().ToString(), "") << "no chapter: the plate and the fixed buttons";
	EXPECT_TRUE(S->Pips->States.IsEmpty());
}

TEST_F(NorvaLabGuideStripTest, ChoicesGoToTheGuideSkipStepSkipsAndChaptersOpensTheChaptersScreen)
{
	StartStrip();
	UNorvaLabGuideStrip* S = Strip();
	ASSERT_TRUE(S->bInPlay);
	EXPECT_EQ(S->ChoiceIds, (TArray<FName>{"Why", "Next"}));
	EXPECT_EQ(Labels(), (TArray<FString>{"Why?", "Next"}));
	// A choice with bPrimary set gets the Primary look, another one Quiet.
	EXPECT_EQ(S->ChoiceButtons[0]->Variant, ENorvaSettingsCoreUIButtonVariant::Quiet);
	EXPECT_EQ(S->ChoiceButtons[1]->Variant, ENorvaSettingsCoreUIButtonVariant::Primary);
	EXPECT_FALSE(S->ChoiceButtons[0]->IsFocusable());
	ASSERT_NE(S->NextKeyHint, nullptr) << "in play the Next key stands before the primary choice";
	EXPECT_EQ(S->NextKeyHint->Hint, ENorvaLabHintKey::Next);
	// The row reads: Why's box at 0, the key hint at 1, Next's box at 2. A gap of 24 stands before
	// Why and before the hint, but 8 between the hint and Next, so key and button read as a pair.
	// The paddings sit on the boxes' slots, because the size boxes, not the buttons, are the row's
	// children.
	EXPECT_EQ(S->ChoiceRow->GetChildIndex(S->NextKeyHint), 1);
	EXPECT_EQ(S->ChoiceRow->GetChildAt(2), Box(S->ChoiceButtons[1]));
	EXPECT_EQ(Cast<UHorizontalBoxSlot>(S->NextKeyHint->Slot)->Padding.Left, 24.f);
	EXPECT_EQ(Cast<UHorizontalBoxSlot>(Box(S->ChoiceButtons[1])->Slot)->Padding.Left, 8.f) << "close after its key";
	EXPECT_EQ(Cast<UHorizontalBoxSlot>(Box(S->ChoiceButtons[0])->Slot)->Padding.Left, 24.f);
	EXPECT_FLOAT_EQ(Cast<USizeBox>(Box(S->ChoiceButtons[0]))->HeightOverride, 40.f);

	// The condition receives the choice's id, "Why", not its label "Why?".
	S->ChoiceButtons[0]->Activate();
	EXPECT_EQ(Watch->LastChoice, FName("Why"));

	// In play this button is collapsed, but Activate() still runs its action. Opening the screen
	// takes the strip out of play, and S stays the same widget through the change.
	S->ChaptersButton->Activate();
	ASSERT_NE(Stack()->GetTopScreen(), nullptr);
	EXPECT_TRUE(Stack()->GetTopScreen()->IsA<UNorvaLabChaptersScreen>());
	ASSERT_TRUE(Dock()->Layout.bShowStrip) << "over a screen the strip stays";
	EXPECT_FALSE(S->bInPlay);
	EXPECT_EQ(S->NextKeyHint, nullptr) << "no key hint over a screen";
	EXPECT_EQ(S->ChoiceRow->GetChildrenCount(), 2);
	EXPECT_TRUE(Shown(Box(S->SkipButton)));
	EXPECT_TRUE(Shown(Box(S->ChaptersButton)));
	EXPECT_EQ(Label(S->SkipButton), "Skip Step");
	EXPECT_EQ(Label(S->ChaptersButton), "Chapters");

	// Skipping moves from step 0 to step 1 with no done moment to wait for.
	S->SkipButton->Activate();
	EXPECT_EQ(Guide()->GetActiveStepIndex(), 1);
	EXPECT_TRUE(S->ChoiceIds.IsEmpty()) << "the second step offers none";
	EXPECT_FALSE(Shown(S->ChoiceRow));
}

TEST_F(NorvaLabGuideStripTest, WithoutTheNextChoiceTheNextButtonIsLeftOut)
{
	StartStrip();
	UNorvaLabGuideStrip* S = Strip();
	// Takes effect at once, without Refresh(). The choice is filtered out of the ids and the
	// buttons alike, so the two lists stay in step.
	S->SetShowNextChoice(false);
	EXPECT_EQ(S->ChoiceIds, (TArray<FName>{"Why"}));
	EXPECT_EQ(Labels(), (TArray<FString>{"Why?"}));
	EXPECT_EQ(S->NextKeyHint, nullptr) << "no primary choice left to stand before";
	S->SetShowNextChoice(true);
	EXPECT_EQ(S->ChoiceIds, (TArray<FName>{"Why", "Next"}));
}

TEST_F(NorvaLabGuideStripTest, AChoiceWhoseLabelChangesUnderTheSameIdGetsItsNewLabel)
{
	StartStrip();
	UNorvaLabGuideStrip* S = Strip();
	ASSERT_EQ(Labels(), (TArray<FString>{"Why?", "Next"}));
	// The id stays "Next", so a strip that compared ids alone would keep the old button text.
	Watch->Choices[1].Label = INVTEXT("Keep Going");
	S->Refresh();
	EXPECT_EQ(Labels(), (TArray<FString>{"Why?", "Keep Going"}));

	// Now both choices are primary. The hint belongs before the first of them, so it moves from
	// index 1 to 0, ahead of Why.
	Watch->Choices[0].bPrimary = true;
	S->Refresh();
	EXPECT_EQ(S->ChoiceButtons[0]->Variant, ENorvaSettingsCoreUIButtonVariant::Primary);
	EXPECT_EQ(S->ChoiceRow->GetChildIndex(S->NextKeyHint), 0) << "the key hint moves to the new first primary choice";
}

TEST_F(NorvaLabGuideStripTest, TheChoiceRowIsRebuiltOnlyWhenTheChoicesOrTheInPlayFlagChange)
{
	StartStrip();
	UNorvaLabGuideStrip* S = Strip();
	// Kept to compare identity: equal labels would not tell a kept button from a rebuilt one.
	const TArray<UNorvaSettingsCoreUIButton*> Before = {S->ChoiceButtons[0], S->ChoiceButtons[1]};
	const UNorvaLabKeyHint* Hint = S->NextKeyHint;
	// Three ways to refresh with nothing changed, none of which may replace a button or the key
	// hint.
	S->Refresh();
	S->RefreshChoices();
	Dock()->Refresh();
	ASSERT_EQ(S->ChoiceButtons.Num(), 2);
	EXPECT_EQ(S->ChoiceButtons[0], Before[0]) << "the same buttons are kept";
	EXPECT_EQ(S->ChoiceButtons[1], Before[1]);
	EXPECT_EQ(S->NextKeyHint, Hint);

	S->SetInPlay(false);
	ASSERT_EQ(S->ChoiceButtons.Num(), 2);
	EXPECT_NE(S->ChoiceButtons[1], Before[1]) << "the in-play flag changed";
	EXPECT_EQ(S->NextKeyHint, nullptr);

	const UNorvaSettingsCoreUIButton* Kept = S->ChoiceButtons[0];
	// The new choice goes to the end and leaves the first two as they were, yet the first button
	// is replaced too: a change rebuilds the whole row, so button pointers must not be held across
	// it.
	Watch->Choices.Add({"More", INVTEXT("More"), false});
	S->Refresh();
	EXPECT_EQ(S->ChoiceIds, (TArray<FName>{"Why", "Next", "More"}));
	EXPECT_NE(S->ChoiceButtons[0], Kept) << "the ids changed";
}

TEST_F(NorvaLabGuideStripTest, ThePanelHintShowsOverAScreenWhereThePlayHintsAreGone)
{
	StartStrip();
	UNorvaLabGuideStrip* S = Strip();
	EXPECT_FALSE(S->bShowPanelHint) << "in play the play hints carry the panel key";
	EXPECT_FALSE(Shown(S->PanelHint));

	S->ChaptersButton->Activate();
	ASSERT_EQ(Dock()->Form, ENorvaLabDockForm::Screen);
	EXPECT_TRUE(S->bShowPanelHint);
	// Visible, but mouse clicks pass through it.
	EXPECT_EQ(S->PanelHint->GetVisibility(), ESlateVisibility::HitTestInvisible);
	EXPECT_EQ(S->PanelHint->Hint, ENorvaLabHintKey::Lab);
	EXPECT_EQ(S->PanelHint->Key, EKeys::F6);
	EXPECT_EQ(S->PanelHint->LabelText->GetText().ToString(), "Panel");
	EXPECT_EQ(Cast<UHorizontalBoxSlot>(S->PanelHint->Slot)->Padding.Left, 24.f);

	// The hint is still asked for, since bShowPanelHint follows the dock's form; the compact
	// height alone hides it.
	S->SetStripHeight(64.f);
	EXPECT_FALSE(Shown(S->PanelHint)) << "compact";
}
