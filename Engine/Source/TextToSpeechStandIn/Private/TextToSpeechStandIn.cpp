/*
 * Speaks text on named channels through the platform's speech synthesis and records each public
 * channel call as a line of text for tests to read. A channel must be added and activated before
 * it speaks. Speech is synthesized on a pool thread, then handed back to the game thread, which
 * plays it on the main audio device. Each channel's generation counter ties a result to its
 * request, so one that was stopped or replaced meanwhile is dropped. Mounting the plug-in moves
 * the subsystem class into the package where it may be created.
 */
#include "TextToSpeechStandIn.h"

#include "Async/Async.h"
#include "Async/QueuedThreadPool.h"
#include "AudioDevice.h"
#include "AudioDeviceManager.h"
#include "HAL/PlatformSpeech.h"
#include "HAL/PlatformTime.h"
#include "Interfaces/IPluginManager.h"
#include "Sound/SoundWaveProcedural.h"
#include "TextToSpeechEngineSubsystem.h"
#include "UObject/Package.h"
#include "UObject/WeakObjectPtr.h"

#include <cmath>

namespace
{
// Used both for the synthesis request and for the wave; if the two differed, speech would play at
// the wrong speed and pitch.
constexpr int32 SampleRate = 22050;
const char* const PluginPackage = "/Script/TextToSpeech";

TArray<FString>& Calls()
{
	// Allocated once and never freed, so it stays usable while other static objects are destroyed.
	static TArray<FString>* const List = new TArray<FString>();
	return *List;
}

// Adds a line such as "SetRateOnChannel(Menu, 0.20)"; an empty argument is left out together with
// its comma. Callers record first, so calls on unknown channels and values before clamping appear
// too.
void Record(const char* Function, FName Channel, const FString& Argument = FString())
{
	Calls().push_back(FString(Function) + "(" + Channel.ToString() + (Argument.IsEmpty() ? "" : ", " + Argument) + ")");
}

/** The package the subsystem class sits in while the plug-in is not mounted. */
UObject*& DormantPackage()
{
	static UObject* Package = nullptr;
	return Package;
}

struct FRegistrar
{
	FRegistrar()
	{
		FPluginStandInDescriptor Descriptor;
		Descriptor.Name = NorvaTextToSpeechStandIn::PluginName;
		Descriptor.Mount = [] {
			UClass* Class = UTextToSpeechEngineSubsystem::StaticClass();
			// The class is its package's only object: kept, the package waits for the class's return.
			DormantPackage() = Class->GetOuter();
			DormantPackage()->AddToRoot();
			Class->Rename(nullptr, CreatePackage(PluginPackage));
		};
		Descriptor.Unmount = [] {
			// Unmounting before any mount does nothing, as no package to return to has been noted
			// yet.
			if (DormantPackage())
			{
				UTextToSpeechEngineSubsystem::StaticClass()->Rename(nullptr, DormantPackage());
			}
		};
		IPluginManager::Get().RegisterStandIn(std::move(Descriptor));
	}
};
const FRegistrar GRegistrar;
} // namespace

const TArray<FString>& NorvaTextToSpeechStandIn::GetCalls()
{
	return Calls();
}

void NorvaTextToSpeechStandIn::ResetCalls()
{
	Calls().clear();
}

bool UTextToSpeechEngineSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	(void)Outer;
	// Only while the plug-in is mounted: then the class sits in the plug-in's package.
	const UObject* Package = GetClass()->GetOuter();
	return Package && Package->GetName() == PluginPackage;
}

void UTextToSpeechEngineSubsystem::Deinitialize()
{
	*bAlive = false;
	for (auto& Entry : Channels)
	{
		StopChannel(Entry.Value);
	}
	Channels.Empty();
	Super::Deinitialize();
}

void UTextToSpeechEngineSubsystem::AddDefaultChannel(FName InNewChannelId)
{
	Record("AddDefaultChannel", InNewChannelId);
	// Adding a channel again keeps its rate, volume and activation.
	if (!Channels.Contains(InNewChannelId))
	{
		Channels.Add(InNewChannelId, FChannel());
	}
}

void UTextToSpeechEngineSubsystem::ActivateChannel(FName InChannelId)
{
	Record("ActivateChannel", InChannelId);
	if (FChannel* Channel = Channels.Find(InChannelId))
	{
		Channel->bActive = true;
	}
}

bool UTextToSpeechEngineSubsystem::DoesChannelExist(FName InChannelId) const
{
	Record("DoesChannelExist", InChannelId);
	return Channels.Contains(InChannelId);
}

void UTextToSpeechEngineSubsystem::SetRateOnChannel(FName InChannelId, float InRate)
{
	Record("SetRateOnChannel", InChannelId, FString::Printf("%.2f", InRate));
	if (FChannel* Channel = Channels.Find(InChannelId))
	{
		Channel->Rate = FMath::Clamp(InRate, 0.0f, 1.0f);
	}
}

void UTextToSpeechEngineSubsystem::SetVolumeOnChannel(FName InChannelId, float InVolume)
{
	Record("SetVolumeOnChannel", InChannelId, FString::Printf("%.2f", InVolume));
	if (FChannel* Channel = Channels.Find(InChannelId))
	{
		Channel->Volume = FMath::Clamp(InVolume, 0.0f, 1.0f);
	}
}

