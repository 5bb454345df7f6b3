// The frame-generation and latency-reduction bindings on the vendor
// stand-ins: which modes are offered (mode checks, the swap-chain holder, a
// profile that needs its own upscaler), the variables one apply writes across
// every installed profile, a saved mode that is no longer offered applied as
// Off, the forced re-apply once the viewport exists, restart texts, facts,
// latency options and setup problems.

#include "Bindings/NorvaSettingFramePacingBindings.h"

#include "Bindings/GameUserSettingsTestFixture.h"
#include "Bindings/NorvaSettingDisplayBindings.h"
#include "CoreGlobals.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "GameWindowFacts.h"
#include "HAL/IConsoleManager.h"
#include "Interfaces/IPluginManager.h"
#include "Bindings/NorvaSettingBindingClasses.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Module/NorvaSettingsModuleState.h"
#include "Definitions/NorvaSettingsValueText.h"
#include "RHI.h"
#include "RHIFacts.h"
#include "Support/BindingTestTexts.h"
#include "Vendor/LatencyFeatureFakes.h"
#include "Vendor/NorvaSettingsVendorDetection.h"
#include "VendorStandIns.h"

namespace
{
// An unregistered name comes back as "<missing>" instead of a null access, so a mistyped variable
// fails its expectation with readable text.
FString Var(const char* Name)
{
	const IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Name);
	return Variable ? Variable->GetString() : FString("<missing>");
}

/** What a plug-in or the project set, below the framework's layer. */
void SetVar(const char* Name, const char* Value)
{
	// The lookup is not checked for null here, unlike in Var, so the variable must be registered
	// before this is called.
	IConsoleManager::Get().FindConsoleVariable(Name)->Set(Value, ECVF_SetByProjectSetting);
}

/** Counts every write of a variable, unchanged values included. */
struct FWriteCounter
{
	explicit FWriteCounter(const char* Name) : Variable(IConsoleManager::Get().FindConsoleVariable(Name))
	{
		// The lambda captures this object's address, so a counter has to stay where it was built;
		// copying or moving it would leave the delegate counting into the old object.
		Handle = Variable->OnChangedDelegate().AddLambda([this](IConsoleVariable*) { ++Writes; });
	}
	// Unhooks the lambda before the counter goes out of scope; otherwise the next write of the
	// variable would increment freed stack memory.
	~FWriteCounter() { Variable->OnChangedDelegate().Remove(Handle); }
	IConsoleVariable* Variable;
	FDelegateHandle Handle;
	int32 Writes = 0;
};

// Returns the module-wide state by reference, so tests see entries appear and vanish live. It
// outlives a single test, which is why TearDown empties it.
FNorvaSettingsDeferredReapplyState& Deferred()
{
	return FNorvaSettingsModuleState::Get().DeferredReapply;
}

class FFramePacingBindingsTest : public FGameUserSettingsBindingTest
{
protected:
	void SetUp() override
	{
		FGameUserSettingsBindingTest::SetUp();
		// NVIDIA on D3D12 is the starting point of each test. A test about another card overwrites
		// the vendor id afterwards, and this line puts it back for the next one.
		GRHIVendorId = uint32(EGpuVendorId::Nvidia);
		FRHIFacts::SetInterfaceType(ERHIInterfaceType::D3D12);
	}

	void TearDown() override
	{
		// The waiting entries, the mounted plug-ins and the frame limit are process-wide. Anything
		// left here would change which modes the next test is offered or run a callback from a
		// finished test.
		NorvaSettings::RemoveDeferredReapplies();
		IPluginManager::Get().UnmountAllPlugins();
		NorvaVendorStandIns::SetMaxFramesToGenerate(1);
		FGameUserSettingsBindingTest::TearDown();
	}

	// Mounts in the order of the list, and that order matters: the first plug-in that brings a
	// swap chain holds it. A failed ASSERT_TRUE returns from this helper only, so the calling test
	// carries on.
	static void Mount(const TArray<const char*>& Plugins)
	{
		for (const char* Plugin : Plugins)
		{
			ASSERT_TRUE(IPluginManager::Get().MountPlugin(Plugin)) << Plugin;
		}
	}

