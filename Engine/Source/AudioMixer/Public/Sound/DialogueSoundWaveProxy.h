#pragma once
// The sound a dialogue line plays through: it carries the line's subtitle
// text. When an active sound first plays a proxy the audio thread raises a
// process-wide notification (FDialogueSoundWaveProxyNotification).

#include "Sound/SoundBase.h"
#include "Delegates/Delegate.h"
#include "DialogueSoundWaveProxy.generated.h"

struct FActiveSound;

UCLASS()
class UDialogueSoundWaveProxy : public USoundBase
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere)
	FText SubtitleText;
};

/**
 * Listeners of the proxy notification, guarded by its own lock: they are
 * added and removed on the game thread and called on the audio thread.
 * Object listeners are held weakly.
 */
class FDialogueSoundWaveProxyNotification
{
public:
	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnProxyPlayed, const FActiveSound&, const UDialogueSoundWaveProxy&);

	static FDelegateHandle AddListener(FOnProxyPlayed::FDelegate Listener);
	static void RemoveListener(FDelegateHandle Handle);
	/** The audio thread: an active sound played this proxy for the first time. */
	static void Broadcast(const FActiveSound& ActiveSound, const UDialogueSoundWaveProxy& Proxy);
};
