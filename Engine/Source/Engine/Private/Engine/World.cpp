/*
 * Runs a world from creation to teardown. CreateWorld calls InitWorld, which spawns the world
 * settings and starts the subsystems; InitializeActorsForPlay then makes the game mode, and
 * BeginPlay starts the actors. Each Tick advances the clocks, then the actors, timers, subsystems
 * and cameras, with network input before and output after. SpawnActor fills the Actors and
 * PlayerControllers lists that the ticking and lookups read, and RemoveActor trims them. Once
 * bIsTearingDown or bCleanedUp is set, the world neither ticks nor spawns.
 */
#include "Engine/World.h"

#include "Camera/PlayerCameraManager.h"
#include "Components/ActorComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/NetDriver.h"
#include "Engine/Player.h"
#include "EngineLogs.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/WorldSettings.h"

#include <algorithm>

namespace
{
/** Whether the actor's tick or one of its begun components' ticks is enabled. */
bool HasAnyTickEnabled(const AActor& Actor)
{
	if (Actor.PrimaryActorTick.IsTickFunctionEnabled())
	{
		return true;
	}
	for (const UActorComponent* Component : Actor.GetComponents())
	{
		if (Component && Component->HasBegunPlay() && Component->IsComponentTickEnabled())
		{
			return true;
		}
	}
	return false;
}
} // namespace

UWorld::UWorld() : TimerManager(std::make_unique<FTimerManager>()) {}

UWorld::~UWorld() = default;

void UWorld::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(InThis, Collector);
	static_cast<UWorld*>(InThis)->SubsystemCollection.AddReferencedObjects(InThis, Collector);
}

UWorld* UWorld::CreateWorld(const EWorldType::Type InWorldType, bool bInformEngineOfWorld, FName WorldName, UPackage* InWorldPackage, bool bAddToRoot)
{
	UObject* Outer = InWorldPackage ? static_cast<UObject*>(InWorldPackage) : static_cast<UObject*>(GetTransientPackage());
	UWorld* World = NewObject<UWorld>(Outer, UWorld::StaticClass(), WorldName);
	if (!World)
	{
		return nullptr;
	}
	World->WorldType = InWorldType;
	if (bAddToRoot)
	{
		// Rooted before the listeners and InitWorld run, so a garbage collection during setup
		// cannot take the world.
		World->AddToRoot();
	}
	FWorldDelegates::OnPostWorldCreation.Broadcast(World);
	if (bInformEngineOfWorld && GEngine)
	{
		// The context is set before InitWorld, so code that runs during initialization can already
		// find the world through the engine.
		GEngine->CreateNewWorldContext(InWorldType).SetCurrentWorld(World);
	}
	World->InitWorld();
	return World;
}

void UWorld::InitWorld() { InitWorld(InitializationValues()); }

void UWorld::InitWorld(const InitializationValues IVS)
{
	// A second call does nothing, and its values are ignored.
	if (bIsWorldInitialized)
	{
		return;
	}
	FWorldDelegates::OnPreWorldInitialization.Broadcast(this, IVS);
	// Spawned before the subsystems start, so they can read the settings while initializing.
	WorldSettings = SpawnActor<AWorldSettings>();
	bIsWorldInitialized = true;
	SubsystemCollection.Initialize(this);
	// A separate pass after the collection is initialized, so a subsystem can rely on the others
	// in PostInitialize.
	for (UWorldSubsystem* Subsystem : GetSubsystemArray<UWorldSubsystem>())
	{
		Subsystem->PostInitialize();
	}
	FWorldDelegates::OnPostWorldInitialization.Broadcast(this, IVS);
}

