#pragma once
// The busy indicator: a quarter arc turning once a second over a faint
// ring; with reduced motion a still three-quarter arc from the top.

#include "CoreMinimal.h"
#include "Widgets/NorvaSettingsCoreUICanvasWidget.h"
#include "NorvaSettingsCoreUISpinner.generated.h"

class FActiveTimerHandle;

UCLASS()
class UNorvaSettingsCoreUISpinner : public UNorvaSettingsCoreUICanvasWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUISpinner() { Visibility = ESlateVisibility::HitTestInvisible; }

	UFUNCTION(BlueprintCallable)
	void SetColorRole(ENorvaSettingsCoreUIColorRole InRole);

	/** Whether the repaint timer runs. */
	bool IsSpinning() const { return SpinTimer.IsValid(); }

	void ReleaseSlateResources(bool bReleaseChildren) override;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCoreUIColorRole ColorRole = ENorvaSettingsCoreUIColorRole::Accent;
	/** Diameter before scaling; 0 or less takes the theme's icon size. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float Size = 0.f;

protected:
	void SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View) override;

private:
	void StartTimer(SNorvaSettingsCoreUICanvas& InCanvas);
	void StopTimer();

	TSharedPtr<FActiveTimerHandle> SpinTimer;
	TWeakPtr<SNorvaSettingsCoreUICanvas> SpinCanvas;
};
