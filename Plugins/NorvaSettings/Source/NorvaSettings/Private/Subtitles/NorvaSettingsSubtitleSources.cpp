// The subtitle subsystem's engine sources: the legacy subtitle manager, the
// five subtitle hooks, and entries that sounds carry (posted from the audio
// thread). Game-thread state, except the snapshot of showing texts, which
// the is-active hook reads from other threads under its lock.

#include "Subtitles/NorvaSettingsSubtitleSubsystem.h"
#include "Subtitles/NorvaSettingsSpeakerComponent.h"
#include "Subtitles/NorvaSettingsSubtitleSources.h"

#include "ActiveSound.h"
#include "Async/Async.h"
#include "Components/ActorComponent.h"
#include "CoreGlobals.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "Features/IModularFeatures.h"
#include "GameFramework/Actor.h"
#include "HAL/IConsoleManager.h"
#include "Misc/StringUtils.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Sound/DialogueSoundWaveProxy.h"
#include "Sound/SoundWave.h"
#include "SubtitleManager.h"

#include <limits>

namespace
{
/** Subtitle-manager listeners of this framework in the process (game thread). */
int32 GFrameworkLegacyListeners = 0;

/** How long a playing wave's untimed line outlives its last report, and how old a report may be to continue. */
constexpr double KeepAliveSeconds = 0.25;

// Keeps audio descriptions and empty texts out of the queue and the pending list.
bool IsShowable(const FNorvaSettingsSubtitleEntry& Entry)
{
	return Entry.SubtitleType != ESubtitleType::AudioDescription && !Entry.Text.IsEmpty();
}


/** Off the game thread: posts the call there, to run only while the subsystem lives; true when posted. */
template <class TCall>
bool PostOffGameThread(UNorvaSettingsSubtitleSubsystem* Subsystem, TCall&& Call)
{
	// False tells the caller it is already on the game thread and must do the work itself.
	if (IsInGameThread())
	{
		return false;
	}
	// The weak pointer is resolved when the task runs, so a call that outlives the subsystem is
	// dropped.
	AsyncTask(ENamedThreads::GameThread, [Weak = TWeakObjectPtr<UNorvaSettingsSubtitleSubsystem>(Subsystem), Call = std::forward<TCall>(Call)] {
		if (UNorvaSettingsSubtitleSubsystem* Live = Weak.Get())
		{
			Call(*Live);
		}
	});
	return true;
}
} // namespace

// Entries ----------------------------------------------------------------------------

float FNorvaSettingsSubtitleEntry::GetQueueDuration() const
{
	// The queue reads 0 as untimed, so a timed entry gets at least 0.05: a SetDuration of 0 gives
	// 0.05, while an untimed entry gives 0.
	return bHasDuration ? FMath::Max(SetDuration, 0.05f) : 0.0f;
}

// Compares the asset's own fields and leaves out Delay and SetDuration, so a hook call that
// overrides the timing still matches the same subtitle.
bool NorvaSettings::IsSameSubtitleEntry(const FNorvaSettingsSubtitleEntry& A, const FNorvaSettingsSubtitleEntry& B)
{
	return A.Text.EqualTo(B.Text) && A.DurationType == B.DurationType && A.Duration == B.Duration && A.StartOffset == B.StartOffset &&
		   A.Priority == B.Priority && A.SubtitleType == B.SubtitleType;
}

bool NorvaSettings::IsSameSubtitleText(const FString& A, const FString& B)
{
	return A.Equals(B, ESearchCase::IgnoreCase);
}

