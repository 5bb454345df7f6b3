/*
 * Orders log levels from most to least severe, so thresholds compare numerically.
 */
#pragma once

#include "CoreTypes.h"

namespace ELogVerbosity
{
enum Type : uint8
{
	NoLogging = 0,
	Fatal,
	Error,
	Warning,
	Display,
	Log,
	Verbose,
	VeryVerbose,
	All = VeryVerbose
};
const char* ToString(Type Verbosity);
} // namespace ELogVerbosity
