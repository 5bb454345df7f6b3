// Theme resolution: reading theme references, the project theme from the
// project settings and the two shared texts with the exact setup problems
// of each failure, reuse of an earlier result, and another product's theme
// copied by reflection.

#include "Theme/ThemeTestSupport.h"
#include "Theme/ThemeTestTypes.h"
#include "Theme/NorvaSettingsCoreUIThemeColors.h"
#include "Theme/NorvaSettingsCoreUIThemeResolver.h"

namespace
{
using namespace ThemeTesting;
using EKind = ENorvaSettingsCoreUIThemeResolutionKind;

/** Assets in the store for one test. */
class FThemeResolverTest : public ::testing::Test
{
protected:
	// Runs even when an assertion ends a test early. The asset store is shared by the whole
	// process, so a path left behind would still be registered when a later test runs.
	void TearDown() override
	{
		for (const FString& Path : Registered)
		{
			FAssetStore::Get().Unregister(Path);
		}
	}

	// Makes an object of the given class, registers it under the package path and notes the path
	// for TearDown. A failed registration is reported but does not stop the test, so the caller
	// still gets an object.
	template <class T>
	T* AddAsset(const FString& PackagePath)
	{
		T* Asset = NewObject<T>();
		EXPECT_TRUE(FAssetStore::Get().Register(PackagePath, Asset));
		Registered.Add(PackagePath);
		return Asset;
	}
	// Registers a path whose loader yields nothing but whose class path is known. That lets the
	// resolver tell an asset of a missing class from one that was deleted, which the tests do not
	// register at all.
	void AddMissingClassAsset(const FString& PackagePath, const FString& ClassPath)
	{
		EXPECT_TRUE(FAssetStore::Get().Register(PackagePath, [](UPackage*, FName) -> UObject* { return nullptr; }, ClassPath));
		Registered.Add(PackagePath);
	}
	// Sets nothing but the source; a test that needs a preset or an asset fills it in on the
	// returned object.
	UNorvaSettingsCoreUISettings* MakeSettings(ENorvaSettingsCoreUIThemeSource Source)
	{
		UNorvaSettingsCoreUISettings* Settings = NewObject<UNorvaSettingsCoreUISettings>();
		Settings->ThemeSource = Source;
		return Settings;
	}

	// The package paths this test has put into the store, for TearDown to take out again.
	TArray<FString> Registered;
};
} // namespace

TEST(NorvaSettingsCoreUIThemeReference, ReadsPresetsPathsAndTheEditorsForms)
{
	// A text starting with a slash is read as a path, anything else as a preset id. Spaces,
	// quotes, a preset prefix in any case and a class name around single quotes are taken off
	// first. A package path without an object gets its last part appended, so /Game/UI/MyTheme
	// becomes /Game/UI/MyTheme.MyTheme.
	const struct
	{
		const char* Text;
		const char* PresetId;
		const char* Path;
	} Cases[] = {
		{"  Paper  ", "Paper", ""},
		{"\" Neon \"", "Neon", ""},
		{"preset:  Glass ", "Glass", ""},
		{"PRESET:Tactical", "Tactical", ""},
		{"Preset:", "", ""},
		{"   ", "", ""},
		{"\"\"", "", ""},
		{"/Game/UI/MyTheme", "", "/Game/UI/MyTheme.MyTheme"},
		{"/Game/UI/MyTheme.MyTheme", "", "/Game/UI/MyTheme.MyTheme"},
		{"NorvaSettingsCoreUITheme'/Game/UI/MyTheme.MyTheme'", "", "/Game/UI/MyTheme.MyTheme"},
		{" \"NorvaSettingsCoreUITheme'/Game/UI/MyTheme'\" ", "", "/Game/UI/MyTheme.MyTheme"},
		{"Theme'Paper'", "Paper", ""},
		{"High Contrast", "High Contrast", ""},
	};
	for (const auto& Case : Cases)
	{
		// Parsing does not check that a preset exists: High Contrast comes back as an id, though
		// no preset has that name. Refusing it is left to the resolving step.
		const FNorvaSettingsCoreUIThemeReference Reference = NorvaSettingsCoreUI::ParseThemeReference(Case.Text);
		// An empty PresetId in the table makes the empty FName, so each case also checks that the
		// other half of the reference stays unset.
		EXPECT_EQ(Reference.PresetId, FName(Case.PresetId)) << Case.Text;
		EXPECT_EQ(Reference.Path.ToString(), FString(Case.Path)) << Case.Text;
	}
}

