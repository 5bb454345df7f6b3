#pragma once
// AsyncTask posts a function to a named thread; Async runs one and returns
// a future of its result.

#include "CoreTypes.h"
#include "Containers/Aliases.h"
#include "Async/Future.h"
#include "Async/TaskGraphInterfaces.h"

#include <memory>
#include <type_traits>

enum class EAsyncExecution
{
	TaskGraph,
	TaskGraphMainThread,
	Thread,
	ThreadIfForkSafe,
	ThreadPool,
	LargeThreadPool,
};

/**
 * Runs Function on the named thread: game-thread work waits for the next
 * frame's start (FCoreFrame::BeginFrame), any other thread means the shared
 * thread pool. Safe from any thread.
 */
void AsyncTask(ENamedThreads::Type Thread, TFunction<void()> Function);

namespace NorvaCore
{
/** Routes a function by execution kind: the game thread queue for TaskGraphMainThread, the pool otherwise. */
void DispatchAsync(EAsyncExecution Execution, TFunction<void()> Function);
} // namespace NorvaCore

/** Runs Function as Execution says and returns a future of its result. */
template <class CallableType>
auto Async(EAsyncExecution Execution, CallableType&& Callable, TFunction<void()> CompletionCallback = nullptr)
	-> TFuture<std::invoke_result_t<std::decay_t<CallableType>>>
{
	using ResultType = std::invoke_result_t<std::decay_t<CallableType>>;
	auto Promise = std::make_shared<std::promise<ResultType>>();
	TFuture<ResultType> Future(Promise->get_future().share());
	NorvaCore::DispatchAsync(Execution,
		[Promise, Function = std::decay_t<CallableType>(std::forward<CallableType>(Callable)),
			Completion = std::move(CompletionCallback)]() mutable {
			if constexpr (std::is_void_v<ResultType>)
			{
				Function();
				Promise->set_value();
			}
			else
			{
				Promise->set_value(Function());
			}
			if (Completion)
			{
				Completion();
			}
		});
	return Future;
}
