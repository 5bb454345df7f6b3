/*
 * Orders a range in place with std::sort or std::stable_sort, comparing elements directly, by
 * predicate or by projected key. Sorting needs random access iterators and a strict weak ordering,
 * so a predicate must return false for equal elements.
 */
#pragma once
#include "Algo/AlgoBase.h"

#include <algorithm>
#include <functional>

namespace Algo
{
template <class RangeType>
void Sort(RangeType&& Range)
{
	// Elements are compared as they are: pointers go by address here, whereas TArray's own Sort
	// compares what they point at.
	std::sort(AlgoImpl::Begin(Range), AlgoImpl::End(Range), AlgoImpl::FLess());
}
template <class RangeType, class Predicate>
void Sort(RangeType&& Range, Predicate Pred)
{
	std::sort(AlgoImpl::Begin(Range), AlgoImpl::End(Range), Pred);
}
template <class RangeType, class Projection>
void SortBy(RangeType&& Range, Projection Proj)
{
	// The key is computed again for both sides of each comparison, so Proj should be cheap and
	// give the same key every time.
	std::sort(AlgoImpl::Begin(Range), AlgoImpl::End(Range), [&Proj](const auto& A, const auto& B) { return std::invoke(Proj, A) < std::invoke(Proj, B); });
}
template <class RangeType, class Projection, class Predicate>
void SortBy(RangeType&& Range, Projection Proj, Predicate Pred)
{
	std::sort(AlgoImpl::Begin(Range), AlgoImpl::End(Range), [&](const auto& A, const auto& B) { return Pred(std::invoke(Proj, A), std::invoke(Proj, B)); });
}
// Equal elements keep their relative order, which Sort and SortBy do not promise.
template <class RangeType>
void StableSort(RangeType&& Range)
{
	std::stable_sort(AlgoImpl::Begin(Range), AlgoImpl::End(Range), AlgoImpl::FLess());
}
template <class RangeType, class Predicate>
void StableSort(RangeType&& Range, Predicate Pred)
{
	std::stable_sort(AlgoImpl::Begin(Range), AlgoImpl::End(Range), Pred);
}
template <class RangeType, class Projection>
void StableSortBy(RangeType&& Range, Projection Proj)
{
	std::stable_sort(AlgoImpl::Begin(Range), AlgoImpl::End(Range), [&Proj](const auto& A, const auto& B) { return std::invoke(Proj, A) < std::invoke(Proj, B); });
}
template <class RangeType, class Projection, class Predicate>
void StableSortBy(RangeType&& Range, Projection Proj, Predicate Pred)
{
	std::stable_sort(AlgoImpl::Begin(Range), AlgoImpl::End(Range), [&](const auto& A, const auto& B) { return Pred(std::invoke(Proj, A), std::invoke(Proj, B)); });
}
template <class RangeType>
bool IsSorted(const RangeType& Range)
{
	return std::is_sorted(AlgoImpl::Begin(Range), AlgoImpl::End(Range), AlgoImpl::FLess());
}
template <class RangeType, class Predicate>
bool IsSorted(const RangeType& Range, Predicate Pred)
{
	// Pred must be the ordering the range was sorted with; an empty range counts as sorted.
	return std::is_sorted(AlgoImpl::Begin(Range), AlgoImpl::End(Range), Pred);
}
} // namespace Algo
