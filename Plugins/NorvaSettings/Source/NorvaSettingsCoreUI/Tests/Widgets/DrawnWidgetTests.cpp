// The drawn widgets: setters that repaint only on a real change, and what
// the backdrop, focus frame, dots, indicators, switch and slider draw.

#include "Widgets/WidgetTestSupport.h"

#include "NorvaSettingsCoreUITweens.h"
#include "Widgets/Layout/SBackgroundBlur.h"
#include "Widgets/NorvaSettingsCoreUIBackdrop.h"
#include "Widgets/NorvaSettingsCoreUIDivider.h"
#include "Widgets/NorvaSettingsCoreUIDots.h"
#include "Widgets/NorvaSettingsCoreUIFocusFrame.h"
#include "Widgets/NorvaSettingsCoreUIPlayerBadge.h"
#include "Widgets/NorvaSettingsCoreUIProgressBar.h"
#include "Widgets/NorvaSettingsCoreUIProgressRing.h"
#include "Widgets/NorvaSettingsCoreUISlider.h"
#include "Widgets/NorvaSettingsCoreUISpinner.h"
#include "Widgets/NorvaSettingsCoreUISwitch.h"
#include "Widgets/SOverlay.h"

namespace
{
using namespace WidgetTesting;
using ERole = ENorvaSettingsCoreUIColorRole;

class FDrawnWidgetTest : public FWidgetTest
{
protected:
	// The tween list is a singleton that outlives the test. Clearing it before the base tears down
	// leaves no running tween aimed at this test's widgets, and none for the next test to tick.
	void TearDown() override
	{
		FNorvaSettingsCoreUITweens::Get().Clear();
		FWidgetTest::TearDown();
	}
	/** A theme of the test's own, made the active one. */
	UNorvaSettingsCoreUITheme* UseTheme(const TFunction<void(UNorvaSettingsCoreUITheme&)>& Change)
	{
		// The theme is filled in before it becomes active, and returned so that a test can edit it
		// later. Such an edit doesn't announce itself: the test must refresh the widget or set the
		// theme again.
		UNorvaSettingsCoreUITheme* Custom = ThemeTesting::NewTheme();
		Change(*Custom);
		Theme->SetTheme(Custom);
		return Custom;
	}
	/** Shows the widget padded by 50 in a 400 x 200 window. */
	void ShowPadded(UWidget* Widget, const FVector2D& Size = FVector2D(400.0, 200.0))
	{
		// The widget gets 300 x 100, from (50, 50) to (350, 150), which the expected rectangles
		// below build on. The margin leaves room for what is drawn outside its bounds.
		Show(SNew(SBox).Padding(FMargin(50.f))[Widget->TakeWidget()], Size);
	}
	// Reads the elements of the window's last paint, so tests call it again after each Tick
	// instead of keeping an old result.
	TArray<const FSlateDrawElement*> Of(EElementType Type) const { return ElementsOf(Window->GetElementList(), Type); }
	FNorvaSettingsCoreUIThemeView ViewOf(const UObject* Widget) const { return UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(Widget); }
};

// Counts requests to repaint, not paints, so a setter's effect shows at once without a Tick.
int32 Paints(const UNorvaSettingsCoreUICanvasWidget* Widget) { return Widget->GetCanvas()->GetInvalidationCount(); }

void ExpectRect(const FSlateRect& Actual, double L, double T, double R, double B, const char* What)
{
	EXPECT_NEAR(Actual.Left, L, 1e-3) << What;
	EXPECT_NEAR(Actual.Top, T, 1e-3) << What;
	EXPECT_NEAR(Actual.Right, R, 1e-3) << What;
	EXPECT_NEAR(Actual.Bottom, B, 1e-3) << What;
}
} // namespace

namespace
{
/** A setter of one drawn widget class, called with the value it has and with a new one. */
struct FSetterRow
{
	const char* Setter;
	UClass* Class;
	// Both calls take a plain UObject so that setters of different widget classes fit in one
	// table.
	TFunction<void(UObject*)> Same;
	TFunction<void(UObject*)> Change;
};

template <class T>
FSetterRow Row(const char* Setter, TFunction<void(T&)> Same, TFunction<void(T&)> Change)
{
	// The casts hold because the test creates the object from the Class stored in this same row.
	return {Setter, T::StaticClass(), [Same](UObject* W) { Same(*static_cast<T*>(W)); }, [Change](UObject* W) { Change(*static_cast<T*>(W)); }};
}
} // namespace

