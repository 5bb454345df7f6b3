#pragma once
#include "Algo/AlgoBase.h"

#include <algorithm>

namespace Algo
{
/** Collapses runs of equal neighbours to one; returns how many elements remain at the front. */
template <class RangeType>
int32 Unique(RangeType& Range)
{
	const auto First = AlgoImpl::Begin(Range);
	return int32(std::unique(First, AlgoImpl::End(Range)) - First);
}
} // namespace Algo
