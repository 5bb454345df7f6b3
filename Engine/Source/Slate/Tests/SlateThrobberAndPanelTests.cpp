// The circular throbber (its size, its pieces, their turn over a period) and
// the slotless children a panel that places its children itself keeps.

#include "SlateWidgetTestSupport.h"

#include "Layout/ArrangedWidget.h"
#include "Layout/Children.h"
#include "Rendering/DrawElements.h"
#include "Widgets/Images/SThrobber.h"

namespace
{
/** Places its children in a row, each at its desired size. */
class SRowOfChildren : public SPanel
{
public:
	SLATE_BEGIN_ARGS(SRowOfChildren) {}
	SLATE_END_ARGS()

	SRowOfChildren() : Children(this) {}
	void Construct(const FArguments&) {}
	FChildren* GetChildren() override { return &Children; }
	TSlotlessChildren<STestWidget> Children;

protected:
	FVector2D ComputeDesiredSize(float) const override
	{
		FVector2D Size(0, 0);
		for (int32 Index = 0; Index < Children.Num(); ++Index)
		{
			Size.X += Children[Index]->GetDesiredSize().X;
			Size.Y = FMath::Max(Size.Y, Children[Index]->GetDesiredSize().Y);
		}
		return Size;
	}
	void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override
	{
		double X = 0.0;
		for (int32 Index = 0; Index < Children.Num(); ++Index)
		{
			const TSharedRef<STestWidget> Child = Children[Index];
			ArrangedChildren.AddWidget(FArrangedWidget(Child, AllottedGeometry.MakeChild(FVector2D(X, 0.0), Child->GetDesiredSize())));
			X += Child->GetDesiredSize().X;
		}
	}
};

TArray<FSlateRect> PieceRects(const SWindow& Window)
{
	TArray<FSlateRect> Rects;
	for (const FSlateDrawElement& Element : Window.GetElementList().GetDrawElements())
	{
		if (Element.GetElementType() == EElementType::ET_Box)
		{
			Rects.push_back(Element.GetRenderBoundingRect());
		}
	}
	return Rects;
}
} // namespace

TEST_F(SlateWidgetTest, ACircularThrobberTurnsItsPiecesOncePerPeriod)
{
	FSlateBrush Piece;
	Piece.ImageSize = FVector2D(6, 6);
	TSharedRef<SCircularThrobber> Throbber = SNew(SCircularThrobber).NumPieces(8).Period(0.9f).Radius(14.f).PieceImage(&Piece).ColorAndOpacity(FLinearColor(1.f, 0.f, 0.f));
	TSharedRef<SWindow> Window = Show(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[Throbber]);
	FSlateApplication::Get().Tick(0.f);
	EXPECT_EQ(Throbber->GetDesiredSize(), FVector2D(28, 28));

	TArray<FSlateRect> Rects = PieceRects(*Window);
	ASSERT_EQ(Rects.Num(), 8);
	// The first piece, an eighth of the brush, at the top of the circle (its centre 11 above the middle).
	EXPECT_NEAR(Rects[0].GetCenter().X, 14.0, 1e-4);
	EXPECT_NEAR(Rects[0].GetCenter().Y, 3.0, 1e-4);
	EXPECT_NEAR(Rects[0].GetSize().X, 0.75, 1e-4);
	EXPECT_NEAR(Rects[7].GetSize().X, 6.0, 1e-4) << "the last piece at the brush's size";
	for (const FSlateDrawElement& Element : Window->GetElementList().GetDrawElements())
	{
		EXPECT_EQ(Element.GetTint(), FLinearColor(1.f, 0.f, 0.f));
	}

	// Half a period later the first piece is at the bottom; a whole one, back at the top.
	FSlateApplication::Get().Tick(0.45f);
	Rects = PieceRects(*Window);
	ASSERT_EQ(Rects.Num(), 8);
	EXPECT_NEAR(Throbber->GetPhase(), 0.5f, 1e-5);
	EXPECT_NEAR(Rects[0].GetCenter().Y, 25.0, 1e-4);
	FSlateApplication::Get().Tick(0.45f);
	EXPECT_NEAR(PieceRects(*Window)[0].GetCenter().Y, 3.0, 1e-3);
}

TEST_F(SlateWidgetTest, SlotlessChildrenGiveTheirPanelItsChildrenAndParents)
{
	TSharedRef<SRowOfChildren> Row = SNew(SRowOfChildren);
	TSharedRef<STestWidget> A = Test("A", FVector2D(30, 10)), B = Test("B", FVector2D(20, 40)), C = Test("C", FVector2D(5, 5));
	EXPECT_EQ(Row->Children.Add(A), 0);
	EXPECT_EQ(Row->Children.Add(C), 1);
	EXPECT_EQ(Row->Children.Insert(B, 1), 1);
	EXPECT_EQ(Row->Children.Num(), 3);
	EXPECT_EQ(Row->Children.Find(C), 2);
	EXPECT_EQ(B->GetParentWidget(), TSharedPtr<SWidget>(Row));

	Show(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[Row]);
	FSlateApplication::Get().Tick(0.f);
	EXPECT_EQ(Row->GetDesiredSize(), FVector2D(55, 40));

	EXPECT_EQ(Row->Children.Remove(B), 1);
	EXPECT_FALSE(B->IsParentValid()) << "a removed child forgets its panel";
	EXPECT_EQ(Row->Children.Find(B), INDEX_NONE);
	FSlateApplication::Get().Tick(0.f);
	EXPECT_EQ(Row->GetDesiredSize(), FVector2D(35, 10)) << "the change laid the panel out again";
	Row->Children.RemoveAt(7); // out of range: nothing
	Row->Children.Empty();
	EXPECT_EQ(Row->Children.Num(), 0);
	EXPECT_FALSE(A->IsParentValid());
}
