/*
 * Closes a connection along with its children and its far end, removes the player on the server,
 * and reports the loss on a client.
 */
#include "Engine/NetConnection.h"

#include "Engine/Engine.h"
#include "Engine/NetDriver.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "GameFramework/PlayerController.h"

#include <algorithm>

UChildConnection* UNetConnection::GetUChildConnection() { return Cast<UChildConnection>(this); }

UNetConnection* UNetConnection::GetRemoteConnection() const { return Remote.Get(); }

void UNetConnection::Close()
{
	if (State == USOCK_Closed)
	{
		return;
	}
	// The other end closed first: for a client this is the connection lost, which the game hears of.
	const bool bClosedByRemote = Remote.Get() && Remote->State == USOCK_Closed;
	// Set before anything else is closed: the far end's Close calls back into this one, and the
	// test at the top ends that recursion.
	State = USOCK_Closed;
	UE_LOG(LogNet, Log, "Closing connection %s", GetName().c_str());
	for (UChildConnection* Child : TArray<UChildConnection*>(Children))
	{
		if (Child)
		{
			Child->Close();
		}
	}
	if (UNetDriver* Owning = Driver.Get(); Owning && Owning->IsServer())
	{
		Owning->CloseChannels(this);
		auto& List = Owning->ClientConnections;
		List.erase(std::remove(List.begin(), List.end(), this), List.end());
		// The remote player leaves the game.
		if (APlayerController* PC = PlayerController.Get(); IsValid(PC) && PC->GetWorld())
		{
			PC->GetWorld()->DestroyActor(PC);
		}
	}
	if (UNetConnection* Other = Remote.Get())
	{
		Other->Close();
	}
	UNetDriver* Owning = Driver.Get();
	// Reported only when the server closed first. A client that closes its own connection finds
	// the far end still open, so bClosedByRemote is false.
	if (bClosedByRemote && Owning && !Owning->IsServer() && !GetUChildConnection() && GEngine)
	{
		GEngine->BroadcastNetworkFailure(Owning->GetWorld(), Owning, ENetworkFailure::ConnectionLost, TEXT("The server closed the connection."));
	}
}
