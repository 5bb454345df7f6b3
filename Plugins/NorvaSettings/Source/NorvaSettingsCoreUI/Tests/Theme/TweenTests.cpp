// The tween list as the theme's animations use it: durations scaled by the
// target's motion, replacement per channel, callbacks that start and stop
// tweens while the list ticks, stopping with and without snapping, ticking
// only while it holds tweens, and tweens of widgets that are gone.

#include "Theme/ThemeTestSupport.h"
#include "Theme/ThemeTestTypes.h"

#include "Components/Spacer.h"
#include "Containers/Ticker.h"
#include "Misc/CoreFrame.h"
#include "NorvaSettingsCoreUITweens.h"

namespace
{
using namespace ThemeTesting;
using EKind = ENorvaSettingsCoreUITweenKind;
using EEase = ENorvaSettingsCoreUIEase;

// The list is one shared object, so whatever a test leaves in it would be ticked and counted by
// the next one. The fixture clears it and resets the preferences on both sides of each test, which
// lets the tests check exact tween and ticker counts.
class FTweenTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Tweens of widgets another test still holds must not count here.
		FNorvaSettingsCoreUITweens::Get().Clear();
		// The motion preference scales durations, so a value left by an earlier test would change
		// the timings checked here.
		ResetPreferences();
	}
	void TearDown() override
	{
		FNorvaSettingsCoreUITweens::Get().Clear();
		ResetPreferences();
	}
	/** A target that records what its tweens apply. */
	UObject* NewTarget() { return NewObject<UTestSound>(); }
	// The static calls (Play, Tween, Find, Stop) and the calls through this reference work on the
	// same list, so a tween started by one is seen by the other.
	FNorvaSettingsCoreUITweens& Tweens = FNorvaSettingsCoreUITweens::Get();

	// Asks the core ticker itself rather than the list, so a registration left behind, or made
	// twice, shows up even when IsTicking() looks right.
	static int32 Tickers() { return FTSTicker::GetCoreTicker().CountTickersNamed(TEXT("NorvaSettingsCoreUITweens")); }
};
} // namespace

TEST(NorvaSettingsCoreUITweenEase, CurvesMatchTheirFormulasAtKnownPoints)
{
	using NorvaSettingsCoreUI::Ease;
	// The InOut rows sit on both sides of the midpoint because each half has its own formula:
	// QuadInOut at 0.25 is 2 * 0.0625 = 0.125, and at 0.75 it is 1 - 2 * 0.0625 = 0.875. The
	// BackOut rows fit 1 + 2.2u^3 + 1.2u^2 with u = progress - 1: at 0.8 that is 1 - 0.0176 +
	// 0.048 = 1.0304.
	const struct
	{
		EEase Curve;
		float Progress;
		float Value;
	} Cases[] = {
		{EEase::Linear, 0.3f, 0.3f},
		{EEase::QuadIn, 0.5f, 0.25f},
		{EEase::QuadOut, 0.5f, 0.75f},
		{EEase::QuadInOut, 0.25f, 0.125f},
		{EEase::QuadInOut, 0.75f, 0.875f},
		{EEase::CubicIn, 0.5f, 0.125f},
		{EEase::CubicOut, 0.5f, 0.875f},
		{EEase::CubicInOut, 0.25f, 0.0625f},
		{EEase::CubicInOut, 0.75f, 0.9375f},
		{EEase::BackOut, 0.8f, 1.0304f}, // above 1 before settling
		{EEase::BackOut, 0.5f, 1.025f},
		{EEase::BackOut, 1.f, 1.f},
		{EEase::QuadIn, 2.f, 1.f}, // progress is clamped
		{EEase::CubicOut, -1.f, 0.f},
		{EEase(42), 0.3f, 0.3f}, // no curve: linear
	};
	for (const auto& Case : Cases)
	{
		EXPECT_NEAR(Ease(Case.Curve, Case.Progress), Case.Value, 1e-6f) << "curve " << int32(Case.Curve) << " at " << Case.Progress;
	}
	// Casts plain numbers to the enum, so the loop relies on the curves being numbered from 0
	// without gaps up to BackOut; a curve added after it would not be checked here.
	for (int32 Curve = 0; Curve <= int32(EEase::BackOut); ++Curve)
	{
		// A tween applies its start and end through the curve's ends, so a curve that missed 0 or
		// 1 would leave a widget slightly off its target value.
		EXPECT_FLOAT_EQ(Ease(EEase(Curve), 0.f), 0.f) << Curve;
		EXPECT_FLOAT_EQ(Ease(EEase(Curve), 1.f), 1.f) << Curve;
	}
}

