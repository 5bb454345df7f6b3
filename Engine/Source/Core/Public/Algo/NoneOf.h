/*
 * Negates AnyOf, so it stops at the first hit and gives true for an empty range.
 */
#pragma once
#include "Algo/AnyOf.h"

namespace Algo
{
template <class RangeType>
bool NoneOf(const RangeType& Range)
{
	return !AnyOf(Range);
}
template <class RangeType, class Predicate>
bool NoneOf(const RangeType& Range, Predicate Pred)
{
	return !AnyOf(Range, Pred);
}
} // namespace Algo
