// The drawn widgets' canvas: the shared paint functions, the Slate canvas's
// layers, draw effects and pointer capture, and the base widget's refresh.

#include "Widgets/WidgetTestSupport.h"

#include "Widgets/NorvaSettingsCoreUICanvas.h"
#include "Widgets/NorvaSettingsCoreUICanvasWidget.h"
#include "Widgets/NorvaSettingsCoreUIFocusFrame.h"

namespace
{
using namespace WidgetTesting;

// A root geometry placed at the origin, so at scale 1 local and absolute coordinates are the same;
// a larger scale shows which values a paint function must multiply itself.
FGeometry Root(const FVector2D& Size, float Scale = 1.f) { return FGeometry::MakeRoot(Size, FSlateLayoutTransform(Scale, FVector2D::ZeroVector)); }

void ExpectNear(const FVector2D& Actual, const FVector2D& Expected, const char* What)
{
	// The points come from sine and cosine and rarely land exactly on whole numbers, hence the
	// tolerance.
	EXPECT_NEAR(Actual.X, Expected.X, 1e-4) << What;
	EXPECT_NEAR(Actual.Y, Expected.Y, 1e-4) << What;
}
} // namespace

TEST(NorvaSettingsCoreUIPaint, DialArcsStartAtTheTopAndTurnClockwise)
{
	const FVector2D C(50.0, 50.0);
	struct FCase
	{
		float From, To;
		int32 Segments;
	};
	// One segment per 7.5 degrees, at least two.
	for (const FCase& Case : {FCase{0.f, 360.f, 48}, FCase{0.f, 5.f, 2}, FCase{90.f, 0.f, 12}, FCase{10.f, 17.6f, 2}, FCase{0.f, 7.6f, 2}, FCase{0.f, 15.1f, 3}})
	{
		// N segments need N + 1 points. The count is the size of the sweep divided by 7.5, rounded
		// up: 360 gives 48, 15.1 gives 3, and the 7.6 degrees from 10 to 17.6 give 2. A sweep that
		// runs backwards, 90 to 0, counts by its size and gives 12.
		EXPECT_EQ(NorvaSettingsCoreUI::GetArcPoints(C, 10.f, Case.From, Case.To).Num(), Case.Segments + 1) << Case.From << " to " << Case.To;
	}
	const TArray<FVector2D> Ring = NorvaSettingsCoreUI::GetArcPoints(C, 10.f, 0.f, 360.f);
	ExpectNear(Ring[0], FVector2D(50.0, 40.0), "0 degrees is straight up");
	// Point 12 lies at 12 * 7.5 = 90 degrees. Y grows downwards on screen, so the top of the
	// circle is at y = 50 - 10 = 40.
	ExpectNear(Ring[12], FVector2D(60.0, 50.0), "90 degrees is to the right: clockwise");
	ExpectNear(Ring.Last(), Ring[0], "a full turn closes at the top");

	FSlateWindowElementList List;
	// Scale 2 makes the thickness check meaningful: 3 becomes 6, while at scale 1 a missing
	// multiplication would go unnoticed.
	const FGeometry Geometry = Root(FVector2D(100.0, 100.0), 2.f);
	NorvaSettingsCoreUI::DrawArc(List, 4, Geometry, C, 10.f, 0.f, 90.f, 3.f, FLinearColor::Red, ESlateDrawEffect::DisabledEffect);
	ASSERT_EQ(List.GetDrawElements().Num(), 1);
	const FSlateDrawElement& Arc = List.GetDrawElements()[0];
	EXPECT_EQ(Arc.GetElementType(), EElementType::ET_Lines);
	EXPECT_EQ(Arc.GetPoints().Num(), 13);
	EXPECT_EQ(Arc.GetThickness(), 6.f) << "thickness times the geometry's scale";
	EXPECT_TRUE(Arc.IsAntialiased());
	EXPECT_EQ(Arc.GetDrawEffects(), ESlateDrawEffect::DisabledEffect);
	EXPECT_EQ(Arc.GetLayer(), 4);

	// Nothing for no sweep, no radius or no colour.
	NorvaSettingsCoreUI::DrawArc(List, 0, Geometry, C, 10.f, 30.f, 30.f, 1.f, FLinearColor::Red, ESlateDrawEffect::None);
	NorvaSettingsCoreUI::DrawArc(List, 0, Geometry, C, 0.f, 0.f, 90.f, 1.f, FLinearColor::Red, ESlateDrawEffect::None);
	NorvaSettingsCoreUI::DrawArc(List, 0, Geometry, C, 10.f, 0.f, 90.f, 1.f, FLinearColor::Transparent, ESlateDrawEffect::None);
	// Still the one element from the first call, so each of the three calls returned without
	// adding an empty line.
	EXPECT_EQ(List.GetDrawElements().Num(), 1);
}

