#pragma once
// A client machine in this process: its own game instance, Client world and
// local players, joined over connections to a listen-server world of the
// same engine (UWorld::Listen first). The engine loop ticks both worlds; the
// server's driver replicates to the client's world and runs the client's
// server calls. Each further local player joins over a child connection, as
// a split-screen player of the same machine.

#include "CoreMinimal.h"
#include "UObject/StrongObjectPtr.h"

class UGameInstance;
class ULocalPlayer;
class UNetConnection;
class UWorld;

class FInProcessNetClient
{
public:
	/** Joins ServerWorld (a listen server with a game mode); null, with OutError set, when it cannot. */
	static TUniquePtr<FInProcessNetClient> Join(UWorld* ServerWorld, FString& OutError);
	/** Leaves the server and takes the client's game instance and world down; leave before the engine exits. */
	~FInProcessNetClient();
	FInProcessNetClient(const FInProcessNetClient&) = delete;
	FInProcessNetClient& operator=(const FInProcessNetClient&) = delete;

	/** A further local player of this machine, logged in to the server over a child connection; null with OutError when it cannot. */
	ULocalPlayer* AddLocalPlayer(FString& OutError);

	UGameInstance* GetGameInstance() const;
	UWorld* GetWorld() const;
	ULocalPlayer* GetLocalPlayer(int32 Index = 0) const;
	/** The client's connection to the server. */
	UNetConnection* GetServerConnection() const;
	/** The server's end of that connection. */
	UNetConnection* GetConnectionOnServer() const;
	/** Closes the connection and shuts the client down (the destructor does it too). */
	void Leave();

private:
	FInProcessNetClient() = default;
	bool Connect(UNetConnection* ClientEnd, UNetConnection* ServerParent, FString& OutError);

	TStrongObjectPtr<UGameInstance> GameInstance;
	TWeakObjectPtr<UWorld> ServerWorld;
	TWeakObjectPtr<UNetConnection> ServerConnection;
};
