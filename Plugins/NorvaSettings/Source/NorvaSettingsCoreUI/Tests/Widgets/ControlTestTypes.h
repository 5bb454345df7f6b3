#pragma once
// Controls for the tests: a row with a value text that counts its calls and
// steps through three options (refusing to step past either end), and a
// prompt of a fixed width.

#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIPrompt.h"
#include "Widgets/NorvaSettingsCoreUIRow.h"
#include "ControlTestTypes.generated.h"

UCLASS()
class UTestRow : public UNorvaSettingsCoreUIRow
{
	GENERATED_BODY()

public:
	FText GetRowName() const override { return Name; }
	FText GetRowHint() const override { return Hint; }
	FText GetUnavailableReason() const override { return Reason; }
	bool IsInteractive() const override { return bInteractive; }
	bool IsChanged() const override { return bChanged; }
	ENorvaSettingsCoreUIRowNotice GetNotice() const override { return Notice; }
	UWidget* BuildValueWidget() override;
	void RefreshValue() override;
	void RefreshValueVisuals(const FNorvaSettingsCoreUIThemeView& View) override;
	/** Moves among options 0..2; false at an end. */
	bool Step(int32 Direction) override;
	void Activate() override { ++Activations; }
	void OnRowClicked() override { ++Clicks; }
	void OnRowTapped(const FGeometry& TapGeometry, const FVector2D& TapPosition) override
	{
		++Taps;
		bHadTapGeometry = GetTapGeometry().IsSet();
		bTapOnValue = HitTestValue(TapPosition, bTapOnLeftHalf);
	}

	FText Name = FText::FromString("Row");
	FText Hint;
	FText Reason;
	bool bInteractive = true;
	bool bChanged = false;
	ENorvaSettingsCoreUIRowNotice Notice = ENorvaSettingsCoreUIRowNotice::None;
	int32 Option = 1;
	int32 Activations = 0;
	int32 Clicks = 0;
	int32 Taps = 0;
	bool bHadTapGeometry = false;
	bool bTapOnValue = false;
	bool bTapOnLeftHalf = false;
	UPROPERTY() UTextBlock* ValueText = nullptr;
};

/** A row whose value sits at the side of its column, as a switch does; it can show no value at all. */
UCLASS()
class UTestSideValueRow : public UTestRow
{
	GENERATED_BODY()

public:
	EHorizontalAlignment GetValueAlignment() const override { return HAlign_Right; }
	void RefreshValue() override;

	bool bValueShown = true;
};

/** A prompt whose whole tree is a box of the given width. */
UCLASS()
class UTestFixedPrompt : public UNorvaSettingsCoreUIPrompt
{
	GENERATED_BODY()

public:
	static inline float Width = 100.f;
	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override {}
};

/** A button class that tests give a designed layout of their own. */
UCLASS()
class UTestDesignedButton : public UNorvaSettingsCoreUIButton
{
	GENERATED_BODY()
};
