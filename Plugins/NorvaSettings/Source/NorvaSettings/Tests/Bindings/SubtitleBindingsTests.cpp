// The subtitle bindings: the size, colour and font checks with their figures,
// the box-opacity fact, who is offered when, the engine's subtitles switch,
// the subtitle language, and subtitle texts shown in that language.

#include "Language/LanguageBindingsTests.h"

#include "Engine/Engine.h"
#include "EngineLoop.h"
#include "HAL/FileManager.h"
#include "Internationalization/Internationalization.h"
#include "Bindings/NorvaSettingBindingClasses.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Model/NorvaSettingsModel.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Module/NorvaSettingsSettingUsers.h"
#include "Storage/NorvaSettingsStorage.h"
#include "Subtitles/NorvaSettingsSubtitleStyle.h"
#include "Subtitles/NorvaSettingsSubtitleText.h"
#include "Support/ProblemTexts.h"

namespace
{
// Replaces the whole list and fills in nothing but the Id. The order given matters to callers: a
// choice without a default option falls back to its first entry.
void SetOptions(UNorvaSettingChoice* Choice, const TArray<FString>& Ids)
{
	Choice->Options.Reset();
	for (const FString& Id : Ids)
	{
		FNorvaSettingOption Option;
		Option.Id = FName(Id);
		Choice->Options.Add(Option);
	}
}

// Runs the binding's setup check against the setting that owns it, so the binding must already sit
// in one. The result keeps the message texts in the order they were reported and drops the
// severities; a test that needs a severity calls ValidateSetup itself, as the toggle check further
// down does.
template <class TBinding>
TArray<FString> Validate(TBinding* Binding)
{
	TArray<FNorvaSettingsCoreSetupProblem> Problems;
	const UNorvaSetting* Setting = Binding->GetOwningSetting();
	Binding->ValidateSetup(Setting, Setting->DisplayName, Problems);
	return MessagesOf(Problems);
}
} // namespace

// Builds on the language fixture, whose Context, Values, Project, ShipCultures and MakeBound the
// tests use, and adds a way to make look bindings with a hand-written option list.
class FSubtitleBindingsTest : public FLanguageBindingsTest
{
protected:
	/** A look binding on a per-player choice (the scope the look bindings ask for). */
	template <class TBinding>
	TBinding* MakeLook(const FString& TagName, const TArray<FString>& OptionIds)
	{
		TBinding* Binding = MakeBound<TBinding>(TagName);
		// CastChecked stops the run if the owner is not a choice, so MakeLook suits look bindings
		// that live on a choice, not those on a toggle or slider.
		UNorvaSettingChoice* Choice = CastChecked<UNorvaSettingChoice>(Binding->GetOwningSetting());
		Choice->Scope = ENorvaSettingScope::PerPlayer;
		// With this flag off the listed options count. The checks below compare that list with the
		// binding's own table, so the list has to come from the test.
		Choice->bOptionsFromBinding = false;
		SetOptions(Choice, OptionIds);
		return Binding;
	}
};

