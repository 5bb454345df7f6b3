/*
 * Holds the mixing settings of one audio device and runs the main submix's effect chain over audio
 * buffers. Sound mixes, class overrides and submix volumes are plain lists searched by object
 * pointer, and a lookup without a match gives a neutral result: 0, an unset optional or 1.0. The
 * effect chain is touched only under ChainMutex, so a render sees one consistent set of effects.
 * The binaural setting exists twice, as a plain bool and as a shared atomic that later changes
 * reach through an audio-thread command.
 */
#include "AudioDevice.h"

#include "AudioThread.h"
#include "HAL/IConsoleManager.h"
#include "Sound/SoundClass.h"
#include "Sound/SoundMix.h"
#include "Sound/SoundSubmix.h"

#include <algorithm>

namespace
{
TAutoConsoleVariable<int32> CVarBinauralForAll(TEXT("au.EnableBinauralAudioForAllSpatialSounds"), 0,
	TEXT("1: every spatialised sound is rendered binaurally (for headphones)."), ECVF_Default);
} // namespace

FAudioDevice::FAudioDevice(Audio::FDeviceId InDeviceId, Audio::IAudioMixerPlatformInterface* InPlatform)
	: DeviceID(InDeviceId)
	, Platform(InPlatform)
	, BinauralAudioThread(std::make_shared<std::atomic<bool>>(false))
{
	// The unique name lets several devices each have a main submix in the transient package
	// without colliding. AddReferencedObjects reports it to the garbage collector.
	MainSubmix = NewObject<USoundSubmix>(GetTransientPackage(), USoundSubmix::StaticClass(), MakeUniqueObjectName(GetTransientPackage(), USoundSubmix::StaticClass(), FName("MasterSubmixDefault")));
	if (Platform)
	{
		const Audio::FAudioPlatformDeviceInfo Info = Platform->GetPlatformDeviceInfo();
		// A platform that reports no usable rate leaves SampleRate at its initial value.
		if (Info.SampleRate > 0)
		{
			SampleRate = float(Info.SampleRate);
		}
	}
	bUseBinauralForAll = CVarBinauralForAll.GetValueOnGameThread() == 1;
	// No command holds the flag yet, so it can be stored directly instead of through the audio
	// thread.
	BinauralAudioThread->store(bUseBinauralForAll);
}

FAudioDevice::~FAudioDevice()
{
	std::lock_guard Lock(ChainMutex);
	MainEffects.clear();
}

void FAudioDevice::AddReferencedObjects(FReferenceCollector& Collector)
{
	Collector.AddReferencedObject(MainSubmix);
	AddActiveSoundReferences(Collector);
}

int32 FAudioDevice::GetDeviceOutputChannels() const
{
	return Platform ? Platform->GetPlatformDeviceInfo().NumChannels : 2;
}

bool FAudioDevice::IsSpatializationPluginEnabled() const
{
	// The cast gives null both for a missing platform and for any other platform type, and either
	// counts as "not enabled".
	const auto* Scripted = dynamic_cast<const Audio::FScriptedAudioMixerPlatform*>(Platform);
	return Scripted && Scripted->IsSpatializationPluginEnabled();
}

// Active and passive pushes are counted separately on one entry per mix; bIsRetrigger has no
// effect.
void FAudioDevice::PushSoundMixModifier(USoundMix* SoundMix, bool bIsPassive, bool bIsRetrigger)
{
	(void)bIsRetrigger;
	if (!SoundMix)
	{
		return;
	}
	auto Found = std::find_if(Mixes.begin(), Mixes.end(), [&](const FMixEntry& Entry) { return Entry.Mix.Get() == SoundMix; });
	if (Found == Mixes.end())
	{
		Mixes.push_back(FMixEntry{SoundMix});
		// push_back may move the storage, so the iterator is taken again before it is used.
		Found = Mixes.end() - 1;
	}
	++(bIsPassive ? Found->PassiveCount : Found->ActiveCount);
}

void FAudioDevice::PopSoundMixModifier(USoundMix* SoundMix, bool bIsPassive)
{
	auto Found = std::find_if(Mixes.begin(), Mixes.end(), [&](const FMixEntry& Entry) { return SoundMix && Entry.Mix.Get() == SoundMix; });
	if (Found == Mixes.end())
	{
		return;
	}
	int32& Count = bIsPassive ? Found->PassiveCount : Found->ActiveCount;
	// The count stops at zero, so a surplus pop cannot cancel a later push. With one active and no
	// passive push, a passive pop leaves 1 and 0 and the entry stays.
	Count = std::max(Count - 1, 0);
	if (Found->ActiveCount == 0 && Found->PassiveCount == 0)
	{
		Mixes.erase(Found);
	}
}

