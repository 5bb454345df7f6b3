// Scrolling: navigation through a long list, scrolling on focus changes,
// animated and instant scrolling over frames, the scroll bar, the wheel, the
// spatial search skipping what clipping hides, and the content's own search
// choosing what a sweep of everything would.

#include "SlateWidgetTestSupport.h"

#include "Framework/Application/NavigationSearch.h"
#include "Widgets/Layout/SLayoutWidgets.h"
#include "Widgets/SBoxPanel.h"

namespace
{
class SlateScrollTest : public SlateWidgetTest
{
protected:
	/** A scroll box holding a vertical box of Count focusable rows 40 high, as the menus build their lists. */
	TSharedRef<SScrollBox> MakeList(int32 Count, TArray<TSharedRef<STestWidget>>& OutRows, bool bRowsInABox = true)
	{
		TSharedRef<SScrollBox> Scroll = SNew(SScrollBox).IsFocusable(false);
		TSharedRef<SVerticalBox> Box = SNew(SVerticalBox);
		for (int32 I = 0; I < Count; ++I)
		{
			OutRows.push_back(SNew(STestWidget).Name("Row" + std::to_string(I)).Size(FVector2D(200, 40)));
			if (bRowsInABox)
			{
				Box->AddSlot().AutoHeight()[OutRows.back()];
			}
			else
			{
				Scroll->AddSlot()[OutRows.back()];
			}
		}
		if (bRowsInABox)
		{
			Scroll->AddSlot()[Box];
		}
		return Scroll;
	}
	/** A list of Count rows at the window's top left, laid out once. */
	TSharedRef<SScrollBox> ShowList(int32 Count, FVector2D Size, TArray<TSharedRef<STestWidget>>& OutRows)
	{
		TSharedRef<SScrollBox> Scroll = MakeList(Count, OutRows);
		LastWindow = Show(Placed(Scroll, Size), FVector2D(400, 400));
		Frame();
		return Scroll;
	}
	TSharedPtr<SWindow> LastWindow;
	/** The widget at the window's top left, at exactly this size. */
	static TSharedRef<SWidget> Placed(const TSharedRef<SWidget>& Widget, FVector2D Size)
	{
		return SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[SNew(SBox).WidthOverride(float(Size.X)).HeightOverride(float(Size.Y))[Widget]];
	}
	static void Frame(int32 Count = 1, float Dt = 1.f / 60.f)
	{
		for (int32 I = 0; I < Count; ++I)
		{
			FSlateApplication::Get().Tick(Dt);
		}
	}
	static bool Navigate(EUINavigation Direction) { return FSlateApplication::Get().NavigateFromWidget(0, Direction, ENavigationGenesis::Controller); }
	static TSharedPtr<SWidget> Focused() { return FSlateApplication::Get().GetUserFocusedWidget(0); }
	/** The widget's rectangle lies inside the scroll box's. */
	static bool IsInView(const TSharedRef<SWidget>& Widget, const TSharedRef<SScrollBox>& Scroll)
	{
		const FWidgetPath Path = FSlateApplication::Get().FindPathToWidget(Widget);
		const FWidgetPath ScrollPath = FSlateApplication::Get().FindPathToWidget(Scroll);
		if (!Path.IsValid() || !ScrollPath.IsValid())
		{
			return false;
		}
		const FSlateRect R = Path.GetLastWidget().Geometry.GetRenderBoundingRect();
		const FSlateRect V = ScrollPath.GetLastWidget().Geometry.GetRenderBoundingRect();
		return R.Top >= V.Top - 0.01f && R.Bottom <= V.Bottom + 0.01f;
	}
};
} // namespace

