#include "Widgets/Text/SRichTextBlock.h"

#include "Fonts/FontMeasure.h"

namespace
{
/** The character an entity names, or 0. */
char EntityChar(const FString& Markup, size_t At, size_t& OutLength)
{
	static const std::pair<const char*, char> Entities[] = {{"&amp;", '&'}, {"&quot;", '"'}, {"&lt;", '<'}, {"&gt;", '>'}};
	for (const auto& [Name, Char] : Entities)
	{
		const size_t Length = std::char_traits<char>::length(Name);
		if (Markup.compare(At, Length, Name) == 0)
		{
			OutLength = Length;
			return Char;
		}
	}
	return 0;
}
} // namespace

void SRichTextBlock::Construct(const FArguments& InArgs)
{
	Text = InArgs._Text;
	TextStyle = InArgs._TextStyle ? *InArgs._TextStyle : FTextBlockStyle::GetDefault();
	StyleSet = InArgs._DecoratorStyleSet;
	WrapTextAt = InArgs._WrapTextAt;
	Justification = InArgs._Justification;
	LineHeightPercentage = InArgs._LineHeightPercentage;
	bApplyLineHeightToBottomLine = InArgs._ApplyLineHeightToBottomLine;
}

void SRichTextBlock::SetText(const FText& InText)
{
	if (!InText.EqualTo(Text) || InText.ToString() != Text.ToString())
	{
		Text = InText;
		Refresh();
	}
}

void SRichTextBlock::SetTextStyle(const FTextBlockStyle& InTextStyle)
{
	TextStyle = InTextStyle;
	Refresh();
}

void SRichTextBlock::SetDecoratorStyleSet(const FSlateStyleSet* InStyleSet)
{
	StyleSet = InStyleSet;
	Refresh();
}

void SRichTextBlock::SetWrapTextAt(float InWrapTextAt)
{
	if (WrapTextAt != InWrapTextAt)
	{
		WrapTextAt = InWrapTextAt;
		Refresh();
	}
}

void SRichTextBlock::SetJustification(ETextJustify InJustification) { SetAndInvalidate(Justification, InJustification, EInvalidateWidgetReason::Paint); }

void SRichTextBlock::SetLineHeightPercentage(float InPercentage)
{
	if (LineHeightPercentage != InPercentage)
	{
		LineHeightPercentage = InPercentage;
		Refresh();
	}
}

void SRichTextBlock::SetApplyLineHeightToBottomLine(bool bInApply)
{
	if (bApplyLineHeightToBottomLine != bInApply)
	{
		bApplyLineHeightToBottomLine = bInApply;
		Refresh();
	}
}

void SRichTextBlock::Refresh()
{
	bLinesValid = false;
	Invalidate(EInvalidateWidgetReason::Layout);
}

TArray<SRichTextBlock::FRun> SRichTextBlock::ParseMarkup(const FString& Markup)
{
	TArray<FRun> Runs;
	FRun Current;
	auto Flush = [&] {
		if (!Current.Text.empty())
		{
			Runs.push_back(Current);
		}
		Current.Text.clear();
	};
	for (size_t At = 0; At < Markup.size();)
	{
		const char C = Markup[At];
		if (C == '<')
		{
			const size_t Close = Markup.find('>', At);
			if (Close != FString::npos)
			{
				const FString Tag = Markup.substr(At + 1, Close - At - 1);
				Flush();
				Current.Style = Tag == "/" ? FName() : FName(Tag);
				At = Close + 1;
				continue;
			}
		}
		size_t Length = 1;
		if (const char Entity = C == '&' ? EntityChar(Markup, At, Length) : 0)
		{
			Current.Text += Entity;
		}
		else
		{
			Current.Text += C;
			Length = 1;
		}
		At += Length;
	}
	Flush();
	return Runs;
}

const FTextBlockStyle& SRichTextBlock::StyleOf(const FName& Name) const
{
	return !Name.IsNone() && StyleSet && StyleSet->HasWidgetStyle(Name) ? StyleSet->GetWidgetStyle<FTextBlockStyle>(Name) : TextStyle;
}

/** The width of a line without the spaces at its end; each run's width is its whole text. */
float SRichTextBlock::LineWidthOf(const FLine& Line) const
{
	const FSlateFontMeasure& Measure = FSlateFontMeasure::GetActive();
	float Width = 0.f;
	for (size_t Index = 0; Index < Line.Runs.size(); ++Index)
	{
		const FRun& Run = Line.Runs[Index];
		if (Index + 1 < Line.Runs.size())
		{
			Width += Run.Width;
			continue;
		}
		const size_t Last = Run.Text.find_last_not_of(' ');
		Width += Last == FString::npos ? 0.f : Measure.MeasureLineWidth(Run.Text.substr(0, Last + 1), StyleOf(Run.Style).Font);
	}
	return Width;
}

