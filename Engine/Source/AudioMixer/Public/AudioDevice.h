#pragma once
// An audio device of the audio mixer: its main submix with its effect
// chain, the sound mixes pushed on it with their class overrides, submix
// output volumes, and what its output is (sample rate, channels,
// spatialisation plug-in, binaural rendering of every spatialised sound).
// Everything is set on the game thread; the effect chain also runs on the
// audio render thread (RenderMainSubmix), under the chain's lock.

#include "AudioDeviceHandle.h"
#include "AudioEngineSubsystem.h"
#include "AudioMixerPlatform.h"
#include "CoreMinimal.h"
#include "GameplaySoundPlayer.h"
#include "Sound/SoundAttenuation.h"
#include "Sound/SoundEffectSubmix.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

class UAudioComponent;
class USoundBase;
class USoundClass;
class USoundMix;
class USoundSubmix;

struct FSoundMixClassOverride
{
	float VolumeAdjuster = 1.0f;
	float PitchAdjuster = 1.0f;
	float FadeInTime = 0.0f;
	bool bApplyToChildren = true;
};

class FAudioDevice : public FGCObject
{
public:
	FAudioDevice(Audio::FDeviceId InDeviceId, Audio::IAudioMixerPlatformInterface* InPlatform);
	~FAudioDevice() override;
	FAudioDevice(const FAudioDevice&) = delete;
	FAudioDevice& operator=(const FAudioDevice&) = delete;

	Audio::FDeviceId DeviceID = INDEX_NONE_AUDIO_DEVICE;
	Audio::FDeviceId GetDeviceID() const { return DeviceID; }

	USoundSubmix& GetMainSubmixObject() const { return *MainSubmix; }
	Audio::IAudioMixerPlatformInterface* GetAudioMixerPlatform() const { return Platform; }
	float GetSampleRate() const { return SampleRate; }
	/** Channels of the device the mixer plays through now. */
	int32 GetDeviceOutputChannels() const;
	bool IsSpatializationPluginEnabled() const;

	// Sound mixes --------------------------------------------------------------------
	void PushSoundMixModifier(USoundMix* SoundMix, bool bIsPassive = false, bool bIsRetrigger = false);
	void PopSoundMixModifier(USoundMix* SoundMix, bool bIsPassive = false);
	void SetSoundMixClassOverride(USoundMix* InSoundMix, USoundClass* InSoundClass, float Volume, float Pitch, float FadeInTime, bool bApplyToChildren);
	/** How often the mix is pushed (active and passive pushes); 0 when it is not. */
	int32 GetSoundMixModifierCount(const USoundMix* SoundMix) const;
	TOptional<FSoundMixClassOverride> FindSoundMixClassOverride(const USoundMix* SoundMix, const USoundClass* SoundClass) const;

	// Submixes -------------------------------------------------------------------------
	void SetSubmixOutputVolume(const USoundSubmix* InSubmix, float NewOutputVolume);
	/** 1 when never set. */
	float GetSubmixOutputVolume(const USoundSubmix* InSubmix) const;

	/** Appends an effect to the main submix's chain; returns its index. */
	int32 AddMasterSubmixEffect(const FSoundEffectSubmixPtr& SoundEffect);
	/** Removes every effect of the main chain made by the preset with that unique id. */
	void RemoveMasterSubmixEffect(uint32 SubmixPresetUniqueId);
	TArray<FSoundEffectSubmixPtr> GetMasterSubmixEffects() const;
	/** Runs one interleaved buffer through the main submix's effect chain (the audio render thread's work). */
	void RenderMainSubmix(const TArray<float>& InBuffer, TArray<float>& OutBuffer, int32 NumChannels) const;

	// Binaural rendering ---------------------------------------------------------------
	/** Game-thread setter; the audio thread's copy follows with the next command. */
	void SetUseBinauralForAllSpatialSounds(bool bInUseBinaural);
	bool IsUsingBinauralForAllSpatialSounds() const { return bUseBinauralForAll; }
	/** The audio thread's copy. */
	bool IsUsingBinauralForAllSpatialSoundsOnAudioThread() const { return BinauralAudioThread->load(); }

	// Active sounds and audio-engine subsystems ------------------------------------------
	/**
	 * Plays Sound for Owner (an actor or component, may be null) in World: the
	 * audio thread adds it, runs it for its duration and then deletes it.
	 * Returns its play order, 0 when nothing plays.
	 */
	uint32 PlaySound(USoundBase* Sound, UWorld* World, UObject* Owner = nullptr, bool bHandleSubtitles = true, float VolumeMultiplier = 1.0f);
	/** The audio thread deletes the sound now. */
	void StopSound(uint32 PlayOrder);
	/** A sound played and not yet reported ended. */
	bool IsSoundPlaying(uint32 PlayOrder) const { return PlayingSounds.count(PlayOrder) != 0; }
	/** A component in World (its outer) that plays Sound on World's device once told to; null without a sound or world. */
	static UAudioComponent* CreateComponent(USoundBase* Sound, UWorld* World);
	/**
	 * The component's sound at its volume; the component hears when it ended.
	 * With an attenuation to apply and spatialisation allowed, the sound is
	 * heard from the component's place: every frame its volume follows the
	 * listener's distance. Returns the play order, 0 when nothing plays.
	 */
	uint32 PlaySoundForComponent(UAudioComponent* Component, UWorld* World, float StartTime);
	/** A sound the game plays at a place or everywhere (UGameplayStatics); returns the play order, 0 when nothing plays. */
	uint32 PlayGameplaySound(const FGameplaySoundPlay& Play);

