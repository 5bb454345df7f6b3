// The channel-matrix effect on real interleaved buffers: each mode per
// channel count, the identity copy, the ramp over exactly one buffer, the
// immediate switch above 8 channels, empty buffers, and the preset's push of
// a changed mode to its live instances.

#include "Audio/NorvaSettingsMatrixEffect.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
using EMode = ENorvaSettingsMatrixMode;
// The weight of the centre and surround channels in the stereo fold, about one over the square
// root of two, which is 3 dB down.
constexpr float H = 0.70710677f;

/** Runs one buffer through the effect. */
TArray<float> Process(FNorvaSettingsMatrixEffect& Effect, const TArray<float>& Input, int32 NumChannels)
{
	// The output starts at -99, a value no case expects, so a sample the effect fails to write
	// shows up in the comparison.
	TArray<float> Output(Input.Num(), -99.0f);
	// The frame count is the samples divided by the channels. A channel count of 0 gives 0 frames
	// and avoids dividing by it.
	FSoundEffectSubmixInputData In{NumChannels > 0 ? int32(Input.Num()) / NumChannels : 0, NumChannels, &Input};
	FSoundEffectSubmixOutputData Out{NumChannels, &Output};
	Effect.OnProcessAudio(In, Out);
	return Output;
}

void ExpectNear(const TArray<float>& Actual, const TArray<float>& Expected)
{
	// A size mismatch ends this helper before the loop could read past the shorter array. The
	// calling test goes on.
	ASSERT_EQ(Actual.Num(), Expected.Num());
	for (int32 Index = 0; Index < Actual.Num(); ++Index)
	{
		EXPECT_NEAR(Actual[Index], Expected[Index], 1e-6) << "sample " << Index;
	}
}
} // namespace

