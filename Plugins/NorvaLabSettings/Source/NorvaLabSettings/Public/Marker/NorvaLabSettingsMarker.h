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

/** Paints the floor marks in the chosen colour; reading, defaults and storing are the base binding's. */
UCLASS()
class UNorvaLabSettingsMarkerBinding : public UNorvaSettingBinding
{
	GENERATED_BODY()

public:
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
};

/** The showcase's rules for values players ask for in networked play: the field of view is capped at 110. */
UCLASS()
class UNorvaLabSettingsServerPolicy : public UNorvaSettingsServerPolicy
{
	GENERATED_BODY()

public:
	bool ReviewValue_Implementation(APlayerState* Player, FGameplayTag SettingTag, const FString& RequestedValue, FString& Value,
		FText& Reason) override;
};
