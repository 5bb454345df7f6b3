// Vector icons: every icon draws inside its square, which is the smaller of
// the icon's size and its room, centred, with strokes a twelfth of the side
// thick; the geometry of a handful of icons on the 24-unit grid; arcs of
// one segment per 9 degrees from the right, counter-clockwise; sizes from
// the theme and density, the theme's replacement pictures and the disabled
// effect.

#include "Widgets/WidgetTestSupport.h"

#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "Icons/NorvaSettingsCoreUIIconPainter.h"
#include "Icons/SNorvaSettingsCoreUIIcon.h"
#include "Theme/ThemeTestTypes.h"

namespace
{
using namespace WidgetTesting;
using EIcon = ENorvaSettingsCoreUIIcon;

// Shows one Slate icon in a window and judges it by the draw elements of the window's last paint.
// Line points are in the icon's local units, while box bounds are in window space and so include
// the (10, 20) offset.
class FIconTest : public FSlateWidgetTest
{
protected:
	/** An icon of the size in a box of the room at (10, 20) of the window. */
	TSharedRef<SNorvaSettingsCoreUIIcon> ShowIcon(EIcon Icon, float Size, const FVector2D& Room, bool bEnabled = true)
	{
		TSharedRef<SNorvaSettingsCoreUIIcon> Made = SNew(SNorvaSettingsCoreUIIcon).Icon(Icon).Size(Size).Color(FLinearColor(1.f, 0.5f, 0.f, 1.f));
		// The override fixes the room whatever size the icon asks for, so a room smaller than the
		// icon can be tested.
		TSharedRef<SBox> Box = SNew(SBox).WidthOverride(Room.X).HeightOverride(Room.Y)[Made];
		// Only the parent box is disabled; the icon has to pick the state up from it.
		Box->SetEnabled(bEnabled);
		Show(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top).Padding(FMargin(10.f, 20.f, 0.f, 0.f))[Box], FVector2D(300.0, 200.0));
		return Made;
	}
	/** Line points of the last paint, in the icon's local units. */
	TArray<TArray<FVector2D>> Lines() const
	{
		TArray<TArray<FVector2D>> Found;
		for (const FSlateDrawElement* Element : ElementsOf(Window->GetElementList(), EElementType::ET_Lines))
		{
			Found.Add(Element->GetPoints());
		}
		return Found;
	}
	// The first element of the type in the last paint, or null when there is none. It points into
	// the window's list, so read it before the next Show.
	const FSlateDrawElement* FirstOf(EElementType Type) const
	{
		const TArray<const FSlateDrawElement*> Found = ElementsOf(Window->GetElementList(), Type);
		return Found.Num() > 0 ? Found[0] : nullptr;
	}
};

::testing::AssertionResult Near(const FVector2D& A, const FVector2D& B)
{
	// Compares by distance with a small tolerance, since the points come out of floating-point
	// scaling and trigonometry.
	if (FVector2D::Distance(A, B) < 1e-3)
	{
		return ::testing::AssertionSuccess();
	}
	return ::testing::AssertionFailure() << "(" << A.X << ", " << A.Y << ") is not (" << B.X << ", " << B.Y << ")";
}
} // namespace

