#pragma once
// Setup problems as the texts tests compare.

#include "NorvaSettingsCoreSetupProblem.h"

/** The problems' messages, in delivery order. */
inline TArray<FString> MessagesOf(const TArray<FNorvaSettingsCoreSetupProblem>& Problems)
{
	TArray<FString> Messages;
	for (const FNorvaSettingsCoreSetupProblem& Problem : Problems)
	{
		Messages.Add(Problem.Message.ToString());
	}
	return Messages;
}

/** How many of the problems have a message containing the text. */
inline int32 CountProblemsWith(const TArray<FNorvaSettingsCoreSetupProblem>& Problems, const FString& Part)
{
	int32 Count = 0;
	for (const FNorvaSettingsCoreSetupProblem& Problem : Problems)
	{
		Count += Problem.Message.ToString().Contains(Part, ESearchCase::CaseSensitive) ? 1 : 0;
	}
	return Count;
}
