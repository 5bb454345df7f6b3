// The settings screen on the built-in collection's Display, Graphics and
// Controls categories, painted on the game viewport at 1920 x 1080 and
// 1280 x 720: the list and its rows stay inside the screen. Set
// NORVA_SCREENSHOT_DIR to keep the pictures.

#include "../UITestFixture.h"
// The framework's shot sizes and names, shared with its own screenshot tests.
#include "../../../NorvaSettingsCoreUI/Tests/Widgets/ScreenshotTestSupport.h"

#include "Components/ScrollBox.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Description/NorvaSettingsCostBlock.h"
#include "Description/NorvaSettingsVideoMemoryMeter.h"
#include "Engine/LocalPlayer.h"
#include "HAL/PlatformMisc.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "NorvaSettingsUISubsystem.h"
#include "Profiles/NorvaSettingsProfileChip.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Performance/NorvaSettingsVideoMemory.h"
#include "RHIFacts.h"
#include "Rows/NorvaSettingsRow.h"
#include "Screen/NorvaSettingsScreen.h"
#include "SlateCairoRenderer.h"
#include "Widgets/NorvaSettingsCoreUITextField.h"

namespace
{
using ScreenshotTesting::FShot;

// Opens the settings screen in a running game whose viewport has the size given by the test
// parameter, lets frames paint through a Cairo renderer, then compares the cached geometry of the
// widgets. The fixture installs the renderer after the game has started and takes it out again
// before the base fixture shuts down. Shoot is the step that brings the layout up to date, so the
// tests read geometry after it. The profiles fixture wraps the same steps in a project setting
// that must be in place before the game starts. The 0.5 tolerances absorb fractions of a pixel.
class FSettingsScreenShot : public FSettingsUITest, public ::testing::WithParamInterface<FShot>
{
protected:
	void SetUp() override
	{
		FSettingsUITest::SetUp();
		const FShot Shot = GetParam();
		// A failed assertion here leaves SetUp with Renderer still null; TearDown runs regardless
		// and has to cope with that.
		ASSERT_TRUE(Start(FVector2D(Shot.Width, Shot.Height)));
		Renderer = FSlateCairoRenderer::Create();
		ASSERT_TRUE(Renderer) << "the Roboto font files (fonts-roboto) are missing";
		FSlateApplication::Get().SetRenderer(Renderer);
		Frames(1);
	}
	void TearDown() override
	{
		// Slate has to let go of the renderer before the fixture drops its own reference. The
		// check covers a SetUp that stopped before there was an application.
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Get().SetRenderer(nullptr);
		}
		Renderer.reset();
		FSettingsUITest::TearDown();
	}
	// With the variable set to /tmp/shots, the name "settings-display" at 1280 x 720 is saved as
	// /tmp/shots/settings-display-1280x720.png. The assertion on saving returns from this method,
	// not from the test that called it.
	void Shoot(const FString& Name)
	{
		// Runs whether or not a picture is kept, because callers measure the layout afterwards.
		Frames(40);
		const FShot Shot = GetParam();
		const FString Kept = FPlatformMisc::GetEnvironmentVariable(TEXT("NORVA_SCREENSHOT_DIR"));
		if (!Kept.IsEmpty())
		{
			ASSERT_TRUE(Renderer->SaveScreenshot(FString::Printf(TEXT("%s/%s-%dx%d.png"), *Kept, *Name, Shot.Width, Shot.Height)));
		}
	}
	TSharedPtr<FSlateCairoRenderer> Renderer;
};

// The flag sits on the class default object, which outlives a single test, so the old value is
// saved and put back.
class FSettingsScreenProfilesShot : public FSettingsScreenShot
{
protected:
	void SetUp() override
	{
		bWereEnabled = GetDefault<UNorvaSettingsProjectSettings>()->bEnableProfiles;
		GetMutableDefault<UNorvaSettingsProjectSettings>()->bEnableProfiles = true;
		// Starts the game, so the flag is changed above this call.
		FSettingsScreenShot::SetUp();
	}
	void TearDown() override
	{
		// Ends the game first, so the flag does not change back under a running one.
		FSettingsScreenShot::TearDown();
		GetMutableDefault<UNorvaSettingsProjectSettings>()->bEnableProfiles = bWereEnabled;
	}
	bool bWereEnabled = false;
};
} // namespace

