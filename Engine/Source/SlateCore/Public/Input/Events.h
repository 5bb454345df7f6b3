/*
 * Carries one input occurrence from the code that builds it to the code that handles it. A
 * constructor fills each event and getters read it back; there are no setters. The base class
 * holds what input events share (modifier keys, repeat flag, Slate user, device) and derived
 * classes add their own data, while focus and capture-lost events stand apart from that hierarchy.
 * Key, analog, motion and pointer constructors come in two forms: one takes a device, the other
 * only a user index and leaves the device at INPUTDEVICEID_NONE. Code holding a base reference
 * asks IsPointerEvent or IsKeyEvent before casting down.
 */
#pragma once
// Input events as Slate hands them to pre-processors and widgets: keys,
// analog values and pointers (mouse, touch, wheel and gestures).

#include "CoreMinimal.h"
#include "GenericPlatform/GenericApplication.h"
#include "GenericPlatform/GenericPlatformInputDeviceMapper.h"
#include "InputCoreTypes.h"
#include "Math/Vector2D.h"
#include "Types/SlateEnums.h"

// None marks a pointer event that is not a gesture. Count must stay last: the values run from None
// = 0 to LongPress = 5, so Count is 6 and can size a table indexed by gesture. Add new gestures
// before it.
enum class EGestureEvent : uint8
{
	None,
	Scroll,
	Magnify,
	Swipe,
	Rotate,
	LongPress,
	Count,
};

// Base of the events that carry modifier keys. Passing one by value as FInputEvent slices off the
// derived data, so hand it on by reference.
class FInputEvent
{
public:
	FInputEvent() = default;
	/** An event of a Slate user whose input device is not known. */
	FInputEvent(const FModifierKeysState& InModifierKeys, const uint32 InUserIndex, const bool bInIsRepeat)
		: ModifierKeys(InModifierKeys), bIsRepeat(bInIsRepeat), UserIndex(InUserIndex)
	{
	}
	// The second argument's type picks between this constructor and the one above. The user index
	// comes last here because it has a default; leaving it out means user 0, and no user is looked
	// up from the device.
	FInputEvent(const FModifierKeysState& InModifierKeys, const FInputDeviceId InDeviceId, const bool bInIsRepeat,
		const uint32 InUserIndex = 0)
		: ModifierKeys(InModifierKeys), bIsRepeat(bInIsRepeat), UserIndex(InUserIndex), InputDeviceId(InDeviceId)
	{
	}
	virtual ~FInputEvent() = default;

	bool IsRepeat() const { return bIsRepeat; }
	bool IsShiftDown() const { return ModifierKeys.IsShiftDown(); }
	bool IsLeftShiftDown() const { return ModifierKeys.IsLeftShiftDown(); }
	bool IsRightShiftDown() const { return ModifierKeys.IsRightShiftDown(); }
	bool IsControlDown() const { return ModifierKeys.IsControlDown(); }
	bool IsLeftControlDown() const { return ModifierKeys.IsLeftControlDown(); }
	bool IsRightControlDown() const { return ModifierKeys.IsRightControlDown(); }
	bool IsAltDown() const { return ModifierKeys.IsAltDown(); }
	bool IsLeftAltDown() const { return ModifierKeys.IsLeftAltDown(); }
	bool IsRightAltDown() const { return ModifierKeys.IsRightAltDown(); }
	bool IsCommandDown() const { return ModifierKeys.IsCommandDown(); }
	bool IsLeftCommandDown() const { return ModifierKeys.IsLeftCommandDown(); }
	bool IsRightCommandDown() const { return ModifierKeys.IsRightCommandDown(); }
	bool AreCapsLocked() const { return ModifierKeys.AreCapsLocked(); }
	const FModifierKeysState& GetModifierKeys() const { return ModifierKeys; }

	/** The Slate user (0 for the first) the event belongs to. */
	uint32 GetUserIndex() const { return UserIndex; }
	/** The device the event came from; INPUTDEVICEID_NONE when not known. */
	FInputDeviceId GetInputDeviceId() const { return InputDeviceId; }
	/** The platform user the device mapper maps the event's device to; PLATFORMUSERID_NONE without a device. */
	FPlatformUserId GetPlatformUserId() const { return IPlatformInputDeviceMapper::Get().GetUserForInputDevice(InputDeviceId); }

