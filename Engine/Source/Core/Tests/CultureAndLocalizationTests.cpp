/*
 * Tests the way from culture names and localisation folders to the text that an FText shows.
 * FInternationalization holds the current and default cultures, and FTextLocalizationManager holds
 * the translations read for them; both are process-wide, so the CultureTest fixture resets them
 * before and after each test. GameLocalizationTest adds a temporary project on disk, whose
 * settings take effect when InitProject reloads the configuration. A change of language then makes
 * FText objects that already exist show other text. The resource tests need no fixture, since they
 * work on FTextLocalizationResource objects of their own.
 */
#include "Internationalization/Internationalization.h"
#include "Internationalization/Text.h"
#include "Internationalization/TextLocalizationManager.h"
#include "Internationalization/TextLocalizationResource.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/OutputDevice.h"
#include "Misc/Paths.h"
#include "TestSupport/ScopedTestProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace
{
// Keeps the order of the list, so the caller can check the sorting as well.
TArray<FString> NamesOf(const TArray<FCultureRef>& Cultures)
{
	TArray<FString> Names;
	for (const FCultureRef& Culture : Cultures)
	{
		Names.push_back(Culture->GetName());
	}
	return Names;
}

bool Contains(const TArray<FString>& Names, const char* Name) { return std::find(Names.begin(), Names.end(), Name) != Names.end(); }

/** Starts and ends in English, with the default cultures, no asset groups and an empty table. */
class CultureTest : public ::testing::Test
{
protected:
	// Resetting on both sides covers state left by tests outside this fixture and keeps this
	// test's changes from reaching the next one.
	void SetUp() override { Reset(); }
	void TearDown() override { Reset(); }
	// Static and callable in the middle of a test, which the start culture test uses to begin each
	// case from the same state.
	static void Reset()
	{
		FInternationalization& I18N = FInternationalization::Get();
		// The snapshot sets language and locale and, through its empty list, drops all asset group
		// cultures. The default culture is not part of it and is set on its own below.
		I18N.RestoreCultureState(FCultureStateSnapshot{"en", "en", {}});
		I18N.SetDefaultLanguageAndLocale("en");
		FTextLocalizationManager::Get().ClearDisplayStrings();
	}
};
} // namespace

TEST_F(CultureTest, AvailableCulturesHaveNamesAndParents)
{
	FInternationalization& I18N = FInternationalization::Get();
	TArray<FCultureRef> Plain;
	TArray<FCultureRef> All;
	// False leaves out cultures derived from another, such as de-AT; true lists them as well.
	I18N.GetAvailableCultures(Plain, false);
	I18N.GetAvailableCultures(All, true);
	const TArray<FString> PlainNames = NamesOf(Plain);
	const TArray<FString> AllNames = NamesOf(All);
	for (const char* Name : {"de", "en", "es", "ja", "pt", "tr", "zh"})
	{
		EXPECT_TRUE(Contains(PlainNames, Name)) << Name;
	}
	EXPECT_FALSE(Contains(PlainNames, "de-AT"));
	EXPECT_TRUE(Contains(AllNames, "de-AT"));
	EXPECT_TRUE(Contains(AllNames, "pt-BR"));
	EXPECT_GT(All.size(), Plain.size());
	EXPECT_TRUE(std::is_sorted(AllNames.begin(), AllNames.end()));
	// Looking only at neighbours finds every duplicate because the list has just been shown to be
	// sorted.
	EXPECT_TRUE(std::adjacent_find(AllNames.begin(), AllNames.end()) == AllNames.end());

	struct FCase
	{
		const char* Name;
		// Expected as UTF-8 bytes. The Turkish literal is broken in two because "e" is a
		// hexadecimal digit and would otherwise be read as part of the escape before it.
		const char* Native;
		const char* English;
		const char* TwoLetter;
	} Cases[] = {
		{"de", "Deutsch", "German", "de"},
		{"tr", "T\xC3\xBCrk\xC3\xA7" "e", "Turkish", "tr"},
		{"ja", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "Japanese", "ja"},
		{"es", "espa\xC3\xB1ol", "Spanish", "es"},
		{"pt-BR", "portugu\xC3\xAAs (Brasil)", "Portuguese (Brazil)", "pt"},
	};
	for (const FCase& C : Cases)
	{
		const FCulturePtr Culture = I18N.GetCultureByName(C.Name);
		ASSERT_TRUE(Culture) << C.Name;
		EXPECT_EQ(Culture->GetNativeName(), C.Native) << C.Name;
		EXPECT_EQ(Culture->GetEnglishName(), C.English) << C.Name;
		EXPECT_EQ(Culture->GetTwoLetterISOLanguageName(), C.TwoLetter) << C.Name;
	}

	EXPECT_EQ(I18N.GetPrioritizedCultureNames("de-AT"), (TArray<FString>{"de-AT", "de"}));
	// Lower case and an underscore are accepted, and the result is in canonical spelling.
	EXPECT_EQ(I18N.GetPrioritizedCultureNames("de_at"), (TArray<FString>{"de-AT", "de"}));
	// Goes from the most to the least specific name. With both a script and a region, the form
	// with only the region comes before the one with only the script.
	EXPECT_EQ(I18N.GetPrioritizedCultureNames("zh-Hant-TW"), (TArray<FString>{"zh-Hant-TW", "zh-TW", "zh-Hant", "zh"}));
	EXPECT_EQ(I18N.GetPrioritizedCultureNames("de"), (TArray<FString>{"de"}));
	EXPECT_TRUE(I18N.GetPrioritizedCultureNames("xx").empty());
	// A name with path characters is no culture and gives an empty list, as an unknown name does.
	EXPECT_TRUE(I18N.GetPrioritizedCultureNames("../de").empty());
	EXPECT_TRUE(I18N.GetInvariantCulture()->GetPrioritizedParentCultureNames().empty());
}

