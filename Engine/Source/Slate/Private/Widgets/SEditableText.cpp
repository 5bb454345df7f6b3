/*
 * A single-line text field that holds UTF-8 text and a caret kept as a byte offset, while callers
 * and handlers see caret positions in UTF-16 units. User edits go through ChangeText and caret
 * moves through MoveCaret; both end in ReportCaretIfMoved, which tells the owner only of a
 * position it has not yet heard. Selection is all or nothing, held in bAllSelected. Gaining focus
 * stores the text that Escape can restore, and Enter or losing focus commits.
 */
#include "Widgets/Input/SEditableText.h"

#include "Fonts/FontMeasure.h"
#include "Misc/StringUtils.h"

namespace
{
/** Byte offset of the code point before Offset. */
int32 PrevBoundary(const FString& S, int32 Offset)
{
	int32 I = FMath::Max(0, Offset - 1);
	// UTF-8 continuation bytes have 10 as their top bits, so the loop backs up to a lead byte. In
	// "aé", three bytes long, offset 3 first tries 2, a continuation byte, and ends at 1. Offset 0
	// stays 0.
	while (I > 0 && (static_cast<unsigned char>(S[size_t(I)]) & 0xC0) == 0x80)
	{
		--I;
	}
	return I;
}

int32 NextBoundary(const FString& S, int32 Offset)
{
	int32 I = FMath::Min(int32(S.size()), Offset + 1);
	// The mirror of PrevBoundary: in "aé" offset 1 tries 2, skips the continuation byte and ends
	// at 3. At the end of the text it stays there.
	while (I < int32(S.size()) && (static_cast<unsigned char>(S[size_t(I)]) & 0xC0) == 0x80)
	{
		++I;
	}
	return I;
}

// An offset outside the text counts as no space. Testing a single byte is enough, since UTF-8
// never uses the bytes of space or tab inside a longer character.
bool IsSpaceAt(const FString& S, int32 Offset) { return Offset >= 0 && Offset < int32(S.size()) && (S[size_t(Offset)] == ' ' || S[size_t(Offset)] == '\t'); }

/** The start of the word before Offset: back over spaces, then over the word. */
int32 PrevWordBoundary(const FString& S, int32 Offset)
{
	int32 I = Offset;
	// In "go  on" with two spaces, offset 4 first goes back to 2 over the spaces, then to 0 over
	// the word.
	while (I > 0 && IsSpaceAt(S, PrevBoundary(S, I)))
	{
		I = PrevBoundary(S, I);
	}
	while (I > 0 && !IsSpaceAt(S, PrevBoundary(S, I)))
	{
		I = PrevBoundary(S, I);
	}
	return I;
}

/** The start of the next word: over the rest of this word, then over the spaces. */
int32 NextWordBoundary(const FString& S, int32 Offset)
{
	int32 I = Offset;
	// In the same "go  on", offset 1 first goes to 2, the end of the word, then over both spaces
	// to 4.
	while (I < int32(S.size()) && !IsSpaceAt(S, I))
	{
		I = NextBoundary(S, I);
	}
	while (I < int32(S.size()) && IsSpaceAt(S, I))
	{
		I = NextBoundary(S, I);
	}
	return I;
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
	bSelectAllTextWhenFocused = InArgs._SelectAllTextWhenFocused.Get(false);
	bRevertTextOnEscape = InArgs._RevertTextOnEscape.Get(false);
	bClearKeyboardFocusOnCommit = InArgs._ClearKeyboardFocusOnCommit.Get(false);
	bAllowContextMenu = InArgs._AllowContextMenu.Get(true);
	CaretImage = InArgs._CaretImage;
	OnTextChanged = InArgs._OnTextChanged;
	OnTextCommitted = InArgs._OnTextCommitted;
	OnIsTypedCharValid = InArgs._OnIsTypedCharValid;
	OnCursorMoved = InArgs._OnCursorMoved;
	OnKeyDownHandler = InArgs._OnKeyDownHandler;
	Caret = int32(Text.size());
	// Matches the caret's starting place at the end of the text, so OnCursorMoved does not fire
	// for a position nobody moved to.
	ReportedCaretUnits = int32(StringUtils::Utf16Length(Text));
}

// Replaces the text from code. OnTextChanged is not fired, unlike for edits made through
// ChangeText; only a caret that ends up elsewhere is reported.
void SEditableText::SetText(const FText& InText)
{
	const FString New = InText.ToString();
	if (New == Text)
	{
		return;
	}
	// The caret is carried over in UTF-16 units because a byte offset in the old text could land
	// inside a character of the new one. After "é" it is at byte 2 but unit 1, which in "abc" is
	// byte 1. This has to be read before Text is replaced.
	const size_t Units = StringUtils::Utf16IndexOfByteOffset(Text, size_t(Caret));
	Text = New;
	bAllSelected = false;
	Caret = int32(StringUtils::ByteOffsetOfUtf16Index(Text, Units));
	Invalidate(EInvalidateWidgetReason::Layout);
	ReportCaretIfMoved();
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

// Empty text is never marked as selected, so bAllSelected implies there is something to replace or
// delete.
void SEditableText::SelectAllText() { SetAndInvalidate(bAllSelected, !Text.empty(), EInvalidateWidgetReason::Paint); }

void SEditableText::ClearSelection() { SetAndInvalidate(bAllSelected, false, EInvalidateWidgetReason::Paint); }

FTextLocation SEditableText::GetCursorLocation() const
{
	return FTextLocation(0, int32(StringUtils::Utf16IndexOfByteOffset(Text, size_t(Caret))));
}

void SEditableText::GoTo(const FTextLocation& NewLocation)
{
	// Negative offsets are raised to 0 first, as the cast to size_t would turn them into huge
	// ones.
	MoveCaret(int32(StringUtils::ByteOffsetOfUtf16Index(Text, size_t(FMath::Max(0, NewLocation.GetOffset())))));
}

void SEditableText::GoTo(ETextLocation NewLocation)
{
	switch (NewLocation)
	{
	case ETextLocation::BeginningOfDocument:
	case ETextLocation::BeginningOfLine: MoveCaret(0); break;
	case ETextLocation::EndOfDocument:
	case ETextLocation::EndOfLine: MoveCaret(int32(Text.size())); break;
	case ETextLocation::PreviousWord: MoveCaret(PrevWordBoundary(Text, Caret)); break;
	case ETextLocation::NextWord: MoveCaret(NextWordBoundary(Text, Caret)); break;
	case ETextLocation::PreviousCharacter: MoveCaret(PrevBoundary(Text, Caret)); break;
	case ETextLocation::NextCharacter: MoveCaret(NextBoundary(Text, Caret)); break;
	}
}

// Takes a byte offset and clamps it to the text, but does not move it to a character boundary;
// callers must pass one.
void SEditableText::MoveCaret(int32 NewCaret)
{
	NewCaret = FMath::Clamp(NewCaret, 0, int32(Text.size()));
	if (NewCaret != Caret)
	{
		Caret = NewCaret;
		Invalidate(EInvalidateWidgetReason::Paint);
	}
	ReportCaretIfMoved();
}

void SEditableText::ReportCaretIfMoved()
{
	// Compared in the units handlers receive.
	const int32 Units = int32(StringUtils::Utf16IndexOfByteOffset(Text, size_t(Caret)));
	if (Units != ReportedCaretUnits)
	{
		// Stored before the call, so a handler that moves the caret again is compared with the
		// position it was just told.
		ReportedCaretUnits = Units;
		OnCursorMoved.ExecuteIfBound(FTextLocation(0, Units));
	}
}

// The common path for typing, deleting and reverting. It takes the whole new text and a byte
// offset for the caret, and drops the selection even if the text comes out the same.
void SEditableText::ChangeText(FString NewText, int32 NewCaret)
{
	bAllSelected = false;
	const bool bChanged = NewText != Text;
	// The caret is in its new place before anyone hears of the change; the text's news comes first, then the caret's.
	Text = std::move(NewText);
	Caret = FMath::Clamp(NewCaret, 0, int32(Text.size()));
	// Typing "a" over a selected "a" changes no text, but the highlight must still go, so a
	// repaint is enough. Changed text can alter the desired size and needs layout.
	Invalidate(bChanged ? EInvalidateWidgetReason::Layout : EInvalidateWidgetReason::Paint);
	if (bChanged)
	{
		OnTextChanged.ExecuteIfBound(FText::FromString(Text));
	}
	ReportCaretIfMoved();
}

bool SEditableText::IsTypedCharValid(uint32 CodePoint) const
{
	if (!OnIsTypedCharValid.IsBound())
	{
		return true;
	}
	// The engine hears a character above U+FFFF as its two surrogate halves, high first.
	UTF16CHAR Units[2] = {UTF16CHAR(CodePoint), 0};
	size_t Count = 1;
	if (CodePoint > 0xFFFF)
	{
		// For U+1F600 V is 0xF600: the upper ten bits, 0x3D, give 0xD83D and the lower ten, 0x200,
		// give 0xDE00.
		const uint32 V = CodePoint - 0x10000;
		Units[0] = UTF16CHAR(0xD800 + (V >> 10));
		Units[1] = UTF16CHAR(0xDC00 + (V & 0x3FF));
		Count = 2;
	}
	for (size_t I = 0; I < Count; ++I)
	{
		if (!OnIsTypedCharValid.Execute(Units[I]))
		{
			return false;
		}
	}
	return true;
}

FReply SEditableText::OnKeyChar(const FGeometry&, const FCharacterEvent& InCharacterEvent)
{
	const uint32 Ch = InCharacterEvent.GetCharacter();
	// Control characters (Backspace, Enter, Tab, Escape) arrive as keys; a lone surrogate is no character.
	if (bIsReadOnly || Ch < 0x20 || Ch == 0x7F || (Ch >= 0xD800 && Ch <= 0xDFFF) || Ch >= 0x110000)
	{
		return FReply::Unhandled();
	}
	if (!IsTypedCharValid(Ch))
	{
		// Refused, and a pair is never half typed: nothing goes in, and the key is still the field's.
		return FReply::Handled();
	}
	FString Piece;
	StringUtils::AppendCodePoint(Piece, char32_t(Ch));
	if (bAllSelected)
	{
		ChangeText(Piece, int32(Piece.size()));
		return FReply::Handled();
	}
	FString New = Text;
	New.insert(size_t(Caret), Piece);
	// The caret moves by the bytes inserted, not by one: "é" moves it 2, "€" moves it 3.
	ChangeText(std::move(New), Caret + int32(Piece.size()));
	return FReply::Handled();
}

FReply SEditableText::OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
	// The owner's handler sees each key first. A handled reply ends the matter; otherwise the
	// field's own keys apply.
	if (OnKeyDownHandler.IsBound())
	{
		const FReply Reply = OnKeyDownHandler.Execute(MyGeometry, InKeyEvent);
		if (Reply.IsEventHandled())
		{
			return Reply;
		}
	}
	const FKey Key = InKeyEvent.GetKey();
	if (Key == EKeys::BackSpace || Key == EKeys::Delete)
	{
		if (bIsReadOnly)
		{
			// A read-only field still consumes the key, so it does not travel on to a parent.
			return FReply::Handled();
		}
		if (bAllSelected)
		{
			ChangeText(FString(), 0);
		}
		else if (Key == EKeys::BackSpace && Caret > 0)
		{
			// Removes a whole character: in "aé" with the caret at 3, From is 1 and "a" remains.
			// Delete does the same forwards and leaves the caret in place.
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
		// The selection goes and the caret moves from where it stood, not from an edge of the
		// selected text.
		ClearSelection();
		GoTo(Key == EKeys::Left		 ? ETextLocation::PreviousCharacter
			: Key == EKeys::Right	 ? ETextLocation::NextCharacter
			: Key == EKeys::Home	 ? ETextLocation::BeginningOfLine
									 : ETextLocation::EndOfLine);
		return FReply::Handled();
	}
	if (Key == EKeys::Enter)
	{
		OnTextCommitted.ExecuteIfBound(FText::FromString(Text), ETextCommit::OnEnter);
		FReply Reply = FReply::Handled();
		if (bClearKeyboardFocusOnCommit)
		{
			// The cause given here is the one OnFocusLost reports as OnCleared.
			Reply.ClearUserFocus(EFocusCause::Cleared);
		}
		return Reply;
	}
	if (Key == EKeys::Escape)
	{
		// Escape first drops a selection, then (when asked) the edit; otherwise it goes on (to a screen's Back).
		if (bAllSelected)
		{
			ClearSelection();
			return FReply::Handled();
		}
		// After a revert the text equals OriginalText, so the next Escape is left unhandled and
		// passes on.
		if (bRevertTextOnEscape && !bIsReadOnly && Text != OriginalText)
		{
			ChangeText(OriginalText, int32(OriginalText.size()));
			return FReply::Handled();
		}
	}
	return FReply::Unhandled();
}

FReply SEditableText::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	const FVector2D Local = MyGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition());
	// For plain text the result is used directly as a byte offset; for a password it is an index
	// into the mask and is converted below.
	int32 NewCaret = FSlateFontMeasure::GetActive().FindCharacterIndexAtOffset(DisplayText(), Font, float(Local.X));
	if (bIsPassword)
	{
		// The mask has one character per code point; map back to the text.
		int32 Count = NewCaret, Offset = 0;
		// Steps one character per asterisk: a click after the second asterisk of "aéb" goes to
		// byte 1, then 3. The check against the size stops it at the end of the text.
		while (Count-- > 0 && Offset < int32(Text.size()))
		{
			Offset = NextBoundary(Text, Offset);
		}
		NewCaret = Offset;
	}
	ClearSelection();
	MoveCaret(NewCaret);
	// Asking for focus with the Mouse cause keeps OnFocusReceived from sending the caret to the
	// end after it was placed here.
	return FReply::Handled().SetUserFocus(AsShared(), EFocusCause::Mouse);
}

