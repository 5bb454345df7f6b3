/*
 * Scans a range once for its largest element and returns a pointer into the range.
 */
#pragma once
#include "Algo/AlgoBase.h"

#include <functional>
#include <memory>

namespace Algo
{
/** A pointer to the first largest element, or null for an empty range. */
template <class RangeType, class Predicate = AlgoImpl::FLess>
auto MaxElement(RangeType&& Range, Predicate Less = Predicate()) -> decltype(std::addressof(*AlgoImpl::Begin(Range)))
{
	decltype(std::addressof(*AlgoImpl::Begin(Range))) Result = nullptr;
	for (auto& Element : Range)
	{
		// The first element is taken without calling Less. After that only a strictly larger one
		// replaces it, so {3, 9, 9} gives the first 9.
		if (!Result || Less(*Result, Element))
		{
			Result = std::addressof(Element);
		}
	}
	return Result;
}
template <class RangeType, class Projection>
auto MaxElementBy(RangeType&& Range, Projection Proj) -> decltype(std::addressof(*AlgoImpl::Begin(Range)))
{
	return MaxElement(Range, [&Proj](const auto& A, const auto& B) { return std::invoke(Proj, A) < std::invoke(Proj, B); });
}
} // namespace Algo
