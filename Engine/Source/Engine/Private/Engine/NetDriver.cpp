/*
 * Replicates a server's world to client worlds that can be reached directly through object
 * pointers, copying from object to object instead of sending packets. Each TickFlush brings the
 * open client connections up to date through ReplicateTo, which opens and closes channels, copies
 * properties, attaches controllers and then runs the notifies. The channels pair server objects
 * with client copies, and both directions of lookup depend on them: property references go from
 * server to client, remote calls from client to server. Those calls are queued by
 * ProcessRemoteFunction and run in the next TickDispatch.
 */
#include "Engine/NetDriver.h"

#include "Components/ActorComponent.h"
#include "Engine/LocalPlayer.h"
#include "Engine/NetConnection.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "GameFramework/PlayerController.h"
#include "Net/UnrealNetwork.h"

#include <algorithm>

namespace
{
// The connection of the machine that owns Actor, as the server sees it; null when no machine does.
UNetConnection* OwningMachine(const AActor* Actor)
{
	UNetConnection* Connection = Actor ? Actor->GetNetConnection() : nullptr;
	// Goes up to the parent connection, so all players of a split-screen machine count as the same
	// owner.
	return Connection ? Connection->GetParentConnection() : nullptr;
}

struct FPendingNotify
{
	// Weak, because an earlier notify may destroy the object before its turn comes.
	TWeakObjectPtr<UObject> Object;
	FName Function;
};

// Brings Client's replicated properties up to Server's; notifies are collected, not run.
void ReplicateObject(const UObject* Server, UObject* Client, bool bOwner, const FNetObjectMapper& Map, TArray<FPendingNotify>& Notifies)
{
	TArray<FLifetimeProperty> Props;
	if (const AActor* Actor = Cast<AActor>(Server))
	{
		Actor->GetLifetimeReplicatedProps(Props);
	}
	else if (const UActorComponent* Component = Cast<UActorComponent>(Server))
	{
		Component->GetLifetimeReplicatedProps(Props);
	}
	for (const FLifetimeProperty& Prop : Props)
	{
		// Only these two conditions are told apart; a property with another condition goes to
		// every connection that has the object.
		if ((Prop.Condition == COND_OwnerOnly && !bOwner) || (Prop.Condition == COND_SkipOwner && bOwner) || !Prop.Replicate)
		{
			continue;
		}
		// A false result ends the property here, so its notify is not queued.
		if (!Prop.Replicate(Server, Client, Map))
		{
			continue;
		}
		const FProperty* Reflected = Client->GetClass()->FindPropertyByName(Prop.PropertyName);
		if (Reflected && Reflected->HasAnyPropertyFlags(CPF_RepNotify))
		{
			Notifies.push_back({Client, FName(Reflected->GetMetaData(FName("RepNotifyFunc")))});
		}
	}
}
} // namespace

UWorld* UNetDriver::GetWorld() const { return GetTypedOuter<UWorld>(); }

// The pointer leads into ChannelsByConnection and is good only until an entry is added or removed
// there.
UNetDriver::FConnectionChannels* UNetDriver::FindChannels(const UNetConnection* Connection)
{
	for (FConnectionChannels& Entry : ChannelsByConnection)
	{
		if (Entry.Connection.Get() == Connection)
		{
			return &Entry;
		}
	}
	return nullptr;
}

const UNetDriver::FConnectionChannels* UNetDriver::FindChannels(const UNetConnection* Connection) const
{
	return const_cast<UNetDriver*>(this)->FindChannels(Connection);
}

// Forgets everything kept for the connection, including calls still waiting to run. Entries whose
// connection object no longer exists are swept out in the same pass.
void UNetDriver::CloseChannels(UNetConnection* Connection)
{
	ChannelsByConnection.erase(std::remove_if(ChannelsByConnection.begin(), ChannelsByConnection.end(),
								   [Connection](const FConnectionChannels& E) { return !E.Connection.IsValid() || E.Connection.Get() == Connection; }),
		ChannelsByConnection.end());
	QueuedCalls.erase(std::remove_if(QueuedCalls.begin(), QueuedCalls.end(),
						  [Connection](const FQueuedCall& C) { return !C.Connection.IsValid() || C.Connection.Get() == Connection; }),
		QueuedCalls.end());
}

