/*
 * Runs a network client inside the server's own process, with a game instance, world and net
 * driver of its own. Join builds that client side, then Connect makes the matching connection on
 * the server, points the two ends at each other and has the server spawn a player. AddLocalPlayer
 * does the same for a further player, with child connections below the first pair on both sides.
 * Leave closes the connection before the client's instance and world are torn down, and the
 * destructor calls it too.
 */
#include "Net/InProcessNetClient.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/NetConnection.h"
#include "Engine/NetDriver.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"

// On failure returns null with the reason in OutError. The half built client is destroyed on the
// way out, and its destructor takes down what was made so far.
TUniquePtr<FInProcessNetClient> FInProcessNetClient::Join(UWorld* InServerWorld, FString& OutError)
{
	OutError.clear();
	UNetDriver* ServerDriver = IsValid(InServerWorld) ? InServerWorld->GetNetDriver() : nullptr;
	if (!GEngine || !ServerDriver || !ServerDriver->IsServer() || !InServerWorld->GetAuthGameMode() || !InServerWorld->HasBegunPlay())
	{
		OutError = "there is no listen server to join (a world that listens, has a game mode and plays)";
		UE_LOG(LogNet, Warning, "Join failed: %s", OutError.c_str());
		return nullptr;
	}
	TUniquePtr<FInProcessNetClient> Client(new FInProcessNetClient());
	Client->ServerWorld = InServerWorld;

	// A class set on the engine wins; the base class is the fallback.
	UClass* InstanceClass = GEngine->GameInstanceClass.Get() ? GEngine->GameInstanceClass.Get() : UGameInstance::StaticClass();
	UGameInstance* Instance = NewObject<UGameInstance>(GEngine, InstanceClass);
	// Stored at once, so that Leave finds the instance if one of the later steps returns early.
	Client->GameInstance.Reset(Instance);
	Instance->InitializeStandalone();
	UWorld* World = Instance->GetWorld();
	if (!World)
	{
		OutError = "the client's world could not be made";
		return nullptr;
	}
	// Net mode and driver are set before Init and BeginPlay, so that code run by those already
	// sees a client world.
	World->SetNetMode(NM_Client);
	UNetDriver* Driver = NewObject<UNetDriver>(World);
	World->SetNetDriver(Driver);
	FNetDelegates::OnNetDriverCreated.Broadcast(World, Driver);
	Instance->Init();

	UClass* PlayerClass = GEngine->LocalPlayerClass.Get() ? GEngine->LocalPlayerClass.Get() : ULocalPlayer::StaticClass();
	ULocalPlayer* Player = NewObject<ULocalPlayer>(GEngine, PlayerClass);
	Instance->AddLocalPlayer(Player, 0);
	World->InitializeActorsForPlay();
	World->BeginPlay();

	UNetConnection* ClientEnd = NewObject<UNetConnection>(Driver);
	ClientEnd->Driver = Driver;
	ClientEnd->LocalPlayer = Player;
	Driver->ServerConnection = ClientEnd;
	Client->ServerConnection = ClientEnd;
	if (!Client->Connect(ClientEnd, nullptr, OutError))
	{
		return nullptr;
	}
	return Client;
}

// Makes the server's end for ClientEnd. With ServerParent, the new end becomes a child of that
// connection; without it, it joins the server driver's client connections.
bool FInProcessNetClient::Connect(UNetConnection* ClientEnd, UNetConnection* ServerParent, FString& OutError)
{
	UWorld* Server = ServerWorld.Get();
	UNetDriver* ServerDriver = Server ? Server->GetNetDriver() : nullptr;
	if (!ServerDriver)
	{
		OutError = "the server is gone";
		return false;
	}
	UNetConnection* ServerEnd = nullptr;
	if (ServerParent)
	{
		UChildConnection* Child = NewObject<UChildConnection>(ServerDriver);
		Child->Parent = ServerParent;
		ServerParent->Children.push_back(Child);
		ServerEnd = Child;
	}
	else
	{
		ServerEnd = NewObject<UNetConnection>(ServerDriver);
		ServerDriver->ClientConnections.push_back(ServerEnd);
	}
	ServerEnd->Driver = ServerDriver;
	// Both links are set before the spawn, so that the server can reach the client's end while it
	// makes the player.
	ServerEnd->Remote = ClientEnd;
	ClientEnd->Remote = ServerEnd;
	if (!Server->SpawnPlayActor(ServerEnd, ROLE_AutonomousProxy, FString(), OutError))
	{
		ClientEnd->Close();
		return false;
	}
	return true;
}

FInProcessNetClient::~FInProcessNetClient() { Leave(); }

// Can be called again: the handles are reset after use, so a second call, such as the
// destructor's, finds nothing to do.
void FInProcessNetClient::Leave()
{
	if (UNetConnection* Connection = ServerConnection.Get())
	{
		Connection->Close();
	}
	ServerConnection.Reset();
	if (UGameInstance* Instance = GameInstance.Get())
	{
		// Fetched before Shutdown, as the instance may not give it afterwards.
		UWorld* World = Instance->GetWorld();
		Instance->Shutdown();
		if (World)
		{
			World->DestroyWorld(true);
		}
		GameInstance.Reset();
	}
}

// Works only after Join and before Leave, while the first connection is open and still has its end
// on the server.
ULocalPlayer* FInProcessNetClient::AddLocalPlayer(FString& OutError)
{
	OutError.clear();
	UGameInstance* Instance = GameInstance.Get();
	UNetConnection* Parent = ServerConnection.Get();
	UNetConnection* ServerParent = Parent ? Parent->GetRemoteConnection() : nullptr;
	if (!Instance || !Parent || Parent->IsClosed() || !ServerParent || !GEngine)
	{
		OutError = "the client is not connected";
		return nullptr;
	}
	int32 ControllerId = 0;
	// Takes the lowest free controller id: with 0 and 2 in use, the new player gets 1.
	while (Instance->FindLocalPlayerFromControllerId(ControllerId))
	{
		++ControllerId;
	}
	UClass* PlayerClass = GEngine->LocalPlayerClass.Get() ? GEngine->LocalPlayerClass.Get() : ULocalPlayer::StaticClass();
	ULocalPlayer* Player = NewObject<ULocalPlayer>(GEngine, PlayerClass);
	Instance->AddLocalPlayer(Player, ControllerId);

	UChildConnection* Child = NewObject<UChildConnection>(Parent->Driver.Get());
	Child->Parent = Parent;
	Child->Driver = Parent->Driver;
	Child->LocalPlayer = Player;
	Parent->Children.push_back(Child);
	if (!Connect(Child, ServerParent, OutError))
	{
		// The player was added before connecting, so a refusal has to take it out again.
		Instance->RemoveLocalPlayer(Player);
		return nullptr;
	}
	return Player;
}

UGameInstance* FInProcessNetClient::GetGameInstance() const { return GameInstance.Get(); }

UWorld* FInProcessNetClient::GetWorld() const { return GameInstance ? GameInstance->GetWorld() : nullptr; }

ULocalPlayer* FInProcessNetClient::GetLocalPlayer(int32 Index) const { return GameInstance ? GameInstance->GetLocalPlayerByIndex(Index) : nullptr; }

UNetConnection* FInProcessNetClient::GetServerConnection() const { return ServerConnection.Get(); }

// The server's object for this client, within direct reach because both ends live in one process.
UNetConnection* FInProcessNetClient::GetConnectionOnServer() const
{
	UNetConnection* Connection = ServerConnection.Get();
	return Connection ? Connection->GetRemoteConnection() : nullptr;
}
