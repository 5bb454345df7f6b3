#pragma once
// The products the showcase presents. By default the settings product, which
// its own module registers when the game starts that module, in its
// Waterfront showroom. Runs that need the demo's own stand-ins ask for them
// with -DemoProducts=N and then play in the test level: one plays there with
// footsteps on its stone and wood floors; a second one (-DemoProducts=2)
// makes the showcase open on its hub, as a game with two products does. Two
// more stand-ins come with the settings product on demo.products, so that the
// hub has three tiles.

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

/** The settings product's module, which registers the product when it starts. */
inline const TCHAR* const SettingsProductModule = TEXT("NorvaLabSettings");

/**
 * Puts the products the command line asks for in place: the settings product (its module started)
 * unless -DemoProducts=N (0 to 2) asks for that many of the demo's stand-ins instead; false with a
 * reason on a bad count or a module that does not start.
 */
bool RegisterDemoProducts(const TCHAR* CommandLine, FString& OutError);
/** The level the run starts in when -Map= names none: the stand-ins' test level, else empty (the config's default map). */
FString GetDefaultStartMap(const TCHAR* CommandLine);
/** Takes back what RegisterDemoProducts registered. */
void UnregisterDemoProducts();
} // namespace NorvaDemo
