// The quality bindings: the overall level and its Custom rule, level names
// for other level counts, one apply of the batch's levels, the auto-detect
// proposals (with the nearest resolution preset) and the anti-aliasing fact
// while a temporal vendor upscaler is active.

#include "Bindings/NorvaSettingQualityBindings.h"

#include "Bindings/GameUserSettingsTestFixture.h"
#include "Bindings/NorvaSettingDisplayBindings.h"
#include "CoreGlobals.h"
#include "EngineTesting.h"
#include "GameFramework/GameUserSettings.h"
#include "HAL/IConsoleManager.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Bindings/NorvaSettingBindingClasses.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Display/NorvaSettingsDisplay.h"
#include "Bindings/NorvaSettingsEngineServices.h"
#include "RHI.h"
#include "RHIFacts.h"
#include "Scalability.h"
#include "Support/BindingTestTexts.h"

namespace
{
// Sets the resolution quality after the single level, so the argument wins over whatever
// SetFromSingleQualityLevel put there. A call such as AllAt(1, 67.0f) gives every group level 1
// together with 67 % resolution quality.
Scalability::FQualityLevels AllAt(int32 Level, float ResolutionQuality = 100.0f)
{
	Scalability::FQualityLevels Levels;
	Levels.SetFromSingleQualityLevel(Level);
	Levels.ResolutionQuality = ResolutionQuality;
	return Levels;
}

class FQualityBindingsTest : public FGameUserSettingsBindingTest
{
protected:
	// The level counts, the benchmark result and the mounted plugins belong to the process rather
	// than to the fixture, so they are put back here, before the base fixture takes down its own
	// part. A value left behind would change the outcome of later tests.
	void TearDown() override
	{
		for (const char* Count : {"sg.ShadowQuality.NumLevels", "sg.TextureQuality.NumLevels"})
		{
			// Unset takes the same priority that SetLevelCount sets with, so it removes exactly
			// that override.
			IConsoleManager::Get().FindConsoleVariable(Count)->Unset(ECVF_SetByCode);
		}
		EngineTesting::SetBenchmarkResult({});
		IPluginManager::Get().UnmountAllPlugins();
		FGameUserSettingsBindingTest::TearDown();
	}

	// The option list is passed empty because the binding supplies the options from the group's
	// level count. OnApply keeps a changed value pending until the model applies it. Several
	// settings may be bound to the same group.
	UNorvaSettingChoice* AddGroup(const FString& Tag, ENorvaSettingsScalabilityGroup Group)
	{
		UNorvaSettingChoice* Setting = Collection.AddChoice(Tag, {}, ENorvaSettingApplyMode::OnApply);
		Setting->bOptionsFromBinding = true;
		Bind<UNorvaSettingScalabilityGroupBinding>(Setting)->Group = Group;
		return Setting;
	}

	// Set up like a group setting, but the binding works on all groups at once and has no group to
	// choose.
	UNorvaSettingChoice* AddOverall(const FString& Tag)
	{
		UNorvaSettingChoice* Setting = Collection.AddChoice(Tag, {}, ENorvaSettingApplyMode::OnApply);
		Setting->bOptionsFromBinding = true;
		Bind<UNorvaSettingOverallQualityBinding>(Setting);
		return Setting;
	}

	/** A loaded model that reads the engine's levels without applying defaults first. */
	TUniquePtr<FNorvaSettingsModel> LoadModel()
	{
		FNorvaSettingsModelConfig Config = MakeConfig(MemoryStorage.Get());
		// Tests set the engine's levels just before calling this and expect the entries to show
		// them, for example level 1 as "Medium". Applying defaults during Load could overwrite
		// those levels.
		Config.bApplyDefaultsWhenUnsaved = false;
		TUniquePtr<FNorvaSettingsModel> Model = MakeModelWith(Config);
		Model->Load();
		return Model;
	}

	// Use it only with the variables that TearDown unsets, otherwise the changed count stays in
	// force for later tests.
	static void SetLevelCount(const char* Variable, int32 Count)
	{
		IConsoleManager::Get().FindConsoleVariable(Variable)->Set(Count, ECVF_SetByCode);
	}
};
} // namespace

