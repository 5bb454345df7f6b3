/*
 * Tests whether every element is true, or satisfies a predicate, stopping at the first failure; an
 * empty range gives true.
 */
#pragma once
#include "Algo/AlgoBase.h"

namespace Algo
{
template <class RangeType>
bool AllOf(const RangeType& Range)
{
	for (const auto& Element : Range)
	{
		if (!Element)
		{
			return false;
		}
	}
	return true;
}
template <class RangeType, class Predicate>
bool AllOf(const RangeType& Range, Predicate Pred)
{
	for (const auto& Element : Range)
	{
		if (!Pred(Element))
		{
			return false;
		}
	}
	return true;
}
} // namespace Algo
