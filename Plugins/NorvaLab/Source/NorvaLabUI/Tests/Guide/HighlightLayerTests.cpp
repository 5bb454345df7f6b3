// The highlight layer: the highlight built from a placement (outline with
// its dim, scroll pointer kept off the focused row, world frame with its
// distance, edge pointer), the guide's step it follows, and the cross-fade
// when the target changes, on Slate's clock.

#include "Guide/HighlightTestTypes.h"
#include "Guide/NorvaLabGuideStep.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "Guide/NorvaLabHighlightLayer.h"
#include "Menus/MenuTestFixture.h"

#include "Blueprint/UserWidget.h"
#include "Widgets/SWindow.h"

namespace
{
/** Desktop points are the layer's own, shifted by (100, 50). */
const FNorvaLabToLocal Shifted = [](const FVector2D& P) { return P - FVector2D(100.0, 50.0); };

/**
 * A camera at the origin looking along +X onto a 1000 x 600 layer: a point
 * projects to (500 + 500 y / x, 300 - 500 z / x), and not at all when x <= 0.
 */
const FNorvaLabProjectPoint Ahead = [](const FVector& World, FVector2D& Out) {
	if (World.X <= 0.0)
	{
		return false;
	}
	Out = FVector2D(500.0 + 500.0 * World.Y / World.X, 300.0 - 500.0 * World.Z / World.X);
	return true;
};

FNorvaLabTargetPlacement Interface(const FSlateRect& Rect)
{
	FNorvaLabTargetPlacement Placement;
	Placement.Kind = ENorvaLabTargetKind::Interface;
	Placement.InterfacePlacement.Rect = Rect;
	return Placement;
}

FNorvaLabTargetPlacement Clipped(const FSlateRect& ScrollRect, bool bBelow)
{
	FNorvaLabTargetPlacement Placement;
	Placement.Kind = ENorvaLabTargetKind::Interface;
	Placement.InterfacePlacement.bClipped = true;
	Placement.InterfacePlacement.bBelow = bBelow;
	Placement.InterfacePlacement.ScrollRect = ScrollRect;
	return Placement;
}

FNorvaLabTargetPlacement World(const FVector& Centre, double Half)
{
	FNorvaLabTargetPlacement Placement;
	Placement.Kind = ENorvaLabTargetKind::World;
	Placement.WorldBox = FBox(Centre - FVector(Half), Centre + FVector(Half));
	return Placement;
}

void ExpectRect(const FSlateRect& Actual, const FSlateRect& Expected, const char* What)
{
	EXPECT_NEAR(Actual.Left, Expected.Left, 1e-3) << What;
	EXPECT_NEAR(Actual.Top, Expected.Top, 1e-3) << What;
	EXPECT_NEAR(Actual.Right, Expected.Right, 1e-3) << What;
	EXPECT_NEAR(Actual.Bottom, Expected.Bottom, 1e-3) << What;
}

void ExpectPoint(const FVector2D& Actual, const FVector2D& Expected, const char* What)
{
	EXPECT_NEAR(Actual.X, Expected.X, 1e-3) << What;
	EXPECT_NEAR(Actual.Y, Expected.Y, 1e-3) << What;
}

class FHighlightLayerTest : public FMenuTest
{
protected:
	/** The engine with player 1 running a chapter whose first step points at Target. */
	void StartGuide()
	{
		Chapter.Reset(NewObject<UNorvaLabGuideChapter>());
		Chapter->ChapterId = "Highlights";
		Chapter->Title = INVTEXT("Highlights");
		for (int32 Index = 0; Index < 2; ++Index)
		{
			UNorvaLabGuideStep* Step = NewObject<UNorvaLabGuideStep>(Chapter.Get());
			Step->Line = INVTEXT("Look here.");
			Step->Target = NewObject<UHighlightTestTarget>(Step);
			Chapter->Steps.Add(Step);
		}
		FMenuTestLog::Get().Chapters = {Chapter.Get()};
		Register(UMenuTestProductAlpha::StaticClass());
		ASSERT_TRUE(Start());
		Frames();
		Guide = UNorvaLabGuideSubsystem::Get(Player());
		ASSERT_TRUE(Guide);
		ASSERT_TRUE(Guide->StartChapter("Highlights", Player(), false));
		Layer = CreateWidget<UNorvaLabHighlightLayer>(Controller());
		ASSERT_TRUE(Layer);
		Held.Emplace(Layer);
	}
	UHighlightTestTarget* Target(int32 Step = 0) const { return Cast<UHighlightTestTarget>(Chapter->Steps[Step]->Target.Get()); }

