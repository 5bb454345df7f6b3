// The volume bindings: one table of value texts across the main, sound-class,
// submix, control-bus and voice-chat targets; targets of the wrong class or
// not loadable; the control bus with the modulation plug-in absent, matching
// and changed, and its run-time report given once; the setup problems; the
// channel level offered only while something uses it.

#include "Audio/AudioBindingsTestFixture.h"
#include "Bindings/NorvaSettingVolumeBindings.h"
#include "Sound/AudioSettings.h"
#include "Sound/SoundClass.h"
#include "Sound/SoundMix.h"
#include "Sound/SoundSubmix.h"
#include "UObject/StrongObjectPtr.h"

namespace
{
/** Assets registered for one test and removed again. */
class FScopedAssets
{
public:
	// Cleaning up in the destructor also covers a test that a fatal assertion ends early. The
	// asset store is shared, so a leftover entry would be visible to later tests.
	~FScopedAssets()
	{
		for (const FString& Path : Paths)
		{
			FAssetStore::Get().Unregister(Path);
		}
	}
	/** "/Game/Audio/<Name>.<Name>" holding a new object of the class. */
	template <class T>
	T* Add(const FString& Name)
	{
		const FString Package = "/Game/Audio/" + Name;
		T* Object = NewObject<T>(GetTransientPackage(), T::StaticClass(), FName(Name));
		FAssetStore::Get().Register(Package, Object);
		// The package path is remembered, not the longer object path, because Unregister takes the
		// same key as Register.
		Paths.Add(Package);
		return Object;
	}
	// Static, and independent of what was added, so a test can also name an asset that does not
	// exist.
	static FSoftObjectPath PathOf(const FString& Name) { return FSoftObjectPath("/Game/Audio/" + Name + "." + Name); }

private:
	TArray<FString> Paths;
};

/** Puts the project's voice-chat class back. */
class FScopedVoiceChatClass
{
public:
	// The old path is stored in the initializer list, before the body overwrites it. One object at
	// a time, or objects nested in scopes, therefore restore correctly.
	explicit FScopedVoiceChatClass(const FSoftObjectPath& Path) : Before(GetDefault<UAudioSettings>()->VoiPSoundClass)
	{
		GetMutableDefault<UAudioSettings>()->VoiPSoundClass = Path;
	}
	~FScopedVoiceChatClass() { GetMutableDefault<UAudioSettings>()->VoiPSoundClass = Before; }

private:
	FSoftObjectPath Before;
};

// Extends the audio fixture with the class volumes and the mix that were there before the test
// began, and with readers that ask the device and not the subsystem. Tests compare against these
// starting values, because neither can be taken as empty.
class FVolumeBindingsTest : public FAudioBindingsTest
{
protected:
	void SetUp() override
	{
		FAudioBindingsTest::SetUp();
		// The start gives the engine's own sound classes the built-in library's volumes (and pushes the mix
		// that carries them): the tests measure what their own bindings change from there.
		if (Audio)
		{
			// Kept as a count, so a test can expect two more entries, or none, without knowing how
			// many classes the library covers.
			StartClassVolumes = Audio->ClassVolumes.Num();
			StartMix = Audio->SoundMix;
		}
	}
	int32 StartClassVolumes = 0;
	USoundMix* StartMix = nullptr;
	// Returns -1 when there is no mix yet or the mix has no override for the class. Stored volumes
	// do not go below 0, so -1 cannot be mistaken for one.
	float ClassVolumeOnDevice(USoundClass* Class) const
	{
		if (!Audio->SoundMix)
		{
			return -1.0f;
		}
		const auto Override = Device()->FindSoundMixClassOverride(Audio->SoundMix, Class);
		return Override ? Override->VolumeAdjuster : -1.0f;
	}
	float MainVolumeOnDevice() const { return Device()->GetSubmixOutputVolume(&Device()->GetMainSubmixObject()); }
};
} // namespace

