/*
 * Lays out a settings screen as a single card with header, navigation, content, detail and footer
 * stacked in one column. The shared base builds the widget tree, styles it and fills in common
 * traits; one variant centres the card as a pausing panel, the other docks it to a side as a
 * drawer. Building the tree calls the variant's PlaceCard, and ArrangeParts later sets size and
 * position from the measured area and theme. Each variant has one width function that its traits
 * and arrangement share, so reported row widths match the card on screen.
 */
#include "Templates/NorvaSettingsCoreUICardTemplates.h"

#include "Blueprint/WidgetTree.h"
#include "Components/NamedSlot.h"
#include "Components/Panels.h"
#include "NorvaSettingsCoreUITweens.h"
#include "Widgets/NorvaSettingsCoreUIRegion.h"
#include "Widgets/NorvaSettingsCoreUIShadow.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

using EWidth = ENorvaSettingsCoreUIWidthClass;
using EHeight = ENorvaSettingsCoreUIHeightClass;
using ERole = ENorvaSettingsCoreUIColorRole;

namespace
{
// Gap between the drawer and the region's edges, not scaled by density. The 48 subtracted in
// GetDrawerWidth is this margin on both sides, so the two must change together.
constexpr float DrawerMargin = 24.f;
}

// BuildBody supplies the overlay and PlaceCard, chosen by the variant, attaches the finished card
// to it. The add calls run in top-to-bottom order.
void UNorvaSettingsCoreUICardTemplate::BuildDefaultWidgetTree()
{
	using namespace NorvaSettingsCoreUI;
	const ESlateSizeRule Auto = ESlateSizeRule::Automatic, Fill = ESlateSizeRule::Fill;
	UOverlay* Body = BuildBody(FName("CardBody"));
	CardBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("CardBox"));
	CardShadow = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIShadow>(UNorvaSettingsCoreUIShadow::StaticClass(), FName("CardShadow"));
	CardShadow->SetElevation(2);
	CardBox->SetContent(CardShadow);
	Card = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("Card"));
	CardShadow->AddChild(Card);
	UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("CardColumn"));
	Card->SetContent(Column);
	AddToVerticalBox(Column, MakeSlot(FName("Header")), FMargin(0.f), Auto, HAlign_Fill, VAlign_Fill);
	AddToVerticalBox(Column, MakeSlot(FName("Navigation")), FMargin(0.f), Auto, HAlign_Fill, VAlign_Fill);
	CardDivider = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("CardDivider"));
	AddToVerticalBox(Column, CardDivider, FMargin(0.f), Auto, HAlign_Fill, VAlign_Fill);
	// The only named slot with the Fill rule, so the content takes the height the others leave and
	// absorbs any shortage.
	AddToVerticalBox(Column, MakeSlot(FName("Content")), FMargin(0.f), Fill, HAlign_Fill, VAlign_Fill);
	AddKeyboardUnder(Column);
	AddToVerticalBox(Column, MakeSlot(FName("Detail")), FMargin(0.f), Auto, HAlign_Fill, VAlign_Fill);
	AddToVerticalBox(Column, MakeSlot(FName("Footer")), FMargin(0.f), Auto, HAlign_Fill, VAlign_Fill);
	PlaceCard(Body, CardBox);
}

// Reports the outer box alone, since it encloses every other part of the card.
void UNorvaSettingsCoreUICardTemplate::CollectPartWidgets(TArray<UWidget*>& OutWidgets) const
{
	if (CardBox)
	{
		OutWidgets.Add(CardBox);
	}
}

