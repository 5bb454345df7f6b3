// The performance overlay: its lines per level from a scripted sampler, the
// 4 Hz refresh, the graph, its corner in the first player's area inside the
// safe zone, the compact arrangement, hiding and showing the same widget,
// and shutdown in either order of the overlay and performance subsystems.

#include "UITestFixture.h"

#include "Components/GridSlot.h"
#include "Components/OverlaySlot.h"
#include "Components/SizeBox.h"
#include "Components/TextBlock.h"
#include "CoreGlobals.h"
#include "Engine/LocalPlayer.h"
#include "Engine/UserInterfaceSettings.h"
#include "HAL/PlatformMemory.h"
#include "Misc/App.h"
#include "Overlay/NorvaSettingsFrameGraph.h"
#include "Overlay/NorvaSettingsOverlaySubsystem.h"
#include "Overlay/NorvaSettingsPerformanceOverlay.h"
#include "Performance/NorvaSettingsVideoMemory.h"
#include "RHI.h"
#include "UObject/StrongObjectPtr.h"

namespace
{
using ELevel = ENorvaSettingsOverlayLevel;

// Tests fill the engine's global thread times by hand, call StartOverlay, then Show, and read the
// widget's members directly. Frames stands in for passing time, at a sixtieth of a second each
// unless a test gives another step.
class FPerformanceOverlayTest : public FSettingsUITest
{
protected:
	void TearDown() override
	{
		// These times are globals of the process, so a figure left behind would show up as a
		// measured time in the next test.
		GGameThreadTime = 0;
		GRenderThreadTime = 0;
		GGPUFrameTime = 0;
		FSettingsUITest::TearDown();
	}
	// Returns false when the engine did not start or either subsystem is absent, so a test must
	// assert the result before using the two pointers.
	bool StartOverlay(const FVector2D& Size = FVector2D(1920.0, 1080.0))
	{
		if (!Start(Size))
		{
			return false;
		}
		Performance = UNorvaSettingsPerformanceSubsystem::Get(GameInstance());
		Subsystem = UNorvaSettingsOverlaySubsystem::Get(GameInstance());
		return Performance && Subsystem;
	}
	/** Sets the level and runs a frame so that the overlay is laid out. */
	UNorvaSettingsPerformanceOverlay* Show(ELevel Level)
	{
		// May return null, as no widget exists until a level other than Off has been set; tests
		// check the result before reading from it.
		Performance->SetOverlayLevel(Level);
		Frames(2);
		return Subsystem->GetOverlay();
	}
	// Collapsed lines are left out, so a position in the result is not a line's fixed index. With
	// no GPU time the memory line comes fifth, at [4], while in ValueTexts it stays at [6]. The
	// overlay must exist before this is called.
	TArray<FString> ShownValues() const
	{
		TArray<FString> Shown;
		const UNorvaSettingsPerformanceOverlay* Overlay = Subsystem->GetOverlay();
		for (const UTextBlock* Value : Overlay->ValueTexts)
		{
			if (Value->GetVisibility() != ESlateVisibility::Collapsed)
			{
				Shown.Add(Value->GetText().ToString());
			}
		}
		return Shown;
	}
	static FMargin PlatePadding(const UNorvaSettingsPerformanceOverlay* Overlay) { return Cast<UOverlaySlot>(Overlay->Plate->Slot)->Padding; }

	// Plain pointers to objects the game instance owns. They do not keep the subsystems alive, so
	// a test that destroys one must not touch its pointer again.
	UNorvaSettingsPerformanceSubsystem* Performance = nullptr;
	UNorvaSettingsOverlaySubsystem* Subsystem = nullptr;
};
} // namespace

