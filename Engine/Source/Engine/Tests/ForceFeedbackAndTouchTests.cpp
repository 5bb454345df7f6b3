/*
 * Checks curve evaluation, the mixing of force feedback effects and the on-screen touch controls
 * of a player controller. The fixture starts a whole engine loop and takes the controller of the
 * first local player. The feedback tests play effects on it, run frames of a fixed length and then
 * read the motor values and the list of active effects. The curve test stands alone and needs no
 * engine.
 */
#include "EngineLoop.h"
#include "EngineTesting.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/TouchInterface.h"
#include "GameFramework/WorldSettings.h"
#include "HAL/PlatformTime.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/StrongObjectPtr.h"
#include "Widgets/Input/SVirtualJoystick.h"

#include <gtest/gtest.h>

namespace
{
/** A pulse of Value on all motors from 0 to Length seconds. */
UForceFeedbackEffect* MakePulse(float Value, float Length)
{
	// Nothing holds the new effect yet, so callers put it into a TStrongObjectPtr at once to keep
	// it from being collected while frames run.
	UForceFeedbackEffect* Effect = NewObject<UForceFeedbackEffect>();
	FForceFeedbackChannelDetails& Channel = Effect->ChannelDetails.emplace_back();
	Channel.Curve.GetRichCurve()->AddKey(0.0f, Value);
	// The same value at both ends makes the curve flat, and the time of this last key sets how
	// long the effect lasts.
	Channel.Curve.GetRichCurve()->AddKey(Length, Value);
	return Effect;
}

class FControllerFeedbackTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		EngineTestState::Reset();
		ASSERT_TRUE(Loop.Init());
		Controller = Loop.GetFirstLocalPlayer()->PlayerController;
		ASSERT_NE(Controller, nullptr);
	}
	void TearDown() override
	{
		// GoogleTest calls TearDown even when an ASSERT in SetUp failed, so Exit can follow an
		// Init that did not succeed. The loop is shut down before the shared state is reset.
		Loop.Exit();
		EngineTestState::Reset();
	}

	// Members are built in this order and destroyed in reverse, so the project and the clock exist
	// for the loop's whole life.
	FScopedTestProject Project;
	FScopedTestClock Clock;
	FEngineLoop Loop;
	// Not owned here: the controller belongs to the running game and must not be used after
	// Loop.Exit.
	APlayerController* Controller = nullptr;
};
} // namespace

TEST(RichCurveTest, KeysStaySortedAndEvaluateLinearlyAndFlatOutside)
{
	FRichCurve Curve;
	EXPECT_EQ(Curve.Eval(1.0f, 7.0f), 7.0f) << "no keys: the default";
	Curve.AddKey(1.0f, 10.0f);
	// Added after the key at 1.0 on purpose, so the curve has to sort it to the front.
	Curve.AddKey(0.0f, 0.0f);
	Curve.AddKey(1.0f, 20.0f);
	ASSERT_EQ(Curve.GetNumKeys(), 2) << "a key at a taken time replaces it";
	// A quarter of the way from 0 to 20 is 5. Had the replaced value 10 survived, this would be
	// 2.5.
	EXPECT_FLOAT_EQ(Curve.Eval(0.25f), 5.0f);
	EXPECT_FLOAT_EQ(Curve.Eval(-1.0f), 0.0f);
	EXPECT_FLOAT_EQ(Curve.Eval(3.0f), 20.0f);
	// Starting at -1, a value outside the expected range, shows that GetTimeRange really wrote
	// both results.
	float Min = -1.0f;
	float Max = -1.0f;
	Curve.GetTimeRange(Min, Max);
	EXPECT_EQ(Min, 0.0f);
	EXPECT_EQ(Max, 1.0f);
}