	// Builds a choice with an empty option list, because the binding supplies the options. The
	// binding is created with the setting as its outer, so it belongs to that setting.
	UNorvaSettingChoice* AddChoice(const FString& Tag, UClass* BindingClass)
	{
		UNorvaSettingChoice* Setting = Collection.AddChoice(Tag, {}, ENorvaSettingApplyMode::OnApply);
		Setting->bOptionsFromBinding = true;
		Setting->SetBinding(NewObject<UNorvaSettingBinding>(Setting, BindingClass, FName("Binding")));
		return Setting;
	}

	// Loading also applies the settings' values, which records what the session started with.
	// Settings and their bindings therefore have to be added to the collection before this call.
	TUniquePtr<FNorvaSettingsModel> LoadModel()
	{
		TUniquePtr<FNorvaSettingsModel> Model = MakeModel();
		Model->Load();
		return Model;
	}

	// Asks the binding again with a fresh context on each call, so a plug-in mounted, a card
	// changed or a value chosen after loading shows up without reloading the model.
	static TArray<FString> OptionsOf(FNorvaSettingsModel& Model, UNorvaSetting* Setting)
	{
		return OptionIds(Setting->GetBinding(), Model.MakeContext());
	}

	// Value is the option the facts are asked about; it need not be the one currently chosen in
	// the model.
	static TArray<FString> FactsOf(FNorvaSettingsModel& Model, UNorvaSetting* Setting, const FString& Value)
	{
		TArray<FNorvaSettingFact> Facts;
		Setting->GetBinding()->CallGetFacts(Model.MakeContext(), Value, Facts);
		return FactTexts(Facts);
	}

	// One engine frame of a sixtieth of a second. Deferred re-applies run from a ticker, so they
	// only move forward when a test calls this.
	void TickFrame() { Loop->Tick(1.0 / 60.0); }
};
} // namespace

TEST_F(FFramePacingBindingsTest, HelpersNameModesAndDecideRestarts)
{
	const TArray<FNorvaSettingsVendorProfile>& Profiles = NorvaSettings::GetBuiltInVendorProfiles();
	// The lower-case spelling is deliberate: the lookup ignores case, while the id built from the
	// result uses the profile's own spelling, "XeSS_3".
	const FNorvaSettingsFrameGenerationChoice Found = NorvaSettings::FindFrameGenerationMode(Profiles, "xess_3");
	ASSERT_NE(Found.Mode, nullptr);
	EXPECT_EQ(Found.Profile->Id, FName("XeSS"));
	EXPECT_EQ(NorvaSettings::MakeFrameGenerationOptionId(*Found.Profile, *Found.Mode), FName("XeSS_3"));
	// Off belongs to no profile, so it has no mode. An unknown mode of a known vendor, such as
	// DLSS_9, leaves the profile null as well, so callers can test either pointer.
	EXPECT_EQ(NorvaSettings::FindFrameGenerationMode(Profiles, "Off").Mode, nullptr);
	EXPECT_EQ(NorvaSettings::FindFrameGenerationMode(Profiles, "DLSS_9").Profile, nullptr);

	struct FCase
	{
		const char* A;
		const char* B;
		bool bRestart;
	};
	// A restart is needed when either side is an XeSS mode and the two texts differ; moves among
	// DLSS, FSR and Off need none. The texts are compared with case, so xess_2 to XeSS_2 counts as
	// a change although the lookup finds the same mode. An unknown value such as Bogus asks for no
	// restart.
	for (const FCase& Case : TArray<FCase>{
			 {"Off", "XeSS_2", true}, {"XeSS_2", "XeSS_3", true}, {"DLSS_2", "Off", false}, {"DLSS_2", "FSR_On", false},
			 {"XeSS_2", "XeSS_2", false}, {"xess_2", "XeSS_2", true}, {"Off", "Bogus", false}})
	{
		EXPECT_EQ(NorvaSettings::IsFrameGenerationRestartNeeded(Profiles, Case.A, Case.B), Case.bRestart) << Case.A << " / " << Case.B;
	}
	EXPECT_EQ(NorvaSettings::MakeNeedsText(FText::FromString("NVIDIA DLSS 3x"), FText::FromString("a GeForce RTX 50 graphics card")).ToString(),
		"NVIDIA DLSS 3x needs a GeForce RTX 50 graphics card.");
}

