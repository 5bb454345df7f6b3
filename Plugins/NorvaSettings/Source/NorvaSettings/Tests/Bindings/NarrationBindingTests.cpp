// The menu-narration binding against a scripted narration back end: each
// value's preference (clamps, rounding, texts that do not read), the
// switch's default from the system's screen reader, which settings are
// offered for which voices, the voice options with voices that are gone,
// the screen reader's speed lock and the facts.

#include "Bindings/NorvaSettingNarrationBinding.h"

#include "Bindings/NorvaSettingLanguageBindings.h"
#include "Bindings/NorvaSettingsConsoleVariables.h"
#include "Bindings/NorvaSettingsNarrationBackend.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Engine/GameInstance.h"
#include "HAL/PlatformAccessibility.h"
#include "Module/NorvaSettingsSettingUsers.h"
#include "NorvaSettingsCoreUIPreferences.h"
#include "Support/BindingTestTexts.h"
#include "Bindings/GameUserSettingsTestFixture.h"

namespace
{
// The console variables the narration values write to. TearDown unsets the ones listed here, so a
// variable for a new value has to be added or it carries over into later tests.
const TCHAR* const NarrationVariables[] = {TEXT("norva.ui.narration"), TEXT("norva.ui.narration.voice"), TEXT("norva.ui.narration.rate"),
	TEXT("norva.ui.narration.detail"), TEXT("norva.ui.narration.volume")};

// The defaults describe a voice of our own that has both rate and volume; a test passes false
// where it needs a voice without one of them.
FNorvaSettingsCoreUINarrationVoice MakeVoice(const char* Id, const char* Name, const char* Culture = "", bool bOwn = true, bool bRate = true, bool bVolume = true)
{
	FNorvaSettingsCoreUINarrationVoice Voice;
	Voice.Id = Id;
	Voice.Name = FText::FromString(Name);
	Voice.Culture = Culture;
	Voice.bOwnVoice = bOwn;
	Voice.bHasRate = bRate;
	Voice.bHasVolume = bVolume;
	return Voice;
}

// Not a voice of our own and without rate or volume, which is what hides the volume and locks the
// speed in the tests below.
FNorvaSettingsCoreUINarrationVoice ScreenReader() { return MakeVoice("ScreenReader", "Screen Reader", "", false, false, false); }
FNorvaSettingsCoreUINarrationVoice Zira() { return MakeVoice("Windows:Zira", "Microsoft Zira", "en-US"); }

// Puts a scripted back end in place of the real one. It reads Scripted and bAnswers at the moment
// of each query, so a test can change them between two calls without installing anything again.
class FNarrationBindingTest : public FGameUserSettingsBindingTest
{
protected:
	void SetUp() override
	{
		FGameUserSettingsBindingTest::SetUp();
		NorvaSettingsCore::RegisterUIPreferences();
		// The lambda captures this fixture, so TearDown has to take it out again before the
		// fixture goes away.
		FNorvaSettingsNarrationBackend::Set(FNorvaSettingsNarrationBackend([this](UGameInstance* GameInstance, FNorvaSettingsNarrationStatus& OutStatus) {
			++Queries;
			AskedFor = GameInstance;
			// Without an answer the status is left untouched and false is returned, as if the game
			// instance had no narration.
			if (bAnswers)
			{
				OutStatus = Scripted;
			}
			return bAnswers;
		}));
	}

	void TearDown() override
	{
		// An empty back end replaces the scripted one first, so nothing that runs later in the
		// tear-down can reach this fixture's members.
		FNorvaSettingsNarrationBackend::Set(FNorvaSettingsNarrationBackend());
		for (const TCHAR* Name : NarrationVariables)
		{
			NorvaSettings::UnsetConsoleVariable(Name);
		}
		// Undoes the scripted screen reader state, which is kept outside the fixture and would
		// otherwise reach other tests.
		FPlatformAccessibility::ResetToSystemDefaults();
		// The model was built on the collection and storage of the base fixture, so it goes before
		// the base takes those down.
		Model.Reset();
		FGameUserSettingsBindingTest::TearDown();
	}

