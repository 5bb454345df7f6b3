#pragma once
// The bond of a child to its panel: the child, the panel and the layout the
// panel applies to it. A slot class per panel kind builds the Slate slot.

#include "Components/Widget.h"

class UPanelWidget;

UCLASS(Abstract, BlueprintType)
class UPanelSlot : public UVisual
{
	UCLASS_BODY(UPanelSlot, UVisual, "UMG")

public:
	UPROPERTY(BlueprintReadOnly)
	UPanelWidget* Parent = nullptr;

	UPROPERTY(BlueprintReadOnly)
	UWidget* Content = nullptr;

	/** Pushes the slot's layout into the built Slate slot. */
	virtual void SynchronizeProperties() {}
	void ReleaseSlateResources(bool bReleaseChildren) override;
};
