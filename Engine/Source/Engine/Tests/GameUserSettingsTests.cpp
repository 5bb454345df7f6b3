// The engine's game user settings and scalability levels: what applying
// hands to the engine, what saving writes, what loading brings back.
#include "EngineSettingsTestFixture.h"

#include "ComponentRecreateRenderStateContext.h"
#include "Engine/GameViewportClient.h"
#include "GameFramework/GameUserSettings.h"
#include "GameWindowFacts.h"
#include "Misc/OutputDevice.h"
#include "RHI.h"
#include "Scalability.h"

namespace
{
// A variable that a scalability section sets, as the renderer's would be.
TAutoConsoleVariable<int32> CVarTestShadowQuality(TEXT("test.ShadowQuality"), 0, TEXT("Set by the shadow group's sections."));

using GameUserSettingsTest = FEngineSettingsTest;

// Takes the settings through two engine runs: set and apply, check the engine and the written
// file, exit, start again, check what was loaded. The order matters: the file must not exist
// before the first apply, or finding it later would not show that applying wrote it.
TEST_F(GameUserSettingsTest, ApplyHandsEverythingToTheEngineAndSavesOnceAndLoadingBringsItBack)
{
	ASSERT_TRUE(Loop.Init());
	UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings();
	ASSERT_TRUE(Settings);
	EXPECT_EQ(Settings, GEngine->GetGameUserSettings());
	EXPECT_FALSE(std::filesystem::exists(SettingsFile())) << "starting the engine writes nothing";
	// A first run: the engine's defaults, at the size the game runs with.
	EXPECT_EQ(Settings->GetFullscreenMode(), EWindowMode::WindowedFullscreen);
	EXPECT_EQ(Settings->GetScreenResolution(), FIntPoint(1920, 1080));
	EXPECT_EQ(Settings->GetFrameRateLimit(), 0.0f);

	int32 UINeedsUpdate = 0;
	// Counts from here on, so the setters below are included. The total of 1 checked later shows
	// that the whole batch of setters plus one apply asks the UI to refresh once.
	Settings->OnGameUserSettingsUINeedsUpdate.AddLambda([&] { ++UINeedsUpdate; });
	Settings->SetScreenResolution(FIntPoint(1280, 720));
	Settings->SetFullscreenMode(EWindowMode::Windowed);
	Settings->SetVSyncEnabled(true);
	Settings->SetFrameRateLimit(60.0f);
	Settings->SetDisplayProperties(TEXT("\\\\.\\DISPLAY2"), 1);
	Settings->SetShadowQuality(1);
	Settings->SetTextureQuality(0);
	Settings->SetResolutionScaleValueEx(75.0f);
	// Reset after the setters and right before the apply, so that the counts and the resolution
	// request checked next come from this single call.
	EngineTesting::ResetGameUserSettingsCallCounts();
	Settings->ApplySettings(false);

	const EngineTesting::FGameUserSettingsCallCounts& Calls = EngineTesting::GetGameUserSettingsCallCounts();
	// One ApplySettings runs each half once and saves once. A second save here would mean that one
	// of the halves also writes the file.
	EXPECT_EQ(Calls.ApplySettings, 1);
	EXPECT_EQ(Calls.ApplyResolutionSettings, 1);
	EXPECT_EQ(Calls.ApplyNonResolutionSettings, 1);
	EXPECT_EQ(Calls.SaveSettings, 1);
	EXPECT_EQ(UINeedsUpdate, 1);
	EXPECT_EQ(EngineTesting::GetResolutionRequestCount(), 1);
	EXPECT_EQ(Var("t.MaxFPS")->GetFloat(), 60.0f);
	EXPECT_EQ(Var("r.VSync")->GetInt(), 1);
	// The layer matters as much as the value: a game setting must give way to higher layers such
	// as the console, so it may not write above ECVF_SetByGameSetting.
	EXPECT_EQ(LayerOf("r.VSync"), uint32(ECVF_SetByGameSetting));
	EXPECT_EQ(Scalability::GetQualityLevels().ShadowQuality, 1);
	EXPECT_EQ(Scalability::GetQualityLevels().ResolutionQuality, 75.0f);

	// Each entry is looked up as a substring of the whole file, so the order of lines does not
	// matter, and "sg.ResolutionQuality=75" also matches a longer form such as 75.000000.
	// FullscreenMode=2 is the stored number of EWindowMode::Windowed.
	const FString Saved = ReadFile(SettingsFile());
	for (const char* Line : {"[/Script/Engine.GameUserSettings]", "ResolutionSizeX=1280", "ResolutionSizeY=720", "FullscreenMode=2",
			 "bUseVSync=True", "DisplayIndex=1", "FrameRateLimit=60.000000", "[ScalabilityGroups]", "sg.ShadowQuality=1",
			 "sg.TextureQuality=0", "sg.ResolutionQuality=75"})
	{
		EXPECT_NE(Saved.find(Line), FString::npos) << Line << " in\n" << Saved;
	}

	// The next run reads the file: the settings and the levels in effect.
	const TWeakObjectPtr<UGameUserSettings> FirstRun(Settings);
	// The first run has to end completely before the second begins. Console variables outlive the
	// engine loop, so without the reset t.MaxFPS would still be 60 and r.VSync still 1, and the
	// checks after the restart would pass even if nothing were loaded. UseProject is called
	// without files here, and the saved settings stay on disk for Init to read.
	Loop.Exit();
	ResetEngineVariables();
	UseProject();
	ASSERT_TRUE(Loop.Init());
	const UGameUserSettings* Loaded = UGameUserSettings::GetGameUserSettings();
	ASSERT_NE(Loaded, nullptr);
	EXPECT_FALSE(FirstRun.IsValid()) << "a new object, not the first run's (whose memory may be reused)";
	EXPECT_EQ(Loaded->GetScreenResolution(), FIntPoint(1280, 720));
	// ConfirmVideoMode was not called in the first run, so the confirmed size is still the
	// 1920x1080 it started with, although 1280x720 was applied and saved.
	EXPECT_EQ(Loaded->GetLastConfirmedScreenResolution(), FIntPoint(1920, 1080)) << "applying is not confirming";
	EXPECT_EQ(Loaded->GetFullscreenMode(), EWindowMode::Windowed);
	EXPECT_TRUE(Loaded->IsVSyncEnabled());
	EXPECT_EQ(Loaded->GetFrameRateLimit(), 60.0f);
	EXPECT_EQ(Loaded->GetDisplayID(), "\\\\.\\DISPLAY2");
	EXPECT_EQ(Loaded->GetDisplayIndex(), 1);
	// These are the levels held by the settings object. The levels in effect live in the sg.
	// variables and are checked separately below.
	EXPECT_EQ(Loaded->ScalabilityQuality.ShadowQuality, 1);
	EXPECT_EQ(Loaded->ScalabilityQuality.TextureQuality, 0);
	EXPECT_EQ(Loaded->ScalabilityQuality.ResolutionQuality, 75.0f);
	// Starting the engine applied the non-resolution half.
	EXPECT_EQ(Scalability::GetQualityLevels().ShadowQuality, 1);
	// The second run makes no apply call of its own, so the levels, the frame rate limit and
	// vertical sync found here were put in place by Init.
	EXPECT_EQ(LayerOf("sg.ShadowQuality"), uint32(ECVF_SetByScalability));
	EXPECT_EQ(Var("t.MaxFPS")->GetFloat(), 60.0f);
	EXPECT_EQ(Var("r.VSync")->GetInt(), 1);
}

// A stored version other than the current one discards the settings section: 800x600, mode 0 and a
// limit of 30 fall back to 1920x1080, windowed full screen and 0. The quality levels sit in their
// own section, [ScalabilityGroups], and survive, so the shadow level stays 0.
TEST_F(GameUserSettingsTest, ASettingsFileOfAnotherVersionStartsOverButKeepsTheLevels)
{
	// The size, the window mode and the limit all differ from the defaults, so a value that
	// slipped through from the old file would show up.
	UseProject({{"Saved:GameUserSettings.ini", "[/Script/Engine.GameUserSettings]\nVersion=1\nResolutionSizeX=800\nResolutionSizeY=600\n"
											   "FullscreenMode=0\nFrameRateLimit=30\n\n[ScalabilityGroups]\nsg.ShadowQuality=0\n"}});
	ASSERT_TRUE(Loop.Init());
	const UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings();
	EXPECT_EQ(Settings->GetScreenResolution(), FIntPoint(1920, 1080));
	EXPECT_EQ(Settings->GetFullscreenMode(), EWindowMode::WindowedFullscreen);
	EXPECT_EQ(Settings->GetFrameRateLimit(), 0.0f);
	EXPECT_EQ(Settings->ScalabilityQuality.ShadowQuality, 0);
}

// Follows a resolution change through its two steps: applying only records a request and writes
// r.SetRes, and the next tick hands the request to the viewport, the window and GSystemResolution.
// Code that needs the new size therefore has to wait for a frame.
TEST_F(GameUserSettingsTest, ResolutionRequestReachesTheViewportOnTheNextFrame)
{
	ASSERT_TRUE(Loop.Init());
	UGameUserSettings* Settings = GEngine->GetGameUserSettings();
	FViewport* Viewport = GEngine->GameViewport->Viewport;
	ASSERT_TRUE(Viewport);
	TArray<FViewport*> Resized;
	// The event is static and outlives this test, while the lambda refers to the local array. The
	// handle is kept so that the listener can be removed before the array goes away.
	const FDelegateHandle Handle = FViewport::ViewportResizedEvent.AddLambda([&](FViewport* Which, uint32) { Resized.push_back(Which); });

	EXPECT_FALSE(Settings->IsDirty());
	Settings->SetScreenResolution(FIntPoint(1280, 720));
	EXPECT_TRUE(Settings->IsScreenResolutionDirty());
	Settings->SetFullscreenMode(EWindowMode::Fullscreen);
	EXPECT_TRUE(Settings->IsFullscreenModeDirty());
	EngineTesting::ResetGameUserSettingsCallCounts();
	Settings->ApplyResolutionSettings(false);
	EXPECT_EQ(EngineTesting::GetGameUserSettingsCallCounts().SaveSettings, 0) << "the resolution half does not save";
	EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
	EXPECT_EQ(EngineTesting::GetResolutionRequestCount(), 1);
	const EngineTesting::FResolutionRequest Last = EngineTesting::GetLastResolutionRequest();
	EXPECT_EQ(FIntPoint(Last.ResX, Last.ResY), FIntPoint(1280, 720));
	EXPECT_EQ(Last.WindowMode, EWindowMode::Fullscreen);
	// The suffix carries the window mode: f for full screen, wf for windowed full screen, w for
	// windowed. The console commands at the end of this test use the same form.
	EXPECT_EQ(Var("r.SetRes")->GetString(), "1280x720f");
	EXPECT_EQ(Viewport->GetSizeXY(), FIntPoint(1920, 1080)) << "the frame takes the request over";
	// Dirty means different from what the viewport runs with, not different from what was
	// requested. The settings therefore stay dirty after the apply and become clean only once the
	// tick has resized the viewport.
	EXPECT_TRUE(Settings->IsDirty());

	Loop.Tick(1.0 / 60.0);
	EXPECT_EQ(Viewport->GetSizeXY(), FIntPoint(1280, 720));
	EXPECT_TRUE(GEngine->GameViewport->IsExclusiveFullscreenViewport());
	EXPECT_EQ(FIntPoint(GSystemResolution.ResX, GSystemResolution.ResY), FIntPoint(1280, 720));
	EXPECT_EQ(FGameWindowFacts::GetSizeInScreen(), FVector2D(1280.0, 720.0));
	EXPECT_EQ(Resized, TArray<FViewport*>{Viewport});
	EXPECT_FALSE(Settings->IsDirty());
	// A second tick without a new request must not raise the resize event again, so the array
	// still holds one entry.
	Loop.Tick(1.0 / 60.0);
	EXPECT_EQ(Resized.size(), 1u) << "an unchanged resolution resizes nothing";

	// Asked again for what runs: the engine takes it only when told to refresh.
	FSystemResolution::RequestResolutionChange(1280, 720, EWindowMode::Fullscreen);
	Loop.Tick(1.0 / 60.0);
	EXPECT_EQ(Resized.size(), 1u);

	// Command-line switches win when asked for; the console may change it too, and nonsense is ignored.
	FCommandLine::Set("-ResX=800 -ResY=600 -WINDOWED");
	// With true, the switches replace the stored 1280x720 full screen in the request: 800 wide and
	// windowed. They do not overwrite the settings object, which is why the following apply with
	// false asks for 1280 again.
	Settings->ApplyResolutionSettings(true);
	EXPECT_EQ(EngineTesting::GetLastResolutionRequest().ResX, 800);
	EXPECT_EQ(EngineTesting::GetLastResolutionRequest().WindowMode, EWindowMode::Windowed);
	Settings->ApplyResolutionSettings(false);
	EXPECT_EQ(EngineTesting::GetLastResolutionRequest().ResX, 1280);
	FRecordingOutputDevice Ar;
	// Only the first command is valid. The others lack a height, give a width of 0, or end in an
	// unknown suffix, and each must leave the viewport at 1600x900 in windowed full screen. The
	// first command also replaces the 1280x720 request still waiting from above, since no frame
	// has run in between.
	for (const char* Line : {"r.SetRes 1600x900wf", "r.SetRes 1600", "r.SetRes 0x900w", "r.SetRes 1024x768q"})
	{
		IConsoleManager::Get().ProcessUserConsoleInput(Line, Ar, nullptr);
		Loop.Tick(1.0 / 60.0);
		EXPECT_EQ(Viewport->GetSizeXY(), FIntPoint(1600, 900)) << Line;
		EXPECT_EQ(Viewport->GetWindowMode(), EWindowMode::WindowedFullscreen) << Line;
	}
	FViewport::ViewportResizedEvent.Remove(Handle);
}

TEST_F(GameUserSettingsTest, NonResolutionHalfRespectsTheConfigAndTheDisplay)
{
	// Naming the variable in [SystemSettings] is enough for the settings to keep their hands off
	// it. The setting asks for true, yet r.VSync stays 0 and still at its constructor layer, which
	// shows that nothing was written to it.
	UseProject({{"DefaultEngine.ini", "[SystemSettings]\nr.Vsync=0\n"}});
	ASSERT_TRUE(Loop.Init());
	UGameUserSettings* Settings = GEngine->GetGameUserSettings();
	Settings->SetVSyncEnabled(true);
	Settings->ApplyNonResolutionSettings();
	EXPECT_EQ(Var("r.VSync")->GetInt(), 0) << "the engine configuration rules vertical sync";
	EXPECT_EQ(LayerOf("r.VSync"), uint32(ECVF_SetByConstructor));

	// HDR output only where the back end can drive it and the engine allows it.
	{
		// The capture lives only in this block, so the warning it looks for comes from the refused
		// request and not from later calls.
		FScopedOutputDeviceCapture Log;
		// The request is refused, but its brightness is kept: 1400 is stored although HDR stays
		// off, and it is still there when HDR is switched on below without naming a value.
		Settings->EnableHDRDisplayOutput(true, 1400);
		EXPECT_FALSE(Settings->IsHDREnabled());
		EXPECT_EQ(Settings->GetCurrentHDRDisplayNits(), 1400);
		EXPECT_EQ(Var("r.HDR.EnableHDROutput")->GetInt(), 0);
		// Fatal on purpose, because calling back() on an empty list in the next check would be
		// undefined.
		ASSERT_FALSE(Log.GetLines().empty());
		EXPECT_EQ(Log.GetLines().back().Verbosity, ELogVerbosity::Warning);
	}
	// Support in the back end and permission from the engine are both given before HDR is asked
	// for again. With both in place the same wish goes through and reaches the console variable at
	// the game setting layer.
	GRHISupportsHDROutput = true;
	FRHIFacts::SetHDRAllowed(true);
	Settings->SetHDREnabled(true);
	EXPECT_TRUE(Settings->IsHDREnabled());
	EXPECT_EQ(Settings->GetCurrentHDRDisplayNits(), 1400);
	EXPECT_EQ(Var("r.HDR.EnableHDROutput")->GetInt(), 1);
	EXPECT_EQ(LayerOf("r.HDR.EnableHDROutput"), uint32(ECVF_SetByGameSetting));
}

TEST_F(GameUserSettingsTest, ConfirmAndRevertAndTheGroupSetters)
{
	ASSERT_TRUE(Loop.Init());
	UGameUserSettings* Settings = GEngine->GetGameUserSettings();
	Settings->SetScreenResolution(FIntPoint(1600, 900));
	Settings->SetFullscreenMode(EWindowMode::Fullscreen);
	// Confirming copies the current size and mode into the confirmed pair. The setters that follow
	// change only the current pair, so reverting goes from 800x600 windowed back to 1600x900 full
	// screen. Nothing is applied to the engine in this test.
	Settings->ConfirmVideoMode();
	Settings->SetScreenResolution(FIntPoint(800, 600));
	Settings->SetFullscreenMode(EWindowMode::Windowed);
	EXPECT_EQ(Settings->GetLastConfirmedScreenResolution(), FIntPoint(1600, 900));
	EXPECT_EQ(Settings->GetLastConfirmedFullscreenMode(), EWindowMode::Fullscreen);
	Settings->RevertVideoMode();
	EXPECT_EQ(Settings->GetScreenResolution(), FIntPoint(1600, 900));
	EXPECT_EQ(Settings->GetFullscreenMode(), EWindowMode::Fullscreen);
	EXPECT_EQ(Settings->GetPreferredFullscreenMode(), EWindowMode::Fullscreen);

	Settings->SetOverallScalabilityLevel(2);
	EXPECT_EQ(Settings->GetOverallScalabilityLevel(), 2);
	// Shadows have five levels, 0 to 4, so 9 becomes 4. The other groups are still at 2, so no
	// single level describes them all and the overall level reads -1.
	Settings->SetShadowQuality(9);
	EXPECT_EQ(Settings->GetShadowQuality(), 4) << "kept within the group's levels";
	EXPECT_EQ(Settings->GetOverallScalabilityLevel(), -1);
	// The resolution scale is a percentage held between 0 and 100: 150 becomes 100 and -5 becomes
	// 0.
	Settings->SetResolutionScaleValueEx(150.0f);
	EXPECT_EQ(Settings->ScalabilityQuality.ResolutionQuality, 100.0f);
	Settings->SetResolutionScaleValueEx(-5.0f);
	EXPECT_EQ(Settings->ScalabilityQuality.ResolutionQuality, 0.0f);
}

// ---- Scalability ---------------------------------------------------------------------

using ScalabilityTest = FEngineSettingsTest;

// Setting levels writes one sg. variable for each group and then the variables listed in the
// matching section of the scalability configuration, all at the scalability layer. Reading the
// levels goes back to the variables, so it reports what runs rather than what was asked for.
TEST_F(ScalabilityTest, LevelsGoToTheGroupVariablesAtTheScalabilityLayer)
{
	// The two sections give different numbers, 11 and 44, so the value of the test variable tells
	// which section was used.
	UseProject({{"DefaultScalability.ini", "[ShadowQuality@1]\ntest.ShadowQuality=11\n[ShadowQuality@Cine]\ntest.ShadowQuality=44\n"}});
	int32 Announced = 0;
	const FDelegateHandle Handle = Scalability::OnScalabilitySettingsChanged.AddLambda([&](const Scalability::FQualityLevels&) { ++Announced; });

	Scalability::FQualityLevels Levels;
	Levels.SetFromSingleQualityLevel(1);
	// The resolution is a percentage rather than a level, so it is set apart from the groups. The
	// 50 arrives unchanged in r.ScreenPercentage.
	Levels.ResolutionQuality = 50.0f;
	Scalability::SetQualityLevels(Levels);
	EXPECT_EQ(Scalability::GetQualityLevels(), Levels);
	EXPECT_EQ(Announced, 1);
	for (int32 Group = 0; Group < Scalability::NumGroups; ++Group)
	{
		const FString Name = FString("sg.") + Scalability::GetGroupName(Group);
		EXPECT_EQ(Var(Name.c_str())->GetInt(), 1) << Name;
		EXPECT_EQ(LayerOf(Name.c_str()), uint32(ECVF_SetByScalability)) << Name;
	}
	EXPECT_EQ(Var("r.ScreenPercentage")->GetFloat(), 50.0f);
	EXPECT_EQ(LayerOf("r.ScreenPercentage"), uint32(ECVF_SetByScalability));
	EXPECT_EQ(CVarTestShadowQuality.GetValueOnGameThread(), 11) << "the group's section for the level";
	EXPECT_EQ(LayerOf("test.ShadowQuality"), uint32(ECVF_SetByScalability));

	Scalability::SetQualityLevels(Levels);
	EXPECT_EQ(Announced, 1) << "unchanged levels are not announced";
	// The second argument forces the write, and with it the announcement, even when the levels are
	// the same as before.
	Scalability::SetQualityLevels(Levels, true);
	EXPECT_EQ(Announced, 2);

	// Out of range: kept within the group's levels; the top level has the section "@Cine".
	Levels.ShadowQuality = 9;
	Levels.ResolutionQuality = 150.0f;
	Scalability::SetQualityLevels(Levels);
	EXPECT_EQ(Scalability::GetQualityLevels().ShadowQuality, 4);
	EXPECT_EQ(Scalability::GetQualityLevels().ResolutionQuality, 100.0f);
	// Level 9 was cut to 4, the top level, whose section is named "@Cine" and not "@4", hence 44.
	EXPECT_EQ(CVarTestShadowQuality.GetValueOnGameThread(), 44);

	// A resolution quality of 0 leaves the screen percentage alone.
	Var("r.ScreenPercentage")->Unset(ECVF_SetByScalability);
	// The scalability layer was cleared first so that a write could be seen: had 0 been passed on
	// to r.ScreenPercentage, its layer would be the scalability one again.
	Levels.ResolutionQuality = 0.0f;
	Scalability::SetQualityLevels(Levels);
	EXPECT_EQ(LayerOf("r.ScreenPercentage"), uint32(ECVF_SetByConstructor));

	// A higher layer keeps its value: the console's choice is what runs.
	FRecordingOutputDevice Ar;
	// The console layer lies above scalability, so the later request for level 2 cannot take
	// effect and the level read back is 0.
	IConsoleManager::Get().ProcessUserConsoleInput("sg.FoliageQuality 0", Ar, nullptr);
	Levels.FoliageQuality = 2;
	Scalability::SetQualityLevels(Levels);
	EXPECT_EQ(Scalability::GetQualityLevels().FoliageQuality, 0);
	Scalability::OnScalabilitySettingsChanged.Remove(Handle);
}

TEST_F(ScalabilityTest, LevelCountsComeFromTheGroupsAndLimitTheLevels)
{
	// The counts come in the same struct as the levels, so each field is a number of levels here,
	// not a level. A count of 5 allows levels 0 to 4.
	const Scalability::FQualityLevels Counts = Scalability::GetQualityLevelCounts();
	for (int32 Group = 0; Group < Scalability::NumGroups; ++Group)
	{
		EXPECT_EQ(*Scalability::GetGroupLevel(Counts, Group), 5) << Scalability::GetGroupName(Group);
	}
	// An index outside the groups gives null at either end, so callers must check before they
	// dereference. The loop above may skip the check because it stays below NumGroups.
	EXPECT_EQ(Scalability::GetGroupLevel(Counts, 11), nullptr);
	EXPECT_EQ(Scalability::GetGroupLevel(Counts, -1), nullptr);

	// With three texture levels the highest is 2. Asking for 4 everywhere gives texture 2 and
	// shadow 4, and such a mix has no single level, so -1 is returned.
	Var("sg.TextureQuality.NumLevels")->Set(3, ECVF_SetByCode);
	EXPECT_EQ(Scalability::GetQualityLevelCounts().TextureQuality, 3);
	Scalability::FQualityLevels Levels;
	Levels.SetFromSingleQualityLevel(4);
	EXPECT_EQ(Levels.TextureQuality, 2);
	EXPECT_EQ(Levels.ShadowQuality, 4);
	EXPECT_EQ(Levels.GetSingleQualityLevel(), -1);
	// Here the number counts down from each group's own maximum: 0 means the top, which is 3 - 1 =
	// 2 for textures and 5 - 1 = 4 for shadows. The lowest of them is 2.
	Levels.SetFromSingleQualityLevelRelativeToMax(0);
	EXPECT_EQ(Levels.TextureQuality, 2);
	EXPECT_EQ(Levels.GetMinQualityLevel(), 2);

	EXPECT_EQ(Scalability::GetScalabilityNameFromQualityLevel(3).ToString(), "Epic");
	// The name depends on the number of levels: with three, the last one, 2, takes the name
	// "Cinematic", and level 1 gets a plain numbered name.
	EXPECT_EQ(Scalability::GetScalabilityNameFromQualityLevel(2, 3).ToString(), "Cinematic");
	EXPECT_EQ(Scalability::GetScalabilityNameFromQualityLevel(1, 3).ToString(), "Level 1");
}

// The work is done when a scope ends, not when it begins: with both scopes open nothing has been
// recreated yet, and after the block each has added one, nested or not.
TEST_F(ScalabilityTest, RenderStateScopesAreCounted)
{
	{
		FGlobalComponentRecreateRenderStateContext Outer;
		FGlobalComponentRecreateRenderStateContext Inner;
		EXPECT_EQ(EngineTesting::GetActiveRenderStateScopes(), 2);
		EXPECT_EQ(EngineTesting::GetRenderStateRecreateCount(), 0);
	}
	EXPECT_EQ(EngineTesting::GetActiveRenderStateScopes(), 0);
	EXPECT_EQ(EngineTesting::GetRenderStateRecreateCount(), 2);
}

// SetMaxFPS must take effect whoever set the limit before, so it writes at the layer currently in
// force. At a fixed lower layer, such as the game setting one, 45 would lose against the 144 typed
// in the console.
TEST_F(ScalabilityTest, SetMaxFPSWritesAtTheLayerInEffect)
{
	ASSERT_TRUE(Loop.Init());
	struct FCase
	{
		const char* What;
		EConsoleVariableFlags Earlier; // the layer holding a value before, ECVF_SetByConstructor for none
		float EarlierValue;
	} Cases[] = {
		{"untouched", ECVF_SetByConstructor, 0.0f},
		{"set by the game's settings", ECVF_SetByGameSetting, 120.0f},
		{"held by an override layer", ECVF_SetByGameOverride, 30.0f},
		{"typed in the console", ECVF_SetByConsole, 144.0f},
	};
	for (const FCase& Case : Cases)
	{
		// Each case starts from fresh variables, so a layer filled by an earlier case cannot
		// decide the next one.
		ResetEngineVariables();
		Var("t.MaxFPS")->Set(Case.EarlierValue, Case.Earlier);
		GEngine->SetMaxFPS(45.0f);
		EXPECT_EQ(Var("t.MaxFPS")->GetFloat(), 45.0f) << Case.What;
		EXPECT_EQ(GEngine->GetMaxFPS(), 45.0f) << Case.What;
		EXPECT_EQ(LayerOf("t.MaxFPS"), uint32(Case.Earlier)) << Case.What;
		if (Case.Earlier != ECVF_SetByConstructor)
		{
			// Removing the layer uncovers what lies below it. A 0 shows that 45 was stored in that
			// one layer only; a second copy further down would appear here. The untouched case has
			// no such layer to remove and is left out.
			Var("t.MaxFPS")->Unset(Case.Earlier);
			EXPECT_EQ(Var("t.MaxFPS")->GetFloat(), 0.0f) << Case.What << ": the lower layers were not touched";
		}
	}
}
} // namespace
