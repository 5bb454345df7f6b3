/*
 * Implements a themed button with an icon, a busy spinner and a label. Most setters store a value
 * and request a theme refresh; ApplyTheme derives the look from that stored state together with
 * hover, press and focus. Mouse clicks and the accept key both end in Activate, which alone
 * decides whether listeners are told. Buttons can also be chained by LinkNavigation, after which
 * NativeOnNavigation handles directional moves itself.
 */
#include "Widgets/NorvaSettingsCoreUIButton.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "Narration/NorvaSettingsCoreUINarrationPhrases.h"
#include "NorvaSettingsCoreUITweens.h"
#include "Theme/NorvaSettingsCoreUIThemeColors.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIBrushes.h"
#include "Widgets/NorvaSettingsCoreUIFocusFrame.h"
#include "Widgets/NorvaSettingsCoreUISpinner.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"
#include "Widgets/NorvaSettingsCoreUIWidgetHelpers.h"

using ERole = ENorvaSettingsCoreUIColorRole;
using EVariant = ENorvaSettingsCoreUIButtonVariant;

namespace NorvaSettingsCoreUI
{
void TweenPressScale(UWidget* Widget, bool bPressed)
{
	if (!Widget)
	{
		return;
	}
	const FNorvaSettingsCoreUIThemeView View = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(Widget);
	// With motion off, a running scale tween is stopped before the reset so that it cannot
	// overwrite it. The scale goes to 1 even for a press.
	if (View.MotionScale <= 0.f)
	{
		FNorvaSettingsCoreUITweens::Stop(Widget, FName("RenderScale"), false);
		Widget->SetRenderScale(FVector2D(1.0, 1.0));
		return;
	}
	// Starting from the current scale avoids a jump: a release at 0.99, halfway into a press,
	// eases from 0.99 back to 1.
	FNorvaSettingsCoreUITweens::TweenScale(Widget, float(Widget->RenderTransform.Scale.X), bPressed ? 0.98f : 1.f, View.GetMotion().DurationFast,
		View.GetMotion().EaseMove);
}
} // namespace NorvaSettingsCoreUI

UNorvaSettingsCoreUIButton::UNorvaSettingsCoreUIButton()
{
	bClickable = true;
	bIsFocusable = true;
	Visibility = ESlateVisibility::Visible;
}

void UNorvaSettingsCoreUIButton::BuildDefaultWidgetTree()
{
	using namespace NorvaSettingsCoreUI;
	Box = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("Box"));
	UOverlay* Layers = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass());
	Box->SetContent(Layers);
	Background = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("Background"));
	Background->SetHorizontalAlignment(HAlign_Center);
	Background->SetVerticalAlignment(VAlign_Center);
	Layers->AddChildToOverlay(Background)->SetPadding(FMargin(0.f));
	// Added after the background, so the frame draws over it.
	FocusFrame = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIFocusFrame>(UNorvaSettingsCoreUIFocusFrame::StaticClass(), FName("FocusFrame"));
	Layers->AddChildToOverlay(FocusFrame)->SetPadding(FMargin(0.f));

	UHorizontalBox* Content = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName("ButtonContent"));
	Background->SetContent(Content);
	// Icon and spinner share the place before the label. Both start collapsed, and ApplyTheme
	// shows at most one of them.
	IconImage = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIIcon>(UNorvaSettingsCoreUIIcon::StaticClass(), FName("IconImage"));
	IconImage->SetVisibility(ESlateVisibility::Collapsed);
	AddToHorizontalBox(Content, IconImage, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
	BusySpinner = WidgetTree->ConstructWidget<UNorvaSettingsCoreUISpinner>(UNorvaSettingsCoreUISpinner::StaticClass(), FName("BusySpinner"));
	BusySpinner->SetVisibility(ESlateVisibility::Collapsed);
	AddToHorizontalBox(Content, BusySpinner, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
	LabelText = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("LabelText"));
	LabelText->SetJustification(ETextJustify::Center);
	LabelText->SetTextOverflowPolicy(ETextOverflowPolicy::Ellipsis);
	LabelText->SetClipping(EWidgetClipping::OnDemand);
	// SetLabel may have run before this text block existed, in which case it only stored the
	// label.
	LabelText->SetText(Label);
	AddToHorizontalBox(Content, LabelText, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Center, VAlign_Center);
	WidgetTree->RootWidget = Box;
}

