#pragma once
// A project of its own for each test of the engine's settings: config files
// in a fresh folder, the engine's console variables, the system resolution
// and the RHI facts back at their defaults before and after.

#include "EngineTestTypes.h"

#include "HAL/IConsoleManager.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "RHIFacts.h"
#include "UnrealEngine.h"

#include <gtest/gtest.h>

#include <filesystem>

class FEngineSettingsTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	/** Writes Config/<Name> files (and Saved/Config/Windows/<Name> for names starting "Saved:") and loads the config from them. */
	void UseProject(const TArray<TPair<FString, FString>>& Files = {});
	static FString ReadFile(const FString& Path);
	/** The game user settings file of this project. */
	static FString SettingsFile() { return GGameUserSettingsIni; }

	static IConsoleVariable* Var(const char* Name) { return IConsoleManager::Get().FindConsoleVariable(Name); }
	/** The set-by layer in effect. */
	static uint32 LayerOf(const char* Name) { return uint32(Var(Name)->GetFlags() & ECVF_SetByMask); }
	/** Every layer above Constructor removed from the engine's settings variables. */
	static void ResetEngineVariables();

	std::filesystem::path Dir;
	FEngineLoop Loop;
};
