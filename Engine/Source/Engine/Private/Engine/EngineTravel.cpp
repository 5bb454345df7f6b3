// The engine's map loading and travel: a travel asked for during a frame
// runs at the start of the next one, and a map load replaces the context's
// world as a whole.

#include "Engine/Engine.h"

#include "Engine/CodeMap.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "GameFramework/Actor.h"
#include "GameFramework/PlayerController.h"
#include "HAL/IConsoleManager.h"
#include "Misc/StringUtils.h"
#include "UObject/Internal/SoftObject.h"

namespace
{
// "Map?Option?Option" -> "Map", "Option?Option".
void SplitURL(const FString& URL, FString& OutMap, FString& OutOptions)
{
	const FString Trimmed = URL.TrimStartAndEnd();
	if (!Trimmed.Split(TEXT("?"), &OutMap, &OutOptions))
	{
		OutMap = Trimmed;
		OutOptions.Reset();
	}
	OutMap = OutMap.TrimStartAndEnd();
}

// The engine's "open" command: travels the world it runs in (else the first game world) to the map.
FAutoConsoleCommandWithWorldAndArgs OpenCommand(TEXT("open"), TEXT("open <Map>[?Options]: travels the game to that map at the next frame."),
	FConsoleCommandWithWorldAndArgsDelegate::CreateLambda([](const TArray<FString>& Args, UWorld* InWorld) {
		if (!GEngine || Args.Num() == 0)
		{
			return;
		}
		UWorld* World = InWorld;
		if (!World || !GEngine->GetWorldContextFromWorld(World))
		{
			World = nullptr;
			for (FWorldContext* Context : GEngine->GetWorldContexts())
			{
				if (Context->World() && Context->World()->IsGameWorld())
				{
					World = Context->World();
					break;
				}
			}
		}
		GEngine->SetClientTravel(World, *FString::Join(Args, TEXT(" ")), TRAVEL_Absolute);
	}));
} // namespace

void UEngine::SetClientTravel(UWorld* InWorld, const TCHAR* NextURL, ETravelType InTravelType)
{
	FWorldContext* Context = GetWorldContextFromWorld(InWorld);
	if (!Context)
	{
		UE_LOG(LogLoad, Warning, "SetClientTravel: %s is in no world context; the travel to %s is dropped.", GetNameSafe(InWorld).c_str(),
			NextURL ? NextURL : "");
		return;
	}
	Context->TravelURL = NextURL ? FString(NextURL) : FString();
	Context->TravelType = InTravelType;
}

void UEngine::TickWorldTravel(FWorldContext& WorldContext, float)
{
	FString Error;
	if (!WorldContext.SeamlessTravelURL.IsEmpty())
	{
		const FString URL = WorldContext.SeamlessTravelURL;
		WorldContext.SeamlessTravelURL.Reset();
		FinishSeamlessTravel(WorldContext, URL, Error);
	}
	if (!WorldContext.TravelURL.IsEmpty())
	{
		// A travel asked for while this one loads (from a load event) waits for the next frame.
		const FString URL = WorldContext.TravelURL;
		WorldContext.TravelURL.Reset();
		if (!LoadMap(WorldContext, URL, Error))
		{
			UE_LOG(LogLoad, Warning, "Travel to %s failed: %s", URL.c_str(), Error.c_str());
		}
	}
}

bool UEngine::MakeSureMapNameIsValid(FString& InOutMapName) const
{
	const FString Name = InOutMapName.TrimStartAndEnd();
	if (Name.IsEmpty())
	{
		return false;
	}
	if (Name.StartsWith(TEXT("/")))
	{
		const FString Package = FPackageName::ObjectPathToPackageName(Name);
		if (!NorvaMaps::IsMapPackage(Package))
		{
			return false;
		}
		InOutMapName = Package;
		return true;
	}
	// A short name: the first registered map of that name, in path order.
	for (const FString& Package : FAssetStore::Get().GetPackagePaths())
	{
		if (FPackageName::GetShortName(Package).Equals(Name, ESearchCase::IgnoreCase) && NorvaMaps::IsMapPackage(Package))
		{
			InOutMapName = Package;
			return true;
		}
	}
	return false;
}

bool UEngine::LoadMap(FWorldContext& WorldContext, const FString& URL, FString& Error) { return LoadMapInternal(WorldContext, URL, Error, false); }

