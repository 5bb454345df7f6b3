/*
 * Lets the player choose a text language and, separately, a voice language. For both, ApplyValue
 * changes the running game and ValueSaved hands the choice to the writer to be stored, after
 * checking the value against the languages the game offers. A voice setting on Match Text follows
 * the text language through PickVoiceCulture, which falls back to the native culture when no
 * listed voice fits. Sounds keep the language they loaded in, so the voice binding compares the
 * wanted culture with the one from startup to tell whether a restart is needed.
 */
#include "Bindings/NorvaSettingLanguageBindings.h"

#include "Internationalization/Culture.h"
#include "Internationalization/Internationalization.h"
#include "Misc/StringUtils.h"
#include "Definitions/NorvaSettingKinds.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Language/NorvaSettingsCultures.h"
#include "Module/NorvaSettingsModuleState.h"
#include "Module/NorvaSettingsProjectSettings.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsLanguageBindings"

namespace
{

bool IsMatchText(const FString& Value)
{
	// Names compare without regard to case, so "matchtext" counts as the Match Text option too.
	return FName(Value) == NorvaSettings::MatchTextOption;
}

FString CurrentLanguage()
{
	return FInternationalization::Get().GetCurrentLanguage()->GetName();
}

/** The running voice culture: the one the sounds of this run loaded in. */
FString RunningVoiceCulture(const UNorvaSettingsProjectSettings& Settings)
{
	return UNorvaSettingVoiceLanguageBinding::PickVoiceCulture(
		FNorvaSettingsCultures::Get().GetStartupAssetGroupCulture(Settings.VoiceAssetGroup));
}

/** A voice value that may be applied and saved: empty, "MatchText" or a listed voice language; the culture to use. */
bool FilterVoiceValue(const FString& Value, FString& OutCulture)
{
	// Both forms mean "follow the text language" and come out as an empty culture, so a caller
	// must tell success by the return value and not by whether OutCulture is filled.
	if (Value.IsEmpty() || IsMatchText(Value))
	{
		OutCulture.Reset();
		return true;
	}
	const UNorvaSettingsProjectSettings* Settings = UNorvaSettingsProjectSettings::Get();
	// A voice language that was since taken out of the project settings is refused here, and the
	// callers then leave the group's culture alone. OutCulture is not written in that case.
	if (Settings == nullptr || !NorvaSettings::ContainsCulture(Settings->VoiceLanguages, Value))
	{
		return false;
	}
	OutCulture = Value;
	return true;
}
} // namespace

namespace NorvaSettings
{
FNorvaSettingOption MakeMatchTextOption()
{
	FNorvaSettingOption Match;
	Match.Id = MatchTextOption;
	Match.DisplayName = LOCTEXT("MatchText", "Match Text Language");
	return Match;
}

// Adds to the end of the list without clearing it, which lets the voice binding put its Match Text
// option first.
void AppendCultureOptions(const TArray<FString>& CultureNames, TArray<FNorvaSettingOption>& OutOptions)
{
	for (const FString& Name : CultureNames)
	{
		FNorvaSettingOption Option;
		Option.Id = FName(Name);
		Option.DisplayName = FNorvaSettingsCultures::GetLanguageDisplayName(Name);
		OutOptions.Add(Option);
	}
}

void AddGlossaryFact(const FString& CultureName, TArray<FNorvaSettingFact>& OutFacts)
{
	const FText Glossary = FNorvaSettingsCultures::GetLanguageGlossaryText(CultureName);
	// A language without glossary text adds no fact, so no empty line is shown.
	if (!Glossary.IsEmpty())
	{
		FNorvaSettingFact Fact;
		Fact.Style = ENorvaSettingFactStyle::Plain;
		Fact.Text = Glossary;
		OutFacts.Add(Fact);
	}
}

FText GetCultureDisplayName(const FString& CultureName)
{
	const FCulturePtr Culture = CultureName.IsEmpty() ? nullptr : FInternationalization::Get().GetCultureByName(CultureName);
	// A name the engine does not know is shown as it is, and an empty name gives an empty text.
	return FText::FromString(Culture ? FString(Culture->GetDisplayName()) : CultureName);
}

// Gives "pt" for "pt-BR" and "zh" for "zh_Hans"; a name without a separator, such as "en", comes
// back whole. The underscore is looked for only when there is no hyphen.
FString GetLanguagePart(const FString& CultureName)
{
	int32 Cut = INDEX_NONE;
	if (!CultureName.FindChar('-', Cut))
	{
		CultureName.FindChar('_', Cut);
	}
	return Cut == INDEX_NONE ? CultureName : CultureName.Left(Cut);
}

bool ContainsCulture(const TArray<FString>& CultureNames, const FString& CultureName)
{
	for (const FString& Name : CultureNames)
	{
		// Compares whole names without regard to case: "EN-us" matches "en-US", but "en" does not.
		if (Name.Equals(CultureName, ESearchCase::IgnoreCase))
		{
			return true;
		}
	}
	return false;
}
} // namespace NorvaSettings

