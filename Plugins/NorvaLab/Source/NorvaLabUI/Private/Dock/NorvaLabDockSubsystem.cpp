/*
 * Decides for one local player which dock form applies, which hints, cards, strip and panel go
 * with it, and how much height open screens leave free at the bottom. Events from the screen
 * stack, guide, viewport and player controller lead to Refresh, which gathers a situation, turns
 * it into a layout and applies that to the widgets. The docks share one input preprocessor, made
 * by the first Initialize and dropped by the last Deinitialize; it finds the player from the
 * event's user index. The host adapter reads the stored layout's inset, so Refresh stores the
 * layout before asking the stack to measure again.
 */
#include "Dock/NorvaLabDockSubsystem.h"

#include "Blueprint/GameViewportSubsystem.h"
#include "Blueprint/UserWidget.h"
#include "Dock/NorvaLabDock.h"
#include "Dock/NorvaLabLabKeyProcessor.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/UserInterfaceSettings.h"
#include "Framework/Application/SlateApplication.h"
#include "Game/NorvaLabPlayerController.h"
#include "Guide/NorvaLabGuideChapter.h"
#include "Guide/NorvaLabGuideStep.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "Guide/NorvaLabGuideUISubsystem.h"
#include "Guide/NorvaLabHighlightLayer.h"
#include "Layout/WidgetPath.h"
#include "Menus/NorvaLabMenuScreens.h"
#include "NorvaLabFunctions.h"
#include "NorvaSettingsCoreUISettings.h"
#include "Panel/NorvaLabDockPanelScreen.h"
#include "Products/NorvaLabProduct.h"
#include "Products/NorvaLabProductSubsystem.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Showpiece/NorvaLabShowpieceSubsystem.h"
#include "Templates/UnrealTemplate.h"
#include "Tester/NorvaLabInputTester.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "UnrealClient.h"
#include "Widgets/SViewport.h"

namespace
{
/** The panel fits in the dock from this view size on, times the density. */
constexpr float PanelMinWidth = 1128.f;
constexpr float PanelMinHeight = 944.f;

// Counts initialised docks across the whole process, not per game instance. The step from 0 to 1
// creates the shared processor and the step back to 0 drops it.
int32& LiveDocks()
{
	static int32 Count = 0;
	return Count;
}

// Returned by reference because Initialize fills the pointer and Deinitialize resets it in place.
TSharedPtr<FNorvaLabLabKeyProcessor>& SharedProcessor()
{
	// Never destroyed: an engine torn down with the program's statics still
	// deinitialises its docks, which let go of the processor then.
	static TSharedPtr<FNorvaLabLabKeyProcessor>* Processor = new TSharedPtr<FNorvaLabLabKeyProcessor>();
	return *Processor;
}

bool HasGameLayer(const ULocalPlayer* Player)
{
	// The player needs both a viewport client and a built viewport widget, so adding can be
	// refused early in start-up; a later Refresh tries again.
	return Player && Player->ViewportClient && Player->ViewportClient->GetGameViewportWidget();
}

bool FitsPanel(const FVector2D& ViewSize, float Density)
{
	// The floor keeps a zero or negative density from making the panel fit any view. With density
	// 1.25 the panel needs 1410 x 1180, so a 1920 x 1080 view that fits at density 1 no longer
	// does. An unknown, zero view size does not fit at any density.
	const float K = FMath::Max(Density, 0.1f);
	return ViewSize.X >= PanelMinWidth * K && ViewSize.Y >= PanelMinHeight * K;
}

// Looks through the whole stack, not just its top, so a panel screen covered by another one still
// counts as open.
bool IsPanelScreenOpen(const UNorvaSettingsCoreUIStackSubsystem* Stack)
{
	if (!Stack)
	{
		return false;
	}
	for (const UNorvaSettingsCoreUIScreen* Screen : Stack->GetScreens())
	{
		// A screen can still be listed while its bClosed flag is set; such a screen counts as
		// gone.
		if (Screen && Screen->IsA<UNorvaLabDockPanelScreen>() && !Screen->bClosed)
		{
			return true;
		}
	}
	return false;
}

/** Whether Widget is Ancestor or lies inside it. */
bool IsInside(TSharedPtr<SWidget> Widget, const TSharedPtr<SWidget>& Ancestor)
{
	// The walk ends at a widget without a parent. A null Widget or Ancestor skips the loop and
	// gives false, so two nulls do not count as a match.
	for (; Widget && Ancestor; Widget = Widget->GetParentWidget())
	{
		if (Widget == Ancestor)
		{
			return true;
		}
	}
	return false;
}

// The user index is part of the key so that two players holding the same key stay apart, as "0:F6"
// and "1:F6".
FString DownKey(uint32 UserIndex, const FKey& Key) { return FString::Printf(TEXT("%d:%s"), int32(UserIndex), *Key.GetFName().ToString()); }

// Shift is left out here because it may be pressed or released between a key's down and up, and
// both must still lead to the same entry.
bool IsLabKeyIgnoringShift(const FKey& Key) { return Key == EKeys::F6 || Key == EKeys::Gamepad_RightTrigger; }
} // namespace

// --- Free functions ---

