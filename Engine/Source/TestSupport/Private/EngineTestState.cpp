/*
 * Puts process-wide engine state back to a known start so that one test's settings do not leak
 * into the next. Console variables are cleared first, then the resolution, recorded calls, faked
 * hardware facts and the editor and commandlet flags. State is global, so a test that changes
 * something else has to undo it itself or have it added here.
 */
#include "TestSupport/EngineTestState.h"

#include "CoreGlobals.h"
#include "EngineTesting.h"
#include "HAL/IConsoleManager.h"
#include "RHIFacts.h"
#include "Scalability.h"
#include "UnrealEngine.h"

void EngineTestState::ResetEngineVariables()
{
	// Unset works on one layer at a time, so the layers are walked one by one. A layer missing
	// from this list would keep its value across tests.
	static const EConsoleVariableFlags Layers[] = {ECVF_SetByScalability, ECVF_SetByGameSetting, ECVF_SetByProjectSetting,
		ECVF_SetBySystemSettingsIni, ECVF_SetByDeviceProfile, ECVF_SetByGameOverride, ECVF_SetByConsoleVariablesIni,
		ECVF_SetByCommandline, ECVF_SetByCode, ECVF_SetByConsole};
	TArray<FString> Names = {"t.MaxFPS", "r.VSync", "r.ScreenPercentage", "r.HDR.EnableHDROutput", "r.SetRes", "sg.ResolutionQuality",
		"r.HDR.PaperWhite", "r.HDR.UI.Level", "r.HDR.Display.OverrideOSMaxLuminance"};
	// The renderer's switches that settings write.
	Names.insert(Names.end(), {"r.AntiAliasingMethod", "r.Mobile.AntiAliasing", "r.TemporalAA.Upscaler", "r.TemporalAA.Upsampling",
		"r.MaxAnisotropy", "r.RayTracing", "r.RayTracing.EnableOnDemand", "r.RayTracing.Enable", "r.ForwardShading",
		"r.MotionBlurQuality", "r.DepthOfFieldQuality", "r.BloomQuality", "r.LensFlareQuality", "r.SceneColorFringeQuality",
		"r.Tonemapper.Quality", "r.FilmGrain"});
	// Group names come from Scalability, so a new group is covered without touching the list
	// above.
	for (int32 Group = 0; Group < Scalability::NumGroups; ++Group)
	{
		Names.push_back(FString("sg.") + Scalability::GetGroupName(Group));
		Names.push_back(FString("sg.") + Scalability::GetGroupName(Group) + ".NumLevels");
	}
	for (const FString& Name : Names)
	{
		// Names that are not registered in the running program are skipped.
		if (IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Name.c_str()))
		{
			for (const EConsoleVariableFlags Layer : Layers)
			{
				Variable->Unset(Layer);
			}
		}
	}
	// The Constructor layer takes sets too (SetMaxFPS on an untouched variable): back to the registered default.
	if (IConsoleVariable* MaxFPS = IConsoleManager::Get().FindConsoleVariable("t.MaxFPS"))
	{
		// Takes effect because the higher layers were removed above.
		MaxFPS->Set(0.0f, ECVF_SetByConstructor);
	}
	if (IConsoleVariable* SetRes = IConsoleManager::Get().FindConsoleVariable("r.SetRes"))
	{
		SetRes->Set(TEXT(""), ECVF_SetByConstructor);
	}
}

void EngineTestState::Reset()
{
	// Runs before the counters are reset, so that requests or recreations set off by changing
	// variables are wiped as well.
	ResetEngineVariables();
	GSystemResolution = FSystemResolution();
	EngineTesting::ResetResolutionRequests();
	EngineTesting::ResetRenderStateRecreateCount();
	EngineTesting::ResetGameUserSettingsCallCounts();
	EngineTesting::ResetForceFeedbackPlays();
	EngineTesting::SetBenchmarkResult({});
	EngineTesting::SetExclusiveFullscreenSupported(true);
	FRHIFacts::ResetToDefaults();
	EngineTesting::ResetUserInterfaceSettings();
	GIsEditor = false;
	NorvaCore::SetRunningCommandlet(false);
}