const TArray<SRichTextBlock::FLine>& SRichTextBlock::GetLines() const
{
	if (bLinesValid)
	{
		return Lines;
	}
	const FSlateFontMeasure& Measure = FSlateFontMeasure::GetActive();
	Lines.clear();
	Lines.emplace_back();
	// Words keep their trailing spaces, which never start a line and do not count at a line's end.
	for (const FRun& Run : ParseMarkup(Text.ToString()))
	{
		const FSlateFontInfo& Font = StyleOf(Run.Style).Font;
		size_t At = 0;
		while (At < Run.Text.size())
		{
			if (Run.Text[At] == '\n')
			{
				Lines.emplace_back();
				++At;
				continue;
			}
			size_t WordEnd = Run.Text.find_first_of(" \n", At);
			WordEnd = WordEnd == FString::npos ? Run.Text.size() : WordEnd;
			size_t End = WordEnd;
			while (End < Run.Text.size() && Run.Text[End] == ' ')
			{
				++End;
			}
			const float WordWidth = Measure.MeasureLineWidth(Run.Text.substr(At, WordEnd - At), Font);
			FLine* Line = &Lines.back();
			float Before = 0.f;
			for (const FRun& Placed : Line->Runs)
			{
				Before += Placed.Width;
			}
			if (WrapTextAt > 0.f && !Line->Runs.empty() && Before + WordWidth > WrapTextAt + 0.01f)
			{
				Lines.emplace_back();
				Line = &Lines.back();
			}
			if (Line->Runs.empty() || Line->Runs.back().Style != Run.Style)
			{
				Line->Runs.push_back(FRun{FString(), Run.Style, 0.f});
			}
			FRun& Target = Line->Runs.back();
			Target.Text += Run.Text.substr(At, End - At);
			Target.Width = Measure.MeasureLineWidth(Target.Text, Font);
			At = End;
		}
	}
	for (FLine& Line : Lines)
	{
		Line.Width = LineWidthOf(Line);
	}
	bLinesValid = true;
	return Lines;
}

float SRichTextBlock::FontHeightOf(const FLine& Line) const
{
	const FSlateFontMeasure& Measure = FSlateFontMeasure::GetActive();
	float Height = float(Measure.GetMaxCharacterHeight(TextStyle.Font));
	for (const FRun& Run : Line.Runs)
	{
		Height = FMath::Max(Height, float(Measure.GetMaxCharacterHeight(StyleOf(Run.Style).Font)));
	}
	return Height;
}

float SRichTextBlock::LineHeightOf(const FLine& Line) const { return FontHeightOf(Line) * LineHeightPercentage; }

FVector2D SRichTextBlock::ComputeDesiredSize(float) const
{
	const TArray<FLine>& Laid = GetLines();
	float Width = 0.f;
	float Height = 0.f;
	for (size_t Index = 0; Index < Laid.size(); ++Index)
	{
		Width = FMath::Max(Width, Laid[Index].Width);
		const bool bLast = Index + 1 == Laid.size();
		Height += bLast && !bApplyLineHeightToBottomLine ? FontHeightOf(Laid[Index]) : LineHeightOf(Laid[Index]);
	}
	return FVector2D(Width, Height);
}

int32 SRichTextBlock::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&, FSlateWindowElementList& OutDrawElements,
	int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	const float Allotted = float(AllottedGeometry.GetLocalSize().X);
	const ESlateDrawEffect Effects = GetDrawEffects(bParentEnabled);
	float Y = 0.f;
	for (const FLine& Line : GetLines())
	{
		const float FontHeight = FontHeightOf(Line);
		float X = 0.f;
		if (Justification == ETextJustify::Center)
		{
			X = (Allotted - Line.Width) * 0.5f;
		}
		else if (Justification == ETextJustify::Right)
		{
			X = Allotted - Line.Width;
		}
		for (const FRun& Run : Line.Runs)
		{
			const FTextBlockStyle& Style = StyleOf(Run.Style);
			const FLinearColor Color = InWidgetStyle.GetColorAndOpacityTint() * Style.ColorAndOpacity.GetColor(InWidgetStyle);
			// Runs of a line share its baseline: a smaller font sits lower.
			const float Drop = FontHeight - float(FSlateFontMeasure::GetActive().GetMaxCharacterHeight(Style.Font));
			FSlateDrawElement::MakeText(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(FVector2D(X, Y + Drop), FVector2D(Run.Width, FontHeight)),
				Run.Text, Style.Font, Effects, Color);
			X += Run.Width;
		}
		Y += LineHeightOf(Line);
	}
	return LayerId;
}
