/*
 * Formats printf-style messages and hands them to the registered output devices, and reports
 * failed checks and ensures. LogF builds the text with VFormat and passes it to GLog, whose
 * Serialize calls the devices in the order they were added. A Fatal message or a failed check ends
 * the program, while a failed ensure is logged and execution goes on.
 */
#include "Logging/LogMacros.h"

#include "Misc/AssertionMacros.h"
#include "Misc/OutputDevice.h"

#include <cstdio>
#include <cstdlib>
#include <string>

DEFINE_LOG_CATEGORY(LogTemp)
DEFINE_LOG_CATEGORY(LogInit)
DEFINE_LOG_CATEGORY(LogConsoleResponse)

namespace
{
std::string VFormat(const char* Format, va_list Args)
{
	// The measuring pass uses up its argument list, so it works on a copy and leaves Args for the
	// second pass.
	va_list Copy;
	va_copy(Copy, Args);
	const int Size = std::vsnprintf(nullptr, 0, Format, Copy);
	va_end(Copy);
	// Negative means a formatting error and zero an empty text; both give an empty string.
	if (Size <= 0)
	{
		return {};
	}
	std::string Out(size_t(Size), '\0');
	// The extra byte is the string's own terminator: for "abc" Size is 3 and the limit passed is
	// 4.
	std::vsnprintf(Out.data(), Out.size() + 1, Format, Args);
	return Out;
}
} // namespace

const char* ELogVerbosity::ToString(Type Verbosity)
{
	switch (Verbosity)
	{
	case NoLogging: return "NoLogging";
	case Fatal: return "Fatal";
	case Error: return "Error";
	case Warning: return "Warning";
	case Display: return "Display";
	case Log: return "Log";
	case Verbose: return "Verbose";
	case VeryVerbose: return "VeryVerbose";
	}
	// Reached for a value outside the enumeration.
	return "Unknown";
}

void NorvaCore::LogF(const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity, const char* Format, ...)
{
	va_list Args;
	va_start(Args, Format);
	const std::string Text = VFormat(Format, Args);
	va_end(Args);
	GLog->Serialize(Text.c_str(), Verbosity, Category.GetCategoryName());
	if (Verbosity == ELogVerbosity::Fatal)
	{
		// Comes after Serialize, so the devices have been given the message before the program
		// aborts.
		std::fprintf(stderr, "Fatal error: %s\n", Text.c_str());
		std::abort();
	}
}

void FOutputDevice::Logf(const char* Format, ...)
{
	va_list Args;
	va_start(Args, Format);
	const std::string Text = VFormat(Format, Args);
	va_end(Args);
	Serialize(Text.c_str(), ELogVerbosity::Log, NAME_None);
}

FOutputDeviceRedirector* FOutputDeviceRedirector::Get()
{
	// Never destroyed: engine objects torn down while the program's statics go may still reach it.
	static FOutputDeviceRedirector* const Instance = new FOutputDeviceRedirector();
	return Instance;
}

void FOutputDeviceRedirector::AddOutputDevice(FOutputDevice* Device)
{
	std::lock_guard Lock(Mutex);
	// A device added twice would otherwise get each message twice. Only the pointer is kept, so a
	// device has to be removed before it is destroyed.
	for (FOutputDevice* D : Devices)
	{
		if (D == Device)
		{
			return;
		}
	}
	Devices.push_back(Device);
}

void FOutputDeviceRedirector::RemoveOutputDevice(FOutputDevice* Device)
{
	std::lock_guard Lock(Mutex);
	std::erase(Devices, Device);
}

void FOutputDeviceRedirector::Serialize(const char* Text, ELogVerbosity::Type Verbosity, const FName& Category)
{
	std::lock_guard Lock(Mutex);
	const std::vector<FOutputDevice*> Copy = Devices; // a device may remove itself
	for (FOutputDevice* D : Copy)
	{
		D->Serialize(Text, Verbosity, Category);
	}
}

[[noreturn]] void NorvaCore::ReportCheckFailure(const char* Expr, const char* File, int Line, const char* Message)
{
	// Goes straight to stderr, so the report depends neither on the log devices nor on their lock.
	std::fprintf(stderr, "Assertion failed: %s [%s:%d] %s\n", Expr, File, Line, Message ? Message : "");
	std::abort();
}

bool NorvaCore::ReportEnsureFailure(const char* Expr, const char* File, int Line, const char* Message, bool& bFired)
{
	if (!bFired)
	{
		// The caller owns the flag, and it is set before logging: later failures with the same
		// flag return false without another message.
		bFired = true;
		UE_LOG(LogTemp, Error, "Ensure condition failed: %s [%s:%d] %s", Expr, File, Line, Message ? Message : "");
	}
	return false;
}
