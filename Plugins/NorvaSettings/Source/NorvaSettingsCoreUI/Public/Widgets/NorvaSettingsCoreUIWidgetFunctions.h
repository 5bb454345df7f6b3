#pragma once
// What widgets of every kind use while they build, theme and measure their
// trees: adding children to boxes, text metrics and widths through Slate's
// font measure, the navigation action of a key, the hover-focus rule, and
// styling of text blocks and borders from a theme view.

#include "Components/SlateWrapperTypes.h"
#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Input/Events.h"
#include "InputCoreTypes.h"
#include "Math/Margin.h"
#include "NorvaSettingsCoreInputMethod.h"
#include "NorvaSettingsCoreSettings.h"
#include "Theme/NorvaSettingsCoreUIThemeTypes.h"
#include "Types/SlateEnums.h"

class UBorder;
class UHorizontalBox;
class UHorizontalBoxSlot;
class UNorvaSettingsCoreUIUserWidget;
class UTextBlock;
class UVerticalBox;
class UVerticalBoxSlot;
class UWidget;
struct FNorvaSettingsCoreUIThemeView;

namespace NorvaSettingsCoreUI
{
/** Adds the child and sets its slot's padding, size (the rule with value 1) and alignments; null for a null box or child. */
UHorizontalBoxSlot* AddToHorizontalBox(UHorizontalBox* Box, UWidget* Child, const FMargin& Padding, ESlateSizeRule SizeRule,
	EHorizontalAlignment HorizontalAlignment, EVerticalAlignment VerticalAlignment);
UVerticalBoxSlot* AddToVerticalBox(UVerticalBox* Box, UWidget* Child, const FMargin& Padding, ESlateSizeRule SizeRule,
	EHorizontalAlignment HorizontalAlignment, EVerticalAlignment VerticalAlignment);

/** The font's line height times Multiplier; without Slate the font size x 1.56 x Multiplier (defined with the widget helpers). */
float GetLineHeight(const FSlateFontInfo& Font, float Multiplier);
/** N lines: the first never shorter than 1.25 unscaled lines; 0 for fewer than one line. */
float GetLinesHeight(const FSlateFontInfo& Font, float Multiplier, int32 LineCount);
/** How far the middle of the capitals lies from the middle of the line (0 without Slate). */
float GetCapCenterOffset(const FSlateFontInfo& Font);
/** The cap-centre offset of A minus that of B: lines up the capitals of two fonts; 0 without Slate or a valid font. */
float GetBaselineDifference(const FSlateFontInfo& FontA, const FSlateFontInfo& FontB);
/** Width of the whole text in the font at scale 1, upper- or lower-cased first as Transform says; 0 without Slate or text. */
float MeasureTextWidth(const FText& Text, const FSlateFontInfo& Font, ETextTransformPolicy Transform = ETextTransformPolicy::None);

/** Slate's navigation action for the key (Accept, Back ...); Invalid without Slate. */
EUINavigationAction GetNavigationAction(const FKeyEvent& KeyEvent);
/** Focus the player gave (Mouse or Navigation), not code: controls sound it. */
bool IsUserFocusCause(EFocusCause Cause);
/** See UNorvaSettingsCoreUIUserWidget::ShouldHoverMoveFocus. */
bool ShouldHoverMoveFocus(const UNorvaSettingsCoreUIUserWidget* Widget, const FPointerEvent& PointerEvent);
/** The key's name as narration speaks it. */
FText GetSpokenKeyText(const FKey& Key, ENorvaSettingsCoreGamepadFamily Family);

/**
 * The text role's font, case and line height and the colour role's colour with its alpha times
 * Opacity (0..1); a themed text takes the roles and restyles itself. Nothing for a null block.
 */
void StyleText(UTextBlock* Text, const FNorvaSettingsCoreUIThemeView& View, ENorvaSettingsCoreUITextRole TextRole,
	ENorvaSettingsCoreUIColorRole ColorRole, float Opacity = 1.f);
/** The theme's rounded box of the radius, fill and outline as the border's brush, drawn in its own colours. */
void StyleBorder(UBorder* Border, const FNorvaSettingsCoreUIThemeView& View, ENorvaSettingsCoreUIRadius Radius, const FLinearColor& Fill,
	const FLinearColor& OutlineColor, float OutlineWidth);
} // namespace NorvaSettingsCoreUI
