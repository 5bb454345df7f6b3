#pragma once
// The audio mixer's devices. One main device serves every game world: it is
// made for the first game world that initialises, given to each game world
// as it initialises (FAudioDeviceWorldDelegates::OnWorldRegisteredToAudioDevice
// then fires), and released when the engine exits, so each engine run has a
// device of its own (ids count up from 1).

#include "AudioDevice.h"
#include "CoreMinimal.h"
#include "Delegates/Delegate.h"

class UWorld;

struct FAudioDeviceWorldDelegates
{
	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnWorldRegisteredToAudioDevice, UWorld*, Audio::FDeviceId);
	/** A world was given an audio device. */
	inline static FOnWorldRegisteredToAudioDevice OnWorldRegisteredToAudioDevice;
	/** A world let its audio device go (its cleanup). */
	inline static FOnWorldRegisteredToAudioDevice OnWorldUnregisteredWithAudioDevice;
};

class FAudioDeviceManager
{
public:
	static FAudioDeviceManager* Get();

	/** The main device, made when there is none. */
	FAudioDeviceHandle GetMainAudioDeviceHandle();
	/** The live device of that id; null for none. */
	FAudioDevice* GetAudioDeviceRaw(Audio::FDeviceId Id) const;
	/** Gives the world the main device and announces it. */
	void RegisterWorld(UWorld* World);
	/** Releases every device (the engine's exit does it). */
	void ShutdownAllAudioDevices();

private:
	FAudioDeviceManager();
	void OnWorldCleanup(UWorld* World, bool bSessionEnded, bool bCleanupResources);
	/** End of every frame: each device's audio thread advances its active sounds. */
	void UpdateActiveSounds();

	TArray<TUniquePtr<FAudioDevice>> Devices;
	Audio::FDeviceId MainDeviceId = INDEX_NONE_AUDIO_DEVICE;
	Audio::FDeviceId NextDeviceId = 1;
};
