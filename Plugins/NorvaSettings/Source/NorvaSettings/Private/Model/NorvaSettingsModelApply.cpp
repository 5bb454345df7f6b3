// Apply, keep-or-revert confirmation and revert of a settings model, and the
// watcher that runs the confirmation deadline.

#include "Model/NorvaSettingsModel.h"

#include "Definitions/NorvaSetting.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Algo/BinarySearch.h"
#include "Algo/Sort.h"
#include "Storage/NorvaSettingsStorage.h"

bool FNorvaSettingsModel::Apply(const FSettingFilter& Filter, FNorvaSettingsPlayerView* Starter, bool bAllowConfirmation)
{
	bool bNeedsConfirmation = false;
	bool bMustWriteUnconfirmed = false;
	bool bChangeTakenBack = false;
	bool bLeftConfirmation = false;

	// Only the entries changed since they were last applied can have anything to apply, in index order.
	TArray<int32> Queue = SortedChangedEntries();

	// Pass 1: the settings whose change waits for the player's answer keep the value to go back to.
	if (bAllowConfirmation)
	{
		for (const int32 Index : Queue)
		{
			const UNorvaSetting* Setting = ValueSettingAt(Index);
			FNorvaSettingsModelEntry& Entry = Entries[Index];
			if (!Setting || !PassesFilter(Filter, Index) || Setting->ApplyMode != ENorvaSettingApplyMode::OnApply ||
				!Setting->bNeedsConfirmation || Entry.Value == Entry.Applied)
			{
				continue;
			}
			if (!Entry.RevertValue.IsSet())
			{
				SetRevertValue(Index, Entry.Applied);
				bNeedsConfirmation = true;
				bMustWriteUnconfirmed |= IsSavedElsewhere(Index);
			}
			else if (Entry.Value == Entry.RevertValue.GetValue())
			{
				DropRevertValue(Index);
				bChangeTakenBack = true;
			}
			else
			{
				bNeedsConfirmation = true;
			}
		}
	}

	// The engine may save these values itself at once: the way back must be on disk first.
	if (bMustWriteUnconfirmed)
	{
		WriteUnconfirmed();
	}

	OpenBatch();
	// A binding may change other settings while it takes its value: later ones are applied in this pass
	// too, earlier ones at the next apply, as a walk over all settings in order would find them.
	int32 Listed = ChangedEntries.Num();
	int32 Last = INDEX_NONE;
	for (int32 Position = 0;; ++Position)
	{
		for (; Listed < ChangedEntries.Num(); ++Listed)
		{
			const int32 Added = ChangedEntries[Listed];
			if (Added > Last)
			{
				Queue.Insert(Added, Algo::LowerBound(Queue, Added));
			}
		}
		if (Position >= Queue.Num())
		{
			break;
		}
		const int32 Index = Queue[Position];
		Last = Index;
		const UNorvaSetting* Setting = ValueSettingAt(Index);
		if (!Setting || !PassesFilter(Filter, Index))
		{
			continue;
		}
		FNorvaSettingsModelEntry& Entry = Entries[Index];
		const ENorvaSettingApplyMode Mode = Setting->ApplyMode;
		if (Mode == ENorvaSettingApplyMode::OnApply || (Mode == ENorvaSettingApplyMode::Immediate && Entry.bLivePreview))
		{
			if (Entry.Value == Entry.Applied)
			{
				continue;
			}
			const FString Value = Entry.Value;
			ApplyToBinding(Index, Value);
			Entry.Applied = Value;
			Entry.bLivePreview = false;
			// Only an On Apply setting can be kept for revert; any other becomes the stored value now.
			const bool bAwaitsAnswer = bAllowConfirmation && Setting->bNeedsConfirmation && Mode == ENorvaSettingApplyMode::OnApply;
			if (!bAwaitsAnswer)
			{
				Entry.Running = Value;
				CallValueSaved(Index, Value);
				if (Entry.RevertValue.IsSet())
				{
					// Applied and stored without confirmation: a later revert must not put the old value back
					// into the engine while the file keeps this one.
					DropRevertValue(Index);
					bLeftConfirmation = true;
				}
			}
			NoteChange(Index);
		}
		else if (Mode == ENorvaSettingApplyMode::RequiresRestart)
		{
			if (Entry.Value != Entry.Running)
			{
				KeepForNextStart(Index);
			}
		}
	}
	WriteStorage();
	FlushStorage();
	CloseBatch();

	bool bResult = false;
	if (bNeedsConfirmation)
	{
		PendingConfirmation = FPendingConfirmation{GetTimeSeconds() + Config.ConfirmationTimeoutSeconds,
			Starter ? Starter->AsWeak() : TWeakPtr<FNorvaSettingsPlayerView>()};
		OnConfirmationStarted.Broadcast(Config.ConfirmationTimeoutSeconds, Starter);
		bResult = true;
	}
	else if ((bChangeTakenBack || bLeftConfirmation) && PendingConfirmation)
	{
		if (AnyRevertValue())
		{
			if (bUnconfirmedWritten)
			{
				WriteUnconfirmed();
			}
		}
		else
		{
			if (ClearUnconfirmed())
			{
				FlushStorage();
			}
			// Every change taken back is a revert; values that left by being applied and stored are kept.
			EndConfirmation(bChangeTakenBack ? ENorvaSettingsConfirmationResult::Reverted : ENorvaSettingsConfirmationResult::Confirmed);
		}
	}

	PruneChangedEntries();
	OnSettingsApplied.Broadcast(IsRestartRequired());
	return bResult;
}