void UWorld::InitializeActorsForPlay(const FString& Options)
{
	if (!bIsWorldInitialized)
	{
		InitWorld();
	}
	// A client gets no game mode, and an existing one is kept, so a repeated call does not spawn a
	// second.
	if (IsGameWorld() && GetNetMode() != NM_Client && !AuthorityGameMode)
	{
		UGameInstance* GameInstance = GetGameInstance();
		// The game instance chooses first, then the world settings' default, and AGameModeBase is
		// the last resort.
		UClass* GameModeClass = GameInstance ? GameInstance->GetGameModeClassForWorld(this).Get() : nullptr;
		if (!GameModeClass)
		{
			GameModeClass = WorldSettings && WorldSettings->DefaultGameMode.Get() ? WorldSettings->DefaultGameMode.Get() : AGameModeBase::StaticClass();
		}
		AuthorityGameMode = SpawnActor<AGameModeBase>(GameModeClass);
		if (AuthorityGameMode)
		{
			FString Error;
			AuthorityGameMode->InitGame(GetName(), Options, Error);
			if (!Error.empty())
			{
				UE_LOG(LogWorld, Error, "InitGame of %s: %s", AuthorityGameMode->GetName().c_str(), Error.c_str());
			}
		}
	}
	FWorldDelegates::OnWorldInitializedActors.Broadcast(this);
}

void UWorld::BeginPlay()
{
	if (bBeginPlayCalled || bIsTearingDown)
	{
		return;
	}
	// Set before any callback, so a nested BeginPlay call returns at once. bBegunPlay is the
	// separate flag that SpawnActor reads to decide whether a new actor begins play immediately.
	bBeginPlayCalled = true;
	for (UWorldSubsystem* Subsystem : GetSubsystemArray<UWorldSubsystem>())
	{
		Subsystem->OnWorldBeginPlay(*this);
	}
	if (AuthorityGameMode)
	{
		AuthorityGameMode->StartPlay();
	}
	// No game mode (a client), or one that did not start the actors: they begin now.
	if (!bBegunPlay && WorldSettings)
	{
		WorldSettings->NotifyBeginPlay();
	}
	bBegunPlay = true;
	OnWorldBeginPlay.Broadcast();
}

void UWorld::Tick(ELevelTick TickType, float DeltaSeconds)
{
	if (bIsTearingDown || bCleanedUp)
	{
		return;
	}
	FWorldDelegates::OnWorldTickStart.Broadcast(this, TickType, DeltaSeconds);
	// Server calls that came in run before the world moves on.
	if (NetDriver && NetDriver->IsServer())
	{
		NetDriver->TickDispatch(DeltaSeconds);
	}
	// The last frame was drawn: its camera cuts are over.
	for (APlayerController* Controller : PlayerControllers)
	{
		if (Controller && Controller->PlayerCameraManager)
		{
			Controller->PlayerCameraManager->bGameCameraCutThisFrame = false;
		}
	}
	// A negative delta counts as zero, so real time cannot run backwards. With a delta of 0.02 and
	// a dilation of 0.5, RealTimeSeconds gains 0.02 and the game clocks 0.01; while paused,
	// TimeSeconds stands still but UnpausedTimeSeconds still grows.
	const float RealDelta = DeltaSeconds > 0.f ? DeltaSeconds : 0.f;
	const float Dilation = WorldSettings ? WorldSettings->GetEffectiveTimeDilation() : 1.f;
	const float GameDelta = RealDelta * Dilation;
	// Read once, so a pause set or lifted by an actor's tick changes the timers and subsystems
	// only from the next frame.
	const bool bIsPaused = IsPaused();
	RealTimeSeconds += RealDelta;
	UnpausedTimeSeconds += GameDelta;
	if (!bIsPaused)
	{
		TimeSeconds += GameDelta;
	}
	DeltaTimeSeconds = GameDelta;

	if (bBegunPlay && TickType != LEVELTICK_TimeOnly)
	{
		// A pause does not skip the actors; they are told of it through the tick type.
		const ELevelTick ActorTickType = bIsPaused ? LEVELTICK_PauseTick : TickType;
		// Ticking can spawn and destroy actors, which would break a loop over Actors itself. The
		// weak copy leaves newly spawned actors for the next frame, and the check before each tick
		// drops those that an earlier tick destroyed.
		TArray<TWeakObjectPtr<AActor>> ToTick;
		for (AActor* Actor : Actors)
		{
			// Most of a level never ticks (its static meshes): only what has a tick enabled is visited.
			if (Actor && HasAnyTickEnabled(*Actor))
			{
				ToTick.emplace_back(Actor);
			}
		}
		for (const TWeakObjectPtr<AActor>& Weak : ToTick)
		{
			AActor* Actor = Weak.Get();
			if (Actor && !Actor->IsActorBeingDestroyed() && Actor->HasActorBegunPlay())
			{
				Actor->TickActor(GameDelta, ActorTickType);
			}
		}
	}
	FWorldDelegates::OnWorldPostActorTick.Broadcast(this, TickType, DeltaSeconds);

	if (!bIsPaused)
	{
		// Timers run on dilated time and stop during a pause.
		TimerManager->Tick(GameDelta);
	}
	for (UTickableWorldSubsystem* Subsystem : GetSubsystemArray<UTickableWorldSubsystem>())
	{
		if (Subsystem->IsInitialized() && Subsystem->IsTickable() && (!bIsPaused || Subsystem->IsTickableWhenPaused()))
		{
			Subsystem->Tick(GameDelta);
		}
	}
	// The views follow what the frame moved.
	for (const TWeakObjectPtr<APlayerController>& Controller : TArray<TWeakObjectPtr<APlayerController>>(PlayerControllers.begin(), PlayerControllers.end()))
	{
		// The loop runs over a weak copy, so a camera update that adds or removes controllers does
		// not disturb it.
		if (Controller.IsValid() && !Controller->IsActorBeingDestroyed())
		{
			Controller->UpdateCameraManager(GameDelta);
		}
	}
	// What the frame changed goes to the clients.
	if (NetDriver && NetDriver->IsServer() && !bIsTearingDown)
	{
		NetDriver->TickFlush(DeltaSeconds);
	}
}

