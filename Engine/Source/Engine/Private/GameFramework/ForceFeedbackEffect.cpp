/*
 * Plays force feedback curves over time. FActiveForceFeedbackEffect keeps the clock: Update
 * advances it, asks the effect for its length, and then has GetValues merge the channels into the
 * caller's values. Merging takes the maximum, so several effects can share one struct and the
 * strongest wins.
 */
#include "GameFramework/ForceFeedbackEffect.h"

#include <algorithm>
#include <cmath>

float UForceFeedbackEffect::GetDuration() const
{
	float Duration = 0.0f;
	for (const FForceFeedbackChannelDetails& Channel : ChannelDetails)
	{
		float MinTime = 0.0f;
		float MaxTime = 0.0f;
		Channel.Curve.GetRichCurveConst()->GetTimeRange(MinTime, MaxTime);
		Duration = std::max(Duration, MaxTime);
	}
	return Duration;
}

void UForceFeedbackEffect::GetValues(float EvalTime, FForceFeedbackValues& Values, float ValueMultiplier) const
{
	for (const FForceFeedbackChannelDetails& Channel : ChannelDetails)
	{
		const float Value = std::clamp(Channel.Curve.GetRichCurveConst()->Eval(EvalTime) * ValueMultiplier, 0.0f, 1.0f);
		if (Channel.bAffectsLeftLarge)
		{
			Values.LeftLarge = std::max(Values.LeftLarge, Value);
		}
		if (Channel.bAffectsLeftSmall)
		{
			Values.LeftSmall = std::max(Values.LeftSmall, Value);
		}
		if (Channel.bAffectsRightLarge)
		{
			Values.RightLarge = std::max(Values.RightLarge, Value);
		}
		if (Channel.bAffectsRightSmall)
		{
			Values.RightSmall = std::max(Values.RightSmall, Value);
		}
	}
}

bool FActiveForceFeedbackEffect::Update(float DeltaTime, FForceFeedbackValues& Values)
{
	const UForceFeedbackEffect* Effect = ForceFeedbackEffect.Get();
	if (!Effect)
	{
		return false;
	}
	const float Duration = Effect->GetDuration();
	PlayTime += DeltaTime;
	// A looping effect without length ends here too, as fmod by zero would give NaN.
	if (PlayTime > Duration && (!Parameters.bLooping || Duration <= 0.0f))
	{
		return false;
	}
	if (Parameters.bLooping && PlayTime > Duration)
	{
		// The overshoot is kept: with a length of 2, a time of 2.5 goes on at 0.5.
		PlayTime = std::fmod(PlayTime, Duration);
	}
	Effect->GetValues(PlayTime, Values);
	return true;
}
