// The cultures service over the engine's cultures (ICU) and real
// localization files in a temporary project: display names and the font
// check, sorting, the best culture, translations into another culture, the
// reader's configuration and launch options, and the writer.

#include "Language/NorvaSettingsCultures.h"
#include "Language/NorvaSettingsCulturesPrivate.h"

#include "Language/CultureTestState.h"

#include "Internationalization/Internationalization.h"
#include "Internationalization/TextLocalizationManager.h"
#include "Internationalization/TextLocalizationResource.h"
#include "Logging/MessageLog.h"
#include "HAL/FileManager.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "TestSupport/ScopedTestProject.h"

#include <gtest/gtest.h>

namespace
{
// One row of a .locres file. Source is the text the translation was made from; a row whose Source
// differs from a text's current source must not be used for that text.
struct FLocEntry
{
	const char* Namespace;
	const char* Key;
	const char* Source;
	const char* Translation;
};

// Gives each test its own project folder, English cultures and a capture of reported setup
// problems. A test writes its files first and calls Boot if it changed configuration files,
// because Boot is what makes the configuration read them.
class NorvaSettingsCulturesTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Comes first, since the root folder, the files and the configuration depend on it.
		Project.Emplace();
		Root = Project->GetRoot();
		// LeftChopInline cuts from the end of the string, so this drops the trailing '/'. The path
		// helpers below add their own.
		Root.LeftChopInline(1);
		ResetCultures();
		Boot();
		// Begins last, so the problem counts in the tests start after the set-up work.
		Capture.Begin();
	}

	void TearDown() override
	{
		// Ends before the reset, so that nothing reported while cleaning up is recorded. The
		// project goes last, after the cultures have let go of what was read from it.
		Capture.End();
		ResetCultures();
		Project.Reset();
	}

	// Tables the engine read from this test's files must not leak into the next test.
	static void ResetCultures() { ResetTestCultures({"de", "de-AT", "fr", "fr-CA", "ja", "tr", "en"}); }

	/** (Re)starts the configuration from the files written so far. */
	void Boot() { Project->ReloadConfig(); }

	// Writes below the project's root. A failed ASSERT_TRUE fails the test but leaves just this
	// helper, so the calling test still runs on.
	void WriteFile(const FString& RelativePath, const FString& Text) const
	{
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, Root + "/" + RelativePath));
	}

	// Reads the file on disk, not the configuration in memory. The load result is ignored, so a
	// file that cannot be read gives an empty string.
	static FString ReadFile(const FString& Path)
	{
		FString Text;
		FFileHelper::LoadFileToString(Text, Path);
		return Text;
	}

	FString GameLocalizationDir() const { return Root + "/Project/Content/Localization/Game"; }

	// Names the file after the last part of Folder, as the engine expects: ".../Localization/Game"
	// with "de" gives ".../Game/de/Game.locres", and a folder ending in "Extra" gives
	// "Extra.locres".
	void WriteLocRes(const FString& Folder, const FString& Culture, std::initializer_list<FLocEntry> Entries) const
	{
		FTextLocalizationResource Resource;
		for (const FLocEntry& Entry : Entries)
		{
			Resource.AddEntry(Entry.Namespace, Entry.Key, Entry.Source, Entry.Translation);
		}
		const FString Dir = Folder + "/" + Culture;
		ASSERT_TRUE(IFileManager::Get().MakeDirectory(Dir, true));
		ASSERT_TRUE(Resource.SaveToFile(Dir + "/" + FPaths::GetCleanFilename(Folder) + ".locres"));
	}

	// Sets the language the game's source texts are written in. Translating into that culture
	// gives the source text, and the best-culture search falls back to it.
	void WriteNativeCulture(const FString& Culture) const
	{
		ASSERT_TRUE(FFileHelper::SaveStringToFile("NativeCulture=" + Culture + "\n", GameLocalizationDir() + "/Game.locmeta"));
	}

	// Optional, so that SetUp and TearDown decide when the project comes and goes relative to the
	// culture resets.
	TOptional<FScopedTestProject> Project;
	/** The project's temporary folder, without a trailing '/'. */
	FString Root;
	// Holds the problems reported between Begin and End, in order; tests check both their number
	// and their texts.
	FNorvaSettingsCoreSetupProblemCapture Capture;
};

// ---- Display names, glossary and the font check ----