TEST_F(SlateScrollTest, NavigationWalksAThousandRowsScrollingEachIntoViewAndBack)
{
	// 1,000 rows of 40 in a 400 high list: row 10 starts exactly where the view ends, wholly out of sight.
	TArray<TSharedRef<STestWidget>> Rows;
	TSharedRef<SScrollBox> Scroll = ShowList(1000, FVector2D(300, 400), Rows);
	FSlateApplication& App = FSlateApplication::Get();
	ASSERT_TRUE(App.SetUserFocus(0, Rows[0]));
	// Row I spans 40 I .. 40 I + 40 of the content; in view, that lies within the offset's 400.
	auto RowInView = [&Scroll](int32 I) {
		const float Top = 40.f * float(I) - Scroll->GetScrollOffset();
		return Top >= -0.01f && Top + 40.f <= 400.01f;
	};
	for (int32 I = 1; I < 1000; ++I)
	{
		ASSERT_TRUE(Navigate(EUINavigation::Down)) << "stuck below row " << I - 1;
		ASSERT_EQ(Focused(), Rows[size_t(I)]) << I;
		ASSERT_TRUE(RowInView(I)) << "row " << I << " is focused but out of view";
	}
	EXPECT_TRUE(IsInView(Rows.back(), Scroll)) << "as laid out, too";
	EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), Scroll->GetScrollOffsetOfEnd());
	EXPECT_FLOAT_EQ(Scroll->GetScrollOffsetOfEnd(), 40.f * 1000.f - 400.f);
	EXPECT_FALSE(Navigate(EUINavigation::Down) && Focused() != Rows.back()) << "the last row has nothing below it";
	EXPECT_EQ(Focused(), Rows.back());
	for (int32 I = 998; I >= 0; --I)
	{
		ASSERT_TRUE(Navigate(EUINavigation::Up)) << "stuck above row " << I + 1;
		ASSERT_EQ(Focused(), Rows[size_t(I)]) << I;
		ASSERT_TRUE(RowInView(I)) << I;
	}
	EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 0.f);
}

TEST_F(SlateScrollTest, RowsThatAreTheScrollBoxesOwnSlotsNavigateTheSameWay)
{
	TArray<TSharedRef<STestWidget>> Rows;
	TSharedRef<SScrollBox> Scroll = MakeList(30, Rows, false);
	Scroll->SetNavigationDestination(EDescendantScrollDestination::TopOrLeft);
	Show(Placed(Scroll, FVector2D(300, 200)), FVector2D(400, 400));
	Frame();
	ASSERT_TRUE(FSlateApplication::Get().SetUserFocus(0, Rows[3]));
	ASSERT_TRUE(Navigate(EUINavigation::Down));
	EXPECT_EQ(Focused(), Rows[4]);
	EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 160.f) << "the navigation destination puts the row at the top";
	EXPECT_FALSE(Navigate(EUINavigation::Right)) << "across the orientation the box does not move focus itself";
}