// Settles fill, outline and text role first, then pushes them to the parts, skipping a part that
// is null.
void UNorvaSettingsCoreUIButton::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	FLinearColor Fill = FLinearColor::Transparent;
	FLinearColor Outline = FLinearColor::Transparent;
	ERole TextRole = bEnabled ? ERole::Text : ERole::TextDisabled;
	switch (Variant)
	{
	// An enabled primary button is a solid accent without an outline; a disabled one loses the
	// fill and keeps only an outline.
	case EVariant::Primary:
		if (bEnabled)
		{
			Fill = bHovered ? NorvaSettingsCoreUI::LightenColor(View.GetColor(ERole::Accent), 0.1f) : View.GetColor(ERole::Accent);
			TextRole = ERole::OnAccent;
		}
		else
		{
			Outline = View.GetColor(ERole::Outline);
		}
		break;
	case EVariant::Danger:
		Outline = View.GetColor(bEnabled ? ERole::Danger : ERole::Outline);
		TextRole = bEnabled ? ERole::Danger : ERole::TextDisabled;
		break;
	case EVariant::Quiet: break;
	default: Outline = View.GetColor(bEnabled ? ERole::OutlineStrong : ERole::Outline); break;
	}
	// Primary is left out because its accent fill must stay. For the others, press and focus win
	// over hover.
	if (Variant != EVariant::Primary && bEnabled)
	{
		if (bPressed || bHasFocus)
		{
			Fill = View.GetColor(View.GetFocusedFillRole());
			// The Fill focus style puts the text on a focus fill, so even a Danger label switches
			// to the on-accent colour.
			if (View.GetFocusStyle() == ENorvaSettingsCoreUIFocusStyle::Fill)
			{
				TextRole = ERole::OnAccent;
			}
		}
		else if (bHovered)
		{
			Fill = View.GetColor(ERole::HoverFill);
		}
	}

	const bool bSquare = SquareSize > 0.f;
	if (Box)
	{
		// Each branch undoes what the other set, since SetSquareSize can switch shape at run time.
		// A square size of 40 at density 1.25 gives a 50 by 50 box.
		if (bSquare)
		{
			Box->SetMinDesiredWidth(0.f);
			Box->SetMinDesiredHeight(0.f);
			Box->SetWidthOverride(SquareSize * D);
			Box->SetHeightOverride(SquareSize * D);
		}
		else
		{
			Box->ClearWidthOverride();
			Box->ClearHeightOverride();
			Box->SetMinDesiredHeight(Sizes.ControlHeight * D);
			Box->SetMinDesiredWidth(120.f * D);
		}
	}
	if (Background)
	{
		Background->SetBrush(NorvaSettingsCoreUI::MakeThemeBoxBrush(View, ENorvaSettingsCoreUIRadius::Small, Fill, Outline,
			Outline.A > 0.f ? View.GetShape().ControlOutlineWidth : 0.f));
		// The border multiplies its brush by this colour, so white leaves the fill as computed.
		Background->SetBrushColor(FLinearColor::White);
		Background->SetPadding(bSquare ? FMargin(0.f) : FMargin(Sizes.Space5 * D, 0.f));
	}
	if (FocusFrame)
	{
		FocusFrame->SetRadius(ENorvaSettingsCoreUIRadius::Small);
		FocusFrame->SetGap(Variant == EVariant::Primary ? 2.f : 0.f);
		FocusFrame->SetFocusShown(bHasFocus);
	}
	if (LabelText)
	{
		NorvaSettingsCoreUI::StyleText(LabelText, View, ENorvaSettingsCoreUITextRole::Button, TextRole, 1.f);
		// Only the shown text changes while busy; Label keeps its value and returns on the next
		// pass after busy ends.
		LabelText->SetText(bBusy ? NSLOCTEXT("NorvaSettingsCoreUIButton", "Working", "Working") : Label);
	}
	// An icon without a label gets no trailing gap, which would push it off centre.
	const float Gap = !bSquare && !Label.IsEmpty() ? Sizes.Space2 * D : 0.f;
	if (IconImage)
	{
		IconImage->SetIcon(Icon);
		IconImage->SetColorRole(TextRole);
		// HitTestInvisible lets the pointer reach the button through the icon. While busy the
		// spinner takes the icon's place.
		IconImage->SetVisibility(Icon == ENorvaSettingsCoreUIIcon::None || bBusy ? ESlateVisibility::Collapsed : ESlateVisibility::HitTestInvisible);
		if (UHorizontalBoxSlot* IconSlot = Cast<UHorizontalBoxSlot>(IconImage->Slot))
		{
			IconSlot->SetPadding(FMargin(0.f, 0.f, Gap, 0.f));
		}
	}
	if (BusySpinner)
	{
		BusySpinner->SetColorRole(TextRole);
		BusySpinner->SetVisibility(bBusy ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
		if (UHorizontalBoxSlot* SpinnerSlot = Cast<UHorizontalBoxSlot>(BusySpinner->Slot))
		{
			SpinnerSlot->SetPadding(FMargin(0.f, 0.f, Gap, 0.f));
		}
	}
}

