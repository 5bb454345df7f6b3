#pragma once
// Keeps one game instance's audio settings applied to the engine's audio
// devices: volumes of the main mix, sound classes, submixes and control
// buses, the output treatment (mono, stereo fold-down, headphones, night
// mode) and the output device. The audio bindings hand it their values; it
// applies them to the audio device of the game instance's world, remembers
// per device what it changed, applies everything again when a world of its
// game instance gets a device, and undoes it all when it goes away. Game
// thread only, except the device listing and switching (audio thread) and
// the channel-matrix effect (audio render thread).

#include "Audio/NorvaSettingsAudioDevices.h"
#include "Audio/NorvaSettingsMatrixEffect.h"
#include "AudioDeviceHandle.h"
#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/SoftObjectPtr.h"
#include "NorvaSettingsAudioSubsystem.generated.h"

class FAudioDevice;
class UGameInstance;
class UNorvaSettingsAudioSubsystem;
class USoundClass;
class USoundMix;
class USoundSubmix;
class USubmixEffectDynamicsProcessorPreset;
class UWorld;
struct FNorvaSettingContext;

UENUM(BlueprintType)
enum class ENorvaSettingsAudioOutputMode : uint8
{
	Auto = 0,
	Stereo = 1,
	Headphones = 2,
};

/** The current device's output, for the output-mode options. */
struct FNorvaSettingsAudioOutputFacts
{
	bool bValid = false;
	int32 NumChannels = 0;
	bool bSpatializationPlugin = false;
};

/**
 * Applies the subsystem's values to its game instance's current audio
 * device and remembers, per device, what it changed so that RestoreAll can
 * undo exactly that. Every operation does nothing without a device (the
 * values stay in the subsystem for the next ReapplyAll).
 */
class FNorvaSettingsAudioApplier
{
public:
	explicit FNorvaSettingsAudioApplier(UNorvaSettingsAudioSubsystem* InSubsystem) : Subsystem(InSubsystem) {}
	virtual ~FNorvaSettingsAudioApplier();

	virtual void SetMainVolume(float Volume);
	virtual void SetClassVolume(USoundClass* SoundClass, float Volume);
	virtual void SetSubmixVolume(USoundSubmix* Submix, float Volume);
	virtual void SetBusVolume(UObject* Bus, float Volume);
	virtual void ApplyOutputProcessing(ENorvaSettingsMatrixMode MatrixMode, bool bNightMode);
	virtual void SetBinauralForAll(bool bOn);
	virtual FNorvaSettingsAudioOutputFacts GetOutputFacts() const;
	virtual void RestoreAll();

private:
	FAudioDevice* FindDevice() const;

	TWeakObjectPtr<UNorvaSettingsAudioSubsystem> Subsystem;
	/** 1: SoundMix pushed. */
	TSet<Audio::FDeviceId> MixPushed;
	/** 2: main volume set. */
	TSet<Audio::FDeviceId> MainVolumeSet;
	/** 3: the unique ids of the presets (matrix, night mode) whose effects were put into the main submix. */
	TMap<Audio::FDeviceId, TArray<uint32>> EffectsInserted;
	/** 4: submixes whose output volume was set. */
	TMap<Audio::FDeviceId, TArray<TWeakObjectPtr<USoundSubmix>>> Submixes;
	/** 5: control buses whose global mix value was set. */
	TMap<Audio::FDeviceId, TArray<TWeakObjectPtr<UObject>>> Buses;
	/** 6: the device's binaural-for-all state before the first switch on. */
	TMap<Audio::FDeviceId, bool> BinauralBefore;
};

