/*
 * Keeps a short history, per player, of setting and key changes stamped by engine frame, so that a
 * note on a recorded event can say what happened at that frame. Delegates on each player's view
 * and controls fill the tracks, and the lookups read them by frame; a lookup that comes before the
 * matching notice takes the batch itself and flags it, so that the notice does not take it again.
 * Screen and focus changes go another way: they request one refresh on the core ticker, which
 * updates the last focused setting per player and broadcasts only on a difference. Start makes the
 * subscriptions and Stop has to run to undo them, since most are held as handles or weak
 * references here.
 */
#include "NorvaLabSettingsCardSource.h"

#include "NorvaLabSettingsCardCatalog.h"
#include "NorvaLabSettingsEventNotes.h"
#include "NorvaLabSettingsNoteContext.h"
#include "NorvaLabSettingsValueNotes.h"

#include "Bindings/NorvaSettingAccessibilityBindings.h"
#include "Bindings/NorvaSettingCalibrationBindings.h"
#include "Calibration/NorvaSettingsCalibrationScreen.h"
#include "Controls/NorvaSettingsControls.h"
#include "Definitions/NorvaSetting.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Events/NorvaLabEventSubsystem.h"
#include "Framework/Application/SlateApplication.h"
#include "FirstLaunch/NorvaSettingsFirstLaunchScreen.h"
#include "FirstLaunch/NorvaSettingsFirstLaunchSubsystem.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "Model/NorvaSettingsModel.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Network/NorvaSettingsServerValues.h"
#include "NorvaSettingsUISubsystem.h"
#include "Performance/NorvaSettingsPerformanceSubsystem.h"
#include "Rows/NorvaSettingsRow.h"
#include "Screen/NorvaSettingsScreen.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Subsystems/NorvaSettingsSharedSubsystem.h"
#include "Subsystems/NorvaSettingsSubsystem.h"

#define LOCTEXT_NAMESPACE "NorvaLabSettingsCardSource"

namespace
{
// Entries are appended oldest first, so trimming takes from the front: with 10 entries and a Max
// of 8, the first two go. Pointers into the array do not survive the call.
template <class T>
void KeepLast(TArray<T>& Entries, int32 Max)
{
	if (Entries.Num() > Max)
	{
		Entries.RemoveAt(0, Entries.Num() - Max);
	}
}

// Entries are compared by the object they resolve to, so one whose object has died matches no live
// object and simply stays in the list. Callers pass a non-null object.
template <class T>
void AddUniqueWeak(TArray<TWeakObjectPtr<T>>& List, T* Object)
{
	if (!List.ContainsByPredicate([Object](const TWeakObjectPtr<T>& Entry) { return Entry.Get() == Object; }))
	{
		List.Add(Object);
	}
}

/** The newest entry stamped at or before the frame; null when every kept entry is newer. */
template <class T>
const T* FindInEffectAt(const TArray<T>& Entries, uint64 Frame)
{
	// Walking backwards works because entries are appended in rising frame order: with frames 10,
	// 14 and 20 kept, frame 17 finds 14 and frame 9 finds nothing. The result points into the
	// array, so it must be used before the array changes.
	for (int32 Index = Entries.Num() - 1; Index >= 0; --Index)
	{
		if (Entries[Index].Frame <= Frame)
		{
			return &Entries[Index];
		}
	}
	return nullptr;
}

// A missing subsystem or missing controls gives an empty list, which RecordKeyBatch takes as
// having no earlier rows to compare with.
TArray<FNorvaSettingsControlRow> ReadControlRows(const UNorvaSettingsSubsystem* Subsystem)
{
	const FNorvaSettingsControls* Controls = Subsystem ? Subsystem->GetControls() : nullptr;
	return Controls ? Controls->GetControlRows(false) : TArray<FNorvaSettingsControlRow>();
}

// A calibration screen takes its title from the setting that leads to it: the first one in the
// collection whose binding matches. The text is empty when there is no collection or no match.
FText GetCalibrationTitle(const UNorvaSettingsCalibrationScreen* Screen, const FNorvaSettingsPlayerView& View)
{
	const UNorvaSettingsCollection* Collection = View.GetCollection();
	if (!Collection)
	{
		return FText();
	}
	const bool bFirstLaunch = Screen->IsA<UNorvaSettingsFirstLaunchScreen>();
	for (const UNorvaSetting* Setting : Collection->GetAllSettings())
	{
		const UNorvaSettingBinding* Binding = Setting->GetBinding();
		if (!Binding)
		{
			continue;
		}
		// A first launch screen is matched by binding class alone, while other screens must also
		// agree on the calibration kind. The class test has to stay ahead of the cast, which does
		// no check of its own.
		if (bFirstLaunch ? Binding->IsA<UNorvaSettingAccessibilitySetupBinding>()
						 : (Binding->IsA<UNorvaSettingCalibrationBinding>() &&
							   static_cast<const UNorvaSettingCalibrationBinding*>(Binding)->GetCalibration() == Screen->GetCalibrationKind()))
		{
			return View.GetDisplayName(Setting);
		}
	}
	return FText();
}
} // namespace

// ---------------------------------------------------------------------------
// Start and stop

UGameInstance* UNorvaLabSettingsCardSource::GetGameInstance() const { return GetTypedOuter<UGameInstance>(); }

// Looks at the direct outer only, unlike GetGameInstance, which climbs the whole outer chain; an
// outer of another class gives null.
UNorvaLabEventSubsystem* UNorvaLabSettingsCardSource::GetEventSubsystem() const { return Cast<UNorvaLabEventSubsystem>(GetOuter()); }

