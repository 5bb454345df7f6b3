/*
 * Shows frame rate, frame times and memory in a corner of the screen, with a graph at the Detailed
 * level. BindSampler starts a capture and a ticker; each tick runs RefreshReadings, which fetches
 * statistics, passes them to SetReadings for texts and visibility, and places the plate again.
 * MeasureColumns fixes the column widths and LayoutLines gives the shown lines their grid cells.
 * Lines go by an index from 0 to 7, and the label and value arrays share it. UnbindSampler ends
 * what BindSampler began.
 */
#include "Overlay/NorvaSettingsPerformanceOverlay.h"

#include "Blueprint/WidgetTree.h"
#include "Components/GridPanel.h"
#include "Components/Overlay.h"
#include "Components/SizeBox.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "HAL/PlatformTime.h"
#include "Misc/CoreDelegates.h"
#include "NorvaSettingsUIViewport.h"
#include "Overlay/NorvaSettingsFrameGraph.h"
#include "Styling/CoreStyle.h"
#include "Theme/NorvaSettingsCoreUITheme.h"
#include "Widgets/NorvaSettingsCoreUISurface.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsPerformanceOverlay"

namespace
{
using ELevel = ENorvaSettingsOverlayLevel;

// Refreshes come twice as often as the statistics window is long, so neighbouring averages share
// half their time and the numbers change smoothly.
constexpr float RefreshSeconds = 0.25f;
constexpr float StatisticsWindowSeconds = 0.5f;
// Matches the two seconds that the frame graph spans.
constexpr float GraphSeconds = 2.f;
constexpr double MemoryReadSeconds = 1.0;
constexpr float CompactHeight = 800.f;
/** 99.9 GB: the widest memory amount the columns make room for. */
constexpr int64 WidestBytes = 107266808217LL;

// One decimal is always written, so 16 reads "16.0 ms" and the text does not change length at
// whole numbers.
FText Milliseconds(float Ms)
{
	FNumberFormattingOptions Options;
	Options.MinimumFractionalDigits = 1;
	Options.MaximumFractionalDigits = 1;
	return FText::Format(LOCTEXT("Milliseconds", "{0} ms"), FText::AsNumber(Ms, &Options));
}

FText Gigabytes(int64 Bytes) { return FText::Format(LOCTEXT("Gigabytes", "{0} GB"), FNorvaSettingsVideoMemory::FormatGigabytes(Bytes)); }

// Rounds to the nearest whole number and stops at zero: 59.6 gives 60. The unit is added only at
// the FrameRate level, where the label beside the value is hidden.
FText FramesPerSecond(float Fps, ELevel Level)
{
	const FText Number = FText::AsNumber(FMath::Max(0, FMath::FloorToInt(Fps + 0.5f)));
	return Level == ELevel::FrameRate ? FText::Format(LOCTEXT("FramesPerSecondValue", "{0} FPS"), Number) : Number;
}

FText LabelOf(int32 Line)
{
	switch (Line)
	{
	case 0: return LOCTEXT("FramesPerSecond", "FPS");
	case 1: return LOCTEXT("Frame", "Frame");
	case 2: return LOCTEXT("Game", "Game");
	case 3: return LOCTEXT("Render", "Render");
	case 4: return LOCTEXT("Gpu", "GPU");
	case 5: return LOCTEXT("Latency", "Latency");
	case 6: return LOCTEXT("Memory", "Memory");
	default: return FText::GetEmpty();
	}
}

/** The lowest level that shows the line. */
ELevel FirstLevelOf(int32 Line)
{
	if (Line == 0)
	{
		return ELevel::FrameRate;
	}
	return Line <= 4 ? ELevel::FrameTimes : ELevel::Detailed;
}

// Compares enum values, so the levels must stay declared in rising order of detail.
bool BelongsToLevel(int32 Line, ELevel Level) { return Level != ELevel::Off && uint8(Level) >= uint8(FirstLevelOf(Line)); }

FNorvaSettingsVideoMemoryMeter MakeMeter(const FNorvaSettingsVideoMemoryInfo& Info)
{
	return FNorvaSettingsVideoMemory::MakeMeter(Info, FNorvaSettingsVideoMemoryProjection(), false, false);
}

FSlateFontInfo OverlayFont(const FNorvaSettingsCoreUIThemeView& View)
{
	const float Size = FMath::Max(1.f, View.DensityScale * View.GetTextStyle(ENorvaSettingsCoreUITextRole::Caption).Size);
	// In a monospaced font the digits share one width, so a changing number stays within the
	// column measured for it. Without a theme font the engine's own Mono style is used.
	const UFont* Mono = View.Theme ? View.Theme->MonoFont : nullptr;
	FSlateFontInfo Font = Mono ? FSlateFontInfo(Mono, Size, FName("Regular")) : FCoreStyle::GetDefaultFontStyle(FName("Mono"), Size);
	Font.OutlineSettings = FFontOutlineSettings();
	return Font;
}
} // namespace

