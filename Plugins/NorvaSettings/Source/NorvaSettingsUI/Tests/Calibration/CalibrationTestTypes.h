#pragma once
// A calibration screen of the tests' own over any settings of the built-in
// collection, with a plain tree (header, row, prompts, touch back button),
// and a sound object for the theme's sound roles.

#include "Calibration/NorvaSettingsCalibrationScreen.h"
#include "Calibration/NorvaSettingsStickTestScreen.h"
#include "GameplayTagContainer.h"
#include "UObject/Object.h"
#include "CalibrationTestTypes.generated.h"

UCLASS()
class UCalibrationTestSound : public UObject
{
	GENERATED_BODY()
};

UCLASS()
class UCalibrationTestScreen : public UNorvaSettingsCalibrationScreen
{
	GENERATED_BODY()

public:
	void CollectSettings(const FNorvaSettingsPlayerView& View, TArray<UNorvaSetting*>& OutSettings) override;
	bool CanBegin(const FNorvaSettingsPlayerView& /*View*/) const override { return bCanBegin; }
	int32 GetActiveIndex() const override { return ActiveIndex; }
	bool KeepsValuesWhenClosed() const override { return bKeepValues; }
	FText GetTitleText() const override { return FText::FromString("Test Calibration"); }
	FText GetInstructionText() const override { return FText::FromString("Step the value."); }
	FText GetTipText() const override { return Tip; }
	void BuildDefaultWidgetTree() override;

	/** Bound to OnCalibrationEnded: counts its calls. */
	UFUNCTION()
	void ReceiveEnded(bool bDone) { ++EndedCount; }

	/** The settings to calibrate, by tag; an unknown tag adds none. */
	TArray<FGameplayTag> Tags;
	bool bCanBegin = true;
	bool bKeepValues = false;
	int32 ActiveIndex = 0;
	FText Tip = FText::FromString("A tip.");
	int32 EndedCount = 0;
};

/** The stick test screen, counting its refreshes and the focus descriptions narration asks of it. */
UCLASS()
class UCalibrationTestStickScreen : public UNorvaSettingsStickTestScreen
{
	GENERATED_BODY()

public:
	void OnRefresh() override
	{
		++Refreshes;
		Super::OnRefresh();
	}
	bool DescribeFocus(FNorvaSettingsCoreUINarrationItem& OutItem) const override
	{
		++Descriptions;
		return Super::DescribeFocus(OutItem);
	}

	int32 Refreshes = 0;
	mutable int32 Descriptions = 0;
};
