/*
 * Stands for an audio platform whose output devices are set by calls instead of read from
 * hardware. The device list, the current device's id, the swap record and the two switches share
 * one Mutex. Changes to single devices and accepted swaps are made under it, and the matching
 * notification is posted to the game thread only after it is released. Reset and SetOutputDevices
 * replace the state without notifying.
 */
#include "AudioMixerPlatform.h"

#include "Async/Async.h"
#include "AudioDeviceNotificationSubsystem.h"
#include "Misc/StringUtils.h"

namespace Audio
{
namespace
{
enum class ENotification : uint8
{
	Added,
	Removed,
	Switched,
	DefaultChanged,
};

/** Device notifications arrive on the game thread, as the engine raises them. */
void PostNotification(ENotification Kind, FString DeviceId)
{
	// The subsystem is looked up when the task runs, not when it is posted, because the engine may
	// be gone by then. The id is captured by value since the caller's string may be gone too.
	AsyncTask(ENamedThreads::GameThread, [Kind, DeviceId = std::move(DeviceId)] {
		UAudioDeviceNotificationSubsystem* Notifications = UAudioDeviceNotificationSubsystem::Get();
		if (!Notifications)
		{
			return;
		}
		switch (Kind)
		{
		case ENotification::Added: Notifications->DeviceAddedNative.Broadcast(DeviceId); break;
		case ENotification::Removed: Notifications->DeviceRemovedNative.Broadcast(DeviceId); break;
		case ENotification::Switched: Notifications->DeviceSwitchedNative.Broadcast(DeviceId); break;
		case ENotification::DefaultChanged:
			Notifications->DefaultRenderDeviceChangedNative.Broadcast(EAudioDeviceChangedRole::Multimedia, DeviceId);
			break;
		}
	});
}

// Ids match whatever their case, so {Speakers} finds {speakers}.
bool SameId(const FString& A, const FString& B)
{
	return StringUtils::EqualsIgnoreCase(A, B);
}
} // namespace

FScriptedAudioMixerPlatform& FScriptedAudioMixerPlatform::Get()
{
	// Never destroyed: engine objects torn down while the program's statics go may still reach it.
	static FScriptedAudioMixerPlatform* const Instance = new FScriptedAudioMixerPlatform();
	return *Instance;
}

FScriptedAudioMixerPlatform::FScriptedAudioMixerPlatform()
{
	Reset();
}

void FScriptedAudioMixerPlatform::Reset()
{
	std::lock_guard Lock(Mutex);
	FAudioPlatformDeviceInfo Speakers;
	Speakers.Name = "Speakers";
	Speakers.DeviceId = "{speakers}";
	Speakers.bIsSystemDefault = true;
	Devices = {Speakers};
	CurrentId = Speakers.DeviceId;
	bAcceptSwaps = true;
	bSpatializationPlugin = false;
	SwapRequests.clear();
}

// Mutex must be held, and the pointer is good only until it is released or Devices changes, so
// public callers copy the entry out.
const FAudioPlatformDeviceInfo* FScriptedAudioMixerPlatform::FindLocked(const FString& DeviceId) const
{
	for (const FAudioPlatformDeviceInfo& Device : Devices)
	{
		if (SameId(Device.DeviceId, DeviceId))
		{
			return &Device;
		}
	}
	return nullptr;
}

// Mutex must be held. Takes the first flagged device, else the first in the list, else an empty
// id.
FString FScriptedAudioMixerPlatform::SystemDefaultIdLocked() const
{
	for (const FAudioPlatformDeviceInfo& Device : Devices)
	{
		if (Device.bIsSystemDefault)
		{
			return Device.DeviceId;
		}
	}
	return Devices.empty() ? FString() : Devices.front().DeviceId;
}

void FScriptedAudioMixerPlatform::SetOutputDevices(const TArray<FAudioPlatformDeviceInfo>& InDevices, const FString& InCurrentId)
{
	std::lock_guard Lock(Mutex);
	Devices = InDevices;
	// The lookup runs on the new list, so an id that is not in it falls back to that list's
	// default.
	CurrentId = FindLocked(InCurrentId) ? InCurrentId : SystemDefaultIdLocked();
}

void FScriptedAudioMixerPlatform::AddDevice(const FAudioPlatformDeviceInfo& Device)
{
	{
		std::lock_guard Lock(Mutex);
		if (FindLocked(Device.DeviceId))
		{
			return;
		}
		Devices.push_back(Device);
	}
	PostNotification(ENotification::Added, Device.DeviceId);
}

void FScriptedAudioMixerPlatform::RemoveDevice(const FString& DeviceId)
{
	bool bWasCurrent = false;
	{
		std::lock_guard Lock(Mutex);
		const size_t Before = Devices.size();
		std::erase_if(Devices, [&](const FAudioPlatformDeviceInfo& Device) { return SameId(Device.DeviceId, DeviceId); });
		// An unchanged size means the id was unknown, and nobody is notified.
		if (Devices.size() == Before)
		{
			return;
		}
		bWasCurrent = SameId(CurrentId, DeviceId);
		if (bWasCurrent)
		{
			// The device is already erased, so the fallback cannot pick it again. With A (current,
			// default) and B (unflagged) in the list, removing A makes B current; Removed is
			// posted, but not Switched.
			CurrentId = SystemDefaultIdLocked();
		}
	}
	PostNotification(ENotification::Removed, DeviceId);
}

void FScriptedAudioMixerPlatform::SetSystemDefaultDevice(const FString& DeviceId)
{
	{
		std::lock_guard Lock(Mutex);
		if (!FindLocked(DeviceId))
		{
			return;
		}
		for (FAudioPlatformDeviceInfo& Device : Devices)
		{
			// Sets the new flag and clears the old in one pass; the current device stays as it is.
			Device.bIsSystemDefault = SameId(Device.DeviceId, DeviceId);
		}
	}
	PostNotification(ENotification::DefaultChanged, DeviceId);
}

void FScriptedAudioMixerPlatform::SetAcceptSwaps(bool bAccept)
{
	std::lock_guard Lock(Mutex);
	bAcceptSwaps = bAccept;
}

TArray<FScriptedAudioMixerPlatform::FSwapRequest> FScriptedAudioMixerPlatform::GetSwapRequests() const
{
	std::lock_guard Lock(Mutex);
	return SwapRequests;
}

void FScriptedAudioMixerPlatform::SetSpatializationPluginEnabled(bool bEnabled)
{
	std::lock_guard Lock(Mutex);
	bSpatializationPlugin = bEnabled;
}

bool FScriptedAudioMixerPlatform::IsSpatializationPluginEnabled() const
{
	std::lock_guard Lock(Mutex);
	return bSpatializationPlugin;
}

IAudioPlatformDeviceInfoCache* FScriptedAudioMixerPlatform::GetDeviceInfoCache() const
{
	// The platform is its own cache; the cast is needed because a const method returns a non-const
	// pointer.
	return const_cast<FScriptedAudioMixerPlatform*>(this);
}

FAudioPlatformDeviceInfo FScriptedAudioMixerPlatform::GetPlatformDeviceInfo() const
{
	std::lock_guard Lock(Mutex);
	const FAudioPlatformDeviceInfo* Current = FindLocked(CurrentId);
	return Current ? *Current : FAudioPlatformDeviceInfo();
}

bool FScriptedAudioMixerPlatform::RequestDeviceSwap(const FString& DeviceId, bool bInForce, const TCHAR* InReason)
{
	FString NewId;
	{
		std::lock_guard Lock(Mutex);
		// Recorded before the checks, so refused requests show up too, with the id as asked for:
		// an empty one stays empty here though it means the system default below. bInForce is only
		// recorded and does not override a refusal.
		SwapRequests.push_back(FSwapRequest{DeviceId, bInForce, InReason ? FString(InReason) : FString()});
		NewId = DeviceId.empty() ? SystemDefaultIdLocked() : DeviceId;
		if (!bAcceptSwaps || !FindLocked(NewId))
		{
			return false;
		}
		CurrentId = NewId;
	}
	PostNotification(ENotification::Switched, NewId);
	return true;
}

TArray<FAudioPlatformDeviceInfo> FScriptedAudioMixerPlatform::GetAllActiveOutputDevices() const
{
	std::lock_guard Lock(Mutex);
	return Devices;
}

TOptional<FAudioPlatformDeviceInfo> FScriptedAudioMixerPlatform::FindActiveOutputDevice(const FString& DeviceId) const
{
	std::lock_guard Lock(Mutex);
	const FAudioPlatformDeviceInfo* Device = FindLocked(DeviceId);
	return Device ? TOptional<FAudioPlatformDeviceInfo>(*Device) : TOptional<FAudioPlatformDeviceInfo>();
}
} // namespace Audio
