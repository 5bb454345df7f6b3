/*
 * Takes key, stick, trigger, mouse and wheel input from Slate ahead of the game while a key
 * capture runs, and reports presses through OnKey or OnCancel. Presses meet in HandlePress, which
 * reports at once or parks a stick direction or trigger in PendingKeys until HandleAxis sees
 * enough travel. PressedKeys outlives the capture: after Deactivate the processor stays registered
 * until held keys are released, so their releases are swallowed too. The callbacks can drop the
 * owner's reference, so handlers hold one of their own before calling out.
 */
#include "KeyCapture/NorvaSettingsKeyCaptureInputProcessor.h"

#include "Framework/Application/SlateApplication.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "NorvaSettingsCoreInputMethodTracker.h"
#include "Subsystems/NorvaSettingsSubsystem.h"

// Gives the axis behind a stick direction or trigger key and the travel it must reach. Sign makes
// a push in the key's direction positive: Gamepad_LeftStick_Down with the axis at -0.9 gives 0.9,
// which passes 0.8. Other keys return false and leave OutThreshold untouched.
bool FNorvaSettingsKeyCaptureInputProcessor::FindThreshold(const FKey& Key, FThreshold& OutThreshold)
{
	struct FEntry
	{
		const FKey& Key;
		const FKey& Axis;
		float Sign;
		float Value;
	};
	static const FEntry Table[] = {
		{EKeys::Gamepad_LeftStick_Up, EKeys::Gamepad_LeftY, 1.f, 0.8f},
		{EKeys::Gamepad_LeftStick_Down, EKeys::Gamepad_LeftY, -1.f, 0.8f},
		{EKeys::Gamepad_LeftStick_Left, EKeys::Gamepad_LeftX, -1.f, 0.8f},
		{EKeys::Gamepad_LeftStick_Right, EKeys::Gamepad_LeftX, 1.f, 0.8f},
		{EKeys::Gamepad_RightStick_Up, EKeys::Gamepad_RightY, 1.f, 0.8f},
		{EKeys::Gamepad_RightStick_Down, EKeys::Gamepad_RightY, -1.f, 0.8f},
		{EKeys::Gamepad_RightStick_Left, EKeys::Gamepad_RightX, -1.f, 0.8f},
		{EKeys::Gamepad_RightStick_Right, EKeys::Gamepad_RightX, 1.f, 0.8f},
		{EKeys::Gamepad_LeftTrigger, EKeys::Gamepad_LeftTriggerAxis, 1.f, 0.5f},
		{EKeys::Gamepad_RightTrigger, EKeys::Gamepad_RightTriggerAxis, 1.f, 0.5f},
	};
	for (const FEntry& Entry : Table)
	{
		if (Entry.Key == Key)
		{
			OutThreshold = FThreshold{Entry.Axis, Entry.Sign, Entry.Value};
			return true;
		}
	}
	return false;
}

bool FNorvaSettingsKeyCaptureInputProcessor::IsCancelKey(const FKey& Key) { return Key == EKeys::Escape || Key == EKeys::Gamepad_Special_Right; }

FNorvaSettingsKeyCaptureInputProcessor::~FNorvaSettingsKeyCaptureInputProcessor()
{
	// While registered, Slate holds a shared reference, so the destructor cannot run with the
	// pre-processor still in its list. Only the delegate may be left to remove, and only if Slate
	// still exists.
	if (ActivationHandle.IsValid() && FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().OnApplicationActivationStateChanged().Remove(ActivationHandle);
	}
}

// With UserIndex 1 and bAnyUserForKeyboard set, a keyboard or mouse key from user 0 belongs to the
// capture, but a gamepad key from user 0 does not.
bool FNorvaSettingsKeyCaptureInputProcessor::BelongsToCapture(uint32 EventUserIndex, const FKey& Key) const
{
	return int32(EventUserIndex) == UserIndex || (bAnyUserForKeyboard && !Key.IsGamepadKey());
}

bool FNorvaSettingsKeyCaptureInputProcessor::IsPlayersTouch(const FPointerEvent& Event) const
{
	return Event.IsTouchEvent() && int32(Event.GetUserIndex()) == UserIndex;
}

// Events swallowed here do not reach what comes after this processor, so the handlers pass them to
// the tracker themselves. Null when a link of the chain is missing.
FNorvaSettingsCoreInputMethodTracker* FNorvaSettingsKeyCaptureInputProcessor::GetTracker() const
{
	const UNorvaSettingsSubsystem* Subsystem = Settings.Get();
	const UNorvaSettingsCoreInputDeviceSubsystem* Devices = Subsystem ? Subsystem->GetInputDeviceSubsystem() : nullptr;
	return Devices ? Devices->GetTracker().Get() : nullptr;
}

