#pragma once
// Setup problems: mistakes in how a game developer configured the framework
// (a setting without a tag, a class path that does not load ...). Every
// module reports them here; each distinct problem is delivered once per run,
// on the game thread, to the listeners and (outside shipping and test
// builds) to the output log, the message log and the screen.

#include "CoreMinimal.h"
#include "Logging/MessageLog.h"
#include "UObject/Object.h"

class FNorvaSettingsCoreSetupProblemCapture;

/** One problem: a plain copyable value. */
struct FNorvaSettingsCoreSetupProblem
{
	/** The engine's message severity: EMessageSeverity::Error (1) or EMessageSeverity::Warning (3). */
	int32 Severity = EMessageSeverity::Error;
	/** What is wrong; by convention keyed by a short problem Id in the reporter's namespace. */
	FText Message;
	/** What the developer should change. */
	FText Fix;
	/** The asset or object the problem concerns; held weakly, may be empty. */
	TWeakObjectPtr<UObject> Context;

	FNorvaSettingsCoreSetupProblem(int32 InSeverity, const FText& InMessage, const FText& InFix, const UObject* InContext = nullptr);

	/**
	 * Severity, context path ("None" when empty or gone), message and fix,
	 * the texts hashed ignoring ASCII case, combined in that order.
	 */
	uint32 GetHash() const;

	/**
	 * Delivers the problem. True when it was delivered now; false for a
	 * repeat, or when called off the game thread (a copy is then delivered
	 * at the next frame). Callable from any thread.
	 */
	bool Report() const;
};

/**
 * The process-wide hub. Game thread only: other threads never touch it
 * (their reports are posted to the game thread first).
 */
class FNorvaSettingsCoreSetupProblems
{
public:
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnSetupProblem, const FNorvaSettingsCoreSetupProblem&);

	/** Created on first use and never destroyed, so engine objects torn down at exit still reach it. */
	static FNorvaSettingsCoreSetupProblems& Get();

	/** Hashes of every problem delivered while no capture was active; never cleared. */
	TSet<uint32> Seen;
	/** Called for every delivered problem, most recently added first. */
	FOnSetupProblem Listeners;
	/** While set, delivered problems are collected there and de-duplicated by its own set. */
	FNorvaSettingsCoreSetupProblemCapture* ActiveCapture = nullptr;
};

/**
 * Collects the problems delivered while it is active (for example around
 * the validation of one asset). It has its own set of hashes, so a problem
 * delivered earlier in the run is delivered (and captured) again, and what
 * it sees does not enter the hub's set. Game thread only.
 */
class FNorvaSettingsCoreSetupProblemCapture
{
public:
	FNorvaSettingsCoreSetupProblemCapture() = default;
	/** Ends the capture if it is still active, so the hub never points at a dead one. */
	~FNorvaSettingsCoreSetupProblemCapture();
	FNorvaSettingsCoreSetupProblemCapture(const FNorvaSettingsCoreSetupProblemCapture&) = delete;
	FNorvaSettingsCoreSetupProblemCapture& operator=(const FNorvaSettingsCoreSetupProblemCapture&) = delete;

	/** Makes this the active capture; the one active before resumes at End. */
	void Begin();
	/** Stops capturing; the problems stay in Problems. */
	void End();
	bool IsActive() const { return bActive; }

	/** Problems delivered while active, in delivery order. */
	TArray<FNorvaSettingsCoreSetupProblem> Problems;
	/** Hashes of those problems. */
	TSet<uint32> Seen;

private:
	FNorvaSettingsCoreSetupProblemCapture* Previous = nullptr;
	bool bActive = false;
};

namespace NorvaSettingsCore
{
/** The entry every module reports through. Callable from any thread; see FNorvaSettingsCoreSetupProblem::Report. */
bool ReportSetupProblem(const UObject* Context, int32 Severity, const FText& Message, const FText& Fix);

/** List builders for validation code: they append and never report or de-duplicate. */
void AddSetupProblem(TArray<FNorvaSettingsCoreSetupProblem>& List, const FNorvaSettingsCoreSetupProblem& Problem);
void AddSetupError(TArray<FNorvaSettingsCoreSetupProblem>& List, const FText& Message, const FText& Fix, const UObject* Context = nullptr);
void AddSetupWarning(TArray<FNorvaSettingsCoreSetupProblem>& List, const FText& Message, const FText& Fix, const UObject* Context = nullptr);

/** "NorvaSettingsCore": the message-log listing of the framework. */
FName GetMessageLogName();

/**
 * A number of the project settings as the code may use it: Value when it
 * lies from Min to Max, else the nearest of the two (Fallback for a NaN),
 * with a warning that names the key. Settings is the settings object, the
 * context of the report.
 */
float ClampProjectSetting(const UObject* Settings, const TCHAR* Key, float Value, float Min, float Max, float Fallback);
int32 ClampProjectSetting(const UObject* Settings, const TCHAR* Key, int32 Value, int32 Min, int32 Max);

/**
 * Z orders the project settings give: room is left at either end for the
 * offsets that the screens, overlays and the viewport add to them.
 */
constexpr int32 MaxProjectZOrder = 1000000;
} // namespace NorvaSettingsCore
