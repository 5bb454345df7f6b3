// The device's active sounds and its audio-engine subsystems. The audio
// thread owns the list of active sounds; the game thread only posts
// commands and keeps the playing sounds alive until the audio thread
// reports them deleted.

#include "ActiveSound.h"
#include "AudioDevice.h"
#include "AudioDeviceManager.h"
#include "AudioThread.h"
#include "Async/Async.h"
#include "Components/AudioComponent.h"
#include "Misc/FileHelper.h"
#include "Sound/SoundWaveProcedural.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Sound/DialogueSoundWaveProxy.h"
#include "Sound/SoundWave.h"
#include "Sound/SubtitleAssetUserData.h"
#include "Subtitles/SubtitlesAndClosedCaptionsDelegates.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

// Shared between the device and its queued commands: each command captures the shared pointer, so
// the state outlives the device if a command is still waiting. After creating it, the game thread
// reaches the contents only through such commands.
struct FAudioThreadSoundState
{
	// Audio thread only.
	TArray<FActiveSound> Sounds;
	TArray<IActiveSoundUpdateInterface*> Listeners;
	// The main output while it is recorded: interleaved frames of all sounds mixed.
	bool bRecording = false;
	int32 OutputRate = 48000;
	int32 OutputChannels = 2;
	// The fraction of a frame left over from the last update, so rounding does not make the
	// recording drift from elapsed time.
	double FrameCarry = 0.0;
	TArray<float> Recorded;
};

