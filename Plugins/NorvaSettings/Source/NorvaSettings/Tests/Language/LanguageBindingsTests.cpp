// The text and voice language bindings over a project with game texts in a
// few cultures: options, defaults, the launch-option guard, saving for the
// next start, voice cultures through parent cultures, restart and facts, and
// the setup checks.

#include "Language/LanguageBindingsTests.h"

#include "Bindings/NorvaSettingLanguageBindings.h"
#include "Internationalization/Internationalization.h"
#include "Logging/MessageLog.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Language/NorvaSettingsCultures.h"
#include "Module/NorvaSettingsModuleState.h"
#include "Support/BindingTestTexts.h"

namespace
{
// Compared as a whole string with the first fact, so a change of one character in the binding's
// wording makes the launch-option rows that expect it fail.
const char* const LaunchFact = "Launch options set the language at every start, so a change here lasts until you quit.";
} // namespace

// Options and default are worked out afresh on each call: the same binding answers "en" first and
// "de" once the system language has changed.
TEST_F(FLanguageBindingsTest, TextLanguageOffersTheLocalisedCulturesAndDefaultsToTheBestOne)
{
	// Given out of order, so the expected de, en, fr can't simply be the order the cultures were
	// shipped in; the list is sorted by display name.
	ShipCultures({"fr", "en", "de"});
	UNorvaSettingTextLanguageBinding* Binding = MakeBound<UNorvaSettingTextLanguageBinding>("Test.Language.Text");

	EXPECT_TRUE(Binding->CallIsSupported(Context));
	TArray<FNorvaSettingOption> Options;
	EXPECT_TRUE(Binding->CallGetOptions(Context, Options));
	EXPECT_EQ(OptionIds(Options), (TArray<FString>{"de", "en", "fr"})) << "Deutsch, English, Français";
	EXPECT_EQ(Options[2].DisplayName.ToString(), "Français");

	FString Default;
	EXPECT_TRUE(Binding->CallGetDefaultValue(Context, Default));
	EXPECT_EQ(Default, "en");
	// There are no texts for de-AT itself, so the default walks up to its parent "de" instead of
	// falling back to "en".
	FInternationalization::Get().SetDefaultLanguageAndLocale("de-AT");
	EXPECT_TRUE(Binding->CallGetDefaultValue(Context, Default));
	EXPECT_EQ(Default, "de") << "the system language's parent";

	EXPECT_EQ(Binding->GetTargetName().ToString(), "Text Language");
}

TEST_F(FLanguageBindingsTest, TextLanguageWithASingleCultureIsNotOffered)
{
	ShipCultures({"en"});
	EXPECT_FALSE(MakeBound<UNorvaSettingTextLanguageBinding>("Test.Language.Text")->CallIsSupported(Context));
}