// Three kinds of state are kept apart here: the default culture, the current language and locale,
// and the cultures of asset groups.
TEST_F(CultureTest, DefaultCulturesAssetGroupsAndSnapshots)
{
	FInternationalization& I18N = FInternationalization::Get();
	EXPECT_EQ(I18N.GetDefaultLanguage()->GetName(), "en");
	ASSERT_TRUE(I18N.SetDefaultLanguageAndLocale("pt-BR"));
	EXPECT_EQ(I18N.GetDefaultLanguage()->GetName(), "pt-BR");
	EXPECT_EQ(I18N.GetDefaultLocale()->GetName(), "pt-BR");
	EXPECT_FALSE(I18N.SetDefaultLanguageAndLocale("xx"));
	EXPECT_FALSE(I18N.SetDefaultLanguageAndLocale(""));
	// The two refused names have left the earlier default in place.
	EXPECT_EQ(I18N.GetDefaultLanguage()->GetName(), "pt-BR");
	EXPECT_EQ(I18N.GetCurrentLanguage()->GetName(), "en"); // the default is not the current culture

	int32 Changes = 0;
	// The lambda counts into a local, so the handler is removed at the end of the test.
	const FDelegateHandle Handle = I18N.OnCultureChanged().AddLambda([&Changes] { ++Changes; });
	const FName Audio("Audio");
	EXPECT_EQ(I18N.GetCurrentAssetGroupCulture(Audio)->GetName(), "en"); // none of its own: the language
	EXPECT_TRUE(I18N.SetCurrentAssetGroupCulture(Audio, "ja"));
	EXPECT_TRUE(I18N.SetCurrentAssetGroupCulture(FName("audio"), "JA")); // the same group and culture
	// Two successful calls but one event: the second named the same group and culture in another
	// case, so nothing changed.
	EXPECT_EQ(Changes, 1);
	EXPECT_FALSE(I18N.SetCurrentAssetGroupCulture(Audio, "xx"));
	EXPECT_FALSE(I18N.SetCurrentAssetGroupCulture(FName(), "de"));
	EXPECT_EQ(I18N.GetCurrentAssetGroupCulture(Audio)->GetName(), "ja");
	ASSERT_TRUE(I18N.SetCurrentLanguage("de"));
	// A group with a culture of its own does not follow the language; "Other" has none and does.
	EXPECT_EQ(I18N.GetCurrentAssetGroupCulture(Audio)->GetName(), "ja");
	EXPECT_EQ(I18N.GetCurrentAssetGroupCulture(FName("Other"))->GetName(), "de");

	FCultureStateSnapshot Start;
	I18N.BackupCultureState(Start);
	EXPECT_EQ(Start.Language, "de");
	// SetCurrentLanguage left the locale alone, so the snapshot holds "de" and "en".
	EXPECT_EQ(Start.Locale, "en");
	// Only groups with a culture of their own are stored, so "Other" is absent even though it was
	// asked for.
	ASSERT_EQ(Start.CurrentAssetGroupCultures.size(), 1u);
	EXPECT_EQ(Start.CurrentAssetGroupCultures[0].Key, Audio);
	EXPECT_EQ(Start.CurrentAssetGroupCultures[0].Value, "ja");

	// Changes language and locale together, so the restore below has three things to put back: the
	// language, the locale and the Audio group.
	ASSERT_TRUE(I18N.SetCurrentCulture("fr"));
	I18N.ClearCurrentAssetGroupCulture(Audio);
	EXPECT_EQ(I18N.GetCurrentAssetGroupCulture(Audio)->GetName(), "fr");
	const int32 ChangesBeforeRestore = Changes;
	I18N.RestoreCultureState(Start);
	EXPECT_EQ(Changes, ChangesBeforeRestore + 1); // one event for the whole restore
	EXPECT_EQ(I18N.GetCurrentLanguage()->GetName(), "de");
	EXPECT_EQ(I18N.GetCurrentLocale()->GetName(), "en");
	EXPECT_EQ(I18N.GetCurrentAssetGroupCulture(Audio)->GetName(), "ja");
	I18N.RestoreCultureState(Start);
	EXPECT_EQ(Changes, ChangesBeforeRestore + 1); // nothing differed
	I18N.OnCultureChanged().Remove(Handle);
}