TEST_F(FVolumeBindingsTest, ValueTextsAcrossEveryTarget)
{
	// Mounted before the bindings are asked, since the control-bus binding is supported only while
	// the matching library is there.
	ASSERT_TRUE(IPluginManager::Get().MountPlugin("AudioModulation"));
	FScopedAssets Assets;
	USoundClass* Music = Assets.Add<USoundClass>("Music");
	USoundClass* Voice = Assets.Add<USoundClass>("Voice");
	USoundSubmix* Effects = Assets.Add<USoundSubmix>("Effects");
	USoundControlBus* Ambience = Assets.Add<USoundControlBus>("Ambience");
	// The voice-chat binding has no target of its own and follows the project's audio settings, so
	// its class is set there for the length of the test.
	FScopedVoiceChatClass VoiceChat(FScopedAssets::PathOf("Voice"));

	UNorvaSettingMainVolumeBinding* Main = MakeBound<UNorvaSettingMainVolumeBinding>();
	UNorvaSettingSoundClassVolumeBinding* ClassBinding = MakeBound<UNorvaSettingSoundClassVolumeBinding>();
	ClassBinding->SoundClass = TSoftObjectPtr<USoundClass>(FScopedAssets::PathOf("Music"));
	UNorvaSettingSubmixVolumeBinding* SubmixBinding = MakeBound<UNorvaSettingSubmixVolumeBinding>();
	SubmixBinding->Submix = TSoftObjectPtr<USoundSubmix>(FScopedAssets::PathOf("Effects"));
	UNorvaSettingControlBusVolumeBinding* BusBinding = MakeBound<UNorvaSettingControlBusVolumeBinding>();
	BusBinding->Bus = TSoftObjectPtr<UObject>(FScopedAssets::PathOf("Ambience"));
	UNorvaSettingVOIPVolumeBinding* VoiceBinding = MakeBound<UNorvaSettingVOIPVolumeBinding>();
	for (UNorvaSettingBinding* Binding : TArray<UNorvaSettingBinding*>{Main, ClassBinding, SubmixBinding, BusBinding, VoiceBinding})
	{
		// All five must be supported at the start. Otherwise a value that stays put further down
		// could come from a missing target and not from a refused text.
		EXPECT_TRUE(Binding->CallIsSupported(Context())) << Binding->GetClass()->GetName();
	}

	// The rows run in order and build on each other. After 1.5, the refused rows keep 1.5 and 1,
	// and " 0 " is then accepted in spite of its blanks. Note that -0.1 is refused here, while the
	// subsystem would clamp a negative volume to 0, so the binding checks the text before it
	// passes anything on.
	struct FCase
	{
		const char* Text;
		/** Main, class and voice chat: no upper limit; submix and bus: 0..1. */
		float Unlimited;
		float Clamped;
	};
	// A refused text leaves every volume as the row before set it.
	const FCase Cases[] = {
		{"0.4", 0.4f, 0.4f},
		{"1.5", 1.5f, 1.0f},
		{"-0.1", 1.5f, 1.0f},
		{"loud", 1.5f, 1.0f},
		{"", 1.5f, 1.0f},
		{"nan", 1.5f, 1.0f},
		{" 0 ", 0.0f, 0.0f},
		{"0.25", 0.25f, 0.25f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Text);
		for (UNorvaSettingBinding* Binding : TArray<UNorvaSettingBinding*>{Main, ClassBinding, SubmixBinding, BusBinding, VoiceBinding})
		{
			Binding->CallApplyValue(Context(), Case.Text);
		}
		EXPECT_FLOAT_EQ(Audio->GetMainVolume(), Case.Unlimited);
		EXPECT_FLOAT_EQ(MainVolumeOnDevice(), Case.Unlimited);
		EXPECT_FLOAT_EQ(Audio->ClassVolumes.FindChecked(Music), Case.Unlimited);
		EXPECT_FLOAT_EQ(ClassVolumeOnDevice(Music), Case.Unlimited);
		EXPECT_FLOAT_EQ(Audio->ClassVolumes.FindChecked(Voice), Case.Unlimited);
		EXPECT_FLOAT_EQ(ClassVolumeOnDevice(Voice), Case.Unlimited);
		EXPECT_FLOAT_EQ(Audio->SubmixVolumes.FindChecked(Effects), Case.Clamped);
		EXPECT_FLOAT_EQ(Device()->GetSubmixOutputVolume(Effects), Case.Clamped);
		EXPECT_FLOAT_EQ(Audio->BusVolumes.FindChecked(Ambience), Case.Clamped);
		EXPECT_EQ(NorvaAudioStandIns::GetGlobalBusMixValue(Ambience), TOptional<float>(Case.Clamped));
	}
	// Only Music and Voice were added to the starting classes. Repeated values overwrite the same
	// two entries.
	EXPECT_EQ(Audio->ClassVolumes.Num(), StartClassVolumes + 2);
	EXPECT_FLOAT_EQ(NorvaAudioStandIns::GetCalls().Last().FadeTime, 0.0f);

	// No game instance: nothing to reach, nothing changes.
	FNorvaSettingContext Without = Context();
	// Context() returned a copy, so only the two calls below go without a game instance. The 0.25
	// of the last row must survive them.
	Without.GameInstance = nullptr;
	Main->CallApplyValue(Without, "0.9");
	ClassBinding->CallApplyValue(Without, "0.9");
	EXPECT_FLOAT_EQ(Audio->GetMainVolume(), 0.25f);
	EXPECT_FLOAT_EQ(Audio->ClassVolumes.FindChecked(Music), 0.25f);

	FString Read;
	// Neither reading nor asking for a default gives a value, so a caller has to expect false from
	// these bindings even while they apply volumes normally.
	EXPECT_FALSE(Main->CallReadValue(Context(), Read)) << "the model keeps the value it saved";
	EXPECT_FALSE(ClassBinding->CallGetDefaultValue(Context(), Read));
}

