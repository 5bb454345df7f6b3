/*
 * Draws an on/off switch as a track with a sliding knob. bOn is the logical state and changes at
 * once, while KnobPosition runs from 0 (off) to 1 (on) and may be tweened. SetupPaint copies both
 * into the paint callback, so each tween step has to refresh the canvas to be seen.
 */
#include "Widgets/NorvaSettingsCoreUISwitch.h"

#include "NorvaSettingsCoreUITweens.h"
#include "Theme/NorvaSettingsCoreUIThemeColors.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIWidgetHelpers.h"

namespace
{
const FName KnobChannel("Knob");
}

void UNorvaSettingsCoreUISwitch::SetOn(bool bInOn, bool bAnimate)
{
	const float Target = bInOn ? 1.f : 0.f;
	// The knob position is checked too, so an unanimated call can finish a slide that is still
	// running towards the same state.
	if (bInOn == bOn && FMath::Abs(KnobPosition - Target) <= 1e-8f)
	{
		return;
	}
	bOn = bInOn;
	if (!bAnimate)
	{
		// A tween left running would move the knob away again after it was placed.
		FNorvaSettingsCoreUITweens::Stop(this, KnobChannel, false);
		KnobPosition = Target;
		RefreshCanvas();
		return;
	}
	const FNorvaSettingsCoreUIMotion& Motion = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(this).GetMotion();
	// Reversing halfway continues from where the knob is: from 0.6 towards 0, an Alpha of 0.5
	// gives 0.3.
	const float Start = KnobPosition;
	TWeakObjectPtr<UNorvaSettingsCoreUISwitch> WeakThis(this);
	FNorvaSettingsCoreUITweens::Play(this, KnobChannel, ENorvaSettingsCoreUITweenKind::Movement, Motion.DurationFast, Motion.EaseMove,
		[WeakThis, Start, Target](float Alpha) {
			if (UNorvaSettingsCoreUISwitch* Switch = WeakThis.Get())
			{
				Switch->KnobPosition = Start + (Target - Start) * Alpha;
				Switch->RefreshCanvas();
			}
		});
}

void UNorvaSettingsCoreUISwitch::SetInteractive(bool bInInteractive) { SetAndRefresh(bInteractive, bInInteractive); }

void UNorvaSettingsCoreUISwitch::SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View)
{
	using ERole = ENorvaSettingsCoreUIColorRole;
	const float D = View.DensityScale;
	const FVector2D Track(52.0 * D, 28.0 * D);
	const float Knob = 20.f * D;
	InCanvas.SetDesiredSize(Track);
	const FLinearColor TrackColor = View.GetColor(bOn && bInteractive ? ERole::Control : ERole::SurfaceSunken);
	// The disabled colour wins over the on and off colours, just as a disabled track looks sunken
	// even when on.
	const FLinearColor KnobColor = View.GetColor(!bInteractive ? ERole::TextDisabled : bOn ? ERole::OnAccent : ERole::Text);
	// A track that barely differs from the surface around it gets an edge.
	const double Contrast = NorvaSettingsCoreUI::ContrastRatioOver(TrackColor, View.GetColor(ERole::Surface), FLinearColor::Black);
	const bool bOutline = View.bHighContrast || Contrast < 1.1;
	const FLinearColor Outline = bOutline ? View.GetColor(ERole::OutlineStrong) : FLinearColor::Transparent;
	const float Position = KnobPosition;
	InCanvas.SetOnPaint([Track, Knob, TrackColor, KnobColor, Outline, Position](const FGeometry& Geometry, FSlateWindowElementList& Elements,
							int32 Layer, const FWidgetStyle& Style, ESlateDrawEffect Effects) {
		const FLinearColor& Tint = Style.GetColorAndOpacityTint();
		const FVector2D Size = Geometry.GetLocalSize();
		// The track keeps its own size, held to the right edge and centred vertically: at density
		// 1, a 100 by 40 canvas puts it at (48, 6).
		const FVector2D At(Size.X - Track.X, (Size.Y - Track.Y) / 2.0);
		NorvaSettingsCoreUI::DrawRoundedBox(Elements, Layer, Geometry.ToPaintGeometry(At, Track), TrackColor, 0.f, false, Tint, Effects, Outline, 2.f);
		const double Pad = (Track.Y - Knob) / 2.0;
		// The knob travels the track's width less its height, which leaves equal gaps at both
		// ends. At density 1 the pad is 4 and the travel 24, so the knob starts at 4 when off and
		// at 28 when on, ending 4 short of 52.
		const FVector2D KnobAt(At.X + Pad + (Track.X - Track.Y) * Position, At.Y + Pad);
		NorvaSettingsCoreUI::DrawRoundedBox(Elements, Layer + 1, Geometry.ToPaintGeometry(KnobAt, FVector2D(Knob, Knob)), KnobColor, 0.f, false, Tint, Effects);
	});
}