namespace NorvaLabUI
{
// Works from the situation alone and touches no live objects. The order of the tests sets the
// priority: not in play or a product screen on top beats a hidden guide, which beats an open
// screen, which beats plain play.
FNorvaLabDockLayout MakeDockLayout(const FNorvaLabDockSituation& S, ENorvaLabDockForm& OutForm)
{
	const float K = FMath::Max(S.Density, 0.1f);
	// The moment after a finished step still counts as guide content, even if no chapter is active
	// for the player any more.
	const bool bGuideShown = S.bChapterForPlayer || S.bStepDoneShown;
	if (!S.bInPlay || S.bProductScreenOnTop)
	{
		OutForm = ENorvaLabDockForm::None;
	}
	else if (S.bGuideHidden)
	{
		OutForm = ENorvaLabDockForm::Hidden;
	}
	else if (S.bScreenOpen)
	{
		OutForm = ENorvaLabDockForm::Screen;
	}
	else
	{
		OutForm = ENorvaLabDockForm::Play;
	}
	const bool bPlay = OutForm == ENorvaLabDockForm::Play;
	const bool bScreen = OutForm == ENorvaLabDockForm::Screen;

	FNorvaLabDockLayout L;
	// A running tour hides the hints, the step card and the strip in play, but does not affect the
	// panel or the strip under an open screen.
	L.bShowHints = bPlay && !S.bTourActive;
	L.bShowPanelHint = L.bShowHints && S.bGuidePlayer;
	L.bShowStepCard = bPlay && !S.bTourActive && S.bGuidePlayer && bGuideShown && !S.bShowTester;
	// With the input tester open the strip takes the step card's place.
	L.bShowStrip = (bScreen && S.bGuidePlayer && bGuideShown) || (bPlay && !S.bTourActive && S.bGuidePlayer && bGuideShown && S.bShowTester);
	// The step card and the strip exclude each other: the card needs the Play form with the tester
	// closed, the strip needs the Screen form or the tester open.
	L.bStripInPlay = L.bShowStrip && bPlay;
	L.bShowNextChoice = L.bShowStrip && !S.bPanelScreenOpen;
	// The panel goes with either shown form, but gives way to a menu on top and to a view too
	// small for it. HandleLabKey makes the same two checks before it asks for the docked panel.
	L.bShowPanel = (bPlay || bScreen) && S.bGuidePlayer && S.bPanelWanted && !S.bMenuOnTop && FitsPanel(S.ViewSize, S.Density);
	// The strip carries the panel hint just when no separate panel hint is shown and the panel is
	// open neither in the dock nor as a screen.
	L.bShowStripPanelHint = L.bShowStrip && !L.bShowPanel && !S.bPanelScreenOpen && !L.bShowPanelHint;
	if (L.bShowStrip)
	{
		const double Height = S.ViewSize.Y;
		// The height steps compare the unscaled view height and density scales the result: a view
		// 720 high at density 1.25 gives 72 * 1.25 = 90. An unknown height of 0 takes the largest
		// strip instead of falling into the smallest step.
		L.StripHeight = (Height <= 0.0 ? 88.f : Height < 440.0 ? 48.f : Height < 800.0 ? 72.f : 88.f) * K;
	}
	L.PanelHeight = L.bShowPanel ? 256.f * K : 0.f;
	// Screens are pushed up only in the Screen form. With a 1920 x 1080 view at density 1 and both
	// parts shown, that is 256 + 88 = 344. In play the panel and strip lie over the game and
	// reserve nothing.
	L.ScreenInset = bScreen ? L.PanelHeight + L.StripHeight : 0.f;
	return L;
}

// Gives the player's share of the viewport in DPI-scaled units, not pixels. A 3840 x 2160 viewport
// at scale 2 is 1920 x 1080, and a player with Size (0.5, 1) gets 960 x 1080. Zero means the size
// is not known, and callers test for that.
FVector2D GetPlayerViewSize(const ULocalPlayer* LocalPlayer)
{
	if (!LocalPlayer || !LocalPlayer->ViewportClient)
	{
		return FVector2D::ZeroVector;
	}
	FVector2D Pixels;
	LocalPlayer->ViewportClient->GetViewportSize(Pixels);
	if (Pixels.X <= 0.0 || Pixels.Y <= 0.0)
	{
		return FVector2D::ZeroVector;
	}
	// The scale comes from the full viewport, so the split-screen share must be applied after it;
	// taking the scale from the share would give split players a different one.
	const float Scale = GetDefault<UUserInterfaceSettings>()->GetDPIScaleBasedOnSize(FIntPoint(int32(Pixels.X), int32(Pixels.Y)));
	if (Scale <= 0.f)
	{
		return FVector2D::ZeroVector;
	}
	FVector2D View = Pixels / double(Scale);
	View *= LocalPlayer->Size;
	return View;
}

// Several worlds can run in one process, as with play in editor, and their players may share a
// user index. The search therefore prefers the world that holds this user's focus and takes the
// first match in context order only as a fallback.
ULocalPlayer* FindLocalPlayerForUser(uint32 UserIndex)
{
	if (!GEngine)
	{
		return nullptr;
	}
	const TArray<FWorldContext*> Contexts = GEngine->GetWorldContexts();
	// Matches on the screen stack's user index, not on the player's place in the list, so a player
	// without a stack is skipped.
	const auto FindIn = [UserIndex](const UGameInstance* GameInstance) -> ULocalPlayer* {
		if (!GameInstance)
		{
			return nullptr;
		}
		for (ULocalPlayer* Player : GameInstance->GetLocalPlayers())
		{
			const UNorvaSettingsCoreUIStackSubsystem* Stack = UNorvaSettingsCoreUIStackSubsystem::Get(Player);
			if (Stack && Stack->GetUserIndex() == int32(UserIndex))
			{
				return Player;
			}
		}
		return nullptr;
	};

	// The context whose viewport holds the user's focus goes first.
	const TSharedPtr<SWidget> Focused = FSlateApplication::IsInitialized() ? FSlateApplication::Get().GetUserFocusedWidget(UserIndex) : nullptr;
	const FWorldContext* Focus = nullptr;
	if (Focused)
	{
		for (const FWorldContext* Context : Contexts)
		{
			if (Context && Context->GameViewport && IsInside(Focused, Context->GameViewport->GetGameViewportWidget()))
			{
				Focus = Context;
				break;
			}
		}
		// Focus can sit outside the game viewport but in the same window. The window then picks
		// the context; the null check on Window matters because a widget that is not in a live
		// window has no path.
		if (!Focus)
		{
			const TSharedPtr<SWindow> Window = FSlateApplication::Get().FindPathToWidget(Focused.ToSharedRef()).GetWindow();
			for (const FWorldContext* Context : Contexts)
			{
				if (Window && Context && Context->GameViewport && Context->GameViewport->GetWindow() == Window)
				{
					Focus = Context;
					break;
				}
			}
		}
	}
	if (Focus)
	{
		if (ULocalPlayer* Player = FindIn(Focus->OwningGameInstance))
		{
			return Player;
		}
	}
	// Reached when nothing has focus, when no context matches it, or when the focused context has
	// no player for this user.
	for (const FWorldContext* Context : Contexts)
	{
		if (ULocalPlayer* Player = Context ? FindIn(Context->OwningGameInstance) : nullptr)
		{
			return Player;
		}
	}
	return nullptr;
}

bool IsLabKey(const FKeyEvent& KeyEvent) { return !KeyEvent.IsShiftDown() && IsLabKeyIgnoringShift(KeyEvent.GetKey()); }
} // namespace NorvaLabUI