// Finds the other half of a pair, among actors and their components; bFromServer tells which half
// Object is. Object must not be null, since a dead weak pointer also reads as null and would
// match; both callers test for this.
UObject* UNetDriver::FindPeer(const FConnectionChannels& Entry, const UObject* Object, bool bFromServer)
{
	// Each channel pairs a server object (first) with its client copy (second).
	const auto Match = [Object, bFromServer](const UObject* Server, const UObject* Client) -> UObject* {
		return const_cast<UObject*>((bFromServer ? Server : Client) == Object ? (bFromServer ? Client : Server) : nullptr);
	};
	for (const FActorChannel& Channel : Entry.Channels)
	{
		if (UObject* Peer = Match(Channel.ServerActor.Get(), Channel.ClientActor.Get()))
		{
			return Peer;
		}
		for (const auto& [Server, Client] : Channel.Components)
		{
			if (UObject* Peer = Match(Server.Get(), Client.Get()))
			{
				return Peer;
			}
		}
	}
	return nullptr;
}

UObject* UNetDriver::FindClientObject(UNetConnection* Connection, const UObject* ServerObject) const
{
	// Channels are kept per machine, so a child connection is looked up by its parent.
	const FConnectionChannels* Entry = Connection ? FindChannels(Connection->GetParentConnection()) : nullptr;
	return Entry && ServerObject ? FindPeer(*Entry, ServerObject, true) : nullptr;
}

UObject* UNetDriver::FindServerObject(const UObject* ClientObject) const
{
	// A server object has a copy for each connection, but a copy belongs to one connection only,
	// so the first match is the answer.
	for (const FConnectionChannels& Entry : ChannelsByConnection)
	{
		if (UObject* Server = ClientObject ? FindPeer(Entry, ClientObject, false) : nullptr)
		{
			return Server;
		}
	}
	return nullptr;
}

// Runs first on the client's driver, which passes the call to the server's driver, and there it is
// queued. True means only that it was queued; whether Invoke accepts it is known in TickDispatch.
bool UNetDriver::ProcessRemoteFunction(UObject* Object, UFunction* Function, UNetConnection* Connection, std::function<bool(UObject*)> Invoke)
{
	if (!Object || !Function || !Connection || Connection->IsClosed())
	{
		return false;
	}
	if (!IsServer())
	{
		// A client's call goes to the server's end of the connection.
		UNetConnection* ServerEnd = Connection->GetRemoteConnection();
		UNetDriver* ServerDriver = ServerEnd ? ServerEnd->Driver.Get() : nullptr;
		// The test against this driver keeps the call from being passed to itself without end.
		return ServerDriver && ServerDriver != this && ServerDriver->ProcessRemoteFunction(Object, Function, ServerEnd, std::move(Invoke));
	}
	// Object is still the client's copy here; the channels give the server object that the call is
	// meant for.
	UObject* Target = FindServerObject(Object);
	if (!Target)
	{
		UE_LOG(LogNet, Warning, "%s: the server has no %s to call %s on", Connection->GetName().c_str(), Object->GetName().c_str(), Function->GetName().c_str());
		return false;
	}
	QueuedCalls.push_back({Connection->GetParentConnection(), Target, Function->GetFName(), std::move(Invoke)});
	return true;
}

void UNetDriver::TickDispatch(float)
{
	TArray<FQueuedCall> Calls;
	// The queue is emptied by the swap, so calls that arrive while these run wait for the next
	// tick, and CloseChannels can edit the queue without disturbing this loop.
	Calls.swap(QueuedCalls);
	for (FQueuedCall& Call : Calls)
	{
		UNetConnection* Connection = Call.Connection.Get();
		UObject* Target = Call.Target.Get();
		// Tested for each call, because an earlier one in the batch may have closed the connection
		// or destroyed the target.
		if (!Connection || Connection->IsClosed() || !Target)
		{
			continue;
		}
		if (!Call.Invoke(Target))
		{
			UE_LOG(LogNet, Warning, "%s: the call of %s on %s failed its validation: protocol violation, closing the connection", Connection->GetName().c_str(),
				Call.FunctionName.ToString().c_str(), Target->GetName().c_str());
			Connection->Close();
		}
	}
}

