#pragma once
// The theme for code outside the framework's own widgets: Blueprint
// functions, surface and pill brushes, the font-coverage test, the key
// label a theme gives a key, and three small animations timed by the theme.

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "NorvaSettingsCoreSettings.h"
#include "Theme/NorvaSettingsCoreUIThemeListener.h"
#include "Theme/NorvaSettingsCoreUIThemeTypes.h"
#include "NorvaSettingsCoreUIThemeLibrary.generated.h"

class UNorvaSettingsCoreUITheme;

UCLASS()
class UNorvaSettingsCoreUIThemeLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	/** The theme subsystem's motion scale; 1 without a subsystem. */
	UFUNCTION(BlueprintPure)
	static float GetMotionScale();
	/** The role's colour in the current theme view (high-contrast colours while high contrast is on). */
	UFUNCTION(BlueprintPure)
	static FLinearColor GetThemeColor(ENorvaSettingsCoreUIColorRole Role);
	UFUNCTION(BlueprintPure)
	static FSlateFontInfo GetThemeFont(ENorvaSettingsCoreUITextRole Role);
	/** The widget's theme listener, added when it has none; null for no widget. */
	UFUNCTION(BlueprintCallable)
	static UNorvaSettingsCoreUIThemeListenerExtension* ListenToTheme(UUserWidget* Widget);
	/**
	 * A rounded box filled with the surface role; outlined with Outline when
	 * asked and always in high contrast (then 2 units wide); a brush that
	 * draws nothing when neither fill nor outline shows.
	 */
	UFUNCTION(BlueprintPure)
	static FSlateBrush MakeSurfaceBrush(ENorvaSettingsCoreUIColorRole Surface, ENorvaSettingsCoreUIRadius Radius, bool bOutline);
};

namespace NorvaSettingsCoreUI
{
/** A fully rounded box; a brush that draws nothing when neither the fill nor the outline shows. */
FSlateBrush MakePillBrush(const FLinearColor& Fill, const FLinearColor& OutlineColor, float OutlineWidth);

/**
 * Whether the role's font draws every character of the text that is not
 * white space; true before Slate runs or for a font that is not valid.
 */
bool CanFontShowText(const FText& Text, ENorvaSettingsCoreUITextRole Role);

/** The label the theme's glyph overrides give the key on the player's gamepad family (keyboard keys: KeyboardMouse); empty when none. */
FText FindGlyphOverrideLabel(const FKey& Key, ENorvaSettingsCoreGamepadFamily Family, const UNorvaSettingsCoreUITheme* Theme);

/** Fades the widget in while it rises 16 units (times the density scale) into place, timed by its theme. */
void PlayEnterFromBelow(UWidget* Widget);
/** The same from 16 units above. */
void PlayEnterFromAbove(UWidget* Widget);
/** A dialog-like entrance: the backdrop fades in, the panel fades in while it grows from 96 %; either may be null. */
void PlayPanelEnter(UWidget* Backdrop, UWidget* Panel);
/** Fades the widget out from its current opacity, then runs the callback (also when the widget is gone by then). */
void PlayExitThen(UWidget* Widget, TFunction<void()> Callback);
} // namespace NorvaSettingsCoreUI
