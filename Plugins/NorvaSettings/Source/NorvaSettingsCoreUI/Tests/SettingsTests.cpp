// The framework's project settings (defaults, reading the game's
// configuration, the option lists) and the defaults of the shared UI types.

#include "NorvaSettingsCoreUISettings.h"
#include "NorvaSettingsCoreUITypes.h"
#include "Screens/NorvaSettingsCoreUILayouts.h"
#include "Theme/ThemeTestSupport.h"
#include "Theme/ThemeTestTypes.h"

namespace
{
using namespace ThemeTesting;

// Stands for any class that is set; the tests that use it only need a soft pointer that is not
// null.
TSoftClassPtr<UUserWidget> WidgetClass() { return TSoftClassPtr<UUserWidget>(UTestThemedWidget::StaticClass()); }
} // namespace

TEST(NorvaSettingsCoreUISettings, AProjectWithoutASectionGetsTheDocumentedDefaults)
{
	const FScopedTestProject Project;
	// A separate object is loaded, so the class default object that other tests read stays as it
	// is.
	UNorvaSettingsCoreUISettings* Settings = NewObject<UNorvaSettingsCoreUISettings>();
	Settings->LoadConfig();
	// A project that never sets a value gets these, so changing a default changes such projects as
	// well.
	EXPECT_EQ(Settings->ThemeSource, ENorvaSettingsCoreUIThemeSource::Shared);
	EXPECT_EQ(Settings->ThemePreset, FName("Ember"));
	EXPECT_TRUE(Settings->Theme.IsNull());
	EXPECT_TRUE(Settings->Layout.IsNone());
	EXPECT_EQ(Settings->Density, ENorvaSettingsCoreUIDensity::Auto);
	EXPECT_EQ(Settings->DrawerSide, ENorvaSettingsCoreUIDrawerSide::Right);
	EXPECT_TRUE(Settings->DialogClass.IsNull());
	EXPECT_TRUE(Settings->ToastClass.IsNull());
	EXPECT_TRUE(Settings->TemplateClasses.IsEmpty());
	EXPECT_FALSE(Settings->bScrollListsOnHover);
	EXPECT_EQ(Settings->ScreenLayer, ENorvaSettingsCoreUIScreenLayer::Player);
	EXPECT_EQ(Settings->ViewportZOrder, 100);
	// Far above ViewportZOrder, so that screens shown above the game's widgets also clear those of
	// a game that uses higher orders than 100.
	EXPECT_EQ(Settings->AboveGameZOrder, 10000);
	EXPECT_EQ(Settings->InputAfterScreens, ENorvaSettingsCoreUIInputRestore::Previous);
	EXPECT_EQ(Settings->Pausing, ENorvaSettingsCoreUIPausing::StandaloneOnly);
	EXPECT_TRUE(Settings->NarrationProviderClass.IsNull());
	EXPECT_EQ(Settings->CommonUI, ENorvaSettingsCoreUICommonUIMode::Auto);
	EXPECT_TRUE(Settings->KeyboardLayouts.IsEmpty());
	EXPECT_EQ(Settings->GetCategoryName(), FName("Plugins"));
	// The class path is also the name of the configuration section. Renaming the class or its
	// module would leave the sections that projects have already written unread.
	EXPECT_EQ(Settings->GetClass()->GetPathName(), "/Script/NorvaSettingsCoreUI.NorvaSettingsCoreUISettings");
	Settings->MarkAsGarbage();
}

TEST(NorvaSettingsCoreUISettings, TheGamesConfigurationIsReadIntoEveryField)
{
	const FString Widget = UTestThemedWidget::StaticClass()->GetPathName();
	// Enum values are written by name, a map as a list of (key, value) pairs, and a struct inside
	// it by its field names. The section name must equal the class path checked in the test above.
	const FScopedTestProject Project({{"Project/Config/DefaultGame.ini",
		"[/Script/NorvaSettingsCoreUI.NorvaSettingsCoreUISettings]\n"
		"ThemeSource=Asset\n"
		"ThemePreset=Neon\n"
		"Theme=/Game/UI/StudioTheme.StudioTheme\n"
		"Layout=Drawer\n"
		"Density=Large\n"
		"DrawerSide=Left\n"
		"TemplateClasses=((\"Console\", \"" + Widget + "\"))\n"
		"ViewportZOrder=5\n"
		"Pausing=Never\n"
		"KeyboardLayouts=((\"de\", (Rows=(\"qwertzuiop\",\"asdfghjkl\"))))\n"}});
	UNorvaSettingsCoreUISettings* Settings = NewObject<UNorvaSettingsCoreUISettings>();
	Settings->LoadConfig();
	EXPECT_EQ(Settings->ThemeSource, ENorvaSettingsCoreUIThemeSource::Asset);
	EXPECT_EQ(Settings->ThemePreset, FName("Neon"));
	// Only the path is compared. A soft pointer keeps it without loading anything, so the asset
	// need not exist.
	EXPECT_EQ(Settings->Theme.ToString(), "/Game/UI/StudioTheme.StudioTheme");
	EXPECT_EQ(Settings->Layout, FName("Drawer"));
	EXPECT_EQ(Settings->Density, ENorvaSettingsCoreUIDensity::Large);
	EXPECT_EQ(Settings->DrawerSide, ENorvaSettingsCoreUIDrawerSide::Left);
	// Find returns null for a missing key, so the test stops here before the next line
	// dereferences the result.
	ASSERT_NE(Settings->TemplateClasses.Find(FName("Console")), nullptr);
	EXPECT_EQ(Settings->TemplateClasses.Find(FName("Console"))->ToString(), Widget);
	EXPECT_EQ(Settings->ViewportZOrder, 5);
	EXPECT_EQ(Settings->Pausing, ENorvaSettingsCoreUIPausing::Never);
	ASSERT_NE(Settings->KeyboardLayouts.Find("de"), nullptr);
	// The order of the rows counts, since arrays compare element by element.
	EXPECT_EQ(Settings->KeyboardLayouts.Find("de")->Rows, TArray<FString>({"qwertzuiop", "asdfghjkl"}));
	Settings->MarkAsGarbage();
}

