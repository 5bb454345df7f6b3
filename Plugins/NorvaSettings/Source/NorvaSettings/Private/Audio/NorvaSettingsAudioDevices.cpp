/*
 * Lists the audio output devices and moves the game's sound to the one requested. The back end
 * finds the world's audio device, asks its mixer platform on the audio thread and hands the answer
 * back on the game thread. The watcher keeps the last list as its snapshot, and each new list may
 * start a switch that was still waiting. Answers can arrive late, so its callbacks check a
 * liveness token and a generation number before they touch the watcher.
 */
#include "Audio/NorvaSettingsAudioDevices.h"

#include "Async/Async.h"
#include "AudioDevice.h"
#include "AudioDeviceManager.h"
#include "AudioMixerPlatform.h"
#include "AudioThread.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"

// Id a caller passes to ask for the system default; RequestOutputDevice turns it into an empty
// RequestedId.
const FString FNorvaSettingsAudioDeviceWatcher::SystemDefaultId = TEXT("SystemDefault");

namespace
{
bool SameText(const FString& A, const FString& B)
{
	return A.Equals(B, ESearchCase::IgnoreCase);
}

/** The device of the game instance's world, when it has one with a valid id. */
FAudioDevice* FindAudioDevice(const TWeakObjectPtr<UGameInstance>& GameInstance)
{
	const UGameInstance* Instance = GameInstance.Get();
	const UWorld* World = Instance ? Instance->GetWorld() : nullptr;
	const FAudioDeviceHandle Handle = World ? World->GetAudioDevice() : FAudioDeviceHandle();
	if (!Handle.IsValid() || Handle.GetDeviceID() == INDEX_NONE_AUDIO_DEVICE)
	{
		return nullptr;
	}
	// Only a device the mixer still runs.
	return FAudioDeviceManager::Get()->GetAudioDeviceRaw(Handle.GetDeviceID());
}

constexpr const TCHAR* SwitchReason = TEXT("Norva Settings Output Device");
} // namespace

// Order counts: the same devices listed in another order make a different list, and the watcher
// then reports a change.
bool FNorvaSettingsAudioDeviceList::operator==(const FNorvaSettingsAudioDeviceList& Other) const
{
	if (Devices.Num() != Other.Devices.Num() || !SameText(CurrentId, Other.CurrentId) || !SameText(CurrentName, Other.CurrentName))
	{
		return false;
	}
	for (int32 Index = 0; Index < Devices.Num(); ++Index)
	{
		const FNorvaSettingsAudioDevice& A = Devices[Index];
		const FNorvaSettingsAudioDevice& B = Other.Devices[Index];
		if (!SameText(A.Id, B.Id) || !SameText(A.Name, B.Name) || A.bIsSystemDefault != B.bIsSystemDefault)
		{
			return false;
		}
	}
	return true;
}

// ---------------------------------------------------------------------------
// Engine back end

FNorvaSettingsEngineAudioDeviceBackend::FNorvaSettingsEngineAudioDeviceBackend(UGameInstance* InGameInstance)
	: GameInstance(InGameInstance)
{
}

bool FNorvaSettingsEngineAudioDeviceBackend::HasAudioDevice() const
{
	return FindAudioDevice(GameInstance) != nullptr;
}

