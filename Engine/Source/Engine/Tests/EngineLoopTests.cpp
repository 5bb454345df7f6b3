/*
 * Drives FEngineLoop through whole runs and checks the order of steps inside a frame, when garbage
 * is collected, how exit proceeds, how long engine-owned objects live, and what a world reports to
 * its listeners. Tests open their own project, initialise a loop and, where time matters, step it
 * with RunFrames at a fixed delta, so elapsed time is frames times delta. Where order matters,
 * delegates and the test types append strings to a list that is compared whole. Handlers on
 * process-wide delegates are removed again, because many capture locals of the test.
 */
#include "EngineTestTypes.h"

#include "Async/Async.h"
#include "Containers/Ticker.h"
#include "CoreGlobals.h"
#include "Engine/GameViewportClient.h"
#include "GameFramework/WorldSettings.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformTime.h"
#include "Misc/CoreDelegates.h"
#include "Misc/OnScreenDebugMessages.h"
#include "TestSupport/ScopedTestProject.h"
#include "Engine/NetDriver.h"

#include <gtest/gtest.h>

using EngineTest::Events;
using EngineTest::EventsWith;
using EngineTest::Record;

TEST(EngineLoopTest, FrameOrder)
{
	const FScopedTestProject Project;
	EngineTest::FScopedScenario Scenario("Frame");
	FEngineLoop Loop;
	ASSERT_TRUE(Loop.Init());
	UWorld* World = Loop.GetWorld();
	World->SpawnActor<ATestActor>();
	// Drops whatever start-up and the spawn recorded, so the list compared below holds this one
	// frame alone.
	Events().clear();

	const FDelegateHandle BeginFrame = FCoreDelegates::OnBeginFrame.AddLambda([] { Record("BeginFrame"); });
	const FDelegateHandle EndFrame = FCoreDelegates::OnEndFrame.AddLambda([] { Record("EndFrame"); });
	// Returning true keeps the ticker registered after it fires, so it has to be removed by handle
	// at the end.
	const FTSTicker::FDelegateHandle Ticker = FTSTicker::GetCoreTicker().AddTicker(TEXT("Test"), 0.f, [](float) {
		Record("Ticker");
		return true;
	});
	const FDelegateHandle UI = GEngine->OnUITick.AddLambda([](float) { Record("UI"); });
	// Queued from the game thread itself. Were it run on the spot, its entry would come before
	// BeginFrame and the comparison would fail.
	AsyncTask(ENamedThreads::GameThread, [] { Record("GameThreadTask"); });
	World->GetTimerManager().SetTimerForNextTick([] { Record("Timer"); });
	NewObject<UTestCollected>(); // unreferenced: the collection asked for takes it in this frame
	GEngine->ForceGarbageCollection();

	EXPECT_EQ(Loop.RunFrames(1, 1.0 / 60.0), 1);
	// The whole list is compared, so a step that runs twice or an unexpected extra event fails the
	// test just as a wrong order does.
	EXPECT_EQ(Events(), (TArray<FString>{"BeginFrame", "GameThreadTask", "Ticker", "ActorTick", "Timer", "UI", "Collected", "EndFrame"}));

	FCoreDelegates::OnBeginFrame.Remove(BeginFrame);
	FCoreDelegates::OnEndFrame.Remove(EndFrame);
	FTSTicker::RemoveTicker(Ticker);
	GEngine->OnUITick.Remove(UI);
}