	/** A narration setting of the kind its value needs, in the test collection. */
	UNorvaSettingNarrationBinding* AddNarration(const FString& Tag, ENorvaSettingsNarrationValue Value)
	{
		UNorvaSetting* Setting = nullptr;
		switch (Value)
		{
		case ENorvaSettingsNarrationValue::Narration: Setting = Collection.AddToggle(Tag); break;
		case ENorvaSettingsNarrationValue::Voice:
		{
			// The choice is created with no options of its own because the voices come from the
			// binding; Auto is the default that does not depend on which voices are installed.
			UNorvaSettingChoice* Choice = Collection.AddChoice(Tag, {});
			Choice->bOptionsFromBinding = true;
			Choice->DefaultOption = FName("Auto");
			Setting = Choice;
			break;
		}
		// The level of detail lists its own options, since the voice is the one value whose
		// binding provides them.
		case ENorvaSettingsNarrationValue::Detail: Setting = Collection.AddChoice(Tag, {"Full", "Brief"}); break;
		// Speed and volume are both sliders.
		default: Setting = Collection.AddSlider(Tag); break;
		}
		UNorvaSettingNarrationBinding* Binding = Bind<UNorvaSettingNarrationBinding>(Setting);
		// A new binding stands for the narration switch, so its value has to be set before the
		// binding is used.
		Binding->Value = Value;
		return Binding;
	}

	/** A running engine and a loaded model holding what the storage says. */
	void Open(const FValues& Stored = {})
	{
		// The order matters: settings are added to the collection before Open is called, and the
		// stored values are written before Load, which reads and applies them.
		StartEngine();
		MemoryStorage->WriteSection(SharedKey(), Stored);
		Model = MakeModel();
		Model->Load();
	}

	/** A context of the model with the test's registry of setting users. */
	FNorvaSettingContext ModelContext() const
	{
		FNorvaSettingContext Result = Context();
		// The value source lets the binding see the currently chosen voice, which it needs to keep
		// a missing one in the list. The model is null until Open has run, so call this
		// afterwards.
		Result.ValueSource = Model.Get();
		Result.SettingUsers = &Users;
		return Result;
	}

	// What the scripted back end answers with; the tests fill in the parts they need.
	FNorvaSettingsNarrationStatus Scripted;
	bool bAnswers = true;
	int32 Queries = 0;
	// The game instance of the latest query, kept to check that the binding passes on the one from
	// its context.
	UGameInstance* AskedFor = nullptr;
	FNorvaSettingsSettingUsers Users;
	TUniquePtr<FNorvaSettingsModel> Model;
};
} // namespace

