/*
 * Builds the widget that holds a player's screens and toasts, and shows it through one of three
 * adapters: directly in the game viewport, inside a Common UI container, or in a panel handed to
 * the adapter. The adapters answer the same calls: AddHost may be repeated and returns true when
 * the host is already in place, RemoveHost ignores a host that is not there, and GetAreaSize gives
 * zero when it cannot tell the size. Focus and the Back key that reach the host go on to the top
 * screen of the stack, and bBlocking decides whether leftover keys and stick input stop here.
 */
#include "Screens/NorvaSettingsCoreUIHost.h"

#include "Blueprint/GameViewportSubsystem.h"
#include "Blueprint/WidgetTree.h"
#include "Components/CanvasPanelSlot.h"
#include "Components/Panels.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/UserInterfaceSettings.h"
#include "Framework/Application/SlateApplication.h"
#include "Narration/NorvaSettingsCoreUINarrationSubsystem.h"
#include "NorvaSettingsCoreUISettings.h"
#include "Screens/NorvaSettingsCoreUICommonUI.h"
#include "Screens/NorvaSettingsCoreUIFocusScope.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Screens/NorvaSettingsCoreUIToast.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

// --- Host widget ---

void UNorvaSettingsCoreUIHost::BuildDefaultWidgetTree()
{
	UOverlay* Root = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass(), TEXT("HostRoot"));
	WidgetTree->RootWidget = Root;
	// An overlay draws later children on top, so this layer must be added before the toast layer
	// for toasts to appear over screens.
	ScreenLayer = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass(), TEXT("ScreenLayer"));
	UOverlaySlot* LayerSlot = Root->AddChildToOverlay(ScreenLayer);
	LayerSlot->SetHorizontalAlignment(HAlign_Fill);
	LayerSlot->SetVerticalAlignment(VAlign_Fill);
	LayerSlot->SetPadding(FMargin(0.f));
	// The blocker is unseen because of its colours, not its visibility: once made visible it can
	// still be hit by the pointer. As the first child of the screen layer it lies below screens
	// added later, and it starts collapsed so that it blocks nothing.
	InputBlocker = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), TEXT("InputBlocker"));
	FSlateBrush Clear;
	Clear.TintColor = FSlateColor(FLinearColor::Transparent);
	InputBlocker->SetBrush(Clear);
	InputBlocker->SetBrushColor(FLinearColor::Transparent);
	InputBlocker->SetVisibility(ESlateVisibility::Collapsed);
	UOverlaySlot* BlockerSlot = ScreenLayer->AddChildToOverlay(InputBlocker);
	BlockerSlot->SetHorizontalAlignment(HAlign_Fill);
	BlockerSlot->SetVerticalAlignment(VAlign_Fill);
	BlockerSlot->SetPadding(FMargin(0.f));
	ToastLayer = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIToastLayer>(UNorvaSettingsCoreUIToastLayer::StaticClass(), TEXT("ToastLayer"));
	// The layer covers the screens: only its toasts may take the pointer from them.
	ToastLayer->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
	UOverlaySlot* ToastSlot = Root->AddChildToOverlay(ToastLayer);
	ToastSlot->SetHorizontalAlignment(HAlign_Fill);
	ToastSlot->SetVerticalAlignment(VAlign_Fill);
	ToastSlot->SetPadding(FMargin(0.f));
}

void UNorvaSettingsCoreUIHost::RemoveScreen(UNorvaSettingsCoreUIScreen* Screen)
{
	// The parent check leaves a screen alone when it has already moved to another parent.
	if (Screen && ScreenLayer && Screen->GetParent() == ScreenLayer)
	{
		ScreenLayer->RemoveChild(Screen);
	}
}

void UNorvaSettingsCoreUIHost::CollectScreenRects(TArray<FNorvaSettingsCoreUIScreenPartRect>& OutRects) const
{
	// The list is emptied even when there is no screen layer, so a caller never reads rectangles
	// from an earlier call.
	OutRects.Reset();
	if (!ScreenLayer)
	{
		return;
	}
	for (UWidget* Child : ScreenLayer->GetAllChildren())
	{
		// The input blocker is a child of this layer too; the cast filters it out.
		const UNorvaSettingsCoreUIScreen* Screen = Cast<UNorvaSettingsCoreUIScreen>(Child);
		if (Screen && Screen->GetVisibility() != ESlateVisibility::Collapsed && Screen->GetVisibility() != ESlateVisibility::Hidden)
		{
			Screen->CollectPartRects(OutRects);
		}
	}
}

