#pragma once
// The showcase's first-person pawn, which the game mode gives every player:
// a capsule with a camera at eye height, moved and turned by the game
// settings' input actions, a smooth eye-height blend when crouching, a dip of
// the view after a fall, an aim zoom, and a trace ten times a second for the
// interactable object under the crosshair.

#include "CoreMinimal.h"
#include "GameFramework/Character.h"
#include "TimerManager.h"
#include "NorvaLabCharacter.generated.h"

class UCameraComponent;
class UNorvaLabFootsteps;
struct FInputActionValue;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FNorvaLabOnInteractableChanged, AActor*, Interactable);

UCLASS(Config = Game)
class ANorvaLabCharacter : public ACharacter
{
	GENERATED_BODY()

public:
	ANorvaLabCharacter();
	explicit ANorvaLabCharacter(const FObjectInitializer& ObjectInitializer);

	/** Capsule half height + the camera's height over the capsule centre. */
	UFUNCTION(BlueprintPure)
	float GetEyeHeightAboveFloor() const;
	UFUNCTION(BlueprintPure)
	AActor* GetFocusedInteractable() const { return FocusedInteractable.Get(); }
	UFUNCTION(BlueprintPure)
	bool IsAiming() const { return bAiming; }

	/** Holds or releases the sprint on the showcase movement. */
	void SetSprinting(bool bSprint);
	/** Zooms in (the aim modifier fades in) or out. */
	void SetAiming(bool bAim);
	/** Move input: X right, Y forward, along the controller's yaw. */
	void Move(const FInputActionValue& Value);
	/** Look input: X turns, Y raises the view (limited to ±PitchLimit). */
	void Look(const FInputActionValue& Value);
	/** Finds the interactable under the crosshair now. */
	void UpdateFocus();
	void InteractWithFocus();

	void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override;
	void BeginPlay() override;
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	void PossessedBy(AController* NewController) override;
	void NotifyControllerChanged() override;
	void Tick(float DeltaSeconds) override;
	void OnStartCrouch(float HalfHeightAdjust, float ScaledHalfHeightAdjust) override;
	void OnEndCrouch(float HalfHeightAdjust, float ScaledHalfHeightAdjust) override;
	void OnMovementModeChanged(EMovementMode PrevMovementMode, uint8 PreviousCustomMode = 0) override;
	void Landed(const FHitResult& Hit) override;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	TObjectPtr<UCameraComponent> Camera;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	TObjectPtr<UNorvaLabFootsteps> Footsteps;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float StandingEyeHeight = 165.f;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float CrouchedEyeHeightAboveFloor = 100.f;
	/** Time of the eye-height blend when crouching or standing up. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float CrouchBlendSeconds = 0.15f;
	/** Largest look angle up or down, degrees. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float PitchLimit = 85.f;
	/** Length of the focus trace. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float InteractReach = 300.f;
	/** Smallest fall height that plays the landing shake. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float LandingShakeDrop = 50.f;

	UPROPERTY(BlueprintAssignable)
	FNorvaLabOnInteractableChanged OnInteractableChanged;

private:
	void StartFocusTimer();
	/** Puts the camera at that eye height above the floor, then blends to the gait's eye height. */
	void StartEyeBlend(float StartHeight);
	float GetTargetEyeHeight() const;
	void SetCameraEyeHeight(float EyeHeight);
	void StartCrouchInput() { Crouch(); }
	void StopCrouchInput() { UnCrouch(); }
	void StartSprintInput() { SetSprinting(true); }
	void StopSprintInput() { SetSprinting(false); }
	void StartAimInput() { SetAiming(true); }
	void StopAimInput() { SetAiming(false); }

	TWeakObjectPtr<AActor> FocusedInteractable;
	bool bAiming = false;
	FTimerHandle FocusTimer;
	float EyeBlendStart = 0.f;
	float EyeBlendElapsed = 0.f;
	float FallStartHeight = 0.f;
};
