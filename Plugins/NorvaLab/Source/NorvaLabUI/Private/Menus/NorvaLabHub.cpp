/*
 * Builds a hub screen with a grid of product tiles above a row of shared action buttons, and links
 * the two for directional navigation. OnShown fills the tiles, then the row, then hooks
 * navigation, an order that matters because the hook points the row's buttons up at a tile.
 * Products and the tiles match by index, so the index a tile reports finds the product to open.
 * Focusing or choosing a tile writes FocusedTile, which the row's Up rule and the focus target
 * read. A product change is applied on a later tick and rebuilds the tiles but not the shared row.
 */
#include "Menus/NorvaLabHub.h"

#include "Blueprint/WidgetTree.h"
#include "Components/HorizontalBox.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/Overlay.h"
#include "Components/OverlaySlot.h"
#include "Components/SizeBox.h"
#include "Components/VerticalBox.h"
#include "Components/VerticalBoxSlot.h"
#include "Containers/Ticker.h"
#include "Engine/LocalPlayer.h"
#include "Menus/NorvaLabMenuDefinition.h"
#include "Menus/NorvaLabMenuSubsystem.h"
#include "Products/NorvaLabProduct.h"
#include "Products/NorvaLabProductSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIBackdrop.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIPromptBar.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Templates/NorvaSettingsCoreUITemplate.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

#define LOCTEXT_NAMESPACE "NorvaLabHub"

using ERole = ENorvaSettingsCoreUIColorRole;
using ETextRole = ENorvaSettingsCoreUITextRole;

namespace
{
template <class T>
T* Construct(UWidgetTree* Tree, const TCHAR* Name)
{
	return Tree->ConstructWidget<T>(T::StaticClass(), FName(Name));
}

/** The icon whose name is the product's category; None when no icon has that name. */
ENorvaSettingsCoreUIIcon IconNamed(FName Category)
{
	const UEnum* Icons = StaticEnum<ENorvaSettingsCoreUIIcon>();
	if (!Icons || Category.IsNone())
	{
		return ENorvaSettingsCoreUIIcon::None;
	}
	const FString Name = Category.ToString();
	for (int32 Index = 0; Index < Icons->NumEnums(); ++Index)
	{
		// FString's == ignores case, so a category "guide" would match an enumerator named Guide.
		// Hidden enumerators never match.
		if (!Icons->IsHiddenByIndex(Index) && Icons->GetNameStringByIndex(Index) == Name)
		{
			return static_cast<ENorvaSettingsCoreUIIcon>(Icons->GetValueByIndex(Index));
		}
	}
	return ENorvaSettingsCoreUIIcon::None;
}
} // namespace

// Adds a progress line to the column that holds the summary, found by going up two parents from
// SummaryText. If the parent class nests the summary differently, the line is missing or lands in
// another panel. With no such column ProgressText is not set here, and ApplyTheme then skips its
// part.
void UNorvaLabHubTile::BuildDefaultWidgetTree()
{
	Super::BuildDefaultWidgetTree();
	UWidget* SummaryParent = SummaryText ? SummaryText->GetParent() : nullptr;
	UPanelWidget* Column = SummaryParent ? SummaryParent->GetParent() : nullptr;
	if (!Column)
	{
		return;
	}
	UNorvaSettingsCoreUIText* Progress = Construct<UNorvaSettingsCoreUIText>(WidgetTree, TEXT("ProgressText"));
	Progress->SetTextOverflowPolicy(ETextOverflowPolicy::Ellipsis);
	Progress->SetClipping(EWidgetClipping::OnDemand);
	Column->AddChild(Progress);
	ProgressText = Progress;
}

// Copies ProgressValue into the text widget as well as styling it, so code that changes
// ProgressValue has to refresh the theme afterwards, as RebuildTiles does.
void UNorvaLabHubTile::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	Super::ApplyTheme(View);
	if (!ProgressText)
	{
		return;
	}
	NorvaSettingsCoreUI::StyleText(ProgressText, View, ETextRole::Caption, ShouldShowFocus() ? View.GetFocusedTextRole(ERole::Text) : ERole::Text);
	ProgressText->SetText(ProgressValue);
	// Collapsed takes up no layout space, which agrees with the zero GetExtraHeight returns for an
	// empty value.
	ProgressText->SetVisibility(ProgressValue.IsEmpty() ? ESlateVisibility::Collapsed : ESlateVisibility::SelfHitTestInvisible);
	if (UVerticalBoxSlot* Slot = Cast<UVerticalBoxSlot>(ProgressText->Slot))
	{
		Slot->SetPadding(FMargin(0.f, View.GetSizes().Space2 * View.DensityScale, 0.f, 0.f));
	}
}