	// Both queries answer false unless a derived class overrides them, so motion, character and
	// navigation events are neither pointer nor key events.
	virtual bool IsPointerEvent() const { return false; }
	virtual bool IsKeyEvent() const { return false; }

protected:
	// A copy of the modifier state given at construction. The Is...Down getters report that
	// snapshot, not the keyboard at the time of the call.
	FModifierKeysState ModifierKeys;
	// Pointer, motion and navigation constructors pass false, so among the derived events only
	// key, analog and character events can be repeats.
	bool bIsRepeat = false;
	// Stored exactly as given and not checked against the device.
	uint32 UserIndex = 0;
	// GetPlatformUserId asks the mapper about this device on each call, so its answer follows the
	// current mapping, while UserIndex stays fixed for the life of the event.
	FInputDeviceId InputDeviceId = INPUTDEVICEID_NONE;
};

class FKeyEvent : public FInputEvent
{
public:
	FKeyEvent() = default;
	// Here the user index comes before the repeat flag; in the device form the flag follows the
	// device and the user index is last. bool and uint32 convert implicitly, so swapped arguments
	// still compile.
	FKeyEvent(const FKey InKey, const FModifierKeysState& InModifierKeys, const uint32 InUserIndex, const bool bInIsRepeat,
		const uint32 InCharacterCode, const uint32 InKeyCode)
		: FInputEvent(InModifierKeys, InUserIndex, bInIsRepeat), Key(InKey), CharacterCode(InCharacterCode), KeyCode(InKeyCode)
	{
	}
	FKeyEvent(const FKey InKey, const FModifierKeysState& InModifierKeys, const FInputDeviceId InDeviceId,
		const bool bInIsRepeat, const uint32 InCharacterCode, const uint32 InKeyCode, const uint32 InUserIndex = 0)
		: FInputEvent(InModifierKeys, InDeviceId, bInIsRepeat, InUserIndex), Key(InKey), CharacterCode(InCharacterCode),
		  KeyCode(InKeyCode)
	{
	}

	FKey GetKey() const { return Key; }
	/** The character the key typed (the platform's character code); 0 when none. */
	uint32 GetCharacter() const { return CharacterCode; }
	/** The platform's key code (a Windows virtual-key code). */
	uint32 GetKeyCode() const { return KeyCode; }
	// FAnalogInputEvent inherits this answer, so true means the event can be read as an FKeyEvent,
	// not that it is a plain key press.
	bool IsKeyEvent() const override { return true; }

private:
	FKey Key;
	uint32 CharacterCode = 0;
	uint32 KeyCode = 0;
};

// A key event with a strength: the key names the axis or button, and the value says how far it is
// moved.
class FAnalogInputEvent : public FKeyEvent
{
public:
	FAnalogInputEvent() = default;
	FAnalogInputEvent(const FKey InKey, const FModifierKeysState& InModifierKeys, const uint32 InUserIndex,
		const bool bInIsRepeat, const uint32 InCharacterCode, const uint32 InKeyCode, const float InAnalogValue)
		: FKeyEvent(InKey, InModifierKeys, InUserIndex, bInIsRepeat, InCharacterCode, InKeyCode), AnalogValue(InAnalogValue)
	{
	}
	// The analog value comes before the user index, which must stay last to keep its default.
	FAnalogInputEvent(const FKey InKey, const FModifierKeysState& InModifierKeys, const FInputDeviceId InDeviceId,
		const bool bInIsRepeat, const uint32 InCharacterCode, const uint32 InKeyCode, const float InAnalogValue,
		const uint32 InUserIndex = 0)
		: FKeyEvent(InKey, InModifierKeys, InDeviceId, bInIsRepeat, InCharacterCode, InKeyCode, InUserIndex),
		  AnalogValue(InAnalogValue)
	{
	}

	// The value as it was passed in; no range or dead zone is applied here.
	float GetAnalogValue() const { return AnalogValue; }

private:
	float AnalogValue = 0.0f;
};

