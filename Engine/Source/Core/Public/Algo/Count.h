/*
 * Counts, in one full pass, the elements that equal a value or satisfy a predicate; an empty range
 * gives 0.
 */
#pragma once
#include "Algo/AlgoBase.h"

namespace Algo
{
template <class RangeType, class ValueType>
int32 Count(const RangeType& Range, const ValueType& Value)
{
	int32 Result = 0;
	for (const auto& Element : Range)
	{
		Result += (Element == Value) ? 1 : 0;
	}
	return Result;
}
template <class RangeType, class Predicate>
int32 CountIf(const RangeType& Range, Predicate Pred)
{
	int32 Result = 0;
	for (const auto& Element : Range)
	{
		Result += Pred(Element) ? 1 : 0;
	}
	return Result;
}
} // namespace Algo
