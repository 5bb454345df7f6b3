/*
 * Reports each setup problem once to the logs, the screen and any listeners, and limits project
 * settings with a warning when they are out of range. The reporting helpers all end in Report,
 * which moves to the game thread, drops repeats by hash and then passes the problem on. The
 * process-wide hub holds the hashes seen so far and the innermost active capture. Captures form a
 * chain through Previous, and while one is active it collects the problems and its own seen set
 * replaces the hub's.
 */
#include "NorvaSettingsCoreSetupProblem.h"

#include "Async/Async.h"
#include "CoreGlobals.h"
#include "Engine/Engine.h"
#include "HAL/IConsoleManager.h"
#include "Templates/TypeHash.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsCoreSetupProblem"

namespace
{
TAutoConsoleVariable<int32> CVarSetupErrorsOnScreen(TEXT("norvasettingscore.setuperrors.onscreen"), 1,
	TEXT("1: show Norva setup errors and warnings on screen (not in Shipping or Test builds). 0: Output Log and Message Log only."));

#if !(UE_BUILD_SHIPPING || UE_BUILD_TEST)
constexpr float OnScreenSeconds = 10.0f;

EMessageSeverity::Type ToMessageSeverity(int32 Severity)
{
	// Reports use Error or Warning; anything else the message log does not know is shown as an error.
	return Severity >= EMessageSeverity::CriticalError && Severity <= EMessageSeverity::Info ? EMessageSeverity::Type(Severity)
																							  : EMessageSeverity::Error;
}

void WriteToLogsAndScreen(const FNorvaSettingsCoreSetupProblem& Problem)
{
	const EMessageSeverity::Type Severity = ToMessageSeverity(Problem.Severity);
	// Null when no context was given or the object is gone by now, which can happen while a report
	// waits for the game thread. The entry then leaves out the path.
	const UObject* Context = Problem.Context.Get();
	const FText Entry = Context
		? FText::FormatNamed(LOCTEXT("EntryWithContext", "{Message} Fix: {Fix} ({Context})"), TEXT("Message"), Problem.Message,
			  TEXT("Fix"), Problem.Fix, TEXT("Context"), Context->GetPathName())
		: FText::FormatNamed(LOCTEXT("Entry", "{Message} Fix: {Fix}"), TEXT("Message"), Problem.Message, TEXT("Fix"), Problem.Fix);

	// The message log also writes the entry to the output log, under the listing's name.
	FMessageLog(NorvaSettingsCore::GetMessageLogName()).Message(Severity, Entry);

	// Only the exact value 1 shows messages; 2 hides them just as 0 does. The engine object may
	// not exist yet early in startup.
	if (GEngine && CVarSetupErrorsOnScreen.GetValueOnGameThread() == 1)
	{
		// Lower severity values are more serious, so CriticalError and Error turn red, and the
		// levels after them get the warning text in yellow.
		const bool bError = Severity <= EMessageSeverity::Error;
		const FText OnScreen = bError
			? FText::FormatNamed(LOCTEXT("OnScreenError", "Norva setup error: {Problem}"), TEXT("Problem"), Entry)
			: FText::FormatNamed(LOCTEXT("OnScreenWarning", "Norva setup warning: {Problem}"), TEXT("Problem"), Entry);
		// The key -1 adds a new line instead of replacing an earlier message.
		GEngine->AddOnScreenDebugMessage(uint64(-1), OnScreenSeconds, bError ? FColor::Red : FColor::Yellow, OnScreen.ToString());
	}
}
#endif
} // namespace

FNorvaSettingsCoreSetupProblem::FNorvaSettingsCoreSetupProblem(
	int32 InSeverity, const FText& InMessage, const FText& InFix, const UObject* InContext)
	: Severity(InSeverity)
	, Message(InMessage)
	, Fix(InFix)
	, Context(const_cast<UObject*>(InContext))
{
}