FNorvaSettingsSubtitleEntry NorvaSettings::MakeSubtitleEntry(const FSubtitleAssetData& Data)
{
	FNorvaSettingsSubtitleEntry Entry;
	Entry.Text = Data.Text;
	Entry.DurationType = Data.DurationType;
	Entry.Duration = Data.Duration;
	Entry.StartOffset = Data.StartOffset;
	Entry.Priority = Data.Priority;
	Entry.SubtitleType = Data.SubtitleType;
	// StartOffset stays as authored for comparing entries, while Delay is the wait actually used;
	// an offset of -1 gives no delay.
	Entry.Delay = FMath::Max(Data.StartOffset, 0.0f);
	Entry.bHasDuration = Data.DurationType == ESubtitleDurationType::UseDurationProperty;
	Entry.SetDuration = Entry.bHasDuration ? Data.Duration : 0.0f;
	// Marks a line that ends with its sound; StopCuesOfSource cuts short just these.
	Entry.bUseSoundDuration = !Entry.bHasDuration;
	return Entry;
}

// Goes through MakeSubtitleEntry so that sound texts get the same derived fields as asset entries
// and compare like them.
FNorvaSettingsSubtitleEntry NorvaSettings::MakeSoundTextEntry(const FText& Text, float SoundDuration)
{
	FSubtitleAssetData Data;
	Data.Text = Text;
	Data.DurationType = ESubtitleDurationType::UseDurationProperty;
	Data.Duration = SoundDuration;
	Data.StartOffset = 0.0f;
	Data.Priority = 1.0f;
	Data.SubtitleType = ESubtitleType::Subtitle;
	return MakeSubtitleEntry(Data);
}

bool NorvaSettings::UsesNewSubtitles()
{
	// Found once; the variable itself is read on whichever thread asks.
	static IConsoleVariable* const Variable = IConsoleManager::Get().FindConsoleVariable(TEXT("au.UseNewSubtitles"), false);
	// A missing variable counts as new subtitles being on.
	return Variable == nullptr || Variable->GetInt() != 0;
}

// Entries in the asset user data are taken whatever the sound's flags say; the dialogue text is
// added under further conditions. The result may be empty.
TArray<FNorvaSettingsSubtitleEntry> NorvaSettings::CollectSoundSubtitleEntries(const FActiveSound& ActiveSound, const USoundBase& Sound)
{
	TArray<FNorvaSettingsSubtitleEntry> Entries;
	if (const USubtitleAssetUserData* UserData = Sound.GetAssetUserData<USubtitleAssetUserData>())
	{
		for (const FSubtitleAssetData& Data : UserData->Subtitles)
		{
			Entries.Add(MakeSubtitleEntry(Data));
		}
	}
	// The exact class match leaves out subclasses and makes the static_cast below valid.
	if (ActiveSound.bHandleSubtitles && UsesNewSubtitles() && Sound.GetClass() == UDialogueSoundWaveProxy::StaticClass())
	{
		Entries.Add(MakeSoundTextEntry(static_cast<const UDialogueSoundWaveProxy&>(Sound).SubtitleText, Sound.GetDuration()));
	}
	return Entries;
}

namespace
{
// Gives null when the world is gone or has no game instance, so work posted late from the audio
// thread simply has no effect.
UNorvaSettingsSubtitleSubsystem* FindSubtitleSubsystem(const TWeakObjectPtr<UWorld>& World)
{
	const UWorld* Live = World.Get();
	UGameInstance* GameInstance = Live ? Live->GetGameInstance() : nullptr;
	return GameInstance ? GameInstance->GetSubsystem<UNorvaSettingsSubtitleSubsystem>() : nullptr;
}
} // namespace

void NorvaSettings::QueuePostedEntries(const TWeakObjectPtr<UWorld>& World, const TWeakObjectPtr<UObject>& SourceObject, int32 SourceKey,
	const TArray<FNorvaSettingsSubtitleEntry>& Entries)
{
	if (UNorvaSettingsSubtitleSubsystem* Subsystem = FindSubtitleSubsystem(World))
	{
		for (const FNorvaSettingsSubtitleEntry& Entry : Entries)
		{
			// The source may have been destroyed since posting; the line then shows without a
			// speaker.
			Subsystem->QueueSourceEntry(Entry, SourceObject.Get(), SourceKey);
		}
	}
}

