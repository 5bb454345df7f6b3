/*
 * Runs each interleaved audio frame through an N x N gain matrix that downmixes to mono, folds
 * down to stereo or passes the signal through, without changing the channel count. The preset
 * guards the chosen mode with a mutex and forwards changes to its running effects; new effects
 * start in the current mode. An effect reads the mode once per block, rebuilds its matrix if the
 * mode or channel count has changed, and ramps to the new gains within that block to avoid a
 * click.
 */
#include "Audio/NorvaSettingsMatrixEffect.h"

#include <algorithm>

namespace
{
/** The single-precision value of 1 / sqrt(2). */
constexpr float InvSqrt2 = 0.70710677f;
// Bounds the two stack arrays of the ramp to 8 x 8 gains, so ramping allocates nothing. Wider
// layouts change gains at once.
constexpr int32 MaxRampedChannels = 8;

struct FChannelRoles
{
	int32 Centre = INDEX_NONE;
	int32 LowFrequency = INDEX_NONE;
	int32 FirstSurround = INDEX_NONE;
};

/** The engine's channel order: front left, front right, centre, low frequency, then surrounds. */
FChannelRoles RolesFor(int32 NumChannels)
{
	switch (NumChannels)
	{
	case 3: return {2, INDEX_NONE, INDEX_NONE};
	case 4: return {INDEX_NONE, INDEX_NONE, 2};
	case 5: return {2, INDEX_NONE, 3};
	// Six channels and up share one layout, with every channel from 4 on a surround. One and two
	// channels have no special roles.
	default: return NumChannels >= 6 ? FChannelRoles{2, 3, 4} : FChannelRoles{};
	}
}

/** One interleaved frame through an input-major N x N matrix. */
void MixFrame(const float* Source, float* Target, int32 NumChannels, const float* Gains)
{
	// Target must not overlap Source, since inputs are read again for each output. With two
	// channels, the gain from input 1 to output 0 is Gains[2].
	for (int32 OutChannel = 0; OutChannel < NumChannels; ++OutChannel)
	{
		float Sum = 0.0f;
		for (int32 InChannel = 0; InChannel < NumChannels; ++InChannel)
		{
			Sum += Source[InChannel] * Gains[InChannel * NumChannels + OutChannel];
		}
		Target[OutChannel] = Sum;
	}
}

bool IsIdentity(const TArray<float>& Gains, int32 NumChannels)
{
	for (int32 In = 0; In < NumChannels; ++In)
	{
		for (int32 Out = 0; Out < NumChannels; ++Out)
		{
			// Exact comparison works because BuildMatrix writes identity gains as literal 0 and 1.
			if (Gains[In * NumChannels + Out] != (In == Out ? 1.0f : 0.0f))
			{
				return false;
			}
		}
	}
	return true;
}
} // namespace

TArray<float> FNorvaSettingsMatrixEffect::BuildMatrix(ENorvaSettingsMatrixMode InMode, int32 NumChannels)
{
	const int32 N = FMath::Max(NumChannels, 0);
	TArray<float> Matrix;
	Matrix.Init(0.0f, N * N);
	const auto At = [&](int32 In, int32 Out) -> float& { return Matrix[In * N + Out]; };
	const FChannelRoles Roles = RolesFor(N);
	if (InMode == ENorvaSettingsMatrixMode::MonoDownmix)
	{
		// The low-frequency channel is left out of the average and passes straight to itself. Six
		// channels average five at a gain of 0.2, stereo averages two at 0.5.
		const int32 Averaged = Roles.LowFrequency != INDEX_NONE ? N - 1 : N;
		const float Gain = Averaged > 0 ? 1.0f / float(Averaged) : 0.0f;
		for (int32 In = 0; In < N; ++In)
		{
			for (int32 Out = 0; Out < N; ++Out)
			{
				const bool bLowFrequency = In == Roles.LowFrequency || Out == Roles.LowFrequency;
				At(In, Out) = bLowFrequency ? (In == Out ? 1.0f : 0.0f) : Gain;
			}
		}
		return Matrix;
	}
	// One and two channels fall through to the identity. Otherwise only outputs 0 and 1 receive
	// signal; the rest, and the low-frequency input, stay at zero gain.
	if (InMode == ENorvaSettingsMatrixMode::StereoFoldDown && N > 2)
	{
		At(0, 0) = 1.0f;
		At(1, 1) = 1.0f;
		if (Roles.Centre != INDEX_NONE)
		{
			At(Roles.Centre, 0) = InvSqrt2;
			At(Roles.Centre, 1) = InvSqrt2;
		}
		if (Roles.FirstSurround != INDEX_NONE)
		{
			for (int32 Surround = Roles.FirstSurround; Surround < N; ++Surround)
			{
				// Surrounds alternate sides: with six channels, 4 goes left and 5 goes right.
				At(Surround, (Surround - Roles.FirstSurround) % 2 == 0 ? 0 : 1) = InvSqrt2;
			}
		}
		return Matrix;
	}
	for (int32 Channel = 0; Channel < N; ++Channel)
	{
		At(Channel, Channel) = 1.0f;
	}
	return Matrix;
}

