#pragma once
// The character's movement, kinematic: acceleration from movement input,
// braking, gravity and jumps; the floor is found by a trace down and is
// walkable up to the walkable floor angle; walking off a ledge falls and a
// landing walks again, with the character's callbacks. Crouching resizes the
// capsule. Moves are swept against the world's blocking primitives.
//
// Saved moves and the client's prediction data are plain data: a game can
// subclass them as on a networked engine; nothing replays them here.

#include "GameFramework/PawnMovementComponent.h"
#include "Templates/SharedPointer.h"
#include "CharacterMovementComponent.generated.h"

class ACharacter;
class UCapsuleComponent;
class FSavedMove_Character;
class FNetworkPredictionData_Client_Character;

using FSavedMovePtr = TSharedPtr<FSavedMove_Character>;

/** The floor under a character. */
struct FFindFloorResult
{
	/** Something blocking is under the character within reach. */
	bool bBlockingHit = false;
	/** It can be walked on (WalkableFloorZ). */
	bool bWalkableFloor = false;
	/** Found by the line trace (always so here). */
	bool bLineTrace = true;
	/** From the capsule's bottom to the floor. */
	float FloorDist = 0.f;
	float LineDist = 0.f;
	FHitResult HitResult;

	bool IsWalkableFloor() const { return bBlockingHit && bWalkableFloor; }
	float GetDistanceToFloor() const { return FloorDist; }
	void Clear()
	{
		*this = FFindFloorResult();
	}
};

/** Client prediction data of a movement component (the base of the character's). */
class FNetworkPredictionData_Client
{
public:
	virtual ~FNetworkPredictionData_Client() = default;
};

/** One move of a character as a client would save it for replay. */
class FSavedMove_Character
{
public:
	FSavedMove_Character() = default;
	virtual ~FSavedMove_Character() = default;

	/** The flags a move sends: jump, crouch, and four free for the game (FLAG_Custom_0 to 3). */
	enum CompressedFlags
	{
		FLAG_JumpPressed = 0x01,
		FLAG_WantsToCrouch = 0x02,
		FLAG_Reserved_1 = 0x04,
		FLAG_Reserved_2 = 0x08,
		FLAG_Custom_0 = 0x10,
		FLAG_Custom_1 = 0x20,
		FLAG_Custom_2 = 0x40,
		FLAG_Custom_3 = 0x80,
	};

	TWeakObjectPtr<ACharacter> CharacterOwner;
	bool bPressedJump = false;
	bool bWantsToCrouch = false;
	bool bForceNoCombine = false;
	float TimeStamp = 0.f;
	float DeltaTime = 0.f;
	float JumpKeyHoldTime = 0.f;
	int32 JumpMaxCount = 1;
	int32 JumpCurrentCount = 0;
	FVector StartLocation;
	FRotator StartRotation;
	FVector StartVelocity;
	FVector Acceleration;
	float MaxSpeed = 0.f;
	uint8 StartMovementMode = 0;
	uint8 EndMovementMode = 0;

	/** Largest difference in acceleration direction (cosine) that moves combine across. */
	float AccelDotThreshold = 0.9f;

	/** Back to an empty move; overrides call Super. */
	virtual void Clear();
	/** Records the character's state for this move; overrides call Super. */
	virtual void SetMoveFor(ACharacter* C, float InDeltaTime, FVector const& NewAccel, FNetworkPredictionData_Client_Character& ClientData);
	/** Puts the recorded state back on the character before a replay; overrides call Super. */
	virtual void PrepMoveFor(ACharacter* C);
	/** Whether NewMove can be merged into this one (the same inputs, within MaxDelta seconds together); overrides test their own state first. */
	virtual bool CanCombineWith(const FSavedMovePtr& NewMove, ACharacter* InCharacter, float MaxDelta) const;
	/** The move's flags (CompressedFlags); overrides add their custom ones. */
	virtual uint8 GetCompressedFlags() const;
	/** After the move ran; overrides call Super. */
	virtual void PostUpdate(ACharacter* C, int32 PostUpdateMode) { (void)C; (void)PostUpdateMode; }
	virtual bool IsImportantMove(const FSavedMovePtr& LastAckedMove) const;
};

/** The client's saved moves of a character movement. */
class FNetworkPredictionData_Client_Character : public FNetworkPredictionData_Client
{
public:
	explicit FNetworkPredictionData_Client_Character(const UCharacterMovementComponent& ClientMovement);

