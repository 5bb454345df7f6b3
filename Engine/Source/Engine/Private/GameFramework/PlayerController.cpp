/*
 * Ties a player to a pawn, a camera, input and force feedback. SetPlayer attaches the player and,
 * for a local one, creates the input objects and the camera manager; possession then restarts the
 * pawn and moves the view to it. Each tick builds a stack of input components, hands it to
 * PlayerInput, and afterwards mixes the active force feedback effects into one set of motor
 * values. The input mode types collect focus, capture and lock operations in a Slate reply, which
 * SetInputMode carries out and then clears. View queries go to the camera manager and fall back to
 * the controller while there is none.
 */
#include "GameFramework/PlayerController.h"

#include "Camera/PlayerCameraManager.h"
#include "Components/InputComponent.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/NetConnection.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerInput.h"
#include "GameFramework/TouchInterface.h"
#include "GameFramework/WorldSettings.h"
#include "EngineLogs.h"
#include "EngineTesting.h"
#include "HAL/PlatformTime.h"
#include "Misc/ConfigCacheIni.h"
#include "Framework/Application/SlateApplication.h"
#include "Widgets/Input/SVirtualJoystick.h"
#include "Widgets/SViewport.h"

#include <algorithm>

namespace
{
TArray<EngineTesting::FForceFeedbackPlay>& ForceFeedbackPlays()
{
	// Never destroyed: engine objects torn down while the program's statics go may still reach it.
	static TArray<EngineTesting::FForceFeedbackPlay>* const Plays = new TArray<EngineTesting::FForceFeedbackPlay>();
	return *Plays;
}

// Logs a play for the testing interface, with the strength it has at its first moment.
void RecordForceFeedbackPlay(APlayerController& Controller, UForceFeedbackEffect& Effect, const FForceFeedbackParameters& Params)
{
	FForceFeedbackValues Start;
	Effect.GetValues(0.0f, Start);
	const float Strongest = std::max({Start.LeftLarge, Start.LeftSmall, Start.RightLarge, Start.RightSmall});
	// With feedback or haptics off the play is still recorded, but with a start intensity of 0.
	const bool bFelt = Controller.bForceFeedbackEnabled && !Controller.AreHapticsDisabled();
	EngineTesting::FForceFeedbackPlay& Play = ForceFeedbackPlays().emplace_back();
	Play.Controller = &Controller;
	Play.Effect = &Effect;
	Play.Parameters = Params;
	Play.Seconds = FPlatformTime::Seconds();
	// The strongest motor value is scaled and capped at 1: 0.8 at scale 1.5 would be 1.2 and is
	// stored as 1. A negative scale counts as 0.
	Play.StartIntensity = bFelt ? std::min(Strongest * std::max(Controller.ForceFeedbackScale, 0.0f), 1.0f) : 0.0f;
}
} // namespace

const TArray<EngineTesting::FForceFeedbackPlay>& EngineTesting::GetForceFeedbackPlays() { return ForceFeedbackPlays(); }
void EngineTesting::ResetForceFeedbackPlays() { ForceFeedbackPlays().clear(); }

APlayerController::APlayerController()
{
	PrimaryActorTick.bCanEverTick = true;
	// Menus run while the game is paused.
	PrimaryActorTick.bTickEvenWhenPaused = true;
	// Each machine hears only of its own controllers.
	SetReplicates(true);
	bOnlyRelevantToOwner = true;
}

ULocalPlayer* APlayerController::GetLocalPlayer() const { return Cast<ULocalPlayer>(Player.Get()); }

bool APlayerController::IsLocalController() const
{
	// In a standalone game a controller is local even without a local player; in the other net
	// modes it needs one.
	return GetNetMode() == NM_Standalone || GetLocalPlayer() != nullptr;
}

void APlayerController::SetPlayer(UPlayer* InPlayer)
{
	if (!InPlayer || IsActorBeingDestroyed())
	{
		return;
	}
	// GetLocalPlayer below reads Player, which this method does not assign itself, so the switch
	// has to come first.
	InPlayer->SwitchController(this);
	if (UNetConnection* Connection = Cast<UNetConnection>(InPlayer))
	{
		NetConnection = Connection;
	}
	// Input objects and a camera manager are made only for a player on this machine, not for a net
	// connection.
	if (GetLocalPlayer())
	{
		InitInputSystem();
		SpawnPlayerCameraManager();
	}
	ReceivedPlayer();
}

