/*
 * Plays the guide's chapters one after another with scripted input and writes what happens to a
 * text report. The subsystem is created only when the command line asks for it; it waits for a
 * local player, starts one run and turns the result into the process exit code. The run is a set
 * of phases driven by a core ticker: the start of the game settles, a chapter plays, its end
 * dialog is answered, and the next chapter begins, until an end dialog shows with no chapter to
 * follow. Time limits guard the waits, and Finish closes the run with a reported result. A step
 * that needs a relaunch instead stops the run without one, and the next process picks up the
 * active chapter.
 */
#include "PlayAll/NorvaLabPlayAll.h"

#include "Autoplay/NorvaLabGuideAutoplay.h"
#include "Chapters/NorvaLabChapterEndScreen.h"
#include "Components/SceneComponent.h"
#include "CoreGlobals.h"
#include "EngineUtils.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "Game/NorvaLabPlayerController.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "Guide/NorvaLabGameConditions.h"
#include "Guide/NorvaLabGuideChapter.h"
#include "Guide/NorvaLabGuideStep.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformTime.h"
#include "Input/NorvaLabInputPlayer.h"
#include "Look/NorvaLabLookSubsystem.h"
#include "Menus/NorvaLabHub.h"
#include "Menus/NorvaLabMenuListScreen.h"
#include "Menus/NorvaLabMenuSubsystem.h"
#include "Misc/CommandLine.h"
#include "Misc/DateTime.h"
#include "Misc/FileHelper.h"
#include "Misc/Parse.h"
#include "Misc/Paths.h"
#include "NorvaLabFunctions.h"
#include "PlayAll/NorvaLabPlayAllWidgets.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Widgets/SViewport.h"

namespace
{
// Holds the replacement clock set through SetClock, shared by the whole process. As a
// function-local static it is created on first use, whatever the order of static initialisation.
// While it is empty, Now() reads the platform clock.
TFunction<double()>& ClockOverride()
{
	static TFunction<double()> Clock;
	return Clock;
}

TFunction<void(uint8)>& ExitOverride()
{
	static TFunction<void(uint8)> Exit;
	return Exit;
}

/** The report's name in the Saved folder when the command line names none. */
const TCHAR* const DefaultReportName = TEXT("NorvaLabPlayAll.txt");
/** Consecutive settled ticks before the start counts as over. */
constexpr int32 SettleTicksNeeded = 30;
/** Seconds between two Escapes on a screen that opened before play. */
constexpr double BackIntervalSeconds = 3.0;
/** Squared horizontal distances in square centimetres: 10 m and 50 cm. */
constexpr double NearActorSquared = 1000000.0;
constexpr double TurnViewSquared = 2500.0;

UNorvaSettingsCoreUIScreen* GetTopScreen(const ULocalPlayer* Player)
{
	const UNorvaSettingsCoreUIStackSubsystem* Stack = Player ? UNorvaSettingsCoreUIStackSubsystem::Get(Player) : nullptr;
	return Stack ? Stack->GetTopScreen() : nullptr;
}

APlayerController* GetController(const ULocalPlayer* Player)
{
	return Player ? Player->GetPlayerController(nullptr) : nullptr;
}

FString DescribeFocusOf(const ULocalPlayer* Player)
{
	return NorvaLab::DescribeFocus(Player, [](const TSharedRef<SWidget>& Widget) { return LabelSlateWidget(Widget); });
}

/** The character stands or walks on the ground. */
bool IsOnGround(const APlayerController* Controller)
{
	const ACharacter* Character = Controller ? Cast<ACharacter>(Controller->GetPawn()) : nullptr;
	const UCharacterMovementComponent* Movement = Character ? Character->GetCharacterMovement() : nullptr;
	return Movement && Movement->UpdatedComponent && Movement->IsMovingOnGround();
}
} // namespace

const TCHAR* NorvaLabPlayAll::GetResultText(ENorvaLabPlayAllResult Result)
{
	switch (Result)
	{
	case ENorvaLabPlayAllResult::Passed:
		return TEXT("passed");
	case ENorvaLabPlayAllResult::TimedOut:
		return TEXT("timed out");
	default:
		return TEXT("failed");
	}
}

uint8 NorvaLabPlayAll::GetExitCode(ENorvaLabPlayAllResult Result)
{
	// A timeout has its own code, so a calling script can tell it from a failure. Any other result
	// that is not a pass counts as 1.
	return Result == ENorvaLabPlayAllResult::Passed ? 0 : Result == ENorvaLabPlayAllResult::TimedOut ? 2 : 1;
}

double NorvaLabPlayAll::Now() { return ClockOverride() ? ClockOverride()() : FPlatformTime::Seconds(); }

void NorvaLabPlayAll::SetClock(TFunction<double()> Clock) { ClockOverride() = MoveTemp(Clock); }

// With an override set this returns and the process lives on, so callers must leave their state in
// order and return normally afterwards.
void NorvaLabPlayAll::ExitProcess(uint8 ExitCode)
{
	if (ExitOverride())
	{
		ExitOverride()(ExitCode);
		return;
	}
	// The forced exit skips the normal engine shutdown, so nothing may be left for later, the
	// report's last line included.
	FPlatformMisc::RequestExitWithStatus(true, ExitCode, TEXT("NorvaLabPlayAll"));
}

