// The project settings: their defaults, and their values as the game's
// config gives them (Config/DefaultGame.ini, section of the class path).

#include "Module/NorvaSettingsProjectSettings.h"

#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Definitions/NorvaSettingsTags.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
class NorvaSettingsProjectSettingsTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The class default object is made (once per program) from a config without the section.
		UNorvaSettingsProjectSettings::Get();
	}

	void WriteDefaultGameIni(const FString& Text)
	{
		ASSERT_TRUE(Project.WriteFile("Project/Config/DefaultGame.ini", Text));
	}

	FScopedTestProject Project;
};

TEST_F(NorvaSettingsProjectSettingsTest, WithoutTheSectionEveryPropertyHasItsDefault)
{
	const UNorvaSettingsProjectSettings* Settings = UNorvaSettingsProjectSettings::Get();
	ASSERT_NE(Settings, nullptr);
	EXPECT_EQ(Settings, GetDefault<UNorvaSettingsProjectSettings>());
	EXPECT_EQ(Settings->GetClass()->GetPathName(), "/Script/NorvaSettings.NorvaSettingsProjectSettings");
	EXPECT_EQ(Settings->GetCategoryName(), FName("Plugins"));

	EXPECT_TRUE(Settings->Collection.IsNull());
	EXPECT_EQ(Settings->StorageClass.Get(), UNorvaSettingsIniStorage::StaticClass());
	EXPECT_FLOAT_EQ(Settings->ConfirmationTimeoutSeconds, 15.0f);
	EXPECT_TRUE(Settings->bValidateCollectionAtStartup);
	EXPECT_TRUE(Settings->MappingContexts.IsEmpty());
	EXPECT_EQ(Settings->ReservedKeys, (TArray<FKey>{EKeys::Escape, EKeys::Gamepad_Special_Right}));
	EXPECT_TRUE(Settings->ControlPresets.IsEmpty());
	EXPECT_TRUE(Settings->VoiceLanguages.IsEmpty());
	EXPECT_EQ(Settings->VoiceAssetGroup, FName("Audio"));
	EXPECT_EQ(Settings->SubtitleDisplay, ENorvaSettingsSubtitleDisplayMode::Norva);
	EXPECT_FLOAT_EQ(Settings->SubtitleOffset, 64.0f);
	EXPECT_EQ(Settings->SubtitleZOrder, 50);
	EXPECT_FLOAT_EQ(Settings->SubtitleMinimumSeconds, 1.5f);
	EXPECT_FLOAT_EQ(Settings->SubtitleCharactersPerSecond, 17.0f);
	EXPECT_FALSE(Settings->bSpeakerPrefixInText);
	EXPECT_EQ(Settings->FirstLaunchMode, ENorvaSettingsFirstLaunchMode::Automatic);
	EXPECT_EQ(Settings->FirstLaunchVersion, 1);
	EXPECT_EQ(Settings->FirstLaunchInEditor, ENorvaSettingsFirstLaunchInEditor::Never);
	EXPECT_TRUE(Settings->bOfferNarrationAtFirstLaunch);
	EXPECT_FALSE(Settings->bEnableProfiles);
	EXPECT_EQ(Settings->MaxProfiles, 8);
	EXPECT_EQ(Settings->ProfileNameLength, 24);
	EXPECT_TRUE(Settings->ServerPolicyClass.IsNull());

	// The three first-launch pages, their titles and rows.
	const struct
	{
		const char* Key;
		const char* Title;
		TArray<TPair<const char*, float>> Rows;
	} Steps[] = {
		{"StepScreen", "Screen",
			{{"Norva.Settings.Language.Text", 0.0f}, {"Norva.Settings.Accessibility.UIScale", 0.25f},
				{"Norva.Settings.Accessibility.HighContrast", 0.0f}, {"Norva.Settings.Accessibility.MenuNarration", 0.0f}}},
		{"StepSubtitles", "Subtitles",
			{{"Norva.Settings.Accessibility.Subtitles", 0.0f}, {"Norva.Settings.Accessibility.SubtitleSize", 0.0f},
				{"Norva.Settings.Accessibility.SubtitleColors", 0.0f}, {"Norva.Settings.Accessibility.SubtitleBackground", 0.0f},
				{"Norva.Settings.Accessibility.SpeakerNames", 0.0f}, {"Norva.Settings.Accessibility.SubtitleFont", 0.0f}}},
		{"StepSound", "Sound",
			{{"Norva.Settings.Audio.Master", 0.1f}, {"Norva.Settings.Audio.Music", 0.1f}, {"Norva.Settings.Audio.Effects", 0.1f},
				{"Norva.Settings.Audio.Voice", 0.1f}, {"Norva.Settings.Audio.Ambient", 0.1f}, {"Norva.Settings.Audio.Interface", 0.1f},
				{"Norva.Settings.Audio.VoiceChat", 0.1f}, {"Norva.Settings.Audio.MenuNarration", 0.1f},
				{"Norva.Settings.Audio.AccessibilityCues", 0.1f}}},
	};
	ASSERT_EQ(Settings->FirstLaunchSteps.Num(), int32(UE_ARRAY_COUNT(Steps)));
	for (int32 StepIndex = 0; StepIndex < int32(UE_ARRAY_COUNT(Steps)); ++StepIndex)
	{
		const FNorvaSettingsFirstLaunchStep& Step = Settings->FirstLaunchSteps[StepIndex];
		EXPECT_EQ(Step.Title.ToString(), Steps[StepIndex].Title);
		EXPECT_EQ(FTextInspector::GetNamespace(Step.Title), FString("NorvaSettingsProjectSettings"));
		EXPECT_EQ(FTextInspector::GetKey(Step.Title), FString(Steps[StepIndex].Key));
		ASSERT_EQ(Step.Rows.Num(), Steps[StepIndex].Rows.Num()) << StepIndex;
		for (int32 RowIndex = 0; RowIndex < Step.Rows.Num(); ++RowIndex)
		{
			EXPECT_TRUE(Step.Rows[RowIndex].Setting.IsValid()) << Steps[StepIndex].Rows[RowIndex].Key;
			EXPECT_EQ(Step.Rows[RowIndex].Setting.ToString(), Steps[StepIndex].Rows[RowIndex].Key);
			EXPECT_FLOAT_EQ(Step.Rows[RowIndex].StepSize, Steps[StepIndex].Rows[RowIndex].Value);
		}
	}
}

