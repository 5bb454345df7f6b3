/*
 * Finds the audio device a subsystem belongs to through its outer, the collection root that holds
 * the device's id.
 */
#include "AudioEngineSubsystem.h"

#include "AudioDeviceManager.h"

Audio::FDeviceId UAudioEngineSubsystem::GetAudioDeviceId() const
{
	const UAudioSubsystemCollectionRoot* Root = Cast<UAudioSubsystemCollectionRoot>(GetOuter());
	return Root ? Root->AudioDeviceID : INDEX_NONE_AUDIO_DEVICE;
}

FAudioDevice* UAudioEngineSubsystem::GetMutableAudioDevice() const
{
	return FAudioDeviceManager::Get()->GetAudioDeviceRaw(GetAudioDeviceId());
}