void APlayerController::ReceivedPlayer() {}

void APlayerController::InitInputSystem()
{
	// An existing PlayerInput is kept, so a repeated call does not lose its key states. The class
	// comes from the override, then the config, then the base class, the next being used when one
	// is unset or fails to load.
	if (!PlayerInput)
	{
		UClass* InputClass = OverridePlayerInputClass.Get();
		if (!InputClass)
		{
			// The project's input class, as the Input config names it (an input plug-in's, usually).
			FString ClassPath;
			if (GConfig && GConfig->GetString("/Script/Engine.InputSettings", "DefaultPlayerInputClass", ClassPath, GInputIni))
			{
				InputClass = FSoftClassPath(ClassPath).TryLoadClass<UPlayerInput>();
			}
		}
		if (!InputClass)
		{
			InputClass = UPlayerInput::StaticClass();
		}
		PlayerInput = NewObject<UPlayerInput>(this, InputClass);
	}
	SetupInputComponent();
}

// Static, because pawns use it too: APawn::CreatePlayerInputComponent asks here, so pawn and
// controller components get the same class.
UClass* APlayerController::GetDefaultInputComponentClass()
{
	FString ClassPath;
	// The input plug-in's component class, as the Input config names it.
	if (GConfig && GConfig->GetString("/Script/Engine.InputSettings", "DefaultInputComponentClass", ClassPath, GInputIni) && !ClassPath.IsEmpty())
	{
		if (UClass* Class = FSoftClassPath(ClassPath).TryLoadClass<UInputComponent>())
		{
			return Class;
		}
	}
	return UInputComponent::StaticClass();
}

void APlayerController::SetupInputComponent()
{
	if (InputComponent)
	{
		return;
	}
	InputComponent = NewObject<UInputComponent>(this, GetDefaultInputComponentClass(), TEXT("PC_InputComponent0"));
	InputComponent->RegisterComponent();
}

void APlayerController::OnPossess(APawn* InPawn)
{
	if (!InPawn)
	{
		return;
	}
	// ClientRestart below turns away a pawn that GetPawn does not return, so the base class has to
	// take the pawn first.
	Super::OnPossess(InPawn);
	if (InPawn->PrimaryActorTick.bStartWithTickEnabled)
	{
		InPawn->SetActorTickEnabled(true);
	}
	ClientRestart(InPawn);
	if (bAutoManageActiveCameraTarget)
	{
		AutoManageActiveCameraTarget(InPawn);
	}
}

void APlayerController::OnUnPossess()
{
	// Fetched before the base class lets go of the pawn, as the checks below compare against it.
	APawn* Old = GetPawn();
	Super::OnUnPossess();
	if (Old && AcknowledgedPawn == Old)
	{
		AcknowledgedPawn = nullptr;
	}
	// The view stays where it was unless it was on the pawn, which has gone from the controller.
	if (Old && bAutoManageActiveCameraTarget && GetViewTarget() == Old)
	{
		// The controller itself becomes the view target in place of the pawn.
		AutoManageActiveCameraTarget(this);
	}
}

void APlayerController::ClientRestart(APawn* NewPawn)
{
	// Cleared first, so a null pawn or one that is not possessed leaves nothing acknowledged.
	AcknowledgedPawn = nullptr;
	if (!NewPawn || NewPawn != GetPawn())
	{
		return;
	}
	NewPawn->PawnClientRestart();
	if (IsLocalController() && GetLocalPlayer())
	{
		AcknowledgePossession(NewPawn);
	}
}

void APlayerController::AcknowledgePossession(APawn* P)
{
	if (GetLocalPlayer())
	{
		AcknowledgedPawn = P;
		if (P)
		{
			// The pawn starts with its class's default eye height, whatever an earlier use left in
			// it.
			P->RecalculateBaseEyeHeight();
		}
	}
}

void APlayerController::AutoManageActiveCameraTarget(AActor* SuggestedTarget)
{
	if (bAutoManageActiveCameraTarget)
	{
		SetViewTarget(SuggestedTarget);
	}
}

void APlayerController::SetViewTarget(AActor* NewViewTarget, FViewTargetTransitionParams TransitionParams)
{
	if (PlayerCameraManager)
	{
		PlayerCameraManager->SetViewTarget(NewViewTarget, TransitionParams);
	}
}

