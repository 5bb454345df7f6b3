/*
 * Puts a small colour swatch in front of the parent row's value. BuildValueWidget creates the
 * swatch beside the parent's widget, RefreshValue turns the row's value into a colour, and
 * RefreshValueVisuals styles the swatch for the theme and density. SwatchColour carries the colour
 * between the last two.
 */
#include "Marker/NorvaLabSettingsSwatchRow.h"

#include "Marker/NorvaLabSettingsMarkerSubsystem.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Border.h"
#include "Components/Panels.h"
#include "Components/SizeBox.h"
#include "Theme/NorvaSettingsCoreUIThemeView.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

namespace
{
/** The swatch's side at density 1. */
const float SwatchSize = 20.f;
/** Smaller channel changes leave the swatch as it is. */
const float ColourTolerance = 0.0001f;
/** The outline's width in high contrast. */
const float HighContrastOutline = 2.f;
} // namespace

UWidget* UNorvaLabSettingsSwatchRow::BuildValueWidget()
{
	UHorizontalBox* Box = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName(TEXT("SwatchValue")));
	SwatchBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName(TEXT("SwatchBox")));
	Swatch = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("Swatch")));
	SwatchBox->SetContent(Swatch);
	NorvaSettingsCoreUI::AddToHorizontalBox(Box, SwatchBox, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
	UWidget* ChoiceValue = Super::BuildValueWidget();
	NorvaSettingsCoreUI::AddToHorizontalBox(Box, ChoiceValue, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Center);
	return Box;
}

void UNorvaLabSettingsSwatchRow::RefreshValue()
{
	Super::RefreshValue();
	const FString Value = GetValueString();
	const FLinearColor Colour = NorvaLabSettings::GetMarkerColour(Value.IsEmpty() ? NAME_None : FName(*Value));
	// One channel moving by 0.0001 or more is enough; otherwise the theme refresh is spared.
	const bool bChanged = FMath::Abs(Colour.R - SwatchColour.R) >= ColourTolerance || FMath::Abs(Colour.G - SwatchColour.G) >= ColourTolerance
		|| FMath::Abs(Colour.B - SwatchColour.B) >= ColourTolerance || FMath::Abs(Colour.A - SwatchColour.A) >= ColourTolerance;
	if (bChanged)
	{
		// Stored before the refresh is asked for, because RefreshValueVisuals takes its fill from
		// SwatchColour.
		SwatchColour = Colour;
		RefreshTheme();
	}
}

void UNorvaLabSettingsSwatchRow::RefreshValueVisuals(const FNorvaSettingsCoreUIThemeView& View)
{
	Super::RefreshValueVisuals(View);
	const float Density = View.DensityScale;
	if (Swatch)
	{
		const float Outline = View.bHighContrast ? HighContrastOutline : View.GetShape().HairlineWidth;
		NorvaSettingsCoreUI::StyleBorder(Swatch, View, ENorvaSettingsCoreUIRadius::Small, SwatchColour,
			View.GetColor(ENorvaSettingsCoreUIColorRole::Outline), Outline);
	}
	if (SwatchBox)
	{
		// Both sides use the same product, so the swatch stays square: at density 1.5 it measures
		// 30 by 30.
		SwatchBox->SetWidthOverride(SwatchSize * Density);
		SwatchBox->SetHeightOverride(SwatchSize * Density);
		// The gap to the value belongs to the slot, which exists once the box has been added to
		// its parent; the cast gives null for another kind of panel.
		if (UHorizontalBoxSlot* Slot = Cast<UHorizontalBoxSlot>(SwatchBox->Slot))
		{
			Slot->SetPadding(FMargin(0.f, 0.f, View.GetSizes().Space2 * Density, 0.f));
		}
	}
}
