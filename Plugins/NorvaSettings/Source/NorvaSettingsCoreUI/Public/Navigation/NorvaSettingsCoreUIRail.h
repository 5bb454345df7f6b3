#pragma once
// The side rail: one entry per category in a scrolling column, with the
// category's icon, name and a dot for pending changes. Up and Down move
// between entries (wrapping through the widget above the rail, such as a
// search field), Right, Next and Accept enter a category, a click chooses
// it.

#include "CoreMinimal.h"
#include "Navigation/NorvaSettingsCoreUICategoryNav.h"
#include "NorvaSettingsCoreUIRail.generated.h"

class UBorder;
class UHorizontalBox;
class UNorvaSettingsCoreUIFocusFrame;
class UNorvaSettingsCoreUIIcon;
class UNorvaSettingsCoreUIList;
class UNorvaSettingsCoreUIRailItem;
class USizeBox;
class UTextBlock;
class UVerticalBox;

DECLARE_MULTICAST_DELEGATE_OneParam(FNorvaSettingsCoreUIRailItemEvent, UNorvaSettingsCoreUIRailItem* /*Item*/);

UCLASS()
class UNorvaSettingsCoreUIRailItem : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUIRailItem();

	/** Shows the category and restyles. */
	void SetCategory(const FNorvaSettingsCoreUICategory& InCategory);
	/** Restyles when the state changed. */
	void SetSelected(bool bInSelected);
	void SetCompact(bool bInCompact);
	/** Focus is shown: the entry has focus or is the screen's current item, and the player does not use touch. */
	bool ShouldShowFocus() const;

	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;
	void HandleClicked() override;
	void OnHoverChanged(bool /*bInHovered*/) override { RefreshTheme(); }

	UPROPERTY(BlueprintReadOnly) UBorder* Background = nullptr;
	UPROPERTY(BlueprintReadOnly) UBorder* SelectionBar = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIIcon* IconImage = nullptr;
	UPROPERTY(BlueprintReadOnly) UTextBlock* LabelText = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIIcon* PendingDot = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIFocusFrame* FocusFrame = nullptr;

	FNorvaSettingsCoreUICategory Category;
	/** Explicit navigation targets, set by the rail. */
	TWeakObjectPtr<UWidget> Previous;
	TWeakObjectPtr<UWidget> Next;
	TWeakObjectPtr<UWidget> First;
	TWeakObjectPtr<UWidget> Last;
	TWeakObjectPtr<UWidget> TopNeighbour;
	bool bSelected = false;
	bool bCompact = false;
	bool bFocused = false;

	FNorvaSettingsCoreUIRailItemEvent OnItemClicked;
	FNorvaSettingsCoreUIRailItemEvent OnItemFocused;
	FNorvaSettingsCoreUIRailItemEvent OnItemEntered;

protected:
	void NativeOnAddedToFocusPath(const FFocusEvent& InFocusEvent) override;
	void NativeOnRemovedFromFocusPath(const FFocusEvent& InFocusEvent) override;
	FReply NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;
	FNavigationReply NativeOnNavigation(const FGeometry& MyGeometry, const FNavigationEvent& InNavigationEvent,
		const FNavigationReply& InDefaultReply) override;

private:
	UPROPERTY(Transient) USizeBox* HeightBox = nullptr;
	UPROPERTY(Transient) UHorizontalBox* ItemContent = nullptr;
};

UCLASS()
class UNorvaSettingsCoreUIRail : public UNorvaSettingsCoreUICategoryNav
{
	GENERATED_BODY()

public:
	/** The widget above the first entry, for the rail and every entry. */
	void SetTopNeighbour(UWidget* Widget);
	/** Compact entries; restyles them when it changed. */
	void SetCompact(bool bInCompact);

	void BuildDefaultWidgetTree() override;
	UWidget* GetSelectedItem() const override;
	void RebuildItems() override;
	void RefreshItems() override;
	void RefreshSelection() override;

	/** Class of the entries; none for the built-in one. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TSubclassOf<UNorvaSettingsCoreUIRailItem> ItemClass;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIList* ItemList = nullptr;
	UPROPERTY(BlueprintReadOnly) UVerticalBox* ItemPanel = nullptr;
	UPROPERTY(BlueprintReadOnly) TArray<UNorvaSettingsCoreUIRailItem*> Items;

	TWeakObjectPtr<UWidget> TopNeighbour;
	bool bCompact = false;

private:
	/** The entry's index in Items; INDEX_NONE for an entry no longer there. */
	int32 IndexOfItem(const UNorvaSettingsCoreUIRailItem* Item) const;
};
