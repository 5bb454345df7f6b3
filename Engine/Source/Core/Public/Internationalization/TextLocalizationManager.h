#pragma once
// The localisation table: per culture, a translation for each namespace and
// key, with the hash of the source string it was translated from. A
// localisable text shows the translation of the current language (trying
// "de-DE", then "de") only when its own source hashes the same, so a stale
// translation never replaces a changed source.

#include "CoreTypes.h"
#include "Containers/Aliases.h"

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

class FTextLocalizationManager
{
public:
	static FTextLocalizationManager& Get();

	/** The stable hash of a source string: CRC-32 (IEEE, as zlib) of its UTF-8 bytes. */
	static uint32 HashSourceString(std::string_view Source);

	/** Registers (or replaces) the translation of Namespace/Key for Culture, made from SourceString; false (nothing stored) for an unknown culture name. */
	bool AddDisplayString(std::string_view Culture, std::string_view Namespace, std::string_view Key,
		std::string_view SourceString, std::string_view Translation);
	bool AddDisplayStringWithHash(std::string_view Culture, std::string_view Namespace, std::string_view Key,
		uint32 SourceStringHash, std::string_view Translation);
	/** Removes every translation of Culture (all cultures when empty). */
	void ClearDisplayStrings(std::string_view Culture = {});

	/**
	 * The translation the current language gives Namespace/Key for Source,
	 * if any; Culture overrides the current language when not empty.
	 */
	std::optional<FString> FindDisplayString(std::string_view Namespace, std::string_view Key, std::string_view Source,
		std::string_view Culture = {}) const;

	/** Grows whenever what a text shows may have changed (culture switch, table edit). */
	uint64 GetTextRevision() const { return TextRevision.load(std::memory_order_acquire); }
	void BumpTextRevision() { TextRevision.fetch_add(1, std::memory_order_acq_rel); }

private:
	FTextLocalizationManager() = default;

	struct FEntry
	{
		uint32 SourceHash = 0;
		FString Translation;
	};
	// Culture (canonical name) -> (namespace, key) -> entry.
	using FCultureTable = std::map<std::pair<FString, FString>, FEntry, std::less<>>;

	mutable std::mutex Mutex;
	std::map<FString, FCultureTable, std::less<>> Tables;
	std::atomic<uint64> TextRevision{1};
};
