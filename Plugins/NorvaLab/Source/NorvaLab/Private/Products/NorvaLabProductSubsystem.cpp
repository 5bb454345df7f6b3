/*
 * Keeps one process-wide list of product classes and, for each game instance, a sorted set of
 * objects made from it. Adding or removing a class broadcasts OnProductsChanged, and an
 * initialized subsystem answers by rebuilding its objects from the list. Test products are built
 * like the others and filtered out on reading, so the console variable that forces the hub takes
 * effect without a new registration.
 */
#include "Products/NorvaLabProductSubsystem.h"

#include "NorvaLabFunctions.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "Algo/Sort.h"
#include "HAL/IConsoleManager.h"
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

// No call registers extensions yet; the list is read when the products are rebuilt.
TArray<TSubclassOf<UNorvaLabExtension>>& RegisteredExtensions()
{
	static TArray<TSubclassOf<UNorvaLabExtension>>& Classes = *new TArray<TSubclassOf<UNorvaLabExtension>>();
	return Classes;
}

TAutoConsoleVariable<bool> CVarForceHub(TEXT("norva.lab.forcehub"), false,
	TEXT("Shows the hub of products with any number of products and adds the stand-in test product, so the hub can be seen in a game with one "
		 "product."),
	FConsoleVariableDelegate::CreateLambda([](IConsoleVariable*) { NorvaLab::OnProductsChanged().Broadcast(); }), ECVF_Default);

// Reads the game-thread value, so GetProducts, FindProduct and ShouldShowHub belong on the game
// thread too.
bool IsHubForced() { return CVarForceHub.GetValueOnGameThread(); }

// Null is refused, and so is an abstract class, which NewObject cannot instantiate. IsChildOf also
// accepts Base itself.
bool IsUsableClass(const UClass* Class, const UClass* Base)
{
	return Class && Class->IsChildOf(Base) && !Class->HasAnyClassFlags(CLASS_Abstract);
}
} // namespace

void NorvaLab::RegisterProduct(TSubclassOf<UNorvaLabProduct> ProductClass)
{
	// A class of another base can reach here through an unchecked TSubclassOf.
	UClass* Class = ProductClass.Get();
	if (!IsUsableClass(Class, UNorvaLabProduct::StaticClass()) || RegisteredProducts().Contains(ProductClass))
	{
		return;
	}
	// Added before the broadcast, because listeners rebuild from this list while the broadcast
	// runs.
	RegisteredProducts().Add(ProductClass);
	OnProductsChanged().Broadcast();
}

void NorvaLab::UnregisterProduct(TSubclassOf<UNorvaLabProduct> ProductClass)
{
	if (!UObjectInitialized())
	{
		// Process shutdown: classes and listeners may be gone; nobody is told.
		RegisteredProducts().Empty();
		return;
	}
	// Remove returns how many entries went, so a class that was never registered causes no
	// rebuild.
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

// This is the live list, not a copy: registering or unregistering while iterating it changes the
// array underfoot.
const TArray<TSubclassOf<UNorvaLabProduct>>& NorvaLab::GetRegisteredProducts() { return RegisteredProducts(); }

UNorvaLabProductSubsystem* UNorvaLabProductSubsystem::Get(const UObject* WorldContextObject)
{
	const UGameInstance* GameInstance = NorvaLab::FindGameInstance(WorldContextObject);
	return GameInstance ? GameInstance->GetSubsystem<UNorvaLabProductSubsystem>() : nullptr;
}

void UNorvaLabProductSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	// Classes registered before this subsystem existed send no further event, so the first build
	// is done by hand; the binding covers later changes.
	RebuildProducts();
	ProductsChangedHandle = NorvaLab::OnProductsChanged().AddUObject(this, &UNorvaLabProductSubsystem::RebuildProducts);
}

void UNorvaLabProductSubsystem::Deinitialize()
{
	// Unbound before the lists are emptied, so a later change cannot refill a subsystem that has
	// shut down.
	NorvaLab::OnProductsChanged().Remove(ProductsChangedHandle);
	ProductsChangedHandle.Reset();
	Products.Empty();
	Extensions.Empty();
	Super::Deinitialize();
}

TArray<UNorvaLabProduct*> UNorvaLabProductSubsystem::GetProducts() const
{
	const bool bShowTestProducts = IsHubForced();
	TArray<UNorvaLabProduct*> Result;
	for (UNorvaLabProduct* Product : Products)
	{
		if (Product && (bShowTestProducts || !Product->IsTestProduct()))
		{
			Result.Add(Product);
		}
	}
	return Result;
}

// Test products count only when forced: one normal and one test product give 1, so no hub.
bool UNorvaLabProductSubsystem::ShouldShowHub() const { return IsHubForced() || GetProducts().Num() > 1; }

// Searches the filtered list, so a test product's id yields null unless the hub is forced. With
// duplicate ids, the first in sort order wins.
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

UNorvaLabExtension* UNorvaLabProductSubsystem::FindExtension(FName ExtensionId) const
{
	for (UNorvaLabExtension* Extension : Extensions)
	{
		if (Extension && Extension->GetExtensionId() == ExtensionId)
		{
			return Extension;
		}
	}
	return nullptr;
}

// Each rebuild makes new objects, so pointers fetched earlier no longer match the lists and must
// be looked up again.
void UNorvaLabProductSubsystem::RebuildProducts()
{
	// Copies: a product's constructor may register or unregister classes.
	Extensions.Empty();
	const TArray<TSubclassOf<UNorvaLabExtension>> ExtensionClasses = RegisteredExtensions();
	for (const TSubclassOf<UNorvaLabExtension>& Class : ExtensionClasses)
	{
		if (IsUsableClass(Class.Get(), UNorvaLabExtension::StaticClass()))
		{
			Extensions.Add(NewObject<UNorvaLabExtension>(this, Class.Get()));
		}
	}

	Products.Empty();
	const TArray<TSubclassOf<UNorvaLabProduct>> ProductClasses = RegisteredProducts();
	for (const TSubclassOf<UNorvaLabProduct>& Class : ProductClasses)
	{
		if (IsUsableClass(Class.Get(), UNorvaLabProduct::StaticClass()))
		{
			Products.Add(NewObject<UNorvaLabProduct>(this, Class.Get()));
		}
	}

	// Ask each product once: an id that is not overridden is reported on every call.
	struct FSortKey
	{
		UNorvaLabProduct* Product;
		int32 Order;
		FName Id;
	};
	TArray<FSortKey> Keys;
	for (UNorvaLabProduct* Product : Products)
	{
		Keys.Add({Product, Product->GetSortOrder(), Product->GetProductId()});
	}
	// Lower order first, then id alphabetically: (10, B), (0, C), (10, A) becomes C, A, B. Equal
	// pairs keep their registration order because the sort is stable.
	Algo::StableSort(Keys, [](const FSortKey& A, const FSortKey& B) {
		if (A.Order != B.Order)
		{
			return A.Order < B.Order;
		}
		return A.Id.Compare(B.Id) < 0;
	});
	Products.Reset();
	for (const FSortKey& Key : Keys)
	{
		Products.Add(Key.Product);
	}
}