// A launch option that names a language with texts swallows the first valid apply and lets later
// ones through. With -CULTURE=de, applying fr leaves de, applying fr again gives fr, and applying
// de then gives de.
TEST_F(FLanguageBindingsTest, LaunchOptionKeepsItsLanguageAgainstTheFirstApplyOnly)
{
	ShipCultures({"de", "en", "fr"});
	struct FCase
	{
		const char* CommandLine;
		TArray<TPair<FString, FString>> Applies; // value applied, language afterwards
		bool bLaunchFact;
	} Cases[] = {
		{"", {{"fr", "fr"}, {"de", "de"}}, false},
		{"-CULTURE=de", {{"fr", "de"}, {"fr", "fr"}, {"de", "de"}}, true},
		{"-LANGUAGE=de -windowed", {{"fr", "de"}, {"fr", "fr"}}, true},
		// A value the game has no texts for is never applied and does not use up the guard.
		{"-CULTURE=de", {{"it", "de"}, {"fr", "de"}, {"fr", "fr"}}, true},
		// A launch language the game has no texts for keeps nothing: the stored choice applies at once.
		{"-CULTURE=it", {{"fr", "fr"}}, true},
		{"-LANGUAGE=xx-Bogus", {{"fr", "fr"}}, true},
		// LANGUAGE= decides the language over CULTURE=, as the engine starts in it.
		{"-CULTURE=de -LANGUAGE=it", {{"fr", "fr"}}, true},
	};
	for (const FCase& Case : Cases)
	{
		// The flag sits in the module state and not in the binding, so the new binding made below
		// would not clear it. Left set by one row, it would let the next row's first apply
		// through.
		FNorvaSettingsModuleState::Get().bLaunchLanguageApplySwallowed = false; // the next apply is the run's first again
		FCommandLine::Set(Case.CommandLine);
		// Each row starts in German, so reading "de" after applying "fr" shows that the apply was
		// held back.
		FInternationalization::Get().SetCurrentCulture("de");
		UNorvaSettingTextLanguageBinding* Binding = MakeBound<UNorvaSettingTextLanguageBinding>("Test.Language.Text");
		for (const auto& [Value, Expected] : Case.Applies)
		{
			Binding->CallApplyValue(Context, Value);
			EXPECT_EQ(CurrentLanguage(), Expected) << Case.CommandLine << ", applying " << Value;
		}
		TArray<FNorvaSettingFact> Facts;
		Binding->CallGetFacts(Context, "fr", Facts);
		// Leaves the test when the list is empty, because Facts[0] and Last() below need at least
		// one entry.
		ASSERT_FALSE(Facts.IsEmpty()) << "the glossary line of French";
		// The fact depends on a launch option being present, not on it naming a usable language:
		// -CULTURE=it keeps nothing, yet the fact is still expected. Without an option the first
		// fact is the glossary line, and the comparison is false.
		EXPECT_EQ(Facts[0].Text.ToString() == LaunchFact, Case.bLaunchFact) << Case.CommandLine;
		EXPECT_EQ(Facts.Last().Text.ToString(), "Français is French.");
	}
}

// The rows build on each other, so their order matters. Row one sets language and locale to fr;
// row two switches to de but keeps the locale, which is therefore still fr, while the stored
// Locale key from row one is removed. The last two rows expect the en left by the row before them.
TEST_F(FLanguageBindingsTest, TextLanguageAppliesAndSavesWithOrWithoutTheSystemLocale)
{
	ShipCultures({"de", "en", "fr"});
	// A language is already stored, so the first row has to replace a key and not just add one.
	GConfig->SetString("Internationalization", "Language", "de", GGameUserSettingsIni);
	struct FCase
	{
		const char* Value;
		bool bKeepLocale;
		const char* Language;
		const char* Locale;
		const char* StoredLanguage;
		const char* StoredLocale;
	} Cases[] = {
		{"fr", false, "fr", "fr", "fr", "fr"},
		{"de", true, "de", "fr", "de", "<none>"},
		// The culture the engine picks by itself is not written, so the key goes.
		{"en", false, "en", "en", "<none>", "<none>"},
		{"EN", true, "en", "en", "<none>", "<none>"},
		// No game texts: neither applied nor saved.
		{"it", false, "en", "en", "<none>", "<none>"},
		{"", false, "en", "en", "<none>", "<none>"},
	};
	for (const FCase& Case : Cases)
	{
		UNorvaSettingTextLanguageBinding* Binding = MakeBound<UNorvaSettingTextLanguageBinding>("Test.Language.Text");
		// Must be set before the apply, since it decides whether the locale changes with the
		// language and whether a Locale key is stored.
		Binding->bKeepSystemLocale = Case.bKeepLocale;
		Binding->CallApplyValue(Context, Case.Value);
		// Applying changes the running engine and saving prepares the next start. They are
		// separate calls, and a value without game texts has to be turned away by both.
		Binding->CallValueSaved(Context, Case.Value);
		EXPECT_EQ(CurrentLanguage(), Case.Language) << Case.Value;
		EXPECT_EQ(CurrentLocale(), Case.Locale) << Case.Value;
		EXPECT_EQ(Stored("Internationalization", "Language"), Case.StoredLanguage) << Case.Value;
		EXPECT_EQ(Stored("Internationalization", "Locale"), Case.StoredLocale) << Case.Value;
	}
	// Looks in the file itself. The first row stored fr, so finding it here would mean that the
	// later changes did not reach the disk.
	EXPECT_FALSE(Project->ReadFile(GGameUserSettingsIni).Contains("Language=fr", ESearchCase::CaseSensitive)) << "flushed without the removed key";
}

