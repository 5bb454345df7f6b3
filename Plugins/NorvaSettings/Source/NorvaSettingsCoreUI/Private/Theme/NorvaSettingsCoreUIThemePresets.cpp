/*
 * Holds the built-in theme presets as constant tables and writes them into theme objects. Applying
 * a preset first resets the theme to Ember and then writes the chosen preset's data over it, so
 * the smaller style tables list only the roles that differ. Lookup, id list and display names all
 * depend on the order of the preset table, whose first entry must remain Ember.
 */
#include "Theme/NorvaSettingsCoreUIThemePresets.h"

#include "Theme/NorvaSettingsCoreUITheme.h"
#include "Theme/NorvaSettingsCoreUIThemeColors.h"

// The namespace and the LOCTEXT keys together identify the translations of the preset names;
// changing either detaches existing translations.
#define LOCTEXT_NAMESPACE "NorvaSettingsCoreUIPresets"

namespace
{
using ESlot = ENorvaSettingsCoreUIFontSlot;
using ECase = ENorvaSettingsCoreUITextCase;
using ERole = ENorvaSettingsCoreUITextRole;

// Alpha is kept apart from the hex string because MakeColorFromHex overwrites whatever alpha the
// string gives: {"0F1012", 0.75f} ends with alpha 0.75.
struct FHexColor
{
	const char* Hex;
	float Alpha = 1.f;
};

/** The 22 colours of a palette in role order. */
using FPalette = FHexColor[22];

// Position decides meaning, since MakePalette casts each index to a colour role. Inserting or
// swapping entries moves colours to other roles. A 23rd entry fails to compile, but a missing one
// compiles and leaves a null Hex at the end.
constexpr FPalette EmberPalette = {{"0F1012", 0.97f}, {"0F1012", 0.75f}, {"17181B"}, {"1E1F23"}, {"2C2E34"}, {"26282D"}, {"6F727B"},
	{"F0EFF2"}, {"A7A9B0"}, {"6F727B"}, {"FF6000"}, {"0F1012"}, {"F0EFF2"}, {"FF6000"}, {"22242A"}, {"1D1E22"}, {"F0EFF2"}, {"F2D06B"},
	{"FF7B86"}, {"5FD38D"}, {"2A2C32"}, {"F0EFF2"}};
constexpr FPalette PaperPalette = {{"F3EFE6", 0.97f}, {"1B1A17", 0.45f}, {"FFFDF8"}, {"FFFFFF"}, {"E6E0D3"}, {"E0D9CB"}, {"8A8272"},
	{"1E1B16"}, {"5A5446"}, {"8A8272"}, {"0F7B6C"}, {"FFFFFF"}, {"0F7B6C"}, {"0F7B6C"}, {"E8F3F0"}, {"F4F1EA"}, {"0F7B6C"}, {"A34B00"},
	{"B3261E"}, {"1E7A34"}, {"3A352C"}, {"FFFDF8"}};
constexpr FPalette TacticalPalette = {{"0A0C0A", 0.97f}, {"000000", 0.70f}, {"111511"}, {"181D18"}, {"262C25"}, {"2A3129"}, {"6F7A6B"},
	{"E8ECE4"}, {"A3AB9C"}, {"6F7A6B"}, {"C8F03C"}, {"111511"}, {"C8F03C"}, {"C8F03C"}, {"1C231B"}, {"171C16"}, {"C8F03C"}, {"FFB020"},
	{"FF5A4E"}, {"7FE08A"}, {"222821"}, {"E8ECE4"}};
constexpr FPalette NeonPalette = {{"120A24", 0.97f}, {"07030F", 0.75f}, {"1B1135"}, {"241845"}, {"31245A"}, {"3A2C66"}, {"8A7BD0"},
	{"F4F0FF"}, {"B9AEE0"}, {"8A7BD0"}, {"FF4FD8"}, {"1B1135"}, {"FF4FD8"}, {"3DE8FF"}, {"2A1D52"}, {"22173F"}, {"FF4FD8"}, {"FFC24B"},
	{"FF6B81"}, {"5CF2A6"}, {"2A1D52"}, {"F4F0FF"}};
// Many of these colours are translucent, so what the player sees depends on what lies behind them.
// Judge their contrast after blending, as ContrastRatioOver does.
constexpr FPalette GlassPalette = {{"05080D", 0.65f}, {"05080D", 0.60f}, {"101826", 0.84f}, {"17202F", 0.92f}, {"FFFFFF", 0.14f},
	{"FFFFFF", 0.14f}, {"FFFFFF", 0.45f}, {"F2F7FF"}, {"C2CCDA"}, {"909CB0"}, {"5CE1E6"}, {"06121A"}, {"5CE1E6"}, {"FFFFFF"},
	{"1B2A3E", 0.90f}, {"FFFFFF", 0.06f}, {"5CE1E6"}, {"FFB86B"}, {"FFA3AA"}, {"6BE3A2"}, {"FFFFFF", 0.08f}, {"F2F7FF"}};
// Used twice: as the palette of the HighContrast preset and, through ResetToEmber, as the
// HighContrastColors of every preset. An edit here therefore reaches all of them.
constexpr FPalette HighContrastPalette = {{"000000"}, {"000000", 0.85f}, {"000000"}, {"000000"}, {"000000"}, {"FFFFFF"}, {"FFFFFF"},
	{"FFFFFF"}, {"E6E6E6"}, {"A6A6A6"}, {"FFE600"}, {"000000"}, {"FFFFFF"}, {"FFE600"}, {"000000"}, {"000000"}, {"FFFFFF"}, {"FFB000"},
	{"FF8080"}, {"3DFF7A"}, {"000000"}, {"FFFFFF"}};

// Names are plain C strings because FName cannot be built at compile time; WriteStyles converts
// them when a preset is applied.
struct FStyleRow
{
	ERole Role;
	ESlot Slot;
	const char* Typeface;
	float Size;
	int32 Tracking;
	ECase Case;
	float LineHeight;
};

// The base for every preset: a role missing from another preset's table keeps the style given
// here.
constexpr FStyleRow EmberStyles[] = {
	{ERole::Display, ESlot::Display, "Black", 40.f, 20, ECase::Upper, 1.f},
	{ERole::Title, ESlot::Display, "Bold", 28.f, 0, ECase::AsWritten, 1.05f},
	{ERole::Heading, ESlot::Primary, "Bold", 18.f, 0, ECase::AsWritten, 1.f},
	{ERole::Tab, ESlot::Primary, "Bold", 20.f, 0, ECase::AsWritten, 1.f},
	{ERole::Label, ESlot::Primary, "Regular", 20.f, 0, ECase::AsWritten, 1.1f},
	{ERole::Value, ESlot::Primary, "Medium", 20.f, 0, ECase::AsWritten, 1.f},
	{ERole::Button, ESlot::Primary, "Bold", 20.f, 20, ECase::AsWritten, 1.f},
	{ERole::Body, ESlot::Primary, "Regular", 18.f, 0, ECase::AsWritten, 1.3f},
	{ERole::Caption, ESlot::Primary, "Medium", 16.f, 0, ECase::AsWritten, 1.2f},
	{ERole::KeyCap, ESlot::Primary, "Bold", 16.f, 0, ECase::AsWritten, 1.f},
};
// A row must state every field, even unchanged ones, because it replaces the whole style. The Tab
// row changes only Ember's "Bold" to "Medium" but repeats the size, tracking, case and line
// height.
constexpr FStyleRow PaperStyles[] = {
	{ERole::Display, ESlot::Display, "Bold", 40.f, 0, ECase::AsWritten, 1.f},
	{ERole::Tab, ESlot::Primary, "Medium", 20.f, 0, ECase::AsWritten, 1.f},
};
constexpr FStyleRow TacticalStyles[] = {
	{ERole::Display, ESlot::Display, "BoldCondensed", 44.f, 60, ECase::Upper, 1.f},
	{ERole::Tab, ESlot::Primary, "BoldCondensed", 20.f, 80, ECase::Upper, 1.f},
	{ERole::Heading, ESlot::Primary, "BoldCondensed", 20.f, 100, ECase::Upper, 1.f},
	{ERole::Button, ESlot::Primary, "BoldCondensed", 20.f, 60, ECase::Upper, 1.f},
	{ERole::Value, ESlot::Mono, "Regular", 20.f, 0, ECase::AsWritten, 1.f},
};
constexpr FStyleRow NeonStyles[] = {
	{ERole::Display, ESlot::Display, "BlackItalic", 42.f, 0, ECase::AsWritten, 1.f},
	{ERole::Value, ESlot::Primary, "Bold", 20.f, 0, ECase::AsWritten, 1.f},
};
constexpr FStyleRow GlassStyles[] = {
	{ERole::Display, ESlot::Display, "Medium", 40.f, 120, ECase::Upper, 1.f},
	{ERole::Tab, ESlot::Primary, "Medium", 20.f, 0, ECase::AsWritten, 1.f},
	{ERole::Heading, ESlot::Primary, "Medium", 18.f, 0, ECase::AsWritten, 1.f},
};
constexpr FStyleRow HighContrastStyles[] = {
	{ERole::Value, ESlot::Primary, "Bold", 20.f, 0, ECase::AsWritten, 1.f},
};

/** What a preset writes over Ember. */
struct FPresetData
{
	// The rows of Presets fill these members by position. Neighbouring floats would swap without a
	// compile error, so a new member must be added at the same place in every row.
	const char* Id;
	// The palette and style pointers refer to the constant tables above, which live as long as the
	// program; nothing here owns or frees them.
	const FPalette* Palette;
	const FStyleRow* Styles;
	int32 NumStyles;
	float RadiusSmall, RadiusMedium, RadiusLarge;
	float HairlineWidth, ControlOutlineWidth;
	ENorvaSettingsCoreUIFocusStyle FocusStyle;
	float FocusWidth, FocusGlow;
	FHexColor ShadowColor;
	FHexColor BackdropGradientTo;
	float DurationFast, DurationStandard, DurationSlow;
	bool bOvershoot;
	float EnterDistance;
	bool bGlyphTints;
};

// Taking the array by reference makes the compiler deduce its length, so the count follows when
// rows are added or removed.
template <int32 N>
constexpr int32 Count(const FStyleRow (&)[N])
{
	return N;
}

using EFocus = ENorvaSettingsCoreUIFocusStyle;
// Zero alpha makes the colour invisible. Tactical and HighContrast use it to drop the shadow, and
// every preset except Neon uses it to drop the backdrop gradient.
constexpr FHexColor NoColor = {"000000", 0.f};

// In the fixed order of the preset ids.
const FPresetData Presets[] = {
	{"Ember", &EmberPalette, EmberStyles, Count(EmberStyles), 4.f, 6.f, 8.f, 1.f, 1.f, EFocus::Ring, 2.f, 0.f, {"000000", 0.6f}, NoColor,
		0.1f, 0.18f, 0.28f, false, 16.f, false},
	{"Paper", &PaperPalette, PaperStyles, Count(PaperStyles), 8.f, 10.f, 16.f, 1.f, 1.f, EFocus::Bar, 4.f, 0.f, {"3A2E1A", 0.18f}, NoColor,
		0.1f, 0.18f, 0.28f, false, 16.f, true},
	{"Tactical", &TacticalPalette, TacticalStyles, Count(TacticalStyles), 2.f, 2.f, 0.f, 1.f, 1.f, EFocus::Brackets, 3.f, 0.f, NoColor,
		NoColor, 0.08f, 0.14f, 0.22f, false, 8.f, true},
	{"Neon", &NeonPalette, NeonStyles, Count(NeonStyles), 10.f, 14.f, 22.f, 1.f, 2.f, EFocus::Ring, 3.f, 0.4f, {"000000", 0.6f},
		{"2A0F45", 0.97f}, 0.1f, 0.2f, 0.3f, true, 20.f, true},
	{"Glass", &GlassPalette, GlassStyles, Count(GlassStyles), 8.f, 10.f, 16.f, 1.f, 1.f, EFocus::Ring, 2.f, 0.f, {"000000", 0.45f}, NoColor,
		0.12f, 0.22f, 0.32f, false, 12.f, false},
	{"HighContrast", &HighContrastPalette, HighContrastStyles, Count(HighContrastStyles), 4.f, 4.f, 6.f, 2.f, 2.f, EFocus::Ring, 3.f, 0.f,
		NoColor, NoColor, 0.1f, 0.18f, 0.28f, false, 16.f, false},
};

FLinearColor ToColor(const FHexColor& Color) { return NorvaSettingsCoreUI::MakeColorFromHex(Color.Hex, Color.Alpha); }

FNorvaSettingsCoreUIColors MakePalette(const FPalette& Palette)
{
	FNorvaSettingsCoreUIColors Colors;
	// The bound must stay equal to the size of FPalette and cover the colour roles; a new role
	// needs an entry in all six palettes.
	for (int32 Index = 0; Index < 22; ++Index)
	{
		Colors.SetColor(ENorvaSettingsCoreUIColorRole(Index), ToColor(Palette[Index]));
	}
	return Colors;
}

/** A rewritten style replaces all six fields of the role. */
void WriteStyles(FNorvaSettingsCoreUITextRoles& Roles, const FStyleRow* Styles, int32 NumStyles)
{
	for (int32 Index = 0; Index < NumStyles; ++Index)
	{
		const FStyleRow& Data = Styles[Index];
		FNorvaSettingsCoreUITextStyle Style;
		Style.Slot = Data.Slot;
		Style.Typeface = FName(Data.Typeface);
		Style.Size = Data.Size;
		Style.Tracking = Data.Tracking;
		Style.Case = Data.Case;
		Style.LineHeight = Data.LineHeight;
		Roles.SetStyle(Data.Role, Style);
	}
}

// Writes only what differs between presets. Layout, density, fonts, sizes, sounds, overrides and
// behaviour are not touched here, so every preset takes them from ResetToEmber.
void WritePreset(UNorvaSettingsCoreUITheme& Theme, const FPresetData& Data)
{
	// Colours are replaced as a whole, whereas the text styles change only for the roles the
	// preset lists.
	Theme.Colors = MakePalette(*Data.Palette);
	WriteStyles(Theme.TextRoles, Data.Styles, Data.NumStyles);
	FNorvaSettingsCoreUIShape& Shape = Theme.Shape;
	Shape.RadiusSmall = Data.RadiusSmall;
	Shape.RadiusMedium = Data.RadiusMedium;
	Shape.RadiusLarge = Data.RadiusLarge;
	Shape.HairlineWidth = Data.HairlineWidth;
	Shape.ControlOutlineWidth = Data.ControlOutlineWidth;
	Shape.FocusStyle = Data.FocusStyle;
	Shape.FocusWidth = Data.FocusWidth;
	Shape.FocusGlow = Data.FocusGlow;
	Theme.Elevation.ShadowColor = ToColor(Data.ShadowColor);
	Theme.Elevation.BackdropGradientTo = ToColor(Data.BackdropGradientTo);
	FNorvaSettingsCoreUIMotion& Motion = Theme.Motion;
	Motion.DurationFast = Data.DurationFast;
	Motion.DurationStandard = Data.DurationStandard;
	Motion.DurationSlow = Data.DurationSlow;
	Motion.bOvershoot = Data.bOvershoot;
	Motion.EnterDistance = Data.EnterDistance;
	Theme.bGlyphTints = Data.bGlyphTints;
}

/** Every field to Ember's value; Ember's own data then writes nothing new. */
void ResetToEmber(UNorvaSettingsCoreUITheme& Theme)
{
	// A property added to the theme must be reset here or written in WritePreset; otherwise its
	// old value survives a change of preset.
	Theme.Layout = FName("Tabs");
	Theme.Density = ENorvaSettingsCoreUIDensity::Auto;
	Theme.HighContrastColors = MakePalette(HighContrastPalette);
	Theme.DisplayFont = nullptr;
	Theme.PrimaryFont = nullptr;
	Theme.MonoFont = nullptr;
	Theme.TextRoles = FNorvaSettingsCoreUITextRoles();
	Theme.Sizes = FNorvaSettingsCoreUISizes();
	Theme.Shape = FNorvaSettingsCoreUIShape();
	// Restores the struct's defaults; WritePreset then sets the shadow and gradient colours on
	// top.
	Theme.Elevation = FNorvaSettingsCoreUIElevation();
	Theme.Motion = FNorvaSettingsCoreUIMotion();
	Theme.Sounds = FNorvaSettingsCoreUISounds();
	// These tints are the same for every preset; what varies is bGlyphTints, which WritePreset
	// sets.
	FNorvaSettingsCoreUIGlyphTintColors& Tints = Theme.GlyphTintColors;
	Tints.XboxA = ToColor({"6CC24A"});
	Tints.XboxB = ToColor({"F2665C"});
	Tints.XboxX = ToColor({"4C9BF0"});
	Tints.XboxY = ToColor({"F5C542"});
	Tints.PlayStationCross = ToColor({"8FB3F2"});
	Tints.PlayStationCircle = ToColor({"F27A7A"});
	Tints.PlayStationSquare = ToColor({"E08BD6"});
	Tints.PlayStationTriangle = ToColor({"5CCFAE"});
	// Applying a preset discards any glyph and icon overrides that had been added to the theme.
	Theme.GlyphOverrides.Empty();
	Theme.IconOverrides.Empty();
	Theme.Behaviour = FNorvaSettingsCoreUIBehaviour();
	Theme.PlayerColors = {ToColor({"4C9BF0"}), ToColor({"F2665C"}), ToColor({"6CC24A"}), ToColor({"F5C542"})};
	Theme.PlayerBadgeText = ToColor({"0F1012"});
	// Relies on Ember being the first table entry. This also sets Colors and bGlyphTints, which
	// have no reset of their own above.
	WritePreset(Theme, Presets[0]);
}

const FPresetData* FindPreset(FName PresetId)
{
	for (const FPresetData& Data : Presets)
	{
		// FName comparison ignores case, so "ember" finds "Ember". An unknown id gives null.
		if (PresetId == FName(Data.Id))
		{
			return &Data;
		}
	}
	return nullptr;
}
} // namespace