bool UNorvaSettingsCoreUIHost::AreChildrenAccessible() const { return !bScreenReader; }

TSharedRef<SWidget> UNorvaSettingsCoreUIHost::RebuildWidget()
{
	const TSharedRef<SWidget> Built = Super::RebuildWidget();
	// Each rebuild makes a new Slate widget and so a new scope, which is why the accessibility
	// state is applied again here. The scope is null when the built widget is not of the type that
	// can be wrapped.
	FocusScope = NorvaSettingsCoreUI::WrapContentInFocusScope(Built);
	if (FocusScope)
	{
		FocusScope->SetCanChildrenBeAccessible(!bScreenReader);
	}
	// The outer widget is returned, not the scope: the scope already sits inside it.
	return Built;
}

void UNorvaSettingsCoreUIHost::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	// Holding on to the scope would keep its Slate widgets alive after the release.
	FocusScope.Reset();
}

void UNorvaSettingsCoreUIHost::NativeConstruct()
{
	Super::NativeConstruct();
	UNorvaSettingsCoreUINarrationSubsystem* Found = UNorvaSettingsCoreUINarrationSubsystem::GetForWidget(this);
	// Construct can run again on the same widget. Binding only when the subsystem differs keeps
	// one listener, and the old one is dropped first.
	if (Found != Narration.Get())
	{
		StopListeningToNarration();
		Narration = Found;
		if (Found)
		{
			NarrationHandle = Found->OnNarrationRefreshed.AddUObject(this, &UNorvaSettingsCoreUIHost::RefreshAccessibility);
		}
	}
	// Runs even without a subsystem, which then counts as no screen reader.
	RefreshAccessibility();
}

void UNorvaSettingsCoreUIHost::NativeDestruct()
{
	StopListeningToNarration();
	Super::NativeDestruct();
	// Broadcast last, so listeners meet a host that has finished its own teardown.
	OnHostDestructed.Broadcast();
}

void UNorvaSettingsCoreUIHost::StopListeningToNarration()
{
	// The pointer is weak: if the subsystem is already gone there is nothing to unbind, and both
	// fields are still cleared.
	if (UNorvaSettingsCoreUINarrationSubsystem* Old = Narration.Get())
	{
		Old->OnNarrationRefreshed.Remove(NarrationHandle);
	}
	NarrationHandle.Reset();
	Narration.Reset();
}

void UNorvaSettingsCoreUIHost::RefreshAccessibility()
{
	const UNorvaSettingsCoreUINarrationSubsystem* Subsystem = Narration.Get();
	// The screen-reader voice announces the menus already: the platform must not read them twice.
	bScreenReader = Subsystem && Subsystem->IsNarrationOn() && Subsystem->IsScreenReaderInUse();
	if (FocusScope)
	{
		FocusScope->SetCanChildrenBeAccessible(!bScreenReader);
	}
}

FReply UNorvaSettingsCoreUIHost::NativeOnFocusReceived(const FGeometry& InGeometry, const FFocusEvent& InFocusEvent)
{
	const UNorvaSettingsCoreUIStackSubsystem* Owner = Stack.Get();
	if (UNorvaSettingsCoreUIScreen* Top = Owner ? Owner->GetTopScreen() : nullptr)
	{
		// A target without a Slate widget cannot take focus yet, so the host then falls back to
		// the default handling.
		if (UWidget* Target = Top->GetFocusTarget(); Target && Target->GetCachedWidget())
		{
			return FReply::Handled().SetUserFocus(Target->GetCachedWidget().ToSharedRef(), InFocusEvent.GetCause());
		}
	}
	return Super::NativeOnFocusReceived(InGeometry, InFocusEvent);
}

FReply UNorvaSettingsCoreUIHost::NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
	// Repeats are skipped so that holding the key down closes one screen, not the whole stack. If
	// the top screen does not handle Back, the key goes on to the checks below.
	if (!InKeyEvent.IsRepeat() && NorvaSettingsCoreUI::GetNavigationAction(InKeyEvent) == EUINavigationAction::Back)
	{
		const UNorvaSettingsCoreUIStackSubsystem* Owner = Stack.Get();
		UNorvaSettingsCoreUIScreen* Top = Owner ? Owner->GetTopScreen() : nullptr;
		if (Top && Top->HandleBack())
		{
			return FReply::Handled();
		}
	}
	if (!bBlocking)
	{
		return Super::NativeOnKeyDown(InGeometry, InKeyEvent);
	}
	// Keys never reach the game while a Menu screen is drawn; a navigation key still moves focus.
	FReply Reply = FReply::Handled();
	const EUINavigation Direction = FSlateApplication::IsInitialized() ? FSlateApplication::Get().GetNavigationDirectionFromKey(InKeyEvent) : EUINavigation::Invalid;
	if (Direction != EUINavigation::Invalid)
	{
		Reply.SetNavigation(Direction, InKeyEvent.GetKey().IsGamepadKey() ? ENavigationGenesis::Controller : ENavigationGenesis::Keyboard);
	}
	return Reply;
}

