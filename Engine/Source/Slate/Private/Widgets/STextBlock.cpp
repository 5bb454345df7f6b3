/*
 * Lays out and draws a block of text whose content, colour and shadow may be bound to changing
 * values. UpdateBoundValues reads those bindings into cached copies and reports what changed as a
 * layout or paint reason; the setters of bound values, the timer and the prepass go through it.
 * LayoutLines wraps the transformed text and keeps the lines for both ComputeDesiredSize and
 * OnPaint. Auto wrap takes a further pass, since OnPaint is where the allotted width is learnt: it
 * stores the width and asks for a new layout.
 */
#include "Widgets/Text/STextBlock.h"

#include "Fonts/FontMeasure.h"
#include "Misc/StringUtils.h"

#include <functional>

const FTextBlockStyle& FTextBlockStyle::GetDefault()
{
	static const FTextBlockStyle Default = [] {
		FTextBlockStyle S;
		S.Font = FSlateFontInfo(nullptr, 10.f, FName("Regular"));
		return S;
	}();
	return Default;
}

const FEditableTextStyle& FEditableTextStyle::GetDefault()
{
	static const FEditableTextStyle Default = [] {
		FEditableTextStyle S;
		S.Font = FTextBlockStyle::GetDefault().Font;
		return S;
	}();
	return Default;
}

STextBlock::STextBlock() { SetCanTick(false); }

void STextBlock::Construct(const FArguments& InArgs)
{
	// The style comes first so that the arguments set one by one below can override parts of it.
	if (InArgs._TextStyle)
	{
		Font = InArgs._TextStyle->Font;
		ColorAndOpacity = InArgs._TextStyle->ColorAndOpacity;
		ShadowOffset = InArgs._TextStyle->ShadowOffset;
		ShadowColorAndOpacity = InArgs._TextStyle->ShadowColorAndOpacity;
	}
	if (!InArgs._TextStyle || InArgs._Font.IsSet())
	{
		Font = InArgs._Font.Get(Font);
	}
	BoundText = InArgs._Text;
	if (InArgs._ColorAndOpacity.IsSet())
	{
		ColorAndOpacity = InArgs._ColorAndOpacity;
	}
	if (InArgs._ShadowOffset.IsSet())
	{
		ShadowOffset = InArgs._ShadowOffset;
	}
	if (InArgs._ShadowColorAndOpacity.IsSet())
	{
		ShadowColorAndOpacity = InArgs._ShadowColorAndOpacity;
	}
	// From here on values are read once. HasBoundAttributes looks at text, colour and shadow only,
	// so later changes to these need their setters.
	WrapTextAt = InArgs._WrapTextAt.Get(0.f);
	bAutoWrapText = InArgs._AutoWrapText.Get(false);
	Justification = InArgs._Justification.Get(ETextJustify::Left);
	LineHeightPercentage = InArgs._LineHeightPercentage.Get(1.f);
	bApplyLineHeightToBottomLine = InArgs._ApplyLineHeightToBottomLine.Get(true);
	Margin = InArgs._Margin.Get(FMargin());
	TransformPolicy = InArgs._TransformPolicy.Get(ETextTransformPolicy::None);
	OverflowPolicy = InArgs._OverflowPolicy.value_or(ETextOverflowPolicy::Clip);
	MaxLines = InArgs._MaxLines;
	// Fills the cached copies before the first layout or paint uses them.
	UpdateBoundValues();
	UpdateBindingTimer();
}

bool STextBlock::HasBoundAttributes() const
{
	return BoundText.IsBound() || ColorAndOpacity.IsBound() || ShadowOffset.IsBound() || ShadowColorAndOpacity.IsBound();
}

