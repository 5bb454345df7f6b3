// The swatch row: a choice row with a swatch of the marker colour beside the
// value, sized by the density and outlined more strongly in high contrast.

#include "Marker/NorvaLabSettingsMarkerSubsystem.h"
#include "Marker/NorvaLabSettingsSwatchRow.h"
#include "NorvaLabSettingsProduct.h"
#include "NorvaLabSettingsTestTypes.h"

#include "Blueprint/UserWidget.h"
#include "Components/Border.h"
#include "Components/Panels.h"
#include "Components/SizeBox.h"
#include "Components/TextBlock.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "EngineLoop.h"
#include "Framework/Application/SlateApplication.h"
#include "GameWindowFacts.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Modules/ModuleManager.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "UObject/StrongObjectPtr.h"
#include "Widgets/SWindow.h"

#include <gtest/gtest.h>

// The fixture starts Slate and the engine and finds the marker setting. A test calls Show to get a
// row, and TearDown takes apart whatever was made.
class NorvaLabSettingsSwatchRowTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		EngineTestState::Reset();
		Project = MakeUnique<FScopedTestProject>();
		Defaults = MakeUnique<FNorvaLabSettingsScopedDefaults>();
		Defaults->Settings->FirstLaunchMode = ENorvaSettingsFirstLaunchMode::Off;
		Defaults->Settings->Collection = TSoftObjectPtr<UNorvaSettingsCollection>(FSoftObjectPath(NorvaLabSettings::CollectionPath));
		// The window size and the Slate application are there before the engine starts, since the
		// row is later shown in a real Slate window.
		FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(1280.0, 720.0));
		FSlateApplication::Create();
		// The UI module is loaded only where it exists, so the fixture also starts in a build
		// without it.
		if (FModuleManager::Get().ModuleExists(TEXT("NorvaSettingsUI")))
		{
			FModuleManager::Get().LoadModule("NorvaSettingsUI");
		}
		ASSERT_TRUE(Loop.Init());
		Settings = UNorvaSettingsSubsystem::Get(Loop.GetGameInstance()->GetFirstGamePlayer());
		ASSERT_TRUE(Settings && Settings->GetPlayerView());
		Marker = Settings->GetPlayerView()->FindSetting(NorvaLabSettings::GetMarkerColourTag());
		ASSERT_NE(Marker, nullptr);
	}
	// The order matters. The window holds the row's Slate widget, so it goes first; the preview is
	// cleared while both the row and the theme subsystem still exist; Slate shuts down after the
	// engine. Each step that depends on Show checks for its object, because SetUp may have stopped
	// early.
	void TearDown() override
	{
		if (Window)
		{
			FSlateApplication::Get().RequestDestroyWindow(Window.ToSharedRef());
			Window.Reset();
		}
		if (UNorvaSettingsCoreUIThemeSubsystem* Theme = UNorvaSettingsCoreUIThemeSubsystem::Get(); Theme && Row)
		{
			Theme->ClearPreview(Row.Get());
		}
		Row.Reset();
		Loop.Exit();
		FModuleManager::Get().UnloadModule("NorvaSettingsUI");
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Shutdown();
		}
		Defaults.Reset();
		Project.Reset();
		EngineTestState::Reset();
	}

	/** The row as the settings list makes it, shown in a window. */
	UNorvaLabSettingsSwatchRow* Show()
	{
		Row.Reset(CreateWidget<UNorvaLabSettingsSwatchRow>(Loop.GetGameInstance(), UNorvaLabSettingsSwatchRow::StaticClass()));
		// The setting is given before InitRow, so the row has something to show when it is
		// initialised with the player's settings.
		Row->SetShownSetting(Marker);
		FNorvaSettingsRowContext Context;
		Context.PlayerSettings = Settings;
		Row->InitRow(Context);
		// TakeWidget builds the Slate side of the row. The single tick of zero seconds lets the
		// window process it without moving time on.
		Window = SNew(SWindow).ClientSize(FVector2D(1000.0, 200.0))[Row->TakeWidget()];
		FSlateApplication::Get().AddWindow(Window.ToSharedRef());
		FSlateApplication::Get().Tick(0.f);
		return Row.Get();
	}
	// Found by name in the widget tree at each call, so renaming the border in the row breaks
	// these tests. Null if the widget is missing or is no border.
	UBorder* Swatch() const { return Cast<UBorder>(Row->WidgetTree->FindWidget(FName(TEXT("Swatch")))); }

	TUniquePtr<FScopedTestProject> Project;
	TUniquePtr<FNorvaLabSettingsScopedDefaults> Defaults;
	FEngineLoop Loop;
	UNorvaSettingsSubsystem* Settings = nullptr;
	UNorvaSetting* Marker = nullptr;
	TStrongObjectPtr<UNorvaLabSettingsSwatchRow> Row;
	TSharedPtr<SWindow> Window;
};

