// The graphics bindings: console variables released at their default in any
// letter case, post-process toggles and the required-variable fact by
// set-by layer, show flags held off across the viewport's creation and given
// back, the ray-tracing matrix (switchable at run time or at the next
// start), the anti-aliasing options per platform and the anisotropy facts.

#include "Bindings/UpscalerBindingsTestFixture.h"
#include "Support/EngineTestFixture.h"
#include "Bindings/NorvaSettingFramePacingBindings.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "EngineLoop.h"
#include "GameWindowFacts.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "RenderUtils.h"
#include "Scalability.h"

namespace
{
// Both probes are registered for the whole process under names of their own, so the tests can
// stack and remove layers without touching a real engine variable. The values given here, 1 and 3,
// are what remains once the layers set on top are removed.
TAutoConsoleVariable<int32> CVarGraphicsProbe(TEXT("norva.test.graphics.effect"), 1, TEXT("An effect the graphics binding tests switch."));
TAutoConsoleVariable<int32> CVarGraphicsQuality(TEXT("norva.test.graphics.quality"), 3, TEXT("A quality the effect needs."));

// The pointer is dereferenced unchecked, so the name must belong to a registered variable. The
// check for a variable that must not exist asks the console manager directly instead.
IConsoleVariable& Var(const char* Name)
{
	return *IConsoleManager::Get().FindConsoleVariable(Name);
}

// Removes the four layers at which these tests and the framework write to the probes, leaving the
// registered value. A row that sets a probe at another layer needs that layer added here, or its
// value reaches the next row.
void ClearLayers(const char* Name)
{
	for (const EConsoleVariableFlags Layer : {ECVF_SetByScalability, ECVF_SetByProjectSetting, ECVF_SetByGameOverride, ECVF_SetByConsole})
	{
		Var(Name).Unset(Layer);
	}
}

} // namespace

class FGraphicsBindingsTest : public FUpscalerBindingsTest
{
protected:
	// The probes outlive the fixture. The console variable test, for one, ends with a scalability
	// 3 and the framework's 5 still on the effect, which would change the starting state of a
	// later test.
	void TearDown() override
	{
		ClearLayers("norva.test.graphics.effect");
		ClearLayers("norva.test.graphics.quality");
		FUpscalerBindingsTest::TearDown();
	}

	// The setting becomes the outer and the name is fixed, so each setting takes one call: a
	// second binding of the same name inside the same setting would collide with the first.
	template <class TBinding>
	static TBinding* NewBinding(UNorvaSetting* Setting)
	{
		TBinding* Binding = NewObject<TBinding>(Setting, TBinding::StaticClass(), FName("Binding"));
		Setting->SetBinding(Binding);
		return Binding;
	}
};

// ---------------------------------------------------------------------------
// Console variables

