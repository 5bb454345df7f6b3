/*
 * Moves a character by walking and falling. TickComponent turns input into Acceleration,
 * PerformMovement settles crouching and the floor, and StartNewPhysics hands the time to
 * PhysWalking or PhysFalling, which pass what is left to each other when the mode changes. They
 * share Velocity, MovementMode and CurrentFloor: FindFloor measures the floor and
 * AdjustFloorHeight keeps the capsule hovering above it. The saved moves at the top record input
 * and starting state for client prediction, and their flags come back through
 * UpdateFromCompressedFlags.
 */
#include "GameFramework/CharacterMovementComponent.h"

#include "CollisionQueryParams.h"
#include "Components/CapsuleComponent.h"
#include "Engine/World.h"
#include "GameFramework/Character.h"
#include "GameFramework/Controller.h"

namespace
{
// Less time than this counts as none, which also keeps the divisions by the step time away from
// zero.
constexpr float MinTickTime = 1e-6f;
// The capsule hovers this far above its floor, so moves along the floor never scrape it.
constexpr float MinFloorDist = 1.9f;
// Between the two limits the height is left alone; outside them AdjustFloorHeight aims for the
// middle, 2.15.
constexpr float MaxFloorDist = 2.4f;
// A speed, compared as a square: at 10 or less a braking character stops dead instead of creeping
// on.
constexpr float BrakeToStopVelocity = 10.f;
constexpr float BrakingSubStepTime = 1.0f / 33.0f;
constexpr float MaxSimulationTimeStep = 0.05f;

constexpr int32 MaxSimulationIterations = 8;
// Hits this close to the capsule's rim do not hold it up.
constexpr float SweepEdgeRejectDistance = 0.15f;

/** One sub-step of a long frame: at most the maximum, and a long rest is split in halves rather than leaving a sliver. */
float SimulationTimeStep(float RemainingTime)
{
	// For 0.06 seconds this gives 0.03 and then 0.03, rather than 0.05 and a leftover of 0.01.
	return RemainingTime > MaxSimulationTimeStep ? FMath::Min(MaxSimulationTimeStep, RemainingTime * 0.5f) : RemainingTime;
}

bool IsWithinEdgeTolerance(const FVector& CapsuleLocation, const FVector& TestImpactPoint, float CapsuleRadius)
{
	const double DistFromCenterSq = (TestImpactPoint - CapsuleLocation).SizeSquared2D();
	// A radius of 34 shrinks to 33.85. The first argument keeps the result positive for very small
	// capsules, as it is squared below and a negative value would pass for a real radius.
	const double ReducedRadius = FMath::Max(SweepEdgeRejectDistance + UE_KINDA_SMALL_NUMBER, CapsuleRadius - SweepEdgeRejectDistance);
	return DistFromCenterSq < ReducedRadius * ReducedRadius;
}
} // namespace

// Saved moves -------------------------------------------------------------------

void FSavedMove_Character::Clear()
{
	// Puts each field back to a neutral value, so that nothing of an earlier move shows through;
	// one jump is the neutral JumpMaxCount.
	CharacterOwner.Reset();
	bPressedJump = false;
	bWantsToCrouch = false;
	bForceNoCombine = false;
	TimeStamp = 0.f;
	DeltaTime = 0.f;
	JumpKeyHoldTime = 0.f;
	JumpMaxCount = 1;
	JumpCurrentCount = 0;
	StartLocation = FVector::ZeroVector;
	StartRotation = FRotator::ZeroRotator;
	StartVelocity = FVector::ZeroVector;
	Acceleration = FVector::ZeroVector;
	MaxSpeed = 0.f;
	StartMovementMode = 0;
	EndMovementMode = 0;
}

// Records the character as it is now, so it must run before the move is simulated. Without a
// character only the time, the time stamp and the acceleration are stored.
void FSavedMove_Character::SetMoveFor(ACharacter* C, float InDeltaTime, FVector const& NewAccel, FNetworkPredictionData_Client_Character& ClientData)
{
	CharacterOwner = C;
	DeltaTime = InDeltaTime;
	Acceleration = NewAccel;
	TimeStamp = ClientData.CurrentTimeStamp;
	if (!C)
	{
		return;
	}
	bPressedJump = C->bPressedJump;
	JumpKeyHoldTime = C->JumpKeyHoldTime;
	JumpMaxCount = C->JumpMaxCount;
	JumpCurrentCount = C->JumpCurrentCount;
	StartLocation = C->GetActorLocation();
	StartRotation = C->GetActorRotation();
	if (const UCharacterMovementComponent* Movement = C->GetCharacterMovement())
	{
		bWantsToCrouch = Movement->bWantsToCrouch;
		StartVelocity = Movement->Velocity;
		MaxSpeed = Movement->GetMaxSpeed();
		StartMovementMode = uint8(Movement->MovementMode);
	}
}

// Puts the recorded jump and crouch input back on the character so that the move can be run again.
// Location, velocity and movement mode are not restored here.
void FSavedMove_Character::PrepMoveFor(ACharacter* C)
{
	if (!C)
	{
		return;
	}
	C->JumpKeyHoldTime = JumpKeyHoldTime;
	C->JumpMaxCount = JumpMaxCount;
	C->JumpCurrentCount = JumpCurrentCount;
	C->bPressedJump = bPressedJump;
	if (UCharacterMovementComponent* Movement = C->GetCharacterMovement())
	{
		Movement->bWantsToCrouch = bWantsToCrouch;
	}
}

// Decides whether two moves may be merged into one longer move, which is only right if both would
// have been simulated alike.
bool FSavedMove_Character::CanCombineWith(const FSavedMovePtr& NewMove, ACharacter* InCharacter, float MaxDelta) const
{
	(void)InCharacter;
	if (!NewMove || bForceNoCombine || NewMove->bForceNoCombine)
	{
		return false;
	}
	// Zero acceleration must stay zero; otherwise the direction must barely change.
	if (Acceleration.IsZero() != NewMove->Acceleration.IsZero())
	{
		return false;
	}
	// The dot product of two unit vectors is 1 for the same direction and 0 at a right angle. Zero
	// vectors are kept out, as they have no direction to compare.
	if (!Acceleration.IsZero() && (Acceleration.GetSafeNormal() | NewMove->Acceleration.GetSafeNormal()) < AccelDotThreshold)
	{
		return false;
	}
	// A sum of exactly MaxDelta is already too long.
	if (DeltaTime + NewMove->DeltaTime >= MaxDelta)
	{
		return false;
	}
	// A change of input, jump count or mode would be lost in a merged move, because it holds one
	// value of each.
	if (GetCompressedFlags() != NewMove->GetCompressedFlags() || JumpCurrentCount != NewMove->JumpCurrentCount
		|| JumpMaxCount != NewMove->JumpMaxCount || StartMovementMode != NewMove->StartMovementMode)
	{
		return false;
	}
	return true;
}

// Packs the two held inputs into bits; UpdateFromCompressedFlags unpacks the same two, so both
// must change together.
uint8 FSavedMove_Character::GetCompressedFlags() const
{
	uint8 Result = 0;
	if (bPressedJump)
	{
		Result |= FLAG_JumpPressed;
	}
	if (bWantsToCrouch)
	{
		Result |= FLAG_WantsToCrouch;
	}
	return Result;
}

// A move matters when its input flags or starting mode differ from the last acknowledged one, or
// when none was acknowledged yet. A change of acceleration alone doesn't count.
bool FSavedMove_Character::IsImportantMove(const FSavedMovePtr& LastAckedMove) const
{
	return !LastAckedMove || GetCompressedFlags() != LastAckedMove->GetCompressedFlags() || StartMovementMode != LastAckedMove->StartMovementMode;
}