// Common end of mouse and key activation. A disabled or busy button answers with the error sound
// and notifies nobody; otherwise native listeners run before those of OnButtonClicked.
void UNorvaSettingsCoreUIButton::Activate()
{
	if (!bEnabled || bBusy)
	{
		PlayThemeSound(ENorvaSettingsCoreUISoundRole::Error);
		return;
	}
	PlayThemeSound(ENorvaSettingsCoreUISoundRole::Accept);
	OnClickedNative.Broadcast();
	OnButtonClicked.Broadcast();
}

void UNorvaSettingsCoreUIButton::SetBusy(bool bInBusy)
{
	// True only when the value changed, so setting the same state again causes no refresh. The
	// enabled, icon and variant setters work the same way.
	if (NorvaSettingsCoreUI::SetIfChanged(bBusy, bInBusy))
	{
		RefreshTheme();
	}
}

void UNorvaSettingsCoreUIButton::SetButtonEnabled(bool bInEnabled)
{
	if (NorvaSettingsCoreUI::SetIfChanged(bEnabled, bInEnabled))
	{
		RefreshTheme();
	}
}

void UNorvaSettingsCoreUIButton::SetIcon(ENorvaSettingsCoreUIIcon InIcon)
{
	if (NorvaSettingsCoreUI::SetIfChanged(Icon, InIcon))
	{
		RefreshTheme();
	}
}

void UNorvaSettingsCoreUIButton::SetVariant(ENorvaSettingsCoreUIButtonVariant InVariant)
{
	if (NorvaSettingsCoreUI::SetIfChanged(Variant, InVariant))
	{
		RefreshTheme();
	}
}

void UNorvaSettingsCoreUIButton::SetLabel(FText InLabel)
{
	Label = InLabel;
	if (LabelText)
	{
		LabelText->SetText(Label);
	}
}

void UNorvaSettingsCoreUIButton::SetSquareSize(float InSize)
{
	// Zero means not square, so a negative size also brings back the normal control size.
	SquareSize = FMath::Max(InSize, 0.f);
	RefreshTheme();
}

// Chains the buttons in array order and returns how many were linked. Nulls are dropped first so
// they leave no hole: for A, null, B, the next of A is B and the result is 2. Only the buttons
// passed in are changed.
int32 UNorvaSettingsCoreUIButton::LinkNavigation(const TArray<UNorvaSettingsCoreUIButton*>& Buttons, int32 Orientation)
{
	TArray<UNorvaSettingsCoreUIButton*> Linked;
	for (UNorvaSettingsCoreUIButton* Button : Buttons)
	{
		if (Button)
		{
			Linked.Add(Button);
		}
	}
	for (int32 Index = 0; Index < Linked.Num(); ++Index)
	{
		UNorvaSettingsCoreUIButton* Button = Linked[Index];
		Button->PreviousButton = Index > 0 ? Linked[Index - 1] : nullptr;
		Button->NextButton = Index + 1 < Linked.Num() ? Linked[Index + 1] : nullptr;
		Button->FirstButton = Linked[0];
		Button->LastButton = Linked.Last();
		// Zero means a left/right chain; every other value is stored as 1, an up/down chain.
		Button->LinkOrientation = Orientation == 0 ? 0 : 1;
		Button->bLinkedNavigation = true;
	}
	return Linked.Num();
}

void UNorvaSettingsCoreUIButton::DescribeForNarration(FNorvaSettingsCoreUINarrationItem& OutItem) const
{
	// A button without visible text, such as one with only an icon, is announced by its narration
	// label.
	OutItem.Name = Label.IsEmpty() ? NarrationLabel : Label;
	OutItem.Role = ENorvaSettingsCoreUINarrationRole::Button;
	if (!bEnabled)
	{
		OutItem.States.Add(NorvaSettingsCoreUINarrationPhrases::UnavailableState(FText::GetEmpty()));
	}
}