TEST_F(FTweenTest, DurationsFollowTheMotionScaleAndDelaysNever)
{
	UObject* Target = NewTarget();
	TArray<float> Applied;
	const auto Record = [&Applied](float Progress) { Applied.Add(Progress); };

	Preference(TEXT("norva.ui.motion")).Set(TEXT("0"), ECVF_SetByConsole);
	// With zero motion the duration becomes 0: Play calls back once with 1 before it returns and
	// keeps no entry, so there is nothing to tick.
	FNorvaSettingsCoreUITweens::Play(Target, FName("Move"), EKind::Movement, 0.3f, EEase::Linear, Record);
	EXPECT_EQ(Applied, TArray<float>({1.f})) << "reduced motion: a movement jumps to its end";
	EXPECT_EQ(Tweens.Num(), 0);
	EXPECT_FALSE(Tweens.IsTicking());
	Applied.Empty();
	// Fades are capped here instead of scaled to nothing: this one asks for 0.3 s yet is complete
	// after a single step of 0.1 s.
	FNorvaSettingsCoreUITweens::Play(Target, FName("Fade"), EKind::Fade, 0.3f, EEase::Linear, Record);
	FNorvaSettingsCoreUITweens::Play(Target, FName("Wait"), EKind::Delay, 2.f, EEase::Linear, Record);
	EXPECT_EQ(Applied, TArray<float>({0.f})) << "a fade shows its start; a delay applies nothing yet";
	EXPECT_TRUE(Tweens.IsTicking());
	Tweens.Tick(0.1f);
	EXPECT_EQ(Applied, TArray<float>({0.f, 1.f})) << "the fade ran 0.1 s";
	// Brings the delay to 0.1 + 1.85 = 1.95 s, just short of its 2 s, so a call here would mean it
	// had been shortened.
	Tweens.Tick(1.85f);
	EXPECT_EQ(Applied.Num(), 2);
	// If the negative step were subtracted, the 0.05 s that follows could not complete the delay.
	Tweens.Tick(-5.f);
	Tweens.Tick(0.05f);
	EXPECT_EQ(Applied, TArray<float>({0.f, 1.f, 1.f})) << "the delay waited its full 2 s; a negative step counts as 0";
	EXPECT_FALSE(Tweens.IsTicking());

	Applied.Empty();
	FNorvaSettingsCoreUITweens::Play(Target, FName("Fade"), EKind::Fade, 0.05f, EEase::Linear, Record);
	// Half of 0.05 s gives progress 0.5. A fade stretched to the 0.1 s cap would only be at 0.25.
	Tweens.Tick(0.025f);
	EXPECT_EQ(Applied, TArray<float>({0.f, 0.5f})) << "a fade shorter than the cap keeps its time";

	Preference(TEXT("norva.ui.motion")).Set(TEXT("0.5"), ECVF_SetByConsole);
	Applied.Empty();
	FNorvaSettingsCoreUITweens::Play(Target, FName("Move"), EKind::Movement, 0.4f, EEase::Linear, Record);
	Tweens.Tick(0.1f);
	// The 0.05 s fade above was only half done, so its end lands in the same array during this
	// tick. The movement started later and is called after it, which is why only the last entry is
	// read.
	EXPECT_FLOAT_EQ(Applied.Last(), 0.5f) << "half the motion: 0.4 s takes 0.2 s";
	int32 DelayCalls = 0;
	// Counts in its own variable because the movement is still running and keeps adding to
	// Applied. Scaled by 0.5, this delay would fire after 0.2 s and the 0.3 s step below would
	// catch it.
	FNorvaSettingsCoreUITweens::Play(Target, FName("Wait"), EKind::Delay, 0.4f, EEase::Linear, [&DelayCalls](float) { ++DelayCalls; });
	Tweens.Tick(0.3f);
	EXPECT_EQ(DelayCalls, 0) << "a delay is not scaled by the motion either";
	Tweens.Tick(0.1f);
	EXPECT_EQ(DelayCalls, 1);
}

