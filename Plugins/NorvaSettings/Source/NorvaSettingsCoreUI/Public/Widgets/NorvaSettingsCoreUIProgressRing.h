#pragma once
// A ring with an arc filled clockwise from the top.

#include "CoreMinimal.h"
#include "Widgets/NorvaSettingsCoreUICanvasWidget.h"
#include "NorvaSettingsCoreUIProgressRing.generated.h"

UCLASS()
class UNorvaSettingsCoreUIProgressRing : public UNorvaSettingsCoreUICanvasWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUIProgressRing() { Visibility = ESlateVisibility::HitTestInvisible; }

	/** Clamped to 0..1; moves of 0.0005 or less are ignored. */
	UFUNCTION(BlueprintCallable)
	void SetFraction(float InFraction);

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float Fraction = 0.f;
	/** Diameter before scaling; 0 or less takes the theme's large icon size. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float Size = 0.f;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCoreUIColorRole TrackRole = ENorvaSettingsCoreUIColorRole::Outline;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCoreUIColorRole FillRole = ENorvaSettingsCoreUIColorRole::Accent;

protected:
	void SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View) override;
};
