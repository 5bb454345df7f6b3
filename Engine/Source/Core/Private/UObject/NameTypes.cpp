#include "UObject/NameTypes.h"

#include <deque>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace
{
char FoldAscii(char C) { return (C >= 'A' && C <= 'Z') ? char(C - 'A' + 'a') : C; }

std::string FoldedCopy(std::string_view Text)
{
	std::string Out(Text);
	for (char& C : Out)
	{
		C = FoldAscii(C);
	}
	return Out;
}

// Names live for the whole process; entries never move so views stay valid.
struct FNameTable
{
	std::shared_mutex Mutex;
	std::deque<std::string> Spellings;
	std::unordered_map<std::string, uint32> ByFolded;

	FNameTable()
	{
		Spellings.emplace_back("None");
		ByFolded.emplace("none", 0);
	}

	uint32 FindOrAdd(std::string_view Base)
	{
		if (Base.empty())
		{
			return 0;
		}
		std::string Folded = FoldedCopy(Base);
		{
			std::shared_lock Lock(Mutex);
			auto It = ByFolded.find(Folded);
			if (It != ByFolded.end())
			{
				return It->second;
			}
		}
		std::unique_lock Lock(Mutex);
		auto [It, bAdded] = ByFolded.emplace(std::move(Folded), uint32(Spellings.size()));
		if (bAdded)
		{
			Spellings.emplace_back(Base);
		}
		return It->second;
	}

	std::string Spelling(uint32 Index)
	{
		std::shared_lock Lock(Mutex);
		return Spellings[Index];
	}

	/** Both spellings, found under one lock; entries never move, so the views stay valid. */
	std::pair<std::string_view, std::string_view> SpellingViews(uint32 A, uint32 B)
	{
		std::shared_lock Lock(Mutex);
		return {Spellings[A], Spellings[B]};
	}
};

FNameTable& Table()
{
	static FNameTable Instance;
	return Instance;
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

std::string FName::GetPlainNameString() const { return Table().Spelling(Index); }

std::string FName::ToString() const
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
			const char CA = FoldAscii(A[I]);
			const char CB = FoldAscii(B[I]);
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