TEST_F(FVolumeBindingsTest, TargetsOfTheWrongClassOrNotLoadableChangeNothing)
{
	FScopedAssets Assets;
	// These assets load, but the first case hands each to a binding that wants another class. That
	// separates the class check from a failure to load.
	Assets.Add<USoundSubmix>("Effects");
	Assets.Add<USoundClass>("Music");
	Assets.Add<USoundMix>("Mix");
	UNorvaSettingSoundClassVolumeBinding* ClassBinding = MakeBound<UNorvaSettingSoundClassVolumeBinding>();
	UNorvaSettingSubmixVolumeBinding* SubmixBinding = MakeBound<UNorvaSettingSubmixVolumeBinding>();
	UNorvaSettingVOIPVolumeBinding* VoiceBinding = MakeBound<UNorvaSettingVOIPVolumeBinding>();
	struct FCase
	{
		const char* Name;
		FSoftObjectPath ClassPath;
		FSoftObjectPath SubmixPath;
	};
	const FCase Cases[] = {
		{"each names an asset of the other class", FScopedAssets::PathOf("Effects"), FScopedAssets::PathOf("Music")},
		{"no such asset", FScopedAssets::PathOf("Missing"), FScopedAssets::PathOf("Missing")},
		{"empty", FSoftObjectPath(), FSoftObjectPath()},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ClassBinding->SoundClass = TSoftObjectPtr<USoundClass>(Case.ClassPath);
		SubmixBinding->Submix = TSoftObjectPtr<USoundSubmix>(Case.SubmixPath);
		// Voice chat gets the same path as the class binding, so it meets the same wrong, missing
		// or empty target. The old setting returns at the end of each round.
		FScopedVoiceChatClass VoiceChat(Case.ClassPath);
		EXPECT_FALSE(ClassBinding->CallIsSupported(Context()));
		EXPECT_FALSE(SubmixBinding->CallIsSupported(Context()));
		EXPECT_FALSE(VoiceBinding->CallIsSupported(Context()));
		// The values are applied although the bindings just said they are unsupported. Each
		// binding has to refuse by itself and not count on the caller having asked.
		ClassBinding->CallApplyValue(Context(), "0.5");
		SubmixBinding->CallApplyValue(Context(), "0.5");
		VoiceBinding->CallApplyValue(Context(), "0.5");
		EXPECT_EQ(Audio->ClassVolumes.Num(), StartClassVolumes);
		EXPECT_TRUE(Audio->SubmixVolumes.IsEmpty());
		// The same mix as at the start, so a refused class volume neither made a mix nor replaced
		// one.
		EXPECT_EQ(Audio->SoundMix, StartMix);
	}
	{
		FScopedVoiceChatClass VoiceChat(FScopedAssets::PathOf("Mix"));
		EXPECT_FALSE(VoiceBinding->CallIsSupported(Context())) << "a voice-chat class that is a mix";
	}
	// The last case left the reference empty, which the name shows as (none). With a path set, the
	// name takes the asset's own name from it.
	EXPECT_EQ(ClassBinding->GetTargetName().ToString(), "Sound Class Volume (none)");
	SubmixBinding->Submix = TSoftObjectPtr<USoundSubmix>(FScopedAssets::PathOf("Effects"));
	EXPECT_EQ(SubmixBinding->GetTargetName().ToString(), "Submix Volume (Effects)");
}

