#pragma once
// A world: its actors, world settings, game mode, timers and world
// subsystems. Made by CreateWorld, set up by InitWorld, started by BeginPlay,
// stepped by Tick and taken down by DestroyWorld (or CleanupWorld).

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Engine/EngineTypes.h"
#include "Subsystems/WorldSubsystem.h"
#include "TimerManager.h"
#include "AudioDeviceHandle.h"
#include "CollisionQueryParams.h"

#include <memory>
#include "World.generated.h"

class AActor;
class APawn;
class AWorldSettings;
class UPrimitiveComponent;
struct FHitResult;
struct FCollisionShape;
struct FCollisionQueryParams;
struct FCollisionResponseParams;
struct FCollisionObjectQueryParams;
class AGameModeBase;
class AGameStateBase;
class APlayerController;
class UGameInstance;
class UPlayer;
class UNetDriver;

struct FActorSpawnParameters
{
	/** Name of the new actor; none for a unique one. */
	FName Name;
	/** The spawned actor's owner. */
	AActor* Owner = nullptr;
	/** The pawn responsible for what the actor does. */
	APawn* Instigator = nullptr;
	EObjectFlags ObjectFlags = RF_NoFlags;
	/** What happens when the actor would stand in something blocking; Undefined takes the class's setting. */
	ESpawnActorCollisionHandlingMethod SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined;

	/** A client's copy of a server actor: it spawns as a proxy of the server's. */
	bool IsRemoteOwned() const { return bRemoteOwned; }

private:
	friend class UNetDriver;
	bool bRemoteOwned = false;
};

UCLASS()
class UWorld : public UObject
{
	GENERATED_BODY()

public:
	struct InitializationValues
	{
		/** Create the world subsystems (always, in this layer; kept for the engine's spelling). */
		bool bInitializeScenes = true;
	};

	/**
	 * Makes a world of that type (in the transient package when InWorldPackage
	 * is null) and initialises it (InitWorld). With bInformEngineOfWorld the
	 * engine gets a world context for it.
	 */
	static UWorld* CreateWorld(const EWorldType::Type InWorldType, bool bInformEngineOfWorld, FName WorldName = NAME_None,
		UPackage* InWorldPackage = nullptr, bool bAddToRoot = true);

	/** Spawns the world settings and creates the world subsystems; fires the initialisation events. */
	void InitWorld(const InitializationValues IVS);
	void InitWorld();
	bool IsInitialized() const { return bIsWorldInitialized; }
	/** Spawns the game mode (a game world with authority) and runs its InitGame. */
	void InitializeActorsForPlay(const FString& Options = FString());
	/** World subsystems first, then the game mode's StartPlay (the actors begin), then OnWorldBeginPlay. */
	void BeginPlay();
	bool HasBegunPlay() const { return bBegunPlay; }
	/** One frame: dilated time, actor ticks, timers, tickable subsystems. Paused worlds tick only what ticks when paused. */
	void Tick(ELevelTick TickType, float DeltaSeconds);
	/** Ends the actors' play and deinitialises the world subsystems (OnWorldCleanup before, OnPostWorldCleanup after). */
	void CleanupWorld(bool bSessionEnded = true, bool bCleanupResources = true, UWorld* NewWorld = nullptr);
	/** Tears the world down: cleanup, its actors and world context go, and it is collected at the next collection. */
	void DestroyWorld(bool bInformEngineOfWorld, UWorld* NewWorld = nullptr);
	bool IsTearingDown() const { return bIsTearingDown; }

	/**
	 * Travels this world's context to the map of InURL ("Map?Options") without
	 * the hard travel's load events before it: OnSeamlessTravelStart fires at
	 * once, the map replaces the world at the start of the next frame and
	 * PostLoadMapWithWorld follows. The local players log in to the new world
	 * with new controllers. False (logged, travel failure event) for a map
	 * that does not exist or while a seamless travel is already on its way.
	 */
	bool SeamlessTravel(const FString& InURL, bool bAbsolute = false);
	/** A seamless travel was asked for and the new map is not in yet. */
	bool IsInSeamlessTravel() const;

	UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }

	// State ----------------------------------------------------------------------
	EWorldType::Type WorldType = EWorldType::None;
	bool IsGameWorld() const { return WorldType == EWorldType::Game || WorldType == EWorldType::PIE || WorldType == EWorldType::GamePreview || WorldType == EWorldType::GameRPC; }
	bool IsPlayInEditor() const { return WorldType == EWorldType::PIE; }

	/** DedicatedServer in a dedicated-server game instance, else the mode set for the world (Standalone by default). */
	ENetMode GetNetMode() const;
	bool IsNetMode(ENetMode Mode) const { return GetNetMode() == Mode; }
	/** Stands in for the net driver: what this world is in a networked game. */
	void SetNetMode(ENetMode InNetMode) { NetMode = InNetMode; }
	/** Opens the world to other players: it gets its network driver and runs as a listen server. False when it has one. */
	bool Listen();
	UNetDriver* GetNetDriver() const { return NetDriver; }
	/** Gives the world its driver (a client's, when it joins a server). */
	void SetNetDriver(UNetDriver* NewDriver) { NetDriver = NewDriver; }

	/** Paused by SetPaused or by a player's pause through the game mode (the world settings' pauser). */
	bool IsPaused() const;
	void SetPaused(bool bInPaused) { bPaused = bInPaused; }

	AWorldSettings* GetWorldSettings(bool bCheckStreamingPersistent = false, bool bChecked = true) const;
	UGameInstance* GetGameInstance() const;
	template <class T>
	T* GetGameInstance() const
	{
		return Cast<T>(GetGameInstance());
	}
	void SetGameInstance(UGameInstance* NewGI);
	AGameModeBase* GetAuthGameMode() const;
	/** The game state (the game mode spawns it); null before. */
	AGameStateBase* GetGameState() const { return GameState; }
	template <class T>
	T* GetGameState() const
	{
		return Cast<T>(GameState);
	}
	void SetGameState(AGameStateBase* NewGameState) { GameState = NewGameState; }
	template <class T>
	T* GetAuthGameMode() const
	{
		return Cast<T>(GetAuthGameMode());
	}

	FTimerManager& GetTimerManager() const { return *TimerManager; }

	/** The world's audio device; invalid when it has none (the audio mixer assigns it). */
	FAudioDeviceHandle GetAudioDevice() const { return AudioDeviceHandle; }
	void SetAudioDevice(const FAudioDeviceHandle& InHandle) { AudioDeviceHandle = InHandle; }

	/** World time: the sum of dilated deltas while not paused. */
	double GetTimeSeconds() const { return TimeSeconds; }
	/** Undilated time, paused or not. */
	double GetRealTimeSeconds() const { return RealTimeSeconds; }
	/** Dilated time, paused or not. */
	double GetUnpausedTimeSeconds() const { return UnpausedTimeSeconds; }
	/** The dilated delta of the current frame. */
	float GetDeltaSeconds() const { return DeltaTimeSeconds; }

	// Actors -------------------------------------------------------------------------
	/** Spawns an actor of Class; it begins play at once in a world that has. Null for a non-actor or abstract class, or a world being torn down. */
	AActor* SpawnActor(UClass* Class, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
	template <class T>
	T* SpawnActor(UClass* Class = T::StaticClass(), const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(Class ? Class : T::StaticClass(), SpawnParameters));
	}
	template <class T>
	T* SpawnActor(const FActorSpawnParameters& SpawnParameters)
	{
		return Cast<T>(SpawnActor(T::StaticClass(), SpawnParameters));
	}
	/**
	 * Spawns an actor whose root is placed at the transform (at Location and
	 * Rotation; either may be null for none). Where its collision would stand
	 * in something blocking, the spawn's (or the class's) handling decides:
	 * spawn anyway, move to a free spot near by, or no actor (null).
	 */
	AActor* SpawnActor(UClass* Class, const FTransform* Transform, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
	AActor* SpawnActor(UClass* Class, const FVector* Location, const FRotator* Rotation,
		const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
	template <class T>
	T* SpawnActor(const FVector& Location, const FRotator& Rotation, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(T::StaticClass(), &Location, &Rotation, SpawnParameters));
	}
	template <class T>
	T* SpawnActor(UClass* Class, const FVector& Location, const FRotator& Rotation, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(Class ? Class : T::StaticClass(), &Location, &Rotation, SpawnParameters));
	}
	template <class T>
	T* SpawnActor(UClass* Class, const FTransform& Transform, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(Class ? Class : T::StaticClass(), &Transform, SpawnParameters));
	}
	template <class T>
	T* SpawnActor(const FTransform& Transform, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(T::StaticClass(), &Transform, SpawnParameters));
	}
	/** Destroyed, EndPlay, out of the world; collected at the next collection. False for an actor of another world. */
	bool DestroyActor(AActor* Actor, bool bNetForce = false, bool bShouldModifyLevel = true);
	/** Tells of every actor the world spawns (after its components are initialised, before it begins play). */
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnActorSpawned, AActor*);
	FDelegateHandle AddOnActorSpawnedHandler(const FOnActorSpawned::FDelegate& InHandler) const;
	void RemoveOnActorSpawnedHandler(FDelegateHandle InHandle) const;
	/** The world's live actors, in spawn order (TActorIterator walks a copy of it). */
	TArray<AActor*> GetActorsSnapshot() const;

	/** Logs a player in to the game mode: the new controller is bound to the player. */
	APlayerController* SpawnPlayActor(UPlayer* NewPlayer, ENetRole RemoteRole, const FString& Options, FString& Error);
	APlayerController* GetFirstPlayerController() const;
	template <class T>
	T* GetFirstPlayerController() const
	{
		return Cast<T>(GetFirstPlayerController());
	}
	/** Player controllers in the order they joined. */
	TArray<APlayerController*> GetPlayerControllers() const;

	// Collision queries --------------------------------------------------------------
	// They see the registered primitives whose collision answers queries:
	// the level's static meshes and the pawns' capsules. A channel query
	// stops at a primitive that blocks the channel (and that the query's own
	// responses block); an object query at a primitive of one of the object
	// types asked for. Ignored actors and components are skipped.

	/** The first blocking hit along the line; false when nothing blocks it. */
	bool LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	/** Whether anything blocks the line. */
	bool LineTraceTestByChannel(const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	/** The first hit along the line on a primitive of the object types asked for. */
	bool LineTraceSingleByObjectType(FHitResult& OutHit, const FVector& Start, const FVector& End,
		const FCollisionObjectQueryParams& ObjectQueryParams, const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const;
	/** The first blocking hit of the shape moved from Start to End (a line when the shape is one). */
	bool SweepSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel,
		const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	/** Whether the shape at Pos overlaps anything that blocks the channel. */
	bool OverlapBlockingTestByChannel(const FVector& Pos, const FQuat& Rot, ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	/** Whether the shape at Pos overlaps anything of the object types asked for. */
	bool OverlapAnyTestByObjectType(const FVector& Pos, const FQuat& Rot, const FCollisionObjectQueryParams& ObjectQueryParams,
		const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const;
	/** Whether the shape at Pos overlaps anything that blocks it or that it overlaps (ignoring only what ignores the channel). */
	bool OverlapAnyTestByChannel(const FVector& Pos, const FQuat& Rot, ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	/** Whether the actor's collision at that place and rotation would stand in something blocking it. */
	bool EncroachingBlockingGeometry(const AActor* TestActor, const FVector& TestLocation, const FRotator& TestRotation,
		FVector* ProposedAdjustment = nullptr) const;
	/** Moves TestLocation to the nearest free spot near by for the actor; false when there is none (TestLocation unchanged). */
	bool FindTeleportSpot(const AActor* TestActor, FVector& TestLocation, FRotator TestRotation) const;
	/** The world's registered primitives that queries may see (registration order). */
	const TArray<UPrimitiveComponent*>& GetCollisionPrimitives() const { return CollisionPrimitives; }
	/** Registration of primitives (their OnRegister and OnUnregister call these). */
	void AddCollisionPrimitive(UPrimitiveComponent* Primitive);
	void RemoveCollisionPrimitive(UPrimitiveComponent* Primitive);

	// Subsystems ----------------------------------------------------------------
	template <class TSubsystemClass>
	TSubsystemClass* GetSubsystem() const
	{
		return SubsystemCollection.GetSubsystem<TSubsystemClass>(TSubsystemClass::StaticClass());
	}
	template <class TSubsystemClass>
	static TSubsystemClass* GetSubsystem(const UWorld* World)
	{
		return World ? World->GetSubsystem<TSubsystemClass>() : nullptr;
	}
	UWorldSubsystem* GetSubsystemBase(TSubclassOf<UWorldSubsystem> SubsystemClass) const
	{
		return SubsystemCollection.GetSubsystem<UWorldSubsystem>(SubsystemClass);
	}
	template <class TSubsystemClass>
	TArray<TSubsystemClass*> GetSubsystemArray() const
	{
		return SubsystemCollection.GetSubsystemArray<TSubsystemClass>(TSubsystemClass::StaticClass());
	}

	/** After the world began play (world subsystems and actors included). */
	DECLARE_MULTICAST_DELEGATE(FOnWorldBeginPlay);
	FOnWorldBeginPlay OnWorldBeginPlay;

	UWorld();
	~UWorld() override;
	void FinishDestroy() override;
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

private:
	friend class AActor;
	friend class AWorldSettings;
	friend class UEngine;

	void RemoveActor(AActor* Actor);

	UPROPERTY(Transient)
	TArray<AActor*> Actors;
	UPROPERTY(Transient)
	AWorldSettings* WorldSettings = nullptr;
	UPROPERTY(Transient)
	AGameModeBase* AuthorityGameMode = nullptr;
	UPROPERTY(Transient)
	AGameStateBase* GameState = nullptr;
	UPROPERTY(Transient)
	UNetDriver* NetDriver = nullptr;
	FAudioDeviceHandle AudioDeviceHandle;
	UPROPERTY(Transient)
	TArray<APlayerController*> PlayerControllers;
	// Not owning: every primitive leaves the list when it unregisters or is destroyed.
	TArray<UPrimitiveComponent*> CollisionPrimitives;
	TWeakObjectPtr<UGameInstance> OwningGameInstance;
	std::unique_ptr<FTimerManager> TimerManager;
	FSubsystemCollection<UWorldSubsystem> SubsystemCollection;
	mutable FOnActorSpawned OnActorSpawned;
	ENetMode NetMode = NM_Standalone;
	double TimeSeconds = 0.0;
	double RealTimeSeconds = 0.0;
	double UnpausedTimeSeconds = 0.0;
	float DeltaTimeSeconds = 0.f;
	bool bIsWorldInitialized = false;
	bool bBeginPlayCalled = false;
	bool bBegunPlay = false;
	bool bPaused = false;
	bool bIsTearingDown = false;
	bool bCleanedUp = false;
};

/** Events of every world. */
class FWorldDelegates
{
public:
	DECLARE_MULTICAST_DELEGATE_OneParam(FWorldEvent, UWorld*);
	DECLARE_MULTICAST_DELEGATE_TwoParams(FWorldInitializationEvent, UWorld*, const UWorld::InitializationValues);
	DECLARE_MULTICAST_DELEGATE_ThreeParams(FWorldCleanupEvent, UWorld*, bool /*bSessionEnded*/, bool /*bCleanupResources*/);
	DECLARE_MULTICAST_DELEGATE_ThreeParams(FWorldTickEvent, UWorld*, ELevelTick, float);

	/** A world object was made (before InitWorld). */
	inline static FWorldEvent OnPostWorldCreation;
	inline static FWorldInitializationEvent OnPreWorldInitialization;
	/** InitWorld finished: world settings and world subsystems exist. */
	inline static FWorldInitializationEvent OnPostWorldInitialization;
	/** A world's game mode and actors are set up for play (before BeginPlay). */
	inline static FWorldEvent OnWorldInitializedActors;
	/** A world is being torn down (DestroyWorld). */
	inline static FWorldEvent OnWorldBeginTearDown;
	/** CleanupWorld starts (actors have ended play; world subsystems are still there). */
	inline static FWorldCleanupEvent OnWorldCleanup;
	/** CleanupWorld ended (world subsystems deinitialised). */
	inline static FWorldCleanupEvent OnPostWorldCleanup;
	/** The collector is about to free a world. */
	inline static FWorldEvent OnPreWorldFinishDestroy;
	/** A seamless travel starts from the world to the map (its name as asked). */
	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnSeamlessTravelStart, UWorld*, const FString&);
	inline static FOnSeamlessTravelStart OnSeamlessTravelStart;
	inline static FWorldTickEvent OnWorldTickStart;
	inline static FWorldTickEvent OnWorldPostActorTick;
};
