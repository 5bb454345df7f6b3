/*
 * Runs the game framework through a real engine loop and checks local players, classes chosen by
 * config, actors, components and timers. The loop tests set up a test project, then a scenario,
 * then the loop, so that teardown happens in the opposite order. They drive the world with frames
 * of fixed length and compare what the test classes recorded. The FTimerManager tests need no
 * loop: they call Tick with chosen times and count the callbacks.
 */
#include "EngineTestTypes.h"

#include "Camera/PlayerCameraManager.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerInput.h"
#include "GameFramework/PlayerState.h"
#include "GameFramework/WorldSettings.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/OutputDevice.h"
#include "TestSupport/ScopedTestProject.h"

#include <gtest/gtest.h>

using EngineTest::Events;
using EngineTest::EventsWith;

TEST(GameInstanceTest, LocalPlayersAddRemoveAndIndex)
{
	const FScopedTestProject Project;
	EngineTest::FScopedScenario Scenario("LocalPlayers");
	FEngineLoop Loop;
	ASSERT_TRUE(Loop.Init());
	UGameInstance* GameInstance = Loop.GetGameInstance();
	int32 Added = 0;
	int32 Removed = 0;
	// Bound after Init, which already made the first player. That one is not counted, so Added
	// ends at 3 with four players present.
	GameInstance->OnLocalPlayerAddedEvent.AddLambda([&](ULocalPlayer*) { ++Added; });
	GameInstance->OnLocalPlayerRemovedEvent.AddLambda([&](ULocalPlayer*) { ++Removed; });

	ULocalPlayer* First = GameInstance->GetFirstGamePlayer();
	ASSERT_NE(First, nullptr);
	EXPECT_EQ(GameInstance->GetNumLocalPlayers(), 1);
	EXPECT_EQ(First->GetControllerId(), 0);
	EXPECT_EQ(First->GetPlatformUserId(), FPlatformUserId::CreateFromInternalId(0));
	EXPECT_EQ(First->GetLocalPlayerIndex(), 0);
	EXPECT_EQ(First->GetGameInstance(), GameInstance);
	EXPECT_EQ(First->GetWorld(), Loop.GetWorld());
	EXPECT_EQ(GameInstance->GetLocalPlayerByIndex(-1), nullptr);
	EXPECT_EQ(GameInstance->GetLocalPlayerByIndex(1), nullptr);

	FString Error;
	// Id 0 belongs to the first player. A failed call returns null and puts the reason into Error.
	EXPECT_EQ(GameInstance->CreateLocalPlayer(0, Error, true), nullptr);
	EXPECT_NE(Error.find("already exists"), FString::npos) << Error;

	// -1 takes the first free controller id; the screen holds four players.
	TArray<ULocalPlayer*> More;
	for (int32 I = 0; I < 3; ++I)
	{
		More.push_back(GameInstance->CreateLocalPlayer(-1, Error, true));
		ASSERT_NE(More.back(), nullptr) << Error;
		// The first player has id 0, so the three new ones get 1, 2 and 3.
		EXPECT_EQ(More.back()->GetControllerId(), I + 1);
		EXPECT_NE(More.back()->PlayerController, nullptr);
	}
	EXPECT_EQ(GameInstance->CreateLocalPlayer(-1, Error, true), nullptr);
	EXPECT_NE(Error.find("Maximum number of players"), FString::npos) << Error;
	// The two refused calls did not fire the event.
	EXPECT_EQ(Added, 3);

	// Removing the second player moves the later ones up.
	ULocalPlayer* Second = More[0];
	APlayerController* SecondController = Second->PlayerController;
	// A weak pointer can be asked whether its object is gone, while the raw pointer would just
	// dangle.
	const TWeakObjectPtr<APlayerController> WeakSecondController = SecondController;
	EXPECT_TRUE(GameInstance->RemoveLocalPlayer(Second));
	EXPECT_FALSE(WeakSecondController.IsValid()) << "its controller is destroyed";
	// Removal detaches the player from the game but leaves the object to the garbage collector, so
	// it can still be asked.
	EXPECT_EQ(Second->GetLocalPlayerIndex(), INDEX_NONE);
	EXPECT_EQ(Second->GetGameInstance(), nullptr);
	EXPECT_EQ(GameInstance->GetNumLocalPlayers(), 3);
	EXPECT_EQ(GameInstance->GetLocalPlayerByIndex(1), More[1]);
	EXPECT_EQ(More[2]->GetLocalPlayerIndex(), 2);
	EXPECT_EQ(GameInstance->GetLocalPlayerByIndex(3), nullptr);
	// Indexes move up but controller ids stay: More[2] went from index 3 to 2 and still has id 3.
	// Do not use one for the other.
	EXPECT_EQ(GameInstance->FindLocalPlayerFromControllerId(3), More[2]);
	EXPECT_EQ(GameInstance->FindLocalPlayerFromControllerId(1), nullptr);
	EXPECT_FALSE(GameInstance->RemoveLocalPlayer(Second)) << "not ours any more";
	EXPECT_FALSE(GameInstance->RemoveLocalPlayer(nullptr));
	EXPECT_EQ(Removed, 1);

	// The freed id is taken again.
	ULocalPlayer* Again = GameInstance->CreateLocalPlayer(-1, Error, false);
	ASSERT_NE(Again, nullptr);
	// Ids 0, 2 and 3 are in use, so 1 is the first free one. The player itself goes to the end of
	// the list, at index 3.
	EXPECT_EQ(Again->GetControllerId(), 1);
	EXPECT_EQ(Again->PlayerController, nullptr) << "no controller was asked for";
	EXPECT_EQ(GameInstance->GetLocalPlayers().back(), Again);
}