FNetworkPredictionData_Client_Character::FNetworkPredictionData_Client_Character(const UCharacterMovementComponent& ClientMovement)
{
	(void)ClientMovement;
}

FSavedMovePtr FNetworkPredictionData_Client_Character::AllocateNewMove() { return FSavedMovePtr(new FSavedMove_Character()); }

FSavedMovePtr FNetworkPredictionData_Client_Character::CreateSavedMove()
{
	FSavedMovePtr Move = AllocateNewMove();
	if (Move)
	{
		Move->Clear();
	}
	return Move;
}

// The component -----------------------------------------------------------------

UCharacterMovementComponent::UCharacterMovementComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
	// Goes through the setter so that WalkableFloorZ is derived too: the cosine of 44.765 degrees
	// is about 0.71.
	SetWalkableFloorAngle(44.765f);
	NavAgentProps.bCanJump = true;
	NavAgentProps.bCanWalk = true;
}

// The component owns the prediction data, which GetPredictionData_Client makes on first use;
// deleting null is harmless.
UCharacterMovementComponent::~UCharacterMovementComponent() { delete ClientPredictionData; }

void UCharacterMovementComponent::SetWalkableFloorAngle(float InWalkableFloorAngle)
{
	// The angle and its cosine describe the same limit, so either setter updates both. IsWalkable
	// reads only the cosine; writing the angle field directly would change nothing there.
	WalkableFloorAngle = FMath::Clamp(InWalkableFloorAngle, 0.f, 90.f);
	WalkableFloorZ = float(FMath::Cos(FMath::DegreesToRadians(double(WalkableFloorAngle))));
}

void UCharacterMovementComponent::SetWalkableFloorZ(float InWalkableFloorZ)
{
	WalkableFloorZ = FMath::Clamp(InWalkableFloorZ, 0.f, 1.f);
	WalkableFloorAngle = float(FMath::RadiansToDegrees(FMath::Acos(double(WalkableFloorZ))));
}

void UCharacterMovementComponent::SetUpdatedComponent(USceneComponent* NewUpdatedComponent)
{
	Super::SetUpdatedComponent(NewUpdatedComponent);
	// Comes after the base call, as it is derived from PawnOwner. It is null when the owner is
	// some other kind of pawn, and the methods here test for that.
	CharacterOwner = Cast<ACharacter>(PawnOwner);
}

bool UCharacterMovementComponent::IsMovingOnGround() const
{
	return (MovementMode == MOVE_Walking || MovementMode == MOVE_NavWalking) && UpdatedComponent;
}

bool UCharacterMovementComponent::IsFalling() const { return MovementMode == MOVE_Falling && UpdatedComponent; }

bool UCharacterMovementComponent::IsCrouching() const { return CharacterOwner && CharacterOwner->bIsCrouched; }

float UCharacterMovementComponent::GetMaxSpeed() const
{
	// Crouching lowers the speed only on the ground; a crouched character in the air steers with
	// the full walking speed. Modes not listed have no speed of their own.
	switch (MovementMode)
	{
	case MOVE_Walking:
	case MOVE_NavWalking:
		return IsCrouching() ? MaxWalkSpeedCrouched : MaxWalkSpeed;
	case MOVE_Falling:
		return MaxWalkSpeed;
	case MOVE_Flying:
		return MaxFlySpeed;
	default:
		return 0.f;
	}
}

float UCharacterMovementComponent::GetMaxBrakingDeceleration() const
{
	switch (MovementMode)
	{
	case MOVE_Walking:
	case MOVE_NavWalking:
		return BrakingDecelerationWalking;
	case MOVE_Falling:
		return BrakingDecelerationFalling;
	default:
		return 0.f;
	}
}

void UCharacterMovementComponent::SetMovementMode(EMovementMode NewMovementMode, uint8 NewCustomMode)
{
	if (NewMovementMode != MOVE_Custom)
	{
		// A custom mode number means nothing outside MOVE_Custom, so it is cleared before the
		// comparison below.
		NewCustomMode = 0;
	}
	// Setting the current mode again returns without a notification, so handlers hear of real
	// changes only.
	if (MovementMode == NewMovementMode && (NewMovementMode != MOVE_Custom || NewCustomMode == CustomMovementMode))
	{
		return;
	}
	const EMovementMode PrevMovementMode = MovementMode;
	const uint8 PrevCustomMode = CustomMovementMode;
	// Both fields change before the notification: handlers see the new mode in the component and
	// get the old one as arguments.
	MovementMode = NewMovementMode;
	CustomMovementMode = NewCustomMode;
	OnMovementModeChanged(PrevMovementMode, PrevCustomMode);
}

void UCharacterMovementComponent::OnMovementModeChanged(EMovementMode PreviousMovementMode, uint8 PreviousCustomMode)
{
	if (MovementMode == MOVE_Walking || MovementMode == MOVE_NavWalking)
	{
		// Walking moves in the horizontal plane and keeps its feet where they are when crouching.
		Velocity.Z = 0.0;
		bCrouchMaintainsBaseLocation = true;
		if (UpdatedComponent)
		{
			// The mode is already a ground mode here, so FindFloor searches with its longer reach.
			FindFloor(UpdatedComponent->GetComponentLocation(), CurrentFloor);
			if (CurrentFloor.IsWalkableFloor())
			{
				AdjustFloorHeight();
			}
		}
	}
	else
	{
		// Off the ground there is no floor, and later tests of CurrentFloor must not find the old
		// one.
		CurrentFloor.Clear();
		bCrouchMaintainsBaseLocation = false;
	}
	if (CharacterOwner)
	{
		// The character hears last, when velocity, floor and crouch behaviour already match the
		// new mode.
		CharacterOwner->OnMovementModeChanged(PreviousMovementMode, PreviousCustomMode);
	}
}

void UCharacterMovementComponent::SetDefaultMovementMode()
{
	SetMovementMode(DefaultLandMovementMode);
	// Nothing to stand on: the character falls from the start.
	if (IsMovingOnGround() && !CurrentFloor.IsWalkableFloor())
	{
		SetMovementMode(MOVE_Falling);
	}
}

void UCharacterMovementComponent::BeginPlay()
{
	Super::BeginPlay();
	// A mode that was chosen before play began is kept.
	if (MovementMode == MOVE_None && CharacterOwner && UpdatedComponent)
	{
		SetDefaultMovementMode();
	}
}

bool UCharacterMovementComponent::IsWalkable(const FHitResult& Hit) const
{
	// Without a real blocking hit the normal tells nothing about a floor.
	if (!Hit.IsValidBlockingHit())
	{
		return false;
	}
	// Never up vertical surfaces.
	if (Hit.ImpactNormal.Z < UE_KINDA_SMALL_NUMBER)
	{
		return false;
	}
	// Compares cosines, so larger means flatter. With a limit of 0.71, a slope of 40 degrees
	// (0.77) can be walked and one of 50 degrees (0.64) can't.
	return Hit.ImpactNormal.Z >= WalkableFloorZ;
}