TEST_P(FSettingsScreenShot, DisplayGraphicsAndControls)
{
	UNorvaSettingsUISubsystem* UI = UNorvaSettingsUISubsystem::Get(GameInstance()->GetFirstGamePlayer());
	ASSERT_NE(UI, nullptr);
	UNorvaSettingsScreen* Screen = UI->OpenSettings();
	ASSERT_NE(Screen, nullptr);
	const struct
	{
		FGameplayTag Tag;
		const TCHAR* Name;
	} Categories[] = {
		{NorvaSettingsTags::Category_Display, TEXT("settings-display")},
		{NorvaSettingsTags::Category_Graphics, TEXT("settings-graphics")},
		{NorvaSettingsTags::Category_Controls, TEXT("settings-controls")},
	};
	const FShot Shot = GetParam();
	for (const auto& Category : Categories)
	{
		ASSERT_TRUE(Screen->OpenCategoryWithTag(Category.Tag)) << Category.Name;
		// Gives the newly opened category its frames; geometry read before this would belong to
		// the previous one.
		Shoot(Category.Name);
		ASSERT_NE(Screen->ContentList, nullptr);
		const FGeometry& List = Screen->ContentList->GetCachedGeometry();
		EXPECT_GT(List.GetAbsoluteSize().X, 0.0) << Category.Name;
		// Right edge against the viewport: at 1280 wide, an edge at 1280.5 still passes and 1281
		// does not.
		EXPECT_LE(List.GetAbsolutePosition().X + List.GetAbsoluteSize().X, Shot.Width + 0.5) << Category.Name;
		EXPECT_LE(List.GetAbsolutePosition().Y + List.GetAbsoluteSize().Y, Shot.Height + 0.5) << Category.Name;
		EXPECT_GT(Screen->GetSettingsRows().Num(), 0) << Category.Name;
	}
}

