#pragma once
// Reflected types of SliderDragBenchmarks.cpp.

#include "Storage/NorvaSettingsStorage.h"
#include "SliderDragBenchmarkTypes.generated.h"

/** The real settings file, counting the flushes that write it. */
UCLASS()
class UCountingIniStorage : public UNorvaSettingsIniStorage
{
	GENERATED_BODY()

public:
	void Flush() override
	{
		++Flushes;
		Super::Flush();
	}
	static inline int64 Flushes = 0;
};
