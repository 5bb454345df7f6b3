// The audio mixer stand-in: devices given to game worlds, the main submix's
// effect chain on real buffers, mixes and overrides, the audio thread with
// its fence, the binaural flag's audio-thread copy, the scripted output
// devices with their notifications and the unfocused volume multiplier.

#include "AudioDeviceManager.h"
#include "AudioDeviceNotificationSubsystem.h"
#include "AudioThread.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "Misc/App.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/CoreFrame.h"
#include "Sound/SoundClass.h"
#include "Sound/SoundMix.h"
#include "Sound/SoundSubmix.h"
#include "SubmixEffects/SubmixEffectDynamicsProcessor.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/Internal/SoftObject.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace
{
/** Multiplies every sample by a gain. */
class FGainEffect : public FSoundEffectSubmix
{
public:
	explicit FGainEffect(float InGain) : Gain(InGain) {}
	void OnProcessAudio(const FSoundEffectSubmixInputData& In, FSoundEffectSubmixOutputData& Out) override
	{
		// Writes by index and does not resize, so the output buffer must already hold at least as
		// many samples as the input.
		for (size_t Index = 0; Index < In.AudioBuffer->size(); ++Index)
		{
			(*Out.AudioBuffer)[Index] = (*In.AudioBuffer)[Index] * Gain;
		}
	}
	float Gain;
};

class FAudioMixerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Project.emplace();
		// The scripted platform is one shared object. It is reset here and again in TearDown, so
		// that devices, swap requests and the swap setting of one test do not reach the next.
		Audio::FScriptedAudioMixerPlatform::Get().Reset();
	}
	void TearDown() override
	{
		// The loop goes before the devices, because its world holds a handle to one of them. The
		// shutdown also covers the tests that take the main device without starting a loop.
		Loop.reset();
		FAudioDeviceManager::Get()->ShutdownAllAudioDevices();
		Audio::FScriptedAudioMixerPlatform::Get().Reset();
		EngineTestState::Reset();
		Project.reset();
	}
	/** Runs the game-thread work posted so far, after the audio thread finished its commands. */
	static void DrainAudioThread()
	{
		FAudioCommandFence Fence;
		Fence.BeginFence();
		Fence.Wait();
		// The fence has to come first: game-thread work posted by the audio commands must be
		// queued before this frame begins. The frame has zero length, so it runs that work without
		// moving time on.
		FCoreFrame::BeginFrame(0.0);
		FCoreFrame::EndFrame();
	}

	std::optional<FScopedTestProject> Project;
	// Stays empty in the tests that need only the main device.
	std::unique_ptr<FEngineLoop> Loop;
};
} // namespace

TEST_F(FAudioMixerTest, GameWorldsShareTheMainDeviceAndEachEngineRunGetsANewOne)
{
	TArray<std::pair<UWorld*, Audio::FDeviceId>> Registered;
	// Bound before Init, because the loop's world is registered to its device during Init and the
	// event would otherwise be missed.
	const FDelegateHandle Handle = FAudioDeviceWorldDelegates::OnWorldRegisteredToAudioDevice.AddLambda(
		[&](UWorld* World, Audio::FDeviceId Id) { Registered.emplace_back(World, Id); });
	Loop = std::make_unique<FEngineLoop>();
	ASSERT_TRUE(Loop->Init());
	UWorld* World = Loop->GetWorld();
	ASSERT_TRUE(World->GetAudioDevice().IsValid());
	const Audio::FDeviceId First = World->GetAudioDevice().GetDeviceID();
	ASSERT_EQ(Registered.size(), 1u);
	EXPECT_EQ(Registered[0].first, World);
	EXPECT_EQ(Registered[0].second, First);
	EXPECT_EQ(FAudioDeviceManager::Get()->GetAudioDeviceRaw(First), World->GetAudioDevice().GetAudioDevice());

	UWorld* Other = UWorld::CreateWorld(EWorldType::Game, false);
	EXPECT_EQ(Other->GetAudioDevice().GetDeviceID(), First) << "one main device for every game world";
	Other->DestroyWorld(false);
	// The destroyed world can still be read here because it remains in the root set;
	// RemoveFromRoot below leaves it to the garbage collector.
	EXPECT_FALSE(Other->GetAudioDevice().IsValid());
	Other->RemoveFromRoot();

	Loop.reset();
	EXPECT_EQ(FAudioDeviceManager::Get()->GetAudioDeviceRaw(First), nullptr) << "released at exit";
	Loop = std::make_unique<FEngineLoop>();
	ASSERT_TRUE(Loop->Init());
	// The second run gets a different id, so an id kept from the first run cannot lead to the
	// second run's device.
	EXPECT_NE(Loop->GetWorld()->GetAudioDevice().GetDeviceID(), First);
	// The lambda refers to the local Registered, so it must come off before the test returns.
	FAudioDeviceWorldDelegates::OnWorldRegisteredToAudioDevice.Remove(Handle);
}

