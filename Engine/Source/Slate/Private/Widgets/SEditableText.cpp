#include "Widgets/Input/SEditableText.h"

#include "Fonts/FontMeasure.h"
#include "Misc/StringUtils.h"

namespace
{
/** Byte offset of the code point before Offset. */
int32 PrevBoundary(const FString& S, int32 Offset)
{
	int32 I = FMath::Max(0, Offset - 1);
	while (I > 0 && (static_cast<unsigned char>(S[size_t(I)]) & 0xC0) == 0x80)
	{
		--I;
	}
	return I;
}

int32 NextBoundary(const FString& S, int32 Offset)
{
	int32 I = FMath::Min(int32(S.size()), Offset + 1);
	while (I < int32(S.size()) && (static_cast<unsigned char>(S[size_t(I)]) & 0xC0) == 0x80)
	{
		++I;
	}
	return I;
}

FString EncodeUtf8(uint32 Cp)
{
	FString Out;
	if (Cp < 0x80) { Out += char(Cp); }
	else if (Cp < 0x800) { Out += char(0xC0 | (Cp >> 6)); Out += char(0x80 | (Cp & 0x3F)); }
	else if (Cp < 0x10000) { Out += char(0xE0 | (Cp >> 12)); Out += char(0x80 | ((Cp >> 6) & 0x3F)); Out += char(0x80 | (Cp & 0x3F)); }
	else if (Cp < 0x110000)
	{
		Out += char(0xF0 | (Cp >> 18)); Out += char(0x80 | ((Cp >> 12) & 0x3F)); Out += char(0x80 | ((Cp >> 6) & 0x3F)); Out += char(0x80 | (Cp & 0x3F));
	}
	return Out;
}
} // namespace

void SEditableText::Construct(const FArguments& InArgs)
{
	Text = InArgs._Text.Get().ToString();
	HintText = InArgs._HintText.Get();
	Font = InArgs._Font.Get();
	ColorAndOpacity = InArgs._ColorAndOpacity.Get();
	bIsReadOnly = InArgs._IsReadOnly.Get();
	bIsPassword = InArgs._IsPassword.Get();
	MinDesiredWidth = InArgs._MinDesiredWidth.Get();
	OnTextChanged = InArgs._OnTextChanged;
	OnTextCommitted = InArgs._OnTextCommitted;
	Caret = int32(Text.size());
}

void SEditableText::SetText(const FText& InText)
{
	const FString New = InText.ToString();
	if (New != Text)
	{
		Text = New;
		Caret = int32(Text.size());
		bAllSelected = false;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
}

void SEditableText::SetHintText(const FText& InHint)
{
	HintText = InHint;
	Invalidate(EInvalidateWidgetReason::Paint);
}

void SEditableText::SetFont(const FSlateFontInfo& InFont)
{
	SetAndInvalidate(Font, InFont, EInvalidateWidgetReason::Layout);
}

void SEditableText::SetColorAndOpacity(const FSlateColor& InColor)
{
	SetAndInvalidate(ColorAndOpacity, InColor, EInvalidateWidgetReason::Paint);
}

void SEditableText::SetIsPassword(bool bIn)
{
	SetAndInvalidate(bIsPassword, bIn, EInvalidateWidgetReason::Paint);
}

void SEditableText::ChangeText(FString NewText, int32 NewCaret)
{
	bAllSelected = false;
	Caret = FMath::Clamp(NewCaret, 0, int32(NewText.size()));
	if (NewText != Text)
	{
		Text = std::move(NewText);
		Invalidate(EInvalidateWidgetReason::Layout);
		OnTextChanged.ExecuteIfBound(FText::FromString(Text));
	}
	else
	{
		Invalidate(EInvalidateWidgetReason::Paint);
	}
}

FReply SEditableText::OnKeyChar(const FGeometry&, const FCharacterEvent& InCharacterEvent)
{
	const uint32 Ch = InCharacterEvent.GetCharacter();
	// Control characters (Backspace, Enter, Tab, Escape) arrive as keys.
	if (bIsReadOnly || Ch < 0x20 || Ch == 0x7F || (Ch >= 0xD800 && Ch <= 0xDFFF) || Ch >= 0x110000)
	{
		return FReply::Unhandled();
	}
	if (bAllSelected)
	{
		ChangeText(EncodeUtf8(Ch), int32(EncodeUtf8(Ch).size()));
		return FReply::Handled();
	}
	const FString Piece = EncodeUtf8(Ch);
	FString New = Text;
	New.insert(size_t(Caret), Piece);
	ChangeText(std::move(New), Caret + int32(Piece.size()));
	return FReply::Handled();
}

FReply SEditableText::OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	const FKey Key = InKeyEvent.GetKey();
	if (Key == EKeys::BackSpace || Key == EKeys::Delete)
	{
		if (bIsReadOnly)
		{
			return FReply::Handled();
		}
		if (bAllSelected)
		{
			ChangeText(FString(), 0);
		}
		else if (Key == EKeys::BackSpace && Caret > 0)
		{
			const int32 From = PrevBoundary(Text, Caret);
			ChangeText(Text.substr(0, size_t(From)) + Text.substr(size_t(Caret)), From);
		}
		else if (Key == EKeys::Delete && Caret < int32(Text.size()))
		{
			ChangeText(Text.substr(0, size_t(Caret)) + Text.substr(size_t(NextBoundary(Text, Caret))), Caret);
		}
		return FReply::Handled();
	}
	if (Key == EKeys::Left || Key == EKeys::Right || Key == EKeys::Home || Key == EKeys::End)
	{
		bAllSelected = false;
		Caret = Key == EKeys::Left ? PrevBoundary(Text, Caret) : Key == EKeys::Right ? NextBoundary(Text, Caret) : Key == EKeys::Home ? 0 : int32(Text.size());
		Invalidate(EInvalidateWidgetReason::Paint);
		return FReply::Handled();
	}
	if (Key == EKeys::Enter)
	{
		OnTextCommitted.ExecuteIfBound(FText::FromString(Text), ETextCommit::OnEnter);
		return FReply::Handled();
	}
	return FReply::Unhandled();
}

