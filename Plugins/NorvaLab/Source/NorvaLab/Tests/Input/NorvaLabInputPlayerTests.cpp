/*
 * Tests a player that feeds scripted input through Slate. The fixture starts a fresh Slate
 * application for each test and advances the core ticker by hand. A pre-processor writes key and
 * axis events into a shared log stamped with the current frame number, and script ends go into the
 * same log, so whole timelines can be compared as text. Pointer events and typed characters are
 * counted by a small target widget instead. Later tests cover how scripts end or replace one
 * another, direct pointer clicks, focus descriptions, and the step builders, which need no
 * application.
 */
#include "Input/NorvaLabInputPlayer.h"

#include "Algo/Count.h"
#include "Containers/Ticker.h"
#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"
#include "Misc/OutputDevice.h"
#include "CoreGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "Widgets/SBoxWidgets.h"
#include "Widgets/SOverlay.h"

#include <gtest/gtest.h>

namespace
{
/** What the application saw, with the frame it came in. */
TArray<FString>& Log()
{
	// A function-local static outlives the fixture, so lines would leak from one test into the
	// next if SetUp, TearDown and the table loops did not reset it.
	static TArray<FString> Lines;
	return Lines;
}
// Number of the frame being run, raised by RunFrames before it ticks. Tests with several cases set
// it back to 0 so that their expected lines count from 1 again.
int32 GFrame = 0;

// Puts the frame in front of the text, so an Enter press seen on frame 3 becomes "3 down Enter".
// The expected timelines depend on this exact format.
void Note(const FString& Line) { Log().Add(FString::Printf(TEXT("%d %s"), GFrame, *Line)); }
/** The Slate user of an event, when it is not the first. */
FString UserOf(const FInputEvent& Event) { return Event.GetUserIndex() ? FString::Printf(TEXT(" u%d"), Event.GetUserIndex()) : FString(); }

// Sits in front of Slate's widget routing, so it sees keys and axes even when no widget has focus
// or no window exists. Most timing tests rely on that, as they show no window.
class FRecordingInput : public IInputProcessor
{
public:
	void Tick(const float, FSlateApplication&, TSharedRef<ICursor>) override {}
	bool HandleKeyDownEvent(FSlateApplication&, const FKeyEvent& Event) override
	{
		Note(FString::Printf(TEXT("down %s%s"), *Event.GetKey().ToString(), *UserOf(Event)));
		// False leaves the event unhandled, so Slate goes on routing it as if the recorder were
		// not there. Returning true would swallow it.
		return false;
	}
	bool HandleKeyUpEvent(FSlateApplication&, const FKeyEvent& Event) override
	{
		Note(FString::Printf(TEXT("up %s%s"), *Event.GetKey().ToString(), *UserOf(Event)));
		return false;
	}
	bool HandleAnalogInputEvent(FSlateApplication&, const FAnalogInputEvent& Event) override
	{
		// SanitizeFloat keeps at least one decimal, which is why the expected lines read "0.0" and
		// "-1.0" rather than "0" and "-1".
		Note(FString::Printf(TEXT("axis %s %s%s"), *Event.GetKey().ToString(), *FString::SanitizeFloat(Event.GetAnalogValue()), *UserOf(Event)));
		return false;
	}
};

/** A focusable widget that counts the pointer events and characters it gets; it may take the mouse while pressed. */
class SInputTarget : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SInputTarget) {}
	SLATE_END_ARGS()

	void Construct(const FArguments&) {}
	// Slate gives focus to widgets that support it. Without this the SetUserFocus calls, and the
	// check that a click focuses the target, would fail.
	bool SupportsKeyboardFocus() const override { return true; }
	FReply OnMouseButtonDown(const FGeometry&, const FPointerEvent&) override
	{
		++Downs;
		FReply Reply = FReply::Handled();
		if (bCapture)
		{
			// Capture is asked for through the reply and takes effect once Slate processes it, so
			// a test can check that the click also processes the reply to the release.
			Reply.CaptureMouse(AsShared());
		}
		return Reply;
	}
	// Also counts the end of a touch: OnTouchEnded is not overridden here, and Slate falls back to
	// the mouse handler when a touch handler leaves the event unhandled.
	FReply OnMouseButtonUp(const FGeometry&, const FPointerEvent&) override
	{
		++Ups;
		FReply Reply = FReply::Handled();
		if (bCapture)
		{
			Reply.ReleaseMouseCapture();
		}
		return Reply;
	}
	FReply OnTouchStarted(const FGeometry&, const FPointerEvent&) override
	{
		++Touches;
		// Handled keeps Slate from trying OnMouseButtonDown for the same touch, so a touch raises
		// Touches and leaves Downs alone.
		return FReply::Handled();
	}
	void OnMouseEnter(const FGeometry&, const FPointerEvent&) override { ++Enters; }
	void OnMouseLeave(const FPointerEvent&) override { ++Leaves; }
	FReply OnKeyChar(const FGeometry&, const FCharacterEvent& Event) override
	{
		Typed.Add(Event.GetCharacter());
		return FReply::Handled();
	}

	// Set by a test to make a press capture the mouse and the release let it go. Touches do not
	// capture, as OnTouchStarted ignores this flag.
	bool bCapture = false;
	int32 Downs = 0;
	int32 Ups = 0;
	int32 Touches = 0;
	int32 Enters = 0;
	int32 Leaves = 0;
	TArray<uint32> Typed;

