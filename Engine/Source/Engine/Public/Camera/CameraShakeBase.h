#pragma once
// A camera shake playing on a camera. Its motion is not modelled here; what
// code relies on is its scale and its life.

#include "UObject/Object.h"
#include "CameraShakeBase.generated.h"

UCLASS(Abstract, Blueprintable)
class UCameraShakeBase : public UObject
{
	GENERATED_BODY()

public:
	/** How strong this shake plays (1 as authored). */
	UPROPERTY(BlueprintReadWrite, Transient)
	float ShakeScale = 1.0f;

	void StopShake() { bFinished = true; }
	bool IsFinished() const { return bFinished; }

private:
	bool bFinished = false;
};

/** A plain shake class for games and tests that need one. */
UCLASS()
class UDefaultCameraShakeBase : public UCameraShakeBase
{
	GENERATED_BODY()
};
