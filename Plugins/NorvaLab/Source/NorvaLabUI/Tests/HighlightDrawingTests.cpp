// The highlight drawing functions: the rounded path's points, the bracket
// frame's arms and passes, a world box projected corner by corner, dashes
// and gaps along the outline, the label beside its pointer, boxes and texts.

#include "NorvaLabHighlightDrawing.h"

#include "Framework/Application/SlateApplication.h"
#include "Rendering/DrawElements.h"
#include "SlateCairoRenderer.h"
#include "Theme/NorvaSettingsCoreUITheme.h"
#include "Theme/NorvaSettingsCoreUIThemeView.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
// A point p in the geometry's local units lands at p * Scale + At, so the defaults leave local and
// absolute coordinates equal.
FGeometry Root(const FVector2D& Size, float Scale = 1.f, const FVector2D& At = FVector2D::ZeroVector)
{
	return FGeometry::MakeRoot(Size, FSlateLayoutTransform(Scale, At));
}

// The tolerance of 1e-3 holds for each axis on its own. What is printed on failure and tells apart
// checks made in a loop.
void ExpectNear(const FVector2D& Actual, const FVector2D& Expected, const FString& What)
{
	EXPECT_NEAR(Actual.X, Expected.X, 1e-3) << *What;
	EXPECT_NEAR(Actual.Y, Expected.Y, 1e-3) << *What;
}

// Adds up the straight pieces between neighbouring points. An empty list or a single point gives
// 0, because the loop needs a next point.
double PolylineLength(const TArray<FVector2D>& Points)
{
	double Length = 0.0;
	for (int32 Index = 0; Index + 1 < Points.Num(); ++Index)
	{
		Length += FVector2D::Distance(Points[Index], Points[Index + 1]);
	}
	return Length;
}

/** A theme view of a new (Ember) theme. */
class FHighlightDrawingTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Theme.Reset(NewObject<UNorvaSettingsCoreUITheme>(GetTransientPackage()));
		View.Theme = Theme.Get();
	}
	// Holds the strong reference to the theme, which keeps it from being garbage collected while
	// View points at it.
	TStrongObjectPtr<UNorvaSettingsCoreUITheme> Theme;
	FNorvaSettingsCoreUIThemeView View;
	// gtest builds a new fixture for each test, so the list starts empty and a test can index its
	// elements from 0.
	FSlateWindowElementList List;
};
} // namespace

TEST_F(FHighlightDrawingTest, RoundedPathHasFourArcsOfSevenPointsAndClosesOnItsStart)
{
	// Four corners of seven points make 28, and the start repeated at the end makes 29. The ASSERT
	// on the count guards the fixed indices below.
	const TArray<FVector2D> Path = NorvaLabUI::MakeRoundedRectPath(FVector2D(0.0, 0.0), FVector2D(100.0, 50.0), 10.f);
	ASSERT_EQ(Path.Num(), 29);
	const TPair<int32, FVector2D> Expected[] = {
		{0, FVector2D(90.0, 0.0)}, {6, FVector2D(100.0, 10.0)},	  // top right, from straight up to the right
		{7, FVector2D(100.0, 40.0)}, {13, FVector2D(90.0, 50.0)}, // bottom right
		{14, FVector2D(10.0, 50.0)}, {20, FVector2D(0.0, 40.0)},  // bottom left
		{21, FVector2D(0.0, 10.0)}, {27, FVector2D(10.0, 0.0)},	  // top left
		{28, FVector2D(90.0, 0.0)},
	};
	for (const TPair<int32, FVector2D>& Point : Expected)
	{
		ExpectNear(Path[Point.Key], Point.Value, FString::Printf("point %d", Point.Key));
	}
	// The top right arc is centred at (90, 10) and its six steps cover 90 degrees. Point 3 is
	// therefore at -45 degrees, about (97.07, 2.93), with y pointing down.
	ExpectNear(Path[3], FVector2D(90.0 + 10.0 * FMath::Cos(FMath::DegreesToRadians(-45.0)), 10.0 + 10.0 * FMath::Sin(FMath::DegreesToRadians(-45.0))),
		"15 degrees a step");

	const TArray<FVector2D> Sharp = NorvaLabUI::MakeRoundedRectPath(FVector2D(5.0, 5.0), FVector2D(100.0, 50.0), 0.f);
	ASSERT_EQ(Sharp.Num(), 29) << "radius 0 still gives every point";
	for (int32 Index = 0; Index < 7; ++Index)
	{
		ExpectNear(Sharp[Index], FVector2D(105.0, 5.0), "a corner's points coincide");
	}
	// Half the shorter side is 25, so a radius of 80 is cut to 25. The top right arc is then
	// centred at (75, 25) and runs from (75, 0) to (100, 25).
	const TArray<FVector2D> Pill = NorvaLabUI::MakeRoundedRectPath(FVector2D(0.0, 0.0), FVector2D(100.0, 50.0), 80.f);
	ExpectNear(Pill[0], FVector2D(75.0, 0.0), "the radius is at most half the shorter side");
	ExpectNear(Pill[6], FVector2D(100.0, 25.0), "the radius is at most half the shorter side");
}

