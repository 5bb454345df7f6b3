/*
 * Reads a player's settings as text and chooses which variant of a step to play. Lookups go from
 * the subsystem to the player view to the setting, and a missing link gives false or an empty
 * result. GetCurrentValue and GetOfferedOptions supply the kind of input that ChooseVariant
 * compares.
 */
#include "Conditions/NorvaLabSettingsConditionFunctions.h"

#include "Conditions/NorvaLabSettingsValueCondition.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Engine/LocalPlayer.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Subsystems/NorvaSettingsSubsystem.h"

namespace NorvaLabSettings
{
// Numbers match within 0.001, so "1" equals "1.0"; if either side is not numeric, the text is
// compared without case.
bool ValuesEqual(const FString& A, const FString& B)
{
	if (A.IsNumeric() && B.IsNumeric())
	{
		return FMath::Abs(FCString::Atod(*A) - FCString::Atod(*B)) <= 0.001;
	}
	return A.Equals(B, ESearchCase::IgnoreCase);
}

bool IsToggleOn(const TWeakObjectPtr<ULocalPlayer>& Player, const FGameplayTag& SettingTag)
{
	if (!SettingTag.IsValid())
	{
		return false;
	}
	const UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(Player.Get());
	const FNorvaSettingsPlayerView* View = Settings ? Settings->GetPlayerView() : nullptr;
	const UNorvaSetting* Setting = View ? View->FindSetting(SettingTag) : nullptr;
	// A hidden setting counts as off, whatever its value. A found Setting implies a View, so View
	// needs no test.
	if (!Setting || !View->IsSettingVisible(Setting))
	{
		return false;
	}
	FString Value;
	View->GetValue(Setting, Value);
	return ValuesEqual(Value, TEXT("true"));
}

// An empty result can mean a missing setting, a failed read or a value that is itself empty.
// Visibility is not checked.
FString GetCurrentValue(const UNorvaSettingsSubsystem* Settings, const FGameplayTag& SettingTag)
{
	const FNorvaSettingsPlayerView* View = Settings ? Settings->GetPlayerView() : nullptr;
	const UNorvaSetting* Setting = View && SettingTag.IsValid() ? View->FindSetting(SettingTag) : nullptr;
	FString Value;
	if (!Setting || !View->GetValue(Setting, Value))
	{
		return FString();
	}
	return Value;
}

// Order matters, because ChooseVariant measures distance by index.
TArray<FNorvaSettingOption> GetOfferedOptions(const UNorvaSettingsSubsystem* Settings, const FNorvaLabSettingsGoal& Goal)
{
	TArray<FNorvaSettingOption> Options;
	const FNorvaSettingsPlayerView* View = Settings ? Settings->GetPlayerView() : nullptr;
	const UNorvaSetting* Setting = View && Goal.Setting.IsValid() ? View->FindSetting(Goal.Setting) : nullptr;
	if (!Setting)
	{
		return Options;
	}
	if (Setting->IsA<UNorvaSettingToggle>())
	{
		// Whatever the view reports: a toggle's two values, off first.
		for (const TCHAR* Id : {TEXT("false"), TEXT("true")})
		{
			FNorvaSettingOption Option;
			Option.Id = FName(Id);
			Options.Add(Option);
		}
		return Options;
	}
	View->GetOptions(Setting, Options);
	return Options;
}

int32 FindOptionIndex(const TArray<FNorvaSettingOption>& Options, const FString& Text)
{
	return Options.IndexOfByPredicate([&Text](const FNorvaSettingOption& Option) { return Option.Id.ToString().Equals(Text, ESearchCase::IgnoreCase); });
}

// Picks the offered variant farthest from the current value, as an index into Variants, or -1 if
// none differs. With options Low, Medium, High, Epic and Medium current, Low scores 1 and Epic 2,
// so Epic wins.
int32 ChooseVariant(const TArray<FNorvaLabSettingsVariant>& Variants, const TArray<FNorvaSettingOption>& Options, const FString& CurrentValue)
{
	const int32 Current = FindOptionIndex(Options, CurrentValue);
	int32 BestDistance = -1;
	int32 Result = -1;
	for (int32 Index = 0; Index < Variants.Num(); ++Index)
	{
		const FNorvaLabSettingsVariant& Variant = Variants[Index];
		const int32 OptionIndex = FindOptionIndex(Options, Variant.Value);
		if (OptionIndex == -1 || Variant.Value.Equals(CurrentValue, ESearchCase::IgnoreCase))
		{
			continue;
		}
		// With an unknown current value every candidate scores 0, which beats the initial -1 once,
		// so the first one wins. Ties also keep the earlier variant.
		const int32 Distance = Current == -1 ? 0 : FMath::Abs(OptionIndex - Current);
		if (Distance > BestDistance)
		{
			BestDistance = Distance;
			Result = Index;
		}
	}
	return Result;
}
} // namespace NorvaLabSettings
