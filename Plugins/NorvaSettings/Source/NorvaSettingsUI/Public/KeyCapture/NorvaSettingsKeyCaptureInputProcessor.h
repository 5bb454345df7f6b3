#pragma once
// What key capture hears: a Slate input pre-processor that sees keys,
// buttons, stick directions, triggers, mouse buttons and the wheel before
// any widget or the game. A stick direction or trigger counts only once its
// axis went far enough. Keys pressed during the capture keep it registered
// until they are released, so their releases reach neither the menus nor
// the game. A second finger on the screen is swallowed with its release.
// Game thread only.

#include "CoreMinimal.h"
#include "Framework/Application/IInputProcessor.h"
#include "InputCoreTypes.h"
#include "Templates/SharedPointer.h"
#include "UObject/WeakObjectPtr.h"

class UNorvaSettingsSubsystem;

class FNorvaSettingsKeyCaptureInputProcessor : public IInputProcessor, public TSharedFromThis<FNorvaSettingsKeyCaptureInputProcessor>
{
public:
	/** How far an analog input must go before its direction key counts. */
	struct FThreshold
	{
		FKey Axis;
		float Sign = 1.f;
		float Value = 0.f;
	};
	/** The axis, sign and threshold of a stick direction or trigger key; false for any other key. */
	static bool FindThreshold(const FKey& Key, FThreshold& OutThreshold);
	/** Escape and the gamepad's menu button: they cancel and can never be captured. */
	static bool IsCancelKey(const FKey& Key);

	~FNorvaSettingsKeyCaptureInputProcessor() override;

	void Tick(const float /*DeltaTime*/, FSlateApplication& /*SlateApp*/, TSharedRef<ICursor> /*Cursor*/) override {}
	bool HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override;
	bool HandleKeyUpEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override;
	bool HandleAnalogInputEvent(FSlateApplication& SlateApp, const FAnalogInputEvent& InAnalogInputEvent) override;
	bool HandleMouseMoveEvent(FSlateApplication& /*SlateApp*/, const FPointerEvent& /*MouseEvent*/) override { return false; }
	bool HandleMouseButtonDownEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) override;
	bool HandleMouseButtonUpEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) override;
	bool HandleMouseButtonDoubleClickEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) override;
	bool HandleMouseWheelOrGestureEvent(FSlateApplication& SlateApp, const FPointerEvent& InWheelEvent, const FPointerEvent* InGestureEvent) override;
	bool HandleMotionDetectedEvent(FSlateApplication& /*SlateApp*/, const FMotionEvent& /*MotionEvent*/) override { return false; }
	const TCHAR* GetDebugName() const override { return TEXT("NorvaSettingsKeyCapture"); }

	/** Capture input is wanted: registers with Slate (first among the game's pre-processors) when not registered. */
	void Activate();
	/** No more capture input: pending stick keys are dropped; unregisters once no captured key is held. */
	void Deactivate();
	void UnregisterWhenIdle();
	void HandlePress(const FKey& Key);
	void HandleAxis(const FKey& Axis, float Value);

	bool IsActive() const { return bActive; }
	bool IsRegistered() const { return bRegistered; }

	/** Events with this user index belong to the capture. */
	int32 UserIndex = 0;
	/** Keyboard and mouse events of any user index belong to the capture too. */
	bool bAnyUserForKeyboard = false;
	TFunction<void(const FKey&)> OnKey;
	TFunction<void()> OnCancel;
	TWeakObjectPtr<UNorvaSettingsSubsystem> Settings;

	TMap<FKey, float> AnalogValues;
	TSet<FKey> PressedKeys;
	TSet<FKey> PendingKeys;
	TSet<int32> TouchPointers;
	TSet<int32> ConsumedPointers;

private:
	bool BelongsToCapture(uint32 EventUserIndex, const FKey& Key) const;
	bool IsPlayersTouch(const FPointerEvent& Event) const;
	class FNorvaSettingsCoreInputMethodTracker* GetTracker() const;
	void HandleActivationChanged(bool bIsActive);

	FDelegateHandle ActivationHandle;
	bool bActive = false;
	bool bRegistered = false;
};
