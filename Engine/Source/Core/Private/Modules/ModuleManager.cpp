/*
 * Creates, starts and stops modules by name. Factories are registered first, in a table separate
 * from the manager; LoadModule looks one up, lists the new module, starts it and then gives it an
 * order number. UnloadModule stops and destroys a single module, and ShutdownAll does so for the
 * started ones in descending order. Start-up and shutdown code runs with no lock held, so the list
 * can change around it. The manager owns the modules, and the pointers it hands out last only
 * until the unload.
 */
#include "Modules/ModuleManager.h"

#include "Logging/LogMacros.h"
#include "Misc/App.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

DEFINE_LOG_CATEGORY_STATIC(LogModuleManager, Log, All)

namespace
{
struct FRegistry
{
	std::mutex Mutex;
	std::unordered_map<FName, FModuleManager::FInitializeModuleFunction> Factories;
};

// Filled by static registrants, possibly before anything else in this file is initialised.
FRegistry& Registry()
{
	// Built on first use and never freed, so neither the order of static initialisation nor that
	// of destruction matters.
	static FRegistry* const Instance = new FRegistry();
	return *Instance;
}

FModuleManager::FInitializeModuleFunction FindFactory(const FName Name)
{
	FRegistry& R = Registry();
	std::lock_guard Lock(R.Mutex);
	auto It = R.Factories.find(Name);
	// Returns a copy, so the factory can run after the lock is released.
	return It != R.Factories.end() ? It->second : nullptr;
}
} // namespace

struct FModuleManager::FImpl
{
	struct FLoadedModule
	{
		FName Name;
		std::unique_ptr<IModuleInterface> Module;
		int64 LoadOrder = -1; // set once StartupModule has returned
		// Set under the lock before shutdown begins, so a second unload, even from the module's
		// own shutdown, returns false.
		bool bUnloading = false;
	};

	mutable std::recursive_mutex Mutex;
	// Entries are held by pointer so their addresses survive growth of the vector: LoadModule
	// keeps one across a start-up that may add more modules.
	std::vector<std::unique_ptr<FLoadedModule>> Modules;
	int64 NextLoadOrder = 0;

	// The caller must hold Mutex. Entries still starting or already stopping are found too.
	FLoadedModule* Find(const FName Name) const
	{
		for (const std::unique_ptr<FLoadedModule>& M : Modules)
		{
			if (M->Name == Name)
			{
				return M.get();
			}
		}
		return nullptr;
	}
};

FModuleManager& FModuleManager::Get()
{
	// Never destroyed: a module left loaded at exit is simply not shut down.
	static FModuleManager* const Instance = new FModuleManager();
	return *Instance;
}

FModuleManager::FModuleManager() : Impl(new FImpl)
{
}

FModuleManager::~FModuleManager()
{
	delete Impl;
}

void FModuleManager::RegisterStaticModule(const TCHAR* ModuleName, FInitializeModuleFunction Factory)
{
	const FName Name(ModuleName);
	if (Name.IsNone() || !Factory)
	{
		return;
	}
	FRegistry& R = Registry();
	std::lock_guard Lock(R.Mutex);
	if (!R.Factories.emplace(Name, std::move(Factory)).second)
	{
		// Logging may not be ready this early; the first registration wins.
		std::fprintf(stderr, "ModuleManager: module '%s' is registered twice; the second is ignored.\n", ModuleName);
	}
}

IModuleInterface* FModuleManager::LoadModule(const FName InModuleName)
{
	{
		std::lock_guard Lock(Impl->Mutex);
		if (FImpl::FLoadedModule* Loaded = Impl->Find(InModuleName))
		{
			return Loaded->Module.get();
		}
	}
	const FInitializeModuleFunction Factory = FindFactory(InModuleName);
	// Runs unlocked, so two threads may each create the module; the second look-up below decides
	// which one is kept.
	IModuleInterface* Module = Factory ? Factory() : nullptr;
	if (!Module)
	{
		UE_LOG(LogModuleManager, Warning, "ModuleManager: Unable to load module '%s': no module of that name is registered.",
			InModuleName.ToString().c_str());
		return nullptr;
	}
	FImpl::FLoadedModule* Entry = nullptr;
	{
		std::lock_guard Lock(Impl->Mutex);
		if (FImpl::FLoadedModule* Raced = Impl->Find(InModuleName))
		{
			// The losing copy was never listed or started, so it can simply be deleted.
			delete Module;
			return Raced->Module.get();
		}
		// Listed before it starts, so that a module loading itself back from its start-up gets itself.
		auto NewEntry = std::make_unique<FImpl::FLoadedModule>();
		NewEntry->Name = InModuleName;
		NewEntry->Module.reset(Module);
		Entry = NewEntry.get();
		Impl->Modules.push_back(std::move(NewEntry));
	}
	// The lock is not held here, so start-up can take its time without blocking others. Another
	// thread may therefore receive this module before its start-up has finished.
	Module->StartupModule();
	{
		std::lock_guard Lock(Impl->Mutex);
		// Modules it loaded from its start-up got earlier numbers, so they stop after it.
		Entry->LoadOrder = Impl->NextLoadOrder++;
	}
	return Module;
}