TEST_F(FGraphicsBindingsTest, ConsoleVariableWritesValuesAndReleasesAtItsDefaultInAnyCase)
{
	UNorvaSettingChoice* Setting = Collection.AddChoice("Test.Graphics.Variable", {"Default", "5", "true", "false"});
	UNorvaSettingConsoleVariableBinding* Binding = NewBinding<UNorvaSettingConsoleVariableBinding>(Setting);
	Binding->VariableName = "norva.test.graphics.effect";
	// This 3 lies below the framework's layer. A release therefore shows as "3", which differs
	// both from the registered 1 and from the values the rows write.
	Var("norva.test.graphics.effect").Set(TEXT("3"), ECVF_SetByScalability);
	const FNorvaSettingContext Context;

	struct FRow
	{
		const char* Value;
		const char* Expected;
		bool bFramework;
	};
	// The rows run in order on one variable, each from the state the last one left. "5" is
	// written, "dEfAuLt" takes it away and uncovers 3, "TRUE" becomes 1, "false" becomes 0, and
	// "Default" uncovers 3 again. Each release follows a write, so there is an override to remove.
	for (const FRow& Row : TArray<FRow>{{"5", "5", true}, {"dEfAuLt", "3", false}, {"TRUE", "1", true}, {"false", "0", true}, {"Default", "3", false}})
	{
		Binding->CallApplyValue(Context, Row.Value);
		EXPECT_EQ(Var("norva.test.graphics.effect").GetString(), Row.Expected) << Row.Value;
		EXPECT_EQ(NorvaSettings::IsConsoleVariableSetByFramework("norva.test.graphics.effect"), Row.bFramework) << Row.Value;
	}
	EXPECT_EQ(Binding->GetTargetName().ToString(), "Console Variable (norva.test.graphics.effect)");
	EXPECT_TRUE(Binding->CallIsSupported(Context));

	// An empty default releases nothing: the word goes to the variable, which cannot hold it.
	Binding->CallApplyValue(Context, "5");
	Binding->DefaultValue.Reset();
	Binding->CallApplyValue(Context, "Default");
	// A release would show 3 here. The 5 applied just before, still counted as the framework's,
	// proves that "Default" was handled as an ordinary value and not as the word for letting go.
	EXPECT_EQ(Var("norva.test.graphics.effect").GetString(), "5");
	EXPECT_TRUE(NorvaSettings::IsConsoleVariableSetByFramework("norva.test.graphics.effect"));

	// A variable that does not exist hides the setting and changes nothing.
	Binding->VariableName = "norva.test.graphics.missing";
	EXPECT_FALSE(Binding->CallIsSupported(Context));
	Binding->CallApplyValue(Context, "5");
	// Looking the name up after the apply shows that writing to an unknown variable does not
	// register it.
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable("norva.test.graphics.missing"), nullptr);
}

TEST_F(FGraphicsBindingsTest, ConsoleVariableSetupNamesAMissingOrUnknownVariable)
{
	UNorvaSettingChoice* Setting = Collection.AddChoice("Test.Graphics.Setup", {"Default"});
	UNorvaSettingConsoleVariableBinding* Binding = NewBinding<UNorvaSettingConsoleVariableBinding>(Setting);
	struct FRow
	{
		const char* Name;
		TArray<FString> Expected;
	};
	// The digit that opens an expected line is the severity: 1 is an error, 3 a warning. A binding
	// without a name is an error, a name the engine does not know is a warning that the setting is
	// hidden, and a registered name gives no line.
	const TArray<FRow> Rows = {
		{"", {"1 Quality uses a Console Variable binding without a variable name."}},
		{"r.NoSuchThing", {"3 Quality: the console variable r.NoSuchThing does not exist here, so the setting is hidden."}},
		{"norva.test.graphics.effect", {}},
	};
	for (const FRow& Row : Rows)
	{
		Binding->VariableName = Row.Name;
		TArray<FNorvaSettingsCoreSetupProblem> Problems;
		Binding->ValidateSetup(Setting, FText::FromString("Quality"), Problems);
		EXPECT_EQ(ProblemLines(Problems), Row.Expected) << Row.Name;
	}
}

// ---------------------------------------------------------------------------
// Post-process toggles and required variables