TEST_F(SlateScrollTest, NavigationInAScrolledListChoosesWhatASweepOfTheWholeContentWould)
{
	// Rows of uneven, fractional heights: two widgets side by side (level, so a widget above or below has a tie to
	// break), one at the far right (overlapping nothing to its left), disabled ones, groups of small rows, a row drawn
	// lower than its place, and a widget inside a row drawn higher than the row, nearer than the row before.
	TSharedRef<SScrollBox> Scroll = SNew(SScrollBox).IsFocusable(false);
	TArray<TSharedRef<STestWidget>> All;
	auto Widget = [&All](int32 I, double Width, double Height) {
		All.push_back(SNew(STestWidget).Name("W" + std::to_string(I) + "_" + std::to_string(All.size())).Size(FVector2D(Width, Height)));
		return All.back();
	};
	for (int32 I = 0; I < 120; ++I)
	{
		const double Height = 14.0 + double((I * 29) % 45) + 0.25 * double(I % 4);
		switch (I % 7)
		{
		case 0:
			Scroll->AddSlot()[SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth()[Widget(I, 90, Height)]
				+ SHorizontalBox::Slot().AutoWidth().Padding(20, 0, 0, 0)[Widget(I, 90, Height)]];
			break;
		case 1: Scroll->AddSlot()[Widget(I, 200, Height)]; break;
		case 2: Scroll->AddSlot().HAlign(HAlign_Right)[Widget(I, 60, Height)]; break;
		case 3: Scroll->AddSlot()[SNew(SBox).IsEnabled(I % 4 != 3)[Widget(I, 200, Height)]]; break;
		case 4:
			Scroll->AddSlot()[SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[Widget(I, 120, 9.5)]
				+ SVerticalBox::Slot().AutoHeight()[Widget(I, 150, 12.75)] + SVerticalBox::Slot().AutoHeight()[Widget(I, 80, Height)]];
			break;
		case 5:
			Scroll->AddSlot()[Widget(I, 200, Height)];
			All.back()->SetRenderTransform(FSlateRenderTransform(FVector2D(0, 20)));
			break;
		default:
			Scroll->AddSlot()[SNew(SBox)[Widget(I, 200, Height)]];
			All.back()->SetRenderTransform(FSlateRenderTransform(FVector2D(0, -20)));
			break;
		}
	}
	Show(Placed(Scroll, FVector2D(300, 200)), FVector2D(400, 400));
	Frame();
	FSlateApplication& App = FSlateApplication::Get();

	// Where a sweep over every widget of the content, laid out where it is now, goes from the focused one.
	auto Swept = [&](EUINavigation Direction) -> TOptional<SlateNavigation::FCandidate> {
		const FArrangedWidget Box = App.FindPathToWidget(Scroll).GetLastWidget();
		int32 FocusedIndex = INDEX_NONE;
		const TArray<SlateNavigation::FCandidate> Candidates = SlateNavigation::GatherCandidates(Box, Focused().get(), true, FocusedIndex);
		const SlateNavigation::FCandidate* Nearest = SlateNavigation::FindNearest(Candidates, FocusedIndex, Direction, false);
		return Nearest ? TOptional<SlateNavigation::FCandidate>(*Nearest) : TOptional<SlateNavigation::FCandidate>();
	};
	auto Step = [&](EUINavigation Direction, const std::string& Where) {
		const TSharedPtr<SWidget> From = Focused();
		const TOptional<SlateNavigation::FCandidate> Expected = Swept(Direction);
		const TOptional<SlateNavigation::FCandidate> Found =
			SlateNavigation::FindNextInContent(App.FindPathToWidget(Scroll).GetLastWidget(), From.get(), Direction);
		ASSERT_EQ(Found.IsSet(), Expected.IsSet()) << Where;
		if (Expected)
		{
			EXPECT_EQ(Found->Widget, Expected->Widget) << Where;
			EXPECT_EQ(Found->Rect.GetTopLeft(), Expected->Rect.GetTopLeft()) << Where;
			EXPECT_EQ(Found->Rect.GetBottomRight(), Expected->Rect.GetBottomRight()) << Where;
		}
		Navigate(Direction);
		Frame();
		EXPECT_EQ(Focused(), Expected ? TSharedPtr<SWidget>(Expected->Widget) : From) << Where;
	};

	// Down to the end and back up: each step scrolls, leaving the rows out of view recorded where they were.
	ASSERT_TRUE(App.SetUserFocus(0, All[0]));
	for (int32 I = 0; I < 400 && !HasFailure(); ++I)
	{
		Step(EUINavigation::Down, "down, step " + std::to_string(I));
	}
	EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), Scroll->GetScrollOffsetOfEnd());
	for (int32 I = 0; I < 400 && !HasFailure(); ++I)
	{
		Step(EUINavigation::Up, "up, step " + std::to_string(I));
	}
	// From every widget, at whatever offset the last step left, in view or not; each step both ways.
	for (size_t I = 0; I < All.size() && !HasFailure(); ++I)
	{
		ASSERT_TRUE(App.SetUserFocus(0, All[I]));
		Step(I % 2 ? EUINavigation::Up : EUINavigation::Down, "from " + All[I]->Name);
		Step(I % 2 ? EUINavigation::Down : EUINavigation::Up, "back, from " + All[I]->Name);
	}
	// A row far up moved by a render transform, after it was recorded, down among the last rows.
	ASSERT_TRUE(App.SetUserFocus(0, All[All.size() - 3]));
	Scroll->ScrollToEnd();
	Frame();
	const TSharedRef<STestWidget> Moved = All[0];
	Moved->SetRenderTransform(FSlateRenderTransform(FVector2D(0, Scroll->GetScrollOffsetOfEnd() + 150)));
	for (int32 I = 0; I < 6 && !HasFailure(); ++I)
	{
		Step(EUINavigation::Down, "down to the moved row, step " + std::to_string(I));
	}
}

