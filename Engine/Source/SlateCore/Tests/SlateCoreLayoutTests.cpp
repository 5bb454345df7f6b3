/*
 * Checks how panels and boxes turn desired sizes into child rectangles, and how geometry and
 * invalidation react to transforms and setters. The table-driven tests build a fresh widget tree
 * per case, run the prepass, arrange the tree in a fixed area and compare the result with numbers
 * worked out by hand. The order matters: arranging uses the desired sizes that the prepass stored.
 * The remaining tests look at render transforms, which move painting and hit testing but not
 * layout, and at the counters that setters raise.
 */
#include "Layout/Geometry.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SBoxWidgets.h"
#include "Widgets/SConstraintCanvas.h"
#include "Widgets/SOverlay.h"

#include <gtest/gtest.h>

namespace
{
TSharedRef<SSpacer> Spacer(double W, double H) { return SNew(SSpacer).Size(FVector2D(W, H)); }

/** Lays the root out in a Size area and answers each child's local offset and size. */
TArray<FSlateRect> Arrange(const TSharedRef<SWidget>& Root, const FVector2D& Size)
{
	// Desired sizes have to be computed before ArrangeChildren, which divides the area by them.
	Root->SlatePrepass();
	// The All filter lets hidden children into the result; the case with a hidden spacer expects a
	// rectangle for it.
	FArrangedChildren Arranged(EVisibility::All);
	Root->ArrangeChildren(FGeometry::MakeRoot(Size, FSlateLayoutTransform()), Arranged);
	TArray<FSlateRect> Out;
	for (const FArrangedWidget& A : Arranged)
	{
		// Adding a local size to an absolute position is right only because Arrange uses a root
		// transform without scale.
		Out.emplace_back(A.Geometry.AbsolutePosition, A.Geometry.AbsolutePosition + A.Geometry.Size);
	}
	return Out;
}
} // namespace

// Make is a function rather than a widget so that the tree is built inside the running test.
// Expected lists left, top, right and bottom in slot order, without entries for collapsed
// children.
struct FBoxCase
{
	const char* Name;
	TFunction<TSharedRef<SWidget>()> Make;
	FVector2D Area;
	FVector2D Desired;
	TArray<FSlateRect> Expected;
};

class BoxPanelLayout : public ::testing::TestWithParam<FBoxCase>
{
};

TEST_P(BoxPanelLayout, ArrangesSlots)
{
	const FBoxCase& C = GetParam();
	const TSharedRef<SWidget> Root = C.Make();
	const TArray<FSlateRect> Got = Arrange(Root, C.Area);
	// Read after Arrange, whose prepass is what fills in the desired size.
	EXPECT_EQ(Root->GetDesiredSize(), C.Desired);
	// Stops the test on a count mismatch, since the loop below indexes both arrays with the same
	// I.
	ASSERT_EQ(Got.size(), C.Expected.size());
	for (size_t I = 0; I < Got.size(); ++I)
	{
		EXPECT_NEAR(Got[I].Left, C.Expected[I].Left, 1e-3) << "slot " << I;
		EXPECT_NEAR(Got[I].Top, C.Expected[I].Top, 1e-3) << "slot " << I;
		EXPECT_NEAR(Got[I].Right, C.Expected[I].Right, 1e-3) << "slot " << I;
		EXPECT_NEAR(Got[I].Bottom, C.Expected[I].Bottom, 1e-3) << "slot " << I;
	}
}

