#pragma once
// The data of the first-launch screen that the project settings carry: when
// it is shown, and its pages with the settings each page offers; which pages
// and settings are worth showing for a player; and the record of the version
// a player last finished, kept in the shared storage (one per installation).

#include "CoreMinimal.h"
#include "GameplayTagContainer.h"
#include "UObject/Object.h"
#include "NorvaSettingsFirstLaunch.generated.h"

class FNorvaSettingsPlayerView;
class UNorvaSetting;
class UNorvaSettingsStorage;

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

/** Whether the first-launch screen is shown during Play In Editor. */
UENUM(BlueprintType)
enum class ENorvaSettingsFirstLaunchInEditor : uint8
{
	Never = 0,
	/** At every Play In Editor session, whatever the record says. */
	Always = 1,
};

/** One setting of a first-launch page. */
USTRUCT(BlueprintType)
struct FNorvaSettingsFirstLaunchRow
{
	GENERATED_BODY()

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
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText Title;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<FNorvaSettingsFirstLaunchRow> Rows;

	/**
	 * Appends, in row order and once each, the settings of the step that the
	 * player should see: held by one of the view's models, with a value,
	 * visible, and never the accessibility-setup setting itself.
	 */
	static void GetSettingsToShow(const FNorvaSettingsFirstLaunchStep& Step, const FNorvaSettingsPlayerView& View, TArray<UNorvaSetting*>& InOutSettings);
};

/**
 * The first-launch version the player last finished: the key
 * "FirstLaunchVersion" of the shared ".Meta" section. A storage that cannot
 * read the section counts as no record.
 */
struct FNorvaSettingsFirstLaunchRecord
{
	/** 0 when missing, not an integer, or negative. */
	static int32 ReadVersion(UNorvaSettingsStorage* Storage);
	/** The stored version is lower than the project's FirstLaunchVersion. */
	static bool IsDue(UNorvaSettingsStorage* Storage);
	/** Stores the version and flushes. */
	static void WriteVersion(UNorvaSettingsStorage* Storage, int32 Version);
	/** Removes the record; writes and flushes only when there was one. */
	static void Reset(UNorvaSettingsStorage* Storage);
};

namespace NorvaSettings
{
/** Indexes of the steps that have at least one setting to show for the player, in order. */
TArray<int32> GetFirstLaunchStepsToShow(const FNorvaSettingsPlayerView& View, const TArray<FNorvaSettingsFirstLaunchStep>& Steps);
/** The same over the project's FirstLaunchSteps. */
TArray<int32> GetFirstLaunchStepsToShow(const FNorvaSettingsPlayerView& View);
} // namespace NorvaSettings