// Without a mixer platform the callback runs at once, inside this call, with an empty list.
// Otherwise it runs later on the game thread, so callers must cope with both.
void FNorvaSettingsEngineAudioDeviceBackend::ListOutputDevices(TFunction<void(const FNorvaSettingsAudioDeviceList&)> Callback)
{
	FAudioDevice* Device = FindAudioDevice(GameInstance);
	Audio::IAudioMixerPlatformInterface* Platform = Device ? Device->GetAudioMixerPlatform() : nullptr;
	if (!Platform)
	{
		Callback(FNorvaSettingsAudioDeviceList());
		return;
	}
	// The mixer platform outlives its devices and answers on any thread.
	FAudioThread::RunCommandOnAudioThread([Platform, Callback = MoveTemp(Callback)]() mutable {
		FNorvaSettingsAudioDeviceList List;
		if (const Audio::IAudioPlatformDeviceInfoCache* Cache = Platform->GetDeviceInfoCache())
		{
			for (const Audio::FAudioPlatformDeviceInfo& Info : Cache->GetAllActiveOutputDevices())
			{
				List.Devices.Add(FNorvaSettingsAudioDevice{Info.DeviceId, Info.Name, Info.bIsSystemDefault});
			}
		}
		// Read even when there is no device cache, so a list can name the current device and still
		// have no entries.
		const Audio::FAudioPlatformDeviceInfo Current = Platform->GetPlatformDeviceInfo();
		List.CurrentId = Current.DeviceId;
		List.CurrentName = Current.Name;
		List.bCurrentIsSystemDefault = Current.bIsSystemDefault;
		AsyncTask(ENamedThreads::GameThread, [Callback = MoveTemp(Callback), List = MoveTemp(List)] { Callback(List); });
	});
}

void FNorvaSettingsEngineAudioDeviceBackend::SwitchOutputDevice(const FString& Id, TFunction<void(bool)> Callback)
{
	FAudioDevice* Device = FindAudioDevice(GameInstance);
	Audio::IAudioMixerPlatformInterface* Platform = Device ? Device->GetAudioMixerPlatform() : nullptr;
	if (!Platform)
	{
		Callback(false);
		return;
	}
	// Id is copied because the caller's reference may be gone when the audio thread gets here. The
	// back end itself is not captured, so it may be destroyed meanwhile.
	FAudioThread::RunCommandOnAudioThread([Platform, Id, Callback = MoveTemp(Callback)]() mutable {
		const bool bAccepted = Platform->RequestDeviceSwap(Id, false, SwitchReason);
		AsyncTask(ENamedThreads::GameThread, [Callback = MoveTemp(Callback), bAccepted] { Callback(bAccepted); });
	});
}

// ---------------------------------------------------------------------------
// Watcher

FNorvaSettingsAudioDeviceWatcher::FNorvaSettingsAudioDeviceWatcher() : AliveToken(MakeShared<bool>(true)) {}

// Releasing AliveToken expires the weak pointers held by callbacks still under way, which then
// return without using the watcher.
FNorvaSettingsAudioDeviceWatcher::~FNorvaSettingsAudioDeviceWatcher() = default;

// The state is cleared before Refresh because a back end may answer within that call, and clearing
// afterwards would wipe its list. RequestedId and NamesSeen survive, so an earlier request carries
// over to the new back end.
void FNorvaSettingsAudioDeviceWatcher::InstallBackend(TSharedPtr<INorvaSettingsAudioDeviceBackend> InBackend)
{
	Backend = MoveTemp(InBackend);
	++Generation;
	Snapshot = FNorvaSettingsAudioDeviceList();
	bHasList = false;
	bSwitching = false;
	PendingId.Empty();
	Refresh();
}

void FNorvaSettingsAudioDeviceWatcher::Refresh()
{
	if (!Backend)
	{
		return;
	}
	// Keep the back end alive for the call: a callback may install another.
	const TSharedPtr<INorvaSettingsAudioDeviceBackend> Current = Backend;
	// A list asked for at generation 3 is dropped if InstallBackend has since made it 4. Refresh
	// does not raise the number, so of two overlapping refreshes the answer that arrives last
	// stays.
	Current->ListOutputDevices([Weak = TWeakPtr<bool>(AliveToken), this, ListGeneration = Generation](const FNorvaSettingsAudioDeviceList& List) {
		if (!Weak.IsValid() || ListGeneration != Generation)
		{
			return;
		}
		OnDevicesListed(List);
	});
}