void NorvaLabPlayAll::SetExitProcess(TFunction<void(uint8)> Exit) { ExitOverride() = MoveTemp(Exit); }

// Run ------------------------------------------------------------------------

bool UNorvaLabPlayAll::Start(ULocalPlayer* InPlayer, const FNorvaLabPlayAllSettings& InSettings, FNorvaLabOnPlayAllFinished InOnFinished)
{
	UNorvaLabGuideSubsystem* FoundGuide = InPlayer ? UNorvaLabGuideSubsystem::Get(InPlayer) : nullptr;
	// Both refusals come before any field is changed, so a second Start does not disturb a run in
	// progress.
	if (!FoundGuide || IsRunning())
	{
		return false;
	}
	Settings = InSettings;
	// The path has to be final before the first Report call, which appends to it.
	Settings.ReportPath = ResolveReportPath(Settings.ReportPath);
	Player = InPlayer;
	Guide = FoundGuide;
	OnFinished = MoveTemp(InOnFinished);
	CurrentChapterId = NAME_None;
	NextChapterId = NAME_None;
	PlacedChapterId = NAME_None;
	SettleTicks = 0;
	ChaptersPlayed = 0;
	LastBackSeconds = 0.0;
	BlockedSinceSeconds = 0.0;
	bRelaunchPending = false;
	bLeftMenu = false;
	// The two players are kept from one run to the next, but their hooks are set anew below
	// because they are tied to this player.
	if (!Autoplay)
	{
		Autoplay = NewObject<UNorvaLabGuideAutoplay>(this);
	}
	if (!Keys)
	{
		Keys = NewObject<UNorvaLabInputPlayer>(this);
	}
	// The hooks stay stored in Autoplay and Keys after the run ends, so they hold the player
	// weakly.
	const TWeakObjectPtr<ULocalPlayer> WeakPlayer(InPlayer);
	auto Finder = [WeakPlayer](FName Name) { return FindNamedWidget(WeakPlayer, Name); };
	auto Namer = [](const TSharedRef<SWidget>& Widget) { return LabelSlateWidget(Widget); };
	Autoplay->SetFindWidgetHook(Finder);
	Autoplay->SetNameWidgetHook(Namer);
	Keys->FindWidget = Finder;
	Keys->NameWidget = Namer;
	StepStartedHandle = FoundGuide->OnStepStarted.AddUObject(this, &UNorvaLabPlayAll::HandleStepStarted);
	// A delay of 0 calls Tick once per frame.
	TickerHandle = FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateUObject(this, &UNorvaLabPlayAll::Tick), 0.f);
	Report(FString::Printf(TEXT("Norva showcase unattended run, %s"), *FDateTime::Now().ToString(TEXT("%Y-%m-%d %H:%M:%S"))));
	Phase = ENorvaLabPlayAllPhase::StartOfGame;
	PhaseStartSeconds = NorvaLabPlayAll::Now();
	return true;
}

bool UNorvaLabPlayAll::IsGameEnding() const
{
	const ULocalPlayer* LocalPlayer = Player.Get();
	return !LocalPlayer || IsEngineExitRequested() || NorvaLab::IsWorldClosing(LocalPlayer);
}

// Ticker callback, where returning true keeps it registered. Past the first check the paths return
// IsRunning(), because a phase handler may have finished the run during this very call.
bool UNorvaLabPlayAll::Tick(float DeltaTime)
{
	(void)DeltaTime;
	if (!IsRunning())
	{
		return false;
	}
	// Tested before the phases, whose handlers need the player and its world.
	if (IsGameEnding())
	{
		if (bRelaunchPending)
		{
			// The relaunch step ends the game on purpose; the next start goes on from there.
			Stop();
		}
		else
		{
			Finish(ENorvaLabPlayAllResult::Failed, TEXT("the game ended before the run did"));
		}
		return IsRunning();
	}
	const double Now = NorvaLabPlayAll::Now();
	switch (Phase)
	{
	case ENorvaLabPlayAllPhase::StartOfGame:
		WatchStartOfGame();
		break;
	case ENorvaLabPlayAllPhase::PlayingChapter:
		// This phase only watches the clock. HandleChapterFinished is what moves it on.
		if (Now - PhaseStartSeconds > Settings.ChapterLimitSeconds)
		{
			TimeOut(Settings.ChapterLimitSeconds, FString::Printf(TEXT("%s did not end"), *DescribeChapter(CurrentChapterId)));
		}
		break;
	case ENorvaLabPlayAllPhase::WaitingForEndDialog:
		WatchEndDialog();
		break;
	case ENorvaLabPlayAllPhase::WaitingForDefaults:
		WatchDefaults();
		break;
	case ENorvaLabPlayAllPhase::WaitingForNextChapter:
	{
		const UNorvaLabGuideSubsystem* FoundGuide = Guide.Get();
		const UNorvaLabGuideChapter* Active = FoundGuide ? FoundGuide->GetActiveChapter() : nullptr;
		// The guide must have switched to the expected chapter and the key script that pressed
		// Next must be over, or its input would overlap with that of the chapter.
		if (Active && Active->ChapterId == NextChapterId && Keys && !Keys->IsPlaying())
		{
			CurrentChapterId = NextChapterId;
			NextChapterId = NAME_None;
			BeginChapter();
		}
		else if (Now - PhaseStartSeconds > Settings.WaitLimitSeconds)
		{
			TimeOut(Settings.WaitLimitSeconds, FString::Printf(TEXT("Next did not start %s"), *DescribeChapter(NextChapterId)));
		}
		break;
	}
	}
	return IsRunning();
}