TEST_F(NorvaSettingsCulturesTest, NativeNamesAreCapitalisedAndUnknownCodesShowThemselves)
{
	EXPECT_EQ(FNorvaSettingsCultures::GetLanguageDisplayName("de").ToString(), "Deutsch");
	EXPECT_EQ(FNorvaSettingsCultures::GetLanguageDisplayName("ja").ToString(), "日本語");
	EXPECT_EQ(FNorvaSettingsCultures::GetLanguageDisplayName("cs").ToString(), "Čeština"); // ICU writes it lower-case
	EXPECT_EQ(FNorvaSettingsCultures::GetLanguageDisplayName("xx-Bogus!").ToString(), "xx-Bogus!");
	EXPECT_EQ(FNorvaSettingsCultures::GetLanguageDisplayName("").ToString(), "");
	// A code without a name is shown as it is and is not reported as a setup problem.
	EXPECT_TRUE(Capture.Problems.IsEmpty());
}

TEST_F(NorvaSettingsCulturesTest, TurkishCapitalIHasADotOnlyForTurkicLanguages)
{
	using NorvaSettingsCulturesPrivate::CapitalizeNativeName;
	// Language is the language the name is written in, matched in any letter case. It alone
	// chooses the capital of a leading i: with a dot for "tr" and "az", plain for "it".
	struct FCase
	{
		const char* Name;
		const char* Language;
		const char* Expected;
	} Cases[] = {
		{"ingilizce", "tr", "\xC4\xB0ngilizce"},
		{"ingilizce", "TR", "\xC4\xB0ngilizce"},
		{"irlandca", "az", "\xC4\xB0rlandca"},
		{"italiano", "it", "Italiano"},
		{"\xC4\xB1rmak", "tr", "Irmak"}, // dotless i: its capital is the plain I
		{"čeština", "cs", "Čeština"},
		{"ελληνικά", "el", "Ελληνικά"},
		{"Deutsch", "de", "Deutsch"},
		{"", "tr", ""},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(CapitalizeNativeName(Case.Name, Case.Language), Case.Expected) << Case.Name << " / " << Case.Language;
	}

	// The current language must not decide: in Turkish, Italian still starts with a plain I.
	FInternationalization::Get().SetCurrentCulture("tr");
	EXPECT_EQ(FNorvaSettingsCultures::GetLanguageDisplayName("it").ToString(), "Italiano");
	EXPECT_EQ(CapitalizeNativeName("ingilizce", "tr"), "\xC4\xB0ngilizce");
}

TEST_F(NorvaSettingsCulturesTest, FontThatCannotShowANativeNameFallsBackWithOneWarning)
{
	// The check below keeps a reference to this local array, so it must be replaced before the
	// test returns; the later SetFontCheck calls do that.
	TArray<FString> Asked;
	// Refuses CJK, as a Latin-only theme font would.
	FNorvaSettingsCultures::SetFontCheck([&Asked](const FString& String) {
		Asked.Add(String);
		// The native name is tried first and refused here. "Japanese (ja)" has no such character,
		// so it passes and becomes the fallback.
		return !String.Contains("\xE6\x97\xA5", ESearchCase::CaseSensitive); // 日
	});

	EXPECT_EQ(FNorvaSettingsCultures::GetLanguageDisplayName("ja").ToString(), "Japanese (ja)");
	EXPECT_EQ(FNorvaSettingsCultures::GetLanguageDisplayName("ja").ToString(), "Japanese (ja)");
	EXPECT_EQ(FNorvaSettingsCultures::GetLanguageDisplayName("de").ToString(), "Deutsch");
	EXPECT_EQ(Asked[0], "日本語");

	// "ja" was looked up twice but is reported once; "de" passed the check and adds nothing.
	ASSERT_EQ(Capture.Problems.Num(), 1);
	const FNorvaSettingsCoreSetupProblem& Problem = Capture.Problems[0];
	EXPECT_EQ(Problem.Severity, int32(EMessageSeverity::Warning));
	EXPECT_EQ(Problem.Message.ToString(),
		"Norva Settings: the theme's Primary Font has no characters for 日本語 (ja), so language lists show 'Japanese (ja)'.");
	EXPECT_EQ(Problem.Fix.ToString(), "Add a font with this script to the theme's Primary Font.");
	// Translations are found by namespace and key, so changing either one would cut the text off
	// from its existing translations.
	EXPECT_EQ(FTextInspector::GetNamespace(Problem.Fix).Get(""), "NorvaSettingsCultures");
	EXPECT_EQ(FTextInspector::GetKey(Problem.Fix).Get(""), "NoCharactersForLanguageFix");
	EXPECT_FALSE(Problem.Context.IsValid());
	// The message is the localised pattern of its namespace and key.
	ASSERT_TRUE(FTextLocalizationManager::Get().AddDisplayString("de", "NorvaSettingsCultures", "NoCharactersForLanguage",
		"Norva Settings: the theme's Primary Font has no characters for {0} ({1}), so language lists show '{2}'.",
		"Keine Zeichen für {0} ({1}): '{2}'."));
	// The message was made while English was current. It turns German here because it keeps its
	// pattern and arguments as a text; a plain string would stay English.
	FInternationalization::Get().SetCurrentCulture("de");
	EXPECT_EQ(Problem.Message.ToString(), "Keine Zeichen für 日本語 (ja): 'Japanese (ja)'.");
	FInternationalization::Get().SetCurrentCulture("en");

	// The glossary line needs the native name on screen.
	EXPECT_TRUE(FNorvaSettingsCultures::GetLanguageGlossaryText("ja").IsEmpty());

	// A font that shows nothing leaves the bare code.
	FNorvaSettingsCultures::SetFontCheck([](const FString&) { return false; });
	EXPECT_EQ(FNorvaSettingsCultures::GetLanguageDisplayName("ja").ToString(), "ja");
	// Once the check has changed, the same language is reported again, now with the bare code as
	// its fallback.
	ASSERT_EQ(Capture.Problems.Num(), 2);
	EXPECT_EQ(Capture.Problems[1].Message.ToString(),
		"Norva Settings: the theme's Primary Font has no characters for 日本語 (ja), so language lists show 'ja'.");

	// Removing the check shows native names again.
	FNorvaSettingsCultures::SetFontCheck(nullptr);
	EXPECT_EQ(FNorvaSettingsCultures::GetLanguageDisplayName("ja").ToString(), "日本語");
	EXPECT_EQ(Capture.Problems.Num(), 2);
}

