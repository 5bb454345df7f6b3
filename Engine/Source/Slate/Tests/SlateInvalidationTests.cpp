// Cost that follows change, checked by what it must not break: a changed
// widget is measured and arranged again with its ancestors and nothing else,
// a collapsed subtree that changed meanwhile is measured anew when shown, a
// widget taken out of the tree is neither hit nor found, and only widgets the
// paint reaches tick.

#include "SlateWidgetTestSupport.h"

#include "Internationalization/Internationalization.h"
#include "Internationalization/TextLocalizationManager.h"

#include "Widgets/Layout/SLayoutWidgets.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
/** A box that counts its measures, arrangements and ticks. */
class SCountingBox : public SBox
{
public:
	void Tick(const FGeometry&, const double, const float) override { ++Ticks; }
	void ResetCounts() { Measures = Arranges = Ticks = 0; }

	// Mutable because the measuring and arranging overrides that count are const.
	mutable int32 Measures = 0;
	mutable int32 Arranges = 0;
	int32 Ticks = 0;

protected:
	FVector2D ComputeDesiredSize(float Scale) const override
	{
		// Counts real calls only: when the framework reuses a cached size it does not get here, so
		// a count of 0 means no new measure.
		++Measures;
		return SBox::ComputeDesiredSize(Scale);
	}
	void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override
	{
		++Arranges;
		SBox::OnArrangeChildren(AllottedGeometry, ArrangedChildren);
	}
};

// Left alignment lets the content keep its own desired width instead of being stretched to the
// box. Tests rely on this when they compare a text's painted size with its desired size.
TSharedRef<SCountingBox> Counting(const TSharedRef<SWidget>& Content)
{
	TSharedRef<SCountingBox> Box = SNew(SCountingBox).HAlign(HAlign_Left)[Content];
	return Box;
}

class SlateInvalidationTest : public SlateWidgetTest
{
protected:
	static void Frame() { FSlateApplication::Get().Tick(0.016f); }
	// Looks for a text element whose whole string matches in the window's current draw list, so it
	// tells what was painted, not what a widget holds.
	static bool Painted(const TSharedRef<SWindow>& Window, const FString& Text)
	{
		for (const FSlateDrawElement& E : Window->GetElementList().GetDrawElements())
		{
			if (E.GetElementType() == EElementType::ET_Text && E.GetText() == Text)
			{
				return true;
			}
		}
		return false;
	}
	/** Whether a hit test at the point goes through the widget. */
	static bool Hits(const FVector2D& Point, const TSharedRef<SWidget>& Widget)
	{
		// The path runs from the window down to the deepest widget hit, so a container counts as
		// hit when one of its children is.
		return FSlateApplication::Get().LocateWindowUnderMouse(Point).ContainsWidget(Widget.get());
	}
};
} // namespace

