#pragma once
// A second kind of key list with a row of its own, for a collection with
// two key lists whose search results must each use their own list's row;
// and a key list shown before the player's controls are ready.

#include "Bindings/NorvaSettingControlBindings.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Rows/NorvaSettingsKeyMappingRow.h"
#include "SettingsSearchTestTypes.generated.h"

UCLASS()
class USettingsSearchTestKeyList : public UNorvaSettingKeyMappings
{
	GENERATED_BODY()
};

UCLASS()
class USettingsSearchTestKeyRow : public UNorvaSettingsKeyMappingRow
{
	GENERATED_BODY()
};

UCLASS()
class USettingsSearchTestShownKeysBinding : public UNorvaSettingKeyMappingsBinding
{
	GENERATED_BODY()

public:
	bool IsSupported(const FNorvaSettingContext& /*Context*/) override { return true; }
};
