#pragma once
// The layer behind a screen: a full or dimmed wash (with the theme's blur
// and vignette), or a panel that fades in from one edge. It blocks pointer
// hits to what lies below.

#include "CoreMinimal.h"
#include "NorvaSettingsCoreUITypes.h"
#include "Widgets/NorvaSettingsCoreUICanvasWidget.h"
#include "NorvaSettingsCoreUIBackdrop.generated.h"

class SBackgroundBlur;

UCLASS()
class UNorvaSettingsCoreUIBackdrop : public UNorvaSettingsCoreUICanvasWidget
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable)
	void SetMode(ENorvaSettingsCoreUIBackdropMode InMode);
	/** The panel's side and width in Edge mode (at least 0). */
	UFUNCTION(BlueprintCallable)
	void SetEdge(ENorvaSettingsCoreUIDrawerSide InSide, float InExtent);

	TSharedPtr<SBackgroundBlur> GetBlur() const { return Blur; }

	void ReleaseSlateResources(bool bReleaseChildren) override;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCoreUIBackdropMode Mode = ENorvaSettingsCoreUIBackdropMode::Full;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCoreUIDrawerSide EdgeSide = ENorvaSettingsCoreUIDrawerSide::Right;
	/** Width of the solid panel in Edge mode, Slate units. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float EdgeExtent = 0.f;

protected:
	TSharedRef<SWidget> RebuildWidget() override;
	void SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View) override;

	/** Below the canvas: blurs what the screen covers. */
	TSharedPtr<SBackgroundBlur> Blur;
	FSlateBrush BlurFallbackBrush;
};
