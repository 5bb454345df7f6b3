// The audio settings subsystem on the engine's main audio device: volume
// clamps, two game instances on one device, the output treatments, giving
// the device back as it was, a new world getting every value again, device
// notifications, control buses with the modulation plug-in absent, matching
// or changed, and the background volume that never stays in the engine
// configuration.

#include "Audio/NorvaSettingsAudioSubsystem.h"
#include "AudioDevice.h"
#include "AudioDeviceManager.h"
#include "AudioStandIns.h"
#include "Engine/Engine.h"
#include "Audio/AudioTestSupport.h"
#include "Audio/AudioTestTypes.h"
#include "Support/EngineTestFixture.h"
#include "HAL/IConsoleManager.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/App.h"
#include "Misc/ConfigCacheIni.h"
#include "Module/NorvaSettingsModuleState.h"
#include "Sound/AudioSettings.h"
#include "Sound/SoundClass.h"
#include "Sound/SoundMix.h"
#include "Sound/SoundSubmix.h"
#include "SubmixEffects/SubmixEffectDynamicsProcessor.h"
#include "UObject/StrongObjectPtr.h"

namespace
{
using EMode = ENorvaSettingsAudioOutputMode;

// Starts the engine for each test and keeps the subsystem under test together with one sound class
// and one submix it can act on. Tests write through Subsystem and read back through Device(), so
// they check what reached the device and not just what was stored. Further game instances are
// listed in Extra, and TearDown ends those still listed before the base fixture stops the engine.
class FAudioSubsystemTest : public FEngineTestFixture
{
protected:
	void SetUp() override
	{
		FEngineTestFixture::SetUp();
		// The background-volume state sits in the module and outlasts a single test, so it is
		// emptied before the engine starts and again in TearDown. A base multiplier read by one
		// test would otherwise carry over to the next.
		FNorvaSettingsModuleState::Get().BackgroundVolume = FNorvaSettingsBackgroundVolumeState();
		// The scripted platform is shared by the tests as well. A device added by one test would
		// still be listed for the next, and the device counts would be off.
		Audio::FScriptedAudioMixerPlatform::Get().Reset();
		StartEngine();
		Subsystem = UNorvaSettingsAudioSubsystem::Get(GameInstance());
		// A fatal failure here leaves SetUp and googletest then skips the test body, so the tests
		// can use Subsystem without a null check. TearDown still runs and finds Extra empty.
		ASSERT_NE(Subsystem, nullptr);
		Class.Reset(NewObject<USoundClass>());
		Submix.Reset(NewObject<USoundSubmix>());
	}
	void TearDown() override
	{
		// The extra instances end while the engine and its device still exist. Each one shuts down
		// before its world is destroyed, and the world is taken out of the root set, which would
		// otherwise keep it from garbage collection.
		for (const auto& [Instance, Made] : Extra)
		{
			Instance->Shutdown();
			Made->DestroyWorld(false);
			Made->RemoveFromRoot();
		}
		Extra.Empty();
		FEngineTestFixture::TearDown();
		// The plug-ins go only after the engine has stopped, because the subsystem clears its bus
		// values through the modulation library while it shuts down.
		for (const char* Plugin : {"AudioModulation", "AudioModulationChanged"})
		{
			IPluginManager::Get().UnmountPlugin(Plugin);
		}
		// Shutting down can itself record a clearing call, so the record is emptied after the
		// engine has stopped and not before.
		NorvaAudioStandIns::ClearCalls();
		Audio::FScriptedAudioMixerPlatform::Get().Reset();
		FNorvaSettingsModuleState::Get().BackgroundVolume = FNorvaSettingsBackgroundVolumeState();
	}

	/** The engine world's device (kept while the engine stops, when the world is on its way out). */
	FAudioDevice* Device() const { return StoppingDevice ? StoppingDevice : World()->GetAudioDevice().GetAudioDevice(); }
	// Reads the main submix, where both SetMainVolume and the unwinding at shutdown show up. Going
	// through Device() lets it work inside StopEngineAndCheck too.
	float MainVolume() const { return Device()->GetSubmixOutputVolume(&Device()->GetMainSubmixObject()); }