// The expected figures follow from the size of each row. A size of 24 measures about 31 pixels,
// roughly 1.3 pixels per unit, so the Medium size of 26 gives about 34 and clears the limit of 32.
// An option without a row counts as Medium, so in the Huge case the largest size is Large at about
// 41 pixels, which adds the second message about the limit of 46.
TEST_F(FSubtitleBindingsTest, SizeChecksNameMissingRowsAndSmallSizes)
{
	struct FCase
	{
		const char* Name;
		TArray<FString> Options;
		// An empty text becomes the None name, which the binding reads as the first option: in the
		// case with Small and ExtraLarge the default is therefore Small, at about 28 pixels.
		const char* DefaultOption;
		float MediumSize; // 0: the default table
		TArray<FString> Expected;
	} Cases[] = {
		{"the default table passes", {"Small", "Medium", "Large", "ExtraLarge"}, "Medium", 0.0f, {}},
		{"an option without a row draws at 26", {"Small", "Medium", "Large", "Huge"}, "Medium", 0.0f,
			{"Language: the option Huge has no entry in the binding's Sizes, so it draws at the Medium size.",
				"Language: the largest size measures about 41 pixels at 1080p (estimated with Roboto), under the 46 pixels players who need "
				"large subtitles should reach."}},
		{"a default of 24 measures about 31 pixels", {"Small", "Medium", "Large", "ExtraLarge"}, "Medium", 24.0f,
			{"Language: the default size measures about 31 pixels at 1080p (estimated with Roboto), under the 32 pixels players should "
			 "get without changing anything."}},
		{"no default option means the first", {"Small", "ExtraLarge"}, "", 0.0f,
			{"Language: the default size measures about 28 pixels at 1080p (estimated with Roboto), under the 32 pixels players should "
			 "get without changing anything."}},
		{"a choice without options is not checked", {}, "", 24.0f, {}},
	};
	for (const FCase& Case : Cases)
	{
		UNorvaSettingSubtitleSizeBinding* Binding = MakeLook<UNorvaSettingSubtitleSizeBinding>("Test.Subtitles.Size", Case.Options);
		CastChecked<UNorvaSettingChoice>(Binding->GetOwningSetting())->DefaultOption = FName(Case.DefaultOption);
		if (Case.MediumSize > 0.0f)
		{
			// Row 1 of the table is Medium. Changing the size there instead of the option list
			// keeps ExtraLarge in place, so the largest-size check still passes and the
			// default-size message stands alone.
			Binding->Sizes[1].Size = Case.MediumSize;
		}
		EXPECT_EQ(Validate(Binding), Case.Expected) << Case.Name;
	}
	EXPECT_EQ(MakeLook<UNorvaSettingSubtitleSizeBinding>("Test.Subtitles.Size", {})->GetTargetName().ToString(), "Subtitle Size");
}

TEST_F(FSubtitleBindingsTest, ColourChecksNameLowPairsInTheLocalesNumbers)
{
	UNorvaSettingSubtitleColorsBinding* Binding =
		MakeLook<UNorvaSettingSubtitleColorsBinding>("Test.Subtitles.Colours", {"WhiteOnBlack", "YellowOnBlack", "BlackOnWhite"});
	EXPECT_TRUE(Validate(Binding).IsEmpty()) << "21:1 and about 16.6:1";

	// Mid grey has a relative luminance of about 0.216, so against black the contrast is (0.216 +
	// 0.05) / 0.05, about 5.3, which falls short of 7.
	Binding->Pairs.Add(NorvaSettings::MakeSubtitleColorPair("GreyOnBlack", "808080", "000000"));
	// GreyOnBlack is left out of the options on purpose: its message shows that the rows of Pairs
	// are checked whether or not the setting offers them. PinkOnGreen is the opposite case, an
	// option without a row. Pair problems are reported before option problems.
	SetOptions(CastChecked<UNorvaSettingChoice>(Binding->GetOwningSetting()), {"WhiteOnBlack", "PinkOnGreen"});
	const TArray<FString> Expected = {
		"Language: the colour pair GreyOnBlack reaches 5.3:1 between its letters and its box, under the 7:1 subtitles need to stay "
		"readable over any scene.",
		"Language: the option PinkOnGreen has no entry in the binding's Pairs, so it draws white on black."};
	EXPECT_EQ(Validate(Binding), Expected);

	// German writes a decimal comma. The check is run again after the switch because the number is
	// formatted when the message is made; the grey pair is still the first problem.
	FInternationalization::Get().SetCurrentCulture("de");
	EXPECT_TRUE(Validate(Binding)[0].Contains(" 5,3:1 ", ESearchCase::CaseSensitive)) << Validate(Binding)[0];
}

