/*
 * Keeps user data on sounds and passes played dialogue proxies to listeners. The listeners share
 * one process-wide event, and its lock covers adding, removing and broadcasting.
 */
#include "Sound/SoundBase.h"
#include "Sound/DialogueSoundWaveProxy.h"
#include "Sound/SoundWave.h"
#include "Sound/SubtitleAssetUserData.h"

#include "HAL/IConsoleManager.h"

#include <mutex>

void USoundBase::AddAssetUserData(UAssetUserData* InUserData)
{
	if (InUserData)
	{
		AssetUserData.push_back(InUserData);
	}
}

UAssetUserData* USoundBase::GetAssetUserDataOfClass(TSubclassOf<UAssetUserData> InUserDataClass) const
{
	for (UAssetUserData* Data : AssetUserData)
	{
		// The first match in the order added wins; an unset class matches nothing.
		if (Data && InUserDataClass.Get() && Data->IsA(InUserDataClass.Get()))
		{
			return Data;
		}
	}
	return nullptr;
}

namespace
{
struct FProxyListeners
{
	std::mutex Lock;
	FDialogueSoundWaveProxyNotification::FOnProxyPlayed Event;
};

FProxyListeners& ProxyListeners()
{
	// Never destroyed: engine objects torn down while the program's statics go may still reach it.
	static FProxyListeners* const Instance = new FProxyListeners();
	return *Instance;
}

/** Whether dialogue proxies show their subtitles through the subtitle hooks' owner. */
TAutoConsoleVariable<int32> CVarUseNewSubtitles(TEXT("au.UseNewSubtitles"), 1,
	TEXT("1: sounds' subtitles go to the subtitle system that owns the subtitle hooks."), ECVF_Default);
} // namespace

FDelegateHandle FDialogueSoundWaveProxyNotification::AddListener(FOnProxyPlayed::FDelegate Listener)
{
	std::lock_guard Guard(ProxyListeners().Lock);
	return ProxyListeners().Event.Add(std::move(Listener));
}

void FDialogueSoundWaveProxyNotification::RemoveListener(FDelegateHandle Handle)
{
	// Waits for a broadcast under way on another thread, so the listener is not called once this
	// returns.
	std::lock_guard Guard(ProxyListeners().Lock);
	ProxyListeners().Event.Remove(Handle);
}

void FDialogueSoundWaveProxyNotification::Broadcast(const FActiveSound& ActiveSound, const UDialogueSoundWaveProxy& Proxy)
{
	// Held while the listeners run, so a listener must not add or remove listeners or broadcast
	// again: the mutex is not recursive.
	std::lock_guard Guard(ProxyListeners().Lock);
	ProxyListeners().Event.Broadcast(ActiveSound, Proxy);
}