void UNorvaLabSettingsCardSource::Start()
{
	TWeakObjectPtr<UNorvaLabEventSubsystem> WeakEvents = GetEventSubsystem();
	// Records are stamped with the engine's frame counter, so a note finds what happened at its record's frame.
	FrameSource = [WeakEvents]() -> uint64 { return GFrameCounter; };
	if (UGameInstance* GameInstance = GetGameInstance())
	{
		LocalPlayerAddedHandle = GameInstance->OnLocalPlayerAddedEvent.AddUObject(this, &UNorvaLabSettingsCardSource::AddPlayer);
		// The list is copied, so a change to the game instance's own list during the loop cannot
		// disturb it. Players who joined before Start are covered here, later ones by the delegate
		// above.
		const TArray<ULocalPlayer*> Players = GameInstance->GetLocalPlayers();
		for (ULocalPlayer* Player : Players)
		{
			AddPlayer(Player);
		}
	}
	if (UNorvaLabEventSubsystem* Events = WeakEvents.Get())
	{
		EventRecordedHandle = Events->OnEventRecorded.AddUObject(this, &UNorvaLabSettingsCardSource::HandleEventRecorded);
	}
	// Slate does not run in every process, a dedicated server for one, and FSlateApplication::Get
	// must not be called without it.
	if (FSlateApplication::IsInitialized())
	{
		TWeakObjectPtr<UNorvaLabSettingsCardSource> WeakThis(this);
		// A lambda binding is not tied to this object's lifetime, hence the weak capture; Stop
		// removes it by its handle.
		FocusChangingHandle = FSlateApplication::Get().OnFocusChanging().AddLambda(
			[WeakThis](const FFocusEvent&, const FWeakWidgetPath&, const TSharedPtr<SWidget>&, const FWidgetPath&, const TSharedPtr<SWidget>&) {
				if (UNorvaLabSettingsCardSource* This = WeakThis.Get())
				{
					// The notice arrives while focus is still moving, so the focused row is read
					// on a later tick and not here.
					This->ScheduleRefresh();
				}
			});
	}
}

// Undoes what Start and later calls of AddPlayer and WatchObject bound. Players and screens may
// have gone before this runs, so each weak entry is checked before it is used.
void UNorvaLabSettingsCardSource::Stop()
{
	if (FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().OnFocusChanging().Remove(FocusChangingHandle);
	}
	FocusChangingHandle.Reset();
	if (UGameInstance* GameInstance = GetGameInstance())
	{
		GameInstance->OnLocalPlayerAddedEvent.Remove(LocalPlayerAddedHandle);
	}
	LocalPlayerAddedHandle.Reset();
	if (UNorvaLabEventSubsystem* Events = GetEventSubsystem())
	{
		Events->OnEventRecorded.Remove(EventRecordedHandle);
	}
	EventRecordedHandle.Reset();
	for (const TWeakObjectPtr<UNorvaSettingsCoreUIStackSubsystem>& Stack : ScreenStacks)
	{
		if (Stack.IsValid())
		{
			Stack->OnScreenOpened.RemoveDynamic(this, &UNorvaLabSettingsCardSource::HandleScreenOpened);
			Stack->OnScreenClosed.RemoveDynamic(this, &UNorvaLabSettingsCardSource::HandleScreenEvent);
		}
	}
	ScreenStacks.Empty();
	for (const TWeakObjectPtr<UNorvaSettingsSubsystem>& Subsystem : SettingsSubsystems)
	{
		if (Subsystem.IsValid())
		{
			Subsystem->OnServerValuesChanged.RemoveDynamic(this, &UNorvaLabSettingsCardSource::HandleServerValuesChanged);
		}
	}
	SettingsSubsystems.Empty();
	// WatchedObjects lists only what this source itself put under watch, so watches set up by
	// others are left in place.
	if (UNorvaLabEventSubsystem* Events = GetEventSubsystem())
	{
		for (const TWeakObjectPtr<UObject>& Object : WatchedObjects)
		{
			if (Object.IsValid())
			{
				Events->Unwatch(Object.Get());
			}
		}
	}
	WatchedObjects.Empty();
	// A refresh that is still waiting is cancelled, or it would run after Stop and fill the focus
	// list again.
	FTSTicker::RemoveTicker(RefreshTicker);
	RefreshTicker.Reset();
	// The delegate handles live in the tracks, so they must be used for unbinding before the
	// tracks are emptied.
	for (TUniquePtr<FNorvaLabSettingsPlayerTrack>& Track : Tracks)
	{
		UnbindTrack(*Track);
	}
	Tracks.Empty();
	CalibrationScreens.Empty();
	Focus.Empty();
}

void UNorvaLabSettingsCardSource::UnbindTrack(FNorvaLabSettingsPlayerTrack& Track)
{
	// Once the subsystem is gone, its view and controls can no longer be reached through it, so
	// there is nothing to remove the handles from.
	UNorvaSettingsSubsystem* Subsystem = Track.Subsystem.Get();
	if (!Subsystem)
	{
		return;
	}
	if (FNorvaSettingsPlayerView* View = Subsystem->GetPlayerView())
	{
		View->OnSettingChanged.Remove(Track.ValueChangedHandle);
		View->OnSettingsApplied.Remove(Track.AppliedHandle);
		View->OnConfirmationStarted.Remove(Track.ConfirmationStartedHandle);
	}
	if (FNorvaSettingsControls* Controls = Subsystem->GetControls())
	{
		Controls->OnChanged.Remove(Track.ControlsChangedHandle);
	}
}

