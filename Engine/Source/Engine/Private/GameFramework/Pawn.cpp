/*
 * Links a pawn to the controller that drives it and gathers the movement input it is given.
 * Possession sets the controller, owner and player state; a local restart then creates the input
 * component, and losing the controller removes it again. Movement input is summed in
 * ControlInputVector until ConsumeMovementInputVector takes it, while look input turns the
 * controller's rotation directly. View queries use the controller's rotation when there is one and
 * the actor's own otherwise.
 */
#include "GameFramework/Pawn.h"

#include "Components/InputComponent.h"
#include "Components/PrimitiveComponent.h"
#include "GameFramework/Controller.h"
#include "GameFramework/PawnMovementComponent.h"
#include "GameFramework/PlayerController.h"

APawn::APawn() = default;

APawn::APawn(const FObjectInitializer& ObjectInitializer) : AActor(ObjectInitializer) {}

void APawn::PossessedBy(AController* NewController)
{
	AController* const OldController = Controller;
	Controller = NewController;
	SetOwner(NewController);
	if (NewController && NewController->PlayerState)
	{
		SetPlayerState(NewController->PlayerState.Get());
	}
	if (OldController != NewController)
	{
		// Runs after Controller is assigned, so overrides see the new controller in Controller and
		// the old one in PreviousController.
		NotifyControllerChanged();
	}
}

void APawn::UnPossessed()
{
	// Remembered before Controller is cleared, since it decides below whether there was a change
	// to announce.
	AController* const OldController = Controller;
	SetPlayerState(nullptr);
	SetOwner(nullptr);
	Controller = nullptr;
	// With the component gone, the next PawnClientRestart builds a new one and sets up its
	// bindings again.
	DestroyPlayerInputComponent();
	ControlInputVector = FVector::ZeroVector;
	if (OldController)
	{
		NotifyControllerChanged();
	}
}

void APawn::NotifyControllerChanged()
{
	// Until here PreviousController is the controller before the change (overrides read it before calling Super).
	PreviousController = Controller;
}

FRotator APawn::GetControlRotation() const { return Controller ? Controller->GetControlRotation() : FRotator::ZeroRotator; }

bool APawn::IsLocallyControlled() const { return Controller && Controller->IsLocalController(); }

bool APawn::IsPlayerControlled() const { return PlayerState != nullptr || (Controller && Controller->IsPlayerController()); }

void APawn::FaceRotation(FRotator NewControlRotation, float)
{
	if (!bUseControllerRotationPitch && !bUseControllerRotationYaw && !bUseControllerRotationRoll)
	{
		return;
	}
	const FRotator Current = GetActorRotation();
	// Axes without a flag keep the actor's value: with only yaw enabled, control (pitch 30, yaw
	// 90) on an actor at (0, 10) gives (0, 90).
	FRotator Target = Current;
	if (bUseControllerRotationPitch)
	{
		Target.Pitch = NewControlRotation.Pitch;
	}
	if (bUseControllerRotationYaw)
	{
		Target.Yaw = NewControlRotation.Yaw;
	}
	if (bUseControllerRotationRoll)
	{
		Target.Roll = NewControlRotation.Roll;
	}
	// Skips the rotation update when the target is practically the current rotation.
	if (!Target.Equals(Current, 1e-6))
	{
		SetActorRotation(Target);
	}
}

void APawn::SetupPlayerInputComponent(UInputComponent*) {}
void APawn::Restart() { ControlInputVector = FVector::ZeroVector; }
void APawn::PawnClientRestart()
{
	Restart();
	APlayerController* PC = Cast<APlayerController>(Controller);
	if (PC && PC->IsLocalController())
	{
		if (PC->bAutoManageActiveCameraTarget)
		{
			PC->AutoManageActiveCameraTarget(this);
		}
		// A restart with an existing component keeps it, so the bindings are not set up twice.
		if (!InputComponent)
		{
			InputComponent = CreatePlayerInputComponent();
			if (InputComponent)
			{
				SetupPlayerInputComponent(InputComponent);
				InputComponent->RegisterComponent();
			}
		}
	}
}

