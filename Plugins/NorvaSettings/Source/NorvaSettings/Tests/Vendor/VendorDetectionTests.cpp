// Vendor profiles and their detection against the engine layer's vendor
// stand-ins: the built-in table, the status of each feature with its exact
// reason, support functions found and called by reflection, the swap-chain
// contest and the setup problems about the profiles.

#include "Support/SettingsModelTestFixture.h"

#include "CoreGlobals.h"
#include "HAL/IConsoleManager.h"
#include "Interfaces/IPluginManager.h"
#include "Vendor/LatencyFeatureFakes.h"
#include "Bindings/NorvaSettingBindingClasses.h"
#include "Definitions/NorvaSettingsValueText.h"
#include "RHI.h"
#include "RHIFacts.h"
#include "TestSupport/EngineTestState.h"
#include "Vendor/NorvaSettingsVendorDetection.h"
#include "Vendor/VendorProbeLibrary.h"
#include "VendorStandIns.h"

#include <thread>

// Static data member of the probe library, defined once here. It outlives each test, so TearDown
// sets it back to true after the test that makes the probe answer false.
bool UVendorProbeLibrary::bSupported = true;

namespace
{
/** Stands for a probe plug-in's enable variable. */
TAutoConsoleVariable<int32> CVarVendorProbe(TEXT("norva.test.vendorprobe"), 1, TEXT("Enables the vendor probe of the detection tests."));

using EState = ENorvaSettingsVendorState;
using FProfile = FNorvaSettingsVendorProfile;

// Returns a reference into the shared built-in table, so a test that alters a profile must copy it
// first. An unknown Id fails the test but still yields an empty profile, which keeps the caller
// from dereferencing null.
const FProfile& BuiltIn(const char* Id)
{
	const FProfile* Profile = NorvaSettings::FindVendorProfile(NorvaSettings::GetBuiltInVendorProfiles(), FName(Id));
	EXPECT_NE(Profile, nullptr) << Id;
	// Static, so the reference handed out on a miss stays valid after the return.
	static const FProfile Empty;
	return Profile ? *Profile : Empty;
}

// Sets a variable with the console's priority, so a value that came from a configuration file
// cannot outrank it.
void SetVariable(const char* Name, const char* Value)
{
	IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Name);
	// ASSERT returns from this helper only. The calling test is marked failed but carries on with
	// its next statement.
	ASSERT_NE(Variable, nullptr) << Name;
	Variable->Set(Value, ECVF_SetByConsole);
}

/** The machine and plug-ins of one row of a status table. */
struct FMachine
{
	// The defaults describe an NVIDIA card on D3D12 with nothing mounted, which is what FMachine{}
	// means in the tables. The AntiLag2 row without a plug-in relies on it: the card is wrong for
	// that profile too, yet MissingPlugin is expected, so the missing plug-in must be reported
	// before the card.
	uint32 Vendor = uint32(EGpuVendorId::Nvidia);
	ERHIInterfaceType Interface = ERHIInterfaceType::D3D12;
	TArray<FString> Plugins;
};

struct FStatusRow
{
	const char* Label;
	FMachine Machine;
	// A function, not a value: RunTable calls it once the row's machine is in place, and a row can
	// return an altered copy without touching the shared table.
	TFunction<FProfile()> Profile;
	EState State;
	// The whole text, compared exactly. It is empty in the Available and MissingPlugin rows.
	FString Reason;
};
} // namespace

// Adds vendor state to the settings-model fixture: Use puts a machine in place, and RunTable runs
// status rows against it. Card, interface, plug-ins and variables are process-wide, so tests of
// this class cannot share a process in parallel.
class FVendorDetectionTest : public FSettingsModelTest
{
protected:
	// The base comes first here and last in TearDown, so the project exists for as long as
	// plug-ins and engine state are being changed.
	void SetUp() override
	{
		FSettingsModelTest::SetUp();
		EngineTestState::Reset();
	}

	// Tests change GIsEditor, GRHIVendorId, console variables and mounts without putting them back
	// themselves; the cleaning up between two tests happens here.
	void TearDown() override
	{
		IPluginManager::Get().UnmountAllPlugins();
		// A limit of 1 is what the tests start from; the frame generation mode test raises it to
		// 3.
		NorvaVendorStandIns::SetMaxFramesToGenerate(1);
		UVendorProbeLibrary::bSupported = true;
		EngineTestState::Reset();
		FSettingsModelTest::TearDown();
	}

	/** The project's engine configuration, read afresh (plug-ins read [SystemSettings] when they mount). */
	void UseEngineConfig(const FString& Text)
	{
		// The file must be written before the reload that picks it up. A test that wants a plug-in
		// to see the text has to call this before Use.
		Project->WriteFile("Project/Config/DefaultEngine.ini", Text);
		Project->ReloadConfig();
	}

	/** Unmounts everything, then sets the machine facts and mounts the row's plug-ins (in that order, as at start). */
	static void Use(const FMachine& Machine)
	{
		// Clears the previous row's plug-ins, so that a row's result depends on its own list
		// alone.
		IPluginManager::Get().UnmountAllPlugins();
		GRHIVendorId = Machine.Vendor;
		FRHIFacts::SetInterfaceType(Machine.Interface);
		for (const FString& Plugin : Machine.Plugins)
		{
			// EXPECT, so one plug-in that fails to mount is named and the remaining ones are still
			// tried.
			EXPECT_TRUE(IPluginManager::Get().MountPlugin(Plugin)) << Plugin;
		}
	}