TEST_F(FGraphicsBindingsTest, PostProcessToggleReleasesWhenOnAndTellsWhoHoldsTheEffectOff)
{
	UNorvaSettingToggle* Setting = Collection.AddToggle("Test.Graphics.Effect");
	UNorvaSettingPostProcessToggleBinding* Binding = NewBinding<UNorvaSettingPostProcessToggleBinding>(Setting);
	Binding->VariableName = "norva.test.graphics.effect";
	// The empty and the unknown name stand before the real requirement on purpose: the rows below
	// get no fact from them, and they do not keep the third entry from being checked. The quality
	// probe is registered at 3, so it meets its minimum of 2 until a row lowers it.
	Binding->RequiredVariables = {{"", 1}, {"r.NoSuchThing", 1}, {"norva.test.graphics.quality", 2}};
	const FNorvaSettingContext Context;

	Binding->CallApplyValue(Context, "false");
	EXPECT_EQ(Var("norva.test.graphics.effect").GetInt(), 0);
	TArray<FNorvaSettingFact> Facts;
	Binding->CallGetFacts(Context, "false", Facts);
	EXPECT_TRUE(Facts.IsEmpty()) << "no fact while off";
	// On does not write 1. It removes the framework's 0, so that the layers below decide again;
	// that is why a lower layer can still hold the effect off and why the facts below exist.
	Binding->CallApplyValue(Context, "true");
	EXPECT_FALSE(NorvaSettings::IsConsoleVariableSetByFramework("norva.test.graphics.effect")) << "on releases";

	struct FRow
	{
		const char* Label;
		const char* Variable;
		const char* Value;
		EConsoleVariableFlags Layer;
		TArray<FString> Expected;
	};
	// The layer that holds the low value picks the sentence: scalability names the quality group,
	// the project layer names the game, and the game override layer, which the framework itself
	// uses, gives none. In the last row the quality is exactly its minimum of 2, which is enough,
	// so the minimum is inclusive.
	const TArray<FRow> Rows = {
		{"the effect itself held off by the quality", "norva.test.graphics.effect", "0", ECVF_SetByScalability,
			{"The current Post Processing quality turns this off."}},
		{"the effect itself held off by the project", "norva.test.graphics.effect", "0", ECVF_SetByProjectSetting, {"The game turns this off."}},
		{"the framework itself set it low", "norva.test.graphics.effect", "0", ECVF_SetByGameOverride, {}},
		{"a required quality too low", "norva.test.graphics.quality", "1", ECVF_SetByScalability,
			{"The current Post Processing quality turns this off."}},
		{"a required quality at its minimum", "norva.test.graphics.quality", "2", ECVF_SetByConsole, {}},
	};
	for (const FRow& Row : Rows)
	{
		// Both probes are cleared because the rows switch between them. Otherwise the effect would
		// still be 0 from the third row while the fourth lowers only the quality, and a value left
		// at a high layer would hide a later one set lower.
		ClearLayers("norva.test.graphics.effect");
		ClearLayers("norva.test.graphics.quality");
		Var(Row.Variable).Set(Row.Value, Row.Layer);
		Facts.Reset();
		Binding->CallGetFacts(Context, "true", Facts);
		EXPECT_EQ(FactTexts(Facts), Row.Expected) << Row.Label;
	}
}

// ---------------------------------------------------------------------------
// Anti-aliasing options and anisotropy

TEST_F(FGraphicsBindingsTest, AntiAliasingOffersTSRAndMSAAOnlyWhereThePlatformRunsThem)
{
	UNorvaSettingChoice* Setting = Collection.AddChoice("Test.Graphics.AntiAliasing", {"Default"});
	UNorvaSettingAntiAliasingBinding* Binding = NewBinding<UNorvaSettingAntiAliasingBinding>(Setting);
	const FNorvaSettingContext Context;
	struct FRow
	{
		const char* Label;
		EShaderPlatform Platform;
		ERHIFeatureLevel::Type FeatureLevel;
		const char* ForwardShading;
		TArray<FString> Expected;
	};
	// TSR appears in the SM5 and SM6 rows and not in the ES3.1 ones. MSAA follows forward shading
	// on desktop: absent at "0", present at "1". The Vulkan mobile row has it even at "0", and the
	// OpenGL ES row lacks it even at "1", so there the shader platform decides and not the
	// variable.
	const TArray<FRow> Rows = {
		{"desktop, deferred", SP_PCD3D_SM5, ERHIFeatureLevel::SM5, "0", {"Default", "Off", "FXAA", "TAA", "TSR", "SMAA"}},
		{"desktop, forward", SP_PCD3D_SM6, ERHIFeatureLevel::SM6, "1", {"Default", "Off", "FXAA", "TAA", "TSR", "SMAA", "MSAA"}},
		{"mobile", SP_VULKAN_PCES3_1, ERHIFeatureLevel::ES3_1, "0", {"Default", "Off", "FXAA", "TAA", "SMAA", "MSAA"}},
		{"mobile preview without multisampling", SP_OPENGL_PCES3_1, ERHIFeatureLevel::ES3_1, "1", {"Default", "Off", "FXAA", "TAA", "SMAA"}},
	};
	for (const FRow& Row : Rows)
	{
		// The platform globals are written directly, in place of a real RHI. One binding serves
		// all rows, so the option list has to be worked out from these values on every call.
		GMaxRHIShaderPlatform = Row.Platform;
		GMaxRHIFeatureLevel = Row.FeatureLevel;
		SetAt("r.ForwardShading", Row.ForwardShading, ECVF_SetByProjectSetting);
		EXPECT_EQ(OptionIds(Binding, Context), Row.Expected) << Row.Label;
	}
}