// Can run more than once for the same player: the dynamic bindings and list entries are unique,
// EnsureTrack returns the track it has, and WatchObject skips what is already watched.
void UNorvaLabSettingsCardSource::AddPlayer(ULocalPlayer* Player)
{
	if (!Player)
	{
		return;
	}
	// The server-values binding is made even when EnsureTrack gives no track because the view is
	// not there yet; the track then follows from a later record or lookup.
	if (UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(Player))
	{
		EnsureTrack(Settings);
		Settings->OnServerValuesChanged.AddUniqueDynamic(this, &UNorvaLabSettingsCardSource::HandleServerValuesChanged);
		AddUniqueWeak(SettingsSubsystems, Settings);
	}
	if (UNorvaSettingsCoreUIStackSubsystem* Stack = UNorvaSettingsCoreUIStackSubsystem::Get(Player))
	{
		Stack->OnScreenOpened.AddUniqueDynamic(this, &UNorvaLabSettingsCardSource::HandleScreenOpened);
		Stack->OnScreenClosed.AddUniqueDynamic(this, &UNorvaLabSettingsCardSource::HandleScreenEvent);
		AddUniqueWeak(ScreenStacks, Stack);
	}
	if (const UGameInstance* GameInstance = GetGameInstance())
	{
		// These two subsystems belong to the game instance and not to one player, so they are
		// watched with INDEX_NONE as the player index.
		WatchObject(UNorvaSettingsPerformanceSubsystem::Get(GameInstance), INDEX_NONE, UNorvaSettingsPerformanceSubsystem::StaticClass());
		WatchObject(UNorvaSettingsFirstLaunchSubsystem::Get(GameInstance), INDEX_NONE, UNorvaSettingsFirstLaunchSubsystem::StaticClass());
	}
	WatchServerValues();
}

void UNorvaLabSettingsCardSource::HandleEventRecorded(const FNorvaLabEventRecord& Record)
{
	// A record from the settings subsystem is a cheap moment to retry a track, or a controls
	// binding, that was not possible when the player was added. Sources of other classes cast to
	// null and are passed over.
	if (UNorvaSettingsSubsystem* Settings = Cast<UNorvaSettingsSubsystem>(Record.Source.Get()))
	{
		EnsureTrack(Settings);
	}
}

void UNorvaLabSettingsCardSource::AddPlayerObjects(ULocalPlayer* Player, TArray<UObject*>& OutObjects)
{
	if (UNorvaSettingsSubsystem* Settings = Player ? UNorvaSettingsSubsystem::Get(Player) : nullptr)
	{
		OutObjects.Add(Settings);
	}
}

void UNorvaLabSettingsCardSource::AddCards(TArray<FNorvaLabCard>& Catalog) { NorvaLabSettings::AddFrameworkCards(Catalog); }

// ---------------------------------------------------------------------------
// Watching

void UNorvaLabSettingsCardSource::WatchObject(UObject* Object, int32 PlayerIndex, UClass* Class)
{
	UNorvaLabEventSubsystem* Events = GetEventSubsystem();
	// An object someone else already watches is not added to WatchedObjects either, so Stop will
	// not end that watch.
	if (!Object || !Events || Events->IsWatched(Object))
	{
		return;
	}
	// Dead entries are dropped on each new watch, which keeps the list from growing as calibration
	// screens come and go.
	WatchedObjects.RemoveAll([](const TWeakObjectPtr<UObject>& Entry) { return !Entry.IsValid(); });
	// The object is remembered only when Watch reports more than zero; otherwise Stop has nothing
	// to undo for it.
	if (Events->Watch(Object, PlayerIndex, Class) > 0)
	{
		WatchedObjects.Add(Object);
	}
}

void UNorvaLabSettingsCardSource::WatchServerValues()
{
	const UGameInstance* GameInstance = GetGameInstance();
	if (!GameInstance)
	{
		return;
	}
	const TArray<ULocalPlayer*> Players = GameInstance->GetLocalPlayers();
	// The player's position in the list serves as the index for the watch. A missing player,
	// controller, state or component ends up as null, which WatchObject ignores.
	for (int32 Index = 0; Index < Players.Num(); ++Index)
	{
		APlayerController* Controller = Players[Index] ? Players[Index]->PlayerController.Get() : nullptr;
		APlayerState* State = Controller ? Controller->GetPlayerState<APlayerState>() : nullptr;
		// Player states replicate late: this runs again on every server-values notice.
		WatchObject(State ? UNorvaSettingsServerValuesComponent::FindForPlayerState(State) : nullptr, Index,
			UNorvaSettingsServerValuesComponent::StaticClass());
	}
}

void UNorvaLabSettingsCardSource::HandleServerValuesChanged() { WatchServerValues(); }

// ---------------------------------------------------------------------------
// Tracks

FNorvaLabSettingsPlayerTrack* UNorvaLabSettingsCardSource::FindTrackMutable(const UNorvaSettingsSubsystem* Subsystem) const
{
	// The method is const yet hands out a track that can be changed: the constness of the array
	// does not reach through the unique pointers.
	for (const TUniquePtr<FNorvaLabSettingsPlayerTrack>& Track : Tracks)
	{
		// The null test matters, because a track whose subsystem has died also resolves to null
		// and would otherwise match a null argument.
		if (Subsystem && Track->Subsystem.Get() == Subsystem)
		{
			return Track.Get();
		}
	}
	return nullptr;
}

const FNorvaLabSettingsPlayerTrack* UNorvaLabSettingsCardSource::FindTrack(const UNorvaSettingsSubsystem* Subsystem) const
{
	return FindTrackMutable(Subsystem);
}

