/*
 * Keeps one game instance's audio choices and puts them on whichever audio device its world uses.
 * The subsystem's setters store the limited value first and then pass it to the applier, which
 * looks the device up on every call and records by device id what it changed. When a world of that
 * game instance registers with a device, ReapplyAll replays the stored values there, and
 * Deinitialize has the applier undo what its records list. Main-volume stacks and
 * background-volume state are shared between game instances, so each instance gives up only its
 * own part. Control buses are reached through reflection.
 */
#include "Audio/NorvaSettingsAudioSubsystem.h"

#include "AudioDevice.h"
#include "AudioDeviceManager.h"
#include "AudioDeviceNotificationSubsystem.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "HAL/IConsoleManager.h"
#include "Misc/App.h"
#include "Misc/ConfigCacheIni.h"
#include "Bindings/NorvaSettingBinding.h"
#include "Module/NorvaSettingsModuleState.h"
#include "Subsystems/NorvaSettingsSubsystemRules.h"
#include "Sound/AudioSettings.h"
#include "Sound/SoundClass.h"
#include "Sound/SoundMix.h"
#include "Sound/SoundSubmix.h"
#include "SubmixEffects/SubmixEffectDynamicsProcessor.h"


namespace
{
const FString ModulationLibraryPath = TEXT("/Script/AudioModulation.AudioModulationStatics");
const FString ControlBusClassPath = TEXT("/Script/AudioModulation.SoundControlBus");
const FName WorldContextName("WorldContextObject");
const FName BusName("Bus");
const FName ValueName("Value");
const FName FadeTimeName("FadeTime");

/** Several game instances on one device set the main volume in turn; the last pair is in force. */
using FMainVolumeStack = TArray<TPair<const FNorvaSettingsAudioApplier*, float>>;
// One map for the whole process, so appliers of different game instances see each other's entries.
// The applier pointers serve as identity keys and are compared, not followed.
TMap<Audio::FDeviceId, FMainVolumeStack>& MainVolumeStacks()
{
	// Never destroyed: appliers torn down while the program's statics go may still leave their stack.
	static TMap<Audio::FDeviceId, FMainVolumeStack>* const Stacks = new TMap<Audio::FDeviceId, FMainVolumeStack>();
	return *Stacks;
}

// FApp holds a single unfocused multiplier for the process, so its bookkeeping sits in the module
// state rather than in one subsystem.
FNorvaSettingsBackgroundVolumeState& BackgroundVolume()
{
	return FNorvaSettingsModuleState::Get().BackgroundVolume;
}

// Setters call this on every volume change, so without the check a dragged slider would add an
// entry per step. An entry whose object has died resolves to null and cannot match a live object.
template <class T>
void AddUnique(TArray<TWeakObjectPtr<T>>& List, T* Object)
{
	if (!List.ContainsByPredicate([Object](const TWeakObjectPtr<T>& Known) { return Known.Get() == Object; }))
	{
		List.Emplace(Object);
	}
}

// Searches loaded objects only and triggers no load; null means the class is not in memory at the
// moment.
UClass* FindLoadedClass(const FString& Path)
{
	return FindObject<UClass>(nullptr, Path);
}

// Returns null when the library is not loaded, the function is absent or its parameters differ
// from the expected ones. Callers treat all three alike, as no bus support.
UFunction* FindBusMixFunction(const char* Name, bool bWithValue)
{
	UClass* Library = FindLoadedClass(ModulationLibraryPath);
	UFunction* Function = Library ? Library->FindFunctionByName(FName(Name)) : nullptr;
	return Function && NorvaSettings::CheckBusMixSignature(Function, bWithValue) ? Function : nullptr;
}

/** The night-mode compressor; bypassed while night mode is off. */
FSubmixEffectDynamicsProcessorSettings NightModeSettings(bool bNight)
{
	FSubmixEffectDynamicsProcessorSettings Settings;
	Settings.DynamicsProcessorType = ESubmixEffectDynamicsProcessorType::Compressor;
	Settings.PeakMode = ESubmixEffectDynamicsPeakMode::RootMeanSquared;
	Settings.LinkMode = ESubmixEffectDynamicsChannelLinkMode::Average;
	Settings.InputGainDb = 0.0f;
	// With this threshold and a ratio of 4, a level of -4 dB lies 20 dB over and leaves 5 dB over,
	// at -19 dB; the 6 dB output gain then lifts it to -13 dB. A quiet -40 dB is below the knee
	// and just rises to -34 dB.
	Settings.ThresholdDb = -24.0f;
	Settings.Ratio = 4.0f;
	Settings.KneeBandwidthDb = 10.0f;
	Settings.LookAheadMsec = 5.0f;
	Settings.AttackTimeMsec = 10.0f;
	Settings.ReleaseTimeMsec = 250.0f;
	Settings.KeySource = ESubmixEffectDynamicsKeySource::Default;
	Settings.ExternalSubmix = nullptr;
	Settings.bChannelLinked = true;
	Settings.bAnalogMode = true;
	// Switching night mode off bypasses the compressor but leaves it in the chain, so turning it
	// on again needs new settings and no new insertion.
	Settings.bBypass = !bNight;
	Settings.bKeyAudition = false;
	Settings.KeyGainDb = 0.0f;
	Settings.OutputGainDb = 6.0f;
	Settings.KeyHighshelf = FDynamicsBandSettings{20.0f, 0.0f, false};
	Settings.KeyLowshelf = FDynamicsBandSettings{20000.0f, 0.0f, false};
	return Settings;
}

/** A new effect instance of the preset on the device's main submix; false when the preset made none. */
bool InsertMainEffect(FAudioDevice& Device, USoundEffectSubmixPreset* Preset)
{
	// The shared pointer takes over the raw effect at once; the device shares it from
	// AddMasterSubmixEffect on.
	FSoundEffectSubmixPtr Effect(static_cast<FSoundEffectSubmix*>(Preset->CreateNewEffect()));
	if (!Effect)
	{
		return false;
	}
	FSoundEffectSubmixInitData Init;
	Init.SampleRate = Device.GetSampleRate();
	Init.DeviceID = Device.GetDeviceID();
	// The caller records this same id in EffectsInserted, and RestoreAll removes the effect by it.
	Init.ParentPresetUniqueId = uint32(Preset->GetUniqueID());
	Effect->Init(Init);
	// Registration is what lets later SetMode and SetSettings calls on the preset reach this
	// running instance.
	Effect->RegisterWithPreset(Preset);
	Effect->SetEnabled(true);
	Device.AddMasterSubmixEffect(Effect);
	return true;
}
} // namespace

