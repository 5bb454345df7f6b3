#pragma once
// The shapes of the engine panel's node cards (pins, exec and delegate pins,
// the event and function icons, the tour's idle ring and active dot) drawn
// in a theme colour or the colour of a pin family.

#include "CoreMinimal.h"
#include "Events/NorvaLabEventRecord.h"
#include "Widgets/NorvaSettingsCoreUICanvasWidget.h"
#include "NorvaLabPinIcon.generated.h"

UENUM(BlueprintType)
enum class ENorvaLabCardShape : uint8
{
	Pin = 0,
	Exec = 1,
	Delegate = 2,
	EventIcon = 3,
	FunctionIcon = 4,
	IdleRing = 5,
	ActiveDot = 6,
};

namespace NorvaLabUI
{
/** Exec and delegate pins in text colours (white in high contrast); the others in a hue per family, darker on a light surface. */
FLinearColor GetPinFamilyColor(ENorvaLabPinFamily Family, const FNorvaSettingsCoreUIThemeView& View);
} // namespace NorvaLabUI

UCLASS(HideDropdown)
class UNorvaLabPinIcon : public UNorvaSettingsCoreUICanvasWidget
{
	GENERATED_BODY()

public:
	UNorvaLabPinIcon() { Visibility = ESlateVisibility::HitTestInvisible; }

	// Owners set the fields, then call RefreshCanvas.
	ENorvaLabCardShape Shape = ENorvaLabCardShape::Pin;
	/** The colour of Pin shapes. */
	ENorvaLabPinFamily Family = ENorvaLabPinFamily::String;
	/** The side of the square, before the density scale. */
	float Size = 10.f;

protected:
	void SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View) override;
};
