/*
 * Keeps the stretch settings on the UObject and the scaling widget in MyScaleBox, which
 * RebuildWidget has to supply as the Slate side. As a UContentWidget it takes its child through a
 * slot, here a UScaleBoxSlot with its own default alignment.
 */
#pragma once
// Scales its content to fit or fill its area, over SScaleBox.

#include "Components/PanelWidget.h"
#include "Components/SlotBase.h"
#include "Types/SlateEnums.h"
#include "ScaleBox.generated.h"

class SScaleBox;

UCLASS()
class UScaleBoxSlot : public UPaddedPanelSlot
{
	GENERATED_BODY()

public:
	// Replaces the Fill defaults of UPaddedPanelSlot, so a new child is centred at its own size.
	UScaleBoxSlot()
	{
		HorizontalAlignment = HAlign_Center;
		VerticalAlignment = VAlign_Center;
	}
};

UCLASS()
class UScaleBox : public UContentWidget
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	EStretch Stretch = EStretch::ScaleToFit;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	EStretchDirection StretchDirection = EStretchDirection::Both;
	/** The scale of the UserSpecified stretch. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float UserSpecifiedScale = 1.f;

	UFUNCTION(BlueprintCallable)
	void SetStretch(EStretch InStretch);
	UFUNCTION(BlueprintCallable)
	void SetStretchDirection(EStretchDirection InStretchDirection);
	UFUNCTION(BlueprintCallable)
	void SetUserSpecifiedScale(float InUserSpecifiedScale);

	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;
	UClass* GetSlotClass() const override;
	void OnSlotAdded(UPanelSlot* InSlot) override;
	void OnSlotRemoved(UPanelSlot* InSlot) override;

	// A strong reference, unlike the weak UWidget::MyWidget: until ReleaseSlateResources drops it,
	// the Slate widget stays alive.
	TSharedPtr<SScaleBox> MyScaleBox;
};