TEST_F(FThemeResolverTest, EachFailingReferenceIsReportedWithItsFixAndTheNextOneIsTried)
{
	// Three kinds of asset: one of the wrong class, one whose class is missing and one valid
	// theme. /Game/Themes/Deleted in the table is deliberately not registered.
	AddAsset<UTestNotATheme>("/Game/Themes/Plain");
	AddMissingClassAsset("/Game/Themes/Gone", "/Script/GoneProduct.GoneTheme");
	UNorvaSettingsCoreUITheme* Studio = AddAsset<UNorvaSettingsCoreUITheme>("/Game/Themes/Studio");
	const FString PresetFix = "Use Ember, Paper, Tactical, Neon, Glass or HighContrast, or a theme asset's path.";
	const FString InsteadShared = "The project's shared theme is used instead.";
	const FString InsteadEmber = "The built-in Ember theme is used instead.";
	const FString Entry = "The shared Norva UI theme ([NorvaUI] Theme in DefaultGame.ini)";
	// The console text is tried first, then the shared entry, then Ember. With Bogus and Paper the
	// first fails with a warning, the second gives Paper, and the kind names the source that
	// succeeded. The message must say which of the two replacements is used.
	const struct
	{
		const char* Console;
		const char* SharedEntry;
		const char* PresetId; // of the result; "" for the class defaults or an asset
		const UNorvaSettingsCoreUITheme* Theme; // the asset, when one is expected
		EKind Kind;
		int32 Severity; // 0: no problem
		FString Message;
		FString Fix;
	} Cases[] = {
		{"", "Preset:Neon", "Neon", nullptr, EKind::SharedEntry, 0, "", ""},
		{"Bogus", "Paper", "Paper", nullptr, EKind::SharedEntry, EMessageSeverity::Warning,
			"Norva Settings Core UI: norva.ui.theme names the preset Bogus, which does not exist. " + InsteadShared, PresetFix},
		{"/Game/Themes/Studio", "Paper", "", Studio, EKind::ConsoleValue, 0, "", ""},
		{"", "/Game/Themes/Deleted", "", nullptr, EKind::Fallback, EMessageSeverity::Error,
			"Norva Settings Core UI: " + Entry + " names /Game/Themes/Deleted.Deleted, which cannot be loaded (it may have been renamed or deleted). "
				+ InsteadEmber,
			"Pick the theme again (Use as the Norva UI Theme for All Norva Products on its asset), or clear the setting."},
		{"/Game/Themes/Gone", "", "", nullptr, EKind::Fallback, EMessageSeverity::Warning,
			"Norva Settings Core UI: norva.ui.theme names /Game/Themes/Gone.Gone, a theme of a Norva product that is not installed any more "
			"(its class /Script/GoneProduct.GoneTheme is missing). "
				+ InsteadEmber,
			"While both products are installed, right-click the theme and choose Duplicate as This Product's Theme, then use the copy; "
			"or pick another theme with Use as the Norva UI Theme for All Norva Products."},
		{"", "Theme'/Game/Themes/Plain'", "", nullptr, EKind::Fallback, EMessageSeverity::Error,
			"Norva Settings Core UI: " + Entry + " names /Game/Themes/Plain.Plain, which is not a Norva UI theme. " + InsteadEmber,
			"Name a Norva UI theme asset (any Norva product's), or a preset: Ember, Paper, Tactical, Neon, Glass or HighContrast."},
		{"  ", "", "", nullptr, EKind::Nothing, 0, "", ""},
	};
	UNorvaSettingsCoreUISettings* Settings = MakeSettings(ENorvaSettingsCoreUIThemeSource::Shared);
	for (const auto& Case : Cases)
	{
		const FString Context = FString(Case.Console) + " | " + Case.SharedEntry;
		// Made anew for each case and before the call, so the count below covers this case's
		// problems and not those of earlier ones.
		const FProblems Problems;
		// No earlier result is passed, so nothing is reused from the case before and each one is
		// resolved from its texts.
		const FNorvaSettingsCoreUIThemeResolution Result = NorvaSettingsCoreUI::ResolveProjectTheme(*Settings, Case.Console, Case.SharedEntry, nullptr);
		ASSERT_NE(Result.Theme, nullptr) << *Context;
		EXPECT_EQ(Result.Kind, Case.Kind) << *Context;
		if (Case.Theme)
		{
			EXPECT_EQ(Result.Theme, Case.Theme) << *Context;
		}
		else if (*Case.PresetId)
		{
			EXPECT_EQ(Result.Theme->SourcePreset, FName(Case.PresetId)) << *Context;
			EXPECT_EQ(Result.PresetId, FName(Case.PresetId)) << *Context;
			// A theme made from a preset is transient, so it is not saved with any package.
			EXPECT_TRUE(Result.Theme->HasAnyFlags(RF_Transient)) << *Context;
		}
		else
		{
			// The last resort is the class default object itself and not a copy of it, which is
			// why the pointers can be compared.
			EXPECT_EQ(Result.Theme, GetDefault<UNorvaSettingsCoreUITheme>()) << *Context;
		}
		// Blank texts are no failure and report nothing. This has to be an assertion, because the
		// checks below read the problem at index 0.
		ASSERT_EQ(Problems.Num(), Case.Severity ? 1 : 0) << *Context;
		if (Case.Severity)
		{
			EXPECT_EQ(Problems.Severity(0), Case.Severity) << *Context;
			EXPECT_EQ(Problems.Message(0), Case.Message) << *Context;
			EXPECT_EQ(Problems.Fix(0), Case.Fix) << *Context;
			// The settings object is the context even when the failing text came from the console.
			EXPECT_EQ(Problems.Get()[0].Context.Get(), Settings) << *Context;
		}
	}
}

