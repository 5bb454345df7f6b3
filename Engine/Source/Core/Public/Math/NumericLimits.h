#pragma once
// The engine's numeric limits: TNumericLimits<T>::Min() (for floating point
// types the smallest positive normal value), Max() and Lowest().

#include <limits>

template <class T>
struct TNumericLimits
{
	static constexpr T Min() { return std::numeric_limits<T>::min(); }
	static constexpr T Max() { return std::numeric_limits<T>::max(); }
	static constexpr T Lowest() { return std::numeric_limits<T>::lowest(); }
};
