/*
 * Runs audio commands one at a time, in the order posted, on a thread that starts with the first
 * of them. A fence is one more command in that queue: once it has run, everything posted before
 * BeginFence has run too.
 */
#include "AudioThread.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace
{
class FAudioThreadRunner
{
public:
	~FAudioThreadRunner()
	{
		{
			std::lock_guard Lock(Mutex);
			bStopping = true;
		}
		Wake.notify_all();
		if (Thread.joinable())
		{
			Thread.join();
		}
	}

	void Post(TFunction<void()> Command)
	{
		{
			std::lock_guard Lock(Mutex);
			Queue.push_back(std::move(Command));
			// Checked under Mutex, so two first posts cannot both start a thread.
			if (!Thread.joinable())
			{
				Thread = std::thread([this] { Run(); });
			}
		}
		Wake.notify_one();
	}

	bool IsCurrent() const { return Thread.joinable() && std::this_thread::get_id() == Thread.get_id(); }

private:
	void Run()
	{
		for (;;)
		{
			TFunction<void()> Command;
			{
				std::unique_lock Lock(Mutex);
				Wake.wait(Lock, [this] { return bStopping || !Queue.empty(); });
				// Empty after the wait only when stopping, so queued commands still run first.
				if (Queue.empty())
				{
					return;
				}
				Command = std::move(Queue.front());
				Queue.pop_front();
			}
			// Runs without Mutex, so a command may post further ones.
			if (Command)
			{
				Command();
			}
		}
	}

	std::mutex Mutex;
	std::condition_variable Wake;
	std::deque<TFunction<void()>> Queue;
	std::thread Thread;
	bool bStopping = false;
};

FAudioThreadRunner& Runner()
{
	// Never destroyed: engine objects torn down while the program's statics go may still reach it.
	static FAudioThreadRunner* const Instance = new FAudioThreadRunner();
	return *Instance;
}
} // namespace

// Shared by the fence and its command, so it lasts until both have let go.
struct FAudioCommandFenceState
{
	std::mutex Mutex;
	std::condition_variable Passed;
	bool bComplete = false;
};

void FAudioThread::RunCommandOnAudioThread(TFunction<void()> Command)
{
	Runner().Post(std::move(Command));
}

bool FAudioThread::IsInAudioThread()
{
	return Runner().IsCurrent();
}

void FAudioCommandFence::BeginFence()
{
	State = std::make_shared<FAudioCommandFenceState>();
	FAudioThread::RunCommandOnAudioThread([Fence = State] {
		{
			std::lock_guard Lock(Fence->Mutex);
			Fence->bComplete = true;
		}
		Fence->Passed.notify_all();
	});
}

// Must not be called on the audio thread while the fence is pending: that thread would wait for a
// command only it can run.
void FAudioCommandFence::Wait() const
{
	if (!State)
	{
		return;
	}
	std::unique_lock Lock(State->Mutex);
	State->Passed.wait(Lock, [this] { return State->bComplete; });
}

bool FAudioCommandFence::IsFenceComplete() const
{
	if (!State)
	{
		return true;
	}
	std::lock_guard Lock(State->Mutex);
	return State->bComplete;
}
