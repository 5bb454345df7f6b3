/*
 * Drives the application object with synthetic key, mouse and touch events and checks focus,
 * navigation, hit testing, capture, repainting and active timers. Tests build a widget tree, put
 * it in a window with Show, feed events through the Process calls or advance time with Tick, then
 * compare the outcome with the log that TakeEvents returns and empties. Widgets and the
 * focus-change listener append to one shared log, so its order is the order of delivery. Focus
 * needs a widget that is already in a window, so Show comes before SetUserFocus.
 */
#include "SlateWidgetTestSupport.h"

#include "Widgets/Layout/SLayoutWidgets.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"

using ::testing::ElementsAre;

namespace
{
/** A pre-processor that consumes one key. */
class FEatKey : public IInputProcessor
{
public:
	explicit FEatKey(FKey InKey) : Eat(InKey) {}
	void Tick(const float, FSlateApplication&, TSharedRef<ICursor>) override {}
	bool HandleKeyDownEvent(FSlateApplication&, const FKeyEvent& E) override { return E.GetKey() == Eat; }
	bool HandleMouseButtonDownEvent(FSlateApplication&, const FPointerEvent&) override { return bEatMouse; }
	FKey Eat;
	// Off at first, so key tests are not disturbed by mouse handling; a test that keeps its own
	// pointer to the registered object can switch it on later.
	bool bEatMouse = false;
};

/** Three buttons in a row above two in a row: a small menu grid. */
struct FGrid
{
	// Members initialise in declaration order, and Root's initialiser puts A to E into slots, so
	// all five must stay declared above Root.
	TSharedRef<STestWidget> A = SlateWidgetTest_Test("A"), B = SlateWidgetTest_Test("B"), C = SlateWidgetTest_Test("C");
	// D is 80 wide on purpose: it spans x from 0 to 80, far enough right to lie under part of B,
	// while E starts at 80 + 60 = 140. The Down and Up tests rest on these widths and paddings.
	TSharedRef<STestWidget> D = SNew(STestWidget).Name("D").Size(FVector2D(80, 20)), E = SlateWidgetTest_Test("E");
	TSharedRef<SVerticalBox> Root = SNew(SVerticalBox)
		+ SVerticalBox::Slot().AutoHeight()[SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth()[A]
			+ SHorizontalBox::Slot().AutoWidth().Padding(10, 0)[B] + SHorizontalBox::Slot().AutoWidth()[C]]
		+ SVerticalBox::Slot().AutoHeight().Padding(0, 10)[SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth()[D]
			+ SHorizontalBox::Slot().AutoWidth().Padding(60, 0, 0, 0)[E]];
	// The grid lies outside the fixture class and cannot use the fixture's Test, so it builds its
	// named widgets with this.
	static TSharedRef<STestWidget> SlateWidgetTest_Test(const char* Name) { return SNew(STestWidget).Name(Name); }
};
} // namespace

TEST_F(SlateWidgetTest, TwoPlayersFocusAndNavigateIndependently)
{
	FGrid G;
	Show(G.Root);
	FSlateApplication& App = FSlateApplication::Get();
	// Asserted rather than expected, because the later checks mean nothing unless both users start
	// with focus.
	ASSERT_TRUE(App.SetUserFocus(0, G.A, EFocusCause::SetDirectly));
	ASSERT_TRUE(App.SetUserFocus(1, G.E, EFocusCause::SetDirectly));
	EXPECT_TRUE(G.A->HasUserFocus(0).has_value());
	EXPECT_FALSE(G.A->HasUserFocus(1).has_value());
	EXPECT_TRUE(G.Root->HasUserFocusedDescendants(1));

	// The second argument of Key is the user index. Each key moves only its own user's focus: user
	// 0 goes from A to B, user 1 from E to C.
	EXPECT_TRUE(App.ProcessKeyDownEvent(Key(EKeys::Right, 0)));
	EXPECT_TRUE(App.ProcessKeyDownEvent(Key(EKeys::Gamepad_DPad_Up, 1)));
	EXPECT_EQ(App.GetUserFocusedWidget(0), G.B);
	EXPECT_EQ(App.GetUserFocusedWidget(1), G.C) << "E sits under C";
	// HasUserFocus returns an optional that holds the cause, so this tells a move by key from the
	// SetDirectly the test began with.
	EXPECT_EQ(*G.B->HasUserFocus(0), EFocusCause::Navigation);

	EXPECT_TRUE(App.ProcessKeyDownEvent(Key(EKeys::Down, 0)));
	EXPECT_EQ(App.GetUserFocusedWidget(0), G.D) << "D overlaps B's column, E does not";
	EXPECT_FALSE(App.ProcessKeyDownEvent(Key(EKeys::Down, 0))) << "nothing below: unhandled, focus stays";
	EXPECT_EQ(App.GetUserFocusedWidget(0), G.D);
	// Tree order is A, B, C, D, E. From D the next is E; E is the last, so the second Tab comes
	// round to A.
	EXPECT_TRUE(App.ProcessKeyDownEvent(Key(EKeys::Tab, 0)));
	EXPECT_EQ(App.GetUserFocusedWidget(0), G.E) << "Tab follows tree order";
	EXPECT_TRUE(App.ProcessKeyDownEvent(Key(EKeys::Tab, 0)));
	EXPECT_EQ(App.GetUserFocusedWidget(0), G.A) << "and wraps";
}

