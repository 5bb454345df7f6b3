#pragma once
// The resolution and window mode the engine runs with (GSystemResolution)
// and the request to change them.
//
// A request writes the console variable r.SetRes ("1920x1080w": width x
// height with "f" full screen, "wf" windowed full screen or "w" windowed)
// at the Console layer; the engine's next frame takes it over: the system
// resolution changes, the game viewport and the game window are resized.

#include "CoreMinimal.h"
#include "GenericPlatform/GenericWindowDefinition.h"

struct FSystemResolution
{
	int32 ResX = 0;
	int32 ResY = 0;
	EWindowMode::Type WindowMode = EWindowMode::Windowed;
	/** Apply the next request even when it asks for what is in effect. */
	bool bForceRefresh = false;

	/** Asks for a resolution and window mode. */
	static void RequestResolutionChange(int32 InResX, int32 InResY, EWindowMode::Type InWindowMode);
	/** The next frame applies the requested resolution again, even when unchanged. */
	void ForceRefresh();

	/** A resolution and window mode asked for. */
	struct FRequest
	{
		int32 ResX = 0;
		int32 ResY = 0;
		EWindowMode::Type WindowMode = EWindowMode::Windowed;
	};

	/**
	 * Takes over a pending r.SetRes (the engine's frame calls it); true when
	 * the system resolution changed or was refreshed.
	 */
	static bool ApplyPendingResolutionChange();
};

extern FSystemResolution GSystemResolution;
