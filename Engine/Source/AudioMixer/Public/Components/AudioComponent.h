#pragma once
// A sound playing in a world: a component of an actor (heard from where it
// is, attenuated by the listener's distance), or made by
// FAudioDevice::CreateComponent in a world; started with Play, stopped with
// Stop, when the sound ends (then destroyed when bAutoDestroy is set) or
// when it leaves its actor.

#include "AudioDeviceHandle.h"
#include "Components/SceneComponent.h"
#include "Sound/SoundAttenuation.h"
#include "CoreMinimal.h"
#include "Sound/SoundBase.h"
#include "AudioComponent.generated.h"

UCLASS()
class UAudioComponent : public USceneComponent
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
	/** The attenuation to use; null: the sound's own. */
	UPROPERTY()
	TObjectPtr<USoundAttenuation> AttenuationSettings;
	/** Use AttenuationOverrides instead of any attenuation asset. */
	bool bOverrideAttenuation = false;
	FSoundAttenuationSettings AttenuationOverrides;
	/** The sound stops when the component leaves its actor (the actor destroyed or the level left). */
	bool bStopWhenOwnerDestroyed = true;

	/** The attenuation the sound plays with; null: heard at full volume everywhere. */
	const FSoundAttenuationSettings* GetAttenuationSettingsToApply() const;
	void OnUnregister() override;

	void SetSound(USoundBase* NewSound) { Sound = NewSound; }
	void SetVolumeMultiplier(float NewVolumeMultiplier) { VolumeMultiplier = NewVolumeMultiplier; }
	/** Starts the sound on the world's audio device (stopping what it played before). */
	void Play(float StartTime = 0.0f);
	void Stop();
	/** Its sound was started and has not ended yet. */
	bool IsPlaying() const;

	/** The play order of the sound it plays (FAudioDevice's); 0 when it plays none. */
	uint32 GetPlayOrder() const { return PlayOrder; }
	/** The device's note that the sound it played has ended. */
	void OnSoundFinished(uint32 FinishedPlayOrder);

private:
	Audio::FDeviceId DeviceId = INDEX_NONE_AUDIO_DEVICE;
	uint32 PlayOrder = 0;
};
