#pragma once
// Asynchronous loads of soft paths. A request loads at the next engine
// frame (the game-thread tasks of BeginFrame), through the asset store, and
// then calls its completion delegate, unless the handle was cancelled
// first. The manager keeps a request alive until it completed or was
// cancelled, so dropping the handle early still lets it finish. Game
// thread only.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Templates/SharedPointer.h"
#include "UObject/SoftObjectPath.h"

using FStreamableDelegate = TDelegate<void()>;
using TAsyncLoadPriority = int32;

class FStreamableManager;

class FStreamableHandle : public TSharedFromThis<FStreamableHandle>
{
public:
	bool WasCanceled() const { return bCanceled; }
	/** Stops the request: the completion delegate never runs. */
	void CancelHandle();

private:
	friend class FStreamableManager;
	FSoftObjectPath Path;
	FStreamableDelegate Complete;
	bool bCanceled = false;
};

class FStreamableManager
{
public:
	/** Null for a null path; otherwise the handle of a load that completes at the next frame. */
	TSharedPtr<FStreamableHandle> RequestAsyncLoad(
		const FSoftObjectPath& TargetToStream, FStreamableDelegate DelegateToCall = FStreamableDelegate(), TAsyncLoadPriority Priority = 0);
	/** Requests not yet completed or cancelled. */
	int32 GetNumPendingRequests() const;

private:
	void Finish(const TSharedPtr<FStreamableHandle>& Handle);
	TArray<TSharedPtr<FStreamableHandle>> Pending;
};
