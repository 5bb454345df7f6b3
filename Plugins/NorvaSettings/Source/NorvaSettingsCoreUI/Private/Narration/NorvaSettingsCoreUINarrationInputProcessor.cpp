/*
 * Sees Slate input before the widgets do and turns narration gestures into calls on the subsystem,
 * which is held weakly, so the handlers do nothing once it is gone. Keys and the middle mouse
 * button are decided on a single event. The two-finger tap spans the down, move and up handlers,
 * which share Touches and the armed flag. Only a repeat key or a middle click from a known player
 * is consumed; touches pass through to the game.
 */
#include "Narration/NorvaSettingsCoreUINarrationInputProcessor.h"

#include "HAL/PlatformTime.h"
#include "InputCoreTypes.h"
#include "Narration/NorvaSettingsCoreUINarrationSubsystem.h"

namespace
{
/** A two-finger tap: the second finger within this of the first, each finger down no longer than the lifetime. */
constexpr double SecondFingerWindow = 0.3;
constexpr double TapLifetime = 0.5;
/** Squared distance a finger may slide and still tap (12 units). */
constexpr double TapSlopSquared = 144.0;
// Stick deflection must exceed half its range to count as activity, so small readings from a
// resting stick are ignored.
constexpr float AnalogActivity = 0.5f;
} // namespace

bool FNorvaSettingsCoreUINarrationInputProcessor::HandleKeyDownEvent(FSlateApplication&, const FKeyEvent& InKeyEvent)
{
	UNorvaSettingsCoreUINarrationSubsystem* Narration = Subsystem.Get();
	if (!Narration)
	{
		return false;
	}
	Narration->MarkUserInput();
	// A held key still counts as activity but must not trigger the gesture again on each repeat.
	if (InKeyEvent.IsRepeat())
	{
		return false;
	}
	const FKey Key = InKeyEvent.GetKey();
	// With Shift or Alt down, Control is taken as part of another shortcut and does not silence
	// speech.
	if ((Key == EKeys::LeftControl || Key == EKeys::RightControl) && !InKeyEvent.IsShiftDown() && !InKeyEvent.IsAltDown())
	{
		if (Narration->GetState().IsSpeaking() && Narration->GetPlayerIndexForUser(int32(InKeyEvent.GetUserIndex())) != -1)
		{
			Narration->StopNarration();
		}
		// Control still reaches the game.
		return false;
	}
	if (Key == EKeys::Gamepad_LeftThumbstick || (Key == EKeys::SpaceBar && InKeyEvent.IsControlDown() && !InKeyEvent.IsAltDown()))
	{
		const int32 PlayerIndex = Narration->GetPlayerIndexForUser(int32(InKeyEvent.GetUserIndex()));
		// -1 means that the user has no player here, so the key is left for others to handle.
		if (PlayerIndex == -1)
		{
			return false;
		}
		Narration->HandleNarrationKey(PlayerIndex);
		return true;
	}
	return false;
}

bool FNorvaSettingsCoreUINarrationInputProcessor::HandleAnalogInputEvent(FSlateApplication&, const FAnalogInputEvent& InAnalogInputEvent)
{
	UNorvaSettingsCoreUINarrationSubsystem* Narration = Subsystem.Get();
	if (Narration && FMath::Abs(InAnalogInputEvent.GetAnalogValue()) > AnalogActivity)
	{
		Narration->MarkUserInput();
	}
	return false;
}

