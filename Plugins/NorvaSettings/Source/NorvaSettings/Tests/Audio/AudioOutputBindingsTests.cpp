// The audio output bindings: the output-mode options by channel count and
// spatialisation (with a saved Stereo kept selectable), mono and dynamic
// range reaching the subsystem, the device options (sorted by name ignoring
// case, equal names counted, a saved device that is not connected offered
// once and last) with their facts, and background audio, whose choice never
// reaches the engine configuration.

#include "Audio/AudioBindingsTestFixture.h"
#include "Audio/AudioTestSupport.h"
#include "Bindings/NorvaSettingAudioOutputBindings.h"
#include "CoreGlobals.h"
#include "Misc/App.h"
#include "Misc/ConfigCacheIni.h"
#include "SubmixEffects/SubmixEffectDynamicsProcessor.h"

namespace
{
/** Answers the same current and running value for every setting. */
class FFixedValues : public INorvaSettingsValueSource
{
public:
	// Unset stands for a model that has no value: the getters then return false and leave the
	// output text untouched.
	TOptional<FString> Current;
	TOptional<FString> Running;

	// Lookups by tag and by binding class give the same answer, so a test need not care which one
	// a binding uses. Applied values are never available here.
	bool GetValue(const FGameplayTag&, FString& OutValue) override { return Fill(Current, OutValue); }
	bool GetValueByBinding(const UClass*, FString& OutValue) override { return Fill(Current, OutValue); }
	bool GetRunningValue(const FGameplayTag&, FString& OutValue) override { return Fill(Running, OutValue); }
	bool GetRunningValueByBinding(const UClass*, FString& OutValue) override { return Fill(Running, OutValue); }
	bool GetAppliedValue(const FGameplayTag&, FString&) override { return false; }
	bool GetAppliedValueByBinding(const UClass*, FString&) override { return false; }

private:
	static bool Fill(const TOptional<FString>& Value, FString& OutValue)
	{
		if (Value)
		{
			OutValue = *Value;
		}
		return Value.IsSet();
	}
};

/** A device the audio mixer lists. */
Audio::FAudioPlatformDeviceInfo MixerDevice(const FString& Id, const FString& Name, int32 Channels = 2, bool bDefault = false)
{
	Audio::FAudioPlatformDeviceInfo Info;
	Info.DeviceId = Id;
	Info.Name = Name;
	Info.NumChannels = Channels;
	Info.bIsSystemDefault = bDefault;
	return Info;
}

/** A device shared with the editor: listed, never switched. */
class FSharedDeviceBackend : public INorvaSettingsAudioDeviceBackend
{
public:
	bool HasAudioDevice() const override { return true; }
	bool IsDeviceShared() const override { return true; }
	void ListOutputDevices(TFunction<void(const FNorvaSettingsAudioDeviceList&)> Callback) override
	{
		FNorvaSettingsAudioDeviceList List;
		List.Devices = {FNorvaSettingsAudioDevice{"{editor}", "Editor Speakers", true}};
		List.CurrentId = "{editor}";
		List.CurrentName = "Editor Speakers";
		// Answered before the call returns, so installing this back end gives the watcher its list
		// at once, with no audio thread to settle.
		Callback(List);
	}
	void SwitchOutputDevice(const FString&, TFunction<void(bool)> Callback) override { Callback(false); }
};

class FAudioOutputBindingsTest : public FAudioBindingsTest
{
protected:
	/** The context with the fixed values as the calling model. */
	FNorvaSettingContext WithValues()
	{
		FNorvaSettingContext Result = Context();
		// The context points at the fixture's member instead of copying it. Values changed later
		// are seen by contexts made earlier.
		Result.ValueSource = &Values;
		return Result;
	}

