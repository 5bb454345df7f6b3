/*
 * Mirrors a UMG scale box onto a Slate one that takes a single child. Setters store the value
 * first and forward it only while the Slate box exists. Values set earlier reach it in
 * SynchronizeProperties, which TakeWidget runs right after RebuildWidget.
 */
#include "Components/ScaleBox.h"

#include "Components/SlotHelpers.h"
#include "Widgets/Layout/SLayoutWidgets.h"

UClass* UScaleBox::GetSlotClass() const { return UScaleBoxSlot::StaticClass(); }

TSharedRef<SWidget> UScaleBox::RebuildWidget()
{
	MyScaleBox = SNew(SScaleBox);
	// AttachContent skips a null slot, so a box without a child still builds.
	UMGSlots::AttachContent(MyScaleBox, GetContentSlot());
	return TSharedRef<SWidget>(MyScaleBox);
}

void UScaleBox::OnSlotAdded(UPanelSlot* InSlot) { UMGSlots::AttachContent(MyScaleBox, InSlot); }
void UScaleBox::OnSlotRemoved(UPanelSlot*) { UMGSlots::DetachContent(MyScaleBox); }

void UScaleBox::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	if (MyScaleBox)
	{
		MyScaleBox->SetStretch(Stretch);
		MyScaleBox->SetStretchDirection(StretchDirection);
		MyScaleBox->SetUserSpecifiedScale(UserSpecifiedScale);
	}
}

void UScaleBox::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	// From here the setters only store, until the next RebuildWidget makes a new box.
	MyScaleBox.reset();
}

void UScaleBox::SetStretch(EStretch InStretch)
{
	Stretch = InStretch;
	if (MyScaleBox)
	{
		MyScaleBox->SetStretch(InStretch);
	}
}

void UScaleBox::SetStretchDirection(EStretchDirection InStretchDirection)
{
	StretchDirection = InStretchDirection;
	if (MyScaleBox)
	{
		MyScaleBox->SetStretchDirection(InStretchDirection);
	}
}

void UScaleBox::SetUserSpecifiedScale(float InUserSpecifiedScale)
{
	UserSpecifiedScale = InUserSpecifiedScale;
	if (MyScaleBox)
	{
		MyScaleBox->SetUserSpecifiedScale(InUserSpecifiedScale);
	}
}