TEST_F(FNarrationBindingTest, EachValueWritesItsSharedPreference)
{
	using ENV = ENorvaSettingsNarrationValue;
	struct FCase
	{
		ENV Value;
		const char* Text;
		const TCHAR* Variable;
		const char* After;
	};
	// The rows build on one another: a text that is refused must leave the value of the row before
	// it. Speed is clamped to 0.5 to 3 and rounded to two decimals, so 1.234 becomes 1.23. Volume
	// does not clamp a negative number but ignores it, so -0.5 leaves 0.33. Detail ignores case
	// and falls back to Full for an unknown text, so Chatty gives 0 although the row before it
	// gave 1.
	const FCase Cases[] = {
		{ENV::Narration, "true", TEXT("norva.ui.narration"), "1"},
		{ENV::Narration, "sometimes", TEXT("norva.ui.narration"), "1"},
		{ENV::Narration, "0", TEXT("norva.ui.narration"), "0"},
		{ENV::Voice, "Windows:Zira", TEXT("norva.ui.narration.voice"), "Windows:Zira"},
		{ENV::Voice, "Windows:", TEXT("norva.ui.narration.voice"), "Windows:Zira"},
		{ENV::Voice, "Robot", TEXT("norva.ui.narration.voice"), "Windows:Zira"},
		{ENV::Voice, "screenreader", TEXT("norva.ui.narration.voice"), "screenreader"},
		{ENV::Speed, "5", TEXT("norva.ui.narration.rate"), "3"},
		{ENV::Speed, "0.1", TEXT("norva.ui.narration.rate"), "0.5"},
		{ENV::Speed, "1.234", TEXT("norva.ui.narration.rate"), "1.23"},
		{ENV::Speed, "fast", TEXT("norva.ui.narration.rate"), "1.23"},
		{ENV::Detail, "Brief", TEXT("norva.ui.narration.detail"), "1"},
		{ENV::Detail, "Full", TEXT("norva.ui.narration.detail"), "0"},
		{ENV::Detail, "brief", TEXT("norva.ui.narration.detail"), "1"},
		{ENV::Detail, "Chatty", TEXT("norva.ui.narration.detail"), "0"},
		{ENV::Volume, "0.333", TEXT("norva.ui.narration.volume"), "0.33"},
		{ENV::Volume, "-0.5", TEXT("norva.ui.narration.volume"), "0.33"},
		{ENV::Volume, "loud", TEXT("norva.ui.narration.volume"), "0.33"},
		{ENV::Volume, "0", TEXT("norva.ui.narration.volume"), "0"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(FString::Printf("%d %s", int32(Case.Value), Case.Text));
		// The binding has no owning setting here, which shows that applying a value needs none.
		UNorvaSettingNarrationBinding* Binding = Loose<UNorvaSettingNarrationBinding>();
		Binding->Value = Case.Value;
		Binding->CallApplyValue(Context(), Case.Text);
		EXPECT_EQ(ConsoleValueOf(Case.Variable), Case.After);
		// This also holds for the refused texts, because an accepted row has written the same
		// variable before them.
		EXPECT_TRUE(NorvaSettings::IsConsoleVariableSetByFramework(Case.Variable));
	}
	// What every product reads back.
	const FNorvaSettingsCoreNarrationPreferences Read = NorvaSettingsCore::GetNarrationPreferences();
	// These are the values the last accepted row of each kind left behind, read through the shared
	// preferences and not through the console variables.
	EXPECT_FALSE(Read.bEnabled);
	EXPECT_EQ(Read.Voice, "screenreader");
	EXPECT_FLOAT_EQ(Read.Rate, 1.23f);
	EXPECT_FLOAT_EQ(Read.Volume, 0.0f);
	EXPECT_FALSE(Read.bBrief);
}

TEST_F(FNarrationBindingTest, KindsAndTheSwitchsDefault)
{
	using ENV = ENorvaSettingsNarrationValue;
	// The setting kind each value has to sit on; AddNarration follows the same pairing.
	const TPair<ENV, const UClass*> Kinds[] = {{ENV::Narration, UNorvaSettingToggle::StaticClass()}, {ENV::Voice, UNorvaSettingChoice::StaticClass()},
		{ENV::Speed, UNorvaSettingSlider::StaticClass()}, {ENV::Detail, UNorvaSettingChoice::StaticClass()},
		{ENV::Volume, UNorvaSettingSlider::StaticClass()}};
	UNorvaSettingNarrationBinding* Binding = Loose<UNorvaSettingNarrationBinding>();
	EXPECT_EQ(Binding->Value, ENV::Narration);
	EXPECT_EQ(Binding->GetTargetName().ToString(), "Menu Narration");
	for (const auto& [Value, Kind] : Kinds)
	{
		// One binding takes on the values in turn, so its answers have to follow Value and not
		// something fixed when it was created.
		Binding->Value = Value;
		EXPECT_EQ(Binding->GetRequiredSettingClass(), Kind) << int32(Value);
		EXPECT_EQ(Binding->ProvidesOptions(), Value == ENV::Voice) << int32(Value);
		FString Default;
		// The switch alone takes its default from the system: on while a screen reader runs, off
		// otherwise. The other values return false and leave the text empty.
		FPlatformAccessibility::SetScreenReaderRunning(true);
		EXPECT_EQ(Binding->CallGetDefaultValue(Context(), Default), Value == ENV::Narration);
		EXPECT_EQ(Default, Value == ENV::Narration ? "true" : "");
		FPlatformAccessibility::SetScreenReaderRunning(false);
		// Emptied so that a "true" from the first call cannot pass for an answer to the second.
		Default.Reset();
		EXPECT_EQ(Binding->CallGetDefaultValue(Context(), Default), Value == ENV::Narration);
		EXPECT_EQ(Default, Value == ENV::Narration ? "false" : "");
	}
}

TEST_F(FNarrationBindingTest, WhatIsOfferedFollowsTheVoices)
{
	using ENV = ENorvaSettingsNarrationValue;
	// The order is shared with Bindings and with the Offered columns, so index 4 is the volume
	// further down.
	const ENV Values[] = {ENV::Narration, ENV::Voice, ENV::Speed, ENV::Detail, ENV::Volume};
	TArray<UNorvaSettingNarrationBinding*> Bindings;
	for (const ENV Value : Values)
	{
		Bindings.Add(AddNarration(FString::Printf("Test.Narration.Offer%d", int32(Value)), Value));
	}
	Open();
	struct FCase
	{
		const char* What;
		bool bAnswers;
		TArray<FNorvaSettingsCoreUINarrationVoice> Voices;
		TOptional<FNorvaSettingsCoreUINarrationVoice> InUse;
		TArray<bool> Offered; // Narration, Voice, Speed, Detail, Volume
	};
	// Each column has its own rule. The switch and the detail need one voice, listed or in use.
	// The voice choice needs two listed ones. The speed needs a listed or used voice with a rate,
	// so Zira in the list is enough while the screen reader speaks. The volume looks at the voice
	// in use alone, so it is hidden when none is.
	const FCase Cases[] = {
		{"no narration in the game instance", false, {Zira(), ScreenReader()}, Zira(), {false, false, false, false, false}},
		{"no voice at all", true, {}, {}, {false, false, false, false, false}},
		{"only the screen reader", true, {ScreenReader()}, ScreenReader(), {true, false, false, true, false}},
		{"a voice in use that is not listed", true, {}, Zira(), {true, false, true, true, true}},
		{"two voices, none in use", true, {ScreenReader(), Zira()}, {}, {true, true, true, true, false}},
		{"two voices, the screen reader in use", true, {ScreenReader(), Zira()}, ScreenReader(), {true, true, true, true, false}},
		{"one voice without rate", true, {MakeVoice("Game", "Narrator", "", true, false, false)}, {}, {true, false, false, true, false}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		bAnswers = Case.bAnswers;
		// Starts from an empty status so that no voice of the previous case is left over.
		Scripted = FNorvaSettingsNarrationStatus();
		Scripted.Voices = Case.Voices;
		Scripted.VoiceInUse = Case.InUse;
		for (int32 Index = 0; Index < Bindings.Num(); ++Index)
		{
			EXPECT_EQ(Bindings[Index]->CallIsSupported(ModelContext()), Case.Offered[Index]) << "value " << Index;
		}
	}
	EXPECT_EQ(AskedFor, Loop->GetGameInstance()) << "the call's game instance is asked";

	// The volume is also offered while something plays the narration's voice through it.
	Scripted = FNorvaSettingsNarrationStatus();
	UObject* User = Loose<UNorvaSettingNarrationBinding>();
	// The status is empty at this point, so the registered user is the one thing that can make the
	// volume available. Its type does not matter, and another binding serves as one.
	Users.Add(Bindings[4]->GetOwningSetting()->Tag, User);
	EXPECT_TRUE(Bindings[4]->CallIsSupported(ModelContext()));
	Users.Remove(Bindings[4]->GetOwningSetting()->Tag, User);
	EXPECT_FALSE(Bindings[4]->CallIsSupported(ModelContext()));
}

TEST_F(FNarrationBindingTest, AChosenVoiceThatIsGoneStaysListedAndOffered)
{
	UNorvaSettingNarrationBinding* Voice = AddNarration("Test.Narration.Voice", ENorvaSettingsNarrationValue::Voice);
	const UNorvaSetting* Setting = Voice->GetOwningSetting();
	// Three of these can be chosen and then disappear in the cases below; the screen reader
	// remains throughout.
	Scripted.Voices = {ScreenReader(), MakeVoice("Windows:Hedda", "Microsoft Hedda", "de-DE"), MakeVoice("Engine", "Built-in Voice", "en"),
		MakeVoice("Game", "Narrator")};
	Open();
	EXPECT_TRUE(Voice->CallIsSupported(ModelContext())) << "four voices to choose from";
	// Auto comes first, then the voices in the order the back end gives them.
	EXPECT_EQ(OptionIds(Voice, ModelContext()), (TArray<FString>{"Auto", "ScreenReader", "Windows:Hedda", "Engine", "Game"}));
	struct FCase
	{
		const char* Chosen;
		TArray<FString> Ids;
		TArray<FString> Labels;
		bool bOffered;
	};
	// The player picked a voice; then the game offers only the screen reader.
	const FCase Cases[] = {
		{"Auto", {"Auto", "ScreenReader"}, {"Auto", "Screen Reader"}, false},
		{"Windows:Hedda", {"Auto", "ScreenReader", "Windows:Hedda"}, {"Auto", "Screen Reader", "Windows voice (not installed)"}, true},
		{"Engine", {"Auto", "ScreenReader", "Engine"}, {"Auto", "Screen Reader", "Built-in Voice"}, true},
		{"Game", {"Auto", "ScreenReader", "Game"}, {"Auto", "Screen Reader", "Game Voice"}, true},
		{"ScreenReader", {"Auto", "ScreenReader"}, {"Auto", "Screen Reader"}, false},
	};
	// A missing voice is added after the listed ones and counts as a choice. With Hedda chosen,
	// the screen reader and Hedda make two, so the setting stays offered; with Auto there is one
	// voice, so it does not. The name of a missing Windows voice is no longer known, hence the
	// general label, while Engine and Game have labels of their own.
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Chosen);
		// The full list is put back before the choice is made, so the player picks from voices
		// that are there; the list shrinks afterwards.
		Scripted.Voices = {ScreenReader(), MakeVoice("Windows:Hedda", "Microsoft Hedda", "de-DE"), MakeVoice("Engine", "Built-in Voice", "en"),
			MakeVoice("Game", "Narrator")};
		ASSERT_TRUE(Model->SetValue(Setting, Case.Chosen));
		Scripted.Voices = {ScreenReader()};
		TArray<FNorvaSettingOption> Options;
		Model->GetOptions(Setting, Options);
		EXPECT_EQ(OptionIds(Options), Case.Ids);
		EXPECT_EQ(OptionLabels(Options), Case.Labels);
		EXPECT_EQ(Voice->CallIsSupported(ModelContext()), Case.bOffered);
		FString Value;
		// Reading the value after the options were listed shows that building a shorter list does
		// not reset the choice to Auto.
		ASSERT_TRUE(Model->GetValue(Setting, Value));
		EXPECT_EQ(Value, Case.Chosen) << "the choice stays";
	}

	// Without an answer only Auto and the chosen voice are listed.
	Scripted.Voices = {ScreenReader(), MakeVoice("Windows:Hedda", "Microsoft Hedda", "de-DE")};
	ASSERT_TRUE(Model->SetValue(Setting, "Windows:Hedda"));
	bAnswers = false;
	EXPECT_EQ(OptionIds(Voice, ModelContext()), (TArray<FString>{"Auto", "Windows:Hedda"}));
	// Keeping the missing voice in the list does not make the setting available: without an answer
	// it is not offered.
	EXPECT_FALSE(Voice->CallIsSupported(ModelContext()));
}

