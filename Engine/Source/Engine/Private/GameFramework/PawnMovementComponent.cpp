/*
 * Connects a movement component to its owning pawn: the input itself is stored in the pawn, and
 * these methods pass it on, or give zero or false without a pawn.
 */
#include "GameFramework/PawnMovementComponent.h"

#include "GameFramework/Pawn.h"

void UPawnMovementComponent::SetUpdatedComponent(USceneComponent* NewUpdatedComponent)
{
	Super::SetUpdatedComponent(NewUpdatedComponent);
	// Refreshed with each change of the updated component; it is null when the owner is not a
	// pawn.
	PawnOwner = Cast<APawn>(GetOwner());
}

void UPawnMovementComponent::AddInputVector(FVector WorldVector, bool bForce)
{
	if (PawnOwner)
	{
		PawnOwner->Internal_AddMovementInput(WorldVector, bForce);
	}
}

FVector UPawnMovementComponent::GetPendingInputVector() const { return PawnOwner ? PawnOwner->GetPendingMovementInputVector() : FVector::ZeroVector; }

FVector UPawnMovementComponent::GetLastInputVector() const { return PawnOwner ? PawnOwner->GetLastMovementInputVector() : FVector::ZeroVector; }

FVector UPawnMovementComponent::ConsumeInputVector() { return PawnOwner ? PawnOwner->ConsumeMovementInputVector() : FVector::ZeroVector; }

bool UPawnMovementComponent::IsMoveInputIgnored() const { return PawnOwner && PawnOwner->IsMoveInputIgnored(); }
