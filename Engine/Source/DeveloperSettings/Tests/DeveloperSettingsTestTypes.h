#pragma once
// Reflected types of DeveloperSettingsTests.cpp.

#include "Engine/DeveloperSettings.h"
#include "Misc/ConfigCacheIni.h"
#include "DeveloperSettingsTestTypes.generated.h"

// A plug-in's settings: config file "Game" by inheritance.
UCLASS()
class UTestPluginSettings : public UDeveloperSettings
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Config)
	int32 Volume = 5;
	UPROPERTY(EditAnywhere, Config)
	FString Title = "Default";
	UPROPERTY(EditAnywhere)
	int32 NotConfig = 1;
};

// Names its own page and file.
UCLASS(Config = Input)
class UTestInputPageSettings : public UDeveloperSettings
{
	GENERATED_BODY()

public:
	UTestInputPageSettings()
	{
		CategoryName = "Game";
		SectionName = "Controls";
	}
	UPROPERTY(Config)
	float DeadZone = 0.25f;
};
