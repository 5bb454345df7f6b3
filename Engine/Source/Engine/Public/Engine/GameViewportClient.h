#pragma once
// The game's view of its world. Headless: it holds the game viewport (made
// with the game window, see UEngine::CreateGameViewport), the view's show
// flags, and is told when local players come and go. While Slate runs, the
// viewport is a Slate window of the viewport's size whose content is the
// game's viewport widget (SViewport): in it, scaled by the UI's DPI scale
// for the viewport's size, one layer per local player (laid out as the
// split screen shares the view) under the viewport's own widgets, both
// ordered by Z order.
//
// Input: what no widget handled comes here and goes to the players unless
// input is ignored. A click captures the mouse for the game as the mouse
// capture mode says; the lock mode keeps the cursor inside the viewport;
// the cursor over the game is the first player's (hidden while captured
// when the hide-during-capture flag is on).

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Math/Vector2D.h"
#include "ShowFlags.h"
#include "UnrealClient.h"
#include "Engine/EngineBaseTypes.h"
#include "GenericPlatform/GenericApplication.h"
#include "GenericPlatform/GenericPlatformInputDeviceMapper.h"
#include "InputCoreTypes.h"
#include "GameViewportClient.generated.h"

class ISlateViewport;

/** One key event for the game, as the viewport hands it to its client. */
struct FInputKeyEventArgs
{
	FInputKeyEventArgs(FViewport* InViewport, FInputDeviceId InInputDevice, FKey InKey, EInputEvent InEvent,
		float InAmountDepressed = 1.0f, bool bInIsTouchEvent = false, uint32 InUserIndex = 0)
		: Viewport(InViewport), InputDevice(InInputDevice), Key(InKey), Event(InEvent),
		  AmountDepressed(InAmountDepressed), bIsTouchEvent(bInIsTouchEvent), UserIndex(InUserIndex)
	{
	}

	FViewport* Viewport = nullptr;
	FInputDeviceId InputDevice = INPUTDEVICEID_NONE;
	FKey Key;
	EInputEvent Event = IE_Pressed;
	/** The analog value of an IE_Axis event. */
	float AmountDepressed = 1.0f;
	bool bIsTouchEvent = false;
	/** The Slate user the event came from. */
	uint32 UserIndex = 0;
};

struct FWorldContext;
class UGameInstance;
class ULocalPlayer;
class SConstraintCanvas;
class SDPIScaler;
class SOverlay;
class SViewport;
class SWidget;
class SWindow;

UCLASS()
class UGameViewportClient : public UObject
{
	GENERATED_BODY()

public:
	virtual void Init(FWorldContext& WorldContext, UGameInstance* OwningGameInstance, bool bCreateNewAudioDevice = true);
	UWorld* GetWorld() const override;
	UGameInstance* GetGameInstance() const;
	void BeginDestroy() override;

	/** A local player was added at that index: the split screen is laid out again, then OnPlayerAdded fires. */
	virtual void NotifyPlayerAdded(int32 PlayerIndex, ULocalPlayer* AddedPlayer);
	/** A local player left: its layer and widgets go, the split screen is laid out again, then OnPlayerRemoved fires. */
	virtual void NotifyPlayerRemoved(int32 PlayerIndex, ULocalPlayer* RemovedPlayer);
	/** Gives each local player its share of the view (ULocalPlayer::Origin and Size). */
	virtual void LayoutPlayers();

	DECLARE_EVENT_OneParam(UGameViewportClient, FOnGameViewportClientPlayerAction, int32);
	/** A local player joined the view (its index). */
	FOnGameViewportClientPlayerAction& OnPlayerAdded() { return PlayerAddedDelegate; }
	/** A local player left the view (the index it had). */
	FOnGameViewportClientPlayerAction& OnPlayerRemoved() { return PlayerRemovedDelegate; }

	/** The viewport's size in pixels; zero without a viewport. */
	void GetViewportSize(FVector2D& OutViewportSize) const;
	/** Resizes the viewport (its resize event fires); nothing without a viewport. */
	void SetViewportSize(const FVector2D& InViewportSize);

	/** The viewport is in exclusive full screen. */
	bool IsExclusiveFullscreenViewport() const { return Viewport && Viewport->IsExclusiveFullscreen(); }

	/** Gives the client its viewport (the engine does, with the game window); replaces one it had. */
	void SetViewport(TUniquePtr<FViewport> InViewport);

