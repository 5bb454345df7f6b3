#pragma once
// Application-wide facts: the frame's time (set by FCoreFrame::BeginFrame)
// and the project's name.

#include "CoreTypes.h"

class FApp
{
public:
	/** Seconds the current frame covers. */
	static double GetDeltaTime() { return DeltaTime; }
	static void SetDeltaTime(double Seconds) { DeltaTime = Seconds; }
	/** Application time at the start of the current frame (the sum of frame deltas). */
	static double GetCurrentTime() { return CurrentTime; }
	/** Sets the current time; the previous value becomes the last time. */
	static void SetCurrentTime(double Seconds)
	{
		LastTime = CurrentTime;
		CurrentTime = Seconds;
	}
	static double GetLastTime() { return LastTime; }
	static void UpdateLastTime() { LastTime = CurrentTime; }

	/** Frame length used when the loop steps by a fixed amount. */
	static double GetFixedDeltaTime() { return FixedDeltaTime; }
	static void SetFixedDeltaTime(double Seconds) { FixedDeltaTime = Seconds; }
	static bool UseFixedTimeStep() { return bUseFixedTimeStep; }
	static void SetUseFixedTimeStep(bool bVal) { bUseFixedTimeStep = bVal; }

	/** The game's name: set by IMPLEMENT_PRIMARY_GAME_MODULE or SetProjectName; empty until then. */
	static const TCHAR* GetProjectName();
	static void SetProjectName(const TCHAR* InProjectName);
	static bool HasProjectName() { return GetProjectName()[0] != '\0'; }

	/**
	 * How loud the game plays while its window is in the background (0..1).
	 * Read once from [Audio] UnfocusedVolumeMultiplier of the engine
	 * configuration (0 when missing); the setter also writes that entry.
	 */
	static float GetUnfocusedVolumeMultiplier();
	static void SetUnfocusedVolumeMultiplier(float InVolumeMultiplier);

private:
	inline static double DeltaTime = 1.0 / 30.0;
	inline static double CurrentTime = 0.0;
	inline static double LastTime = 0.0;
	inline static double FixedDeltaTime = 1.0 / 30.0;
	inline static bool bUseFixedTimeStep = false;
	inline static float UnfocusedVolumeMultiplier = 0.0f;
	inline static bool bUnfocusedVolumeMultiplierInitialised = false;
};
