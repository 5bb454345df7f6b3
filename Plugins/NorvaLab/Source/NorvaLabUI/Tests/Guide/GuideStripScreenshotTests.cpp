// The guide strip in play (the input tester open, so the strip stands in for
// the step card), drawn at 1920 x 1080 and 1280 x 720 with its pips, line,
// status line, choices and Next key hint, then during the done moment. Set
// NORVA_SCREENSHOT_DIR to keep the pictures. Last, over the chapters screen.

#include "Chapters/NorvaLabChaptersScreen.h"
#include "Dock/DockTestFixture.h"
#include "Guide/NorvaLabGuideChapter.h"
#include "Guide/NorvaLabGuideStrip.h"
#include "Guide/StepCardTestTypes.h"
#include "ShotTestFixture.h"

namespace
{
using ScreenshotTesting::FShot;
using FGuideStripShot = TNorvaLabShotTest<FDockTest>;
} // namespace

TEST_P(FGuideStripShot, GuideStripInPlay)
{
	StartInPlay();
	SetViewSize(GetParam().Width, GetParam().Height);
	for (UNorvaLabGuideStep* Each : FMenuTestLog::Get().Chapters[0]->Steps)
	{
		Each->bOpensPanel = false;
	}
	UNorvaLabGuideStep* First = FMenuTestLog::Get().Chapters[0]->Steps[0];
	First->Line = INVTEXT("Turn vertical sync on in the settings, then come back and press Next to see what changed.");
	UStepCardTestCondition* Watch = NewObject<UStepCardTestCondition>(First);
	Watch->Choices = {{"Why", INVTEXT("Why?"), false}, {"Next", INVTEXT("Next"), true}};
	Watch->Status = ENorvaLabConditionStatus::Failed;
	Watch->Detail = INVTEXT("r.VSync = 0 (wanted 1)\nset by the settings file");
	First->Condition = Watch;
	Dock()->bShowTester = true;
	ASSERT_TRUE(Guide()->StartChapter("Tour", Player(), false));
	Draw(TEXT("guide-strip"), 1);
	UNorvaLabGuideStrip* Strip = Dock()->DockWidget->Strip;
	ASSERT_NE(Strip, nullptr);
	EXPECT_TRUE(Strip->bInPlay);
	EXPECT_EQ(Strip->ChoiceButtons.Num(), 2);
	EXPECT_NE(Strip->NextKeyHint, nullptr);

	Watch->MarkReached();
	Draw(TEXT("guide-strip-done"), 1);
	EXPECT_TRUE(Strip->bShowingDone);

	// Over a screen the strip offers Skip Step, Chapters and the panel key.
	Frames(7);
	Guide()->StartChapter("Tour", Player(), true);
	Stack()->PushScreen(UNorvaLabChaptersScreen::StaticClass());
	Draw(TEXT("guide-strip-screen"), 3);
	EXPECT_FALSE(Strip->bInPlay);
	EXPECT_TRUE(Strip->bShowPanelHint);
}

INSTANTIATE_TEST_SUITE_P(NorvaLabUI, FGuideStripShot, ::testing::Values(FShot{1920, 1080}, FShot{1280, 720}), ScreenshotTesting::ShotName);
