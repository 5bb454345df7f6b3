/*
 * Runs a listen server and a joined client in one process, so a test can set a value on the
 * server's object, run a frame and read the client's copy directly. The test component is attached
 * to player states, because every client receives those while only one client owns each.
 * ClientComponent finds the copy a client player owns, and CopyOf finds the copy of any server
 * component through the driver. Replication and client calls move only when a frame runs, so the
 * order of changes, frames and checks matters throughout.
 */
#include "NetTestTypes.h"

#include "Engine/LocalPlayer.h"
#include "Engine/NetConnection.h"
#include "Engine/NetDriver.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "Misc/OutputDevice.h"
#include "Net/InProcessNetClient.h"
#include "TestSupport/ScopedTestProject.h"

#include "Engine/Engine.h"
#include <gtest/gtest.h>

namespace
{
// A listen server (the engine's game, with its host player) and a client
// joined to it in the same process.
class FNetTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(Loop.Init());
		// The world has to be listening before the client can join;
		// NeedsAListeningServerWithAGameMode shows the refusal otherwise.
		ASSERT_TRUE(Loop.GetWorld()->Listen());
		FString Error;
		Client = FInProcessNetClient::Join(Loop.GetWorld(), Error);
		ASSERT_TRUE(Client) << Error;
	}
	void TearDown() override
	{
		// The client is joined to the loop's world, so it goes before the loop shuts that world
		// down.
		Client.reset();
		Loop.Exit();
	}

	/** The server's player state of a connection (or of the host with null), given a test component. */
	UNetTestComponent* AddServerComponent(APlayerController* PC)
	{
		APlayerState* State = PC ? PC->GetPlayerState<APlayerState>() : nullptr;
		if (!State)
		{
			return nullptr;
		}
		// Created with the player state as its outer, which makes that actor the component's owner
		// and so decides who counts as owner for the conditions and server calls.
		UNetTestComponent* Component = NewObject<UNetTestComponent>(State, UNetTestComponent::StaticClass(), FName("Test"));
		Component->RegisterComponent();
		return Component;
	}
	// Goes from the local player through its controller to the player state, and gives null if any
	// link has not arrived yet, so call it after a Frame.
	static UNetTestComponent* ClientComponent(ULocalPlayer* Player)
	{
		APlayerController* PC = Player ? Player->PlayerController.Get() : nullptr;
		APlayerState* State = PC ? PC->GetPlayerState<APlayerState>() : nullptr;
		return State ? State->FindComponentByClass<UNetTestComponent>() : nullptr;
	}
	void Frame() { Loop.RunFrames(1, 0.1); }

	const FScopedTestProject Project;
	FEngineLoop Loop;
	TUniquePtr<FInProcessNetClient> Client;
};

// Needed for components the client does not own, such as the host's, which ClientComponent cannot
// reach. It asks each connection for its copy and takes the one living in the given world; null
// means there is no such copy.
UNetTestComponent* CopyOf(UWorld* ClientWorld, const UNetTestComponent* Server)
{
	UNetDriver* Driver = Server->GetWorld()->GetNetDriver();
	for (UNetConnection* Connection : Driver->ClientConnections)
	{
		if (UObject* Copy = Driver->FindClientObject(Connection, Server); Copy && Copy->GetWorld() == ClientWorld)
		{
			return Cast<UNetTestComponent>(Copy);
		}
	}
	return nullptr;
}
} // namespace