TEST_F(FHighlightDrawingTest, BracketFrameArmsAreAQuarterOfTheShorterSideWithinTheirLimits)
{
	struct FCase
	{
		float Width, Height, Density, Arm;
	};
	// A quarter of 20 is 5, below the lower limit of 12, which a density of 1.5 raises to 18. A
	// quarter of 400 is 100, cut to the upper limit of 32, or 48 at density 1.5. Only the first
	// case lies between the limits: 100 / 4 = 25.
	const FCase Cases[] = {
		{200.f, 100.f, 1.f, 25.f},
		{20.f, 20.f, 1.f, 12.f},
		{400.f, 400.f, 1.f, 32.f},
		{20.f, 20.f, 1.5f, 18.f},
		{400.f, 400.f, 1.5f, 48.f},
	};
	for (const FCase& Case : Cases)
	{
		// A list of its own for each case, so that the elements of one frame are always numbers 0
		// to 7.
		FSlateWindowElementList Frame;
		View.DensityScale = Case.Density;
		const FSlateRect Rect(10.f, 20.f, 10.f + Case.Width, 20.f + Case.Height);
		NorvaLabUI::PaintHighlightFrame(Frame, 3, Root(FVector2D(800.0, 600.0)), Rect, View, 0.5f);
		const TArray<FSlateDrawElement>& Elements = Frame.GetDrawElements();
		ASSERT_EQ(Elements.Num(), 8);
		const FString What = FString::Printf("%gx%g at %g", Case.Width, Case.Height, Case.Density);
		// Corner order: top left, top right, bottom left, bottom right; backing first, accent above it.
		const FVector2D Corners[] = {{10.0, 20.0}, {10.0 + Case.Width, 20.0}, {10.0, 20.0 + Case.Height}, {10.0 + Case.Width, 20.0 + Case.Height}};
		// The signs turn both arms inward, into the rectangle. For 200x100 at density 1 the bottom
		// right corner is (210, 120) and its arms end at (185, 120) and (210, 95).
		const double Signs[][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
		for (int32 Index = 0; Index < 8; ++Index)
		{
			const FSlateDrawElement& Corner = Elements[Index];
			// Elements 0 to 3 are the backing on the layer passed in, 4 to 7 the accent one layer
			// higher. The backing is 5 units thick against 3, so it shows one unit on either side
			// of the accent.
			const bool bAccent = Index >= 4;
			EXPECT_EQ(Corner.GetElementType(), EElementType::ET_Lines);
			EXPECT_EQ(Corner.GetLayer(), bAccent ? 4 : 3) << *What;
			EXPECT_FLOAT_EQ(Corner.GetThickness(), (bAccent ? 3.f : 5.f) * Case.Density) << *What;
			EXPECT_TRUE(Corner.IsAntialiased());
			const FVector2D P = Corners[Index % 4];
			const double* S = Signs[Index % 4];
			// Each corner is a single line of three points, from one arm's end through the corner
			// to the other's, so the two arms are joined there.
			ASSERT_EQ(Corner.GetPoints().Num(), 3);
			ExpectNear(Corner.GetPoints()[0], FVector2D(P.X + Case.Arm * S[0], P.Y), What + " arm along x");
			ExpectNear(Corner.GetPoints()[1], P, What + " corner");
			ExpectNear(Corner.GetPoints()[2], FVector2D(P.X, P.Y + Case.Arm * S[1]), What + " arm along y");
		}
		// The opacity of 0.5 scales the alpha of both passes. The backing has a further factor of
		// 0.6 on the alpha of its theme colour.
		EXPECT_FLOAT_EQ(Elements[0].GetTint().A, View.GetColor(ENorvaSettingsCoreUIColorRole::Backdrop).A * 0.6f * 0.5f);
		EXPECT_FLOAT_EQ(Elements[4].GetTint().R, View.GetColor(ENorvaSettingsCoreUIColorRole::Accent).R);
		EXPECT_FLOAT_EQ(Elements[4].GetTint().A, View.GetColor(ENorvaSettingsCoreUIColorRole::Accent).A * 0.5f);
	}
}

TEST_F(FHighlightDrawingTest, BoxProjectionIsFalseAsSoonAsOneCornerIsBehind)
{
	// A camera at the origin looking along +X: a point projects to (y / x, z / x), and not at all at x <= 0.
	int32 Calls = 0;
	// Counts its calls, which shows how many corners were tried. On failure it leaves Out
	// unwritten, so a rejected corner must not enter the bounds.
	const FNorvaLabProjectPoint Project = [&Calls](const FVector& World, FVector2D& Out) {
		++Calls;
		if (World.X <= 0.0)
		{
			return false;
		}
		Out = FVector2D(World.Y / World.X, World.Z / World.X);
		return true;
	};
	FVector2D Min, Max;
	// The near face at x = 1 sets the bounds: y / x runs from -1 to 4 there, but only from -0.5 to
	// 2 on the far face at x = 2.
	ASSERT_TRUE(NorvaLabUI::ProjectBoxToScreen(FBox(FVector(1.0, -1.0, -2.0), FVector(2.0, 4.0, 2.0)), Project, Min, Max));
	EXPECT_EQ(Calls, 8);
	ExpectNear(Min, FVector2D(-1.0, -2.0), "min");
	ExpectNear(Max, FVector2D(4.0, 2.0), "max");

	// Corner 0 is the minimum; corner 1 takes its x from the maximum.
	Calls = 0;
	EXPECT_FALSE(NorvaLabUI::ProjectBoxToScreen(FBox(FVector(-1.0, 0.0, 0.0), FVector(2.0, 1.0, 1.0)), Project, Min, Max));
	EXPECT_EQ(Calls, 1) << "stops at the first corner behind";
	Calls = 0;
	// The box's x bounds are swapped, so that corner 0 at x = 2 projects and corner 1 at x = -1
	// fails. With ordered bounds corner 0 would be the one behind.
	EXPECT_FALSE(NorvaLabUI::ProjectBoxToScreen(FBox(FVector(2.0, 0.0, 0.0), FVector(-1.0, 1.0, 1.0)), Project, Min, Max));
	EXPECT_EQ(Calls, 2);
	// Min has already been written although the result is false, so a caller may use the bounds
	// only after true.
	ExpectNear(Min, FVector2D(0.0, 0.0), "the corners seen so far");
	EXPECT_FALSE(NorvaLabUI::ProjectBoxToScreen(FBox(FVector(1.0, 0.0, 0.0), FVector(2.0, 1.0, 1.0)), FNorvaLabProjectPoint(), Min, Max))
		<< "no projection projects nothing";
}

TEST_F(FHighlightDrawingTest, DashesAndGapsAddUpToThePathLength)
{
	struct FCase
	{
		float Radius, Dash, Gap;
	};
	for (const FCase& Case : {FCase{0.f, 10.f, 5.f}, FCase{8.f, 6.f, 4.f}, FCase{25.f, 7.f, 0.f}})
	{
		FSlateWindowElementList Dashes;
		const FVector2D At(10.0, 10.0), Size(100.0, 50.0);
		// The geometry's scale of 2 applies to the thickness, 1.5 * 2 = 3, while the points stay
		// in local units and can be compared with the unscaled path.
		NorvaLabUI::DrawDashedOutline(Dashes, 2, Root(FVector2D(200.0, 100.0), 2.f), At, Size, Case.Radius, 1.5f, Case.Dash, Case.Gap, FLinearColor::Red);
		// Measured along the same straight pieces as the dashes, not along true arcs, so that
		// drawn and undrawn lengths can be compared within 1e-3.
		const double Length = PolylineLength(NorvaLabUI::MakeRoundedRectPath(At, Size, Case.Radius));
		const TArray<FSlateDrawElement>& Elements = Dashes.GetDrawElements();
		const FString What = FString::Printf("radius %g", Case.Radius);
		ASSERT_GT(Elements.Num(), 1) << *What;
		ExpectNear(Elements[0].GetPoints()[0], NorvaLabUI::MakeRoundedRectPath(At, Size, Case.Radius)[0], What + ": starts in a dash at the path's start");
		double Drawn = 0.0;
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			// A dash that crosses a corner has to carry the path's points in between. With its two
			// ends alone it would cut the corner and measure too short.
			const double Dash = PolylineLength(Elements[Index].GetPoints());
			Drawn += Dash;
			// Only the last dash may be shorter. With radius 25 the path is about 256.63 long, so
			// 36 dashes of 7 are followed by one of about 4.63.
			if (Index + 1 < Elements.Num())
			{
				EXPECT_NEAR(Dash, Case.Dash, 1e-3) << *What << " dash " << Index;
			}
			else
			{
				EXPECT_LE(Dash, Case.Dash + 1e-3) << *What;
			}
			EXPECT_EQ(Elements[Index].GetLayer(), 2);
			EXPECT_FLOAT_EQ(Elements[Index].GetThickness(), 3.f) << "times the geometry's scale";
		}
		const double Gaps = Length - Drawn;
		const int32 Count = Elements.Num();
		// Every dash but the last is followed by a whole gap; the last one (or the gap after it) is cut by the path's end.
		EXPECT_GE(Gaps, (Count - 1) * Case.Gap - 1e-3) << *What;
		EXPECT_LE(Gaps, Count * Case.Gap + 1e-3) << *What;
		if (Case.Radius == 0.f)
		{
			// The twentieth dash runs from 285 to 295 and its gap ends exactly at 300. At radius 0
			// the points of a corner coincide, so the walk also has to get past pieces of no
			// length.
			EXPECT_EQ(Count, 20) << "300 units in periods of 15";
			ExpectNear(Elements[1].GetPoints()[0], FVector2D(110.0, 25.0), "the second dash starts one dash and one gap down the right side");
		}
	}
	// A negative gap counts as none: the dashes still run forward, end to end.
	FSlateWindowElementList Backwards;
	// Taken as it stands, -4 would make a period of 6 and some 50 overlapping dashes. Counted as 0
	// it gives 300 / 10 = 30 dashes that cover the path once.
	NorvaLabUI::DrawDashedOutline(Backwards, 0, Root(FVector2D(200.0, 100.0)), FVector2D(0.0, 0.0), FVector2D(100.0, 50.0), 0.f, 1.f, 10.f, -4.f,
		FLinearColor::Red);
	double Drawn = 0.0;
	for (const FSlateDrawElement& Dash : Backwards.GetDrawElements())
	{
		Drawn += PolylineLength(Dash.GetPoints());
	}
	EXPECT_EQ(Backwards.GetDrawElements().Num(), 30);
	EXPECT_NEAR(Drawn, 300.0, 1e-3);

	// Both calls add to the same list, so the one count of 0 below covers the missing width and
	// the missing dash.
	NorvaLabUI::DrawDashedOutline(List, 0, Root(FVector2D(100.0, 100.0)), FVector2D(0.0, 0.0), FVector2D(0.0, 50.0), 0.f, 1.f, 4.f, 4.f, FLinearColor::Red);
	NorvaLabUI::DrawDashedOutline(List, 0, Root(FVector2D(100.0, 100.0)), FVector2D(0.0, 0.0), FVector2D(50.0, 50.0), 0.f, 1.f, 0.f, 4.f, FLinearColor::Red);
	EXPECT_EQ(List.GetDrawElements().Num(), 0) << "nothing without a width or a dash";
}

