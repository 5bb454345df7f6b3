#pragma once
// One dot per option in a centred row, the current option's dot highlighted.

#include "CoreMinimal.h"
#include "Widgets/NorvaSettingsCoreUICanvasWidget.h"
#include "NorvaSettingsCoreUIDots.generated.h"

UCLASS(HideDropdown)
class UNorvaSettingsCoreUIDots : public UNorvaSettingsCoreUICanvasWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUIDots() { Visibility = ESlateVisibility::HitTestInvisible; }

	/** Count at least 0; a Selected outside 0..Count - 1 highlights no dot. */
	void SetDots(int32 Count, int32 Selected);
	void SetActiveRole(ENorvaSettingsCoreUIColorRole Role);

	int32 GetDotCount() const { return DotCount; }
	int32 GetSelectedIndex() const { return SelectedIndex; }

protected:
	void SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View) override;

	int32 DotCount = 0;
	int32 SelectedIndex = 0;
	ENorvaSettingsCoreUIColorRole ActiveRole = ENorvaSettingsCoreUIColorRole::Control;
};
