#pragma once
// A pill track with a pill fill from the left; the width comes from layout.

#include "CoreMinimal.h"
#include "Widgets/NorvaSettingsCoreUICanvasWidget.h"
#include "NorvaSettingsCoreUIProgressBar.generated.h"

UCLASS()
class UNorvaSettingsCoreUIProgressBar : public UNorvaSettingsCoreUICanvasWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUIProgressBar() { Visibility = ESlateVisibility::HitTestInvisible; }

	/** Clamped to 0..1; moves of 0.0005 or less are ignored. */
	UFUNCTION(BlueprintCallable)
	void SetFraction(float InFraction);

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float Fraction = 1.f;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCoreUIColorRole TrackRole = ENorvaSettingsCoreUIColorRole::SurfaceSunken;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCoreUIColorRole FillRole = ENorvaSettingsCoreUIColorRole::Accent;
	/** Height of the bar before scaling. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float Thickness = 4.f;

protected:
	void SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View) override;
};