TEST_F(FNarrationBindingTest, AStoredVoiceNotListedYetAtLoadIsKeptShownAndWrittenBackUnchanged)
{
	UNorvaSettingNarrationBinding* Voice = AddNarration("Test.Narration.Voice", ENorvaSettingsNarrationValue::Voice);
	const UNorvaSetting* Setting = Voice->GetOwningSetting();
	// At load the installed voices are not listed yet: only Auto is offered.
	bAnswers = false;
	// The stored id is well formed but matches no listed voice. Loading must not swap it for the
	// default just because it cannot be found yet.
	Open({{Setting->Tag.GetTagName(), "Windows:eSpeak_gmw_en"}});
	FString Value;
	ASSERT_TRUE(Model->GetValue(Setting, Value));
	EXPECT_EQ(Value, "Windows:eSpeak_gmw_en");
	// The load also applies the value, so the preference holds the id before the voice can be
	// named.
	EXPECT_EQ(ConsoleValueOf(TEXT("norva.ui.narration.voice")), "Windows:eSpeak_gmw_en") << "and in use";
	TArray<FNorvaSettingOption> Options;
	Model->GetOptions(Setting, Options);
	EXPECT_EQ(OptionIds(Options), (TArray<FString>{"Auto", "Windows:eSpeak_gmw_en"}));
	EXPECT_EQ(OptionLabels(Options), (TArray<FString>{"Auto", "Windows voice (not installed)"}));

	Model->WriteStorage();
	// Reads the section back from the storage, because a write that fell back to Auto would lose
	// the player's choice for good.
	EXPECT_EQ(ValueIn(ReadSection(MemoryStorage.Get(), SharedKey()), Setting), "Windows:eSpeak_gmw_en") << "written back unchanged";

	// Once the voices are listed it shows under its own name.
	bAnswers = true;
	Scripted.Voices = {MakeVoice("Windows:eSpeak_gmw_en", "eSpeak English", "en")};
	// The same array is passed in again and must end up with exactly two entries, so the options
	// are replaced and not appended.
	Model->GetOptions(Setting, Options);
	EXPECT_EQ(OptionLabels(Options), (TArray<FString>{"Auto", "eSpeak English"}));
}

