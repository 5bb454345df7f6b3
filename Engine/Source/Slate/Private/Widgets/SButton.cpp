/*
 * Draws a button around one child and turns mouse, touch and key input into clicks. Input that
 * starts a press goes through Press, and input that ends or cancels one goes through Release; the
 * bIsPressed flag they share picks the brush, padding and foreground colour. Whether a click
 * follows is decided apart from them, by the click method for pointers and the press method for
 * keys. Each event handler must therefore read the flag before Release clears it if the click
 * depends on it.
 */
#include "Widgets/Input/SButton.h"

#include "Framework/Application/SlateApplication.h"

const FButtonStyle& FButtonStyle::GetDefault()
{
	// Built on the first call and kept for the life of the program, so the returned reference
	// stays valid.
	static const FButtonStyle Default = [] {
		FButtonStyle S;
		// Linear colours: about a quarter, a third and a sixth of full brightness on screen.
		S.Normal = FSlateRoundedBoxBrush(FLinearColor(0.05f, 0.05f, 0.055f), 4.f);
		S.Hovered = FSlateRoundedBoxBrush(FLinearColor(0.09f, 0.09f, 0.1f), 4.f);
		S.Pressed = FSlateRoundedBoxBrush(FLinearColor(0.02f, 0.02f, 0.022f), 4.f);
		S.Disabled = FSlateRoundedBoxBrush(FLinearColor(0.05f, 0.05f, 0.055f, 0.5f), 4.f);
		S.NormalPadding = FMargin(2.f, 2.f, 2.f, 2.f);
		// One unit moves from the bottom to the top, so pressed content drops by 1 while the
		// vertical total stays 4 and the button keeps its size.
		S.PressedPadding = FMargin(2.f, 3.f, 2.f, 1.f);
		return S;
	}();
	return Default;
}

void SButton::Construct(const FArguments& InArgs)
{
	SBorder::FArguments BorderArgs;
	BorderArgs._HAlign = InArgs._HAlign;
	BorderArgs._VAlign = InArgs._VAlign;
	BorderArgs._BorderBackgroundColor = InArgs._ButtonColorAndOpacity;
	BorderArgs._ForegroundColor = InArgs._ForegroundColor;
	BorderArgs._Content = InArgs._Content;
	SBorder::Construct(BorderArgs);
	Style = InArgs._ButtonStyle ? *InArgs._ButtonStyle : FButtonStyle::GetDefault();
	ContentPadding = InArgs._ContentPadding.Get(FMargin(4.f, 2.f));
	ClickMethod = InArgs._ClickMethod;
	TouchMethod = InArgs._TouchMethod;
	PressMethod = InArgs._PressMethod;
	bIsFocusable = InArgs._IsFocusable;
	OnClicked = InArgs._OnClicked;
	OnPressed = InArgs._OnPressed;
	OnReleased = InArgs._OnReleased;
	OnHovered = InArgs._OnHovered;
	OnUnhovered = InArgs._OnUnhovered;
	// Comes last because it reads the style and the content padding set above.
	UpdateContentState();
}

void SButton::SetButtonStyle(const FButtonStyle* InStyle)
{
	// An equal style is ignored, which spares a repaint when an owner sets the same one again and
	// again. The style is copied in, and null leaves the current one.
	if (InStyle && !(*InStyle == Style))
	{
		Style = *InStyle;
		Invalidate(EInvalidateWidgetReason::Paint);
		UpdateContentState();
	}
}

void SButton::SetContentPadding(const FMargin& InContentPadding)
{
	ContentPadding = InContentPadding;
	UpdateContentState();
}

// Brings padding and foreground colour in line with the current state. Every change of pressed,
// hovered, style or content padding made in this class has to be followed by a call, since nothing
// here recomputes them at paint time.
void SButton::UpdateContentState()
{
	// With the default style and content padding the left side is 4 + 2 = 6. Pressing takes the
	// top from 4 to 5 and the bottom from 4 to 3.
	SetPadding(ContentPadding + (bIsPressed ? Style.PressedPadding : Style.NormalPadding));
	if (!IsInteractable())
	{
		SetForegroundColor(Style.DisabledForeground);
	}
	else if (bIsPressed)
	{
		SetForegroundColor(Style.PressedForeground);
	}
	else if (IsHovered())
	{
		SetForegroundColor(Style.HoveredForeground);
	}
	else
	{
		SetForegroundColor(Style.NormalForeground);
	}
}

// Disabled wins over pressed, and pressed over hovered, the same order UpdateContentState uses. A
// disabled parent also counts here. The reference points into Style, so it shows the new look once
// the style is replaced.
const FSlateBrush& SButton::GetStateBrush(bool bParentEnabled) const
{
	if (!bParentEnabled || !IsInteractable())
	{
		return Style.Disabled;
	}
	if (bIsPressed)
	{
		return Style.Pressed;
	}
	return IsHovered() ? Style.Hovered : Style.Normal;
}

