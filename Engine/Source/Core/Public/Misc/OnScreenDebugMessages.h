#pragma once
// The messages the engine shows over the game view. UEngine's
// AddOnScreenDebugMessage forwards here; FCoreFrame::EndFrame ages them by
// the frame's delta. Headless, "showing" means recording: tests read the
// list, and the demo prints each message when it is added.

#include "CoreTypes.h"
#include "Containers/Aliases.h"
#include "Delegates/Delegate.h"
#include "Math/Color.h"

struct FOnScreenDebugMessage
{
	/** (uint64)-1 (INDEX_NONE) for a message without a key. */
	uint64 Key = uint64(-1);
	float TimeToDisplay = 0.f;
	/** Seconds shown so far. */
	double CurrentTimeDisplayed = 0.0;
	FColor DisplayColor = FColor::White;
	FString Text;

	bool HasKey() const { return Key != uint64(-1); }
};

class FOnScreenDebugMessages
{
public:
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnMessageAdded, const FOnScreenDebugMessage&);

	static FOnScreenDebugMessages& Get();

	/**
	 * Shows a message for TimeToDisplay seconds (0 or less: until the end of
	 * the current frame). A key other than (uint64)-1 replaces the message
	 * with that key in its place and restarts its time. Safe from any thread.
	 */
	void AddMessage(uint64 Key, float TimeToDisplay, FColor DisplayColor, const FString& Text);
	/** Removes the message with that key; false when there is none. */
	bool RemoveMessage(uint64 Key);
	void Clear();

	/** Messages on screen, oldest first (a replaced keyed message keeps its place). */
	TArray<FOnScreenDebugMessage> GetMessages() const;
	int32 Num() const;
	/** The message with that key, if shown. */
	TOptional<FOnScreenDebugMessage> FindMessage(uint64 Key) const;
	/** Whether a shown message's text contains Fragment. */
	bool ContainsText(const FString& Fragment) const;

	/** Adds DeltaSeconds to each message's time and drops those that have had their time. */
	void Age(double DeltaSeconds);

	/** Fires on the thread that added the message, after it is in the list. */
	FOnMessageAdded& OnMessageAdded() { return MessageAdded; }

	struct FImpl;
	FOnScreenDebugMessages();
	~FOnScreenDebugMessages();

private:
	FImpl* Impl;
	FOnMessageAdded MessageAdded;
};
