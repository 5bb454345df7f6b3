// Sounds the game plays in its world: at a place, everywhere, or from an
// actor's audio component, attenuated by the listener's distance, recorded
// and mixed into the recorded output.

#include "GameplaySoundTestTypes.h"

#include "AudioDevice.h"
#include "AudioDeviceManager.h"
#include "AudioThread.h"
#include "Camera/CameraActor.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformTime.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Sound/SoundAttenuation.h"
#include "Sound/SoundWaveProcedural.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
// Away from the origin, so a distance measured from the world origin instead of the listener would
// give a wrong volume.
const FVector Listener(100.0, 200.0, 300.0);

// Only X of the extents is set, and it serves as the radius. The falloff starts at its edge:
// Settings(400, 1000) is full up to 400 and silent from 400 + 1000 = 1400.
FSoundAttenuationSettings Settings(double Radius, float Falloff)
{
	FSoundAttenuationSettings Attenuation;
	Attenuation.AttenuationShapeExtents = FVector(Radius, 0.0, 0.0);
	Attenuation.FalloffDistance = Falloff;
	return Attenuation;
}

// A game whose first player hears from Listener, with a wave of a constant level.
class GameplaySoundTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(Loop.Init());
		World = Loop.GetWorld();
		Device = World->GetAudioDevice().GetAudioDevice();
		ASSERT_NE(Device, nullptr);
		ACameraActor* Camera = World->SpawnActor<ACameraActor>(Listener, FRotator::ZeroRotator);
		World->GetFirstPlayerController()->SetViewTarget(Camera);
		// The listener takes its place from the player's view when a frame runs, so the new view
		// target needs this frame before the check below can hold.
		Loop.RunFrames(1, 0.05);
		ASSERT_EQ(FAudioDevice::GetListenerLocation(World), Listener);
		// Drops whatever start-up may have played, so that Played[0] is the first sound of the
		// test itself.
		Device->ClearPlayedSounds();
		Attenuation.Reset(NewObject<USoundAttenuation>());
		Attenuation->Attenuation = Settings(400.0, 1000.f);
		Wave.Reset(NewObject<USoundWaveProcedural>(GetTransientPackage(), USoundWaveProcedural::StaticClass()));
		Wave->SetSampleRate(22050);
		Wave->Duration = 0.5f;
	}
	void TearDown() override
	{
		// Loop is a plain member, destroyed only after TearDown has returned. It has to be ended
		// by hand here, before the devices and the engine state go.
		Loop.Exit();
		FAudioDeviceManager::Get()->ShutdownAllAudioDevices();
		EngineTestState::Reset();
	}
	// Lets the audio thread finish first and then runs a frame, in which the game thread learns
	// which sounds have ended. The other way round, the counts could still be the old ones.
	void Settle()
	{
		FAudioCommandFence Fence;
		Fence.BeginFence();
		Fence.Wait();
		Loop.RunFrames(1, 0.05);
	}

	// Members are destroyed in reverse order, so the loop goes before the clock and the project it
	// runs on.
	FScopedTestProject Project;
	FScopedTestClock Clock;
	FEngineLoop Loop;
	UWorld* World = nullptr;
	FAudioDevice* Device = nullptr;
	TStrongObjectPtr<USoundAttenuation> Attenuation;
	TStrongObjectPtr<USoundWaveProcedural> Wave;
};
} // namespace

TEST(SoundAttenuation, FullWithinTheRadiusThenLinearToSilence)
{
	struct FCase
	{
		double Distance;
		float Expected;
	};
	// Beyond the radius the value is 1 - (distance - 400) / 1000: 650 gives 1 - 0.25 = 0.75 and
	// 900 gives 0.5. At 5000 the formula would be negative, and the result stays at 0.
	const FCase Cases[] = {{0.0, 1.f}, {400.0, 1.f}, {650.0, 0.75f}, {900.0, 0.5f}, {1400.0, 0.f}, {5000.0, 0.f}};
	const FSoundAttenuationSettings Attenuation = Settings(400.0, 1000.f);
	for (const FCase& Case : Cases)
	{
		// Source and listener share X = 10, so the case's distance is exactly the gap between
		// them, measured from the transform and not from the origin.
		EXPECT_NEAR(Attenuation.Evaluate(FTransform(FVector(10.0, 0.0, 0.0)), FVector(10.0, Case.Distance, 0.0)), Case.Expected, 1e-5) << Case.Distance;
	}
	FSoundAttenuationSettings Off = Attenuation;
	Off.bAttenuate = false;
	EXPECT_EQ(Off.Evaluate(FTransform(), FVector(5000.0, 0.0, 0.0)), 1.f);
	// No falloff: silent beyond the radius.
	EXPECT_EQ(Settings(400.0, 0.f).Evaluate(FTransform(), FVector(401.0, 0.0, 0.0)), 0.f);
}