	/** A second game instance with its own world on the same main device. */
	UNorvaSettingsAudioSubsystem* AddGameInstance()
	{
		UGameInstance* Instance = NewObject<UGameInstance>(GEngine);
		// InitializeStandalone comes first because it makes the world that GetWorld returns below.
		// Init then starts the instance's subsystems, so that Get has one to return.
		Instance->InitializeStandalone();
		Instance->Init();
		Extra.Emplace(Instance, Instance->GetWorld());
		return UNorvaSettingsAudioSubsystem::Get(Instance);
	}
	// Ends one extra instance in the middle of a test. Its entry is copied out and removed first,
	// so TearDown does not end it a second time. Later entries move down by one: after
	// ShutDownExtra(0) the next instance is index 0 again.
	void ShutDownExtra(int32 Index)
	{
		auto [Instance, Made] = Extra[Index];
		Extra.RemoveAt(Index);
		Instance->Shutdown();
		Made->DestroyWorld(false);
		Made->RemoveFromRoot();
	}

	/** Runs Check at the moment the engine's world starts to go, after the game instance shut down. */
	void StopEngineAndCheck(const TFunction<void()>& Check)
	{
		// World and device are taken while the engine still runs. The handler compares against the
		// world, and Device() returns the kept pointer until the stop is over.
		UWorld* Played = World();
		StoppingDevice = Device();
		bool bChecked = false;
		// The event comes for other worlds too, so Check runs only for the world that was played.
		// The lambda holds locals by reference, which is why it has to be removed before this
		// method returns.
		const FDelegateHandle Handle = FWorldDelegates::OnWorldBeginTearDown.AddLambda([&](UWorld* Ending) {
			if (Ending == Played)
			{
				Check();
				bChecked = true;
			}
		});
		StopEngine();
		StoppingDevice = nullptr;
		FWorldDelegates::OnWorldBeginTearDown.Remove(Handle);
		// Without this a test would pass when the event never came and none of its checks ran.
		EXPECT_TRUE(bChecked);
	}


	UNorvaSettingsAudioSubsystem* Subsystem = nullptr;
	TStrongObjectPtr<USoundClass> Class;
	TStrongObjectPtr<USoundSubmix> Submix;
	TArray<TPair<UGameInstance*, UWorld*>> Extra;
	FAudioDevice* StoppingDevice = nullptr;
};
} // namespace

TEST_F(FAudioSubsystemTest, VolumesAreClampedOnlyWhereTheyMustBe)
{
	// The bus half of the table needs the modulation library. Without it SetBusVolume stores
	// nothing and FindChecked below would stop the test.
	ASSERT_TRUE(IPluginManager::Get().MountPlugin("AudioModulation"));
	TStrongObjectPtr<USoundControlBus> Bus(NewObject<USoundControlBus>());
	// Given goes to all four targets. Class and Main have a lower limit only, while Submix is the
	// result for the submix and the bus, which are held to 0..1. So 1.5 stays 1.5 for the first
	// two and becomes 1 for the others, and -1 becomes 0 everywhere.
	struct FCase
	{
		float Given;
		float Class;
		float Main;
		float Submix;
	};
	for (const FCase& Case : {FCase{1.5f, 1.5f, 1.5f, 1.0f}, FCase{-1.0f, 0.0f, 0.0f, 0.0f}, FCase{0.4f, 0.4f, 0.4f, 0.4f}})
	{
		SCOPED_TRACE(Case.Given);
		Subsystem->SetClassVolume(Class.Get(), Case.Given);
		Subsystem->SetMainVolume(Case.Given);
		Subsystem->SetSubmixVolume(Submix.Get(), Case.Given);
		Subsystem->SetBusVolume(Bus.Get(), Case.Given);
		EXPECT_FLOAT_EQ(Subsystem->ClassVolumes.FindChecked(Class.Get()), Case.Class);
		// The device's own override is read beside the stored map, so a volume that is remembered
		// but never sent fails here.
		EXPECT_FLOAT_EQ(Device()->FindSoundMixClassOverride(Subsystem->SoundMix, Class.Get())->VolumeAdjuster, Case.Class);
		EXPECT_FLOAT_EQ(MainVolume(), Case.Main);
		EXPECT_FLOAT_EQ(Device()->GetSubmixOutputVolume(Submix.Get()), Case.Submix);
		EXPECT_FLOAT_EQ(Subsystem->BusVolumes.FindChecked(Bus.Get()), Case.Submix);
		// Compared as an optional, so in the case of -1 a bus without any value does not pass for
		// a bus at 0.
		EXPECT_EQ(NorvaAudioStandIns::GetGlobalBusMixValue(Bus.Get()), TOptional<float>(Case.Submix));
	}
	// SetClassVolume has run three times by now, so a push for each call would give 3.
	EXPECT_EQ(Device()->GetSoundMixModifierCount(Subsystem->SoundMix), 1) << "the mix is pushed once per device";
	EXPECT_EQ(Subsystem->SoundMix->GetName(), "NorvaSettingsVolumes");
	const NorvaAudioStandIns::FBusMixCall& Last = NorvaAudioStandIns::GetCalls().Last();
	EXPECT_EQ(Last.WorldContextObject.Get(), World());
	EXPECT_FLOAT_EQ(Last.FadeTime, 0.0f);
}

