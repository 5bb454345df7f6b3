#pragma once
// Controllers: what decides for a player (or an AI). Holds the player state
// and possesses a pawn: Possess runs OnPossess, which takes the pawn from
// any controller it had, tells the pawn (PossessedBy), turns the control
// rotation to the pawn's and restarts it.

#include "GameFramework/Actor.h"
#include "Controller.generated.h"

class APawn;
class APlayerState;

UCLASS()
class AController : public AActor
{
	GENERATED_BODY()

public:
	UPROPERTY(Transient, ReplicatedUsing = OnRep_PlayerState)
	TObjectPtr<APlayerState> PlayerState;

	/** On a client: the player state arrived or changed. */
	UFUNCTION()
	void OnRep_PlayerState();
	void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

	template <class T = APlayerState>
	T* GetPlayerState() const
	{
		return Cast<T>(PlayerState.Get());
	}
	/** Spawns the player state of the game mode's class (or APlayerState) when there is none. */
	virtual void InitPlayerState();
	/** Whether this controller decides on this machine. */
	virtual bool IsLocalController() const;
	bool IsPlayerController() const;
	bool IsLocalPlayerController() const;

	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

	// Possession ------------------------------------------------------------------
	APawn* GetPawn() const { return Pawn; }
	template <class T>
	T* GetPawn() const
	{
		return Cast<T>(Pawn);
	}
	/** Sets the pawn without possessing it (the game mode does, before it possesses). */
	virtual void SetPawn(APawn* InPawn);
	/** Takes control of the pawn (with authority only; null or a pawn being destroyed changes nothing). */
	void Possess(APawn* InPawn);
	/** Lets go of the pawn. */
	void UnPossess();
	/** The pawn is being destroyed: the controller lets go of it. */
	virtual void PawnPendingDestroy(APawn* InPawn);
	/** The player start (or other actor) the controller joined at; the game mode's restart uses it. */
	TWeakObjectPtr<AActor> StartSpot;
	/** Where the controller is placed and looks before it has a pawn. */
	virtual void SetInitialLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation);
	/** The pawn's eyes, or the controller's place and control rotation without a pawn. */
	void GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const override;

	/** Where the controller looks; its pawn follows it on the axes the pawn chooses. */
	virtual FRotator GetControlRotation() const { return ControlRotation; }
	virtual void SetControlRotation(const FRotator& NewRotation) { ControlRotation = NewRotation; }
	/** Move and look input are ignored while a count of requests to ignore them is above zero. */
	virtual bool IsMoveInputIgnored() const { return IgnoreMoveInput > 0; }
	virtual bool IsLookInputIgnored() const { return IgnoreLookInput > 0; }
	virtual void SetIgnoreMoveInput(bool bNewMoveInput) { IgnoreMoveInput = bNewMoveInput ? IgnoreMoveInput + 1 : FMath::Max(IgnoreMoveInput - 1, 0); }
	virtual void SetIgnoreLookInput(bool bNewLookInput) { IgnoreLookInput = bNewLookInput ? IgnoreLookInput + 1 : FMath::Max(IgnoreLookInput - 1, 0); }
	virtual void ResetIgnoreMoveInput() { IgnoreMoveInput = 0; }
	virtual void ResetIgnoreLookInput() { IgnoreLookInput = 0; }

protected:
	/** Possess's step: override and call Super (which does the possession). */
	virtual void OnPossess(APawn* InPawn);
	/** UnPossess's step: override and call Super. */
	virtual void OnUnPossess();

	UPROPERTY()
	FRotator ControlRotation;
	UPROPERTY(Transient)
	TObjectPtr<APawn> Pawn;

private:
	int32 IgnoreMoveInput = 0;
	int32 IgnoreLookInput = 0;
};