TEST_F(FThemeResolverTest, ProjectSettingsNameAPresetOrAnAsset)
{
	using ESource = ENorvaSettingsCoreUIThemeSource;
	// An empty preset name means Ember and is no problem, with ProjectSettings as its kind. A
	// wrong name goes straight to the fallback, where the theme is the class defaults.
	const struct
	{
		ESource Source;
		const char* ThemePreset;
		const char* ResultPreset; // "" for the class defaults
		EKind Kind;
		int32 Severity;
		FString Message;
		FString Fix;
	} Cases[] = {
		// The shared texts ("Paper") are not asked while the project settings name the theme.
		{ESource::Preset, "", "Ember", EKind::ProjectSettings, 0, "", ""},
		{ESource::Preset, "Bogus", "", EKind::Fallback, EMessageSeverity::Error,
			"Norva Settings Core UI: Project Settings > Plugins > Norva Settings Core UI > Theme Preset names the preset Bogus, which does not "
			"exist. The built-in Ember theme is used instead.",
			"Use Ember, Paper, Tactical, Neon, Glass or HighContrast, or a theme asset's path."},
		{ESource::Asset, "", "", EKind::Fallback, EMessageSeverity::Warning,
			"Norva Settings Core UI: Theme Source is Asset, but Project Settings > Plugins > Norva Settings Core UI > Theme names no theme, so "
			"the built-in Ember theme is used.",
			"Pick a theme asset in Theme, or set Theme Source to Shared or Preset."},
	};
	for (const auto& Case : Cases)
	{
		const FProblems Problems;
		UNorvaSettingsCoreUISettings* Settings = MakeSettings(Case.Source);
		Settings->ThemePreset = FName(Case.ThemePreset);
		// Paper and Neon are both valid here, so a result of either would show that the shared
		// texts were asked although the source is not Shared.
		const FNorvaSettingsCoreUIThemeResolution Result = NorvaSettingsCoreUI::ResolveProjectTheme(*Settings, "Paper", "Neon", nullptr);
		if (*Case.ResultPreset)
		{
			EXPECT_EQ(Result.Theme->SourcePreset, FName(Case.ResultPreset)) << Case.ThemePreset;
		}
		else
		{
			EXPECT_EQ(Result.Theme, GetDefault<UNorvaSettingsCoreUITheme>()) << Case.ThemePreset;
		}
		EXPECT_EQ(Result.Kind, Case.Kind) << Case.ThemePreset;
		ASSERT_EQ(Problems.Num(), Case.Severity ? 1 : 0) << Case.ThemePreset;
		if (Case.Severity)
		{
			EXPECT_EQ(Problems.Severity(0), Case.Severity);
			EXPECT_EQ(Problems.Message(0), Case.Message);
			EXPECT_EQ(Problems.Fix(0), Case.Fix);
		}
	}
	{
		// The success case for an asset: the theme itself is returned without a copy, and the path
		// in the result is the full object path, not the package path it was registered under.
		UNorvaSettingsCoreUITheme* Studio = AddAsset<UNorvaSettingsCoreUITheme>("/Game/Themes/Project");
		UNorvaSettingsCoreUISettings* Settings = MakeSettings(ENorvaSettingsCoreUIThemeSource::Asset);
		Settings->Theme = Studio;
		const FNorvaSettingsCoreUIThemeResolution Result = NorvaSettingsCoreUI::ResolveProjectTheme(*Settings, "", "", nullptr);
		EXPECT_EQ(Result.Theme, Studio);
		EXPECT_EQ(Result.Kind, EKind::ProjectSettings);
		EXPECT_EQ(Result.Path.ToString(), "/Game/Themes/Project.Project");
	}
	UObject* Source = nullptr;
	FText Message, Fix;
	// A reference with neither preset nor path. The text argument names the place in the message,
	// and since this function does not choose a replacement, the message does not mention one.
	EXPECT_EQ(NorvaSettingsCoreUI::ResolveThemeReference({}, FText::FromString("Where"), Source, Message, Fix), nullptr);
	EXPECT_EQ(Message.ToString(), "Norva Settings Core UI: Where names no theme.");
	EXPECT_EQ(Fix.ToString(), "Name a theme asset or a preset.");
}

