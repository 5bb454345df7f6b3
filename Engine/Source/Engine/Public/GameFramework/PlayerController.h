#pragma once
// The controller of a player. A local player's controller has its input
// object and camera manager; its local player is told when it changes.
// It also says how the game and the UI share input (the input modes) and
// whether the mouse cursor shows over the game.

#include "GameFramework/Controller.h"
#include "Camera/PlayerCameraManager.h"
#include "Engine/EngineBaseTypes.h"
#include "GameFramework/ForceFeedbackEffect.h"
#include "GenericPlatform/GenericApplication.h"
#include "GameFramework/PlayerInput.h"
#include "Templates/SubclassOf.h"
#include "PlayerController.generated.h"

class UPlayer;
class ULocalPlayer;
class UNetConnection;
class UPlayerInput;
class APlayerCameraManager;
class SVirtualJoystick;
class UTouchInterface;
class FReply;
class SViewport;
class SWidget;
class UGameViewportClient;
class UInputComponent;

/**
 * How the game and the UI share input. A mode sets the game viewport
 * client's ignore-input flag, mouse capture and lock modes, and asks Slate
 * (through the player's Slate operations) for focus, mouse capture and
 * cursor lock.
 */
struct FInputModeDataBase
{
	virtual ~FInputModeDataBase() = default;

protected:
	virtual void ApplyInputMode(FReply& SlateOperations, UGameViewportClient& GameViewportClient) const = 0;
	/** Focus to the widget, when one is given; the cursor locked to the viewport or freed. */
	void SetFocusAndLocking(FReply& SlateOperations, TSharedPtr<SWidget> InWidgetToFocus, bool bLockMouseToViewport,
		TSharedRef<SViewport> InViewportWidget) const;
	friend class APlayerController;
};

/** Only the UI gets input: the viewport ignores input and never captures the mouse. */
struct FInputModeUIOnly : public FInputModeDataBase
{
	/** The widget that gets the player's focus; it should take keyboard focus. */
	FInputModeUIOnly& SetWidgetToFocus(TSharedPtr<SWidget> InWidgetToFocus);
	FInputModeUIOnly& SetLockMouseToViewportBehavior(EMouseLockMode InMouseLockMode)
	{
		MouseLockMode = InMouseLockMode;
		return *this;
	}

protected:
	TSharedPtr<SWidget> WidgetToFocus;
	EMouseLockMode MouseLockMode = EMouseLockMode::LockInFullscreen;
	void ApplyInputMode(FReply& SlateOperations, UGameViewportClient& GameViewportClient) const override;
};

/** The UI first, the game gets the rest: the viewport captures the mouse while a button is held. */
struct FInputModeGameAndUI : public FInputModeDataBase
{
	FInputModeGameAndUI& SetWidgetToFocus(TSharedPtr<SWidget> InWidgetToFocus);
	FInputModeGameAndUI& SetLockMouseToViewportBehavior(EMouseLockMode InMouseLockMode)
	{
		MouseLockMode = InMouseLockMode;
		return *this;
	}
	FInputModeGameAndUI& SetHideCursorDuringCapture(bool InHideCursorDuringCapture)
	{
		bHideCursorDuringCapture = InHideCursorDuringCapture;
		return *this;
	}

protected:
	TSharedPtr<SWidget> WidgetToFocus;
	EMouseLockMode MouseLockMode = EMouseLockMode::DoNotLock;
	bool bHideCursorDuringCapture = true;
	void ApplyInputMode(FReply& SlateOperations, UGameViewportClient& GameViewportClient) const override;
};

/** Only the game: the viewport has focus, keeps the mouse once clicked and locks it while it does. */
struct FInputModeGameOnly : public FInputModeDataBase
{
	/** Whether the click that captures the mouse is kept from the game (true by default). */
	FInputModeGameOnly& SetConsumeCaptureMouseDown(bool InConsumeCaptureMouseDown)
	{
		bConsumeCaptureMouseDown = InConsumeCaptureMouseDown;
		return *this;
	}

protected:
	bool bConsumeCaptureMouseDown = true;
	void ApplyInputMode(FReply& SlateOperations, UGameViewportClient& GameViewportClient) const override;
};

UCLASS()
class APlayerController : public AController
{
	GENERATED_BODY()

public:
	APlayerController();

