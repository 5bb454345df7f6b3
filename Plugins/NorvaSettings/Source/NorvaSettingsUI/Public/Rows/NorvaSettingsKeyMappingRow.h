#pragma once
// One rebindable mapping of the player's controls with two columns, the
// keyboard-and-mouse key and the gamepad button. Left and Right pick a
// column, Accept or a click on a column asks for key capture for it. The
// row above the list shows the two column titles instead of keys.

#include "Controls/NorvaSettingsControlTypes.h"
#include "CoreMinimal.h"
#include "Rows/NorvaSettingsRow.h"
#include "NorvaSettingsKeyMappingRow.generated.h"

class UButton;
class UNorvaSettingsCoreUIGlyph;
class UTextBlock;

UCLASS()
class UNorvaSettingsKeyMappingRow : public UNorvaSettingsRow
{
	GENERATED_BODY()

public:
	/** Copies the mapping, moves the selection off a column without a key, and refreshes. */
	void SetControlRow(const FNorvaSettingsControlRow& InControlRow);
	/** Selects the column (Navigate sound, theme refresh, value-changed notification); false when it has no key or is selected. */
	bool PickColumn(ENorvaSettingsKeyColumn Column);

	FName GetRowItem() const override { return ControlRow.MappingName; }
	FText GetRowName() const override;
	FText GetRowHint() const override;
	FText GetActionLabel() const override;
	ENorvaSettingsCoreUINarrationRole GetNarrationRole() const override { return ENorvaSettingsCoreUINarrationRole::KeyBinding; }
	FText GetValueText() const override;
	void AppendNarrationHints(TArray<FText>& Hints) const override;
	UWidget* BuildValueWidget() override;
	ESlateVisibility GetRowVisibility() const override;
	float GetRowHeight(const FNorvaSettingsCoreUIThemeView& View) const override;
	void RefreshValue() override;
	void RefreshValueVisuals(const FNorvaSettingsCoreUIThemeView& View) override;
	/** Picks the keyboard column (Left) or the gamepad column (Right); always handled. */
	bool Step(int32 Direction) override;
	/** Key capture for the selected column, or the Error sound. */
	void Activate() override;
	void CollectFacts(TArray<FNorvaSettingsCoreUIFact>& OutFacts) const override;
	void DescribeForNarration(FNorvaSettingsCoreUINarrationItem& OutItem) const override;

	UPROPERTY(BlueprintReadOnly) UButton* KeyboardButton = nullptr;
	UPROPERTY(BlueprintReadOnly) UButton* GamepadButton = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIGlyph* KeyboardGlyph = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIGlyph* GamepadGlyph = nullptr;
	UPROPERTY(BlueprintReadOnly) UWidget* KeyboardChanged = nullptr;
	UPROPERTY(BlueprintReadOnly) UWidget* GamepadChanged = nullptr;
	UPROPERTY(BlueprintReadOnly) UWidget* KeyboardWarning = nullptr;
	UPROPERTY(BlueprintReadOnly) UWidget* GamepadWarning = nullptr;
	UPROPERTY(BlueprintReadOnly) UTextBlock* KeyboardTitle = nullptr;
	UPROPERTY(BlueprintReadOnly) UTextBlock* GamepadTitle = nullptr;

	FNorvaSettingsControlRow ControlRow;
	ENorvaSettingsKeyColumn SelectedColumn = ENorvaSettingsKeyColumn::KeyboardMouse;
	/** The title row above the list: the column titles instead of keys. */
	bool bColumnTitles = false;

protected:
	void NativeConstruct() override;

private:
	UFUNCTION()
	void HandleKeyboardClicked();
	UFUNCTION()
	void HandleGamepadClicked();
	void BindColumns();
	void HandleColumnClicked(ENorvaSettingsKeyColumn Column);
	/** The selected column's slot when this is a mapping row and the slot has a key. */
	const FNorvaSettingsKeySlot* GetSelectedSlot() const;
	/** The facts of the selected column; the short form leaves out sharing, read-only and customised. */
	void CollectColumnFacts(bool bShortForm, TArray<FNorvaSettingsCoreUIFact>& OutFacts) const;
};
