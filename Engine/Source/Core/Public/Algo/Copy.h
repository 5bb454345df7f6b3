/*
 * Passes elements of one range, in order, to the Add of an output.
 */
#pragma once
#include "Algo/AlgoBase.h"

namespace Algo
{
template <class InputRange, class OutputType>
void Copy(const InputRange& Input, OutputType& Output)
{
	for (const auto& Element : Input)
	{
		// Output must not be Input itself: a growing TArray would invalidate this loop's
		// iterators.
		Output.Add(Element);
	}
}
template <class InputRange, class OutputType, class Predicate>
void CopyIf(const InputRange& Input, OutputType& Output, Predicate Pred)
{
	for (const auto& Element : Input)
	{
		if (Pred(Element))
		{
			Output.Add(Element);
		}
	}
}
} // namespace Algo