	// Runs each row in three steps: machine, profile, check. Check is a plain function pointer, so
	// the upscaler, denoiser, frame generation and latency checks share this loop. The last row's
	// machine stays in place afterwards, so a test that goes on after its table calls Use again.
	static void RunTable(const TArray<FStatusRow>& Rows, FNorvaSettingsVendorStatus (*Check)(const FProfile&))
	{
		for (const FStatusRow& Row : Rows)
		{
			Use(Row.Machine);
			const FNorvaSettingsVendorStatus Status = Check(Row.Profile());
			// EXPECT with the row's label, so a failing row is identified and does not hide the
			// rows after it.
			EXPECT_EQ(Status.State, Row.State) << Row.Label;
			EXPECT_EQ(Status.Reason, Row.Reason) << Row.Label;
		}
	}
};

// ---------------------------------------------------------------------------
// The built-in table

TEST_F(FVendorDetectionTest, BuiltInTableIsBuiltOnceUnderConcurrentFirstUse)
{
	// One slot per thread, sized before any thread starts. The array never grows while they run,
	// so each thread writes its own element without a lock.
	TArray<const TArray<FProfile>*> Seen(8, nullptr);
	{
		TArray<std::thread> Threads;
		for (int32 Index = 0; Index < Seen.Num(); ++Index)
		{
			// Index is captured by value because the loop changes it while the thread may still be
			// starting; Seen is captured by reference because the slots must be filled in place.
			Threads.Emplace([&Seen, Index] { Seen[Index] = &NorvaSettings::GetBuiltInVendorProfiles(); });
		}
		for (std::thread& Thread : Threads)
		{
			// Joining makes the threads' writes visible to the loop below. A std::thread destroyed
			// while still joinable would end the process.
			Thread.join();
		}
	}
	for (const TArray<FProfile>* Table : Seen)
	{
		// Compares addresses, not contents: a second table with equal profiles would fail here.
		EXPECT_EQ(Table, &NorvaSettings::GetBuiltInVendorProfiles());
	}
	TArray<FString> Ids;
	for (const FProfile& Profile : NorvaSettings::GetBuiltInVendorProfiles())
	{
		Ids.Add(Profile.Id.ToString());
	}
	// The order counts as well as the Ids. Searches return the first match, as when DLSS is found
	// before FSR further down.
	EXPECT_EQ(Ids, TArray<FString>({"DLSS", "FSR", "XeSS", "NIS", "Reflex", "AntiLag2"}));
}

TEST_F(FVendorDetectionTest, FindQualityFallsBackToQualityThenTheFirst)
{
	// The lower-case spelling is deliberate: Ids are names, and names compare ignoring case.
	const FNorvaSettingsVendorQuality* Balanced = BuiltIn("DLSS").FindQuality(FName("balanced"));
	ASSERT_NE(Balanced, nullptr);
	EXPECT_FLOAT_EQ(Balanced->ScreenPercentage, 58.0f);
	// An unknown Id does not give null: the profile's "Quality" entry, at 66.67 percent, is used
	// instead.
	const FNorvaSettingsVendorQuality* Fallback = BuiltIn("DLSS").FindQuality(FName("Unknown"));
	ASSERT_NE(Fallback, nullptr);
	EXPECT_EQ(Fallback->Id, FName("Quality"));
	EXPECT_FLOAT_EQ(Fallback->ScreenPercentage, 66.67f);

	// A copy, so the removal below leaves the built-in table whole. Once entry 1 is gone no
	// "Quality" entry remains, and the search falls through to the first one, UltraQuality.
	FProfile NoQualityEntry = BuiltIn("NIS");
	NoQualityEntry.Upscaler.Qualities.RemoveAt(1);
	EXPECT_EQ(NoQualityEntry.FindQuality(FName("Unknown"))->Id, FName("UltraQuality"));
	// Reflex has no quality to fall back to, so the result is null and a caller has to check for
	// it.
	EXPECT_EQ(BuiltIn("Reflex").FindQuality(FName("Quality")), nullptr);
}

TEST_F(FVendorDetectionTest, ACollectionsOwnProfilesReplaceTheBuiltInTable)
{
	// Two settings in one collection, each with its own binding. Profiles are later given to the
	// first binding but looked up through the second, which shows that the search covers the
	// collection.
	UNorvaSettingChoice* Upscaler = Collection.Add<UNorvaSettingChoice>("Test.Vendor.Upscaler", ENorvaSettingApplyMode::OnApply,
		ENorvaSettingScope::Shared, 0, false);
	UNorvaSettingUpscalerBinding* UpscalerBinding = NewObject<UNorvaSettingUpscalerBinding>(Upscaler, UNorvaSettingUpscalerBinding::StaticClass(), FName("Binding"));
	Upscaler->SetBinding(UpscalerBinding);
	UNorvaSettingToggle* Other = Collection.Add<UNorvaSettingToggle>("Test.Vendor.Latency", ENorvaSettingApplyMode::OnApply,
		ENorvaSettingScope::Shared, 0, false);
	UNorvaSettingUpscalerBinding* OtherBinding = NewObject<UNorvaSettingUpscalerBinding>(Other, UNorvaSettingUpscalerBinding::StaticClass(), FName("Binding"));
	Other->SetBinding(OtherBinding);

	// The addresses must match, so the fallback is the built-in table itself and not a copy. Its
	// owner is then the collection, as no setting supplies the profiles.
	EXPECT_EQ(&NorvaSettings::GetVendorProfiles(OtherBinding), &NorvaSettings::GetBuiltInVendorProfiles()) << "empty lists fall back";
	EXPECT_EQ(NorvaSettings::GetVendorProfileOwner(OtherBinding), Collection.Get());

	// One filled list is enough to replace the whole table for the other binding too. The owner
	// becomes the setting whose binding holds the list.
	UpscalerBinding->Profiles = {BuiltIn("FSR")};
	EXPECT_EQ(&NorvaSettings::GetVendorProfiles(OtherBinding), &UpscalerBinding->Profiles);
	EXPECT_EQ(NorvaSettings::GetVendorProfileOwner(OtherBinding), Upscaler);
	EXPECT_EQ(&NorvaSettings::GetVendorProfiles(nullptr), &NorvaSettings::GetBuiltInVendorProfiles());
}