TEST_F(FGraphicsBindingsTest, AntiAliasingIsLockedWhileATemporalVendorUpscalerRuns)
{
	Use(FMachine());
	MakeSettings();
	FText Reason;
	// DLSS comes first so that the two later checks show a lock being lifted and not merely one
	// that never began. The context is made anew after each change, so the answer follows the
	// upscaler just set.
	EXPECT_TRUE(Model->SetValue(Upscaler, "DLSS"));
	EXPECT_TRUE(AntiAliasing->GetBinding()->CallGetLockReason(Model->MakeContext(), Reason));
	EXPECT_EQ(Reason.ToString(), "NVIDIA DLSS smooths edges while it is the Upscaler.");
	EXPECT_TRUE(Model->SetValue(Upscaler, "NIS"));
	EXPECT_FALSE(AntiAliasing->GetBinding()->CallGetLockReason(Model->MakeContext(), Reason)) << "NIS takes no temporal slot";
	EXPECT_TRUE(Model->SetValue(Upscaler, "Engine"));
	EXPECT_FALSE(AntiAliasing->GetBinding()->CallGetLockReason(Model->MakeContext(), Reason));
}

TEST_F(FGraphicsBindingsTest, AnisotropyTellsWhatTheTextureQualitySetsWhileTheEngineDecides)
{
	// Each texture level gets its own anisotropy, so the number in a fact tells which section was
	// read: levels 0 to 3 give 0, 2, 4 and 8, and Cine, which is level 4, gives 16. The config
	// must be reloaded before the levels are set, or these sections are not the ones applied.
	Project->WriteFile("Project/Config/DefaultScalability.ini",
		"[TextureQuality@0]\nr.MaxAnisotropy=0\n[TextureQuality@1]\nr.MaxAnisotropy=2\n[TextureQuality@2]\nr.MaxAnisotropy=4\n"
		"[TextureQuality@3]\nr.MaxAnisotropy=8\n[TextureQuality@Cine]\nr.MaxAnisotropy=16\n");
	Project->ReloadConfig();
	UNorvaSettingChoice* Setting = Collection.AddChoice("Test.Graphics.Anisotropy", {"Default", "2", "4", "8", "16"});
	// Index 3 is the option "8". Its display name now differs from its id, so the expected "8x"
	// shows that the fact prints the name players see.
	Setting->Options[3].DisplayName = FText::FromString("8x");
	UNorvaSettingAnisotropyBinding* Binding = NewBinding<UNorvaSettingAnisotropyBinding>(Setting);
	EXPECT_EQ(Binding->VariableName, "r.MaxAnisotropy");
	const FNorvaSettingContext Context;
	struct FRow
	{
		int32 TextureLevel;
		const char* Value;
		TArray<FString> Expected;
	};
	// Level 3 sets 8, shown as "8x", and level 4 sets 16. Level 0 sets 0, which matches no option,
	// so only the pause remains. With "4" chosen the texture level no longer decides and is not
	// mentioned. The lower-case "default" in the first row counts as the default too.
	const TArray<FRow> Rows = {
		{3, "default", {"Textures sets it to 8x now.", "Applying can pause the game for a moment."}},
		{4, "Default", {"Textures sets it to 16 now.", "Applying can pause the game for a moment."}},
		{0, "Default", {"Applying can pause the game for a moment."}},
		{3, "4", {"Applying can pause the game for a moment."}},
	};
	for (const FRow& Row : Rows)
	{
		Scalability::FQualityLevels Levels = Scalability::GetQualityLevels();
		Levels.TextureQuality = Row.TextureLevel;
		Scalability::SetQualityLevels(Levels);
		TArray<FNorvaSettingFact> Facts;
		Binding->CallGetFacts(Context, Row.Value, Facts);
		EXPECT_EQ(FactTexts(Facts), Row.Expected) << Row.TextureLevel << " " << Row.Value;
	}
	// The loop only asks for facts and applies no anisotropy value, so this 8 comes from the last
	// row's texture level 3.
	EXPECT_EQ(Var("r.MaxAnisotropy").GetInt(), 8) << "the engine applied the texture level's section";
}

