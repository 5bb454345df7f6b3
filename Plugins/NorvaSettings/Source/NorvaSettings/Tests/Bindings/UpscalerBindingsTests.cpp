// The upscaler, upscaling-quality and denoising bindings on the vendor
// stand-ins: the exact console variables each choice sets and releases,
// batches that write each variable once, anti-aliasing under a temporal
// upscaler, the denoiser and ray tracing, restarts against the first
// applied value, the render-size facts and the setup problems.

#include "Bindings/UpscalerBindingsTestFixture.h"

#include "Engine/GameInstance.h"

#include "GameWindowFacts.h"
#include "Definitions/NorvaSettingsValueText.h"
#include "Vendor/NorvaSettingsVendorDetection.h"

namespace
{
/** Every variable the built-in upscaler profiles and the upscaler step can touch. */
const TArray<FString> UpscalerVariables = {"r.TemporalAA.Upsampling", "r.TemporalAA.Upscaler", "r.ScreenPercentage", "r.AntiAliasingMethod",
	"r.NGX.DLSS.Enable", "r.NGX.DLSS.DenoiserMode", "r.FidelityFX.FSR.Enabled", "r.FidelityFX.FSR.QualityMode", "r.XeSS.Enabled", "r.XeSS.Quality",
	"r.NIS.Upscaling", "r.NIS.Enable"};

using FStates = TMap<FString, FString>;

/** Every variable's state: "-" unless listed. */
FStates Expect(const FStates& Set)
{
	// The walk goes over UpscalerVariables and not over Set, so a name that is missing from that
	// list is dropped here. A row that expects a new variable needs the name added to the list
	// first.
	FStates States;
	for (const FString& Name : UpscalerVariables)
	{
		// Leaving a variable out of a row and listing it as "-" give the same map. The XeSS row
		// below spells out the denoiser's "-", the others leave theirs to this line.
		auto* Found = Set.Find(Name);
		States.Add(Name, !Found ? FString("-") : *Found);
	}
	return States;
}

// The lookup result is dereferenced without a test for null, so Id has to name a built-in profile.
// Tests that want to change a profile copy the result into a local first.
const FNorvaSettingsVendorProfile& BuiltIn(const char* Id)
{
	return *NorvaSettings::FindVendorProfile(NorvaSettings::GetBuiltInVendorProfiles(), FName(Id));
}

} // namespace

// ---------------------------------------------------------------------------
// What each choice writes

