#pragma once
// The shade behind the main menu: a band of the theme's backdrop colour from
// the left edge that fades out to the right, so the menu reads over any scene.

#include "CoreMinimal.h"
#include "Widgets/NorvaSettingsCoreUICanvasWidget.h"
#include "NorvaLabMenuGradient.generated.h"

UCLASS()
class UNorvaLabMenuGradient : public UNorvaSettingsCoreUICanvasWidget
{
	GENERATED_BODY()

public:
	/** Factor on the alpha of the theme's backdrop colour. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float Opacity = 0.85f;
	/** Width of the solid band from the left edge, in density units. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float SolidWidth = 640.f;
	/** Where the fade reaches transparency, in density units. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float FadeEnd = 1100.f;

protected:
	void SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View) override;
};
