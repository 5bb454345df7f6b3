#pragma once
// The focus mark of a row, tile or key in the theme's focus style: a ring,
// a bar on the left edge or corner brackets (the Fill style is the
// control's own background, so nothing is drawn for it).

#include "CoreMinimal.h"
#include "Widgets/NorvaSettingsCoreUICanvasWidget.h"
#include "NorvaSettingsCoreUIFocusFrame.generated.h"

UCLASS(HideDropdown)
class UNorvaSettingsCoreUIFocusFrame : public UNorvaSettingsCoreUICanvasWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUIFocusFrame() { Visibility = ESlateVisibility::HitTestInvisible; }

	UFUNCTION(BlueprintCallable)
	void SetFocusShown(bool bInShown);
	UFUNCTION(BlueprintPure)
	bool IsFocusShown() const { return bFocusShown; }

	void SetRadius(ENorvaSettingsCoreUIRadius InRadius);
	/** At least 0, before scaling. */
	void SetGap(float InGap);

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCoreUIRadius Radius = ENorvaSettingsCoreUIRadius::Medium;
	/** How far outside the widget the ring and brackets lie, before scaling. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float Gap = 0.f;

protected:
	void SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View) override;

	bool bFocusShown = false;
};