	/** Widgets over the whole view, above every player's layer; higher Z orders above lower. */
	void AddViewportWidgetContent(TSharedRef<SWidget> ViewportContent, const int32 ZOrder = 0);
	void RemoveViewportWidgetContent(TSharedRef<SWidget> ViewportContent);
	/** Widgets on one player's part of the screen. False without Slate, a viewport or a player. */
	bool AddViewportWidgetForPlayer(ULocalPlayer* Player, const TSharedRef<SWidget>& ViewportContent, const int32 ZOrder);
	bool RemoveViewportWidgetForPlayer(ULocalPlayer* Player, const TSharedRef<SWidget>& ViewportContent);
	void RemoveAllViewportWidgets();
	/** The Slate window of the viewport; null without Slate or a viewport. */
	TSharedPtr<SWindow> GetWindow() const { return Window; }
	/** The game's viewport widget, the window's content; null without Slate or a viewport. */
	TSharedPtr<SViewport> GetGameViewportWidget() const { return ViewportWidget; }
	/** Keeps the window's size and the players' layers in step with the viewport (the engine loop calls it each frame). */
	void UpdateSlateWindow();

	/**
	 * A key event from the viewport: handed to the controller of the local
	 * player it belongs to (gamepads by their platform user or Slate user,
	 * keyboard and mouse to the first player). False when no player took it.
	 */
	virtual bool InputKey(const FInputKeyEventArgs& EventArgs);
	/** An analog value: InputKey with IE_Axis. */
	virtual bool InputAxis(FViewport* InViewport, FInputDeviceId InputDevice, FKey Key, float Delta, float DeltaTime,
		int32 NumSamples = 1, bool bGamepad = false);

	/**
	 * While Slate runs, makes sure Slate hands the game the input that no
	 * pre-processor consumed (the engine calls it with the viewport and each frame).
	 */
	void RegisterSlateInput();

	// Input and the mouse
	/** While set, key, axis and mouse input does not reach the players. */
	virtual bool IgnoreInput() { return bIgnoreInput; }
	virtual void SetIgnoreInput(bool Ignore) { bIgnoreInput = Ignore; }
	EMouseCaptureMode GetMouseCaptureMode() const { return MouseCaptureMode; }
	/** The capture a click in the viewport makes. */
	virtual EMouseCaptureMode CaptureMouseOnClick() { return MouseCaptureMode; }
	/** Changing it to NoCapture ends a capture the viewport holds. */
	void SetMouseCaptureMode(EMouseCaptureMode Mode);
	virtual bool HideCursorDuringCapture() const { return bHideCursorDuringCapture; }
	void SetHideCursorDuringCapture(bool InHideCursorDuringCapture);
	EMouseLockMode GetMouseLockMode() const { return MouseLockMode; }
	/** The cursor is locked or freed at once as the new mode says. */
	void SetMouseLockMode(EMouseLockMode InMouseLockMode);
	/** The cursor is kept in the viewport while it has the mouse. */
	virtual bool LockDuringCapture() { return MouseLockMode == EMouseLockMode::LockOnCapture; }
	/** The cursor is kept in the viewport in any case. */
	virtual bool ShouldAlwaysLockMouse();
	/**
	 * The cursor over the game: the first local player controller's cursor
	 * (None while it hides it); Default while the application is in the
	 * background and the viewport has neither capture nor focus.
	 */
	virtual EMouseCursor::Type GetCursor(FViewport* InViewport, int32 X, int32 Y);

	/** The game viewport; null until the game window exists. */
	FViewport* Viewport = nullptr;

	/** What the game view draws. */
	FEngineShowFlags EngineShowFlags = FEngineShowFlags(ESFIM_Game);

	/** How many local players may share the screen. */
	int32 MaxSplitscreenPlayers = 4;

	/** A game viewport was made (the engine broadcasts it after giving a client its viewport). */
	DECLARE_EVENT(UGameViewportClient, FOnViewportCreated);
	static FOnViewportCreated& OnViewportCreated() { return CreatedDelegate; }

private:
	static inline FOnViewportCreated CreatedDelegate;
	FOnGameViewportClientPlayerAction PlayerAddedDelegate;
	FOnGameViewportClientPlayerAction PlayerRemovedDelegate;

	/** Locks or frees the cursor as the lock mode and the capture say. */
	void UpdateMouseLock();

	void MakeSlateWindow();
	TSharedPtr<SOverlay> FindOrAddPlayerLayer(ULocalPlayer* Player);

	TWeakObjectPtr<UGameInstance> GameInstance;
	TUniquePtr<FViewport> OwnedViewport;
	TSharedPtr<SWindow> Window;
	TSharedPtr<SViewport> ViewportWidget;
	TSharedPtr<SDPIScaler> DPIScaler;
	TSharedPtr<SOverlay> ViewportOverlay;
	TSharedPtr<SConstraintCanvas> PlayerCanvas;
	TArray<std::pair<TWeakObjectPtr<ULocalPlayer>, TSharedPtr<SOverlay>>> PlayerLayers;
	TSharedPtr<ISlateViewport> SlateInput;
	bool bIgnoreInput = false;
	EMouseCaptureMode MouseCaptureMode = EMouseCaptureMode::CapturePermanently_IncludingInitialMouseDown;
	bool bHideCursorDuringCapture = false;
	EMouseLockMode MouseLockMode = EMouseLockMode::LockOnCapture;
};