FNorvaLabSettingsPlayerTrack* UNorvaLabSettingsCardSource::EnsureTrack(UNorvaSettingsSubsystem* Subsystem) const
{
	FNorvaSettingsPlayerView* View = Subsystem ? Subsystem->GetPlayerView() : nullptr;
	if (FNorvaLabSettingsPlayerTrack* Existing = FindTrackMutable(Subsystem))
	{
		// Controls can appear later than the view, so each call for a known player tries this
		// binding again.
		EnsureControlsBinding(*Existing);
		return Existing;
	}
	// The view appears once the player's settings are ready; a later record or note lookup makes the track then.
	if (!View)
	{
		return nullptr;
	}
	TUniquePtr<FNorvaLabSettingsPlayerTrack> Made = MakeUnique<FNorvaLabSettingsPlayerTrack>();
	FNorvaLabSettingsPlayerTrack& Track = *Made;
	Track.Subsystem = Subsystem;
	// The track lives on the heap, so the Track reference stays good when the array grows and
	// moves its unique pointers.
	Tracks.Add(MoveTemp(Made));

	// The lambdas below hold weak pointers and look the track up on each call, not a reference to
	// it, because Stop can destroy the track.
	TWeakObjectPtr<const UNorvaLabSettingsCardSource> WeakThis(this);
	TWeakObjectPtr<UNorvaSettingsSubsystem> WeakSubsystem(Subsystem);
	Track.ValueChangedHandle = View->OnSettingChanged.AddLambda([WeakThis, WeakSubsystem](UNorvaSetting* Setting, const FString&) {
		const UNorvaLabSettingsCardSource* This = WeakThis.Get();
		UNorvaSettingsSubsystem* Settings = WeakSubsystem.Get();
		FNorvaLabSettingsPlayerTrack* Found = This && Settings ? This->FindTrackMutable(Settings) : nullptr;
		const FNorvaSettingsPlayerView* PlayerView = Settings ? Settings->GetPlayerView() : nullptr;
		if (!Found || !PlayerView || !Setting)
		{
			return;
		}
		// A change that still waits for an apply is only parked here. Changed at frame 100 and
		// applied at frame 160, its tag belongs to the batch of frame 160 and is never counted as
		// a change at frame 100.
		if (NorvaSettingsUI::HasPendingChange(*PlayerView, Setting))
		{
			Found->PendingTags.AddUnique(Setting->Tag);
			return;
		}
		// The value is no longer pending, whether it took effect at once or the difference went
		// away, so the tag moves to the changes of this frame. RecordApplyBatch picks it up from
		// there if an apply falls in the same frame.
		Found->PendingTags.Remove(Setting->Tag);
		Found->TagChanges.Add({This->GetFrame(), Setting->Tag});
		KeepLast(Found->TagChanges, FNorvaLabSettingsPlayerTrack::MaxTagChanges);
	});
	Track.AppliedHandle = View->OnSettingsApplied.AddLambda([WeakThis, WeakSubsystem](bool) {
		const UNorvaLabSettingsCardSource* This = WeakThis.Get();
		FNorvaLabSettingsPlayerTrack* Found = This ? This->FindTrackMutable(WeakSubsystem.Get()) : nullptr;
		if (!Found)
		{
			return;
		}
		const uint64 Now = This->GetFrame();
		// True when GetAppliedTags already took this frame's batch. For example, a lookup at frame
		// 200 takes it and sets the flag, and the first notice clears the flag and records
		// nothing; a second notice at frame 200 does record and joins its tags to the batch. A
		// flag left from an older frame fails the frame test, so it suppresses nothing.
		const bool bTaken = Found->bApplyBatchTaken && !Found->ApplyBatches.IsEmpty() && Found->ApplyBatches.Last().Frame == Now;
		Found->bApplyBatchTaken = false;
		if (!bTaken)
		{
			This->RecordApplyBatch(*Found, Now);
		}
	});
	Track.ConfirmationStartedHandle = View->OnConfirmationStarted.AddLambda([WeakThis, WeakSubsystem](float) {
		const UNorvaLabSettingsCardSource* This = WeakThis.Get();
		UNorvaSettingsSubsystem* Settings = WeakSubsystem.Get();
		FNorvaLabSettingsPlayerTrack* Found = This ? This->FindTrackMutable(Settings) : nullptr;
		const FNorvaSettingsPlayerView* PlayerView = Settings ? Settings->GetPlayerView() : nullptr;
		if (!Found || !PlayerView)
		{
			return;
		}
		// The list is copied as the confirmation starts, so a note asked for later does not depend
		// on what is still waiting by then.
		FNorvaLabSettingsAwaitingSnapshot Snapshot;
		Snapshot.Frame = This->GetFrame();
		PlayerView->GetSettingsAwaitingConfirmation(Snapshot.Entries);
		Found->AwaitingSnapshots.Add(MoveTemp(Snapshot));
		KeepLast(Found->AwaitingSnapshots, FNorvaLabSettingsPlayerTrack::MaxBatches);
	});
	EnsureControlsBinding(Track);
	return &Track;
}