void NorvaSettings::StopPostedSound(const TWeakObjectPtr<UWorld>& World, int32 SourceKey)
{
	if (UNorvaSettingsSubtitleSubsystem* Subsystem = FindSubtitleSubsystem(World))
	{
		// Tasks for one sound share its key, which is how this stop finds the lines that
		// QueuePostedEntries made.
		Subsystem->StopCuesOfSource(SourceKey);
	}
}

// Binding ----------------------------------------------------------------------------

void UNorvaSettingsSubtitleSubsystem::BindEngineSubtitleSources()
{
	if (FSubtitleManager* Manager = FSubtitleManager::GetSubtitleManager())
	{
		if (!bLegacyListenerAdded)
		{
			// With a count of 0, no listener of this framework is on the manager, so a bound
			// delegate belongs to another display. Further subsystems in the same process skip the
			// report, because the listener found may be one of theirs.
			if (Manager->OnSetSubtitleText().IsBound() && GFrameworkLegacyListeners == 0)
			{
				NorvaSettingsCore::ReportSetupProblem(this, 3,
					NSLOCTEXT("NorvaSettingsSubtitleSubsystem", "LegacyTaken",
						"Norva Settings: something else already shows the engine's subtitles (it listens to the subtitle manager's text), so each line shows twice."),
					NSLOCTEXT("NorvaSettingsSubtitleSubsystem", "LegacyTakenFix",
						"Remove the other subtitle display, or set Project Settings > Norva Settings > Subtitle Display to Engine to keep your own."));
			}
			LegacyListener = Manager->OnSetSubtitleText().AddUObject(this, &UNorvaSettingsSubtitleSubsystem::OnLegacySubtitleText);
			bLegacyListenerAdded = true;
			++GFrameworkLegacyListeners;
		}
	}

	// With the feature registered the hooks are left alone; the legacy listener above has been
	// added by then and stays.
	if (IModularFeatures::Get().IsModularFeatureAvailable(ISubtitlesAndClosedCaptionsModularFeature::GetModularFeatureName()))
	{
		return;
	}
	using FHooks = FSubtitlesAndClosedCaptionsDelegates;
	// This one hook stands for the whole set: if it is taken, none are bound and bEngineHooksBound
	// is not set.
	if (FHooks::QueueSubtitle.IsBound())
	{
		return; // the hooks belong to someone else
	}
	FHooks::QueueSubtitle.BindUObject(this, &UNorvaSettingsSubtitleSubsystem::HandleQueueHook);
	{
		// This delegate is bound and unbound under its lock, because playback reports can come
		// from other threads.
		std::lock_guard Guard(FHooks::SoundWavePlaybackLock);
		FHooks::OnSoundWavePlayback.BindUObject(this, &UNorvaSettingsSubtitleSubsystem::HandleSoundPlaybackHook);
	}
	FHooks::IsSubtitleActive.BindUObject(this, &UNorvaSettingsSubtitleSubsystem::HandleIsActiveHook);
	FHooks::StopSubtitle.BindUObject(this, &UNorvaSettingsSubtitleSubsystem::HandleStopHook);
	FHooks::StopAllSubtitles.BindUObject(this, &UNorvaSettingsSubtitleSubsystem::HandleStopAllHook);
	bEngineHooksBound = true;
}

void UNorvaSettingsSubtitleSubsystem::UnbindEngineSubtitleSources()
{
	if (bLegacyListenerAdded)
	{
		if (FSubtitleManager* Manager = FSubtitleManager::GetSubtitleManager())
		{
			Manager->OnSetSubtitleText().Remove(LegacyListener);
		}
		// Reset even when the manager is already gone, so that the process-wide count stays right
		// and a later bind can add the listener again.
		bLegacyListenerAdded = false;
		GFrameworkLegacyListeners = FMath::Max(GFrameworkLegacyListeners - 1, 0);
	}
	if (bEngineHooksBound)
	{
		// Each hook on its own: another system may have taken some of them over since.
		using FHooks = FSubtitlesAndClosedCaptionsDelegates;
		if (FHooks::QueueSubtitle.IsBoundToObject(this))
		{
			FHooks::QueueSubtitle.Unbind();
		}
		{
			std::lock_guard Guard(FHooks::SoundWavePlaybackLock);
			if (FHooks::OnSoundWavePlayback.IsBoundToObject(this))
			{
				FHooks::OnSoundWavePlayback.Unbind();
			}
		}
		if (FHooks::IsSubtitleActive.IsBoundToObject(this))
		{
			FHooks::IsSubtitleActive.Unbind();
		}
		if (FHooks::StopSubtitle.IsBoundToObject(this))
		{
			FHooks::StopSubtitle.Unbind();
		}
		if (FHooks::StopAllSubtitles.IsBoundToObject(this))
		{
			FHooks::StopAllSubtitles.Unbind();
		}
	}
	bEngineHooksBound = false;
}