// Applies the styling both variants share. Opacity scales only the alpha of the surface colour, so
// text and outline stay at full strength: the panel passes 1 and the drawer 0.96.
void UNorvaSettingsCoreUICardTemplate::ArrangeCard(const FNorvaSettingsCoreUITemplateContext& InContext, const FNorvaSettingsCoreUIThemeView& View,
	float Opacity)
{
	using NorvaSettingsCoreUI::SetSlotPadding;
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& S = View.GetSizes();
	const float Hairline = View.GetShape().HairlineWidth;
	// Tiny heights halve the vertical spacing but not the horizontal: at density 1 the card's top
	// and bottom padding drops from 20 to 10 while the sides stay at 24.
	const float C = InContext.Area.Height == EHeight::Tiny ? 0.5f : 1.f;
	if (Card)
	{
		FLinearColor Fill = View.GetColor(ERole::Surface);
		Fill.A *= Opacity;
		NorvaSettingsCoreUI::StyleBorder(Card, View, ENorvaSettingsCoreUIRadius::Large, Fill, View.GetColor(ERole::Outline),
			View.bHighContrast ? 2.f : Hairline);
		Card->SetPadding(FMargin(24.f * D, 20.f * D * C, 24.f * D, 20.f * D * C));
	}
	if (CardDivider)
	{
		NorvaSettingsCoreUI::StyleBorder(CardDivider, View, ENorvaSettingsCoreUIRadius::None, View.GetColor(ERole::Outline), FLinearColor::Transparent, 0.f);
		// The divider has no child, so its own padding gives it thickness: half a hairline above
		// and half below add up to one. The space around the line is set separately on its slot.
		CardDivider->SetPadding(FMargin(0.f, Hairline / 2.f, 0.f, Hairline / 2.f));
		SetSlotPadding(CardDivider, FMargin(0.f, D * S.Space2 * C, 0.f, D * S.Space2 * C));
	}
	SetSlotPadding(DetailSlot, FMargin(0.f, D * S.Space3 * C, 0.f, 0.f));
	SetSlotPadding(FooterSlot, FMargin(0.f, D * S.Space3 * C, 0.f, 0.f));
}

// Width is the outer card width. Callers must pass the value they also use for the box, and then
// adjust the traits that differ between variants.
FNorvaSettingsCoreUITemplateTraits UNorvaSettingsCoreUICardTemplate::MakeCardTraits(const FNorvaSettingsCoreUITemplateContext& InContext,
	float Width) const
{
	const FNorvaSettingsCoreUIArea& Area = InContext.Area;
	const bool bTall = Area.Height == EHeight::Tall;
	FNorvaSettingsCoreUITemplateTraits Traits;
	Traits.Navigation = ENorvaSettingsCoreUINavigationKind::Switcher;
	Traits.SwitcherStyle = ENorvaSettingsCoreUISwitcherStyle::Full;
	Traits.DetailForm = ENorvaSettingsCoreUIDetailForm::Strip;
	Traits.DetailLines = Traits.FooterLines = IsTinyArea(Area) ? 1 : 2;
	Traits.Header = ENorvaSettingsCoreUIHeaderStyle::Overline;
	Traits.bDetailFacts = Traits.bShowTitle = bTall;
	Traits.bListPanel = false;
	Traits.bBadgeInFooter = true;
	Traits.bCompactNavigation = !bTall;
	Traits.SearchEntryForm = ENorvaSettingsCoreUISearchEntryForm::Button;
	// Removes the 24-unit side paddings set in ArrangeCard: a 640-unit card at density 1 leaves
	// 592 for rows, header and footer. Changing that padding means changing this 48.
	Traits.RowWidth = Traits.FooterWidth = Traits.HeaderWidth = Width - 48.f * GetThemeView().DensityScale;
	return Traits;
}

float UNorvaSettingsCoreUIPanelTemplate::GetPanelWidth(const FNorvaSettingsCoreUIArea& Area, const FNorvaSettingsCoreUIThemeView& View)
{
	const float Width = View.DensityScale * View.GetSizes().CardWidth;
	// Before the area is measured there is no region to fit into, so the preferred width is
	// returned. Afterwards it is capped: a preferred 720 in a 700-unit region gives 652, or 676 if
	// the width class is Tiny.
	if (!IsMeasured(Area))
	{
		return Width;
	}
	return FMath::Min(Width, Area.RegionWidth - (Area.Width == EWidth::Tiny ? 24.f : 48.f));
}

void UNorvaSettingsCoreUIPanelTemplate::PlaceCard(UOverlay* Body, USizeBox* Box)
{
	if (UOverlaySlot* Slot = Body->AddChildToOverlay(Box))
	{
		Slot->SetHorizontalAlignment(HAlign_Center);
		Slot->SetVerticalAlignment(VAlign_Center);
		Slot->SetPadding(FMargin(0.f));
	}
}

