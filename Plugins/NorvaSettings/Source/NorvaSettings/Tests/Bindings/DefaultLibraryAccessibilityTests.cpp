// The Accessibility section of the built-in library: sixteen rows in order
// with their bindings, scopes, apply modes, texts, options, defaults and
// ranges; through a model and a player view the narration rows follow the
// narration switch, Correction Strength follows the deficiency, Interface
// Size waits for Apply and the values reach the engine and the shared
// preferences; Subtitles and Interface Size are built from the engine's
// configuration.

#include "Library/NorvaSettingsDefaultLibrary.h"

#include "Bindings/NorvaSettingAccessibilityBindings.h"
#include "Bindings/NorvaSettingNarrationBinding.h"
#include "Bindings/NorvaSettingsConsoleVariables.h"
#include "Bindings/NorvaSettingsNarrationBackend.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Engine/Engine.h"
#include "Engine/UserInterfaceSettings.h"
#include "Framework/Application/SlateApplication.h"
#include "Misc/ConfigCacheIni.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "NorvaSettingsCoreUIPreferences.h"
#include "Rendering/SlateRenderer.h"
#include "Subtitles/NorvaSettingsSubtitleStyle.h"
#include "Support/BindingTestTexts.h"
#include "Bindings/GameUserSettingsTestFixture.h"

namespace
{
// Fixture for the Accessibility rows. SetUp builds a fresh built-in collection for each test, and
// tests that only read definitions stop there. Tests that change values call Open, which starts
// the engine, installs a fake narration back end and puts a model and then a player view on top of
// the collection. Values set through the view end up in process-wide places (console variables,
// colour vision, the engine's default object), so TearDown has to put those back as well as drop
// the objects.
class FDefaultLibraryAccessibilityTest : public FGameUserSettingsBindingTest
{
protected:
	void SetUp() override
	{
		// The base fixture goes first here and last in TearDown, so its storage and provider exist
		// for as long as this class uses them.
		FGameUserSettingsBindingTest::SetUp();
		NorvaSettingsCore::RegisterUIPreferences();
		NorvaSettings::ResetColorVision();
		// The flag lives on the engine's class default object, which the whole process shares. It
		// is saved before a test can change it and written back in TearDown.
		SavedSubtitles = GetMutableDefault<UEngine>()->bSubtitlesEnabled;
		Library.Reset(FNorvaSettingsDefaultLibrary::BuildCollection());
	}

	void TearDown() override
	{
		// The order matters: the view was made from the model, and the model was given a raw
		// pointer to the collection. Releasing the library first would leave the model pointing at
		// an object that garbage collection may take.
		View.Reset();
		Model.Reset();
		Library.Reset();
		GetMutableDefault<UEngine>()->bSubtitlesEnabled = SavedSubtitles;
		// A default-constructed back end replaces the one Open installed, so the two fake voices
		// do not show up in later tests.
		FNorvaSettingsNarrationBackend::Set(FNorvaSettingsNarrationBackend());
		// Immediate rows write these variables as soon as a value is set. Without the unset, a
		// test that ends with narration on would hand that state to the next one in the same
		// process.
		for (const TCHAR* Name : {TEXT("norva.ui.contrast"), TEXT("norva.ui.motion"), TEXT("norva.ui.narration"), TEXT("norva.ui.narration.voice"),
				 TEXT("norva.ui.narration.rate"), TEXT("norva.ui.narration.detail")})
		{
			NorvaSettings::UnsetConsoleVariable(Name);
		}
		NorvaSettings::ResetColorVision();
		FGameUserSettingsBindingTest::TearDown();
	}