TEST_F(NorvaSettingsCulturesTest, GlossaryNamesTheLanguageInEnglishWhenTheNamesDiffer)
{
	EXPECT_EQ(FNorvaSettingsCultures::GetLanguageGlossaryText("de").ToString(), "Deutsch is German.");
	// English has the same native and English name, so a line such as "English is English." would
	// tell nothing and the result is empty. An unknown code gives nothing either.
	EXPECT_TRUE(FNorvaSettingsCultures::GetLanguageGlossaryText("en").IsEmpty());
	EXPECT_TRUE(FNorvaSettingsCultures::GetLanguageGlossaryText("xx-Bogus!").IsEmpty());

	// The format is the localised one: a translation of the pattern is used.
	ASSERT_TRUE(FTextLocalizationManager::Get().AddDisplayString("de", "NorvaSettingsCultures", "Glossary", "{Native} is {Name}.",
		"{Native} heißt auf Englisch {Name}."));
	// The named arguments let a translation place them freely. The second name stays English
	// whatever the current language is: "fr" gives "Français" and "French", even in German.
	FInternationalization::Get().SetCurrentCulture("de");
	EXPECT_EQ(FNorvaSettingsCultures::GetLanguageGlossaryText("fr").ToString(), "Français heißt auf Englisch French.");
}

// ---- Sorting ----

TEST_F(NorvaSettingsCulturesTest, SortFoldsAccentsAndPutsOtherScriptsAfterLatin)
{
	// Codes go in and come back in the order of their display names, not of the codes themselves:
	// "cs" stands before "da" because Čeština is compared as "cestina".
	struct FCase
	{
		TArray<FString> Codes;
		TArray<FString> Expected;
	} Cases[] = {
		{{"es", "en", "de"}, {"de", "en", "es"}},                         // Deutsch, English, Español
		{{"de", "da", "cs", "ca"}, {"ca", "cs", "da", "de"}},             // Čeština sorts as "cestina", before Dansk
		{{"ja", "ru", "el", "fr"}, {"fr", "el", "ru", "ja"}},             // Latin, then Greek, Cyrillic, CJK by code point
		{{"de", "DE", "xx-Bogus!", "de"}, {"DE", "de", "de", "xx-Bogus!"}}, // equal names by code
		{{}, {}},
	};
	for (FCase& Case : Cases)
	{
		// Sorts in place, which is why the cases are not const. "de" and "DE" share the name
		// Deutsch, so the code decides and the capitals come first; duplicates are kept.
		FNorvaSettingsCultures::SortByDisplayName(Case.Codes);
		EXPECT_EQ(Case.Codes, Case.Expected);
	}
}

