#pragma once
// Ini files in memory: FConfigValue, FConfigSection (an ordered multimap of
// key to value) and FConfigFile (sections in file order), with the engine's
// ini reader and writer.
//
// A section keeps its entries in file order and, beside them, a hash index
// of its distinct keys (ignoring case), so that reading, setting and building
// a section cost the same per entry however large it grows.
//
// Keys compare ignoring ASCII case and keep the spelling they were first
// added with. Section names compare exactly; the *IgnoreCase functions are
// there for callers that want otherwise.
//
// None of these types lock. Take the configuration lock (Misc/ConfigLock.h)
// around work on a file that another thread may see.

#include "CoreTypes.h"
#include "Containers/Aliases.h"

#include <string_view>

class FConfigValue
{
public:
	FConfigValue() = default;
	explicit FConfigValue(FString InValue) : Value(std::move(InValue)) {}

	const FString& GetValue() const { return Value; }
	/** The value as written to disk; there is no expansion, so the same text. */
	const FString& GetSavedValue() const { return Value; }
	void SetValue(FString InValue) { Value = std::move(InValue); }

	bool operator==(const FConfigValue& Other) const { return Value == Other.Value; }

private:
	FString Value;
};

/** Iteration element of the config containers, named as the engine's map pairs. */
template <class KeyType, class ValueType>
struct TConfigPair
{
	KeyType Key;
	ValueType Value;
};

class FConfigSection
{
public:
	using FPair = TConfigPair<FString, FConfigValue>;

	/** First value of the key, or null. */
	const FConfigValue* Find(std::string_view Key) const;
	/** Appends every value of the key, in file order (bMaintainOrder is accepted for the engine's spelling). */
	void MultiFind(std::string_view Key, TArray<FString>& OutValues, bool bMaintainOrder = true) const;
	TArray<FString> FindAll(std::string_view Key) const;
	bool Contains(std::string_view Key) const { return Find(Key) != nullptr; }

	/** Appends a value, even when the key already holds the same one. */
	void Add(std::string_view Key, FString Value);
	/** Appends a value unless the key already holds exactly that value; true when added. */
	bool AddUnique(std::string_view Key, FString Value);
	/** Makes Value the key's only value, at the place of the key's first entry (or at the end). */
	void Set(std::string_view Key, FString Value);
	/** Makes Values the key's values, at the place of the key's first entry (or at the end). */
	void SetArray(std::string_view Key, const TArray<FString>& Values);
	/** Removes every value of the key; returns how many. */
	int32 Remove(std::string_view Key);
	/** Removes the key's entries holding exactly Value; returns how many. */
	int32 Remove(std::string_view Key, std::string_view Value);
	void Empty();

	int32 Num() const { return int32(Pairs.size()); }
	bool IsEmpty() const { return Pairs.empty(); }
	/** Distinct keys in order of first appearance, with their kept spelling. */
	TArray<FString> GetKeys() const;

	TArray<FPair>::const_iterator begin() const { return Pairs.begin(); }
	TArray<FPair>::const_iterator end() const { return Pairs.end(); }

	/** Same entries in the same order; keys compared ignoring case, values exactly. */
	bool operator==(const FConfigSection& Other) const;

private:
	friend class FConfigFile; // the reader passes the hashes it already has

	static constexpr int32 NoEntry = -1;
	struct FSlot
	{
		int32 Entry = NoEntry;
		uint32 Hash = 0;
	};

	/** The position of the key's first entry, or NoEntry. */
	int32 FindFirst(std::string_view Key, uint64 Hash) const;
	int32 FindFirst(std::string_view Key) const;
	/** The index slot that holds the key, or the empty slot where it belongs. */
	size_t FindSlot(std::string_view Key, uint64 Hash) const;
	/** Appends an entry and links it to its key's chain. */
	void AppendIndexed(std::string_view Key, FString Value, uint64 Hash);
	void SetHashed(std::string_view Key, FString Value, uint64 Hash);
	/** Remakes the index after entries moved. */
	void RebuildIndex();
	void GrowIndexFor(size_t KeyCount);

	TArray<FPair> Pairs;
	/** Open-addressing table: per distinct key, the position of its first entry and its hash. */
	TArray<FSlot> Slots;
	/** Per entry: the next entry of the same key, or NoEntry. */
	TArray<int32> NextOfKey;
	/** Per entry: valid at a key's first entry only, the key's last entry. */
	TArray<int32> LastOfKey;
	size_t KeyCount = 0;
};

