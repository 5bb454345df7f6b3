/*
 * Finds the on-screen widget a guide step points at and describes where it is, what to dim around
 * it and which label and hint go with it. A target is a path of parts, tried from the last to the
 * first. For each part, FindPartWidget looks in the open screen and DescribeWidget turns the
 * widget into a rectangle, or into a scroll direction when it lies outside its scroll box.
 * Positions come from geometry cached by an earlier layout, so a widget that has not been laid out
 * yet cannot be described.
 */
#include "Guide/NorvaLabWidgetPathTarget.h"

#include "Blueprint/WidgetTree.h"
#include "Components/PanelWidget.h"
#include "Components/Panels.h"
#include "Components/SlotBase.h"
#include "Components/TextBlock.h"
#include "Engine/LocalPlayer.h"
#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "Menus/NorvaLabMenuScreens.h"
#include "Navigation/NorvaSettingsCoreUICategoryNav.h"
#include "Navigation/NorvaSettingsCoreUIRail.h"
#include "Navigation/NorvaSettingsCoreUITabStrip.h"
#include "Navigation/NorvaSettingsCoreUITiles.h"
#include "Screens/Category/NorvaSettingsCoreUICategoryScreen.h"
#include "Screens/NorvaSettingsCoreUIDialog.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Templates/NorvaSettingsCoreUITemplate.h"
#include "Widgets/NorvaSettingsCoreUIPrompt.h"
#include "Widgets/NorvaSettingsCoreUIPromptBar.h"
#include "Widgets/NorvaSettingsCoreUIRow.h"