// Writes entries to a file and reads them into a second object, which must hold the same strings
// and source hashes.
TEST(TextLocalizationResourceTest, EntriesRoundTripThroughAFile)
{
	const FScopedTestProject Project;
	const FString File = Project.Path("de/Game.locres");

	FTextLocalizationResource Written;
	// Tabs part the fields and line ends part the entries in the file, so both must be escaped on
	// writing. The backslash followed by "n" must come back as those two characters and not as a
	// line break.
	const FString Odd = "Say \"hi\"\tthen\nnew line\r\\n stays \\ \xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80 # not a comment";
	Written.AddEntry("Menu", "Play", "Play", "Spielen");
	Written.AddEntry("", "NoNamespace", "Source", "Ohne Namensraum");
	Written.AddEntry("Name\tSpace\\", "Key\n2", "Source \"x\"", Odd);
	Written.AddEntry("Menu", "Empty", "Empty", "");
	Written.AddEntry("Menu", "", "Lost", "no key: not added");
	// Five calls, four entries: the one without a key is dropped, while an empty namespace and an
	// empty translation are both kept.
	EXPECT_EQ(Written.Entries.size(), 4u);
	ASSERT_TRUE(Written.SaveToFile(File));

	FTextLocalizationResource Read;
	// The priority comes from this call and not from the file, so every entry read has 3.
	ASSERT_TRUE(Read.LoadFromFile(File, 3));
	ASSERT_EQ(Read.Entries.size(), Written.Entries.size());
	for (const auto& [Id, Entry] : Written.Entries)
	{
		const FTextLocalizationResource::FEntry* Found = Read.FindEntry(Id);
		ASSERT_TRUE(Found) << Id.GetNamespace() << "/" << Id.GetKey();
		EXPECT_EQ(Found->LocalizedString, Entry.LocalizedString);
		EXPECT_EQ(Found->SourceStringHash, Entry.SourceStringHash);
		EXPECT_EQ(Found->Priority, 3);
	}
	EXPECT_EQ(Read.FindEntry("Name\tSpace\\", "Key\n2")->LocalizedString, Odd);
	EXPECT_EQ(Read.FindEntry("Menu", "Play")->SourceStringHash, FTextLocalizationResource::HashString("Play"));
	EXPECT_FALSE(Read.LoadFromFile(File + ".missing", 0));
}