TEST_F(SlateInvalidationTest, AChangedTextIsMeasuredAndArrangedAgainWithItsAncestorsOnly)
{
	TSharedRef<STextBlock> TextA = SNew(STextBlock).Text(FText::FromString("Low"));
	TSharedRef<STextBlock> TextB = SNew(STextBlock).Text(FText::FromString("Off"));
	TSharedRef<SCountingBox> RowA = Counting(TextA);
	TSharedRef<SCountingBox> RowB = Counting(TextB);
	TSharedRef<SCountingBox> List = SNew(SCountingBox)[SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[RowA] + SVerticalBox::Slot().AutoHeight()[RowB]];
	TSharedRef<SWindow> Window = Show(List);
	// Lets the first layout happen, so the counts reset below start from a settled tree.
	Frame();
	const FVector2D OldSize = TextA->GetDesiredSize();
	const int32 Paints = FSlateApplication::Get().GetPaintCount();
	for (const TSharedRef<SCountingBox>& Box : {RowA, RowB, List})
	{
		Box->ResetCounts();
	}

	Frame();
	// Counts cannot be negative, so a sum of 0 means that each one is 0.
	EXPECT_EQ(RowA->Measures + RowA->Arranges + List->Measures + List->Arranges, 0) << "an unchanged frame neither measures nor arranges";
	EXPECT_EQ(FSlateApplication::Get().GetPaintCount(), Paints) << "nor paints";

	TextA->SetText(FText::FromString("Ultra High"));
	Frame();
	EXPECT_EQ(RowA->Measures, 1) << "the changed row";
	EXPECT_EQ(List->Measures, 1) << "its ancestor";
	EXPECT_EQ(RowA->Arranges, 1);
	EXPECT_EQ(List->Arranges, 1);
	EXPECT_EQ(RowB->Measures, 0) << "the row beside it did not change";
	// The longer text makes RowA wider but not taller, so RowB, stacked below it, keeps its
	// offset. A change in RowA's height would move RowB.
	EXPECT_EQ(RowB->Arranges, 0) << "and keeps its place, so its arrangement holds";
	EXPECT_GT(TextA->GetDesiredSize().X, OldSize.X);
	EXPECT_EQ(TextA->GetCachedGeometry().GetLocalSize(), TextA->GetDesiredSize()) << "painted at its new size";
	// The box sets no size of its own, so its desired size has to follow the text's; a stale
	// cached size in the box would show here.
	EXPECT_EQ(RowA->GetDesiredSize(), TextA->GetDesiredSize());
	EXPECT_TRUE(Painted(Window, "Ultra High"));
	EXPECT_FALSE(Painted(Window, "Low"));
}

TEST_F(SlateInvalidationTest, ACollapsedRowTakesNoRoomAndShowsWhatChangedInsideItWhenShownAgain)
{
	TSharedRef<STextBlock> TextA = SNew(STextBlock).Text(FText::FromString("First"));
	TSharedRef<STestWidget> RowB = Test("B", FVector2D(100, 40));
	TSharedRef<SCountingBox> RowA = Counting(TextA);
	Show(SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[RowA] + SVerticalBox::Slot().AutoHeight()[RowB]);
	Frame();
	// Kept for the whole test: the text stays on one line, so its height is the same for the
	// longer string set later.
	const double RowAHeight = RowA->GetDesiredSize().Y;
	ASSERT_GT(RowAHeight, 0.0);
	EXPECT_EQ(RowB->GetCachedGeometry().GetAbsolutePosition(), FVector2D(0, RowAHeight));
	EXPECT_TRUE(Hits(FVector2D(10, RowAHeight + 10), RowB));

	RowA->SetVisibility(EVisibility::Collapsed);
	Frame();
	EXPECT_EQ(RowB->GetCachedGeometry().GetAbsolutePosition(), FVector2D(0, 0)) << "collapsed takes no room";
	EXPECT_TRUE(Hits(FVector2D(10, 10), RowB)) << "and the row below is hit where it now is";
	// TextA was not collapsed itself, but a collapsed ancestor takes everything below it out of
	// the searchable tree.
	EXPECT_FALSE(FSlateApplication::Get().FindPathToWidget(TextA).IsValid());

	// Changed while collapsed: nothing measures it then, so showing it must.
	TextA->SetText(FText::FromString("A much longer first row"));
	// A whole frame passes while the row is still collapsed. The change must survive it, or the
	// row would come back with the size measured for "First".
	Frame();
	RowA->SetVisibility(EVisibility::Visible);
	Frame();
	EXPECT_EQ(RowA->GetDesiredSize(), TextA->GetDesiredSize());
	EXPECT_EQ(TextA->GetCachedGeometry().GetLocalSize(), TextA->GetDesiredSize()) << "shown at the size of its new text";
	EXPECT_EQ(RowB->GetCachedGeometry().GetAbsolutePosition(), FVector2D(0, RowAHeight)) << "back below it";
	EXPECT_TRUE(Hits(FVector2D(10, 10), TextA));

	// Hidden keeps its room; bound visibility is read every frame.
	bool bShown = false;
	// bShown is captured by reference, so flipping the local below changes the result without any
	// call on the widget.
	RowA->SetVisibility(TAttribute<EVisibility>::CreateLambda([&bShown] { return bShown ? EVisibility::Visible : EVisibility::Hidden; }));
	Frame();
	EXPECT_EQ(RowB->GetCachedGeometry().GetAbsolutePosition(), FVector2D(0, RowAHeight)) << "hidden keeps its room";
	EXPECT_FALSE(Hits(FVector2D(10, 10), RowA)) << "but is not hit";
	bShown = true;
	Frame();
	EXPECT_TRUE(Hits(FVector2D(10, 10), TextA)) << "the bound value was read without anything invalidating";
}

