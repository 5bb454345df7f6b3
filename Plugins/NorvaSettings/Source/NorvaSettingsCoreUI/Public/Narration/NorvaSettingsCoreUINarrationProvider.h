#pragma once
// The game's own narration voice: a project derives from this class, in
// Blueprint or natively, and names its class in the framework's project
// settings (Narration Provider Class).

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "NorvaSettingsCoreUINarrationProvider.generated.h"

UCLASS(Abstract, Blueprintable)
class UNorvaSettingsCoreUINarrationProvider : public UObject
{
	GENERATED_BODY()

public:
	/** The provider honours the speech rate. */
	UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
	bool bHasRate = true;
	UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
	bool bHasVolume = true;

	UFUNCTION(BlueprintNativeEvent, BlueprintPure)
	FText GetVoiceName() const;
	virtual FText GetVoiceName_Implementation() const;
	UFUNCTION(BlueprintNativeEvent, BlueprintPure)
	bool IsAvailable() const;
	virtual bool IsAvailable_Implementation() const { return true; }
	UFUNCTION(BlueprintNativeEvent, BlueprintPure)
	bool IsSpeaking() const;
	virtual bool IsSpeaking_Implementation() const { return false; }
	UFUNCTION(BlueprintNativeEvent, BlueprintCallable)
	void Speak(const FText& Text, const FString& Culture, float Rate, float Volume);
	virtual void Speak_Implementation(const FText& /*Text*/, const FString& /*Culture*/, float /*Rate*/, float /*Volume*/) {}
	UFUNCTION(BlueprintNativeEvent, BlueprintCallable)
	void Stop();
	virtual void Stop_Implementation() {}
};