namespace NorvaSettingsCoreUI
{
const TArray<FName>& GetBuiltInPresetIds()
{
	// Never destroyed: a theme change while an engine is torn down by the program's statics still names presets.
	static const TArray<FName>* const Ids = [] {
		// Filled in table order, so an id's index here is also its index in Presets.
		TArray<FName>* List = new TArray<FName>();
		for (const FPresetData& Data : Presets)
		{
			List->Add(FName(Data.Id));
		}
		return List;
	}();
	return *Ids;
}

bool IsBuiltInPresetId(FName PresetId) { return FindPreset(PresetId) != nullptr; }

FText GetPresetDisplayName(FName PresetId)
{
	// Must keep the order and length of Presets, because the index found below is used without a
	// bounds check. "Glass" is found at 4 and reads Names[4]. A new preset needs its name at the
	// matching place.
	const FText Names[] = {LOCTEXT("EmberName", "Ember"), LOCTEXT("PaperName", "Paper"), LOCTEXT("TacticalName", "Tactical"),
		LOCTEXT("NeonName", "Neon"), LOCTEXT("GlassName", "Glass"), LOCTEXT("HighContrastName", "High Contrast")};
	const int32 Index = GetBuiltInPresetIds().Find(PresetId);
	// An id that is not built in is shown as its own text, without translation.
	return Index == INDEX_NONE ? FText::FromName(PresetId) : Names[Index];
}

bool ApplyPreset(UNorvaSettingsCoreUITheme* Theme, FName PresetId)
{
	const FPresetData* Data = FindPreset(PresetId);
	// Both checks come before the first write, so a failed call leaves the theme as it was.
	if (!Theme || !Data)
	{
		return false;
	}
	ResetToEmber(*Theme);
	// With "Tactical", the reset leaves RadiusLarge at 8 and this sets it to 0, while Body keeps
	// Ember's style because TacticalStyles has no row for it.
	WritePreset(*Theme, *Data);
	// The id as the preset list spells it, whatever case the caller used.
	Theme->SourcePreset = FName(Data->Id);
	return true;
}
} // namespace NorvaSettingsCoreUI

#undef LOCTEXT_NAMESPACE
