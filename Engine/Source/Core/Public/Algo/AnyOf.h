/*
 * Tests whether some element is true, or satisfies a predicate, stopping at the first hit; an
 * empty range gives false.
 */
#pragma once
#include "Algo/AlgoBase.h"

namespace Algo
{
template <class RangeType>
bool AnyOf(const RangeType& Range)
{
	for (const auto& Element : Range)
	{
		if (Element)
		{
			return true;
		}
	}
	return false;
}
template <class RangeType, class Predicate>
bool AnyOf(const RangeType& Range, Predicate Pred)
{
	for (const auto& Element : Range)
	{
		if (Pred(Element))
		{
			return true;
		}
	}
	return false;
}
} // namespace Algo
