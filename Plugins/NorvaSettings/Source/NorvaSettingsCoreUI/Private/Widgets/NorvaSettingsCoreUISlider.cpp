/*
 * Draws a track, a fill, a knob and a focus ring on a canvas, and reports pointer positions as
 * fractions from 0 to 1. Value is the target, while ShownValue is what gets painted and may trail
 * behind it during a tween. Pointer input changes neither of them: it is only broadcast, and the
 * knob moves when someone calls SetValue. SetupPaint and HandlePointer both work out the knob size
 * and travel, and the two must agree or the knob will not sit under the pointer.
 */
#include "Widgets/NorvaSettingsCoreUISlider.h"

#include "InputCoreTypes.h"
#include "NorvaSettingsCoreUITweens.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIWidgetHelpers.h"

namespace
{
// Play and Stop share this name, so an immediate SetValue can stop the tween an animated one
// started.
const FName FillChannel("Fill");
}

void UNorvaSettingsCoreUISlider::SetValue(float Fraction, bool bAnimate)
{
	const float Target = FMath::Clamp(Fraction, 0.f, 1.f);
	// Both values are compared, because during a tween Value already equals the target while the
	// knob is still on its way. An unanimated call with the same target must still get through to
	// snap it there.
	if (FMath::Abs(Value - Target) <= 0.0001f && FMath::Abs(ShownValue - Target) <= 0.0001f)
	{
		return;
	}
	Value = Target;
	if (!bAnimate)
	{
		// The tween is stopped before ShownValue is written, or its next step would overwrite the
		// value.
		FNorvaSettingsCoreUITweens::Stop(this, FillChannel, false);
		ShownValue = Target;
		RefreshCanvas();
		return;
	}
	const FNorvaSettingsCoreUIMotion& Motion = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(this).GetMotion();
	// Starting from the painted position avoids a jump when a running tween is replaced. From 0.2
	// to 0.8, an Alpha of 0.5 paints 0.5.
	const float Start = ShownValue;
	TWeakObjectPtr<UNorvaSettingsCoreUISlider> WeakThis(this);
	FNorvaSettingsCoreUITweens::Play(this, FillChannel, ENorvaSettingsCoreUITweenKind::Movement, Motion.DurationFast, Motion.EaseMove,
		[WeakThis, Start, Target](float Alpha) {
			if (UNorvaSettingsCoreUISlider* Slider = WeakThis.Get())
			{
				Slider->ShownValue = Start + (Target - Start) * Alpha;
				Slider->RefreshCanvas();
			}
		});
}

// The origin is the end of the fill that stays put; the knob may lie on either side of it.
void UNorvaSettingsCoreUISlider::SetOrigin(float Fraction) { SetAndRefresh(Origin, FMath::Clamp(Fraction, 0.f, 1.f), 1e-8f); }

void UNorvaSettingsCoreUISlider::SetFocused(bool bInFocused) { SetAndRefresh(bFocused, bInFocused); }

void UNorvaSettingsCoreUISlider::SetInteractive(bool bInInteractive) { SetAndRefresh(bInteractive, bInInteractive); }