// Brings the cached copies up to date and returns the reasons to invalidate, None if nothing
// changed. The change is consumed: a second call finds no difference, so the caller must pass the
// result to Invalidate or the repaint is lost.
EInvalidateWidgetReason STextBlock::UpdateBoundValues() const
{
	EInvalidateWidgetReason Reason = EInvalidateWidgetReason::None;
	FString Source = BoundText.Get().ToString();
	// The untransformed text is what gets compared and kept, so SetTransformPolicy can start again
	// from it.
	if (Source != CachedSourceText)
	{
		CachedSourceText = std::move(Source);
		DisplayText = ApplyTransformPolicy(FText::FromString(CachedSourceText), TransformPolicy);
		Reason = Reason | EInvalidateWidgetReason::Layout;
	}
	const FSlateColor Color = ColorAndOpacity.Get();
	const FVector2D Offset = ShadowOffset.Get();
	const FLinearColor Shadow = ShadowColorAndOpacity.Get();
	if (Color != CachedColor || Offset != CachedShadowOffset || Shadow != CachedShadowColor)
	{
		CachedColor = Color;
		CachedShadowOffset = Offset;
		CachedShadowColor = Shadow;
		Reason = Reason | EInvalidateWidgetReason::Paint;
	}
	return Reason;
}

// Matches the timer to the bindings, and does nothing when they already agree. It has to run after
// each change to a bound attribute, or a new binding would never be polled.
void STextBlock::UpdateBindingTimer()
{
	// Bound values are read once a frame; only widgets with a binding pay for it.
	if (HasBoundAttributes() && !BindingTimer)
	{
		BindingTimer = RegisterActiveTimer(0.f,
			FWidgetActiveTimerDelegate::CreateSP(std::static_pointer_cast<STextBlock>(AsShared()), &STextBlock::PollBoundAttributes));
	}
	else if (!HasBoundAttributes() && BindingTimer)
	{
		// The local reference keeps the handle alive once the member is cleared.
		const TSharedRef<FActiveTimerHandle> Timer = BindingTimer;
		BindingTimer.reset();
		UnRegisterActiveTimer(Timer);
	}
}

EActiveTimerReturnType STextBlock::PollBoundAttributes(double, float)
{
	Invalidate(UpdateBoundValues());
	return EActiveTimerReturnType::Continue;
}

void STextBlock::SetText(const TAttribute<FText>& InText)
{
	BoundText = InText;
	// Reads the new attribute at once, so a plain value, which gets no timer, still takes effect.
	Invalidate(UpdateBoundValues());
	UpdateBindingTimer();
}

void STextBlock::SetFont(const FSlateFontInfo& InFont)
{
	SetAndInvalidate(Font, InFont, EInvalidateWidgetReason::Layout);
}

void STextBlock::SetColorAndOpacity(const TAttribute<FSlateColor>& InColor)
{
	ColorAndOpacity = InColor;
	Invalidate(UpdateBoundValues());
	UpdateBindingTimer();
}

void STextBlock::SetShadowOffset(const TAttribute<FVector2D>& InShadowOffset)
{
	ShadowOffset = InShadowOffset;
	Invalidate(UpdateBoundValues());
	UpdateBindingTimer();
}

void STextBlock::SetShadowColorAndOpacity(const TAttribute<FLinearColor>& InShadowColorAndOpacity)
{
	ShadowColorAndOpacity = InShadowColorAndOpacity;
	Invalidate(UpdateBoundValues());
	UpdateBindingTimer();
}

void STextBlock::SetWrapTextAt(float In) { SetAndInvalidate(WrapTextAt, In, EInvalidateWidgetReason::Layout); }
void STextBlock::SetAutoWrapText(bool In) { SetAndInvalidate(bAutoWrapText, In, EInvalidateWidgetReason::Layout); }
// Justification shifts lines inside the given width and leaves the desired size alone, so a
// repaint is enough.
void STextBlock::SetJustification(ETextJustify In) { SetAndInvalidate(Justification, In, EInvalidateWidgetReason::Paint); }
void STextBlock::SetLineHeightPercentage(float In) { SetAndInvalidate(LineHeightPercentage, In, EInvalidateWidgetReason::Layout); }
void STextBlock::SetApplyLineHeightToBottomLine(bool In) { SetAndInvalidate(bApplyLineHeightToBottomLine, In, EInvalidateWidgetReason::Layout); }
void STextBlock::SetMaxLines(int32 In) { SetAndInvalidate(MaxLines, In, EInvalidateWidgetReason::Layout); }