// --- Widget host ---

bool FNorvaLabDockWidgetHost::AddWidget(UUserWidget* Widget, ULocalPlayer* LocalPlayer, int32 ZOrder)
{
	UGameViewportSubsystem* Viewport = UGameViewportSubsystem::Get();
	if (!Viewport || !Widget || !HasGameLayer(LocalPlayer))
	{
		return false;
	}
	// A widget already on screen counts as success and keeps its present slot, so UpdateWidgets
	// can call this on every refresh.
	if (Viewport->IsWidgetAdded(Widget))
	{
		return true;
	}
	FGameViewportWidgetSlot Slot;
	Slot.Anchors = FAnchors(0.f, 0.f, 1.f, 1.f);
	Slot.Offsets = FMargin(0.f);
	Slot.Alignment = FVector2D::ZeroVector;
	Slot.ZOrder = ZOrder;
	// The viewport subsystem drops the widget when its world goes away. The dock keeps its own
	// pointer, and the next refresh that wants the widget finds it not added and adds it again.
	Slot.bAutoRemoveOnWorldRemoved = true;
	return Viewport->AddWidgetForPlayer(Widget, LocalPlayer, Slot);
}

void FNorvaLabDockWidgetHost::RemoveWidget(UUserWidget* Widget)
{
	UGameViewportSubsystem* Viewport = UGameViewportSubsystem::Get();
	// The check makes removal harmless for a null widget, one that was not shown yet, or one
	// already removed with its world.
	if (Viewport && Widget && Viewport->IsWidgetAdded(Widget))
	{
		Viewport->RemoveWidget(Widget);
	}
}

bool FNorvaLabDockWidgetHost::IsWidgetShown(const UUserWidget* Widget) const
{
	const UGameViewportSubsystem* Viewport = UGameViewportSubsystem::Get();
	return Viewport && Widget && Viewport->IsWidgetAdded(Widget);
}

FVector2D FNorvaLabDockWidgetHost::GetViewSize(const ULocalPlayer* LocalPlayer) const { return NorvaLabUI::GetPlayerViewSize(LocalPlayer); }

// --- Host adapter ---

namespace
{
FGameViewportWidgetSlot HostSlot(const UNorvaSettingsCoreUIHost& Host, const ULocalPlayer* Player, float Reserved)
{
	FGameViewportWidgetSlot Slot;
	Slot.Anchors = FAnchors(0.f, 0.f, 1.f, 1.f);
	// With anchors stretched over the full area the offsets act as margins, so the bottom value
	// lifts the screen's lower edge above the panel and strip. A negative reserve counts as 0.
	Slot.Offsets = FMargin(0.f, 0.f, 0.f, FMath::Max(Reserved, 0.f));
	Slot.Alignment = FVector2D::ZeroVector;
	Slot.ZOrder = 0;
	Slot.bAutoRemoveOnWorldRemoved = true;
	// Such a host is added to the whole viewport, so the anchors must carry the player's
	// rectangle: Origin (0.5, 0) and Size (0.5, 1) give anchors from (0.5, 0) to (1, 1). The other
	// hosts sit in the player's own layer, where 0 to 1 already means that share.
	if (Host.bAboveGame && Player)
	{
		Slot.Anchors = FAnchors(float(Player->Origin.X), float(Player->Origin.Y), float(Player->Origin.X + Player->Size.X),
			float(Player->Origin.Y + Player->Size.Y));
		Slot.ZOrder = UNorvaSettingsCoreUISettings::Get()->GetAboveGameZOrder();
	}
	return Slot;
}
} // namespace

bool FNorvaLabDockHostAdapter::AddHost(UNorvaSettingsCoreUIHost* Host, ULocalPlayer* LocalPlayer)
{
	UGameViewportSubsystem* Viewport = UGameViewportSubsystem::Get();
	if (!Viewport || !Host || !HasGameLayer(LocalPlayer))
	{
		return false;
	}
	if (Viewport->IsWidgetAdded(Host))
	{
		return true;
	}
	const FGameViewportWidgetSlot Slot = HostSlot(*Host, LocalPlayer, GetReservedHeight());
	// A host above the game's widgets covers the whole viewport at the player's rectangle.
	return Host->bAboveGame ? Viewport->AddWidget(Host, Slot) : Viewport->AddWidgetForPlayer(Host, LocalPlayer, Slot);
}

void FNorvaLabDockHostAdapter::RemoveHost(UNorvaSettingsCoreUIHost* Host)
{
	UGameViewportSubsystem* Viewport = UGameViewportSubsystem::Get();
	if (Viewport && Host && Viewport->IsWidgetAdded(Host))
	{
		Viewport->RemoveWidget(Host);
	}
}

bool FNorvaLabDockHostAdapter::IsHostShown(const UNorvaSettingsCoreUIHost* Host) const
{
	const UGameViewportSubsystem* Viewport = UGameViewportSubsystem::Get();
	return Viewport && Host && Viewport->IsWidgetAdded(Host);
}

FVector2D FNorvaLabDockHostAdapter::GetAreaSize(const UNorvaSettingsCoreUIHost* Host, const ULocalPlayer* LocalPlayer) const
{
	const FVector2D View = NorvaLabUI::GetPlayerViewSize(LocalPlayer);
	if (View.X <= 0.0 || View.Y <= 0.0)
	{
		return FVector2D::ZeroVector;
	}
	// Subtracts the same reserve that HostSlot uses as its bottom margin, so the reported size
	// agrees with the placement: 1920 x 1080 with 344 reserved gives 1920 x 736. A reserve taller
	// than the view gives a height of 0.
	return FVector2D(View.X, FMath::Max(View.Y - double(FMath::Max(GetReservedHeight(), 0.f)), 0.0));
}

void FNorvaLabDockHostAdapter::UpdatePlacement(UNorvaSettingsCoreUIHost* Host, ULocalPlayer* LocalPlayer)
{
	UGameViewportSubsystem* Viewport = UGameViewportSubsystem::Get();
	if (Viewport && Host && Viewport->IsWidgetAdded(Host))
	{
		// The slot is rebuilt whole because setting it replaces anchors and Z order too, not just
		// the bottom margin.
		Viewport->SetWidgetSlot(Host, HostSlot(*Host, LocalPlayer, GetReservedHeight()));
	}
}

