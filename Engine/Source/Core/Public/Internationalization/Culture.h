#pragma once
// A culture (language, optional script and region) backed by an ICU locale.
// Names are IETF tags as the engine spells them: "en", "de-DE", "zh-Hans".
// The invariant culture has the empty name.

#include "CoreTypes.h"
#include "Containers/Aliases.h"
#include "Internationalization/CulturePointer.h"

#include <string>

class FCulture
{
public:
	/** Use FInternationalization::GetCultureByName; this is its factory. */
	FCulture(FString InName, FString InIcuLocaleId);

	const FString& GetName() const { return Name; }
	/** ISO 639-1 code where one exists ("en"), else the language subtag; empty for the invariant culture. */
	FString GetTwoLetterISOLanguageName() const;
	/** ISO 639-2 code ("eng"). */
	FString GetThreeLetterISOLanguageName() const;
	/** Region subtag ("DE"), empty when the culture names none. */
	FString GetRegion() const;
	/** Script subtag ("Hans"), empty when the culture names none. */
	FString GetScript() const;
	/** The culture's name in its own language ("Deutsch (Deutschland)"). */
	FString GetNativeName() const;
	/** The culture's name in English ("German (Germany)"). */
	FString GetEnglishName() const;
	/** The culture's name in the current language. */
	FString GetDisplayName() const;

	/**
	 * The culture and the cultures it falls back to, most specific first:
	 * "zh-Hant-TW" gives zh-Hant-TW, zh-TW, zh-Hant, zh; "de-AT" gives de-AT, de.
	 * Empty for the invariant culture.
	 */
	TArray<FString> GetPrioritizedParentCultureNames() const;
	/** The same list from the parts of a name; empty parts are left out. */
	static TArray<FString> GetPrioritizedParentCultureNames(const FString& LanguageCode, const FString& ScriptCode,
		const FString& RegionCode);

	/** ICU locale id ("de_DE"); the formatting code builds its ICU locale from it. */
	const FString& GetIcuLocaleId() const { return IcuLocaleId; }
	bool IsInvariant() const { return Name.empty(); }

private:
	FString Name;
	FString IcuLocaleId;
};
