/*
 * Reads and writes the colours, text styles and sounds of a theme by role instead of by field
 * name. Each group has a table of member pointers, and the role's numeric value is the index into
 * it. The getters return a fixed fallback field for a role past the end of the table, while the
 * setters ignore such a role.
 */
#include "Theme/NorvaSettingsCoreUIThemeTypes.h"

namespace
{
// The colour fields in role order: one table for reading and writing by role.
using FColorField = FLinearColor FNorvaSettingsCoreUIColors::*;
// The order must match ENorvaSettingsCoreUIColorRole exactly: the role with value 2 reads and
// writes Surface, the third entry. A role added in the middle of only one of them shifts all later
// colours without a compile error.
constexpr FColorField ColorFields[] = {
	&FNorvaSettingsCoreUIColors::Backdrop,
	&FNorvaSettingsCoreUIColors::Scrim,
	&FNorvaSettingsCoreUIColors::Surface,
	&FNorvaSettingsCoreUIColors::SurfaceRaised,
	&FNorvaSettingsCoreUIColors::SurfaceSunken,
	&FNorvaSettingsCoreUIColors::Outline,
	&FNorvaSettingsCoreUIColors::OutlineStrong,
	&FNorvaSettingsCoreUIColors::Text,
	&FNorvaSettingsCoreUIColors::TextMuted,
	&FNorvaSettingsCoreUIColors::TextDisabled,
	&FNorvaSettingsCoreUIColors::Accent,
	&FNorvaSettingsCoreUIColors::OnAccent,
	&FNorvaSettingsCoreUIColors::Control,
	&FNorvaSettingsCoreUIColors::Focus,
	&FNorvaSettingsCoreUIColors::FocusFill,
	&FNorvaSettingsCoreUIColors::HoverFill,
	&FNorvaSettingsCoreUIColors::Pending,
	&FNorvaSettingsCoreUIColors::Warning,
	&FNorvaSettingsCoreUIColors::Danger,
	&FNorvaSettingsCoreUIColors::Success,
	&FNorvaSettingsCoreUIColors::KeyCap,
	&FNorvaSettingsCoreUIColors::KeyCapText,
};
// Taken from the table itself, so the range checks below follow when an entry is added.
constexpr int32 NumColorRoles = int32(sizeof(ColorFields) / sizeof(ColorFields[0]));

using FStyleField = FNorvaSettingsCoreUITextStyle FNorvaSettingsCoreUITextRoles::*;
// Bound to the order of ENorvaSettingsCoreUITextRole in the same way.
constexpr FStyleField StyleFields[] = {
	&FNorvaSettingsCoreUITextRoles::Display,
	&FNorvaSettingsCoreUITextRoles::Title,
	&FNorvaSettingsCoreUITextRoles::Heading,
	&FNorvaSettingsCoreUITextRoles::Tab,
	&FNorvaSettingsCoreUITextRoles::Label,
	&FNorvaSettingsCoreUITextRoles::Value,
	&FNorvaSettingsCoreUITextRoles::Button,
	&FNorvaSettingsCoreUITextRoles::Body,
	&FNorvaSettingsCoreUITextRoles::Caption,
	&FNorvaSettingsCoreUITextRoles::KeyCap,
};
constexpr int32 NumTextRoles = int32(sizeof(StyleFields) / sizeof(StyleFields[0]));

using FSoundField = FSlateSound FNorvaSettingsCoreUISounds::*;
// Bound to the order of ENorvaSettingsCoreUISoundRole in the same way.
constexpr FSoundField SoundFields[] = {
	&FNorvaSettingsCoreUISounds::Navigate,
	&FNorvaSettingsCoreUISounds::Change,
	&FNorvaSettingsCoreUISounds::Accept,
	&FNorvaSettingsCoreUISounds::Back,
	&FNorvaSettingsCoreUISounds::Error,
	&FNorvaSettingsCoreUISounds::Open,
	&FNorvaSettingsCoreUISounds::Close,
	&FNorvaSettingsCoreUISounds::Notify,
};
constexpr int32 NumSoundRoles = int32(sizeof(SoundFields) / sizeof(SoundFields[0]));
} // namespace

// The reference points into this structure, so it must not outlive it, and a later SetColor
// changes what it shows.
const FLinearColor& FNorvaSettingsCoreUIColors::GetColor(ENorvaSettingsCoreUIColorRole Role) const
{
	const int32 Index = int32(Role);
	return Index < NumColorRoles ? this->*ColorFields[Index] : Text;
}

void FNorvaSettingsCoreUIColors::SetColor(ENorvaSettingsCoreUIColorRole Role, const FLinearColor& Color)
{
	const int32 Index = int32(Role);
	if (Index < NumColorRoles)
	{
		this->*ColorFields[Index] = Color;
	}
}

// Body stands in for a role outside the table, so text still gets a usable style.
const FNorvaSettingsCoreUITextStyle& FNorvaSettingsCoreUITextRoles::GetStyle(ENorvaSettingsCoreUITextRole Role) const
{
	const int32 Index = int32(Role);
	return Index < NumTextRoles ? this->*StyleFields[Index] : Body;
}

void FNorvaSettingsCoreUITextRoles::SetStyle(ENorvaSettingsCoreUITextRole Role, const FNorvaSettingsCoreUITextStyle& Style)
{
	const int32 Index = int32(Role);
	if (Index < NumTextRoles)
	{
		this->*StyleFields[Index] = Style;
	}
}

// Notify stands in for a role outside the table. The sound may have no resource set; PlayRoleSound
// checks for that.
const FSlateSound& FNorvaSettingsCoreUISounds::GetSound(ENorvaSettingsCoreUISoundRole Role) const
{
	const int32 Index = int32(Role);
	return Index < NumSoundRoles ? this->*SoundFields[Index] : Notify;
}
