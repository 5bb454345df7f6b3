/*
 * Implements the first-person player character: input, eye height, aiming, interaction and landing
 * effects. SetupPlayerInputComponent binds the actions to handlers that steer the controller, set
 * the sprint wish on the movement component or switch the aim modifier. Crouching resizes the
 * capsule at once, so the camera is blended separately by Tick, which StartEyeBlend enables and
 * which disables itself when done. A repeating timer on the locally controlled character keeps
 * FocusedInteractable current. Falls are measured from FallStartHeight, which both the landing
 * step and the landing shake read.
 */
#include "Game/NorvaLabCharacter.h"

#include "Footsteps/NorvaLabFootsteps.h"
#include "Game/NorvaLabCameraEffects.h"
#include "Game/NorvaLabCharacterMovement.h"
#include "Game/NorvaLabGameSettings.h"
#include "Game/NorvaLabInteractable.h"

#include "Components/CameraComponent.h"
#include "Camera/PlayerCameraManager.h"
#include "Components/CapsuleComponent.h"
#include "EnhancedInputComponent.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "InputActionValue.h"
#include "NorvaSettingsCoreSetupProblem.h"

#define LOCTEXT_NAMESPACE "NorvaLabCharacter"

namespace
{
constexpr int32 SeverityError = EMessageSeverity::Error;
constexpr float FocusSeconds = 0.1f;
} // namespace

ANorvaLabCharacter::ANorvaLabCharacter() : ANorvaLabCharacter(FObjectInitializer::Get()) {}

// Replaces the default movement component with the class that can sprint; SetSprinting does
// nothing with any other class.
ANorvaLabCharacter::ANorvaLabCharacter(const FObjectInitializer& ObjectInitializer)
	: ACharacter(ObjectInitializer.SetDefaultSubobjectClass<UNorvaLabCharacterMovement>(ACharacter::CharacterMovementComponentName))
{
	GetCapsuleComponent()->InitCapsuleSize(34.f, 88.f);
	// The body follows the controller's yaw only. Pitch reaches the camera through
	// bUsePawnControlRotation, so looking up or down does not tilt the capsule.
	bUseControllerRotationYaw = true;
	bUseControllerRotationPitch = false;
	bUseControllerRotationRoll = false;
	PrimaryActorTick.bCanEverTick = true;
	// Ticking is needed only during an eye blend.
	PrimaryActorTick.bStartWithTickEnabled = false;

	Camera = CreateDefaultSubobject<UCameraComponent>(TEXT("Camera"));
	Camera->SetupAttachment(GetCapsuleComponent());
	// Eye heights are given above the floor, but the camera hangs from the capsule's centre, 88
	// units up. An eye height of 160 would give a relative Z of 72.
	Camera->SetRelativeLocation(FVector(0.0, 0.0, StandingEyeHeight - 88.f));
	Camera->bUsePawnControlRotation = true;
	Camera->SetFieldOfView(90.f);

	Footsteps = CreateDefaultSubobject<UNorvaLabFootsteps>(TEXT("Footsteps"));

	BaseEyeHeight = StandingEyeHeight - 88.f;
	if (const UCharacterMovementComponent* Movement = GetCharacterMovement())
	{
		// The same conversion for the crouched capsule, whose centre is lower.
		CrouchedEyeHeight = CrouchedEyeHeightAboveFloor - Movement->GetCrouchedHalfHeight();
	}
}

float ANorvaLabCharacter::GetEyeHeightAboveFloor() const
{
	if (!Camera)
	{
		return StandingEyeHeight;
	}
	return GetCapsuleComponent()->GetScaledCapsuleHalfHeight() + float(Camera->GetRelativeLocation().Z);
}

float ANorvaLabCharacter::GetTargetEyeHeight() const { return bIsCrouched ? CrouchedEyeHeightAboveFloor : StandingEyeHeight; }

// Takes a height above the floor and subtracts the capsule's current half height, so it must be
// called again whenever the capsule changes size. GetEyeHeightAboveFloor is its inverse.
void ANorvaLabCharacter::SetCameraEyeHeight(float EyeHeight)
{
	if (Camera)
	{
		FVector Location = Camera->GetRelativeLocation();
		Location.Z = EyeHeight - GetCapsuleComponent()->GetScaledCapsuleHalfHeight();
		Camera->SetRelativeLocation(Location);
	}
}

