#pragma once
// The unattended play-through: started with -NorvaLabPlayAll, it plays every
// chapter of the guided tour through the guide autoplay, presses its way
// through each chapter end screen, appends a plain-text report line by line
// (-NorvaLabPlayAllReport=<file>, else NorvaLabPlayAll.txt in the Saved
// folder) and ends the process with 0 (passed), 1 (failed) or 2 (timed out).

#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "Delegates/Delegate.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaLabPlayAll.generated.h"

class ULocalPlayer;
class UNorvaLabGuideAutoplay;
class UNorvaLabGuideChapter;
class UNorvaLabGuideStep;
class UNorvaLabGuideSubsystem;
class UNorvaLabInputPlayer;
class UNorvaLabNearActorCondition;
struct FKey;

UENUM()
enum class ENorvaLabPlayAllResult : uint8
{
	Passed = 0,
	Failed = 1,
	TimedOut = 2,
};

UENUM()
enum class ENorvaLabPlayAllPhase : uint8
{
	/** The start sequence to end and the character to stand on the ground. */
	StartOfGame = 0,
	/** The autoplay to report the end of the current chapter. */
	PlayingChapter = 1,
	/** The chapter end screen to be the top screen. */
	WaitingForEndDialog = 2,
	/** Back to Defaults to restore the default look. */
	WaitingForDefaults = 3,
	/** The guide to make the next chapter its active chapter. */
	WaitingForNextChapter = 4,
};

struct FNorvaLabPlayAllSettings
{
	/** Full path of the report; empty: NorvaLabPlayAll.txt in the project's Saved folder. */
	FString ReportPath;
	/** Longest time one chapter may play. */
	double ChapterLimitSeconds = 900.0;
	/** Longest time each waiting phase may last. */
	double WaitLimitSeconds = 120.0;
};

DECLARE_DELEGATE_TwoParams(FNorvaLabOnPlayAllFinished, ENorvaLabPlayAllResult /*Result*/, const FString& /*Reason*/);

namespace NorvaLabPlayAll
{
/** "passed", "failed" or "timed out". */
const TCHAR* GetResultText(ENorvaLabPlayAllResult Result);
/** The process exit code of a result: 0, 2, or 1 for anything else. */
uint8 GetExitCode(ENorvaLabPlayAllResult Result);
/** The run's clock in seconds: the platform's, or the one a test put in. */
double Now();
/** Replaces the clock (unset: the platform's). For tests. */
void SetClock(TFunction<double()> Clock);
/** Ends the process at once with the code, or calls what a test put in instead. */
void ExitProcess(uint8 ExitCode);
/** Replaces the process exit (unset: the engine's forced exit). For tests. */
void SetExitProcess(TFunction<void(uint8)> Exit);
} // namespace NorvaLabPlayAll

UCLASS(Transient)
class UNorvaLabPlayAll : public UObject
{
	GENERATED_BODY()

public:
	/** False (the delegate dropped uncalled) without a guide for the player, or while already running. */
	bool Start(ULocalPlayer* InPlayer, const FNorvaLabPlayAllSettings& InSettings, FNorvaLabOnPlayAllFinished InOnFinished);
	/** Every frame while running; false once the run is over. */
	bool Tick(float DeltaTime);
	/** Writes the result line, stops everything, then tells the owner; at most once per run. */
	void Finish(ENorvaLabPlayAllResult Result, const FString& Reason);
	/** Stops ticking and listening, silently. */
	void Stop();
	void TimeOut(double LimitSeconds, const FString& What);
	bool IsRunning() const { return TickerHandle.IsValid(); }

	void HandleStepStarted(UNorvaLabGuideChapter* Chapter, int32 StepIndex);
	void HandleChapterFinished(bool bSucceeded, const FString& Reason);

	/** Appends the line and CR LF (UTF-8), creating the file; a failed write is ignored. */
	static void AppendReportLine(const FString& Path, const FString& Line);
	/** The path unchanged, or NorvaLabPlayAll.txt in the project's Saved folder when empty. */
	static FString ResolveReportPath(const FString& Path);
	/** "Chapter 2, Title (Id)", or the bare id when the guide does not know it. */
	FString DescribeChapter(FName ChapterId) const;
	/** The top screen, the focus and the guide's step: the tail of every time-out. */
	FString DescribeState() const;

	void BeginDestroy() override;

	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabGuideAutoplay> Autoplay;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabInputPlayer> Keys;

	TWeakObjectPtr<ULocalPlayer> Player;
	TWeakObjectPtr<UNorvaLabGuideSubsystem> Guide;
	FNorvaLabPlayAllSettings Settings;
	FNorvaLabOnPlayAllFinished OnFinished;
	FTSTicker::FDelegateHandle TickerHandle;
	FDelegateHandle StepStartedHandle;
	ENorvaLabPlayAllPhase Phase = ENorvaLabPlayAllPhase::StartOfGame;
	FName CurrentChapterId;
	FName NextChapterId;
	FName PlacedChapterId;
	double PhaseStartSeconds = 0.0;
	double ChapterStartSeconds = 0.0;
	double LastBackSeconds = 0.0;
	double BlockedSinceSeconds = 0.0;
	int32 SettleTicks = 0;
	int32 ChaptersPlayed = 0;
	bool bRelaunchPending = false;
	/** The run asked the menus to go into play once: a start on the menu camera. */
	bool bLeftMenu = false;

private:
	void WatchStartOfGame();
	void BeginPlayThrough();
	void BeginChapter();
	void WatchEndDialog();
	void WatchDefaults();
	void PlaceNearActor(const UNorvaLabNearActorCondition& Condition, const UNorvaLabGuideChapter& Chapter, int32 StepIndex);
	void TurnViewToTarget(const UNorvaLabGuideStep& Step, const UNorvaLabGuideChapter& Chapter, int32 StepIndex);
	void PlayKeys(ULocalPlayer* InPlayer, const TArray<FKey>& InKeys, int32 LeadFrames);
	/** The player is gone, the engine is asked to exit, or the player's world is torn down. */
	bool IsGameEnding() const;
	void Report(const FString& Line) const;
};

UCLASS()
class UNorvaLabPlayAllSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	/** Only with -NorvaLabPlayAll on the command line. */
	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

	/** False without the switch; else takes the report path of -NorvaLabPlayAllReport= (relative to the program's folder). */
	static bool ReadCommandLine(FNorvaLabPlayAllSettings& OutSettings);
	/** Every frame until a player can be driven and the run starts, or the wait limit passes. */
	bool WaitForPlayer(float DeltaTime);
	/** Ends the process with the result's exit code. */
	void HandleRunFinished(ENorvaLabPlayAllResult Result, const FString& Reason);

	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabPlayAll> Run;
	FNorvaLabPlayAllSettings Settings;
	FTSTicker::FDelegateHandle TickerHandle;
	/** When the wait for the first player began. */
	double WaitStartSeconds = 0.0;
};
