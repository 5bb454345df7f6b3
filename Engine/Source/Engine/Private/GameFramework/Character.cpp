/*
 * Builds a pawn from an upright capsule and a movement component, and turns jump and crouch
 * requests into state that the movement acts on. Jump only raises bPressedJump: CheckJumpInput
 * tries the jump before the movement step, and ClearJumpInput ages or drops the press after it.
 * Crouch and UnCrouch only set bWantsToCrouch, and the capsule changes size in the movement's next
 * update. JumpCurrentCount limits jumps in the air and goes back to zero once the character is no
 * longer falling.
 */
#include "GameFramework/Character.h"

#include "Components/CapsuleComponent.h"
#include "Engine/World.h"
#include "GameFramework/CharacterMovementComponent.h"

const FName ACharacter::CapsuleComponentName(TEXT("CollisionCylinder"));
const FName ACharacter::CharacterMovementComponentName(TEXT("CharMoveComp"));

ACharacter::ACharacter() : ACharacter(FObjectInitializer::Get()) {}

ACharacter::ACharacter(const FObjectInitializer& ObjectInitializer) : APawn(ObjectInitializer)
{
	CapsuleComponent = CreateDefaultSubobject<UCapsuleComponent>(CapsuleComponentName);
	CapsuleComponent->InitCapsuleSize(34.f, 88.f);
	CapsuleComponent->SetCollisionProfileName(FName("Pawn"));
	RootComponent = CapsuleComponent;

	CharacterMovement = CreateDefaultSubobject<UCharacterMovementComponent>(CharacterMovementComponentName);
	if (CharacterMovement)
	{
		CharacterMovement->UpdatedComponent = CapsuleComponent;
		CharacterMovement->UpdatedPrimitive = CapsuleComponent;
	}
	bUseControllerRotationPitch = false;
	bUseControllerRotationRoll = false;
	bUseControllerRotationYaw = true;
	BaseEyeHeight = 64.f;
	CrouchedEyeHeight = 40.f;
}

UPawnMovementComponent* ACharacter::GetMovementComponent() const { return CharacterMovement; }

void ACharacter::Jump()
{
	bPressedJump = true;
	JumpKeyHoldTime = 0.f;
}

void ACharacter::StopJumping()
{
	bPressedJump = false;
	// In the air this keeps JumpCurrentCount, so letting go of the key doesn't give back a spent
	// jump.
	ResetJumpState();
}

bool ACharacter::CanJump() const { return CanJumpInternal(); }

bool ACharacter::CanJumpInternal() const { return !bIsCrouched && JumpIsAllowedInternal(); }

bool ACharacter::JumpIsAllowedInternal() const
{
	if (!CharacterMovement || !CharacterMovement->CanAttemptJump())
	{
		return false;
	}
	if (bWasJumping && GetJumpMaxHoldTime() > 0.f)
	{
		// Still lifting from a held jump.
		return JumpKeyHoldTime < GetJumpMaxHoldTime();
	}
	// A fall that did not start with a jump uses up the first jump.
	if (JumpCurrentCount == 0 && CharacterMovement->IsFalling())
	{
		// With a JumpMaxCount of 1, walking off a ledge leaves no jump (1 < 1 fails); with 2 it
		// leaves one.
		return JumpCurrentCount + 1 < JumpMaxCount;
	}
	return JumpCurrentCount < JumpMaxCount;
}

void ACharacter::CheckJumpInput(float)
{
	if (!CharacterMovement || !bPressedJump)
	{
		return;
	}
	// A fall that did not start with a jump counts as the first jump.
	if (JumpCurrentCount == 0 && CharacterMovement->IsFalling())
	{
		JumpCurrentCount++;
	}
	const bool bDidJump = CanJump() && CharacterMovement->DoJump(bClientUpdating);
	// While a held jump goes on lifting, bWasJumping is already true, so one press counts once
	// however many frames it lasts.
	if (bDidJump && !bWasJumping)
	{
		JumpCurrentCount++;
	}
	bWasJumping = bDidJump;
}