TEST_F(NorvaLabSettingsSwatchRowTest, TheSwatchSitsBeforeTheChoiceAndFollowsTheValue)
{
	UNorvaLabSettingsSwatchRow* Shown = Show();
	UWidget* Value = Shown->WidgetTree->FindWidget(FName(TEXT("SwatchValue")));
	UHorizontalBox* Box = Cast<UHorizontalBox>(Value);
	ASSERT_NE(Box, nullptr);
	ASSERT_EQ(Box->GetChildrenCount(), 2);
	// Index 0 is the left end of the horizontal box, so the swatch comes before the value.
	EXPECT_EQ(Box->GetChildAt(0), Shown->GetSwatchBox());
	EXPECT_EQ(Shown->GetSwatchBox()->GetContent(), Swatch());
	// The choice row's own value widget fills the rest, its arrows and text as ever.
	EXPECT_NE(Shown->ValueText, nullptr);
	EXPECT_NE(Shown->NextButton, nullptr);
	// The fill rule gives the choice all the width the swatch leaves over.
	EXPECT_EQ(Cast<UHorizontalBoxSlot>(Box->GetChildAt(1)->Slot)->Size.SizeRule, ESlateSizeRule::Fill);

	const FLinearColor Orange = NorvaLabSettings::GetMarkerColour(FName(TEXT("Orange")));
	EXPECT_TRUE(Shown->GetSwatchColour().Equals(Orange, 1e-6f));
	// The reported colour and the tint really drawn are checked apart, since the row could know
	// the new colour without having repainted the border.
	EXPECT_TRUE(Swatch()->Background.TintColor.GetSpecifiedColor().Equals(Orange, 1e-6f));

	// A new value repaints the swatch on the row's refresh, with its text.
	ASSERT_TRUE(Shown->StepOption(2, false));
	// The settings list refreshes its rows when a value changed.
	Shown->Refresh();
	// The step of 2 from the starting Orange lands on Cyan. Colour, tint and text must all have
	// followed.
	const FLinearColor Cyan = NorvaLabSettings::GetMarkerColour(FName(TEXT("Cyan")));
	EXPECT_TRUE(Shown->GetSwatchColour().Equals(Cyan, 1e-6f));
	EXPECT_TRUE(Swatch()->Background.TintColor.GetSpecifiedColor().Equals(Cyan, 1e-6f));
	EXPECT_EQ(Shown->ValueText->GetText().ToString(), "Cyan");
}

TEST_F(NorvaLabSettingsSwatchRowTest, TheSwatchScalesWithDensityAndOutlinesStronglyInHighContrast)
{
	UNorvaSettingsCoreUIThemeSubsystem* Theme = UNorvaSettingsCoreUIThemeSubsystem::Get();
	ASSERT_NE(Theme, nullptr);
	struct FCase
	{
		ENorvaSettingsCoreUIDensity Density;
		bool bHighContrast;
	};
	// High contrast is paired with a density other than the standard one, so the last case shows
	// that scale and outline work together.
	const FCase Cases[] = {{ENorvaSettingsCoreUIDensity::Standard, false}, {ENorvaSettingsCoreUIDensity::Large, false},
		{ENorvaSettingsCoreUIDensity::Compact, true}};
	UNorvaLabSettingsSwatchRow* Shown = Show();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(int32(Case.Density));
		// The row drawn as if the player had chosen that density and contrast.
		FNorvaSettingsCoreUIThemePreview Preview;
		Preview.Density = Case.Density;
		Preview.bHighContrast = Case.bHighContrast;
		// The preview belongs to this row alone and does not touch the player's stored choice.
		// RefreshTheme then redraws the row with it, and TearDown removes it.
		Theme->SetPreview(Shown, Preview);
		Shown->RefreshTheme();
		const FNorvaSettingsCoreUIThemeView View = Shown->GetThemeView();
		// These two stop the test if the preview did not take hold; the sizes below would
		// otherwise be measured against the wrong theme.
		ASSERT_EQ(View.bHighContrast, Case.bHighContrast);
		ASSERT_FLOAT_EQ(View.DensityScale, NorvaSettingsCoreUI::GetDensityScale(Case.Density));
		const float Density = View.DensityScale;
		// The swatch is a square of 20 units times the density scale, so a scale of 1.25 would ask
		// for 25 on both sides.
		EXPECT_FLOAT_EQ(Shown->GetSwatchBox()->WidthOverride, 20.f * Density);
		EXPECT_FLOAT_EQ(Shown->GetSwatchBox()->HeightOverride, 20.f * Density);
		const FMargin Padding = Cast<UHorizontalBoxSlot>(Shown->GetSwatchBox()->Slot)->Padding;
		// The only gap is the one towards the value, and it grows with the density as the swatch
		// does.
		EXPECT_FLOAT_EQ(Padding.Right, View.GetSizes().Space2 * Density);
		EXPECT_FLOAT_EQ(Padding.Left + Padding.Top + Padding.Bottom, 0.f);
		const FSlateBrushOutlineSettings& Outline = Swatch()->Background.OutlineSettings;
		// The outline is 2 wide in high contrast and the theme's hairline otherwise. Neither is
		// multiplied by the density, unlike the size and the padding.
		EXPECT_FLOAT_EQ(Outline.Width, Case.bHighContrast ? 2.f : View.GetShape().HairlineWidth);
		EXPECT_TRUE(Outline.Color.GetSpecifiedColor().Equals(View.GetColor(ENorvaSettingsCoreUIColorRole::Outline), 1e-6f));
		EXPECT_FLOAT_EQ(float(Outline.CornerRadii.X), View.GetRadius(ENorvaSettingsCoreUIRadius::Small));
	}
	// The class default object was never given a setting, and its swatch colour must still be
	// opaque.
	EXPECT_FLOAT_EQ(GetDefault<UNorvaLabSettingsSwatchRow>()->GetSwatchColour().A, 1.f);
}