/** What a device's motion sensors report: tilt, rotation rate, gravity and acceleration. */
class FMotionEvent : public FInputEvent
{
public:
	FMotionEvent() = default;
	// Takes no modifier keys and stores a default-constructed state, so the modifier getters of a
	// motion event say nothing about the keyboard.
	FMotionEvent(const uint32 InUserIndex, const FVector& InTilt, const FVector& InRotationRate, const FVector& InGravity,
		const FVector& InAcceleration)
		: FInputEvent(FModifierKeysState(), InUserIndex, false), Tilt(InTilt), RotationRate(InRotationRate), Gravity(InGravity),
		  Acceleration(InAcceleration)
	{
	}
	FMotionEvent(const FInputDeviceId InDeviceId, const FVector& InTilt, const FVector& InRotationRate, const FVector& InGravity,
		const FVector& InAcceleration, const uint32 InUserIndex = 0)
		: FInputEvent(FModifierKeysState(), InDeviceId, false, InUserIndex), Tilt(InTilt), RotationRate(InRotationRate),
		  Gravity(InGravity), Acceleration(InAcceleration)
	{
	}

	const FVector& GetTilt() const { return Tilt; }
	const FVector& GetRotationRate() const { return RotationRate; }
	const FVector& GetGravity() const { return Gravity; }
	const FVector& GetAcceleration() const { return Acceleration; }

private:
	FVector Tilt = FVector::ZeroVector;
	FVector RotationRate = FVector::ZeroVector;
	FVector Gravity = FVector::ZeroVector;
	FVector Acceleration = FVector::ZeroVector;
};

// One class serves mouse, touch and gestures, and the constructor decides which. After the device
// or user and the pointer index come two positions; then a button set means a mouse event, a
// vector means a move with its own delta, and a float means a touch. The gesture constructor takes
// no pointer index.
class FPointerEvent : public FInputEvent
{
public:
	FPointerEvent() = default;

	/** A mouse event; the cursor delta is the move from the last position. */
	FPointerEvent(const FInputDeviceId InDeviceId, const uint32 InPointerIndex, const FVector2D& InScreenSpacePosition,
		const FVector2D& InLastScreenSpacePosition, const TSet<FKey>& InPressedButtons, const FKey InEffectingButton,
		const float InWheelDelta, const FModifierKeysState& InModifierKeys, const uint32 InUserIndex = 0)
		: FInputEvent(InModifierKeys, InDeviceId, false, InUserIndex), ScreenSpacePosition(InScreenSpacePosition),
		  LastScreenSpacePosition(InLastScreenSpacePosition), CursorDelta(InScreenSpacePosition - InLastScreenSpacePosition),
		  PressedButtons(InPressedButtons), EffectingButton(InEffectingButton), PointerIndex(InPointerIndex),
		  WheelOrGestureDelta(0.0, InWheelDelta)
	{
	}
	// Forwards to the device form, which derives the deltas. Moving from (100, 50) to (110, 55)
	// gives a cursor delta of (10, 5), and a wheel delta of 1 is stored as (0, 1).
	FPointerEvent(const uint32 InUserIndex, const uint32 InPointerIndex, const FVector2D& InScreenSpacePosition,
		const FVector2D& InLastScreenSpacePosition, const TSet<FKey>& InPressedButtons, const FKey InEffectingButton,
		const float InWheelDelta, const FModifierKeysState& InModifierKeys)
		: FPointerEvent(INPUTDEVICEID_NONE, InPointerIndex, InScreenSpacePosition, InLastScreenSpacePosition,
			  InPressedButtons, InEffectingButton, InWheelDelta, InModifierKeys, InUserIndex)
	{
	}

	/** A mouse move whose delta is not the change of position (raw input, a captured cursor). */
	FPointerEvent(const FInputDeviceId InDeviceId, const uint32 InPointerIndex, const FVector2D& InScreenSpacePosition,
		const FVector2D& InLastScreenSpacePosition, const FVector2D& InDelta, const TSet<FKey>& InPressedButtons,
		const FModifierKeysState& InModifierKeys, const uint32 InUserIndex = 0)
		: FInputEvent(InModifierKeys, InDeviceId, false, InUserIndex), ScreenSpacePosition(InScreenSpacePosition),
		  LastScreenSpacePosition(InLastScreenSpacePosition), CursorDelta(InDelta), PressedButtons(InPressedButtons),
		  PointerIndex(InPointerIndex)
	{
	}
	// The delta is kept as passed. With a cursor held at (400, 300) both positions are equal and
	// would subtract to zero, yet a delta of (5, -2) still reaches the handler.
	FPointerEvent(const uint32 InUserIndex, const uint32 InPointerIndex, const FVector2D& InScreenSpacePosition,
		const FVector2D& InLastScreenSpacePosition, const FVector2D& InDelta, const TSet<FKey>& InPressedButtons,
		const FModifierKeysState& InModifierKeys)
		: FPointerEvent(INPUTDEVICEID_NONE, InPointerIndex, InScreenSpacePosition, InLastScreenSpacePosition, InDelta,
			  InPressedButtons, InModifierKeys, InUserIndex)
	{
	}

