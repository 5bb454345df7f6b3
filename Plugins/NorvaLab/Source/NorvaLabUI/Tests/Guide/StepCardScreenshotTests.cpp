// The step card in play, drawn at 1920 x 1080 and 1280 x 720 with its header,
// pips, line, the target's hint, prompt, status and choices, and during the done
// moment. Set NORVA_SCREENSHOT_DIR to keep the pictures.

#include "Dock/DockTestFixture.h"
#include "Guide/NorvaLabGuideChapter.h"
#include "Guide/NorvaLabStepCard.h"
#include "Guide/StepCardTestTypes.h"
#include "ShotTestFixture.h"

namespace
{
using ScreenshotTesting::FShot;
using FStepCardShot = TNorvaLabShotTest<FDockTest>;
} // namespace

TEST_P(FStepCardShot, StepCardInPlay)
{
	StartInPlay();
	SetViewSize(GetParam().Width, GetParam().Height);
	UNorvaLabGuideStep* First = FMenuTestLog::Get().Chapters[0]->Steps[0];
	First->Line = INVTEXT("Walk to the glowing mark on the floor ahead of you, then look up at the sign above the door.");
	UStepCardTestTarget* Target = NewObject<UStepCardTestTarget>(First);
	Target->Hint = INVTEXT("The mark is to your left, past the second pillar.");
	First->Target = Target;
	First->PromptLabel = INVTEXT("Interact");
	First->PromptKeyboardKey = EKeys::E;
	First->PromptGamepadKey = EKeys::Gamepad_FaceButton_Left;
	UStepCardTestCondition* Watch = NewObject<UStepCardTestCondition>(First);
	Watch->Choices = {{"Why", INVTEXT("Why?"), false}, {"Next", INVTEXT("Next"), true}};
	Watch->Status = ENorvaLabConditionStatus::Failed;
	Watch->Detail = INVTEXT("r.VSync = 0 (wanted 1)");
	First->Condition = Watch;
	ASSERT_TRUE(Guide()->StartChapter("Tour", Player(), false));
	Draw(TEXT("step-card"), 1);
	UNorvaLabStepCard* Card = Dock()->DockWidget->PlayStepCard;
	ASSERT_NE(Card, nullptr);
	EXPECT_EQ(Card->GetButtons().Num(), 2);

	Watch->MarkReached();
	Draw(TEXT("step-card-done"), 1);
	EXPECT_TRUE(Card->IsShowingDone());
}

INSTANTIATE_TEST_SUITE_P(NorvaLabUI, FStepCardShot, ::testing::Values(FShot{1920, 1080}, FShot{1280, 720}), ScreenshotTesting::ShotName);