void UTextToSpeechEngineSubsystem::SpeakOnChannel(FName InChannelId, const FString& InStringToSpeak)
{
	Record("SpeakOnChannel", InChannelId, InStringToSpeak);
	FChannel* Channel = Channels.Find(InChannelId);
	if (!Channel || !Channel->bActive)
	{
		return;
	}
	StopChannel(*Channel);
	// StopChannel has already raised the counter once, which retires the earlier request; this
	// second step gives the new one its number. On a fresh channel it goes from 0 to 1 to 2.
	const int32 Generation = ++*Channel->Generation;
	Channel->bSynthesizing = true;
	// 0.2 is the normal pace and 1 three times it: back to a speed factor, then to the platform's -10..10 steps.
	const double Speed = 0.5 + Channel->Rate * 2.5;
	// A base 3 logarithm, so three times the pace is 10 steps: rate 0.2 gives speed 1 and step 0,
	// rate 1 gives speed 3 and step 10, rate 0 gives speed 0.5 and step -6.
	const int32 PlatformRate = FMath::Clamp(int32(std::lround(10.0 * std::log(Speed) / std::log(3.0))), -10, 10);
	TWeakObjectPtr<UTextToSpeechEngineSubsystem> Self(this);
	// The task works on copies and shared counters and leaves the subsystem alone until it is back
	// on the game thread, because the subsystem may be gone before synthesis ends.
	GThreadPool->AddTask([Self, Alive = bAlive, Counter = Channel->Generation, Generation, InChannelId, Text = InStringToSpeak, PlatformRate] {
		TArray<uint8> Pcm;
		IPlatformSpeech::Get().Synthesize(Text, FString(), PlatformRate, SampleRate, Pcm);
		AsyncTask(ENamedThreads::GameThread, [Self, Alive, Counter, Generation, InChannelId, Pcm = std::move(Pcm)]() mutable {
			if (*Alive && Counter->load() == Generation && Self.IsValid())
			{
				Self->Play(InChannelId, Generation, std::move(Pcm));
			}
		});
	});
}

void UTextToSpeechEngineSubsystem::StopSpeakingOnChannel(FName InChannelId)
{
	Record("StopSpeakingOnChannel", InChannelId);
	if (FChannel* Channel = Channels.Find(InChannelId))
	{
		StopChannel(*Channel);
	}
}

bool UTextToSpeechEngineSubsystem::IsSpeakingOnChannel(FName InChannelId) const
{
	Record("IsSpeakingOnChannel", InChannelId);
	const FChannel* Channel = Channels.Find(InChannelId);
	// Covers both the wait for synthesis and the playing time, which is reckoned from the wave's
	// length and not asked of the device.
	return Channel && (Channel->bSynthesizing || FPlatformTime::Seconds() < Channel->PlayingUntil);
}

void UTextToSpeechEngineSubsystem::StopChannel(FChannel& Channel)
{
	// Raised even when nothing is playing, so a synthesis still under way finds a newer number and
	// is dropped.
	++*Channel.Generation;
	Channel.bSynthesizing = false;
	Channel.PlayingUntil = 0.0;
	if (Channel.PlayOrder != 0)
	{
		if (FAudioDevice* Device = FAudioDeviceManager::Get()->GetMainAudioDeviceHandle().GetAudioDevice())
		{
			Device->StopSound(Channel.PlayOrder);
		}
		Channel.PlayOrder = 0;
	}
}

void UTextToSpeechEngineSubsystem::Play(FName ChannelId, int32 Generation, TArray<uint8> Pcm)
{
	// Looked up again by name, since the channels may have changed while the speech was being
	// synthesized.
	FChannel* Channel = Channels.Find(ChannelId);
	if (!Channel || Channel->Generation->load() != Generation)
	{
		return;
	}
	// Cleared before the early return below, so an empty result or a missing device does not leave
	// the channel speaking forever.
	Channel->bSynthesizing = false;
	FAudioDevice* Device = FAudioDeviceManager::Get()->GetMainAudioDeviceHandle().GetAudioDevice();
	if (Pcm.empty() || !Device)
	{
		return;
	}
	USoundWaveProcedural* Wave = NewObject<USoundWaveProcedural>(GetTransientPackage(), USoundWaveProcedural::StaticClass());
	Wave->SetSampleRate(SampleRate);
	Wave->NumChannels = 1;
	Wave->SoundGroup = SOUNDGROUP_Voice;
	// Samples are 16-bit mono, two bytes each: 44100 bytes are 22050 samples, or one second.
	Wave->Duration = float(Pcm.size() / 2) / float(SampleRate);
	Wave->QueueAudio(Pcm.data(), int32(Pcm.size()));
	// The device keeps the wave alive while it plays.
	Channel->PlayOrder = Device->PlaySound(Wave, nullptr, nullptr, false, Channel->Volume);
	Channel->PlayingUntil = FPlatformTime::Seconds() + Wave->Duration;
}
