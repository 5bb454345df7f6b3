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
FNorvaSettingsAudioDevice Device(const FString& Id, const FString& Name, bool bDefault = false)
{
	return FNorvaSettingsAudioDevice{Id, Name, bDefault};
}

/** Holds each listing and switch until the test answers it. */
class FScriptedBackend : public INorvaSettingsAudioDeviceBackend
{
public:
	bool bHasDevice = true;
	bool bShared = false;
	TArray<TFunction<void(const FNorvaSettingsAudioDeviceList&)>> Listings;
	TArray<std::pair<FString, TFunction<void(bool)>>> Switches;

	bool HasAudioDevice() const override { return bHasDevice; }
	bool IsDeviceShared() const override { return bShared; }
	void ListOutputDevices(TFunction<void(const FNorvaSettingsAudioDeviceList&)> Callback) override { Listings.push_back(std::move(Callback)); }
	void SwitchOutputDevice(const FString& Id, TFunction<void(bool)> Callback) override { Switches.emplace_back(Id, std::move(Callback)); }

	/** Answers the oldest waiting listing. */
	void List(const FNorvaSettingsAudioDeviceList& Snapshot)
	{
		ASSERT_FALSE(Listings.empty());
		auto Callback = std::move(Listings.front());
		Listings.erase(Listings.begin());
		Callback(Snapshot);
	}
	void Answer(bool bAccepted)
	{
		ASSERT_FALSE(Switches.empty());
		auto Callback = std::move(Switches.front().second);
		Switches.erase(Switches.begin());
		Callback(bAccepted);
	}
};

class FAudioDeviceWatcherTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Backend = std::make_shared<FScriptedBackend>();
		Watcher = std::make_unique<FNorvaSettingsAudioDeviceWatcher>();
		Watcher->OnChanged.AddLambda([this] { ++Changes; });
		Watcher->InstallBackend(Backend);
	}

	/** Speakers (default, current) and Headset, plus any device given. */
	static FNorvaSettingsAudioDeviceList Snapshot(const FString& CurrentId = "{speakers}", TArray<FNorvaSettingsAudioDevice> Extra = {})
	{
		FNorvaSettingsAudioDeviceList List;
		List.Devices = {Device("{speakers}", "Speakers", true), Device("{headset}", "Headset")};
		List.Devices.insert(List.Devices.end(), Extra.begin(), Extra.end());
		List.CurrentId = CurrentId;
		for (const FNorvaSettingsAudioDevice& Listed : List.Devices)
		{
			if (StringUtils::EqualsIgnoreCase(Listed.Id, CurrentId))
			{
				List.CurrentName = Listed.Name;
				List.bCurrentIsSystemDefault = Listed.bIsSystemDefault;
			}
		}
		return List;
	}

	TSharedPtr<FScriptedBackend> Backend;
	TUniquePtr<FNorvaSettingsAudioDeviceWatcher> Watcher;
	int32 Changes = 0;
};
} // namespace

TEST_F(FAudioDeviceWatcherTest, AnUnpluggedDeviceIsSwitchedToWhenItArrives)
{
	ASSERT_EQ(Backend->Listings.size(), 1u) << "installing the back end refreshes";
	Backend->List(Snapshot());
	EXPECT_TRUE(Watcher->HasOutputDeviceList());
	EXPECT_EQ(Changes, 1);

	Watcher->RequestOutputDevice("{dock}");
	EXPECT_TRUE(Backend->Switches.empty()) << "not listed: no switch";
	EXPECT_EQ(Watcher->GetRequestedId(), "{dock}");

	Watcher->Refresh();
	Backend->List(Snapshot("{speakers}", {Device("{dock}", "Dock")}));
	ASSERT_EQ(Backend->Switches.size(), 1u);
	EXPECT_EQ(Backend->Switches[0].first, "{dock}");
	EXPECT_TRUE(Watcher->IsSwitching());
	Backend->Answer(true);
	EXPECT_TRUE(Watcher->IsSwitching()) << "accepted: over when a snapshot shows it";
	Watcher->Refresh();
	Backend->List(Snapshot("{DOCK}", {Device("{dock}", "Dock")}));
	EXPECT_FALSE(Watcher->IsSwitching());
	EXPECT_TRUE(Backend->Switches.empty()) << "already current";
}

TEST_F(FAudioDeviceWatcherTest, ARefusalKeepsTheRequestForTheNextSnapshot)
{
	Backend->List(Snapshot());
	Watcher->RequestOutputDevice("{headset}");
	ASSERT_EQ(Backend->Switches.size(), 1u);
	Backend->Answer(false);
	EXPECT_FALSE(Watcher->IsSwitching());
	EXPECT_EQ(Watcher->GetRequestedId(), "{headset}");
	Watcher->Refresh();
	Backend->List(Snapshot());
	EXPECT_EQ(Backend->Switches.size(), 1u) << "tried again";
}

TEST_F(FAudioDeviceWatcherTest, SystemDefaultSwitchesOnlyAwayFromAnotherDevice)
{
	Backend->List(Snapshot());
	Watcher->RequestOutputDevice(FNorvaSettingsAudioDeviceWatcher::SystemDefaultId);
	EXPECT_TRUE(Backend->Switches.empty());
	EXPECT_EQ(Watcher->GetRequestedId(), "");

	Watcher->Refresh();
	Backend->List(Snapshot("{headset}"));
	Watcher->RequestOutputDevice("systemdefault");
	ASSERT_EQ(Backend->Switches.size(), 1u);
	EXPECT_EQ(Backend->Switches[0].first, "") << "the mixer's system default";

	Watcher->RequestOutputDevice("");
	EXPECT_EQ(Watcher->GetRequestedId(), "") << "an empty text changes nothing";
}