void UNorvaLabSettingsCardSource::EnsureControlsBinding(FNorvaLabSettingsPlayerTrack& Track) const
{
	UNorvaSettingsSubsystem* Subsystem = Track.Subsystem.Get();
	FNorvaSettingsControls* Controls = Subsystem ? Subsystem->GetControls() : nullptr;
	// A valid handle means the binding exists, which lets EnsureTrack call this freely without
	// binding twice.
	if (!Controls || Track.ControlsChangedHandle.IsValid())
	{
		return;
	}
	// These rows are the baseline for the first change. Read only when the change is reported,
	// they would already hold the new keys and show no difference.
	Track.ControlRows = ReadControlRows(Subsystem);
	TWeakObjectPtr<const UNorvaLabSettingsCardSource> WeakThis(this);
	TWeakObjectPtr<UNorvaSettingsSubsystem> WeakSubsystem(Subsystem);
	Track.ControlsChangedHandle = Controls->OnChanged.AddLambda([WeakThis, WeakSubsystem]() {
		const UNorvaLabSettingsCardSource* This = WeakThis.Get();
		FNorvaLabSettingsPlayerTrack* Found = This ? This->FindTrackMutable(WeakSubsystem.Get()) : nullptr;
		if (!Found)
		{
			return;
		}
		const uint64 Now = This->GetFrame();
		// The same rule as for applies: a batch that GetKeyChanges took earlier in this frame is
		// not taken again by the first notice after it.
		const bool bTaken = Found->bKeyBatchTaken && !Found->KeyBatches.IsEmpty() && Found->KeyBatches.Last().Frame == Now;
		Found->bKeyBatchTaken = false;
		if (!bTaken)
		{
			This->RecordKeyBatch(*Found, Now);
		}
	});
}

void UNorvaLabSettingsCardSource::RecordApplyBatch(FNorvaLabSettingsPlayerTrack& Track, uint64 Frame) const
{
	// A batch has two sources: parked tags that are no longer pending, and tags that changed
	// directly in this frame. Tags that are still pending stay parked for a later apply.
	const UNorvaSettingsSubsystem* Subsystem = Track.Subsystem.Get();
	const FNorvaSettingsPlayerView* View = Subsystem ? Subsystem->GetPlayerView() : nullptr;
	FNorvaLabSettingsApplyBatch Batch;
	Batch.Frame = Frame;
	// The index moves on only past a tag that stays, because RemoveAt shifts the next tag into the
	// freed place. With A, B and C parked and only B still pending, A goes at index 0, B stays at
	// 0, and C goes at 1, so the batch holds A and C.
	for (int32 Index = 0; Index < Track.PendingTags.Num();)
	{
		const FGameplayTag Tag = Track.PendingTags[Index];
		const UNorvaSetting* Setting = View ? View->FindSetting(Tag) : nullptr;
		// A tag whose setting cannot be found, or any tag when there is no view, counts as settled
		// and leaves the list. The order of the tests keeps the view from being dereferenced when
		// it is null.
		if (!Setting || !NorvaSettingsUI::HasPendingChange(*View, Setting))
		{
			Batch.Tags.Add(Tag);
			Track.PendingTags.RemoveAt(Index);
			continue;
		}
		++Index;
	}
	for (const FNorvaLabSettingsTagChange& Change : Track.TagChanges)
	{
		if (Change.Frame == Frame)
		{
			Batch.Tags.AddUnique(Change.Tag);
		}
	}
	// A second apply in the frame joins the frame's batch: the frame's one record names both applies' settings.
	if (!Track.ApplyBatches.IsEmpty() && Track.ApplyBatches.Last().Frame == Frame)
	{
		for (const FGameplayTag& Tag : Batch.Tags)
		{
			Track.ApplyBatches.Last().Tags.AddUnique(Tag);
		}
		return;
	}
	// Stored even when it has no tags, so that a lookup for this frame does not fall back to the
	// tags of an older apply.
	Track.ApplyBatches.Add(MoveTemp(Batch));
	KeepLast(Track.ApplyBatches, FNorvaLabSettingsPlayerTrack::MaxBatches);
}

void UNorvaLabSettingsCardSource::RecordKeyBatch(FNorvaLabSettingsPlayerTrack& Track, uint64 Frame) const
{
	// Changes are found by comparing the current rows with those kept from the last time, matched
	// by mapping name, since the controls' notice carries no details.
	TArray<FNorvaSettingsControlRow> Current = ReadControlRows(Track.Subsystem.Get());
	FNorvaLabSettingsKeyBatch Batch;
	Batch.Frame = Frame;
	// With no earlier rows, each key would look new, so this pass reports nothing and only sets
	// the baseline further down.
	if (!Track.ControlRows.IsEmpty())
	{
		for (const FNorvaSettingsControlRow& Row : Current)
		{
			const FNorvaSettingsControlRow* Old =
				Track.ControlRows.FindByPredicate([&Row](const FNorvaSettingsControlRow& Entry) { return Entry.MappingName == Row.MappingName; });
			// A mapping that was not there before has no old key to compare with, so its arrival
			// is not reported as a change.
			if (!Old)
			{
				continue;
			}
			// The two slots are compared separately, so one row can give up to two changes. If the
			// keyboard key goes from Space to F and the gamepad key stays, only F is reported.
			if (Row.KeyboardMouse.CurrentKey.GetFName() != Old->KeyboardMouse.CurrentKey.GetFName())
			{
				Batch.Changes.Add({Row.DisplayName, Row.KeyboardMouse.CurrentKey});
			}
			if (Row.Gamepad.CurrentKey.GetFName() != Old->Gamepad.CurrentKey.GetFName())
			{
				Batch.Changes.Add({Row.DisplayName, Row.Gamepad.CurrentKey});
			}
		}
	}
	// The baseline moves forward before the early return below, so that the next comparison starts
	// from these rows. The move has to come after the loop, which still reads them.
	Track.ControlRows = MoveTemp(Current);
	// A second change in the frame joins the frame's batch; a slot that moved again shows its newest key.
	if (!Track.KeyBatches.IsEmpty() && Track.KeyBatches.Last().Frame == Frame)
	{
		TArray<FNorvaLabSettingsKeyChange>& Joined = Track.KeyBatches.Last().Changes;
		for (const FNorvaLabSettingsKeyChange& Change : Batch.Changes)
		{
			// A slot is recognised by its shown name and by whether its key is a gamepad key.
			// Moved from Space to F and then to G within one frame, the slot ends as a single
			// change to G.
			FNorvaLabSettingsKeyChange* Same = Joined.FindByPredicate([&Change](const FNorvaLabSettingsKeyChange& Entry) {
				return Entry.DisplayName.EqualTo(Change.DisplayName) && Entry.Key.IsGamepadKey() == Change.Key.IsGamepadKey();
			});
			if (Same)
			{
				Same->Key = Change.Key;
			}
			else
			{
				Joined.Add(Change);
			}
		}
		return;
	}
	Track.KeyBatches.Add(MoveTemp(Batch));
	KeepLast(Track.KeyBatches, FNorvaLabSettingsPlayerTrack::MaxBatches);
}