protected:
	// Centred in the 800 by 600 window, this size covers x 340 to 460 and y 280 to 320, so the
	// window's middle at 400, 300 lies inside the target.
	FVector2D ComputeDesiredSize(float) const override { return FVector2D(120, 40); }
	int32 OnPaint(const FPaintArgs&, const FGeometry&, const FSlateRect&, FSlateWindowElementList&, int32 LayerId, const FWidgetStyle&,
		bool) const override
	{
		// Draws nothing and uses up no layer, so the widget matters to these tests through its
		// geometry and event handlers alone.
		return LayerId;
	}
};

// Lets the tables write a script inline as a braced list of steps. An empty list gives a script
// without steps, which is valid and ends on its first frame.
FNorvaLabInputScript Script(std::initializer_list<FNorvaLabInputStep> Steps)
{
	FNorvaLabInputScript Out;
	for (const FNorvaLabInputStep& Step : Steps)
	{
		Out.Steps.Add(Step);
	}
	return Out;
}
} // namespace

// Owns the Slate application, the local player and the input player of a test. The two objects sit
// in strong pointers because garbage collection would otherwise be free to take them; tests reset
// those pointers on purpose to see what happens when one disappears.
class NorvaLabInputPlayerTest : public ::testing::Test
{
public:
	void SetUp() override
	{
		FSlateApplication::Create();
		Recorder = MakeShared<FRecordingInput>();
		// Must follow Create, as the registration belongs to that application. A test that shuts
		// Slate down and creates it again has no recorder in the new one.
		FSlateApplication::Get().RegisterInputPreProcessor(Recorder);
		Player.Reset(NewObject<ULocalPlayer>());
		Input.Reset(NewObject<UNorvaLabInputPlayer>());
		Log().Reset();
		GFrame = 0;
	}
	void TearDown() override
	{
		// Null when a test has destroyed the input player itself.
		if (Input)
		{
			// Stops while Slate still exists, so that held keys can be released through it. A
			// script still playing reports its end here, after the test body has returned, so
			// callbacks that refer to locals of the body must have run before then.
			Input->Stop();
		}
		Input.Reset();
		FSlateApplication::Shutdown();
		Log().Reset();
	}

	// Starts a script and gathers its outcome. Results takes one entry per callback, so a script
	// that reported twice would show up as two entries. The outcome is also logged, which pins its
	// order against the releases: an axis goes back to 0 before "finished".
	bool Play(const FNorvaLabInputScript& InScript)
	{
		// Cleared before PlayScript, which ends a script that is still playing. If that one was
		// also started through Play, its false lands in the new Results.
		Results.Reset();
		return Input->PlayScript(InScript, Player.Get(), FNorvaLabOnScriptFinished::CreateLambda([this](bool bPlayed) {
			Results.Add(bPlayed);
			Note(bPlayed ? TEXT("finished") : TEXT("failed"));
		}));
	}
	void RunFrames(int32 Count)
	{
		for (int32 Index = 0; Index < Count; ++Index)
		{
			// Raised before the tick, so the first tick after a reset to 0 is frame 1 and
			// callbacks inside the tick see the number of their own frame.
			++GFrame;
			FTSTicker::GetCoreTicker().Tick(1.f / 60.f);
		}
	}
	/** Runs frames until the script ends (at most Limit). */
	void RunToEnd(int32 Limit = 400)
	{
		// Runs no frame at all if the script is already over. Reaching the limit is silent, so
		// callers check IsPlaying, Results or the log afterwards.
		for (int32 Index = 0; Index < Limit && Input->IsPlaying(); ++Index)
		{
			RunFrames(1);
		}
	}
	// Shows a centred target in a new window and keeps the window and overlay for later changes.
	// Calling it again replaces those two members but does not close the earlier window; a test
	// that needs it gone destroys it first.
	TSharedRef<SInputTarget> ShowTarget(bool bCovered = false)
	{
		TSharedRef<SInputTarget> Target = SNew(SInputTarget);
		TSharedRef<SOverlay> Overlay = SNew(SOverlay) + SOverlay::Slot().HAlign(HAlign_Center).VAlign(VAlign_Center)[Target];
		if (bCovered)
		{
			// A modal overlay over the whole window: the target is shown, but the pointer meets the overlay.
			Overlay->AddSlot()[SNew(SInputTarget)];
		}
		Window = FSlateApplication::Get().AddWindow(SNew(SWindow).ClientSize(FVector2D(800, 600))[Overlay]);
		// The local variable hides the member of the same name, hence the explicit this.
		this->Overlay = Overlay;
		return Target;
	}