TEST(GameInstanceTest, PlayerControllerGameModeAndClassesFromConfig)
{
	const FScopedTestProject Project;
	EngineTest::FScopedScenario Scenario("GameMode");
	// The game's config names the classes, as the project's DefaultEngine.ini does.
	GConfig->SetString("/Script/EngineSettings.GameMapsSettings", "GameInstanceClass", "/Script/EngineTests.TestGameInstance", GEngineIni);
	GConfig->SetString("/Script/EngineSettings.GameMapsSettings", "GlobalDefaultGameMode", "/Script/EngineTests.TestGameMode", GEngineIni);
	FEngineLoop Loop;
	// The result is kept and asserted only after the keys are removed. A failing ASSERT leaves the
	// function at once and would otherwise leave the keys in the global config for later tests.
	const bool bStarted = Loop.Init();
	GConfig->RemoveKey("/Script/EngineSettings.GameMapsSettings", "GameInstanceClass", GEngineIni);
	GConfig->RemoveKey("/Script/EngineSettings.GameMapsSettings", "GlobalDefaultGameMode", GEngineIni);
	ASSERT_TRUE(bStarted);

	UGameInstance* GameInstance = Loop.GetGameInstance();
	UWorld* World = Loop.GetWorld();
	EXPECT_EQ(GameInstance->GetClass(), UTestGameInstance::StaticClass());
	ASSERT_NE(World->GetAuthGameMode<ATestGameMode>(), nullptr);
	// The order is the point: the game mode is set up before anyone logs in, the controller has
	// its player before PostLogin, and OnStart comes once the first player is in.
	EXPECT_EQ(Events(), (TArray<FString>{"GameInstance:Init", "InitGame", "Login", "ReceivedPlayer", "PostLogin:" + Loop.GetFirstLocalPlayer()->GetName(),
							"GameInstance:OnStart"}));

	APlayerController* PC = Loop.GetFirstLocalPlayer()->PlayerController;
	ASSERT_NE(PC, nullptr);
	// The config named only the game instance and the game mode, so the controller's class comes
	// from the game mode.
	EXPECT_EQ(PC->GetClass(), ATestPlayerController::StaticClass());
	EXPECT_EQ(PC->GetLocalPlayer(), Loop.GetFirstLocalPlayer());
	EXPECT_TRUE(PC->IsLocalController());
	EXPECT_TRUE(PC->HasActorBegunPlay());
	ASSERT_NE(PC->PlayerState, nullptr);
	EXPECT_EQ(PC->PlayerState->GetPlayerController(), PC);
	ASSERT_NE(PC->PlayerInput, nullptr);
	EXPECT_EQ(PC->PlayerInput->GetOuterAPlayerController(), PC);
	ASSERT_NE(PC->PlayerCameraManager, nullptr);
	EXPECT_EQ(PC->PlayerCameraManager->GetOwningPlayerController(), PC);
	EXPECT_EQ(World->GetFirstPlayerController(), PC);
	EXPECT_EQ(GameInstance->GetFirstLocalPlayerController(), PC);
	EXPECT_EQ(World->GetAuthGameMode()->GetNumPlayers(), 1);
	EXPECT_EQ(World->GetNetMode(), NM_Standalone);

	// A controller without a player is not local once the world is networked.
	APlayerController* Remote = World->SpawnActor<APlayerController>();
	// In a standalone world even a controller without a player counts as local.
	EXPECT_TRUE(Remote->IsLocalController());
	World->SetNetMode(NM_ListenServer);
	EXPECT_FALSE(Remote->IsLocalController());
	EXPECT_TRUE(PC->IsLocalController());
	// Put back so that the login and shutdown checks below run in a standalone world again.
	World->SetNetMode(NM_Standalone);

	// A refused login leaves no player behind.
	ATestGameMode::bRefuseLogins = true;
	FString Error;
	FScopedOutputDeviceCapture Log;
	EXPECT_EQ(GameInstance->CreateLocalPlayer(-1, Error, true), nullptr);
	// Reset right after the call. The flag is static and would otherwise refuse players in later
	// tests.
	ATestGameMode::bRefuseLogins = false;
	EXPECT_EQ(Error, "Server full");
	EXPECT_EQ(GameInstance->GetNumLocalPlayers(), 1);

	// Drops the start-up events, so that front() below is the first event of the shutdown.
	Events().clear();
	Loop.Exit();
	EXPECT_EQ(Events().front(), "GameInstance:Shutdown");
	EXPECT_EQ(EventsWith("Logout").size(), 1u) << "the player's controller logged out as its player left";
}