void APlayerController::SetViewTargetWithBlend(AActor* NewViewTarget, float BlendTime, EViewTargetBlendFunction BlendFunc, float BlendExp,
	bool bLockOutgoing)
{
	FViewTargetTransitionParams Params;
	Params.BlendTime = BlendTime;
	Params.BlendFunction = BlendFunc;
	Params.BlendExp = BlendExp;
	Params.bLockOutgoing = bLockOutgoing;
	SetViewTarget(NewViewTarget, Params);
}

AActor* APlayerController::GetViewTarget() const
{
	AActor* Target = PlayerCameraManager ? PlayerCameraManager->GetViewTarget() : nullptr;
	// Falls back to the controller itself, so callers do not get null. The const_cast is needed
	// because the method is const but returns a mutable actor.
	return Target ? Target : const_cast<APlayerController*>(this);
}

void APlayerController::GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	if (PlayerCameraManager)
	{
		PlayerCameraManager->GetCameraViewPoint(OutLocation, OutRotation);
		return;
	}
	GetActorEyesViewPoint(OutLocation, OutRotation);
}

void APlayerController::UpdateCameraManager(float DeltaSeconds)
{
	if (PlayerCameraManager)
	{
		PlayerCameraManager->UpdateCamera(DeltaSeconds);
	}
}

void APlayerController::SpawnPlayerCameraManager()
{
	UWorld* World = GetWorld();
	// Makes repeated calls harmless: SetPlayer can run again without spawning a second manager.
	if (PlayerCameraManager || !World)
	{
		return;
	}
	UClass* CameraClass = PlayerCameraManagerClass.Get() ? PlayerCameraManagerClass.Get() : APlayerCameraManager::StaticClass();
	FActorSpawnParameters Params;
	Params.Owner = this;
	PlayerCameraManager = World->SpawnActor<APlayerCameraManager>(CameraClass, Params);
	if (PlayerCameraManager)
	{
		// Initialized only after PlayerCameraManager is assigned, so code reached from here
		// already finds it on the controller.
		PlayerCameraManager->InitializeFor(this);
	}
}

void APlayerController::Destroyed()
{
	if (PlayerCameraManager)
	{
		PlayerCameraManager->Destroy();
		PlayerCameraManager = nullptr;
	}
	if (UWorld* World = GetWorld())
	{
		// The game mode exists only on the authority, so a client skips the logout.
		if (AGameModeBase* GameMode = World->GetAuthGameMode())
		{
			GameMode->Logout(this);
		}
	}
	// The player is told that its controller went away.
	if (Player && Player->PlayerController.Get() == this)
	{
		Player->SwitchController(nullptr);
	}
	Super::Destroyed();
}

bool APlayerController::InputKey(const FInputKeyParams& Params)
{
	return PlayerInput && PlayerInput->InputKey(Params);
}

void APlayerController::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	PlayerTick(DeltaSeconds);
}

void APlayerController::PlayerTick(float DeltaTime)
{
	UWorld* World = GetWorld();
	const bool bGamePaused = World && World->IsPaused();
	// Input comes before force feedback, so an effect started by an input handler is mixed in the
	// same tick.
	ProcessPlayerInput(DeltaTime, bGamePaused);
	ProcessForceFeedbackAndHaptics(DeltaTime, bGamePaused);
}

void APlayerController::ActivateTouchInterface(UTouchInterface* NewTouchInterface)
{
	CurrentTouchInterface = NewTouchInterface;
	// Null drops the controller's reference to the joystick; otherwise the same widget is reused
	// when touch interfaces change.
	if (!NewTouchInterface)
	{
		VirtualJoystick.reset();
		return;
	}
	if (!VirtualJoystick)
	{
		VirtualJoystick = SNew(SVirtualJoystick);
	}
	NewTouchInterface->Activate(VirtualJoystick);
}

void APlayerController::SetVirtualJoystickVisibility(bool bVisible)
{
	if (VirtualJoystick)
	{
		VirtualJoystick->SetJoystickVisibility(bVisible, false);
	}
}

void APlayerController::ClientPlayForceFeedback(UForceFeedbackEffect* ForceFeedbackEffect, FForceFeedbackParameters Params)
{
	if (!ForceFeedbackEffect)
	{
		return;
	}
	// A tagged effect replaces the active ones with the same tag. Untagged effects pile up, even
	// several plays of one effect.
	if (!Params.Tag.IsNone())
	{
		ClientStopForceFeedback(nullptr, Params.Tag);
	}
	FActiveForceFeedbackEffect& Active = ActiveForceFeedbackEffects.emplace_back();
	Active.ForceFeedbackEffect = ForceFeedbackEffect;
	Active.Parameters = Params;
	RecordForceFeedbackPlay(*this, *ForceFeedbackEffect, Params);
}

