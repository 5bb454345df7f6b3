// The output-device watcher's state machine over a scripted back end whose
// answers the test delivers (or drops) at will, and the engine back end over
// the audio thread and the mixer platform.

#include "Audio/NorvaSettingsAudioDevices.h"
#include "AudioDeviceManager.h"
#include "AudioMixerPlatform.h"
#include "Audio/AudioTestSupport.h"
#include "Support/EngineTestFixture.h"

namespace
{
// Arguments follow the record's brace order: id, name, then whether it is the system default.
FNorvaSettingsAudioDevice Device(const FString& Id, const FString& Name, bool bDefault = false)
{
	return FNorvaSettingsAudioDevice{Id, Name, bDefault};
}

/** Holds each listing and switch until the test answers it. */
class FScriptedBackend : public INorvaSettingsAudioDeviceBackend
{
public:
	// Both flags are read at every call, so a test can flip them midway without installing a new
	// back end.
	bool bHasDevice = true;
	bool bShared = false;
	// Callbacks not yet answered, oldest first. One entry is added per listing asked for, so the
	// count also shows how often the watcher asked.
	TArray<TFunction<void(const FNorvaSettingsAudioDeviceList&)>> Listings;
	// The key is the id the watcher wants to switch to. An entry stays until Answer removes it, so
	// Num() counts only unanswered switches.
	TArray<TPair<FString, TFunction<void(bool)>>> Switches;

	bool HasAudioDevice() const override { return bHasDevice; }
	bool IsDeviceShared() const override { return bShared; }
	// The callback is stored, not called, so the watcher stays in its waiting state until the test
	// moves it on.
	void ListOutputDevices(TFunction<void(const FNorvaSettingsAudioDeviceList&)> Callback) override { Listings.Add(MoveTemp(Callback)); }
	void SwitchOutputDevice(const FString& Id, TFunction<void(bool)> Callback) override { Switches.Emplace(Id, MoveTemp(Callback)); }

	/** Answers the oldest waiting listing. */
	void List(const FNorvaSettingsAudioDeviceList& Snapshot)
	{
		ASSERT_FALSE(Listings.IsEmpty());
		// Taken out of the queue before it is called: the callback runs watcher code that may ask
		// for another listing or switch, and that must not touch a queue still holding the entry
		// being answered.
		auto Callback = MoveTemp(Listings[0]);
		Listings.RemoveAt(0);
		Callback(Snapshot);
	}
	// Answers the oldest waiting switch. True means only that the back end took the request; the
	// watcher still waits for a snapshot that shows the device as current.
	void Answer(bool bAccepted)
	{
		ASSERT_FALSE(Switches.IsEmpty());
		auto Callback = MoveTemp(Switches[0].Value);
		Switches.RemoveAt(0);
		Callback(bAccepted);
	}
};

class FAudioDeviceWatcherTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The listener is added before the back end because installing it asks for a listing at
		// once. Each test therefore begins with one listing waiting, and the first answer counts
		// as change 1.
		Backend = MakeShared<FScriptedBackend>();
		Watcher = MakeUnique<FNorvaSettingsAudioDeviceWatcher>();
		Watcher->OnChanged.AddLambda([this] { ++Changes; });
		Watcher->InstallBackend(Backend);
	}

	/** Speakers (default, current) and Headset, plus any device given. */
	static FNorvaSettingsAudioDeviceList Snapshot(const FString& CurrentId = "{speakers}", TArray<FNorvaSettingsAudioDevice> Extra = {})
	{
		FNorvaSettingsAudioDeviceList List;
		List.Devices = {Device("{speakers}", "Speakers", true), Device("{headset}", "Headset")};
		List.Devices.Append(Extra);
		List.CurrentId = CurrentId;
		for (const FNorvaSettingsAudioDevice& Listed : List.Devices)
		{
			// Matched ignoring case, while CurrentId keeps the caller's spelling: "{DOCK}" still
			// finds "{dock}" and gives the name "Dock". An id that matches no device leaves the
			// current name unset.
			if (Listed.Id.Equals(CurrentId, ESearchCase::IgnoreCase))
			{
				List.CurrentName = Listed.Name;
				List.bCurrentIsSystemDefault = Listed.bIsSystemDefault;
			}
		}
		return List;
	}

	// The test keeps its own reference so that it can answer callbacks, even after the watcher has
	// moved on to another back end.
	TSharedPtr<FScriptedBackend> Backend;
	// Held by pointer so that a test can destroy the watcher while answers are still outstanding.
	TUniquePtr<FNorvaSettingsAudioDeviceWatcher> Watcher;
	int32 Changes = 0;
};
} // namespace

