/*
 * Carries the subtitles that sounds hold from the audio side to the game thread. A created sound
 * or a played dialogue proxy is turned into entries, its play order is noted, and the entries are
 * posted in a task. When the sound is deleted, a noted play order posts the matching stop. The
 * play order, cast to int32, is the source key that ties the stop to the earlier entries.
 */
#include "Subtitles/NorvaSettingsSubtitleAudioSubsystem.h"

#include "ActiveSound.h"
#include "Async/Async.h"
#include "Features/IModularFeatures.h"
#include "Subtitles/NorvaSettingsSubtitleSubsystem.h"
#include "Sound/DialogueSoundWaveProxy.h"
#include "Sound/SoundBase.h"
#include "Subtitles/SubtitlesAndClosedCaptionsDelegates.h"

bool UNorvaSettingsSubtitleAudioSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	// Stays out when the engine's subtitle feature is registered, since entries would otherwise be
	// shown by two systems.
	return Super::ShouldCreateSubsystem(Outer) && UNorvaSettingsSubtitleSubsystem::UsesNorvaDisplay() &&
		   !IModularFeatures::Get().IsModularFeatureAvailable(ISubtitlesAndClosedCaptionsModularFeature::GetModularFeatureName());
}

void UNorvaSettingsSubtitleAudioSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	NorvaSettings::UsesNewSubtitles(); // finds the variable here, on the game thread
	ProxyListener = FDialogueSoundWaveProxyNotification::AddListener(
		FDialogueSoundWaveProxyNotification::FOnProxyPlayed::FDelegate::CreateUObject(this, &UNorvaSettingsSubtitleAudioSubsystem::OnDialogueProxyPlayed));
}

void UNorvaSettingsSubtitleAudioSubsystem::Deinitialize()
{
	FDialogueSoundWaveProxyNotification::RemoveListener(ProxyListener);
	ProxyListener = FDelegateHandle();
	Super::Deinitialize();
}

void UNorvaSettingsSubtitleAudioSubsystem::NotifyActiveSoundCreated(FActiveSound& ActiveSound)
{
	const USoundBase* Sound = ActiveSound.GetSound();
	if (!Sound || Sound->HasAnyBeginDestroyed())
	{
		return;
	}
	TArray<FNorvaSettingsSubtitleEntry> Entries = NorvaSettings::CollectSoundSubtitleEntries(ActiveSound, *Sound);
	if (!Entries.IsEmpty())
	{
		PlayOrders.Add(ActiveSound.GetPlayOrder());
		PostEntries(ActiveSound, MoveTemp(Entries));
	}
}

void UNorvaSettingsSubtitleAudioSubsystem::OnDialogueProxyPlayed(const FActiveSound& ActiveSound, const UDialogueSoundWaveProxy& Proxy)
{
	// A proxy's text counts only when the sound handles subtitles and the new subtitle path is on.
	if (ActiveSound.bHandleSubtitles && NorvaSettings::UsesNewSubtitles())
	{
		PlayOrders.Add(ActiveSound.GetPlayOrder());
		PostEntries(ActiveSound, {NorvaSettings::MakeSoundTextEntry(Proxy.SubtitleText, Proxy.GetDuration())});
	}
}

void UNorvaSettingsSubtitleAudioSubsystem::NotifyActiveSoundDeleting(const FActiveSound& ActiveSound)
{
	// Sounds that posted no entries end here, without a game-thread task.
	if (PlayOrders.Remove(ActiveSound.GetPlayOrder()) == 0)
	{
		return;
	}
	AsyncTask(ENamedThreads::GameThread, [World = ActiveSound.GetWeakWorld(), SourceKey = int32(ActiveSound.GetPlayOrder())] {
		NorvaSettings::StopPostedSound(World, SourceKey);
	});
}

void UNorvaSettingsSubtitleAudioSubsystem::PostEntries(const FActiveSound& ActiveSound, TArray<FNorvaSettingsSubtitleEntry> Entries)
{
	// The task can run after the active sound is gone, so it captures weak pointers and values,
	// not the reference.
	AsyncTask(ENamedThreads::GameThread, [World = ActiveSound.GetWeakWorld(), Owner = ActiveSound.GetOwnerObject(),
											 SourceKey = int32(ActiveSound.GetPlayOrder()), Entries = MoveTemp(Entries)] {
		NorvaSettings::QueuePostedEntries(World, Owner, SourceKey, Entries);
	});
}
