/*
 * Adds sprinting to character movement so that client prediction and the server agree on the
 * speed. On the client SetMoveFor copies the sprint wish into each saved move, and
 * GetCompressedFlags packs it into a custom flag bit. The server unpacks it in
 * UpdateFromCompressedFlags, and GetMaxSpeed applies it on both sides.
 */
#include "Game/NorvaLabCharacterMovement.h"

#include "GameFramework/Character.h"

UNorvaLabCharacterMovement::UNorvaLabCharacterMovement()
{
	MaxWalkSpeed = 360.f;
	MaxWalkSpeedCrouched = 180.f;
	MaxAcceleration = 2400.f;
	BrakingDecelerationWalking = 3000.f;
	GroundFriction = 8.f;
	JumpZVelocity = 420.f;
	AirControl = 0.35f;
	SetWalkableFloorAngle(55.f);
	NavAgentProps.bCanCrouch = true;
	bCanWalkOffLedgesWhenCrouching = true;
}

// The wish survives crouching and falling, so a held sprint resumes once the character walks
// upright again.
bool UNorvaLabCharacterMovement::IsSprinting() const { return bWantsToSprint && IsWalking() && !IsCrouching(); }

float UNorvaLabCharacterMovement::GetMaxSpeed() const { return IsSprinting() ? MaxSprintSpeed : Super::GetMaxSpeed(); }

void UNorvaLabCharacterMovement::UpdateFromCompressedFlags(uint8 Flags)
{
	Super::UpdateFromCompressedFlags(Flags);
	bWantsToSprint = (Flags & FSavedMove_Character::FLAG_Custom_0) != 0;
}

FNetworkPredictionData_Client* UNorvaLabCharacterMovement::GetPredictionData_Client() const
{
	// Created on first request, so that saved moves come from AllocateNewMove below and can carry
	// the sprint wish.
	if (!ClientPredictionData)
	{
		UNorvaLabCharacterMovement* MutableThis = const_cast<UNorvaLabCharacterMovement*>(this);
		MutableThis->ClientPredictionData = new FNorvaLabNetworkPredictionData(*this);
	}
	return ClientPredictionData;
}

void FNorvaLabSavedMove::Clear()
{
	FSavedMove_Character::Clear();
	// Saved moves are reused, so an old wish must not leak into the next move.
	bWantsToSprint = false;
}

void FNorvaLabSavedMove::SetMoveFor(ACharacter* C, float InDeltaTime, FVector const& NewAccel, FNetworkPredictionData_Client_Character& ClientData)
{
	FSavedMove_Character::SetMoveFor(C, InDeltaTime, NewAccel, ClientData);
	const UNorvaLabCharacterMovement* Movement = C ? Cast<UNorvaLabCharacterMovement>(C->GetCharacterMovement()) : nullptr;
	bWantsToSprint = Movement && Movement->bWantsToSprint;
}

void FNorvaLabSavedMove::PrepMoveFor(ACharacter* C)
{
	FSavedMove_Character::PrepMoveFor(C);
	if (UNorvaLabCharacterMovement* Movement = C ? Cast<UNorvaLabCharacterMovement>(C->GetCharacterMovement()) : nullptr)
	{
		// Restores the wish this move was made with before it is replayed; otherwise the replay
		// would use the current input's speed.
		Movement->bWantsToSprint = bWantsToSprint;
	}
}

bool FNorvaLabSavedMove::CanCombineWith(const FSavedMovePtr& NewMove, ACharacter* InCharacter, float MaxDelta) const
{
	const FNorvaLabSavedMove* Other = static_cast<const FNorvaLabSavedMove*>(NewMove.Get());
	// Merging a sprinting move with a walking one would run both at one speed and cause a
	// correction.
	if (!Other || Other->bWantsToSprint != bWantsToSprint)
	{
		return false;
	}
	return FSavedMove_Character::CanCombineWith(NewMove, InCharacter, MaxDelta);
}

uint8 FNorvaLabSavedMove::GetCompressedFlags() const
{
	uint8 Flags = FSavedMove_Character::GetCompressedFlags();
	if (bWantsToSprint)
	{
		Flags |= FSavedMove_Character::FLAG_Custom_0;
	}
	return Flags;
}

FSavedMovePtr FNorvaLabNetworkPredictionData::AllocateNewMove() { return MakeShared<FNorvaLabSavedMove>(); }