TEST_F(SlateWidgetTest, NavigationRulesExplicitStopAndEscape)
{
	FGrid G;
	Show(G.Root);
	FSlateApplication& App = FSlateApplication::Get();
	App.SetUserFocus(0, G.A);
	// Without this rule Right from A would reach B, its neighbour, as in the two-player test.
	// Landing on E shows that the explicit target wins over the spatial search.
	G.A->SetNavigationRule(EUINavigation::Right, EUINavigationRule::Explicit, G.E);
	// D lies to the left of E, so the spatial search would have a target; only the rule holds
	// focus on E.
	G.E->SetNavigationRule(EUINavigation::Left, EUINavigationRule::Stop);
	EXPECT_TRUE(App.ProcessKeyDownEvent(Key(EKeys::Right)));
	EXPECT_EQ(App.GetUserFocusedWidget(0), G.E);
	// A stop returns true although focus stays, unlike a direction with no neighbour, which
	// returns false and lets the key go on.
	EXPECT_TRUE(App.ProcessKeyDownEvent(Key(EKeys::Left))) << "a stop is handled";
	EXPECT_EQ(App.GetUserFocusedWidget(0), G.E);
	// Rules are kept per direction: E has one for Left only, so Up still finds C.
	EXPECT_TRUE(App.ProcessKeyDownEvent(Key(EKeys::Up))) << "other directions escape to the spatial search";
	EXPECT_EQ(App.GetUserFocusedWidget(0), G.C);
}

TEST_F(SlateWidgetTest, FocusEventsAndRefusals)
{
	// The last argument makes Plain refuse focus; it is in the window, so that is the one reason
	// its request fails.
	TSharedRef<STestWidget> A = Test("A"), B = Test("B"), Plain = Test("P", {50, 20}, false);
	Show(SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth()[A] + SHorizontalBox::Slot().AutoWidth()[B]
		+ SHorizontalBox::Slot().AutoWidth()[Plain]);
	FSlateApplication& App = FSlateApplication::Get();
	EXPECT_FALSE(App.SetUserFocus(0, Plain)) << "not focusable";
	// Both refusals must leave no trace: the log checked below starts with A:Focus and holds
	// nothing from Plain or Orphan.
	EXPECT_FALSE(App.SetUserFocus(0, Test("Orphan"))) << "not in a window";
	App.SetUserFocus(0, A);
	App.SetUserFocus(0, B);
	// Focusing the widget that already has focus adds neither a loss nor a gain to the log.
	App.SetUserFocus(0, B);
	EXPECT_THAT(TakeEvents(), ElementsAre("A:Focus", "A:FocusLost", "B:Focus"));
	App.ClearUserFocus(0);
	EXPECT_EQ(App.GetUserFocusedWidget(0), nullptr);
	EXPECT_THAT(TakeEvents(), ElementsAre("B:FocusLost"));
}