namespace
{
/** The engine's play orders count across all devices. */
std::atomic<uint32> GNextPlayOrder{1};

/** Seconds of playback between two reports to the sound-wave playback hook. */
constexpr float PlaybackReportInterval = 0.1f;

// Must run before the sound is erased from the list, since listeners receive a reference to the
// element itself.
void NotifyDeleting(FAudioThreadSoundState& State, const FActiveSound& Sound)
{
	for (IActiveSoundUpdateInterface* Listener : State.Listeners)
	{
		Listener->NotifyActiveSoundDeleting(Sound);
	}
}

/** Mixes the next DeltaSeconds of every procedural wave into the recorded output. */
void RenderOutput(FAudioThreadSoundState& State, float DeltaSeconds)
{
	State.FrameCarry += double(DeltaSeconds) * State.OutputRate;
	// At 44100 Hz an update of 0.0125 s is 551.25 frames: 551 are rendered and 0.25 is carried
	// into the next update.
	const int64 Frames = int64(State.FrameCarry);
	State.FrameCarry -= double(Frames);
	if (Frames <= 0)
	{
		return;
	}
	const size_t Start = State.Recorded.size();
	// New frames start as silence and sounds are added on top, so a stretch without sounds still
	// takes its full time in the recording.
	State.Recorded.resize(Start + size_t(Frames) * size_t(State.OutputChannels), 0.0f);
	for (FActiveSound& Sound : State.Sounds)
	{
		auto* Wave = Cast<USoundWave>(Sound.Sound);
		const int32 WaveRate = Wave ? Wave->GetSampleRateForCurrentPlatform() : 0;
		// Only mono waves with a known rate are mixed. A sound whose object was cleared during
		// garbage collection also ends up here, because the cast then gives null.
		if (!Wave || WaveRate <= 0 || Wave->NumChannels != 1)
		{
			continue;
		}
		auto* Procedural = Cast<USoundWaveProcedural>(Wave);
		// Source samples to advance per output frame: a 24000 Hz wave in a 48000 Hz output moves
		// by 0.5.
		const double Step = double(WaveRate) / State.OutputRate;
		// Take what the frames reach (one more for the interpolation), as far as the wave has it.
		const int64 Needed = int64(Sound.SourceCursor + Step * double(Frames)) + 2 - (Sound.SourceBase + int64(Sound.SourceSamples.size()));
		// SourceBase is the position in the wave of the first buffered sample. From cursor 0 with
		// a step of 0.5 and 800 frames, 402 samples are needed; afterwards 400 are dropped and 2
		// remain, so the next 800 frames ask for only 400 more.
		if (Needed > 0)
		{
			const size_t Old = Sound.SourceSamples.size();
			Sound.SourceSamples.resize(Old + size_t(Needed));
			uint8* Into = reinterpret_cast<uint8*>(Sound.SourceSamples.data() + Old);
			int32 Bytes = 0;
			if (Procedural)
			{
				Bytes = Procedural->GeneratePCMData(Into, int32(Needed));
			}
			else if (Wave->RawPCMData)
			{
				// A recorded wave is read from its own samples: each play has them from the start.
				const int64 Taken = Sound.SourceBase + int64(Old);
				// Samples are 16 bits wide, so 1000 bytes hold 500 samples. With 402 already taken
				// and 400 needed, the remaining 98 are copied, and past the end nothing is.
				const int64 Available = std::max<int64>(int64(Wave->RawPCMDataSize / 2) - Taken, 0);
				Bytes = int32(std::min<int64>(Needed, Available) * 2);
				if (Bytes > 0)
				{
					std::memcpy(Into, Wave->RawPCMData + Taken * 2, size_t(Bytes));
				}
			}
			// Shrinks the buffer to what really arrived, so the unfilled tail is not mixed as if
			// it were sound.
			Sound.SourceSamples.resize(Old + size_t(Bytes / 2));
		}
		for (int64 Frame = 0; Frame < Frames; ++Frame)
		{
			const int64 Left = int64(Sound.SourceCursor) - Sound.SourceBase;
			// When the source runs dry the cursor stays put and the rest of the block keeps
			// silence from this sound. A procedural wave that gets more data later continues from
			// the same position.
			if (Left < 0 || Left >= int64(Sound.SourceSamples.size()))
			{
				break;
			}
			const double Fraction = Sound.SourceCursor - std::floor(Sound.SourceCursor);
			const float A = Sound.SourceSamples[size_t(Left)] / 32768.0f;
			// Linear interpolation between neighbours: at cursor 10.25 with samples of 0.2 and 0.6
			// the value is 0.3 before volume. The last buffered sample has no right neighbour and
			// is held.
			const float B = Left + 1 < int64(Sound.SourceSamples.size()) ? Sound.SourceSamples[size_t(Left + 1)] / 32768.0f : A;
			const float Value = float(A + (B - A) * Fraction) * Sound.VolumeMultiplier;
			for (int32 Channel = 0; Channel < State.OutputChannels; ++Channel)
			{
				// The mono value goes to every output channel at the same level. The sum is not
				// limited here; WriteWaveFile clamps it.
				State.Recorded[Start + size_t(Frame) * size_t(State.OutputChannels) + size_t(Channel)] += Value;
			}
			Sound.SourceCursor += Step;
		}
		// Forget the samples the cursor has passed.
		const int64 Passed = std::min(int64(Sound.SourceCursor) - Sound.SourceBase, int64(Sound.SourceSamples.size()));
		if (Passed > 0)
		{
			Sound.SourceSamples.erase(Sound.SourceSamples.begin(), Sound.SourceSamples.begin() + std::ptrdiff_t(Passed));
			Sound.SourceBase += Passed;
		}
	}
}

// Writes the lowest Count bytes, least significant first, whatever the host's byte order: 0x1234
// with a count of 2 becomes 34 12.
void AppendLittleEndian(TArray<uint8>& Bytes, uint32 Value, int32 Count)
{
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Bytes.push_back(uint8((Value >> (8 * Index)) & 0xFF));
	}
}

