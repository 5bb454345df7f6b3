#pragma once
// One line of editable text: focusable, takes typed characters, Backspace
// and Delete, Left/Right/Home/End move the caret, Enter commits. A hint
// shows while it is empty.

#include "Styling/SlateTypes.h"
#include "Widgets/SWidget.h"

DECLARE_DELEGATE_OneParam(FOnTextChanged, const FText&);
DECLARE_DELEGATE_TwoParams(FOnTextCommitted, const FText&, ETextCommit);

class SEditableText : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SEditableText)
		: _Text(FText()), _HintText(FText()), _Font(FTextBlockStyle::GetDefault().Font), _ColorAndOpacity(FLinearColor::White),
		  _IsReadOnly(false), _IsPassword(false), _MinDesiredWidth(0.f)
	{
	}
		SLATE_ATTRIBUTE(FText, Text)
		SLATE_ATTRIBUTE(FText, HintText)
		SLATE_ATTRIBUTE(FSlateFontInfo, Font)
		SLATE_ATTRIBUTE(FSlateColor, ColorAndOpacity)
		SLATE_ATTRIBUTE(bool, IsReadOnly)
		SLATE_ATTRIBUTE(bool, IsPassword)
		SLATE_ATTRIBUTE(float, MinDesiredWidth)
		SLATE_EVENT(FOnTextChanged, OnTextChanged)
		SLATE_EVENT(FOnTextCommitted, OnTextCommitted)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("SEditableText"); }
	bool SupportsKeyboardFocus() const override { return true; }

	FText GetText() const { return FText::FromString(Text); }
	void SetText(const FText& InText);
	void SetHintText(const FText& InHint);
	void SetFont(const FSlateFontInfo& InFont);
	void SetColorAndOpacity(const FSlateColor& InColor);
	void SetIsReadOnly(bool bIn) { bIsReadOnly = bIn; }
	void SetIsPassword(bool bIn);
	void SelectAllText() { bAllSelected = !Text.empty(); }
	/** The caret as a byte offset in the text. */
	int32 GetCaretOffset() const { return Caret; }

	FReply OnKeyChar(const FGeometry& MyGeometry, const FCharacterEvent& InCharacterEvent) override;
	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	void OnFocusLost(const FFocusEvent& InFocusEvent) override;

protected:
	FVector2D ComputeDesiredSize(float) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	void ChangeText(FString NewText, int32 NewCaret);
	FString DisplayText() const;

	FString Text;
	FText HintText;
	FSlateFontInfo Font;
	FSlateColor ColorAndOpacity = FLinearColor::White;
	bool bIsReadOnly = false;
	bool bIsPassword = false;
	bool bAllSelected = false;
	float MinDesiredWidth = 0.f;
	int32 Caret = 0;
	FOnTextChanged OnTextChanged;
	FOnTextCommitted OnTextCommitted;
};
