#pragma once
// Category tiles: a grid of large tiles (icon, name, a short summary and a
// badge counting pending changes) that becomes a one-column list of compact
// tiles where columns do not fit. Arrow keys move through the grid, up from
// the first row to the widget above it; Accept or a click enters a
// category.

#include "CoreMinimal.h"
#include "Navigation/NorvaSettingsCoreUICategoryNav.h"
#include "NorvaSettingsCoreUITiles.generated.h"

class UBorder;
class UGridPanel;
class UHorizontalBox;
class UNorvaSettingsCoreUIFocusFrame;
class UNorvaSettingsCoreUIIcon;
class UNorvaSettingsCoreUIList;
class UNorvaSettingsCoreUITile;
class USizeBox;
class UTextBlock;

DECLARE_MULTICAST_DELEGATE_OneParam(FNorvaSettingsCoreUITileEvent, UNorvaSettingsCoreUITile* /*Tile*/);

UCLASS()
class UNorvaSettingsCoreUITile : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUITile();

	/** Shows the category (name, pending count) and restyles. */
	void SetCategory(const FNorvaSettingsCoreUICategory& InCategory);
	void SetShowSummary(bool bInShowSummary);
	void SetListForm(bool bInList);
	/** Focus is shown: the tile has focus or is the screen's current item, and the player does not use touch. */
	bool ShouldShowFocus() const;
	/** Grows the focused tile a little (at once when not animated); motion off keeps it at its size. */
	void UpdateFocusGrow(bool bAnimated);
	/** Lines of summary that fit the tile: 2 in list form, without a summary, or when two fit; else 1. */
	int32 GetSummaryLines(const FNorvaSettingsCoreUIThemeView& View) const;
	/** What a subclass adds to the tile's content height. */
	virtual float GetExtraHeight() const { return 0.f; }

	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;
	void OnThemeChanged() override;
	void HandleClicked() override;
	void OnHoverChanged(bool /*bInHovered*/) override { RefreshTheme(); }

	UPROPERTY(BlueprintReadOnly) UBorder* Background = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIIcon* IconImage = nullptr;
	UPROPERTY(BlueprintReadOnly) UTextBlock* NameText = nullptr;
	UPROPERTY(BlueprintReadOnly) UTextBlock* SummaryText = nullptr;
	UPROPERTY(BlueprintReadOnly) UHorizontalBox* PendingBadge = nullptr;
	UPROPERTY(BlueprintReadOnly) UTextBlock* PendingText = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIFocusFrame* FocusFrame = nullptr;

	FNorvaSettingsCoreUICategory Category;
	bool bShowSummary = true;
	bool bList = false;
	bool bFocused = false;
	/** The widget to move to in a direction, from the grid. */
	TFunction<UWidget*(EUINavigation)> Neighbour;
	FNorvaSettingsCoreUITileEvent OnTileClicked;
	FNorvaSettingsCoreUITileEvent OnTileFocused;

protected:
	void NativeOnAddedToFocusPath(const FFocusEvent& InFocusEvent) override;
	void NativeOnRemovedFromFocusPath(const FFocusEvent& InFocusEvent) override;
	FReply NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;
	FNavigationReply NativeOnNavigation(const FGeometry& MyGeometry, const FNavigationEvent& InNavigationEvent,
		const FNavigationReply& InDefaultReply) override;

private:
	UPROPERTY(Transient) USizeBox* SizeBox = nullptr;
	UPROPERTY(Transient) USizeBox* SummaryBox = nullptr;
};

UCLASS()
class UNorvaSettingsCoreUITiles : public UNorvaSettingsCoreUICategoryNav
{
	GENERATED_BODY()

public:
	/** One column when List is set or Columns is below 1; re-lays the grid when the count or the form changed. */
	void SetTileColumns(int32 InColumns, bool bInList);
	/** Passes to every tile whether it shows its summary. */
	void SetShowSummaries(bool bInShow);
	void SetTopNeighbour(UWidget* Widget) { TopNeighbour = Widget; }
	/** The widget a tile moves to from Index in the direction (Up from the first row records ReturnIndex). */
	UWidget* FindNeighbour(EUINavigation Direction, int32 Index);
	/** The grid side margin that centres Count columns of tiles in Width. */
	static float GetGridSideMargin(float Width, int32 Count, const FNorvaSettingsCoreUIThemeView& View);

	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;
	UWidget* GetSelectedItem() const override;
	void RebuildItems() override;
	void RefreshItems() override;
	void RefreshSelection() override;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TSubclassOf<UNorvaSettingsCoreUITile> TileClass;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIList* TileScroll = nullptr;
	UPROPERTY(BlueprintReadOnly) UGridPanel* TileGrid = nullptr;
	UPROPERTY(BlueprintReadOnly) TArray<UNorvaSettingsCoreUITile*> Tiles;

	TWeakObjectPtr<UWidget> TopNeighbour;
	int32 ReturnIndex = -1;
	int32 Columns = 4;
	bool bList = false;
	bool bShowSummaries = true;

private:
	void LayoutGrid(const FNorvaSettingsCoreUIThemeView& View);
	int32 IndexOfTile(const UNorvaSettingsCoreUITile* Tile) const;
	void SelectFromTile(int32 Index);
};

namespace NorvaSettingsCoreUI
{
/**
 * A tile's summary from its parts, in order: empty parts dropped, lines
 * filled greedily up to Width with " · " between parts, a part too wide on
 * its own skipped, at most Lines lines (the rest dropped). Without Slate's
 * font measure, or without a positive width and line count, the parts
 * joined on one line.
 */
FText ComposeTileSummary(const TArray<FText>& Parts, const FSlateFontInfo& Font, float Width, int32 Lines);
} // namespace NorvaSettingsCoreUI
