/*
 * A button for pointer use that has no background at rest and can show a themed fill while hovered
 * or pressed. Restyle builds the whole button style from the theme, the fill switch and the
 * padding, so each setter only stores its value and calls Restyle when that value really changed.
 */
#include "Widgets/NorvaSettingsCoreUIPointerButton.h"

#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIBrushes.h"
#include "Widgets/NorvaSettingsCoreUIWidgetHelpers.h"

// Keyboard and gamepad focus skip this button.
UNorvaSettingsCoreUIPointerButton::UNorvaSettingsCoreUIPointerButton() { IsFocusable = false; }

TSharedRef<SWidget> UNorvaSettingsCoreUIPointerButton::RebuildWidget()
{
	TSharedRef<SWidget> Widget = Super::RebuildWidget();
	NorvaSettingsCoreUI::BindRestyle(ThemeBinding, this, &UNorvaSettingsCoreUIPointerButton::Restyle);
	return Widget;
}

void UNorvaSettingsCoreUIPointerButton::SynchronizeProperties()
{
	// The style is set before the base class synchronizes, so the new one is what reaches Slate.
	Restyle();
	Super::SynchronizeProperties();
}

void UNorvaSettingsCoreUIPointerButton::ReleaseSlateResources(bool bReleaseChildren)
{
	ThemeBinding.Unbind();
	Super::ReleaseSlateResources(bReleaseChildren);
}

void UNorvaSettingsCoreUIPointerButton::SetHoverFill(bool bInHoverFill)
{
	if (NorvaSettingsCoreUI::SetIfChanged(bHoverFill, bInHoverFill))
	{
		Restyle();
	}
}

void UNorvaSettingsCoreUIPointerButton::Restyle()
{
	const FNorvaSettingsCoreUIThemeView View = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(this);
	FButtonStyle Style = FButtonStyle::GetDefault();
	// The default style brings its own brushes, so each state has to be replaced, if only with an
	// empty brush.
	Style.SetNormal(NorvaSettingsCoreUI::MakeNoBrush()).SetDisabled(NorvaSettingsCoreUI::MakeNoBrush());
	if (bHoverFill)
	{
		const FLinearColor None = FLinearColor::Transparent;
		Style.SetHovered(NorvaSettingsCoreUI::MakeThemeBoxBrush(View, Radius, View.GetColor(ENorvaSettingsCoreUIColorRole::HoverFill), None, 0.f));
		Style.SetPressed(NorvaSettingsCoreUI::MakeThemeBoxBrush(View, Radius, View.GetColor(ENorvaSettingsCoreUIColorRole::FocusFill), None, 0.f));
	}
	else
	{
		Style.SetHovered(NorvaSettingsCoreUI::MakeNoBrush()).SetPressed(NorvaSettingsCoreUI::MakeNoBrush());
	}
	const FMargin Padding = View.ScaleMargin(ContentPadding);
	// Both paddings are equal so that the content doesn't shift while the button is pressed.
	Style.SetNormalPadding(Padding).SetPressedPadding(Padding);
	SetStyle(Style);
	ThemeBinding.MarkCurrent();
}

void UNorvaSettingsCoreUIPointerButton::SetContentPadding(const FMargin& InPadding)
{
	if (!(ContentPadding == InPadding))
	{
		ContentPadding = InPadding;
		Restyle();
	}
}
