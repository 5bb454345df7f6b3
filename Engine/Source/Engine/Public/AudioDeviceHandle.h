#pragma once
// A world's hold on an audio device. The devices themselves belong to the
// audio mixer (AudioMixer's FAudioDeviceManager), which gives every game
// world its device when the world is initialised.

#include "CoreTypes.h"

class FAudioDevice;

namespace Audio
{
using FDeviceId = uint32;
}

/** The engine's no-device id. */
constexpr Audio::FDeviceId INDEX_NONE_AUDIO_DEVICE = static_cast<Audio::FDeviceId>(-1);

class FAudioDeviceHandle
{
public:
	FAudioDeviceHandle() = default;
	FAudioDeviceHandle(FAudioDevice* InDevice, Audio::FDeviceId InDeviceId) : Device(InDevice), DeviceId(InDevice ? InDeviceId : INDEX_NONE_AUDIO_DEVICE) {}

	bool IsValid() const { return Device != nullptr; }
	FAudioDevice* GetAudioDevice() const { return Device; }
	Audio::FDeviceId GetDeviceID() const { return DeviceId; }
	FAudioDevice* operator->() const { return Device; }
	explicit operator bool() const { return IsValid(); }
	void Reset() { *this = FAudioDeviceHandle(); }

private:
	FAudioDevice* Device = nullptr;
	Audio::FDeviceId DeviceId = INDEX_NONE_AUDIO_DEVICE;
};