// Legacy subtitle manager --------------------------------------------------------------

void UNorvaSettingsSubtitleSubsystem::OnLegacySubtitleText(const FText& Text)
{
	const FString String = Text.ToString();
	// A repeat of the last text, in any letter case, changes nothing, so the line keeps its start
	// time and does not fade in again.
	if (NorvaSettings::IsSameSubtitleText(String, LastLegacyText))
	{
		return;
	}
	LastLegacyText = String;
	const double Now = GetNow();
	// 0 means that no legacy line is open.
	if (LegacyCueId != 0)
	{
		Queue.StopCue(LegacyCueId, Now);
		LegacyCueId = 0;
	}
	// Empty text means the manager has nothing to show. The line stopped above may still stay for
	// its reading time.
	if (String.IsEmpty())
	{
		OnSubtitlesChanged.Broadcast();
		return;
	}
	Queue.Prune(Now);
	FNorvaSettingsSubtitleCue Cue;
	Cue.Text = Text;
	// The manager gives no duration here, so the line is open until a different text arrives. It
	// gets no source record, so the is-active hook does not report it.
	LegacyCueId = Queue.Add(Cue, 0.0, Now);
	// Adding can replace or drop older lines, whose records must go too.
	PruneSourceRecords();
	OnSubtitlesChanged.Broadcast();
}

// Hook handlers ------------------------------------------------------------------------

void UNorvaSettingsSubtitleSubsystem::HandleQueueHook(const FQueueSubtitleParameters& Parameters, ESubtitleTiming Timing)
{
	// The parameters are copied into the task. On the game thread this same method runs again,
	// gets false here and goes on.
	if (PostOffGameThread(this, [Parameters, Timing](UNorvaSettingsSubtitleSubsystem& Live) { Live.HandleQueueHook(Parameters, Timing); }))
	{
		return;
	}
	FNorvaSettingsSubtitleEntry Entry = NorvaSettings::MakeSubtitleEntry(Parameters.Subtitle);
	// The caller's timing overrides the asset's duration type. An externally timed entry has no
	// duration and stays until it is stopped or replaced.
	Entry.bHasDuration = Timing == ESubtitleTiming::InternallyTimed;
	// A duration given in the call wins over the asset's: 4 in the call and 2 in the asset gives
	// 4.
	Entry.SetDuration = Entry.bHasDuration ? Parameters.Duration.Get(Parameters.Subtitle.Duration) : 0.0f;
	Entry.bUseSoundDuration = !Entry.bHasDuration;
	Entry.Delay = FMath::Max(Parameters.StartOffset.Get(Parameters.Subtitle.StartOffset), 0.0f);
	// Hook calls name no sound, so they share key 0 and have no speaker.
	QueueSourceEntry(Entry, nullptr, 0);
}

void UNorvaSettingsSubtitleSubsystem::HandleSoundPlaybackHook(FName PackageName, FName AssetName, float PlaybackTime)
{
	if (PostOffGameThread(this, [PackageName, AssetName, PlaybackTime](UNorvaSettingsSubtitleSubsystem& Live) {
			Live.HandleSoundPlaybackHook(PackageName, AssetName, PlaybackTime);
		}))
	{
		return;
	}
	const FString Path = PackageName.ToString() + "." + AssetName.ToString();
	// Looks among loaded objects and loads nothing; a wave that is not found is ignored.
	const USoundWave* Wave = FindObject<USoundWave>(nullptr, Path);
	const USubtitleAssetUserData* UserData = Wave ? Wave->GetAssetUserData<USubtitleAssetUserData>() : nullptr;
	if (UserData)
	{
		// The full path is the sound key, so every playing instance of one wave shares one
		// keep-alive.
		KeepAliveSoundEntries(FName(Path), UserData->Subtitles);
	}
}

