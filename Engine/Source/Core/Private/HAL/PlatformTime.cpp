/*
 * Supplies time from the steady clock, with a test clock that can stand in for it. Seconds follows
 * GTestClock when it is set, while RealSeconds and Cycles64 ignore it. Scoped clocks save what
 * they replace and put it back, so they nest and must end in reverse order.
 */
#include "HAL/PlatformTime.h"

#include <atomic>
#include <chrono>

namespace
{
std::atomic<const double*> GTestClock{nullptr};
FScopedTestClock* GActiveScopedClock = nullptr;
} // namespace

double FPlatformTime::RealSeconds()
{
	using namespace std::chrono;
	return duration<double>(steady_clock::now().time_since_epoch()).count();
}

uint64 FPlatformTime::Cycles64()
{
	using namespace std::chrono;
	// One count is 100 nanoseconds, so a second is 10000000 counts.
	return uint64(duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count() / 100);
}

double FPlatformTime::Seconds()
{
	if (const double* Clock = GTestClock.load(std::memory_order_acquire))
	{
		return *Clock;
	}
	return RealSeconds();
}

void FPlatformTime::SetTestClock(const double* Clock)
{
	GTestClock.store(Clock, std::memory_order_release);
}

bool FPlatformTime::IsTestClockActive()
{
	return GTestClock.load(std::memory_order_acquire) != nullptr;
}

FScopedTestClock::FScopedTestClock(double StartSeconds)
	: Value(StartSeconds)
	, Previous(GTestClock.exchange(&Value))
	, PreviousScoped(GActiveScopedClock)
{
	GActiveScopedClock = this;
}

FScopedTestClock::~FScopedTestClock()
{
	GTestClock.store(Previous);
	GActiveScopedClock = PreviousScoped;
}

void FScopedTestClock::Advance(double DeltaSeconds)
{
	if (DeltaSeconds > 0.0)
	{
		Value += DeltaSeconds;
	}
}

void FScopedTestClock::Set(double Seconds)
{
	// Test time does not run backwards: an earlier value is ignored.
	if (Seconds > Value)
	{
		Value = Seconds;
	}
}

FScopedTestClock* FScopedTestClock::GetActive()
{
	return GActiveScopedClock;
}
