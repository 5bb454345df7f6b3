/*
 * Ties each kind of subsystem to the type of its outer and supplies default hooks. The typed
 * getters cast the outer on each call, so they return null if it has another type. World
 * subsystems are also filtered by world type before creation, and tickable ones record whether
 * they are initialised.
 */
#include "Subsystems/EngineSubsystem.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "Subsystems/WorldSubsystem.h"

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"

UGameInstance* UGameInstanceSubsystem::GetGameInstance() const { return Cast<UGameInstance>(GetOuter()); }

ULocalPlayer* ULocalPlayerSubsystem::GetLocalPlayer() const { return Cast<ULocalPlayer>(GetOuter()); }

void ULocalPlayerSubsystem::PlayerControllerChanged(APlayerController*) {}

UWorld* UWorldSubsystem::GetWorld() const { return Cast<UWorld>(GetOuter()); }

UWorld& UWorldSubsystem::GetWorldRef() const
{
	// For callers that can't go on without a world: a missing one fails the check instead of being
	// passed on as null.
	UWorld* World = GetWorld();
	check(World);
	return *World;
}

bool UWorldSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	if (!Super::ShouldCreateSubsystem(Outer))
	{
		return false;
	}
	const UWorld* World = Cast<UWorld>(Outer);
	// An outer that is not a world is refused. DoesSupportWorldType runs on the object being
	// asked, so a subclass can override it to accept other world types.
	return World && DoesSupportWorldType(World->WorldType);
}

bool UWorldSubsystem::DoesSupportWorldType(const EWorldType::Type WorldType) const
{
	return WorldType == EWorldType::Game || WorldType == EWorldType::Editor || WorldType == EWorldType::PIE;
}

void UWorldSubsystem::PostInitialize() {}
void UWorldSubsystem::OnWorldBeginPlay(UWorld&) {}

void UTickableWorldSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	// Set after the base has initialised and cleared before the base shuts down, so the flag is
	// true only between the two.
	bInitialized = true;
}

void UTickableWorldSubsystem::Deinitialize()
{
	bInitialized = false;
	Super::Deinitialize();
}

void UTickableWorldSubsystem::Tick(float) {}
