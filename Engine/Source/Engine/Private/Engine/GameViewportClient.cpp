/*
 * Connects the game's view to Slate: it builds the window and widget tree, turns raw pointer and
 * key events into player controller input, and divides the view between the local players. Events
 * arrive at the ISlateViewport object made in RegisterSlateInput, pass through InputKey, which
 * picks one local player, and end at that player's controller. LayoutPlayers stores each player's
 * share as fractions in Origin and Size, and UpdateSlateWindow turns those into anchors of the
 * player's widget layer. A viewport must be set before a window can exist; the functions that add
 * widgets call MakeSlateWindow themselves, so the window can also appear later than the viewport.
 */
#include "Engine/GameViewportClient.h"

#include "GameMapsSettings.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/UserInterfaceSettings.h"
#include "EngineLogs.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/PlayerController.h"
#include "Misc/ConfigCacheIni.h"
#include "Widgets/Layout/SDPIScaler.h"
#include "Widgets/SConstraintCanvas.h"
#include "Widgets/SOverlay.h"
#include "Widgets/SViewport.h"

namespace
{
/** The project's default for a viewport (the Input configuration's [/Script/Engine.InputSettings]), else Fallback. */
template <class EnumType>
EnumType ReadInputSetting(const TCHAR* Key, EnumType Fallback)
{
	FString Name;
	// A missing configuration or key is no error: the fallback stands and nothing is logged. Only
	// a name that the enum does not know gives a warning.
	if (!GConfig || !GConfig->GetString(TEXT("/Script/Engine.InputSettings"), Key, Name, GInputIni))
	{
		return Fallback;
	}
	const int64 Value = StaticEnum<EnumType>()->GetValueByNameString(Name);
	if (Value == INDEX_NONE)
	{
		UE_LOG(LogViewport, Warning, "%s=%s is not a value of %s; keeping the default.", Key, Name.c_str(),
			StaticEnum<EnumType>()->GetName().c_str());
		return Fallback;
	}
	return EnumType(Value);
}
} // namespace

// Links both ways: the client keeps the game instance and the world context gets the client. The
// mouse modes are read from the configuration only here, so later changes have to go through the
// setters.
void UGameViewportClient::Init(FWorldContext& WorldContext, UGameInstance* OwningGameInstance, bool)
{
	GameInstance = OwningGameInstance;
	WorldContext.GameViewport = this;
	MouseCaptureMode = ReadInputSetting(TEXT("DefaultViewportMouseCaptureMode"), EMouseCaptureMode::CapturePermanently_IncludingInitialMouseDown);
	MouseLockMode = ReadInputSetting(TEXT("DefaultViewportMouseLockMode"), EMouseLockMode::LockOnCapture);
}

UGameInstance* UGameViewportClient::GetGameInstance() const { return GameInstance.Get(); }

// Asks the game instance anew on each call, so the answer follows the instance to another world.
// Null when there is no game instance.
UWorld* UGameViewportClient::GetWorld() const
{
	UGameInstance* Owner = GameInstance.Get();
	return Owner ? Owner->GetWorld() : nullptr;
}

namespace
{
// Slate's side of the game viewport: raw events become key events of the
// client; a click captures the mouse for the game as the capture mode says.
class FGameViewportSlateInput : public ISlateViewport
{
public:
	explicit FGameViewportSlateInput(UGameViewportClient* InClient) : Client(InClient) {}

