/*
 * Brings players into the world, gives them pawns and keeps track of who paused. Login spawns a
 * controller with a player state and a start spot; PostLogin then leads through
 * HandleStartingNewPlayer to RestartPlayer, which finds a spot, spawns a pawn there and has the
 * controller possess it. Pausing is a separate path: SetPause stacks unpause callbacks, and
 * ClearPause lifts the pause once none of them is left.
 */
#include "GameFramework/GameModeBase.h"

#include "Engine/World.h"
#include "EngineLogs.h"
#include "EngineUtils.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerStart.h"
#include "GameFramework/PlayerState.h"
#include "GameFramework/WorldSettings.h"

AGameModeBase::AGameModeBase()
{
	PlayerControllerClass = APlayerController::StaticClass();
	PlayerStateClass = APlayerState::StaticClass();
	GameStateClass = AGameStateBase::StaticClass();
}

void AGameModeBase::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	UWorld* World = GetWorld();
	// A game state that is already there is kept, so a repeated call spawns no second one.
	if (!World || GameState)
	{
		return;
	}
	FActorSpawnParameters Params;
	Params.Owner = this;
	Params.ObjectFlags = RF_Transient;
	// A cleared class setting falls back to the base class rather than spawning nothing.
	UClass* StateClass = GameStateClass.Get() ? GameStateClass.Get() : AGameStateBase::StaticClass();
	GameState = World->SpawnActor<AGameStateBase>(StateClass, Params);
	World->SetGameState(GameState);
	if (GameState)
	{
		GameState->AuthorityGameMode = this;
	}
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

APlayerController* AGameModeBase::Login(UPlayer*, ENetRole InRemoteRole, const FString& Portal, const FString& Options, FString& ErrorMessage)
{
	ErrorMessage.clear();
	APlayerController* NewPlayerController = SpawnPlayerController(InRemoteRole, Options);
	if (!NewPlayerController)
	{
		ErrorMessage = "Failed to spawn player controller";
		UE_LOG(LogGameMode, Error, "Login: couldn't spawn player controller of class %s", GetNameSafe(PlayerControllerClass.Get()).c_str());
		return nullptr;
	}
	// Must happen before PostLogin: PlayerCanRestart turns down a player without a player state,
	// who would then get no pawn.
	NewPlayerController->InitPlayerState();
	FString StartError;
	// A missing start spot does not fail the login. The error text is dropped here, and
	// RestartPlayer searches again.
	UpdatePlayerStartSpot(NewPlayerController, Portal, StartError);
	return NewPlayerController;
}

void AGameModeBase::PostLogin(APlayerController* NewPlayer)
{
	// Listeners run before the player gets a pawn and may destroy the controller, hence the check
	// that follows.
	FGameModeEvents::GameModePostLoginEvent.Broadcast(this, NewPlayer);
	if (NewPlayer && !NewPlayer->IsActorBeingDestroyed())
	{
		HandleStartingNewPlayer(NewPlayer);
	}
}

// ---------------------------------------------------------------------------
// Starting players

bool AGameModeBase::UpdatePlayerStartSpot(AController* Player, const FString& Portal, FString& OutErrorMessage)
{
	OutErrorMessage.clear();
	AActor* const StartSpot = FindPlayerStart(Player, Portal);
	if (!StartSpot)
	{
		OutErrorMessage = "Could not find a starting spot";
		return false;
	}
	FRotator InitialRotation = StartSpot->GetActorRotation();
	// Roll is dropped so that a tilted start does not leave the player's view tilted.
	InitialRotation.Roll = 0.0;
	Player->SetInitialLocationAndRotation(StartSpot->GetActorLocation(), InitialRotation);
	// Remembered so that a later FindPlayerStart without a matching tag returns this same spot
	// instead of drawing a new one.
	Player->StartSpot = StartSpot;
	return true;
}

void AGameModeBase::HandleStartingNewPlayer(APlayerController* NewPlayer)
{
	if (PlayerCanRestart(NewPlayer))
	{
		RestartPlayer(NewPlayer);
	}
}

bool AGameModeBase::PlayerCanRestart(APlayerController* Player)
{
	return Player && !Player->IsActorBeingDestroyed() && Player->PlayerState;
}

bool AGameModeBase::ShouldSpawnAtStartSpot(AController* Player) { return Player && Player->StartSpot.IsValid(); }

// Tries four sources in order: a start whose tag matches the name, the spot the player already
// has, ChoosePlayerStart, and finally the world settings actor. A name that matches nothing is no
// error; the search just goes on.
AActor* AGameModeBase::FindPlayerStart(AController* Player, const FString& IncomingName)
{
	UWorld* World = GetWorld();
	if (!World)
	{
		return nullptr;
	}
	if (!IncomingName.IsEmpty())
	{
		const FName IncomingPlayerStartTag(IncomingName);
		for (TActorIterator<APlayerStart> It(World); It; ++It)
		{
			if (It->PlayerStartTag == IncomingPlayerStartTag)
			{
				return *It;
			}
		}
	}
	if (ShouldSpawnAtStartSpot(Player))
	{
		if (AActor* PlayerStartSpot = Player->StartSpot.Get(); PlayerStartSpot && !PlayerStartSpot->IsActorBeingDestroyed())
		{
			return PlayerStartSpot;
		}
	}
	AActor* BestStart = ChoosePlayerStart(Player);
	if (!BestStart)
	{
		// No player start: the level's origin, as the world settings stand there.
		UE_LOG(LogGameMode, Verbose, "FindPlayerStart: no player start in %s", World->GetName().c_str());
		BestStart = World->GetWorldSettings();
	}
	return BestStart;
}

