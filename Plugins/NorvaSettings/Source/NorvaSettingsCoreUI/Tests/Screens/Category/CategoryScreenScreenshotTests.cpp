// A category screen with three categories of twenty rows in the tabs, rail
// and drawer layouts, in the Ember theme, at 1920 x 1080 and 1280 x 720
// (the 1080p layout under the viewport's DPI scale): header, list,
// description and footer lie inside the screen. Set NORVA_SCREENSHOT_DIR to
// keep the pictures.

#include "CategoryScreenTestTypes.h"
#include "Widgets/ScreenshotTestSupport.h"
#include "Widgets/WidgetTestSupport.h"

#include "Components/TextBlock.h"
#include "Widgets/NorvaSettingsCoreUITextField.h"

#include "Components/Panels.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformMisc.h"
#include "Navigation/NorvaSettingsCoreUICategoryNav.h"
#include "Navigation/NorvaSettingsCoreUITiles.h"
#include "Widgets/Layout/SDPIScaler.h"

namespace
{
using ScreenshotTesting::FShot;

// Each TEST_P below runs once per shot size. A test builds its screen with MakeScreen, shows it in
// a real window, ticks until the layout settles and then hands the parts to ExpectInside, which
// reads the geometry Slate cached in those ticks.
class FCategoryScreenShot : public WidgetTesting::TRenderedTest<WidgetTesting::FWidgetTest>, public ::testing::WithParamInterface<FShot>
{
protected:
	void TearDown() override
	{
		// Undoes the layout a test chose while the fixture is still up, so that the choice does
		// not outlive the test.
		Theme->SetLayout(NAME_None);
		TRenderedTest::TearDown();
	}

	// Returns a screen that is filled but not yet shown, so a test can still add entries,
	// summaries or a start category before TakeWidget builds the widgets. All three categories get
	// the same twenty items, so an item name alone does not tell the category.
	UTestCategoryScreen* MakeScreen()
	{
		UTestCategoryScreen* Screen =
			CreateWidget<UTestCategoryScreen>(Loop.GetGameInstance()->GetFirstLocalPlayerController(), UTestCategoryScreen::StaticClass());
		// No parent widget refers to the screen yet; the strong pointer keeps the garbage
		// collector from taking it.
		Held.Add(TStrongObjectPtr<UObject>(Screen));
		Screen->ScreenTitle = FText::FromString("Settings");
		const char* Names[] = {"Display", "Graphics", "Audio"};
		const char* Rows[][2] = {{"Window mode", "Fullscreen"}, {"Resolution", "1920 x 1080"}, {"Frame rate limit", "144"}, {"Vertical sync", "Off"},
			{"Field of view", "90"}, {"Brightness", "50"}, {"Motion blur", "Low"}, {"Film grain", "Off"}, {"Screen margins", "100%"},
			{"Texture quality", "High"}, {"Shadow quality", "Medium"}, {"Anti-aliasing", "Temporal"}, {"Ambient occlusion", "On"},
			{"Reflections", "Screen space"}, {"Foliage density", "High"}, {"View distance", "Far"}, {"Upscaling", "Off"},
			{"Sharpening", "40"}, {"Chromatic aberration", "Off"}, {"Depth of field", "On"}};
		for (const char* Name : Names)
		{
			FNorvaSettingsCoreUICategory Category;
			Category.Name = FText::FromString(Name);
			Category.Id = FName(Name);
			Screen->Given.Add(Category);
			// The key must be the text of the category's Name, because BuildRows and
			// AddEntriesForRows look the specs up by it.
			TArray<FTestRowSpec>& Specs = Screen->RowSpecs.FindOrAdd(Name);
			for (const auto& Row : Rows)
			{
				FTestRowSpec Spec;
				Spec.Item = FName(Row[0]);
				Specs.Add(Spec);
				// Values are stored per item, not per category: the second and third category
				// write the same value to the same key again.
				Screen->Values.Add(Spec.Item, Row[1]);
			}
		}
		FNorvaSettingsCoreUIDetailFact Cost;
		Cost.Icon = ENorvaSettingsCoreUIIcon::Dot;
		Cost.IconColor = ENorvaSettingsCoreUIColorRole::Pending;
		Cost.Text = FText::FromString("Takes effect at once.");
		// DescribeItem appends this to the description of a row, so the description panel is
		// measured with a fact in it.
		Screen->Facts.Add(Cost);
		return Screen;
	}
	static void ExpectInside(const UWidget* Part, const FShot& Shot, const char* Layout, const char* Name)
	{
		// ASSERT leaves this helper only. It prevents a null dereference here, but the calling
		// test goes on to its next part.
		ASSERT_TRUE(Part) << Layout << " " << Name;
		const FGeometry& Geometry = Part->GetCachedGeometry();
		const FVector2D TopLeft = Geometry.GetAbsolutePosition();
		const FVector2D Size = Geometry.GetAbsoluteSize();
		// A part that was never laid out has no size and would pass the four edge checks at 0, 0,
		// so an empty area has to fail first.
		EXPECT_GT(Size.X * Size.Y, 0.0) << Layout << " " << Name;
		EXPECT_GE(TopLeft.X, -0.5) << Layout << " " << Name;
		EXPECT_GE(TopLeft.Y, -0.5) << Layout << " " << Name;
		// Absolute geometry is in window pixels after the DPI scale, hence the comparison with the
		// shot's own size. Half a pixel is allowed for rounding: at 1280 x 720 a right edge of
		// 1280.4 passes and 1281 fails.
		EXPECT_LE(TopLeft.X + Size.X, Shot.Width + 0.5) << Layout << " " << Name;
		EXPECT_LE(TopLeft.Y + Size.Y, Shot.Height + 0.5) << Layout << " " << Name;
	}
};
} // namespace