	TSharedPtr<FRecordingInput> Recorder;
	TStrongObjectPtr<ULocalPlayer> Player;
	TStrongObjectPtr<UNorvaLabInputPlayer> Input;
	TSharedPtr<SWindow> Window;
	TSharedPtr<SOverlay> Overlay;
	TArray<bool> Results;
};

// Compares whole logs, so an extra, missing or late event fails the case. A plain press of N
// frames started on frame F releases on F+N and hands over on F+N+1: 2 frames from frame 1 give
// down 1, up 3, next step 4. Repeated presses keep that rhythm but end two frames after the last
// release, so an up on 9 finishes on 11.
TEST_F(NorvaLabInputPlayerTest, EveryStepKindKeepsItsFrameTiming)
{
	const FKey Axis = EKeys::Gamepad_LeftX;
	const struct
	{
		const char* Why;
		FNorvaLabInputScript Script;
		int32 DoneAtFrame; // the step-done hook answers true from this frame on (0: never)
		TArray<FString> Expected;
	} Cases[] = {
		{"an empty script ends on the first frame", Script({}), 0, {"1 finished"}},
		{"Press with 0 frames holds the key one frame", Script({FNorvaLabInputStep::Press(EKeys::Enter, 0)}), 0,
			{"1 down Enter", "2 up Enter", "3 finished"}},
		{"Press holds its frames, the next step one frame after the release",
			Script({FNorvaLabInputStep::Press(EKeys::Enter, 2), FNorvaLabInputStep::Press(EKeys::A, 1)}), 0,
			{"1 down Enter", "3 up Enter", "4 down A", "5 up A", "6 finished"}},
		{"PressRepeated 3: three presses of 2 frames", Script({FNorvaLabInputStep::PressRepeated(EKeys::Enter, 3)}), 0,
			{"1 down Enter", "3 up Enter", "4 down Enter", "6 up Enter", "7 down Enter", "9 up Enter", "11 finished"}},
		{"PressUntil already true presses nothing and moves on after one frame",
			Script({FNorvaLabInputStep::PressUntilDone(EKeys::Enter, 5)}), 1, {"2 finished"}},
		{"PressUntil that never holds makes its presses and goes on", Script({FNorvaLabInputStep::PressUntilDone(EKeys::Enter, 2)}), 0,
			{"1 down Enter", "3 up Enter", "4 down Enter", "6 up Enter", "8 finished"}},
		{"PressUntil stops pressing once the step is done", Script({FNorvaLabInputStep::PressUntilDone(EKeys::Enter, 5)}), 4,
			{"1 down Enter", "3 up Enter", "5 finished"}},
		{"HoldUntil a key: held until the step is done", Script({FNorvaLabInputStep::HoldUntilDone(EKeys::W, 10)}), 3,
			{"1 down W", "3 up W", "4 finished"}},
		{"HoldUntil a key already done touches nothing", Script({FNorvaLabInputStep::HoldUntilDone(EKeys::W, 10)}), 1, {"2 finished"}},
		{"HoldUntil an axis that runs out: set on the first frame, back to 0 when left",
			Script({FNorvaLabInputStep::HoldAxisUntilDone(Axis, 0.5f, 3)}), 0, {"1 axis Gamepad_LeftX 0.5", "4 axis Gamepad_LeftX 0.0", "5 finished"}},
		{"WaitUntilDone waits for the hook", Script({FNorvaLabInputStep::WaitUntilDone(30)}), 2, {"3 finished"}},
		{"Wait: the next step follows N frames later", Script({FNorvaLabInputStep::Wait(3), FNorvaLabInputStep::Press(EKeys::A, 1)}), 0,
			{"4 down A", "5 up A", "6 finished"}},
		{"Type with an empty text sends nothing and waits its frames", Script({FNorvaLabInputStep::Type(TEXT("")), FNorvaLabInputStep::Press(EKeys::A, 1)}),
			0, {"3 down A", "4 up A", "5 finished"}},
		{"PressIfShown with its widget absent presses nothing", Script({FNorvaLabInputStep::PressIfShown(EKeys::Enter, "Missing"), FNorvaLabInputStep::Press(EKeys::A, 1)}),
			0, {"3 down A", "4 up A", "5 finished"}},
		{"an axis set by Analog and never reset is reset when the script ends", Script({FNorvaLabInputStep::Analog(Axis, 0.75f, 1)}), 0,
			{"1 axis Gamepad_LeftX 0.75", "2 axis Gamepad_LeftX 0.0", "2 finished"}},
		{"a step without a key sends nothing", Script({FNorvaLabInputStep::Press(FKey(), 1), FNorvaLabInputStep::Analog(FKey(), 1.f, 1)}), 0,
			{"3 finished"}},
	};
	for (const auto& Case : Cases)
	{
		// Reads GFrame at the time of the call, so a case with DoneAtFrame 4 lets the press of
		// frames 1 to 3 finish, then is found done on 4 and moves on at 5.
		Input->IsStepDone = [&Case] { return Case.DoneAtFrame > 0 && GFrame >= Case.DoneAtFrame; };
		Log().Reset();
		GFrame = 0;
		ASSERT_TRUE(Play(Case.Script)) << Case.Why;
		RunToEnd();
		EXPECT_EQ(Log(), Case.Expected) << Case.Why;
		EXPECT_FALSE(Input->IsPlaying()) << Case.Why;
	}
}