TEST_F(FVolumeBindingsTest, ControlBusWithTheModulationPluginAbsentMatchingOrChanged)
{
	FScopedAssets Assets;
	// Problem and Severity are what validation reports, with null for nothing to report.
	// RunTimeReports counts what is reported when the binding is asked in play. An absent plug-in
	// is a warning and stays quiet in play, while changed parameters are an error that is also
	// reported there.
	struct FCase
	{
		const char* Plugin;
		bool bSupported;
		bool bApplied;
		const char* Problem;
		int32 Severity;
		int32 RunTimeReports;
	};
	const FCase Cases[] = {
		{"", false, false, "Music uses a Control Bus Volume binding, but the Audio Modulation plugin is not enabled, so the setting is hidden.",
			EMessageSeverity::Warning, 0},
		{"AudioModulation", true, true, nullptr, 0, 0},
		{"AudioModulationChanged", false, false,
			"Music uses a Control Bus Volume binding, but Audio Modulation's Set Global Control Bus Mix Value is missing or takes other "
			"parameters in this engine, so the setting is hidden.",
			EMessageSeverity::Error, 1},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(*Case.Plugin ? Case.Plugin : "no plug-in");
		FScopedPluginMount Mount(Case.Plugin);
		// The capture opens before the first question, because the report is given once and a
		// later start would miss it.
		FNorvaSettingsCoreSetupProblemCapture RunTime;
		RunTime.Begin();
		// The record carries over between rounds, so it is emptied here. A value set in the
		// matching round would otherwise still be found in the changed one.
		NorvaAudioStandIns::ClearCalls();
		UNorvaSettingControlBusVolumeBinding* Binding = MakeBound<UNorvaSettingControlBusVolumeBinding>();
		// The run-time report names the setting by this display name, while the validation
		// messages call it Music. The expected texts therefore also show which of the two paths
		// produced them.
		Binding->GetOwningSetting()->DisplayName = FText::FromString("Ambience Volume");
		// The bus object exists in each round, so the result depends on the plug-in alone and not
		// on a missing target.
		USoundControlBus* Bus = NewObject<USoundControlBus>(Binding);
		Binding->Bus = Bus;
		for (int32 Ask = 0; Ask < 3; ++Ask)
		{
			EXPECT_EQ(Binding->CallIsSupported(Context()), Case.bSupported);
		}
		Binding->CallApplyValue(Context(), "1.5");
		// The 1.5 is clamped to 1 on its way to the bus. In the other two rounds the bus has no
		// value at all, which is not the same as a value of 0.
		EXPECT_EQ(NorvaAudioStandIns::GetGlobalBusMixValue(Bus), Case.bApplied ? TOptional<float>(1.0f) : TOptional<float>());
		EXPECT_EQ(Audio->BusVolumes.Contains(Bus), Case.bApplied ? 1u : 0u);

		const auto Problems = Validate(Binding);
		if (Case.Problem)
		{
			ASSERT_EQ(Problems.Num(), 1);
			EXPECT_EQ(Problems[0], MakeTuple(Case.Severity, FString(Case.Problem)));
		}
		else
		{
			EXPECT_TRUE(Problems.IsEmpty());
		}
		// The capture stays open across the validation as well, so a validation problem that also
		// went out as a run-time report would raise the count.
		RunTime.End();
		ASSERT_EQ(int32(RunTime.Problems.Num()), Case.RunTimeReports) << "asked three times, reported once";
		if (Case.RunTimeReports)
		{
			EXPECT_EQ(RunTime.Problems[0].Message.ToString(),
				"Norva Settings: 'Ambience Volume' uses a Control Bus Volume binding, but Audio Modulation's Set Global Control Bus Mix Value "
				"is missing or takes other parameters in this engine, so the setting is hidden.");
			EXPECT_EQ(RunTime.Problems[0].Fix.ToString(), "Bind the setting with a Custom binding whose Apply Value calls Set Global Control Bus Mix Value.");
			EXPECT_EQ(RunTime.Problems[0].Context.Get(), Binding->GetOwningSetting());
		}
	}

	// A bus reference to an object that is no control bus, with the plug-in on.
	FScopedPluginMount Mount("AudioModulation");
	UNorvaSettingControlBusVolumeBinding* Binding = MakeBound<UNorvaSettingControlBusVolumeBinding>();
	Binding->Bus = TSoftObjectPtr<UObject>(Assets.Add<USoundClass>("Music"));
	EXPECT_FALSE(Binding->CallIsSupported(Context()));
	Binding->CallApplyValue(Context(), "0.5");
	// The record was last emptied at the start of the changed round, which applied nothing. It
	// stays empty unless the call just above reached the library.
	EXPECT_TRUE(NorvaAudioStandIns::GetCalls().IsEmpty());
	EXPECT_EQ(Binding->GetTargetName().ToString(), "Control Bus Volume (Music)");
}