FNorvaSettingsCoreUITemplateTraits UNorvaSettingsCoreUIPanelTemplate::MakeDefaultTraits(const FNorvaSettingsCoreUITemplateContext& InContext) const
{
	// Builds on the shared traits and overrides only what makes this a modal panel: a dimmed
	// backdrop and a paused game.
	FNorvaSettingsCoreUITemplateTraits Traits = MakeCardTraits(InContext, GetPanelWidth(InContext.Area, GetThemeView()));
	Traits.Backdrop = ENorvaSettingsCoreUIBackdropMode::Dim;
	Traits.bPausesGame = true;
	return Traits;
}

void UNorvaSettingsCoreUIPanelTemplate::ArrangeParts(const FNorvaSettingsCoreUITemplateContext& InContext, const FNorvaSettingsCoreUIThemeView& View)
{
	if (!CardBox)
	{
		return;
	}
	ArrangeCard(InContext, View, 1.f);
	const FNorvaSettingsCoreUIArea& Area = InContext.Area;
	CardBox->SetWidthOverride(GetPanelWidth(Area, View));
	CardBox->ClearMaxDesiredHeight();
	// An unmeasured area gives no usable height, so any earlier override is cleared and the card
	// follows its content.
	if (!IsMeasured(Area))
	{
		CardBox->ClearHeightOverride();
		return;
	}
	const float LayoutHeight = float(Area.LayoutSize.Y);
	// Tall areas use 85 percent of the height up to 820 scaled units: at density 1, 1080 gives 820
	// and 900 gives 765. Shorter areas use nearly everything, so 600 gives 576, and the outer Max
	// prevents a negative height.
	CardBox->SetHeightOverride(Area.Height == EHeight::Tall ? FMath::Min(820.f * View.DensityScale, 0.85f * LayoutHeight)
															: FMath::Max(LayoutHeight - 24.f, 0.f));
}

void UNorvaSettingsCoreUIPanelTemplate::PlayEnterAnimation()
{
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	const FNorvaSettingsCoreUIMotion& Motion = View.GetMotion();
	FNorvaSettingsCoreUITweens::TweenOpacity(this, 0.f, 1.f, Motion.DurationStandard, Motion.EaseEnter);
	if (CardBox)
	{
		// A centred pivot makes the card grow evenly from its middle. The fade covers the whole
		// template, but scaling applies to the card alone and is skipped when motion is switched
		// off.
		CardBox->SetRenderTransformPivot(FVector2D(0.5, 0.5));
		if (View.MotionScale > 0.f)
		{
			FNorvaSettingsCoreUITweens::TweenScale(CardBox, 0.97f, 1.f, Motion.DurationStandard, Motion.EaseEnter);
		}
	}
}

float UNorvaSettingsCoreUIDrawerTemplate::GetDrawerWidth(const FNorvaSettingsCoreUIArea& Area, const FNorvaSettingsCoreUIThemeView& View)
{
	const float Preferred = View.DensityScale * View.GetSizes().DrawerWidth;
	if (!IsMeasured(Area))
	{
		return Preferred;
	}
	const float R = Area.RegionWidth;
	// Wide and Regular cap the preferred width by the region. Narrow aims for half the region but
	// at least 480, then gives way to the margins: 800 yields 480, while 500 yields 452. Other
	// classes fill the region apart from the margins.
	switch (Area.Width)
	{
	case EWidth::Wide: return FMath::Min(R - 48.f, Preferred);
	case EWidth::Regular: return FMath::Min(0.45f * R, Preferred);
	case EWidth::Narrow: return FMath::Min(FMath::Max(0.5f * R, 480.f), R - 48.f);
	default: return R - 48.f;
	}
}

// Right alignment is only a starting point; ArrangeParts sets the real side and margin. Vertical
// fill lets the overlay decide the height, so no height override is needed.
void UNorvaSettingsCoreUIDrawerTemplate::PlaceCard(UOverlay* Body, USizeBox* Box)
{
	if (UOverlaySlot* Slot = Body->AddChildToOverlay(Box))
	{
		Slot->SetHorizontalAlignment(HAlign_Right);
		Slot->SetVerticalAlignment(VAlign_Fill);
		Slot->SetPadding(FMargin(0.f));
	}
}