UCLASS()
class UNorvaSettingsAudioSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	/** Last volume per sound class (0 or more). */
	UPROPERTY(Transient)
	TMap<USoundClass*, float> ClassVolumes;
	/** Last volume per submix (0..1). */
	UPROPERTY(Transient)
	TMap<USoundSubmix*, float> SubmixVolumes;
	/** Last volume per control bus of the audio modulation plug-in (0..1). */
	UPROPERTY(Transient)
	TMap<UObject*, float> BusVolumes;
	/** The mix that carries the class volumes, made on first use. */
	UPROPERTY(Transient)
	TObjectPtr<USoundMix> SoundMix;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsMatrixEffectPreset> MatrixPreset;
	UPROPERTY(Transient)
	TObjectPtr<USubmixEffectDynamicsProcessorPreset> NightModePreset;

	/** The context's game instance's audio subsystem; null without a game instance. */
	static UNorvaSettingsAudioSubsystem* Get(const FNorvaSettingContext& Context);
	static UNorvaSettingsAudioSubsystem* Get(const UGameInstance* GameInstance);

	void SetMainVolume(float Volume);
	void SetClassVolume(USoundClass* SoundClass, float Volume);
	void SetSubmixVolume(USoundSubmix* Submix, float Volume);
	/** Only while the audio modulation library can be called. */
	void SetBusVolume(UObject* Bus, float Volume);
	void SetMonoAudio(bool bMono);
	void SetNightMode(bool bNight);
	void SetOutputMode(ENorvaSettingsAudioOutputMode Mode);
	void ApplyOutputMode();
	/** A device id, or "SystemDefault". */
	void RequestOutputDevice(const FString& DeviceId);
	FNorvaSettingsAudioDeviceList GetOutputDevices() const;
	FString GetOutputDeviceName(const FString& DeviceId) const;
	bool HasOutputDeviceList() const;
	bool IsDeviceShared() const;
	FNorvaSettingsAudioOutputFacts GetOutputFacts() const;
	/** Puts every stored value onto the current device. */
	void ReapplyAll();

	float GetMainVolume() const { return MainVolume; }
	bool IsMonoAudio() const { return bMonoAudio; }
	bool IsNightMode() const { return bNightMode; }
	ENorvaSettingsAudioOutputMode GetOutputMode() const { return OutputMode; }
	/** The matrix mode the current values ask for. */
	ENorvaSettingsMatrixMode GetMatrixMode() const;
	FNorvaSettingsAudioDeviceWatcher* GetDeviceWatcher() const { return DeviceWatcher.Get(); }

	/** The watcher's snapshot changed, the engine reported a device change, or a world of this game instance got a device. */
	TMulticastDelegate<void()> OnOutputDevicesChanged;

	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

private:
	friend class FNorvaSettingsAudioApplier;

	void ApplyOutputDevicesChanged();
	void OnWorldRegistered(UWorld* World, Audio::FDeviceId DeviceId);
	void OnDeviceNotification(const FString& DeviceId);

	float MainVolume = 1.0f;
	bool bMainVolumeSet = false;
	bool bMonoAudio = false;
	bool bNightMode = false;
	bool bOutputProcessingSet = false;
	ENorvaSettingsAudioOutputMode OutputMode = ENorvaSettingsAudioOutputMode::Auto;
	TSharedPtr<FNorvaSettingsAudioApplier> Applier;
	TUniquePtr<FNorvaSettingsAudioDeviceWatcher> DeviceWatcher;
	FDelegateHandle WorldRegisteredHandle;
	FDelegateHandle WatcherChangedHandle;
	FDelegateHandle DeviceAddedHandle;
	FDelegateHandle DeviceRemovedHandle;
	FDelegateHandle DeviceSwitchedHandle;
	FDelegateHandle DefaultDeviceHandle;
};

namespace NorvaSettings
{
/** The engine's unfocused volume multiplier for the background-audio setting (0..1); the subsystem becomes its owner. */
void SetBackgroundVolume(UNorvaSettingsAudioSubsystem* Subsystem, float Volume);
/** The engine's unfocused volume multiplier as it was at first use, 0..1, cached for the process. */
float GetBaseVolumeMultiplier();
/** Sets the engine's multiplier but leaves [Audio] UnfocusedVolumeMultiplier of the engine configuration as it was. */
void SetUnfocusedVolumeMultiplier(float Value);
/** The loaded object; else, when the path is set and its package exists, the object loaded now; else null. */
UObject* ResolveSoftObject(const FSoftObjectPath& Path);
/** "/Script/AudioModulation.SoundControlBus" when that plug-in is loaded (never loads it). */
UClass* GetSoundControlBusClass();
/** The bus, only when it is a control bus of the loaded plug-in. */
UObject* ResolveControlBus(const TSoftObjectPtr<UObject>& Bus);
/** The sound class the engine's audio settings name for voice chat, when it is one. */
USoundClass* GetVoiceChatSoundClass();
/** The plug-in's SetGlobalBusMixValue, only when its parameters are the expected ones. */
UFunction* FindSetGlobalBusMixValue();
/** The plug-in's ClearGlobalBusMixValue, only when its parameters are the expected ones. */
UFunction* FindClearGlobalBusMixValue();
/** Static, and exactly the expected parameters by name and kind (see the implementation). */
bool CheckBusMixSignature(const UFunction* Function, bool bWithValue);
/** Calls a bus-mix function by reflection on its class default object. */
void CallBusMixFunction(UFunction* Function, UWorld* World, UObject* Bus, TOptional<float> Value);
} // namespace NorvaSettings
