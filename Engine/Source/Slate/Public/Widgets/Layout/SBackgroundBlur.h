#pragma once
// Blurs what lies below it and draws its content on top. The strength is the
// blur's standard deviation in Slate units; with bApplyAlphaToBlur it is
// multiplied by the widget's opacity, so fading the widget fades the blur.
// When low-quality blur is forced (Slate.ForceBackgroundBlurLowQualityOverride)
// the fallback brush is drawn instead.

#include "Styling/SlateBrush.h"
#include "Widgets/SWidget.h"

class SBackgroundBlur : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SBackgroundBlur)
		: _HAlign(HAlign_Fill), _VAlign(VAlign_Fill), _Padding(FMargin(0.f)), _bApplyAlphaToBlur(true), _BlurStrength(0.f),
		  _CornerRadius(FVector4(0.0)), _LowQualityFallbackBrush(nullptr)
	{
	}
		SLATE_DEFAULT_SLOT(FArguments, Content)
		SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
		SLATE_ARGUMENT(EVerticalAlignment, VAlign)
		SLATE_ATTRIBUTE(FMargin, Padding)
		SLATE_ARGUMENT(bool, bApplyAlphaToBlur)
		SLATE_ATTRIBUTE(float, BlurStrength)
		/** How far the blur reaches, in pixels; unset: three times the strength. */
		SLATE_ATTRIBUTE(TOptional<int32>, BlurRadius)
		SLATE_ATTRIBUTE(FVector4, CornerRadius)
		SLATE_ARGUMENT(const FSlateBrush*, LowQualityFallbackBrush)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("SBackgroundBlur"); }

	void SetContent(const TSharedRef<SWidget>& InContent);
	void SetApplyAlphaToBlur(bool bInApplyAlphaToBlur);
	void SetBlurRadius(const TAttribute<TOptional<int32>>& InBlurRadius);
	void SetBlurStrength(const TAttribute<float>& InStrength);
	void SetCornerRadius(const TAttribute<FVector4>& InCornerRadius);
	/** The brush is copied; null draws nothing in low quality. */
	void SetLowQualityBackgroundBrush(const FSlateBrush* InBrush);
	void SetHAlign(EHorizontalAlignment HAlign);
	void SetVAlign(EVerticalAlignment VAlign);
	void SetPadding(const TAttribute<FMargin>& InPadding);

	bool GetApplyAlphaToBlur() const { return bApplyAlphaToBlur; }
	float GetBlurStrength() const { return BlurStrength.Get(); }
	FVector4 GetCornerRadius() const { return CornerRadius.Get(); }
	const TOptional<FSlateBrush>& GetLowQualityBackgroundBrush() const { return LowQualityFallbackBrush; }

protected:
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	bool bApplyAlphaToBlur = true;
	TAttribute<float> BlurStrength = 0.f;
	TAttribute<TOptional<int32>> BlurRadius;
	TAttribute<FVector4> CornerRadius = FVector4(0.0);
	TOptional<FSlateBrush> LowQualityFallbackBrush;
};