// Builds a 16-bit PCM WAV in memory, a 44-byte header followed by the interleaved samples, and
// saves it in one go. Samples must hold whole frames for the given channel count.
bool WriteWaveFile(const FString& FilePath, const TArray<float>& Samples, int32 Rate, int32 Channels)
{
	const uint32 DataBytes = uint32(Samples.size() * 2);
	TArray<uint8> Bytes;
	Bytes.reserve(44 + DataBytes);
	const char* Riff = "RIFF";
	Bytes.insert(Bytes.end(), Riff, Riff + 4);
	// The RIFF size leaves out its own 8 leading bytes: 44 - 8 = 36, plus the data.
	AppendLittleEndian(Bytes, 36 + DataBytes, 4);
	const char* Format = "WAVEfmt ";
	Bytes.insert(Bytes.end(), Format, Format + 8);
	AppendLittleEndian(Bytes, 16, 4);
	AppendLittleEndian(Bytes, 1, 2); // PCM
	AppendLittleEndian(Bytes, uint32(Channels), 2);
	AppendLittleEndian(Bytes, uint32(Rate), 4);
	// Bytes per second, then bytes per frame: 48000 Hz stereo gives 192000 and 4.
	AppendLittleEndian(Bytes, uint32(Rate * Channels * 2), 4);
	AppendLittleEndian(Bytes, uint32(Channels * 2), 2);
	AppendLittleEndian(Bytes, 16, 2);
	const char* Data = "data";
	Bytes.insert(Bytes.end(), Data, Data + 4);
	AppendLittleEndian(Bytes, DataBytes, 4);
	for (float Sample : Samples)
	{
		// Without the clamp, loud mixes would wrap around in the 16-bit conversion. A sample of
		// 0.5 becomes 16384, and -1 becomes -32767, stored as 01 80.
		const float Clamped = std::clamp(Sample, -1.0f, 1.0f);
		AppendLittleEndian(Bytes, uint32(uint16(int16(std::lround(Clamped * 32767.0f)))), 2);
	}
	return FFileHelper::SaveArrayToFile(Bytes, FilePath);
}

void ReportPlayback(const FActiveSound& Sound)
{
	// The lock is held while the delegate runs, so code that rebinds it under the same lock cannot
	// do so in mid-call.
	std::lock_guard Guard(FSubtitlesAndClosedCaptionsDelegates::SoundWavePlaybackLock);
	FSubtitlesAndClosedCaptionsDelegates::OnSoundWavePlayback.ExecuteIfBound(Sound.SoundPackageName, Sound.SoundAssetName, Sound.PlaybackTime);
}
} // namespace

uint32 FAudioDevice::PlaySound(USoundBase* Sound, UWorld* World, UObject* Owner, bool bHandleSubtitles, float VolumeMultiplier)
{
	return StartSound(Sound, World, Owner, bHandleSubtitles, VolumeMultiplier);
}

UAudioComponent* FAudioDevice::CreateComponent(USoundBase* Sound, UWorld* World)
{
	if (!Sound || !World)
	{
		return nullptr;
	}
	UAudioComponent* Component = NewObject<UAudioComponent>(World, UAudioComponent::StaticClass());
	Component->SetSound(Sound);
	return Component;
}

// Plays the component's sound with a placement that UpdatePlacements keeps current, and returns
// the play order, or 0 if nothing started. Without attenuation settings, or with spatialization
// disallowed, the sound counts as 2D and is not attenuated.
uint32 FAudioDevice::PlaySoundForComponent(UAudioComponent* Component, UWorld* World, float StartTime)
{
	(void)StartTime; // Procedural waves start where their queue starts.
	if (!Component)
	{
		return 0;
	}
	FPlacement Placement;
	Placement.Component = Component;
	Placement.World = World;
	Placement.BaseVolume = Component->VolumeMultiplier;
	const FSoundAttenuationSettings* Attenuation = Component->GetAttenuationSettingsToApply();
	Placement.bIs2D = !Attenuation || !Component->bAllowSpatialization;
	if (!Placement.bIs2D)
	{
		Placement.Attenuation = *Attenuation;
		Placement.Location = Component->GetComponentLocation();
	}
	// Computed before the start, so the sound begins at its attenuated volume instead of jumping
	// to it at the next update.
	Placement.Volume = Placement.BaseVolume * Attenuate(Placement);
	const uint32 PlayOrder = StartSound(Component->Sound, World, Component, true, Placement.Volume);
	if (PlayOrder != 0)
	{
		// OnSoundDeleted uses this entry to tell the component that its sound has finished.
		PlayingComponents[PlayOrder] = Component;
		RecordPlay(Component->Sound, Placement, Component->GetOwner());
		Placements[PlayOrder] = Placement;
	}
	return PlayOrder;
}