TEST_F(NorvaSettingsCulturesTest, SortKeyFoldsTurkishDottedAndDotlessI)
{
	using NorvaSettingsCulturesPrivate::MakeSortKey;
	// A folded letter becomes one plain letter, so ß gives a single "s" and Œ a single "o", not
	// "ss" or "oe". The keys are for comparing names and are not meant to be shown.
	const TPair<FString, FString> Cases[] = {
		{"Español", "espanol"},
		{"Straße", "strase"},
		{"Łódź", "lodz"},
		{"ÀÉÎÕÜÇÑÝ", "aeioucny"},
		{"Œuvre", "ouvre"},
		{"e\xCC\x81t\xCC\x88", "et"},        // combining marks are dropped
		{"\xC4\xB1\xC5\x9F\xC4\xB1k", "isik"}, // ışık: dotless i sorts as i
		{"Ελληνικά", "ελληνικά"},            // other scripts are only lower-cased
	};
	for (const auto& [Name, Key] : Cases)
	{
		EXPECT_EQ(MakeSortKey(Name), Key) << Name;
	}
	// The capital dotted I lower-cases to i plus a combining dot outside Turkish; either way it sorts as i.
	EXPECT_EQ(MakeSortKey("\xC4\xB0zmir"), "izmir");
	EXPECT_EQ(MakeSortKey("Işık"), "isik");
	// Lower-casing can depend on the current language. The same names are tried again in Turkish,
	// so that the order of a language list does not change with the language it is shown in.
	FInternationalization::Get().SetCurrentCulture("tr");
	EXPECT_EQ(MakeSortKey("\xC4\xB0zmir"), "izmir");
	EXPECT_EQ(MakeSortKey("Işık"), "isik"); // Turkish lower-cases I to dotless ı
}

// ---- Best culture ----

TEST_F(NorvaSettingsCulturesTest, PickBestCultureWalksTheDefaultLanguageThenNativeThenFirst)
{
	WriteNativeCulture("en");
	// The search starts from this default language. Having a region, it also tests the step from
	// "pt-BR" to its parent "pt".
	ASSERT_TRUE(FInternationalization::Get().SetDefaultLanguageAndLocale("pt-BR"));
	struct FCase
	{
		TArray<FString> Supported;
		FString Expected;
	} Cases[] = {
		{{"en", "pt"}, "pt"},
		{{"pt", "pt-BR"}, "pt-BR"},
		{{"EN", "PT-br"}, "pt-BR"}, // spelled as the engine's list spells it
		{{"fr", "en"}, "en"},       // the game's native culture
		{{"fr", "EN"}, "en"},
		{{"fr", "de"}, "fr"},
		{{}, "pt-BR"},
	};
	// {"pt", "pt-BR"} gives "pt-BR" although "pt" is listed first, because the closer match wins
	// over list order. {"fr", "en"} has no Portuguese and gives the native "en"; {"fr", "de"} has
	// neither, so the first entry is taken. An empty list leaves the default language itself.
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FNorvaSettingsCultures::PickBestCulture(Case.Supported), Case.Expected) << Case.Expected;
	}
}

// ---- Translations ----

class NorvaSettingsCulturesTranslateTest : public NorvaSettingsCulturesTest
{
protected:
	void SetUp() override
	{
		// The base has to run first, because it makes the project folder that the files below are
		// written to.
		NorvaSettingsCulturesTest::SetUp();
		WriteNativeCulture("en");
		// "Stale" has an older source than the tests use. "Mixed" has one source here and another
		// in the French file, so the two translations do not belong together although their key is
		// the same.
		WriteLocRes(GameLocalizationDir(), "de",
			{{"Menu", "Language", "Language", "Sprache"}, {"Menu", "Stale", "Old source", "Alt"},
				{"Menu", "Mixed", "Mixed", "Gemischt"}});
		WriteLocRes(GameLocalizationDir(), "fr",
			{{"Menu", "Language", "Language", "Langue"}, {"Menu", "Stale", "Old source", "Vieux"},
				{"Menu", "Mixed", "Mixed, older", "Mélangé"}});
		// Holds a single key, enough to show that a region's own file is preferred to the one of
		// its language.
		WriteLocRes(GameLocalizationDir(), "fr-CA", {{"Menu", "Language", "Language", "Langue (CA)"}});
	}
};

TEST_F(NorvaSettingsCulturesTranslateTest, KeyedTextsUseTheCulturesFilesWhenTheSourceMatches)
{
	const FText Language = NSLOCTEXT("Menu", "Language", "Language");
	EXPECT_EQ(FNorvaSettingsCultures::TranslateText(Language, "fr").ToString(), "Langue");
	// Culture codes match in any letter case.
	EXPECT_EQ(FNorvaSettingsCultures::TranslateText(Language, "FR").ToString(), "Langue");
	EXPECT_EQ(FNorvaSettingsCultures::TranslateText(Language, "fr-CA").ToString(), "Langue (CA)"); // the region's own file wins
	EXPECT_EQ(FNorvaSettingsCultures::TranslateText(Language, "de-AT").ToString(), "Sprache");     // falls back to its language
	EXPECT_EQ(FNorvaSettingsCultures::TranslateText(Language, "en-GB").ToString(), "Language");    // the native culture shows the source

	// No translation: the text itself.
	EXPECT_TRUE(FNorvaSettingsCultures::TranslateText(Language, "ja").IdenticalTo(Language));
	// IdenticalTo asks for the very same text back, not just an equal string, so its key is kept.
	// An empty code, or one with path parts in it, counts as no culture and changes nothing.
	EXPECT_TRUE(FNorvaSettingsCultures::TranslateText(Language, "").IdenticalTo(Language));
	EXPECT_TRUE(FNorvaSettingsCultures::TranslateText(Language, "not a culture/../..").IdenticalTo(Language));
	EXPECT_TRUE(FNorvaSettingsCultures::TranslateText(FText::GetEmpty(), "fr").IsEmpty());
}

