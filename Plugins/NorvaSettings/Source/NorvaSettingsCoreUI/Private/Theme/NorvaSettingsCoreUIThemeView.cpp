/*
 * Answers a widget's questions about how to draw: colours, fonts, radii, margins, durations and
 * focus look. A view combines a theme with a density scale, a contrast flag and a motion scale
 * that were decided when it was made, so it does not follow later changes. The binding is the
 * other half: it subscribes a callback to the theme subsystem's change event and records the
 * generation a widget was last built for.
 */
#include "Theme/NorvaSettingsCoreUIThemeView.h"

#include "Theme/NorvaSettingsCoreUITheme.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"

namespace NorvaSettingsCoreUI
{
// Auto and Standard both give 1. A size of 20 becomes 18 at Compact and 26 at Large.
float GetDensityScale(ENorvaSettingsCoreUIDensity Density)
{
	switch (Density)
	{
	case ENorvaSettingsCoreUIDensity::Compact:
		return 0.9f;
	case ENorvaSettingsCoreUIDensity::Large:
		return 1.3f;
	default:
		return 1.f;
	}
}
} // namespace NorvaSettingsCoreUI

// The other getters go through this, so a view without a theme still works with the class
// default's values.
const UNorvaSettingsCoreUITheme& FNorvaSettingsCoreUIThemeView::GetThemeOrDefault() const
{
	return Theme ? *Theme : *GetDefault<UNorvaSettingsCoreUITheme>();
}

FLinearColor FNorvaSettingsCoreUIThemeView::GetColor(ENorvaSettingsCoreUIColorRole Role) const
{
	const UNorvaSettingsCoreUITheme& T = GetThemeOrDefault();
	return (bHighContrast ? T.HighContrastColors : T.Colors).GetColor(Role);
}

FLinearColor FNorvaSettingsCoreUIThemeView::GetColorWithOpacity(ENorvaSettingsCoreUIColorRole Role, float Opacity) const
{
	FLinearColor Color = GetColor(Role);
	// Multiplies the theme's own alpha and does not replace it: a colour at 0.5 asked for at 0.5
	// ends at 0.25.
	Color.A *= Opacity;
	return Color;
}

const FNorvaSettingsCoreUITextStyle& FNorvaSettingsCoreUIThemeView::GetTextStyle(ENorvaSettingsCoreUITextRole Role) const
{
	return GetThemeOrDefault().TextRoles.GetStyle(Role);
}

FSlateFontInfo FNorvaSettingsCoreUIThemeView::GetFont(ENorvaSettingsCoreUITextRole Role) const
{
	const UNorvaSettingsCoreUITheme& T = GetThemeOrDefault();
	const FNorvaSettingsCoreUITextStyle& Style = GetTextStyle(Role);
	// Slots other than Display and Mono use the primary font. The result may be null, which the
	// branch below handles.
	const UFont* FontObject = Style.Slot == ENorvaSettingsCoreUIFontSlot::Display ? T.DisplayFont
		: Style.Slot == ENorvaSettingsCoreUIFontSlot::Mono						 ? T.MonoFont
																				 : T.PrimaryFont;
	// Sizes are kept at 1 or more, so a zero or negative size in a theme still gives a valid font.
	const float Size = FMath::Max(Style.Size * DensityScale, 1.f);
	FSlateFontInfo Font;
	if (FontObject)
	{
		Font = FSlateFontInfo(FontObject, Size, Style.Typeface);
	}
	else
	{
		// The engine's default font: its monospaced face stands in for a Mono font.
		const FName Typeface = Style.Slot == ENorvaSettingsCoreUIFontSlot::Mono ? FName("Mono")
			: Style.Typeface.IsNone()											 ? FName("Regular")
																				 : Style.Typeface;
		Font = FSlateFontInfo(nullptr, Size, Typeface);
	}
	// Set after the branches, because each of them assigns a whole new font and would wipe it out.
	Font.LetterSpacing = Style.Tracking;
	return Font;
}

// The three fixed radii grow with density. A pill is half of Height with no scaling, so pass the
// height as drawn: 40 gives 20. Height is not used for the other kinds.
float FNorvaSettingsCoreUIThemeView::GetRadius(ENorvaSettingsCoreUIRadius Radius, float Height) const
{
	const FNorvaSettingsCoreUIShape& Shape = GetShape();
	switch (Radius)
	{
	case ENorvaSettingsCoreUIRadius::Small:
		return Shape.RadiusSmall * DensityScale;
	case ENorvaSettingsCoreUIRadius::Medium:
		return Shape.RadiusMedium * DensityScale;
	case ENorvaSettingsCoreUIRadius::Large:
		return Shape.RadiusLarge * DensityScale;
	case ENorvaSettingsCoreUIRadius::Pill:
		return FMath::Max(Height * 0.5f, 0.f);
	default:
		return 0.f;
	}
}

