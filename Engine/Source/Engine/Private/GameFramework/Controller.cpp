/*
 * Ties a controller to the pawn it drives and to its player state. Possess is the guarded entry:
 * it refuses calls without authority and passes the rest to OnPossess, which releases old links on
 * both sides before it makes the new one. UnPossess leads to OnUnPossess, which undoes the link;
 * EndPlay and PawnPendingDestroy both go that way, so the two pointers are cleared together.
 */
#include "GameFramework/Controller.h"

#include "Engine/World.h"
#include "EngineLogs.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "Net/UnrealNetwork.h"

void AController::InitPlayerState()
{
	UWorld* World = GetWorld();
	if (PlayerState || !World)
	{
		return;
	}
	UClass* StateClass = APlayerState::StaticClass();
	if (AGameModeBase* GameMode = World->GetAuthGameMode(); GameMode && GameMode->PlayerStateClass.Get())
	{
		StateClass = GameMode->PlayerStateClass.Get();
	}
	FActorSpawnParameters Params;
	Params.Owner = this;
	PlayerState = World->SpawnActor<APlayerState>(StateClass, Params);
}

void AController::OnRep_PlayerState() {}

void AController::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(AController, PlayerState);
}

bool AController::IsLocalController() const
{
	return GetNetMode() != NM_Client;
}

bool AController::IsPlayerController() const { return IsA<APlayerController>(); }

bool AController::IsLocalPlayerController() const { return IsPlayerController() && IsLocalController(); }

void AController::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	// A controller that goes leaves its pawn uncontrolled (the pawn stays in the world).
	if (EndPlayReason == EEndPlayReason::Destroyed)
	{
		UnPossess();
	}
	Super::EndPlay(EndPlayReason);
	// A client's copy leaves the player state to the server's replication.
	if (PlayerState && EndPlayReason == EEndPlayReason::Destroyed && HasAuthority())
	{
		PlayerState->Destroy();
		PlayerState = nullptr;
	}
}

void AController::SetPawn(APawn* InPawn)
{
	Pawn = InPawn;
}

void AController::Possess(APawn* InPawn)
{
	if (!HasAuthority())
	{
		UE_LOG(LogController, Warning, "Trying to possess %s without network authority: ignored", GetNameSafe(InPawn).c_str());
		return;
	}
	if (!InPawn || InPawn->IsActorBeingDestroyed())
	{
		return;
	}
	OnPossess(InPawn);
}

void AController::OnPossess(APawn* InPawn)
{
	if (!InPawn)
	{
		return;
	}
	// Possessing the pawn already held keeps the link but still runs PossessedBy, the rotation and
	// Restart. A pawn stored beforehand with SetPawn depends on this.
	const bool bNewPawn = Pawn.Get() != InPawn;
	if (Pawn && bNewPawn)
	{
		UnPossess();
	}
	if (AController* Previous = InPawn->GetController(); Previous && Previous != this)
	{
		// The previous controller lets go before PossessedBy, while the pawn still names it; later
		// its OnUnPossess would skip UnPossessed.
		Previous->UnPossess();
	}
	InPawn->PossessedBy(this);
	SetPawn(InPawn);
	SetControlRotation(InPawn->GetActorRotation());
	InPawn->Restart();
}

void AController::UnPossess()
{
	if (Pawn)
	{
		OnUnPossess();
	}
}

void AController::OnUnPossess()
{
	if (APawn* Old = Pawn.Get())
	{
		// Cleared before the pawn is told, so a nested UnPossess finds no pawn and stops.
		SetPawn(nullptr);
		// A pawn that already answers to another controller must not be released from here.
		if (Old->GetController() == this)
		{
			Old->UnPossessed();
		}
	}
}

void AController::PawnPendingDestroy(APawn* InPawn)
{
	if (InPawn && InPawn == Pawn.Get())
	{
		UnPossess();
	}
}

void AController::SetInitialLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation)
{
	SetActorLocationAndRotation(NewLocation, NewRotation);
	SetControlRotation(NewRotation);
}

void AController::GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	if (Pawn)
	{
		Pawn->GetActorEyesViewPoint(OutLocation, OutRotation);
		return;
	}
	OutLocation = GetActorLocation();
	OutRotation = GetControlRotation();
}
