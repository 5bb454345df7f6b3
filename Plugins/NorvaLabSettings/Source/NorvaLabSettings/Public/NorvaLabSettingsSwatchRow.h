#pragma once
// The row of the Marker Colour setting: a choice row of the game's own.

#include "CoreMinimal.h"
#include "Rows/NorvaSettingsKindRows.h"
#include "NorvaLabSettingsSwatchRow.generated.h"

UCLASS()
class UNorvaLabSettingsSwatchRow : public UNorvaSettingsChoiceRow
{
	GENERATED_BODY()
};
