#pragma once
// The camera manager's modifier that plays camera shakes: each frame every
// active shake moves the view, weighted by the modifier's alpha; finished
// shakes are torn down and dropped.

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

struct FAddCameraShakeParams
{
	float Scale = 1.f;
	ECameraShakePlaySpace PlaySpace = ECameraShakePlaySpace::CameraLocal;
	FRotator UserPlaySpaceRot = FRotator::ZeroRotator;

	FAddCameraShakeParams() = default;
	FAddCameraShakeParams(float InScale, ECameraShakePlaySpace InPlaySpace = ECameraShakePlaySpace::CameraLocal, FRotator InUserPlaySpaceRot = FRotator::ZeroRotator)
		: Scale(InScale), PlaySpace(InPlaySpace), UserPlaySpaceRot(InUserPlaySpaceRot)
	{
	}
};

UCLASS()
class UCameraModifier_CameraShake : public UCameraModifier
{
	GENERATED_BODY()

public:
	/**
	 * Starts a shake of that class; null for an abstract class. A
	 * single-instance class that is playing restarts the playing shake.
	 */
	UCameraShakeBase* AddCameraShake(TSubclassOf<UCameraShakeBase> ShakeClass, const FAddCameraShakeParams& Params);
	UCameraShakeBase* AddCameraShake(TSubclassOf<UCameraShakeBase> ShakeClass, float Scale = 1.0f)
	{
		return AddCameraShake(ShakeClass, FAddCameraShakeParams(Scale));
	}
	void RemoveCameraShake(UCameraShakeBase* ShakeInst, bool bImmediately = true);
	void RemoveAllCameraShakesOfClass(TSubclassOf<UCameraShakeBase> ShakeClass, bool bImmediately = true);
	void RemoveAllCameraShakes(bool bImmediately = true);
	/** The shakes playing now, oldest first. */
	void GetActiveCameraShakes(TArray<FActiveCameraShakeInfo>& ActiveCameraShakes) const { ActiveCameraShakes = ActiveShakes; }

	/** Advances the shakes into the view and drops finished ones. */
	bool ModifyCamera(float DeltaTime, FMinimalViewInfo& InOutPOV) override;

protected:
	UPROPERTY()
	TArray<FActiveCameraShakeInfo> ActiveShakes;
};
