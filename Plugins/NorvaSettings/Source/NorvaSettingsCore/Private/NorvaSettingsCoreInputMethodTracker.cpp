/*
 * Decides from one user's raw input whether that player is on gamepad, touch or keyboard and
 * mouse, and which gamepad family is in use. Each handler first drops input of other users, then
 * filters out noise such as small stick or mouse movements. Key and analog input goes on to
 * SetInputMethod, which also looks up the device's names; pointer and touch input sets the state
 * directly and leaves family and names alone. OnChanged fires after the new state is stored, and
 * only when method, family or pointer use differs.
 */
#include "NorvaSettingsCoreInputMethodTracker.h"

#include "NorvaSettingsCorePlatform.h"

#include "CoreGlobals.h"
#include "GameFramework/InputDeviceSubsystem.h"

namespace
{
/** What the engine's input-device subsystem last saw the device as; false without an engine. */
bool GetLatestHardwareIdentifier(FInputDeviceId DeviceId, FHardwareDeviceIdentifier& OutIdentifier)
{
	const UInputDeviceSubsystem* Subsystem = UInputDeviceSubsystem::Get();
	if (!Subsystem)
	{
		return false;
	}
	// True here means only that the subsystem exists; the names may still be None, which
	// ResolveInputDeviceNames checks.
	OutIdentifier = Subsystem->GetInputDeviceHardwareIdentifier(DeviceId);
	return true;
}
} // namespace

// The frame counter, name lookup and touch-interface query are held as callables, so they can be
// replaced without touching the handlers. The starting method holds until the first input that
// counts.
FNorvaSettingsCoreInputMethodTracker::FNorvaSettingsCoreInputMethodTracker(FPlatformUserId InUserId)
	: UserId(InUserId),
	  ResolveDeviceNames(&NorvaSettingsCore::ResolveInputDeviceNames),
	  GetFrameNumber([] { return GFrameCounter; }),
	  IsTouchInterfaceShown(&NorvaSettingsCore::IsTouchInterfaceShown),
	  InputMethod(NorvaSettingsCore::IsSteamDeck() ? ENorvaSettingsCoreInputMethod::Gamepad
												   : ENorvaSettingsCoreInputMethod::KeyboardMouse)
{
}

bool FNorvaSettingsCoreInputMethodTracker::IsOwnInput(FPlatformUserId PlatformUser) const
{
	// Input without a user belongs to the first player.
	return PlatformUser == UserId || (!PlatformUser.IsValid() && UserId.GetInternalId() == 0);
}

// An event with a real, non-default device is taken as a physical gamepad even while the on-screen
// controls are shown.
bool FNorvaSettingsCoreInputMethodTracker::IsFromTouchInterface(const FKey& Key, FInputDeviceId DeviceId) const
{
	// The on-screen controls inject gamepad keys through the default device.
	return Key.IsGamepadKey() && IsTouchInterfaceShown && IsTouchInterfaceShown()
		&& (!DeviceId.IsValid() || DeviceId == IPlatformInputDeviceMapper::Get().GetDefaultInputDevice());
}

uint64 FNorvaSettingsCoreInputMethodTracker::CurrentFrame() const { return GetFrameNumber ? GetFrameNumber() : GFrameCounter; }

void FNorvaSettingsCoreInputMethodTracker::HandleKeyDown(const FKey& Key, FInputDeviceId DeviceId, FPlatformUserId PlatformUser)
{
	if (!IsOwnInput(PlatformUser) || !Key.IsValid())
	{
		return;
	}
	// Must come before the plain gamepad test, since the injected keys are gamepad keys too.
	// Passing no device skips the name lookup, so the last known names and family stay.
	if (IsFromTouchInterface(Key, DeviceId))
	{
		SetInputMethod(ENorvaSettingsCoreInputMethod::Touch, INPUTDEVICEID_NONE, false);
	}
	else if (Key.IsGamepadKey())
	{
		SetInputMethod(ENorvaSettingsCoreInputMethod::Gamepad, DeviceId, false);
	}
	else if (Key.IsTouch() || Key.IsGesture())
	{
		SetInputMethod(ENorvaSettingsCoreInputMethod::Touch, DeviceId, false);
	}
	else
	{
		// A key press clears the pointer flag, so going from mouse to keyboard is a change even
		// though the method stays the same.
		SetInputMethod(ENorvaSettingsCoreInputMethod::KeyboardMouse, DeviceId, false);
	}
}

void FNorvaSettingsCoreInputMethodTracker::HandleAnalogInput(
	const FKey& Key, float AnalogValue, FInputDeviceId DeviceId, FPlatformUserId PlatformUser)
{
	// The threshold is inclusive and ignores the sign: at 0.5, values of -0.6 and 0.5 count and
	// 0.4 does not. The negated comparison also rejects a value that is not a number.
	if (!IsOwnInput(PlatformUser) || !Key.IsGamepadKey() || !(FMath::Abs(AnalogValue) >= AnalogSwitchThreshold))
	{
		return;
	}
	if (IsFromTouchInterface(Key, DeviceId))
	{
		SetInputMethod(ENorvaSettingsCoreInputMethod::Touch, INPUTDEVICEID_NONE, false);
	}
	else
	{
		SetInputMethod(ENorvaSettingsCoreInputMethod::Gamepad, DeviceId, false);
	}
}

void FNorvaSettingsCoreInputMethodTracker::HandlePointerDown(FPlatformUserId PlatformUser)
{
	if (!IsOwnInput(PlatformUser))
	{
		return;
	}
	const bool bChanged = InputMethod != ENorvaSettingsCoreInputMethod::KeyboardMouse || !bUsingMousePointer;
	InputMethod = ENorvaSettingsCoreInputMethod::KeyboardMouse;
	bUsingMousePointer = true;
	if (bChanged)
	{
		OnChanged.Broadcast();
	}
}