// ---------------------------------------------------------------------------
// Applier

FNorvaSettingsAudioApplier::~FNorvaSettingsAudioApplier()
{
	// An applier never leaves a pair behind in a stack.
	for (auto& [Id, Stack] : MainVolumeStacks())
	{
		// A pair left here would hold a dangling key, which a later applier at the same address
		// could take for its own. The device's volume is not touched; putting that back is
		// RestoreAll's work.
		Stack.RemoveAll([this](const auto& Pair) { return Pair.Key == this; });
	}
}

// Walks from subsystem to game instance to world to device, and gives null if any link is missing.
// The setters then return without recording anything, and the value stored in the subsystem waits
// for ReapplyAll.
FAudioDevice* FNorvaSettingsAudioApplier::FindDevice() const
{
	const UNorvaSettingsAudioSubsystem* Owner = Subsystem.Get();
	const UGameInstance* GameInstance = Owner ? Owner->GetGameInstance() : nullptr;
	const UWorld* World = GameInstance ? GameInstance->GetWorld() : nullptr;
	const FAudioDeviceHandle Handle = World ? World->GetAudioDevice() : FAudioDeviceHandle();
	if (!Handle.IsValid() || Handle.GetDeviceID() == INDEX_NONE_AUDIO_DEVICE)
	{
		return nullptr;
	}
	// The handle is released on return, so the raw pointer owns nothing. Use it within the current
	// call and keep only the device id.
	return FAudioDeviceManager::Get()->GetAudioDeviceRaw(Handle.GetDeviceID());
}

void FNorvaSettingsAudioApplier::SetClassVolume(USoundClass* SoundClass, float Volume)
{
	FAudioDevice* Device = FindDevice();
	UNorvaSettingsAudioSubsystem* Owner = Subsystem.Get();
	if (!Device || !Owner || !Owner->SoundMix || !SoundClass)
	{
		return;
	}
	bool bAlreadyPushed = false;
	// The mix goes onto a device once, however many classes are set, because RestoreAll pops it
	// once.
	MixPushed.Add(Device->GetDeviceID(), &bAlreadyPushed);
	if (!bAlreadyPushed)
	{
		Device->PushSoundMixModifier(Owner->SoundMix, false, false);
	}
	// Pitch stays at 1, the fade time is zero and child classes are included.
	Device->SetSoundMixClassOverride(Owner->SoundMix, SoundClass, Volume, 1.0f, 0.0f, true);
}

void FNorvaSettingsAudioApplier::SetMainVolume(float Volume)
{
	FAudioDevice* Device = FindDevice();
	if (!Device)
	{
		return;
	}
	FMainVolumeStack& Stack = MainVolumeStacks().FindOrAdd(Device->GetDeviceID());
	// The own pair is taken out and put back at the end, so the latest caller is in force. If A
	// sets 0.8, B sets 0.5 and A then sets 0.6, the stack holds B 0.5 and A 0.6, and the device
	// plays at 0.6.
	Stack.RemoveAll([this](const auto& Pair) { return Pair.Key == this; });
	Stack.Emplace(this, Volume);
	Device->SetSubmixOutputVolume(&Device->GetMainSubmixObject(), Volume);
	MainVolumeSet.Add(Device->GetDeviceID());
}

