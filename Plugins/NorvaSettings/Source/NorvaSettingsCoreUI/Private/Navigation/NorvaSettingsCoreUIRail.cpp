/*
 * Shows the categories as a vertical list of focusable items and turns what the player does on an
 * item into category events. The rail creates the items, links each to its neighbours and listens
 * to their delegates; an item only reports itself, and the rail looks up its index. A click goes
 * on to ChooseCategory and so changes the selection, while focus and entering are only broadcast.
 * State flows the other way through SetCategory, SetSelected and SetCompact, which end in the
 * item's ApplyTheme, where its whole look is worked out again.
 */
#include "Navigation/NorvaSettingsCoreUIRail.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "Navigation/NorvaSettingsCoreUINavigationEntry.h"
#include "Templates/NorvaSettingsCoreUITemplate.h"
#include "Widgets/NorvaSettingsCoreUIBrushes.h"
#include "Widgets/NorvaSettingsCoreUIFocusFrame.h"
#include "Widgets/NorvaSettingsCoreUIList.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"
#include "Widgets/NorvaSettingsCoreUIWidgetHelpers.h"

using ERole = ENorvaSettingsCoreUIColorRole;

UNorvaSettingsCoreUIRailItem::UNorvaSettingsCoreUIRailItem()
{
	bClickable = true;
	bIsFocusable = true;
	Visibility = ESlateVisibility::Visible;
}

void UNorvaSettingsCoreUIRailItem::BuildDefaultWidgetTree()
{
	using namespace NorvaSettingsCoreUI;
	HeightBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("HeightBox"));
	WidgetTree->RootWidget = HeightBox;
	// Overlay children draw in the order they are added: background, selection bar, content, then
	// the focus frame on top.
	UOverlay* Layers = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass());
	HeightBox->SetContent(Layers);
	Background = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("Background"));
	Layers->AddChildToOverlay(Background);
	SelectionBar = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("SelectionBar"));
	UOverlaySlot* BarSlot = Layers->AddChildToOverlay(SelectionBar);
	BarSlot->SetHorizontalAlignment(HAlign_Left);
	BarSlot->SetVerticalAlignment(VAlign_Fill);
	ItemContent = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName("ItemContent"));
	UOverlaySlot* ContentSlot = Layers->AddChildToOverlay(ItemContent);
	ContentSlot->SetHorizontalAlignment(HAlign_Fill);
	ContentSlot->SetVerticalAlignment(VAlign_Center);
	FocusFrame = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIFocusFrame>(UNorvaSettingsCoreUIFocusFrame::StaticClass(), FName("FocusFrame"));
	FocusFrame->SetRadius(ENorvaSettingsCoreUIRadius::Medium);
	Layers->AddChildToOverlay(FocusFrame);

	IconImage = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIIcon>(UNorvaSettingsCoreUIIcon::StaticClass(), FName("IconImage"));
	IconImage->SetColorRole(ERole::TextMuted);
	AddToHorizontalBox(ItemContent, IconImage, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
	LabelText = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("LabelText"));
	LabelText->SetAutoWrapText(true);
	LabelText->SetTextOverflowPolicy(ETextOverflowPolicy::MultilineEllipsis);
	AddToHorizontalBox(ItemContent, LabelText, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Center);
	PendingDot = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIIcon>(UNorvaSettingsCoreUIIcon::StaticClass(), FName("PendingDot"));
	PendingDot->SetIcon(ENorvaSettingsCoreUIIcon::Dot);
	PendingDot->SetColorRole(ERole::Pending);
	PendingDot->SetSize(8.f);
	AddToHorizontalBox(ItemContent, PendingDot, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Center);
}

// Restyles on each call without comparing, because the icon and the pending dot are set from the
// category in ApplyTheme; only the label text is set here.
void UNorvaSettingsCoreUIRailItem::SetCategory(const FNorvaSettingsCoreUICategory& InCategory)
{
	Category = InCategory;
	if (LabelText)
	{
		LabelText->SetText(Category.Name);
	}
	RefreshTheme();
}

void UNorvaSettingsCoreUIRailItem::SetSelected(bool bInSelected)
{
	if (NorvaSettingsCoreUI::SetIfChanged(bSelected, bInSelected))
	{
		RefreshTheme();
	}
}

void UNorvaSettingsCoreUIRailItem::SetCompact(bool bInCompact)
{
	if (NorvaSettingsCoreUI::SetIfChanged(bCompact, bInCompact))
	{
		RefreshTheme();
	}
}