uint32 FAudioDevice::PlayGameplaySound(const FGameplaySoundPlay& Play)
{
	if (!Play.Sound)
	{
		return 0;
	}
	FPlacement Placement;
	Placement.World = Play.World;
	Placement.BaseVolume = Play.VolumeMultiplier;
	// Attenuation given with the call wins over the sound's own; with neither, the sound plays as
	// 2D.
	const USoundAttenuation* Asset = Play.AttenuationSettings ? Play.AttenuationSettings : Play.Sound->AttenuationSettings.Get();
	Placement.bIs2D = Play.bIs2D || !Asset;
	if (!Placement.bIs2D)
	{
		Placement.Attenuation = Asset->Attenuation;
		Placement.Location = Play.Location;
	}
	Placement.Volume = Placement.BaseVolume * Attenuate(Placement);
	UObject* Owner = const_cast<AActor*>(Play.OwningActor);
	const uint32 PlayOrder = StartSound(Play.Sound, Play.World, Owner, true, Placement.Volume);
	if (PlayOrder != 0)
	{
		RecordPlay(Play.Sound, Placement, Owner);
		Placements[PlayOrder] = Placement;
	}
	return PlayOrder;
}

// The listener is the world's first player controller. Without a world or player it falls back to
// the origin, so distances are then measured from there.
FVector FAudioDevice::GetListenerLocation(const UWorld* World)
{
	const APlayerController* Player = World ? World->GetFirstPlayerController() : nullptr;
	if (!Player)
	{
		return FVector::ZeroVector;
	}
	FVector Location, Front, Right;
	Player->GetAudioListenerPosition(Location, Front, Right);
	return Location;
}

float FAudioDevice::Attenuate(const FPlacement& Placement) const
{
	if (Placement.bIs2D)
	{
		return 1.0f;
	}
	return Placement.Attenuation.Evaluate(FTransform(Placement.Location), GetListenerLocation(Placement.World.Get()));
}

void FAudioDevice::RecordPlay(USoundBase* Sound, const FPlacement& Placement, const UObject* Owner)
{
	FPlayedSound Played;
	Played.SoundPath = GetPathNameSafe(Sound);
	Played.bIs2D = Placement.bIs2D;
	Played.Location = Placement.Location;
	// Base volume and attenuation are logged separately, so the record shows what the caller asked
	// for and what distance did to it.
	Played.VolumeMultiplier = Placement.BaseVolume;
	Played.Attenuation = Attenuate(Placement);
	Played.OwnerName = Owner && Owner->IsA(AActor::StaticClass()) ? Owner->GetName() : FString();
	PlayedSounds.Add(Played);
}

float FAudioDevice::GetSoundVolume(uint32 PlayOrder) const
{
	if (!IsSoundPlaying(PlayOrder))
	{
		return 0.0f;
	}
	const auto Found = Placements.find(PlayOrder);
	return Found == Placements.end() ? 1.0f : Found->second.Volume;
}

// Recomputes the volume of each spatial sound from the current listener position and sends the
// audio thread a command only when the result changed. Once a component is gone, its last location
// and base volume stay in use.
void FAudioDevice::UpdatePlacements()
{
	for (auto& [PlayOrder, Placement] : Placements)
	{
		if (Placement.bIs2D)
		{
			continue;
		}
		// A component is heard from where it is now, its volume multiplier as it is now.
		if (const UAudioComponent* Component = Placement.Component.Get())
		{
			Placement.Location = Component->GetComponentLocation();
			Placement.BaseVolume = Component->VolumeMultiplier;
		}
		const float Volume = Placement.BaseVolume * Attenuate(Placement);
		if (Volume == Placement.Volume)
		{
			continue;
		}
		Placement.Volume = Volume;
		// The sound is looked up again by play order on the audio thread; if it has ended by then,
		// the command does nothing.
		FAudioThread::RunCommandOnAudioThread([State = SoundState, Order = PlayOrder, Volume] {
			for (FActiveSound& Sound : State->Sounds)
			{
				if (Sound.PlayOrder == Order)
				{
					Sound.VolumeMultiplier = Volume;
				}
			}
		});
	}
}

