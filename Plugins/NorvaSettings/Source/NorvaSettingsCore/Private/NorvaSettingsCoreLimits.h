#pragma once

#include "CoreTypes.h"

namespace NorvaSettingsCore::Private
{
/**
 * Limits Value first to at most Max, then to at least Min, as the engine's
 * FMath::Min and FMath::Max do in that order: a value that is not a number
 * fails the first comparison and becomes Max.
 */
inline float LimitToRange(float Value, float Min, float Max)
{
	const float AtMost = Value <= Max ? Value : Max;
	return AtMost >= Min ? AtMost : Min;
}
} // namespace NorvaSettingsCore::Private