// Traces one line from the capsule's centre straight down and works out the gap under the capsule
// from it. The result stays cleared on a miss, or when the trace starts inside something, so
// callers test IsWalkableFloor before using it.
void UCharacterMovementComponent::FindFloor(const FVector& CapsuleLocation, FFindFloorResult& OutFloorResult) const
{
	OutFloorResult.Clear();
	const UCapsuleComponent* Capsule = CharacterOwner ? CharacterOwner->GetCapsuleComponent() : nullptr;
	const UWorld* World = GetWorld();
	if (!Capsule || !World)
	{
		return;
	}
	const float HalfHeight = Capsule->GetScaledCapsuleHalfHeight();
	const float Radius = Capsule->GetScaledCapsuleRadius();
	// On the ground the floor may lie a step below; a falling character only looks for a floor it nearly touches.
	const float Reach = IsMovingOnGround() ? MaxStepHeight + MaxFloorDist + UE_KINDA_SMALL_NUMBER : FMath::Max(MaxFloorDist, MaxStepHeight - MaxFloorDist);
	// The trace starts at the centre, so the half height comes on top of the reach below the feet.
	const float TraceDist = HalfHeight + Reach;
	FCollisionQueryParams Params(FName("CharacterFloor"), false, CharacterOwner);
	const FCollisionResponseParams Responses(Capsule->GetCollisionResponseToChannels());
	FHitResult Hit;
	if (!World->LineTraceSingleByChannel(Hit, CapsuleLocation, CapsuleLocation - FVector(0.0, 0.0, TraceDist), Capsule->GetCollisionObjectType(), Params, Responses)
		|| Hit.bStartPenetrating)
	{
		return;
	}
	OutFloorResult.bBlockingHit = true;
	OutFloorResult.bLineTrace = true;
	OutFloorResult.LineDist = Hit.Distance;
	OutFloorResult.HitResult = Hit;
	// The gap between the capsule's bottom sphere and the floor's plane (on a slope the sphere touches off centre).
	const double NormalZ = FMath::Max(Hit.ImpactNormal.Z, 1e-3);
	// With half height 88 and radius 34 the sphere's centre lies 54 below the capsule's. On flat
	// ground a distance of 90 leaves 36 above the floor, and a gap of 36 - 34 = 2. On a slope with
	// a normal Z of 0.8, a distance of 99 leaves 45, and 45 * 0.8 - 34 is again 2.
	const double SphereCentreAbove = double(Hit.Distance) - (HalfHeight - Radius);
	OutFloorResult.FloorDist = float(SphereCentreAbove * NormalZ - Radius);
	// Steepness and distance both have to fit; a floor that fails either is still reported as a
	// blocking hit.
	OutFloorResult.bWalkableFloor = IsWalkable(Hit) && OutFloorResult.FloorDist <= Reach;
}

// Brings the capsule back to its hover height, up or down. It works on CurrentFloor, so FindFloor
// must have run for the present location.
void UCharacterMovementComponent::AdjustFloorHeight()
{
	if (!CurrentFloor.IsWalkableFloor() || !UpdatedComponent)
	{
		return;
	}
	const float OldFloorDist = CurrentFloor.FloorDist;
	if (OldFloorDist >= MinFloorDist && OldFloorDist <= MaxFloorDist)
	{
		return;
	}
	const double NormalZ = FMath::Max(CurrentFloor.HitResult.ImpactNormal.Z, 1e-3);
	const float AvgFloorDist = (MinFloorDist + MaxFloorDist) * 0.5f;
	// Moving straight up by 1 widens the gap to a slope by only NormalZ, hence the division. A gap
	// of 1.0 needs 1.15 on flat ground, but about 1.44 where NormalZ is 0.8.
	const double MoveDist = double(AvgFloorDist - OldFloorDist) / NormalZ;
	const FVector InitialLocation = UpdatedComponent->GetComponentLocation();
	FHitResult AdjustHit;
	SafeMoveUpdatedComponent(FVector(0.0, 0.0, MoveDist), UpdatedComponent->GetComponentQuat(), true, AdjustHit);
	// The move is swept and may stop at an obstacle, so the stored gap is corrected by what was
	// really moved.
	const double Moved = UpdatedComponent->GetComponentLocation().Z - InitialLocation.Z;
	CurrentFloor.FloorDist = float(OldFloorDist + Moved * NormalZ);
	CurrentFloor.LineDist -= float(Moved);
}

bool UCharacterMovementComponent::CanWalkOffLedges() const
{
	if (!bCanWalkOffLedgesWhenCrouching && IsCrouching())
	{
		return false;
	}
	return bCanWalkOffLedges;
}

bool UCharacterMovementComponent::IsJumpAllowed() const { return NavAgentProps.bCanJump; }

bool UCharacterMovementComponent::CanAttemptJump() const
{
	// Falling is allowed here so that further jumps in the air are possible; the character's jump
	// count limits them. A wish to crouch blocks the jump even before the capsule has shrunk.
	return IsJumpAllowed() && !bWantsToCrouch && (IsMovingOnGround() || IsFalling());
}

bool UCharacterMovementComponent::DoJump(bool)
{
	if (!CharacterOwner || !CharacterOwner->CanJump())
	{
		return false;
	}
	// Sets the speed rather than adding to it: falling at -500 still gives a full jump, while a
	// faster rise is kept.
	Velocity.Z = FMath::Max<double>(Velocity.Z, JumpZVelocity);
	// Leaves the ground mode at once, so that the walking step doesn't clear the upward speed
	// again. While the jump key is pressed, the character keeps its jump state through this
	// change.
	SetMovementMode(MOVE_Falling);
	return true;
}

bool UCharacterMovementComponent::CanCrouchInCurrentState() const
{
	return CanEverCrouch() && UpdatedComponent && (IsFalling() || IsMovingOnGround());
}

// Shrinks the capsule and tells the character. With bClientSimulation only the size and the hook
// apply: neither bIsCrouched nor the location changes.
void UCharacterMovementComponent::Crouch(bool bClientSimulation)
{
	if (!CharacterOwner || !UpdatedComponent)
	{
		return;
	}
	if (!bClientSimulation && !CanCrouchInCurrentState())
	{
		return;
	}
	UCapsuleComponent* Capsule = CharacterOwner->GetCapsuleComponent();
	const ACharacter* Default = Cast<ACharacter>(CharacterOwner->GetClass()->GetDefaultObject());
	const float DefaultHalfHeight = Default && Default->GetCapsuleComponent() ? Default->GetCapsuleComponent()->GetUnscaledCapsuleHalfHeight()
																				: Capsule->GetUnscaledCapsuleHalfHeight();
	const float OldUnscaledHalfHeight = Capsule->GetUnscaledCapsuleHalfHeight();
	const float OldUnscaledRadius = Capsule->GetUnscaledCapsuleRadius();
	// A capsule can't be lower than its radius: with radius 34, a wished half height of 20 becomes
	// 34.
	const float ClampedCrouchedHalfHeight = FMath::Max(0.f, FMath::Max(OldUnscaledRadius, CrouchedHalfHeight));
	// The size already fits, so only the state and the hook remain, with a height change of zero.
	if (OldUnscaledHalfHeight == ClampedCrouchedHalfHeight)
	{
		if (!bClientSimulation)
		{
			CharacterOwner->bIsCrouched = true;
		}
		CharacterOwner->OnStartCrouch(0.f, 0.f);
		return;
	}
	const float ComponentScale = Capsule->GetShapeScale();
	Capsule->SetCapsuleSize(OldUnscaledRadius, ClampedCrouchedHalfHeight);
	// From 88 to 40 at scale 1 this is 48. Shrinking about the centre lifts the feet by that much,
	// and the move below takes the capsule down again.
	const float ScaledMoveAdjust = (OldUnscaledHalfHeight - ClampedCrouchedHalfHeight) * ComponentScale;
	if (!bClientSimulation)
	{
		// On the ground the feet stay where they are; in the air the capsule shrinks about its centre.
		if (bCrouchMaintainsBaseLocation)
		{
			UpdatedComponent->MoveComponent(FVector(0.0, 0.0, -ScaledMoveAdjust), UpdatedComponent->GetComponentQuat(), true, nullptr,
				ETeleportType::TeleportPhysics);
		}
		// Set before the hook, since the character picks its eye height from this flag.
		CharacterOwner->bIsCrouched = true;
	}
	// The capsule's size has changed, so the stored floor distance no longer holds.
	bForceNextFloorCheck = true;
	// The hooks take the change from the standing size of the class (usually the same).
	const float HalfHeightAdjust = DefaultHalfHeight - ClampedCrouchedHalfHeight;
	CharacterOwner->OnStartCrouch(HalfHeightAdjust, HalfHeightAdjust * ComponentScale);
}

