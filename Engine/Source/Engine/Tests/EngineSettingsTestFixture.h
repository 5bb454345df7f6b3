#pragma once
// A project of its own for each test of the engine's settings, with the
// engine's process-wide state (settings variables, system resolution,
// counts, RHI facts) back at its defaults before and after.

#include "EngineTestTypes.h"

#include "EngineTesting.h"
#include "HAL/IConsoleManager.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "RHIFacts.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"
#include "UnrealEngine.h"

#include <gtest/gtest.h>

#include <filesystem>

class FEngineSettingsTest : public ::testing::Test
{
protected:
	void SetUp() override { EngineTestState::Reset(); }
	void TearDown() override
	{
		Loop.Exit();
		EngineTestState::Reset();
	}

	/**
	 * Writes Config/<Name> files of the project (and the player's
	 * Saved/Config/Windows/<Name> for names starting "Saved:") and reloads the
	 * config from them.
	 */
	void UseProject(const TArray<TPair<FString, FString>>& Files = {})
	{
		for (const auto& [Name, Text] : Files)
		{
			const bool bSaved = Name.rfind("Saved:", 0) == 0;
			Project.WriteFile(bSaved ? "Saved/Config/Windows/" + Name.substr(6) : "Project/Config/" + Name, Text);
		}
		Project.ReloadConfig();
	}
	FString ReadFile(const FString& Path) const { return Project.ReadFile(Path); }
	/** The game user settings file of this project. */
	static FString SettingsFile() { return GGameUserSettingsIni; }

	static IConsoleVariable* Var(const char* Name) { return IConsoleManager::Get().FindConsoleVariable(Name); }
	/** The set-by layer in effect. */
	static uint32 LayerOf(const char* Name) { return uint32(Var(Name)->GetFlags() & ECVF_SetByMask); }
	static void ResetEngineVariables() { EngineTestState::ResetEngineVariables(); }

	FScopedTestProject Project;
	FEngineLoop Loop;
};
