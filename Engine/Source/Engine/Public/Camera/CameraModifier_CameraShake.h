#pragma once
// The camera manager's modifier that plays camera shakes.

#include "Camera/CameraModifier.h"
#include "Camera/CameraShakeBase.h"
#include "Templates/SubclassOf.h"
#include "CameraModifier_CameraShake.generated.h"

USTRUCT()
struct FActiveCameraShakeInfo
{
	GENERATED_BODY()

	UPROPERTY()
	TObjectPtr<UCameraShakeBase> ShakeInstance;
};

UCLASS()
class UCameraModifier_CameraShake : public UCameraModifier
{
	GENERATED_BODY()

public:
	/** Starts a shake of that class at that scale; null for an abstract class. */
	UCameraShakeBase* AddCameraShake(TSubclassOf<UCameraShakeBase> ShakeClass, float Scale = 1.0f);
	void RemoveAllCameraShakes();
	/** The shakes playing now, oldest first. */
	void GetActiveCameraShakes(TArray<FActiveCameraShakeInfo>& ActiveCameraShakes) const { ActiveCameraShakes = ActiveShakes; }

	/** Drops finished shakes. */
	bool ModifyCamera(float DeltaTime, FMinimalViewInfo& InOutPOV) override;

protected:
	UPROPERTY()
	TArray<FActiveCameraShakeInfo> ActiveShakes;
};
