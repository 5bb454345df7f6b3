#pragma once
// The data of the first-launch screen that the project settings carry: when
// it is shown, and its pages with the settings each page offers.

#include "CoreMinimal.h"
#include "GameplayTagContainer.h"
#include "UObject/Object.h"

/** When the first-launch screen is shown. */
UENUM(BlueprintType)
enum class ENorvaSettingsFirstLaunchMode : uint8
{
	/** The settings screens open it by themselves when it is due. */
	Automatic = 0,
	/** Never opened by itself; the game opens it, and the due test still answers. */
	Manual = 1,
	/** Never due. */
	Off = 2,
};
DECLARE_UENUM(ENorvaSettingsFirstLaunchMode)

/** Whether the first-launch screen is shown during Play In Editor. */
UENUM(BlueprintType)
enum class ENorvaSettingsFirstLaunchInEditor : uint8
{
	Never = 0,
	/** At every Play In Editor session, whatever the record says. */
	Always = 1,
};
DECLARE_UENUM(ENorvaSettingsFirstLaunchInEditor)

/** One setting of a first-launch page. */
USTRUCT(BlueprintType)
struct FNorvaSettingsFirstLaunchRow
{
	USTRUCT_BODY(FNorvaSettingsFirstLaunchRow, "NorvaSettings")

	FNorvaSettingsFirstLaunchRow() = default;
	FNorvaSettingsFirstLaunchRow(const FGameplayTag& InSetting, float InStepSize) : Setting(InSetting), StepSize(InStepSize) {}

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FGameplayTag Setting;

	/** The page's step for this setting when above 0; else the slider's own step. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float StepSize = 0.0f;
};

/** One page of the first-launch screen. */
USTRUCT(BlueprintType)
struct FNorvaSettingsFirstLaunchStep
{
	USTRUCT_BODY(FNorvaSettingsFirstLaunchStep, "NorvaSettings")

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText Title;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<FNorvaSettingsFirstLaunchRow> Rows;
};
