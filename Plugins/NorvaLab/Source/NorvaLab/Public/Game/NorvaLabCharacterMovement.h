#pragma once
// The showcase character's movement: the engine's walking, crouching and
// jumping with the showcase's speeds, plus sprinting, carried in the saved
// moves' first custom flag.

#include "CoreMinimal.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "NorvaLabCharacterMovement.generated.h"

UCLASS(Config = Engine)
class UNorvaLabCharacterMovement : public UCharacterMovementComponent
{
	GENERATED_BODY()

public:
	UNorvaLabCharacterMovement();

	/** The sprint input is held, moving in walking mode, and not crouching. */
	UFUNCTION(BlueprintPure)
	bool IsSprinting() const;

	float GetMaxSpeed() const override;
	void UpdateFromCompressedFlags(uint8 Flags) override;
	FNetworkPredictionData_Client* GetPredictionData_Client() const override;

	/** Top speed while sprinting. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float MaxSprintSpeed = 600.f;

	/** The sprint input is held. */
	bool bWantsToSprint = false;
};

/** A saved move with the sprint input. */
class FNorvaLabSavedMove : public FSavedMove_Character
{
public:
	void Clear() override;
	void SetMoveFor(ACharacter* C, float InDeltaTime, FVector const& NewAccel, FNetworkPredictionData_Client_Character& ClientData) override;
	void PrepMoveFor(ACharacter* C) override;
	bool CanCombineWith(const FSavedMovePtr& NewMove, ACharacter* InCharacter, float MaxDelta) const override;
	uint8 GetCompressedFlags() const override;

	bool bWantsToSprint = false;
};

class FNorvaLabNetworkPredictionData : public FNetworkPredictionData_Client_Character
{
public:
	explicit FNorvaLabNetworkPredictionData(const UCharacterMovementComponent& ClientMovement) : FNetworkPredictionData_Client_Character(ClientMovement) {}
	FSavedMovePtr AllocateNewMove() override;
};
