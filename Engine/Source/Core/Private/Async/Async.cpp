/*
 * Routes a function to the game-thread queue, where it waits for ProcessTasks, or to the thread
 * pool, where a worker runs it. AsyncTask drops an empty function before choosing a route.
 */
#include "Async/Async.h"

#include "Async/GameThreadTaskQueue.h"
#include "Async/QueuedThreadPool.h"

void AsyncTask(ENamedThreads::Type Thread, TFunction<void()> Function)
{
	if (!Function)
	{
		return;
	}
	if (ENamedThreads::RunsOnGameThread(Thread))
	{
		FGameThreadTaskQueue::Get().Enqueue(std::move(Function));
		return;
	}
	GThreadPool->AddTask(std::move(Function));
}

void NorvaCore::DispatchAsync(EAsyncExecution Execution, TFunction<void()> Function)
{
	if (Execution == EAsyncExecution::TaskGraphMainThread)
	{
		FGameThreadTaskQueue::Get().Enqueue(std::move(Function));
		return;
	}
	GThreadPool->AddTask(std::move(Function));
}
