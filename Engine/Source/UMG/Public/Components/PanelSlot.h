#pragma once
// The bond of a child to its panel: the child, the panel and the layout the
// panel applies to it. A slot class per panel kind builds the Slate slot.

#include "Components/Widget.h"
#include "PanelSlot.generated.h"

class UPanelWidget;

UCLASS(BlueprintType)
class UPanelSlot : public UVisual
{
	GENERATED_BODY()

public:
	UPROPERTY(BlueprintReadOnly)
	UPanelWidget* Parent = nullptr;

	UPROPERTY(BlueprintReadOnly)
	UWidget* Content = nullptr;

	/** Pushes the slot's layout into the built Slate slot. */
	virtual void SynchronizeProperties() {}
	void ReleaseSlateResources(bool bReleaseChildren) override;
};