TEST(NorvaSettingsCoreUIPaint, IconArcsStartAtTheRightAndTurnCounterClockwise)
{
	const FVector2D C(12.0, 12.0);
	const TArray<FVector2D> Quarter = NorvaSettingsCoreUI::GetIconArcPoints(C, 8.f, 0.f, 90.f);
	EXPECT_EQ(Quarter.Num(), 11) << "one segment per 9 degrees";
	ExpectNear(Quarter[0], FVector2D(20.0, 12.0), "0 degrees points right");
	ExpectNear(Quarter.Last(), FVector2D(12.0, 4.0), "90 degrees points up: counter-clockwise");
	// The last two arguments are start and end, not start and sweep: 30 to 300 is 270 degrees, so
	// 270 / 9 = 30 segments and 31 points.
	EXPECT_EQ(NorvaSettingsCoreUI::GetIconArcPoints(C, 8.f, 30.f, 300.f).Num(), 31);
	EXPECT_EQ(NorvaSettingsCoreUI::GetIconArcPoints(C, 8.f, 0.f, 5.f).Num(), 3) << "at least two segments";
}

TEST(NorvaSettingsCoreUIPaint, RoundedAndGradientBoxes)
{
	FSlateWindowElementList List;
	const FGeometry Geometry = Root(FVector2D(200.0, 10.0));
	// Half alpha on an otherwise white tint leaves the hue alone, so the checks below can tell
	// from the alpha alone whether the tint was applied.
	const FLinearColor Tint(1.f, 1.f, 1.f, 0.5f);

	// Not fixed: a pill whatever the radius; a transparent outline draws no outline.
	NorvaSettingsCoreUI::DrawRoundedBox(List, 0, Geometry.ToPaintGeometry(), FLinearColor::Red, 40.f, false, Tint, ESlateDrawEffect::None,
		FLinearColor::Transparent, 3.f);
	// Fixed: the radius, never below 0; the outline tinted.
	NorvaSettingsCoreUI::DrawRoundedBox(List, 0, Geometry.ToPaintGeometry(), FLinearColor::Red, -2.f, true, Tint, ESlateDrawEffect::None,
		FLinearColor::Green, 3.f);
	ASSERT_EQ(List.GetDrawElements().Num(), 2);
	const FSlateDrawElement& Pill = List.GetDrawElements()[0];
	EXPECT_EQ(Pill.GetTint(), FLinearColor(1.f, 0.f, 0.f, 0.5f)) << "fill times tint";
	EXPECT_EQ(Pill.GetBrush().OutlineSettings.RoundingType, ESlateBrushRoundingType::HalfHeightRadius);
	// A width of 3 was passed, but with a transparent outline it is dropped to 0, so the box does
	// not reserve an invisible border.
	EXPECT_EQ(Pill.GetBrush().OutlineSettings.Width, 0.f);
	const FSlateDrawElement& Fixed = List.GetDrawElements()[1];
	EXPECT_EQ(Fixed.GetBrush().OutlineSettings.RoundingType, ESlateBrushRoundingType::FixedRadius);
	EXPECT_EQ(Fixed.GetBrush().OutlineSettings.CornerRadii, FVector4(0.0));
	EXPECT_EQ(Fixed.GetBrush().OutlineSettings.Width, 3.f);
	EXPECT_EQ(Fixed.GetBrush().OutlineSettings.Color.GetSpecifiedColor(), FLinearColor(0.f, 1.f, 0.f, 0.5f));

	// Starts from an empty list so that the calls that draw nothing can be checked by a count of
	// 0.
	List.ResetElementList();
	NorvaSettingsCoreUI::DrawGradientBox(List, 0, Geometry, FVector2D::ZeroVector, FVector2D(0.0, 10.0), FLinearColor::Red, FLinearColor::Blue,
		true, ESlateDrawEffect::None);
	// One of the two colours still has blue in it; only alpha decides whether anything is visible,
	// and both are 0.
	NorvaSettingsCoreUI::DrawGradientBox(List, 0, Geometry, FVector2D::ZeroVector, FVector2D(50.0, 10.0), FLinearColor::Transparent,
		FLinearColor(0.f, 0.f, 1.f, 0.f), true, ESlateDrawEffect::None);
	EXPECT_EQ(List.GetDrawElements().Num(), 0) << "no width, or two transparent colours";
	NorvaSettingsCoreUI::DrawGradientBox(List, 2, Geometry, FVector2D(20.0, 0.0), FVector2D(50.0, 10.0), FLinearColor::Red, FLinearColor::Blue, true,
		ESlateDrawEffect::None);
	ASSERT_EQ(List.GetDrawElements().Num(), 1);
	const FSlateDrawElement& Gradient = List.GetDrawElements()[0];
	// In Slate the orientation names the direction of the bands of equal colour. Vertical bands
	// mean that the colour runs from left to right, the opposite of what the name suggests.
	EXPECT_EQ(Gradient.GetGradientOrientation(), Orient_Vertical) << "colour changing along x";
	ASSERT_EQ(Gradient.GetGradientStops().Num(), 2);
	// The stop positions are relative to the box itself, so the second one is its size. The offset
	// of 20 goes into the geometry instead, as the left edge below shows.
	EXPECT_EQ(Gradient.GetGradientStops()[1].Position, FVector2D(50.0, 10.0));
	EXPECT_NEAR(Gradient.GetRenderBoundingRect().Left, 20.0, 1e-6);
}