TEST_F(FAudioMixerTest, MainSubmixChainRunsEffectsInOrderAndRemovesThemByPreset)
{
	FAudioDeviceHandle Device = FAudioDeviceManager::Get()->GetMainAudioDeviceHandle();
	TStrongObjectPtr<USubmixEffectDynamicsProcessorPreset> Preset(NewObject<USubmixEffectDynamicsProcessorPreset>());
	const FSoundEffectSubmixPtr Half = std::make_shared<FGainEffect>(0.5f);
	const FSoundEffectSubmixPtr Triple = std::make_shared<FGainEffect>(3.0f);
	Half->SetEnabled(true);
	// Only this effect is tied to the preset, which is what lets the removal below pick it out and
	// leave the other one.
	Half->RegisterWithPreset(Preset.Get());
	// Disabled but still added to the chain, so that it can be switched on later without being
	// added again.
	Triple->SetEnabled(false);
	Device->AddMasterSubmixEffect(Half);
	Device->AddMasterSubmixEffect(Triple);
	EXPECT_EQ(Preset->GetNumInstances(), 1);

	TArray<float> Out;
	// The render thread's work; an inactive effect passes its input on.
	std::thread([&] { Device->RenderMainSubmix({2.0f, -4.0f}, Out, 2); }).join();
	// Only the half gain acts: 2 x 0.5 = 1 and -4 x 0.5 = -2. With the disabled effect taking part
	// the result would be 3 and -6.
	EXPECT_EQ(Out, (TArray<float>{1.0f, -2.0f}));
	Triple->SetEnabled(true);
	Device->RenderMainSubmix({2.0f, -4.0f}, Out, 2);
	// Now each effect works on the result of the one before: 2 x 0.5 = 1, then 1 x 3 = 3; -4 x 0.5
	// = -2, then -2 x 3 = -6.
	EXPECT_EQ(Out, (TArray<float>{3.0f, -6.0f}));

	// The key is the unique id of the preset, not of the effect, so effects are found through the
	// preset they were registered with.
	Device->RemoveMasterSubmixEffect(uint32(Preset->GetUniqueID()));
	EXPECT_EQ(Device->GetMasterSubmixEffects(), TArray<FSoundEffectSubmixPtr>{Triple});
}

TEST_F(FAudioMixerTest, MixesAreCountedAndOverridesAndSubmixVolumesKept)
{
	FAudioDeviceHandle Device = FAudioDeviceManager::Get()->GetMainAudioDeviceHandle();
	TStrongObjectPtr<USoundMix> Mix(NewObject<USoundMix>());
	TStrongObjectPtr<USoundClass> Class(NewObject<USoundClass>());
	TStrongObjectPtr<USoundSubmix> Submix(NewObject<USoundSubmix>());
	Device->PushSoundMixModifier(Mix.Get());
	Device->PushSoundMixModifier(Mix.Get());
	Device->PopSoundMixModifier(Mix.Get());
	// Two pushes less one pop leave 1: the same mix pushed twice is counted twice and not merged.
	EXPECT_EQ(Device->GetSoundMixModifierCount(Mix.Get()), 1);
	Device->PopSoundMixModifier(Mix.Get());
	// One pop more than there were pushes. The count stays at 0 and does not go to -1, so a later
	// push would start from 0 again.
	Device->PopSoundMixModifier(Mix.Get());
	EXPECT_EQ(Device->GetSoundMixModifierCount(Mix.Get()), 0);

	Device->SetSoundMixClassOverride(Mix.Get(), Class.Get(), 0.25f, 1.0f, 0.0f, true);
	// A second override for the same mix and class replaces the first. The result is 1.5, neither
	// a product with the earlier 0.25 nor a value limited to 1.
	Device->SetSoundMixClassOverride(Mix.Get(), Class.Get(), 1.5f, 1.0f, 0.0f, true);
	ASSERT_TRUE(Device->FindSoundMixClassOverride(Mix.Get(), Class.Get()).has_value());
	EXPECT_FLOAT_EQ(Device->FindSoundMixClassOverride(Mix.Get(), Class.Get())->VolumeAdjuster, 1.5f);

	// A submix whose volume was not set reports full volume.
	EXPECT_FLOAT_EQ(Device->GetSubmixOutputVolume(Submix.Get()), 1.0f);
	Device->SetSubmixOutputVolume(Submix.Get(), 0.3f);
	EXPECT_FLOAT_EQ(Device->GetSubmixOutputVolume(Submix.Get()), 0.3f);
	EXPECT_EQ(Device->GetSampleRate(), 48000.0f);
	EXPECT_EQ(Device->GetDeviceOutputChannels(), 2);
}

