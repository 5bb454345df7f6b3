#pragma once
// Reflected types of ModelCrashRecoveryTests.cpp.

#include "Support/SettingsModelTestFixture.h"
#include "Misc/CoreFrame.h"
#include "Definitions/NorvaSettingKinds.h"
#include "ModelCrashRecoveryTestTypes.generated.h"

/** A memory storage that keeps, besides what was written, what the last flush made durable. */
UCLASS()
class UFlushRecordingStorage : public UNorvaSettingsMemoryStorage
{
	GENERATED_BODY()

public:
	void WriteSection(const FNorvaSettingsStorageKey& Key, const TMap<FName, FString>& Values) override
	{
		Super::WriteSection(Key, Values);
		Written.Add(Key.GetKeyText(), Values);
	}
	void Flush() override
	{
		Super::Flush();
		Durable = Written;
		++FlushCount;
	}

	TMap<FString, TMap<FName, FString>> Written;
	TMap<FString, TMap<FName, FString>> Durable;
	int32 FlushCount = 0;
};