TEST_F(FIconTest, EveryIconDrawsInsideItsCentredSquareWithStrokesATwelfthOfItsSide)
{
	// Size 48 in a 100 x 30 room: a 30 x 30 square from x 35, lines 2.5 thick.
	for (int32 Value = 1; Value <= 49; ++Value)
	{
		// Icons are walked by number, from 1 because None draws nothing. An icon numbered above 49
		// is not covered until the loop's bound is raised.
		const EIcon Icon = EIcon(Value);
		SCOPED_TRACE(Value);
		ShowIcon(Icon, 48.f, FVector2D(100.0, 30.0));
		const TArray<const FSlateDrawElement*> Strokes = ElementsOf(Window->GetElementList(), EElementType::ET_Lines);
		const TArray<const FSlateDrawElement*> Boxes = ElementsOf(Window->GetElementList(), EElementType::ET_Box);
		// Strokes and boxes are counted together because some icons, such as the dot, are drawn as
		// a box.
		EXPECT_GT(Strokes.Num() + Boxes.Num(), 0) << "draws something";
		for (const FSlateDrawElement* Stroke : Strokes)
		{
			EXPECT_FLOAT_EQ(Stroke->GetThickness(), 2.5f);
			for (const FVector2D& Point : Stroke->GetPoints())
			{
				// The square is centred in the room: (100 - 30) / 2 = 35 on the left and 35 + 30 =
				// 65 on the right. Vertically it fills the room from 0 to 30.
				EXPECT_GE(Point.X, 35.0 - 1e-3);
				EXPECT_LE(Point.X, 65.0 + 1e-3);
				EXPECT_GE(Point.Y, -1e-3);
				EXPECT_LE(Point.Y, 30.0 + 1e-3);
			}
		}
		for (const FSlateDrawElement* Box : Boxes)
		{
			// Boxes are measured in window space, so the same limits apply shifted by 10 across
			// and 20 down.
			const FSlateRect Bounds = Box->GetRenderBoundingRect();
			EXPECT_GE(Bounds.Left, 10.0 + 35.0 - 1e-3);
			EXPECT_LE(Bounds.Right, 10.0 + 65.0 + 1e-3);
			EXPECT_GE(Bounds.Top, 20.0 - 1e-3);
			EXPECT_LE(Bounds.Bottom, 20.0 + 30.0 + 1e-3);
		}
	}
}

TEST_F(FIconTest, IconsSitOnTheGridMappedOntoTheSquare)
{
	// A 48 x 48 square: two local units per grid unit.
	ShowIcon(EIcon::ChevronRight, 48.f, FVector2D(48.0, 48.0));
	ASSERT_EQ(Lines().Num(), 1);
	const TArray<FVector2D> Chevron = Lines()[0];
	ASSERT_EQ(Chevron.Num(), 3);
	// Grid point (9, 6) times 2; the next two are (15, 12) and (9, 18).
	EXPECT_TRUE(Near(Chevron[0], FVector2D(18.0, 12.0)));
	EXPECT_TRUE(Near(Chevron[1], FVector2D(30.0, 24.0)));
	EXPECT_TRUE(Near(Chevron[2], FVector2D(18.0, 36.0)));
	// A twelfth of the side: 48 / 12 = 4.
	EXPECT_FLOAT_EQ(FirstOf(EElementType::ET_Lines)->GetThickness(), 4.f);
	EXPECT_EQ(FirstOf(EElementType::ET_Lines)->GetTint(), FLinearColor(1.f, 0.5f, 0.f, 1.f));

	ShowIcon(EIcon::ArrowLeft, 48.f, FVector2D(48.0, 48.0));
	// Copied before the next icon is shown, because that paint replaces the window's elements.
	const TArray<TArray<FVector2D>> Arrow = Lines();
	ShowIcon(EIcon::BackArrow, 48.f, FVector2D(48.0, 48.0));
	EXPECT_EQ(Lines(), Arrow) << "the back arrow is the left arrow";

	ShowIcon(EIcon::Dot, 48.f, FVector2D(48.0, 48.0));
	const FSlateRect Dot = FirstOf(EElementType::ET_Box)->GetRenderBoundingRect();
	EXPECT_TRUE(Near(FVector2D(Dot.Left, Dot.Top), FVector2D(10.0, 20.0))) << "the dot fills its square";
	// 10 + 48 = 58 and 20 + 48 = 68 in window space.
	EXPECT_TRUE(Near(FVector2D(Dot.Right, Dot.Bottom), FVector2D(58.0, 68.0)));

	// Restart: an arc from 30 degrees round to 300, its arrowhead's tip at the arc's start.
	ShowIcon(EIcon::Restart, 48.f, FVector2D(48.0, 48.0));
	ASSERT_EQ(Lines().Num(), 2);
	const TArray<FVector2D> Arc = Lines()[0];
	// 270 / 9 = 30 segments, and one point more than segments.
	EXPECT_EQ(Arc.Num(), 31) << "270 degrees in 30 segments";
	// Centre (12, 12) and radius 7.5 on the grid, doubled to local units: about (36.99, 16.5). The
	// sine is subtracted because y grows downwards while angles run counter-clockwise.
	const FVector2D Start(2.0 * (12.0 + 7.5 * FMath::Cos(FMath::DegreesToRadians(30.0))), 2.0 * (12.0 - 7.5 * FMath::Sin(FMath::DegreesToRadians(30.0))));
	EXPECT_TRUE(Near(Arc[0], Start));
	EXPECT_TRUE(Near(Arc.Last(), FVector2D(2.0 * (12.0 + 7.5 * 0.5), 2.0 * (12.0 + 7.5 * FMath::Sin(FMath::DegreesToRadians(60.0))))))
		<< "300 degrees lies below the centre";
	// The middle point of the arrowhead's line is its tip, and it must meet the arc without a gap.
	EXPECT_TRUE(Near(Lines()[1][1], Start));
	EXPECT_TRUE(Near(Lines()[1][0], FVector2D(2.0 * 18.931, 2.0 * 3.269)));

	// The d-pad: its outline and the pressed arm as a box.
	ShowIcon(EIcon::DPadUp, 48.f, FVector2D(48.0, 48.0));
	// The twelve corners of a cross, with the first repeated to close the outline.
	EXPECT_EQ(Lines()[0].Num(), 13);
	const FSlateRect Arm = FirstOf(EElementType::ET_Box)->GetRenderBoundingRect();
	// The arm covers grid x 9 to 15 and y 3 to 9, doubled and then moved by the window offset.
	EXPECT_TRUE(Near(FVector2D(Arm.Left, Arm.Top), FVector2D(10.0 + 18.0, 20.0 + 6.0)));
	EXPECT_TRUE(Near(FVector2D(Arm.Right, Arm.Bottom), FVector2D(10.0 + 30.0, 20.0 + 18.0)));
}

