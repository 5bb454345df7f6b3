#pragma once
// A pill in the player's colour with the player's number ("P1").

#include "CoreMinimal.h"
#include "Widgets/NorvaSettingsCoreUICanvasWidget.h"
#include "NorvaSettingsCoreUIPlayerBadge.generated.h"

UCLASS(HideDropdown)
class UNorvaSettingsCoreUIPlayerBadge : public UNorvaSettingsCoreUICanvasWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUIPlayerBadge() { Visibility = ESlateVisibility::HitTestInvisible; }

	/** At least 1. */
	void SetPlayerNumber(int32 Number);
	int32 GetPlayerNumber() const { return PlayerNumber; }

protected:
	void SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View) override;

	int32 PlayerNumber = 1;
};
