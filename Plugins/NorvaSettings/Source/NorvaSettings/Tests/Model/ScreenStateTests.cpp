// Whether the framework's screens are open, asked of the game instance's
// subsystems by reflection: only a member function "AreNorvaScreensOpen"
// taking nothing and returning bool counts; anything else is skipped
// without a word.

#include "Display/NorvaSettingsScreenState.h"
#include "Model/ScreenStateTestTypes.h"

#include "Engine/GameInstance.h"
#include "EngineLoop.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/OutputDevice.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "TestSupport/ScopedTestProject.h"

#include <gtest/gtest.h>

namespace
{
class ScreenStateTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		GScenario = FScreenStateScenario();
	}
	void TearDown() override
	{
		Loop.Reset();
		GScenario = FScreenStateScenario();
	}

	/** Starts the engine with the scenario's subsystems; their answers can change afterwards. */
	UGameInstance* StartGame()
	{
		Loop.Reset();
		Loop = MakeUnique<FEngineLoop>();
		FEngineLoop::FInitOptions Options;
		Options.bCreateInitialPlayer = false;
		if (!Loop->Init(Options))
		{
			return nullptr;
		}
		return Loop->GetGameInstance();
	}

	FScopedTestProject Project;
	TUniquePtr<FEngineLoop> Loop;
};
} // namespace

TEST_F(ScreenStateTest, WellFormedFunctionAnswers)
{
	GScenario.bOpen = true;
	UGameInstance* GameInstance = StartGame();
	ASSERT_NE(GameInstance, nullptr);
	ASSERT_NE(GameInstance->GetSubsystem<UScreenStateOpenSubsystem>(), nullptr);

	EXPECT_FALSE(NorvaSettings::AreNorvaScreensOpen(GameInstance));
	GScenario.bOpenAnswer = true;
	EXPECT_TRUE(NorvaSettings::AreNorvaScreensOpen(GameInstance));
	EXPECT_EQ(GScenario.Calls, 2);
	EXPECT_FALSE(NorvaSettings::AreNorvaScreensOpen(nullptr));
}

TEST_F(ScreenStateTest, FirstTrueAnswerWinsAndFalseAnswersGoOn)
{
	GScenario.bOpen = true;
	GScenario.bSecondOpen = true;
	UGameInstance* GameInstance = StartGame();
	ASSERT_NE(GameInstance, nullptr);

	// The first says no: the second is asked too.
	GScenario.bSecondOpenAnswer = true;
	EXPECT_TRUE(NorvaSettings::AreNorvaScreensOpen(GameInstance));
	EXPECT_EQ(GScenario.Calls, 2);

	// The first says yes: nobody else is asked.
	GScenario.Calls = 0;
	GScenario.bOpenAnswer = true;
	EXPECT_TRUE(NorvaSettings::AreNorvaScreensOpen(GameInstance));
	EXPECT_EQ(GScenario.Calls, 1);
}

TEST_F(ScreenStateTest, NoSubsystemOfferingTheFunctionAnswersFalse)
{
	// Only a subsystem with a function of another name, beside the engine's and the framework's own.
	GScenario.bWithout = true;
	FScopedOutputDeviceCapture Log;
	UGameInstance* GameInstance = StartGame();
	ASSERT_NE(GameInstance, nullptr);
	ASSERT_NE(GameInstance->GetSubsystem<UScreenStateWithoutSubsystem>(), nullptr);

	Log.Clear();
	EXPECT_FALSE(NorvaSettings::AreNorvaScreensOpen(GameInstance));
	EXPECT_TRUE(Log.GetLines().IsEmpty()) << "a missing function is no error: " << Log.GetLines()[0].Text;
}

TEST_F(ScreenStateTest, OtherSignaturesAreSkippedSilently)
{
	// Each would answer yes if it were called.
	GScenario.bStatic = true;
	GScenario.bWrongReturn = true;
	GScenario.bWithParameter = true;
	FScopedOutputDeviceCapture Log;
	UGameInstance* GameInstance = StartGame();
	ASSERT_NE(GameInstance, nullptr);
	ASSERT_NE(GameInstance->GetSubsystem<UScreenStateStaticSubsystem>(), nullptr);
	ASSERT_NE(GameInstance->GetSubsystem<UScreenStateWrongReturnSubsystem>(), nullptr);
	ASSERT_NE(GameInstance->GetSubsystem<UScreenStateParameterSubsystem>(), nullptr);

	Log.Clear();
	EXPECT_FALSE(NorvaSettings::AreNorvaScreensOpen(GameInstance));
	EXPECT_EQ(GScenario.WrongCalls, 0);
	EXPECT_TRUE(Log.GetLines().IsEmpty()) << "a changed signature is no error: " << Log.GetLines()[0].Text;

	// A well-formed one among them still counts.
	GScenario.bOpen = true;
	GScenario.bOpenAnswer = true;
	GameInstance = StartGame();
	ASSERT_NE(GameInstance, nullptr);
	EXPECT_TRUE(NorvaSettings::AreNorvaScreensOpen(GameInstance));
	EXPECT_EQ(GScenario.WrongCalls, 0);
}