TEST_F(FControllerFeedbackTest, EffectsMixScaledUntilTheyRunOutAndTaggedPlaysReplace)
{
	TStrongObjectPtr<UForceFeedbackEffect> Strong(MakePulse(0.8f, 0.3f));
	TStrongObjectPtr<UForceFeedbackEffect> Weak(MakePulse(0.4f, 1.0f));
	// Set before the first play, because the start intensity checked below already includes the
	// scale.
	Controller->ForceFeedbackScale = 0.5f;
	FForceFeedbackParameters Tagged;
	Tagged.Tag = "Pulse";
	Controller->ClientPlayForceFeedback(Strong.Get(), Tagged);
	Controller->ClientPlayForceFeedback(Weak.Get());
	Controller->ClientPlayForceFeedback(nullptr);
	ASSERT_EQ(Controller->ActiveForceFeedbackEffects.size(), 2u);

	const TArray<EngineTesting::FForceFeedbackPlay>& Plays = EngineTesting::GetForceFeedbackPlays();
	ASSERT_EQ(Plays.size(), 2u) << "a null effect plays nothing";
	EXPECT_EQ(Plays[0].Effect.Get(), Strong.Get());
	EXPECT_EQ(Plays[0].Parameters.Tag, FName("Pulse"));
	EXPECT_FLOAT_EQ(Plays[0].StartIntensity, 0.4f) << "0.8 at a scale of 0.5";
	// Holds because no frame has run since the play, so the clock still reads the same.
	EXPECT_EQ(Plays[0].Seconds, FPlatformTime::Seconds());

	// Scaled, the two effects give 0.4 and 0.2. The motors get the larger one, not the sum of 0.6.
	Loop.RunFrames(1, 0.1);
	EXPECT_FLOAT_EQ(Controller->ForceFeedbackValues.LeftLarge, 0.4f) << "the strongest effect per motor, scaled";
	EXPECT_FLOAT_EQ(Controller->ForceFeedbackValues.RightSmall, 0.4f);
	// Four frames make 0.4 s, past the end of the 0.3 s pulse but well within the 1 s one, which
	// leaves 0.4 * 0.5 = 0.2.
	Loop.RunFrames(3, 0.1);
	ASSERT_EQ(Controller->ActiveForceFeedbackEffects.size(), 1u) << "the 0.3 s pulse ran out";
	EXPECT_FLOAT_EQ(Controller->ForceFeedbackValues.LeftLarge, 0.2f);

	// The same tag replaces the playing effect; another tag plays beside it.
	Controller->ClientPlayForceFeedback(Weak.Get(), Tagged);
	// The untagged play from the start is still running, so replacing the tagged one leaves two
	// effects, not three.
	Controller->ClientPlayForceFeedback(Strong.Get(), Tagged);
	EXPECT_EQ(Controller->ActiveForceFeedbackEffects.size(), 2u);
	// With a null effect the tag alone selects what to stop, so the untagged play of Weak stays.
	Controller->ClientStopForceFeedback(nullptr, "Pulse");
	ASSERT_EQ(Controller->ActiveForceFeedbackEffects.size(), 1u);
	EXPECT_EQ(Controller->ActiveForceFeedbackEffects[0].ForceFeedbackEffect.Get(), Weak.Get());
}

TEST_F(FControllerFeedbackTest, SwitchedOffOrWithoutHapticsTheMotorsGetNothingWhileEffectsPlayOn)
{
	TStrongObjectPtr<UForceFeedbackEffect> Pulse(MakePulse(1.0f, 2.0f));
	Controller->SetDisableHaptics(true);
	Controller->ClientPlayForceFeedback(Pulse.Get());
	EXPECT_EQ(EngineTesting::GetForceFeedbackPlays().back().StartIntensity, 0.0f);
	Loop.RunFrames(1, 0.1);
	EXPECT_EQ(Controller->ForceFeedbackValues.LeftLarge, 0.0f);
	// The effect is not played again: the same play goes on and reaches the motors in the next
	// frame.
	Controller->SetDisableHaptics(false);
	Loop.RunFrames(1, 0.1);
	EXPECT_EQ(Controller->ForceFeedbackValues.LeftLarge, 1.0f);
	Controller->bForceFeedbackEnabled = false;
	Loop.RunFrames(1, 0.1);
	EXPECT_EQ(Controller->ForceFeedbackValues.LeftLarge, 0.0f);
	// Only 0.3 s of the 2 s pulse have passed, so it must still be active even though two of the
	// three frames were silent.
	EXPECT_EQ(Controller->ActiveForceFeedbackEffects.size(), 1u);
}