bool UNorvaSettingsSubtitleSubsystem::HandleIsActiveHook(const FSubtitleAssetData& Subtitle)
{
	const FString Text = Subtitle.Text.ToString();
	// The game thread can read the live records. Other threads must use the locked snapshot, as
	// neither the records nor the queue has a lock.
	if (IsInGameThread())
	{
		return IsTextShowing(Text);
	}
	std::lock_guard Guard(ShowingTextsLock);
	return ShowingTexts.ContainsByPredicate([&Text](const FString& Showing) { return NorvaSettings::IsSameSubtitleText(Showing, Text); });
}

// Matches on text alone, whatever the source, so it also stops lines that came from sounds.
void UNorvaSettingsSubtitleSubsystem::HandleStopHook(const FSubtitleAssetData& Subtitle)
{
	if (PostOffGameThread(this, [Subtitle](UNorvaSettingsSubtitleSubsystem& Live) { Live.HandleStopHook(Subtitle); }))
	{
		return;
	}
	const FString Text = Subtitle.Text.ToString();
	const double Now = GetNow();
	bool bStopped = false;
	for (const FNorvaSettingsSubtitleSourceRecord& Record : SourceRecords)
	{
		if (NorvaSettings::IsSameSubtitleText(Record.Entry.Text.ToString(), Text) && Queue.StopCue(Record.CueId, Now))
		{
			bStopped = true;
		}
	}
	// The records go at once, though a line may stay for its reading time. From here the text no
	// longer counts as active, and queueing it again makes a new line.
	SourceRecords.RemoveAll([&Text](const FNorvaSettingsSubtitleSourceRecord& Record) { return NorvaSettings::IsSameSubtitleText(Record.Entry.Text.ToString(), Text); });
	// Entries still waiting out their delay are cancelled too, or they would appear after the
	// stop.
	PendingEntries.RemoveAll([&Text](const FNorvaSettingsPendingSubtitle& Pending) { return NorvaSettings::IsSameSubtitleText(Pending.Entry.Text.ToString(), Text); });
	UpdatePendingTicker();
	RefreshShowingTexts();
	if (bStopped)
	{
		OnSubtitlesChanged.Broadcast();
	}
}

void UNorvaSettingsSubtitleSubsystem::HandleStopAllHook()
{
	if (PostOffGameThread(this, [](UNorvaSettingsSubtitleSubsystem& Live) { Live.HandleStopAllHook(); }))
	{
		return;
	}
	StopAllSubtitles();
}

// Queueing from sources ----------------------------------------------------------------

