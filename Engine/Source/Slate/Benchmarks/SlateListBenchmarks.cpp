// Layout plus paint of a scrolling settings list: 110 rows, each a label, a
// value and an icon, in a 1920x1080 window, scrolled a little each frame.

#include "Framework/Application/SlateApplication.h"
#include "Widgets/Layout/SLayoutWidgets.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SBoxWidgets.h"
#include "Widgets/Text/STextBlock.h"

#include <benchmark/benchmark.h>

namespace
{
void LayoutAndPaintList(benchmark::State& State, bool bFreeType)
{
	FSlateApplication::Create();
	FSlateApplication& App = FSlateApplication::Get();
	if (bFreeType)
	{
		App.SetRenderer(std::make_shared<FSlateRenderer>(FSlateFontMeasure::CreateFreeType()));
	}
	static const FSlateRoundedBoxBrush RowBrush(FLinearColor(0.1f, 0.1f, 0.12f), 6.f);
	static const FSlateRoundedBoxBrush IconBrush(FLinearColor(0.8f, 0.8f, 0.2f), 8.f);
	TSharedRef<SScrollBox> List = SNew(SScrollBox);
	for (int32 I = 0; I < 110; ++I)
	{
		List->AddSlot().Padding(0, 2)[SNew(SBorder).BorderImage(&RowBrush).Padding(FMargin(12, 6))[SNew(SHorizontalBox)
			+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0, 0, 8, 0)[SNew(SImage).Image(&IconBrush).DesiredSizeOverride(FVector2D(16, 16))]
			+ SHorizontalBox::Slot().FillWidth(1.f).VAlign(VAlign_Center)[SNew(STextBlock).Text(FText::FromString("Setting number " + std::to_string(I)))]
			+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)[SNew(STextBlock).Text(FText::FromString(I % 2 ? "On" : "Medium"))]]];
	}
	App.AddWindow(SNew(SWindow).ClientSize(FVector2D(1920, 1080))[List]);
	float Offset = 0.f;
	for (auto _ : State)
	{
		Offset = Offset > 2000.f ? 0.f : Offset + 7.f;
		List->SetScrollOffset(Offset);
		App.Tick(1.f / 60.f);
		benchmark::DoNotOptimize(App.GetTopLevelWindows()[0]->GetElementList().GetDrawElements().size());
	}
	State.counters["elements"] = double(App.GetTopLevelWindows()[0]->GetElementList().GetDrawElements().size());
	FSlateApplication::Shutdown();
}
} // namespace

BENCHMARK_CAPTURE(LayoutAndPaintList, FixedMetrics, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LayoutAndPaintList, FreeType, true)->Unit(benchmark::kMillisecond);
