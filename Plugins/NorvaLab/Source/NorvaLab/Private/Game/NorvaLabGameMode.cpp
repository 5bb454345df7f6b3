/*
 * Chooses the pawn and controller classes and places joining players beside the start spot instead
 * of on top of each other. SpawnDefaultPawnFor hands the start spot to ComputeJoinTransform, which
 * turns the player's index into a sideways offset and walks outward from there until it finds
 * walkable floor with room for the pawn's capsule. The first player, and a player for whom no
 * place passes, gets the start transform itself.
 */
#include "Game/NorvaLabGameMode.h"

#include "CollisionQueryParams.h"
#include "CollisionShape.h"
#include "Components/CapsuleComponent.h"
#include "Engine/GameInstance.h"
#include "Engine/HitResult.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Game/NorvaLabCharacter.h"
#include "Game/NorvaLabGameSettings.h"
#include "Game/NorvaLabPlayerController.h"
#include "GameFramework/Character.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"

namespace
{
// The two capsule sizes serve when the pawn class is not a character and so has no capsule to
// read.
constexpr float DefaultCapsuleRadius = 34.f;
constexpr float DefaultCapsuleHalfHeight = 88.f;
constexpr float FloorSearchDepth = 300.f;
// Smallest upward part of a floor's normal that still counts as standable: 0.7 allows slopes up to
// about 45 degrees.
constexpr float MinFloorUp = 0.7f;
// Keeps the capsule just clear of the floor, so that the overlap test does not count the floor
// itself as an obstacle.
constexpr float SpawnLift = 2.f;
// A bound on the candidates tried, whatever the step and the largest offset say.
constexpr int32 MaxJoinCandidates = 1000;
} // namespace

ANorvaLabGameMode::ANorvaLabGameMode()
{
	DefaultPawnClass = ANorvaLabCharacter::StaticClass();
	PlayerControllerClass = ANorvaLabPlayerController::StaticClass();
	// Distances along the start spot's right axis, negative to the left. Player index 1 uses entry
	// 0, because index 0 stays on the start spot.
	JoinOffsets = {200.f, -200.f, 400.f};
}

void ANorvaLabGameMode::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage)
{
	Super::InitGame(MapName, Options, ErrorMessage);
	// InitGame runs before players log in, so a configured class is in place for the first of
	// them. A null result leaves the class set earlier.
	if (UClass* Configured = UNorvaLabGameSettings::Get()->ResolvePlayerControllerClass())
	{
		PlayerControllerClass = Configured;
	}
}

APawn* ANorvaLabGameMode::SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot)
{
	if (!StartSpot)
	{
		return Super::SpawnDefaultPawnFor(NewPlayer, StartSpot);
	}
	return SpawnDefaultPawnAtTransform(NewPlayer, ComputeJoinTransform(NewPlayer, StartSpot));
}

// Finds a local player's place in the game instance's list, and otherwise the place of the player
// state in PlayerArray. A controller that cannot be placed by the second way counts as 0. The
// first way may return INDEX_NONE, which ComputeJoinTransform treats like 0.
int32 ANorvaLabGameMode::GetPlayerIndex(const AController* Player) const
{
	if (const APlayerController* PlayerController = Cast<APlayerController>(Player))
	{
		if (ULocalPlayer* LocalPlayer = PlayerController->GetLocalPlayer())
		{
			const UGameInstance* GameInstance = LocalPlayer->GetGameInstance();
			return GameInstance ? GameInstance->GetLocalPlayers().Find(LocalPlayer) : INDEX_NONE;
		}
	}
	const UWorld* World = GetWorld();
	const AGameStateBase* State = World ? World->GetGameState() : nullptr;
	if (!Player || !Player->PlayerState || !State)
	{
		return 0;
	}
	const int32 Index = State->PlayerArray.Find(Player->PlayerState);
	return Index == INDEX_NONE ? 0 : Index;
}

