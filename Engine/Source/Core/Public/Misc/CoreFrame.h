#pragma once
// The Core half of one engine frame. The engine loop calls BeginFrame, ticks
// worlds and UI, collects garbage, then calls EndFrame; Core's own tests call
// the two directly or RunFrames.

#include "CoreTypes.h"

struct FCoreFrame
{
	/** Names the calling thread the game thread (the main thread by default). Call once at start-up. */
	static void InitGameThread();

	/**
	 * Sets FApp's delta and current time, broadcasts OnBeginFrame, runs the
	 * game-thread tasks posted before this call and ticks the core ticker
	 * with DeltaSeconds (negative values count as 0). Game thread only.
	 */
	static void BeginFrame(double DeltaSeconds);
	/** Broadcasts OnEndFrame, ages on-screen messages by the frame's delta and counts the frame. */
	static void EndFrame();

	/**
	 * Count frames of DeltaSeconds each, for tests: when a test clock is set
	 * (FScopedTestClock) it moves by DeltaSeconds before each frame, so the
	 * platform clock and the ticker agree.
	 */
	static void RunFrames(int32 Count, double DeltaSeconds);

	/** Whether BeginFrame ran without its EndFrame yet. */
	static bool IsInFrame();
};
