// The stick and curve views: where the ring (physical stick) and the dot
// (shaped, inverted game input) are drawn, the dead-zone discs, what a
// still view leaves out, and the curve's points, marker and dashed identity
// line against the dead-zone and curve formulas.

#include "UITestFixture.h"

#include "Algo/Count.h"
#include "Calibration/NorvaSettingsStickViews.h"
#include "Rendering/DrawElements.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "UObject/StrongObjectPtr.h"
#include "Widgets/SWindow.h"

namespace
{
FNorvaSettingsStickShape MakeShape(float Inner, float Outer, float Exponent)
{
	FNorvaSettingsStickShape Shape;
	Shape.InnerDeadZone = Inner;
	Shape.OuterDeadZone = Outer;
	Shape.CurveExponent = Exponent;
	return Shape;
}

/** A drawn box or line in the local units of the canvas it was drawn on. */
struct FDrawn
{
	EElementType Type;
	FVector2D Centre;
	FVector2D Size;
	FLinearColor Fill;
	FLinearColor Outline;
	TArray<FVector2D> Points;
};

class FStickViewTest : public FSettingsUIWindowTest
{
protected:
	void SetUp() override
	{
		FSettingsUITest::SetUp();
		ASSERT_TRUE(Start());
	}

	template <class T>
	T* Make()
	{
		return Hold(NewObject<T>(GameInstance()));
	}
	/** Shows the view alone in a window of its desired size and paints once. */
	void Show(UNorvaSettingsLayeredView* View)
	{
		ShowInWindow(View->TakeWidget(), FVector2D(300.0, 300.0));
	}
	void Paint() { FSlateApplication::Get().Tick(0.f); }
	float Density(const UObject* View) const { return UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(View).DensityScale; }

	/** What the window's last paint drew, in the canvas's local units. */
	TArray<FDrawn> Drawn(const SNorvaSettingsCoreUICanvas& Canvas) const
	{
		const FGeometry& Geometry = Canvas.GetCachedGeometry();
		TArray<FDrawn> Found;
		for (const FSlateDrawElement& Element : Window->GetElementList().GetDrawElements())
		{
			if (Element.GetElementType() != EElementType::ET_Box && Element.GetElementType() != EElementType::ET_Lines)
			{
				continue;
			}
			const FSlateRect Bounds = Element.GetRenderBoundingRect();
			FDrawn D{Element.GetElementType(), Geometry.AbsoluteToLocal((Bounds.GetTopLeft() + Bounds.GetBottomRight()) * 0.5),
				Element.GetPaintGeometry().GetLocalSize(), Element.GetTint(), Element.GetBrush().OutlineSettings.Color.GetSpecifiedColor(), {}};
			for (const FVector2D& P : Element.GetPoints())
			{
				D.Points.Add(P);
			}
			Found.Add(D);
		}
		return Found;
	}
	/** The boxes of one diameter; the stick view's ring is 18d, its dot 12d. */
	static TArray<FDrawn> Discs(const TArray<FDrawn>& All, float Diameter)
	{
		TArray<FDrawn> Found;
		for (const FDrawn& D : All)
		{
			if (D.Type == EElementType::ET_Box && FMath::Abs(D.Size.X - Diameter) < 1e-3)
			{
				Found.Add(D);
			}
		}
		return Found;
	}
};
} // namespace

TEST(StickCurvePoints, FollowTheDeadZoneAndCurveFormulasWithSharpKnees)
{
	struct FCase
	{
		const char* Name;
		FNorvaSettingsStickShape Shape;
		int32 Segments;
		int32 Count;
		TArray<FVector2D> Through;
	};
	const FCase Cases[] = {
		// 49 samples and the inner knee; the outer knee is the last sample.
		{"linear", MakeShape(0.2f, 0.f, 1.f), 48, 50, {{0.0, 0.0}, {0.2, 0.0}, {0.5, 0.375}, {1.0, 1.0}}},
		{"medium curve", MakeShape(0.2f, 0.f, 2.f), 48, 50, {{0.2, 0.0}, {0.625, 0.53125 * 0.53125}}},
		// Both knees (0.1 and 0.9) fall between samples: 51 points, full output from 0.9.
		{"outer dead zone", MakeShape(0.1f, 0.1f, 1.f), 48, 51, {{0.1, 0.0}, {0.5, 0.5}, {0.9, 1.0}, {0.9375, 1.0}}},
		// The dead zones meet: a step from 0 to 1 at the inner dead zone.
		{"step", MakeShape(0.6f, 0.5f, 1.f), 48, 50, {{0.5625, 0.0}, {0.6, 1.0}, {1.0, 1.0}}},
		// An exponent of 0 counts as 0.01: almost full output just past the dead zone.
		{"zero exponent", MakeShape(0.f, 0.f, 0.f), 4, 5, {{0.0, 0.0}, {0.25, FMath::Pow(0.25, 0.01)}}},
		// Fewer than three segments become two.
		{"too few segments", MakeShape(0.f, 0.f, 1.f), 1, 3, {{0.0, 0.0}, {0.5, 0.5}, {1.0, 1.0}}},
	};
	for (const FCase& Case : Cases)
	{
		const TArray<FVector2D> Points = NorvaSettingsUI::BuildCurvePoints(Case.Shape, Case.Segments);
		EXPECT_EQ(Points.Num(), Case.Count) << Case.Name;
		for (int32 I = 1; I < Points.Num(); ++I)
		{
			EXPECT_GT(Points[I].X, Points[I - 1].X) << Case.Name << " point " << I;
		}
		for (const FVector2D& Expected : Case.Through)
		{
			const FVector2D* Found = Points.FindByPredicate([&](const FVector2D& P) { return FMath::Abs(P.X - Expected.X) < 1e-6; });
			ASSERT_NE(Found, nullptr) << Case.Name << " has no point at " << Expected.X;
			EXPECT_NEAR(Found->Y, Expected.Y, 1e-5) << Case.Name << " at " << Expected.X;
		}
	}
	// Medium (exponent 2) passes through (0.6, 0.25), between two samples.
	const TArray<FVector2D> Medium = NorvaSettingsUI::BuildCurvePoints(MakeShape(0.2f, 0.f, 2.f), 48);
	const int32 After = Medium.IndexOfByPredicate([](const FVector2D& P) { return P.X > 0.6; });
	ASSERT_GT(After, 0);
	const FVector2D A = Medium[After - 1], B = Medium[After];
	EXPECT_NEAR(A.Y + (B.Y - A.Y) * (0.6 - A.X) / (B.X - A.X), 0.25, 2e-3);
}

