/*
 * Provides helper actors, a focus listener and two products whose answers the character cases
 * choose at run time. The products keep no data of their own: their backdrop and footstep set are
 * read from one shared struct at the time of the call, so a case fills that struct before the
 * engine asks. The interactable and the listener record calls in plain counters that a case
 * compares afterwards.
 */
#pragma once
// A box the character can use, and products that bring footstep sets.

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "Engine/StaticMeshActor.h"
#include "Footsteps/NorvaLabFootstepSet.h"
#include "Game/NorvaLabInteractable.h"
#include "Products/NorvaLabProduct.h"
#include "UObject/SoftObjectPtr.h"
#include "NorvaLabCharacterTestTypes.generated.h"

UCLASS()
class ANorvaLabTestInteractable : public AStaticMeshActor, public INorvaLabInteractable
{
	GENERATED_BODY()

public:
	void Interact(APawn* User) override { LastUser = User; ++Uses; }

	APawn* LastUser = nullptr;
	int32 Uses = 0;
};

/** An actor with nothing that has bounds: only a scene component as its root. */
UCLASS()
class ANorvaLabTestMarker : public AActor
{
	GENERATED_BODY()

public:
	ANorvaLabTestMarker() { RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("Root")); }
};

/** Remembers what the character's focus event said. */
UCLASS()
class UNorvaLabTestFocusListener : public UObject
{
	GENERATED_BODY()

public:
	// AddDynamic binds by reflected function name, so this has to stay a UFUNCTION.
	UFUNCTION()
	void Changed(AActor* Interactable)
	{
		Last = Interactable;
		++Calls;
	}

	// Null both before the first call and after a lost focus; Calls tells the two apart.
	AActor* Last = nullptr;
	int32 Calls = 0;
};

/** What the footstep products name, shared by every instance. */
struct FNorvaLabTestFootstepProducts
{
	TSoftObjectPtr<UNorvaLabFootstepSet> SetA;
	TSoftObjectPtr<UWorld> BackdropA;
	TSoftObjectPtr<UNorvaLabFootstepSet> SetB;
	TSoftObjectPtr<UWorld> BackdropB;
	// Made on first use and returned by reference, so a case can fill it and reset it by assigning
	// a default one.
	static FNorvaLabTestFootstepProducts& Get()
	{
		static FNorvaLabTestFootstepProducts Products;
		return Products;
	}
};

UCLASS()
class UNorvaLabTestFootstepProductA : public UNorvaLabProduct
{
	GENERATED_BODY()

public:
	FName GetProductId() const override { return "StepsA"; }
	FText GetDisplayName() const override { return INVTEXT("Steps A"); }
	// Sorts before product B's 2, which makes this the first product when no backdrop matches the
	// loaded level.
	int32 GetSortOrder() const override { return 1; }
	TSoftObjectPtr<UWorld> GetBackdrop() const override { return FNorvaLabTestFootstepProducts::Get().BackdropA; }
	TSoftObjectPtr<UNorvaLabFootstepSet> GetFootstepSet() const override { return FNorvaLabTestFootstepProducts::Get().SetA; }
};

UCLASS()
class UNorvaLabTestFootstepProductB : public UNorvaLabProduct
{
	GENERATED_BODY()

public:
	FName GetProductId() const override { return "StepsB"; }
	FText GetDisplayName() const override { return INVTEXT("Steps B"); }
	int32 GetSortOrder() const override { return 2; }
	TSoftObjectPtr<UWorld> GetBackdrop() const override { return FNorvaLabTestFootstepProducts::Get().BackdropB; }
	TSoftObjectPtr<UNorvaLabFootstepSet> GetFootstepSet() const override { return FNorvaLabTestFootstepProducts::Get().SetB; }
};
