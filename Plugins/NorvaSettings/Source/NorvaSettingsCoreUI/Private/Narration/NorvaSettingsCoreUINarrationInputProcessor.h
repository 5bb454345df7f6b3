#pragma once
// The narration gestures on every device: either Control key silences
// speech; the left stick click, Control+Space, the middle mouse button or a
// two-finger tap repeat the focused item or silence speech (or call the
// toggle handler while narration is off); any press marks player activity.

#include "CoreMinimal.h"
#include "Framework/Application/IInputProcessor.h"
#include "UObject/WeakObjectPtr.h"

class UNorvaSettingsCoreUINarrationSubsystem;

class FNorvaSettingsCoreUINarrationInputProcessor : public IInputProcessor
{
public:
	explicit FNorvaSettingsCoreUINarrationInputProcessor(UNorvaSettingsCoreUINarrationSubsystem* InSubsystem) : Subsystem(InSubsystem) {}

	void Tick(const float /*DeltaTime*/, FSlateApplication& /*SlateApp*/, TSharedRef<ICursor> /*Cursor*/) override {}
	bool HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override;
	bool HandleAnalogInputEvent(FSlateApplication& SlateApp, const FAnalogInputEvent& InAnalogInputEvent) override;
	bool HandleMouseMoveEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) override;
	bool HandleMouseButtonDownEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) override;
	bool HandleMouseButtonUpEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) override;
	const TCHAR* GetDebugName() const override { return TEXT("NorvaSettingsCoreUINarrationInput"); }

private:
	struct FTouch
	{
		int32 PointerIndex = 0;
		int32 UserIndex = 0;
		double X = 0.0;
		double Y = 0.0;
		double DownTime = 0.0;
		bool bMoved = false;
	};

	TWeakObjectPtr<UNorvaSettingsCoreUINarrationSubsystem> Subsystem;
	TArray<FTouch> Touches;
	bool bTwoFingerTapArmed = false;
};
