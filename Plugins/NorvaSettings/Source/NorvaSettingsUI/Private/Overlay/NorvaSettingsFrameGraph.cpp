/*
 * Draws recent frame times as a line on a rounded box. SetSamples keeps a copy of the times, and
 * SetupPaint hands that copy to a paint lambda, which calls MakePoints with the size it is really
 * painted at. Samples are milliseconds with the newest last.
 */
#include "Overlay/NorvaSettingsFrameGraph.h"

#include "Rendering/DrawElements.h"

#include <cmath>

namespace
{
/** Two seconds of frames span the width. */
constexpr double SpanMs = 2000.0;
/** Frames this long or longer reach the top. */
constexpr double TopMs = 50.0;
} // namespace

UNorvaSettingsFrameGraph::UNorvaSettingsFrameGraph() { SetVisibility(ESlateVisibility::HitTestInvisible); }

void UNorvaSettingsFrameGraph::SetSamples(const TArray<float>& InSamples)
{
	Samples = InSamples;
	RefreshCanvas();
}

TArray<FVector2D> UNorvaSettingsFrameGraph::MakePoints(const TArray<float>& InSamples, const FVector2D& Size)
{
	const int32 Count = FMath::Max(1, FMath::FloorToInt(Size.X));
	TArray<float> Buckets;
	Buckets.Init(-1.f, Count + 1);
	// T is the time left of the span, counted from the newest frame back. With Count 200 the
	// newest lands in bucket 200 at the right edge; after a 16 ms frame T is 1984 and the next
	// lands in 198.
	double T = SpanMs;
	for (int32 Index = InSamples.Num() - 1; Index >= 0 && T > 0.0; --Index)
	{
		const int32 Bucket = FMath::Clamp(int32(FMath::FloorToDouble(std::rint(0.001 * T * Count + 0.5) / 2.0)), 0, Count);
		// The longest frame of a bucket wins, so a short spike survives; -1 marks buckets without
		// a frame.
		Buckets[Bucket] = FMath::Max(Buckets[Bucket], InSamples[Index]);
		T -= FMath::Max(0.0, double(InSamples[Index]));
	}
	TArray<FVector2D> Points;
	for (int32 K = 0; K <= Count; ++K)
	{
		if (Buckets[K] >= 0.f)
		{
			// Y grows downwards: 25 ms sits halfway up.
			const double Y = (1.0 - FMath::Min(1.0, FMath::Max(0.0, Buckets[K] / TopMs))) * Size.Y;
			Points.Add(FVector2D(K * Size.X / Count, Y));
		}
	}
	return Points;
}

void UNorvaSettingsFrameGraph::SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View)
{
	const FVector2D Size(Width, 40.0 * View.DensityScale);
	InCanvas.SetDesiredSize(Size);
	const FLinearColor Background = View.GetColor(ENorvaSettingsCoreUIColorRole::SurfaceSunken);
	const FLinearColor Line = View.GetColor(ENorvaSettingsCoreUIColorRole::Control);
	const float Thickness = 2.f * View.DensityScale;
	// Captures values and not the widget, so painting never reads its members.
	InCanvas.SetOnPaint([Background, Line, Thickness, Samples = Samples](const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer,
							const FWidgetStyle& Style, ESlateDrawEffect Effects) {
		const FLinearColor Tint = Style.GetColorAndOpacityTint();
		NorvaSettingsCoreUI::DrawRoundedBox(Elements, Layer, Geometry.ToPaintGeometry(), Background, Thickness, true, Tint, Effects);
		// The plate may stretch the graph wider than it asked for: the newest frame still belongs at its right edge.
		const TArray<FVector2D> Points = MakePoints(Samples, Geometry.GetLocalSize());
		if (Points.Num() >= 2)
		{
			FSlateDrawElement::MakeLines(Elements, Layer + 1, Geometry.ToPaintGeometry(), Points, Effects, Line * Tint, true, Thickness * Geometry.Scale);
		}
	});
}