void FNorvaSettingsAudioApplier::SetSubmixVolume(USoundSubmix* Submix, float Volume)
{
	FAudioDevice* Device = FindDevice();
	if (!Device || !Submix)
	{
		return;
	}
	Device->SetSubmixOutputVolume(Submix, Volume);
	// The record holds weak pointers, so remembering a submix for RestoreAll does not keep it
	// alive.
	AddUnique(Submixes.FindOrAdd(Device->GetDeviceID()), Submix);
}

void FNorvaSettingsAudioApplier::SetBusVolume(UObject* Bus, float Volume)
{
	FAudioDevice* Device = FindDevice();
	const UNorvaSettingsAudioSubsystem* Owner = Subsystem.Get();
	UWorld* World = Owner && Owner->GetGameInstance() ? Owner->GetGameInstance()->GetWorld() : nullptr;
	UFunction* Function = NorvaSettings::FindSetGlobalBusMixValue();
	UClass* BusClass = NorvaSettings::GetSoundControlBusClass();
	// Bus arrives as a plain UObject, so its class is checked before it is written into a
	// parameter typed for control buses.
	if (!Device || !World || !Function || !BusClass || !Bus || !Bus->IsA(BusClass))
	{
		return;
	}
	NorvaSettings::CallBusMixFunction(Function, World, Bus, Volume);
	AddUnique(Buses.FindOrAdd(Device->GetDeviceID()), Bus);
}

void FNorvaSettingsAudioApplier::ApplyOutputProcessing(ENorvaSettingsMatrixMode MatrixMode, bool bNightMode)
{
	FAudioDevice* Device = FindDevice();
	UNorvaSettingsAudioSubsystem* Owner = Subsystem.Get();
	if (!Device || !Owner)
	{
		return;
	}
	const bool bInserted = EffectsInserted.Contains(Device->GetDeviceID());
	// Nothing goes into a device's chain until something is switched on.
	if (!bInserted && MatrixMode == ENorvaSettingsMatrixMode::PassThrough && !bNightMode)
	{
		return;
	}
	// The presets are made on first need and owned by the subsystem, so each device this applier
	// serves gets its effects from the same two presets.
	if (!Owner->MatrixPreset)
	{
		Owner->MatrixPreset = NewObject<UNorvaSettingsMatrixEffectPreset>(Owner);
	}
	if (!Owner->NightModePreset)
	{
		Owner->NightModePreset = NewObject<USubmixEffectDynamicsProcessorPreset>(Owner);
	}
	// Both presets are brought up to date before insertion: a new matrix effect copies the
	// preset's mode when it is created, while effects already running are reached through the
	// preset.
	Owner->MatrixPreset->SetMode(MatrixMode);
	Owner->NightModePreset->SetSettings(NightModeSettings(bNightMode));
	if (!bInserted)
	{
		// Only what went in is recorded (and later taken out); with nothing in, the next apply tries again.
		TArray<uint32> Inserted;
		// The order matters: the matrix goes in first, so the compressor works on the signal after
		// the downmix.
		USoundEffectSubmixPreset* const Presets[] = {Owner->MatrixPreset, Owner->NightModePreset};
		for (USoundEffectSubmixPreset* Preset : Presets)
		{
			if (InsertMainEffect(*Device, Preset))
			{
				Inserted.Add(uint32(Preset->GetUniqueID()));
			}
		}
		if (!Inserted.IsEmpty())
		{
			EffectsInserted.Add(Device->GetDeviceID(), MoveTemp(Inserted));
		}
	}
}

void FNorvaSettingsAudioApplier::SetBinauralForAll(bool bOn)
{
	FAudioDevice* Device = FindDevice();
	if (!Device)
	{
		return;
	}
	const Audio::FDeviceId Id = Device->GetDeviceID();
	const bool* Earlier = BinauralBefore.Find(Id);
	if (bOn)
	{
		// Captured on the first switch-on only. A second capture would read back the true set
		// below and lose the device's earlier state.
		if (!Earlier)
		{
			const IConsoleVariable* ForAll = IConsoleManager::Get().FindConsoleVariable(TEXT("au.EnableBinauralAudioForAllSpatialSounds"));
			// A flag that is on while the console variable is 1 is not counted as the device's
			// own: on with the variable at 0 saves true, on with it at 1 saves false.
			BinauralBefore.Add(Id, Device->IsUsingBinauralForAllSpatialSounds() && !(ForAll && ForAll->GetInt() == 1));
		}
		Device->SetUseBinauralForAllSpatialSounds(true);
	}
	else if (Earlier)
	{
		// The entry stays, so a later on and off still returns to the first captured state.
		// Without an entry, switching off leaves the device alone.
		Device->SetUseBinauralForAllSpatialSounds(*Earlier);
	}
}

