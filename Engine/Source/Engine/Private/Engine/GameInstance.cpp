/*
 * Runs one game's session: it owns the list of local players and its subsystems, and works in a
 * world context that belongs to the engine. InitializeStandalone must come first, since the world,
 * viewport and dedicated flag are all read through that context; Init then starts the subsystems,
 * StartGameInstance enters the first map, and Shutdown removes the players and stops the
 * subsystems. Players join through CreateLocalPlayer and AddLocalPlayer and leave through
 * RemoveLocalPlayer, which keep the list, the viewport client and the listeners in step.
 */
#include "Engine/GameInstance.h"

#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/WorldSettings.h"
#include "Misc/ConfigCacheIni.h"

#include <algorithm>

void UGameInstance::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(InThis, Collector);
	UGameInstance* This = static_cast<UGameInstance*>(InThis);
	This->SubsystemCollection.AddReferencedObjects(InThis, Collector);
	if (This->WorldContext)
	{
		UWorld* World = This->WorldContext->World();
		// Keeps the current world alive through this instance. Only a local copy is handed over;
		// the context's own pointer is cleared by the engine's AddReferencedObjects.
		Collector.AddReferencedObject(World, InThis);
	}
}

UEngine* UGameInstance::GetEngine() const { return Cast<UEngine>(GetOuter()); }

void UGameInstance::RegisterReferencedObject(UObject* ObjectToReference)
{
	if (ObjectToReference)
	{
		// AddUnique keeps one entry per object however often it is registered, so a single
		// unregister releases it.
		ReferencedObjects.AddUnique(ObjectToReference);
	}
}

void UGameInstance::UnregisterReferencedObject(UObject* ObjectToReference) { ReferencedObjects.RemoveSingle(ObjectToReference); }

// Makes the context and an empty world to go with it. A second call does nothing, and without an
// engine as outer the instance is left with no context, which the getters below answer with null,
// false or no viewport.
void UGameInstance::InitializeStandalone(FName InWorldName, bool bRunAsDedicated)
{
	if (WorldContext)
	{
		return;
	}
	UEngine* Engine = GetEngine();
	if (!Engine)
	{
		UE_LOG(LogEngine, Error, "%s needs the engine as its outer to make its world.", GetPathName().c_str());
		return;
	}
	WorldContext = &Engine->CreateNewWorldContext(EWorldType::Game);
	WorldContext->OwningGameInstance = this;
	WorldContext->RunAsDedicated = bRunAsDedicated;

	UWorld* World = UWorld::CreateWorld(EWorldType::Game, false, InWorldName);
	if (World)
	{
		World->SetGameInstance(this);
		WorldContext->SetCurrentWorld(World);
	}
}

void UGameInstance::Init()
{
	SubsystemCollection.Initialize(this);
}

// Enters the first map and calls OnStart once on each path that has a world. LoadMap spawns the
// players and begins play itself, so the steps at the end are only for a world that has not been
// started yet.
void UGameInstance::StartGameInstance()
{
	UWorld* World = GetWorld();
	if (!World)
	{
		UE_LOG(LogEngine, Error, "%s has no world to start.", GetPathName().c_str());
		return;
	}
	// The map the program asked for, else the project's default map; without one the game plays in
	// the empty world it was made with.
	FString StartURL = WorldContext->TravelURL;
	// Taken out of the context, or the engine's next tick would travel to the same map a second
	// time.
	WorldContext->TravelURL.Reset();
	// Read from the engine config as it is now (as the game mode classes are), not from a settings object loaded earlier.
	if (StartURL.IsEmpty() && GConfig)
	{
		GConfig->GetString(TEXT("/Script/EngineSettings.GameMapsSettings"), TEXT("GameDefaultMap"), StartURL, GEngineIni);
		StartURL = StartURL.TrimStartAndEnd();
		if (StartURL.Equals(TEXT("None"), ESearchCase::IgnoreCase))
		{
			StartURL.Reset();
		}
	}
	UEngine* Engine = GetEngine();
	if (!StartURL.IsEmpty() && Engine)
	{
		FString Error;
		if (Engine->LoadMap(*WorldContext, StartURL, Error))
		{
			OnStart();
			return;
		}
		UE_LOG(LogEngine, Error, "Failed to enter %s: %s. The game starts in an empty world.", StartURL.c_str(), Error.c_str());
		// Fetched again because a failed load can leave either world. A bad map name is refused
		// before anything is torn down, so the unstarted world is still here and is started below.
		// A package without a world has already been replaced by an empty world in play, which
		// only needs OnStart.
		World = GetWorld();
		if (!World || World->HasBegunPlay())
		{
			OnStart();
			return;
		}
	}
	World->InitializeActorsForPlay();
	// Loops over a copy, since spawning a controller runs game code that may add or remove
	// players. Players that already have a controller keep it.
	for (ULocalPlayer* Player : TArray<ULocalPlayer*>(LocalPlayers))
	{
		if (Player && !Player->PlayerController)
		{
			FString Error;
			if (!Player->SpawnPlayActor(FString(), Error, World))
			{
				UE_LOG(LogPlayerManagement, Error, "Couldn't spawn a player controller for %s: %s", Player->GetName().c_str(), Error.c_str());
			}
		}
	}
	World->BeginPlay();
	OnStart();
}

