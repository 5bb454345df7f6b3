#pragma once
// A named place in a user widget's layout that another widget fills: it
// shows its one child, or nothing.

#include "Components/PanelWidget.h"
#include "NamedSlot.generated.h"

class SBox;

UCLASS()
class UNamedSlot : public UContentWidget
{
	GENERATED_BODY()

public:
	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;
	void OnSlotAdded(UPanelSlot* InSlot) override;
	void OnSlotRemoved(UPanelSlot* InSlot) override;

	TSharedPtr<SBox> MyBox;
};