void FNorvaSettingsMatrixEffect::OnProcessAudio(const FSoundEffectSubmixInputData& InData, FSoundEffectSubmixOutputData& OutData)
{
	const int32 N = InData.NumChannels;
	const int32 Frames = InData.NumFrames;
	if (!InData.AudioBuffer || !OutData.AudioBuffer || N < 1 || Frames < 1)
	{
		return;
	}
	// Multiplied in 64 bits so that a large frame count cannot overflow before the size check.
	const int64 Samples = int64(N) * int64(Frames);
	if (InData.AudioBuffer->Num() < Samples || OutData.AudioBuffer->Num() < Samples)
	{
		return;
	}
	ENorvaSettingsMatrixMode Wanted = ENorvaSettingsMatrixMode(Mode.load());
	if (Wanted != ENorvaSettingsMatrixMode::MonoDownmix && Wanted != ENorvaSettingsMatrixMode::StereoFoldDown)
	{
		Wanted = ENorvaSettingsMatrixMode::PassThrough;
	}
	if (N != AppliedChannels || Wanted != AppliedMode)
	{
		Gains = BuildMatrix(Wanted, N);
		AppliedMode = Wanted;
		AppliedChannels = N;
	}
	if (Gains.Num() != N * N)
	{
		return;
	}
	if (PreviousGains.Num() != Gains.Num())
	{
		// No ramp after a change of channel count.
		PreviousGains = Gains;
	}
	const float* In = InData.AudioBuffer->GetData();
	float* Out = OutData.AudioBuffer->GetData();
	if (PreviousGains != Gains && N <= MaxRampedChannels)
	{
		float Step[MaxRampedChannels * MaxRampedChannels];
		float Current[MaxRampedChannels * MaxRampedChannels];
		for (int32 Index = 0; Index < Gains.Num(); ++Index)
		{
			// From 1.0 to 0.5 over 500 frames each step is -0.001. The first frame still uses the
			// old gain and the last is one step short of the new one.
			Step[Index] = (Gains[Index] - PreviousGains[Index]) / float(Frames);
			Current[Index] = PreviousGains[Index];
		}
		for (int32 Frame = 0; Frame < Frames; ++Frame)
		{
			MixFrame(In + size_t(Frame) * size_t(N), Out + size_t(Frame) * size_t(N), N, Current);
			for (int32 Index = 0; Index < Gains.Num(); ++Index)
			{
				Current[Index] += Step[Index];
			}
		}
		// Stores the exact target, so rounding in the ramp does not carry into the next block.
		PreviousGains = Gains;
		return;
	}
	PreviousGains = Gains;
	if (IsIdentity(Gains, N))
	{
		// Even with nothing to mix the output has to be written, as it is a separate buffer.
		std::copy(In, In + Samples, Out);
		return;
	}
	for (int32 Frame = 0; Frame < Frames; ++Frame)
	{
		MixFrame(In + size_t(Frame) * size_t(N), Out + size_t(Frame) * size_t(N), N, Gains.GetData());
	}
}

void UNorvaSettingsMatrixEffectPreset::SetMode(ENorvaSettingsMatrixMode InMode)
{
	{
		std::lock_guard Lock(ModeMutex);
		if (Mode == InMode)
		{
			return;
		}
		Mode = InMode;
	}
	// Runs after the lock is released, so the mutex is not held while effects are visited.
	IterateEffects<FNorvaSettingsMatrixEffect>([InMode](FNorvaSettingsMatrixEffect& Effect) { Effect.SetMode(InMode); });
}

ENorvaSettingsMatrixMode UNorvaSettingsMatrixEffectPreset::GetMode() const
{
	std::lock_guard Lock(ModeMutex);
	return Mode;
}

FText UNorvaSettingsMatrixEffectPreset::GetAssetActionName() const
{
	return FText::FromString(TEXT("Norva Settings Matrix"));
}

UClass* UNorvaSettingsMatrixEffectPreset::GetSupportedClass() const
{
	return UNorvaSettingsMatrixEffectPreset::StaticClass();
}

USoundEffectPreset* UNorvaSettingsMatrixEffectPreset::CreateNewPreset(UObject* InParent, FName Name, EObjectFlags Flags) const
{
	UNorvaSettingsMatrixEffectPreset* Preset = NewObject<UNorvaSettingsMatrixEffectPreset>(InParent, GetSupportedClass(), Name, Flags);
	if (Preset)
	{
		Preset->Init();
	}
	return Preset;
}

FSoundEffectBase* UNorvaSettingsMatrixEffectPreset::CreateNewEffect() const
{
	// The caller takes ownership of the new effect.
	return new FNorvaSettingsMatrixEffect(GetMode());
}
