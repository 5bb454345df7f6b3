#pragma once
// A fixture that runs one engine on a project of its own, with the engine's
// process-wide state put back afterwards.

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"

#include <gtest/gtest.h>

class FEngineTestFixture : public ::testing::Test
{
protected:
	void SetUp() override { Project.Emplace(); }

	void StartEngine(const FEngineLoop::FInitOptions& Options = FEngineLoop::FInitOptions())
	{
		Loop = MakeUnique<FEngineLoop>();
		ASSERT_TRUE(Loop->Init(Options));
	}

	void StopEngine() { Loop.Reset(); }

	void TearDown() override
	{
		Loop.Reset();
		EngineTestState::Reset();
		Project.Reset();
	}

	UGameInstance* GameInstance() const { return Loop ? Loop->GetGameInstance() : nullptr; }
	UWorld* World() const { return Loop ? Loop->GetWorld() : nullptr; }

	TOptional<FScopedTestProject> Project;
	TUniquePtr<FEngineLoop> Loop;
};