// Running out is a note, not a failure: the script goes on and still ends as played. The tested
// step comes second, behind a Wait, to show that StepIndex counts from 0 while the formatted text
// counts from 1.
TEST_F(NorvaLabInputPlayerTest, StepsThatRunOutAreNotedAndFormatted)
{
	const struct
	{
		FNorvaLabInputStep Step;
		const char* Expected;
	} Cases[] = {
		{FNorvaLabInputStep::PressUntilDone(EKeys::Enter, 2),
			"script step 2 (press Enter until the step is done) ran out after 2 presses, focus on nothing"},
		{FNorvaLabInputStep::PressUntil(EKeys::Down, ENorvaLabInputUntil::Focused, "Entry3", 1),
			"script step 2 (press Down until Entry3 has focus) ran out after 1 presses, focus on nothing"},
		{FNorvaLabInputStep::PressUntil(EKeys::Tab, ENorvaLabInputUntil::Shown, "Panel.Copy", 1),
			"script step 2 (press Tab until Panel.Copy shows) ran out after 1 presses, focus on nothing"},
		{FNorvaLabInputStep::HoldAxisUntilDone(EKeys::Gamepad_LeftY, 1.f, 4),
			"script step 2 (hold Gamepad_LeftY until the step is done) ran out after 4 frames, focus on nothing"},
		{FNorvaLabInputStep::WaitUntilDone(2), "script step 2 (wait until the step is done) ran out after 2 frames, focus on nothing"},
	};
	for (const auto& Case : Cases)
	{
		ASSERT_TRUE(Play(Script({FNorvaLabInputStep::Wait(1), Case.Step})));
		RunToEnd();
		EXPECT_EQ(Results, TArray<bool>{true}) << "running out does not fail the script: " << Case.Expected;
		// Exactly one note per case also proves that notes of the previous script do not carry
		// over, as the same input player is used throughout.
		ASSERT_EQ(Input->RanOutNotes.Num(), 1) << Case.Expected;
		EXPECT_EQ(Input->RanOutNotes[0].StepIndex, 1);
		EXPECT_EQ(UNorvaLabInputPlayer::FormatRanOutNote(Input->RanOutNotes[0]), Case.Expected);
	}

	// The focus text names where the player's focus was, through the owner's namer.
	const TSharedRef<SInputTarget> Target = ShowTarget();
	ASSERT_TRUE(FSlateApplication::Get().SetUserFocus(0, Target));
	Input->NameWidget = [](const TSharedRef<SWidget>&) { return FString(TEXT("Entry0")); };
	ASSERT_TRUE(Play(Script({FNorvaLabInputStep::PressUntilDone(EKeys::Enter, 1)})));
	RunToEnd();
	ASSERT_EQ(Input->RanOutNotes.Num(), 1);
	EXPECT_EQ(Input->RanOutNotes[0].FocusText, "Entry0");
	EXPECT_EQ(Input->RanOutNotes[0].Count, 1);
}

