#pragma once
// A running engine with Slate and a 1920 x 1080 game viewport (UI scale 1),
// in a project of its own; the engine's state is reset around it.

#include "Engine/Engine.h"
#include "EngineLoop.h"
#include "Framework/Application/SlateApplication.h"
#include "GameWindowFacts.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"

#include <gtest/gtest.h>

#include <memory>

class FUMGEngineTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		EngineTestState::Reset();
		Project = std::make_unique<FScopedTestProject>();
		FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(1920.0, 1080.0));
		FSlateApplication::Create();
		ASSERT_TRUE(Loop.Init());
	}
	void TearDown() override
	{
		Loop.Exit();
		FSlateApplication::Shutdown();
		Project.reset();
		EngineTestState::Reset();
	}

	TUniquePtr<FScopedTestProject> Project;
	FEngineLoop Loop;
};