TEST_F(FFramePacingBindingsTest, OptionsFollowModeChecksAndTheSwapChainHolder)
{
	UNorvaSettingChoice* FrameGeneration = AddChoice("Test.Pacing.FrameGeneration", UNorvaSettingFrameGenerationBinding::StaticClass());
	UNorvaSettingChoice* Latency = AddChoice("Test.Pacing.Latency", UNorvaSettingLatencyReductionBinding::StaticClass());
	// The engine and the model start with nothing mounted, so the first checks see the empty case
	// and the later ones show that options are worked out on demand.
	StartEngine();
	TUniquePtr<FNorvaSettingsModel> Model = LoadModel();

	EXPECT_FALSE(FrameGeneration->GetBinding()->CallIsSupported(Model->MakeContext())) << "no plug-in";
	EXPECT_EQ(OptionsOf(*Model, FrameGeneration), (TArray<FString>{"Off"}));

	// DLSS frame generation holds the swap chain (mounted first), so FSR's, which brings its own, is not offered.
	NorvaVendorStandIns::SetMaxFramesToGenerate(2);
	Mount({"StreamlineDLSSG", "StreamlineReflex", "FSR"});
	EXPECT_TRUE(FrameGeneration->GetBinding()->CallIsSupported(Model->MakeContext()));
	EXPECT_EQ(OptionsOf(*Model, FrameGeneration), (TArray<FString>{"Off", "DLSS_2", "DLSS_3"}));
	EXPECT_EQ(OptionsOf(*Model, Latency), (TArray<FString>{"Off", "On", "Boost"}));
	// The value is only chosen, not applied. The latency binding reads the pending choice, so its
	// Off disappears before the player confirms anything.
	ASSERT_TRUE(Model->SetValue(FrameGeneration, "DLSS_3"));
	EXPECT_EQ(OptionsOf(*Model, Latency), (TArray<FString>{"On", "Boost"})) << "DLSS frame generation needs latency reduction";
	EXPECT_EQ(FactsOf(*Model, Latency, "Boost"),
		(TArray<FString>{"Uses NVIDIA Reflex.", "Boost keeps the graphics card at full speed, which uses more power.",
			"Frame Generation needs it, so Off is not offered."}));

	// The modes the card cannot run say what they need.
	EXPECT_EQ(FactsOf(*Model, FrameGeneration, "DLSS_3"),
		(TArray<FString>{"Works best when the game already runs at 60 frames per second or more.", "NVIDIA DLSS 4x needs a GeForce RTX 50 graphics card.",
			"NVIDIA DLSS 5x needs a GeForce RTX 50 graphics card.", "NVIDIA DLSS 6x needs a GeForce RTX 50 graphics card."}));

	// On another card DLSS frame generation does not run; FSR's still waits for the swap chain.
	GRHIVendorId = uint32(EGpuVendorId::Amd);
	EXPECT_EQ(OptionsOf(*Model, FrameGeneration), (TArray<FString>{"Off"}));
	// When no mode of the profile can run, only the requirement of its first mode is listed, not
	// one line for each of the five modes.
	EXPECT_EQ(FactsOf(*Model, FrameGeneration, "Off"), (TArray<FString>{"NVIDIA DLSS 2x needs a GeForce RTX 40 or newer graphics card."}));
	Model->Shutdown();
}