TEST(EngineLoopTest, GarbageIsCollectedOnItsTimerWhenAskedAndAtWorldChanges)
{
	const FScopedTestProject Project;
	FEngineLoop Loop;
	ASSERT_TRUE(Loop.Init());
	IConsoleVariable* Interval = IConsoleManager::Get().FindConsoleVariable(TEXT("gc.TimeBetweenPurgingPendingKillObjects"));
	ASSERT_NE(Interval, nullptr);
	EXPECT_FLOAT_EQ(GEngine->GetTimeBetweenGarbageCollectionPasses(), 61.1f);

	// A weak pointer watches the object without keeping it alive, so its validity tells whether a
	// collection has run.
	TWeakObjectPtr<UObject> Garbage = NewObject<UTestCollected>();
	// 600 frames of 0.1 s make 60 s, short of the 61.1 s interval; the 20 frames after them reach
	// 62 s and cross it.
	Loop.RunFrames(600, 0.1);
	EXPECT_TRUE(Garbage.IsValid()) << "60 s of frames: no collection yet";
	Loop.RunFrames(20, 0.1);
	EXPECT_FALSE(Garbage.IsValid()) << "past 61.1 s the timer collects";

	Garbage = NewObject<UTestCollected>();
	GEngine->ForceGarbageCollection();
	Loop.RunFrames(1, 0.1);
	EXPECT_FALSE(Garbage.IsValid()) << "asked for";

	// Five frames give 0.5 s and six more give 1.1 s, either side of the new 1 s interval. The
	// first check also needs the forced pass to have restarted the count: the last timed pass was
	// by now about 0.9 s back, and 0.5 s more would exceed 1 s.
	Interval->Set(TEXT("1"), ECVF_SetByConsole);
	Garbage = NewObject<UTestCollected>();
	Loop.RunFrames(5, 0.1);
	EXPECT_TRUE(Garbage.IsValid());
	Loop.RunFrames(6, 0.1);
	EXPECT_FALSE(Garbage.IsValid()) << "the interval is settable";
	// With the console layer gone the long interval is back, so the timer cannot be what collects
	// in the world-change check below.
	Interval->Unset(ECVF_SetByConsole);

	UWorld* Other = UWorld::CreateWorld(EWorldType::Game, false);
	Garbage = NewObject<UTestCollected>();
	// This frame shows that creating a world does not collect by itself; the one after
	// DestroyWorld does.
	Loop.RunFrames(1, 0.1);
	EXPECT_TRUE(Garbage.IsValid());
	Other->DestroyWorld(false);
	Loop.RunFrames(1, 0.1);
	EXPECT_FALSE(Garbage.IsValid()) << "a world change collects";
}

TEST(EngineLoopTest, ExitRequestStopsFramesAndShutdownOrder)
{
	const FScopedTestProject Project;
	EngineTest::FScopedScenario Scenario("Lifetime");
	FScopedTestClock Clock;
	FEngineLoop Loop;
	ASSERT_TRUE(Loop.Init());
	ASSERT_NE(GEngine, nullptr);
	EXPECT_NE(GEngine->GetEngineSubsystem<UTestLifetimeEngineSubsystem>(), nullptr);

	int32 TickerCalls = 0;
	const FTSTicker::FDelegateHandle Ticker = FTSTicker::GetCoreTicker().AddTicker(TEXT("Exit"), 0.f, [&](float) {
		// The request is made from inside the third frame, which still counts: RunFrames returns 3
		// of the 10 asked for, and the clock has moved 3 x 0.5 = 1.5 s.
		if (++TickerCalls == 3)
		{
			RequestEngineExit(TEXT("test"));
		}
		return true;
	});
	const double Start = Clock.Now();
	EXPECT_EQ(Loop.RunFrames(10, 0.5), 3) << "the frame that asked to exit is the last";
	EXPECT_TRUE(IsEngineExitRequested());
	EXPECT_DOUBLE_EQ(Clock.Now() - Start, 1.5) << "the test clock moved with the frames";
	FTSTicker::RemoveTicker(Ticker);

	// Writes 1 or 0 for whether GEngine still exists, so "OnPreExit:1" in the expected list means
	// the engine object outlasts its subsystems' Deinitialize and is still there for this
	// delegate.
	const FDelegateHandle PreExit = FCoreDelegates::OnPreExit.AddLambda([] { Record("OnPreExit:" + std::to_string(GEngine != nullptr)); });
	const FDelegateHandle Exit = FCoreDelegates::OnExit.AddLambda([] { Record("OnExit"); });
	Events().clear();
	Loop.Exit();
	EXPECT_EQ(Events(), (TArray<FString>{"Deinit:TestLifetimeGISubsystem", "Deinit:Engine", "OnPreExit:1", "OnExit"}));
	EXPECT_EQ(GEngine, nullptr);
	Loop.Exit();
	EXPECT_EQ(Events().size(), 4u) << "exit runs once";
	FCoreDelegates::OnPreExit.Remove(PreExit);
	FCoreDelegates::OnExit.Remove(Exit);
	// The exit request belongs to the process, not to the loop, so it must be withdrawn before
	// another loop is expected to run frames.
	NorvaCore::ResetEngineExitRequest();

	// A second run in the same process starts cleanly.
	FEngineLoop Again;
	EXPECT_TRUE(Again.Init());
	EXPECT_EQ(Again.RunFrames(2, 0.1), 2);
	FEngineLoop Third;
	FScopedOutputDeviceCapture Log;
	// Again is still initialised at this point, which is why a third loop has to be refused.
	EXPECT_FALSE(Third.Init()) << "one engine at a time";
}

