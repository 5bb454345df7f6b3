// The profiles screen with three profiles, and the name dialog with the
// on-screen keyboard of a gamepad player, rendered on the game viewport at
// 1920 x 1080 and 1280 x 720: the panel stays inside the screen. Set
// NORVA_SCREENSHOT_DIR to keep the pictures.

#include "ProfilesTestFixture.h"
// The framework's shot sizes and names, shared with its own screenshot tests.
#include "../../../NorvaSettingsCoreUI/Tests/Widgets/ScreenshotTestSupport.h"

#include "HAL/PlatformMisc.h"
#include "Profiles/NorvaSettingsProfileNameDialog.h"
#include "Profiles/NorvaSettingsProfileRow.h"
#include "Profiles/NorvaSettingsProfilesScreen.h"
#include "SlateCairoRenderer.h"
#include "Components/SizeBox.h"
#include "Widgets/Keyboard/NorvaSettingsCoreUIKeyboard.h"

namespace
{
using ScreenshotTesting::FShot;

class FProfilesScreenshot : public FProfilesUITest, public ::testing::WithParamInterface<FShot>
{
protected:
	void SetUp() override
	{
		FProfilesUITest::SetUp();
		const FShot Shot = GetParam();
		ASSERT_TRUE(StartUI(FVector2D(Shot.Width, Shot.Height)));
		Renderer = FSlateCairoRenderer::Create();
		ASSERT_TRUE(Renderer) << "the Roboto font files (fonts-roboto) are missing";
		FSlateApplication::Get().SetRenderer(Renderer);
		ASSERT_NE(Settings()->CreateProfile("Racing", ENorvaSettingsProfileWaiting::Discard), NAME_None);
		ASSERT_NE(Settings()->CreateProfile("Kids", ENorvaSettingsProfileWaiting::Discard), NAME_None);
		ASSERT_TRUE(Settings()->SwitchProfile(Settings()->GetProfiles()[1].Id, ENorvaSettingsProfileWaiting::Discard));
	}
	void TearDown() override
	{
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Get().SetRenderer(nullptr);
		}
		Renderer.reset();
		FProfilesUITest::TearDown();
	}
	/** Lets the tweens finish and paints; keeps the picture when asked. */
	void Shoot(const TCHAR* Name)
	{
		Frames(40);
		const FShot Shot = GetParam();
		const FString Kept = FPlatformMisc::GetEnvironmentVariable(TEXT("NORVA_SCREENSHOT_DIR"));
		if (!Kept.IsEmpty())
		{
			ASSERT_TRUE(Renderer->SaveScreenshot(FString::Printf(TEXT("%s/%s-%dx%d.png"), *Kept, Name, Shot.Width, Shot.Height)));
		}
	}
	/** The widget's box on screen lies inside the viewport. */
	void ExpectInside(const UWidget* Widget) const
	{
		const FShot Shot = GetParam();
		const FGeometry& Geometry = Widget->GetCachedGeometry();
		const FVector2D TopLeft = Geometry.GetAbsolutePosition();
		const FVector2D Size = Geometry.GetAbsoluteSize();
		EXPECT_GT(Size.X, 0.0);
		EXPECT_GE(TopLeft.X, 0.0);
		EXPECT_GE(TopLeft.Y, 0.0);
		EXPECT_LE(TopLeft.X + Size.X, Shot.Width + 0.5);
		EXPECT_LE(TopLeft.Y + Size.Y, Shot.Height + 0.5);
	}
	TSharedPtr<FSlateCairoRenderer> Renderer;
};
} // namespace

TEST_P(FProfilesScreenshot, ProfilesScreenWithThreeProfiles)
{
	UNorvaSettingsProfilesScreen* Screen = Create<UNorvaSettingsProfilesScreen>();
	Push(Screen);
	ASSERT_EQ(Screen->Rows.Num(), 4) << "three profiles and the New row";
	Screen->FocusForPlayer(Screen->Rows[1]);
	Shoot(TEXT("profiles-screen"));
	ExpectInside(Screen->PanelBox);
	for (const UNorvaSettingsProfileRow* Row : Screen->Rows)
	{
		ExpectInside(Row);
	}
}

TEST_P(FProfilesScreenshot, NameDialogWithTheOnScreenKeyboard)
{
	SetInputMethod(ENorvaSettingsCoreInputMethod::Gamepad);
	UNorvaSettingsProfilesScreen* Screen = Create<UNorvaSettingsProfilesScreen>();
	Push(Screen);
	UNorvaSettingsProfileNameDialog* Dialog = Create<UNorvaSettingsProfileNameDialog>();
	Dialog->Setup(FText::FromString("New Profile"), "Profile 4", FText::FromString("Create"), 24,
		[Screen](const FString& Name) { return Screen->ValidateProfileName(Name, NAME_None); });
	Push(Dialog);
	ASSERT_TRUE(Dialog->IsKeyboardShown());
	Shoot(TEXT("profile-name-dialog"));
	ExpectInside(Dialog->PanelBox);
	ExpectInside(Dialog->Keyboard);
}

INSTANTIATE_TEST_SUITE_P(NorvaSettingsUI, FProfilesScreenshot, ::testing::Values(FShot{1920, 1080}, FShot{1280, 720}), ScreenshotTesting::ShotName);