TEST_F(FUpscalerBindingsTest, EachChoiceSetsAndReleasesExactlyItsVariablesOncePerBatch)
{
	struct FRow
	{
		const char* Label;
		uint32 Vendor;
		const char* Upscaler;
		const char* Quality;
		// The complete state of the listed variables, built with Expect, so a variable the row
		// does not mention is checked as well: it has to be "-".
		FStates Expected;
	};
	const uint32 Nvidia = uint32(EGpuVendorId::Nvidia);
	// FSR Balanced leaves out r.ScreenPercentage, so the row fails if that choice sets it, while
	// NIS Quality expects 66.67. The temporal upscalers expect anti-aliasing method 4 although the
	// batch ends with anti-aliasing on Default. NIS takes no temporal slot and so expects that
	// variable to be released.
	const TArray<FRow> Rows = {
		{"FSR Balanced: FSR sets the render size itself, the other vendors are off", Nvidia, "FSR", "Balanced",
			Expect({{"r.TemporalAA.Upsampling", "1"}, {"r.FidelityFX.FSR.Enabled", "1"}, {"r.FidelityFX.FSR.QualityMode", "2"},
				{"r.TemporalAA.Upscaler", "1"}, {"r.NGX.DLSS.Enable", "0"}, {"r.XeSS.Enabled", "0"}, {"r.NIS.Upscaling", "0"},
				{"r.AntiAliasingMethod", "4"}})},
		{"NIS Quality: no temporal slot, the render size from the quality", Nvidia, "NIS", "Quality",
			Expect({{"r.NIS.Upscaling", "1"}, {"r.NIS.Enable", "1"}, {"r.TemporalAA.Upsampling", "0"}, {"r.TemporalAA.Upscaler", "0"},
				{"r.ScreenPercentage", "66.67"}, {"r.NGX.DLSS.Enable", "0"}, {"r.FidelityFX.FSR.Enabled", "0"}, {"r.XeSS.Enabled", "0"}})},
		{"XeSS Ultra Quality writes its quality variable", Nvidia, "XeSS", "UltraQuality",
			Expect({{"r.TemporalAA.Upsampling", "1"}, {"r.XeSS.Enabled", "1"}, {"r.XeSS.Quality", "4"}, {"r.TemporalAA.Upscaler", "1"},
				{"r.ScreenPercentage", "66.67"}, {"r.NGX.DLSS.Enable", "0"}, {"r.FidelityFX.FSR.Enabled", "0"}, {"r.NIS.Upscaling", "0"},
				{"r.AntiAliasingMethod", "4"}, {"r.NGX.DLSS.DenoiserMode", "-"}})},
		{"an unknown quality takes the profile's Quality entry", Nvidia, "DLSS", "Unknown",
			Expect({{"r.TemporalAA.Upsampling", "1"}, {"r.NGX.DLSS.Enable", "1"}, {"r.TemporalAA.Upscaler", "1"}, {"r.ScreenPercentage", "66.67"},
				{"r.FidelityFX.FSR.Enabled", "0"}, {"r.XeSS.Enabled", "0"}, {"r.NIS.Upscaling", "0"}, {"r.AntiAliasingMethod", "4"},
				{"r.NGX.DLSS.DenoiserMode", "0"}})},
		{"Engine: the engine's own upscaler, every vendor off", Nvidia, "Engine", "Quality",
			Expect({{"r.TemporalAA.Upscaler", "0"}, {"r.NGX.DLSS.Enable", "0"}, {"r.FidelityFX.FSR.Enabled", "0"}, {"r.XeSS.Enabled", "0"},
				{"r.NIS.Upscaling", "0"}})},
		{"Default: everything released", Nvidia, "Default", "Quality", Expect({})},
		{"a saved vendor that is not available here behaves as Default", uint32(EGpuVendorId::Amd), "DLSS", "Quality", Expect({})},
	};
	// One set of settings serves the whole table. Each row then changes the machine and the
	// values, so what one row leaves behind is the ground the next one starts from.
	MakeSettings();
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Label);
		// The machine has to be in place before the first Apply of the row. In the last row the
		// card is an AMD one, which is what makes the DLSS choice unavailable there.
		Use(FMachine{Row.Vendor});
		// Start from a choice that holds many variables, so the releases show.
		Apply({{Upscaler, "FSR"}, {Quality, "Balanced"}, {Denoising, "true"}});
		{
			// The counter is created after the starting FSR batch, so those writes do not count,
			// and it lives in a block of its own so that it is gone before the second counter
			// below is made.
			FConsoleWriteCounter Counter(UpscalerVariables);
			// Five changes go in as one batch, with anti-aliasing named twice. The later value has
			// to win: with Off, the NIS row would end at 0, but it expects "-", which is what
			// Default gives.
			Apply({{Upscaler, Row.Upscaler}, {Quality, Row.Quality}, {Denoising, "false"}, {AntiAliasing, "Off"}, {AntiAliasing, "Default"}});
			for (const auto& [Name, Count] : Counter.Writes)
			{
				// The limit is at most one and not exactly one, because a variable that a choice
				// leaves alone may have no write at all.
				EXPECT_LE(Count, 1) << Name << " written more than once in one batch";
			}
		}
		FStates Actual;
		for (const FString& Name : UpscalerVariables)
		{
			Actual.Add(Name, StateOf(Name));
		}
		// Comparing whole maps also catches leftovers of the FSR start. For NIS Quality,
		// r.FidelityFX.FSR.Enabled has to go from 1 to 0, and r.FidelityFX.FSR.QualityMode from 2
		// back to "-".
		EXPECT_EQ(Actual, Row.Expected);

		FConsoleWriteCounter Again(UpscalerVariables);
		const FNorvaSettingContext Context = Model->MakeContext();
		// The step is called directly with the context of the unchanged model. It has to compare
		// its result with what the variables already hold, since writing the same values again
		// would raise the count above 0.
		NorvaSettings::ApplyUpscalerSettings(Context, NorvaSettings::GetBuiltInVendorProfiles());
		EXPECT_EQ(Again.Total(), 0) << "a second run writes nothing";
	}
}

