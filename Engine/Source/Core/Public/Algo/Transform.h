/*
 * Feeds the results of a function, for all elements or those a predicate accepts, to an output's
 * Add.
 */
#pragma once
#include "Algo/AlgoBase.h"

#include <functional>

namespace Algo
{
/** Adds Trans(Element) to Output for every element of Input. */
template <class InputRange, class OutputType, class Transformation>
void Transform(const InputRange& Input, OutputType& Output, Transformation Trans)
{
	for (const auto& Element : Input)
	{
		Output.Add(std::invoke(Trans, Element));
	}
}
template <class InputRange, class OutputType, class Predicate, class Transformation>
void TransformIf(const InputRange& Input, OutputType& Output, Predicate Pred, Transformation Trans)
{
	for (const auto& Element : Input)
	{
		// Pred sees the original element, not the transformed one, and Trans runs only for
		// accepted elements.
		if (std::invoke(Pred, Element))
		{
			Output.Add(std::invoke(Trans, Element));
		}
	}
}
} // namespace Algo
