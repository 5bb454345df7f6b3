#pragma once
// Reflected types of FrameRateSubsystemTests.cpp.

#include "Performance/NorvaSettingsFrameRateSubsystem.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/IConsoleManager.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "Bindings/NorvaSettingsConsoleVariables.h"
#include "Module/NorvaSettingsModuleState.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "FrameRateSubsystemTestTypes.generated.h"

/** Whether the next game instance gets the screens test subsystem, and what it answers. */
struct FScreensScenario
{
	bool bCreate = false;
	bool bOpen = false;
};
inline FScreensScenario GScreens;

/** Stands in for the user-interface module's screen stack. */
UCLASS()
class UFrameRateScreensTestSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	bool ShouldCreateSubsystem(UObject*) const override { return GScreens.bCreate; }
	UFUNCTION(BlueprintPure)
	bool AreNorvaScreensOpen() const { return GScreens.bOpen; }
};