TEST_F(FIconTest, ArcsTakeOneSegmentPerNineDegreesFromTheRightCounterClockwise)
{
	FSlateWindowElementList List;
	// A 24-unit square makes one local unit equal one grid unit, so the expected points need no
	// scaling.
	const FGeometry Geometry = FGeometry::MakeRoot(FVector2D(24.0, 24.0), FSlateLayoutTransform());
	const FNorvaSettingsCoreUIIconCanvas Canvas(Geometry, FVector2D::ZeroVector, 24.f, List, 0, FLinearColor::White, ESlateDrawEffect::None);
	const TArray<FVector2D> Quarter = Canvas.ArcPoints(FVector2D(12.0, 12.0), 8.f, 0.f, 90.f);
	// 90 / 9 = 10 segments, so 11 points.
	EXPECT_EQ(Quarter.Num(), 11);
	EXPECT_TRUE(Near(Quarter[0], FVector2D(20.0, 12.0))) << "0 points right";
	EXPECT_TRUE(Near(Quarter.Last(), FVector2D(12.0, 4.0))) << "90 points up";
	EXPECT_EQ(Canvas.ArcPoints(FVector2D(12.0, 12.0), 8.f, 0.f, 10.f).Num(), 3) << "at least 2 segments";
	TArray<FVector2D> Corner;
	Canvas.AppendQuarterArc(Corner, FVector2D(5.0, 5.0), 2.f, 90.f);
	// A quarter from 90 degrees runs from the top of the circle, (5, 5 - 2), to its left, (5 - 2,
	// 5).
	EXPECT_TRUE(Near(Corner[0], FVector2D(5.0, 3.0)));
	EXPECT_TRUE(Near(Corner.Last(), FVector2D(3.0, 5.0)));
}

TEST_F(FIconTest, NoneAnEmptySquareAndADisabledParent)
{
	TSharedRef<SNorvaSettingsCoreUIIcon> None = ShowIcon(EIcon::None, 24.f, FVector2D(24.0, 24.0));
	// None takes no space in a layout, even with a size of 24 set.
	EXPECT_EQ(None->GetDesiredSize(), FVector2D::ZeroVector);
	EXPECT_TRUE(Lines().IsEmpty());
	// The side is the smaller of size and room, here 0, although the height would be enough.
	ShowIcon(EIcon::Check, 24.f, FVector2D(0.0, 24.0));
	EXPECT_TRUE(Lines().IsEmpty()) << "no room, nothing drawn";
	TSharedRef<SNorvaSettingsCoreUIIcon> Check = ShowIcon(EIcon::Check, 24.f, FVector2D(24.0, 24.0), false);
	EXPECT_EQ(Check->GetDesiredSize(), FVector2D(24.0, 24.0));
	EXPECT_EQ(FirstOf(EElementType::ET_Lines)->GetDrawEffects(), ESlateDrawEffect::DisabledEffect);

	const int32 Before = Check->GetInvalidationCount();
	// Green moves by 0.00005, below the tolerance, so no repaint may be asked for.
	Check->SetColor(FLinearColor(1.f, 0.50005f, 0.f, 1.f));
	EXPECT_EQ(Check->GetInvalidationCount(), Before) << "a colour within 1e-4 is no change";
	Check->SetColor(FLinearColor(1.f, 0.6f, 0.f, 1.f));
	EXPECT_GT(Check->GetInvalidationCount(), Before);
}