TEST_F(FStickViewTest, RingShowsTheStickAndDotTheShapedInvertedInput)
{
	UNorvaSettingsStickView* View = Make<UNorvaSettingsStickView>();
	Show(View);
	const float D = Density(View);
	const FGeometry& Geometry = View->GetFrontCanvas()->GetCachedGeometry();
	const FVector2D C = Geometry.GetLocalSize() * 0.5;
	const double R = FMath::Min(C.X, C.Y);
	const double Diagonal = FMath::Sqrt(0.5);
	struct FCase
	{
		const char* Name;
		FVector2D Stick;
		bool bInvertX, bInvertY;
		FVector2D Ring, Dot; // in units of R from the centre, y up
	};
	const FCase Cases[] = {
		{"half right", {0.5, 0.0}, false, false, {0.5, 0.0}, {0.375, 0.0}},
		{"half right, inverted x", {0.5, 0.0}, true, false, {0.5, 0.0}, {-0.375, 0.0}},
		{"up, inverted y", {0.0, 0.6}, false, true, {0.0, 0.6}, {0.0, -0.5}},
		{"far past the edge", {2.0, 0.0}, false, false, {1.0, 0.0}, {1.0, 0.0}},
		{"inside the dead zone", {0.1, 0.1}, false, false, {0.1, 0.1}, {0.0, 0.0}},
		{"full diagonal", {1.0, 1.0}, false, false, {Diagonal, Diagonal}, {Diagonal, Diagonal}},
	};
	for (const FCase& Case : Cases)
	{
		View->SetStickSettings(MakeShape(0.2f, 0.f, 1.f), Case.bInvertX, Case.bInvertY);
		View->SetGameInput(Case.Stick);
		Paint();
		const TArray<FDrawn> All = Drawn(*View->GetFrontCanvas());
		const TArray<FDrawn> Rings = Discs(All, 18.f * D);
		const TArray<FDrawn> Dots = Discs(All, 12.f * D);
		ASSERT_EQ(Rings.Num(), 1) << Case.Name;
		ASSERT_EQ(Dots.Num(), 1) << Case.Name;
		EXPECT_NEAR(Rings[0].Centre.X, C.X + Case.Ring.X * R, 0.01) << Case.Name;
		EXPECT_NEAR(Rings[0].Centre.Y, C.Y - Case.Ring.Y * R, 0.01) << Case.Name;
		EXPECT_NEAR(Dots[0].Centre.X, C.X + Case.Dot.X * R, 0.01) << Case.Name;
		EXPECT_NEAR(Dots[0].Centre.Y, C.Y - Case.Dot.Y * R, 0.01) << Case.Name;
	}
}