TEST_P(FSettingsScreenShot, GraphicsWithTheCostOfShadowsAndTheVideoMemoryMeter)
{
	// These facts and the video memory module are static state shared between tests, so both are
	// reset here and again at the end.
	FRHIFacts::ResetToDefaults();
	FNorvaSettingsVideoMemory::ShutdownModule();
	FTextureMemoryStats Stats;
	// The ll suffix makes the shift 64-bit; 8 << 30 does not fit a 32-bit int. The figures are 8
	// GiB dedicated, 3 GiB streaming and 512 MiB non-streaming.
	Stats.DedicatedVideoMemory = 8ll << 30;
	Stats.StreamingMemorySize = 3ll << 30;
	Stats.NonStreamingMemorySize = 1ll << 29;
	FRHIFacts::SetTextureMemoryStats(Stats);
	UNorvaSettingsUISubsystem* UI = UNorvaSettingsUISubsystem::Get(GameInstance()->GetFirstGamePlayer());
	UNorvaSettingsScreen* Screen = UI ? UI->OpenSettingsAt(NorvaSettingsTags::Category_Graphics) : nullptr;
	ASSERT_NE(Screen, nullptr);
	Frames(2);
	// Yields a pointer to the array element, or null when no row shows the setting, hence the
	// check before it is dereferenced.
	UNorvaSettingsRow* const* Shadows = Screen->GetSettingsRows().FindByPredicate([](const UNorvaSettingsRow* Row) {
		const UNorvaSettingsSettingRow* SettingRow = Cast<UNorvaSettingsSettingRow>(Row);
		return SettingRow && SettingRow->GetShownSetting() && SettingRow->GetShownSetting()->Tag == NorvaSettingsTags::Graphics_Shadows;
	});
	ASSERT_NE(Shadows, nullptr);
	// Focus comes before the shot so that the description painted is the one for Shadows.
	Screen->FocusRow(*Shadows, EFocusCause::SetDirectly);
	Shoot(TEXT("settings-graphics-cost"));

	// The meter and the cost block sit in the description, one under the other.
	ASSERT_TRUE(Screen->VideoMemoryMeter && Screen->CostBlock && Screen->DescriptionPanel);
	EXPECT_NE(Screen->VideoMemoryMeter->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_NE(Screen->CostBlock->GetVisibility(), ESlateVisibility::Collapsed);
	const FGeometry& Panel = Screen->DescriptionPanel->GetCachedGeometry();
	const FGeometry& Meter = Screen->VideoMemoryMeter->GetCachedGeometry();
	const FGeometry& Cost = Screen->CostBlock->GetCachedGeometry();
	EXPECT_GT(Meter.GetAbsoluteSize().Y, 0.0);
	EXPECT_GT(Cost.GetAbsoluteSize().Y, 0.0);
	// The meter's bottom edge may pass the cost block's top by half a pixel at most, which also
	// fixes their order.
	EXPECT_LE(Meter.GetAbsolutePosition().Y + Meter.GetAbsoluteSize().Y, Cost.GetAbsolutePosition().Y + 0.5);
	EXPECT_LE(Cost.GetAbsolutePosition().Y + Cost.GetAbsoluteSize().Y, Panel.GetAbsolutePosition().Y + Panel.GetAbsoluteSize().Y + 0.5);
	EXPECT_LE(Cost.GetAbsolutePosition().X + Cost.GetAbsoluteSize().X, Panel.GetAbsolutePosition().X + Panel.GetAbsoluteSize().X + 0.5);
	ASSERT_TRUE(UI->CloseSettings());
	FNorvaSettingsVideoMemory::ShutdownModule();
	FRHIFacts::ResetToDefaults();
}

TEST_P(FSettingsScreenShot, SearchForShadow)
{
	UNorvaSettingsUISubsystem* UI = UNorvaSettingsUISubsystem::Get(GameInstance()->GetFirstGamePlayer());
	UNorvaSettingsScreen* Screen = UI ? UI->OpenSettings() : nullptr;
	ASSERT_NE(Screen, nullptr);
	Frames(2);
	Screen->OpenSearch();
	ASSERT_TRUE(Screen->IsSearching() && Screen->SearchField);
	Screen->SearchField->SetText(FText::FromString("shadow"));
	Screen->ShowSearchResults();
	Shoot(TEXT("settings-search-shadow"));

	// The results stand one under the other inside the list, the field inside the screen.
	ASSERT_GT(Screen->ListRows.Num(), 0);
	const FShot Shot = GetParam();
	const FGeometry& List = Screen->ContentList->GetCachedGeometry();
	// Starting at the list's top edge makes the loop test the first row too: it may not begin
	// above the list.
	double Bottom = List.GetAbsolutePosition().Y;
	for (const UNorvaSettingsCoreUIRow* Row : Screen->ListRows)
	{
		const FGeometry& At = Row->GetCachedGeometry();
		EXPECT_GT(At.GetAbsoluteSize().Y, 0.0);
		// If the previous row ends at 200.3, this one may start at 199.8 but no higher.
		EXPECT_GE(At.GetAbsolutePosition().Y + 0.5, Bottom) << "rows do not overlap";
		EXPECT_LE(At.GetAbsolutePosition().X + At.GetAbsoluteSize().X, List.GetAbsolutePosition().X + List.GetAbsoluteSize().X + 0.5);
		Bottom = At.GetAbsolutePosition().Y + At.GetAbsoluteSize().Y;
	}
	const FGeometry& Field = Screen->SearchField->GetCachedGeometry();
	EXPECT_GT(Field.GetAbsoluteSize().X, 0.0);
	EXPECT_LE(Field.GetAbsolutePosition().X + Field.GetAbsoluteSize().X, Shot.Width + 0.5);
	EXPECT_LE(Field.GetAbsolutePosition().Y + Field.GetAbsoluteSize().Y, Shot.Height + 0.5);
}

TEST_P(FSettingsScreenProfilesShot, TheProfileChipLeadsTheHeaderBeforeTheSearch)
{
	UNorvaSettingsUISubsystem* UI = UNorvaSettingsUISubsystem::Get(GameInstance()->GetFirstGamePlayer());
	UNorvaSettingsScreen* Screen = UI ? UI->OpenSettings() : nullptr;
	ASSERT_NE(Screen, nullptr);
	Shoot(TEXT("settings-profile-chip"));
	ASSERT_TRUE(Screen->ProfileChip && Screen->SearchEntry);
	ASSERT_EQ(Screen->ProfileChip->GetVisibility(), ESlateVisibility::Visible);
	const FGeometry& Chip = Screen->ProfileChip->GetCachedGeometry();
	const FGeometry& Search = Screen->SearchEntry->GetCachedGeometry();
	EXPECT_GT(Chip.GetAbsoluteSize().X, 0.0);
	// A search entry laid out with no width has no meaningful left edge to compare with.
	if (Search.GetAbsoluteSize().X > 0.0)
	{
		EXPECT_LE(Chip.GetAbsolutePosition().X + Chip.GetAbsoluteSize().X, Search.GetAbsolutePosition().X + 0.5);
	}
	EXPECT_LE(Chip.GetAbsolutePosition().X + Chip.GetAbsoluteSize().X, GetParam().Width + 0.5);
}

// A derived fixture does not inherit its base's instantiation, so it needs this line. Two sizes
// give two runs here and six for the three tests of the base fixture.
INSTANTIATE_TEST_SUITE_P(NorvaSettingsUI, FSettingsScreenProfilesShot, ::testing::Values(FShot{1920, 1080}, FShot{1280, 720}), ScreenshotTesting::ShotName);
INSTANTIATE_TEST_SUITE_P(NorvaSettingsUI, FSettingsScreenShot, ::testing::Values(FShot{1920, 1080}, FShot{1280, 720}), ScreenshotTesting::ShotName);
