/*
 * Takes up layout room without drawing content, with Size kept on the UObject and the SSpacer held
 * in MySpacer.
 */
#pragma once
// Empty space of a size.

#include "Components/Widget.h"

class SSpacer;

UCLASS()
class USpacer : public UWidget
{
	UCLASS_BODY(USpacer, UWidget, "UMG")

public:
	// Overrides the Visible default so empty space does not catch the pointer.
	USpacer() { Visibility = ESlateVisibility::SelfHitTestInvisible; }
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FVector2D Size = FVector2D(1.0, 1.0);
	UFUNCTION(BlueprintCallable) void SetSize(FVector2D InSize);
	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;
	TSharedPtr<SSpacer> MySpacer;
};
