#pragma once
// The support classes of the vendor stand-ins. They register in the
// stand-ins' own package and move to the vendor's /Script/ package while
// their plug-in is mounted, so that a class path finds them only then.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "VendorStandInLibraries.generated.h"

/** Frame-generation modes as the Streamline plug-in names them. */
UENUM(BlueprintType)
enum class EStreamlineDLSSGMode : uint8
{
	Off = 0,
	Auto = 1,
	On2X = 2,
	On3X = 3,
	On4X = 4,
	On5X = 5,
	On6X = 6,
};

UCLASS()
class UDLSSLibrary : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintPure)
	static bool IsDLSSSupported();
	UFUNCTION(BlueprintPure)
	static bool IsDLSSRRSupported();
};

UCLASS()
class UStreamlineLibraryDLSSG : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintPure)
	static bool IsDLSSGSupported();
	UFUNCTION(BlueprintPure)
	static bool IsDLSSGModeSupported(EStreamlineDLSSGMode DLSSGMode);
};

UCLASS()
class UStreamlineLibraryReflex : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintPure)
	static bool IsReflexSupported();
};

UCLASS()
class UNISLibrary : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintPure)
	static bool IsNISSupported();
};