	/** Makes a move of the game's saved-move class; overrides return theirs. */
	virtual FSavedMovePtr AllocateNewMove();
	/** A cleared move from AllocateNewMove. */
	FSavedMovePtr CreateSavedMove();

	TArray<FSavedMovePtr> SavedMoves;
	FSavedMovePtr PendingMove;
	FSavedMovePtr LastAckedMove;
	float CurrentTimeStamp = 0.f;
	float MaxMoveDeltaTime = 0.125f;
	int32 MaxSavedMoveCount = 96;
	/** Moves are being replayed after a server correction (never here). */
	bool bUpdatePosition = false;
};

UCLASS()
class UCharacterMovementComponent : public UPawnMovementComponent
{
	GENERATED_BODY()

public:
	UCharacterMovementComponent();
	~UCharacterMovementComponent() override;

	// Settings (the engine's defaults) ---------------------------------------------
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float MaxWalkSpeed = 600.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float MaxWalkSpeedCrouched = 300.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float MaxFlySpeed = 600.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float MaxAcceleration = 2048.f;
	/** Deceleration while walking without input. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float BrakingDecelerationWalking = 2048.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float BrakingDecelerationFalling = 0.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float GroundFriction = 8.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float BrakingFrictionFactor = 2.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float BrakingFriction = 0.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bUseSeparateBrakingFriction = false;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float FallingLateralFriction = 0.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float JumpZVelocity = 420.f;
	/** Share of the acceleration that steers while falling. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float AirControl = 0.05f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float AirControlBoostMultiplier = 2.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float AirControlBoostVelocityThreshold = 25.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float TerminalVelocity = 4000.f;
	/** Highest step walked up. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float MaxStepHeight = 45.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bCanWalkOffLedges = true;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bCanWalkOffLedgesWhenCrouching = false;
	/** Ground speed stays horizontal on ramps (the ramp's height change comes on top). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bMaintainHorizontalGroundVelocity = true;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bOrientRotationToMovement = false;

	/** Steepest floor walked on, degrees (keeps WalkableFloorZ in step). */
	void SetWalkableFloorAngle(float InWalkableFloorAngle);
	float GetWalkableFloorAngle() const { return WalkableFloorAngle; }
	/** Smallest Z of a walkable floor's normal (keeps WalkableFloorAngle in step). */
	void SetWalkableFloorZ(float InWalkableFloorZ);
	float GetWalkableFloorZ() const { return WalkableFloorZ; }
	/** Capsule half height while crouched. */
	void SetCrouchedHalfHeight(float NewValue) { CrouchedHalfHeight = NewValue; }
	float GetCrouchedHalfHeight() const { return CrouchedHalfHeight; }

	// State ------------------------------------------------------------------------------
	UPROPERTY(Transient)
	ACharacter* CharacterOwner = nullptr;
	/** The mode the movement is in (SetMovementMode changes it). */
	EMovementMode MovementMode = MOVE_None;
	uint8 CustomMovementMode = 0;
	/** The mode a landing or a start on the ground takes. */
	EMovementMode DefaultLandMovementMode = MOVE_Walking;
	/** The crouch input: the movement crouches (or stands up) at its next update. */
	bool bWantsToCrouch = false;
	/** Crouching and standing keep the capsule's bottom in place (on the ground). */
	bool bCrouchMaintainsBaseLocation = false;
	/** The acceleration of the current update (from the input). */
	FVector Acceleration;
	/** Share of the top speed the input asks for (its size, 0 to 1). */
	float AnalogInputModifier = 0.f;
	FFindFloorResult CurrentFloor;
	/** The next update checks the floor even without moving. */
	bool bForceNextFloorCheck = false;

	ACharacter* GetCharacterOwner() const { return CharacterOwner; }
	virtual void SetMovementMode(EMovementMode NewMovementMode, uint8 NewCustomMode = 0);
	/** Walking, or falling when there is no walkable floor under the character. */
	virtual void SetDefaultMovementMode();

