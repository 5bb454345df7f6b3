/*
 * Builds and arranges a two-level settings screen: a grid of category tiles, and a page with
 * content, an optional preview and a detail band. The widget tree holds both levels from the
 * start, and ArrangeParts shows one and collapses the other according to the context's category
 * flag. One navigation slot serves both levels and is handed to either the grid portal or the page
 * portal. Traits and arrangement take their width from the same GetHubWidth, so the row, header
 * and footer widths reported to callers agree with the box that is laid out.
 */
#include "Templates/NorvaSettingsCoreUIHubTemplate.h"

#include "Blueprint/WidgetTree.h"
#include "Components/NamedSlot.h"
#include "Components/Panels.h"
#include "Navigation/NorvaSettingsCoreUITiles.h"
#include "NorvaSettingsCoreUITweens.h"
#include "Widgets/NorvaSettingsCoreUIPortal.h"
#include "Widgets/NorvaSettingsCoreUIRegion.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

using EWidth = ENorvaSettingsCoreUIWidthClass;
using EHeight = ENorvaSettingsCoreUIHeightClass;

namespace
{
// Not scaled by density. The traits, the row width deduction and the holder's width override share
// this value, so the rows end where the preview begins.
constexpr float PreviewWidth = 530.f;
}

void UNorvaSettingsCoreUIHubTemplate::BuildDefaultWidgetTree()
{
	using namespace NorvaSettingsCoreUI;
	const ESlateSizeRule Auto = ESlateSizeRule::Automatic, Fill = ESlateSizeRule::Fill;
	// BuildBody has to run first, because it creates the root and the shelf that ShelveSlot and
	// the keyboard helpers use below.
	HubBox = AddCentredBox(BuildBody(FName("HubBody")), FName("HubBox"));
	UVerticalBox* Main = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("HubMain"));
	HubBox->SetContent(Main);

	TopRow = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName("TopRow"));
	AddToVerticalBox(Main, TopRow, FMargin(0.f), Auto, HAlign_Fill, VAlign_Fill);
	AddToHorizontalBox(TopRow, MakeSlot(FName("Header")), FMargin(0.f), Fill, HAlign_Fill, VAlign_Bottom);
	PageNavigationHolder = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("PageNavigation"));
	AddToHorizontalBox(TopRow, PageNavigationHolder, FMargin(0.f), Auto, HAlign_Right, VAlign_Bottom);
	// The grid and the page row both ask for the remaining height. ArrangeParts collapses one of
	// them, so the other gets all of it.
	GridHolder = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("Grid"));
	AddToVerticalBox(Main, GridHolder, FMargin(0.f), Fill, HAlign_Fill, VAlign_Fill);
	PageRow = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName("PageRow"));
	AddToVerticalBox(Main, PageRow, FMargin(0.f), Fill, HAlign_Fill, VAlign_Fill);
	AddToHorizontalBox(PageRow, MakeSlot(FName("Content")), FMargin(0.f), Fill, HAlign_Fill, VAlign_Fill);
	PreviewHolder = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("PreviewColumn"));
	AddToHorizontalBox(PageRow, PreviewHolder, FMargin(0.f), Auto, HAlign_Fill, VAlign_Top);
	PreviewHolder->SetContent(MakeSlot(FName("Preview")));
	AddKeyboardBeside(PageRow);
	AddKeyboardUnder(Main);
	AddToVerticalBox(Main, MakeSlot(FName("Detail")), FMargin(0.f), Auto, HAlign_Fill, VAlign_Fill);
	AddToVerticalBox(Main, MakeSlot(FName("Footer")), FMargin(0.f), Auto, HAlign_Fill, VAlign_Fill);

	// The navigation slot is parked on the shelf because two holders take turns showing it. The
	// grid portal starts with it, and the page portal stays empty until ArrangeParts assigns the
	// slot.
	UNamedSlot* Navigation = ShelveSlot(FName("Navigation"));
	PageNavigationPortal = MakePortal(PageNavigationHolder, nullptr);
	GridPortal = MakePortal(GridHolder, Navigation);
}

