#pragma once
// Classes the row tests need: a sound object for the theme's sound roles, a
// choice subclass and rows for the row-class layers, and an action binding
// that says what it did.

#include "Bindings/NorvaSettingBinding.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Rows/NorvaSettingsKindRows.h"
#include "UObject/Object.h"
#include "RowTestTypes.generated.h"

UCLASS()
class URowTestSound : public UObject
{
	GENERATED_BODY()
};

/** A choice kind of the game's own. */
UCLASS()
class URowTestChoice : public UNorvaSettingChoice
{
	GENERATED_BODY()
};

UCLASS()
class URowTestChoiceRow : public UNorvaSettingsChoiceRow
{
	GENERATED_BODY()
};

UCLASS()
class URowTestOtherChoiceRow : public UNorvaSettingsChoiceRow
{
	GENERATED_BODY()
};

UCLASS(Abstract)
class URowTestAbstractRow : public UNorvaSettingsSettingRow
{
	GENERATED_BODY()
};

/** An action that reports what it did. */
UCLASS()
class URowTestStatusBinding : public UNorvaSettingBinding
{
	GENERATED_BODY()

public:
	FText GetActionStatusText(const FNorvaSettingContext& /*Context*/) override { return FText::FromString("Picked for this machine."); }
};
