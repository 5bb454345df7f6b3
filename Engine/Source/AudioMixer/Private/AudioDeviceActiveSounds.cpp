// The device's active sounds and its audio-engine subsystems. The audio
// thread owns the list of active sounds; the game thread only posts
// commands and keeps the playing sounds alive until the audio thread
// reports them deleted.

#include "ActiveSound.h"
#include "AudioDevice.h"
#include "AudioDeviceManager.h"
#include "AudioThread.h"
#include "Async/Async.h"
#include "Engine/World.h"
#include "Sound/DialogueSoundWaveProxy.h"
#include "Sound/SoundWave.h"
#include "Sound/SubtitleAssetUserData.h"
#include "Subtitles/SubtitlesAndClosedCaptionsDelegates.h"

#include <algorithm>
#include <atomic>

struct FAudioThreadSoundState
{
	// Audio thread only.
	TArray<FActiveSound> Sounds;
	TArray<IActiveSoundUpdateInterface*> Listeners;
};

namespace
{
/** The engine's play orders count across all devices. */
std::atomic<uint32> GNextPlayOrder{1};

/** Seconds of playback between two reports to the sound-wave playback hook. */
constexpr float PlaybackReportInterval = 0.1f;

void NotifyDeleting(FAudioThreadSoundState& State, const FActiveSound& Sound)
{
	for (IActiveSoundUpdateInterface* Listener : State.Listeners)
	{
		Listener->NotifyActiveSoundDeleting(Sound);
	}
}

void ReportPlayback(const FActiveSound& Sound)
{
	std::lock_guard Guard(FSubtitlesAndClosedCaptionsDelegates::SoundWavePlaybackLock);
	FSubtitlesAndClosedCaptionsDelegates::OnSoundWavePlayback.ExecuteIfBound(Sound.SoundPackageName, Sound.SoundAssetName, Sound.PlaybackTime);
}
} // namespace

uint32 FAudioDevice::PlaySound(USoundBase* Sound, UWorld* World, UObject* Owner, bool bHandleSubtitles)
{
	if (!Sound || !SoundState)
	{
		return 0;
	}
	FActiveSound Active;
	Active.PlayOrder = GNextPlayOrder++;
	Active.Sound = Sound;
	Active.World = World;
	Active.Owner = Owner;
	Active.bHandleSubtitles = bHandleSubtitles;
	Active.Duration = Sound->GetDuration();
	// Names are read here: the audio thread never walks an object's outers.
	const FString Path = Sound->GetPathName();
	const size_t Dot = Path.find('.');
	Active.SoundPackageName = FName(Path.substr(0, Dot));
	Active.SoundAssetName = FName(Dot == FString::npos ? FString() : Path.substr(Dot + 1));
	Active.bReportsPlayback = Sound->IsA(USoundWave::StaticClass()) && Sound->GetAssetUserData<USubtitleAssetUserData>() != nullptr;
	PlayingSounds[Active.PlayOrder] = Sound;

	FAudioThread::RunCommandOnAudioThread([State = SoundState, Active]() mutable {
		State->Sounds.push_back(Active);
		FActiveSound& Added = State->Sounds.back();
		for (IActiveSoundUpdateInterface* Listener : State->Listeners)
		{
			Listener->NotifyActiveSoundCreated(Added);
		}
		if (const UDialogueSoundWaveProxy* Proxy = Cast<UDialogueSoundWaveProxy>(Added.Sound))
		{
			FDialogueSoundWaveProxyNotification::Broadcast(Added, *Proxy);
		}
		if (Added.bReportsPlayback)
		{
			ReportPlayback(Added);
			Added.NextPlaybackReport = PlaybackReportInterval;
		}
	});
	return Active.PlayOrder;
}

void FAudioDevice::StopSound(uint32 PlayOrder)
{
	if (!SoundState)
	{
		return;
	}
	const Audio::FDeviceId Id = DeviceID;
	FAudioThread::RunCommandOnAudioThread([State = SoundState, Id, PlayOrder] {
		auto Found = std::find_if(State->Sounds.begin(), State->Sounds.end(), [PlayOrder](const FActiveSound& S) { return S.PlayOrder == PlayOrder; });
		if (Found == State->Sounds.end())
		{
			return;
		}
		NotifyDeleting(*State, *Found);
		State->Sounds.erase(Found);
		AsyncTask(ENamedThreads::GameThread, [Id, PlayOrder] {
			if (FAudioDevice* Device = FAudioDeviceManager::Get()->GetAudioDeviceRaw(Id))
			{
				Device->OnSoundDeleted(PlayOrder);
			}
		});
	});
}