	bool OnKeyDown(const FKeyEvent& Event) override
	{
		return Key(Event, Event.GetKey(), Event.IsRepeat() ? IE_Repeat : IE_Pressed);
	}
	bool OnKeyUp(const FKeyEvent& Event) override { return Key(Event, Event.GetKey(), IE_Released); }
	bool OnAnalogValueChanged(const FAnalogInputEvent& Event) override
	{
		// The analog value travels as the amount of an IE_Axis event, the one event type whose
		// amount InputKey passes on unchanged.
		UGameViewportClient* C = Client.Get();
		return C && C->InputKey(FInputKeyEventArgs(C->Viewport, Event.GetInputDeviceId(), Event.GetKey(), IE_Axis,
						Event.GetAnalogValue(), false, Event.GetUserIndex()));
	}
	bool OnMouseButtonDown(const FPointerEvent& Event) override
	{
		UGameViewportClient* C = Client.Get();
		if (!C || !C->Viewport)
		{
			return false;
		}
		// The mode is read before the click reaches the game, so a handler that changes the mode
		// affects the next click and not this one.
		const EMouseCaptureMode Mode = C->GetMouseCaptureMode();
		const bool bTemporaryCapture = Mode == EMouseCaptureMode::CaptureDuringMouseDown
			|| (Mode == EMouseCaptureMode::CaptureDuringRightMouseDown && Event.GetEffectingButton() == EKeys::RightMouseButton);
		// The click that takes the mouse reaches the game only when the mode says so.
		const bool bProcessInput = C->Viewport->HasMouseCapture() || bTemporaryCapture
			|| Mode == EMouseCaptureMode::CapturePermanently_IncludingInitialMouseDown;
		// With CapturePermanently and a free mouse, the first left click gives bProcessInput
		// false: the game does not see it, yet the viewport takes focus and mouse below. The
		// second click finds HasMouseCapture true and goes through.
		const bool bHandled = bProcessInput && Key(Event, Event.GetEffectingButton(), IE_Pressed);
		const bool bPermanentCapture = Mode == EMouseCaptureMode::CapturePermanently
			|| Mode == EMouseCaptureMode::CapturePermanently_IncludingInitialMouseDown;
		// Tested after the game had the click: if its handler makes the client ignore input, the
		// mouse is not taken.
		if (FSlateApplication::IsInitialized() && FSlateApplication::Get().IsActive() && !C->IgnoreInput()
			&& (bPermanentCapture || bTemporaryCapture))
		{
			AcquireFocusAndCapture(*C, Event);
			return true;
		}
		return bHandled;
	}
	bool OnMouseButtonUp(const FPointerEvent& Event) override
	{
		UGameViewportClient* C = Client.Get();
		if (!C || !C->Viewport)
		{
			return false;
		}
		// Unlike the press, the release is passed on whatever the capture mode is.
		const bool bHandled = Key(Event, Event.GetEffectingButton(), IE_Released);
		const EMouseCaptureMode Mode = C->GetMouseCaptureMode();
		// Asked after the release was delivered, so a cursor that the game shows or hides in
		// response already counts. The position is 0, 0 because GetCursor below does not use it.
		const bool bCursorVisible = C->GetCursor(C->Viewport, 0, 0) != EMouseCursor::None;
		// A visible cursor goes back to the system on release; a hidden one stays captured.
		const bool bRelease = bCursorVisible || Mode == EMouseCaptureMode::CaptureDuringMouseDown
			|| (Mode == EMouseCaptureMode::CaptureDuringRightMouseDown && Event.GetEffectingButton() == EKeys::RightMouseButton);
		// Capture lasts until both buttons are up. In CaptureDuringMouseDown with left and right
		// held, letting go of the right one changes nothing; letting go of the left one afterwards
		// frees the mouse.
		if (bRelease && !Event.IsMouseButtonDown(EKeys::LeftMouseButton) && !Event.IsMouseButtonDown(EKeys::RightMouseButton)
			&& C->Viewport->HasMouseCapture())
		{
			// Cleared before the reply is processed, so a cursor query from then on gets the
			// game's cursor again.
			bCursorHiddenDueToCapture = false;
			FReply Reply = FReply::Handled().ReleaseMouseCapture();
			// The lock goes only with a visible cursor, and stays where the lock mode asks for it
			// independently of capture.
			if (bCursorVisible && !C->ShouldAlwaysLockMouse())
			{
				Reply.ReleaseMouseLock();
			}
			Apply(*C, Reply, Event);
		}
		return bHandled;
	}
	bool OnMouseMove(const FPointerEvent& Event) override
	{
		UGameViewportClient* C = Client.Get();
		if (!C)
		{
			return false;
		}
		const FVector2D Delta = Event.GetCursorDelta();
		// One move becomes two axis events. Screen Y grows downwards, so Y is negated: a move of 5
		// up has a delta of -5 and reaches the game as MouseY +5. The results are joined with |=,
		// which does not short-circuit, so both axes are sent even when the first is handled.
		bool bHandled = C->InputKey(FInputKeyEventArgs(C->Viewport, Event.GetInputDeviceId(), EKeys::MouseX, IE_Axis,
			float(Delta.X), false, Event.GetUserIndex()));
		bHandled |= C->InputKey(FInputKeyEventArgs(C->Viewport, Event.GetInputDeviceId(), EKeys::MouseY, IE_Axis,
			float(-Delta.Y), false, Event.GetUserIndex()));
		return bHandled;
	}
	bool OnMouseWheel(const FPointerEvent& Event) override
	{
		UGameViewportClient* C = Client.Get();
		const float Delta = Event.GetWheelDelta();
		if (!C || Delta == 0.0f)
		{
			return false;
		}
		// A wheel step is a press and release of its step key, and a value of the wheel axis.
		const FKey Step = Delta > 0.0f ? EKeys::MouseScrollUp : EKeys::MouseScrollDown;
		// The step key tells only the direction; the size is in the axis value. A delta of -2
		// gives one press and release of MouseScrollDown, then MouseWheelAxis with -2.
		bool bHandled = Key(Event, Step, IE_Pressed);
		bHandled |= Key(Event, Step, IE_Released);
		bHandled |= C->InputKey(FInputKeyEventArgs(C->Viewport, Event.GetInputDeviceId(), EKeys::MouseWheelAxis, IE_Axis,
			Delta, false, Event.GetUserIndex()));
		return bHandled;
	}
	FCursorReply OnCursorQuery(const FGeometry&, const FPointerEvent& CursorEvent) override
	{
		UGameViewportClient* C = Client.Get();
		// The flag wins over the controller's cursor, which would still be shown while the mouse
		// is captured.
		if (bCursorHiddenDueToCapture)
		{
			return FCursorReply::Cursor(EMouseCursor::None);
		}
		const FVector2D At = CursorEvent.GetScreenSpacePosition();
		return FCursorReply::Cursor(C ? C->GetCursor(C->Viewport, int32(At.X), int32(At.Y)) : EMouseCursor::Default);
	}
	// Capture can end without a button release seen here, so the flag is dropped here too;
	// otherwise the cursor would stay hidden.
	void OnMouseCaptureLost() override { bCursorHiddenDueToCapture = false; }

private:
	// Common path of keys, mouse buttons and wheel steps, which have no analog amount and send
	// 1.0. False when the client is gone.
	bool Key(const FInputEvent& Event, const FKey& InKey, EInputEvent Type)
	{
		UGameViewportClient* C = Client.Get();
		return C && C->InputKey(FInputKeyEventArgs(C->Viewport, Event.GetInputDeviceId(), InKey, Type, 1.0f, false,
						Event.GetUserIndex()));
	}