TEST_F(FVendorDetectionTest, ActiveUpscalerIsTheChosenProfileWhenAvailable)
{
	// "Default" is a valid option but no profile's Id, which gives the case of a choice that names
	// no upscaler.
	UNorvaSettingChoice* Upscaler = Collection.AddChoice("Test.Vendor.ActiveUpscaler", {"Default", "DLSS", "FSR"}, ENorvaSettingApplyMode::OnApply);
	UNorvaSettingUpscalerBinding* Binding = NewObject<UNorvaSettingUpscalerBinding>(Upscaler, UNorvaSettingUpscalerBinding::StaticClass(), FName("Binding"));
	Upscaler->SetBinding(Binding);
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel();
	Model->Load();
	// The machine is set only after the model has loaded, as availability is judged at each lookup
	// and not at load.
	Use(FMachine{uint32(EGpuVendorId::Nvidia), ERHIInterfaceType::D3D12, {"DLSS", "FSR"}});

	// Sets the value and then asks with a context made afterwards. The setting applies on request
	// and nothing here applies it, so the lookup sees a pending value only.
	auto ActiveId = [&](const char* Value) {
		EXPECT_TRUE(Model->SetValue(Upscaler, Value)) << Value;
		const FNorvaSettingsVendorProfile* Active = NorvaSettings::FindActiveUpscalerProfile(Binding, Model->MakeContext());
		return Active ? Active->Id.ToString() : FString("<none>");
	};
	EXPECT_EQ(ActiveId("FSR"), "FSR") << "the pending value counts";
	EXPECT_EQ(ActiveId("DLSS"), "DLSS");
	EXPECT_EQ(ActiveId("Default"), "<none>") << "no profile of that Id";
	EXPECT_EQ(NorvaSettings::FindActiveUpscalerProfile(Binding, FNorvaSettingContext()), nullptr) << "no model behind the context";

	// Changes the card alone and leaves both plug-ins mounted, so DLSS remains installed but no
	// longer meets its requirement.
	GRHIVendorId = uint32(EGpuVendorId::Amd);
	EXPECT_EQ(ActiveId("DLSS"), "<none>") << "chosen but not available on this card";
	// The two searches differ on this machine: the available one passes over DLSS and gives FSR,
	// while the installed one ignores the card and stops at DLSS, the earlier of the two in the
	// table.
	EXPECT_EQ(NorvaSettings::FindAvailableUpscalerProfile(NorvaSettings::GetVendorProfiles(Binding))->Id, FName("FSR"));
	EXPECT_EQ(NorvaSettings::FindInstalledUpscalerProfile(NorvaSettings::GetVendorProfiles(Binding))->Id, FName("DLSS"));
	Model->Shutdown();
}

// ---------------------------------------------------------------------------
// Status of each feature

TEST_F(FVendorDetectionTest, UpscalerStatus)
{
	// This machine and the next differ in the card only, so different results for DLSS can come
	// from nothing else.
	const FMachine Nvidia{uint32(EGpuVendorId::Nvidia), ERHIInterfaceType::D3D12, {"DLSS", "FSR", "XeSS", "NIS"}};
	const FMachine Amd{uint32(EGpuVendorId::Amd), ERHIInterfaceType::D3D12, {"DLSS", "FSR", "XeSS", "NIS"}};
	const FMachine Vulkan{uint32(EGpuVendorId::Amd), ERHIInterfaceType::Vulkan, {"FSR", "XeSS"}};
	const FMachine Headless{uint32(EGpuVendorId::Amd), ERHIInterfaceType::Hidden, {"FSR", "NIS"}};
	// Makes a row's profile function from an Id. The inner lambda copies the pointer, because it
	// runs later in RunTable, when this call has long returned.
	auto Profile = [](const char* Id) { return [Id] { return BuiltIn(Id); }; };
	RunTable({
		{"no plug-in", FMachine{}, Profile("DLSS"), EState::MissingPlugin, ""},
		{"a quality variable the plug-in lacks", Nvidia, [] {
			// Copies the profile, so the made-up variable exists in this row alone. The plug-in is
			// mounted, which makes the result MissingPieces and not MissingPlugin.
			FProfile P = BuiltIn("XeSS");
			P.Upscaler.QualityVariable = "r.XeSS.QualityLevel";
			return P;
		}, EState::MissingPieces, "the profile names r.XeSS.QualityLevel, which this engine does not have"},
		{"the wrong card", Amd, Profile("DLSS"), EState::RequirementNotMet, "the graphics card is not NVIDIA"},
		{"the wrong rendering interface", Vulkan, Profile("FSR"), EState::RequirementNotMet, "it runs on D3D12, not on Vulkan"},
		{"no rendering interface", Headless, Profile("FSR"), EState::RequirementNotMet, "it runs on D3D12, not on no rendering interface"},
		{"a support variable below the minimum", Vulkan, Profile("XeSS"), EState::RequirementNotMet, "r.XeSS.Supported is 0"},
		{"a support function saying no", Headless, Profile("NIS"), EState::RequirementNotMet, "IsNISSupported returned false"},
		{"available", Nvidia, Profile("DLSS"), EState::Available, ""},
		{"available through a support variable", Amd, Profile("XeSS"), EState::Available, ""},
	}, &NorvaSettings::CheckVendorUpscaler);
}

