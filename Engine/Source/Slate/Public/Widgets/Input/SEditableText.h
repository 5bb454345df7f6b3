#pragma once
// One line of editable text: focusable, takes typed characters, Backspace
// and Delete, Left/Right/Home/End move the caret, Enter commits, Escape drops
// the selection (or, when asked, reverts the text). A hint shows while it is
// empty. The text may be all selected (typing replaces it) or not at all.
//
// The caret is reported as a UTF-16 place (FTextLocation), as the engine
// counts text; the text is kept as UTF-8 and converted, and the caret never
// stands between the halves of a surrogate pair. A typed character is offered
// to OnIsTypedCharValid one UTF-16 unit at a time (both halves of a pair, in
// order) and goes in only when every unit is accepted.

#include "Framework/Text/TextLayout.h"
#include "Styling/SlateTypes.h"
#include "Widgets/SWidget.h"

DECLARE_DELEGATE_OneParam(FOnTextChanged, const FText&);
DECLARE_DELEGATE_TwoParams(FOnTextCommitted, const FText&, ETextCommit);
DECLARE_DELEGATE_RetVal_OneParam(bool, FOnIsTypedCharValid, const UTF16CHAR /*InCharacter*/);
DECLARE_DELEGATE_OneParam(FOnCursorMoved, const FTextLocation& /*NewCursorPosition*/);
DECLARE_DELEGATE_RetVal_TwoParams(FReply, FOnKeyDown, const FGeometry&, const FKeyEvent&);

class SEditableText : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SEditableText)
		: _Text(FText()), _HintText(FText()), _Font(FTextBlockStyle::GetDefault().Font), _ColorAndOpacity(FLinearColor::White),
		  _IsReadOnly(false), _IsPassword(false), _MinDesiredWidth(0.f), _SelectAllTextWhenFocused(false), _RevertTextOnEscape(false),
		  _ClearKeyboardFocusOnCommit(false), _AllowContextMenu(true)
	{
	}
		SLATE_ATTRIBUTE(FText, Text)
		SLATE_ATTRIBUTE(FText, HintText)
		SLATE_ATTRIBUTE(FSlateFontInfo, Font)
		SLATE_ATTRIBUTE(FSlateColor, ColorAndOpacity)
		SLATE_ATTRIBUTE(bool, IsReadOnly)
		SLATE_ATTRIBUTE(bool, IsPassword)
		SLATE_ATTRIBUTE(float, MinDesiredWidth)
		/** Focus selects the whole text. */
		SLATE_ATTRIBUTE(bool, SelectAllTextWhenFocused)
		/** Escape puts back the text the field had when it got focus. */
		SLATE_ATTRIBUTE(bool, RevertTextOnEscape)
		/** Enter ends the editing: the user's focus is cleared after the commit (off by default on this layer: Enter keeps focus). */
		SLATE_ATTRIBUTE(bool, ClearKeyboardFocusOnCommit)
		/** Kept for the engine's sake: this layer has no context menus. */
		SLATE_ATTRIBUTE(bool, AllowContextMenu)
		/** The caret's brush; null draws a plain one, a no-draw brush none. */
		SLATE_ARGUMENT(const FSlateBrush*, CaretImage)
		SLATE_EVENT(FOnTextChanged, OnTextChanged)
		SLATE_EVENT(FOnTextCommitted, OnTextCommitted)
		SLATE_EVENT(FOnIsTypedCharValid, OnIsTypedCharValid)
		SLATE_EVENT(FOnCursorMoved, OnCursorMoved)
		/** Sees key presses before the text does; a handled reply keeps them from it. */
		SLATE_EVENT(FOnKeyDown, OnKeyDownHandler)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("SEditableText"); }
	bool SupportsKeyboardFocus() const override { return true; }

	FText GetText() const { return FText::FromString(Text); }
	/** Keeps the caret's UTF-16 place where it still fits (else the end) and drops the selection; focus from keys or code puts the caret at the end. */
	void SetText(const FText& InText);
	void SetHintText(const FText& InHint);
	void SetFont(const FSlateFontInfo& InFont);
	void SetColorAndOpacity(const FSlateColor& InColor);
	void SetIsReadOnly(bool bIn) { bIsReadOnly = bIn; }
	void SetIsPassword(bool bIn);
	void SetOnIsTypedCharValid(FOnIsTypedCharValid InDelegate) { OnIsTypedCharValid = std::move(InDelegate); }
	void SetOnKeyDownHandler(FOnKeyDown InHandler) { OnKeyDownHandler = std::move(InHandler); }

	void SelectAllText();
	void ClearSelection();
	bool AnyTextSelected() const { return bAllSelected; }
	FText GetSelectedText() const { return bAllSelected ? GetText() : FText(); }
	/** Moves the caret; the selection stays as it is. */
	void GoTo(const FTextLocation& NewLocation);
	void GoTo(ETextLocation NewLocation);
	/** The caret as line 0 and a UTF-16 offset. */
	FTextLocation GetCursorLocation() const;
	/** The caret as a byte offset in the UTF-8 text. */
	int32 GetCaretOffset() const { return Caret; }

	FReply OnKeyChar(const FGeometry& MyGeometry, const FCharacterEvent& InCharacterEvent) override;
	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent) override;
	void OnFocusLost(const FFocusEvent& InFocusEvent) override;

protected:
	FVector2D ComputeDesiredSize(float) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	void ChangeText(FString NewText, int32 NewCaret);
	/** Moves the caret to a byte offset (on a code point boundary) and tells OnCursorMoved when its place changed. */
	void MoveCaret(int32 NewCaret);
	void ReportCaretIfMoved();
	/** Whether every UTF-16 unit of the code point passes OnIsTypedCharValid. */
	bool IsTypedCharValid(uint32 CodePoint) const;
	FString DisplayText() const;

	FString Text;
	FString OriginalText;
	FText HintText;
	FSlateFontInfo Font;
	FSlateColor ColorAndOpacity = FLinearColor::White;
	bool bIsReadOnly = false;
	bool bIsPassword = false;
	bool bAllSelected = false;
	bool bSelectAllTextWhenFocused = false;
	bool bRevertTextOnEscape = false;
	bool bClearKeyboardFocusOnCommit = false;
	bool bAllowContextMenu = true;
	const FSlateBrush* CaretImage = nullptr;
	float MinDesiredWidth = 0.f;
	int32 Caret = 0;
	/** The caret's place last told to OnCursorMoved. */
	int32 ReportedCaretUnits = 0;
	FOnTextChanged OnTextChanged;
	FOnTextCommitted OnTextCommitted;
	FOnIsTypedCharValid OnIsTypedCharValid;
	FOnCursorMoved OnCursorMoved;
	FOnKeyDown OnKeyDownHandler;
};
