// The guide UI subsystem: the done moment after a reached step and what
// cuts it short, the chapter end screen after it (or on the next tick), and
// the spoken step line with the player prefix.

#include "Chapters/ChapterTestFixture.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformTime.h"
#include "Narration/NorvaSettingsCoreUINarrationSubsystem.h"

namespace
{
class FGuideUITest : public FChapterTest
{
protected:
	void TearDown() override
	{
		GuideUIHandleReset();
		FChapterTest::TearDown();
	}
	/** Counts the done-moment events from now on. */
	void CountChanges()
	{
		Changes = 0;
		ChangeHandle = GuideUI()->OnDoneMomentChanged.AddLambda([this] { ++Changes; });
	}
	void GuideUIHandleReset()
	{
		if (ChangeHandle.IsValid() && GuideUI())
		{
			GuideUI()->OnDoneMomentChanged.Remove(ChangeHandle);
		}
		ChangeHandle.Reset();
	}
	FName EndScreenChapter() const
	{
		const UNorvaLabChapterEndScreen* Screen = TopScreen<UNorvaLabChapterEndScreen>();
		return Screen ? Screen->Summary.ChapterId : NAME_None;
	}

	int32 Changes = 0;
	FDelegateHandle ChangeHandle;
};
} // namespace

TEST_F(FGuideUITest, AReachedStepStaysDoneForItsMomentUnlessAnotherStartCutsIt)
{
	UChapterTestChapter* Tour = AddChapter("Alpha", "Tour", TEXT("Tour"), 3);
	UChapterTestChapter* Hidden = AddChapter("Alpha", "Hidden", TEXT("Hidden"), 2);
	Hidden->bHideProgress = true;
	StartShowcase(false);
	ASSERT_TRUE(GuideUI());
	CountChanges();

	ASSERT_TRUE(Guide()->StartChapter("Tour", Player(), false));
	ReachStep();
	EXPECT_EQ(Guide()->GetActiveStepIndex(), 1) << "the next step starts at once";
	EXPECT_EQ(GuideUI()->GetDoneStepIndex(), 0) << "while the reached step is still shown as done";
	EXPECT_EQ(GuideUI()->GetDoneChapter().Get(), Tour);
	EXPECT_EQ(GuideUI()->GetDonePlayer().Get(), Player());
	EXPECT_TRUE(GuideUI()->HasValidDoneMoment());
	EXPECT_EQ(Changes, 1);
	Frames(5);
	EXPECT_EQ(GuideUI()->GetDoneStepIndex(), 0) << "0.5 s in";
	Frames(2);
	EXPECT_EQ(GuideUI()->GetDoneStepIndex(), -1) << "0.7 s in";
	EXPECT_FALSE(GuideUI()->GetDoneChapter().IsValid());
	EXPECT_EQ(Changes, 2);

	// A restart begins at step 0 again: the running done moment ends at once.
	ReachStep();
	ASSERT_EQ(GuideUI()->GetDoneStepIndex(), 1);
	ASSERT_TRUE(Guide()->StartChapter("Tour", Player(), true));
	EXPECT_EQ(GuideUI()->GetDoneStepIndex(), -1);
	EXPECT_EQ(Changes, 4);
	Frames(8);
	EXPECT_EQ(Changes, 4) << "the stopped timer does not end it again";

	// A chapter that hides its progress has no done moment.
	ASSERT_TRUE(Guide()->StartChapter("Hidden", Player(), false));
	ReachStep();
	EXPECT_EQ(GuideUI()->GetDoneStepIndex(), -1);
	EXPECT_EQ(Changes, 4);
}