TEST_F(FNetTest, ClientGetsItsControllerAndEveryPlayerStateAsProxies)
{
	UNetConnection* OnServer = Client->GetConnectionOnServer();
	ASSERT_NE(OnServer, nullptr);
	APlayerController* RemotePC = OnServer->PlayerController.Get();
	ASSERT_NE(RemotePC, nullptr);
	EXPECT_EQ(RemotePC->GetWorld(), Loop.GetWorld());
	EXPECT_EQ(RemotePC->GetNetConnection(), OnServer);
	EXPECT_EQ(RemotePC->GetRemoteRole(), ROLE_AutonomousProxy);
	EXPECT_FALSE(RemotePC->IsLocalController());
	EXPECT_EQ(Loop.GetWorld()->GetNetMode(), NM_ListenServer);
	EXPECT_EQ(Client->GetWorld()->GetNetMode(), NM_Client);

	// The server side is complete after the join; the client's side is checked only after a frame
	// has replicated it.
	Frame();
	ULocalPlayer* Player = Client->GetLocalPlayer();
	APlayerController* ClientPC = Player->PlayerController.Get();
	ASSERT_NE(ClientPC, nullptr);
	EXPECT_EQ(ClientPC->GetWorld(), Client->GetWorld());
	EXPECT_EQ(ClientPC->GetLocalRole(), ROLE_AutonomousProxy);
	EXPECT_EQ(ClientPC->GetNetConnection(), Client->GetServerConnection());
	EXPECT_TRUE(ClientPC->IsLocalController());
	APlayerState* ClientState = ClientPC->GetPlayerState<APlayerState>();
	ASSERT_NE(ClientState, nullptr);
	EXPECT_EQ(ClientState->GetWorld(), Client->GetWorld());
	// The client drives its controller, but even its own player state is only a simulated proxy.
	EXPECT_EQ(ClientState->GetLocalRole(), ROLE_SimulatedProxy);
	EXPECT_FALSE(ClientState->HasAuthority());
	EXPECT_EQ(ClientState->GetOwner(), ClientPC);
	EXPECT_EQ(ClientState->GetPlayerId(), RemotePC->GetPlayerState<APlayerState>()->GetPlayerId());

	// The host's controller stays on the server; its player state comes over without an owner.
	int32 Controllers = 0;
	int32 States = 0;
	for (AActor* Actor : Client->GetWorld()->GetActorsSnapshot())
	{
		// The comparison adds 0 or 1. Leaving out actors with authority limits the count to
		// controllers that came from the server.
		Controllers += Actor->IsA<APlayerController>() && !Actor->HasAuthority();
		States += Actor->IsA<APlayerState>();
	}
	EXPECT_EQ(Controllers, 1);
	// One for the host and one for this client.
	EXPECT_EQ(States, 2);
}

TEST_F(FNetTest, PropertiesFollowTheirConditionsAndNotifyOnChange)
{
	UNetTestComponent* Remote = AddServerComponent(Client->GetConnectionOnServer()->PlayerController.Get());
	UNetTestComponent* Host = AddServerComponent(Loop.GetFirstLocalPlayer()->PlayerController.Get());
	ASSERT_TRUE(Remote && Host);
	// Set before the component is first sent. The client's copy starts at 0, so the arriving 5
	// counts as a change and is notified.
	Remote->Counter = 5;
	Remote->OwnerNote = "mine";
	Remote->OthersNote = "theirs";
	Host->OwnerNote = "host's own";
	Host->OthersNote = "host for others";
	Frame();

	UNetTestComponent* Own = ClientComponent(Client->GetLocalPlayer());
	ASSERT_NE(Own, nullptr);
	EXPECT_EQ(Own->GetOwnerRole(), ROLE_SimulatedProxy);
	EXPECT_EQ(Own->Counter, 5);
	EXPECT_EQ(Own->OwnerNote, "mine");
	// The client owns this component, so the value meant for the others is withheld and keeps its
	// empty default. The host's copy below shows the reverse.
	EXPECT_EQ(Own->OthersNote, "");
	EXPECT_EQ(Own->Heard, (TArray<FString>{"Counter 5"}));
	UNetTestComponent* HostCopy = CopyOf(Client->GetWorld(), Host);
	ASSERT_NE(HostCopy, nullptr);
	EXPECT_EQ(HostCopy->OwnerNote, "");
	EXPECT_EQ(HostCopy->OthersNote, "host for others");

	// Nothing changed: no notice; a change: one.
	Frame();
	Remote->Counter = 6;
	Frame();
	// The idle frame in between added no entry, so the list has exactly one line per change.
	EXPECT_EQ(Own->Heard, (TArray<FString>{"Counter 5", "Counter 6"}));
}

TEST_F(FNetTest, FastArraySendsAddedChangedAndRemovedItems)
{
	UNetTestComponent* Remote = AddServerComponent(Client->GetConnectionOnServer()->PlayerController.Get());
	ASSERT_NE(Remote, nullptr);
	Remote->List.Items.push_back({});
	Remote->List.Items.back().Value = 1;
	// Marking gives the item its identity and version for the delta, so the value is set first and
	// the mark follows.
	Remote->List.MarkItemDirty(Remote->List.Items.back());
	Remote->List.Items.push_back({});
	Remote->List.Items.back().Value = 2; // never marked: not sent
	Frame();
	UNetTestComponent* Own = ClientComponent(Client->GetLocalPlayer());
	ASSERT_NE(Own, nullptr);
	EXPECT_EQ(Own->Heard, (TArray<FString>{"Add 1"}));
	ASSERT_EQ(Own->List.Items.size(), 1u);
	// The client's list still points at the client's component, so its callbacks write to that
	// component's Heard list.
	EXPECT_EQ(Own->List.Owner, Own);

	// The item has been in the server's list since the start, but the client has not seen it, so
	// it arrives as an add and not as a change.
	Remote->List.MarkItemDirty(Remote->List.Items[1]);
	Remote->List.Items[0].Value = 10; // changed but not marked: stays
	Frame();
	EXPECT_EQ(Own->Heard, (TArray<FString>{"Add 1", "Add 2"}));
	Remote->List.MarkItemDirty(Remote->List.Items[0]);
	Frame();
	EXPECT_EQ(Own->Heard, (TArray<FString>{"Add 1", "Add 2", "Change 10"}));
	Remote->List.Items.erase(Remote->List.Items.begin() + 1);
	// A removed item is no longer there to be marked, so the array itself is marked and the client
	// works out what is missing.
	Remote->List.MarkArrayDirty();
	Frame();
	// The callback runs before the removal, so the item can still report its value 2.
	EXPECT_EQ(Own->Heard, (TArray<FString>{"Add 1", "Add 2", "Change 10", "Remove 2"}));
	ASSERT_EQ(Own->List.Items.size(), 1u);
	EXPECT_EQ(Own->List.Items[0].Value, 10);
}

