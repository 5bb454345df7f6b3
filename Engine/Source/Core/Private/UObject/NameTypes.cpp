#include "UObject/NameTypes.h"

#include "Containers/Aliases.h"
#include "Misc/StringUtils.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <shared_mutex>

namespace
{
// Names live for the whole process. Their text sits in large chunks that
// never move, in the order names were made, and a flat table of hashes finds
// them: a look-up touches two small arrays and the text, never a scattered
// node, which keeps loading thousands of names linear.
struct FNameTable
{
	static constexpr uint32 EmptySlot = ~0u;
	static constexpr size_t ChunkSize = 64 * 1024;

	struct FSlot
	{
		uint32 Index = EmptySlot;
		uint32 Hash = 0;
	};

	std::shared_mutex Mutex;
	TArray<std::string_view> Spellings;
	TArray<std::unique_ptr<char[]>> Chunks;
	size_t ChunkUsed = ChunkSize;
	TArray<FSlot> Slots = TArray<FSlot>(1024);

	FNameTable() { Insert("None", uint32(StringUtils::HashIgnoreCase("None"))); }

	/** The slot of the name, or the empty slot where it belongs. Caller holds the lock. */
	size_t FindSlot(std::string_view Base, uint32 Hash) const
	{
		const size_t Mask = Slots.size() - 1;
		for (size_t Slot = Hash & Mask;; Slot = (Slot + 1) & Mask)
		{
			const FSlot& At = Slots[Slot];
			if (At.Index == EmptySlot || (At.Hash == Hash && StringUtils::EqualsIgnoreCase(Spellings[At.Index], Base)))
			{
				return Slot;
			}
		}
	}

	/** Adds a name known to be new. Caller holds the lock exclusively. */
	uint32 Insert(std::string_view Base, uint32 Hash)
	{
		if ((Spellings.size() + 1) * 2 > Slots.size())
		{
			TArray<FSlot> Old = std::move(Slots);
			Slots.assign(Old.size() * 2, FSlot());
			for (const FSlot& Entry : Old)
			{
				if (Entry.Index != EmptySlot)
				{
					Slots[FindSlot(Spellings[Entry.Index], Entry.Hash)] = Entry;
				}
			}
		}
		if (ChunkUsed + Base.size() > ChunkSize)
		{
			Chunks.push_back(std::make_unique<char[]>(std::max(ChunkSize, Base.size())));
			ChunkUsed = 0;
		}
		char* Text = Chunks.back().get() + ChunkUsed;
		std::memcpy(Text, Base.data(), Base.size());
		ChunkUsed += Base.size();
		const uint32 Index = uint32(Spellings.size());
		Spellings.emplace_back(Text, Base.size());
		Slots[FindSlot(Base, Hash)] = {Index, Hash};
		return Index;
	}

	uint32 FindOrAdd(std::string_view Base)
	{
		if (Base.empty())
		{
			return 0;
		}
		const uint32 Hash = uint32(StringUtils::HashIgnoreCase(Base));
		{
			std::shared_lock Lock(Mutex);
			const uint32 Found = Slots[FindSlot(Base, Hash)].Index;
			if (Found != EmptySlot)
			{
				return Found;
			}
		}
		std::unique_lock Lock(Mutex);
		const uint32 Found = Slots[FindSlot(Base, Hash)].Index;
		return Found != EmptySlot ? Found : Insert(Base, Hash);
	}

	std::string Spelling(uint32 Index)
	{
		std::shared_lock Lock(Mutex);
		return std::string(Spellings[Index]);
	}