TEST_F(FVendorDetectionTest, DenoiserStatus)
{
	auto DLSS = [] { return BuiltIn("DLSS"); };
	RunTable({
		{"no plug-in", FMachine{}, DLSS, EState::MissingPlugin, ""},
		{"a profile without a denoiser", FMachine{uint32(EGpuVendorId::Amd), ERHIInterfaceType::D3D12, {"FSR"}}, [] { return BuiltIn("FSR"); },
			EState::MissingPlugin, ""},
		{"a support class the plug-in lacks", FMachine{uint32(EGpuVendorId::Nvidia), ERHIInterfaceType::D3D12, {"DLSS"}}, [] {
			FProfile P = BuiltIn("DLSS");
			// Only the class is replaced. The reason joins it by a colon to the function the
			// profile already names.
			P.Denoiser.Check.SupportClass = "/Script/DLSSBlueprint.DLSSRRLibrary";
			return P;
		}, EState::MissingPieces, "the profile names /Script/DLSSBlueprint.DLSSRRLibrary:IsDLSSRRSupported, which this engine does not have"},
		{"Direct3D 11", FMachine{uint32(EGpuVendorId::Nvidia), ERHIInterfaceType::D3D11, {"DLSS"}}, DLSS, EState::RequirementNotMet,
			"it runs on D3D12, not on D3D11"},
		{"available", FMachine{uint32(EGpuVendorId::Nvidia), ERHIInterfaceType::D3D12, {"DLSS"}}, DLSS, EState::Available, ""},
	}, &NorvaSettings::CheckVendorDenoiser);
}

TEST_F(FVendorDetectionTest, FrameGenerationStatus)
{
	// Mounts both plug-ins but no configuration sets the XeSS line, so the same machine serves the
	// available row and the one with the missing line.
	const FMachine Nvidia{uint32(EGpuVendorId::Nvidia), ERHIInterfaceType::D3D12, {"StreamlineDLSSG", "XeSS"}};
	auto Profile = [](const char* Id) { return [Id] { return BuiltIn(Id); }; };
	RunTable({
		{"no plug-in", FMachine{}, Profile("DLSS"), EState::MissingPlugin, ""},
		{"a mode argument the support function does not know", Nvidia, [] {
			// Breaks two different modes: the argument of the one at index 1 and a variable of the
			// one at index 2. The reason must list both, in mode order, with the argument in
			// brackets after its function.
			FProfile P = BuiltIn("DLSS");
			P.FrameGeneration.Modes[1].Check.SupportArgument = "On7X";
			P.FrameGeneration.Modes[2].Variables.Add({"r.Streamline.DLSSG.Pacing", "1"});
			return P;
		}, EState::MissingPieces,
			"the profile names /Script/StreamlineDLSSGBlueprint.StreamlineLibraryDLSSG:IsDLSSGModeSupported(On7X), r.Streamline.DLSSG.Pacing, "
			"which this engine does not have"},
		{"the configuration line is missing", Nvidia, Profile("XeSS"), EState::MissingConfigLine,
			"[SystemSettings] r.XeFG.OverrideSwapChain=1 is missing from the engine configuration"},
		{"the wrong card", FMachine{uint32(EGpuVendorId::Amd), ERHIInterfaceType::D3D12, {"StreamlineDLSSG"}}, Profile("DLSS"),
			EState::RequirementNotMet, "the graphics card is not NVIDIA"},
		{"available", Nvidia, Profile("DLSS"), EState::Available, ""},
	}, &NorvaSettings::CheckVendorFrameGeneration);

	// The line counts once the variable holds it, whatever the file says.
	Use(Nvidia);
	// Only the variable in memory changes here; the configuration file still lacks the line.
	SetVariable("r.XeFG.OverrideSwapChain", "1");
	EXPECT_EQ(NorvaSettings::CheckVendorFrameGeneration(BuiltIn("XeSS")).State, EState::Available);
	// The altered key names no console variable, so there is no value in memory to ask and the
	// file decides. The status also carries section and key apart from the reason text.
	const FNorvaSettingsVendorStatus Missing = [] {
		FProfile P = BuiltIn("XeSS");
		P.FrameGeneration.ConfigLines[0].Key = "r.XeFG.NotAVariable";
		return NorvaSettings::CheckVendorFrameGeneration(P);
	}();
	EXPECT_EQ(Missing.State, EState::MissingConfigLine);
	EXPECT_EQ(Missing.ConfigSection, "SystemSettings");
	EXPECT_EQ(Missing.ConfigKey, "r.XeFG.NotAVariable");
	// Writes the line and reloads without mounting anything again. The same altered profile,
	// missing its line a moment ago, now passes.
	UseEngineConfig("[SystemSettings]\nr.XeFG.NotAVariable=1\n");
	EXPECT_EQ(NorvaSettings::CheckVendorFrameGeneration([] {
		FProfile P = BuiltIn("XeSS");
		P.FrameGeneration.ConfigLines[0].Key = "r.XeFG.NotAVariable";
		return P;
	}()).State, EState::Available) << "a key that is no variable is read from the file";
}