TEST_F(FAudioSubsystemTest, TwoGameInstancesOnOneDeviceUnwindTheMainVolumeInOrder)
{
	UNorvaSettingsAudioSubsystem* Second = AddGameInstance();
	ASSERT_NE(Second, nullptr);
	// The test says something only if both instances share the device. With a device each, neither
	// would ever see the other's volume.
	ASSERT_EQ(Extra[0].Value->GetAudioDevice().GetAudioDevice(), Device());
	Subsystem->SetMainVolume(0.3f);
	Second->SetMainVolume(0.6f);
	EXPECT_FLOAT_EQ(MainVolume(), 0.6f);
	// The second instance wrote 0.6 over the 0.3 of the first, so ending it has to bring back 0.3
	// and not the neutral 1.
	ShutDownExtra(0);
	EXPECT_FLOAT_EQ(MainVolume(), 0.3f) << "the first one's volume is back";

	// The writes now come in the order 0.6 from Second, 0.2 from Subsystem and 0.9 from Third.
	// Extra holds Second at index 0 and Third at index 1.
	Second = AddGameInstance();
	Second->SetMainVolume(0.6f);
	Subsystem->SetMainVolume(0.2f);
	UNorvaSettingsAudioSubsystem* Third = AddGameInstance();
	Third->SetMainVolume(0.9f);
	// Second goes first although two later writes lie over its 0.6, so the 0.9 in force stays.
	ShutDownExtra(0);
	EXPECT_FLOAT_EQ(MainVolume(), 0.9f) << "a pair that is not in force changes nothing";
	// Third has moved to index 0. What returns is the 0.2 that it covered, not the 0.6 of the
	// instance that has already gone.
	ShutDownExtra(0);
	EXPECT_FLOAT_EQ(MainVolume(), 0.2f);
	StopEngineAndCheck([this] { EXPECT_FLOAT_EQ(MainVolume(), 1.0f) << "the last one leaves the device at 1"; });
}

TEST_F(FAudioSubsystemTest, OutputTreatmentsChooseTheMatrixCompressorAndBinauralRendering)
{
	// Mono decides the matrix before the output mode does, and it also keeps binaural rendering
	// off with headphones. Night mode touches only the compressor, so with Auto the matrix passes
	// the sound through.
	struct FCase
	{
		const char* Name;
		bool bMono;
		bool bNight;
		EMode Mode;
		ENorvaSettingsMatrixMode Matrix;
		bool bBinaural;
	};
	// Headphones alone switch nothing into the chain, so the first case inserts the effects.
	for (const FCase& Case : {FCase{"stereo", false, false, EMode::Stereo, ENorvaSettingsMatrixMode::StereoFoldDown, false},
			 FCase{"headphones", false, false, EMode::Headphones, ENorvaSettingsMatrixMode::PassThrough, true},
			 FCase{"mono with headphones", true, false, EMode::Headphones, ENorvaSettingsMatrixMode::MonoDownmix, false},
			 FCase{"night alone", false, true, EMode::Auto, ENorvaSettingsMatrixMode::PassThrough, false}})
	{
		SCOPED_TRACE(Case.Name);
		// All three settings are written in each case, so a case must also undo what the one
		// before left. The third case, for example, has to turn off the binaural rendering that
		// the second turned on.
		Subsystem->SetMonoAudio(Case.bMono);
		Subsystem->SetNightMode(Case.bNight);
		Subsystem->SetOutputMode(Case.Mode);
		ASSERT_NE(Subsystem->MatrixPreset, nullptr);
		EXPECT_EQ(Subsystem->MatrixPreset->GetMode(), Case.Matrix);
		// Night mode off means bypassed, not removed. The compressor stays in the chain, and the
		// count of two holds through all the cases.
		EXPECT_EQ(Subsystem->NightModePreset->Settings.bBypass, !Case.bNight);
		EXPECT_EQ(Device()->IsUsingBinauralForAllSpatialSounds(), Case.bBinaural);
		EXPECT_EQ(Device()->GetMasterSubmixEffects().Num(), 2) << "inserted once";
	}
	// The last case left night mode on, so these are the values in force while it compresses.
	const FSubmixEffectDynamicsProcessorSettings& Night = Subsystem->NightModePreset->Settings;
	EXPECT_FLOAT_EQ(Night.ThresholdDb, -24.0f);
	EXPECT_FLOAT_EQ(Night.Ratio, 4.0f);
	EXPECT_FLOAT_EQ(Night.OutputGainDb, 6.0f);
	EXPECT_FLOAT_EQ(Night.KeyLowshelf.CutoffFrequency, 20000.0f);

	// The chain really folds: stereo output mode on a stereo buffer passes it, mono averages it.
	Subsystem->SetNightMode(false);
	// The output mode is still Auto from the last case, so the fold comes from mono alone: (0.2 +
	// 0.6) / 2 = 0.4 in both channels. It is the first buffer this test renders, and its single
	// frame is already fully folded.
	Subsystem->SetMonoAudio(true);
	TArray<float> Out;
	Device()->RenderMainSubmix({0.2f, 0.6f}, Out, 2);
	EXPECT_NEAR(Out[0], 0.4f, 1e-6);
	EXPECT_NEAR(Out[1], 0.4f, 1e-6);
}