// A culture without voices of its own takes those of a parent: de-AT speaks de and en-GB speaks
// en. With no match up the chain, as for ja, an empty name or an unknown one, the answer is en.
// Case is ignored, so "DE" gives "de".
TEST_F(FLanguageBindingsTest, VoiceCultureFallsBackThroughParentCultures)
{
	ShipCultures({"de", "en", "ja"});
	SetVoices({"en", "de"});
	const TPair<const char*, const char*> Cases[] = {
		{"de-AT", "de"}, {"de", "de"}, {"DE", "de"}, {"en-GB", "en"}, {"ja", "en"}, {"", "en"}, {"xx-Bogus", "en"}};
	for (const auto& [Culture, Expected] : Cases)
	{
		EXPECT_EQ(UNorvaSettingVoiceLanguageBinding::PickVoiceCulture(Culture), Expected) << Culture;
	}

	UNorvaSettingVoiceLanguageBinding* Binding = MakeBound<UNorvaSettingVoiceLanguageBinding>("Test.Language.Voice");
	const UClass* TextBinding = UNorvaSettingTextLanguageBinding::StaticClass();
	struct FFactCase
	{
		const char* Value;
		const char* TextLanguage; // null: no text-language setting
		// The whole list is compared, so an empty one means that no fact at all may appear.
		// Following a de-AT text language is silent because the de voices cover it, while ja has
		// none and gets the explanation.
		TArray<FString> Facts;
	} FactCases[] = {
		{"MatchText", "de-AT", {}},
		{"MatchText", "ja", {"No voices in 日本語, so characters speak English."}},
		{"", nullptr, {}}, // the engine's language, en
		{"de", "ja", {"Deutsch is German."}},
	};
	for (const FFactCase& Case : FactCases)
	{
		// The values outlive a row. Without this the row with no text-language setting would still
		// find "ja" from the row before and report missing Japanese voices.
		Values.CurrentByBinding.Empty();
		if (Case.TextLanguage)
		{
			// Keyed by the binding class, because the voice binding looks for whichever setting
			// owns a text-language binding and not for a fixed tag.
			Values.CurrentByBinding.Add(TextBinding, Case.TextLanguage);
		}
		TArray<FNorvaSettingFact> Facts;
		Binding->CallGetFacts(Context, Case.Value, Facts);
		EXPECT_EQ(FactTexts(Facts), Case.Facts) << Case.Value << " / " << (Case.TextLanguage ? Case.TextLanguage : "none");
	}
}

