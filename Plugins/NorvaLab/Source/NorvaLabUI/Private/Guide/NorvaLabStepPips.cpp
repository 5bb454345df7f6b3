/*
 * Draws a row of small round markers, one for each step state. SetStates stores the list and
 * refreshes the canvas; SetupPaint sets the canvas size and installs a paint function that works
 * on its own copies of the states, sizes and colours, so a later change shows up once the canvas
 * is set up again.
 */
#include "Guide/NorvaLabStepPips.h"

#include "Rendering/DrawElements.h"

using ERole = ENorvaSettingsCoreUIColorRole;

void UNorvaLabStepPips::SetStates(const TArray<ENorvaLabStepState>& InStates)
{
	States = InStates;
	RefreshCanvas();
}

void UNorvaLabStepPips::SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	const float Diameter = 10.f * D;
	const float Gap = 6.f * D;
	const int32 Count = States.Num();
	// Gaps lie between pips: three pips at density 1 need 3 * 10 + 2 * 6 = 42. An empty list is
	// handled apart because the formula would give -6.
	InCanvas.SetDesiredSize(FVector2D(Count > 0 ? Count * Diameter + (Count - 1) * Gap : 0.f, Diameter));
	const FLinearColor DoneColor = View.GetColor(ERole::Control);
	const FLinearColor CurrentColor = View.GetColor(ERole::Accent);
	const FLinearColor OpenColor = View.GetColor(ERole::OutlineStrong);
	InCanvas.SetOnPaint([States = States, D, Diameter, Gap, DoneColor, CurrentColor, OpenColor](const FGeometry& Geometry,
							FSlateWindowElementList& Elements, int32 Layer, const FWidgetStyle& Style, ESlateDrawEffect Effects) {
		const FLinearColor& Tint = Style.GetColorAndOpacityTint();
		const auto Ring = [&](const FVector2D& Centre, float Thickness, const FLinearColor& Color) {
			// Half the thickness is taken off so the stroke's outer edge meets the pip's edge:
			// diameter 10 and thickness 2 give radius 4, with the stroke reaching 5.
			const float Radius = (Diameter - Thickness) / 2.f;
			NorvaSettingsCoreUI::DrawArc(Elements, Layer, Geometry, Centre, Radius, 0.f, 360.f, Thickness, Color * Tint, Effects);
		};
		for (int32 Index = 0; Index < States.Num(); ++Index)
		{
			// At density 1 the pip at index 2 starts at 32 and has its centre at (37, 5).
			const float X = Index * (Diameter + Gap);
			const FVector2D Centre(X + Diameter / 2.f, Diameter / 2.f);
			switch (States[Index])
			{
			case ENorvaLabStepState::Current:
			{
				Ring(Centre, 2.f * D, CurrentColor);
				const float Dot = 4.f * D;
				NorvaSettingsCoreUI::DrawRoundedBox(Elements, Layer, Geometry.ToPaintGeometry(Centre - FVector2D(Dot / 2.f), FVector2D(Dot)),
					CurrentColor, 0.f, false, Tint, Effects);
				break;
			}
			case ENorvaLabStepState::Done:
				NorvaSettingsCoreUI::DrawRoundedBox(Elements, Layer, Geometry.ToPaintGeometry(FVector2D(X, 0.f), FVector2D(Diameter)), DoneColor,
					0.f, false, Tint, Effects);
				break;
			case ENorvaLabStepState::Skipped:
				Ring(Centre, 1.5f * D, OpenColor);
				// The stroke through a skipped step's ring runs from bottom left to top right, one
				// unit inside the pip's box.
				FSlateDrawElement::MakeLines(Elements, Layer, Geometry.ToPaintGeometry(),
					{FVector2D(X + 1.f, Diameter - 1.f), FVector2D(X + Diameter - 1.f, 1.f)}, Effects, OpenColor * Tint, true, 1.5f * D);
				break;
			// Any other state is drawn as an open ring.
			default:
				Ring(Centre, 1.5f * D, OpenColor);
				break;
			}
		}
	});
}
