/*
 * Turns text into severity-tagged messages and files them by listing name in one process-wide
 * store. FMessageLog is the front end: unless suppressed, it writes a line to the output log, then
 * hands the message to the store. The store appends it under a mutex and tells its listeners
 * afterwards. Null messages are dropped at both levels.
 */
#include "Logging/MessageLog.h"

#include "Misc/OutputDevice.h"

const char* EMessageSeverity::ToString(Type Severity)
{
	switch (Severity)
	{
	case CriticalError: return "CriticalError";
	case Error: return "Error";
	case PerformanceWarning: return "PerformanceWarning";
	case Warning: return "Warning";
	case Info: return "Info";
	}
	return "Unknown";
}

TSharedRef<FTokenizedMessage> FTokenizedMessage::Create(EMessageSeverity::Type InSeverity, const FText& InMessageText)
{
	auto Message = std::make_shared<FTokenizedMessage>();
	Message->Severity = InSeverity;
	Message->MessageText = InMessageText;
	return Message;
}

FMessageLogStore& FMessageLogStore::Get()
{
	// Never destroyed: engine objects torn down while the program's statics go may still reach it.
	static FMessageLogStore* const Instance = new FMessageLogStore();
	return *Instance;
}

void FMessageLogStore::AddMessage(const FName& Listing, const TSharedRef<FTokenizedMessage>& Message)
{
	if (!Message)
	{
		return;
	}
	{
		std::lock_guard Lock(Mutex);
		Listings[Listing].push_back(Message);
	}
	// Sent after the lock is released, so a handler can call back into the store without blocking
	// on a mutex its own thread holds.
	MessageAddedEvent.Broadcast(Listing, Message);
}

TArray<TSharedRef<FTokenizedMessage>> FMessageLogStore::GetMessages(const FName& Listing) const
{
	std::lock_guard Lock(Mutex);
	const auto It = Listings.find(Listing);
	// The array is copied while the lock is held, so later additions don't disturb the caller; the
	// messages themselves stay shared.
	return It == Listings.end() ? TArray<TSharedRef<FTokenizedMessage>>() : It->second;
}

int32 FMessageLogStore::NumMessages(const FName& Listing, EMessageSeverity::Type SeverityFilter) const
{
	std::lock_guard Lock(Mutex);
	const auto It = Listings.find(Listing);
	if (It == Listings.end())
	{
		return 0;
	}
	int32 Count = 0;
	for (const TSharedRef<FTokenizedMessage>& Message : It->second)
	{
		// Smaller severity values are graver, so a Warning filter also counts errors but leaves
		// out Info.
		Count += Message->GetSeverity() <= SeverityFilter ? 1 : 0;
	}
	return Count;
}

TArray<FName> FMessageLogStore::GetListingNames() const
{
	std::lock_guard Lock(Mutex);
	TArray<FName> Names;
	Names.reserve(Listings.size());
	for (const auto& [Name, Messages] : Listings)
	{
		Names.push_back(Name);
	}
	return Names;
}

void FMessageLogStore::Clear(const FName& Listing)
{
	std::lock_guard Lock(Mutex);
	const auto It = Listings.find(Listing);
	if (It != Listings.end())
	{
		// The emptied listing keeps its map entry, so GetListingNames still reports it.
		It->second.clear();
	}
}

void FMessageLogStore::ClearAll()
{
	std::lock_guard Lock(Mutex);
	for (auto& [Name, Messages] : Listings)
	{
		Messages.clear();
	}
}

TSharedRef<FTokenizedMessage> FMessageLog::Message(EMessageSeverity::Type Severity, const FText& Text)
{
	TSharedRef<FTokenizedMessage> Message = FTokenizedMessage::Create(Severity, Text);
	AddMessage(Message);
	return Message;
}

void FMessageLog::AddMessage(const TSharedRef<FTokenizedMessage>& Message)
{
	if (!Message)
	{
		return;
	}
	if (!bSuppressLoggingToOutputLog)
	{
		ELogVerbosity::Type Verbosity = ELogVerbosity::Log;
		// Gravest first: an Error would also pass the Warning test below.
		if (Message->GetSeverity() <= EMessageSeverity::Error)
		{
			Verbosity = ELogVerbosity::Error;
		}
		else if (Message->GetSeverity() <= EMessageSeverity::Warning)
		{
			Verbosity = ELogVerbosity::Warning;
		}
		GLog->Serialize(Message->ToText().ToString().c_str(), Verbosity, LogName);
	}
	// Suppression silences only the output log; the store still receives the message.
	FMessageLogStore::Get().AddMessage(LogName, Message);
}

void FMessageLog::AddMessages(const TArray<TSharedRef<FTokenizedMessage>>& Messages)
{
	for (const TSharedRef<FTokenizedMessage>& Message : Messages)
	{
		AddMessage(Message);
	}
}