void ACharacter::ClearJumpInput(float DeltaTime)
{
	if (bPressedJump)
	{
		// With a maximum hold time of 0 the press ends here in its first frame; with 0.2 it lasts
		// until 0.2 seconds have added up.
		JumpKeyHoldTime += DeltaTime;
		// A jump is one impulse unless holding it keeps lifting.
		if (JumpKeyHoldTime >= GetJumpMaxHoldTime())
		{
			bPressedJump = false;
		}
	}
	else
	{
		bWasJumping = false;
	}
}

void ACharacter::ResetJumpState()
{
	bPressedJump = false;
	bWasJumping = false;
	JumpKeyHoldTime = 0.f;
	// The count survives while falling; otherwise each reset in the air would allow another jump.
	if (CharacterMovement && !CharacterMovement->IsFalling())
	{
		JumpCurrentCount = 0;
	}
}

bool ACharacter::IsJumpProvidingForce() const { return bWasJumping && JumpKeyHoldTime < GetJumpMaxHoldTime(); }

void ACharacter::Crouch(bool)
{
	if (CharacterMovement && CanCrouch())
	{
		CharacterMovement->bWantsToCrouch = true;
	}
}

void ACharacter::UnCrouch(bool)
{
	if (CharacterMovement)
	{
		CharacterMovement->bWantsToCrouch = false;
	}
}

bool ACharacter::CanCrouch() const
{
	return !bIsCrouched && CharacterMovement && CharacterMovement->CanEverCrouch() && CapsuleComponent;
}

void ACharacter::OnStartCrouch(float, float) { RecalculateBaseEyeHeight(); }

void ACharacter::OnEndCrouch(float, float) { RecalculateBaseEyeHeight(); }

void ACharacter::Landed(const FHitResult&) {}

bool ACharacter::ShouldNotifyLanded(const FHitResult&) { return true; }

void ACharacter::OnMovementModeChanged(EMovementMode, uint8)
{
	// A switch to falling with the key pressed is the jump itself, so its state must survive. Any
	// other change, such as landing, resets it.
	if (!bPressedJump || !CharacterMovement || !CharacterMovement->IsFalling())
	{
		ResetJumpState();
	}
}

void ACharacter::OnWalkingOffLedge(const FVector&, const FVector&, const FVector&, float) {}

void ACharacter::RecalculateBaseEyeHeight()
{
	if (bIsCrouched)
	{
		BaseEyeHeight = CrouchedEyeHeight;
	}
	else
	{
		Super::RecalculateBaseEyeHeight();
	}
}

float ACharacter::GetDefaultHalfHeight() const
{
	// Reads the class default object, not this character, so crouching doesn't change the answer.
	const ACharacter* Default = Cast<ACharacter>(GetClass()->GetDefaultObject());
	const UCapsuleComponent* DefaultCapsule = Default ? Default->GetCapsuleComponent() : nullptr;
	return DefaultCapsule ? DefaultCapsule->GetScaledCapsuleHalfHeight() : Super::GetDefaultHalfHeight();
}

void ACharacter::PossessedBy(AController* NewController)
{
	Super::PossessedBy(NewController);
	// A new controller starts without a held jump.
	JumpCurrentCount = 0;
	// Leaves the count alone while falling, which is why it is zeroed separately before this call.
	ResetJumpState();
}

bool ACharacter::TeleportTo(const FVector& DestLocation, const FRotator& DestRotation, bool bIsATest, bool bNoCheck)
{
	const bool bTeleported = Super::TeleportTo(DestLocation, DestRotation, bIsATest, bNoCheck);
	if (bTeleported && !bIsATest && CharacterMovement)
	{
		// The movement finds its floor again where the character arrived.
		CharacterMovement->bForceNextFloorCheck = true;
	}
	return bTeleported;
}