TEST(NorvaSettingsCoreUICanvasSlate, ReportsItsLayersAndPassesTheDisabledEffect)
{
	const TSharedRef<SNorvaSettingsCoreUICanvas> Canvas = SNew(SNorvaSettingsCoreUICanvas);
	FSlateWindowElementList List;
	const FGeometry Geometry = Root(FVector2D(40.0, 20.0));
	// Paint returns the highest layer used, which callers build on for whatever they draw on top.
	// With N layers starting at L that is L + N - 1: 10 + 2 - 1 = 11 by default and 10 + 4 - 1 =
	// 13 with four.
	auto PaintAt = [&](int32 Layer, bool bParentEnabled) {
		return Canvas->Paint(FPaintArgs(), Geometry, Geometry.GetRenderBoundingRect(), List, Layer, FWidgetStyle(), bParentEnabled);
	};
	EXPECT_EQ(PaintAt(10, true), 11) << "no callback: still the default two layers";
	EXPECT_EQ(List.GetDrawElements().Num(), 0);
	Canvas->SetLayerCount(0);
	// The count never goes below 1. With 0 or less the canvas would report a layer under the one
	// it was given, and later content could end up beneath it.
	EXPECT_EQ(Canvas->GetLayerCount(), 1);
	Canvas->SetLayerCount(-3);
	EXPECT_EQ(PaintAt(10, true), 10);
	Canvas->SetLayerCount(4);
	EXPECT_EQ(PaintAt(10, true), 13);

	TArray<ESlateDrawEffect> Effects;
	Canvas->SetOnPaint([&Effects](const FGeometry&, FSlateWindowElementList&, int32, const FWidgetStyle&, ESlateDrawEffect Effect) { Effects.Add(Effect); });
	PaintAt(0, true);
	PaintAt(0, false);
	Canvas->SetEnabled(false);
	PaintAt(0, true);
	// Either reason alone gives the disabled effect: the second paint has a disabled parent, the
	// third a disabled canvas under an enabled parent.
	EXPECT_EQ(Effects, TArray<ESlateDrawEffect>({ESlateDrawEffect::None, ESlateDrawEffect::DisabledEffect, ESlateDrawEffect::DisabledEffect}));

	// A size change below 0.0001 is no change.
	const int32 Layouts = Canvas->GetLayoutInvalidationCount();
	Canvas->SetDesiredSize(FVector2D(0.00005, 0.0));
	EXPECT_EQ(Canvas->GetLayoutInvalidationCount(), Layouts);
	// A real change invalidates the layout exactly once.
	Canvas->SetDesiredSize(FVector2D(12.0, 3.0));
	EXPECT_EQ(Canvas->GetLayoutInvalidationCount(), Layouts + 1);
	// Slate hands out a cached desired size, so a prepass must run before the new one can be read.
	Canvas->SlatePrepass();
	EXPECT_EQ(Canvas->GetDesiredSize(), FVector2D(12.0, 3.0));
}

namespace
{
// Drives the canvas through real pointer events in a window. The padding leaves it the area from
// (100, 50) to (200, 100), so a test can press inside it, drag outside it and tell screen from
// local positions.
class FCanvasPointerTest : public FSlateWidgetTest
{
protected:
	void SetUp() override
	{
		FSlateWidgetTest::SetUp();
		Canvas = SNew(SNorvaSettingsCoreUICanvas);
		Show(SNew(SBox).Padding(FMargin(100.f, 50.f, 100.f, 50.f))[Canvas.ToSharedRef()], FVector2D(300.0, 150.0));
	}
	/** Handlers that record what they saw; the press answers as told. */
	void Record(bool bPressHandled)
	{
		// The press logs its screen position and the move its local one, so the log also shows
		// that the move handler gets the canvas's geometry. The release answers unhandled on
		// purpose, to show that the canvas overrides it.
		Canvas->SetPointerHandlers(
			[this, bPressHandled](const FGeometry&, const FPointerEvent& Event) {
				Log.Add("press " + FString::SanitizeFloat(Event.GetScreenSpacePosition().X));
				return bPressHandled ? FReply::Handled() : FReply::Unhandled();
			},
			[this](const FGeometry& Geometry, const FPointerEvent& Event) {
				Log.Add("move " + FString::SanitizeFloat(Geometry.AbsoluteToLocal(Event.GetScreenSpacePosition()).X));
				return FReply::Handled();
			},
			[this](const FGeometry&, const FPointerEvent&) {
				Log.Add("release");
				return FReply::Unhandled();
			});
	}
	// Asks Slate and not the canvas, so the canvas's own pressed state and the real capture are
	// checked separately.
	bool Captured() const { return FSlateApplication::Get().DoesWidgetHaveMouseCapture(Canvas); }