void UNorvaSettingsSubtitleSubsystem::QueueSourceEntry(const FNorvaSettingsSubtitleEntry& Entry, UObject* SourceObject, int32 SourceKey)
{
	if (!IsShowable(Entry))
	{
		return;
	}
	const double Now = GetNow();
	// Finished lines go first, so that the search below cannot match one that has already faded.
	PruneQueueAndRecords(Now);
	for (const FNorvaSettingsSubtitleSourceRecord& Record : SourceRecords)
	{
		// The same entry from the same source retimes its line instead of showing twice.
		// Keep-alive lines also have key 0, so the SoundKey test keeps hook calls from matching
		// them.
		if (Record.SourceKey == SourceKey && Record.SoundKey.IsNone() && NorvaSettings::IsSameSubtitleEntry(Record.Entry, Entry) &&
			Queue.FindLine(Record.CueId))
		{
			// The end is counted from now: a 3 second entry repeated at 10 runs until at least 13.
			// An untimed one is open again.
			Queue.SetEnd(Record.CueId, double(Entry.GetQueueDuration()), Now);
			OnSubtitlesChanged.Broadcast();
			return;
		}
	}
	const bool bPending = PendingEntries.ContainsByPredicate([&](const FNorvaSettingsPendingSubtitle& Pending) {
		return Pending.SourceKey == SourceKey && NorvaSettings::IsSameSubtitleEntry(Pending.Entry, Entry);
	});
	// A repeat during the delay is dropped, and the first one keeps its due time.
	if (bPending)
	{
		return;
	}
	if (Entry.Delay <= 0.0f)
	{
		QueueFromSource(Entry, SourceObject, SourceKey, NAME_None, Entry.GetQueueDuration());
		return;
	}
	// With a delay of 1.5 at time 10, the entry is due at 11.5.
	PendingEntries.Add({Entry, SourceObject, SourceKey, Now + double(Entry.Delay)});
	UpdatePendingTicker();
}

int32 UNorvaSettingsSubtitleSubsystem::QueueFromSource(
	const FNorvaSettingsSubtitleEntry& Entry, UObject* SourceObject, int32 SourceKey, FName SoundKey, float Duration)
{
	FNorvaSettingsSubtitleCue Cue;
	Cue.Text = Entry.Text;
	const AActor* Actor = Cast<AActor>(SourceObject);
	// Sounds are often owned by a component, so the speaker is looked up on the actor that owns
	// it.
	if (const UActorComponent* Component = Cast<UActorComponent>(SourceObject))
	{
		Actor = Component->GetOwner();
	}
	if (const UNorvaSettingsSpeakerComponent* Speaker = Actor ? Actor->FindComponentByClass<UNorvaSettingsSpeakerComponent>() : nullptr)
	{
		Cue.Speaker = Speaker->SpeakerName;
		Cue.SpeakerColor = Speaker->SpeakerColor;
	}
	const double Now = GetNow();
	Queue.Prune(Now);
	const int32 CueId = Queue.Add(Cue, double(Duration), Now);
	// Add may have pushed out older lines, so their records are dropped before the new one is
	// added. The refresh after that puts the new text in the snapshot.
	PruneSourceRecords();
	SourceRecords.Add({CueId, SourceKey, SoundKey, Entry});
	RefreshShowingTexts();
	OnSubtitlesChanged.Broadcast();
	return CueId;
}

bool UNorvaSettingsSubtitleSubsystem::ReleaseDuePending(double Now)
{
	// A wave that has not reported for over 0.25 seconds is forgotten, and its next report starts
	// a new playback.
	if (KeepAliveKeys.RemoveAll([Now](const FNorvaSettingsSubtitleKeepAlive& Key) { return Now - Key.LastReported > KeepAliveSeconds; }) > 0)
	{
		KeepAliveKeys.Shrink();
	}
	// Due entries are copied out and removed before any is queued: QueueFromSource broadcasts, and
	// a listener that queues or stops subtitles would change PendingEntries during the loop.
	TArray<FNorvaSettingsPendingSubtitle> Due;
	for (const FNorvaSettingsPendingSubtitle& Pending : PendingEntries)
	{
		if (Now >= Pending.DueTime)
		{
			Due.Add(Pending);
		}
	}
	PendingEntries.RemoveAll([Now](const FNorvaSettingsPendingSubtitle& Pending) { return Now >= Pending.DueTime; });
	// After a long frame several entries may be due. They are queued by due time, with ties in
	// arrival order, so the latest ends up as the newest line.
	Due.StableSort([](const FNorvaSettingsPendingSubtitle& A, const FNorvaSettingsPendingSubtitle& B) { return A.DueTime < B.DueTime; });
	for (const FNorvaSettingsPendingSubtitle& Pending : Due)
	{
		QueueFromSource(Pending.Entry, Pending.SourceObject.Get(), Pending.SourceKey, NAME_None, Pending.Entry.GetQueueDuration());
	}
	UpdatePendingTicker();
	return !Due.IsEmpty();
}