TEST_F(FLanguageBindingsTest, VoiceLanguageNeedsARestartWhenTheWantedVoicesDifferFromTheLoadedOnes)
{
	ShipCultures({"de", "en"});
	SetVoices({"en", "de"});
	// The snapshot the rows are measured against: those that want en need no restart, those that
	// want de do.
	FNorvaSettingsCultures::CaptureStartupState(); // sounds loaded in English
	UNorvaSettingVoiceLanguageBinding* Binding = MakeBound<UNorvaSettingVoiceLanguageBinding>("Test.Language.Voice");
	const FString Tag = Binding->GetOwningSetting()->Tag.ToString();
	const UClass* TextBinding = UNorvaSettingTextLanguageBinding::StaticClass();

	struct FCase
	{
		// Null means that the setting has no running value. The voices then follow the text
		// language, and with that missing too, the engine's English.
		const char* Own;
		const char* TextLanguage;
		bool bRestart;
		const char* RestartText;
	} Cases[] = {
		{"de", nullptr, true, "Restart the game to hear voices in Deutsch."},
		{"en", "de", false, "Restart the game to hear voices in English."},
		{"MatchText", "en", false, "Restart the game to hear voices in English."},
		{"MatchText", "de-AT", true, "Restart the game to hear voices in Deutsch."},
		{nullptr, nullptr, false, "Restart the game to hear voices in English."},
	};
	for (const FCase& Case : Cases)
	{
		// Only the running values are filled here, unlike the current ones in the facts test: a
		// restart is judged by what is in force, not by what is merely selected.
		Values.Running.Empty();
		Values.RunningByBinding.Empty();
		if (Case.Own)
		{
			Values.Running.Add(Tag, Case.Own);
		}
		if (Case.TextLanguage)
		{
			Values.RunningByBinding.Add(TextBinding, Case.TextLanguage);
		}
		EXPECT_EQ(Binding->CallIsRestartNeeded(Context), Case.bRestart) << (Case.Own ? Case.Own : "none");
		// The text names the wanted voices whether or not a restart is needed, so it can't serve
		// as a sign that one is.
		EXPECT_EQ(Binding->CallGetRestartText(Context, "").ToString(), Case.RestartText) << (Case.Own ? Case.Own : "none");
	}

	// Not offered without voice languages or a known asset group, and then never asks for a restart.
	Values.Running.Add(Tag, "de");
	// The running value is "de", which needed a restart in the first row above, so the false below
	// comes from the missing voice list and not from matching voices.
	SetVoices({});
	EXPECT_FALSE(Binding->CallIsSupported(Context));
	EXPECT_FALSE(Binding->CallIsRestartNeeded(Context));
	SetVoices({"en", "de"}, FName("Dialogue"));
	EXPECT_FALSE(Binding->CallIsSupported(Context));
	// Support comes back with the settings, so the answer is not remembered from an earlier call.
	SetVoices({"en", "de"});
	EXPECT_TRUE(Binding->CallIsSupported(Context));
}

// The rows run in sequence on one binding. "fr" has texts but no voices, so group and stored key
// stay at the "de" of the row before. "MatchText" and an empty value both return the group to the
// text language, en, and remove the key.
TEST_F(FLanguageBindingsTest, VoiceLanguageAppliesAndSavesOnlyListedCultures)
{
	ShipCultures({"de", "en", "fr"});
	SetVoices({"en", "de"});
	UNorvaSettingVoiceLanguageBinding* Binding = MakeBound<UNorvaSettingVoiceLanguageBinding>("Test.Language.Voice");
	const FName Audio("Audio");
	const auto GroupCulture = [&Audio] { return FInternationalization::Get().GetCurrentAssetGroupCulture(Audio)->GetName(); };

	TArray<FNorvaSettingOption> Options;
	EXPECT_TRUE(Binding->CallGetOptions(Context, Options));
	// The entry for following the text language stays ahead of the sorted cultures, although
	// SetVoices was given en before de.
	EXPECT_EQ(OptionIds(Options), (TArray<FString>{"MatchText", "de", "en"}));
	EXPECT_EQ(Options[0].DisplayName.ToString(), "Match Text Language");
	FString Default;
	EXPECT_TRUE(Binding->CallGetDefaultValue(Context, Default));
	EXPECT_EQ(Default, "MatchText");

	struct FCase
	{
		const char* Value;
		const char* Group;
		const char* Stored;
	} Cases[] = {
		{"de", "de", "de"},
		{"fr", "de", "de"}, // not a voice language: nothing changes
		{"MatchText", "en", "<none>"},
		{"en", "en", "en"},
		{"", "en", "<none>"},
	};
	for (const FCase& Case : Cases)
	{
		Binding->CallApplyValue(Context, Case.Value);
		Binding->CallValueSaved(Context, Case.Value);
		EXPECT_EQ(GroupCulture(), Case.Group) << Case.Value;
		EXPECT_EQ(Stored("Internationalization.AssetGroupCultures", "Audio"), Case.Stored) << Case.Value;
	}
}

