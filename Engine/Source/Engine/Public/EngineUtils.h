#pragma once
// Iterating a world's actors.

#include "Engine/World.h"
#include "GameFramework/Actor.h"

/**
 * The live actors of a world that are a T (or of Class), in spawn order.
 * Walks a snapshot taken at construction; actors destroyed meanwhile are skipped.
 */
template <class T = AActor>
class TActorIterator : public NorvaUObject::TObjectSnapshotIterator<T, TActorIterator<T>>
{
public:
	explicit TActorIterator(const UWorld* InWorld, TSubclassOf<T> InClass = T::StaticClass())
	{
		if (!InWorld)
		{
			return;
		}
		UClass* Class = InClass.Get() ? InClass.Get() : T::StaticClass();
		for (AActor* Actor : InWorld->GetActorsSnapshot())
		{
			if (Actor && Actor->IsA(Class))
			{
				this->Add(Actor);
			}
		}
		this->Skip();
	}

	static bool IsLive(const UObject* Object) { return Object && !static_cast<const AActor*>(Object)->IsActorBeingDestroyed(); }
};

template <class T = AActor>
struct TActorRange : NorvaUObject::TIteratorRange<TActorIterator<T>, T>
{
	explicit TActorRange(const UWorld* InWorld) : NorvaUObject::TIteratorRange<TActorIterator<T>, T>(InWorld) {}
};