// An unmeasured area gets the full 1656 cap. Otherwise the margins come off first: a region of
// 1920 with margins of 96 a side leaves 1728 and is capped to 1656, while 1280 with margins of 48
// gives 1184.
float UNorvaSettingsCoreUIHubTemplate::GetHubWidth(const FNorvaSettingsCoreUIArea& Area, const FNorvaSettingsCoreUIThemeView& View)
{
	if (!IsMeasured(Area))
	{
		return 1656.f;
	}
	const FMargin Margin = GetScreenMargin(Area, View);
	return FMath::Min(Area.RegionWidth - Margin.Left - Margin.Right, 1656.f);
}

FNorvaSettingsCoreUITemplateTraits UNorvaSettingsCoreUIHubTemplate::MakeDefaultTraits(const FNorvaSettingsCoreUITemplateContext& InContext) const
{
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	const FNorvaSettingsCoreUIArea& Area = InContext.Area;
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& S = View.GetSizes();
	const float F = GetHubWidth(Area, View);
	const bool bMeasured = IsMeasured(Area);
	const bool bCategories = InContext.bCategoryLevel;
	const bool bTall = Area.Height == EHeight::Tall;
	// A page is also short when its height class is Tall but the layout is lower than 800 scaled
	// by density. At a density of 1.25 the limit is 1000, so a Tall layout of 900 gets the compact
	// header and single lines.
	const bool bShort = !bCategories && bMeasured && (!bTall || D * 800.f > float(Area.LayoutSize.Y));
	const bool bTiny = !bCategories && Area.Height == EHeight::Tiny;
	// An area without a measured size counts as wide here, so the preview is planned for before
	// the first layout.
	const bool bPreview = !bCategories && InContext.bHasPreview && (!bMeasured || Area.Width == EWidth::Wide);

	FNorvaSettingsCoreUITemplateTraits Traits;
	Traits.Navigation = bCategories ? ENorvaSettingsCoreUINavigationKind::Tiles : ENorvaSettingsCoreUINavigationKind::Switcher;
	Traits.SwitcherStyle = ENorvaSettingsCoreUISwitcherStyle::Position;
	Traits.bTwoLevels = Traits.bStartAtCategories = true;
	Traits.BackToCategoriesLabel = bTiny ? FText::GetEmpty() : NSLOCTEXT("NorvaSettingsCoreUIHubTemplate", "AllSettings", "All settings");
	Traits.DetailForm = bTiny ? ENorvaSettingsCoreUIDetailForm::Strip : ENorvaSettingsCoreUIDetailForm::Band;
	Traits.DetailLines = !bTall || bShort ? 1 : 2;
	// This differs from the detail lines: at category level a low but not tiny area keeps two
	// footer lines, since bShort applies to pages alone.
	Traits.FooterLines = bShort || IsTinyArea(Area) ? 1 : 2;
	Traits.bDetailFacts = bTall && !bShort;
	Traits.bPreviewColumn = bPreview;
	Traits.PreviewWidth = PreviewWidth;
	Traits.Header = bCategories ? ENorvaSettingsCoreUIHeaderStyle::Display
		: bShort				? ENorvaSettingsCoreUIHeaderStyle::CompactPage
								: ENorvaSettingsCoreUIHeaderStyle::Page;
	Traits.bShowTitle = Area.Height != EHeight::Tiny;
	Traits.bNavigationOnTitleLine = !bCategories && Area.Height != EHeight::Tiny;
	Traits.bCategoryPrompt = !bCategories;
	Traits.bListPanel = Traits.bOptionDots = !bTiny;
	Traits.bBadgeInFooter = Traits.bCompactNavigation = !bTall;
	Traits.bTileSummaries = bTall;
	if (Area.Width == EWidth::Tiny)
	{
		// Zero means no fixed column count, and the header margin below is then not computed.
		Traits.TileColumns = 0;
	}
	else
	{
		const int32 Cap = Area.Width == EWidth::Wide ? 4 : Area.Width == EWidth::Regular ? 3 : 2;
		const float Gap = D * S.Space5;
		const float Column = D * float(S.TileSize.X) + Gap;
		// N columns need N tiles but only N - 1 gaps, so one gap is added to the width before
		// dividing. With a width of 1000, tiles of 320 and gaps of 20, 1020.5 / 340 gives 3, where
		// 1000 / 340 would give 2. The half unit absorbs rounding, and the two Max calls prevent a
		// division by zero and a result of no columns.
		const int32 Fit = FMath::Max(1, FMath::FloorToInt((F + Gap + 0.5f) / FMath::Max(Column, 1.f)));
		Traits.TileColumns = FMath::Min(Cap, Fit);
	}
	// With a width of 1656, density 1 and a Space5 of 24, a page with a preview has 1656 - 554 -
	// 20 = 1082 left for its rows.
	Traits.RowWidth = F - (bPreview ? D * S.Space5 + PreviewWidth : 0.f) - (bTiny ? 0.f : 20.f * D);
	Traits.ValueShare = Area.Width == EWidth::Narrow ? 0.45f : 0.f;
	Traits.FooterWidth = F;
	// The header is inset on both sides to line up with the tile grid; ArrangeParts pads TopRow by
	// the same margin.
	const float Side = bCategories && Traits.TileColumns > 0 ? UNorvaSettingsCoreUITiles::GetGridSideMargin(F, Traits.TileColumns, View) : 0.f;
	Traits.HeaderWidth = F - 2.f * Side;
	Traits.Backdrop = ENorvaSettingsCoreUIBackdropMode::Full;
	Traits.bPausesGame = true;
	Traits.SearchEntryForm = Area.Width == EWidth::Tiny ? ENorvaSettingsCoreUISearchEntryForm::Button : ENorvaSettingsCoreUISearchEntryForm::Field;
	return Traits;
}

