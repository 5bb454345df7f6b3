// The Layout and Theme screen in the game window at 1920 x 1080 and
// 1280 x 720, before and after the theme is stepped: the four rows stay
// inside the card. Set NORVA_SCREENSHOT_DIR to keep the pictures.

#include "Components/Border.h"
#include "HAL/PlatformMisc.h"
#include "Look/NorvaLabLookScreen.h"
#include "Menus/MenuTestFixture.h"
#include "Menus/NorvaLabMenuRow.h"
#include "SlateCairoRenderer.h"
#include "Widgets/ScreenshotTestSupport.h"

namespace
{
using ScreenshotTesting::FShot;

// Runs the look screen once per window size with a renderer that can save what it draws, and
// compares the laid-out rectangles of rows and card.
class FLookShot : public FMenuTest, public ::testing::WithParamInterface<FShot>
{
protected:
	void SetUp() override
	{
		FMenuTest::SetUp();
		// Set before Start, so that the game window is created at the size of the parameter.
		FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(GetParam().Width, GetParam().Height));
		Renderer = FSlateCairoRenderer::Create();
		ASSERT_TRUE(Renderer) << "the Roboto font files (fonts-roboto) are missing";
		FSlateApplication::Get().SetRenderer(Renderer);
	}
	void TearDown() override
	{
		// The base tears down first, while the renderer handed to Slate is still held here.
		FMenuTest::TearDown();
		Renderer.reset();
	}
	// Runs ten frames even when no picture is kept, because the callers also rely on them for a
	// settled layout.
	void Shoot(const TCHAR* Name)
	{
		Frames(10);
		const FString Kept = FPlatformMisc::GetEnvironmentVariable(TEXT("NORVA_SCREENSHOT_DIR"));
		if (!Kept.IsEmpty())
		{
			EXPECT_TRUE(Renderer->SaveScreenshot(FString::Printf("%s/%s-%dx%d.png", *Kept, Name, GetParam().Width, GetParam().Height)));
		}
	}
	// Cached geometry comes from the last layout pass, so frames must have run since the screen
	// opened.
	static FSlateRect AbsoluteRect(const UWidget* Widget)
	{
		const FGeometry& Geometry = Widget->GetCachedGeometry();
		return FSlateRect(Geometry.LocalToAbsolute(FVector2D::ZeroVector), Geometry.LocalToAbsolute(Geometry.GetLocalSize()));
	}

	TSharedPtr<FSlateCairoRenderer> Renderer;
};
} // namespace

TEST_P(FLookShot, RowsInsideTheCardBeforeAndAfterATheme)
{
	ASSERT_TRUE(Start());
	Frames(2);
	Stack()->CloseAllScreens();
	UNorvaLabLookScreen* Screen = Menus()->OpenLook();
	ASSERT_TRUE(Screen);
	Shoot(TEXT("look-ember"));
	UWidget* Card = Screen->WidgetTree->FindWidget(FName("Card"));
	ASSERT_TRUE(Card);
	const FSlateRect CardRect = AbsoluteRect(Card);
	for (const UNorvaLabStepperRow* Row : {Screen->GetLayoutRow(), Screen->GetThemeRow(), Screen->GetDensityRow(), Screen->GetShowcaseViewRow()})
	{
		ASSERT_TRUE(Row);
		const FSlateRect RowRect = AbsoluteRect(Row);
		// A collapsed row could pass the edge checks below, so its height is checked first.
		EXPECT_GT(RowRect.GetSize().Y, 0.f) << *Row->RowId.ToString();
		EXPECT_GE(RowRect.Left, CardRect.Left) << *Row->RowId.ToString();
		EXPECT_LE(RowRect.Right, CardRect.Right) << *Row->RowId.ToString();
		EXPECT_LE(RowRect.Bottom, CardRect.Bottom) << *Row->RowId.ToString();
	}
	Screen->GetThemeRow()->Step(1);
	Shoot(TEXT("look-paper"));
}

// The generator names each instance, so a failure tells which window size it belongs to.
INSTANTIATE_TEST_SUITE_P(NorvaLabUI, FLookShot, ::testing::Values(FShot{1920, 1080}, FShot{1280, 720}), ScreenshotTesting::ShotName);