bool UEngine::LoadMapInternal(FWorldContext& WorldContext, const FString& URL, FString& Error, bool bSeamless)
{
	Error.Reset();
	FString MapName, Options;
	SplitURL(URL, MapName, Options);
	FString Package = MapName;
	if (!MakeSureMapNameIsValid(Package))
	{
		// Checked before anything is torn down: the game goes on in the world it has.
		Error = FString::Printf(TEXT("Failed to load package '%s'"), *MapName);
		UE_LOG(LogLoad, Warning, "%s", *Error);
		BroadcastTravelFailure(WorldContext.World(), bSeamless ? ETravelFailure::TravelFailure : ETravelFailure::PackageMissing, Error);
		return false;
	}

	if (!bSeamless)
	{
		FCoreUObjectDelegates::PreLoadMapWithContext.Broadcast(WorldContext, Package);
	}

	UGameInstance* GameInstance = WorldContext.OwningGameInstance;
	if (UWorld* OldWorld = WorldContext.World())
	{
		// The local players keep playing; their controllers go with the world.
		if (GameInstance)
		{
			for (ULocalPlayer* Player : TArray<ULocalPlayer*>(GameInstance->GetLocalPlayers()))
			{
				if (Player && Player->PlayerController && Player->PlayerController->GetWorld() == OldWorld)
				{
					Player->SwitchController(nullptr);
				}
			}
		}
		for (AActor* Actor : OldWorld->GetActorsSnapshot())
		{
			Actor->RouteEndPlay(EEndPlayReason::LevelTransition);
		}
		OldWorld->DestroyWorld(false);
		WorldContext.SetCurrentWorld(nullptr);
		// The old map's objects go before the new one is made: a map loaded again gets a fresh world.
		CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
	}

	const FString ObjectPath = Package + TEXT(".") + FPackageName::GetShortName(Package);
	UWorld* NewWorld = Cast<UWorld>(FAssetStore::Get().LoadAsset(ObjectPath));
	if (!NewWorld || NewWorld->IsTearingDown())
	{
		Error = FString::Printf(TEXT("Failed to load package '%s': it holds no world"), *Package);
		UE_LOG(LogLoad, Error, "%s", *Error);
		// The game keeps a world to run in: an empty one.
		NewWorld = UWorld::CreateWorld(EWorldType::Game, false);
		BroadcastTravelFailure(NewWorld, ETravelFailure::LoadMapFailure, Error);
		Package.Reset();
		Options.Reset();
	}
	NewWorld->AddToRoot();
	NewWorld->WorldType = EWorldType::Game;
	NewWorld->SetGameInstance(GameInstance);
	WorldContext.SetCurrentWorld(NewWorld);
	WorldContext.LastURL = Package.IsEmpty() ? FString() : (Options.IsEmpty() ? Package : Package + TEXT("?") + Options);
	if (!NewWorld->IsInitialized())
	{
		NewWorld->InitWorld();
	}
	NewWorld->InitializeActorsForPlay(Options);
	if (GameInstance && !GameInstance->IsDedicatedServerInstance())
	{
		for (ULocalPlayer* Player : TArray<ULocalPlayer*>(GameInstance->GetLocalPlayers()))
		{
			FString LoginError;
			if (Player && !Player->SpawnPlayActor(Options, LoginError, NewWorld))
			{
				UE_LOG(LogPlayerManagement, Error, "Couldn't spawn a player controller for %s in %s: %s", Player->GetName().c_str(),
					NewWorld->GetName().c_str(), LoginError.c_str());
			}
		}
	}
	NewWorld->BeginPlay();
	FCoreUObjectDelegates::PostLoadMapWithWorld.Broadcast(NewWorld);
	ForceGarbageCollection(true);
	return Error.IsEmpty();
}

bool UEngine::FinishSeamlessTravel(FWorldContext& WorldContext, const FString& URL, FString& Error)
{
	// The stand-in makes no transition map: the destination replaces the world as a hard travel does,
	// without the before-load event, which a seamless travel does not fire.
	return LoadMapInternal(WorldContext, URL, Error, true);
}

void UEngine::BroadcastTravelFailure(UWorld* InWorld, ETravelFailure::Type FailureType, const FString& ErrorString)
{
	UE_LOG(LogLoad, Warning, "Travel failure: %s, %s", ETravelFailure::ToString(FailureType), ErrorString.c_str());
	TravelFailureEvent.Broadcast(InWorld, FailureType, ErrorString);
}

void UEngine::BroadcastNetworkFailure(UWorld* World, UNetDriver* NetDriver, ENetworkFailure::Type FailureType, const FString& ErrorString)
{
	UE_LOG(LogNet, Warning, "Network failure: %s", ErrorString.c_str());
	NetworkFailureEvent.Broadcast(World, NetDriver, FailureType, ErrorString);
}

bool UWorld::SeamlessTravel(const FString& InURL, bool)
{
	FWorldContext* Context = GEngine ? GEngine->GetWorldContextFromWorld(this) : nullptr;
	if (!Context)
	{
		UE_LOG(LogWorld, Error, "SeamlessTravel: %s is in no world context.", GetName().c_str());
		return false;
	}
	if (!Context->SeamlessTravelURL.IsEmpty())
	{
		UE_LOG(LogWorld, Warning, "SeamlessTravel: a seamless travel to %s is already on its way.", Context->SeamlessTravelURL.c_str());
		return false;
	}
	FString MapName, Options;
	SplitURL(InURL, MapName, Options);
	FString Package = MapName;
	if (!GEngine->MakeSureMapNameIsValid(Package))
	{
		const FString Error = FString::Printf(TEXT("Unable to travel to '%s' - package is not a level"), *MapName);
		UE_LOG(LogWorld, Error, "%s", *Error);
		GEngine->BroadcastTravelFailure(this, ETravelFailure::TravelFailure, Error);
		return false;
	}
	Context->SeamlessTravelURL = InURL.TrimStartAndEnd();
	FWorldDelegates::OnSeamlessTravelStart.Broadcast(this, MapName);
	return true;
}

bool UWorld::IsInSeamlessTravel() const
{
	const FWorldContext* Context = GEngine ? GEngine->GetWorldContextFromWorld(this) : nullptr;
	return Context && !Context->SeamlessTravelURL.IsEmpty();
}