FVector2D SButton::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
	// Without content the button is as large as its brush.
	if (ChildSlot.GetWidget() == SNullWidget::NullWidget)
	{
		return GetStateBrush().ImageSize;
	}
	return SBorder::ComputeDesiredSize(LayoutScaleMultiplier);
}

int32 SButton::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	const FSlateBrush& Brush = GetStateBrush(bParentEnabled);
	if (Brush.DrawAs != ESlateBrushDrawType::NoDrawType)
	{
		// Three tints multiply: the one inherited from the parent, the button's own colour and the
		// brush's.
		const FLinearColor Tint = InWidgetStyle.GetColorAndOpacityTint() * GetBorderBackgroundColor().GetColor(InWidgetStyle)
			* Brush.GetTint(InWidgetStyle);
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), &Brush, GetDrawEffects(bParentEnabled), Tint);
	}
	// Goes to SCompoundWidget rather than SBorder, because the state brush above already serves as
	// the background.
	return SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
}

// Does nothing while already pressed, so a repeated key-down neither replays the sound nor fires
// OnPressed again.
void SButton::Press(uint32 UserIndex)
{
	if (bIsPressed)
	{
		return;
	}
	bIsPressed = true;
	if (Style.PressedSlateSound.GetResourceObject() && FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().PlaySound(Style.PressedSlateSound, int32(UserIndex));
	}
	Invalidate(EInvalidateWidgetReason::Paint);
	UpdateContentState();
	// Runs after the flag and the look are updated, so the handler sees a pressed button.
	OnPressed.ExecuteIfBound();
}

// Ends a press without clicking; the callers decide on the click. Several of them can run for one
// press, such as a button-up followed by a lost capture, and the flag makes OnReleased fire once.
void SButton::Release()
{
	if (!bIsPressed)
	{
		return;
	}
	bIsPressed = false;
	Invalidate(EInvalidateWidgetReason::Paint);
	UpdateContentState();
	OnReleased.ExecuteIfBound();
}

FReply SButton::ExecuteOnClick()
{
	// A click the owner did not answer is still the button's.
	return OnClicked.IsBound() ? OnClicked.Execute() : FReply::Handled();
}

// Mouse input uses ClickMethod as it stands. Touch ignores it and maps TouchMethod instead, with
// DownAndUp for whatever is not listed.
EButtonClickMethod::Type SButton::GetClickMethodFromInputType(const FPointerEvent& MouseEvent) const
{
	if (MouseEvent.IsTouchEvent())
	{
		switch (TouchMethod)
		{
		case EButtonTouchMethod::Down: return EButtonClickMethod::MouseDown;
		case EButtonTouchMethod::PreciseTap: return EButtonClickMethod::PreciseClick;
		default: return EButtonClickMethod::DownAndUp;
		}
	}
	return ClickMethod;
}

// Capture is looked up by user and pointer index, so another user's cursor or a second finger
// holding the capture does not count.
bool SButton::HasMouseCaptureFor(const FPointerEvent& MouseEvent) const
{
	if (!FSlateApplication::IsInitialized())
	{
		return false;
	}
	const FSlateUser* User = FSlateApplication::Get().GetUser(int32(MouseEvent.GetUserIndex()));
	return User && User->GetCursorCaptor(MouseEvent.GetPointerIndex()).get() == this;
}

FReply SButton::OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
	if (!IsInteractable() || !FSlateApplication::IsInitialized()
		|| FSlateApplication::Get().GetNavigationActionFromKey(InKeyEvent) != EUINavigationAction::Accept)
	{
		return SBorder::OnKeyDown(MyGeometry, InKeyEvent);
	}
	Press(InKeyEvent.GetUserIndex());
	// ButtonPress clicks here; the other press methods wait for OnKeyUp.
	return PressMethod == EButtonPressMethod::ButtonPress ? ExecuteOnClick() : FReply::Handled();
}

FReply SButton::OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
	if (!IsInteractable() || !FSlateApplication::IsInitialized()
		|| FSlateApplication::Get().GetNavigationActionFromKey(InKeyEvent) != EUINavigationAction::Accept)
	{
		return SBorder::OnKeyUp(MyGeometry, InKeyEvent);
	}
	// Read before Release clears it. DownAndUp clicks only if the press began on this button, so a
	// key already held when focus arrived does nothing on release. ButtonRelease clicks
	// regardless.
	const bool bWasPressed = bIsPressed;
	Release();
	if (PressMethod == EButtonPressMethod::ButtonRelease || (PressMethod == EButtonPressMethod::DownAndUp && bWasPressed))
	{
		return ExecuteOnClick();
	}
	return FReply::Handled();
}