void FNorvaSettingsModel::KeepForNextStart(int32 Index)
{
	UNorvaSetting* Setting = Settings[Index];
	FNorvaSettingsModelEntry& Entry = Entries[Index];
	UNorvaSettingBinding* Binding = Setting->GetBinding();
	if (!Binding || !IsSavedElsewhere(Index))
	{
		Entry.Running = Entry.Value;
		NoteChange(Index);
		CallValueSaved(Index, Entry.Running);
		return;
	}
	if (Binding->CanKeepValueForNextStart())
	{
		const bool bKept = Binding->CallStoreValueForNextStart(MakeContext(), Entry.Value);
		AddBindingToFinish(Binding);
		// What the binding could not keep, the framework's own file carries to the next start.
		Entry.bKeepInStorage = !bKept && Entry.Value != Entry.Applied;
		Entry.Running = Entry.Value;
		NoteChange(Index);
		return;
	}
	NorvaSettingsCore::ReportSetupProblem(Setting, EMessageSeverity::Error,
		FText::Format(NSLOCTEXT("NorvaSettingsModel", "NextStartUnsupported",
						  "Norva Settings: '{0}' needs a restart, but its binding saves the value itself and cannot keep a value until the next "
						  "start, so the change was not kept."),
			Setting->GetDisplayNameOrTag()),
		NSLOCTEXT("NorvaSettingsModel", "NextStartUnsupportedFix",
			"Set the setting's Apply Mode to On Apply or Immediate, or use a binding that can keep values for the next start. Validate the "
			"collection asset to see every problem."));
	Entry.Value = Entry.Running;
	NoteChange(Index);
	BroadcastSettingChanged(Index);
}

void FNorvaSettingsModel::WriteUnconfirmed()
{
	if (!Storage)
	{
		return;
	}
	TMap<FName, FString> Section = LeftoverUnconfirmedValues;
	for (const int32 Index : SortedRevertEntries())
	{
		const UNorvaSetting* Setting = ValueSettingAt(Index);
		if (Setting && IsSavedElsewhere(Index))
		{
			Section.Add(Setting->Tag.GetTagName(), Entries[Index].RevertValue.GetValue());
		}
	}
	Storage->WriteSection(Config.StorageKey.ToUnconfirmed(), Section);
	FlushStorage();
	bUnconfirmedWritten = true;
}

bool FNorvaSettingsModel::ClearUnconfirmed()
{
	if (!bUnconfirmedWritten || !Storage)
	{
		return false;
	}
	Storage->WriteSection(Config.StorageKey.ToUnconfirmed(), LeftoverUnconfirmedValues);
	bUnconfirmedWritten = false;
	return true;
}

bool FNorvaSettingsModel::Confirm()
{
	if (!PendingConfirmation)
	{
		return false;
	}
	for (const int32 Index : SortedRevertEntries())
	{
		FNorvaSettingsModelEntry& Entry = Entries[Index];
		if (!ValueSettingAt(Index))
		{
			continue;
		}
		Entry.Running = Entry.Applied;
		DropRevertValue(Index);
		NoteChange(Index);
		CallValueSaved(Index, Entry.Running);
	}
	ClearUnconfirmed();
	WriteStorage();
	FlushStorage();
	EndConfirmation(ENorvaSettingsConfirmationResult::Confirmed);
	return true;
}

