// The Language section of the built-in library, through a settings model on
// a project with game texts and voices: where the category sits, options and
// defaults from the bindings, the keep-or-revert confirmation for the text
// language only, and the restart the voice language needs.

#include "Language/LanguageBindingsTests.h"

#include "Bindings/NorvaSettingLanguageBindings.h"
#include "Internationalization/Internationalization.h"
#include "Bindings/NorvaSettingBindingClasses.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Language/NorvaSettingsCultures.h"
#include "Library/NorvaSettingsDefaultLibrary.h"
#include "Model/NorvaSettingsModel.h"
#include "Storage/NorvaSettingsStorage.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Support/SettingsModelTestFixture.h"

namespace
{
class FLanguageSettingsLibraryTest : public FLanguageBindingsTest
{
protected:
	void SetUp() override
	{
		FLanguageBindingsTest::SetUp();
		ShipCultures({"de", "en", "fr"});
		SetVoices({"en", "de"});
		// Taken before the model loads, so the voice restart is judged against English whatever
		// the model applies later.
		FNorvaSettingsCultures::CaptureStartupState(); // sounds loaded in English
		Collection.Reset(FNorvaSettingsDefaultLibrary::BuildCollection());
		Storage.Reset(NewObject<UNorvaSettingsMemoryStorage>());
		FNorvaSettingsModelConfig Config;
		// Values stay in memory, so one test can't leave settings behind for the next.
		Config.Storage = Storage.Get();
		Config.PlatformName = FName("Windows");
		Config.ConfirmationTimeoutSeconds = 15.0f;
		Model = MakeUnique<FNorvaSettingsModel>(Collection.Get(), &Provider, Config);
		Model->Load();
	}

	void TearDown() override
	{
		// The model goes first, because it was given the collection, the storage and the provider
		// as plain pointers. The base fixture puts the cultures back last, when no model is left
		// to react.
		Model->Shutdown();
		Model.Reset();
		Collection.Reset();
		Storage.Reset();
		FLanguageBindingsTest::TearDown();
	}

	// Gives null when the tag is missing or its setting is not a choice. The tests use the result
	// unchecked, so a renamed tag shows up as a crash and not as a failed expectation.
	UNorvaSettingChoice* Find(const FGameplayTag& Tag) const { return Cast<UNorvaSettingChoice>(Collection->FindSetting(Tag)); }

	TStrongObjectPtr<UNorvaSettingsCollection> Collection;
	TStrongObjectPtr<UNorvaSettingsMemoryStorage> Storage;
	FScriptedContextProvider Provider;
	TUniquePtr<FNorvaSettingsModel> Model;
};
} // namespace