// Waits until the character stands on the ground, the startup is done and no menu holds the game,
// for enough ticks in a row. On the way it backs out of screens that opened before play and leaves
// the start menu once.
void UNorvaLabPlayAll::WatchStartOfGame()
{
	ULocalPlayer* LocalPlayer = Player.Get();
	APlayerController* Controller = GetController(LocalPlayer);
	UNorvaLabMenuSubsystem* Menus = UNorvaLabMenuSubsystem::Get(LocalPlayer);
	const UNorvaLabGuideSubsystem* FoundGuide = Guide.Get();
	const ANorvaLabPlayerController* Showcase = Cast<ANorvaLabPlayerController>(Controller);
	const bool bStartupDone = Menus && Menus->IsStartupDone();
	// A start on the menu camera (the hub), or with the start menu over play (the main-menu level), is over
	// once the menus went into play: the scripts walk and look.
	UNorvaSettingsCoreUIScreen* Top = GetTopScreen(LocalPlayer);
	// After Explore has been called, a menu on top no longer counts as the start menu.
	const bool bStartMenu = !bLeftMenu && Top && (Top->IsA<UNorvaLabMainMenu>() || Top->IsA<UNorvaLabHub>());
	const bool bInMenu = (Showcase && (Showcase->IsInMenu() || Showcase->IsEnteringPlay())) || bStartMenu;
	const double Now = NorvaLabPlayAll::Now();
	if (IsOnGround(Controller) && bStartupDone && FoundGuide && !FoundGuide->IsWaitingForRelaunch() && !bInMenu)
	{
		++SettleTicks;
		// The count goes on while a key script is still playing, so play begins on the first
		// settled tick after that script ends.
		if (SettleTicks < SettleTicksNeeded || (Keys && Keys->IsPlaying()))
		{
			return;
		}
		BeginPlayThrough();
		return;
	}
	// One unsettled tick starts the count again, so a brief touch of the ground does not pass for
	// the end of the start.
	SettleTicks = 0;
	if (Now - PhaseStartSeconds > Settings.WaitLimitSeconds)
	{
		TimeOut(Settings.WaitLimitSeconds, TEXT("the start of the game did not end"));
		return;
	}
	if (Top && Menus && !bStartupDone)
	{
		// A screen opened before play (a first-launch flow) holds the start: step back out of it.
		if (!(BlockedSinceSeconds > 0.0))
		{
			// Zero means no screen is blocking. A screen first seen at 10 s gets its first Escape
			// at 13 s at the earliest and the next at 16 s, which leaves it time to close by
			// itself.
			BlockedSinceSeconds = Now;
		}
		if ((Keys && Keys->IsPlaying()) || Now - BlockedSinceSeconds < BackIntervalSeconds || Now - LastBackSeconds < BackIntervalSeconds)
		{
			return;
		}
		LastBackSeconds = Now;
		Report(FString::Printf(TEXT("Start: Back on %s, which opened before play (focus was on %s)"), *Top->GetClass()->GetName(),
			*DescribeFocusOf(LocalPlayer)));
		// Focus goes to the screen so that Escape reaches it. The report line above comes first
		// because it records where the focus was before this.
		Top->FocusDesiredTarget();
		PlayKeys(LocalPlayer, {EKeys::Escape}, 2);
		return;
	}
	// Nothing blocks now, so a later screen gets its full waiting time again.
	BlockedSinceSeconds = 0.0;
	const bool bOnMenuCamera = Showcase && Showcase->IsInMenu();
	// While the game is only entering play, neither of the last two conditions holds and there is
	// nothing to press.
	if (bInMenu && bStartupDone && !bLeftMenu && (bOnMenuCamera || bStartMenu))
	{
		// Set before the call, so Explore is called once per run.
		bLeftMenu = true;
		Report(FString::Printf(TEXT("Start: Explore from %s%s"), Top ? *Top->GetClass()->GetName() : TEXT("no screen"),
			bOnMenuCamera ? TEXT(" on the menu camera") : TEXT("")));
		Menus->Explore();
	}
}