FNorvaSettingsAudioOutputFacts FNorvaSettingsAudioApplier::GetOutputFacts() const
{
	const FAudioDevice* Device = FindDevice();
	if (!Device)
	{
		return {};
	}
	return FNorvaSettingsAudioOutputFacts{true, Device->GetDeviceOutputChannels(), Device->IsSpatializationPluginEnabled()};
}

void FNorvaSettingsAudioApplier::RestoreAll()
{
	UNorvaSettingsAudioSubsystem* Owner = Subsystem.Get();
	UWorld* World = Owner && Owner->GetGameInstance() ? Owner->GetGameInstance()->GetWorld() : nullptr;
	// Each record may name devices the others lack, for instance when only a submix was changed,
	// so the walk below covers the union of all six.
	TSet<Audio::FDeviceId> Devices = MixPushed;
	Devices.Append(MainVolumeSet);
	for (const auto& Entry : EffectsInserted)
	{
		Devices.Add(Entry.Key);
	}
	for (const auto& Entry : Submixes)
	{
		Devices.Add(Entry.Key);
	}
	for (const auto& Entry : Buses)
	{
		Devices.Add(Entry.Key);
	}
	for (const auto& Entry : BinauralBefore)
	{
		Devices.Add(Entry.Key);
	}
	UFunction* Clear = NorvaSettings::FindClearGlobalBusMixValue();
	const bool bCanClear = Clear && NorvaSettings::GetSoundControlBusClass();
	for (const Audio::FDeviceId Id : Devices)
	{
		// A device may have closed since it was recorded; its state went with it and there is
		// nothing to undo.
		FAudioDevice* Device = FAudioDeviceManager::Get()->GetAudioDeviceRaw(Id);
		if (!Device)
		{
			continue;
		}
		if (const TArray<uint32>* Inserted = EffectsInserted.Find(Id))
		{
			for (const uint32 PresetId : *Inserted)
			{
				Device->RemoveMasterSubmixEffect(PresetId);
			}
		}
		if (const bool* Earlier = BinauralBefore.Find(Id))
		{
			Device->SetUseBinauralForAllSpatialSounds(*Earlier);
		}
		if (const TArray<TWeakObjectPtr<UObject>>* Found = Buses.Find(Id); Found && bCanClear)
		{
			for (const TWeakObjectPtr<UObject>& Bus : *Found)
			{
				if (UObject* Live = Bus.Get())
				{
					// The clearing function takes no Value parameter, hence the empty optional.
					NorvaSettings::CallBusMixFunction(Clear, World, Live, {});
				}
			}
		}
		if (const TArray<TWeakObjectPtr<USoundSubmix>>* Found = Submixes.Find(Id))
		{
			for (const TWeakObjectPtr<USoundSubmix>& Submix : *Found)
			{
				if (USoundSubmix* Live = Submix.Get())
				{
					// Submixes go back to full volume, not to a level read beforehand, since none
					// is recorded.
					Device->SetSubmixOutputVolume(Live, 1.0f);
				}
			}
		}
		if (MainVolumeSet.Contains(Id))
		{
			if (FMainVolumeStack* StackPtr = MainVolumeStacks().Find(Id))
			{
				FMainVolumeStack& Stack = *StackPtr;
				// Has to be read before the own pair is removed. With B 0.5 below A 0.6, restoring
				// A brings the device back to 0.5; restoring B first leaves it at 0.6.
				const bool bWasInForce = !Stack.IsEmpty() && Stack.Last().Key == this;
				Stack.RemoveAll([this](const auto& Pair) { return Pair.Key == this; });
				// Only the pair in force decides the device's volume.
				if (bWasInForce)
				{
					Device->SetSubmixOutputVolume(&Device->GetMainSubmixObject(), Stack.IsEmpty() ? 1.0f : Stack.Last().Value);
				}
				if (Stack.IsEmpty())
				{
					// This destroys the array that Stack refers to, so Stack must not be used
					// after it.
					MainVolumeStacks().Remove(Id);
				}
			}
		}
		if (MixPushed.Contains(Id) && Owner && Owner->SoundMix)
		{
			// Popping the mix ends all class overrides at once. It needs the subsystem's SoundMix,
			// so that must still be set when RestoreAll runs.
			Device->PopSoundMixModifier(Owner->SoundMix, false);
		}
	}
	// With the records empty, a second RestoreAll changes nothing and later setters start
	// recording afresh.
	MixPushed.Empty();
	MainVolumeSet.Empty();
	EffectsInserted.Empty();
	Submixes.Empty();
	Buses.Empty();
	BinauralBefore.Empty();
}

// ---------------------------------------------------------------------------
// Subsystem