// A highlighted item looks focused without holding keyboard focus. Under touch neither state
// shows.
bool UNorvaSettingsCoreUIRailItem::ShouldShowFocus() const
{
	return (bFocused || bHighlighted) && !IsUsingTouch();
}

// Derives every visual from the current flags, so it can run at any time and in any order with the
// setters. Sizes are multiplied by the density scale: a compact item at density 1.5 is at least 48
// * 1.5 = 72 high.
void UNorvaSettingsCoreUIRailItem::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& S = View.GetSizes();
	const bool bFocus = ShouldShowFocus();
	const bool bTouch = IsUsingTouch();
	if (HeightBox)
	{
		HeightBox->SetMinDesiredHeight(bCompact ? 48.f * D : D * S.RowHeight);
	}
	if (Background)
	{
		// The first match wins: focus, then selection, then hover. A selected item that gains
		// focus therefore shows the focus fill, and its selection bar is what still marks it as
		// selected.
		FLinearColor Fill = FLinearColor::Transparent;
		if (bFocus)
		{
			Fill = View.GetColor(View.GetFocusedFillRole());
		}
		else if (bSelected)
		{
			Fill = View.GetColor(ERole::SurfaceRaised);
		}
		else if (bHovered && !bTouch)
		{
			Fill = View.GetColor(ERole::HoverFill);
		}
		Background->SetBrush(NorvaSettingsCoreUI::MakeThemeBoxBrush(View, ENorvaSettingsCoreUIRadius::Medium, Fill, FLinearColor::Transparent, 0.f));
		// The brush already carries the fill, and the border multiplies its own colour into it, so
		// white leaves the fill unchanged.
		Background->SetBrushColor(FLinearColor::White);
	}
	if (SelectionBar)
	{
		SelectionBar->SetBrush(bSelected ? FSlateBrush(FSlateRoundedBoxBrush(View.GetColor(ERole::Accent), 2.f * D)) : NorvaSettingsCoreUI::MakeNoBrush());
		SelectionBar->SetBrushColor(FLinearColor::White);
		// The bar has no content, so its padding alone gives it a width: 2 + 2 = 4 units at
		// density 1. Its height comes from filling the overlay, less the slot padding set next.
		SelectionBar->SetPadding(FMargin(2.f * D, 0.f, 2.f * D, 0.f));
		NorvaSettingsCoreUI::SetSlotPadding(SelectionBar, FMargin(0.f, D * S.Space3, 0.f, D * S.Space3));
	}
	if (FocusFrame)
	{
		FocusFrame->SetFocusShown(bFocus);
	}
	const ERole TextRole = bFocus ? View.GetFocusedTextRole(ERole::Text) : (bSelected || bHovered ? ERole::Text : ERole::TextMuted);
	NorvaSettingsCoreUI::StyleText(LabelText, View, ENorvaSettingsCoreUITextRole::Tab, TextRole, 1.f);
	if (IconImage)
	{
		IconImage->SetIcon(Category.Icon);
		IconImage->SetColorRole(TextRole);
		IconImage->SetVisibility(Category.Icon != ENorvaSettingsCoreUIIcon::None ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
	}
	if (PendingDot)
	{
		// Hidden, unlike the Collapsed used for a missing icon, keeps the dot's space, so the
		// label doesn't change width or wrap differently when the pending count moves between 0
		// and 1.
		PendingDot->SetVisibility(Category.PendingCount > 0 ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Hidden);
	}
	if (bTreeBuilt)
	{
		NorvaSettingsCoreUI::SetSlotPadding(ItemContent, FMargin(D * S.Space5, D * S.Space2, D * S.Space4, D * S.Space2));
		NorvaSettingsCoreUI::SetSlotPadding(IconImage, FMargin(0.f, 0.f, D * S.Space4, 0.f));
		NorvaSettingsCoreUI::SetSlotPadding(PendingDot, FMargin(D * S.Space3, 0.f, 0.f, 0.f));
	}
}

void UNorvaSettingsCoreUIRailItem::NativeOnAddedToFocusPath(const FFocusEvent& InFocusEvent)
{
	Super::NativeOnAddedToFocusPath(InFocusEvent);
	// The event goes out only when focus is newly gained; a further call while the item is focused
	// is swallowed. Clearing bFocused on removal is what arms it again.
	if (NorvaSettingsCoreUI::GainEntryFocus(*this, bFocused, InFocusEvent))
	{
		OnItemFocused.Broadcast(this);
	}
}

void UNorvaSettingsCoreUIRailItem::NativeOnRemovedFromFocusPath(const FFocusEvent& InFocusEvent)
{
	Super::NativeOnRemovedFromFocusPath(InFocusEvent);
	bFocused = false;
	RefreshTheme();
}

