// Active sounds on the audio thread: added, advanced by each frame, deleted
// at their length or when stopped, told to the device's audio-engine
// subsystems; the sound-wave playback hook and the dialogue-proxy
// notification; a sound marked as garbage while it plays.

#include "ActiveSoundTestTypes.h"

#include "AudioDeviceManager.h"
#include "AudioThread.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "Sound/DialogueSoundWaveProxy.h"
#include "Sound/SoundWave.h"
#include "Sound/SubtitleAssetUserData.h"
#include "Subtitles/SubtitlesAndClosedCaptionsDelegates.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace
{
class FActiveSoundTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The project has to exist before the engine loop initialises inside it. A failed ASSERT
		// in here keeps the test body from running, so the tests use Device and Recorder without
		// checking them again.
		Project.emplace();
		Loop = std::make_unique<FEngineLoop>();
		ASSERT_TRUE(Loop->Init());
		Device = Loop->GetWorld()->GetAudioDevice().GetAudioDevice();
		ASSERT_NE(Device, nullptr);
		Recorder = Device->GetSubsystem<UActiveSoundRecorderForTest>();
		ASSERT_NE(Recorder, nullptr);
	}
	void TearDown() override
	{
		// Reverse of SetUp: the loop ends while the engine state and the project it was started
		// with are still there.
		Loop.reset();
		EngineTestState::Reset();
		Project.reset();
	}
	/** One frame, then the audio thread finishes what the frame posted. */
	void Frame(double Seconds)
	{
		Loop->Tick(Seconds);
		// The fence covers the way to the audio thread only. What that thread reports back reaches
		// the game thread at the next frame, so the tests call Frame(0.0) once more before they
		// read a count that should have dropped.
		FAudioCommandFence Fence;
		Fence.BeginFence();
		Fence.Wait();
	}
	/** A wave under /Game/Audio (names differ between tests: a wave of the last test may not be collected yet). */
	USoundWave* MakeWave(const FString& Name, float Duration, bool bWithSubtitles)
	{
		USoundWave* Wave = NewObject<USoundWave>(CreatePackage("/Game/Audio/" + Name), FName(Name));
		Wave->Duration = Duration;
		if (bWithSubtitles)
		{
			USubtitleAssetUserData* Data = NewObject<USubtitleAssetUserData>(Wave);
			// One default entry is enough to make this a wave with subtitles, which is what turns
			// the playback reports on.
			Data->Subtitles.emplace_back();
			Wave->AddAssetUserData(Data);
		}
		// The strong pointer keeps the wave from being collected before or after it plays; playing
		// protects it only while it lasts.
		Kept.emplace_back(Wave);
		return Wave;
	}

	std::optional<FScopedTestProject> Project;
	std::unique_ptr<FEngineLoop> Loop;
	FAudioDevice* Device = nullptr;
	UActiveSoundRecorderForTest* Recorder = nullptr;
	TArray<TStrongObjectPtr<UObject>> Kept;
};
} // namespace

TEST_F(FActiveSoundTest, SoundsAreAddedAndDeletedOnTheAudioThreadAtTheirLengthOrWhenStopped)
{
	const uint32 GameThread = FPlatformTLS::GetCurrentThreadId();
	const uint32 Short = Device->PlaySound(MakeWave("Short", 0.25f, false), Loop->GetWorld());
	const uint32 Endless = Device->PlaySound(NewObject<UDialogueSoundWaveProxy>(), Loop->GetWorld());
	EXPECT_GT(Endless, Short);
	// The game thread counts a sound as soon as it is played, before a frame has run.
	EXPECT_EQ(Device->GetNumActiveSounds(), 2);
	Frame(0.1);
	Frame(0.1);
	// After 0.2 s the 0.25 s wave is still playing, so the two events are the two creations, in
	// play order.
	TArray<FActiveSoundEvent> Events = Recorder->TakeEvents();
	ASSERT_EQ(Events.size(), 2u);
	EXPECT_TRUE(Events[0].bCreated);
	EXPECT_EQ(Events[0].PlayOrder, Short);
	EXPECT_NE(Events[0].ThreadId, GameThread) << "told on the audio thread";

	Frame(0.1); // 0.3 s: the short one ends
	Events = Recorder->TakeEvents();
	ASSERT_EQ(Events.size(), 1u);
	EXPECT_FALSE(Events[0].bCreated);
	EXPECT_EQ(Events[0].PlayOrder, Short);
	// The deletion carries the time actually reached, 3 x 0.1 = 0.3 s, and is not cut back to the
	// length of 0.25 s.
	EXPECT_NEAR(Events[0].PlaybackTime, 0.3f, 1e-5f);
	Frame(0.0);
	EXPECT_EQ(Device->GetNumActiveSounds(), 1) << "the game thread heard of it at the next frame";

	Device->StopSound(Endless);
	// The first frame lets the audio thread delete the sound, the second lets the game thread
	// lower its count.
	Frame(0.0);
	Frame(0.0);
	Events = Recorder->TakeEvents();
	ASSERT_EQ(Events.size(), 1u);
	EXPECT_EQ(Events[0].PlayOrder, Endless);
	EXPECT_EQ(Device->GetNumActiveSounds(), 0);
	Device->StopSound(Endless); // nothing left to stop
	Frame(0.0);
	EXPECT_TRUE(Recorder->TakeEvents().empty());
}