FReply UNorvaSettingsCoreUIHost::NativeOnAnalogValueChanged(const FGeometry& InGeometry, const FAnalogInputEvent& InAnalogEvent)
{
	const FReply Reply = Super::NativeOnAnalogValueChanged(InGeometry, InAnalogEvent);
	// The base class goes first; just what it leaves unhandled is swallowed, and only while
	// blocking.
	return (!Reply.IsEventHandled() && bBlocking) ? FReply::Handled() : Reply;
}

// --- Placement helpers ---

namespace
{
// Origin and Size are fractions of the viewport, so they can serve as anchors; with zero offsets
// the widget stretches between them. A player on the right half has origin (0.5, 0) and size (0.5,
// 1), which gives the anchors 0.5, 0, 1, 1.
FGameViewportWidgetSlot PlayerRectSlot(const ULocalPlayer& Player, int32 ZOrder)
{
	FGameViewportWidgetSlot Slot;
	Slot.Anchors = FAnchors(float(Player.Origin.X), float(Player.Origin.Y), float(Player.Origin.X + Player.Size.X), float(Player.Origin.Y + Player.Size.Y));
	Slot.Offsets = FMargin(0.f);
	Slot.Alignment = FVector2D::ZeroVector;
	Slot.ZOrder = ZOrder;
	Slot.bAutoRemoveOnWorldRemoved = true;
	return Slot;
}

FGameViewportWidgetSlot FullSlot(int32 ZOrder)
{
	FGameViewportWidgetSlot Slot;
	Slot.Anchors = FAnchors(0.f, 0.f, 1.f, 1.f);
	Slot.ZOrder = ZOrder;
	Slot.bAutoRemoveOnWorldRemoved = true;
	return Slot;
}

bool HasViewportWidget(const ULocalPlayer* Player)
{
	return Player && Player->ViewportClient && Player->ViewportClient->GetGameViewportWidget();
}

/** The viewport in Slate units, optionally cut to the player's split-screen share. */
FVector2D ScaledViewportArea(const ULocalPlayer* Player, bool bPlayerShare)
{
	if (!Player || !Player->ViewportClient)
	{
		return FVector2D::ZeroVector;
	}
	FVector2D Pixels;
	Player->ViewportClient->GetViewportSize(Pixels);
	if (Pixels.X <= 0.0 || Pixels.Y <= 0.0)
	{
		return FVector2D::ZeroVector;
	}
	const float Scale = GetDefault<UUserInterfaceSettings>()->GetDPIScaleBasedOnSize(FIntPoint(int32(Pixels.X), int32(Pixels.Y)));
	if (Scale <= 0.f)
	{
		return FVector2D::ZeroVector;
	}
	// Pixels divided by the DPI scale give Slate units: 3840 x 2160 at scale 2 is 1920 x 1080. For
	// a player with size (0.5, 1) the share is then 960 x 1080.
	FVector2D Area = Pixels / double(Scale);
	if (bPlayerShare)
	{
		Area *= Player->Size;
	}
	return Area;
}
} // namespace

// --- Viewport adapter ---

bool FNorvaSettingsCoreUIViewportHostAdapter::AddHost(UNorvaSettingsCoreUIHost* Host, ULocalPlayer* LocalPlayer)
{
	UGameViewportSubsystem* Viewport = UGameViewportSubsystem::Get();
	if (!Viewport || !Host || !HasViewportWidget(LocalPlayer))
	{
		return false;
	}
	if (Viewport->IsWidgetAdded(Host))
	{
		return true;
	}
	const UNorvaSettingsCoreUISettings* Settings = UNorvaSettingsCoreUISettings::Get();
	// Three placements: an above-game host is cut to the player's rectangle by its anchors, the
	// Player layer uses full anchors within the area the viewport keeps for that player, and the
	// last case covers the whole viewport.
	if (Host->bAboveGame)
	{
		return Viewport->AddWidget(Host, PlayerRectSlot(*LocalPlayer, Settings->GetAboveGameZOrder()));
	}
	if (Settings->ScreenLayer == ENorvaSettingsCoreUIScreenLayer::Player)
	{
		return Viewport->AddWidgetForPlayer(Host, LocalPlayer, FullSlot(0));
	}
	return Viewport->AddWidget(Host, FullSlot(Settings->GetViewportZOrder()));
}

