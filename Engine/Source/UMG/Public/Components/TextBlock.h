#pragma once
// A text widget over STextBlock. Text and shadow colour can be bound to
// getters (TextDelegate, ShadowColorAndOpacityDelegate): the Slate text then
// reads them every frame.

#include "Components/Widget.h"
#include "Fonts/SlateFontInfo.h"
#include "Styling/SlateColor.h"
#include "Types/SlateEnums.h"
#include "TextBlock.generated.h"

class STextBlock;

UCLASS()
class UTextBlock : public UWidget
{
	GENERATED_BODY()

public:
	UTextBlock();

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText Text;
	UPROPERTY()
	FGetText TextDelegate;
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
	/** Off: the last line is the font's line height, whatever the percentage. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool ApplyLineHeightToBottomLine = true;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ETextTransformPolicy TextTransformPolicy = ETextTransformPolicy::None;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ETextOverflowPolicy TextOverflowPolicy = ETextOverflowPolicy::Clip;
	/** The drop shadow: drawn when its colour has alpha and the offset is not zero. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FVector2D ShadowOffset = FVector2D(1.0, 1.0);
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FLinearColor ShadowColorAndOpacity = FLinearColor::Transparent;
	UPROPERTY()
	FGetLinearColor ShadowColorAndOpacityDelegate;
	/** Colour and font (plain values: not reflected on this layer). */
	FSlateColor ColorAndOpacity = FLinearColor::White;
	FSlateFontInfo Font;

	/** Sets the text and drops a text binding. */
	UFUNCTION(BlueprintCallable) virtual void SetText(FText InText);
	/** The text shown (a bound one as read now). */
	UFUNCTION(BlueprintCallable) FText GetText() const;
	void SetColorAndOpacity(FSlateColor InColorAndOpacity);
	void SetFont(FSlateFontInfo InFontInfo);
	UFUNCTION(BlueprintCallable) void SetShadowOffset(FVector2D InShadowOffset);
	UFUNCTION(BlueprintCallable) void SetShadowColorAndOpacity(FLinearColor InShadowColorAndOpacity);
	UFUNCTION(BlueprintCallable) FVector2D GetShadowOffset() const { return ShadowOffset; }
	UFUNCTION(BlueprintCallable) FLinearColor GetShadowColorAndOpacity() const { return ShadowColorAndOpacity; }
	UFUNCTION(BlueprintCallable) void SetAutoWrapText(bool InAutoTextWrap);
	UFUNCTION(BlueprintCallable) void SetWrapTextAt(float InWrapTextAt);
	UFUNCTION(BlueprintCallable) void SetJustification(ETextJustify InJustification);
	UFUNCTION(BlueprintCallable) void SetMargin(FMargin InMargin);
	UFUNCTION(BlueprintCallable) void SetLineHeightPercentage(float InLineHeightPercentage);
	UFUNCTION(BlueprintCallable) void SetApplyLineHeightToBottomLine(bool InApplyLineHeightToBottomLine);
	UFUNCTION(BlueprintCallable) void SetTextTransformPolicy(ETextTransformPolicy InTransformPolicy);
	UFUNCTION(BlueprintCallable) ETextTransformPolicy GetTextTransformPolicy() const { return TextTransformPolicy; }
	UFUNCTION(BlueprintCallable) void SetTextOverflowPolicy(ETextOverflowPolicy InOverflowPolicy);
	UFUNCTION(BlueprintCallable) ETextOverflowPolicy GetTextOverflowPolicy() const { return TextOverflowPolicy; }
	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;
	TSharedPtr<STextBlock> MyTextBlock;
};