TEST_F(FHighlightDrawingTest, BoxesGoWhereTheGeometryPutsThem)
{
	// The left edge lands at 5 * 2 + 10 = 20 and the top at 5 * 2 + 20 = 30. The size of 10
	// doubles to 20, which puts the far corner at (40, 50).
	NorvaLabUI::PaintBox(List, 7, Root(FVector2D(100.0, 100.0), 2.f, FVector2D(10.0, 20.0)), FVector2D(5.0, 5.0), FVector2D(10.0, 10.0),
		FLinearColor(0.f, 1.f, 0.f, 0.5f));
	ASSERT_EQ(List.GetDrawElements().Num(), 1);
	const FSlateDrawElement& Box = List.GetDrawElements()[0];
	EXPECT_EQ(Box.GetElementType(), EElementType::ET_Box);
	EXPECT_EQ(Box.GetLayer(), 7);
	EXPECT_EQ(Box.GetTint(), FLinearColor(0.f, 1.f, 0.f, 0.5f));
	EXPECT_EQ(Box.GetBrush().DrawAs, ESlateBrushDrawType::Image);
	EXPECT_EQ(Box.GetDrawEffects(), ESlateDrawEffect::None);
	const FSlateRect Bounds = Box.GetPaintGeometry().GetRenderBoundingRect();
	EXPECT_NEAR(Bounds.Left, 20.0, 1e-4);
	EXPECT_NEAR(Bounds.Top, 30.0, 1e-4);
	EXPECT_NEAR(Bounds.Right, 40.0, 1e-4);
	EXPECT_NEAR(Bounds.Bottom, 50.0, 1e-4);
}

