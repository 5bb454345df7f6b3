#pragma once
// A pool of worker threads taking work from one queue. GThreadPool is the
// engine's shared pool (started on first use, stopped at exit).

#include "CoreTypes.h"
#include "Containers/Aliases.h"

/** One unit of work for a pool. */
class IQueuedWork
{
public:
	virtual ~IQueuedWork() = default;
	/** Runs on a worker thread. */
	virtual void DoThreadedWork() = 0;
	/** Called instead when the pool drops queued work (retraction or shutdown). */
	virtual void Abandon() = 0;
};

enum class EQueuedWorkPriority : uint8
{
	Highest,
	High,
	Normal,
	Low,
	Lowest,
};

class FQueuedThreadPool
{
public:
	/** A new, not yet started pool. */
	static FQueuedThreadPool* Allocate();

	FQueuedThreadPool();
	~FQueuedThreadPool();
	FQueuedThreadPool(const FQueuedThreadPool&) = delete;
	FQueuedThreadPool& operator=(const FQueuedThreadPool&) = delete;

	/** Starts the workers; false when already started or the count is 0. */
	bool Create(uint32 InNumQueuedThreads, uint32 StackSize = 0, const TCHAR* Name = TEXT("UnknownThreadPool"));
	/**
	 * Stops taking work, abandons what is queued, waits for running work and
	 * joins the workers. Safe to call twice; the destructor calls it.
	 */
	void Destroy();

	/** Queues work; the pool does not own it. Work added before Create or after Destroy is abandoned at once. */
	void AddQueuedWork(IQueuedWork* InQueuedWork, EQueuedWorkPriority InPriority = EQueuedWorkPriority::Normal);
	/** Takes back queued work that has not started; true when it was still queued. */
	bool RetractQueuedWork(IQueuedWork* InQueuedWork);
	/** Queues a function (copied into the pool); false when the pool is not running. */
	bool AddTask(TFunction<void()> Task, EQueuedWorkPriority InPriority = EQueuedWorkPriority::Normal);

	int32 GetNumThreads() const;
	/** Queued plus running work. */
	int32 GetNumPendingWork() const;
	/**
	 * Blocks until no work is queued or running, or until TimeoutSeconds of
	 * real time pass; returns whether the pool became idle. For tests.
	 */
	bool WaitForIdle(double TimeoutSeconds = 10.0);
	/** Whether the calling thread is one of this pool's workers. */
	bool IsWorkerThread() const;

	struct FImpl;

private:
	FImpl* Impl;
};

namespace NorvaCore
{
/** The shared pool, started on first use with a few workers and stopped at exit. */
FQueuedThreadPool* GetGlobalThreadPool();
} // namespace NorvaCore

#define GThreadPool (::NorvaCore::GetGlobalThreadPool())
