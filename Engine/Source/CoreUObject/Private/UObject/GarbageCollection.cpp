/*
 * Runs a complete mark and sweep over the object registry in one call. Root objects, along with
 * whatever the FGCObject referencers and the roots delegate report, go into the collector's
 * pending list, and references are followed until that list is empty. Unmarked objects lose their
 * names, then go through BeginDestroy, FinishDestroy and deletion, each step finishing for the
 * whole batch before the next begins. Marks and memo bits live in the registry's item flags and
 * are reset in the sweep.
 */
#include "ObjectInternals.h"

using namespace NorvaUObject;

namespace
{
/** Whether the object or one of its outers is marked as garbage (memoised per collection). */
bool IsGarbageOrInGarbage(UObject* Object)
{
	FObjectItem* Entry = FObjectInternals::Item(Object);
	if (!Entry)
	{
		return true;
	}
	if (!(Entry->Flags & IF_GarbageChecked))
	{
		bool bGarbage = (Entry->Flags & IF_Garbage) != 0;
		if (!bGarbage && Object->GetOuter())
		{
			bGarbage = IsGarbageOrInGarbage(Object->GetOuter());
		}
		// Caches the answer on every level of the outer chain, so siblings stop at their shared
		// outer. The sweep clears both bits, since garbage marks can change between collections.
		Entry->Flags |= IF_GarbageChecked | (bGarbage ? IF_GarbageOuter : IF_None);
	}
	return (Entry->Flags & IF_GarbageOuter) != 0;
}

class FMarkCollector final : public FReferenceCollector
{
public:
	TArray<UObject*> Pending;

	void HandleObjectReference(UObject*& Object, const UObject* ReferencingObject, const FProperty* ReferencingProperty) override
	{
		(void)ReferencingObject;
		(void)ReferencingProperty;
		if (!Object)
		{
			return;
		}
		FObjectItem* Entry = FObjectInternals::Item(Object);
		if (!Entry)
		{
			return; // not an object of this system; nothing to keep
		}
		if (IsGarbageOrInGarbage(Object))
		{
			// Object refers to the caller's own pointer, so this empties the property or field
			// that held the garbage object.
			Object = nullptr; // garbage wins over references
			return;
		}
		Mark(Object, *Entry);
	}

	void Mark(UObject* Object, FObjectItem& Entry)
	{
		if (!(Entry.Flags & IF_Reachable))
		{
			// The flag is set before queueing, so an object is queued once and reference cycles
			// come to an end.
			Entry.Flags |= IF_Reachable;
			Pending.push_back(Object);
		}
	}
};
} // namespace

bool IsGarbageCollecting() { return Registry().bCollecting; }

bool TryCollectGarbage(EObjectFlags KeepFlags, bool bPerformFullPurge)
{
	FRegistry& R = Registry();
	if (R.bCollecting || !ConstructionStack().empty())
	{
		return false;
	}
	CollectGarbage(KeepFlags, bPerformFullPurge);
	return true;
}

void CollectGarbage(EObjectFlags KeepFlags, bool bPerformFullPurge)
{
	(void)bPerformFullPurge;
	FRegistry& R = Registry();
	if (R.bCollecting)
	{
		UE_LOG(LogGarbage, Warning, "CollectGarbage called while collecting; ignored");
		return;
	}
	// An object still in its constructor may have nothing referring to it yet and would be swept
	// away.
	if (!ConstructionStack().empty())
	{
		UE_LOG(LogGarbage, Warning, "CollectGarbage called while an object is being constructed; ignored");
		return;
	}
	FCoreUObjectDelegates::GetPreGarbageCollectDelegate().Broadcast();
	R.bCollecting = true;

	// Mark from the roots.
	FMarkCollector Collector;
	for (size_t I = 0; I < R.Items.size(); ++I)
	{
		FObjectItem& Entry = R.Items[I];
		UObject* Object = Entry.Object;
		if (!Object)
		{
			continue;
		}
		const bool bRoot = (Entry.Flags & IF_RootSet) || Object->HasAnyFlags(RF_ClassDefaultObject) ||
			(KeepFlags != RF_NoFlags && Object->HasAnyFlags(KeepFlags));
		if (bRoot && !IsGarbageOrInGarbage(Object))
		{
			Collector.Mark(Object, R.Items[I]);
		}
	}
	// A copy, so that referencers registering or unregistering during the calls do not disturb the
	// loop.
	const TArray<FGCObject*> Referencers = R.GCObjects;
	for (FGCObject* Referencer : Referencers)
	{
		Referencer->AddReferencedObjects(Collector);
	}
	FCoreUObjectDelegates::GetGarbageCollectRoots().Broadcast(Collector);

	// Follow references: outer, class, reflected properties, AddReferencedObjects.
	while (!Collector.Pending.empty())
	{
		UObject* Object = Collector.Pending.back();
		Collector.Pending.pop_back();
		// Outer and Class are passed as local copies, because the collector may null what it is
		// given and the object's own links must stay intact.
		UObject* Outer = Object->GetOuter();
		Collector.AddReferencedObject(Outer, Object);
		UObject* Class = Object->GetClass();
		Collector.AddReferencedObject(Class, Object);
		if (UClass* ObjectClass = Object->GetClass())
		{
			for (FProperty* Property : ObjectClass->GetReferenceProperties())
			{
				Property->CollectReferences(Property->ContainerPtrToValuePtr<void>(Object), Collector, Object);
			}
			ObjectClass->CallAddReferencedObjects(Object, Collector);
		}
	}

	// Everything unmarked goes: weak references empty, names free up.
	TArray<UObject*> Doomed;
	for (FObjectItem& Entry : R.Items)
	{
		if (!Entry.Object)
		{
			continue;
		}
		if (!(Entry.Flags & IF_Reachable))
		{
			Entry.Flags |= IF_Unreachable;
			Doomed.push_back(Entry.Object);
		}
		Entry.Flags &= ~uint32(IF_Reachable | IF_GarbageChecked | IF_GarbageOuter);
	}
	// Names go before any BeginDestroy runs, so lookups made there cannot find a doomed object.
	for (UObject* Object : Doomed)
	{
		FObjectInternals::Unhash(Object);
	}
	// Separate passes keep every doomed object's memory allocated while the others run their
	// destroy callbacks.
	for (UObject* Object : Doomed)
	{
		Object->SetFlags(RF_BeginDestroyed);
		Object->BeginDestroy();
		const FObjectItem* Entry = FObjectInternals::Item(Object);
		if (Entry && !(Entry->Flags & IF_BeginDestroyRouted))
		{
			UE_LOG(LogGarbage, Error, "%s failed to route BeginDestroy (call Super::BeginDestroy)", Object->GetFullName().c_str());
		}
	}
	for (UObject* Object : Doomed)
	{
		Object->SetFlags(RF_FinishDestroyed);
		Object->FinishDestroy();
	}
	for (UObject* Object : Doomed)
	{
		delete Object;
	}

	// Cleared before the broadcast, so a handler may start another collection.
	R.bCollecting = false;
	FCoreUObjectDelegates::GetPostGarbageCollect().Broadcast();
}
