#pragma once
// The modular feature that places latency markers in each frame for a
// latency-measuring plug-in (registered under "LatencyMarker").

#include "CoreMinimal.h"
#include "Features/IModularFeature.h"

class ILatencyMarkerModule : public IModularFeature
{
public:
	static FName GetModularFeatureName() { return FName(TEXT("LatencyMarker")); }

	virtual void SetEnabled(bool bInEnabled) = 0;
	virtual bool GetEnabled() = 0;
	/** Whether markers can be placed on this machine. */
	virtual bool GetAvailable() = 0;
	/** Input-to-display latency of the last measured frame in milliseconds; 0 when not measured. */
	virtual float GetTotalLatencyInMs() { return 0.0f; }
};