TEST_F(SlateScrollTest, ScrollWhenFocusChangesFollowsItsMode)
{
	struct FCase
	{
		EScrollWhenFocusChanges Mode;
		float AfterSet;
		float AfterASecond;
	};
	// Row 20 spans 800..840; in a 200 high view "into view" puts its bottom at the view's bottom: 640.
	for (const FCase& C : {FCase{EScrollWhenFocusChanges::NoScroll, 0.f, 0.f}, FCase{EScrollWhenFocusChanges::InstantScroll, 640.f, 640.f},
			 FCase{EScrollWhenFocusChanges::AnimatedScroll, 0.f, 640.f}})
	{
		TArray<TSharedRef<STestWidget>> Rows;
		TSharedRef<SScrollBox> Scroll = ShowList(40, FVector2D(300, 200), Rows);
		Scroll->SetScrollWhenFocusChanges(C.Mode);
		ASSERT_TRUE(FSlateApplication::Get().SetUserFocus(0, Rows[20]));
		EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), C.AfterSet) << int32(C.Mode);
		Frame(60);
		EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), C.AfterASecond) << int32(C.Mode);
		FSlateApplication::Get().RequestDestroyWindow(TSharedRef<SWindow>(LastWindow));
	}
}

TEST_F(SlateScrollTest, AnimatedScrollEasesOverFramesAndThenCostsNothing)
{
	TArray<TSharedRef<STestWidget>> Rows;
	TSharedRef<SScrollBox> Scroll = ShowList(100, FVector2D(300, 400), Rows);
	FSlateApplication& App = FSlateApplication::Get();

	Scroll->ScrollDescendantIntoView(Rows[50], false, EDescendantScrollDestination::TopOrLeft);
	EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 2000.f) << "instant: there at once";
	EXPECT_FALSE(Scroll->IsScrollAnimating());

	Scroll->ScrollDescendantIntoView(Rows[10], true, EDescendantScrollDestination::TopOrLeft);
	EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 2000.f) << "animated: nothing moves before a frame";
	TArray<float> Offsets;
	for (int32 I = 0; I < 120 && Scroll->IsScrollAnimating(); ++I)
	{
		Frame();
		Offsets.push_back(Scroll->GetScrollOffset());
	}
	ASSERT_GE(Offsets.size(), 5u) << "an animation lasts several frames";
	EXPECT_LT(Offsets.size(), 60u) << "and ends within a second";
	for (size_t I = 1; I < Offsets.size(); ++I)
	{
		EXPECT_LT(Offsets[I], Offsets[I - 1]) << "it heads for the target every frame";
	}
	EXPECT_GT(Offsets[0] - Offsets[1], Offsets[1] - Offsets[2]) << "easing: the steps shrink";
	EXPECT_FLOAT_EQ(Offsets.back(), 400.f);
	EXPECT_FALSE(Scroll->IsScrollAnimating());

	const int32 Paints = App.GetPaintCount();
	Frame(5);
	EXPECT_EQ(App.GetPaintCount(), Paints) << "a finished animation leaves no per-frame work";

	Scroll->ScrollDescendantIntoView(Rows[60], true, EDescendantScrollDestination::TopOrLeft);
	Frame(2);
	Scroll->SetScrollOffset(100.f);
	EXPECT_FALSE(Scroll->IsScrollAnimating()) << "setting the offset stops an animation";
	Frame(3);
	EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 100.f);
}