void UNetDriver::TickFlush(float)
{
	// Goes over a copy, since closing a connection takes it out of ClientConnections.
	for (UNetConnection* Connection : TArray<UNetConnection*>(ClientConnections))
	{
		if (IsValid(Connection) && !Connection->IsClosed())
		{
			ReplicateTo(Connection);
		}
	}
}

// Brings one client's world up to date in fixed steps: choose the actors, drop old copies, spawn
// new ones, pair components, copy properties, attach controllers, run notifies. Later steps rely
// on the pairs made by earlier ones.
void UNetDriver::ReplicateTo(UNetConnection* Connection)
{
	UWorld* ServerWorld = GetWorld();
	UNetConnection* ClientEnd = Connection->GetRemoteConnection();
	UNetDriver* ClientDriver = ClientEnd ? ClientEnd->Driver.Get() : nullptr;
	UWorld* ClientWorld = ClientDriver ? ClientDriver->GetWorld() : nullptr;
	if (!ServerWorld || !ClientWorld || ClientWorld->IsTearingDown())
	{
		return;
	}
	FConnectionChannels* Entry = FindChannels(Connection);
	if (!Entry)
	{
		ChannelsByConnection.push_back({Connection, {}});
		Entry = &ChannelsByConnection.back();
	}

	// Which actors this machine hears of.
	TArray<AActor*> Relevant;
	for (AActor* Actor : ServerWorld->GetActorsSnapshot())
	{
		if (Actor->GetIsReplicated() && !Actor->IsActorBeingDestroyed() && (!Actor->bOnlyRelevantToOwner || OwningMachine(Actor) == Connection))
		{
			Relevant.push_back(Actor);
		}
	}
	// Copies of actors that went away (or out of relevance) go too.
	for (size_t Index = Entry->Channels.size(); Index-- > 0;)
	{
		FActorChannel& Channel = Entry->Channels[Index];
		AActor* Server = Channel.ServerActor.Get();
		// A channel also goes when only the client's copy has died. If the server's actor is still
		// relevant, the next step finds it unknown and spawns a new copy.
		if (!Server || std::find(Relevant.begin(), Relevant.end(), Server) == Relevant.end() || !Channel.ClientActor.IsValid())
		{
			if (AActor* Client = Channel.ClientActor.Get(); Client && !Client->IsActorBeingDestroyed())
			{
				ClientWorld->DestroyActor(Client);
			}
			Entry->Channels.erase(Entry->Channels.begin() + ptrdiff_t(Index));
		}
	}
	// New actors get their copy.
	TArray<AActor*> Opened;
	for (AActor* Actor : Relevant)
	{
		const bool bKnown = std::any_of(Entry->Channels.begin(), Entry->Channels.end(), [Actor](const FActorChannel& C) { return C.ServerActor.Get() == Actor; });
		if (bKnown)
		{
			continue;
		}
		FActorSpawnParameters Params;
		Params.bRemoteOwned = true;
		AActor* Copy = ClientWorld->SpawnActor(Actor->GetClass(), Params);
		if (!Copy)
		{
			continue;
		}
		// Only the machine that owns the actor gets the autonomous role; on others the copy keeps
		// the role it was spawned with.
		if (Actor->GetRemoteRole() == ROLE_AutonomousProxy && OwningMachine(Actor) == Connection)
		{
			Copy->Role = ROLE_AutonomousProxy;
		}
		Entry->Channels.push_back({Actor, Copy, {}});
		// Remembered so that controllers among the new copies can be attached once their
		// properties are in.
		Opened.push_back(Copy);
	}
	// Replicated components get their copy on the actor's copy (the same name: default components exist already).
	for (FActorChannel& Channel : Entry->Channels)
	{
		AActor* Server = Channel.ServerActor.Get();
		AActor* Client = Channel.ClientActor.Get();
		// Pairs with a dead half are dropped first; a server component that is still valid is then
		// paired anew below.
		Channel.Components.erase(std::remove_if(Channel.Components.begin(), Channel.Components.end(),
									 [](const auto& Pair) { return !IsValid(Pair.first.Get()) || !IsValid(Pair.second.Get()); }),
			Channel.Components.end());
		for (UActorComponent* Component : Server->GetComponents())
		{
			if (!IsValid(Component) || !Component->GetIsReplicated()
				|| std::any_of(Channel.Components.begin(), Channel.Components.end(), [Component](const auto& P) { return P.first.Get() == Component; }))
			{
				continue;
			}
			UActorComponent* Copy = nullptr;
			for (UActorComponent* Existing : Client->GetComponents())
			{
				// The class must match as well as the name, so that properties are copied between
				// objects of the same type.
				if (Existing && Existing->GetFName() == Component->GetFName() && Existing->GetClass() == Component->GetClass())
				{
					Copy = Existing;
				}
			}
			if (!Copy)
			{
				Copy = NewObject<UActorComponent>(Client, Component->GetClass(), Component->GetFName());
				if (Copy)
				{
					Copy->RegisterComponent();
				}
			}
			if (Copy)
			{
				Channel.Components.emplace_back(Component, Copy);
			}
		}
	}

	// Properties, then the notices: a notice sees every copy up to date.
	const FNetObjectMapper Map = [this, Connection](const UObject* ServerObject) { return FindClientObject(Connection, ServerObject); };
	TArray<FPendingNotify> Notifies;
	// Works on a copy of the channels, so changes to the list while properties are written do not
	// disturb the loop.
	for (const FActorChannel& Channel : TArray<FActorChannel>(Entry->Channels))
	{
		AActor* Server = Channel.ServerActor.Get();
		AActor* Client = Channel.ClientActor.Get();
		if (!Server || !Client)
		{
			continue;
		}
		const bool bOwner = OwningMachine(Server) == Connection;
		ReplicateObject(Server, Client, bOwner, Map, Notifies);
		for (const auto& [ServerComponent, ClientComponent] : Channel.Components)
		{
			if (ServerComponent.IsValid() && ClientComponent.IsValid())
			{
				ReplicateObject(ServerComponent.Get(), ClientComponent.Get(), bOwner, Map, Notifies);
			}
		}
	}
	// A machine's own new controllers go to its local players.
	for (AActor* Copy : Opened)
	{
		APlayerController* ClientPC = Cast<APlayerController>(Copy);
		APlayerController* ServerPC = Cast<APlayerController>(FindServerObject(Copy));
		// Uses the controller's own connection and not its parent, so with split screen each
		// controller reaches its own player's client end.
		UNetConnection* ServerSide = ServerPC ? ServerPC->NetConnection.Get() : nullptr;
		UNetConnection* ClientSide = ServerSide ? ServerSide->GetRemoteConnection() : nullptr;
		if (ClientPC && ClientSide)
		{
			// Set before SetPlayer, so the controller already has its connection when it gets its
			// player.
			ClientPC->NetConnection = ClientSide;
			if (ULocalPlayer* LocalPlayer = Cast<ULocalPlayer>(ClientSide->LocalPlayer.Get()))
			{
				ClientPC->SetPlayer(LocalPlayer);
			}
		}
	}
	// Runs after the controllers are attached, so a notify finds a new controller with its player
	// in place.
	for (const FPendingNotify& Notify : Notifies)
	{
		UObject* Object = Notify.Object.Get();
		UFunction* Function = Object ? Object->FindFunction(Notify.Function) : nullptr;
		if (!Function)
		{
			if (Object)
			{
				UE_LOG(LogNet, Error, "%s has no rep-notify function %s", Object->GetName().c_str(), Notify.Function.ToString().c_str());
			}
			continue;
		}
		Object->ProcessEvent(Function, nullptr);
	}
}
