#pragma once
// A support class with every shape of function a vendor profile might name,
// for the tests of how support functions are found and called.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "VendorProbeLibrary.generated.h"

UENUM(BlueprintType)
enum class EVendorProbeMode : uint8
{
	Low = 0,
	High = 1,
};

UCLASS()
class UVendorProbeLibrary : public UObject
{
	GENERATED_BODY()

public:
	/** What IsProbeSupported answers. */
	static bool bSupported;

	UFUNCTION(BlueprintPure)
	static bool IsProbeSupported() { return bSupported; }
	UFUNCTION(BlueprintPure)
	bool IsMemberSupported() const { return true; }
	UFUNCTION(BlueprintPure)
	static int32 CountSupported() { return 1; }
	UFUNCTION(BlueprintPure)
	static bool TakesNumber(int32 Number) { return Number == 0; }
	/** True for High only. */
	UFUNCTION(BlueprintPure)
	static bool IsModeSupported(EVendorProbeMode Mode) { return Mode == EVendorProbeMode::High; }
};
