/*
 * A themed scroll list that wraps its scroll box in an edge fade and returns the fade as its Slate
 * widget. The fade takes over two jobs of the scroll box: marking hidden content and scrolling
 * focused rows into view. Restyle therefore blanks the built-in shadows, themes the scroll bar and
 * hands colour, length and scroll settings to the fade.
 */
#include "Widgets/NorvaSettingsCoreUIList.h"

#include "NorvaSettingsCoreUISettings.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "Widgets/Layout/SLayoutWidgets.h"
#include "Widgets/NorvaSettingsCoreUIBrushes.h"
#include "Widgets/NorvaSettingsCoreUIEdgeFade.h"
#include "Widgets/NorvaSettingsCoreUIWidgetHelpers.h"

UNorvaSettingsCoreUIList::UNorvaSettingsCoreUIList()
{
	// Focus belongs to the rows, not to the list around them.
	bIsFocusable = false;
	NavigationDestination = EDescendantScrollDestination::IntoView;
	// The edge fade scrolls focused rows into view, with room around them.
	ScrollWhenFocusChanges = EScrollWhenFocusChanges::NoScroll;
}

TSharedRef<SWidget> UNorvaSettingsCoreUIList::RebuildWidget()
{
	const TSharedRef<SWidget> Box = Super::RebuildWidget();
	EdgeFade = SNew(SNorvaSettingsCoreUIEdgeFade);
	// MyScrollBox is created by the base class's RebuildWidget, so this has to come after that
	// call.
	EdgeFade->SetContent(Box, MyScrollBox);
	// The setting is looked up whenever the fade asks, so changing it needs no rebuild.
	EdgeFade->ScrollOnPointerFocus = TAttribute<bool>::CreateLambda([]() { return UNorvaSettingsCoreUISettings::Get()->bScrollListsOnHover; });
	NorvaSettingsCoreUI::BindRestyle(ThemeBinding, this, &UNorvaSettingsCoreUIList::Restyle);
	return EdgeFade.ToSharedRef();
}

void UNorvaSettingsCoreUIList::SynchronizeProperties()
{
	// Styles are put in place first, so the base class synchronizes the new values.
	Restyle();
	Super::SynchronizeProperties();
}

void UNorvaSettingsCoreUIList::ReleaseSlateResources(bool bReleaseChildren)
{
	ThemeBinding.Unbind();
	Super::ReleaseSlateResources(bReleaseChildren);
	EdgeFade.Reset();
}

void UNorvaSettingsCoreUIList::Restyle()
{
	using ERole = ENorvaSettingsCoreUIColorRole;
	ThemeBinding.MarkCurrent();
	const FNorvaSettingsCoreUIThemeView View = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(this);
	const float D = View.DensityScale;
	const FSlateBrush None = NorvaSettingsCoreUI::MakeNoBrush();
	FScrollBarStyle Bar = FScrollBarStyle::GetDefault();
	Bar.SetHorizontalBackgroundImage(None).SetVerticalBackgroundImage(None);
	Bar.SetVerticalTopSlotImage(None).SetHorizontalTopSlotImage(None).SetVerticalBottomSlotImage(None).SetHorizontalBottomSlotImage(None);
	// The radius is half the bar thickness of 4 set below, which gives the thumb round ends.
	Bar.SetNormalThumbImage(FSlateRoundedBoxBrush(View.GetColor(ERole::SurfaceSunken), 2.f * D));
	Bar.SetHoveredThumbImage(FSlateRoundedBoxBrush(View.GetColor(ERole::TextMuted), 2.f * D));
	Bar.SetDraggedThumbImage(FSlateRoundedBoxBrush(View.GetColor(ERole::Control), 2.f * D));
	SetWidgetBarStyle(Bar);
	FScrollBoxStyle Box;
	Box.SetTopShadowBrush(None).SetBottomShadowBrush(None).SetLeftShadowBrush(None).SetRightShadowBrush(None);
	SetWidgetStyle(Box);
	SetScrollbarThickness(FVector2D(4.0 * D, 4.0 * D));
	SetScrollbarPadding(FMargin(View.GetSizes().Space2 * D, 0.f, 0.f, 0.f));
	// Before the first build there is no fade, and only the list's own style properties are set.
	if (EdgeFade)
	{
		const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
		EdgeFade->SetFade(View.GetColor(FadeRole).CopyWithNewOpacity(1.f), 24.f * D);
		// Room for one more row and its gap: a row height of 40 and a gap of 8 at density 1 give
		// 48, so the neighbour of the focused row can stay visible.
		EdgeFade->MaxScrollPadding = FMath::Max((Sizes.RowHeight + Sizes.RowGap) * D, 0.f);
		// A motion scale of 0 makes the list jump instead of glide.
		EdgeFade->bAnimateScroll = View.MotionScale > 0.f;
		EdgeFade->bScrollFocusedIntoView = true;
	}
}
