// The Audio section of the built-in library: fourteen shared rows in order
// with their bindings and volume sliders, the engine's three sound classes
// and the two hidden volumes, Output Device and Background Audio limited to
// their platforms, Output Mode disabled while Mono Audio is on, which rows
// wait for Apply, and Background Audio's default and lower volume from the
// engine's unfocused volume.

#include "Library/NorvaSettingsDefaultLibrary.h"

#include "Audio/NorvaSettingsAudioSubsystem.h"
#include "Bindings/NorvaSettingAudioOutputBindings.h"
#include "Bindings/NorvaSettingNarrationBinding.h"
#include "Bindings/NorvaSettingVolumeBindings.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Module/NorvaSettingsModuleState.h"
#include "Support/BindingTestTexts.h"
#include "Bindings/GameUserSettingsTestFixture.h"

namespace
{
// Fixture for the Audio rows. SetUp clears the module's background volume state and then builds
// the collection, which suffices for the tests that read definitions. Open adds the engine, a
// model and a player view for a chosen platform, and can be called again in the same test once the
// view, the model and Loop are released. The collection is built once per test and serves each of
// those passes.
class FDefaultLibraryAudioTest : public FGameUserSettingsBindingTest
{
protected:
	void SetUp() override
	{
		FGameUserSettingsBindingTest::SetUp();
		// Must come before BuildCollection, which takes Background Audio's default and lower
		// volume from this state. A multiplier left by an earlier test would change both.
		FNorvaSettingsModuleState::Get().BackgroundVolume = FNorvaSettingsBackgroundVolumeState();
		Library.Reset(FNorvaSettingsDefaultLibrary::BuildCollection());
	}

	void TearDown() override
	{
		// Released from the top down: the view uses the model, and the model holds a raw pointer
		// to the collection.
		View.Reset();
		Model.Reset();
		Library.Reset();
		// The state belongs to the module and outlives the fixture, so the multiplier a test wrote
		// is cleared here too.
		FNorvaSettingsModuleState::Get().BackgroundVolume = FNorvaSettingsBackgroundVolumeState();
		FGameUserSettingsBindingTest::TearDown();
	}

	void Open(FName Platform = FName("Windows"))
	{
		StartEngine();
		FNorvaSettingsModelConfig Config = MakeConfig(MemoryStorage.Get());
		// The platform goes to the model's configuration and to the view, so both judge
		// platform-limited rows by the same name, whatever machine the test runs on.
		Config.PlatformName = Platform;
		Model = MakeShared<FNorvaSettingsModel>(Library.Get(), &Provider, Config);
		Model->Load();
		View = MakeUnique<FNorvaSettingsPlayerView>(Model, nullptr, Platform, NAME_None);
	}

	UNorvaSetting* Find(const FGameplayTag& Tag) const { return Library->FindSetting(Tag); }
	const FNorvaSettingsCategory& Audio() const { return Library->Categories[Library->FindCategoryIndex(NorvaSettingsTags::Category_Audio)]; }

	TStrongObjectPtr<UNorvaSettingsCollection> Library;
	TSharedPtr<FNorvaSettingsModel> Model;
	TUniquePtr<FNorvaSettingsPlayerView> View;
};
} // namespace

