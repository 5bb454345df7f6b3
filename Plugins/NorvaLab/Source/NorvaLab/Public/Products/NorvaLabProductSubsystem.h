#pragma once
// The registry of product classes (process-wide) and the game instance's
// product instances made from it.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Templates/SubclassOf.h"
#include "NorvaLabProductSubsystem.generated.h"

class UNorvaLabExtension;
class UNorvaLabProduct;

DECLARE_MULTICAST_DELEGATE(FNorvaLabOnProductsChanged);

namespace NorvaLab
{
/** Adds a product class (a module calls it at start); null, abstract and repeated classes are refused. */
void RegisterProduct(TSubclassOf<UNorvaLabProduct> ProductClass);
/** Removes a product class (a module calls it at stop). */
void UnregisterProduct(TSubclassOf<UNorvaLabProduct> ProductClass);
/** Fired when the set of registered products changes. */
FNorvaLabOnProductsChanged& OnProductsChanged();
} // namespace NorvaLab

UCLASS()
class UNorvaLabProductSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	/** The subsystem of the object's game instance (through its world, or the object as a game instance); null when none. */
	static UNorvaLabProductSubsystem* Get(const UObject* WorldContextObject);

	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

	/** The products, one instance per registered class. */
	UFUNCTION(BlueprintPure)
	TArray<UNorvaLabProduct*> GetProducts() const;

	/** The product with this id among GetProducts; null when none. */
	UFUNCTION(BlueprintPure)
	UNorvaLabProduct* FindProduct(FName ProductId) const;

	/** The extensions, one instance per registered extension class. */
	const TArray<TObjectPtr<UNorvaLabExtension>>& GetExtensions() const { return Extensions; }

	/** Makes the instances again from the registered classes. */
	void RebuildProducts();

private:
	UPROPERTY(Transient)
	TArray<TObjectPtr<UNorvaLabProduct>> Products;

	UPROPERTY(Transient)
	TArray<TObjectPtr<UNorvaLabExtension>> Extensions;

	FDelegateHandle ProductsChangedHandle;
};