TEST_F(FSubtitleBindingsTest, FontCheckAsksForGameAndPlain)
{
	// Order and letter case make no difference, since option Ids are names and names compare
	// without case. An extra option such as Fancy draws no message of its own; just the missing
	// ones are reported, Game before Plain.
	const TPair<TArray<FString>, TArray<FString>> Cases[] = {
		{{"Game", "Plain"}, {}},
		{{"plain", "GAME"}, {}},
		{{"Game", "Fancy"}, {"Language: the Subtitle Font binding knows the options Game and Plain, but the setting has no option Plain."}},
		{{}, {"Language: the Subtitle Font binding knows the options Game and Plain, but the setting has no option Game.",
				 "Language: the Subtitle Font binding knows the options Game and Plain, but the setting has no option Plain."}},
	};
	for (const auto& [Options, Expected] : Cases)
	{
		EXPECT_EQ(Validate(MakeLook<UNorvaSettingSubtitleFontBinding>("Test.Subtitles.Font", Options)), Expected) << Options.Num();
	}
}

TEST_F(FSubtitleBindingsTest, BoxOpacityFactNamesTheReadableMinimumForThePlayersColours)
{
	TStrongObjectPtr<UNorvaSettingsCollection> Collection(NewObject<UNorvaSettingsCollection>());
	Collection->Categories.AddDefaulted();
	UNorvaSettingChoice* ColoursSetting = NewObject<UNorvaSettingChoice>(Collection.Get());
	ColoursSetting->SetBinding(NewObject<UNorvaSettingSubtitleColorsBinding>(ColoursSetting));
	UNorvaSettingSlider* BoxSetting = NewObject<UNorvaSettingSlider>(Collection.Get());
	UNorvaSettingSubtitleBackgroundBinding* Binding = NewObject<UNorvaSettingSubtitleBackgroundBinding>(BoxSetting);
	BoxSetting->SetBinding(Binding);
	Collection->Categories[0].Settings = {ColoursSetting, BoxSetting};
	// The player's colours reach the box binding through the fixture's Values, keyed by the class
	// of the colours binding. Nothing is stored in the colours setting itself.
	const UClass* ColoursBinding = UNorvaSettingSubtitleColorsBinding::StaticClass();

	// The limit depends on the pair: 60 % for light letters on black, 50 % for black on white. The
	// limit itself is enough, so 0.6 and 0.5 give no fact while 0.55 and 0.45 do. A missing or
	// unknown pair is held to 60 %, and a value that is not a number gives no fact.
	struct FCase
	{
		const char* Pair; // null: no colours value
		const char* Value;
		const char* Expected; // null: no fact
	} Cases[] = {
		{nullptr, "0.5", "Below 60 %, bright or dark scenes can show through the box; the letters keep their outline."},
		{nullptr, "0.75", nullptr},
		{"WhiteOnBlack", "0.6", nullptr},
		{"YellowOnBlack", "0.55", "Below 60 %, bright or dark scenes can show through the box; the letters keep their outline."},
		{"BlackOnWhite", "0.45", "Below 50 %, bright or dark scenes can show through the box; the letters keep their outline."},
		{"BlackOnWhite", "0.5", nullptr},
		{"NoSuchPair", "0.5", "Below 60 %, bright or dark scenes can show through the box; the letters keep their outline."},
		{nullptr, "half", nullptr},
	};
	for (const FCase& Case : Cases)
	{
		// Clears the pair left by the case before; without this, a case with a null pair would be
		// judged by the colours of an earlier one.
		Values.CurrentByBinding.Empty();
		if (Case.Pair)
		{
			Values.CurrentByBinding.Add(ColoursBinding, Case.Pair);
		}
		TArray<FNorvaSettingFact> Facts;
		Binding->CallGetFacts(Context, Case.Value, Facts);
		// An assertion rather than an expectation, because the lines below read the first fact and
		// must not run on an empty array.
		ASSERT_EQ(Facts.Num(), Case.Expected ? 1 : 0) << Case.Value;
		if (Case.Expected)
		{
			EXPECT_EQ(Facts[0].Text.ToString(), Case.Expected);
			EXPECT_EQ(Facts[0].Style, ENorvaSettingFactStyle::Plain);
		}
	}

	// A binding outside a setting gives no fact.
	TStrongObjectPtr<UNorvaSettingSubtitleBackgroundBinding> Loose(NewObject<UNorvaSettingSubtitleBackgroundBinding>());
	TArray<FNorvaSettingFact> Facts;
	// 0.1 lies below both limits, so the empty result comes from the missing setting and not from
	// the value.
	Loose->CallGetFacts(Context, "0.1", Facts);
	EXPECT_TRUE(Facts.IsEmpty());
}

