/*
 * Finds word boundaries with ICU and reports them as byte offsets into UTF-8 text. ICU counts
 * UTF-16 units, so SetString builds a table from unit index to byte offset, and MoveToNext
 * translates each boundary through it. The rules are those of the language current when the
 * iterator is made.
 */
#include "Internationalization/BreakIterator.h"

#include "IcuUtils.h"
#include "Internationalization/Internationalization.h"

#include <unicode/brkiter.h>

#include <memory>
#include <vector>

namespace
{
class FIcuWordBreakIterator final : public IBreakIterator
{
public:
	FIcuWordBreakIterator()
	{
		UErrorCode Status = U_ZERO_ERROR;
		Iterator.reset(icu::BreakIterator::createWordInstance(NorvaIcu::LocaleOf(*FInternationalization::Get().GetCurrentLanguage()), Status));
		if (U_FAILURE(Status))
		{
			Iterator.reset();
		}
	}

	void SetString(const FString& InString) override
	{
		Text = NorvaIcu::FromUtf8(InString);
		// UTF-16 index -> byte offset, so positions index the stored string.
		ByteOffsets.assign(size_t(Text.length()) + 1, 0);
		int32 Bytes = 0;
		for (int32 Index = 0; Index < Text.length();)
		{
			const UChar32 Char = Text.char32At(Index);
			const int32 Units = U16_LENGTH(Char);
			// For "é!" the table becomes 0, 2, 3: "é" is one unit but two bytes.
			const int32 Width = Char < 0x80 ? 1 : Char < 0x800 ? 2 : Char < 0x10000 ? 3 : 4;
			for (int32 Unit = 0; Unit < Units && Index + Unit <= Text.length(); ++Unit)
			{
				// Both halves of a surrogate pair map to the start of their character.
				ByteOffsets[size_t(Index + Unit)] = Bytes;
			}
			Bytes += Width;
			Index += Units;
		}
		ByteOffsets[size_t(Text.length())] = Bytes;
		if (Iterator)
		{
			Iterator->setText(Text);
		}
		Current = 0;
	}
	int32 ResetToBeginning() override
	{
		if (Iterator)
		{
			Iterator->first();
		}
		return Current = 0;
	}
	int32 MoveToNext() override
	{
		// Without an ICU iterator the whole text is one piece: the first call gives its end, the
		// next INDEX_NONE.
		const int32 Next = Iterator ? Iterator->next() : (Current == 0 && Text.length() > 0 ? Text.length() : icu::BreakIterator::DONE);
		if (Next == icu::BreakIterator::DONE || Next < 0 || size_t(Next) >= ByteOffsets.size())
		{
			return INDEX_NONE;
		}
		return Current = ByteOffsets[size_t(Next)];
	}

private:
	std::unique_ptr<icu::BreakIterator> Iterator;
	icu::UnicodeString Text;
	std::vector<int32> ByteOffsets{0};
	int32 Current = 0;
};
} // namespace

TSharedRef<IBreakIterator> FBreakIterator::CreateWordBreakIterator() { return MakeShared<FIcuWordBreakIterator>(); }