TEST_F(FHighlightDrawingTest, LabelsSitRightOfTheirPointerAndFlipAtTheRightEdge)
{
	FSlateApplication::Create();
	const TSharedPtr<FSlateCairoRenderer> Renderer = FSlateCairoRenderer::Create();
	ASSERT_TRUE(Renderer) << "the Roboto font files (fonts-roboto) are missing";
	// The label functions take no renderer, so the text can be measured only once Slate has one.
	FSlateApplication::Get().SetRenderer(Renderer);
	const FText Text = FText::FromString("Brightness");
	const FVector2D Measured = Renderer->GetFontMeasureService()->Measure(Text, View.GetFont(ENorvaSettingsCoreUITextRole::Caption), 1.f);
	ASSERT_GT(Measured.X, 10.0);

	// A 24-unit pointer at (100, 50): c = 88, the box starts three quarters across it.
	const FNorvaLabLabelPlacement Right = NorvaLabUI::PlaceLabel(View, Text, FVector2D(100.0, 50.0), 24.f, 1000.f);
	// The text has 8 units of padding on either side and 4 above and below. The extra 6 is the
	// quarter of the pointer that the box overlaps, which also moves the text from 8 to 14.
	ExpectNear(Right.BoxSize, FVector2D(16.0 + Measured.X + 6.0, 8.0 + Measured.Y), "size");
	ExpectNear(Right.BoxPosition, FVector2D(106.0, 50.0 - Right.BoxSize.Y / 2.0), "right of the pointer");
	ExpectNear(Right.TextOffset, FVector2D(14.0, 4.0), "text clear of the pointer");
	// Where the box would pass the bound it goes to the pointer's left.
	const float Bound = float(106.0 + Right.BoxSize.X);
	ExpectNear(NorvaLabUI::PlaceLabel(View, Text, FVector2D(100.0, 50.0), 24.f, Bound + 0.5f).BoxPosition, Right.BoxPosition, "just inside the bound");
	const FNorvaLabLabelPlacement Left = NorvaLabUI::PlaceLabel(View, Text, FVector2D(100.0, 50.0), 24.f, Bound - 0.5f);
	// The flipped box ends a quarter across the pointer, at 88 + 6 = 94. The overlap is now on its
	// right, so the text starts at the plain padding of 8.
	ExpectNear(Left.BoxPosition, FVector2D(94.0 - Right.BoxSize.X, Right.BoxPosition.Y), "flipped to the left");
	ExpectNear(Left.TextOffset, FVector2D(8.0, 4.0), "flipped");

	NorvaLabUI::DrawLabelText(List, 5, Root(FVector2D(400.0, 200.0)), Text, View.GetFont(ENorvaSettingsCoreUITextRole::Caption), FVector2D(30.0, 40.0),
		FLinearColor::Blue);
	ASSERT_EQ(List.GetDrawElements().Num(), 1);
	const FSlateDrawElement& Label = List.GetDrawElements()[0];
	EXPECT_EQ(Label.GetElementType(), EElementType::ET_Text);
	EXPECT_EQ(Label.GetText(), "Brightness");
	EXPECT_EQ(Label.GetTint(), FLinearColor::Blue);
	ExpectNear(Label.GetPaintGeometry().GetLocalSize(), Measured, "the text's measured size");
	EXPECT_NEAR(Label.GetPaintGeometry().GetRenderBoundingRect().Left, 30.0, 1e-4);
	FSlateApplication::Get().SetRenderer(nullptr);
	// After this the text measures zero and only the fixed parts of the box remain: 16 + 6 = 22
	// wide and 8 high.
	FSlateApplication::Shutdown();

	// Without Slate the text has no size.
	EXPECT_EQ(NorvaLabUI::PlaceLabel(View, Text, FVector2D(100.0, 50.0), 24.f, 1000.f).BoxSize, FVector2D(22.0, 8.0));
}
