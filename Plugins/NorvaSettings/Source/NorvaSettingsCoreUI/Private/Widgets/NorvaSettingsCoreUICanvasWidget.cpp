/*
 * Hosts the paint canvas inside a UMG widget and reruns SetupPaint when properties or the theme
 * change. RebuildWidget creates the canvas and binds the restyle callback; SynchronizeProperties
 * then fills in the painting.
 */
#include "Widgets/NorvaSettingsCoreUICanvasWidget.h"

#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIWidgetHelpers.h"

UNorvaSettingsCoreUICanvasWidget::~UNorvaSettingsCoreUICanvasWidget()
{
	ThemeBinding.Unbind();
	Canvas.Reset();
}

TSharedRef<SWidget> UNorvaSettingsCoreUICanvasWidget::RebuildWidget()
{
	Canvas = SNew(SNorvaSettingsCoreUICanvas).DesiredSize(FVector2D::ZeroVector);
	SetupPointer(*Canvas);
	NorvaSettingsCoreUI::BindRestyle(ThemeBinding, this, &UNorvaSettingsCoreUICanvasWidget::RefreshCanvas);
	return Canvas.ToSharedRef();
}

void UNorvaSettingsCoreUICanvasWidget::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	RefreshCanvas();
}

void UNorvaSettingsCoreUICanvasWidget::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	ThemeBinding.Unbind();
	Canvas.Reset();
}

void UNorvaSettingsCoreUICanvasWidget::RefreshCanvas()
{
	ThemeBinding.MarkCurrent();
	// Without a canvas nothing is painted, but stored values are kept and picked up by the refresh
	// in SynchronizeProperties.
	if (Canvas)
	{
		SetupPaint(*Canvas, UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(this));
	}
}

void UNorvaSettingsCoreUICanvasWidget::SetAndRefresh(float& Stored, float Value, float Tolerance)
{
	if (NorvaSettingsCoreUI::SetClampedIfMoved(Stored, Value, Tolerance))
	{
		RefreshCanvas();
	}
}