void APlayerController::ClientStopForceFeedback(UForceFeedbackEffect* ForceFeedbackEffect, FName Tag)
{
	// Null and None act as wildcards: an effect alone stops its plays under whatever tag, a tag
	// alone stops what carries it, and neither stops everything.
	std::erase_if(ActiveForceFeedbackEffects, [&](const FActiveForceFeedbackEffect& Active) {
		return (!ForceFeedbackEffect || Active.ForceFeedbackEffect.Get() == ForceFeedbackEffect) && (Tag.IsNone() || Active.Parameters.Tag == Tag);
	});
}

void APlayerController::ProcessForceFeedbackAndHaptics(const float DeltaTime, const bool bGamePaused)
{
	// The tick's time is dilated; effects that ignore dilation run on real time.
	const UWorld* World = GetWorld();
	const AWorldSettings* Settings = World ? World->GetWorldSettings(false, false) : nullptr;
	const float Dilation = Settings ? Settings->GetEffectiveTimeDilation() : 1.0f;
	FForceFeedbackValues Mixed;
	// The index advances only when an effect stays; after an erase the next effect has moved into
	// the same slot.
	for (size_t Index = 0; Index < ActiveForceFeedbackEffects.size();)
	{
		FActiveForceFeedbackEffect& Active = ActiveForceFeedbackEffects[Index];
		// A paused effect keeps its place and its progress but adds nothing to the mix, so its
		// motors rest until the game resumes.
		if (bGamePaused && !Active.Parameters.bPlayWhilePaused)
		{
			++Index;
			continue;
		}
		// At dilation 0.5 a tick of 0.008 s stands for 0.016 s of real time. A dilation of 0
		// cannot be divided out, so the tick's own time is used.
		const float Step = Active.Parameters.bIgnoreTimeDilation && Dilation > 0.0f ? DeltaTime / Dilation : DeltaTime;
		if (Active.Update(Step, Mixed))
		{
			++Index;
		}
		else
		{
			ActiveForceFeedbackEffects.erase(ActiveForceFeedbackEffects.begin() + Index);
		}
	}
	// Muting happens after the update, so effects still run out while feedback is off and do not
	// resume from where they were.
	const float Scale = bForceFeedbackEnabled && !bDisableHaptics ? std::max(ForceFeedbackScale, 0.0f) : 0.0f;
	// Several effects can add up to more than a motor's full strength, so each value is capped at
	// 1 after scaling.
	ForceFeedbackValues.LeftLarge = std::min(Mixed.LeftLarge * Scale, 1.0f);
	ForceFeedbackValues.LeftSmall = std::min(Mixed.LeftSmall * Scale, 1.0f);
	ForceFeedbackValues.RightLarge = std::min(Mixed.RightLarge * Scale, 1.0f);
	ForceFeedbackValues.RightSmall = std::min(Mixed.RightSmall * Scale, 1.0f);
}

void APlayerController::ProcessPlayerInput(const float DeltaTime, const bool bGamePaused)
{
	if (PlayerInput)
	{
		TArray<UInputComponent*> InputStack;
		BuildInputStack(InputStack);
		PlayerInput->ProcessInputStack(InputStack, DeltaTime, bGamePaused);
	}
}

// Rebuilds the stack from bottom to top: the pawn's component, the controller's own, then the
// pushed ones in priority order.
void APlayerController::BuildInputStack(TArray<UInputComponent*>& InputStack)
{
	InputStack.Reset();
	if (GetPawn() && GetPawn()->InputComponent)
	{
		InputStack.push_back(GetPawn()->InputComponent);
	}
	if (InputComponent)
	{
		InputStack.push_back(InputComponent);
	}
	// Invalid components are removed from the lasting stack before their raw pointers are copied
	// out.
	CurrentInputStack.RemoveAll([](const TObjectPtr<UInputComponent>& Input) { return !IsValid(Input.Get()); });
	for (UInputComponent* Input : CurrentInputStack)
	{
		InputStack.push_back(Input);
	}
}

