#pragma once
// The performance overlay's graph of the last two seconds of frame times:
// the newest frame at the right edge, 0 ms at the bottom, 50 ms or more at
// the top, the worst frame of each column of width kept.

#include "CoreMinimal.h"
#include "Widgets/NorvaSettingsCoreUICanvasWidget.h"
#include "NorvaSettingsFrameGraph.generated.h"

UCLASS()
class UNorvaSettingsFrameGraph : public UNorvaSettingsCoreUICanvasWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsFrameGraph();

	/** Frame times in milliseconds, oldest first; redraws. */
	void SetSamples(const TArray<float>& InSamples);
	const TArray<float>& GetSamples() const { return Samples; }

	/**
	 * The graph's points for samples in an area of Size: one per filled
	 * column, the largest sample of the column, newest at the right.
	 */
	static TArray<FVector2D> MakePoints(const TArray<float>& Samples, const FVector2D& Size);

protected:
	void SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View) override;

private:
	TArray<float> Samples;
	float Width = 336.f;
};
