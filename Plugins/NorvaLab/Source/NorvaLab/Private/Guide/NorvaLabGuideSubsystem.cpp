/*
 * Runs guide chapters step by step for one local player and keeps their progress in a save per
 * user. Chapters are gathered on first use; StartChapter or Continue makes one active, and
 * StartStep begins the step's condition. The condition reports to HandleReached, and GoOnFrom then
 * opens the next step or lets EndChapter build the summary. ActiveChapter and ActiveStep say what
 * runs and lead to the running condition, so it has to be ended before they change. Listeners may
 * call back in the middle of these moves, so state is saved before they are told and checked again
 * afterwards.
 */
#include "Guide/NorvaLabGuideSubsystem.h"

#include "Events/NorvaLabEventSubsystem.h"
#include "Guide/NorvaLabGuideChapter.h"
#include "Guide/NorvaLabGuideCondition.h"
#include "Guide/NorvaLabGuideSave.h"
#include "Guide/NorvaLabGuideStep.h"
#include "NorvaLabFunctions.h"
#include "Products/NorvaLabProduct.h"
#include "Products/NorvaLabProductSubsystem.h"

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "HAL/PlatformTime.h"
#include "Kismet/GameplayStatics.h"

#define LOCTEXT_NAMESPACE "NorvaLabGuideSubsystem"

namespace
{
const TCHAR* const GuideSlot = TEXT("NorvaLabGuide");
/** A step's hint is offered once it has been open this long. */
constexpr float HintDelaySeconds = 30.0f;

/** Always above 0, so that 0 can mean "no chapter runs"; only differences are added up. */
double GuideClockNow() { return FPlatformTime::Seconds() + 1.0; }

// No player and a negative platform id both give 0, so they share the first user's save.
int32 GetUserIndex(const ULocalPlayer* Player)
{
	return Player ? FMath::Max(Player->GetPlatformUserId().GetInternalId(), 0) : 0;
}

// Current counts as open, because a step left running by a shutdown or by a switch to another
// chapter is still unfinished.
bool IsOpenState(ENorvaLabStepState State) { return State == ENorvaLabStepState::ToDo || State == ENorvaLabStepState::Current; }

/** The product that supplied the chapter, reached from the player (from the guide's game instance without one). */
UNorvaLabProduct* FindProductOf(const ULocalPlayer* Player, const UNorvaLabGuideChapter* Chapter, const UGameInstance* GameInstance)
{
	UNorvaLabProductSubsystem* Products = UNorvaLabProductSubsystem::Get(Player);
	if (!Products && GameInstance)
	{
		Products = GameInstance->GetSubsystem<UNorvaLabProductSubsystem>();
	}
	return Products ? Products->FindProduct(Chapter->ProductId) : nullptr;
}
} // namespace

UNorvaLabGuideSubsystem* UNorvaLabGuideSubsystem::Get(const UObject* WorldContextObject)
{
	const UGameInstance* GameInstance = NorvaLab::FindGameInstance(WorldContextObject);
	return GameInstance ? GameInstance->GetSubsystem<UNorvaLabGuideSubsystem>() : nullptr;
}

void UNorvaLabGuideSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	// Makes sure both subsystems are initialized before this one, whatever order the engine would
	// pick.
	Collection.InitializeDependency<UNorvaLabProductSubsystem>();
	Collection.InitializeDependency<UNorvaLabEventSubsystem>();
	ProductsChangedHandle = NorvaLab::OnProductsChanged().AddUObject(this, &UNorvaLabGuideSubsystem::HandleProductsChanged);
	// User 0 serves until a player is known; StartChapter and Continue load another save when
	// their player maps to a different index.
	LoadSave(0);
}

void UNorvaLabGuideSubsystem::Deinitialize()
{
	// The game is closing: the running step stays as last saved, so Continue finds it next time.
	EndRunningCondition();
	UnbindEvents();
	NorvaLab::OnProductsChanged().Remove(ProductsChangedHandle);
	ProductsChangedHandle.Reset();
	RemoveHintTimer();
	// Cleared only after EndRunningCondition, which finds the condition through these two fields.
	ActiveChapter = nullptr;
	ActiveStep = -1;
	ClockStart = 0.0;
	Chapters.Reset();
	SectionChapters.Reset();
	bChaptersCollected = false;
	Save = nullptr;
	Super::Deinitialize();
}

// ---------------------------------------------------------------------------
// Chapters

void UNorvaLabGuideSubsystem::CollectChapters()
{
	if (bChaptersCollected)
	{
		return;
	}
	// Set before collecting, because AddCollected calls FindChapter, which comes back here; set
	// later, that would recurse without end. It also means that a missing product subsystem leaves
	// the lists empty until HandleProductsChanged clears the flag.
	bChaptersCollected = true;
	UNorvaLabProductSubsystem* Products = GetGameInstance() ? GetGameInstance()->GetSubsystem<UNorvaLabProductSubsystem>() : nullptr;
	if (!Products)
	{
		return;
	}
	for (UNorvaLabProduct* Product : Products->GetProducts())
	{
		TArray<UNorvaLabGuideChapter*> List;
		Product->AddChapters(this, List);
		AddCollected(List, Product->GetProductId());
	}
	// A copy: an extension's chapters may not change the list being walked.
	const TArray<TObjectPtr<UNorvaLabExtension>> Extensions = Products->Extensions;
	for (UNorvaLabExtension* Extension : Extensions)
	{
		if (Extension)
		{
			TArray<UNorvaLabGuideChapter*> List;
			Extension->AddChapters(this, List);
			// None marks a chapter without a product: GetChapters returns it only when asked for
			// all products.
			AddCollected(List, NAME_None);
		}
	}
}

