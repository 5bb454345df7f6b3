#pragma once
// The process-wide culture state. The current language decides which
// translation a text shows and how text is cased; the current locale decides
// how numbers are formatted. SetCurrentCulture sets both.
//
// The layer starts in "en" for both, whatever the machine's settings, so
// that runs are reproducible.

#include "CoreTypes.h"
#include "Delegates/Delegate.h"
#include "Internationalization/Culture.h"

#include <map>
#include <mutex>
#include <string>
#include <string_view>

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

	/**
	 * The culture for an IETF tag or ICU id ("de-DE", "de_DE", "DE-de" are one
	 * culture, named "de-DE"); null when the text is not a well-formed tag of
	 * a known ISO language. The empty name is the invariant culture.
	 */
	FCulturePtr GetCultureByName(std::string_view Name);
	FCultureRef GetInvariantCulture() const { return InvariantCulture; }
	/** "en", the layer's starting culture. */
	FCultureRef GetDefaultCulture() const { return DefaultCulture; }

	/** Fires after the current language or locale changed (not when set to the same culture). */
	FCultureChangedEvent& OnCultureChanged() { return CultureChangedEvent; }

private:
	FInternationalization();
	bool SetCultures(std::string_view Name, bool bLanguage, bool bLocale);

	mutable std::mutex Mutex;
	std::map<std::string, FCultureRef> CulturesByName; // by canonical name
	FCultureRef InvariantCulture;
	FCultureRef DefaultCulture;
	FCultureRef CurrentLanguage;
	FCultureRef CurrentLocale;
	FCultureChangedEvent CultureChangedEvent;
};