// Every way of playing ends up here. It returns 0 without a sound or before SoundState exists, so
// callers store their own bookkeeping only for a nonzero order.
uint32 FAudioDevice::StartSound(USoundBase* Sound, UWorld* World, UObject* Owner, bool bHandleSubtitles, float VolumeMultiplier)
{
	if (!Sound || !SoundState)
	{
		return 0;
	}
	FActiveSound Active;
	// The counter starts at 1, which keeps 0 free to mean "not started".
	Active.PlayOrder = GNextPlayOrder++;
	Active.Sound = Sound;
	Active.World = World;
	Active.Owner = Owner;
	Active.bHandleSubtitles = bHandleSubtitles;
	Active.Duration = Sound->GetDuration();
	Active.VolumeMultiplier = VolumeMultiplier;
	// Names are read here: the audio thread never walks an object's outers.
	const FString Path = Sound->GetPathName();
	// "/Game/A.B" splits into package "/Game/A" and asset "B". Without a dot the whole path is the
	// package and the asset name is empty.
	const size_t Dot = Path.find('.');
	Active.SoundPackageName = FName(Path.substr(0, Dot));
	Active.SoundAssetName = FName(Dot == FString::npos ? FString() : Path.substr(Dot + 1));
	Active.bReportsPlayback = Sound->IsA(USoundWave::StaticClass()) && Sound->GetAssetUserData<USubtitleAssetUserData>() != nullptr;
	// Registered before the command is posted, so the garbage collector already sees a reference
	// to the sound when the audio thread starts using it.
	PlayingSounds[Active.PlayOrder] = Sound;

	FAudioThread::RunCommandOnAudioThread([State = SoundState, Active]() mutable {
		State->Sounds.push_back(Active);
		FActiveSound& Added = State->Sounds.back();
		// Listeners get the stored element, not the local copy, and hear of it before the dialogue
		// broadcast and the first playback report.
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
			// The first report goes out at the start, at time 0; later ones come from
			// UpdateActiveSounds.
			ReportPlayback(Added);
			Added.NextPlaybackReport = PlaybackReportInterval;
		}
	});
	return Active.PlayOrder;
}

// Removal happens on the audio thread, and the game thread's maps are cleaned up by the task
// posted back. An order that is unknown or already finished is ignored, so no second deletion is
// reported.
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
			// The device is looked up by id rather than captured, because it may be destroyed
			// before the task runs.
			if (FAudioDevice* Device = FAudioDeviceManager::Get()->GetAudioDeviceRaw(Id))
			{
				Device->OnSoundDeleted(PlayOrder);
			}
		});
	});
}

