#pragma once
// Reflected types of DefinitionChecksTests.cpp.

#include "Definitions/NorvaSettingsDefinitionChecks.h"
#include "Bindings/NorvaSettingBindingClasses.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Internationalization/Internationalization.h"
#include "Internationalization/TextLocalizationManager.h"
#include "UObject/Object.h"
#include <cmath>
#include <functional>
#include <limits>
#include "DefinitionChecksTestTypes.generated.h"

/** Any binding that is not the key mappings one. */
UCLASS()
class UDefinitionChecksTestOtherBinding : public UNorvaSettingBinding
{
	GENERATED_BODY()
};

/** A game's own key mappings binding: derived ones count as the key mappings binding. */
UCLASS()
class UDefinitionChecksTestDerivedKeyMappingsBinding : public UNorvaSettingKeyMappingsBinding
{
	GENERATED_BODY()
};
