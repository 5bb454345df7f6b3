#pragma once
// A child's place on a canvas panel: anchors (fractions of the canvas),
// offsets (a position and size, or margins on a stretched axis), the
// alignment pivot, automatic size and Z order.

#include "Components/PanelSlot.h"
#include "Widgets/SConstraintCanvas.h"
#include "CanvasPanelSlot.generated.h"

/** Where a canvas child sits. */
struct FAnchorData
{
	/** Left, top: the position; right, bottom: the size, or the margins on a stretched axis. */
	FMargin Offsets = FMargin(0.f, 0.f, 100.f, 30.f);
	FAnchors Anchors;
	/** The pivot the position places, in 0..1 of the child's size. */
	FVector2D Alignment = FVector2D::ZeroVector;

	bool operator==(const FAnchorData& O) const { return Offsets == O.Offsets && Anchors == O.Anchors && Alignment == O.Alignment; }
};

UCLASS()
class UCanvasPanelSlot : public UPanelSlot
{
	GENERATED_BODY()

public:
	/** Offsets, anchors and alignment (a plain value: anchors are not reflected on this layer). */
	FAnchorData LayoutData;
	/** The child takes its desired size instead of the offsets' size. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bAutoSize = false;
	/** Higher draws above lower. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	int32 ZOrder = 0;

	void SetLayout(const FAnchorData& InLayoutData);
	const FAnchorData& GetLayout() const { return LayoutData; }
	UFUNCTION(BlueprintCallable)
	void SetPosition(FVector2D InPosition);
	UFUNCTION(BlueprintCallable)
	FVector2D GetPosition() const { return FVector2D(LayoutData.Offsets.Left, LayoutData.Offsets.Top); }
	UFUNCTION(BlueprintCallable)
	void SetSize(FVector2D InSize);
	UFUNCTION(BlueprintCallable)
	FVector2D GetSize() const { return FVector2D(LayoutData.Offsets.Right, LayoutData.Offsets.Bottom); }
	UFUNCTION(BlueprintCallable)
	void SetOffsets(FMargin InOffset);
	UFUNCTION(BlueprintCallable)
	FMargin GetOffsets() const { return LayoutData.Offsets; }
	void SetAnchors(FAnchors InAnchors);
	FAnchors GetAnchors() const { return LayoutData.Anchors; }
	UFUNCTION(BlueprintCallable)
	void SetAlignment(FVector2D InAlignment);
	UFUNCTION(BlueprintCallable)
	FVector2D GetAlignment() const { return LayoutData.Alignment; }
	UFUNCTION(BlueprintCallable)
	void SetAutoSize(bool InbAutoSize);
	UFUNCTION(BlueprintCallable)
	bool GetAutoSize() const { return bAutoSize; }
	UFUNCTION(BlueprintCallable)
	void SetZOrder(int32 InZOrder);
	UFUNCTION(BlueprintCallable)
	int32 GetZOrder() const { return ZOrder; }
	/** The minimum and maximum anchors alone. */
	UFUNCTION(BlueprintCallable)
	void SetMinimum(FVector2D InMinimumAnchors);
	UFUNCTION(BlueprintCallable)
	void SetMaximum(FVector2D InMaximumAnchors);

	/** Adds the Slate slot for the content to the canvas. */
	void BuildSlot(TSharedRef<SConstraintCanvas> Canvas);
	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

private:
	friend class UCanvasPanel;
	SConstraintCanvas::FSlot* SlateSlot = nullptr;
};
