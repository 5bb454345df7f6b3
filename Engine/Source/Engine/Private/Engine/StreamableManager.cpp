/*
 * Queues soft-path loads as game-thread tasks and creates the asset manager on first use. A
 * request puts its handle in Pending; the task later calls Finish, which takes it out, loads the
 * path and runs the delegate, unless the handle was canceled.
 */
#include "Engine/StreamableManager.h"

#include "Algo/Count.h"
#include "Async/Async.h"
#include "Engine/AssetManager.h"
#include "UObject/Package.h"

void FStreamableHandle::CancelHandle()
{
	// A canceled handle stays in Pending until its task runs, which is why GetNumPendingRequests
	// filters on the flag.
	bCanceled = true;
	Complete.Unbind();
}

TSharedPtr<FStreamableHandle> FStreamableManager::RequestAsyncLoad(
	const FSoftObjectPath& TargetToStream, FStreamableDelegate DelegateToCall, TAsyncLoadPriority /*Priority*/)
{
	if (TargetToStream.IsNull())
	{
		return nullptr;
	}
	TSharedRef<FStreamableHandle> Handle = MakeShared<FStreamableHandle>();
	Handle->Path = TargetToStream;
	Handle->Complete = std::move(DelegateToCall);
	Pending.Add(Handle);
	// Pending holds the reference that keeps a request alive when the caller drops the returned
	// handle.
	TWeakPtr<FStreamableHandle> Weak = Handle;
	AsyncTask(ENamedThreads::GameThread, [this, Weak] {
		if (TSharedPtr<FStreamableHandle> Pinned = Weak.Pin())
		{
			Finish(Pinned);
		}
	});
	return Handle;
}

int32 FStreamableManager::GetNumPendingRequests() const
{
	return Algo::CountIf(Pending, [](const TSharedPtr<FStreamableHandle>& Handle) { return !Handle->WasCanceled(); });
}

void FStreamableManager::Finish(const TSharedPtr<FStreamableHandle>& Handle)
{
	// The manager's reference goes first, so a delegate that requests again sees an honest count.
	Pending.RemoveSingle(Handle);
	if (Handle->bCanceled)
	{
		return;
	}
	Handle->Path.TryLoad();
	FStreamableDelegate Complete = std::move(Handle->Complete);
	Handle->Complete.Unbind();
	Complete.ExecuteIfBound();
}

UAssetManager& UAssetManager::Get()
{
	static UAssetManager* Manager = [] {
		UAssetManager* Made = NewObject<UAssetManager>(GetTransientPackage(), UAssetManager::StaticClass(), FName("AssetManager"));
		// The static pointer is invisible to the garbage collector, so the root set keeps the
		// manager alive.
		Made->AddToRoot();
		return Made;
	}();
	return *Manager;
}