TEST_F(SlateScrollTest, SpatialSearchSkipsWhatClippingHides)
{
	// Top: a button (0..20). Below it a 10 high clipping box whose content is drawn 15 lower, out of its
	// bounds (35..55). After a gap, a 100 high list (130..230) at the top of its rows, then a button far below.
	TSharedRef<STestWidget> Top = Test("Top", FVector2D(200, 20));
	TSharedRef<STestWidget> Hidden = SNew(STestWidget).Name("Hidden").Size(FVector2D(200, 20)).RenderTransform(FSlateRenderTransform(FVector2D(0, 15)));
	TSharedRef<STestWidget> Bottom = Test("Bottom", FVector2D(200, 20));
	TArray<TSharedRef<STestWidget>> Rows;
	TSharedRef<SScrollBox> Scroll = MakeList(10, Rows);
	Show(SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[Top]
			+ SVerticalBox::Slot().AutoHeight()[SNew(SBox).HeightOverride(10.f).Clipping(EWidgetClipping::ClipToBounds)[Hidden]]
			+ SVerticalBox::Slot().AutoHeight()[SNew(SSpacer).Size(FVector2D(10, 100))]
			+ SVerticalBox::Slot().AutoHeight()[SNew(SBox).HeightOverride(100.f)[Scroll]]
			+ SVerticalBox::Slot().AutoHeight()[SNew(SSpacer).Size(FVector2D(10, 500))] + SVerticalBox::Slot().AutoHeight()[Bottom],
		FVector2D(400, 800));
	Frame();
	FSlateApplication& App = FSlateApplication::Get();

	ASSERT_TRUE(App.SetUserFocus(0, Top));
	ASSERT_TRUE(Navigate(EUINavigation::Down));
	EXPECT_EQ(Focused(), Rows[0]) << "the nearer widget that clipping hides is passed over";

	// From the bottom button up: rows 3..9 (250..530) lie between the list and the button, out of the list's view.
	ASSERT_TRUE(App.SetUserFocus(0, Bottom));
	ASSERT_TRUE(Navigate(EUINavigation::Up));
	EXPECT_EQ(Focused(), Rows[2]) << "the last row one can see, if only in part (210..250 in a view of 130..230)";
	EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 0.f);

	// Inside the list, the box itself reaches the rows it can scroll in.
	ASSERT_TRUE(Navigate(EUINavigation::Down));
	EXPECT_EQ(Focused(), Rows[3]);
	EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 60.f);
}

TEST_F(SlateScrollTest, ScrollBarShowsWhenNeededTakesItsThicknessAndDrags)
{
	TArray<TSharedRef<STestWidget>> Rows;
	TSharedRef<SScrollBox> Scroll = MakeList(10, Rows);
	Scroll->SetScrollBarThickness(FVector2D(6.0, 6.0));
	Scroll->SetScrollBarPadding(FMargin(2.f, 0.f));
	FScrollBarStyle Style;
	Style.SetNormalThumbImage(FSlateColorBrush(FLinearColor(1.f, 0.f, 0.f)));
	Scroll->SetScrollBarStyle(&Style);
	TSharedRef<SWindow> Window = Show(Placed(Scroll, FVector2D(300, 100)), FVector2D(400, 400));
	Frame();
	FSlateApplication& App = FSlateApplication::Get();

	// 400 of content in 100: the bar (6 + 2 + 2) takes its room from the content; its thumb is a quarter of the track.
	ASSERT_TRUE(Scroll->IsScrollBarVisible());
	const FWidgetPath RowPath = App.FindPathToWidget(Rows[0]);
	EXPECT_FLOAT_EQ(RowPath.GetLastWidget().Geometry.GetLocalSize().X, 290.f);
	const FWidgetPath BarPath = App.FindPathToWidget(Scroll->GetScrollBar());
	ASSERT_TRUE(BarPath.IsValid());
	EXPECT_EQ(BarPath.GetLastWidget().Geometry.GetRenderBoundingRect(), FSlateRect(292, 0, 298, 100));
	float ThumbStart = 0.f, ThumbLength = 0.f;
	Scroll->GetScrollBar()->ComputeThumb(100.f, ThumbStart, ThumbLength);
	EXPECT_FLOAT_EQ(ThumbLength, 0.25f * (100.f - SScrollBar::MinThumbSize) + SScrollBar::MinThumbSize);
	bool bThumbDrawn = false;
	for (const FSlateDrawElement& E : Window->GetElementList().GetDrawElements())
	{
		bThumbDrawn = bThumbDrawn || (E.GetElementType() == EElementType::ET_Box && E.GetTint() == FLinearColor(1.f, 0.f, 0.f));
	}
	EXPECT_TRUE(bThumbDrawn) << "the thumb is drawn with the style's brush";

	// Dragging the thumb to the end of the track scrolls to the end.
	App.ProcessMouseButtonDownEvent(Mouse(FVector2D(295, 10)));
	FPointerEvent Move(0u, 0u, FVector2D(295, 200), FVector2D(295, 10), TSet<FKey>{EKeys::LeftMouseButton}, FKey(), 0.f, FModifierKeysState());
	App.ProcessMouseMoveEvent(Move);
	EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), Scroll->GetScrollOffsetOfEnd());
	App.ProcessMouseButtonUpEvent(Mouse(FVector2D(295, 200)));
	EXPECT_FALSE(App.HasUserMouseCapture(0));

	Scroll->SetScrollBarVisibility(EVisibility::Collapsed);
	Frame();
	EXPECT_FALSE(Scroll->IsScrollBarVisible());
	EXPECT_FLOAT_EQ(App.FindPathToWidget(Rows[9]).GetLastWidget().Geometry.GetLocalSize().X, 300.f) << "collapsed: no room taken";

	Scroll->SetScrollBarVisibility(EVisibility::Visible);
	Scroll->ClearChildren();
	Scroll->AddSlot()[Test("Short", FVector2D(100, 50))];
	Frame();
	EXPECT_FALSE(Scroll->IsScrollBarVisible()) << "content that fits needs no bar";
}

