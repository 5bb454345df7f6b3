#pragma once
// The compact, full-width form of the tour's step display at the bottom of the dock.

#include "CoreMinimal.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaLabGuideStrip.generated.h"

class UNorvaSettingsCoreUIButton;

UCLASS()
class UNorvaLabGuideStrip : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	/** Shows the guide's state now. */
	void Refresh() {}
	/** Rebuilds the choice row from the guide's current choices. */
	void RefreshChoices() {}

	void SetStripHeight(float InHeight)
	{
		if (FMath::Abs(InHeight - StripHeight) > 1e-8f)
		{
			StripHeight = InHeight;
			RefreshTheme();
		}
	}
	void SetShowPanelHint(bool bInShow)
	{
		if (bShowPanelHint != bInShow)
		{
			bShowPanelHint = bInShow;
			RefreshTheme();
		}
	}
	void SetShowNextChoice(bool bInShow)
	{
		if (bShowNextChoice != bInShow)
		{
			bShowNextChoice = bInShow;
			RefreshChoices();
		}
	}
	void SetNextOnKey(bool bInNextOnKey)
	{
		if (bNextOnKey != bInNextOnKey)
		{
			bNextOnKey = bInNextOnKey;
			RefreshChoices();
			RefreshTheme();
		}
	}

	/** One per entry of ChoiceIds, in the same order. */
	UPROPERTY(Transient)
	TArray<TObjectPtr<UNorvaSettingsCoreUIButton>> ChoiceButtons;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsCoreUIButton> SkipButton;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsCoreUIButton> ChaptersButton;

	/** The choice ids the choice row was last built for. */
	TArray<FName> ChoiceIds;
	float StripHeight = 88.f;
	bool bShowPanelHint = true;
	bool bShowNextChoice = true;
	/** The strip is shown in play: the Next key hint stands before the first primary choice. */
	bool bNextOnKey = false;
};