TEST_F(FNarrationBindingTest, TheScreenReaderSetsItsOwnSpeed)
{
	UNorvaSettingNarrationBinding* Speed = AddNarration("Test.Narration.Speed", ENorvaSettingsNarrationValue::Speed);
	UNorvaSettingNarrationBinding* Narration = AddNarration("Test.Narration.Switch", ENorvaSettingsNarrationValue::Narration);
	Open();
	struct FCase
	{
		const char* What;
		bool bAnswers;
		TOptional<FNorvaSettingsCoreUINarrationVoice> InUse;
		bool bLocked;
	};
	// The lock needs both an answer and the screen reader as the voice in use. The last case sets
	// that voice as well, but the back end returns false, so it does not count.
	const FCase Cases[] = {
		{"the screen reader speaks", true, ScreenReader(), true},
		{"a Windows voice speaks", true, Zira(), false},
		{"no voice speaks", true, {}, false},
		{"no answer", false, ScreenReader(), false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		bAnswers = Case.bAnswers;
		Scripted.VoiceInUse = Case.InUse;
		FText Reason;
		EXPECT_EQ(Model->GetLockReason(Speed->GetOwningSetting(), Reason), Case.bLocked);
		EXPECT_EQ(Reason.ToString(), Case.bLocked ? "Your screen reader sets its own speed." : "");
		// The switch shares the binding class and the status with the speed, so this shows that
		// the lock depends on Value.
		EXPECT_FALSE(Model->GetLockReason(Narration->GetOwningSetting(), Reason)) << "only the speed locks";
	}
}

TEST_F(FNarrationBindingTest, TheSwitchTellsHowToRepeatAndWhereTheVolumeIs)
{
	UNorvaSettingNarrationBinding* Narration = AddNarration("Test.Narration.Switch", ENorvaSettingsNarrationValue::Narration);
	Open();
	// The hint follows the input method reported in the status, so no real device is involved.
	const TPair<ENorvaSettingsCoreInputMethod, const char*> Methods[] = {
		{ENorvaSettingsCoreInputMethod::Gamepad, "Press the left stick button to hear the focused item again, or to stop the voice."},
		{ENorvaSettingsCoreInputMethod::Touch, "Tap with two fingers to hear the focused item again, or to stop the voice."},
		{ENorvaSettingsCoreInputMethod::KeyboardMouse, "Press Ctrl+Space to hear the focused item again, or to stop the voice."},
	};
	for (const auto& [Method, Text] : Methods)
	{
		Scripted.InputMethod = Method;
		TArray<FNorvaSettingFact> Facts;
		Narration->CallGetFacts(ModelContext(), "true", Facts);
		// Stops here when the count is wrong, because the first entry is read next. With a volume
		// setting in the collection there could be a second fact.
		ASSERT_EQ(Facts.Num(), 1) << "no narration volume setting in this collection";
		EXPECT_EQ(Facts[0].Style, ENorvaSettingFactStyle::Info);
		EXPECT_EQ(Facts[0].Text.ToString(), Text);
	}
	bAnswers = false;
	TArray<FNorvaSettingFact> None;
	Narration->CallGetFacts(ModelContext(), "true", None);
	EXPECT_TRUE(None.IsEmpty()) << "no answer, no facts";
}

TEST_F(FNarrationBindingTest, TheVolumeFactNeedsTheAudioSettingAndAVoiceWithVolume)
{
	UNorvaSettingNarrationBinding* Narration = AddNarration("Test.Narration.Switch", ENorvaSettingsNarrationValue::Narration);
	// The fact about the volume depends on a setting with this very tag; the test above has none
	// and gets the repeat hint alone.
	AddNarration("Norva.Settings.Audio.MenuNarration", ENorvaSettingsNarrationValue::Volume);
	Open();
	const FGameplayTag VolumeTag = FGameplayTag::RequestGameplayTag(FName("Norva.Settings.Audio.MenuNarration"));
	// Asks again at each call, since the facts change with the status and with the registered
	// users.
	auto Texts = [&] {
		TArray<FNorvaSettingFact> Facts;
		Narration->CallGetFacts(ModelContext(), "true", Facts);
		return FactTexts(Facts);
	};
	// The keyboard text is expected because these statuses leave the input method at its initial
	// value.
	const FString Repeat = "Press Ctrl+Space to hear the focused item again, or to stop the voice.";
	Scripted.VoiceInUse = Zira();
	EXPECT_EQ(Texts(), (TArray<FString>{Repeat, "Set its volume in Audio."}));
	Scripted.VoiceInUse = ScreenReader();
	EXPECT_EQ(Texts(), (TArray<FString>{Repeat})) << "the screen reader has no volume of ours";
	UObject* User = Loose<UNorvaSettingNarrationBinding>();
	// A registered user counts as much as a voice with its own volume, so the fact returns
	// although the screen reader still speaks. The offer of the volume setting follows the same
	// rule.
	Users.Add(VolumeTag, User);
	EXPECT_EQ(Texts(), (TArray<FString>{Repeat, "Set its volume in Audio."})) << "the volume is in use";
	Users.Remove(VolumeTag, User);
}

TEST_F(FNarrationBindingTest, VoiceFactsNameTheVoiceInUseAMissingReaderAndTheLanguage)
{
	UNorvaSettingNarrationBinding* Voice = AddNarration("Test.Narration.Voice", ENorvaSettingsNarrationValue::Voice);
	Open();
	const FNorvaSettingsCoreUINarrationVoice Hedda = MakeVoice("Windows:Hedda", "Microsoft Hedda", "de-DE");
	const FNorvaSettingsCoreUINarrationVoice Engine = MakeVoice("Engine", "Built-in Voice", "en");
	// Built with the same culture names the binding uses, so the expected text does not depend on
	// how the platform spells a language.
	const FString Other = FString::Printf("Microsoft Hedda speaks %s; menus are in %s.", *NorvaSettings::GetCultureDisplayName("de-DE").ToString(),
		*NorvaSettings::GetCultureDisplayName("en").ToString());
	struct FCase
	{
		const char* What;
		const char* Value;
		TOptional<FNorvaSettingsCoreUINarrationVoice> InUse;
		bool bReaderRunning;
		TArray<FString> Texts;
		TArray<ENorvaSettingFactStyle> Styles;
	};
	// The facts depend on the chosen value. Auto names the voice in use, and the screen reader
	// warns when it is not running, saying who reads instead. Another voice is compared with the
	// menus by language and not by region, so en-US gives no fact for en menus. The id is matched
	// ignoring case, as windows:hedda shows.
	const FCase Cases[] = {
		{"Auto names the voice in use", "Auto", Zira(), false, {"In use: Microsoft Zira."}, {ENorvaSettingFactStyle::Info}},
		{"Auto without a voice", "Auto", {}, false, {}, {}},
		{"no screen reader, nothing speaks", "ScreenReader", {}, false, {"No screen reader is running, so menus are not read aloud."},
			{ENorvaSettingFactStyle::Warning}},
		{"no screen reader, another voice reads", "ScreenReader", Zira(), false, {"No screen reader is running, so Microsoft Zira reads menus."},
			{ENorvaSettingFactStyle::Warning}},
		{"the screen reader runs", "ScreenReader", ScreenReader(), true, {}, {}},
		{"the built-in voice", "Engine", {}, false, {"Speaks English only."}, {ENorvaSettingFactStyle::Plain}},
		{"a voice of another language", "windows:hedda", {}, false, {Other}, {ENorvaSettingFactStyle::Plain}},
		{"a voice of the menus' language", "Windows:Zira", {}, false, {}, {}},
	};
	// The list is the same for all cases; just the voice in use and the running flag change.
	Scripted.Voices = {ScreenReader(), Zira(), Hedda, Engine};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		Scripted.VoiceInUse = Case.InUse;
		Scripted.bScreenReaderRunning = Case.bReaderRunning;
		TArray<FNorvaSettingFact> Facts;
		Voice->CallGetFacts(ModelContext(), Case.Value, Facts);
		EXPECT_EQ(FactTexts(Facts), Case.Texts);
		// The smaller count keeps the index inside both arrays when the texts above already failed
		// to match.
		for (int32 Index = 0; Index < FMath::Min(Facts.Num(), Case.Styles.Num()); ++Index)
		{
			EXPECT_EQ(Facts[Index].Style, Case.Styles[Index]);
		}
	}
}

