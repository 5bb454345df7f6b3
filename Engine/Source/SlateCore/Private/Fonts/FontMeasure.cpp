/*
 * Measures text and breaks it into lines. Measure, FindCharacterIndexAtOffset and WrapTextLines
 * all rest on the virtual MeasureLineWidth, so they work alike with the renderer's measure and
 * with the fixed one, and GetActive chooses between these two. Text is UTF-8, and the positions
 * handed in and out are byte offsets, not character counts. Wrapping takes each paragraph on its
 * own, breaks where ICU allows it, and cuts inside a word only when the word alone is too wide.
 */
#include "Fonts/FontMeasure.h"

#include "Application/SlateApplicationBase.h"
#include "Misc/StringUtils.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <memory>

namespace
{
/** Decodes one code point at Offset (invalid bytes count as one character each). */
uint32 DecodeAt(const FString& S, size_t& Offset)
{
	// Offset must be below the size of S. It moves on by at least one byte, so loops over a text
	// come to an end.
	const unsigned char C = static_cast<unsigned char>(S[Offset]);
	int32 Len = 1;
	uint32 Cp = C;
	// The lead byte gives the length and the top bits: C3 A9 has length 2 and starts with 3, and
	// (3 << 6) | 0x29 makes 0xE9.
	if (C >= 0xF0 && C < 0xF8) { Len = 4; Cp = C & 0x07; }
	else if (C >= 0xE0) { Len = 3; Cp = C & 0x0F; }
	else if (C >= 0xC0) { Len = 2; Cp = C & 0x1F; }
	if (Len > 1 && Offset + size_t(Len) <= S.size())
	{
		for (int32 I = 1; I < Len; ++I)
		{
			const unsigned char Next = static_cast<unsigned char>(S[Offset + size_t(I)]);
			if ((Next & 0xC0) != 0x80)
			{
				// Only the lead byte is consumed, so the byte that broke the sequence is decoded
				// afresh next time.
				++Offset;
				return C;
			}
			Cp = (Cp << 6) | (Next & 0x3F);
		}
		Offset += size_t(Len);
		return Cp;
	}
	++Offset;
	return C;
}

/** Fixed metrics: exact, font-file-free numbers for tests. */
class FFixedFontMeasure : public FSlateFontMeasure
{
public:
	float MeasureLineWidth(const FString& Line, const FSlateFontInfo& Font, float FontScale) const override
	{
		++MeasureCount;
		int32 Count = 0;
		for (size_t Offset = 0; Offset < Line.size();)
		{
			DecodeAt(Line, Offset);
			++Count;
		}
		// Letter spacing is in thousandths of the font size: at size 20 a character takes 10, and
		// a spacing of 100 adds 2.
		const float Advance = Font.Size * 0.5f + Font.Size * float(Font.LetterSpacing) / 1000.f;
		return float(Count) * Advance * FontScale;
	}
	uint16 GetMaxCharacterHeight(const FSlateFontInfo& Font, float FontScale) const override
	{
		return uint16(FMath::RoundToInt(Font.Size * 1.5f * FontScale));
	}
	int16 GetBaseline(const FSlateFontInfo& Font, float FontScale) const override
	{
		return int16(-FMath::RoundToInt(Font.Size * 0.3f * FontScale));
	}
	FCharacterEntry GetCharacterEntry(uint32 Character, const FSlateFontInfo& Font, float FontScale) const override
	{
		FCharacterEntry E;
		E.Character = Character;
		E.GlyphIndex = Character;
		E.XAdvance = Font.Size * 0.5f * FontScale;
		E.MaxHeight = float(GetMaxCharacterHeight(Font, FontScale));
		E.GlobalDescender = float(GetBaseline(Font, FontScale));
		const bool bBlank = Character == ' ' || Character == '\t';
		// Capitals and digits 0.7 em high, the rest 0.5; blanks have no ink.
		const bool bTall = (Character >= 'A' && Character <= 'Z') || (Character >= '0' && Character <= '9');
		// At size 20 and scale 1, an 'A' is 8 wide and 14 high, set 1 in from the left.
		E.USize = bBlank ? 0.f : Font.Size * 0.4f * FontScale;
		E.VSize = bBlank ? 0.f : Font.Size * (bTall ? 0.7f : 0.5f) * FontScale;
		E.HorizontalOffset = bBlank ? 0.f : Font.Size * 0.05f * FontScale;
		E.VerticalOffset = E.VSize;
		E.bValid = Character != 0 && Character < 0x110000;
		return E;
	}
};

} // namespace

