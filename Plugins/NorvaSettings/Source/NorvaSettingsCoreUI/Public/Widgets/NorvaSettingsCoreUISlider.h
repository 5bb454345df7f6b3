#pragma once
// A slider: a track, a fill between an origin and the value, a knob and a
// focus ring, each on a layer of its own. Pointer presses and drags are
// reported as fractions along the track; the owner decides the value.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Widgets/NorvaSettingsCoreUICanvasWidget.h"
#include "NorvaSettingsCoreUISlider.generated.h"

DECLARE_MULTICAST_DELEGATE(FNorvaSettingsCoreUISliderPressed);
DECLARE_MULTICAST_DELEGATE_OneParam(FNorvaSettingsCoreUISliderDragged, float /*Fraction*/);

UCLASS(HideDropdown)
class UNorvaSettingsCoreUISlider : public UNorvaSettingsCoreUICanvasWidget
{
	GENERATED_BODY()

public:
	/** Track, fill, knob and focus ring. */
	static constexpr int32 LayerCount = 4;

	/** Clamped to 0..1. Animated: the shown value moves over the theme's fast duration. */
	void SetValue(float Fraction, bool bAnimate);
	/** Where the fill starts (the zero of a range of both signs); clamped to 0..1. */
	void SetOrigin(float Fraction);
	void SetFocused(bool bInFocused);
	/** Off: the disabled look, and pointer input passes through. */
	void SetInteractive(bool bInInteractive);

	float GetValue() const { return Value; }
	float GetShownValue() const { return ShownValue; }
	float GetOrigin() const { return Origin; }

	/** A left-button press on the slider. */
	FNorvaSettingsCoreUISliderPressed OnPointerPressed;
	/** The pointer's fraction along the track, on press and while dragging. */
	FNorvaSettingsCoreUISliderDragged OnPointerDragged;

protected:
	void SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View) override;
	void SetupPointer(SNorvaSettingsCoreUICanvas& InCanvas) override;

private:
	/** Reports the pointer's fraction along the track; unhandled while not interactive. */
	FReply HandlePointer(const FGeometry& Geometry, const FPointerEvent& Event);

	float Value = 0.f;
	float ShownValue = 0.f;
	float Origin = 0.f;
	bool bInteractive = true;
	bool bFocused = false;
};
