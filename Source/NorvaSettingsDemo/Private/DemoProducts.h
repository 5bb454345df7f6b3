#pragma once
// The products the demo presents in the showcase until the settings product
// comes to it: one plays in the test level with footsteps on its stone and
// wood floors; a second one (-DemoProducts=2) makes the showcase open on its
// hub, as a game with two products does. Two more stand-ins come with the
// settings product on demo.products, so that the hub has three tiles.

#include "CoreMinimal.h"
#include "Products/NorvaLabProduct.h"
#include "DemoProducts.generated.h"

UCLASS()
class UDemoProduct : public UNorvaLabProduct
{
	GENERATED_BODY()

public:
	FName GetProductId() const override;
	FText GetDisplayName() const override;
	FText GetPitch() const override;
	TSoftObjectPtr<UWorld> GetBackdrop() const override;
	TSoftObjectPtr<UNorvaLabFootstepSet> GetFootstepSet() const override;
};

UCLASS()
class UDemoSecondProduct : public UNorvaLabProduct
{
	GENERATED_BODY()

public:
	FName GetProductId() const override;
	FText GetDisplayName() const override;
	FText GetPitch() const override;
	int32 GetSortOrder() const override;
};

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

namespace NorvaDemo
{
/** The footstep set of the demo's product, made in code when first loaded. */
inline const FString FootstepSetPath = TEXT("/Game/Demo/FS_DemoFootsteps.FS_DemoFootsteps");

/** Registers the products the command line asks for (-DemoProducts=N, 0 to 2, 1 unless told); false with a reason on a bad count. */
bool RegisterDemoProducts(const TCHAR* CommandLine, FString& OutError);
/** Takes back what RegisterDemoProducts registered. */
void UnregisterDemoProducts();
} // namespace NorvaDemo