void APlayerController::PushInputComponent(UInputComponent* Input)
{
	// A component that is already on the stack keeps its place, even if its Priority has changed
	// since; pop and push it to sort it again.
	if (!Input || CurrentInputStack.Contains(Input))
	{
		return;
	}
	// By priority, a later push of equal priority above the earlier ones.
	int32 Index = CurrentInputStack.Num();
	// Pushing priority 1 onto 0, 1, 1, 5 steps below the 5 and stops at the equal 1, giving index
	// 3.
	while (Index > 0 && CurrentInputStack[Index - 1] && CurrentInputStack[Index - 1]->Priority > Input->Priority)
	{
		--Index;
	}
	CurrentInputStack.Insert(Input, Index);
}

bool APlayerController::PopInputComponent(UInputComponent* Input)
{
	// True only if the component was on the stack.
	return CurrentInputStack.RemoveSingle(Input) > 0;
}

bool APlayerController::IsInputKeyDown(FKey Key) const
{
	return PlayerInput && PlayerInput->IsPressed(Key);
}

// --- Input modes and the cursor ---

EMouseCursor::Type APlayerController::GetMouseCursor() const
{
	return ShouldShowMouseCursor() ? CurrentMouseCursor : EMouseCursor::None;
}

void APlayerController::FlushPressedKeys()
{
	if (PlayerInput)
	{
		PlayerInput->FlushPressedKeys();
	}
}

void APlayerController::SetInputMode(const FInputModeDataBase& InData)
{
	ULocalPlayer* LocalPlayer = GetLocalPlayer();
	// The viewport client is reached through the local player, so a controller without one ignores
	// input modes.
	UGameViewportClient* GameViewportClient = LocalPlayer ? LocalPlayer->ViewportClient.Get() : nullptr;
	if (!GameViewportClient)
	{
		return;
	}
	// A reference to the local player's own reply: the mode adds to whatever operations already
	// wait there.
	FReply& Operations = LocalPlayer->GetSlateOperations();
	InData.ApplyInputMode(Operations, *GameViewportClient);
	// The engine carries the operations out with the next Slate input; here they apply at once.
	const TSharedPtr<SViewport> ViewportWidget = GameViewportClient->GetGameViewportWidget();
	if (FSlateApplication::IsInitialized() && ViewportWidget)
	{
		const FWidgetPath Path = FSlateApplication::Get().FindPathToWidget(TSharedRef<SWidget>(ViewportWidget), EVisibility::All);
		// A negative controller id is raised to 0, because the user index is unsigned.
		FSlateApplication::Get().ProcessReply(Path, Operations, nullptr, nullptr, uint32(FMath::Max(0, LocalPlayer->GetControllerId())));
	}
	// Cleared so that these operations are not carried out a second time.
	Operations = FReply::Unhandled();
}

namespace
{
void FocusAndLock(FReply& SlateOperations, const TSharedPtr<SWidget>& WidgetToFocus, bool bLockMouseToViewport,
	const TSharedRef<SViewport>& ViewportWidget)
{
	// Without a widget the focus stays where it is, while the mouse lock below is set or released
	// in either case, so no lock survives from an earlier mode.
	if (WidgetToFocus)
	{
		SlateOperations.SetUserFocus(TSharedRef<SWidget>(WidgetToFocus));
	}
	if (bLockMouseToViewport)
	{
		SlateOperations.LockMouseToWidget(ViewportWidget);
	}
	else
	{
		SlateOperations.ReleaseMouseLock();
	}
}

// A widget that cannot take keyboard focus is reported in the log but still returned, so the mode
// keeps it as its target.
TSharedPtr<SWidget> CheckedFocusTarget(const TSharedPtr<SWidget>& Widget, const char* Mode)
{
	if (Widget && !Widget->SupportsKeyboardFocus())
	{
		UE_LOG(LogPlayerController, Error, "InputMode:%s - Attempting to focus Non-Focusable widget %s!", Mode,
			Widget->GetTypeAsString().c_str());
	}
	return Widget;
}

/** What the two UI modes share: focus, cursor lock, the game's capture ended, the viewport's flags. False without a viewport widget. */
bool ApplyUIMode(FReply& SlateOperations, UGameViewportClient& Client, const TSharedPtr<SWidget>& WidgetToFocus, EMouseLockMode LockMode,
	bool bIgnoreInput, EMouseCaptureMode CaptureMode)
{
	const TSharedPtr<SViewport> ViewportWidget = Client.GetGameViewportWidget();
	// Checked before anything is changed, so a failed call leaves the reply and the client as they
	// were.
	if (!ViewportWidget)
	{
		return false;
	}
	// LockInFullscreen locks only in exclusive fullscreen; in a window it releases the mouse, as
	// do the modes not named here.
	const bool bLock = LockMode == EMouseLockMode::LockAlways || (LockMode == EMouseLockMode::LockInFullscreen && Client.IsExclusiveFullscreenViewport());
	FocusAndLock(SlateOperations, WidgetToFocus, bLock, TSharedRef<SViewport>(ViewportWidget));
	SlateOperations.ReleaseMouseCapture();
	Client.SetMouseLockMode(LockMode);
	Client.SetIgnoreInput(bIgnoreInput);
	Client.SetMouseCaptureMode(CaptureMode);
	return true;
}
} // namespace