TEST(WorldTest, ActorsComponentsAndIteration)
{
	const FScopedTestProject Project;
	EngineTest::FScopedScenario Scenario("Actors");
	FEngineLoop Loop;
	ASSERT_TRUE(Loop.Init());
	UWorld* World = Loop.GetWorld();

	ATestActor* Actor = World->SpawnActor<ATestActor>();
	ASSERT_NE(Actor, nullptr);
	EXPECT_EQ(Actor->GetWorld(), World);
	EXPECT_EQ(Actor->GetGameInstance(), Loop.GetGameInstance());
	EXPECT_TRUE(Actor->HasActorBegunPlay()) << "a world in play begins new actors at once";
	ASSERT_NE(Actor->Component, nullptr);
	EXPECT_EQ(Actor->FindComponentByClass<UTestComponent>(), Actor->Component);
	EXPECT_EQ(Actor->Component->GetOwner(), Actor);
	// The whole list is compared, so an event from any other test class would fail this too. The
	// actor reports before its component.
	EXPECT_EQ(Events(), (TArray<FString>{"BeginPlay:" + Actor->GetName(), "ComponentBeginPlay:" + Actor->GetName()}));

	// Ticks with the world's dilated delta.
	World->GetWorldSettings()->SetTimeDilation(0.5f);
	// Each frame passes on 0.25 * 0.5 = 0.125 s, so four frames make 0.5 s of world time and 1 s
	// of real time.
	Loop.RunFrames(4, 0.25);
	EXPECT_EQ(Actor->Ticks, 4);
	EXPECT_FLOAT_EQ(Actor->TickedSeconds, 0.5f);
	EXPECT_EQ(Actor->Component->Ticks, 4);
	EXPECT_DOUBLE_EQ(World->GetTimeSeconds(), 0.5);
	EXPECT_DOUBLE_EQ(World->GetRealTimeSeconds(), 1.0);
	// SetTimeDilation returns the value it actually set, here 20 instead of the requested 1000.
	EXPECT_FLOAT_EQ(World->GetWorldSettings()->SetTimeDilation(1000.f), 20.f) << "kept within the allowed range";
	World->GetWorldSettings()->SetTimeDilation(1.f);

	// Paused: actors stand still, the player's controller and real time go on.
	World->SetPaused(true);
	// Adds 0.5 s of real time only: 1.0 becomes 1.5, while world time stays at 0.5.
	Loop.RunFrames(2, 0.25);
	EXPECT_EQ(Actor->Ticks, 4);
	EXPECT_DOUBLE_EQ(World->GetTimeSeconds(), 0.5);
	EXPECT_DOUBLE_EQ(World->GetRealTimeSeconds(), 1.5);
	World->SetPaused(false);

	ATestActor* Other = World->SpawnActor<ATestActor>();
	int32 Found = 0;
	for (TActorIterator<ATestActor> It(World); It; ++It)
	{
		++Found;
	}
	EXPECT_EQ(Found, 2);
	// An iterator converts to true while it points at an actor, so this asks whether the world has
	// a player controller.
	EXPECT_TRUE(bool(TActorIterator<APlayerController>(World)));

	Events().clear();
	const TWeakObjectPtr<ATestActor> WeakOther = Other;
	const TWeakObjectPtr<UTestComponent> WeakComponent = Other->Component.Get();
	EXPECT_TRUE(Other->Destroy());
	// The number at the end is the EEndPlayReason, 0 for a destroyed actor. Destroyed is reported
	// before EndPlay, and the component follows its actor.
	EXPECT_EQ(Events(), (TArray<FString>{"Destroyed:" + Other->GetName(), "EndPlay:" + Other->GetName() + ":0",
							"ComponentEndPlay:" + Other->GetName() + ":0"}));
	EXPECT_TRUE(Other->Destroy()) << "destroying twice is harmless";
	// Still the three events of the first call: the second one reports success without ending play
	// again.
	EXPECT_EQ(Events().size(), 3u);
	Found = 0;
	// No frame has run since Destroy, so iteration itself has to skip the destroyed actor.
	for (ATestActor* Each : TActorRange<ATestActor>(World))
	{
		EXPECT_EQ(Each, Actor);
		++Found;
	}
	EXPECT_EQ(Found, 1);
	Loop.RunFrames(1, 0.1);
	EXPECT_FALSE(WeakOther.IsValid());
	EXPECT_FALSE(WeakComponent.IsValid());

	// Classes that are no actors, or abstract, are refused.
	FScopedOutputDeviceCapture Log;
	EXPECT_EQ(World->SpawnActor(UTestTimerTarget::StaticClass()), nullptr);
	EXPECT_EQ(World->SpawnActor(nullptr), nullptr);
	// One line for each of the two refused calls.
	EXPECT_EQ(Log.Count("SpawnActor failed"), 2);

	Events().clear();
	// Copied now, because the actor cannot be asked for its name after the loop has exited.
	const FString ActorName = Actor->GetName();
	Loop.Exit();
	// The prefix has to match from the start, so "ComponentEndPlay:" events are left out. The
	// reason is Quit here, unlike the 0 of a destroyed actor.
	EXPECT_EQ(EventsWith("EndPlay:"), (TArray<FString>{"EndPlay:" + ActorName + ":" + std::to_string(int32(EEndPlayReason::Quit))}));
}

