#include "Products/NorvaLabProductSubsystem.h"

#include "Guide/NorvaLabGuideSubsystem.h"
#include "NorvaLab.h"
#include "Products/NorvaLabProduct.h"

#include "Engine/GameInstance.h"
#include "Engine/World.h"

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

FName UNorvaLabProduct::GetProductId() const
{
	// A product that forgot its id still loads; it just cannot be told apart.
	UE_LOG(LogNorvaLab, Error, "Pure virtual not implemented (%s)", "UNorvaLabProduct::GetProductId");
	return NAME_None;
}

FText UNorvaLabProduct::GetProgressText(const UObject* WorldContextObject) const
{
	UNorvaLabGuideSubsystem* Guide = UNorvaLabGuideSubsystem::Get(WorldContextObject);
	return Guide ? Guide->GetProductProgressText(GetProductId()) : FText();
}

void UNorvaLabProduct::AddChapters(UNorvaLabGuideSubsystem*, TArray<UNorvaLabGuideChapter*>&) {}

void UNorvaLabProduct::HandleChapterStarted(ULocalPlayer*, FName) {}

void UNorvaLabProduct::GetChapterChanges(ULocalPlayer*, FName, TArray<FText>&) {}

TSubclassOf<UNorvaLabCardSource> UNorvaLabProduct::GetCardSourceClass() const { return nullptr; }

FName UNorvaLabExtension::GetExtensionId() const
{
	UE_LOG(LogNorvaLab, Error, "Pure virtual not implemented (%s)", "UNorvaLabExtension::GetExtensionId");
	return NAME_None;
}

void UNorvaLabExtension::AddChapters(UNorvaLabGuideSubsystem*, TArray<UNorvaLabGuideChapter*>&) {}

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

UNorvaLabProductSubsystem* UNorvaLabProductSubsystem::Get(const UObject* WorldContextObject)
{
	const UWorld* World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
	const UGameInstance* GameInstance = World ? World->GetGameInstance() : Cast<UGameInstance>(WorldContextObject);
	return GameInstance ? GameInstance->GetSubsystem<UNorvaLabProductSubsystem>() : nullptr;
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
	Extensions.Reset();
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

UNorvaLabProduct* UNorvaLabProductSubsystem::FindProduct(FName ProductId) const
{
	for (UNorvaLabProduct* Product : GetProducts())
	{
		if (Product->GetProductId() == ProductId)
		{
			return Product;
		}
	}
	return nullptr;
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