// ---------------------------------------------------------------------------
// Anti-aliasing under the upscaler

TEST_F(FUpscalerBindingsTest, AntiAliasingFollowsTheSettingAndATemporalUpscalerOverridesIt)
{
	Use(FMachine());
	MakeSettings();
	struct FRow
	{
		const char* Upscaler;
		const char* Method;
		const char* Expected;
	};
	// Under DLSS a temporal choice stays, so TAA gives 2 and TSR gives 4, and the rest (FXAA, Off,
	// Default) turns into 4. Under NIS, Engine and Default the chosen method goes through
	// unchanged, such as SMAA as 5 or FXAA as 1. NIS with the method on Default holds nothing,
	// hence "-".
	const TArray<FRow> Rows = {
		{"DLSS", "FXAA", "4"}, {"DLSS", "TAA", "2"}, {"DLSS", "TSR", "4"}, {"DLSS", "Off", "4"}, {"DLSS", "Default", "4"},
		{"NIS", "Off", "0"}, {"NIS", "SMAA", "5"}, {"NIS", "MSAA", "3"}, {"NIS", "Default", "-"}, {"Engine", "TAA", "2"}, {"Default", "FXAA", "1"},
	};
	for (const FRow& Row : Rows)
	{
		// Denoising is switched twice within the batch that also changes the upscaler and the
		// method. The extra changes must not disturb the method that comes out.
		Apply({{Upscaler, Row.Upscaler}, {AntiAliasing, Row.Method}, {Denoising, "true"}, {Denoising, "false"}});
		// This batch changes the denoiser alone. The method is read after it, so it has to survive
		// a run in which neither the upscaler nor the anti-aliasing setting changed.
		Apply({{Denoising, "true"}});
		EXPECT_EQ(StateOf("r.AntiAliasingMethod"), Row.Expected) << Row.Upscaler << " with " << Row.Method;
	}

	// The mobile renderer has a variable of its own.
	GMaxRHIFeatureLevel = ERHIFeatureLevel::ES3_1;
	// The rule is that of the first row, where FXAA under DLSS becomes 4, but with the ES3_1
	// feature level set the result has to show up in the mobile variable.
	Apply({{Upscaler, "DLSS"}, {AntiAliasing, "FXAA"}});
	EXPECT_EQ(StateOf("r.Mobile.AntiAliasing"), "4");
}

// With no setting to name a method, the value the game already has decides. Methods 2 and 4 are
// temporal and are left alone, so the state is "-", while 1 is overridden with 4. Here "-" means
// that the framework holds nothing; the variable itself still reads 2 or 4.
TEST_F(FUpscalerBindingsTest, WithoutAnAntiAliasingSettingATemporalUpscalerKeepsTheGamesTemporalMethod)
{
	Use(FMachine());
	MakeSettings(/*bWithAntiAliasing=*/false);
	struct FRow
	{
		const char* Label;
		const char* GameMethod;
		const char* Expected;
	};
	for (const FRow& Row : TArray<FRow>{{"the game's TAA stays", "2", "-"}, {"the game's TSR stays", "4", "-"}, {"FXAA becomes TSR", "1", "4"}})
	{
		// Clears what the row before left in the variables, so that the game's value set on the
		// next line is the one the upscaler step finds.
		EngineTestState::ResetEngineVariables();
		SetAt("r.AntiAliasingMethod", Row.GameMethod, ECVF_SetByProjectSetting);
		// The row before ended on DLSS. Going through Default first makes the next line a real
		// switch to a temporal upscaler instead of the same choice again.
		Apply({{Upscaler, "Default"}});
		Apply({{Upscaler, "DLSS"}});
		EXPECT_EQ(StateOf("r.AntiAliasingMethod"), Row.Expected) << Row.Label;
	}
	// The framework's own earlier 4 is kept (a set that changes nothing); a non-temporal upscaler releases it.
	Apply({{Upscaler, "XeSS"}});
	// The last row of the loop left the game's value at 1 with the framework's 4 above it. Reading
	// that 4 as the game's own temporal method would release it here and bring 1 back under a
	// temporal upscaler.
	EXPECT_EQ(StateOf("r.AntiAliasingMethod"), "4");
	Apply({{Upscaler, "NIS"}});
	EXPECT_EQ(StateOf("r.AntiAliasingMethod"), "-");
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable("r.AntiAliasingMethod")->GetInt(), 1) << "the game's value applies again";
}