TEST_F(NorvaSettingsProjectSettingsTest, ValuesComeFromTheGamesConfig)
{
	WriteDefaultGameIni(
		"[/Script/NorvaSettings.NorvaSettingsProjectSettings]\n"
		"Collection=/Game/Settings/MyCollection.MyCollection\n"
		"StorageClass=/Script/NorvaSettings.NorvaSettingsMemoryStorage\n"
		"ConfirmationTimeoutSeconds=30\n"
		"bValidateCollectionAtStartup=False\n"
		"+MappingContexts=(Context=\"/Game/Input/IMC_OnFoot.IMC_OnFoot\",ConflictGroup=\"OnFoot\")\n"
		"+ReservedKeys=F1\n"
		"+ReservedKeys=Gamepad_Special_Left\n"
		"+ControlPresets=(ProfileId=\"Southpaw\",DisplayName=INVTEXT(\"Southpaw\"),Description=INVTEXT(\"Sticks swapped\"))\n"
		"+VoiceLanguages=en\n"
		"+VoiceLanguages=de\n"
		"VoiceAssetGroup=Dialogue\n"
		"SubtitleDisplay=Engine\n"
		"SubtitleZOrder=7\n"
		"FirstLaunchMode=Manual\n"
		"FirstLaunchVersion=3\n"
		"FirstLaunchInEditor=Always\n"
		"+FirstLaunchSteps=(Title=INVTEXT(\"Hello\"),Rows=((Setting=(TagName=\"Norva.Settings.Audio.Master\"),StepSize=0.5)))\n"
		"bEnableProfiles=True\n"
		"MaxProfiles=4\n"
		"ServerPolicyClass=/Script/NorvaSettings.NorvaSettingsServerPolicy\n");
	Project.ReloadConfig();

	TStrongObjectPtr<UNorvaSettingsProjectSettings> Settings(NewObject<UNorvaSettingsProjectSettings>());
	Settings->LoadConfig();

	EXPECT_EQ(Settings->Collection.ToString(), "/Game/Settings/MyCollection.MyCollection");
	EXPECT_EQ(Settings->StorageClass.Get(), UNorvaSettingsMemoryStorage::StaticClass());
	EXPECT_FLOAT_EQ(Settings->ConfirmationTimeoutSeconds, 30.0f);
	EXPECT_FALSE(Settings->bValidateCollectionAtStartup);
	ASSERT_EQ(Settings->MappingContexts.Num(), 1);
	EXPECT_EQ(Settings->MappingContexts[0].ConflictGroup, FName("OnFoot"));
	EXPECT_EQ(Settings->MappingContexts[0].Context.ToString(), "/Game/Input/IMC_OnFoot.IMC_OnFoot");
	// The file's keys replace the default list as a whole.
	EXPECT_EQ(Settings->ReservedKeys, (TArray<FKey>{EKeys::F1, EKeys::Gamepad_Special_Left}));
	ASSERT_EQ(Settings->ControlPresets.Num(), 1);
	EXPECT_EQ(Settings->ControlPresets[0].ProfileId, "Southpaw");
	EXPECT_EQ(Settings->ControlPresets[0].Description.ToString(), "Sticks swapped");
	EXPECT_EQ(Settings->VoiceLanguages, (TArray<FString>{"en", "de"}));
	EXPECT_EQ(Settings->VoiceAssetGroup, FName("Dialogue"));
	EXPECT_EQ(Settings->SubtitleDisplay, ENorvaSettingsSubtitleDisplayMode::Engine);
	EXPECT_EQ(Settings->SubtitleZOrder, 7);
	EXPECT_EQ(Settings->FirstLaunchMode, ENorvaSettingsFirstLaunchMode::Manual);
	EXPECT_EQ(Settings->FirstLaunchVersion, 3);
	EXPECT_EQ(Settings->FirstLaunchInEditor, ENorvaSettingsFirstLaunchInEditor::Always);
	ASSERT_EQ(Settings->FirstLaunchSteps.Num(), 1);
	EXPECT_EQ(Settings->FirstLaunchSteps[0].Title.ToString(), "Hello");
	ASSERT_EQ(Settings->FirstLaunchSteps[0].Rows.Num(), 1);
	EXPECT_EQ(Settings->FirstLaunchSteps[0].Rows[0].Setting, FGameplayTag(NorvaSettingsTags::Audio_Master));
	EXPECT_FLOAT_EQ(Settings->FirstLaunchSteps[0].Rows[0].StepSize, 0.5f);
	EXPECT_TRUE(Settings->bEnableProfiles);
	EXPECT_EQ(Settings->MaxProfiles, 4);
	EXPECT_EQ(Settings->ServerPolicyClass.LoadSynchronous(), UNorvaSettingsServerPolicy::StaticClass());
	// What the config does not name keeps its default.
	EXPECT_EQ(Settings->ProfileNameLength, 24);
	EXPECT_FLOAT_EQ(Settings->SubtitleOffset, 64.0f);
}

