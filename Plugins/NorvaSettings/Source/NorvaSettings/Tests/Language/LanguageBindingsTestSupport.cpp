/*
 * Builds the surroundings in which the language and voice bindings are tested, and undoes them
 * afterwards. SetUp makes a temporary project, resets the cultures and remembers the voice
 * settings; a test then ships cultures and sets voices as it needs, and reads results through the
 * small query helpers. The project settings, the command line and the engine's cultures are shared
 * by the whole process, so TearDown has to put them back.
 */
#include "Language/LanguageBindingsTests.h"

#include "Language/CultureTestState.h"

#include "Bindings/NorvaSettingLanguageBindings.h"
#include "HAL/FileManager.h"
#include "Internationalization/Culture.h"
#include "Internationalization/Internationalization.h"
#include "Internationalization/TextLocalizationManager.h"
#include "Internationalization/TextLocalizationResource.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Language/NorvaSettingsCultures.h"
#include "Module/NorvaSettingsModuleState.h"
#include "Module/NorvaSettingsProjectSettings.h"

namespace
{
// Adds to the shared reset what the bindings also touch: the module's launch flag and the culture
// of the Audio group.
void ResetCultures()
{
	ResetTestCultures({"de", "de-AT", "en", "fr", "ja", "it"});
	FNorvaSettingsModuleState::Get().bLaunchLanguageApplySwallowed = false; // the next apply is the run's first again
	FInternationalization::Get().ClearCurrentAssetGroupCulture(FName("Audio"));
}
} // namespace

void FLanguageBindingsTest::SetUp()
{
	Project.Emplace();
	ResetCultures();
	UNorvaSettingsProjectSettings* ProjectSettings = GetMutableDefault<UNorvaSettingsProjectSettings>();
	// The class default object is shared by later tests, so its voice values are kept here and
	// written back in TearDown.
	SavedVoiceLanguages = ProjectSettings->VoiceLanguages;
	SavedVoiceAssetGroup = ProjectSettings->VoiceAssetGroup;
	Context.ValueSource = &Values;
	Capture.Begin();
}

void FLanguageBindingsTest::TearDown()
{
	Capture.End();
	Settings.Reset();
	FCommandLine::Set(TEXT(""));
	UNorvaSettingsProjectSettings* ProjectSettings = GetMutableDefault<UNorvaSettingsProjectSettings>();
	ProjectSettings->VoiceLanguages = SavedVoiceLanguages;
	ProjectSettings->VoiceAssetGroup = SavedVoiceAssetGroup;
	ResetCultures();
	Project.Reset();
}

// Gives the project one translated text per culture, with English as native culture and Audio as
// an asset group. The text names its culture, so "de" shows "Language in de".
void FLanguageBindingsTest::ShipCultures(std::initializer_list<const char*> Cultures)
{
	const FString Dir = Project->Path("Project/Content/Localization/Game");
	ASSERT_TRUE(IFileManager::Get().MakeDirectory(Dir, true));
	ASSERT_TRUE(Project->WriteFile("Project/Content/Localization/Game/Game.locmeta", "NativeCulture=en\n"));
	for (const char* Culture : Cultures)
	{
		FTextLocalizationResource Resource;
		Resource.AddEntry("Menu", "Language", "Language", FString("Language in ") + Culture);
		ASSERT_TRUE(IFileManager::Get().MakeDirectory(Dir + "/" + Culture, true));
		ASSERT_TRUE(Resource.SaveToFile(Dir + "/" + Culture + "/Game.locres"));
	}
	ASSERT_TRUE(Project->WriteFile("Project/Config/DefaultGame.ini", "[Internationalization.AssetGroupClasses]\n+Audio=/Script/Engine.SoundWave\n"));
	Project->ReloadConfig();
	// The list of available cultures is kept until the text revision moves, so without this an
	// earlier list would still be used.
	FTextLocalizationManager::Get().BumpTextRevision();
}

// Changes the shared defaults directly; no configuration file is written.
void FLanguageBindingsTest::SetVoices(const TArray<FString>& Languages, FName AssetGroup)
{
	UNorvaSettingsProjectSettings* ProjectSettings = GetMutableDefault<UNorvaSettingsProjectSettings>();
	ProjectSettings->VoiceLanguages = Languages;
	ProjectSettings->VoiceAssetGroup = AssetGroup;
}

FString FLanguageBindingsTest::Stored(const char* Section, const char* Key)
{
	FString Value;
	return GConfig->GetString(Section, Key, Value, GGameUserSettingsIni) ? Value : FString("<none>");
}

FString FLanguageBindingsTest::CurrentLanguage()
{
	return FInternationalization::Get().GetCurrentLanguage()->GetName();
}

FString FLanguageBindingsTest::CurrentLocale()
{
	return FInternationalization::Get().GetCurrentLocale()->GetName();
}
