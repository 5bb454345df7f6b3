/*
 * Shows text whose inline tags pick a style for parts of it, with wrapping, margins, justification
 * and a multiline ellipsis. ParseMarkup turns the markup into styled runs; LayoutLines splits them
 * into words, measures these and fills a cached array of lines, which OnPaint copies, shortens if
 * needed and draws. The cache holds for one wrap width and one font measurer, so a setter that
 * changes anything else the layout reads must go through Relayout, which drops it. Justification
 * and overflow policy act at paint time and ask for a repaint alone.
 */
#include "Widgets/Text/SRichTextBlock.h"

#include "Fonts/FontMeasure.h"
#include "Misc/StringUtils.h"

#include <algorithm>
#include <cstring>

namespace
{
const char* const Ellipsis = "\xE2\x80\xA6";

/** "&amp;" and the others back to their characters; an unknown entity stays as it is. */
FString Unescape(const FString& Text)
{
	static const std::pair<const char*, char> Entities[] = {{"&amp;", '&'}, {"&quot;", '"'}, {"&lt;", '<'}, {"&gt;", '>'}};
	FString Out;
	size_t Pos = 0;
	// One pass, and what it writes is not read again, so "&amp;lt;" gives "&lt;" and not "<".
	while (Pos < Text.size())
	{
		bool bEntity = false;
		if (Text[Pos] == '&')
		{
			for (const auto& [Name, Character] : Entities)
			{
				if (Text.compare(Pos, std::strlen(Name), Name) == 0)
				{
					Out += Character;
					Pos += std::strlen(Name);
					bEntity = true;
					break;
				}
			}
		}
		if (!bEntity)
		{
			Out += Text[Pos++];
		}
	}
	return Out;
}

/** Is the tag name one a style could have: letters, digits, '_' and '.'. */
bool IsStyleName(std::string_view Name)
{
	// The slash is not among the allowed characters, so "</>" can't open a run, and a tag with
	// blanks or attributes stays text.
	return !Name.empty() && std::all_of(Name.begin(), Name.end(), [](char C) {
		return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_' || C == '.';
	});
}

/** Pieces that may end a line: each word with the blanks after it; a line break alone. */
TArray<FString> SplitWords(const FString& Text)
{
	TArray<FString> Words;
	FString Word;
	bool bInBlanks = false;
	for (const char C : Text)
	{
		if (C == '\n')
		{
			if (!Word.empty())
			{
				Words.Add(Word);
			}
			Words.Add(FString("\n"));
			Word.clear();
			bInBlanks = false;
			continue;
		}
		const bool bBlank = C == ' ' || C == '\t';
		// A piece ends where a word follows blanks: "a  b\nc" gives "a  ", "b", "\n", "c". Blanks
		// at the very start become a piece of their own.
		if (bInBlanks && !bBlank)
		{
			Words.Add(Word);
			Word.clear();
		}
		Word += C;
		bInBlanks = bBlank;
	}
	if (!Word.empty())
	{
		Words.Add(Word);
	}
	return Words;
}
} // namespace

// Scans once from left to right, gathering plain text until a complete tagged run turns up. For
// "a<b>c</>d" the name is "b", the runs are "a" without a style, "c" in style "b" and "d" without
// a style. Runs don't nest: the first "</>" ends the run, and an opening tag inside it is kept as
// text.
TArray<SRichTextBlock::FRun> SRichTextBlock::ParseMarkup(const FString& Markup)
{
	TArray<FRun> Out;
	const auto Add = [&Out](const FString& Raw, const FName& Style) {
		if (!Raw.empty())
		{
			// Entities are decoded only after the tags have been found, so an escaped "&lt;" can't
			// start a tag.
			Out.Add(FRun{Unescape(Raw), Style});
		}
	};
	size_t Pos = 0;
	FString Plain;
	while (Pos < Markup.size())
	{
		// "<Name>" opens a run that "</>" closes; anything else is text.
		const size_t Close = Markup[Pos] == '<' ? Markup.find('>', Pos) : FString::npos;
		const std::string_view Name = Close == FString::npos ? std::string_view() : std::string_view(Markup).substr(Pos + 1, Close - Pos - 1);
		// Without a '>' the name is empty and fails the test, so Close + 1 is not computed from
		// npos. A missing "</>" also gives npos, and the '<' is then taken as an ordinary
		// character.
		const size_t End = IsStyleName(Name) ? Markup.find("</>", Close + 1) : FString::npos;
		if (End == FString::npos)
		{
			Plain += Markup[Pos++];
			continue;
		}
		// The text gathered before the tag must go out first to keep the runs in reading order.
		Add(Plain, NAME_None);
		Plain.clear();
		Add(Markup.substr(Close + 1, End - Close - 1), FName(FString(Name)));
		Pos = End + 3;
	}
	Add(Plain, NAME_None);
	return Out;
}