// Each row of the table gets a fresh widget and two calls. The first must leave the invalidation
// count alone, for instance a slider at 0 set to 0.00005, or a badge for player 1 given player 0.
// The second must raise it.
TEST_F(FDrawnWidgetTest, SettersRepaintOnlyOnARealChange)
{
	using FBackdrop = UNorvaSettingsCoreUIBackdrop;
	using FFrame = UNorvaSettingsCoreUIFocusFrame;
	using FDots = UNorvaSettingsCoreUIDots;
	using FBadge = UNorvaSettingsCoreUIPlayerBadge;
	using FBar = UNorvaSettingsCoreUIProgressBar;
	using FRing = UNorvaSettingsCoreUIProgressRing;
	using FSpinner = UNorvaSettingsCoreUISpinner;
	using FSwitch = UNorvaSettingsCoreUISwitch;
	using FSlider = UNorvaSettingsCoreUISlider;
	// The "same" call repeats the default, or stays within the setter's tolerance or clamp.
	const TArray<FSetterRow> Rows = {
		Row<FBackdrop>("Backdrop SetMode", [](FBackdrop& W) { W.SetMode(ENorvaSettingsCoreUIBackdropMode::Full); },
			[](FBackdrop& W) { W.SetMode(ENorvaSettingsCoreUIBackdropMode::Dim); }),
		Row<FBackdrop>("Backdrop SetEdge", [](FBackdrop& W) { W.SetEdge(ENorvaSettingsCoreUIDrawerSide::Right, -4.f); },
			[](FBackdrop& W) { W.SetEdge(ENorvaSettingsCoreUIDrawerSide::Right, 10.f); }),
		Row<FFrame>("FocusFrame SetFocusShown", [](FFrame& W) { W.SetFocusShown(false); }, [](FFrame& W) { W.SetFocusShown(true); }),
		Row<FFrame>("FocusFrame SetRadius", [](FFrame& W) { W.SetRadius(ENorvaSettingsCoreUIRadius::Medium); },
			[](FFrame& W) { W.SetRadius(ENorvaSettingsCoreUIRadius::Pill); }),
		Row<FFrame>("FocusFrame SetGap", [](FFrame& W) { W.SetGap(-1.f); }, [](FFrame& W) { W.SetGap(2.f); }),
		Row<FDots>("Dots SetDots", [](FDots& W) { W.SetDots(-2, 0); }, [](FDots& W) { W.SetDots(0, 1); }),
		Row<FDots>("Dots SetActiveRole", [](FDots& W) { W.SetActiveRole(ERole::Control); }, [](FDots& W) { W.SetActiveRole(ERole::Accent); }),
		Row<FBadge>("PlayerBadge SetPlayerNumber", [](FBadge& W) { W.SetPlayerNumber(0); }, [](FBadge& W) { W.SetPlayerNumber(2); }),
		Row<FBar>("ProgressBar SetFraction", [](FBar& W) { W.SetFraction(0.9996f); }, [](FBar& W) { W.SetFraction(0.999f); }),
		Row<FRing>("ProgressRing SetFraction", [](FRing& W) { W.SetFraction(-1.f); }, [](FRing& W) { W.SetFraction(0.001f); }),
		Row<FSpinner>("Spinner SetColorRole", [](FSpinner& W) { W.SetColorRole(ERole::Accent); }, [](FSpinner& W) { W.SetColorRole(ERole::Text); }),
		Row<FSwitch>("Switch SetOn", [](FSwitch& W) { W.SetOn(false, false); }, [](FSwitch& W) { W.SetOn(true, false); }),
		Row<FSwitch>("Switch SetInteractive", [](FSwitch& W) { W.SetInteractive(true); }, [](FSwitch& W) { W.SetInteractive(false); }),
		Row<FSlider>("Slider SetValue", [](FSlider& W) { W.SetValue(0.00005f, false); }, [](FSlider& W) { W.SetValue(0.5f, false); }),
		Row<FSlider>("Slider SetOrigin", [](FSlider& W) { W.SetOrigin(-0.5f); }, [](FSlider& W) { W.SetOrigin(0.5f); }),
		Row<FSlider>("Slider SetFocused", [](FSlider& W) { W.SetFocused(false); }, [](FSlider& W) { W.SetFocused(true); }),
		Row<FSlider>("Slider SetInteractive", [](FSlider& W) { W.SetInteractive(true); }, [](FSlider& W) { W.SetInteractive(false); }),
	};
	for (const FSetterRow& Setter : Rows)
	{
		UNorvaSettingsCoreUICanvasWidget* Widget = NewObject<UNorvaSettingsCoreUICanvasWidget>(GetTransientPackage(), Setter.Class);
		// Keeps the widget from being garbage collected while the test uses it.
		Held.Add(TStrongObjectPtr<UObject>(Widget));
		// Builds the canvas, whose counter Paints reads; the starting count is taken afterwards so
		// that building isn't counted.
		Widget->TakeWidget();
		const int32 Before = Paints(Widget);
		Setter.Same(Widget);
		EXPECT_EQ(Paints(Widget), Before) << Setter.Setter << ": the same value repaints nothing";
		Setter.Change(Widget);
		// Before still serves as the baseline, because the first call was expected not to move it.
		EXPECT_GT(Paints(Widget), Before) << Setter.Setter << ": a new value repaints";
	}
}

