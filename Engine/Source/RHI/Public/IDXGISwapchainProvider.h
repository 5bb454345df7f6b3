#pragma once
// The modular feature through which a frame-generation plug-in replaces the
// game's swap chain with its own (registered under "DXGISwapchainProvider").
// The engine gives the swap chain to the first provider that supports the
// running back end.

#include "CoreMinimal.h"
#include "Features/IModularFeature.h"
#include "RHIDefinitions.h"

class IDXGISwapchainProvider : public IModularFeature
{
public:
	static FName GetModularFeatureName() { return FName(TEXT("DXGISwapchainProvider")); }

	virtual bool SupportsRHI(ERHIInterfaceType RHIType) const = 0;
	virtual const TCHAR* GetProviderName() const = 0;
};
