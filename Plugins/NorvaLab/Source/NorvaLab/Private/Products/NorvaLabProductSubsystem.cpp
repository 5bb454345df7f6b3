#include "Products/NorvaLabProductSubsystem.h"

#include "Products/NorvaLabProduct.h"

namespace
{
// The registry lives until the process ends: modules stop, and engines owned by static objects shut
// down, after static destructors may have run.
TArray<TSubclassOf<UNorvaLabProduct>>& RegisteredProducts()
{
	static TArray<TSubclassOf<UNorvaLabProduct>>& Classes = *new TArray<TSubclassOf<UNorvaLabProduct>>();
	return Classes;
}
} // namespace

TSubclassOf<UNorvaLabCardSource> UNorvaLabProduct::GetCardSourceClass() const { return nullptr; }

void NorvaLab::RegisterProduct(TSubclassOf<UNorvaLabProduct> ProductClass)
{
	UClass* Class = ProductClass.Get();
	if (!Class || Class->HasAnyClassFlags(CLASS_Abstract) || RegisteredProducts().Contains(ProductClass))
	{
		return;
	}
	RegisteredProducts().Add(ProductClass);
	OnProductsChanged().Broadcast();
}

void NorvaLab::UnregisterProduct(TSubclassOf<UNorvaLabProduct> ProductClass)
{
	if (RegisteredProducts().Remove(ProductClass) > 0)
	{
		OnProductsChanged().Broadcast();
	}
}

FNorvaLabOnProductsChanged& NorvaLab::OnProductsChanged()
{
	static FNorvaLabOnProductsChanged& Event = *new FNorvaLabOnProductsChanged();
	return Event;
}

void UNorvaLabProductSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	RebuildProducts();
	ProductsChangedHandle = NorvaLab::OnProductsChanged().AddUObject(this, &UNorvaLabProductSubsystem::RebuildProducts);
}

void UNorvaLabProductSubsystem::Deinitialize()
{
	NorvaLab::OnProductsChanged().Remove(ProductsChangedHandle);
	ProductsChangedHandle.Reset();
	Products.Reset();
	Super::Deinitialize();
}

TArray<UNorvaLabProduct*> UNorvaLabProductSubsystem::GetProducts() const
{
	TArray<UNorvaLabProduct*> Result;
	for (UNorvaLabProduct* Product : Products)
	{
		if (Product)
		{
			Result.Add(Product);
		}
	}
	return Result;
}

void UNorvaLabProductSubsystem::RebuildProducts()
{
	Products.Reset();
	for (const TSubclassOf<UNorvaLabProduct>& Class : RegisteredProducts())
	{
		if (Class.Get())
		{
			Products.Add(NewObject<UNorvaLabProduct>(this, Class.Get()));
		}
	}
}