TEST_F(FDrawnWidgetTest, BackdropEdgePanelAndFadeGeometry)
{
	// The theme asks for a blur, so the collapsed blur below can be put down to the Edge mode.
	UseTheme([](UNorvaSettingsCoreUITheme& T) { T.Elevation.BackdropBlur = 12.f; });
	UNorvaSettingsCoreUIBackdrop* Backdrop = Make<UNorvaSettingsCoreUIBackdrop>();
	Backdrop->SetMode(ENorvaSettingsCoreUIBackdropMode::Edge);
	Show(Backdrop->TakeWidget(), FVector2D(400.0, 200.0));
	EXPECT_EQ(Backdrop->GetBlur()->GetVisibility(), EVisibility::Collapsed) << "an edge panel never blurs";

	// No extent on the right: only the fade, 0.4 W wide, ending at the right edge.
	EXPECT_EQ(Of(EElementType::ET_Box).Num(), 0);
	ASSERT_EQ(Of(EElementType::ET_Gradient).Num(), 1);
	ExpectRect(Of(EElementType::ET_Gradient)[0]->GetRenderBoundingRect(), 240.0, 0.0, 400.0, 200.0, "fade");
	const FLinearColor Panel = ViewOf(Backdrop).GetColor(ERole::Backdrop).CopyWithNewOpacity(0.65f);
	// On the right side the fade ends at the edge, so its last stop has the panel's colour. On the
	// left it starts at the panel, so further down it is the first stop.
	EXPECT_EQ(Of(EElementType::ET_Gradient)[0]->GetGradientStops()[1].Color, Panel) << "the panel's colour at the edge";

	// Wider than the widget on the left: the panel across the whole width and a 0.1 W fade beyond it.
	Backdrop->SetEdge(ENorvaSettingsCoreUIDrawerSide::Left, 1000.f);
	// The extent of 1000 is cut to the widget's 400, so the fade begins at 400 and runs 40 units
	// past the widget.
	FSlateApplication::Get().Tick(0.f);
	ASSERT_EQ(Of(EElementType::ET_Box).Num(), 1);
	ExpectRect(Of(EElementType::ET_Box)[0]->GetRenderBoundingRect(), 0.0, 0.0, 400.0, 200.0, "panel");
	ExpectRect(Of(EElementType::ET_Gradient)[0]->GetRenderBoundingRect(), 400.0, 0.0, 440.0, 200.0, "fade");
	EXPECT_EQ(Of(EElementType::ET_Gradient)[0]->GetGradientStops()[0].Color, Panel);
}

TEST_F(FDrawnWidgetTest, BackdropWashGradientDimAndVignette)
{
	// The theme starts with neither gradient nor vignette, which gives the plain wash, and has
	// both switched on later in the same test.
	UNorvaSettingsCoreUITheme* Custom = UseTheme([](UNorvaSettingsCoreUITheme& T) {
		T.Elevation.BackdropGradientTo = FLinearColor::Transparent;
		T.Elevation.BackdropVignette = 0.f;
		T.Elevation.BackdropBlur = 8.f;
	});
	UNorvaSettingsCoreUIBackdrop* Backdrop = Make<UNorvaSettingsCoreUIBackdrop>();
	Show(Backdrop->TakeWidget());
	const FLinearColor Wash = ViewOf(Backdrop).GetColor(ERole::Backdrop);
	EXPECT_EQ(Backdrop->GetBlur()->GetVisibility(), EVisibility::HitTestInvisible);
	EXPECT_EQ(Backdrop->GetBlur()->GetBlurStrength(), 8.f);
	// A transparent gradient end: one solid box, three quarters of the alpha when dimmed.
	ASSERT_EQ(Of(EElementType::ET_Box).Num(), 1);
	EXPECT_EQ(Of(EElementType::ET_Gradient).Num(), 0);
	EXPECT_EQ(Of(EElementType::ET_Box)[0]->GetTint(), Wash);
	Backdrop->SetMode(ENorvaSettingsCoreUIBackdropMode::Dim);
	FSlateApplication::Get().Tick(0.f);
	// The dim factor applies to the wash's own alpha: a wash at 0.8 would come out at 0.6.
	EXPECT_FLOAT_EQ(Of(EElementType::ET_Box)[0]->GetTint().A, Wash.A * 0.75f);

	// A gradient end and a vignette: a gradient wash, then four dark strips a layer up.
	Custom->Elevation.BackdropGradientTo = FLinearColor(0.2f, 0.f, 0.f, 1.f);
	Custom->Elevation.BackdropVignette = 0.4f;
	// Custom was edited in place and is already the active theme. Going through null makes setting
	// it again a real change, which brings the new values to the backdrop.
	Theme->SetTheme(nullptr);
	Theme->SetTheme(Custom);
	FSlateApplication::Get().Tick(0.f);
	// One wash and four vignette strips. The wash comes first in the list, so the strips are 1 to
	// 4.
	ASSERT_EQ(Of(EElementType::ET_Gradient).Num(), 5);
	// The orientation names the direction of the colour bands, not of the change: horizontal bands
	// follow each other downwards.
	EXPECT_EQ(Of(EElementType::ET_Gradient)[0]->GetGradientOrientation(), Orient_Horizontal) << "top to bottom";
	for (int32 Strip = 1; Strip < 5; ++Strip)
	{
		EXPECT_EQ(Of(EElementType::ET_Gradient)[Strip]->GetLayer(), Of(EElementType::ET_Gradient)[0]->GetLayer() + 1);
	}
	ExpectRect(Of(EElementType::ET_Gradient)[2]->GetRenderBoundingRect(), 300.0, 0.0, 400.0, 200.0, "right strip");
	EXPECT_FLOAT_EQ(Of(EElementType::ET_Gradient)[2]->GetGradientStops()[1].Color.A, 0.4f) << "dark at the right edge";

	// High contrast: the plain colour without gradient and no vignette.
	Theme->SetHighContrast(true);
	FSlateApplication::Get().Tick(0.f);
	EXPECT_EQ(Of(EElementType::ET_Gradient).Num(), 0);
	EXPECT_EQ(Of(EElementType::ET_Box).Num(), 1);
}