	/** A touch; it acts as the left mouse button. */
	FPointerEvent(const FInputDeviceId InDeviceId, const uint32 InPointerIndex, const FVector2D& InScreenSpacePosition,
		const FVector2D& InLastScreenSpacePosition, const float InForce, const bool bPressLeftMouseButton,
		const bool bInIsForceChanged = false, const bool bInIsFirstMove = false,
		const FModifierKeysState& InModifierKeys = FModifierKeysState(), const uint32 InTouchpadIndex = 0,
		const uint32 InUserIndex = 0)
		: FInputEvent(InModifierKeys, InDeviceId, false, InUserIndex), ScreenSpacePosition(InScreenSpacePosition),
		  LastScreenSpacePosition(InLastScreenSpacePosition), CursorDelta(InScreenSpacePosition - InLastScreenSpacePosition),
		  EffectingButton(EKeys::LeftMouseButton), PointerIndex(InPointerIndex), TouchpadIndex(InTouchpadIndex),
		  Force(InForce), bIsTouchEvent(true), bIsTouchForceChanged(bInIsForceChanged), bIsTouchFirstMove(bInIsFirstMove)
	{
		// On release the caller passes false: the set stays empty while the effecting button is
		// still the left one, so the event reads like a mouse button going up.
		if (bPressLeftMouseButton)
		{
			PressedButtons.Add(EKeys::LeftMouseButton);
		}
	}
	// The touchpad index is last here; in the device form the user index follows it.
	FPointerEvent(const uint32 InUserIndex, const uint32 InPointerIndex, const FVector2D& InScreenSpacePosition,
		const FVector2D& InLastScreenSpacePosition, const float InForce, const bool bPressLeftMouseButton,
		const bool bInIsForceChanged = false, const bool bInIsFirstMove = false,
		const FModifierKeysState& InModifierKeys = FModifierKeysState(), const uint32 InTouchpadIndex = 0)
		: FPointerEvent(INPUTDEVICEID_NONE, InPointerIndex, InScreenSpacePosition, InLastScreenSpacePosition, InForce,
			  bPressLeftMouseButton, bInIsForceChanged, bInIsFirstMove, InModifierKeys, InTouchpadIndex, InUserIndex)
	{
	}

	/** A gesture (scroll, magnify, swipe, rotate, long press) with its delta. */
	FPointerEvent(const FInputDeviceId InDeviceId, const FVector2D& InScreenSpacePosition,
		const FVector2D& InLastScreenSpacePosition, const TSet<FKey>& InPressedButtons, const EGestureEvent InGestureType,
		const FVector2D& InGestureDelta, const bool bInIsDirectionInvertedFromDevice,
		const FModifierKeysState& InModifierKeys, const uint32 InUserIndex = 0)
		: FInputEvent(InModifierKeys, InDeviceId, false, InUserIndex), ScreenSpacePosition(InScreenSpacePosition),
		  LastScreenSpacePosition(InLastScreenSpacePosition), CursorDelta(InScreenSpacePosition - InLastScreenSpacePosition),
		  PressedButtons(InPressedButtons), GestureType(InGestureType), WheelOrGestureDelta(InGestureDelta),
		  bIsDirectionInvertedFromDevice(bInIsDirectionInvertedFromDevice)
	{
	}

