/*
 * Arranges the settings in up to three columns: a rail with header and navigation, the option
 * list, and a side detail panel. Narrow areas lose the rail and show header and navigation above
 * the list; areas that are not wide show the detail as a strip under it. The header, navigation
 * and detail slots exist once each, and ArrangeParts moves them between pairs of portals.
 * GetWidths supplies the column widths to both the traits and the arrangement, and ShowsRail
 * decides in both whether there is a rail, so the two stay in step.
 */
#include "Templates/NorvaSettingsCoreUIRailTemplate.h"

#include "Blueprint/WidgetTree.h"
#include "Components/NamedSlot.h"
#include "Components/Panels.h"
#include "NorvaSettingsCoreUITweens.h"
#include "Widgets/NorvaSettingsCoreUIPortal.h"
#include "Widgets/NorvaSettingsCoreUIRegion.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

using EWidth = ENorvaSettingsCoreUIWidthClass;
using EHeight = ENorvaSettingsCoreUIHeightClass;

namespace
{
/** A size box of the name, added to the vertical box. */
USizeBox* AddHolder(UWidgetTree* Tree, UVerticalBox* Column, FName Name, ESlateSizeRule Rule)
{
	USizeBox* Holder = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), Name);
	NorvaSettingsCoreUI::AddToVerticalBox(Column, Holder, FMargin(0.f), Rule, HAlign_Fill, VAlign_Fill);
	return Holder;
}
} // namespace

// Both possible places for the header, navigation and detail are built here, so a change of area
// needs no rebuilding, just new portal targets and visibility.
void UNorvaSettingsCoreUIRailTemplate::BuildDefaultWidgetTree()
{
	using namespace NorvaSettingsCoreUI;
	const ESlateSizeRule Auto = ESlateSizeRule::Automatic, Fill = ESlateSizeRule::Fill;
	BlockBox = AddCentredBox(BuildBody(FName("RailBody")), FName("RailBlock"));
	UVerticalBox* Main = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("RailMain"));
	BlockBox->SetContent(Main);
	UHorizontalBox* Columns = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName("Columns"));
	AddToVerticalBox(Main, Columns, FMargin(0.f), Fill, HAlign_Fill, VAlign_Fill);
	AddToVerticalBox(Main, MakeSlot(FName("Footer")), FMargin(0.f), Auto, HAlign_Fill, VAlign_Fill);

	RailColumnBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("RailColumnBox"));
	AddToHorizontalBox(Columns, RailColumnBox, FMargin(0.f), Auto, HAlign_Fill, VAlign_Fill);
	UVerticalBox* RailColumn = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("RailColumn"));
	RailColumnBox->SetContent(RailColumn);
	RailHeaderHolder = AddHolder(WidgetTree, RailColumn, FName("RailHeader"), Auto);
	RailNavigationHolder = AddHolder(WidgetTree, RailColumn, FName("RailNavigation"), Fill);

	ListColumnBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("ListColumnBox"));
	// The list is the one column that fills; the rail and the side panel keep their own width and
	// the list takes what remains.
	AddToHorizontalBox(Columns, ListColumnBox, FMargin(0.f), Fill, HAlign_Fill, VAlign_Fill);
	UVerticalBox* ListColumn = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("ListColumn"));
	ListColumnBox->SetContent(ListColumn);
	ListHeaderHolder = AddHolder(WidgetTree, ListColumn, FName("ListHeader"), Auto);
	ListNavigationHolder = AddHolder(WidgetTree, ListColumn, FName("ListNavigation"), Auto);
	AddToVerticalBox(ListColumn, MakeSlot(FName("Content")), FMargin(0.f), Fill, HAlign_Fill, VAlign_Fill);
	AddKeyboardUnder(ListColumn);
	StripHolder = AddHolder(WidgetTree, ListColumn, FName("StripDetail"), Auto);
	// The position of this call sets the place in the row: the keyboard comes between the list and
	// the side panel.
	AddKeyboardBeside(Columns);
	SideHolder = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("SideDetail"));
	AddToHorizontalBox(Columns, SideHolder, FMargin(0.f), Auto, HAlign_Fill, VAlign_Fill);

	// These three slots wait on the shelf because none has a fixed parent. They start in the rail
	// and side portals, which matches the wide layout used for an unmeasured area, and the list
	// and strip portals start empty.
	UNamedSlot* Header = ShelveSlot(FName("Header"));
	UNamedSlot* Navigation = ShelveSlot(FName("Navigation"));
	UNamedSlot* Detail = ShelveSlot(FName("Detail"));
	ListHeaderPortal = MakePortal(ListHeaderHolder, nullptr);
	ListNavigationPortal = MakePortal(ListNavigationHolder, nullptr);
	StripPortal = MakePortal(StripHolder, nullptr);
	RailHeaderPortal = MakePortal(RailHeaderHolder, Header);
	RailNavigationPortal = MakePortal(RailNavigationHolder, Navigation);
	SidePortal = MakePortal(SideHolder, Detail);
}

