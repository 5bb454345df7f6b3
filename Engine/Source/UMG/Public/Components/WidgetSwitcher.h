#pragma once
// Shows one of its children at a time, over SWidgetSwitcher.

#include "Components/PanelWidget.h"
#include "Components/SlotBase.h"
#include "WidgetSwitcher.generated.h"

class SWidgetSwitcher;

UCLASS()
class UWidgetSwitcherSlot : public UPaddedPanelSlot
{
	GENERATED_BODY()
};

UCLASS()
class UWidgetSwitcher : public UPanelWidget
{
	GENERATED_BODY()

public:
	/** The child shown (clamped to the children once built). */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	int32 ActiveWidgetIndex = 0;

	UFUNCTION(BlueprintCallable)
	int32 GetNumWidgets() const { return GetChildrenCount(); }
	UFUNCTION(BlueprintCallable)
	int32 GetActiveWidgetIndex() const;
	UFUNCTION(BlueprintCallable)
	void SetActiveWidgetIndex(int32 Index);
	/** Shows that child; nothing when it is not one. */
	UFUNCTION(BlueprintCallable)
	void SetActiveWidget(UWidget* Widget);
	UFUNCTION(BlueprintCallable)
	UWidget* GetWidgetAtIndex(int32 Index) const { return GetChildAt(Index); }
	UFUNCTION(BlueprintCallable)
	UWidget* GetActiveWidget() const;

	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;
	UClass* GetSlotClass() const override;
	void OnSlotAdded(UPanelSlot* InSlot) override;
	void OnSlotRemoved(UPanelSlot* InSlot) override;

	TSharedPtr<SWidgetSwitcher> MyWidgetSwitcher;
};