FReply SEditableText::OnFocusReceived(const FGeometry&, const FFocusEvent& InFocusEvent)
{
	// Taken anew on each focus, so Escape restores the text as it was when this focus began.
	OriginalText = Text;
	if (bSelectAllTextWhenFocused)
	{
		SelectAllText();
	}
	else if (InFocusEvent.GetCause() != EFocusCause::Mouse)
	{
		// Focus from keys or code goes on from the end of the text; a click has put the caret where it points.
		GoTo(ETextLocation::EndOfDocument);
	}
	// The caret shows while focused.
	Invalidate(EInvalidateWidgetReason::Paint);
	return FReply::Unhandled();
}

void SEditableText::OnFocusLost(const FFocusEvent& InFocusEvent)
{
	bAllSelected = false;
	Invalidate(EInvalidateWidgetReason::Paint);
	const ETextCommit Commit = InFocusEvent.GetCause() == EFocusCause::Cleared ? ETextCommit::OnCleared : ETextCommit::OnUserMovedFocus;
	// Fires on every loss of focus, edited or not, so a handler that cares about changes must
	// compare the text itself.
	OnTextCommitted.ExecuteIfBound(FText::FromString(Text), Commit);
}

FString SEditableText::DisplayText() const
{
	if (!bIsPassword)
	{
		return Text;
	}
	// One asterisk per code point rather than per byte, so "aé" shows two. The click mapping and
	// the caret position both count on this.
	return FString(size_t(StringUtils::CodePointCount(Text)), '*');
}