// Keeps a ticker exactly while entries wait, so it must be called after each change to
// PendingEntries.
void UNorvaSettingsSubtitleSubsystem::UpdatePendingTicker()
{
	if (!PendingEntries.IsEmpty() && !PendingTicker.IsValid())
	{
		// A delay of 0 runs it on every core tick.
		PendingTicker = FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateUObject(this, &UNorvaSettingsSubtitleSubsystem::TickPending), 0.0f);
	}
	else if (PendingEntries.IsEmpty() && PendingTicker.IsValid())
	{
		FTSTicker::RemoveTicker(PendingTicker);
		PendingTicker.Reset();
	}
}

bool UNorvaSettingsSubtitleSubsystem::TickPending(float DeltaTime)
{
	(void)DeltaTime;
	if (ReleaseDuePending(GetNow()))
	{
		OnSubtitlesChanged.Broadcast();
	}
	// UpdatePendingTicker clears the handle when the list runs empty; returning false then ends
	// the ticker.
	return PendingTicker.IsValid();
}

// Playback reports say that a wave is playing but not when it stops. Untimed lines therefore get a
// short end that each new report pushes back, and timed lines run for the rest of their window.
void UNorvaSettingsSubtitleSubsystem::KeepAliveSoundEntries(FName SoundKey, const TArray<FSubtitleAssetData>& Entries)
{
	const double Now = GetNow();
	PruneQueueAndRecords(Now);
	FNorvaSettingsSubtitleKeepAlive* Key = KeepAliveKeys.FindByPredicate([SoundKey](const FNorvaSettingsSubtitleKeepAlive& K) { return K.SoundKey == SoundKey; });
	if (!Key)
	{
		// The wave counts as having started 0.1 seconds before its first report, so an entry with
		// an offset of 0.05 shows at once.
		Key = &KeepAliveKeys.Add_GetRef({SoundKey, Now - 0.1, Now});
	}
	else if (Now - Key->LastReported > KeepAliveSeconds)
	{
		// After a gap of more than 0.25 seconds the report belongs to a new playback, and offsets
		// count from its start.
		Key->StartTime = Now - 0.1;
	}
	Key->LastReported = Now;
	// Taken before the loop, which must not use Key: queueing broadcasts, and a listener could
	// change KeepAliveKeys.
	const double Elapsed = Now - Key->StartTime;

	bool bRetimed = false;
	for (const FSubtitleAssetData& Data : Entries)
	{
		const FNorvaSettingsSubtitleEntry Entry = NorvaSettings::MakeSubtitleEntry(Data);
		if (!IsShowable(Entry))
		{
			continue;
		}
		const double Start = FMath::Max(double(Data.StartOffset), 0.0);
		// An offset of 2 and a duration of 3 give a window from 2 up to, but not including, 5. An
		// untimed entry has no upper bound.
		const double End = Entry.bHasDuration ? FMath::Max(double(Data.Duration), 0.05) + Start : std::numeric_limits<double>::infinity();
		if (Elapsed < Start || Elapsed >= End)
		{
			continue;
		}
		// The wave's active sound already showed this entry: its reports must not show it a second time.
		const bool bShownBySound = SourceRecords.ContainsByPredicate([&](const FNorvaSettingsSubtitleSourceRecord& R) {
			return R.SourceKey != 0 && NorvaSettings::IsSameSubtitleEntry(R.Entry, Entry) && Queue.FindLine(R.CueId);
		});
		if (bShownBySound)
		{
			continue;
		}
		// Looks for the line that an earlier report of this wave made; a record whose line has
		// left the queue does not count.
		const FNorvaSettingsSubtitleSourceRecord* Record = SourceRecords.FindByPredicate([&](const FNorvaSettingsSubtitleSourceRecord& R) {
			return R.SourceKey == 0 && R.SoundKey == SoundKey && NorvaSettings::IsSameSubtitleEntry(R.Entry, Entry) && Queue.FindLine(R.CueId);
		});
		if (!Record)
		{
			// A timed entry gets what is left of its window: with an end of 5 and 2.1 elapsed, 2.9
			// seconds. An untimed one gets 0.25 until the next report.
			QueueFromSource(Entry, nullptr, 0, SoundKey, Entry.bHasDuration ? float(End - Elapsed) : float(KeepAliveSeconds));
		}
		else if (!Entry.bHasDuration)
		{
			// Moves the end to 0.25 seconds from now. Without further reports the line then runs
			// out, though not before its reading time.
			Queue.SetEnd(Record->CueId, KeepAliveSeconds, Now);
			bRetimed = true;
		}
	}
	if (bRetimed)
	{
		OnSubtitlesChanged.Broadcast();
	}
}