TEST_F(FAudioSubsystemTest, NothingIsInsertedUntilSomethingIsSwitchedOn)
{
	// Switching mono off and choosing Auto ask for no treatment. Neither may create a preset or
	// touch the chain, even though both setters have run.
	Subsystem->SetMonoAudio(false);
	Subsystem->SetOutputMode(EMode::Auto);
	EXPECT_TRUE(Device()->GetMasterSubmixEffects().IsEmpty());
	EXPECT_EQ(Subsystem->MatrixPreset, nullptr);
}

TEST_F(FAudioSubsystemTest, OnlyTheEffectsThePresetsMadeAreRecordedAndTakenOut)
{
	UTestUnmadeMatrixPreset* Matrix = NewObject<UTestUnmadeMatrixPreset>(Subsystem);
	UTestUnmadeDynamicsPreset* Night = NewObject<UTestUnmadeDynamicsPreset>(Subsystem);
	// The presets are put in place before any treatment is on, so the subsystem uses these and
	// does not make its own.
	Subsystem->MatrixPreset = Matrix;
	Subsystem->NightModePreset = Night;
	Subsystem->SetNightMode(true);
	EXPECT_TRUE(Device()->GetMasterSubmixEffects().IsEmpty());
	// Nothing went in, so nothing is recorded: presets that can make their effects now are inserted.
	Matrix->bMakesNothing = Night->bMakesNothing = false;
	// Had the first call recorded an insertion in spite of getting no effect, this one would take
	// the chain as complete and leave it empty.
	Subsystem->SetNightMode(true);
	EXPECT_EQ(Device()->GetMasterSubmixEffects().Num(), 2);
}

TEST_F(FAudioSubsystemTest, AnEffectThatWasNeverInsertedIsNotTakenOut)
{
	UTestUnmadeMatrixPreset* Matrix = NewObject<UTestUnmadeMatrixPreset>(Subsystem);
	// Only the matrix preset is replaced. The subsystem makes its own night-mode preset, so
	// exactly one of the two effects goes in.
	Subsystem->MatrixPreset = Matrix;
	Subsystem->SetNightMode(true);
	ASSERT_EQ(Device()->GetMasterSubmixEffects().Num(), 1) << "the night-mode compressor alone";
	// Another effect of the same preset, put into the chain by someone else.
	Matrix->bMakesNothing = false;
	// The foreign effect is registered with the very preset the subsystem holds. A removal that
	// went by preset would take it out too, while one that goes by what was inserted leaves it
	// alone.
	const FSoundEffectSubmixPtr Foreign(static_cast<FSoundEffectSubmix*>(Matrix->CreateNewEffect()));
	Foreign->RegisterWithPreset(Matrix);
	Device()->AddMasterSubmixEffect(Foreign);
	// The compressor has to be gone and the foreign effect has to remain, so the whole chain is
	// compared and not just its length.
	StopEngineAndCheck([&] { EXPECT_EQ(Device()->GetMasterSubmixEffects(), TArray<FSoundEffectSubmixPtr>{Foreign}); });
}

