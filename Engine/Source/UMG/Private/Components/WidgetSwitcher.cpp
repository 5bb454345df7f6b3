/*
 * Shows one child of a panel at a time through a Slate switcher. The wanted index is stored here
 * and a clamped one goes to Slate, so the two can differ. RebuildWidget lays down the slots before
 * SynchronizeProperties applies the index.
 */
#include "Components/WidgetSwitcher.h"

#include "Components/SlotHelpers.h"
#include "Widgets/Layout/SLayoutWidgets.h"

UClass* UWidgetSwitcher::GetSlotClass() const { return UWidgetSwitcherSlot::StaticClass(); }

TSharedRef<SWidget> UWidgetSwitcher::RebuildWidget()
{
	MyWidgetSwitcher = SNew(SWidgetSwitcher);
	// Children added before the build have no Slate slot yet, so each is added now.
	for (UPanelSlot* S : Slots)
	{
		OnSlotAdded(S);
	}
	return TSharedRef<SWidget>(MyWidgetSwitcher);
}

void UWidgetSwitcher::OnSlotAdded(UPanelSlot* InSlot) { UMGSlots::AddPanelSlot(MyWidgetSwitcher, InSlot, INDEX_NONE); }

void UWidgetSwitcher::OnSlotRemoved(UPanelSlot* InSlot)
{
	UMGSlots::RemovePanelSlot(MyWidgetSwitcher, InSlot);
	// The switcher keeps showing a child while it has one.
	if (MyWidgetSwitcher && MyWidgetSwitcher->GetActiveWidgetIndex() >= MyWidgetSwitcher->GetNumWidgets())
	{
		// With three children and index 2 active, removing one leaves two, and the index moves to
		// 1.
		SetActiveWidgetIndex(MyWidgetSwitcher->GetNumWidgets() - 1);
	}
}

int32 UWidgetSwitcher::GetActiveWidgetIndex() const
{
	// The live switcher answers with the clamped index, otherwise the stored one is returned.
	return MyWidgetSwitcher ? MyWidgetSwitcher->GetActiveWidgetIndex() : ActiveWidgetIndex;
}

void UWidgetSwitcher::SetActiveWidgetIndex(int32 Index)
{
	// Stored as given: 3 with two children stays 3 here while Slate gets 1. Without children Slate
	// gets 0.
	ActiveWidgetIndex = Index;
	if (MyWidgetSwitcher)
	{
		// The Slate switcher gets an index it can show.
		MyWidgetSwitcher->SetActiveWidgetIndex(FMath::Clamp(Index, 0, FMath::Max(0, GetChildrenCount() - 1)));
	}
}

void UWidgetSwitcher::SetActiveWidget(UWidget* Widget)
{
	const int32 Index = GetChildIndex(Widget);
	if (Index != INDEX_NONE)
	{
		SetActiveWidgetIndex(Index);
	}
}

UWidget* UWidgetSwitcher::GetActiveWidget() const { return GetChildAt(GetActiveWidgetIndex()); }

void UWidgetSwitcher::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	SetActiveWidgetIndex(ActiveWidgetIndex);
}

void UWidgetSwitcher::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	MyWidgetSwitcher.reset();
}
