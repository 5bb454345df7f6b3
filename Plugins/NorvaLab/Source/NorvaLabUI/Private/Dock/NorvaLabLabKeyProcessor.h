#pragma once
// The Slate input pre-processor behind the Lab key, shared by every local player.

#include "CoreMinimal.h"
#include "Framework/Application/IInputProcessor.h"

/** The Lab key for every local player: a tap runs the dock's Lab action, a hold compares a setting. */
class FNorvaLabLabKeyProcessor : public IInputProcessor
{
public:
	void Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor) override {}
	bool HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override;
	bool HandleKeyUpEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override;
	bool HandleAnalogInputEvent(FSlateApplication& SlateApp, const FAnalogInputEvent& InAnalogInputEvent) override;
	bool HandleMouseMoveEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) override;
	bool HandleMouseButtonDownEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) override;
	bool HandleMouseWheelOrGestureEvent(FSlateApplication& SlateApp, const FPointerEvent& InWheelEvent, const FPointerEvent* InGestureEvent) override;
	const TCHAR* GetDebugName() const override { return TEXT("NorvaLabLabKey"); }

	/** Hands the step's primary choice to the guide when Enter belongs to the tour; true when one was picked. */
	static bool TryPrimaryChoice(const FKeyEvent& InKeyEvent);

private:
	/** Whether the user's compare hold runs: sticks, mouse and keys stop here meanwhile. */
	static bool IsHoldRunning(uint32 UserIndex);

	/** The Lab keys whose key-down was consumed, by user: only their key-ups are consumed. */
	TSet<FString> ConsumedDowns;
};