// Goes on with the chapter the guide is already running for this player, as after a relaunch, or
// else starts the first chapter.
void UNorvaLabPlayAll::BeginPlayThrough()
{
	UNorvaLabGuideSubsystem* FoundGuide = Guide.Get();
	ULocalPlayer* LocalPlayer = Player.Get();
	if (!FoundGuide)
	{
		Finish(ENorvaLabPlayAllResult::Failed, TEXT("the guide is gone"));
		return;
	}
	const UNorvaSettingsCoreUIStackSubsystem* Stack = UNorvaSettingsCoreUIStackSubsystem::Get(LocalPlayer);
	if ((!Stack || !Stack->GetTopScreen()) && FSlateApplication::IsInitialized() && LocalPlayer->ViewportClient)
	{
		// Keys go to the game, not to a widget left focused by the start.
		if (const TSharedPtr<SViewport> Viewport = LocalPlayer->ViewportClient->GetGameViewportWidget())
		{
			FSlateApplication::Get().SetUserFocus(uint32(NorvaLab::GetSlateUserIndex(LocalPlayer)), Viewport, EFocusCause::SetDirectly);
		}
	}
	const UNorvaLabGuideChapter* Active = FoundGuide->GetActiveChapter();
	// A chapter that the guide runs for another local player is not taken over.
	if (Active && FoundGuide->GetGuidePlayer() == LocalPlayer)
	{
		CurrentChapterId = Active->ChapterId;
		Report(FString::Printf(TEXT("Going on with %s at step %d"), *DescribeChapter(CurrentChapterId), FoundGuide->GetActiveStepIndex() + 1));
		BeginChapter();
		return;
	}
	const TArray<UNorvaLabGuideChapter*> Chapters = FoundGuide->GetChapters(NAME_None);
	if (Chapters.Num() == 0 || !Chapters[0])
	{
		Finish(ENorvaLabPlayAllResult::Failed, TEXT("the guide has no chapters"));
		return;
	}
	CurrentChapterId = Chapters[0]->ChapterId;
	// Phase, chapter and times are set before PlayChapter, because it may report back through
	// HandleChapterFinished before it returns.
	Phase = ENorvaLabPlayAllPhase::PlayingChapter;
	ChapterStartSeconds = PhaseStartSeconds = NorvaLabPlayAll::Now();
	if (!Autoplay->PlayChapter(CurrentChapterId, LocalPlayer, false,
			FNorvaLabOnAutoplayFinished::CreateUObject(this, &UNorvaLabPlayAll::HandleChapterFinished), -1))
	{
		// A chapter the guide refused has been reported through HandleChapterFinished already: this finish does nothing then.
		Finish(ENorvaLabPlayAllResult::Failed, FString::Printf(TEXT("%s did not start"), *DescribeChapter(CurrentChapterId)));
	}
}

// Joins the chapter the guide has already made active, by Next or after a relaunch, where
// BeginPlayThrough has PlayChapter start one.
void UNorvaLabPlayAll::BeginChapter()
{
	Phase = ENorvaLabPlayAllPhase::PlayingChapter;
	// ChapterStartSeconds keeps the chapter's start for the report, while PhaseStartSeconds is set
	// again with each new phase.
	ChapterStartSeconds = PhaseStartSeconds = NorvaLabPlayAll::Now();
	if (!Autoplay->PlayActiveChapter(Player.Get(), false, FNorvaLabOnAutoplayFinished::CreateUObject(this, &UNorvaLabPlayAll::HandleChapterFinished)))
	{
		Finish(ENorvaLabPlayAllResult::Failed, FString::Printf(TEXT("%s did not go on"), *DescribeChapter(CurrentChapterId)));
	}
}

// Receives the end of a chapter from Autoplay. A success is checked against the guide's own step
// states before the run moves on to the end dialog.
void UNorvaLabPlayAll::HandleChapterFinished(bool bSucceeded, const FString& Reason)
{
	// Finish stops the run before it stops Autoplay, so a callback set off by that stop ends here.
	if (!IsRunning())
	{
		return;
	}
	UNorvaLabGuideSubsystem* FoundGuide = Guide.Get();
	if (!bSucceeded)
	{
		// A planned relaunch cuts the chapter short as the game closes. That is not a failure, and
		// Tick stops the run quietly.
		if (bRelaunchPending && IsGameEnding())
		{
			return;
		}
		FString Text = FString::Printf(TEXT("%s stopped: %s"), *DescribeChapter(CurrentChapterId), *Reason);
		if (const UNorvaLabGuideStep* Active = FoundGuide ? FoundGuide->GetActiveStep() : nullptr)
		{
			const FString View = DescribeStepView(Active, Player.Get());
			if (!View.IsEmpty())
			{
				Text += TEXT("; ") + View;
			}
		}
		Finish(ENorvaLabPlayAllResult::Failed, Text);
		return;
	}
	// Looked up again by id, since the step states below belong to the guide's copy of the
	// chapter.
	const UNorvaLabGuideChapter* Chapter = FoundGuide ? FoundGuide->FindChapter(CurrentChapterId) : nullptr;
	if (!Chapter)
	{
		Finish(ENorvaLabPlayAllResult::Failed, FString::Printf(TEXT("%s is gone from the guide"), *CurrentChapterId.ToString()));
		return;
	}
	TArray<FString> Skipped;
	TArray<FString> Open;
	for (int32 Index = 0; Index < Chapter->Steps.Num(); ++Index)
	{
		const UNorvaLabGuideStep* Step = Chapter->Steps[Index];
		const FString Item = FString::Printf(TEXT("%d \"%s\""), Index + 1, Step ? *Step->GetLine().ToString() : TEXT(""));
		const ENorvaLabStepState State = FoundGuide->GetStepState(CurrentChapterId, Index);
		if (State == ENorvaLabStepState::Skipped)
		{
			Skipped.Add(Item);
		}
		else if (State != ENorvaLabStepState::Done)
		{
			Open.Add(Item);
		}
	}
	if (Open.Num() > 0)
	{
		Finish(ENorvaLabPlayAllResult::Failed,
			FString::Printf(TEXT("%s ended with steps neither done nor skipped: %s"), *DescribeChapter(CurrentChapterId), *FString::Join(Open, TEXT(", "))));
		return;
	}
	++ChaptersPlayed;
	// At this point each step is done or skipped, so the subtraction gives those done: 8 steps
	// with 2 skipped report 6.
	FString Line = FString::Printf(TEXT("%s: done in %.1f s, %d step(s) done"), *DescribeChapter(CurrentChapterId),
		NorvaLabPlayAll::Now() - ChapterStartSeconds, Chapter->Steps.Num() - Skipped.Num());
	if (Skipped.Num() > 0)
	{
		Line += TEXT(", skipped by the build: ") + FString::Join(Skipped, TEXT(", "));
	}
	Report(Line);
	const UNorvaLabGuideChapter* Next = FoundGuide->GetNextChapter(CurrentChapterId);
	// NAME_None marks the last chapter, and WatchEndDialog takes it as the sign that the run has
	// passed.
	NextChapterId = Next ? Next->ChapterId : NAME_None;
	Phase = ENorvaLabPlayAllPhase::WaitingForEndDialog;
	PhaseStartSeconds = NorvaLabPlayAll::Now();
}

