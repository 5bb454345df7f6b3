#pragma once
// The object that turns a player's input into actions; the player
// controller owns one per local player. Input plug-ins derive from it.
//
// Key events reach it through the controller's InputKey; it keeps each key's
// state (down or not, its latest analog value, the presses and releases seen
// since the last frame). Once a frame the controller asks it to process the
// input with the controller's input stack (ProcessInputStack), after which
// the frame's events are cleared.

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "GenericPlatform/GenericPlatformInputDeviceMapper.h"
#include "InputCoreTypes.h"
#include "Math/Vector.h"
#include "UObject/Object.h"
#include "PlayerInput.generated.h"

class APlayerController;
class UInputComponent;

/** One key event as the controller hands it on. */
struct FInputKeyParams
{
	FInputKeyParams() = default;
	FInputKeyParams(FKey InKey, EInputEvent InEvent, double InDelta, bool bGamepadOverride = false,
		FInputDeviceId InInputDevice = INPUTDEVICEID_NONE)
		: Key(InKey), InputDevice(InInputDevice), Event(InEvent), Delta(InDelta, 0.0, 0.0), bIsGamepadOverride(bGamepadOverride)
	{
	}

	FKey Key;
	FInputDeviceId InputDevice = INPUTDEVICEID_NONE;
	EInputEvent Event = IE_Pressed;
	/** The analog value (X for one axis) of an IE_Axis event; 1 for a press. */
	FVector Delta = FVector::ZeroVector;
	float DeltaTime = 0.0f;
	int32 NumSamples = 1;
	bool bIsGamepadOverride = false;

	bool IsGamepad() const { return bIsGamepadOverride || Key.IsGamepadKey(); }
};

/** What the player input knows of one key. */
struct FKeyState
{
	/** The latest value: 1/0 for a button, the axis value(s) for an analog key. */
	FVector RawValue = FVector::ZeroVector;
	bool bDown = false;
	/** Presses and releases since the last processed frame. */
	int32 PressesThisFrame = 0;
	int32 ReleasesThisFrame = 0;
};

UCLASS()
class UPlayerInput : public UObject
{
	GENERATED_BODY()

public:
	/** The controller this input belongs to (its outer). */
	APlayerController* GetOuterAPlayerController() const;

	/** Records one key event; false for an invalid key. */
	virtual bool InputKey(const FInputKeyParams& Params);
	/** Evaluates this frame's input for the stack (lowest first), then clears the frame's presses and releases. */
	virtual void ProcessInputStack(const TArray<UInputComponent*>& InputComponentStack, const float DeltaTime, const bool bGamePaused);

	/** The key's state; null for a key never seen. */
	const FKeyState* GetKeyState(const FKey& Key) const;
	bool IsPressed(const FKey& Key) const;
	/** The key's value: for a button 1 while it is down, else its axis value(s). */
	FVector GetRawVectorKeyValue(const FKey& Key) const;
	/** The first axis of that value. */
	float GetRawKeyValue(const FKey& Key) const { return float(GetRawVectorKeyValue(Key).X); }
	/** Releases every key (focus lost, controller changed). */
	virtual void FlushPressedKeys();

protected:
	/** Evaluates the frame's input and runs the stack's bindings; the base does nothing. */
	virtual void EvaluateInputDelegates(const TArray<UInputComponent*>& InputComponentStack, const float DeltaTime, const bool bGamePaused);

	std::unordered_map<FKey, FKeyState> KeyStateMap;
};
