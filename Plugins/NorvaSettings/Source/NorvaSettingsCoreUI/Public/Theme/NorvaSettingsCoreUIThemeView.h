#pragma once
// What a widget draws with: the theme view names the theme in force and the
// context that changes how it is used (high contrast, density, motion,
// layout), and answers every style question. A preview makes one widget
// subtree look as if another theme and context were in force. A theme
// binding is what a widget keeps to hear of theme changes. All are plain
// values, copied freely.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Fonts/SlateFontInfo.h"
#include "NorvaSettingsCoreInputMethod.h"
#include "NorvaSettingsCoreSettings.h"
#include "Theme/NorvaSettingsCoreUIThemeTypes.h"
#include "UObject/Object.h"

class UNorvaSettingsCoreUITheme;
class UNorvaSettingsCoreUIThemeSubsystem;

namespace NorvaSettingsCoreUI
{
/** 0.9 for Compact, 1.3 for Large, 1.0 otherwise. */
float GetDensityScale(ENorvaSettingsCoreUIDensity Density);
} // namespace NorvaSettingsCoreUI

struct FNorvaSettingsCoreUIThemeView
{
	/** Never null in a view made by the theme subsystem. */
	const UNorvaSettingsCoreUITheme* Theme = nullptr;
	/** Use the high-contrast colours and focus rules. */
	bool bHighContrast = false;
	float DensityScale = 1.f;
	/** Factor for animation durations; 0 means reduced motion. */
	float MotionScale = 1.f;
	/** The effective layout id; never none in a made view. */
	FName Layout = FName("Tabs");

	/** From the high-contrast colours while bHighContrast, else from the normal ones. */
	FLinearColor GetColor(ENorvaSettingsCoreUIColorRole Role) const;
	/** GetColor with alpha times Opacity (not clamped). */
	FLinearColor GetColorWithOpacity(ENorvaSettingsCoreUIColorRole Role, float Opacity) const;
	const FNorvaSettingsCoreUITextStyle& GetTextStyle(ENorvaSettingsCoreUITextRole Role) const;
	/**
	 * The role's font: the slot's font object (else the engine's default font,
	 * with "Mono" for the Mono slot), the style's typeface, its size times the
	 * density scale (at least 1) and its tracking. Case and line height are
	 * the text widget's to apply.
	 */
	FSlateFontInfo GetFont(ENorvaSettingsCoreUITextRole Role) const;
	/** Small, Medium, Large: the shape's radius times the density scale; Pill: half of Height (at least 0); else 0. */
	float GetRadius(ENorvaSettingsCoreUIRadius Radius, float Height = 0.f) const;
	const FNorvaSettingsCoreUISizes& GetSizes() const;
	const FNorvaSettingsCoreUIShape& GetShape() const;
	const FNorvaSettingsCoreUIMotion& GetMotion() const;
	const FNorvaSettingsCoreUIBehaviour& GetBehaviour() const;
	/** Each side times the density scale. */
	FMargin ScaleMargin(const FMargin& Margin) const;
	/** Seconds times the motion scale; with reduced motion the smaller of the seconds and 0.1. */
	float ScaleDuration(float Seconds) const;
	/** Ring in high contrast, else the theme's. */
	ENorvaSettingsCoreUIFocusStyle GetFocusStyle() const;
	/** 3 in high contrast, else the theme's. */
	float GetFocusWidth() const;
	/** OnAccent while the theme's Fill focus is in force (high contrast off), else Role. */
	ENorvaSettingsCoreUIColorRole GetFocusedTextRole(ENorvaSettingsCoreUIColorRole Role) const;
	/** Accent while the theme's Fill focus is in force, else FocusFill. */
	ENorvaSettingsCoreUIColorRole GetFocusedFillRole() const;
	/** The theme's ShowOptionDots: Always true, Never false, TemplateDefault the template's default. */
	bool ShouldShowOptionDots(bool bTemplateDefault) const;
	/** The gap between rows and blocks: Space5 times the density scale. */
	float GetRowGap() const { return GetSizes().Space5 * DensityScale; }

private:
	const UNorvaSettingsCoreUITheme& GetThemeOrDefault() const;
};

/** A theme and context registered on a widget subtree (see the theme subsystem's SetPreview). */
struct FNorvaSettingsCoreUIThemePreview
{
	/** None means the class defaults (Ember). */
	const UNorvaSettingsCoreUITheme* Theme = nullptr;
	bool bHighContrast = false;
	bool bReducedMotion = false;
	FName Layout;
	/** Auto: as the theme and the layout prefer. */
	ENorvaSettingsCoreUIDensity Density = ENorvaSettingsCoreUIDensity::Auto;
	/** What widgets inside behave as if the player used. */
	ENorvaSettingsCoreInputMethod InputMethod = ENorvaSettingsCoreInputMethod::KeyboardMouse;
	ENorvaSettingsCoreGamepadFamily GamepadFamily = ENorvaSettingsCoreGamepadFamily::Generic;
	/** How many players the previewed screen lays out for. */
	int32 PlayerCount = 1;
	/** The previewed player's index (not negative). */
	int32 PlayerSlot = 0;
	/** False: widgets inside take no focus and play no sounds. */
	bool bInteractive = false;
};

/** A widget's subscription to theme changes. */
struct FNorvaSettingsCoreUIThemeBinding
{
	TWeakObjectPtr<UNorvaSettingsCoreUIThemeSubsystem> Subsystem;
	FDelegateHandle Handle;
	/** The subsystem's generation when the owner last applied its theme. */
	int32 Generation = 0;

	/** Unbinds, then adds Callback to the subsystem's change event; without a subsystem the callback is dropped. */
	void Bind(TFunction<void()> Callback);
	void Unbind();
	/** Generation = the subsystem's (0 without one). */
	void MarkCurrent();
	bool IsBound() const { return Handle.IsValid(); }
};