TEST_F(SlateInvalidationTest, AWidgetTakenOutOfTheTreeIsNeitherHitNorFound)
{
	TSharedRef<STestWidget> Top = Test("Top", FVector2D(100, 40));
	TSharedRef<STestWidget> Below = Test("Below", FVector2D(100, 40));
	TSharedRef<SVerticalBox> Box = SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[Top] + SVerticalBox::Slot().AutoHeight()[Below];
	Show(Box);
	Frame();
	FSlateApplication& App = FSlateApplication::Get();
	ASSERT_TRUE(Hits(FVector2D(10, 10), Top));
	// Focus has to succeed here, so that the refusal after the removal can be put down to the
	// removal.
	ASSERT_TRUE(App.SetUserFocus(0, Top));

	Box->RemoveSlot(Top);
	// Asked before any frame ran: the look-ups see the change at once.
	EXPECT_FALSE(Hits(FVector2D(10, 10), Top));
	EXPECT_TRUE(Hits(FVector2D(10, 10), Below)) << "what was below moved up into its place";
	// Below filled 40 to 80 and now fills 0 to 40, so nothing is left at a height of 50.
	EXPECT_FALSE(Hits(FVector2D(10, 50), Below)) << "and left its old place";
	EXPECT_FALSE(App.FindPathToWidget(Top).IsValid());
	EXPECT_FALSE(App.SetUserFocus(0, Top)) << "a widget out of the tree takes no focus";
	TakeEvents();
	App.ProcessMouseButtonDownEvent(Mouse(FVector2D(10, 10)));
	EXPECT_THAT(TakeEvents(), ::testing::Contains(FString("Below:Down")));

	// Put back elsewhere: found there, and hit there.
	Box->AddSlot().AutoHeight()[Top];
	// The new slot is added at the end, so Top now lies under Below, from 40 to 80. Again no frame
	// has run in between.
	EXPECT_TRUE(Hits(FVector2D(10, 50), Top));
	const FWidgetPath Path = App.FindPathToWidget(Top);
	ASSERT_TRUE(Path.IsValid());
	EXPECT_EQ(Path.GetLastWidget().Geometry.GetAbsolutePosition(), FVector2D(0, 40));
}

