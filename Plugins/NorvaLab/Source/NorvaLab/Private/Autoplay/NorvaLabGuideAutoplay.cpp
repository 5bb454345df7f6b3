#include "Autoplay/NorvaLabGuideAutoplay.h"

#include "Guide/NorvaLabGuideChapter.h"
#include "Guide/NorvaLabGuideCondition.h"
#include "Guide/NorvaLabGuideStep.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "Input/NorvaLabInputPlayer.h"

#include "Engine/LocalPlayer.h"
#include "HAL/PlatformTime.h"

namespace
{
/** After its script, a step gets at least this many frames and this many seconds to be done, so fast and slow frame rates both get a fair chance. */
constexpr int32 WaitFrames = 30;
constexpr double WaitSeconds = 1.0;
} // namespace

bool UNorvaLabGuideAutoplay::PlayChapter(
	FName InChapterId, ULocalPlayer* InPlayer, bool bInGamepad, FNorvaLabOnAutoplayFinished InOnFinished, int32 InStopBeforeStep)
{
	if (!Bind(InChapterId, InPlayer, bInGamepad, MoveTemp(InOnFinished)))
	{
		return false;
	}
	StopBeforeStep = InStopBeforeStep;
	// The guide's step-started event for the first step starts the playing, from inside this call.
	if (!Guide->StartChapter(ChapterId, InPlayer, true))
	{
		Finish(false, TEXT("the chapter did not start"));
		return false;
	}
	return true;
}

bool UNorvaLabGuideAutoplay::PlayActiveChapter(ULocalPlayer* InPlayer, bool bInGamepad, FNorvaLabOnAutoplayFinished InOnFinished)
{
	UNorvaLabGuideSubsystem* FoundGuide = UNorvaLabGuideSubsystem::Get(InPlayer);
	if (!InPlayer || !FoundGuide || FoundGuide->GetGuidePlayer() != InPlayer || !FoundGuide->GetActiveChapter())
	{
		return false;
	}
	if (!Bind(FoundGuide->GetActiveChapter()->ChapterId, InPlayer, bInGamepad, MoveTemp(InOnFinished)))
	{
		return false;
	}
	HandleStepStarted(FoundGuide->GetActiveChapter(), FoundGuide->GetActiveStepIndex());
	return true;
}

void UNorvaLabGuideAutoplay::Stop()
{
	Unbind();
	// A script still playing for the guide's step tells OnFinished why before it is dropped.
	if (InputPlayer && InputPlayer->IsPlaying())
	{
		InputPlayer->Stop();
	}
	OnFinished.Unbind();
}

void UNorvaLabGuideAutoplay::SetFindWidgetHook(TFunction<TSharedPtr<SWidget>(FName)> Hook)
{
	FindWidget = MoveTemp(Hook);
	if (InputPlayer)
	{
		InputPlayer->FindWidget = FindWidget;
	}
}

void UNorvaLabGuideAutoplay::SetNameWidgetHook(TFunction<FString(const TSharedRef<SWidget>&)> Hook)
{
	NameWidget = MoveTemp(Hook);
	if (InputPlayer)
	{
		InputPlayer->NameWidget = NameWidget;
	}
}

void UNorvaLabGuideAutoplay::BeginDestroy()
{
	Unbind();
	Super::BeginDestroy();
}