void FNorvaSettingsKeyCaptureInputProcessor::Activate()
{
	bActive = true;
	// A processor still registered because of held keys just becomes active again, without a
	// second registration or delegate.
	if (bRegistered || !FSlateApplication::IsInitialized())
	{
		return;
	}
	// Before the game's pre-processors, with the stick test's key: the capture sees input before the game does.
	if (FSlateApplication::Get().RegisterInputPreProcessor(AsShared(), FInputPreprocessorRegistrationKey(EInputPreProcessorType::PreGame, 0)))
	{
		bRegistered = true;
		// Weak, so that the delegate does not keep the processor alive.
		TWeakPtr<FNorvaSettingsKeyCaptureInputProcessor> Weak = AsWeak();
		ActivationHandle = FSlateApplication::Get().OnApplicationActivationStateChanged().AddLambda([Weak](const bool bIsActive) {
			if (const TSharedPtr<FNorvaSettingsKeyCaptureInputProcessor> Pinned = Weak.Pin())
			{
				Pinned->HandleActivationChanged(bIsActive);
			}
		});
	}
}

void FNorvaSettingsKeyCaptureInputProcessor::HandleActivationChanged(bool bIsActive)
{
	if (!bIsActive)
	{
		// Releases that happen while the application is away never arrive.
		PressedKeys.Empty();
		PendingKeys.Empty();
		// Takes effect only after Deactivate; during a capture the processor stays registered.
		UnregisterWhenIdle();
	}
}

void FNorvaSettingsKeyCaptureInputProcessor::Deactivate()
{
	bActive = false;
	// A half-pushed stick must not be reported later, but PressedKeys is kept: the release of the
	// key that ended the capture is still to come.
	PendingKeys.Empty();
	UnregisterWhenIdle();
}

// Does nothing until the capture is over and no taken key is held. It can drop Slate's reference
// to this object, so the caller must hold another one.
void FNorvaSettingsKeyCaptureInputProcessor::UnregisterWhenIdle()
{
	if (!bRegistered || bActive || PressedKeys.Num() > 0)
	{
		return;
	}
	bRegistered = false;
	if (FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().OnApplicationActivationStateChanged().Remove(ActivationHandle);
		ActivationHandle.Reset();
		FSlateApplication::Get().UnregisterInputPreProcessor(AsShared());
	}
}

void FNorvaSettingsKeyCaptureInputProcessor::HandlePress(const FKey& Key)
{
	// Recorded before the callbacks, because they may call Deactivate, and UnregisterWhenIdle must
	// then see the key as held.
	PressedKeys.Add(Key);
	if (IsCancelKey(Key))
	{
		if (OnCancel)
		{
			OnCancel();
		}
		return;
	}
	FThreshold Threshold;
	if (FindThreshold(Key, Threshold))
	{
		// An axis not seen yet counts as 0. A trigger press that arrives with the axis at 0.3 is
		// below 0.5 and waits; a later axis value of 0.55 reports it through HandleAxis.
		const float* Value = AnalogValues.Find(Threshold.Axis);
		if ((Value ? *Value : 0.f) * Threshold.Sign < Threshold.Value)
		{
			PendingKeys.Add(Key);
			return;
		}
	}
	if (OnKey)
	{
		OnKey(Key);
	}
}

void FNorvaSettingsKeyCaptureInputProcessor::HandleAxis(const FKey& Axis, float Value)
{
	for (const FKey& Pending : PendingKeys)
	{
		FThreshold Threshold;
		if (FindThreshold(Pending, Threshold) && Threshold.Axis == Axis && Value * Threshold.Sign >= Threshold.Value)
		{
			// A copy, because Remove ends the life of the element that Pending refers to. The loop
			// must not go on after that either, so one axis event reports one key at most.
			const FKey Reported = Pending;
			PendingKeys.Remove(Reported);
			if (OnKey)
			{
				OnKey(Reported);
			}
			return;
		}
	}
}

bool FNorvaSettingsKeyCaptureInputProcessor::HandleKeyDownEvent(FSlateApplication& /*SlateApp*/, const FKeyEvent& InKeyEvent)
{
	const FKey Key = InKeyEvent.GetKey();
	if (!bActive || !BelongsToCapture(InKeyEvent.GetUserIndex(), Key))
	{
		return false;
	}
	// The screen may let the processor go while it handles the key.
	const TSharedRef<FNorvaSettingsKeyCaptureInputProcessor> Keep = AsShared();
	if (FNorvaSettingsCoreInputMethodTracker* Tracker = GetTracker())
	{
		Tracker->HandleKeyDown(Key, InKeyEvent.GetInputDeviceId(), InKeyEvent.GetPlatformUserId());
	}
	// Repeats of a held key are swallowed but are not new presses.
	if (!InKeyEvent.IsRepeat())
	{
		HandlePress(Key);
	}
	return true;
}

bool FNorvaSettingsKeyCaptureInputProcessor::HandleKeyUpEvent(FSlateApplication& /*SlateApp*/, const FKeyEvent& InKeyEvent)
{
	const FKey Key = InKeyEvent.GetKey();
	// Unlike the press, a release is looked at without bActive, since keys may still be held after
	// the capture.
	if (!BelongsToCapture(InKeyEvent.GetUserIndex(), Key))
	{
		return false;
	}
	const TSharedRef<FNorvaSettingsKeyCaptureInputProcessor> Keep = AsShared();
	// A stick or trigger let go before its threshold is never reported.
	PendingKeys.Remove(Key);
	const bool bWasPressed = PressedKeys.Remove(Key) > 0;
	UnregisterWhenIdle();
	// After the capture, only releases whose press was taken here are swallowed; others pass on.
	return bActive || bWasPressed;
}

