#pragma once
// The settings screen's watch over the video memory: one sample a second
// while the description shows a graphics setting, and after an Apply a
// settling period in which the meter says the amount may still move (until
// two samples a second apart agree within 1 %, at most 10 seconds). Game
// thread only; owned by its screen, never copied.

#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "Performance/NorvaSettingsVideoMemory.h"

struct FNorvaSettingsVideoMemoryWatch
{
	FNorvaSettingsVideoMemoryWatch();
	~FNorvaSettingsVideoMemoryWatch();
	FNorvaSettingsVideoMemoryWatch(const FNorvaSettingsVideoMemoryWatch&) = delete;
	FNorvaSettingsVideoMemoryWatch& operator=(const FNorvaSettingsVideoMemoryWatch&) = delete;

	/** Samples at once and then every second, calling InOnSampled after each; only the callback changes while running. */
	void Start(TFunction<void()> InOnSampled);
	/** The ticker goes and the callback with it; settling carries on with the next start. */
	void Stop();
	void Sample();
	/** An Apply just ran: the memory in use may change for a while. */
	void SettleAfterApply();
	bool IsRunning() const { return Ticker.IsValid(); }

	FNorvaSettingsVideoMemoryInfo Reading;
	TFunction<void()> OnSampled;
	TFunction<double()> Clock;
	FTSTicker::FDelegateHandle Ticker;
	double SettleDeadline = 0.0;
	int64 LastUsage = -1;
	bool bSettling = false;
};