// The engine's own sound classes load from their paths, stay loaded and take a mix's overrides.
TEST_F(FAudioMixerTest, TheEnginesSoundClassesLoadFromEngineSounds)
{
	FAudioDeviceHandle Device = FAudioDeviceManager::Get()->GetMainAudioDeviceHandle();
	TStrongObjectPtr<USoundMix> Mix(NewObject<USoundMix>());
	for (const char* Path : {"/Engine/EngineSounds/Music.Music", "/Engine/EngineSounds/SFX.SFX", "/Engine/EngineSounds/Voice.Voice"})
	{
		USoundClass* Class = Cast<USoundClass>(FSoftObjectPath(Path).TryLoad());
		ASSERT_NE(Class, nullptr) << Path;
		EXPECT_EQ(Class->GetPathName(), FString(Path));
		// With no flags to keep objects by, whatever nothing refers to is collected. Class is a
		// raw pointer and does not hold the object, so its survival must come from the engine's
		// side.
		CollectGarbage(RF_NoFlags);
		EXPECT_EQ(FSoftObjectPath(Path).ResolveObject(), Class) << "engine content is not collected";
		Device->SetSoundMixClassOverride(Mix.Get(), Class, 0.5f, 1.0f, 0.0f, true);
		EXPECT_TRUE(Device->FindSoundMixClassOverride(Mix.Get(), Class).has_value()) << Path;
	}
	// A path without a class behind it gives null; loading does not make up a class for an unknown
	// name.
	EXPECT_EQ(FSoftObjectPath("/Engine/EngineSounds/Ambient.Ambient").TryLoad(), nullptr) << "only the classes the engine ships";
}

TEST_F(FAudioMixerTest, AudioThreadRunsCommandsInOrderAndMirrorsTheBinauralFlag)
{
	TArray<int32> Order;
	bool bOnAudioThread = false;
	for (int32 Index = 0; Index < 5; ++Index)
	{
		// Index is captured by value because the command may run after the loop has moved on.
		// Order and bOnAudioThread are captured by reference, which holds because the test waits
		// on the fence before it reads them or returns.
		FAudioThread::RunCommandOnAudioThread([&, Index] {
			Order.push_back(Index);
			bOnAudioThread = FAudioThread::IsInAudioThread();
		});
	}
	FAudioCommandFence Fence;
	Fence.BeginFence();
	Fence.Wait();
	EXPECT_TRUE(Fence.IsFenceComplete());
	// Order has no lock: one audio thread appends to it, and the fence wait puts those writes
	// before this read.
	EXPECT_EQ(Order, (TArray<int32>{0, 1, 2, 3, 4}));
	EXPECT_TRUE(bOnAudioThread);
	EXPECT_FALSE(FAudioThread::IsInAudioThread());

	FAudioDeviceHandle Device = FAudioDeviceManager::Get()->GetMainAudioDeviceHandle();
	Device->SetUseBinauralForAllSpatialSounds(true);
	// The game thread sees the new flag at once, while the audio thread's copy follows by a
	// command. That is why the queue is drained before the copy is checked.
	EXPECT_TRUE(Device->IsUsingBinauralForAllSpatialSounds());
	DrainAudioThread();
	EXPECT_TRUE(Device->IsUsingBinauralForAllSpatialSoundsOnAudioThread());
}