// The paint callback captures plain copies of the state and colours, so a changed field becomes
// visible only when the canvas is refreshed and this runs again.
void UNorvaSettingsCoreUISlider::SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View)
{
	using ERole = ENorvaSettingsCoreUIColorRole;
	const float D = View.DensityScale;
	const float K = 20.f * D;
	const float T = 6.f * D;
	InCanvas.SetDesiredSize(FVector2D(4.0 * K, K));
	// Every layer is reported, so that widgets painted after the slider draw above its knob and ring.
	InCanvas.SetLayerCount(LayerCount);
	const FLinearColor Track = View.GetColor(ERole::SurfaceSunken);
	const FLinearColor Fill = View.GetColor(bInteractive ? ERole::Control : ERole::TextDisabled);
	const FLinearColor KnobColor = View.GetColor(bInteractive ? ERole::Text : ERole::TextDisabled);
	const FLinearColor TrackOutline = View.bHighContrast ? View.GetColor(ERole::OutlineStrong) : FLinearColor::Transparent;
	const bool bRing = bFocused && bInteractive;
	const FLinearColor Focus = View.GetColor(ERole::Focus);
	const float F = View.GetFocusWidth();
	// The ring box reaches this far beyond the knob on each side: a focus width of 2 at density 1
	// gives 4, so a box of 28 around a knob of 20.
	const float Ring = F + 2.f * D;
	const float V = ShownValue, O = Origin;
	InCanvas.SetOnPaint([K, T, Track, Fill, KnobColor, TrackOutline, bRing, Focus, F, Ring, V, O](const FGeometry& Geometry,
							FSlateWindowElementList& Elements, int32 Layer, const FWidgetStyle& Style, ESlateDrawEffect Effects) {
		using NorvaSettingsCoreUI::DrawRoundedBox;
		const FLinearColor& Tint = Style.GetColorAndOpacityTint();
		const FVector2D Size = Geometry.GetLocalSize();
		// The knob's left edge moves over the width less one knob, and the track is inset by half
		// a knob to match its centre. At width 220 and K 20 the travel is 200, so V 0.25 puts the
		// knob at 50 with its centre at 60.
		const double Travel = FMath::Max(Size.X - K, 0.0);
		const double Cy = Size.Y / 2.0;
		DrawRoundedBox(Elements, Layer, Geometry.ToPaintGeometry(FVector2D(K / 2.0, Cy - T / 2.0), FVector2D(Travel, T)), Track, 0.f, false, Tint,
			Effects, TrackOutline, 2.f);
		// Min and Max let the fill run either way from the origin. With the same sizes, V 0.25 and
		// O 0.5 fill from 60 to 110.
		const double FillStart = FMath::Min(V, O) * Travel + K / 2.0;
		const double FillLength = (FMath::Max(V, O) - FMath::Min(V, O)) * Travel;
		if (FillLength > 0.5)
		{
			DrawRoundedBox(Elements, Layer + 1, Geometry.ToPaintGeometry(FVector2D(FillStart, Cy - T / 2.0), FVector2D(FillLength, T)), Fill, 0.f,
				false, Tint, Effects);
		}
		const double KnobX = V * Travel;
		DrawRoundedBox(Elements, Layer + 2, Geometry.ToPaintGeometry(FVector2D(KnobX, Cy - K / 2.0), FVector2D(K, K)), KnobColor, 0.f, false, Tint,
			Effects);
		if (bRing)
		{
			const FVector2D RingAt(KnobX - Ring, Cy - K / 2.0 - Ring);
			DrawRoundedBox(Elements, Layer + 3, Geometry.ToPaintGeometry(RingAt, FVector2D(K + 2.0 * Ring, K + 2.0 * Ring)), FLinearColor::Transparent,
				0.f, false, Tint, Effects, Focus, F);
		}
	});
}

void UNorvaSettingsCoreUISlider::SetupPointer(SNorvaSettingsCoreUICanvas& InCanvas)
{
	TWeakObjectPtr<UNorvaSettingsCoreUISlider> WeakThis(this);
	InCanvas.SetPointerHandlers(
		[WeakThis](const FGeometry& Geometry, const FPointerEvent& Event) {
			UNorvaSettingsCoreUISlider* Slider = WeakThis.Get();
			if (!Slider || !Slider->bInteractive || Event.GetEffectingButton() != EKeys::LeftMouseButton)
			{
				return FReply::Unhandled();
			}
			// The press is announced before its first fraction, so listeners can prepare before
			// the value starts to change.
			Slider->OnPointerPressed.Broadcast();
			return Slider->HandlePointer(Geometry, Event);
		},
		[WeakThis](const FGeometry& Geometry, const FPointerEvent& Event) {
			// HandlePointer checks bInteractive again, so a slider disabled in the middle of a
			// drag stops reporting.
			UNorvaSettingsCoreUISlider* Slider = WeakThis.Get();
			return Slider ? Slider->HandlePointer(Geometry, Event) : FReply::Unhandled();
		},
		[](const FGeometry&, const FPointerEvent&) { return FReply::Handled(); });
}

FReply UNorvaSettingsCoreUISlider::HandlePointer(const FGeometry& Geometry, const FPointerEvent& Event)
{
	if (!bInteractive)
	{
		return FReply::Unhandled();
	}
	const double X = Geometry.AbsoluteToLocal(Event.GetScreenSpacePosition()).X;
	const double K = 20.0 * UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(this).DensityScale;
	const double Travel = Geometry.GetLocalSize().X - K;
	// This reverses the knob placement in SetupPaint: X 60 at width 220 and K 20 gives (60 - 10) /
	// 200 = 0.25. Without any travel the result is 0, which avoids a division by zero.
	const float Fraction = Travel <= 0.0 ? 0.f : float(FMath::Clamp((X - K / 2.0) / Travel, 0.0, 1.0));
	OnPointerDragged.Broadcast(Fraction);
	return FReply::Handled();
}
