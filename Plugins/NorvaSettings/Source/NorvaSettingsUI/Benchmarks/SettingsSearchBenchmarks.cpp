// One run of the settings screen's search over the built-in collection at
// 1920 x 1080, as it runs once typing pauses: matching every setting and
// laying out up to 40 result rows. Queries from a typed word to hostile
// pastes (thousands of one-letter words, one long word, a long paragraph),
// each put into the field as a paste would be.

#include "Engine/GameInstance.h"
#include "EngineLoop.h"
#include "Framework/Application/SlateApplication.h"
#include "GameWindowFacts.h"
#include "HAL/PlatformTime.h"
#include "Modules/ModuleManager.h"
#include "NorvaSettingsUISubsystem.h"
#include "Screen/NorvaSettingsScreen.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"
#include "Widgets/NorvaSettingsCoreUITextField.h"

#include <benchmark/benchmark.h>

namespace
{
FString MakeQuery(int64 Kind)
{
	FString Query;
	switch (Kind)
	{
	case 0:
		return FString("bright");
	case 1:
		return FString("sub size");
	case 2:
		// Five thousand one-letter words.
		for (int32 Word = 0; Word < 5000; ++Word)
		{
			Query += Word > 0 ? TEXT(" ") : TEXT("");
			Query.AppendChar(TCHAR('a' + Word % 26));
		}
		return Query;
	case 3:
		return FString::ChrN(50000, TCHAR('e'));
	default:
		// A paragraph pasted over and over: real words, most of them in some description.
		while (Query.Len() < 50000)
		{
			Query += TEXT("the screen shows how bright the picture is and what each option of the graphics changes on your display ");
		}
		return Query;
	}
}

const char* QueryName(int64 Kind)
{
	switch (Kind)
	{
	case 0: return "typed word";
	case 1: return "two typed words";
	case 2: return "5000 one-letter words";
	case 3: return "50000 letters in one word";
	default: return "50000 characters of prose";
	}
}

void BM_SettingsSearchRun(benchmark::State& State)
{
	EngineTestState::Reset();
	FScopedTestProject Project;
	FScopedTestClock Clock;
	FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(1920.0, 1080.0));
	FSlateApplication::Create();
	FModuleManager::Get().LoadModule("NorvaSettingsUI");
	{
		FEngineLoop Loop;
		Loop.Init();
		Loop.RunFrames(1, 1.0 / 60.0);
		UNorvaSettingsUISubsystem* UI = UNorvaSettingsUISubsystem::Get(Loop.GetGameInstance()->GetFirstGamePlayer());
		UNorvaSettingsScreen* Screen = UI ? UI->OpenSettings() : nullptr;
		Loop.RunFrames(1, 1.0 / 60.0);
		if (Screen)
		{
			Screen->OpenSearch();
		}
		if (!Screen || !Screen->IsSearching() || !Screen->SearchField)
		{
			State.SkipWithError("the settings screen's search could not be opened");
		}
		else
		{
			Screen->SearchField->SetText(FText::FromString(MakeQuery(State.range(0))));
			for (auto _ : State)
			{
				Screen->RunSearch();
			}
			State.counters["query_chars"] = double(Screen->SearchField->GetText().ToString().Len());
			State.counters["results"] = double(Screen->SearchResults.Num());
			State.SetLabel(QueryName(State.range(0)));
		}
		Loop.Exit();
	}
	FModuleManager::Get().UnloadModule("NorvaSettingsUI");
	FSlateApplication::Shutdown();
	EngineTestState::Reset();
}
} // namespace

BENCHMARK(BM_SettingsSearchRun)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
