/*
 * Finds the zero-based position of the first match by counting steps, so the range needs no random
 * access; without a match the result is INDEX_NONE.
 */
#pragma once
#include "Algo/AlgoBase.h"

#include <functional>

namespace Algo
{
template <class RangeType, class ValueType>
int32 IndexOf(const RangeType& Range, const ValueType& Value)
{
	int32 Index = 0;
	for (const auto& Element : Range)
	{
		if (Element == Value)
		{
			return Index;
		}
		// Counts only the elements passed over: looking for 7 in {4, 7, 7} steps once and returns
		// 1.
		++Index;
	}
	return INDEX_NONE;
}
template <class RangeType, class ValueType, class Projection>
int32 IndexOfBy(const RangeType& Range, const ValueType& Value, Projection Proj)
{
	int32 Index = 0;
	for (const auto& Element : Range)
	{
		if (std::invoke(Proj, Element) == Value)
		{
			return Index;
		}
		++Index;
	}
	return INDEX_NONE;
}
template <class RangeType, class Predicate>
int32 IndexOfByPredicate(const RangeType& Range, Predicate Pred)
{
	int32 Index = 0;
	for (const auto& Element : Range)
	{
		if (Pred(Element))
		{
			return Index;
		}
		++Index;
	}
	return INDEX_NONE;
}
} // namespace Algo
