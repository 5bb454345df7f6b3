/*
 * Queues a blur of whatever lies behind the widget, then paints the single child. OnPaint combines
 * the strength, radius and corner attributes with the geometry's scale into one post-process
 * element, or draws a fallback brush instead when the console variable is set. The blur setters
 * only store a value and ask for a repaint, so the arithmetic and the range limits all sit in
 * OnPaint.
 */
#include "Widgets/Layout/SBackgroundBlur.h"

#include "HAL/IConsoleManager.h"
#include "Rendering/DrawElements.h"
#include "Styling/WidgetStyle.h"

namespace
{
TAutoConsoleVariable<int32> CVarForceLowQualityBlur(TEXT("Slate.ForceBackgroundBlurLowQualityOverride"), 0,
	TEXT("1: background blur widgets draw their low-quality fallback brush instead of blurring."));

/** The widest blur the renderer is asked for, in pixels each way. */
constexpr int32 MaxBlurRadius = 127;
} // namespace

void SBackgroundBlur::Construct(const FArguments& InArgs)
{
	bApplyAlphaToBlur = InArgs._bApplyAlphaToBlur;
	BlurStrength = InArgs._BlurStrength;
	BlurRadius = InArgs._BlurRadius;
	CornerRadius = InArgs._CornerRadius;
	SetLowQualityBackgroundBrush(InArgs._LowQualityFallbackBrush);
	ChildSlot.SetHorizontalAlignment(InArgs._HAlign);
	ChildSlot.SetVerticalAlignment(InArgs._VAlign);
	ChildSlot.SetPadding(InArgs._Padding.Get());
	if (InArgs._Content)
	{
		ChildSlot.AttachWidget(InArgs._Content);
	}
}

void SBackgroundBlur::SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot.AttachWidget(InContent); }

void SBackgroundBlur::SetApplyAlphaToBlur(bool bInApplyAlphaToBlur)
{
	SetAndInvalidate(bApplyAlphaToBlur, bInApplyAlphaToBlur, EInvalidateWidgetReason::Paint);
}

void SBackgroundBlur::SetBlurRadius(const TAttribute<TOptional<int32>>& InBlurRadius)
{
	SetAttribute(BlurRadius, InBlurRadius, EInvalidateWidgetReason::Paint);
}

void SBackgroundBlur::SetBlurStrength(const TAttribute<float>& InStrength)
{
	SetAttribute(BlurStrength, InStrength, EInvalidateWidgetReason::Paint);
}

void SBackgroundBlur::SetCornerRadius(const TAttribute<FVector4>& InCornerRadius)
{
	SetAttribute(CornerRadius, InCornerRadius, EInvalidateWidgetReason::Paint);
}

void SBackgroundBlur::SetLowQualityBackgroundBrush(const FSlateBrush* InBrush)
{
	// A null brush leaves the optional unset, and low-quality mode then draws no background at
	// all. Otherwise the brush is copied, so the caller's own need not outlive this call.
	TOptional<FSlateBrush> New;
	if (InBrush)
	{
		New = *InBrush;
	}
	SetAndInvalidate(LowQualityFallbackBrush, New, EInvalidateWidgetReason::Paint);
}

void SBackgroundBlur::SetHAlign(EHorizontalAlignment HAlign) { ChildSlot.SetHorizontalAlignment(HAlign); }
void SBackgroundBlur::SetVAlign(EVerticalAlignment VAlign) { ChildSlot.SetVerticalAlignment(VAlign); }
void SBackgroundBlur::SetPadding(const TAttribute<FMargin>& InPadding) { ChildSlot.SetPadding(InPadding.Get()); }

int32 SBackgroundBlur::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	// Negative strength counts as zero, and zero skips the blur and the fallback brush alike. The
	// child is painted in either case.
	float Strength = FMath::Max(0.f, BlurStrength.Get());
	if (bApplyAlphaToBlur)
	{
		// Lets the blur fade with the widget: strength 10 under a tint alpha of 0.5 blurs as 5.
		Strength *= FMath::Clamp(InWidgetStyle.GetColorAndOpacityTint().A, 0.f, 1.f);
	}
	if (Strength > 0.f)
	{
		if (CVarForceLowQualityBlur.GetValueOnGameThread() != 0)
		{
			if (LowQualityFallbackBrush && LowQualityFallbackBrush->DrawAs != ESlateBrushDrawType::NoDrawType)
			{
				FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), &*LowQualityFallbackBrush,
					GetDrawEffects(bParentEnabled), InWidgetStyle.GetColorAndOpacityTint() * LowQualityFallbackBrush->GetTint(InWidgetStyle));
			}
		}
		else
		{
			// The strength is in Slate units, so a blur looks the same at every DPI scale.
			const float Sigma = Strength * AllottedGeometry.Scale;
			// Without an explicit radius the blur reaches three sigmas. Strength 4 at scale 1.5
			// gives sigma 6 and radius 18, while sigma 50 would ask for 150 and is cut to 127. The
			// lower bound lifts an explicit zero or negative radius to 1.
			const TOptional<int32> Asked = BlurRadius.Get();
			const int32 Radius =
				FMath::Clamp(Asked.has_value() ? Asked.value() : FMath::CeilToInt(Sigma * 3.f), 1, MaxBlurRadius);
			const FVector2D Size = AllottedGeometry.GetLocalSize() * AllottedGeometry.Scale;
			// The first value is the full kernel width, the radius on both sides plus the centre
			// pixel: radius 18 gives 37, and the cap of 127 gives 255. Sigma and size are both
			// already scaled, so all four share one unit.
			FSlateDrawElement::MakePostProcessPass(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(),
				FVector4(double(2 * Radius + 1), double(Sigma), Size.X, Size.Y), 0, CornerRadius.Get());
		}
	}
	return SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
}
