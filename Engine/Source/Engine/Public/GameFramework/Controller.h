#pragma once
// Controllers: what decides for a player (or an AI). Holds the player state.

#include "GameFramework/Actor.h"
#include "Controller.generated.h"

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
	UPROPERTY()
	FRotator ControlRotation;

private:
	int32 IgnoreMoveInput = 0;
	int32 IgnoreLookInput = 0;
};
