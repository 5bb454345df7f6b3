// The tween list as the theme's animations use it: durations scaled by the
// target's motion, replacement per channel, ticking only while it holds
// tweens, and tweens of widgets that are gone.

#include "Theme/ThemeTestSupport.h"
#include "Theme/ThemeTestTypes.h"

#include "Containers/Ticker.h"
#include "Misc/CoreFrame.h"
#include "NorvaSettingsCoreUITweens.h"

namespace
{
using namespace ThemeTesting;
using EKind = ENorvaSettingsCoreUITweenKind;
using EEase = ENorvaSettingsCoreUIEase;

class FTweenTest : public ::testing::Test
{
protected:
	void SetUp() override { ResetPreferences(); }
	void TearDown() override
	{
		FNorvaSettingsCoreUITweens::Get().Reset();
		ResetPreferences();
	}
	/** A target that records what its tweens apply. */
	UObject* NewTarget() { return NewObject<UTestSound>(); }
};
} // namespace

TEST(NorvaSettingsCoreUITweenEase, CurvesMatchTheirFormulas)
{
	using NorvaSettingsCoreUI::Ease;
	EXPECT_FLOAT_EQ(Ease(EEase::BackOut, 0.8f), 1.0304f) << "above 1 before settling";
	EXPECT_FLOAT_EQ(Ease(EEase::QuadInOut, 0.25f), 0.125f);
	EXPECT_FLOAT_EQ(Ease(EEase::CubicInOut, 0.75f), 0.9375f);
	EXPECT_FLOAT_EQ(Ease(EEase::CubicOut, 0.5f), 0.875f);
	EXPECT_FLOAT_EQ(Ease(EEase::QuadIn, 2.f), 1.f) << "progress is clamped";
	EXPECT_FLOAT_EQ(Ease(EEase(42), 0.3f), 0.3f) << "no curve: linear";
}

TEST_F(FTweenTest, DurationsFollowTheMotionScaleAndDelaysNever)
{
	FNorvaSettingsCoreUITweens& Tweens = FNorvaSettingsCoreUITweens::Get();
	UObject* Target = NewTarget();
	TArray<float> Applied;
	const auto Record = [&Applied](float Progress) { Applied.Add(Progress); };

	Preference(TEXT("norva.ui.motion")).Set(TEXT("0"), ECVF_SetByConsole);
	FNorvaSettingsCoreUITweens::Play(Target, FName("Move"), EKind::Movement, 0.3f, EEase::Linear, Record);
	EXPECT_EQ(Applied, TArray<float>({1.f})) << "reduced motion: a movement jumps to its end";
	EXPECT_EQ(Tweens.Num(), 0);
	EXPECT_FALSE(Tweens.IsTicking());
	Applied.Empty();
	FNorvaSettingsCoreUITweens::Play(Target, FName("Fade"), EKind::Fade, 0.3f, EEase::Linear, Record);
	FNorvaSettingsCoreUITweens::Play(Target, FName("Wait"), EKind::Delay, 2.f, EEase::Linear, Record);
	EXPECT_EQ(Applied, TArray<float>({0.f})) << "a fade shows its start; a delay applies nothing yet";
	EXPECT_TRUE(Tweens.IsTicking());
	Tweens.Tick(0.1f);
	EXPECT_EQ(Applied, TArray<float>({0.f, 1.f})) << "the fade ran 0.1 s";
	Tweens.Tick(1.85f);
	EXPECT_EQ(Applied.Num(), 2);
	Tweens.Tick(-5.f);
	Tweens.Tick(0.05f);
	EXPECT_EQ(Applied, TArray<float>({0.f, 1.f, 1.f})) << "the delay waited its full 2 s; a negative step counts as 0";
	EXPECT_FALSE(Tweens.IsTicking());

	Preference(TEXT("norva.ui.motion")).Set(TEXT("0.5"), ECVF_SetByConsole);
	Applied.Empty();
	FNorvaSettingsCoreUITweens::Play(Target, FName("Move"), EKind::Movement, 0.4f, EEase::Linear, Record);
	Tweens.Tick(0.1f);
	EXPECT_FLOAT_EQ(Applied.Last(), 0.5f) << "half the motion: 0.4 s takes 0.2 s";
}

TEST_F(FTweenTest, ANewTweenReplacesTheChannelAndGoneTargetsAreDroppedSilently)
{
	FNorvaSettingsCoreUITweens& Tweens = FNorvaSettingsCoreUITweens::Get();
	UObject* Target = NewTarget();
	int32 FirstCalls = 0, SecondCalls = 0, OtherCalls = 0;
	FNorvaSettingsCoreUITweens::Play(Target, FName("Scale"), EKind::Movement, 1.f, EEase::Linear, [&](float) { ++FirstCalls; });
	FNorvaSettingsCoreUITweens::Play(Target, FName("Scale"), EKind::Movement, 1.f, EEase::Linear, [&](float) { ++SecondCalls; });
	FNorvaSettingsCoreUITweens::Play(Target, FName("Other"), EKind::Movement, 1.f, EEase::Linear, [&](float) { ++OtherCalls; });
	EXPECT_EQ(Tweens.Num(), 2);
	EXPECT_NE(FNorvaSettingsCoreUITweens::Find(Target, FName("Scale")), INDEX_NONE);
	FCoreFrame::BeginFrame(0.5);
	FCoreFrame::EndFrame();
	EXPECT_EQ(FirstCalls, 1) << "replaced without a final call";
	EXPECT_EQ(SecondCalls, 2) << "ticked by the core ticker";
	EXPECT_EQ(OtherCalls, 2) << "another channel runs alongside";

	Target->MarkAsGarbage();
	Tweens.Tick(1.f);
	EXPECT_EQ(SecondCalls, 2) << "no call for a target that is gone";
	EXPECT_EQ(Tweens.Num(), 0);
	EXPECT_FALSE(Tweens.IsTicking());
}
