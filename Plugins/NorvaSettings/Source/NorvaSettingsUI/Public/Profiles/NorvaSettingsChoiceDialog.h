#pragma once
// A panel dialog offering a short list of choices as buttons, in one
// right-aligned row that wraps or in a column. It answers exactly once:
// with the chosen button's Id, or with the cancel answer when it is left
// by Back or closed from outside. Callers create it through the stack,
// fill it with SetChoices, listen to OnChoiceMade, then push it.

#include "CoreMinimal.h"
#include "NorvaSettingsCoreUITypes.h"
#include "Profiles/NorvaSettingsPanelScreen.h"
#include "NorvaSettingsChoiceDialog.generated.h"

class UNorvaSettingsCoreUIButton;
class UPanelWidget;

USTRUCT(BlueprintType)
struct FNorvaSettingsDialogChoice
{
	GENERATED_BODY()

	/** What the dialog answers with. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FName Id;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FText Label;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) ENorvaSettingsCoreUIButtonVariant Variant = ENorvaSettingsCoreUIButtonVariant::Secondary;
};

DECLARE_MULTICAST_DELEGATE_OneParam(FNorvaSettingsOnChoiceMade, FName /*ChoiceId*/);

UCLASS()
class UNorvaSettingsChoiceDialog : public UNorvaSettingsPanelScreen
{
	GENERATED_BODY()

public:
	/** Copies the choices, clamps the focus index into the list, sets the texts and rebuilds the buttons. */
	void SetChoices(const FText& InTitle, const FText& InMessage, const TArray<FNorvaSettingsDialogChoice>& InChoices, bool bInStackButtons,
		FName InCancelChoice, int32 InFocusIndex);
	/** Answers once: later answers, clicks, Back presses and closes are ignored. */
	void Answer(FName ChoiceId);
	bool IsAnswered() const { return bAnswered; }

	bool UsesWidePanel() const override;
	float GetPanelWidth(const FNorvaSettingsCoreUIThemeView& View) const override;
	bool UsesPanelScroll() const override { return true; }
	void BuildPanelBody(UVerticalBox* InColumn) override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;
	bool HandleBack() override;
	UWidget* GetFocusTarget() const override;
	bool DescribeFocus(FNorvaSettingsCoreUINarrationItem& OutItem) const override;
	void OnClosed() override;

	UPROPERTY(Transient) TObjectPtr<UPanelWidget> ButtonRow;
	UPROPERTY(Transient) TObjectPtr<UPanelWidget> ButtonColumn;
	UPROPERTY(Transient) TArray<TObjectPtr<UNorvaSettingsCoreUIButton>> Buttons;

	TArray<FNorvaSettingsDialogChoice> Choices;
	FName CancelChoice;
	int32 FocusIndex = 0;
	bool bStackButtons = false;
	bool bAnswered = false;
	FNorvaSettingsOnChoiceMade OnChoiceMade;

private:
	void RebuildButtons();
};