void UWorld::CleanupWorld(bool bSessionEnded, bool bCleanupResources, UWorld*)
{
	if (bCleanedUp)
	{
		return;
	}
	// Set first, so a nested call returns and SpawnActor refuses new actors while the old ones end
	// play.
	bCleanedUp = true;
	// A snapshot, because EndPlay code may destroy actors and so change the list.
	for (AActor* Actor : GetActorsSnapshot())
	{
		Actor->RouteEndPlay(EEndPlayReason::RemovedFromWorld);
	}
	FWorldDelegates::OnWorldCleanup.Broadcast(this, bSessionEnded, bCleanupResources);
	// Subsystems go after the actors' EndPlay and OnWorldCleanup, so both can still use them;
	// OnPostWorldCleanup listeners cannot.
	SubsystemCollection.Deinitialize();
	FWorldDelegates::OnPostWorldCleanup.Broadcast(this, bSessionEnded, bCleanupResources);
}

void UWorld::DestroyWorld(bool bInformEngineOfWorld, UWorld* NewWorld)
{
	// The teardown announcement goes out once. CleanupWorld has its own guard, so a world cleaned
	// up earlier can still be destroyed here.
	if (!bIsTearingDown)
	{
		bIsTearingDown = true;
		FWorldDelegates::OnWorldBeginTearDown.Broadcast(this);
	}
	CleanupWorld(true, true, NewWorld);

	// EndPlay was already routed by CleanupWorld, so the actors and their components are only
	// marked here.
	for (AActor* Actor : GetActorsSnapshot())
	{
		Actor->bActorIsBeingDestroyed = true;
		for (UActorComponent* Component : Actor->GetComponents())
		{
			if (Component)
			{
				Component->MarkAsGarbage();
			}
		}
		Actor->MarkAsGarbage();
	}
	Actors.clear();
	PlayerControllers.clear();
	WorldSettings = nullptr;
	AuthorityGameMode = nullptr;

	if (GEngine)
	{
		// No context keeps pointing at a world that is going.
		for (FWorldContext* Context : GEngine->GetWorldContexts())
		{
			if (Context->World() == this)
			{
				Context->SetCurrentWorld(nullptr);
			}
		}
		if (bInformEngineOfWorld)
		{
			GEngine->DestroyWorldContext(this);
		}
		// What the world held goes at the end of this frame, as at any world change.
		GEngine->ForceGarbageCollection(true);
	}
	// The collector keeps rooted objects, so the root that CreateWorld may have added has to go.
	if (IsRooted())
	{
		RemoveFromRoot();
	}
	MarkAsGarbage();
}