	/** The mixer lists exactly these devices, the first current; the subsystem has read the list. */
	void ListDevices(const TArray<Audio::FAudioPlatformDeviceInfo>& Devices)
	{
		// Needs at least one device, since the first one's id becomes the current id.
		Audio::FScriptedAudioMixerPlatform::Get().SetOutputDevices(Devices, Devices[0].DeviceId);
		Audio->GetDeviceWatcher()->Refresh();
		// Refresh only asks for the list. Until the audio thread has settled the subsystem still
		// holds the previous one.
		NorvaSettingsTest::SettleAudioThread();
	}

	static TArray<FString> Texts(const TArray<FNorvaSettingOption>& Options)
	{
		TArray<FString> Result;
		for (const FNorvaSettingOption& Option : Options)
		{
			// Written as "Id=Label", so that comparing two arrays checks ids, labels and order
			// together and a failure prints readable text.
			Result.Add(Option.Id.ToString() + "=" + Option.DisplayName.ToString());
		}
		return Result;
	}

	template <class TBinding>
	TArray<FString> OptionsOf(TBinding* Binding, const FNorvaSettingContext& Context)
	{
		TArray<FNorvaSettingOption> Options;
		// Also expects the binding to report that it filled the options, so an empty result cannot
		// pass for a refusal.
		EXPECT_TRUE(Binding->CallGetOptions(Context, Options));
		return Texts(Options);
	}

	FFixedValues Values;
};
} // namespace

TEST_F(FAudioOutputBindingsTest, OutputModeOptionsByChannelCountAndSpatialisation)
{
	UNorvaSettingOutputModeBinding* Binding = MakeBound<UNorvaSettingOutputModeBinding, UNorvaSettingChoice>("Test.Audio.OutputMode");
	struct FCase
	{
		int32 Channels;
		bool bSpatial;
		/** "current" or "running" holds Stereo; empty: nothing saved. */
		const char* SavedStereo;
		TArray<FString> Options;
	};
	// "Auto" is always first. "Stereo" joins it for more than two channels, or when it is already
	// saved; "Headphones" joins when spatialisation is on. So 2 channels with spatialisation give
	// "Auto" and "Headphones" without "Stereo", and 0 channels give a bare "Auto" with no layout
	// in its label.
	const FCase Cases[] = {
		{6, true, "", {"Auto=Auto (5.1)", "Stereo=Stereo", "Headphones=Headphones"}},
		{2, false, "", {"Auto=Auto (stereo)"}},
		{2, false, "current", {"Auto=Auto (stereo)", "Stereo=Stereo"}},
		{2, false, "running", {"Auto=Auto (stereo)", "Stereo=Stereo"}},
		{2, true, "", {"Auto=Auto (stereo)", "Headphones=Headphones"}},
		{1, false, "", {"Auto=Auto (mono)"}},
		{3, false, "", {"Auto=Auto (3 channels)", "Stereo=Stereo"}},
		{4, false, "", {"Auto=Auto (4.0)", "Stereo=Stereo"}},
		{8, true, "", {"Auto=Auto (7.1)", "Stereo=Stereo", "Headphones=Headphones"}},
		{0, false, "", {"Auto=Auto"}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.Channels << " channels, spatialisation " << Case.bSpatial << ", saved " << Case.SavedStereo);
		// No watcher refresh follows, so the options have to reflect the mixer's channel count as
		// it is when they are asked for.
		Audio::FScriptedAudioMixerPlatform::Get().SetOutputDevices({MixerDevice("{out}", "Out", Case.Channels, true)}, "{out}");
		Audio::FScriptedAudioMixerPlatform::Get().SetSpatializationPluginEnabled(Case.bSpatial);
		// Only one of the two values holds "Stereo" in a row, which shows that either is enough to
		// keep the option. The other rows hold "Auto" in both.
		Values.Current = FString(FString(Case.SavedStereo) == "current" ? "Stereo" : "Auto");
		Values.Running = FString(FString(Case.SavedStereo) == "running" ? "Stereo" : "Auto");
		EXPECT_EQ(OptionsOf(Binding, WithValues()), Case.Options);
		// A choice with a single option is no choice. Stereo output without spatialisation is
		// unsupported, yet the same output with a saved "Stereo" has two options and is supported.
		EXPECT_EQ(Binding->CallIsSupported(WithValues()), Case.Options.Num() > 1);
	}

	// Without a game instance no device is known: only a saved Stereo joins "Auto".
	FNorvaSettingContext NoGame = WithValues();
	NoGame.GameInstance = nullptr;
	// Lower case on purpose: the saved text is matched ignoring case, and the option still carries
	// the id "Stereo".
	Values.Current = FString("stereo");
	EXPECT_EQ(OptionsOf(Binding, NoGame), (TArray<FString>{"Auto=Auto", "Stereo=Stereo"}));
	FString Default;
	ASSERT_TRUE(Binding->CallGetDefaultValue(Context(), Default));
	EXPECT_EQ(Default, "Auto");
}