// ---------------------------------------------------------------------------
// The denoiser and ray tracing

TEST_F(FUpscalerBindingsTest, TheDenoiserRunsOnlyWithRayTracingWhereItNeedsIt)
{
	Use(FMachine());
	struct FRow
	{
		const char* Label;
		ERayTracing Hardware;
		bool bWithRayTracingSetting;
		const char* RayTracingValue;
		const char* Denoising;
		const char* Expected;
		bool bLocked;
	};
	// A 0 has two causes, and bLocked tells them apart. Without ray tracing the denoiser is held
	// at 0 and the setting is locked, even though its value is true. When the player switches the
	// denoiser off, the result is also 0, but nothing is locked.
	const TArray<FRow> Rows = {
		{"ray tracing on and chosen", ERayTracing::On, true, "true", "true", "1", false},
		{"ray tracing chosen off", ERayTracing::On, true, "false", "true", "0", true},
		{"ray tracing chosen on but the card has none", ERayTracing::Unsupported, true, "true", "true", "0", true},
		{"no ray-tracing setting, ray tracing possible", ERayTracing::OnDemand, false, "", "true", "1", false},
		{"no ray-tracing setting, ray tracing impossible", ERayTracing::Unsupported, false, "", "true", "0", true},
		{"the denoiser switched off", ERayTracing::On, true, "true", "false", "0", false},
	};
	MakeSettings(true, true);
	// The loop sets the fixture's RayTracing pointer to null for some rows, so this copy is what
	// later rows use to bring the setting back.
	UNorvaSettingToggle* WithSetting = RayTracing;
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Label);
		UseRayTracing(Row.Hardware);
		RayTracing = Row.bWithRayTracingSetting ? WithSetting : nullptr;
		// The setting object stays as it is, and taking its binding away is what makes it stop
		// being a ray-tracing setting. Rows that need it get a new binding, with the setting as
		// its outer.
		WithSetting->SetBinding(Row.bWithRayTracingSetting ? NewObject<UNorvaSettingRayTracingBinding>(WithSetting) : nullptr);
		TArray<TPair<UNorvaSetting*, FString>> Values = {{Upscaler, "DLSS"}, {Denoising, Row.Denoising}};
		if (Row.bWithRayTracingSetting)
		{
			Values.Add({WithSetting, Row.RayTracingValue});
		}
		Apply(Values);
		// The denoising value is applied once, above. Switching to FSR and back shows that the
		// release does not lose the player's choice: returning to DLSS has to work out the same
		// mode again.
		Apply({{Upscaler, "FSR"}});
		EXPECT_EQ(StateOf("r.NGX.DLSS.DenoiserMode"), "-") << "another upscaler releases the denoiser";
		Apply({{Upscaler, "DLSS"}});
		EXPECT_EQ(StateOf("r.NGX.DLSS.DenoiserMode"), Row.Expected);
		FText Reason;
		EXPECT_EQ(Denoising->GetBinding()->CallGetLockReason(Model->MakeContext(), Reason), Row.bLocked);
		// Reason is a new, empty text for each row, so the empty expectation shows that a call
		// that reports no lock leaves no text behind either.
		EXPECT_EQ(Reason.ToString(), Row.bLocked ? "Needs Hardware Ray Tracing." : "");
	}
}