// One frame goes through every focus style. The gap of 2 set near the start stays in force
// throughout, and after each style change the elements are read anew.
TEST_F(FDrawnWidgetTest, FocusFrameRingBarAndBracketGeometry)
{
	UNorvaSettingsCoreUITheme* Custom = UseTheme([](UNorvaSettingsCoreUITheme& T) { T.Shape.FocusStyle = ENorvaSettingsCoreUIFocusStyle::Ring; });
	UNorvaSettingsCoreUIFocusFrame* Frame = Make<UNorvaSettingsCoreUIFocusFrame>();
	ShowPadded(Frame);
	EXPECT_EQ(Elements().Num(), 0) << "hidden: nothing";

	Frame->SetFocusShown(true);
	Frame->SetGap(2.f);
	FSlateApplication::Get().Tick(0.f);
	const FNorvaSettingsCoreUIThemeView View = ViewOf(Frame);
	// O is how far the ring's outer edge lies outside the widget: the gap plus the ring's width.
	// With a width of 2 it would be 4, and the ring would span 46 to 354.
	const double W = View.GetShape().FocusWidth, O = 2.0 + W;
	ASSERT_EQ(Of(EElementType::ET_Box).Num(), 1);
	const FSlateDrawElement& Ring = *Of(EElementType::ET_Box)[0];
	ExpectRect(Ring.GetRenderBoundingRect(), 50.0 - O, 50.0 - O, 350.0 + O, 150.0 + O, "ring outside the widget by gap + width");
	// The ring is a box with a transparent fill and a coloured outline, so what lies inside it
	// stays visible.
	EXPECT_EQ(Ring.GetTint().A, 0.f) << "no fill";
	EXPECT_EQ(Ring.GetBrush().OutlineSettings.Width, float(W));
	EXPECT_EQ(Ring.GetBrush().OutlineSettings.Color.GetSpecifiedColor(), View.GetColor(ERole::Focus));
	// The outer corner radius grows by the same distance as the box, so the ring's curve stays
	// concentric with the widget's corner.
	EXPECT_NEAR(Ring.GetBrush().OutlineSettings.CornerRadii.X, View.GetShape().RadiusMedium + O, 1e-4);

	// Bar: on the left edge, inset by Space2 (at most a quarter of the height).
	Custom->Shape.FocusStyle = ENorvaSettingsCoreUIFocusStyle::Bar;
	// The style was changed inside the active theme, which tells the widget nothing, so the test
	// asks for the repaint.
	Frame->RefreshCanvas();
	FSlateApplication::Get().Tick(0.f);
	// The height is 100, so a quarter would be 25 and the smaller inset of 8 applies: 58 to 142.
	// The gap has no effect here; the bar starts at the widget's own edge.
	ExpectRect(Of(EElementType::ET_Box)[0]->GetRenderBoundingRect(), 50.0, 58.0, 50.0 + W, 142.0, "bar");

	// Brackets on a widget 30 high: arms of a third of it.
	Custom->Shape.FocusStyle = ENorvaSettingsCoreUIFocusStyle::Brackets;
	Frame->RefreshCanvas();
	// Padding of 85 above and below leaves 30 of the 200 units, so each arm is 10 long.
	Show(SNew(SBox).Padding(FMargin(50.f, 85.f))[Frame->TakeWidget()], FVector2D(400.0, 200.0));
	const TArray<const FSlateDrawElement*> Brackets = Of(EElementType::ET_Lines);
	// One line per corner, each with three points: the end of one arm, the corner, the end of the
	// other arm.
	ASSERT_EQ(Brackets.Num(), 4);
	const TArray<FVector2D>& TopLeft = Brackets[0]->GetPoints();
	ASSERT_EQ(TopLeft.Num(), 3);
	EXPECT_NEAR(FVector2D::Distance(TopLeft[0], TopLeft[1]), 10.0, 1e-4);
	// The points are in the widget's own space, so outside is negative. A line is centred on its
	// points, hence half the width: the stroke's inner edge then lies just the gap away.
	EXPECT_NEAR(TopLeft[1].X, -(W / 2.0 + 2.0), 1e-4) << "the corner half a width plus the gap outside";

	// The Fill style is drawn by the control itself; high contrast turns any style into a 3-unit ring.
	Custom->Shape.FocusStyle = ENorvaSettingsCoreUIFocusStyle::Fill;
	Frame->RefreshCanvas();
	FSlateApplication::Get().Tick(0.f);
	EXPECT_EQ(Elements().Num(), 0);
	Theme->SetHighContrast(true);
	FSlateApplication::Get().Tick(0.f);
	ASSERT_EQ(Of(EElementType::ET_Box).Num(), 1);
	// The theme's style is still Fill, so this ring comes from high contrast alone.
	EXPECT_EQ(Of(EElementType::ET_Box)[0]->GetBrush().OutlineSettings.Width, 3.f);
}