// ---------------------------------------------------------------------------
// History lookups

TArray<FGameplayTag> UNorvaLabSettingsCardSource::GetAppliedTags(const UNorvaSettingsSubsystem* Subsystem, uint64 Frame) const
{
	// The cast is needed because a lookup may have to create the track, and that binds to
	// delegates on the subsystem.
	FNorvaLabSettingsPlayerTrack* Track = EnsureTrack(const_cast<UNorvaSettingsSubsystem*>(Subsystem));
	if (!Track)
	{
		return {};
	}
	// Asked before the view's applied notice: the batch of this frame is made now, once.
	if (Track->ApplyBatches.IsEmpty() || Track->ApplyBatches.Last().Frame < Frame)
	{
		RecordApplyBatch(*Track, Frame);
		// Tells the applied handler that this batch came from a lookup, so that its next notice in
		// this frame does not record it again.
		Track->bApplyBatchTaken = true;
	}
	const FNorvaLabSettingsApplyBatch* Batch = FindInEffectAt(Track->ApplyBatches, Frame);
	// Returned as a copy, since the batch itself can be trimmed from the history by a later apply.
	return Batch ? Batch->Tags : TArray<FGameplayTag>();
}

TArray<FNorvaLabSettingsKeyChange> UNorvaLabSettingsCardSource::GetKeyChanges(const UNorvaSettingsSubsystem* Subsystem, uint64 Frame) const
{
	FNorvaLabSettingsPlayerTrack* Track = EnsureTrack(const_cast<UNorvaSettingsSubsystem*>(Subsystem));
	if (!Track)
	{
		return {};
	}
	// Taken early in the same way as in GetAppliedTags: the rows are compared now, and the flag
	// holds back the controls' next notice in this frame.
	if (Track->KeyBatches.IsEmpty() || Track->KeyBatches.Last().Frame < Frame)
	{
		RecordKeyBatch(*Track, Frame);
		Track->bKeyBatchTaken = true;
	}
	const FNorvaLabSettingsKeyBatch* Batch = FindInEffectAt(Track->KeyBatches, Frame);
	return Batch ? Batch->Changes : TArray<FNorvaLabSettingsKeyChange>();
}

TArray<FNorvaSettingsAwaitingConfirmation> UNorvaLabSettingsCardSource::GetAwaitingAt(const UNorvaSettingsSubsystem* Subsystem, uint64 Frame) const
{
	const FNorvaLabSettingsPlayerTrack* Track = EnsureTrack(const_cast<UNorvaSettingsSubsystem*>(Subsystem));
	// A snapshot stays in effect until a newer one: a confirmation that started at frame 300 also
	// answers for frame 450. It says nothing about whether the wait has ended since.
	const FNorvaLabSettingsAwaitingSnapshot* Snapshot = Track ? FindInEffectAt(Track->AwaitingSnapshots, Frame) : nullptr;
	return Snapshot ? Snapshot->Entries : TArray<FNorvaSettingsAwaitingConfirmation>();
}

TArray<FNorvaSettingsAwaitingConfirmation> UNorvaLabSettingsCardSource::GetAwaitingStartedAt(
	const UNorvaSettingsSubsystem* Subsystem, uint64 Frame) const
{
	const FNorvaLabSettingsPlayerTrack* Track = EnsureTrack(const_cast<UNorvaSettingsSubsystem*>(Subsystem));
	const FNorvaLabSettingsAwaitingSnapshot* Snapshot = Track ? FindInEffectAt(Track->AwaitingSnapshots, Frame) : nullptr;
	// Only a confirmation that started in exactly this frame counts: with a snapshot at 300, frame
	// 300 gives its entries and frame 301 gives none.
	return Snapshot && Snapshot->Frame == Frame ? Snapshot->Entries : TArray<FNorvaSettingsAwaitingConfirmation>();
}

int32 UNorvaLabSettingsCardSource::CountChangedAt(const UNorvaSettingsSubsystem* Subsystem, uint64 Frame) const
{
	const FNorvaLabSettingsPlayerTrack* Track = EnsureTrack(const_cast<UNorvaSettingsSubsystem*>(Subsystem));
	if (!Track)
	{
		return 0;
	}
	// A setting that changes three times in one frame counts once. Changes still waiting for an
	// apply are not in TagChanges, and frames older than the kept history give zero.
	TArray<FGameplayTag> Distinct;
	for (const FNorvaLabSettingsTagChange& Change : Track->TagChanges)
	{
		if (Change.Frame == Frame)
		{
			Distinct.AddUnique(Change.Tag);
		}
	}
	return Distinct.Num();
}

// Screens are held weakly, so the null test keeps a null argument from matching an entry whose
// screen is gone. The result points into the array and is good only until another calibration
// screen is remembered.
const FNorvaLabSettingsCalibrationEntry* UNorvaLabSettingsCardSource::FindCalibrationEntry(const UObject* Screen) const
{
	return CalibrationScreens.FindByPredicate(
		[Screen](const FNorvaLabSettingsCalibrationEntry& Entry) { return Screen && Entry.Screen.Get() == Screen; });
}