void UGameInstance::OnStart() {}

void UGameInstance::Shutdown()
{
	// Counts down because removal shifts the later entries: three players are visited as 2, 1, 0.
	// The index is checked again inside, as one removal may take other players with it.
	for (size_t I = LocalPlayers.size(); I-- > 0;)
	{
		if (I < LocalPlayers.size() && LocalPlayers[I])
		{
			RemoveLocalPlayer(LocalPlayers[I]);
		}
	}
	LocalPlayers.clear();
	// Comes after the players are gone, so subsystems still hear of each removal.
	SubsystemCollection.Deinitialize();
}

UWorld* UGameInstance::GetWorld() const { return WorldContext ? WorldContext->World() : nullptr; }

bool UGameInstance::IsDedicatedServerInstance() const { return WorldContext && WorldContext->RunAsDedicated; }

UGameViewportClient* UGameInstance::GetGameViewportClient() const { return WorldContext ? WorldContext->GameViewport : nullptr; }

// The world's own settings win over the engine's default, and the base class is the last resort,
// so the result is never null.
TSubclassOf<AGameModeBase> UGameInstance::GetGameModeClassForWorld(UWorld* InWorld) const
{
	if (InWorld)
	{
		if (AWorldSettings* Settings = InWorld->GetWorldSettings(); Settings && Settings->DefaultGameMode.Get())
		{
			return Settings->DefaultGameMode;
		}
	}
	if (UEngine* Engine = GetEngine(); Engine && Engine->DefaultGameModeClass.Get())
	{
		return Engine->DefaultGameModeClass;
	}
	return AGameModeBase::StaticClass();
}

ULocalPlayer* UGameInstance::CreateInitialPlayer(FString& OutError)
{
	return CreateLocalPlayer(0, OutError, false);
}

// Adds a player for a controller index; a negative index asks for the lowest free one. It returns
// null with OutError filled when the index is taken, the player limit is reached, or the object or
// its controller can't be made.
ULocalPlayer* UGameInstance::CreateLocalPlayer(int32 ControllerId, FString& OutError, bool bSpawnPlayerController)
{
	OutError.clear();
	UGameViewportClient* Viewport = GetGameViewportClient();
	// Without a viewport client, as in a dedicated instance, the limit is one player.
	const int32 MaxSplitscreenPlayers = Viewport ? Viewport->MaxSplitscreenPlayers : 1;
	ULocalPlayer* NewPlayer = nullptr;

	if (ControllerId >= 0 && FindLocalPlayerFromControllerId(ControllerId))
	{
		OutError = "A local player already exists for controller ID " + std::to_string(ControllerId) + ",";
	}
	else if (GetNumLocalPlayers() < MaxSplitscreenPlayers)
	{
		if (ControllerId < 0)
		{
			// The empty loop stops at the first index nobody uses: with players on 0 and 2, the
			// new one gets 1.
			for (ControllerId = 0; FindLocalPlayerFromControllerId(ControllerId); ++ControllerId)
			{
			}
		}
		else if (ControllerId >= MaxSplitscreenPlayers)
		{
			// Only a warning: with a limit of 4, index 5 still gets a player.
			UE_LOG(LogPlayerManagement, Warning, "Controller ID (%d) is unlikely to map to any physical device, so this player will not receive input", ControllerId);
		}

		UEngine* Engine = GetEngine();
		UClass* PlayerClass = Engine && Engine->LocalPlayerClass.Get() ? Engine->LocalPlayerClass.Get() : ULocalPlayer::StaticClass();
		NewPlayer = NewObject<ULocalPlayer>(Engine ? static_cast<UObject*>(Engine) : static_cast<UObject*>(this), PlayerClass);
		const int32 InsertIndex = NewPlayer ? AddLocalPlayer(NewPlayer, ControllerId) : INDEX_NONE;
		UWorld* World = GetWorld();
		if (!NewPlayer)
		{
			OutError = "Couldn't make a local player of class " + GetNameSafe(PlayerClass);
		}
		else if (bSpawnPlayerController && InsertIndex != INDEX_NONE && World && World->GetNetMode() != NM_Client)
		{
			if (!NewPlayer->SpawnPlayActor(FString(), OutError, World))
			{
				// Undoes the add, so no player without a controller stays in the list after a
				// failed spawn.
				RemoveLocalPlayer(NewPlayer);
				NewPlayer = nullptr;
			}
		}
	}
	else
	{
		OutError = "Maximum number of players (" + std::to_string(MaxSplitscreenPlayers) + ") already created.  Unable to create more.";
	}

	if (!OutError.empty())
	{
		UE_LOG(LogPlayerManagement, Log, "UPlayer* creation failed with error: %s", OutError.c_str());
	}
	return NewPlayer;
}

int32 UGameInstance::AddLocalPlayer(ULocalPlayer* NewPlayer, int32 ControllerId)
{
	if (NewPlayer)
	{
		NewPlayer->SetControllerId(ControllerId);
	}
	// Controller index N is platform user N, as the default input device mapper numbers them.
	return AddLocalPlayer(NewPlayer, FPlatformUserId::CreateFromInternalId(ControllerId));
}

