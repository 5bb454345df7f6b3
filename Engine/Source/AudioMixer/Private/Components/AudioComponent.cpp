/*
 * Starts and stops a component's sound on its world's audio device. PlayOrder ties the two
 * together: it is non-zero from a successful Play until Stop or the device's report of the end.
 * Stop and IsPlaying look the device up again by DeviceId, since it may be gone.
 */
#include "Components/AudioComponent.h"

#include "AudioDevice.h"
#include "AudioDeviceManager.h"
#include "Engine/World.h"

// Most specific first: the component's overrides, its asset, then the sound's asset; null when
// none is set.
const FSoundAttenuationSettings* UAudioComponent::GetAttenuationSettingsToApply() const
{
	if (bOverrideAttenuation)
	{
		return &AttenuationOverrides;
	}
	if (AttenuationSettings)
	{
		return &AttenuationSettings->Attenuation;
	}
	if (Sound && Sound->AttenuationSettings)
	{
		return &Sound->AttenuationSettings->Attenuation;
	}
	return nullptr;
}

void UAudioComponent::OnUnregister()
{
	if (bStopWhenOwnerDestroyed)
	{
		Stop();
	}
	Super::OnUnregister();
}

void UAudioComponent::Play(float StartTime)
{
	Stop();
	UWorld* World = Cast<UWorld>(GetOuter());
	if (!World)
	{
		World = GetWorld();
	}
	FAudioDevice* Device = World ? World->GetAudioDevice().GetAudioDevice() : nullptr;
	if (!Device || !Sound)
	{
		return;
	}
	DeviceId = Device->GetDeviceID();
	PlayOrder = Device->PlaySoundForComponent(this, World, StartTime);
}

void UAudioComponent::Stop()
{
	if (PlayOrder == 0)
	{
		return;
	}
	if (FAudioDevice* Device = FAudioDeviceManager::Get()->GetAudioDeviceRaw(DeviceId))
	{
		Device->StopSound(PlayOrder);
	}
	PlayOrder = 0;
}

bool UAudioComponent::IsPlaying() const
{
	const FAudioDevice* Device = PlayOrder != 0 ? FAudioDeviceManager::Get()->GetAudioDeviceRaw(DeviceId) : nullptr;
	return Device && Device->IsSoundPlaying(PlayOrder);
}

void UAudioComponent::OnSoundFinished(uint32 FinishedPlayOrder)
{
	// A late report for a sound already stopped or replaced must not end the current one or
	// destroy the component.
	if (FinishedPlayOrder != PlayOrder)
	{
		return;
	}
	PlayOrder = 0;
	if (bAutoDestroy)
	{
		MarkAsGarbage();
	}
}