TEST_F(FAudioDeviceWatcherTest, AnUnpluggedDeviceIsSwitchedToWhenItArrives)
{
	ASSERT_EQ(Backend->Listings.Num(), 1) << "installing the back end refreshes";
	Backend->List(Snapshot());
	EXPECT_TRUE(Watcher->HasOutputDeviceList());
	EXPECT_EQ(Changes, 1);

	Watcher->RequestOutputDevice("{dock}");
	EXPECT_TRUE(Backend->Switches.IsEmpty()) << "not listed: no switch";
	EXPECT_EQ(Watcher->GetRequestedId(), "{dock}");

	Watcher->Refresh();
	// The request made earlier is still standing. The watcher must start the switch while it takes
	// in this list, with no second call to RequestOutputDevice.
	Backend->List(Snapshot("{speakers}", {Device("{dock}", "Dock")}));
	ASSERT_EQ(Backend->Switches.Num(), 1);
	EXPECT_EQ(Backend->Switches[0].Key, "{dock}");
	EXPECT_TRUE(Watcher->IsSwitching());
	Backend->Answer(true);
	EXPECT_TRUE(Watcher->IsSwitching()) << "accepted: over when a snapshot shows it";
	Watcher->Refresh();
	// The current id comes back in other letter case. Compared exactly, it would not match the
	// request: the switch would never end, or a second one would be queued.
	Backend->List(Snapshot("{DOCK}", {Device("{dock}", "Dock")}));
	EXPECT_FALSE(Watcher->IsSwitching());
	EXPECT_TRUE(Backend->Switches.IsEmpty()) << "already current";
}

TEST_F(FAudioDeviceWatcherTest, ARefusalKeepsTheRequestForTheNextSnapshot)
{
	Backend->List(Snapshot());
	Watcher->RequestOutputDevice("{headset}");
	ASSERT_EQ(Backend->Switches.Num(), 1);
	Backend->Answer(false);
	// A refusal ends the switch at once, unlike an acceptance, but the requested id survives it.
	EXPECT_FALSE(Watcher->IsSwitching());
	EXPECT_EQ(Watcher->GetRequestedId(), "{headset}");
	Watcher->Refresh();
	Backend->List(Snapshot());
	// Answer already removed the refused switch, so this one entry is a new attempt, made because
	// the snapshot still shows the speakers as current.
	EXPECT_EQ(Backend->Switches.Num(), 1) << "tried again";
}

TEST_F(FAudioDeviceWatcherTest, SystemDefaultSwitchesOnlyAwayFromAnotherDevice)
{
	Backend->List(Snapshot());
	// The speakers are current and are the system default, so nothing needs to switch. The
	// requested id for the system default reads back as empty text.
	Watcher->RequestOutputDevice(FNorvaSettingsAudioDeviceWatcher::SystemDefaultId);
	EXPECT_TRUE(Backend->Switches.IsEmpty());
	EXPECT_EQ(Watcher->GetRequestedId(), "");

	Watcher->Refresh();
	Backend->List(Snapshot("{headset}"));
	// The id is recognised in any letter case. With the headset current, which is not the default,
	// one switch is now needed, and the back end receives an empty id for it.
	Watcher->RequestOutputDevice("systemdefault");
	ASSERT_EQ(Backend->Switches.Num(), 1);
	EXPECT_EQ(Backend->Switches[0].Key, "") << "the mixer's system default";

	Watcher->RequestOutputDevice("");
	EXPECT_EQ(Watcher->GetRequestedId(), "") << "an empty text changes nothing";
}