FReply SEditableText::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	const FVector2D Local = MyGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition());
	Caret = FSlateFontMeasure::GetActive().FindCharacterIndexAtOffset(DisplayText(), Font, float(Local.X));
	if (bIsPassword)
	{
		// The mask has one character per code point; map back to the text.
		int32 Count = Caret, Offset = 0;
		while (Count-- > 0 && Offset < int32(Text.size()))
		{
			Offset = NextBoundary(Text, Offset);
		}
		Caret = Offset;
	}
	return FReply::Handled().SetUserFocus(AsShared(), EFocusCause::Mouse);
}

void SEditableText::OnFocusLost(const FFocusEvent& InFocusEvent)
{
	bAllSelected = false;
	const ETextCommit Commit = InFocusEvent.GetCause() == EFocusCause::Cleared ? ETextCommit::OnCleared : ETextCommit::OnUserMovedFocus;
	OnTextCommitted.ExecuteIfBound(FText::FromString(Text), Commit);
}

FString SEditableText::DisplayText() const
{
	if (!bIsPassword)
	{
		return Text;
	}
	return FString(size_t(StringUtils::CodePointCount(Text)), '*');
}

FVector2D SEditableText::ComputeDesiredSize(float) const
{
	FSlateFontMeasure& Measure = FSlateFontMeasure::GetActive();
	const FString Shown = Text.empty() ? HintText.ToString() : DisplayText();
	const float Width = Measure.MeasureLineWidth(Shown, Font) + 2.f;
	return FVector2D(FMath::Max(Width, MinDesiredWidth), double(Measure.GetMaxCharacterHeight(Font)));
}

int32 SEditableText::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&, FSlateWindowElementList& OutDrawElements,
	int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	FSlateFontMeasure& Measure = FSlateFontMeasure::GetActive();
	const FLinearColor Color = InWidgetStyle.GetColorAndOpacityTint() * ColorAndOpacity.GetColor(InWidgetStyle);
	const float LineHeight = float(Measure.GetMaxCharacterHeight(Font));
	const FVector2D Size = AllottedGeometry.GetLocalSize();
	const float Y = (float(Size.Y) - LineHeight) * 0.5f;
	if (Text.empty())
	{
		if (!HintText.IsEmpty())
		{
			FSlateDrawElement::MakeText(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(FVector2D(0, Y), FVector2D(Size.X, LineHeight)),
				HintText.ToString(), Font, GetDrawEffects(bParentEnabled), Color.CopyWithNewOpacity(Color.A * 0.5f));
		}
	}
	else
	{
		FSlateDrawElement::MakeText(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(FVector2D(0, Y), FVector2D(Size.X, LineHeight)),
			DisplayText(), Font, GetDrawEffects(bParentEnabled), Color);
	}
	if (HasAnyUserFocus())
	{
		// The caret: a one-pixel box after the character before it.
		FString Before = Text.substr(0, size_t(Caret));
		if (bIsPassword)
		{
			Before = FString(size_t(StringUtils::CodePointCount(Before)), '*');
		}
		const float X = Measure.MeasureLineWidth(Before, Font);
		static const FSlateColorBrush CaretBrush(FLinearColor::White);
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 1, AllottedGeometry.ToPaintGeometry(FVector2D(X, Y), FVector2D(1.0, LineHeight)),
			&CaretBrush, GetDrawEffects(bParentEnabled), Color);
	}
	return LayerId + 1;
}
