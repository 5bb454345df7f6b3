/*
 * Copies log lines, message-log entries and on-screen debug messages to standard output, one line
 * each. Attach hooks the single shared terminal into all three sources, and whatever they deliver
 * ends in PrintLine. Detach undoes this with the delegate handles Attach stored.
 */
#include "DemoTerminal.h"

#include "Logging/MessageLog.h"
#include "Misc/OnScreenDebugMessages.h"
#include "Misc/Paths.h"

#include <cstdio>

namespace NorvaDemo
{
FString FromLaunchDir(const FString& Path) { return Path.IsEmpty() ? Path : FPaths::ConvertRelativePathToFull(FPaths::LaunchDir(), Path); }

FTerminal& GetTerminal()
{
	static FTerminal Terminal;
	return Terminal;
}

void FTerminal::Attach()
{
	// A second hook-up would overwrite both handles, and the first pair of lambdas could then no
	// longer be removed.
	if (bAttached)
	{
		return;
	}
	bAttached = true;
	GLog->AddOutputDevice(this);
	MessageLogHandle = FMessageLogStore::Get().OnMessageAdded().AddLambda(
		[this](const FName& Listing, const TSharedRef<FTokenizedMessage>& Message) {
			PrintLine("[MessageLog " + Listing.ToString() + "] " + EMessageSeverity::ToString(Message->GetSeverity()) + ": " +
					  Message->ToText().ToString());
		});
	OnScreenHandle = FOnScreenDebugMessages::Get().OnMessageAdded().AddLambda(
		[this](const FOnScreenDebugMessage& Message) { PrintLine("[OnScreen] " + Message.Text); });
}

void FTerminal::Detach()
{
	if (!bAttached)
	{
		return;
	}
	bAttached = false;
	FMessageLogStore::Get().OnMessageAdded().Remove(MessageLogHandle);
	FOnScreenDebugMessages::Get().OnMessageAdded().Remove(OnScreenHandle);
	GLog->RemoveOutputDevice(this);
}

void FTerminal::PrintLine(const FString& Line)
{
	std::fwrite(*Line, 1, size_t(Line.Len()), stdout);
	std::fputc('\n', stdout);
	std::fflush(stdout);
}

void FTerminal::Serialize(const char* Text, ELogVerbosity::Type Verbosity, const FName& Category)
{
	FString Line;
	if (!Category.IsNone())
	{
		Line = Category.ToString() + ": ";
	}
	// Lower values are more severe, so a warning prints as "LogX: Warning: text" while a Display
	// line stays "LogX: text".
	if (Verbosity <= ELogVerbosity::Warning)
	{
		Line += ELogVerbosity::ToString(Verbosity);
		Line += ": ";
	}
	Line += Text;
	PrintLine(Line);
}

} // namespace NorvaDemo
