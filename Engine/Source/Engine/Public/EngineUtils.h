#pragma once
// Iterating a world's actors.

#include "Engine/World.h"
#include "GameFramework/Actor.h"

/**
 * The live actors of a world that are a T (or of Class), in spawn order.
 * Walks a snapshot taken at construction; actors destroyed meanwhile are skipped.
 */
template <class T = AActor>
class TActorIterator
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
				Items.push_back(Actor);
			}
		}
		Skip();
	}
	explicit operator bool() const { return Index < Items.size(); }
	bool operator!() const { return Index >= Items.size(); }
	TActorIterator& operator++()
	{
		++Index;
		Skip();
		return *this;
	}
	T* operator*() const { return static_cast<T*>(Items[Index].Get()); }
	T* operator->() const { return static_cast<T*>(Items[Index].Get()); }

private:
	void Skip()
	{
		while (Index < Items.size() && (!Items[Index].Get() || Items[Index]->IsActorBeingDestroyed()))
		{
			++Index;
		}
	}
	TArray<TWeakObjectPtr<AActor>> Items;
	size_t Index = 0;
};

template <class T = AActor>
struct TActorRange
{
	explicit TActorRange(const UWorld* InWorld) : Iter(InWorld) {}
	struct FIt
	{
		TActorIterator<T>* It;
		bool operator!=(const FIt&) const { return bool(*It); }
		void operator++() { ++*It; }
		T* operator*() const { return **It; }
	};
	FIt begin() { return {&Iter}; }
	FIt end() { return {&Iter}; }
	TActorIterator<T> Iter;
};