// Grows the capsule back to the size of the class default, but only after testing that there is
// room; otherwise nothing changes and the character stays crouched.
void UCharacterMovementComponent::UnCrouch(bool bClientSimulation)
{
	if (!CharacterOwner || !UpdatedComponent)
	{
		return;
	}
	UCapsuleComponent* Capsule = CharacterOwner->GetCapsuleComponent();
	const ACharacter* Default = Cast<ACharacter>(CharacterOwner->GetClass()->GetDefaultObject());
	const UCapsuleComponent* DefaultCapsule = Default ? Default->GetCapsuleComponent() : nullptr;
	const float DefaultHalfHeight = DefaultCapsule ? DefaultCapsule->GetUnscaledCapsuleHalfHeight() : Capsule->GetUnscaledCapsuleHalfHeight();
	const float DefaultRadius = DefaultCapsule ? DefaultCapsule->GetUnscaledCapsuleRadius() : Capsule->GetUnscaledCapsuleRadius();
	// Already at standing size: nothing has to grow, so no test for room is needed.
	if (Capsule->GetUnscaledCapsuleHalfHeight() == DefaultHalfHeight)
	{
		if (!bClientSimulation)
		{
			CharacterOwner->bIsCrouched = false;
		}
		CharacterOwner->OnEndCrouch(0.f, 0.f);
		return;
	}
	const float CurrentCrouchedHalfHeight = Capsule->GetScaledCapsuleHalfHeight();
	const float ComponentScale = Capsule->GetShapeScale();
	const float OldUnscaledHalfHeight = Capsule->GetUnscaledCapsuleHalfHeight();
	const float HalfHeightAdjust = DefaultHalfHeight - OldUnscaledHalfHeight;
	const float ScaledHalfHeightAdjust = HalfHeightAdjust * ComponentScale;
	const FVector PawnLocation = UpdatedComponent->GetComponentLocation();
	if (!bClientSimulation)
	{
		const UWorld* World = GetWorld();
		// A slightly taller standing capsule, so that standing up never starts inside a ceiling it just fits under.
		const float SweepInflation = UE_KINDA_SMALL_NUMBER * 10.f;
		// The capsule's present height plus the missing part, in world scale. From 40 to 88 at
		// scale 1 that is 88 and a trifle.
		const FCollisionShape StandingShape =
			FCollisionShape::MakeCapsule(Capsule->GetScaledCapsuleRadius(), CurrentCrouchedHalfHeight + ScaledHalfHeightAdjust + SweepInflation);
		FCollisionQueryParams Params(FName("CrouchTrace"), false, CharacterOwner);
		const FCollisionResponseParams Responses(Capsule->GetCollisionResponseToChannels());
		const ECollisionChannel Channel = Capsule->GetCollisionObjectType();
		FVector StandingLocation = PawnLocation;
		if (bCrouchMaintainsBaseLocation)
		{
			// Grow upwards from the feet.
			StandingLocation.Z += StandingShape.GetCapsuleHalfHeight() - CurrentCrouchedHalfHeight;
		}
		// Without a world there is nothing to test against, and the character stands up.
		bool bEncroached = World && World->OverlapBlockingTestByChannel(StandingLocation, FQuat::Identity, Channel, StandingShape, Params, Responses);
		// The second try uses the small gap that walking keeps under the capsule, so it needs a
		// known floor with more room than the inflation. World can't be null here, as only the
		// test above sets bEncroached.
		if (bEncroached && bCrouchMaintainsBaseLocation && IsMovingOnGround() && CurrentFloor.bBlockingHit && CurrentFloor.FloorDist > SweepInflation)
		{
			// Something just overhead: try again closer to the floor.
			StandingLocation.Z -= CurrentFloor.FloorDist - SweepInflation;
			bEncroached = World->OverlapBlockingTestByChannel(StandingLocation, FQuat::Identity, Channel, StandingShape, Params, Responses);
		}
		if (bEncroached)
		{
			// Stays crouched; the movement tries again at its next update while the crouch input is released.
			return;
		}
		// Not swept, as the overlap test has already looked at the destination. The capsule moves
		// up first and grows afterwards, so that its lower end doesn't pass through the floor.
		UpdatedComponent->MoveComponent(StandingLocation - PawnLocation, UpdatedComponent->GetComponentQuat(), false, nullptr, ETeleportType::TeleportPhysics);
		bForceNextFloorCheck = true;
		// Cleared before the hook below, which recalculates the eye height from it.
		CharacterOwner->bIsCrouched = false;
	}
	Capsule->SetCapsuleSize(DefaultRadius, DefaultHalfHeight);
	CharacterOwner->OnEndCrouch(HalfHeightAdjust, ScaledHalfHeightAdjust);
}

void UCharacterMovementComponent::UpdateCharacterStateBeforeMovement(float)
{
	if (!CharacterOwner)
	{
		return;
	}
	// Read once, so that one update either stands up or crouches, never both.
	const bool bIsCrouching = IsCrouching();
	// Losing the right to crouch, for instance through a mode that doesn't allow it, has the same
	// effect as releasing the input.
	if (bIsCrouching && (!bWantsToCrouch || !CanCrouchInCurrentState()))
	{
		UnCrouch(false);
	}
	else if (!bIsCrouching && bWantsToCrouch && CanCrouchInCurrentState())
	{
		Crouch(false);
	}
}

FNetworkPredictionData_Client* UCharacterMovementComponent::GetPredictionData_Client() const
{
	if (!ClientPredictionData)
	{
		// The data is made on first use, so a character that never asks for it pays nothing. The
		// getter is const, hence the cast.
		UCharacterMovementComponent* MutableThis = const_cast<UCharacterMovementComponent*>(this);
		MutableThis->ClientPredictionData = new FNetworkPredictionData_Client_Character(*this);
	}
	return ClientPredictionData;
}

FNetworkPredictionData_Client_Character* UCharacterMovementComponent::GetPredictionData_Client_Character() const
{
	// The cast is unchecked: an override of GetPredictionData_Client has to return this type or
	// one derived from it.
	return static_cast<FNetworkPredictionData_Client_Character*>(GetPredictionData_Client());
}

// Applies the input bits of a saved move to the character; the bits are those that
// GetCompressedFlags packs.
void UCharacterMovementComponent::UpdateFromCompressedFlags(uint8 Flags)
{
	if (!CharacterOwner)
	{
		return;
	}
	// Read before it is overwritten, as a new press shows only in the change from up to down.
	const bool bWasPressingJump = CharacterOwner->bPressedJump;
	CharacterOwner->bPressedJump = (Flags & FSavedMove_Character::FLAG_JumpPressed) != 0;
	bWantsToCrouch = (Flags & FSavedMove_Character::FLAG_WantsToCrouch) != 0;
	// A new press starts a new jump.
	if (!bWasPressingJump && CharacterOwner->bPressedJump)
	{
		CharacterOwner->bWasJumping = false;
		CharacterOwner->JumpKeyHoldTime = 0.f;
	}
}

// Frame ---------------------------------------------------------------------------------

void UCharacterMovementComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	if (!CharacterOwner || !UpdatedComponent || DeltaTime < MinTickTime)
	{
		return;
	}
	// Covers a component that had no character or updated component when play began.
	if (MovementMode == MOVE_None)
	{
		SetDefaultMovementMode();
	}
	// The pawn turns with its controller on the axes it follows.
	if (AController* Controller = CharacterOwner->GetController())
	{
		CharacterOwner->FaceRotation(Controller->GetControlRotation(), DeltaTime);
	}
	// Taking the input also empties it, so it must be read once a tick.
	FVector InputVector = ConsumeInputVector();
	// Before the movement, because a jump switches to falling and sets the upward speed that this
	// same tick then simulates.
	CharacterOwner->CheckJumpInput(DeltaTime);
	// Input never accelerates up or down on the ground or in the air.
	if (IsMovingOnGround() || IsFalling())
	{
		InputVector.Z = 0.0;
	}
	// The clamp keeps diagonals from being faster: input (1, 1, 0) has length 1.41 and is cut to
	// 1. Shorter input passes through, so half a push gives half the acceleration.
	Acceleration = InputVector.GetClampedToMaxSize(1.0) * double(GetMaxAcceleration());
	const float MaxAccel = GetMaxAcceleration();
	// The share of full input, from 0 to 1; CalcVelocity scales the top speed with it.
	AnalogInputModifier = Acceleration.SizeSquared() > 0.0 && MaxAccel > UE_SMALL_NUMBER ? FMath::Clamp(float(Acceleration.Size()) / MaxAccel, 0.f, 1.f) : 0.f;
	PerformMovement(DeltaTime);
	// After the movement, so that even the shortest press has been through one movement step
	// before it is dropped.
	CharacterOwner->ClearJumpInput(DeltaTime);
	UpdateComponentVelocity();
}

void UCharacterMovementComponent::PerformMovement(float DeltaTime)
{
	// Crouching comes first, as it changes the capsule and the top speed used by the rest of the
	// step.
	UpdateCharacterStateBeforeMovement(DeltaTime);
	if (MovementMode == MOVE_None || !UpdatedComponent)
	{
		return;
	}
	// In the air the request stays pending, and the floor is checked again once the character is
	// on the ground.
	if (bForceNextFloorCheck && IsMovingOnGround())
	{
		bForceNextFloorCheck = false;
		FindFloor(UpdatedComponent->GetComponentLocation(), CurrentFloor);
		if (CurrentFloor.IsWalkableFloor())
		{
			AdjustFloorHeight();
		}
		else if (CanWalkOffLedges())
		{
			// If ledges are forbidden, the mode stays as it is and PhysWalking deals with the
			// missing floor.
			SetMovementMode(MOVE_Falling);
		}
	}
	StartNewPhysics(DeltaTime, 0);
}

// Sends the time to the code for the current mode. It is also the way from walking to falling and
// back within a frame; the iteration count it passes on bounds that recursion.
void UCharacterMovementComponent::StartNewPhysics(float DeltaTime, int32 Iterations)
{
	if (DeltaTime < MinTickTime || Iterations >= MaxSimulationIterations || !UpdatedComponent)
	{
		return;
	}
	switch (MovementMode)
	{
	case MOVE_Walking:
	case MOVE_NavWalking:
		PhysWalking(DeltaTime, Iterations);
		break;
	case MOVE_Falling:
		PhysFalling(DeltaTime, Iterations);
		break;
	default:
		break;
	}
}

// Works out the new Velocity from Acceleration, friction and braking, all read from or written to
// the members. Without input, or above the allowed speed, it brakes; otherwise friction turns the
// velocity towards the input. Any acceleration is added last.
void UCharacterMovementComponent::CalcVelocity(float DeltaTime, float Friction, bool, float BrakingDeceleration)
{
	if (DeltaTime < MinTickTime)
	{
		return;
	}
	Friction = FMath::Max(0.f, Friction);
	// With a top speed of 600 and half input the target is 300, unless the minimum analog speed is
	// higher.
	const float MaxInputSpeed = FMath::Max(GetMaxSpeed() * AnalogInputModifier, GetMinAnalogSpeed());
	const bool bZeroAcceleration = Acceleration.IsZero();
	// The factor leaves a little room for rounding, so that running at exactly the top speed
	// doesn't set off braking.
	const bool bVelocityOverMax = Velocity.SizeSquared() > double(MaxInputSpeed) * double(MaxInputSpeed) * 1.0001;
	if (bZeroAcceleration || bVelocityOverMax)
	{
		const FVector OldVelocity = Velocity;
		ApplyVelocityBraking(DeltaTime, bUseSeparateBrakingFriction ? BrakingFriction : Friction, BrakingDeceleration);
		// Braking never takes a character that was too fast below the speed it is still accelerating towards.
		if (bVelocityOverMax && Velocity.SizeSquared() < double(MaxInputSpeed) * MaxInputSpeed && (Acceleration | OldVelocity) > 0.0)
		{
			// Braking from 610 to 580 with a limit of 600 ends at 600, as long as the input still
			// points the old way.
			Velocity = OldVelocity.GetSafeNormal() * double(MaxInputSpeed);
		}
	}
	else
	{
		// Friction turns the velocity towards the input direction.
		const FVector AccelDir = Acceleration.GetSafeNormal();
		const double VelSize = Velocity.Size();
		// Friction 8 over 0.05 seconds moves the velocity 0.4 of the way towards the input
		// direction at the old speed. The cap at 1 keeps a long step from overshooting.
		Velocity = Velocity - (Velocity - AccelDir * VelSize) * double(FMath::Min(DeltaTime * Friction, 1.f));
	}
	if (!bZeroAcceleration)
	{
		// A character that is still too fast keeps its present speed as the limit, so acceleration
		// can steer it but neither speeds it up nor cuts it to the target at once.
		const double NewMaxInputSpeed = Velocity.SizeSquared() > double(MaxInputSpeed) * MaxInputSpeed ? Velocity.Size() : double(MaxInputSpeed);
		Velocity += Acceleration * double(DeltaTime);
		Velocity = Velocity.GetClampedToMaxSize(NewMaxInputSpeed);
	}
}

// Slows the velocity by two effects: friction, which grows with speed, and a constant deceleration
// against the direction of travel.
void UCharacterMovementComponent::ApplyVelocityBraking(float DeltaTime, float Friction, float BrakingDeceleration)
{
	if (Velocity.IsZero() || DeltaTime < MinTickTime)
	{
		return;
	}
	Friction = FMath::Max(0.f, Friction * FMath::Max(0.f, BrakingFrictionFactor));
	BrakingDeceleration = FMath::Max(0.f, BrakingDeceleration);
	const bool bZeroFriction = Friction == 0.f;
	const bool bZeroBraking = BrakingDeceleration == 0.f;
	if (bZeroFriction && bZeroBraking)
	{
		return;
	}
	const FVector OldVel = Velocity;
	// Sub-steps keep braking alike at low frame rates.
	float RemainingTime = DeltaTime;
	const float MaxTimeStep = FMath::Clamp(BrakingSubStepTime, 1.0f / 75.0f, 1.0f / 20.0f);
	// Fixed from the starting direction; the loop stops as soon as the velocity no longer points
	// that way.
	const FVector RevAccel = bZeroBraking ? FVector::ZeroVector : Velocity.GetSafeNormal() * double(-BrakingDeceleration);
	while (RemainingTime >= MinTickTime)
	{
		// Only friction needs sub-steps. A constant deceleration gives the same speed in one step
		// as in many.
		const float Dt = RemainingTime > MaxTimeStep && !bZeroFriction ? FMath::Min(MaxTimeStep, RemainingTime * 0.5f) : RemainingTime;
		RemainingTime -= Dt;
		// At speed 100 with friction 8 and a deceleration of 2000, a step of 0.01 takes off (800 +
		// 2000) * 0.01 = 28 and leaves 72.
		Velocity = Velocity + (Velocity * double(-Friction) + RevAccel) * double(Dt);
		// Braking never reverses the direction.
		if ((Velocity | OldVel) <= 0.0)
		{
			Velocity = FVector::ZeroVector;
			return;
		}
	}
	const double VSizeSq = Velocity.SizeSquared();
	// Friction alone comes ever closer to zero without reaching it, so the last bit is cut off.
	// The larger threshold applies only when a constant deceleration helps.
	if (VSizeSq <= UE_KINDA_SMALL_NUMBER || (!bZeroBraking && VSizeSq <= BrakeToStopVelocity * BrakeToStopVelocity))
	{
		Velocity = FVector::ZeroVector;
	}
}

