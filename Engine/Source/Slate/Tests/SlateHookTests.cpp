// The small hooks widgets and pre-processors override or call: motion
// events, analog values along the focus path, whether focus is shown,
// ticking, accessibility of children, and the end of mouse capture when the
// application loses the system's focus.

#include "SlateWidgetTestSupport.h"

#include "Widgets/SBoxPanel.h"
#include "Widgets/SViewport.h"

using ::testing::ElementsAre;

namespace
{
// Several of these share one log by reference, so the entries show the order in which the
// processors were asked. The return value decides whether the next one hears of the motion.
class FMotionLog : public IInputProcessor
{
public:
	FMotionLog(FString InName, TArray<FString>& InLog, bool bInConsume) : Name(std::move(InName)), Log(InLog), bConsume(bInConsume) {}
	void Tick(const float, FSlateApplication&, TSharedRef<ICursor>) override {}
	bool HandleMotionDetectedEvent(FSlateApplication&, const FMotionEvent& Motion) override
	{
		// The cast drops the fraction, so a tilt of 3.0 is logged by First as First:3.
		Log.push_back(Name + ":" + std::to_string(int(Motion.GetTilt().X)));
		return bConsume;
	}
	FString Name;
	TArray<FString>& Log;
	bool bConsume;
};

/** A box that answers analog values and the show-focus question as told, and counts its ticks. */
class SHookBox : public SBox
{
public:
	FReply OnAnalogValueChanged(const FGeometry&, const FAnalogInputEvent& E) override
	{
		Log.push_back(Name + ":" + E.GetKey().ToString());
		return bHandleAnalog ? FReply::Handled() : FReply::Unhandled();
	}
	// An unset value gives no opinion and leaves the decision to others on the path or to the
	// default; true or false overrides the default for the focus cause.
	TOptional<bool> OnQueryShowFocus(const EFocusCause) const override { return ShowFocus; }
	void Tick(const FGeometry&, const double, const float) override { ++Ticks; }

	FString Name;
	bool bHandleAnalog = false;
	TOptional<bool> ShowFocus;
	int32 Ticks = 0;
	// Static, so nested boxes write to one list and their order can be compared. It outlives a
	// single test, so a test that reads it must clear it first.
	static inline TArray<FString> Log;
};

/** The game viewport: records what reaches the game. */
class FRecordingViewport : public ISlateViewport
{
public:
	// It takes what it is given, so the call returns true whether a widget or the game handled the
	// value; Seen tells the two apart.
	bool OnAnalogValueChanged(const FAnalogInputEvent& E) override
	{
		Seen.push_back(E.GetKey().ToString());
		return true;
	}
	TArray<FString> Seen;
};

TSharedRef<SHookBox> Hook(const char* Name, const TSharedRef<SWidget>& Content)
{
	TSharedRef<SHookBox> Box = SNew(SHookBox)[Content];
	Box->Name = Name;
	return Box;
}

// The events are for user 0, the user whose focus the test sets.
FAnalogInputEvent Analog(FKey K, float Value) { return FAnalogInputEvent(K, FModifierKeysState(), 0, false, 0, 0, Value); }
} // namespace

TEST_F(SlateWidgetTest, MotionGoesToThePreProcessorsInOrderUntilOneConsumesIt)
{
	TArray<FString> Log;
	FSlateApplication& App = FSlateApplication::Get();
	auto First = std::make_shared<FMotionLog>("First", Log, false);
	auto Taker = std::make_shared<FMotionLog>("Taker", Log, true);
	auto Never = std::make_shared<FMotionLog>("Never", Log, false);
	App.RegisterInputPreProcessor(First);
	App.RegisterInputPreProcessor(Taker);
	// Registration order is asking order. Never comes after Taker, so the first motion does not
	// reach it; with Taker gone, the second does.
	App.RegisterInputPreProcessor(Never);
	const FMotionEvent Motion(0, FVector(3.0, 0.0, 0.0), FVector::ZeroVector, FVector(0.0, 0.0, -1.0), FVector::ZeroVector);
	EXPECT_TRUE(App.ProcessMotionDetectedEvent(Motion));
	App.UnregisterInputPreProcessor(Taker);
	EXPECT_FALSE(App.ProcessMotionDetectedEvent(Motion)) << "no one took it";
	EXPECT_THAT(Log, ElementsAre("First:3", "Taker:3", "First:3", "Never:3"));
}