// The theme's width of 0.2 is raised to 1 when the ring is drawn. The comparison can be exact
// because the minimum itself is used.
TEST_F(FDrawnWidgetTest, AFocusWidthBelowOnePixelIsDrawnOnePixelWide)
{
	UseTheme([](UNorvaSettingsCoreUITheme& T) {
		T.Shape.FocusStyle = ENorvaSettingsCoreUIFocusStyle::Ring;
		T.Shape.FocusWidth = 0.2f;
	});
	UNorvaSettingsCoreUIFocusFrame* Frame = Make<UNorvaSettingsCoreUIFocusFrame>();
	Frame->SetFocusShown(true);
	ShowPadded(Frame);
	ASSERT_EQ(Of(EElementType::ET_Box).Num(), 1);
	EXPECT_EQ(Of(EElementType::ET_Box)[0]->GetBrush().OutlineSettings.Width, 1.f);
}

TEST_F(FDrawnWidgetTest, DotsMeasureTheirRowAndHighlightTheSelectedOne)
{
	UNorvaSettingsCoreUIDots* Dots = Make<UNorvaSettingsCoreUIDots>();
	ShowPadded(Dots);
	// Without dots the widget asks for no space and draws nothing.
	EXPECT_EQ(Dots->GetCanvas()->GetStoredDesiredSize(), FVector2D::ZeroVector);
	EXPECT_EQ(Elements().Num(), 0);
	Dots->SetDots(1, 0);
	EXPECT_EQ(Dots->GetCanvas()->GetStoredDesiredSize(), FVector2D(6.0, 6.0));
	Dots->SetDots(3, 1);
	FSlateApplication::Get().Tick(0.f);
	const TArray<const FSlateDrawElement*> Boxes = Of(EElementType::ET_Box);
	ASSERT_EQ(Boxes.Num(), 3);
	// Three dots of 6 with gaps of 6 make a row 30 wide. Centred on 200 it starts at 185, so the
	// first dot spans 185 to 191.
	ExpectRect(Boxes[0]->GetRenderBoundingRect(), 200.0 - 15.0, 97.0, 200.0 - 9.0, 103.0, "the row centred");
	EXPECT_EQ(Boxes[1]->GetTint(), ViewOf(Dots).GetColor(ERole::Control));
	EXPECT_EQ(Boxes[2]->GetTint(), ViewOf(Dots).GetColor(ERole::OutlineStrong));
	// The valid indices for three dots are 0 to 2, so 3 is the first one out of range.
	Dots->SetDots(3, 3);
	FSlateApplication::Get().Tick(0.f);
	for (const FSlateDrawElement* Box : Of(EElementType::ET_Box))
	{
		EXPECT_EQ(Box->GetTint(), ViewOf(Dots).GetColor(ERole::OutlineStrong)) << "out of range: no dot highlighted";
	}
}

