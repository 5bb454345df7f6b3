/*
 * Each test gets its own folder, and the engine starts only when the test calls StartEngine, which
 * leaves room to write config files into Root first.
 */
#pragma once
// A fixture that runs one engine on an empty project in a temporary folder,
// removed again afterwards.

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

class FEngineTestFixture : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The process id separates test programs running at once, the counter separates tests
		// within one.
		static int32 Counter = 0;
		Root = std::filesystem::temp_directory_path() /
			("norva-engine-" + std::to_string(::getpid()) + "-" + std::to_string(++Counter));
		std::filesystem::remove_all(Root);
		std::filesystem::create_directories(Root / "Project" / "Config");
		FCommandLine::Set(TEXT(""));
		FConfigCacheIni::InitializeForTest((Root / "Project").string() + "/", (Root / "Saved").string() + "/");
	}

	void StartEngine(const FEngineLoop::FInitOptions& Options = FEngineLoop::FInitOptions())
	{
		Loop = std::make_unique<FEngineLoop>();
		// A failed ASSERT leaves only this helper; the calling test goes on.
		ASSERT_TRUE(Loop->Init(Options));
	}

	void StopEngine() { Loop.reset(); }

	void TearDown() override
	{
		// The engine goes first, while its project folder still exists.
		Loop.reset();
		FCommandLine::Set(TEXT(""));
		FPaths::SetProjectDirForTest("");
		std::filesystem::remove_all(Root);
	}

	UGameInstance* GameInstance() const { return Loop ? Loop->GetGameInstance() : nullptr; }
	UWorld* World() const { return Loop ? Loop->GetWorld() : nullptr; }

	std::filesystem::path Root;
	std::unique_ptr<FEngineLoop> Loop;
};