TEST_F(FAudioSubsystemTest, ShutdownGivesTheDeviceBackAsItWas)
{
	ASSERT_TRUE(IPluginManager::Get().MountPlugin("AudioModulation"));
	TStrongObjectPtr<USoundControlBus> Bus(NewObject<USoundControlBus>());
	// Fixes the state before headphones turn binaural rendering on, so the false expected after
	// the shutdown is the value that was found.
	Device()->SetUseBinauralForAllSpatialSounds(false);
	Subsystem->SetMainVolume(0.5f);
	Subsystem->SetClassVolume(Class.Get(), 0.7f);
	Subsystem->SetSubmixVolume(Submix.Get(), 0.2f);
	Subsystem->SetBusVolume(Bus.Get(), 0.3f);
	Subsystem->SetOutputMode(EMode::Headphones);
	Subsystem->SetNightMode(true);
	// The mix pointer is copied now because the subsystem has already shut down by the time the
	// check runs.
	USoundMix* Mix = Subsystem->SoundMix;
	StopEngineAndCheck([&] {
		EXPECT_FLOAT_EQ(MainVolume(), 1.0f);
		EXPECT_EQ(Device()->GetSoundMixModifierCount(Mix), 0);
		EXPECT_FLOAT_EQ(Device()->GetSubmixOutputVolume(Submix.Get()), 1.0f);
		EXPECT_TRUE(Device()->GetMasterSubmixEffects().IsEmpty());
		EXPECT_FALSE(Device()->IsUsingBinauralForAllSpatialSounds());
		// The bus must end up without a value, not with a value of 1. That takes a different
		// library function from setting one, as the last recorded call shows.
		EXPECT_FALSE(NorvaAudioStandIns::GetGlobalBusMixValue(Bus.Get()).IsSet());
		EXPECT_EQ(NorvaAudioStandIns::GetCalls().Last().Function, "ClearGlobalBusMixValue");
	});
}

TEST_F(FAudioSubsystemTest, ANewWorldOfTheGameInstanceGetsEveryValueAgain)
{
	Subsystem->SetMainVolume(0.5f);
	Subsystem->SetSubmixVolume(Submix.Get(), 0.25f);
	// The device is set to 1 without the subsystem knowing. The values 0.5 and 0.25 can return
	// only if the new world makes the subsystem send them again.
	Device()->SetSubmixOutputVolume(&Device()->GetMainSubmixObject(), 1.0f);
	Device()->SetSubmixOutputVolume(Submix.Get(), 1.0f);
	int32 Changes = 0;
	const FDelegateHandle Handle = Subsystem->OnOutputDevicesChanged.AddLambda([&] { ++Changes; });

	UWorld* Level = NewObject<UWorld>(GetTransientPackage());
	Level->WorldType = EWorldType::Game;
	Level->AddToRoot();
	// The owner must be set before InitWorld, because the subsystem responds during that call and
	// takes only worlds of its own game instance.
	Level->SetGameInstance(GameInstance());
	Level->InitWorld();
	EXPECT_FLOAT_EQ(MainVolume(), 0.5f);
	EXPECT_FLOAT_EQ(Device()->GetSubmixOutputVolume(Submix.Get()), 0.25f);
	// Listeners are told once for the new world, though no device was added or removed.
	EXPECT_EQ(Changes, 1);

	// Another game instance's world is none of its business.
	UWorld* Foreign = UWorld::CreateWorld(EWorldType::Game, false);
	EXPECT_EQ(Changes, 1);
	Subsystem->OnOutputDevicesChanged.Remove(Handle);
	for (UWorld* Made : {Level, Foreign})
	{
		Made->DestroyWorld(false);
		Made->RemoveFromRoot();
	}
}