bool UNorvaLabGuideAutoplay::Bind(FName InChapterId, ULocalPlayer* InPlayer, bool bInGamepad, FNorvaLabOnAutoplayFinished InOnFinished)
{
	Unbind();
	if (InputPlayer && InputPlayer->IsPlaying())
	{
		InputPlayer->Stop();
	}
	OnFinished.Unbind();

	UNorvaLabGuideSubsystem* FoundGuide = UNorvaLabGuideSubsystem::Get(InPlayer);
	if (!InPlayer || !FoundGuide || !FoundGuide->FindChapter(InChapterId))
	{
		return false;
	}
	if (!InputPlayer)
	{
		InputPlayer = NewObject<UNorvaLabInputPlayer>(this);
	}
	InputPlayer->FindWidget = FindWidget;
	InputPlayer->NameWidget = NameWidget;

	Guide = FoundGuide;
	Player = InPlayer;
	bGamepad = bInGamepad;
	ChapterId = InChapterId;
	StopBeforeStep = -1;
	OnFinished = MoveTemp(InOnFinished);
	StepStartedHandle = FoundGuide->OnStepStarted.AddUObject(this, &UNorvaLabGuideAutoplay::HandleStepStarted);
	ChapterFinishedHandle = FoundGuide->OnChapterFinished.AddUObject(this, &UNorvaLabGuideAutoplay::HandleChapterFinished);
	bPlaying = true;
	return true;
}

void UNorvaLabGuideAutoplay::Unbind()
{
	if (UNorvaLabGuideSubsystem* BoundGuide = Guide.Get())
	{
		BoundGuide->OnStepStarted.Remove(StepStartedHandle);
		BoundGuide->OnChapterFinished.Remove(ChapterFinishedHandle);
	}
	StepStartedHandle.Reset();
	ChapterFinishedHandle.Reset();
	CancelPending();
	bPlaying = false;
}

void UNorvaLabGuideAutoplay::CancelPending()
{
	if (PendingHandle.IsValid())
	{
		FTSTicker::RemoveTicker(PendingHandle);
	}
	PendingHandle.Reset();
}

void UNorvaLabGuideAutoplay::Finish(bool bSucceeded, const FString& Message)
{
	Unbind();
	if (InputPlayer && InputPlayer->IsPlaying())
	{
		InputPlayer->Stop();
	}
	// Taken out first: the owner may start the next play from inside the call.
	FNorvaLabOnAutoplayFinished Callback = MoveTemp(OnFinished);
	OnFinished.Unbind();
	Callback.ExecuteIfBound(bSucceeded, Message);
}

void UNorvaLabGuideAutoplay::HandleStepStarted(UNorvaLabGuideChapter* Chapter, int32 StepIndex)
{
	if (!Chapter || Chapter->ChapterId != ChapterId || !Player.IsValid() || !Chapter->Steps.IsValidIndex(StepIndex)
		|| !Chapter->Steps[StepIndex])
	{
		return;
	}
	CancelPending();
	if (StopBeforeStep >= 0 && StepIndex >= StopBeforeStep)
	{
		Finish(true, FString());
		return;
	}
	// Played on the next frame, once the guide's set-up of the step (prompts, targets, screens) is in place.
	FNorvaLabInputScript Script = Chapter->Steps[StepIndex]->GetScript(bGamepad);
	PendingHandle = FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateWeakLambda(this, [this, StepIndex, Script](float) {
		PendingHandle.Reset();
		PlayStepScript(StepIndex, Script);
		return false;
	}));
}

void UNorvaLabGuideAutoplay::HandleChapterFinished(const FNorvaLabChapterSummary& Summary)
{
	if (Summary.ChapterId == ChapterId)
	{
		Finish(true, FString());
	}
}

void UNorvaLabGuideAutoplay::PlayStepScript(int32 StepIndex, const FNorvaLabInputScript& Script)
{
	if (!Player.IsValid() || !InputPlayer)
	{
		Finish(false, TEXT("the player left"));
		return;
	}
	TWeakObjectPtr<UNorvaLabGuideAutoplay> WeakThis(this);
	InputPlayer->IsStepDone = [WeakThis, StepIndex] {
		const UNorvaLabGuideAutoplay* Self = WeakThis.Get();
		return !Self || !Self->IsGuideAt(StepIndex);
	};
	const bool bStarted = InputPlayer->PlayScript(Script, Player.Get(),
		FNorvaLabOnScriptFinished::CreateWeakLambda(this, [this, StepIndex](bool bPlayed) { HandleScriptFinished(bPlayed, StepIndex, false); }));
	// Without Slate nothing is sent, so nothing would move the guide on: the step fails instead of waiting for ever.
	if (!bStarted)
	{
		HandleScriptFinished(false, StepIndex, true);
	}
}

