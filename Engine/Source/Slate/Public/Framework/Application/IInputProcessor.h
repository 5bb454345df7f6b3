#pragma once
// An input pre-processor sees raw input before any widget. Returning true
// from a handler consumes the event: later pre-processors and widgets do
// not see it.

#include "CoreMinimal.h"
#include "Input/Events.h"

class FSlateApplication;
class ICursor;

class IInputProcessor
{
public:
	virtual ~IInputProcessor() = default;

	virtual void Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor) = 0;

	virtual bool HandleKeyDownEvent(FSlateApplication& /*SlateApp*/, const FKeyEvent& /*InKeyEvent*/) { return false; }
	virtual bool HandleKeyUpEvent(FSlateApplication& /*SlateApp*/, const FKeyEvent& /*InKeyEvent*/) { return false; }
	virtual bool HandleAnalogInputEvent(FSlateApplication& /*SlateApp*/, const FAnalogInputEvent& /*InAnalogInputEvent*/)
	{
		return false;
	}
	virtual bool HandleMouseMoveEvent(FSlateApplication& /*SlateApp*/, const FPointerEvent& /*MouseEvent*/) { return false; }
	virtual bool HandleMouseButtonDownEvent(FSlateApplication& /*SlateApp*/, const FPointerEvent& /*MouseEvent*/)
	{
		return false;
	}
	virtual bool HandleMouseButtonUpEvent(FSlateApplication& /*SlateApp*/, const FPointerEvent& /*MouseEvent*/)
	{
		return false;
	}
	virtual bool HandleMouseButtonDoubleClickEvent(FSlateApplication& /*SlateApp*/, const FPointerEvent& /*MouseEvent*/)
	{
		return false;
	}
	/** A wheel event, with the gesture that came with it (null for a plain wheel). */
	virtual bool HandleMouseWheelOrGestureEvent(
		FSlateApplication& /*SlateApp*/, const FPointerEvent& /*InWheelEvent*/, const FPointerEvent* /*InGestureEvent*/)
	{
		return false;
	}
	/** A report of the device's motion sensors. */
	virtual bool HandleMotionDetectedEvent(FSlateApplication& /*SlateApp*/, const FMotionEvent& /*MotionEvent*/) { return false; }

	/** Names the pre-processor in diagnostics and look-ups. */
	virtual const TCHAR* GetDebugName() const { return TEXT(""); }
};
