#pragma once
// The cultures service and the engine's cultures back to what a fresh
// program has: English language and locale, English as the system language,
// no font check or cached lists, and no translations left from the listed
// cultures' files of an earlier test.

#include "Internationalization/Internationalization.h"
#include "Internationalization/TextLocalizationManager.h"
#include "Language/NorvaSettingsCultures.h"

#include <initializer_list>

inline void ResetTestCultures(std::initializer_list<const char*> CulturesRead)
{
	FNorvaSettingsCultures::ShutdownModule();
	FInternationalization& I18N = FInternationalization::Get();
	FCultureStateSnapshot English;
	English.Language = "en";
	English.Locale = "en";
	I18N.RestoreCultureState(English);
	I18N.SetDefaultLanguageAndLocale("en");
	for (const char* Culture : CulturesRead)
	{
		FTextLocalizationManager::Get().ClearDisplayStrings(Culture);
	}
}
