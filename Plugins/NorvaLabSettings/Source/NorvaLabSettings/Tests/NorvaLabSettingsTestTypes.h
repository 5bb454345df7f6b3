#pragma once
// Bindings and a storage of a game's own for the settings product's tests.

#include "CoreMinimal.h"
#include "Bindings/NorvaSettingBinding.h"
#include "Bindings/NorvaSettingBindingBases.h"
#include "Storage/NorvaSettingsStorage.h"
#include "NorvaLabSettingsTestTypes.generated.h"

/** A binding of the game's own; it may keep its value itself. */
UCLASS()
class UNorvaLabSettingsTestBinding : public UNorvaSettingBinding
{
	GENERATED_BODY()

public:
	bool IsSavedElsewhere() const override { return bSavedElsewhere; }
	bool bSavedElsewhere = false;
};

/** An engine binding that changes the frame limit. */
UCLASS()
class UNorvaLabSettingsTestEngineBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override { return INVTEXT("frame limit"); }
};

/** A storage class of the game's own; it keeps nothing. */
UCLASS()
class UNorvaLabSettingsTestCloudStorage : public UNorvaSettingsStorage
{
	GENERATED_BODY()
};
