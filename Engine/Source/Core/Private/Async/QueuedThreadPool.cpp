/*
 * Runs queued work on a fixed set of worker threads, taking the lowest-numbered priority first and
 * the oldest work within it. AddTask wraps a function as a self-deleting work item and hands it to
 * AddQueuedWork, which wakes one worker. A single mutex guards the queues, counters and state
 * flags; it is released while work runs, so work may post more work. Once Destroy has stopped a
 * running pool, Create refuses to start it again. The shared pool is built by the first call to
 * GetGlobalThreadPool.
 */
#include "Async/QueuedThreadPool.h"

#include "Logging/LogMacros.h"
#include "Misc/AssertionMacros.h"
#include "Misc/OutputDevice.h"
#include "Async/GameThreadTaskQueue.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

DEFINE_LOG_CATEGORY_STATIC(LogThreadPool, Log, All)

namespace
{
// Sizes the queue array, so Lowest must keep the highest value in the enum.
constexpr int32 NumPriorities = int32(EQueuedWorkPriority::Lowest) + 1;

/** A function as pool work; deletes itself once run or abandoned. */
class FFunctionWork final : public IQueuedWork
{
public:
	explicit FFunctionWork(TFunction<void()> InFunction) : Function(std::move(InFunction)) {}
	void DoThreadedWork() override
	{
		Function();
		delete this;
	}
	void Abandon() override { delete this; }

private:
	TFunction<void()> Function;
};

// Set by each worker as it starts. IsWorkerThread compares it with its own pool, so a worker of
// another pool does not count.
thread_local const FQueuedThreadPool::FImpl* GCurrentWorkerPool = nullptr;
} // namespace

struct FQueuedThreadPool::FImpl
{
	mutable std::mutex Mutex;
	std::condition_variable WorkAvailable;
	std::condition_variable Idle;
	std::deque<IQueuedWork*> Queues[NumPriorities];
	std::vector<std::thread> Threads;
	int32 NumRunning = 0;
	int32 NumQueued = 0;
	bool bRunning = false;
	bool bStopping = false;

	void WorkerLoop()
	{
		GCurrentWorkerPool = this;
		std::unique_lock Lock(Mutex);
		for (;;)
		{
			// The predicate covers spurious wakeups and work queued before the wait began.
			// Stopping is tested before any pop, so a stopping pool takes no further work.
			WorkAvailable.wait(Lock, [this] { return bStopping || NumQueued > 0; });
			if (bStopping)
			{
				return;
			}
			IQueuedWork* Work = PopLocked();
			++NumRunning;
			// NumRunning was raised before the lock is released, so WaitForIdle cannot see an idle
			// pool between the pop and the end of the work.
			Lock.unlock();
			Work->DoThreadedWork();
			// Work may have deleted itself by now, as FFunctionWork does, so it must not be
			// touched again.
			Lock.lock();
			--NumRunning;
			if (NumRunning == 0 && NumQueued == 0)
			{
				Idle.notify_all();
			}
		}
	}

	IQueuedWork* PopLocked()
	{
		for (std::deque<IQueuedWork*>& Queue : Queues)
		{
			if (!Queue.empty())
			{
				IQueuedWork* Work = Queue.front();
				Queue.pop_front();
				--NumQueued;
				return Work;
			}
		}
		return nullptr;
	}
};

FQueuedThreadPool* FQueuedThreadPool::Allocate()
{
	return new FQueuedThreadPool();
}

FQueuedThreadPool::FQueuedThreadPool() : Impl(new FImpl)
{
}

FQueuedThreadPool::~FQueuedThreadPool()
{
	Destroy();
	delete Impl;
}

bool FQueuedThreadPool::Create(uint32 InNumQueuedThreads, uint32 /*StackSize*/, const TCHAR* /*Name*/)
{
	std::lock_guard Lock(Impl->Mutex);
	if (Impl->bRunning || Impl->bStopping || InNumQueuedThreads == 0)
	{
		return false;
	}
	Impl->bRunning = true;
	for (uint32 I = 0; I < InNumQueuedThreads; ++I)
	{
		Impl->Threads.emplace_back([this] { Impl->WorkerLoop(); });
	}
	return true;
}

