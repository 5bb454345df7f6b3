/*
 * Checks the ticker, the frame loop with its clocks, on-screen messages and memory statistics.
 * Ticker tests mostly step a local ticker by hand with chosen frame times, so the expected calls
 * can be counted exactly. The frame test runs whole frames under a test clock and checks that
 * clock, application time, core ticker and frame counter advance together. Much of the other state
 * is process-wide, so tests that bind listeners or install a source there undo it before they end.
 */
#include "Containers/Ticker.h"
#include "CoreGlobals.h"
#include "HAL/PlatformMemory.h"
#include "HAL/PlatformTime.h"
#include "Misc/App.h"
#include "Misc/CoreDelegates.h"
#include "Misc/CoreFrame.h"
#include "Misc/OnScreenDebugMessages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// An object whose liveness a test controls, as the object system would report it.
struct FMortalListener
{
	// Shared so that a weak reference can hold the flag itself and need not touch the listener to
	// learn whether it is alive.
	std::shared_ptr<bool> bAlive = std::make_shared<bool>(true);
	int32 Calls = 0;
	bool Tick(float)
	{
		++Calls;
		// Asks to stay registered, so if the ticker drops this callback, the return value was not
		// the cause.
		return true;
	}
};
FDelegateWeakRef DelegateWeakRefOf(const FMortalListener* Listener)
{
	FDelegateWeakRef Ref;
	Ref.IsAlive = [Alive = Listener->bAlive] { return *Alive; };
	return Ref;
}
} // namespace

TEST(FTSTickerTest, FalseEndsACallbackTrueKeepsIt)
{
	FTSTicker Ticker;
	int32 OneShot = 0, Repeating = 0;
	const FTSTicker::FDelegateHandle OneShotHandle = Ticker.AddTicker("OneShot", 0.f, [&](float) { ++OneShot; return false; });
	const FTSTicker::FDelegateHandle RepeatingHandle = Ticker.AddTicker("Repeating", 0.f, [&](float) { ++Repeating; return true; });
	EXPECT_TRUE(OneShotHandle.IsValid());
	EXPECT_EQ(Ticker.CountTickersNamed("OneShot"), 1);

	for (int32 I = 0; I < 3; ++I)
	{
		Ticker.Tick(0.016f);
	}
	EXPECT_EQ(OneShot, 1);
	EXPECT_EQ(Repeating, 3);
	// The handle is const and was not passed to any call, yet it turns invalid: validity reflects
	// the callback's registration, not a value stored at creation.
	EXPECT_FALSE(OneShotHandle.IsValid());
	EXPECT_TRUE(RepeatingHandle.IsValid());
	EXPECT_EQ(Ticker.GetNumTickers(), 1);

	// Removal is static and needs no ticker, as the handle alone leads to the callback.
	FTSTicker::RemoveTicker(RepeatingHandle);
	EXPECT_FALSE(RepeatingHandle.IsValid());
	Ticker.Tick(0.016f);
	EXPECT_EQ(Repeating, 3);
	FTSTicker::RemoveTicker(RepeatingHandle); // stale: nothing
	FTSTicker::RemoveTicker(FTSTicker::FDelegateHandle());
}

TEST(FTSTickerTest, DelayGathersFrameTimeAndPassesIt)
{
	// With delay 0.25 and step 0.1 the gathered time is 0.3 on tick 3, which fires and passes 0.3.
	// Counting then restarts from zero, giving tick 6; carrying the extra 0.05 over would fire on
	// tick 5. A negative delay acts like zero.
	struct FCase
	{
		float Delay;
		float Step;
		std::vector<int32> FiringTicks; // 1-based, within 7 ticks
		float Elapsed;
	} Cases[] = {
		{0.f, 0.1f, {1, 2, 3, 4, 5, 6, 7}, 0.1f},
		{0.25f, 0.1f, {3, 6}, 0.3f},
		{0.3f, 0.1f, {3, 6}, 0.3f}, // 3 x 0.1f falls just short of 0.3f in exact arithmetic
		{1.f, 0.5f, {2, 4, 6}, 1.f},
		{-1.f, 0.2f, {1, 2, 3, 4, 5, 6, 7}, 0.2f},
	};
	for (const FCase& C : Cases)
	{
		FTSTicker Ticker;
		std::vector<int32> Fired;
		std::vector<float> Passed;
		// Declared outside the loop because the callback captures it by reference to record the
		// tick it runs in.
		int32 TickIndex = 0;
		Ticker.AddTicker("Delayed", C.Delay, [&](float Elapsed) {
			Fired.push_back(TickIndex);
			Passed.push_back(Elapsed);
			return true;
		});
		for (TickIndex = 1; TickIndex <= 7; ++TickIndex)
		{
			Ticker.Tick(C.Step);
		}
		EXPECT_EQ(Fired, C.FiringTicks) << "delay " << C.Delay;
		for (float E : Passed)
		{
			EXPECT_NEAR(E, C.Elapsed, 1e-5) << "delay " << C.Delay;
		}
	}
}