// An area without a size counts as wide, so the rail is present before the first measurement.
bool UNorvaSettingsCoreUIRailTemplate::ShowsRail(const FNorvaSettingsCoreUIArea& Area)
{
	return !IsMeasured(Area) || Area.Width == EWidth::Wide || Area.Width == EWidth::Regular;
}

// Splits the width into columns. Where a side panel is shown, rail, list, side and the two gaps of
// 32 and 24 add up to the block width.
FNorvaSettingsCoreUIRailWidths UNorvaSettingsCoreUIRailTemplate::GetWidths(const FNorvaSettingsCoreUIArea& Area, const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& S = View.GetSizes();
	const bool bMeasured = IsMeasured(Area);
	const FMargin Margin = GetScreenMargin(Area, View);
	// Without a measured area the width is built from its parts: 1156 is the list limit of 1100
	// plus the gaps of 32 and 24. With density 1, a rail of 300 and a detail width of 420 this
	// gives 1876.
	const float E = bMeasured ? FMath::Min(Area.RegionWidth - Margin.Left - Margin.Right, 1976.f)
							  : FMath::Min(D * S.RailWidth + 1156.f + D * S.DetailWidth, 1976.f);
	FNorvaSettingsCoreUIRailWidths Widths;
	if (bMeasured && (Area.Width == EWidth::Narrow || Area.Width == EWidth::Tiny))
	{
		// With no rail the list takes the whole block.
		Widths.Block = Widths.List = E;
	}
	else if (bMeasured && Area.Width == EWidth::Regular)
	{
		Widths.Block = E;
		Widths.Rail = 260.f * D;
		// A regular area has a rail but no side panel, so one gap is taken off: a width of 1200 at
		// density 1 leaves 1200 - 260 - 32 = 908.
		Widths.List = E - 260.f * D - 32.f;
	}
	else
	{
		Widths.Rail = D * S.RailWidth;
		// The nominal detail width is reserved first, and the list takes the rest up to 1100. With
		// a width of 1976, a rail of 300 and a detail width of 420, 1200 would be left and the
		// list stops at 1100.
		Widths.List = FMath::Min(E - Widths.Rail - 32.f - 24.f - D * S.DetailWidth, 1100.f);
		// The side panel takes what the capped list leaves over, so it can grow past its nominal
		// width: in the same example 1976 - 300 - 56 - 1100 = 520.
		Widths.Side = FMath::Min(E - Widths.Rail - 32.f - 24.f - Widths.List, 520.f);
		// Summed from the columns rather than set to E, since both limits can apply at once. With
		// a rail of 280 the block is 520 + 1100 + 280 + 56 = 1956, and the centred box closes up
		// instead of leaving a hole.
		Widths.Block = Widths.Side + Widths.List + Widths.Rail + 56.f;
	}
	return Widths;
}

FNorvaSettingsCoreUITemplateTraits UNorvaSettingsCoreUIRailTemplate::MakeDefaultTraits(const FNorvaSettingsCoreUITemplateContext& InContext) const
{
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	const FNorvaSettingsCoreUIArea& Area = InContext.Area;
	const FNorvaSettingsCoreUIRailWidths Widths = GetWidths(Area, View);
	const bool bRail = ShowsRail(Area);
	const bool bWide = !IsMeasured(Area) || Area.Width == EWidth::Wide;
	const bool bTall = Area.Height == EHeight::Tall;

	FNorvaSettingsCoreUITemplateTraits Traits;
	// The category level depends on the rail. Without it the screen has one level and a switcher
	// steps through the categories.
	Traits.bTwoLevels = Traits.bStartAtCategories = bRail;
	Traits.Navigation = bRail ? ENorvaSettingsCoreUINavigationKind::Rail : ENorvaSettingsCoreUINavigationKind::Switcher;
	Traits.BackToCategoriesLabel = NSLOCTEXT("NorvaSettingsCoreUIRailTemplate", "Categories", "Categories");
	// A regular area has the rail but not the panel, because GetWidths leaves no side column for
	// it.
	Traits.DetailForm = bRail && bWide ? ENorvaSettingsCoreUIDetailForm::Panel : ENorvaSettingsCoreUIDetailForm::Strip;
	Traits.DetailLines = Traits.FooterLines = IsTinyArea(Area) ? 1 : 2;
	Traits.Header = ENorvaSettingsCoreUIHeaderStyle::Title;
	Traits.bDetailFacts = Traits.bShowTitle = bTall;
	Traits.bCategoryTitle = bRail && bTall;
	Traits.bBadgeInFooter = Traits.bCompactNavigation = !bTall;
	Traits.RowWidth = Widths.List - 20.f * View.DensityScale;
	Traits.ValueShare = Area.Width == EWidth::Narrow ? 0.45f : 0.f;
	Traits.FooterWidth = Widths.Block;
	// Follows the slot: the header sits in the rail column when there is one, otherwise above the
	// list, which is then as wide as the block.
	Traits.HeaderWidth = bRail ? Widths.Rail : Widths.Block;
	Traits.Backdrop = ENorvaSettingsCoreUIBackdropMode::Full;
	Traits.SearchEntryForm = bRail ? ENorvaSettingsCoreUISearchEntryForm::RailItem : ENorvaSettingsCoreUISearchEntryForm::Button;
	Traits.bPausesGame = true;
	return Traits;
}