	/** The viewport takes focus for every user and, in a game with a player, the mouse. */
	void AcquireFocusAndCapture(UGameViewportClient& C, const FPointerEvent& Event)
	{
		const TSharedPtr<SViewport> Widget = C.GetGameViewportWidget();
		if (!Widget)
		{
			return;
		}
		const TSharedRef<SWidget> WidgetRef(Widget);
		FReply Reply = FReply::Handled().SetUserFocus(WidgetRef, EFocusCause::Mouse, true);
		UGameInstance* Owner = C.GetGameInstance();
		// Without a controller the reply carries focus only, and the mouse stays free.
		if (APlayerController* PC = Owner ? Owner->GetFirstLocalPlayerController() : nullptr)
		{
			Reply.CaptureMouse(WidgetRef);
			if (C.LockDuringCapture())
			{
				Reply.LockMouseToWidget(WidgetRef);
			}
			// The flag is needed only when the player's cursor would show. It holds until
			// OnMouseButtonUp frees the mouse or Slate reports the capture lost.
			if (C.HideCursorDuringCapture() && PC->ShouldShowMouseCursor())
			{
				bCursorHiddenDueToCapture = true;
			}
		}
		Apply(C, Reply, Event);
	}

	// The mouse handlers return a plain bool, so a reply with focus, capture or lock requests is
	// handed to Slate directly, along the path to the viewport widget. Without a widget or Slate
	// the request is dropped.
	void Apply(UGameViewportClient& C, const FReply& Reply, const FPointerEvent& Event)
	{
		const TSharedPtr<SViewport> Widget = C.GetGameViewportWidget();
		if (!Widget || !FSlateApplication::IsInitialized())
		{
			return;
		}
		FSlateApplication& Slate = FSlateApplication::Get();
		Slate.ProcessReply(Slate.FindPathToWidget(TSharedRef<SWidget>(Widget), EVisibility::All), Reply, nullptr, &Event,
			Event.GetUserIndex());
	}