TEST(FTSTickerTest, RemovalDuringTickTakesEffectAtOnce)
{
	FTSTicker Ticker;
	std::vector<std::string> Calls;
	// Both handles exist before the first lambda so that it can capture them by reference. Victim
	// is assigned only afterwards, which is fine as long as no tick runs in between.
	FTSTicker::FDelegateHandle Self, Victim;
	Self = Ticker.AddTicker("Self", 0.f, [&](float) {
		Calls.push_back("Self");
		FTSTicker::RemoveTicker(Self); // removes itself, then asks to stay: removal wins
		FTSTicker::RemoveTicker(Victim); // another one, due later in this tick
		return true;
	});
	Victim = Ticker.AddTicker("Victim", 0.f, [&](float) { Calls.push_back("Victim"); return true; });
	Ticker.AddTicker("Other", 0.f, [&](float) { Calls.push_back("Other"); return true; });

	Ticker.Tick(0.1f);
	Ticker.Tick(0.1f);
	// Self runs once and Victim not at all, while Other runs in both ticks: removing entries in
	// the middle of a tick must not make the ticker skip those behind them.
	EXPECT_EQ(Calls, (std::vector<std::string>{"Self", "Other", "Other"}));
	EXPECT_FALSE(Self.IsValid());
	EXPECT_FALSE(Victim.IsValid());
	EXPECT_EQ(Ticker.GetNumTickers(), 1);
}

TEST(FTSTickerTest, CallbackAddedDuringTickStartsAtTheNextTick)
{
	FTSTicker Ticker;
	std::vector<float> AddedCalls;
	Ticker.AddTicker("Adder", 0.f, [&](float) {
		// Adds to the ticker while it is going through its callbacks, so the addition must not
		// disturb that pass.
		Ticker.AddTicker("Added", 0.f, [&](float Delta) { AddedCalls.push_back(Delta); return false; });
		return false;
	});
	Ticker.Tick(0.1f);
	EXPECT_TRUE(AddedCalls.empty());
	EXPECT_EQ(Ticker.CountTickersNamed("Added"), 1);
	Ticker.Tick(0.25f);
	ASSERT_EQ(AddedCalls.size(), 1u);
	// The new callback receives only the second tick's 0.25, not the 0.1 of the tick in which it
	// was added.
	EXPECT_FLOAT_EQ(AddedCalls[0], 0.25f);
}

TEST(FTSTickerTest, DeadObjectBindingIsDroppedWithoutACall)
{
	FTSTicker Ticker;
	FMortalListener Listener;
	const FTSTicker::FDelegateHandle Handle =
		Ticker.AddTicker(FTickerDelegate::CreateUObject(&Listener, &FMortalListener::Tick));
	Ticker.Tick(0.1f);
	EXPECT_EQ(Listener.Calls, 1);
	*Listener.bAlive = false;
	// The listener still exists in memory and only its flag says dead, so a wrong call would show
	// in the count rather than crash.
	Ticker.Tick(0.1f);
	EXPECT_EQ(Listener.Calls, 1);
	EXPECT_FALSE(Handle.IsValid());
}