TEST_F(FSubtitleBindingsTest, LookAndLanguageSettingsAreOfferedOnlyWhileSomethingUsesThem)
{
	// Two cultures give the subtitle language something to choose between; the end of the test
	// takes one away.
	ShipCultures({"de", "en"});
	FNorvaSettingsSettingUsers Users;
	int32 UsersChanged = 0;
	Users.OnUsersChanged.AddLambda([&UsersChanged] { ++UsersChanged; });
	UNorvaSettingSpeakerNamesBinding* Look = MakeBound<UNorvaSettingSpeakerNamesBinding>("Test.Subtitles.Names");
	UNorvaSettingSubtitleLanguageBinding* Language = MakeBound<UNorvaSettingSubtitleLanguageBinding>("Test.Language.Subtitles");
	const FGameplayTag LookTag = Look->GetOwningSetting()->Tag;
	const FGameplayTag LanguageTag = Language->GetOwningSetting()->Tag;

	EXPECT_FALSE(Look->CallIsSupported(Context)) << "no registry";
	Context.SettingUsers = &Users;
	EXPECT_FALSE(Look->CallIsSupported(Context));

	TStrongObjectPtr<UObject> Display(NewObject<UObject>());
	// Held by a plain pointer, unlike Display, so that the garbage collection below destroys it.
	UObject* Preview = NewObject<UObject>();
	Users.Add(LookTag, Display.Get());
	Users.Add(LookTag, Display.Get());
	Users.Add(LookTag, Preview);
	Users.Add(LanguageTag, Preview);
	// Four calls, two notifications: the repeated Display and the second user of the look tag
	// change nothing, because the tag was already in use.
	EXPECT_EQ(UsersChanged, 2) << "each tag's first user";
	EXPECT_TRUE(Look->CallIsSupported(Context));
	EXPECT_TRUE(Language->CallIsSupported(Context));

	// A user that is gone no longer counts.
	CollectGarbage();
	// The registry does not keep its users alive. Preview was the language tag's one user, while
	// the look tag still has Display. The collection itself sends no notification, as the count of
	// 3 further down shows.
	EXPECT_FALSE(Language->CallIsSupported(Context));
	EXPECT_TRUE(Look->CallIsSupported(Context));
	// A single removal is enough although Display was added twice, so the same user counts once
	// per tag.
	Users.Remove(LookTag, Display.Get());
	EXPECT_FALSE(Look->CallIsSupported(Context));
	EXPECT_EQ(UsersChanged, 3) << "the look tag lost its last user";
	Users.Remove(LanguageTag, Display.Get());
	EXPECT_EQ(UsersChanged, 3) << "the language tag had no live user left";

	// One culture: the subtitle language is not offered even in use.
	Users.Add(LanguageTag, Display.Get());
	EXPECT_TRUE(Language->CallIsSupported(Context));
	// The German folder is deleted before the cultures are shipped again, leaving English alone.
	// The setting still has a live user at this point, so the refusal below is due to the culture
	// count.
	IFileManager::Get().DeleteDirectory(Project->Path("Project/Content/Localization/Game/de"), false, true);
	ShipCultures({"en"});
	EXPECT_FALSE(Language->CallIsSupported(Context));
	EXPECT_TRUE(Look->GetClass()->IsChildOf(UNorvaSettingSubtitleStyleBinding::StaticClass()));
	EXPECT_TRUE(Look->IsPerPlayer());
}