// Sorts the starts into those where the pawn fits as it stands and those where it fits only after
// a shift. A random one of the first group is taken, or of the second when the first is empty.
// Starts where no fitting place is found are left out, so the result can be null even in a level
// that has starts.
AActor* AGameModeBase::ChoosePlayerStart(AController* Player)
{
	UWorld* World = GetWorld();
	if (!World)
	{
		return nullptr;
	}
	UClass* PawnClass = GetDefaultPawnClassForController(Player);
	// The class default object lends its shape to the test, so no pawn is spawned for it. Without
	// a pawn class there is nothing to fit and each start counts as unoccupied.
	const APawn* PawnToFit = PawnClass ? Cast<APawn>(PawnClass->GetDefaultObject()) : nullptr;
	TArray<APlayerStart*> UnOccupiedStartPoints;
	TArray<APlayerStart*> OccupiedStartPoints;
	for (TActorIterator<APlayerStart> It(World); It; ++It)
	{
		APlayerStart* PlayerStart = *It;
		// A copy, because FindTeleportSpot may shift it; the start itself stays where it is.
		FVector ActorLocation = PlayerStart->GetActorLocation();
		const FRotator ActorRotation = PlayerStart->GetActorRotation();
		if (!PawnToFit || !World->EncroachingBlockingGeometry(PawnToFit, ActorLocation, ActorRotation))
		{
			UnOccupiedStartPoints.push_back(PlayerStart);
		}
		else if (World->FindTeleportSpot(PawnToFit, ActorLocation, ActorRotation))
		{
			OccupiedStartPoints.push_back(PlayerStart);
		}
	}
	if (!UnOccupiedStartPoints.IsEmpty())
	{
		// RandRange includes both ends: with three starts it draws 0, 1 or 2.
		return UnOccupiedStartPoints[FMath::RandRange(0, UnOccupiedStartPoints.Num() - 1)];
	}
	if (!OccupiedStartPoints.IsEmpty())
	{
		return OccupiedStartPoints[FMath::RandRange(0, OccupiedStartPoints.Num() - 1)];
	}
	return nullptr;
}

UClass* AGameModeBase::GetDefaultPawnClassForController(AController*) { return DefaultPawnClass.Get(); }

void AGameModeBase::RestartPlayer(AController* NewPlayer)
{
	if (!NewPlayer || NewPlayer->IsActorBeingDestroyed())
	{
		return;
	}
	AActor* StartSpot = FindPlayerStart(NewPlayer);
	if (!StartSpot && NewPlayer->StartSpot.IsValid())
	{
		StartSpot = NewPlayer->StartSpot.Get();
		UE_LOG(LogGameMode, Warning, "RestartPlayer: Player start not found, using last start spot");
	}
	RestartPlayerAtPlayerStart(NewPlayer, StartSpot);
}

// Spawns a pawn only for a player who has none. A pawn already held is not moved to the start; it
// is possessed again and the control rotation is set from the start.
void AGameModeBase::RestartPlayerAtPlayerStart(AController* NewPlayer, AActor* StartSpot)
{
	if (!NewPlayer || NewPlayer->IsActorBeingDestroyed())
	{
		return;
	}
	if (!StartSpot)
	{
		UE_LOG(LogGameMode, Warning, "RestartPlayerAtPlayerStart: Player start not found");
		return;
	}
	const FRotator SpawnRotation = StartSpot->GetActorRotation();
	if (!NewPlayer->GetPawn() && GetDefaultPawnClassForController(NewPlayer))
	{
		if (APawn* NewPawn = SpawnDefaultPawnFor(NewPlayer, StartSpot); IsValid(NewPawn))
		{
			// Stores only the controller's side of the link. FinishRestartPlayer has Possess make
			// the pawn's side, and OnPossess then recognises the pawn as its own and does not
			// release it.
			NewPlayer->SetPawn(NewPawn);
		}
	}
	if (!IsValid(NewPlayer->GetPawn()))
	{
		FailedToRestartPlayer(NewPlayer);
		return;
	}
	InitStartSpot(StartSpot, NewPlayer);
	FinishRestartPlayer(NewPlayer, SpawnRotation);
}