void STextBlock::SetMargin(const FMargin& InMargin)
{
	SetAndInvalidate(Margin, InMargin, EInvalidateWidgetReason::Layout);
}

void STextBlock::SetTransformPolicy(ETextTransformPolicy InTransformPolicy)
{
	if (SetAndInvalidate(TransformPolicy, InTransformPolicy, EInvalidateWidgetReason::Layout))
	{
		// UpdateBoundValues would not redo this, because the source text is the same as before.
		DisplayText = ApplyTransformPolicy(FText::FromString(CachedSourceText), TransformPolicy);
	}
}

void STextBlock::SetOverflowPolicy(TOptional<ETextOverflowPolicy> InOverflowPolicy)
{
	SetAndInvalidate(OverflowPolicy, InOverflowPolicy.value_or(ETextOverflowPolicy::Clip), EInvalidateWidgetReason::Paint);
}

FString STextBlock::ApplyTransformPolicy(const FText& InText, ETextTransformPolicy InPolicy)
{
	switch (InPolicy)
	{
	case ETextTransformPolicy::ToUpper: return InText.ToUpper().ToString();
	case ETextTransformPolicy::ToLower: return InText.ToLower().ToString();
	default: return InText.ToString();
	}
}

// Returns the line unchanged if it fits, otherwise a shortened start with an ellipsis. bForce
// demands the ellipsis even on a line that fits, for when further lines below are left out. The
// extra 0.5 in the comparisons absorbs rounding in the measured widths. If no code point fits, the
// result is the ellipsis alone, even when that is wider than Width.
FString STextBlock::FitLineWithEllipsis(const FString& Line, const FSlateFontInfo& InFont, float Width, bool bForce, const FSlateFontMeasure& Measure)
{
	if (!bForce && Measure.MeasureLineWidth(Line, InFont) <= Width + 0.5f)
	{
		return Line;
	}
	static const FString Ellipsis = "\xE2\x80\xA6";
	// The longest start, in whole code points and without the spaces before the ellipsis, that fits with it.
	auto Candidate = [&](size_t CodePoints) {
		return StringUtils::TrimEnd(StringUtils::TruncateToCodePoints(Line, CodePoints)) + Ellipsis;
	};
	size_t Low = 0, High = StringUtils::CodePointCount(Line);
	if (bForce && Measure.MeasureLineWidth(Candidate(High), InFont) <= Width + 0.5f)
	{
		return Candidate(High);
	}
	// Binary search in which Low is the best count known to fit. With 8 code points of which 5
	// fit, Mid goes 4 (fits), 6 (too wide), 5 (fits) and Low ends at 5.
	while (Low < High)
	{
		// Rounding up is what ends the loop: with Low 3 and High 4, rounding down would give 3 and
		// leave Low where it was.
		const size_t Mid = (Low + High + 1) / 2;
		if (Measure.MeasureLineWidth(Candidate(Mid), InFont) <= Width + 0.5f)
		{
			Low = Mid;
		}
		else
		{
			High = Mid - 1;
		}
	}
	return Candidate(Low);
}

float STextBlock::WrapWidthFor(float AllottedWidth) const
{
	// Auto wrap uses the width the parent gave at the last arrange; an explicit width wins when smaller.
	float Width = WrapTextAt > 0.f ? WrapTextAt : 0.f;
	if (bAutoWrapText && AllottedWidth > 0.f)
	{
		// The floor of 1 keeps a margin wider than the widget from yielding 0, which here stands
		// for no wrap width. With WrapTextAt 300, an allotted 260 and margins of 20 in total, Auto
		// is 240 and wins; with WrapTextAt 200, the 200 stays.
		const float Auto = FMath::Max(1.f, AllottedWidth - Margin.GetTotalHorizontal());
		Width = Width > 0.f ? FMath::Min(Width, Auto) : Auto;
	}
	return Width;
}