TEST_F(FSubtitleBindingsTest, EngineSubtitlesSwitchAndForcedOff)
{
	// Starting the engine loop creates GEngine, which holds the switch the binding writes. It has
	// to come before the first ApplyValue; no player is needed.
	FEngineLoop Loop;
	FEngineLoop::FInitOptions Options;
	Options.bCreateInitialPlayer = false;
	ASSERT_TRUE(Loop.Init(Options));
	FNorvaSettingsSettingUsers Users;
	Context.SettingUsers = &Users;

	UNorvaSettingSubtitlesBinding* OnOff = MakeBound<UNorvaSettingSubtitlesBinding>("Test.Subtitles.On");
	UNorvaSettingSubtitleSizeBinding* Size = MakeBound<UNorvaSettingSubtitleSizeBinding>("Test.Subtitles.Size");
	TStrongObjectPtr<UObject> Display(NewObject<UObject>());
	// The size setting needs a user to be offered at all. Without one, its refusal under
	// forced-off subtitles would prove nothing. The on/off setting is offered without a user.
	Users.Add(Size->GetOwningSetting()->Tag, Display.Get());

	// The order of the rows matters, since each starts from the state the last one left. "maybe"
	// follows false and stays false, the empty text follows true and stays true: text that is not
	// a boolean leaves the switch alone.
	const TPair<const char*, bool> Applies[] = {{"false", false}, {"maybe", false}, {"1", true}, {"", true}, {"FALSE", false}};
	for (const auto& [Value, bExpected] : Applies)
	{
		OnOff->CallApplyValue(Context, Value);
		EXPECT_EQ(GEngine->bSubtitlesEnabled, bExpected) << Value;
	}
	EXPECT_TRUE(OnOff->CallIsSupported(Context));
	EXPECT_TRUE(Size->CallIsSupported(Context));
	EXPECT_EQ(OnOff->GetTargetName().ToString(), "Subtitles");

	GEngine->bSubtitlesForcedOff = true;
	EXPECT_FALSE(OnOff->CallIsSupported(Context));
	EXPECT_FALSE(Size->CallIsSupported(Context));
}

TEST_F(FSubtitleBindingsTest, SubtitleLanguageOptionsFactsAndChecks)
{
	ShipCultures({"fr", "de", "en"});
	UNorvaSettingSubtitleLanguageBinding* Binding = MakeBound<UNorvaSettingSubtitleLanguageBinding>("Test.Language.Subtitles");

	TArray<FNorvaSettingOption> Options;
	EXPECT_TRUE(Binding->CallGetOptions(Context, Options));
	// Three cultures plus the MatchText entry, which comes first. The cultures do not keep the
	// order they were shipped in: fr was given first and is listed last, under its own name for
	// itself.
	ASSERT_EQ(Options.Num(), 4);
	EXPECT_EQ(Options[0].Id, FName("MatchText"));
	EXPECT_EQ(Options[0].DisplayName.ToString(), "Match Text Language");
	EXPECT_EQ(Options[1].Id, FName("de"));
	EXPECT_EQ(Options[3].DisplayName.ToString(), "Français");
	FString Default;
	EXPECT_TRUE(Binding->CallGetDefaultValue(Context, Default));
	EXPECT_EQ(Default, "MatchText");

	// MatchText is recognised in any letter case, and neither it nor an empty value gets a fact.
	const TPair<const char*, int32> FactCases[] = {{"de", 1}, {"MatchText", 0}, {"matchtext", 0}, {"", 0}, {"en", 0}};
	for (const auto& [Value, Count] : FactCases)
	{
		TArray<FNorvaSettingFact> Facts;
		Binding->CallGetFacts(Context, Value, Facts);
		EXPECT_EQ(Facts.Num(), Count) << Value;
	}

	EXPECT_TRUE(Validate(Binding).IsEmpty());
	CastChecked<UNorvaSettingChoice>(Binding->GetOwningSetting())->bOptionsFromBinding = false;
	EXPECT_EQ(Validate(Binding), (TArray<FString>{"Language: the Subtitle Language binding supplies the game's languages itself, but Options "
												 "From Binding is not ticked, so the listed options are used."}));

	UNorvaSettingToggle* Toggle = NewObject<UNorvaSettingToggle>();
	TStrongObjectPtr<UNorvaSetting> Keep(Toggle);
	Toggle->DisplayName = FText::FromString("Subtitle Language");
	TArray<FNorvaSettingsCoreSetupProblem> Problems;
	// Called directly because the Validate helper passes the owning choice, and this case needs a
	// setting of the wrong kind. The kind mismatch is the single problem reported.
	Binding->ValidateSetup(Toggle, Toggle->DisplayName, Problems);
	ASSERT_EQ(Problems.Num(), 1);
	EXPECT_EQ(Problems[0].Severity, EMessageSeverity::Error);
	EXPECT_EQ(Problems[0].Message.ToString(),
		"Subtitle Language is a " + Toggle->GetKindName().ToString() + ", but the Subtitle Language binding works with a Choice setting.");
}

