// The chapter end screen and the chapters screen drawn by the renderer at
// 1920 x 1080 and 1280 x 720 over the test level. Set NORVA_SCREENSHOT_DIR
// to keep the pictures.

#include "Chapters/ChapterTestFixture.h"
#include "Look/NorvaLabLookSubsystem.h"
#include "ShotTestFixture.h"

namespace
{
using ScreenshotTesting::FShot;
using FChapterShot = TNorvaLabShotTest<FChapterTest>;
} // namespace

// Plays a small tour by hand, then draws two screens from it. The end screen gets a written
// summary, so its text is the same on each run, while the chapters screen shows what the guide
// itself recorded. The tour therefore has to be played before the second picture, and leftover
// screens are closed before each drawing.
TEST_P(FChapterShot, ChapterEndAndChapters)
{
	UChapterTestChapter* Move = AddChapter("Alpha", "Move", TEXT("Moving Around"), 3);
	Move->bOffersLookDefaults = true;
	AddChapter("Alpha", "Look", TEXT("Layout and Theme"), 4);
	AddChapter("Alpha", "Sound", TEXT("Sound and Subtitles"), 2);
	AddChapter("Beta", "Panel", TEXT("The Engine Panel"), 5);
	AddChapter("Beta", "Pad", TEXT("Gamepad Rumble"), 2)->Reason = INVTEXT("Needs a gamepad");
	StartShowcase(true);
	ASSERT_TRUE(Guide()->StartChapter("Move", Player(), false));
	ReachStep();
	// Move has three steps: one reached, one skipped, one reached, which finishes it with both
	// kinds of step on record.
	Guide()->SkipStep();
	ReachStep();
	// Eight frames outlast the done moment, so the guide's own end screen has opened by now and is
	// closed here instead of covering the drawn one.
	Frames(8);
	Stack()->CloseAllScreens();

	UNorvaLabLookSubsystem* Look = UNorvaLabLookSubsystem::Get(Loop.GetGameInstance());
	ASSERT_TRUE(Look);
	Look->Layout = "Tabs";
	Look->Theme = "Ember";
	UNorvaLabChapterEndScreen* End = Cast<UNorvaLabChapterEndScreen>(Stack()->CreateScreen(UNorvaLabChapterEndScreen::StaticClass()));
	ASSERT_TRUE(End);
	End->Summary.ChapterId = "Move";
	End->Summary.Title = Move->Title;
	End->Summary.Events = {INVTEXT("Setting Changed"), INVTEXT("Settings Applied"), INVTEXT("Key Rebound")};
	End->Summary.Changes = {INVTEXT("Mouse Sensitivity 1.4"), INVTEXT("Invert Look On")};
	End->Summary.Skipped = {INVTEXT("Moving Around step 2")};
	End->Summary.NextChapterId = "Look";
	End->Summary.NextTitle = INVTEXT("Layout and Theme");
	End->Lines = End->Summary.MakeLines();
	Stack()->PushScreenInstance(End);
	Draw(TEXT("chapter-end"), 4);
	// Next, Back to Defaults, Chapters and Explore: Move offers the defaults and Tabs is not the
	// default layout.
	EXPECT_EQ(End->GetButtons().Num(), 4);
	Stack()->CloseAllScreens();

	ASSERT_TRUE(Guide()->StartChapter("Look", Player(), false));
	ReachStep();
	Frames(8);
	Stack()->CloseAllScreens();
	UNorvaLabChaptersScreen* Chapters = Cast<UNorvaLabChaptersScreen>(Stack()->PushScreen(UNorvaLabChaptersScreen::StaticClass()));
	ASSERT_TRUE(Chapters);
	Draw(TEXT("chapters"), 4);
	// Five chapters, the unavailable one included, plus the Stop row, since "Look" is still
	// running.
	EXPECT_EQ(Chapters->GetRows().Num(), 6);
}

INSTANTIATE_TEST_SUITE_P(NorvaLabUI, FChapterShot, ::testing::Values(FShot{1920, 1080}, FShot{1280, 720}), ScreenshotTesting::ShotName);