bool FNorvaSettingsKeyCaptureInputProcessor::HandleAnalogInputEvent(FSlateApplication& /*SlateApp*/, const FAnalogInputEvent& InAnalogInputEvent)
{
	if (!bActive || int32(InAnalogInputEvent.GetUserIndex()) != UserIndex)
	{
		return false;
	}
	const TSharedRef<FNorvaSettingsKeyCaptureInputProcessor> Keep = AsShared();
	const FKey Key = InAnalogInputEvent.GetKey();
	const float Value = InAnalogInputEvent.GetAnalogValue();
	// Kept for HandlePress, as the axis value may arrive before the press of its key.
	AnalogValues.Add(Key, Value);
	if (FNorvaSettingsCoreInputMethodTracker* Tracker = GetTracker())
	{
		Tracker->HandleAnalogInput(Key, Value, InAnalogInputEvent.GetInputDeviceId(), InAnalogInputEvent.GetPlatformUserId());
	}
	HandleAxis(Key, Value);
	return true;
}

bool FNorvaSettingsKeyCaptureInputProcessor::HandleMouseButtonDownEvent(FSlateApplication& /*SlateApp*/, const FPointerEvent& MouseEvent)
{
	if (bActive && IsPlayersTouch(MouseEvent))
	{
		const int32 Pointer = int32(MouseEvent.GetPointerIndex());
		// The first finger passes through, a further one is swallowed: with pointer 0 down,
		// pointer 1 returns true and goes into ConsumedPointers, so that its release is swallowed
		// as well.
		const bool bAnotherDown = TouchPointers.Num() > 0 && !TouchPointers.Contains(Pointer);
		TouchPointers.Add(Pointer);
		if (bAnotherDown)
		{
			ConsumedPointers.Add(Pointer);
		}
		return bAnotherDown;
	}
	const FKey Button = MouseEvent.GetEffectingButton();
	if (!bActive || MouseEvent.IsTouchEvent() || !BelongsToCapture(MouseEvent.GetUserIndex(), Button))
	{
		return false;
	}
	const TSharedRef<FNorvaSettingsKeyCaptureInputProcessor> Keep = AsShared();
	if (FNorvaSettingsCoreInputMethodTracker* Tracker = GetTracker())
	{
		Tracker->HandlePointerDown(MouseEvent.GetPlatformUserId());
	}
	HandlePress(Button);
	return true;
}

bool FNorvaSettingsKeyCaptureInputProcessor::HandleMouseButtonDoubleClickEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent)
{
	// Slate sends the second press of a quick pair as a double click instead of a button down, so
	// it has to count as a press here.
	return HandleMouseButtonDownEvent(SlateApp, MouseEvent);
}

bool FNorvaSettingsKeyCaptureInputProcessor::HandleMouseButtonUpEvent(FSlateApplication& /*SlateApp*/, const FPointerEvent& MouseEvent)
{
	if (IsPlayersTouch(MouseEvent))
	{
		const int32 Pointer = int32(MouseEvent.GetPointerIndex());
		TouchPointers.Remove(Pointer);
		return ConsumedPointers.Remove(Pointer) > 0;
	}
	const FKey Button = MouseEvent.GetEffectingButton();
	if (MouseEvent.IsTouchEvent() || !BelongsToCapture(MouseEvent.GetUserIndex(), Button))
	{
		return false;
	}
	const TSharedRef<FNorvaSettingsKeyCaptureInputProcessor> Keep = AsShared();
	const bool bWasPressed = PressedKeys.Remove(Button) > 0;
	UnregisterWhenIdle();
	return bActive || bWasPressed;
}

bool FNorvaSettingsKeyCaptureInputProcessor::HandleMouseWheelOrGestureEvent(
	FSlateApplication& /*SlateApp*/, const FPointerEvent& InWheelEvent, const FPointerEvent* InGestureEvent)
{
	// MouseScrollUp stands for both wheel directions, since the check only asks whether the key is
	// a gamepad key.
	if (!bActive || InGestureEvent || !BelongsToCapture(InWheelEvent.GetUserIndex(), EKeys::MouseScrollUp))
	{
		return false;
	}
	const float Delta = InWheelEvent.GetWheelDelta();
	if (Delta == 0.f)
	{
		return true;
	}
	const TSharedRef<FNorvaSettingsKeyCaptureInputProcessor> Keep = AsShared();
	const FKey Key = Delta > 0.f ? EKeys::MouseScrollUp : EKeys::MouseScrollDown;
	HandlePress(Key);
	// A wheel step has no release.
	PressedKeys.Remove(Key);
	// If the callback ended the capture, the wheel key was still in PressedKeys and held back the
	// unregistering, so it is tried again here.
	UnregisterWhenIdle();
	return true;
}
