#pragma once
// Asynchronous loads of soft paths. A request loads at the next engine
// frame (the game-thread tasks of BeginFrame), through the asset store, and
// then calls its completion delegate, unless the handle was cancelled
// first. The manager keeps a request alive until it completed or was
// cancelled, so releasing the handle early still lets it finish. Game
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
	/** The load ran (whether or not the asset was found). */
	bool HasLoadCompleted() const { return bCompleted; }
	bool WasCanceled() const { return bCanceled; }
	bool IsLoadingInProgress() const { return !bCompleted && !bCanceled; }
	/** Neither released nor cancelled. */
	bool IsActive() const { return !bReleased && !bCanceled; }
	/** Stops the request: the completion delegate never runs; also releases the handle. */
	void CancelHandle();
	/** The caller no longer needs the asset; a load in progress still completes and calls its delegate. */
	void ReleaseHandle();
	/** The loaded asset; null before completion or when it does not exist. */
	UObject* GetLoadedAsset() const;
	const FSoftObjectPath& GetRequestedPath() const { return Path; }

private:
	friend class FStreamableManager;
	FSoftObjectPath Path;
	FStreamableDelegate Complete;
	FWeakObjectPtr Loaded;
	bool bCompleted = false;
	bool bCanceled = false;
	bool bReleased = false;
};

class FStreamableManager
{
public:
	/** Null for a null path; otherwise the handle of a load that completes at the next frame. */
	TSharedPtr<FStreamableHandle> RequestAsyncLoad(
		const FSoftObjectPath& TargetToStream, FStreamableDelegate DelegateToCall = FStreamableDelegate(), TAsyncLoadPriority Priority = 0);
	/** Loads at once through the asset store; null when there is nothing at the path. */
	UObject* LoadSynchronous(const FSoftObjectPath& Target);
	/** Requests not yet completed or cancelled. */
	int32 GetNumPendingRequests() const;

private:
	void Finish(const TSharedPtr<FStreamableHandle>& Handle);
	TArray<TSharedPtr<FStreamableHandle>> Pending;
};