void UNorvaSettingsCoreUIHubTemplate::ArrangeParts(const FNorvaSettingsCoreUITemplateContext& InContext, const FNorvaSettingsCoreUIThemeView& View)
{
	using NorvaSettingsCoreUI::SetSlotPadding;
	// Arrange calls this for a tree with any root, so the parts made by BuildDefaultWidgetTree may
	// be null.
	if (!HubBox || !TopRow || !PageNavigationHolder || !GridHolder || !PageRow || !PreviewHolder)
	{
		return;
	}
	// These are the class defaults, not the result of GetTraits, so changes made in
	// ReceiveGetTraits do not move the parts here.
	const FNorvaSettingsCoreUITemplateTraits Traits = MakeDefaultTraits(InContext);
	const bool bCategories = InContext.bCategoryLevel;
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& S = View.GetSizes();
	const float F = GetHubWidth(InContext.Area, View);
	const ESlateVisibility Shown = ESlateVisibility::SelfHitTestInvisible, Gone = ESlateVisibility::Collapsed;

	HubBox->SetWidthOverride(F);
	SetSlotPadding(HubBox, GetScreenMargin(InContext.Area, View));
	const float Side = bCategories ? UNorvaSettingsCoreUITiles::GetGridSideMargin(F, Traits.TileColumns, View) : 0.f;
	SetSlotPadding(TopRow, FMargin(Side, 0.f, Side, 0.f));
	// Exactly one portal is chosen per level, and it must match the holder made visible below, or
	// the navigation would sit in a collapsed box.
	if (UNorvaSettingsCoreUIPortal* Portal = bCategories ? GridPortal : PageNavigationPortal; Portal && NavigationSlot)
	{
		Portal->SetTarget(NavigationSlot);
	}
	GridHolder->SetVisibility(bCategories ? Shown : Gone);
	PageNavigationHolder->SetVisibility(bCategories ? Gone : Shown);
	PageRow->SetVisibility(bCategories ? Gone : Shown);
	if (DetailSlot)
	{
		DetailSlot->SetVisibility(bCategories ? Gone : Shown);
	}
	PreviewHolder->SetVisibility(Traits.bPreviewColumn ? Shown : Gone);
	PreviewHolder->SetWidthOverride(PreviewWidth);

	// Tiny is tested first because a measured tiny page also has the compact header and would
	// otherwise get 0.5. With density 1 the footer gap of 20 becomes 5, 10 or 20.
	const float W = !bCategories && InContext.Area.Height == EHeight::Tiny ? 0.25f
		: Traits.Header == ENorvaSettingsCoreUIHeaderStyle::CompactPage		? 0.5f
																			: 1.f;
	SetSlotPadding(GridHolder, FMargin(0.f, Traits.bShowTitle ? D * S.Space6 : 0.f, 0.f, 0.f));
	// A tiny height hides the title and drops this gap entirely, so the 0.25 factor takes effect
	// on the detail and footer gaps alone.
	SetSlotPadding(PageRow, FMargin(0.f, Traits.bShowTitle ? W * D * S.Space5 : 0.f, 0.f, 0.f));
	SetSlotPadding(PreviewHolder, FMargin(D * S.Space5, 0.f, 0.f, 0.f));
	SetSlotPadding(DetailSlot, FMargin(0.f, W * D * S.Space5, 0.f, 0.f));
	SetSlotPadding(FooterSlot, FMargin(0.f, 20.f * D * W, 0.f, 0.f));
}

