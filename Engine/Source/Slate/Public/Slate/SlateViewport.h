#pragma once
// The game's viewport as Slate sees it: input that no pre-processor
// consumed goes to the registered game viewport, which hands it to the game.
// Each handler answers whether the viewport handled the event. The
// viewport's widget (SViewport) asks it for the cursor over the game and
// tells it when its mouse capture ends.

#include "CoreMinimal.h"
#include "Input/CursorReply.h"
#include "Input/Events.h"

class FGeometry;

class ISlateViewport
{
public:
	virtual ~ISlateViewport() = default;

	virtual bool OnKeyDown(const FKeyEvent& InKeyEvent) { (void)InKeyEvent; return false; }
	virtual bool OnKeyUp(const FKeyEvent& InKeyEvent) { (void)InKeyEvent; return false; }
	virtual bool OnAnalogValueChanged(const FAnalogInputEvent& InAnalogInputEvent) { (void)InAnalogInputEvent; return false; }
	virtual bool OnMouseButtonDown(const FPointerEvent& MouseEvent) { (void)MouseEvent; return false; }
	virtual bool OnMouseButtonUp(const FPointerEvent& MouseEvent) { (void)MouseEvent; return false; }
	virtual bool OnMouseMove(const FPointerEvent& MouseEvent) { (void)MouseEvent; return false; }
	virtual bool OnMouseWheel(const FPointerEvent& MouseEvent) { (void)MouseEvent; return false; }
	/** The cursor over the game; unhandled leaves it to the widgets above. */
	virtual FCursorReply OnCursorQuery(const FGeometry& MyGeometry, const FPointerEvent& CursorEvent)
	{
		(void)MyGeometry;
		(void)CursorEvent;
		return FCursorReply::Unhandled();
	}
	virtual void OnMouseCaptureLost() {}
};