namespace
{
/** Parents before children; a nested user widget is followed by the widgets of its own tree. */
void AppendWidgetAndBelow(UWidget* Widget, TArray<UWidget*>& OutWidgets)
{
	if (!Widget)
	{
		return;
	}
	OutWidgets.Add(Widget);
	// A user widget is not a panel, so its content is reached through its own widget tree and not
	// through child slots.
	if (const UUserWidget* User = Cast<UUserWidget>(Widget))
	{
		if (User->WidgetTree)
		{
			AppendWidgetAndBelow(User->WidgetTree->RootWidget, OutWidgets);
		}
	}
	else if (const UPanelWidget* Panel = Cast<UPanelWidget>(Widget))
	{
		for (int32 Index = 0; Index < Panel->GetChildrenCount(); ++Index)
		{
			AppendWidgetAndBelow(Panel->GetChildAt(Index), OutWidgets);
		}
	}
}

/** Every widget of a user widget's tree (not the user widget itself). */
TArray<UWidget*> GetAllWidgets(const UUserWidget* User)
{
	TArray<UWidget*> Widgets;
	if (User && User->WidgetTree)
	{
		AppendWidgetAndBelow(User->WidgetTree->RootWidget, Widgets);
	}
	return Widgets;
}

int32 FindEntryIndex(const UNorvaLabMenuListScreen& Menu, FName Id)
{
	// Gives INDEX_NONE for an unknown id, so callers check the index before using it.
	return Menu.GetEntries().IndexOfByPredicate([Id](const FNorvaLabMenuEntry& Entry) { return Entry.Id == Id; });
}

int32 FindCategoryIndex(const UNorvaSettingsCoreUICategoryScreen& Screen, FName Id)
{
	return Screen.Categories.IndexOfByPredicate([Id](const FNorvaSettingsCoreUICategory& Category) { return Category.Id == Id; });
}

/** The navigation widget's one-entry-per-category list, for the kinds that keep one. */
TArray<UWidget*> GetNavigationItems(const UNorvaSettingsCoreUICategoryNav& Navigation)
{
	// A navigation kind not handled here gives an empty list, and FindCategoryWidget then falls
	// back to focusable widgets.
	TArray<UWidget*> Items;
	if (const UNorvaSettingsCoreUITabStrip* Strip = Cast<UNorvaSettingsCoreUITabStrip>(&Navigation))
	{
		for (UNorvaSettingsCoreUITab* Tab : Strip->Tabs)
		{
			Items.Add(Tab);
		}
	}
	else if (const UNorvaSettingsCoreUIRail* Rail = Cast<UNorvaSettingsCoreUIRail>(&Navigation))
	{
		for (UNorvaSettingsCoreUIRailItem* Item : Rail->Items)
		{
			Items.Add(Item);
		}
	}
	else if (const UNorvaSettingsCoreUITiles* Tiles = Cast<UNorvaSettingsCoreUITiles>(&Navigation))
	{
		for (UNorvaSettingsCoreUITile* Tile : Tiles->Tiles)
		{
			Items.Add(Tile);
		}
	}
	return Items;
}

UWidget* FindCategoryWidget(const UNorvaSettingsCoreUICategoryScreen& Screen, FName Id)
{
	const int32 Index = FindCategoryIndex(Screen, Id);
	UNorvaSettingsCoreUICategoryNav* Navigation = Screen.ActiveNavigation;
	// Nothing is returned while the navigation is hidden, so ResolveParts can go back to an
	// earlier part.
	if (Index == INDEX_NONE || !Navigation || !IsWidgetShown(Navigation))
	{
		return nullptr;
	}
	const int32 Count = Screen.Categories.Num();
	const TArray<UWidget*> Items = GetNavigationItems(*Navigation);
	// Items are matched to categories by position, which holds only if there is exactly one item
	// per category. With 5 categories and 5 tabs, category index 2 is tab 2; with any other number
	// of tabs the index could name the wrong one.
	if (Items.Num() == Count)
	{
		return Items[Index];
	}
	// The second attempt applies the same count rule to the focusable framework widgets inside the
	// navigation.
	TArray<UWidget*> Focusable;
	for (UWidget* Widget : GetAllWidgets(Navigation))
	{
		const UNorvaSettingsCoreUIUserWidget* Framework = Cast<UNorvaSettingsCoreUIUserWidget>(Widget);
		if (Framework && Framework->IsFocusable())
		{
			Focusable.Add(Widget);
		}
	}
	// If this count differs too, the whole navigation is the target: less exact, but it does not
	// point at a wrong category.
	return Focusable.Num() == Count ? Focusable[Index] : Navigation;
}

UWidget* FindRowWidget(const UNorvaSettingsCoreUIScreen& Screen, FName Id)
{
	if (const UNorvaSettingsCoreUICategoryScreen* Category = Cast<UNorvaSettingsCoreUICategoryScreen>(&Screen))
	{
		if (UNorvaSettingsCoreUIRow* Row = Category->FindRow(Id))
		{
			// A row the category screen knows but does not show ends the search here, without
			// trying the tree walk below.
			return IsWidgetShown(Row) ? Row : nullptr;
		}
	}
	// Other screens, and rows FindRow does not know, are searched in tree order; the first row
	// with the id wins.
	for (UWidget* Widget : GetAllWidgets(&Screen))
	{
		const UNorvaSettingsCoreUIRow* Row = Cast<UNorvaSettingsCoreUIRow>(Widget);
		if (Row && Row->GetRowItem() == Id)
		{
			return Widget;
		}
	}
	return nullptr;
}

UWidget* FindPromptWidget(const UNorvaSettingsCoreUIScreen& Screen, FName Id)
{
	for (UWidget* Widget : GetAllWidgets(&Screen))
	{
		const UNorvaSettingsCoreUIPromptBar* Bar = Cast<UNorvaSettingsCoreUIPromptBar>(Widget);
		// Hidden bars are passed over, so a shown bar with the same prompt can still be found.
		if (!Bar || !IsWidgetShown(Bar))
		{
			continue;
		}
		if (UNorvaSettingsCoreUIPrompt* Prompt = Bar->FindPrompt(Id))
		{
			return Prompt;
		}
	}
	return nullptr;
}

// A null widget counts as collapsed, so it adds no height. A Hidden widget does not, because it
// still takes up layout space.
bool IsCollapsed(const UWidget* Widget) { return !Widget || Widget->GetVisibility() == ESlateVisibility::Collapsed; }

FMargin GetSlotPadding(const UWidget* Widget)
{
	// A slot that is not a UPaddedPanelSlot counts as having no padding.
	const UPaddedPanelSlot* Slot = Widget ? Cast<UPaddedPanelSlot>(Widget->Slot) : nullptr;
	return Slot ? Slot->Padding : FMargin();
}

/** The space a widget takes in a vertical list: its desired height and vertical padding, nothing when collapsed. */
double GetStackedHeight(const UWidget* Widget)
{
	if (IsCollapsed(Widget))
	{
		return 0.0;
	}
	const FMargin Padding = GetSlotPadding(Widget);
	// A desired height of 40 with padding of 4 above and 8 below gives 52.
	return Widget->GetDesiredSize().Y + Padding.Top + Padding.Bottom;
}

/** Adds the heights of the widgets before Child in Panel. */
double SumHeightsBefore(const UPanelWidget& Panel, const UWidget* Child)
{
	double Sum = 0.0;
	for (int32 Index = 0; Index < Panel.GetChildrenCount(); ++Index)
	{
		const UWidget* Sibling = Panel.GetChildAt(Index);
		// Child's own height and padding are left out. If Child is not in Panel, the sum covers
		// all of its children.
		if (Sibling == Child)
		{
			break;
		}
		Sum += GetStackedHeight(Sibling);
	}
	return Sum;
}

/** The first framework row in the focus path, depth first through panels and into user widgets. */
UNorvaSettingsCoreUIRow* FindFocusedRow(UWidget* Widget)
{
	if (!Widget)
	{
		return nullptr;
	}
	// The row is tested before its own tree is searched, so an outer focused row wins over one
	// nested inside it.
	if (UNorvaSettingsCoreUIRow* Row = Cast<UNorvaSettingsCoreUIRow>(Widget))
	{
		if (Row->bHasFocus)
		{
			return Row;
		}
	}
	if (const UUserWidget* User = Cast<UUserWidget>(Widget))
	{
		return User->WidgetTree ? FindFocusedRow(User->WidgetTree->RootWidget) : nullptr;
	}
	if (const UPanelWidget* Panel = Cast<UPanelWidget>(Widget))
	{
		for (int32 Index = 0; Index < Panel->GetChildrenCount(); ++Index)
		{
			if (UNorvaSettingsCoreUIRow* Found = FindFocusedRow(Panel->GetChildAt(Index)))
			{
				return Found;
			}
		}
	}
	return nullptr;
}

/** The rectangles of a widget's visible icons and of its texts as far as the text reaches. */
void AppendContentRects(const UUserWidget* Owner, TArray<FSlateRect>& OutRects)
{
	for (const UWidget* Widget : GetAllWidgets(Owner))
	{
		if (!IsWidgetShown(Widget))
		{
			continue;
		}
		FSlateRect Rect;
		if (Cast<UNorvaSettingsCoreUIIcon>(Widget))
		{
			if (GetAbsoluteRect(Widget, Rect))
			{
				OutRects.Add(Rect);
			}
			// An icon counts with its whole rectangle, and the text handling below does not apply
			// to it.
			continue;
		}
		const UTextBlock* Text = Cast<UTextBlock>(Widget);
		if (!Text || Text->GetText().IsEmpty())
		{
			continue;
		}
		const FGeometry& Geometry = Text->GetCachedGeometry();
		const FVector2D Size = Geometry.GetLocalSize();
		if (Size.X <= 0.0 || Size.Y <= 0.0)
		{
			continue;
		}
		// A text block can be wider than its words, so the rectangle is narrowed to the desired
		// width, capped at the block's own. In a block 300 wide with 100 of text, centred text
		// covers 100 to 200, right-aligned text 200 to 300, and other text 0 to 100.
		const double Width = FMath::Min(Text->GetDesiredSize().X, Size.X);
		double Shift = 0.0;
		if (Text->Justification == ETextJustify::Center)
		{
			Shift = (Size.X - Width) * 0.5;
		}
		else if (Text->Justification == ETextJustify::Right)
		{
			Shift = Size.X - Width;
		}
		const FVector2D TopLeft = Geometry.LocalToAbsolute(FVector2D(Shift, 0.0));
		const FVector2D BottomRight = Geometry.LocalToAbsolute(FVector2D(Shift + Width, Size.Y));
		OutRects.Add(FSlateRect(float(TopLeft.X), float(TopLeft.Y), float(BottomRight.X), float(BottomRight.Y)));
	}
}
} // namespace