// Height the progress line adds to the tile: one caption line plus the gap ApplyTheme sets above
// it. Keep the two gap formulas equal, or the tile's height no longer fits its content. With
// Space2 at 8 and a density of 1.5 the gap is 12 in both places.
float UNorvaLabHubTile::GetExtraHeight() const
{
	if (ProgressValue.IsEmpty())
	{
		return 0.f;
	}
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	return NorvaSettingsCoreUI::GetLinesHeight(View.GetFont(ETextRole::Caption), View.GetTextStyle(ETextRole::Caption).LineHeight, 1)
		+ View.GetSizes().Space2 * View.DensityScale;
}

// RebuildTiles casts the tiles to this class to hand them their progress text; tiles of another
// class would fail the cast and show none.
UNorvaLabHubTiles::UNorvaLabHubTiles() { TileClass = UNorvaLabHubTile::StaticClass(); }

void UNorvaLabHub::BuildDefaultWidgetTree()
{
	UOverlay* Root = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass());
	WidgetTree->RootWidget = Root;

	// An overlay draws its children in the order they are added, so the backdrop goes in first to
	// lie behind the title, tiles and prompts.
	Backdrop = Construct<UNorvaSettingsCoreUIBackdrop>(WidgetTree, TEXT("Backdrop"));
	Backdrop->SetMode(ENorvaSettingsCoreUIBackdropMode::Dim);
	if (UOverlaySlot* Slot = Root->AddChildToOverlay(Backdrop))
	{
		Slot->SetHorizontalAlignment(HAlign_Fill);
		Slot->SetVerticalAlignment(VAlign_Fill);
	}
	TitleText = Construct<UNorvaSettingsCoreUIText>(WidgetTree, TEXT("TitleText"));
	if (UOverlaySlot* Slot = Root->AddChildToOverlay(TitleText))
	{
		Slot->SetHorizontalAlignment(HAlign_Left);
		Slot->SetVerticalAlignment(VAlign_Top);
	}
	UVerticalBox* Middle = Construct<UVerticalBox>(WidgetTree, TEXT("Middle"));
	if (UOverlaySlot* Slot = Root->AddChildToOverlay(Middle))
	{
		Slot->SetHorizontalAlignment(HAlign_Center);
		Slot->SetVerticalAlignment(VAlign_Center);
	}
	ProductTiles = Construct<UNorvaLabHubTiles>(WidgetTree, TEXT("ProductTiles"));
	NorvaSettingsCoreUI::AddToVerticalBox(Middle, ProductTiles, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Center, VAlign_Fill);
	SharedRow = Construct<UHorizontalBox>(WidgetTree, TEXT("SharedRow"));
	NorvaSettingsCoreUI::AddToVerticalBox(Middle, SharedRow, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Center, VAlign_Fill);
	PromptBar = Construct<UNorvaSettingsCoreUIPromptBar>(WidgetTree, TEXT("PromptBar"));
	if (UOverlaySlot* Slot = Root->AddChildToOverlay(PromptBar))
	{
		Slot->SetHorizontalAlignment(HAlign_Right);
		Slot->SetVerticalAlignment(VAlign_Bottom);
	}
}

void UNorvaLabHub::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	Super::ApplyTheme(View);
	NorvaSettingsCoreUI::StyleText(TitleText, View, ETextRole::Display, ERole::Text);
	// Without bTreeBuilt only the title's text style is applied and the slot paddings stay as they
	// are.
	if (!bTreeBuilt)
	{
		return;
	}
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	const float D = View.DensityScale;
	NorvaSettingsCoreUI::SetSlotPadding(TitleText, FMargin(Sizes.ScreenMargin.Left, Sizes.ScreenMargin.Top, 0.f, 0.f));
	NorvaSettingsCoreUI::SetSlotPadding(PromptBar, FMargin(0.f, 0.f, Sizes.ScreenMargin.Right, Sizes.ScreenMargin.Bottom));
	NorvaSettingsCoreUI::SetSlotPadding(SharedRow, FMargin(0.f, Sizes.Space7 * D, 0.f, 0.f));
	// Starts at 1 because the gap is each button's left padding: four buttons get three gaps, and
	// the first one adds no offset that would push the centred row sideways.
	for (int32 Index = 1; Index < SharedButtons.Num(); ++Index)
	{
		NorvaSettingsCoreUI::SetSlotPadding(SharedButtons[Index], FMargin(Sizes.Space4 * D, 0.f, 0.f, 0.f));
	}
}