	// Weak, since Slate is given a shared pointer to this object and may keep it longer than the
	// client lives; handlers fetch the client anew and test it.
	TWeakObjectPtr<UGameViewportClient> Client;
	bool bCursorHiddenDueToCapture = false;
};
} // namespace

// Sends one event to one local player's controller and returns that controller's answer. Gamepad
// keys are matched to a player by device; other keys go to the first game player, also in split
// screen. False without further effect when there is no game instance, the key is invalid, input
// is ignored or no controller is found.
bool UGameViewportClient::InputKey(const FInputKeyEventArgs& EventArgs)
{
	UGameInstance* Owner = GameInstance.Get();
	if (!Owner || !EventArgs.Key.IsValid() || IgnoreInput())
	{
		return false;
	}
	ULocalPlayer* Target = nullptr;
	if (EventArgs.Key.IsGamepadKey())
	{
		const FPlatformUserId User = IPlatformInputDeviceMapper::Get().GetUserForInputDevice(EventArgs.InputDevice);
		for (ULocalPlayer* Player : Owner->GetLocalPlayers())
		{
			// User must be valid, or a device without a user would match a player whose own id is
			// invalid too.
			if (Player && User.IsValid() && Player->GetPlatformUserId() == User)
			{
				Target = Player;
				break;
			}
		}
		// A pad of a platform user that plays here goes to that player; a pad of
		// no user, by its Slate user; a pad of another user drives nobody.
		if (!User.IsValid())
		{
			Target = Owner->FindLocalPlayerFromControllerId(int32(EventArgs.UserIndex));
		}
	}
	else
	{
		Target = Owner->GetFirstGamePlayer();
	}
	APlayerController* Controller = Target ? Target->PlayerController.Get() : nullptr;
	if (!Controller)
	{
		return false;
	}
	// Only axis events keep their amount; a press, repeat or release counts as 1.0 whatever the
	// caller filled in.
	FInputKeyParams Params(EventArgs.Key, EventArgs.Event, EventArgs.Event == IE_Axis ? EventArgs.AmountDepressed : 1.0,
		false, EventArgs.InputDevice);
	return Controller->InputKey(Params);
}

// Rewraps the value as an IE_Axis key event so that axes take the same route to a player as keys.
// No user index is passed, so a gamepad without a platform user is looked up with the default
// index of the event arguments.
bool UGameViewportClient::InputAxis(FViewport* InViewport, FInputDeviceId InputDevice, FKey Key, float Delta, float, int32, bool)
{
	return InputKey(FInputKeyEventArgs(InViewport, InputDevice, Key, IE_Axis, Delta));
}

// Can be called repeatedly: the input object is made once and kept, and it is registered only when
// Slate's game viewport is a different one. Does nothing until both Slate and a viewport exist.
void UGameViewportClient::RegisterSlateInput()
{
	if (!FSlateApplication::IsInitialized() || !Viewport)
	{
		return;
	}
	if (!SlateInput)
	{
		SlateInput = std::make_shared<FGameViewportSlateInput>(this);
	}
	if (FSlateApplication::Get().GetGameViewport() != SlateInput)
	{
		FSlateApplication::Get().RegisterGameViewport(SlateInput);
	}
}