TEST(EngineLoopTest, FrameworkObjectsLiveWhileOwnedAndGoAfterShutdown)
{
	const FScopedTestProject Project;
	EngineTest::FScopedScenario Scenario("Lifetime");
	FEngineLoop Loop;
	ASSERT_TRUE(Loop.Init());
	UGameInstance* GameInstance = Loop.GetGameInstance();
	ULocalPlayer* Player = Loop.GetFirstLocalPlayer();
	UWorld* World = Loop.GetWorld();

	TArray<TWeakObjectPtr<UObject>> Owned;
	const TArray<UObject*> Objects = {GEngine, GEngine->GetEngineSubsystem<UTestLifetimeEngineSubsystem>(), GameInstance,
		GameInstance->GetSubsystem<UTestLifetimeGISubsystem>(), GameInstance->GetGameViewportClient(), Player, Player->PlayerController.Get(),
		World, World->GetWorldSettings(), World->GetAuthGameMode()};
	for (UObject* Object : Objects)
	{
		// Only weak pointers are stored, so surviving the collection below depends on the engine's
		// own references.
		Owned.emplace_back(Object);
	}
	for (const TWeakObjectPtr<UObject>& Weak : Owned)
	{
		// Stops the test at once if a getter returned null; otherwise a missing object would later
		// pass for one that was properly released.
		ASSERT_TRUE(Weak.IsValid());
	}
	Loop.RunFrames(3, 0.1);
	CollectGarbage();
	for (size_t I = 0; I < Owned.size(); ++I)
	{
		EXPECT_TRUE(Owned[I].IsValid()) << "object " << I << " was collected while owned";
	}

	// A removed player and its subsystems go at the next collection.
	FString Error;
	ULocalPlayer* Second = GameInstance->CreateLocalPlayer(1, Error, true);
	ASSERT_NE(Second, nullptr);
	// Taken before the removal, because the raw pointer must not be used once the collection has
	// freed the player.
	const TWeakObjectPtr<ULocalPlayer> WeakSecond = Second;
	GameInstance->RemoveLocalPlayer(Second);
	CollectGarbage();
	EXPECT_FALSE(WeakSecond.IsValid());

	TArray<UWorld*> Finished;
	const FDelegateHandle Finish = FWorldDelegates::OnPreWorldFinishDestroy.AddLambda([&](UWorld* W) { Finished.push_back(W); });
	Loop.Exit();
	FWorldDelegates::OnPreWorldFinishDestroy.Remove(Finish);
	// World is compared as an address only; the object itself is gone after Exit.
	EXPECT_EQ(Finished, (TArray<UWorld*>{World}));
	// No collection is asked for after Exit, so the shutdown itself must have released and
	// destroyed these objects.
	for (size_t I = 0; I < Owned.size(); ++I)
	{
		EXPECT_FALSE(Owned[I].IsValid()) << "object " << I << " outlived the shutdown";
	}
}

