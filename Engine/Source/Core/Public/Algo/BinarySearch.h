#pragma once
#include "Algo/AlgoBase.h"

#include <algorithm>

namespace Algo
{
/** In a sorted range: the first index whose element is not less than Value. */
template <class RangeType, class ValueType, class Predicate = AlgoImpl::FLess>
int32 LowerBound(const RangeType& Range, const ValueType& Value, Predicate Less = Predicate())
{
	const auto First = AlgoImpl::Begin(Range);
	return int32(std::lower_bound(First, AlgoImpl::End(Range), Value, Less) - First);
}
template <class RangeType, class ValueType, class Predicate = AlgoImpl::FLess>
int32 UpperBound(const RangeType& Range, const ValueType& Value, Predicate Less = Predicate())
{
	const auto First = AlgoImpl::Begin(Range);
	return int32(std::upper_bound(First, AlgoImpl::End(Range), Value, [&Less](const auto& A, const auto& B) { return Less(A, B); }) - First);
}
/** The index of an element equal to Value in a sorted range, or INDEX_NONE. */
template <class RangeType, class ValueType, class Predicate = AlgoImpl::FLess>
int32 BinarySearch(const RangeType& Range, const ValueType& Value, Predicate Less = Predicate())
{
	const int32 Index = LowerBound(Range, Value, Less);
	const auto First = AlgoImpl::Begin(Range);
	const int32 Count = int32(AlgoImpl::End(Range) - First);
	return (Index < Count && !Less(Value, *(First + Index))) ? Index : INDEX_NONE;
}
} // namespace Algo
