#pragma once
// The rows of the five setting kinds that have one row each: a toggle with
// its switch, a choice with arrows and option dots, a slider, an action
// button and a key glyph. Every change goes through CommitValue as text at
// the moment of the input; the model decides whether it applies at once.

#include "Controls/NorvaSettingsControlTypes.h"
#include "CoreMinimal.h"
#include "Definitions/NorvaSetting.h"
#include "Rows/NorvaSettingsRow.h"
#include "NorvaSettingsKindRows.generated.h"

class UBorder;
class UButton;
class UNorvaSettingsCoreUIDots;
class UNorvaSettingsCoreUIGlyph;
class UNorvaSettingsCoreUIIcon;
class UNorvaSettingsCoreUISlider;
class UNorvaSettingsCoreUISwitch;
class UTextBlock;

UCLASS()
class UNorvaSettingsToggleRow : public UNorvaSettingsSettingRow
{
	GENERATED_BODY()

public:
	/** The value parses as true. */
	bool IsOn() const;

	FText GetActionLabel() const override;
	void AppendAcceptLabels(const UNorvaSetting* Setting, const FNorvaSettingsPlayerView* View, TArray<FText>& OutLabels) const override;
	UWidget* BuildValueWidget() override;
	EHorizontalAlignment GetValueAlignment() const override { return HAlign_Right; }
	bool AllowStackedValue() const override { return false; }
	void RefreshValue() override;
	void RefreshValueVisuals(const FNorvaSettingsCoreUIThemeView& View) override;
	/** Right turns on, Left off; always handled. */
	bool Step(int32 Direction) override;
	void Activate() override;
	void OnRowClicked() override;

	UPROPERTY(BlueprintReadOnly) UTextBlock* ValueText = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUISwitch* Switch = nullptr;

	bool bShownOn = false;
	bool bHasShownValue = false;

private:
	void Flip();
};

UCLASS()
class UNorvaSettingsChoiceRow : public UNorvaSettingsSettingRow
{
	GENERATED_BODY()

public:
	/** The options (emptied first) and the place of the current value among them; -1 when it is none of them. */
	int32 FindCurrentOption(TArray<FNorvaSettingOption>& OutOptions) const;
	/** Commits the option Delta places away (wrapping when asked); false when there is none or it is the current one. */
	bool StepOption(int32 Delta, bool bWrap);

	FText GetActionLabel() const override;
	void AppendAcceptLabels(const UNorvaSetting* Setting, const FNorvaSettingsPlayerView* View, TArray<FText>& OutLabels) const override;
	UWidget* BuildValueWidget() override;
	void RefreshValue() override;
	void RefreshValueVisuals(const FNorvaSettingsCoreUIThemeView& View) override;
	/** Previous or next option without wrapping; always handled. */
	bool Step(int32 Direction) override;
	/** The next option, wrapping. */
	void Activate() override;
	void OnRowClicked() override;
	/** On the value box: its left half steps back, its right half on; elsewhere a click. */
	void OnRowTapped(const FGeometry& TapGeometry, const FVector2D& TapPosition) override;

	UPROPERTY(BlueprintReadOnly) UTextBlock* ValueText = nullptr;
	UPROPERTY(BlueprintReadOnly) UButton* PreviousButton = nullptr;
	UPROPERTY(BlueprintReadOnly) UButton* NextButton = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIDots* OptionDots = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIIcon* PreviousArrow = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIIcon* NextArrow = nullptr;

	int32 OptionIndex = -1;
	int32 OptionCount = 0;

protected:
	void NativeConstruct() override;

private:
	UFUNCTION()
	void HandlePreviousClicked();
	UFUNCTION()
	void HandleNextClicked();
	void BindArrows();
	void StepFromArrow(UButton* Button, int32 Delta);
};

UCLASS()
class UNorvaSettingsSliderRow : public UNorvaSettingsSettingRow
{
	GENERATED_BODY()

public:
	UWidget* BuildValueWidget() override;
	void RefreshValue() override;
	void RefreshValueVisuals(const FNorvaSettingsCoreUIThemeView& View) override;
	/** One step (Shift: a tenth of the track); not handled for a setting that is not a slider. */
	bool Step(int32 Direction) override;
	/** A slider position: commits the value there (the track fraction is clamped to 0..1). */
	void HandleSliderMoved(float Fraction);

	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUISlider* Slider = nullptr;
	UPROPERTY(BlueprintReadOnly) UTextBlock* ValueText = nullptr;

	TOptional<FString> LastShownValue;
	bool bChangingFromSlider = false;
	bool bCoarseStep = false;
	bool bSliderEventsBound = false;

protected:
	void NativeConstruct() override;
	FNavigationReply NativeOnNavigation(const FGeometry& MyGeometry, const FNavigationEvent& InNavigationEvent,
		const FNavigationReply& InDefaultReply) override;

private:
	void BindSlider();
	double GetCurrentNumber() const;
};

UCLASS()
class UNorvaSettingsActionRow : public UNorvaSettingsSettingRow
{
	GENERATED_BODY()

public:
	/**
	 * Runs the action: Accept and the status toast when it ran. When the action
	 * opens a screen of its own and no screen came up, the Error sound and a
	 * toast that says so.
	 */
	void RunAction();
	/** The action's button text, else "Run". */
	FText GetButtonLabel() const;

	FText GetActionLabel() const override;
	void AppendAcceptLabels(const UNorvaSetting* Setting, const FNorvaSettingsPlayerView* View, TArray<FText>& OutLabels) const override;
	UWidget* BuildValueWidget() override;
	EHorizontalAlignment GetValueAlignment() const override { return HAlign_Right; }
	void RefreshValue() override;
	void RefreshValueVisuals(const FNorvaSettingsCoreUIThemeView& View) override;
	void Activate() override { RunAction(); }
	void OnRowClicked() override { RunAction(); }
	void OnRowTapped(const FGeometry& /*TapGeometry*/, const FVector2D& /*TapPosition*/) override { RunAction(); }
	void CollectFacts(TArray<FNorvaSettingsCoreUIFact>& OutFacts) const override;

	UPROPERTY(BlueprintReadOnly) UBorder* ActionButton = nullptr;
	UPROPERTY(BlueprintReadOnly) UTextBlock* ActionText = nullptr;
};

UCLASS()
class UNorvaSettingsKeyBindingRow : public UNorvaSettingsSettingRow
{
	GENERATED_BODY()

public:
	/** The binding's column for an Enhanced Input key binding, else the column of the player's input method. */
	ENorvaSettingsKeyColumn GetKeyColumn() const;

	FText GetActionLabel() const override;
	void AppendAcceptLabels(const UNorvaSetting* Setting, const FNorvaSettingsPlayerView* View, TArray<FText>& OutLabels) const override;
	/** The key's display name for the player's gamepad family; else the setting's display text. */
	FText GetValueDisplayText(const FString& Value) const override;
	UWidget* BuildValueWidget() override;
	EHorizontalAlignment GetValueAlignment() const override { return HAlign_Right; }
	void RefreshValue() override;
	void RefreshValueVisuals(const FNorvaSettingsCoreUIThemeView& View) override;
	void Activate() override { RequestKeyChange(GetKeyColumn()); }
	void OnRowClicked() override { RequestKeyChange(GetKeyColumn()); }
	void OnRowTapped(const FGeometry& /*TapGeometry*/, const FVector2D& /*TapPosition*/) override { RequestKeyChange(GetKeyColumn()); }

	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIGlyph* KeyGlyph = nullptr;
};
