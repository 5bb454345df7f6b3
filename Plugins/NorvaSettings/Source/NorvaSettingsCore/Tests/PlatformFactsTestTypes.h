#pragma once
// Reflected types of PlatformFactsTests.cpp.

#include "NorvaSettingsCorePlatform.h"
#include "NorvaSettingsCorePlatformPrivate.h"
#include "NorvaSettingsCoreUIPreferences.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformAccessibility.h"
#include "HAL/PlatformFacts.h"
#include "HAL/PlatformMisc.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "UObject/Object.h"
#include "PlatformFactsTestTypes.generated.h"

// Classes of the kinds a game or the editor derives from a framework subsystem.
UCLASS()
class UNorvaPlatformTestBase : public UObject
{
	GENERATED_BODY()
};

UCLASS(Abstract)
class UNorvaPlatformTestAbstract : public UNorvaPlatformTestBase
{
	GENERATED_BODY()
};

UCLASS(Deprecated)
class UNorvaPlatformTestDeprecated : public UNorvaPlatformTestBase
{
	GENERATED_BODY()
};

/** Replaced by a recompiled Blueprint: the test marks it as the engine would. */
UCLASS()
class UNorvaPlatformTestReplaced : public UNorvaPlatformTestBase
{
	GENERATED_BODY()
};

UCLASS()
class USkel_NorvaPlatformTestBlueprint : public UNorvaPlatformTestBase
{
	GENERATED_BODY()
};

UCLASS()
class UREINST_NorvaPlatformTestBlueprint : public UNorvaPlatformTestBase
{
	GENERATED_BODY()
};

/** A second base whose only concrete class sits below an abstract one. */
UCLASS()
class UNorvaPlatformTestOtherBase : public UObject
{
	GENERATED_BODY()
};

UCLASS(Abstract)
class UNorvaPlatformTestOtherAbstract : public UNorvaPlatformTestOtherBase
{
	GENERATED_BODY()
};

UCLASS()
class UNorvaPlatformTestGameClass : public UNorvaPlatformTestOtherAbstract
{
	GENERATED_BODY()
};
