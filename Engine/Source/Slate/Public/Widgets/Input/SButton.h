#pragma once
// A clickable border: it shows the style's brush for its state (normal,
// hovered, pressed, disabled), moves its content by the pressed padding,
// plays the style's sounds, and clicks as its click, touch and press
// methods say. The left button and touches press it with the pointer; the
// Accept key (Enter, Space, the gamepad's bottom face button) presses it
// while it has focus.

#include "Misc/CoreDelegates.h"
#include "Styling/SlateTypes.h"
#include "Types/SlateEnums.h"
#include "Widgets/SBoxWidgets.h"

DECLARE_DELEGATE_RetVal(FReply, FOnClicked);

class SButton : public SBorder
{
public:
	SLATE_BEGIN_ARGS(SButton)
		: _ButtonStyle(&FButtonStyle::GetDefault()), _HAlign(HAlign_Fill), _VAlign(VAlign_Fill), _ContentPadding(FMargin(4.f, 2.f)),
		  _ClickMethod(EButtonClickMethod::DownAndUp), _TouchMethod(EButtonTouchMethod::DownAndUp),
		  _PressMethod(EButtonPressMethod::DownAndUp), _IsFocusable(true), _ButtonColorAndOpacity(FLinearColor::White)
	{
	}
		SLATE_STYLE_ARGUMENT(FButtonStyle, ButtonStyle)
		SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
		SLATE_ARGUMENT(EVerticalAlignment, VAlign)
		SLATE_ATTRIBUTE(FMargin, ContentPadding)
		SLATE_ARGUMENT(EButtonClickMethod::Type, ClickMethod)
		SLATE_ARGUMENT(EButtonTouchMethod::Type, TouchMethod)
		SLATE_ARGUMENT(EButtonPressMethod::Type, PressMethod)
		SLATE_ARGUMENT(bool, IsFocusable)
		SLATE_ATTRIBUTE(FSlateColor, ButtonColorAndOpacity)
		SLATE_ATTRIBUTE(FSlateColor, ForegroundColor)
		SLATE_EVENT(FOnClicked, OnClicked)
		SLATE_EVENT(FSimpleDelegate, OnPressed)
		SLATE_EVENT(FSimpleDelegate, OnReleased)
		SLATE_EVENT(FSimpleDelegate, OnHovered)
		SLATE_EVENT(FSimpleDelegate, OnUnhovered)
		SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("SButton"); }

	/** The style is copied; null keeps the current one. */
	void SetButtonStyle(const FButtonStyle* InStyle);
	const FButtonStyle& GetButtonStyle() const { return Style; }
	void SetContentPadding(const FMargin& InContentPadding);
	void SetClickMethod(EButtonClickMethod::Type InClickMethod) { ClickMethod = InClickMethod; }
	void SetTouchMethod(EButtonTouchMethod::Type InTouchMethod) { TouchMethod = InTouchMethod; }
	void SetPressMethod(EButtonPressMethod::Type InPressMethod) { PressMethod = InPressMethod; }
	void SetIsFocusable(bool bInIsFocusable) { bIsFocusable = bInIsFocusable; }
	void SetOnClicked(FOnClicked InOnClicked) { OnClicked = std::move(InOnClicked); }
	void SetOnHovered(FSimpleDelegate InOnHovered) { OnHovered = std::move(InOnHovered); }
	void SetOnUnhovered(FSimpleDelegate InOnUnhovered) { OnUnhovered = std::move(InOnUnhovered); }
	/** The brush of the current state (what paint draws). */
	const FSlateBrush& GetStateBrush(bool bParentEnabled = true) const;

	bool IsPressed() const { return bIsPressed; }
	/** Whether the button reacts to input (it is enabled). */
	bool IsInteractable() const { return IsEnabled(); }
	bool SupportsKeyboardFocus() const override { return bIsFocusable; }

	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	FReply OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	void OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	void OnMouseLeave(const FPointerEvent& MouseEvent) override;
	void OnMouseCaptureLost(const FCaptureLostEvent& CaptureLostEvent) override;
	void OnFocusLost(const FFocusEvent& InFocusEvent) override;

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	void Press(uint32 UserIndex);
	void Release();
	FReply ExecuteOnClick();
	EButtonClickMethod::Type GetClickMethodFromInputType(const FPointerEvent& MouseEvent) const;
	/** Content padding and foreground follow the pressed and enabled state. */
	void UpdateContentState();
	bool HasMouseCaptureFor(const FPointerEvent& MouseEvent) const;

	FButtonStyle Style;
	FMargin ContentPadding;
	EButtonClickMethod::Type ClickMethod = EButtonClickMethod::DownAndUp;
	EButtonTouchMethod::Type TouchMethod = EButtonTouchMethod::DownAndUp;
	EButtonPressMethod::Type PressMethod = EButtonPressMethod::DownAndUp;
	bool bIsFocusable = true;
	bool bIsPressed = false;
	FVector2D PressedScreenSpacePosition = FVector2D::ZeroVector;
	FOnClicked OnClicked;
	FSimpleDelegate OnPressed;
	FSimpleDelegate OnReleased;
	FSimpleDelegate OnHovered;
	FSimpleDelegate OnUnhovered;
};
