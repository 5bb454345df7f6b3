#pragma once

#include "CoreTypes.h"

/** A module's entry points, called by FModuleManager. */
class IModuleInterface
{
public:
	virtual ~IModuleInterface() = default;
	/** After the module object is made. */
	virtual void StartupModule() {}
	/** Before unload, while every other module it may use is still there. */
	virtual void PreUnloadCallback() {}
	virtual void PostLoadCallback() {}
	/** Before the module object is destroyed. */
	virtual void ShutdownModule() {}
	virtual bool SupportsDynamicReloading() { return true; }
	virtual bool SupportsAutomaticShutdown() { return true; }
	virtual bool IsGameModule() const { return false; }
};