// --- Lab key ---

bool FNorvaLabLabKeyProcessor::IsHoldRunning(uint32 UserIndex)
{
	const UNorvaLabShowpieceSubsystem* Showpiece = UNorvaLabShowpieceSubsystem::Get(NorvaLabUI::FindLocalPlayerForUser(UserIndex));
	return Showpiece && Showpiece->HoldKind != ENorvaLabHoldKind::None;
}

// Returning true keeps the key from Slate and so from the game. A running hold is tested first
// because it swallows every key of that user, repeats included; then come repeats, the primary
// choice and last the lab key.
bool FNorvaLabLabKeyProcessor::HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent)
{
	const uint32 User = InKeyEvent.GetUserIndex();
	const FKey Key = InKeyEvent.GetKey();
	if (IsHoldRunning(User))
	{
		if (IsLabKeyIgnoringShift(Key))
		{
			// Lab keys pressed during a hold are noted as well, so that HandleKeyUpEvent knows the
			// game did not see the press.
			ConsumedDowns.Add(DownKey(User, Key));
		}
		return true;
	}
	// A held key acts once; without this its repeats would open and close the panel over and over.
	if (InKeyEvent.IsRepeat())
	{
		return false;
	}
	if (Key == EKeys::Enter || Key == EKeys::Gamepad_FaceButton_Top)
	{
		return TryPrimaryChoice(InKeyEvent);
	}
	if (!NorvaLabUI::IsLabKey(InKeyEvent))
	{
		return false;
	}
	ULocalPlayer* Player = NorvaLabUI::FindLocalPlayerForUser(User);
	UNorvaLabShowpieceSubsystem* Showpiece = UNorvaLabShowpieceSubsystem::Get(Player);
	bool bConsumed = false;
	// Comparing goes before the dock. If the hold begins, the dock does nothing on this press and
	// may get its turn on release, depending on what EndHold returns.
	if (Showpiece && Showpiece->HoldKind == ENorvaLabHoldKind::None && Showpiece->CanCompare())
	{
		bConsumed = Showpiece->BeginHold(ENorvaLabHoldKind::LabKey);
	}
	if (!bConsumed)
	{
		UNorvaLabDockSubsystem* Dock = UNorvaLabDockSubsystem::Get(Player);
		bConsumed = Dock && Dock->HandleLabKey();
	}
	if (bConsumed)
	{
		ConsumedDowns.Add(DownKey(User, Key));
	}
	return bConsumed;
}

bool FNorvaLabLabKeyProcessor::HandleKeyUpEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent)
{
	const uint32 User = InKeyEvent.GetUserIndex();
	const FKey Key = InKeyEvent.GetKey();
	// Only lab keys are noted in ConsumedDowns, so other key-ups pass straight through, even while
	// a hold runs.
	if (!IsLabKeyIgnoringShift(Key))
	{
		return false;
	}
	// Forgotten with or without Shift, so a later lone key-up is not taken for this one.
	const bool bDownConsumed = ConsumedDowns.Remove(DownKey(User, Key)) > 0;
	if (InKeyEvent.IsShiftDown())
	{
		return false;
	}
	ULocalPlayer* Player = NorvaLabUI::FindLocalPlayerForUser(User);
	UNorvaLabDockSubsystem* Dock = UNorvaLabDockSubsystem::Get(Player);
	UNorvaLabShowpieceSubsystem* Showpiece = UNorvaLabShowpieceSubsystem::Get(Player);
	if (Showpiece && Showpiece->HoldKind == ENorvaLabHoldKind::LabKey)
	{
		// A result of 1 hands the press on to the dock, which then acts on release. For other
		// results the hold was the whole action; the key-up is consumed either way.
		if (Showpiece->EndHold(ENorvaLabHoldKind::LabKey) == 1 && Dock)
		{
			Dock->HandleLabKey();
		}
		return true;
	}
	// A key-up whose key-down the game saw belongs to the game, or it would see the key held for ever.
	return bDownConsumed && Dock && Dock->Form != ENorvaLabDockForm::None;
}

bool FNorvaLabLabKeyProcessor::HandleAnalogInputEvent(FSlateApplication& SlateApp, const FAnalogInputEvent& InAnalogInputEvent)
{
	// While a hold runs, this user's analog input is swallowed, as are the mouse moves, button
	// presses and wheel turns in the handlers below. Other users are not affected.
	return IsHoldRunning(InAnalogInputEvent.GetUserIndex());
}

bool FNorvaLabLabKeyProcessor::HandleMouseMoveEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent)
{
	return IsHoldRunning(MouseEvent.GetUserIndex());
}

bool FNorvaLabLabKeyProcessor::HandleMouseButtonDownEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent)
{
	return IsHoldRunning(MouseEvent.GetUserIndex());
}

bool FNorvaLabLabKeyProcessor::HandleMouseWheelOrGestureEvent(FSlateApplication& SlateApp, const FPointerEvent& InWheelEvent, const FPointerEvent* InGestureEvent)
{
	return IsHoldRunning(InWheelEvent.GetUserIndex());
}

// Takes Enter or the top face button as the guide's primary choice. Returning false leaves the key
// to Slate, so each failed condition keeps its normal meaning.
bool FNorvaLabLabKeyProcessor::TryPrimaryChoice(const FKeyEvent& InKeyEvent)
{
	const uint32 User = InKeyEvent.GetUserIndex();
	ULocalPlayer* Player = NorvaLabUI::FindLocalPlayerForUser(User);
	const UNorvaLabDockSubsystem* Dock = UNorvaLabDockSubsystem::Get(Player);
	UNorvaLabGuideSubsystem* Guide = Player ? UNorvaLabGuideSubsystem::Get(Player) : nullptr;
	// The choice must belong to this player and its card or strip must be in the current layout;
	// otherwise the key would answer something the player cannot see.
	if (!Dock || !Guide || Guide->GetGuidePlayer() != Player || !(Dock->Layout.bShowStepCard || Dock->Layout.bShowStrip))
	{
		return false;
	}
	// -1 means no finished step is being shown. During that moment the key is left alone.
	if (const UNorvaLabGuideUISubsystem* GuideUI = UNorvaLabGuideUISubsystem::Get(Player); GuideUI && GuideUI->GetDoneStepIndex() != -1)
	{
		return false;
	}
	// Enter on a screen that holds the player's focus belongs to that screen.
	const UNorvaSettingsCoreUIStackSubsystem* Stack = UNorvaSettingsCoreUIStackSubsystem::Get(Player);
	const UNorvaSettingsCoreUIScreen* Top = Stack ? Stack->GetTopScreen() : nullptr;
	if (Top && FSlateApplication::IsInitialized() && IsInside(FSlateApplication::Get().GetUserFocusedWidget(User), Top->GetCachedWidget()))
	{
		return false;
	}
	for (const FNorvaLabGuideChoice& Choice : Guide->GetChoices())
	{
		if (Choice.bPrimary)
		{
			// Choice refers into the guide's list, which handling the choice may change, so the
			// method returns at once and does not go on with the loop. If several choices are
			// primary, the first wins.
			Guide->HandleChoice(Choice.Id);
			return true;
		}
	}
	return false;
}