FReply UNorvaSettingsCoreUIRailItem::NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
	// Accept must be tested before the base class sees the key. A held key's repeats don't count,
	// so one press enters the category once.
	if (NorvaSettingsCoreUI::AcceptEntryKey(*this, InKeyEvent))
	{
		OnItemEntered.Broadcast(this);
		return FReply::Handled();
	}
	return Super::NativeOnKeyDown(InGeometry, InKeyEvent);
}

void UNorvaSettingsCoreUIRailItem::HandleClicked()
{
	// Focus is requested before the click is reported, so that listeners which move focus in
	// response have the last word.
	FocusForPlayer(nullptr, EFocusCause::Mouse);
	OnItemClicked.Broadcast(this);
}

// Right and Next enter the category, and Left stops here. Up and Down use the links set by the
// rail instead of Slate's geometric search, and stop when no target has a Slate widget.
FNavigationReply UNorvaSettingsCoreUIRailItem::NativeOnNavigation(const FGeometry& MyGeometry, const FNavigationEvent& InNavigationEvent,
	const FNavigationReply& InDefaultReply)
{
	switch (InNavigationEvent.GetNavigationType())
	{
	case EUINavigation::Right: OnItemEntered.Broadcast(this); return FNavigationReply::Stop();
	case EUINavigation::Next: OnItemEntered.Broadcast(this); return FNavigationReply::Explicit(nullptr);
	case EUINavigation::Previous: return FNavigationReply::Explicit(nullptr);
	case EUINavigation::Left: return FNavigationReply::Stop();
	case EUINavigation::Up:
	case EUINavigation::Down: break;
	default: return Super::NativeOnNavigation(MyGeometry, InNavigationEvent, InDefaultReply);
	}
	const bool bUp = InNavigationEvent.GetNavigationType() == EUINavigation::Up;
	const bool bWrap = GetThemeView().GetBehaviour().bWrapNavigation;
	UWidget* Target = bUp ? Previous.Get() : Next.Get();
	// Up from the first item reaches the top neighbour even without wrapping; Down from the last
	// item does so only with it. In the middle of the rail the direct neighbour is already set and
	// this is skipped.
	if (!Target && (bUp || bWrap))
	{
		// The widget above the rail comes before the first entry in the wrapping order.
		Target = TopNeighbour.Get();
	}
	// Reached when there is no top neighbour either: Up from the first item goes to the last, and
	// Down from the last goes to the first.
	if (!Target && bWrap)
	{
		Target = bUp ? Last.Get() : First.Get();
		// A lone item is its own first and last, so wrapping would lead back to itself; it stops
		// instead.
		if (Target == this)
		{
			Target = nullptr;
		}
	}
	const TSharedPtr<SWidget> Slate = Target ? Target->GetCachedWidget() : nullptr;
	return Slate ? FNavigationReply::Explicit(Slate) : FNavigationReply::Stop();
}

void UNorvaSettingsCoreUIRail::BuildDefaultWidgetTree()
{
	ItemList = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIList>(UNorvaSettingsCoreUIList::StaticClass(), FName("ItemList"));
	ItemList->FadeRole = ERole::Backdrop;
	WidgetTree->RootWidget = ItemList;
	ItemPanel = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("ItemPanel"));
	ItemList->AddChild(ItemPanel);
}

void UNorvaSettingsCoreUIRail::SetTopNeighbour(UWidget* Widget)
{
	// Kept on the rail as well, because RebuildItems hands it to the items it creates later.
	TopNeighbour = Widget;
	for (UNorvaSettingsCoreUIRailItem* Item : Items)
	{
		if (Item)
		{
			Item->TopNeighbour = Widget;
		}
	}
}

void UNorvaSettingsCoreUIRail::SetCompact(bool bInCompact)
{
	if (NorvaSettingsCoreUI::SetIfChanged(bCompact, bInCompact))
	{
		for (UNorvaSettingsCoreUIRailItem* Item : Items)
		{
			if (Item)
			{
				Item->SetCompact(bCompact);
			}
		}
	}
}