void FAudioDevice::UpdateActiveSounds(float DeltaSeconds)
{
	if (!SoundState || PlayingSounds.empty() || !(DeltaSeconds > 0.0f))
	{
		return;
	}
	const Audio::FDeviceId Id = DeviceID;
	FAudioThread::RunCommandOnAudioThread([State = SoundState, Id, DeltaSeconds] {
		TArray<uint32> Deleted;
		for (size_t Index = 0; Index < State->Sounds.size();)
		{
			FActiveSound& Sound = State->Sounds[Index];
			Sound.PlaybackTime += DeltaSeconds;
			const bool bFinished = Sound.Duration > 0.0f && Sound.PlaybackTime >= Sound.Duration;
			if (Sound.bReportsPlayback && !bFinished && Sound.PlaybackTime >= Sound.NextPlaybackReport)
			{
				ReportPlayback(Sound);
				Sound.NextPlaybackReport = Sound.PlaybackTime + PlaybackReportInterval;
			}
			if (bFinished)
			{
				NotifyDeleting(*State, Sound);
				Deleted.push_back(Sound.PlayOrder);
				State->Sounds.erase(State->Sounds.begin() + std::ptrdiff_t(Index));
				continue;
			}
			++Index;
		}
		if (!Deleted.empty())
		{
			AsyncTask(ENamedThreads::GameThread, [Id, Deleted] {
				if (FAudioDevice* Device = FAudioDeviceManager::Get()->GetAudioDeviceRaw(Id))
				{
					for (uint32 PlayOrder : Deleted)
					{
						Device->OnSoundDeleted(PlayOrder);
					}
				}
			});
		}
	});
}

void FAudioDevice::OnSoundDeleted(uint32 PlayOrder)
{
	PlayingSounds.erase(PlayOrder);
}

void FAudioDevice::InitializeSubsystems()
{
	if (SubsystemRoot)
	{
		return;
	}
	if (!SoundState)
	{
		SoundState = std::make_shared<FAudioThreadSoundState>();
	}
	SubsystemRoot = NewObject<UAudioSubsystemCollectionRoot>(GetTransientPackage(), UAudioSubsystemCollectionRoot::StaticClass(),
		MakeUniqueObjectName(GetTransientPackage(), UAudioSubsystemCollectionRoot::StaticClass(), FName("AudioSubsystemCollectionRoot")));
	SubsystemRoot->AudioDeviceID = DeviceID;
	Subsystems.Initialize(SubsystemRoot);
	TArray<IActiveSoundUpdateInterface*> Listeners;
	for (UAudioEngineSubsystem* Subsystem : Subsystems.GetSubsystemArray<UAudioEngineSubsystem>(UAudioEngineSubsystem::StaticClass()))
	{
		if (auto* Listener = dynamic_cast<IActiveSoundUpdateInterface*>(Subsystem))
		{
			Listeners.push_back(Listener);
		}
	}
	FAudioThread::RunCommandOnAudioThread([State = SoundState, Listeners] { State->Listeners = Listeners; });
}

void FAudioDevice::DeinitializeSubsystems()
{
	if (!SubsystemRoot)
	{
		return;
	}
	// The audio thread lets go of the subsystems before they go.
	FAudioThread::RunCommandOnAudioThread([State = SoundState] { State->Listeners.clear(); });
	FAudioCommandFence Fence;
	Fence.BeginFence();
	Fence.Wait();
	Subsystems.Deinitialize();
	SubsystemRoot = nullptr;
}

void FAudioDevice::AddActiveSoundReferences(FReferenceCollector& Collector)
{
	if (SubsystemRoot)
	{
		Collector.AddReferencedObject(SubsystemRoot);
		Subsystems.AddReferencedObjects(SubsystemRoot, Collector);
	}
	TArray<uint32> Cleared;
	for (auto& [PlayOrder, Sound] : PlayingSounds)
	{
		Collector.AddReferencedObject(Sound);
		if (!Sound)
		{
			Cleared.push_back(PlayOrder);
		}
	}
	if (Cleared.empty())
	{
		return;
	}
	// A sound marked as garbage goes now: the audio thread forgets it first, so it never reads a freed sound.
	for (uint32 PlayOrder : Cleared)
	{
		PlayingSounds.erase(PlayOrder);
	}
	FAudioThread::RunCommandOnAudioThread([State = SoundState, Cleared] {
		for (FActiveSound& Sound : State->Sounds)
		{
			if (std::find(Cleared.begin(), Cleared.end(), Sound.PlayOrder) != Cleared.end())
			{
				Sound.Sound = nullptr;
				Sound.bReportsPlayback = false;
			}
		}
	});
	FAudioCommandFence Fence;
	Fence.BeginFence();
	Fence.Wait();
}