TEST_F(FFramePacingBindingsTest, AProfileThatNeedsItsOwnUpscalerLocksUntilItIsTheUpscaler)
{
	UNorvaSettingChoice* Upscaler = Collection.AddChoice("Test.Pacing.Upscaler", {"Default", "DLSS"}, ENorvaSettingApplyMode::OnApply);
	UNorvaSettingUpscalerBinding* UpscalerBinding = NewObject<UNorvaSettingUpscalerBinding>(Upscaler, UNorvaSettingUpscalerBinding::StaticClass(), FName("Binding"));
	Upscaler->SetBinding(UpscalerBinding);
	// Works on a copy, so the shared built-in profile keeps its own flag and other tests are not
	// affected.
	FNorvaSettingsVendorProfile DLSS = *NorvaSettings::FindVendorProfile(NorvaSettings::GetBuiltInVendorProfiles(), FName("DLSS"));
	DLSS.FrameGeneration.bNeedsOwnUpscaler = true;
	// The changed profile is set on the upscaler's binding, yet it governs frame generation too:
	// the lock checked below comes from this list. That is why the collection needs an upscaler
	// setting here.
	UpscalerBinding->Profiles = {DLSS};
	UNorvaSettingChoice* FrameGeneration = AddChoice("Test.Pacing.FrameGeneration", UNorvaSettingFrameGenerationBinding::StaticClass());
	StartEngine();
	Mount({"DLSS", "StreamlineDLSSG"});
	TUniquePtr<FNorvaSettingsModel> Model = LoadModel();
	ASSERT_EQ(EntryOf(*Model, Upscaler).Value, "Default");

	FText Reason;
	// The plug-ins are mounted and the card fits, so the upscaler still being Default is the one
	// thing that locks the setting.
	EXPECT_TRUE(FrameGeneration->GetBinding()->CallGetLockReason(Model->MakeContext(), Reason));
	EXPECT_EQ(Reason.ToString(), "NVIDIA DLSS frame generation needs NVIDIA DLSS as the Upscaler.");
	EXPECT_EQ(OptionsOf(*Model, FrameGeneration), (TArray<FString>{"Off"}));
	EXPECT_EQ(FactsOf(*Model, FrameGeneration, "Off"), TArray<FString>()) << "the lock says it; no second line";

	// Choosing the upscaler is enough to lift the lock; no apply is needed in between.
	ASSERT_TRUE(Model->SetValue(Upscaler, "DLSS"));
	EXPECT_FALSE(FrameGeneration->GetBinding()->CallGetLockReason(Model->MakeContext(), Reason));
	// The frame limit is 1 here, one generated frame plus one rendered, so 2x is the only mode
	// besides Off.
	EXPECT_EQ(OptionsOf(*Model, FrameGeneration), (TArray<FString>{"Off", "DLSS_2"}));
	Model->Shutdown();
}

TEST_F(FFramePacingBindingsTest, ApplyWritesOffValuesOfEveryInstalledProfileAndTreatsAModeNotOfferedAsOff)
{
	UNorvaSettingChoice* FrameGeneration = AddChoice("Test.Pacing.FrameGeneration", UNorvaSettingFrameGenerationBinding::StaticClass());
	UNorvaSettingBinding* Binding = FrameGeneration->GetBinding();
	NorvaVendorStandIns::SetMaxFramesToGenerate(2);
	Mount({"StreamlineDLSSG", "FSR", "XeSS"});
	// This context has no game instance, so each apply writes at once and leaves nothing waiting
	// for a viewport.
	FNorvaSettingContext Context;
	// Both rivals start switched on. Otherwise the zeros expected after the apply would also be
	// there if it had written nothing to them.
	SetVar("r.FidelityFX.FI.Enabled", "1");
	SetVar("r.XeFG.Enabled", "1");

	// For 3x the profile writes Enable 1 and two frames to generate, while the other two installed
	// profiles receive their off values.
	Binding->CallApplyValue(Context, "DLSS_3");
	EXPECT_EQ(Var("r.Streamline.DLSSG.Enable"), "1");
	EXPECT_EQ(Var("r.Streamline.DLSSG.FramesToGenerate"), "2");
	EXPECT_EQ(Var("r.FidelityFX.FI.Enabled"), "0");
	EXPECT_EQ(Var("r.XeFG.Enabled"), "0");

	// A mode this card cannot run (a saved value from another machine) switches frame generation off.
	NorvaVendorStandIns::SetMaxFramesToGenerate(1);
	Binding->CallApplyValue(Context, "DLSS_3");
	EXPECT_EQ(Var("r.Streamline.DLSSG.Enable"), "0");
	EXPECT_EQ(Var("r.Streamline.DLSSG.FramesToGenerate"), "2") << "only the off values are written";

	// So does a mode of a profile whose swap chain another plug-in holds.
	SetVar("r.FidelityFX.FI.Enabled", "0");
	// The DLSS plug-in was mounted first and holds the swap chain. The variable stands at 0
	// beforehand, so a wrongly accepted FSR mode would show as 1.
	Binding->CallApplyValue(Context, "FSR_On");
	EXPECT_EQ(Var("r.FidelityFX.FI.Enabled"), "0");

	// And a value no profile knows.
	Binding->CallApplyValue(Context, "DLSS_2");
	EXPECT_EQ(Var("r.Streamline.DLSSG.Enable"), "1");
	Binding->CallApplyValue(Context, "Warp_9");
	EXPECT_EQ(Var("r.Streamline.DLSSG.Enable"), "0");
}

