#pragma once
// One running game: its world context and world, its local players and its
// game-instance subsystems (created by Init, deinitialised by Shutdown).

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "GenericPlatform/GenericPlatformInputDeviceMapper.h"
#include "GameInstance.generated.h"

class UEngine;
class ULocalPlayer;
class UGameViewportClient;
class APlayerController;
class AGameModeBase;
struct FWorldContext;

DECLARE_MULTICAST_DELEGATE_OneParam(FOnLocalPlayerEvent, ULocalPlayer*);

UCLASS()
class UGameInstance : public UObject
{
	GENERATED_BODY()

public:
	// Life ---------------------------------------------------------------------
	/** Makes the game's world context and world (a Game world; RunAsDedicated for a dedicated server). */
	virtual void InitializeStandalone(FName InWorldName = NAME_None, bool bRunAsDedicated = false);
	/** Creates the game-instance subsystems. Subclasses call Super. */
	virtual void Init();
	/**
	 * Starts the game: loads the start map (the one FEngineLoop was asked for,
	 * else GameDefaultMap of the maps settings; none: the empty world it was
	 * made with), which gives the world its game mode, the players their
	 * controllers, and begins play. A start map that cannot be loaded is
	 * logged and the game starts in the empty world.
	 */
	virtual void StartGameInstance();
	/** Called by StartGameInstance once play has begun. */
	virtual void OnStart();
	/** Removes the local players (last first) and deinitialises the subsystems. Subclasses call Super. */
	virtual void Shutdown();
	bool IsInitialized() const { return SubsystemCollection.IsInitialized(); }

	// World --------------------------------------------------------------------
	UWorld* GetWorld() const override;
	UEngine* GetEngine() const;
	FWorldContext* GetWorldContext() const { return WorldContext; }
	bool IsDedicatedServerInstance() const;
	UGameViewportClient* GetGameViewportClient() const;
	/** The game mode class for the world: the world settings' choice, else the project's default, else AGameModeBase. */
	virtual TSubclassOf<AGameModeBase> GetGameModeClassForWorld(UWorld* InWorld) const;

	// Local players ----------------------------------------------------------------
	/**
	 * Makes a local player for a controller id (-1: the first free one) and
	 * adds it; with bSpawnPlayerController and a world, logs it in. Null, with
	 * OutError set, when the id is taken, the screen is full or the login fails.
	 */
	ULocalPlayer* CreateLocalPlayer(int32 ControllerId, FString& OutError, bool bSpawnPlayerController);
	/** The same for a platform user: its primary controller id (the input-device mapper's); an invalid user gets none. */
	ULocalPlayer* CreateLocalPlayer(FPlatformUserId UserId, FString& OutError, bool bSpawnPlayerController);
	/** The first player (controller id 0), without a controller yet (StartGameInstance logs it in). */
	ULocalPlayer* CreateInitialPlayer(FString& OutError);
	/** Adds a player made elsewhere; returns its index (its existing index when already added), INDEX_NONE for null. */
	int32 AddLocalPlayer(ULocalPlayer* NewPlayer, FPlatformUserId UserId);
	int32 AddLocalPlayer(ULocalPlayer* NewPlayer, int32 ControllerId);
	/** Destroys the player's controller, deinitialises its subsystems and drops it; false when it is not ours. */
	virtual bool RemoveLocalPlayer(ULocalPlayer* ExistingPlayer);

	int32 GetNumLocalPlayers() const { return int32(LocalPlayers.size()); }
	/** Null for an index out of range. */
	ULocalPlayer* GetLocalPlayerByIndex(const int32 Index) const;
	const TArray<ULocalPlayer*>& GetLocalPlayers() const { return LocalPlayers; }
	ULocalPlayer* GetFirstGamePlayer() const { return GetLocalPlayerByIndex(0); }
	APlayerController* GetFirstLocalPlayerController(const UWorld* World = nullptr) const;
	ULocalPlayer* FindLocalPlayerFromControllerId(const int32 ControllerId) const;
	ULocalPlayer* FindLocalPlayerFromPlatformUserId(const FPlatformUserId UserId) const;

	FOnLocalPlayerEvent OnLocalPlayerAddedEvent;
	FOnLocalPlayerEvent OnLocalPlayerRemovedEvent;

	// Subsystems ---------------------------------------------------------------
	template <class TSubsystemClass>
	TSubsystemClass* GetSubsystem() const
	{
		return SubsystemCollection.GetSubsystem<TSubsystemClass>(TSubsystemClass::StaticClass());
	}
	template <class TSubsystemClass>
	static TSubsystemClass* GetSubsystem(const UGameInstance* GameInstance)
	{
		return GameInstance ? GameInstance->GetSubsystem<TSubsystemClass>() : nullptr;
	}
	UGameInstanceSubsystem* GetSubsystemBase(TSubclassOf<UGameInstanceSubsystem> SubsystemClass) const
	{
		return SubsystemCollection.GetSubsystem<UGameInstanceSubsystem>(SubsystemClass);
	}
	/** Every subsystem that is a TSubsystemClass, in creation order. */
	template <class TSubsystemClass>
	TArray<TSubsystemClass*> GetSubsystemArray() const
	{
		return SubsystemCollection.GetSubsystemArray<TSubsystemClass>(TSubsystemClass::StaticClass());
	}

	// Referenced objects ---------------------------------------------------------
	/** Keeps the object alive while it is registered (a running Blueprint async action); once per object. */
	void RegisterReferencedObject(UObject* ObjectToReference);
	void UnregisterReferencedObject(UObject* ObjectToReference);

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

protected:
	UPROPERTY(Transient)
	TArray<ULocalPlayer*> LocalPlayers;
	UPROPERTY(Transient)
	TArray<UObject*> ReferencedObjects;
	FWorldContext* WorldContext = nullptr;

private:
	friend class UEngine;
	FSubsystemCollection<UGameInstanceSubsystem> SubsystemCollection;
};