INSTANTIATE_TEST_SUITE_P(Panels, BoxPanelLayout,
	::testing::Values(
		FBoxCase{"AutoThenFillByWeight",
			[] {
				// The auto slot takes 40 of 200; the remaining 160 is split 1 to 3 into 40 and
				// 120. The children's own widths of 10 count towards the desired 60 but not
				// towards the split.
				return SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth()[Spacer(40, 10)]
					+ SHorizontalBox::Slot().FillWidth(1.f)[Spacer(10, 10)] + SHorizontalBox::Slot().FillWidth(3.f)[Spacer(10, 20)];
			},
			{200, 50}, {60, 20}, {{0, 0, 40, 50}, {40, 0, 80, 50}, {80, 0, 200, 50}}},
		FBoxCase{"PaddingAndAlignment",
			[] {
				// Padding is 5 at the sides and 2 above and below, so the right-aligned child ends
				// at 100 - 5 = 95 and its slot is 2 + 10 + 2 = 14 high. The second slot starts at
				// 14, and its bottom alignment changes nothing because an auto slot is exactly as
				// high as its child.
				return SNew(SVerticalBox)
					+ SVerticalBox::Slot().AutoHeight().Padding(5.f, 2.f).HAlign(HAlign_Right)[Spacer(30, 10)]
					+ SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Center).VAlign(VAlign_Bottom)[Spacer(20, 10)];
			},
			{100, 100}, {40, 24}, {{65, 2, 95, 12}, {40, 14, 60, 24}}},
		FBoxCase{"CollapsedTakesNoSpaceHiddenKeepsIt",
			[] {
				// Only two rectangles come back for three slots: the collapsed 30 vanishes from
				// both the desired width and the list, while the hidden 20 still pushes the last
				// child to 20.
				return SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth()[SNew(SSpacer).Size(FVector2D(30, 5)).Visibility(EVisibility::Collapsed)]
					+ SHorizontalBox::Slot().AutoWidth()[SNew(SSpacer).Size(FVector2D(20, 5)).Visibility(EVisibility::Hidden)]
					+ SHorizontalBox::Slot().AutoWidth()[Spacer(10, 5)];
			},
			{100, 5}, {30, 5}, {{0, 0, 20, 5}, {20, 0, 30, 5}}},
		FBoxCase{"MaxWidthLimitsFill",
			[] {
				// Each slot's share is 100. The first is capped at 50, and the 50 it gives up is
				// not handed to the second, which ends at 150 of 200.
				return SNew(SHorizontalBox) + SHorizontalBox::Slot().FillWidth(1.f).MaxWidth(50.f)[Spacer(10, 10)]
					+ SHorizontalBox::Slot().FillWidth(1.f)[Spacer(10, 10)];
			},
			{200, 10}, {20, 10}, {{0, 0, 50, 10}, {50, 0, 150, 10}}},
		FBoxCase{"FillGetsNothingWhenAutoOverflows",
			[] {
				// The auto slot keeps its 150 in an area of 100, so the space left to fill is
				// clamped to zero instead of going negative. The fill slot still gets a rectangle,
				// of no width, at 150.
				return SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth()[Spacer(150, 10)]
					+ SHorizontalBox::Slot().FillWidth(1.f)[Spacer(10, 10)];
			},
			{100, 10}, {160, 10}, {{0, 0, 150, 10}, {150, 0, 150, 10}}},
		FBoxCase{"ContentSlotKeepsItsWidthAndShrinksWhenTooNarrow",
			[] {
				TSharedRef<SHorizontalBox> Box = SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth()[Spacer(20, 10)]
					+ SHorizontalBox::Slot()[Spacer(100, 10)] + SHorizontalBox::Slot().AutoWidth()[Spacer(20, 10)];
				// The arguments are grow and shrink. The three slots want 140 in 100, and only
				// this one may shrink, so it absorbs the missing 40 and becomes 60 wide.
				Box->GetSlot(1).SetSizeToContent(0.f, 1.f);
				return Box;
			},
			{100, 10}, {140, 10}, {{0, 0, 20, 10}, {20, 0, 80, 10}, {80, 0, 100, 10}}},
		FBoxCase{"ContentSlotWithoutGrowStaysAtItsWidth",
			[] {
				TSharedRef<SHorizontalBox> Box = SNew(SHorizontalBox) + SHorizontalBox::Slot()[Spacer(100, 10)]
					+ SHorizontalBox::Slot().AutoWidth()[Spacer(20, 10)];
				// With grow at 0 the spare 180 stays unused: the slot remains 100 wide and the
				// next one follows directly at 100.
				Box->GetSlot(0).SetSizeToContent(0.f, 1.f);
				return Box;
			},
			{300, 10}, {120, 10}, {{0, 0, 100, 10}, {100, 0, 120, 10}}},
		FBoxCase{"OverlayStacksWithOwnAlignment",
			[] {
				// The second child's padded box is 60 by 40, which sets the desired size. Centred
				// in 100 by 60, the child itself lands at (100 - 40) / 2 = 30 and (60 - 20) / 2 =
				// 20.
				return SNew(SOverlay) + SOverlay::Slot()[Spacer(10, 10)]
					+ SOverlay::Slot().HAlign(HAlign_Center).VAlign(VAlign_Center).Padding(10.f)[Spacer(40, 20)];
			},
			{100, 60}, {60, 40}, {{0, 0, 100, 60}, {30, 20, 70, 40}}},
		FBoxCase{"CanvasAnchorsOffsetsAlignment",
			[] {
				// With a point anchor the offset means position and size: 40 by 20 centred on
				// (100, 50). With stretched anchors the same four numbers are insets from the
				// edges. With AutoSize the child's 30 by 12 replaces the size, and alignment 1
				// puts its right edge at 200 - 5 = 195.
				return SNew(SConstraintCanvas)
					+ SConstraintCanvas::Slot().Anchors(FAnchors(0.5f, 0.5f)).Offset(FMargin(0, 0, 40, 20)).Alignment(FVector2D(0.5, 0.5))[Spacer(1, 1)]
					+ SConstraintCanvas::Slot().Anchors(FAnchors(0, 0, 1, 1)).Offset(FMargin(10, 5, 10, 5))[Spacer(1, 1)]
					+ SConstraintCanvas::Slot().Anchors(FAnchors(1, 0)).Offset(FMargin(-5, 0, 0, 0)).AutoSize(true).Alignment(FVector2D(1, 0))[Spacer(30, 12)];
			},
			{200, 100}, {40, 20}, {{80, 40, 120, 60}, {10, 5, 190, 95}, {165, 0, 195, 12}}}),
	[](const ::testing::TestParamInfo<FBoxCase>& Info) { return FString(Info.param.Name); });