UInputComponent* APawn::CreatePlayerInputComponent()
{
	return NewObject<UInputComponent>(this, APlayerController::GetDefaultInputComponentClass(), TEXT("PawnInputComponent0"));
}

void APawn::DestroyPlayerInputComponent()
{
	if (InputComponent)
	{
		InputComponent->DestroyComponent();
		InputComponent = nullptr;
	}
}

void APawn::AddMovementInput(FVector WorldDirection, float ScaleValue, bool bForce)
{
	// With a movement component the input passes through its AddInputVector, which by default
	// comes back to Internal_AddMovementInput; without one it goes there directly.
	if (UPawnMovementComponent* Movement = GetMovementComponent())
	{
		Movement->AddInputVector(WorldDirection * ScaleValue, bForce);
	}
	else
	{
		Internal_AddMovementInput(WorldDirection * ScaleValue, bForce);
	}
}

void APawn::Internal_AddMovementInput(FVector WorldAccel, bool bForce)
{
	// bForce adds the input even while the controller ignores movement.
	if (bForce || !IsMoveInputIgnored())
	{
		ControlInputVector += WorldAccel;
	}
}

FVector APawn::ConsumeMovementInputVector()
{
	// Inputs (1, 0, 0) and (0, 1, 0) are returned as (1, 1, 0). The sum stays readable as the last
	// input, and a second call without new input returns zero.
	LastControlInputVector = ControlInputVector;
	ControlInputVector = FVector::ZeroVector;
	return LastControlInputVector;
}

bool APawn::IsMoveInputIgnored() const { return Controller && Controller->IsMoveInputIgnored(); }

UPawnMovementComponent* APawn::GetMovementComponent() const { return FindComponentByClass<UPawnMovementComponent>(); }

namespace
{
// The turn goes to the control rotation at once (the player controller's rotation input is not accumulated here).
void AddControlRotationInput(AController* Controller, const FRotator& Delta)
{
	if (Controller && Controller->IsLocalPlayerController() && !Controller->IsLookInputIgnored())
	{
		Controller->SetControlRotation(Controller->GetControlRotation() + Delta);
	}
}
} // namespace

void APawn::AddControllerYawInput(float Val)
{
	if (Val != 0.f)
	{
		AddControlRotationInput(Controller, FRotator(0.0, Val, 0.0));
	}
}

void APawn::AddControllerPitchInput(float Val)
{
	if (Val != 0.f)
	{
		AddControlRotationInput(Controller, FRotator(Val, 0.0, 0.0));
	}
}

void APawn::AddControllerRollInput(float Val)
{
	if (Val != 0.f)
	{
		AddControlRotationInput(Controller, FRotator(0.0, 0.0, Val));
	}
}

FVector APawn::GetPawnViewLocation() const { return GetActorLocation() + FVector(0.0, 0.0, BaseEyeHeight); }

FRotator APawn::GetViewRotation() const { return Controller ? Controller->GetControlRotation() : GetActorRotation(); }

void APawn::GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	OutLocation = GetPawnViewLocation();
	OutRotation = GetViewRotation();
}

void APawn::RecalculateBaseEyeHeight()
{
	// The class default object holds the height set for the class, so this undoes changes made on
	// the instance.
	const APawn* Default = Cast<APawn>(GetClass()->GetDefaultObject());
	BaseEyeHeight = Default ? Default->BaseEyeHeight : BaseEyeHeight;
}

float APawn::GetDefaultHalfHeight() const
{
	const APawn* Default = Cast<APawn>(GetClass()->GetDefaultObject());
	// Measured on the class default's root, not on this instance; without a default root the
	// result is 0.
	const USceneComponent* DefaultRoot = Default ? Default->GetRootComponent() : nullptr;
	return DefaultRoot ? float(DefaultRoot->Bounds.BoxExtent.Z) : 0.f;
}

void APawn::Destroyed()
{
	if (Controller)
	{
		// The controller lets go, so it keeps no dead pawn.
		Controller->PawnPendingDestroy(this);
	}
	// Tested again because the call above may have cleared Controller; UnPossessed runs only if it
	// is still set.
	if (Controller)
	{
		UnPossessed();
	}
	Super::Destroyed();
}
