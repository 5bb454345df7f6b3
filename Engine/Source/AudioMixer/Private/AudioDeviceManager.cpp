#include "AudioDeviceManager.h"

#include "Engine/World.h"
#include "Misc/App.h"
#include "Misc/CoreDelegates.h"
#include "Sound/SoundClass.h"
#include "UObject/Internal/SoftObject.h"
#include "UObject/Package.h"

FAudioDeviceManager* FAudioDeviceManager::Get()
{
	// Never destroyed: engine objects torn down while the program's statics go may still reach it.
	static FAudioDeviceManager* const Instance = new FAudioDeviceManager();
	return Instance;
}

namespace
{
/** The sound classes the engine ships under /Engine/EngineSounds, which games and plug-ins point volumes at. */
void RegisterEngineSoundClasses()
{
	for (const char* Package : {"/Engine/EngineSounds/Music", "/Engine/EngineSounds/SFX", "/Engine/EngineSounds/Voice"})
	{
		if (FAssetStore::Get().Contains(Package))
		{
			continue;
		}
		FAssetStore::Get().Register(
			Package,
			[](UPackage* InPackage, FName AssetName) -> UObject* {
				USoundClass* Class = NewObject<USoundClass>(InPackage, USoundClass::StaticClass(), AssetName);
				// Engine content stays loaded, as the engine keeps its own packages.
				Class->AddToRoot();
				return Class;
			},
			"/Script/Engine.SoundClass");
	}
}

/** The manager listens from the start of the program, so every game world gets its device. */
const FAudioDeviceManager* const GAudioDeviceManagerAtStart = FAudioDeviceManager::Get();
} // namespace

FAudioDeviceManager::FAudioDeviceManager()
{
	RegisterEngineSoundClasses();
	// The engine's sound calls play on the world's device.
	NorvaAudio::SetGameplaySoundPlayer([](const FGameplaySoundPlay& Play) {
		FAudioDevice* Device = Play.World ? Play.World->GetAudioDevice().GetAudioDevice() : nullptr;
		if (Device)
		{
			Device->PlayGameplaySound(Play);
		}
	});
	FWorldDelegates::OnPostWorldInitialization.AddLambda([this](UWorld* World, const UWorld::InitializationValues) {
		if (World && World->IsGameWorld())
		{
			RegisterWorld(World);
		}
	});
	FWorldDelegates::OnWorldCleanup.AddRaw(this, &FAudioDeviceManager::OnWorldCleanup);
	FCoreDelegates::OnExit.AddRaw(this, &FAudioDeviceManager::ShutdownAllAudioDevices);
	FCoreDelegates::OnEndFrame.AddRaw(this, &FAudioDeviceManager::UpdateActiveSounds);
}

FAudioDeviceHandle FAudioDeviceManager::GetMainAudioDeviceHandle()
{
	FAudioDevice* Main = GetAudioDeviceRaw(MainDeviceId);
	if (!Main)
	{
		MainDeviceId = NextDeviceId++;
		Devices.push_back(std::make_unique<FAudioDevice>(MainDeviceId, &Audio::FScriptedAudioMixerPlatform::Get()));
		Main = Devices.back().get();
		Main->InitializeSubsystems();
	}
	return FAudioDeviceHandle(Main, MainDeviceId);
}

FAudioDevice* FAudioDeviceManager::GetAudioDeviceRaw(Audio::FDeviceId Id) const
{
	for (const TUniquePtr<FAudioDevice>& Device : Devices)
	{
		if (Device->DeviceID == Id)
		{
			return Device.get();
		}
	}
	return nullptr;
}

void FAudioDeviceManager::RegisterWorld(UWorld* World)
{
	if (!World)
	{
		return;
	}
	const FAudioDeviceHandle Handle = GetMainAudioDeviceHandle();
	World->SetAudioDevice(Handle);
	FAudioDeviceWorldDelegates::OnWorldRegisteredToAudioDevice.Broadcast(World, Handle.GetDeviceID());
}

void FAudioDeviceManager::UpdateActiveSounds()
{
	for (const TUniquePtr<FAudioDevice>& Device : Devices)
	{
		Device->UpdateActiveSounds(float(FApp::GetDeltaTime()));
	}
}

void FAudioDeviceManager::OnWorldCleanup(UWorld* World, bool, bool)
{
	if (!World || !World->GetAudioDevice().IsValid())
	{
		return;
	}
	const Audio::FDeviceId Id = World->GetAudioDevice().GetDeviceID();
	World->SetAudioDevice(FAudioDeviceHandle());
	FAudioDeviceWorldDelegates::OnWorldUnregisteredWithAudioDevice.Broadcast(World, Id);
}

void FAudioDeviceManager::ShutdownAllAudioDevices()
{
	for (const TUniquePtr<FAudioDevice>& Device : Devices)
	{
		Device->DeinitializeSubsystems();
	}
	Devices.clear();
	MainDeviceId = INDEX_NONE_AUDIO_DEVICE;
}