TEST_F(FAudioMixerTest, ScriptedDevicesSwapAndNotifyOnTheGameThread)
{
	Loop = std::make_unique<FEngineLoop>();
	ASSERT_TRUE(Loop->Init());
	UAudioDeviceNotificationSubsystem* Notifications = UAudioDeviceNotificationSubsystem::Get();
	ASSERT_NE(Notifications, nullptr);
	TArray<FString> Events;
	const FDelegateHandle Added = Notifications->DeviceAddedNative.AddLambda([&](const FString& Id) { Events.push_back("added " + Id); });
	const FDelegateHandle Removed = Notifications->DeviceRemovedNative.AddLambda([&](const FString& Id) { Events.push_back("removed " + Id); });
	const FDelegateHandle Switched = Notifications->DeviceSwitchedNative.AddLambda([&](const FString& Id) { Events.push_back("switched " + Id); });
	const FDelegateHandle Default = Notifications->DefaultRenderDeviceChangedNative.AddLambda(
		[&](EAudioDeviceChangedRole, const FString& Id) { Events.push_back("default " + Id); });

	Audio::FScriptedAudioMixerPlatform& Platform = Audio::FScriptedAudioMixerPlatform::Get();
	Audio::FAudioPlatformDeviceInfo Headset;
	Headset.Name = "Headset";
	Headset.DeviceId = "{headset}";
	// Differs from the two channels of the default output, so the channel count checked after the
	// swap shows that the device really follows the platform.
	Headset.NumChannels = 6;
	Platform.AddDevice(Headset);
	EXPECT_TRUE(Events.empty()) << "notifications wait for the game thread";
	Loop->RunFrames(1, 0.1);
	EXPECT_EQ(Events, TArray<FString>{"added {headset}"});

	// Device ids are matched without regard to case. The switched event later repeats the id as
	// spelled in the request, {HEADSET}, and not as the device was added.
	EXPECT_TRUE(Platform.RequestDeviceSwap("{HEADSET}", false, TEXT("Test")));
	EXPECT_EQ(Platform.GetPlatformDeviceInfo().Name, "Headset");
	EXPECT_EQ(Loop->GetWorld()->GetAudioDevice()->GetDeviceOutputChannels(), 6);
	Platform.SetAcceptSwaps(false);
	EXPECT_FALSE(Platform.RequestDeviceSwap("", false, TEXT("Test")));
	Platform.SetAcceptSwaps(true);
	EXPECT_FALSE(Platform.RequestDeviceSwap("{missing}", false, TEXT("Test")));
	// Refused requests are recorded as well: one accepted, one made while swaps were off and one
	// for an unknown id.
	ASSERT_EQ(Platform.GetSwapRequests().size(), 3u);
	EXPECT_EQ(Platform.GetSwapRequests()[0].Reason, "Test");

	// Made the system default before it is unplugged, which gives a default event of its own ahead
	// of the removal.
	Platform.SetSystemDefaultDevice("{headset}");
	Platform.RemoveDevice("{headset}");
	EXPECT_EQ(Platform.GetPlatformDeviceInfo().Name, "Speakers") << "unplugging the current device falls back";
	Loop->RunFrames(1, 0.1);
	// The accepted swap, the new default and the removal arrive together in this one frame, in the
	// order they happened. The fallback to Speakers adds no switched event, so a listener that
	// needs to know about it has to react to the removal.
	EXPECT_EQ(Events, (TArray<FString>{"added {headset}", "switched {HEADSET}", "default {headset}", "removed {headset}"}));

	// The lambdas write to the local Events, and the loop ends only in TearDown, after that array
	// is gone. They therefore have to be removed here.
	Notifications->DeviceAddedNative.Remove(Added);
	Notifications->DeviceRemovedNative.Remove(Removed);
	Notifications->DeviceSwitchedNative.Remove(Switched);
	Notifications->DefaultRenderDeviceChangedNative.Remove(Default);
}

TEST_F(FAudioMixerTest, UnfocusedVolumeSetterWritesTheEngineConfiguration)
{
	FApp::SetUnfocusedVolumeMultiplier(0.25f);
	EXPECT_FLOAT_EQ(FApp::GetUnfocusedVolumeMultiplier(), 0.25f);
	float Stored = 0.0f;
	// Read straight from the configuration, since the getter above could return a value held in
	// memory without the setter having written it.
	ASSERT_TRUE(GConfig->GetFloat("Audio", "UnfocusedVolumeMultiplier", Stored, GEngineIni));
	EXPECT_FLOAT_EQ(Stored, 0.25f);
}