// Support is asked right after each value is set on the model, so the answer has to follow the
// upscaler chosen at that moment. DLSS has a denoiser, FSR has none, and an upscaler with a
// denoiser still fails when that denoiser cannot run.
TEST_F(FUpscalerBindingsTest, DenoisingIsOfferedOnlyForAnActiveUpscalerWithAnAvailableDenoiser)
{
	Use(FMachine());
	MakeSettings();
	EXPECT_TRUE(Model->SetValue(Upscaler, "DLSS"));
	EXPECT_TRUE(Model->IsSupported(Denoising));
	TArray<FNorvaSettingFact> Facts;
	Denoising->GetBinding()->CallGetFacts(Model->MakeContext(), "true", Facts);
	EXPECT_EQ(FactTexts(Facts), TArray<FString>({"Uses NVIDIA DLSS Ray Reconstruction."}));
	EXPECT_TRUE(Model->SetValue(Upscaler, "FSR"));
	EXPECT_FALSE(Model->IsSupported(Denoising));
	FRHIFacts::SetInterfaceType(ERHIInterfaceType::D3D11);
	// DLSS can still be chosen under Direct3D 11, so the refusal on the next line comes from the
	// requirement of the denoiser and not from that of the upscaler.
	EXPECT_TRUE(Model->SetValue(Upscaler, "DLSS"));
	EXPECT_FALSE(Model->IsSupported(Denoising)) << "Ray Reconstruction needs Direct3D 12";
}

// ---------------------------------------------------------------------------
// Restarts

TEST_F(FUpscalerBindingsTest, RestartIsJudgedAgainstTheFirstValueAppliedInThisProcess)
{
	Use(FMachine());
	MakeSettings();
	UNorvaSettingUpscalerBinding* Binding = Cast<UNorvaSettingUpscalerBinding>(Upscaler->GetBinding());
	FNorvaSettingsVendorProfile Restarting = BuiltIn("DLSS");
	// Of the three profiles given to the binding, this is the one changed to need a restart.
	// Whether a restart is due then depends on whether DLSS is involved, and the switches between
	// the other two stay free.
	Restarting.Upscaler.bRestartToSwitch = true;
	Binding->Profiles = {Restarting, BuiltIn("FSR"), BuiltIn("NIS")};

	// Loading applied the default, so that is the first value of this run.
	FString First;
	ASSERT_TRUE(Model->MakeContext().GetSessionStartValue(Upscaler, First));
	EXPECT_EQ(First, "Default");
	EXPECT_FALSE(Binding->CallIsRestartNeeded(Model->MakeContext()));

	// The comparison is with the recorded first value and not with the value before. Default to
	// DLSS needs a restart, and going on from DLSS to NIS does not, because the process started
	// with Default.
	Apply({{Upscaler, "DLSS"}});
	EXPECT_TRUE(Binding->CallIsRestartNeeded(Model->MakeContext())) << "switching to the restarting vendor";
	ASSERT_TRUE(Model->MakeContext().GetSessionStartValue(Upscaler, First));
	EXPECT_EQ(First, "Default") << "only the first value is recorded";
	Apply({{Upscaler, "NIS"}});
	EXPECT_FALSE(Binding->CallIsRestartNeeded(Model->MakeContext())) << "neither the first value nor NIS restarts";
	// Facts for a value shown before it is applied: the running value is NIS now.
	TArray<FNorvaSettingFact> Facts;
	Binding->CallGetFacts(Model->MakeContext(), "DLSS", Facts);
	// This stops the test on a mismatch, because the next line reads the first fact and would
	// index an empty array if none came back.
	ASSERT_EQ(FactTexts(Facts), TArray<FString>({"Takes effect after a restart."}));
	EXPECT_EQ(Facts[0].Style, ENorvaSettingFactStyle::Restart);
	Facts.Reset();
	Binding->CallGetFacts(Model->MakeContext(), "FSR", Facts);
	EXPECT_TRUE(Facts.IsEmpty());
	Apply({{Upscaler, "Default"}});
	EXPECT_FALSE(Binding->CallIsRestartNeeded(Model->MakeContext())) << "back to the first value";

	// The same rule asked directly with two ids, without a model or a recorded value: a switch to
	// DLSS needs a restart, FSR to NIS does not, and an id compared with itself does not, even
	// when its profile restarts.
	EXPECT_TRUE(NorvaSettings::IsUpscalerRestartNeeded(Binding->Profiles, "FSR", "DLSS"));
	EXPECT_FALSE(NorvaSettings::IsUpscalerRestartNeeded(Binding->Profiles, "FSR", "NIS"));
	EXPECT_FALSE(NorvaSettings::IsUpscalerRestartNeeded(Binding->Profiles, "DLSS", "DLSS"));
	EXPECT_EQ(Binding->CallGetRestartText(Model->MakeContext(), "FSR").ToString(), "Restart the game to use AMD FSR.");

	// A game instance of its own has its own first value.
	FNorvaSettingContext Other = Model->MakeContext();
	// The strong pointer keeps the new game instance from being garbage collected, since the raw
	// pointer in the context is not relied on for that.
	TStrongObjectPtr<UGameInstance> OtherInstance(NewObject<UGameInstance>());
	Other.GameInstance = OtherInstance.Get();
	// Other is a copy that differs in its game instance alone, so finding no value here shows that
	// first values are kept per game instance. Nothing was applied for this one, so the test
	// records a value by hand.
	EXPECT_FALSE(Other.GetSessionStartValue(Upscaler, First));
	Other.RecordSessionStartValue(Upscaler, "NIS");
	ASSERT_TRUE(Other.GetSessionStartValue(Upscaler, First));
	EXPECT_EQ(First, "NIS");
}

