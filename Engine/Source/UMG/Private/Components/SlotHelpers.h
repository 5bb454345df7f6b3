#pragma once
// How UMG panels keep their Slate slots in step with their UMG slots.

#include "Components/PanelSlot.h"
#include "Components/SlotBase.h"

namespace UMGSlots
{
/** A single-child Slate widget takes the slot's content. */
template <class SlateType>
void AttachContent(const TSharedPtr<SlateType>& Slate, UPanelSlot* InSlot)
{
	UPaddedPanelSlot* Padded = Cast<UPaddedPanelSlot>(InSlot);
	if (Slate && Padded)
	{
		Slate->SetContent(Padded->Content ? Padded->Content->TakeWidget() : SNullWidget::NullWidget);
		Padded->SlateSlot = &Slate->GetChildSlot();
	}
}

template <class SlateType>
void DetachContent(const TSharedPtr<SlateType>& Slate)
{
	if (Slate)
	{
		Slate->SetContent(SNullWidget::NullWidget);
	}
}

/** A multi-slot Slate panel gets a slot for the UMG slot. */
template <class SlateType, class... Args>
void AddPanelSlot(const TSharedPtr<SlateType>& Slate, UPanelSlot* InSlot, Args... SlotArgs)
{
	UPaddedPanelSlot* Padded = Cast<UPaddedPanelSlot>(InSlot);
	if (Slate && Padded)
	{
		auto& SlateSlot = Slate->AddSlot(SlotArgs...);
		SlateSlot.AttachWidget(Padded->Content ? Padded->Content->TakeWidget() : SNullWidget::NullWidget);
		Padded->SlateSlot = &SlateSlot;
	}
}

template <class SlateType>
void RemovePanelSlot(const TSharedPtr<SlateType>& Slate, UPanelSlot* InSlot)
{
	if (Slate && InSlot && InSlot->Content)
	{
		if (const TSharedPtr<SWidget> Widget = InSlot->Content->GetCachedWidget())
		{
			Slate->RemoveSlot(TSharedRef<SWidget>(Widget));
		}
	}
	if (UPaddedPanelSlot* Padded = Cast<UPaddedPanelSlot>(InSlot))
	{
		Padded->SlateSlot = nullptr;
	}
}

/** A content widget's own padding and alignments mirror its slot's. */
template <class WidgetType>
UPaddedPanelSlot* ContentSlotOf(WidgetType* Widget)
{
	return Cast<UPaddedPanelSlot>(Widget->GetContentSlot());
}
} // namespace UMGSlots
