/*
 * Supplies products that differ only in sort order, category and progress text. The abstract base
 * answers the name and text queries, so a concrete class overrides just what its case needs. The
 * sort orders run from 1 to 7 without a tie, which leaves one possible sequence.
 */
#pragma once
// Seven products for the hub tests, named after their class; the first has
// an icon's name as its category and a progress line.

#include "CoreMinimal.h"
#include "Products/NorvaLabProduct.h"
#include "HubTestTypes.generated.h"

UCLASS(Abstract)
class UHubTestProduct : public UNorvaLabProduct
{
	GENERATED_BODY()

public:
	// The reflected class name has no U prefix, so UHubTestProduct3 gives HubTestProduct3. Each
	// subclass thereby gets its own id, and its display name is the same text.
	FName GetProductId() const override { return GetClass()->GetFName(); }
	FText GetDisplayName() const override { return FText::FromName(GetProductId()); }
	FText GetPitch() const override { return FText::FromString(TEXT("A product to try")); }
	// Empty unless overridden, which only the first product does.
	FText GetProgressText(const UObject*) const override { return FText::GetEmpty(); }
};

UCLASS()
class UHubTestProduct1 : public UHubTestProduct
{
	GENERATED_BODY()

public:
	int32 GetSortOrder() const override { return 1; }
	FName GetCategory() const override { return "Check"; }
	FText GetProgressText(const UObject*) const override { return FText::FromString(TEXT("2 of 5 chapters")); }
};

UCLASS()
class UHubTestProduct2 : public UHubTestProduct
{
	GENERATED_BODY()

public:
	int32 GetSortOrder() const override { return 2; }
	// Set, but different from the first product's category; the products after this one keep the
	// inherited category.
	FName GetCategory() const override { return "NoSuchIcon"; }
};

UCLASS()
class UHubTestProduct3 : public UHubTestProduct
{
	GENERATED_BODY()

public:
	int32 GetSortOrder() const override { return 3; }
};

UCLASS()
class UHubTestProduct4 : public UHubTestProduct
{
	GENERATED_BODY()

public:
	int32 GetSortOrder() const override { return 4; }
};

UCLASS()
class UHubTestProduct5 : public UHubTestProduct
{
	GENERATED_BODY()

public:
	int32 GetSortOrder() const override { return 5; }
};

UCLASS()
class UHubTestProduct6 : public UHubTestProduct
{
	GENERATED_BODY()

public:
	int32 GetSortOrder() const override { return 6; }
};

UCLASS()
class UHubTestProduct7 : public UHubTestProduct
{
	GENERATED_BODY()

public:
	int32 GetSortOrder() const override { return 7; }
};