// Setup changes the box after construction and before the prepass; Content is the size of the
// spacer inside it.
struct FSizeBoxCase
{
	const char* Name;
	TFunction<void(SBox&)> Setup;
	FVector2D Content;
	FVector2D Desired;
};

class SizeBoxLimits : public ::testing::TestWithParam<FSizeBoxCase>
{
};

TEST_P(SizeBoxLimits, DesiredSize)
{
	const FSizeBoxCase& C = GetParam();
	TSharedRef<SBox> Box = SNew(SBox)[Spacer(C.Content.X, C.Content.Y)];
	// Limits have to be set before the prepass, which stores the desired size that is compared.
	C.Setup(*Box);
	Box->SlatePrepass();
	EXPECT_EQ(Box->GetDesiredSize(), C.Desired);
}

// Padding of 5 on all sides adds 10 to both dimensions. A minimum aspect ratio of 2 keeps the
// height of 40 and raises the width to 80.
INSTANTIATE_TEST_SUITE_P(SBox, SizeBoxLimits,
	::testing::Values(FSizeBoxCase{"Content", [](SBox&) {}, {30, 40}, {30, 40}},
		FSizeBoxCase{"OverrideWinsOverEverything",
			[](SBox& B) {
				// The override of 100 is not cut down by the maximum of 50; the height has no
				// override and stays at the content's 40.
				B.SetWidthOverride(100.f);
				B.SetMaxDesiredWidth(50.f);
			},
			{30, 40}, {100, 40}},
		FSizeBoxCase{"MinRaises", [](SBox& B) { B.SetMinDesiredHeight(60.f); }, {30, 40}, {30, 60}},
		FSizeBoxCase{"MaxLowers", [](SBox& B) { B.SetMaxDesiredWidth(20.f); }, {30, 40}, {20, 40}},
		FSizeBoxCase{"MaxBelowMinWins",
			[](SBox& B) {
				// The maximum is applied last: 30 is raised to 50 and then lowered to 20.
				B.SetMinDesiredWidth(50.f);
				B.SetMaxDesiredWidth(20.f);
			},
			{30, 40}, {20, 40}},
		FSizeBoxCase{"PaddingCounts", [](SBox& B) { B.SetPadding(FMargin(5.f)); }, {30, 40}, {40, 50}},
		FSizeBoxCase{"MinAspectWidens", [](SBox& B) { B.SetMinAspectRatio(2.f); }, {30, 40}, {80, 40}}),
	[](const ::testing::TestParamInfo<FSizeBoxCase>& Info) { return FString(Info.param.Name); });

TEST(SBox, AlignsContentNarrowerThanItsOverrideAndShrinksWiderContent)
{
	struct FCase
	{
		EHorizontalAlignment Align;
		double ContentWidth;
		double Offset;
		double Width;
	};
	// In a box of 100, content of 30 starts at 70 when right-aligned and at 35 when centred.
	// Content of 140 is narrowed to 100 at offset 0, rather than starting at -40.
	for (const FCase& C : {FCase{HAlign_Right, 30, 70, 30}, FCase{HAlign_Center, 30, 35, 30}, FCase{HAlign_Fill, 30, 0, 100},
			 FCase{HAlign_Right, 140, 0, 100}})
	{
		SCOPED_TRACE(int32(C.Align));
		TSharedRef<SBox> Box = SNew(SBox).HAlign(C.Align)[Spacer(C.ContentWidth, 10)];
		Box->SetWidthOverride(100.f);
		Box->SlatePrepass();
		EXPECT_EQ(Box->GetDesiredSize().X, 100.0);
		FArrangedChildren Arranged(EVisibility::Visible);
		Box->ArrangeChildren(FGeometry::MakeRoot({100, 10}, FSlateLayoutTransform()), Arranged);
		ASSERT_EQ(Arranged.Num(), 1);
		EXPECT_NEAR(Arranged[0].Geometry.GetAbsolutePosition().X, C.Offset, 1e-6);
		EXPECT_NEAR(Arranged[0].Geometry.GetLocalSize().X, C.Width, 1e-6);
	}
}

