#pragma once
// Camera modifiers of the camera tests.

#include "Camera/CameraModifier.h"
#include "CameraTestTypes.generated.h"

/** Widens the view by 10 degrees and records each call. */
UCLASS()
class UWidenTestCameraModifier : public UCameraModifier
{
	GENERATED_BODY()

public:
	bool ModifyCamera(float DeltaTime, FMinimalViewInfo& InOutPOV) override
	{
		Super::ModifyCamera(DeltaTime, InOutPOV);
		InOutPOV.FOV += 10.0f;
		++Calls;
		return bStopChain;
	}
	int32 Calls = 0;
	bool bStopChain = false;
};

/** A second kind, to tell the order apart. */
UCLASS()
class UHalveTestCameraModifier : public UWidenTestCameraModifier
{
	GENERATED_BODY()

public:
	bool ModifyCamera(float DeltaTime, FMinimalViewInfo& InOutPOV) override
	{
		UCameraModifier::ModifyCamera(DeltaTime, InOutPOV);
		InOutPOV.FOV *= 0.5f;
		++Calls;
		return false;
	}
};