// Bad lines cost only themselves, each with a logged message, whereas a wrong header refuses the
// whole text.
TEST(TextLocalizationResourceTest, BrokenLinesAreSkippedAndPrioritiesKept)
{
	// Eight hexadecimal digits and the terminating zero.
	char Hash[9];
	std::snprintf(Hash, sizeof(Hash), "%08x", unsigned(FTextLocalizationResource::HashString("Play")));
	const FString H(Hash);
	// Starts with a byte order mark and mixes CRLF and LF line ends, all of which are accepted.
	// Play, Bytes and Last are the entries that load; the last one has no line end.
	const FString Content = "\xEF\xBB\xBFNorvaLocRes\t1\r\n"
							"# comment\r\n"
							"\r\n"
							"Menu\tPlay\t" + H + "\tSpielen\r\n"
							"Menu\tThree\t" + H + "\n"
							"Menu\tFive\t" + H + "\ta\tb\n"
							"Menu\tEscape\t" + H + "\tbad \\x escape\n"
							"Menu\tLone\t" + H + "\tends in \\\n"
							"Menu\tShortHash\t1234567\tx\n"
							"Menu\tWordHash\tnothex!!\tx\n"
							"Menu\t\t" + H + "\tempty key\n"
							"Menu\tRawCR\t" + H + "\ta\rb\n"
							"\xFF\xFE\tBytes\t" + H + "\t\xC3\n"
							"Menu\tLast\t" + H + "\tno line end";
	FScopedOutputDeviceCapture Log;
	FTextLocalizationResource Resource;
	ASSERT_TRUE(Resource.LoadFromString(Content, 1, "Test.locres"));
	EXPECT_EQ(Log.Count("Test.locres("), 8);
	EXPECT_EQ(Log.Count("Test.locres(5): line skipped, it has fewer than four fields."), 1);
	ASSERT_EQ(Resource.Entries.size(), 3u);
	EXPECT_EQ(Resource.FindEntry("Menu", "Play")->LocalizedString, "Spielen");
	EXPECT_EQ(Resource.FindEntry("Menu", "Last")->LocalizedString, "no line end");
	EXPECT_EQ(Resource.FindEntry("\xFF\xFE", "Bytes")->LocalizedString, "\xC3"); // bytes are kept as they are

	// Lower priority numbers win; among equals the first stays.
	Resource.AddEntry("Menu", "Play", "Play", "Later, same priority", 1);
	EXPECT_EQ(Resource.FindEntry("Menu", "Play")->LocalizedString, "Spielen");
	Resource.AddEntry("Menu", "Play", "Play", "More specific", 0);
	EXPECT_EQ(Resource.FindEntry("Menu", "Play")->LocalizedString, "More specific");
	Resource.AddEntry("Menu", "Play", "Play", "Less specific", 2);
	EXPECT_EQ(Resource.FindEntry("Menu", "Play")->Priority, 0);

	// Without the header nothing loads.
	FTextLocalizationResource Other;
	EXPECT_FALSE(Other.LoadFromString("Menu\tPlay\t" + H + "\tSpielen\n", 0));
	// Another version number in the header is refused just like a missing header.
	EXPECT_FALSE(Other.LoadFromString("NorvaLocRes\t2\nMenu\tPlay\t" + H + "\tSpielen\n", 0));
	EXPECT_FALSE(Other.LoadFromString("", 0));
	EXPECT_TRUE(Other.IsEmpty());
}

namespace
{
/** A project with localisation files. */
class GameLocalizationTest : public CultureTest
{
protected:
	// Writes the files only. Tests call InitProject themselves, so they can add settings first.
	void SetUp() override
	{
		CultureTest::SetUp();
		// "Quit" is stored with the hash of another source text than the tests use, which makes it
		// a stale translation.
		WriteResource("Project/Content/Localization/Game/de/Game.locres",
			{{"Menu", "Play", "Play", "Spielen"}, {"Menu", "Quit", "Old quit source", "Beenden"}});
		WriteResource("Project/Content/Localization/Game/de-AT/Game.locres", {{"Menu", "Play", "Play", "Spielen (AT)"}});
		WriteResource("Project/Content/Localization/Game/fr/Game.locres", {{"Menu", "Play", "Play", "Jouer"}});
		// This folder and the next two must not count as localised: "xx" is no culture, "de_CH" is
		// not in canonical spelling, and "es" holds no resource.
		WriteResource("Project/Content/Localization/Game/xx/Game.locres", {{"Menu", "Play", "Play", "not a culture"}});
		WriteResource("Project/Content/Localization/Game/de_CH/Game.locres", {{"Menu", "Play", "Play", "not spelled canonically"}});
		WriteText("Project/Content/Localization/Game/es/readme.txt", "no resource here");
		WriteText("Project/Content/Localization/Game/Game.locmeta", "# written by the localisation tools\nNativeCulture=en\n");
	}