// Tilts a horizontal move so that it follows the floor. Flat floors, walls and slopes too steep to
// walk leave Delta as it is.
FVector UCharacterMovementComponent::ComputeGroundMovementDelta(const FVector& Delta, const FHitResult& RampHit, bool bHitFromLineTrace) const
{
	(void)bHitFromLineTrace;
	const FVector FloorNormal = RampHit.ImpactNormal;
	const FVector ContactNormal = RampHit.Normal;
	if (FloorNormal.Z < (1.f - UE_KINDA_SMALL_NUMBER) && FloorNormal.Z > UE_KINDA_SMALL_NUMBER && ContactNormal.Z > UE_KINDA_SMALL_NUMBER && IsWalkable(RampHit))
	{
		// Up or down the ramp: the height follows the plane.
		const double FloorDotDelta = FloorNormal | Delta;
		// Delta has no height of its own here, so this Z puts the move into the plane. With a
		// normal of (-0.6, 0, 0.8), a move of (10, 0, 0) gives a dot product of -6 and a rise of
		// 7.5.
		const FVector RampMovement(Delta.X, Delta.Y, -FloorDotDelta / FloorNormal.Z);
		// For that slope the first choice keeps the horizontal 10 and covers 12.5 along the ramp;
		// the second covers 10 along the ramp and only 8 horizontally.
		return bMaintainHorizontalGroundVelocity ? RampMovement : RampMovement.GetSafeNormal() * Delta.Size();
	}
	return Delta;
}

// Adjusts the surface normal for a walking character and leaves the slide itself to the base
// class. With no blocking hit there is nothing to slide along, and the result is 0.
float UCharacterMovementComponent::SlideAlongSurface(const FVector& Delta, float Time, const FVector& InNormal, FHitResult& Hit, bool bHandleImpact)
{
	if (!Hit.bBlockingHit)
	{
		return 0.f;
	}
	FVector Normal = InNormal;
	if (IsMovingOnGround())
	{
		// A walking character is never pushed up a surface it cannot walk on, nor down into its floor.
		if (Normal.Z > 0.0)
		{
			if (!IsWalkable(Hit))
			{
				// Without its height the steep slope acts as an upright wall, and the slide stays
				// horizontal.
				Normal = Normal.GetSafeNormal2D();
			}
		}
		else if (Normal.Z < -UE_KINDA_SMALL_NUMBER)
		{
			// Something overhead, such as a sloping ceiling, with hardly any gap left below:
			// sliding along it would press the capsule into the floor.
			if (CurrentFloor.FloorDist < MinFloorDist && CurrentFloor.bBlockingHit)
			{
				const FVector FloorNormal = CurrentFloor.HitResult.Normal;
				// Moving up a sloping floor under a ceiling: the floor's own normal then gives the
				// direction to be turned away from.
				const bool bFloorOpposedToMovement = (Delta | FloorNormal) < 0.0 && FloorNormal.Z < 1.0 - UE_DELTA;
				if (bFloorOpposedToMovement)
				{
					Normal = FloorNormal;
				}
				Normal = Normal.GetSafeNormal2D();
			}
		}
	}
	return Super::SlideAlongSurface(Delta, Time, Normal, Hit, bHandleImpact);
}

// Tries to climb an obstacle with three sweeps: up, forward, then down onto it. Each failure after
// the first sweep puts the capsule back and returns false, so the caller can slide along the
// obstacle from the old place.
bool UCharacterMovementComponent::StepUp(const FVector& GravDir, const FVector& Delta, const FHitResult& InHit)
{
	const UCapsuleComponent* Capsule = CharacterOwner ? CharacterOwner->GetCapsuleComponent() : nullptr;
	if (!Capsule || MaxStepHeight <= 0.f || !InHit.IsValidBlockingHit())
	{
		return false;
	}
	if (const UPrimitiveComponent* HitPrimitive = InHit.GetComponent(); HitPrimitive && !HitPrimitive->bCanCharacterStepUpOn)
	{
		return false;
	}
	const FVector OldLocation = UpdatedComponent->GetComponentLocation();
	const FQuat PawnRotation = UpdatedComponent->GetComponentQuat();
	const float PawnRadius = Capsule->GetScaledCapsuleRadius();
	const float PawnHalfHeight = Capsule->GetScaledCapsuleHalfHeight();
	// Only what the bottom sphere touches can be stepped on.
	const double InitialImpactZ = InHit.ImpactPoint.Z;
	// The limit is the centre of the upper sphere, 54 above the capsule's centre for sizes 88 and
	// 34. The height of the step itself is judged after the move down.
	if (InitialImpactZ > OldLocation.Z + (PawnHalfHeight - PawnRadius))
	{
		return false;
	}
	float StepTravelUpHeight = MaxStepHeight;
	float StepTravelDownHeight = StepTravelUpHeight;
	double PawnInitialFloorBaseZ = OldLocation.Z - PawnHalfHeight;
	double PawnFloorPointZ = PawnInitialFloorBaseZ;
	if (IsMovingOnGround() && CurrentFloor.IsWalkableFloor())
	{
		const float FloorDist = FMath::Max(0.f, CurrentFloor.GetDistanceToFloor());
		PawnInitialFloorBaseZ -= FloorDist;
		// The hover gap already counts as part of the climb: with a MaxStepHeight of 45 and a gap
		// of 2, the capsule goes up by 43.
		StepTravelUpHeight = FMath::Max(StepTravelUpHeight - FloorDist, 0.f);
		// Further down than up, so that the capsule can reach the ground again across its hover
		// gap.
		StepTravelDownHeight = MaxStepHeight + MaxFloorDist * 2.f;
		PawnFloorPointZ -= CurrentFloor.FloorDist;
	}
	// A hit at or below the level of the floor is no obstacle to climb.
	if (InitialImpactZ <= PawnInitialFloorBaseZ)
	{
		return false;
	}
	// Not swept, so that the way back can't be blocked.
	auto Revert = [&] { UpdatedComponent->MoveComponent(OldLocation - UpdatedComponent->GetComponentLocation(), PawnRotation, false); };
	FHitResult SweepUpHit;
	// A low ceiling may cut this move short, and the step is then tried from the height reached;
	// only a start inside something gives up.
	MoveUpdatedComponent(-GravDir * double(StepTravelUpHeight), PawnRotation, true, &SweepUpHit);
	if (SweepUpHit.bStartPenetrating)
	{
		Revert();
		return false;
	}
	FHitResult Hit;
	MoveUpdatedComponent(Delta, PawnRotation, true, &Hit);
	if (Hit.bBlockingHit)
	{
		if (Hit.bStartPenetrating)
		{
			Revert();
			return false;
		}
		const float ForwardHitTime = Hit.Time;
		const float ForwardSlideAmount = SlideAlongSurface(Delta, 1.f - Hit.Time, Hit.Normal, Hit, true);
		// Impact handling in the slide may have started a fall. No progress at all means that the
		// obstacle is too high to get over.
		if (IsFalling() || (ForwardHitTime == 0.f && ForwardSlideAmount == 0.f))
		{
			Revert();
			return false;
		}
	}
	MoveUpdatedComponent(GravDir * double(StepTravelDownHeight), UpdatedComponent->GetComponentQuat(), true, &Hit);
	if (Hit.bStartPenetrating)
	{
		Revert();
		return false;
	}
	if (Hit.IsValidBlockingHit())
	{
		// The real climb, measured from the floor point to the contact. The upward travel alone
		// doesn't settle it, because the rounded capsule can ride up an edge.
		const double DeltaZ = Hit.ImpactPoint.Z - PawnFloorPointZ;
		if (DeltaZ > MaxStepHeight)
		{
			Revert();
			return false;
		}
		if (!IsWalkable(Hit))
		{
			// Stepping onto a surface too steep to walk, facing it, is no step.
			if ((Delta | Hit.ImpactNormal) < 0.0 || Hit.Location.Z > OldLocation.Z)
			{
				Revert();
				return false;
			}
		}
		// A contact at the rim would let the capsule slip off again straight away.
		if (!IsWithinEdgeTolerance(Hit.Location, Hit.ImpactPoint, PawnRadius))
		{
			Revert();
			return false;
		}
	}
	FFindFloorResult StepFloor;
	FindFloor(UpdatedComponent->GetComponentLocation(), StepFloor);
	// Higher than before, but without a floor to walk on there: the character would start to fall
	// at the next floor check.
	if (Hit.IsValidBlockingHit() && !StepFloor.IsWalkableFloor() && UpdatedComponent->GetComponentLocation().Z > OldLocation.Z)
	{
		Revert();
		return false;
	}
	return true;
}

