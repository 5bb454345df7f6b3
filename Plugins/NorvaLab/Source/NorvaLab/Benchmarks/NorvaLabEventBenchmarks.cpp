// Recording one firing of a watched object's event with four parameters:
// the listener reads the parameter block through the event's signature,
// makes four pins and stores the record in the player's list (a new record
// each time, the oldest dropped). The reference is the same event reaching a
// handler of its own signature, the dispatch every Blueprint binding pays.

#include "Events/NorvaLabEventSubsystem.h"
#include "NorvaLabEventBenchmarkTypes.h"

#include "CoreGlobals.h"
#include "Engine/GameInstance.h"
#include "EngineLoop.h"
#include "HAL/PlatformTime.h"
#include "UObject/StrongObjectPtr.h"

#include <benchmark/benchmark.h>

namespace
{
const FString Settings[] = {TEXT("Gamma"), TEXT("Brightness")};

void BM_RecordWatchedEventWithFourPins(benchmark::State& State)
{
	FScopedTestClock Clock;
	FEngineLoop Loop;
	Loop.Init();
	UNorvaLabEventSubsystem* Events = UNorvaLabEventSubsystem::Get(Loop.GetGameInstance());
	TStrongObjectPtr<UNorvaLabBenchFirer> Firer(NewObject<UNorvaLabBenchFirer>());
	Events->Watch(Firer.Get(), 0);
	int32 Index = 0;
	for (auto _ : State)
	{
		// A frame of its own and another first value: stored as a new record, never merged.
		++GFrameCounter;
		Firer->OnChanged.Broadcast(Settings[Index & 1], 0.5f, true, 0);
		++Index;
	}
	benchmark::DoNotOptimize(Events->GetRecords(0).Num());
	Events->Unwatch(Firer.Get());
	Firer.Reset();
	Loop.Exit();
}
BENCHMARK(BM_RecordWatchedEventWithFourPins);

void BM_ReferenceDispatchToAHandler(benchmark::State& State)
{
	TStrongObjectPtr<UNorvaLabBenchFirer> Firer(NewObject<UNorvaLabBenchFirer>());
	TStrongObjectPtr<UNorvaLabBenchHandler> Handler(NewObject<UNorvaLabBenchHandler>());
	Firer->OnChanged.AddDynamic(Handler.Get(), &UNorvaLabBenchHandler::HandleChanged);
	int32 Index = 0;
	for (auto _ : State)
	{
		Firer->OnChanged.Broadcast(Settings[Index & 1], 0.5f, true, 0);
		++Index;
	}
	benchmark::DoNotOptimize(Handler->Calls);
}
BENCHMARK(BM_ReferenceDispatchToAHandler);
} // namespace