TEST_F(NorvaSettingsCulturesTranslateTest, TranslationMadeFromAnOlderSourceIsRefused)
{
	FInternationalization::Get().SetCurrentCulture("de");
	const FText Changed = NSLOCTEXT("Menu", "Stale", "New source");
	ASSERT_EQ(Changed.ToString(), "New source"); // the engine refuses the German one too

	// The French row was made from "Old source" while the text now says "New source". An outdated
	// translation could say something else, so the text comes back untouched.
	const FText InFrench = FNorvaSettingsCultures::TranslateText(Changed, "fr");
	EXPECT_TRUE(InFrench.IdenticalTo(Changed));
	EXPECT_EQ(InFrench.ToString(), "New source");
	// Into the native culture the current source is right.
	EXPECT_EQ(FNorvaSettingsCultures::TranslateText(Changed, "en").ToString(), "New source");
}

TEST_F(NorvaSettingsCulturesTranslateTest, UnkeyedTextsAreFoundByWhatTheCurrentLanguageShows)
{
	// A text from a plain string has no key, so its key is looked up from what the current
	// language shows. That is why German must be current before "Sprache" can be found.
	FInternationalization::Get().SetCurrentCulture("de");
	const FText Shown = FText::FromString("Sprache");
	// "Sprache" is the German row of Menu/Language, and the French row with the same key and
	// source is "Langue".
	EXPECT_EQ(FNorvaSettingsCultures::TranslateText(Shown, "fr").ToString(), "Langue");

	// Into a culture that falls back to the current language: the same string, as a new text.
	const FText InAustria = FNorvaSettingsCultures::TranslateText(Shown, "de-AT");
	EXPECT_EQ(InAustria.ToString(), "Sprache");
	EXPECT_FALSE(InAustria.IdenticalTo(Shown));

	// The German and French entries of "Mixed" come from different sources: never mixed.
	const FText Mixed = FText::FromString("Gemischt");
	// "Gemischt" leads to the key Mixed with the source "Mixed", but the French row was made from
	// "Mixed, older". The sources differ, so the text is returned as it was.
	EXPECT_TRUE(FNorvaSettingsCultures::TranslateText(Mixed, "fr").IdenticalTo(Mixed));
	const FText Unknown = FText::FromString("Unbekannt");
	EXPECT_TRUE(FNorvaSettingsCultures::TranslateText(Unknown, "fr").IdenticalTo(Unknown));
}

TEST_F(NorvaSettingsCulturesTranslateTest, FilesAreReadOnceAndAdditionalFoldersCount)
{
	const FString PluginDir = Root + "/Project/Plugins/Extra/Content/Localization/Extra";
	WriteLocRes(PluginDir, "fr", {{"Extra", "Hello", "Hello", "Bonjour"}, {"Menu", "Language", "Language", "Langage"}});
	// Adds the folder by a path relative to the project directory, while PluginDir is the full
	// path of the same folder.
	const FDelegateHandle Handle = FTextLocalizationManager::GatherAdditionalLocResPathsCallback.AddLambda(
		[](TArray<FString>& Paths) { Paths.Add("Plugins/Extra/Content/Localization/Extra"); });

	FNorvaSettingsCultures::PreloadCulture("fr");
	// With both French folders deleted, the translations below can come only from what
	// PreloadCulture kept in memory.
	IFileManager::Get().DeleteDirectory(GameLocalizationDir() + "/fr", false, true);
	IFileManager::Get().DeleteDirectory(PluginDir + "/fr", false, true);

	EXPECT_EQ(FNorvaSettingsCultures::TranslateText(NSLOCTEXT("Extra", "Hello", "Hello"), "fr").ToString(), "Bonjour");
	// The game's own folder comes first.
	EXPECT_EQ(FNorvaSettingsCultures::TranslateText(NSLOCTEXT("Menu", "Language", "Language"), "fr").ToString(), "Langue");
	// The callback list is static and outlives the test, so the handler has to be taken off here.
	// The checks above use EXPECT, which lets the test reach this line even when one fails.
	FTextLocalizationManager::GatherAdditionalLocResPathsCallback.Remove(Handle);
}

// ---- Reader: available cultures, asset groups, start-up state, launch options ----

