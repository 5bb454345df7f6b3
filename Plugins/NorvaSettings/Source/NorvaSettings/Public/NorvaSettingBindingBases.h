#pragma once
// The abstract bases that the runtime's binding classes derive from: the
// engine binding (bindings that change one engine value) and the
// game-user-settings family under it. Only their class identity stands so
// far; their queries and the batch step of the family come with the
// engine-feature bindings.

#include "CoreMinimal.h"
#include "NorvaSettingBinding.h"

/** Base of the bindings that change one engine value. */
UCLASS(Abstract, EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingEngineBinding : public UNorvaSettingBinding
{
	UCLASS_BODY(UNorvaSettingEngineBinding, UNorvaSettingBinding, "NorvaSettings")
};

/** Base of the bindings that work through the engine's game user settings. */
UCLASS(Abstract, EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingGameUserSettingsBinding : public UNorvaSettingEngineBinding
{
	UCLASS_BODY(UNorvaSettingGameUserSettingsBinding, UNorvaSettingEngineBinding, "NorvaSettings")
};