	/** The player this controller belongs to: a local player, or none for a remote one. */
	UPROPERTY(Transient)
	TObjectPtr<UPlayer> Player;
	/** The connection of a remote player (on the server) or to the server (the client's own controller); none otherwise. */
	UPROPERTY(Transient)
	TObjectPtr<UNetConnection> NetConnection;
	/** The input object of a local player's controller (made by InitInputSystem). */
	UPROPERTY(Transient)
	TObjectPtr<UPlayerInput> PlayerInput;
	/** The camera of a local player's controller. */
	UPROPERTY(Transient)
	TObjectPtr<APlayerCameraManager> PlayerCameraManager;

	/** Where this player hears from: its camera (the last camera view), else its view point. */
	virtual void GetAudioListenerPosition(FVector& OutLocation, FVector& OutFrontDir, FVector& OutRightDir) const;
	/** Class of the camera manager to spawn (APlayerCameraManager when none). */
	UPROPERTY(EditAnywhere)
	TSubclassOf<APlayerCameraManager> PlayerCameraManagerClass;
	/** Class of the input object (UPlayerInput when none). */
	UPROPERTY(EditAnywhere)
	TSubclassOf<UPlayerInput> OverridePlayerInputClass;

	ULocalPlayer* GetLocalPlayer() const;
	UNetConnection* GetNetConnection() const override { return NetConnection.Get(); }
	/** Standalone: every controller; otherwise the controller of a local player. */
	bool IsLocalController() const override;

	/** Binds the controller to its player (the world does it at login); a local player learns of it. */
	virtual void SetPlayer(UPlayer* InPlayer);
	/** Called after SetPlayer. */
	virtual void ReceivedPlayer();
	/** Makes the input object when there is none, then sets up the input component. */
	virtual void InitInputSystem();
	/** Makes the controller's input component (of the Input config's DefaultInputComponentClass) when there is none. */
	virtual void SetupInputComponent();

	/** Adds an input component above the others (once). */
	void PushInputComponent(UInputComponent* Input);
	/** False when it was not pushed. */
	bool PopInputComponent(UInputComponent* Input);
	/**
	 * The components whose bindings run this frame, lowest first: the
	 * pawn's, the controller's own, then those pushed (by priority, equal
	 * ones in push order).
	 */
	virtual void BuildInputStack(TArray<UInputComponent*>& InputStack);
	/** Whether the key is down for this player. */
	bool IsInputKeyDown(FKey Key) const;
	/** The class of input component a pawn makes for this player (the Input config's DefaultInputComponentClass). */
	static UClass* GetDefaultInputComponentClass();

	// Possession and the view -------------------------------------------------------
	/** Possession puts the view on the pawn (AutoManageActiveCameraTarget). */
	UPROPERTY(EditAnywhere)
	bool bAutoManageActiveCameraTarget = true;
	/** The pawn this player's machine acknowledged it controls. */
	UPROPERTY(Transient)
	TObjectPtr<APawn> AcknowledgedPawn;
	/** With bAutoManageActiveCameraTarget: the view goes to the suggested target at once. */
	virtual void AutoManageActiveCameraTarget(AActor* SuggestedTarget);
	/** The camera manager's view target change (nothing without one). */
	virtual void SetViewTarget(AActor* NewViewTarget, FViewTargetTransitionParams TransitionParams = FViewTargetTransitionParams());
	void SetViewTargetWithBlend(AActor* NewViewTarget, float BlendTime = 0, EViewTargetBlendFunction BlendFunc = VTBlend_Linear, float BlendExp = 0,
		bool bLockOutgoing = false);
	/** The camera manager's view target; the controller itself without a camera manager. */
	AActor* GetViewTarget() const;
	/** The restart of a possessed pawn on the player's machine: the pawn's input is set up, possession acknowledged. */
	virtual void ClientRestart(APawn* NewPawn);
	/** The player's machine takes the pawn as its own. */
	virtual void AcknowledgePossession(APawn* P);
	/** Where the player sees from: the camera's last view, else the controller's eyes. */
	virtual void GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const;
	/** Spawns the camera manager when there is none. */
	virtual void SpawnPlayerCameraManager();
	/** UGameplayStatics::ProjectWorldToScreen for this controller. */
	bool ProjectWorldLocationToScreen(FVector WorldLocation, FVector2D& ScreenLocation, bool bPlayerViewportRelative = false) const;
	/** UGameplayStatics::DeprojectScreenToWorld for this controller, at viewport pixel (ScreenX, ScreenY). */
	bool DeprojectScreenPositionToWorld(float ScreenX, float ScreenY, FVector& WorldLocation, FVector& WorldDirection) const;
	/** The world calls it each frame after the actors and timers: the camera computes this frame's view. */
	virtual void UpdateCameraManager(float DeltaSeconds);