TEST_F(NorvaLabInputPlayerTest, HeldKeysAndAxesAreReleasedOnEveryEnd)
{
	// Filled in by hand to get a bare key-down. Nothing in the script lets Shift go, so its
	// release has to come from the end of the script.
	FNorvaLabInputStep Shift;
	Shift.Kind = ENorvaLabInputStepKind::KeyDown;
	Shift.Key = EKeys::LeftShift;
	// Shift goes down on frame 1 and keeps the default 2 frames, the axis is set on 3 for one
	// frame, and W goes down on 4. After 8 frames all three are held at once, whichever way the
	// script then ends.
	const FNorvaLabInputScript Holding = Script({
		Shift,
		FNorvaLabInputStep::Analog(EKeys::Gamepad_RightX, -1.f, 1),
		FNorvaLabInputStep::HoldUntilDone(EKeys::W, 20),
	});
	const struct
	{
		const char* Why;
		TFunction<void(NorvaLabInputPlayerTest&)> End;
		bool bPlayed;
	} Ends[] = {
		{"played to the end", [](NorvaLabInputPlayerTest&) {}, true},
		{"stopped", [](NorvaLabInputPlayerTest& T) { T.Input->Stop(); }, false},
		{"replaced by a new script", [](NorvaLabInputPlayerTest& T) { T.Input->PlayScript(FNorvaLabInputScript(), T.Player.Get(), {}); }, false},
		{"its player gone", [](NorvaLabInputPlayerTest& T) {
			 // Dropping the strong pointer and collecting really destroys the player, which
			 // requires that the input player does not keep it alive.
			 T.Player.Reset();
			 CollectGarbage();
		 }, false},
		{"its object destroyed", [](NorvaLabInputPlayerTest& T) {
			 T.Input.Reset();
			 CollectGarbage();
		 }, false},
	};
	for (const auto& Case : Ends)
	{
		// Fresh objects for each way of ending, since two of the cases destroy theirs.
		Player.Reset(NewObject<ULocalPlayer>());
		Input.Reset(NewObject<UNorvaLabInputPlayer>());
		Log().Reset();
		GFrame = 0;
		ASSERT_TRUE(Play(Holding)) << Case.Why;
		RunFrames(8);
		ASSERT_TRUE(Log().Contains("4 down W")) << Case.Why;
		Case.End(*this);
		// W is held for 20 frames from frame 4, so the normal end comes well within 40 more. The
		// other cases get a single frame: enough for the tick to notice a missing player, or for
		// the empty replacement script to end.
		RunFrames(Case.bPlayed ? 40 : 1);
		EXPECT_TRUE(!Input || !Input->IsPlaying()) << Case.Why;
		const FString Each[] = {"down LeftShift", "up LeftShift", "down W", "up W", "axis Gamepad_RightX -1.0", "axis Gamepad_RightX 0.0"};
		for (const FString& Event : Each)
		{
			// The leading space makes the event match as whole words after the frame number. A
			// count of exactly 1 catches both a key left down and one released twice.
			EXPECT_EQ(Algo::CountIf(Log(), [&Event](const FString& Line) { return Line.EndsWith(" " + Event); }), 1) << Case.Why << ": " << *Event;
		}
		// The Why text doubles as the key for this exception, so rewording that row also means
		// changing this line.
		const bool bDestroyed = FString(Case.Why) == "its object destroyed";
		EXPECT_EQ(Results, bDestroyed ? TArray<bool>() : TArray<bool>{Case.bPlayed}) << Case.Why << ": told once, or not at all when destroyed";
	}
}

TEST_F(NorvaLabInputPlayerTest, ASecondPlayersInputGoesToItsSlateUserEvenAfterThePlayerIsGone)
{
	// The controller id decides the Slate user, shown as "u1" in the log. The release on frame 4
	// must still carry it although the player no longer exists, so the user has to be remembered
	// from before.
	Player->SetControllerId(1);
	ASSERT_TRUE(Play(Script({FNorvaLabInputStep::HoldUntilDone(EKeys::W, 50)})));
	RunFrames(3);
	Player.Reset();
	CollectGarbage();
	RunFrames(1);
	EXPECT_EQ(Log(), (TArray<FString>{"1 down W u1", "4 up W u1", "4 failed"}));
}

// The click is tried once per frame, starting with the first. After 180 failed tries the script
// still plays; the 181st ends it as failed and PointerResult keeps the reason.
TEST_F(NorvaLabInputPlayerTest, ClicksReachShownUncoveredWidgetsAndFailAfter181Tries)
{
	// Covered by a modal overlay: every try meets the overlay.
	{
		const TSharedRef<SInputTarget> Target = ShowTarget(true);
		Input->FindWidget = [Target](FName Name) -> TSharedPtr<SWidget> { return Name == "Target" ? TSharedPtr<SWidget>(Target) : nullptr; };
		ASSERT_TRUE(Play(Script({FNorvaLabInputStep::Click("Target")})));
		RunFrames(180);
		EXPECT_TRUE(Input->IsPlaying()) << "180 tries are not yet the end";
		RunFrames(1);
		EXPECT_EQ(Results, TArray<bool>{false}) << "the 181st covered try fails the script";
		EXPECT_EQ(Input->PointerResult, ENorvaLabPointerResult::Covered);
		EXPECT_EQ(Input->PointerTarget, FName("Target"));
		EXPECT_EQ(Target->Downs, 0);
		// Closes the covered window so that its overlay cannot get in the way of the window shown
		// further down.
		FSlateApplication::Get().RequestDestroyWindow(Window.ToSharedRef());
	}
	// Never shown: not found by the finder at all.
	{
		// With no finder set, no name can be resolved, which counts as not shown and uses up the
		// same 181 tries.
		Input->FindWidget = nullptr;
		GFrame = 0;
		ASSERT_TRUE(Play(Script({FNorvaLabInputStep::Click("Target")})));
		RunToEnd();
		EXPECT_EQ(GFrame, 181);
		EXPECT_EQ(Results, TArray<bool>{false});
		EXPECT_EQ(Input->PointerResult, ENorvaLabPointerResult::NotShown);
	}
	// Shown 100 frames late: the click lands then, once, through the application's own input processing.
	{
		const TSharedRef<SInputTarget> Target = ShowTarget();
		// GFrame is 181 here, so the widget is first found on frame 281, the 100th try, well
		// inside the limit.
		const int32 ShownFrom = GFrame + 100;
		Input->FindWidget = [Target, ShownFrom](FName) -> TSharedPtr<SWidget> { return GFrame >= ShownFrom ? TSharedPtr<SWidget>(Target) : nullptr; };
		ASSERT_TRUE(Play(Script({FNorvaLabInputStep::Click("Target"), FNorvaLabInputStep::Wait(1)})));
		RunToEnd();
		EXPECT_EQ(Results, TArray<bool>{true});
		EXPECT_EQ(Input->PointerResult, ENorvaLabPointerResult::Sent);
		EXPECT_EQ(Target->Downs, 1);
		EXPECT_EQ(Target->Ups, 1);
		EXPECT_TRUE(FSlateApplication::Get().GetUser(0)->IsWidgetUnderCursor(Target.Get())) << "the application moved the pointer there";
		EXPECT_TRUE(Target->HasUserFocus(0).IsSet()) << "the press focused it as a real one does";
	}
}

