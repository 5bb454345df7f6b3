/*
 * Declares reflected holders that expose FKey as a single config value, a config array and a
 * struct member.
 */
#pragma once
// Reflected types of KeyPropertyTests.cpp.

#include "InputCoreTypes.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/OutputDevice.h"
#include "KeyPropertyTestTypes.generated.h"

USTRUCT()
struct FTestKeyRow
{
	GENERATED_BODY()
	UPROPERTY(EditAnywhere)
	FName Action;
	UPROPERTY(EditAnywhere)
	FKey Key;
};

UCLASS(Config = Game)
class UTestKeyHolder : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Config)
	FKey DefaultKey;
	UPROPERTY(EditAnywhere, Config)
	TArray<FKey> ReservedKeys;
	// Not marked Config, so only the two properties above take part in config loading.
	UPROPERTY(EditAnywhere)
	FTestKeyRow Row;
};
