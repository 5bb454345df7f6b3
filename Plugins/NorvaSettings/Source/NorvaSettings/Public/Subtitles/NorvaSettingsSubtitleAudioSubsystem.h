#pragma once
// Watches the sounds of one audio device start and end on the audio thread
// and queues the subtitles each sound carries on the framework's display.
// Everything that reaches the queue is posted to the game thread with weak
// references; the audio thread touches only the set of play orders.

#include "AudioEngineSubsystem.h"
#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Subtitles/NorvaSettingsSubtitleSources.h"
#include "NorvaSettingsSubtitleAudioSubsystem.generated.h"

class UDialogueSoundWaveProxy;

UCLASS()
class UNorvaSettingsSubtitleAudioSubsystem : public UAudioEngineSubsystem, public IActiveSoundUpdateInterface
{
	GENERATED_BODY()

public:
	/** Only for the framework's display, and only while no other subtitle system is registered. */
	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

	// Audio thread.
	void NotifyActiveSoundCreated(FActiveSound& ActiveSound) override;
	void NotifyActiveSoundDeleting(const FActiveSound& ActiveSound) override;
	void OnDialogueProxyPlayed(const FActiveSound& ActiveSound, const UDialogueSoundWaveProxy& Proxy);

private:
	void PostEntries(const FActiveSound& ActiveSound, TArray<FNorvaSettingsSubtitleEntry> Entries);

	/** Play orders whose subtitles were queued (audio thread only). */
	TSet<uint32> PlayOrders;
	FDelegateHandle ProxyListener;
};