	TSharedPtr<SNorvaSettingsCoreUICanvas> Canvas;
	TArray<FString> Log;
};
} // namespace

TEST_F(FCanvasPointerTest, PressCapturesMovesFollowAndReleaseLetsGo)
{
	// Before Record the canvas has no handlers, and a press must pass through it to whatever lies
	// behind.
	EXPECT_FALSE(Press(FVector2D(150.0, 75.0))) << "no press handler: unhandled";
	Release(FVector2D(150.0, 75.0));
	Record(true);
	EXPECT_TRUE(Press(FVector2D(150.0, 75.0)));
	EXPECT_TRUE(Canvas->IsPressed());
	EXPECT_TRUE(Captured());
	EXPECT_TRUE(Drag(FVector2D(260.0, 10.0))) << "captured: moves outside the canvas still reach it";
	EXPECT_TRUE(Release(FVector2D(260.0, 10.0))) << "handled, whatever the release handler answered";
	EXPECT_FALSE(Canvas->IsPressed());
	EXPECT_FALSE(Captured());
	EXPECT_FALSE(Drag(FVector2D(150.0, 75.0))) << "no press: moves are not handled";
	// The move reads 260 - 100 = 160, the position relative to the canvas's left edge. The first
	// press and the last drag left no entry, so no handler was called for them.
	EXPECT_EQ(Log, TArray<FString>({"press 150.0", "move 160.0", "release"}));
}

TEST_F(FCanvasPointerTest, AnUnhandledPressOrALostCaptureStopsTheDrag)
{
	// A press handler that declines must not start a drag, so neither pressed state nor capture is
	// taken and the later events find nothing to continue.
	Record(false);
	EXPECT_FALSE(Press(FVector2D(150.0, 75.0)));
	EXPECT_FALSE(Canvas->IsPressed());
	EXPECT_FALSE(Drag(FVector2D(160.0, 75.0)));
	EXPECT_FALSE(Release(FVector2D(160.0, 75.0)));

	Record(true);
	Press(FVector2D(150.0, 75.0));
	// Takes the capture away from outside, without a release event. The canvas has to end its drag
	// on the loss itself, or it would treat later moves as part of it.
	FSlateApplication::Get().ReleaseAllPointerCapture();
	EXPECT_FALSE(Canvas->IsPressed()) << "capture lost mid-drag";
	EXPECT_FALSE(Drag(FVector2D(170.0, 75.0)));
	// Two presses and nothing else: no move reached a handler, and the lost capture is not
	// reported as a release.
	EXPECT_EQ(Log, TArray<FString>({"press 150.0", "press 150.0"}));
}

TEST_F(FWidgetTest, CanvasWidgetPaintsAfterRebuildAndOnEveryThemeChange)
{
	UNorvaSettingsCoreUIFocusFrame* Frame = Make<UNorvaSettingsCoreUIFocusFrame>();
	Frame->SetFocusShown(true);
	EXPECT_FALSE(Frame->GetCanvas()) << "nothing is built before the first rebuild";
	// Refreshing before the Slate widget exists has to be harmless, since properties can be set on
	// a frame that is not built yet.
	Frame->RefreshCanvas();
	Frame->TakeWidget();
	// Holding a reference of its own keeps the Slate canvas alive after the frame lets go of it,
	// so its counter can still be read at the end.
	const TSharedPtr<SNorvaSettingsCoreUICanvas> Canvas = Frame->GetCanvas();
	ASSERT_TRUE(Canvas);
	const int32 Paints = Canvas->GetInvalidationCount();
	EXPECT_GT(Paints, 0) << "the first property push set up the paint";
	Theme->SetPreset(FName("Neon"));
	EXPECT_GT(Canvas->GetInvalidationCount(), Paints) << "a theme change repaints";
	Frame->ReleaseSlateResources(true);
	EXPECT_FALSE(Frame->GetCanvas());
	Theme->SetPreset(FName("Paper"));
	// The single extra invalidation is the one from Neon, so one theme change repaints once and
	// Paper adds nothing. A binding that outlived the release would count here.
	EXPECT_EQ(Canvas->GetInvalidationCount(), Paints + 1) << "released: no longer bound to theme changes";
}
