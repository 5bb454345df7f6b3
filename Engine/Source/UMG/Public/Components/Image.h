/*
 * Shows one brush through an SImage; tint, brush and size override are kept here as the lasting
 * values that the Slate widget is built and refreshed from.
 */
#pragma once
// A brush widget over SImage.

#include "Components/Widget.h"
#include "Styling/SlateBrush.h"

class SImage;

UCLASS()
class UImage : public UWidget
{
	UCLASS_BODY(UImage, UWidget, "UMG")

public:
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FLinearColor ColorAndOpacity = FLinearColor::White;
	/** The brush (a plain value: not reflected on this layer). */
	FSlateBrush Brush;

	UFUNCTION(BlueprintCallable) void SetColorAndOpacity(FLinearColor InColorAndOpacity);
	UFUNCTION(BlueprintCallable) void SetOpacity(float InOpacity);
	void SetBrush(const FSlateBrush& InBrush);
	UFUNCTION(BlueprintCallable) void SetBrushTintColor(FLinearColor TintColor);
	UFUNCTION(BlueprintCallable) void SetDesiredSizeOverride(FVector2D DesiredSize);
	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;
	TSharedPtr<SImage> MyImage;
	// Optional, so that an unset override stays distinct from a size of zero.
	TOptional<FVector2D> DesiredSizeOverride;
};
