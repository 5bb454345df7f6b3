#pragma once
// Translations of one culture as loaded from localisation files: for each
// text identity the translated string, the hash of the source string it was
// translated from, and the priority of the file it came from (lower wins).
//
// The file format (".locres", UTF-8 text) is the layer's own:
//
//     NorvaLocRes	1
//     # a comment
//     <namespace>	<key>	<source hash>	<translation>
//
// The first line must be the header (a tab between its two words). Each
// entry is one line of four fields separated by tabs; the source hash is the
// CRC-32 of the source string (FTextLocalizationManager::HashSourceString)
// as eight hexadecimal digits. Inside a field "\\" is a backslash, "\t" a
// tab, "\n" a line feed and "\r" a carriage return; no other escape exists.
// The key must not be empty; the namespace may. Lines may end in CR LF;
// any other carriage return must be escaped. Empty lines and lines starting
// with '#' are skipped. A line that breaks these rules (a field missing or
// one too many, a bad escape or hash, an empty key) is skipped with a
// warning; the rest of the file still loads. Text is kept byte for byte.

#include "CoreTypes.h"
#include "Containers/Aliases.h"
#include "Internationalization/TextKey.h"

#include <map>
#include <string_view>

class FTextLocalizationResource
{
public:
	struct FEntry
	{
		FString LocalizedString;
		uint32 SourceStringHash = 0;
		int32 Priority = 0;
	};
	/** Ordered by identity, so that iteration (and saving) is the same on every run. */
	using FEntriesMap = std::map<FTextId, FEntry>;

	/** The hash stored with each entry: CRC-32 of the UTF-8 bytes. */
	static uint32 HashString(std::string_view String);

	/**
	 * Adds an entry; an existing entry of the identity is replaced only by one
	 * of lower priority (so among equal priorities the first one stays). An
	 * empty key adds nothing.
	 */
	void AddEntry(std::string_view Namespace, std::string_view Key, uint32 SourceStringHash, std::string_view LocalizedString,
		int32 Priority = 0);
	void AddEntry(std::string_view Namespace, std::string_view Key, std::string_view SourceString, std::string_view LocalizedString,
		int32 Priority = 0)
	{
		AddEntry(Namespace, Key, HashString(SourceString), LocalizedString, Priority);
	}

	bool IsEmpty() const { return Entries.empty(); }
	const FEntry* FindEntry(const FTextId& Id) const;
	const FEntry* FindEntry(std::string_view Namespace, std::string_view Key) const { return FindEntry(FTextId(Namespace, Key)); }

	/**
	 * Adds the entries of a file with the given priority. False when the file
	 * cannot be read or does not start with the header (nothing is added);
	 * true otherwise, even when broken lines were skipped.
	 */
	bool LoadFromFile(const FString& FilePath, int32 Priority);
	/** Parses file content as LoadFromFile does; SourceName names it in warnings. */
	bool LoadFromString(std::string_view Content, int32 Priority, std::string_view SourceName = "string");
	/** Writes every entry in the format above (atomically); false when the file could not be written. */
	bool SaveToFile(const FString& FilePath) const;
	FString SaveToString() const;

	FEntriesMap Entries;
};
