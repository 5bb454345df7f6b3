#pragma once
// The panel shown when the player finishes a tour chapter: which chapter is
// done (or that all are), what happened in it, and buttons for the next
// chapter, a return to the default look when the chapter changed it, the
// chapter list and free play.

#include "CoreMinimal.h"
#include "Guide/NorvaLabGuideTypes.h"
#include "NorvaSettingsCoreUITypes.h"
#include "Screens/NorvaLabPanelScreen.h"
#include "NorvaLabChapterEndScreen.generated.h"

class UNorvaSettingsCoreUIButton;
class UPanelWidget;

UCLASS()
class UNorvaLabChapterEndScreen : public UNorvaLabPanelScreen
{
	GENERATED_BODY()

public:
	UNorvaLabChapterEndScreen();

	FText GetPanelTitle() const override;
	void BuildPanelContent(UVerticalBox* InContent) override;
	UWidget* GetFocusTarget() const override;
	bool HandleBack() override;

	/** Adds one text per summary line to the box. */
	virtual void AddSummaryLines(UVerticalBox* InContent);

	/** The finished chapter; no NextChapterId means it was the last one. Set before the screen is pushed. */
	FNorvaLabChapterSummary Summary;
	/** The summary lines to show, in order. */
	TArray<FText> Lines;

	const TArray<UNorvaSettingsCoreUIButton*>& GetButtons() const { return Buttons; }
	UNorvaSettingsCoreUIButton* GetDefaultsButton() const { return DefaultsButton; }

protected:
	/** Whether the finished chapter offers a way back to the default look, and the look is not it. */
	bool ShouldOfferDefaults() const;

private:
	/** A button at the end of the row; a click runs the handler while the screen exists. */
	UNorvaSettingsCoreUIButton* AddButton(
		UPanelWidget* Box, const FText& Label, ENorvaSettingsCoreUIButtonVariant Variant, TFunction<void(UNorvaLabChapterEndScreen&)> Handler);
	void HandleNext();
	void HandleDefaults();
	void HandleChapters();
	void HandleExplore();

	UPROPERTY(Transient)
	TArray<UNorvaSettingsCoreUIButton*> Buttons;

	UPROPERTY(Transient)
	UNorvaSettingsCoreUIButton* DefaultsButton = nullptr;
};
