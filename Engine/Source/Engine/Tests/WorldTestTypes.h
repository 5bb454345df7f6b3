#pragma once
// A small level for the world tests: boxes placed in code, and characters
// that record their movement callbacks.

#include "Components/CapsuleComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "TestSupport/ScopedTestProject.h"
#include "WorldTestTypes.generated.h"

class UPhysicalMaterial;

UCLASS()
class ATestCharacter : public ACharacter
{
	GENERATED_BODY()

public:
	ATestCharacter();
	explicit ATestCharacter(const FObjectInitializer& ObjectInitializer);

	void Landed(const FHitResult& Hit) override;
	void OnMovementModeChanged(EMovementMode PrevMovementMode, uint8 PreviousCustomMode) override;
	void OnStartCrouch(float HalfHeightAdjust, float ScaledHalfHeightAdjust) override;
	void OnEndCrouch(float HalfHeightAdjust, float ScaledHalfHeightAdjust) override;

	/** "Landed", "Mode:<previous>><new>", "StartCrouch:<adjust>:<scaled>:<actor z>", "EndCrouch:..." in order. */
	TArray<FString> Calls;
	FHitResult LastLandedHit;
};

/** A movement whose top speed doubles while it sprints. */
UCLASS()
class UTestSprintMovement : public UCharacterMovementComponent
{
	GENERATED_BODY()

public:
	bool bSprinting = false;
	float GetMaxSpeed() const override { return bSprinting ? Super::GetMaxSpeed() * 2.f : Super::GetMaxSpeed(); }
};

/** A character whose movement component is the sprint movement, picked by sub-object name. */
UCLASS()
class ATestSprintCharacter : public ATestCharacter
{
	GENERATED_BODY()

public:
	explicit ATestSprintCharacter(const FObjectInitializer& ObjectInitializer);
};

namespace WorldTest
{
/** An engine loop with its game world in play, in a test project of its own. */
struct FWorldFixture
{
	FWorldFixture();
	~FWorldFixture();
	UWorld* World = nullptr;
	FScopedTestProject Project;
	FEngineLoop Loop;
	/** Steps the world alone (no other engine work), Frames times by DeltaSeconds. */
	void Step(int32 Frames, float DeltaSeconds = 1.f / 60.f);
};

/** A box of half extents at Center, turned by Rotation. */
AStaticMeshActor* SpawnBox(UWorld* World, const FVector& Center, const FVector& HalfExtent, const FRotator& Rotation = FRotator::ZeroRotator,
	UPhysicalMaterial* Surface = nullptr);
/** A floor slab whose top is at height TopZ, HalfSize wide around (X, Y). */
AStaticMeshActor* SpawnFloor(UWorld* World, double X, double Y, double TopZ, double HalfSize, UPhysicalMaterial* Surface = nullptr);
/** A character standing on the floor at (X, Y) with the floor's top at FloorZ (the capsule hovers its little gap above it). */
template <class T = ATestCharacter>
T* SpawnCharacterOnFloor(UWorld* World, double X, double Y, double FloorZ)
{
	return World->SpawnActor<T>(FVector(X, Y, FloorZ + 88.0 + 2.15), FRotator::ZeroRotator);
}
} // namespace WorldTest