TEST_F(FDrawnWidgetTest, DividerIsAHairlineCentredAcrossOrDown)
{
	UNorvaSettingsCoreUIDivider* Divider = Make<UNorvaSettingsCoreUIDivider>();
	ShowPadded(Divider);
	const float Hairline = ViewOf(Divider).GetShape().HairlineWidth;
	// The divider asks for thickness but no length, so its length comes from the slot: 300 units
	// here.
	EXPECT_EQ(Divider->GetCanvas()->GetStoredDesiredSize(), FVector2D(0.0, Hairline));
	ASSERT_EQ(Of(EElementType::ET_Box).Num(), 1);
	ExpectRect(Of(EElementType::ET_Box)[0]->GetRenderBoundingRect(), 50.0, 100.0 - Hairline / 2.0, 350.0, 100.0 + Hairline / 2.0, "across");
	EXPECT_EQ(Of(EElementType::ET_Box)[0]->GetTint(), ViewOf(Divider).GetColor(ERole::Outline));

	// Callers set the fields and refresh; high contrast makes it 2 units, not scaled by the density.
	Divider->Orientation = Orient_Vertical;
	// Large density is set to show that it doesn't matter: the thickness must still come out as
	// exactly 2.
	Theme->SetDensity(ENorvaSettingsCoreUIDensity::Large);
	Theme->SetHighContrast(true);
	Divider->RefreshCanvas();
	FSlateApplication::Get().Tick(0.f);
	EXPECT_EQ(Divider->GetCanvas()->GetStoredDesiredSize(), FVector2D(2.0, 0.0));
	// Turned upright, the line is 2 wide around the middle at 200 and takes the full height of its
	// slot.
	ExpectRect(Of(EElementType::ET_Box)[0]->GetRenderBoundingRect(), 199.0, 50.0, 201.0, 150.0, "down");
}

TEST_F(FDrawnWidgetTest, PlayerBadgeAndProgressIndicators)
{
	const FLinearColor First(1.f, 0.f, 0.f, 1.f);
	UseTheme([&First](UNorvaSettingsCoreUITheme& T) { T.PlayerColors = {First, FLinearColor::Green, FLinearColor::Blue, FLinearColor::White}; });
	UNorvaSettingsCoreUIPlayerBadge* Badge = Make<UNorvaSettingsCoreUIPlayerBadge>();
	Badge->SetPlayerNumber(-3);
	// Numbers below 1 become 1, so -3 gives player 1.
	EXPECT_EQ(Badge->GetPlayerNumber(), 1);
	Badge->SetPlayerNumber(5);
	ShowPadded(Badge);
	// Colours repeat after the last one: (5 - 1) modulo 4 is 0, the first colour. The label keeps
	// the real number.
	EXPECT_EQ(Of(EElementType::ET_Box)[0]->GetTint(), First) << "player 5 of four colours takes the first again";
	EXPECT_EQ(Of(EElementType::ET_Text)[0]->GetText(), "P5");

	// A bar allotted less height than its thickness is as high as it is allotted.
	UNorvaSettingsCoreUIProgressBar* Bar = Make<UNorvaSettingsCoreUIProgressBar>();
	Bar->SetFraction(0.25f);
	// Padding of 99 above and below leaves 2 units of height. The fill is a quarter of the 400
	// width, so it ends at 100.
	Show(SNew(SBox).Padding(FMargin(0.f, 99.f))[Bar->TakeWidget()], FVector2D(400.0, 200.0));
	const TArray<const FSlateDrawElement*> BarBoxes = Of(EElementType::ET_Box);
	ASSERT_EQ(BarBoxes.Num(), 2);
	ExpectRect(BarBoxes[0]->GetRenderBoundingRect(), 0.0, 99.0, 400.0, 101.0, "track");
	ExpectRect(BarBoxes[1]->GetRenderBoundingRect(), 0.0, 99.0, 100.0, 101.0, "fill");

	UNorvaSettingsCoreUIProgressRing* Ring = Make<UNorvaSettingsCoreUIProgressRing>();
	ShowPadded(Ring);
	EXPECT_EQ(Of(EElementType::ET_Lines).Num(), 1) << "fraction 0: the track only";
	Ring->SetFraction(1.f);
	FSlateApplication::Get().Tick(0.f);
	ASSERT_EQ(Of(EElementType::ET_Lines).Num(), 2);
	const TArray<FVector2D>& Fill = Of(EElementType::ET_Lines)[1]->GetPoints();
	// 49 points make 48 segments of 7.5 degrees. The last point falls on the first, which closes
	// the circle.
	EXPECT_EQ(Fill.Num(), 49) << "the full circle";
	EXPECT_NEAR(FVector2D::Distance(Fill[0], Fill.Last()), 0.0, 1e-4);
}