FReply SButton::OnMouseButtonDown(const FGeometry&, const FPointerEvent& MouseEvent)
{
	if (!IsInteractable() || !(MouseEvent.GetEffectingButton() == EKeys::LeftMouseButton || MouseEvent.IsTouchEvent()))
	{
		return FReply::Unhandled();
	}
	Press(MouseEvent.GetUserIndex());
	// The starting point from which OnMouseMove measures a drag.
	PressedScreenSpacePosition = MouseEvent.GetScreenSpacePosition();
	switch (GetClickMethodFromInputType(MouseEvent))
	{
	case EButtonClickMethod::MouseDown: return ExecuteOnClick();
	// A precise click does not capture: moving off or dragging cancels it.
	case EButtonClickMethod::PreciseClick: return FReply::Handled();
	// Capture brings the button-up here even after the pointer has left, so the pressed state can
	// end.
	default: return FReply::Handled().CaptureMouse(AsShared());
	}
}

FReply SButton::OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	// The second press of a quick pair arrives as a double click. Treating it as a plain press
	// keeps fast clicking from losing every other click.
	return OnMouseButtonDown(MyGeometry, MouseEvent);
}

FReply SButton::OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	FReply Reply = FReply::Unhandled();
	const EButtonClickMethod::Type Method = GetClickMethodFromInputType(MouseEvent);
	const bool bMustBePressed = Method == EButtonClickMethod::DownAndUp || Method == EButtonClickMethod::PreciseClick;
	// Taken before Release and the click, whose handlers may change who holds the capture.
	const bool bHasCapture = HasMouseCaptureFor(MouseEvent);
	if ((!bMustBePressed || bIsPressed) && (MouseEvent.GetEffectingButton() == EKeys::LeftMouseButton || MouseEvent.IsTouchEvent()))
	{
		Release();
		// Asked after Release because OnReleased may have disabled the button. MouseDown is left
		// out since it clicked on the press.
		if (IsInteractable() && Method != EButtonClickMethod::MouseDown)
		{
			// A captured pointer reaches the button wherever it is: only a release over it clicks.
			const bool bOverButton = MyGeometry.IsUnderLocation(MouseEvent.GetScreenSpacePosition());
			const bool bTrigger = Method == EButtonClickMethod::PreciseClick || Method == EButtonClickMethod::MouseUp || bHasCapture;
			if (bOverButton && bTrigger)
			{
				Reply = ExecuteOnClick();
			}
		}
		if (!Reply.IsEventHandled())
		{
			Reply = FReply::Handled();
		}
	}
	// Gives back the capture taken on the press, unless the click handler's reply names a captor
	// of its own.
	if (!Reply.GetMouseCaptor() && bHasCapture)
	{
		Reply.ReleaseMouseCapture();
	}
	return Reply;
}

FReply SButton::OnMouseMove(const FGeometry&, const FPointerEvent& MouseEvent)
{
	if (bIsPressed && GetClickMethodFromInputType(MouseEvent) == EButtonClickMethod::PreciseClick && FSlateApplication::IsInitialized())
	{
		const double Drag = FSlateApplication::Get().GetDragTriggerDistance();
		// Squares are compared to avoid a root. With a trigger distance of 5, a move of (3, 4)
		// gives 25 and keeps the press, while (4, 4) gives 32 and ends it; OnMouseButtonUp then
		// finds no press and does not click.
		if ((MouseEvent.GetScreenSpacePosition() - PressedScreenSpacePosition).SizeSquared() > Drag * Drag)
		{
			Release();
		}
	}
	return FReply::Unhandled();
}

void SButton::OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	SBorder::OnMouseEnter(MyGeometry, MouseEvent);
	if (IsInteractable() && Style.HoveredSlateSound.GetResourceObject() && FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().PlaySound(Style.HoveredSlateSound, int32(MouseEvent.GetUserIndex()));
	}
	Invalidate(EInvalidateWidgetReason::Paint);
	UpdateContentState();
	OnHovered.ExecuteIfBound();
}

void SButton::OnMouseLeave(const FPointerEvent& MouseEvent)
{
	SBorder::OnMouseLeave(MouseEvent);
	// Without capture no release may come: leaving ends the press.
	const EButtonClickMethod::Type Method = GetClickMethodFromInputType(MouseEvent);
	// The other two methods captured the pointer on the press, so they stay pressed outside the
	// button and wait for OnMouseButtonUp.
	if (Method == EButtonClickMethod::MouseDown || Method == EButtonClickMethod::PreciseClick)
	{
		Release();
	}
	Invalidate(EInvalidateWidgetReason::Paint);
	UpdateContentState();
	OnUnhovered.ExecuteIfBound();
}

void SButton::OnMouseCaptureLost(const FCaptureLostEvent& CaptureLostEvent)
{
	SBorder::OnMouseCaptureLost(CaptureLostEvent);
	// Once capture is gone the button-up may go elsewhere, so the press ends here without a click.
	Release();
}

void SButton::OnFocusLost(const FFocusEvent& InFocusEvent)
{
	SBorder::OnFocusLost(InFocusEvent);
	// The key-up will go to the newly focused widget, which would leave this button stuck in its
	// pressed look.
	Release();
}