// Uses the context's path rather than its address, so an object recreated under the same path
// counts as the same one. A context that has gone hashes like one that was never given.
uint32 FNorvaSettingsCoreSetupProblem::GetHash() const
{
	const UObject* ContextObject = Context.Get();
	const FString ContextPath = ContextObject ? ContextObject->GetPathName() : FString(TEXT("None"));

	uint32 Hash = uint32(Severity);
	Hash = HashCombine(Hash, GetTypeHash(ContextPath));
	Hash = HashCombine(Hash, GetTypeHash(Message.ToString()));
	Hash = HashCombine(Hash, GetTypeHash(Fix.ToString()));
	return Hash;
}

// True means the problem was new and has been passed on. False means either a repeat or a call
// from another thread, where the outcome is not known yet.
bool FNorvaSettingsCoreSetupProblem::Report() const
{
	if (!IsInGameThread())
	{
		// Only the game thread touches the hub; the copy keeps the texts and the weak context.
		AsyncTask(ENamedThreads::GameThread, [Copy = *this]() { Copy.Report(); });
		return false;
	}

	FNorvaSettingsCoreSetupProblems& Hub = FNorvaSettingsCoreSetupProblems::Get();
	FNorvaSettingsCoreSetupProblemCapture* Capture = Hub.ActiveCapture;
	// A capture starts with its own set, so a problem already reported outside it can be collected
	// again, and what it sees does not mark the hub's set.
	TSet<uint32>& Seen = Capture ? Capture->Seen : Hub.Seen;
	bool bAlreadySeen = false;
	// The hash goes in before anything is sent out, so a listener that reports the same problem
	// again stops at the check below instead of recursing.
	Seen.Add(GetHash(), &bAlreadySeen);
	if (bAlreadySeen)
	{
		return false;
	}
	if (Capture)
	{
		Capture->Problems.Add(*this);
	}

#if !(UE_BUILD_SHIPPING || UE_BUILD_TEST)
	WriteToLogsAndScreen(*this);
#endif

	// Listeners are told in Shipping and Test builds too, where the log and screen output is
	// compiled out.
	Hub.Listeners.Broadcast(*this);
	return true;
}

FNorvaSettingsCoreSetupProblems& FNorvaSettingsCoreSetupProblems::Get()
{
	// Never destroyed: an engine torn down by the program's statics may still report a problem.
	static FNorvaSettingsCoreSetupProblems* const Hub = new FNorvaSettingsCoreSetupProblems();
	return *Hub;
}

// Without this the hub, or a later capture's Previous, would keep pointing at a destroyed capture.
FNorvaSettingsCoreSetupProblemCapture::~FNorvaSettingsCoreSetupProblemCapture()
{
	End();
}

void FNorvaSettingsCoreSetupProblemCapture::Begin()
{
	// A second Begin on the innermost capture would make it its own Previous, and walking the
	// chain would not end.
	if (bActive || !ensureMsgf(IsInGameThread(), "setup-problem captures belong to the game thread"))
	{
		return;
	}
	FNorvaSettingsCoreSetupProblems& Hub = FNorvaSettingsCoreSetupProblems::Get();
	Previous = Hub.ActiveCapture;
	Hub.ActiveCapture = this;
	bActive = true;
}

void FNorvaSettingsCoreSetupProblemCapture::End()
{
	// Makes a second End harmless, such as the destructor's after an explicit call.
	if (!bActive)
	{
		return;
	}
	// Captures normally end in reverse order; one ended out of order is unlinked where it sits.
	FNorvaSettingsCoreSetupProblems& Hub = FNorvaSettingsCoreSetupProblems::Get();
	if (Hub.ActiveCapture == this)
	{
		Hub.ActiveCapture = Previous;
	}
	else
	{
		// Example: A begins, then B, so B.Previous is A. If A ends first, B.Previous takes A's
		// Previous, and B's own End then restores that instead of the ended A.
		for (FNorvaSettingsCoreSetupProblemCapture* Later = Hub.ActiveCapture; Later; Later = Later->Previous)
		{
			if (Later->Previous == this)
			{
				Later->Previous = Previous;
				break;
			}
		}
	}
	Previous = nullptr;
	bActive = false;
}