bool FModuleManager::UnloadModule(const FName InModuleName, bool /*bIsShutdown*/)
{
	IModuleInterface* Module = nullptr;
	{
		std::lock_guard Lock(Impl->Mutex);
		FImpl::FLoadedModule* Entry = Impl->Find(InModuleName);
		if (!Entry || Entry->bUnloading)
		{
			return false;
		}
		Entry->bUnloading = true;
		Module = Entry->Module.get();
	}
	// The module stays listed during both calls, so code they run can still look it up.
	Module->PreUnloadCallback();
	Module->ShutdownModule();
	// Declared outside the locked block so that the module's destructor runs after the lock is
	// released.
	std::unique_ptr<IModuleInterface> Doomed;
	{
		std::lock_guard Lock(Impl->Mutex);
		// Searched again by pointer, since the list may have changed while the lock was not held.
		auto It = std::find_if(Impl->Modules.begin(), Impl->Modules.end(),
			[Module](const std::unique_ptr<FImpl::FLoadedModule>& M) { return M->Module.get() == Module; });
		if (It != Impl->Modules.end())
		{
			Doomed = std::move((*It)->Module);
			Impl->Modules.erase(It);
		}
	}
	return true;
}

bool FModuleManager::IsModuleLoaded(const FName InModuleName) const
{
	std::lock_guard Lock(Impl->Mutex);
	// Also true for a module whose start-up or shutdown is still running; GetLoadedModuleNames
	// leaves out those not yet started.
	return Impl->Find(InModuleName) != nullptr;
}

IModuleInterface* FModuleManager::GetModule(const FName InModuleName) const
{
	std::lock_guard Lock(Impl->Mutex);
	FImpl::FLoadedModule* Entry = Impl->Find(InModuleName);
	return Entry ? Entry->Module.get() : nullptr;
}

bool FModuleManager::ModuleExists(const TCHAR* ModuleName) const
{
	// Tells whether a factory is registered, not whether the module is loaded.
	return FindFactory(FName(ModuleName)) != nullptr;
}

TArray<FName> FModuleManager::GetLoadedModuleNames() const
{
	std::lock_guard Lock(Impl->Mutex);
	std::vector<const FImpl::FLoadedModule*> Started;
	for (const std::unique_ptr<FImpl::FLoadedModule>& M : Impl->Modules)
	{
		if (M->LoadOrder >= 0)
		{
			Started.push_back(M.get());
		}
	}
	std::sort(Started.begin(), Started.end(), [](auto* A, auto* B) { return A->LoadOrder < B->LoadOrder; });
	TArray<FName> Names;
	for (const FImpl::FLoadedModule* M : Started)
	{
		Names.push_back(M->Name);
	}
	return Names;
}

void FModuleManager::ShutdownAll()
{
	// One at a time, the latest started first; a module loaded by another's
	// shutdown is picked up in a later round.
	for (;;)
	{
		FName Next;
		{
			std::lock_guard Lock(Impl->Mutex);
			const FImpl::FLoadedModule* Latest = nullptr;
			for (const std::unique_ptr<FImpl::FLoadedModule>& M : Impl->Modules)
			{
				// If A loads B during its start-up, B gets 0 and A gets 1, so A is stopped first.
				// Skipping modules already being unloaded keeps the loop from picking the same one
				// forever when called from a module's shutdown.
				if (M->LoadOrder >= 0 && !M->bUnloading && (!Latest || M->LoadOrder > Latest->LoadOrder))
				{
					Latest = M.get();
				}
			}
			if (!Latest)
			{
				return;
			}
			// The name is copied because the entry may be gone once the lock is released.
			Next = Latest->Name;
		}
		UnloadModule(Next, true);
	}
}

void NorvaCore::SetPrimaryGameName(const TCHAR* GameName)
{
	FApp::SetProjectName(GameName);
}