TEST_F(FFramePacingBindingsTest, WritesAreRepeatedForcedOnceTheViewportExists)
{
	Mount({"StreamlineDLSSG", "StreamlineReflex"});
	UNorvaSettingFrameGenerationBinding* FrameGeneration = NewObject<UNorvaSettingFrameGenerationBinding>();
	UNorvaSettingLatencyReductionBinding* Latency = NewObject<UNorvaSettingLatencyReductionBinding>();
	// Has to come before the engine starts; with a window present the viewport would exist at once
	// and nothing would be deferred.
	FGameWindowFacts::SetNoWindow();
	StartEngine();
	ASSERT_EQ(GEngine->GameViewport->Viewport, nullptr);
	FNorvaSettingContext Context;
	// Deferring needs a game instance to tie the waiting entry to.
	Context.GameInstance = Loop->GetGameInstance();
	// The counters attach here, so they start at zero and count only the applies below.
	FWriteCounter Enable("r.Streamline.DLSSG.Enable");
	FWriteCounter Reflex("t.Streamline.Reflex.Enable");

	// Before the viewport: written at once and kept for later; a newer apply replaces the waiting one.
	FrameGeneration->CallApplyValue(Context, "DLSS_2");
	EXPECT_EQ(Var("r.Streamline.DLSSG.Enable"), "1");
	Latency->CallApplyValue(Context, "On");
	EXPECT_EQ(Var("t.Streamline.Reflex.Enable"), "1");
	FrameGeneration->CallApplyValue(Context, "Off");
	FrameGeneration->CallApplyValue(Context, "DLSS_2");
	// One entry per binding: the three frame generation applies share one, and latency has the
	// other.
	EXPECT_EQ(Deferred().Entries.Num(), 2);
	TickFrame();
	EXPECT_EQ(Deferred().Entries.Num(), 2) << "still no viewport";
	// Three applies made three immediate writes, DLSS_2, Off and DLSS_2. The tick without a
	// viewport added none.
	EXPECT_EQ(Enable.Writes, 3);

	// The first frame with a viewport writes the latest values again, forced although unchanged, once.
	FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(1600.0, 900.0));
	ASSERT_TRUE(GEngine->CreateGameViewport(GEngine->GameViewport));
	TickFrame();
	// Three earlier writes plus one repeat. Replaying every apply would have given six, so only
	// the latest value is written again.
	EXPECT_EQ(Enable.Writes, 4);
	EXPECT_EQ(Reflex.Writes, 2) << "the latency value too";
	EXPECT_EQ(Var("r.Streamline.DLSSG.Enable"), "1");
	EXPECT_TRUE(Deferred().Entries.IsEmpty());
	EXPECT_FALSE(Deferred().TickerHandle.IsValid()) << "the ticker goes with the last entry";
	TickFrame();
	EXPECT_EQ(Enable.Writes, 4);

	// With the viewport an apply writes once and keeps nothing; without a game instance nothing waits either.
	FrameGeneration->CallApplyValue(Context, "Off");
	FrameGeneration->CallApplyValue(FNorvaSettingContext(), "DLSS_2");
	TickFrame();
	// Four writes so far plus one for each of these two applies; the tick adds nothing because
	// neither left an entry.
	EXPECT_EQ(Enable.Writes, 6);
	EXPECT_TRUE(Deferred().Entries.IsEmpty());
	EXPECT_FALSE(Deferred().TickerHandle.IsValid());
}

