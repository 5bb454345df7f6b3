#pragma once
// The stick test's raw-input watcher. While active, for its player only, it
// records both sticks, tells the screen when one moved, keeps stick motion
// and a few keys (stick directions, left thumbstick, the Control keys,
// Ctrl+Space, the middle mouse button) from the menu so a stick never moves
// the focus, and swallows extra fingers. What it swallows of keys and sticks
// still reaches the player's input-method tracker, so the input method
// follows the device in use. It reaches the screen and the settings
// subsystem only weakly: it may outlive both while Slate still holds it.

#include "CoreMinimal.h"
#include "Framework/Application/IInputProcessor.h"
#include "UObject/WeakObjectPtrTemplates.h"

class UNorvaSettingsSubsystem;

class FNorvaSettingsStickTestInputProcessor : public IInputProcessor, public TSharedFromThis<FNorvaSettingsStickTestInputProcessor>
{
public:
	/** The Slate user whose events it handles. */
	int32 UserIndex = 0;
	/** Leads to the player's input-method tracker. */
	TWeakObjectPtr<UNorvaSettingsSubsystem> PlayerSettings;
	/** Run after each stick axis event it took. */
	TFunction<void()> OnStickInput;
	/** The last Gamepad_LeftX / Gamepad_LeftY values. */
	FVector2D LeftStick = FVector2D::ZeroVector;
	/** The last Gamepad_RightX / Gamepad_RightY values. */
	FVector2D RightStick = FVector2D::ZeroVector;
	/** Events are handled only while set (a lifting finger is followed even without). */
	bool bActive = false;
	bool bRegistered = false;
	/** A stick axis event of the player arrived since the last reset. */
	bool bHasInput = false;
	/** Pointer indices of touches that are down. */
	TSet<int32> HeldTouches;
	/** Pointer indices of touches being consumed until they lift. */
	TSet<int32> SwallowedTouches;

	void Tick(const float /*DeltaTime*/, FSlateApplication& /*SlateApp*/, TSharedRef<ICursor> /*Cursor*/) override {}
	bool HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override;
	bool HandleKeyUpEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override;
	bool HandleAnalogInputEvent(FSlateApplication& SlateApp, const FAnalogInputEvent& InAnalogInputEvent) override;
	bool HandleMouseButtonDownEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) override;
	bool HandleMouseButtonUpEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) override;
	const TCHAR* GetDebugName() const override { return TEXT("NorvaSettingsStickTest"); }

	/** The stick-direction keys, the left thumbstick, either Control key, and Space while a Control key is held. */
	static bool IsTakenKey(const FKeyEvent& KeyEvent);

private:
	bool IsForThisPlayer(const FInputEvent& Event) const { return int32(Event.GetUserIndex()) == UserIndex; }
};