class FConfigFile
{
public:
	using FSectionPair = TConfigPair<FString, FConfigSection>;

	/** Changed since it was read or last written. Set by the Set and Remove functions. */
	bool Dirty = false;

	// Sections --------------------------------------------------------------
	const FConfigSection* FindSection(std::string_view SectionName) const;
	/** First section whose name equals SectionName ignoring ASCII case. */
	const FConfigSection* FindSectionIgnoreCase(std::string_view SectionName) const;
	/** Direct access; the caller sets Dirty when it changes the section. */
	FConfigSection* FindOrAddSection(std::string_view SectionName);
	bool DoesSectionExist(std::string_view SectionName) const { return FindSection(SectionName) != nullptr; }
	/** Removes the section of exactly this name; true when there was one. */
	bool RemoveSection(std::string_view SectionName);
	/** Removes every section whose name equals SectionName ignoring case; returns how many. */
	int32 RemoveSectionIgnoreCase(std::string_view SectionName);
	TArray<FString> GetSectionNames() const;
	int32 Num() const { return int32(Sections.size()); }
	void Empty();

	TArray<FSectionPair>::const_iterator begin() const { return Sections.begin(); }
	TArray<FSectionPair>::const_iterator end() const { return Sections.end(); }

	// Values (first value of a key) ----------------------------------------
	bool GetString(std::string_view Section, std::string_view Key, FString& Value) const;
	/** Leading integer of the text, as the engine's Atoi (no digits: 0); false when the key is absent. */
	bool GetInt(std::string_view Section, std::string_view Key, int32& Value) const;
	bool GetInt64(std::string_view Section, std::string_view Key, int64& Value) const;
	bool GetFloat(std::string_view Section, std::string_view Key, float& Value) const;
	bool GetDouble(std::string_view Section, std::string_view Key, double& Value) const;
	/** True/Yes/On and False/No/Off ignoring case, else a non-zero leading integer. */
	bool GetBool(std::string_view Section, std::string_view Key, bool& Value) const;
	/** Replaces Out with every value of the key; returns the count. */
	int32 GetArray(std::string_view Section, std::string_view Key, TArray<FString>& Out) const;

	/** Makes Value the key's only value (the file stays clean when that changes nothing). */
	void SetString(std::string_view Section, std::string_view Key, std::string_view Value);
	void SetInt(std::string_view Section, std::string_view Key, int32 Value);
	void SetInt64(std::string_view Section, std::string_view Key, int64 Value);
	/** Written in the shortest form that reads back as the same number. */
	void SetFloat(std::string_view Section, std::string_view Key, float Value);
	void SetDouble(std::string_view Section, std::string_view Key, double Value);
	/** Written as True or False. */
	void SetBool(std::string_view Section, std::string_view Key, bool Value);
	void SetArray(std::string_view Section, std::string_view Key, const TArray<FString>& Values);
	/** Removes every value of the key; true when it had one. */
	bool RemoveKey(std::string_view Section, std::string_view Key);

	// Text and files --------------------------------------------------------
	/** Replaces the content with the file's; false (and empty) when it cannot be read. Clears Dirty. */
	bool Read(const FString& Filename);
	/** Layers a file over the content (array operations applied); false when it cannot be read. */
	bool Combine(const FString& Filename);
	/** Replaces the content with the ini text. */
	void ProcessInputFileContents(std::string_view Contents);
	/**
	 * Layers ini text over the content. In each layer a plain Key=V replaces the
	 * values lower layers gave the key (further Key= lines of the same layer add
	 * to it); +Key=V adds unless present, .Key=V adds, -Key=V removes that value,
	 * !Key=... clears the key.
	 */
	void CombineFromBuffer(std::string_view Contents);
	/** The whole content as ini text, InitialText first. */
	void WriteToString(FString& OutText, const FString& InitialText = FString()) const;
	/**
	 * Writes the whole content to the file atomically (a temporary file in the
	 * same folder, then a rename; folders are created). On failure the previous
	 * file stays as it was and Dirty stays set. Clears Dirty on success.
	 */
	bool Write(const FString& Filename, const FString& InitialText = FString());
	/**
	 * Whether the writer can write the key so that it reads back as itself
	 * (no line break, '=' or blank at either end, no leading ';' '#' '[' or
	 * array operator); the writer leaves other keys out.
	 */
	static bool CanWriteKey(std::string_view Key);

private:
	FConfigSection* FindSectionMutable(std::string_view SectionName);
	size_t FindOrAddSectionIndex(std::string_view SectionName);

	TArray<FSectionPair> Sections;
};