void FNorvaSettingsAudioDeviceWatcher::OnDevicesListed(const FNorvaSettingsAudioDeviceList& List)
{
	// Compared before Snapshot is overwritten. The first list counts as a change even when it is
	// empty.
	const bool bChanged = !(bHasList && List == Snapshot);
	Snapshot = List;
	bHasList = true;
	for (const FNorvaSettingsAudioDevice& Device : Snapshot.Devices)
	{
		// Names are kept after a device disappears, so GetOutputDeviceName can still show an
		// unplugged one.
		NamesSeen.Add(Device.Id, Device.Name);
	}
	if (!Snapshot.CurrentId.IsEmpty())
	{
		NamesSeen.Add(Snapshot.CurrentId, Snapshot.CurrentName);
	}
	// Being accepted does not end a switch to a listed device; it ends when a snapshot shows that
	// device as current.
	if (bSwitching && SameText(Snapshot.CurrentId, PendingId))
	{
		bSwitching = false;
	}
	// Runs before the broadcast, so listeners already see a switch started here.
	ApplyPendingOutputDevice();
	if (bChanged)
	{
		OnChanged.Broadcast();
	}
}

// False until the first list arrives and while a switch is under way, which keeps switches from
// overlapping.
bool FNorvaSettingsAudioDeviceWatcher::CanSwitch() const
{
	return Backend && bHasList && !bSwitching && Backend->HasAudioDevice() && !Backend->IsDeviceShared();
}

void FNorvaSettingsAudioDeviceWatcher::ApplyPendingOutputDevice()
{
	if (RequestedId.IsEmpty() || !CanSwitch())
	{
		return;
	}
	// RequestedId is not cleared after the switch: if that device is unplugged and later listed
	// again while another is current, the sound moves back to it.
	if (FindDevice(RequestedId) && !SameText(RequestedId, Snapshot.CurrentId))
	{
		StartOutputDeviceSwitch(RequestedId);
	}
}

// Callers check CanSwitch first, so Backend is set here.
void FNorvaSettingsAudioDeviceWatcher::StartOutputDeviceSwitch(const FString& Id)
{
	// Set before the call because the back end may refuse at once; set afterwards, it would
	// overwrite the reset in the callback and block later switches.
	bSwitching = true;
	PendingId = Id;
	const TSharedPtr<INorvaSettingsAudioDeviceBackend> Current = Backend;
	Current->SwitchOutputDevice(Id, [Weak = TWeakPtr<bool>(AliveToken), this, SwitchGeneration = Generation](bool bAccepted) {
		if (!Weak.IsValid() || SwitchGeneration != Generation)
		{
			return;
		}
		// A refusal keeps the request: the next snapshot tries again.
		if (!bAccepted)
		{
			bSwitching = false;
		}
	});
}

void FNorvaSettingsAudioDeviceWatcher::RequestOutputDevice(const FString& Id)
{
	if (Id.IsEmpty())
	{
		return;
	}
	// Choosing the system default also drops a request still waiting for an unplugged device.
	RequestedId = SameText(Id, SystemDefaultId) ? FString() : Id;
	if (RequestedId.IsEmpty())
	{
		if (CanSwitch() && !Snapshot.bCurrentIsSystemDefault)
		{
			StartOutputDeviceSwitch(FString());
		}
		return;
	}
	// A device that is not listed (unplugged) stays requested until a snapshot lists it.
	ApplyPendingOutputDevice();
}

FString FNorvaSettingsAudioDeviceWatcher::GetOutputDeviceName(const FString& Id) const
{
	if (const FNorvaSettingsAudioDevice* Device = FindDevice(Id))
	{
		return Device->Name;
	}
	// An id never seen gives an empty name.
	return NamesSeen.FindRef(Id);
}

// The pointer leads into Snapshot, so it must not be kept past the next list or InstallBackend.
const FNorvaSettingsAudioDevice* FNorvaSettingsAudioDeviceWatcher::FindDevice(const FString& Id) const
{
	for (const FNorvaSettingsAudioDevice& Device : Snapshot.Devices)
	{
		if (SameText(Device.Id, Id))
		{
			return &Device;
		}
	}
	return nullptr;
}

bool FNorvaSettingsAudioDeviceWatcher::HasOutputDeviceList() const
{
	return Backend && Backend->HasAudioDevice() && bHasList && !Snapshot.Devices.IsEmpty();
}

bool FNorvaSettingsAudioDeviceWatcher::IsDeviceShared() const
{
	return Backend && Backend->IsDeviceShared();
}