int32 UNorvaSettingsCoreUIRail::IndexOfItem(const UNorvaSettingsCoreUIRailItem* Item) const
{
	for (int32 Index = 0; Index < Items.Num(); ++Index)
	{
		if (Items[Index] == Item)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

void UNorvaSettingsCoreUIRail::RebuildItems()
{
	// Emptied before the panel check, so that without a panel the methods that walk the items find
	// none rather than stale ones.
	Items.Empty();
	if (!ItemPanel)
	{
		return;
	}
	ItemPanel->ClearChildren();
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	// The item delegates hold the rail weakly, so a late event from an item can't reach a
	// destroyed rail.
	TWeakObjectPtr<UNorvaSettingsCoreUIRail> WeakThis(this);
	for (int32 Index = 0; Index < Categories.Num(); ++Index)
	{
		UClass* Class = ItemClass ? ItemClass.Get() : UNorvaSettingsCoreUIRailItem::StaticClass();
		UNorvaSettingsCoreUIRailItem* Item = CreateWidget<UNorvaSettingsCoreUIRailItem>(WidgetTree, Class);
		if (!Item)
		{
			// Stops at the first failure, which keeps item and category indices aligned, though
			// there may then be fewer items than categories.
			break;
		}
		Item->SetOwningPlayerIndex(FMath::Max(OwningPlayerIndex, 0));
		// Written directly because the SetCategory call below restyles anyway; SetCompact would
		// add a second pass.
		Item->bCompact = bCompact;
		Item->SetCategory(Categories[Index]);
		Item->OnItemClicked.AddLambda([WeakThis](UNorvaSettingsCoreUIRailItem* Source) {
			UNorvaSettingsCoreUIRail* Rail = WeakThis.Get();
			// The index is looked up when the event fires, not captured. An item dropped by a
			// later rebuild is no longer in Items, yields INDEX_NONE and is ignored.
			if (const int32 At = Rail ? Rail->IndexOfItem(Source) : INDEX_NONE; At != INDEX_NONE)
			{
				Rail->ChooseCategory(At);
			}
		});
		Item->OnItemFocused.AddLambda([WeakThis](UNorvaSettingsCoreUIRailItem* Source) {
			UNorvaSettingsCoreUIRail* Rail = WeakThis.Get();
			if (const int32 At = Rail ? Rail->IndexOfItem(Source) : INDEX_NONE; At != INDEX_NONE)
			{
				Rail->OnCategoryFocused.Broadcast(At);
			}
		});
		Item->OnItemEntered.AddLambda([WeakThis](UNorvaSettingsCoreUIRailItem* Source) {
			UNorvaSettingsCoreUIRail* Rail = WeakThis.Get();
			if (const int32 At = Rail ? Rail->IndexOfItem(Source) : INDEX_NONE; At != INDEX_NONE)
			{
				Rail->OnCategoryEntered.Broadcast(At);
			}
		});
		// The gap is top padding on every item but the first, so three items have two gaps and
		// none at the ends.
		NorvaSettingsCoreUI::AddToVerticalBox(ItemPanel, Item, FMargin(0.f, Index > 0 ? View.DensityScale * View.GetSizes().RowGap : 0.f, 0.f, 0.f),
			ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Top);
		Items.Add(Item);
	}
	// Linking needs a second pass, since an item's Next and Last don't exist yet while it is being
	// created.
	for (int32 Index = 0; Index < Items.Num(); ++Index)
	{
		UNorvaSettingsCoreUIRailItem* Item = Items[Index];
		Item->Previous = Index > 0 ? Items[Index - 1] : nullptr;
		Item->Next = Index + 1 < Items.Num() ? Items[Index + 1] : nullptr;
		Item->First = Items[0];
		Item->Last = Items.Last();
		Item->TopNeighbour = TopNeighbour;
	}
}

// Updates the existing items in place, which keeps their focus and links. It covers only indices
// present in both lists: one item and three categories refresh just index 0. A changed number of
// categories needs RebuildItems.
void UNorvaSettingsCoreUIRail::RefreshItems()
{
	for (int32 Index = 0; Index < FMath::Min(Items.Num(), Categories.Num()); ++Index)
	{
		Items[Index]->SetCategory(Categories[Index]);
	}
}

void UNorvaSettingsCoreUIRail::RefreshSelection()
{
	for (int32 Index = 0; Index < Items.Num(); ++Index)
	{
		// While searching no item is marked, but Selected itself is kept, so the mark returns to
		// the same category when the search ends.
		Items[Index]->SetSelected(Index == Selected && !bSearching);
	}
	if (UWidget* Item = GetSelectedItem(); Item && ItemList)
	{
		ItemList->ScrollWidgetIntoView(Item, false, EDescendantScrollDestination::IntoView, 0.f);
	}
}

// Null when the selected index has no item, as with an empty rail or before the items are built.
UWidget* UNorvaSettingsCoreUIRail::GetSelectedItem() const
{
	return Items.IsValidIndex(Selected) ? Items[Selected] : nullptr;
}