void UNorvaLabGuideSubsystem::AddCollected(const TArray<UNorvaLabGuideChapter*>& List, FName ProductId)
{
	for (UNorvaLabGuideChapter* Chapter : List)
	{
		// Progress is stored by id alone, so the first chapter to claim an id wins across both
		// lists. Products come before extensions, so a product's chapter beats an extension's with
		// the same id.
		if (!Chapter || Chapter->ChapterId.IsNone() || FindChapter(Chapter->ChapterId))
		{
			continue;
		}
		Chapter->ProductId = ProductId;
		// The split is made once, at collection. A reason that changes later does not move the
		// chapter until the lists are rebuilt.
		if (Chapter->GetUnavailableReason().IsEmpty())
		{
			Chapters.Add(Chapter);
		}
		else
		{
			SectionChapters.Add(Chapter);
		}
	}
}

void UNorvaLabGuideSubsystem::HandleProductsChanged()
{
	// Product instances and their chapters are replaced: nothing may keep running on the old ones.
	if (ActiveChapter)
	{
		StopChapter();
	}
	Chapters.Reset();
	SectionChapters.Reset();
	bChaptersCollected = false;
	BroadcastChanged();
}

TArray<UNorvaLabGuideChapter*> UNorvaLabGuideSubsystem::GetChapters(FName ProductId)
{
	CollectChapters();
	TArray<UNorvaLabGuideChapter*> Result;
	for (UNorvaLabGuideChapter* Chapter : Chapters)
	{
		if (ProductId.IsNone() || Chapter->ProductId == ProductId)
		{
			Result.Add(Chapter);
		}
	}
	return Result;
}

TArray<UNorvaLabGuideChapter*> UNorvaLabGuideSubsystem::GetSectionChapters()
{
	CollectChapters();
	TArray<UNorvaLabGuideChapter*> Result;
	for (UNorvaLabGuideChapter* Chapter : SectionChapters)
	{
		Result.Add(Chapter);
	}
	return Result;
}

UNorvaLabGuideChapter* UNorvaLabGuideSubsystem::FindChapter(FName ChapterId)
{
	CollectChapters();
	for (const TArray<TObjectPtr<UNorvaLabGuideChapter>>* List : {&Chapters, &SectionChapters})
	{
		for (UNorvaLabGuideChapter* Chapter : *List)
		{
			if (Chapter && Chapter->ChapterId == ChapterId)
			{
				return Chapter;
			}
		}
	}
	return nullptr;
}

// Returns the chapters that this one is numbered with and followed by; Chapter must not be null.
// An available chapter without a product passes None on to GetChapters and is therefore numbered
// among all available chapters.
TArray<UNorvaLabGuideChapter*> UNorvaLabGuideSubsystem::GetSiblings(UNorvaLabGuideChapter* Chapter)
{
	const FText Reason = Chapter->GetUnavailableReason();
	if (Reason.IsEmpty())
	{
		return GetChapters(Chapter->ProductId);
	}
	// Unavailable chapters are grouped by the reason they give.
	TArray<UNorvaLabGuideChapter*> Result;
	for (UNorvaLabGuideChapter* Other : GetSectionChapters())
	{
		if (Other->GetUnavailableReason().EqualTo(Reason))
		{
			Result.Add(Other);
		}
	}
	return Result;
}

int32 UNorvaLabGuideSubsystem::GetChapterNumber(FName ChapterId)
{
	UNorvaLabGuideChapter* Chapter = FindChapter(ChapterId);
	// The third sibling has index 2 and becomes number 3. A chapter that is not among its siblings
	// gives -1 + 1 = 0, the same answer as an unknown id.
	return Chapter ? GetSiblings(Chapter).Find(Chapter) + 1 : 0;
}

UNorvaLabGuideChapter* UNorvaLabGuideSubsystem::GetNextChapter(FName ChapterId)
{
	UNorvaLabGuideChapter* Chapter = FindChapter(ChapterId);
	if (!Chapter)
	{
		return nullptr;
	}
	const TArray<UNorvaLabGuideChapter*> Siblings = GetSiblings(Chapter);
	const int32 Index = Siblings.Find(Chapter);
	// Follows the order of collection and does not pass over chapters that are already done; the
	// last sibling has no next one.
	return Index != INDEX_NONE && Siblings.IsValidIndex(Index + 1) ? Siblings[Index + 1] : nullptr;
}

// ---------------------------------------------------------------------------
// The save and the clock

FNorvaLabChapterProgress* UNorvaLabGuideSubsystem::FindProgress(FName ChapterId) const
{
	// The pointer leads into the save's own array. Do not keep it across a FindOrAddProgress call
	// for a new chapter, which may move the entries.
	return Save ? const_cast<FNorvaLabChapterProgress*>(Save->FindProgress(ChapterId)) : nullptr;
}

