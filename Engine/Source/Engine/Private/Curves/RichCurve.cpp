/*
 * Holds a curve as keys sorted by time and reads it by straight lines between them. AddKey keeps
 * the order that the binary searches and the time range rely on.
 */
#include "Curves/RichCurve.h"

#include <algorithm>

int32 FRichCurve::AddKey(float InTime, float InValue)
{
	const auto Where = std::lower_bound(Keys.begin(), Keys.end(), InTime, [](const FRichCurveKey& Key, float Time) { return Key.Time < Time; });
	if (Where != Keys.end() && Where->Time == InTime)
	{
		// One time has one key: adding it again replaces the value.
		Where->Value = InValue;
		return int32(Where - Keys.begin());
	}
	return int32(Keys.insert(Where, FRichCurveKey{InTime, InValue}) - Keys.begin());
}

float FRichCurve::Eval(float InTime, float DefaultValue) const
{
	if (Keys.empty())
	{
		return DefaultValue;
	}
	if (InTime <= Keys.front().Time)
	{
		return Keys.front().Value;
	}
	if (InTime >= Keys.back().Time)
	{
		return Keys.back().Value;
	}
	// The earlier returns leave InTime strictly between the first and last key, so Next and the
	// key before it both exist. Keys (0, 10) and (2, 20) at 0.5 give 12.5.
	const auto Next = std::upper_bound(Keys.begin(), Keys.end(), InTime, [](float Time, const FRichCurveKey& Key) { return Time < Key.Time; });
	const FRichCurveKey& B = *Next;
	const FRichCurveKey& A = *(Next - 1);
	const float Span = B.Time - A.Time;
	return Span > 0.0f ? A.Value + (B.Value - A.Value) * ((InTime - A.Time) / Span) : B.Value;
}

void FRichCurve::GetTimeRange(float& MinTime, float& MaxTime) const
{
	MinTime = Keys.empty() ? 0.0f : Keys.front().Time;
	MaxTime = Keys.empty() ? 0.0f : Keys.back().Time;
}
