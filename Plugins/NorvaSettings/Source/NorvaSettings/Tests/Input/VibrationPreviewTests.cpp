/*
 * Drives the vibration preview and the vibration binding on a test player and checks the pulses
 * that reach the engine's force feedback. Requests go in through Play or the binding's preview
 * calls, Frames moves time on, and the recorded plays show when a pulse started and how strong it
 * was. The timing checks rest on pulses starting at least 0.15 s apart, with a request made too
 * early waiting for its turn. The later tests cover the controller's scale, the life of the effect
 * and ticker, and values that are not a strength.
 */
#include "EngineTesting.h"
#include "GameFramework/ForceFeedbackEffect.h"
#include "Input/NorvaSettingsVibrationPreview.h"
#include "Input/TouchAndVibrationTestFixture.h"
#include "Bindings/NorvaSettingBindingClasses.h"
#include "Definitions/NorvaSettingKinds.h"

namespace
{
// Returns the live record by reference, so a later call also sees pulses started by Frames. Counts
// run from the start of the test.
const TArray<EngineTesting::FForceFeedbackPlay>& Plays() { return EngineTesting::GetForceFeedbackPlays(); }
} // namespace

TEST_F(FTouchAndVibrationTest, PulsesStartAtLeastTheIntervalApartAndZeroCancelsTheWaitingOne)
{
	FNorvaSettingsVibrationPreview Preview(Player());
	// Taken before the first Play and compared exactly below, which works because the clock stands
	// still between calls to Frames.
	const double Start = FPlatformTime::Seconds();
	Preview.Play(0.6f);
	ASSERT_EQ(Plays().Num(), 1) << "the first pulse plays at once";
	EXPECT_EQ(Plays()[0].Seconds, Start);

	Frames(1, 0.05);
	// Asked for 0.05 s after the first pulse, so it has to wait two more frames, until 0.15 s.
	Preview.Play(0.7f);
	EXPECT_EQ(Plays().Num(), 1);
	EXPECT_TRUE(Preview.IsPending());
	Frames(1, 0.05);
	EXPECT_EQ(Plays().Num(), 1) << "0.10 s after the first";
	Frames(1, 0.05);
	ASSERT_EQ(Plays().Num(), 2) << "0.15 s after the first, 0.10 s after it was asked for";
	EXPECT_NEAR(Plays()[1].Seconds - Start, 0.15, 1e-9);
	EXPECT_FLOAT_EQ(Plays()[1].StartIntensity, 0.7f);
	EXPECT_FALSE(Preview.IsPending());

	// A zero in between cancels the waiting pulse; the playing one runs out.
	Frames(1, 0.05);
	// At 0.20 s the last pulse is 0.05 s old, so 0.8 waits and the zero after it drops it. Five
	// more frames reach 0.45 s, just when the pulse from 0.15 s has run its 0.3 s.
	Preview.Play(0.8f);
	Preview.Play(0.0f);
	EXPECT_FALSE(Preview.IsPending());
	Frames(5, 0.05);
	EXPECT_EQ(Plays().Num(), 2);
	EXPECT_EQ(Controller()->ActiveForceFeedbackEffects.Num(), 0) << "the 0.3 s pulse is over";

	// Long enough after the last pulse, a new one plays at once again.
	Preview.Play(0.5f);
	EXPECT_EQ(Plays().Num(), 3);
}

TEST_F(FTouchAndVibrationTest, DraggingPlaysOnePulsePerIntervalTheLastWithTheLatestStrength)
{
	FNorvaSettingsVibrationPreview Preview(Player());
	const double Start = FPlatformTime::Seconds();
	// A slider dragged from 0.1 to 1.0 over 0.45 s, one step a frame.
	for (int32 Step = 1; Step <= 10; ++Step)
	{
		// A newer value replaces the waiting one. 0.1 plays at 0 s; 0.2 and 0.3 arrive before 0.15
		// s, where 0.3 plays; 0.6 follows at 0.30 s and 0.9 at 0.45 s. The final 1.0 is asked for
		// at 0.45 s, right after that pulse, and so waits until 0.60 s.
		Preview.Play(0.1f * Step);
		Frames(1, 0.05);
	}
	Frames(4, 0.05);
	ASSERT_EQ(Plays().Num(), 5) << "at 0, 0.15, 0.30, 0.45 and 0.60 s";
	for (int32 Index = 1; Index < Plays().Num(); ++Index)
	{
		EXPECT_GE(Plays()[Index].Seconds - Plays()[Index - 1].Seconds, 0.15 - 1e-9);
	}
	EXPECT_NEAR(Plays().Last().Seconds - Start, 0.60, 1e-9) << "the step at 0.45 s came just after a pulse";
	EXPECT_FLOAT_EQ(Plays().Last().StartIntensity, 1.0f) << "the last pulse has the latest value";
	EXPECT_FLOAT_EQ(Plays()[1].StartIntensity, 0.3f) << "the value waiting when the interval ended";
}

