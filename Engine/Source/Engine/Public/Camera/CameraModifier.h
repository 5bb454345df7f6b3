#pragma once
// A step of a camera manager's per-frame view computation. Modifiers run in
// the manager's list order; one that answers true stops the ones after it.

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
	/** 0..1: how much of the modifier's effect applies (it fades in and out). */
	float Alpha = 1.0f;

	/** The camera manager made it. */
	virtual void AddedToCamera(APlayerCameraManager* Camera);
	/** One view of this frame; true stops the later modifiers. The base updates Alpha and answers false. */
	virtual bool ModifyCamera(float DeltaTime, FMinimalViewInfo& InOutPOV);
	virtual void UpdateAlpha(float DeltaTime);

	APlayerCameraManager* GetCameraOwner() const { return CameraOwner; }
	virtual bool IsDisabled() const { return bDisabled; }
	/** The actor the camera manager views now. */
	AActor* GetViewTarget() const;

protected:
	UPROPERTY(Transient)
	TObjectPtr<APlayerCameraManager> CameraOwner;
};