TEST_F(FControllerFeedbackTest, PausedOnlyEffectsThatPlayWhilePausedAdvanceAndDilationCanBeIgnored)
{
	TStrongObjectPtr<UForceFeedbackEffect> Pulse(MakePulse(1.0f, 1.0f));
	FForceFeedbackParameters WhilePaused;
	WhilePaused.bPlayWhilePaused = true;
	WhilePaused.bIgnoreTimeDilation = true;
	Loop.GetWorld()->GetWorldSettings()->TimeDilation = 0.5f;
	Controller->ClientPlayForceFeedback(Pulse.Get());
	// Playing the same effect twice without a tag gives two entries in play order, which the
	// indexes below rely on.
	Controller->ClientPlayForceFeedback(Pulse.Get(), WhilePaused);
	Loop.RunFrames(1, 0.2);
	EXPECT_NEAR(Controller->ActiveForceFeedbackEffects[0].PlayTime, 0.1f, 1e-5) << "game time";
	EXPECT_NEAR(Controller->ActiveForceFeedbackEffects[1].PlayTime, 0.2f, 1e-5) << "real time";
	Loop.GetWorld()->SetPaused(true);
	// The first effect stays at 0.1 s, while the second adds the full 0.2 s of real time to reach
	// 0.4 s.
	Loop.RunFrames(1, 0.2);
	EXPECT_NEAR(Controller->ActiveForceFeedbackEffects[0].PlayTime, 0.1f, 1e-5);
	EXPECT_NEAR(Controller->ActiveForceFeedbackEffects[1].PlayTime, 0.4f, 1e-5);
}

TEST_F(FControllerFeedbackTest, ActivatingATouchInterfaceShowsItsControlsAndNullRemovesThem)
{
	TStrongObjectPtr<UTouchInterface> Interface(NewObject<UTouchInterface>());
	FTouchInputControl& Stick = Interface->Controls.emplace_back();
	// X and Y differ here and in InputScale, so swapped axes would show up in the checks below.
	Stick.Center = FVector2D(0.25, 0.75);
	Stick.VisualSize = FVector2D(120.0, 120.0);
	Stick.InputScale = FVector2D(2.0, 3.0);
	Stick.MainInputKey = EKeys::Gamepad_LeftX;
	Interface->ActiveOpacity = 0.6f;

	Controller->SetVirtualJoystickVisibility(false);
	EXPECT_EQ(Controller->VirtualJoystick, nullptr) << "no joystick before an interface";
	Controller->ActivateTouchInterface(Interface.Get());
	EXPECT_EQ(Controller->CurrentTouchInterface.Get(), Interface.Get());
	ASSERT_NE(Controller->VirtualJoystick, nullptr);
	ASSERT_EQ(Controller->VirtualJoystick->GetControls().size(), 1u);
	EXPECT_EQ(Controller->VirtualJoystick->GetControls()[0].Center.X, 0.25);
	EXPECT_EQ(Controller->VirtualJoystick->GetControls()[0].InputScale.Y, 3.0);
	EXPECT_EQ(Controller->VirtualJoystick->GetControls()[0].MainInputKey, EKeys::Gamepad_LeftX);
	EXPECT_FLOAT_EQ(Controller->VirtualJoystick->GetActiveOpacity(), 0.6f);
	// The earlier call that hid the joystick came before there was one, and it does not carry over
	// to the new one.
	EXPECT_TRUE(Controller->VirtualJoystick->IsJoystickVisible());
	Controller->SetVirtualJoystickVisibility(false);
	EXPECT_FALSE(Controller->VirtualJoystick->IsJoystickVisible());

	Controller->ActivateTouchInterface(nullptr);
	EXPECT_EQ(Controller->CurrentTouchInterface.Get(), nullptr);
	EXPECT_EQ(Controller->VirtualJoystick, nullptr);
}