TEST_F(FAudioDeviceWatcherTest, NoSwitchWithoutADeviceOrOnASharedOne)
{
	Backend->List(Snapshot());
	// Each pair blocks the switch for one reason alone: first no audio device, then a device that
	// is present but shared.
	for (const auto& [bHasDevice, bShared] : {TPair<bool, bool>{false, false}, TPair<bool, bool>{true, true}})
	{
		Backend->bHasDevice = bHasDevice;
		Backend->bShared = bShared;
		Watcher->RequestOutputDevice("{headset}");
		EXPECT_TRUE(Backend->Switches.IsEmpty());
	}
	EXPECT_FALSE(Watcher->HasOutputDeviceList() && !Backend->bHasDevice);
}

TEST_F(FAudioDeviceWatcherTest, ChangesCountOnlyRealDifferences)
{
	Backend->List(Snapshot());
	struct FCase
	{
		const char* Name;
		FNorvaSettingsAudioDeviceList List;
		// The total since the test began, not the change of one row. It starts at 1 because of the
		// first snapshot.
		int32 Expected;
	};
	FNorvaSettingsAudioDeviceList Shouted = Snapshot();
	for (FNorvaSettingsAudioDevice& Listed : Shouted.Devices)
	{
		Listed.Id = Listed.Id.ToUpper();
		Listed.Name = Listed.Name.ToUpper();
	}
	Shouted.CurrentName = "SPEAKERS";
	// This flag differs as well as the letter case, yet the row expects no change: a different
	// default flag for the current device does not count on its own.
	Shouted.bCurrentIsSystemDefault = false;
	FNorvaSettingsAudioDeviceList Reordered = Snapshot();
	Reordered.Devices.Swap(0, 1);
	// All rows go through one watcher, so their order matters. The last list differs from the
	// reordered one in both device order and current device, yet it adds just one change, from 2
	// to 3.
	for (const FCase& Case : {FCase{"same", Snapshot(), 1}, FCase{"letter case", Shouted, 1}, FCase{"order", Reordered, 2},
			 FCase{"current", Snapshot("{headset}"), 3}})
	{
		SCOPED_TRACE(Case.Name);
		Watcher->Refresh();
		Backend->List(Case.List);
		EXPECT_EQ(Changes, Case.Expected);
	}
}

TEST_F(FAudioDeviceWatcherTest, NamesOfSeenDevicesOutliveTheirUnplugging)
{
	Backend->List(Snapshot());
	FNorvaSettingsAudioDeviceList Unplugged;
	Unplugged.Devices = {Device("{speakers}", "Speakers", true)};
	Unplugged.CurrentId = "{speakers}";
	Unplugged.CurrentName = "Speakers";
	Watcher->Refresh();
	Backend->List(Unplugged);
	// The lookup covers only the latest list. The name lookup below also remembers earlier lists,
	// ignores the case of the id and returns the name as it was seen; an id never seen gives empty
	// text.
	EXPECT_EQ(Watcher->FindDevice("{headset}"), nullptr);
	EXPECT_EQ(Watcher->GetOutputDeviceName("{HEADSET}"), "Headset");
	EXPECT_EQ(Watcher->GetOutputDeviceName("{never}"), "");
}

TEST_F(FAudioDeviceWatcherTest, LateAnswersAreDroppedAfterANewBackEndOrTheWatchersEnd)
{
	Backend->List(Snapshot());
	// This leaves a switch waiting and the next line a listing, so the old back end holds one late
	// answer of each kind.
	Watcher->RequestOutputDevice("{headset}");
	Watcher->Refresh();
	// A new back end: the old one's waiting answers belong to a past generation.
	const TSharedPtr<FScriptedBackend> Old = Backend;
	Backend = MakeShared<FScriptedBackend>();
	Watcher->InstallBackend(Backend);
	EXPECT_FALSE(Watcher->HasList());
	EXPECT_FALSE(Watcher->IsSwitching());
	Old->List(Snapshot("{headset}"));
	Old->Answer(false);
	// The new back end has not answered yet, so a list here could only have come from the old one.
	EXPECT_FALSE(Watcher->HasList());
	EXPECT_EQ(Watcher->GetSnapshot().Devices.Num(), 0);

	// Installing the new back end queued one listing and this queues a second. Both are answered
	// after the watcher is gone.
	Watcher->Refresh();
	Watcher.Reset();
	Backend->List(Snapshot()); // must not touch the destroyed watcher
	Backend->List(Snapshot());
}

