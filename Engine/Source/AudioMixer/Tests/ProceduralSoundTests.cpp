// Procedural sound waves played by audio components, and the main output
// recorded to a WAV file: what the narration voices rely on. A recorded wave
// (its own samples) plays them whole at every play, as footsteps do.

#include "AudioDevice.h"
#include "AudioDeviceManager.h"
#include "AudioThread.h"
#include "Components/AudioComponent.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "HAL/PlatformTime.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "HAL/UnrealMemory.h"
#include "Sound/SoundWaveProcedural.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace
{
// Mono 16-bit samples, low byte first. The cast to uint16 comes before the shift so that a
// negative level is split by its bits and not sign-extended.
TArray<uint8> Constant(int16 Level, int32 Samples)
{
	TArray<uint8> Bytes;
	for (int32 Index = 0; Index < Samples; ++Index)
	{
		Bytes.Add(uint8(uint16(Level) & 0xFF));
		Bytes.Add(uint8(uint16(Level) >> 8));
	}
	return Bytes;
}

// Reads one sample of a stereo 16-bit file behind its 44-byte header: frame 100, channel 1 is at
// 44 + 201 x 2 = 446. The position is not checked, so callers have to make sure that the file is
// long enough.
int16 SampleAt(const TArray<uint8>& Wav, int32 Frame, int32 Channel)
{
	const int32 Offset = 44 + (Frame * 2 + Channel) * 2;
	return int16(uint16(Wav[Offset]) | uint16(uint16(Wav[Offset + 1]) << 8));
}
} // namespace

TEST(ProceduralSound, QueuedAudioIsTakenInOrderAndNeverPastWhatWasQueued)
{
	USoundWaveProcedural* Wave = NewObject<USoundWaveProcedural>(GetTransientPackage(), USoundWaveProcedural::StaticClass());
	const uint8 Bytes[] = {1, 0, 2, 0, 3, 0};
	Wave->QueueAudio(Bytes, 6);
	Wave->QueueAudio(Bytes, 5); // a final odd byte is kept until its pair comes
	EXPECT_EQ(Wave->GetAvailableAudioByteCount(), 11);
	uint8 Out[16] = {};
	// The request counts samples and the result counts bytes: two samples come back as 4 bytes.
	// Out[2] is then the low byte of the second sample, 2.
	EXPECT_EQ(Wave->GeneratePCMData(Out, 2), 4);
	EXPECT_EQ(Out[2], 2);
	// 11 - 4 = 7 bytes are left. Eight samples are asked for, but just three whole ones are there,
	// so 6 bytes are returned and the odd one stays queued.
	EXPECT_EQ(Wave->GeneratePCMData(Out, 8), 6);
	EXPECT_EQ(Wave->GetAvailableAudioByteCount(), 1);
	Wave->ResetAudio();
	EXPECT_EQ(Wave->GeneratePCMData(Out, 8), 0);
}

TEST(ProceduralSound, TheRecordedOutputMixesWavesAtTheirVolumeForTheirLength)
{
	FScopedTestProject Project;
	FScopedTestClock Clock;
	{
		// The inner block ends the loop before the devices are shut down and the engine state is
		// reset below it.
		FEngineLoop Loop;
		ASSERT_TRUE(Loop.Init());
		UWorld* World = Loop.GetWorld();
		FAudioDevice* Device = World->GetAudioDevice().GetAudioDevice();
		ASSERT_NE(Device, nullptr);
		Device->StartRecordingOutput();

		// Half a second at 22.05 kHz, played at half volume; the component goes when it ends.
		USoundWaveProcedural* Wave = NewObject<USoundWaveProcedural>(GetTransientPackage(), USoundWaveProcedural::StaticClass());
		Wave->SetSampleRate(22050);
		Wave->Duration = 0.5f;
		const TArray<uint8> Pcm = Constant(8000, 11025);
		Wave->QueueAudio(Pcm.GetData(), Pcm.Num());
		UAudioComponent* Component = FAudioDevice::CreateComponent(Wave, World);
		ASSERT_NE(Component, nullptr);
		Component->SetVolumeMultiplier(0.5f);
		Component->bAutoDestroy = true;
		Component->Play();
		EXPECT_TRUE(Component->IsPlaying());
		// With bAutoDestroy set, the component may be gone after the frames below, so it must not
		// be reached through the raw pointer any more.
		const TWeakObjectPtr<UAudioComponent> Weak(Component);
		Loop.RunFrames(20, 0.05);
		FAudioCommandFence Fence;
		Fence.BeginFence();
		Fence.Wait();
		Loop.RunFrames(1, 0.05);
		EXPECT_FALSE(Weak.IsValid() && Weak->IsPlaying());

		const FString File = FPaths::ProjectSavedDir() + "Output.wav";
		ASSERT_TRUE(Device->StopRecordingOutput(File));
		// The first stop ended the recording, so a second has nothing to write and reports
		// failure.
		EXPECT_FALSE(Device->StopRecordingOutput(File));
		TArray<uint8> Wav;
		ASSERT_TRUE(FFileHelper::LoadFileToArray(Wav, File));
		ASSERT_GT(Wav.Num(), 44);
		EXPECT_EQ(FString(reinterpret_cast<const char*>(Wav.GetData()), 4), "RIFF");
		const int32 Frames = (Wav.Num() - 44) / 4;
		// The recording follows the frames run and not the sounds: 20 + 1 frames of 0.05 s are
		// 1.05 s, or 50400 frames at 48 kHz, although the wave lasts 0.5 s.
		EXPECT_NEAR(Frames, int32(48000 * 1.05), 2);
		// 8000 at half volume is 4000, and the mono wave is heard equally in both channels.
		EXPECT_NEAR(SampleAt(Wav, 100, 0), 4000, 1);
		EXPECT_NEAR(SampleAt(Wav, 100, 1), 4000, 1);
		// The wave's 0.5 s cover 24000 output frames. Frame 23000 is still inside although the
		// wave has just 11025 samples, so they are stretched to the output rate; frame 26000 lies
		// behind the end and is silent.
		EXPECT_NEAR(SampleAt(Wav, 23000, 0), 4000, 1);
		EXPECT_EQ(SampleAt(Wav, 26000, 0), 0);
		EXPECT_EQ(SampleAt(Wav, Frames - 1, 1), 0);
		Loop.Exit();
	}
	FAudioDeviceManager::Get()->ShutdownAllAudioDevices();
	EngineTestState::Reset();
}