bool UNorvaLabWidgetPathTarget::Resolve(const FNorvaLabConditionContext& Context, FNorvaLabTargetPlacement& OutPlacement) const
{
	return ResolveParts(Parts, Context.Player, OutPlacement);
}

bool UNorvaLabWidgetPathTarget::ResolveParts(const TArray<FNorvaLabWidgetPart>& InParts, const TWeakObjectPtr<ULocalPlayer>& Player,
	FNorvaLabTargetPlacement& OutPlacement)
{
	const ULocalPlayer* LocalPlayer = Player.Get();
	// Without a player or parts OutPlacement is left untouched, hint included.
	if (!LocalPlayer || InParts.Num() == 0)
	{
		return false;
	}
	// From the real target back to the first step towards it: the deepest part on screen wins.
	for (int32 Index = InParts.Num() - 1; Index >= 0; --Index)
	{
		const FNorvaLabWidgetPart& Part = InParts[Index];
		UWidget* Widget = FindPartWidget(Part, LocalPlayer);
		// A failed DescribeWidget has written nothing to OutPlacement, so the next part starts
		// from the same state.
		if (!Widget || !DescribeWidget(Widget, OutPlacement))
		{
			continue;
		}
		FNorvaLabInterfacePlacement& Interface = OutPlacement.InterfacePlacement;
		// A row scrolled out of view gets the scroll pointer, never a dim with no hole.
		Interface.bDim = Part.bDim && !Interface.bClipped && GetPartDimRect(Part, LocalPlayer, Interface.DimRect);
		OutPlacement.Label = Part.Label.IsEmpty() ? GetPartLabel(Part, LocalPlayer, Widget) : Part.Label;
		// The hint belongs to a step on the way. With three parts and the last one not on screen,
		// the second part's widget is marked and its hint shown; once the last part is found the
		// hint is empty.
		OutPlacement.Hint = Index != InParts.Num() - 1 ? Part.Hint : FText::GetEmpty();
		return true;
	}
	OutPlacement.Kind = ENorvaLabTargetKind::None;
	// With no part on screen there is nothing to mark, but the first part's hint still tells the
	// player how to begin, even though the result is false.
	OutPlacement.Hint = InParts[0].Hint;
	return false;
}

