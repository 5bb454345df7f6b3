/*
 * Keeps the state of each key that has sent an event and offers it for queries. InputKey writes
 * the states as events arrive, ProcessInputStack runs once per tick to evaluate them and clear the
 * per-frame counts, and held state and raw values last until changed by later events or a flush.
 * EvaluateInputDelegates is empty here and is the place for a subclass to act on the states.
 */
#include "GameFramework/PlayerInput.h"

#include "GameFramework/PlayerController.h"

APlayerController* UPlayerInput::GetOuterAPlayerController() const { return Cast<APlayerController>(GetOuter()); }

bool UPlayerInput::InputKey(const FInputKeyParams& Params)
{
	if (!Params.Key.IsValid())
	{
		return false;
	}
	// The first event of a key creates its entry.
	FKeyState& State = KeyStateMap[Params.Key];
	switch (Params.Event)
	{
	case IE_Pressed:
	case IE_DoubleClick:
		// Repeated presses without a release count once.
		if (!State.bDown)
		{
			++State.PressesThisFrame;
		}
		State.bDown = true;
		// An analog key gets its value from IE_Axis events, so a press must not overwrite it.
		if (!Params.Key.IsAnalog())
		{
			State.RawValue = FVector(1.0, 0.0, 0.0);
		}
		break;
	case IE_Released:
		if (State.bDown)
		{
			++State.ReleasesThisFrame;
		}
		State.bDown = false;
		State.RawValue = FVector::ZeroVector;
		break;
	case IE_Axis:
	{
		State.RawValue = Params.Delta;
		// An axis that belongs to a 2D key moves that key's component too.
		const FKey Paired = Params.Key.GetPairedAxisKey();
		if (Paired.IsValid())
		{
			FKeyState& PairedState = KeyStateMap[Paired];
			// The axis value arrives in Delta.X: 0.5 on a key paired as Y sets only the 2D key's Y
			// to 0.5 and leaves its X alone.
			const EPairedAxis Axis = Params.Key.GetPairedAxis();
			(Axis == EPairedAxis::X ? PairedState.RawValue.X : Axis == EPairedAxis::Y ? PairedState.RawValue.Y : PairedState.RawValue.Z) =
				Params.Delta.X;
		}
		break;
	}
	default:
		break;
	}
	return true;
}

void UPlayerInput::ProcessInputStack(const TArray<UInputComponent*>& InputComponentStack, const float DeltaTime, const bool bGamePaused)
{
	// Has to run before the counts are reset, or presses and releases of this frame would go
	// unseen.
	EvaluateInputDelegates(InputComponentStack, DeltaTime, bGamePaused);
	for (auto& [Key, State] : KeyStateMap)
	{
		State.PressesThisFrame = 0;
		State.ReleasesThisFrame = 0;
	}
}

void UPlayerInput::EvaluateInputDelegates(const TArray<UInputComponent*>&, const float, const bool) {}

const FKeyState* UPlayerInput::GetKeyState(const FKey& Key) const
{
	const auto Found = KeyStateMap.find(Key);
	return Found == KeyStateMap.end() ? nullptr : &Found->second;
}

bool UPlayerInput::IsPressed(const FKey& Key) const
{
	const FKeyState* State = GetKeyState(Key);
	return State && State->bDown;
}

FVector UPlayerInput::GetRawVectorKeyValue(const FKey& Key) const
{
	const FKeyState* State = GetKeyState(Key);
	return State ? State->RawValue : FVector::ZeroVector;
}

void UPlayerInput::FlushPressedKeys()
{
	for (auto& [Key, State] : KeyStateMap)
	{
		if (State.bDown)
		{
			// Counted as a release, so the next evaluation can see that the held key was let go.
			++State.ReleasesThisFrame;
		}
		State.bDown = false;
		State.RawValue = FVector::ZeroVector;
	}
}
