/*
 * Turns guide events into what the guide's player hears and sees: spoken step lines and hints, a
 * short done moment after a finished step, and an end screen after a chapter. The events arrive
 * through four delegates, bound in Initialize and released in Deinitialize. DoneStepIndex marks a
 * running done moment, with -1 for none, and bChapterEndPending marks an end screen still to open.
 * The two meet when a chapter ends: the screen waits for a running moment, or else opens from a
 * one-shot ticker.
 */
#include "Guide/NorvaLabGuideUISubsystem.h"

#include "Chapters/NorvaLabChapterEndScreen.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Guide/NorvaLabGuideChapter.h"
#include "Guide/NorvaLabGuideStep.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "Narration/NorvaSettingsCoreUINarrationSubsystem.h"
#include "NorvaLabFunctions.h"
#include "NorvaSettingsCoreUITweens.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"

namespace
{
const FName DoneMomentChannel("DoneMoment");
} // namespace

UNorvaLabGuideUISubsystem* UNorvaLabGuideUISubsystem::Get(const UObject* WorldContext)
{
	const UGameInstance* GameInstance = NorvaLab::FindGameInstance(WorldContext);
	return GameInstance ? GameInstance->GetSubsystem<UNorvaLabGuideUISubsystem>() : nullptr;
}

bool UNorvaLabGuideUISubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	const UGameInstance* GameInstance = Cast<UGameInstance>(Outer);
	return GameInstance && !GameInstance->IsDedicatedServerInstance();
}

void UNorvaLabGuideUISubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	// Makes the collection create the guide subsystem first; otherwise, depending on creation
	// order, there might be nothing to bind to yet.
	UNorvaLabGuideSubsystem* GuideSubsystem = Cast<UNorvaLabGuideSubsystem>(Collection.InitializeDependency(UNorvaLabGuideSubsystem::StaticClass()));
	if (!GuideSubsystem)
	{
		return;
	}
	Guide = GuideSubsystem;
	StepStartedHandle = GuideSubsystem->OnStepStarted.AddUObject(this, &UNorvaLabGuideUISubsystem::HandleStepStarted);
	StepDoneHandle = GuideSubsystem->OnStepDone.AddUObject(this, &UNorvaLabGuideUISubsystem::HandleStepDone);
	HintDueHandle = GuideSubsystem->OnHintDue.AddUObject(this, &UNorvaLabGuideUISubsystem::HandleHintDue);
	ChapterFinishedHandle = GuideSubsystem->OnChapterFinished.AddUObject(this, &UNorvaLabGuideUISubsystem::HandleChapterEnded);
}

void UNorvaLabGuideUISubsystem::Deinitialize()
{
	if (UNorvaLabGuideSubsystem* GuideSubsystem = Guide.Get())
	{
		const auto Unbind = [](auto& Event, FDelegateHandle& Handle) {
			if (Handle.IsValid())
			{
				Event.Remove(Handle);
			}
			Handle.Reset();
		};
		Unbind(GuideSubsystem->OnStepStarted, StepStartedHandle);
		Unbind(GuideSubsystem->OnStepDone, StepDoneHandle);
		Unbind(GuideSubsystem->OnHintDue, HintDueHandle);
		Unbind(GuideSubsystem->OnChapterFinished, ChapterFinishedHandle);
	}
	Guide.Reset();
	// The ticker and the tweens can both lead to ShowChapterEnd, so they stop before the subsystem
	// shuts down.
	RemoveChapterEndTicker();
	FNorvaSettingsCoreUITweens::StopAll(this, false);
	bChapterEndPending = false;
	Super::Deinitialize();
}

// The index alone is not enough: the chapter may be gone by now, and the index must still hit a
// non-null step in it.
bool UNorvaLabGuideUISubsystem::HasValidDoneMoment() const
{
	const UNorvaLabGuideChapter* Chapter = DoneChapter.Get();
	return DoneStepIndex != -1 && Chapter && Chapter->Steps.IsValidIndex(DoneStepIndex) && Chapter->Steps[DoneStepIndex];
}

bool UNorvaLabGuideUISubsystem::IsClosing() const { return NorvaLab::IsWorldClosing(GetGameInstance()); }