TEST_F(FAudioOutputBindingsTest, MonoOutputModeAndDynamicRangeReachTheSubsystem)
{
	using EMode = ENorvaSettingsAudioOutputMode;
	UNorvaSettingMonoAudioBinding* Mono = MakeBound<UNorvaSettingMonoAudioBinding, UNorvaSettingToggle>();
	UNorvaSettingOutputModeBinding* Mode = MakeBound<UNorvaSettingOutputModeBinding, UNorvaSettingChoice>();
	UNorvaSettingDynamicRangeBinding* Range = MakeBound<UNorvaSettingDynamicRangeBinding, UNorvaSettingChoice>();
	struct FCase
	{
		const char* Mono;
		const char* Mode;
		const char* Range;
		bool bMono;
		EMode OutputMode;
		bool bNight;
		// Expected only with headphones chosen and mono off. The first row has headphones but also
		// mono, so it stays false; the second turns mono off and it becomes true.
		bool bBinaural;
	};
	// Texts that name nothing keep the row before's value.
	const FCase Cases[] = {
		{"true", "Headphones", "NightMode", true, EMode::Headphones, true, false},
		{"0", "headphones", "Night", false, EMode::Headphones, true, true},
		{"yes", "Quad", "Full", false, EMode::Headphones, false, true},
		{"TRUE", "Stereo", "", true, EMode::Stereo, false, false},
		{"false", "Auto", "nightmode", false, EMode::Auto, true, false},
	};
	// The rows share one subsystem and build on each other. "Night" in the second row keeps the
	// night mode set by the first, and "Quad" in the third keeps the headphones of the second.
	// Reordering them changes the expected results.
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.Mono << " / " << Case.Mode << " / " << Case.Range);
		Mono->CallApplyValue(Context(), Case.Mono);
		Mode->CallApplyValue(Context(), Case.Mode);
		Range->CallApplyValue(Context(), Case.Range);
		EXPECT_EQ(Audio->IsMonoAudio(), Case.bMono);
		EXPECT_EQ(Audio->GetOutputMode(), Case.OutputMode);
		EXPECT_EQ(Audio->IsNightMode(), Case.bNight);
		ASSERT_NE(Audio->NightModePreset, nullptr);
		// The compressor is controlled by its bypass flag, so the expected value is the opposite
		// of night mode.
		EXPECT_EQ(Audio->NightModePreset->Settings.bBypass, !Case.bNight) << "the compressor follows night mode";
		EXPECT_EQ(Device()->IsUsingBinauralForAllSpatialSounds(), Case.bBinaural);
	}

	UNorvaSettingChoice* RangeSetting = CastChecked<UNorvaSettingChoice>(Range->GetOwningSetting());
	// Two ids the binding knows and one it does not, so that exactly one problem should be
	// reported.
	for (const char* Id : {"Full", "NightMode", "Night"})
	{
		FNorvaSettingOption Option;
		Option.Id = FName(Id);
		RangeSetting->Options.Add(Option);
	}
	// "Music" in the expected message is the display name that the fixture's Validate passes in.
	const auto Problems = Validate(Range);
	ASSERT_EQ(Problems.Num(), 1);
	EXPECT_EQ(Problems[0], MakeTuple(int32(EMessageSeverity::Error), FString("Music: the option Id Night is not a dynamic range.")));
	EXPECT_TRUE(Validate(Mono).IsEmpty());
	EXPECT_FALSE(Mono->IsPerPlayer());
	// The dynamic range options are authored on the setting, which is why their ids need
	// validating. The output mode binding supplies its own.
	EXPECT_FALSE(Range->ProvidesOptions());
	EXPECT_TRUE(Mode->ProvidesOptions());
}