	/** A running engine, a narration back end with two voices, and a loaded shared model of the built-in collection with a view. */
	void Open()
	{
		StartEngine();
		// The lambda captures nothing, so the back end can keep it after Open returns. Returning
		// true goes with the filled status.
		FNorvaSettingsNarrationBackend::Set(FNorvaSettingsNarrationBackend([](UGameInstance*, FNorvaSettingsNarrationStatus& Out) {
			FNorvaSettingsCoreUINarrationVoice Voice;
			Voice.Id = "Windows:Zira";
			Voice.Name = FText::FromString("Microsoft Zira");
			// Both entries start as copies of the same voice and the next line changes only the
			// second Id. The result is "Windows:Zira" and "Engine", both named Microsoft Zira, so
			// the two can only be told apart by Id.
			Out.Voices = {Voice, Voice};
			Out.Voices[1].Id = "Engine";
			// Voice itself was not touched by the Id change above, so the voice in use is
			// "Windows:Zira".
			Out.VoiceInUse = Voice;
			return true;
		}));
		// The model gets the collection as a raw pointer; the Library member is what keeps it
		// alive. The storage comes from the base fixture.
		Model = MakeShared<FNorvaSettingsModel>(Library.Get(), &Provider, MakeConfig(MemoryStorage.Get()));
		Model->Load();
		View = MakeUnique<FNorvaSettingsPlayerView>(Model, nullptr, FName("Windows"), NAME_None);
	}

	UNorvaSetting* Find(const FGameplayTag& Tag) const { return Library->FindSetting(Tag); }
	template <class T>
	T* Find(const FGameplayTag& Tag) const
	{
		// The checked cast stops the run if the tag is not in the collection or belongs to another
		// kind of setting, so callers use the result without testing it for null.
		return CastChecked<T>(Find(Tag));
	}
	const FNorvaSettingsCategory& Accessibility() const
	{
		// Looked up by tag, so only the test that checks the section's position depends on its
		// index. The reference points into Library and is valid while that collection is held.
		return Library->Categories[Library->FindCategoryIndex(NorvaSettingsTags::Category_Accessibility)];
	}

	bool SavedSubtitles = true;
	// A strong pointer, because nothing else in the fixture protects the collection from garbage
	// collection.
	TStrongObjectPtr<UNorvaSettingsCollection> Library;
	TSharedPtr<FNorvaSettingsModel> Model;
	TUniquePtr<FNorvaSettingsPlayerView> View;
};
} // namespace

