#pragma once
// The registry of product classes (process-wide) and the game instance's
// product instances made from it.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Templates/SubclassOf.h"
#include "NorvaLabProductSubsystem.generated.h"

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
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

	/** The products, one instance per registered class. */
	UFUNCTION(BlueprintPure)
	TArray<UNorvaLabProduct*> GetProducts() const;

	/** Makes the instances again from the registered classes. */
	void RebuildProducts();

private:
	UPROPERTY(Transient)
	TArray<TObjectPtr<UNorvaLabProduct>> Products;

	FDelegateHandle ProductsChangedHandle;
};
