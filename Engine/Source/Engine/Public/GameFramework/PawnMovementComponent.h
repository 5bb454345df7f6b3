#pragma once
// Movement of a pawn: takes the pawn's movement input.

#include "GameFramework/NavMovementComponent.h"
#include "PawnMovementComponent.generated.h"

class APawn;

UCLASS(Abstract)
class UPawnMovementComponent : public UNavMovementComponent
{
	GENERATED_BODY()

public:
	/** The pawn being moved (the owner). */
	UPROPERTY(Transient)
	APawn* PawnOwner = nullptr;

	APawn* GetPawnOwner() const { return PawnOwner; }
	/** Adds movement input through the pawn. */
	virtual void AddInputVector(FVector WorldVector, bool bForce = false);
	FVector GetPendingInputVector() const;
	FVector GetLastInputVector() const;
	/** Takes the pawn's pending input (once a frame). */
	virtual FVector ConsumeInputVector();
	virtual bool IsMoveInputIgnored() const;

	void SetUpdatedComponent(USceneComponent* NewUpdatedComponent) override;
};