TEST_F(FTweenTest, ANewTweenReplacesItsChannelOnlyAndGoneTargetsAreDroppedSilently)
{
	UObject* Target = NewTarget();
	int32 FirstCalls = 0, SecondCalls = 0, OtherCalls = 0;
	// Play calls back with progress 0 before it returns, so each of the three counters already
	// stands at 1 before any tick.
	FNorvaSettingsCoreUITweens::Play(Target, FName("Scale"), EKind::Movement, 1.f, EEase::Linear, [&](float) { ++FirstCalls; });
	FNorvaSettingsCoreUITweens::Play(Target, FName("Scale"), EKind::Movement, 1.f, EEase::Linear, [&](float) { ++SecondCalls; });
	FNorvaSettingsCoreUITweens::Play(Target, FName("Other"), EKind::Movement, 1.f, EEase::Linear, [&](float) { ++OtherCalls; });
	EXPECT_EQ(Tweens.Num(), 2);
	EXPECT_NE(FNorvaSettingsCoreUITweens::Find(Target, FName("Scale")), INDEX_NONE);
	EXPECT_EQ(FNorvaSettingsCoreUITweens::Find(NewTarget(), FName("Scale")), INDEX_NONE) << "per target";
	EXPECT_EQ(Tickers(), 1);
	// Runs a whole core frame instead of calling Tick, which shows that the list really registered
	// itself and receives the frame's time. The counters then read 1 for the replaced tween and 1
	// + 1 = 2 for the others.
	FCoreFrame::BeginFrame(0.5);
	FCoreFrame::EndFrame();
	EXPECT_EQ(FirstCalls, 1) << "replaced without a final call";
	EXPECT_EQ(SecondCalls, 2) << "ticked by the core ticker";
	EXPECT_EQ(OtherCalls, 2) << "another channel runs alongside";

	// Marking the target does not notify the list. Its entries are dropped when the next tick
	// finds the target gone, so the counts are checked only after another frame.
	Target->MarkAsGarbage();
	FCoreFrame::BeginFrame(0.1);
	FCoreFrame::EndFrame();
	EXPECT_EQ(SecondCalls, 2) << "no call for a target that is gone";
	EXPECT_EQ(OtherCalls, 2);
	EXPECT_EQ(Tweens.Num(), 0);
	EXPECT_FALSE(Tweens.IsTicking());
	EXPECT_EQ(Tickers(), 0) << "the ticker goes with the last tween";
}