TEST_F(NorvaSettingsCulturesTest, AvailableCulturesAreTheAllowedOnesWithGameTextSortedByName)
{
	// Four cultures with game text, of which "ja" is disabled in the configuration below. Together
	// with the empty "fr" folder and the folder that names no culture, this leaves "de", "en" and
	// "es".
	for (const char* Culture : {"es", "en", "de", "ja"})
	{
		WriteLocRes(GameLocalizationDir(), Culture, {{"Menu", "Language", "Language", "x"}});
	}
	IFileManager::Get().MakeDirectory(GameLocalizationDir() + "/fr", true); // no file: no game text
	WriteLocRes(GameLocalizationDir(), "not-a-culture", {{"Menu", "Language", "Language", "x"}});
	WriteFile("Project/Config/DefaultGame.ini", "[Internationalization]\n+DisabledCultures=ja\n");
	// DisabledCultures is read from the configuration, so the file just written counts only after
	// a reload.
	Boot();

	EXPECT_EQ(FNorvaSettingsCultures::Get().GetAvailableCultureNames(), (TArray<FString>{"de", "en", "es"}));
	EXPECT_EQ(FNorvaSettingsCultures::GetAvailableCultures(), (TArray<FString>{"de", "en", "es"}));

	// The list is kept until the localization revision moves.
	WriteLocRes(GameLocalizationDir(), "it", {{"Menu", "Language", "Language", "x"}});
	// Italian is already on disk, but the count stays at 3 until the revision is bumped. Code that
	// adds cultures at run time has to bump it too.
	EXPECT_EQ(FNorvaSettingsCultures::Get().GetAvailableCultureNames().Num(), 3);
	FTextLocalizationManager::Get().BumpTextRevision();
	EXPECT_EQ(FNorvaSettingsCultures::GetAvailableCultures(), (TArray<FString>{"de", "en", "es", "it"}));
}

TEST_F(NorvaSettingsCulturesTest, AssetGroupsComeFromTheGameOrEngineConfiguration)
{
	// One group stands in the game file and the other in the engine file; both have to be found,
	// so neither file hides the other.
	WriteFile("Project/Config/DefaultGame.ini", "[Internationalization.AssetGroupClasses]\n+Audio=/Script/Engine.SoundWave\n");
	WriteFile("Project/Config/DefaultEngine.ini", "[Internationalization.AssetGroupClasses]\n+Dialogue=/Script/Engine.DialogueWave\n");
	Boot();
	const FNorvaSettingsCultures& Reader = FNorvaSettingsCultures::Get();
	EXPECT_TRUE(Reader.IsAssetGroup(FName("Audio")));
	// FName compares without regard to letter case, so the spelling in the configuration need not
	// match.
	EXPECT_TRUE(Reader.IsAssetGroup(FName("audio")));
	EXPECT_TRUE(Reader.IsAssetGroup(FName("Dialogue")));
	EXPECT_FALSE(Reader.IsAssetGroup(FName("Music")));
	EXPECT_FALSE(Reader.IsAssetGroup(FName()));
}

TEST_F(NorvaSettingsCulturesTest, StartupAssetGroupCultureIsTheCapturedOne)
{
	FInternationalization& I18N = FInternationalization::Get();
	const FNorvaSettingsCultures& Reader = FNorvaSettingsCultures::Get();
	const FName Audio("Audio");
	ASSERT_TRUE(I18N.SetCurrentAssetGroupCulture(Audio, "fr"));

	// Nothing captured: the engine's state now.
	EXPECT_EQ(Reader.GetStartupAssetGroupCulture(Audio), "fr");
	// A group without a culture of its own follows the current language, which is English here.
	EXPECT_EQ(Reader.GetStartupAssetGroupCulture(FName("Other")), "en");

	FNorvaSettingsCultures::CaptureStartupState();
	// Changes both the group's culture and the current language after the capture, so an answer
	// taken from the engine's present state would be "de" or "ja" and fail.
	I18N.SetCurrentAssetGroupCulture(Audio, "de");
	I18N.SetCurrentCulture("ja");
	EXPECT_EQ(Reader.GetStartupAssetGroupCulture(Audio), "fr");
	EXPECT_EQ(Reader.GetStartupAssetGroupCulture(FName("Other")), "en");
	EXPECT_EQ(Reader.GetStartupAssetGroupCulture(FName()), "en");

	FNorvaSettingsCultures::CaptureStartupState(); // replaces the earlier capture
	EXPECT_EQ(Reader.GetStartupAssetGroupCulture(Audio), "de");
	// "Other" still has no culture of its own, so the second capture records the current language
	// for it, now Japanese.
	EXPECT_EQ(Reader.GetStartupAssetGroupCulture(FName("Other")), "ja");
	// The group's culture belongs to the engine and not to the project folder, so it is removed by
	// hand.
	I18N.ClearCurrentAssetGroupCulture(Audio);
}

