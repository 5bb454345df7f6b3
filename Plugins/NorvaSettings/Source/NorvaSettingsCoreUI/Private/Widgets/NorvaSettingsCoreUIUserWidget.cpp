/*
 * Gives widgets their common behaviour: a default tree built in code, theming, input method
 * lookup, focus, sounds and clicks. RefreshTheme is the centre: it resolves the theme view and
 * hands it to ApplyTheme, and it runs before construction and on each change of the pressed state.
 * A theme change arrives through ThemeBinding, which is bound in NativeConstruct and released in
 * NativeDestruct. Where a theme preview applies to the widget, its input method and gamepad family
 * replace the player's real ones. Subclasses that override the native handlers must call the base
 * versions, which keep the hover, press and focus flags.
 */
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"

#include "Components/TextBlock.h"
#include "Framework/Application/SlateApplication.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"

UNorvaSettingsCoreUIUserWidget::UNorvaSettingsCoreUIUserWidget()
{
	// Code-only classes: nothing to tick or paint for script.
	bHasScriptImplementedTick = false;
	bHasScriptImplementedPaint = false;
}

// UUserWidget's Initialize returns false when the widget is already initialized, so the default
// tree is built at most once.
bool UNorvaSettingsCoreUIUserWidget::Initialize()
{
	if (!Super::Initialize())
	{
		return false;
	}
	// A designed tree (a subclass's own layout) is never replaced.
	if (WidgetTree && !WidgetTree->RootWidget)
	{
		BuildDefaultWidgetTree();
		// Tells subclasses that the layout is their own, so that they may set paddings and sizes
		// which a designed tree should keep.
		bTreeBuilt = WidgetTree->RootWidget != nullptr;
	}
	return true;
}

namespace
{
/** The text of the tree's text block of that name while it is shown; empty otherwise. */
FText ShownText(const UUserWidget& Widget, FName Name)
{
	const UTextBlock* Text = Cast<UTextBlock>(Widget.GetWidgetFromName(Name));
	if (!Text)
	{
		return FText::GetEmpty();
	}
	const ESlateVisibility Visibility = Text->GetVisibility();
	return Visibility == ESlateVisibility::Collapsed || Visibility == ESlateVisibility::Hidden ? FText::GetEmpty() : Text->GetText();
}
} // namespace

// Finds the texts by widget name: NameText first, then TitleText, and the accessible text when
// neither is shown with content. A collapsed or hidden block counts as empty, so the narration
// does not read what the player cannot see.
void UNorvaSettingsCoreUIUserWidget::DescribeForNarration(FNorvaSettingsCoreUINarrationItem& OutItem) const
{
	OutItem.Name = ShownText(*this, FName("NameText"));
	if (OutItem.Name.IsEmpty())
	{
		OutItem.Name = ShownText(*this, FName("TitleText"));
	}
	OutItem.Value = ShownText(*this, FName("ValueText"));
	if (OutItem.Name.IsEmpty())
	{
		OutItem.Name = GetAccessibleText();
	}
}

void UNorvaSettingsCoreUIUserWidget::RefreshTheme()
{
	// Marked before styling, so that the theme callback bound in NativeConstruct finds this
	// generation already applied and skips the widget.
	ThemeBinding.MarkCurrent();
	ApplyTheme(GetThemeView());
	// Outside a preview the player's real input method is the widgets' own to follow.
	const FNorvaSettingsCoreUIThemePreview* Preview = UNorvaSettingsCoreUIThemeSubsystem::FindPreview(this);
	if (!Preview)
	{
		return;
	}
	// The cache is filled before OnInputMethodChanged runs, so a handler that calls RefreshTheme
	// finds equal values and does not loop. The first pass in a preview always notifies, because
	// the cache is not valid yet.
	if (!bInputCacheValid || CachedInputMethod != Preview->InputMethod || CachedGamepadFamily != Preview->GamepadFamily)
	{
		CachedInputMethod = Preview->InputMethod;
		CachedGamepadFamily = Preview->GamepadFamily;
		bInputCacheValid = true;
		OnInputMethodChanged();
	}
}

