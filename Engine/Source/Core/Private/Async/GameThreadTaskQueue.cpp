#include "Async/GameThreadTaskQueue.h"

#include "CoreGlobals.h"
#include "Misc/AssertionMacros.h"

#include <mutex>
#include <vector>

struct FGameThreadTaskQueue::FImpl
{
	mutable std::mutex Mutex;
	std::vector<TFunction<void()>> Tasks;
};

FGameThreadTaskQueue& FGameThreadTaskQueue::Get()
{
	// Never destroyed: pool workers may still post while the program exits.
	static FGameThreadTaskQueue* const Queue = new FGameThreadTaskQueue();
	return *Queue;
}

FGameThreadTaskQueue::FGameThreadTaskQueue() : Impl(new FImpl)
{
}

FGameThreadTaskQueue::~FGameThreadTaskQueue()
{
	delete Impl;
}

void FGameThreadTaskQueue::Enqueue(TFunction<void()> Task)
{
	if (!Task)
	{
		return;
	}
	std::lock_guard Lock(Impl->Mutex);
	Impl->Tasks.push_back(std::move(Task));
}

int32 FGameThreadTaskQueue::ProcessTasks()
{
	ensureMsgf(IsInGameThread(), "game-thread tasks processed off the game thread");
	std::vector<TFunction<void()>> Batch;
	{
		std::lock_guard Lock(Impl->Mutex);
		Batch.swap(Impl->Tasks);
	}
	// Tasks posted from here on wait for the next call.
	for (TFunction<void()>& Task : Batch)
	{
		Task();
		Task = nullptr; // release what the task holds before the next one runs
	}
	return int32(Batch.size());
}

int32 FGameThreadTaskQueue::Num() const
{
	std::lock_guard Lock(Impl->Mutex);
	return int32(Impl->Tasks.size());
}

void FGameThreadTaskQueue::DiscardAll()
{
	std::vector<TFunction<void()>> Dropped;
	std::lock_guard Lock(Impl->Mutex);
	Dropped.swap(Impl->Tasks);
}