// Returns a reference to the cached lines, which a later call may replace, so it should not be
// held across calls. While text, font and width stay the same, prepass and paint share one
// wrapping.
const TArray<FWrappedTextLine>& STextBlock::LayoutLines(float WrapWidth) const
{
	FSlateFontMeasure& Measure = FSlateFontMeasure::GetActive();
	const FString& S = DisplayText;
	const uint64 Key = std::hash<FString>()(S) ^ (uint64(reinterpret_cast<uintptr_t>(&Measure)) << 1) ^ uint64(Font.Size * 64.f)
		^ (std::hash<FString>()(Font.TypefaceFontName.ToString()) << 3) ^ uint64(Font.LetterSpacing)
		^ (uint64(reinterpret_cast<uintptr_t>(Font.GetCompositeFont())) << 5);
	if (Key != CachedKey || WrapWidth != CachedWrapWidth)
	{
		CachedLines = WrapTextLines(S, Font, WrapWidth, Measure);
		// A MaxLines of 0 or less sets no limit.
		if (MaxLines > 0 && int32(CachedLines.size()) > MaxLines)
		{
			CachedLines.resize(size_t(MaxLines));
		}
		CachedKey = Key;
		CachedWrapWidth = WrapWidth;
	}
	return CachedLines;
}

// Height of the lines without the margin; a count of 0 is taken as one line. For a font height of
// 20, a percentage of 1.5 and 3 lines, it is 30 * 2 + 30 = 90, or 30 * 2 + 20 = 80 when the line
// height is not applied to the bottom line.
float STextBlock::TextHeightFor(int32 LineCount) const
{
	const float FontHeight = float(FSlateFontMeasure::GetActive().GetMaxCharacterHeight(Font));
	const float LineHeight = FontHeight * LineHeightPercentage;
	const int32 Lines = FMath::Max(1, LineCount);
	return LineHeight * float(Lines - 1) + (bApplyLineHeightToBottomLine ? LineHeight : FontHeight);
}

TArray<FString> STextBlock::GetWrappedLinesForTest() const
{
	// No prepass need have run before this, so the bindings are read here first.
	UpdateBoundValues();
	TArray<FString> Out;
	for (const FWrappedTextLine& L : LayoutLines(WrapWidthFor(LastAllottedWidth)))
	{
		Out.push_back(L.Text);
	}
	return Out;
}

FVector2D STextBlock::ComputeDesiredSize(float) const
{
	// The layout pass sees bound values as they are now, even before the frame's poll; a change still repaints.
	if (const EInvalidateWidgetReason Changed = UpdateBoundValues(); Changed != EInvalidateWidgetReason::None)
	{
		// UpdateBoundValues has already taken in the change, so the next poll will not report it.
		const_cast<STextBlock*>(this)->Invalidate(Changed);
	}
	if (DisplayText.empty())
	{
		// Empty text still takes the height of one line, so the layout doesn't jump when the first
		// characters arrive.
		return Margin.GetDesiredSize() + FVector2D(0.0, TextHeightFor(1));
	}
	const TArray<FWrappedTextLine>& Lines = LayoutLines(WrapWidthFor(LastAllottedWidth));
	float Width = 0.f;
	for (const FWrappedTextLine& L : Lines)
	{
		Width = FMath::Max(Width, L.Width);
	}
	return FVector2D(Width, TextHeightFor(int32(Lines.size()))) + Margin.GetDesiredSize();
}

