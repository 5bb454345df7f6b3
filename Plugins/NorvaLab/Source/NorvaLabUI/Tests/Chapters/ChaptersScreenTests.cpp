// The chapters screen: headings by product and by section, the Stop row
// while a chapter runs, the selection kept by row id across shows, the
// Start or Continue label, the reset key's restart and the card's size.

#include "Blueprint/WidgetTree.h"
#include "Chapters/ChapterTestFixture.h"
#include "Components/SizeBox.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "Guide/NorvaLabStepPips.h"
#include "Menus/NorvaLabMenuRow.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIPromptBar.h"

namespace
{
// Opens the chapters screen over a guide put into a known state, and reads the result back from
// the widget tree. A test adds chapters, starts the showcase, plays or stops chapters, and opens
// the screen last, so that its first show already meets the progress to be checked. The helpers
// find rows by id and widgets by name, and turn the list and the prompts into plain strings. Focus
// and key presses are sent straight to the row or screen, so no real input is needed.
class FChaptersScreenTest : public FChapterTest
{
protected:
	UChapterTestChaptersScreen* Open()
	{
		UChapterTestChaptersScreen* Screen = Cast<UChapterTestChaptersScreen>(Stack()->PushScreen(UChapterTestChaptersScreen::StaticClass()));
		EXPECT_TRUE(Screen);
		return Screen;
	}
	/** The list as shown: "# heading" or "label | caption", top first. */
	static TArray<FString> ListLines(const UNorvaLabChaptersScreen& Screen)
	{
		TArray<FString> Out;
		const UVerticalBox* List = Cast<UVerticalBox>(Screen.WidgetTree->FindWidget(FName("List")));
		// Without a list widget the result is empty, and children that are neither row nor text
		// are left out.
		for (int32 Index = 0; List && Index < List->GetChildrenCount(); ++Index)
		{
			const UWidget* Child = List->GetChildAt(Index);
			if (const UNorvaLabMenuRow* Row = Cast<UNorvaLabMenuRow>(Child))
			{
				const FString Caption = Row->GetCaption().ToString();
				Out.Add(Caption.IsEmpty() ? Row->Label.ToString() : Row->Label.ToString() + TEXT(" | ") + Caption);
			}
			else if (const UTextBlock* Heading = Cast<UTextBlock>(Child))
			{
				Out.Add(TEXT("# ") + Heading->GetText().ToString());
			}
		}
		return Out;
	}
	// Gives null when no row has the id, which is also how a test checks that a row is gone.
	static UNorvaLabMenuRow* Row(const UNorvaLabChaptersScreen& Screen, FName Id)
	{
		for (UNorvaLabMenuRow* Each : Screen.GetRows())
		{
			if (Each->RowId == Id)
			{
				return Each;
			}
		}
		return nullptr;
	}
	// Raises the row's own focus event in place of moving real focus; selection, detail and
	// prompts are expected to follow it.
	static void Focus(UNorvaLabMenuRow* Target) { Target->OnRowFocusedNative.Broadcast(Target); }
	static TArray<FString> Prompts(const UNorvaLabChaptersScreen& Screen)
	{
		TArray<FString> Out;
		const UNorvaSettingsCoreUIPromptBar* Bar = Cast<UNorvaSettingsCoreUIPromptBar>(Screen.WidgetTree->FindWidget(FName("PromptBar")));
		for (const FNorvaSettingsCoreUIPromptEntry& Entry : Bar->GetEntries())
		{
			Out.Add(Entry.Id.ToString() + TEXT(":") + Entry.Label.ToString());
		}
		return Out;
	}
	/** The list of one or two products, with sections, while the first chapter runs. */
	void CheckGrouping(bool bTwo);
	static UNorvaSettingsCoreUIButton* Button(const UNorvaLabChaptersScreen& Screen, const TCHAR* Name)
	{
		return Cast<UNorvaSettingsCoreUIButton>(Screen.WidgetTree->FindWidget(FName(Name)));
	}
};
} // namespace