UNorvaSettingsPerformanceOverlay::UNorvaSettingsPerformanceOverlay()
{
	// The overlay takes neither pointer hits nor focus, so input goes to whatever lies beneath it.
	SetVisibility(ESlateVisibility::HitTestInvisible);
	bIsFocusable = false;
}

void UNorvaSettingsPerformanceOverlay::NativeDestruct()
{
	// The ticker keeps running until it is removed and the capture until it is ended, so both must
	// stop with the widget.
	UnbindSampler();
	Super::NativeDestruct();
}

void UNorvaSettingsPerformanceOverlay::BuildDefaultWidgetTree()
{
	// The root spans the widget's whole area and the plate is a child in its slot. PlaceInCorner
	// moves the plate through that slot's alignment and padding alone.
	UOverlay* Root = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass(), FName("OverlayRoot"));
	UNorvaSettingsCoreUISurface* Surface = WidgetTree->ConstructWidget<UNorvaSettingsCoreUISurface>(UNorvaSettingsCoreUISurface::StaticClass(), FName("Plate"));
	Surface->SetFillRole(ENorvaSettingsCoreUIColorRole::Surface);
	Surface->SetFillOpacity(0.9f);
	Surface->SetRadius(ENorvaSettingsCoreUIRadius::Medium);
	if (UOverlaySlot* PlateSlot = Root->AddChildToOverlay(Surface))
	{
		PlateSlot->SetHorizontalAlignment(HAlign_Left);
		PlateSlot->SetVerticalAlignment(VAlign_Top);
		PlateSlot->SetPadding(FMargin());
	}
	UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("PlateContent"));
	Surface->SetContent(Column);
	Lines = WidgetTree->ConstructWidget<UGridPanel>(UGridPanel::StaticClass(), FName("Lines"));
	Graph = WidgetTree->ConstructWidget<UNorvaSettingsFrameGraph>(UNorvaSettingsFrameGraph::StaticClass(), FName("Graph"));
	for (UWidget* Child : {static_cast<UWidget*>(Lines), static_cast<UWidget*>(Graph)})
	{
		if (UVerticalBoxSlot* ChildSlot = Column->AddChildToVerticalBox(Child))
		{
			ChildSlot->SetPadding(FMargin());
			ChildSlot->SetSize(FSlateChildSize(ESlateSizeRule::Automatic));
			ChildSlot->SetHorizontalAlignment(HAlign_Fill);
			ChildSlot->SetVerticalAlignment(VAlign_Fill);
		}
	}
	Plate = Surface;
	WidgetTree->RootWidget = Root;
}

void UNorvaSettingsPerformanceOverlay::BuildLines()
{
	// Filled labels mean the lines exist, so callers may call this freely. Without a grid the
	// arrays stay empty, and SetReadings and LayoutLines stop at their count checks.
	if (!Lines || LabelTexts.Num() > 0)
	{
		return;
	}
	for (int32 Line = 0; Line < LineCount; ++Line)
	{
		// Label and value each sit in a size box, so that MeasureColumns can fix their widths
		// whatever the text.
		USizeBox* LabelBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
		UTextBlock* Label = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass());
		Label->SetText(LabelOf(Line));
		LabelBox->SetContent(Label);
		USizeBox* ValueBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
		UTextBlock* Value = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass());
		Value->SetJustification(ETextJustify::Right);
		ValueBox->SetContent(Value);
		// A first place only; LayoutLines moves the boxes once it knows which lines show.
		Lines->AddChildToGrid(LabelBox, Line, 0);
		Lines->AddChildToGrid(ValueBox, Line, 1);
		LabelBoxes.Add(LabelBox);
		LabelTexts.Add(Label);
		ValueBoxes.Add(ValueBox);
		ValueTexts.Add(Value);
	}
	Values.SetNum(LineCount);
}