// Compares the built section with a table that holds one entry per row, in display order. Adding,
// moving or renaming a setting in the library means changing the table at the same position.
TEST_F(FDefaultLibraryAccessibilityTest, SixteenRowsInOrderWithTheirBindingsScopesAndTexts)
{
	using namespace NorvaSettingsTags;
	const FNorvaSettingsCategory& Category = Accessibility();
	EXPECT_EQ(Library->FindCategoryIndex(Category_Accessibility), 7) << "the last before Gameplay";
	// Key and text are checked separately: the key is what translations are found by, so a changed
	// key would lose them even if the English text stayed the same.
	EXPECT_EQ(TextKeyOf(Category.DisplayName), "AccessibilityCategory");
	EXPECT_EQ(Category.DisplayName.ToString(), "Accessibility");
	EXPECT_EQ(Category.Icon, FName("Accessibility"));
	EXPECT_TRUE(Category.Summary.IsEmpty());
	EXPECT_FALSE(Category.bShowVideoMemory);

	using ENV = ENorvaSettingsNarrationValue;
	// What one row must look like. Narration is set just for the rows that share the narration
	// binding class, where the class alone does not say which value the row controls.
	struct FRow
	{
		const char* Name;
		FGameplayTag Tag;
		UClass* Kind;
		UClass* Binding;
		bool bPerPlayer;
		bool bOnApply;
		const char* NameKey;
		const char* DisplayName;
		const char* DescriptionKey;
		TOptional<ENV> Narration;
		bool bSubtitlePreview;
		const char* Keywords;
	};
	UClass* const Action = UNorvaSettingAction::StaticClass();
	UClass* const Toggle = UNorvaSettingToggle::StaticClass();
	UClass* const Choice = UNorvaSettingChoice::StaticClass();
	UClass* const Slider = UNorvaSettingSlider::StaticClass();
	UClass* const Narration = UNorvaSettingNarrationBinding::StaticClass();
	// The order of the entries is part of the expectation. Interface Size is the one row with
	// bOnApply true.
	const FRow Rows[] = {
		{"AccessibilitySetup", Accessibility_Setup, Action, UNorvaSettingAccessibilitySetupBinding::StaticClass(), true, false, "SetupName",
			"Accessibility Setup", "SetupDescription", {}, false, ""},
		{"MenuNarration", Accessibility_MenuNarration, Toggle, Narration, false, false, "MenuNarrationSwitchName", "Menu Narration",
			"MenuNarrationSwitchDescription", ENV::Narration, false, "screen reader, text to speech, tts"},
		{"NarrationVoice", Accessibility_NarrationVoice, Choice, Narration, false, false, "NarrationVoiceName", "Narration Voice",
			"NarrationVoiceDescription", ENV::Voice, false, ""},
		{"NarrationSpeed", Accessibility_NarrationSpeed, Slider, Narration, false, false, "NarrationSpeedName", "Narration Speed",
			"NarrationSpeedDescription", ENV::Speed, false, ""},
		{"NarrationDetail", Accessibility_NarrationDetail, Choice, Narration, false, false, "NarrationDetailName", "Narration Detail",
			"NarrationDetailDescription", ENV::Detail, false, ""},
		{"Subtitles", Accessibility_Subtitles, Toggle, UNorvaSettingSubtitlesBinding::StaticClass(), false, false, "SubtitlesName", "Subtitles",
			"SubtitlesDescription", {}, true, "captions"},
		{"SubtitleSize", Accessibility_SubtitleSize, Choice, UNorvaSettingSubtitleSizeBinding::StaticClass(), true, false, "SubtitleSizeName",
			"Subtitle Size", "SubtitleSizeDescription", {}, true, ""},
		{"SubtitleColors", Accessibility_SubtitleColors, Choice, UNorvaSettingSubtitleColorsBinding::StaticClass(), true, false,
			"SubtitleColorsName", "Subtitle Colours", "SubtitleColorsDescription", {}, true, ""},
		{"SubtitleBackground", Accessibility_SubtitleBackground, Slider, UNorvaSettingSubtitleBackgroundBinding::StaticClass(), true, false,
			"SubtitleBackgroundName", "Subtitle Background", "SubtitleBackgroundDescription", {}, true, ""},
		{"SpeakerNames", Accessibility_SpeakerNames, Toggle, UNorvaSettingSpeakerNamesBinding::StaticClass(), true, false, "SpeakerNamesName",
			"Speaker Names", "SpeakerNamesDescription", {}, true, ""},
		{"SubtitleFont", Accessibility_SubtitleFont, Choice, UNorvaSettingSubtitleFontBinding::StaticClass(), true, false, "SubtitleFontName",
			"Subtitle Font", "SubtitleFontDescription", {}, true, ""},
		{"ColorVisionDeficiency", Accessibility_ColorVisionDeficiency, Choice, UNorvaSettingColorVisionBinding::StaticClass(), false, false,
			"ColorVisionName", "Colour Vision Deficiency", "ColorVisionDescription", {}, false, "color blind, colorblind"},
		{"ColorVisionSeverity", Accessibility_ColorVisionSeverity, Slider, UNorvaSettingColorVisionSeverityBinding::StaticClass(), false, false,
			"SeverityName", "Correction Strength", "SeverityDescription", {}, false, ""},
		{"UIScale", Accessibility_UIScale, Slider, UNorvaSettingUIScaleBinding::StaticClass(), false, true, "UIScaleName", "Interface Size",
			"UIScaleDescription", {}, false, "ui scale, text size, font size"},
		{"HighContrastInterface", Accessibility_HighContrast, Toggle, UNorvaSettingHighContrastBinding::StaticClass(), false, false,
			"HighContrastName", "High Contrast Interface", "HighContrastDescription", {}, false, "contrast"},
		{"ReduceMotion", Accessibility_ReduceMotion, Toggle, UNorvaSettingReduceMotionBinding::StaticClass(), false, false, "ReduceMotionName",
			"Reduce Motion", "ReduceMotionDescription", {}, false, "animations"},
	};
	// Has to be an assert: the loop runs over the section's settings and indexes Rows with the
	// same number, so an extra setting would read past the end of the table.
	ASSERT_EQ(Category.Settings.Num(), int32(UE_ARRAY_COUNT(Rows)));
	for (int32 Index = 0; Index < Category.Settings.Num(); ++Index)
	{
		const UNorvaSetting* Setting = Category.Settings[Index];
		const FRow& Row = Rows[Index];
		SCOPED_TRACE(Row.Name);
		EXPECT_EQ(Setting->GetName(), Row.Name);
		EXPECT_EQ(Setting->Tag, Row.Tag);
		EXPECT_EQ(Setting->GetClass(), Row.Kind);
		// Compares exact classes, so a binding of a derived class fails too.
		EXPECT_EQ(Setting->GetBinding()->GetClass(), Row.Binding);
		// Each binding object has the same name. That is possible because object names need to be
		// unique only within their outer object.
		EXPECT_EQ(Setting->GetBinding()->GetFName(), FName("Binding"));
		EXPECT_EQ(Setting->Scope, Row.bPerPlayer ? ENorvaSettingScope::PerPlayer : ENorvaSettingScope::Shared);
		EXPECT_EQ(Setting->ApplyMode, Row.bOnApply ? ENorvaSettingApplyMode::OnApply : ENorvaSettingApplyMode::Immediate);
		EXPECT_FALSE(Setting->bNeedsConfirmation);
		EXPECT_TRUE(Setting->Platforms.IsEmpty());
		EXPECT_TRUE(Setting->Section.IsEmpty());
		EXPECT_EQ(TextKeyOf(Setting->DisplayName), Row.NameKey);
		EXPECT_EQ(Setting->DisplayName.ToString(), Row.DisplayName);
		EXPECT_EQ(TextKeyOf(Setting->Description), Row.DescriptionKey);
		// Get("") turns a text without a namespace into an empty string, so such a text fails the
		// comparison instead of stopping the run.
		EXPECT_EQ(FTextInspector::GetNamespace(Setting->DisplayName).Get(""), "NorvaSettingsDefaultLibrary");
		EXPECT_EQ(Setting->Keywords.ToString(), Row.Keywords);
		// Compared as text, so the preview widget's class can be named by its path without
		// including anything from the UI module. Rows without a preview must give an empty path.
		EXPECT_EQ(Setting->PreviewWidget.ToString(), Row.bSubtitlePreview ? "/Script/NorvaSettingsUI.NorvaSettingsSubtitlePreview" : "");
		if (Row.Narration.IsSet())
		{
			EXPECT_EQ(CastChecked<UNorvaSettingNarrationBinding>(Setting->GetBinding())->Value, Row.Narration.GetValue());
		}
		// Every binding accepts the setting it was given.
		TArray<FNorvaSettingsCoreSetupProblem> Found;
		// Both checks add to the same list, which starts empty for each row. Each problem then
		// becomes its own failure with its message, which says more than a failed count would.
		Setting->GetBinding()->ValidateSetup(Setting, Setting->DisplayName, Found);
		Setting->ValidateDefinition(Setting->DisplayName, Found);
		for (const FNorvaSettingsCoreSetupProblem& Problem : Found)
		{
			ADD_FAILURE() << Problem.Message.ToString();
		}
	}
	EXPECT_EQ(Find<UNorvaSettingAction>(Accessibility_Setup)->ButtonText.ToString(), "Start");
	EXPECT_EQ(TextKeyOf(Find<UNorvaSettingAction>(Accessibility_Setup)->ButtonText), "Start");
}

