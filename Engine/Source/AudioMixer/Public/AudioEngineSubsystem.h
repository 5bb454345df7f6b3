#pragma once
// Subsystems of an audio device: one set per device, made with the device
// and deinitialised before it goes. A subsystem that implements
// IActiveSoundUpdateInterface hears, on the audio thread, of the device's
// sounds being added and about to be deleted.

#include "AudioDeviceHandle.h"
#include "CoreMinimal.h"
#include "Subsystems/Subsystem.h"
#include "AudioEngineSubsystem.generated.h"

struct FActiveSound;
class FAudioDevice;

/** The outer of one device's subsystems. */
UCLASS()
class UAudioSubsystemCollectionRoot : public UObject
{
	GENERATED_BODY()

public:
	Audio::FDeviceId AudioDeviceID = INDEX_NONE_AUDIO_DEVICE;
};

UCLASS(Abstract)
class UAudioEngineSubsystem : public USubsystem
{
	GENERATED_BODY()

public:
	Audio::FDeviceId GetAudioDeviceId() const;
	/** The live device; null once it is gone. */
	FAudioDevice* GetMutableAudioDevice() const;
};

/** Audio-thread notifications about a device's active sounds. */
class IActiveSoundUpdateInterface
{
public:
	virtual ~IActiveSoundUpdateInterface() = default;
	virtual void NotifyActiveSoundCreated(FActiveSound& /*ActiveSound*/) {}
	virtual void NotifyActiveSoundDeleting(const FActiveSound& /*ActiveSound*/) {}
};