UNorvaSettingsAudioSubsystem* UNorvaSettingsAudioSubsystem::Get(const FNorvaSettingContext& Context)
{
	return Get(Context.GameInstance.Get());
}

UNorvaSettingsAudioSubsystem* UNorvaSettingsAudioSubsystem::Get(const UGameInstance* GameInstance)
{
	// Also null for a game instance that ShouldCreateSubsystem turned down, so callers have to
	// check.
	return GameInstance ? GameInstance->GetSubsystem<UNorvaSettingsAudioSubsystem>() : nullptr;
}

bool UNorvaSettingsAudioSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	return NorvaSettings::IsPlayedGameInstance(Outer);
}

void UNorvaSettingsAudioSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	Applier = MakeShared<FNorvaSettingsAudioApplier>(this);
	DeviceWatcher = MakeUnique<FNorvaSettingsAudioDeviceWatcher>();
	// Bound before the backend is installed, so a change reported during installation already
	// reaches the handler.
	WatcherChangedHandle = DeviceWatcher->OnChanged.AddUObject(this, &UNorvaSettingsAudioSubsystem::ApplyOutputDevicesChanged);
	DeviceWatcher->InstallBackend(MakeShared<FNorvaSettingsEngineAudioDeviceBackend>(GetGameInstance()));
	WorldRegisteredHandle = FAudioDeviceWorldDelegates::OnWorldRegisteredToAudioDevice.AddUObject(this, &UNorvaSettingsAudioSubsystem::OnWorldRegistered);
	if (UAudioDeviceNotificationSubsystem* Notifications = GEngine ? UAudioDeviceNotificationSubsystem::Get() : nullptr)
	{
		DeviceAddedHandle = Notifications->DeviceAddedNative.AddUObject(this, &UNorvaSettingsAudioSubsystem::OnDeviceNotification);
		DeviceRemovedHandle = Notifications->DeviceRemovedNative.AddUObject(this, &UNorvaSettingsAudioSubsystem::OnDeviceNotification);
		DeviceSwitchedHandle = Notifications->DeviceSwitchedNative.AddUObject(this, &UNorvaSettingsAudioSubsystem::OnDeviceNotification);
		// This delegate also passes a role, so the shared handler cannot be bound directly. The
		// lambda holds a weak pointer because the binding itself does not follow the subsystem's
		// lifetime.
		DefaultDeviceHandle = Notifications->DefaultRenderDeviceChangedNative.AddLambda(
			[WeakThis = TWeakObjectPtr<UNorvaSettingsAudioSubsystem>(this)](EAudioDeviceChangedRole, const FString& DeviceId) {
				if (UNorvaSettingsAudioSubsystem* Self = WeakThis.Get())
				{
					Self->OnDeviceNotification(DeviceId);
				}
			});
	}
}

void UNorvaSettingsAudioSubsystem::Deinitialize()
{
	// Unbinding comes first, so that no world or device event can reapply settings while they are
	// being undone.
	FAudioDeviceWorldDelegates::OnWorldRegisteredToAudioDevice.Remove(WorldRegisteredHandle);
	WorldRegisteredHandle.Reset();
	if (UAudioDeviceNotificationSubsystem* Notifications = GEngine ? UAudioDeviceNotificationSubsystem::Get() : nullptr)
	{
		Notifications->DeviceAddedNative.Remove(DeviceAddedHandle);
		Notifications->DeviceRemovedNative.Remove(DeviceRemovedHandle);
		Notifications->DeviceSwitchedNative.Remove(DeviceSwitchedHandle);
		Notifications->DefaultRenderDeviceChangedNative.Remove(DefaultDeviceHandle);
	}
	DeviceAddedHandle.Reset();
	DeviceRemovedHandle.Reset();
	DeviceSwitchedHandle.Reset();
	DefaultDeviceHandle.Reset();
	if (Applier)
	{
		// Must run before SoundMix is cleared further down, or the mix would stay pushed on the
		// device.
		Applier->RestoreAll();
		Applier.Reset();
	}
	FNorvaSettingsBackgroundVolumeState& Background = BackgroundVolume();
	// Only the instance that set the background volume last puts it back; if another has taken
	// over since, its value stays.
	if (Background.Owner.Get() == static_cast<UObject*>(this))
	{
		Background.Owner.Reset();
		NorvaSettings::SetUnfocusedVolumeMultiplier(NorvaSettings::GetBaseVolumeMultiplier());
	}
	// Late device answers find no watcher.
	DeviceWatcher.Reset();
	ClassVolumes.Empty();
	SubmixVolumes.Empty();
	BusVolumes.Empty();
	SoundMix = nullptr;
	MatrixPreset = nullptr;
	NightModePreset = nullptr;
	Super::Deinitialize();
}

void UNorvaSettingsAudioSubsystem::ApplyOutputDevicesChanged()
{
	OnOutputDevicesChanged.Broadcast();
}

