// The settings screen on the built-in collection's Display, Graphics and
// Controls categories, painted on the game viewport at 1920 x 1080 and
// 1280 x 720: the list and its rows stay inside the screen. Set
// NORVA_SCREENSHOT_DIR to keep the pictures.

#include "../UITestFixture.h"
// The framework's shot sizes and names, shared with its own screenshot tests.
#include "../../../NorvaSettingsCoreUI/Tests/Widgets/ScreenshotTestSupport.h"

#include "Components/ScrollBox.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Engine/LocalPlayer.h"
#include "HAL/PlatformMisc.h"
#include "NorvaSettingsUISubsystem.h"
#include "Rows/NorvaSettingsRow.h"
#include "Screen/NorvaSettingsScreen.h"
#include "SlateCairoRenderer.h"

namespace
{
using ScreenshotTesting::FShot;

class FSettingsScreenShot : public FSettingsUITest, public ::testing::WithParamInterface<FShot>
{
protected:
	void SetUp() override
	{
		FSettingsUITest::SetUp();
		const FShot Shot = GetParam();
		ASSERT_TRUE(Start(FVector2D(Shot.Width, Shot.Height)));
		Renderer = FSlateCairoRenderer::Create();
		ASSERT_TRUE(Renderer) << "the Roboto font files (fonts-roboto) are missing";
		FSlateApplication::Get().SetRenderer(Renderer);
		Frames(1);
	}
	void TearDown() override
	{
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Get().SetRenderer(nullptr);
		}
		Renderer.reset();
		FSettingsUITest::TearDown();
	}
	void Shoot(const FString& Name)
	{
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
		Shoot(Category.Name);
		ASSERT_NE(Screen->ContentList, nullptr);
		const FGeometry& List = Screen->ContentList->GetCachedGeometry();
		EXPECT_GT(List.GetAbsoluteSize().X, 0.0) << Category.Name;
		EXPECT_LE(List.GetAbsolutePosition().X + List.GetAbsoluteSize().X, Shot.Width + 0.5) << Category.Name;
		EXPECT_LE(List.GetAbsolutePosition().Y + List.GetAbsoluteSize().Y, Shot.Height + 0.5) << Category.Name;
		EXPECT_GT(Screen->GetSettingsRows().Num(), 0) << Category.Name;
	}
}

INSTANTIATE_TEST_SUITE_P(NorvaSettingsUI, FSettingsScreenShot, ::testing::Values(FShot{1920, 1080}, FShot{1280, 720}), ScreenshotTesting::ShotName);
