/*
 * Arranges the settings as one centred column: header, tabs, a divider line, the body and the
 * footer. The tree is built once with two places for the detail, a panel beside the content and a
 * strip below it. MakeDefaultTraits picks the panel for wide or unmeasured areas, and ArrangeParts
 * follows that choice by retargeting the detail portal and swapping the holders' visibility. The
 * other main slots keep their place, so only their padding changes with the area and theme.
 */
#include "Templates/NorvaSettingsCoreUITabsTemplate.h"

#include "Blueprint/WidgetTree.h"
#include "Components/NamedSlot.h"
#include "Components/Panels.h"
#include "Widgets/NorvaSettingsCoreUIPortal.h"
#include "Widgets/NorvaSettingsCoreUIRegion.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

using EWidth = ENorvaSettingsCoreUIWidthClass;
using EHeight = ENorvaSettingsCoreUIHeightClass;

void UNorvaSettingsCoreUITabsTemplate::BuildDefaultWidgetTree()
{
	using namespace NorvaSettingsCoreUI;
	const ESlateSizeRule Auto = ESlateSizeRule::Automatic, Fill = ESlateSizeRule::Fill;
	ColumnBox = AddCentredBox(BuildBody(FName("TabsBody")), FName("ContentColumn"));
	UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("Column"));
	ColumnBox->SetContent(Column);
	AddToVerticalBox(Column, MakeSlot(FName("Header")), FMargin(0.f), Auto, HAlign_Fill, VAlign_Fill);
	AddToVerticalBox(Column, MakeSlot(FName("Navigation")), FMargin(0.f), Auto, HAlign_Fill, VAlign_Fill);
	TabDivider = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("TabDivider"));
	AddToVerticalBox(Column, TabDivider, FMargin(0.f), Auto, HAlign_Fill, VAlign_Fill);
	BodyRow = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName("BodyRow"));
	AddToVerticalBox(Column, BodyRow, FMargin(0.f), Fill, HAlign_Fill, VAlign_Fill);
	AddToHorizontalBox(BodyRow, MakeSlot(FName("Content")), FMargin(0.f), Fill, HAlign_Fill, VAlign_Fill);
	// The order of the calls is the order on screen: the keyboard lands between content and side
	// panel, and its lower place further down comes before the detail strip.
	AddKeyboardBeside(BodyRow);
	SideHolder = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("SideDetail"));
	AddToHorizontalBox(BodyRow, SideHolder, FMargin(0.f), Auto, HAlign_Fill, VAlign_Fill);
	AddKeyboardUnder(Column);
	StripHolder = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("StripDetail"));
	AddToVerticalBox(Column, StripHolder, FMargin(0.f), Auto, HAlign_Fill, VAlign_Fill);
	AddToVerticalBox(Column, MakeSlot(FName("Footer")), FMargin(0.f), Auto, HAlign_Fill, VAlign_Fill);

	// Only the detail changes place here, so it is shelved and shown through portals. The side
	// portal holds it first, in line with an unmeasured area counting as wide.
	UNamedSlot* Detail = ShelveSlot(FName("Detail"));
	StripPortal = MakePortal(StripHolder, nullptr);
	SidePortal = MakePortal(SideHolder, Detail);
}

