#pragma once
// The registry of product classes (process-wide, game thread) and the game
// instance's product instances made from it: sorted, filtered for visibility,
// and the answer to whether the hub of products is shown.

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
/** Adds a product class (a module calls it at start); null, foreign, abstract and repeated classes are ignored. */
void RegisterProduct(TSubclassOf<UNorvaLabProduct> ProductClass);
/** Removes a product class (a module calls it at stop); after the object system stopped, empties the registry. */
void UnregisterProduct(TSubclassOf<UNorvaLabProduct> ProductClass);
/** Fired when the set of registered products changes and whenever norva.lab.forcehub changes. */
FNorvaLabOnProductsChanged& OnProductsChanged();
/** The registered product classes, in registration order. */
const TArray<TSubclassOf<UNorvaLabProduct>>& GetRegisteredProducts();
} // namespace NorvaLab

UCLASS()
class UNorvaLabProductSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	/** The subsystem of the object's world's game instance, or of the object when it is a game instance; null otherwise. */
	static UNorvaLabProductSubsystem* Get(const UObject* WorldContextObject);

	bool ShouldCreateSubsystem(UObject* Outer) const override { return true; }
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

	/** The visible products in sorted order (test products only with norva.lab.forcehub). */
	UFUNCTION(BlueprintPure)
	TArray<UNorvaLabProduct*> GetProducts() const;

	/** With norva.lab.forcehub, or more than one visible product. */
	UFUNCTION(BlueprintPure)
	bool ShouldShowHub() const;

	/** The visible product with that id; null when none. */
	UFUNCTION(BlueprintPure)
	UNorvaLabProduct* FindProduct(FName ProductId) const;

	UNorvaLabExtension* FindExtension(FName ExtensionId) const;

	/** The extensions, one instance per registered extension class, in registration order. */
	const TArray<TObjectPtr<UNorvaLabExtension>>& GetExtensions() const { return Extensions; }

	/** Makes the instances again from the registered classes (instances held elsewhere are stale after it). */
	void RebuildProducts();

	UPROPERTY(Transient)
	TArray<TObjectPtr<UNorvaLabProduct>> Products;

	UPROPERTY(Transient)
	TArray<TObjectPtr<UNorvaLabExtension>> Extensions;

private:
	FDelegateHandle ProductsChangedHandle;
};
