#pragma once
// Subsystems created for each world of a supported type when it initialises,
// and deinitialised when it is cleaned up.

#include "Subsystems/Subsystem.h"
#include "Engine/EngineTypes.h"
#include "WorldSubsystem.generated.h"

class UWorld;

UCLASS(Abstract)
class UWorldSubsystem : public USubsystem
{
	GENERATED_BODY()

public:
	/** The owning world (the subsystem's outer). */
	UWorld* GetWorld() const override;
	UWorld& GetWorldRef() const;

	/** Created only for a world whose type this accepts (and when the outer is a world). */
	bool ShouldCreateSubsystem(UObject* Outer) const override;
	/** Game, Editor and PIE worlds by default. */
	virtual bool DoesSupportWorldType(const EWorldType::Type WorldType) const;

	/** After every subsystem of the world is initialised. */
	virtual void PostInitialize();
	/** The world begins play, before its actors do. */
	virtual void OnWorldBeginPlay(UWorld& InWorld);
};

/** A world subsystem the world ticks every frame, after its actors and timers. */
UCLASS(Abstract)
class UTickableWorldSubsystem : public UWorldSubsystem
{
	GENERATED_BODY()

public:
	/** Subclasses that override these call the base class's. */
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

	virtual void Tick(float DeltaTime);
	/** Whether it ticks now (only between Initialize and Deinitialize in any case). */
	virtual bool IsTickable() const { return true; }
	virtual bool IsTickableWhenPaused() const { return false; }
	bool IsInitialized() const { return bInitialized; }

private:
	bool bInitialized = false;
};