void SRichTextBlock::Construct(const FArguments& InArgs)
{
	Text = InArgs._Text.Get();
	Runs = ParseMarkup(Text.ToString());
	TextStyle = InArgs._TextStyle ? *InArgs._TextStyle : FTextBlockStyle::GetDefault();
	DecoratorStyleSet = InArgs._DecoratorStyleSet;
	WrapTextAt = InArgs._WrapTextAt.Get(0.f);
	bAutoWrapText = InArgs._AutoWrapText.Get(false);
	Justification = InArgs._Justification.Get(ETextJustify::Left);
	LineHeightPercentage = InArgs._LineHeightPercentage.Get(1.f);
	bApplyLineHeightToBottomLine = InArgs._ApplyLineHeightToBottomLine.Get(true);
	Margin = InArgs._Margin.Get(FMargin());
	OverflowPolicy = InArgs._OverflowPolicy.value_or(ETextOverflowPolicy::Clip);
	SetCanTick(false);
}

// Drops the cached lines before asking for a new layout; the invalidation alone would leave
// LayoutLines returning the old ones when width and measurer are unchanged.
void SRichTextBlock::Relayout()
{
	bLinesValid = false;
	Invalidate(EInvalidateWidgetReason::Layout);
}

void SRichTextBlock::SetText(const FText& InText)
{
	if (InText.ToString() == Text.ToString())
	{
		return;
	}
	// Runs are derived from Text, so the two must change together, before the relayout.
	Text = InText;
	Runs = ParseMarkup(Text.ToString());
	Relayout();
}

void SRichTextBlock::SetTextStyle(const FTextBlockStyle& InTextStyle)
{
	TextStyle = InTextStyle;
	Relayout();
}

void SRichTextBlock::SetDecoratorStyleSet(const ISlateStyle* InStyleSet)
{
	DecoratorStyleSet = InStyleSet;
	Relayout();
}

namespace
{
/** Sets a member the layout depends on; true when it changed. */
template <class T>
bool SetIfChanged(T& Member, const T& Value)
{
	// Setting the same value again costs no layout. Floats are compared exactly.
	if (Member == Value)
	{
		return false;
	}
	Member = Value;
	return true;
}
} // namespace

void SRichTextBlock::SetWrapTextAt(float In)
{
	if (SetIfChanged(WrapTextAt, In))
	{
		Relayout();
	}
}

void SRichTextBlock::SetAutoWrapText(bool bIn)
{
	if (SetIfChanged(bAutoWrapText, bIn))
	{
		Relayout();
	}
}

void SRichTextBlock::SetLineHeightPercentage(float In)
{
	if (SetIfChanged(LineHeightPercentage, In))
	{
		Relayout();
	}
}

void SRichTextBlock::SetApplyLineHeightToBottomLine(bool bIn)
{
	if (SetIfChanged(bApplyLineHeightToBottomLine, bIn))
	{
		Relayout();
	}
}

void SRichTextBlock::SetMargin(const FMargin& InMargin)
{
	if (SetIfChanged(Margin, InMargin))
	{
		Relayout();
	}
}

// Lines are measured without regard to justification, so the cached layout stays good and only the
// drawing changes.
void SRichTextBlock::SetJustification(ETextJustify InJustification) { SetAndInvalidate(Justification, InJustification, EInvalidateWidgetReason::Paint); }

