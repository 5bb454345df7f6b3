#pragma once
// A widget with children in slots.

#include "Components/PanelSlot.h"
#include "Components/Widget.h"
#include "PanelWidget.generated.h"

UCLASS(Abstract)
class UPanelWidget : public UWidget
{
	GENERATED_BODY()

public:
	/** Adds the child in a new slot of the panel's slot class; null when the panel is full or the child is null. */
	UFUNCTION(BlueprintCallable)
	UPanelSlot* AddChild(UWidget* Content);
	/** Adds the child and moves it to Index (clamped), the live Slate panel following. */
	UFUNCTION(BlueprintCallable)
	UPanelSlot* InsertChildAt(int32 Index, UWidget* Content);
	/** Moves a child of the panel to Index (clamped); nothing for a widget that is not a child. */
	void ShiftChild(int32 Index, UWidget* Child);
	UFUNCTION(BlueprintCallable)
	bool RemoveChild(UWidget* Content);
	UFUNCTION(BlueprintCallable)
	bool RemoveChildAt(int32 Index);
	UFUNCTION(BlueprintCallable)
	void ClearChildren();
	UFUNCTION(BlueprintCallable)
	int32 GetChildrenCount() const { return int32(Slots.size()); }
	UFUNCTION(BlueprintCallable)
	UWidget* GetChildAt(int32 Index) const;
	UFUNCTION(BlueprintCallable)
	int32 GetChildIndex(const UWidget* Content) const;
	UFUNCTION(BlueprintCallable)
	bool HasChild(UWidget* Content) const { return GetChildIndex(Content) != INDEX_NONE; }
	TArray<UWidget*> GetAllChildren() const;
	const TArray<UPanelSlot*>& GetSlots() const { return Slots; }
	/** Whether more than one child fits. */
	bool CanHaveMultipleChildren() const { return bCanHaveMultipleChildren; }

	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	virtual UClass* GetSlotClass() const;
	/** A slot was added after the Slate panel was built: add its Slate slot. */
	virtual void OnSlotAdded(UPanelSlot* /*InSlot*/) {}
	virtual void OnSlotRemoved(UPanelSlot* /*InSlot*/) {}

	UPROPERTY()
	TArray<UPanelSlot*> Slots;

	bool bCanHaveMultipleChildren = true;
};

UCLASS(Abstract)
class UContentWidget : public UPanelWidget
{
	GENERATED_BODY()

public:
	UContentWidget() { bCanHaveMultipleChildren = false; }
	UFUNCTION(BlueprintCallable)
	UPanelSlot* SetContent(UWidget* Content);
	UFUNCTION(BlueprintCallable)
	UWidget* GetContent() const { return GetChildAt(0); }
	UFUNCTION(BlueprintCallable)
	UPanelSlot* GetContentSlot() const { return Slots.empty() ? nullptr : Slots[0]; }
};