	/** The layer alone in an 800 x 600 window at the desktop's origin. */
	void ShowLayer()
	{
		Window = SNew(SWindow).ClientSize(FVector2D(800.0, 600.0))[Layer->TakeWidget()];
		FSlateApplication::Get().AddWindow(Window.ToSharedRef());
	}
	/** Advances Slate's clock by Seconds and paints once (in the game window the viewport repaints every frame). */
	void Paint(float Seconds)
	{
		Layer->GetCachedWidget()->Invalidate(EInvalidateWidgetReason::Paint);
		FSlateApplication::Get().Tick(Seconds);
	}
	/** The alpha of the dashed outline whose first dash starts at Start, or -1 when none is drawn. */
	float OutlineAlpha(const FVector2D& Start) const
	{
		for (const FSlateDrawElement& Element : Window->GetElementList().GetDrawElements())
		{
			if (Element.GetElementType() == EElementType::ET_Lines && Element.GetPoints().Num() > 0 &&
				FVector2D::Distance(Element.GetPoints()[0], Start) < 0.5)
			{
				return Element.GetTint().A;
			}
		}
		return -1.f;
	}

	void TearDown() override
	{
		if (Window)
		{
			FSlateApplication::Get().RequestDestroyWindow(Window.ToSharedRef());
			Window.Reset();
		}
		Held.Empty();
		Chapter.Reset();
		FMenuTest::TearDown();
	}

	TStrongObjectPtr<UNorvaLabGuideChapter> Chapter;
	UNorvaLabGuideSubsystem* Guide = nullptr;
	UNorvaLabHighlightLayer* Layer = nullptr;
	TArray<TStrongObjectPtr<UObject>> Held;
	TSharedPtr<SWindow> Window;
};
} // namespace