// ---------------------------------------------------------------------------
// Text language

FText UNorvaSettingTextLanguageBinding::GetTargetName() const
{
	return LOCTEXT("TextLanguageTarget", "Text Language");
}

TSubclassOf<UNorvaSetting> UNorvaSettingTextLanguageBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingChoice::StaticClass();
}

bool UNorvaSettingTextLanguageBinding::ProvidesOptions() const
{
	return true;
}

void UNorvaSettingTextLanguageBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	Super::ValidateSetup(Setting, SettingName, Problems);
	// Only the two together bring a wrong choice back by itself, so a setting with just one of
	// them gets the hint as well. It is an Info and not a warning, since the setting works either
	// way.
	if (Setting && !(Setting->ApplyMode == ENorvaSettingApplyMode::OnApply && Setting->bNeedsConfirmation))
	{
		NorvaSettingsCore::AddSetupProblem(Problems,
			FNorvaSettingsCoreSetupProblem(EMessageSeverity::Info,
				FText::Format(LOCTEXT("SuggestLanguageConfirmation",
								  "{0}: a new language can leave the screen unreadable for the player, and the setting is not On Apply with "
								  "Needs Confirmation, so a wrong choice is not reverted by itself."),
					SettingName),
				LOCTEXT("SuggestLanguageConfirmationFix", "Set Apply Mode to On Apply and tick Needs Confirmation."), Setting));
	}
}

bool UNorvaSettingTextLanguageBinding::IsSupported(const FNorvaSettingContext& /*Context*/)
{
	// With a single language there is nothing to choose.
	return FNorvaSettingsCultures::Get().GetAvailableCultureNames().Num() > 1;
}

bool UNorvaSettingTextLanguageBinding::GetOptions(const FNorvaSettingContext& /*Context*/, TArray<FNorvaSettingOption>& OutOptions)
{
	// The caller's list may already hold options, so success means that it grew, not that it is
	// non-empty.
	const int32 Before = OutOptions.Num();
	NorvaSettings::AppendCultureOptions(FNorvaSettingsCultures::GetAvailableCultures(), OutOptions);
	return OutOptions.Num() > Before;
}

bool UNorvaSettingTextLanguageBinding::GetDefaultValue(const FNorvaSettingContext& /*Context*/, FString& OutValue)
{
	const FString Best = FNorvaSettingsCultures::PickBestCulture(FNorvaSettingsCultures::GetAvailableCultures());
	// OutValue is left untouched when no culture fits, so the caller must check the result before
	// using it.
	if (Best.IsEmpty())
	{
		return false;
	}
	OutValue = Best;
	return true;
}

void UNorvaSettingTextLanguageBinding::ApplyValue(const FNorvaSettingContext& /*Context*/, const FString& Value)
{
	FNorvaSettingsCultures& Cultures = FNorvaSettingsCultures::Get();
	const TArray<FString> Localized = Cultures.GetAvailableCultureNames();
	// This check comes before the launch option is looked at, so a value the game has no texts for
	// does not use up the one skipped apply.
	if (!NorvaSettings::ContainsCulture(Localized, Value))
	{
		return;
	}
	// The launch option keeps its language against the first apply only when the game has texts in it: a launch
	// language the game lacks must not cost the player their stored choice.
	bool& bSwallowed = FNorvaSettingsModuleState::Get().bLaunchLanguageApplySwallowed;
	// The flag sits in the module state and is shared by all bindings of this class. Started with
	// a launch language of "de" that the game has, the first apply of a stored "fr" is skipped and
	// the game stays in "de"; the next apply goes through, so the player can still change the
	// language in the menu.
	if (!bSwallowed && Cultures.HasCommandLineCulture() &&
		NorvaSettings::ContainsCulture(Localized, FNorvaSettingsCultures::GetCommandLineLanguage()))
	{
		bSwallowed = true;
		return;
	}
	FNorvaSettingsCultures::GetWriter().ApplyLanguage(Value, bKeepSystemLocale);
}

void UNorvaSettingTextLanguageBinding::ValueSaved(const FNorvaSettingContext& /*Context*/, const FString& Value)
{
	const TArray<FString> Localized = FNorvaSettingsCultures::Get().GetAvailableCultureNames();
	if (!NorvaSettings::ContainsCulture(Localized, Value))
	{
		return;
	}
	// The culture the engine would pick by itself is not written, so a later system language still counts.
	const bool bEngineWouldPick = FNorvaSettingsCultures::PickBestCulture(Localized).Equals(Value, ESearchCase::IgnoreCase);
	// An empty language stands for the engine's own pick. If that pick is "de", saving "de" writes
	// the empty text, while saving "fr" writes "fr".
	FNorvaSettingsCultures::GetWriter().SaveLanguage(bEngineWouldPick ? FString() : Value, bKeepSystemLocale);
}

