/*
 * Gives a settings test a project directory of its own and puts process-wide engine state back to
 * its defaults around it. SetUp picks a fresh directory, resets the state, then loads the config;
 * TearDown shuts the loop down, resets the same state and moves the config to a shared empty
 * project before the directory is deleted.
 */
#include "EngineSettingsTestFixture.h"

#include "ComponentRecreateRenderStateContext.h"
#include "Scalability.h"

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace
{
std::filesystem::path EmptyProjectDir()
{
	// Removed when the program ends, so that no run leaves it behind.
	static const struct FTemporaryProject
	{
		std::filesystem::path Dir = std::filesystem::temp_directory_path() / ("norva-engine-settings-empty-" + std::to_string(getpid()));
		// The error_code overload is used so that a failed removal cannot throw out of a
		// destructor.
		~FTemporaryProject() { std::error_code Ignored; std::filesystem::remove_all(Dir, Ignored); }
	} Project;
	std::filesystem::create_directories(Project.Dir / "Config");
	return Project.Dir;
}
} // namespace

void FEngineSettingsTest::ResetEngineVariables()
{
	static const EConsoleVariableFlags Layers[] = {ECVF_SetByScalability, ECVF_SetByGameSetting, ECVF_SetByProjectSetting,
		ECVF_SetBySystemSettingsIni, ECVF_SetByDeviceProfile, ECVF_SetByGameOverride, ECVF_SetByConsoleVariablesIni,
		ECVF_SetByCommandline, ECVF_SetByCode, ECVF_SetByConsole};
	TArray<FString> Names = {"t.MaxFPS", "r.VSync", "r.ScreenPercentage", "r.HDR.EnableHDROutput", "r.SetRes", "sg.ResolutionQuality"};
	for (int32 Group = 0; Group < Scalability::NumGroups; ++Group)
	{
		Names.push_back(FString("sg.") + Scalability::GetGroupName(Group));
		Names.push_back(FString("sg.") + Scalability::GetGroupName(Group) + ".NumLevels");
	}
	for (const FString& Name : Names)
	{
		if (IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Name.c_str()))
		{
			// Each layer is cleared, because removing only the strongest would let a value set by
			// a weaker one show through.
			for (const EConsoleVariableFlags Layer : Layers)
			{
				Variable->Unset(Layer);
			}
		}
	}
	// The Constructor layer takes sets too (SetMaxFPS on an untouched variable): back to the registered default.
	Var("t.MaxFPS")->Set(0.0f, ECVF_SetByConstructor);
	Var("r.SetRes")->Set(TEXT(""), ECVF_SetByConstructor);
}

void FEngineSettingsTest::SetUp()
{
	static int32 Counter = 0;
	Dir = std::filesystem::temp_directory_path() / ("norva-engine-settings-" + std::to_string(getpid()) + "-" + std::to_string(++Counter));
	// A process id can be reused, so a directory of the same name may remain from an earlier run.
	std::filesystem::remove_all(Dir);
	FCommandLine::Set("");
	FRHIFacts::ResetToDefaults();
	ResetEngineVariables();
	GSystemResolution = FSystemResolution();
	FSystemResolution::ResetRequestsForTest();
	FGlobalComponentRecreateRenderStateContext::ResetCountsForTest();
	UseProject();
}

void FEngineSettingsTest::TearDown()
{
	// The loop goes first, while the config and directory it ran with still exist.
	Loop.Exit();
	FCommandLine::Set("");
	FRHIFacts::ResetToDefaults();
	ResetEngineVariables();
	GSystemResolution = FSystemResolution();
	// The config must leave Dir before the next line deletes it.
	FConfigCacheIni::InitializeForTest(EmptyProjectDir().string() + "/");
	std::filesystem::remove_all(Dir);
}

void FEngineSettingsTest::UseProject(const TArray<TPair<FString, FString>>& Files)
{
	std::filesystem::create_directories(Dir / "Config");
	std::filesystem::create_directories(Dir / "Saved" / "Config" / "Windows");
	for (const auto& [Name, Text] : Files)
	{
		// Matches at position 0 only. "Saved:Game.ini" loses its six-character prefix and lands in
		// Saved/Config/Windows/Game.ini; a plain "Game.ini" goes to Config. Files from an earlier
		// call stay unless the same name is written again.
		const bool bSaved = Name.rfind("Saved:", 0) == 0;
		const std::filesystem::path Path =
			bSaved ? Dir / "Saved" / "Config" / "Windows" / Name.substr(6) : Dir / "Config" / Name;
		std::ofstream(Path) << Text;
	}
	FConfigCacheIni::InitializeForTest(Dir.string() + "/");
}

FString FEngineSettingsTest::ReadFile(const FString& Path)
{
	// A file that cannot be opened gives an empty string, not an error.
	std::ifstream In(Path);
	std::stringstream Text;
	Text << In.rdbuf();
	return Text.str();
}