FNorvaSettingsCoreUIThemeView UNorvaSettingsCoreUIUserWidget::GetThemeView() const
{
	return UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(this, ENorvaSettingsCoreUIDensity::Auto);
}

// A preview's choice comes first, then the owning player's device; without a device subsystem the
// answer is keyboard and mouse. GetGamepadFamily follows the same order and ends at Generic.
ENorvaSettingsCoreInputMethod UNorvaSettingsCoreUIUserWidget::GetInputMethod() const
{
	if (const FNorvaSettingsCoreUIThemePreview* Preview = UNorvaSettingsCoreUIThemeSubsystem::FindPreview(this))
	{
		return Preview->InputMethod;
	}
	const UNorvaSettingsCoreInputDeviceSubsystem* Devices = UNorvaSettingsCoreInputDeviceSubsystem::Get(GetOwningLocalPlayerOfWidget());
	return Devices ? Devices->GetInputMethod() : ENorvaSettingsCoreInputMethod::KeyboardMouse;
}

ENorvaSettingsCoreGamepadFamily UNorvaSettingsCoreUIUserWidget::GetGamepadFamily() const
{
	if (const FNorvaSettingsCoreUIThemePreview* Preview = UNorvaSettingsCoreUIThemeSubsystem::FindPreview(this))
	{
		return Preview->GamepadFamily;
	}
	const UNorvaSettingsCoreInputDeviceSubsystem* Devices = UNorvaSettingsCoreInputDeviceSubsystem::Get(GetOwningLocalPlayerOfWidget());
	return Devices ? Devices->GetGamepadFamily() : ENorvaSettingsCoreGamepadFamily::Generic;
}

// A null target means this widget. Nothing happens while the target has no Slate widget yet, so a
// call made before construction is lost and not postponed.
void UNorvaSettingsCoreUIUserWidget::FocusForPlayer(UWidget* Target, EFocusCause Cause)
{
	// A preview shows a screen; it never takes the player's focus.
	if (const FNorvaSettingsCoreUIThemePreview* Preview = UNorvaSettingsCoreUIThemeSubsystem::FindPreview(this); Preview && !Preview->bInteractive)
	{
		return;
	}
	const TSharedPtr<SWidget> SlateWidget = (Target ? Target : this)->GetCachedWidget();
	if (SlateWidget && FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().SetUserFocus(uint32(OwningPlayerIndex), SlateWidget, Cause);
	}
}

void UNorvaSettingsCoreUIUserWidget::PlayThemeSound(ENorvaSettingsCoreUISoundRole Role)
{
	if (UNorvaSettingsCoreUIThemeSubsystem* Subsystem = UNorvaSettingsCoreUIThemeSubsystem::Get())
	{
		Subsystem->PlayRoleSound(Role, OwningPlayerIndex, this);
	}
}

// A negative index becomes 0, so -1 means the first player. FocusForPlayer casts the index to
// unsigned, where -1 would turn into a huge number.
void UNorvaSettingsCoreUIUserWidget::SetOwningPlayerIndex(int32 InPlayerIndex) { OwningPlayerIndex = FMath::Max(InPlayerIndex, 0); }

// Requires real pointer movement: content that scrolls under a resting cursor also causes enter
// events, and these must not steal the focus. A null widget gives false.
bool UNorvaSettingsCoreUIUserWidget::ShouldHoverMoveFocus(const UNorvaSettingsCoreUIUserWidget* Widget, const FPointerEvent& PointerEvent)
{
	const FVector2D Delta = PointerEvent.GetCursorDelta();
	const bool bMoved = FMath::Abs(Delta.X) > 1e-4 || FMath::Abs(Delta.Y) > 1e-4;
	return Widget && bMoved && !PointerEvent.IsTouchEvent() && Widget->GetThemeView().GetBehaviour().bHoverMovesFocus && !Widget->IsUsingGamepad()
		&& !Widget->IsUsingTouch();
}