TEST_F(FQualityBindingsTest, OverallReadsTheCommonLevelAndOffersCustomOnlyWhileGroupsDiffer)
{
	StartEngine();
	Scalability::SetQualityLevels(AllAt(2));
	UNorvaSettingOverallQualityBinding* Overall = NewObject<UNorvaSettingOverallQualityBinding>();
	// Group is left at its default here, and the test relies on that default being Shadow, as the
	// target name checked at the end confirms.
	UNorvaSettingScalabilityGroupBinding* Shadow = NewObject<UNorvaSettingScalabilityGroupBinding>();
	const FNorvaSettingContext None;

	FString Value;
	ASSERT_TRUE(Overall->ReadValue(None, Value));
	EXPECT_EQ(Value, "High");
	TArray<FNorvaSettingOption> Options;
	ASSERT_TRUE(Overall->GetOptions(None, Options));
	EXPECT_EQ(OptionIds(Options), (TArray<FString>{"Low", "Medium", "High", "Epic", "Cinematic"}));
	EXPECT_EQ(OptionLabels(Options), (TArray<FString>{"Low", "Medium", "High", "Epic", "Cinematic"}));

	Scalability::FQualityLevels Mixed = AllAt(2);
	// One group at 3 while the others stay at 2 is enough to lose the common level. The shadow
	// group keeps 2, which is why it still reads "High" below.
	Mixed.LandscapeQuality = 3;
	Scalability::SetQualityLevels(Mixed);
	ASSERT_TRUE(Overall->ReadValue(None, Value));
	EXPECT_EQ(Value, "Custom");
	// Emptied before each call so that the exact comparisons see the options of that call alone.
	Options.Reset();
	ASSERT_TRUE(Overall->GetOptions(None, Options));
	// The five named levels plus Custom, which comes last.
	ASSERT_EQ(Options.Num(), 6);
	EXPECT_EQ(Options.Last().Id, FName("Custom"));
	EXPECT_EQ(Options.Last().DisplayName.ToString(), "Custom");
	ASSERT_TRUE(Shadow->ReadValue(None, Value));
	EXPECT_EQ(Value, "High") << "a group reads its own level";

	// Other level counts: the group's own count, the overall the largest, labelled by the engine's rule for that count.
	SetLevelCount("sg.ShadowQuality.NumLevels", 3);
	SetLevelCount("sg.TextureQuality.NumLevels", 7);
	Options.Reset();
	ASSERT_TRUE(Shadow->GetOptions(None, Options));
	EXPECT_EQ(OptionIds(Options), (TArray<FString>{"Low", "Medium", "High"}));
	// Ids follow the level's index and labels follow the count. With 3 levels, index 2 keeps the
	// id "High" but is labelled "Cinematic" as the top level, so a stored id does not change its
	// meaning when the count does.
	EXPECT_EQ(OptionLabels(Options), (TArray<FString>{"Level 0", "Level 1", "Cinematic"}));
	Options.Reset();
	ASSERT_TRUE(Overall->GetOptions(None, Options));
	// The largest count is now 7, so indices 0 to 4 use the named ids and 5 and 6 become "Level5"
	// and "Level6". Custom is still offered because the mixed levels set above are still active.
	EXPECT_EQ(OptionIds(Options), (TArray<FString>{"Low", "Medium", "High", "Epic", "Cinematic", "Level5", "Level6", "Custom"}));
	EXPECT_EQ(Options[6].DisplayName.ToString(), "Cinematic");

	EXPECT_EQ(Shadow->GetTargetName().ToString(), "Scalability Group (Shadow)");
}

