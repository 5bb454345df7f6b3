#pragma once
// Empty space of a size.

#include "Components/Widget.h"
#include "Spacer.generated.h"

class SSpacer;

UCLASS()
class USpacer : public UWidget
{
	GENERATED_BODY()

public:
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