// The expected list is built in two parts: the available chapters, which depend on the number of
// products, and a tail of sections that is the same for both.
void FChaptersScreenTest::CheckGrouping(bool bTwo)
{
	AddChapter("Alpha", "Move", TEXT("Move"), 2);
	AddChapter("Alpha", "Look", TEXT("Look"), 1);
	if (bTwo)
	{
		// Sound is added between the Alpha chapters but belongs under Beta, where it is number 1:
		// the numbers start again with each product.
		AddChapter("Beta", "Sound", TEXT("Sound"), 1);
	}
	// Pad and Rumble carry the same reason and must share a heading, while Wheel has its own.
	AddChapter("Alpha", "Pad", TEXT("Pad"), 1)->Reason = INVTEXT("Needs a gamepad");
	AddChapter("Alpha", "Pad2", TEXT("Rumble"), 1)->Reason = INVTEXT("Needs a gamepad");
	UChapterTestChapter* Wheel = AddChapter("Alpha", "Wheel", TEXT("Wheel"), 1);
	Wheel->Reason = INVTEXT("Needs a wheel");
	// With emphasis set, the chapter's status override returns true, and its row is expected to
	// show the error notice checked below.
	Wheel->bEmphasis = true;
	StartShowcase(bTwo);
	ASSERT_TRUE(Guide()->StartChapter("Move", Player(), false));
	Stack()->CloseAllScreens();
	UChapterTestChaptersScreen* Screen = Open();
	ASSERT_TRUE(Screen);
	// The caption is taken from the guide, not spelled out here. It must not be empty, because
	// ListLines leaves out the " | " for an empty caption and the lines would no longer match.
	const FString Status = Guide()->GetChapterStatusText("Move").ToString();
	ASSERT_FALSE(Status.IsEmpty());
	TArray<FString> Expected;
	if (bTwo)
	{
		Expected = {"# Alpha Product", "1  Move | " + Status, "2  Look", "# Beta Product", "1  Sound"};
	}
	else
	{
		Expected = {"1  Move | " + Status, "2  Look"};
	}
	TArray<FString> Lines = ListLines(*Screen);
	// Section chapters are numbered by the guide; their captions are its own.
	ASSERT_EQ(Lines.Num(), Expected.Num() + 6) << FString::Join(Lines, TEXT("\n"));
	// Compares a copy of just the leading lines; the tail is checked line by line by its offset
	// from Expected.Num().
	EXPECT_EQ(TArray<FString>(Lines.GetData(), Expected.Num()), Expected);
	EXPECT_EQ(Lines[Expected.Num()], TEXT("# Needs a gamepad"));
	EXPECT_TRUE(Lines[Expected.Num() + 1].Contains(TEXT("Pad")));
	EXPECT_TRUE(Lines[Expected.Num() + 2].Contains(TEXT("Rumble"))) << "the same reason: no second heading";
	EXPECT_EQ(Lines[Expected.Num() + 3], TEXT("# Needs a wheel"));
	EXPECT_EQ(Lines.Last(), TEXT("Stop the Guide"));
	EXPECT_EQ(Row(*Screen, "Wheel")->GetNotice(), ENorvaSettingsCoreUIRowNotice::Error);
	EXPECT_EQ(Row(*Screen, "Move")->GetNotice(), ENorvaSettingsCoreUIRowNotice::None);
	EXPECT_EQ(Screen->GetSelectedRow(), Row(*Screen, "Move")) << "the first show selects the active chapter";
}

TEST_F(FChaptersScreenTest, OneProductHasNoProductHeadingsAndSectionsGoByReason) { CheckGrouping(false); }

TEST_F(FChaptersScreenTest, TwoProductsHeadTheirChaptersWithTheirNames) { CheckGrouping(true); }

