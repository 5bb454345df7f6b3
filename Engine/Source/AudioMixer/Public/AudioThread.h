#pragma once
// The audio thread: a real thread with a command queue. Commands run in the
// order they were posted; answers go back to the game thread with
// AsyncTask(ENamedThreads::GameThread, ...), which runs them at the next
// frame. The thread starts with the first command and stops when the
// process ends.

#include "CoreTypes.h"
#include "Containers/Aliases.h"

class FAudioThread
{
public:
	/** Queues a command for the audio thread; safe from any thread. */
	static void RunCommandOnAudioThread(TFunction<void()> Command);
	/** Whether the caller is the audio thread. */
	static bool IsInAudioThread();
};

/** Waits until every command posted before BeginFence has run. */
class FAudioCommandFence
{
public:
	void BeginFence();
	/** Blocks the caller until the fence is passed (at once when no fence was begun). */
	void Wait() const;
	bool IsFenceComplete() const;

private:
	TSharedPtr<struct FAudioCommandFenceState> State;
};
