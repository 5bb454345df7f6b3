#pragma once
// Two stand-in products the demo adds beside the settings product
// (demo.products), so that the showcase has a hub of products to show.

#include "CoreMinimal.h"
#include "Products/NorvaLabProduct.h"
#include "DemoProducts.generated.h"

UCLASS()
class UDemoAudioProduct : public UNorvaLabProduct
{
	GENERATED_BODY()

public:
	FName GetProductId() const override { return FName("DemoAudio"); }
	FText GetDisplayName() const override;
	FText GetPitch() const override;
	FName GetCategory() const override { return FName("Info"); }
	int32 GetSortOrder() const override { return 10; }
};

UCLASS()
class UDemoInputProduct : public UNorvaLabProduct
{
	GENERATED_BODY()

public:
	FName GetProductId() const override { return FName("DemoInput"); }
	FText GetDisplayName() const override;
	FText GetPitch() const override;
	FName GetCategory() const override { return FName("Plus"); }
	int32 GetSortOrder() const override { return 20; }
};