TEST(FTSTickerTest, RemovalFromAnotherThreadWaitsForTheRunningCallback)
{
	FTSTicker Ticker;
	// The first two flags line the threads up: the callback signals that it runs, the remover
	// answers just before it calls RemoveTicker, and the callback then lingers for 30 ms so that
	// the removal overlaps it.
	std::atomic<bool> bStarted{false}, bRemoverReady{false}, bFinished{false}, bFinishedSeenByRemover{false};
	FTSTicker::FDelegateHandle Handle = Ticker.AddTicker("Slow", 0.f, [&](float) {
		bStarted = true;
		while (!bRemoverReady)
		{
			std::this_thread::yield();
		}
		// The remover is now calling RemoveTicker; it must not return before this callback does.
		std::this_thread::sleep_for(std::chrono::milliseconds(30));
		bFinished = true;
		return true;
	});
	std::thread Remover([&] {
		while (!bStarted)
		{
			std::this_thread::yield();
		}
		bRemoverReady = true;
		FTSTicker::RemoveTicker(Handle);
		// Read right after RemoveTicker returns; had the removal not waited, the callback would
		// most likely still be asleep and this would be false.
		bFinishedSeenByRemover = bFinished.load();
	});
	Ticker.Tick(0.1f);
	Remover.join();
	EXPECT_TRUE(bFinishedSeenByRemover);
	// The callback returned true, so only the removal can have emptied the ticker.
	EXPECT_EQ(Ticker.GetNumTickers(), 0);
}

TEST(FCoreFrameTest, FramesDriveAppTimeTickerClockAndCounter)
{
	FScopedTestClock Clock;
	const double StartClock = FPlatformTime::Seconds();
	EXPECT_DOUBLE_EQ(StartClock, Clock.Now());
	// Application time and the frame counter carry over from earlier tests, so everything below is
	// measured from these starting values.
	const double StartAppTime = FApp::GetCurrentTime();
	const uint64 StartFrame = GFrameCounter;

	int32 Begins = 0, Ends = 0, Fired = 0;
	const FDelegateHandle BeginHandle = FCoreDelegates::OnBeginFrame.AddLambda([&] { ++Begins; });
	const FDelegateHandle EndHandle = FCoreDelegates::OnEndFrame.AddLambda([&] {
		// The counter moves on after the end-of-frame listeners.
		EXPECT_EQ(GFrameCounter, StartFrame + uint64(Ends));
		// Raised after the check: at the end of the first frame Ends is 0 and the counter must
		// still equal StartFrame.
		++Ends;
	});
	double SecondsAtFire = 0.0;
	const FTSTicker::FDelegateHandle Handle = FTSTicker::GetCoreTicker().AddTicker("EverySecond", 1.f, [&](float Elapsed) {
		++Fired;
		SecondsAtFire = FPlatformTime::Seconds();
		EXPECT_NEAR(Elapsed, 1.f, 1e-5);
		return true;
	});

	// 25 frames of 0.1 s make 2.5 s, so the one-second callback fires twice with half a second
	// left over. Its last reading is 2.0 and not 1.9, which means the clock moves before the
	// tickers run within a frame.
	FCoreFrame::RunFrames(25, 0.1);
	EXPECT_EQ(Fired, 2);
	EXPECT_NEAR(SecondsAtFire - StartClock, 2.0, 1e-9);
	EXPECT_NEAR(FPlatformTime::Seconds() - StartClock, 2.5, 1e-9);
	EXPECT_NEAR(FApp::GetCurrentTime() - StartAppTime, 2.5, 1e-9);
	EXPECT_DOUBLE_EQ(FApp::GetDeltaTime(), 0.1);
	EXPECT_EQ(GFrameCounter, StartFrame + 25);
	EXPECT_EQ(Begins, 25);
	EXPECT_EQ(Ends, 25);
	EXPECT_FALSE(FCoreFrame::IsInFrame());

	// A long wait in one line; the ticker sees it only through frames.
	Clock.Advance(15.0);
	EXPECT_NEAR(FPlatformTime::Seconds() - StartClock, 17.5, 1e-9);
	// A negative step is ignored, so time under the test clock does not run backwards.
	Clock.Advance(-5.0);
	EXPECT_NEAR(FPlatformTime::Seconds() - StartClock, 17.5, 1e-9);
	{
		// A nested clock takes over while it lives; the outer one then resumes at its own reading,
		// untouched by the 50.
		FScopedTestClock Inner(50.0);
		EXPECT_DOUBLE_EQ(FPlatformTime::Seconds(), 50.0);
	}
	EXPECT_NEAR(FPlatformTime::Seconds() - StartClock, 17.5, 1e-9);

	// The core ticker and the delegates outlive this test, while the lambdas refer to its locals,
	// so all three must go before it returns.
	FTSTicker::RemoveTicker(Handle);
	FCoreDelegates::OnBeginFrame.Remove(BeginHandle);
	FCoreDelegates::OnEndFrame.Remove(EndHandle);
}