	bool IsMovingOnGround() const override;
	bool IsFalling() const override;
	bool IsCrouching() const override;
	bool IsWalking() const { return IsMovingOnGround(); }
	bool IsFlying() const override { return MovementMode == MOVE_Flying; }
	bool IsSwimming() const override { return MovementMode == MOVE_Swimming; }
	/** Top speed of the current mode (crouched walking included); override for other gaits. */
	float GetMaxSpeed() const override;
	virtual float GetMaxAcceleration() const { return MaxAcceleration; }
	virtual float GetMaxBrakingDeceleration() const;
	FVector GetCurrentAcceleration() const { return Acceleration; }
	float GetAnalogInputModifier() const { return AnalogInputModifier; }
	virtual float GetMinAnalogSpeed() const { return 0.f; }

	// Floor -----------------------------------------------------------------------------
	/** Whether the hit surface is a floor to walk on. */
	virtual bool IsWalkable(const FHitResult& Hit) const;
	/** Traces down from the capsule's centre for the floor within reach (step height and hover). */
	virtual void FindFloor(const FVector& CapsuleLocation, FFindFloorResult& OutFloorResult) const;
	/** Whether the character may walk off ledges now (not crouched, unless allowed when crouching). */
	virtual bool CanWalkOffLedges() const;

	// Jump and crouch ---------------------------------------------------------------------
	/** Starts a jump: up at JumpZVelocity, falling. False when jumps are not allowed now. */
	virtual bool DoJump(bool bReplayingMoves);
	virtual bool CanAttemptJump() const;
	virtual bool IsJumpAllowed() const;
	/** Makes the capsule the crouched size (the character's callback follows). */
	virtual void Crouch(bool bClientSimulation = false);
	/** Back to standing size unless something is in the way (then it stays crouched). */
	virtual void UnCrouch(bool bClientSimulation = false);
	virtual bool CanCrouchInCurrentState() const;

	// Network prediction (plain data) ----------------------------------------------
	/** The client's prediction data, made on first use; overrides allocate their own class into ClientPredictionData. */
	virtual FNetworkPredictionData_Client* GetPredictionData_Client() const;
	FNetworkPredictionData_Client_Character* GetPredictionData_Client_Character() const;
	bool HasPredictionData_Client() const { return ClientPredictionData != nullptr; }
	/** Applies a move's flags (jump, crouch); overrides read their custom flags after Super. */
	virtual void UpdateFromCompressedFlags(uint8 Flags);

	// Frame ----------------------------------------------------------------------------------
	void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
	void BeginPlay() override;
	void SetUpdatedComponent(USceneComponent* NewUpdatedComponent) override;
	float SlideAlongSurface(const FVector& Delta, float Time, const FVector& Normal, FHitResult& Hit, bool bHandleImpact = false) override;
	/** The movement of one update with the given time (input already turned into Acceleration). */
	virtual void PerformMovement(float DeltaTime);
	/** New velocity from acceleration, friction and braking. */
	virtual void CalcVelocity(float DeltaTime, float Friction, bool bFluid, float BrakingDeceleration);
	virtual void ApplyVelocityBraking(float DeltaTime, float Friction, float BrakingDeceleration);

protected:
	virtual void OnMovementModeChanged(EMovementMode PreviousMovementMode, uint8 PreviousCustomMode);
	virtual void PhysWalking(float DeltaTime, int32 Iterations);
	virtual void PhysFalling(float DeltaTime, int32 Iterations);
	virtual void StartNewPhysics(float DeltaTime, int32 Iterations);
	/** The falling character hit a floor it can stand on: Landed, then the landing mode. */
	virtual void ProcessLanded(const FHitResult& Hit, float RemainingTime, int32 Iterations);
	virtual bool IsValidLandingSpot(const FVector& CapsuleLocation, const FHitResult& Hit) const;
	void UpdateCharacterStateBeforeMovement(float DeltaSeconds);
	/** The ground delta for a horizontal Delta on a ramp. */
	FVector ComputeGroundMovementDelta(const FVector& Delta, const FHitResult& RampHit, bool bHitFromLineTrace) const;
	/** Keeps the capsule hovering just above the floor (a little gap, so that moves along it never scrape it). */
	void AdjustFloorHeight();
	bool StepUp(const FVector& GravDir, const FVector& Delta, const FHitResult& Hit);

	/** Owned by the component; an override of GetPredictionData_Client sets it to its own class. */
	FNetworkPredictionData_Client_Character* ClientPredictionData = nullptr;

private:
	float WalkableFloorAngle = 44.765f;
	float WalkableFloorZ = 0.71f;
	float CrouchedHalfHeight = 40.f;
};
