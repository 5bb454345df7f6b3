#pragma once
// Subsystems: objects the engine creates with their owner (the engine, a
// game instance, a local player, a world) and deinitialises before the owner
// goes. Every concrete class derived from a kind's base is created, unless
// its ShouldCreateSubsystem (asked of its class default object) refuses;
// abstract classes never are.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Subsystem.generated.h"

class FSubsystemCollectionBase;

UCLASS(Abstract)
class USubsystem : public UObject
{
	GENERATED_BODY()

public:
	/** Asked of the class default object before an instance is made for Outer. */
	virtual bool ShouldCreateSubsystem(UObject* Outer) const;
	/** Called once the subsystem exists; Collection initialises the subsystems it depends on. */
	virtual void Initialize(FSubsystemCollectionBase& Collection);
	/** Called before the owner goes, in the reverse order of initialisation. */
	virtual void Deinitialize();

private:
	friend class FSubsystemCollectionBase;
	FSubsystemCollectionBase* InternalOwningSubsystem = nullptr;
};

/**
 * The subsystems of one owner. The owner reports them to the collector
 * (AddReferencedObjects), so they live as long as it does and until
 * Deinitialize.
 */
class FSubsystemCollectionBase
{
public:
	virtual ~FSubsystemCollectionBase() = default;
	FSubsystemCollectionBase(const FSubsystemCollectionBase&) = delete;
	FSubsystemCollectionBase& operator=(const FSubsystemCollectionBase&) = delete;

	/**
	 * Creates and initialises the subsystem of that class first (from inside
	 * Initialize), or returns it when it already exists. When that class is
	 * abstract or refuses to be created, its concrete subclasses are
	 * initialised instead and the first that exists is returned (a game's
	 * subclass that replaced it). Null when there is none, or the class is not
	 * of this collection's kind.
	 */
	USubsystem* InitializeDependency(TSubclassOf<USubsystem> SubsystemClass);
	template <class TSubsystemClass>
	TSubsystemClass* InitializeDependency()
	{
		return Cast<TSubsystemClass>(InitializeDependency(TSubsystemClass::StaticClass()));
	}

	/** Creates every subsystem of this kind for NewOuter. A second call before Deinitialize does nothing. */
	void Initialize(UObject* NewOuter);
	/** Deinitialises the subsystems, the last initialised first, and lets them go. */
	void Deinitialize();
	bool IsInitialized() const { return Outer != nullptr; }
	UObject* GetOuter() const { return Outer; }

	/** The subsystem of exactly that class, else the first one derived from it; null when none. */
	USubsystem* GetSubsystemInternal(UClass* SubsystemClass) const;
	/** Every subsystem that is a SubsystemClass, in creation order. */
	TArray<USubsystem*> GetSubsystemArrayInternal(UClass* SubsystemClass) const;

	/** For the owner's AddReferencedObjects. */
	void AddReferencedObjects(UObject* Referencer, FReferenceCollector& Collector);

protected:
	explicit FSubsystemCollectionBase(UClass* InBaseType) : BaseType(InBaseType) {}

private:
	USubsystem* AddAndInitializeSubsystem(UClass* SubsystemClass);

	UClass* BaseType = nullptr;
	UObject* Outer = nullptr;
	// Created (Initialize may still be running); keyed by exact class.
	std::unordered_map<UClass*, USubsystem*> SubsystemMap;
	TArray<USubsystem*> CreationOrder;
	// In the order their Initialize returned: dependencies before their dependents.
	TArray<USubsystem*> Initialized;
	bool bPopulating = false;
	bool bDeinitializing = false;
};

template <class TBaseType>
class FSubsystemCollection : public FSubsystemCollectionBase
{
public:
	FSubsystemCollection() : FSubsystemCollectionBase(TBaseType::StaticClass()) {}

	template <class TSubsystemClass>
	TSubsystemClass* GetSubsystem(const TSubclassOf<TSubsystemClass>& SubsystemClass) const
	{
		static_assert(std::is_base_of_v<TBaseType, TSubsystemClass>, "the class is not a subsystem of this kind");
		return static_cast<TSubsystemClass*>(GetSubsystemInternal(SubsystemClass.Get()));
	}
	template <class TSubsystemClass>
	TArray<TSubsystemClass*> GetSubsystemArray(const TSubclassOf<TSubsystemClass>& SubsystemClass) const
	{
		static_assert(std::is_base_of_v<TBaseType, TSubsystemClass>, "the class is not a subsystem of this kind");
		TArray<TSubsystemClass*> Result;
		for (USubsystem* Subsystem : GetSubsystemArrayInternal(SubsystemClass.Get()))
		{
			Result.push_back(static_cast<TSubsystemClass*>(Subsystem));
		}
		return Result;
	}
};
