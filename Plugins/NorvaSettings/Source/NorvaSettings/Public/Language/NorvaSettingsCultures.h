#pragma once
// The cultures service of the settings runtime: which languages the game
// ships, what each is called in a list that players of any language can
// read, the best language for a list of supported ones, texts shown in a
// language other than the current one, and changing and saving the
// language. A culture is named by its culture code ("de", "pt-BR").
//
// Two halves, each an interface with a default implementation over the
// engine's internationalization and localization: the reader
// (FNorvaSettingsCultures, what exists and is in use) and the writer
// (FNorvaSettingsCultureWriter, change and save). The defaults are created
// on first use and live until the process ends. Game thread only; nothing
// here is locked.

#include "CoreMinimal.h"
#include "Internationalization/Text.h"
#include "UObject/NameTypes.h"

/** Changes the engine's cultures and saves the choice for the next start. */
class FNorvaSettingsCultureWriter
{
public:
	virtual ~FNorvaSettingsCultureWriter() = default;

	/**
	 * Nothing for an empty code. Language only: sets the current language
	 * when it differs (ignoring case). Otherwise sets language and locale
	 * when either differs.
	 */
	virtual void ApplyLanguage(const FString& CultureCode, bool bLanguageOnly) = 0;
	/**
	 * Nothing for a None group. A non-empty code that differs (ignoring case)
	 * from the group's own culture, or a group without one, sets it; an empty
	 * code removes the group's own culture.
	 */
	virtual void ApplyAssetGroupCulture(const FName& AssetGroupName, const FString& CultureCode) = 0;
	/**
	 * Game-user-settings configuration, section "Internationalization":
	 * "Language" = the code, "Locale" = the code (removed when language only).
	 * An empty value removes a key; a key is written only when its stored
	 * value differs ignoring case; the file is flushed only when a key changed.
	 */
	virtual void SaveLanguage(const FString& CultureCode, bool bLanguageOnly) = 0;
	/** The same rule in "Internationalization.AssetGroupCultures", keyed by the group's name; nothing for None. */
	virtual void SaveAssetGroupCulture(const FName& AssetGroupName, const FString& CultureCode) = 0;
};

/** The reader half, and the service's entry points (the static functions). */
class FNorvaSettingsCultures
{
public:
	/** Whether the interface's font can show a string. */
	using FFontCheck = TFunction<bool(const FString& String)>;

	virtual ~FNorvaSettingsCultures() = default;

	/**
	 * The cultures the game's localization holds game text for, that the
	 * engine allows; rebuilt when the engine's localization revision moves.
	 */
	virtual TArray<FString> GetAvailableCultureNames() = 0;
	/** The culture the game's texts are written in. */
	virtual FString GetNativeCultureName() const = 0;
	/** The language the engine chose from the system at start-up. */
	virtual FString GetDefaultLanguageName() const = 0;
	/** The command line holds "CULTURE=" or "LANGUAGE=": a launch option fixes the language. */
	virtual bool HasCommandLineCulture() const = 0;
	/** Not None, and a key of "Internationalization.AssetGroupClasses" in the game's (or else the engine's) configuration. */
	virtual bool IsAssetGroup(const FName& Name) const = 0;
	/**
	 * The group's culture at start-up, else the start-up language; without
	 * a captured start-up state, the same from the engine's current state.
	 */
	virtual FString GetStartupAssetGroupCulture(const FName& AssetGroupName) const = 0;

	/** The reader in use (the default reader). */
	static FNorvaSettingsCultures& Get();
	/** The writer in use (the default writer); never null. */
	static FNorvaSettingsCultureWriter& GetWriter();

	/** GetAvailableCultureNames, sorted by SortByDisplayName. */
	static TArray<FString> GetAvailableCultures();
	/** Sorts by the lower-cased, accent-folded native display name, then by code (UTF-16 order, stable). */
	static void SortByDisplayName(TArray<FString>& CultureCodes);
	/**
	 * The native name with its first letter capitalised; when the font
	 * check refuses it, "English (code)" or the bare code, with a warning.
	 */
	static FText GetLanguageDisplayName(const FString& CultureCode);
	/** "Deutsch is German."; empty when the names match or the native name cannot be shown. */
	static FText GetLanguageGlossaryText(const FString& CultureCode);
	/** The language a launch option names (LANGUAGE=, else CULTURE=); empty when none does. */
	static FString GetCommandLineLanguage();
	/** The first of the default language's prioritized names that is supported; else the native culture or the first. */
	static FString PickBestCulture(const TArray<FString>& SupportedCultureCodes);
	/** The text in that culture; unchanged when no translation made from the same source exists. */
	static FText TranslateText(const FText& Text, const FString& CultureCode);
	/** Reads the culture's localization files now, so that TranslateText does not. */
	static void PreloadCulture(const FString& CultureCode);
	/** Installs the font check (an empty one removes it). */
	static void SetFontCheck(FFontCheck FontCheck);
	/** Records the engine's culture state as the start-up state (module start, before settings apply). */
	static void CaptureStartupState();
	/** Module stop: forgets the caches, the font check and the captured start-up state. */
	static void ShutdownModule();
};