	void TearDown() override
	{
		// The callback list is static, so a folder added by one test would otherwise be searched
		// in the next.
		FTextLocalizationManager::GatherAdditionalLocResPathsCallback.Clear();
		CultureTest::TearDown();
	}

	struct FLine
	{
		const char* Namespace;
		const char* Key;
		const char* Source;
		const char* Translation;
	};
	void WriteResource(const FString& RelativePath, std::initializer_list<FLine> Lines)
	{
		FTextLocalizationResource Resource;
		for (const FLine& Line : Lines)
		{
			Resource.AddEntry(Line.Namespace, Line.Key, Line.Source, Line.Translation);
		}
		// A failed ASSERT leaves only this helper; the calling test is marked as failed but runs
		// on.
		ASSERT_TRUE(Resource.SaveToFile(Root + RelativePath));
	}
	void WriteText(const FString& RelativePath, const FString& Text) { ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, Root + RelativePath)); }
	// Call it after writing ini files, since they are read when the configuration is reloaded.
	void InitProject() { Project.ReloadConfig(); }

	FScopedTestProject Project;
	// Must stay below Project: members are initialised in order of declaration, and this one
	// refers into Project.
	const FString& Root = Project.GetRoot();
};
} // namespace

// First without any settings, then with configured folders; the names come back sorted both times,
// whatever the folder order.
TEST_F(GameLocalizationTest, CulturesPathsAndNativeCultureComeFromTheFolders)
{
	InitProject();
	FTextLocalizationManager& Loc = FTextLocalizationManager::Get();
	EXPECT_EQ(FTextLocalizationManager::GetGameLocalizationPaths(), (TArray<FString>{Root + "Project/Content/Localization/Game"}));
	EXPECT_EQ(Loc.GetLocalizedCultureNames(ELocalizationLoadFlags::Game), (TArray<FString>{"de", "de-AT", "fr"}));
	EXPECT_EQ(Loc.GetNativeCultureName(ELocalizedTextSourceCategory::Game), "en");

	TArray<FCultureRef> WithDerived;
	// True adds cultures covered by a parent: de-CH through "de" and fr-CA through "fr", although
	// neither has a usable folder of its own.
	FInternationalization::Get().GetCulturesWithAvailableLocalization(FTextLocalizationManager::GetGameLocalizationPaths(), WithDerived, true);
	const TArray<FString> Derived = NamesOf(WithDerived);
	EXPECT_TRUE(Contains(Derived, "de-CH"));
	EXPECT_TRUE(Contains(Derived, "fr-CA"));
	EXPECT_FALSE(Contains(Derived, "es"));

	// Configured folders: %GAMEDIR% and relative paths are the project's; earlier folders win.
	WriteText("Project/Config/DefaultGame.ini", "[Internationalization]\n"
												"+LocalizationPaths=%GAMEDIR%Extra/Localization/Shop\n"
												"+LocalizationPaths=Content/Localization/Game/\n"
												"+EnabledCultures=de\n+EnabledCultures=fr\n+EnabledCultures=ja\n"
												"+DisabledCultures=fr\n");
	WriteResource("Project/Extra/Localization/Shop/it/Shop.locres", {{"Shop", "Buy", "Buy", "Compra"}});
	// Has the same key as the Game folder's French file, to show which of the two folders wins.
	WriteResource("Project/Extra/Localization/Shop/fr/Shop.locres", {{"Menu", "Play", "Play", "Jouer (boutique)"}});
	WriteText("Project/Extra/Localization/Shop/Shop.locmeta", "NativeCulture=not a culture\n");
	InitProject();
	EXPECT_EQ(FTextLocalizationManager::GetGameLocalizationPaths(),
		(TArray<FString>{Root + "Project/Extra/Localization/Shop", Root + "Project/Content/Localization/Game"}));
	EXPECT_EQ(Loc.GetLocalizedCultureNames(ELocalizationLoadFlags::Game), (TArray<FString>{"de", "de-AT", "fr", "it"}));
	EXPECT_EQ(Loc.GetNativeCultureName(ELocalizedTextSourceCategory::Game), "en"); // the first folder names none that is valid
	EXPECT_EQ(Loc.GetNativeCultureName(ELocalizedTextSourceCategory::Engine), "en");

	struct FAllowed
	{
		const char* Name;
		// A culture has to be on the enabled list and not on the disabled one: "fr" is on both and
		// is refused, "it" is on neither list and is refused too. Case does not matter.
		bool bAllowed;
	} Allowed[] = {{"de", true}, {"DE", true}, {"ja", true}, {"fr", false}, {"it", false}, {"xx", false}, {"", false}};
	for (const FAllowed& Case : Allowed)
	{
		EXPECT_EQ(FInternationalization::Get().IsCultureAllowed(Case.Name), Case.bAllowed) << Case.Name;
	}

	// "fr" is not allowed by the settings, yet it can still be set here; IsCultureAllowed only
	// answers the question.
	ASSERT_TRUE(FInternationalization::Get().SetCurrentLanguage("fr"));
	EXPECT_EQ(NSLOCTEXT("Menu", "Play", "Play").ToString(), "Jouer (boutique)");
	// Only the Italian file has this key, so in French the source text is shown.
	EXPECT_EQ(NSLOCTEXT("Shop", "Buy", "Buy").ToString(), "Buy");
}

