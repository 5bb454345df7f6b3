/*
 * Links effect instances with the preset they are registered with, and runs or bypasses submix
 * effects. The preset keeps only weak pointers to its instances, so it does not keep them alive.
 */
#include "Sound/SoundClass.h"
#include "Sound/SoundEffectSubmix.h"
#include "Sound/SoundMix.h"
#include "Sound/SoundSubmix.h"

#include <algorithm>

void FSoundEffectBase::RegisterWithPreset(USoundEffectPreset* InPreset)
{
	if (USoundEffectPreset* Old = Preset.Get())
	{
		Old->RemoveEffectInstance(this);
	}
	Preset = InPreset;
	ParentPresetUniqueId = InPreset ? uint32(InPreset->GetUniqueID()) : 0;
	if (InPreset)
	{
		// Needs an effect owned by a shared pointer; otherwise the weak pointer is expired and the
		// preset ignores it.
		InPreset->AddEffectInstance(weak_from_this());
	}
}

void USoundEffectPreset::AddEffectInstance(const TWeakPtr<FSoundEffectBase>& Instance)
{
	if (Instance.expired())
	{
		return;
	}
	std::lock_guard Lock(InstancesMutex);
	// Removing a known entry first means that registering twice still counts once.
	std::erase_if(Instances, [&](const TWeakPtr<FSoundEffectBase>& Known) { return Known.expired() || Known.lock() == Instance.lock(); });
	Instances.push_back(Instance);
}

void USoundEffectPreset::RemoveEffectInstance(const FSoundEffectBase* Instance)
{
	std::lock_guard Lock(InstancesMutex);
	std::erase_if(Instances, [&](const TWeakPtr<FSoundEffectBase>& Known) {
		const TSharedPtr<FSoundEffectBase> Pinned = Known.lock();
		return !Pinned || Pinned.get() == Instance;
	});
}

int32 USoundEffectPreset::GetNumInstances() const
{
	std::lock_guard Lock(InstancesMutex);
	return int32(std::count_if(Instances.begin(), Instances.end(), [](const TWeakPtr<FSoundEffectBase>& Known) { return !Known.expired(); }));
}

void FSoundEffectSubmix::ProcessAudio(const FSoundEffectSubmixInputData& InData, FSoundEffectSubmixOutputData& OutData)
{
	// An inactive effect copies its input, so whatever reads the output still gets the signal.
	if (IsActive())
	{
		OnProcessAudio(InData, OutData);
	}
	else if (InData.AudioBuffer && OutData.AudioBuffer)
	{
		*OutData.AudioBuffer = *InData.AudioBuffer;
	}
}