TEST_F(FChaptersScreenTest, TheStopRowStopsTheGuideAndSelectionIsKeptByIdAcrossShows)
{
	AddChapter("Alpha", "Move", TEXT("Move"), 2);
	AddChapter("Alpha", "Look", TEXT("Look"), 1);
	StartShowcase(false);
	// The second chapter is the one running, so selecting it cannot be mistaken for selecting the
	// first row.
	ASSERT_TRUE(Guide()->StartChapter("Look", Player(), false));
	Stack()->CloseAllScreens();
	UChapterTestChaptersScreen* Screen = Open();
	ASSERT_TRUE(Screen);
	EXPECT_EQ(Screen->GetSelectedRow(), Row(*Screen, "Look"));
	EXPECT_EQ(Screen->GetFocusTarget(), Row(*Screen, "Look"));
	EXPECT_EQ(Prompts(*Screen), (TArray<FString>{"Start:Continue", "Restart:Restart", "Back:Back"}));

	// Another row stays selected when the screen shows again.
	Focus(Row(*Screen, "Move"));
	EXPECT_EQ(Screen->GetShownChapter()->ChapterId, FName("Move"));
	EXPECT_EQ(Prompts(*Screen), (TArray<FString>{"Start:Start", "Restart:Restart", "Back:Back"}));
	// Covering the screen and popping the cover makes it show a second time without being created
	// anew.
	Stack()->PushScreen(UMenuTestScreen::StaticClass());
	Stack()->PopScreen();
	ASSERT_EQ(Stack()->GetTopScreen(), Screen);
	// The row is looked up again by id, so the check holds even if the list was rebuilt on the
	// show.
	EXPECT_EQ(Screen->GetSelectedRow(), Row(*Screen, "Move"));
	EXPECT_EQ(Screen->GetShownChapter()->ChapterId, FName("Move"));

	// The Stop row: no Restart, Select, the detail as it was.
	UNorvaLabMenuRow* Stop = Row(*Screen, "StopGuide");
	ASSERT_TRUE(Stop);
	EXPECT_EQ(Stop, Screen->GetRows().Last());
	EXPECT_EQ(Stop->Label.ToString(), TEXT("Stop the Guide"));
	Focus(Stop);
	EXPECT_EQ(Prompts(*Screen), (TArray<FString>{"Start:Select", "Back:Back"}));
	// The Stop row has no chapter of its own, so the detail keeps the one shown before.
	EXPECT_EQ(Screen->GetShownChapter()->ChapterId, FName("Move"));
	Stop->TryActivate();
	EXPECT_FALSE(Guide()->GetActiveChapter());
	EXPECT_FALSE(Row(*Screen, "StopGuide"));
	// Just Move and Look remain: the Stop row leaves with the running chapter, and the screen
	// stays open.
	EXPECT_EQ(Screen->GetRows().Num(), 2);
	EXPECT_EQ(Stack()->GetTopScreen(), Screen);
}

TEST_F(FChaptersScreenTest, StartOrContinueFollowsProgressAndTheResetKeyRestartsOnce)
{
	AddChapter("Alpha", "Fresh", TEXT("Fresh"), 2);
	AddChapter("Alpha", "Half", TEXT("Half"), 2);
	AddChapter("Alpha", "Done", TEXT("Done"), 1);
	StartShowcase(false);
	// Three kinds of progress are made: Done has its single step reached, Half is stopped after
	// the first of two, and Fresh is never started.
	ASSERT_TRUE(Guide()->StartChapter("Done", Player(), false));
	ReachStep();
	ASSERT_TRUE(Guide()->StartChapter("Half", Player(), false));
	ReachStep();
	Guide()->StopChapter();
	// Eight frames are longer than the done moment, so nothing still waiting on it can land on top
	// of the list opened below.
	Frames(8);
	Stack()->CloseAllScreens();
	UChapterTestChaptersScreen* Screen = Open();
	ASSERT_TRUE(Screen);
	UNorvaSettingsCoreUIButton* Start = Button(*Screen, TEXT("StartButton"));
	UNorvaSettingsCoreUIButton* Skip = Button(*Screen, TEXT("SkipButton"));
	// Only a chapter left halfway says Continue; a finished one says Start, like an untouched one.
	// Skip stays hidden in all three cases because no chapter is running.
	const struct
	{
		FName Chapter;
		const TCHAR* Label;
	} Cases[] = {{"Fresh", TEXT("Start")}, {"Half", TEXT("Continue")}, {"Done", TEXT("Start")}};
	for (const auto& Case : Cases)
	{
		Focus(Row(*Screen, Case.Chapter));
		EXPECT_EQ(Start->Label.ToString(), Case.Label) << Case.Chapter.ToString();
		EXPECT_EQ(Skip->GetVisibility(), ESlateVisibility::Collapsed) << Case.Chapter.ToString();
	}

	// Holding the key repeats nothing; a press restarts the shown chapter and closes the screens.
	Focus(Row(*Screen, "Half"));
	// A press marked as a repeat is left unhandled and starts nothing.
	EXPECT_FALSE(Screen->Press(EKeys::R, true));
	EXPECT_FALSE(Guide()->GetActiveChapter());
	EXPECT_TRUE(Screen->Press(EKeys::R));
	ASSERT_TRUE(Guide()->GetActiveChapter());
	EXPECT_EQ(Guide()->GetActiveChapter()->ChapterId, FName("Half"));
	// Half had its first step reached, so continuing would have given index 1.
	EXPECT_EQ(Guide()->GetActiveStepIndex(), 0) << "restarted, not continued at step 2";
	EXPECT_EQ(Stack()->GetScreenCount(), 0);

	// The running chapter: Continue and Skip Chapter.
	Screen = Open();
	ASSERT_TRUE(Screen);
	EXPECT_EQ(Screen->GetShownChapter()->ChapterId, FName("Half"));
	EXPECT_EQ(Button(*Screen, TEXT("StartButton"))->Label.ToString(), TEXT("Continue"));
	UNorvaSettingsCoreUIButton* SkipNow = Button(*Screen, TEXT("SkipButton"));
	EXPECT_EQ(SkipNow->GetVisibility(), ESlateVisibility::Visible);
	SkipNow->HandleClicked();
	// Skipping may leave another chapter running or none, and either is accepted as long as it is
	// not Half. The null check turns "none" into NAME_None.
	EXPECT_NE(Guide()->GetActiveChapter() ? Guide()->GetActiveChapter()->ChapterId : NAME_None, FName("Half"));
	EXPECT_EQ(Stack()->GetTopScreen(), Screen) << "skipping keeps the list open";
}

