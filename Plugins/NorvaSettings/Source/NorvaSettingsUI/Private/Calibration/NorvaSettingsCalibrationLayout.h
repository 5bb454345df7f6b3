#pragma once
// Small steps the calibration screens share: slot placement, the measured-area
// test, the content region's limits and the display gamma in effect.

#include "CoreMinimal.h"
#include "Blueprint/WidgetTree.h"
#include "Components/Panels.h"
#include "Components/SafeZone.h"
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

/** Shown without taking the pointer, or collapsed; nothing for no widget. */
inline void SetShown(UWidget* Widget, bool bShown)
{
	if (Widget)
	{
		Widget->SetVisibility(bShown ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed);
	}
}

/** Only a top gap before the widget, unless it sits in the lead row: the texts there keep their place. */
inline void SetTopGap(UWidget* Widget, const UWidget* LeadRow, float Top)
{
	if (Widget && (!LeadRow || Widget->GetParent() != LeadRow))
	{
		SetPadding(Widget, FMargin(0.f, Top, 0.f, 0.f));
	}
}

inline bool IsCollapsedOrMissing(const UWidget* Widget) { return !Widget || Widget->GetVisibility() == ESlateVisibility::Collapsed; }

/** The safe zone, the region in it and the region's content overlay. */
struct FSafeContent
{
	UNorvaSettingsCoreUIRegion* Region = nullptr;
	UOverlay* Content = nullptr;
};

/**
 * Into Root: Prefix + "SafeZone" (a safe zone filling it), Prefix + "Region"
 * in it, and Prefix + "Content", the region's overlay. None of them takes
 * the pointer itself: they cover the whole screen, over what lies below.
 */
inline FSafeContent AddSafeContent(UWidgetTree& Tree, UOverlay& Root, const FString& Prefix)
{
	USafeZone* Safe = Tree.ConstructWidget<USafeZone>(USafeZone::StaticClass(), FName(*(Prefix + "SafeZone")));
	Safe->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
	Place(Root.AddChildToOverlay(Safe), FMargin(0.f), HAlign_Fill, VAlign_Fill);
	FSafeContent Parts;
	Parts.Region = Tree.ConstructWidget<UNorvaSettingsCoreUIRegion>(UNorvaSettingsCoreUIRegion::StaticClass(), FName(*(Prefix + "Region")));
	Parts.Region->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
	Place(Safe->SetContent(Parts.Region), FMargin(0.f), HAlign_Fill, VAlign_Fill);
	Parts.Content = Tree.ConstructWidget<UOverlay>(UOverlay::StaticClass(), FName(*(Prefix + "Content")));
	Parts.Content->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
	Parts.Region->SetContent(Parts.Content);
	return Parts;
}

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