TEST_F(SlateWidgetTest, AnalogValuesBubbleAlongTheFocusPathBeforeTheGame)
{
	// Entries left by earlier use of the static log would break the exact comparison below.
	SHookBox::Log.clear();
	TSharedRef<STestWidget> Leaf = Test("Leaf");
	TSharedRef<SHookBox> Inner = Hook("Inner", Leaf);
	TSharedRef<SHookBox> Outer = Hook("Outer", Inner);
	Show(Outer);
	FSlateApplication& App = FSlateApplication::Get();
	const TSharedRef<FRecordingViewport> Viewport = std::make_shared<FRecordingViewport>();
	App.RegisterGameViewport(Viewport);

	EXPECT_TRUE(App.ProcessAnalogInputEvent(Analog(EKeys::Gamepad_LeftX, 0.5f))) << "the game takes what the widgets leave";
	EXPECT_TRUE(SHookBox::Log.empty()) << "nothing has focus yet: straight to the game";
	ASSERT_TRUE(App.SetUserFocus(0, Leaf));
	// The value climbs from the focused Leaf: Inner first, then Outer. Both leave it, so the game
	// gets it.
	EXPECT_TRUE(App.ProcessAnalogInputEvent(Analog(EKeys::Gamepad_LeftY, 0.5f)));
	// Inner still sees the next value because it is asked before Outer; only the step from Outer
	// to the game is cut off.
	Outer->bHandleAnalog = true;
	EXPECT_TRUE(App.ProcessAnalogInputEvent(Analog(EKeys::Gamepad_RightX, 0.5f)));
	EXPECT_THAT(SHookBox::Log, ElementsAre("Inner:Gamepad_LeftY", "Outer:Gamepad_LeftY", "Inner:Gamepad_RightX", "Outer:Gamepad_RightX"));
	EXPECT_THAT(Viewport->Seen, ElementsAre("Gamepad_LeftX", "Gamepad_LeftY")) << "a handled value stops short of the game";
	App.UnregisterGameViewport();
}

TEST_F(SlateWidgetTest, FocusIsShownForNavigationUnlessThePathSaysOtherwise)
{
	TSharedRef<STestWidget> A = Test("A"), B = Test("B");
	TSharedRef<SHookBox> Scope = Hook("Scope", SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[A] + SVerticalBox::Slot().AutoHeight()[B]);
	TSharedRef<SWindow> Window = Show(Scope);
	FSlateApplication& App = FSlateApplication::Get();
	// Ticks first so that the window's element list is painted afresh, then counts the box
	// elements drawn as a border, which is how a focus brush appears here. Reading the list
	// without the tick would count the previous state.
	auto FocusFrames = [&Window] {
		FSlateApplication::Get().Tick(0.016f);
		int32 Frames = 0;
		for (const FSlateDrawElement& E : Window->GetElementList().GetDrawElements())
		{
			Frames += E.GetElementType() == EElementType::ET_Box && E.GetBrush().DrawAs == ESlateBrushDrawType::Border;
		}
		return Frames;
	};

	ASSERT_TRUE(App.SetUserFocus(0, A, EFocusCause::SetDirectly));
	EXPECT_FALSE(App.ShowUserFocus(A.get())) << "focus set by code is not shown";
	EXPECT_EQ(FocusFrames(), 0);
	// Down takes focus from A to B with navigation as the cause, so the default turns from hidden
	// to shown.
	ASSERT_TRUE(App.NavigateFromWidget(0, EUINavigation::Down));
	EXPECT_TRUE(App.ShowUserFocus(B.get())) << "focus from navigation is";
	EXPECT_TRUE(App.GetUser(0)->ShouldShowFocus(B.get()));
	EXPECT_FALSE(App.GetUser(0)->ShouldShowFocus(A.get()));
	EXPECT_EQ(FocusFrames(), 1) << "the focused widget draws its focus brush";

	// The next move is navigation too, which would show focus by default, so the false result is
	// Scope's answer.
	Scope->ShowFocus = false;
	ASSERT_TRUE(App.NavigateFromWidget(0, EUINavigation::Up));
	EXPECT_FALSE(App.ShowUserFocus(A.get())) << "a widget on the path answered no";
	EXPECT_EQ(FocusFrames(), 0) << "and the old focus brush is gone";
	Scope->ShowFocus = true;
	// A different cause from navigation, so the yes must come from Scope and not from the default.
	ASSERT_TRUE(App.SetUserFocus(0, B, EFocusCause::Mouse));
	EXPECT_TRUE(App.ShowUserFocus(B.get())) << "it can say yes to any cause";
}