namespace NorvaSettingsCore
{
bool ReportSetupProblem(const UObject* Context, int32 Severity, const FText& Message, const FText& Fix)
{
	return FNorvaSettingsCoreSetupProblem(Severity, Message, Fix, Context).Report();
}

// The Add functions only collect. Nothing is logged or marked as seen until Report is called on an
// entry.
void AddSetupProblem(TArray<FNorvaSettingsCoreSetupProblem>& List, const FNorvaSettingsCoreSetupProblem& Problem)
{
	List.Add(Problem);
}

void AddSetupError(TArray<FNorvaSettingsCoreSetupProblem>& List, const FText& Message, const FText& Fix, const UObject* Context)
{
	List.Emplace(EMessageSeverity::Error, Message, Fix, Context);
}

void AddSetupWarning(TArray<FNorvaSettingsCoreSetupProblem>& List, const FText& Message, const FText& Fix, const UObject* Context)
{
	List.Emplace(EMessageSeverity::Warning, Message, Fix, Context);
}

FName GetMessageLogName()
{
	static const FName Name(TEXT("NorvaSettingsCore"));
	return Name;
}
} // namespace NorvaSettingsCore

namespace
{
void ReportOutOfRange(const UObject* Settings, const TCHAR* Key, const FString& Value, const FString& Min, const FString& Max, const FString& Used)
{
	// One argument set serves both texts; the fix uses just Key, Min and Max.
	FFormatNamedArguments Arguments;
	Arguments.Add(TEXT("Key"), FText::FromString(Key));
	Arguments.Add(TEXT("Value"), FText::FromString(Value));
	Arguments.Add(TEXT("Min"), FText::FromString(Min));
	Arguments.Add(TEXT("Max"), FText::FromString(Max));
	Arguments.Add(TEXT("Used"), FText::FromString(Used));
	NorvaSettingsCore::ReportSetupProblem(Settings, EMessageSeverity::Warning,
		FText::Format(NSLOCTEXT("NorvaSettingsCoreSetupProblem", "ProjectSettingOutOfRange",
						  "Norva Settings: the project setting {Key} is {Value}, outside the range {Min} to {Max}, so {Used} is used."),
			Arguments),
		FText::Format(NSLOCTEXT("NorvaSettingsCoreSetupProblem", "ProjectSettingOutOfRangeFix", "Set {Key} in the project settings to a value from {Min} to {Max}."),
			Arguments));
}
} // namespace

// Returns the value to use on every call, but an unchanged bad value warns once, because Report
// drops the repeat. With a range of 0 to 1, 5 gives 1 and -2 gives 0.
float NorvaSettingsCore::ClampProjectSetting(const UObject* Settings, const TCHAR* Key, float Value, float Min, float Max, float Fallback)
{
	if (Value >= Min && Value <= Max)
	{
		return Value;
	}
	// NaN fails both comparisons above and has no nearest bound, so it takes Fallback, which is
	// returned without a range check.
	const float Used = FMath::IsNaN(Value) ? Fallback : (Value < Min ? Min : Max);
	ReportOutOfRange(Settings, Key, FString::SanitizeFloat(Value), FString::SanitizeFloat(Min), FString::SanitizeFloat(Max),
		FString::SanitizeFloat(Used));
	return Used;
}

// Needs no fallback, since an integer outside the range is either below or above it: 12 in 0 to 10
// gives 10.
int32 NorvaSettingsCore::ClampProjectSetting(const UObject* Settings, const TCHAR* Key, int32 Value, int32 Min, int32 Max)
{
	if (Value >= Min && Value <= Max)
	{
		return Value;
	}
	const int32 Used = Value < Min ? Min : Max;
	ReportOutOfRange(Settings, Key, FString::FromInt(Value), FString::FromInt(Min), FString::FromInt(Max), FString::FromInt(Used));
	return Used;
}


#undef LOCTEXT_NAMESPACE