TEST_F(NorvaSettingsCulturesTest, LaunchOptionsCultureOrLanguageFixTheLanguage)
{
	// The option's name has to begin a word of the command line, with or without a dash, and needs
	// a value. So "language=fr" counts, while "-CULTURE=", "-MyCULTURE=de" and a LANGUAGE inside
	// the quoted value of another option do not.
	const TPair<const char*, bool> Cases[] = {
		{"", false},
		{"-CULTURE=de", true},
		{"-LANGUAGE=fr", true},
		{"Map -game language=fr", true},
		{"-culture=\"pt-BR\" -windowed", true},
		{"-CULTURE=", false},
		{"-MyCULTURE=de", false},
		{"-ExecCmds=\"LANGUAGE=fr\"", false},
		{"-Cultured", false},
	};
	for (const auto& [CommandLine, bFixed] : Cases)
	{
		FCommandLine::Set(CommandLine);
		// No Boot is needed between the cases: the reader answers for the command line as it is at
		// the time of the call.
		EXPECT_EQ(FNorvaSettingsCultures::Get().HasCommandLineCulture(), bFixed) << CommandLine;
	}
}

TEST_F(NorvaSettingsCulturesTest, SavedLanguageHoldsAtTheNextStartUnlessALaunchOptionFixesIt)
{
	FNorvaSettingsCultures::GetWriter().SaveLanguage("de", true);
	// Reloads the configuration from the files, so "de" holds only if SaveLanguage really wrote it
	// to disk. InitGameTextLocalization then chooses the language as a program start does.
	Boot();
	InitGameTextLocalization();
	EXPECT_EQ(FInternationalization::Get().GetCurrentLanguage()->GetName(), "de");
	EXPECT_FALSE(FNorvaSettingsCultures::Get().HasCommandLineCulture());

	// "de" is still saved at this point, so getting "fr" shows that the launch option wins over
	// the saved language.
	FCommandLine::Set("-LANGUAGE=fr");
	Boot();
	InitGameTextLocalization();
	EXPECT_EQ(FInternationalization::Get().GetCurrentLanguage()->GetName(), "fr");
	EXPECT_TRUE(FNorvaSettingsCultures::Get().HasCommandLineCulture());

	// Leave the engine's command-line flag as a start without options sets it.
	FCommandLine::Set(TEXT(""));
	InitGameTextLocalization();
}

// ---- Writer ----

TEST_F(NorvaSettingsCulturesTest, ApplyLanguageSetsLanguageOrBoth)
{
	FInternationalization& I18N = FInternationalization::Get();
	FNorvaSettingsCultureWriter& Writer = FNorvaSettingsCultures::GetWriter();
	EXPECT_EQ(&Writer, &FNorvaSettingsCultures::GetWriter());

	// With true only the language changes and the locale stays; with false the locale follows the
	// language.
	Writer.ApplyLanguage("de", true);
	EXPECT_EQ(I18N.GetCurrentLanguage()->GetName(), "de");
	EXPECT_EQ(I18N.GetCurrentLocale()->GetName(), "en");

	Writer.ApplyLanguage("DE", true); // same language: the locale stays
	EXPECT_EQ(I18N.GetCurrentLocale()->GetName(), "en");

	Writer.ApplyLanguage("de", false); // same language, other locale: both set
	EXPECT_EQ(I18N.GetCurrentLanguage()->GetName(), "de");
	EXPECT_EQ(I18N.GetCurrentLocale()->GetName(), "de");

	Writer.ApplyLanguage("fr", false);
	EXPECT_EQ(I18N.GetCurrentLanguage()->GetName(), "fr");
	EXPECT_EQ(I18N.GetCurrentLocale()->GetName(), "fr");

	Writer.ApplyLanguage("", false);
	// Neither an empty name nor an unknown one may disturb the current language.
	Writer.ApplyLanguage("no such culture", false);
	EXPECT_EQ(I18N.GetCurrentLanguage()->GetName(), "fr");
}

