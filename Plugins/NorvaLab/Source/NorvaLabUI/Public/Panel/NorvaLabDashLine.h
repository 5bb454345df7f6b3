#pragma once
// The engine panel's dashed connector: a horizontal line of short dashes.

#include "CoreMinimal.h"
#include "Widgets/NorvaSettingsCoreUICanvasWidget.h"
#include "NorvaLabDashLine.generated.h"

UCLASS(HideDropdown)
class UNorvaLabDashLine : public UNorvaSettingsCoreUICanvasWidget
{
	GENERATED_BODY()

public:
	UNorvaLabDashLine() { Visibility = ESlateVisibility::HitTestInvisible; }

	/** Desired width before the density scale. */
	float Length = 24.f;

protected:
	void SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View) override;
};