// With step 2 done, a start of step 3 leaves the moment running, while step 2 again, step 0 or
// another chapter ends it. An index outside the chapter gives an empty line, which
// SpeakForGuidePlayer drops.
void UNorvaLabGuideUISubsystem::HandleStepStarted(UNorvaLabGuideChapter* Chapter, int32 StepIndex)
{
	// Only the next step of the same chapter lets a done moment play out.
	if (DoneStepIndex != -1 && (DoneChapter.Get() != Chapter || StepIndex <= DoneStepIndex))
	{
		EndDoneMoment();
	}
	const UNorvaLabGuideStep* Step = Chapter && Chapter->Steps.IsValidIndex(StepIndex) ? Chapter->Steps[StepIndex].Get() : nullptr;
	SpeakForGuidePlayer(WithPlayerPrefix(Step ? Step->GetLine() : FText::GetEmpty()));
}

// Starts a done moment and keeps its step and player until EndDoneMoment. Chapters that hide step
// progress leave this state untouched.
void UNorvaLabGuideUISubsystem::HandleStepDone(UNorvaLabGuideChapter* Chapter, int32 StepIndex)
{
	if (!Chapter || Chapter->HidesStepProgress())
	{
		return;
	}
	DoneChapter = Chapter;
	DoneStepIndex = StepIndex;
	const UNorvaLabGuideSubsystem* GuideSubsystem = Guide.Get();
	// Taken now, so the moment stays tied to the player who had the guide when the step was done,
	// even if the guide changes hands.
	DonePlayer = GuideSubsystem ? GuideSubsystem->GetGuidePlayer() : nullptr;
	// A plain delay: the moment lasts as long whatever the theme's motion setting.
	TWeakObjectPtr<UNorvaLabGuideUISubsystem> WeakThis(this);
	FNorvaSettingsCoreUITweens::Tween(this, DoneMomentChannel, DoneMomentSeconds, [WeakThis]() {
		if (UNorvaLabGuideUISubsystem* Self = WeakThis.Get())
		{
			Self->EndDoneMoment();
		}
	});
	if (!IsClosing())
	{
		OnDoneMomentChanged.Broadcast();
	}
}

// Reached from the tween's end and from HandleStepStarted. The state is cleared before the
// broadcast, so listeners see no moment and a nested call returns at the first check. The end
// screen comes last, once the moment is gone.
void UNorvaLabGuideUISubsystem::EndDoneMoment()
{
	if (DoneStepIndex == -1)
	{
		return;
	}
	FNorvaSettingsCoreUITweens::Stop(this, DoneMomentChannel, false);
	DoneStepIndex = -1;
	DoneChapter.Reset();
	DonePlayer.Reset();
	if (!IsClosing())
	{
		OnDoneMomentChanged.Broadcast();
	}
	if (bChapterEndPending)
	{
		ShowChapterEnd();
	}
}

void UNorvaLabGuideUISubsystem::HandleHintDue()
{
	const UNorvaLabGuideSubsystem* GuideSubsystem = Guide.Get();
	const UNorvaLabGuideStep* Step = GuideSubsystem ? GuideSubsystem->GetActiveStep() : nullptr;
	ULocalPlayer* Player = GuideSubsystem ? GuideSubsystem->GetGuidePlayer() : nullptr;
	if (Step && Player && UNorvaSettingsCoreUINarrationSubsystem::Get(Player))
	{
		SpeakForGuidePlayer(WithPlayerPrefix(Step->Hint));
	}
}

// The summary and the player's stack are captured now, since the guide may have another player, or
// none, by the time the screen opens. There is one pending slot: a second chapter end before that
// replaces the first.
void UNorvaLabGuideUISubsystem::HandleChapterEnded(const FNorvaLabChapterSummary& Summary)
{
	PendingSummary = Summary;
	const UNorvaLabGuideSubsystem* GuideSubsystem = Guide.Get();
	const ULocalPlayer* Player = GuideSubsystem ? GuideSubsystem->GetGuidePlayer() : nullptr;
	PendingStack = Player ? UNorvaSettingsCoreUIStackSubsystem::Get(Player) : nullptr;
	bChapterEndPending = true;
	RemoveChapterEndTicker();
	// A running done moment opens the screen when it ends.
	if (DoneStepIndex != -1)
	{
		return;
	}
	TWeakObjectPtr<UNorvaLabGuideUISubsystem> WeakThis(this);
	// A delay of zero means the next core tick, so the screen opens outside the guide's own
	// broadcast.
	ChapterEndTicker = FTSTicker::GetCoreTicker().AddTicker(TEXT("NorvaLabChapterEnd"), 0.f, [WeakThis](float) {
		if (UNorvaLabGuideUISubsystem* Self = WeakThis.Get())
		{
			// Cleared first, so that RemoveChapterEndTicker in ShowChapterEnd does not remove the
			// ticker now running; returning false already ends it.
			Self->ChapterEndTicker.Reset();
			Self->ShowChapterEnd();
		}
		return false;
	});
}