void FInputModeDataBase::SetFocusAndLocking(FReply& SlateOperations, TSharedPtr<SWidget> InWidgetToFocus, bool bLockMouseToViewport,
	TSharedRef<SViewport> InViewportWidget) const
{
	FocusAndLock(SlateOperations, InWidgetToFocus, bLockMouseToViewport, InViewportWidget);
}

FInputModeUIOnly& FInputModeUIOnly::SetWidgetToFocus(TSharedPtr<SWidget> InWidgetToFocus)
{
	WidgetToFocus = CheckedFocusTarget(InWidgetToFocus, "UIOnly");
	return *this;
}

void FInputModeUIOnly::ApplyInputMode(FReply& SlateOperations, UGameViewportClient& GameViewportClient) const
{
	// The true makes the viewport ignore input, so the game gets none while the UI has it.
	ApplyUIMode(SlateOperations, GameViewportClient, WidgetToFocus, MouseLockMode, true, EMouseCaptureMode::NoCapture);
}

FInputModeGameAndUI& FInputModeGameAndUI::SetWidgetToFocus(TSharedPtr<SWidget> InWidgetToFocus)
{
	WidgetToFocus = CheckedFocusTarget(InWidgetToFocus, "GameAndUI");
	return *this;
}

void FInputModeGameAndUI::ApplyInputMode(FReply& SlateOperations, UGameViewportClient& GameViewportClient) const
{
	// Here the viewport keeps taking input and captures the mouse only while a button is held. The
	// cursor flag is set only if the shared part succeeded.
	if (ApplyUIMode(SlateOperations, GameViewportClient, WidgetToFocus, MouseLockMode, false, EMouseCaptureMode::CaptureDuringMouseDown))
	{
		GameViewportClient.SetHideCursorDuringCapture(bHideCursorDuringCapture);
	}
}

void FInputModeGameOnly::ApplyInputMode(FReply& SlateOperations, UGameViewportClient& GameViewportClient) const
{
	const TSharedPtr<SViewport> ViewportWidget = GameViewportClient.GetGameViewportWidget();
	if (!ViewportWidget)
	{
		return;
	}
	const TSharedRef<SViewport> ViewportRef(ViewportWidget);
	// Focus goes to the viewport itself, taking it from a widget that a UI mode may have focused.
	SlateOperations.SetUserFocus(ViewportRef);
	SlateOperations.LockMouseToWidget(ViewportRef);
	GameViewportClient.SetMouseLockMode(EMouseLockMode::LockOnCapture);
	GameViewportClient.SetIgnoreInput(false);
	// Decides whether the click that starts the capture also reaches the game: it is swallowed
	// when bConsumeCaptureMouseDown is set and passed on otherwise.
	GameViewportClient.SetMouseCaptureMode(bConsumeCaptureMouseDown ? EMouseCaptureMode::CapturePermanently
																	: EMouseCaptureMode::CapturePermanently_IncludingInitialMouseDown);
}

void APlayerController::GetAudioListenerPosition(FVector& OutLocation, FVector& OutFrontDir, FVector& OutRightDir) const
{
	FVector Location;
	FRotator Rotation;
	if (PlayerCameraManager)
	{
		Location = PlayerCameraManager->GetCameraLocation();
		Rotation = PlayerCameraManager->GetCameraRotation();
	}
	else
	{
		GetPlayerViewPoint(Location, Rotation);
	}
	OutLocation = Location;
	OutFrontDir = Rotation.Vector();
	// Built from yaw alone, so the right direction stays horizontal however the camera pitches or
	// rolls: yaw 0 gives (0, 1, 0).
	OutRightDir = FRotator(0.0, Rotation.Yaw + 90.0, 0.0).Vector();
}