FVector2D FSlateFontMeasure::Measure(const FString& Text, const FSlateFontInfo& InFontInfo, float FontScale) const
{
	const float LineHeight = float(GetMaxCharacterHeight(InFontInfo, FontScale));
	// Empty text has no height at all, whereas a trailing newline opens another line: "ab\n" at
	// fixed size 20 measures 20 by 60.
	if (Text.empty())
	{
		return FVector2D(0.0, 0.0);
	}
	float MaxWidth = 0.f;
	int32 Lines = 0;
	size_t Start = 0;
	while (true)
	{
		const size_t End = Text.find('\n', Start);
		const FString Line = Text.substr(Start, End == FString::npos ? FString::npos : End - Start);
		MaxWidth = FMath::Max(MaxWidth, MeasureLineWidth(Line, InFontInfo, FontScale));
		++Lines;
		if (End == FString::npos)
		{
			break;
		}
		Start = End + 1;
	}
	return FVector2D(MaxWidth, LineHeight * float(Lines));
}

int32 FSlateFontMeasure::FindCharacterIndexAtOffset(const FString& Line, const FSlateFontInfo& InFontInfo, float HorizontalOffset,
	float FontScale) const
{
	float PrevWidth = 0.f;
	for (size_t Offset = 0; Offset < Line.size();)
	{
		const size_t Begin = Offset;
		DecodeAt(Line, Offset);
		// Measures the whole prefix each time instead of adding up characters, so the result also
		// holds where a character's width depends on its neighbours.
		const float Width = MeasureLineWidth(Line.substr(0, Offset), InFontInfo, FontScale);
		// The middle of a character decides the side. With characters 10 wide, offset 14 is past
		// the middle of the first (5) but before that of the second (15), so the result is 1.
		if (HorizontalOffset < (PrevWidth + Width) * 0.5f)
		{
			return int32(Begin);
		}
		PrevWidth = Width;
	}
	return int32(Line.size());
}

TSharedRef<FSlateFontMeasure> FSlateFontMeasure::CreateFixed() { return std::make_shared<FFixedFontMeasure>(); }

FSlateFontMeasure& FSlateFontMeasure::GetActive()
{
	static const TSharedRef<FSlateFontMeasure> Fixed = CreateFixed();
	// Asked on each call, so the answer changes once an application with a renderer exists.
	if (FSlateApplicationBase::IsInitialized() && FSlateApplicationBase::Get().GetRenderer())
	{
		return *FSlateApplicationBase::Get().GetRenderer()->GetFontMeasureService();
	}
	return *Fixed;
}

namespace
{
/** The line-break opportunities of a paragraph (byte offsets, last = size). */
TArray<int32> FindBreakOpportunities(const FString& Paragraph)
{
	TArray<int32> Breaks;
	UErrorCode Status = U_ZERO_ERROR;
	UText* Text = utext_openUTF8(nullptr, Paragraph.data(), int64_t(Paragraph.size()), &Status);
	std::unique_ptr<icu::BreakIterator> It(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), Status));
	if (U_SUCCESS(Status) && It)
	{
		It->setText(Text, Status);
		for (int32 B = It->next(); B != icu::BreakIterator::DONE; B = It->next())
		{
			Breaks.push_back(B);
		}
	}
	utext_close(Text);
	// Makes sure the paragraph's end is the last break, even if ICU fails; the text is then
	// treated as one long word.
	if (Breaks.empty() || Breaks.back() != int32(Paragraph.size()))
	{
		Breaks.push_back(int32(Paragraph.size()));
	}
	return Breaks;
}

FString TrimTrailingBlanks(const FString& S)
{
	size_t End = S.size();
	while (End > 0 && (S[End - 1] == ' ' || S[End - 1] == '\t'))
	{
		--End;
	}
	return S.substr(0, End);
}
} // namespace

