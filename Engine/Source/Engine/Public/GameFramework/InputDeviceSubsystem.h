#pragma once
// The engine's record of the hardware each input device was last seen as.
// While Slate runs, a pre-processor (which consumes nothing) records, for
// every key, analog and pointer event, the hardware the device mapper knows
// for the event's device; platform input code (and tests) may record a
// device's hardware directly.

#include "CoreMinimal.h"
#include "Subsystems/EngineSubsystem.h"
#include "GenericPlatform/GenericPlatformInputDeviceMapper.h"
#include "InputDeviceSubsystem.generated.h"

class IInputProcessor;

UCLASS()
class UInputDeviceSubsystem : public UEngineSubsystem
{
	GENERATED_BODY()

public:
	/** The engine's subsystem; null without an engine. */
	static UInputDeviceSubsystem* Get();

	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

	/** The hardware last seen for the device; FHardwareDeviceIdentifier::Invalid when none was. */
	FHardwareDeviceIdentifier GetInputDeviceHardwareIdentifier(const FInputDeviceId InputDevice) const;
	/** The hardware of the device the user used last; Invalid when none. */
	FHardwareDeviceIdentifier GetMostRecentlyUsedHardwareDevice(const FPlatformUserId InUserId) const;
	/** The device the user used last; INPUTDEVICEID_NONE when none. */
	FInputDeviceId GetMostRecentlyUsedInputDeviceId(const FPlatformUserId InUserId) const;

	/**
	 * The device was used as that hardware by that user (PLATFORMUSERID_NONE:
	 * the device mapper's user). An invalid device or identifier is ignored.
	 * Broadcasts OnInputHardwareDeviceChanged when the device's hardware or
	 * the user's latest device changed.
	 */
	void RecordInputDeviceHardware(FInputDeviceId InputDevice, const FHardwareDeviceIdentifier& Hardware,
		FPlatformUserId UserId = PLATFORMUSERID_NONE);

	/** The user's latest device or its hardware changed: (user, device). */
	DECLARE_MULTICAST_DELEGATE_TwoParams(FHardwareInputDeviceChanged, FPlatformUserId, FInputDeviceId);
	FHardwareInputDeviceChanged OnInputHardwareDeviceChanged;

	/** Registers the pre-processor when Slate runs and it is not registered (Initialize does it). */
	void RegisterInputProcessor();

private:
	void UnregisterInputProcessor();

	std::unordered_map<FInputDeviceId, FHardwareDeviceIdentifier> LatestHardware;
	std::unordered_map<FPlatformUserId, FInputDeviceId> LatestDeviceOfUser;
	TSharedPtr<IInputProcessor> InputProcessor;
};
