#include "GameFramework/GameModeBase.h"

#include "Engine/World.h"
#include "EngineLogs.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "GameFramework/WorldSettings.h"

AGameModeBase::AGameModeBase()
{
	PlayerControllerClass = APlayerController::StaticClass();
	PlayerStateClass = APlayerState::StaticClass();
}

void AGameModeBase::InitGame(const FString&, const FString&, FString&) {}

void AGameModeBase::StartPlay()
{
	if (UWorld* World = GetWorld())
	{
		if (AWorldSettings* Settings = World->GetWorldSettings())
		{
			Settings->NotifyBeginPlay();
		}
	}
	bMatchStarted = true;
}

APlayerController* AGameModeBase::SpawnPlayerController(ENetRole InRemoteRole, const FString&)
{
	UWorld* World = GetWorld();
	if (!World)
	{
		return nullptr;
	}
	UClass* ControllerClass = PlayerControllerClass.Get() ? PlayerControllerClass.Get() : APlayerController::StaticClass();
	APlayerController* NewPC = World->SpawnActor<APlayerController>(ControllerClass);
	if (NewPC && InRemoteRole == ROLE_AutonomousProxy)
	{
		NewPC->SetAutonomousProxy(true);
	}
	return NewPC;
}

APlayerController* AGameModeBase::Login(UPlayer*, ENetRole InRemoteRole, const FString&, const FString& Options, FString& ErrorMessage)
{
	ErrorMessage.clear();
	APlayerController* NewPlayerController = SpawnPlayerController(InRemoteRole, Options);
	if (!NewPlayerController)
	{
		ErrorMessage = "Failed to spawn player controller";
		UE_LOG(LogGameMode, Error, "Login: couldn't spawn player controller of class %s", GetNameSafe(PlayerControllerClass.Get()).c_str());
		return nullptr;
	}
	NewPlayerController->InitPlayerState();
	return NewPlayerController;
}

void AGameModeBase::PostLogin(APlayerController* NewPlayer) { FGameModeEvents::GameModePostLoginEvent.Broadcast(this, NewPlayer); }

void AGameModeBase::Logout(AController*) {}

int32 AGameModeBase::GetNumPlayers() const
{
	UWorld* World = GetWorld();
	return World ? int32(World->GetPlayerControllers().size()) : 0;
}

bool AGameModeBase::AllowPausing(APlayerController*) { return bPauseable || GetNetMode() == NM_Standalone; }

bool AGameModeBase::SetPause(APlayerController* PC, FCanUnpause CanUnpauseDelegate)
{
	if (!PC || !AllowPausing(PC))
	{
		return false;
	}
	Pausers.push_back(std::move(CanUnpauseDelegate));
	AWorldSettings* WorldSettings = GetWorld() ? GetWorld()->GetWorldSettings() : nullptr;
	if (WorldSettings && !WorldSettings->GetPauserPlayerState())
	{
		WorldSettings->SetPauserPlayerState(PC->PlayerState.Get());
	}
	return true;
}

bool AGameModeBase::ClearPause()
{
	if (!AllowPausing() && !Pausers.empty())
	{
		UE_LOG(LogGameMode, Log, "Clearing the unpause callbacks of %s: it no longer allows pausing.", GetFullName().c_str());
		Pausers.clear();
	}
	// Newest first. The callback runs on a copy: it may pause or clear again meanwhile.
	for (int32 Index = int32(Pausers.size()) - 1; Index >= 0; --Index)
	{
		const FCanUnpause CanUnpause = Pausers[size_t(Index)];
		if ((!CanUnpause.IsBound() || CanUnpause.Execute()) && Index < int32(Pausers.size()))
		{
			Pausers.erase(Pausers.begin() + Index);
		}
	}
	if (!Pausers.empty())
	{
		return false;
	}
	AWorldSettings* WorldSettings = GetWorld() ? GetWorld()->GetWorldSettings() : nullptr;
	const bool bPauserWasCleared = WorldSettings && WorldSettings->GetPauserPlayerState() != nullptr;
	if (WorldSettings)
	{
		WorldSettings->SetPauserPlayerState(nullptr);
	}
	return bPauserWasCleared;
}