void SRichTextBlock::SetOverflowPolicy(TOptional<ETextOverflowPolicy> InOverflowPolicy)
{
	SetAndInvalidate(OverflowPolicy, InOverflowPolicy.value_or(ETextOverflowPolicy::Clip), EInvalidateWidgetReason::Paint);
}

// For changes the setters can't notice, such as a style altered inside the style set: the cache
// doesn't check for these.
void SRichTextBlock::Refresh() { Relayout(); }

const FTextBlockStyle& SRichTextBlock::StyleOf(const FName& Name) const
{
	// Text without a style, a missing style set and a name the set doesn't know all fall back to
	// TextStyle.
	const FTextBlockStyle* Style = Name.IsNone() || !DecoratorStyleSet ? nullptr : DecoratorStyleSet->FindTextStyle(Name);
	return Style ? *Style : TextStyle;
}

// Zero means no wrapping. With WrapTextAt 300, automatic wrapping, a width of 250 and 20 of
// horizontal margin, the result is the smaller of 300 and 230, so 230. While the allotted width is
// still zero, only the fixed width counts.
float SRichTextBlock::WrapWidthFor(float AllottedWidth) const
{
	const float Fixed = FMath::Max(WrapTextAt, 0.f);
	if (bAutoWrapText && AllottedWidth > 0.f)
	{
		// Kept at 1 or more, because 0 would switch wrapping off just when the space is tightest.
		const float Inner = FMath::Max(AllottedWidth - Margin.GetTotalHorizontal(), 1.f);
		return Fixed > 0.f ? FMath::Min(Fixed, Inner) : Inner;
	}
	return Fixed;
}

float SRichTextBlock::TrimmedWidth(const FLine& Line) const
{
	float Width = 0.f;
	for (int32 Index = 0; Index < Line.Runs.Num(); ++Index)
	{
		const FRun& Run = Line.Runs[Index];
		// Only the last run loses its trailing blanks; those between runs are part of the visible
		// line.
		Width += Index + 1 < Line.Runs.Num() ? Run.Width : FSlateFontMeasure::GetActive().MeasureLineWidth(StringUtils::TrimEnd(Run.Text), StyleOf(Run.Style).Font);
	}
	return Width;
}

// Fills the lines greedily: a word goes on the current line if it fits, otherwise on a new one.
// The result is a reference to the cache, which a later call with another width or measurer
// overwrites.
const TArray<SRichTextBlock::FLine>& SRichTextBlock::LayoutLines(float WrapWidth) const
{
	FSlateFontMeasure& Measure = FSlateFontMeasure::GetActive();
	if (bLinesValid && LinesWrapWidth == WrapWidth && LinesMeasure == &Measure)
	{
		return Lines;
	}
	Lines.Empty();
	// There is at least one line from the start, so Lines.Last() is valid and empty text still
	// takes up one line's height.
	Lines.AddDefaulted();
	// The room the current line's runs take, the blanks after its last word included.
	float Used = 0.f;
	const auto NewLine = [&] {
		Lines.AddDefaulted();
		Used = 0.f;
	};
	const auto Place = [&](const FName& Style, const FString& Piece) {
		const FSlateFontInfo& Font = StyleOf(Style).Font;
		FLine& Line = Lines.Last();
		// Neighbouring pieces of one style join into a single run, which is measured again as a
		// whole, since the width of joined text need not equal the sum of its parts.
		if (Line.Runs.Num() > 0 && Line.Runs.Last().Style == Style)
		{
			FRun& Last = Line.Runs.Last();
			Used -= Last.Width;
			Last.Text += Piece;
			Last.Width = Measure.MeasureLineWidth(Last.Text, Font);
			Used += Last.Width;
		}
		else
		{
			const float Width = Measure.MeasureLineWidth(Piece, Font);
			Line.Runs.Add(FRun{Piece, Style, Width});
			Used += Width;
		}
		Line.FontHeight = FMath::Max(Line.FontHeight, float(Measure.GetMaxCharacterHeight(Font)));
	};
	for (const FRun& Run : Runs)
	{
		const FSlateFontInfo& Font = StyleOf(Run.Style).Font;
		for (const FString& Word : SplitWords(Run.Text))
		{
			if (Word == "\n")
			{
				NewLine();
				continue;
			}
			// Blanks at a line's end take no room.
			const float WordWidth = Measure.MeasureLineWidth(StringUtils::TrimEnd(Word), Font);
			// The half unit absorbs rounding: at a wrap width of 100 with 70 used, a word of 30.4
			// stays and one of 31 moves down. A line without runs takes the word regardless, so no
			// empty line arises here.
			if (WrapWidth > 0.f && Lines.Last().Runs.Num() > 0 && Used + WordWidth > WrapWidth + 0.5f)
			{
				NewLine();
			}
			if (WrapWidth > 0.f && WordWidth > WrapWidth + 0.5f)
			{
				// A word wider than a line breaks between its characters.
				size_t Pos = 0;
				while (Pos < Word.size())
				{
					// At least one byte per step, so the loop ends whatever length is reported.
					// Whole code points are taken, and one wider than the line still gets placed
					// on an empty line.
					const size_t Length = FMath::Max<size_t>(StringUtils::CodePointLengthAt(Word, Pos), 1);
					const FString Character = Word.substr(Pos, Length);
					if (Lines.Last().Runs.Num() > 0 && Used + Measure.MeasureLineWidth(Character, Font) > WrapWidth + 0.5f)
					{
						NewLine();
					}
					Place(Run.Style, Character);
					Pos += Length;
				}
				continue;
			}
			Place(Run.Style, Word);
		}
	}
	const float DefaultHeight = float(Measure.GetMaxCharacterHeight(TextStyle.Font));
	for (FLine& Line : Lines)
	{
		// A line with no runs, from a blank line in the text, gets the height of the default font.
		if (Line.FontHeight <= 0.f)
		{
			Line.FontHeight = DefaultHeight;
		}
		Line.Width = TrimmedWidth(Line);
	}
	LinesWrapWidth = WrapWidth;
	LinesMeasure = &Measure;
	bLinesValid = true;
	return Lines;
}

