/*
 * Sees input before the widgets do and, while active, keeps one player's stick test from also
 * operating the menu. Stick axes are stored in LeftStick and RightStick and announced through
 * OnStickInput; stick directions, the left stick's click, Control keys, the middle mouse button
 * and extra fingers are swallowed. Returning true consumes an event, so swallowed key presses and
 * stick movements are passed to the input method tracker by hand.
 */
#include "Calibration/NorvaSettingsStickTestInputProcessor.h"

#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "NorvaSettingsCoreInputMethodTracker.h"
#include "Subsystems/NorvaSettingsSubsystem.h"

namespace
{
TSharedPtr<FNorvaSettingsCoreInputMethodTracker> FindTracker(const TWeakObjectPtr<UNorvaSettingsSubsystem>& PlayerSettings)
{
	const UNorvaSettingsSubsystem* Settings = PlayerSettings.Get();
	const UNorvaSettingsCoreInputDeviceSubsystem* InputDevices = Settings ? Settings->GetInputDeviceSubsystem() : nullptr;
	// Gives null if the settings object, the device subsystem or the tracker is missing, and the
	// callers then skip the tracking.
	return InputDevices ? InputDevices->GetTracker() : nullptr;
}
} // namespace

bool FNorvaSettingsStickTestInputProcessor::IsTakenKey(const FKeyEvent& KeyEvent)
{
	const FKey Key = KeyEvent.GetKey();
	static const FKey Taken[] = {EKeys::Gamepad_LeftStick_Up, EKeys::Gamepad_LeftStick_Down, EKeys::Gamepad_LeftStick_Left,
		EKeys::Gamepad_LeftStick_Right, EKeys::Gamepad_RightStick_Up, EKeys::Gamepad_RightStick_Down, EKeys::Gamepad_RightStick_Left,
		EKeys::Gamepad_RightStick_Right, EKeys::Gamepad_LeftThumbstick, EKeys::LeftControl, EKeys::RightControl};
	for (const FKey& Each : Taken)
	{
		if (Key == Each)
		{
			return true;
		}
	}
	// Space is taken only together with Control; alone it still reaches the menu.
	return Key == EKeys::SpaceBar && KeyEvent.IsControlDown();
}

bool FNorvaSettingsStickTestInputProcessor::HandleKeyDownEvent(FSlateApplication& /*SlateApp*/, const FKeyEvent& InKeyEvent)
{
	if (!bActive || !IsForThisPlayer(InKeyEvent) || !IsTakenKey(InKeyEvent))
	{
		return false;
	}
	if (const TSharedPtr<FNorvaSettingsCoreInputMethodTracker> Tracker = FindTracker(PlayerSettings))
	{
		Tracker->HandleKeyDown(InKeyEvent.GetKey(), InKeyEvent.GetInputDeviceId(), InKeyEvent.GetPlatformUserId());
	}
	return true;
}

bool FNorvaSettingsStickTestInputProcessor::HandleKeyUpEvent(FSlateApplication& /*SlateApp*/, const FKeyEvent& InKeyEvent)
{
	// Uses the same key test as the press, but reports nothing to the tracker.
	return bActive && IsForThisPlayer(InKeyEvent) && IsTakenKey(InKeyEvent);
}

bool FNorvaSettingsStickTestInputProcessor::HandleAnalogInputEvent(FSlateApplication& /*SlateApp*/, const FAnalogInputEvent& InAnalogInputEvent)
{
	if (!bActive || !IsForThisPlayer(InAnalogInputEvent))
	{
		return false;
	}
	const FKey Key = InAnalogInputEvent.GetKey();
	const float Value = InAnalogInputEvent.GetAnalogValue();
	if (Key == EKeys::Gamepad_LeftX)
	{
		LeftStick.X = Value;
	}
	else if (Key == EKeys::Gamepad_LeftY)
	{
		LeftStick.Y = Value;
	}
	else if (Key == EKeys::Gamepad_RightX)
	{
		RightStick.X = Value;
	}
	else if (Key == EKeys::Gamepad_RightY)
	{
		RightStick.Y = Value;
	}
	else
	{
		// Other axes, such as the triggers, pass through and do not count as stick input.
		return false;
	}
	bHasInput = true;
	if (const TSharedPtr<FNorvaSettingsCoreInputMethodTracker> Tracker = FindTracker(PlayerSettings))
	{
		Tracker->HandleAnalogInput(Key, Value, InAnalogInputEvent.GetInputDeviceId(), InAnalogInputEvent.GetPlatformUserId());
	}
	// The screen may end the test from here; a copy keeps the callable alive while it runs.
	if (const TFunction<void()> Notify = OnStickInput)
	{
		Notify();
	}
	return true;
}

bool FNorvaSettingsStickTestInputProcessor::HandleMouseButtonDownEvent(FSlateApplication& /*SlateApp*/, const FPointerEvent& MouseEvent)
{
	if (!bActive || !IsForThisPlayer(MouseEvent))
	{
		return false;
	}
	if (!MouseEvent.IsTouchEvent())
	{
		return MouseEvent.GetEffectingButton() == EKeys::MiddleMouseButton;
	}
	const int32 Pointer = int32(MouseEvent.GetPointerIndex());
	// Has to be worked out before the Add below, after which the set would always contain the
	// pointer. With finger 0 down, a press of finger 1 gives false and is swallowed, while a
	// repeated press of finger 0 passes.
	const bool bFirstOrSame = HeldTouches.Num() == 0 || HeldTouches.Contains(Pointer);
	HeldTouches.Add(Pointer);
	if (bFirstOrSame)
	{
		return false;
	}
	// A further finger: kept from the menu until it lifts.
	SwallowedTouches.Add(Pointer);
	return true;
}

bool FNorvaSettingsStickTestInputProcessor::HandleMouseButtonUpEvent(FSlateApplication& /*SlateApp*/, const FPointerEvent& MouseEvent)
{
	if (!IsForThisPlayer(MouseEvent))
	{
		return false;
	}
	if (MouseEvent.IsTouchEvent())
	{
		// Followed even while covered, so a finger that lifts then leaves no stale entry.
		const int32 Pointer = int32(MouseEvent.GetPointerIndex());
		HeldTouches.Remove(Pointer);
		// A lift is swallowed only if its press was, so the menu sees both or neither.
		return SwallowedTouches.Remove(Pointer) > 0;
	}
	return bActive && MouseEvent.GetEffectingButton() == EKeys::MiddleMouseButton;
}
