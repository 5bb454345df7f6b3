#pragma once
// A text widget over STextBlock.

#include "Components/Widget.h"
#include "Fonts/SlateFontInfo.h"
#include "Styling/SlateColor.h"
#include "Types/SlateEnums.h"

class STextBlock;

UCLASS()
class UTextBlock : public UWidget
{
	UCLASS_BODY(UTextBlock, UWidget, "UMG")

public:
	UTextBlock();

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText Text;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool AutoWrapText = false;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float WrapTextAt = 0.f;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ETextJustify Justification = ETextJustify::Left;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FMargin Margin;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float LineHeightPercentage = 1.f;
	/** Colour and font (plain values: not reflected on this layer). */
	FSlateColor ColorAndOpacity = FLinearColor::White;
	FSlateFontInfo Font;

	UFUNCTION(BlueprintCallable) void SetText(FText InText);
	UFUNCTION(BlueprintCallable) FText GetText() const { return Text; }
	void SetColorAndOpacity(FSlateColor InColorAndOpacity);
	void SetFont(FSlateFontInfo InFontInfo);
	UFUNCTION(BlueprintCallable) void SetAutoWrapText(bool InAutoTextWrap);
	UFUNCTION(BlueprintCallable) void SetWrapTextAt(float InWrapTextAt);
	UFUNCTION(BlueprintCallable) void SetJustification(ETextJustify InJustification);
	UFUNCTION(BlueprintCallable) void SetMargin(FMargin InMargin);
	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;
	TSharedPtr<STextBlock> MyTextBlock;
};