TEST_F(FQualityBindingsTest, LevelTextsAreReadAndWrittenBack)
{
	// An unset Level marks a text that must be refused. WrittenBack is null in those cases and is
	// not looked at.
	struct FCase
	{
		const char* Text;
		TOptional<int32> Level;
		const char* WrittenBack;
	};
	// Covers names in any letter case, numbered levels past the named ones, and texts to refuse: a
	// negative number, a missing number and an unknown name.
	const TArray<FCase> Cases = {
		{"epic", 3, "Epic"},
		{"CINEMATIC", 4, "Cinematic"},
		{"level7", 7, "Level7"},
		{"LEVEL5", 5, "Level5"},
		{"Level-1", {}, nullptr},
		{"Level", {}, nullptr},
		{"Ultra", {}, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		// A value that no case parses to, so a refused text that still wrote to the output would
		// show.
		int32 Level = -100;
		EXPECT_EQ(NorvaSettings::ParseQualityLevel(Case.Text, Level), Case.Level.IsSet()) << Case.Text;
		if (Case.Level)
		{
			EXPECT_EQ(Level, *Case.Level) << Case.Text;
			EXPECT_EQ(NorvaSettings::GetScalabilityLevelName(Level).ToString(), Case.WrittenBack) << Case.Text;
		}
		else
		{
			EXPECT_EQ(Level, -100) << Case.Text << ": nothing written";
		}
	}

	// An unreadable text changes nothing; a level past the group's count is kept as chosen in the batch's levels.
	StartEngine();
	Scalability::SetQualityLevels(AllAt(2));
	UNorvaSettingScalabilityGroupBinding* Shadow = NewObject<UNorvaSettingScalabilityGroupBinding>();
	// The level must be refused before any work is queued, so the pending work stays 0 and the
	// next call starts from a clean state.
	Shadow->ApplyValue(FNorvaSettingContext(), "Level-1");
	EXPECT_EQ(UNorvaSettingGameUserSettingsBinding::GetPendingWork(), 0);
	Shadow->ApplyValue(FNorvaSettingContext(), "level7");
	EXPECT_TRUE(UNorvaSettingGameUserSettingsBinding::HasPendingWork(ENorvaSettingsGameUserSettingsWork::QualityLevels));
	EXPECT_EQ(UserSettings->ScalabilityQuality.ShadowQuality, 7);
	// The batch starts from the engine's levels, all 2, and replaces only the shadow group.
	// Starting from anything else would reset the untouched groups on apply.
	EXPECT_EQ(UserSettings->ScalabilityQuality.TextureQuality, 2) << "the other groups come from the engine";
}

TEST_F(FQualityBindingsTest, OverallEpicSetsEveryGroupInOneApplyAndKeepsTheResolutionQuality)
{
	UNorvaSettingChoice* Overall = AddOverall("Test.Quality.Overall");
	UNorvaSettingChoice* Shadow = AddGroup("Test.Quality.Shadow", ENorvaSettingsScalabilityGroup::Shadow);
	StartEngine();
	// 67 is neither the helper's default of 100 nor a round level, so a later reset of the
	// resolution quality would be noticed.
	Scalability::SetQualityLevels(AllAt(1, 67.0f));
	TUniquePtr<FNorvaSettingsModel> Model = LoadModel();
	EXPECT_EQ(EntryOf(*Model, Overall).Value, "Medium");
	// Called between Load and the first Apply so that the save count of 1 expected below stands
	// for that Apply alone.
	ForgetLoadsWork();

	ASSERT_TRUE(Model->SetValue(Overall, "Epic"));
	Model->Apply({}, nullptr, false);
	const Scalability::FQualityLevels Applied = Scalability::GetQualityLevels();
	// Walks all groups by index instead of naming them, so a group that the overall binding leaves
	// out fails here under its own name.
	for (int32 Group = 0; Group < Scalability::NumGroups; ++Group)
	{
		EXPECT_EQ(NorvaSettings::GetScalabilityGroupValue(Applied, Group), 3) << Scalability::GetGroupName(Group);
	}
	EXPECT_FLOAT_EQ(Applied.ResolutionQuality, 67.0f);
	// All groups changed, yet the batch saves once.
	EXPECT_EQ(EngineTesting::GetGameUserSettingsCallCounts().SaveSettings, 1);

	// Overall and one group in the same batch: the group's level lands on top of the overall one.
	ASSERT_TRUE(Model->SetValue(Overall, "Low"));
	ASSERT_TRUE(Model->SetValue(Shadow, "High"));
	Model->Apply({}, nullptr, false);
	// Overall "Low" puts every group at 0, then the group setting raises shadow to 2. In the
	// opposite order the overall level would wipe out the choice for shadow.
	EXPECT_EQ(Scalability::GetQualityLevels().ShadowQuality, 2);
	EXPECT_EQ(Scalability::GetQualityLevels().TextureQuality, 0);
	// The count runs on from the first Apply: one save for each of the two batches.
	EXPECT_EQ(EngineTesting::GetGameUserSettingsCallCounts().SaveSettings, 2);
	FString Read;
	// Asks the binding directly instead of looking at the model's entry, so the answer comes from
	// the applied levels: shadow 2 against texture 0 has no common level.
	ASSERT_TRUE(Overall->GetBinding()->CallReadValue(Model->MakeContext(), Read));
	EXPECT_EQ(Read, "Custom");
	Model->Shutdown();
}

TEST_F(FQualityBindingsTest, AutoDetectProposesTheBenchmarksLevelsAndTheNearestResolutionPreset)
{
	GConfig->SetArray("ResolutionQuality", "ResolutionPresets",
		{"(Name=\"Performance\",ResolutionQuality=50)", "(Name=\"Balanced\",ResolutionQuality=58)", "(Name=\"Native\",ResolutionQuality=100)"},
		GScalabilityIni);
	UNorvaSettingAction* Detect = Collection.AddAction("Test.Quality.Detect");
	UNorvaSettingAutoDetectBinding* DetectBinding = Bind<UNorvaSettingAutoDetectBinding>(Detect);
	UNorvaSettingChoice* Overall = AddOverall("Test.Quality.Overall");
	UNorvaSettingChoice* ShadowA = AddGroup("Test.Quality.ShadowA", ENorvaSettingsScalabilityGroup::Shadow);
	UNorvaSettingChoice* ShadowB = AddGroup("Test.Quality.ShadowB", ENorvaSettingsScalabilityGroup::Shadow);
	UNorvaSettingChoice* Texture = AddGroup("Test.Quality.Texture", ENorvaSettingsScalabilityGroup::Texture);
	UNorvaSettingChoice* Scale = Collection.AddChoice("Test.Quality.Scale", {}, ENorvaSettingApplyMode::OnApply);
	Scale->bOptionsFromBinding = true;
	Bind<UNorvaSettingResolutionScaleBinding>(Scale);
	StartEngine();
	// Every group starts at 3, a level the benchmark below never returns, so any proposal that
	// reached the engine too early would be visible.
	Scalability::SetQualityLevels(AllAt(3));
	TUniquePtr<FNorvaSettingsModel> Model = LoadModel();

	// Shadow at 0 and the rest at 1 leave no common level. For the scale, 71 is 13 away from 58,
	// 21 from 50 and 29 from 100, so the "Balanced" preset is nearest.
	Scalability::FQualityLevels Measured = AllAt(1, 71.0f);
	Measured.ShadowQuality = 0;
	EngineTesting::SetBenchmarkResult(Measured);
	// Above the accepted range: the benchmark is expected to run with 10.
	DetectBinding->WorkScale = 25;
	// Running the action fills in the proposals as pending values, which the entries show at once
	// while the engine keeps its levels.
	ASSERT_TRUE(Model->ExecuteAction(Detect));
	EXPECT_EQ(EngineTesting::GetBenchmarkRunCount(), 1);
	EXPECT_EQ(EngineTesting::GetLastBenchmarkWorkScale(), 10u);
	EXPECT_EQ(EntryOf(*Model, ShadowA).Value, "Low");
	EXPECT_EQ(EntryOf(*Model, ShadowB).Value, "Low") << "two settings of one group get the same proposal";
	EXPECT_EQ(EntryOf(*Model, Texture).Value, "Medium");
	EXPECT_EQ(EntryOf(*Model, Scale).Value, "Balanced") << "71 % is nearest the 58 % preset";
	EXPECT_EQ(Scalability::GetQualityLevels(), AllAt(3)) << "proposals wait for Apply";
	TMap<FGameplayTag, FString> Proposals;
	// Calls the binding directly to see the raw proposals, including the one for the overall
	// setting.
	DetectBinding->CallProposeValues(Model->MakeContext(), {Overall, ShadowA}, Proposals);
	EXPECT_EQ(Proposals.FindOrAdd(Overall->Tag), "Custom") << "the benchmark's groups differ";

	// The common level; a work scale below 1; no resolution proposal when switched off.
	Model->DiscardPendingChanges();
	EngineTesting::SetBenchmarkResult(AllAt(2, 100.0f));
	// Below the accepted range: the benchmark is expected to run with 1.
	DetectBinding->WorkScale = 0;
	DetectBinding->bProposeResolutionScale = false;
	Proposals.Empty();
	// Three settings are passed but one proposal is expected: the scale is switched off, and the
	// action itself has no value to propose.
	DetectBinding->CallProposeValues(Model->MakeContext(), {Overall, Scale, Detect}, Proposals);
	EXPECT_EQ(EngineTesting::GetLastBenchmarkWorkScale(), 1u);
	ASSERT_EQ(Proposals.Num(), 1u);
	EXPECT_EQ(Proposals.FindOrAdd(Overall->Tag), "High");

	// Without presets, or a benchmark with no resolution quality, the scale is not proposed.
	DetectBinding->bProposeResolutionScale = true;
	EngineTesting::SetBenchmarkResult(AllAt(2, 0.0f));
	// Cleared because the map still holds the proposal for the overall setting from the call
	// before.
	Proposals.Empty();
	DetectBinding->CallProposeValues(Model->MakeContext(), {Scale}, Proposals);
	EXPECT_TRUE(Proposals.IsEmpty());
	GConfig->SetArray("ResolutionQuality", "ResolutionPresets", {}, GScalabilityIni);
	// 80 is a usable resolution quality, so only the empty preset list can explain the missing
	// proposal.
	EngineTesting::SetBenchmarkResult(AllAt(2, 80.0f));
	DetectBinding->CallProposeValues(Model->MakeContext(), {Scale}, Proposals);
	EXPECT_TRUE(Proposals.IsEmpty());

	// Hidden where nothing renders.
	EXPECT_TRUE(DetectBinding->CallIsSupported(Model->MakeContext()));
	FRHIFacts::SetInterfaceType(ERHIInterfaceType::Null);
	EXPECT_FALSE(DetectBinding->CallIsSupported(Model->MakeContext()));
	// Back to a rendering interface first, so the next check fails on the uninitialized RHI alone.
	FRHIFacts::SetInterfaceType(ERHIInterfaceType::D3D12);
	GIsRHIInitialized = false;
	EXPECT_FALSE(DetectBinding->CallIsSupported(Model->MakeContext()));
	// This is an engine global, so it has to be restored before the test ends.
	GIsRHIInitialized = true;
	Model->Shutdown();
}

TEST_F(FQualityBindingsTest, AntiAliasingHasNoEffectWhileATemporalVendorUpscalerIsActive)
{
	UNorvaSettingChoice* Upscaler = Collection.AddChoice("Test.Quality.Upscaler", {"Default", "DLSS", "NIS"}, ENorvaSettingApplyMode::OnApply);
	Bind<UNorvaSettingUpscalerBinding>(Upscaler);
	UNorvaSettingChoice* AntiAliasing = AddGroup("Test.Quality.AntiAliasing", ENorvaSettingsScalabilityGroup::AntiAliasing);
	UNorvaSettingChoice* Shadow = AddGroup("Test.Quality.Shadow", ENorvaSettingsScalabilityGroup::Shadow);
	StartEngine();
	// Vendor, interface and plugins are all set before the model loads, so that both upscalers can
	// be chosen when their values are set below.
	GRHIVendorId = uint32(EGpuVendorId::Nvidia);
	FRHIFacts::SetInterfaceType(ERHIInterfaceType::D3D12);
	ASSERT_TRUE(IPluginManager::Get().MountPlugin("DLSS"));
	ASSERT_TRUE(IPluginManager::Get().MountPlugin("NIS"));
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel();
	Model->Load();

	// Builds a fresh context on each call so the facts follow the model's current values. The
	// value passed is fixed at "High", since the fact depends on the upscaler and not on the
	// anti-aliasing level.
	auto FactsOf = [&](UNorvaSetting* Setting) {
		TArray<FNorvaSettingFact> Facts;
		Setting->GetBinding()->CallGetFacts(Model->MakeContext(), "High", Facts);
		TArray<FString> Texts;
		for (const FNorvaSettingFact& Fact : Facts)
		{
			EXPECT_EQ(Fact.Style, ENorvaSettingFactStyle::Plain);
			Texts.Add(Fact.Text.ToString());
		}
		return Texts;
	};
	ASSERT_TRUE(Model->SetValue(Upscaler, "Default"));
	EXPECT_TRUE(FactsOf(AntiAliasing).IsEmpty());
	// Set but never applied: the fact already follows the pending choice, so the player sees it
	// before pressing Apply.
	ASSERT_TRUE(Model->SetValue(Upscaler, "DLSS"));
	EXPECT_EQ(FactsOf(AntiAliasing), (TArray<FString>{"No effect while NVIDIA DLSS is the Upscaler."}));
	// The same binding class on another group stays silent, so the fact is tied to the
	// anti-aliasing group.
	EXPECT_TRUE(FactsOf(Shadow).IsEmpty());
	ASSERT_TRUE(Model->SetValue(Upscaler, "NIS"));
	EXPECT_TRUE(FactsOf(AntiAliasing).IsEmpty()) << "a spatial upscaler leaves the temporal slot to anti-aliasing";
	Model->Shutdown();
}
