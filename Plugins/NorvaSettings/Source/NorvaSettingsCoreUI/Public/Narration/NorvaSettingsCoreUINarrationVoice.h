#pragma once
// One voice that menu narration can speak with, as the voice choice of the
// settings lists it.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "NorvaSettingsCoreUINarrationVoice.generated.h"

USTRUCT(BlueprintType)
struct FNorvaSettingsCoreUINarrationVoice
{
	GENERATED_BODY()

	/** What norva.ui.narration.voice stores: "ScreenReader", "Engine", "Game", or "Windows:" and a voice token name. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly) FString Id;
	UPROPERTY(EditAnywhere, BlueprintReadOnly) FText Name;
	/** Culture name of the voice (such as en-US); empty when it speaks any language. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly) FString Culture;
	/** The voice makes its own audio (false only for the screen reader, which speaks through the player's software). */
	UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bOwnVoice = true;
	/** The speech-rate preference changes how fast it speaks. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bHasRate = true;
	/** The narration volume preference changes how loud it speaks. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bHasVolume = true;
};