void UNorvaLabGuideSubsystem::LoadSave(int32 UserIndex)
{
	// The old condition is found through ActiveChapter and ActiveStep, so it ends before they are
	// cleared. Nothing of the old save is written here: StartChapter and Continue first call
	// KeepRunningChapterTime for that.
	EndRunningCondition();
	UnbindEvents();
	ActiveChapter = nullptr;
	ActiveStep = -1;
	bHintDue = false;
	bRelaunched = false;
	bRelaunchArmed = false;
	ClockStart = 0.0;
	SaveUserIndex = UserIndex;

	Save = nullptr;
	if (UGameplayStatics::DoesSaveGameExist(GuideSlot, UserIndex))
	{
		Save = Cast<UNorvaLabGuideSave>(UGameplayStatics::LoadGameFromSlot(GuideSlot, UserIndex));
	}
	// A missing save, a failed load and a save of another class all end in a new, empty one, so
	// Save is set once this function returns.
	if (!Save)
	{
		Save = NewObject<UNorvaLabGuideSave>(this);
	}
	BroadcastChanged();
}

// Books the time since ClockStart on the active chapter and restarts the clock, so frequent calls
// do not count a span twice: started at 100 and called at 130 and 145, it adds 30 and then 15.
// Without an active chapter the clock is set to 0, which stops it.
void UNorvaLabGuideSubsystem::AccountTime()
{
	const double Now = GuideClockNow();
	if (ActiveChapter && Save && ClockStart > 0.0)
	{
		FNorvaLabChapterProgress& Progress = Save->FindOrAddProgress(ActiveChapter->ChapterId, ActiveChapter->Steps.Num());
		Progress.Seconds += float(Now - ClockStart);
	}
	ClockStart = ActiveChapter ? Now : 0.0;
}

void UNorvaLabGuideSubsystem::WriteSave()
{
	AccountTime();
	if (Save)
	{
		// A failed write keeps the progress in memory; the next save point tries again.
		UGameplayStatics::SaveGameToSlot(Save, GuideSlot, SaveUserIndex);
	}
}

// Call this before ActiveChapter or SaveUserIndex changes, or the elapsed time is lost or goes to
// the wrong chapter or user.
void UNorvaLabGuideSubsystem::KeepRunningChapterTime()
{
	if (ActiveChapter)
	{
		WriteSave();
	}
}

void UNorvaLabGuideSubsystem::BroadcastChanged()
{
	if (!NorvaLab::IsWorldClosing(GetGameInstance()))
	{
		OnChanged.Broadcast();
	}
}

// ---------------------------------------------------------------------------
// Conditions, the hint and the event log

void UNorvaLabGuideSubsystem::EndRunningCondition()
{
	RemoveHintTimer();
	UNorvaLabGuideStep* Step = GetActiveStep();
	if (UNorvaLabGuideCondition* Condition = Step ? Step->Condition.Get() : nullptr)
	{
		// Unbinding and clearing bBegun come before End, so a report made from inside End reaches
		// nobody. End can also be called on a condition that never began, for example when a
		// listener stops the chapter during OnStepStarted, so overrides have to cope with that.
		Condition->OnReached.Unbind();
		Condition->bBegun = false;
		Condition->End();
	}
}

void UNorvaLabGuideSubsystem::RemoveHintTimer()
{
	if (HintHandle.IsValid())
	{
		FTSTicker::GetCoreTicker().RemoveTicker(HintHandle);
	}
	HintHandle.Reset();
}

void UNorvaLabGuideSubsystem::ScheduleHint()
{
	RemoveHintTimer();
	const UNorvaLabGuideStep* Step = GetActiveStep();
	if (!Step || Step->Hint.IsEmpty())
	{
		return;
	}
	// Fires once, as returning false removes the ticker. The handle is dropped first, so that a
	// listener that moves the guide does not try to remove a ticker that is already running out.
	// The weak lambda is not called once this object is gone.
	HintHandle = FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateWeakLambda(this, [this](float) {
		HintHandle.Reset();
		const UNorvaLabGuideStep* Running = GetActiveStep();
		if (Running && !bHintDue && !Running->Hint.IsEmpty())
		{
			bHintDue = true;
			OnHintDue.Broadcast();
			BroadcastChanged();
		}
		return false;
	}), HintDelaySeconds);
}

void UNorvaLabGuideSubsystem::BindEvents()
{
	// Continue may run on a chapter that is already listening; without this, the old handle would
	// be overwritten and its binding could no longer be removed.
	UnbindEvents();
	if (UNorvaLabEventSubsystem* Events = UNorvaLabEventSubsystem::Get(GetGameInstance()))
	{
		EventRecordedHandle = Events->OnEventRecorded.AddUObject(this, &UNorvaLabGuideSubsystem::HandleEventRecorded);
	}
}

void UNorvaLabGuideSubsystem::UnbindEvents()
{
	if (EventRecordedHandle.IsValid())
	{
		if (UNorvaLabEventSubsystem* Events = UNorvaLabEventSubsystem::Get(GetGameInstance()))
		{
			Events->OnEventRecorded.Remove(EventRecordedHandle);
		}
	}
	EventRecordedHandle.Reset();
}

void UNorvaLabGuideSubsystem::HandleEventRecorded(const FNorvaLabEventRecord& Record)
{
	UNorvaLabEventSubsystem* Events = UNorvaLabEventSubsystem::Get(GetGameInstance());
	// Only foreground events of the player who follows the guide belong in the chapter's summary.
	if (!GuidePlayer.IsValid() || !Events || Record.PlayerIndex != NorvaLab::GetLocalPlayerIndex(GuidePlayer) ||
		Record.Kind != ENorvaLabCardKind::Event || Record.IsBackground())
	{
		return;
	}
	const FText Title = Events->GetRecordTitle(Record);
	// Events are told apart by their displayed title, so one that fires five times is listed once.
	// This also lets EndChapter pass in a record that may have been handled before.
	if (!ChapterEvents.ContainsByPredicate([&Title](const FText& Known) { return Known.EqualTo(Title); }))
	{
		ChapterEvents.Add(Title);
	}
}

