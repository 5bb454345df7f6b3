#pragma once
// The rows of the showcase menus: a menu row stands for one entry of the
// full-screen main menu (a name, an optional caption, no value; Accept or a
// click runs it), and a stepper row steps through a short list of named
// options with arrow buttons, never wrapping at the ends.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Widgets/NorvaSettingsCoreUIRow.h"
#include "NorvaLabMenuRow.generated.h"

class UNorvaSettingsCoreUIIcon;
class UNorvaSettingsCoreUIPointerButton;
class UTextBlock;
struct FNorvaLabMenuEntry;

DECLARE_DELEGATE(FNorvaLabOnMenuRowActivate);

UCLASS()
class UNorvaLabMenuRow : public UNorvaSettingsCoreUIRow
{
	GENERATED_BODY()

public:
	/** Takes the row id and the entry's label, then refreshes the row. */
	void SetEntry(FName InRowId, const FNorvaLabMenuEntry& Entry);

	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;
	FName GetRowItem() const override { return RowId; }
	FText GetRowName() const override { return Label; }
	FText GetActionLabel() const override;
	ENorvaSettingsCoreUIRowNotice GetNotice() const override { return Notice; }
	ENorvaSettingsCoreUINarrationRole GetNarrationRole() const override { return ENorvaSettingsCoreUINarrationRole::Button; }
	FText GetValueText() const override { return FText::GetEmpty(); }
	bool AllowStackedValue() const override { return false; }
	void Activate() override { OnActivate.ExecuteIfBound(); }
	void OnRowClicked() override { TryActivate(); }

	FName RowId;
	FText Label;
	ENorvaSettingsCoreUIRowNotice Notice = ENorvaSettingsCoreUIRowNotice::None;
	/** Runs the entry; bound by the menu that made the row. */
	FNorvaLabOnMenuRowActivate OnActivate;
};

UCLASS()
class UNorvaLabStepperRow : public UNorvaSettingsCoreUIRow
{
	GENERATED_BODY()

public:
	/**
	 * Takes id, label and option ids; the texts are cut or padded with empty
	 * texts to the ids' count. Selects the first option whose id is Selected
	 * (the first option when none is), then refreshes the row.
	 */
	void SetOptions(FName InRowId, const FText& InLabel, const TArray<FName>& InOptionIds, const TArray<FText>& InOptionTexts, FName Selected);
	/** The selected option's id; None when there is none. */
	FName GetSelectedId() const;

	FName GetRowItem() const override { return RowId; }
	FText GetRowName() const override { return Label; }
	ENorvaSettingsCoreUINarrationRole GetNarrationRole() const override { return ENorvaSettingsCoreUINarrationRole::Choice; }
	UWidget* BuildValueWidget() override;
	void RefreshValue() override;
	void RefreshValueVisuals(const FNorvaSettingsCoreUIThemeView& View) override;
	/** Moves the selection by Direction, clamped to the options; always handled. */
	bool Step(int32 Direction) override;
	void OnRowTapped(const FGeometry& TapGeometry, const FVector2D& TapPosition) override;

	UFUNCTION()
	void HandleNextClicked();
	UFUNCTION()
	void HandlePreviousClicked();

	UPROPERTY(Transient) UNorvaSettingsCoreUIPointerButton* PreviousButton = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIPointerButton* NextButton = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIIcon* PreviousArrow = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIIcon* NextArrow = nullptr;
	UPROPERTY(Transient) UTextBlock* ValueText = nullptr;

	FName RowId;
	FText Label;
	TArray<FName> OptionIds;
	/** As long as OptionIds once set. */
	TArray<FText> OptionTexts;
	int32 SelectedIndex = 0;

protected:
	void NativeConstruct() override;

private:
	void BindArrows();
};