TEST_F(SlateScrollTest, TheWheelIsTakenAsConsumeMouseWheelSays)
{
	struct FCase
	{
		EConsumeMouseWheel Mode;
		float Start;
		bool bHandled;
		float After;
	};
	// 10 rows of 40 in 100: the end is at 300; a wheel step is 60 down.
	for (const FCase& C : {FCase{EConsumeMouseWheel::WhenScrollingPossible, 0.f, true, 60.f},
			 FCase{EConsumeMouseWheel::WhenScrollingPossible, 300.f, false, 300.f}, FCase{EConsumeMouseWheel::Always, 300.f, true, 300.f},
			 FCase{EConsumeMouseWheel::Never, 0.f, false, 0.f}})
	{
		TArray<TSharedRef<STestWidget>> Rows;
		TSharedRef<SScrollBox> Scroll = ShowList(10, FVector2D(300, 100), Rows);
		Scroll->SetConsumeMouseWheel(C.Mode);
		Scroll->SetScrollOffset(C.Start);
		Frame();
		const FPointerEvent Wheel(0u, 0u, FVector2D(50, 50), FVector2D(50, 50), TSet<FKey>(), EKeys::MouseWheelAxis, -1.f, FModifierKeysState());
		EXPECT_EQ(FSlateApplication::Get().ProcessMouseWheelOrGestureEvent(Wheel, nullptr), C.bHandled) << int32(C.Mode) << " from " << C.Start;
		EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), C.After) << int32(C.Mode) << " from " << C.Start;
		FSlateApplication::Get().RequestDestroyWindow(TSharedRef<SWindow>(LastWindow));
	}
}

