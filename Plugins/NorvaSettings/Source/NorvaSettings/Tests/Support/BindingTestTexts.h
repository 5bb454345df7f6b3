#pragma once
// What binding tests compare: option Ids and labels, and fact texts, as plain strings.

#include "Definitions/NorvaSetting.h"
#include "Bindings/NorvaSettingBinding.h"
#include "Bindings/NorvaSettingsConsoleVariables.h"

#include <gtest/gtest.h>

inline TArray<FString> OptionIds(const TArray<FNorvaSettingOption>& Options)
{
	TArray<FString> Ids;
	for (const FNorvaSettingOption& Option : Options)
	{
		Ids.Add(Option.Id.ToString());
	}
	return Ids;
}

/** The Ids of the options a binding offers, in order. */
inline TArray<FString> OptionIds(UNorvaSettingBinding* Binding, const FNorvaSettingContext& Context)
{
	TArray<FNorvaSettingOption> Options;
	EXPECT_TRUE(Binding->CallGetOptions(Context, Options));
	return OptionIds(Options);
}

inline TArray<FString> OptionLabels(const TArray<FNorvaSettingOption>& Options)
{
	TArray<FString> Labels;
	for (const FNorvaSettingOption& Option : Options)
	{
		Labels.Add(Option.DisplayName.ToString());
	}
	return Labels;
}

inline TArray<FString> FactTexts(const TArray<FNorvaSettingFact>& Facts)
{
	TArray<FString> Texts;
	for (const FNorvaSettingFact& Fact : Facts)
	{
		Texts.Add(Fact.Text.ToString());
	}
	return Texts;
}

/** The localisation key of a text, "<none>" without one. */
inline FString TextKeyOf(const FText& Text)
{
	return FTextInspector::GetKey(Text).Get("<none>");
}

/** A console variable's value text, "<missing>" when there is no such variable. */
inline FString ConsoleValueOf(const TCHAR* Name)
{
	IConsoleVariable* Variable = NorvaSettings::FindConsoleVariable(Name);
	return Variable ? Variable->GetString() : FString("<missing>");
}