TEST_F(SlateWidgetTest, TheApplicationAnnouncesEachFocusMoveBeforeTheWidgetsHearOfIt)
{
	TSharedRef<STestWidget> A = Test("A"), B = Test("B");
	Show(SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth()[A] + SHorizontalBox::Slot().AutoWidth()[B]);
	FSlateApplication& App = FSlateApplication::Get();
	// Runs inside SetUserFocus and ClearUserFocus. It writes to the same log as the widgets, which
	// is what lets the test compare the order of the announcement and the widgets' own events.
	const FDelegateHandle Handle = App.OnFocusChanging().AddLambda([&App](const FFocusEvent& Event, const FWeakWidgetPath& OldPath,
		const TSharedPtr<SWidget>& OldWidget, const FWidgetPath& NewPath, const TSharedPtr<SWidget>& NewWidget) {
		// The cast to STestWidget is unchecked; it holds because this test gives focus to A and B
		// only. A null widget stands for no focus and reads as none.
		const auto Named = [](const TSharedPtr<SWidget>& Widget) {
			return Widget ? std::static_pointer_cast<STestWidget>(Widget)->Name : FString("none");
		};
		EXPECT_EQ(App.GetUserFocusedWidget(Event.GetUser()), OldWidget) << "announced before the move";
		// With no earlier focus the weak path's last widget locks to null, which equals the null
		// OldWidget, so the check also holds for the first move.
		EXPECT_EQ(OldPath.GetLastWidget().lock(), OldWidget);
		EXPECT_EQ(NewPath.IsValid(), NewWidget != nullptr);
		STestWidget::Events.push_back(FString::Printf(TEXT("App:%d:%s>%s"), int32(Event.GetUser()), *Named(OldWidget), *Named(NewWidget)));
	});
	App.SetUserFocus(0, A);
	App.SetUserFocus(0, B, EFocusCause::Navigation);
	App.SetUserFocus(0, B);
	// User 1 taking A leaves user 0 on B, so the log has no B:FocusLost at this point.
	App.SetUserFocus(1, A);
	App.ClearUserFocus(0);
	EXPECT_THAT(TakeEvents(), ElementsAre("App:0:none>A", "A:Focus", "App:0:A>B", "A:FocusLost", "B:FocusNav", "App:1:none>A", "A:Focus",
								  "App:0:B>none", "B:FocusLost"))
		<< "a focus that stays where it is is no move";
	// Once the handler is removed, the same kind of move logs the widget's event alone.
	App.OnFocusChanging().Remove(Handle);
	App.SetUserFocus(0, A);
	EXPECT_THAT(TakeEvents(), ElementsAre("A:Focus"));
}

TEST_F(SlateWidgetTest, KeysTunnelThenBubbleAndPreProcessorsComeFirst)
{
	TSharedRef<STestWidget> Leaf = Test("Leaf");
	Show(Leaf);
	FSlateApplication& App = FSlateApplication::Get();
	App.SetUserFocus(0, Leaf);
	// Throws away the focus event so that the lists below hold key events only.
	TakeEvents();

	// Kept in a local so the test can change bEatMouse after registration and unregister the same
	// object at the end.
	TSharedPtr<FEatKey> Eater = std::make_shared<FEatKey>(EKeys::Escape);
	App.RegisterInputPreProcessor(Eater);
	EXPECT_TRUE(App.ProcessKeyDownEvent(Key(EKeys::Escape)));
	EXPECT_TRUE(TakeEvents().empty()) << "the widget never saw a consumed key";

	// Nobody handles this key, so it makes the full trip: the preview on the way down, then the
	// key itself on the way up, and the call returns false.
	EXPECT_FALSE(App.ProcessKeyDownEvent(Key(EKeys::A)));
	EXPECT_THAT(TakeEvents(), ElementsAre("Leaf:PreviewKey", "Leaf:Key"));
	Leaf->HandlePreviewKey = EKeys::B;
	EXPECT_TRUE(App.ProcessKeyDownEvent(Key(EKeys::B)));
	EXPECT_THAT(TakeEvents(), ElementsAre("Leaf:PreviewKey")) << "a handled preview stops the bubble";

	// The press at (10, 10) falls on Leaf, so the empty log shows that the pre-processor stopped
	// it.
	Eater->bEatMouse = true;
	EXPECT_TRUE(App.ProcessMouseButtonDownEvent(Mouse({10, 10})));
	EXPECT_TRUE(TakeEvents().empty());
	App.UnregisterInputPreProcessor(Eater);
}