void UNorvaLabPlayAll::WatchEndDialog()
{
	const UNorvaLabChapterEndScreen* EndScreen = Cast<UNorvaLabChapterEndScreen>(GetTopScreen(Player.Get()));
	// An idle key player is required as well, so that the dialog's keys do not cut into a script
	// still playing.
	const bool bShown = EndScreen && Keys && !Keys->IsPlaying();
	if (bShown && NextChapterId.IsNone())
	{
		Finish(ENorvaLabPlayAllResult::Passed, FString::Printf(TEXT("%d chapter(s) played in this start, the last end dialog shows"), ChaptersPlayed));
		return;
	}
	if (bShown)
	{
		// Without a defaults button, Enter alone goes on to the next chapter. With one, Right
		// comes first, and WatchDefaults presses the Enter for the next chapter once the look is
		// back.
		if (EndScreen->GetDefaultsButton())
		{
			PlayKeys(Player.Get(), {EKeys::Right, EKeys::Enter}, 5);
			Phase = ENorvaLabPlayAllPhase::WaitingForDefaults;
		}
		else
		{
			PlayKeys(Player.Get(), {EKeys::Enter}, 5);
			Phase = ENorvaLabPlayAllPhase::WaitingForNextChapter;
		}
		// Each new phase starts its time limit afresh.
		PhaseStartSeconds = NorvaLabPlayAll::Now();
		return;
	}
	if (NorvaLabPlayAll::Now() - PhaseStartSeconds > Settings.WaitLimitSeconds)
	{
		TimeOut(Settings.WaitLimitSeconds, FString::Printf(TEXT("the end dialog of %s did not show"), *DescribeChapter(CurrentChapterId)));
	}
}

void UNorvaLabPlayAll::WatchDefaults()
{
	ULocalPlayer* LocalPlayer = Player.Get();
	const UNorvaLabLookSubsystem* Look = LocalPlayer ? UNorvaLabLookSubsystem::Get(LocalPlayer) : nullptr;
	// The names are compared literally, so a change to the look's defaults has to be made here
	// too, or this wait ends in a timeout. The end dialog must also be on top again, because the
	// next Enter is meant for it.
	const bool bRestored = Look && Look->Layout == FName(TEXT("Drawer")) && Look->Theme == FName(TEXT("Ember")) &&
						   Look->Density == ENorvaSettingsCoreUIDensity::Auto && Cast<UNorvaLabChapterEndScreen>(GetTopScreen(LocalPlayer)) &&
						   Keys && !Keys->IsPlaying();
	if (bRestored)
	{
		Report(FString::Printf(TEXT("Back to Defaults at the end of %s"), *DescribeChapter(CurrentChapterId)));
		PlayKeys(LocalPlayer, {EKeys::Enter}, 5);
		Phase = ENorvaLabPlayAllPhase::WaitingForNextChapter;
		PhaseStartSeconds = NorvaLabPlayAll::Now();
		return;
	}
	if (NorvaLabPlayAll::Now() - PhaseStartSeconds > Settings.WaitLimitSeconds)
	{
		TimeOut(Settings.WaitLimitSeconds, TEXT("Back to Defaults did not set the look back"));
	}
}

// Turns the keys into one script: a lead-in wait, then a press and a short wait for each key.
// Right and Enter with a lead of 5 become wait, Right, wait, Enter, wait. The finish delegate is
// left empty because the phases poll Keys->IsPlaying(), and the last wait holds that true while
// the interface reacts.
void UNorvaLabPlayAll::PlayKeys(ULocalPlayer* InPlayer, const TArray<FKey>& InKeys, int32 LeadFrames)
{
	FNorvaLabInputScript Script;
	Script.Steps.Add(FNorvaLabInputStep::Wait(LeadFrames));
	for (const FKey& Key : InKeys)
	{
		Script.Steps.Add(FNorvaLabInputStep::Press(Key, 2));
		Script.Steps.Add(FNorvaLabInputStep::Wait(5));
	}
	Keys->PlayScript(Script, InPlayer, FNorvaLabOnScriptFinished());
}