bool FNorvaSettingsModel::Revert(ENorvaSettingsConfirmationResult Result)
{
	if (!PendingConfirmation)
	{
		return false;
	}
	OpenBatch();
	for (const int32 Index : SortedRevertEntries())
	{
		FNorvaSettingsModelEntry& Entry = Entries[Index];
		if (!ValueSettingAt(Index) || !Entry.RevertValue.IsSet())
		{
			continue;
		}
		const FString Previous = Entry.RevertValue.GetValue();
		DropRevertValue(Index);
		ApplyToBinding(Index, Previous);
		Entry.Applied = Previous;
		// The engine shows the previous value now, whatever was being previewed.
		Entry.bLivePreview = false;
		NoteChange(Index);
		if (Entry.Value != Previous)
		{
			Entry.Value = Previous;
			BroadcastSettingChanged(Index);
		}
	}
	CloseBatch();
	PruneChangedEntries();
	if (ClearUnconfirmed())
	{
		FlushStorage();
	}
	EndConfirmation(Result);
	return true;
}

void FNorvaSettingsModel::EndConfirmation(ENorvaSettingsConfirmationResult Result)
{
	for (const int32 Index : SortedRevertEntries())
	{
		DropRevertValue(Index);
	}
	// A view destroyed meanwhile is announced as none, never as a dangling address.
	FNorvaSettingsPlayerView* FormerStarter = GetConfirmationStarter();
	PendingConfirmation.Reset();
	OnConfirmationEnded.Broadcast(Result, FormerStarter);
}

void FNorvaSettingsModel::SetRevertValue(int32 Index, const FString& Value)
{
	if (!Entries[Index].RevertValue.IsSet())
	{
		RevertEntries.Add(Index);
	}
	Entries[Index].RevertValue = Value;
}

void FNorvaSettingsModel::DropRevertValue(int32 Index)
{
	if (Entries[Index].RevertValue.IsSet())
	{
		Entries[Index].RevertValue.Reset();
		RevertEntries.RemoveSingle(Index);
	}
}

TArray<int32> FNorvaSettingsModel::SortedRevertEntries() const
{
	TArray<int32> Sorted = RevertEntries;
	Algo::Sort(Sorted);
	return Sorted;
}

float FNorvaSettingsModel::GetConfirmationSecondsRemaining() const
{
	if (!PendingConfirmation)
	{
		return 0.0f;
	}
	return float(FMath::Max(0.0, PendingConfirmation->Deadline - GetTimeSeconds()));
}

void FNorvaSettingsModel::GetSettingsAwaitingConfirmation(TArray<FNorvaSettingsAwaitingConfirmation>& OutRows) const
{
	for (const int32 Index : SortedRevertEntries())
	{
		const UNorvaSetting* Setting = ValueSettingAt(Index);
		const FNorvaSettingsModelEntry& Entry = Entries[Index];
		if (!Setting)
		{
			continue;
		}
		FNorvaSettingsAwaitingConfirmation Row;
		Row.SettingTag = Setting->Tag;
		Row.PreviousValue = Entry.RevertValue.GetValue();
		Row.NewValue = Entry.Applied;
		OutRows.Add(MoveTemp(Row));
	}
}

// ---------------------------------------------------------------------------
// FNorvaSettingsModelWatcher

FNorvaSettingsModelWatcher::FNorvaSettingsModelWatcher(FNorvaSettingsModel& InModel)
	: Model(InModel)
{
	StartedListener = Model.OnConfirmationStarted.AddLambda([this](float, FNorvaSettingsPlayerView*) { Start(); });
	EndedListener = Model.OnConfirmationEnded.AddLambda([this](ENorvaSettingsConfirmationResult, FNorvaSettingsPlayerView*) { Stop(); });
	if (Model.IsConfirmationPending())
	{
		Start();
	}
}

FNorvaSettingsModelWatcher::~FNorvaSettingsModelWatcher()
{
	Model.OnConfirmationStarted.Remove(StartedListener);
	Model.OnConfirmationEnded.Remove(EndedListener);
	Stop();
}

void FNorvaSettingsModelWatcher::Start()
{
	if (TickerHandle.IsValid())
	{
		return;
	}
	TickerHandle = FTSTicker::GetCoreTicker().AddTicker(TEXT("NorvaSettingsModelWatcher"), 0.0f, [this](float) { return Tick(); });
}

void FNorvaSettingsModelWatcher::Stop()
{
	if (TickerHandle.IsValid())
	{
		FTSTicker::RemoveTicker(TickerHandle);
	}
	TickerHandle.Reset();
}

bool FNorvaSettingsModelWatcher::Tick()
{
	if (!Model.IsConfirmationPending())
	{
		TickerHandle.Reset();
		return false;
	}
	// The platform's real-time clock: the countdown goes on while the game is paused or slowed.
	if (Model.GetTimeSeconds() >= Model.GetConfirmationDeadline())
	{
		Model.Revert(ENorvaSettingsConfirmationResult::TimedOut);
	}
	const bool bStillPending = Model.IsConfirmationPending();
	if (!bStillPending)
	{
		TickerHandle.Reset();
	}
	return bStillPending;
}
