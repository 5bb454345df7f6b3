/*
 * Wraps, groups and shortens text to a width for prose, code and dotted paths. Widths come from a
 * measuring callback, so the same rules work with any font or with a plain character count. The
 * wrapping functions build lines greedily, adding to the current line until the next piece would
 * pass the limit. The shortening functions drop whole words or path parts and mark the place with
 * Ellipsis. A piece that cannot be divided may still be wider than asked.
 */
#include "NorvaLabTextFitting.h"

#include "Fonts/FontMeasure.h"
#include "Framework/Application/SlateApplication.h"
#include "Misc/StringUtils.h"
#include "Rendering/SlateRenderer.h"
#include "Theme/NorvaSettingsCoreUITheme.h"
#include "Theme/NorvaSettingsCoreUIThemeView.h"

namespace
{
const FString Ellipsis = TEXT("\xE2\x80\xA6");

bool IsIdentifierChar(char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_'; }

/** Whether the word is cut before the character at byte Index (never 0; an ASCII boundary). */
bool IsBreakBefore(const FString& Word, int32 Index, ENorvaLabBreakMode Mode)
{
	const char Here = Word[Index];
	const char Before = Word[Index - 1];
	switch (Mode)
	{
	case ENorvaLabBreakMode::Prose:
		return Before == '.' || Here == '=';
	case ENorvaLabBreakMode::Path:
		return Before == '.' || Before == '/' || Before == '\\' || Here == '=';
	case ENorvaLabBreakMode::Code:
	{
		if (Here == '.' || Before == ',' || (Before == '(' && Here != ')'))
		{
			return true;
		}
		// An arrow or a scope between two names: "a->b", "A::B", never "->" after an operator.
		if (Index >= 3 && ((Word[Index - 2] == '-' && Before == '>') || (Word[Index - 2] == ':' && Before == ':')))
		{
			// Index is at least 3 here, so the character before the two-character operator exists.
			return IsIdentifierChar(Here) && IsIdentifierChar(Word[Index - 3]);
		}
		return false;
	}
	}
	return false;
}

/** The pieces between the delimiter, empty ones dropped. */
TArray<FString> SplitDropEmpty(const FString& Text, const FString& Delimiter)
{
	TArray<FString> Parts;
	Text.ParseIntoArray(Parts, *Delimiter, true);
	return Parts;
}

/** Split at ASCII white space, empty pieces dropped. */
TArray<FString> SplitWords(const FString& Text)
{
	TArray<FString> Words;
	FString Word;
	for (int32 Index = 0; Index < Text.Len(); ++Index)
	{
		const char C = Text[Index];
		if (StringUtils::IsAsciiWhitespace(C))
		{
			if (!Word.IsEmpty())
			{
				Words.Add(Word);
				Word.Empty();
			}
		}
		else
		{
			Word.AppendChar(C);
		}
	}
	if (!Word.IsEmpty())
	{
		Words.Add(Word);
	}
	return Words;
}
} // namespace

namespace NorvaLabUI
{
FSlateFontInfo MakeMonoFont(const FNorvaSettingsCoreUIThemeView& View, ENorvaSettingsCoreUITextRole Role)
{
	// The floor keeps the size usable when the density or the text style gives almost nothing.
	const float Size = FMath::Max(View.DensityScale * View.GetTextStyle(Role).Size, 1.f);
	const UFont* Mono = View.Theme ? View.Theme->MonoFont : nullptr;
	if (Mono)
	{
		return FSlateFontInfo(Mono, Size, NAME_None);
	}
	return FSlateFontInfo(nullptr, Size, FName("Mono"));
}

float MeasureStringWidth(const FString& String, const FSlateFontInfo& Font)
{
	const FSlateRenderer* Renderer = FSlateApplication::IsInitialized() ? FSlateApplication::Get().GetRenderer() : nullptr;
	if (Renderer)
	{
		return float(Renderer->GetFontMeasureService()->Measure(String, Font, 1.f).X);
	}
	// Without a renderer each code point counts as 0.6 of the font size: ten of them at size 12
	// give 72.
	return float(StringUtils::CodePointCount(String)) * Font.Size * 0.6f;
}

// The pieces joined together give back the word unchanged, and an empty word gives one empty
// piece.
TArray<FString> SplitAtBreaks(const FString& Word, ENorvaLabBreakMode Mode)
{
	TArray<FString> Pieces;
	int32 Start = 0;
	for (int32 Index = 1; Index < Word.Len(); ++Index)
	{
		if (IsBreakBefore(Word, Index, Mode))
		{
			Pieces.Add(Word.Mid(Start, Index - Start));
			Start = Index;
		}
	}
	Pieces.Add(Word.Mid(Start));
	return Pieces;
}

// Wraps each paragraph on its own. Runs of spaces shrink to one, and empty text still gives one
// empty line. A word that is too wide starts on a new line and is cut at the break points of Mode;
// the next word may follow its last piece on the same line.
TArray<FString> WrapTextToLines(const FString& Text, float MaxWidth, ENorvaLabBreakMode Mode, const FNorvaLabMeasure& Measure)
{
	const auto TooWide = [&](const FString& S) { return Measure(S) > MaxWidth; };
	TArray<FString> Lines;
	// Paragraphs at "\n", empty ones kept: each gives a line.
	TArray<FString> Paragraphs;
	int32 Start = 0;
	for (int32 Index = 0; Index <= Text.Len(); ++Index)
	{
		// The step past the last character closes the final paragraph, which has no newline after
		// it.
		if (Index == Text.Len() || Text[Index] == '\n')
		{
			Paragraphs.Add(Text.Mid(Start, Index - Start));
			Start = Index + 1;
		}
	}
	for (const FString& Paragraph : Paragraphs)
	{
		FString Cur;
		const auto Close = [&] {
			Lines.Add(Cur);
			Cur.Empty();
		};
		for (const FString& Word : SplitDropEmpty(Paragraph, TEXT(" ")))
		{
			const FString Candidate = Cur.IsEmpty() ? Word : Cur + TEXT(" ") + Word;
			if (!TooWide(Candidate))
			{
				Cur = Candidate;
				continue;
			}
			if (!Cur.IsEmpty())
			{
				Close();
			}
			if (!TooWide(Word))
			{
				Cur = Word;
				continue;
			}
			for (const FString& Piece : SplitAtBreaks(Word, Mode))
			{
				if (!Cur.IsEmpty() && TooWide(Cur + Piece))
				{
					Close();
				}
				// Only paths are cut inside a piece. In the other modes a piece that is too wide
				// runs over the limit.
				if (Mode == ENorvaLabBreakMode::Path && TooWide(Piece))
				{
					// A path piece without a break point goes character by character.
					for (int32 At = 0; At < Piece.Len();)
					{
						// Moves by whole code points so that a multi-byte character is never
						// split; the minimum of 1 keeps the loop advancing.
						const int32 Length = FMath::Max(int32(StringUtils::CodePointLengthAt(Piece, size_t(At))), 1);
						const FString Char = Piece.Mid(At, Length);
						At += Length;
						if (!Cur.IsEmpty() && TooWide(Cur + Char))
						{
							Lines.Add(Cur);
							Cur = Char;
						}
						else
						{
							Cur += Char;
						}
					}
				}
				else
				{
					Cur += Piece;
				}
			}
		}
		Lines.Add(Cur);
	}
	return Lines;
}

// Fills lines from the last part backwards, so any short line ends up first. With "a.b.c",
// separator "." and room for three characters the result is "a" and "b.c". The separator between
// two lines is dropped.
TArray<FString> GroupFromEnd(const FString& Text, const FString& Separator, float MaxWidth, const FNorvaLabMeasure& Measure)
{
	const TArray<FString> Parts = SplitDropEmpty(Text, Separator);
	TArray<FString> Lines;
	FString Cur;
	for (int32 Index = Parts.Num() - 1; Index >= 0; --Index)
	{
		const FString& Part = Parts[Index];
		const FString Candidate = Cur.IsEmpty() ? Part : Part + Separator + Cur;
		// A part alone on its line is accepted at any width, which also avoids adding an empty
		// line.
		if (!Cur.IsEmpty() && Measure(Candidate) > MaxWidth)
		{
			Lines.Insert(Cur, 0);
			Cur = Part;
		}
		else
		{
			Cur = Candidate;
		}
	}
	Lines.Insert(Cur, 0);
	return Lines;
}

// Wraps after the dots and, while there are too many lines, drops parts from the front and wraps
// the rest again behind Ellipsis. The last part alone always makes one line, so the line limit is
// kept even if the width is not.
FString WrapDottedPath(const FString& Path, float MaxWidth, int32 MaxLines, const FNorvaLabMeasure& Measure)
{
	// A limit below 2, zero and negatives included, means one line.
	const int32 Most = MaxLines < 2 ? 1 : MaxLines;
	TArray<FString> Parts = SplitDropEmpty(Path, TEXT("."));
	for (int32 Index = 0; Index + 1 < Parts.Num(); ++Index)
	{
		Parts[Index] += TEXT(".");
	}
	TArray<FString> Lines;
	for (int32 First = 0; First < Parts.Num(); ++First)
	{
		Lines.Empty();
		FString Cur = First == 0 ? FString() : Ellipsis;
		for (int32 Index = First; Index < Parts.Num(); ++Index)
		{
			if (Index != First && Measure(Cur + Parts[Index]) > MaxWidth)
			{
				Lines.Add(Cur);
				Cur = Parts[Index];
			}
			else
			{
				Cur += Parts[Index];
			}
		}
		Lines.Add(Cur);
		if (Lines.Num() <= Most)
		{
			break;
		}
	}
	return JoinLines(Lines, TEXT("\n"));
}

// Keeps the longest tail of the path that fits behind Ellipsis. If even the last part is too wide,
// that shortest form is returned and bOutFits, when given, is false.
FString ElideDottedPathHead(const FString& Path, float MaxWidth, const FNorvaLabMeasure& Measure, bool* bOutFits)
{
	if (bOutFits)
	{
		*bOutFits = true;
	}
	if (Measure(Path) <= MaxWidth)
	{
		return Path;
	}
	const TArray<FString> Parts = SplitDropEmpty(Path, TEXT("."));
	FString Candidate = Ellipsis + Path;
	for (int32 Dropped = 1; Dropped < Parts.Num(); ++Dropped)
	{
		TArray<FString> Tail;
		for (int32 Index = Dropped; Index < Parts.Num(); ++Index)
		{
			Tail.Add(Parts[Index]);
		}
		Candidate = Ellipsis + JoinLines(Tail, TEXT("."));
		if (Measure(Candidate) <= MaxWidth)
		{
			return Candidate;
		}
	}
	if (bOutFits)
	{
		*bOutFits = false;
	}
	return Candidate;
}

FString JoinLines(const TArray<FString>& Lines, const FString& Separator)
{
	FString Joined;
	for (int32 Index = 0; Index < Lines.Num(); ++Index)
	{
		if (Index > 0)
		{
			Joined += Separator;
		}
		Joined += Lines[Index];
	}
	return Joined;
}

TArray<FString> WrapWords(const FString& String, float Width, const FNorvaLabMeasure& Measure)
{
	TArray<FString> Lines;
	FString Line;
	for (const FString& Word : SplitWords(String))
	{
		const FString Candidate = Line.IsEmpty() ? Word : Line + TEXT(" ") + Word;
		// A word wider than the line gets its own line and is not cut.
		if (!Line.IsEmpty() && Measure(Candidate) > Width)
		{
			Lines.Add(Line);
			Line = Word;
		}
		else
		{
			Line = Candidate;
		}
	}
	if (!Line.IsEmpty())
	{
		Lines.Add(Line);
	}
	return Lines;
}

// Removes words from the end until the rest, with Ellipsis attached, wraps into MaxLines. A limit
// below 1 means no limit.
FString FitTextToLines(const FString& String, float Width, int32 MaxLines, const FNorvaLabMeasure& Measure)
{
	if (MaxLines < 1 || WrapWords(String, Width, Measure).Num() <= MaxLines)
	{
		return String;
	}
	const TArray<FString> Words = SplitWords(String);
	for (int32 Count = Words.Num() - 1; Count >= 2; --Count)
	{
		TArray<FString> Head;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Head.Add(Words[Index]);
		}
		const FString Candidate = JoinLines(Head, TEXT(" ")) + Ellipsis;
		if (WrapWords(Candidate, Width, Measure).Num() <= MaxLines)
		{
			return Candidate;
		}
	}
	// The last resort is the first word, returned without checking its width.
	return Words.Num() > 0 ? Words[0] + Ellipsis : FString();
}
} // namespace NorvaLabUI