TEST_F(FVendorDetectionTest, LatencyStatus)
{
	// Both latency plug-ins are mounted on both machines, so in the rows with unaltered profiles
	// the card alone decides.
	const FMachine Amd{uint32(EGpuVendorId::Amd), ERHIInterfaceType::D3D12, {"AntiLag2", "StreamlineReflex"}};
	const FMachine Nvidia{uint32(EGpuVendorId::Nvidia), ERHIInterfaceType::D3D12, {"AntiLag2", "StreamlineReflex"}};
	auto Profile = [](const char* Id) { return [Id] { return BuiltIn(Id); }; };
	RunTable({
		{"no plug-in", FMachine{}, Profile("AntiLag2"), EState::MissingPlugin, ""},
		{"no engine interfaces", FMachine{}, Profile("Reflex"), EState::MissingPlugin, ""},
		{"a boost variable the plug-in lacks", Nvidia, [] {
			FProfile P = BuiltIn("DLSS");
			P.Latency.BoostVariables.Add({"t.Streamline.Reflex.Boost", "1"});
			return P;
		}, EState::MissingPieces, "the profile names t.Streamline.Reflex.Boost, which this engine does not have"},
		{"the wrong card", Nvidia, Profile("AntiLag2"), EState::RequirementNotMet, "the graphics card is not AMD"},
		{"interfaces on the wrong card", Amd, Profile("Reflex"), EState::RequirementNotMet, "the graphics card is not NVIDIA"},
		{"available", Amd, Profile("AntiLag2"), EState::Available, ""},
		{"available through the engine interfaces", Nvidia, Profile("Reflex"), EState::Available, ""},
		{"available through variables", Nvidia, Profile("DLSS"), EState::Available, ""},
	}, &NorvaSettings::CheckVendorLatency);

	// The check passes on this card but the interfaces themselves say no.
	Use(FMachine{});
	// No plug-in is mounted, so these fakes are what the check finds. The marker keeps its default
	// of available: a single interface that says no is enough to fail.
	FFakeTickRateHandler Handler;
	Handler.bAvailable = false;
	FFakeLatencyMarker Marker;
	// The registrations are declared after the fakes and therefore destroyed before them, so the
	// engine's list never holds a pointer to a dead object.
	const FScopedModularFeature HandlerFeature(IMaxTickRateHandlerModule::GetModularFeatureName(), &Handler);
	const FScopedModularFeature MarkerFeature(ILatencyMarkerModule::GetModularFeatureName(), &Marker);
	const FNorvaSettingsVendorStatus Status = NorvaSettings::CheckVendorLatency(BuiltIn("Reflex"));
	EXPECT_EQ(Status.State, EState::RequirementNotMet);
	EXPECT_EQ(Status.Reason, "the engine's latency interfaces report that they cannot run here");
	// In the editor a check that does not run there skips the queries.
	GIsEditor = true;
	// The handler still reports unavailable, so this result shows that its answer was not used.
	EXPECT_EQ(NorvaSettings::CheckVendorLatency(BuiltIn("Reflex")).State, EState::Available);
}

// ---------------------------------------------------------------------------
// Support functions