// Timers --------------------------------------------------------------------------

TEST(TimerManagerTest, NextTickLoopingAndFirstDelay)
{
	FTimerManager Timers;
	TArray<FString> Calls;
	FTimerHandle Looping;
	// The last argument is the delay before the first call only. After that the timer repeats at
	// its rate of 1 s.
	Timers.SetTimer(Looping, [&] { Calls.push_back("loop"); }, 1.f, true, 0.5f);
	const FTimerHandle Next = Timers.SetTimerForNextTick([&] {
		Calls.push_back("next");
		// Set from inside a tick: runs at the following one, not this one.
		Timers.SetTimerForNextTick([&] { Calls.push_back("next-of-next"); });
	});
	EXPECT_TRUE(Timers.IsTimerActive(Next));
	EXPECT_FLOAT_EQ(Timers.GetTimerRemaining(Looping), 0.5f);

	// Next-tick timers do not wait for time to pass, so a tick of zero seconds runs them while the
	// looping timer stays where it is.
	Timers.Tick(0.f);
	EXPECT_EQ(Calls, (TArray<FString>{"next"}));
	EXPECT_FALSE(Timers.IsTimerActive(Next)) << "a one-shot timer is done once it fired";
	Timers.Tick(0.f);
	EXPECT_EQ(Calls, (TArray<FString>{"next", "next-of-next"}));

	Timers.Tick(0.5f); // first call after the first delay
	EXPECT_EQ(Calls.size(), 3u);
	EXPECT_FLOAT_EQ(Timers.GetTimerRemaining(Looping), 1.f);
	EXPECT_FLOAT_EQ(Timers.GetTimerRate(Looping), 1.f);
	// With 1 s left, calls fall due after 1, 2 and 3 s. The next is due after 4 s, so 4 - 3.2 =
	// 0.8 s remain.
	Timers.Tick(3.2f); // fell three periods behind: three calls
	EXPECT_EQ(Calls.size(), 6u);
	EXPECT_NEAR(Timers.GetTimerRemaining(Looping), 0.8f, 1e-5);
	EXPECT_TRUE(Timers.IsTimerActive(Looping));
}