bool FNorvaSettingsCoreUINarrationInputProcessor::HandleMouseMoveEvent(FSlateApplication&, const FPointerEvent& MouseEvent)
{
	if (!Subsystem.IsValid() || !MouseEvent.IsTouchEvent())
	{
		return false;
	}
	for (FTouch& Touch : Touches)
	{
		if (Touch.PointerIndex == int32(MouseEvent.GetPointerIndex()))
		{
			const FVector2D Position = MouseEvent.GetScreenSpacePosition();
			const double DeltaX = Position.X - Touch.X;
			const double DeltaY = Position.Y - Touch.Y;
			// Comparing squares avoids a root: a slide of 9 by 8 gives 145, just over the limit.
			if (DeltaX * DeltaX + DeltaY * DeltaY > TapSlopSquared)
			{
				Touch.bMoved = true;
				// One sliding finger cancels the tap for both.
				bTwoFingerTapArmed = false;
			}
			break;
		}
	}
	return false;
}

bool FNorvaSettingsCoreUINarrationInputProcessor::HandleMouseButtonDownEvent(FSlateApplication&, const FPointerEvent& MouseEvent)
{
	UNorvaSettingsCoreUINarrationSubsystem* Narration = Subsystem.Get();
	if (!Narration)
	{
		return false;
	}
	Narration->MarkUserInput();
	if (!MouseEvent.IsTouchEvent())
	{
		if (MouseEvent.GetEffectingButton() != EKeys::MiddleMouseButton)
		{
			return false;
		}
		const int32 PlayerIndex = Narration->GetPlayerIndexForUser(int32(MouseEvent.GetUserIndex()));
		if (PlayerIndex == -1)
		{
			return false;
		}
		Narration->HandleNarrationKey(PlayerIndex);
		return true;
	}
	const double Now = FPlatformTime::Seconds();
	// Touches older than the lifetime can no longer be part of a tap. Dropping them also keeps a
	// finger whose release was never seen from spoiling the count.
	Touches.RemoveAll([Now](const FTouch& Touch) { return Now - Touch.DownTime > TapLifetime; });
	FTouch Touch;
	Touch.PointerIndex = int32(MouseEvent.GetPointerIndex());
	Touch.UserIndex = int32(MouseEvent.GetUserIndex());
	Touch.X = MouseEvent.GetScreenSpacePosition().X;
	Touch.Y = MouseEvent.GetScreenSpacePosition().Y;
	Touch.DownTime = Now;
	Touches.Add(Touch);
	// Touches are appended in order of arrival, so the second entry is the later one. A third
	// finger brings the count to 3 and disarms the tap.
	bTwoFingerTapArmed = Touches.Num() == 2 && Touches[1].DownTime - Touches[0].DownTime <= SecondFingerWindow;
	return false;
}

bool FNorvaSettingsCoreUINarrationInputProcessor::HandleMouseButtonUpEvent(FSlateApplication&, const FPointerEvent& MouseEvent)
{
	UNorvaSettingsCoreUINarrationSubsystem* Narration = Subsystem.Get();
	if (!Narration || !MouseEvent.IsTouchEvent() || Touches.Num() == 0)
	{
		return false;
	}
	const int32 Index = Touches.IndexOfByPredicate([&MouseEvent](const FTouch& Touch) { return Touch.PointerIndex == int32(MouseEvent.GetPointerIndex()); });
	if (Index == INDEX_NONE)
	{
		return false;
	}
	const FTouch Released = Touches[Index];
	Touches.RemoveAt(Index);
	// The tap fires when the last finger lifts. With fingers down at 0.0 and 0.2 seconds and
	// lifted at 0.3 and 0.6, the last was down for 0.4 seconds, within the lifetime.
	const bool bFires = bTwoFingerTapArmed && Touches.Num() == 0 && !Released.bMoved && FPlatformTime::Seconds() - Released.DownTime <= TapLifetime;
	// Once no finger is left the flag is cleared, so the next touch starts afresh.
	if (bFires || Touches.Num() == 0)
	{
		bTwoFingerTapArmed = false;
	}
	if (bFires)
	{
		const int32 PlayerIndex = Narration->GetPlayerIndexForUser(Released.UserIndex);
		if (PlayerIndex != -1)
		{
			Narration->HandleNarrationKey(PlayerIndex);
		}
	}
	return false;
}
