#pragma once
// A step of a camera manager's per-frame view computation. Modifiers run in
// the manager's list order; one that answers true stops the ones after it.
// A modifier's alpha follows its state: towards 1 over AlphaInTime while
// enabled, towards 0 over AlphaOutTime after a DisableModifier that is not
// immediate, at the end of which the modifier is disabled.

#include "Camera/CameraTypes.h"
#include "UObject/Object.h"
#include "CameraModifier.generated.h"

class APlayerCameraManager;
class AActor;

UCLASS(BlueprintType, Blueprintable)
class UCameraModifier : public UObject
{
	GENERATED_BODY()

public:
	/** Lower runs first in the engine's sorting; kept for the engine's spelling. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint8 Priority = 127;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bDisabled = false;
	/** Fading out: disabled once the alpha reaches 0. */
	bool bPendingDisable = false;
	/** Seconds from alpha 0 to 1, and from 1 to 0 (0: at once). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float AlphaInTime = 0.0f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float AlphaOutTime = 0.0f;
	/** 0..1: how much of the modifier's effect applies (it fades in and out); 0 until it first runs. */
	float Alpha = 0.0f;

	/** The camera manager made it. */
	virtual void AddedToCamera(APlayerCameraManager* Camera);
	/**
	 * One view of this frame; true stops the later modifiers. The base
	 * updates Alpha, runs the location, rotation and field-of-view form below
	 * and answers false; a pending disable ends here once the alpha is 0.
	 */
	virtual bool ModifyCamera(float DeltaTime, FMinimalViewInfo& InOutPOV);
	/** The simple form: the base copies the view through. */
	virtual void ModifyCamera(float DeltaTime, FVector ViewLocation, FRotator ViewRotation, float FOV, FVector& NewViewLocation,
		FRotator& NewViewRotation, float& NewFOV);
	virtual void UpdateAlpha(float DeltaTime);
	/** 0 while fading out or disabled, else 1. */
	virtual float GetTargetAlpha() const { return bPendingDisable || bDisabled ? 0.0f : 1.0f; }
	virtual void EnableModifier();
	/** At once, or (not immediate) after fading out. */
	virtual void DisableModifier(bool bImmediate = false);

	APlayerCameraManager* GetCameraOwner() const { return CameraOwner; }
	virtual bool IsDisabled() const { return bDisabled; }
	/** The actor the camera manager views now. */
	AActor* GetViewTarget() const;

protected:
	UPROPERTY(Transient)
	TObjectPtr<APlayerCameraManager> CameraOwner;
};