TEST_F(GameplaySoundTest, SoundsAtAPlaceAreAttenuatedAndSoundsEverywhereAreNot)
{
	// At 900 the attenuation is 1 - 500 / 1000 = 0.5. It is recorded apart from the 0.8 volume,
	// not multiplied into it.
	UGameplayStatics::PlaySoundAtLocation(World, Wave.Get(), Listener + FVector(900.0, 0.0, 0.0), 0.8f, 1.f, 0.f, Attenuation.Get());
	UGameplayStatics::PlaySound2D(World, Wave.Get(), 0.6f);
	// Without an attenuation anywhere, a sound at a place is heard at full volume.
	UGameplayStatics::PlaySoundAtLocation(World, Wave.Get(), Listener + FVector(90000.0, 0.0, 0.0));
	// The sound's own attenuation counts when the call gives none.
	Wave->AttenuationSettings = Attenuation.Get();
	// At 1150 the attenuation is 1 - 750 / 1000 = 0.25, a value that no other call here gives.
	UGameplayStatics::PlaySoundAtLocation(World, Wave.Get(), Listener + FVector(0.0, 1150.0, 0.0));
	// Nothing plays for a null sound or a context without a world.
	UGameplayStatics::PlaySound2D(World, nullptr);
	UGameplayStatics::PlaySound2D(nullptr, Wave.Get());

	const TArray<FAudioDevice::FPlayedSound>& Played = Device->GetPlayedSounds();
	// Six calls were made and two of them play nothing; the four that remain are listed in the
	// order of the calls.
	ASSERT_EQ(Played.Num(), 4);
	EXPECT_EQ(Played[0].SoundPath, Wave->GetPathName());
	EXPECT_FALSE(Played[0].bIs2D);
	EXPECT_EQ(Played[0].Location, Listener + FVector(900.0, 0.0, 0.0));
	EXPECT_FLOAT_EQ(Played[0].VolumeMultiplier, 0.8f);
	EXPECT_NEAR(Played[0].Attenuation, 0.5f, 1e-5);
	EXPECT_TRUE(Played[1].bIs2D);
	EXPECT_FLOAT_EQ(Played[1].Attenuation, 1.f);
	// With no attenuation from the call or the sound, its place has no effect and it is recorded
	// as a 2D sound.
	EXPECT_TRUE(Played[2].bIs2D);
	EXPECT_NEAR(Played[3].Attenuation, 0.25f, 1e-5);
}

TEST_F(GameplaySoundTest, AnActorsSoundFollowsTheActorAndStopsWithIt)
{
	ASoundTestActor* Actor = World->SpawnActor<ASoundTestActor>(Listener + FVector(900.0, 0.0, 0.0), FRotator::ZeroRotator);
	ASSERT_NE(Actor, nullptr);
	UAudioComponent* Audio = Actor->Audio;
	Audio->SetSound(Wave.Get());
	Audio->AttenuationSettings = Attenuation.Get();
	Wave->Duration = 0.0f; // until stopped
	EXPECT_FALSE(Audio->IsPlaying());
	Audio->Play();
	EXPECT_TRUE(Audio->IsPlaying());
	const uint32 First = Audio->GetPlayOrder();
	// Known directly after Play, before a frame has run: 900 away gives 0.5.
	EXPECT_NEAR(Device->GetSoundVolume(First), 0.5f, 1e-5);
	ASSERT_EQ(Device->GetPlayedSounds().Num(), 1);
	EXPECT_EQ(Device->GetPlayedSounds()[0].OwnerName, Actor->GetName());

	// Closer: within the radius it is at full volume from the next frame.
	Actor->SetActorLocation(Listener + FVector(300.0, 0.0, 0.0));
	Loop.RunFrames(1, 0.05);
	EXPECT_NEAR(Device->GetSoundVolume(First), 1.f, 1e-5);
	Audio->SetVolumeMultiplier(0.5f);
	Loop.RunFrames(1, 0.05);
	// The actor is now within the radius, so the attenuation is 1 and this 0.5 comes from the
	// multiplier alone.
	EXPECT_NEAR(Device->GetSoundVolume(First), 0.5f, 1e-5);

	Audio->Stop();
	EXPECT_FALSE(Audio->IsPlaying());
	Audio->Play();
	const uint32 Second = Audio->GetPlayOrder();
	// Playing again gives a new play order, so the volume or state asked for under the old one
	// does not describe the new sound.
	EXPECT_NE(Second, First);
	Actor->Destroy();
	Settle();
	EXPECT_FALSE(Device->IsSoundPlaying(Second)) << "the sound went with its actor";
	EXPECT_EQ(Device->GetNumActiveSounds(), 0);
}

TEST_F(GameplaySoundTest, TheRecordedOutputMixesAnAttenuatedSoundAtItsVolume)
{
	Device->StartRecordingOutput();
	TArray<uint8> Pcm;
	// 11025 samples at 22050 Hz fill the wave's 0.5 s. Each is 16 bits wide with the low byte
	// first: 8000 is 0x1F40, added as 0x40 and then 0x1F.
	for (int32 Index = 0; Index < 11025; ++Index)
	{
		Pcm.Add(uint8(8000 & 0xFF));
		Pcm.Add(uint8(8000 >> 8));
	}
	Wave->QueueAudio(Pcm.GetData(), Pcm.Num());
	UGameplayStatics::PlaySoundAtLocation(World, Wave.Get(), Listener + FVector(900.0, 0.0, 0.0), 1.f, 1.f, 0.f, Attenuation.Get());
	// 12 x 0.05 = 0.6 s, a little longer than the wave, so it is played to its end.
	Loop.RunFrames(12, 0.05);
	Settle();
	const FString File = FPaths::ProjectSavedDir() + "Attenuated.wav";
	ASSERT_TRUE(Device->StopRecordingOutput(File));
	TArray<uint8> Wav;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Wav, File));
	ASSERT_GT(Wav.Num(), 44 + 4 * 1000);
	// The file has a 44-byte header and then 4 bytes per frame, two channels of 16 bits. This is
	// the left sample of frame 500, about 10 ms into the sound; the size check above makes sure it
	// exists.
	const int32 Offset = 44 + (500 * 2) * 2;
	const int16 Sample = int16(uint16(Wav[Offset]) | uint16(uint16(Wav[Offset + 1]) << 8));
	// 8000 x 0.5 = 4000, with 1 allowed for rounding.
	EXPECT_NEAR(Sample, 4000, 1);
}