TEST_F(SlateWidgetTest, HitTestingThroughOverlaysTransformsAndVisibility)
{
	TSharedRef<STestWidget> Bottom = Test("Bottom", {200, 200});
	TSharedRef<STestWidget> Top = Test("Top", {100, 100});
	TSharedRef<STestWidget> Moved = Test("Moved", {20, 20});
	// A render transform moves drawing but not layout: Moved is laid out at x 0 to 20 and drawn at
	// x 300 to 320.
	Moved->SetRenderTransform(FSlateRenderTransform(FVector2D(300, 0)));
	Show(SNew(SOverlay) + SOverlay::Slot().HAlign(HAlign_Left).VAlign(VAlign_Top)[Bottom]
		+ SOverlay::Slot().HAlign(HAlign_Left).VAlign(VAlign_Top)[Top]
		+ SOverlay::Slot().HAlign(HAlign_Left).VAlign(VAlign_Top)[Moved]);
	FSlateApplication& App = FSlateApplication::Get();
	// Returns the deepest widget under the point, or the null widget when the path is invalid, so
	// callers can compare the result without a null check.
	auto Leaf = [&App](FVector2D P) {
		const FWidgetPath Path = App.LocateWindowUnderMouse(P);
		return Path.IsValid() ? Path.GetLastWidget().Widget : TSharedRef<SWidget>(SNullWidget::NullWidget);
	};
	EXPECT_EQ(Leaf({50, 50}), Top) << "the later overlay slot is on top";
	EXPECT_EQ(Leaf({150, 150}), Bottom);
	EXPECT_EQ(Leaf({310, 10}), Moved) << "hit where it is drawn";
	// The point is inside Moved's layout slot, and Moved is the topmost slot, so hit testing by
	// layout would have returned Moved.
	EXPECT_EQ(Leaf({5, 5}), Top) << "not where layout put it";

	struct FCase
	{
		EVisibility Vis;
		const char* Expect;
	};
	// The point (50, 50) lies in both Top and Bottom. Three visibilities let the hit fall through
	// to Bottom; Visible comes last to show that Top can be hit again afterwards.
	for (const FCase& C : {FCase{EVisibility::HitTestInvisible, "Bottom"}, FCase{EVisibility::Hidden, "Bottom"},
			 FCase{EVisibility::Collapsed, "Bottom"}, FCase{EVisibility::Visible, "Top"}})
	{
		Top->SetVisibility(C.Vis);
		EXPECT_EQ(std::static_pointer_cast<STestWidget>(Leaf({50, 50}))->Name, C.Expect) << C.Vis.ToString();
	}
}

TEST_F(SlateWidgetTest, HoverEnterLeaveAndCapture)
{
	TSharedRef<STestWidget> A = Test("A", {100, 100}), B = Test("B", {100, 100});
	Show(SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth()[A] + SHorizontalBox::Slot().AutoWidth()[B]);
	FSlateApplication& App = FSlateApplication::Get();
	// A covers x 0 to 100 and B x 100 to 200, so x 50 is on A and x 150 on B. Crossing over, A
	// hears Leave before B hears Enter.
	App.ProcessMouseMoveEvent(Mouse({50, 50}));
	EXPECT_TRUE(A->IsHovered());
	EXPECT_TRUE(A->IsDirectlyHovered());
	App.ProcessMouseMoveEvent(Mouse({150, 50}));
	EXPECT_THAT(TakeEvents(), ElementsAre("A:Enter", "A:Move", "A:Leave", "B:Enter", "B:Move"));

	B->bCaptureOnDown = true;
	B->bHandlePointer = true;
	App.ProcessMouseButtonDownEvent(Mouse({150, 50}));
	EXPECT_EQ(App.GetMouseCaptor(), B);
	// The pointer is now over A, yet B gets both the Leave and the move, and A gets nothing.
	App.ProcessMouseMoveEvent(Mouse({50, 50}));
	EXPECT_FALSE(A->IsHovered()) << "while B captures, A cannot be hovered";
	// Releasing over A still goes to B and then ends the capture. A becomes hovered only with the
	// next move.
	App.ProcessMouseButtonUpEvent(Mouse({50, 50}));
	EXPECT_EQ(App.GetMouseCaptor(), nullptr);
	EXPECT_THAT(TakeEvents(), ElementsAre("B:Down", "B:Focus", "B:Leave", "B:Move", "B:Up", "B:CaptureLost"))
		<< "the captor gets the move and release outside itself";
	App.ProcessMouseMoveEvent(Mouse({60, 50}));
	EXPECT_TRUE(A->IsHovered());
}