TEST_F(FTouchAndVibrationTest, APulseIsFeltAtThePreviewedStrengthWhateverTheControllerScale)
{
	FNorvaSettingsVibrationPreview Preview(Player());
	Preview.Play(0.5f);
	ASSERT_EQ(Plays().Num(), 1);
	EXPECT_FLOAT_EQ(Plays()[0].StartIntensity, 0.5f) << "half of the controller's full strength";
	EXPECT_EQ(Plays()[0].Parameters.Tag, FName("NorvaSettingsVibrationTest"));
	EXPECT_FALSE(Plays()[0].Parameters.bLooping);
	EXPECT_TRUE(Plays()[0].Parameters.bIgnoreTimeDilation);
	EXPECT_TRUE(Plays()[0].Parameters.bPlayWhilePaused);
	UForceFeedbackEffect* Effect = Preview.GetEffect();
	ASSERT_NE(Effect, nullptr);
	EXPECT_FLOAT_EQ(Effect->GetDuration(), 0.3f);
	Frames(1, 0.1);
	EXPECT_FLOAT_EQ(Controller()->ForceFeedbackValues.LeftLarge, 0.5f);
	EXPECT_FLOAT_EQ(Controller()->ForceFeedbackValues.RightSmall, 0.5f);

	// The vibration setting turned the controller down to 0.4 of its full scale: the pulse makes up for it.
	Controller()->ForceFeedbackScale = 0.4f;
	// Moves to 0.4 s, past the end of the first pulse, so the count of active effects below sees
	// the new one alone.
	Frames(3, 0.1);
	Preview.Play(0.4f);
	ASSERT_EQ(Plays().Num(), 2);
	// The recorded intensity includes the controller's scale: 0.4 wanted at scale 0.4 needs
	// amplitude 1.0, and 1.0 times 0.4 is 0.4. The 0.8 below would need amplitude 2.0, is held at
	// 1.0 and so comes out as 0.4 too.
	EXPECT_FLOAT_EQ(Plays()[1].StartIntensity, 0.4f);
	EXPECT_EQ(Preview.GetEffect(), Effect) << "one effect, reused";
	EXPECT_EQ(Controller()->ActiveForceFeedbackEffects.Num(), 1);
	// More than the controller now gives cannot be felt: the pulse plays at full amplitude.
	Frames(4, 0.1);
	Preview.Play(0.8f);
	EXPECT_FLOAT_EQ(Plays().Last().StartIntensity, 0.4f);
	CollectGarbage();
	EXPECT_EQ(Preview.GetEffect(), Effect) << "kept alive";
}

TEST_F(FTouchAndVibrationTest, AWaitingPulseEndsWithThePreviewAndNothingPlaysWithoutAController)
{
	{
		FNorvaSettingsVibrationPreview Preview(Player());
		Preview.Play(0.5f);
		// Still waiting when the scope ends; the frames after it run to 0.25 s, well past the
		// moment it would have played.
		Preview.Play(0.6f);
		EXPECT_TRUE(Preview.IsPending());
	}
	Frames(5, 0.05);
	EXPECT_EQ(Plays().Num(), 1) << "the destroyed preview's ticker is gone";

	FNorvaSettingsVibrationPreview Orphan(nullptr);
	Orphan.Play(1.0f);
	EXPECT_EQ(Orphan.GetEffect(), nullptr);
	EXPECT_EQ(Plays().Num(), 1);
}

TEST_F(FTouchAndVibrationTest, TheVibrationBindingsTestIsAvailableAboveZeroAndPlaysTheValuesStrength)
{
	UNorvaSettingSlider* Setting = NewObject<UNorvaSettingSlider>(GetTransientPackage());
	UNorvaSettingVibrationBinding* Binding = NewObject<UNorvaSettingVibrationBinding>(Setting);
	Setting->SetBinding(Binding);
	Keep.Emplace(Setting);
	FNorvaSettingContext Context;
	Context.LocalPlayer = Player();

	using FCase = TPair<const char*, bool>;
	for (const auto& [Value, bAvailable] : {FCase{"0.5", true}, FCase{"1", true}, FCase{"0", false}, FCase{"-0.2", false}, FCase{"strong", false},
			 FCase{"", false}})
	{
		FText Label;
		// Starts as the opposite of the expected answer, so a call that leaves it unset fails the
		// check.
		bool bTestAvailable = !bAvailable;
		Binding->CallGetValueTest(Context, Value, Label, bTestAvailable);
		EXPECT_EQ(Label.ToString(), "Test") << Value;
		EXPECT_EQ(bTestAvailable, bAvailable) << Value;
	}

	// A player without a vibration preview plays nothing.
	Binding->CallPlayValuePreview(Context, "0.5");
	EXPECT_EQ(Plays().Num(), 0) << "no vibration preview for the player";

	// Gives the player its vibration preview, so it has to come after the check that nothing plays
	// without one.
	RegisterPlayerObjects();
	Binding->CallPlayValuePreview(Context, "0.5");
	ASSERT_EQ(Plays().Num(), 1);
	EXPECT_FLOAT_EQ(Plays()[0].StartIntensity, 0.5f) << "at the previewed strength, not at full strength";
	// 0.20 s is past the interval, so a pulse for the unreadable value would start at once and be
	// counted.
	Frames(4, 0.05);
	Binding->CallPreviewPendingValue(Context, "not a number");
	EXPECT_EQ(Plays().Num(), 1);
	Binding->CallPreviewPendingValue(Context, "0.25");
	ASSERT_EQ(Plays().Num(), 2);
	EXPECT_FLOAT_EQ(Plays()[1].StartIntensity, 0.25f);
}
