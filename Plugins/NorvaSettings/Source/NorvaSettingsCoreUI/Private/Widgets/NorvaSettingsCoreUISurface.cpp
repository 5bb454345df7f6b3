/*
 * Gives a box its fill, outline and corner radius from theme roles. The setters store a role or
 * flag and call Restyle only when something changed; Restyle resolves the current theme and builds
 * one brush from all the fields. The theme binding made in RebuildWidget also leads to Restyle,
 * and it is undone in ReleaseSlateResources.
 */
#include "Widgets/NorvaSettingsCoreUISurface.h"

#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIBrushes.h"
#include "Widgets/NorvaSettingsCoreUIWidgetHelpers.h"

UNorvaSettingsCoreUISurface::UNorvaSettingsCoreUISurface() { Visibility = ESlateVisibility::SelfHitTestInvisible; }

TSharedRef<SWidget> UNorvaSettingsCoreUISurface::RebuildWidget()
{
	TSharedRef<SWidget> Widget = Super::RebuildWidget();
	NorvaSettingsCoreUI::BindRestyle(ThemeBinding, this, &UNorvaSettingsCoreUISurface::Restyle);
	return Widget;
}

void UNorvaSettingsCoreUISurface::SynchronizeProperties()
{
	// Restyle comes first so that the base class synchronises with the new brush already set.
	Restyle();
	Super::SynchronizeProperties();
}

void UNorvaSettingsCoreUISurface::ReleaseSlateResources(bool bReleaseChildren)
{
	ThemeBinding.Unbind();
	Super::ReleaseSlateResources(bReleaseChildren);
}

void UNorvaSettingsCoreUISurface::SetFilled(bool bInFilled)
{
	if (NorvaSettingsCoreUI::SetIfChanged(bFilled, bInFilled))
	{
		Restyle();
	}
}

void UNorvaSettingsCoreUISurface::SetFillOpacity(float InOpacity)
{
	if (NorvaSettingsCoreUI::SetClampedIfMoved(FillOpacity, FMath::Clamp(InOpacity, 0.f, 1.f), 1e-8f))
	{
		Restyle();
	}
}

void UNorvaSettingsCoreUISurface::SetFillRole(ENorvaSettingsCoreUIColorRole InRole)
{
	// Choosing a role also turns the fill on, so the same role on an unfilled surface is still a
	// change.
	if (InRole == FillRole && bFilled)
	{
		return;
	}
	FillRole = InRole;
	bFilled = true;
	Restyle();
}

void UNorvaSettingsCoreUISurface::SetOutline(bool bInOutlined, ENorvaSettingsCoreUIColorRole InRole)
{
	if (bInOutlined == bOutlined && InRole == OutlineRole)
	{
		return;
	}
	bOutlined = bInOutlined;
	OutlineRole = InRole;
	Restyle();
}

void UNorvaSettingsCoreUISurface::SetRadius(ENorvaSettingsCoreUIRadius InRadius)
{
	if (NorvaSettingsCoreUI::SetIfChanged(Radius, InRadius))
	{
		Restyle();
	}
}

void UNorvaSettingsCoreUISurface::Restyle()
{
	const FNorvaSettingsCoreUIThemeView View = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(this);
	const FNorvaSettingsCoreUIShape& Shape = View.GetShape();
	const FLinearColor Fill = bFilled ? View.GetColorWithOpacity(FillRole, FillOpacity) : FLinearColor::Transparent;
	FLinearColor Outline = bOutlined ? View.GetColor(OutlineRole) : FLinearColor::Transparent;
	// The width stays 0 without an outline; otherwise bControlOutline picks between the theme's
	// control and hairline widths.
	float Width = bOutlined ? (bControlOutline ? Shape.ControlOutlineWidth : Shape.HairlineWidth) : 0.f;
	// Surfaces of one tone would melt together in high contrast: they get a clear edge.
	const bool bPlainSurface = FillRole == ENorvaSettingsCoreUIColorRole::Surface || FillRole == ENorvaSettingsCoreUIColorRole::SurfaceRaised
		|| FillRole == ENorvaSettingsCoreUIColorRole::SurfaceSunken;
	// This replaces whatever outline was chosen above, including its role and width. Unfilled
	// surfaces and other fill roles keep theirs.
	if (View.bHighContrast && bFilled && bPlainSurface)
	{
		Outline = View.GetColor(ENorvaSettingsCoreUIColorRole::Outline);
		Width = 2.f;
	}
	SetBrush(NorvaSettingsCoreUI::MakeThemeBoxBrush(View, Radius, Fill, Outline, Width));
	// The fill colour is already in the brush, and the brush colour multiplies it, so anything but
	// white would tint it twice.
	SetBrushColor(FLinearColor::White);
	ThemeBinding.MarkCurrent();
}