TEST_F(SlateWidgetTest, TouchFallsBackToMouseAndPressFocuses)
{
	TSharedRef<STestWidget> A = Test("A", {100, 100});
	Show(A);
	FSlateApplication& App = FSlateApplication::Get();
	const FPointerEvent Touch(INPUTDEVICEID_NONE, 0, FVector2D(10, 10), FVector2D(10, 10), 1.f, true);
	// A leaves the touch unhandled, so it is offered again as a mouse press, and that press gives
	// focus with the cause Mouse.
	App.ProcessTouchStartedEvent(Touch);
	EXPECT_THAT(TakeEvents(), ElementsAre("A:Enter", "A:TouchStart", "A:Down", "A:Focus"));
	EXPECT_EQ(*A->HasUserFocus(0), EFocusCause::Mouse);
	A->bHandleTouch = true;
	// No Enter this time, as the pointer is already over A, and no Down, because the touch was
	// taken.
	App.ProcessTouchStartedEvent(Touch);
	EXPECT_THAT(TakeEvents(), ElementsAre("A:TouchStart")) << "a handled touch is not a click too";
}

TEST_F(SlateWidgetTest, RepaintsOnlyAfterAChange)
{
	TSharedRef<SBox> Box = SNew(SBox)[SNew(SSpacer).Size(FVector2D(10, 10))];
	Show(Box);
	FSlateApplication& App = FSlateApplication::Get();
	App.Tick(0.016f);
	// The count goes 1 after the first tick, 1 after two idle ticks, 2 after the new width, and
	// stays 2 when the same width is set again.
	const int32 AfterFirst = App.GetPaintCount();
	EXPECT_EQ(AfterFirst, 1);
	App.Tick(0.016f);
	App.Tick(0.016f);
	EXPECT_EQ(App.GetPaintCount(), AfterFirst) << "nothing changed";
	Box->SetWidthOverride(10.f);
	App.Tick(0.016f);
	EXPECT_EQ(App.GetPaintCount(), AfterFirst + 1);
	Box->SetWidthOverride(10.f);
	App.Tick(0.016f);
	EXPECT_EQ(App.GetPaintCount(), AfterFirst + 1) << "setting the same value is no change";
}

TEST_F(SlateWidgetTest, ActiveTimersRunOnPeriodUntilStopped)
{
	TSharedRef<SBox> Box = SNew(SBox);
	Show(Box);
	int32 Runs = 0;
	// The first run returns Continue and the second Stop. Ten ticks of 0.25 make 2.5 seconds, room
	// for more runs at a period of 0.5, so a count of 2 shows that Stop removed the timer.
	Box->RegisterActiveTimer(0.5f, FWidgetActiveTimerDelegate::CreateLambda([&Runs](double, float) {
		return ++Runs < 2 ? EActiveTimerReturnType::Continue : EActiveTimerReturnType::Stop;
	}));
	FSlateApplication& App = FSlateApplication::Get();
	for (int32 I = 0; I < 10; ++I)
	{
		App.Tick(0.25f);
	}
	EXPECT_EQ(Runs, 2);
	EXPECT_FALSE(Box->HasActiveTimers());
	// 0.25 is exact in binary, so ten steps add up to 2.5 without rounding error.
	EXPECT_DOUBLE_EQ(App.GetCurrentTime(), 2.5);
}

// A timer runs while its widget is shown, even where paint culls it (a row scrolled out of view),
// and not once the widget left the tree or is collapsed, though it is still alive.
TEST_F(SlateWidgetTest, ActiveTimersRunWhereTheirWidgetIsShown)
{
	TSharedRef<SScrollBox> List = SNew(SScrollBox);
	TArray<TSharedRef<STestWidget>> Rows;
	for (int32 I = 0; I < 40; ++I)
	{
		// Forty rows of 40 make 1600 in height; row 30 starts at 1200, well below the view.
		Rows.push_back(Test("Row", FVector2D(50, 40)));
		List->AddSlot()[Rows.back()];
	}
	Show(List);
	FSlateApplication& App = FSlateApplication::Get();
	// Lays out and paints once before the timers are registered, so the list has already culled
	// the far rows.
	App.Tick(0.016f);
	int32 Runs[3] = {};
	for (int32 I = 0; I < 3; ++I)
	{
		Rows[size_t(30 + I)]->RegisterActiveTimer(0.f, FWidgetActiveTimerDelegate::CreateLambda([&Runs, I](double, float) {
			++Runs[I];
			return EActiveTimerReturnType::Continue;
		}));
	}
	// This reference keeps the row alive after it leaves the list, so a count of 0 comes from
	// being out of the tree and not from the widget being destroyed.
	const TSharedRef<STestWidget> Removed = Rows[31];
	List->RemoveSlot(Removed);
	Rows[32]->SetVisibility(EVisibility::Collapsed);
	App.Tick(0.016f);
	App.Tick(0.016f);
	EXPECT_EQ(Runs[0], 2) << "scrolled out of view";
	EXPECT_EQ(Runs[1], 0) << "out of the tree";
	EXPECT_EQ(Runs[2], 0) << "collapsed";
	// The timer is held back, not dropped: it is still registered though it never ran.
	EXPECT_TRUE(Removed->HasActiveTimers());
}