// Same course as RestartPlayerAtPlayerStart, but with a given transform: no start is searched for,
// InitStartSpot is not called and the player's StartSpot stays as it was.
void AGameModeBase::RestartPlayerAtTransform(AController* NewPlayer, const FTransform& SpawnTransform)
{
	if (!NewPlayer || NewPlayer->IsActorBeingDestroyed())
	{
		return;
	}
	if (!NewPlayer->GetPawn() && GetDefaultPawnClassForController(NewPlayer))
	{
		if (APawn* NewPawn = SpawnDefaultPawnAtTransform(NewPlayer, SpawnTransform); IsValid(NewPawn))
		{
			NewPlayer->SetPawn(NewPawn);
		}
	}
	if (!IsValid(NewPlayer->GetPawn()))
	{
		FailedToRestartPlayer(NewPlayer);
		return;
	}
	FinishRestartPlayer(NewPlayer, SpawnTransform.Rotator());
}

APawn* AGameModeBase::SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot)
{
	if (!StartSpot)
	{
		return nullptr;
	}
	// Only yaw is taken over, so the pawn stands upright: a start with pitch 20, yaw 90 and roll 5
	// gives 0, 90, 0.
	const FRotator StartRotation(0.0, StartSpot->GetActorRotation().Yaw, 0.0);
	return SpawnDefaultPawnAtTransform(NewPlayer, FTransform(StartRotation.Quaternion(), StartSpot->GetActorLocation()));
}

APawn* AGameModeBase::SpawnDefaultPawnAtTransform(AController* NewPlayer, const FTransform& SpawnTransform)
{
	UWorld* World = GetWorld();
	UClass* PawnClass = GetDefaultPawnClassForController(NewPlayer);
	if (!World || !PawnClass)
	{
		return nullptr;
	}
	FActorSpawnParameters SpawnInfo;
	// Transient objects are not saved, so a spawned pawn does not end up in a stored level.
	SpawnInfo.ObjectFlags = RF_Transient;
	APawn* ResultPawn = World->SpawnActor<APawn>(PawnClass, SpawnTransform, SpawnInfo);
	if (!ResultPawn)
	{
		UE_LOG(LogGameMode, Warning, "SpawnDefaultPawnAtTransform: Couldn't spawn Pawn of type %s at %s", GetNameSafe(PawnClass).c_str(),
			SpawnTransform.GetLocation().ToString().c_str());
	}
	return ResultPawn;
}

void AGameModeBase::FinishRestartPlayer(AController* NewPlayer, const FRotator& StartRotation)
{
	NewPlayer->Possess(NewPlayer->GetPawn());
	// Possession runs pawn code such as PossessedBy and Restart, after which the pawn may be gone,
	// so it is checked again.
	if (!IsValid(NewPlayer->GetPawn()))
	{
		FailedToRestartPlayer(NewPlayer);
		return;
	}
	FRotator NewControllerRotation = StartRotation;
	NewControllerRotation.Roll = 0.0;
	// Has to follow Possess, because OnPossess sets the control rotation to the pawn's own.
	NewPlayer->SetControlRotation(NewControllerRotation);
	SetPlayerDefaults(NewPlayer->GetPawn());
}

void AGameModeBase::FailedToRestartPlayer(AController* NewPlayer)
{
	UE_LOG(LogGameMode, Verbose, "FailedToRestartPlayer(%s): no pawn", GetNameSafe(NewPlayer).c_str());
}

void AGameModeBase::InitStartSpot(AActor*, AController*) {}

void AGameModeBase::SetPlayerDefaults(APawn*) {}

void AGameModeBase::Logout(AController*) {}

int32 AGameModeBase::GetNumPlayers() const
{
	UWorld* World = GetWorld();
	return World ? int32(World->GetPlayerControllers().size()) : 0;
}

bool AGameModeBase::AllowPausing(APlayerController*) { return bPauseable || GetNetMode() == NM_Standalone; }

// Each accepted call adds a callback, even when the game is already paused, and every one of them
// must later agree before the pause ends. The first pauser stays the one named in the world
// settings.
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

// Returns true only if a pauser was named and has now been removed. With three callbacks of which
// the middle one refuses, the other two are erased, one remains, and the result is false with the
// pause still on.
bool AGameModeBase::ClearPause()
{
	// Once pausing is no longer allowed, no callback may hold the game any longer, so they are
	// dropped without being asked.
	if (!AllowPausing() && !Pausers.empty())
	{
		UE_LOG(LogGameMode, Log, "Clearing the unpause callbacks of %s: it no longer allows pausing.", GetFullName().c_str());
		Pausers.clear();
	}
	// Newest first. The callback runs on a copy: it may pause or clear again meanwhile.
	for (int32 Index = int32(Pausers.size()) - 1; Index >= 0; --Index)
	{
		const FCanUnpause CanUnpause = Pausers[size_t(Index)];
		// An unbound callback has nothing to object with and counts as consent.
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
	// Read before the pauser is cleared below, otherwise the result could not tell whether there
	// was one.
	const bool bPauserWasCleared = WorldSettings && WorldSettings->GetPauserPlayerState() != nullptr;
	if (WorldSettings)
	{
		WorldSettings->SetPauserPlayerState(nullptr);
	}
	return bPauserWasCleared;
}