void UNorvaSettingsAudioSubsystem::OnWorldRegistered(UWorld* World, Audio::FDeviceId)
{
	// The delegate is global and fires for worlds of other game instances too, such as a second
	// play session in the editor.
	if (!World || World->GetGameInstance() != GetGameInstance())
	{
		return;
	}
	ReapplyAll();
	if (DeviceWatcher)
	{
		DeviceWatcher->Refresh();
	}
	OnOutputDevicesChanged.Broadcast();
}

// Added, removed, switched and default-device events all end up here. The device id is ignored
// because the whole list is refreshed.
void UNorvaSettingsAudioSubsystem::OnDeviceNotification(const FString&)
{
	if (DeviceWatcher)
	{
		DeviceWatcher->ClearSwitching();
		DeviceWatcher->Refresh();
	}
	OnOutputDevicesChanged.Broadcast();
}

void UNorvaSettingsAudioSubsystem::SetMainVolume(float Volume)
{
	// Main and class volumes have no upper limit, while submix and bus volumes are held to 0..1:
	// 1.5 stays 1.5 here but is stored as 1.0 for a submix.
	MainVolume = FMath::Max(Volume, 0.0f);
	// Tells a chosen volume from the initial one, so ReapplyAll leaves the main volume of a new
	// device alone until somebody has set it.
	bMainVolumeSet = true;
	if (Applier)
	{
		Applier->SetMainVolume(MainVolume);
	}
}

void UNorvaSettingsAudioSubsystem::SetClassVolume(USoundClass* SoundClass, float Volume)
{
	if (!SoundClass)
	{
		return;
	}
	if (!SoundMix)
	{
		// One transient mix carries every class override. It has to exist before the applier is
		// called, which does nothing without it.
		SoundMix = NewObject<USoundMix>(this, USoundMix::StaticClass(), FName("NorvaSettingsVolumes"), RF_Transient);
	}
	const float Stored = FMath::Max(Volume, 0.0f);
	ClassVolumes.Add(SoundClass, Stored);
	if (Applier)
	{
		Applier->SetClassVolume(SoundClass, Stored);
	}
}

void UNorvaSettingsAudioSubsystem::SetSubmixVolume(USoundSubmix* Submix, float Volume)
{
	if (!Submix)
	{
		return;
	}
	const float Stored = FMath::Clamp(Volume, 0.0f, 1.0f);
	SubmixVolumes.Add(Submix, Stored);
	if (Applier)
	{
		Applier->SetSubmixVolume(Submix, Stored);
	}
}

void UNorvaSettingsAudioSubsystem::SetBusVolume(UObject* Bus, float Volume)
{
	// A bus volume is stored only if the modulation function can be found now; otherwise the
	// request is dropped and ReapplyAll will not see it.
	if (!Bus || !NorvaSettings::FindSetGlobalBusMixValue())
	{
		return;
	}
	const float Stored = FMath::Clamp(Volume, 0.0f, 1.0f);
	BusVolumes.Add(Bus, Stored);
	if (Applier)
	{
		Applier->SetBusVolume(Bus, Stored);
	}
}

void UNorvaSettingsAudioSubsystem::SetMonoAudio(bool bMono)
{
	bMonoAudio = bMono;
	ApplyOutputMode();
}

void UNorvaSettingsAudioSubsystem::SetNightMode(bool bNight)
{
	bNightMode = bNight;
	ApplyOutputMode();
}

void UNorvaSettingsAudioSubsystem::SetOutputMode(ENorvaSettingsAudioOutputMode Mode)
{
	OutputMode = Mode;
	ApplyOutputMode();
}

ENorvaSettingsMatrixMode UNorvaSettingsAudioSubsystem::GetMatrixMode() const
{
	// Mono outranks the output mode: mono with Stereo chosen gives MonoDownmix. Headphones map to
	// PassThrough because they are served by the binaural switch instead.
	if (bMonoAudio)
	{
		return ENorvaSettingsMatrixMode::MonoDownmix;
	}
	return OutputMode == ENorvaSettingsAudioOutputMode::Stereo ? ENorvaSettingsMatrixMode::StereoFoldDown : ENorvaSettingsMatrixMode::PassThrough;
}

void UNorvaSettingsAudioSubsystem::ApplyOutputMode()
{
	bOutputProcessingSet = true;
	if (Applier)
	{
		Applier->ApplyOutputProcessing(GetMatrixMode(), bNightMode);
		// Mono turns binaural off here too, whatever output mode is chosen.
		Applier->SetBinauralForAll(OutputMode == ENorvaSettingsAudioOutputMode::Headphones && !bMonoAudio);
	}
}

void UNorvaSettingsAudioSubsystem::RequestOutputDevice(const FString& DeviceId)
{
	if (DeviceWatcher)
	{
		DeviceWatcher->RequestOutputDevice(DeviceId);
	}
}