TEST(MatrixEffectTest, ModesFoldEachChannelCount)
{
	// In 5.1 mono the fourth channel keeps its 9 and stays out of the average: (1 + 2 + 3 + 4 + 5)
	// / 5 = 3 goes to the other five. The stereo fold drops that 9 and silences every channel
	// after the first two.
	struct FCase
	{
		const char* Name;
		EMode Mode;
		TArray<float> Frame;
		TArray<float> Expected;
	};
	// 5.1 order: FL FR C LFE SL SR.
	const TArray<FCase> Cases = {
		{"stereo mono", EMode::MonoDownmix, {0.2f, 0.6f}, {0.4f, 0.4f}},
		{"5.1 mono", EMode::MonoDownmix, {1, 2, 3, 9, 4, 5}, {3, 3, 3, 9, 3, 3}},
		{"5.1 fold", EMode::StereoFoldDown, {1, 2, 3, 9, 4, 5}, {1 + H * (3 + 4), 2 + H * (3 + 5), 0, 0, 0, 0}},
		{"quad fold", EMode::StereoFoldDown, {1, 2, 3, 4}, {1 + H * 3, 2 + H * 4, 0, 0}},
		{"3.0 fold", EMode::StereoFoldDown, {1, 2, 4}, {1 + H * 4, 2 + H * 4, 0}},
		{"7.1 fold", EMode::StereoFoldDown, {1, 2, 3, 9, 4, 5, 6, 7}, {1 + H * (3 + 4 + 6), 2 + H * (3 + 5 + 7), 0, 0, 0, 0, 0, 0}},
		{"mono mono", EMode::MonoDownmix, {0.7f}, {0.7f}},
		{"mono fold", EMode::StereoFoldDown, {0.7f}, {0.7f}},
		{"stereo fold", EMode::StereoFoldDown, {0.2f, 0.6f}, {0.2f, 0.6f}},
		{"pass 5.1", EMode::PassThrough, {1, 2, 3, 9, 4, 5}, {1, 2, 3, 9, 4, 5}},
		{"unknown mode", EMode(7), {0.2f, 0.6f}, {0.2f, 0.6f}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Each case has its own effect, because a mode change on a running one would ramp and the
		// first buffer would not match.
		FNorvaSettingsMatrixEffect Effect(Case.Mode);
		const int32 N = int32(Case.Frame.Num());
		// Two frames, the second the negation of the first.
		TArray<float> Input = Case.Frame;
		TArray<float> Expected = Case.Expected;
		for (int32 Index = 0; Index < Case.Frame.Num(); ++Index)
		{
			Input.Add(-Case.Frame[Index]);
			Expected.Add(-Case.Expected[Index]);
		}
		ExpectNear(Process(Effect, Input, N), Expected);
	}
}

TEST(MatrixEffectTest, IdentityCopiesTheInputExactly)
{
	FNorvaSettingsMatrixEffect Effect(EMode::PassThrough);
	// Negative zero would turn into plain zero if the samples went through a sum with other
	// channels. An ordinary comparison treats the two as equal, so the bytes are compared below.
	const TArray<float> Input = {1e-30f, -0.0f, 3.4e38f, 0.1f};
	const TArray<float> Output = Process(Effect, Input, 2);
	ASSERT_EQ(Output.Num(), Input.Num());
	for (int32 Index = 0; Index < Input.Num(); ++Index)
	{
		EXPECT_EQ(std::memcmp(&Output[Index], &Input[Index], sizeof(float)), 0) << "sample " << Index;
	}
}

TEST(MatrixEffectTest, AModeChangeRampsOverExactlyOneBuffer)
{
	FNorvaSettingsMatrixEffect Effect(EMode::PassThrough);
	const TArray<float> Left = {1, 0, 1, 0, 1, 0, 1, 0};
	// This first buffer puts the pass-through matrix to use, which gives the mode change below
	// something to ramp from.
	ExpectNear(Process(Effect, Left, 2), Left);

	Effect.SetMode(EMode::MonoDownmix);
	// Left to left moves from 1 to 0.5 and left to right from 0 to 0.5, a quarter of the way per frame.
	ExpectNear(Process(Effect, Left, 2), {1, 0, 0.875f, 0.125f, 0.75f, 0.25f, 0.625f, 0.375f});
	// The ramp's last frame was still at 0.625, one step short. The target of 0.5 is reached with
	// the first frame of this buffer and then holds.
	ExpectNear(Process(Effect, Left, 2), {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});

	// A change of channel count builds the new matrix without a ramp.
	ExpectNear(Process(Effect, {1, 2, 3, 9, 4, 5}, 6), {3, 3, 3, 9, 3, 3});
}

TEST(MatrixEffectTest, TenChannelsSwitchAtOnce)
{
	FNorvaSettingsMatrixEffect Effect(EMode::PassThrough);
	TArray<float> Input(10, 0.0f);
	Input[0] = 1.0f;
	Input[1] = 2.0f;
	ExpectNear(Process(Effect, Input, 10), Input);
	// The buffer has a single frame, and a ramp would play the old matrix in it. The 1 in channel
	// 4 would then still be there, whereas the immediate switch gives 1 + H on the left, 2 on the
	// right and silence elsewhere.
	Effect.SetMode(EMode::StereoFoldDown);
	TArray<float> Expected(10, 0.0f);
	Expected[0] = 1.0f;
	Expected[1] = 2.0f;
	Input[4] = 1.0f; // first surround: to the left
	Expected[0] += H;
	ExpectNear(Process(Effect, Input, 10), Expected);
}

TEST(MatrixEffectTest, EmptyBuffersLeaveTheOutputUntouched)
{
	FNorvaSettingsMatrixEffect Effect(EMode::MonoDownmix);
	const TArray<float> Input = {1, 2};
	TArray<float> Output = {7, 7};
	// No frames, no channels, and a negative frame count. A fold of the input would write 1.5, so
	// the 7s show that nothing was written.
	for (const auto& [Frames, Channels] : {TPair<int32, int32>{0, 2}, TPair<int32, int32>{1, 0}, TPair<int32, int32>{-1, 2}})
	{
		FSoundEffectSubmixInputData In{Frames, Channels, &Input};
		FSoundEffectSubmixOutputData Out{Channels, &Output};
		Effect.OnProcessAudio(In, Out);
		EXPECT_EQ(Output, (TArray<float>{7, 7}));
	}
	FSoundEffectSubmixInputData NoInput{1, 2, nullptr};
	FSoundEffectSubmixOutputData Out{2, &Output};
	Effect.OnProcessAudio(NoInput, Out);
	EXPECT_EQ(Output, (TArray<float>{7, 7}));
}

TEST(MatrixEffectTest, PresetPushesOnlyAChangedModeToItsLiveInstances)
{
	TStrongObjectPtr<UNorvaSettingsMatrixEffectPreset> Preset(NewObject<UNorvaSettingsMatrixEffectPreset>());
	EXPECT_EQ(Preset->GetAssetActionName().ToString(), "Norva Settings Matrix");
	EXPECT_EQ(Preset->GetSupportedClass(), UNorvaSettingsMatrixEffectPreset::StaticClass());
	Preset->SetMode(EMode::StereoFoldDown);
	TSharedPtr<FNorvaSettingsMatrixEffect> Effect(static_cast<FNorvaSettingsMatrixEffect*>(Preset->CreateNewEffect()));
	EXPECT_EQ(Effect->GetMode(), EMode::StereoFoldDown) << "a new instance starts from the preset's mode";
	Effect->RegisterWithPreset(Preset.Get());

	// Puts the instance out of step with its preset on purpose. Setting the preset to the mode it
	// already has must then leave the instance at PassThrough.
	Effect->SetMode(EMode::PassThrough);
	Preset->SetMode(EMode::StereoFoldDown);
	EXPECT_EQ(Effect->GetMode(), EMode::PassThrough) << "the same mode pushes nothing";
	Preset->SetMode(EMode::MonoDownmix);
	EXPECT_EQ(Effect->GetMode(), EMode::MonoDownmix);

	// This drops the last owner. The preset must not keep the effect alive, and the mode change
	// that follows has no instance left to reach.
	Effect.Reset();
	Preset->SetMode(EMode::PassThrough);
	EXPECT_EQ(Preset->GetNumInstances(), 0);
	TStrongObjectPtr<USoundEffectPreset> Made(Preset->CreateNewPreset(GetTransientPackage(), NAME_None, RF_NoFlags));
	EXPECT_NE(Cast<UNorvaSettingsMatrixEffectPreset>(Made.Get()), nullptr);
}