TEST_F(SlateWidgetTest, TheGameViewNeverShowsTheFocusFrame)
{
	const TSharedRef<FRecordingViewport> Game = std::make_shared<FRecordingViewport>();
	TSharedRef<SViewport> View = SNew(SViewport).ViewportInterface(Game);
	Show(View);
	// Navigation is the cause that shows focus on ordinary widgets, which makes this the case
	// where the game view has to differ.
	ASSERT_TRUE(FSlateApplication::Get().SetUserFocus(0, View, EFocusCause::Navigation));
	EXPECT_FALSE(FSlateApplication::Get().ShowUserFocus(View.get()));
}

TEST_F(SlateWidgetTest, OnlyWidgetsThatCanTickAreTicked)
{
	TSharedRef<SHookBox> Ticking = Hook("Ticking", Test("A"));
	TSharedRef<SHookBox> Still = Hook("Still", Test("B"));
	// Both boxes are in the same window and get the same three ticks; this flag is the only
	// difference that matters to the counts.
	Still->SetCanTick(false);
	Show(SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[Ticking] + SVerticalBox::Slot().AutoHeight()[Still]);
	for (int32 I = 0; I < 3; ++I)
	{
		FSlateApplication::Get().Tick(0.016f);
	}
	EXPECT_EQ(Ticking->Ticks, 3);
	EXPECT_EQ(Still->Ticks, 0);
}

TEST_F(SlateWidgetTest, ClosedChildrenAreHiddenFromAccessibilityAllTheWayDown)
{
	TSharedRef<STestWidget> Leaf = Test("Leaf");
	TSharedRef<SHookBox> Inner = Hook("Inner", Leaf);
	TSharedRef<SHookBox> Scope = Hook("Scope", Inner);
	Show(Scope);
	EXPECT_TRUE(Leaf->IsAccessible());
	// Set on Scope alone. Inner and Leaf keep their own settings, yet both become inaccessible, so
	// the answer depends on all the parents and not just the nearest one.
	Scope->SetCanChildrenBeAccessible(false);
	EXPECT_FALSE(Scope->CanChildrenBeAccessible());
	EXPECT_TRUE(Scope->IsAccessible()) << "the widget itself stays";
	EXPECT_FALSE(Inner->IsAccessible());
	EXPECT_FALSE(Leaf->IsAccessible());
	// Opening Scope again is enough; nothing has to be reset on the widgets below it.
	Scope->SetCanChildrenBeAccessible(true);
	EXPECT_TRUE(Leaf->IsAccessible());
}

TEST_F(SlateWidgetTest, LosingTheSystemFocusEndsMouseCaptureBeforeTheEventFires)
{
	TSharedRef<STestWidget> Button = Test("Button");
	Button->bHandlePointer = true;
	Button->bCaptureOnDown = true;
	Show(Button);
	FSlateApplication& App = FSlateApplication::Get();
	App.ProcessMouseButtonDownEvent(Mouse(FVector2D(10, 10)));
	// Without a capture to lose, the checks after the deactivation would pass for no reason.
	ASSERT_TRUE(App.HasUserMouseCapture(0));
	TakeEvents();
	// Starts as true so that the test fails if the delegate is never called, as well as if it is
	// called while the capture still holds.
	bool bCapturedWhenTold = true;
	const FDelegateHandle Handle =
		App.OnApplicationActivationStateChanged().AddLambda([&](const bool) { bCapturedWhenTold = App.HasUserMouseCapture(0); });
	// The capture must end before listeners are told, so that a listener asking about it sees the
	// final state.
	App.OnApplicationActivationChanged(false);
	EXPECT_FALSE(App.HasUserMouseCapture(0));
	EXPECT_FALSE(bCapturedWhenTold);
	EXPECT_THAT(TakeEvents(), ElementsAre("Button:CaptureLost"));
	App.OnApplicationActivationChanged(true);
	EXPECT_TRUE(TakeEvents().empty()) << "coming back captures nothing again";
	// The lambda refers to locals of this test, so it must not stay registered after they are
	// gone.
	App.OnApplicationActivationStateChanged().Remove(Handle);
}