void FNorvaSettingsCoreInputMethodTracker::HandleMouseMove(
	const FVector2D& CursorDelta, const FVector2D& ScreenPosition, int32 SlateUserIndex, FPlatformUserId PlatformUser)
{
	if (!IsOwnInput(PlatformUser))
	{
		return;
	}
	// The filter is asked only while the gamepad is in use. A move it swallows returns before the
	// ignore flag is looked at, so a pending IgnoreNextMouseMove stays pending.
	if (InputMethod == ENorvaSettingsCoreInputMethod::Gamepad && MouseMoveFilter && MouseMoveFilter(ScreenPosition, SlateUserIndex))
	{
		return;
	}
	// The request is used up by the first move that gets here, even an expired one; an expired
	// request lets the move go on to the distance test.
	if (bIgnoreNextMouseMove)
	{
		bIgnoreNextMouseMove = false;
		if (CurrentFrame() <= IgnoreMouseMoveUntilFrame)
		{
			return;
		}
	}
	// The length of the move in both axes together: a delta of (3, 4) gives 5, which passes a
	// MouseMoveDistance of 4 but not one of 5.
	const double Distance = FMath::Sqrt(double(CursorDelta.X) * double(CursorDelta.X) + double(CursorDelta.Y) * double(CursorDelta.Y));
	// Written so that a distance that is not a number moves nothing.
	if (!(Distance > double(MouseMoveDistance)))
	{
		return;
	}
	HandlePointerDown(PlatformUser);
}

void FNorvaSettingsCoreInputMethodTracker::HandleTouch(FPlatformUserId PlatformUser)
{
	if (!IsOwnInput(PlatformUser))
	{
		return;
	}
	const bool bChanged = InputMethod != ENorvaSettingsCoreInputMethod::Touch;
	InputMethod = ENorvaSettingsCoreInputMethod::Touch;
	bUsingMousePointer = false;
	if (bChanged)
	{
		OnChanged.Broadcast();
	}
}

void FNorvaSettingsCoreInputMethodTracker::SetInputMethod(
	ENorvaSettingsCoreInputMethod NewMethod, FInputDeviceId DeviceId, bool bNewUsingMousePointer)
{
	// Starts from the current values, so whatever is not found out below stays as it was.
	ENorvaSettingsCoreGamepadFamily NewFamily = DetectedFamily;
	FName NewInputClassName = InputClassName;
	FName NewHardwareName = HardwareName;

	FHardwareDeviceIdentifier DeviceNames;
	const bool bNamesFound = DeviceId.IsValid() && ResolveDeviceNames && ResolveDeviceNames(DeviceId, DeviceNames);
	if (bNamesFound)
	{
		NewInputClassName = DeviceNames.InputClassName;
		NewHardwareName = DeviceNames.HardwareDeviceIdentifier;
	}

	bool bNewPointer = false;
	if (NewMethod == ENorvaSettingsCoreInputMethod::Gamepad)
	{
		// A gamepad of no known family is Generic; one whose names are unknown keeps the family.
		if (bNamesFound)
		{
			// The family is matched for gamepads only. A keyboard whose names are found replaces
			// the stored names but leaves the last gamepad family in place.
			NewFamily = NorvaSettingsCore::MatchGamepadFamily(DeviceNames, DeviceFamilies);
		}
	}
	else if (NewMethod == ENorvaSettingsCoreInputMethod::KeyboardMouse)
	{
		bNewPointer = bNewUsingMousePointer;
	}

	// A change of device names alone is stored without a broadcast.
	const bool bChanged = NewMethod != InputMethod || NewFamily != DetectedFamily
		|| (NewMethod == ENorvaSettingsCoreInputMethod::KeyboardMouse && bNewPointer != bUsingMousePointer);

	// All fields are written before the broadcast, because listeners read them back from the
	// tracker.
	InputMethod = NewMethod;
	DetectedFamily = NewFamily;
	bUsingMousePointer = bNewPointer;
	InputClassName = NewInputClassName;
	HardwareName = NewHardwareName;

	if (bChanged)
	{
		OnChanged.Broadcast();
	}
}

void FNorvaSettingsCoreInputMethodTracker::IgnoreNextMouseMove()
{
	bIgnoreNextMouseMove = true;
	// Called in frame 100, this drops the next move if it comes in frames 100 to 102; a move in
	// frame 103 counts again.
	IgnoreMouseMoveUntilFrame = CurrentFrame() + 2;
}

void FNorvaSettingsCoreInputMethodTracker::SetMouseMoveFilter(FMouseMoveFilter Filter) { MouseMoveFilter = MoveTemp(Filter); }

bool NorvaSettingsCore::ResolveInputDeviceNames(FInputDeviceId DeviceId, FHardwareDeviceIdentifier& OutDeviceNames)
{
	// A local copy keeps OutDeviceNames untouched when both lookups fail.
	FHardwareDeviceIdentifier Identifier;
	// An answer with both names None counts as no answer, so the platform's device mapper is asked
	// next.
	if (GetLatestHardwareIdentifier(DeviceId, Identifier)
		&& (!Identifier.InputClassName.IsNone() || !Identifier.HardwareDeviceIdentifier.IsNone()))
	{
		OutDeviceNames = Identifier;
		return true;
	}
	if (IPlatformInputDeviceMapper::Get().GetInputDeviceHardwareIdentifier(DeviceId, Identifier))
	{
		OutDeviceNames = Identifier;
		return true;
	}
	return false;
}