void UNorvaLabHub::OnShown()
{
	Super::OnShown();
	// Once the hub has been set up, a repeated call runs only the parent's part, so the tiles and
	// buttons are not built again.
	if (bShown)
	{
		return;
	}
	bShown = true;
	if (TitleText)
	{
		UNorvaLabMenuSubsystem* Menus = UNorvaLabMenuSubsystem::Get(GetOwningLocalPlayerOfWidget());
		const UNorvaLabMenuDefinition* Definition = Menus ? Menus->GetMenuDefinition() : UNorvaLabMenuSubsystem::LoadMenuDefinition();
		TitleText->SetText(Definition ? Definition->GetTitle() : FText::GetEmpty());
	}
	RebuildTiles();
	RebuildSharedRow();
	HookTileNavigation();
	// A valid handle means the hub already listens; adding a second binding would lose the first
	// handle, and BeginDestroy could then not remove it.
	if (!ProductsChangedHandle.IsValid())
	{
		ProductsChangedHandle = NorvaLab::OnProductsChanged().AddUObject(this, &UNorvaLabHub::HandleProductsChanged);
	}
	if (PromptBar)
	{
		PromptBar->SetOwningPlayerIndex(OwningPlayerIndex);
		FNorvaSettingsCoreUIPromptEntry Select;
		Select.Id = FName("Select");
		Select.GamepadKey = EKeys::Virtual_Gamepad_Accept;
		Select.KeyboardKey = EKeys::Enter;
		Select.Label = LOCTEXT("Select", "Select");
		Select.bEnabled = true;
		PromptBar->SetPrompts({Select});
	}
	// Comes last because ApplyTheme sets the gaps between the shared buttons, which exist only
	// after RebuildSharedRow.
	RefreshTheme();
}

void UNorvaLabHub::BeginDestroy()
{
	if (ProductsChangedHandle.IsValid())
	{
		NorvaLab::OnProductsChanged().Remove(ProductsChangedHandle);
		ProductsChangedHandle.Reset();
	}
	Super::BeginDestroy();
}

// Gathers a burst of change events into one rebuild: the first schedules a tick and sets the flag,
// and further ones return until ApplyProductsChange clears it.
void UNorvaLabHub::HandleProductsChanged()
{
	if (bProductsChangePending)
	{
		return;
	}
	bProductsChangePending = true;
	// The product subsystem makes its new instances in its own handler of the same event, which may run after this one.
	FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateWeakLambda(this, [this](float) {
		ApplyProductsChange();
		// Returning false removes the ticker after one run. The weak lambda does not run at all if
		// the hub is gone by then.
		return false;
	}));
}

void UNorvaLabHub::ApplyProductsChange()
{
	// Cleared before the early return, so the flag cannot stay set and block later changes.
	bProductsChangePending = false;
	if (bClosed)
	{
		return;
	}
	RebuildTiles();
	// Must come before HookTileNavigation, which aims the shared buttons at FocusedTile. If tile 3
	// had focus and only tiles 0 to 2 remain, focus falls back to tile 0.
	if (ProductTiles && !ProductTiles->Tiles.IsValidIndex(FocusedTile))
	{
		FocusedTile = 0;
	}
	HookTileNavigation();
	RefreshTheme();
	// The focused tile may have gone with the old tiles.
	if (IsTopScreen())
	{
		// Done only for the top screen, so a product change does not pull focus away from a screen
		// lying over the hub.
		FocusDesiredTarget();
	}
}