void UWorld::FinishDestroy()
{
	FWorldDelegates::OnPreWorldFinishDestroy.Broadcast(this);
	Super::FinishDestroy();
}

bool UWorld::Listen()
{
	// A world listens once; a second call leaves the existing driver alone and returns false.
	if (NetDriver)
	{
		return false;
	}
	NetDriver = NewObject<UNetDriver>(this);
	// The mode is set before the broadcast, so listeners already see a listen server.
	NetMode = NM_ListenServer;
	FNetDelegates::OnNetDriverCreated.Broadcast(this, NetDriver);
	return true;
}

ENetMode UWorld::GetNetMode() const
{
	UGameInstance* GameInstance = GetGameInstance();
	// A dedicated server instance overrides the stored mode, even after Listen has set
	// NM_ListenServer.
	if (GameInstance && GameInstance->IsDedicatedServerInstance())
	{
		return NM_DedicatedServer;
	}
	return NetMode;
}

FDelegateHandle UWorld::AddOnActorSpawnedHandler(const FOnActorSpawned::FDelegate& InHandler) const { return OnActorSpawned.Add(InHandler); }

void UWorld::RemoveOnActorSpawnedHandler(FDelegateHandle InHandle) const { OnActorSpawned.Remove(InHandle); }

AWorldSettings* UWorld::GetWorldSettings(bool, bool) const { return WorldSettings; }

bool UWorld::IsPaused() const
{
	// Either source is enough: the world's own flag or a pausing player recorded in the settings.
	return bPaused || (WorldSettings && WorldSettings->GetPauserPlayerState() != nullptr);
}

UGameInstance* UWorld::GetGameInstance() const { return OwningGameInstance.Get(); }

void UWorld::SetGameInstance(UGameInstance* NewGI) { OwningGameInstance = NewGI; }

AGameModeBase* UWorld::GetAuthGameMode() const { return AuthorityGameMode; }


AActor* UWorld::SpawnActor(UClass* Class, const FActorSpawnParameters& SpawnParameters)
{
	return SpawnActor(Class, static_cast<const FTransform*>(nullptr), SpawnParameters);
}

AActor* UWorld::SpawnActor(UClass* Class, const FVector* Location, const FRotator* Rotation, const FActorSpawnParameters& SpawnParameters)
{
	// With neither given, a null transform leaves the root where the class put it. With only one
	// given, the other becomes zero.
	if (!Location && !Rotation)
	{
		return SpawnActor(Class, static_cast<const FTransform*>(nullptr), SpawnParameters);
	}
	const FTransform Transform(Rotation ? *Rotation : FRotator::ZeroRotator, Location ? *Location : FVector::ZeroVector);
	return SpawnActor(Class, &Transform, SpawnParameters);
}