// The text language wants both On Apply and confirmation, and lacking either gives an Info. The
// voice language wants only Requires Restart: confirmation neither prevents its warning nor is
// missed when the mode is right.
TEST_F(FLanguageBindingsTest, SetupChecksAskForConfirmationAndRestart)
{
	struct FCase
	{
		bool bVoice;
		ENorvaSettingApplyMode Mode;
		bool bConfirm;
		int32 Severity; // 0: no problem
		const char* Message;
	} Cases[] = {
		{false, ENorvaSettingApplyMode::Immediate, false, EMessageSeverity::Info,
			"Language: a new language can leave the screen unreadable for the player, and the setting is not On Apply with Needs "
			"Confirmation, so a wrong choice is not reverted by itself."},
		{false, ENorvaSettingApplyMode::OnApply, false, EMessageSeverity::Info, nullptr},
		{false, ENorvaSettingApplyMode::OnApply, true, 0, nullptr},
		{true, ENorvaSettingApplyMode::OnApply, true, EMessageSeverity::Warning,
			"Language: sounds keep the language they loaded in, so a new voice language is heard only after a restart, but the setting's "
			"Apply Mode is not Requires Restart."},
		{true, ENorvaSettingApplyMode::RequiresRestart, false, 0, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		// The cast gives both branches a common type; two sibling binding pointers would not
		// compile in one conditional expression.
		UNorvaSettingEngineBinding* Binding = Case.bVoice
			? static_cast<UNorvaSettingEngineBinding*>(MakeBound<UNorvaSettingVoiceLanguageBinding>("Test.Language.Voice"))
			: MakeBound<UNorvaSettingTextLanguageBinding>("Test.Language.Text");
		UNorvaSetting* Setting = Binding->GetOwningSetting();
		Setting->ApplyMode = Case.Mode;
		Setting->bNeedsConfirmation = Case.bConfirm;
		TArray<FNorvaSettingsCoreSetupProblem> Problems;
		// The display name passed here, "Language" from MakeBound, becomes the start of the
		// expected messages.
		Binding->ValidateSetup(Setting, Setting->DisplayName, Problems);
		ASSERT_EQ(Problems.Num(), Case.Severity ? 1 : 0) << int32(Case.Mode);
		if (Case.Severity)
		{
			EXPECT_EQ(Problems[0].Severity, Case.Severity);
			EXPECT_EQ(Problems[0].Context.Get(), Setting);
			if (Case.Message)
			{
				EXPECT_EQ(Problems[0].Message.ToString(), Case.Message);
			}
		}
	}
}

// The name is cut at the first hyphen or underscore, whichever comes first: "zh-Hans_CN" gives
// "zh", and "-x" gives an empty string because nothing stands before the cut.
TEST(LanguageHelpersTest, LanguagePartAndCultureDisplayName)
{
	const TPair<const char*, const char*> Parts[] = {
		{"en-US", "en"}, {"en_GB", "en"}, {"zh-Hans_CN", "zh"}, {"de", "de"}, {"", ""}, {"-x", ""}};
	for (const auto& [Name, Expected] : Parts)
	{
		EXPECT_EQ(NorvaSettings::GetLanguagePart(Name), Expected) << Name;
	}
	// An unknown culture is shown by its own name unchanged, so a player would still see something
	// for it.
	EXPECT_EQ(NorvaSettings::GetCultureDisplayName("xx-Bogus!").ToString(), "xx-Bogus!");
	EXPECT_FALSE(NorvaSettings::GetCultureDisplayName("de").ToString().IsEmpty());
	// The exact wording is left open, as this test has no fixture that fixes the display language;
	// it only must not be the bare code.
	EXPECT_NE(NorvaSettings::GetCultureDisplayName("de").ToString(), "de");
}