// Checks the section against a table in display order, then the details that only some rows have:
// sound classes, option lists and defaults.
TEST_F(FDefaultLibraryAudioTest, FourteenSharedRowsInOrderWithTheirBindings)
{
	using namespace NorvaSettingsTags;
	const FNorvaSettingsCategory& Category = Audio();
	EXPECT_EQ(Library->FindCategoryIndex(Category_Audio), 3) << "after Picture";
	EXPECT_EQ(TextKeyOf(Category.DisplayName), "AudioCategory");
	EXPECT_EQ(Category.DisplayName.ToString(), "Audio");
	EXPECT_EQ(Category.Icon, FName("Audio"));

	// What one row must look like. An empty Platforms list means the row is not limited to certain
	// platforms.
	struct FRow
	{
		const char* Name;
		FGameplayTag Tag;
		UClass* Kind;
		UClass* Binding;
		const char* NameKey;
		const char* DisplayName;
		const char* DescriptionKey;
		bool bOnApply;
		TArray<FName> Platforms;
		const char* Keywords;
	};
	UClass* const Slider = UNorvaSettingSlider::StaticClass();
	UClass* const Choice = UNorvaSettingChoice::StaticClass();
	UClass* const SoundClass = UNorvaSettingSoundClassVolumeBinding::StaticClass();
	// Output Device is the one row that waits for Apply. Five volumes share the sound class
	// binding, so the class comparison cannot tell them apart; their sound classes are checked
	// after the loop.
	const FRow Rows[] = {
		{"MasterVolume", Audio_Master, Slider, UNorvaSettingMainVolumeBinding::StaticClass(), "MasterName", "Master Volume", "MasterDescription", false,
			{}, "sound"},
		{"MusicVolume", Audio_Music, Slider, SoundClass, "MusicName", "Music Volume", "MusicDescription", false, {}, ""},
		{"EffectsVolume", Audio_Effects, Slider, SoundClass, "EffectsVolumeName", "Effects Volume", "EffectsVolumeDescription", false, {}, ""},
		{"VoiceVolume", Audio_Voice, Slider, SoundClass, "DialogueName", "Dialogue Volume", "DialogueDescription", false, {}, ""},
		{"AmbientVolume", Audio_Ambient, Slider, SoundClass, "AmbientName", "Ambient Volume", "AmbientDescription", false, {}, ""},
		{"InterfaceVolume", Audio_Interface, Slider, SoundClass, "InterfaceName", "Interface Volume", "InterfaceDescription", false, {}, ""},
		{"VoiceChatVolume", Audio_VoiceChat, Slider, UNorvaSettingVOIPVolumeBinding::StaticClass(), "VoiceChatName", "Voice Chat Volume",
			"VoiceChatDescription", false, {}, ""},
		{"MenuNarrationVolume", Audio_MenuNarration, Slider, UNorvaSettingNarrationBinding::StaticClass(), "MenuNarrationName",
			"Menu Narration Volume", "MenuNarrationDescription", false, {}, ""},
		{"AccessibilityCuesVolume", Audio_AccessibilityCues, Slider, UNorvaSettingChannelBinding::StaticClass(), "AccessibilityCuesName",
			"Accessibility Cues Volume", "AccessibilityCuesDescription", false, {}, ""},
		{"OutputDevice", Audio_OutputDevice, Choice, UNorvaSettingOutputDeviceBinding::StaticClass(), "OutputDeviceName", "Output Device",
			"OutputDeviceDescription", true, {FName("Windows")}, ""},
		{"MonoAudio", Audio_Mono, UNorvaSettingToggle::StaticClass(), UNorvaSettingMonoAudioBinding::StaticClass(), "MonoName", "Mono Audio",
			"MonoDescription", false, {}, ""},
		{"OutputMode", Audio_OutputMode, Choice, UNorvaSettingOutputModeBinding::StaticClass(), "OutputModeName", "Output Mode",
			"OutputModeDescription", false, {}, ""},
		{"DynamicRange", Audio_DynamicRange, Choice, UNorvaSettingDynamicRangeBinding::StaticClass(), "DynamicRangeName", "Dynamic Range",
			"DynamicRangeDescription", false, {}, "compression"},
		{"BackgroundAudio", Audio_BackgroundAudio, Choice, UNorvaSettingBackgroundAudioBinding::StaticClass(), "BackgroundAudioName",
			"Background Audio", "BackgroundAudioDescription", false, {FName("Windows"), FName("Mac"), FName("Linux")}, ""},
	};
	// Stops before the loop if the counts differ, because Rows is indexed with the section's own
	// index.
	ASSERT_EQ(Category.Settings.Num(), int32(UE_ARRAY_COUNT(Rows)));
	for (int32 Index = 0; Index < Category.Settings.Num(); ++Index)
	{
		const UNorvaSetting* Setting = Category.Settings[Index];
		const FRow& Row = Rows[Index];
		SCOPED_TRACE(Row.Name);
		EXPECT_EQ(Setting->GetName(), Row.Name);
		EXPECT_EQ(Setting->Tag, Row.Tag);
		EXPECT_EQ(Setting->GetClass(), Row.Kind);
		EXPECT_EQ(Setting->GetBinding()->GetClass(), Row.Binding);
		EXPECT_EQ(Setting->Scope, ENorvaSettingScope::Shared);
		EXPECT_EQ(Setting->ApplyMode, Row.bOnApply ? ENorvaSettingApplyMode::OnApply : ENorvaSettingApplyMode::Immediate);
		EXPECT_FALSE(Setting->bNeedsConfirmation);
		// An array comparison, so the order of the platform names counts as well.
		EXPECT_EQ(Setting->Platforms, Row.Platforms);
		EXPECT_EQ(TextKeyOf(Setting->DisplayName), Row.NameKey);
		EXPECT_EQ(Setting->DisplayName.ToString(), Row.DisplayName);
		EXPECT_EQ(TextKeyOf(Setting->Description), Row.DescriptionKey);
		EXPECT_EQ(Setting->Keywords.ToString(), Row.Keywords);
		// Every volume is 0 % to 100 % in steps of 5 %, full by default.
		if (const UNorvaSettingSlider* Volume = Cast<UNorvaSettingSlider>(Setting))
		{
			// Reached by each slider in the section, whatever its binding, so a new slider with
			// another range would fail here.
			EXPECT_FLOAT_EQ(Volume->MinValue, 0.0f);
			EXPECT_FLOAT_EQ(Volume->MaxValue, 1.0f);
			EXPECT_FLOAT_EQ(Volume->Step, 0.05f);
			EXPECT_FLOAT_EQ(Volume->DefaultValue, 1.0f);
			EXPECT_EQ(Volume->GetValueDisplayText("0.35", {}).ToString(), "35 %");
		}
	}

	// The engine's own sound classes; the two groups without one wait hidden for the game's.
	const TPair<FGameplayTag, const char*> Classes[] = {{Audio_Music, "/Engine/EngineSounds/Music.Music"}, {Audio_Effects, "/Engine/EngineSounds/SFX.SFX"},
		{Audio_Voice, "/Engine/EngineSounds/Voice.Voice"}, {Audio_Ambient, ""}, {Audio_Interface, ""}};
	for (const auto& [Tag, Path] : Classes)
	{
		const UNorvaSettingSoundClassVolumeBinding* Binding = CastChecked<UNorvaSettingSoundClassVolumeBinding>(Find(Tag)->GetBinding());
		EXPECT_EQ(Binding->SoundClass.ToString(), Path) << Tag.ToString();
		// An empty path and the hidden flag must go together: Music names a class and is not
		// hidden, Ambient names none and is.
		EXPECT_EQ(Binding->bHiddenUntilSet, FCString::Strlen(Path) == 0) << Tag.ToString();
	}
	// The narration binding class serves several values, so the row's class check alone would not
	// notice a binding set to the voice or speed.
	EXPECT_EQ(CastChecked<UNorvaSettingNarrationBinding>(Find(Audio_MenuNarration)->GetBinding())->Value, ENorvaSettingsNarrationValue::Volume);

	const UNorvaSettingChoice* Range = CastChecked<UNorvaSettingChoice>(Find(Audio_DynamicRange));
	EXPECT_EQ(OptionIds(Range->Options), (TArray<FString>{"Full", "NightMode"}));
	EXPECT_EQ(OptionLabels(Range->Options), (TArray<FString>{"Full", "Night Mode"}));
	EXPECT_EQ(Range->DefaultOption, FName("Full"));
	// GetTag turns each declared tag into a plain FGameplayTag, giving the braced list a single
	// element type.
	for (const FGameplayTag& Tag : {Audio_OutputDevice.GetTag(), Audio_OutputMode.GetTag(), Audio_BackgroundAudio.GetTag()})
	{
		EXPECT_TRUE(CastChecked<UNorvaSettingChoice>(Find(Tag))->bOptionsFromBinding) << Tag.ToString();
	}
	// The default is part of the definition even though the options come from the binding, so it
	// is known before any device is listed.
	EXPECT_EQ(CastChecked<UNorvaSettingChoice>(Find(Audio_OutputDevice))->DefaultOption, FName("SystemDefault"));
	EXPECT_EQ(CastChecked<UNorvaSettingChoice>(Find(Audio_OutputMode))->DefaultOption, FName("Auto"));
	EXPECT_FALSE(CastChecked<UNorvaSettingToggle>(Find(Audio_Mono))->bDefaultValue);
}