TEST_F(FUpscalerBindingsTest, UpscalerFactsNameWhatRunsAndWhatCannotRun)
{
	Use(FMachine{uint32(EGpuVendorId::Amd)});
	MakeSettings();
	Apply({{Upscaler, "FSR"}});
	TArray<FNorvaSettingFact> Facts;
	// The facts are asked for Default while FSR is the applied choice. The first line has to name
	// what runs now and not the value asked about, and the second gives the reason why DLSS is not
	// on offer.
	Upscaler->GetBinding()->CallGetFacts(Model->MakeContext(), "Default", Facts);
	EXPECT_EQ(FactTexts(Facts), TArray<FString>({"In use: AMD FSR.", "NVIDIA DLSS needs an NVIDIA RTX graphics card."}));
	EXPECT_EQ(Facts[0].Style, ENorvaSettingFactStyle::Info);

	Apply({{Upscaler, "Engine"}});
	EXPECT_EQ(NorvaSettings::GetUpscalerInUseText(NorvaSettings::GetBuiltInVendorProfiles()).ToString(), "the built-in upscaler");
	// The setting is still Engine, but method 1 is not temporal, so nothing upscales and the text
	// changes to none. The text therefore follows the live variables and not the chosen value
	// alone.
	SetAt("r.AntiAliasingMethod", "1", ECVF_SetByConsole);
	EXPECT_EQ(NorvaSettings::GetUpscalerInUseText(NorvaSettings::GetBuiltInVendorProfiles()).ToString(), "none");

	EXPECT_EQ(OptionIds(Upscaler->GetBinding(), Model->MakeContext()), TArray<FString>({"Default", "Engine", "FSR", "XeSS", "NIS"})) << "DLSS cannot run on this card";
}

// ---------------------------------------------------------------------------
// The render size

