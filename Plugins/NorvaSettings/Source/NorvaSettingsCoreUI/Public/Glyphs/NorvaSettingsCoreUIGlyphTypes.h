#pragma once
// What a key glyph shows, resolved from the key, the controller family and
// the theme: a label, a built-in icon or the theme's picture, on a key cap,
// a round face button or a capsule, with the face button's colour.

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "InputCoreTypes.h"
#include "NorvaSettingsCoreSettings.h"
#include "Styling/SlateBrush.h"
#include "Theme/NorvaSettingsCoreUIThemeTypes.h"
#include "NorvaSettingsCoreUIGlyphTypes.generated.h"

class UNorvaSettingsCoreUITheme;

UENUM(BlueprintType)
enum class ENorvaSettingsCoreUIGlyphShape : uint8
{
	KeyCap,
	Circle,
	Capsule,
};

/** The content of one glyph; it shows exactly one of the picture, the icon or the label. */
struct FNorvaSettingsCoreUIResolvedGlyph
{
	FText Label;
	ENorvaSettingsCoreUIIcon Icon = ENorvaSettingsCoreUIIcon::None;
	/** The theme's picture for the key; shown when it has a resource and draws. */
	FSlateBrush Brush = FSlateNoResource();
	ENorvaSettingsCoreUIGlyphShape Shape = ENorvaSettingsCoreUIGlyphShape::KeyCap;
	/** 0 none; 1 to 4 the Xbox A, B, X, Y buttons; 5 to 8 the PlayStation cross, circle, square, triangle. */
	uint8 TintSlot = 0;
	FLinearColor Tint = FLinearColor::Transparent;

	bool ShowsImage() const { return Brush.GetResourceObject() != nullptr && Brush.DrawAs != ESlateBrushDrawType::NoDrawType; }
	bool IsRound() const { return Shape == ENorvaSettingsCoreUIGlyphShape::Circle; }
};

/** Everything the Slate glyph draws, worked out by the glyph widget from its theme view. */
struct FNorvaSettingsCoreUIGlyphStyle
{
	FNorvaSettingsCoreUIResolvedGlyph Glyph;
	FSlateFontInfo Font;
	FLinearColor Fill = FLinearColor::Transparent;
	FLinearColor TextColor = FLinearColor::White;
	FLinearColor OutlineColor = FLinearColor::Transparent;
	float OutlineWidth = 0.f;
	float Height = 32.f;
	float CornerRadius = 4.f;
	float HorizontalPadding = 10.f;
	float IconSize = 20.f;
};

namespace NorvaSettingsCoreUI
{
/** Xbox, PlayStation and Nintendo keep their names; anything else is Generic. */
ENorvaSettingsCoreUIGlyphFamily ToGlyphFamily(ENorvaSettingsCoreGamepadFamily Family);

/** The content of a controller key's glyph on a controller family (Generic for anything but the three named ones). */
FNorvaSettingsCoreUIResolvedGlyph ResolveGamepadGlyph(const FKey& Key, ENorvaSettingsCoreUIGlyphFamily Family);

/**
 * The content of a key's glyph: an empty key cap for an invalid key; a controller key as
 * ResolveGamepadGlyph (KeyboardMouse counts as Generic); arrows as icons; other keys their
 * built-in name. Then the face-button tint, and the first of the theme's glyph overrides for the
 * key and family (KeyboardMouse for keys that are not a controller's) changes picture, label,
 * roundness and tint.
 */
FNorvaSettingsCoreUIResolvedGlyph ResolveGlyph(const FKey& Key, ENorvaSettingsCoreUIGlyphFamily Family, const UNorvaSettingsCoreUITheme* Theme);
} // namespace NorvaSettingsCoreUI
