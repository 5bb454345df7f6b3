#pragma once
// A hairline across (horizontal) or down (vertical) the allotted space.
// Callers set the fields and call RefreshCanvas.

#include "CoreMinimal.h"
#include "Widgets/NorvaSettingsCoreUICanvasWidget.h"
#include "NorvaSettingsCoreUIDivider.generated.h"

UCLASS(HideDropdown)
class UNorvaSettingsCoreUIDivider : public UNorvaSettingsCoreUICanvasWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUIDivider() { Visibility = ESlateVisibility::HitTestInvisible; }

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	EOrientation Orientation = Orient_Horizontal;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCoreUIColorRole ColorRole = ENorvaSettingsCoreUIColorRole::Outline;

protected:
	void SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View) override;
};
