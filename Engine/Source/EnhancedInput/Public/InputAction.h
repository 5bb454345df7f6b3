#pragma once
// An input action: what the game reacts to (Jump, Move), with its value
// type, the triggers and modifiers every mapping of it gets after its own,
// and optional player-mappable key settings its mappings inherit.

#include "CoreMinimal.h"
#include "Engine/DataAsset.h"
#include "InputActionValue.h"
#include "Internationalization/Text.h"
#include "InputAction.generated.h"

class UInputTrigger;
class UInputModifier;
class UPlayerMappableKeySettings;

UCLASS(BlueprintType)
class UInputAction : public UDataAsset
{
	GENERATED_BODY()

public:
	/** A description shown where the action is named to the player. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText ActionDescription;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	EInputActionValueType ValueType = EInputActionValueType::Boolean;

	/** Its bindings run while the game is paused too. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bTriggerWhenPaused = false;

	/** Applied to every mapping of the action, after the mapping's own. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
	TArray<TObjectPtr<UInputTrigger>> Triggers;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
	TArray<TObjectPtr<UInputModifier>> Modifiers;

	/** Every mapping of this action is reserved: no player key may take its keys. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bReserveAllMappings = false;

	/** Player-mappable key settings the action's mappings inherit unless they override them. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
	TObjectPtr<UPlayerMappableKeySettings> PlayerMappableKeySettings;
};