void UNorvaSettingTextLanguageBinding::GetFacts(const FNorvaSettingContext& /*Context*/, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts)
{
	if (FNorvaSettingsCultures::Get().HasCommandLineCulture())
	{
		FNorvaSettingFact Fact;
		Fact.Style = ENorvaSettingFactStyle::Info;
		Fact.Text = LOCTEXT("LaunchLanguage", "Launch options set the language at every start, so a change here lasts until you quit.");
		InOutFacts.Add(Fact);
	}
	NorvaSettings::AddGlossaryFact(Value, InOutFacts);
}

// ---------------------------------------------------------------------------
// Voice language

FText UNorvaSettingVoiceLanguageBinding::GetTargetName() const
{
	return LOCTEXT("VoiceLanguageTarget", "Voice Language");
}

TSubclassOf<UNorvaSetting> UNorvaSettingVoiceLanguageBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingChoice::StaticClass();
}

bool UNorvaSettingVoiceLanguageBinding::ProvidesOptions() const
{
	return true;
}

void UNorvaSettingVoiceLanguageBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	Super::ValidateSetup(Setting, SettingName, Problems);
	// The null test is needed although Super has already run, because Super returns nothing that
	// would tell whether the setting was there.
	if (Setting && Setting->ApplyMode != ENorvaSettingApplyMode::RequiresRestart)
	{
		NorvaSettingsCore::AddSetupWarning(Problems,
			FText::Format(LOCTEXT("VoiceNeedsRestart",
							  "{0}: sounds keep the language they loaded in, so a new voice language is heard only after a restart, but the "
							  "setting's Apply Mode is not Requires Restart."),
				SettingName),
			LOCTEXT("VoiceNeedsRestartFix", "Set Apply Mode to Requires Restart."), Setting);
	}
}

bool UNorvaSettingVoiceLanguageBinding::IsSupported(const FNorvaSettingContext& /*Context*/)
{
	const UNorvaSettingsProjectSettings* Settings = UNorvaSettingsProjectSettings::Get();
	// Needs both a listed voice language and an asset group the cultures know. IsRestartNeeded
	// relies on the settings test here before it uses the project settings without a check of its
	// own.
	return Settings && !Settings->VoiceLanguages.IsEmpty() && FNorvaSettingsCultures::Get().IsAssetGroup(Settings->VoiceAssetGroup);
}

bool UNorvaSettingVoiceLanguageBinding::GetOptions(const FNorvaSettingContext& /*Context*/, TArray<FNorvaSettingOption>& OutOptions)
{
	OutOptions.Add(NorvaSettings::MakeMatchTextOption());
	const UNorvaSettingsProjectSettings* Settings = UNorvaSettingsProjectSettings::Get();
	// Sorting works on a copy, so the order in the project settings stays as it was set up.
	TArray<FString> Voices = Settings ? Settings->VoiceLanguages : TArray<FString>();
	FNorvaSettingsCultures::SortByDisplayName(Voices);
	NorvaSettings::AppendCultureOptions(Voices, OutOptions);
	return true;
}

bool UNorvaSettingVoiceLanguageBinding::GetDefaultValue(const FNorvaSettingContext& /*Context*/, FString& OutValue)
{
	OutValue = NorvaSettings::MatchTextOption.ToString();
	return true;
}

void UNorvaSettingVoiceLanguageBinding::ApplyValue(const FNorvaSettingContext& /*Context*/, const FString& Value)
{
	FString Culture;
	const UNorvaSettingsProjectSettings* Settings = UNorvaSettingsProjectSettings::Get();
	// A refused value changes nothing, which differs from Match Text: that one is accepted with an
	// empty culture.
	if (Settings && FilterVoiceValue(Value, Culture))
	{
		// An empty culture removes the group's own, so the voices follow the language.
		FNorvaSettingsCultures::GetWriter().ApplyAssetGroupCulture(Settings->VoiceAssetGroup, Culture);
	}
}

void UNorvaSettingVoiceLanguageBinding::ValueSaved(const FNorvaSettingContext& /*Context*/, const FString& Value)
{
	FString Culture;
	const UNorvaSettingsProjectSettings* Settings = UNorvaSettingsProjectSettings::Get();
	// Uses the same filter as ApplyValue, so a value that would not be applied is not saved
	// either.
	if (Settings && FilterVoiceValue(Value, Culture))
	{
		FNorvaSettingsCultures::GetWriter().SaveAssetGroupCulture(Settings->VoiceAssetGroup, Culture);
	}
}