TEST_F(FHighlightLayerTest, BuildsOutlineDimScrollPointerWorldFrameAndEdgePointer)
{
	StartGuide();
	const FNorvaSettingsCoreUIThemeView View = Layer->GetThemeView();
	const double D = View.DensityScale;
	const FVector2D Size(1000.0, 600.0);
	const auto Build = [&](const FNorvaLabTargetPlacement& Placement, const FVector& Camera = FVector::ZeroVector) {
		return Layer->BuildHighlightState(Placement, Size, Shifted, Ahead, Camera);
	};

	// Outline: the rectangle grown by 6 d, in local space, clamped to the layer; the anchor offset rounds its corners.
	FNorvaLabTargetPlacement Entry = Interface(FSlateRect(300.f, 250.f, 500.f, 300.f));
	Entry.InterfacePlacement.AnchorOffset = 10.f;
	Entry.Label = INVTEXT("Look");
	FNorvaLabHighlightState State = Build(Entry);
	EXPECT_TRUE(State.bFrame);
	ExpectRect(State.FrameRect, FSlateRect(200.f - 6.f * D, 200.f - 6.f * D, 400.f + 6.f * D, 250.f + 6.f * D), "outline");
	EXPECT_NEAR(State.FrameRadius, 10.0 + 6.0 * D, 1e-3);
	EXPECT_FALSE(State.bDim) << "only when the placement asks";
	EXPECT_FALSE(State.bScrollPointer || State.bWorldFrame || State.bEdgePointer);
	ExpectRect(State.Bounds, FSlateRect(0.f, 0.f, 1000.f, 600.f), "bounds");
	EXPECT_EQ(State.Label.ToString(), "Look");

	const FNorvaLabHighlightState AtCorner = Build(Interface(FSlateRect(100.f, 50.f, 150.f, 80.f)));
	ExpectRect(AtCorner.FrameRect, FSlateRect(0.f, 0.f, 50.f + 6.f * D, 30.f + 6.f * D), "clamped to the layer");
	EXPECT_FALSE(Build(Interface(FSlateRect(1200.f, 100.f, 1300.f, 200.f))).ShowsSomething()) << "wholly outside the layer";

	// The dim area is clamped too; the dim hole is the outline.
	Entry.InterfacePlacement.bDim = true;
	Entry.InterfacePlacement.DimRect = FSlateRect(0.f, 0.f, 3000.f, 3000.f);
	State = Build(Entry);
	EXPECT_TRUE(State.bDim);
	ExpectRect(State.DimRect, FSlateRect(0.f, 0.f, 1000.f, 600.f), "dim area");

	// Scroll pointer: 20 d inside the scroll box's edge on the target's side, centred across it, kept inside the layer.
	const double G = 20.0 * D;
	struct FScrollCase
	{
		const char* What;
		FSlateRect ScrollRect;
		bool bBelow;
		FVector2D Pointer;
	};
	const FScrollCase ScrollCases[] = {
		{"below", FSlateRect(300.f, 150.f, 700.f, 450.f), true, FVector2D(400.0, 400.0 - G)},
		{"above", FSlateRect(300.f, 150.f, 700.f, 450.f), false, FVector2D(400.0, 100.0 + G)},
		{"below the layer's bottom", FSlateRect(300.f, 150.f, 700.f, 900.f), true, FVector2D(400.0, 600.0 - G)},
	};
	for (const FScrollCase& Case : ScrollCases)
	{
		State = Build(Clipped(Case.ScrollRect, Case.bBelow));
		EXPECT_TRUE(State.bScrollPointer) << Case.What;
		EXPECT_EQ(State.bPointDown, Case.bBelow) << Case.What;
		ExpectPoint(State.ScrollPointer, Case.Pointer, Case.What);
		EXPECT_FALSE(State.bFrame || State.bDim) << Case.What;
	}

	// On the focused row the pointer moves to the box's right edge, and just below the box when it then touches the row's text.
	FNorvaLabTargetPlacement Row = Clipped(FSlateRect(300.f, 150.f, 700.f, 450.f), true);
	Row.Label = INVTEXT("Theme");
	Row.InterfacePlacement.bHasFocusedRow = true;
	Row.InterfacePlacement.FocusedRowRect = FSlateRect(300.f, 400.f, 700.f, 450.f);
	State = Build(Row);
	ExpectPoint(State.ScrollPointer, FVector2D(600.0 - G, 400.0 - G), "at the right edge");
	EXPECT_TRUE(State.Label.IsEmpty()) << "the label would cover the row";
	Row.InterfacePlacement.ContentRects = {FSlateRect(200.f, 200.f, 240.f, 220.f), FSlateRect(650.f, 410.f, 690.f, 440.f)};
	State = Build(Row);
	ExpectPoint(State.ScrollPointer, FVector2D(600.0 - G, 400.0 + 4.0 * D + G), "below the box");
	Row.InterfacePlacement.FocusedRowRect = FSlateRect(300.f, 150.f, 700.f, 200.f);
	State = Build(Row);
	ExpectPoint(State.ScrollPointer, FVector2D(400.0, 400.0 - G), "a row elsewhere leaves it");
	EXPECT_EQ(State.Label.ToString(), "Theme");

	// World frame: the projected box, at least 24 d each way from its centre, with the distance in whole metres, halves up.
	State = Build(World(FVector(1250.0, 0.0, 0.0), 10.0));
	EXPECT_TRUE(State.bWorldFrame);
	EXPECT_FALSE(State.bEdgePointer);
	const double Half = FMath::Max(500.0 * 10.0 / 1240.0, 24.0 * D);
	EXPECT_NEAR(State.WorldRect.Left, 500.0 - Half, 0.01);
	EXPECT_NEAR(State.WorldRect.Bottom, 300.0 + Half, 0.01);
	EXPECT_EQ(State.DistanceText.ToString(), "13 m");
	EXPECT_EQ(Build(World(FVector(1249.0, 0.0, 0.0), 10.0)).DistanceText.ToString(), "12 m");
	EXPECT_EQ(Build(World(FVector(1250.0, 0.0, 0.0), 10.0), FVector(-50.0, 0.0, 0.0)).DistanceText.ToString(), "13 m")
		<< "from the camera";
	const FNorvaLabHighlightState Big = Build(World(FVector(1000.0, 0.0, 0.0), 200.0));
	EXPECT_NEAR(Big.WorldRect.Right - Big.WorldRect.Left, 2.0 * 500.0 * 200.0 / 800.0, 0.01) << "a near side of 400 at 800 units";

	// Edge pointer: on the margin line towards the thing, or opposite its mirror image when it is behind.
	const FMargin M = View.GetSizes().ScreenMargin;
	const double R = 24.0 * D;
	struct FEdgeCase
	{
		const char* What;
		FVector Centre;
		FVector2D Pointer;
		float Angle;
	};
	const FEdgeCase EdgeCases[] = {
		{"far to the left", FVector(1000.0, -5000.0, 0.0), FVector2D(R + M.Left, 300.0), 180.f},
		{"far above", FVector(1000.0, 0.0, 9000.0), FVector2D(500.0, R + M.Top), -90.f},
		{"behind, to the right", FVector(-1000.0, 5000.0, 0.0), FVector2D(1000.0 - M.Right - R, 300.0), 0.f},
		{"straight behind", FVector(-1000.0, 0.0, 0.0), FVector2D(1000.0 - M.Right - R, 300.0), 0.f},
	};
	for (const FEdgeCase& Case : EdgeCases)
	{
		State = Build(World(Case.Centre, 10.0));
		EXPECT_TRUE(State.bEdgePointer) << Case.What;
		EXPECT_FALSE(State.bWorldFrame) << Case.What;
		ExpectPoint(State.EdgePointer, Case.Pointer, Case.What);
		EXPECT_NEAR(FMath::Cos(FMath::DegreesToRadians(double(State.EdgeAngle - Case.Angle))), 1.0, 1e-9) << Case.What << ": the same direction";
	}

	FNorvaLabTargetPlacement NoBox;
	NoBox.Kind = ENorvaLabTargetKind::World;
	EXPECT_FALSE(Build(NoBox).ShowsSomething()) << "a world target without its box";
}

