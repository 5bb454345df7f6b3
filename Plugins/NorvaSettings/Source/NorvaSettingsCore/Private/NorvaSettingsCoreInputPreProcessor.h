#pragma once
// Watches every player's raw input for the input-method tracker of one
// local player. It never consumes an event.

#include "CoreMinimal.h"
#include "Framework/Application/IInputProcessor.h"

class FNorvaSettingsCoreInputMethodTracker;

class FNorvaSettingsCoreInputPreProcessor : public IInputProcessor
{
public:
	explicit FNorvaSettingsCoreInputPreProcessor(const TSharedPtr<FNorvaSettingsCoreInputMethodTracker>& InTracker);

	void Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor) override;
	bool HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override;
	bool HandleAnalogInputEvent(FSlateApplication& SlateApp, const FAnalogInputEvent& InAnalogInputEvent) override;
	bool HandleMouseMoveEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) override;
	bool HandleMouseButtonDownEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) override;
	bool HandleMouseWheelOrGestureEvent(
		FSlateApplication& SlateApp, const FPointerEvent& InWheelEvent, const FPointerEvent* InGestureEvent) override;
	const TCHAR* GetDebugName() const override { return TEXT("NorvaSettingsCoreInputDevices"); }

private:
	/** The tracker, on the game thread only; null when it is gone. */
	TSharedPtr<FNorvaSettingsCoreInputMethodTracker> PinTracker() const;

	TWeakPtr<FNorvaSettingsCoreInputMethodTracker> Tracker;
};