TEST_F(FVendorDetectionTest, SupportFunctionsMustBeStaticBoolWithTheRightArgument)
{
	struct FCase
	{
		const char* Class;
		const char* Function;
		const char* Argument;
		// Whether a function with a fitting signature exists; bMet below is what evaluating the
		// check gives. "Low" separates the two: the function is found and called, but answers
		// false.
		bool bFound;
		bool bMet;
	};
	// Object path of a native class: module, then the class name without its U prefix.
	const char* const Probe = "/Script/NorvaSettingsTests.VendorProbeLibrary";
	// Functions that are not static, do not return bool or take a number are treated as absent, as
	// are a missing argument and a superfluous one. An enumerator is given by its short name in
	// any case, so "high" works but "EVendorProbeMode::High" does not, and the enum's _MAX entry
	// is refused.
	const TArray<FCase> Cases = {
		{Probe, "IsProbeSupported", "", true, true},
		{Probe, "IsMemberSupported", "", false, false},
		{Probe, "CountSupported", "", false, false},
		{Probe, "TakesNumber", "", false, false},
		{Probe, "TakesNumber", "Low", false, false},
		{Probe, "IsProbeSupported", "Low", false, false},
		{Probe, "IsModeSupported", "", false, false},
		{Probe, "IsModeSupported", "Medium", false, false},
		{Probe, "IsModeSupported", "EVendorProbeMode_MAX", false, false},
		{Probe, "IsModeSupported", "Low", true, false},
		{Probe, "IsModeSupported", "High", true, true},
		{Probe, "IsModeSupported", "high", true, true},
		{Probe, "IsModeSupported", "EVendorProbeMode::High", false, false},
		{Probe, "NoSuchFunction", "", false, false},
		{"/Script/NorvaSettingsTests.NoSuchLibrary", "IsProbeSupported", "", false, false},
		{"VendorProbeLibrary", "IsProbeSupported", "", false, false},
		{"/Script/NorvaSettingsTests:VendorProbeLibrary", "IsProbeSupported", "", false, false},
	};
	for (const FCase& Case : Cases)
	{
		FProfile P;
		// This file's own variable makes the upscaler count as installed without a plug-in. The
		// support function is then the only piece that can be missing.
		P.Upscaler.EnableVariable = "norva.test.vendorprobe";
		P.Upscaler.Check.SupportClass = Case.Class;
		P.Upscaler.Check.SupportFunction = FName(Case.Function);
		P.Upscaler.Check.SupportArgument = Case.Argument;
		const FNorvaSettingsVendorStatus Status = NorvaSettings::CheckVendorUpscaler(P);
		const FString Label = FString(Case.Class) + ":" + Case.Function + "(" + Case.Argument + ")";
		// Any state except MissingPieces counts as found, because a function that exists may still
		// answer false.
		EXPECT_EQ(Status.State != EState::MissingPieces, Case.bFound) << Label;
		FString Reason;
		EXPECT_EQ(NorvaSettings::EvaluateVendorCheck(P.Upscaler.Check, &Reason), Case.bMet) << Label;
		if (!Case.bMet)
		{
			// A non-empty argument appears in brackets, as in "IsModeSupported(Low) returned
			// false"; without one the text is "NoSuchFunction returned false". A function that was
			// not found reads the same as one that said no.
			EXPECT_EQ(Reason, *Case.Argument ? FString(Case.Function) + "(" + Case.Argument + ") returned false" : FString(Case.Function) + " returned false")
				<< Label;
		}
	}
	// The same function answered true in the loop above, so a remembered answer would fail the
	// expectation below.
	UVendorProbeLibrary::bSupported = false;
	FNorvaSettingsVendorCheck Check;
	Check.SupportClass = Probe;
	Check.SupportFunction = FName("IsProbeSupported");
	EXPECT_FALSE(NorvaSettings::EvaluateVendorCheck(Check)) << "the answer is asked anew each time";
}

TEST_F(FVendorDetectionTest, FrameGenerationModesAskTheSupportFunctionWithTheirEnumerator)
{
	Use(FMachine{uint32(EGpuVendorId::Nvidia), ERHIInterfaceType::D3D12, {"StreamlineDLSSG"}});
	const FProfile& DLSS = BuiltIn("DLSS");
	// Gives one text per mode: its Id when the check passes, otherwise the reason. One comparison
	// then covers results, order and wording.
	auto ModesMet = [&DLSS] {
		TArray<FString> Met;
		for (const FNorvaSettingsVendorFrameGenerationMode& Mode : DLSS.FrameGeneration.Modes)
		{
			FString Reason;
			Met.Add(NorvaSettings::EvaluateVendorCheck(Mode.Check, &Reason) ? Mode.Id.ToString() : Reason);
		}
		return Met;
	};
	// With a limit of 1 generated frame only mode "2" passes, as one generated frame joins each
	// rendered one. With 3, modes up to "4" pass.
	EXPECT_EQ(ModesMet(), TArray<FString>({"2", "IsDLSSGModeSupported(On3X) returned false", "IsDLSSGModeSupported(On4X) returned false",
							  "IsDLSSGModeSupported(On5X) returned false", "IsDLSSGModeSupported(On6X) returned false"}));
	NorvaVendorStandIns::SetMaxFramesToGenerate(3);
	EXPECT_EQ(ModesMet(), TArray<FString>({"2", "3", "4", "IsDLSSGModeSupported(On5X) returned false", "IsDLSSGModeSupported(On6X) returned false"}));

	// Checks that do not run in the editor pass there once the card is right.
	GIsEditor = true;
	// Index 4 is On6X, which has just returned false. In the editor it must pass even on Vulkan,
	// as neither the interface nor the function is consulted there.
	FRHIFacts::SetInterfaceType(ERHIInterfaceType::Vulkan);
	FString Reason;
	EXPECT_TRUE(NorvaSettings::EvaluateVendorCheck(DLSS.FrameGeneration.Modes[4].Check, &Reason)) << Reason;
	// The card requirement holds in the editor too.
	GRHIVendorId = uint32(EGpuVendorId::Amd);
	EXPECT_FALSE(NorvaSettings::EvaluateVendorCheck(DLSS.FrameGeneration.Modes[4].Check));
}

TEST_F(FVendorDetectionTest, SupportVariableMinimumIsAtLeastOne)
{
	Use(FMachine{uint32(EGpuVendorId::Intel), ERHIInterfaceType::D3D12, {"XeSS"}});
	FNorvaSettingsVendorCheck Check;
	Check.SupportVariable = "r.XeFG.MaxInterpolatedFramesSupported";
	// The plug-in's variable holds 3, so minimums up to 3 pass, and 4 fails below because 3 is
	// less than 4.
	for (const int32 Minimum : {-3, 0, 1, 3})
	{
		Check.SupportMinimum = Minimum;
		EXPECT_TRUE(NorvaSettings::EvaluateVendorCheck(Check)) << Minimum;
	}
	Check.SupportMinimum = 4;
	FString Reason;
	EXPECT_FALSE(NorvaSettings::EvaluateVendorCheck(Check, &Reason));
	EXPECT_EQ(Reason, "r.XeFG.MaxInterpolatedFramesSupported is 3");
	SetVariable("r.XeFG.MaxInterpolatedFramesSupported", "0");
	// Compared literally, a value of 0 would meet a minimum of 0. The minimum is raised to 1, so
	// it fails.
	Check.SupportMinimum = 0;
	EXPECT_FALSE(NorvaSettings::EvaluateVendorCheck(Check)) << "0 is never support";
}