TEST_F(FHighlightLayerTest, FollowsTheGuidesRunningStepForItsOwnPlayer)
{
	StartGuide();
	const FGeometry Geometry = FGeometry::MakeRoot(FVector2D(800.0, 600.0), FSlateLayoutTransform());
	Target()->Placement = Interface(FSlateRect(100.f, 100.f, 200.f, 150.f));
	Target()->Placement.Label = INVTEXT("Here");
	FNorvaLabHighlightState State = Layer->ComputeHighlight(Geometry);
	EXPECT_TRUE(State.bFrame);
	EXPECT_EQ(State.Key, FString::Printf("%p|1|0|0|Here", Chapter->Steps[0].Get()));

	Target()->bFound = false;
	EXPECT_TRUE(Layer->ComputeHighlight(Geometry).Key.IsEmpty()) << "not found now";
	Target()->bFound = true;
	Target()->Placement.Kind = ENorvaLabTargetKind::None;
	EXPECT_FALSE(Layer->ComputeHighlight(Geometry).ShowsSomething()) << "found nothing";
	Target()->Placement = Interface(FSlateRect(100.f, 100.f, 200.f, 150.f));

	Guide->SetHidden(true);
	EXPECT_FALSE(Layer->ComputeHighlight(Geometry).ShowsSomething()) << "hidden guide";
	Guide->SetHidden(false);
	EXPECT_TRUE(Layer->ComputeHighlight(Geometry).ShowsSomething());

	UNorvaLabHighlightLayer* Unowned = NewObject<UNorvaLabHighlightLayer>(GetTransientPackage());
	Held.Emplace(Unowned);
	EXPECT_FALSE(Unowned->ComputeHighlight(Geometry).ShowsSomething()) << "a layer of no player";

	Guide->SkipStep();
	Target(1)->Placement = Interface(FSlateRect(300.f, 100.f, 400.f, 150.f));
	State = Layer->ComputeHighlight(Geometry);
	EXPECT_EQ(State.Key, FString::Printf("%p|1|0|0|", Chapter->Steps[1].Get())) << "another step, another key";
	Guide->StopChapter();
	EXPECT_FALSE(Layer->ComputeHighlight(Geometry).ShowsSomething()) << "no running step";
}

