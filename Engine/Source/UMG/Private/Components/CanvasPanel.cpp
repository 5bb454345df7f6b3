/*
 * Places children on a Slate constraint canvas by anchors, offsets, alignment, auto size and Z
 * order. Every slot keeps these values itself, plus a raw pointer to the Slate slot that BuildSlot
 * creates for it. Setters write the stored values and push them while that pointer is set. The
 * pointer owns nothing, so it is cleared both when the slot is removed and when Slate resources
 * are released.
 */
#include "Components/CanvasPanel.h"

// --- Slot ---

void UCanvasPanelSlot::BuildSlot(TSharedRef<SConstraintCanvas> Canvas)
{
	SlateSlot = &Canvas->AddSlot();
	SlateSlot->AttachWidget(Content ? Content->TakeWidget() : SNullWidget::NullWidget);
	SynchronizeProperties();
}

void UCanvasPanelSlot::SynchronizeProperties()
{
	if (SlateSlot)
	{
		SlateSlot->SetOffset(LayoutData.Offsets);
		SlateSlot->SetAnchors(LayoutData.Anchors);
		SlateSlot->SetAlignment(LayoutData.Alignment);
		SlateSlot->SetAutoSize(bAutoSize);
		SlateSlot->SetZOrder(float(ZOrder));
	}
}

void UCanvasPanelSlot::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	SlateSlot = nullptr;
}

void UCanvasPanelSlot::SetLayout(const FAnchorData& InLayoutData)
{
	LayoutData = InLayoutData;
	SynchronizeProperties();
}

void UCanvasPanelSlot::SetPosition(FVector2D InPosition)
{
	// Position uses Left and Top, size uses Right and Bottom, so the two setters leave each
	// other's half alone: position (10, 20) and size (100, 50) give the offsets 10, 20, 100, 50.
	LayoutData.Offsets.Left = float(InPosition.X);
	LayoutData.Offsets.Top = float(InPosition.Y);
	if (SlateSlot)
	{
		SlateSlot->SetOffset(LayoutData.Offsets);
	}
}

void UCanvasPanelSlot::SetSize(FVector2D InSize)
{
	LayoutData.Offsets.Right = float(InSize.X);
	LayoutData.Offsets.Bottom = float(InSize.Y);
	if (SlateSlot)
	{
		SlateSlot->SetOffset(LayoutData.Offsets);
	}
}

void UCanvasPanelSlot::SetOffsets(FMargin InOffset)
{
	LayoutData.Offsets = InOffset;
	if (SlateSlot)
	{
		SlateSlot->SetOffset(InOffset);
	}
}

void UCanvasPanelSlot::SetAnchors(FAnchors InAnchors)
{
	LayoutData.Anchors = InAnchors;
	if (SlateSlot)
	{
		SlateSlot->SetAnchors(InAnchors);
	}
}

void UCanvasPanelSlot::SetMinimum(FVector2D InMinimumAnchors)
{
	// Starts from the stored anchors so that Maximum survives, then lets SetAnchors store and push
	// the pair.
	FAnchors Anchors = LayoutData.Anchors;
	Anchors.Minimum = InMinimumAnchors;
	SetAnchors(Anchors);
}

void UCanvasPanelSlot::SetMaximum(FVector2D InMaximumAnchors)
{
	FAnchors Anchors = LayoutData.Anchors;
	Anchors.Maximum = InMaximumAnchors;
	SetAnchors(Anchors);
}

void UCanvasPanelSlot::SetAlignment(FVector2D InAlignment)
{
	LayoutData.Alignment = InAlignment;
	if (SlateSlot)
	{
		SlateSlot->SetAlignment(InAlignment);
	}
}

void UCanvasPanelSlot::SetAutoSize(bool InbAutoSize)
{
	bAutoSize = InbAutoSize;
	if (SlateSlot)
	{
		SlateSlot->SetAutoSize(InbAutoSize);
	}
}

void UCanvasPanelSlot::SetZOrder(int32 InZOrder)
{
	ZOrder = InZOrder;
	if (SlateSlot)
	{
		SlateSlot->SetZOrder(float(InZOrder));
	}
}

// --- Panel ---

UClass* UCanvasPanel::GetSlotClass() const { return UCanvasPanelSlot::StaticClass(); }

UCanvasPanelSlot* UCanvasPanel::AddChildToCanvas(UWidget* Content) { return Cast<UCanvasPanelSlot>(AddChild(Content)); }

TSharedRef<SWidget> UCanvasPanel::RebuildWidget()
{
	MyCanvas = SNew(SConstraintCanvas);
	// Slots added before the canvas existed have no Slate slot yet. MyCanvas must be set by now,
	// or OnSlotAdded would skip them.
	for (UPanelSlot* S : Slots)
	{
		OnSlotAdded(S);
	}
	return TSharedRef<SWidget>(MyCanvas);
}

void UCanvasPanel::OnSlotAdded(UPanelSlot* InSlot)
{
	if (UCanvasPanelSlot* CanvasSlot = Cast<UCanvasPanelSlot>(InSlot); CanvasSlot && MyCanvas)
	{
		CanvasSlot->BuildSlot(TSharedRef<SConstraintCanvas>(MyCanvas));
	}
}

void UCanvasPanel::OnSlotRemoved(UPanelSlot* InSlot)
{
	UCanvasPanelSlot* CanvasSlot = Cast<UCanvasPanelSlot>(InSlot);
	if (MyCanvas && CanvasSlot && CanvasSlot->SlateSlot)
	{
		// The canvas removes by widget, not by slot. The shared reference keeps that widget alive
		// while its slot is destroyed.
		const TSharedRef<SWidget> Removed = CanvasSlot->SlateSlot->GetWidget();
		MyCanvas->RemoveSlot(Removed);
	}
	if (CanvasSlot)
	{
		// Left in place, the pointer would dangle and the next setter call would write through it.
		CanvasSlot->SlateSlot = nullptr;
	}
}

void UCanvasPanel::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	MyCanvas.reset();
}