// Builds a new collection for each engine volume, because the choice and the lower volume are
// settled at build time.
TEST_F(FDefaultLibraryAudioTest, BackgroundAudioStartsFromTheEnginesUnfocusedVolume)
{
	struct FCase
	{
		float Unfocused;
		const char* Default;
		float Lower;
	};
	// The ends map to Mute and Play and leave the lower volume at 0.25. Values in between choose
	// Lower and keep the engine's volume within 0.05 to 0.95: 0.5 stays 0.5, 0.99 becomes 0.95 and
	// 0.01 becomes 0.05, so Lower remains distinct from silence and full volume.
	const FCase Cases[] = {{0.0f, "Mute", 0.25f}, {1.0f, "Play", 0.25f}, {0.5f, "Lower", 0.5f}, {0.99f, "Lower", 0.95f}, {0.01f, "Lower", 0.05f}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Unfocused);
		// Written before the build below. TearDown clears the last case's value.
		FNorvaSettingsModuleState::Get().BackgroundVolume.BaseMultiplier = Case.Unfocused;
		TStrongObjectPtr<UNorvaSettingsCollection> Built(FNorvaSettingsDefaultLibrary::BuildCollection());
		const UNorvaSettingChoice* Background = CastChecked<UNorvaSettingChoice>(Built->FindSetting(NorvaSettingsTags::Audio_BackgroundAudio));
		EXPECT_EQ(Background->DefaultOption, FName(Case.Default));
		EXPECT_FLOAT_EQ(CastChecked<UNorvaSettingBackgroundAudioBinding>(Background->GetBinding())->LowerVolume, Case.Lower);
	}
}