class FEngineAudioBackendTest : public FEngineTestFixture
{
protected:
	void TearDown() override
	{
		FEngineTestFixture::TearDown();
		// The platform is reached through a global Get(), so its devices and swap requests would
		// carry over into the next test. It is reset once the engine fixture has been torn down.
		Audio::FScriptedAudioMixerPlatform::Get().Reset();
	}
};

TEST_F(FEngineAudioBackendTest, ListsAndSwitchesOnTheAudioThread)
{
	Audio::FScriptedAudioMixerPlatform& Platform = Audio::FScriptedAudioMixerPlatform::Get();
	Audio::FAudioPlatformDeviceInfo Headset;
	Headset.Name = "Headset";
	Headset.DeviceId = "{headset}";
	// Set before the engine starts, so that it comes up with two devices and the speakers current.
	Platform.SetOutputDevices({Platform.GetPlatformDeviceInfo(), Headset}, "{speakers}");
	StartEngine();
	FNorvaSettingsEngineAudioDeviceBackend Backend(GameInstance());
	EXPECT_TRUE(Backend.HasAudioDevice());

	// Optional, to tell "not answered yet" from an answer with an empty list.
	TOptional<FNorvaSettingsAudioDeviceList> Listed;
	Backend.ListOutputDevices([&](const FNorvaSettingsAudioDeviceList& List) { Listed = List; });
	EXPECT_FALSE(Listed.IsSet()) << "answered on the game thread later";
	NorvaSettingsTest::SettleAudioThread();
	ASSERT_TRUE(Listed.IsSet());
	ASSERT_EQ(Listed->Devices.Num(), 2);
	EXPECT_EQ(Listed->Devices[1].Name, "Headset");
	EXPECT_EQ(Listed->CurrentName, "Speakers");
	EXPECT_TRUE(Listed->bCurrentIsSystemDefault);

	TOptional<bool> Answer;
	Backend.SwitchOutputDevice("{headset}", [&](bool bAccepted) { Answer = bAccepted; });
	NorvaSettingsTest::SettleAudioThread();
	EXPECT_EQ(Answer, TOptional<bool>(true));
	ASSERT_FALSE(Platform.GetSwapRequests().IsEmpty());
	EXPECT_EQ(Platform.GetSwapRequests().Last().Reason, "Norva Settings Output Device");
	EXPECT_FALSE(Platform.GetSwapRequests().Last().bForce);
	EXPECT_EQ(Platform.GetPlatformDeviceInfo().DeviceId, "{headset}");

	// Without a game instance there is no audio thread to wait for: both callbacks run before the
	// calls return, with an empty list and a refusal. Callers must be ready for an answer inside
	// their own call.
	FNorvaSettingsEngineAudioDeviceBackend Without(nullptr);
	EXPECT_FALSE(Without.HasAudioDevice());
	// Cleared so that the earlier answers cannot satisfy the checks below.
	Listed.Reset();
	Answer.Reset();
	Without.ListOutputDevices([&](const FNorvaSettingsAudioDeviceList& List) { Listed = List; });
	Without.SwitchOutputDevice("{headset}", [&](bool bAccepted) { Answer = bAccepted; });
	ASSERT_TRUE(Listed.IsSet()) << "answered at once";
	EXPECT_TRUE(Listed->Devices.IsEmpty());
	EXPECT_EQ(Answer, TOptional<bool>(false));
}