// Reads the definitions only, without a model. Subtitles and Interface Size are left out of the
// tables because their defaults depend on the engine's configuration; the next test covers them.
TEST_F(FDefaultLibraryAccessibilityTest, OptionsDefaultsAndRanges)
{
	using namespace NorvaSettingsTags;
	struct FChoiceRow
	{
		FGameplayTag Tag;
		TArray<FString> Ids;
		TArray<FString> Labels;
		const char* Default;
		bool bFromBinding;
	};
	// Narration Voice has empty lists because its options come from the binding at run time, yet
	// it still has the fixed default "Auto". The other rows carry their options in the definition.
	const FChoiceRow Choices[] = {
		{Accessibility_NarrationVoice, {}, {}, "Auto", true},
		{Accessibility_NarrationDetail, {"Full", "Brief"}, {"Full", "Brief"}, "Full", false},
		{Accessibility_SubtitleSize, {"Small", "Medium", "Large", "ExtraLarge"}, {"Small", "Medium", "Large", "Extra Large"}, "Medium", false},
		{Accessibility_SubtitleColors, {"WhiteOnBlack", "YellowOnBlack", "BlackOnWhite"}, {"White on Black", "Yellow on Black", "Black on White"},
			"WhiteOnBlack", false},
		{Accessibility_SubtitleFont, {"Game", "Plain"}, {"Game Font", "Plain Font"}, "Game", false},
		{Accessibility_ColorVisionDeficiency, {"NormalVision", "Deuteranope", "Protanope", "Tritanope"},
			{"Off", "Deuteranopia (green-weak)", "Protanopia (red-weak)", "Tritanopia (blue-weak)"}, "NormalVision", false},
	};
	for (const FChoiceRow& Row : Choices)
	{
		SCOPED_TRACE(Row.Tag.ToString());
		const UNorvaSettingChoice* Choice = Find<UNorvaSettingChoice>(Row.Tag);
		EXPECT_EQ(OptionIds(Choice->Options), Row.Ids);
		EXPECT_EQ(OptionLabels(Choice->Options), Row.Labels);
		EXPECT_EQ(Choice->DefaultOption, FName(Row.Default));
		EXPECT_EQ(Choice->bOptionsFromBinding, Row.bFromBinding);
	}
	const TPair<FGameplayTag, bool> Toggles[] = {{Accessibility_MenuNarration, false}, {Accessibility_SpeakerNames, true},
		{Accessibility_HighContrast, false}, {Accessibility_ReduceMotion, false}};
	for (const auto& [Tag, bDefault] : Toggles)
	{
		EXPECT_EQ(Find<UNorvaSettingToggle>(Tag)->bDefaultValue, bDefault) << Tag.ToString();
	}

	// Values is the number of distinct positions the slider can stop at, and Shown pairs a stored
	// value with the text the player sees.
	struct FSliderRow
	{
		FGameplayTag Tag;
		float Min, Max, Step, Default;
		int32 Values;
		TArray<TPair<FString, FString>> Shown;
	};
	// Values follows from the range: (3.0 - 0.5) / 0.1 + 1 = 26 for the speed, 1 / 0.05 + 1 = 21
	// for the background and 1 / 0.1 + 1 = 11 for the strength. The background replaces its two
	// end percentages with the words Off and Solid.
	const FSliderRow Sliders[] = {
		{Accessibility_NarrationSpeed, 0.5f, 3.0f, 0.1f, 1.0f, 26, {{"0.5", "50 %"}, {"1", "100 %"}, {"3", "300 %"}}},
		{Accessibility_SubtitleBackground, 0.0f, 1.0f, 0.05f, 0.75f, 21, {{"0", "Off"}, {"0.75", "75 %"}, {"1", "Solid"}}},
		{Accessibility_ColorVisionSeverity, 0.0f, 1.0f, 0.1f, 1.0f, 11, {{"0", "0 %"}, {"0.6", "60 %"}, {"1", "100 %"}}},
	};
	for (const FSliderRow& Row : Sliders)
	{
		SCOPED_TRACE(Row.Tag.ToString());
		const UNorvaSettingSlider* Slider = Find<UNorvaSettingSlider>(Row.Tag);
		EXPECT_FLOAT_EQ(Slider->MinValue, Row.Min);
		EXPECT_FLOAT_EQ(Slider->MaxValue, Row.Max);
		EXPECT_FLOAT_EQ(Slider->Step, Row.Step);
		EXPECT_FLOAT_EQ(Slider->DefaultValue, Row.Default);
		EXPECT_FLOAT_EQ(Slider->DisplayMultiplier, 100.0f);
		TSet<FString> Values;
		// Sweeps the range in steps finer than any of the sliders' own and starts and ends 0.2
		// outside it. Inputs beyond an end must snap to that end; for the speed, 0.3 has to become
		// 0.5, or the set would hold more than 26 entries.
		for (double Value = Slider->MinValue - 0.2; Value <= Slider->MaxValue + 0.2; Value += 0.01)
		{
			// The set holds formatted text rather than numbers, so tiny floating-point differences
			// between equal positions do not count as new values.
			Values.Add(Slider->FormatValue(Slider->SnapValue(Value)));
		}
		EXPECT_EQ(Values.Num(), Row.Values);
		for (const TPair<FString, FString>& Shown : Row.Shown)
		{
			EXPECT_EQ(Slider->GetValueDisplayText(Shown.Key, {}).ToString(), Shown.Value);
		}
	}
}