	/** A sound the game played, as it started: the record tests and tools read. */
	struct FPlayedSound
	{
		/** The sound's object path. */
		FString SoundPath;
		/** Heard the same everywhere. */
		bool bIs2D = true;
		FVector Location = FVector::ZeroVector;
		/** Its own volume multiplier. */
		float VolumeMultiplier = 1.0f;
		/** The attenuation factor at its start (1 for a 2D sound). */
		float Attenuation = 1.0f;
		/** The actor it plays for; empty when none. */
		FString OwnerName;
	};
	/** Every sound played since the last ClearPlayedSounds, in order (game thread). */
	const TArray<FPlayedSound>& GetPlayedSounds() const { return PlayedSounds; }
	void ClearPlayedSounds() { PlayedSounds.Reset(); }
	/** The volume a playing sound is mixed at now: its multiplier times its attenuation; 0 when it does not play. */
	float GetSoundVolume(uint32 PlayOrder) const;
	/** Where the world's first player hears from (its camera); the origin without a player. */
	static FVector GetListenerLocation(const UWorld* World);

	// Main output ----------------------------------------------------------------------
	/**
	 * From now on, what the main output plays (procedural waves mixed at
	 * their volumes, GetSampleRate() frames per second, two channels) is kept
	 * frame by frame as the sounds advance.
	 */
	void StartRecordingOutput();
	/** Writes what was kept since the start as a 16-bit PCM WAV file and stops keeping it; false when not recording or unwritable. */
	bool StopRecordingOutput(const FString& FilePath);
	/** Once per frame (the device manager calls it): the audio thread advances every active sound. */
	void UpdateActiveSounds(float DeltaSeconds);
	/** Sounds played and not yet reported deleted (game thread's view). */
	int32 GetNumActiveSounds() const { return int32(PlayingSounds.size()); }
	/** Made by the device manager once the device is listed, gone before the device is. */
	void InitializeSubsystems();
	void DeinitializeSubsystems();
	template <class T>
	T* GetSubsystem() const
	{
		return Subsystems.GetSubsystem<T>(T::StaticClass());
	}

	void AddReferencedObjects(FReferenceCollector& Collector) override;
	FString GetReferencerName() const override { return "FAudioDevice"; }

private:
	struct FMixEntry
	{
		TWeakObjectPtr<USoundMix> Mix;
		int32 ActiveCount = 0;
		int32 PassiveCount = 0;
	};
	struct FOverrideEntry
	{
		TWeakObjectPtr<USoundMix> Mix;
		TWeakObjectPtr<USoundClass> Class;
		FSoundMixClassOverride Override;
	};
	struct FSubmixVolume
	{
		TWeakObjectPtr<USoundSubmix> Submix;
		float Volume = 1.0f;
	};

	Audio::IAudioMixerPlatformInterface* Platform = nullptr;
	USoundSubmix* MainSubmix = nullptr;
	float SampleRate = 48000.0f;
	TArray<FMixEntry> Mixes;
	TArray<FOverrideEntry> Overrides;
	TArray<FSubmixVolume> SubmixVolumes;
	mutable std::mutex ChainMutex;
	TArray<FSoundEffectSubmixPtr> MainEffects;
	bool bUseBinauralForAll = false;
	bool bRecordingOutput = false;
	/** The audio thread's copy, shared with the commands that carry it, which may outlive the device. */
	TSharedPtr<std::atomic<bool>> BinauralAudioThread;

	// Sounds heard from a place (game thread): their volume follows the listener every frame.
	struct FPlacement
	{
		TWeakObjectPtr<UAudioComponent> Component;
		TWeakObjectPtr<UWorld> World;
		FVector Location = FVector::ZeroVector;
		bool bIs2D = true;
		FSoundAttenuationSettings Attenuation;
		float BaseVolume = 1.0f;
		float Volume = 1.0f;
	};
	std::unordered_map<uint32, FPlacement> Placements;
	TArray<FPlayedSound> PlayedSounds;
	float Attenuate(const FPlacement& Placement) const;
	void UpdatePlacements();
	void RecordPlay(USoundBase* Sound, const FPlacement& Placement, const UObject* Owner);

	// Active sounds: the audio thread's list lives in SoundState, shared with the commands that carry it.
	void OnSoundDeleted(uint32 PlayOrder);
	uint32 StartSound(USoundBase* Sound, UWorld* World, UObject* Owner, bool bHandleSubtitles, float VolumeMultiplier);
	void AddActiveSoundReferences(FReferenceCollector& Collector);
	TSharedPtr<struct FAudioThreadSoundState> SoundState;
	/** Game thread: the sounds playing, kept alive until the audio thread deleted them. */
	std::unordered_map<uint32, USoundBase*> PlayingSounds;
	/** Game thread: the components whose sounds play, told when they end. */
	std::unordered_map<uint32, TWeakObjectPtr<UAudioComponent>> PlayingComponents;
	UAudioSubsystemCollectionRoot* SubsystemRoot = nullptr;
	FSubsystemCollection<UAudioEngineSubsystem> Subsystems;
};