void FAudioDevice::UpdateActiveSounds(float DeltaSeconds)
{
	// While recording, updates go on even with no sounds playing, so silence is recorded too. The
	// negated comparison also turns away a NaN delta.
	if (!SoundState || (PlayingSounds.empty() && !bRecordingOutput) || !(DeltaSeconds > 0.0f))
	{
		return;
	}
	// Volume commands are queued ahead of the update command, so this step is mixed with the new
	// volumes.
	UpdatePlacements();
	const Audio::FDeviceId Id = DeviceID;
	FAudioThread::RunCommandOnAudioThread([State = SoundState, Id, DeltaSeconds] {
		if (State->bRecording)
		{
			// Mixing comes before the removal of finished sounds, so a sound that ends in this
			// step still contributes its last samples.
			RenderOutput(*State, DeltaSeconds);
		}
		TArray<uint32> Deleted;
		for (size_t Index = 0; Index < State->Sounds.size();)
		{
			FActiveSound& Sound = State->Sounds[Index];
			Sound.PlaybackTime += DeltaSeconds;
			// A duration of zero or less never finishes by time; such a sound plays until
			// StopSound.
			const bool bFinished = Sound.Duration > 0.0f && Sound.PlaybackTime >= Sound.Duration;
			if (Sound.bReportsPlayback && !bFinished && Sound.PlaybackTime >= Sound.NextPlaybackReport)
			{
				ReportPlayback(Sound);
				// The next report is counted from the actual time, not from a fixed grid. With
				// steps of 0.04 s, reports come at 0.12 and, with the next due at 0.22, at 0.24.
				Sound.NextPlaybackReport = Sound.PlaybackTime + PlaybackReportInterval;
			}
			if (bFinished)
			{
				NotifyDeleting(*State, Sound);
				// The play order is saved before the erase, which invalidates the reference. The
				// index then stays, since the next sound has moved into this slot.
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
	Placements.erase(PlayOrder);
	const auto Found = PlayingComponents.find(PlayOrder);
	if (Found == PlayingComponents.end())
	{
		return;
	}
	// The entry is copied out and erased before the callback, so a component that starts another
	// sound from OnSoundFinished can change the map without harm.
	const TWeakObjectPtr<UAudioComponent> Component = Found->second;
	PlayingComponents.erase(Found);
	if (UAudioComponent* Alive = Component.Get())
	{
		Alive->OnSoundFinished(PlayOrder);
	}
}

// Starts a fresh recording and drops samples not yet collected. It can run before
// InitializeSubsystems, which then keeps the state created here.
void FAudioDevice::StartRecordingOutput()
{
	if (!SoundState)
	{
		SoundState = std::make_shared<FAudioThreadSoundState>();
	}
	bRecordingOutput = true;
	const int32 Rate = int32(SampleRate);
	// Must match the channel count StopRecordingOutput passes to WriteWaveFile, or the header
	// would not describe the data.
	const int32 Channels = 2;
	FAudioThread::RunCommandOnAudioThread([State = SoundState, Rate, Channels] {
		State->bRecording = true;
		State->OutputRate = Rate;
		State->OutputChannels = Channels;
		State->FrameCarry = 0.0;
		State->Recorded.clear();
	});
}

bool FAudioDevice::StopRecordingOutput(const FString& FilePath)
{
	if (!bRecordingOutput || !SoundState)
	{
		return false;
	}
	bRecordingOutput = false;
	// Shared with the command, which fills it on the audio thread. The fence below must complete
	// before it is read, otherwise the file could be written from an empty or half-moved array.
	auto Taken = std::make_shared<TArray<float>>();
	FAudioThread::RunCommandOnAudioThread([State = SoundState, Taken] {
		State->bRecording = false;
		*Taken = std::move(State->Recorded);
		// A moved-from array has unspecified contents, so it is emptied explicitly.
		State->Recorded.clear();
	});
	FAudioCommandFence Fence;
	Fence.BeginFence();
	Fence.Wait();
	return WriteWaveFile(FilePath, *Taken, int32(SampleRate), 2);
}

// Creates the subsystems once; further calls return at once while SubsystemRoot is set. The root
// gets its device id before Initialize receives it.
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
		// Only subsystems that also implement the listener interface hear about active sounds. The
		// list is built here and handed over whole, so the audio thread never walks the
		// collection.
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
	// Waits until the audio thread has emptied its listener list; otherwise it could still call a
	// subsystem that Deinitialize is tearing down.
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
		// The collector may null the reference it is given when the object is marked as garbage.
		// The orders are gathered first because erasing inside the loop would invalidate the
		// iteration.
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
				// The entry itself stays in the list, so its time runs on and its end is still
				// reported, which lets OnSoundDeleted clear the placement and component entries.
				Sound.Sound = nullptr;
				Sound.bReportsPlayback = false;
			}
		}
	});
	// Garbage collection waits here until the pointers are cleared. Without the wait, a command
	// already queued could touch the sound after it was freed.
	FAudioCommandFence Fence;
	Fence.BeginFence();
	Fence.Wait();
}