// The FText objects are made once, in English, and read again after every switch, so each ToString
// has to follow the current language.
TEST_F(GameLocalizationTest, TranslationsFollowTheLanguageAndRefuseStaleSources)
{
	InitProject();
	WriteResource("Plugin/Localization/Extras/de/Extras.locres", {{"Extras", "Hello", "Hello", "Hallo"}});
	const FString PluginFolder = Root + "Plugin/Localization/Extras";
	// The folder is captured by value, so the callback has its own copy whenever the manager calls
	// it.
	FTextLocalizationManager::GatherAdditionalLocResPathsCallback.AddLambda([PluginFolder](TArray<FString>& Paths) { Paths.push_back(PluginFolder); });
	FTextLocalizationManager& Loc = FTextLocalizationManager::Get();
	// Added while English is current; the entry waits for a switch to "de".
	ASSERT_TRUE(Loc.AddDisplayString("de", "Menu", "Options", "Options", "Optionen (code)"));

	const FText Play = NSLOCTEXT("Menu", "Play", "Play");
	const FText Quit = NSLOCTEXT("Menu", "Quit", "Quit");
	const FText Hello = NSLOCTEXT("Extras", "Hello", "Hello");
	const FText Options = NSLOCTEXT("Menu", "Options", "Options");
	const uint64 Revision = Loc.GetLocalizationRevision();
	ASSERT_TRUE(FInternationalization::Get().SetCurrentLanguage("de"));
	EXPECT_GT(Loc.GetLocalizationRevision(), Revision);
	EXPECT_EQ(Play.ToString(), "Spielen");
	EXPECT_EQ(Quit.ToString(), "Quit"); // translated from another source: refused
	EXPECT_EQ(Hello.ToString(), "Hallo");
	EXPECT_EQ(Options.ToString(), "Optionen (code)");
	ASSERT_TRUE(FInternationalization::Get().SetCurrentLanguage("de-AT"));
	EXPECT_EQ(Play.ToString(), "Spielen (AT)");
	// "Hello" has no de-AT entry, so it comes from the parent culture "de".
	EXPECT_EQ(Hello.ToString(), "Hallo");
	ASSERT_TRUE(FInternationalization::Get().SetCurrentLanguage("fr"));
	EXPECT_EQ(Play.ToString(), "Jouer");

	// A changed file shows after a refresh; entries made in code for a culture read from files go with it.
	WriteResource("Project/Content/Localization/Game/fr/Game.locres", {{"Menu", "Play", "Play", "Lancer"}});
	// The file on disk has changed, but the entries already read stay in use until the refresh.
	EXPECT_EQ(Play.ToString(), "Jouer");
	Loc.RefreshResources();
	EXPECT_EQ(Play.ToString(), "Lancer");
	ASSERT_TRUE(FInternationalization::Get().SetCurrentLanguage("de"));
	// The German entry was made in code and not in a file, so the refresh dropped it and the
	// source text is shown.
	EXPECT_EQ(Options.ToString(), "Options");
	EXPECT_EQ(Play.ToString(), "Spielen");
}