TEST_P(FCategoryScreenShot, TabsRailAndDrawerPlaceTheScreensPartsInsideIt)
{
	const FShot Shot = GetParam();
	// 720 / 1080 gives 0.667, and a 1280 x 720 window divided by that is again 1920 x 1080 of
	// layout space. The 1080p shot has scale 1.
	const float Scale = Shot.Height / 1080.f;
	const FString Kept = FPlatformMisc::GetEnvironmentVariable(TEXT("NORVA_SCREENSHOT_DIR"));
	for (const char* Layout : {"Tabs", "Rail", "Drawer"})
	{
		Theme->SetLayout(FName(Layout));
		UTestCategoryScreen* Screen = MakeScreen();
		Screen->StartAtCategory(1);
		// Stays at the unscaled size for both shots, since the scaler shrinks the finished layout
		// and the screen itself has 1920 x 1080 units to fill.
		Screen->AreaSize = FVector2D(1920.0, 1080.0);
		if (Window)
		{
			// One window at a time: the picture is the last window drawn.
			FSlateApplication::Get().RequestDestroyWindow(Window.ToSharedRef());
		}
		Show(SNew(SDPIScaler).DPIScale(Scale)[Screen->TakeWidget()], FVector2D(Shot.Width, Shot.Height));
		// No screen stack pushes this screen, so the test has to make the call itself, after the
		// widgets exist.
		Screen->OnShown();
		// Wrapped texts take their height once they know their width.
		for (int32 Frame = 0; Frame < 3; ++Frame)
		{
			FSlateApplication::Get().Tick(0.f);
		}
		// Without this check a layout that was not taken up would measure and save the wrong
		// arrangement under this layout's name.
		ASSERT_EQ(Screen->LayoutName, FName(Layout));
		if (!Kept.IsEmpty())
		{
			FString File = FString(Layout).ToLower();
			// The layout and size are part of the name, as in category-screen-rail-1280x720.png,
			// so the runs do not overwrite each other.
			ASSERT_TRUE(Renderer->SaveScreenshot(FString::Printf(TEXT("%s/category-screen-%s-%dx%d.png"), *Kept, *File, Shot.Width, Shot.Height)));
		}
		ExpectInside(Screen->TitleText, Shot, Layout, "title");
		ExpectInside(Screen->ActiveNavigation, Shot, Layout, "navigation");
		ExpectInside(Screen->ListPanel, Shot, Layout, "list");
		ExpectInside(Screen->DescriptionPanel, Shot, Layout, "description");
		// The row is held weakly; if nothing took the focus, Get returns null and the helper
		// reports it as a missing first row.
		ExpectInside(Screen->FocusedRow.Get(), Shot, Layout, "first row");
	}
}