// ---------------------------------------------------------------------------
// Ray tracing

TEST_F(FGraphicsBindingsTest, RayTracingSwitchesAtRunTimeOnDemandAndOtherwiseAtTheNextStart)
{
	struct FRow
	{
		const char* Label;
		ERayTracing Hardware;
		const char* Value;
		const char* EnableAfterApply;
		const char* ConfigAfterSave;
		bool bRestart;
	};
	const TArray<FRow> Rows = {
		{"on demand: switched off now", ERayTracing::OnDemand, "false", "0", "<none>", false},
		{"on demand: switched on again", ERayTracing::OnDemand, "true", "1", "<none>", false},
		{"for the whole run: off at the next start", ERayTracing::On, "false", "-", "0", true},
		{"for the whole run: on again, no restart", ERayTracing::On, "true", "-", "1", false},
		{"no ray tracing here: nothing", ERayTracing::Unsupported, "false", "-", "<none>", false},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Label);
		// Variables, stored key and hardware are put in place before the model is built and
		// loaded, because loading already applies values.
		EngineTestState::ResetEngineVariables();
		GConfig->RemoveKey("SystemSettings", "r.RayTracing.Enable", GEngineIni);
		UseRayTracing(Row.Hardware);
		Model.Reset();
		// The settings are made in the first row only. Later rows keep them and get just a new
		// model, so no choice of an earlier row is carried over in the old one.
		if (!RayTracing)
		{
			MakeSettings();
		}
		Model = MakeModel();
		Model->Load();
		const bool bSupported = Row.Hardware != ERayTracing::Unsupported;
		EXPECT_EQ(Model->IsSupported(RayTracing), bSupported);
		// The saved default is off; start from on so that both directions are a change.
		Apply({{RayTracing, Row.Value == FString("true") ? "false" : "true"}});
		// The apply above may have stored the opposite value. With the key removed again, whatever
		// is found below was written by the second apply alone.
		GConfig->RemoveKey("SystemSettings", "r.RayTracing.Enable", GEngineIni);
		Apply({{RayTracing, Row.Value}});
		EXPECT_EQ(StateOf("r.RayTracing.Enable"), Row.EnableAfterApply);
		FString Config = "<none>";
		GConfig->GetString("SystemSettings", "r.RayTracing.Enable", Config, GEngineIni);
		EXPECT_EQ(Config, Row.ConfigAfterSave);
		if (Config != "<none>")
		{
			// GetString answers from the config held in memory, so the file is read from disk as
			// well to prove that the value would survive the process ending now.
			FString File;
			ASSERT_TRUE(FFileHelper::LoadFileToString(File, GConfig->GetDestIniFilename("Engine")));
			EXPECT_TRUE(File.Contains(FString("r.RayTracing.Enable=") + Row.ConfigAfterSave, ESearchCase::CaseSensitive)) << "flushed at once:\n" << File;
		}
		EXPECT_EQ(RayTracing->GetBinding()->CallIsRestartNeeded(Model->MakeContext()), Row.bRestart);
	}
	// The wording follows the value passed in and not the hardware: the last row left ray tracing
	// unsupported, and both sentences are still given.
	EXPECT_EQ(RayTracing->GetBinding()->CallGetRestartText(Model->MakeContext(), "true").ToString(),
		"Restart the game to turn hardware ray tracing on.");
	EXPECT_EQ(RayTracing->GetBinding()->CallGetRestartText(Model->MakeContext(), "false").ToString(),
		"Restart the game to turn hardware ray tracing off.");
}

