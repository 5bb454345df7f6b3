/*
 * Paints a faint full ring with a brighter arc turning over it. The angle is read from the
 * application clock at paint time, so no progress is stored, but the canvas must be repainted
 * constantly. An active timer does that, and SetupPaint starts or stops it according to the
 * theme's motion scale.
 */
#include "Widgets/NorvaSettingsCoreUISpinner.h"

#include "Framework/Application/SlateApplication.h"

void UNorvaSettingsCoreUISpinner::SetColorRole(ENorvaSettingsCoreUIColorRole InRole) { SetAndRefresh(ColorRole, InRole); }

void UNorvaSettingsCoreUISpinner::ReleaseSlateResources(bool bReleaseChildren)
{
	StopTimer();
	Super::ReleaseSlateResources(bReleaseChildren);
}

void UNorvaSettingsCoreUISpinner::SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View)
{
	// A Size of 0 or less falls back to the theme's icon size; either one is scaled by density.
	const float S = (Size > 0.f ? Size : View.GetSizes().IconSize) * View.DensityScale;
	InCanvas.SetDesiredSize(FVector2D(S, S));
	const float Thick = S / 12.f;
	const bool bStill = View.MotionScale <= 0.f;
	const FLinearColor Color = View.GetColor(ColorRole);
	InCanvas.SetOnPaint([Color, bStill, Thick](const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer,
							const FWidgetStyle& Style, ESlateDrawEffect Effects) {
		const FLinearColor Tinted = Color * Style.GetColorAndOpacityTint();
		const FVector2D Local = Geometry.GetLocalSize();
		// Taking off the stroke thickness keeps the arc inside the canvas: 24 units give a stroke
		// of 2 and a radius of 10.
		const float Radius = FMath::Max(float(FMath::Min(Local.X, Local.Y)) / 2.f - Thick, 0.f);
		const double Now = FSlateApplication::IsInitialized() ? FSlateApplication::Get().GetCurrentTime() : 0.0;
		// One turn takes a second, so a time of 12.25 gives 90 degrees.
		const float Turn = bStill ? 0.f : float(FMath::Frac(Now) * 360.0);
		NorvaSettingsCoreUI::DrawArc(Elements, Layer, Geometry, Local / 2.0, Radius, 0.f, 360.f, Thick, Tinted.CopyWithNewOpacity(Tinted.A * 0.25f), Effects);
		// Without motion a fixed three-quarter arc replaces the turning quarter.
		NorvaSettingsCoreUI::DrawArc(Elements, Layer + 1, Geometry, Local / 2.0, Radius, Turn, Turn + (bStill ? 270.f : 90.f), Thick, Tinted, Effects);
	});
	if (bStill)
	{
		StopTimer();
	}
	else
	{
		StartTimer(InCanvas);
	}
}

void UNorvaSettingsCoreUISpinner::StartTimer(SNorvaSettingsCoreUICanvas& InCanvas)
{
	// SetupPaint can run many times for one canvas; only a different canvas needs a new timer.
	if (SpinTimer && SpinCanvas.Pin().get() == &InCanvas)
	{
		return;
	}
	StopTimer();
	// The canvas holds the timer, so a strong pointer in its callback would keep the canvas alive
	// through itself.
	const TWeakPtr<SNorvaSettingsCoreUICanvas> WeakCanvas = StaticCastSharedRef<SNorvaSettingsCoreUICanvas>(InCanvas.AsShared());
	SpinTimer = InCanvas.RegisterActiveTimer(0.f, FWidgetActiveTimerDelegate::CreateLambda([WeakCanvas](double, float) {
		const TSharedPtr<SNorvaSettingsCoreUICanvas> Alive = WeakCanvas.Pin();
		if (!Alive)
		{
			return EActiveTimerReturnType::Stop;
		}
		Alive->Invalidate(EInvalidateWidgetReason::Paint);
		return EActiveTimerReturnType::Continue;
	}));
	SpinCanvas = WeakCanvas;
}

void UNorvaSettingsCoreUISpinner::StopTimer()
{
	// If the canvas is already gone there is nothing to unregister, and only the handles are
	// cleared.
	const TSharedPtr<SNorvaSettingsCoreUICanvas> Alive = SpinCanvas.Pin();
	if (Alive && SpinTimer)
	{
		Alive->UnRegisterActiveTimer(SpinTimer.ToSharedRef());
	}
	SpinTimer.Reset();
	SpinCanvas.Reset();
}