void UGameViewportClient::BeginDestroy()
{
	// Unregisters only this client's own input object, so a viewport that another client has
	// registered since then stays.
	if (SlateInput && FSlateApplication::IsInitialized() && FSlateApplication::Get().GetGameViewport() == SlateInput)
	{
		FSlateApplication::Get().UnregisterGameViewport();
	}
	SlateInput.reset();
	if (Window && FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().RequestDestroyWindow(TSharedRef<SWindow>(Window));
	}
	Window.reset();
	ViewportWidget.reset();
	DPIScaler.reset();
	ViewportOverlay.reset();
	PlayerCanvas.reset();
	PlayerLayers.clear();
	// Viewport points at what OwnedViewport holds, so the plain pointer is cleared before the
	// viewport is destroyed.
	Viewport = nullptr;
	OwnedViewport.reset();
	Super::BeginDestroy();
}

// The layout is done before the broadcast, so listeners see the new shares. LayoutPlayers is
// called separately because UpdateSlateWindow returns before its own layout when there is no
// window.
void UGameViewportClient::NotifyPlayerAdded(int32 PlayerIndex, ULocalPlayer*)
{
	LayoutPlayers();
	UpdateSlateWindow();
	PlayerAddedDelegate.Broadcast(PlayerIndex);
}

// Takes the player's layer off the canvas and out of PlayerLayers, then shares out the view again.
// The new shares follow the instance's current player list, so the others grow only if the removed
// player has already left it.
void UGameViewportClient::NotifyPlayerRemoved(int32 PlayerIndex, ULocalPlayer* RemovedPlayer)
{
	for (size_t I = 0; I < PlayerLayers.size(); ++I)
	{
		if (PlayerLayers[I].first.Get() == RemovedPlayer)
		{
			// PlayerCanvas is set whenever PlayerLayers has an entry, because layers are added
			// only to an existing canvas.
			PlayerCanvas->RemoveSlot(TSharedRef<SWidget>(PlayerLayers[I].second));
			PlayerLayers.erase(PlayerLayers.begin() + I);
			break;
		}
	}
	LayoutPlayers();
	UpdateSlateWindow();
	PlayerRemovedDelegate.Broadcast(PlayerIndex);
}

// Writes each player's place as fractions of the whole view, with 0, 0 at the top left and 1, 1 at
// the bottom right. A null player is skipped but still counts towards the number of shares, so its
// place stays empty.
void UGameViewportClient::LayoutPlayers()
{
	UGameInstance* Owner = GameInstance.Get();
	if (!Owner)
	{
		return;
	}
	// Split screen as the project's maps settings lay it out (read each time: a game may change them for the run).
	const UGameMapsSettings* Maps = GetDefault<UGameMapsSettings>();
	const TArray<ULocalPlayer*>& Players = Owner->GetLocalPlayers();
	const int32 Count = int32(Players.size());
	auto Place = [](ULocalPlayer* Player, double X, double Y, double W, double H) {
		Player->Origin = FVector2D(X, Y);
		Player->Size = FVector2D(W, H);
	};
	for (int32 Index = 0; Index < Count; ++Index)
	{
		ULocalPlayer* Player = Players[size_t(Index)];
		if (!Player)
		{
			continue;
		}
		if (Count <= 1 || !Maps->bUseSplitscreen)
		{
			Place(Player, 0.0, 0.0, 1.0, 1.0);
		}
		else if (Count == 2)
		{
			if (Maps->TwoPlayerSplitscreenLayout == ETwoPlayerSplitScreenType::Vertical)
			{
				// Player 0 gets the left half from X 0, player 1 the right half from X 0.5.
				Place(Player, Index * 0.5, 0.0, 0.5, 1.0);
			}
			else
			{
				Place(Player, 0.0, Index * 0.5, 1.0, 0.5);
			}
		}
		else if (Count == 3)
		{
			switch (Maps->ThreePlayerSplitscreenLayout)
			{
			case EThreePlayerSplitScreenType::FavorTop:
				// Player 0 has the whole upper half. Players 1 and 2 share the lower one, at X (1
				// - 1) * 0.5 = 0 and (2 - 1) * 0.5 = 0.5.
				Index == 0 ? Place(Player, 0.0, 0.0, 1.0, 0.5) : Place(Player, (Index - 1) * 0.5, 0.5, 0.5, 0.5);
				break;
			case EThreePlayerSplitScreenType::FavorBottom:
				// The mirror case: players 0 and 1 share the upper half at X 0 and 0.5, and player
				// 2 has the lower half.
				Index == 2 ? Place(Player, 0.0, 0.5, 1.0, 0.5) : Place(Player, Index * 0.5, 0.0, 0.5, 0.5);
				break;
			case EThreePlayerSplitScreenType::Vertical:
				Place(Player, Index / 3.0, 0.0, 1.0 / 3.0, 1.0);
				break;
			case EThreePlayerSplitScreenType::Horizontal:
			default:
				Place(Player, 0.0, Index / 3.0, 1.0, 1.0 / 3.0);
				break;
			}
		}
		else
		{
			// Four players; any beyond share the last quarter's place.
			const int32 Slot = FMath::Min(Index, 3);
			switch (Maps->FourPlayerSplitscreenLayout)
			{
			case EFourPlayerSplitScreenType::Vertical:
				Place(Player, Slot * 0.25, 0.0, 0.25, 1.0);
				break;
			case EFourPlayerSplitScreenType::Horizontal:
				Place(Player, 0.0, Slot * 0.25, 1.0, 0.25);
				break;
			case EFourPlayerSplitScreenType::Grid:
			default:
				// The remainder gives the column and the quotient the row: slot 2 is column 0, row
				// 1, the lower left; slot 3 is column 1, row 1, the lower right.
				Place(Player, double(Slot % 2) * 0.5, double(Slot / 2) * 0.5, 0.5, 0.5);
				break;
			}
		}
	}
}

