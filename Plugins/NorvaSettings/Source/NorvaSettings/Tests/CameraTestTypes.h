#pragma once
// A game's own camera modifier for the camera tests.

#include "Camera/CameraModifier.h"
#include "Camera/PlayerCameraManager.h"

UCLASS()
class UGameCameraModifierForTest : public UCameraModifier
{
	UCLASS_BODY(UGameCameraModifierForTest, UCameraModifier, "NorvaSettingsTests")
};

/** A camera manager class whose defaults hold the game's modifier after the shake modifier. */
UCLASS()
class AGameCameraManagerForTest : public APlayerCameraManager
{
	UCLASS_BODY(AGameCameraManagerForTest, APlayerCameraManager, "NorvaSettingsTests")

public:
	AGameCameraManagerForTest() { DefaultModifiers.push_back(UGameCameraModifierForTest::StaticClass()); }
};
