/*
 * Turns ini text into ordered sections of key/value pairs, answers lookups and edits on them, and
 * writes them back as text. A parse walks the text line by line and applies each entry to the
 * current section, so further text can be layered over what is already held. A section keeps its
 * pairs in order in one array and finds them through a hash index whose chains link repeated keys;
 * code that moves pairs must rebuild that index. Edits through the file's setters and removers
 * mark it dirty, while parsing does not, and a successful write clears the mark. The writer's
 * checks mirror the reader's rules: a name or key that would read back differently is skipped and
 * counted.
 */
#include "Misc/ConfigTypes.h"

#include "ConfigIniSyntax.h"
#include "Logging/LogMacros.h"
#include "Misc/FileHelper.h"
#include "Misc/StringUtils.h"
#include "ParseNumbers.h"

#include <algorithm>

// A distinct C++ name so that it never clashes with an engine-wide LogConfig.
static FLogCategoryBase LogConfigFile("LogConfig", ELogVerbosity::Log);

namespace
{
using StringUtils::EqualsIgnoreCase;

// The line feed is absent because the reader has already cut the text at it, so it cannot occur
// inside a line.
bool IsIniBlank(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\v' || C == '\f'; }

/** A value that is one double-quoted string from its first to its last character. */
bool IsEntirelyQuoted(std::string_view Value)
{
	// A lone quote mark is refused here, which lets Unquote subtract two from the length without
	// wrapping around.
	if (Value.size() < 2 || Value.front() != '"')
	{
		return false;
	}
	for (size_t I = 1; I < Value.size(); ++I)
	{
		if (Value[I] == '\\')
		{
			// Steps over the escaped character, so an escaped quote does not end the string. A
			// value such as "C:\Games\" therefore has no closing quote, and the reader keeps it as
			// raw text, quotes included.
			++I;
		}
		else if (Value[I] == '"')
		{
			// The first unescaped quote must also be the last character: "a" "b" fails here and
			// stays unaltered.
			return I == Value.size() - 1;
		}
	}
	return false;
}

FString Unquote(std::string_view Value)
{
	// Relies on IsEntirelyQuoted having accepted the value, so that both ends are quotes and can
	// be dropped unseen.
	const std::string_view Inner = Value.substr(1, Value.size() - 2);
	FString Out;
	Out.reserve(Inner.size());
	for (size_t I = 0; I < Inner.size(); ++I)
	{
		const char C = Inner[I];
		if (C != '\\' || I + 1 >= Inner.size())
		{
			Out += C;
			continue;
		}
		const char Next = Inner[++I];
		switch (Next)
		{
		case '\\': Out += '\\'; break;
		case '"': Out += '"'; break;
		case 'n': Out += '\n'; break;
		case 'r': Out += '\r'; break;
		case 't': Out += '\t'; break;
		default:
			// Not an escape the writer makes: keep both characters, so
			// hand-written paths such as "C:\Games" survive.
			Out += '\\';
			Out += Next;
			break;
		}
	}
	return Out;
}

/** Whether the text holds one of the characters; a plain loop, as the sets are tiny and the texts short. */
template <size_t N>
bool ContainsAnyOf(std::string_view Text, const char (&Set)[N])
{
	for (char C : Text)
	{
		// N counts the literal's terminating zero, so the loop stops one short; otherwise a zero
		// character in the text would count as a match.
		for (size_t I = 0; I + 1 < N; ++I)
		{
			if (C == Set[I])
			{
				return true;
			}
		}
	}
	return false;
}

bool NeedsQuotes(std::string_view Value)
{
	// An empty value is written as a bare "Key=", which the reader turns back into an empty
	// string.
	if (Value.empty())
	{
		return false;
	}
	// Outer blanks would be trimmed on reading, a leading quote could be taken for quoting, and a
	// line feed would split the entry. Backslashes alone need no quotes, since the reader
	// unescapes quoted values only.
	return IsIniBlank(Value.front()) || IsIniBlank(Value.back()) || Value.front() == '"' || ContainsAnyOf(Value, "\r\n");
}

/**
 * Keys of one layer, by section: a flat open-addressing set of small entries,
 * since a read inserts one per line. Keys are views into the layer's text.
 */
class FLayerKeySet
{
public:
	explicit FLayerKeySet(std::string_view InText) : Text(InText) {}

	/** True when the key (a view into the text) was not in the set yet. */
	bool Insert(size_t Section, std::string_view Key, uint64 Hash)
	{
		// Keeps the table at most half full: with 64 slots, the 33rd key gives 66 > 64 and doubles
		// it. The probe loop below ends only at a free slot or a match, so it needs this, and the
		// first insert needs it to have slots at all.
		if ((Count + 1) * 2 > Slots.size())
		{
			Grow();
		}
		// Folds the hash to 32 bits and mixes in the section, so the same key in different
		// sections tends to start at different slots.
		const uint32 Mixed = uint32(Hash ^ (Hash >> 32)) ^ uint32(Section * 0x9E3779B9u);
		for (size_t Slot = Mixed & (Slots.size() - 1);; Slot = (Slot + 1) & (Slots.size() - 1))
		{
			FEntry& At = Slots[Slot];
			if (At.Length == 0)
			{
				// The key is stored as an offset from the start of the text, so it must point into
				// that same text, and it must not be empty because length 0 marks a free slot.
				At = {Mixed, uint32(Section), uint32(Key.data() - Text.data()), uint32(Key.size())};
				++Count;
				return true;
			}
			// The cheap number comparisons come first; the text is compared only when both agree,
			// which settles hash collisions.
			if (At.Hash == Mixed && At.Section == uint32(Section) && EqualsIgnoreCase(Text.substr(At.Offset, At.Length), Key))
			{
				return false;
			}
		}
	}

private:
	struct FEntry
	{
		uint32 Hash = 0;
		uint32 Section = 0;
		uint32 Offset = 0;
		uint32 Length = 0; // 0: free (keys are never empty)
	};

	void Grow()
	{
		TArray<FEntry> Old = std::move(Slots);
		// Starts at 64 and doubles, so the size stays a power of two, as masking with size minus
		// one requires.
		Slots.assign(std::max<size_t>(64, Old.size() * 2), FEntry());
		for (const FEntry& Entry : Old)
		{
			if (Entry.Length != 0)
			{
				// The stored hash is enough to place an entry again. Entries are already distinct,
				// so the search needs just a free slot and no key comparison.
				size_t Slot = Entry.Hash & (Slots.size() - 1);
				while (Slots[Slot].Length != 0)
				{
					Slot = (Slot + 1) & (Slots.size() - 1);
				}
				Slots[Slot] = Entry;
			}
		}
	}

	std::string_view Text;
	TArray<FEntry> Slots;
	size_t Count = 0;
};

// Shared by the reader, which strips such a prefix as an operator, and by the key check, which
// refuses keys that start with one.
bool IsArrayOp(char C) { return C == '+' || C == '-' || C == '.' || C == '!'; }

/**
 * A key reads back as itself only when no reader rule would change it. Lines
 * end at a line feed only, so a carriage return inside a key (which the
 * reader keeps) is written back as it was read.
 */
bool IsWritableKey(std::string_view Key)
{
	// The reader trims blanks around a key and splits the line at its first '=', so a key holding
	// these would come back shortened.
	if (Key.empty() || IsIniBlank(Key.front()) || IsIniBlank(Key.back()) || ContainsAnyOf(Key, "=\n"))
	{
		return false;
	}
	const char First = Key.front();
	// With such a first character the line would read back as an operator, a comment or a section
	// header.
	return !IsArrayOp(First) && First != ';' && First != '#' && First != '[';
}

// A ']' inside the name is fine, as the reader looks only at the last character of the line:
// "[a]b]" gives back "a]b".
bool IsWritableSectionName(std::string_view Name) { return !ContainsAnyOf(Name, "\n"); }
} // namespace

// ---------------------------------------------------------------------------
// Shared syntax

bool NorvaIni::AppendSectionHeader(FString& Out, std::string_view SectionName)
{
	// Checked before anything is appended, so a refusal leaves Out as it was.
	if (!IsWritableSectionName(SectionName))
	{
		return false;
	}
	Out += '[';
	Out += SectionName;
	Out += "]\n";
	return true;
}

bool NorvaIni::AppendEntry(FString& Out, std::string_view Op, std::string_view Key, std::string_view Value)
{
	if (!IsWritableKey(Key))
	{
		return false;
	}
	Out += Op;
	Out += Key;
	Out += '=';
	if (NeedsQuotes(Value))
	{
		StringUtils::AppendQuoted(Out, Value);
	}
	else
	{
		Out += Value;
	}
	Out += '\n';
	return true;
}

void NorvaIni::ReportUnwritable(const FString& Filename, int32 Count)
{
	if (Count > 0)
	{
		UE_LOG(LogConfigFile, Warning,
			"%d entries of %s have a key or section name that an ini file cannot hold (a line feed, '=', or a leading "
			"';', '#', '[', '+', '-', '.', '!'); they were not written.",
			Count, Filename.c_str());
	}
}

// ---------------------------------------------------------------------------
// FConfigSection

size_t FConfigSection::FindSlot(std::string_view Key, uint64 Hash) const
{
	// Slots must not be empty here, or the mask would wrap to all ones. The result is either the
	// slot that holds the key or the free slot where it belongs, so callers tell them apart by
	// Entry. The search ends because the index is kept at most half full.
	const size_t Mask = Slots.size() - 1;
	for (size_t Slot = size_t(Hash) & Mask;; Slot = (Slot + 1) & Mask)
	{
		const FSlot& At = Slots[Slot];
		if (At.Entry == NoEntry || (At.Hash == uint32(Hash) && EqualsIgnoreCase(Pairs[size_t(At.Entry)].Key, Key)))
		{
			return Slot;
		}
	}
}

int32 FConfigSection::FindFirst(std::string_view Key, uint64 Hash) const
{
	// A free slot holds NoEntry, so a missing key needs no separate case.
	return Slots.empty() ? NoEntry : Slots[FindSlot(Key, Hash)].Entry;
}

int32 FConfigSection::FindFirst(std::string_view Key) const
{
	return Slots.empty() ? NoEntry : FindFirst(Key, StringUtils::HashIgnoreCase(Key));
}

void FConfigSection::GrowIndexFor(size_t Keys)
{
	// At most half full, so that probes stay short.
	if (Keys * 2 <= Slots.size())
	{
		return;
	}
	// Doubling from 16 keeps the size a power of two for the masks. Nine keys need 18 slots, so
	// the index goes to 32.
	size_t Size = 16;
	while (Size < Keys * 2)
	{
		Size *= 2;
	}
	TArray<FSlot> Old = std::move(Slots);
	Slots.assign(Size, FSlot());
	for (const FSlot& Entry : Old)
	{
		if (Entry.Entry != NoEntry)
		{
			// Entries keep their positions and hashes, so growing the index never touches Pairs.
			size_t Slot = Entry.Hash & (Size - 1);
			while (Slots[Slot].Entry != NoEntry)
			{
				Slot = (Slot + 1) & (Size - 1);
			}
			Slots[Slot] = Entry;
		}
	}
}

// Adds a pair at the end and links it to earlier pairs of the same key. NextOfKey holds the
// position of the key's next pair; LastOfKey holds the chain's tail, but only at the key's first
// pair. For A, B, A the index points A to 0 and B to 1, NextOfKey is {2, none, none} and LastOfKey
// is {2, 1, none}. Hash must be the case-insensitive hash of Key.
void FConfigSection::AppendIndexed(std::string_view Key, FString Value, uint64 Hash)
{
	// Must come before FindSlot, because growing moves the slots and would make a slot number
	// found earlier meaningless.
	GrowIndexFor(KeyCount + 1);
	const size_t Slot = FindSlot(Key, Hash);
	const int32 First = Slots[Slot].Entry;
	const int32 Position = int32(Pairs.size());
	if (First == NoEntry)
	{
		Pairs.push_back({FString(Key), FConfigValue(std::move(Value))});
		NextOfKey.push_back(NoEntry);
		LastOfKey.push_back(Position);
		Slots[Slot] = {Position, uint32(Hash)};
		++KeyCount;
		return;
	}
	// Keep the spelling the key already has in this section.
	Pairs.push_back({Pairs[size_t(First)].Key, FConfigValue(std::move(Value))});
	NextOfKey.push_back(NoEntry);
	// NoEntry marks this pair as a repeat, which is how GetKeys knows to pass over it.
	LastOfKey.push_back(NoEntry);
	// The old tail is linked before LastOfKey moves on; in the other order the old tail would be
	// lost.
	NextOfKey[size_t(LastOfKey[size_t(First)])] = Position;
	LastOfKey[size_t(First)] = Position;
}

// Rebuilds the index and chains from Pairs alone. Needed after pairs are removed or moved, since
// the index stores their positions.
void FConfigSection::RebuildIndex()
{
	Slots.clear();
	NextOfKey.assign(Pairs.size(), NoEntry);
	LastOfKey.assign(Pairs.size(), NoEntry);
	KeyCount = 0;
	// The number of pairs is an upper bound for the number of distinct keys, so the index cannot
	// need to grow during the loop. With no pairs it stays empty, which FindFirst handles.
	GrowIndexFor(Pairs.size());
	for (size_t I = 0; I < Pairs.size(); ++I)
	{
		const uint64 Hash = StringUtils::HashIgnoreCase(Pairs[I].Key);
		const size_t Slot = FindSlot(Pairs[I].Key, Hash);
		const int32 First = Slots[Slot].Entry;
		if (First == NoEntry)
		{
			Slots[Slot] = {int32(I), uint32(Hash)};
			LastOfKey[I] = int32(I);
			++KeyCount;
		}
		else
		{
			NextOfKey[size_t(LastOfKey[size_t(First)])] = int32(I);
			LastOfKey[size_t(First)] = int32(I);
		}
	}
}

const FConfigValue* FConfigSection::Find(std::string_view Key) const
{
	const int32 First = FindFirst(Key);
	// Gives the key's first value. The pointer leads into Pairs, so adding or removing entries can
	// leave it dangling.
	return First == NoEntry ? nullptr : &Pairs[size_t(First)].Value;
}

// Appends to OutValues without clearing it. The chain runs in the order of the pairs, so order is
// kept whatever the flag says.
void FConfigSection::MultiFind(std::string_view Key, TArray<FString>& OutValues, bool /*bMaintainOrder*/) const
{
	for (int32 Entry = FindFirst(Key); Entry != NoEntry; Entry = NextOfKey[size_t(Entry)])
	{
		OutValues.push_back(Pairs[size_t(Entry)].Value.GetValue());
	}
}

TArray<FString> FConfigSection::FindAll(std::string_view Key) const
{
	TArray<FString> Out;
	MultiFind(Key, Out);
	return Out;
}

void FConfigSection::Add(std::string_view Key, FString Value)
{
	AppendIndexed(Key, std::move(Value), StringUtils::HashIgnoreCase(Key));
}

bool FConfigSection::AddUnique(std::string_view Key, FString Value)
{
	for (int32 Entry = FindFirst(Key); Entry != NoEntry; Entry = NextOfKey[size_t(Entry)])
	{
		// Just the values of this key are checked, by following its chain; the same value under
		// another key does not count as a duplicate.
		if (Pairs[size_t(Entry)].Value.GetValue() == Value)
		{
			return false;
		}
	}
	Add(Key, std::move(Value));
	return true;
}

void FConfigSection::Set(std::string_view Key, FString Value)
{
	SetHashed(Key, std::move(Value), StringUtils::HashIgnoreCase(Key));
}

// Leaves the key with exactly one value. A missing key is appended, a single entry is overwritten
// where it stands without touching the index, and several entries are collapsed into one by
// SetArray. Hash must be the case-insensitive hash of Key.
void FConfigSection::SetHashed(std::string_view Key, FString Value, uint64 Hash)
{
	const int32 First = FindFirst(Key, Hash);
	if (First == NoEntry)
	{
		AppendIndexed(Key, std::move(Value), Hash);
	}
	else if (NextOfKey[size_t(First)] == NoEntry)
	{
		Pairs[size_t(First)].Value.SetValue(std::move(Value));
	}
	else
	{
		SetArray(Key, TArray<FString>{std::move(Value)});
	}
}

// Replaces all values of a key. An empty list removes an existing key and does nothing for a
// missing one.
void FConfigSection::SetArray(std::string_view Key, const TArray<FString>& Values)
{
	const int32 First = FindFirst(Key);
	if (First == NoEntry)
	{
		for (const FString& Value : Values)
		{
			Add(Key, Value);
		}
		return;
	}
	// The common case: as many values as entries, side by side. Replace them in place.
	size_t Count = 0;
	bool bContiguous = true;
	for (int32 Entry = First; Entry != NoEntry; Entry = NextOfKey[size_t(Entry)], ++Count)
	{
		// Entries at 3, 4 and 5 pass, as each equals First plus its count; 3, 4 and 6 do not. In
		// the contiguous case no key or position changes, so the index stays valid.
		bContiguous = bContiguous && Entry == First + int32(Count);
	}
	if (bContiguous && Count == Values.size())
	{
		for (size_t I = 0; I < Count; ++I)
		{
			Pairs[size_t(First) + I].Value.SetValue(Values[I]);
		}
		return;
	}
	// The section's own spelling is kept, even if the caller's differs in case.
	const FString Spelling = Pairs[size_t(First)].Key;
	TArray<FPair> NewPairs;
	NewPairs.reserve(Pairs.size() - Count + Values.size());
	for (size_t I = 0; I < Pairs.size(); ++I)
	{
		// The new values all go where the first old one stood, and the other old ones are dropped:
		// A=1, B=2, A=3 set to {7, 8} becomes A=7, A=8, B=2.
		if (I == size_t(First))
		{
			for (const FString& Value : Values)
			{
				NewPairs.push_back({Spelling, FConfigValue(Value)});
			}
		}
		if (!EqualsIgnoreCase(Pairs[I].Key, Key))
		{
			NewPairs.push_back(std::move(Pairs[I]));
		}
	}
	Pairs = std::move(NewPairs);
	RebuildIndex();
}

int32 FConfigSection::Remove(std::string_view Key)
{
	// A missing key returns early and spares the scan and the index rebuild.
	if (FindFirst(Key) == NoEntry)
	{
		return 0;
	}
	const size_t Before = Pairs.size();
	Pairs.erase(std::remove_if(Pairs.begin(), Pairs.end(), [&](const FPair& Pair) { return EqualsIgnoreCase(Pair.Key, Key); }), Pairs.end());
	RebuildIndex();
	return int32(Before - Pairs.size());
}

int32 FConfigSection::Remove(std::string_view Key, std::string_view Value)
{
	bool bAny = false;
	// Looks through the key's chain first, so that pairs are moved and the index rebuilt only when
	// there is something to remove.
	for (int32 Entry = FindFirst(Key); Entry != NoEntry && !bAny; Entry = NextOfKey[size_t(Entry)])
	{
		bAny = Pairs[size_t(Entry)].Value.GetValue() == Value;
	}
	if (!bAny)
	{
		return 0;
	}
	const size_t Before = Pairs.size();
	// Removes every pair with this key and value, duplicates included; other values of the key
	// stay in order.
	Pairs.erase(std::remove_if(Pairs.begin(), Pairs.end(),
					[&](const FPair& Pair) { return EqualsIgnoreCase(Pair.Key, Key) && Pair.Value.GetValue() == Value; }),
		Pairs.end());
	RebuildIndex();
	return int32(Before - Pairs.size());
}

void FConfigSection::Empty()
{
	Pairs.clear();
	Slots.clear();
	NextOfKey.clear();
	LastOfKey.clear();
	KeyCount = 0;
}

TArray<FString> FConfigSection::GetKeys() const
{
	TArray<FString> Keys;
	Keys.reserve(KeyCount);
	for (size_t I = 0; I < Pairs.size(); ++I)
	{
		// LastOfKey is set only at a key's first pair, so each key is listed once, in order of
		// first appearance.
		if (LastOfKey[I] != NoEntry)
		{
			Keys.push_back(Pairs[I].Key);
		}
	}
	return Keys;
}

// Order counts: A=1, B=2 is not equal to B=2, A=1. Keys are compared without regard to case.
bool FConfigSection::operator==(const FConfigSection& Other) const
{
	if (Pairs.size() != Other.Pairs.size())
	{
		return false;
	}
	for (size_t I = 0; I < Pairs.size(); ++I)
	{
		if (!EqualsIgnoreCase(Pairs[I].Key, Other.Pairs[I].Key) || !(Pairs[I].Value == Other.Pairs[I].Value))
		{
			return false;
		}
	}
	return true;
}

// ---------------------------------------------------------------------------
// FConfigFile: sections

const FConfigSection* FConfigFile::FindSection(std::string_view SectionName) const
{
	for (const FSectionPair& Pair : Sections)
	{
		// Section names must match exactly here, unlike keys, which ignore case.
		if (Pair.Key == SectionName)
		{
			return &Pair.Value;
		}
	}
	return nullptr;
}

FConfigSection* FConfigFile::FindSectionMutable(std::string_view SectionName)
{
	// Casting const away is valid because the method itself is called on a mutable file.
	return const_cast<FConfigSection*>(FindSection(SectionName));
}

const FConfigSection* FConfigFile::FindSectionIgnoreCase(std::string_view SectionName) const
{
	for (const FSectionPair& Pair : Sections)
	{
		// Sections whose names differ only in case can exist side by side; the first of them wins.
		if (EqualsIgnoreCase(Pair.Key, SectionName))
		{
			return &Pair.Value;
		}
	}
	return nullptr;
}

size_t FConfigFile::FindOrAddSectionIndex(std::string_view SectionName)
{
	for (size_t I = Sections.size(); I-- > 0;)
	{
		if (Sections[I].Key == SectionName)
		{
			return I;
		}
	}
	// Adding a section can move the others in memory, so FConfigSection pointers obtained earlier
	// must be fetched again.
	Sections.push_back({FString(SectionName), FConfigSection()});
	return Sections.size() - 1;
}

FConfigSection* FConfigFile::FindOrAddSection(std::string_view SectionName)
{
	return &Sections[FindOrAddSectionIndex(SectionName)].Value;
}

bool FConfigFile::RemoveSection(std::string_view SectionName)
{
	for (auto It = Sections.begin(); It != Sections.end(); ++It)
	{
		if (It->Key == SectionName)
		{
			Sections.erase(It);
			Dirty = true;
			return true;
		}
	}
	return false;
}

int32 FConfigFile::RemoveSectionIgnoreCase(std::string_view SectionName)
{
	const size_t Before = Sections.size();
	// Removes every section whose name matches apart from case, while RemoveSection takes out one
	// exact match.
	Sections.erase(std::remove_if(Sections.begin(), Sections.end(),
					   [&](const FSectionPair& Pair) { return EqualsIgnoreCase(Pair.Key, SectionName); }),
		Sections.end());
	const int32 Removed = int32(Before - Sections.size());
	Dirty = Dirty || Removed > 0;
	return Removed;
}

TArray<FString> FConfigFile::GetSectionNames() const
{
	TArray<FString> Names;
	Names.reserve(Sections.size());
	for (const FSectionPair& Pair : Sections)
	{
		Names.push_back(Pair.Key);
	}
	return Names;
}

void FConfigFile::Empty()
{
	Dirty = Dirty || !Sections.empty();
	Sections.clear();
}

// ---------------------------------------------------------------------------
// FConfigFile: values

bool FConfigFile::GetString(std::string_view Section, std::string_view Key, FString& Value) const
{
	// For a repeated key this yields its first value. When the section or key is missing, Value is
	// left as the caller set it, so it can hold a default; the typed getters below behave the same
	// way.
	const FConfigSection* Found = FindSection(Section);
	const FConfigValue* Entry = Found ? Found->Find(Key) : nullptr;
	if (!Entry)
	{
		return false;
	}
	Value = Entry->GetValue();
	return true;
}

bool FConfigFile::GetInt(std::string_view Section, std::string_view Key, int32& Value) const
{
	FString Text;
	if (!GetString(Section, Key, Text))
	{
		return false;
	}
	// The return value reports that the key exists, not that its text was a number.
	Value = NorvaParse::AtoiLeading32(Text);
	return true;
}

bool FConfigFile::GetInt64(std::string_view Section, std::string_view Key, int64& Value) const
{
	FString Text;
	if (!GetString(Section, Key, Text))
	{
		return false;
	}
	Value = NorvaParse::AtoiLeading(Text);
	return true;
}

bool FConfigFile::GetFloat(std::string_view Section, std::string_view Key, float& Value) const
{
	FString Text;
	if (!GetString(Section, Key, Text))
	{
		return false;
	}
	Value = NorvaParse::AtofLeadingFloat(Text);
	return true;
}

bool FConfigFile::GetDouble(std::string_view Section, std::string_view Key, double& Value) const
{
	FString Text;
	if (!GetString(Section, Key, Text))
	{
		return false;
	}
	Value = NorvaParse::AtofLeading(Text);
	return true;
}

bool FConfigFile::GetBool(std::string_view Section, std::string_view Key, bool& Value) const
{
	FString Text;
	if (!GetString(Section, Key, Text))
	{
		return false;
	}
	Value = NorvaParse::ToBool(Text);
	return true;
}

int32 FConfigFile::GetArray(std::string_view Section, std::string_view Key, TArray<FString>& Out) const
{
	// Cleared first because MultiFind appends; a missing section or key thus gives an empty list
	// and 0.
	Out.clear();
	if (const FConfigSection* Found = FindSection(Section))
	{
		Found->MultiFind(Key, Out);
	}
	return int32(Out.size());
}

void FConfigFile::SetString(std::string_view Section, std::string_view Key, std::string_view Value)
{
	// Going through SetArray means that a key with several values ends up with this one alone, and
	// that setting the same value again does not mark the file dirty.
	SetArray(Section, Key, TArray<FString>{FString(Value)});
}

void FConfigFile::SetInt(std::string_view Section, std::string_view Key, int32 Value)
{
	SetString(Section, Key, std::to_string(Value));
}

void FConfigFile::SetInt64(std::string_view Section, std::string_view Key, int64 Value)
{
	SetString(Section, Key, std::to_string(Value));
}

void FConfigFile::SetFloat(std::string_view Section, std::string_view Key, float Value)
{
	SetString(Section, Key, NorvaParse::ShortestText(Value));
}

void FConfigFile::SetDouble(std::string_view Section, std::string_view Key, double Value)
{
	SetString(Section, Key, NorvaParse::ShortestText(Value));
}

void FConfigFile::SetBool(std::string_view Section, std::string_view Key, bool Value)
{
	SetString(Section, Key, Value ? "True" : "False");
}

void FConfigFile::SetArray(std::string_view Section, std::string_view Key, const TArray<FString>& Values)
{
	const FConfigSection* Existing = FindSection(Section);
	// Compares the whole list, so a change in the order or number of values counts as a change.
	if (Existing && Existing->FindAll(Key) == Values)
	{
		return; // unchanged: the file stays clean
	}
	FindOrAddSection(Section)->SetArray(Key, Values);
	Dirty = true;
}

bool FConfigFile::RemoveKey(std::string_view Section, std::string_view Key)
{
	FConfigSection* Found = FindSectionMutable(Section);
	if (!Found || Found->Remove(Key) == 0)
	{
		return false;
	}
	Dirty = true;
	return true;
}

// ---------------------------------------------------------------------------
// FConfigFile: text and files

void FConfigFile::ProcessInputFileContents(std::string_view Contents)
{
	// Drops the old sections first, whereas CombineFromBuffer on its own layers the text over
	// them.
	Sections.clear();
	CombineFromBuffer(Contents);
}

void FConfigFile::CombineFromBuffer(std::string_view Contents)
{
	// Skips a UTF-8 byte order mark, which would otherwise hide a '[' at the start of the first
	// line. Shorter text is no problem, as substr clamps the length.
	if (Contents.substr(0, 3) == "\xEF\xBB\xBF")
	{
		Contents.remove_prefix(3);
	}

	// Keys given a plain Key=V in this layer, so that the first one replaces
	// what lower layers gave and the later ones add to it. The keys are views
	// into Contents, which outlives the set.
	FLayerKeySet ReplacedInThisLayer(Contents);
	size_t CurrentIndex = 0;
	FConfigSection* Current = nullptr;

	size_t Pos = 0;
	// Position equal to the size is allowed, so the text after a final line feed is handled as one
	// empty line. Pos then becomes size plus one and the loop ends, also for empty contents.
	while (Pos <= Contents.size())
	{
		size_t End = Contents.find('\n', Pos);
		if (End == std::string_view::npos)
		{
			End = Contents.size();
		}
		const std::string_view Line = StringUtils::TrimView(Contents.substr(Pos, End - Pos));
		Pos = End + 1;

		if (Line.empty() || Line.front() == ';' || Line.front() == '#')
		{
			continue;
		}
		if (Line.front() == '[')
		{
			if (Line.size() >= 2 && Line.back() == ']')
			{
				const std::string_view Name = Line.substr(1, Line.size() - 2);
				CurrentIndex = FindOrAddSectionIndex(Name);
				// Fetched anew at each header, since adding a section may have moved the others.
				// The index stays stable during the parse, so a section opened twice in one layer
				// keeps its record of replaced keys.
				Current = &Sections[CurrentIndex].Value;
			}
			else
			{
				Current = nullptr; // a broken header: its lines belong nowhere
			}
			continue;
		}
		// Only the first '=' splits, so "A=b=c" gives key A and value "b=c".
		const size_t Equals = Line.find('=');
		if (!Current || Equals == std::string_view::npos)
		{
			continue;
		}
		std::string_view Key = StringUtils::TrimView(Line.substr(0, Equals));
		const std::string_view RawValue = StringUtils::TrimView(Line.substr(Equals + 1));
		char Op = 0;
		if (!Key.empty() && IsArrayOp(Key.front()))
		{
			Op = Key.front();
			// Trimmed again, so that "+ Key" and "+Key" name the same key.
			Key = StringUtils::TrimView(Key.substr(1));
		}
		if (Key.empty())
		{
			continue;
		}
		FString Value = IsEntirelyQuoted(RawValue) ? Unquote(RawValue) : FString(RawValue);

		switch (Op)
		{
		case '+': Current->AddUnique(Key, std::move(Value)); break;
		case '.': Current->Add(Key, std::move(Value)); break;
		// '-' removes the pairs with just this value, while '!' removes the key whatever value
		// follows the '='.
		case '-': Current->Remove(Key, Value); break;
		case '!': Current->Remove(Key); break;
		default:
		{
			const uint64 Hash = StringUtils::HashIgnoreCase(Key);
			// Say lower layers gave A=1 and A=2, and this one has A=3 and A=4. The first line is
			// new to the set, so SetHashed collapses A to 3; the second is not, so 4 is appended,
			// leaving 3 and 4. The hash is computed once for both the set and the section.
			if (ReplacedInThisLayer.Insert(CurrentIndex, Key, Hash))
			{
				Current->SetHashed(Key, std::move(Value), Hash);
			}
			else
			{
				Current->AppendIndexed(Key, std::move(Value), Hash);
			}
			break;
		}
		}
	}
}

bool FConfigFile::Read(const FString& Filename)
{
	// Cleared before loading, so a failed read leaves an empty, unmodified file rather than the
	// previous contents.
	Sections.clear();
	Dirty = false;
	FString Text;
	if (!FFileHelper::LoadFileToString(Text, Filename))
	{
		return false;
	}
	CombineFromBuffer(Text);
	return true;
}

bool FConfigFile::Combine(const FString& Filename)
{
	FString Text;
	// Unlike Read, a failed load here leaves the sections as they were.
	if (!FFileHelper::LoadFileToString(Text, Filename))
	{
		return false;
	}
	CombineFromBuffer(Text);
	return true;
}

namespace
{
int32 AppendFileText(const TArray<FConfigFile::FSectionPair>& Sections, FString& Out)
{
	int32 Skipped = 0;
	bool bFirst = true;
	for (const FConfigFile::FSectionPair& Section : Sections)
	{
		FString Block;
		if (!NorvaIni::AppendSectionHeader(Block, Section.Key))
		{
			// A skipped section counts all its entries as lost, and at least one, so that an empty
			// section is reported too.
			Skipped += std::max(1, Section.Value.Num());
			continue;
		}
		for (const FConfigSection::FPair& Pair : Section.Value)
		{
			// No operator is written: a repeated key becomes repeated plain lines, which the
			// reader gathers into the same list of values again.
			Skipped += NorvaIni::AppendEntry(Block, "", Pair.Key, Pair.Value.GetValue()) ? 0 : 1;
		}
		// The blank line goes between written sections only; skipped ones leave no gap.
		if (!bFirst)
		{
			Out += '\n';
		}
		bFirst = false;
		Out += Block;
	}
	return Skipped;
}
} // namespace

void FConfigFile::WriteToString(FString& OutText, const FString& InitialText) const
{
	OutText = InitialText;
	// Without the line feed, the first header would join the last line of the initial text and not
	// be read as a header.
	if (!OutText.empty() && OutText.back() != '\n')
	{
		OutText += '\n';
	}
	AppendFileText(Sections, OutText);
}

bool FConfigFile::Write(const FString& Filename, const FString& InitialText)
{
	FString Text = InitialText;
	if (!Text.empty() && Text.back() != '\n')
	{
		Text += '\n';
	}
	// The text is built and skipped entries are logged before the save, so the warning appears
	// even if saving then fails.
	NorvaIni::ReportUnwritable(Filename, AppendFileText(Sections, Text));
	if (!NorvaFile::SaveBytesAtomically(Text, Filename))
	{
		UE_LOG(LogConfigFile, Warning, "Could not write %s; the file on disk is unchanged.", Filename.c_str());
		return false;
	}
	// Cleared only after the save succeeded, so a failed write leaves the file marked as it was.
	Dirty = false;
	return true;
}

bool FConfigFile::CanWriteKey(std::string_view Key)
{
	// The same test that AppendEntry makes, so a caller can find out beforehand whether a key
	// would be skipped.
	return IsWritableKey(Key);
}
