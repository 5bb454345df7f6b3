#pragma once
// Characters: pawns with an upright capsule as root and a character
// movement component; they jump, crouch and land. (No skeletal mesh here.)

#include "GameFramework/Pawn.h"
#include "Character.generated.h"

class UCapsuleComponent;
class UCharacterMovementComponent;
class UPawnMovementComponent;

UCLASS()
class ACharacter : public APawn
{
	GENERATED_BODY()

public:
	ACharacter();
	explicit ACharacter(const FObjectInitializer& ObjectInitializer);

	/** Sub-object names; a subclass picks another class for one with FObjectInitializer::SetDefaultSubobjectClass. */
	static const FName CapsuleComponentName;
	static const FName CharacterMovementComponentName;

	UCapsuleComponent* GetCapsuleComponent() const { return CapsuleComponent; }
	UCharacterMovementComponent* GetCharacterMovement() const { return CharacterMovement; }
	template <class T>
	T* GetCharacterMovement() const
	{
		return Cast<T>(CharacterMovement);
	}
	UPawnMovementComponent* GetMovementComponent() const override;

	/** Eye height while crouched (BaseEyeHeight takes it when crouching starts). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float CrouchedEyeHeight = 40.f;
	/** The capsule has the crouched size. */
	UPROPERTY(Transient, BlueprintReadOnly)
	bool bIsCrouched = false;
	/** The movement is replaying moves after a server correction (never here). */
	bool bClientUpdating = false;

	// Jumping -------------------------------------------------------------------------
	/** The jump input is held. */
	bool bPressedJump = false;
	bool bWasJumping = false;
	float JumpKeyHoldTime = 0.f;
	/** How long holding jump keeps lifting (0: a jump is one impulse). */
	UPROPERTY(EditAnywhere)
	float JumpMaxHoldTime = 0.f;
	UPROPERTY(EditAnywhere)
	int32 JumpMaxCount = 1;
	int32 JumpCurrentCount = 0;

	/** Asks for a jump at the next movement update. */
	virtual void Jump();
	virtual void StopJumping();
	/** Whether a jump would start now (not crouched, on the ground or allowed in the air). */
	bool CanJump() const;
	virtual bool CanJumpInternal() const;
	bool JumpIsAllowedInternal() const;
	float GetJumpMaxHoldTime() const { return JumpMaxHoldTime; }
	/** The movement's check each update: a held jump input starts a jump when allowed. */
	virtual void CheckJumpInput(float DeltaTime);
	virtual void ClearJumpInput(float DeltaTime);
	virtual void ResetJumpState();
	bool IsJumpProvidingForce() const;

	// Crouching ---------------------------------------------------------------------
	/** Asks the movement to crouch (at its next update). */
	virtual void Crouch(bool bClientSimulation = false);
	/** Asks the movement to stand up (at its next update, and while something is overhead, at each one after). */
	virtual void UnCrouch(bool bClientSimulation = false);
	virtual bool CanCrouch() const;
	/**
	 * The capsule became the crouched size and the actor moved: HalfHeightAdjust
	 * is the standing half height minus the crouched one (positive), Scaled
	 * the same at the capsule's scale. Override and call Super.
	 */
	virtual void OnStartCrouch(float HalfHeightAdjust, float ScaledHalfHeightAdjust);
	/** The capsule is standing size again; the adjustments are as for OnStartCrouch (positive). */
	virtual void OnEndCrouch(float HalfHeightAdjust, float ScaledHalfHeightAdjust);

	// Movement callbacks ----------------------------------------------------------------
	/** The fall ended on a floor (before the movement mode changes to walking). */
	virtual void Landed(const FHitResult& Hit);
	/** Only once per landing while replaying moves. */
	virtual bool ShouldNotifyLanded(const FHitResult& Hit);
	/** The movement mode changed; the new one is on the movement component. */
	virtual void OnMovementModeChanged(EMovementMode PrevMovementMode, uint8 PreviousCustomMode = 0);
	/** Walking off a ledge starts a fall. */
	virtual void OnWalkingOffLedge(const FVector& PreviousFloorImpactNormal, const FVector& PreviousFloorContactNormal,
		const FVector& PreviousLocation, float TimeDelta);

	void RecalculateBaseEyeHeight() override;
	float GetDefaultHalfHeight() const override;
	void PossessedBy(AController* NewController) override;
	bool TeleportTo(const FVector& DestLocation, const FRotator& DestRotation, bool bIsATest = false, bool bNoCheck = false) override;

private:
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	UCapsuleComponent* CapsuleComponent = nullptr;
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	UCharacterMovementComponent* CharacterMovement = nullptr;
};
