#pragma once
// Children placed freely by their canvas slots (anchors, offsets,
// alignment, Z order), over SConstraintCanvas.

#include "Components/CanvasPanelSlot.h"
#include "Components/PanelWidget.h"
#include "CanvasPanel.generated.h"

UCLASS()
class UCanvasPanel : public UPanelWidget
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable)
	UCanvasPanelSlot* AddChildToCanvas(UWidget* Content);
	/** The Slate canvas while built. */
	TSharedPtr<SConstraintCanvas> GetCanvasWidget() const { return MyCanvas; }
	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;
	UClass* GetSlotClass() const override;
	void OnSlotAdded(UPanelSlot* InSlot) override;
	void OnSlotRemoved(UPanelSlot* InSlot) override;

	TSharedPtr<SConstraintCanvas> MyCanvas;
};