TEST_F(FPerformanceOverlayTest, LinesFollowTheLevelAndTheSampledFigures)
{
	ASSERT_TRUE(StartOverlay());
	EXPECT_EQ(Subsystem->GetOverlay(), nullptr) << "nothing is made while the level is Off";
	EXPECT_FALSE(Subsystem->IsOverlayShown());
	GRenderThreadTime = 30000; // 3 ms at the layer's cycle length

	UNorvaSettingsPerformanceOverlay* Overlay = Show(ELevel::FrameRate);
	ASSERT_NE(Overlay, nullptr);
	EXPECT_TRUE(Subsystem->IsOverlayShown());
	// Thirty frames are half a second, two refresh periods, so the figures have been rewritten at
	// the new level by the time they are read.
	Frames(30);
	EXPECT_EQ(ShownValues(), TArray<FString>({"60 FPS"}));
	EXPECT_EQ(Overlay->LabelBoxes[0]->GetVisibility(), ESlateVisibility::Collapsed) << "no label column at FrameRate";
	EXPECT_EQ(Overlay->Graph->GetVisibility(), ESlateVisibility::Collapsed);

	Performance->SetOverlayLevel(ELevel::FrameTimes);
	Frames(30);
	TArray<FString> Times = ShownValues();
	ASSERT_EQ(Times.Num(), 4) << "no GPU time was measured";
	// The bare number is right here: the label column names the line at this level, while at
	// FrameRate the value has to carry "FPS" itself.
	EXPECT_EQ(Times[0], "60");
	EXPECT_EQ(Times[1], "16.7 ms");
	EXPECT_TRUE(Times[2].EndsWith(" ms")) << "the game thread's own time";
	EXPECT_EQ(Times[3], "3.0 ms");
	EXPECT_EQ(Overlay->LabelBoxes[1]->GetVisibility(), ESlateVisibility::HitTestInvisible);
	EXPECT_EQ(Overlay->LabelTexts[1]->GetText().ToString(), "Frame");

	// On the scale of the render time above, 10000 cycles are 1 ms, so this is 8.0 ms. The second
	// of frames that follows pushes those without a GPU time out of the sampler's window.
	GGPUFrameTime = 80000;
	Frames(60);
	Times = ShownValues();
	ASSERT_EQ(Times.Num(), 5) << "every frame of the window had a GPU time";
	EXPECT_EQ(Times[4], "8.0 ms");
	GGPUFrameTime = 0;
	Frames(1);
	// Fifteen frames make a quarter of a second, one refresh period, so the lines are rewritten
	// after the GPU time has gone.
	Frames(15);
	EXPECT_EQ(ShownValues().Num(), 4) << "one frame without a GPU time hides the line";

	Performance->SetOverlayLevel(ELevel::Detailed);
	Frames(30);
	const TArray<FString> Detailed = ShownValues();
	ASSERT_GE(Detailed.Num(), 5);
	EXPECT_TRUE(Detailed[4].EndsWith(" GB")) << "the memory line follows the times";
	EXPECT_EQ(Overlay->Graph->GetVisibility(), ESlateVisibility::HitTestInvisible);
	// Just 30 frames have run at Detailed, so more than 60 samples must include frames from before
	// the graph became visible.
	EXPECT_GT(Overlay->Graph->GetSamples().Num(), 60) << "the graph takes the last two seconds";
	EXPECT_GT(Overlay->GetValueWidth(), 0.f);
	EXPECT_EQ(Overlay->GetValueWidth(), FMath::CeilToFloat(Overlay->GetValueWidth())) << "whole units";
	EXPECT_EQ(Overlay->ValueBoxes[0]->WidthOverride, Overlay->GetValueWidth());
}

TEST_F(FPerformanceOverlayTest, ReadingsRefreshFourTimesASecondNotEveryFrame)
{
	ASSERT_TRUE(StartOverlay());
	UNorvaSettingsPerformanceOverlay* Overlay = Show(ELevel::FrameRate);
	ASSERT_NE(Overlay, nullptr);
	// About two thirds of a second at 60 fps, so the shown rate has settled before the frame
	// length changes.
	Frames(40, 1.0 / 60.0);
	ASSERT_EQ(ShownValues(), TArray<FString>({"60 FPS"}));
	// A second of 30 fps frames: the shown rate falls in steps, never sooner than 0.25 s after the last.
	TArray<int32> Changes;
	FString Last = ShownValues()[0];
	for (int32 Frame = 0; Frame < 30; ++Frame)
	{
		Frames(1, 1.0 / 30.0);
		if (ShownValues()[0] != Last)
		{
			Last = ShownValues()[0];
			// Notes the frame at which the text changed. A refresh that gives the same text leaves
			// no entry, so there can be fewer changes than refreshes.
			Changes.Add(Frame);
		}
	}
	EXPECT_EQ(Last, "30 FPS");
	ASSERT_GE(Changes.Num(), 2);
	// One second holds four refresh periods, hence at most four changes. The lower bound of two
	// means that the rate passed through some value between 60 and 30 and did not jump.
	EXPECT_LE(Changes.Num(), 4);
	for (int32 Index = 1; Index < Changes.Num(); ++Index)
	{
		// A quarter of a second is 7.5 of these frames, so refreshes fall 7 or 8 frames apart;
		// demanding 8 would fail on the shorter gaps.
		EXPECT_GE(Changes[Index] - Changes[Index - 1], 7) << "7 frames are 0.23 s";
	}
}

