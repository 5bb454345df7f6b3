/*
 * Ties a player on this machine to a viewport client, a controller and a set of subsystems.
 * PlayerAdded starts the subsystems and PlayerRemoved ends them; in between, SwitchController
 * tells them of a new controller. The world and the player's index come from the owning game
 * instance.
 */
#include "Engine/LocalPlayer.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "GameFramework/PlayerController.h"

#include <algorithm>

ULocalPlayer::ULocalPlayer() = default;

void ULocalPlayer::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(InThis, Collector);
	static_cast<ULocalPlayer*>(InThis)->SubsystemCollection.AddReferencedObjects(InThis, Collector);
}

void ULocalPlayer::PlayerAdded(UGameViewportClient* InViewportClient, FPlatformUserId InUserId)
{
	ViewportClient = InViewportClient;
	// An invalid id leaves the present one in place.
	if (InUserId.IsValid())
	{
		PlatformUserId = InUserId;
	}
	// Last, so that subsystems find the viewport client and user id already set when they start.
	SubsystemCollection.Initialize(this);
}

void ULocalPlayer::PlayerRemoved()
{
	SubsystemCollection.Deinitialize();
}

bool ULocalPlayer::SpawnPlayActor(const FString& URL, FString& OutError, UWorld* InWorld)
{
	OutError.clear();
	if (!InWorld)
	{
		OutError = "no world to join";
		return false;
	}
	// A network client spawns nothing here: its controller comes by replication, so the result is
	// false until one is attached.
	if (InWorld->GetNetMode() != NM_Client)
	{
		InWorld->SpawnPlayActor(this, ROLE_SimulatedProxy, URL, OutError);
	}
	return PlayerController != nullptr;
}

void ULocalPlayer::SwitchController(APlayerController* PC)
{
	// Read before the base class replaces it; switching to the same controller notifies nobody.
	APlayerController* const Previous = PlayerController.Get();
	Super::SwitchController(PC);
	if (Previous != PC)
	{
		for (ULocalPlayerSubsystem* Subsystem : GetSubsystemArray<ULocalPlayerSubsystem>())
		{
			Subsystem->PlayerControllerChanged(PC);
		}
	}
}

UGameInstance* ULocalPlayer::GetGameInstance() const { return OwningGameInstance.Get(); }

UWorld* ULocalPlayer::GetWorld() const
{
	UGameInstance* GameInstance = GetGameInstance();
	return GameInstance ? GameInstance->GetWorld() : nullptr;
}

int32 ULocalPlayer::GetLocalPlayerIndex() const
{
	UGameInstance* GameInstance = GetGameInstance();
	if (!GameInstance)
	{
		return INDEX_NONE;
	}
	const TArray<ULocalPlayer*>& Players = GameInstance->GetLocalPlayers();
	auto It = std::find(Players.begin(), Players.end(), this);
	return It == Players.end() ? INDEX_NONE : int32(It - Players.begin());
}
