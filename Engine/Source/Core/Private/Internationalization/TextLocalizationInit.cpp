/*
 * Chooses the language, the locale and the asset group cultures the game starts with, then has the
 * translations for that language loaded. Command line switches go before settings files, and the
 * defaults from FInternationalization fill whatever is still open. Names from the switches and the
 * settings go through IsUsableCulture first, so a misspelt one gives a warning and the search
 * moves on. The cultures have to be set before the final load, because that load reads the current
 * language.
 */
#include "Internationalization/Internationalization.h"
#include "Internationalization/TextLocalizationManager.h"

#include "Logging/LogMacros.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Parse.h"

DEFINE_LOG_CATEGORY_STATIC(LogTextLocalizationManager, Log, All);

namespace
{
/** Whether Name (from Source) is a culture; an unknown one is reported and skipped. */
bool IsUsableCulture(const FString& Name, const char* Source)
{
	// An empty name means nothing was given, so it is turned down without a warning.
	if (Name.empty())
	{
		return false;
	}
	if (!FInternationalization::Get().GetCultureByName(Name))
	{
		UE_LOG(LogTextLocalizationManager, Warning, "%s names no culture (\"%s\"); it is ignored.", Source, Name.c_str());
		return false;
	}
	return true;
}

/** Key (or else "Culture") of the section "Internationalization" of the first settings file that has a usable one. */
FString ReadConfiguredCulture(const char* Key)
{
	if (!GConfig)
	{
		return {};
	}
	// The first usable hit ends the search, so the player's file comes first here;
	// ApplyConfiguredAssetGroupCultures overwrites instead and walks the files the other way
	// round.
	for (const FString* File : {&GGameUserSettingsIni, &GGameIni, &GEngineIni})
	{
		if (File->empty())
		{
			continue;
		}
		// Both names are tried before the next file: "Culture" in the player's settings beats
		// "Language" in the game's.
		for (const char* Name : {Key, "Culture"})
		{
			FString Value;
			if (GConfig->GetString("Internationalization", Name, Value, *File) && IsUsableCulture(Value, "A configured culture"))
			{
				return Value;
			}
		}
	}
	return {};
}

void ApplyConfiguredAssetGroupCultures()
{
	if (!GConfig)
	{
		return;
	}
	// Later files win: the player's settings over the game's over the engine's.
	for (const FString* File : {&GEngineIni, &GGameIni, &GGameUserSettingsIni})
	{
		if (File->empty())
		{
			continue;
		}
		const TOptional<FConfigSection> Section = GConfig->GetSectionCopy("Internationalization.AssetGroupCultures", *File);
		if (!Section)
		{
			continue;
		}
		for (const auto& Pair : *Section)
		{
			const FString& Culture = Pair.Value.GetValue();
			if (!Pair.Key.empty() && IsUsableCulture(Culture, "An asset group's configured culture"))
			{
				FInternationalization::Get().SetCurrentAssetGroupCulture(FName(Pair.Key), Culture);
			}
		}
	}
}
} // namespace

void InitGameTextLocalization()
{
	FInternationalization& I18N = FInternationalization::Get();
	FString CultureSwitch;
	FString LanguageSwitch;
	FParse::Value(FCommandLine::Get(), "CULTURE=", CultureSwitch);
	FParse::Value(FCommandLine::Get(), "LANGUAGE=", LanguageSwitch);
	const bool bCultureSwitch = IsUsableCulture(CultureSwitch, "The command line's CULTURE=");
	const bool bLanguageSwitch = IsUsableCulture(LanguageSwitch, "The command line's LANGUAGE=");

	// CULTURE= serves language and locale, LANGUAGE= the language alone: with LANGUAGE=de and
	// CULTURE=fr the language is de and the locale fr.
	FString Language = bLanguageSwitch ? LanguageSwitch : (bCultureSwitch ? CultureSwitch : ReadConfiguredCulture("Language"));
	if (Language.empty())
	{
		Language = I18N.GetDefaultLanguage()->GetName();
	}
	FString Locale = bCultureSwitch ? CultureSwitch : ReadConfiguredCulture("Locale");
	if (Locale.empty())
	{
		Locale = I18N.GetDefaultLocale()->GetName();
	}
	{
		// The inner block releases the lock before the setters below are called.
		std::lock_guard Lock(I18N.Mutex);
		I18N.bCommandLineCultureOverride = bLanguageSwitch || bCultureSwitch;
	}
	I18N.SetCurrentLanguage(Language);
	I18N.SetCurrentLocale(Locale);
	ApplyConfiguredAssetGroupCultures();
	// The start language's translations, even when the language did not change.
	FTextLocalizationManager::Get().LoadCurrentLanguageResources();
}