bool UNorvaSettingsPerformanceOverlay::IsLineShown(int32 Line) const
{
	// The level decides first, then whether there is a reading: GPU time, latency and video memory
	// drop out while unknown, instead of showing an empty value.
	if (!BelongsToLevel(Line, Level))
	{
		return false;
	}
	switch (Line)
	{
	case 4: return Statistics.AverageGpuMs.IsSet();
	case 5: return Statistics.AverageLatencyMs.IsSet();
	case 7: return MakeMeter(VideoMemory).bKnown;
	default: return true;
	}
}

void UNorvaSettingsPerformanceOverlay::SetReadings(
	const FNorvaSettingsFrameStatistics& InStatistics, const TArray<float>* FrameTimes, const FNorvaSettingsVideoMemoryInfo& InVideoMemory)
{
	BuildLines();
	Statistics = InStatistics;
	VideoMemory = InVideoMemory;
	// The loop and assignments below index by line, so they need full arrays.
	if (ValueTexts.Num() != LineCount || LabelTexts.Num() != LineCount || LabelBoxes.Num() != LineCount || ValueBoxes.Num() != LineCount)
	{
		return;
	}
	const FNorvaSettingsVideoMemoryMeter Meter = MakeMeter(VideoMemory);
	Values[0] = FramesPerSecond(Statistics.FramesPerSecond, Level);
	Values[1] = Milliseconds(Statistics.AverageFrameMs);
	Values[2] = Milliseconds(Statistics.AverageGameThreadMs);
	Values[3] = Milliseconds(Statistics.AverageRenderThreadMs);
	// An unset reading gives an empty text; IsLineShown hides the line as well.
	Values[4] = Statistics.AverageGpuMs.IsSet() ? Milliseconds(Statistics.AverageGpuMs.GetValue()) : FText::GetEmpty();
	Values[5] = Statistics.AverageLatencyMs.IsSet() ? Milliseconds(Statistics.AverageLatencyMs.GetValue()) : FText::GetEmpty();
	Values[6] = Gigabytes(int64(Statistics.UsedPhysicalMemory));
	Values[7] = Meter.AmountText;

	bool bShownChanged = false;
	for (int32 Line = 0; Line < LineCount; ++Line)
	{
		const bool bShown = IsLineShown(Line);
		// Compares with the visibility left by the previous call, so this has to come before the
		// setters below.
		bShownChanged |= bShown != (ValueTexts[Line]->GetVisibility() != ESlateVisibility::Collapsed);
		const ESlateVisibility Shown = bShown ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed;
		// At the FrameRate level the value carries its own unit, so the label is hidden.
		LabelBoxes[Line]->SetVisibility(bShown && Level != ELevel::FrameRate ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
		ValueBoxes[Line]->SetVisibility(Shown);
		ValueTexts[Line]->SetVisibility(Shown);
		if (Line == 7)
		{
			// The title belongs to the current reading, so it is set anew each time.
			LabelTexts[Line]->SetText(Meter.Title);
		}
		ValueTexts[Line]->SetText(Values[Line]);
	}
	if (Graph)
	{
		const bool bDetailed = Level == ELevel::Detailed;
		Graph->SetVisibility(bDetailed ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
		if (bDetailed)
		{
			// A null pointer clears the graph, as when the overlay subsystem refreshes before the
			// sampler has delivered.
			Graph->SetSamples(FrameTimes ? *FrameTimes : TArray<float>());
		}
	}
	// Cells are assigned again only when a line came or went; new numbers alone leave the grid as
	// it is.
	if (bShownChanged)
	{
		LayoutLines();
	}
}

void UNorvaSettingsPerformanceOverlay::LayoutLines()
{
	if (ValueTexts.Num() != LineCount || LabelBoxes.Num() != LineCount || ValueBoxes.Num() != LineCount)
	{
		return;
	}
	int32 ShownCount = 0;
	for (const UTextBlock* Value : ValueTexts)
	{
		ShownCount += Value->GetVisibility() != ESlateVisibility::Collapsed ? 1 : 0;
	}
	// A compact Detailed overlay splits its lines over two pairs of columns: 7 shown lines give (7
	// + 1) / 2 = 4 rows, with 3 lines in the second pair. The minimum of 1 keeps the division
	// below valid when no line shows.
	const int32 Rows = FMath::Max(1, bCompact && Level == ELevel::Detailed ? (ShownCount + 1) / 2 : ShownCount);
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	int32 Shown = 0;
	for (int32 Line = 0; Line < LineCount; ++Line)
	{
		int32 Row = Line;
		int32 Pair = 0;
		// Only shown lines advance the counter, so the rest close up without gaps.
		if (ValueTexts[Line]->GetVisibility() != ESlateVisibility::Collapsed)
		{
			// With 4 rows, the sixth shown line has Shown 5: pair 1, row 1, so its label goes to
			// column 2 and its value to column 3.
			Pair = Shown / Rows;
			Row = Shown % Rows;
			++Shown;
		}
		if (UGridSlot* LabelSlot = Cast<UGridSlot>(LabelBoxes[Line]->Slot))
		{
			LabelSlot->SetRow(Row);
			LabelSlot->SetColumn(2 * Pair);
			LabelSlot->SetVerticalAlignment(VAlign_Center);
			// Only the second pair gets space on its left, to stand apart from the first.
			LabelSlot->SetPadding(FMargin(Pair == 0 ? 0.f : Sizes.Space5 * View.DensityScale, 0.f, Sizes.Space4 * View.DensityScale, 0.f));
		}
		if (UGridSlot* ValueSlot = Cast<UGridSlot>(ValueBoxes[Line]->Slot))
		{
			ValueSlot->SetRow(Row);
			ValueSlot->SetColumn(2 * Pair + 1);
			ValueSlot->SetHorizontalAlignment(HAlign_Right);
			ValueSlot->SetVerticalAlignment(VAlign_Center);
		}
	}
}

void UNorvaSettingsPerformanceOverlay::MeasureColumns(const FNorvaSettingsCoreUIThemeView& View)
{
	// Widths come from the widest values expected and not from the current ones, so the plate does
	// not resize while the numbers change.
	LabelWidth = 0.f;
	ValueWidth = 0.f;
	const FSlateFontInfo Font = OverlayFont(View);
	auto Value = [&](const FText& Text) { ValueWidth = FMath::Max(ValueWidth, NorvaSettingsCoreUI::MeasureTextWidth(Text, Font)); };
	auto Label = [&](const FText& Text) { LabelWidth = FMath::Max(LabelWidth, NorvaSettingsCoreUI::MeasureTextWidth(Text, Font)); };
	FNorvaSettingsVideoMemoryInfo Measured;
	// Both memory sources are measured, so the columns fit the title and amount of either.
	Measured.Source = ENorvaSettingsVideoMemorySource::Measured;
	Measured.Used = Measured.Budget = Measured.Total = WidestBytes;
	FNorvaSettingsVideoMemoryInfo TextureStats = Measured;
	TextureStats.Source = ENorvaSettingsVideoMemorySource::TextureStats;
	for (int32 Line = 0; Line < LineCount; ++Line)
	{
		// Goes by the level and not by IsLineShown, so a GPU or latency reading that turns up
		// later already has its room.
		if (!BelongsToLevel(Line, Level))
		{
			continue;
		}
		if (Line == 0)
		{
			Value(FramesPerSecond(999.f, Level));
		}
		else if (Line <= 5)
		{
			Value(Milliseconds(999.9f));
		}
		else if (Line == 6)
		{
			Value(Gigabytes(WidestBytes));
		}
		else
		{
			for (const FNorvaSettingsVideoMemoryInfo& Sample : {Measured, TextureStats})
			{
				const FNorvaSettingsVideoMemoryMeter Meter = MakeMeter(Sample);
				Label(Meter.Title);
				Value(Meter.AmountText);
			}
			// The meter's titles were measured above, and LabelOf has no text for this line.
			continue;
		}
		Label(LabelOf(Line));
	}
	// No label shows at this level, so its column takes no width.
	if (Level == ELevel::FrameRate)
	{
		LabelWidth = 0.f;
	}
	// Rounding up keeps a fraction of a unit from cutting off the last character.
	LabelWidth = FMath::CeilToFloat(LabelWidth);
	ValueWidth = FMath::CeilToFloat(ValueWidth);
	for (USizeBox* Box : LabelBoxes)
	{
		Box->SetWidthOverride(LabelWidth);
	}
	for (USizeBox* Box : ValueBoxes)
	{
		Box->SetWidthOverride(ValueWidth);
	}
}

void UNorvaSettingsPerformanceOverlay::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	// The theme can arrive before any reading, so the lines are built here if they are missing.
	BuildLines();
	const FSlateFontInfo Font = OverlayFont(View);
	for (UTextBlock* Label : LabelTexts)
	{
		Label->SetFont(Font);
		Label->SetColorAndOpacity(FSlateColor(View.GetColor(ENorvaSettingsCoreUIColorRole::TextMuted)));
	}
	for (UTextBlock* Value : ValueTexts)
	{
		Value->SetFont(Font);
		Value->SetColorAndOpacity(FSlateColor(View.GetColor(ENorvaSettingsCoreUIColorRole::Text)));
	}
	if (UBorder* Border = Cast<UBorder>(Plate))
	{
		Border->SetPadding(FMargin(12.f * View.DensityScale, 8.f * View.DensityScale));
	}
	if (Graph)
	{
		if (UVerticalBoxSlot* GraphSlot = Cast<UVerticalBoxSlot>(Graph->Slot))
		{
			GraphSlot->SetPadding(FMargin(0.f, View.GetSizes().Space2 * View.DensityScale, 0.f, 0.f));
		}
	}
	// Font and density affect the widths, the gaps and the distance to the screen edge, so all
	// three steps run again after a theme change.
	MeasureColumns(View);
	LayoutLines();
	PlaceInCorner();
}

void UNorvaSettingsPerformanceOverlay::PlaceInCorner()
{
	const FGeometry& Geometry = GetCachedGeometry();
	const FVector2D Size = Geometry.GetLocalSize();
	const float Scale = Geometry.Scale;
	// Before the first layout the cached geometry has no size; the next refresh tries again.
	if (Size.X <= 0.0 || Size.Y <= 0.0 || !Plate)
	{
		return;
	}
	// The first player's part of the view, where split screen gives it one.
	FVector2D AreaMin = FVector2D::ZeroVector;
	FVector2D AreaMax = Size;
	const UWorld* World = GetWorld();
	const UGameInstance* GameInstance = World ? World->GetGameInstance() : nullptr;
	if (const ULocalPlayer* Player = GameInstance ? GameInstance->GetFirstGamePlayer() : nullptr; Player && Player->Size.X > 0.0 && Player->Size.Y > 0.0)
	{
		// Origin and Size are fractions of the view: a lower half with origin 0.5 and size 0.5 on
		// a height of 1080 runs from 540 to 1080.
		AreaMin = Player->Origin * Size;
		AreaMax = (Player->Origin + Player->Size) * Size;
	}
	const bool bNowCompact = Size.Y > 0.0 && Size.Y < CompactHeight;
	// The lines are laid out again only when the height crosses the compact limit, not on every
	// call.
	if (bNowCompact != bCompact)
	{
		bCompact = bNowCompact;
		LayoutLines();
	}
	// The safe zone is asked for in absolute pixels, hence Size times Scale, and comes back in
	// local units like the rest here.
	const FMargin Safe = NorvaSettingsUI::GetSafeZoneMargin(Size * Scale, Scale);
	constexpr double Touch = 0.5;
	// A safe margin counts only on sides where the player's area touches the edge of the view,
	// within half a unit. A border between two split-screen players needs none.
	const float SafeLeft = AreaMin.X <= Touch ? Safe.Left : 0.f;
	const float SafeTop = AreaMin.Y <= Touch ? Safe.Top : 0.f;
	const float SafeRight = AreaMax.X >= Size.X - Touch ? Safe.Right : 0.f;
	const float SafeBottom = AreaMax.Y >= Size.Y - Touch ? Safe.Bottom : 0.f;
	const float Gap = 16.f * GetThemeView().DensityScale;
	const bool bRight = Corner == ENorvaSettingsOverlayCorner::TopRight || Corner == ENorvaSettingsOverlayCorner::BottomRight;
	const bool bBottom = Corner == ENorvaSettingsOverlayCorner::BottomLeft || Corner == ENorvaSettingsOverlayCorner::BottomRight;
	FMargin Padding;
	if (bRight)
	{
		// Distance from the view's edge to the area's edge, plus safe margin and gap. At density
		// 1, an area ending at 960 of 1920 gets 960 + 0 + 16 = 976, which keeps the plate inside
		// the left half.
		Padding.Right = float(Size.X - AreaMax.X) + SafeRight + Gap;
	}
	else
	{
		Padding.Left = float(AreaMin.X) + SafeLeft + Gap;
	}
	// Only the sides of the chosen corner get padding; the other two stay at zero, since the
	// alignment leaves them free.
	if (bBottom)
	{
		Padding.Bottom = float(Size.Y - AreaMax.Y) + SafeBottom + Gap;
	}
	else
	{
		Padding.Top = float(AreaMin.Y) + SafeTop + Gap;
	}
	if (UOverlaySlot* PlateSlot = Cast<UOverlaySlot>(Plate->Slot))
	{
		PlateSlot->SetHorizontalAlignment(bRight ? HAlign_Right : HAlign_Left);
		PlateSlot->SetVerticalAlignment(bBottom ? VAlign_Bottom : VAlign_Top);
		PlateSlot->SetPadding(Padding);
	}
}

// Gives null once the performance subsystem is gone; callers then have nothing to read and no
// capture to end.
FNorvaSettingsFrameTimeSampler* UNorvaSettingsPerformanceOverlay::GetBoundSampler() const
{
	UNorvaSettingsPerformanceSubsystem* Performance = Bound.Get();
	return Performance ? &Performance->GetSampler() : nullptr;
}

void UNorvaSettingsPerformanceOverlay::BindSampler(UNorvaSettingsPerformanceSubsystem* Performance)
{
	// A live binding to the same subsystem stays, which keeps the frames captured so far.
	if (!Performance || (Bound.Get() == Performance && RefreshTicker.IsValid()))
	{
		return;
	}
	// Ends the capture on a previous subsystem, so that each BeginCapture is met by one
	// EndCapture.
	UnbindSampler();
	Bound = Performance;
	Performance->GetSampler().BeginCapture();
	// A negative time makes the next Detailed refresh read the memory at once.
	LastMemoryRead = -1.0;
	TWeakObjectPtr<UNorvaSettingsPerformanceOverlay> WeakThis(this);
	// The ticker holds a weak pointer, so it does not keep the overlay alive. Returning true keeps
	// it ticking until UnbindSampler removes it.
	RefreshTicker = FTSTicker::GetCoreTicker().AddTicker(TEXT("NorvaSettingsPerformanceOverlay"), RefreshSeconds, [WeakThis](float) {
		if (UNorvaSettingsPerformanceOverlay* Self = WeakThis.Get())
		{
			Self->RefreshReadings();
		}
		return true;
	});
	// Moves the plate as soon as the safe frame changes, without waiting for the next tick.
	SafeFrameHandle = FCoreDelegates::OnSafeFrameChangedEvent.AddWeakLambda(this, [this] { PlaceInCorner(); });
	// Shows the first numbers now and not a quarter of a second later.
	RefreshReadings();
}

void UNorvaSettingsPerformanceOverlay::UnbindSampler()
{
	// Each step checks for something to undo, so this may be called while nothing is bound.
	if (RefreshTicker.IsValid())
	{
		FTSTicker::RemoveTicker(RefreshTicker);
		RefreshTicker.Reset();
	}
	if (SafeFrameHandle.IsValid())
	{
		FCoreDelegates::OnSafeFrameChangedEvent.Remove(SafeFrameHandle);
		SafeFrameHandle.Reset();
	}
	// A subsystem that went first took its sampler, and the capture, with it.
	if (FNorvaSettingsFrameTimeSampler* Sampler = GetBoundSampler())
	{
		Sampler->EndCapture();
	}
	// Comes last because GetBoundSampler finds the sampler through this pointer.
	Bound.Reset();
}

void UNorvaSettingsPerformanceOverlay::RefreshReadings()
{
	const FNorvaSettingsFrameTimeSampler* Sampler = GetBoundSampler();
	if (!Sampler)
	{
		return;
	}
	const FNorvaSettingsFrameStatistics Now = Sampler->GetStatistics(StatisticsWindowSeconds);
	TArray<float> FrameTimes;
	const bool bDetailed = Level == ELevel::Detailed;
	if (bDetailed)
	{
		Sampler->GetRecentFrameTimes(GraphSeconds, FrameTimes);
		const double Time = FPlatformTime::Seconds();
		// Video memory is read at most once a second; with a refresh every 0.25 seconds, the ticks
		// in between reuse the stored reading.
		if (LastMemoryRead < 0.0 || Time - LastMemoryRead >= MemoryReadSeconds)
		{
			VideoMemory = FNorvaSettingsVideoMemory::Get();
			LastMemoryRead = Time;
		}
	}
	SetReadings(Now, bDetailed ? &FrameTimes : nullptr, VideoMemory);
	// The view's size or the player's area may have changed since the last tick, so the plate is
	// placed with every refresh.
	PlaceInCorner();
}

#undef LOCTEXT_NAMESPACE