// Fills Products and the tile categories side by side. A null product is left out of both, which
// keeps tile N and Products[N] the same product; HandleTileChosen depends on that.
void UNorvaLabHub::RebuildTiles()
{
	Products.Empty();
	if (!ProductTiles)
	{
		return;
	}
	ULocalPlayer* Player = GetOwningLocalPlayerOfWidget();
	const UNorvaLabProductSubsystem* ProductSubsystem = UNorvaLabProductSubsystem::Get(Player);
	TArray<FNorvaSettingsCoreUICategory> Categories;
	if (ProductSubsystem)
	{
		for (UNorvaLabProduct* Product : ProductSubsystem->GetProducts())
		{
			if (!Product)
			{
				continue;
			}
			FNorvaSettingsCoreUICategory& Category = Categories.AddDefaulted_GetRef();
			Category.Name = Product->GetDisplayName();
			Category.Summary = Product->GetPitch();
			Category.Icon = IconNamed(Product->GetCategory());
			Category.Id = Product->GetProductId();
			Products.Add(Product);
		}
	}
	const int32 Count = Products.Num();
	// One column for zero or one product, otherwise one per product up to four: 3 products give 3
	// columns, and 6 give 4 columns with a second row of two.
	ProductTiles->SetTileColumns(Count < 2 ? 1 : FMath::Min(Count, 4), false);
	ProductTiles->SetCategories(Categories);
	const TArray<UNorvaSettingsCoreUITile*>& Tiles = ProductTiles->Tiles;
	for (int32 Index = 0; Index < FMath::Min(Tiles.Num(), Count); ++Index)
	{
		UNorvaLabHubTile* Tile = Cast<UNorvaLabHubTile>(Tiles[Index]);
		const UNorvaLabProduct* Product = Products[Index].Get();
		if (Tile && Player && Product)
		{
			Tile->ProgressValue = Product->GetProgressText(Player);
			// The value reaches the screen through the tile's ApplyTheme, hence the refresh right
			// after it.
			Tile->RefreshTheme();
		}
	}
	// RebuildTiles runs again on product changes while ProductTiles stays, so binding without this
	// check would call the handlers several times. One check serves both events because they are
	// bound together.
	if (!ProductTiles->OnCategoryEntered.IsBoundToObject(this))
	{
		ProductTiles->OnCategoryEntered.AddUObject(this, &UNorvaLabHub::HandleTileChosen);
		ProductTiles->OnCategoryFocused.AddUObject(this, &UNorvaLabHub::HandleTileFocused);
	}
}

void UNorvaLabHub::HandleTileChosen(int32 Index)
{
	UNorvaLabMenuSubsystem* Menus = UNorvaLabMenuSubsystem::Get(GetOwningLocalPlayerOfWidget());
	UNorvaLabProduct* Product = Products.IsValidIndex(Index) ? Products[Index].Get() : nullptr;
	if (!Menus || !Product)
	{
		return;
	}
	// Remembered before the menu opens, so GetFocusTarget picks this tile again when focus comes
	// back to the hub.
	FocusedTile = Index;
	Menus->OpenMainMenu(Product, true, false);
}

// Hooks again so that Up from the shared row leads to the tile that last had focus.
void UNorvaLabHub::HandleTileFocused(int32 Index)
{
	FocusedTile = Index;
	HookTileNavigation();
}

// Links tiles and shared row in both directions: tiles ask NavigateFromTile where to go, and the
// shared buttons get a fixed Up target. Call it after the tiles are rebuilt or FocusedTile
// changes, since both links capture the state of that moment.
void UNorvaLabHub::HookTileNavigation()
{
	if (!ProductTiles)
	{
		return;
	}
	const TArray<UNorvaSettingsCoreUITile*>& Tiles = ProductTiles->Tiles;
	TWeakObjectPtr<UNorvaLabHub> WeakThis(this);
	for (int32 Index = 0; Index < Tiles.Num(); ++Index)
	{
		if (Tiles[Index])
		{
			Tiles[Index]->Neighbour = [WeakThis, Index](EUINavigation Direction) -> UWidget* {
				const UNorvaLabHub* Hub = WeakThis.Get();
				return Hub ? Hub->NavigateFromTile(Direction, Index) : nullptr;
			};
		}
	}
	if (Tiles.IsValidIndex(FocusedTile))
	{
		for (UNorvaSettingsCoreUIButton* Button : SharedButtons)
		{
			if (Button)
			{
				Button->SetNavigationRuleExplicit(EUINavigation::Up, Tiles[FocusedTile]);
			}
		}
	}
}

// Treats the tiles as rows of Columns and returns null where there is no neighbour. With 6 tiles
// in 4 columns, Up from 4 gives 0, Right from 3 stops at the row's edge, and Down from 2 would be
// 6, which does not exist, so it goes to the first shared button.
UWidget* UNorvaLabHub::NavigateFromTile(EUINavigation Direction, int32 Index) const
{
	if (!ProductTiles)
	{
		return nullptr;
	}
	const TArray<UNorvaSettingsCoreUITile*>& Tiles = ProductTiles->Tiles;
	// At least 1, because the column tests below take the remainder by it.
	const int32 M = FMath::Max(ProductTiles->Columns, 1);
	int32 Target = INDEX_NONE;
	switch (Direction)
	{
	case EUINavigation::Left: Target = Index % M < 1 ? INDEX_NONE : Index - 1; break;
	case EUINavigation::Right: Target = Index % M >= M - 1 ? INDEX_NONE : Index + 1; break;
	// May go negative, as with tile 1 in 4 columns giving -3; the IsValidIndex check at the end
	// turns that into null.
	case EUINavigation::Up: Target = Index - M; break;
	case EUINavigation::Down:
		Target = Index + M;
		if (!Tiles.IsValidIndex(Target))
		{
			return SharedButtons.IsEmpty() ? nullptr : SharedButtons[0];
		}
		break;
	default: return nullptr;
	}
	return Tiles.IsValidIndex(Target) ? Tiles[Target] : nullptr;
}