TEST_F(FActiveSoundTest, WavesWithSubtitlesReportPlaybackUnderTheHookLockAndProxiesAnnounceThemselves)
{
	using FHooks = FSubtitlesAndClosedCaptionsDelegates;
	// Filled on the audio thread without a lock of its own. The test reads it only after the fence
	// in Frame and after the unbinding, when no call can still be writing.
	TArray<float> Reports;
	FName Package;
	FName Asset;
	FHooks::OnSoundWavePlayback.BindLambda([&](FName InPackage, FName InAsset, float Time) {
		// The audio mixer holds the hook's lock while it calls.
		EXPECT_FALSE(FHooks::SoundWavePlaybackLock.try_lock());
		Package = InPackage;
		Asset = InAsset;
		Reports.push_back(Time);
	});
	int32 ProxyCalls = 0;
	const FDelegateHandle Proxy = FDialogueSoundWaveProxyNotification::AddListener(
		FDialogueSoundWaveProxyNotification::FOnProxyPlayed::FDelegate::CreateLambda([&](const FActiveSound&, const UDialogueSoundWaveProxy&) { ++ProxyCalls; }));

	// A duration of 0 sets no end, so the wave plays through all ten steps below.
	Device->PlaySound(MakeWave("Wave", 0.0f, true), Loop->GetWorld());
	// Ten steps of 0.05 s make 0.5 s. One report at 0 and one at about 0.1, 0.2, 0.3, 0.4 and 0.5
	// s give the six expected below; a report per frame would give more.
	for (int32 Step = 0; Step < 10; ++Step)
	{
		Frame(0.05);
	}
	UDialogueSoundWaveProxy* Line = NewObject<UDialogueSoundWaveProxy>();
	Kept.emplace_back(Line);
	Device->PlaySound(Line, Loop->GetWorld());
	Frame(0.0);

	{
		// The wave is still playing, so the audio thread could be about to call the hook. Holding
		// the lock makes the unbinding wait for a running call, and no later call can reach the
		// lambda, whose captured locals end with this test.
		std::lock_guard Guard(FHooks::SoundWavePlaybackLock);
		FHooks::OnSoundWavePlayback.Unbind();
	}
	FDialogueSoundWaveProxyNotification::RemoveListener(Proxy);
	EXPECT_EQ(Package, FName("/Game/Audio/Wave"));
	EXPECT_EQ(Asset, FName("Wave"));
	// At the start, then about every 0.1 s of the 0.5 s played.
	ASSERT_EQ(Reports.size(), 6u);
	EXPECT_FLOAT_EQ(Reports[0], 0.0f);
	EXPECT_NEAR(Reports[1], 0.1f, 1e-5f);
	EXPECT_EQ(ProxyCalls, 1) << "the wave is no proxy";
}

TEST_F(FActiveSoundTest, ASoundMarkedAsGarbageIsForgottenByTheAudioThreadFirst)
{
	// Not put into Kept: being played is the only thing the test relies on to keep this wave
	// through the first collection.
	USoundWave* Wave = NewObject<USoundWave>();
	const uint32 PlayOrder = Device->PlaySound(Wave, Loop->GetWorld());
	Frame(0.0);
	CollectGarbage();
	Frame(0.0);
	EXPECT_EQ(Device->GetNumActiveSounds(), 1) << "kept alive while it plays";

	Wave->MarkAsGarbage();
	CollectGarbage();
	// Read without a Frame in between, so the sound must be gone from the game thread's count by
	// the time the collection returns.
	EXPECT_EQ(Device->GetNumActiveSounds(), 0);
	// Stopping a play order that has already ended must add no further event; the two expected
	// below are one creation and one deletion.
	Device->StopSound(PlayOrder);
	Frame(0.0);
	const TArray<FActiveSoundEvent> Events = Recorder->TakeEvents();
	ASSERT_EQ(Events.size(), 2u);
	EXPECT_TRUE(Events[0].bHadSound);
	EXPECT_FALSE(Events[1].bCreated);
	// The recorder compares the pointer with null and does not follow it. False here means that
	// the active sound had let go of its wave before the deletion was told.
	EXPECT_FALSE(Events[1].bHadSound) << "the freed sound is never read";
}