TEST_F(NorvaLabInputPlayerTest, SendPointerClickResults)
{
	// The first click is by mouse and the second by touch on the same widget, so the counters add
	// up over both: Downs stays at 1 after the touch.
	const TSharedRef<SInputTarget> Target = ShowTarget();
	EXPECT_EQ(NorvaLab::SendPointerClick(Target, Player.Get(), false), ENorvaLabPointerResult::Sent);
	EXPECT_EQ(NorvaLab::SendPointerClick(Target, Player.Get(), true), ENorvaLabPointerResult::Sent);
	EXPECT_EQ(Target->Touches, 1) << "a touch tries the touch handler first";
	EXPECT_EQ(Target->Downs, 1) << "the touch was handled as a touch";

	// A collapsed widget takes no space and is not arranged, so there is no point to click even
	// though it is still in its window.
	Target->SetVisibility(EVisibility::Collapsed);
	EXPECT_EQ(NorvaLab::SendPointerClick(Target, Player.Get(), false), ENorvaLabPointerResult::NotShown) << "collapsed";
	const TSharedRef<SInputTarget> Outside = SNew(SInputTarget);
	EXPECT_EQ(NorvaLab::SendPointerClick(Outside, Player.Get(), false), ENorvaLabPointerResult::NotShown) << "in no window";
}

TEST_F(NorvaLabInputPlayerTest, AClickThatNothingTakesAtItsPointIsDeliveredOnceAlongTheWidgetsPath)
{
	// The window lets the pointer through and the target is shown but not hit-testable: the application
	// locates nothing there, so the click goes along the target's own path.
	const TSharedRef<SInputTarget> Target = ShowTarget();
	// SelfHitTestInvisible takes the window and overlay out of hit testing but would leave their
	// children in, so the target needs HitTestInvisible of its own.
	Window->SetVisibility(EVisibility::SelfHitTestInvisible);
	Overlay->SetVisibility(EVisibility::SelfHitTestInvisible);
	Target->SetVisibility(EVisibility::HitTestInvisible);
	Target->bCapture = true;
	// Guards the premise: at the window's middle, where the target lies, the application must find
	// no window. Otherwise the click could take the ordinary route and the loop below would prove
	// nothing about the other one.
	ASSERT_FALSE(FSlateApplication::Get().LocateWindowUnderMouse(Window->GetWindowGeometryInScreen().LocalToAbsolute(FVector2D(400, 300))).IsValid());

	for (const bool bTouch : {false, true})
	{
		// The target is shared by both passes, so its counters start at 0 for each.
		Target->Downs = Target->Ups = Target->Touches = Target->Enters = Target->Leaves = 0;
		EXPECT_EQ(NorvaLab::SendPointerClick(Target, Player.Get(), bTouch), ENorvaLabPointerResult::Sent);
		if (bTouch)
		{
			EXPECT_EQ(Target->Touches, 1);
			EXPECT_EQ(Target->Downs, 0) << "the touch handler took it";
			EXPECT_EQ(Target->Enters, 0);
		}
		else
		{
			EXPECT_EQ(Target->Downs, 1);
			EXPECT_EQ(Target->Enters, 1);
			// The pointer is never really over the target here, so the enter before the press and
			// the leave after the release belong to the click itself.
			EXPECT_EQ(Target->Leaves, 1);
		}
		EXPECT_EQ(Target->Ups, 1) << "released exactly once, touch " << bTouch;
		EXPECT_FALSE(FSlateApplication::Get().GetUser(0)->HasCapture(10)) << "the capture the press took is let go";
	}

	// A widget that another one covers in its own window is not clicked.
	const TSharedRef<SInputTarget> Cover = SNew(SInputTarget);
	// The cover cannot be hit either, yet Covered is expected, so hit testing alone cannot be what
	// decides coverage in this case.
	Cover->SetVisibility(EVisibility::HitTestInvisible);
	Overlay->AddSlot()[Cover];
	EXPECT_EQ(NorvaLab::SendPointerClick(Target, Player.Get(), false), ENorvaLabPointerResult::Covered);
}