UNorvaSettingsCoreUIScreen* FindOpenScreen(const FNorvaLabWidgetPart& Part, const ULocalPlayer* Player)
{
	// A class nobody loaded has no screen open: resolving runs every frame and must not load.
	UClass* ScreenClass = Part.Screen.Get();
	const UNorvaSettingsCoreUIStackSubsystem* Stack = UNorvaSettingsCoreUIStackSubsystem::Get(Player);
	if (!ScreenClass || !Stack)
	{
		return nullptr;
	}
	const TArray<UNorvaSettingsCoreUIScreen*> Screens = Stack->GetScreens();
	// Searched from the end, so of several matching screens the last listed one wins. IsA also
	// accepts subclasses of the part's class.
	for (int32 Index = Screens.Num() - 1; Index >= 0; --Index)
	{
		UNorvaSettingsCoreUIScreen* Screen = Screens[Index];
		if (Screen && Screen->IsA(ScreenClass) && IsWidgetShown(Screen))
		{
			return Screen;
		}
	}
	return nullptr;
}

UWidget* FindPartWidget(const FNorvaLabWidgetPart& Part, const ULocalPlayer* Player)
{
	UNorvaSettingsCoreUIScreen* Screen = FindOpenScreen(Part, Player);
	if (!Screen)
	{
		return nullptr;
	}
	UWidget* Found = nullptr;
	switch (Part.Kind)
	{
	case ENorvaLabWidgetPartKind::Part:
		// FindWidget searches the screen's own tree, so a name inside a nested user widget is not
		// found this way.
		Found = Screen->WidgetTree ? Screen->WidgetTree->FindWidget(Part.Name) : nullptr;
		break;
	case ENorvaLabWidgetPartKind::MenuEntry:
		if (const UNorvaLabMenuListScreen* Menu = Cast<UNorvaLabMenuListScreen>(Screen))
		{
			const int32 Index = FindEntryIndex(*Menu, Part.Name);
			// Entries and entry widgets are separate lists joined by index. IsValidIndex covers
			// both an unknown id and an entry that has no widget yet.
			Found = Menu->GetEntryWidgets().IsValidIndex(Index) ? Menu->GetEntryWidgets()[Index] : nullptr;
		}
		break;
	case ENorvaLabWidgetPartKind::Category:
		if (const UNorvaSettingsCoreUICategoryScreen* Category = Cast<UNorvaSettingsCoreUICategoryScreen>(Screen))
		{
			Found = FindCategoryWidget(*Category, Part.Name);
		}
		break;
	case ENorvaLabWidgetPartKind::Row:
		Found = FindRowWidget(*Screen, Part.Name);
		break;
	case ENorvaLabWidgetPartKind::Prompt:
		Found = FindPromptWidget(*Screen, Part.Name);
		break;
	}
	// The lookups above may return null or a hidden widget; this one check turns both into not
	// found.
	return IsWidgetShown(Found) ? Found : nullptr;
}

