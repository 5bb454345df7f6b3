// Layout plus paint of a scrolling settings list: 110 rows, each a label, a
// value and an icon, in a 1920x1080 window, scrolled a little each frame.

#include "Framework/Application/SlateApplication.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SLayoutWidgets.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SBoxWidgets.h"
#include "Widgets/Text/STextBlock.h"


#include <benchmark/benchmark.h>

namespace
{
// Each run starts and stops its own application, since Slate is one global object per process.
// bFreeType decides whether text is measured with FreeType or with the renderer the application
// starts with.
void LayoutAndPaintList(benchmark::State& State, bool bFreeType)
{
	FSlateApplication::Create();
	FSlateApplication& App = FSlateApplication::Get();
	if (bFreeType)
	{
		// Replaced before the first text block is built, so all text in the list is measured by
		// the same font service.
		App.SetRenderer(std::make_shared<FSlateRenderer>(FSlateFontMeasure::CreateFreeType()));
	}
	// The widgets are given the addresses of these brushes, so they are static and outlive every
	// window of every run.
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
		// Steps through 7, 14 and so on up to 2002, the first value above 2000, then starts again
		// at 0. That makes a cycle of 287 offsets, and no two frames in a row share one, so the
		// list moves in each frame.
		Offset = Offset > 2000.f ? 0.f : Offset + 7.f;
		List->SetScrollOffset(Offset);
		App.Tick(1.f / 60.f);
		benchmark::DoNotOptimize(App.GetTopLevelWindows()[0]->GetElementList().GetDrawElements().size());
	}
	// Read before Shutdown, which clears the windows and their element lists. The figure is the
	// element count of the last frame painted.
	State.counters["elements"] = double(App.GetTopLevelWindows()[0]->GetElementList().GetDrawElements().size());
	FSlateApplication::Shutdown();
}
} // namespace

BENCHMARK_CAPTURE(LayoutAndPaintList, FixedMetrics, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LayoutAndPaintList, FreeType, true)->Unit(benchmark::kMillisecond);

// What one frame costs after nothing, a mouse move, a Down navigation or one text change, in a
// list of buttons (icon, label, value) of 100, 1,000 and 10,000 rows. The cost should follow the change,
// not the size of the tree.
namespace
{
// The fixture of the benchmarks below. Its constructor starts Slate and its destructor stops it,
// so FSlateApplication::Get is valid only after it is built, and two must not live at once: they
// would share one application, and the first destroyed would end it for both.
struct FButtonList
{
	TSharedPtr<SScrollBox> List;
	TArray<TSharedRef<SButton>> Rows;
	TArray<TSharedRef<STextBlock>> Values;

	explicit FButtonList(int32 NumRows)
	{
		FSlateApplication::Create();
		FSlateApplication& App = FSlateApplication::Get();
		static const FSlateRoundedBoxBrush IconBrush(FLinearColor(0.8f, 0.8f, 0.2f), 8.f);
		List = SNew(SScrollBox);
		for (int32 I = 0; I < NumRows; ++I)
		{
			// Kept apart from its row so that TextChange can reach the text block directly.
			TSharedRef<STextBlock> Value = SNew(STextBlock).Text(FText::FromString(I % 2 ? "On" : "Medium"));
			TSharedRef<SButton> Row = SNew(SButton)[SNew(SHorizontalBox)
				+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0, 0, 8, 0)[SNew(SImage).Image(&IconBrush).DesiredSizeOverride(FVector2D(16, 16))]
				+ SHorizontalBox::Slot().FillWidth(1.f).VAlign(VAlign_Center)[SNew(STextBlock).Text(FText::FromString("Setting number " + std::to_string(I)))]
				+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)[Value]];
			List->AddSlot().Padding(0, 2)[Row];
			Rows.Add(Row);
			Values.Add(Value);
		}
		App.AddWindow(SNew(SWindow).ClientSize(FVector2D(1920, 1080))[List.ToSharedRef()]);
		App.SetUserFocus(0, Rows[0], EFocusCause::Navigation);
		// Run before any timing starts, so that the measured loops begin with a tree already laid
		// out and painted. RowCentre also depends on this, because it reads cached geometry.
		App.Tick(1.f / 60.f);
		App.Tick(1.f / 60.f);
	}
	// The body runs before the members are destroyed, so the application goes first while List,
	// Rows and Values still hold their widgets.
	~FButtonList() { FSlateApplication::Shutdown(); }

	static FPointerEvent MouseAt(const FVector2D& At) { return FPointerEvent(0u, 0u, At, At, 1.f, true); }
	static FKeyEvent KeyDown(const FKey& Key)
	{
		return FKeyEvent(Key, FModifierKeysState(), IPlatformInputDeviceMapper::Get().GetDefaultInputDevice(), false, 0, 0);
	}
	// Half the local size is the centre in the row's own space, which the geometry then turns into
	// absolute coordinates. The row must have been arranged by an earlier Tick.
	FVector2D RowCentre(int32 Index) const
	{
		const FGeometry& G = Rows[Index]->GetCachedGeometry();
		return G.LocalToAbsolute(G.GetLocalSize() * 0.5);
	}
};