TEST_F(FPerformanceOverlayTest, CornerSplitScreenAndSafeZonePlaceThePlate)
{
	ASSERT_TRUE(StartOverlay());
	SetVariable(TEXT("SafeZone.EnableOverrides"), TEXT("1"));
	for (const TCHAR* Side : {TEXT("SafeZone.Ratio.Left"), TEXT("SafeZone.Ratio.Right"), TEXT("SafeZone.Ratio.Top"), TEXT("SafeZone.Ratio.Bottom")})
	{
		SetVariable(Side, TEXT("0.9"));
	}
	UNorvaSettingsPerformanceOverlay* Overlay = Show(ELevel::FrameRate);
	ASSERT_NE(Overlay, nullptr);

	struct FCase
	{
		// A corner pads just the two edges it touches and leaves the others at zero. Margins are
		// given as left, top, right, bottom, so 112 is 96 + 16 across and 70 is 54 + 16 down.
		ENorvaSettingsOverlayCorner Corner;
		EHorizontalAlignment H;
		EVerticalAlignment V;
		FMargin Padding;
	};
	// 1920 x 1080 units: keeping 90% pads each side by 5%, 96 and 54, then the 16 unit gap.
	const FCase Cases[] = {
		{ENorvaSettingsOverlayCorner::TopLeft, HAlign_Left, VAlign_Top, FMargin(112, 70, 0, 0)},
		{ENorvaSettingsOverlayCorner::TopRight, HAlign_Right, VAlign_Top, FMargin(0, 70, 112, 0)},
		{ENorvaSettingsOverlayCorner::BottomLeft, HAlign_Left, VAlign_Bottom, FMargin(112, 0, 0, 70)},
		{ENorvaSettingsOverlayCorner::BottomRight, HAlign_Right, VAlign_Bottom, FMargin(0, 0, 112, 70)},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(int32(Case.Corner));
		Overlay->SetCorner(Case.Corner);
		// Called directly so that the slot can be read at once, without running a frame between
		// the cases.
		Overlay->PlaceInCorner();
		const UOverlaySlot* Slot = Cast<UOverlaySlot>(Overlay->Plate->Slot);
		EXPECT_EQ(Slot->HorizontalAlignment, Case.H);
		EXPECT_EQ(Slot->VerticalAlignment, Case.V);
		EXPECT_EQ(Slot->Padding, Case.Padding);
	}

	// Two players one above the other: the first has the top half; the safe zone counts only where it meets the screen's edge.
	ULocalPlayer* First = GameInstance()->GetFirstGamePlayer();
	// Origin and Size are fractions of the viewport, not units: full width and the upper half.
	First->Origin = FVector2D(0.0, 0.0);
	First->Size = FVector2D(1.0, 0.5);
	// The player's area ends 540 units above the screen's bottom, so the plate gets 540 + 16 there
	// and no safe zone part. The right side still meets the screen's edge and keeps 96 + 16.
	Overlay->SetCorner(ENorvaSettingsOverlayCorner::BottomRight);
	Overlay->PlaceInCorner();
	EXPECT_EQ(PlatePadding(Overlay), FMargin(0, 0, 112, 540 + 16)) << "the bottom of the first player's half is inside the screen";
	Overlay->SetCorner(ENorvaSettingsOverlayCorner::TopLeft);
	Overlay->PlaceInCorner();
	EXPECT_EQ(PlatePadding(Overlay), FMargin(112, 70, 0, 0));
	// Now the right half: its left edge lies at 1920 x 0.5 = 960, inside the screen, so just the
	// gap is added. The top meets the edge again and keeps 54 + 16.
	First->Origin = FVector2D(0.5, 0.0);
	First->Size = FVector2D(0.5, 1.0);
	Overlay->PlaceInCorner();
	EXPECT_EQ(PlatePadding(Overlay), FMargin(960 + 16, 70, 0, 0)) << "the right half's left edge is inside the screen";
}