TEST_F(FNetTest, ServerCallsRunOnTheServerAndAFailedValidationDropsTheConnection)
{
	APlayerController* RemotePC = Client->GetConnectionOnServer()->PlayerController.Get();
	UNetTestComponent* Remote = AddServerComponent(RemotePC);
	UNetTestComponent* Host = AddServerComponent(Loop.GetFirstLocalPlayer()->PlayerController.Get());
	Frame();
	UNetTestComponent* Own = ClientComponent(Client->GetLocalPlayer());
	ASSERT_NE(Own, nullptr);

	// On the server's side a call runs at once.
	Host->ServerSetCounter(3);
	EXPECT_EQ(Host->Counter, 3);
	// A client's call is queued and runs at the server's next tick, then the result comes back.
	Own->ServerSetCounter(7);
	// Both calls wait in the queue and run in order, so the counter ends at 8. Nothing changes on
	// either side until the frame runs.
	Own->ServerSetCounter(8);
	EXPECT_EQ(Remote->Counter, 0);
	EXPECT_EQ(Own->Counter, 0);
	Frame();
	EXPECT_EQ(Remote->Counter, 8);
	EXPECT_EQ(Own->Counter, 8);

	// A player state the client does not own takes no calls from it.
	FScopedOutputDeviceCapture Log;
	// The call is dropped with a warning on the client's side and the connection stays open,
	// unlike the failed validation below.
	CopyOf(Client->GetWorld(), Host)->ServerSetCounter(9);
	Frame();
	EXPECT_EQ(Host->Counter, 3);
	EXPECT_EQ(Log.Count("No owning connection"), 1);

	// The controller is destroyed along with the connection, so it is watched through a weak
	// pointer.
	const TWeakObjectPtr<APlayerController> WeakRemotePC = RemotePC;
	TArray<FString> Failures;
	// The handler captures a local array by reference, so it has to be removed before this test
	// returns.
	const FDelegateHandle FailureHandle = GEngine->OnNetworkFailure().AddLambda(
		[&Failures](UWorld* World, UNetDriver* Driver, ENetworkFailure::Type Type, const FString&) {
			Failures.Add(GetNameSafe(World) + (Driver == World->GetNetDriver() ? ":its driver:" : ":another driver:") + FString::FromInt(int32(Type)));
		});
	// The validation accepts only values of 0 and above, so -1 counts as a protocol violation and
	// closes the connection.
	Own->ServerSetCounter(-1);
	Own->ServerSetCounter(11); // after the violation nothing more runs
	Frame();
	GEngine->OnNetworkFailure().Remove(FailureHandle);
	// The client's game hears that it lost its connection, once.
	EXPECT_EQ(Failures, (TArray<FString>{GetNameSafe(Client->GetWorld()) + ":its driver:" + FString::FromInt(int32(ENetworkFailure::ConnectionLost))}));
	EXPECT_TRUE(Client->GetServerConnection()->IsClosed());
	EXPECT_TRUE(Client->GetConnectionOnServer()->IsClosed());
	EXPECT_FALSE(WeakRemotePC.IsValid());
	EXPECT_NE(Remote->Counter, 11);
	EXPECT_EQ(Log.Count("protocol violation"), 1);
	EXPECT_TRUE(Loop.GetWorld()->GetNetDriver()->ClientConnections.empty());
	// A closed connection sends nothing.
	Own->ServerSetCounter(12);
	Frame();
	// The copy keeps the last value it received before the connection closed.
	EXPECT_EQ(Own->Counter, 8);
}