// The floor for the other figures: nothing is changed between ticks.
void UnchangedFrame(benchmark::State& State)
{
	FButtonList L(int32(State.range(0)));
	FSlateApplication& App = FSlateApplication::Get();
	for (auto _ : State)
	{
		App.Tick(1.f / 60.f);
	}
}

void MouseMove(benchmark::State& State)
{
	FButtonList L(int32(State.range(0)));
	FSlateApplication& App = FSlateApplication::Get();
	// Taken once, outside the timing, and good for the whole run because the list never scrolls
	// here. Alternating between two rows makes every move leave one button and enter another.
	const FVector2D Points[2] = {L.RowCentre(3), L.RowCentre(4)};
	int32 Next = 0;
	for (auto _ : State)
	{
		App.ProcessMouseMoveEvent(FButtonList::MouseAt(Points[Next]));
		App.Tick(1.f / 60.f);
		Next = 1 - Next;
	}
}

void DownNavigation(benchmark::State& State)
{
	FButtonList L(int32(State.range(0)));
	FSlateApplication& App = FSlateApplication::Get();
	const FKeyEvent Down = FButtonList::KeyDown(EKeys::Down);
	int32 Focused = 0;
	for (auto _ : State)
	{
		// Focused counts key presses instead of asking the application. With 100 rows, 99 timed
		// presses lead from row 0 to row 99, where nothing lies below, so the focus returns to the
		// top with the clock stopped.
		if (Focused == L.Rows.Num() - 1)
		{
			State.PauseTiming();
			App.SetUserFocus(0, L.Rows[0], EFocusCause::Navigation);
			App.Tick(1.f / 60.f);
			Focused = 0;
			State.ResumeTiming();
		}
		App.ProcessKeyDownEvent(Down);
		App.Tick(1.f / 60.f);
		++Focused;
	}
}

// The first Down after the list scrolled (as by the wheel): every row is at another place than it was
// arranged at, the focused one included.
void DownAfterScroll(benchmark::State& State)
{
	FButtonList L(int32(State.range(0)));
	FSlateApplication& App = FSlateApplication::Get();
	const FKeyEvent Down = FButtonList::KeyDown(EKeys::Down);
	// Two different offsets in turn, since setting the same one again would not move the rows.
	const float Offsets[2] = {120.f, 360.f};
	int32 Next = 0;
	for (auto _ : State)
	{
		State.PauseTiming();
		// The last timed press moved the focus, so it is put back each time. This and the frame
		// showing the scroll stay untimed, leaving only the key press and the frame after it.
		App.SetUserFocus(0, L.Rows[0], EFocusCause::Navigation);
		L.List->SetScrollOffset(Offsets[Next]);
		App.Tick(1.f / 60.f);
		Next = 1 - Next;
		State.ResumeTiming();
		App.ProcessKeyDownEvent(Down);
		App.Tick(1.f / 60.f);
	}
}

void TextChange(benchmark::State& State)
{
	FButtonList L(int32(State.range(0)));
	FSlateApplication& App = FSlateApplication::Get();
	// Built before the loop so that making the strings is not timed. They differ from each other
	// and from row 5's first text, "On", so every SetText is a real change.
	const FText Texts[2] = {FText::FromString("Low"), FText::FromString("Epic")};
	int32 Next = 0;
	for (auto _ : State)
	{
		L.Values[5]->SetText(Texts[Next]);
		App.Tick(1.f / 60.f);
		Next = 1 - Next;
	}
}

// The reference for the others: every widget measured and arranged anew (as after a new font service or scale).
void FullLayout(benchmark::State& State)
{
	FButtonList L(int32(State.range(0)));
	FSlateApplication& App = FSlateApplication::Get();
	for (auto _ : State)
	{
		SWidget::InvalidateAllLayout();
		App.Tick(1.f / 60.f);
	}
}
} // namespace

// Each Arg arrives as State.range(0), the number of rows, so the times for the three sizes can be
// compared directly.
BENCHMARK(UnchangedFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(MouseMove)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(DownNavigation)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(DownAfterScroll)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(TextChange)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FullLayout)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
