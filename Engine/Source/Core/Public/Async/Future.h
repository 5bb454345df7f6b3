#pragma once
// TFuture / TPromise over std's shared state, with the engine's member names.

#include "CoreTypes.h"

#include <chrono>
#include <future>
#include <utility>

template <class T>
class TFuture
{
public:
	TFuture() = default;
	explicit TFuture(std::shared_future<T> InFuture) : Future(std::move(InFuture)) {}

	bool IsValid() const { return Future.valid(); }
	bool IsReady() const { return IsValid() && Future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
	void Wait() const
	{
		if (IsValid())
		{
			Future.wait();
		}
	}
	/** Waits up to Seconds of real time; returns whether the result is there. */
	bool WaitFor(double Seconds) const
	{
		return IsValid() && Future.wait_for(std::chrono::duration<double>(Seconds)) == std::future_status::ready;
	}
	/** Waits for and returns the result. The future must be valid. */
	decltype(auto) Get() const { return Future.get(); }
	void Reset() { Future = {}; }

private:
	std::shared_future<T> Future;
};

template <class T>
class TPromise
{
public:
	TPromise() = default;
	TPromise(TPromise&&) = default;
	TPromise& operator=(TPromise&&) = default;

	TFuture<T> GetFuture() { return TFuture<T>(Promise.get_future().share()); }
	template <class U = T, std::enable_if_t<!std::is_void_v<U>, int> = 0>
	void SetValue(U&& Value) { Promise.set_value(std::forward<U>(Value)); }
	template <class U = T, std::enable_if_t<std::is_void_v<U>, int> = 0>
	void SetValue() { Promise.set_value(); }

private:
	std::promise<T> Promise;
};