TEST_F(FChaptersScreenTest, TheCardFitsTheArea)
{
	AddChapter("Alpha", "Move", TEXT("Move"), 1);
	StartShowcase(false);
	UChapterTestChaptersScreen* Screen = Open();
	ASSERT_TRUE(Screen && Screen->bTreeBuilt);
	const FNorvaSettingsCoreUIThemeView View = Screen->GetThemeView();
	const float D = View.DensityScale;
	// One Space6 on each of two opposite sides, scaled by the density like the card itself.
	const float Margin = 2.f * View.GetSizes().Space6 * D;
	const USizeBox* CardBox = Cast<USizeBox>(Screen->WidgetTree->FindWidget(FName("CardBox")));
	ASSERT_TRUE(CardBox);
	// The card is 1280 wide before density, or the area less the margin if that is smaller: 700
	// gives 700 - Margin, 3000 stays at 1280 * D. A zero area stands for a size not known yet and
	// gives the full width with a height limit of 10000.
	const struct
	{
		FVector2D Area;
		float Width;
		float MaxHeight;
	} Cases[] = {{FVector2D(700.0, 600.0), 700.f - Margin, 600.f - Margin}, {FVector2D(0.0, 0.0), 1280.f * D, 10000.f},
		{FVector2D(3000.0, 1200.0), 1280.f * D, 1200.f - Margin}};
	for (const auto& Case : Cases)
	{
		Screen->AreaSize = Case.Area;
		// The area is set first and then announced by hand, as the screen works out the card's
		// size in this call.
		Screen->OnAreaChanged();
		EXPECT_FLOAT_EQ(CardBox->WidthOverride, Case.Width) << Case.Area.X;
		EXPECT_FLOAT_EQ(CardBox->MaxDesiredHeight, Case.MaxHeight) << Case.Area.X;
	}
}