TEST_F(SlateScrollTest, ALongListArrangesTheRowsInViewYetHitsFocusesAndScrollsToTheOthers)
{
	// 1,000 rows of 40, each a box holding a focusable widget, as the scroll box's own slots, in a 400 high list.
	TSharedRef<SScrollBox> Scroll = SNew(SScrollBox).IsFocusable(false);
	TArray<TSharedRef<STestWidget>> Rows;
	TArray<TSharedRef<SBox>> Boxes;
	for (int32 I = 0; I < 1000; ++I)
	{
		Rows.push_back(SNew(STestWidget).Name("Row" + std::to_string(I)).Size(FVector2D(200, 20)));
		Boxes.push_back(SNew(SBox).HeightOverride(40.f)[Rows.back()]);
		Scroll->AddSlot()[Boxes.back()];
	}
	Show(Placed(Scroll, FVector2D(300, 400)), FVector2D(400, 400));
	Frame();
	FSlateApplication& App = FSlateApplication::Get();
	auto Top = [&App](const TSharedRef<SWidget>& W) {
		const FWidgetPath Path = App.FindPathToWidget(W);
		return Path.IsValid() ? Path.GetLastWidget().Geometry.GetRenderBoundingRect().Top : -1.f;
	};

	// What paint and hit tests walk: the rows that meet the view (the one starting at its bottom edge too), and the bar.
	const FArrangedWidget ScrollArranged = App.FindPathToWidget(Scroll).GetLastWidget();
	const TSharedRef<const TArray<FArrangedWidget>> Recorded = Scroll->GetRecordedArrangement(ScrollArranged.Geometry);
	ASSERT_EQ(Recorded->size(), 12u);
	EXPECT_EQ((*Recorded)[0].Widget, Boxes[0]);
	EXPECT_EQ((*Recorded)[10].Widget, Boxes[10]);
	EXPECT_EQ((*Recorded)[11].Widget, Scroll->GetScrollBar());
	EXPECT_EQ(Scroll->GetWholeArrangement(ScrollArranged.Geometry)->size(), 1001u) << "every row, for a sweep";

	// A row far out of view still has its place, and takes focus there.
	EXPECT_FLOAT_EQ(Top(Rows[500]), 20000.f);
	ASSERT_TRUE(App.SetUserFocus(0, Rows[500]));
	EXPECT_EQ(Focused(), Rows[500]);

	// Scrolled into view, it is the one under the pointer.
	Scroll->SetScrollOffset(40.f * 500.f - 100.f);
	Frame();
	EXPECT_FLOAT_EQ(Top(Rows[502]), 180.f);
	TakeEvents();
	App.ProcessMouseMoveEvent(Mouse(FVector2D(100, 190)));
	EXPECT_THAT(TakeEvents(), ::testing::Contains(FString("Row502:Enter")));
	EXPECT_EQ(App.LocateWindowUnderMouse(FVector2D(100, 190)).GetLastWidget().Widget, Rows[502]);

	// A row growing moves those after it, in view or not, and lengthens the content; a collapsed one gives its room back.
	Boxes[3]->SetHeightOverride(100.f);
	Frame();
	EXPECT_FLOAT_EQ(Top(Rows[502]), 240.f);
	EXPECT_FLOAT_EQ(Top(Rows[900]), 36000.f + 60.f - Scroll->GetScrollOffset());
	EXPECT_FLOAT_EQ(Scroll->GetScrollOffsetOfEnd(), 40.f * 1000.f + 60.f - 400.f);
	Boxes[4]->SetVisibility(EVisibility::Collapsed);
	Frame();
	EXPECT_FLOAT_EQ(Top(Rows[502]), 200.f);
	EXPECT_FLOAT_EQ(Scroll->GetScrollOffsetOfEnd(), 40.f * 1000.f + 20.f - 400.f);

	// Navigation from a row out of view goes to the next row and scrolls it in.
	Scroll->SetScrollOffset(0.f);
	Frame();
	ASSERT_TRUE(Navigate(EUINavigation::Down));
	EXPECT_EQ(Focused(), Rows[501]);
	EXPECT_TRUE(IsInView(Rows[501], Scroll));
	// Up across the collapsed and the grown row.
	ASSERT_TRUE(App.SetUserFocus(0, Rows[6]));
	for (const int32 Expected : {5, 3, 2})
	{
		ASSERT_TRUE(Navigate(EUINavigation::Up));
		EXPECT_EQ(Focused(), Rows[size_t(Expected)]);
		Frame();
	}

	// Scrolling a widget inside a row into view finds it through its row.
	Scroll->SetScrollOffset(0.f);
	Scroll->ScrollDescendantIntoView(Rows[600], false);
	EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 40.f * 601.f + 20.f - 400.f) << "its bottom at the view's bottom, 20 lower for rows 3 and 4";
}