TEST_F(FAudioSubsystemTest, DeviceNotificationsRefreshTheListAndOutputFactsFollowTheDevice)
{
	// The first device list comes by way of the audio thread, so it has to arrive before the
	// counting starts.
	NorvaSettingsTest::SettleAudioThread();
	ASSERT_TRUE(Subsystem->HasOutputDeviceList());
	int32 Changes = 0;
	const FDelegateHandle Handle = Subsystem->OnOutputDevicesChanged.AddLambda([&] { ++Changes; });
	Audio::FAudioPlatformDeviceInfo Surround;
	Surround.Name = "Surround";
	Surround.DeviceId = "{surround}";
	Surround.NumChannels = 6;
	Audio::FScriptedAudioMixerPlatform::Get().AddDevice(Surround);
	// The notification is handled in a game frame, and the new list then needs the audio thread.
	// That is why a frame comes first and a settle after it.
	Loop->RunFrames(1, 0.1);
	EXPECT_GE(Changes, 1);
	NorvaSettingsTest::SettleAudioThread();
	EXPECT_EQ(Subsystem->GetOutputDevices().Devices.Num(), 2);

	Subsystem->RequestOutputDevice("{surround}");
	// One settle finishes the audio thread's commands and then runs one game frame. Commands
	// queued by that frame are finished only by the second settle, and the switch is complete
	// after both.
	NorvaSettingsTest::SettleAudioThread();
	NorvaSettingsTest::SettleAudioThread();
	EXPECT_EQ(Subsystem->GetOutputDevices().CurrentId, "{surround}");
	EXPECT_FALSE(Subsystem->GetDeviceWatcher()->IsSwitching());
	Audio::FScriptedAudioMixerPlatform::Get().SetSpatializationPluginEnabled(true);
	const FNorvaSettingsAudioOutputFacts Facts = Subsystem->GetOutputFacts();
	EXPECT_TRUE(Facts.bValid);
	EXPECT_EQ(Facts.NumChannels, 6);
	EXPECT_TRUE(Facts.bSpatializationPlugin);
	// The id was registered in lower case and is looked up in capitals, so ids have to match
	// without regard to case.
	EXPECT_EQ(Subsystem->GetOutputDeviceName("{SURROUND}"), "Surround");
	EXPECT_FALSE(Subsystem->IsDeviceShared());
	Subsystem->OnOutputDevicesChanged.Remove(Handle);
}

TEST_F(FAudioSubsystemTest, ControlBusesNeedTheModulationLibraryWithItsExactParameters)
{
	const TSoftObjectPtr<UObject> NoBus(FSoftObjectPath("/Game/Audio/Music.Music"));
	// An object that exists but is of the wrong class, to tell a failed class check from a path
	// that leads nowhere.
	TStrongObjectPtr<UObject> NotABus(NewObject<USoundMix>());
	// No plug-in, then the plug-in version with other parameters.
	for (const char* Plugin : {"", "AudioModulationChanged"})
	{
		SCOPED_TRACE(Plugin);
		// The mount lasts for one round. After the loop no modulation plug-in is mounted, which
		// the class lookup below depends on.
		FScopedPluginMount Mount(Plugin);
		EXPECT_EQ(NorvaSettings::FindSetGlobalBusMixValue(), nullptr);
		EXPECT_EQ(NorvaSettings::FindClearGlobalBusMixValue(), nullptr);
		// Without usable functions the value is not even stored. With the matching plug-in the
		// same call further down does store it, though it still applies nothing.
		Subsystem->SetBusVolume(NotABus.Get(), 0.5f);
		EXPECT_TRUE(Subsystem->BusVolumes.IsEmpty());
		EXPECT_TRUE(NorvaAudioStandIns::GetCalls().IsEmpty());
	}
	EXPECT_EQ(NorvaSettings::GetSoundControlBusClass(), nullptr) << "without the plug-in no bus class is found";
	ASSERT_TRUE(IPluginManager::Get().MountPlugin("AudioModulation"));
	EXPECT_NE(NorvaSettings::FindSetGlobalBusMixValue(), nullptr);
	EXPECT_NE(NorvaSettings::FindClearGlobalBusMixValue(), nullptr);
	EXPECT_EQ(NorvaSettings::ResolveControlBus(NoBus), nullptr);
	EXPECT_EQ(NorvaSettings::ResolveControlBus(TSoftObjectPtr<UObject>(NotABus.Get())), nullptr) << "not a control bus";
	TStrongObjectPtr<USoundControlBus> Bus(NewObject<USoundControlBus>());
	EXPECT_EQ(NorvaSettings::ResolveControlBus(TSoftObjectPtr<UObject>(Bus.Get())), Bus.Get());
	Subsystem->SetBusVolume(NotABus.Get(), 0.5f);
	EXPECT_TRUE(NorvaAudioStandIns::GetCalls().IsEmpty()) << "stored, but only a bus is applied";

	// Changed before shutdown: the clearing is skipped rather than called with the wrong parameters.
	Subsystem->SetBusVolume(Bus.Get(), 0.5f);
	// The one recorded call is the setting of 0.5. A clearing call at shutdown would make it two.
	ASSERT_EQ(NorvaAudioStandIns::GetCalls().Num(), 1);
	IPluginManager::Get().UnmountPlugin("AudioModulation");
	ASSERT_TRUE(IPluginManager::Get().MountPlugin("AudioModulationChanged"));
	StopEngine();
	EXPECT_EQ(NorvaAudioStandIns::GetCalls().Num(), 1);
}