TEST(EngineLoopTest, WorldEventsAndOnScreenMessages)
{
	const FScopedTestProject Project;
	EngineTest::FScopedScenario Scenario("Events");
	TArray<FString> Seen;
	// The handlers go in before the loop exists, since the engine and world events they wait for
	// fire during Init.
	const FDelegateHandle Init = FWorldDelegates::OnPostWorldInitialization.AddLambda(
		[&](UWorld* W, const UWorld::InitializationValues) { Seen.push_back(std::string("Init:") + EWorldType::ToString(W->WorldType)); });
	const FDelegateHandle Cleanup = FWorldDelegates::OnWorldCleanup.AddLambda([&](UWorld* W, bool bSessionEnded, bool) {
		Seen.push_back(std::string("Cleanup:") + EWorldType::ToString(W->WorldType) + (bSessionEnded ? ":Ended" : ""));
	});
	const FDelegateHandle PostEngineInit = FCoreDelegates::OnPostEngineInit.AddLambda([&] { Seen.push_back("PostEngineInit"); });
	{
		// The loop lives in an inner block without an Exit call, so the Cleanup entry expected at
		// the end comes from its destruction, while the handlers are still bound.
		FEngineLoop Loop;
		ASSERT_TRUE(Loop.Init());
		bool bBegunPlay = false;
		Loop.GetWorld()->OnWorldBeginPlay.AddLambda([&] { bBegunPlay = true; });
		EXPECT_TRUE(Loop.GetWorld()->HasBegunPlay());

		FOnScreenDebugMessages::Get().Clear();
		GEngine->AddOnScreenDebugMessage(-1, 1.f, FColor::Red, "Unkeyed");
		GEngine->AddOnScreenDebugMessage(uint64(7), 1.f, FColor::Green, "First");
		// Key 7 is in use already, so this replaces "First" instead of adding a line: three calls
		// leave two messages.
		GEngine->AddOnScreenDebugMessage(uint64(7), 3.f, FColor::Green, "Second");
		EXPECT_EQ(FOnScreenDebugMessages::Get().Num(), 2);
		EXPECT_TRUE(GEngine->OnScreenDebugMessageExists(7));
		EXPECT_TRUE(FOnScreenDebugMessages::Get().ContainsText("Second"));
		// 3 x 0.5 = 1.5 s outlasts the unkeyed message's 1 s but not the 3 s of "Second". Key 7
		// surviving also shows that the replacement brought its own duration, as the 1 s of
		// "First" would be over.
		Loop.RunFrames(3, 0.5);
		EXPECT_FALSE(FOnScreenDebugMessages::Get().ContainsText("Unkeyed")) << "its second on screen is over";
		EXPECT_TRUE(GEngine->OnScreenDebugMessageExists(7));
		GEngine->ClearOnScreenDebugMessages();
		EXPECT_EQ(FOnScreenDebugMessages::Get().Num(), 0);
	}
	FWorldDelegates::OnPostWorldInitialization.Remove(Init);
	FWorldDelegates::OnWorldCleanup.Remove(Cleanup);
	FCoreDelegates::OnPostEngineInit.Remove(PostEngineInit);
	EXPECT_EQ(Seen, (TArray<FString>{"PostEngineInit", "Init:Game", "Cleanup:Game:Ended"}));
}

TEST(EngineLoopTest, GameThreadTimeIsMeasuredBeforeTheEndOfTheFrame)
{
	const FScopedTestProject Project;
	FEngineLoop Loop;
	ASSERT_TRUE(Loop.Init());
	// Zeroed so that a value left by an earlier frame cannot satisfy the check.
	GGameThreadTime = 0;
	uint32 SeenAtEnd = 0;
	const FDelegateHandle Slow = FCoreDelegates::OnBeginFrame.AddLambda([] {
		// Spins on real time, not the simulated delta, to give the frame a known minimum cost of 2
		// ms.
		const double Until = FPlatformTime::RealSeconds() + 0.002;
		while (FPlatformTime::RealSeconds() < Until)
		{
		}
	});
	// Read inside OnEndFrame, so the measurement must be stored before that delegate fires;
	// reading it after RunFrames would not prove this.
	const FDelegateHandle EndFrame = FCoreDelegates::OnEndFrame.AddLambda([&] { SeenAtEnd = GGameThreadTime; });
	Loop.RunFrames(1, 1.0 / 60.0);
	FCoreDelegates::OnBeginFrame.Remove(Slow);
	FCoreDelegates::OnEndFrame.Remove(EndFrame);
	// The counter is in cycles and is converted to seconds for the comparison.
	EXPECT_GE(double(SeenAtEnd) * FPlatformTime::GetSecondsPerCycle(), 0.002);
}

TEST(EngineLoopTest, ListeningGivesTheWorldItsNetworkDriverOnce)
{
	const FScopedTestProject Project;
	FEngineLoop Loop;
	ASSERT_TRUE(Loop.Init());
	UWorld* World = Loop.GetWorld();
	TArray<UNetDriver*> Drivers;
	const FDelegateHandle Handle = FNetDelegates::OnNetDriverCreated.AddLambda([&](UWorld* Made, UNetDriver* Driver) {
		EXPECT_EQ(Made, World);
		Drivers.push_back(Driver);
	});
	EXPECT_EQ(World->GetNetMode(), NM_Standalone);
	EXPECT_TRUE(World->Listen());
	// A second Listen is refused and must not create another driver; the driver count of one below
	// confirms it.
	EXPECT_FALSE(World->Listen());
	FNetDelegates::OnNetDriverCreated.Remove(Handle);
	// An assertion, not an expectation, because the next line indexes the first element.
	ASSERT_EQ(Drivers.size(), 1u);
	EXPECT_EQ(World->GetNetDriver(), Drivers[0]);
	EXPECT_EQ(World->GetNetMode(), NM_ListenServer);
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
	EXPECT_TRUE(IsValid(World->GetNetDriver())) << "the world keeps its driver";
}