void ANorvaLabCharacter::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent)
{
	Super::SetupPlayerInputComponent(PlayerInputComponent);
	const UNorvaLabGameSettings* Settings = UNorvaLabGameSettings::Get();
	UEnhancedInputComponent* Input = Cast<UEnhancedInputComponent>(PlayerInputComponent);
	if (!Input)
	{
		NorvaSettingsCore::ReportSetupProblem(Settings, SeverityError,
			LOCTEXT("NoEnhancedInput", "Norva Showcase: the player's input component is not an Enhanced Input component, so the player cannot move."),
			LOCTEXT("NoEnhancedInputFix", "Set Project Settings > Engine > Input > Default Input Component Class to Enhanced Input Component."));
		return;
	}
	// Each action is loaded and bound on its own, so one that fails to load leaves the other
	// controls working.
	if (const UInputAction* Action = Settings->LoadActionOrReport(Settings->MoveAction))
	{
		Input->BindAction(Action, ETriggerEvent::Triggered, this, &ANorvaLabCharacter::Move);
	}
	if (const UInputAction* Action = Settings->LoadActionOrReport(Settings->LookAction))
	{
		Input->BindAction(Action, ETriggerEvent::Triggered, this, &ANorvaLabCharacter::Look);
	}
	if (const UInputAction* Action = Settings->LoadActionOrReport(Settings->JumpAction))
	{
		Input->BindAction(Action, ETriggerEvent::Started, static_cast<ACharacter*>(this), &ACharacter::Jump);
		Input->BindAction(Action, ETriggerEvent::Completed, static_cast<ACharacter*>(this), &ACharacter::StopJumping);
	}
	if (const UInputAction* Action = Settings->LoadActionOrReport(Settings->SprintAction))
	{
		Input->BindAction(Action, ETriggerEvent::Started, this, &ANorvaLabCharacter::StartSprintInput);
		Input->BindAction(Action, ETriggerEvent::Completed, this, &ANorvaLabCharacter::StopSprintInput);
		// A cancelled action ends the sprint just like a release; otherwise the character could go
		// on sprinting after the input was interrupted. Crouch and aim do the same.
		Input->BindAction(Action, ETriggerEvent::Canceled, this, &ANorvaLabCharacter::StopSprintInput);
	}
	if (const UInputAction* Action = Settings->LoadActionOrReport(Settings->CrouchAction))
	{
		Input->BindAction(Action, ETriggerEvent::Started, this, &ANorvaLabCharacter::StartCrouchInput);
		Input->BindAction(Action, ETriggerEvent::Completed, this, &ANorvaLabCharacter::StopCrouchInput);
		Input->BindAction(Action, ETriggerEvent::Canceled, this, &ANorvaLabCharacter::StopCrouchInput);
	}
	if (const UInputAction* Action = Settings->LoadActionOrReport(Settings->AimAction))
	{
		Input->BindAction(Action, ETriggerEvent::Started, this, &ANorvaLabCharacter::StartAimInput);
		Input->BindAction(Action, ETriggerEvent::Completed, this, &ANorvaLabCharacter::StopAimInput);
		Input->BindAction(Action, ETriggerEvent::Canceled, this, &ANorvaLabCharacter::StopAimInput);
	}
	if (const UInputAction* Action = Settings->LoadActionOrReport(Settings->InteractAction))
	{
		Input->BindAction(Action, ETriggerEvent::Started, this, &ANorvaLabCharacter::InteractWithFocus);
	}
}

void ANorvaLabCharacter::Move(const FInputActionValue& Value)
{
	AController* PC = GetController();
	if (!PC || PC->IsMoveInputIgnored())
	{
		return;
	}
	const FVector2D Axis = Value.GetAxis2D();
	// Only the yaw is used, so looking at the floor or the sky does not shorten the forward
	// direction. The stick's Y moves forward and its X to the right.
	const FRotator Yaw(0.0, PC->GetControlRotation().Yaw, 0.0);
	AddMovementInput(FRotationMatrix(Yaw).GetUnitAxis(EAxis::X), float(Axis.Y));
	AddMovementInput(FRotationMatrix(Yaw).GetUnitAxis(EAxis::Y), float(Axis.X));
}