// Builds the row from a fixed table of menu actions, using the menu subsystem's own IsEntryShown
// and RunMenuEntry, so the buttons follow the same rules as menu entries. Only Quit asks first.
void UNorvaLabHub::RebuildSharedRow()
{
	SharedButtons.Empty();
	if (!SharedRow)
	{
		return;
	}
	SharedRow->ClearChildren();
	struct FShared
	{
		FText Label;
		ENorvaLabMenuAction Action;
		bool bAskFirst;
		ENorvaSettingsCoreUIButtonVariant Variant;
	};
	const FShared Shared[] = {
		{LOCTEXT("Explore", "Explore"), ENorvaLabMenuAction::Explore, false, ENorvaSettingsCoreUIButtonVariant::Primary},
		{LOCTEXT("Look", "Layout and Theme"), ENorvaLabMenuAction::Look, false, ENorvaSettingsCoreUIButtonVariant::Secondary},
		{LOCTEXT("Players", "Players"), ENorvaLabMenuAction::Players, false, ENorvaSettingsCoreUIButtonVariant::Secondary},
		{LOCTEXT("Quit", "Quit"), ENorvaLabMenuAction::Quit, true, ENorvaSettingsCoreUIButtonVariant::Secondary},
	};
	UNorvaLabMenuSubsystem* Menus = UNorvaLabMenuSubsystem::Get(GetOwningLocalPlayerOfWidget());
	TWeakObjectPtr<UNorvaLabHub> WeakThis(this);
	for (const FShared& Each : Shared)
	{
		FNorvaLabMenuEntry Entry;
		Entry.Label = Each.Label;
		Entry.Action = Each.Action;
		Entry.bAskFirst = Each.bAskFirst;
		// With no menu subsystem nothing is filtered, so all four entries get a button.
		if (Menus && !Menus->IsEntryShown(Entry))
		{
			continue;
		}
		UNorvaSettingsCoreUIButton* Button = CreateWidget<UNorvaSettingsCoreUIButton>(WidgetTree, UNorvaSettingsCoreUIButton::StaticClass());
		if (!Button)
		{
			continue;
		}
		Button->SetOwningPlayerIndex(OwningPlayerIndex);
		Button->SetVariant(Each.Variant);
		Button->SetLabel(Entry.Label);
		// Entry is captured by value because the loop's variable is gone by the time of a click.
		// The subsystem is looked up at the click too, and without one the click does nothing.
		Button->OnClickedNative.AddLambda([WeakThis, Entry]() {
			const UNorvaLabHub* Hub = WeakThis.Get();
			if (UNorvaLabMenuSubsystem* Owner = Hub ? UNorvaLabMenuSubsystem::Get(Hub->GetOwningLocalPlayerOfWidget()) : nullptr)
			{
				Owner->RunMenuEntry(Entry);
			}
		});
		SharedRow->AddChild(Button);
		SharedButtons.Add(Button);
	}
	const int32 Count = SharedButtons.Num();
	// The row's ends point at themselves, so focus cannot leave sideways or downwards: of three
	// buttons, Left on 0 stays at 0 and Right on 2 stays at 2. Up is set by HookTileNavigation.
	for (int32 Index = 0; Index < Count; ++Index)
	{
		SharedButtons[Index]->SetNavigationRuleExplicit(EUINavigation::Left, SharedButtons[FMath::Max(Index - 1, 0)]);
		SharedButtons[Index]->SetNavigationRuleExplicit(EUINavigation::Right, SharedButtons[FMath::Min(Index + 1, Count - 1)]);
		SharedButtons[Index]->SetNavigationRuleExplicit(EUINavigation::Down, SharedButtons[Index]);
	}
}

// Tries the remembered tile, then the grid's selected item, then the first shared button, and last
// the parent's choice, so the hub can still take focus when there are no products.
UWidget* UNorvaLabHub::GetFocusTarget() const
{
	if (ProductTiles && ProductTiles->Tiles.IsValidIndex(FocusedTile))
	{
		return ProductTiles->Tiles[FocusedTile];
	}
	if (UWidget* TilesTarget = ProductTiles ? ProductTiles->GetSelectedItem() : nullptr)
	{
		return TilesTarget;
	}
	if (!SharedButtons.IsEmpty())
	{
		return SharedButtons[0];
	}
	return Super::GetFocusTarget();
}

#undef LOCTEXT_NAMESPACE