FTransform ANorvaLabGameMode::ComputeJoinTransform(AController* Player, const AActor* StartSpot)
{
	const FVector StartLocation = StartSpot->GetActorLocation();
	const FRotator StartRotation = StartSpot->GetActorRotation();
	const FTransform StartTransform(StartRotation.Quaternion(), StartLocation);
	const int32 Index = GetPlayerIndex(Player);
	UWorld* World = GetWorld();
	if (Index <= 0 || !World)
	{
		return StartTransform;
	}

	float Radius = DefaultCapsuleRadius;
	float HalfHeight = DefaultCapsuleHalfHeight;
	// No pawn exists yet, so the capsule size is read from the class default object. The IsChildOf
	// test is what makes the static_cast valid.
	if (const UClass* PawnClass = GetDefaultPawnClassForController(Player); PawnClass && PawnClass->IsChildOf(ACharacter::StaticClass()))
	{
		if (const UCapsuleComponent* Capsule = static_cast<const ACharacter*>(PawnClass->GetDefaultObject())->GetCapsuleComponent())
		{
			Capsule->GetScaledCapsuleSize(Radius, HalfHeight);
		}
	}

	// Past the end of the list the offset grows with the index: with three entries and a JoinStep
	// of 100, index 4 starts at 800, to the right.
	const float Offset = JoinOffsets.IsValidIndex(Index - 1) ? JoinOffsets[Index - 1] : JoinStep * 2.f * float(Index);
	const FVector Right = StartSpot->GetActorRightVector().GetSafeNormal();
	const float Sign = Offset < 0.f ? -1.f : 1.f;

	const FCollisionObjectQueryParams Floors({ECC_WorldStatic, ECC_WorldDynamic});
	// If the trace finds no floor, the start spot is taken to be the centre of a standing capsule:
	// a start at Z 100 with a half height of 88 gives a floor at 12.
	float FloorHeight = StartLocation.Z - HalfHeight;
	{
		FCollisionQueryParams Params(FName("NorvaLabSpawn"), false, StartSpot);
		FHitResult Hit;
		if (World->LineTraceSingleByObjectType(Hit, StartLocation, StartLocation - FVector(0.0, 0.0, FloorSearchDepth), Floors, Params))
		{
			FloorHeight = Hit.ImpactPoint.Z;
		}
	}

	const FCollisionShape Capsule = FCollisionShape::MakeCapsule(Radius, HalfHeight);
	const FCollisionQueryParams Params(FName("NorvaLabSpawn"));
	const float First = FMath::Abs(Offset);
	// A step of 0 or less would never move on: only the first distance is tried.
	const int32 Candidates = JoinStep > 0.f ? MaxJoinCandidates : 1;
	// The search only moves away from the start, on the side the sign gives. An offset of -200
	// with a step of 50 tries 200, 250, 300 and so on to the left.
	for (int32 Try = 0; Try < Candidates; ++Try)
	{
		const float Distance = First + float(Try) * JoinStep;
		// The small tolerance still lets a distance equal to the limit be tried when float
		// rounding puts it slightly above.
		if (Distance > JoinMaxOffset + 0.0001f)
		{
			break;
		}
		const FVector Candidate = StartLocation + Right * (Sign * Distance);
		FHitResult Hit;
		// The trace spans JoinMaxRise above and below the start's floor, so a place on a much
		// higher or lower level is passed over.
		const FVector Top(Candidate.X, Candidate.Y, FloorHeight + JoinMaxRise);
		const FVector Bottom(Candidate.X, Candidate.Y, FloorHeight - JoinMaxRise);
		if (!World->LineTraceSingleByObjectType(Hit, Top, Bottom, Floors, Params) || !Hit.bBlockingHit || Hit.ImpactNormal.Z < MinFloorUp)
		{
			continue;
		}
		// The transform is the capsule's centre: a floor at 0 with a half height of 88 puts it at
		// 90.
		const FVector Spot(Candidate.X, Candidate.Y, Hit.ImpactPoint.Z + HalfHeight + SpawnLift);
		if (World->OverlapBlockingTestByChannel(Spot, FQuat::Identity, ECC_Pawn, Capsule, Params))
		{
			continue;
		}
		return FTransform(StartRotation.Quaternion(), Spot);
	}
	return StartTransform;
}