void UNorvaSettingsCoreUIRailTemplate::ArrangeParts(const FNorvaSettingsCoreUITemplateContext& InContext, const FNorvaSettingsCoreUIThemeView& View)
{
	using NorvaSettingsCoreUI::SetSlotPadding;
	// The portals and the list's header and navigation holders are not part of this guard, so they
	// are checked where they are used.
	if (!BlockBox || !RailColumnBox || !ListColumnBox || !SideHolder || !StripHolder)
	{
		return;
	}
	const FNorvaSettingsCoreUITemplateTraits Traits = MakeDefaultTraits(InContext);
	const FNorvaSettingsCoreUIRailWidths Widths = GetWidths(InContext.Area, View);
	const bool bRail = ShowsRail(InContext.Area);
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& S = View.GetSizes();
	const ESlateVisibility Shown = ESlateVisibility::SelfHitTestInvisible, Gone = ESlateVisibility::Collapsed;

	BlockBox->SetWidthOverride(Widths.Block);
	SetSlotPadding(BlockBox, GetScreenMargin(InContext.Area, View));
	SetSlotPadding(FooterSlot, FMargin(0.f, 20.f * D, 0.f, 0.f));
	// Header and navigation choose their portal by the same flag that shows the rail column and
	// hides the list holders below. Changing one without the other would leave a slot inside a
	// collapsed box.
	if (UNorvaSettingsCoreUIPortal* Portal = bRail ? RailHeaderPortal : ListHeaderPortal; Portal && HeaderSlot)
	{
		Portal->SetTarget(HeaderSlot);
	}
	if (UNorvaSettingsCoreUIPortal* Portal = bRail ? RailNavigationPortal : ListNavigationPortal; Portal && NavigationSlot)
	{
		Portal->SetTarget(NavigationSlot);
	}
	RailColumnBox->SetVisibility(bRail ? Shown : Gone);
	RailColumnBox->SetWidthOverride(Widths.Rail);
	SetSlotPadding(RailColumnBox, FMargin(0.f, 0.f, 32.f, 0.f));
	SetSlotPadding(RailNavigationHolder, FMargin(0.f, Traits.bShowTitle ? D * S.Space5 : 0.f, 0.f, 0.f));
	for (USizeBox* Holder : {ListHeaderHolder, ListNavigationHolder})
	{
		if (Holder)
		{
			Holder->SetVisibility(bRail ? Gone : Shown);
		}
	}
	SetSlotPadding(ListNavigationHolder, FMargin(0.f, Traits.bShowTitle ? D * S.Space3 : 0.f, 0.f, D * S.Space3));

	const bool bPanel = Traits.DetailForm == ENorvaSettingsCoreUIDetailForm::Panel;
	// The detail is switched separately from the rail, because a regular area combines a rail with
	// the strip.
	if (UNorvaSettingsCoreUIPortal* Portal = bPanel ? SidePortal : StripPortal; Portal && DetailSlot)
	{
		Portal->SetTarget(DetailSlot);
	}
	SideHolder->SetVisibility(bPanel ? Shown : Gone);
	StripHolder->SetVisibility(bPanel ? Gone : Shown);
	SideHolder->SetWidthOverride(Widths.Side);
	SetSlotPadding(SideHolder, FMargin(24.f, 0.f, 0.f, 0.f));
	SetSlotPadding(StripHolder, FMargin(0.f, D * S.Space3, 0.f, 0.f));
	// The cap keeps the list at its computed width beside the panel. It has to be cleared in the
	// other cases, or a limit from an earlier wide arrangement would stay on the box.
	if (bPanel)
	{
		ListColumnBox->SetMaxDesiredWidth(Widths.List);
	}
	else
	{
		ListColumnBox->ClearMaxDesiredWidth();
	}
}

// Replaces the base animation: the whole template fades, but just the rail slides in from the
// left, by 24 scaled by density. When the rail is not visible, the fade is all that plays.
void UNorvaSettingsCoreUIRailTemplate::PlayEnterAnimation()
{
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	const FNorvaSettingsCoreUIMotion& Motion = View.GetMotion();
	if (RailColumnBox && RailColumnBox->GetVisibility() != ESlateVisibility::Collapsed && RailColumnBox->GetVisibility() != ESlateVisibility::Hidden)
	{
		FNorvaSettingsCoreUITweens::TweenTranslation(RailColumnBox, FVector2D(-24.0 * View.DensityScale, 0.0), FVector2D(0.0, 0.0),
			Motion.DurationStandard, Motion.EaseEnter);
	}
	FNorvaSettingsCoreUITweens::TweenOpacity(this, 0.f, 1.f, Motion.DurationStandard, Motion.EaseEnter);
}
