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

TArray<SRichTextBlock::FRun> SRichTextBlock::ParseMarkup(const FString& Markup)
{
	TArray<FRun> Out;
	const auto Add = [&Out](const FString& Raw, const FName& Style) {
		if (!Raw.empty())
		{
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
		const size_t End = IsStyleName(Name) ? Markup.find("</>", Close + 1) : FString::npos;
		if (End == FString::npos)
		{
			Plain += Markup[Pos++];
			continue;
		}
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
	bAutoWrapText = InArgs._AutoWrapText.Get(false);
	LineHeightPercentage = InArgs._LineHeightPercentage.Get(1.f);
	bApplyLineHeightToBottomLine = InArgs._ApplyLineHeightToBottomLine.Get(true);
	Margin = InArgs._Margin.Get(FMargin());
	OverflowPolicy = InArgs._OverflowPolicy.value_or(ETextOverflowPolicy::Clip);
	SetCanTick(false);
}

void SRichTextBlock::SetText(const FText& InText)
{
	if (InText.ToString() == Text.ToString())
	{
		return;
	}
	Text = InText;
	Runs = ParseMarkup(Text.ToString());
	Invalidate(EInvalidateWidgetReason::Layout);
}

void SRichTextBlock::SetTextStyle(const FTextBlockStyle& InTextStyle)
{
	TextStyle = InTextStyle;
	Invalidate(EInvalidateWidgetReason::Layout);
}

void SRichTextBlock::SetDecoratorStyleSet(const ISlateStyle* InStyleSet)
{
	DecoratorStyleSet = InStyleSet;
	Invalidate(EInvalidateWidgetReason::Layout);
}

void SRichTextBlock::SetAutoWrapText(bool bIn) { SetAndInvalidate(bAutoWrapText, bIn, EInvalidateWidgetReason::Layout); }
void SRichTextBlock::SetLineHeightPercentage(float In) { SetAndInvalidate(LineHeightPercentage, In, EInvalidateWidgetReason::Layout); }
void SRichTextBlock::SetApplyLineHeightToBottomLine(bool bIn) { SetAndInvalidate(bApplyLineHeightToBottomLine, bIn, EInvalidateWidgetReason::Layout); }
void SRichTextBlock::SetMargin(const FMargin& InMargin) { SetAndInvalidate(Margin, InMargin, EInvalidateWidgetReason::Layout); }

void SRichTextBlock::SetOverflowPolicy(TOptional<ETextOverflowPolicy> InOverflowPolicy)
{
	SetAndInvalidate(OverflowPolicy, InOverflowPolicy.value_or(ETextOverflowPolicy::Clip), EInvalidateWidgetReason::Paint);
}

void SRichTextBlock::Refresh() { Invalidate(EInvalidateWidgetReason::Layout); }

const FTextBlockStyle& SRichTextBlock::StyleOf(int32 RunIndex) const
{
	const FName& Name = Runs[RunIndex].Style;
	const FTextBlockStyle* Style = Name.IsNone() || !DecoratorStyleSet ? nullptr : DecoratorStyleSet->FindTextStyle(Name);
	return Style ? *Style : TextStyle;
}

TArray<SRichTextBlock::FLine> SRichTextBlock::LayoutLines(float WrapWidth) const
{
	FSlateFontMeasure& Measure = FSlateFontMeasure::GetActive();
	TArray<FLine> Lines;
	Lines.AddDefaulted();
	const auto Place = [&Lines, &Measure, this](int32 Run, const FString& Piece) {
		const FSlateFontInfo& Font = StyleOf(Run).Font;
		FLine& Line = Lines.Last();
		const float Width = Measure.MeasureLineWidth(Piece, Font);
		if (Line.Pieces.Num() > 0 && Line.Pieces.Last().Run == Run)
		{
			FPiece& Last = Line.Pieces.Last();
			Last.Text += Piece;
			Last.Width = Measure.MeasureLineWidth(Last.Text, Font);
		}
		else
		{
			Line.Pieces.Add(FPiece{Run, Piece, Width});
		}
		Line.Width = 0.f;
		for (const FPiece& Each : Line.Pieces)
		{
			Line.Width += Each.Width;
		}
		Line.FontHeight = FMath::Max(Line.FontHeight, float(Measure.GetMaxCharacterHeight(Font)));
	};
	for (int32 Run = 0; Run < Runs.Num(); ++Run)
	{
		const FSlateFontInfo& Font = StyleOf(Run).Font;
		for (const FString& Word : SplitWords(Runs[Run].Text))
		{
			if (Word == "\n")
			{
				Lines.AddDefaulted();
				continue;
			}
			// Blanks at a line's end take no room.
			const float WordWidth = Measure.MeasureLineWidth(StringUtils::TrimEnd(Word), Font);
			if (WrapWidth > 0.f && Lines.Last().Pieces.Num() > 0 && Lines.Last().Width + WordWidth > WrapWidth + 0.5f)
			{
				Lines.AddDefaulted();
			}
			if (WrapWidth > 0.f && WordWidth > WrapWidth + 0.5f)
			{
				// A word wider than a line breaks between its characters.
				size_t Pos = 0;
				while (Pos < Word.size())
				{
					const size_t Length = FMath::Max<size_t>(StringUtils::CodePointLengthAt(Word, Pos), 1);
					const FString Character = Word.substr(Pos, Length);
					if (Lines.Last().Pieces.Num() > 0 && Lines.Last().Width + Measure.MeasureLineWidth(Character, Font) > WrapWidth + 0.5f)
					{
						Lines.AddDefaulted();
					}
					Place(Run, Character);
					Pos += Length;
				}
				continue;
			}
			Place(Run, Word);
		}
	}
	const float DefaultHeight = float(Measure.GetMaxCharacterHeight(TextStyle.Font));
	for (FLine& Line : Lines)
	{
		if (Line.FontHeight <= 0.f)
		{
			Line.FontHeight = DefaultHeight;
		}
	}
	return Lines;
}

float SRichTextBlock::LinesHeight(const TArray<FLine>& Lines) const
{
	float Height = 0.f;
	for (int32 Index = 0; Index < Lines.Num(); ++Index)
	{
		const bool bBottom = Index == Lines.Num() - 1;
		Height += bBottom && !bApplyLineHeightToBottomLine ? Lines[Index].FontHeight : LineStep(Lines[Index]);
	}
	return Height;
}

FVector2D SRichTextBlock::ComputeDesiredSize(float) const
{
	const float WrapWidth = bAutoWrapText && LastAllottedWidth > 0.f ? LastAllottedWidth - Margin.GetTotalHorizontal() : 0.f;
	const TArray<FLine> Lines = LayoutLines(WrapWidth);
	float Width = 0.f;
	for (const FLine& Line : Lines)
	{
		Width = FMath::Max(Width, Line.Width);
	}
	return FVector2D(Width + Margin.GetTotalHorizontal(), LinesHeight(Lines) + Margin.GetTotalVertical());
}

int32 SRichTextBlock::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&, FSlateWindowElementList& OutDrawElements,
	int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	const float Allotted = float(AllottedGeometry.GetLocalSize().X);
	if (bAutoWrapText && Allotted != LastAllottedWidth)
	{
		// The height of the new wrapping is asked for at the next tick: a change made while painting starts no paint of its own.
		SRichTextBlock* Self = const_cast<SRichTextBlock*>(this);
		Self->RegisterActiveTimer(0.f, FWidgetActiveTimerDelegate::CreateLambda([Self](double, float) {
			Self->Invalidate(EInvalidateWidgetReason::Layout);
			return EActiveTimerReturnType::Stop;
		}));
	}
	LastAllottedWidth = Allotted;
	FSlateFontMeasure& Measure = FSlateFontMeasure::GetActive();
	const float InnerWidth = Allotted - Margin.GetTotalHorizontal();
	TArray<FLine> Lines = LayoutLines(bAutoWrapText ? InnerWidth : 0.f);
	int32 Shown = Lines.Num();
	if (OverflowPolicy == ETextOverflowPolicy::MultilineEllipsis)
	{
		// The bottom margin is room below the text: a line may take it rather than give way to the ellipsis.
		const float InnerHeight = float(AllottedGeometry.GetLocalSize().Y) - Margin.Top;
		int32 Fit = 0;
		float Used = 0.f;
		while (Fit < Shown && Used + Lines[Fit].FontHeight <= InnerHeight + 0.5f)
		{
			Used += LineStep(Lines[Fit]);
			++Fit;
		}
		Shown = FMath::Max(1, Fit);
	}
	if (Shown < Lines.Num() && Lines[Shown - 1].Pieces.Num() > 0)
	{
		// The last line shown ends in an ellipsis in its last run's font, after as much as fits.
		FLine& Last = Lines[Shown - 1];
		const FSlateFontInfo& EllipsisFont = StyleOf(Last.Pieces.Last().Run).Font;
		const float EllipsisWidth = Measure.MeasureLineWidth(Ellipsis, EllipsisFont);
		while (Last.Pieces.Num() > 0)
		{
			FPiece& Piece = Last.Pieces.Last();
			Piece.Text = StringUtils::TrimEnd(Piece.Text);
			Piece.Width = Measure.MeasureLineWidth(Piece.Text, StyleOf(Piece.Run).Font);
			float Others = 0.f;
			for (int32 Index = 0; Index + 1 < Last.Pieces.Num(); ++Index)
			{
				Others += Last.Pieces[Index].Width;
			}
			if (Others + Piece.Width + EllipsisWidth <= InnerWidth + 0.5f || Piece.Text.empty())
			{
				if (Piece.Text.empty() && Last.Pieces.Num() > 1)
				{
					Last.Pieces.Pop();
					continue;
				}
				break;
			}
			Piece.Text = Piece.Text.substr(0, StringUtils::ByteOffsetOfCodePoint(Piece.Text, StringUtils::CodePointCount(Piece.Text) - 1));
		}
		if (Last.Pieces.Num() > 0)
		{
			FPiece& Piece = Last.Pieces.Last();
			Piece.Text += Ellipsis;
			Piece.Width = Measure.MeasureLineWidth(Piece.Text, StyleOf(Piece.Run).Font);
		}
	}
	DrawnLines.Empty();
	const ESlateDrawEffect Effects = GetDrawEffects(bParentEnabled);
	float Y = Margin.Top;
	for (int32 Index = 0; Index < Shown; ++Index)
	{
		const FLine& Line = Lines[Index];
		float X = Margin.Left;
		FString Drawn;
		for (const FPiece& Piece : Line.Pieces)
		{
			const FTextBlockStyle& Style = StyleOf(Piece.Run);
			const FLinearColor Color = InWidgetStyle.GetColorAndOpacityTint() * Style.ColorAndOpacity.GetColor(InWidgetStyle);
			// A piece of a smaller font stands on the line's bottom.
			const float Height = float(Measure.GetMaxCharacterHeight(Style.Font));
			const float Top = Y + (Line.FontHeight - Height);
			if (!Piece.Text.empty())
			{
				FSlateDrawElement::MakeText(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(FVector2D(X, Top), FVector2D(Piece.Width, Height)),
					Piece.Text, Style.Font, Effects, Color);
			}
			X += Piece.Width;
			Drawn += Piece.Text;
		}
		DrawnLines.Add(Drawn);
		Y += LineStep(Line);
	}
	return LayerId;
}
