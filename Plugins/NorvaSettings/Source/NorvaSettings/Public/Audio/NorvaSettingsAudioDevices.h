#pragma once
// The audio output devices: a live snapshot of the mixer's devices, the
// names of every device seen (so an unplugged saved device can still be
// named), the device the player asked for, and the switch to it whenever it
// is listed and not in use. The engine is reached through a back end whose
// listing and switching answer on the game thread; answers that arrive after
// the watcher is gone, or after a new back end was installed, are dropped.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "UObject/WeakObjectPtr.h"

class UGameInstance;

struct FNorvaSettingsAudioDevice
{
	FString Id;
	FString Name;
	bool bIsSystemDefault = false;
};

struct FNorvaSettingsAudioDeviceList
{
	/** In the mixer's order. */
	TArray<FNorvaSettingsAudioDevice> Devices;
	/** The device the mixer plays through now. */
	FString CurrentId;
	FString CurrentName;
	bool bCurrentIsSystemDefault = false;

	/** Same devices in the same order, same current device; texts ignore case; the system-default flag of the current one is not compared. */
	bool operator==(const FNorvaSettingsAudioDeviceList& Other) const;
};

/** The seam between the watcher and the engine. Both calls answer through their callback on the game thread. */
class INorvaSettingsAudioDeviceBackend
{
public:
	virtual ~INorvaSettingsAudioDeviceBackend() = default;
	/** The game instance's world has an audio device with a valid id. */
	virtual bool HasAudioDevice() const = 0;
	/** The device is shared with the host, so switching it has no effect. */
	virtual bool IsDeviceShared() const = 0;
	virtual void ListOutputDevices(TFunction<void(const FNorvaSettingsAudioDeviceList&)> Callback) = 0;
	/** Asks to swap to the id (empty: the system default); the callback gets the mixer's answer. */
	virtual void SwitchOutputDevice(const FString& Id, TFunction<void(bool)> Callback) = 0;
};

/** The engine back end: lists and switches on the audio thread and posts the answers back. */
class FNorvaSettingsEngineAudioDeviceBackend : public INorvaSettingsAudioDeviceBackend
{
public:
	explicit FNorvaSettingsEngineAudioDeviceBackend(UGameInstance* InGameInstance);

	bool HasAudioDevice() const override;
	bool IsDeviceShared() const override { return false; }
	void ListOutputDevices(TFunction<void(const FNorvaSettingsAudioDeviceList&)> Callback) override;
	void SwitchOutputDevice(const FString& Id, TFunction<void(bool)> Callback) override;

private:
	TWeakObjectPtr<UGameInstance> GameInstance;
};

class FNorvaSettingsAudioDeviceWatcher
{
public:
	/** The option Id that stands for the system default. */
	static const FString SystemDefaultId;

	FNorvaSettingsAudioDeviceWatcher();
	~FNorvaSettingsAudioDeviceWatcher();
	FNorvaSettingsAudioDeviceWatcher(const FNorvaSettingsAudioDeviceWatcher&) = delete;
	FNorvaSettingsAudioDeviceWatcher& operator=(const FNorvaSettingsAudioDeviceWatcher&) = delete;

	/** Replaces the back end: a new generation, an empty snapshot, nothing pending; then Refresh. */
	void InstallBackend(TSharedPtr<INorvaSettingsAudioDeviceBackend> InBackend);
	/** Asks the back end for a new snapshot. */
	void Refresh();
	/** Switches to the requested device when it is listed and not current. */
	void ApplyPendingOutputDevice();
	/** The player's choice: a device id, or SystemDefaultId; an empty text is ignored. */
	void RequestOutputDevice(const FString& Id);
	/** The engine reported a device change: any switch in flight is over. */
	void ClearSwitching() { bSwitching = false; }

	/** The name from the snapshot, else from the devices seen, else empty. */
	FString GetOutputDeviceName(const FString& Id) const;
	const FNorvaSettingsAudioDevice* FindDevice(const FString& Id) const;
	const FNorvaSettingsAudioDeviceList& GetSnapshot() const { return Snapshot; }
	/** A back end with an audio device, a list, and at least one device in it. */
	bool HasOutputDeviceList() const;
	bool IsDeviceShared() const;

	const FString& GetRequestedId() const { return RequestedId; }
	const FString& GetPendingId() const { return PendingId; }
	bool HasList() const { return bHasList; }
	bool IsSwitching() const { return bSwitching; }
	int32 GetGeneration() const { return Generation; }

	/** The snapshot changed. */
	TMulticastDelegate<void()> OnChanged;

private:
	void OnDevicesListed(const FNorvaSettingsAudioDeviceList& List);
	bool CanSwitch() const;
	void StartOutputDeviceSwitch(const FString& Id);

	TSharedPtr<INorvaSettingsAudioDeviceBackend> Backend;
	FNorvaSettingsAudioDeviceList Snapshot;
	/** Device id to name, ignoring case; kept while the watcher lives. */
	TMap<FString, FString, FDefaultSetAllocator, TIgnoreCaseStringMapKeyFuncs<FString, FString>> NamesSeen;
	FString RequestedId;
	FString PendingId;
	bool bHasList = false;
	bool bSwitching = false;
	int32 Generation = 0;
	TSharedPtr<bool> AliveToken;
};
