#pragma once
// Pawns: actors a controller possesses. They gather movement input for
// their movement component and see from their eyes.

#include "GameFramework/Actor.h"
#include "Pawn.generated.h"

class AController;
class APlayerState;
class UInputComponent;
class UPawnMovementComponent;

UCLASS()
class APawn : public AActor
{
	GENERATED_BODY()

public:
	APawn();
	explicit APawn(const FObjectInitializer& ObjectInitializer);

	/** The pawn's rotation follows the controller's on these axes (FaceRotation). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bUseControllerRotationPitch = false;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bUseControllerRotationYaw = true;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bUseControllerRotationRoll = false;
	/** Height of the eyes above the actor's location (GetPawnViewLocation). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float BaseEyeHeight = 64.f;

	// Control -----------------------------------------------------------------------
	/** The controller now controls this pawn (AController::Possess calls it): it becomes the owner; override and call Super. */
	virtual void PossessedBy(AController* NewController);
	/** The controller let go of this pawn (AController::UnPossess calls it); override and call Super. */
	virtual void UnPossessed();
	/** After the controller changed (possessed, released or replaced); PreviousController holds the one before until Super runs. */
	virtual void NotifyControllerChanged();
	AController* GetController() const { return Controller; }
	template <class T>
	T* GetController() const
	{
		return Cast<T>(Controller);
	}
	AController* GetPreviousController() const { return PreviousController; }
	APlayerState* GetPlayerState() const { return PlayerState; }
	template <class T>
	T* GetPlayerState() const
	{
		return Cast<T>(PlayerState);
	}
	void SetPlayerState(APlayerState* NewPlayerState) { PlayerState = NewPlayerState; }
	/** The controller's control rotation; the actor's rotation without one. */
	FRotator GetControlRotation() const;
	/** Whether a controller on this machine controls the pawn. */
	bool IsLocallyControlled() const;
	bool IsPlayerControlled() const;
	bool IsControlled() const { return Controller != nullptr; }
	/** Turns the pawn to the controller's rotation on the axes it follows (the controller's rotation update calls it). */
	virtual void FaceRotation(FRotator NewControlRotation, float DeltaTime = 0.f);
	/** Gives the pawn's bindings to its player's input component (the controller's restart of the pawn calls it). */
	virtual void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent);
	/** The pawn was (re)started by its controller; override and call Super. */
	virtual void Restart();
	/**
	 * On the owning client after the pawn was restarted for its player:
	 * for a local player controller the view comes to the pawn (when the
	 * controller manages it) and the pawn makes its input component and
	 * gives it its bindings (SetupPlayerInputComponent). Override and call Super.
	 */
	virtual void PawnClientRestart();
	/** An input component of the player's default class, not yet registered. */
	virtual UInputComponent* CreatePlayerInputComponent();
	/** Drops the pawn's input component (when it is let go). */
	virtual void DestroyPlayerInputComponent();

	// Movement input ---------------------------------------------------------------
	/** Adds world-space movement input for the movement component, scaled; ignored while the controller ignores move input (unless bForce). */
	virtual void AddMovementInput(FVector WorldDirection, float ScaleValue = 1.0f, bool bForce = false);
	/** The input gathered since the movement component last took it. */
	FVector GetPendingMovementInputVector() const { return ControlInputVector; }
	/** What the movement component took last. */
	FVector GetLastMovementInputVector() const { return LastControlInputVector; }
	/** Takes the pending input (the movement component calls it once a frame). */
	virtual FVector ConsumeMovementInputVector();
	/** The controller ignores move input. */
	virtual bool IsMoveInputIgnored() const;
	void Internal_AddMovementInput(FVector WorldAccel, bool bForce = false);
	virtual UPawnMovementComponent* GetMovementComponent() const;
	/** Turning input for the controller's rotation (a local player controller's only; look input may be ignored). */
	virtual void AddControllerYawInput(float Val);
	virtual void AddControllerPitchInput(float Val);
	virtual void AddControllerRollInput(float Val);

	// View ------------------------------------------------------------------------------
	/** Where the eyes are: the actor's location raised by BaseEyeHeight. */
	virtual FVector GetPawnViewLocation() const;
	/** Where the eyes look: the control rotation with a controller, else the actor's rotation. */
	virtual FRotator GetViewRotation() const;
	void GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const override;
	/** BaseEyeHeight back to the class default. */
	virtual void RecalculateBaseEyeHeight();
	/** Half the height of the class's default collision (its root primitive's bounds). */
	virtual float GetDefaultHalfHeight() const;

	void Destroyed() override;

protected:
	UPROPERTY(Transient)
	AController* Controller = nullptr;
	UPROPERTY(Transient)
	AController* PreviousController = nullptr;
	UPROPERTY(Transient)
	APlayerState* PlayerState = nullptr;

private:
	FVector ControlInputVector;
	FVector LastControlInputVector;
};
