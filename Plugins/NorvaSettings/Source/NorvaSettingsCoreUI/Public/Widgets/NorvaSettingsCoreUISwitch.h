#pragma once
// An on/off switch whose knob glides between its ends.

#include "CoreMinimal.h"
#include "Widgets/NorvaSettingsCoreUICanvasWidget.h"
#include "NorvaSettingsCoreUISwitch.generated.h"

UCLASS(HideDropdown)
class UNorvaSettingsCoreUISwitch : public UNorvaSettingsCoreUICanvasWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUISwitch() { Visibility = ESlateVisibility::HitTestInvisible; }

	/** Animated: the knob moves over the theme's fast duration; otherwise it jumps (stopping a move under way). */
	void SetOn(bool bInOn, bool bAnimate);
	void SetInteractive(bool bInInteractive);

	bool IsOn() const { return bOn; }
	bool IsInteractive() const { return bInteractive; }
	/** 0 at the off end, 1 at the on end. */
	float GetKnobPosition() const { return KnobPosition; }

protected:
	void SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View) override;

	bool bOn = false;
	bool bInteractive = true;
	float KnobPosition = 0.f;
};