TEST(NorvaSettingsCoreUISettings, LayoutOptionsAreTheBuiltInsThenTheExtraIdsThatHaveAClass)
{
	FScopedSettings Settings;
	// The order is part of the check: the built-in layouts must come first and in this sequence.
	const TArray<FName> BuiltIn = {FName("Tabs"), FName("Rail"), FName("Panel"), FName("Hub"), FName("Drawer")};
	EXPECT_EQ(UNorvaSettingsCoreUISettings::GetLayoutOptions(), BuiltIn);
	EXPECT_EQ(UNorvaSettingsCoreUITheme::GetLayoutOptions(), BuiltIn);

	// The ids go in unsorted and with mixed case. A case-sensitive sort would also put Alpha first
	// here, but names themselves compare without case, which is why ZETA is found further down.
	Settings->TemplateClasses.Add(FName("zeta"), WidgetClass());
	// This id is already built in, so the entry must not add a second option.
	Settings->TemplateClasses.Add(FName("Hub"), WidgetClass());
	Settings->TemplateClasses.Add(FName("Alpha"), WidgetClass());
	// An id whose class is null is neither offered as an option nor known as a layout.
	Settings->TemplateClasses.Add(FName("Empty"), TSoftClassPtr<UUserWidget>());
	TArray<FName> Expected = BuiltIn;
	Expected.Append({FName("Alpha"), FName("zeta")});
	EXPECT_EQ(UNorvaSettingsCoreUISettings::GetLayoutOptions(), Expected) << "no second Hub, no entry without a class, sorted ignoring case";
	EXPECT_TRUE(NorvaSettingsCoreUI::IsKnownLayout(FName("ZETA")));
	EXPECT_FALSE(NorvaSettingsCoreUI::IsKnownLayout(FName("Empty")));
	EXPECT_FALSE(NorvaSettingsCoreUI::IsKnownLayout(NAME_None));
	EXPECT_EQ(NorvaSettingsCoreUI::GetLayoutDensity(FName("Hub")), ENorvaSettingsCoreUIDensity::Large);
	EXPECT_EQ(NorvaSettingsCoreUI::GetLayoutDensity(FName("Alpha")), ENorvaSettingsCoreUIDensity::Standard);
	// An unknown id gets the Standard density instead of an error, the same as an extra layout
	// such as Alpha.
	EXPECT_EQ(NorvaSettingsCoreUI::GetLayoutDensity(FName("Nowhere")), ENorvaSettingsCoreUIDensity::Standard);
}

TEST(NorvaSettingsCoreUITypes, DialogAndPromptDefaultsAskForNothingSpecial)
{
	const FNorvaSettingsCoreUIDialogOptions Dialog;
	EXPECT_EQ(Dialog.ConfirmVariant, ENorvaSettingsCoreUIButtonVariant::Primary);
	EXPECT_EQ(Dialog.CancelVariant, ENorvaSettingsCoreUIButtonVariant::Secondary);
	EXPECT_FALSE(Dialog.bConfirmOnly);
	EXPECT_FLOAT_EQ(Dialog.CountdownSeconds, 0.f);
	// A countdown that runs out counts as a cancel unless the caller chooses another result.
	EXPECT_EQ(Dialog.TimeoutResult, ENorvaSettingsCoreUIDialogResult::Cancelled);
	const FNorvaSettingsCoreUIPromptEntry Prompt;
	EXPECT_TRUE(Prompt.bEnabled);
	// A default FKey is invalid, so a prompt names no key until one is set.
	EXPECT_FALSE(Prompt.GamepadKey.IsValid());
	EXPECT_FALSE(Prompt.KeyboardKey.IsValid());
	EXPECT_EQ(Prompt.Priority, 0);
	// These values describe one player on a wide, unscaled area, which is what a template works
	// with before its area has been measured.
	const FNorvaSettingsCoreUITemplateContext Context;
	EXPECT_EQ(Context.PlayerCount, 1);
	EXPECT_FLOAT_EQ(Context.Area.Scale, 1.f);
	EXPECT_EQ(Context.Area.Width, ENorvaSettingsCoreUIWidthClass::Wide);
	const FNorvaSettingsCoreUITemplateTraits Traits;
	EXPECT_EQ(Traits.TileColumns, 4);
	// Pausing is the default, so a template that lets the game run has to turn it off, as the
	// drawer does.
	EXPECT_TRUE(Traits.bPausesGame);
	EXPECT_EQ(Traits.SearchEntryForm, ENorvaSettingsCoreUISearchEntryForm::Field);
}
