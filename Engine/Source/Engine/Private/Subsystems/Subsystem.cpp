/*
 * Creates, tracks and shuts down one subsystem object per eligible class derived from BaseType,
 * all sharing a single outer. Initialize walks the derived classes, and a subsystem may call
 * InitializeDependency from its own Initialize to have another one made first. SubsystemMap
 * answers exact-class lookups, CreationOrder serves lookups by base class and garbage collection,
 * and Initialized records the order in which initialisation finished, which Deinitialize walks
 * backwards. A set Outer marks the collection as live.
 */
#include "Subsystems/Subsystem.h"

#include "EngineLogs.h"

#include <algorithm>

bool USubsystem::ShouldCreateSubsystem(UObject*) const { return true; }
void USubsystem::Initialize(FSubsystemCollectionBase&) {}
void USubsystem::Deinitialize() {}

namespace
{
bool IsCreatableClass(const UClass* Class)
{
	return Class && !Class->HasAnyClassFlags(CLASS_Abstract | CLASS_Deprecated | CLASS_NewerVersionExists);
}
} // namespace

// Repeating the call with the same outer does nothing; a different outer is refused with an error
// until Deinitialize has run.
void FSubsystemCollectionBase::Initialize(UObject* NewOuter)
{
	if (Outer)
	{
		if (Outer != NewOuter)
		{
			UE_LOG(LogSubsystemCollection, Error, "Subsystems of %s are already initialised for %s; not for %s.",
				GetNameSafe(BaseType).c_str(), GetPathNameSafe(Outer).c_str(), GetPathNameSafe(NewOuter).c_str());
		}
		return;
	}
	if (!NewOuter || !BaseType)
	{
		return;
	}
	Outer = NewOuter;
	bPopulating = true;
	TArray<UClass*> Classes;
	GetDerivedClasses(BaseType, Classes, true);
	for (UClass* Class : Classes)
	{
		if (IsCreatableClass(Class))
		{
			// A class already made as another's dependency is found in the map, so it is not
			// created twice.
			AddAndInitializeSubsystem(Class);
		}
	}
	bPopulating = false;
}

USubsystem* FSubsystemCollectionBase::AddAndInitializeSubsystem(UClass* SubsystemClass)
{
	auto Found = SubsystemMap.find(SubsystemClass);
	if (Found != SubsystemMap.end())
	{
		// Already made; while its Initialize runs (a dependency cycle) this is the same, partly initialised object.
		return Found->second;
	}
	if (!IsCreatableClass(SubsystemClass) || !SubsystemClass->IsChildOf(BaseType) || bDeinitializing)
	{
		return nullptr;
	}
	// The class default object is asked, before an instance exists, so an override of
	// ShouldCreateSubsystem can't rely on instance state.
	const USubsystem* Default = Cast<USubsystem>(SubsystemClass->GetDefaultObject());
	if (!Default || !Default->ShouldCreateSubsystem(Outer))
	{
		return nullptr;
	}
	USubsystem* Subsystem = NewObject<USubsystem>(Outer, SubsystemClass);
	if (!Subsystem)
	{
		return nullptr;
	}
	// Registered before its Initialize runs, so that a dependency cycle finds this entry instead
	// of creating objects without end.
	SubsystemMap[SubsystemClass] = Subsystem;
	CreationOrder.push_back(Subsystem);
	Subsystem->InternalOwningSubsystem = this;
	Subsystem->Initialize(*this);
	// Added only after Initialize returns. If A asks for B while initialising, CreationOrder is A,
	// B but Initialized is B, A, so shutdown runs A and then B.
	Initialized.push_back(Subsystem);
	return Subsystem;
}