TEST_F(FVolumeBindingsTest, SetupProblemsForMissingTargetsAndTheChannelKind)
{
	using FMessages = TArray<TPair<int32, FString>>;
	constexpr int32 Info = EMessageSeverity::Info;
	constexpr int32 Warning = EMessageSeverity::Warning;
	// Hidden lists the problems expected while bHiddenUntilSet is on, and Missing those expected
	// while it is off, both for the same empty target.
	struct FCase
	{
		const char* Name;
		UNorvaSettingVolumeTargetBinding* Binding;
		FMessages Hidden;
		FMessages Missing;
	};
	const FCase Cases[] = {
		{"sound class", MakeBound<UNorvaSettingSoundClassVolumeBinding>(), {{Info, "Music has no sound class yet, so it stays hidden."}},
			{{Warning, "Music uses a Sound Class Volume binding without a sound class, so it changes nothing and is hidden."}}},
		{"submix", MakeBound<UNorvaSettingSubmixVolumeBinding>(), {{Info, "Music has no submix yet, so it stays hidden."}},
			{{Warning, "Music uses a Submix Volume binding without a submix, so it changes nothing and is hidden."}}},
		{"control bus", MakeBound<UNorvaSettingControlBusVolumeBinding>(), {{Info, "Music has no control bus yet, so it stays hidden."}},
			{{Warning, "Music uses a Control Bus Volume binding without a bus, so it changes nothing and is hidden."}}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The flag says that the target is expected to be empty for now. It lowers the warning to
		// a piece of information but does not make the setting supported.
		Case.Binding->bHiddenUntilSet = true;
		EXPECT_EQ(Validate(Case.Binding), Case.Hidden);
		EXPECT_FALSE(Case.Binding->CallIsSupported(Context())) << "hidden meanwhile";
		Case.Binding->bHiddenUntilSet = false;
		EXPECT_EQ(Validate(Case.Binding), Case.Missing);
	}

	// The scope checks run first: a per-player toggle is two problems before the target's.
	UNorvaSettingSoundClassVolumeBinding* OnToggle = MakeBound<UNorvaSettingSoundClassVolumeBinding, UNorvaSettingToggle>();
	OnToggle->GetOwningSetting()->Scope = ENorvaSettingScope::PerPlayer;
	const FMessages OnToggleProblems = Validate(OnToggle);
	ASSERT_EQ(OnToggleProblems.Num(), 3);
	EXPECT_NE(OnToggleProblems[0].Value.Find("Per Player", ESearchCase::CaseSensitive), INDEX_NONE);
	EXPECT_NE(OnToggleProblems[1].Value.Find("binding works with a", ESearchCase::CaseSensitive), INDEX_NONE);

	UNorvaSettingVOIPVolumeBinding* Voice = MakeBound<UNorvaSettingVOIPVolumeBinding>();
	{
		// The braces matter: with round brackets this line would declare a function and the
		// project's setting would stay unchanged.
		FScopedVoiceChatClass VoiceChat{FSoftObjectPath()};
		EXPECT_EQ(Validate(Voice), (FMessages{{Info, "Music follows the project's VOIP Sound Class, which is empty, so it stays hidden."}}));
	}
	{
		FScopedVoiceChatClass VoiceChat(FScopedAssets::PathOf("NotThere"));
		EXPECT_TRUE(Validate(Voice).IsEmpty()) << "an unloadable path is not reported";
	}
	// The main volume has no target to choose, so a plain binding on a suitable setting has
	// nothing to report.
	EXPECT_TRUE(Validate(MakeBound<UNorvaSettingMainVolumeBinding>()).IsEmpty());

	// The setting is per player here too, but that draws no problem, unlike on the sound-class
	// binding above. The wrong kind of setting is all that is reported.
	UNorvaSettingChannelBinding* OnChoice = MakeBound<UNorvaSettingChannelBinding, UNorvaSettingChoice>();
	OnChoice->GetOwningSetting()->Scope = ENorvaSettingScope::PerPlayer;
	const FMessages ChannelProblems = Validate(OnChoice);
	ASSERT_EQ(ChannelProblems.Num(), 1) << "no engine checks for the channel";
	EXPECT_EQ(ChannelProblems[0].Key, EMessageSeverity::Error);
	EXPECT_EQ(ChannelProblems[0].Value, "Music is a " + OnChoice->GetOwningSetting()->GetKindName().ToString() + ", but the Channel binding works with a Slider setting.");
	EXPECT_TRUE(Validate(MakeBound<UNorvaSettingChannelBinding>()).IsEmpty());
}

TEST_F(FVolumeBindingsTest, AudioObjectsAndTheChannelOfferedWhileInUse)
{
	// None of these assets is registered. The bindings collect paths without loading them, so the
	// names are enough.
	FScopedVoiceChatClass VoiceChat(FScopedAssets::PathOf("Voice"));
	UNorvaSettingSoundClassVolumeBinding* ClassBinding = MakeBound<UNorvaSettingSoundClassVolumeBinding>();
	ClassBinding->SoundClass = TSoftObjectPtr<USoundClass>(FScopedAssets::PathOf("Music"));
	UNorvaSettingSubmixVolumeBinding* EmptySubmix = MakeBound<UNorvaSettingSubmixVolumeBinding>();
	UNorvaSettingVOIPVolumeBinding* Voice = MakeBound<UNorvaSettingVOIPVolumeBinding>();
	TArray<FSoftObjectPath> Paths;
	// Both rounds add to the same array. The first gives Music and Voice, and the second adds
	// Music again but not Voice, which is already listed. The submix binding has no target and
	// adds nothing.
	for (int32 Round = 0; Round < 2; ++Round)
	{
		ClassBinding->CollectAudioObjects(Paths);
		EmptySubmix->CollectAudioObjects(Paths);
		Voice->CollectAudioObjects(Paths);
	}
	EXPECT_EQ(Paths, (TArray<FSoftObjectPath>{FScopedAssets::PathOf("Music"), FScopedAssets::PathOf("Voice"), FScopedAssets::PathOf("Music")}))
		<< "a target's path every time, the voice-chat class once";

	UNorvaSettingChannelBinding* Channel = MakeBound<UNorvaSettingChannelBinding>("Test.Audio.Cues");
	const FGameplayTag Tag = Channel->GetOwningSetting()->Tag;
	EXPECT_FALSE(Channel->CallIsSupported(Context()));
	// Nothing here holds a strong reference to this object, and the registry must not either. The
	// garbage collection further down has to be able to remove it and so end the channel's use.
	UObject* CuePlayer = NewObject<UObject>();
	Users.Add(Tag, CuePlayer);
	EXPECT_TRUE(Channel->CallIsSupported(Context()));
	// A supported channel takes the value without writing to any class or to the main volume. The
	// count and the main volume below are still those of the start.
	Channel->CallApplyValue(Context(), "0.3");
	EXPECT_EQ(Audio->ClassVolumes.Num(), StartClassVolumes);
	EXPECT_FLOAT_EQ(Audio->GetMainVolume(), 1.0f) << "the game applies the channel itself";
	CollectGarbage();
	EXPECT_FALSE(Channel->CallIsSupported(Context())) << "its user is gone";
	FNorvaSettingContext NoRegistry = Context();
	// A context without a registry counts as a channel that nobody uses, and the question must not
	// fail on the null pointer.
	NoRegistry.SettingUsers = nullptr;
	EXPECT_FALSE(Channel->CallIsSupported(NoRegistry));
	TStrongObjectPtr<UNorvaSettingChannelBinding> Loose(NewObject<UNorvaSettingChannelBinding>());
	EXPECT_FALSE(Loose->CallIsSupported(Context())) << "no owning setting";
}

TEST_F(FVolumeBindingsTest, AVolumeSettingAppliedByTheModelReachesTheDevice)
{
	// The setting applies at once, so SetValue alone has to carry the value to the device. It
	// starts at 1, which makes 0.35 a real change.
	UNorvaSettingSlider* Setting = Collection.AddSlider("Test.Audio.Main", ENorvaSettingApplyMode::Immediate, 1.0f);
	Setting->SetBinding(NewObject<UNorvaSettingMainVolumeBinding>(Setting, UNorvaSettingMainVolumeBinding::StaticClass(), FName("Binding")));
	// The binding reaches the audio subsystem through the context's game instance, so the provider
	// needs it before the model loads and applies. Without it the volume would stay as it was.
	Provider.GameInstance = Loop->GetGameInstance();
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel();
	Model->Load();
	EXPECT_TRUE(Model->SetValue(Setting, "0.35"));
	EXPECT_FLOAT_EQ(Audio->GetMainVolume(), 0.35f);
	EXPECT_FLOAT_EQ(MainVolumeOnDevice(), 0.35f);
	// The model ends while the engine and the setting it works on still exist.
	Model->Shutdown();
}