// Timers of widgets in the same rows out of view: each runs as its own path says, whichever was asked first.
TEST_F(SlateWidgetTest, ActiveTimersInTheSameRowsOutOfViewFollowEachOnesPath)
{
	TSharedRef<SScrollBox> List = SNew(SScrollBox);
	TArray<TSharedRef<STestWidget>> Shown, Hidden;
	TArray<TSharedRef<SBox>> HiddenBoxes;
	for (int32 I = 0; I < 40; ++I)
	{
		Shown.push_back(Test("Shown", FVector2D(50, 20)));
		Hidden.push_back(Test("Hidden", FVector2D(50, 20)));
		// The box lets the test collapse a parent of Hidden while Hidden itself stays visible, so
		// the answer has to come from the whole path.
		HiddenBoxes.push_back(SNew(SBox)[Hidden.back()]);
		List->AddSlot()[SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[HiddenBoxes.back()] + SVerticalBox::Slot().AutoHeight()[Shown.back()]];
	}
	Show(List);
	FSlateApplication& App = FSlateApplication::Get();
	App.Tick(0.016f);
	int32 ShownRuns = 0, HiddenRuns = 0;
	// Runs is a reference parameter, so the delegate refers to the caller's counter and remains
	// valid after Count returns. The counters must outlive the ticks.
	auto Count = [](int32& Runs) {
		return FWidgetActiveTimerDelegate::CreateLambda([&Runs](double, float) {
			++Runs;
			return EActiveTimerReturnType::Continue;
		});
	};
	// Rows 30 to 35 lie below the 300 high view; in each the widget in the collapsed box asks first, then its neighbour.
	for (int32 I = 30; I < 36; ++I)
	{
		HiddenBoxes[size_t(I)]->SetVisibility(EVisibility::Collapsed);
		// The collapsed side registers first on purpose: if its answer were reused for the shared
		// row, the Shown timer beside it would wrongly stay still.
		Hidden[size_t(I)]->RegisterActiveTimer(0.f, Count(HiddenRuns));
		Shown[size_t(I)]->RegisterActiveTimer(0.f, Count(ShownRuns));
	}
	App.Tick(0.016f);
	EXPECT_EQ(ShownRuns, 6);
	EXPECT_EQ(HiddenRuns, 0);
	// Shown again, they run again.
	for (int32 I = 30; I < 36; ++I)
	{
		HiddenBoxes[size_t(I)]->SetVisibility(EVisibility::Visible);
	}
	App.Tick(0.016f);
	// Six rows over two ticks give 12 for Shown. Hidden ran in the second tick only, so 6: its
	// timers survived the collapse without being registered again.
	EXPECT_EQ(ShownRuns, 12);
	EXPECT_EQ(HiddenRuns, 6);
}

TEST_F(SlateWidgetTest, SoundsAnnouncementsAndNavigationActions)
{
	FSlateApplication& App = FSlateApplication::Get();
	App.PlaySound(FSlateSound(), 1);
	// Asserted so that the index below is never used on an empty list.
	ASSERT_EQ(App.GetPlayedSounds().size(), 1u);
	EXPECT_EQ(App.GetPlayedSounds()[0].UserIndex, 1);
	App.GetAccessibleMessageHandler()->MakeAccessibleAnnouncement("Saved");
	EXPECT_THAT(App.GetAccessibleMessageHandler()->GetAnnouncementsForTest(), ElementsAre("Saved"));
	EXPECT_EQ(App.GetNavigationActionFromKey(Key(EKeys::Gamepad_FaceButton_Bottom)), EUINavigationAction::Accept);
	EXPECT_EQ(App.GetNavigationActionFromKey(Key(EKeys::Escape)), EUINavigationAction::Back);
	EXPECT_EQ(App.GetNavigationActionFromKey(Key(EKeys::A)), EUINavigationAction::Invalid);
}