TEST_F(FTweenTest, DelaysRunOnceAndAreCancelledByReplacementStopOrTheirTargetGoing)
{
	UObject* Target = NewTarget();
	TArray<FString> Calls;
	// This overload takes a callback without progress and acts as a delay: it makes no start call,
	// only the one when the time is up.
	FNorvaSettingsCoreUITweens::Tween(Target, FName("Refresh"), 0.f, [&] { Calls.Add("now"); });
	EXPECT_EQ(Calls, TArray<FString>({"now"})) << "no time: at once, nothing kept";
	EXPECT_EQ(Tweens.Num(), 0);

	FNorvaSettingsCoreUITweens::Tween(Target, FName("Refresh"), 0.3f, [&] { Calls.Add("first"); });
	Tweens.Tick(0.2f);
	// Replacement restarts the wait. The first request would have run at 0.3 s; at 0.4 s the
	// second has waited only 0.2 s, so nothing new has run, and it completes at 0.5 s.
	FNorvaSettingsCoreUITweens::Tween(Target, FName("Refresh"), 0.3f, [&] { Calls.Add("second"); });
	Tweens.Tick(0.2f);
	EXPECT_EQ(Calls.Num(), 1) << "a burst runs the delayed work once, after the last request";
	Tweens.Tick(0.1f);
	// A further second with nothing due shows that a delay leaves the list once it has run.
	Tweens.Tick(1.f);
	EXPECT_EQ(Calls, TArray<FString>({"now", "second"}));

	FNorvaSettingsCoreUITweens::Tween(Target, FName("Refresh"), 0.3f, [&] { Calls.Add("stopped"); });
	// Snapping gives a fade or movement its end value, but for a delay it would run the very work
	// that the caller wants cancelled.
	FNorvaSettingsCoreUITweens::Stop(Target, FName("Refresh"), true);
	UObject* Gone = NewTarget();
	FNorvaSettingsCoreUITweens::Tween(Gone, FName("Refresh"), 0.3f, [&] { Calls.Add("gone"); });
	Gone->MarkAsGarbage();
	Tweens.Tick(1.f);
	EXPECT_EQ(Calls.Num(), 2) << "a stopped delay never runs, even snapped; nor one whose target went";
	// With no time to wait the callback would normally run at once, so this shows that the target
	// is checked before that shortcut.
	FNorvaSettingsCoreUITweens::Tween(nullptr, FName("Refresh"), 0.f, [&] { Calls.Add("nobody"); });
	EXPECT_EQ(Calls.Num(), 2) << "a tween needs a target";
	EXPECT_FALSE(Tweens.IsTicking());
}

TEST_F(FTweenTest, StopAndStopAllSnapFadesAndMovementsOfTheirTargetOnly)
{
	UObject* Target = NewTarget();
	UObject* Other = NewTarget();
	TArray<FString> Calls;
	// Logs a name only at progress 1, which hides the start call that Play makes. The tweens last
	// 1 s and no time passes in this test, so a logged name can only come from a snap.
	const auto Play = [&](UObject* On, const char* Key, EKind Kind) {
		const FString Name(Key);
		FNorvaSettingsCoreUITweens::Play(On, FName(Key), Kind, 1.f, EEase::Linear, [&Calls, Name](float Progress) {
			if (Progress >= 1.f)
			{
				Calls.Add(Name);
			}
		});
	};
	Play(Target, "A", EKind::Fade);
	Play(Target, "B", EKind::Movement);
	Play(Target, "C", EKind::Delay);
	Play(Target, "D", EKind::Fade);
	Play(Other, "E", EKind::Fade);

	FNorvaSettingsCoreUITweens::Stop(Target, FName("A"), false);
	FNorvaSettingsCoreUITweens::Stop(Target, FName("Missing"), true);
	EXPECT_TRUE(Calls.IsEmpty()) << "a stop without snapping applies nothing";
	// A has already been stopped, which leaves D, C and B for this target. They are handled from
	// the newest to the oldest, and C is dropped without a call because it is a delay.
	FNorvaSettingsCoreUITweens::StopAll(Target, true);
	EXPECT_EQ(Calls, TArray<FString>({"D", "B"})) << "the last started first; the delay not run";
	EXPECT_EQ(Tweens.Num(), 1);
	EXPECT_NE(FNorvaSettingsCoreUITweens::Find(Other, FName("E")), INDEX_NONE);

	Calls.Empty();
	Play(Target, "F", EKind::Fade);
	Target->MarkAsGarbage();
	FNorvaSettingsCoreUITweens::Stop(Target, FName("F"), true);
	FNorvaSettingsCoreUITweens::StopAll(Other, false);
	EXPECT_TRUE(Calls.IsEmpty()) << "a target that is gone gets no snap";
	// A step of zero time advances nothing but still lets the list drop entries whose target is
	// gone and give up its ticker.
	Tweens.Tick(0.f);
	EXPECT_EQ(Tweens.Num(), 0);
	EXPECT_EQ(Tickers(), 0);
}

