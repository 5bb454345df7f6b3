#pragma once
// A camera shake playing on a camera. Its motion is not modelled here; what
// code relies on is its scale and its life.

#include "UObject/Object.h"

UCLASS(Abstract, Blueprintable)
class UCameraShakeBase : public UObject
{
	UCLASS_BODY(UCameraShakeBase, UObject, "Engine")

public:
	/** How strong this shake plays (1 as authored). */
	UPROPERTY(Transient, BlueprintReadWrite)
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
	UCLASS_BODY(UDefaultCameraShakeBase, UCameraShakeBase, "Engine")
};