TEST_F(NorvaLabInputPlayerTest, TypedCharactersGoToTheFocusedWidget)
{
	const TSharedRef<SInputTarget> Target = ShowTarget();
	ASSERT_TRUE(FSlateApplication::Get().SetUserFocus(0, Target));
	ASSERT_TRUE(Play(Script({FNorvaLabInputStep::Type(TEXT("Hé 1"))})));
	RunFrames(1);
	// The accented letter arrives as the single value 0xE9, not as separate encoded bytes, giving
	// four entries for four characters.
	EXPECT_EQ(Target->Typed, (TArray<uint32>{'H', 0xE9, ' ', '1'})) << "all in the first frame, one code point each";
}

TEST_F(NorvaLabInputPlayerTest, OnFinishedIsMovedOutFirstSoItMayStartTheNextScript)
{
	int32 Second = 0;
	ASSERT_TRUE(Input->PlayScript(Script({}), Player.Get(), FNorvaLabOnScriptFinished::CreateLambda([this, &Second](bool bPlayed) {
		EXPECT_TRUE(bPlayed);
		EXPECT_FALSE(Input->IsPlaying());
		// Started from within frame 1, this script gets its first tick on frame 2, hence B down on
		// 2 and up on 3. Adding 100 for a failed end keeps Second at 1 solely for one successful
		// call.
		EXPECT_TRUE(Input->PlayScript(Script({FNorvaLabInputStep::Press(EKeys::B, 1)}), Player.Get(),
			FNorvaLabOnScriptFinished::CreateLambda([&Second](bool bSecond) { Second += bSecond ? 1 : 100; })));
	})));
	RunFrames(1);
	EXPECT_TRUE(Input->IsPlaying()) << "the script started from inside OnFinished plays";
	RunFrames(5);
	EXPECT_EQ(Second, 1) << "and ends once, played";
	EXPECT_EQ(Log(), (TArray<FString>{"2 down B", "3 up B"}));

	// A script whose OnFinished starts another while it is being replaced: that one is ended too, not left ticking.
	int32 Told = 0;
	ASSERT_TRUE(Input->PlayScript(Script({FNorvaLabInputStep::Wait(50)}), Player.Get(), FNorvaLabOnScriptFinished::CreateLambda([&](bool) {
		++Told;
		// Runs while the outer script is being replaced, so replacing has to end this one as well.
		// The weights tell the endings apart: 1 for the outer callback plus 10 for this one ended
		// as not played makes 11, and 100 would mean it had played through.
		Input->PlayScript(Script({FNorvaLabInputStep::Wait(50)}), Player.Get(), FNorvaLabOnScriptFinished::CreateLambda([&](bool bPlayed) {
			Told += bPlayed ? 100 : 10;
		}));
	})));
	ASSERT_TRUE(Play(Script({})));
	EXPECT_EQ(Told, 11);
	RunFrames(2);
	EXPECT_EQ(Results, TArray<bool>{true});
	// The ticker count shows leftovers that Results cannot: a forgotten script would go on ticking
	// without reporting anything.
	EXPECT_EQ(FTSTicker::GetCoreTicker().GetNumTickers(), 0) << "no script of this player still ticks";
}

TEST_F(NorvaLabInputPlayerTest, AScriptIsRefusedWithoutSlateAndTheOneBeforeEnds)
{
	ASSERT_TRUE(Play(Script({FNorvaLabInputStep::HoldUntilDone(EKeys::W, 100)})));
	RunFrames(2);
	// Slate goes away while W is still held, so ending the old script must also cope with having
	// no application to send the release to.
	FSlateApplication::Shutdown();
	bool bCalled = false;
	FScopedOutputDeviceCapture Capture;
	EXPECT_FALSE(Input->PlayScript(Script({FNorvaLabInputStep::Press(EKeys::A)}), Player.Get(),
		FNorvaLabOnScriptFinished::CreateLambda([&bCalled](bool) { bCalled = true; })));
	EXPECT_FALSE(bCalled) << "the caller learns it from the answer";
	EXPECT_EQ(Results, TArray<bool>{false}) << "the script that was playing ended as not played";
	EXPECT_FALSE(Input->IsPlaying()) << "nothing is left waiting on a frame";
	EXPECT_EQ(Capture.Count("Slate is not running"), 1) << "and it is reported";
	// TearDown shuts the application down, so one has to exist again by the end of the test.
	FSlateApplication::Create();
}