TEST_F(FDrawnWidgetTest, SpinnerTurnsOnlyWithMotion)
{
	UNorvaSettingsCoreUISpinner* Spinner = Make<UNorvaSettingsCoreUISpinner>();
	ShowPadded(Spinner);
	EXPECT_TRUE(Spinner->IsSpinning());
	// Taken after the widget is shown, so the next Tick accounts for the increase.
	const int32 Paints0 = Spinner->GetCanvas()->GetInvalidationCount();
	FSlateApplication::Get().Tick(0.016f);
	EXPECT_GT(Spinner->GetCanvas()->GetInvalidationCount(), Paints0) << "the timer repaints every frame";

	Theme->SetReducedMotion(true);
	// Checked before any Tick: the spinner stops as soon as the setting changes.
	EXPECT_FALSE(Spinner->IsSpinning());
	FSlateApplication::Get().Tick(0.016f);
	const TArray<const FSlateDrawElement*> Arcs = Of(EElementType::ET_Lines);
	ASSERT_EQ(Arcs.Num(), 2);
	// 37 points make 36 segments of 7.5 degrees, which is 270. Element 0 is the track under the
	// arc.
	EXPECT_EQ(Arcs[1]->GetPoints().Num(), 37) << "a still 270-degree arc";
	const FGeometry& Geometry = Spinner->GetCanvas()->GetCachedGeometry();
	// The points are in canvas space, so half the width together with a height above the middle
	// means the top of the circle.
	EXPECT_NEAR(Arcs[1]->GetPoints()[0].X, Geometry.GetLocalSize().X / 2.0, 1e-4) << "starting at the top";
	EXPECT_LT(Arcs[1]->GetPoints()[0].Y, Geometry.GetLocalSize().Y / 2.0);

	Theme->SetReducedMotion(false);
	EXPECT_TRUE(Spinner->IsSpinning());
	// Motion is allowed again at this point, so releasing the Slate side is what has to stop the
	// spinner.
	Spinner->ReleaseSlateResources(true);
	EXPECT_FALSE(Spinner->IsSpinning());
}

TEST_F(FDrawnWidgetTest, SwitchKnobGlidesAndJumpsWhenNotAnimated)
{
	UNorvaSettingsCoreUISwitch* Switch = Make<UNorvaSettingsCoreUISwitch>();
	ShowPadded(Switch);
	const float Fast = ViewOf(Switch).GetMotion().DurationFast;
	Switch->SetOn(true, true);
	// The tweens are ticked by hand here. Half the fast duration leaves the knob strictly between
	// its two ends.
	FNorvaSettingsCoreUITweens::Get().Tick(Fast / 2.f);
	EXPECT_GT(Switch->GetKnobPosition(), 0.f);
	EXPECT_LT(Switch->GetKnobPosition(), 1.f);
	// The value is already true and doesn't change, yet the call still has to end the running
	// glide instead of returning early.
	Switch->SetOn(true, false);
	EXPECT_EQ(Switch->GetKnobPosition(), 1.f) << "mid-move: the knob goes to its end";
	EXPECT_EQ(FNorvaSettingsCoreUITweens::Find(Switch, FName("Knob")), INDEX_NONE);
	// With a tween left over, this tick could still move the knob; it has to stay at 1.
	FNorvaSettingsCoreUITweens::Get().Tick(Fast);
	EXPECT_EQ(Switch->GetKnobPosition(), 1.f);

	// Knob at the right end of a right-aligned track, in the on colour.
	FSlateApplication::Get().Tick(0.f);
	const TArray<const FSlateDrawElement*> Boxes = Of(EElementType::ET_Box);
	ASSERT_EQ(Boxes.Num(), 2);
	// The track is 52 x 28, set against the right edge at 350 and centred on 100.
	ExpectRect(Boxes[0]->GetRenderBoundingRect(), 350.0 - 52.0, 100.0 - 14.0, 350.0, 100.0 + 14.0, "track");
	// The knob is 20 across and 4 short of the track's end, so it spans 326 to 346.
	ExpectRect(Boxes[1]->GetRenderBoundingRect(), 350.0 - 24.0, 90.0, 350.0 - 4.0, 110.0, "knob");
	EXPECT_EQ(Boxes[0]->GetTint(), ViewOf(Switch).GetColor(ERole::Control));
	EXPECT_EQ(Boxes[1]->GetTint(), ViewOf(Switch).GetColor(ERole::OnAccent));
}

