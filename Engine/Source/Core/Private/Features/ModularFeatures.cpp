/*
 * Keeps a list of provider pointers for each feature type, in order of registration, behind one
 * mutex. Registering and unregistering edit the list under the lock and broadcast the change once
 * their own lock is released. The registry does not own the providers, so a provider has to
 * unregister before it dies.
 */
#include "Features/IModularFeatures.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

struct IModularFeatures::FImpl
{
	// Recursive, because a thread that holds it through LockModularFeatureList may still call the
	// lookups, which lock it again.
	mutable std::recursive_mutex Mutex;
	std::unordered_map<FName, std::vector<IModularFeature*>> Features;
};

IModularFeatures& IModularFeatures::Get()
{
	// Never destroyed: providers unregister from destructors that may run at exit.
	static IModularFeatures* const Instance = new IModularFeatures();
	return *Instance;
}

IModularFeatures::IModularFeatures() : Impl(new FImpl)
{
}

IModularFeatures::~IModularFeatures()
{
	delete Impl;
}

void IModularFeatures::RegisterModularFeature(const FName Type, IModularFeature* ModularFeature)
{
	if (!ModularFeature)
	{
		return;
	}
	{
		std::lock_guard Lock(Impl->Mutex);
		std::vector<IModularFeature*>& List = Impl->Features[Type];
		// A repeated pointer is ignored and raises no second event.
		if (std::find(List.begin(), List.end(), ModularFeature) != List.end())
		{
			return;
		}
		List.push_back(ModularFeature);
	}
	RegisteredEvent.Broadcast(Type, ModularFeature);
}

void IModularFeatures::UnregisterModularFeature(const FName Type, IModularFeature* ModularFeature)
{
	{
		std::lock_guard Lock(Impl->Mutex);
		auto It = Impl->Features.find(Type);
		if (It == Impl->Features.end())
		{
			return;
		}
		auto Found = std::find(It->second.begin(), It->second.end(), ModularFeature);
		if (Found == It->second.end())
		{
			return;
		}
		// Later entries move down: after index 0 of three goes, the old index 1 answers to 0.
		// Indexes hold across calls only while the list is locked.
		It->second.erase(Found);
	}
	UnregisteredEvent.Broadcast(Type, ModularFeature);
}

int32 IModularFeatures::GetModularFeatureImplementationCount(const FName Type) const
{
	std::lock_guard Lock(Impl->Mutex);
	auto It = Impl->Features.find(Type);
	return It == Impl->Features.end() ? 0 : int32(It->second.size());
}

IModularFeature* IModularFeatures::GetModularFeatureImplementation(const FName Type, const int32 Index) const
{
	std::lock_guard Lock(Impl->Mutex);
	auto It = Impl->Features.find(Type);
	if (It == Impl->Features.end() || Index < 0 || Index >= int32(It->second.size()))
	{
		return nullptr;
	}
	return It->second[size_t(Index)];
}

TArray<IModularFeature*> IModularFeatures::GetImplementations(const FName Type) const
{
	std::lock_guard Lock(Impl->Mutex);
	auto It = Impl->Features.find(Type);
	// The caller gets its own list and can iterate it while registrations change.
	return It == Impl->Features.end() ? TArray<IModularFeature*>() : It->second;
}

void IModularFeatures::LockModularFeatureList()
{
	Impl->Mutex.lock();
}

void IModularFeatures::UnlockModularFeatureList()
{
	Impl->Mutex.unlock();
}