TEST_F(NorvaLabInputPlayerTest, DescribeFocusTexts)
{
	EXPECT_EQ(NorvaLab::DescribeFocus(Player.Get(), nullptr), "nothing");
	const TSharedRef<SInputTarget> Target = ShowTarget();
	ASSERT_TRUE(FSlateApplication::Get().SetUserFocus(0, Target));
	EXPECT_EQ(NorvaLab::DescribeFocus(Player.Get(), nullptr), "SWidget") << "the framework's own name of the widget";
	EXPECT_EQ(NorvaLab::DescribeFocus(Player.Get(), [](const TSharedRef<SWidget>&) { return FString(TEXT("Entry2")); }), "Entry2");

	// A widget between the window and the focused one goes while the focused one lives on: the path is cut.
	TSharedPtr<SBox> Between;
	// The local reference keeps Inner alive after its parent is removed, which the cut path needs:
	// the focused widget must outlive the one above it.
	const TSharedRef<SInputTarget> Inner = SNew(SInputTarget);
	Overlay->AddSlot()[SAssignNew(Between, SBox)[Inner]];
	ASSERT_TRUE(FSlateApplication::Get().SetUserFocus(0, Inner));
	EXPECT_EQ(NorvaLab::DescribeFocus(Player.Get(), nullptr), "SWidget");
	Overlay->RemoveSlot(Between.ToSharedRef());
	// RemoveSlot drops the overlay's reference, but Between still holds the box. Only after this
	// reset is the box destroyed and the focus path broken.
	Between.Reset();
	EXPECT_EQ(NorvaLab::DescribeFocus(Player.Get(), nullptr), "SWidget (its focus path is cut: keys stop before it)");

	FSlateApplication::Get().RequestDestroyWindow(Window.ToSharedRef());
	EXPECT_EQ(NorvaLab::DescribeFocus(Player.Get(), nullptr), "nothing") << "closing its window cleared the focus";

	FSlateApplication::Shutdown();
	EXPECT_EQ(NorvaLab::DescribeFocus(Player.Get(), nullptr), "no Slate");
	FSlateApplication::Create();
}

TEST(NorvaLabInputStep, BuildersSetTheirFieldsAndRaiseCountsToOne)
{
	// Flattens a step into one line: kind, key, text, value, frames, target, repeats and until.
	// The enums are printed as numbers, so reordering their values breaks the table as well.
	const auto Describe = [](const FNorvaLabInputStep& Step) {
		return FString::Printf(TEXT("%d %s '%s' %s f%d %s r%d u%d"), int32(Step.Kind), *Step.Key.ToString(), *Step.Text,
			*FString::SanitizeFloat(Step.Value), Step.Frames, *Step.Target.ToString(), Step.Repeats, int32(Step.Until));
	};
	const struct
	{
		FNorvaLabInputStep Step;
		const char* Expected;
	} Cases[] = {
		{FNorvaLabInputStep(), "2 None '' 0.0 f2 None r1 u0"},
		{FNorvaLabInputStep::Press(EKeys::Enter, 0), "2 Enter '' 0.0 f1 None r1 u0"},
		{FNorvaLabInputStep::PressRepeated(EKeys::Down, -2), "2 Down '' 0.0 f2 None r1 u0"},
		{FNorvaLabInputStep::PressRepeated(EKeys::Down, 4), "2 Down '' 0.0 f2 None r4 u0"},
		{FNorvaLabInputStep::PressUntil(EKeys::Down, ENorvaLabInputUntil::Focused, "Row.Shadows", 0), "7 Down '' 0.0 f2 Row.Shadows r1 u2"},
		{FNorvaLabInputStep::PressUntilDone(EKeys::Tab, 6), "7 Tab '' 0.0 f2 None r6 u0"},
		{FNorvaLabInputStep::PressIfShown(EKeys::Escape, "Screen.Top"), "9 Escape '' 0.0 f2 Screen.Top r1 u0"},
		{FNorvaLabInputStep::HoldUntilDone(EKeys::W, 0), "8 W '' 0.0 f1 None r1 u0"},
		{FNorvaLabInputStep::HoldAxisUntilDone(EKeys::Gamepad_LeftY, -0.5f, 90), "8 Gamepad_LeftY '' -0.5 f90 None r1 u0"},
		{FNorvaLabInputStep::WaitUntilDone(-1), "8 None '' 0.0 f1 None r1 u0"},
		{FNorvaLabInputStep::Analog(EKeys::Gamepad_RightX, 1.f, 0), "3 Gamepad_RightX '' 1.0 f1 None r1 u0"},
		{FNorvaLabInputStep::Click("Entry.Settings"), "4 None '' 0.0 f2 Entry.Settings r1 u0"},
		{FNorvaLabInputStep::Type(TEXT("Quiet")), "10 None 'Quiet' 0.0 f2 None r1 u0"},
		{FNorvaLabInputStep::Wait(0), "6 None '' 0.0 f1 None r1 u0"},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(Describe(Case.Step), Case.Expected);
	}
}