TEST_F(FThemeResolverTest, AnEqualEarlierResultIsKeptSoNothingIsMadeAgain)
{
	UNorvaSettingsCoreUISettings* Settings = MakeSettings(ENorvaSettingsCoreUIThemeSource::Shared);
	const FNorvaSettingsCoreUIThemeResolution First = NorvaSettingsCoreUI::ResolveProjectTheme(*Settings, "", "Preset:Neon", nullptr);
	// The prefix and the name differ in case alone, so both texts parse to the same reference from
	// the same source. The earlier theme is handed back, and whoever holds it need not be
	// refreshed.
	EXPECT_EQ(NorvaSettingsCoreUI::ResolveProjectTheme(*Settings, "", "preset:neon", &First).Theme, First.Theme);
	// The preset is the same but now comes from the console text, so the result's kind differs and
	// the earlier one does not count as equal.
	EXPECT_NE(NorvaSettingsCoreUI::ResolveProjectTheme(*Settings, "Neon", "", &First).Theme, First.Theme) << "another source makes its own";

	UTestForeignTheme* Foreign = AddAsset<UTestForeignTheme>("/Game/Themes/OtherProduct");
	const FNorvaSettingsCoreUIThemeResolution Copied = NorvaSettingsCoreUI::ResolveProjectTheme(*Settings, "/Game/Themes/OtherProduct", "", nullptr);
	// Source keeps the other product's object while Theme is the copy made from it. Reuse needs
	// both: the path leads to the source, never to the copy.
	EXPECT_EQ(Copied.Source, Foreign);
	EXPECT_NE(Copied.Theme, nullptr);
	EXPECT_EQ(NorvaSettingsCoreUI::ResolveProjectTheme(*Settings, "/Game/Themes/OtherProduct", "", &Copied).Theme, Copied.Theme)
		<< "the copy stays while its source is the object the path names";
}

