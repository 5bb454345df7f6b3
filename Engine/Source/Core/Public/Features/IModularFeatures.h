#pragma once
// Implementations of a named feature, registered by whoever provides them
// and listed in registration order. Reading by index from another thread
// takes the list lock (FScopedLockModularFeatureList).

#include "CoreTypes.h"
#include "Containers/Aliases.h"
#include "Delegates/Delegate.h"
#include "Features/IModularFeature.h"
#include "Misc/AssertionMacros.h"
#include "UObject/NameTypes.h"

class IModularFeatures
{
public:
	DECLARE_EVENT_TwoParams(IModularFeatures, FModularFeatureRegisteredEvent, const FName&, IModularFeature*);
	DECLARE_EVENT_TwoParams(IModularFeatures, FModularFeatureUnregisteredEvent, const FName&, IModularFeature*);

	static IModularFeatures& Get();

	/** Adds an implementation; the same one twice under a type is kept once. Null is ignored. */
	void RegisterModularFeature(const FName Type, IModularFeature* ModularFeature);
	/** Removes an implementation; nothing when it is not registered. */
	void UnregisterModularFeature(const FName Type, IModularFeature* ModularFeature);

	int32 GetModularFeatureImplementationCount(const FName Type) const;
	/** The Index-th implementation in registration order, or null when out of range. */
	IModularFeature* GetModularFeatureImplementation(const FName Type, const int32 Index) const;
	bool IsModularFeatureAvailable(const FName Type) const { return GetModularFeatureImplementationCount(Type) > 0; }

	/** The first implementation; checked: the feature must be available. */
	template <class T> T& GetModularFeature(const FName Type) const
	{
		IModularFeature* Feature = GetModularFeatureImplementation(Type, 0);
		checkf(Feature, "modular feature is not available");
		return *static_cast<T*>(Feature);
	}
	/** Every implementation, in registration order. */
	template <class T> TArray<T*> GetModularFeatureImplementations(const FName Type) const
	{
		TArray<T*> Result;
		for (IModularFeature* Feature : GetImplementations(Type))
		{
			Result.push_back(static_cast<T*>(Feature));
		}
		return Result;
	}

	/** Holds the list still while a caller walks it by index (recursive). */
	void LockModularFeatureList();
	void UnlockModularFeatureList();

	FModularFeatureRegisteredEvent& OnModularFeatureRegistered() { return RegisteredEvent; }
	FModularFeatureUnregisteredEvent& OnModularFeatureUnregistered() { return UnregisteredEvent; }

	struct FImpl;
	IModularFeatures();
	~IModularFeatures();

private:
	TArray<IModularFeature*> GetImplementations(const FName Type) const;

	FImpl* Impl;
	FModularFeatureRegisteredEvent RegisteredEvent;
	FModularFeatureUnregisteredEvent UnregisteredEvent;
};

class FScopedLockModularFeatureList
{
public:
	FScopedLockModularFeatureList() { IModularFeatures::Get().LockModularFeatureList(); }
	~FScopedLockModularFeatureList() { IModularFeatures::Get().UnlockModularFeatureList(); }
	FScopedLockModularFeatureList(const FScopedLockModularFeatureList&) = delete;
	FScopedLockModularFeatureList& operator=(const FScopedLockModularFeatureList&) = delete;
};
