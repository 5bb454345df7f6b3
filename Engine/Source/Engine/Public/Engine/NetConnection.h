#pragma once
// A network connection between two worlds of this process. The server has
// one per joined machine (a child connection per further split-screen player
// of that machine); the client has one to the server. A connection is a
// player of the world it belongs to: the server logs it in to get the remote
// player's controller.

#include "CoreMinimal.h"
#include "Engine/Player.h"
#include "NetConnection.generated.h"

class AActor;
class UNetDriver;
class UChildConnection;

enum EConnectionState
{
	USOCK_Invalid = 0,
	USOCK_Closed = 1,
	USOCK_Pending = 2,
	USOCK_Open = 3,
};

UCLASS()
class UNetConnection : public UPlayer
{
	GENERATED_BODY()

public:
	/** The driver this connection belongs to. */
	UPROPERTY(Transient)
	TObjectPtr<UNetDriver> Driver;
	/** The split-screen players of the same machine beyond the first. */
	UPROPERTY(Transient)
	TArray<UChildConnection*> Children;

	EConnectionState GetConnectionState() const { return State; }
	bool IsClosed() const { return State == USOCK_Closed; }
	/** The connection that carries this one's traffic: its parent for a child connection, else itself. */
	virtual UNetConnection* GetParentConnection() { return this; }
	UChildConnection* GetUChildConnection();
	/**
	 * Ends the connection on both ends: on the server the connection's player
	 * controllers are destroyed; nothing is replicated or called over it again.
	 */
	virtual void Close();
	/** The other end of this connection (the client's for a server connection, and the reverse). */
	UNetConnection* GetRemoteConnection() const;

private:
	friend class UNetDriver;
	friend class FInProcessNetClient;
	TWeakObjectPtr<UNetConnection> Remote;
	/** The client's end: the local player whose controller comes over this connection. */
	TWeakObjectPtr<UPlayer> LocalPlayer;
	EConnectionState State = USOCK_Open;
};

/** The connection of a further split-screen player of a machine: its traffic goes over its parent's. */
UCLASS()
class UChildConnection : public UNetConnection
{
	GENERATED_BODY()

public:
	UPROPERTY(Transient)
	TObjectPtr<UNetConnection> Parent;

	UNetConnection* GetParentConnection() override { return Parent.Get(); }
};
