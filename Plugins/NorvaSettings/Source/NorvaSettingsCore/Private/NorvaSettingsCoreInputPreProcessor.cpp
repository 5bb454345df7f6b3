/*
 * Turns Slate input events into calls on the input-method tracker. Each handler pins the weakly
 * held tracker for the length of the call, picks the touch or the mouse path where an event can be
 * either, and passes on the event's platform user so that the tracker can drop other players'
 * input. Once the tracker is gone, the handlers do nothing.
 */
#include "NorvaSettingsCoreInputPreProcessor.h"

#include "NorvaSettingsCoreInputMethodTracker.h"

#include "CoreGlobals.h"

FNorvaSettingsCoreInputPreProcessor::FNorvaSettingsCoreInputPreProcessor(
	const TSharedPtr<FNorvaSettingsCoreInputMethodTracker>& InTracker)
	: Tracker(InTracker)
{
}

TSharedPtr<FNorvaSettingsCoreInputMethodTracker> FNorvaSettingsCoreInputPreProcessor::PinTracker() const
{
	// The tracker's state is changed without locks, so off the game thread this gives null and the
	// event is skipped. The returned pointer keeps the tracker alive even if a listener releases
	// its owner during the call.
	return IsInGameThread() ? Tracker.Pin() : nullptr;
}

// Empty because IInputProcessor requires an override; the work is done in the event handlers.
void FNorvaSettingsCoreInputPreProcessor::Tick(const float /*DeltaTime*/, FSlateApplication& /*SlateApp*/, TSharedRef<ICursor> /*Cursor*/)
{
}

bool FNorvaSettingsCoreInputPreProcessor::HandleKeyDownEvent(FSlateApplication& /*SlateApp*/, const FKeyEvent& InKeyEvent)
{
	if (const TSharedPtr<FNorvaSettingsCoreInputMethodTracker> Pinned = PinTracker())
	{
		Pinned->HandleKeyDown(InKeyEvent.GetKey(), InKeyEvent.GetInputDeviceId(), InKeyEvent.GetPlatformUserId());
	}
	// False lets Slate carry on routing the event to later processors and widgets.
	return false;
}

bool FNorvaSettingsCoreInputPreProcessor::HandleAnalogInputEvent(
	FSlateApplication& /*SlateApp*/, const FAnalogInputEvent& InAnalogInputEvent)
{
	if (const TSharedPtr<FNorvaSettingsCoreInputMethodTracker> Pinned = PinTracker())
	{
		Pinned->HandleAnalogInput(InAnalogInputEvent.GetKey(), InAnalogInputEvent.GetAnalogValue(),
			InAnalogInputEvent.GetInputDeviceId(), InAnalogInputEvent.GetPlatformUserId());
	}
	return false;
}

bool FNorvaSettingsCoreInputPreProcessor::HandleMouseMoveEvent(FSlateApplication& /*SlateApp*/, const FPointerEvent& MouseEvent)
{
	if (const TSharedPtr<FNorvaSettingsCoreInputMethodTracker> Pinned = PinTracker())
	{
		// Slate delivers finger drags as pointer moves too. Without this split, a drag would go
		// through the mouse distance test and switch the player to keyboard and mouse.
		if (MouseEvent.IsTouchEvent())
		{
			Pinned->HandleTouch(MouseEvent.GetPlatformUserId());
		}
		else
		{
			Pinned->HandleMouseMove(MouseEvent.GetCursorDelta(), MouseEvent.GetScreenSpacePosition(),
				int32(MouseEvent.GetUserIndex()), MouseEvent.GetPlatformUserId());
		}
	}
	return false;
}

bool FNorvaSettingsCoreInputPreProcessor::HandleMouseButtonDownEvent(FSlateApplication& /*SlateApp*/, const FPointerEvent& MouseEvent)
{
	if (const TSharedPtr<FNorvaSettingsCoreInputMethodTracker> Pinned = PinTracker())
	{
		if (MouseEvent.IsTouchEvent())
		{
			Pinned->HandleTouch(MouseEvent.GetPlatformUserId());
		}
		else
		{
			Pinned->HandlePointerDown(MouseEvent.GetPlatformUserId());
		}
	}
	return false;
}

bool FNorvaSettingsCoreInputPreProcessor::HandleMouseWheelOrGestureEvent(
	FSlateApplication& /*SlateApp*/, const FPointerEvent& InWheelEvent, const FPointerEvent* InGestureEvent)
{
	if (const TSharedPtr<FNorvaSettingsCoreInputMethodTracker> Pinned = PinTracker())
	{
		// A gesture event comes with the wheel event only for gestures, which count as touch. A
		// plain wheel turn counts as pointer use at once, with no distance test.
		if (InGestureEvent)
		{
			Pinned->HandleTouch(InWheelEvent.GetPlatformUserId());
		}
		else
		{
			Pinned->HandlePointerDown(InWheelEvent.GetPlatformUserId());
		}
	}
	return false;
}