// Runs as the guide starts a step and prepares the player for it: a step about being near an actor
// may move the player, other steps may turn the view, and one that waits for a relaunch marks the
// coming end of the game as planned.
void UNorvaLabPlayAll::HandleStepStarted(UNorvaLabGuideChapter* Chapter, int32 StepIndex)
{
	if (!IsRunning() || bRelaunchPending || !Chapter || !Chapter->Steps.IsValidIndex(StepIndex))
	{
		return;
	}
	const UNorvaLabGuideStep* Step = Chapter->Steps[StepIndex];
	const UNorvaLabGuideCondition* Condition = Step ? Step->Condition.Get() : nullptr;
	if (const UNorvaLabNearActorCondition* Near = Cast<UNorvaLabNearActorCondition>(Condition))
	{
		PlaceNearActor(*Near, *Chapter, StepIndex);
		return;
	}
	// The view is turned only in a chapter where the player was moved, since the scripts can no
	// longer count on the usual place and direction there.
	if (Step && PlacedChapterId == Chapter->ChapterId)
	{
		TurnViewToTarget(*Step, *Chapter, StepIndex);
	}
	// The same step starts again once the program has been started again: that start is the relaunch it
	// waited for, and nothing ends the game now.
	const UNorvaLabGuideSubsystem* FoundGuide = Guide.Get();
	const bool bRelaunched = FoundGuide && FoundGuide->GetConditionContext().bRelaunched;
	if (Condition && Condition->WaitsForRelaunch() && !bRelaunched)
	{
		// From here on Tick and HandleChapterFinished treat the closing game as expected, and
		// further step starts are ignored.
		bRelaunchPending = true;
		Report(FString::Printf(TEXT("Relaunch: %s, step %d ends the game; the next start goes on from there"), *DescribeChapter(Chapter->ChapterId),
			StepIndex + 1));
	}
}

// Moves the player to the tagged actor when it is too far away to walk to. A missing tag, actor or
// root component leaves the player in place, and the step then has to succeed or fail by itself.
void UNorvaLabPlayAll::PlaceNearActor(const UNorvaLabNearActorCondition& Condition, const UNorvaLabGuideChapter& Chapter, int32 StepIndex)
{
	APlayerController* Controller = GetController(Player.Get());
	APawn* Pawn = Controller ? Controller->GetPawn() : nullptr;
	UWorld* World = Pawn ? Pawn->GetWorld() : nullptr;
	if (!World || Condition.ActorTag.IsNone())
	{
		return;
	}
	AActor* Tagged = nullptr;
	for (TActorIterator<AActor> It(World); It; ++It)
	{
		if (*It && It->ActorHasTag(Condition.ActorTag))
		{
			Tagged = *It;
			// The first actor carrying the tag is taken, and others with the same tag are not
			// considered.
			break;
		}
	}
	if (!Tagged || !Tagged->GetRootComponent() || !Pawn->GetRootComponent())
	{
		return;
	}
	const FVector ActorLocation = Tagged->GetRootComponent()->GetComponentLocation();
	const FVector PawnLocation = Pawn->GetRootComponent()->GetComponentLocation();
	if (FVector::DistSquared2D(ActorLocation, PawnLocation) <= NearActorSquared)
	{
		return;
	}
	const double Yaw = Tagged->GetActorRotation().Yaw;
	// A pawn's location is the middle of its body, so half its height is added, and 10 cm more to
	// stay clear of the floor. An actor at Z = 0 and a half height of 88 give 98.
	const FVector Destination(ActorLocation.X, ActorLocation.Y, ActorLocation.Z + Pawn->GetDefaultHalfHeight() + 10.0);
	const FString Where = FString::Printf(TEXT("%s, step %d"), *DescribeChapter(Chapter.ChapterId), StepIndex + 1);
	// TeleportTo returns false when the pawn does not fit at the spot. The run ends there, since
	// the chapter would otherwise fail later for a less obvious reason.
	if (!Pawn->TeleportTo(Destination, FRotator(0.0, Yaw, 0.0)))
	{
		Finish(ENorvaLabPlayAllResult::Failed, FString::Printf(TEXT("%s: the player could not be placed at %s"), *Where, *Condition.ActorTag.ToString()));
		return;
	}
	// The teleport turned the pawn, but a player's view follows the control rotation. It gets the
	// same yaw and looks 35 degrees down.
	Controller->SetControlRotation(FRotator(-35.0, Yaw, 0.0));
	// Set only after a successful move. It lets HandleStepStarted turn the view in the later steps
	// of this chapter.
	PlacedChapterId = Chapter.ChapterId;
	Report(FString::Printf(TEXT("%s: the player stands at %s (the scripts walk only a few metres)"), *Where, *Condition.ActorTag.ToString()));
}

void UNorvaLabPlayAll::TurnViewToTarget(const UNorvaLabGuideStep& Step, const UNorvaLabGuideChapter& Chapter, int32 StepIndex)
{
	APlayerController* Controller = GetController(Player.Get());
	const APawn* Pawn = Controller ? Controller->GetPawn() : nullptr;
	FBox Box(ForceInit);
	FText Label;
	if (!Pawn || !ResolveTargetBox(&Step, Player.Get(), Box, Label))
	{
		return;
	}
	const FVector Eyes = Pawn->GetPawnViewLocation();
	const FVector ToTarget = Box.GetCenter() - Eyes;
	// Compared on the ground plane only: with the target almost straight above or below, the yaw
	// would hang on a few centimetres.
	if (FVector::DistSquared2D(Box.GetCenter(), Eyes) < TurnViewSquared)
	{
		return;
	}
	FRotator Rotation = ToTarget.Rotation();
	Rotation.Roll = 0.0;
	Controller->SetControlRotation(Rotation);
	// Distances are in centimetres, so a length of 250 is reported as 2.5 m.
	Report(FString::Printf(TEXT("%s, step %d: the view turns to %s, %.1f m from the eyes"), *DescribeChapter(Chapter.ChapterId), StepIndex + 1,
		*DescribeTargetName(Label), ToTarget.Size() * 0.01));
}