TEST_F(FFramePacingBindingsTest, AWaitingReapplyOfAGameInstanceThatIsGoneIsDropped)
{
	FGameWindowFacts::SetNoWindow();
	StartEngine();
	UGameInstance* Gone = NewObject<UGameInstance>();
	int32 Runs = 0;
	// The callbacks add 1 and 10, so the total tells which of them ran and how often. Both pass a
	// null second argument, yet they stay separate entries because their game instances differ.
	NorvaSettings::DeferReapply(Gone, nullptr, [&Runs] { ++Runs; });
	NorvaSettings::DeferReapply(Loop->GetGameInstance(), nullptr, [&Runs] { Runs += 10; });
	ASSERT_EQ(Deferred().Entries.Num(), 2);
	Gone->MarkAsGarbage();
	// After the collection the pointer Gone must not be used any more; the entry has to notice by
	// itself that its game instance no longer exists.
	CollectGarbage();
	// This tick still has no viewport, so the dead entry is dropped by the check itself and not as
	// a result of having run.
	TickFrame();
	ASSERT_EQ(Deferred().Entries.Num(), 1);
	EXPECT_EQ(Deferred().Entries[0].GameInstance.Get(), Loop->GetGameInstance());
	FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(1600.0, 900.0));
	ASSERT_TRUE(GEngine->CreateGameViewport(GEngine->GameViewport));
	TickFrame();
	// Exactly 10 means that the living instance's callback ran once and the dropped one did not
	// run at all.
	EXPECT_EQ(Runs, 10);
	EXPECT_FALSE(Deferred().TickerHandle.IsValid());
}

TEST_F(FFramePacingBindingsTest, RestartTextsFollowTheValueTheGameStartedWith)
{
	// XeSS frame generation is not offered without this line, so the configuration is written and
	// reloaded before the plug-in is mounted and the model loads.
	Project->WriteFile("Project/Config/DefaultEngine.ini", "[SystemSettings]\nr.XeFG.OverrideSwapChain=1\n");
	Project->ReloadConfig();
	GRHIVendorId = uint32(EGpuVendorId::Intel);
	Mount({"XeSS"});
	UNorvaSettingChoice* FrameGeneration = AddChoice("Test.Pacing.FrameGeneration", UNorvaSettingFrameGenerationBinding::StaticClass());
	UNorvaSettingSlider* Limit = Collection.AddSlider("Test.Pacing.Limit", ENorvaSettingApplyMode::OnApply);
	Limit->SetBinding(NewObject<UNorvaSettingFrameRateLimitBinding>(Limit));
	StartEngine();
	TUniquePtr<FNorvaSettingsModel> Model = LoadModel();
	UNorvaSettingBinding* Binding = FrameGeneration->GetBinding();
	ASSERT_EQ(OptionsOf(*Model, FrameGeneration), (TArray<FString>{"Off", "XeSS_2", "XeSS_3", "XeSS_4"}));
	const FNorvaSettingContext Context = Model->MakeContext();

	FString Start;
	ASSERT_TRUE(Context.GetSessionStartValue(FrameGeneration, Start)) << "the load applied the default";
	EXPECT_EQ(Start, "Off");
	// The wording depends on the start value and the value asked about: from Off to a mode reads
	// "turn on", and Off reads "turn off". The text is returned even where no restart is needed,
	// as for Off here; CallIsRestartNeeded decides that separately.
	EXPECT_EQ(Binding->CallGetRestartText(Context, "XeSS_2").ToString(), "Restart the game to turn on frame generation.");
	EXPECT_EQ(Binding->CallGetRestartText(Context, "Off").ToString(), "Restart the game to turn off frame generation.");

	ASSERT_TRUE(Model->SetValue(FrameGeneration, "XeSS_2"));
	Model->Apply({}, nullptr, false);
	// XeSS_2 is now applied while the session began with Off, so the running game does not match
	// the stored value.
	EXPECT_TRUE(Binding->CallIsRestartNeeded(Model->MakeContext()));
	ASSERT_TRUE(Context.GetSessionStartValue(FrameGeneration, Start));
	EXPECT_EQ(Start, "Off") << "only the first application is recorded";
	ASSERT_TRUE(Model->SetValue(FrameGeneration, "Off"));
	Model->Apply({}, nullptr, false);
	EXPECT_FALSE(Binding->CallIsRestartNeeded(Model->MakeContext())) << "back to what the game started with";

	// A game started with a mode: switching to another names it.
	FNorvaSettingContext OtherGame = Context;
	// Without the game instance this copy keeps its own session record. With it, the Off already
	// recorded for the running game would stay and the text would read "turn on".
	OtherGame.GameInstance = nullptr;
	OtherGame.RecordSessionStartValue(FrameGeneration, "XeSS_2");
	// A second record for the same setting must not replace the first, so the start value remains
	// XeSS_2.
	OtherGame.RecordSessionStartValue(FrameGeneration, "XeSS_4");
	EXPECT_EQ(Binding->CallGetRestartText(OtherGame, "XeSS_3").ToString(), "Restart the game to use Intel XeSS 3x.");
	EXPECT_TRUE(Binding->CallGetRestartText(OtherGame, "Warp_9").IsEmpty());

	// The stored value differs from the chosen one and switching needs a restart; the frame-rate limit counts rendered frames.
	ASSERT_TRUE(Model->SetValue(Limit, "60"));
	EXPECT_EQ(FactsOf(*Model, FrameGeneration, "XeSS_3"),
		(TArray<FString>{"Takes effect after a restart.", "Works best when the game already runs at 60 frames per second or more.",
			"Frame Rate Limit counts the pictures the game renders; generated ones come on top."}));
	GIsEditor = true;
	// Index 1 because the restart fact still comes first. The editor flag is global, so it is set
	// back right after the check; EXPECT_EQ does not leave the test on failure, so the reset still
	// runs.
	EXPECT_EQ(FactsOf(*Model, FrameGeneration, "XeSS_2")[1], "In the editor this has no effect. Test it in a Standalone Game.");
	GIsEditor = false;
	Model->Shutdown();
}