// ---------------------------------------------------------------------------
// Running a chapter

bool UNorvaLabGuideSubsystem::StartChapter(FName ChapterId, ULocalPlayer* Player, bool bRestart)
{
	UNorvaLabGuideChapter* Chapter = FindChapter(ChapterId);
	if (!Chapter || Chapter->Steps.IsEmpty())
	{
		return false;
	}
	// The running chapter is left here, not stopped: its step stays Current in its progress, so a
	// later start picks it up again. Its time is written before LoadSave may replace the save.
	EndRunningCondition();
	KeepRunningChapterTime();
	if (GetUserIndex(Player) != SaveUserIndex || !Save)
	{
		LoadSave(GetUserIndex(Player));
	}

	GuidePlayer = Player;
	// Assigned after LoadSave, which clears the active chapter.
	ActiveChapter = Chapter;
	ClockStart = GuideClockNow();
	ChapterEvents.Reset();
	SkipReasons.Reset();
	Save->bWaitingForRelaunch = false;
	bRelaunchArmed = false;

	FNorvaLabChapterProgress& Progress = Save->FindOrAddProgress(ChapterId, Chapter->Steps.Num());
	if (bRestart || Progress.bDone)
	{
		Progress.Steps.Init(ENorvaLabStepState::ToDo, Chapter->Steps.Num());
		Progress.bDone = false;
	}
	int32 First = Progress.Steps.IndexOfByPredicate(IsOpenState);
	// Each step is closed although the chapter is not marked done, so there is nothing to resume
	// and it starts from the top.
	if (First == INDEX_NONE)
	{
		Progress.Steps.Init(ENorvaLabStepState::ToDo, Chapter->Steps.Num());
		First = 0;
	}
	// Without a done or skipped step this is a fresh run and its time starts at 0; otherwise the
	// seconds of earlier sessions are kept and added to.
	if (!Progress.Steps.ContainsByPredicate(
			[](ENorvaLabStepState State) { return State == ENorvaLabStepState::Done || State == ENorvaLabStepState::Skipped; }))
	{
		Progress.Seconds = 0.f;
	}
	BindEvents();

	// The product is told before the first step, so its handler has run by the time that step's
	// condition is asked whether it is available.
	if (UNorvaLabProduct* Product = FindProductOf(Player, Chapter, GetGameInstance()))
	{
		Product->HandleChapterStarted(Player, ChapterId);
	}
	StartStep(First, false);
	// True means that the chapter was started, not that it still runs: if each open step was
	// unavailable, StartStep has already ended it.
	return true;
}

void UNorvaLabGuideSubsystem::StartStep(int32 StepIndex, bool bResumed)
{
	UNorvaLabGuideChapter* Chapter = ActiveChapter;
	if (!Chapter)
	{
		return;
	}
	if (!Chapter->Steps.IsValidIndex(StepIndex) || !Chapter->Steps[StepIndex])
	{
		EndChapter();
		return;
	}
	ActiveStep = StepIndex;
	bHintDue = false;
	Save->FindOrAddProgress(Chapter->ChapterId, Chapter->Steps.Num()).Steps[StepIndex] = ENorvaLabStepState::Current;
	// The save mirrors the running step, so that Continue can return to it after a restart.
	Save->ActiveChapter = Chapter->ChapterId;
	Save->ActiveStep = StepIndex;

	UNorvaLabGuideCondition* Condition = Chapter->Steps[StepIndex]->Condition;
	if (Condition)
	{
		FText Reason;
		if (!Condition->IsAvailable(GetConditionContext(), Reason))
		{
			// The reason is kept in memory for the summary, while the Skipped state goes into the
			// save. GoOnFrom calls StartStep again, so a row of unavailable steps is passed in
			// nested calls that may end the chapter; nothing may follow it here.
			SkipReasons.Add(StepIndex, Reason);
			Save->FindOrAddProgress(Chapter->ChapterId, Chapter->Steps.Num()).Steps[StepIndex] = ENorvaLabStepState::Skipped;
			WriteSave();
			GoOnFrom(StepIndex);
			return;
		}
		Condition->Prepare(GetConditionContext());
		if (Condition->WaitsForRelaunch())
		{
			// bWaitingForRelaunch is saved and bRelaunchArmed is not, which tells two program runs
			// apart. The first visit sets both. Continue in the same run still finds
			// bRelaunchArmed set and goes on waiting; after a restart only the saved flag is set,
			// so bRelaunched becomes true.
			if (bResumed && Save->bWaitingForRelaunch && !bRelaunchArmed)
			{
				// The wait began in an earlier run of the program: this start is the relaunch it waited for.
				bRelaunched = true;
			}
			else
			{
				bRelaunched = false;
				Save->bWaitingForRelaunch = true;
				bRelaunchArmed = true;
			}
		}
		else
		{
			bRelaunched = false;
		}
	}
	else
	{
		bRelaunched = false;
	}
	// Written before listeners and Begin run, so that a relaunch at any later moment finds the
	// step and its waiting flag in the slot.
	WriteSave();
	ScheduleHint();
	OnStepStarted.Broadcast(Chapter, StepIndex);
	BroadcastChanged();

	// A listener may have stopped or moved the guide meanwhile: only the step still running begins.
	if (Condition && ActiveChapter == Chapter && ActiveStep == StepIndex)
	{
		// The binding and both flags come before Begin, because a condition that is already met
		// may report from inside it, and MarkReached ignores reports while bBegun is false. Such a
		// report can move the guide on at once, so no step state may be touched after Begin.
		Condition->OnReached.BindWeakLambda(this, [this, StepIndex] { HandleReached(StepIndex); });
		Condition->bReached = false;
		Condition->bBegun = true;
		Condition->Begin(GetConditionContext());
	}
}

