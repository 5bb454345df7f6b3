/*
 * Keeps a game instance's subtitle queue and tells listeners through OnSubtitlesChanged when it
 * changes. Cues are added, stopped and retimed against the clock in GetNow, and Update prunes the
 * queue and releases pending entries that are due. Objects may also hold subtitles hidden; they
 * are kept as weak pointers beside the queue. The engine's subtitle sources are bound only in the
 * Norva display mode.
 */
#include "Subtitles/NorvaSettingsSubtitleSubsystem.h"

#include "Engine/GameInstance.h"
#include "HAL/PlatformTime.h"
#include "NorvaSettingsCorePlatform.h"
#include "Module/NorvaSettingsProjectSettings.h"


bool UNorvaSettingsSubtitleSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	const UGameInstance* GameInstance = Cast<UGameInstance>(Outer);
	if (GameInstance && GameInstance->IsDedicatedServerInstance())
	{
		return false;
	}
	// A class with a concrete subclass steps aside, so the base does not run next to its
	// replacement.
	return !NorvaSettingsCore::HasConcreteSubclass(GetClass());
}

void UNorvaSettingsSubtitleSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	const UNorvaSettingsProjectSettings* Settings = UNorvaSettingsProjectSettings::Get();
	if (Settings)
	{
		// A NaN setting reads as the floor, not as a NaN reading time.
		const double Minimum = double(Settings->SubtitleMinimumSeconds);
		const double Speed = double(Settings->SubtitleCharactersPerSecond);
		// A speed of 0.5, zero or NaN becomes 1.0.
		Queue.SetTiming(Minimum > 0.0 ? Minimum : 0.0, Speed > 1.0 ? Speed : 1.0);
	}
	if (UsesNorvaDisplay())
	{
		BindEngineSubtitleSources();
	}
}

void UNorvaSettingsSubtitleSubsystem::Deinitialize()
{
	// Unbound before the state is cleared, so that no source can fill it again afterwards.
	UnbindEngineSubtitleSources();
	ClearSourceState();
	HiddenHolders.Empty();
	Super::Deinitialize();
}

bool UNorvaSettingsSubtitleSubsystem::UsesNorvaDisplay()
{
	const UNorvaSettingsProjectSettings* Settings = UNorvaSettingsProjectSettings::Get();
	return Settings && Settings->SubtitleDisplay == ENorvaSettingsSubtitleDisplayMode::Norva;
}

double UNorvaSettingsSubtitleSubsystem::GetNow()
{
	return FPlatformTime::Seconds();
}

int32 UNorvaSettingsSubtitleSubsystem::QueueSubtitle(const FNorvaSettingsSubtitleCue& Cue, float Duration)
{
	// An empty cue changes nothing and notifies nobody; the caller gets 0 instead of a cue id.
	if (Cue.Text.IsEmpty())
	{
		return 0;
	}
	const double Now = GetNow();
	Queue.Prune(Now);
	const int32 CueId = Queue.Add(Cue, double(Duration), Now);
	PruneSourceRecords();
	OnSubtitlesChanged.Broadcast();
	return CueId;
}

bool UNorvaSettingsSubtitleSubsystem::StopSubtitle(int32 CueId)
{
	if (!Queue.StopCue(CueId, GetNow()))
	{
		return false;
	}
	OnSubtitlesChanged.Broadcast();
	return true;
}

void UNorvaSettingsSubtitleSubsystem::StopAllSubtitles()
{
	Queue.StopAll(GetNow());
	ClearSourceState();
	OnSubtitlesChanged.Broadcast();
}

bool UNorvaSettingsSubtitleSubsystem::RetimeSubtitle(int32 CueId, float Duration)
{
	if (!Queue.SetEnd(CueId, double(Duration), GetNow()))
	{
		return false;
	}
	OnSubtitlesChanged.Broadcast();
	return true;
}

void UNorvaSettingsSubtitleSubsystem::HoldSubtitlesHidden(UObject* Holder)
{
	if (Holder == nullptr)
	{
		return;
	}
	// An object is listed once however often it asks, so a single release ends its hold.
	const bool bHeld = HiddenHolders.ContainsByPredicate([Holder](const TWeakObjectPtr<UObject>& Entry) { return Entry.Get() == Holder; });
	if (bHeld)
	{
		return;
	}
	HiddenHolders.Add(Holder);
	OnSubtitlesChanged.Broadcast();
}

void UNorvaSettingsSubtitleSubsystem::ReleaseSubtitlesHidden(UObject* Holder)
{
	// Entries of destroyed objects also read as null, so the Holder test keeps a null argument
	// from matching them.
	if (HiddenHolders.RemoveAll([Holder](const TWeakObjectPtr<UObject>& Entry) { return Holder && Entry.Get() == Holder; }) > 0)
	{
		OnSubtitlesChanged.Broadcast();
	}
}

bool UNorvaSettingsSubtitleSubsystem::AreSubtitlesHeldHidden() const
{
	// A holder destroyed without releasing no longer counts.
	return HiddenHolders.ContainsByPredicate([](const TWeakObjectPtr<UObject>& Entry) { return Entry.IsValid(); });
}

void UNorvaSettingsSubtitleSubsystem::Update()
{
	const double Now = GetNow();
	// Runs before the prune, and its result is kept so that both steps share one broadcast here.
	const bool bReleased = ReleaseDuePending(Now);
	if (Queue.Prune(Now) > 0)
	{
		PruneSourceRecords();
		OnSubtitlesChanged.Broadcast();
	}
	else if (bReleased)
	{
		OnSubtitlesChanged.Broadcast();
	}
}
