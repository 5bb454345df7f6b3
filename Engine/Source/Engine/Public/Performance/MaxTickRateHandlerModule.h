#pragma once
// The modular feature through which a latency-reduction plug-in takes over
// the engine's frame pacing (registered under "MaxTickRateHandler").

#include "CoreMinimal.h"
#include "Features/IModularFeature.h"

class IMaxTickRateHandlerModule : public IModularFeature
{
public:
	static FName GetModularFeatureName() { return FName(TEXT("MaxTickRateHandler")); }

	virtual void SetEnabled(bool bInEnabled) = 0;
	virtual bool GetEnabled() = 0;
	/** Whether the handler can run on this machine. */
	virtual bool GetAvailable() = 0;
	/** The plug-in's mode flags (for example 1 on, 3 on with boost, 0 off). */
	virtual void SetFlags(uint32 Flags) = 0;
	virtual uint32 GetFlags() = 0;
};