// ---------------------------------------------------------------------------
// Screens and focus

void UNorvaLabSettingsCardSource::HandleScreenEvent(UNorvaSettingsCoreUIScreen*) { ScheduleRefresh(); }

void UNorvaLabSettingsCardSource::HandleScreenOpened(UNorvaSettingsCoreUIScreen* Screen)
{
	ScheduleRefresh();
	if (UNorvaSettingsCalibrationScreen* Calibration = Cast<UNorvaSettingsCalibrationScreen>(Screen))
	{
		RememberCalibrationScreen(Calibration);
	}
}

// The tags and the title are copied at opening, so the entry can still be described without asking
// the screen again. The title stays empty when the player's view is not there.
void UNorvaLabSettingsCardSource::RememberCalibrationScreen(UNorvaSettingsCalibrationScreen* Screen)
{
	FNorvaLabSettingsCalibrationEntry Entry;
	Entry.Screen = Screen;
	for (const UNorvaSetting* Setting : Screen->GetCalibratedSettings())
	{
		if (Setting)
		{
			Entry.Tags.Add(Setting->Tag);
		}
	}
	const UNorvaSettingsSubsystem* Settings = Screen->GetPlayerSettings();
	if (const FNorvaSettingsPlayerView* View = Settings ? Settings->GetPlayerView() : nullptr)
	{
		Entry.Title = GetCalibrationTitle(Screen, *View);
	}
	CalibrationScreens.Add(MoveTemp(Entry));
	KeepLast(CalibrationScreens, MaxCalibrationScreens);
	const ULocalPlayer* Owner = Screen->GetOwningLocalPlayerOfWidget();
	// A screen without an owning local player is filed under player 0.
	WatchObject(Screen, Owner ? Owner->GetLocalPlayerIndex() : 0, UNorvaSettingsCalibrationScreen::StaticClass());
}

void UNorvaLabSettingsCardSource::ScheduleRefresh()
{
	// A valid handle means a refresh is already waiting, so a burst of focus and screen events
	// leads to a single one.
	if (RefreshTicker.IsValid())
	{
		return;
	}
	TWeakObjectPtr<UNorvaLabSettingsCardSource> WeakThis(this);
	// With a delay of zero it runs on the core ticker's next tick, and it runs once, since a
	// ticker ends when its function returns false.
	RefreshTicker = FTSTicker::GetCoreTicker().AddTicker(TEXT("NorvaLabSettingsFocusRefresh"), 0.0f, [WeakThis](float) {
		UNorvaLabSettingsCardSource* This = WeakThis.Get();
		return This ? This->RefreshFocus() : false;
	});
}

bool UNorvaLabSettingsCardSource::RefreshFocus()
{
	// Cleared before the work starts, so that a listener of OnCardsChanged that causes another
	// focus change can schedule a new refresh.
	RefreshTicker.Reset();
	const UGameInstance* GameInstance = GetGameInstance();
	if (!GameInstance)
	{
		return false;
	}
	bool bChanged = false;
	const TArray<ULocalPlayer*> Players = GameInstance->GetLocalPlayers();
	for (ULocalPlayer* Player : Players)
	{
		FNorvaLabSettingsFocusEntry* Entry =
			Focus.FindByPredicate([Player](const FNorvaLabSettingsFocusEntry& Candidate) { return Candidate.LocalPlayer.Get() == Player; });
		if (!Entry)
		{
			FNorvaLabSettingsFocusEntry Made;
			Made.LocalPlayer = Player;
			// The entry is fetched by index after Add, because growing the array can move its
			// contents.
			Entry = &Focus[Focus.Add(Made)];
		}
		const UNorvaSetting* Setting = GetFocusedSetting(Player);
		// When focus leaves the settings, the last tag stays and only bLive drops, so GetValueNode
		// can go on showing that setting. Moving from a setting to a button broadcasts once;
		// moving on to another button changes neither field and broadcasts nothing.
		const FGameplayTag Tag = Setting ? Setting->Tag : Entry->Tag;
		const bool bLive = Setting != nullptr;
		if (Tag != Entry->Tag || bLive != Entry->bLive)
		{
			Entry->Tag = Tag;
			Entry->bLive = bLive;
			bChanged = true;
		}
	}
	if (bChanged)
	{
		OnCardsChanged.Broadcast();
	}
	return false;
}

UNorvaSetting* UNorvaLabSettingsCardSource::GetFocusedSetting(const ULocalPlayer* Player)
{
	const UNorvaSettingsUISubsystem* UI = Player ? UNorvaSettingsUISubsystem::Get(Player) : nullptr;
	const UNorvaSettingsScreen* Screen = UI ? UI->GetSettingsScreen() : nullptr;
	const UNorvaSettingsSettingRow* Row = Screen ? Cast<UNorvaSettingsSettingRow>(Screen->GetFocusedRow()) : nullptr;
	UNorvaSetting* Setting = Row ? Row->GetShownSetting() : nullptr;
	// A focused row whose setting holds no value counts as no focus, as there would be nothing to
	// show for it.
	return Setting && Setting->HasValue() ? Setting : nullptr;
}

// ---------------------------------------------------------------------------
// Answers

