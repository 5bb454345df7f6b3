#pragma once
// The showcase's own setting, Marker Colour, defined in code the way a game
// adds a setting of its own to the framework, with the binding that applies it
// and the server policy of the showcase.

#include "CoreMinimal.h"
#include "Bindings/NorvaSettingBinding.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Network/NorvaSettingsServerPolicy.h"
#include "NorvaLabSettingsMarker.generated.h"

/** The colour of the floor marks: Orange, White or Cyan. */
UCLASS()
class UNorvaLabSettingsMarkerSetting : public UNorvaSettingChoice
{
	GENERATED_BODY()

public:
	UNorvaLabSettingsMarkerSetting();
};

/** Paints the floor marks in the chosen colour. */
UCLASS()
class UNorvaLabSettingsMarkerBinding : public UNorvaSettingBinding
{
	GENERATED_BODY()
};

/** The showcase's rules for values players ask for in networked play. */
UCLASS()
class UNorvaLabSettingsServerPolicy : public UNorvaSettingsServerPolicy
{
	GENERATED_BODY()
};
