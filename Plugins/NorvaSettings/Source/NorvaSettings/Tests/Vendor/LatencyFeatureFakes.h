#pragma once
// A latency plug-in's engine interfaces as the engine lists them, with the
// answers a test chooses, and a registration that lasts for one scope.

#include "CoreMinimal.h"
#include "Features/IModularFeatures.h"
#include "Performance/LatencyMarkerModule.h"
#include "Performance/MaxTickRateHandlerModule.h"

struct FFakeTickRateHandler : IMaxTickRateHandlerModule
{
	void SetEnabled(bool bInEnabled) override { bEnabled = bInEnabled; }
	bool GetEnabled() override { return bEnabled; }
	bool GetAvailable() override { return bAvailable; }
	void SetFlags(uint32 InFlags) override { Flags = InFlags; }
	uint32 GetFlags() override { return Flags; }
	bool bEnabled = false;
	bool bAvailable = true;
	uint32 Flags = 99;
};

struct FFakeLatencyMarker : ILatencyMarkerModule
{
	void SetEnabled(bool bInEnabled) override { bEnabled = bInEnabled; }
	bool GetEnabled() override { return bEnabled; }
	bool GetAvailable() override { return bAvailable; }
	bool bEnabled = false;
	bool bAvailable = true;
};

/** Registers a feature under its type until the scope ends. */
class FScopedModularFeature
{
public:
	FScopedModularFeature(FName InType, IModularFeature* InFeature) : Type(InType), Feature(InFeature)
	{
		IModularFeatures::Get().RegisterModularFeature(Type, Feature);
	}
	~FScopedModularFeature() { IModularFeatures::Get().UnregisterModularFeature(Type, Feature); }
	FScopedModularFeature(const FScopedModularFeature&) = delete;
	FScopedModularFeature& operator=(const FScopedModularFeature&) = delete;

private:
	FName Type;
	IModularFeature* Feature;
};