// For the themed widget around the Slate icon, which needs the theme that FWidgetTest brings. It
// has its own name because a test suite can use only one fixture class.
class FIconWidgetTest : public FWidgetTest
{
};

TEST_F(FIconWidgetTest, SizeComesFromTheThemeAndDensityAndAThemePictureReplacesTheDrawing)
{
	UNorvaSettingsCoreUITheme* Asset = ThemeTesting::NewTheme();
	Asset->Sizes.IconSize = 20.f;
	Theme->SetTheme(Asset);
	Theme->SetDensity(ENorvaSettingsCoreUIDensity::Large);
	UNorvaSettingsCoreUIIcon* Icon = Make<UNorvaSettingsCoreUIIcon>();
	Icon->SetIcon(EIcon::Warning);
	Icon->SetColorRole(ENorvaSettingsCoreUIColorRole::Danger);
	Show(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[Icon->TakeWidget()]);
	// The theme's 20 x 1.3 for Large density.
	EXPECT_FLOAT_EQ(Icon->GetSlateIcon()->GetSize(), 26.f);
	Icon->SetSize(16.f);
	// A size set on the widget replaces the theme's but is still scaled: 16 x 1.3 = 20.8.
	EXPECT_FLOAT_EQ(Icon->GetSlateIcon()->GetSize(), 20.8f);
	Icon->SetSize(-3.f);
	// A negative size is stored as 0, and 0 means the theme's size.
	EXPECT_EQ(Icon->Size, 0.f);
	EXPECT_FLOAT_EQ(Icon->GetSlateIcon()->GetSize(), 26.f) << "the theme's size again";
	Icon->SetColorOpacity(1.5f);
	// The opacity is capped at 1.
	EXPECT_EQ(Icon->ColorOpacity, 1.f);
	Icon->SetColorOpacity(0.5f);
	const FNorvaSettingsCoreUIThemeView View = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(Icon);
	EXPECT_EQ(Icon->GetSlateIcon()->GetColor(), View.GetColorWithOpacity(ENorvaSettingsCoreUIColorRole::Danger, 0.5f));

	FSlateBrush Picture;
	// Any object will do as the picture, since the test only compares which object reaches the
	// brush.
	Picture.SetResourceObject(NewObject<UTestSound>());
	Asset->IconOverrides.Add(EIcon::Warning, Picture);
	// The override was added to the asset in place. Clearing the theme first makes setting the
	// same asset again a real change, which the icon then follows.
	Theme->SetTheme(nullptr);
	Theme->SetTheme(Asset);
	EXPECT_TRUE(Icon->GetSlateIcon()->HasOverrideBrush());
	// Paints again, so the window's elements show the picture and not the earlier strokes.
	FSlateApplication::Get().Tick(0.f);
	EXPECT_TRUE(ElementsOf(Window->GetElementList(), EElementType::ET_Lines).IsEmpty()) << "the picture, not the strokes";
	const TArray<const FSlateDrawElement*> Boxes = ElementsOf(Window->GetElementList(), EElementType::ET_Box);
	ASSERT_EQ(Boxes.Num(), 1);
	EXPECT_EQ(Boxes[0]->GetBrush().GetResourceObject(), Picture.GetResourceObject());
	// The picture takes the same role colour and opacity as the strokes it replaces.
	EXPECT_EQ(Boxes[0]->GetTint(), View.GetColorWithOpacity(ENorvaSettingsCoreUIColorRole::Danger, 0.5f));
}