FNorvaSettingsCoreUITemplateTraits UNorvaSettingsCoreUIDrawerTemplate::MakeDefaultTraits(const FNorvaSettingsCoreUITemplateContext& InContext) const
{
	const float Width = GetDrawerWidth(InContext.Area, GetThemeView());
	FNorvaSettingsCoreUITemplateTraits Traits = MakeCardTraits(InContext, Width);
	Traits.ValueShare = 0.5f;
	Traits.Backdrop = ENorvaSettingsCoreUIBackdropMode::Edge;
	// The edge backdrop has to reach the card's inner side, so it covers the width plus the outer
	// margin: a 480-unit drawer gives 504.
	Traits.BackdropEdgeExtent = Width + DrawerMargin;
	Traits.bPausesGame = false;
	Traits.CloseLabel = NSLOCTEXT("NorvaSettingsCoreUIDrawerTemplate", "Close", "Close");
	return Traits;
}

void UNorvaSettingsCoreUIDrawerTemplate::ArrangeParts(const FNorvaSettingsCoreUITemplateContext& InContext, const FNorvaSettingsCoreUIThemeView& View)
{
	if (!CardBox)
	{
		return;
	}
	ArrangeCard(InContext, View, 0.96f);
	CardBox->SetWidthOverride(GetDrawerWidth(InContext.Area, View));
	if (UOverlaySlot* Slot = Cast<UOverlaySlot>(CardBox->Slot))
	{
		// The dock side is read on each arrangement, so switching sides moves the existing card
		// without rebuilding the tree.
		Slot->SetHorizontalAlignment(InContext.DockSide == ENorvaSettingsCoreUIDrawerSide::Left ? HAlign_Left : HAlign_Right);
		Slot->SetPadding(FMargin(DrawerMargin));
	}
}

// Predicts the card's rectangle in layout units instead of reading widget geometry, so it must use
// the same width, side and margin as ArrangeParts. It is unset while the area is unmeasured or its
// scale is below 1.
TOptional<FSlateRect> UNorvaSettingsCoreUIDrawerTemplate::GetContentRect() const
{
	const FNorvaSettingsCoreUIArea& Area = Context.Area;
	if (!IsMeasured(Area) || Area.Scale < 1.f)
	{
		return TOptional<FSlateRect>();
	}
	const float Width = GetDrawerWidth(Area, GetThemeView());
	// The region is centred in the layout. With a layout of 2560, a region of 1920 and a 480-unit
	// drawer on the right, X0 is 320 and the card spans 1736 to 2216.
	const float X0 = (float(Area.LayoutSize.X) - Area.RegionWidth) / 2.f;
	const float Left = Context.DockSide == ENorvaSettingsCoreUIDrawerSide::Left ? X0 + DrawerMargin : X0 + Area.RegionWidth - DrawerMargin - Width;
	return FSlateRect(Left, DrawerMargin, Left + Width, float(Area.LayoutSize.Y) - DrawerMargin);
}

void UNorvaSettingsCoreUIDrawerTemplate::PlayEnterAnimation()
{
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	const FNorvaSettingsCoreUIMotion& Motion = View.GetMotion();
	FNorvaSettingsCoreUITweens::TweenOpacity(this, 0.f, 1.f, Motion.DurationStandard, Motion.EaseEnter);
	if (CardBox)
	{
		// Travelling the card's width plus its margin starts it just beyond the region's edge. The
		// sign follows the dock side, so the drawer slides in from the side it is attached to.
		const double Travel = GetDrawerWidth(Context.Area, View) + DrawerMargin;
		const double From = Context.DockSide == ENorvaSettingsCoreUIDrawerSide::Left ? -Travel : Travel;
		FNorvaSettingsCoreUITweens::TweenTranslation(CardBox, FVector2D(From, 0.0), FVector2D(0.0, 0.0), Motion.DurationSlow, Motion.EaseEnter);
	}
}
