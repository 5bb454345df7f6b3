#pragma once
// The platform clock. Seconds() is monotonic real time; a test replaces it
// with a clock of its own (FScopedTestClock) and moves time in one line.

#include "CoreTypes.h"

struct FPlatformTime
{
	/** Seconds since an arbitrary start, never going back; the test clock while one is set. */
	static double Seconds();
	/** Real time, ignoring any test clock (for timeouts that must not depend on a test's clock). */
	static double RealSeconds();
	/**
	 * Reads time from *Clock until called again; nullptr goes back to real
	 * time. The clock must outlive its use. Prefer FScopedTestClock.
	 */
	static void SetTestClock(const double* Clock);
	static bool IsTestClockActive();
	/** The cycle counter: real time in units of GetSecondsPerCycle (never the test clock). */
	static uint64 Cycles64();
	static uint32 Cycles() { return uint32(Cycles64()); }
	/** Seconds per unit of the cycle counter (one cycle is 100 ns here). */
	static double GetSecondsPerCycle() { return 1e-7; }
	/** Milliseconds per-frame helpers of the engine. */
	static double ToMilliseconds(double Seconds) { return Seconds * 1000.0; }
};

/**
 * Replaces the platform clock for its lifetime and restores the one before
 * (scopes nest). FCoreFrame::RunFrames moves it by each frame's delta.
 */
class FScopedTestClock
{
public:
	explicit FScopedTestClock(double StartSeconds = 1000.0);
	~FScopedTestClock();
	FScopedTestClock(const FScopedTestClock&) = delete;
	FScopedTestClock& operator=(const FScopedTestClock&) = delete;

	/** Moves time forward (a negative delta is ignored: the clock is monotonic). */
	void Advance(double DeltaSeconds);
	/** Sets the time; a value before the current one is ignored. */
	void Set(double Seconds);
	double Now() const { return Value; }

	/** The innermost live scoped clock, or null. */
	static FScopedTestClock* GetActive();

private:
	double Value;
	const double* Previous;
	FScopedTestClock* PreviousScoped;
};