TEST_F(FFramePacingBindingsTest, LatencyThroughVariablesWithoutBoostWritesTheOnValues)
{
	GRHIVendorId = uint32(EGpuVendorId::Intel);
	Mount({"XeSS"});
	UNorvaSettingChoice* Latency = AddChoice("Test.Pacing.Latency", UNorvaSettingLatencyReductionBinding::StaticClass());
	StartEngine();
	TUniquePtr<FNorvaSettingsModel> Model = LoadModel();
	EXPECT_EQ(OptionsOf(*Model, Latency), (TArray<FString>{"Off", "On"}));
	EXPECT_EQ(FactsOf(*Model, Latency, "On"), (TArray<FString>{"Uses Intel Xe Low Latency."}));
	// Boost is not among the options but can still arrive as a value. It falls back to what On
	// writes, so latency reduction is on and not lost.
	Latency->GetBinding()->CallApplyValue(Model->MakeContext(), "Boost");
	EXPECT_EQ(Var("r.XeLL.Enabled"), "1");
	Latency->GetBinding()->CallApplyValue(Model->MakeContext(), "Off");
	EXPECT_EQ(Var("r.XeLL.Enabled"), "0");

	// Without an available profile applying changes nothing.
	GRHIVendorId = uint32(EGpuVendorId::Amd);
	EXPECT_FALSE(Latency->GetBinding()->CallIsSupported(Model->MakeContext()));
	// Attached after the applies above, so its zero covers only the apply on the unsupported card.
	// The value alone could not tell an Off write from no write.
	FWriteCounter Writes("r.XeLL.Enabled");
	Latency->GetBinding()->CallApplyValue(Model->MakeContext(), "On");
	EXPECT_EQ(Writes.Writes, 0);
	EXPECT_EQ(Var("r.XeLL.Enabled"), "0");
	Model->Shutdown();
}