TEST_F(FChaptersScreenTest, EachDetailLineHasOnePipInItsStepsState)
{
	AddChapter("Alpha", "Move", TEXT("Move"), 3);
	StartShowcase(false);
	ASSERT_TRUE(Guide()->StartChapter("Move", Player(), false));
	ReachStep();
	Stack()->CloseAllScreens();
	UChapterTestChaptersScreen* Screen = Open();
	ASSERT_TRUE(Screen);
	const float D = Screen->GetThemeView().DensityScale;
	const UVerticalBox* Steps = Cast<UVerticalBox>(Screen->WidgetTree->FindWidget(FName("DetailSteps")));
	ASSERT_TRUE(Steps);
	ASSERT_EQ(Steps->GetChildrenCount(), 3);
	const ENorvaLabStepState Expected[] = {ENorvaLabStepState::Done, ENorvaLabStepState::Current, ENorvaLabStepState::ToDo};
	for (int32 Index = 0; Index < 3; ++Index)
	{
		const UPanelWidget* Line = Cast<UPanelWidget>(Steps->GetChildAt(Index));
		// The pip is expected as the first child of its line; a line that is no panel gives null
		// and fails the assertion instead of crashing.
		const UNorvaLabStepPips* Pip = Line ? Cast<UNorvaLabStepPips>(Line->GetChildAt(0)) : nullptr;
		ASSERT_TRUE(Pip) << Index;
		EXPECT_EQ(Pip->States, TArray<ENorvaLabStepState>{Expected[Index]}) << Index;
		ASSERT_TRUE(Pip->GetCanvas()) << Index;
		EXPECT_EQ(Pip->GetCanvas()->GetStoredDesiredSize(), FVector2D(10.f * D, 10.f * D)) << Index;
	}

	// Five pips: five dots of 10 with 6 between them.
	UNorvaLabStepPips* Five = Screen->WidgetTree->ConstructWidget<UNorvaLabStepPips>(UNorvaLabStepPips::StaticClass());
	// These pips are in no screen, so TakeWidget builds their Slate widget before the canvas is
	// measured.
	Five->TakeWidget();
	Five->SetStates({ENorvaLabStepState::Done, ENorvaLabStepState::Done, ENorvaLabStepState::Current, ENorvaLabStepState::ToDo,
		ENorvaLabStepState::Skipped});
	// Five dots and four gaps: 5 * 10 + 4 * 6 = 74.
	EXPECT_EQ(Five->GetCanvas()->GetStoredDesiredSize(), FVector2D(74.f * D, 10.f * D));
	Five->SetStates({});
	// With no states the width is 0, not the -6 that counting one gap fewer than dots would give,
	// and the height stays that of one dot.
	EXPECT_EQ(Five->GetCanvas()->GetStoredDesiredSize(), FVector2D(0.f, 10.f * D));
}

TEST_F(FChaptersScreenTest, ALongStepLineWrapsInsideTheCard)
{
	UChapterTestChapter* Chapter = AddChapter("Alpha", "Move", TEXT("Move"), 2);
	// Long enough to need more than one line in the card; the second step keeps its short
	// generated text as the measure of a single line.
	Chapter->Steps[0]->Line = FText::FromString(TEXT("Turn vertical sync on in the settings, then come back and press Next to see what "
													 "changed on the screen and in the panel beside it."));
	StartShowcase(false);
	UChapterTestChaptersScreen* Screen = Open();
	ASSERT_TRUE(Screen);
	// Cached geometry is filled in by layout, so some frames have to pass before positions and
	// sizes mean anything.
	Frames(3);
	const UVerticalBox* Steps = Cast<UVerticalBox>(Screen->WidgetTree->FindWidget(FName("DetailSteps")));
	const USizeBox* CardBox = Cast<USizeBox>(Screen->WidgetTree->FindWidget(FName("CardBox")));
	ASSERT_TRUE(Steps && CardBox && Steps->GetChildrenCount() == 2);
	const UWidget* Long = Steps->GetChildAt(0);
	const UWidget* Short = Steps->GetChildAt(1);
	const FGeometry& Card = CardBox->GetCachedGeometry();
	const FGeometry& Line = Long->GetCachedGeometry();
	// Position plus width is the right edge; the line's must not pass the card's.
	EXPECT_LE(Line.GetAbsolutePosition().X + Line.GetAbsoluteSize().X, Card.GetAbsolutePosition().X + Card.GetAbsoluteSize().X);
	// The wrapped line takes the height of its lines, so the next one starts below them.
	EXPECT_GT(Line.GetAbsoluteSize().Y, 1.5 * Short->GetCachedGeometry().GetAbsoluteSize().Y);
	// Compares the top of the short line with the bottom of the long one: touching is fine,
	// overlapping is not.
	EXPECT_GE(Short->GetCachedGeometry().GetAbsolutePosition().Y, Line.GetAbsolutePosition().Y + Line.GetAbsoluteSize().Y);
}