TEST_F(FStickViewTest, DeadZonesAreDiscsAndAStillViewDrawsNoRingOrDot)
{
	UNorvaSettingsStickView* View = Make<UNorvaSettingsStickView>();
	View->SetStickSettings(MakeShape(0.2f, 0.1f, 1.f), false, false);
	View->SetGameInput(FVector2D(0.3, 0.0));
	Show(View);
	const FNorvaSettingsCoreUIThemeView Theme = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(View);
	const float D = Theme.DensityScale;
	const double R = FMath::Min(View->GetFrontCanvas()->GetCachedGeometry().GetLocalSize().X,
		View->GetFrontCanvas()->GetCachedGeometry().GetLocalSize().Y) * 0.5;
	const auto Colour = [&](ENorvaSettingsCoreUIColorRole Role) { return Theme.GetColor(Role); };

	TArray<FDrawn> All = Drawn(*View->GetFrontCanvas());
	// The outer band in SurfaceSunken from 0.9R to R, the live zone in Surface inside it.
	const TArray<FDrawn> Full = Discs(All, float(2.0 * R));
	ASSERT_EQ(Full.Num(), 1);
	EXPECT_EQ(Full[0].Fill, Colour(ENorvaSettingsCoreUIColorRole::SurfaceSunken));
	const TArray<FDrawn> Live = Discs(All, float(2.0 * R * 0.9));
	ASSERT_EQ(Live.Num(), 2) << "the live zone and the ring at its edge";
	EXPECT_EQ(Live[0].Fill, Colour(ENorvaSettingsCoreUIColorRole::Surface));
	EXPECT_EQ(Live[1].Fill.A, 0.f);
	EXPECT_EQ(Live[1].Outline, Colour(ENorvaSettingsCoreUIColorRole::OutlineStrong));
	const TArray<FDrawn> Inner = Discs(All, float(2.0 * R * 0.2));
	ASSERT_EQ(Inner.Num(), 1);
	EXPECT_EQ(Inner[0].Fill, Colour(ENorvaSettingsCoreUIColorRole::SurfaceSunken));
	EXPECT_EQ(Inner[0].Outline, Colour(ENorvaSettingsCoreUIColorRole::OutlineStrong));
	EXPECT_EQ(Discs(All, 12.f * D)[0].Fill, Colour(ENorvaSettingsCoreUIColorRole::Accent));
	const int32 Boxes = Algo::CountIf(All, [](const FDrawn& X) { return X.Type == EElementType::ET_Box; });
	const int32 Lines = Algo::CountIf(All, [](const FDrawn& X) { return X.Type == EElementType::ET_Lines; });
	EXPECT_EQ(Boxes, 6);
	EXPECT_EQ(Lines, 2) << "the cross-hair";

	View->SetLive(false);
	Paint();
	All = Drawn(*View->GetFrontCanvas());
	EXPECT_EQ(Discs(All, 18.f * D).Num(), 0);
	EXPECT_EQ(Discs(All, 12.f * D).Num(), 0);
	EXPECT_EQ(Algo::CountIf(All, [](const FDrawn& X) { return X.Type == EElementType::ET_Box; }), 4) << "backgrounds and dead-zone rings stay";
}

TEST_F(FStickViewTest, ViewSizeKeepsAtLeast48UnitsTimesDensity)
{
	UNorvaSettingsStickView* View = Make<UNorvaSettingsStickView>();
	View->SetViewSize(20.f); // before the Slate widget: only stored
	EXPECT_EQ(View->Diameter, 48.f);
	Show(View);
	const float D = Density(View);
	EXPECT_EQ(View->GetBackCanvas()->GetStoredDesiredSize(), FVector2D(48.0 * D, 48.0 * D));
	View->SetViewSize(140.f);
	EXPECT_EQ(View->GetFrontCanvas()->GetStoredDesiredSize(), FVector2D(140.0 * D, 140.0 * D));
}

TEST_F(FStickViewTest, CurveViewDrawsTheMappedCurveTheMarkerAndADashedIdentity)
{
	UNorvaSettingsCurveView* View = Make<UNorvaSettingsCurveView>();
	View->Shape = MakeShape(0.2f, 0.f, 2.f);
	View->Input = 0.6f;
	Show(View);
	const float D = Density(View);
	const FVector2D Size = View->GetFrontCanvas()->GetCachedGeometry().GetLocalSize();

	const TArray<FDrawn> Front = Drawn(*View->GetFrontCanvas());
	const FDrawn* Curve = Front.FindByPredicate([](const FDrawn& X) { return X.Type == EElementType::ET_Lines && X.Points.Num() > 2; });
	ASSERT_NE(Curve, nullptr);
	const TArray<FVector2D> Points = NorvaSettingsUI::BuildCurvePoints(View->Shape, 48);
	ASSERT_EQ(Curve->Points.Num(), Points.Num());
	for (int32 I = 0; I < Points.Num(); ++I)
	{
		EXPECT_NEAR(Curve->Points[I].X, Points[I].X * Size.X, 1e-3);
		EXPECT_NEAR(Curve->Points[I].Y, (1.0 - Points[I].Y) * Size.Y, 1e-3);
	}
	const TArray<FDrawn> Markers = Discs(Front, 10.f * D);
	ASSERT_EQ(Markers.Num(), 1);
	EXPECT_NEAR(Markers[0].Centre.X, 0.6 * Size.X, 0.01);
	EXPECT_NEAR(Markers[0].Centre.Y, 0.75 * Size.Y, 0.01);

	// Dashes and gaps of 4d along the diagonal from the bottom left.
	const double Diagonal = Size.Size();
	const int32 Dashes = Algo::CountIf(Front, [](const FDrawn& X) { return X.Type == EElementType::ET_Lines && X.Points.Num() == 2; });
	EXPECT_EQ(Dashes, FMath::CeilToInt(Diagonal / (8.0 * D)));

	View->bShowMarker = false;
	View->Redraw();
	Paint();
	EXPECT_EQ(Discs(Drawn(*View->GetFrontCanvas()), 10.f * D).Num(), 0);
}