USubsystem* FSubsystemCollectionBase::InitializeDependency(TSubclassOf<USubsystem> SubsystemClass)
{
	UClass* Class = SubsystemClass.Get();
	if (!Class)
	{
		UE_LOG(LogSubsystemCollection, Error, "InitializeDependency was given no subsystem class.");
		return nullptr;
	}
	if (!Outer || !BaseType || !Class->IsChildOf(BaseType))
	{
		UE_LOG(LogSubsystemCollection, Error, "InitializeDependency: %s is not a %s of this collection.", Class->GetName().c_str(),
			GetNameSafe(BaseType).c_str());
		return nullptr;
	}
	if (USubsystem* Subsystem = AddAndInitializeSubsystem(Class))
	{
		return Subsystem;
	}
	// The class is abstract or stepped aside: a concrete subclass stands in for it.
	TArray<UClass*> Derived;
	// Each creatable subclass is made, not just one; the caller gets the first that succeeded, or
	// null if none did.
	GetDerivedClasses(Class, Derived, true);
	USubsystem* First = nullptr;
	for (UClass* DerivedClass : Derived)
	{
		if (IsCreatableClass(DerivedClass))
		{
			USubsystem* Subsystem = AddAndInitializeSubsystem(DerivedClass);
			First = First ? First : Subsystem;
		}
	}
	return First;
}

void FSubsystemCollectionBase::Deinitialize()
{
	if (!Outer || bDeinitializing)
	{
		return;
	}
	// From here no new subsystem can be created, though existing ones can still be looked up until
	// the lists are cleared below.
	bDeinitializing = true;
	// Dependents finished initialising after their dependencies, so they go first.
	for (size_t I = Initialized.size(); I-- > 0;)
	{
		if (USubsystem* Subsystem = Initialized[I])
		{
			Subsystem->Deinitialize();
			// Cleared after the call, so the subsystem can still reach its collection during its
			// own Deinitialize.
			Subsystem->InternalOwningSubsystem = nullptr;
		}
	}
	SubsystemMap.clear();
	CreationOrder.clear();
	Initialized.clear();
	// Allows Initialize to run again, with the same or another outer.
	Outer = nullptr;
	bDeinitializing = false;
}

USubsystem* FSubsystemCollectionBase::GetSubsystemInternal(UClass* SubsystemClass) const
{
	if (!SubsystemClass)
	{
		return nullptr;
	}
	auto Found = SubsystemMap.find(SubsystemClass);
	if (Found != SubsystemMap.end() && Found->second)
	{
		return Found->second;
	}
	// No exact match: the class may be a base or abstract one, so the earliest created subsystem
	// of that kind is returned.
	for (USubsystem* Subsystem : CreationOrder)
	{
		if (Subsystem && Subsystem->IsA(SubsystemClass))
		{
			return Subsystem;
		}
	}
	return nullptr;
}

TArray<USubsystem*> FSubsystemCollectionBase::GetSubsystemArrayInternal(UClass* SubsystemClass) const
{
	TArray<USubsystem*> Result;
	if (!SubsystemClass)
	{
		return Result;
	}
	for (USubsystem* Subsystem : CreationOrder)
	{
		if (Subsystem && Subsystem->IsA(SubsystemClass))
		{
			Result.push_back(Subsystem);
		}
	}
	return Result;
}

void FSubsystemCollectionBase::AddReferencedObjects(UObject* Referencer, FReferenceCollector& Collector)
{
	// Passed by reference so the collector can null an entry in place; this is why the loops over
	// these lists test for null.
	for (USubsystem*& Subsystem : CreationOrder)
	{
		Collector.AddReferencedObject(Subsystem, Referencer);
	}
	// The collector clears references to objects marked as garbage; keep the other lists in step.
	for (auto& [Class, Subsystem] : SubsystemMap)
	{
		if (Subsystem && std::find(CreationOrder.begin(), CreationOrder.end(), Subsystem) == CreationOrder.end())
		{
			Subsystem = nullptr;
		}
	}
	for (USubsystem*& Subsystem : Initialized)
	{
		if (Subsystem && std::find(CreationOrder.begin(), CreationOrder.end(), Subsystem) == CreationOrder.end())
		{
			Subsystem = nullptr;
		}
	}
}