void FQueuedThreadPool::Destroy()
{
	if (IsWorkerThread())
	{
		ensureMsgf(false, "a thread pool cannot be destroyed from one of its own workers");
		return;
	}
	std::vector<IQueuedWork*> Abandoned;
	std::vector<std::thread> Threads;
	{
		std::lock_guard Lock(Impl->Mutex);
		if (!Impl->bRunning)
		{
			return;
		}
		Impl->bRunning = false;
		Impl->bStopping = true;
		for (std::deque<IQueuedWork*>& Queue : Impl->Queues)
		{
			Abandoned.insert(Abandoned.end(), Queue.begin(), Queue.end());
			Queue.clear();
		}
		Impl->NumQueued = 0;
		// The threads are moved out and joined after the lock is released, because a worker needs
		// the mutex to leave its loop.
		Threads.swap(Impl->Threads);
	}
	Impl->WorkAvailable.notify_all();
	for (IQueuedWork* Work : Abandoned)
	{
		Work->Abandon();
	}
	for (std::thread& Thread : Threads)
	{
		Thread.join(); // running work finishes first
	}
	std::lock_guard Lock(Impl->Mutex);
	Impl->NumRunning = 0;
	Impl->Idle.notify_all();
}

void FQueuedThreadPool::AddQueuedWork(IQueuedWork* InQueuedWork, EQueuedWorkPriority InPriority)
{
	if (!InQueuedWork)
	{
		return;
	}
	{
		std::lock_guard Lock(Impl->Mutex);
		if (Impl->bRunning)
		{
			Impl->Queues[std::clamp(int32(InPriority), 0, NumPriorities - 1)].push_back(InQueuedWork);
			++Impl->NumQueued;
			Impl->WorkAvailable.notify_one();
			return;
		}
	}
	// The lock is already released here, so Abandon may call back into the pool.
	UE_LOG(LogThreadPool, Warning, "Work added to a thread pool that is not running; abandoned.");
	InQueuedWork->Abandon();
}

// Takes back work that is still queued; the pool then neither runs nor abandons it, so it is the
// caller's again. False means it was not in a queue, for example because a worker has already
// taken it.
bool FQueuedThreadPool::RetractQueuedWork(IQueuedWork* InQueuedWork)
{
	std::lock_guard Lock(Impl->Mutex);
	for (std::deque<IQueuedWork*>& Queue : Impl->Queues)
	{
		auto It = std::find(Queue.begin(), Queue.end(), InQueuedWork);
		if (It != Queue.end())
		{
			Queue.erase(It);
			--Impl->NumQueued;
			if (Impl->NumQueued == 0 && Impl->NumRunning == 0)
			{
				Impl->Idle.notify_all();
			}
			return true;
		}
	}
	return false;
}

bool FQueuedThreadPool::AddTask(TFunction<void()> Task, EQueuedWorkPriority InPriority)
{
	if (!Task)
	{
		return false;
	}
	{
		std::lock_guard Lock(Impl->Mutex);
		if (!Impl->bRunning)
		{
			return false;
		}
	}
	AddQueuedWork(new FFunctionWork(std::move(Task)), InPriority);
	return true;
}

int32 FQueuedThreadPool::GetNumThreads() const
{
	std::lock_guard Lock(Impl->Mutex);
	return int32(Impl->Threads.size());
}

int32 FQueuedThreadPool::GetNumPendingWork() const
{
	std::lock_guard Lock(Impl->Mutex);
	return Impl->NumQueued + Impl->NumRunning;
}

bool FQueuedThreadPool::WaitForIdle(double TimeoutSeconds)
{
	std::unique_lock Lock(Impl->Mutex);
	return Impl->Idle.wait_for(Lock, std::chrono::duration<double>(TimeoutSeconds),
		[this] { return Impl->NumQueued == 0 && Impl->NumRunning == 0; });
}

bool FQueuedThreadPool::IsWorkerThread() const
{
	return GCurrentWorkerPool == Impl;
}

namespace
{
// The shared pool object lives to the end of the program (late callers find a
// stopped pool that abandons work); its workers stop with this holder, which
// is destroyed before the log and queue it uses because it makes them first.
FQueuedThreadPool* GGlobalPool = nullptr;

struct FGlobalPoolStopper
{
	FGlobalPoolStopper()
	{
		(void)FOutputDeviceRedirector::Get();
		(void)FGameThreadTaskQueue::Get();
		GGlobalPool = new FQueuedThreadPool();
		const uint32 Cores = std::thread::hardware_concurrency();
		// Leaves one core free within limits of 2 and 8 workers: 4 cores give 3, 16 give 8, and 1
		// core or an unknown count of 0 gives 2.
		GGlobalPool->Create(std::clamp<uint32>(Cores > 1 ? Cores - 1 : 1, 2, 8), 0, TEXT("GlobalThreadPool"));
	}
	~FGlobalPoolStopper() { GGlobalPool->Destroy(); }
};
} // namespace

FQueuedThreadPool* NorvaCore::GetGlobalThreadPool()
{
	static FGlobalPoolStopper Holder;
	return GGlobalPool;
}