// Appends the player, links it to this instance and only then tells the viewport client and the
// listeners, who can already find it by index. A player already in the list gets its present index
// back, and nobody is notified twice.
int32 UGameInstance::AddLocalPlayer(ULocalPlayer* NewPlayer, FPlatformUserId UserId)
{
	if (!NewPlayer)
	{
		return INDEX_NONE;
	}
	auto Existing = std::find(LocalPlayers.begin(), LocalPlayers.end(), NewPlayer);
	if (Existing != LocalPlayers.end())
	{
		return int32(Existing - LocalPlayers.begin());
	}
	LocalPlayers.push_back(NewPlayer);
	const int32 InsertIndex = int32(LocalPlayers.size()) - 1;
	NewPlayer->OwningGameInstance = this;
	NewPlayer->PlayerAdded(GetGameViewportClient(), UserId);
	if (UGameViewportClient* Viewport = GetGameViewportClient())
	{
		Viewport->NotifyPlayerAdded(InsertIndex, NewPlayer);
	}
	OnLocalPlayerAddedEvent.Broadcast(NewPlayer);
	return InsertIndex;
}

// Takes the player out in steps: controller, list entry, viewport client, listeners. Returns false
// for null or for a player that is not in the list.
bool UGameInstance::RemoveLocalPlayer(ULocalPlayer* ExistingPlayer)
{
	auto It = std::find(LocalPlayers.begin(), LocalPlayers.end(), ExistingPlayer);
	if (!ExistingPlayer || It == LocalPlayers.end())
	{
		return false;
	}
	if (APlayerController* PC = ExistingPlayer->PlayerController.Get())
	{
		PC->Destroy();
	}
	ExistingPlayer->SwitchController(nullptr);

	// The controller's teardown may have changed the list; find the player again.
	It = std::find(LocalPlayers.begin(), LocalPlayers.end(), ExistingPlayer);
	const int32 OldIndex = It == LocalPlayers.end() ? INDEX_NONE : int32(It - LocalPlayers.begin());
	ExistingPlayer->PlayerRemoved();
	// If the controller's teardown has already dropped the player, there is no index to erase or
	// report, but the player is still unlinked and the removal event still goes out.
	if (OldIndex != INDEX_NONE)
	{
		LocalPlayers.erase(LocalPlayers.begin() + OldIndex);
		if (UGameViewportClient* Viewport = GetGameViewportClient())
		{
			Viewport->NotifyPlayerRemoved(OldIndex, ExistingPlayer);
		}
	}
	ExistingPlayer->ViewportClient = nullptr;
	UE_LOG(LogPlayerManagement, Verbose, "UGameInstance::RemovePlayer: Removed player %s with ControllerId %d at index %d (%d remaining players)",
		ExistingPlayer->GetName().c_str(), ExistingPlayer->GetControllerId(), OldIndex, GetNumLocalPlayers());
	OnLocalPlayerRemovedEvent.Broadcast(ExistingPlayer);
	// Cleared after the event, so listeners can still get from the player to its game instance.
	ExistingPlayer->OwningGameInstance = nullptr;
	return true;
}

ULocalPlayer* UGameInstance::GetLocalPlayerByIndex(const int32 Index) const
{
	return Index >= 0 && Index < GetNumLocalPlayers() ? LocalPlayers[size_t(Index)] : nullptr;
}

// Gives the first controller found in list order, which need not be the first player's: players
// with no controller in that world are passed over.
APlayerController* UGameInstance::GetFirstLocalPlayerController(const UWorld* World) const
{
	for (ULocalPlayer* Player : LocalPlayers)
	{
		if (APlayerController* PC = Player ? Player->GetPlayerController(World) : nullptr)
		{
			return PC;
		}
	}
	return nullptr;
}

ULocalPlayer* UGameInstance::FindLocalPlayerFromControllerId(const int32 ControllerId) const
{
	for (ULocalPlayer* Player : LocalPlayers)
	{
		if (Player && Player->GetControllerId() == ControllerId)
		{
			return Player;
		}
	}
	return nullptr;
}

ULocalPlayer* UGameInstance::FindLocalPlayerFromPlatformUserId(const FPlatformUserId UserId) const
{
	for (ULocalPlayer* Player : LocalPlayers)
	{
		if (Player && Player->GetPlatformUserId() == UserId)
		{
			return Player;
		}
	}
	return nullptr;
}

ULocalPlayer* UGameInstance::CreateLocalPlayer(FPlatformUserId UserId, FString& OutError, bool bSpawnPlayerController)
{
	// An invalid user's id is -1, which the call below would take as a request for any free
	// controller index.
	if (!UserId.IsValid())
	{
		OutError = "Cannot create a local player for an invalid platform user";
		return nullptr;
	}
	// Platform user N plays with controller index N, as the input-device mapper numbers them.
	return CreateLocalPlayer(UserId.GetInternalId(), OutError, bSpawnPlayerController);
}