TArray<FWrappedTextLine> WrapTextLines(const FString& Text, const FSlateFontInfo& Font, float WrapWidth,
	const FSlateFontMeasure& Measure, float FontScale)
{
	TArray<FWrappedTextLine> Lines;
	auto Emit = [&](int32 Begin, const FString& Piece) {
		FWrappedTextLine L;
		L.BeginOffset = Begin;
		L.Text = Piece;
		// Blanks at the end stay in Text but do not count in Width, so they never push a line over
		// the limit.
		L.Width = Measure.MeasureLineWidth(TrimTrailingBlanks(Piece), Font, FontScale);
		Lines.push_back(std::move(L));
	};
	size_t ParaStart = 0;
	while (true)
	{
		const size_t ParaEnd = Text.find('\n', ParaStart);
		const FString Paragraph = Text.substr(ParaStart, ParaEnd == FString::npos ? FString::npos : ParaEnd - ParaStart);
		if (WrapWidth <= 0.f || Paragraph.empty())
		{
			// An empty paragraph still gives a line, which keeps blank lines in the result.
			Emit(int32(ParaStart), Paragraph);
		}
		else
		{
			const TArray<int32> Breaks = FindBreakOpportunities(Paragraph);
			int32 LineStart = 0;
			int32 LastFit = -1;
			// Take "one two three" at 10 a character and a width of 75: the breaks are 4, 8 and
			// 13. The first two fit (30 and 70), the third does not (130), so the line up to 8 is
			// emitted and break 13 is measured again from there. "three" fits and is emitted after
			// the loop.
			for (size_t I = 0; I < Breaks.size(); ++I)
			{
				const int32 B = Breaks[I];
				const FString Candidate = TrimTrailingBlanks(Paragraph.substr(size_t(LineStart), size_t(B - LineStart)));
				if (Measure.MeasureLineWidth(Candidate, Font, FontScale) <= WrapWidth + 1e-3f)
				{
					LastFit = B;
					continue;
				}
				if (LastFit > LineStart)
				{
					Emit(int32(ParaStart) + LineStart, Paragraph.substr(size_t(LineStart), size_t(LastFit - LineStart)));
					LineStart = LastFit;
					LastFit = -1;
					--I; // the current break is measured again from the new line start
					continue;
				}
				// One word wider than the line: cut it between characters.
				size_t Cut = size_t(LineStart);
				size_t Offset = size_t(LineStart);
				while (Offset < size_t(B))
				{
					size_t Next = Offset;
					DecodeAt(Paragraph, Next);
					const FString Piece = Paragraph.substr(size_t(LineStart), Next - size_t(LineStart));
					// The first character is accepted even if it is too wide by itself; otherwise
					// a very narrow width would never get past it.
					if (Cut > size_t(LineStart) && Measure.MeasureLineWidth(Piece, Font, FontScale) > WrapWidth + 1e-3f)
					{
						break;
					}
					Cut = Next;
					Offset = Next;
				}
				if (Cut >= size_t(B))
				{
					// Reached when nothing is left to cut before B, as with a single character
					// wider than the line; it is kept as a fit.
					LastFit = B;
					continue;
				}
				Emit(int32(ParaStart) + LineStart, Paragraph.substr(size_t(LineStart), Cut - size_t(LineStart)));
				LineStart = int32(Cut);
				LastFit = -1;
				--I;
			}
			if (LineStart < int32(Paragraph.size()))
			{
				Emit(int32(ParaStart) + LineStart, Paragraph.substr(size_t(LineStart)));
			}
		}
		if (ParaEnd == FString::npos)
		{
			break;
		}
		ParaStart = ParaEnd + 1;
	}
	return Lines;
}

// Goes by the typeface name, ignoring case, and not by the font file, so "BoldItalic" counts as
// both bold and italic.
bool FSlateFontInfo::IsBold() const { return StringUtils::FindIgnoreCase(TypefaceFontName.ToString(), "Bold") != std::string_view::npos; }
bool FSlateFontInfo::IsItalic() const { return StringUtils::FindIgnoreCase(TypefaceFontName.ToString(), "Italic") != std::string_view::npos; }