TEST_F(FTweenTest, CallbacksMayStartAndStopTweensWhileTheListTicks)
{
	UObject* Target = NewTarget();
	TArray<FString> Log;

	// A finished step that starts the next on the same channel: a chain of two movements.
	FNorvaSettingsCoreUITweens::Play(Target, FName("Slide"), EKind::Movement, 0.2f, EEase::Linear, [&, Target](float Progress) {
		Log.Add(FString::Printf("first %.2f", Progress));
		if (Progress >= 1.f)
		{
			// Starts a tween on the very channel whose tween is just finishing. The list must have
			// finished with the old entry by then, or it would remove the new one in its place.
			FNorvaSettingsCoreUITweens::Play(Target, FName("Slide"), EKind::Movement, 0.2f, EEase::Linear,
				[&](float Next) { Log.Add(FString::Printf("second %.2f", Next)); });
		}
	});
	// A tween that another's callback starts waits for the next tick.
	FNorvaSettingsCoreUITweens::Play(Target, FName("Late"), EKind::Fade, 0.4f, EEase::Linear, [&, Target](float Progress) {
		// Progress above 0 skips the start call from Play, progress below 1 skips the end, and the
		// Find check keeps later ticks from replacing the spawned tween with a fresh one.
		if (Progress > 0.f && Progress < 1.f && FNorvaSettingsCoreUITweens::Find(Target, FName("Spawned")) == INDEX_NONE)
		{
			FNorvaSettingsCoreUITweens::Play(Target, FName("Spawned"), EKind::Fade, 0.4f, EEase::Linear,
				[&](float Spawned) { Log.Add(FString::Printf("spawned %.2f", Spawned)); });
		}
	});
	// Drops the "first 0.00" that Play logged, so the log holds only what the tick causes.
	Log.Empty();
	Tweens.Tick(0.2f);
	// Both new tweens show only their start. Had the same tick advanced them by its 0.2 s, "second
	// 1.00" and "spawned 0.50" would follow.
	EXPECT_EQ(Log, TArray<FString>({"first 1.00", "second 0.00", "spawned 0.00"}));
	Tweens.Tick(0.1f);
	// Three entries from before plus one for each new tween: 0.1 of 0.2 s gives 0.50, and 0.1 of
	// 0.4 s gives 0.25.
	EXPECT_EQ(Log.Num(), 5);
	EXPECT_TRUE(Log.Contains("second 0.50"));
	EXPECT_TRUE(Log.Contains("spawned 0.25"));

	// A callback stops every tween of its own target in the middle of the tick, itself among them:
	// each is snapped once, none is ticked afterwards.
	Tweens.Clear();
	Log.Empty();
	// StopAll snaps this tween as well, so the callback is entered again from inside itself. That
	// inner call arrives with progress 1 and takes the logging branch, which ends the recursion.
	FNorvaSettingsCoreUITweens::Play(Target, FName("Stop"), EKind::Fade, 1.f, EEase::Linear, [&, Target](float Progress) {
		if (Progress >= 1.f)
		{
			Log.Add("stop 1.00");
		}
		else if (Progress > 0.f)
		{
			FNorvaSettingsCoreUITweens::StopAll(Target, true);
		}
	});
	for (const char* Key : {"A", "B"})
	{
		const FString Name(Key);
		FNorvaSettingsCoreUITweens::Play(Target, FName(Key), EKind::Fade, 1.f, EEase::Linear,
			[&, Name](float Progress) { Log.Add(FString::Printf("%s %.2f", *Name, Progress)); });
	}
	Log.Empty();
	Tweens.Tick(0.1f);
	// The snaps run newest first, and the stopping tween comes last as the oldest. No "A 0.10" or
	// "B 0.10" appears because both left the list before their turn in this tick.
	EXPECT_EQ(Log, TArray<FString>({"B 1.00", "A 1.00", "stop 1.00"}));
	EXPECT_EQ(Tweens.Num(), 0);
	EXPECT_EQ(Tickers(), 0);

	// A finished tween whose end stops the rest, itself out of the list already, leaves no ticker.
	Log.Empty();
	FNorvaSettingsCoreUITweens::Play(Target, FName("Last"), EKind::Fade, 0.1f, EEase::Linear, [&, Target](float Progress) {
		if (Progress >= 1.f)
		{
			// The finished tween must leave the list before its last callback. If it were still
			// there, StopAll would snap it, call back with 1 and land here again without end.
			FNorvaSettingsCoreUITweens::StopAll(Target, true);
			Log.Add("last");
		}
	});
	FNorvaSettingsCoreUITweens::Play(Target, FName("Other"), EKind::Movement, 1.f, EEase::Linear, [&](float Progress) {
		if (Progress >= 1.f)
		{
			Log.Add("other 1.00");
		}
	});
	// Goes through the core ticker so that the list empties while the ticker is calling it, the
	// moment at which the registration must still be given up.
	FCoreFrame::BeginFrame(0.1);
	FCoreFrame::EndFrame();
	// "other 1.00" comes first because StopAll snaps it before this callback reaches its own log
	// line.
	EXPECT_EQ(Log, TArray<FString>({"other 1.00", "last"}));
	EXPECT_EQ(Tweens.Num(), 0);
	EXPECT_EQ(Tickers(), 0);
}