void UNorvaLabGuideSubsystem::HandleReached(int32 StepIndex)
{
	// StepIndex was captured when the step began, so a report that belongs to another step is
	// dropped.
	if (!ActiveChapter || StepIndex != ActiveStep)
	{
		return;
	}
	UNorvaLabGuideChapter* Chapter = ActiveChapter;
	EndRunningCondition();
	Save->FindOrAddProgress(Chapter->ChapterId, Chapter->Steps.Num()).Steps[StepIndex] = ENorvaLabStepState::Done;
	if (Save->bWaitingForRelaunch)
	{
		Save->bWaitingForRelaunch = false;
		bRelaunchArmed = false;
	}
	bRelaunched = false;
	// Done is saved before OnStepDone, so a listener that stops or switches the chapter cannot
	// lose it.
	WriteSave();
	OnStepDone.Broadcast(Chapter, StepIndex);
	// A listener may have stopped the chapter or started another one.
	if (ActiveChapter == Chapter && ActiveStep == StepIndex)
	{
		GoOnFrom(StepIndex);
	}
}

void UNorvaLabGuideSubsystem::GoOnFrom(int32 StepIndex)
{
	if (!ActiveChapter)
	{
		return;
	}
	if (const FNorvaLabChapterProgress* Progress = FindProgress(ActiveChapter->ChapterId))
	{
		for (int32 Next = StepIndex + 1; Next < Progress->Steps.Num(); ++Next)
		{
			if (IsOpenState(Progress->Steps[Next]))
			{
				StartStep(Next, false);
				return;
			}
		}
		EndChapter();
	}
}

// Needs an active chapter whose step condition has already been ended or never begun; its callers
// see to that.
void UNorvaLabGuideSubsystem::EndChapter()
{
	UNorvaLabGuideChapter* Chapter = ActiveChapter;
	// Time has to be booked while ActiveChapter is set; by the WriteSave call below it is cleared,
	// and the clock merely stops.
	AccountTime();
	RemoveHintTimer();
	if (UNorvaLabEventSubsystem* Events = UNorvaLabEventSubsystem::Get(GetGameInstance()))
	{
		// The event that completed the chapter may still be on its way to this guide's handler.
		if (const FNorvaLabEventRecord* Current = Events->GetCurrentRecord())
		{
			HandleEventRecorded(*Current);
		}
	}
	UnbindEvents();

	FNorvaLabChapterProgress& Progress = Save->FindOrAddProgress(Chapter->ChapterId, Chapter->Steps.Num());
	FNorvaLabChapterSummary Summary;
	Summary.ChapterId = Chapter->ChapterId;
	Summary.Title = Chapter->Title;
	Summary.Events = ChapterEvents;
	for (int32 Index = 0; Index < Progress.Steps.Num(); ++Index)
	{
		if (Progress.Steps[Index] != ENorvaLabStepState::Skipped)
		{
			continue;
		}
		const UNorvaLabGuideStep* Step = Chapter->Steps[Index];
		FString Line = Step ? Step->GetLine().ToString() : FString();
		// The full stop is cut so that a reason can follow: "Open the map." with the reason "no
		// map" becomes "Open the map (no map)".
		Line.RemoveFromEnd(TEXT("."));
		FText Entry = FText::FromString(MoveTemp(Line));
		// Steps skipped by the player or before the chapter was last resumed have no entry here
		// and are listed without a reason.
		const FText* Reason = SkipReasons.Find(Index);
		if (Reason && !Reason->IsEmpty())
		{
			Entry = FText::Format(LOCTEXT("SkippedWithReason", "{0} ({1})"), Entry, *Reason);
		}
		Summary.Skipped.Add(MoveTemp(Entry));
	}
	Progress.bDone = true;

	if (ULocalPlayer* Player = GuidePlayer.Get())
	{
		if (UNorvaLabProduct* Product = FindProductOf(Player, Chapter, GetGameInstance()))
		{
			Product->GetChapterChanges(Player, Chapter->ChapterId, Summary.Changes);
		}
	}
	if (const UNorvaLabGuideChapter* Next = GetNextChapter(Chapter->ChapterId))
	{
		Summary.NextChapterId = Next->ChapterId;
		Summary.NextTitle = Next->Title;
	}

	// The summary is complete before the active state is cleared, and that is saved before the
	// broadcasts, so a listener can start another chapter straight away.
	ActiveChapter = nullptr;
	ActiveStep = -1;
	Save->ActiveChapter = NAME_None;
	Save->ActiveStep = -1;
	Save->bWaitingForRelaunch = false;
	WriteSave();
	BroadcastChanged();
	OnChapterFinished.Broadcast(Summary);
}