// Walks for the given time in sub-steps: velocity, move along the floor, obstacles, then a new
// look at the floor. The time that is left goes to StartNewPhysics when the character leaves the
// ground.
void UCharacterMovementComponent::PhysWalking(float DeltaTime, int32 Iterations)
{
	float RemainingTime = DeltaTime;
	while (RemainingTime >= MinTickTime && Iterations < MaxSimulationIterations && CharacterOwner && UpdatedComponent)
	{
		Iterations++;
		const float TimeTick = SimulationTimeStep(RemainingTime);
		RemainingTime -= TimeTick;
		// Kept for the way back from a ledge and for working out the velocity really achieved.
		const FVector OldLocation = UpdatedComponent->GetComponentLocation();
		const FFindFloorResult OldFloor = CurrentFloor;
		Velocity.Z = 0.0;
		Acceleration.Z = 0.0;
		CalcVelocity(TimeTick, GroundFriction, false, GetMaxBrakingDeceleration());
		const FVector Delta = Velocity * double(TimeTick);
		const bool bZeroDelta = Delta.IsNearlyZero();
		if (bZeroDelta)
		{
			// Standing still needs no further sub-steps, but the floor is still checked below,
			// since it may have gone.
			RemainingTime = 0.f;
		}
		else
		{
			// Along the floor; a ramp that can be walked carries on, a wall is stepped up or slid along.
			FHitResult Hit;
			FVector RampVector = ComputeGroundMovementDelta(Delta, CurrentFloor.HitResult, CurrentFloor.bLineTrace);
			SafeMoveUpdatedComponent(RampVector, UpdatedComponent->GetComponentQuat(), true, Hit);
			if (Hit.bStartPenetrating)
			{
				// Starting inside something, no part of the move was used, so the whole of it is
				// tried along the surface.
				SlideAlongSurface(Delta, 1.f, Hit.Normal, Hit, true);
			}
			else if (Hit.IsValidBlockingHit())
			{
				float PercentTimeApplied = Hit.Time;
				if (Hit.Time > 0.f && Hit.Normal.Z > UE_KINDA_SMALL_NUMBER && IsWalkable(Hit))
				{
					const float InitialPercentRemaining = 1.f - PercentTimeApplied;
					RampVector = ComputeGroundMovementDelta(Delta * double(InitialPercentRemaining), Hit, false);
					SafeMoveUpdatedComponent(RampVector, UpdatedComponent->GetComponentQuat(), true, Hit);
					// If the first move stops at 0.4 and the second covers half of the other 0.6,
					// then 0.4 + 0.5 * 0.6 = 0.7 is used, and 0.3 remains for a step or a slide.
					PercentTimeApplied = FMath::Clamp(PercentTimeApplied + Hit.Time * InitialPercentRemaining, 0.f, 1.f);
				}
				if (Hit.IsValidBlockingHit())
				{
					// Stepping up is tried first; sliding first would carry the character along
					// each kerb it could climb.
					if (!StepUp(FVector(0.0, 0.0, -1.0), Delta * double(1.f - PercentTimeApplied), Hit))
					{
						SlideAlongSurface(Delta, 1.f - PercentTimeApplied, Hit.Normal, Hit, true);
					}
				}
			}
			// Impact handling may have switched the mode, and falling must then use up the rest of
			// the time.
			if (IsFalling())
			{
				StartNewPhysics(RemainingTime, Iterations);
				return;
			}
		}
		FindFloor(UpdatedComponent->GetComponentLocation(), CurrentFloor);
		if (!CurrentFloor.IsWalkableFloor())
		{
			if (!CanWalkOffLedges() && !bZeroDelta)
			{
				// Not allowed off the ledge: back to where the step began.
				UpdatedComponent->MoveComponent(OldLocation - UpdatedComponent->GetComponentLocation(), UpdatedComponent->GetComponentQuat(), false);
				// Goes back together with the location, as a floor result holds only for the place
				// where it was measured.
				CurrentFloor = OldFloor;
				Velocity = FVector::ZeroVector;
				RemainingTime = 0.f;
				break;
			}
			CharacterOwner->OnWalkingOffLedge(OldFloor.HitResult.ImpactNormal, OldFloor.HitResult.Normal, OldLocation, TimeTick);
			// The character's handler may have chosen another mode; that choice is kept.
			if (IsMovingOnGround())
			{
				const double DesiredDist = Delta.Size();
				const double ActualDist = (UpdatedComponent->GetComponentLocation() - OldLocation).Size2D();
				// Gives back the part of the step that wasn't walked: with 10 wanted and 4
				// covered, 60 percent of the step's time goes to the fall.
				RemainingTime = DesiredDist < UE_KINDA_SMALL_NUMBER ? 0.f : RemainingTime + TimeTick * float(1.0 - FMath::Min(1.0, ActualDist / DesiredDist));
				Velocity.Z = 0.0;
				SetMovementMode(MOVE_Falling);
			}
			StartNewPhysics(RemainingTime, Iterations);
			return;
		}
		AdjustFloorHeight();
		if (TimeTick >= MinTickTime && !bZeroDelta)
		{
			// The velocity is what the move really did (a wall slows it), along the ground.
			Velocity = (UpdatedComponent->GetComponentLocation() - OldLocation) / double(TimeTick);
			Velocity.Z = 0.0;
		}
		// No progress was made, so further sub-steps with the same input would end here again.
		if (UpdatedComponent->GetComponentLocation() == OldLocation)
		{
			RemainingTime = 0.f;
			break;
		}
	}
}

// Tells whether a hit during a fall can carry the character: the surface must be walkable, lie
// under the lower sphere and away from its rim, and FindFloor must agree.
bool UCharacterMovementComponent::IsValidLandingSpot(const FVector& CapsuleLocation, const FHitResult& Hit) const
{
	const UCapsuleComponent* Capsule = CharacterOwner ? CharacterOwner->GetCapsuleComponent() : nullptr;
	if (!Hit.bBlockingHit || !Capsule)
	{
		return false;
	}
	if (!Hit.bStartPenetrating)
	{
		if (!IsWalkable(Hit))
		{
			return false;
		}
		// A hit on the upper part (sliding down a wall) or at the rim holds nothing up.
		const double LowerHemisphereZ = Hit.Location.Z - Capsule->GetScaledCapsuleHalfHeight() + Capsule->GetScaledCapsuleRadius();
		// For a capsule centred at Z 100 with sizes 88 and 34 the limit is 46, the centre of the
		// lower sphere; contacts at or above it are on the capsule's side.
		if (Hit.ImpactPoint.Z >= LowerHemisphereZ || !IsWithinEdgeTolerance(Hit.Location, Hit.ImpactPoint, Capsule->GetScaledCapsuleRadius()))
		{
			return false;
		}
	}
	else if (Hit.Normal.Z < UE_KINDA_SMALL_NUMBER)
	{
		// When the sweep starts inside something, only a push upwards can mean ground.
		return false;
	}
	FFindFloorResult FloorResult;
	// The swept capsule may touch where the line below its centre finds nothing, and walking would
	// then lose the floor at once.
	FindFloor(CapsuleLocation, FloorResult);
	return FloorResult.IsWalkableFloor();
}

