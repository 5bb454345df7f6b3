#pragma once
// What binding tests compare: option Ids and labels, and fact texts, as plain strings.

#include "Definitions/NorvaSetting.h"
#include "Bindings/NorvaSettingBinding.h"
#include "Bindings/NorvaSettingsConsoleVariables.h"

#include <gtest/gtest.h>

/**
 * Option Ids as texts. Ids are names, spelled as the name table first met
 * them (another test may have made "fxaa" before "FXAA"), so they compare
 * ignoring case, as names do.
 */
struct FOptionIdTexts : TArray<FString>
{
	friend bool operator==(const FOptionIdTexts& Ids, const TArray<FString>& Expected)
	{
		if (Ids.Num() != Expected.Num())
		{
			return false;
		}
		for (int32 Index = 0; Index < Ids.Num(); ++Index)
		{
			if (!Ids[Index].Equals(Expected[Index], ESearchCase::IgnoreCase))
			{
				return false;
			}
		}
		return true;
	}
};

inline FOptionIdTexts OptionIds(const TArray<FNorvaSettingOption>& Options)
{
	FOptionIdTexts Ids;
	for (const FNorvaSettingOption& Option : Options)
	{
		Ids.Add(Option.Id.ToString());
	}
	return Ids;
}

/** The Ids of the options a binding offers, in order. */
inline FOptionIdTexts OptionIds(UNorvaSettingBinding* Binding, const FNorvaSettingContext& Context)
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
