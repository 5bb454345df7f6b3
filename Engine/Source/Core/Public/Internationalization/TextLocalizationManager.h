#pragma once
// The localisation table: per culture, a translation for each namespace and
// key, with the hash of the source string it was translated from. A
// localisable text shows the translation of the current language (trying
// "de-DE", then "de") only when its own source hashes the same, so a stale
// translation never replaces a changed source.
//
// The game's translations come from its localisation folders (by default
// <ProjectContentDir>Localization/Game): <Folder>/<Culture>/<Leaf>.locres,
// where <Leaf> is the folder's last name ("Game"), in the format of
// TextLocalizationResource.h. A culture's files are read when it becomes the
// current language (or one of its fallbacks) for the first time; entries
// already in the table (added in code) are kept. The game's native culture
// (the one its texts are written in) is the line "NativeCulture=<name>" of
// <Folder>/<Leaf>.locmeta.

#include "CoreTypes.h"
#include "Containers/Aliases.h"
#include "Delegates/Delegate.h"

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

class FTextLocalizationResource;

/** Which localisation sources a query covers. Only the game's exist on this layer. */
enum class ELocalizationLoadFlags : uint8
{
	None = 0,
	Engine = 1 << 0,
	Editor = 1 << 1,
	Game = 1 << 2,
	/** The folders that GatherAdditionalLocResPathsCallback adds. */
	Additional = 1 << 3,
};
constexpr ELocalizationLoadFlags operator|(ELocalizationLoadFlags A, ELocalizationLoadFlags B)
{
	return ELocalizationLoadFlags(uint8(A) | uint8(B));
}
constexpr bool EnumHasAnyFlags(ELocalizationLoadFlags Flags, ELocalizationLoadFlags Contains) { return (uint8(Flags) & uint8(Contains)) != 0; }

enum class ELocalizedTextSourceCategory : uint8
{
	Game,
	Engine,
	Editor,
};

/** Adds localisation folders (plug-ins' own, for example) to the game's. */
DECLARE_MULTICAST_DELEGATE_OneParam(FGatherAdditionalLocResPathsDelegate, TArray<FString>&);

class FTextLocalizationManager
{
public:
	static FTextLocalizationManager& Get();

	/** The stable hash of a source string: CRC-32 (IEEE, as zlib) of its UTF-8 bytes. */
	static uint32 HashSourceString(std::string_view Source);

	/**
	 * The game's localisation folders, full paths without a trailing '/':
	 * the values of "LocalizationPaths" in the section "Internationalization"
	 * of the game configuration ("%GAMEDIR%" is the project folder; relative
	 * paths are taken from it), else <ProjectContentDir>Localization/Game.
	 */
	static TArray<FString> GetGameLocalizationPaths();
	/** Folders other modules add; broadcast whenever the game's folders are listed for loading. */
	inline static FGatherAdditionalLocResPathsDelegate GatherAdditionalLocResPathsCallback;

	/** Registers (or replaces) the translation of Namespace/Key for Culture, made from SourceString; false (nothing stored) for an unknown culture name. */
	bool AddDisplayString(std::string_view Culture, std::string_view Namespace, std::string_view Key,
		std::string_view SourceString, std::string_view Translation);
	bool AddDisplayStringWithHash(std::string_view Culture, std::string_view Namespace, std::string_view Key,
		uint32 SourceStringHash, std::string_view Translation);
	/** Puts every entry of a resource into Culture's table (replacing entries of the same identity); false for an unknown culture name. */
	bool UpdateFromLocalizationResource(std::string_view Culture, const FTextLocalizationResource& Resource);
	/** Removes every translation of Culture (all cultures when empty); files of a removed culture are read again when next needed. */
	void ClearDisplayStrings(std::string_view Culture = {});

	/**
	 * The translation the current language gives Namespace/Key for Source,
	 * if any; Culture overrides the current language when not empty.
	 */
	std::optional<FString> FindDisplayString(std::string_view Namespace, std::string_view Key, std::string_view Source,
		std::string_view Culture = {}) const;

	/**
	 * Names of the cultures the given sources hold localisation for: the
	 * subfolders of the localisation folders named after a culture that hold
	 * a ".locres" file (FInternationalization::GetCulturesWithAvailableLocalization),
	 * sorted by name.
	 */
	TArray<FString> GetLocalizedCultureNames(ELocalizationLoadFlags LoadFlags);
	/** The culture the category's texts are written in; empty when the game's folders name none. The engine's is "en". */
	FString GetNativeCultureName(ELocalizedTextSourceCategory Category);

	/** Reads the current language's files again, replacing the tables of the cultures read so far. */
	void RefreshResources();

	/** Grows whenever what a text shows may have changed (culture switch, table edit, files read). */
	uint64 GetTextRevision() const { return TextRevision.load(std::memory_order_acquire); }
	/** The engine's name for the same counter. */
	uint64 GetLocalizationRevision() const { return GetTextRevision(); }
	void BumpTextRevision() { TextRevision.fetch_add(1, std::memory_order_acq_rel); }

private:
	friend class FInternationalization;
	friend void InitGameTextLocalization();

	FTextLocalizationManager() = default;

	struct FEntry
	{
		uint32 SourceHash = 0;
		FString Translation;
	};
	// Culture (canonical name) -> (namespace, key) -> entry.
	using FCultureTable = std::map<std::pair<FString, FString>, FEntry, std::less<>>;

	/** The localisation folders of the sources in LoadFlags. */
	static TArray<FString> GetLocalizationPaths(ELocalizationLoadFlags LoadFlags);
	/** Reads the files of the current language and its fallbacks not read yet. */
	void LoadCurrentLanguageResources();
	/** Reads one culture's files into its table, keeping entries already there. */
	void LoadCultureResources(const FString& CultureName);

	mutable std::mutex Mutex;
	std::map<FString, FCultureTable, std::less<>> Tables;
	std::set<FString> CulturesReadFromFiles; // canonical names whose files were read
	std::map<FString, FString> NativeCultureByPaths; // the game's folders (joined) -> native culture
	std::atomic<uint64> TextRevision{1};
};

/**
 * Picks the start culture as the engine does and reads its translations:
 * the language is the command line's "LANGUAGE=", else its "CULTURE=", else
 * "Language" (or "Culture") of the section "Internationalization" of the
 * game-user-settings, game or engine configuration (the first that has one),
 * else the default language; the locale is "CULTURE=", else "Locale" (or
 * "Culture") of those files, else the default locale. Asset groups get the
 * cultures of the section "Internationalization.AssetGroupCultures" of the
 * engine, game and then game-user-settings configuration (later files win).
 * Names that are no cultures are skipped with a warning.
 */
void InitGameTextLocalization();