int32 STextBlock::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&, FSlateWindowElementList& OutDrawElements,
	int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	const float Allotted = float(AllottedGeometry.GetLocalSize().X);
	// Comparing with the stored width stops this from asking for a layout on every paint. The
	// lines below already use the new width, while the height still comes from the earlier
	// prepass.
	if (bAutoWrapText && Allotted != LastAllottedWidth)
	{
		// The next prepass asks for the height of the new wrapping.
		LastAllottedWidth = Allotted;
		const_cast<STextBlock*>(this)->Invalidate(EInvalidateWidgetReason::Layout);
	}
	LastAllottedWidth = Allotted;
	FSlateFontMeasure& Measure = FSlateFontMeasure::GetActive();
	const TArray<FWrappedTextLine>& Lines = LayoutLines(WrapWidthFor(Allotted));
	const float FontHeight = float(Measure.GetMaxCharacterHeight(Font));
	const float LineHeight = FontHeight * LineHeightPercentage;
	const FLinearColor Color = InWidgetStyle.GetColorAndOpacityTint() * CachedColor.GetColor(InWidgetStyle);
	// A shadow with no offset would lie right behind the text, so it is left out like a fully
	// transparent one.
	const bool bShadow = CachedShadowColor.A > 0.f && !CachedShadowOffset.IsZero();
	const float InnerWidth = Allotted - Margin.GetTotalHorizontal();
	// With the multi-line policy, the lines that do not fit the height give way to an ellipsis on the last one that does.
	int32 Shown = int32(Lines.size());
	if (OverflowPolicy == ETextOverflowPolicy::MultilineEllipsis)
	{
		const float InnerHeight = float(AllottedGeometry.GetLocalSize().Y) - Margin.GetTotalVertical();
		int32 Fit = 0;
		// The last line needs only the font height, not the full line height. With a font height
		// of 20, a line height of 30 and 75 units of room, the lines end at 20, 50 and 80, so two
		// fit.
		while (Fit < Shown && LineHeight * float(Fit) + FontHeight <= InnerHeight + 0.5f)
		{
			++Fit;
		}
		// At least one line is shown however low the widget is. For an empty list this exceeds its
		// size, hence the second bound in the loop below.
		Shown = FMath::Max(1, Fit);
	}
	float Y = Margin.Top;
	for (int32 I = 0; I < Shown && I < int32(Lines.size()); ++I)
	{
		const FWrappedTextLine& L = Lines[size_t(I)];
		FString Text = L.Text;
		float Width = L.Width;
		// True on the last shown line when others follow it; only the multi-line policy lowers
		// Shown, so only it can set this.
		const bool bCutBelow = I == Shown - 1 && Shown < int32(Lines.size());
		if (OverflowPolicy != ETextOverflowPolicy::Clip && (Width > InnerWidth + 0.5f || bCutBelow))
		{
			Text = FitLineWithEllipsis(StringUtils::TrimEnd(L.Text), Font, InnerWidth, bCutBelow, Measure);
			// The shortened text needs its own width, or centring and right alignment would place
			// it by the old one.
			Width = Measure.MeasureLineWidth(Text, Font);
		}
		float X = Margin.Left;
		if (Justification == ETextJustify::Center)
		{
			X += (InnerWidth - Width) * 0.5f;
		}
		else if (Justification == ETextJustify::Right)
		{
			X += InnerWidth - Width;
		}
		if (!Text.empty())
		{
			if (bShadow)
			{
				FSlateDrawElement::MakeText(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(FVector2D(X, Y) + CachedShadowOffset,
					FVector2D(Width, FontHeight)), Text, Font, GetDrawEffects(bParentEnabled), CachedShadowColor * InWidgetStyle.GetColorAndOpacityTint());
			}
			// The text goes one layer above its shadow. Empty lines draw nothing but still move Y
			// on below.
			FSlateDrawElement::MakeText(OutDrawElements, LayerId + 1, AllottedGeometry.ToPaintGeometry(FVector2D(X, Y), FVector2D(Width, FontHeight)),
				Text, Font, GetDrawEffects(bParentEnabled), Color);
		}
		Y += LineHeight;
	}
	return LayerId + 1;
}