TEST(TimerManagerTest, ClearingAndReplacing)
{
	FTimerManager Timers;
	int32 SelfCalls = 0;
	int32 VictimCalls = 0;
	FTimerHandle Self;
	FTimerHandle Victim;
	// Both due in the same tick; the first clears itself and the second.
	Timers.SetTimer(Self, [&] {
		++SelfCalls;
		EXPECT_TRUE(Timers.IsTimerActive(Self)) << "a looping timer is active in its own callback";
		Timers.ClearTimer(Self);
		Timers.ClearTimer(Victim);
	}, 1.f, true);
	Timers.SetTimer(Victim, [&] { ++VictimCalls; }, 1.f, false);
	// Five periods pass at once, so without the clear Self would be called five times. Both timers
	// are first due at 1 s, and Self, set first, runs before Victim.
	Timers.Tick(5.f);
	EXPECT_EQ(SelfCalls, 1) << "cleared during its callback: no catch-up calls";
	EXPECT_EQ(VictimCalls, 0);
	// ClearTimer also resets the handle it is given, not just the timer behind it.
	EXPECT_FALSE(Self.IsValid());
	EXPECT_FALSE(Timers.IsTimerActive(Victim));

	// Setting through a used handle replaces the timer; a rate of 0 only clears it.
	FTimerHandle Handle;
	int32 OldCalls = 0;
	int32 NewCalls = 0;
	Timers.SetTimer(Handle, [&] { ++OldCalls; }, 1.f, false);
	// A copy of the old handle, to show that it does not refer to the replacement.
	const FTimerHandle First = Handle;
	Timers.SetTimer(Handle, [&] { ++NewCalls; }, 2.f, false);
	EXPECT_NE(Handle, First);
	EXPECT_FALSE(Timers.IsTimerActive(First));
	// Long enough for both: the old timer would have fired at 1 s, so OldCalls staying 0 proves it
	// was replaced.
	Timers.Tick(2.f);
	EXPECT_EQ(OldCalls, 0);
	EXPECT_EQ(NewCalls, 1);
	Timers.SetTimer(Handle, [&] { ++NewCalls; }, 1.f, false);
	// The timer set just above never fires, because this call clears it and sets nothing new.
	Timers.SetTimer(Handle, [&] { ++NewCalls; }, 0.f, false);
	EXPECT_FALSE(Handle.IsValid());
	Timers.Tick(5.f);
	EXPECT_EQ(NewCalls, 1);

	// A one-shot timer re-armed from its own callback runs again later.
	FTimerHandle Rearm;
	int32 RearmCalls = 0;
	// A named std::function, so that the lambda can refer to itself. It is captured by reference
	// and must outlive the timers that call it, while each SetTimer gets its own copy.
	std::function<void()> Callback = [&] {
		if (++RearmCalls < 3)
		{
			Timers.SetTimer(Rearm, TFunction<void()>(Callback), 1.f, false);
		}
	};
	Timers.SetTimer(Rearm, TFunction<void()>(Callback), 1.f, false);
	// Ten seconds would cover all three calls if the time left over in this tick counted for the
	// re-armed timer.
	Timers.Tick(10.f);
	EXPECT_EQ(RearmCalls, 1) << "the new timer starts counting at the next tick";
	Timers.Tick(1.f);
	Timers.Tick(1.f);
	EXPECT_EQ(RearmCalls, 3);
	// The third call did not re-arm the timer, so a further second changes nothing.
	Timers.Tick(1.f);
	EXPECT_EQ(RearmCalls, 3);
	EXPECT_FALSE(Timers.IsTimerActive(Rearm));
}

