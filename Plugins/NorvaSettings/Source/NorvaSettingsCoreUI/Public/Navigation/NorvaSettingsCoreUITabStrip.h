#pragma once
// The tab strip: every category as a tab in one row that keeps its natural
// width and scrolls when the row is too narrow, with the glyphs of the
// keys that step to the previous and next tab at its ends.

#include "CoreMinimal.h"
#include "Navigation/NorvaSettingsCoreUICategoryNav.h"
#include "NorvaSettingsCoreUITabStrip.generated.h"

class UBorder;
class UHorizontalBox;
class UNorvaSettingsCoreUIEdgeFade;
class UNorvaSettingsCoreUIGlyph;
class UNorvaSettingsCoreUITab;
class UScrollBox;
class USizeBox;
class UTextBlock;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FNorvaSettingsCoreUIOnTabSelected, int32, TabIndex);
DECLARE_MULTICAST_DELEGATE_OneParam(FNorvaSettingsCoreUITabEvent, UNorvaSettingsCoreUITab* /*Tab*/);

UCLASS()
class UNorvaSettingsCoreUITab : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUITab();

	/** Shows the label and restyles. */
	void SetLabel(const FText& InLabel);
	void SetSelected(bool bInSelected);
	void SetCompact(bool bInCompact);

	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;
	void HandleClicked() override { OnTabClicked.Broadcast(this); }
	void OnHoverChanged(bool /*bInHovered*/) override { RefreshTheme(); }

	UPROPERTY(BlueprintReadOnly) UTextBlock* LabelText = nullptr;
	UPROPERTY(BlueprintReadOnly) UBorder* Underline = nullptr;
	FText Label;
	bool bSelected = false;
	bool bCompact = false;
	FNorvaSettingsCoreUITabEvent OnTabClicked;

private:
	UPROPERTY(Transient) USizeBox* HeightBox = nullptr;
};

UCLASS()
class UNorvaSettingsCoreUITabStrip : public UNorvaSettingsCoreUICategoryNav
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUITabStrip();

	UFUNCTION(BlueprintPure)
	int32 GetSelectedTab() const { return Selected; }
	UFUNCTION(BlueprintPure)
	int32 GetTabCount() const { return Tabs.Num(); }
	/** Steps to the next tab (wrapping) and fires the chosen and selected events. */
	UFUNCTION(BlueprintCallable)
	void SelectNextTab();
	UFUNCTION(BlueprintCallable)
	void SelectPreviousTab();
	/** Selects the tab without events. */
	UFUNCTION(BlueprintCallable)
	void SetSelectedTab(int32 TabIndex) { SetSelectedCategory(TabIndex); }
	/** Categories that have only the labels as names. */
	UFUNCTION(BlueprintCallable)
	void SetTabs(const TArray<FText>& Labels);
	/** Compact tabs; restyles them when it changed. */
	void SetCompact(bool bInCompact);

	void SetStepKeys(const TArray<FKey>& InPreviousKeys, const TArray<FKey>& InNextKeys) override;
	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;
	void RebuildItems() override;
	void RefreshItems() override;
	void RefreshSelection() override;
	void RefreshStepGlyphs() override;
	void SynchronizeProperties() override;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TSubclassOf<UNorvaSettingsCoreUITab> TabClass;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<FKey> PreviousTabKeys;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<FKey> NextTabKeys;
	UPROPERTY(BlueprintAssignable)
	FNorvaSettingsCoreUIOnTabSelected OnTabSelectedDynamic;
	UPROPERTY(BlueprintReadOnly) UScrollBox* TabScroll = nullptr;
	UPROPERTY(BlueprintReadOnly) UHorizontalBox* TabBar = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIGlyph* PreviousTabGlyph = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIGlyph* NextTabGlyph = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIEdgeFade* TabFade = nullptr;
	UPROPERTY(BlueprintReadOnly) TArray<UNorvaSettingsCoreUITab*> Tabs;
	bool bCompact = false;
	FNorvaSettingsCoreUICategoryIndexEvent OnTabSelected;

protected:
	void OnWidgetRebuilt() override;

private:
	/** Selects the target (wrapping) and fires the four events; nothing without categories. */
	void SelectTab(int32 Target);
	/** The tab row keeps its natural width, never grows, and shrinks (and scrolls) when too narrow. */
	void SizeTabFade();
};
