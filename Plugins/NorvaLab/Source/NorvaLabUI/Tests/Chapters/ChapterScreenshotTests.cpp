// The chapter end screen and the chapters screen drawn by the renderer at
// 1920 x 1080 and 1280 x 720 over the test level. Set NORVA_SCREENSHOT_DIR
// to keep the pictures.

#include "Chapters/ChapterTestFixture.h"
#include "GameWindowFacts.h"
#include "HAL/PlatformMisc.h"
#include "Look/NorvaLabLookSubsystem.h"
#include "SlateCairoRenderer.h"
#include "Widgets/ScreenshotTestSupport.h"

namespace
{
using ScreenshotTesting::FShot;

class FChapterShot : public FChapterTest, public ::testing::WithParamInterface<FShot>
{
protected:
	void SetUp() override
	{
		FChapterTest::SetUp();
		FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(GetParam().Width, GetParam().Height));
		Renderer = FSlateCairoRenderer::Create();
		ASSERT_TRUE(Renderer) << "the Roboto font files (fonts-roboto) are missing";
		FSlateApplication::Get().SetRenderer(Renderer);
	}
	void TearDown() override
	{
		FChapterTest::TearDown();
		Renderer.reset();
	}
	void Draw(const TCHAR* Name)
	{
		Frames(4);
		ASSERT_EQ(Renderer->GetWidth(), GetParam().Width);
		ASSERT_EQ(Renderer->GetHeight(), GetParam().Height);
		const FString Kept = FPlatformMisc::GetEnvironmentVariable(TEXT("NORVA_SCREENSHOT_DIR"));
		if (!Kept.IsEmpty())
		{
			EXPECT_TRUE(Renderer->SaveScreenshot(FString::Printf(TEXT("%s/%s-%dx%d.png"), *Kept, Name, GetParam().Width, GetParam().Height)));
		}
	}

	TSharedPtr<FSlateCairoRenderer> Renderer;
};
} // namespace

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
	Guide()->SkipStep();
	ReachStep();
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
	Draw(TEXT("chapter-end"));
	EXPECT_EQ(End->GetButtons().Num(), 4);
	Stack()->CloseAllScreens();

	ASSERT_TRUE(Guide()->StartChapter("Look", Player(), false));
	ReachStep();
	Frames(8);
	Stack()->CloseAllScreens();
	UNorvaLabChaptersScreen* Chapters = Cast<UNorvaLabChaptersScreen>(Stack()->PushScreen(UNorvaLabChaptersScreen::StaticClass()));
	ASSERT_TRUE(Chapters);
	Draw(TEXT("chapters"));
	EXPECT_EQ(Chapters->GetRows().Num(), 6);
}

INSTANTIATE_TEST_SUITE_P(NorvaLabUI, FChapterShot, ::testing::Values(FShot{1920, 1080}, FShot{1280, 720}), ScreenshotTesting::ShotName);
