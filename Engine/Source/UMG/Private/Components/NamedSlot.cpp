/*
 * Shows a single child inside an SBox, attached on rebuild or when its slot is added later, with
 * the null widget standing in when there is no content.
 */
#include "Components/NamedSlot.h"

#include "Widgets/SBoxWidgets.h"

TSharedRef<SWidget> UNamedSlot::RebuildWidget()
{
	MyBox = SNew(SBox);
	if (UPanelSlot* ContentSlot = GetContentSlot())
	{
		OnSlotAdded(ContentSlot);
	}
	return TSharedRef<SWidget>(MyBox);
}

void UNamedSlot::OnSlotAdded(UPanelSlot* InSlot)
{
	if (MyBox && InSlot)
	{
		MyBox->SetContent(InSlot->Content ? InSlot->Content->TakeWidget() : SNullWidget::NullWidget);
	}
}

void UNamedSlot::OnSlotRemoved(UPanelSlot*)
{
	if (MyBox)
	{
		MyBox->SetContent(SNullWidget::NullWidget);
	}
}

void UNamedSlot::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	MyBox.reset();
}
