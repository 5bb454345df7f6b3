#pragma once
// The product hub: the showcase's title, a tile per visible product (name,
// icon, pitch and the player's tour progress) and a row of shared buttons
// (Explore, Layout and Theme, Players, Quit). Choosing a tile opens that
// product's main menu above the hub. The tiles follow the registered
// products: when they change, the tiles are made again from the new ones.

#include "CoreMinimal.h"
#include "Navigation/NorvaSettingsCoreUITiles.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaLabHub.generated.h"

class UHorizontalBox;
class UNorvaLabProduct;
class UNorvaSettingsCoreUIBackdrop;
class UNorvaSettingsCoreUIButton;
class UNorvaSettingsCoreUIPromptBar;
class UTextBlock;

/** A category tile with a line for the player's progress under its summary. */
UCLASS()
class UNorvaLabHubTile : public UNorvaSettingsCoreUITile
{
	GENERATED_BODY()

public:
	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;
	/** One caption line and its gap while there is a progress line; else 0. */
	float GetExtraHeight() const override;

	UPROPERTY(BlueprintReadOnly) UTextBlock* ProgressText = nullptr;
	FText ProgressValue;
};

UCLASS()
class UNorvaLabHubTiles : public UNorvaSettingsCoreUITiles
{
	GENERATED_BODY()

public:
	UNorvaLabHubTiles();
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override { Super::ApplyTheme(View); }
};

UCLASS()
class UNorvaLabHub : public UNorvaSettingsCoreUIScreen
{
	GENERATED_BODY()

public:
	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;
	/** The hub is a root screen: Back does nothing, and is handled. */
	bool HandleBack() override { return true; }
	UWidget* GetFocusTarget() const override;
	void OnShown() override;
	void BeginDestroy() override;

	/** One tile per visible product, in the products' order. */
	void RebuildTiles();
	void RebuildSharedRow();
	/** Gives each tile the hub's grid navigation and points the shared buttons up at the last focused tile. */
	void HookTileNavigation();
	void HandleTileChosen(int32 Index);
	void HandleTileFocused(int32 Index);
	/** Where focus goes from tile Index in the direction; null for no move. */
	UWidget* NavigateFromTile(EUINavigation Direction, int32 Index) const;

	const TArray<TWeakObjectPtr<UNorvaLabProduct>>& GetProducts() const { return Products; }
	const TArray<UNorvaSettingsCoreUIButton*>& GetSharedButtons() const { return SharedButtons; }
	int32 GetFocusedTile() const { return FocusedTile; }

	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIBackdrop* Backdrop = nullptr;
	UPROPERTY(BlueprintReadOnly) UTextBlock* TitleText = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUITiles* ProductTiles = nullptr;
	UPROPERTY(BlueprintReadOnly) UHorizontalBox* SharedRow = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIPromptBar* PromptBar = nullptr;

private:
	/** The registered products changed: the tiles are made again once the product instances are. */
	void HandleProductsChanged();
	void ApplyProductsChange();

	UPROPERTY(Transient) TArray<UNorvaSettingsCoreUIButton*> SharedButtons;

	TArray<TWeakObjectPtr<UNorvaLabProduct>> Products;
	int32 FocusedTile = 0;
	bool bShown = false;
	bool bProductsChangePending = false;
	FDelegateHandle ProductsChangedHandle;
};
