/*
 * Paints small widget trees into an element list and checks the recorded elements: their layers,
 * tints, effects, clip rectangles and bounds. Nothing is rendered. PaintRoot does the prepass and
 * then paints from layer 0 with the root's own bounds as the culling rectangle; the last test adds
 * elements directly, without widgets.
 */
#include "Widgets/SBoxPanel.h"
#include "Widgets/SBoxWidgets.h"
#include "Widgets/SOverlay.h"

#include <gtest/gtest.h>

namespace
{
FSlateWindowElementList PaintRoot(const TSharedRef<SWidget>& Root, FVector2D Size)
{
	// Painting arranges children from their desired sizes, so the prepass comes first.
	Root->SlatePrepass();
	FSlateWindowElementList List;
	const FGeometry G = FGeometry::MakeRoot(Size, FSlateLayoutTransform());
	Root->Paint(FPaintArgs(), G, G.GetLayoutBoundingRect(), List, 0, FWidgetStyle(), true);
	return List;
}
} // namespace

TEST(SlatePaint, OverlaySlotsDrawAboveEarlierOnesWithTintAndEffects)
{
	// Widgets take the brush by address, so it has to outlive them.
	static const FSlateColorBrush White(FLinearColor::White);
	TSharedRef<SBorder> Back = SNew(SBorder).BorderImage(&White).BorderBackgroundColor(FLinearColor(1, 0, 0));
	TSharedRef<SImage> Front = SNew(SImage).Image(&White).ColorAndOpacity(FLinearColor(0, 0, 1));
	TSharedRef<SOverlay> Root = SNew(SOverlay) + SOverlay::Slot()[Back] + SOverlay::Slot()[Front];
	// Set on the root only, yet expected in the alpha of both children, which shows that opacity
	// is inherited.
	Root->SetRenderOpacity(0.5f);
	// Being disabled is recorded as a draw effect; the blue tint itself stays unchanged.
	Front->SetEnabled(false);
	const FSlateWindowElementList List = PaintRoot(Root, {100, 50});
	const TArray<const FSlateDrawElement*> Sorted = List.GetSortedDrawElements();
	ASSERT_EQ(Sorted.size(), 2u);
	EXPECT_LT(Sorted[0]->GetLayer(), Sorted[1]->GetLayer());
	EXPECT_EQ(Sorted[0]->GetTint(), FLinearColor(1, 0, 0, 0.5f)) << "brush tint times background colour times opacity";
	EXPECT_EQ(Sorted[1]->GetTint(), FLinearColor(0, 0, 1, 0.5f));
	EXPECT_EQ(Sorted[1]->GetDrawEffects(), ESlateDrawEffect::DisabledEffect);
	EXPECT_EQ(Sorted[0]->GetRenderBoundingRect(), FSlateRect(0, 0, 100, 50));
}

TEST(SlatePaint, ClippingWidgetsClipAndCullTheirChildren)
{
	static const FSlateColorBrush White(FLinearColor::White);
	TSharedRef<SVerticalBox> Column = SNew(SVerticalBox);
	for (int32 I = 0; I < 10; ++I)
	{
		Column->AddSlot().AutoHeight()[SNew(SImage).Image(&White).DesiredSizeOverride(FVector2D(20, 30))];
	}
	// Rows are 30 high, so the first spans 0 to 30 and the second 30 to 60, crossing the limit of
	// 50. The third starts at 60 and is culled, which leaves two elements.
	TSharedRef<SBox> Clip = SNew(SBox).HeightOverride(50.f).VAlign(VAlign_Top)[Column];
	Clip->SetClipping(EWidgetClipping::ClipToBounds);
	// The auto-height slot gives the box its own 50; as the root it would be stretched to the full
	// 300.
	const FSlateWindowElementList List = PaintRoot(SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[Clip], {20, 300});
	ASSERT_EQ(List.GetDrawElements().size(), 2u) << "rows below the clip are not painted";
	for (const FSlateDrawElement& E : List.GetDrawElements())
	{
		// The clip is optional and has to be present before it is dereferenced below.
		ASSERT_TRUE(E.GetClip().has_value());
		EXPECT_EQ(*E.GetClip(), FSlateRect(0, 0, 20, 50));
	}
}

TEST(SlatePaint, LinesAndGradientsKeepTheirData)
{
	FSlateWindowElementList List;
	const FGeometry G = FGeometry::MakeRoot({10, 10}, FSlateLayoutTransform(2.f, FVector2D(5, 5)));
	// Added first but on layer 3, so sorting has to move it behind the gradient on layer 1. Its
	// points become 0 * 2 + 5 = 5 and 10 * 2 + 5 = 25 in absolute units.
	FSlateDrawElement::MakeLines(List, 3, G.ToPaintGeometry(), {{0, 0}, {10, 10}}, ESlateDrawEffect::None, FLinearColor::Red, true, 2.f);
	FSlateDrawElement::MakeGradient(List, 1, G.ToPaintGeometry(), {{{0, 0}, FLinearColor::Black}, {{10, 0}, FLinearColor::White}}, Orient_Vertical);
	const TArray<const FSlateDrawElement*> Sorted = List.GetSortedDrawElements();
	EXPECT_EQ(Sorted[0]->GetElementType(), EElementType::ET_Gradient);
	EXPECT_EQ(Sorted[1]->GetPoints().size(), 2u);
	EXPECT_EQ(Sorted[1]->GetRenderBoundingRect(), FSlateRect(5, 5, 25, 25)) << "local units through the layout scale";
}