// Tries the saved step first, then the first chapter that is not done, and restarts the first
// available chapter when all are done. False means that nothing could be started.
bool UNorvaLabGuideSubsystem::Continue(ULocalPlayer* Player)
{
	KeepRunningChapterTime();
	if (GetUserIndex(Player) != SaveUserIndex || !Save)
	{
		LoadSave(GetUserIndex(Player));
	}
	UNorvaLabGuideChapter* Saved = Save->ActiveChapter.IsNone() ? nullptr : FindChapter(Save->ActiveChapter);
	if (Saved && Saved->Steps.IsValidIndex(Save->ActiveStep) && Saved->Steps[Save->ActiveStep] && IsResumable(Saved))
	{
		// The saved chapter may be the one running now; its condition then has to end before
		// StartStep begins the same step again.
		EndRunningCondition();
		GuidePlayer = Player;
		ActiveChapter = Saved;
		ClockStart = GuideClockNow();
		ChapterEvents.Reset();
		SkipReasons.Reset();
		Save->FindOrAddProgress(Saved->ChapterId, Saved->Steps.Num());
		BindEvents();
		StartStep(Save->ActiveStep, true);
		return true;
	}
	if (UNorvaLabGuideChapter* Open = FindFirstOpenChapter())
	{
		return StartChapter(Open->ChapterId, Player, false);
	}
	const TArray<UNorvaLabGuideChapter*> Available = GetChapters();
	return !Available.IsEmpty() && StartChapter(Available[0]->ChapterId, Player, true);
}

bool UNorvaLabGuideSubsystem::ResumeAfterRelaunch(ULocalPlayer* Player)
{
	if (ActiveChapter || !Save || !Save->bWaitingForRelaunch || GetUserIndex(Player) != SaveUserIndex)
	{
		return false;
	}
	// With the saved step checked here and the waiting flag set, Continue accepts this chapter and
	// does not fall through to another one.
	const UNorvaLabGuideChapter* Saved = FindChapter(Save->ActiveChapter);
	if (!Saved || !Saved->Steps.IsValidIndex(Save->ActiveStep) || !Saved->Steps[Save->ActiveStep])
	{
		return false;
	}
	return Continue(Player);
}

void UNorvaLabGuideSubsystem::SkipStep()
{
	if (!ActiveChapter || ActiveStep < 0)
	{
		return;
	}
	const int32 Skipped = ActiveStep;
	EndRunningCondition();
	Save->FindOrAddProgress(ActiveChapter->ChapterId, ActiveChapter->Steps.Num()).Steps[Skipped] = ENorvaLabStepState::Skipped;
	// The wait ends with its step; left set, ResumeAfterRelaunch would reopen the guide at the
	// next program start.
	Save->bWaitingForRelaunch = false;
	bRelaunchArmed = false;
	WriteSave();
	GoOnFrom(Skipped);
}

void UNorvaLabGuideSubsystem::SkipChapter()
{
	if (!ActiveChapter)
	{
		return;
	}
	UNorvaLabGuideChapter* Chapter = ActiveChapter;
	AccountTime();
	RemoveHintTimer();
	EndRunningCondition();
	UnbindEvents();
	FNorvaLabChapterProgress& Progress = Save->FindOrAddProgress(Chapter->ChapterId, Chapter->Steps.Num());
	for (ENorvaLabStepState& State : Progress.Steps)
	{
		// Done steps keep their state, so the skipped count covers only what was really passed
		// over.
		if (IsOpenState(State))
		{
			State = ENorvaLabStepState::Skipped;
		}
	}
	Progress.bDone = true;
	Save->bWaitingForRelaunch = false;
	bRelaunchArmed = false;

	UNorvaLabGuideChapter* Next = GuidePlayer.IsValid() ? GetNextChapter(Chapter->ChapterId) : nullptr;
	if (Next)
	{
		// Cleared so that StartChapter does not take the skipped chapter for a running one and end
		// its condition a second time. The first save written by the next chapter also stores the
		// skipped states.
		ActiveChapter = nullptr;
		if (StartChapter(Next->ChapterId, GuidePlayer.Get(), false))
		{
			return;
		}
		// The next chapter cannot start: stop here, so that the skipped chapter is saved as left.
	}
	ActiveStep = -1;
	StopChapter();
}

void UNorvaLabGuideSubsystem::StopChapter()
{
	AccountTime();
	EndRunningCondition();
	UnbindEvents();
	if (ActiveChapter && ActiveStep != -1)
	{
		FNorvaLabChapterProgress& Progress = Save->FindOrAddProgress(ActiveChapter->ChapterId, ActiveChapter->Steps.Num());
		if (Progress.Steps.IsValidIndex(ActiveStep))
		{
			Progress.Steps[ActiveStep] = ENorvaLabStepState::ToDo;
		}
	}
	ActiveChapter = nullptr;
	ActiveStep = -1;
	bHintDue = false;
	if (Save)
	{
		Save->ActiveChapter = NAME_None;
		Save->ActiveStep = -1;
		Save->bWaitingForRelaunch = false;
		WriteSave();
	}
	bRelaunchArmed = false;
	BroadcastChanged();
}

void UNorvaLabGuideSubsystem::HandleChoice(FName ChoiceId)
{
	if (UNorvaLabGuideStep* Step = GetActiveStep(); Step && Step->Condition)
	{
		Step->Condition->HandleChoice(ChoiceId);
	}
}