// --- Subsystem ---

UNorvaLabDockSubsystem::~UNorvaLabDockSubsystem() = default;

UNorvaLabDockSubsystem* UNorvaLabDockSubsystem::Get(const ULocalPlayer* LocalPlayer)
{
	return LocalPlayer ? LocalPlayer->GetSubsystem<UNorvaLabDockSubsystem>() : nullptr;
}

bool UNorvaLabDockSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	const ULocalPlayer* Player = Cast<ULocalPlayer>(Outer);
	const UGameInstance* GameInstance = Player ? Player->GetGameInstance() : nullptr;
	// A dedicated server has no view to dock into, and a player without a game instance gets no
	// dock either.
	return GameInstance && !GameInstance->IsDedicatedServerInstance();
}

int32 UNorvaLabDockSubsystem::GetLiveCount() { return LiveDocks(); }

TSharedPtr<IInputProcessor> UNorvaLabDockSubsystem::GetLabKeyProcessor() { return SharedProcessor(); }

void UNorvaLabDockSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	// The stack must exist before its events are bound below; the collection creates it now if it
	// has not done so yet.
	Collection.InitializeDependency<UNorvaSettingsCoreUIStackSubsystem>();

	// Remembers that this dock raised the count, so Deinitialize lowers it at most once and not at
	// all if Initialize did not run.
	bCounted = true;
	if (++LiveDocks() == 1 && FSlateApplication::IsInitialized())
	{
		SharedProcessor() = MakeShared<FNorvaLabLabKeyProcessor>();
		FSlateApplication::Get().RegisterInputPreProcessor(SharedProcessor());
	}

	WidgetHost = MakeShared<FNorvaLabDockWidgetHost>();
	ULocalPlayer* Player = GetLocalPlayer();
	if (UNorvaSettingsCoreUIStackSubsystem* Stack = UNorvaSettingsCoreUIStackSubsystem::Get(Player))
	{
		// The bound objects are kept as weak pointers so that Deinitialize unbinds from the very
		// objects bound here, and skips those that are already gone.
		BoundStack = Stack;
		Stack->OnScreenOpened.AddUniqueDynamic(this, &UNorvaLabDockSubsystem::HandleScreenEvent);
		Stack->OnScreenClosed.AddUniqueDynamic(this, &UNorvaLabDockSubsystem::HandleScreenEvent);
	}
	if (UNorvaLabGuideSubsystem* Guide = Player ? UNorvaLabGuideSubsystem::Get(Player) : nullptr)
	{
		BoundGuide = Guide;
		GuideChangedHandle = Guide->OnChanged.AddUObject(this, &UNorvaLabDockSubsystem::Refresh);
	}
	if (UNorvaLabGuideUISubsystem* GuideUI = Player ? UNorvaLabGuideUISubsystem::Get(Player) : nullptr)
	{
		BoundGuideUI = GuideUI;
		GuideUIChangedHandle = GuideUI->OnDoneMomentChanged.AddUObject(this, &UNorvaLabDockSubsystem::Refresh);
	}
	// This event is static and fires for any viewport in the process, so a refresh may come from a
	// window that is not this player's.
	ViewportResizedHandle = FViewport::ViewportResizedEvent.AddUObject(this, &UNorvaLabDockSubsystem::HandleViewportResized);
	if (UGameViewportClient* ViewportClient = Player ? Player->ViewportClient.Get() : nullptr)
	{
		BoundViewportClient = ViewportClient;
		// Players joining or leaving change the split-screen share, and with it the view size on
		// which the strip height and panel fit depend.
		PlayerAddedHandle = ViewportClient->OnPlayerAdded().AddUObject(this, &UNorvaLabDockSubsystem::HandlePlayerCountChanged);
		PlayerRemovedHandle = ViewportClient->OnPlayerRemoved().AddUObject(this, &UNorvaLabDockSubsystem::HandlePlayerCountChanged);
	}
}

void UNorvaLabDockSubsystem::Deinitialize()
{
	UnbindScreenEvents();
	if (UNorvaLabGuideSubsystem* Guide = BoundGuide.Get())
	{
		Guide->OnChanged.Remove(GuideChangedHandle);
	}
	if (UNorvaLabGuideUISubsystem* GuideUI = BoundGuideUI.Get())
	{
		GuideUI->OnDoneMomentChanged.Remove(GuideUIChangedHandle);
	}
	FViewport::ViewportResizedEvent.Remove(ViewportResizedHandle);
	if (UGameViewportClient* ViewportClient = BoundViewportClient.Get())
	{
		ViewportClient->OnPlayerAdded().Remove(PlayerAddedHandle);
		ViewportClient->OnPlayerRemoved().Remove(PlayerRemovedHandle);
	}
	GuideChangedHandle.Reset();
	GuideUIChangedHandle.Reset();
	ViewportResizedHandle.Reset();
	PlayerAddedHandle.Reset();
	PlayerRemovedHandle.Reset();
	UnbindController();
	// Widgets are made on demand, so these pointers may still be null; RemoveWidget accepts that.
	if (WidgetHost)
	{
		WidgetHost->RemoveWidget(DockWidget);
		WidgetHost->RemoveWidget(HighlightWidget);
		WidgetHost->RemoveWidget(TesterWidget);
	}
	if (bCounted)
	{
		bCounted = false;
		if (LiveDocks() <= 1)
		{
			LiveDocks() = 0;
			if (FSlateApplication::IsInitialized() && SharedProcessor())
			{
				// Slate holds its own reference to the processor, so it has to be unregistered
				// before ours is reset; otherwise it would go on receiving input. The next first
				// dock makes a new one with no noted key presses.
				FSlateApplication::Get().UnregisterInputPreProcessor(SharedProcessor());
			}
			SharedProcessor().Reset();
		}
		else
		{
			--LiveDocks();
		}
	}
	Super::Deinitialize();
}

