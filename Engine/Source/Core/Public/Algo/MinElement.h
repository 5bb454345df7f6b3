/*
 * Scans a range once for its smallest element and returns a pointer into the range.
 */
#pragma once
#include "Algo/AlgoBase.h"

#include <functional>
#include <memory>

namespace Algo
{
/** A pointer to the first smallest element, or null for an empty range. */
template <class RangeType, class Predicate = AlgoImpl::FLess>
auto MinElement(RangeType&& Range, Predicate Less = Predicate()) -> decltype(std::addressof(*AlgoImpl::Begin(Range)))
{
	decltype(std::addressof(*AlgoImpl::Begin(Range))) Result = nullptr;
	for (auto& Element : Range)
	{
		// The first element is taken without calling Less. After that only a strictly smaller one
		// replaces it, so {5, 2, 2} gives the first 2.
		if (!Result || Less(Element, *Result))
		{
			Result = std::addressof(Element);
		}
	}
	return Result;
}
template <class RangeType, class Projection>
auto MinElementBy(RangeType&& Range, Projection Proj) -> decltype(std::addressof(*AlgoImpl::Begin(Range)))
{
	return MinElement(Range, [&Proj](const auto& A, const auto& B) { return std::invoke(Proj, A) < std::invoke(Proj, B); });
}
} // namespace Algo