TEST_F(FNetTest, SplitScreenPlayerJoinsOverAChildConnection)
{
	FString Error;
	ULocalPlayer* Second = Client->AddLocalPlayer(Error);
	ASSERT_NE(Second, nullptr) << Error;
	UNetConnection* Parent = Client->GetConnectionOnServer();
	ASSERT_EQ(Parent->Children.size(), 1u);
	UChildConnection* Child = Parent->Children[0];
	EXPECT_EQ(Child->GetParentConnection(), Parent);
	// Only a child connection returns itself here; the parent gives null, which is how the two are
	// told apart.
	EXPECT_EQ(Child->GetUChildConnection(), Child);
	EXPECT_EQ(Parent->GetUChildConnection(), nullptr);
	UNetTestComponent* SecondRemote = AddServerComponent(Child->PlayerController.Get());
	ASSERT_NE(SecondRemote, nullptr);
	SecondRemote->OwnerNote = "second";
	Frame();

	UNetTestComponent* SecondOwn = ClientComponent(Second);
	ASSERT_NE(SecondOwn, nullptr);
	// The client mirrors the server's structure: its second player talks through a child of its
	// own server connection.
	EXPECT_EQ(Second->PlayerController->GetNetConnection(), Client->GetServerConnection()->Children[0]);
	EXPECT_EQ(SecondOwn->OwnerNote, "second");
	// The call travels over the child connection and is accepted because the second player owns
	// this component.
	SecondOwn->ServerSetCounter(4);
	Frame();
	EXPECT_EQ(SecondRemote->Counter, 4);

	// Closing the machine's connection takes both of its players out.
	const TWeakObjectPtr<APlayerController> SecondPC = Child->PlayerController.Get();
	Client->Leave();
	EXPECT_TRUE(Child->IsClosed());
	EXPECT_FALSE(SecondPC.IsValid());
}

TEST(NetJoinTest, LoginAndSpawnEventsTellOfTheRemotePlayer)
{
	const FScopedTestProject Project;
	FEngineLoop Loop;
	ASSERT_TRUE(Loop.Init());
	ASSERT_TRUE(Loop.GetWorld()->Listen());
	TArray<APlayerController*> LoggedIn;
	TArray<FString> Spawned;
	const FDelegateHandle Login = FGameModeEvents::GameModePostLoginEvent.AddLambda([&](AGameModeBase*, APlayerController* PC) { LoggedIn.push_back(PC); });
	// Added after the loop's start, so the host's own actors are not recorded and the list holds
	// just what the join spawned.
	const FDelegateHandle Spawn = Loop.GetWorld()->AddOnActorSpawnedHandler(
		UWorld::FOnActorSpawned::FDelegate::CreateLambda([&](AActor* Actor) { Spawned.push_back(Actor->GetClass()->GetName()); }));
	FString Error;
	TUniquePtr<FInProcessNetClient> Client = FInProcessNetClient::Join(Loop.GetWorld(), Error);
	ASSERT_TRUE(Client) << Error;
	ASSERT_EQ(LoggedIn.size(), 1u);
	EXPECT_EQ(LoggedIn[0], Client->GetConnectionOnServer()->PlayerController.Get());
	EXPECT_EQ(Spawned, (TArray<FString>{"PlayerController", "PlayerState"}));
	// The login event is static and outlives this test, while the lambda refers to locals, so it
	// must be removed.
	FGameModeEvents::GameModePostLoginEvent.Remove(Login);
	Loop.GetWorld()->RemoveOnActorSpawnedHandler(Spawn);
	Client.reset();
	Loop.Exit();
}

TEST(NetJoinTest, NeedsAListeningServerWithAGameMode)
{
	const FScopedTestProject Project;
	FEngineLoop Loop;
	ASSERT_TRUE(Loop.Init());
	FString Error;
	// The engine is running but Listen was not called, so the join returns null and explains
	// itself in Error.
	EXPECT_EQ(FInProcessNetClient::Join(Loop.GetWorld(), Error), nullptr);
	EXPECT_FALSE(Error.empty());
	EXPECT_EQ(FInProcessNetClient::Join(nullptr, Error), nullptr);
	Loop.Exit();
}

TEST_F(FNetTest, AClientThatLeavesOnItsOwnHearsNoNetworkFailure)
{
	int32 Failures = 0;
	const FDelegateHandle FailureHandle =
		GEngine->OnNetworkFailure().AddLambda([&Failures](UWorld*, UNetDriver*, ENetworkFailure::Type, const FString&) { ++Failures; });
	Frame();
	Client.reset();
	// Gives a failure reported late, during the server's next frame, the chance to be counted.
	Frame();
	GEngine->OnNetworkFailure().Remove(FailureHandle);
	EXPECT_EQ(Failures, 0);
}