float SRichTextBlock::LinesHeight(const TArray<FLine>& InLines) const
{
	float Height = 0.f;
	for (int32 Index = 0; Index < InLines.Num(); ++Index)
	{
		const bool bBottom = Index == InLines.Num() - 1;
		// The bottom line may count with its bare font height: three lines then take two steps
		// plus one FontHeight.
		Height += bBottom && !bApplyLineHeightToBottomLine ? InLines[Index].FontHeight : LineStep(InLines[Index]);
	}
	return Height;
}

FVector2D SRichTextBlock::ComputeDesiredSize(float) const
{
	const TArray<FLine>& Laid = GetLines();
	float Width = 0.f;
	for (const FLine& Line : Laid)
	{
		Width = FMath::Max(Width, Line.Width);
	}
	return FVector2D(Width + Margin.GetTotalHorizontal(), LinesHeight(Laid) + Margin.GetTotalVertical());
}

int32 SRichTextBlock::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&, FSlateWindowElementList& OutDrawElements,
	int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	const float Allotted = float(AllottedGeometry.GetLocalSize().X);
	// Asks only when the width differs from the last paint; asking every time would request a
	// layout after each paint.
	if (bAutoWrapText && Allotted != LastAllottedWidth)
	{
		// The next frame lays out the height of the new wrapping and paints again.
		const_cast<SRichTextBlock*>(this)->Invalidate(EInvalidateWidgetReason::Layout);
	}
	LastAllottedWidth = Allotted;
	FSlateFontMeasure& Measure = FSlateFontMeasure::GetActive();
	const float InnerWidth = Allotted - Margin.GetTotalHorizontal();
	// A copy, because the ellipsis code below edits runs and must not alter the cached lines.
	TArray<FLine> Shown = LayoutLines(CurrentWrapWidth());
	int32 Count = Shown.Num();
	if (OverflowPolicy == ETextOverflowPolicy::MultilineEllipsis)
	{
		// The bottom margin is room below the text: a line may take it rather than give way to the ellipsis.
		const float InnerHeight = float(AllottedGeometry.GetLocalSize().Y) - Margin.Top;
		int32 Fit = 0;
		float Used = 0.f;
		// A line needs its font height to fit, but moves the next one down by its full step. With
		// height 20, step 24 and 45 of room, the second line ends at 44 and fits; the third would
		// end at 68.
		while (Fit < Count && Used + Shown[Fit].FontHeight <= InnerHeight + 0.5f)
		{
			Used += LineStep(Shown[Fit]);
			++Fit;
		}
		// The first line is shown even when it is too tall.
		Count = FMath::Max(1, Fit);
	}
	if (Count < Shown.Num() && Shown[Count - 1].Runs.Num() > 0)
	{
		// The last line shown ends in an ellipsis in its last run's font, after as much as fits.
		FLine& Last = Shown[Count - 1];
		const FSlateFontInfo& EllipsisFont = StyleOf(Last.Runs.Last().Style).Font;
		const float EllipsisWidth = Measure.MeasureLineWidth(Ellipsis, EllipsisFont);
		// Each round trims and measures the last run, then cuts one code point if it is still too
		// wide. With 100 of room, 40 in other runs, an ellipsis of 10 and a run of 55, the total
		// of 105 is too much; losing a character of 6 makes it 99. A run cut down to nothing is
		// removed and the one before it is shortened next; the sole remaining run stays, even
		// empty, to carry the ellipsis.
		while (Last.Runs.Num() > 0)
		{
			FRun& Run = Last.Runs.Last();
			Run.Text = StringUtils::TrimEnd(Run.Text);
			Run.Width = Measure.MeasureLineWidth(Run.Text, StyleOf(Run.Style).Font);
			float Others = 0.f;
			for (int32 Index = 0; Index + 1 < Last.Runs.Num(); ++Index)
			{
				Others += Last.Runs[Index].Width;
			}
			if (Others + Run.Width + EllipsisWidth <= InnerWidth + 0.5f || Run.Text.empty())
			{
				if (Run.Text.empty() && Last.Runs.Num() > 1)
				{
					Last.Runs.Pop();
					continue;
				}
				break;
			}
			// Cutting by code point keeps a multibyte character from being split. The text isn't
			// empty here, so the count is at least one.
			Run.Text = Run.Text.substr(0, StringUtils::ByteOffsetOfCodePoint(Run.Text, StringUtils::CodePointCount(Run.Text) - 1));
		}
		if (Last.Runs.Num() > 0)
		{
			FRun& Run = Last.Runs.Last();
			Run.Text += Ellipsis;
			Run.Width = Measure.MeasureLineWidth(Run.Text, StyleOf(Run.Style).Font);
		}
		// Justification below needs the width of the shortened line.
		Last.Width = TrimmedWidth(Last);
	}
	DrawnLines.Empty();
	const ESlateDrawEffect Effects = GetDrawEffects(bParentEnabled);
	float Y = Margin.Top;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const FLine& Line = Shown[Index];
		float X = Margin.Left;
		if (Justification == ETextJustify::Center)
		{
			// Line.Width leaves out trailing blanks, so they don't push the text off centre. With
			// 200 of room and a line of 140, the shift is 30.
			X += (InnerWidth - Line.Width) * 0.5f;
		}
		else if (Justification == ETextJustify::Right)
		{
			X += InnerWidth - Line.Width;
		}
		FString Drawn;
		for (const FRun& Run : Line.Runs)
		{
			const FTextBlockStyle& Style = StyleOf(Run.Style);
			const FLinearColor Color = InWidgetStyle.GetColorAndOpacityTint() * Style.ColorAndOpacity.GetColor(InWidgetStyle);
			// A run of a smaller font stands on the line's bottom, so the runs share a baseline.
			const float Height = float(Measure.GetMaxCharacterHeight(Style.Font));
			const float Top = Y + (Line.FontHeight - Height);
			if (!Run.Text.empty())
			{
				FSlateDrawElement::MakeText(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(FVector2D(X, Top), FVector2D(Run.Width, Height)),
					Run.Text, Style.Font, Effects, Color);
			}
			X += Run.Width;
			Drawn += Run.Text;
		}
		// One entry per shown line, blank ones included, so the indices match the lines on screen.
		DrawnLines.Add(Drawn);
		Y += LineStep(Line);
	}
	return LayerId;
}