TEST_F(FPerformanceOverlayTest, ShortViewportsWrapTheDetailedLinesIntoTwoColumnPairs)
{
	// The UI is laid out for 1080 units whatever the pixels; a larger application scale leaves fewer units (1080 / 1.5 = 720).
	ASSERT_TRUE(StartOverlay());
	GetMutableDefault<UUserInterfaceSettings>()->ApplicationScale = 1.5f;
	GGPUFrameTime = 80000;
	UNorvaSettingsPerformanceOverlay* Overlay = Show(ELevel::Detailed);
	ASSERT_NE(Overlay, nullptr);
	Frames(30);
	// This settings object is shared by the whole process, so the scale is put back as soon as the
	// layout is done. No frame runs afterwards, so the cached geometry below still shows the 720
	// units.
	GetMutableDefault<UUserInterfaceSettings>()->ApplicationScale = 1.f;
	EXPECT_NEAR(Overlay->GetCachedGeometry().GetLocalSize().Y, 720.0, 1.0);
	int32 Shown = 0;
	TSet<int32> Columns;
	int32 MaxRow = 0;
	for (int32 Line = 0; Line < UNorvaSettingsPerformanceOverlay::LineCount; ++Line)
	{
		if (Overlay->ValueTexts[Line]->GetVisibility() == ESlateVisibility::Collapsed)
		{
			continue;
		}
		++Shown;
		const UGridSlot* Slot = Cast<UGridSlot>(Overlay->ValueBoxes[Line]->Slot);
		// Only value boxes are counted, one column per pair, so two distinct columns mean two
		// pairs of label and value.
		Columns.Add(Slot->Column);
		MaxRow = FMath::Max(MaxRow, Slot->Row);
	}
	EXPECT_TRUE(Overlay->IsCompact());
	EXPECT_EQ(Columns.Num(), 2) << "two column pairs";
	// Rounds up for an odd number of lines: seven lines need (7 + 1) / 2 = 4 rows, the last of
	// them half filled.
	EXPECT_EQ(MaxRow + 1, (Shown + 1) / 2);
}

TEST_F(FPerformanceOverlayTest, OffAndHidingScreensTakeTheSameWidgetAwayAndEndTheCapture)
{
	ASSERT_TRUE(StartOverlay());
	UNorvaSettingsPerformanceOverlay* Overlay = Show(ELevel::FrameTimes);
	ASSERT_NE(Overlay, nullptr);
	// The sampler counts its users, and the overlay holds one use while it is shown. The count has
	// to fall to 0 whenever the overlay goes away, whether by level or by a hiding screen.
	EXPECT_EQ(Performance->GetSampler().GetUseCount(), 1);

	Performance->SetOverlayLevel(ELevel::Off);
	EXPECT_FALSE(Subsystem->IsOverlayShown());
	EXPECT_EQ(Performance->GetSampler().GetUseCount(), 0);
	EXPECT_EQ(Show(ELevel::Detailed), Overlay) << "the same widget comes back";
	EXPECT_TRUE(Subsystem->IsOverlayShown());

	// Any object can stand for a hiding screen; a frame graph is simply at hand. The strong
	// pointer keeps it alive while it is registered.
	TStrongObjectPtr<UObject> Screen(NewObject<UNorvaSettingsFrameGraph>());
	Subsystem->AddHidingScreen(Screen.Get());
	// Added twice on purpose: the screen is held once, so the single removal below is enough to
	// bring the overlay back.
	Subsystem->AddHidingScreen(Screen.Get());
	EXPECT_EQ(Subsystem->HidingScreens.Num(), 1);
	EXPECT_FALSE(Subsystem->IsOverlayShown());
	EXPECT_EQ(Performance->GetSampler().GetUseCount(), 0);
	Subsystem->RemoveHidingScreen(Screen.Get());
	EXPECT_TRUE(Subsystem->IsOverlayShown());
	EXPECT_EQ(Performance->GetSampler().GetUseCount(), 1);
}

TEST_F(FPerformanceOverlayTest, OverlaySubsystemGoingFirstGivesTheCaptureBack)
{
	ASSERT_TRUE(StartOverlay());
	// Held strongly so that the widget can still be questioned after the subsystem has dropped it.
	TStrongObjectPtr<UNorvaSettingsPerformanceOverlay> Overlay(Show(ELevel::Detailed));
	ASSERT_TRUE(Overlay && Overlay->IsBound());
	// The engine deinitialises dependants first: the overlay's subsystem before the performance subsystem.
	Subsystem->Deinitialize();
	EXPECT_EQ(Performance->GetSampler().GetUseCount(), 0) << "the overlay gave its capture back";
	EXPECT_FALSE(Overlay->IsBound());
	EXPECT_EQ(Subsystem->GetOverlay(), nullptr);
	Frames(2);
	Loop.Exit();
}