TEST(NarrationVoiceIds, NamesAndTheWindowsPrefixIgnoringCase)
{
	// This is a test of form, not of whether the voice exists: "WINDOWS:x" passes. The prefix
	// needs at least one character after the colon, so "Windows:" fails, and spaces are not
	// trimmed, so " Auto" fails.
	const TPair<const char*, bool> Cases[] = {{"Auto", true}, {"auto", true}, {"ScreenReader", true}, {"ENGINE", true}, {"Game", true},
		{"Windows:Zira", true}, {"WINDOWS:x", true}, {"Windows:", false}, {"Windows", false}, {"", false}, {"Robot", false}, {" Auto", false}};
	for (const auto& [Id, bWellFormed] : Cases)
	{
		EXPECT_EQ(NorvaSettings::IsNarrationVoiceId(Id), bWellFormed) << Id;
	}
}

TEST(NarrationBackend, AnEmptyOrMissingBackEndAnswersNothing)
{
	UGameInstance* GameInstance = NewObject<UGameInstance>();
	FNorvaSettingsNarrationStatus Status;
	// Set to true beforehand so that the check below can tell a cleared status from one that was
	// simply left alone.
	Status.bScreenReaderRunning = true;
	FNorvaSettingsNarrationBackend::Set(FNorvaSettingsNarrationBackend());
	EXPECT_FALSE(FNorvaSettingsNarrationBackend::Query(GameInstance, Status));
	EXPECT_FALSE(Status.bScreenReaderRunning) << "the status starts empty";

	// A back end that fails leaves nothing half filled; one that answers fills the status.
	bool bAnswer = false;
	FNorvaSettingsNarrationBackend::Set(FNorvaSettingsNarrationBackend([&bAnswer](UGameInstance*, FNorvaSettingsNarrationStatus& Out) {
		// The voice is added before the result is known, so a failed answer leaves something
		// behind that Query has to drop.
		Out.Voices.Add(Zira());
		return bAnswer;
	}));
	EXPECT_FALSE(FNorvaSettingsNarrationBackend::Query(GameInstance, Status));
	EXPECT_TRUE(Status.Voices.IsEmpty());
	bAnswer = true;
	EXPECT_TRUE(FNorvaSettingsNarrationBackend::Query(GameInstance, Status));
	// Exactly one voice: the one added by the failed query before it must not still be there.
	ASSERT_EQ(Status.Voices.Num(), 1);
	// The lookup ignores case and returns a pointer into Voices, so the result is good only while
	// that array stays unchanged.
	EXPECT_EQ(Status.FindVoice("windows:zira"), &Status.Voices[0]);
	EXPECT_EQ(Status.FindVoice("Windows:Hedda"), nullptr);
	// The installed back end would still answer true here, so it is the null game instance that
	// makes the query fail.
	EXPECT_FALSE(FNorvaSettingsNarrationBackend::Query(nullptr, Status)) << "no game instance";

	// Replacing the back end while it answers keeps the running one alive until it returns.
	FNorvaSettingsNarrationBackend::Set(FNorvaSettingsNarrationBackend([](UGameInstance*, FNorvaSettingsNarrationStatus& Out) {
		// This replaces the very function that is running. The line after it still has to reach
		// the caller's status, so the running function must outlive its own replacement.
		FNorvaSettingsNarrationBackend::Set(FNorvaSettingsNarrationBackend());
		Out.bScreenReaderRunning = true;
		return true;
	}));
	EXPECT_TRUE(FNorvaSettingsNarrationBackend::Query(GameInstance, Status));
	EXPECT_TRUE(Status.bScreenReaderRunning);
	// The empty back end stays installed when the test ends, so no function of this test is left
	// behind.
	EXPECT_FALSE(FNorvaSettingsNarrationBackend::Query(GameInstance, Status)) << "the empty one it installed";
}