TArray<FNorvaLabGuideChoice> UNorvaLabGuideSubsystem::GetChoices() const
{
	TArray<FNorvaLabGuideChoice> Choices;
	if (const UNorvaLabGuideStep* Step = GetActiveStep(); Step && Step->Condition)
	{
		Step->Condition->GetChoices(Choices);
	}
	return Choices;
}

// ---------------------------------------------------------------------------
// Queries

UNorvaLabGuideChapter* UNorvaLabGuideSubsystem::GetActiveChapter() const { return ActiveChapter; }

UNorvaLabGuideStep* UNorvaLabGuideSubsystem::GetActiveStep() const
{
	// Gives null when no chapter runs or ActiveStep is -1, so callers test the result and not the
	// index.
	return ActiveChapter && ActiveChapter->Steps.IsValidIndex(ActiveStep) ? ActiveChapter->Steps[ActiveStep].Get() : nullptr;
}

FNorvaLabConditionContext UNorvaLabGuideSubsystem::GetConditionContext() const
{
	// Built anew for each call: Begin sees the bRelaunched value that StartStep has just chosen,
	// while IsAvailable and Prepare are called before that choice.
	FNorvaLabConditionContext Context;
	Context.Player = GuidePlayer;
	Context.bRelaunched = bRelaunched;
	return Context;
}

ENorvaLabStepState UNorvaLabGuideSubsystem::GetStepState(FName ChapterId, int32 StepIndex) const
{
	const FNorvaLabChapterProgress* Progress = FindProgress(ChapterId);
	return Progress && Progress->Steps.IsValidIndex(StepIndex) ? Progress->Steps[StepIndex] : ENorvaLabStepState::ToDo;
}

int32 UNorvaLabGuideSubsystem::CountStepsInState(FName ChapterId, ENorvaLabStepState State)
{
	if (const FNorvaLabChapterProgress* Progress = FindProgress(ChapterId))
	{
		return Progress->Steps.FilterByPredicate([State](ENorvaLabStepState Saved) { return Saved == State; }).Num();
	}
	const UNorvaLabGuideChapter* Chapter = FindChapter(ChapterId);
	return Chapter && State == ENorvaLabStepState::ToDo ? Chapter->Steps.Num() : 0;
}

bool UNorvaLabGuideSubsystem::IsChapterDone(FName ChapterId) const
{
	const FNorvaLabChapterProgress* Progress = FindProgress(ChapterId);
	return Progress && Progress->bDone;
}

bool UNorvaLabGuideSubsystem::IsHidden() const { return Save && Save->bHidden; }

bool UNorvaLabGuideSubsystem::IsWaitingForRelaunch() const { return Save && Save->bWaitingForRelaunch; }

void UNorvaLabGuideSubsystem::SetHidden(bool bHidden)
{
	// An unchanged value causes neither a write nor a broadcast.
	if (!Save || Save->bHidden == bHidden)
	{
		return;
	}
	Save->bHidden = bHidden;
	WriteSave();
	BroadcastChanged();
}

bool UNorvaLabGuideSubsystem::IsResumable(const UNorvaLabGuideChapter* Chapter) const
{
	if (!Chapter)
	{
		return false;
	}
	// An unavailable chapter can still finish the relaunch it waits for.
	return Chapter->GetUnavailableReason().IsEmpty() || (Save && Save->bWaitingForRelaunch && Save->ActiveChapter == Chapter->ChapterId);
}

bool UNorvaLabGuideSubsystem::IsTouched(const FNorvaLabChapterProgress& Progress)
{
	const UNorvaLabGuideChapter* Chapter = FindChapter(Progress.ChapterId);
	return Chapter && Chapter->GetUnavailableReason().IsEmpty() &&
		   (Progress.bDone || Progress.Steps.ContainsByPredicate([](ENorvaLabStepState State) { return State != ENorvaLabStepState::ToDo; }));
}

bool UNorvaLabGuideSubsystem::IsAnyProgressTouched()
{
	if (!Save)
	{
		return false;
	}
	for (const FNorvaLabChapterProgress& Progress : Save->Chapters)
	{
		if (IsTouched(Progress))
		{
			return true;
		}
	}
	return false;
}

UNorvaLabGuideChapter* UNorvaLabGuideSubsystem::GetContinueCandidate()
{
	// A running chapter comes before the saved one.
	if (ActiveChapter)
	{
		return ActiveChapter;
	}
	return Save && !Save->ActiveChapter.IsNone() ? FindChapter(Save->ActiveChapter) : nullptr;
}

UNorvaLabGuideChapter* UNorvaLabGuideSubsystem::FindFirstOpenChapter()
{
	for (UNorvaLabGuideChapter* Chapter : GetChapters())
	{
		const FNorvaLabChapterProgress* Progress = FindProgress(Chapter->ChapterId);
		// A chapter without an entry was not begun and counts as open, just like a half-finished
		// one.
		if (!Progress || !Progress->bDone)
		{
			return Chapter;
		}
	}
	return nullptr;
}

bool UNorvaLabGuideSubsystem::CanContinue()
{
	if (!Save)
	{
		return false;
	}
	if (!Save->ActiveChapter.IsNone())
	{
		// A saved chapter that is gone still lets Continue pick the next open one.
		const UNorvaLabGuideChapter* Saved = FindChapter(Save->ActiveChapter);
		if (!Saved || IsResumable(Saved))
		{
			return true;
		}
	}
	// GetContinueCaption repeats this rule to decide whether to show a caption, so change both
	// together.
	return IsAnyProgressTouched();
}

