#pragma once
// The process-wide culture state. The current language decides which
// translation a text shows and how text is cased; the current locale decides
// how numbers are formatted. SetCurrentCulture sets both. An asset group
// (voice-over, for example) can have a culture of its own.
//
// The layer starts in "en" for both, whatever the machine's settings, so
// that runs are reproducible. The default language and locale stand in for
// the system's; InitGameTextLocalization (TextLocalizationManager.h) picks
// the start culture from the command line, the saved settings or them.

#include "CoreTypes.h"
#include "Containers/Aliases.h"
#include "Delegates/Delegate.h"
#include "Internationalization/Culture.h"
#include "UObject/NameTypes.h"

#include <map>
#include <mutex>
#include <string>
#include <string_view>

/** The culture state at one moment: what BackupCultureState takes and RestoreCultureState puts back. */
struct FCultureStateSnapshot
{
	FString Language;
	FString Locale;
	/** Asset groups that have a culture of their own, in the order they got it. */
	TArray<TPair<FName, FString>> CurrentAssetGroupCultures;
};

class FInternationalization
{
public:
	DECLARE_MULTICAST_DELEGATE(FCultureChangedEvent);

	static FInternationalization& Get();
	static bool IsAvailable() { return true; }

	/** The current language (the engine's "current culture"). */
	FCultureRef GetCurrentCulture() const { return GetCurrentLanguage(); }
	/** Sets language and locale; false (nothing changed) for an unknown name. */
	bool SetCurrentCulture(std::string_view Name);
	FCultureRef GetCurrentLanguage() const;
	bool SetCurrentLanguage(std::string_view Name);
	FCultureRef GetCurrentLocale() const;
	bool SetCurrentLocale(std::string_view Name);
	bool SetCurrentLanguageAndLocale(std::string_view Name) { return SetCurrentCulture(Name); }

	/** The group's own culture, else the current language. */
	FCultureRef GetCurrentAssetGroupCulture(const FName& AssetGroupName) const;
	/** Gives the group a culture of its own; false (nothing changed) for a None group or an unknown name. */
	bool SetCurrentAssetGroupCulture(const FName& AssetGroupName, std::string_view Name);
	/** The group follows the current language again. */
	void ClearCurrentAssetGroupCulture(const FName& AssetGroupName);

	void BackupCultureState(FCultureStateSnapshot& OutSnapshot) const;
	/** Puts a snapshot back; names that are no cultures are skipped. */
	void RestoreCultureState(const FCultureStateSnapshot& Snapshot);

	/**
	 * The culture for an IETF tag or ICU id ("de-DE", "de_DE", "DE-de" are one
	 * culture, named "de-DE"); null when the text is not a well-formed tag of
	 * a known ISO language. The empty name is the invariant culture.
	 */
	FCulturePtr GetCultureByName(std::string_view Name);
	FCultureRef GetInvariantCulture() const { return InvariantCulture; }

	/** The system's language and locale ("en" unless set); the start culture when nothing else names one. */
	FCultureRef GetDefaultLanguage() const;
	FCultureRef GetDefaultLocale() const;
	FCultureRef GetDefaultCulture() const { return GetDefaultLanguage(); }
	/** Stands in for the system's settings; an empty locale is the language. False (nothing changed) for unknown names. */
	bool SetDefaultLanguageAndLocale(std::string_view Language, std::string_view Locale = {});

	/** Every culture ICU has data for; without derived cultures only plain languages ("de", not "de-AT"). Sorted by name. */
	void GetAvailableCultures(TArray<FCultureRef>& OutAvailableCultures, bool bIncludeDerivedCultures);
	/**
	 * The cultures with localisation in the given folders: each subfolder
	 * named after a culture that holds a ".locres" file. With derived
	 * cultures, every available culture that falls back to one of them is
	 * added ("de-AT" for "de"). Sorted by name.
	 */
	void GetCulturesWithAvailableLocalization(const TArray<FString>& LocalizationPaths, TArray<FCultureRef>& OutAvailableCultures,
		bool bIncludeDerivedCultures);
	/** The culture's fallback list (FCulture::GetPrioritizedParentCultureNames); empty for a name that is no culture. */
	TArray<FString> GetPrioritizedCultureNames(std::string_view Name);
	/**
	 * Whether the game may use the culture: its name must be a culture, be in
	 * the "EnabledCultures" list of the section "Internationalization" of the
	 * game (or else engine) configuration when that list is not empty, and
	 * not be in its "DisabledCultures" list.
	 */
	bool IsCultureAllowed(std::string_view Name);

	/** Whether "CULTURE=" or "LANGUAGE=" on the command line chose the start language (InitGameTextLocalization). */
	bool HasCommandLineCultureOverride() const;

	/** Fires after the current language, locale or an asset group's culture changed (not when set to the same culture). */
	FCultureChangedEvent& OnCultureChanged() { return CultureChangedEvent; }

private:
	friend void InitGameTextLocalization();

	FInternationalization();
	bool SetCultures(std::string_view Name, bool bLanguage, bool bLocale);
	void BroadcastCultureChanged(bool bLanguageChanged);

	mutable std::mutex Mutex;
	std::map<std::string, FCultureRef> CulturesByName; // by canonical name
	FCultureRef InvariantCulture;
	FCultureRef DefaultLanguage;
	FCultureRef DefaultLocale;
	FCultureRef CurrentLanguage;
	FCultureRef CurrentLocale;
	TArray<TPair<FName, FCultureRef>> AssetGroupCultures;
	TArray<FCultureRef> AvailableCultures; // all of ICU's, filled on first use
	bool bCommandLineCultureOverride = false;
	FCultureChangedEvent CultureChangedEvent;
};