TEST_F(FDefaultLibraryAccessibilityTest, SubtitlesAndInterfaceSizeFollowTheEnginesConfiguration)
{
	using namespace NorvaSettingsTags;
	// The default is read while the collection is being built, so the flag must change before
	// BuildCollection. The fixture's own Library was built earlier and cannot show the change.
	GetMutableDefault<UEngine>()->bSubtitlesEnabled = false;
	TStrongObjectPtr<UNorvaSettingsCollection> Built(FNorvaSettingsDefaultLibrary::BuildCollection());
	EXPECT_FALSE(CastChecked<UNorvaSettingToggle>(Built->FindSetting(Accessibility_Subtitles))->bDefaultValue);
	GetMutableDefault<UEngine>()->bSubtitlesEnabled = true;

	struct FCase
	{
		const char* Configured; // null: not configured
		float Min, Max, Step, Default;
	};
	// The range scales with the configured size. For 1.25 the minimum is 0.75 * 1.25 = 0.9375, the
	// maximum 2 * 1.25 = 2.5 and the step 0.05 * 1.25 = 0.0625. A missing, zero or negative size
	// gives the same range as 1.
	const FCase Cases[] = {
		{nullptr, 0.75f, 2.0f, 0.05f, 1.0f},
		{"1", 0.75f, 2.0f, 0.05f, 1.0f},
		{"1.25", 0.9375f, 2.5f, 0.0625f, 1.25f},
		{"0", 0.75f, 2.0f, 0.05f, 1.0f},
		{"-2", 0.75f, 2.0f, 0.05f, 1.0f},
	};
	const TCHAR* Section = TEXT("/Script/Engine.UserInterfaceSettings");
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Configured ? Case.Configured : "none");
		// Removed at the start of each pass, so the null case really finds no key and no case sees
		// the value of the one before.
		GConfig->RemoveKey(Section, TEXT("ApplicationScale"), GEngineIni);
		if (Case.Configured)
		{
			GConfig->SetString(Section, TEXT("ApplicationScale"), Case.Configured, GEngineIni);
		}
		Built.Reset(FNorvaSettingsDefaultLibrary::BuildCollection());
		const UNorvaSettingSlider* Size = CastChecked<UNorvaSettingSlider>(Built->FindSetting(Accessibility_UIScale));
		EXPECT_FLOAT_EQ(Size->MinValue, Case.Min);
		EXPECT_FLOAT_EQ(Size->MaxValue, Case.Max);
		EXPECT_FLOAT_EQ(Size->Step, Case.Step);
		EXPECT_FLOAT_EQ(Size->DefaultValue, Case.Default);
		EXPECT_EQ(Size->GetValueDisplayText(Size->FormatValue(Case.Default), {}).ToString(), "100 %") << "the configured size reads 100 %";
		// Percentages are relative to the configured size: with 1.25 configured, the maximum of
		// 2.5 reads 200 %, not 250 %.
		EXPECT_EQ(Size->GetValueDisplayText(Size->FormatValue(Case.Max), {}).ToString(), "200 %");
	}
	// The last case leaves -2 in the shared configuration, which later tests would otherwise read.
	GConfig->RemoveKey(Section, TEXT("ApplicationScale"), GEngineIni);
}

