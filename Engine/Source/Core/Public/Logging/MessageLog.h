#pragma once
// The message log: named listings ("NorvaSettingsCore", "PIE", ...) of
// messages with a severity, for problems a user should see. There is no
// message-log window here; every message goes straight into the
// process-wide FMessageLogStore (where tests and the demo read them) and is
// also written to the output log (GLog) with the listing's name as its
// category: errors as Error, warnings as Warning, infos as Log.

#include "CoreTypes.h"
#include "Containers/Aliases.h"
#include "Delegates/Delegate.h"
#include "Internationalization/Text.h"
#include "UObject/NameTypes.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace EMessageSeverity
{
// Lower is more severe, as on the engine.
enum Type : uint8
{
	CriticalError = 0,
	Error = 1,
	PerformanceWarning = 2,
	Warning = 3,
	Info = 4,
};
const char* ToString(Type Severity);
} // namespace EMessageSeverity

class FTokenizedMessage
{
public:
	static TSharedRef<FTokenizedMessage> Create(EMessageSeverity::Type InSeverity, const FText& InMessageText = FText());

	EMessageSeverity::Type GetSeverity() const { return Severity; }
	void SetSeverity(EMessageSeverity::Type InSeverity) { Severity = InSeverity; }
	/** The message's text. */
	FText ToText() const { return MessageText; }

private:
	EMessageSeverity::Type Severity = EMessageSeverity::Info;
	FText MessageText;
};

/** Every listing's messages, in the order they were added; safe from any thread. */
class FMessageLogStore
{
public:
	/** (listing, message): fires after a message was added, outside the store's lock. */
	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnMessageAdded, const FName&, const TSharedRef<FTokenizedMessage>&);

	static FMessageLogStore& Get();

	void AddMessage(const FName& Listing, const TSharedRef<FTokenizedMessage>& Message);
	TArray<TSharedRef<FTokenizedMessage>> GetMessages(const FName& Listing) const;
	/** Messages of Listing at least as severe as SeverityFilter. */
	int32 NumMessages(const FName& Listing, EMessageSeverity::Type SeverityFilter = EMessageSeverity::Info) const;
	/** Listings that ever received a message (cleared ones included). */
	TArray<FName> GetListingNames() const;
	void Clear(const FName& Listing);
	void ClearAll();

	FOnMessageAdded& OnMessageAdded() { return MessageAddedEvent; }

private:
	FMessageLogStore() = default;

	mutable std::mutex Mutex;
	struct FNameFastLess
	{
		bool operator()(const FName& A, const FName& B) const { return A.FastLess(B); }
	};
	std::map<FName, TArray<TSharedRef<FTokenizedMessage>>, FNameFastLess> Listings;
	FOnMessageAdded MessageAddedEvent;
};

class FMessageLog
{
public:
	explicit FMessageLog(const FName& InLogName) : LogName(InLogName) {}

	TSharedRef<FTokenizedMessage> Message(EMessageSeverity::Type Severity, const FText& Text = FText());
	TSharedRef<FTokenizedMessage> CriticalError(const FText& Text = FText()) { return Message(EMessageSeverity::CriticalError, Text); }
	TSharedRef<FTokenizedMessage> Error(const FText& Text = FText()) { return Message(EMessageSeverity::Error, Text); }
	TSharedRef<FTokenizedMessage> PerformanceWarning(const FText& Text = FText()) { return Message(EMessageSeverity::PerformanceWarning, Text); }
	TSharedRef<FTokenizedMessage> Warning(const FText& Text = FText()) { return Message(EMessageSeverity::Warning, Text); }
	TSharedRef<FTokenizedMessage> Info(const FText& Text = FText()) { return Message(EMessageSeverity::Info, Text); }

	void AddMessage(const TSharedRef<FTokenizedMessage>& Message);
	void AddMessages(const TArray<TSharedRef<FTokenizedMessage>>& Messages);

	/** Messages are stored as they are added, so flushing and notifying have nothing left to do. */
	void Flush() {}
	void Notify(const FText& = FText(), EMessageSeverity::Type = EMessageSeverity::Info, bool = false) {}
	void Open(EMessageSeverity::Type = EMessageSeverity::Info, bool = false) {}

	/** Messages of this listing at least as severe as SeverityFilter. */
	int32 NumMessages(EMessageSeverity::Type SeverityFilter = EMessageSeverity::Info) const
	{
		return FMessageLogStore::Get().NumMessages(LogName, SeverityFilter);
	}
	/** Stop (or resume) copying this log object's messages to the output log. */
	FMessageLog& SuppressLoggingToOutputLog(bool bSuppress = true)
	{
		bSuppressLoggingToOutputLog = bSuppress;
		return *this;
	}
	const FName& GetLogName() const { return LogName; }

private:
	FName LogName;
	bool bSuppressLoggingToOutputLog = false;
};