void FNorvaSettingsCoreUIViewportHostAdapter::RemoveHost(UNorvaSettingsCoreUIHost* Host)
{
	UGameViewportSubsystem* Viewport = UGameViewportSubsystem::Get();
	if (Viewport && Host && Viewport->IsWidgetAdded(Host))
	{
		Viewport->RemoveWidget(Host);
	}
}

bool FNorvaSettingsCoreUIViewportHostAdapter::IsHostShown(const UNorvaSettingsCoreUIHost* Host) const
{
	const UGameViewportSubsystem* Viewport = UGameViewportSubsystem::Get();
	return Viewport && Host && Viewport->IsWidgetAdded(Host);
}

FVector2D FNorvaSettingsCoreUIViewportHostAdapter::GetAreaSize(const UNorvaSettingsCoreUIHost* Host, const ULocalPlayer* LocalPlayer) const
{
	if (!UGameViewportSubsystem::Get() || !Host)
	{
		return FVector2D::ZeroVector;
	}
	// Must match the placement chosen in AddHost: the first two cases there cover the player's
	// share, the last one the full viewport.
	const bool bPlayerShare = UNorvaSettingsCoreUISettings::Get()->ScreenLayer == ENorvaSettingsCoreUIScreenLayer::Player || Host->bAboveGame;
	return ScaledViewportArea(LocalPlayer, bPlayerShare);
}

void FNorvaSettingsCoreUIViewportHostAdapter::UpdatePlacement(UNorvaSettingsCoreUIHost* Host, ULocalPlayer* LocalPlayer)
{
	UGameViewportSubsystem* Viewport = UGameViewportSubsystem::Get();
	// Only the above-game slot has the player's rectangle written into its anchors, so only it
	// must be set again when the split-screen layout changes.
	if (Viewport && Host && LocalPlayer && Host->bAboveGame && Viewport->IsWidgetAdded(Host))
	{
		Viewport->SetWidgetSlot(Host, PlayerRectSlot(*LocalPlayer, UNorvaSettingsCoreUISettings::Get()->GetAboveGameZOrder()));
	}
}

// --- Common UI adapter ---

bool FNorvaSettingsCoreUICommonUIHostAdapter::AddHost(UNorvaSettingsCoreUIHost* Host, ULocalPlayer* LocalPlayer)
{
	UGameViewportSubsystem* Viewport = UGameViewportSubsystem::Get();
	if (!Viewport || !Host || !HasViewportWidget(LocalPlayer))
	{
		return false;
	}
	if (IsHostShown(Host))
	{
		return true;
	}
	UClass* ContainerClass = FNorvaSettingsCoreUICommonUIBridge::LoadHostClass();
	UUserWidget* NewContainer = ContainerClass ? NorvaSettingsCoreUI::CreateWidgetForPlayer(ContainerClass, LocalPlayer) : nullptr;
	if (!NewContainer)
	{
		return false;
	}
	// The host goes into the container's panel or, without one, becomes the root of its widget
	// tree. Either must happen before AddWidget, because the Slate widgets are built from the tree
	// at that point.
	if (UPanelWidget* Panel = FNorvaSettingsCoreUICommonUIBridge::FindHostPanel(NewContainer))
	{
		if (UOverlaySlot* Slot = Cast<UOverlaySlot>(Panel->AddChild(Host)))
		{
			Slot->SetHorizontalAlignment(HAlign_Fill);
			Slot->SetVerticalAlignment(VAlign_Fill);
		}
	}
	else if (NewContainer->WidgetTree)
	{
		NewContainer->WidgetTree->RootWidget = Host;
	}
	// Focus given to the container lands on the host, which passes it to the top screen.
	NewContainer->SetDesiredFocusWidget(Host);
	if (!Viewport->AddWidget(NewContainer, PlayerRectSlot(*LocalPlayer, UNorvaSettingsCoreUISettings::Get()->GetAboveGameZOrder())))
	{
		return false;
	}
	// The fields are set only once the container is in the viewport, so IsHostShown stays false
	// after a failed add. Activation comes last, on a container that is already placed.
	Container.Reset(NewContainer);
	PlacedHost = Host;
	FNorvaSettingsCoreUICommonUIBridge::SetWidgetActive(NewContainer, true);
	return true;
}

