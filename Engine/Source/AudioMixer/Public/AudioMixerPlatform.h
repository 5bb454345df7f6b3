#pragma once
// What the audio mixer knows of the system's output devices, and how it
// swaps the device it plays through. The interfaces are the mixer
// platform's; FScriptedAudioMixerPlatform is the implementation on this
// machine: a settable device list and swap answers that tests and the demo
// script. Its calls are safe from any thread (the mixer asks from the audio
// thread); device notifications reach UAudioDeviceNotificationSubsystem on
// the game thread at the next frame.

#include "CoreMinimal.h"

#include <mutex>

namespace Audio
{
struct FAudioPlatformDeviceInfo
{
	FString Name;
	FString DeviceId;
	int32 NumChannels = 2;
	int32 SampleRate = 48000;
	bool bIsSystemDefault = false;
};

class IAudioPlatformDeviceInfoCache
{
public:
	virtual ~IAudioPlatformDeviceInfoCache() = default;
	/** The active output devices in the system's order. */
	virtual TArray<FAudioPlatformDeviceInfo> GetAllActiveOutputDevices() const = 0;
	virtual TOptional<FAudioPlatformDeviceInfo> FindActiveOutputDevice(const FString& DeviceId) const = 0;
};

class IAudioMixerPlatformInterface
{
public:
	virtual ~IAudioMixerPlatformInterface() = default;
	/** The device list of the system; null when the platform keeps none. */
	virtual IAudioPlatformDeviceInfoCache* GetDeviceInfoCache() const = 0;
	/** The device the mixer plays through now. */
	virtual FAudioPlatformDeviceInfo GetPlatformDeviceInfo() const = 0;
	/** Asks to play through another device (empty: the system default); false when refused. */
	virtual bool RequestDeviceSwap(const FString& DeviceId, bool bInForce, const TCHAR* InReason) = 0;
};

class FScriptedAudioMixerPlatform final : public IAudioMixerPlatformInterface, public IAudioPlatformDeviceInfoCache
{
public:
	/** The one platform of the process, used by every audio device. */
	static FScriptedAudioMixerPlatform& Get();

	struct FSwapRequest
	{
		FString DeviceId;
		bool bForce = false;
		FString Reason;
	};

	/** Back to one stereo system-default device "Speakers" at 48 kHz, swaps accepted, no spatialisation plug-in. */
	void Reset();
	/** Replaces the device list without notifications (the current device stays unless it is gone). */
	void SetOutputDevices(const TArray<FAudioPlatformDeviceInfo>& Devices, const FString& CurrentId);
	/** A device is plugged in: listed, and DeviceAdded is posted. */
	void AddDevice(const FAudioPlatformDeviceInfo& Device);
	/** A device is unplugged: unlisted, and DeviceRemoved is posted; the mixer falls back to the system default. */
	void RemoveDevice(const FString& DeviceId);
	/** Another device becomes the system default: DefaultRenderDeviceChanged is posted. */
	void SetSystemDefaultDevice(const FString& DeviceId);
	/** Whether swap requests are accepted; an accepted one changes the current device and posts DeviceSwitched. */
	void SetAcceptSwaps(bool bAccept);
	TArray<FSwapRequest> GetSwapRequests() const;
	void SetSpatializationPluginEnabled(bool bEnabled);
	bool IsSpatializationPluginEnabled() const;

	// IAudioMixerPlatformInterface, IAudioPlatformDeviceInfoCache
	IAudioPlatformDeviceInfoCache* GetDeviceInfoCache() const override;
	FAudioPlatformDeviceInfo GetPlatformDeviceInfo() const override;
	bool RequestDeviceSwap(const FString& DeviceId, bool bInForce, const TCHAR* InReason) override;
	TArray<FAudioPlatformDeviceInfo> GetAllActiveOutputDevices() const override;
	TOptional<FAudioPlatformDeviceInfo> FindActiveOutputDevice(const FString& DeviceId) const override;

private:
	FScriptedAudioMixerPlatform();
	const FAudioPlatformDeviceInfo* FindLocked(const FString& DeviceId) const;
	FString SystemDefaultIdLocked() const;

	mutable std::mutex Mutex;
	TArray<FAudioPlatformDeviceInfo> Devices;
	FString CurrentId;
	bool bAcceptSwaps = true;
	bool bSpatializationPlugin = false;
	TArray<FSwapRequest> SwapRequests;
};
} // namespace Audio