int32 UNorvaLabGuideSubsystem::GetContinueChapterNumber()
{
	UNorvaLabGuideChapter* Candidate = GetContinueCandidate();
	// IsResumable also turns down a null candidate, so the call below has a chapter.
	if (IsResumable(Candidate))
	{
		return GetChapterNumber(Candidate->ChapterId);
	}
	const UNorvaLabGuideChapter* Open = FindFirstOpenChapter();
	return Open ? GetChapterNumber(Open->ChapterId) : 0;
}

FText UNorvaLabGuideSubsystem::MakeContinueCaption(UNorvaLabGuideChapter* Chapter, int32 StepIndex)
{
	// Step indices start at 0 and are shown from 1: index 2 in a chapter of five steps reads "step
	// 3 of 5".
	return FText::Format(LOCTEXT("ContinueCaption", "Chapter {0}: {1} · step {2} of {3}"), FText::AsNumber(GetChapterNumber(Chapter->ChapterId)),
		Chapter->Title, FText::AsNumber(StepIndex + 1), FText::AsNumber(Chapter->Steps.Num()));
}

FText UNorvaLabGuideSubsystem::GetContinueCaption()
{
	UNorvaLabGuideChapter* Candidate = GetContinueCandidate();
	if (IsResumable(Candidate))
	{
		// While a chapter runs, its live step counts; otherwise the saved one does.
		const int32 Step = ActiveChapter ? ActiveStep : (Save ? Save->ActiveStep : -1);
		return Step == -1 ? FText() : MakeContinueCaption(Candidate, Step);
	}
	if (!Save)
	{
		return FText();
	}
	bool bPointsOn = false;
	if (!Save->ActiveChapter.IsNone())
	{
		const UNorvaLabGuideChapter* Saved = FindChapter(Save->ActiveChapter);
		bPointsOn = !Saved || IsResumable(Saved);
	}
	if (!bPointsOn && !IsAnyProgressTouched())
	{
		return FText();
	}
	UNorvaLabGuideChapter* Open = FindFirstOpenChapter();
	if (!Open)
	{
		return FText();
	}
	// Step 0 stands for a chapter without progress; otherwise the first open step is named, which
	// is where StartChapter would go on.
	int32 Step = 0;
	if (const FNorvaLabChapterProgress* Progress = FindProgress(Open->ChapterId))
	{
		Step = Progress->Steps.IndexOfByPredicate(IsOpenState);
	}
	return Step == INDEX_NONE ? FText() : MakeContinueCaption(Open, Step);
}

FText UNorvaLabGuideSubsystem::GetChapterStatusText(FName ChapterId)
{
	const UNorvaLabGuideChapter* Chapter = FindChapter(ChapterId);
	if (!Chapter)
	{
		return FText();
	}
	FText Override;
	bool bEmphasis = false;
	if (Chapter->GetStatusOverride(Override, bEmphasis))
	{
		return Override;
	}
	const int32 StepCount = Chapter->Steps.Num();
	// Checked before the running step; StartChapter clears bDone on a replay, so a chapter being
	// replayed shows its step again.
	if (IsChapterDone(ChapterId))
	{
		const int32 Skipped = CountStepsInState(ChapterId, ENorvaLabStepState::Skipped);
		return Skipped == 0 ? LOCTEXT("Done", "Done") : FText::Format(LOCTEXT("DoneSkipped", "Done, {0} skipped"), FText::AsNumber(Skipped));
	}
	int32 Step = INDEX_NONE;
	if (ActiveChapter == Chapter)
	{
		Step = ActiveStep;
	}
	else if (!ActiveChapter && Save && Save->ActiveChapter == ChapterId)
	{
		Step = Save->ActiveStep;
	}
	if (Step != INDEX_NONE)
	{
		return FText::Format(LOCTEXT("StepOf", "Step {0} of {1}"), FText::AsNumber(Step + 1), FText::AsNumber(StepCount));
	}
	const int32 ToDo = CountStepsInState(ChapterId, ENorvaLabStepState::ToDo);
	if (ToDo < StepCount)
	{
		// Counts the steps already dealt with and names the next: 5 steps with 3 to do give 5 - 3
		// + 1 = 3. With none left to do the sum would be 6, so it is capped at 5.
		return FText::Format(LOCTEXT("StepOf", "Step {0} of {1}"), FText::AsNumber(FMath::Min(StepCount - ToDo + 1, StepCount)), FText::AsNumber(StepCount));
	}
	return Chapter->Duration;
}

FText UNorvaLabGuideSubsystem::GetProductProgressText(FName ProductId)
{
	const TArray<UNorvaLabGuideChapter*> Available = GetChapters(ProductId);
	if (Available.IsEmpty())
	{
		return FText();
	}
	if (ActiveChapter && ActiveChapter->ProductId == ProductId)
	{
		return LOCTEXT("InProgress", "In progress");
	}
	int32 Done = 0;
	for (const UNorvaLabGuideChapter* Chapter : Available)
	{
		Done += IsChapterDone(Chapter->ChapterId) ? 1 : 0;
	}
	// Unavailable chapters are missing from both numbers, so they do not keep a product from
	// reaching its full count.
	return FText::Format(LOCTEXT("ChaptersDone", "{0} of {1} chapters"), FText::AsNumber(Done), FText::AsNumber(Available.Num()));
}

#undef LOCTEXT_NAMESPACE