TEST_F(NorvaSettingsProjectSettingsTest, BadValuesAreRefusedWithoutLosingTheDefault)
{
	WriteDefaultGameIni(
		"[/Script/NorvaSettings.NorvaSettingsProjectSettings]\n"
		// Not a storage class: refused, the default stays.
		"StorageClass=/Script/NorvaSettings.NorvaSettingsProjectSettings\n"
		"SubtitleDisplay=Sideways\n"
		"MaxProfiles=lots\n"
		"ConfirmationTimeoutSeconds=1e999\n");
	Project.ReloadConfig();

	TStrongObjectPtr<UNorvaSettingsProjectSettings> Settings(NewObject<UNorvaSettingsProjectSettings>());
	Settings->LoadConfig();
	EXPECT_EQ(Settings->StorageClass.Get(), UNorvaSettingsIniStorage::StaticClass());
	EXPECT_EQ(Settings->SubtitleDisplay, ENorvaSettingsSubtitleDisplayMode::Norva);
	EXPECT_EQ(Settings->MaxProfiles, 8);
	EXPECT_FLOAT_EQ(Settings->ConfirmationTimeoutSeconds, 15.0f);

	// The abstract base is a storage class: it is taken, and the shared subsystem falls back from it.
	WriteDefaultGameIni("[/Script/NorvaSettings.NorvaSettingsProjectSettings]\nStorageClass=/Script/NorvaSettings.NorvaSettingsStorage\n");
	Project.ReloadConfig();
	Settings->LoadConfig();
	EXPECT_EQ(Settings->StorageClass.Get(), UNorvaSettingsStorage::StaticClass());
}
} // namespace