bool IsWidgetShown(const UWidget* Widget)
{
	if (!Widget || !Widget->GetCachedWidget())
	{
		return false;
	}
	// A widget can be visible itself and still sit in a collapsed panel, so its parents are
	// checked as well. GetParent ends at the root of the widget's own tree, so a user widget
	// around that tree is not tested here.
	for (const UWidget* Current = Widget; Current; Current = Current->GetParent())
	{
		const TSharedPtr<SWidget> Live = Current->GetCachedWidget();
		if (!Live || !Live->GetVisibility().IsVisible())
		{
			return false;
		}
	}
	return true;
}

bool DescribeWidget(const UWidget* Widget, FNorvaLabTargetPlacement& OutPlacement)
{
	if (!Widget)
	{
		return false;
	}
	FNorvaLabInterfacePlacement& Interface = OutPlacement.InterfacePlacement;
	const UWidget* Child = Widget;
	UScrollBox* Scroll = nullptr;
	// Climbs to the nearest scroll box, across user widget borders. Child ends up as the ancestor
	// directly inside that box, or the widget itself.
	for (UWidget* Parent = GetParentAcrossUserWidgets(Widget); Parent; Parent = GetParentAcrossUserWidgets(Parent))
	{
		Scroll = Cast<UScrollBox>(Parent);
		if (Scroll)
		{
			break;
		}
		Child = Parent;
	}
	const double ViewHeight = Scroll ? Scroll->GetCachedGeometry().GetLocalSize().Y : 0.0;
	// Before its first layout the scroll box has no height, so the scroll test is skipped.
	if (Scroll && ViewHeight > 0.0)
	{
		// The position is added up from desired sizes, because cached geometry may be out of date
		// for a widget scrolled out of view and no longer painted.
		double Top = SumHeightsBefore(*Scroll, Child);
		double Height = Child->GetDesiredSize().Y;
		if (Widget != Child)
		{
			// Down through the vertical boxes between the scroll box's child and the target.
			for (const UWidget* Current = Widget; Current && Current != Child; Current = GetParentAcrossUserWidgets(Current))
			{
				if (const UVerticalBox* Box = Cast<UVerticalBox>(Current->GetParent()))
				{
					Top += SumHeightsBefore(*Box, Current) + GetSlotPadding(Current).Top;
				}
			}
			Height = Widget->GetDesiredSize().Y;
		}
		const double Offset = Scroll->GetScrollOffset();
		// With a view height of 400 and an offset of 100, a widget at Top 520 is below, as 520 >=
		// 499. One at 50 with height 40 is above, as 90 <= 101. One at 480 is partly in view and
		// goes on to the normal path. The 1.0 treats a sliver of up to one unit as out of view.
		const bool bBelow = Top >= ViewHeight + Offset - 1.0;
		if (bBelow || Top + Height <= Offset + 1.0)
		{
			OutPlacement.Kind = ENorvaLabTargetKind::Interface;
			Interface.bClipped = true;
			Interface.bBelow = bBelow;
			GetAbsoluteRect(Scroll, Interface.ScrollRect);
			// The focused row and the rectangles of its icons and texts go along with the scroll
			// box's rectangle. Interface.Rect is not set on this path, so readers must check
			// bClipped first.
			const UNorvaSettingsCoreUIRow* Focused = FindFocusedRow(Scroll);
			FSlateRect FocusedRect;
			Interface.bHasFocusedRow = Focused && GetAbsoluteRect(Focused, FocusedRect);
			if (Interface.bHasFocusedRow)
			{
				Interface.FocusedRowRect = FocusedRect;
				AppendContentRects(Focused, Interface.ContentRects);
			}
			return true;
		}
	}
	FSlateRect Rect;
	if (!GetAbsoluteRect(Widget, Rect))
	{
		return false;
	}
	OutPlacement.Kind = ENorvaLabTargetKind::Interface;
	Interface.Rect = Rect;
	Interface.AnchorOffset = 0.f;
	return true;
}