TEST_F(FAudioDeviceWatcherTest, NoSwitchWithoutADeviceOrOnASharedOne)
{
	Backend->List(Snapshot());
	for (const auto& [bHasDevice, bShared] : {std::pair{false, false}, std::pair{true, true}})
	{
		Backend->bHasDevice = bHasDevice;
		Backend->bShared = bShared;
		Watcher->RequestOutputDevice("{headset}");
		EXPECT_TRUE(Backend->Switches.empty());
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
		int32 Expected;
	};
	FNorvaSettingsAudioDeviceList Shouted = Snapshot();
	for (FNorvaSettingsAudioDevice& Listed : Shouted.Devices)
	{
		Listed.Id = StringUtils::ToUpper(Listed.Id);
		Listed.Name = StringUtils::ToUpper(Listed.Name);
	}
	Shouted.CurrentName = "SPEAKERS";
	Shouted.bCurrentIsSystemDefault = false;
	FNorvaSettingsAudioDeviceList Reordered = Snapshot();
	std::swap(Reordered.Devices[0], Reordered.Devices[1]);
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
	EXPECT_EQ(Watcher->FindDevice("{headset}"), nullptr);
	EXPECT_EQ(Watcher->GetOutputDeviceName("{HEADSET}"), "Headset");
	EXPECT_EQ(Watcher->GetOutputDeviceName("{never}"), "");
}

TEST_F(FAudioDeviceWatcherTest, LateAnswersAreDroppedAfterANewBackEndOrTheWatchersEnd)
{
	Backend->List(Snapshot());
	Watcher->RequestOutputDevice("{headset}");
	Watcher->Refresh();
	// A new back end: the old one's waiting answers belong to a past generation.
	const TSharedPtr<FScriptedBackend> Old = Backend;
	Backend = std::make_shared<FScriptedBackend>();
	Watcher->InstallBackend(Backend);
	EXPECT_FALSE(Watcher->HasList());
	EXPECT_FALSE(Watcher->IsSwitching());
	Old->List(Snapshot("{headset}"));
	Old->Answer(false);
	EXPECT_FALSE(Watcher->HasList());
	EXPECT_EQ(Watcher->GetSnapshot().Devices.size(), 0u);

	Watcher->Refresh();
	Watcher.reset();
	Backend->List(Snapshot()); // must not touch the destroyed watcher
	Backend->List(Snapshot());
}

class FEngineAudioBackendTest : public FEngineTestFixture
{
protected:
	void TearDown() override
	{
		FEngineTestFixture::TearDown();
		Audio::FScriptedAudioMixerPlatform::Get().Reset();
	}
};

TEST_F(FEngineAudioBackendTest, ListsAndSwitchesOnTheAudioThread)
{
	Audio::FScriptedAudioMixerPlatform& Platform = Audio::FScriptedAudioMixerPlatform::Get();
	Audio::FAudioPlatformDeviceInfo Headset;
	Headset.Name = "Headset";
	Headset.DeviceId = "{headset}";
	Platform.SetOutputDevices({Platform.GetPlatformDeviceInfo(), Headset}, "{speakers}");
	StartEngine();
	FNorvaSettingsEngineAudioDeviceBackend Backend(GameInstance());
	EXPECT_TRUE(Backend.HasAudioDevice());

	TOptional<FNorvaSettingsAudioDeviceList> Listed;
	Backend.ListOutputDevices([&](const FNorvaSettingsAudioDeviceList& List) { Listed = List; });
	EXPECT_FALSE(Listed.has_value()) << "answered on the game thread later";
	NorvaSettingsTest::SettleAudioThread();
	ASSERT_TRUE(Listed.has_value());
	ASSERT_EQ(Listed->Devices.size(), 2u);
	EXPECT_EQ(Listed->Devices[1].Name, "Headset");
	EXPECT_EQ(Listed->CurrentName, "Speakers");
	EXPECT_TRUE(Listed->bCurrentIsSystemDefault);

	TOptional<bool> Answer;
	Backend.SwitchOutputDevice("{headset}", [&](bool bAccepted) { Answer = bAccepted; });
	NorvaSettingsTest::SettleAudioThread();
	EXPECT_EQ(Answer, TOptional<bool>(true));
	ASSERT_FALSE(Platform.GetSwapRequests().empty());
	EXPECT_EQ(Platform.GetSwapRequests().back().Reason, "Norva Settings Output Device");
	EXPECT_FALSE(Platform.GetSwapRequests().back().bForce);
	EXPECT_EQ(Platform.GetPlatformDeviceInfo().DeviceId, "{headset}");

	FNorvaSettingsEngineAudioDeviceBackend Without(nullptr);
	EXPECT_FALSE(Without.HasAudioDevice());
	Listed.reset();
	Answer.reset();
	Without.ListOutputDevices([&](const FNorvaSettingsAudioDeviceList& List) { Listed = List; });
	Without.SwitchOutputDevice("{headset}", [&](bool bAccepted) { Answer = bAccepted; });
	ASSERT_TRUE(Listed.has_value()) << "answered at once";
	EXPECT_TRUE(Listed->Devices.empty());
	EXPECT_EQ(Answer, TOptional<bool>(false));
}
