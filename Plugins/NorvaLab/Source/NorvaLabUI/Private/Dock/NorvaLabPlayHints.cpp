/*
 * Shows two key hints side by side on a plate: the pause key as Menu and the Lab key as Panel. The
 * tree build creates both and sets their keys, and each hint then follows the input device by
 * itself. The theme pass sets colours and gaps and hands the owning player's index down to the
 * hints.
 */
#include "Dock/NorvaLabPlayHints.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Panels.h"
#include "Dock/NorvaLabKeyHint.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

#define LOCTEXT_NAMESPACE "NorvaLabPlayHints"

UNorvaLabPlayHints::~UNorvaLabPlayHints() = default;

void UNorvaLabPlayHints::BuildDefaultWidgetTree()
{
	SetVisibility(ESlateVisibility::HitTestInvisible);
	Plate = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), TEXT("Plate"));
	WidgetTree->RootWidget = Plate;
	UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), TEXT("Hints"));
	Plate->SetContent(Row);
	MenuHint = WidgetTree->ConstructWidget<UNorvaLabKeyHint>(UNorvaLabKeyHint::StaticClass(), TEXT("MenuHint"));
	MenuHint->SetKey(ENorvaLabHintKey::Pause, LOCTEXT("Menu", "Menu"));
	PanelHint = WidgetTree->ConstructWidget<UNorvaLabKeyHint>(UNorvaLabKeyHint::StaticClass(), TEXT("PanelHint"));
	PanelHint->SetKey(ENorvaLabHintKey::Lab, LOCTEXT("Panel", "Panel"));
	NorvaSettingsCoreUI::AddToHorizontalBox(Row, MenuHint, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
	NorvaSettingsCoreUI::AddToHorizontalBox(Row, PanelHint, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
}

void UNorvaLabPlayHints::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	if (Plate)
	{
		// The outline is drawn only in high contrast, 2 wide; otherwise it is transparent with
		// zero width.
		const FLinearColor Outline = View.bHighContrast ? View.GetColor(ENorvaSettingsCoreUIColorRole::Outline) : FLinearColor::Transparent;
		NorvaSettingsCoreUI::StyleBorder(Plate, View, ENorvaSettingsCoreUIRadius::Small,
			View.GetColorWithOpacity(ENorvaSettingsCoreUIColorRole::SurfaceRaised, 0.85f), Outline, View.bHighContrast ? 2.f : 0.f);
		if (bTreeBuilt)
		{
			// Scaled by density: at 1.5 the sides get 18 and the top and bottom 12.
			Plate->SetPadding(FMargin(12.f * D, 8.f * D, 12.f * D, 8.f * D));
		}
	}
	if (UHorizontalBoxSlot* PanelSlot = PanelHint ? Cast<UHorizontalBoxSlot>(PanelHint->Slot) : nullptr)
	{
		// Only the second hint carries the gap, so the first stays flush with the plate's padding.
		PanelSlot->SetPadding(FMargin(24.f * D, 0.f, 0.f, 0.f));
	}
	for (UNorvaLabKeyHint* Hint : {MenuHint.Get(), PanelHint.Get()})
	{
		if (Hint)
		{
			Hint->SetOwningPlayerIndex(OwningPlayerIndex);
		}
	}
}

#undef LOCTEXT_NAMESPACE