TEST_F(NorvaSettingsCulturesTest, ApplyAssetGroupCultureSetsAndClearsTheGroupsOwnCulture)
{
	FInternationalization& I18N = FInternationalization::Get();
	FNorvaSettingsCultureWriter& Writer = FNorvaSettingsCultures::GetWriter();
	const FName Audio("Audio");
	int32 Changes = 0;
	// Counts the engine's culture broadcasts, so that a call that should change nothing can be
	// told from one that sets the same culture again.
	const FDelegateHandle Handle = I18N.OnCultureChanged().AddLambda([&Changes] { ++Changes; });

	// The group follows the current language (en) but has no culture of its own: "en" still gives it one.
	Writer.ApplyAssetGroupCulture(Audio, "en");
	FCultureStateSnapshot State;
	// The snapshot lists just the groups with a culture of their own. Asking for the group's
	// current culture would say "en" either way, since it falls back to the current language.
	I18N.BackupCultureState(State);
	ASSERT_EQ(State.CurrentAssetGroupCultures.Num(), 1);
	EXPECT_EQ(State.CurrentAssetGroupCultures[0].Value, "en");

	Writer.ApplyAssetGroupCulture(Audio, "fr");
	EXPECT_EQ(I18N.GetCurrentAssetGroupCulture(Audio)->GetName(), "fr");
	const int32 ChangesBefore = Changes;
	// The same culture in other letters must not broadcast, as listeners would then refresh for
	// nothing.
	Writer.ApplyAssetGroupCulture(Audio, "FR");
	EXPECT_EQ(Changes, ChangesBefore);

	// A group without a name is ignored. If it had been given "de", the snapshot below would not
	// be empty after Audio is cleared.
	Writer.ApplyAssetGroupCulture(FName(), "de");
	Writer.ApplyAssetGroupCulture(Audio, "");
	I18N.BackupCultureState(State);
	EXPECT_TRUE(State.CurrentAssetGroupCultures.IsEmpty());
	Writer.ApplyAssetGroupCulture(Audio, ""); // nothing left to remove
	// The handler refers to the local counter, so it has to go before the test returns.
	I18N.OnCultureChanged().Remove(Handle);
}

TEST_F(NorvaSettingsCulturesTest, LanguageIsSavedOnlyOnChange)
{
	FNorvaSettingsCultureWriter& Writer = FNorvaSettingsCultures::GetWriter();
	const FString File = GGameUserSettingsIni;
	const auto Stored = [&File](const char* Section, const char* Key) {
		FString Value;
		return GConfig->GetString(Section, Key, Value, File) ? Value : FString("<none>");
	};

	Writer.SaveLanguage("de", false);
	EXPECT_EQ(Stored("Internationalization", "Language"), "de");
	EXPECT_EQ(Stored("Internationalization", "Locale"), "de");
	EXPECT_TRUE(ReadFile(File).Contains("Locale=de", ESearchCase::CaseSensitive));

	// Saving the language alone has to remove the Locale stored by the call before, or the old
	// locale would still be read at the next start.
	Writer.SaveLanguage("de", true);
	EXPECT_EQ(Stored("Internationalization", "Language"), "de");
	EXPECT_EQ(Stored("Internationalization", "Locale"), "<none>");
	EXPECT_FALSE(ReadFile(File).Contains("Locale", ESearchCase::CaseSensitive));

	// The same value in another letter case: nothing written, nothing flushed.
	GConfig->SetString("Marker", "Unflushed", "1", File);
	// The marker so far exists only in memory, and any flush of this file would carry it to disk.
	// Its absence there proves that the call wrote nothing.
	Writer.SaveLanguage("DE", true);
	EXPECT_EQ(Stored("Internationalization", "Language"), "de");
	EXPECT_FALSE(ReadFile(File).Contains("Unflushed", ESearchCase::CaseSensitive));

	// An empty name removes the saved language. That is a real change, so the file is flushed and
	// the marker from above reaches the disk with it.
	Writer.SaveLanguage("", true);
	EXPECT_EQ(Stored("Internationalization", "Language"), "<none>");
	EXPECT_TRUE(ReadFile(File).Contains("Unflushed", ESearchCase::CaseSensitive));

	Writer.SaveAssetGroupCulture(FName("Audio"), "fr");
	Writer.SaveAssetGroupCulture(FName(), "de");
	EXPECT_EQ(Stored("Internationalization.AssetGroupCultures", "Audio"), "fr");
	EXPECT_TRUE(ReadFile(File).Contains("Audio=fr", ESearchCase::CaseSensitive));
	GConfig->SetString("Marker", "Again", "1", File);
	// Neither the group's name nor the culture differs except in letter case, so the second marker
	// must stay off the disk.
	Writer.SaveAssetGroupCulture(FName("AUDIO"), "FR");
	EXPECT_FALSE(ReadFile(File).Contains("Again", ESearchCase::CaseSensitive));
	Writer.SaveAssetGroupCulture(FName("Audio"), "");
	EXPECT_EQ(Stored("Internationalization.AssetGroupCultures", "Audio"), "<none>");

	// Without a configuration system the writer does nothing.
	FConfigCacheIni* const Config = GConfig;
	GConfig = nullptr;
	Writer.SaveLanguage("fr", false);
	Writer.SaveAssetGroupCulture(FName("Audio"), "fr");
	GConfig = Config;
	EXPECT_EQ(Stored("Internationalization", "Language"), "<none>");
}
} // namespace