TEST(FCoreFrameTest, RealClockIsBackWithoutATestClock)
{
	EXPECT_FALSE(FPlatformTime::IsTestClockActive());
	const double A = FPlatformTime::Seconds();
	const double B = FPlatformTime::Seconds();
	EXPECT_LE(A, B);
	EXPECT_TRUE(IsInGameThread());
	// Starts as true so that the check below fails unless the worker really wrote its answer; the
	// join makes that write visible here.
	bool bWorkerIsGameThread = true;
	std::thread([&] { bWorkerIsGameThread = IsInGameThread(); }).join();
	EXPECT_FALSE(bWorkerIsGameThread);
}

class FOnScreenMessagesTest : public testing::Test
{
protected:
	void SetUp() override { FOnScreenDebugMessages::Get().Clear(); }
	void TearDown() override { FOnScreenDebugMessages::Get().Clear(); }
	FOnScreenDebugMessages& Messages = FOnScreenDebugMessages::Get();
};

TEST_F(FOnScreenMessagesTest, KeyedMessageReplacesInPlaceAndUnkeyedAdds)
{
	std::vector<std::string> Announced;
	const FDelegateHandle Listener =
		Messages.OnMessageAdded().AddLambda([&](const FOnScreenDebugMessage& M) { Announced.push_back(M.Text); });

	Messages.AddMessage(7, 5.f, FColor::Red, "first");
	// The key uint64(-1) means no key: each such message is added as a new entry, even with the
	// same text, and cannot be removed by key.
	Messages.AddMessage(uint64(-1), 5.f, FColor::White, "loose");
	Messages.AddMessage(uint64(-1), 5.f, FColor::White, "loose");
	FCoreFrame::RunFrames(10, 0.1);
	// One second of frames has passed, so the first message is not new any more. Reusing key 7
	// keeps its place at the front but resets its displayed time to 0, and the replacement is
	// announced like an addition.
	Messages.AddMessage(7, 2.f, FColor::Yellow, "second");

	const TArray<FOnScreenDebugMessage> Shown = Messages.GetMessages();
	ASSERT_EQ(Shown.size(), 3u);
	EXPECT_EQ(Shown[0].Text, "second");
	EXPECT_EQ(Shown[0].DisplayColor, FColor::Yellow);
	EXPECT_DOUBLE_EQ(Shown[0].CurrentTimeDisplayed, 0.0);
	EXPECT_EQ(Shown[1].Text, "loose");
	EXPECT_EQ(Announced, (std::vector<std::string>{"first", "loose", "loose", "second"}));
	EXPECT_TRUE(Messages.RemoveMessage(7));
	EXPECT_FALSE(Messages.RemoveMessage(7));
	EXPECT_FALSE(Messages.RemoveMessage(uint64(-1)));
	Messages.OnMessageAdded().Remove(Listener);
}

TEST_F(FOnScreenMessagesTest, MessagesExpireAfterTheirTime)
{
	Messages.AddMessage(1, 2.f, FColor::White, "two seconds");
	// A time of 0 still lasts until the next frame has run.
	Messages.AddMessage(2, 0.f, FColor::White, "one frame");
	FCoreFrame::RunFrames(1, 0.1);
	EXPECT_FALSE(Messages.FindMessage(2).has_value());
	// After 19 frames the age is 1.9 s and the message remains; the twentieth brings it to 2.0 and
	// removes it.
	FCoreFrame::RunFrames(18, 0.1);
	ASSERT_TRUE(Messages.FindMessage(1).has_value());
	EXPECT_NEAR(Messages.FindMessage(1)->CurrentTimeDisplayed, 1.9, 1e-9);
	FCoreFrame::RunFrames(1, 0.1);
	EXPECT_EQ(Messages.Num(), 0);
}

TEST(PlatformMemoryTest, ReadsTheProcessOrTheInstalledSource)
{
	const FPlatformMemoryStats System = FPlatformMemory::GetStats();
	EXPECT_GT(System.UsedPhysical, 0u);
	EXPECT_GE(System.TotalPhysical, System.UsedPhysical);
	FPlatformMemory::SetStatsSource([] {
		FPlatformMemoryStats Stats;
		Stats.UsedPhysical = 42;
		return Stats;
	});
	EXPECT_EQ(FPlatformMemory::GetStats().UsedPhysical, 42u);
	// Null brings back the process's own figures. The source is process-wide, so leaving the fixed
	// one in place would affect later readers.
	FPlatformMemory::SetStatsSource(nullptr);
	EXPECT_GT(FPlatformMemory::GetStats().UsedPhysical, 42u);
}