TEST_F(FHighlightLayerTest, CrossFadesOutThenInOverOnePhaseEach)
{
	StartGuide();
	const double D = Layer->GetThemeView().DensityScale;
	const float AccentAlpha = Layer->GetThemeView().GetColor(ENorvaSettingsCoreUIColorRole::Accent).A;
	// The outline's path starts at the top right corner's arc: (right - radius, top), radius 6 d.
	const auto OutlineStart = [D](const FSlateRect& Rect) { return FVector2D(Rect.Right + 6.0 * D - 6.0 * D, Rect.Top - 6.0 * D); };
	const FSlateRect First(100.f, 100.f, 200.f, 150.f), Second(400.f, 300.f, 500.f, 350.f);
	Target()->Placement = Interface(First);
	ShowLayer();

	Paint(0.f);
	EXPECT_EQ(Layer->Phase, 1) << "a highlight where none was fades in";
	EXPECT_EQ(OutlineAlpha(OutlineStart(First)), -1.f) << "at opacity 0 nothing is drawn";
	Paint(0.09f);
	EXPECT_NEAR(OutlineAlpha(OutlineStart(First)), AccentAlpha * 0.5f, 1e-3);
	Paint(0.1f);
	EXPECT_EQ(Layer->Phase, 0);
	EXPECT_NEAR(OutlineAlpha(OutlineStart(First)), AccentAlpha, 1e-5);

	// Another label is another highlight: the old one fades out, then the new one fades in.
	Target()->Placement = Interface(Second);
	Target()->Placement.Label = INVTEXT("There");
	Paint(0.f);
	EXPECT_EQ(Layer->Phase, 2);
	EXPECT_NEAR(OutlineAlpha(OutlineStart(First)), AccentAlpha, 1e-5);
	EXPECT_EQ(OutlineAlpha(OutlineStart(Second)), -1.f);
	Paint(0.09f);
	EXPECT_NEAR(OutlineAlpha(OutlineStart(First)), AccentAlpha * 0.5f, 1e-3);
	EXPECT_EQ(OutlineAlpha(OutlineStart(Second)), -1.f);
	Paint(0.1f);
	EXPECT_EQ(Layer->Phase, 1) << "faded out after 0.18 s";
	EXPECT_EQ(OutlineAlpha(OutlineStart(Second)), -1.f) << "not drawn in the frame the fade-out ends";
	Paint(0.09f);
	EXPECT_EQ(OutlineAlpha(OutlineStart(First)), -1.f);
	EXPECT_NEAR(OutlineAlpha(OutlineStart(Second)), AccentAlpha * 0.5f, 1e-3);

	// With reduced motion a phase takes 0.1 s; a highlight that goes away fades out and then nothing is drawn.
	Paint(0.1f);
	ThemeTesting::Preference(TEXT("norva.ui.motion")).Set(TEXT("0"), ECVF_SetByConsole);
	ASSERT_LE(Layer->GetThemeView().MotionScale, 0.f);
	Target()->bFound = false;
	Paint(0.f);
	EXPECT_EQ(Layer->Phase, 2);
	Paint(0.05f);
	EXPECT_NEAR(OutlineAlpha(OutlineStart(Second)), AccentAlpha * 0.5f, 1e-3);
	Paint(0.06f);
	Paint(0.f);
	EXPECT_EQ(OutlineAlpha(OutlineStart(Second)), -1.f);
	EXPECT_FLOAT_EQ(Layer->Alpha, 0.f);
}
