// One world frame of a small level: 500 static boxes (a floor and a grid of
// pillars) and two characters walking through it, each finding its floor,
// sweeping its capsule and braking or turning as it goes. Also one line
// trace through the same level, the query the game's focus and footsteps
// make. Goal: the frame under 50 µs in an optimised build.

#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "TestSupport/ScopedTestProject.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int32 Primitives = 500;

void SpawnBox(UWorld* World, UStaticMesh* Mesh, const FVector& Center)
{
	AStaticMeshActor* Box = World->SpawnActor<AStaticMeshActor>(Center, FRotator::ZeroRotator);
	Box->GetStaticMeshComponent()->SetStaticMesh(Mesh);
}

/** A floor and pillars, 500 boxes in all: the pillars stand on a grid 300 apart, leaving lanes between them. */
void BuildLevel(UWorld* World)
{
	UStaticMesh* Floor = NewObject<UStaticMesh>(World);
	Floor->SetBoxExtent(FVector(4000, 4000, 50));
	SpawnBox(World, Floor, FVector(0, 0, -50));
	UStaticMesh* Pillar = NewObject<UStaticMesh>(World);
	Pillar->SetBoxExtent(FVector(25, 25, 150));
	int32 Placed = 1;
	for (int32 Row = 0; Placed < Primitives; ++Row)
	{
		for (int32 Column = 0; Column < 23 && Placed < Primitives; ++Column, ++Placed)
		{
			SpawnBox(World, Pillar, FVector(-3300 + Column * 300, -3300 + Row * 300, 150));
		}
	}
}

void BM_WorldFrameTwoCharactersWalking(benchmark::State& State)
{
	FScopedTestProject Project;
	{
		FEngineLoop Loop;
		if (!Loop.Init())
		{
			State.SkipWithError("the engine did not start");
		}
		UWorld* World = Loop.GetWorld();
		BuildLevel(World);
		// Both walk in the lanes between the pillar rows, one of them into a pillar now and then.
		ACharacter* First = World->SpawnActor<ACharacter>(FVector(-3150, -3150, 90.15), FRotator::ZeroRotator);
		ACharacter* Second = World->SpawnActor<ACharacter>(FVector(-3150, -2850, 90.15), FRotator::ZeroRotator);
		int64 Frame = 0;
		for (auto _ : State)
		{
			// Turn every two seconds, so they cross the level and back.
			const double Turn = ((Frame / 120) % 4) * 90.0;
			First->AddMovementInput(FRotator(0, Turn, 0).Vector());
			Second->AddMovementInput(FRotator(0, Turn + 10.0, 0).Vector());
			World->Tick(LEVELTICK_All, 1.f / 60.f);
			++Frame;
		}
		const bool bBothWalking = First->GetCharacterMovement()->IsMovingOnGround() && Second->GetCharacterMovement()->IsMovingOnGround();
		State.SetLabel(bBothWalking ? "500 boxes, two characters on the ground" : "a character left the ground");
		Loop.Exit();
	}
}

void BM_LineTraceThroughTheLevel(benchmark::State& State)
{
	FScopedTestProject Project;
	{
		FEngineLoop Loop;
		if (!Loop.Init())
		{
			State.SkipWithError("the engine did not start");
		}
		UWorld* World = Loop.GetWorld();
		BuildLevel(World);
		FHitResult Hit;
		int64 Hits = 0;
		for (auto _ : State)
		{
			// Down a lane at eye height, 3 m long: what a focus trace does.
			Hits += World->LineTraceSingleByChannel(Hit, FVector(-3150, -3000, 160), FVector(-3150 + 300, -3000 + 80, 160), ECC_Visibility) ? 1 : 0;
			benchmark::DoNotOptimize(Hit);
		}
		benchmark::DoNotOptimize(Hits);
		Loop.Exit();
	}
}
} // namespace

BENCHMARK(BM_WorldFrameTwoCharactersWalking)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineTraceThroughTheLevel)->Unit(benchmark::kMicrosecond);