FVector2D SEditableText::ComputeDesiredSize(float) const
{
	FSlateFontMeasure& Measure = FSlateFontMeasure::GetActive();
	// An empty field is sized by its hint. The 2 units added to the width leave room for the caret
	// behind the last character.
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
	// Centres the line: height 30 with a line of 20 starts at 5. A line taller than the field
	// gives a negative start and overhangs equally above and below.
	const float Y = (float(Size.Y) - LineHeight) * 0.5f;
	const ESlateDrawEffect Effects = GetDrawEffects(bParentEnabled);
	if (Text.empty())
	{
		if (!HintText.IsEmpty())
		{
			// The hint uses the text colour at half its opacity, so an alpha of 0.8 is drawn at
			// 0.4.
			FSlateDrawElement::MakeText(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(FVector2D(0, Y), FVector2D(Size.X, LineHeight)),
				HintText.ToString(), Font, Effects, Color.CopyWithNewOpacity(Color.A * 0.5f));
		}
	}
	else
	{
		if (bAllSelected)
		{
			// Static because the element is given the brush's address, which has to stay valid
			// after OnPaint returns.
			static const FSlateColorBrush SelectionBrush(FLinearColor(0.1f, 0.35f, 0.8f, 0.5f));
			FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(FVector2D(0, Y),
				FVector2D(Measure.MeasureLineWidth(DisplayText(), Font), LineHeight)), &SelectionBrush, Effects, SelectionBrush.TintColor.GetSpecifiedColor());
		}
		FSlateDrawElement::MakeText(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(FVector2D(0, Y), FVector2D(Size.X, LineHeight)),
			DisplayText(), Font, Effects, Color);
	}
	static const FSlateColorBrush DefaultCaretBrush(FLinearColor::White);
	const FSlateBrush* CaretBrush = CaretImage ? CaretImage : &DefaultCaretBrush;
	if (HasAnyUserFocus() && CaretBrush->DrawAs != ESlateBrushDrawType::NoDrawType)
	{
		// The caret: a one-pixel box after the character before it.
		FString Before = Text.substr(0, size_t(Caret));
		// The part before the caret is masked like the shown text; measuring the real characters
		// would put the caret off the asterisks.
		if (bIsPassword)
		{
			Before = FString(size_t(StringUtils::CodePointCount(Before)), '*');
		}
		const float X = Measure.MeasureLineWidth(Before, Font);
		// One layer up, so the caret lies over the text and the selection box.
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 1, AllottedGeometry.ToPaintGeometry(FVector2D(X, Y), FVector2D(1.0, LineHeight)),
			CaretBrush, Effects, Color * CaretBrush->GetTint(InWidgetStyle));
	}
	// The same layer is returned with or without a caret, so gaining focus does not shift the
	// layers of what is painted next.
	return LayerId + 1;
}