TEST_F(FUpscalerBindingsTest, QualityFactsGiveTheRenderSizeRoundedHalfUp)
{
	Use(FMachine());
	MakeSettings();
	FNorvaSettingsVendorProfile Custom = BuiltIn("DLSS");
	Custom.Upscaler.Qualities = {
		{FName("Native"), FText::FromString("Native"), "", 100.0f},
		{FName("Quality"), FText::FromString("Quality"), "", 66.67f},
		{FName("Half"), FText::FromString("Half"), "", 50.0f},
	};
	Cast<UNorvaSettingUpscalerBinding>(Upscaler->GetBinding())->Profiles = {Custom};
	EXPECT_TRUE(Model->SetValue(Upscaler, "DLSS"));
	struct FRow
	{
		FVector2D Window;
		const char* Quality;
		const char* Expected;
	};
	// Each axis is scaled by the percentage and then rounded. Half of 1921 x 1081 is 960.5 x
	// 540.5, which gives 961 x 541. At 66.67 percent 1920 becomes 1280.064, shown as 1280. Unknown
	// falls back to the Quality entry, so 3840 x 2160 gives 2560 x 1440.
	const TArray<FRow> Rows = {
		{{1920, 1080}, "Native", "Renders at 1920 x 1080 and only smooths edges."},
		{{1920, 1080}, "Half", "Renders at 960 x 540 and upscales to 1920 x 1080."},
		{{1920, 1080}, "Quality", "Renders at 1280 x 720 and upscales to 1920 x 1080."},
		{{1921, 1081}, "Half", "Renders at 961 x 541 and upscales to 1921 x 1081."},
		{{3840, 2160}, "Unknown", "Renders at 2560 x 1440 and upscales to 3840 x 2160."},
	};
	for (const FRow& Row : Rows)
	{
		FGameWindowFacts::Set(FVector2D(0, 0), Row.Window);
		TArray<FNorvaSettingFact> Facts;
		Quality->GetBinding()->CallGetFacts(Model->MakeContext(), Row.Quality, Facts);
		EXPECT_EQ(FactTexts(Facts), TArray<FString>({Row.Expected})) << Row.Quality;
	}
	FGameWindowFacts::SetNoWindow();
	TArray<FNorvaSettingFact> Facts;
	Quality->GetBinding()->CallGetFacts(Model->MakeContext(), "Half", Facts);
	EXPECT_TRUE(Facts.IsEmpty()) << "no output size, no fact";
}

TEST_F(FUpscalerBindingsTest, AQualityWithoutARenderSizeNeitherSetsTheScreenPercentageNorTellsOne)
{
	Use(FMachine());
	MakeSettings();
	FNorvaSettingsVendorProfile NoSize = BuiltIn("NIS");
	// NaN needs a case of its own because each ordered comparison with it is false, so a test for
	// "0 or less" alone would let it through. Entry 1, Quality, keeps its 66.67 and serves as the
	// good value below.
	NoSize.Upscaler.Qualities[0].ScreenPercentage = std::numeric_limits<float>::quiet_NaN();
	NoSize.Upscaler.Qualities[2].ScreenPercentage = 0.0f;
	NoSize.Upscaler.Qualities[3].ScreenPercentage = -50.0f;
	Cast<UNorvaSettingUpscalerBinding>(Upscaler->GetBinding())->Profiles = {NoSize};
	FGameWindowFacts::Set(FVector2D(0, 0), FVector2D(1920, 1080));
	Apply({{Upscaler, "NIS"}});
	for (const char* Choice : {"UltraQuality", "Balanced", "Performance"})
	{
		SCOPED_TRACE(Choice);
		// Each pass goes through Quality first, so that there is a screen percentage to release.
		// Without it, the "-" expected below could simply be left over from the pass before.
		Apply({{Quality, "Quality"}});
		ASSERT_EQ(StateOf("r.ScreenPercentage"), "66.67");
		Apply({{Quality, Choice}});
		EXPECT_EQ(StateOf("r.NIS.Upscaling"), "1") << "the upscaler itself still runs";
		EXPECT_EQ(StateOf("r.ScreenPercentage"), "-") << "released, not set to a size that is none";
		TArray<FNorvaSettingFact> Facts;
		Quality->GetBinding()->CallGetFacts(Model->MakeContext(), Choice, Facts);
		EXPECT_TRUE(Facts.IsEmpty()) << (Facts.IsEmpty() ? FString() : Facts[0].Text.ToString());
	}
	FGameWindowFacts::SetNoWindow();
}

// ---------------------------------------------------------------------------
// Setup problems

