#include "Controls/NorvaSettingsPlayerInput.h"
#include "Input/NorvaSettingsVibrationPreview.h"
#include "NorvaSettingBindingClasses.h"
#include "NorvaSettingsValueText.h"

namespace
{
#define FEEL_TEXT(Key, Text) NSLOCTEXT("NorvaSettingsFeelBindings", Key, Text)

FNorvaSettingsVibrationPreview* FindVibrationPreview(const FNorvaSettingContext& Context)
{
	const INorvaSettingsPlayerInput* PlayerInput = NorvaSettings::FindPlayerInput(Context.LocalPlayer.Get());
	return PlayerInput ? PlayerInput->GetPlayerVibrationPreview() : nullptr;
}

/** The pulse felt at the value's strength; nothing for a value that is no number. */
void PlayVibrationPreview(const FNorvaSettingContext& Context, const FString& Value)
{
	FNorvaSettingsVibrationPreview* Preview = FindVibrationPreview(Context);
	double Strength = 0.0;
	if (Preview && NorvaSettings::ParseNumberText(Value, Strength))
	{
		Preview->Play(float(Strength));
	}
}
} // namespace

// Vibration ---------------------------------------------------------------------

void UNorvaSettingVibrationBinding::GetValueTest(const FNorvaSettingContext&, const FString& Value, FText& OutLabel, bool& bOutAvailable)
{
	OutLabel = FEEL_TEXT("TestAction", "Test");
	double Strength = 0.0;
	bOutAvailable = NorvaSettings::ParseNumberText(Value, Strength) && Strength > 0.0;
}

void UNorvaSettingVibrationBinding::PlayValuePreview(const FNorvaSettingContext& Context, const FString& Value)
{
	PlayVibrationPreview(Context, Value);
}

void UNorvaSettingVibrationBinding::PreviewPendingValue(const FNorvaSettingContext& Context, const FString& Value)
{
	PlayVibrationPreview(Context, Value);
}