TEST_F(FGuideUITest, TheChapterEndScreenOpensAfterTheLastDoneMomentOrOnTheNextTick)
{
	AddChapter("Alpha", "First", TEXT("First"), 1);
	UChapterTestChapter* Second = AddChapter("Alpha", "Second", TEXT("Second"), 1);
	Second->EndScreenClass = UChapterTestEndScreen::StaticClass();
	UChapterTestChapter* Third = AddChapter("Alpha", "Third", TEXT("Third"), 1);
	Third->EndScreenClass = UMenuTestScreen::StaticClass();
	StartShowcase(false);

	// Reached: the screen waits for the 0.6 s done moment.
	ASSERT_TRUE(Guide()->StartChapter("First", Player(), false));
	ReachStep();
	ASSERT_FALSE(Guide()->GetActiveChapter());
	Frames(5);
	EXPECT_EQ(Stack()->GetScreenCount(), 0) << "not before the done moment ends";
	Frames(2);
	ASSERT_EQ(EndScreenChapter(), FName("First"));
	const UNorvaLabChapterEndScreen* Screen = TopScreen<UNorvaLabChapterEndScreen>();
	EXPECT_EQ(Screen->GetClass(), UNorvaLabChapterEndScreen::StaticClass());
	EXPECT_EQ(Screen->Summary.NextChapterId, FName("Second"));
	EXPECT_EQ(Screen->Lines.Num(), Screen->Summary.MakeLines().Num());
	Stack()->CloseAllScreens();

	// Skipped: no done moment, the screen opens on the next tick, of the chapter's own class.
	ASSERT_TRUE(Guide()->StartChapter("Second", Player(), false));
	Guide()->SkipStep();
	EXPECT_EQ(Stack()->GetScreenCount(), 0);
	Frames(1);
	ASSERT_EQ(EndScreenChapter(), FName("Second"));
	EXPECT_EQ(Stack()->GetTopScreen()->GetClass(), UChapterTestEndScreen::StaticClass());
	Stack()->CloseAllScreens();

	// A class that is no chapter end screen gets the default one.
	ASSERT_TRUE(Guide()->StartChapter("Third", Player(), false));
	Guide()->SkipStep();
	Frames(1);
	ASSERT_EQ(EndScreenChapter(), FName("Third"));
	EXPECT_EQ(Stack()->GetTopScreen()->GetClass(), UNorvaLabChapterEndScreen::StaticClass());
	Stack()->CloseAllScreens();

	// Another chapter started before the screen could open: none opens.
	ASSERT_TRUE(Guide()->StartChapter("First", Player(), true));
	ReachStep();
	ASSERT_TRUE(Guide()->StartChapter("Second", Player(), true));
	Frames(8);
	EXPECT_EQ(Stack()->GetScreenCount(), 0);
	Guide()->SkipStep();
	Frames(1);
	EXPECT_EQ(EndScreenChapter(), FName("Second")) << "the later chapter's end still shows";
}

TEST_F(FGuideUITest, StepLinesAndDueHintsAreSpokenWithThePlayerPrefixForTwoPlayers)
{
	// The speech queue keeps time by the platform clock: it moves with the frames here.
	FScopedTestClock Clock;
	AddChapter("Alpha", "Tour", TEXT("Tour"), 2);
	UChapterTestChapter* Quiet = AddChapter("Alpha", "Quiet", TEXT("Quiet"), 1);
	Quiet->Steps[0]->Line = FText::GetEmpty();
	StartShowcase(false);
	FString Error;
	ASSERT_TRUE(Loop.GetGameInstance()->CreateLocalPlayer(-1, Error, true)) << *Error;
	IConsoleVariable* NarrationOn = IConsoleManager::Get().FindConsoleVariable(TEXT("norva.ui.narration"), false);
	ASSERT_TRUE(NarrationOn);
	FSlateApplication::Get().GetAccessibleMessageHandler()->SetActive(true);
	NarrationOn->Set(TEXT("1"), ECVF_SetByConsole);
	UNorvaSettingsCoreUINarrationSubsystem* Narration = UNorvaSettingsCoreUINarrationSubsystem::Get(Loop.GetGameInstance());
	ASSERT_TRUE(Narration);
	Narration->RefreshFromPreferences();
	FSlateApplication::Get().GetAccessibleMessageHandler()->ClearAnnouncementsForTest();

	const bool bNarrating = Narration->IsNarrating();
	ASSERT_TRUE(Guide()->StartChapter("Tour", Player(), false));
	Frames(1);
	const TArray<FString> Lines = FSlateApplication::Get().GetAccessibleMessageHandler()->GetAnnouncementsForTest();
	for (int32 Frame = 0; Frame < 301; ++Frame)
	{
		Clock.Advance(0.1);
		Frames(1);
	}
	const TArray<FString> Heard = FSlateApplication::Get().GetAccessibleMessageHandler()->GetAnnouncementsForTest();
	// A step without a line says nothing, not a bare "Player 1.".
	ASSERT_TRUE(Guide()->StartChapter("Quiet", Player(), false));
	for (int32 Frame = 0; Frame < 40; ++Frame)
	{
		Clock.Advance(0.1);
		Frames(1);
	}
	const int32 HeardAfterQuiet = FSlateApplication::Get().GetAccessibleMessageHandler()->GetAnnouncementsForTest().Num();
	NarrationOn->Unset(ECVF_SetByConsole);
	FSlateApplication::Get().GetAccessibleMessageHandler()->SetActive(false);
	Narration->RefreshFromPreferences();
	ASSERT_TRUE(bNarrating);
	EXPECT_EQ(Lines, TArray<FString>{TEXT("Player 1. Tour step 1.")});
	EXPECT_EQ(Heard, (TArray<FString>{TEXT("Player 1. Tour step 1."), TEXT("Player 1. Tour hint 1.")})) << "the hint once due, after 30 s";
	EXPECT_EQ(HeardAfterQuiet, Heard.Num());
}
