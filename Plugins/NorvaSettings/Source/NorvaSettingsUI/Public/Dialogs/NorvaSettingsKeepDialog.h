#pragma once
// The keep-or-revert question's texts: the ordinary options, and the
// two-language form when the text language itself waits for confirmation.

#include "CoreMinimal.h"
#include "Dialogs/NorvaSettingsLanguageQuestion.h"
#include "NorvaSettingsCoreUITypes.h"

class FNorvaSettingsPlayerView;
class UNorvaSetting;
class UNorvaSettingsSubsystem;

/** What the two-language question needs beyond its options. */
struct FNorvaSettingsLanguageKeepData
{
	FString NewCulture;
	FString PreviousCulture;
	TArray<FNorvaSettingsLanguageLine> Lines;
};

namespace NorvaSettingsUI
{
/** "Keep these settings?" with Revert as the primary button and the countdown texts. */
FNorvaSettingsCoreUIDialogOptions MakeKeepDialogOptions();

/**
 * When a language change waits for confirmation: rewrites the options made by
 * MakeKeepDialogOptions in the new and the previous language (the countdown
 * in the previous one) and fills the data; false (options untouched) when no
 * language change waits.
 */
bool PrepareLanguageKeepDialog(const UNorvaSettingsSubsystem& Settings, FNorvaSettingsCoreUIDialogOptions& InOutOptions, FNorvaSettingsLanguageKeepData& OutData);

/** "Also kept or reverted: Shadows, Motion Blur." in that culture. */
FString DescribeOtherSettings(const FNorvaSettingsPlayerView& View, const TArray<const UNorvaSetting*>& Settings, const FString& Culture);
} // namespace NorvaSettingsUI
