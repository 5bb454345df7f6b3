#pragma once
// Work posted to the game thread from any thread. FCoreFrame::BeginFrame
// drains it: tasks run in the order they were posted, and a task posted while
// the queue drains waits for the next frame.

#include "CoreTypes.h"
#include "Containers/Aliases.h"

class FGameThreadTaskQueue
{
public:
	static FGameThreadTaskQueue& Get();

	/** Queues a task; safe from any thread. An empty function is ignored. */
	void Enqueue(TFunction<void()> Task);
	/** Runs the tasks queued before the call; returns how many ran. Game thread only. */
	int32 ProcessTasks();
	/** Tasks waiting. */
	int32 Num() const;
	/** Drops waiting tasks without running them (shutdown). */
	void DiscardAll();

	struct FImpl;
	FGameThreadTaskQueue();
	~FGameThreadTaskQueue();

private:
	FImpl* Impl;
};