TEST_F(FTweenTest, WidgetTweensSetTheWidgetsRenderChannels)
{
	USpacer* Widget = NewObject<USpacer>();
	// Each helper uses a channel of its own, so the three run side by side on one widget without
	// replacing each other.
	FNorvaSettingsCoreUITweens::TweenScale(Widget, 1.f, 0.98f, 0.2f, EEase::Linear);
	FNorvaSettingsCoreUITweens::TweenTranslation(Widget, FVector2D(0.0, 40.0), FVector2D(0.0, 0.0), 0.2f, EEase::Linear);
	FNorvaSettingsCoreUITweens::TweenOpacity(Widget, 0.f, 1.f, 0.2f, EEase::Linear);
	EXPECT_EQ(Widget->RenderTransform.Scale, FVector2D(1.0, 1.0)) << "start values at once";
	EXPECT_EQ(Widget->RenderTransform.Translation, FVector2D(0.0, 40.0));
	EXPECT_FLOAT_EQ(Widget->GetRenderOpacity(), 0.f);
	EXPECT_EQ(Tweens.Num(), 3) << "three channels";
	Tweens.Tick(0.1f);
	// Half of 0.2 s has passed: scale is midway between 1 and 0.98, translation has gone from 40
	// to 20, and opacity is 0.5.
	EXPECT_NEAR(Widget->RenderTransform.Scale.X, 0.99, 1e-6);
	EXPECT_NEAR(Widget->RenderTransform.Scale.Y, 0.99, 1e-6);
	EXPECT_NEAR(Widget->RenderTransform.Translation.Y, 20.0, 1e-4);
	EXPECT_FLOAT_EQ(Widget->GetRenderOpacity(), 0.5f);
	FNorvaSettingsCoreUITweens::TweenScale(Widget, 0.99f, 1.f, 0.2f, EEase::Linear);
	EXPECT_NEAR(Widget->RenderTransform.Scale.X, 0.99, 1e-6) << "a new scale tween starts from its own start value";
	// The new scale tween needs this whole step, while the other two have only 0.1 s left and go
	// past their end. Progress stops at 1, so their end values are met exactly.
	Tweens.Tick(0.2f);
	EXPECT_EQ(Widget->RenderTransform.Scale, FVector2D(1.0, 1.0));
	EXPECT_EQ(Widget->RenderTransform.Translation, FVector2D(0.0, 0.0));
	EXPECT_FLOAT_EQ(Widget->GetRenderOpacity(), 1.f);
	EXPECT_FALSE(Tweens.IsTicking());
}