// Follows the rows through three platforms in one test. Each pass needs its own engine start,
// model and view, while the collection stays the same.
TEST_F(FDefaultLibraryAudioTest, ThroughAPlayerView)
{
	using namespace NorvaSettingsTags;
	Open();
	// A project that gives the two groups no sound class shows neither.
	EXPECT_FALSE(View->IsSettingVisible(Find(Audio_Ambient)));
	EXPECT_FALSE(View->IsSettingVisible(Find(Audio_Interface)));
	EXPECT_TRUE(View->IsSettingVisible(Find(Audio_Master)));

	UNorvaSetting* Mono = Find(Audio_Mono);
	const UNorvaSetting* Mode = Find(Audio_OutputMode);
	// Checked before Mono is touched, so the disabled state that follows is known to come from the
	// toggle.
	EXPECT_TRUE(View->IsSettingEnabled(Mode));
	ASSERT_TRUE(View->SetValue(Mono, "true"));
	EXPECT_FALSE(View->IsSettingEnabled(Mode)) << "mono has one output mode";
	ASSERT_TRUE(View->SetValue(Mono, "false"));
	// Turning Mono off must give the row back, which shows that the condition is evaluated again
	// after each change.
	EXPECT_TRUE(View->IsSettingEnabled(Mode));

	// Only the output device waits for Apply.
	ASSERT_TRUE(View->SetValue(Find(Audio_Master), "0.5"));
	// No pending change right after SetValue means the volume was applied at once, without a call
	// to Apply.
	EXPECT_FALSE(Model->HasPendingChange(Find(Audio_Master)));
	ASSERT_TRUE(View->SetValue(Find(Audio_DynamicRange), "NightMode"));
	EXPECT_FALSE(Model->HasPendingChange(Find(Audio_DynamicRange)));
	EXPECT_EQ(Model->GetDefaultValue(Find(Audio_OutputDevice)), "SystemDefault");

	// On another platform the Windows-only device row is gone; Background Audio stays on Linux.
	View.Reset();
	Model.Reset();
	// Open starts the engine again, so the previous run is released first, after the view and
	// model that worked with it.
	Loop.Reset();
	Open(FName("Linux"));
	EXPECT_FALSE(View->IsSettingVisible(Find(Audio_OutputDevice)));
	EXPECT_TRUE(View->IsSettingVisible(Find(Audio_BackgroundAudio)));
	View.Reset();
	Model.Reset();
	Loop.Reset();
	Open(FName("PS5"));
	// Background Audio lists Windows, Mac and Linux, so any other platform name hides it.
	EXPECT_FALSE(View->IsSettingVisible(Find(Audio_BackgroundAudio)));
}
