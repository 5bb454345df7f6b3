#pragma once
// The base of the widgets through which a category screen shows its
// categories (tab strip, side rail, switcher, tiles): the categories and
// the selected one (wrapping both ways; set from code without events,
// chosen with them), the keys that step between categories as the
// player's device and keyboard layout show them, and the events the screen
// listens to.

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "NorvaSettingsCoreUITypes.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaSettingsCoreUICategoryNav.generated.h"

class UNorvaSettingsCoreInputDeviceSubsystem;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FNorvaSettingsCoreUIOnCategoryEvent, int32, CategoryIndex);
DECLARE_MULTICAST_DELEGATE_OneParam(FNorvaSettingsCoreUICategoryIndexEvent, int32 /*CategoryIndex*/);

UCLASS(Abstract)
class UNorvaSettingsCoreUICategoryNav : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUICategoryNav();

	/** Selects the category (wrapping) and fires the chosen events; nothing without categories. */
	UFUNCTION(BlueprintCallable)
	void ChooseCategory(int32 CategoryIndex);
	UFUNCTION(BlueprintPure)
	int32 GetCategoryCount() const { return Categories.Num(); }
	UFUNCTION(BlueprintPure)
	int32 GetSelectedCategory() const { return Selected; }
	/** Replaces the categories and rebuilds the entries; a selection out of range becomes 0. */
	UFUNCTION(BlueprintCallable)
	void SetCategories(const TArray<FNorvaSettingsCoreUICategory>& InCategories);
	/** Selects the category (wrapping; 0 without categories) without events. */
	UFUNCTION(BlueprintCallable)
	void SetSelectedCategory(int32 CategoryIndex);

	/** The keys shown for stepping to the previous and next category. */
	virtual void SetStepKeys(const TArray<FKey>& InPreviousKeys, const TArray<FKey>& InNextKeys);
	/** The entry of the selected category; none when there is none. */
	virtual UWidget* GetSelectedItem() const { return nullptr; }
	virtual void RebuildItems() {}
	/** Shows the categories' new contents in the entries there are (the list kept its length). */
	virtual void RefreshItems() { RebuildItems(); }
	virtual void RefreshSelection() {}
	virtual void RefreshStepGlyphs() {}

	/** While a search is shown no entry looks selected. */
	void SetSearching(bool bInSearching);
	/** The first key of the list (resolved for the keyboard layout) that fits the input method. */
	FKey GetStepKey(const TArray<FKey>& Keys) const;

	void OnInputMethodChanged() override { RefreshStepGlyphs(); }

	UPROPERTY(BlueprintAssignable)
	FNorvaSettingsCoreUIOnCategoryEvent OnCategoryChosenDynamic;

	TArray<FNorvaSettingsCoreUICategory> Categories;
	TArray<FKey> PreviousKeys;
	TArray<FKey> NextKeys;
	int32 Selected = 0;
	bool bSearching = false;

	FNorvaSettingsCoreUICategoryIndexEvent OnCategoryChosen;
	FNorvaSettingsCoreUICategoryIndexEvent OnCategoryFocused;
	FNorvaSettingsCoreUICategoryIndexEvent OnCategoryEntered;

protected:
	void NativeConstruct() override;
	void NativeDestruct() override;
	/** ((Index mod Count) + Count) mod Count; 0 without categories. */
	int32 WrapIndex(int32 Index) const;
	/** Selects Index (wrapping), restyles and fires OnCategoryChosen and OnCategoryChosenDynamic; nothing without categories. */
	bool ChooseWrapped(int32 Index);

private:
	TWeakObjectPtr<UNorvaSettingsCoreInputDeviceSubsystem> InputDevices;
	FDelegateHandle InputStateHandle;
	FDelegateHandle KeyboardLayoutHandle;
};