void UNorvaSettingsCoreUIHubTemplate::PlayEnterAnimation()
{
	UNorvaSettingsCoreUITiles* Tiles = Cast<UNorvaSettingsCoreUITiles>(FindSlotContent(FName("Navigation")));
	// Pages, and navigation that is not a tile grid, use the base fade and slide of the whole
	// template.
	if (!Context.bCategoryLevel || !Tiles)
	{
		Super::PlayEnterAnimation();
		return;
	}
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	// Copied rather than referenced, because the delayed lambdas below run after this function and
	// its local view are gone.
	const FNorvaSettingsCoreUIMotion Motion = View.GetMotion();
	const float D = View.DensityScale;
	for (int32 Index = 0; Index < Tiles->Tiles.Num(); ++Index)
	{
		UNorvaSettingsCoreUITile* Tile = Tiles->Tiles[Index];
		if (!Tile)
		{
			continue;
		}
		// Hidden at once, so a tile waiting for its turn is not seen at full opacity before its
		// fade starts.
		Tile->SetRenderOpacity(0.f);
		// The tiles come in one after another; the tween list skips a tile that is gone by then.
		TWeakObjectPtr<UNorvaSettingsCoreUITile> WeakTile(Tile);
		// The step of 0.03 per index staggers the tiles: the first starts at 0 and the sixth at
		// 0.15. The weak pointer keeps a pending start from touching a destroyed tile.
		FNorvaSettingsCoreUITweens::Tween(Tile, FName("HubTileEnter"), float(Index) * 0.03f, [WeakTile, Motion, D]() {
			if (UNorvaSettingsCoreUITile* Alive = WeakTile.Get())
			{
				FNorvaSettingsCoreUITweens::TweenOpacity(Alive, 0.f, 1.f, Motion.DurationStandard, Motion.EaseEnter);
				FNorvaSettingsCoreUITweens::TweenTranslation(Alive, FVector2D(0.0, 12.0 * D), FVector2D(0.0, 0.0), Motion.DurationStandard, Motion.EaseEnter);
			}
		});
	}
}

// Only the page row moves, so the header, navigation, detail and footer stay still. A negative
// direction enters from the left, and zero counts as forward: at density 1.5, -1 starts at -48 and
// 0 starts at 48.
void UNorvaSettingsCoreUIHubTemplate::PlayPageChange(int32 Direction)
{
	if (!PageRow)
	{
		return;
	}
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	const FNorvaSettingsCoreUIMotion& Motion = View.GetMotion();
	const double Side = Direction < 0 ? -1.0 : 1.0;
	FNorvaSettingsCoreUITweens::TweenOpacity(PageRow, 0.f, 1.f, Motion.DurationStandard, Motion.EaseEnter);
	FNorvaSettingsCoreUITweens::TweenTranslation(PageRow, FVector2D(32.0 * View.DensityScale * Side, 0.0), FVector2D(0.0, 0.0), Motion.DurationStandard,
		Motion.EaseMove);
}