TEST_F(FDefaultLibraryAccessibilityTest, NarrationRowsFollowTheSwitchAndStrengthFollowsTheDeficiency)
{
	using namespace NorvaSettingsTags;
	Open();
	UNorvaSetting* Switch = Find(Accessibility_MenuNarration);
	const UNorvaSetting* Dependent[] = {Find(Accessibility_NarrationVoice), Find(Accessibility_NarrationSpeed), Find(Accessibility_NarrationDetail)};
	// Asks the view again on each call, so the same lambda shows the state before and after a
	// change. The states come back in the order of Dependent.
	auto Enabled = [&] {
		TArray<bool> States;
		for (const UNorvaSetting* Setting : Dependent)
		{
			States.Add(View->IsSettingEnabled(Setting));
		}
		return States;
	};
	// The parentheses around the expected array are needed: the preprocessor would otherwise split
	// the macro's arguments at the commas inside the braces.
	EXPECT_EQ(Enabled(), (TArray<bool>{false, false, false})) << "narration starts off";
	EXPECT_TRUE(View->IsSettingEnabled(Switch));
	ASSERT_TRUE(View->SetValue(Switch, "true"));
	EXPECT_EQ(Enabled(), (TArray<bool>{true, true, true}));
	ASSERT_TRUE(View->SetValue(Switch, "false"));
	EXPECT_EQ(Enabled(), (TArray<bool>{false, false, false}));

	UNorvaSetting* Vision = Find(Accessibility_ColorVisionDeficiency);
	const UNorvaSetting* Strength = Find(Accessibility_ColorVisionSeverity);
	// The cases run as one sequence on the same view. The final return to NormalVision checks that
	// the strength row hides again after having been shown.
	const TPair<const char*, bool> Cases[] = {{"NormalVision", false}, {"Deuteranope", true}, {"Protanope", true}, {"Tritanope", true}, {"NormalVision", false}};
	// Unlike the narration rows, which stay visible but disabled, this row disappears when it does
	// not apply.
	EXPECT_FALSE(View->IsSettingVisible(Strength));
	for (const auto& [Option, bShown] : Cases)
	{
		ASSERT_TRUE(View->SetValue(Vision, Option));
		EXPECT_EQ(View->IsSettingVisible(Strength), bShown) << Option;
	}
}

