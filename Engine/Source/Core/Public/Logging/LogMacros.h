/*
 * Filters printf-style messages by category before they are formatted. A category pairs a name
 * with a threshold that SetVerbosity can change at run time; UE_LOG compares the message's level
 * with it and calls NorvaCore::LogF only if the level passes, so a suppressed message never
 * evaluates its arguments.
 */
#pragma once
// UE_LOG and log categories. Formats are printf-style, as on the engine;
// pass std::string arguments with .c_str().

#include "CoreTypes.h"
#include "Logging/LogVerbosity.h"
#include "UObject/NameTypes.h"

#include <cstdarg>

struct FLogCategoryBase
{
	FLogCategoryBase(const char* InName, ELogVerbosity::Type InDefault) : Name(InName), Verbosity(InDefault) {}
	FName GetCategoryName() const { return FName(Name); }
	const char* GetCategoryNameText() const { return Name; }
	// Larger values are less severe: with the threshold at Log (5), Verbose (6) is suppressed and
	// Warning (3) passes.
	bool IsSuppressed(ELogVerbosity::Type V) const { return V > Verbosity; }
	void SetVerbosity(ELogVerbosity::Type V) { Verbosity = V; }
	ELogVerbosity::Type GetVerbosity() const { return Verbosity; }

private:
	// Only the pointer is kept, so the text must outlive the category; the macros below pass
	// string literals.
	const char* Name;
	ELogVerbosity::Type Verbosity;
};

namespace NorvaCore
{
#if defined(__GNUC__)
__attribute__((format(printf, 3, 4)))
#endif
void LogF(const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity, const char* Format, ...);
} // namespace NorvaCore

#define DECLARE_LOG_CATEGORY_EXTERN(Name, Default, Compile) extern FLogCategoryBase Name;
#define DEFINE_LOG_CATEGORY(Name) FLogCategoryBase Name(#Name, ELogVerbosity::Log);
#define DEFINE_LOG_CATEGORY_STATIC(Name, Default, Compile) static FLogCategoryBase Name(#Name, ELogVerbosity::Default);

// The do/while makes the macro a single statement that fits an unbraced if/else, and __VA_OPT__
// drops the comma when no arguments follow the format.
#define UE_LOG(Category, Verbosity, Format, ...) \
	do { \
		if (!(Category).IsSuppressed(ELogVerbosity::Verbosity)) \
			::NorvaCore::LogF((Category), ELogVerbosity::Verbosity, Format __VA_OPT__(,) __VA_ARGS__); \
	} while (0)

DECLARE_LOG_CATEGORY_EXTERN(LogTemp, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogInit, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogConsoleResponse, Log, All)