TEST(SlateGeometry, RenderTransformMovesHitAndPaintNotLayout)
{
	TSharedRef<SSpacer> Child = Spacer(20, 20);
	// Scale comes before translation, so the child's 20 by 20 area is drawn from (100, 0) to (140,
	// 40).
	Child->SetRenderTransform(FSlateRenderTransform(2.f, FVector2D(100.0, 0.0)));
	// Left and top alignment keep the child at 20 by 20; a filling slot would stretch it to the
	// root's 300.
	TSharedRef<SOverlay> Root = SNew(SOverlay) + SOverlay::Slot().HAlign(HAlign_Left).VAlign(VAlign_Top)[Child];
	Root->SlatePrepass();
	EXPECT_EQ(Root->GetDesiredSize(), FVector2D(20, 20)) << "layout ignores the render transform";

	FArrangedChildren Arranged(EVisibility::Visible);
	Root->ArrangeChildren(FGeometry::MakeRoot({300, 300}, FSlateLayoutTransform()), Arranged);
	ASSERT_EQ(Arranged.Num(), 1);
	const FGeometry& G = Arranged[0].Geometry;
	// (10, 10) lies in the layout rectangle but not where the child is drawn. (130, 30) maps back
	// to local (15, 15) and hits.
	EXPECT_FALSE(G.IsUnderLocation({10, 10}));
	EXPECT_TRUE(G.IsUnderLocation({130, 30}));
	EXPECT_EQ(G.GetRenderBoundingRect(), FSlateRect(100, 0, 140, 40));
	EXPECT_EQ(G.GetLayoutBoundingRect(), FSlateRect(0, 0, 20, 20));
}

TEST(SlateGeometry, RotationAboutPivotAndInverse)
{
	const FGeometry Root = FGeometry::MakeRoot({100, 50}, FSlateLayoutTransform(2.f, FVector2D(10, 10)));
	// The pivot is a fraction of the size, so {0.5, 0.5} is local (50, 25), which the layout
	// transform puts at (110, 60).
	const FGeometry Turned = Root.MakeRenderTransformed(FSlateRenderTransform::Make(FVector2D::UnitVector, FVector2D::ZeroVector, 90.f, {}), {0.5, 0.5});
	// The centre stays where it was; a corner moves a quarter turn around it.
	EXPECT_TRUE(Turned.LocalToAbsolute({50, 25}).Equals(Root.LocalToAbsolute({50, 25}), 1e-3));
	const FVector2D P = Turned.LocalToAbsolute({0, 0});
	EXPECT_TRUE(Turned.AbsoluteToLocal(P).Equals({0, 0}, 1e-3));
	// Guards against a rotation that does nothing, which would pass the two checks above.
	EXPECT_FALSE(P.Equals(Root.LocalToAbsolute({0, 0}), 1.0));
}

TEST(SlateInvalidation, SettersInvalidateOnlyOnChange)
{
	TSharedRef<SBox> Box = SNew(SBox)[Spacer(1, 1)];
	// Counts are compared with a start value because building the box may already have invalidated
	// it.
	const int32 Start = Box->GetInvalidationCount();
	const int32 LayoutStart = Box->GetLayoutInvalidationCount();
	const uint64 Serial = SWidget::GetGlobalInvalidationSerial();
	Box->SetWidthOverride(10.f);
	// Of the three setter calls only the first changes a value: this one repeats the width, and
	// the next sets the visibility the box already has. Hence exactly one invalidation.
	Box->SetWidthOverride(10.f);
	Box->SetVisibility(EVisibility::Visible);
	EXPECT_EQ(Box->GetInvalidationCount(), Start + 1);
	EXPECT_EQ(Box->GetLayoutInvalidationCount(), LayoutStart + 1);
	EXPECT_NE(SWidget::GetGlobalInvalidationSerial(), Serial);
	Box->SetRenderOpacity(0.5f);
	EXPECT_EQ(Box->GetLayoutInvalidationCount(), LayoutStart + 1) << "opacity is paint only";
}