TEST_F(SlateInvalidationTest, OnlyWidgetsThePaintReachesTick)
{
	// Rows 40 high in a 100 high view: rows 0 to 2 are painted, the rest are scrolled away.
	TSharedRef<SScrollBox> Scroll = SNew(SScrollBox).IsFocusable(false);
	TArray<TSharedRef<SCountingBox>> Rows;
	// Ten rows of 40 make 400 of content in a view of 100, so the offset can go up to 300 and the
	// 250 used below is within range.
	for (int32 I = 0; I < 10; ++I)
	{
		Rows.Add(Counting(Test("Row", FVector2D(100, 40), false)));
		Scroll->AddSlot()[Rows.Last()];
	}
	TSharedRef<SCountingBox> Hidden = Counting(Test("Hidden", FVector2D(20, 20), false));
	Hidden->SetVisibility(EVisibility::Hidden);
	Show(SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[Hidden] + SVerticalBox::Slot().AutoHeight()[SNew(SBox).HeightOverride(100)[Scroll]]);
	Frame();
	// Reads each row's ticks and resets its counts, so a call reports only what happened since the
	// previous one.
	auto Ticks = [&Rows] {
		TArray<int32> Out;
		for (const TSharedRef<SCountingBox>& Row : Rows)
		{
			Out.Add(Row->Ticks);
			Row->ResetCounts();
		}
		return Out;
	};
	// Throws away the ticks of the first frame, so that the next call covers exactly one frame.
	Ticks();
	Frame();
	// Row 2 spans 80 to 120 and is only partly inside the view of 0 to 100, but it still ticks.
	EXPECT_EQ(Ticks(), (TArray<int32>{1, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
	EXPECT_EQ(Hidden->Ticks, 0) << "a hidden widget is not painted, so it does not tick";

	Scroll->SetScrollOffset(250.f);
	Frame();
	// The view is now 250 to 350. Row 6 (240 to 280) and row 8 (320 to 360) are cut by its edges
	// and still tick, while row 9 starts at 360, outside it.
	EXPECT_EQ(Ticks(), (TArray<int32>{0, 0, 0, 0, 0, 0, 1, 1, 1, 0})) << "rows scrolled into view tick from the frame that shows them";

	Hidden->SetVisibility(EVisibility::Visible);
	Frame();
	// Hidden is not in Rows, so its count is never reset; 1 covers every frame so far.
	EXPECT_EQ(Hidden->Ticks, 1);

	// A bound text scrolled away keeps its value current, so it shows the right one when it comes back.
	FString Value = "Low";
	TSharedRef<STextBlock> Bound = SNew(STextBlock).Text_Lambda([&Value] { return FText::FromString(Value); });
	// At offset 250 row 0 is out of view, so the bound text is put in a place the paint does not
	// reach.
	Rows[0]->SetContent(Bound);
	Frame();
	Value = "Epic";
	Frame();
	TSharedRef<STextBlock> Fresh = SNew(STextBlock).Text(FText::FromString("Epic"));
	// Fresh is not in any window, so no frame would measure it; the explicit prepass gives a
	// reference size for "Epic".
	Fresh->SlatePrepass();
	EXPECT_EQ(Bound->GetDesiredSize(), Fresh->GetDesiredSize()) << "measured while out of view: the list's length stays right";
	Scroll->SetScrollOffset(0.f);
	Frame();
	EXPECT_TRUE(Painted(FSlateApplication::Get().GetTopLevelWindows()[0], "Epic"));
}

TEST_F(SlateInvalidationTest, ANewLanguageIsMeasuredAnewEverywhere)
{
	FTextLocalizationManager& Loc = FTextLocalizationManager::Get();
	// The namespace, key and source text match those of the NSLOCTEXT below, which is how the
	// translation is tied to that text.
	ASSERT_TRUE(Loc.AddDisplayString("de", "InvalidationTest", "Play", "Play", "Jetzt spielen"));
	TSharedRef<STextBlock> Text = SNew(STextBlock).Text(NSLOCTEXT("InvalidationTest", "Play", "Play"));
	TSharedRef<SWindow> Window = Show(SNew(SBox).HAlign(HAlign_Left)[Text]);
	Frame();
	const double EnglishWidth = Text->GetDesiredSize().X;

	// Nothing tells the text itself: the language changes under it.
	ASSERT_TRUE(FInternationalization::Get().SetCurrentCulture("de"));
	Frame();
	const bool bShown = Painted(Window, "Jetzt spielen");
	// Reads the arranged width rather than the desired one, so it shows that the new measure
	// reached the layout too. Left alignment keeps the box from stretching the text.
	const double GermanWidth = Text->GetCachedGeometry().GetLocalSize().X;
	// The culture and the display strings are shared by the whole process, so they are put back
	// before the results are checked. Both results had to be read while German was still active.
	FInternationalization::Get().SetCurrentCulture("en");
	Loc.ClearDisplayStrings("de");
	EXPECT_TRUE(bShown);
	EXPECT_GT(GermanWidth, EnglishWidth) << "laid out at the width of the translation";
}