TEST(ProceduralSound, ARecordedWavePlaysItsOwnSamplesFromTheStartAtEveryPlay)
{
	FScopedTestProject Project;
	FScopedTestClock Clock;
	{
		FEngineLoop Loop;
		ASSERT_TRUE(Loop.Init());
		UWorld* World = Loop.GetWorld();
		FAudioDevice* Device = World->GetAudioDevice().GetAudioDevice();
		ASSERT_NE(Device, nullptr);
		Device->StartRecordingOutput();

		// A tenth of a second at 48 kHz: a ramp, so the recorded samples show where each play started.
		USoundWave* Wave = NewObject<USoundWave>(GetTransientPackage(), USoundWave::StaticClass());
		Wave->SetSampleRate(48000);
		Wave->Duration = 0.1f;
		constexpr int32 Samples = 4800;
		// The size is in bytes, two per sample: 4800 samples take 9600.
		Wave->RawPCMDataSize = Samples * 2;
		Wave->RawPCMData = static_cast<uint8*>(FMemory::Malloc(Wave->RawPCMDataSize));
		for (int32 Index = 0; Index < Samples; ++Index)
		{
			// The level gives the position away: sample n holds 1000 + n, up to 5799, which fits
			// into 16 bits.
			const int16 Level = int16(1000 + Index);
			Wave->RawPCMData[Index * 2] = uint8(uint16(Level) & 0xFF);
			Wave->RawPCMData[Index * 2 + 1] = uint8(uint16(Level) >> 8);
		}
		// Played at the first frame and again after a pause: both plays start at the first sample.
		Device->PlaySound(Wave, World);
		// Four frames of 0.05 s are 0.2 s, or 9600 output frames. The 0.1 s wave has ended by
		// then, and the second play starts at frame 9600 of the recording.
		Loop.RunFrames(4, 0.05);
		Device->PlaySound(Wave, World);
		Loop.RunFrames(4, 0.05);
		FAudioCommandFence Fence;
		Fence.BeginFence();
		Fence.Wait();

		const FString File = FPaths::ProjectSavedDir() + "Recorded.wav";
		ASSERT_TRUE(Device->StopRecordingOutput(File));
		TArray<uint8> Wav;
		ASSERT_TRUE(FFileHelper::LoadFileToArray(Wav, File));
		// Two runs of 9600 frames. This also keeps the highest position read below, 9600 + 4900,
		// inside the file.
		ASSERT_GE((Wav.Num() - 44) / 4, 19200);
		for (const int32 Start : {0, 9600})
		{
			EXPECT_NEAR(SampleAt(Wav, Start, 0), 1000, 1) << "a play starting at frame " << Start;
			// At 48 kHz one wave sample fills one output frame, so 4000 frames in the level is
			// 1000 + 4000 = 5000. A play that went on from where the last one stopped would not
			// match.
			EXPECT_NEAR(SampleAt(Wav, Start + 4000, 1), 5000, 1);
			EXPECT_EQ(SampleAt(Wav, Start + 4900, 0), 0) << "the play ended with the wave";
		}
		Loop.Exit();
	}
	FAudioDeviceManager::Get()->ShutdownAllAudioDevices();
	EngineTestState::Reset();
}