TEST_F(FSubtitleBindingsTest, SubtitleTextsShowInThePlayersSubtitleLanguage)
{
	ShipCultures({"de", "en"});
	// The model gets a plain pointer to the provider. Declared first, the provider is destroyed
	// after both the model and the view that shares it.
	FScriptedContextProvider Provider;
	// Keeps the saved values in memory, so the test neither reads nor leaves settings on disk.
	TStrongObjectPtr<UNorvaSettingsMemoryStorage> Storage(NewObject<UNorvaSettingsMemoryStorage>());
	TStrongObjectPtr<UNorvaSettingsCollection> Collection(NewObject<UNorvaSettingsCollection>());
	Collection->Categories.AddDefaulted();
	UNorvaSettingChoice* Setting = NewObject<UNorvaSettingChoice>(Collection.Get());
	Setting->Tag = MakeTestTag("Test.Language.Subtitles");
	Setting->bOptionsFromBinding = true;
	Setting->SetBinding(NewObject<UNorvaSettingSubtitleLanguageBinding>(Setting));
	Collection->Categories[0].Settings.Add(Setting);

	FNorvaSettingsModelConfig Config;
	Config.Storage = Storage.Get();
	Config.PlatformName = FName("Windows");
	const TSharedPtr<FNorvaSettingsModel> Model = MakeShared<FNorvaSettingsModel>(Collection.Get(), &Provider, Config);
	Model->Load();
	FNorvaSettingsPlayerView View(Model, nullptr, FName("Windows"), NAME_None);
	const FText Line = NSLOCTEXT("Menu", "Language", "Language");

	EXPECT_EQ(NorvaSettings::ResolveSubtitleText(View, Line).ToString(), "Language") << "MatchText by default";
	ASSERT_TRUE(Model->SetValue(Setting, "de"));
	// The new value counts as soon as SetValue returns; no Apply call is made. The text is looked
	// up in German for this one call, while the current culture stays as it was.
	EXPECT_EQ(NorvaSettings::ResolveSubtitleText(View, Line).ToString(), "Language in de");
	EXPECT_EQ(Line.ToString(), "Language") << "the game's own language is unchanged";
	ASSERT_TRUE(Model->SetValue(Setting, "MatchText"));
	EXPECT_EQ(NorvaSettings::ResolveSubtitleText(View, Line).ToString(), "Language");

	// A view without a model has no subtitle language to offer, so the line comes back in the
	// game's own language.
	FNorvaSettingsPlayerView Empty(nullptr, nullptr, FName("Windows"), NAME_None);
	EXPECT_EQ(NorvaSettings::ResolveSubtitleText(Empty, Line).ToString(), "Language");
}