void UGameViewportClient::SetMouseCaptureMode(EMouseCaptureMode Mode)
{
	if (MouseCaptureMode == Mode)
	{
		return;
	}
	MouseCaptureMode = Mode;
	// Only NoCapture acts at once, by giving up a mouse that is already held. The other modes take
	// effect with the next button event.
	if (Mode == EMouseCaptureMode::NoCapture && Viewport && Viewport->HasMouseCapture() && FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().ReleaseAllPointerCapture();
	}
	// Comes after the release, because the lock can depend on whether the viewport still has the
	// mouse.
	UpdateMouseLock();
}

void UGameViewportClient::SetHideCursorDuringCapture(bool InHideCursorDuringCapture)
{
	if (bHideCursorDuringCapture != InHideCursorDuringCapture)
	{
		bHideCursorDuringCapture = InHideCursorDuringCapture;
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Get().QueryCursor();
		}
	}
}

void UGameViewportClient::SetMouseLockMode(EMouseLockMode InMouseLockMode)
{
	if (MouseLockMode != InMouseLockMode)
	{
		UE_LOG(LogViewport, Verbose, "Viewport MouseLockMode changed, %d -> %d", int32(MouseLockMode), int32(InMouseLockMode));
		MouseLockMode = InMouseLockMode;
		UpdateMouseLock();
	}
}

// True for locks that do not depend on capture. LockInFullscreen counts only while the viewport is
// in exclusive fullscreen; UpdateMouseLock adds the lock that lasts as long as a capture.
bool UGameViewportClient::ShouldAlwaysLockMouse()
{
	return MouseLockMode == EMouseLockMode::LockAlways || (MouseLockMode == EMouseLockMode::LockInFullscreen && IsExclusiveFullscreenViewport());
}

// Works out the lock from the current modes and capture instead of toggling it, so it can be
// called after any change, also when nothing changed. Without a widget or Slate it does nothing.
void UGameViewportClient::UpdateMouseLock()
{
	if (!ViewportWidget || !FSlateApplication::IsInitialized())
	{
		return;
	}
	FSlateApplication& Slate = FSlateApplication::Get();
	const bool bLock = ShouldAlwaysLockMouse() || (LockDuringCapture() && Viewport && Viewport->HasMouseCapture());
	if (bLock)
	{
		Slate.LockCursor(ViewportWidget);
	}
	else if (Slate.GetCursorLockWidget() == ViewportWidget)
	{
		// Only the viewport's own lock: a lock another widget asked for stays.
		Slate.UnlockCursor();
	}
	Slate.QueryCursor();
}

