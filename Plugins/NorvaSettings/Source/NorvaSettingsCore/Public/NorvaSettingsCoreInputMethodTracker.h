#pragma once
// Decides one local player's input method (keyboard and mouse, gamepad or
// touch), gamepad family and mouse-pointer use from the player's raw input.
// The input-device subsystem owns it; its input pre-processor and screens
// that consume input first feed it events.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "GenericPlatform/GenericPlatformInputDeviceMapper.h"
#include "InputCoreTypes.h"
#include "Math/Vector2D.h"
#include "NorvaSettingsCoreInputMethod.h"
#include "NorvaSettingsCoreSettings.h"

class FNorvaSettingsCoreInputMethodTracker
{
public:
	/** While the method is Gamepad, true makes the tracker ignore a mouse move at this screen position and Slate user. */
	using FMouseMoveFilter = TFunction<bool(const FVector2D& ScreenPosition, int32 SlateUserIndex)>;

	DECLARE_MULTICAST_DELEGATE(FOnChanged);

	/** Starts on Gamepad on a Steam Deck, else on KeyboardMouse. */
	explicit FNorvaSettingsCoreInputMethodTracker(FPlatformUserId InUserId);

	/** Whose input counts. */
	FPlatformUserId UserId;
	/** Finds the names of an input device. */
	TFunction<bool(FInputDeviceId, FHardwareDeviceIdentifier&)> ResolveDeviceNames;
	/** Clock of IgnoreNextMouseMove: the engine's frame counter. */
	TFunction<uint64()> GetFrameNumber;
	/** Whether on-screen touch controls are in use. */
	TFunction<bool()> IsTouchInterfaceShown;
	FMouseMoveFilter MouseMoveFilter;
	/** Family table, as the project settings had it when the tracker was made. */
	TArray<FNorvaSettingsCoreDeviceFamilyName> DeviceFamilies;
	/** Minimum absolute axis value that means Gamepad. */
	float AnalogSwitchThreshold = 0.5f;
	/** A mouse move must be longer than this many pixels to mean KeyboardMouse. */
	float MouseMoveDistance = 3.0f;
	bool bIgnoreNextMouseMove = false;
	/** Last frame in which the next mouse move is ignored. */
	uint64 IgnoreMouseMoveUntilFrame = 0;
	ENorvaSettingsCoreInputMethod InputMethod = ENorvaSettingsCoreInputMethod::KeyboardMouse;
	/** KeyboardMouse with the mouse pointer (moves and buttons) rather than keys. */
	bool bUsingMousePointer = false;
	/** Family of the last gamepad whose names were known. */
	ENorvaSettingsCoreGamepadFamily DetectedFamily = ENorvaSettingsCoreGamepadFamily::Generic;
	/** Names of the device of the last input whose device was known. */
	FName InputClassName;
	FName HardwareName;
	/** The method, the family or the pointer flag changed. */
	FOnChanged OnChanged;

	/** The platform user is the one the engine maps the event's device to. */
	void HandleKeyDown(const FKey& Key, FInputDeviceId DeviceId, FPlatformUserId PlatformUser);
	void HandleAnalogInput(const FKey& Key, float AnalogValue, FInputDeviceId DeviceId, FPlatformUserId PlatformUser);
	/** A mouse button (not touch) was pressed. */
	void HandlePointerDown(FPlatformUserId PlatformUser);
	void HandleMouseMove(
		const FVector2D& CursorDelta, const FVector2D& ScreenPosition, int32 SlateUserIndex, FPlatformUserId PlatformUser);
	/** A touch or gesture pointer event. */
	void HandleTouch(FPlatformUserId PlatformUser);

	/** Stores the method with the device's names (and, for Gamepad, its family); fires OnChanged on a change. */
	void SetInputMethod(ENorvaSettingsCoreInputMethod NewMethod, FInputDeviceId DeviceId, bool bNewUsingMousePointer);

	/** The next mouse move is ignored if it comes in this frame or within the next two. */
	void IgnoreNextMouseMove();

	void SetMouseMoveFilter(FMouseMoveFilter Filter);

private:
	bool IsOwnInput(FPlatformUserId PlatformUser) const;
	bool IsFromTouchInterface(const FKey& Key, FInputDeviceId DeviceId) const;
	uint64 CurrentFrame() const;
};

namespace NorvaSettingsCore
{
/**
 * The input class and hardware names of a device: the engine's latest
 * hardware identifier of it, else the device registry's. False (out
 * untouched) when neither knows the device.
 */
bool ResolveInputDeviceNames(FInputDeviceId DeviceId, FHardwareDeviceIdentifier& OutDeviceNames);
} // namespace NorvaSettingsCore
