#pragma once
// The option check that the frame-rate limit and the frame-rate caps share.

#include "CoreMinimal.h"
#include "Definitions/NorvaSetting.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Definitions/NorvaSettingsValueText.h"

namespace NorvaSettings
{
/**
 * One error per own option of the setting whose Id is not a number of
 * frames per second (0 or more); Message takes {0} the setting's name and
 * {1} the option Id.
 */
inline void CheckFramesPerSecondOptions(const UNorvaSetting* Setting, const FText& SettingName, const FText& Message, const FText& Fix,
	TArray<FNorvaSettingsCoreSetupProblem>& Problems)
{
	if (Setting == nullptr)
	{
		return;
	}
	for (const FNorvaSettingOption& Option : Setting->GetOwnOptions())
	{
		float FramesPerSecond = 0.0f;
		if (!ParseNonNegativeNumberText(Option.Id.ToString(), FramesPerSecond))
		{
			NorvaSettingsCore::AddSetupError(Problems, FText::Format(Message, SettingName, FText::FromName(Option.Id)), Fix, Setting);
		}
	}
}
} // namespace NorvaSettings
