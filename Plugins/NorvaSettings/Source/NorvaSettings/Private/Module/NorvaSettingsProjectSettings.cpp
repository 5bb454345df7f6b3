/*
 * Holds the project-wide defaults of the settings plugin and hands out checked versions of two
 * numbers. The constructor fills in the storage class, the reserved keys and the three
 * first-launch steps, whose rows pair a setting tag with a step size. Get returns the class
 * default object, so the values read there start from what the constructor set. Callers should
 * read the timeout and the Z order through their getters, because the raw fields are not
 * range-checked here.
 */
#include "Module/NorvaSettingsProjectSettings.h"

#include "InputMappingContext.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Definitions/NorvaSettingsTags.h"
#include "NorvaSettingsCoreSetupProblem.h"

UNorvaSettingsProjectSettings::UNorvaSettingsProjectSettings()
{
	CategoryName = FName(TEXT("Plugins"));

	StorageClass = UNorvaSettingsIniStorage::StaticClass();
	ReservedKeys = {EKeys::Escape, EKeys::Gamepad_Special_Right};
	VoiceAssetGroup = FName(TEXT("Audio"));

	using namespace NorvaSettingsTags;
	// Gives every listed tag the same step size. The Screen step is written out by hand because
	// its UI scale row moves by 0.25 while its other rows use 0.
	auto Rows = [](std::initializer_list<FGameplayTag> Tags, float StepSize) {
		TArray<FNorvaSettingsFirstLaunchRow> Result;
		for (const FGameplayTag& Tag : Tags)
		{
			Result.Emplace(Tag, StepSize);
		}
		return Result;
	};

	FNorvaSettingsFirstLaunchStep Screen;
	Screen.Title = NSLOCTEXT("NorvaSettingsProjectSettings", "StepScreen", "Screen");
	Screen.Rows = {
		{Language_Text, 0.0f},
		{Accessibility_UIScale, 0.25f},
		{Accessibility_HighContrast, 0.0f},
		{Accessibility_MenuNarration, 0.0f},
	};

	FNorvaSettingsFirstLaunchStep Subtitles;
	Subtitles.Title = NSLOCTEXT("NorvaSettingsProjectSettings", "StepSubtitles", "Subtitles");
	Subtitles.Rows = Rows({Accessibility_Subtitles, Accessibility_SubtitleSize, Accessibility_SubtitleColors,
							  Accessibility_SubtitleBackground, Accessibility_SpeakerNames, Accessibility_SubtitleFont},
		0.0f);

	FNorvaSettingsFirstLaunchStep Sound;
	Sound.Title = NSLOCTEXT("NorvaSettingsProjectSettings", "StepSound", "Sound");
	Sound.Rows = Rows({Audio_Master, Audio_Music, Audio_Effects, Audio_Voice, Audio_Ambient, Audio_Interface, Audio_VoiceChat,
						  Audio_MenuNarration, Audio_AccessibilityCues},
		0.1f);

	// The steps are copied in here, so a change made to Screen, Subtitles or Sound after this line
	// would be lost.
	FirstLaunchSteps = {Screen, Subtitles, Sound};
}

const UNorvaSettingsProjectSettings* UNorvaSettingsProjectSettings::Get()
{
	return GetDefault<UNorvaSettingsProjectSettings>();
}

float UNorvaSettingsProjectSettings::GetConfirmationTimeoutSeconds() const
{
	// Finite and short enough that its whole seconds count in an int.
	return NorvaSettingsCore::ClampProjectSetting(this, TEXT("ConfirmationTimeoutSeconds"), ConfirmationTimeoutSeconds, 0.0f, 3600.0f, 15.0f);
}

// The range is symmetric around zero, so negative orders are kept as long as they stay within the
// limit.
int32 UNorvaSettingsProjectSettings::GetSubtitleZOrder() const
{
	using namespace NorvaSettingsCore;
	return ClampProjectSetting(this, TEXT("SubtitleZOrder"), SubtitleZOrder, -MaxProjectZOrder, MaxProjectZOrder);
}