void UNorvaLabGuideUISubsystem::RemoveChapterEndTicker()
{
	if (ChapterEndTicker.IsValid())
	{
		FTSTicker::RemoveTicker(ChapterEndTicker);
		ChapterEndTicker.Reset();
	}
}

void UNorvaLabGuideUISubsystem::ShowChapterEnd()
{
	RemoveChapterEndTicker();
	if (!bChapterEndPending)
	{
		return;
	}
	// Cleared before the checks below, so a request that fails one of them is dropped and not
	// tried again.
	bChapterEndPending = false;
	UNorvaSettingsCoreUIStackSubsystem* Stack = PendingStack.Get();
	PendingStack.Reset();
	const UWorld* World = Stack ? Stack->GetWorld() : nullptr;
	if (!World || World->IsTearingDown())
	{
		return;
	}
	UNorvaLabGuideSubsystem* GuideSubsystem = Guide.Get();
	// A chapter that started meanwhile keeps the screen closed.
	if (GuideSubsystem && GuideSubsystem->GetActiveChapter())
	{
		return;
	}
	TSubclassOf<UNorvaSettingsCoreUIScreen> ScreenClass = UNorvaLabChapterEndScreen::StaticClass();
	if (const UNorvaLabGuideChapter* Chapter = GuideSubsystem ? GuideSubsystem->FindChapter(PendingSummary.ChapterId) : nullptr)
	{
		// A custom class counts only if it derives from the default end screen, since Summary and
		// Lines are set through that type.
		UClass* Custom = Chapter->GetEndScreenClass();
		if (Custom && Custom->IsChildOf(UNorvaLabChapterEndScreen::StaticClass()))
		{
			ScreenClass = Custom;
		}
	}
	UNorvaLabChapterEndScreen* Screen = Cast<UNorvaLabChapterEndScreen>(Stack->CreateScreen(ScreenClass));
	if (!Screen)
	{
		return;
	}
	Screen->Summary = PendingSummary;
	Screen->Lines = PendingSummary.MakeLines();
	Stack->PushScreenInstance(Screen);
}

FText UNorvaLabGuideUISubsystem::WithPlayerPrefix(const FText& Text) const
{
	// An empty line stays empty, so that a bare prefix is never spoken.
	if (Text.IsEmpty())
	{
		return Text;
	}
	const UNorvaLabGuideSubsystem* GuideSubsystem = Guide.Get();
	ULocalPlayer* Player = GuideSubsystem ? GuideSubsystem->GetGuidePlayer() : nullptr;
	const UNorvaSettingsCoreUINarrationSubsystem* Narration = Player ? UNorvaSettingsCoreUINarrationSubsystem::Get(Player) : nullptr;
	return Narration ? Narration->AddPlayerPrefix(Text, NorvaLab::GetLocalPlayerIndex(Player)) : Text;
}

void UNorvaLabGuideUISubsystem::SpeakForGuidePlayer(const FText& Text)
{
	const UNorvaLabGuideSubsystem* GuideSubsystem = Guide.Get();
	ULocalPlayer* Player = GuideSubsystem ? GuideSubsystem->GetGuidePlayer() : nullptr;
	UNorvaSettingsCoreUINarrationSubsystem* Narration = Player ? UNorvaSettingsCoreUINarrationSubsystem::Get(Player) : nullptr;
	if (!Narration || Text.IsEmpty())
	{
		return;
	}
	Narration->Speak(Text, ENorvaSettingsCoreUINarrationClass::Notice, NorvaLab::GetLocalPlayerIndex(Player));
}