// The text in What has to read on into "within N s". The state is described before Finish stops
// anything, so the report shows what the run was stuck on.
void UNorvaLabPlayAll::TimeOut(double LimitSeconds, const FString& What)
{
	Finish(ENorvaLabPlayAllResult::TimedOut, FString::Printf(TEXT("%s within %.0f s; %s"), *What, LimitSeconds, *DescribeState()));
}

// The first call decides the result, and later ones return at once. The order matters: Stop comes
// before Autoplay and Keys are halted, so callbacks they send find the run over.
void UNorvaLabPlayAll::Finish(ENorvaLabPlayAllResult Result, const FString& Reason)
{
	if (!IsRunning())
	{
		return;
	}
	Report(FString::Printf(TEXT("Result: %s, %s"), NorvaLabPlayAll::GetResultText(Result), *Reason));
	Stop();
	if (Autoplay)
	{
		Autoplay->Stop();
	}
	if (Keys && Keys->IsPlaying())
	{
		Keys->Stop();
	}
	// The delegate is moved out before it is called, so it fires once, and a handler that starts a
	// new run can bind its own without losing it.
	FNorvaLabOnPlayAllFinished Finished = MoveTemp(OnFinished);
	OnFinished.Unbind();
	Finished.ExecuteIfBound(Result, Reason);
}

// Drops the ticker and the guide's event without reporting or calling OnFinished, which is how a
// relaunch leaves the exit code alone. It may be called repeatedly. Autoplay and Keys are not
// touched, so callers that need them halted do it themselves.
void UNorvaLabPlayAll::Stop()
{
	if (TickerHandle.IsValid())
	{
		FTSTicker::RemoveTicker(TickerHandle);
		TickerHandle.Reset();
	}
	if (UNorvaLabGuideSubsystem* FoundGuide = Guide.Get())
	{
		FoundGuide->OnStepStarted.Remove(StepStartedHandle);
	}
	StepStartedHandle.Reset();
}

void UNorvaLabPlayAll::BeginDestroy()
{
	// Covers an object collected in the middle of a run, whose ticker and guide bindings would
	// otherwise stay registered.
	Stop();
	Super::BeginDestroy();
}

void UNorvaLabPlayAll::Report(const FString& Line) const { AppendReportLine(Settings.ReportPath, Line); }

// Lines are appended and the file is not cleared, so the process after a relaunch adds to the same
// report. A failed write is ignored and does not stop the run.
void UNorvaLabPlayAll::AppendReportLine(const FString& Path, const FString& Line)
{
	// One open, append and close per line: what was written stays on disk if the game dies.
	(void)FFileHelper::SaveStringToFile(Line + TEXT("\r\n"), Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM, &IFileManager::Get(),
		FILEWRITE_Append);
}

// A path that is not empty comes back unchanged, so resolving one a second time does no harm.
FString UNorvaLabPlayAll::ResolveReportPath(const FString& Path)
{
	if (!Path.IsEmpty())
	{
		return Path;
	}
	return FPaths::ConvertRelativePathToFull(FPaths::ProjectSavedDir() + DefaultReportName);
}

FString UNorvaLabPlayAll::DescribeChapter(FName ChapterId) const
{
	UNorvaLabGuideSubsystem* FoundGuide = Guide.Get();
	const UNorvaLabGuideChapter* Chapter = FoundGuide && !ChapterId.IsNone() ? FoundGuide->FindChapter(ChapterId) : nullptr;
	if (!Chapter)
	{
		// With no chapter to describe, the bare id still gives the report line something to name.
		return ChapterId.ToString();
	}
	return FString::Printf(TEXT("Chapter %d, %s (%s)"), FoundGuide->GetChapterNumber(ChapterId), *Chapter->Title.ToString(), *ChapterId.ToString());
}

FString UNorvaLabPlayAll::DescribeState() const
{
	const ULocalPlayer* LocalPlayer = Player.Get();
	if (!LocalPlayer)
	{
		return TEXT("no player");
	}
	const UNorvaSettingsCoreUIScreen* Top = GetTopScreen(LocalPlayer);
	const UNorvaLabGuideSubsystem* FoundGuide = Guide.Get();
	const UNorvaLabGuideChapter* Active = FoundGuide ? FoundGuide->GetActiveChapter() : nullptr;
	const FString GuideText =
		Active ? FString::Printf(TEXT("%s step %d"), *Active->ChapterId.ToString(), FoundGuide->GetActiveStepIndex() + 1) : FString(TEXT("no chapter"));
	return FString::Printf(TEXT("top screen %s, focus on %s, the guide runs %s"), Top ? *Top->GetClass()->GetName() : TEXT("none"),
		*DescribeFocusOf(LocalPlayer), *GuideText);
}

// Subsystem ------------------------------------------------------------------

bool UNorvaLabPlayAllSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	const UGameInstance* GameInstance = Cast<UGameInstance>(Outer);
	FNorvaLabPlayAllSettings Unused;
	// Only the return value counts here, and Initialize reads the settings again into the real
	// struct. A dedicated server is left out because it has no local player to drive.
	return GameInstance && !GameInstance->IsDedicatedServerInstance() && ReadCommandLine(Unused);
}

bool UNorvaLabPlayAllSubsystem::ReadCommandLine(FNorvaLabPlayAllSettings& OutSettings)
{
	const TCHAR* CommandLine = FCommandLine::IsInitialized() ? FCommandLine::Get() : nullptr;
	// Param matches a whole switch, so giving only the report option does not start a run.
	// OutSettings keeps its defaults unless a report path is given.
	if (!CommandLine || !FParse::Param(CommandLine, TEXT("NorvaLabPlayAll")))
	{
		return false;
	}
	FString Report;
	if (FParse::Value(CommandLine, TEXT("NorvaLabPlayAllReport="), Report) && !Report.IsEmpty())
	{
		// A relative path is taken from the executable's folder, not from the working directory.
		OutSettings.ReportPath = FPaths::ConvertRelativePathToFull(FPaths::BaseDir(), Report);
	}
	return true;
}

void UNorvaLabPlayAllSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	ReadCommandLine(Settings);
	WaitStartSeconds = NorvaLabPlayAll::Now();
	// The game instance may not have its player yet at this point, so a ticker looks for one each
	// frame.
	TickerHandle = FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateUObject(this, &UNorvaLabPlayAllSubsystem::WaitForPlayer), 0.f);
}

// Ends a run that is still going, without a result, when the game instance shuts down. Run->Stop
// comes before Autoplay's stop, so the callback from it is ignored, and OnFinished is unbound so
// that no exit code is sent from here.
void UNorvaLabPlayAllSubsystem::Deinitialize()
{
	if (TickerHandle.IsValid())
	{
		FTSTicker::RemoveTicker(TickerHandle);
		TickerHandle.Reset();
	}
	if (Run)
	{
		Run->Stop();
		if (Run->Autoplay)
		{
			Run->Autoplay->Stop();
		}
		if (Run->Keys && Run->Keys->IsPlaying())
		{
			Run->Keys->Stop();
		}
		Run->OnFinished.Unbind();
	}
	Super::Deinitialize();
}

bool UNorvaLabPlayAllSubsystem::WaitForPlayer(float DeltaTime)
{
	(void)DeltaTime;
	UGameInstance* GameInstance = GetGameInstance();
	ULocalPlayer* First = GameInstance ? GameInstance->GetFirstGamePlayer() : nullptr;
	// The tests are ordered so that each one may use what the earlier ones found, and the first
	// gap is the one named in the report.
	const TCHAR* Missing = !GameInstance						? TEXT("the game instance")
						   : !First							? TEXT("the first local player")
						   : !First->GetPlayerController(nullptr) ? TEXT("the player's controller")
						   : !FSlateApplication::IsInitialized()	? TEXT("the Slate application")
															: nullptr;
	if (Missing)
	{
		if (NorvaLabPlayAll::Now() - WaitStartSeconds <= Settings.WaitLimitSeconds)
		{
			return true;
		}
		// Waiting for ever would hang an unattended run: end it as timed out.
		TickerHandle.Reset();
		UNorvaLabPlayAll::AppendReportLine(UNorvaLabPlayAll::ResolveReportPath(Settings.ReportPath),
			FString::Printf(TEXT("Result: timed out, the game had no player to drive within %.0f s; %s was missing"), Settings.WaitLimitSeconds, Missing));
		NorvaLabPlayAll::ExitProcess(NorvaLabPlayAll::GetExitCode(ENorvaLabPlayAllResult::TimedOut));
		return false;
	}
	TickerHandle.Reset();
	Run = NewObject<UNorvaLabPlayAll>(this);
	// The run may finish after this subsystem is gone, so the callback holds it weakly.
	const TWeakObjectPtr<UNorvaLabPlayAllSubsystem> WeakThis(this);
	const bool bStarted = Run->Start(First, Settings, FNorvaLabOnPlayAllFinished::CreateLambda([WeakThis](ENorvaLabPlayAllResult Result, const FString& Reason) {
		if (UNorvaLabPlayAllSubsystem* Self = WeakThis.Get())
		{
			Self->HandleRunFinished(Result, Reason);
		}
	}));
	// A refused Start does not call OnFinished, so the result line and the exit have to come from
	// here.
	if (!bStarted)
	{
		UNorvaLabPlayAll::AppendReportLine(UNorvaLabPlayAll::ResolveReportPath(Settings.ReportPath),
			TEXT("Result: failed, the run could not start: the game has no guide"));
		NorvaLabPlayAll::ExitProcess(NorvaLabPlayAll::GetExitCode(ENorvaLabPlayAllResult::Failed));
	}
	return false;
}

void UNorvaLabPlayAllSubsystem::HandleRunFinished(ENorvaLabPlayAllResult Result, const FString& Reason)
{
	(void)Reason;
	// The reason is already in the report, written by Finish, and only the code is left to pass
	// on.
	NorvaLabPlayAll::ExitProcess(NorvaLabPlayAll::GetExitCode(Result));
}