void UNorvaLabDockSubsystem::UnbindScreenEvents()
{
	if (UNorvaSettingsCoreUIStackSubsystem* Stack = BoundStack.Get())
	{
		Stack->OnScreenOpened.RemoveDynamic(this, &UNorvaLabDockSubsystem::HandleScreenEvent);
		Stack->OnScreenClosed.RemoveDynamic(this, &UNorvaLabDockSubsystem::HandleScreenEvent);
	}
	BoundStack.Reset();
}

void UNorvaLabDockSubsystem::UnbindController()
{
	// BoundController is not cleared here, so PlayerControllerChanged must call this before it
	// stores the new controller, or the old one would keep driving the dock.
	if (ANorvaLabPlayerController* Old = Cast<ANorvaLabPlayerController>(BoundController.Get()))
	{
		Old->OnEnteredPlay.RemoveDynamic(this, &UNorvaLabDockSubsystem::HandleEnteredPlay);
	}
}

void UNorvaLabDockSubsystem::PlayerControllerChanged(APlayerController* NewPlayerController)
{
	Super::PlayerControllerChanged(NewPlayerController);
	UnbindController();
	BoundController = NewPlayerController;
	if (!NewPlayerController)
	{
		Refresh();
		return;
	}
	// Another controller class is still stored, but GetSituation then reports not in play and the
	// form becomes None.
	if (ANorvaLabPlayerController* Showcase = Cast<ANorvaLabPlayerController>(NewPlayerController))
	{
		Showcase->OnEnteredPlay.AddUniqueDynamic(this, &UNorvaLabDockSubsystem::HandleEnteredPlay);
		InstallHostAdapter();
	}
	Refresh();
}

// This and the next three handlers ignore their arguments. Refresh reads the whole state again, so
// events may come twice or in any order.
void UNorvaLabDockSubsystem::HandleEnteredPlay() { Refresh(); }

void UNorvaLabDockSubsystem::HandleScreenEvent(UNorvaSettingsCoreUIScreen* Screen) { Refresh(); }

void UNorvaLabDockSubsystem::HandleViewportResized(FViewport* Viewport, uint32 Unused) { Refresh(); }

void UNorvaLabDockSubsystem::HandlePlayerCountChanged(int32 PlayerIndex) { Refresh(); }

UNorvaSettingsCoreUIStackSubsystem* UNorvaLabDockSubsystem::GetScreenStack() const
{
	return UNorvaSettingsCoreUIStackSubsystem::Get(Cast<ULocalPlayer>(GetOuter()));
}

void UNorvaLabDockSubsystem::InstallHostAdapter()
{
	ULocalPlayer* Player = Cast<ULocalPlayer>(GetOuter());
	UNorvaSettingsCoreUIStackSubsystem* Stack = GetScreenStack();
	// Handing an adapter over closes every screen: only while none is open.
	if (bHostAdapterInstalled || !Player || !Stack || Stack->IsCommonUIMode() || !UGameViewportSubsystem::Get() || !HasGameLayer(Player)
		|| Stack->GetScreenCount() > 0)
	{
		return;
	}
	// Set just when the adapter is really handed over. If a screen was open or the game layer was
	// not ready, the flag stays false and the next change to a lab controller tries again.
	bHostAdapterInstalled = true;
	// The stack holds the adapter and may keep it longer than this dock lives, so the callback
	// captures a weak pointer and reserves 0 once the dock is gone.
	const TWeakObjectPtr<UNorvaLabDockSubsystem> WeakThis(this);
	const TSharedPtr<FNorvaSettingsCoreUIHostAdapter> Adapter = MakeShared<FNorvaLabDockHostAdapter>([WeakThis]() {
		const UNorvaLabDockSubsystem* Dock = WeakThis.Get();
		return Dock ? Dock->Layout.ScreenInset : 0.f;
	});
	Stack->SetHostAdapter(Adapter);
}

void UNorvaLabDockSubsystem::Refresh()
{
	ULocalPlayer* Player = Cast<ULocalPlayer>(GetOuter());
	// Closing a screen below fires the stack's closed event, which calls Refresh again; the guard
	// turns that inner call into a no-op while the state is half updated.
	if (bRefreshing || NorvaLab::IsWorldClosing(Player))
	{
		return;
	}
	{
		TGuardValue<bool> Guard(bRefreshing, true);
		const FName Key = GetStepKey();
		// A new step starts afresh: an earlier dismissal is forgotten and the panel screen opened
		// for the old step is closed. This must come before GetSituation, which reads StepKey and
		// the dismissal to decide whether the panel is wanted.
		if (Key != StepKey)
		{
			StepKey = Key;
			bStepPanelDismissed = false;
			if (UNorvaSettingsCoreUIScreen* Opened = StepPanelScreen.Get(); Opened && !Opened->bClosed)
			{
				Opened->CloseScreen();
			}
			StepPanelScreen.Reset();
			// The panel screen opens by itself only for a step with at least one primary choice.
			// The wish stays pending while the dock is hidden or out of play and is settled on the
			// first refresh that shows it.
			bStepPanelPending = false;
			if (UNorvaLabGuideSubsystem* Guide = Player ? UNorvaLabGuideSubsystem::Get(Player) : nullptr; Guide && !Key.IsNone())
			{
				for (const FNorvaLabGuideChoice& Choice : Guide->GetChoices())
				{
					bStepPanelPending = bStepPanelPending || Choice.bPrimary;
				}
			}
		}
		Layout = NorvaLabUI::MakeDockLayout(GetSituation(), Form);
		UpdateWidgets();
		// The stack measures its area again only when the inset really changes. Layout is already
		// stored by now, so the adapter's callback returns the new value.
		if (FMath::Abs(Layout.ScreenInset - AppliedInset) > 1e-8f)
		{
			AppliedInset = Layout.ScreenInset;
			if (UNorvaSettingsCoreUIStackSubsystem* Stack = GetScreenStack())
			{
				Stack->RefreshAreaSize();
			}
		}
		OnDockChanged.Broadcast();
	}
	// Runs after the guard has ended because opening a screen fires an event that must be able to
	// refresh the layout. The pending flag is cleared first, or that nested refresh would open a
	// second screen.
	if (bStepPanelPending && (Form == ENorvaLabDockForm::Play || Form == ENorvaLabDockForm::Screen))
	{
		bStepPanelPending = false;
		const FNorvaLabDockSituation Situation = GetSituation();
		// Where the panel fits it is already docked, so a screen is needed only in a small view.
		// The situation is read anew because listeners of OnDockChanged may have changed it.
		if (Situation.bGuidePlayer && !Situation.bPanelScreenOpen && !FitsPanel(Situation.ViewSize, Situation.Density))
		{
			StepPanelScreen = OpenPanelScreen();
		}
	}
}

