#pragma once
// Modules link statically: IMPLEMENT_MODULE registers a factory under the
// module's name when the program loads, and LoadModule makes and starts the
// module. Modules stop in the reverse order of their start.

#include "CoreTypes.h"
#include "Containers/Aliases.h"
#include "Misc/AssertionMacros.h"
#include "Modules/ModuleInterface.h"
#include "UObject/NameTypes.h"

#include <memory>

class FDefaultModuleImpl : public IModuleInterface
{
};

class FDefaultGameModuleImpl : public FDefaultModuleImpl
{
public:
	bool IsGameModule() const override { return true; }
};

class FModuleManager
{
public:
	using FInitializeModuleFunction = TFunction<IModuleInterface*()>;

	static FModuleManager& Get();

	/**
	 * Makes and starts a registered module, or returns it when loaded. Null,
	 * with a warning in the log, when no module has that name.
	 */
	IModuleInterface* LoadModule(const FName InModuleName);
	/** Shuts down and destroys a loaded module; false when it is not loaded. */
	bool UnloadModule(const FName InModuleName, bool bIsShutdown = false);
	bool IsModuleLoaded(const FName InModuleName) const;
	/** The loaded module, or null. */
	IModuleInterface* GetModule(const FName InModuleName) const;
	/** Whether a module of that name is registered (loaded or not). */
	bool ModuleExists(const TCHAR* ModuleName) const;
	/** Names of the loaded modules in start order. */
	TArray<FName> GetLoadedModuleNames() const;

	/** Stops every loaded module, the last started first. */
	void ShutdownAll();
	void UnloadModulesAtShutdown() { ShutdownAll(); }

	template <class T> static T* GetModulePtr(const FName ModuleName)
	{
		return static_cast<T*>(Get().GetModule(ModuleName));
	}
	template <class T> static T& GetModuleChecked(const FName ModuleName)
	{
		IModuleInterface* Module = Get().GetModule(ModuleName);
		checkf(Module, "module is not loaded");
		return *static_cast<T*>(Module);
	}
	template <class T> static T& LoadModuleChecked(const FName ModuleName)
	{
		IModuleInterface* Module = Get().LoadModule(ModuleName);
		checkf(Module, "module could not be loaded");
		return *static_cast<T*>(Module);
	}
	template <class T> static T* LoadModulePtr(const FName ModuleName)
	{
		return static_cast<T*>(Get().LoadModule(ModuleName));
	}

	/** Used by IMPLEMENT_MODULE; a second registration of a name is reported and ignored. */
	static void RegisterStaticModule(const TCHAR* ModuleName, FInitializeModuleFunction Factory);

	struct FImpl;
	FModuleManager();
	~FModuleManager();

private:
	FImpl* Impl;
};

namespace NorvaCore
{
struct FStaticModuleRegistrant
{
	FStaticModuleRegistrant(const TCHAR* ModuleName, FModuleManager::FInitializeModuleFunction Factory)
	{
		FModuleManager::RegisterStaticModule(ModuleName, std::move(Factory));
	}
};
void SetPrimaryGameName(const TCHAR* GameName);
struct FPrimaryGameNameRegistrant
{
	explicit FPrimaryGameNameRegistrant(const TCHAR* GameName) { SetPrimaryGameName(GameName); }
};
} // namespace NorvaCore

#define IMPLEMENT_MODULE(ModuleImplClass, ModuleName) \
	static ::NorvaCore::FStaticModuleRegistrant NorvaModuleRegistrant_##ModuleName( \
		#ModuleName, []() -> IModuleInterface* { return new ModuleImplClass(); });

#define IMPLEMENT_GAME_MODULE(ModuleImplClass, ModuleName) IMPLEMENT_MODULE(ModuleImplClass, ModuleName)

#define IMPLEMENT_PRIMARY_GAME_MODULE(ModuleImplClass, ModuleName, GameName) \
	IMPLEMENT_MODULE(ModuleImplClass, ModuleName) \
	static ::NorvaCore::FPrimaryGameNameRegistrant NorvaPrimaryGameName_##ModuleName(GameName);
