#pragma once
// The in-play dock of one player: the step card, the start note, the play
// hints, the engine panel and the guide strip, laid out by the dock subsystem.

#include "CoreMinimal.h"
#include "Dock/NorvaLabDockSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaLabDock.generated.h"

class UNorvaLabGuideChapter;
class UNorvaLabGuideStrip;
class UNorvaLabPanel;
class UNorvaLabPlayHints;
class UNorvaLabStartNote;
class UNorvaLabStepCard;

UCLASS()
class UNorvaLabDock : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	~UNorvaLabDock() override;

	/** Shows the layers of the layout for a view of that size (Slate units). */
	void ApplyLayout(const FNorvaLabDockLayout& InLayout, const FVector2D& InViewSize);

	/** Fades the start note in or out; the start-note subsystem decides when. */
	void SetStartNoteShown(bool bShow);

	// The layers; the tour and its widget finder read them.
	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabStepCard> PlayStepCard;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabStartNote> StartNote;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabPlayHints> Hints;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabPanel> Panel;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabGuideStrip> Strip;

	FNorvaLabDockLayout Layout;
	FVector2D ViewSize = FVector2D(0.0, 0.0);
	bool bStartNoteShown = false;

	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;

protected:
	void NativeConstruct() override;
	void NativeDestruct() override;

private:
	void HandleStepDone(UNorvaLabGuideChapter* Chapter, int32 StepIndex);

	TWeakObjectPtr<UObject> BoundGuide;
	FDelegateHandle StepDoneHandle;
};
