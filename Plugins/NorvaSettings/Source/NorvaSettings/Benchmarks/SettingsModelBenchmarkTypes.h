#pragma once
// Reflected types of SettingsModelBenchmarks.cpp.

#include "GameplayTagsManager.h"
#include "HAL/PlatformTime.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Bindings/NorvaSettingBinding.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Model/NorvaSettingsModel.h"
#include "Storage/NorvaSettingsStorage.h"
#include "UObject/StrongObjectPtr.h"
#include "SettingsModelBenchmarkTypes.generated.h"

/** A binding that keeps the value it was given, like a cheap engine value. */
UCLASS()
class UBenchmarkBinding : public UNorvaSettingBinding
{
	GENERATED_BODY()

public:
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override
	{
		(void)Context;
		EngineValue = Value;
	}
	FString EngineValue;
};
