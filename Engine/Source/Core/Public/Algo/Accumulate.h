/*
 * Folds a range from left to right into one value that starts as Init, so an empty range returns
 * Init unchanged.
 */
#pragma once
#include "Algo/AlgoBase.h"

#include <utility>

namespace Algo
{
template <class T, class RangeType>
T Accumulate(const RangeType& Range, T Init)
{
	for (const auto& Element : Range)
	{
		// Moving the running value lets a type such as a string reuse its buffer instead of
		// copying it at each step.
		Init = std::move(Init) + Element;
	}
	return Init;
}
template <class T, class RangeType, class Operation>
T Accumulate(const RangeType& Range, T Init, Operation Op)
{
	for (const auto& Element : Range)
	{
		Init = Op(std::move(Init), Element);
	}
	return Init;
}
template <class T, class RangeType, class MapOperation>
T TransformAccumulate(const RangeType& Range, MapOperation MapOp, T Init)
{
	for (const auto& Element : Range)
	{
		Init = std::move(Init) + MapOp(Element);
	}
	return Init;
}
} // namespace Algo