TEST_F(FFramePacingBindingsTest, SetupProblemsNameWhatIsMissing)
{
	UNorvaSettingChoice* FrameGeneration = AddChoice("Test.Pacing.FrameGeneration", UNorvaSettingFrameGenerationBinding::StaticClass());
	UNorvaSettingChoice* Latency = AddChoice("Test.Pacing.Latency", UNorvaSettingLatencyReductionBinding::StaticClass());
	// Runs the check without an engine or a loaded model. The name passed in is the one that opens
	// the "finds no" messages, which lets the test compare whole sentences.
	auto Validate = [](UNorvaSetting* Setting) {
		TArray<FNorvaSettingsCoreSetupProblem> Found;
		Setting->GetBinding()->ValidateSetup(Setting, FText::FromString("Smooth Frames"), Found);
		return Found;
	};

	TArray<FNorvaSettingsCoreSetupProblem> Found = Validate(FrameGeneration);
	ASSERT_EQ(Found.Num(), 1);
	EXPECT_EQ(Found[0].Severity, EMessageSeverity::Info);
	EXPECT_EQ(Found[0].Message.ToString(), "Smooth Frames finds no frame generation plugin, so it stays hidden.");
	EXPECT_EQ(Found[0].Context.Get(), FrameGeneration);
	Found = Validate(Latency);
	ASSERT_EQ(Found.Num(), 1);
	EXPECT_EQ(Found[0].Message.ToString(), "Smooth Frames finds no latency reduction plugin for this graphics card, so it stays hidden.");

	// XeSS without its configuration line: a warning about the line, with the collection as context, and no "none found".
	Mount({"XeSS"});
	// An installed plug-in with a missing line replaces the "finds no plugin" message, so there is
	// still exactly one problem, but it rises from Info to Warning.
	Found = Validate(FrameGeneration);
	ASSERT_EQ(Found.Num(), 1);
	EXPECT_EQ(Found[0].Severity, EMessageSeverity::Warning);
	EXPECT_EQ(Found[0].Message.ToString(),
		"Intel XeSS frame generation needs [SystemSettings] r.XeFG.OverrideSwapChain=1 in Config/DefaultEngine.ini; until then it is not offered.");
	EXPECT_EQ(Found[0].Context.Get(), Collection.Get());
	// The card is still NVIDIA from SetUp. The plug-in counts as found, so a card that cannot use
	// it is not reported as a setup problem.
	EXPECT_TRUE(Validate(Latency).IsEmpty()) << "installed, on the wrong card";
}

TEST_F(FFramePacingBindingsTest, LatencyThroughTheEnginesInterfacesOffersBoost)
{
	UNorvaSettingChoice* Upscaler = Collection.AddChoice("Test.Pacing.Upscaler", {"Default"}, ENorvaSettingApplyMode::OnApply);
	UNorvaSettingUpscalerBinding* UpscalerBinding = NewObject<UNorvaSettingUpscalerBinding>(Upscaler, UNorvaSettingUpscalerBinding::StaticClass(), FName("Binding"));
	// Reflex is the only profile in the list and no plug-in is mounted, so the options below can
	// only come from the two engine interfaces registered next.
	UpscalerBinding->Profiles = {*NorvaSettings::FindVendorProfile(NorvaSettings::GetBuiltInVendorProfiles(), FName("Reflex"))};
	Upscaler->SetBinding(UpscalerBinding);
	UNorvaSettingChoice* Latency = AddChoice("Test.Pacing.Latency", UNorvaSettingLatencyReductionBinding::StaticClass());
	FFakeTickRateHandler Handler;
	FFakeLatencyMarker Marker;
	// The registrations are declared after the objects they point to, so they are destroyed first
	// and the engine does not keep a pointer to a dead handler. They also precede the model, which
	// applies values while loading.
	const FScopedModularFeature HandlerFeature(IMaxTickRateHandlerModule::GetModularFeatureName(), &Handler);
	const FScopedModularFeature MarkerFeature(ILatencyMarkerModule::GetModularFeatureName(), &Marker);
	TUniquePtr<FNorvaSettingsModel> Model = LoadModel();

	EXPECT_EQ(OptionsOf(*Model, Latency), (TArray<FString>{"Off", "On", "Boost"}));
	struct FCase
	{
		const char* Value;
		bool bEnabled;
		uint32 Flags;
	};
	// The flags are bits: On sets 1, Boost adds 2 and gives 3, and Off clears both.
	for (const FCase& Case : TArray<FCase>{{"Boost", true, 3}, {"On", true, 1}, {"Off", false, 0}})
	{
		// Cleared before each apply, so a true value afterwards was set by that apply, Off
		// included, and not carried over from the previous case.
		Marker.bEnabled = false;
		Latency->GetBinding()->CallApplyValue(Model->MakeContext(), Case.Value);
		EXPECT_EQ(Handler.bEnabled, Case.bEnabled) << Case.Value;
		EXPECT_EQ(Handler.Flags, Case.Flags) << Case.Value;
		EXPECT_TRUE(Marker.bEnabled) << Case.Value << ": the markers stay on";
	}
	EXPECT_EQ(FactsOf(*Model, Latency, "On"), (TArray<FString>{"Uses NVIDIA Reflex."}));
	Model->Shutdown();
}