TEST_F(FLanguageSettingsLibraryTest, TheCategorySitsBetweenAudioAndControlsWithItsThreeLanguages)
{
	const TArray<FNorvaSettingsCategory>& Categories = Collection->Categories;
	const int32 Language = Categories.IndexOfByPredicate(
		[](const FNorvaSettingsCategory& Category) { return Category.Tag == NorvaSettingsTags::Category_Language; });
	// These three checks make sure that a category exists on both sides, since the neighbours are
	// read by index next.
	ASSERT_NE(Language, INDEX_NONE);
	ASSERT_NE(Language, 0);
	ASSERT_NE(Language + 1, Categories.Num());
	EXPECT_EQ(Categories[Language - 1].Tag, FGameplayTag(NorvaSettingsTags::Category_Audio));
	EXPECT_EQ(Categories[Language + 1].Tag, FGameplayTag(NorvaSettingsTags::Category_Controls));
	TArray<FString> Tags;
	for (const UNorvaSetting* Setting : Categories[Language].Settings)
	{
		Tags.Add(Setting->Tag.ToString());
	}
	EXPECT_EQ(Tags, (TArray<FString>{"Norva.Settings.Language.Text", "Norva.Settings.Language.Voice", "Norva.Settings.Language.Subtitles"}));

	// The options come from the bindings: the cultures with game texts; voice and subtitles follow the text by default.
	for (const FGameplayTag& Tag : {FGameplayTag(NorvaSettingsTags::Language_Text), FGameplayTag(NorvaSettingsTags::Language_Voice),
			 FGameplayTag(NorvaSettingsTags::Language_Subtitles)})
	{
		// The definition itself lists no options. They have to be asked from the model, which gets
		// them from the binding, as done for the text language below.
		EXPECT_TRUE(Find(Tag)->Options.IsEmpty()) << Tag.ToString();
		EXPECT_TRUE(Find(Tag)->bOptionsFromBinding) << Tag.ToString();
	}
	EXPECT_TRUE(Model->IsSupported(Find(NorvaSettingsTags::Language_Text)));
	EXPECT_TRUE(Model->IsSupported(Find(NorvaSettingsTags::Language_Voice)));
	EXPECT_FALSE(Model->IsSupported(Find(NorvaSettingsTags::Language_Subtitles))) << "hidden until a subtitle display uses it";
	TArray<FNorvaSettingOption> Options;
	Model->GetOptions(Find(NorvaSettingsTags::Language_Text), Options);
	ASSERT_EQ(Options.Num(), 3);
	EXPECT_EQ(Options[0].Id, FName("de"));
	EXPECT_EQ(Model->GetDefaultValue(Find(NorvaSettingsTags::Language_Text)), "en");
	EXPECT_EQ(Model->GetDefaultValue(Find(NorvaSettingsTags::Language_Voice)), "MatchText");
	EXPECT_EQ(Model->GetDefaultValue(Find(NorvaSettingsTags::Language_Subtitles)), "MatchText");
}

// The three settings are applied one after another, so each apply finds just one changed setting
// and its effect on the confirmation events can be told apart.
TEST_F(FLanguageSettingsLibraryTest, TextLanguageIsConfirmedSubtitlesAreNotAndVoicesWaitForARestart)
{
	FModelEventRecorder Events(*Model);
	UNorvaSettingChoice* Voice = Find(NorvaSettingsTags::Language_Voice);
	EXPECT_FALSE(Model->IsRestartNeeded(Voice)) << "voices follow the text language, English as the sounds loaded";
	ASSERT_TRUE(Model->SetValue(Voice, "de"));
	// An empty filter takes in every changed setting, and the last argument allows a confirmation.
	// None starts, because the voice setting does not ask for one.
	Model->Apply({}, nullptr, true);
	EXPECT_TRUE(Events.Started.IsEmpty());
	// The wanted voices are now de while the captured ones are still en.
	EXPECT_TRUE(Model->IsRestartNeeded(Voice));

	UNorvaSettingChoice* Subtitles = Find(NorvaSettingsTags::Language_Subtitles);
	ASSERT_TRUE(Model->SetValue(Subtitles, "fr"));
	Model->Apply({}, nullptr, true);
	EXPECT_TRUE(Events.Started.IsEmpty()) << "a subtitle language is applied without keep-or-revert";

	UNorvaSettingChoice* Text = Find(NorvaSettingsTags::Language_Text);
	ASSERT_TRUE(Model->SetValue(Text, "de"));
	Model->Apply({}, nullptr, true);
	// The first and only start event so far, which ties the confirmation to the text language
	// alone.
	ASSERT_EQ(Events.Started.Num(), 1);
	// The new language is already in the engine before Confirm is called, so the player sees the
	// question in it.
	EXPECT_EQ(FInternationalization::Get().GetCurrentLanguage()->GetName(), "de") << "shown while the player decides";
	ASSERT_TRUE(Model->Confirm());
	EXPECT_EQ(Events.Ended.Last(), ENorvaSettingsConfirmationResult::Confirmed);
	// The voice setting has its own "de" from the first step, so its text names Deutsch
	// independently of the text language.
	EXPECT_EQ(Model->GetRestartText(Voice).ToString(), "Restart the game to hear voices in Deutsch.");
}