// The first local player's controller decides the cursor for the whole view, also in split screen.
// While the application is inactive it still decides if the viewport has the mouse or the focus.
EMouseCursor::Type UGameViewportClient::GetCursor(FViewport* InViewport, int32, int32)
{
	const bool bActive = FSlateApplication::IsInitialized() && FSlateApplication::Get().IsActive();
	if (!bActive && (!InViewport || (!InViewport->HasMouseCapture() && !InViewport->HasFocus())))
	{
		// In the background the game does not decide the system's cursor.
		return EMouseCursor::Default;
	}
	UGameInstance* Owner = GameInstance.Get();
	if (APlayerController* PC = Owner ? Owner->GetFirstLocalPlayerController() : nullptr)
	{
		return PC->GetMouseCursor();
	}
	return EMouseCursor::Default;
}

void UGameViewportClient::GetViewportSize(FVector2D& OutViewportSize) const
{
	OutViewportSize = Viewport ? FVector2D(Viewport->GetSizeXY()) : FVector2D(0.0, 0.0);
}

void UGameViewportClient::SetViewportSize(const FVector2D& InViewportSize)
{
	if (Viewport)
	{
		// Adding 0.5 before the cast, which cuts off the fraction, rounds sizes to the nearest
		// pixel: 1279.6 becomes 1280 and 1279.4 becomes 1279.
		Viewport->SetSizeXY(FIntPoint(int32(InViewportSize.X + 0.5), int32(InViewportSize.Y + 0.5)));
	}
}

// Takes ownership of the viewport and destroys the one held before; Viewport is only a plain
// pointer to it. RegisterSlateInput is called again because MakeSlateWindow returns early when a
// window exists.
void UGameViewportClient::SetViewport(TUniquePtr<FViewport> InViewport)
{
	OwnedViewport = std::move(InViewport);
	Viewport = OwnedViewport.get();
	MakeSlateWindow();
	RegisterSlateInput();
}

void UGameViewportClient::MakeSlateWindow()
{
	if (Window || !Viewport || !FSlateApplication::IsInitialized())
	{
		return;
	}
	// The input object must exist before the widget tree, because the SViewport is given it as its
	// interface.
	RegisterSlateInput();
	Window = SNew(SWindow).ClientSize(FVector2D(Viewport->GetSizeXY()))[SAssignNew(ViewportWidget, SViewport)
		.ViewportInterface(SlateInput)[SAssignNew(DPIScaler, SDPIScaler)[SNew(SOverlay)
			+ SOverlay::Slot()[SAssignNew(PlayerCanvas, SConstraintCanvas)]
			// The layer of whole-view widgets lies over the players' layers and lets the pointer through to them.
			+ SOverlay::Slot()[SAssignNew(ViewportOverlay, SOverlay).Visibility(EVisibility::SelfHitTestInvisible)]]]];
	FSlateApplication::Get().AddWindow(TSharedRef<SWindow>(Window));
	UpdateSlateWindow();
}

// Makes the window if it can. Without a viewport or Slate there is no overlay and the content is
// dropped silently. ZOrder ranks it among the whole-view widgets only.
void UGameViewportClient::AddViewportWidgetContent(TSharedRef<SWidget> ViewportContent, const int32 ZOrder)
{
	MakeSlateWindow();
	if (ViewportOverlay)
	{
		ViewportOverlay->AddSlot(ZOrder)[ViewportContent];
	}
}

void UGameViewportClient::RemoveViewportWidgetContent(TSharedRef<SWidget> ViewportContent)
{
	if (ViewportOverlay)
	{
		ViewportOverlay->RemoveSlot(ViewportContent);
	}
}