// Undoes the press scale and requests focus before Activate, so click listeners run after the
// focus request.
void UNorvaSettingsCoreUIButton::HandleClicked()
{
	NorvaSettingsCoreUI::TweenPressScale(this, false);
	FocusForPlayer(nullptr, EFocusCause::Mouse);
	Activate();
}

void UNorvaSettingsCoreUIButton::NativeOnAddedToFocusPath(const FFocusEvent& InFocusEvent)
{
	Super::NativeOnAddedToFocusPath(InFocusEvent);
	// When the helper returns false, neither the refresh nor the focus broadcast happens.
	if (!NorvaSettingsCoreUI::EnterFocusPath(*this, bHasFocus, InFocusEvent.GetCause()))
	{
		return;
	}
	RefreshTheme();
	OnFocusedNative.Broadcast();
}

void UNorvaSettingsCoreUIButton::NativeOnRemovedFromFocusPath(const FFocusEvent& InFocusEvent)
{
	Super::NativeOnRemovedFromFocusPath(InFocusEvent);
	bHasFocus = false;
	RefreshTheme();
}

// Unlinked buttons use the default navigation. A linked one answers each direction itself: along
// the chain it names the neighbour, and across it, or at an end without wrapping, it stops the
// move so focus stays put.
FNavigationReply UNorvaSettingsCoreUIButton::NativeOnNavigation(const FGeometry& MyGeometry, const FNavigationEvent& InNavigationEvent,
	const FNavigationReply& InDefaultReply)
{
	if (!bLinkedNavigation)
	{
		return Super::NativeOnNavigation(MyGeometry, InNavigationEvent, InDefaultReply);
	}
	const EUINavigation Direction = InNavigationEvent.GetNavigationType();
	const bool bVertical = LinkOrientation != 0;
	const bool bBackward = Direction == (bVertical ? EUINavigation::Up : EUINavigation::Left);
	const bool bForward = Direction == (bVertical ? EUINavigation::Down : EUINavigation::Right);
	UNorvaSettingsCoreUIButton* Target = nullptr;
	if (bBackward || bForward)
	{
		Target = (bBackward ? PreviousButton : NextButton).Get();
		// Wrapping goes to the opposite end: forward from the last of three reaches the first. In
		// a chain of one that end is this button, so there is no target.
		if (!Target && GetThemeView().GetBehaviour().bWrapNavigation)
		{
			UNorvaSettingsCoreUIButton* End = (bBackward ? LastButton : FirstButton).Get();
			Target = End != this ? End : nullptr;
		}
	}
	const TSharedPtr<SWidget> TargetWidget = Target ? Target->GetCachedWidget() : nullptr;
	// A target that has no Slate widget yet also stops the move.
	return TargetWidget ? FNavigationReply::Explicit(TargetWidget) : FNavigationReply::Stop();
}

FReply UNorvaSettingsCoreUIButton::NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
	// Key repeats are passed on to the base class, so holding the key activates once.
	if (!InKeyEvent.IsRepeat() && NorvaSettingsCoreUI::GetNavigationAction(InKeyEvent) == EUINavigationAction::Accept)
	{
		Activate();
		return FReply::Handled();
	}
	return Super::NativeOnKeyDown(InGeometry, InKeyEvent);
}

FReply UNorvaSettingsCoreUIButton::NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
	// The base handler must run first because bPressed is read after it.
	FReply Reply = Super::NativeOnMouseButtonDown(InGeometry, InMouseEvent);
	if (bPressed)
	{
		NorvaSettingsCoreUI::TweenPressScale(this, true);
	}
	return Reply;
}

FReply UNorvaSettingsCoreUIButton::NativeOnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
	// A button that already has focus skips this, so moving the pointer within it does not request
	// focus again.
	if (!bHasFocus && ShouldHoverMoveFocus(this, InMouseEvent))
	{
		FocusForPlayer(nullptr, EFocusCause::Mouse);
	}
	return Super::NativeOnMouseMove(InGeometry, InMouseEvent);
}

// Losing capture ends the press without a click, so the scale is restored here as well as in
// HandleClicked.
void UNorvaSettingsCoreUIButton::NativeOnMouseCaptureLost(const FCaptureLostEvent& CaptureLostEvent)
{
	Super::NativeOnMouseCaptureLost(CaptureLostEvent);
	NorvaSettingsCoreUI::TweenPressScale(this, false);
}
