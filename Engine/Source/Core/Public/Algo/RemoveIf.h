#pragma once
#include "Algo/AlgoBase.h"

#include <algorithm>

namespace Algo
{
/** Moves the kept elements to the front, in order; returns how many were kept. */
template <class RangeType, class Predicate>
int32 RemoveIf(RangeType& Range, Predicate Pred)
{
	const auto First = AlgoImpl::Begin(Range);
	return int32(std::remove_if(First, AlgoImpl::End(Range), Pred) - First);
}
} // namespace Algo