TEST_F(FPerformanceOverlayTest, PerformanceSubsystemGoingFirstLeavesTheOverlayNothingToRead)
{
	ASSERT_TRUE(StartOverlay());
	TStrongObjectPtr<UNorvaSettingsPerformanceOverlay> Overlay(Show(ELevel::Detailed));
	ASSERT_TRUE(Overlay && Overlay->IsBound());
	Performance->Deinitialize();
	// Marking it as garbage lets the collector free the subsystem although others still refer to
	// it. From the collection on, the fixture's Performance pointer is dangling, and nothing below
	// uses it.
	Performance->MarkAsGarbage();
	CollectGarbage(RF_NoFlags);
	// The refresh still ticks: it must find the sampler gone rather than read freed memory.
	Frames(20);
	Subsystem->Refresh();
	EXPECT_FALSE(Subsystem->IsOverlayShown()) << "no performance subsystem, no overlay";
	Loop.Exit();
	EXPECT_FALSE(Overlay->IsBound());
}

TEST(FrameGraph, TwoSecondsSpanTheWidthAndEachColumnKeepsItsWorstFrame)
{
	TArray<float> Samples;
	// Two seconds across 100 units make 20 ms per unit, so an ordinary frame here is one column
	// wide.
	Samples.Init(20.f, 100); // 2 s of 20 ms frames
	Samples[50] = 80.f;
	Samples[51] = 10.f; // the same column as the spike's neighbour, smaller
	// The 48 frames after the pair take 960 ms and the pair itself 90 ms, which leaves 950 ms,
	// room for 47 whole older frames. With one point for the pair that is 48 + 1 + 47 = 96.
	const TArray<FVector2D> Points = UNorvaSettingsFrameGraph::MakePoints(Samples, FVector2D(100.0, 40.0));
	// The spike spans four columns and the oldest frames fall out of the two seconds.
	ASSERT_EQ(Points.Num(), 96);
	EXPECT_DOUBLE_EQ(Points.Last().X, 100.0) << "the newest frame at the right edge";
	// The full height stands for 50 ms, so 20 ms rise by 0.4 of it: y = 0.6 x 40 = 24, measured
	// from the top.
	EXPECT_DOUBLE_EQ(Points.Last().Y, (1.0 - 0.02 * 20.0) * 40.0);
	double Top = 40.0;
	for (const FVector2D& Point : Points)
	{
		Top = FMath::Min(Top, Point.Y);
	}
	EXPECT_DOUBLE_EQ(Top, 0.0) << "50 ms or more reach the top";
	EXPECT_TRUE(UNorvaSettingsFrameGraph::MakePoints({}, FVector2D(100.0, 40.0)).IsEmpty());
	EXPECT_EQ(UNorvaSettingsFrameGraph::MakePoints({2500.f}, FVector2D(100.0, 40.0)).Num(), 1) << "one long frame fills one column";
}

TEST_F(FPerformanceOverlayTest, TheMemoryLineShowsWhatTheProcessUses)
{
	ASSERT_TRUE(StartOverlay());
	UNorvaSettingsPerformanceOverlay* Overlay = Show(ELevel::Detailed);
	ASSERT_NE(Overlay, nullptr);
	Frames(30);
	const uint64 Used = FPlatformMemory::GetStats().UsedPhysical;
	ASSERT_GT(Used, 0u);
	const FString Shown = Overlay->ValueTexts[6]->GetText().ToString();
	// The figure is read at most four times a second, so it may trail the process by a little.
	ASSERT_TRUE(Shown.EndsWith(" GB")) << *Shown;
	// Cuts the three characters of " GB" before parsing. The divisor below is 2 to the power of
	// 30, so the shown unit counts binary gigabytes.
	const double ShownGigabytes = FCString::Atod(*Shown.LeftChop(3));
	EXPECT_NEAR(ShownGigabytes, double(Used) / 1073741824.0, 0.1) << *Shown << " for " << Used << " bytes in use";

	FPlatformMemory::SetStatsSource([] {
		FPlatformMemoryStats Stats;
		Stats.UsedPhysical = 3758096384; // 3.5 GiB
		return Stats;
	});
	// Half a second, long enough for the overlay to read the scripted figure: 3758096384 /
	// 1073741824 = 3.5.
	Frames(30);
	EXPECT_EQ(Overlay->ValueTexts[6]->GetText().ToString(), "3.5 GB");
	// Clears the scripted source, which would otherwise outlast this test.
	FPlatformMemory::SetStatsSource(nullptr);
}