bool UNorvaLabSettingsCardSource::GetValueNode(ULocalPlayer* Player, FNorvaLabValueNode& OutNode) const
{
	const UNorvaSettingsSubsystem* Settings = Player ? UNorvaSettingsSubsystem::Get(Player) : nullptr;
	const FNorvaSettingsPlayerView* View = Settings ? Settings->GetPlayerView() : nullptr;
	if (!View)
	{
		return false;
	}
	// Focus is read directly, so the answer is right even before the ticker has run; the stored
	// entry serves only when no setting has focus now.
	const UNorvaSetting* Setting = GetFocusedSetting(Player);
	const bool bLive = Setting != nullptr;
	if (!Setting)
	{
		const FNorvaLabSettingsFocusEntry* Entry =
			Focus.FindByPredicate([Player](const FNorvaLabSettingsFocusEntry& Candidate) { return Candidate.LocalPlayer.Get() == Player; });
		Setting = Entry && Entry->Tag.IsValid() ? View->FindSetting(Entry->Tag) : nullptr;
		if (!Setting)
		{
			return false;
		}
	}
	FString Value;
	View->GetValue(Setting, Value);
	TArray<FNorvaSettingOption> Options;
	View->GetOptions(Setting, Options);
	// Value comes from the view and can still be waiting for an apply, while Applied comes from
	// the model. Without a model for the setting, the two are the same.
	FString Applied = Value;
	if (const FNorvaSettingsModel* Model = View->FindModelForSetting(Setting))
	{
		// Emptied first, so that the view's value does not pass for the applied one if the model
		// fills nothing in.
		Applied.Empty();
		Model->GetAppliedValue(Setting, Applied);
	}

	OutNode.Owner = UNorvaSettingsSubsystem::StaticClass()->GetFName();
	OutNode.Member = FName(TEXT("GetValue"));
	OutNode.Pins.Empty();
	FNorvaLabPin TagPin;
	TagPin.Name = FName(TEXT("SettingTag"));
	TagPin.Family = ENorvaLabPinFamily::Struct;
	TagPin.Value = Setting->Tag.ToString();
	TagPin.bInput = true;
	OutNode.Pins.Add(TagPin);
	FNorvaLabPin ReturnPin;
	ReturnPin.Name = FName(TEXT("ReturnValue"));
	ReturnPin.Family = ENorvaLabPinFamily::String;
	// The quotes mark the result as a string: a value of 90 is shown as "90".
	ReturnPin.Value = FString(TEXT("\"")) + Value + TEXT("\"");
	ReturnPin.bInput = false;
	OutNode.Pins.Add(ReturnPin);
	// Current shows the applied value and Pending the waiting one. With 60 applied and 120 picked,
	// Current is from 60, Pending is from 120, and the return pin shows 120; with nothing waiting,
	// Pending is empty.
	OutNode.Current = Setting->GetValueDisplayText(Applied, Options);
	OutNode.Pending = NorvaSettingsUI::HasPendingChange(*View, Setting) ? Setting->GetValueDisplayText(Value, Options) : FText();
	OutNode.Default = Setting->GetValueDisplayText(View->GetDefaultValue(Setting), Options);
	OutNode.ScopeLine = NorvaLabSettingsValueNotes::GetScopeLine(Setting);
	OutNode.bLive = bLive;
	return true;
}

bool UNorvaLabSettingsCardSource::GetEventNotes(const FNorvaLabEventRecord& Record, FNorvaLabCardNotes& OutNotes) const
{
	UNorvaSettingsSubsystem* Settings = Cast<UNorvaSettingsSubsystem>(Record.Source.Get());
	const UGameInstance* GameInstance = GetGameInstance();
	// Records from other watched objects carry no settings subsystem, so the player index of the
	// record leads to one.
	if (!Settings)
	{
		// Anything below 1 means the first player, so INDEX_NONE from a subsystem of the game
		// instance becomes 0, while an index of 2 stays 2.
		const ULocalPlayer* Player = GameInstance ? GameInstance->GetLocalPlayerByIndex(Record.PlayerIndex < 1 ? 0 : Record.PlayerIndex) : nullptr;
		Settings = Player ? UNorvaSettingsSubsystem::Get(Player) : nullptr;
	}
	if (!Settings)
	{
		return false;
	}
	// A view or controls that appeared after the player joined get their track now.
	EnsureTrack(Settings);
	FNorvaLabSettingsNoteContext Context;
	Context.SettingsSubsystem = Settings;
	Context.LocalPlayer = Cast<ULocalPlayer>(Settings->GetOuter());
	const UNorvaSettingsSharedSubsystem* Shared = GameInstance ? UNorvaSettingsSharedSubsystem::Get(GameInstance) : nullptr;
	Context.Storage = Shared ? Shared->GetStorage() : nullptr;
	// Gives the note handler the history lookups of this class, which it can ask with the frame of
	// its record.
	Context.Tracks = this;
	const FNorvaLabSettingsEventNote* Note = NorvaLabSettings::FindEventNote(Record.Owner, Record.Member);
	// The result is false when the event has no note, when its note has no handler, or when the
	// handler itself declines.
	return Note && Note->Handler && Note->Handler(Record, Context, OutNotes);
}

bool UNorvaLabSettingsCardSource::IsValueChangeEvent(const FNorvaLabEventRecord& Record) const
{
	// The owner is compared by class name, so events with the same member name on another class do
	// not count.
	if (Record.Owner != UNorvaSettingsSubsystem::StaticClass()->GetFName())
	{
		return false;
	}
	return Record.Member == FName(TEXT("OnSettingChanged")) || Record.Member == FName(TEXT("OnSettingsApplied")) ||
		   Record.Member == FName(TEXT("OnControlsChanged"));
}

FText UNorvaLabSettingsCardSource::GetEventsHint() const { return LOCTEXT("EventsHint", "Change any setting to see the event it fires."); }

FText UNorvaLabSettingsCardSource::GetValueHint() const { return LOCTEXT("ValueHint", "Focus a setting to see what Get Setting Value returns."); }

#undef LOCTEXT_NAMESPACE
