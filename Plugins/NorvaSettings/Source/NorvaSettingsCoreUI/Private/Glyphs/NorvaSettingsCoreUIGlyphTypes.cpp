/*
 * Decides how a key is pictured: label or icon, cap shape, tint and possibly an image.
 * ResolveGlyph() replaces virtual keys with real ones, passes gamepad keys to
 * ResolveGamepadGlyph(), gives the arrow keys icons and other keys their names, then lays the
 * first matching override of the theme on top. A tint travels as a slot number that TintOfSlot()
 * turns into a theme colour, so the gamepad step needs no theme.
 */
#include "Glyphs/NorvaSettingsCoreUIGlyphTypes.h"

#include "NorvaSettingsCoreKeyNames.h"
#include "Theme/NorvaSettingsCoreUITheme.h"

namespace NorvaSettingsCoreUI
{
// Families without a case of their own become Generic, so there is a result for each input.
ENorvaSettingsCoreUIGlyphFamily ToGlyphFamily(ENorvaSettingsCoreGamepadFamily Family)
{
	switch (Family)
	{
	case ENorvaSettingsCoreGamepadFamily::Xbox: return ENorvaSettingsCoreUIGlyphFamily::Xbox;
	case ENorvaSettingsCoreGamepadFamily::PlayStation: return ENorvaSettingsCoreUIGlyphFamily::PlayStation;
	case ENorvaSettingsCoreGamepadFamily::Nintendo: return ENorvaSettingsCoreUIGlyphFamily::Nintendo;
	default: return ENorvaSettingsCoreUIGlyphFamily::Generic;
	}
}

namespace
{
// The way back from ToGlyphFamily(), needed to look up key names. KeyboardMouse has no gamepad
// counterpart and becomes Generic.
ENorvaSettingsCoreGamepadFamily ToGamepadFamily(ENorvaSettingsCoreUIGlyphFamily Family)
{
	switch (Family)
	{
	case ENorvaSettingsCoreUIGlyphFamily::Xbox: return ENorvaSettingsCoreGamepadFamily::Xbox;
	case ENorvaSettingsCoreUIGlyphFamily::PlayStation: return ENorvaSettingsCoreGamepadFamily::PlayStation;
	case ENorvaSettingsCoreUIGlyphFamily::Nintendo: return ENorvaSettingsCoreGamepadFamily::Nintendo;
	default: return ENorvaSettingsCoreGamepadFamily::Generic;
	}
}

// The label stays empty, and a TintSlot of 0 means the glyph has no tint.
FNorvaSettingsCoreUIResolvedGlyph IconGlyph(ENorvaSettingsCoreUIIcon Icon, ENorvaSettingsCoreUIGlyphShape Shape, uint8 TintSlot = 0)
{
	FNorvaSettingsCoreUIResolvedGlyph Glyph;
	Glyph.Icon = Icon;
	Glyph.Shape = Shape;
	Glyph.TintSlot = TintSlot;
	return Glyph;
}

/** The face buttons in the order bottom, right, left, top. */
int32 FaceButtonIndex(const FKey& Key)
{
	// Callers use the index to pick an icon and add it to the first tint slot of a family, so this
	// order must match both the Shapes table and TintOfSlot().
	const FKey Faces[] = {EKeys::Gamepad_FaceButton_Bottom, EKeys::Gamepad_FaceButton_Right, EKeys::Gamepad_FaceButton_Left,
		EKeys::Gamepad_FaceButton_Top};
	for (int32 Index = 0; Index < 4; ++Index)
	{
		if (Key == Faces[Index])
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

// Slots 1 to 4 and 5 to 8 follow the order of FaceButtonIndex(). Any other slot gives a colour
// with alpha 0, which RefreshGlyph() takes as no tint.
FLinearColor TintOfSlot(const FNorvaSettingsCoreUIGlyphTintColors& Colors, uint8 Slot)
{
	switch (Slot)
	{
	case 1: return Colors.XboxA;
	case 2: return Colors.XboxB;
	case 3: return Colors.XboxX;
	case 4: return Colors.XboxY;
	case 5: return Colors.PlayStationCross;
	case 6: return Colors.PlayStationCircle;
	case 7: return Colors.PlayStationSquare;
	case 8: return Colors.PlayStationTriangle;
	default: return FLinearColor::Transparent;
	}
}
} // namespace

FNorvaSettingsCoreUIResolvedGlyph ResolveGamepadGlyph(const FKey& Key, ENorvaSettingsCoreUIGlyphFamily Family)
{
	using EIcon = ENorvaSettingsCoreUIIcon;
	using EShape = ENorvaSettingsCoreUIGlyphShape;
	// The key is held by reference, which works because the EKeys constants outlive this local
	// table.
	struct FKeyIcon
	{
		const FKey& Key;
		EIcon Icon;
	};
	// Directions look the same in each family, and both sticks share their icons, so the picture
	// does not tell left stick from right.
	const FKeyIcon Directions[] = {{EKeys::Gamepad_DPad_Up, EIcon::DPadUp}, {EKeys::Gamepad_DPad_Down, EIcon::DPadDown},
		{EKeys::Gamepad_DPad_Left, EIcon::DPadLeft}, {EKeys::Gamepad_DPad_Right, EIcon::DPadRight},
		{EKeys::Gamepad_LeftStick_Up, EIcon::StickUp}, {EKeys::Gamepad_RightStick_Up, EIcon::StickUp},
		{EKeys::Gamepad_LeftStick_Down, EIcon::StickDown}, {EKeys::Gamepad_RightStick_Down, EIcon::StickDown},
		{EKeys::Gamepad_LeftStick_Left, EIcon::StickLeft}, {EKeys::Gamepad_RightStick_Left, EIcon::StickLeft},
		{EKeys::Gamepad_LeftStick_Right, EIcon::StickRight}, {EKeys::Gamepad_RightStick_Right, EIcon::StickRight}};
	for (const FKeyIcon& Direction : Directions)
	{
		if (Key == Direction.Key)
		{
			return IconGlyph(Direction.Icon, EShape::Circle);
		}
	}
	const int32 Face = FaceButtonIndex(Key);
	if (Family == ENorvaSettingsCoreUIGlyphFamily::PlayStation && Face != INDEX_NONE)
	{
		const EIcon Shapes[] = {EIcon::FaceCross, EIcon::FaceCircle, EIcon::FaceSquare, EIcon::FaceTriangle};
		// The right face button has index 1: it gets FaceCircle and slot 6, the PlayStationCircle
		// colour.
		return IconGlyph(Shapes[Face], EShape::Circle, uint8(5 + Face));
	}
	if (Family == ENorvaSettingsCoreUIGlyphFamily::Nintendo && (Key == EKeys::Gamepad_Special_Left || Key == EKeys::Gamepad_Special_Right))
	{
		return IconGlyph(Key == EKeys::Gamepad_Special_Left ? EIcon::Minus : EIcon::Plus, EShape::Capsule);
	}
	FNorvaSettingsCoreUIResolvedGlyph Glyph;
	Glyph.Label = NorvaSettingsCore::GetDefaultKeyDisplayName(Key, ToGamepadFamily(Family));
	// Face buttons that show a name are round in the other families as well, but only Xbox gives
	// them a tint.
	Glyph.Shape = Face != INDEX_NONE ? EShape::Circle : EShape::Capsule;
	if (Family == ENorvaSettingsCoreUIGlyphFamily::Xbox && Face != INDEX_NONE)
	{
		// The left face button has index 2 and so gets slot 3, the XboxX colour.
		Glyph.TintSlot = uint8(1 + Face);
	}
	return Glyph;
}

FNorvaSettingsCoreUIResolvedGlyph ResolveGlyph(const FKey& InKey, ENorvaSettingsCoreUIGlyphFamily Family, const UNorvaSettingsCoreUITheme* Theme)
{
	// Virtual keys are drawn as the keys they stand for: the platform's face buttons on a gamepad, Enter and Escape otherwise.
	const bool bPadGlyph = Family != ENorvaSettingsCoreUIGlyphFamily::KeyboardMouse;
	// Virtual_Accept becomes Enter for KeyboardMouse but the gamepad's accept key for Xbox, while
	// Virtual_Gamepad_Accept is a gamepad key in either case. InKey is kept beside the result
	// because overrides may name the virtual key.
	const FKey& Key = InKey == EKeys::Virtual_Gamepad_Accept || (bPadGlyph && InKey == EKeys::Virtual_Accept) ? EKeys::GetGamepadAcceptKey()
		: InKey == EKeys::Virtual_Gamepad_Back || (bPadGlyph && InKey == EKeys::Virtual_Back)			   ? EKeys::GetGamepadBackKey()
		: InKey == EKeys::Virtual_Accept																   ? EKeys::Enter
		: InKey == EKeys::Virtual_Back																	   ? EKeys::Escape
																										   : InKey;
	using EIcon = ENorvaSettingsCoreUIIcon;
	// A gamepad key can be asked for under KeyboardMouse; it is then drawn in the Generic style.
	const ENorvaSettingsCoreUIGlyphFamily PadFamily =
		Family == ENorvaSettingsCoreUIGlyphFamily::KeyboardMouse ? ENorvaSettingsCoreUIGlyphFamily::Generic : Family;
	FNorvaSettingsCoreUIResolvedGlyph Glyph;
	// An unset key returns the default glyph before any override is looked at.
	if (!Key.IsValid())
	{
		return Glyph;
	}
	const bool bPadKey = Key.IsGamepadKey();
	if (bPadKey)
	{
		Glyph = ResolveGamepadGlyph(Key, PadFamily);
	}
	else if (Key == EKeys::Up || Key == EKeys::Down || Key == EKeys::Left || Key == EKeys::Right)
	{
		Glyph.Icon = Key == EKeys::Up ? EIcon::ArrowUp : Key == EKeys::Down ? EIcon::ArrowDown : Key == EKeys::Left ? EIcon::ArrowLeft : EIcon::ArrowRight;
	}
	else
	{
		Glyph.Label = NorvaSettingsCore::GetDefaultKeyDisplayName(Key, ENorvaSettingsCoreGamepadFamily::Generic);
	}
	const UNorvaSettingsCoreUITheme& Source = Theme ? *Theme : *GetDefault<UNorvaSettingsCoreUITheme>();
	// Set before the overrides are read, so that an override's own tint can replace it.
	Glyph.Tint = TintOfSlot(Source.GlyphTintColors, Glyph.TintSlot);

	// The key decides, not only the requested family: Enter asked for under Xbox still matches
	// KeyboardMouse overrides, and a gamepad key asked for under KeyboardMouse matches Generic
	// ones.
	const ENorvaSettingsCoreUIGlyphFamily OverrideFamily = bPadKey ? PadFamily : ENorvaSettingsCoreUIGlyphFamily::KeyboardMouse;
	for (const FNorvaSettingsCoreUIGlyphOverride& Override : Source.GlyphOverrides)
	{
		// An override may name the real or the virtual key. For Virtual_Accept on a keyboard,
		// entries for Enter and for Virtual_Accept both match.
		if (Override.Family != OverrideFamily || (Override.Key.GetFName() != Key.GetFName() && Override.Key.GetFName() != InKey.GetFName()))
		{
			continue;
		}
		// Each field applies on its own, so an override may change just the tint. A brush without
		// a resource, or one set not to draw, leaves the glyph without the override's image.
		if (Override.Icon.GetResourceObject() && Override.Icon.DrawAs != ESlateBrushDrawType::NoDrawType)
		{
			Glyph.Brush = Override.Icon;
		}
		if (!Override.Label.IsEmpty())
		{
			Glyph.Label = Override.Label;
			Glyph.Icon = EIcon::None;
		}
		if (Override.bRound)
		{
			Glyph.Shape = ENorvaSettingsCoreUIGlyphShape::Circle;
		}
		// Alpha 0 means the override sets no tint, and the colour from the slot stays.
		if (Override.Tint.A > 0.f)
		{
			Glyph.Tint = Override.Tint;
		}
		// Only the first match counts; later entries for the same key are not merged in, so their
		// order in the theme matters.
		break;
	}
	return Glyph;
}
} // namespace NorvaSettingsCoreUI