// Needs no fixture, since only the text is judged: "/Game/Sub/Asset.Asset" passes although no such
// asset is made here.
TEST(VendorObjectPathTest, ObjectPathText)
{
	const TArray<TPair<const char*, bool>> Cases = {
		{"/Script/DLSSBlueprint.DLSSLibrary", true},
		{"/Game/Sub/Asset.Asset", true},
		{"/A.B", false}, // the last "/" must come after the first character
		{"Script/DLSSBlueprint.DLSSLibrary", false},
		{"/Script/DLSSBlueprint", false},
		{"/Script/.DLSSLibrary", false},
		{"/Script/DLSSBlueprint.", false},
		{"/.B", false},
		{"/Script/DLSS Blueprint.DLSSLibrary", false},
		{"/Script/DLSSBlueprint.DLSSLibrary:Sub", false},
		{"Class'/Script/DLSSBlueprint.DLSSLibrary'", false},
		{"", false},
	};
	for (const auto& [Text, bExpected] : Cases)
	{
		EXPECT_EQ(NorvaSettings::IsObjectPathText(Text), bExpected) << Text;
	}
}

// ---------------------------------------------------------------------------
// Swap chain and setup problems

TEST_F(FVendorDetectionTest, SwapChainContestNamesTheHolderWhenAProfileListsIt)
{
	Use(FMachine{uint32(EGpuVendorId::Amd), ERHIInterfaceType::D3D12, {"FSR", "XeSS"}});
	SetVariable("r.XeFG.OverrideSwapChain", "1"); // after the mount: the XeSS stand-in registered no provider
	const TArray<FProfile>& Profiles = NorvaSettings::GetBuiltInVendorProfiles();
	const FNorvaSettingsSwapChainHolder Holder = NorvaSettings::DetectSwapChainHolder(Profiles);
	EXPECT_EQ(Holder.ProviderName, "FSRSwapchainProvider");
	ASSERT_NE(Holder.Profile, nullptr);
	// The profile is found by the provider's name, which the FSR profile lists.
	EXPECT_EQ(Holder.Profile->Id, FName("FSR"));
	// FSR may use the swap chain because it holds it. XeSS has its own switched on but did not get
	// the game's, so it may not.
	EXPECT_TRUE(NorvaSettings::IsSwapChainUsable(BuiltIn("FSR"), Holder));
	EXPECT_FALSE(NorvaSettings::IsSwapChainUsable(BuiltIn("XeSS"), Holder));
	EXPECT_FALSE(NorvaSettings::IsSwapChainUsable(BuiltIn("DLSS"), Holder)) << "its own swap chain has no variable that turns it off";

	FText Message, Fix;
	ASSERT_TRUE(NorvaSettings::DescribeSwapChainContest(Profiles, Message, Fix));
	EXPECT_EQ(Message.ToString(),
		"Norva Settings: AMD FSR, Intel XeSS each bring a frame generation with a swap chain of its own, and the engine gives the game's swap "
		"chain to only one of them. AMD FSR holds it in this game, so only its frame generation is offered.");
	EXPECT_EQ(Fix.ToString(),
		"Ship one of these plugins, or turn the others' own swap chains off (AMD FSR: [SystemSettings] r.FidelityFX.FI.OverrideSwapChainDX12=0; "
		"Intel XeSS: [SystemSettings] r.XeFG.OverrideSwapChain=0). The engine log names the plugin that holds the swap chain (\"Found a "
		"custom swapchain provider\").");
	// The second argument names a profile to leave out. With none left out FSR is the sole taker,
	// and leaving FSR out empties the list.
	const TArray<const FProfile*> Takers = NorvaSettings::FindSwapChainTakers(Profiles, nullptr);
	ASSERT_EQ(Takers.Num(), 1) << "a listed provider's profile alone";
	EXPECT_EQ(Takers[0]->Id, FName("FSR"));
	EXPECT_TRUE(NorvaSettings::FindSwapChainTakers(Profiles, Takers[0]).IsEmpty());

	NorvaSettings::ReportVendorSetupProblems(Profiles, Collection.Get());
	EXPECT_EQ(CountProblems("each bring a frame generation"), 1);
}