AActor* UWorld::SpawnActor(UClass* Class, const FTransform* Transform, const FActorSpawnParameters& SpawnParameters)
{
	if (!Class || !Class->IsChildOf(AActor::StaticClass()))
	{
		UE_LOG(LogSpawn, Warning, "SpawnActor failed because %s is not an actor class", GetNameSafe(Class).c_str());
		return nullptr;
	}
	if (Class->HasAnyClassFlags(CLASS_Abstract | CLASS_Deprecated))
	{
		UE_LOG(LogSpawn, Warning, "SpawnActor failed because class %s is abstract or deprecated", Class->GetName().c_str());
		return nullptr;
	}
	if (bIsTearingDown || bCleanedUp)
	{
		UE_LOG(LogSpawn, Warning, "SpawnActor failed because the world %s is being torn down", GetName().c_str());
		return nullptr;
	}
	AActor* Actor = NewObject<AActor>(this, Class, SpawnParameters.Name, SpawnParameters.ObjectFlags);
	if (!Actor)
	{
		return nullptr;
	}
	// Listed before the components register, so code run by registration can already find the
	// actor. From here on, a failed spawn has to be undone through DestroyActor.
	Actors.push_back(Actor);
	if (APlayerController* PC = Cast<APlayerController>(Actor))
	{
		PlayerControllers.push_back(PC);
	}
	if (SpawnParameters.Owner)
	{
		Actor->SetOwner(SpawnParameters.Owner);
	}
	// The root takes the spawn's transform (scale included) before anything registers.
	if (Transform && Actor->GetRootComponent())
	{
		Actor->GetRootComponent()->SetWorldTransform(*Transform);
	}
	// Components the constructor made join the actor, parents before their children.
	TArray<UActorComponent*> Made;
	// Components are gathered first and registered later, so objects made during registration do
	// not disturb this walk.
	ForEachObjectWithOuter(
		Actor,
		[&Made](UObject* Object) {
			if (UActorComponent* Component = Cast<UActorComponent>(Object))
			{
				Made.push_back(Component);
			}
		},
		false);
	// Sorts by the number of attach parents: a root has depth 0, its child 1, a grandchild 2.
	// Non-scene components count as 0, and the stable sort keeps equal depths in the order found.
	std::stable_sort(Made.begin(), Made.end(), [](const UActorComponent* A, const UActorComponent* B) {
		auto Depth = [](const UActorComponent* C) {
			int32 D = 0;
			const USceneComponent* Scene = Cast<USceneComponent>(C);
			for (const USceneComponent* Above = Scene ? Scene->GetAttachParent() : nullptr; Above; Above = Above->GetAttachParent())
			{
				++D;
			}
			return D;
		};
		return Depth(A) < Depth(B);
	});
	for (UActorComponent* Component : Made)
	{
		Component->RegisterComponent();
	}
	// Where the new actor would stand in something blocking, the spawn's handling (or its class's) decides.
	ESpawnActorCollisionHandlingMethod Handling = SpawnParameters.SpawnCollisionHandlingOverride;
	if (Handling == ESpawnActorCollisionHandlingMethod::Undefined)
	{
		Handling = Actor->SpawnCollisionHandlingMethod;
	}
	// Undefined on both the spawn parameters and the actor means no collision test, the same as
	// AlwaysSpawn.
	if (Handling != ESpawnActorCollisionHandlingMethod::AlwaysSpawn && Handling != ESpawnActorCollisionHandlingMethod::Undefined)
	{
		FVector Location = Actor->GetActorLocation();
		bool bBlocked = EncroachingBlockingGeometry(Actor, Location, Actor->GetActorRotation());
		// DontSpawnIfColliding skips the search for a free spot. For the others, the spot found
		// arrives in Location.
		if (bBlocked && Handling != ESpawnActorCollisionHandlingMethod::DontSpawnIfColliding && FindTeleportSpot(Actor, Location, Actor->GetActorRotation()))
		{
			Actor->SetActorLocation(Location, false, nullptr, ETeleportType::TeleportPhysics);
			bBlocked = false;
		}
		// AdjustIfPossibleButAlwaysSpawn keeps the actor in its blocked place when no free spot
		// was found.
		if (bBlocked && Handling != ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn)
		{
			UE_LOG(LogSpawn, Warning, "SpawnActor failed because of collision at the spawn location [%s] for [%s]",
				Location.ToString().c_str(), Class->GetName().c_str());
			DestroyActor(Actor);
			return nullptr;
		}
	}
	if (SpawnParameters.IsRemoteOwned())
	{
		// The roles are set before initialization and the spawn broadcast, so code in both sees
		// them.
		Actor->Role = ROLE_SimulatedProxy;
		Actor->RemoteRole = ROLE_Authority;
	}
	Actor->InitializeComponents();
	Actor->PostInitializeComponents();
	OnActorSpawned.Broadcast(Actor);
	// A spawn handler may have destroyed the actor already. Before the world has begun play, the
	// actor waits for the general start.
	if (bBegunPlay && !Actor->IsActorBeingDestroyed())
	{
		Actor->DispatchBeginPlay();
	}
	return Actor;
}