int32 FAudioDevice::GetSoundMixModifierCount(const USoundMix* SoundMix) const
{
	for (const FMixEntry& Entry : Mixes)
	{
		if (SoundMix && Entry.Mix.Get() == SoundMix)
		{
			return Entry.ActiveCount + Entry.PassiveCount;
		}
	}
	return 0;
}

// Keeps one override per pair of mix and class: a second call for the same pair replaces all four
// values. The mix need not have been pushed.
void FAudioDevice::SetSoundMixClassOverride(USoundMix* InSoundMix, USoundClass* InSoundClass, float Volume, float Pitch, float FadeInTime, bool bApplyToChildren)
{
	if (!InSoundMix || !InSoundClass)
	{
		return;
	}
	const FSoundMixClassOverride Override{Volume, Pitch, FadeInTime, bApplyToChildren};
	for (FOverrideEntry& Entry : Overrides)
	{
		if (Entry.Mix.Get() == InSoundMix && Entry.Class.Get() == InSoundClass)
		{
			Entry.Override = Override;
			return;
		}
	}
	Overrides.push_back(FOverrideEntry{InSoundMix, InSoundClass, Override});
}

TOptional<FSoundMixClassOverride> FAudioDevice::FindSoundMixClassOverride(const USoundMix* SoundMix, const USoundClass* SoundClass) const
{
	for (const FOverrideEntry& Entry : Overrides)
	{
		if (SoundMix && SoundClass && Entry.Mix.Get() == SoundMix && Entry.Class.Get() == SoundClass)
		{
			return Entry.Override;
		}
	}
	return {};
}

void FAudioDevice::SetSubmixOutputVolume(const USoundSubmix* InSubmix, float NewOutputVolume)
{
	if (!InSubmix)
	{
		return;
	}
	for (FSubmixVolume& Entry : SubmixVolumes)
	{
		if (Entry.Submix.Get() == InSubmix)
		{
			Entry.Volume = NewOutputVolume;
			return;
		}
	}
	SubmixVolumes.push_back(FSubmixVolume{const_cast<USoundSubmix*>(InSubmix), NewOutputVolume});
}

float FAudioDevice::GetSubmixOutputVolume(const USoundSubmix* InSubmix) const
{
	for (const FSubmixVolume& Entry : SubmixVolumes)
	{
		if (InSubmix && Entry.Submix.Get() == InSubmix)
		{
			return Entry.Volume;
		}
	}
	return 1.0f;
}

int32 FAudioDevice::AddMasterSubmixEffect(const FSoundEffectSubmixPtr& SoundEffect)
{
	// Null is refused here because removal and rendering dereference each effect without a check.
	if (!SoundEffect)
	{
		return INDEX_NONE;
	}
	std::lock_guard Lock(ChainMutex);
	MainEffects.push_back(SoundEffect);
	// The index is the position at the time of adding. Removing an earlier effect shifts it, which
	// is why removal goes by preset id.
	return int32(MainEffects.size()) - 1;
}

void FAudioDevice::RemoveMasterSubmixEffect(uint32 SubmixPresetUniqueId)
{
	std::lock_guard Lock(ChainMutex);
	std::erase_if(MainEffects, [&](const FSoundEffectSubmixPtr& Effect) { return Effect->GetParentPresetId() == SubmixPresetUniqueId; });
}

TArray<FSoundEffectSubmixPtr> FAudioDevice::GetMasterSubmixEffects() const
{
	std::lock_guard Lock(ChainMutex);
	return MainEffects;
}

void FAudioDevice::RenderMainSubmix(const TArray<float>& InBuffer, TArray<float>& OutBuffer, int32 NumChannels) const
{
	std::lock_guard Lock(ChainMutex);
	TArray<float> Current = InBuffer;
	TArray<float> Next;
	// 960 samples in 2 channels make 480 frames; a channel count of zero gives 0 frames instead of
	// a division by zero.
	const int32 NumFrames = NumChannels > 0 ? int32(InBuffer.size()) / NumChannels : 0;
	for (const FSoundEffectSubmixPtr& Effect : MainEffects)
	{
		// Each effect starts from a silent output of the same size, so samples it does not write
		// never carry over from the effect before. The swap then makes its output the next one's
		// input.
		Next.assign(Current.size(), 0.0f);
		FSoundEffectSubmixInputData In{NumFrames, NumChannels, &Current};
		FSoundEffectSubmixOutputData Out{NumChannels, &Next};
		Effect->ProcessAudio(In, Out);
		Current.swap(Next);
	}
	OutBuffer = std::move(Current);
}

void FAudioDevice::SetUseBinauralForAllSpatialSounds(bool bInUseBinaural)
{
	bUseBinauralForAll = bInUseBinaural;
	// The audio thread reads its own copy; the command carries the new value across.
	FAudioThread::RunCommandOnAudioThread([Copy = BinauralAudioThread, bInUseBinaural] { Copy->store(bInUseBinaural); });
}
