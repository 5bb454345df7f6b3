/*
 * Exercises handing work between threads: tasks posted to the game thread wait in a queue that a
 * frame drains, pool tasks run elsewhere and post their results back, and a critical section
 * admits one thread at a time. The tests join their threads or wait for the pool before reading
 * plain variables those threads wrote.
 */
#include "Async/Async.h"
#include "Async/GameThreadTaskQueue.h"
#include "Async/QueuedThreadPool.h"
#include "CoreGlobals.h"
#include "HAL/CriticalSection.h"
#include "Math/UnrealMathUtility.h"
#include "Misc/CoreFrame.h"
#include "Misc/ScopeLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

TEST(GameThreadTaskTest, PostedWorkRunsOnTheGameThreadAtTheNextFrame)
{
	std::vector<int32> Order;
	bool bRanOnGameThread = false;
	std::thread Poster([&] {
		AsyncTask(ENamedThreads::GameThread, [&] {
			bRanOnGameThread = IsInGameThread();
			Order.push_back(1);
			// Posted while the queue drains: waits for the frame after.
			AsyncTask(ENamedThreads::GameThread, [&] { Order.push_back(3); });
		});
		AsyncTask(ENamedThreads::GameThread, [&] { Order.push_back(2); });
	});
	Poster.join();
	// Both tasks are posted by now, and an empty list shows that posting does not run them on the
	// spot.
	EXPECT_TRUE(Order.empty());

	FCoreFrame::RunFrames(1, 0.016);
	EXPECT_TRUE(bRanOnGameThread);
	EXPECT_EQ(Order, (std::vector<int32>{1, 2}));
	FCoreFrame::RunFrames(1, 0.016);
	EXPECT_EQ(Order, (std::vector<int32>{1, 2, 3}));
	EXPECT_EQ(FGameThreadTaskQueue::Get().Num(), 0);
}

TEST(ThreadPoolTest, BackgroundWorkHandsItsResultBackToTheGameThread)
{
	std::atomic<int32> OffGameThread{0};
	std::atomic<int32> Sum{0};
	std::vector<int32> Delivered;
	for (int32 I = 1; I <= 20; ++I)
	{
		AsyncTask(ENamedThreads::AnyBackgroundThreadNormalTask, [&, I] {
			OffGameThread += IsInGameThread() ? 0 : 1;
			Sum += I;
			AsyncTask(ENamedThreads::GameThread, [&, I] { Delivered.push_back(I); });
		});
	}
	// An idle pool has run all 20 tasks, so their 20 game-thread tasks are queued before the frame
	// below.
	ASSERT_TRUE(GThreadPool->WaitForIdle());
	EXPECT_EQ(OffGameThread.load(), 20);
	// 1 + 2 + ... + 20 = 20 * 21 / 2 = 210.
	EXPECT_EQ(Sum.load(), 210);
	EXPECT_TRUE(Delivered.empty());
	FCoreFrame::RunFrames(1, 0.016);
	EXPECT_EQ(Delivered.size(), 20u);

	TFuture<int32> Answer = Async(EAsyncExecution::ThreadPool, [] { return 6 * 7; });
	EXPECT_EQ(Answer.Get(), 42);
	EXPECT_TRUE(Answer.IsReady());
}

namespace
{
// Records which of its two endings a work item had; the flags are atomic because a pool thread may
// set them.
struct FRecordedWork : IQueuedWork
{
	std::atomic<bool> bRan{false};
	std::atomic<bool> bAbandoned{false};
	std::function<void()> OnRun;
	std::function<void()> OnAbandon;
	void DoThreadedWork() override
	{
		if (OnRun)
		{
			OnRun();
		}
		// Set after OnRun returns, so it proves the work finished and not merely started.
		bRan = true;
	}
	void Abandon() override
	{
		bAbandoned = true;
		if (OnAbandon)
		{
			OnAbandon();
		}
	}
};
} // namespace

TEST(ThreadPoolTest, DestroyFinishesRunningWorkAndAbandonsTheRest)
{
	FQueuedThreadPool Pool;
	ASSERT_TRUE(Pool.Create(1));
	EXPECT_FALSE(Pool.Create(1));
	EXPECT_EQ(Pool.GetNumThreads(), 1);

	std::mutex GateMutex;
	std::condition_variable GateCv;
	bool bGateOpen = false, bRunning = false;
	FRecordedWork Running, Queued, Retracted;
	Running.OnRun = [&] {
		std::unique_lock Lock(GateMutex);
		bRunning = true;
		GateCv.notify_all();
		GateCv.wait(Lock, [&] { return bGateOpen; });
	};
	// Destroy abandons queued work before it joins the workers; the running
	// work may finish only then, which proves it was waited for.
	Queued.OnAbandon = [&] {
		std::lock_guard Lock(GateMutex);
		bGateOpen = true;
		GateCv.notify_all();
	};
	Pool.AddQueuedWork(&Running);
	{
		std::unique_lock Lock(GateMutex);
		// Without this wait Running might still sit in the queue, and Destroy would abandon it
		// instead of letting it finish.
		GateCv.wait(Lock, [&] { return bRunning; });
	}
	Pool.AddQueuedWork(&Queued);
	Pool.AddQueuedWork(&Retracted);
	// The running item counts as pending along with the two queued ones.
	EXPECT_EQ(Pool.GetNumPendingWork(), 3);
	EXPECT_TRUE(Pool.RetractQueuedWork(&Retracted));
	EXPECT_FALSE(Pool.RetractQueuedWork(&Retracted));

	Pool.Destroy();
	EXPECT_TRUE(Running.bRan);
	EXPECT_FALSE(Running.bAbandoned);
	EXPECT_FALSE(Queued.bRan);
	EXPECT_TRUE(Queued.bAbandoned);
	EXPECT_FALSE(Retracted.bRan || Retracted.bAbandoned);

	FRecordedWork Late;
	Pool.AddQueuedWork(&Late);
	EXPECT_TRUE(Late.bAbandoned);
	EXPECT_FALSE(Pool.AddTask([] {}));
	Pool.Destroy(); // twice is fine
}

TEST(CriticalSectionTest, OneThreadAtATimeAndTheHolderMayTakeItAgain)
{
	FCriticalSection Section;
	int32 Inside = 0;
	int32 MostInside = 0;
	std::vector<std::thread> Threads;
	for (int32 Index = 0; Index < 4; ++Index)
	{
		Threads.emplace_back([&] {
			for (int32 Round = 0; Round < 200; ++Round)
			{
				FScopeLock Outer(&Section);
				// A lock that its holder could not take again would deadlock here.
				FScopeLock Again(&Section);
				// Two threads inside at once would raise Inside to 2, and MostInside would keep
				// that.
				MostInside = FMath::Max(MostInside, ++Inside);
				--Inside;
			}
		});
	}
	for (std::thread& Thread : Threads)
	{
		Thread.join();
	}
	EXPECT_EQ(MostInside, 1);

	// Held by another thread, TryLock fails; free again, it succeeds.
	Section.Lock();
	bool bTaken = true;
	// Tried from another thread, since the holder itself would succeed.
	std::thread([&] { bTaken = Section.TryLock(); }).join();
	EXPECT_FALSE(bTaken);
	Section.Unlock();
	std::thread([&] {
		bTaken = Section.TryLock();
		if (bTaken)
		{
			Section.Unlock();
		}
	}).join();
	EXPECT_TRUE(bTaken);
}
