/*
 * Paints a centred row of round dots in which the selected one has its own colour. The setters
 * store the state and refresh the canvas on a change.
 */
#include "Widgets/NorvaSettingsCoreUIDots.h"

#include "Widgets/NorvaSettingsCoreUIWidgetHelpers.h"

void UNorvaSettingsCoreUIDots::SetDots(int32 Count, int32 Selected)
{
	// A negative count becomes 0, while Selected is stored unclamped: an index outside the row
	// highlights no dot.
	const bool bCount = NorvaSettingsCoreUI::SetIfChanged(DotCount, FMath::Max(Count, 0));
	const bool bSelected = NorvaSettingsCoreUI::SetIfChanged(SelectedIndex, Selected);
	if (bCount || bSelected)
	{
		RefreshCanvas();
	}
}

void UNorvaSettingsCoreUIDots::SetActiveRole(ENorvaSettingsCoreUIColorRole Role) { SetAndRefresh(ActiveRole, Role); }

void UNorvaSettingsCoreUIDots::SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = 6.f * View.DensityScale;
	const int32 Count = DotCount;
	// Gaps are as wide as dots, so N dots need 2N - 1 widths: 3 dots of 6 ask for 30 by 6.
	InCanvas.SetDesiredSize(Count < 1 ? FVector2D::ZeroVector : FVector2D((2 * Count - 1) * D, D));
	const FLinearColor Active = View.GetColor(ActiveRole);
	const FLinearColor Other = View.GetColor(ENorvaSettingsCoreUIColorRole::OutlineStrong);
	const int32 Selected = SelectedIndex;
	InCanvas.SetOnPaint([D, Count, Selected, Active, Other](const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer,
							const FWidgetStyle& Style, ESlateDrawEffect Effects) {
		const FVector2D Size = Geometry.GetLocalSize();
		const float Gap = D;
		// Centres the row: those 3 dots in a width of 50 start at 10, 22 and 34.
		double X = (Size.X - ((Count - 1) * Gap + Count * D)) / 2.0;
		const double Y = (Size.Y - D) / 2.0;
		for (int32 Index = 0; Index < Count; ++Index, X += D + Gap)
		{
			NorvaSettingsCoreUI::DrawRoundedBox(Elements, Layer, Geometry.ToPaintGeometry(FVector2D(X, Y), FVector2D(D, D)),
				Index == Selected ? Active : Other, 0.f, false, Style.GetColorAndOpacityTint(), Effects);
		}
	});
}