void UNorvaLabGuideAutoplay::HandleScriptFinished(bool bPlayed, int32 StepIndex, bool bRefused)
{
	// Once the guide has left the step (done mid-script, replaced by the next step's script), the next step drives the play.
	if (!IsGuideAt(StepIndex))
	{
		return;
	}
	if (bPlayed)
	{
		if (!bPlaying)
		{
			return;
		}
		CancelPending();
		FramesLeft = WaitFrames;
		Deadline = FPlatformTime::Seconds() + WaitSeconds;
		PendingHandle = FTSTicker::GetCoreTicker().AddTicker(
			FTickerDelegate::CreateWeakLambda(this, [this, StepIndex](float) { return WaitForGuide(StepIndex); }));
		return;
	}
	FString PointerDetail;
	// A refused script never started: the player's pointer outcome and notes are the earlier script's.
	if (!bRefused && InputPlayer)
	{
		const FString Target = InputPlayer->PointerTarget.ToString();
		if (InputPlayer->PointerResult == ENorvaLabPointerResult::NotShown)
		{
			PointerDetail = FString::Printf(TEXT(": %s never showed"), *Target);
		}
		else if (InputPlayer->PointerResult == ENorvaLabPointerResult::Covered)
		{
			PointerDetail = FString::Printf(TEXT(": %s was covered by another widget"), *Target);
		}
	}
	Finish(false,
		FString::Printf(TEXT("the input of step %d could not be played%s; %s"), StepIndex + 1, *PointerDetail, *MakeFailureReport(!bRefused)));
}

bool UNorvaLabGuideAutoplay::WaitForGuide(int32 StepIndex)
{
	if (!IsGuideAt(StepIndex))
	{
		PendingHandle.Reset();
		return false;
	}
	--FramesLeft;
	if (FramesLeft > 0 || FPlatformTime::Seconds() < Deadline)
	{
		return true;
	}
	PendingHandle.Reset();
	// Such a step is only done once the program is started again; the play resumes then, if at all.
	const UNorvaLabGuideStep* Step = Guide->GetActiveStep();
	if (Step && Step->Condition && Step->Condition->WaitsForRelaunch())
	{
		return false;
	}
	Finish(false, FString::Printf(TEXT("step %d was not done after its input: %s"), StepIndex + 1, *MakeFailureReport(true)));
	return false;
}

bool UNorvaLabGuideAutoplay::IsGuideAt(int32 StepIndex) const
{
	const UNorvaLabGuideSubsystem* BoundGuide = Guide.Get();
	const UNorvaLabGuideChapter* Active = BoundGuide ? BoundGuide->GetActiveChapter() : nullptr;
	return Active && Active->ChapterId == ChapterId && BoundGuide->GetActiveStepIndex() == StepIndex;
}

FString UNorvaLabGuideAutoplay::MakeFailureReport(bool bWithNotes) const
{
	TArray<FString> Parts;
	if (InputPlayer)
	{
		if (bWithNotes)
		{
			for (const FNorvaLabRanOutNote& Note : InputPlayer->RanOutNotes)
			{
				Parts.Add(UNorvaLabInputPlayer::FormatRanOutNote(Note));
			}
		}
		const FString Focus = Player.IsValid() ? NorvaLab::DescribeFocus(Player.Get(), NameWidget) : FString(TEXT("no player"));
		Parts.Add(FString::Printf(TEXT("focus now on %s"), *Focus));
	}
	if (const UNorvaLabGuideSubsystem* BoundGuide = Guide.Get())
	{
		const UNorvaLabGuideStep* Step = BoundGuide->GetActiveStep();
		if (Step && Step->Condition)
		{
			const FString Status = Step->Condition->GetStatusText();
			if (!Status.IsEmpty())
			{
				Parts.Add(Status);
			}
		}
	}
	return FString::Join(Parts, TEXT("; "));
}