bool GetPartDimRect(const FNorvaLabWidgetPart& Part, const ULocalPlayer* Player, FSlateRect& OutRect)
{
	const UNorvaSettingsCoreUIScreen* Screen = FindOpenScreen(Part, Player);
	// A dialog gets no dim at all, and neither does a part whose screen is not open.
	if (!Screen || Screen->IsA<UNorvaSettingsCoreUIDialog>())
	{
		return false;
	}
	if (const UNorvaSettingsCoreUICategoryScreen* Category = Cast<UNorvaSettingsCoreUICategoryScreen>(Screen))
	{
		if (Category->Template)
		{
			TArray<UWidget*> PartWidgets;
			Category->Template->CollectPartWidgets(PartWidgets);
			bool bAny = false;
			FSlateRect Union;
			for (const UWidget* PartWidget : PartWidgets)
			{
				FSlateRect Rect;
				if (GetAbsoluteRect(PartWidget, Rect))
				{
					// The first rectangle replaces Union instead of being merged, so the default
					// value does not stretch the result. Parts without a size are skipped.
					Union = bAny ? Union.Expand(Rect) : Rect;
					bAny = true;
				}
			}
			if (bAny)
			{
				OutRect = Union;
				return true;
			}
		}
	}
	// Used for other screens, and for a category screen whose template gave no usable rectangle.
	return GetAbsoluteRect(Screen, OutRect);
}

FText GetPartLabel(const FNorvaLabWidgetPart& Part, const ULocalPlayer* Player, const UWidget* Widget)
{
	// A row names itself whatever the part's kind; the other kinds look up the label by id in the
	// screen's data.
	if (const UNorvaSettingsCoreUIRow* Row = Cast<UNorvaSettingsCoreUIRow>(Widget))
	{
		return Row->GetRowName();
	}
	const UNorvaSettingsCoreUIScreen* Screen = FindOpenScreen(Part, Player);
	if (Part.Kind == ENorvaLabWidgetPartKind::MenuEntry)
	{
		if (const UNorvaLabMenuListScreen* Menu = Cast<UNorvaLabMenuListScreen>(Screen))
		{
			const int32 Index = FindEntryIndex(*Menu, Part.Name);
			return Menu->GetEntries().IsValidIndex(Index) ? Menu->GetEntries()[Index].Label : FText::GetEmpty();
		}
	}
	if (Part.Kind == ENorvaLabWidgetPartKind::Category)
	{
		if (const UNorvaSettingsCoreUICategoryScreen* Category = Cast<UNorvaSettingsCoreUICategoryScreen>(Screen))
		{
			const int32 Index = FindCategoryIndex(*Category, Part.Name);
			return Category->Categories.IsValidIndex(Index) ? Category->Categories[Index].Name : FText::GetEmpty();
		}
	}
	return FText::GetEmpty();
}

bool GetAbsoluteRect(const UWidget* Widget, FSlateRect& OutRect)
{
	if (!Widget)
	{
		return false;
	}
	const FGeometry& Geometry = Widget->GetCachedGeometry();
	const FVector2D Size = Geometry.GetLocalSize();
	// A zero size means the widget has not been laid out or takes no space. OutRect then keeps its
	// old value, so callers go by the result.
	if (Size.X <= 0.0 || Size.Y <= 0.0)
	{
		return false;
	}
	// Both corners go through LocalToAbsolute, so the rectangle includes the scale as well as the
	// position.
	const FVector2D TopLeft = Geometry.LocalToAbsolute(FVector2D(0.0, 0.0));
	const FVector2D BottomRight = Geometry.LocalToAbsolute(Size);
	OutRect = FSlateRect(float(TopLeft.X), float(TopLeft.Y), float(BottomRight.X), float(BottomRight.Y));
	return true;
}

UWidget* GetParentAcrossUserWidgets(const UWidget* Widget)
{
	if (!Widget)
	{
		return nullptr;
	}
	if (UPanelWidget* Parent = Widget->GetParent())
	{
		return Parent;
	}
	// The root of a user widget has no parent panel. Its outer is the widget tree and that tree's
	// outer is the user widget, which is how the climb crosses the border. Null means the top is
	// reached.
	const UWidgetTree* Tree = Cast<UWidgetTree>(Widget->GetOuter());
	return Tree ? Cast<UUserWidget>(Tree->GetOuter()) : nullptr;
}