FNorvaSettingsAudioDeviceList UNorvaSettingsAudioSubsystem::GetOutputDevices() const
{
	// Before Initialize and after Deinitialize there is no watcher, and callers get a
	// default-constructed list.
	return DeviceWatcher ? DeviceWatcher->GetSnapshot() : FNorvaSettingsAudioDeviceList();
}

FString UNorvaSettingsAudioSubsystem::GetOutputDeviceName(const FString& DeviceId) const
{
	return DeviceWatcher ? DeviceWatcher->GetOutputDeviceName(DeviceId) : FString();
}

bool UNorvaSettingsAudioSubsystem::HasOutputDeviceList() const
{
	return DeviceWatcher && DeviceWatcher->HasOutputDeviceList();
}

bool UNorvaSettingsAudioSubsystem::IsDeviceShared() const
{
	return DeviceWatcher && DeviceWatcher->IsDeviceShared();
}

FNorvaSettingsAudioOutputFacts UNorvaSettingsAudioSubsystem::GetOutputFacts() const
{
	return Applier ? Applier->GetOutputFacts() : FNorvaSettingsAudioOutputFacts();
}

void UNorvaSettingsAudioSubsystem::ReapplyAll()
{
	if (!Applier)
	{
		return;
	}
	if (bMainVolumeSet)
	{
		Applier->SetMainVolume(MainVolume);
	}
	for (const auto& [SoundClass, Volume] : ClassVolumes)
	{
		// Objects marked for destruction are skipped, but their entries stay in the map.
		if (IsValid(SoundClass))
		{
			Applier->SetClassVolume(SoundClass, Volume);
		}
	}
	for (const auto& [Submix, Volume] : SubmixVolumes)
	{
		if (IsValid(Submix))
		{
			Applier->SetSubmixVolume(Submix, Volume);
		}
	}
	for (const auto& [Bus, Volume] : BusVolumes)
	{
		if (IsValid(Bus))
		{
			Applier->SetBusVolume(Bus, Volume);
		}
	}
	if (bOutputProcessingSet)
	{
		Applier->ApplyOutputProcessing(GetMatrixMode(), bNightMode);
		Applier->SetBinauralForAll(OutputMode == ENorvaSettingsAudioOutputMode::Headphones && !bMonoAudio);
	}
}

// ---------------------------------------------------------------------------
// Module-wide helpers