// Reads live state afresh except for StepKey, which is as old as the last Refresh.
FNorvaLabDockSituation UNorvaLabDockSubsystem::GetSituation() const
{
	FNorvaLabDockSituation S;
	ULocalPlayer* Player = Cast<ULocalPlayer>(GetOuter());
	S.bGuidePlayer = IsGuidePlayer();
	const ANorvaLabPlayerController* Showcase = Player ? Cast<ANorvaLabPlayerController>(Player->GetPlayerController(nullptr)) : nullptr;
	S.bInPlay = Showcase && !Showcase->IsInMenu() && !Showcase->IsEnteringPlay();
	const UNorvaSettingsCoreUIStackSubsystem* Stack = GetScreenStack();
	S.bScreenOpen = Stack && Stack->GetScreenCount() > 0;
	S.bMenuOnTop = Stack && Cast<UNorvaLabMenuListScreen>(Stack->GetTopScreen());
	const UNorvaLabGuideSubsystem* Guide = Player ? UNorvaLabGuideSubsystem::Get(Player) : nullptr;
	S.bGuideHidden = Guide && Guide->IsHidden();
	S.bProductScreenOnTop = IsProductScreenOnTop();
	// A chapter without a guide player counts for every player; once one is set, it counts for
	// that player alone.
	S.bChapterForPlayer = Guide && Guide->GetActiveChapter() && (!Guide->GetGuidePlayer() || Guide->GetGuidePlayer() == Player);
	const UNorvaLabGuideUISubsystem* GuideUI = Player ? UNorvaLabGuideUISubsystem::Get(Player) : nullptr;
	S.bStepDoneShown = GuideUI && GuideUI->GetDoneStepIndex() != -1 && GuideUI->GetDonePlayer().Get() == Player;
	// Either the lab key asked for the panel or the current step opens it and the player has not
	// dismissed it. A dismissal lasts until the step key changes.
	S.bPanelWanted = bPanelRequested || (!StepKey.IsNone() && !bStepPanelDismissed);
	S.bPanelScreenOpen = IsPanelScreenOpen(Stack);
	S.bTourActive = bTourActive;
	S.bShowTester = bShowTester;
	S.ViewSize = Player && WidgetHost ? WidgetHost->GetViewSize(Player) : FVector2D::ZeroVector;
	S.Density = Player ? UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(Player).DensityScale : 1.f;
	return S;
}

// Names the step that wants the panel, such as "Intro.2" for step index 2 of a chapter "Intro".
// Moving to another such step gives a new name and so resets the panel state in Refresh. Players
// other than the guide player get None.
FName UNorvaLabDockSubsystem::GetStepKey() const
{
	const ULocalPlayer* Player = Cast<ULocalPlayer>(GetOuter());
	const UNorvaLabGuideSubsystem* Guide = Player ? UNorvaLabGuideSubsystem::Get(Player) : nullptr;
	if (!Guide || Guide->GetGuidePlayer() != Player)
	{
		return NAME_None;
	}
	const UNorvaLabGuideStep* Step = Guide->GetActiveStep();
	const UNorvaLabGuideChapter* Chapter = Guide->GetActiveChapter();
	if (!Step || !Step->bOpensPanel || !Chapter)
	{
		return NAME_None;
	}
	return FName(FString::Printf(TEXT("%s.%d"), *Chapter->ChapterId.ToString(), Guide->GetActiveStepIndex()));
}

// Picks one player in order: the guide's player while a chapter is active, then the player whose
// finished step is shown, then the first player of the game. Two split players therefore do not
// both get the panel before any chapter has started.
bool UNorvaLabDockSubsystem::IsGuidePlayer() const
{
	const ULocalPlayer* Player = Cast<ULocalPlayer>(GetOuter());
	const UGameInstance* GameInstance = Player ? Player->GetGameInstance() : nullptr;
	if (!GameInstance)
	{
		return false;
	}
	const UNorvaLabGuideSubsystem* Guide = UNorvaLabGuideSubsystem::Get(Player);
	if (Guide && Guide->GetActiveChapter() && Guide->GetGuidePlayer())
	{
		return Guide->GetGuidePlayer() == Player;
	}
	const UNorvaLabGuideUISubsystem* GuideUI = UNorvaLabGuideUISubsystem::Get(Player);
	if (GuideUI && GuideUI->GetDonePlayer().Get())
	{
		return GuideUI->GetDonePlayer().Get() == Player;
	}
	return GameInstance->GetFirstGamePlayer() == Player;
}

// A match makes MakeDockLayout choose the None form, so a product's or extension's own screen is
// shown without the dock around it.
bool UNorvaLabDockSubsystem::IsProductScreenOnTop() const
{
	const ULocalPlayer* Player = Cast<ULocalPlayer>(GetOuter());
	const UNorvaSettingsCoreUIStackSubsystem* Stack = GetScreenStack();
	const UNorvaSettingsCoreUIScreen* Top = Stack ? Stack->GetTopScreen() : nullptr;
	const UNorvaLabProductSubsystem* Products = Player ? UNorvaLabProductSubsystem::Get(Player) : nullptr;
	if (!Top || !Products)
	{
		return false;
	}
	for (const UNorvaLabProduct* Product : Products->GetProducts())
	{
		if (Product && Product->IsProductScreen(Top))
		{
			return true;
		}
	}
	for (const UNorvaLabExtension* Extension : Products->GetExtensions())
	{
		if (Extension && Extension->IsExtensionScreen(Top))
		{
			return true;
		}
	}
	return false;
}