FNorvaSettingsCoreUITemplateTraits UNorvaSettingsCoreUITabsTemplate::MakeDefaultTraits(const FNorvaSettingsCoreUITemplateContext& InContext) const
{
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	const FNorvaSettingsCoreUIArea& Area = InContext.Area;
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& S = View.GetSizes();
	const bool bMeasured = IsMeasured(Area);
	// The limit is not scaled by density. It stands alone until the area is measured; after that
	// the region less its margins may lower it, so 1280 with margins of 48 gives 1184 under a
	// limit of 1400.
	float Width = S.ContentMaxWidth;
	if (bMeasured)
	{
		const FMargin Margin = GetScreenMargin(Area, View);
		Width = FMath::Min(Area.RegionWidth - Margin.Left - Margin.Right, S.ContentMaxWidth);
	}
	const bool bSide = !bMeasured || Area.Width == EWidth::Wide;
	const bool bTall = Area.Height == EHeight::Tall;

	FNorvaSettingsCoreUITemplateTraits Traits;
	Traits.Navigation = ENorvaSettingsCoreUINavigationKind::Tabs;
	Traits.bCategoryPrompt = false;
	Traits.bResetNamesCategory = false;
	Traits.DetailForm = bSide ? ENorvaSettingsCoreUIDetailForm::Panel : ENorvaSettingsCoreUIDetailForm::Strip;
	Traits.DetailLines = Traits.FooterLines = IsTinyArea(Area) ? 1 : 2;
	Traits.Header = ENorvaSettingsCoreUIHeaderStyle::Display;
	// Height works in two steps: anything below Tall drops the title and the detail facts, while
	// the tabs turn compact at Tiny alone.
	Traits.bDetailFacts = Traits.bShowTitle = bTall;
	Traits.bBadgeInFooter = !bTall;
	Traits.bCompactTabs = Area.Height == EHeight::Tiny;
	// The panel and its gap come off the rows only when the detail stands beside them. For a width
	// of 1400, density 1, a detail width of 420 and a gap of 24, rows get 936 with the panel and
	// 1380 with the strip.
	Traits.RowWidth = Width - (bSide ? D * S.DetailWidth + D * S.Space5 : 0.f) - 20.f * D;
	Traits.ValueShare = Area.Width == EWidth::Narrow ? 0.45f : 0.f;
	Traits.FooterWidth = Traits.HeaderWidth = Width;
	Traits.Backdrop = ENorvaSettingsCoreUIBackdropMode::Full;
	Traits.bPausesGame = true;
	Traits.SearchEntryForm = Area.Width == EWidth::Tiny ? ENorvaSettingsCoreUISearchEntryForm::Button : ENorvaSettingsCoreUISearchEntryForm::Field;
	return Traits;
}

void UNorvaSettingsCoreUITabsTemplate::ArrangeParts(const FNorvaSettingsCoreUITemplateContext& InContext, const FNorvaSettingsCoreUIThemeView& View)
{
	using NorvaSettingsCoreUI::SetSlotPadding;
	if (!ColumnBox || !BodyRow || !SideHolder || !StripHolder)
	{
		return;
	}
	const FNorvaSettingsCoreUITemplateTraits Traits = MakeDefaultTraits(InContext);
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& S = View.GetSizes();
	// The override is the maximum even in a smaller region. The centred overlay slot clamps the
	// box to the room inside its padding, which gives the same width as the minimum taken in
	// MakeDefaultTraits.
	ColumnBox->SetWidthOverride(S.ContentMaxWidth);
	SetSlotPadding(ColumnBox, GetScreenMargin(InContext.Area, View));
	SetSlotPadding(NavigationSlot, FMargin(0.f, Traits.bShowTitle ? 28.f * D : 0.f, 0.f, 0.f));
	if (TabDivider)
	{
		NorvaSettingsCoreUI::StyleBorder(TabDivider, View, ENorvaSettingsCoreUIRadius::None, View.GetColor(ENorvaSettingsCoreUIColorRole::Outline),
			FLinearColor::Transparent, 0.f);
		// The border has no child, so its padding alone gives it height: a hairline of 1 becomes
		// 0.5 above and 0.5 below.
		const float Half = View.GetShape().HairlineWidth / 2.f;
		TabDivider->SetPadding(FMargin(0.f, Half, 0.f, Half));
	}
	SetSlotPadding(BodyRow, FMargin(0.f, D * S.Space5, 0.f, 0.f));
	SetSlotPadding(FooterSlot, FMargin(0.f, 20.f * D, 0.f, 0.f));
	const bool bPanel = Traits.DetailForm == ENorvaSettingsCoreUIDetailForm::Panel;
	// The portal chosen and the holder shown must agree, since both detail holders exist at all
	// times and one is always collapsed.
	if (UNorvaSettingsCoreUIPortal* Portal = bPanel ? SidePortal : StripPortal; Portal && DetailSlot)
	{
		Portal->SetTarget(DetailSlot);
	}
	SideHolder->SetVisibility(bPanel ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed);
	StripHolder->SetVisibility(bPanel ? ESlateVisibility::Collapsed : ESlateVisibility::SelfHitTestInvisible);
	// This width and the left padding below are the two amounts that RowWidth subtracts for the
	// panel, so a change to either belongs in both methods.
	SideHolder->SetWidthOverride(D * S.DetailWidth);
	SetSlotPadding(SideHolder, FMargin(D * S.Space5, 0.f, 0.f, 0.f));
	SetSlotPadding(StripHolder, FMargin(0.f, D * S.Space3, 0.f, 0.f));
}