// Runs ahead of NativeConstruct, so the widget is styled before it is first shown.
void UNorvaSettingsCoreUIUserWidget::NativePreConstruct()
{
	Super::NativePreConstruct();
	RefreshTheme();
}

void UNorvaSettingsCoreUIUserWidget::NativeConstruct()
{
	Super::NativeConstruct();
	// The binding holds only a weak pointer, so it neither keeps the widget alive nor calls into
	// one that is gone.
	TWeakObjectPtr<UNorvaSettingsCoreUIUserWidget> WeakThis(this);
	ThemeBinding.Bind([WeakThis] {
		UNorvaSettingsCoreUIUserWidget* Widget = WeakThis.Get();
		// A widget that an owner already restyled for this change is not restyled twice.
		const UNorvaSettingsCoreUIThemeSubsystem* Subsystem = UNorvaSettingsCoreUIThemeSubsystem::Get();
		if (Widget && (!Subsystem || Widget->ThemeBinding.Generation != Subsystem->GetGeneration()))
		{
			Widget->OnThemeChanged();
		}
	});
}

void UNorvaSettingsCoreUIUserWidget::NativeDestruct()
{
	ThemeBinding.Unbind();
	Super::NativeDestruct();
}

void UNorvaSettingsCoreUIUserWidget::NativeOnAddedToFocusPath(const FFocusEvent& InFocusEvent)
{
	// Recorded before the base call, so code that runs from there can read them. Mouse focus sets
	// both flags, navigation only the first, and focus set directly by code neither.
	bFocusedByUser = InFocusEvent.GetCause() == EFocusCause::Mouse || InFocusEvent.GetCause() == EFocusCause::Navigation;
	bFocusedByMouse = InFocusEvent.GetCause() == EFocusCause::Mouse;
	Super::NativeOnAddedToFocusPath(InFocusEvent);
}

// The mouse is captured so that the release comes back here even when the pointer has left the
// widget; otherwise bPressed could stay set.
FReply UNorvaSettingsCoreUIUserWidget::NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
	if (!bClickable || InMouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
	{
		return Super::NativeOnMouseButtonDown(InGeometry, InMouseEvent);
	}
	bPressed = true;
	RefreshTheme();
	FReply Reply = FReply::Handled();
	if (const TSharedPtr<SWidget> SlateWidget = GetCachedWidget())
	{
		Reply.CaptureMouse(SlateWidget.ToSharedRef());
	}
	return Reply;
}

FReply UNorvaSettingsCoreUIUserWidget::NativeOnMouseButtonUp(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
	if (!bClickable || !bPressed || InMouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
	{
		return Super::NativeOnMouseButtonUp(InGeometry, InMouseEvent);
	}
	// Cleared before HandleClicked, so that a handler which changes or removes the widget finds it
	// no longer pressed.
	bPressed = false;
	RefreshTheme();
	// A press dragged off the widget and released there is no click.
	if (InGeometry.IsUnderLocation(InMouseEvent.GetScreenSpacePosition()))
	{
		HandleClicked();
	}
	return FReply::Handled().ReleaseMouseCapture();
}

// Covers a press that ends without a release, for example when the window loses the mouse. It
// clears the pressed look without a click; after a normal release bPressed is already false and
// nothing is restyled.
void UNorvaSettingsCoreUIUserWidget::NativeOnMouseCaptureLost(const FCaptureLostEvent& CaptureLostEvent)
{
	Super::NativeOnMouseCaptureLost(CaptureLostEvent);
	if (bPressed)
	{
		bPressed = false;
		RefreshTheme();
	}
}

void UNorvaSettingsCoreUIUserWidget::NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
	Super::NativeOnMouseEnter(InGeometry, InMouseEvent);
	// Set before the notification, because an OnHoverChanged override may restyle from this flag.
	bHovered = true;
	OnHoverChanged(true);
}

void UNorvaSettingsCoreUIUserWidget::NativeOnMouseLeave(const FPointerEvent& InMouseEvent)
{
	Super::NativeOnMouseLeave(InMouseEvent);
	bHovered = false;
	OnHoverChanged(false);
}