void UNorvaLabDockSubsystem::EnsureWidgets()
{
	ULocalPlayer* Player = Cast<ULocalPlayer>(GetOuter());
	APlayerController* Controller = Player ? Player->GetPlayerController(nullptr) : nullptr;
	// The widgets need a controller as their owner. Without one nothing is created, and the null
	// checks in UpdateWidgets skip what is missing.
	if (!Controller)
	{
		return;
	}
	if (!DockWidget)
	{
		DockWidget = CreateWidget<UNorvaLabDock>(Controller);
	}
	if (!HighlightWidget)
	{
		HighlightWidget = CreateWidget<UNorvaLabHighlightLayer>(Controller);
	}
	if (!TesterWidget)
	{
		TesterWidget = CreateWidget<UNorvaLabInputTester>(Controller);
	}
	if (const UNorvaSettingsCoreUIStackSubsystem* Stack = GetScreenStack())
	{
		// Set on each call, not just at creation, so widgets that live on follow the stack's
		// present user index.
		const int32 UserIndex = Stack->GetUserIndex();
		for (UNorvaSettingsCoreUIUserWidget* Widget : {static_cast<UNorvaSettingsCoreUIUserWidget*>(DockWidget.Get()),
				 static_cast<UNorvaSettingsCoreUIUserWidget*>(HighlightWidget.Get()), static_cast<UNorvaSettingsCoreUIUserWidget*>(TesterWidget.Get())})
		{
			if (Widget)
			{
				Widget->SetOwningPlayerIndex(UserIndex);
			}
		}
	}
}

void UNorvaLabDockSubsystem::UpdateWidgets()
{
	ULocalPlayer* Player = Cast<ULocalPlayer>(GetOuter());
	if (!Player || !WidgetHost)
	{
		return;
	}
	const bool bShown = Form == ENorvaLabDockForm::Play || Form == ENorvaLabDockForm::Screen;
	const bool bTesterShown = bShowTester && Form == ENorvaLabDockForm::Play;
	if (bShown || bTesterShown)
	{
		EnsureWidgets();
	}
	if (DockWidget)
	{
		DockWidget->ApplyLayout(Layout, WidgetHost->GetViewSize(Player));
		// The casts to void give both branches the same type, since AddWidget returns a bool. The
		// Z orders 5, 10 and 20 put the tester under the dock and the highlight layer over both.
		bShown ? void(WidgetHost->AddWidget(DockWidget, Player, 10)) : WidgetHost->RemoveWidget(DockWidget);
	}
	if (HighlightWidget)
	{
		// The highlight layer covers the player's full area on top of the dock, so it must let the
		// pointer through or nothing below it could be clicked.
		HighlightWidget->SetVisibility(ESlateVisibility::HitTestInvisible);
		bShown ? void(WidgetHost->AddWidget(HighlightWidget, Player, 20)) : WidgetHost->RemoveWidget(HighlightWidget);
	}
	if (TesterWidget)
	{
		// Keeps the tester's lower edge above what the dock draws there. ScreenInset cannot serve
		// here because it is 0 in play; with panel and strip at 256 and 88 the inset is 344.
		const float Inset = bTesterShown ? Layout.PanelHeight + Layout.StripHeight : 0.f;
		if (FMath::Abs(Inset - TesterWidget->BottomInset) > 1e-8f)
		{
			TesterWidget->BottomInset = Inset;
			TesterWidget->RefreshTheme();
		}
		bTesterShown ? void(WidgetHost->AddWidget(TesterWidget, Player, 5)) : WidgetHost->RemoveWidget(TesterWidget);
	}
}

// Returns whether the key was used; on false the processor lets it go on to the game. In the shown
// forms one press closes an open panel, whether screen or docked, and otherwise opens it in
// whichever way fits.
bool UNorvaLabDockSubsystem::HandleLabKey()
{
	ULocalPlayer* Player = Cast<ULocalPlayer>(GetOuter());
	switch (Form)
	{
	case ENorvaLabDockForm::Hidden:
		if (UNorvaLabGuideSubsystem* Guide = Player ? UNorvaLabGuideSubsystem::Get(Player) : nullptr)
		{
			// The guide's change event brings the dock back.
			Guide->SetHidden(false);
			return true;
		}
		return false;
	case ENorvaLabDockForm::Play:
	case ENorvaLabDockForm::Screen:
	{
		if (!IsGuidePlayer())
		{
			return false;
		}
		UNorvaSettingsCoreUIStackSubsystem* Stack = GetScreenStack();
		// An open panel screen is tested first, so that a press closes it even when the docked
		// panel would fit by now.
		if (UNorvaLabDockPanelScreen* PanelScreen = Stack ? Cast<UNorvaLabDockPanelScreen>(Stack->GetTopScreen()) : nullptr)
		{
			PanelScreen->CloseScreen();
			return true;
		}
		const bool bWanted = bPanelRequested || (!StepKey.IsNone() && !bStepPanelDismissed);
		if (Layout.bShowPanel)
		{
			// Both sources of the wish must go: clearing the request alone would leave the panel
			// open on a step that opens it.
			bPanelRequested = false;
			bStepPanelDismissed = true;
			if (bWanted)
			{
				Refresh();
			}
			return true;
		}
		const FNorvaLabDockSituation Situation = GetSituation();
		if (!Situation.bMenuOnTop && FitsPanel(Situation.ViewSize, Situation.Density))
		{
			bPanelRequested = true;
			if (!bWanted)
			{
				Refresh();
			}
			return true;
		}
		// Too small a view or a menu on top rules out the docked panel, so it opens as a screen.
		// The request is dropped so that it does not bring up the docked panel later, when the
		// view grows or the menu closes.
		bPanelRequested = false;
		return OpenPanelScreen() != nullptr;
	}
	case ENorvaLabDockForm::None:
	default:
		return false;
	}
}

UNorvaSettingsCoreUIScreen* UNorvaLabDockSubsystem::OpenPanelScreen()
{
	UNorvaSettingsCoreUIStackSubsystem* Stack = GetScreenStack();
	return Stack ? Stack->PushScreen(UNorvaLabDockPanelScreen::StaticClass()) : nullptr;
}