TEST_F(FGraphicsBindingsTest, RayTracingFactsAskForARestartOnlyWhereItCannotSwitch)
{
	UseRayTracing(ERayTracing::On);
	MakeSettings();
	TArray<FNorvaSettingFact> Facts;
	// Facts are asked for a value that is not applied first. With On, "true" brings the restart
	// line ahead of the pause line and "false" only the pause; with OnDemand the restart line
	// disappears for "true" as well.
	RayTracing->GetBinding()->CallGetFacts(Model->MakeContext(), "true", Facts);
	EXPECT_EQ(FactTexts(Facts), TArray<FString>({"Takes effect after a restart.", "Applying can pause the game for a moment."}));
	EXPECT_EQ(Facts[0].Style, ENorvaSettingFactStyle::Restart);
	Facts.Reset();
	RayTracing->GetBinding()->CallGetFacts(Model->MakeContext(), "false", Facts);
	EXPECT_EQ(FactTexts(Facts), TArray<FString>({"Applying can pause the game for a moment."})) << "the running value";
	UseRayTracing(ERayTracing::OnDemand);
	Facts.Reset();
	RayTracing->GetBinding()->CallGetFacts(Model->MakeContext(), "true", Facts);
	EXPECT_EQ(FactTexts(Facts), TArray<FString>({"Applying can pause the game for a moment."}));
}

// ---------------------------------------------------------------------------
// Show flags

class FShowFlagBindingTest : public FEngineTestFixture
{
protected:
	void SetUp() override
	{
		FEngineTestFixture::SetUp();
		// No setting owns this binding, so the strong pointer alone keeps it from garbage
		// collection. The engine is not started here, because one test has to take the window away
		// first.
		Binding.Reset(NewObject<UNorvaSettingShowFlagBinding>());
	}
	void TearDown() override
	{
		// A flag applied before the viewport existed waits for it: not for the next test.
		NorvaSettings::RemoveDeferredReapplies();
		Binding.Reset();
		FEngineTestFixture::TearDown();
	}

	FNorvaSettingContext Context() const
	{
		FNorvaSettingContext Result;
		Result.GameInstance = GameInstance();
		return Result;
	}
	UGameViewportClient* Client() const { return GameInstance() ? GameInstance()->GetGameViewportClient() : nullptr; }
	// Needs a started engine, since the client is used unchecked. Vignette is the flag the binding
	// switches as long as a test leaves ShowFlagName alone.
	bool IsVignetteOn() const { return Client()->EngineShowFlags.GetSingleFlag(uint32(FEngineShowFlags::FindIndexByName(TEXT("Vignette")))); }

	TStrongObjectPtr<UNorvaSettingShowFlagBinding> Binding;
};