TEST_P(FCategoryScreenShot, ASearchInProgressListsItsResultsWithTheirPlaces)
{
	const FShot Shot = GetParam();
	const FString Kept = FPlatformMisc::GetEnvironmentVariable(TEXT("NORVA_SCREENSHOT_DIR"));
	UTestCategoryScreen* Screen = MakeScreen();
	// Walks the categories already given, so it must follow MakeScreen. It makes 3 x 20 = 60
	// entries.
	Screen->AddEntriesForRows();
	Screen->StartAtCategory(1);
	Screen->AreaSize = FVector2D(1920.0, 1080.0);
	Show(SNew(SDPIScaler).DPIScale(Shot.Height / 1080.f)[Screen->TakeWidget()], FVector2D(Shot.Width, Shot.Height));
	Screen->OnShown();
	ASSERT_TRUE(Screen->IsSearchAvailable());
	Screen->OpenSearch();
	Screen->SearchField->SetText(FText::FromString("sh"));
	Screen->RunSearch();
	for (int32 Frame = 0; Frame < 3; ++Frame)
	{
		FSlateApplication::Get().Tick(0.f);
	}
	ASSERT_EQ(Screen->SearchState, 1);
	// Of the twenty names only "Shadow quality" and "Sharpening" contain "sh", and 2 x 3
	// categories gives 6: equal items of different categories stay separate results.
	ASSERT_EQ(Screen->ListRows.Num(), 6) << "shadows and sharpening in three categories";
	if (!Kept.IsEmpty())
	{
		ASSERT_TRUE(Renderer->SaveScreenshot(FString::Printf(TEXT("%s/category-screen-search-%dx%d.png"), *Kept, Shot.Width, Shot.Height)));
	}
	ExpectInside(Screen->SearchField, Shot, "search", "field");
	ExpectInside(Screen->SearchCount, Shot, "search", "count");
	ExpectInside(Screen->ListRows[0], Shot, "search", "first result");
	ExpectInside(Screen->ListRows[0]->CaptionText, Shot, "search", "first caption");
	EXPECT_EQ(Screen->SearchCount->GetText().ToString(), FString("6 results"));
}

TEST_P(FCategoryScreenShot, TheHubsTilesShowTwoLinesOfSummary)
{
	const FShot Shot = GetParam();
	const FString Kept = FPlatformMisc::GetEnvironmentVariable(TEXT("NORVA_SCREENSHOT_DIR"));
	Theme->SetLayout(FName("Hub"));
	UTestCategoryScreen* Screen = MakeScreen();
	const char* Parts[][4] = {{"Fullscreen", "1920 x 1080", "144 fps", "Vsync off"}, {"High textures", "Medium shadows", "Temporal AA", "Far view"},
		{"Master 80%", "Music 60%", "Effects 90%", "Voice 100%"}};
	// Parts is indexed by category and must have a line for each one in Given. The summaries go in
	// before TakeWidget builds the tiles.
	for (int32 Index = 0; Index < Screen->Given.Num(); ++Index)
	{
		for (const char* Part : Parts[Index])
		{
			Screen->Given[Index].SummaryParts.Add(FText::FromString(Part));
		}
	}
	Screen->AreaSize = FVector2D(1920.0, 1080.0);
	Show(SNew(SDPIScaler).DPIScale(Shot.Height / 1080.f)[Screen->TakeWidget()], FVector2D(Shot.Width, Shot.Height));
	Screen->OnShown();
	for (int32 Frame = 0; Frame < 3; ++Frame)
	{
		FSlateApplication::Get().Tick(0.f);
	}
	ASSERT_EQ(Screen->LayoutName, FName("Hub"));
	ASSERT_TRUE(Screen->HubTiles && Screen->HubTiles->Tiles.Num() == 3);
	if (!Kept.IsEmpty())
	{
		ASSERT_TRUE(Renderer->SaveScreenshot(FString::Printf(TEXT("%s/category-screen-hub-%dx%d.png"), *Kept, Shot.Width, Shot.Height)));
	}
	for (const UNorvaSettingsCoreUITile* Tile : Screen->HubTiles->Tiles)
	{
		ExpectInside(Tile, Shot, "hub", "tile");
		const FString Summary = Tile->SummaryText->GetText().ToString();
		EXPECT_TRUE(Summary.Contains(TEXT("\n"))) << "two lines: " << *Summary;
		const TSharedPtr<SWidget> Text = Tile->SummaryText->GetCachedWidget();
		ASSERT_TRUE(Text);
		// Both heights are in local units, so the DPI scale does not matter. A tile lower than the
		// text's desired height would cut off the second line; 0.01 absorbs rounding.
		EXPECT_GE(Tile->SummaryText->GetCachedGeometry().GetLocalSize().Y + 0.01, Text->GetDesiredSize().Y) << "both lines fit in the tile";
	}
}

INSTANTIATE_TEST_SUITE_P(NorvaSettingsCoreUI, FCategoryScreenShot, ::testing::Values(FShot{1920, 1080}, FShot{1280, 720}), ScreenshotTesting::ShotName);
