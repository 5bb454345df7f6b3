#pragma once
// Slots whose layout is padding and the two alignments, shared by the
// single-child and simple panels.

#include "Components/PanelSlot.h"
#include "Layout/Children.h"
#include "Types/SlateEnums.h"

// Slate's alignment enumerations, reflected for slot properties.
DECLARE_UENUM(EHorizontalAlignment)
DECLARE_UENUM(EVerticalAlignment)
DECLARE_UENUM(EOrientation)
DECLARE_UENUM(ETextJustify)

UCLASS(Abstract)
class UPaddedPanelSlot : public UPanelSlot
{
	UCLASS_BODY(UPaddedPanelSlot, UPanelSlot, "UMG")

public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FMargin Padding;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	EHorizontalAlignment HorizontalAlignment = HAlign_Fill;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	EVerticalAlignment VerticalAlignment = VAlign_Fill;

	UFUNCTION(BlueprintCallable)
	void SetPadding(FMargin InPadding);
	UFUNCTION(BlueprintCallable)
	void SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment);
	UFUNCTION(BlueprintCallable)
	void SetVerticalAlignment(EVerticalAlignment InVerticalAlignment);
	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

	/** The Slate slot while the panel's Slate widget lives. */
	FSlotBase* SlateSlot = nullptr;

protected:
	/** A panel-specific push after padding and alignment. */
	virtual void SynchronizeSlot() {}
};