void ANorvaLabCharacter::Look(const FInputActionValue& Value)
{
	AController* PC = GetController();
	if (!PC || PC->IsLookInputIgnored())
	{
		return;
	}
	const FVector2D Axis = Value.GetAxis2D();
	const FRotator Current = PC->GetControlRotation();
	// Both axes wrap into (-180, 180]: a turn past 180 comes out on the other side.
	const double Yaw = FRotator::NormalizeAxis(Current.Yaw + Axis.X);
	// The pitch must be normalized before clamping, since a control rotation may hold 350 for -10.
	// Adding 5 then gives -5, whereas the raw 355 would be clamped to the upper limit.
	const double Pitch = FMath::Clamp(FRotator::NormalizeAxis(Current.Pitch) + Axis.Y, -double(PitchLimit), double(PitchLimit));
	PC->SetControlRotation(FRotator(Pitch, Yaw, 0.0));
}

void ANorvaLabCharacter::SetSprinting(bool bSprint)
{
	if (UNorvaLabCharacterMovement* Movement = Cast<UNorvaLabCharacterMovement>(GetCharacterMovement()))
	{
		// This only records the wish; the movement component decides on each speed query whether
		// it applies.
		Movement->bWantsToSprint = bSprint;
	}
}

void ANorvaLabCharacter::SetAiming(bool bAim)
{
	// Stored before the camera is looked up, so the aiming state is right even without a local
	// camera manager.
	bAiming = bAim;
	APlayerController* PC = Cast<APlayerController>(GetController());
	APlayerCameraManager* CameraManager = PC ? PC->PlayerCameraManager.Get() : nullptr;
	if (!CameraManager)
	{
		return;
	}
	// The modifier is added on first use and then reused, so repeated aiming does not stack
	// several of them.
	UCameraModifier* Modifier = CameraManager->FindCameraModifierByClass(UNorvaLabAimModifier::StaticClass());
	if (!Modifier)
	{
		Modifier = CameraManager->AddNewCameraModifier(UNorvaLabAimModifier::StaticClass());
	}
	if (!Modifier)
	{
		return;
	}
	if (bAim)
	{
		Modifier->EnableModifier();
	}
	else
	{
		// Passing false lets the view blend back over AlphaOutTime instead of snapping.
		Modifier->DisableModifier(false);
	}
}

void ANorvaLabCharacter::BeginPlay()
{
	Super::BeginPlay();
	SetCameraEyeHeight(GetTargetEyeHeight());
	StartFocusTimer();
}

void ANorvaLabCharacter::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	if (UWorld* World = GetWorld())
	{
		World->GetTimerManager().ClearTimer(FocusTimer);
	}
	Super::EndPlay(EndPlayReason);
}

void ANorvaLabCharacter::PossessedBy(AController* NewController)
{
	Super::PossessedBy(NewController);
	StartFocusTimer();
}

void ANorvaLabCharacter::NotifyControllerChanged()
{
	Super::NotifyControllerChanged();
	StartFocusTimer();
}

// Called from BeginPlay and from both controller callbacks, because the controller may arrive
// before or after play begins. Whichever call first finds the character locally controlled starts
// the timer, and the active check makes the later ones harmless.
void ANorvaLabCharacter::StartFocusTimer()
{
	UWorld* World = GetWorld();
	if (!World || !IsLocallyControlled() || World->GetTimerManager().IsTimerActive(FocusTimer))
	{
		return;
	}
	World->GetTimerManager().SetTimer(FocusTimer, this, &ANorvaLabCharacter::UpdateFocus, FocusSeconds, true, FocusSeconds);
}

void ANorvaLabCharacter::UpdateFocus()
{
	UWorld* World = GetWorld();
	if (!World || !Camera)
	{
		return;
	}
	const FVector Start = Camera->GetComponentLocation();
	const FVector End = Start + Camera->GetForwardVector() * double(InteractReach);
	FHitResult Hit;
	const FCollisionQueryParams Params(FName("NorvaLabInteract"), false, this);
	// Stays null when the trace hits nothing or something that is not interactable, so looking
	// away clears the focus.
	AActor* Found = nullptr;
	if (World->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility, Params))
	{
		AActor* HitActor = Hit.GetActor();
		if (HitActor && HitActor->GetClass()->ImplementsInterface(UNorvaLabInteractable::StaticClass()))
		{
			Found = HitActor;
		}
	}
	// Broadcasts on changes only, with null when the focus is lost, so listeners are not called
	// ten times a second.
	if (Found != FocusedInteractable.Get())
	{
		FocusedInteractable = Found;
		OnInteractableChanged.Broadcast(Found);
	}
}