TEST_F(FThemeResolverTest, AnotherProductsThemeIsCopiedByNameNeverAsBytesOfAnotherLayout)
{
	UTestForeignTheme* Foreign = AddAsset<UTestForeignTheme>("/Game/Themes/Foreign");
	// These values are set on the source after it is made, so the copy cannot get them from either
	// class's defaults.
	Foreign->Motion.DurationSlow = 0.9f;
	Foreign->Motion.EaseEnter = ENorvaSettingsCoreUIEase::BackOut;
	Foreign->PlayerColors = {FLinearColor::Red};
	UObject* Source = nullptr;
	FText Message, Fix;
	FNorvaSettingsCoreUIThemeReference Reference;
	// The path is built directly, without ParseThemeReference, and has no object name; resolving
	// still has to find the asset registered under that package.
	Reference.Path = FSoftObjectPath(FString("/Game/Themes/Foreign"));
	UNorvaSettingsCoreUITheme* Copy = NorvaSettingsCoreUI::ResolveThemeReference(Reference, FText::FromString("Here"), Source, Message, Fix);
	// Stops here on failure, since the copy is dereferenced below, and prints the resolver's own
	// message as the reason.
	ASSERT_NE(Copy, nullptr) << *Message.ToString();
	EXPECT_EQ(Source, Foreign);
	EXPECT_TRUE(Copy->HasAnyFlags(RF_Transient));

	// The yardstick for fields the source does not have or whose value cannot be read: the copy
	// must keep Ember's value there, not a zero.
	const UNorvaSettingsCoreUITheme& Ember = *GetDefault<UNorvaSettingsCoreUITheme>();
	// Structures of another type: member by member through the text form.
	EXPECT_EQ(Copy->Colors.Surface, FLinearColor(0.25f, 0.5f, 0.75f, 1.f));
	EXPECT_EQ(Copy->HighContrastColors.Text, FLinearColor(0.1f, 0.2f, 0.3f, 1.f));
	EXPECT_EQ(Copy->Colors.Accent, Ember.Colors.Accent) << "a colour the source lacks stays Ember's";
	EXPECT_FLOAT_EQ(Copy->Shape.RadiusSmall, 12.f);
	// The shape comes from a different structure type, so members are matched by name. Copying its
	// bytes would put values into the wrong members wherever the two layouts differ.
	EXPECT_FLOAT_EQ(Copy->Shape.FocusWidth, 5.f);
	EXPECT_FLOAT_EQ(Copy->Shape.RadiusMedium, Ember.Shape.RadiusMedium);
	// The framework's own types: as values.
	EXPECT_FLOAT_EQ(Copy->Motion.DurationSlow, 0.9f);
	EXPECT_EQ(Copy->Motion.EaseEnter, ENorvaSettingsCoreUIEase::BackOut);
	// The array is replaced as a whole: the source's single colour takes the place of Ember's four
	// and is not merged into them.
	EXPECT_EQ(Copy->PlayerColors, TArray<FLinearColor>({FLinearColor::Red}));
	// A string where the theme has a name reads; one that is no density does not, and the field keeps Ember's.
	EXPECT_EQ(Copy->Layout, FName("Hub"));
	EXPECT_EQ(Copy->Density, Ember.Density);
	EXPECT_EQ(Copy->TextRoles.Display.Typeface, Ember.TextRoles.Display.Typeface) << "the source has no text roles";
}