TEST_F(FDefaultLibraryAccessibilityTest, ValuesReachTheRendererThePreferencesAndTheScale)
{
	using namespace NorvaSettingsTags;
	// Slate has to exist for the renderer to be read further down. It is created before the engine
	// starts and shut down at the end of the test, after Loop is released.
	FSlateApplication::Create();
	Open();
	struct FCase
	{
		FGameplayTag Tag;
		const char* Value;
		const TCHAR* Variable; // null: checked below
		const char* After;
	};
	// The variable's text can differ from the row's value: "Brief" is stored as 1, and Reduce
	// Motion "true" stores 0 because the variable tells whether motion is on. Menu Narration comes
	// first, since the other narration rows are disabled until it is on.
	const FCase Cases[] = {
		{Accessibility_MenuNarration, "true", TEXT("norva.ui.narration"), "1"},
		{Accessibility_NarrationVoice, "Engine", TEXT("norva.ui.narration.voice"), "Engine"},
		{Accessibility_NarrationSpeed, "1.5", TEXT("norva.ui.narration.rate"), "1.5"},
		{Accessibility_NarrationDetail, "Brief", TEXT("norva.ui.narration.detail"), "1"},
		{Accessibility_HighContrast, "true", TEXT("norva.ui.contrast"), "1"},
		{Accessibility_ReduceMotion, "true", TEXT("norva.ui.motion"), "0"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Tag.ToString());
		ASSERT_TRUE(View->SetValue(Find(Case.Tag), Case.Value));
		EXPECT_FALSE(Model->HasPendingChange(Find(Case.Tag))) << "applies at once";
		IConsoleVariable* Variable = NorvaSettings::FindConsoleVariable(Case.Variable);
		// An assert, because the next line dereferences the variable.
		ASSERT_NE(Variable, nullptr);
		EXPECT_EQ(Variable->GetString(), Case.After);
	}
	EXPECT_TRUE(NorvaSettingsCore::IsNarrationBrief());

	// The deficiency is set before the strength, which is hidden while the choice is NormalVision.
	ASSERT_TRUE(View->SetValue(Find(Accessibility_ColorVisionDeficiency), "Protanope"));
	ASSERT_TRUE(View->SetValue(Find(Accessibility_ColorVisionSeverity), "0.6"));
	const FSlateColorVisionSettings& Renderer = FSlateApplication::Get().GetRenderer()->GetColorVisionSettings();
	EXPECT_EQ(Renderer.Type, EColorVisionDeficiency::Protanope);
	// The renderer takes whole-number severities, so a strength of 0.6 arrives as 0.6 * 10 = 6.
	EXPECT_EQ(Renderer.Severity, 6);

	// Interface Size waits for Apply.
	UNorvaSetting* Size = Find(Accessibility_UIScale);
	ASSERT_TRUE(View->SetValue(Size, "1.5"));
	EXPECT_TRUE(Model->HasPendingChange(Size));
	// The scale still has its old value while the change is pending; the same property is read
	// again after Apply to see 1.5.
	EXPECT_FLOAT_EQ(GetDefault<UUserInterfaceSettings>()->ApplicationScale, 1.0f);
	Model->Apply({}, nullptr, false);
	EXPECT_FLOAT_EQ(GetDefault<UUserInterfaceSettings>()->ApplicationScale, 1.5f);
	Loop.Reset();
	FSlateApplication::Shutdown();
}
