#pragma once
// The controller of a player. A local player's controller has its input
// object and camera manager; its local player is told when it changes.

#include "GameFramework/Controller.h"
#include "GameFramework/PlayerInput.h"
#include "Templates/SubclassOf.h"
#include "PlayerController.generated.h"

class UPlayer;
class ULocalPlayer;
class UPlayerInput;
class APlayerCameraManager;

UCLASS()
class APlayerController : public AController
{
	GENERATED_BODY()

public:
	APlayerController();

	/** The player this controller belongs to: a local player, or none for a remote one. */
	UPROPERTY(Transient)
	TObjectPtr<UPlayer> Player;
	/** The input object of a local player's controller (made by InitInputSystem). */
	UPROPERTY(Transient)
	TObjectPtr<UPlayerInput> PlayerInput;
	/** The camera of a local player's controller. */
	UPROPERTY(Transient)
	TObjectPtr<APlayerCameraManager> PlayerCameraManager;
	/** Class of the camera manager to spawn (APlayerCameraManager when none). */
	UPROPERTY(EditAnywhere)
	TSubclassOf<APlayerCameraManager> PlayerCameraManagerClass;
	/** Class of the input object (UPlayerInput when none). */
	UPROPERTY(EditAnywhere)
	TSubclassOf<UPlayerInput> OverridePlayerInputClass;

	ULocalPlayer* GetLocalPlayer() const;
	/** Standalone: every controller; otherwise the controller of a local player. */
	bool IsLocalController() const override;

	/** Binds the controller to its player (the world does it at login); a local player learns of it. */
	virtual void SetPlayer(UPlayer* InPlayer);
	/** Called after SetPlayer. */
	virtual void ReceivedPlayer();
	/** Makes the input object when there is none. */
	virtual void InitInputSystem();
	/** Spawns the camera manager when there is none. */
	virtual void SpawnPlayerCameraManager();

	void Destroyed() override;

	/** A key event for this player: handed to the input object; false without one or for an invalid key. */
	virtual bool InputKey(const FInputKeyParams& Params);
	/** Each frame: the player's tick, which processes the input first. */
	void Tick(float DeltaSeconds) override;
	virtual void PlayerTick(float DeltaTime);

protected:
	/** Lets the input object evaluate this frame's input. */
	virtual void ProcessPlayerInput(const float DeltaTime, const bool bGamePaused);
};