namespace NorvaSettings
{
float GetBaseVolumeMultiplier()
{
	FNorvaSettingsBackgroundVolumeState& State = BackgroundVolume();
	// Taken once, on the first call, and kept. That call has to come before this module changes
	// the multiplier, or the player's choice would be captured as the base.
	if (!State.BaseMultiplier.IsSet())
	{
		State.BaseMultiplier = FMath::Clamp(FApp::GetUnfocusedVolumeMultiplier(), 0.0f, 1.0f);
	}
	return State.BaseMultiplier.GetValue();
}

void SetUnfocusedVolumeMultiplier(float Value)
{
	FNorvaSettingsBackgroundVolumeState& State = BackgroundVolume();
	// The flag separates "not looked yet" from "looked and found no entry"; in the second case
	// EntryText stays unset and the key is removed below.
	if (!State.bEntryCaptured && GConfig)
	{
		State.bEntryCaptured = true;
		FString Text;
		if (GConfig->GetString("Audio", "UnfocusedVolumeMultiplier", Text, GEngineIni))
		{
			State.EntryText = Text;
		}
	}
	FApp::SetUnfocusedVolumeMultiplier(Value);
	// The engine's setter wrote the entry; the player's choice belongs to the settings file only.
	if (GConfig && State.bEntryCaptured)
	{
		// If the entry read 0.25 and the player picks 0.6, the engine runs at 0.6 while the entry
		// goes back to the text 0.25.
		if (State.EntryText.IsSet())
		{
			GConfig->SetString("Audio", "UnfocusedVolumeMultiplier", *State.EntryText.GetValue(), GEngineIni);
		}
		else
		{
			GConfig->RemoveKey("Audio", "UnfocusedVolumeMultiplier", GEngineIni);
		}
	}
}

void SetBackgroundVolume(UNorvaSettingsAudioSubsystem* Subsystem, float Volume)
{
	// Called for its side effect: it captures the base before the next line overwrites it.
	// Deinitialize later returns to that base.
	GetBaseVolumeMultiplier();
	SetUnfocusedVolumeMultiplier(FMath::Clamp(Volume, 0.0f, 1.0f));
	BackgroundVolume().Owner = Subsystem;
}

UObject* ResolveSoftObject(const FSoftObjectPath& Path)
{
	if (UObject* Loaded = Path.ResolveObject())
	{
		return Loaded;
	}
	// The existence check keeps a path to a missing package from reaching TryLoad. TryLoad itself
	// blocks until the object is loaded.
	if (Path.IsValid() && FPackageName::DoesPackageExist(Path.GetLongPackageName()))
	{
		return Path.TryLoad();
	}
	return nullptr;
}

UClass* GetSoundControlBusClass()
{
	return FindLoadedClass(ControlBusClassPath);
}

UObject* ResolveControlBus(const TSoftObjectPtr<UObject>& Bus)
{
	// Checked before resolving, so no bus asset is loaded when the bus class is not in memory.
	UClass* BusClass = GetSoundControlBusClass();
	if (!BusClass)
	{
		return nullptr;
	}
	UObject* Resolved = ResolveSoftObject(Bus.ToSoftObjectPath());
	return Resolved && Resolved->IsA(BusClass) ? Resolved : nullptr;
}

USoundClass* GetVoiceChatSoundClass()
{
	const UAudioSettings* Settings = GetDefault<UAudioSettings>();
	return Settings ? Cast<USoundClass>(ResolveSoftObject(Settings->VoiPSoundClass)) : nullptr;
}

UFunction* FindSetGlobalBusMixValue()
{
	return FindBusMixFunction("SetGlobalBusMixValue", true);
}

UFunction* FindClearGlobalBusMixValue()
{
	return FindBusMixFunction("ClearGlobalBusMixValue", false);
}

// Guards the reflected call: CallBusMixFunction fills parameters by name and kind, so name, order,
// count and type must all match. Setting expects four parameters (context, bus, value, fade time),
// clearing three.
bool CheckBusMixSignature(const UFunction* Function, bool bWithValue)
{
	UClass* BusClass = GetSoundControlBusClass();
	if (!Function || !BusClass || !Function->HasAnyFunctionFlags(FUNC_Static))
	{
		return false;
	}
	enum class EKind
	{
		AnyObject,
		Bus,
		Float,
	};
	TArray<TPair<FName, EKind>> Expected = {{WorldContextName, EKind::AnyObject}, {BusName, EKind::Bus}};
	if (bWithValue)
	{
		Expected.Emplace(ValueName, EKind::Float);
	}
	Expected.Emplace(FadeTimeName, EKind::Float);
	const TArray<FProperty*>& Parameters = Function->GetParameters();
	if (Parameters.Num() != Expected.Num())
	{
		return false;
	}
	for (int32 Index = 0; Index < Expected.Num(); ++Index)
	{
		const FProperty* Parameter = Parameters[Index];
		if (!Parameter || Parameter->GetFName() != Expected[Index].Key || Parameter->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			return false;
		}
		const FObjectPropertyBase* Object = CastField<FObjectPropertyBase>(Parameter);
		switch (Expected[Index].Value)
		{
		case EKind::AnyObject:
			if (!Object)
			{
				return false;
			}
			break;
		case EKind::Bus:
			// Accepts the bus class itself or a class derived from it.
			if (!Object || !Object->PropertyClass || !Object->PropertyClass->IsChildOf(BusClass))
			{
				return false;
			}
			break;
		case EKind::Float:
			// A double would fail here, as it must: the caller fills in float properties only.
			if (!CastField<FFloatProperty>(Parameter))
			{
				return false;
			}
			break;
		}
	}
	return true;
}

void CallBusMixFunction(UFunction* Function, UWorld* World, UObject* Bus, TOptional<float> Value)
{
	UClass* Library = Function ? Function->GetOuterUClass() : nullptr;
	// The library functions are static, so the class default object serves as the call target.
	UObject* Target = Library ? Library->GetDefaultObject() : nullptr;
	if (!Target)
	{
		return;
	}
	TArray<uint8> Block;
	// At least one byte is allocated, so the data pointer is usable even for a function without
	// parameters.
	Block.SetNumZeroed(FMath::Max(Function->ParmsSize, 1));
	uint8* Parms = Block.GetData();
	for (FProperty* Parameter : Function->GetParameters())
	{
		Parameter->InitializeValue_InContainer(Parms);
		if (const FObjectPropertyBase* Object = CastField<FObjectPropertyBase>(Parameter))
		{
			Object->SetObjectPropertyValue_InContainer(Parms, Parameter->GetFName() == WorldContextName ? static_cast<UObject*>(World) : Bus);
		}
		else if (const FFloatProperty* Float = CastField<FFloatProperty>(Parameter))
		{
			// FadeTime gets 0, so the change is immediate; Value gets 0 too if none was passed.
			Float->SetPropertyValue_InContainer(Parms, Parameter->GetFName() == ValueName && Value.IsSet() ? Value.GetValue() : 0.0f);
		}
	}
	Target->ProcessEvent(Function, Parms);
	for (FProperty* Parameter : Function->GetParameters())
	{
		// The block is raw bytes, so the values initialised above need destroying by hand.
		Parameter->DestroyValue_InContainer(Parms);
	}
}
} // namespace NorvaSettings
