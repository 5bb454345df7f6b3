#pragma once
// Small steps the calibration screens share: slot placement, the measured-area
// test, the content region's limits and the display gamma in effect.

#include "CoreMinimal.h"
#include "Display/NorvaSettingsDisplay.h"
#include "Engine/Engine.h"
#include "Components/SlotBase.h"
#include "Components/Widget.h"
#include "NorvaSettingsCoreUITypes.h"
#include "Theme/NorvaSettingsCoreUIThemeView.h"
#include "Widgets/NorvaSettingsCoreUIRegion.h"

namespace NorvaSettingsUI::CalibrationLayout
{
/** Padding and alignments of a padded slot; nothing for another slot or none. */
inline void Place(UPanelSlot* Slot, const FMargin& Padding, EHorizontalAlignment HAlign, EVerticalAlignment VAlign)
{
	if (UPaddedPanelSlot* Padded = Cast<UPaddedPanelSlot>(Slot))
	{
		Padded->SetPadding(Padding);
		Padded->SetHorizontalAlignment(HAlign);
		Padded->SetVerticalAlignment(VAlign);
	}
}

/** The padding of the widget's slot, when it is a padded slot. */
inline void SetPadding(UWidget* Widget, const FMargin& Padding)
{
	if (UPaddedPanelSlot* Padded = Widget ? Cast<UPaddedPanelSlot>(Widget->Slot) : nullptr)
	{
		Padded->SetPadding(Padding);
	}
}

inline bool IsCollapsedOrMissing(const UWidget* Widget) { return !Widget || Widget->GetVisibility() == ESlateVisibility::Collapsed; }

/** The area's size is positive in both directions. */
inline bool IsMeasured(const FNorvaSettingsCoreUIArea& Area) { return Area.Size.X > 0.0 && Area.Size.Y > 0.0; }

/** The region keeps the area's aspect (else the theme's widest) and never lays out below 640 x 360. */
inline void LayoutRegion(UNorvaSettingsCoreUIRegion* Region, const FNorvaSettingsCoreUIArea& Area, const FNorvaSettingsCoreUIThemeView& View)
{
	if (Region)
	{
		Region->SetMaxAspect(Area.RegionAspect > 0.f ? Area.RegionAspect : View.GetSizes().MaxLayoutAspect);
		Region->SetFloorSize(FVector2D(640.0, 360.0));
	}
}
/**
 * The display gamma the engine draws with now: Brightness changes the
 * engine's own value, while NorvaSettings::GetDisplayGamma gives the
 * configured default that Brightness is measured against. 2.2 when neither
 * is above 0.
 */
inline float GetCurrentDisplayGamma()
{
	return GEngine && GEngine->DisplayGamma > 0.f ? GEngine->DisplayGamma : NorvaSettings::GetDisplayGamma();
}
} // namespace NorvaSettingsUI::CalibrationLayout