TEST_F(FAudioSubsystemTest, BackgroundVolumeNeverStaysInTheEngineConfiguration)
{
	// Both starting points matter: an entry that was absent has to stay absent, and an existing
	// 0.35 has to keep its text whatever volume is set.
	for (const TOptional<FString>& Entry : {TOptional<FString>(), TOptional<FString>(FString("0.35"))})
	{
		SCOPED_TRACE(Entry ? *Entry : FString("no entry"));
		NorvaSettingsTest::ResetBackgroundVolume(0.8f, Entry);
		for (float Volume : {1.0f, 0.5f, 0.0f, 7.0f, -2.0f})
		{
			NorvaSettings::SetBackgroundVolume(Subsystem, Volume);
			EXPECT_FLOAT_EQ(FApp::GetUnfocusedVolumeMultiplier(), FMath::Clamp(Volume, 0.0f, 1.0f));
			FString Text;
			EXPECT_EQ(GConfig->GetString("Audio", "UnfocusedVolumeMultiplier", Text, GEngineIni), Entry.IsSet());
			if (Entry)
			{
				EXPECT_EQ(Text, *Entry);
			}
		}
		// The last write was -2, which put the multiplier at 0. A base read again after any of
		// these writes would no longer be 0.8.
		EXPECT_FLOAT_EQ(NorvaSettings::GetBaseVolumeMultiplier(), 0.8f);
	}
	StopEngine();
	EXPECT_FLOAT_EQ(FApp::GetUnfocusedVolumeMultiplier(), 0.8f) << "the owner gave the base back";
	FString Text;
	// The last round began with the 0.35 entry, so that entry must still be there once the engine
	// has stopped.
	ASSERT_TRUE(GConfig->GetString("Audio", "UnfocusedVolumeMultiplier", Text, GEngineIni));
	EXPECT_EQ(Text, "0.35");
}

TEST_F(FAudioSubsystemTest, VoiceChatClassComesFromTheAudioSettings)
{
	FAssetStore::Get().Register("/Game/Audio/VoiceChat", NewObject<USoundClass>(GetTransientPackage(), USoundClass::StaticClass(), FName("VoiceChat")));
	FAssetStore::Get().Register("/Game/Audio/Mix", NewObject<USoundMix>(GetTransientPackage(), USoundMix::StaticClass(), FName("Mix")));
	UAudioSettings* Settings = GetMutableDefault<UAudioSettings>();
	// The default settings object is shared by the whole test program, so its path is kept here
	// and put back at the end.
	const FSoftObjectPath Before = Settings->VoiPSoundClass;
	Settings->VoiPSoundClass = FSoftObjectPath("/Game/Audio/VoiceChat.VoiceChat");
	USoundClass* Voice = NorvaSettings::GetVoiceChatSoundClass();
	ASSERT_NE(Voice, nullptr);
	EXPECT_EQ(Voice->GetName(), "VoiceChat");
	Settings->VoiPSoundClass = FSoftObjectPath("/Game/Audio/Mix.Mix");
	EXPECT_EQ(NorvaSettings::GetVoiceChatSoundClass(), nullptr) << "not a sound class";
	Settings->VoiPSoundClass = FSoftObjectPath("/Game/Audio/Missing.Missing");
	EXPECT_EQ(NorvaSettings::GetVoiceChatSoundClass(), nullptr);
	Settings->VoiPSoundClass = Before;
	FAssetStore::Get().Unregister("/Game/Audio/VoiceChat");
	FAssetStore::Get().Unregister("/Game/Audio/Mix");
}
