#pragma once
// A memory storage that counts what reaches it, for tests that must show
// that something was (or was not) written or flushed.

#include "CoreMinimal.h"
#include "Storage/NorvaSettingsStorage.h"
#include "CountingTestStorage.generated.h"

UCLASS()
class UCountingTestStorage : public UNorvaSettingsMemoryStorage
{
	GENERATED_BODY()

public:
	void WriteSection(const FNorvaSettingsStorageKey& Key, const TMap<FName, FString>& Values) override
	{
		++Writes;
		UNorvaSettingsMemoryStorage::WriteSection(Key, Values);
	}
	void Flush() override { ++Flushes; }

	int32 Writes = 0;
	int32 Flushes = 0;
};
