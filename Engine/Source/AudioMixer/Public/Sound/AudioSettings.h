#pragma once
// The project's audio settings ([/Script/Engine.AudioSettings] of the engine
// configuration). Only what code here reads.

#include "CoreMinimal.h"
#include "Engine/DeveloperSettings.h"
#include "UObject/SoftObjectPath.h"
#include "AudioSettings.generated.h"

UCLASS(Config = Engine, DefaultConfig, meta = (DisplayName = "Audio"))
class UAudioSettings : public UDeveloperSettings
{
	GENERATED_BODY()

public:
	/** The sound class of voice chat. */
	UPROPERTY(EditAnywhere, Config, meta = (AllowedClasses = "/Script/Engine.SoundClass"))
	FSoftObjectPath VoiPSoundClass;
};
