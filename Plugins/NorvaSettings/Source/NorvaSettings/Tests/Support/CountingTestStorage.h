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
	void WriteKeys(const FNorvaSettingsStorageKey& Key, const TMap<FName, FString>& Values, const TArray<FName>& RemovedKeys) override
	{
		for (const TPair<FName, FString>& Entry : Values)
		{
			KeysWritten.Add(Entry.Key);
		}
		KeysWritten.Append(RemovedKeys);
		UNorvaSettingsMemoryStorage::WriteKeys(Key, Values, RemovedKeys);
	}
	void Flush() override { ++Flushes; }

	/** Whole sections written, the base's write of a key-by-key change included. */
	int32 Writes = 0;
	int32 Flushes = 0;
	/** The keys handed over key by key, set or removed, in order. */
	TArray<FName> KeysWritten;
};