bool UWorld::DestroyActor(AActor* Actor, bool, bool)
{
	if (!Actor || Actor->GetWorld() != this)
	{
		return false;
	}
	// Together with setting the flag first, this ends a nested call made from Destroyed or
	// EndPlay; an actor already on its way out counts as success.
	if (Actor->bActorIsBeingDestroyed)
	{
		return true;
	}
	Actor->bActorIsBeingDestroyed = true;
	Actor->PrimaryActorTick.SetTickFunctionEnable(false);
	Actor->Destroyed();
	Actor->RouteEndPlay(EEndPlayReason::Destroyed);
	// Done after the EndPlay callbacks, so they still find the actor in the world's lists.
	RemoveActor(Actor);
	Actor->UninitializeComponents();
	// A copy, because unregistering a component may change the actor's own list.
	const TArray<UActorComponent*> Components = Actor->GetComponents();
	for (UActorComponent* Component : Components)
	{
		if (Component)
		{
			Component->UnregisterComponent();
			Component->MarkAsGarbage();
		}
	}
	Actor->MarkAsGarbage();
	return true;
}

void UWorld::RemoveActor(AActor* Actor)
{
	// Keeps the remaining order, which GetFirstPlayerController depends on.
	Actors.erase(std::remove(Actors.begin(), Actors.end(), Actor), Actors.end());
	PlayerControllers.erase(std::remove(PlayerControllers.begin(), PlayerControllers.end(), Actor), PlayerControllers.end());
	if (WorldSettings == Actor)
	{
		WorldSettings = nullptr;
	}
	if (AuthorityGameMode == Actor)
	{
		AuthorityGameMode = nullptr;
	}
}

TArray<AActor*> UWorld::GetActorsSnapshot() const
{
	// The copy lets callers loop while callbacks change Actors. Validity is tested only when the
	// copy is made, so an entry can die during the caller's loop.
	TArray<AActor*> Result;
	for (AActor* Actor : Actors)
	{
		if (IsValid(Actor))
		{
			Result.push_back(Actor);
		}
	}
	return Result;
}

APlayerController* UWorld::SpawnPlayActor(UPlayer* NewPlayer, ENetRole RemoteRole, const FString& Options, FString& Error)
{
	Error.clear();
	AGameModeBase* GameMode = GetAuthGameMode();
	if (!GameMode)
	{
		Error = "the world has no game mode to log in to";
		UE_LOG(LogSpawn, Warning, "Login failed: %s", Error.c_str());
		return nullptr;
	}
	APlayerController* NewPlayerController = GameMode->Login(NewPlayer, RemoteRole, FString(), Options, Error);
	if (!NewPlayerController)
	{
		// A null result thus comes with a non-empty Error, even when the game mode gave no reason.
		if (Error.empty())
		{
			Error = "the game mode refused the login";
		}
		UE_LOG(LogSpawn, Warning, "Login failed: %s", Error.c_str());
		return nullptr;
	}
	UE_LOG(LogSpawn, Verbose, "%s got player %s", NewPlayerController->GetName().c_str(), GetNameSafe(NewPlayer).c_str());
	// The player is attached before PostLogin, so the game mode can reach it through the
	// controller there.
	NewPlayerController->SetPlayer(NewPlayer);
	GameMode->PostLogin(NewPlayerController);
	return NewPlayerController;
}

APlayerController* UWorld::GetFirstPlayerController() const
{
	// The list is in spawn order, so this is the oldest controller that is valid and not being
	// destroyed.
	for (APlayerController* PC : PlayerControllers)
	{
		if (IsValid(PC) && !PC->IsActorBeingDestroyed())
		{
			return PC;
		}
	}
	return nullptr;
}

TArray<APlayerController*> UWorld::GetPlayerControllers() const
{
	TArray<APlayerController*> Result;
	for (APlayerController* PC : PlayerControllers)
	{
		if (IsValid(PC) && !PC->IsActorBeingDestroyed())
		{
			Result.push_back(PC);
		}
	}
	return Result;
}