TEST_F(FVendorDetectionTest, SwapChainContestWithAnUnlistedProvider)
{
	// Has to precede Use: XeSS reads the line as it mounts and only then registers its provider.
	UseEngineConfig("[SystemSettings]\nr.XeFG.OverrideSwapChain=1\n");
	Use(FMachine{uint32(EGpuVendorId::Nvidia), ERHIInterfaceType::D3D12, {"XeSS", "StreamlineDLSSG"}});
	const TArray<FProfile>& Profiles = NorvaSettings::GetBuiltInVendorProfiles();
	const FNorvaSettingsSwapChainHolder Holder = NorvaSettings::DetectSwapChainHolder(Profiles);
	EXPECT_EQ(Holder.ProviderName, "XeFGSwapchainProvider");
	// A provider is registered, but no built-in profile lists its name, so the holder is known by
	// name only.
	EXPECT_EQ(Holder.Profile, nullptr);

	FText Message, Fix;
	ASSERT_TRUE(NorvaSettings::DescribeSwapChainContest(Profiles, Message, Fix));
	EXPECT_EQ(Message.ToString(),
		"Norva Settings: NVIDIA DLSS, Intel XeSS each bring a frame generation with a swap chain of its own, and the engine gives the game's "
		"swap chain to only one of them. Only that plugin's frame generation runs, although all of them are offered: no vendor profile names "
		"the plugin that holds it.");
	// Only XeSS is listed with a variable, as DLSS has none that turns its swap chain off.
	EXPECT_EQ(Fix.ToString(),
		"Ship one of these plugins, or turn the others' own swap chains off (Intel XeSS: [SystemSettings] r.XeFG.OverrideSwapChain=0). The "
		"engine log names the plugin that holds the swap chain (\"Found a custom swapchain provider\").");
	// With no profile to pin the swap chain on, both candidates count as takers, against one in
	// the test above.
	EXPECT_EQ(NorvaSettings::FindSwapChainTakers(Profiles, nullptr).Num(), 2);

	// One taker alone is no contest.
	Use(FMachine{uint32(EGpuVendorId::Nvidia), ERHIInterfaceType::D3D12, {"StreamlineDLSSG"}});
	// The XeSS line is still in the configuration, but its plug-in is no longer mounted, which
	// leaves DLSS alone.
	EXPECT_FALSE(NorvaSettings::DescribeSwapChainContest(Profiles, Message, Fix));
}

TEST_F(FVendorDetectionTest, AMissingConfigLineIsAWarningUnlessTheSwapChainWasHandedOver)
{
	const TArray<FProfile>& Profiles = NorvaSettings::GetBuiltInVendorProfiles();
	// Starts as Error, a severity neither call below should give, so Warning and Info must have
	// been written by the calls.
	FNorvaSettingsCoreSetupProblem Problem(EMessageSeverity::Error, FText(), FText());

	Use(FMachine{uint32(EGpuVendorId::Intel), ERHIInterfaceType::D3D12, {"XeSS"}});
	EXPECT_FALSE(NorvaSettings::DescribeFrameGenerationConfigProblem(Profiles, BuiltIn("FSR"), Problem));
	// ASSERT, because the texts below mean nothing unless the problem was filled in.
	ASSERT_TRUE(NorvaSettings::DescribeFrameGenerationConfigProblem(Profiles, BuiltIn("XeSS"), Problem));
	EXPECT_EQ(Problem.Severity, EMessageSeverity::Warning);
	EXPECT_EQ(Problem.Message.ToString(),
		"Intel XeSS frame generation needs [SystemSettings] r.XeFG.OverrideSwapChain=1 in Config/DefaultEngine.ini; until then it is not offered.");
	EXPECT_EQ(Problem.Fix.ToString(), "Add the line and restart the editor.");

	// The missing line is the same as before; the difference is that FSR is now there to take the
	// swap chain, which turns the warning into mere information.
	Use(FMachine{uint32(EGpuVendorId::Intel), ERHIInterfaceType::D3D12, {"XeSS", "FSR"}});
	ASSERT_TRUE(NorvaSettings::DescribeFrameGenerationConfigProblem(Profiles, BuiltIn("XeSS"), Problem));
	EXPECT_EQ(Problem.Severity, EMessageSeverity::Info);
	EXPECT_EQ(Problem.Message.ToString(),
		"Intel XeSS frame generation is not offered: its own swap chain is off, which leaves the game's swap chain to AMD FSR.");
	EXPECT_EQ(Problem.Fix.ToString(),
		"Nothing to do while that is intended. To offer Intel XeSS frame generation instead, add [SystemSettings] r.XeFG.OverrideSwapChain=1 to "
		"Config/DefaultEngine.ini, and remove the other frame generation plugins or turn their own swap chains off.");
	NorvaSettings::ReportVendorSetupProblems(Profiles, Collection.Get());
	EXPECT_EQ(CountProblems("frame generation is not offered"), 0) << "Info stays with the binding's validation";
	EXPECT_EQ(CountProblems("frame generation needs"), 0);
}

TEST_F(FVendorDetectionTest, MissingNamesAreReportedOncePerName)
{
	Use(FMachine{uint32(EGpuVendorId::Intel), ERHIInterfaceType::D3D12, {"XeSS"}});
	FProfile P = BuiltIn("XeSS");
	// The new name appears in the messages, so the counts below cannot pick up a report about the
	// built-in XeSS profile.
	P.Name = FText::FromString("Renamed XeSS");
	P.Upscaler.QualityVariable = "r.XeSS.QualityLevel";
	P.Latency.OnVariables.Add({"r.XeSS.QualityLevel", "1"}); // the same name in another feature
	const TArray<FProfile> Profiles = {P};
	NorvaSettings::ReportVendorSetupProblems(Profiles, Collection.Get());
	// Reporting twice a name that stands in two features gives four chances for the message, and
	// exactly one may be delivered.
	NorvaSettings::ReportVendorSetupProblems(Profiles, Collection.Get());
	EXPECT_EQ(CountProblems("the Renamed XeSS profile names r.XeSS.QualityLevel, which this engine does not have."), 1);
	// The missing configuration line follows the same rule: two reports, one message.
	EXPECT_EQ(CountProblems("Renamed XeSS frame generation needs [SystemSettings] r.XeFG.OverrideSwapChain=1"), 1);
}