// For language and locale the command line comes first, then the player's settings, then the
// game's, then the defaults.
TEST_F(GameLocalizationTest, StartCultureFromCommandLineSettingsOrDefault)
{
	WriteText("Project/Config/DefaultGame.ini", "[Internationalization]\nCulture=es\n"
												"[Internationalization.AssetGroupCultures]\nAudio=fr\nMusic=it\n");
	// "Audio" is set in both files and the player's "ja" wins; "Music" is only in the game's file
	// and still applies. "qq" is no culture.
	WriteText("Saved/Config/Windows/GameUserSettings.ini", "[Internationalization]\nLanguage=de\n"
															"[Internationalization.AssetGroupCultures]\nAudio=ja\nBroken=qq\n");
	struct FCase
	{
		// Switch names ignore case but must match in full, so "-MyCULTURE=fr" has no effect. With
		// both switches given, LANGUAGE decides the language and CULTURE the locale.
		const char* CommandLine;
		const char* Language;
		const char* Locale;
		bool bOverride;
	} Cases[] = {
		{"", "de", "es", false},	// the player's language, the game's culture as locale
		{"-CULTURE=fr", "fr", "fr", true},
		{"-culture=fr-CA -LANGUAGE=ja", "ja", "fr-CA", true},
		{"-LANGUAGE=pt-BR", "pt-BR", "es", true},
		{"-CULTURE=zz -LANGUAGE=../x", "de", "es", false}, // names that are no cultures are skipped
		{"-MyCULTURE=fr", "de", "es", false},
	};
	for (const FCase& Case : Cases)
	{
		// Without this, a case could pass on the culture left by the one before it.
		Reset();
		// Has to be in place before InitGameTextLocalization, which picks the culture from it.
		FCommandLine::Set(Case.CommandLine);
		InitProject();
		FScopedOutputDeviceCapture Log;
		InitGameTextLocalization();
		FInternationalization& I18N = FInternationalization::Get();
		EXPECT_EQ(I18N.GetCurrentLanguage()->GetName(), Case.Language) << Case.CommandLine;
		EXPECT_EQ(I18N.GetCurrentLocale()->GetName(), Case.Locale) << Case.CommandLine;
		EXPECT_EQ(I18N.HasCommandLineCultureOverride(), Case.bOverride) << Case.CommandLine;
		// The switches change language and locale only; the asset group cultures are the same in
		// all six cases.
		EXPECT_EQ(I18N.GetCurrentAssetGroupCulture(FName("Audio"))->GetName(), "ja") << Case.CommandLine;
		EXPECT_EQ(I18N.GetCurrentAssetGroupCulture(FName("Music"))->GetName(), "it") << Case.CommandLine;
		EXPECT_EQ(Log.Count("\"qq\""), 1) << Case.CommandLine; // reported, and skipped
	}

	// Nothing configured: the default language and locale; the start language's files are read.
	WriteText("Project/Config/DefaultGame.ini", "");
	WriteText("Saved/Config/Windows/GameUserSettings.ini", "");
	Reset();
	// Removes the switch left by the last case.
	FCommandLine::Set("");
	InitProject();
	// Comes after Reset, which sets the defaults back to "en". Language and locale differ so that
	// a mix-up of the two would show.
	ASSERT_TRUE(FInternationalization::Get().SetDefaultLanguageAndLocale("fr", "de-CH"));
	InitGameTextLocalization();
	EXPECT_EQ(FInternationalization::Get().GetCurrentLanguage()->GetName(), "fr");
	EXPECT_EQ(FInternationalization::Get().GetCurrentLocale()->GetName(), "de-CH");
	// No change of language is requested by the test itself, so the French file must have been
	// read during start-up.
	EXPECT_EQ(NSLOCTEXT("Menu", "Play", "Play").ToString(), "Jouer");
}