FString UNorvaSettingVoiceLanguageBinding::PickVoiceCulture(const FString& Culture)
{
	const UNorvaSettingsProjectSettings* Settings = UNorvaSettingsProjectSettings::Get();
	if (Settings && !Culture.IsEmpty())
	{
		// The names run from the most specific to the most general, and the outer loop follows
		// that order, so the closest voice wins whatever its place in the list. For "fr-CA" the
		// names are "fr-CA" and then "fr"; with voices "en" and "fr" the result is "fr".
		for (const FString& Name : FInternationalization::Get().GetPrioritizedCultureNames(Culture))
		{
			for (const FString& Voice : Settings->VoiceLanguages)
			{
				if (Voice.Equals(Name, ESearchCase::IgnoreCase))
				{
					// Gives the name as the project settings spell it.
					return Voice;
				}
			}
		}
	}
	return FNorvaSettingsCultures::Get().GetNativeCultureName();
}

FString UNorvaSettingVoiceLanguageBinding::GetWantedVoiceCulture(const FNorvaSettingContext& Context) const
{
	FString Own;
	const UNorvaSetting* Setting = GetOwningSetting();
	// A voice language picked by the player wins outright. An empty or Match Text value falls
	// through to the text language, as does a setting that has no running value.
	if (Setting && Context.GetRunningSettingValue(Setting->Tag, Own) && !Own.IsEmpty() && !IsMatchText(Own))
	{
		return Own;
	}
	FString TextLanguage;
	// Asks for the text language setting by its binding class, so its tag need not be known here.
	// A game without such a setting uses the language the engine runs in.
	if (!Context.GetRunningSettingValueByBinding(UNorvaSettingTextLanguageBinding::StaticClass(), TextLanguage) || TextLanguage.IsEmpty())
	{
		TextLanguage = CurrentLanguage();
	}
	return PickVoiceCulture(TextLanguage);
}

void UNorvaSettingVoiceLanguageBinding::GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts)
{
	if (!Value.IsEmpty() && !IsMatchText(Value))
	{
		NorvaSettings::AddGlossaryFact(Value, InOutFacts);
		return;
	}
	FString TextLanguage;
	// Reads the setting's value and not the running one that GetWantedVoiceCulture uses, so the
	// fact speaks about the language chosen in the menu.
	if (!Context.GetSettingValueByBinding(UNorvaSettingTextLanguageBinding::StaticClass(), TextLanguage) || TextLanguage.IsEmpty())
	{
		TextLanguage = CurrentLanguage();
	}
	const FString Voice = PickVoiceCulture(TextLanguage);
	// A voice within the text language's own culture names is a match, so "fr-CA" with a "fr"
	// voice adds no fact. With only "en" voices and "en" as the native culture, text in "fr" picks
	// "en", which is not among the names of "fr", and the player is told.
	if (!Voice.IsEmpty() && !NorvaSettings::ContainsCulture(FInternationalization::Get().GetPrioritizedCultureNames(TextLanguage), Voice))
	{
		FNorvaSettingFact Fact;
		Fact.Style = ENorvaSettingFactStyle::Info;
		Fact.Text = FText::Format(LOCTEXT("NoVoices", "No voices in {0}, so characters speak {1}."),
			FNorvaSettingsCultures::GetLanguageDisplayName(TextLanguage), FNorvaSettingsCultures::GetLanguageDisplayName(Voice));
		InOutFacts.Add(Fact);
	}
}

bool UNorvaSettingVoiceLanguageBinding::IsRestartNeeded(const FNorvaSettingContext& Context)
{
	if (!IsSupported(Context))
	{
		return false;
	}
	const FString Wanted = GetWantedVoiceCulture(Context);
	const FString Running = RunningVoiceCulture(*UNorvaSettingsProjectSettings::Get());
	// An empty culture on either side means there is nothing to compare, so no restart is asked
	// for. With "en" running, a wanted "fr" needs a restart and a wanted "EN" does not.
	return !Wanted.IsEmpty() && !Running.IsEmpty() && !Wanted.Equals(Running, ESearchCase::IgnoreCase);
}

FText UNorvaSettingVoiceLanguageBinding::GetRestartText(const FNorvaSettingContext& Context, const FString& /*Value*/)
{
	// Names the culture that will really be heard. On Match Text with "fr-CA" text and a "fr"
	// voice, the sentence names the language of "fr".
	const FString Wanted = GetWantedVoiceCulture(Context);
	if (Wanted.IsEmpty())
	{
		return FText::GetEmpty();
	}
	return FText::Format(LOCTEXT("RestartForVoices", "Restart the game to hear voices in {0}."), FNorvaSettingsCultures::GetLanguageDisplayName(Wanted));
}

#undef LOCTEXT_NAMESPACE
