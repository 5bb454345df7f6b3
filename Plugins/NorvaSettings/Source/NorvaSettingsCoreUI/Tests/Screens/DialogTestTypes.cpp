/*
 * Keeps one process-wide answer log for the listeners and turns results into its words.
 */
#include "DialogTestTypes.h"

TArray<FString>& DialogTesting::Answers()
{
	static TArray<FString> List;
	return List;
}

FString DialogTesting::ResultName(ENorvaSettingsCoreUIDialogResult Result)
{
	return Result == ENorvaSettingsCoreUIDialogResult::Confirmed ? FString("Confirmed") : FString("Cancelled");
}
