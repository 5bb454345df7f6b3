/*
 * Reverses a range in place; its iterators must be bidirectional.
 */
#pragma once
#include "Algo/AlgoBase.h"

#include <algorithm>

namespace Algo
{
template <class RangeType>
void Reverse(RangeType&& Range)
{
	std::reverse(AlgoImpl::Begin(Range), AlgoImpl::End(Range));
}
} // namespace Algo