TEST_F(FAudioOutputBindingsTest, DeviceOptionsSortIgnoringCaseAndKeepASavedDeviceOnceAndLast)
{
	UNorvaSettingOutputDeviceBinding* Binding = MakeBound<UNorvaSettingOutputDeviceBinding, UNorvaSettingChoice>("Test.Audio.Device");
	// An earlier list names the headphones, which are then unplugged.
	ListDevices({MixerDevice("{a}", "speakers", 2, true), MixerDevice("{phones}", "Old Headphones")});
	// The headphones are missing from this second list, so their name can now come only from what
	// was remembered of the first.
	ListDevices({MixerDevice("{a}", "speakers", 2, true), MixerDevice("{b}", "Headset"), MixerDevice("{c}", "Speakers"), MixerDevice("{d}", "HDMI"),
		MixerDevice("{e}", "SPEAKERS")});
	EXPECT_TRUE(Binding->CallIsSupported(Context()));
	// The system default leads and the rest sort by name ignoring case, so "HDMI" comes before
	// "Headset" (d before e). The three spellings of "speakers" count as equal names: they keep
	// the order in which the mixer listed them, and the second and third get a number.
	const TArray<FString> Listed = {"SystemDefault=System Default", "{d}=HDMI", "{b}=Headset", "{a}=speakers", "{c}=Speakers (2)", "{e}=SPEAKERS (3)"};

	struct FCase
	{
		const char* Name;
		TOptional<FString> Running;
		TOptional<FString> Current;
		TArray<FString> Extra;
	};
	// A saved device is added only if it is not listed, and once even when both values name it.
	// "{phones}" running and "{PHONES}" current give one option, spelled as the running value. A
	// device whose name was never seen gets a general label.
	const FCase Cases[] = {
		{"nothing saved", {}, {}, {}},
		{"the system default", FString("SystemDefault"), FString("systemdefault"), {}},
		{"a listed device, in other case", FString("{B}"), FString("{b}"), {}},
		{"unplugged, with its name remembered", FString("{phones}"), FString("{PHONES}"), {"{phones}=Old Headphones (not connected)"}},
		{"never seen", {}, FString("{usb}"), {"{usb}=Saved device (not connected)"}},
		{"both differ, running first", FString("{usb}"), FString("{phones}"),
			{"{usb}=Saved device (not connected)", "{phones}=Old Headphones (not connected)"}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Values.Running = Case.Running;
		Values.Current = Case.Current;
		TArray<FString> Expected = Listed;
		// Added after the sorted devices: missing devices take no part in the sorting.
		Expected.Append(Case.Extra);
		EXPECT_EQ(OptionsOf(Binding, WithValues()), Expected);
	}

	// Facts of the device in use, and of one that is missing.
	struct FFactCase
	{
		const char* Value;
		TOptional<TPair<ENorvaSettingFactStyle, FString>> Fact;
	};
	// Empty text is treated like the system default and names the device in use. A missing device
	// gives a warning that also names the fallback. "{C}" is listed, in other letter case, and
	// needs no fact.
	for (const FFactCase& Case : {FFactCase{"SystemDefault", MakeTuple(ENorvaSettingFactStyle::Info, FString("Playing through: speakers."))},
			 FFactCase{"", MakeTuple(ENorvaSettingFactStyle::Info, FString("Playing through: speakers."))},
			 FFactCase{"{phones}", MakeTuple(ENorvaSettingFactStyle::Warning, FString("Not connected. Playing through speakers until it is back."))},
			 FFactCase{"{C}", {}}})
	{
		TArray<FNorvaSettingFact> Facts;
		Binding->CallGetFacts(Context(), Case.Value, Facts);
		// Stops the test on a wrong count, so that reading the first fact below stays within the
		// array.
		ASSERT_EQ(Facts.Num(), Case.Fact.IsSet() ? 1 : 0) << Case.Value;
		if (Case.Fact.IsSet())
		{
			EXPECT_EQ(Facts[0].Style, Case.Fact->Key);
			EXPECT_EQ(Facts[0].Text.ToString(), Case.Fact->Value);
		}
	}

	// Choosing a device switches to it; an unplugged one stays requested.
	Binding->CallApplyValue(Context(), "{b}");
	// Nothing here calls Refresh, yet the current device has to change in the subsystem's list.
	// That takes the switch and then a listing that shows it, so the audio thread is settled
	// twice.
	NorvaSettingsTest::SettleAudioThread();
	NorvaSettingsTest::SettleAudioThread();
	EXPECT_EQ(Audio->GetOutputDevices().CurrentId, "{b}");
	// Not in the list, so no switch can start. The request is kept for a later list that contains
	// the device.
	Binding->CallApplyValue(Context(), "{phones}");
	EXPECT_EQ(Audio->GetDeviceWatcher()->GetRequestedId(), "{phones}");
	Binding->CallApplyValue(Context(), "");
	EXPECT_EQ(Audio->GetDeviceWatcher()->GetRequestedId(), "{phones}") << "an empty value changes nothing";
	FString Default;
	ASSERT_TRUE(Binding->CallGetDefaultValue(Context(), Default));
	EXPECT_EQ(Default, "SystemDefault");

	// The editor's shared device: one fact says why nothing happens.
	Audio->GetDeviceWatcher()->InstallBackend(MakeShared<FSharedDeviceBackend>());
	TArray<FNorvaSettingFact> Facts;
	// The same value gave the "Not connected" warning before. With a shared device that warning
	// gives way to the one editor fact, as no choice could take effect.
	Binding->CallGetFacts(Context(), "{phones}", Facts);
	ASSERT_EQ(Facts.Num(), 1);
	EXPECT_EQ(Facts[0].Style, ENorvaSettingFactStyle::Info);
	// Only the opening of the text is checked; wording after it may change without breaking the
	// test.
	EXPECT_TRUE(Facts[0].Text.ToString().StartsWith(
		"In the editor this has no effect while Play in Editor uses the editor's audio device.", ESearchCase::CaseSensitive));

	FNorvaSettingContext NoGame = Context();
	NoGame.GameInstance = nullptr;
	// Without a game instance the list of devices is out of reach: the setting is unsupported and
	// offers the system default alone.
	EXPECT_FALSE(Binding->CallIsSupported(NoGame));
	EXPECT_EQ(OptionsOf(Binding, NoGame), TArray<FString>{"SystemDefault=System Default"});
}

TEST_F(FAudioOutputBindingsTest, BackgroundAudioNeverWritesTheConfigEntry)
{
	UNorvaSettingBackgroundAudioBinding* Binding = MakeBound<UNorvaSettingBackgroundAudioBinding, UNorvaSettingChoice>();
	struct FDefaultCase
	{
		float Engine;
		const char* Default;
	};
	// The default is read from the engine's own multiplier: 0 gives "Mute", 1 or more gives
	// "Play", anything between gives "Lower". The 1.7 row covers a value above the normal range.
	for (const FDefaultCase& Case : {FDefaultCase{0.5f, "Lower"}, FDefaultCase{0.0f, "Mute"}, FDefaultCase{1.0f, "Play"}, FDefaultCase{1.7f, "Play"}})
	{
		NorvaSettingsTest::ResetBackgroundVolume(Case.Engine, {});
		FString Default;
		ASSERT_TRUE(Binding->CallGetDefaultValue(Context(), Default));
		EXPECT_EQ(Default, Case.Default) << Case.Engine;
	}
	// The label shows a whole percentage, rounded: 0.125 is 12.5 % and reads as 13 %.
	for (const TPair<float, const char*>& Lower : {MakeTuple(0.25f, "Lower to 25 %"), MakeTuple(0.125f, "Lower to 13 %")})
	{
		Binding->LowerVolume = Lower.Key;
		EXPECT_EQ(OptionsOf(Binding, Context()), (TArray<FString>{"Play=Keep Playing", FString("Lower=") + Lower.Value, "Mute=Mute"}));
	}

	// With and without an entry of the player's own in the engine configuration.
	for (const TOptional<FString>& Entry : {TOptional<FString>(), TOptional<FString>(FString("0.6"))})
	{
		SCOPED_TRACE(Entry ? *Entry : FString("no entry"));
		// The engine's own volume is 0.8 while the entry says 0.6. The two differ so that the
		// checks can tell which one a value came from.
		NorvaSettingsTest::ResetBackgroundVolume(0.8f, Entry);
		Binding->LowerVolume = 0.3f;
		struct FCase
		{
			const char* Value;
			float Multiplier;
		};
		// The order matters. "Louder" names no option and keeps the 0.3 set by "Lower", and "play"
		// matches ignoring case. The closing "Mute" leaves the multiplier at 0, which the editor
		// check further down relies on.
		for (const FCase& Case : {FCase{"Mute", 0.0f}, FCase{"Lower", 0.3f}, FCase{"Louder", 0.3f}, FCase{"play", 1.0f}, FCase{"Mute", 0.0f}})
		{
			Binding->CallApplyValue(Context(), Case.Value);
			EXPECT_FLOAT_EQ(FApp::GetUnfocusedVolumeMultiplier(), Case.Multiplier) << Case.Value;
			FString Text;
			// Found only if the pass began with an entry, and then with its text unchanged:
			// applying a choice must neither create the entry nor rewrite it.
			EXPECT_EQ(GConfig->GetString("Audio", "UnfocusedVolumeMultiplier", Text, GEngineIni), Entry.IsSet()) << Case.Value;
			EXPECT_EQ(Text, Entry ? *Entry : FString()) << Case.Value;
		}
		// The base volume stays at the engine's 0.8 whatever was applied, so it can be given back
		// later.
		EXPECT_FLOAT_EQ(NorvaSettings::GetBaseVolumeMultiplier(), 0.8f);
	}

	// Inside the editor its own preference decides: nothing changes, and a fact says so.
	GIsEditor = true;
	Binding->CallApplyValue(Context(), "Play");
	// Still 0 from the last "Mute". Had "Play" taken effect it would be 1.
	EXPECT_FLOAT_EQ(FApp::GetUnfocusedVolumeMultiplier(), 0.0f);
	TArray<FNorvaSettingFact> Facts;
	Binding->CallGetFacts(Context(), "Play", Facts);
	// Cleared before the assertion, because a failed ASSERT leaves the test at once and the global
	// flag would stay set for later tests.
	GIsEditor = false;
	ASSERT_EQ(Facts.Num(), 1);
	EXPECT_EQ(Facts[0].Style, ENorvaSettingFactStyle::Info);
	Facts.Empty();
	Binding->CallGetFacts(Context(), "Play", Facts);
	EXPECT_TRUE(Facts.IsEmpty()) << "a packaged game shows no fact";

	// The subsystem gives the engine's own multiplier back when it goes.
	Loop.Reset();
	// Destroying the loop ends the subsystem as well. The result is the engine's 0.8, neither the
	// 0 applied last nor the 0.6 of the entry.
	EXPECT_FLOAT_EQ(FApp::GetUnfocusedVolumeMultiplier(), 0.8f);
	FString Text;
	// The entry comes from the second pass of the loop above and has to outlive the subsystem
	// unchanged.
	ASSERT_TRUE(GConfig->GetString("Audio", "UnfocusedVolumeMultiplier", Text, GEngineIni));
	EXPECT_EQ(Text, "0.6");
}
