#pragma once
// The engine's notifications about audio output devices, raised on the game
// thread when the system reports a device added, removed, switched or a new
// default device.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Subsystems/EngineSubsystem.h"
#include "AudioDeviceNotificationSubsystem.generated.h"

enum class EAudioDeviceChangedRole : uint8
{
	Invalid,
	Console,
	Multimedia,
	Communications,
};

UCLASS()
class UAudioDeviceNotificationSubsystem : public UEngineSubsystem
{
	GENERATED_BODY()

public:
	DECLARE_MULTICAST_DELEGATE_OneParam(FDeviceEvent, const FString& /*DeviceId*/);
	DECLARE_MULTICAST_DELEGATE_TwoParams(FDefaultDeviceEvent, EAudioDeviceChangedRole, const FString& /*DeviceId*/);

	/** The engine's subsystem; null without an engine. */
	static UAudioDeviceNotificationSubsystem* Get();

	FDefaultDeviceEvent DefaultRenderDeviceChangedNative;
	FDeviceEvent DeviceAddedNative;
	FDeviceEvent DeviceRemovedNative;
	FDeviceEvent DeviceSwitchedNative;
};
