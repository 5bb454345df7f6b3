/*
 * Support code for world tests: characters that log their movement callbacks as text in Calls, a
 * fixture that runs an engine loop, and helpers that place boxes. Each override calls the base
 * class first and records afterwards, so an entry shows the state the base class left behind.
 * Tests advance the world themselves through Step and then compare the order of entries in Calls.
 */
#include "WorldTestTypes.h"

#include "PhysicalMaterials/PhysicalMaterial.h"

#include <cstdio>

ATestCharacter::ATestCharacter() : ATestCharacter(FObjectInitializer::Get()) {}

ATestCharacter::ATestCharacter(const FObjectInitializer& ObjectInitializer) : ACharacter(ObjectInitializer)
{
	if (UCharacterMovementComponent* Movement = GetCharacterMovement())
	{
		Movement->NavAgentProps.bCanCrouch = true;
	}
}

void ATestCharacter::Landed(const FHitResult& Hit)
{
	Super::Landed(Hit);
	LastLandedHit = Hit;
	Calls.push_back("Landed");
}

void ATestCharacter::OnMovementModeChanged(EMovementMode PrevMovementMode, uint8 PreviousCustomMode)
{
	Super::OnMovementModeChanged(PrevMovementMode, PreviousCustomMode);
	// The callback passes only the old mode, so the new one is read from the component. Walking
	// (1) to falling (3) is recorded as "Mode:1>3".
	Calls.push_back("Mode:" + std::to_string(int32(PrevMovementMode)) + ">" + std::to_string(int32(GetCharacterMovement()->MovementMode)));
}

namespace
{
FString CrouchCall(const char* Name, float Adjust, float Scaled, double Z)
{
	char Buffer[96];
	// Adjustments are rounded to whole units and the height to two decimals: 44, 44 and 46.15 give
	// "StartCrouch:44:44:46.15".
	std::snprintf(Buffer, sizeof(Buffer), "%s:%.0f:%.0f:%.2f", Name, Adjust, Scaled, Z);
	return Buffer;
}
} // namespace

void ATestCharacter::OnStartCrouch(float HalfHeightAdjust, float ScaledHalfHeightAdjust)
{
	Super::OnStartCrouch(HalfHeightAdjust, ScaledHalfHeightAdjust);
	Calls.push_back(CrouchCall("StartCrouch", HalfHeightAdjust, ScaledHalfHeightAdjust, GetActorLocation().Z));
}

void ATestCharacter::OnEndCrouch(float HalfHeightAdjust, float ScaledHalfHeightAdjust)
{
	Super::OnEndCrouch(HalfHeightAdjust, ScaledHalfHeightAdjust);
	Calls.push_back(CrouchCall("EndCrouch", HalfHeightAdjust, ScaledHalfHeightAdjust, GetActorLocation().Z));
}

// The class is swapped in the base call because the base constructor creates the component.
ATestSprintCharacter::ATestSprintCharacter(const FObjectInitializer& ObjectInitializer)
	: ATestCharacter(ObjectInitializer.SetDefaultSubobjectClass<UTestSprintMovement>(ACharacter::CharacterMovementComponentName))
{
}

namespace WorldTest
{
FWorldFixture::FWorldFixture()
{
	// World stays null when Init fails, and Step needs it set.
	if (Loop.Init())
	{
		World = Loop.GetWorld();
	}
}

FWorldFixture::~FWorldFixture() { Loop.Exit(); }

void FWorldFixture::Step(int32 Frames, float DeltaSeconds)
{
	for (int32 Frame = 0; Frame < Frames; ++Frame)
	{
		World->Tick(LEVELTICK_All, DeltaSeconds);
	}
}

AStaticMeshActor* SpawnBox(UWorld* World, const FVector& Center, const FVector& HalfExtent, const FRotator& Rotation, UPhysicalMaterial* Surface)
{
	UStaticMesh* Mesh = NewObject<UStaticMesh>(World);
	Mesh->SetBoxExtent(HalfExtent);
	AStaticMeshActor* Box = World->SpawnActor<AStaticMeshActor>(Center, Rotation);
	Box->GetStaticMeshComponent()->SetStaticMesh(Mesh);
	Box->GetStaticMeshComponent()->BodyInstance.SetPhysMaterialOverride(Surface);
	return Box;
}

AStaticMeshActor* SpawnFloor(UWorld* World, double X, double Y, double TopZ, double HalfSize, UPhysicalMaterial* Surface)
{
	// The slab is 100 thick, so its centre lies 50 under the top: TopZ 0 spans -100 to 0.
	return SpawnBox(World, FVector(X, Y, TopZ - 50.0), FVector(HalfSize, HalfSize, 50.0), FRotator::ZeroRotator, Surface);
}
} // namespace WorldTest
