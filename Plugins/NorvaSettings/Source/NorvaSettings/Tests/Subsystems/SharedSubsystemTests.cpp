// The shared settings subsystem: its creation rule and start-up, its
// notifications, the setting-users registry, the session start values and
// the work that waits for the game viewport.

#include "Subsystems/SharedSubsystemTestTypes.h"
#include "Subsystems/NorvaSettingsSharedSubsystemPrivate.h"

#include "Audio/NorvaSettingsAudioSubsystem.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "GameSpeed/NorvaSettingsGameSpeedSubsystem.h"
#include "GameWindowFacts.h"
#include "Misc/CoreDelegates.h"
#include "Misc/CoreFrame.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "NorvaSettingsCorePlatform.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Performance/NorvaSettingsFrameRateSubsystem.h"
#include "Model/NorvaSettingsModel.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "Storage/NorvaSettingsStorage.h"
#include "Performance/NorvaSettingsPerformanceSubsystem.h"
#include "Profiles/NorvaSettingsProfiles.h"
#include "Subsystems/SubsystemTestFixture.h"
#include "UObject/StrongObjectPtr.h"
#include "UObject/UObjectGlobals.h"

#include <atomic>
#include <thread>

namespace
{
// Adds nothing to FSettingsEngineTest and only gives these tests a suite of their own. A test that
// needs an engine calls StartEngine() itself, so it can first change the project settings, the ini
// file or the window facts that the subsystem meets while it starts.
class FSharedSubsystemTest : public FSettingsEngineTest
{
};

TEST_F(FSharedSubsystemTest, TheGamesConcreteSubclassTakesTheFrameworkClassesPlace)
{
	StartEngine();
	UNorvaSettingsSharedSubsystem* Subsystem = Shared();
	ASSERT_NE(Subsystem, nullptr);
	EXPECT_EQ(Subsystem->GetClass(), UTestGameSharedSubsystem::StaticClass());
	// Asking for the array by the framework class also counts instances of its subclasses. One
	// entry therefore means the framework class was not created beside the game's subclass.
	EXPECT_EQ(GameInstance()->GetSubsystemArray<UNorvaSettingsSharedSubsystem>().Num(), 1);
	// A null context gives null. The fixture's Shared() relies on this, since it passes on
	// whatever GameInstance() returns.
	EXPECT_EQ(UNorvaSettingsSharedSubsystem::Get(nullptr), nullptr);
}

TEST_F(FSharedSubsystemTest, NoSubsystemOnADedicatedServer)
{
	FEngineLoop::FInitOptions Options;
	// Whether the subsystem is created is decided during start-up, so the server flag has to go in
	// with the start options.
	Options.bDedicatedServer = true;
	StartEngine(Options);
	EXPECT_EQ(Shared(), nullptr);
}

TEST_F(FSharedSubsystemTest, StartsOnTheBuiltInLibraryAfterItsFeatureSubsystems)
{
	StartEngine();
	UNorvaSettingsSharedSubsystem* Subsystem = Shared();
	ASSERT_NE(Subsystem, nullptr);
	// The feature subsystems it depends on exist and were initialised first.
	EXPECT_NE(UNorvaSettingsAudioSubsystem::Get(GameInstance()), nullptr);
	EXPECT_NE(UNorvaSettingsFrameRateSubsystem::Get(GameInstance()), nullptr);
	EXPECT_NE(GameInstance()->GetSubsystem<UNorvaSettingsGameSpeedSubsystem>(), nullptr);
	EXPECT_NE(GameInstance()->GetSubsystem<UNorvaSettingsPerformanceSubsystem>(), nullptr);

	// This fixture sets no project collection, unlike FSubsystemTest, so the subsystem falls back
	// on the built-in library.
	EXPECT_TRUE(Subsystem->IsUsingBuiltInLibrary());
	ASSERT_NE(Subsystem->GetSettingsCollection(), nullptr);
	EXPECT_EQ(Subsystem->GetSettingsCollection()->GetOuter(), Subsystem);
	ASSERT_NE(Subsystem->GetStorage(), nullptr);
	EXPECT_EQ(Subsystem->GetStorage()->GetClass(), UNorvaSettingsIniStorage::StaticClass());
	ASSERT_NE(Subsystem->GetSharedModel(), nullptr);
	const FNorvaSettingsModelConfig& Config = Subsystem->GetSharedModel()->GetConfig();
	EXPECT_EQ(Config.Scope, ENorvaSettingScope::Shared);
	EXPECT_FALSE(Config.StorageKey.bPerPlayer);
	EXPECT_EQ(Config.Storage, Subsystem->GetStorage());
	EXPECT_EQ(Config.PlatformName, FName("Windows"));
	EXPECT_FALSE(Config.bApplyDefaultsWhenUnsaved) << "the built-in library starts unsaved values from the engine's";
	EXPECT_NE(Subsystem->GetProfileNames(), nullptr);
	EXPECT_EQ(CountProblems("Storage Class"), 0);

	FNorvaSettingContext Context;
	// A player is put in beforehand so that the null check below means something. In a fresh
	// record LocalPlayer could be null without GetContext() having cleared it.
	Context.LocalPlayer = GameInstance()->GetFirstGamePlayer();
	Subsystem->GetContext(Context);
	EXPECT_EQ(Context.GameInstance, GameInstance());
	EXPECT_EQ(Context.LocalPlayer, nullptr) << "the record is cleared first";
}

TEST_F(FSharedSubsystemTest, AnAbstractStorageClassIsReportedAndTheIniFileStandsIn)
{
	UNorvaSettingsProjectSettings* Settings = GetMutableDefault<UNorvaSettingsProjectSettings>();
	// The project settings are the class default object, shared by the whole process and not by
	// this test's engine alone. The value is kept here for the last line to put back.
	const TSubclassOf<UNorvaSettingsStorage> Saved = Settings->StorageClass;
	// An abstract class and no class at all must end in the same fallback. The casts give both
	// list entries one type, without which the loop's list could not be deduced.
	for (UClass* Class : {static_cast<UClass*>(UNorvaSettingsStorage::StaticClass()), static_cast<UClass*>(nullptr)})
	{
		// Both passes expect the same message, so the list is emptied first and the count of 1
		// belongs to the current pass alone.
		ClearProblems();
		Settings->StorageClass = Class;
		StartEngine();
		EXPECT_EQ(CountProblems("the Storage Class in Project Settings > Plugins > Norva Settings is empty or abstract"), 1);
		ASSERT_NE(Shared(), nullptr);
		EXPECT_EQ(Shared()->GetStorage()->GetClass(), UNorvaSettingsIniStorage::StaticClass());
		EXPECT_NE(Shared()->GetSharedModel(), nullptr);
		// The next pass needs a new engine, because the storage class is looked at when the
		// subsystem starts and not when the setting changes.
		StopEngine();
		EngineTestState::Reset();
	}
	Settings->StorageClass = Saved;
}

TEST_F(FSharedSubsystemTest, MemoryStorageIsCreatedWithTheSubsystemAsOuter)
{
	UNorvaSettingsProjectSettings* Settings = GetMutableDefault<UNorvaSettingsProjectSettings>();
	const TSubclassOf<UNorvaSettingsStorage> Saved = Settings->StorageClass;
	Settings->StorageClass = UNorvaSettingsMemoryStorage::StaticClass();
	StartEngine();
	ASSERT_NE(Shared(), nullptr);
	EXPECT_EQ(Shared()->GetStorage()->GetClass(), UNorvaSettingsMemoryStorage::StaticClass());
	EXPECT_EQ(Shared()->GetStorage()->GetOuter(), Shared());
	Settings->StorageClass = Saved;
}

TEST_F(FSharedSubsystemTest, ProfilesAreLoadedOnlyWhenEnabled)
{
	UNorvaSettingsProjectSettings* Settings = GetMutableDefault<UNorvaSettingsProjectSettings>();
	// The file must be there before the engine starts, as the names are read then. It stays in
	// place for both passes, so a missing name in the first pass means it was not loaded, not that
	// it was never stored.
	ASSERT_TRUE(Project->WriteFile("Saved/Config/Windows/NorvaSettings.ini", "[NorvaSettings.Profiles]\nLastId=2\n1=Alice\n2=Bob\n"));
	for (const bool bEnabled : {false, true})
	{
		Settings->bEnableProfiles = bEnabled;
		StartEngine();
		ASSERT_NE(Shared(), nullptr);
		// (The first player's store may add a profile of its own when profiles are on.)
		EXPECT_EQ(Shared()->GetProfileNames()->IsNameTaken("Alice"), bEnabled);
		EXPECT_EQ(Shared()->GetProfileNames()->IsNameTaken("Bob"), bEnabled);
		StopEngine();
	}
	// The loop ends with profiles switched on in the shared default object, so they are switched
	// off again for the tests that follow.
	Settings->bEnableProfiles = false;
}

TEST_F(FSharedSubsystemTest, PlatformChangeGivesTheModelItsDeviceNameAndAnnouncesAvailability)
{
	StartEngine();
	UNorvaSettingsSharedSubsystem* Subsystem = Shared();
	ASSERT_NE(Subsystem, nullptr);
	int32 Announced = 0;
	const FDelegateHandle Handle = Subsystem->OnAvailabilityChanged.AddLambda([&] { ++Announced; });
	NorvaSettingsCore::OnPlatformChanged().Broadcast();
	EXPECT_EQ(Announced, 1);
	// The expected name depends on the machine running the test: "SteamDeck" on that device and an
	// empty name anywhere else.
	EXPECT_EQ(Subsystem->GetSharedModel()->GetDevicePlatformName(), NorvaSettingsCore::IsSteamDeck() ? FName("SteamDeck") : FName());

	// Output devices changing means options may have come or gone.
	UNorvaSettingsAudioSubsystem::Get(GameInstance())->OnOutputDevicesChanged.Broadcast();
	EXPECT_EQ(Announced, 2);
	Subsystem->OnAvailabilityChanged.Remove(Handle);

	StopEngine();
	NorvaSettingsCore::OnPlatformChanged().Broadcast();
	EXPECT_EQ(Announced, 2) << "a stopped subsystem keeps no subscription";
}

TEST_F(FSharedSubsystemTest, TerminateNoticeFromAnotherThreadStillFlushes)
{
	StartEngine();
	UNorvaSettingsSharedSubsystem* Subsystem = Shared();
	ASSERT_NE(Subsystem, nullptr);
	FNorvaSettingsStorageKey Key;
	Key.bMeta = true;
	// Writing a section does not reach the file by itself. Finding the marker on disk later
	// therefore shows that a flush took place.
	Subsystem->GetStorage()->WriteSection(Key, {{FName("Marker"), FString("Kept")}});

	// Written by the console thread and read by the game thread, hence atomic. It turns true only
	// after Broadcast() has returned, that is, once the handler has finished waiting.
	std::atomic<bool> Done{false};
	std::thread Console([&] {
		FCoreDelegates::ApplicationWillTerminateDelegate.Broadcast();
		Done = true;
	});
	// The game thread keeps running frames, which runs the posted flush.
	for (int32 Frame = 0; Frame < 2000 && !Done; ++Frame)
	{
		// Without these ticks the flush posted by the other thread would have nothing to run it.
		// The loop stops as soon as the notice returns and gives up after 2000 frames, which is at
		// least two seconds with the sleep of 1 ms in each.
		Loop->Tick(0.001);
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	Console.join();
	EXPECT_NE(SettingsFile().Find("Marker=Kept", ESearchCase::CaseSensitive), INDEX_NONE);
}

TEST_F(FSharedSubsystemTest, TerminateNoticeTheGameThreadCannotTakeIsSavedFromItsOwnThread)
{
	StartEngine();
	FNorvaSettingsStorageKey Key;
	Key.bMeta = true;
	Shared()->GetStorage()->WriteSection(Key, {{FName("Marker"), FString("Late")}});
	FScopedOutputDeviceCapture Log;

	// The game thread runs no frame while the notice waits, as when it hangs.
	std::thread Console([] { FCoreDelegates::ApplicationWillTerminateDelegate.Broadcast(); });
	// Joining blocks the game thread, so no posted work can run meanwhile. The broadcast has to
	// give up waiting and save by itself, or this call would not return.
	Console.join();
	EXPECT_TRUE(SettingsFile().Contains("Marker=Late", ESearchCase::CaseSensitive));
	EXPECT_EQ(Log.Count("the game thread did not save the settings"), 1);

	// The flush posted to the game thread finds the work done.
	Shared()->GetStorage()->WriteSection(Key, {{FName("Marker"), FString("Later")}});
	// This tick runs the flush that was posted before the notice gave up waiting. If it saved
	// again, "Later" would replace "Late" on disk.
	Loop->Tick(0.001);
	// The line break in the search text matters: "Marker=Late" is also the beginning of
	// "Marker=Later", so without it the check would pass for either value.
	EXPECT_TRUE(SettingsFile().Contains("Marker=Late\n", ESearchCase::CaseSensitive));
}

TEST_F(FSharedSubsystemTest, TerminateNoticeOnTheGameThreadFlushesAtOnce)
{
	StartEngine();
	FNorvaSettingsStorageKey Key;
	Key.bMeta = true;
	Shared()->GetStorage()->WriteSection(Key, {{FName("Marker"), FString("Now")}});
	FCoreDelegates::ApplicationWillTerminateDelegate.Broadcast();
	// No frame is ticked between the notice and this read, so the flush must have finished before
	// Broadcast() returned.
	EXPECT_NE(SettingsFile().Find("Marker=Now", ESearchCase::CaseSensitive), INDEX_NONE);
}

TEST_F(FSharedSubsystemTest, SettingUsersCountOnceAndAnnounceFirstAndLast)
{
	StartEngine();
	UNorvaSettingsSharedSubsystem* Subsystem = Shared();
	ASSERT_NE(Subsystem, nullptr);
	int32 Announced = 0;
	const FDelegateHandle Handle = Subsystem->OnAvailabilityChanged.AddLambda([&] { ++Announced; });
	FNorvaSettingsSettingUsers& Users = Subsystem->GetSettingUsers();
	const FGameplayTag Tag = FGameplayTag::RequestGameplayTag("Norva.Settings.Accessibility.SpeakerNames");
	ASSERT_TRUE(Tag.IsValid());
	TStrongObjectPtr<USettingUserTestObject> First(NewObject<USettingUserTestObject>());
	// Held by a plain pointer, unlike the first user, so that the garbage collection below can
	// take it.
	USettingUserTestObject* Second = NewObject<USettingUserTestObject>();

	FNorvaSettingContext Context;
	Subsystem->GetContext(Context);
	EXPECT_FALSE(Context.IsSettingInUse(Tag));
	// The three calls leave two users and one announcement: the first makes the setting used, the
	// repeat adds nothing, and the second user joins a setting already in use.
	Users.Add(Tag, First.Get());
	Users.Add(Tag, First.Get());
	Users.Add(Tag, Second);
	EXPECT_EQ(Announced, 1) << "only the first live user is announced";
	EXPECT_TRUE(Context.IsSettingInUse(Tag));
	// An invalid tag and a null user are both ignored, without an announcement.
	Users.Add(FGameplayTag(), First.Get());
	Users.Add(Tag, nullptr);
	EXPECT_EQ(Announced, 1);

	// One removal undoes both earlier Add() calls for this user, since users are not counted per
	// call. The check after the collection confirms it: with the second user gone, nothing is
	// left.
	Users.Remove(Tag, First.Get());
	EXPECT_EQ(Announced, 1) << "the second user still counts";
	// A user destroyed without unregistering stops counting.
	Second->MarkAsGarbage();
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
	// The context holds no copy of the answer. The same record, filled once above, gives a new
	// result as users come and go.
	EXPECT_FALSE(Context.IsSettingInUse(Tag));
	Users.Remove(Tag, First.Get());
	EXPECT_EQ(Announced, 1) << "the last live user had already gone before this call";

	Users.Add(Tag, First.Get());
	// The dead user does not count, so this one is again the first live user and is announced.
	// Removing it below takes the last live user away, which makes the third announcement.
	EXPECT_EQ(Announced, 2);
	Users.Remove(Tag, First.Get());
	EXPECT_EQ(Announced, 3);
	Subsystem->OnAvailabilityChanged.Remove(Handle);

	// Without a game instance nothing is in use.
	EXPECT_FALSE(FNorvaSettingContext().IsSettingInUse(Tag));
}

TEST_F(FSharedSubsystemTest, SessionStartValuesKeepTheFirstValuePerGameInstance)
{
	// The values live in a store outside any engine or subsystem, so entries of earlier tests are
	// cleared before the counts below.
	NorvaSettings::ClearSessionStartValues();
	TStrongObjectPtr<UNorvaSettingsCollection> Collection(NewObject<UNorvaSettingsCollection>());
	// The setting is held strongly because its entries must outlive the garbage collection below,
	// while the first game instance is left free to be collected.
	TStrongObjectPtr<UNorvaSettingToggle> Kept(NewObject<UNorvaSettingToggle>(Collection.Get()));
	const UNorvaSetting* Setting = Kept.Get();
	UGameInstance* First = NewObject<UGameInstance>();
	FNorvaSettingContext Context;
	Context.GameInstance = First;
	FString Value;
	EXPECT_FALSE(Context.GetSessionStartValue(Setting, Value));
	Context.RecordSessionStartValue(Setting, "true");
	// The second record for the same setting and game instance is ignored, so "true" stays the
	// start value.
	Context.RecordSessionStartValue(Setting, "false");
	ASSERT_TRUE(Context.GetSessionStartValue(Setting, Value));
	EXPECT_EQ(Value, "true");

	// Without a game instance the setting itself owns its entry.
	FNorvaSettingContext Bare;
	// The value recorded for the first game instance is not visible here: entries are found by
	// game instance as well as by setting.
	EXPECT_FALSE(Bare.GetSessionStartValue(Setting, Value));
	Bare.RecordSessionStartValue(Setting, "false");
	ASSERT_TRUE(Bare.GetSessionStartValue(Setting, Value));
	EXPECT_EQ(Value, "false");
	EXPECT_EQ(NorvaSettings::CountSessionStartValues(), 2);

	First->MarkAsGarbage();
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
	FNorvaSettingContext Next;
	Next.GameInstance = NewObject<UGameInstance>();
	EXPECT_FALSE(Next.GetSessionStartValue(Setting, Value));
	Next.RecordSessionStartValue(Setting, "false");
	ASSERT_TRUE(Next.GetSessionStartValue(Setting, Value));
	EXPECT_EQ(Value, "false");
	// The two entries are the setting's own and the new game instance's. A count of three would
	// mean the collected instance's entry was still there.
	EXPECT_EQ(NorvaSettings::CountSessionStartValues(), 2) << "the gone game instance's entry was dropped";
	NorvaSettings::ClearSessionStartValues();
	EXPECT_EQ(NorvaSettings::CountSessionStartValues(), 0);
}

TEST_F(FSharedSubsystemTest, DeferredWorkRunsOnceWhenTheViewportComes)
{
	FGameWindowFacts::SetNoWindow();
	StartEngine();
	// The viewport client already exists at this point and only its Viewport is missing. That is
	// the state in which work is deferred.
	ASSERT_EQ(GEngine->GameViewport->Viewport, nullptr);
	TStrongObjectPtr<USettingUserTestObject> Key(NewObject<USettingUserTestObject>());
	TArray<FString> Ran;
	NorvaSettings::DeferUntilViewport(GameInstance(), Key.Get(), [&] { Ran.Add("first"); });
	// The same key is used again, so this work replaces "first" instead of joining it. Only
	// "second" runs when the viewport comes.
	NorvaSettings::DeferUntilViewport(GameInstance(), Key.Get(), [&] { Ran.Add("second"); });
	// Work without a game instance is dropped, which is why "no game" is missing from the result
	// below.
	NorvaSettings::DeferUntilViewport(nullptr, Key.Get(), [&] { Ran.Add("no game"); });
	EXPECT_TRUE(NorvaSettings::IsDeferredViewportWorkWaiting());
	UGameViewportClient::OnViewportCreated().Broadcast();
	EXPECT_TRUE(Ran.IsEmpty()) << "another viewport was made; this game's is still missing";

	// The window facts are given before the viewport is created, so that it finds a window of 1600
	// by 900.
	FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(1600.0, 900.0));
	ASSERT_TRUE(GEngine->CreateGameViewport(GEngine->GameViewport));
	EXPECT_EQ(Ran, (TArray<FString>{"second"}));
	EXPECT_FALSE(NorvaSettings::IsDeferredViewportWorkWaiting());

	// With the viewport there the caller did the work itself.
	NorvaSettings::DeferUntilViewport(GameInstance(), Key.Get(), [&] { Ran.Add("late"); });
	EXPECT_FALSE(NorvaSettings::IsDeferredViewportWorkWaiting());
	// The late call neither stores its work nor runs it, so the list still holds only "second". A
	// caller has to check for the viewport itself.
	EXPECT_EQ(Ran.Num(), 1);
}

TEST_F(FSharedSubsystemTest, DeferredWorkOfAGoneGameInstanceIsDroppedUnrun)
{
	FGameWindowFacts::SetNoWindow();
	StartEngine();
	bool bRan = false;
	UGameInstance* Other = NewObject<UGameInstance>();
	NorvaSettings::DeferUntilViewport(Other, nullptr, [&] { bRan = true; });
	// Nothing else holds this game instance, and the waiting work does not keep it alive either,
	// so the collection can take it.
	Other->MarkAsGarbage();
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
	FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(1600.0, 900.0));
	ASSERT_TRUE(GEngine->CreateGameViewport(GEngine->GameViewport));
	EXPECT_FALSE(bRan);
	// The entry is removed as well as skipped, so work for a dead game instance does not wait
	// forever.
	EXPECT_FALSE(NorvaSettings::IsDeferredViewportWorkWaiting());
}
} // namespace