	const FVector2D& GetScreenSpacePosition() const { return ScreenSpacePosition; }
	const FVector2D& GetLastScreenSpacePosition() const { return LastScreenSpacePosition; }
	const FVector2D& GetCursorDelta() const { return CursorDelta; }
	// Looks in the set stored with the event, not at the live state of the device.
	bool IsMouseButtonDown(const FKey MouseButton) const { return PressedButtons.Contains(MouseButton); }
	const TSet<FKey>& GetPressedButtons() const { return PressedButtons; }
	/** The button that changed in a button event; an invalid key otherwise. */
	FKey GetEffectingButton() const { return EffectingButton; }
	// Reads the vertical part of the shared delta, so a scroll gesture of (3, -8) reports -8 here.
	float GetWheelDelta() const { return float(WheelOrGestureDelta.Y); }
	uint32 GetPointerIndex() const { return PointerIndex; }
	uint32 GetTouchpadIndex() const { return TouchpadIndex; }
	float GetTouchForce() const { return Force; }
	bool IsTouchEvent() const { return bIsTouchEvent; }
	bool IsTouchForceChanged() const { return bIsTouchForceChanged; }
	bool IsTouchFirstMove() const { return bIsTouchFirstMove; }
	EGestureEvent GetGestureType() const { return GestureType; }
	// Check GetGestureType first: a mouse wheel event fills the same field, with X at 0.
	const FVector2D& GetGestureDelta() const { return WheelOrGestureDelta; }
	bool IsDirectionInvertedFromDevice() const { return bIsDirectionInvertedFromDevice; }
	bool IsPointerEvent() const override { return true; }

private:
	FVector2D ScreenSpacePosition;
	FVector2D LastScreenSpacePosition;
	FVector2D CursorDelta;
	// Copied from the caller's set, so later presses and releases do not alter an event already
	// built.
	TSet<FKey> PressedButtons;
	// Touch constructors set the left button even for moves and force changes, so this alone does
	// not tell a touch-down from a move. The constructors for gestures and for moves with their
	// own delta leave it default.
	FKey EffectingButton;
	// Stays 0 for gestures, whose constructor takes no index.
	uint32 PointerIndex = 0;
	uint32 TouchpadIndex = 0;
	float Force = 0.0f;
	bool bIsTouchEvent = false;
	bool bIsTouchForceChanged = false;
	bool bIsTouchFirstMove = false;
	EGestureEvent GestureType = EGestureEvent::None;
	// Holds either the wheel delta (in Y) or the whole gesture delta; GestureType tells which.
	FVector2D WheelOrGestureDelta;
	bool bIsDirectionInvertedFromDevice = false;
};

/** A character typed (after the keyboard layout). */
class FCharacterEvent : public FInputEvent
{
public:
	FCharacterEvent() = default;
	// Takes no device, so GetPlatformUserId has none to map; use the user index to tell whose
	// typing it is.
	FCharacterEvent(const uint32 InCharacter, const FModifierKeysState& InModifierKeys, const uint32 InUserIndex, const bool bInIsRepeat)
		: FInputEvent(InModifierKeys, InUserIndex, bInIsRepeat), Character(InCharacter)
	{
	}
	/** The code point. */
	uint32 GetCharacter() const { return Character; }

private:
	uint32 Character = 0;
};

/** A request to move focus in a direction, made from a key or by code. */
class FNavigationEvent : public FInputEvent
{
public:
	FNavigationEvent() = default;
	FNavigationEvent(const FModifierKeysState& InModifierKeys, const uint32 InUserIndex, EUINavigation InNavigationType,
		ENavigationGenesis InNavigationGenesis)
		: FInputEvent(InModifierKeys, InUserIndex, false), NavigationType(InNavigationType), NavigationGenesis(InNavigationGenesis)
	{
	}
	EUINavigation GetNavigationType() const { return NavigationType; }
	ENavigationGenesis GetNavigationGenesis() const { return NavigationGenesis; }

private:
	// Invalid until a direction is given, so a default-constructed event asks for no move.
	EUINavigation NavigationType = EUINavigation::Invalid;
	ENavigationGenesis NavigationGenesis = ENavigationGenesis::User;
};

/** Why focus moved, and for which Slate user. */
class FFocusEvent
{
public:
	FFocusEvent() = default;
	// Not an FInputEvent: it carries no modifiers or device, and its user is read through GetUser.
	FFocusEvent(const EFocusCause InCause, uint32 InUserIndex) : Cause(InCause), UserIndex(InUserIndex) {}
	EFocusCause GetCause() const { return Cause; }
	uint32 GetUser() const { return UserIndex; }

private:
	EFocusCause Cause = EFocusCause::SetDirectly;
	uint32 UserIndex = 0;
};

/** The mouse capture of a pointer ended. */
class FCaptureLostEvent
{
public:
	// There is no default constructor, so both indices must be given. They belong together: the
	// user alone does not say which pointer lost its capture.
	FCaptureLostEvent(uint32 InUserIndex, uint32 InPointerIndex) : UserIndex(InUserIndex), PointerIndex(InPointerIndex) {}
	uint32 UserIndex = 0;
	uint32 PointerIndex = 0;
};