	void Destroyed() override;

	// Touch interface --------------------------------------------------------

	/** The touch interface shown on the virtual joystick; none when no controls are shown. */
	UPROPERTY(Transient)
	TObjectPtr<UTouchInterface> CurrentTouchInterface;
	/** The on-screen controls; made by the first ActivateTouchInterface with an interface. */
	TSharedPtr<SVirtualJoystick> VirtualJoystick;

	/** Shows NewTouchInterface's controls (made anew from it); null removes the joystick. */
	virtual void ActivateTouchInterface(UTouchInterface* NewTouchInterface);
	/** Nothing without a joystick. */
	virtual void SetVirtualJoystickVisibility(bool bVisible);

	// Force feedback ---------------------------------------------------------

	/** Off: the motors get nothing, effects still play. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bForceFeedbackEnabled = true;
	/** Multiplies every motor value. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float ForceFeedbackScale = 1.0f;
	UPROPERTY(Transient)
	TArray<FActiveForceFeedbackEffect> ActiveForceFeedbackEffects;
	/** The motor values of the last frame, after scale, switch and haptics. */
	FForceFeedbackValues ForceFeedbackValues;

	/** Starts an effect; a tagged play first stops the playing effects with that tag. Nothing for a null effect. */
	void ClientPlayForceFeedback(UForceFeedbackEffect* ForceFeedbackEffect, FForceFeedbackParameters Params = FForceFeedbackParameters());
	/** Stops the playing effects that match the effect (any when null) and the tag (any when None). */
	void ClientStopForceFeedback(UForceFeedbackEffect* ForceFeedbackEffect, FName Tag);
	/** Turns the player's haptics (force feedback included) off or back on. */
	void SetDisableHaptics(bool bNewDisabled) { bDisableHaptics = bNewDisabled; }
	bool AreHapticsDisabled() const { return bDisableHaptics; }

	// Input modes and the cursor ---------------------------------------------

	/** Whether the mouse cursor shows over the game. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bShowMouseCursor = false;
	/** The cursor over the game while it shows. */
	EMouseCursor::Type DefaultMouseCursor = EMouseCursor::Default;
	EMouseCursor::Type CurrentMouseCursor = EMouseCursor::Default;

	void SetShowMouseCursor(bool bShow) { bShowMouseCursor = bShow; }
	virtual bool ShouldShowMouseCursor() const { return bShowMouseCursor; }
	/** The cursor the game asks for: CurrentMouseCursor while shown, else None. */
	virtual EMouseCursor::Type GetMouseCursor() const;
	/**
	 * Applies an input mode for this local player (nothing for a controller
	 * without a local player or viewport client). Its Slate requests are
	 * carried out at once.
	 */
	void SetInputMode(const FInputModeDataBase& InData);
	/** Forgets the keys held (each reads as released), so none carries over into a menu or back. */
	virtual void FlushPressedKeys();

	/** A key event for this player: handed to the input object; false without one or for an invalid key. */
	virtual bool InputKey(const FInputKeyParams& Params);
	/** Each frame: the player's tick, which processes the input first. */
	void Tick(float DeltaSeconds) override;
	virtual void PlayerTick(float DeltaTime);

protected:
	void OnPossess(APawn* InPawn) override;
	void OnUnPossess() override;
	/** Lets the input object evaluate this frame's input. */
	virtual void ProcessPlayerInput(const float DeltaTime, const bool bGamePaused);
	/** Advances the playing effects (only those that play while paused when paused) and mixes the motor values. */
	virtual void ProcessForceFeedbackAndHaptics(const float DeltaTime, const bool bGamePaused);

private:
	bool bDisableHaptics = false;
	UPROPERTY(Transient)
	TArray<TObjectPtr<UInputComponent>> CurrentInputStack;
};
