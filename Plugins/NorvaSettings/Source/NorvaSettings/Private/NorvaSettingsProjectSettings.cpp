/*
 * Registers the plugin's project settings and supplies their defaults. The constructor fills the
 * default object, config values from the Game ini are laid over it, and Get hands out that one
 * object for reading. The first-launch steps are assembled here from setting tags, each with a
 * step size.
 */
#include "NorvaSettingsProjectSettings.h"

#include "InputMappingContext.h"
#include "NorvaSettingsCollection.h"
#include "NorvaSettingsTags.h"

UENUM_REG(ENorvaSettingsSubtitleDisplayMode, "NorvaSettings", Norva, Engine)

namespace
{
constexpr EPropertyFlags StructFieldFlags = CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly;
// Without CPF_Config a property would show in the editor but not be loaded from or saved to the
// ini.
constexpr EPropertyFlags SettingFlags = CPF_Config | CPF_Edit;
} // namespace

IMPLEMENT_STRUCT(FNorvaSettingsMappingContextEntry)
{
	UPROPERTY_REG(Context, StructFieldFlags);
	UPROPERTY_REG(ConflictGroup, StructFieldFlags);
}

IMPLEMENT_STRUCT(FNorvaSettingsControlPreset)
{
	UPROPERTY_REG(ProfileId, StructFieldFlags);
	UPROPERTY_REG(DisplayName, StructFieldFlags);
	UPROPERTY_REG(Description, StructFieldFlags);
}

// CLASS_DefaultConfig makes edits go to the project's default Game ini rather than to a user's own
// file.
IMPLEMENT_CLASS(UNorvaSettingsProjectSettings, CLASS_Config | CLASS_DefaultConfig, "Game")
{
	Builder.SetMetaData("DisplayName", "Norva Settings");
	UPROPERTY_REG(Collection, SettingFlags);
	// CPF_NoClear keeps the editor from offering an empty choice, so the class set in the
	// constructor can be replaced but not cleared there.
	UPROPERTY_REG(StorageClass, SettingFlags | CPF_NoClear);
	UPROPERTY_REG(ConfirmationTimeoutSeconds, SettingFlags);
	UPROPERTY_REG(bValidateCollectionAtStartup, SettingFlags);
	UPROPERTY_REG(MappingContexts, SettingFlags);
	UPROPERTY_REG(ReservedKeys, SettingFlags);
	UPROPERTY_REG(ControlPresets, SettingFlags);
	UPROPERTY_REG(VoiceLanguages, SettingFlags);
	UPROPERTY_REG(VoiceAssetGroup, SettingFlags);
	UPROPERTY_REG(SubtitleDisplay, SettingFlags);
	UPROPERTY_REG(SubtitleOffset, SettingFlags);
	UPROPERTY_REG(SubtitleZOrder, SettingFlags);
	UPROPERTY_REG(SubtitleMinimumSeconds, SettingFlags);
	UPROPERTY_REG(SubtitleCharactersPerSecond, SettingFlags);
	UPROPERTY_REG(bSpeakerPrefixInText, SettingFlags);
	UPROPERTY_REG(FirstLaunchMode, SettingFlags);
	UPROPERTY_REG(FirstLaunchVersion, SettingFlags);
	UPROPERTY_REG(FirstLaunchInEditor, SettingFlags);
	UPROPERTY_REG(FirstLaunchSteps, SettingFlags);
	UPROPERTY_REG(bOfferNarrationAtFirstLaunch, SettingFlags);
	UPROPERTY_REG(bEnableProfiles, SettingFlags);
	UPROPERTY_REG(MaxProfiles, SettingFlags);
	UPROPERTY_REG(ProfileNameLength, SettingFlags);
	// ServerPolicyClass joins once the server policy class exists.
}

// These are only starting values: whatever the project's config holds for a property replaces
// them.
UNorvaSettingsProjectSettings::UNorvaSettingsProjectSettings()
{
	CategoryName = FName(TEXT("Plugins"));

	StorageClass = UNorvaSettingsIniStorage::StaticClass();
	ReservedKeys = {EKeys::Escape, EKeys::Gamepad_Special_Right};
	VoiceAssetGroup = FName(TEXT("Audio"));

	using namespace NorvaSettingsTags;
	// Builds one row per tag, in the order given, all with the same step size.
	auto Rows = [](std::initializer_list<FGameplayTag> Tags, float StepSize) {
		TArray<FNorvaSettingsFirstLaunchRow> Result;
		for (const FGameplayTag& Tag : Tags)
		{
			Result.emplace_back(Tag, StepSize);
		}
		return Result;
	};

	FNorvaSettingsFirstLaunchStep Screen;
	Screen.Title = NSLOCTEXT("NorvaSettingsProjectSettings", "StepScreen", "Screen");
	// Written out row by row because UI scale needs a step of 0.25 while the others use 0, which
	// the Rows helper cannot mix.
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

	// The array order is the order of the steps: screen, subtitles, sound.
	FirstLaunchSteps = {Screen, Subtitles, Sound};
}

// Returns the class default object, which is shared by all callers and therefore const.
const UNorvaSettingsProjectSettings* UNorvaSettingsProjectSettings::Get()
{
	return GetDefault<UNorvaSettingsProjectSettings>();
}
