/*
 * Keeps a list of timed messages that threads share through one mutex. AddMessage appends or
 * replaces by key, and Age adds to the time shown and drops what has expired. Readers get copies,
 * so they hold no reference into the list once the lock is released.
 */
#include "Misc/OnScreenDebugMessages.h"

#include <algorithm>
#include <mutex>

namespace
{
// Deltas are summed in double; a message of 2 s shown in 0.1 s frames goes after the twentieth.
constexpr double AgeTolerance = 1e-6;
} // namespace

struct FOnScreenDebugMessages::FImpl
{
	mutable std::mutex Mutex;
	std::vector<FOnScreenDebugMessage> Messages;
};

FOnScreenDebugMessages& FOnScreenDebugMessages::Get()
{
	// Never deleted, so code that runs while statics are destroyed can still reach it.
	static FOnScreenDebugMessages* const Instance = new FOnScreenDebugMessages();
	return *Instance;
}

FOnScreenDebugMessages::FOnScreenDebugMessages() : Impl(new FImpl)
{
}

FOnScreenDebugMessages::~FOnScreenDebugMessages()
{
	delete Impl;
}

void FOnScreenDebugMessages::AddMessage(uint64 Key, float TimeToDisplay, FColor DisplayColor, const FString& Text)
{
	FOnScreenDebugMessage Message;
	Message.Key = Key;
	// A negative or NaN time becomes 0, and such a message goes at the next Age.
	Message.TimeToDisplay = TimeToDisplay > 0.f ? TimeToDisplay : 0.f;
	Message.DisplayColor = DisplayColor;
	Message.Text = Text;
	{
		std::lock_guard Lock(Impl->Mutex);
		// Only a keyed message looks for one to replace; without a key it is appended, even if the
		// text is a duplicate. Replacing keeps the place in the list but overwrites the whole
		// entry, including the time already shown.
		auto Existing = Message.HasKey()
			? std::find_if(Impl->Messages.begin(), Impl->Messages.end(), [Key](const FOnScreenDebugMessage& M) { return M.Key == Key; })
			: Impl->Messages.end();
		if (Existing != Impl->Messages.end())
		{
			*Existing = Message;
		}
		else
		{
			Impl->Messages.push_back(Message);
		}
	}
	// Broadcast after the lock's block has ended: the mutex is not recursive, so a listener
	// calling back into this object would otherwise deadlock.
	MessageAdded.Broadcast(Message);
}

bool FOnScreenDebugMessages::RemoveMessage(uint64 Key)
{
	std::lock_guard Lock(Impl->Mutex);
	auto It = std::find_if(Impl->Messages.begin(), Impl->Messages.end(), [Key](const FOnScreenDebugMessage& M) { return M.Key == Key; });
	// The key uint64(-1) removes nothing, even when an entry carries it.
	if (Key == uint64(-1) || It == Impl->Messages.end())
	{
		return false;
	}
	Impl->Messages.erase(It);
	return true;
}

void FOnScreenDebugMessages::Clear()
{
	std::lock_guard Lock(Impl->Mutex);
	Impl->Messages.clear();
}

TArray<FOnScreenDebugMessage> FOnScreenDebugMessages::GetMessages() const
{
	std::lock_guard Lock(Impl->Mutex);
	return Impl->Messages;
}

int32 FOnScreenDebugMessages::Num() const
{
	std::lock_guard Lock(Impl->Mutex);
	return int32(Impl->Messages.size());
}

TOptional<FOnScreenDebugMessage> FOnScreenDebugMessages::FindMessage(uint64 Key) const
{
	std::lock_guard Lock(Impl->Mutex);
	for (const FOnScreenDebugMessage& M : Impl->Messages)
	{
		if (M.Key == Key && M.HasKey())
		{
			return M;
		}
	}
	return std::nullopt;
}

bool FOnScreenDebugMessages::ContainsText(const FString& Fragment) const
{
	std::lock_guard Lock(Impl->Mutex);
	// The search is case-sensitive, and an empty fragment matches as soon as there is one message.
	return std::any_of(Impl->Messages.begin(), Impl->Messages.end(),
		[&Fragment](const FOnScreenDebugMessage& M) { return M.Text.find(Fragment) != FString::npos; });
}

void FOnScreenDebugMessages::Age(double DeltaSeconds)
{
	const double Delta = DeltaSeconds > 0.0 ? DeltaSeconds : 0.0;
	std::lock_guard Lock(Impl->Mutex);
	for (FOnScreenDebugMessage& M : Impl->Messages)
	{
		M.CurrentTimeDisplayed += Delta;
	}
	// remove_if moves the survivors forward in their order, then erase cuts off the tail.
	Impl->Messages.erase(std::remove_if(Impl->Messages.begin(), Impl->Messages.end(),
							 [](const FOnScreenDebugMessage& M) { return M.CurrentTimeDisplayed + AgeTolerance >= M.TimeToDisplay; }),
		Impl->Messages.end());
}