const FNorvaSettingsCoreUISizes& FNorvaSettingsCoreUIThemeView::GetSizes() const { return GetThemeOrDefault().Sizes; }
const FNorvaSettingsCoreUIShape& FNorvaSettingsCoreUIThemeView::GetShape() const { return GetThemeOrDefault().Shape; }
const FNorvaSettingsCoreUIMotion& FNorvaSettingsCoreUIThemeView::GetMotion() const { return GetThemeOrDefault().Motion; }
const FNorvaSettingsCoreUIBehaviour& FNorvaSettingsCoreUIThemeView::GetBehaviour() const { return GetThemeOrDefault().Behaviour; }

FMargin FNorvaSettingsCoreUIThemeView::ScaleMargin(const FMargin& Margin) const
{
	return FMargin(Margin.Left * DensityScale, Margin.Top * DensityScale, Margin.Right * DensityScale, Margin.Bottom * DensityScale);
}

float FNorvaSettingsCoreUIThemeView::ScaleDuration(float Seconds) const
{
	// With motion off, a duration is cut to at most 0.1 s but not to zero: 0.3 becomes 0.1 and
	// 0.05 stays. At a scale of 0.5, 0.3 becomes 0.15.
	return MotionScale > 0.f ? Seconds * MotionScale : FMath::Min(Seconds, 0.1f);
}

ENorvaSettingsCoreUIFocusStyle FNorvaSettingsCoreUIThemeView::GetFocusStyle() const
{
	// High contrast overrules the theme's choice, and through this method it also keeps the two
	// role methods below from choosing the Fill pair.
	return bHighContrast ? ENorvaSettingsCoreUIFocusStyle::Ring : GetShape().FocusStyle;
}

float FNorvaSettingsCoreUIThemeView::GetFocusWidth() const { return bHighContrast ? 3.f : GetShape().FocusWidth; }

// Belongs with GetFocusedFillRole: under Fill the text turns to OnAccent just as the background
// turns to Accent. Changing one alone would put text on a background it was not chosen for.
ENorvaSettingsCoreUIColorRole FNorvaSettingsCoreUIThemeView::GetFocusedTextRole(ENorvaSettingsCoreUIColorRole Role) const
{
	return GetFocusStyle() == ENorvaSettingsCoreUIFocusStyle::Fill ? ENorvaSettingsCoreUIColorRole::OnAccent : Role;
}

ENorvaSettingsCoreUIColorRole FNorvaSettingsCoreUIThemeView::GetFocusedFillRole() const
{
	return GetFocusStyle() == ENorvaSettingsCoreUIFocusStyle::Fill ? ENorvaSettingsCoreUIColorRole::Accent : ENorvaSettingsCoreUIColorRole::FocusFill;
}

bool FNorvaSettingsCoreUIThemeView::ShouldShowOptionDots(bool bTemplateDefault) const
{
	switch (GetBehaviour().ShowOptionDots)
	{
	case ENorvaSettingsCoreUIOptionDots::Always:
		return true;
	case ENorvaSettingsCoreUIOptionDots::Never:
		return false;
	default:
		return bTemplateDefault;
	}
}

// --- Theme binding ---

void FNorvaSettingsCoreUIThemeBinding::Bind(TFunction<void()> Callback)
{
	// Dropping the old subscription first means a binding holds at most one, and that binding an
	// empty callback amounts to unbinding.
	Unbind();
	UNorvaSettingsCoreUIThemeSubsystem* ThemeSubsystem = UNorvaSettingsCoreUIThemeSubsystem::Get();
	if (!Callback || !ThemeSubsystem)
	{
		return;
	}
	// The event knows nothing of the life of what the callback captures, so Unbind must run before
	// any captured object goes away.
	Handle = ThemeSubsystem->OnThemeChanged.AddLambda(MoveTemp(Callback));
	Subsystem = ThemeSubsystem;
}

void FNorvaSettingsCoreUIThemeBinding::Unbind()
{
	// The subsystem may have been destroyed first; then there is nothing to remove and only the
	// members are reset. Calling this twice does no harm.
	if (UNorvaSettingsCoreUIThemeSubsystem* ThemeSubsystem = Subsystem.Get(); ThemeSubsystem && Handle.IsValid())
	{
		ThemeSubsystem->OnThemeChanged.Remove(Handle);
	}
	Subsystem.Reset();
	Handle.Reset();
}

void FNorvaSettingsCoreUIThemeBinding::MarkCurrent()
{
	const UNorvaSettingsCoreUIThemeSubsystem* ThemeSubsystem = UNorvaSettingsCoreUIThemeSubsystem::Get();
	// Records the number NotifyThemeChanged raises, or 0 without a subsystem. It does not affect
	// the subscription.
	Generation = ThemeSubsystem ? ThemeSubsystem->GetGeneration() : 0;
}
