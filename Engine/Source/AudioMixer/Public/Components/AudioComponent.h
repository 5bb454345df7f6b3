#pragma once
// A sound playing in a world: made by FAudioDevice::CreateComponent, started
// with Play, stopped with Stop or when the sound ends (then destroyed when
// bAutoDestroy is set).

#include "AudioDeviceHandle.h"
#include "Components/ActorComponent.h"
#include "CoreMinimal.h"
#include "Sound/SoundBase.h"
#include "AudioComponent.generated.h"

UCLASS()
class UAudioComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	UPROPERTY()
	TObjectPtr<USoundBase> Sound;

	float VolumeMultiplier = 1.0f;
	float PitchMultiplier = 1.0f;
	/** Destroyed once its sound has finished or was stopped. */
	bool bAutoDestroy = false;
	/** Keeps playing across level changes and while the game is paused. */
	bool bIsUISound = false;
	bool bAllowSpatialization = true;

	void SetSound(USoundBase* NewSound) { Sound = NewSound; }
	void SetVolumeMultiplier(float NewVolumeMultiplier) { VolumeMultiplier = NewVolumeMultiplier; }
	/** Starts the sound on the world's audio device (stopping what it played before). */
	void Play(float StartTime = 0.0f);
	void Stop();
	/** Its sound was started and has not ended yet. */
	bool IsPlaying() const;

	/** The device's note that the sound it played has ended. */
	void OnSoundFinished(uint32 FinishedPlayOrder);

private:
	Audio::FDeviceId DeviceId = INDEX_NONE_AUDIO_DEVICE;
	uint32 PlayOrder = 0;
};
