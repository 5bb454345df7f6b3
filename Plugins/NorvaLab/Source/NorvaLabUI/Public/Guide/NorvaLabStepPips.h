#pragma once
// One dot per step of a chapter, drawn in the step's state: an open ring
// to do, an accent ring with a centre for the current step, a filled dot
// when done, and a struck-through ring when skipped.

#include "CoreMinimal.h"
#include "Guide/NorvaLabGuideTypes.h"
#include "Widgets/NorvaSettingsCoreUICanvasWidget.h"
#include "NorvaLabStepPips.generated.h"

UCLASS()
class UNorvaLabStepPips : public UNorvaSettingsCoreUICanvasWidget
{
	GENERATED_BODY()

public:
	UNorvaLabStepPips() { Visibility = ESlateVisibility::HitTestInvisible; }

	/** Replaces the states and repaints. */
	void SetStates(const TArray<ENorvaLabStepState>& InStates);

	/** One per step. */
	TArray<ENorvaLabStepState> States;

protected:
	void SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View) override;
};