// Returns the player's layer, making it on first use, so a player has at most one. Null for a null
// player or while no window can be made.
TSharedPtr<SOverlay> UGameViewportClient::FindOrAddPlayerLayer(ULocalPlayer* Player)
{
	MakeSlateWindow();
	if (!Player || !PlayerCanvas)
	{
		return nullptr;
	}
	for (const auto& [Weak, Layer] : PlayerLayers)
	{
		if (Weak.Get() == Player)
		{
			return Layer;
		}
	}
	TSharedPtr<SOverlay> Layer;
	SConstraintCanvas::FSlot& Slot = PlayerCanvas->AddSlot();
	// The slot starts out covering the whole view with no margin; UpdateSlateWindow then narrows
	// its anchors to the player's share.
	Slot.SetAnchors(FAnchors(0, 0, 1, 1));
	Slot.SetOffset(FMargin(0.f));
	Slot.AttachWidget(SAssignNew(Layer, SOverlay));
	// Must be in the list before UpdateSlateWindow runs, since that places only the layers it
	// finds there.
	PlayerLayers.emplace_back(Player, Layer);
	UpdateSlateWindow();
	return Layer;
}

bool UGameViewportClient::AddViewportWidgetForPlayer(ULocalPlayer* Player, const TSharedRef<SWidget>& ViewportContent, const int32 ZOrder)
{
	const TSharedPtr<SOverlay> Layer = FindOrAddPlayerLayer(Player);
	if (!Layer)
	{
		return false;
	}
	Layer->AddSlot(ZOrder)[ViewportContent];
	return true;
}

// Makes no layer, unlike the adding function: a player without one simply gives false.
bool UGameViewportClient::RemoveViewportWidgetForPlayer(ULocalPlayer* Player, const TSharedRef<SWidget>& ViewportContent)
{
	for (const auto& [Weak, Layer] : PlayerLayers)
	{
		if (Weak.Get() == Player)
		{
			return Layer->RemoveSlot(ViewportContent);
		}
	}
	return false;
}

void UGameViewportClient::RemoveAllViewportWidgets()
{
	if (ViewportOverlay)
	{
		ViewportOverlay->ClearChildren();
	}
	// Only the contents go. The layers keep their slots and entries, so later widgets land in the
	// same place.
	for (const auto& [Weak, Layer] : PlayerLayers)
	{
		Layer->ClearChildren();
	}
}

void UGameViewportClient::UpdateSlateWindow()
{
	if (!Window || !Viewport)
	{
		return;
	}
	Window->Resize(FVector2D(Viewport->GetSizeXY()));
	// Refreshes Origin and Size first, because the anchors below are computed from them.
	LayoutPlayers();
	// The UI is sized for 1080p: it scales with the viewport as the user-interface settings say.
	DPIScaler->SetDPIScale(GetDefault<UUserInterfaceSettings>()->GetDPIScaleBasedOnSize(Viewport->GetSizeXY()));
	// Layers of players that no longer exist leave the canvas and the list together, so neither
	// holds an entry the other lacks.
	std::erase_if(PlayerLayers, [this](const auto& Entry) {
		if (Entry.first.IsValid())
		{
			return false;
		}
		PlayerCanvas->RemoveSlot(TSharedRef<SWidget>(Entry.second));
		return true;
	});
	// Each player's layer covers that player's share of the view.
	for (const auto& [Weak, Layer] : PlayerLayers)
	{
		const ULocalPlayer* Player = Weak.Get();
		// The slot is searched by its widget, because slot indices shift when another layer is
		// removed.
		for (int32 I = 0; Player && I < PlayerCanvas->NumSlots(); ++I)
		{
			SConstraintCanvas::FSlot& Slot = PlayerCanvas->GetSlot(I);
			// Anchors are the left, top, right and bottom edges: a player with Origin 0.5, 0 and
			// Size 0.5, 1 gets 0.5, 0, 1, 1.
			const FAnchors Anchors(float(Player->Origin.X), float(Player->Origin.Y), float(Player->Origin.X + Player->Size.X),
				float(Player->Origin.Y + Player->Size.Y));
			if (Slot.GetWidget() == Layer && !(Slot.AnchorsValue == Anchors))
			{
				Slot.SetAnchors(Anchors);
			}
		}
	}
}
