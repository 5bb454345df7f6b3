#pragma once
// A game's own camera modifier for the camera tests.

#include "Camera/CameraModifier.h"
#include "Camera/PlayerCameraManager.h"
#include "CameraTestTypes.generated.h"

UCLASS()
class UGameCameraModifierForTest : public UCameraModifier
{
	GENERATED_BODY()
};

/** A camera manager class whose defaults hold the game's modifier after the shake modifier. */
UCLASS()
class AGameCameraManagerForTest : public APlayerCameraManager
{
	GENERATED_BODY()

public:
	AGameCameraManagerForTest() { DefaultModifiers.Add(UGameCameraModifierForTest::StaticClass()); }
};