TEST_F(FUpscalerBindingsTest, SetupProblemsNameBadProfileIdsClassesAndMissingPlugins)
{
	IPluginManager::Get().UnmountAllPlugins();
	MakeSettings();
	UNorvaSettingUpscalerBinding* Binding = Cast<UNorvaSettingUpscalerBinding>(Upscaler->GetBinding());
	FNorvaSettingsVendorProfile Repeated = BuiltIn("FSR");
	FNorvaSettingsVendorProfile Reserved = BuiltIn("NIS");
	// FName compares without regard to case, so the lower-case spelling still collides with the
	// reserved id Engine.
	Reserved.Id = FName("engine");
	FNorvaSettingsVendorProfile BadClass = BuiltIn("DLSS");
	BadClass.Id = FName("Mine");
	BadClass.Upscaler.Check.SupportClass = "DLSSLibrary";
	// The upscaler and the denoiser name the same bad class, yet the list below has one line for
	// it, so a repeated class name within a profile is reported once.
	BadClass.Denoiser.Check.SupportClass = "DLSSLibrary";
	Binding->Profiles = {BuiltIn("FSR"), Repeated, Reserved, BadClass};
	Upscaler->bOptionsFromBinding = true;

	TArray<FNorvaSettingsCoreSetupProblem> Problems;
	Binding->ValidateSetup(Upscaler, FText::FromString("Upscaler"), Problems);
	// Of the two FSR profiles only the repeat is reported. The messages use the display name and
	// not the Id, which may be missing or repeated: the profile with the Id Mine appears as NVIDIA
	// DLSS.
	EXPECT_EQ(ProblemLines(Problems),
		TArray<FString>({
			"1 Upscaler: the vendor profile 'AMD FSR' has no Id, repeats one, or uses Default or Engine, which the Upscaler keeps for itself.",
			"1 Upscaler: the vendor profile 'NVIDIA Image Scaling' has no Id, repeats one, or uses Default or Engine, which the Upscaler keeps for "
			"itself.",
			"1 Upscaler: the vendor profile 'NVIDIA DLSS' names the support class 'DLSSLibrary', which is not a full class path, so that feature "
			"counts as not installed.",
			"4 Upscaler finds no upscaler plugin, so it stays hidden.",
		}));

	Problems.Reset();
	FNorvaSettingsVendorProfile NoSize = BuiltIn("NIS");
	NoSize.Upscaler.Qualities[0].ScreenPercentage = std::numeric_limits<float>::quiet_NaN();
	NoSize.Upscaler.Qualities[2].ScreenPercentage = 0.0f;
	NoSize.Upscaler.Qualities[3].ScreenPercentage = -50.0f;
	// With this profile as the only one, the id and class problems are gone. Each of the three bad
	// sizes gets a line of its own, in the order of the qualities, and the untouched Quality entry
	// gets none.
	Binding->Profiles = {NoSize};
	Binding->ValidateSetup(Upscaler, FText::FromString("Upscaler"), Problems);
	const FString NoSizeFix = "Give every quality a Screen Percentage above 0, such as 66.67 for a quality that renders at two thirds of the width.";
	ASSERT_EQ(ProblemLines(Problems),
		TArray<FString>({
			"1 Upscaler: the vendor profile 'NVIDIA Image Scaling' gives the quality 'Ultra Quality' the Screen Percentage nan, which is no size "
			"to render at, so choosing it leaves the screen percentage as it is.",
			"1 Upscaler: the vendor profile 'NVIDIA Image Scaling' gives the quality 'Balanced' the Screen Percentage 0, which is no size to "
			"render at, so choosing it leaves the screen percentage as it is.",
			"1 Upscaler: the vendor profile 'NVIDIA Image Scaling' gives the quality 'Performance' the Screen Percentage -50, which is no size "
			"to render at, so choosing it leaves the screen percentage as it is.",
			"4 Upscaler finds no upscaler plugin, so it stays hidden.",
		}));
	EXPECT_EQ(Problems[0].Fix.ToString(), NoSizeFix);

	Problems.Reset();
	Denoising->GetBinding()->ValidateSetup(Denoising, FText::FromString("Denoising"), Problems);
	// The plugins are still unmounted from the start of the test, so the missing denoiser is the
	// one problem to expect. The check stops the test before the lines below index an empty array.
	ASSERT_EQ(Problems.Num(), 1);
	EXPECT_EQ(Problems[0].Message.ToString(), "Denoising finds no upscaler plugin with a denoiser, so it stays hidden.");
	EXPECT_EQ(Problems[0].Fix.ToString(), "Enable a plugin whose upscaler denoises ray-traced lighting (NVIDIA DLSS Ray Reconstruction) to offer it.");
}
