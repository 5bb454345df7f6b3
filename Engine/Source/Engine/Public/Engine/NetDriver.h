#pragma once
// A world's network driver: it exists once the world takes part in a
// networked game. Both ends live in this process (FInProcessNetClient joins
// a client to a listen server), so "sending" is copying between the two
// worlds' objects at the driver's ticks:
// - TickDispatch (start of the server world's tick) runs the server calls
//   that clients queued, in order; a call that fails its validation is a
//   protocol violation and closes the connection it came over.
// - TickFlush (end of the server world's tick) replicates: each replicated
//   actor relevant to a connection gets its copy in that client's world
//   (with its replicated components), replicated properties are brought up
//   to the server's values under their conditions, and rep-notifies run on
//   the client's copies once all of them are up to date.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "UObject/Object.h"
#include "NetDriver.generated.h"

class AActor;
class UActorComponent;
class UNetConnection;
class UWorld;

UCLASS()
class UNetDriver : public UObject
{
	GENERATED_BODY()

public:
	/** On a client: the connection to the server. */
	UPROPERTY(Transient)
	TObjectPtr<UNetConnection> ServerConnection;
	/** On a server: a connection per joined machine. */
	UPROPERTY(Transient)
	TArray<UNetConnection*> ClientConnections;

	bool IsServer() const { return ServerConnection.Get() == nullptr; }
	UWorld* GetWorld() const override;

	/** Runs the server calls queued by clients (a server's driver; the world calls it as its tick starts). */
	void TickDispatch(float DeltaTime);
	/** Replicates to every open connection (a server's driver; the world calls it as its tick ends). */
	void TickFlush(float DeltaSeconds);

	/**
	 * A client's server call of Function on Object (an actor or one of its
	 * components) owned by Connection: queued for the server's copy of
	 * Object. False when the object has no copy there or the connection is closed.
	 */
	bool ProcessRemoteFunction(UObject* Object, UFunction* Function, UNetConnection* Connection, std::function<bool(UObject*)> Invoke);

	/** The client's copy of a server object on Connection's machine (actors and their replicated components); null when none. */
	UObject* FindClientObject(UNetConnection* Connection, const UObject* ServerObject) const;
	/** The server object that a client's object copies; null when none. */
	UObject* FindServerObject(const UObject* ClientObject) const;

private:
	friend class UNetConnection;
	struct FActorChannel
	{
		TWeakObjectPtr<AActor> ServerActor;
		TWeakObjectPtr<AActor> ClientActor;
		TArray<std::pair<TWeakObjectPtr<UActorComponent>, TWeakObjectPtr<UActorComponent>>> Components;
	};
	struct FQueuedCall
	{
		TWeakObjectPtr<UNetConnection> Connection;
		TWeakObjectPtr<UObject> Target;
		FName FunctionName;
		std::function<bool(UObject*)> Invoke;
	};
	struct FConnectionChannels
	{
		TWeakObjectPtr<UNetConnection> Connection;
		TArray<FActorChannel> Channels;
	};

	/** The other side of Object's pair in Entry: its client copy (bFromServer), else the server object it copies. */
	static UObject* FindPeer(const FConnectionChannels& Entry, const UObject* Object, bool bFromServer);
	FConnectionChannels* FindChannels(const UNetConnection* Connection);
	const FConnectionChannels* FindChannels(const UNetConnection* Connection) const;
	void ReplicateTo(UNetConnection* Connection);
	void CloseChannels(UNetConnection* Connection);

	TArray<FConnectionChannels> ChannelsByConnection;
	TArray<FQueuedCall> QueuedCalls;
};

struct FNetDelegates
{
	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnNetDriverCreated, UWorld*, UNetDriver*);
	/** A world got its network driver (UWorld::Listen). */
	inline static FOnNetDriverCreated OnNetDriverCreated;
};