void FNorvaSettingsCoreUICommonUIHostAdapter::RemoveHost(UNorvaSettingsCoreUIHost* Host)
{
	UUserWidget* Held = Container.Get();
	// A host other than the placed one must not tear down the container.
	if (!Held || !Host || PlacedHost.Get() != Host)
	{
		return;
	}
	FNorvaSettingsCoreUICommonUIBridge::SetWidgetActive(Held, false);
	if (UGameViewportSubsystem* Viewport = UGameViewportSubsystem::Get(); Viewport && Viewport->IsWidgetAdded(Held))
	{
		Viewport->RemoveWidget(Held);
	}
	// Undoes whichever placement AddHost chose: a host in a panel has a parent, a host used as the
	// root has none and must be cleared from the tree. Otherwise the discarded container would
	// still refer to it.
	if (Host->GetParent())
	{
		Host->RemoveFromParent();
	}
	else if (Held->WidgetTree && Held->WidgetTree->RootWidget == Host)
	{
		Held->WidgetTree->RootWidget = nullptr;
	}
	Container.Reset();
	PlacedHost.Reset();
}

bool FNorvaSettingsCoreUICommonUIHostAdapter::IsHostShown(const UNorvaSettingsCoreUIHost* Host) const
{
	const UGameViewportSubsystem* Viewport = UGameViewportSubsystem::Get();
	// The container is what the viewport knows, so it is looked up there instead of the host.
	return Container.Get() && Host && PlacedHost.Get() == Host && Viewport && Viewport->IsWidgetAdded(Container.Get());
}

FVector2D FNorvaSettingsCoreUICommonUIHostAdapter::GetAreaSize(const UNorvaSettingsCoreUIHost* Host, const ULocalPlayer* LocalPlayer) const
{
	return (UGameViewportSubsystem::Get() && Host) ? ScaledViewportArea(LocalPlayer, true) : FVector2D::ZeroVector;
}

void FNorvaSettingsCoreUICommonUIHostAdapter::UpdatePlacement(UNorvaSettingsCoreUIHost* Host, ULocalPlayer* LocalPlayer)
{
	UGameViewportSubsystem* Viewport = UGameViewportSubsystem::Get();
	if (Viewport && LocalPlayer && IsHostShown(Host))
	{
		// The slot belongs to the container; the host fills it and moves along.
		Viewport->SetWidgetSlot(Container.Get(), PlayerRectSlot(*LocalPlayer, UNorvaSettingsCoreUISettings::Get()->GetAboveGameZOrder()));
	}
}

// --- Panel adapter ---

bool FNorvaSettingsCoreUIPanelHostAdapter::AddHost(UNorvaSettingsCoreUIHost* Host, ULocalPlayer* /*LocalPlayer*/)
{
	UPanelWidget* Target = Panel.Get();
	if (!Target || !Host)
	{
		return false;
	}
	if (Host->GetParent() == Target)
	{
		return true;
	}
	UPanelSlot* Slot = Target->AddChild(Host);
	// Overlay and canvas slots do not fill their panel by default, so they are stretched here. In
	// other panel types the slot keeps its own defaults.
	if (UOverlaySlot* Overlay = Cast<UOverlaySlot>(Slot))
	{
		Overlay->SetHorizontalAlignment(HAlign_Fill);
		Overlay->SetVerticalAlignment(VAlign_Fill);
	}
	else if (UCanvasPanelSlot* Canvas = Cast<UCanvasPanelSlot>(Slot))
	{
		Canvas->SetAnchors(FAnchors(0.f, 0.f, 1.f, 1.f));
		Canvas->SetOffsets(FMargin(0.f));
	}
	// AddChild gives null when the panel cannot take another child, such as a single-child widget
	// that is already full.
	return Slot != nullptr;
}

void FNorvaSettingsCoreUIPanelHostAdapter::RemoveHost(UNorvaSettingsCoreUIHost* Host)
{
	// A host that was since moved to another parent stays there.
	if (Host && Panel.Get() && Host->GetParent() == Panel.Get())
	{
		Host->RemoveFromParent();
	}
}

bool FNorvaSettingsCoreUIPanelHostAdapter::IsHostShown(const UNorvaSettingsCoreUIHost* Host) const
{
	return Host && Panel.Get() && Host->GetParent() == Panel.Get();
}

FVector2D FNorvaSettingsCoreUIPanelHostAdapter::GetAreaSize(const UNorvaSettingsCoreUIHost* /*Host*/, const ULocalPlayer* /*LocalPlayer*/) const
{
	const UPanelWidget* Target = Panel.Get();
	// This is the size from the panel's last layout, so it is zero until the panel has been
	// arranged once.
	return Target ? Target->GetCachedGeometry().GetLocalSize() : FVector2D::ZeroVector;
}
