/*
 * Supplies an object whose handler can be bound to a dynamic event, since AddDynamic needs a
 * UFUNCTION of a UObject and cannot take a lambda. The handler stores its arguments in order, so
 * tests can both count announcements and compare them.
 */
#pragma once
// Reflected types of InputMethodTests.cpp.

#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "NorvaSettingsCoreInputMethodTracker.h"
#include "NorvaSettingsCoreInputPreProcessor.h"
#include "NorvaSettingsCoreKeyNames.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "EngineLoop.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/IConsoleManager.h"
#include "UObject/StrongObjectPtr.h"
#include "InputMethodTestTypes.generated.h"

/** Watches the reflected event as a Blueprint would. */
UCLASS()
class UNorvaSettingsCoreInputMethodListenerForTest : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION()
	void HandleInputMethodChanged(ENorvaSettingsCoreInputMethod InputMethod, ENorvaSettingsCoreGamepadFamily GamepadFamily)
	{
		Calls.Emplace(InputMethod, GamepadFamily);
	}

	TArray<TPair<ENorvaSettingsCoreInputMethod, ENorvaSettingsCoreGamepadFamily>> Calls;
};