void ANorvaLabCharacter::InteractWithFocus()
{
	// The timer's result can be up to 0.1 seconds old, so the focus is refreshed to act on what
	// the player sees now.
	UpdateFocus();
	if (INorvaLabInteractable* Interactable = Cast<INorvaLabInteractable>(FocusedInteractable.Get()))
	{
		Interactable->Interact(this);
	}
}

void ANorvaLabCharacter::StartEyeBlend(float StartHeight)
{
	EyeBlendStart = StartHeight;
	EyeBlendElapsed = 0.f;
	// Applied at once because the capsule has already changed size; waiting for the first tick
	// could show the camera at the wrong height.
	SetCameraEyeHeight(StartHeight);
	SetActorTickEnabled(true);
}

// Starts the blend from where the eye was before the capsule shrank. If the half height goes from
// 88 to 60 with the camera at a relative Z of 72, the eye now measures 132, and adding 28 restores
// 160.
void ANorvaLabCharacter::OnStartCrouch(float HalfHeightAdjust, float ScaledHalfHeightAdjust)
{
	Super::OnStartCrouch(HalfHeightAdjust, ScaledHalfHeightAdjust);
	// The capsule is already shorter: the eye stood higher by the adjustment before it shrank.
	StartEyeBlend(Camera ? GetEyeHeightAboveFloor() + ScaledHalfHeightAdjust : CrouchedEyeHeightAboveFloor);
}

void ANorvaLabCharacter::OnEndCrouch(float HalfHeightAdjust, float ScaledHalfHeightAdjust)
{
	Super::OnEndCrouch(HalfHeightAdjust, ScaledHalfHeightAdjust);
	// The capsule has already grown and carried the camera up, so the adjustment is subtracted.
	// Measuring the actual height also keeps the view steady when the player stands up halfway
	// through a crouch blend.
	StartEyeBlend(Camera ? GetEyeHeightAboveFloor() - ScaledHalfHeightAdjust : StandingEyeHeight);
}

void ANorvaLabCharacter::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	EyeBlendElapsed += DeltaSeconds;
	const float Target = GetTargetEyeHeight();
	// A blend time of zero or less goes straight to the target and avoids the division. Halfway
	// from 160 to 110 the eye is at 135.
	const float Alpha = CrouchBlendSeconds > 0.f ? FMath::Clamp(EyeBlendElapsed / CrouchBlendSeconds, 0.f, 1.f) : 1.f;
	SetCameraEyeHeight(EyeBlendStart + (Target - EyeBlendStart) * Alpha);
	if (Alpha >= 1.f)
	{
		SetActorTickEnabled(false);
	}
}

void ANorvaLabCharacter::OnMovementModeChanged(EMovementMode PrevMovementMode, uint8 PreviousCustomMode)
{
	Super::OnMovementModeChanged(PrevMovementMode, PreviousCustomMode);
	const UCharacterMovementComponent* Movement = GetCharacterMovement();
	if (!Movement)
	{
		return;
	}
	if (Movement->IsFalling())
	{
		// Taken where the fall begins, not at its highest point, so a jump on level ground
		// measures a drop of about zero.
		FallStartHeight = float(GetActorLocation().Z);
	}
	else if (PrevMovementMode == MOVE_Falling && Movement->IsMovingOnGround() && !bClientUpdating && Footsteps)
	{
		Footsteps->PlayLandingStep(FallStartHeight - float(GetActorLocation().Z));
	}
}

void ANorvaLabCharacter::Landed(const FHitResult& Hit)
{
	Super::Landed(Hit);
	// FallStartHeight is not reset on landing, so this works whether it runs before or after
	// OnMovementModeChanged.
	if (FallStartHeight - float(GetActorLocation().Z) < LandingShakeDrop)
	{
		return;
	}
	APlayerController* PC = Cast<APlayerController>(GetController());
	// The shake is purely visual, so it is started only for the player at this machine.
	if (PC && PC->IsLocalPlayerController() && PC->PlayerCameraManager)
	{
		PC->PlayerCameraManager->StartCameraShake(UNorvaLabLandingShake::StaticClass(), 1.f, ECameraShakePlaySpace::CameraLocal);
	}
}

#undef LOCTEXT_NAMESPACE