TEST_F(FDrawnWidgetTest, SliderFillsFromItsOriginAndReportsAllFourLayers)
{
	UNorvaSettingsCoreUISlider* Slider = Make<UNorvaSettingsCoreUISlider>();
	Slider->SetOrigin(0.5f);
	Slider->SetValue(0.2f, false);
	Slider->SetFocused(true);
	// The border keeps a pointer to this brush, so the brush is static and outlives the widget.
	static const FSlateColorBrush Cover(FLinearColor::White);
	// The border fills the slot above the slider. Its layer shows whether the slider reported the
	// highest layer it painted on.
	Show(SNew(SOverlay) + SOverlay::Slot()[Slider->TakeWidget()] + SOverlay::Slot()[SNew(SBorder).BorderImage(&Cover)], FVector2D(400.0, 40.0));
	const TArray<const FSlateDrawElement*> Boxes = Of(EElementType::ET_Box);
	ASSERT_EQ(Boxes.Num(), 5) << "track, fill, knob, ring, then the sibling";
	const int32 Base = Boxes[0]->GetLayer();
	// Travel 380 (400 less the knob): the fill runs from 0.2 to the origin 0.5.
	ExpectRect(Boxes[1]->GetRenderBoundingRect(), 0.2 * 380.0 + 10.0, 17.0, 0.5 * 380.0 + 10.0, 23.0, "fill");
	EXPECT_EQ(Boxes[1]->GetLayer(), Base + 1);
	// The knob's left edge is the value times the travel: 0.2 x 380 is 76. Its centre, 10 further
	// on, is where the fill begins.
	ExpectRect(Boxes[2]->GetRenderBoundingRect(), 76.0, 10.0, 96.0, 30.0, "knob");
	EXPECT_EQ(Boxes[2]->GetLayer(), Base + 2);
	EXPECT_EQ(Boxes[3]->GetLayer(), Base + 3) << "the focus ring";
	// Were the slider to report a lower layer than its ring's, the sibling could be painted at or
	// below the ring.
	EXPECT_GT(Boxes[4]->GetLayer(), Boxes[3]->GetLayer()) << "a sibling painted after the slider draws above its ring";

	Slider->SetValue(0.5f, false);
	FSlateApplication::Get().Tick(0.f);
	// The four left are the track, the knob, the ring and the sibling.
	EXPECT_EQ(Of(EElementType::ET_Box).Num(), 4) << "value at the origin: no fill";
}

namespace
{
// Shows one slider and records what its pointer events report: a count of presses and the
// fractions in the order they arrive.
class FSliderPointerTest : public FSlateWidgetTest
{
protected:
	void ShowSlider(float Width)
	{
		Slider = Make<UNorvaSettingsCoreUISlider>();
		Slider->OnPointerPressed.AddLambda([this] { ++Presses; });
		// A press reports its fraction here as well, so one press and three drags give four
		// entries.
		Slider->OnPointerDragged.AddLambda([this](float Fraction) { Fractions.Add(Fraction); });
		// The outer box aligns left, so the inner one keeps the given width instead of stretching
		// to the window's 400.
		Show(SNew(SBox).HAlign(HAlign_Left)[SNew(SBox).WidthOverride(Width)[Slider->TakeWidget()]], FVector2D(400.0, 40.0));
	}
	UNorvaSettingsCoreUISlider* Slider = nullptr;
	int32 Presses = 0;
	TArray<float> Fractions;
};
} // namespace

TEST_F(FSliderPointerTest, PressAndDragReportFractionsAlongTheTrack)
{
	ShowSlider(400.f);
	EXPECT_TRUE(Press(FVector2D(200.0, 20.0)));
	EXPECT_TRUE(Drag(FVector2D(0.0, 20.0)));
	EXPECT_TRUE(Drag(FVector2D(105.0, 5.0)));
	EXPECT_TRUE(Drag(FVector2D(900.0, 20.0))) << "captured beyond its end";
	EXPECT_TRUE(Release(FVector2D(900.0, 20.0)));
	EXPECT_EQ(Presses, 1);
	// A fraction is (x - 10) / 380, half a knob taken off and the rest divided by the travel. So
	// 200 gives 0.5 and 105 gives 95 / 380 = 0.25, while 0 and 900 are clamped to 0 and 1. The
	// height of 5 in the second drag makes no difference.
	ASSERT_EQ(Fractions.Num(), 4);
	EXPECT_FLOAT_EQ(Fractions[0], 0.5f);
	EXPECT_FLOAT_EQ(Fractions[1], 0.f);
	EXPECT_FLOAT_EQ(Fractions[2], 0.25f);
	EXPECT_FLOAT_EQ(Fractions[3], 1.f);
	// The slider reports fractions but doesn't move itself; its owner has to call SetValue.
	EXPECT_EQ(Slider->GetValue(), 0.f) << "the owner decides the value";

	EXPECT_FALSE(Press(FVector2D(200.0, 20.0), EKeys::RightMouseButton));
	Slider->SetInteractive(false);
	EXPECT_FALSE(Press(FVector2D(200.0, 20.0))) << "not interactive: the press passes through";
	// Neither the right button nor the press on the disabled slider was counted.
	EXPECT_EQ(Presses, 1);
}

// The slider is as wide as its knob, so the travel is 0 and there is nothing to divide by. Press
// and drag must each report 0, wherever the pointer is.
TEST_F(FSliderPointerTest, ASliderWithoutTravelReportsZero)
{
	ShowSlider(20.f);
	EXPECT_TRUE(Press(FVector2D(15.0, 20.0)));
	Drag(FVector2D(300.0, 20.0));
	EXPECT_EQ(Fractions, TArray<float>({0.f, 0.f}));
}