// Ends a fall: tells the character, changes the mode and spends the rest of the time in the new
// one.
void UCharacterMovementComponent::ProcessLanded(const FHitResult& Hit, float RemainingTime, int32 Iterations)
{
	if (CharacterOwner && CharacterOwner->ShouldNotifyLanded(Hit))
	{
		CharacterOwner->Landed(Hit);
	}
	// Tested after the notification, as Landed may have set another mode, for instance by jumping
	// again. That mode then gets the remaining time.
	if (IsFalling())
	{
		// MOVE_None would leave the character without any movement, so walking stands in for it.
		SetMovementMode(DefaultLandMovementMode == MOVE_None ? MOVE_Walking : DefaultLandMovementMode);
	}
	StartNewPhysics(RemainingTime, Iterations);
}

// Falls for the given time in sub-steps. Each one steers sideways, adds gravity and moves; on a
// hit it either lands or slides off, along the crease if a second surface blocks the way.
void UCharacterMovementComponent::PhysFalling(float DeltaTime, int32 Iterations)
{
	float RemainingTime = DeltaTime;
	while (RemainingTime >= MinTickTime && Iterations < MaxSimulationIterations && CharacterOwner && UpdatedComponent)
	{
		Iterations++;
		const float TimeTick = SimulationTimeStep(RemainingTime);
		RemainingTime -= TimeTick;
		const FQuat PawnRotation = UpdatedComponent->GetComponentQuat();
		const FVector OldVelocity = Velocity;

		// Steering in the air: a share of the input's acceleration, more when nearly still.
		FVector FallAcceleration(Acceleration.X, Acceleration.Y, 0.0);
		if (FallAcceleration.SizeSquared2D() > 0.0)
		{
			float TickAirControl = AirControl;
			if (TickAirControl != 0.f && Velocity.SizeSquared2D() < double(AirControlBoostVelocityThreshold) * AirControlBoostVelocityThreshold)
			{
				// With an air control of 0.05 and a multiplier of 2, a slow character steers with
				// 0.1; the cap means never more than the full input.
				TickAirControl = FMath::Min(1.f, AirControlBoostMultiplier * TickAirControl);
			}
			FallAcceleration = (FallAcceleration * double(TickAirControl)).GetClampedToMaxSize(GetMaxAcceleration());
		}
		{
			// CalcVelocity works on the members, so they are lent to it: only the lateral
			// acceleration, and no vertical speed that friction or braking could slow. Both are
			// put back afterwards.
			const FVector SavedAcceleration = Acceleration;
			Acceleration = FallAcceleration;
			Velocity.Z = 0.0;
			CalcVelocity(TimeTick, FallingLateralFriction, false, GetMaxBrakingDeceleration());
			Velocity.Z = OldVelocity.Z;
			Acceleration = SavedAcceleration;
		}
		Velocity.Z += double(GetGravityZ()) * TimeTick;
		// Limits the whole velocity, so at that speed the sideways part shrinks along with the
		// fall.
		if (Velocity.Size() > TerminalVelocity)
		{
			Velocity = Velocity.GetSafeNormal() * double(TerminalVelocity);
		}
		// Midpoint: the average of the velocities before and after gravity.
		FVector Adjusted = (OldVelocity + Velocity) * (0.5 * TimeTick);
		FHitResult Hit;
		// From rest, with gravity at -980 and a step of 0.05, the velocity becomes -49 and the
		// move -1.225, the exact distance fallen in that time.
		SafeMoveUpdatedComponent(Adjusted, PawnRotation, true, Hit);
		// Hit.Time is the share of the move that was done, so without a hit nothing remains.
		float SubTimeTickRemaining = TimeTick * (1.f - Hit.Time);
		if (Hit.bBlockingHit)
		{
			if (IsValidLandingSpot(UpdatedComponent->GetComponentLocation(), Hit))
			{
				// The unused part of this step goes to the ground movement, so landing costs no
				// time.
				RemainingTime += SubTimeTickRemaining;
				ProcessLanded(Hit, RemainingTime, Iterations);
				return;
			}
			// Deflect from what was hit, with the whole velocity (gravity included).
			Adjusted = Velocity * double(TimeTick);
			// Kept, because the next sweep writes into the same Hit.
			const FVector OldHitNormal = Hit.Normal;
			FVector Delta = ComputeSlideVector(Adjusted, 1.f - Hit.Time, OldHitNormal, Hit);
			if (SubTimeTickRemaining > UE_KINDA_SMALL_NUMBER)
			{
				// What is left of the move, over the time left for it, becomes the velocity. With
				// almost no time left the division would blow up, so the old velocity stays.
				Velocity = Delta / double(SubTimeTickRemaining);
			}
			// A slide that would turn the fall back on itself isn't made.
			if (SubTimeTickRemaining > UE_KINDA_SMALL_NUMBER && (Delta | Adjusted) > 0.0)
			{
				SafeMoveUpdatedComponent(Delta, PawnRotation, true, Hit);
				if (Hit.bBlockingHit)
				{
					SubTimeTickRemaining *= 1.f - Hit.Time;
					if (IsValidLandingSpot(UpdatedComponent->GetComponentLocation(), Hit))
					{
						RemainingTime += SubTimeTickRemaining;
						ProcessLanded(Hit, RemainingTime, Iterations);
						return;
					}
					// Between two surfaces: along their crease.
					const FVector Crease = (OldHitNormal ^ Hit.Normal).GetSafeNormal();
					// The cross product of the two normals runs along both surfaces. For parallel
					// normals it is zero and gives no direction, so the plain slide is used.
					Delta = Crease.IsZero() ? ComputeSlideVector(Delta, 1.f - Hit.Time, Hit.Normal, Hit) : Crease * ((Delta | Crease) * (1.0 - Hit.Time));
					if (SubTimeTickRemaining > UE_KINDA_SMALL_NUMBER)
					{
						Velocity = Delta / double(SubTimeTickRemaining);
					}
					// Two slopes that lean against each other with no way down: neither may be a
					// valid landing spot, but the character can't fall any further either, so this
					// counts as landed.
					const bool bDitch = OldHitNormal.Z > 0.0 && Hit.ImpactNormal.Z > 0.0 && FMath::Abs(Delta.Z) <= UE_KINDA_SMALL_NUMBER
						&& (Hit.ImpactNormal | OldHitNormal) < 0.0;
					SafeMoveUpdatedComponent(Delta, PawnRotation, true, Hit);
					if (bDitch || (Hit.bBlockingHit && IsValidLandingSpot(UpdatedComponent->GetComponentLocation(), Hit)))
					{
						// No time is passed on, so the ground movement starts with the next tick.
						ProcessLanded(Hit, 0.f, Iterations);
						return;
					}
				}
			}
		}
		// Clears a sideways drift too small to see, so that a straight fall stays straight.
		if (Velocity.SizeSquared2D() <= UE_KINDA_SMALL_NUMBER * 10.0)
		{
			Velocity.X = 0.0;
			Velocity.Y = 0.0;
		}
	}
}