// Key 0 is shared by hook and keep-alive entries, so passing it would stop those as well.
void UNorvaSettingsSubtitleSubsystem::StopCuesOfSource(int32 SourceKey)
{
	const double Now = GetNow();
	bool bStopped = false;
	for (const FNorvaSettingsSubtitleSourceRecord& Record : SourceRecords)
	{
		// Lines with a duration of their own run out by themselves.
		if (Record.SourceKey == SourceKey && Record.Entry.bUseSoundDuration && Queue.StopCue(Record.CueId, Now))
		{
			bStopped = true;
		}
	}
	// Records of timed lines go too: the lines run on, but their texts no longer count as active.
	SourceRecords.RemoveAll([SourceKey](const FNorvaSettingsSubtitleSourceRecord& Record) { return Record.SourceKey == SourceKey; });
	// Delayed entries of a sound that has ended must not show afterwards.
	PendingEntries.RemoveAll([SourceKey](const FNorvaSettingsPendingSubtitle& Pending) { return Pending.SourceKey == SourceKey; });
	UpdatePendingTicker();
	RefreshShowingTexts();
	if (bStopped)
	{
		OnSubtitlesChanged.Broadcast();
	}
}

// Records and the snapshot -------------------------------------------------------------

void UNorvaSettingsSubtitleSubsystem::PruneSourceRecords()
{
	// The queue drops lines without telling the records, so this must follow any change that can
	// remove lines.
	SourceRecords.RemoveAll([this](const FNorvaSettingsSubtitleSourceRecord& Record) { return Queue.FindLine(Record.CueId) == nullptr; });
	RefreshShowingTexts();
}

void UNorvaSettingsSubtitleSubsystem::PruneQueueAndRecords(double Now)
{
	// The queue goes first, since records are kept or dropped by whether their line still exists.
	Queue.Prune(Now);
	PruneSourceRecords();
}

// Clears what is known about sources but leaves the queue's lines alone; emptying the lists also
// lets the ticker stop.
void UNorvaSettingsSubtitleSubsystem::ClearSourceState()
{
	SourceRecords.Empty();
	PendingEntries.Empty();
	KeepAliveKeys.Empty();
	UpdatePendingTicker();
	RefreshShowingTexts();
}

// Sees lines that have a source record, and a line that is fading out still counts.
bool UNorvaSettingsSubtitleSubsystem::IsTextShowing(const FString& Text) const
{
	return SourceRecords.ContainsByPredicate([&](const FNorvaSettingsSubtitleSourceRecord& Record) {
		return NorvaSettings::IsSameSubtitleText(Record.Entry.Text.ToString(), Text) && Queue.FindLine(Record.CueId) != nullptr;
	});
}

// Must run after records or lines change, or other threads get stale answers from the is-active
// hook.
void UNorvaSettingsSubtitleSubsystem::RefreshShowingTexts()
{
	TArray<FString> Texts;
	for (const FNorvaSettingsSubtitleSourceRecord& Record : SourceRecords)
	{
		if (Queue.FindLine(Record.CueId))
		{
			Texts.Add(Record.Entry.Text.ToString());
		}
	}
	// The list is built before the lock is taken, so other threads wait just for the move.
	std::lock_guard Guard(ShowingTextsLock);
	ShowingTexts = MoveTemp(Texts);
}