TEST(TimerManagerTest, ObjectTimersDieWithTheirObject)
{
	const FScopedTestProject Project;
	FTimerManager Timers;
	UTestTimerTarget* Alive = NewObject<UTestTimerTarget>();
	UTestTimerTarget* Doomed = NewObject<UTestTimerTarget>();
	UTestTimerTarget* Cleared = NewObject<UTestTimerTarget>();
	// Without this nothing would hold Alive, since a timer bound to an object does not keep it
	// from being collected.
	TStrongObjectPtr<UTestTimerTarget> KeepAlive(Alive);
	FTimerHandle A, B, C;
	Timers.SetTimer(A, Alive, &UTestTimerTarget::Fire, 1.f, true);
	Timers.SetTimer(B, Doomed, &UTestTimerTarget::Fire, 1.f, true);
	Timers.SetTimer(C, FTimerDelegate::CreateUObject(Cleared, &UTestTimerTarget::Fire), 1.f, true);
	// Finds the timer by its bound object, even though it was set through a delegate and not a
	// method pointer.
	Timers.ClearAllTimersForObject(Cleared);
	EXPECT_FALSE(Timers.IsTimerActive(C));
	// Makes the object invalid at once, without waiting for a collection, so the next tick already
	// has to notice it.
	Doomed->MarkAsGarbage();
	Timers.Tick(1.f);
	EXPECT_EQ(Alive->Calls, 1);
	EXPECT_FALSE(Timers.IsTimerActive(B)) << "its object is gone: dropped without a call";
	// Alive is still held by KeepAlive here, while nothing in this test holds the other two.
	CollectGarbage();
}

TEST(WorldTest, WorldTimersFollowWorldTimeAndActors)
{
	const FScopedTestProject Project;
	EngineTest::FScopedScenario Scenario("WorldTimers");
	FEngineLoop Loop;
	ASSERT_TRUE(Loop.Init());
	UWorld* World = Loop.GetWorld();
	ATestActor* Actor = World->SpawnActor<ATestActor>();
	FTimerHandle Handle;
	// The actor returns its world's timer manager, the same one that is asked about the handle at
	// the end.
	Actor->GetWorldTimerManager().SetTimer(Handle, Actor, &ATestActor::OnTimer, 1.f, true);
	World->GetWorldSettings()->SetTimeDilation(0.5f);
	Loop.RunFrames(4, 0.5); // two seconds of real time, one of world time
	EXPECT_EQ(EventsWith("Timer:").size(), 1u);
	World->SetPaused(true);
	// Five seconds of real time, enough for several calls if the timers followed real time.
	Loop.RunFrames(10, 0.5);
	EXPECT_EQ(EventsWith("Timer:").size(), 1u) << "paused worlds hold their timers";
	World->SetPaused(false);
	World->GetWorldSettings()->SetTimeDilation(1.f);
	// Back at normal speed, two frames of 0.5 s make the full second up to the second call.
	Loop.RunFrames(2, 0.5);
	EXPECT_EQ(EventsWith("Timer:").size(), 2u);
	Actor->Destroy();
	// Checked without running a frame, so Destroy itself has to clear the timer.
	EXPECT_FALSE(World->GetTimerManager().IsTimerActive(Handle)) << "an actor's timers end with its play";
}
