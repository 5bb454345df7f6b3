/*
 * Searches a range linearly, by value, projected key or predicate, and returns the address of the
 * first match or null. The pointer refers into the range, so it lasts only while that element
 * stays in place.
 */
#pragma once
#include "Algo/AlgoBase.h"

#include <functional>
#include <memory>

namespace Algo
{
/** A pointer to the first element equal to Value, or null. */
template <class RangeType, class ValueType>
auto Find(RangeType&& Range, const ValueType& Value) -> decltype(std::addressof(*AlgoImpl::Begin(Range)))
{
	for (auto& Element : Range)
	{
		if (Element == Value)
		{
			return std::addressof(Element);
		}
	}
	return nullptr;
}
template <class RangeType, class ValueType, class Projection>
auto FindBy(RangeType&& Range, const ValueType& Value, Projection Proj) -> decltype(std::addressof(*AlgoImpl::Begin(Range)))
{
	for (auto& Element : Range)
	{
		// std::invoke accepts a member pointer as well as a callable, so Proj can simply name the
		// key field.
		if (std::invoke(Proj, Element) == Value)
		{
			return std::addressof(Element);
		}
	}
	return nullptr;
}
template <class RangeType, class Predicate>
auto FindByPredicate(RangeType&& Range, Predicate Pred) -> decltype(std::addressof(*AlgoImpl::Begin(Range)))
{
	for (auto& Element : Range)
	{
		if (Pred(Element))
		{
			return std::addressof(Element);
		}
	}
	return nullptr;
}
} // namespace Algo