TEST_F(FShowFlagBindingTest, AFlagSwitchedOffBeforeTheViewportExistsIsAppliedAtItsCreationAndGivenBack)
{
	// This must come before the engine starts, so that the game gets a client but no viewport.
	FGameWindowFacts::SetNoWindow();
	StartEngine();
	ASSERT_NE(Client(), nullptr);
	ASSERT_EQ(Client()->Viewport, nullptr) << "no window, no viewport yet";
	Binding->CallApplyValue(Context(), "false");
	// Switching the flag on by hand after the apply means that the off seen later can only come
	// from the waiting write, carried out when the viewport is created. It is also the state that
	// "true" must give back at the end.
	Client()->EngineShowFlags.SetSingleFlag(uint32(FEngineShowFlags::FindIndexByName(TEXT("Vignette"))), true);

	FGameWindowFacts::Set(FVector2D(0, 0), FVector2D(1280, 720));
	ASSERT_TRUE(GEngine->CreateGameViewport(Client()));
	EXPECT_FALSE(IsVignetteOn()) << "applied when the viewport was created";

	Binding->CallApplyValue(Context(), "false");
	EXPECT_TRUE(NorvaSettings::HasShowFlagOverride(GameInstance(), uint32(FEngineShowFlags::FindIndexByName(TEXT("Vignette")))));
	Binding->CallApplyValue(Context(), "true");
	EXPECT_TRUE(IsVignetteOn()) << "the state before the first override";
	EXPECT_FALSE(NorvaSettings::HasShowFlagOverride(GameInstance(), uint32(FEngineShowFlags::FindIndexByName(TEXT("Vignette")))));
}

TEST_F(FShowFlagBindingTest, TwoOffsKeepOneRecordAndOnRestoresTheEarlierState)
{
	StartEngine();
	ASSERT_NE(Client()->Viewport, nullptr);
	const uint32 Index = uint32(FEngineShowFlags::FindIndexByName(TEXT("Vignette")));
	// An off that the framework did not cause counts as the game's doing and gives a fact. The
	// same off made through the binding, further down, gives none.
	Client()->EngineShowFlags.SetSingleFlag(Index, false);
	TArray<FNorvaSettingFact> Facts;
	Binding->CallGetFacts(Context(), "true", Facts);
	EXPECT_EQ(FactTexts(Facts), TArray<FString>({"The game turns this off."}));

	Client()->EngineShowFlags.SetSingleFlag(Index, true);
	Binding->CallApplyValue(Context(), "false");
	// The second off finds the flag already off. If it recorded that as the earlier state, "true"
	// would restore off; the first record, which holds on, has to survive.
	Binding->CallApplyValue(Context(), "false");
	EXPECT_FALSE(IsVignetteOn());
	Facts.Reset();
	Binding->CallGetFacts(Context(), "true", Facts);
	EXPECT_TRUE(Facts.IsEmpty()) << "the framework's own override is no fact";
	Binding->CallApplyValue(Context(), "true");
	EXPECT_TRUE(IsVignetteOn()) << "the earlier state, not the framework's off";
	// The record is gone after the first "true", so this one has nothing to give back and must
	// leave the flag as it is.
	Binding->CallApplyValue(Context(), "true");
	EXPECT_TRUE(IsVignetteOn());
}

TEST_F(FShowFlagBindingTest, AnUnknownFlagHidesTheSettingAndIsASetupError)
{
	StartEngine();
	Binding->ShowFlagName = "NoSuchFlag";
	EXPECT_FALSE(Binding->CallIsSupported(Context()));
	Binding->CallApplyValue(Context(), "false");
	UNorvaSettingToggle* Setting = NewObject<UNorvaSettingToggle>();
	TArray<FNorvaSettingsCoreSetupProblem> Problems;
	Binding->ValidateSetup(Setting, FText::FromString("Vignette"), Problems);
	ASSERT_EQ(Problems.Num(), 1);
	EXPECT_EQ(Problems[0].Message.ToString(), "Vignette: the engine has no show flag called 'NoSuchFlag', so the setting is hidden.");
	Binding->ShowFlagName = "motionblur";
	EXPECT_TRUE(Binding->CallIsSupported(Context())) << "names ignore case";
	// The name is valid here and only the game instance is missing, so the unchanged flag shows
	// that the empty context stopped the write.
	Binding->CallApplyValue(FNorvaSettingContext(), "false");
	EXPECT_TRUE(Client()->EngineShowFlags.GetSingleFlag(uint32(FEngineShowFlags::FindIndexByName(TEXT("MotionBlur"))))) << "no game instance, no change";
}
