#pragma once
// What every Algo helper shares: ranges are anything with begin and end
// (TArray, TSet, TMap, C arrays), results are pointers or int32 indices.

#include "CoreTypes.h"

#include <iterator>
#include <type_traits>
#include <utility>

namespace AlgoImpl
{
template <class RangeType>
auto Begin(RangeType& Range)
{
	using std::begin;
	return begin(Range);
}
template <class RangeType>
auto End(RangeType& Range)
{
	using std::end;
	return end(Range);
}
struct FIdentity
{
	template <class T>
	T&& operator()(T&& Value) const
	{
		return std::forward<T>(Value);
	}
};
struct FLess
{
	template <class A, class B>
	bool operator()(const A& Left, const B& Right) const
	{
		return Left < Right;
	}
};
} // namespace AlgoImpl