	/** Both spellings, found under one lock; the text never moves, so the views stay valid. */
	std::pair<std::string_view, std::string_view> SpellingViews(uint32 A, uint32 B)
	{
		std::shared_lock Lock(Mutex);
		return {Spellings[A], Spellings[B]};
	}
};

FNameTable& Table()
{
	// Never destroyed: engine objects torn down while the program's statics go may still reach it.
	static FNameTable* const Instance = new FNameTable();
	return *Instance;
}

// The engine splits a trailing "_<digits>" into a number unless the digits
// start with a zero (other than a lone "0") or do not fit.
bool SplitNumber(std::string_view Name, std::string_view& OutBase, int32& OutNumber)
{
	const size_t Underscore = Name.rfind('_');
	if (Underscore == std::string_view::npos || Underscore == 0 || Underscore + 1 >= Name.size())
	{
		return false;
	}
	std::string_view Digits = Name.substr(Underscore + 1);
	if (Digits.size() > 9 || (Digits.size() > 1 && Digits[0] == '0'))
	{
		return false;
	}
	int32 Value = 0;
	for (char C : Digits)
	{
		if (C < '0' || C > '9')
		{
			return false;
		}
		Value = Value * 10 + (C - '0');
	}
	OutBase = Name.substr(0, Underscore);
	OutNumber = Value + 1;
	return true;
}
} // namespace

FName::FName(std::string_view Name)
{
	std::string_view Base = Name;
	int32 Parsed = 0;
	if (SplitNumber(Name, Base, Parsed))
	{
		Number = Parsed;
	}
	Index = Table().FindOrAdd(Base);
}

FName::FName(std::string_view BaseName, int32 InNumber)
	: Index(Table().FindOrAdd(BaseName)), Number(InNumber)
{
}

FString FName::GetPlainNameString() const { return Table().Spelling(Index); }

FString FName::ToString() const
{
	std::string Out = GetPlainNameString();
	if (Number != 0)
	{
		Out += '_';
		Out += std::to_string(Number - 1);
	}
	return Out;
}

int32 FName::Compare(const FName& Other) const
{
	if (Index != Other.Index)
	{
		const auto [A, B] = Table().SpellingViews(Index, Other.Index);
		const size_t N = A.size() < B.size() ? A.size() : B.size();
		for (size_t I = 0; I < N; ++I)
		{
			const char CA = StringUtils::FoldAscii(A[I]);
			const char CB = StringUtils::FoldAscii(B[I]);
			if (CA != CB)
			{
				return CA < CB ? -1 : 1;
			}
		}
		if (A.size() != B.size())
		{
			return A.size() < B.size() ? -1 : 1;
		}
	}
	return Number == Other.Number ? 0 : (Number < Other.Number ? -1 : 1);
}

bool FName::IsEqualIgnoreCase(std::string_view Text) const { return *this == FName(Text); }

FString FName::NameToDisplayString(const FString& InDisplayName, const bool bIsBool)
{
	const auto IsUpper = [](char C) { return C >= 'A' && C <= 'Z'; };
	const auto IsLower = [](char C) { return C >= 'a' && C <= 'z'; };
	const auto IsDigit = [](char C) { return C >= '0' && C <= '9'; };
	const std::string_view In(InDisplayName);
	size_t Start = 0;
	if (bIsBool && In.size() > 1 && In[0] == 'b' && IsUpper(In[1]))
	{
		Start = 1;
	}
	FString Out;
	for (size_t I = Start; I < In.size(); ++I)
	{
		const char C = In[I] == '_' ? ' ' : In[I];
		if (C == ' ')
		{
			if (!Out.empty() && Out.back() != ' ')
			{
				Out += ' ';
			}
			continue;
		}
		if (!Out.empty() && Out.back() != ' ')
		{
			const char Prev = In[I - 1];
			const bool bNextLower = I + 1 < In.size() && IsLower(In[I + 1]);
			// A new word: an upper-case letter after a lower-case one, the last capital of an
			// acronym before a lower-case letter ("HTTPServer"), or the first digit after a letter.
			const bool bWordStart = (IsUpper(C) && (IsLower(Prev) || (IsUpper(Prev) && bNextLower))) ||
				(IsDigit(C) && (IsLower(Prev) || IsUpper(Prev)));
			if (bWordStart)
			{
				Out += ' ';
			}
		}
		Out += ((Out.empty() || Out.back() == ' ') && IsLower(C)) ? char(C - 'a' + 'A') : C;
	}
	while (!Out.empty() && Out.back() == ' ')
	{
		Out.pop_back();
	}
	return Out;
}
