// The frame-rate subsystem: which cap applies (menu, background, both), how
// it combines with the game's own limit in t.MaxFPS, taking the variable
// over and handing it back, respecting a console change, re-asserting a
// change at the framework's own layer, and the menu poll.

#include "Performance/NorvaSettingsFrameRateSubsystem.h"
#include "Performance/FrameRateSubsystemTestTypes.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/IConsoleManager.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "Bindings/NorvaSettingsConsoleVariables.h"
#include "Module/NorvaSettingsModuleState.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"

#include <gtest/gtest.h>

namespace
{
const FName GameReason("Game");
const FName ScreensReason("NorvaScreens");
constexpr const TCHAR* MenuPollName = TEXT("NorvaSettingsFrameRateMenuPoll");
constexpr const TCHAR* ReassertName = TEXT("NorvaSettingsMaxFPSReassert");

/** Module-wide state back to a fresh process: nothing held, no game limit known. */
void ResetFrameRateModuleState()
{
	UNorvaSettingsFrameRateSubsystem::ShutdownModule();
	FNorvaSettingsModuleState::Get().FrameRate = FNorvaSettingsFrameRateState();
}

class FFrameRateTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Project.Emplace();
		Root = Project->GetRoot();
		Root.LeftChopInline(1);
		ResetFrameRateModuleState();
		FSlateApplication::Create();
		StartEngine();
		MaxFPS = IConsoleManager::Get().FindConsoleVariable(TEXT("t.MaxFPS"));
		ASSERT_NE(MaxFPS, nullptr);
	}

	void StartEngine()
	{
		Loop.Reset();
		Loop = MakeUnique<FEngineLoop>();
		ASSERT_TRUE(Loop->Init());
		Subsystem = UNorvaSettingsFrameRateSubsystem::Get(Loop->GetGameInstance());
		ASSERT_NE(Subsystem, nullptr);
	}

	void TearDown() override
	{
		Loop.Reset();
		ResetFrameRateModuleState();
		EngineTestState::Reset();
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Shutdown();
		}
		GScreens = FScreensScenario();
		Project.Reset();
	}

	ULocalPlayer* FirstPlayer() const { return Loop->GetFirstLocalPlayer(); }
	static void SetBackground(bool bBackground) { FSlateApplication::Get().OnApplicationActivationChanged(!bBackground); }
	/** Long enough for the 0.25 s poll to run at least once. */
	void Settle() { Loop->RunFrames(2, 0.3); }
	float Current() const { return MaxFPS->GetFloat(); }
	bool IsFrameworkLayerInEffect() const
	{
		return (MaxFPS->GetFlags() & ECVF_SetByMask) == NorvaSettings::FrameworkConsoleVariableLayer;
	}

	/** Menu cap 30 held over an unlimited t.MaxFPS. */
	void HoldMenuCap30()
	{
		Subsystem->SetMenuCap(30.0f);
		Subsystem->SetMenuOpen(FirstPlayer(), GameReason, true);
		ASSERT_TRUE(UNorvaSettingsFrameRateSubsystem::IsHoldingMaxFPS());
		ASSERT_FLOAT_EQ(Current(), 30.0f);
	}

	TOptional<FScopedTestProject> Project;
	/** The project's temporary folder, without a trailing '/'. */
	FString Root;
	TUniquePtr<FEngineLoop> Loop;
	IConsoleVariable* MaxFPS = nullptr;
	UNorvaSettingsFrameRateSubsystem* Subsystem = nullptr;
};

struct FMaxFPSCase
{
	const char* Name;
	/** t.MaxFPS before the framework takes it (project setting layer). */
	float InitialMaxFPS;
	/** The game's own limit, when the game user settings reported one. */
	TOptional<float> GameLimit;
	float MenuCap;
	float BackgroundCap;
	bool bMenuOpen;
	bool bBackground;
	float Held;
	float AfterRelease;
};
} // namespace

TEST_F(FFrameRateTest, MaxFPSCombinesCapsWithTheGameLimit)
{
	const FMaxFPSCase Cases[] = {
		{"both caps active: the smaller", 0.0f, {}, 30.0f, 10.0f, true, true, 10.0f, 0.0f},
		{"only the menu", 0.0f, {}, 30.0f, 10.0f, true, false, 30.0f, 0.0f},
		{"only the background", 0.0f, {}, 30.0f, 10.0f, false, true, 10.0f, 0.0f},
		{"neither: the variable is left alone", 144.0f, {}, 30.0f, 10.0f, false, false, 144.0f, 144.0f},
		{"game limit above the cap", 0.0f, 60.0f, 30.0f, 0.0f, true, false, 30.0f, 60.0f},
		{"game limit below the cap", 0.0f, 20.0f, 30.0f, 0.0f, true, false, 20.0f, 20.0f},
		{"unlimited game", 144.0f, 0.0f, 30.0f, 0.0f, true, false, 30.0f, 0.0f},
		{"taken over from a higher value", 144.0f, {}, 30.0f, 0.0f, true, false, 30.0f, 144.0f},
		{"taken over from a lower value", 20.0f, {}, 30.0f, 0.0f, true, false, 20.0f, 20.0f},
		{"a cap below 0 is none", 144.0f, {}, -5.0f, 0.0f, true, false, 144.0f, 144.0f},
	};
	for (const FMaxFPSCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ResetFrameRateModuleState();
		MaxFPS->Set(Case.InitialMaxFPS, ECVF_SetByProjectSetting);
		if (Case.GameLimit)
		{
			UNorvaSettingsFrameRateSubsystem::SetFrameRateLimit(*Case.GameLimit);
		}
		Subsystem->SetBackgroundCap(Case.BackgroundCap);
		Subsystem->SetMenuCap(Case.MenuCap);
		SetBackground(Case.bBackground);
		Subsystem->SetMenuOpen(FirstPlayer(), GameReason, Case.bMenuOpen);
		Settle();

		const bool bCapActive = (Case.bMenuOpen && Case.MenuCap > 0.0f) || (Case.bBackground && Case.BackgroundCap > 0.0f);
		EXPECT_FLOAT_EQ(Current(), Case.Held);
		EXPECT_EQ(UNorvaSettingsFrameRateSubsystem::IsHoldingMaxFPS(), bCapActive);
		EXPECT_EQ(IsFrameworkLayerInEffect(), bCapActive);

		Subsystem->SetMenuOpen(FirstPlayer(), GameReason, false);
		SetBackground(false);
		Settle();
		EXPECT_FLOAT_EQ(Current(), Case.AfterRelease);
		EXPECT_FALSE(UNorvaSettingsFrameRateSubsystem::IsHoldingMaxFPS());
		EXPECT_FALSE(IsFrameworkLayerInEffect());

		Subsystem->SetMenuCap(0.0f);
		Subsystem->SetBackgroundCap(0.0f);
		MaxFPS->Unset(ECVF_SetByProjectSetting);
	}
}

TEST_F(FFrameRateTest, GameLimitChangesWhileHeldAreCombined)
{
	HoldMenuCap30();
	UNorvaSettingsFrameRateSubsystem::SetFrameRateLimit(20.0f);
	EXPECT_FLOAT_EQ(Current(), 20.0f);
	UNorvaSettingsFrameRateSubsystem::SetFrameRateLimit(60.0f);
	EXPECT_FLOAT_EQ(Current(), 30.0f);
	EXPECT_TRUE(IsFrameworkLayerInEffect());
}

TEST_F(FFrameRateTest, ConsoleChangeWhileHeldIsRespected)
{
	HoldMenuCap30();
	MaxFPS->Set(TEXT("50"), ECVF_SetByConsole);
	Settle();
	EXPECT_FLOAT_EQ(Current(), 50.0f);
	EXPECT_EQ(FTSTicker::GetCoreTicker().CountTickersNamed(ReassertName), 0);

	// Giving the variable back removes only the framework's layer.
	Subsystem->SetMenuOpen(FirstPlayer(), GameReason, false);
	Settle();
	EXPECT_FALSE(UNorvaSettingsFrameRateSubsystem::IsHoldingMaxFPS());
	EXPECT_FLOAT_EQ(Current(), 50.0f);
	EXPECT_EQ(MaxFPS->GetFlags() & ECVF_SetByMask, ECVF_SetByConsole);
}

TEST_F(FFrameRateTest, SameLayerChangeIsReassertedOnTheNextTick)
{
	HoldMenuCap30();
	// The engine's own setter writes at the layer in effect, which is the framework's now.
	GEngine->SetMaxFPS(90.0f);
	GEngine->SetMaxFPS(120.0f);
	EXPECT_FLOAT_EQ(Current(), 120.0f) << "never undone inside the change callback";
	EXPECT_EQ(FTSTicker::GetCoreTicker().CountTickersNamed(ReassertName), 1);

	Loop->Tick(0.01);
	EXPECT_FLOAT_EQ(Current(), 30.0f);
	EXPECT_EQ(FTSTicker::GetCoreTicker().CountTickersNamed(ReassertName), 0);
	// Its own writes do not schedule anything.
	Loop->Tick(0.01);
	EXPECT_FLOAT_EQ(Current(), 30.0f);
	EXPECT_EQ(FTSTicker::GetCoreTicker().CountTickersNamed(ReassertName), 0);
}

TEST_F(FFrameRateTest, ShutdownModuleGivesTheVariableBack)
{
	MaxFPS->Set(144.0f, ECVF_SetByProjectSetting);
	HoldMenuCap30();
	GEngine->SetMaxFPS(90.0f);
	ASSERT_EQ(FTSTicker::GetCoreTicker().CountTickersNamed(ReassertName), 1);

	UNorvaSettingsFrameRateSubsystem::ShutdownModule();
	EXPECT_FALSE(UNorvaSettingsFrameRateSubsystem::IsHoldingMaxFPS());
	EXPECT_FLOAT_EQ(Current(), 144.0f);
	EXPECT_EQ(FTSTicker::GetCoreTicker().CountTickersNamed(ReassertName), 0);

	// No callback is left: the variable is the engine's again.
	MaxFPS->Set(70.0f, ECVF_SetByGameOverride);
	Loop->Tick(0.01);
	EXPECT_FLOAT_EQ(Current(), 70.0f);
	EXPECT_EQ(FTSTicker::GetCoreTicker().CountTickersNamed(ReassertName), 0);
}

TEST_F(FFrameRateTest, DeinitializeReleasesAHeldCap)
{
	MaxFPS->Set(144.0f, ECVF_SetByProjectSetting);
	HoldMenuCap30();
	Loop->Exit();
	EXPECT_FALSE(UNorvaSettingsFrameRateSubsystem::IsHoldingMaxFPS());
	EXPECT_FLOAT_EQ(Current(), 144.0f);
	EXPECT_EQ(FTSTicker::GetCoreTicker().CountTickersNamed(MenuPollName), 0);
}

TEST_F(FFrameRateTest, PauseAndEveryPlayersMenuApplyTheMenuCap)
{
	Subsystem->SetMenuCap(30.0f);
	UWorld* World = Loop->GetWorld();
	ASSERT_NE(World, nullptr);

	// The pause is noticed by the poll alone.
	World->SetPaused(true);
	EXPECT_FALSE(UNorvaSettingsFrameRateSubsystem::IsHoldingMaxFPS());
	Settle();
	EXPECT_TRUE(Subsystem->IsInMenu());
	EXPECT_FLOAT_EQ(Current(), 30.0f);
	World->SetPaused(false);
	Settle();
	EXPECT_FLOAT_EQ(Current(), 0.0f);

	// With two players the cap needs a menu for both; a pause applies it whatever the reasons.
	FString Error;
	ULocalPlayer* Second = Loop->GetGameInstance()->CreateLocalPlayer(1, Error, true);
	ASSERT_NE(Second, nullptr) << Error;
	Subsystem->SetMenuOpen(FirstPlayer(), GameReason, true);
	EXPECT_FALSE(Subsystem->IsInMenu());
	EXPECT_FLOAT_EQ(Current(), 0.0f);
	Subsystem->SetMenuOpen(Second, ScreensReason, true);
	EXPECT_TRUE(Subsystem->IsInMenu());
	EXPECT_FLOAT_EQ(Current(), 30.0f);
	Subsystem->SetMenuOpen(FirstPlayer(), GameReason, false);
	World->SetPaused(true);
	Settle();
	EXPECT_FLOAT_EQ(Current(), 30.0f);

	// A player that leaves no longer counts, though its entry stays.
	World->SetPaused(false);
	Loop->GetGameInstance()->RemoveLocalPlayer(Second);
	Settle();
	EXPECT_FALSE(Subsystem->IsInMenu());
	Subsystem->SetMenuOpen(FirstPlayer(), GameReason, true);
	EXPECT_TRUE(Subsystem->IsInMenu());
}

TEST_F(FFrameRateTest, MenuReasonsAreIndependentAndCountedOnce)
{
	Subsystem->SetMenuCap(30.0f);
	Subsystem->SetMenuOpen(FirstPlayer(), GameReason, true);
	Subsystem->SetMenuOpen(FirstPlayer(), GameReason, true);
	Subsystem->SetMenuOpen(FirstPlayer(), GameReason, false);
	EXPECT_FALSE(Subsystem->IsInMenu());

	Subsystem->SetMenuOpen(FirstPlayer(), GameReason, true);
	Subsystem->SetMenuOpen(FirstPlayer(), ScreensReason, true);
	Subsystem->SetMenuOpen(FirstPlayer(), GameReason, false);
	EXPECT_TRUE(Subsystem->IsInMenu());
	EXPECT_FLOAT_EQ(Current(), 30.0f);
	Subsystem->SetMenuOpen(FirstPlayer(), ScreensReason, false);
	EXPECT_FALSE(Subsystem->IsInMenu());
	EXPECT_FLOAT_EQ(Current(), 0.0f);

	// Closing what was never opened, or for no player, changes nothing.
	Subsystem->SetMenuOpen(FirstPlayer(), ScreensReason, false);
	Subsystem->SetMenuOpen(nullptr, GameReason, true);
	EXPECT_FALSE(Subsystem->IsInMenu());
}

TEST_F(FFrameRateTest, OpenScreensCountForTheOnlyPlayer)
{
	// A game instance whose user-interface module reports its screens.
	GScreens.bCreate = true;
	StartEngine();
	Subsystem->SetMenuCap(30.0f);

	GScreens.bOpen = true;
	EXPECT_TRUE(Subsystem->IsInMenu());
	Settle();
	EXPECT_FLOAT_EQ(Current(), 30.0f);

	// Not with two players: each must report a menu of its own.
	FString Error;
	ASSERT_NE(Loop->GetGameInstance()->CreateLocalPlayer(1, Error, true), nullptr) << Error;
	EXPECT_FALSE(Subsystem->IsInMenu());
	Settle();
	EXPECT_FLOAT_EQ(Current(), 0.0f);
}

TEST_F(FFrameRateTest, MenuPollRunsOnlyWhileAMenuCapIsSet)
{
	EXPECT_FALSE(Subsystem->IsMenuPollRunning());
	Subsystem->SetMenuCap(30.0f);
	EXPECT_TRUE(Subsystem->IsMenuPollRunning());
	EXPECT_EQ(FTSTicker::GetCoreTicker().CountTickersNamed(MenuPollName), 1);
	Subsystem->SetMenuCap(45.0f);
	EXPECT_EQ(FTSTicker::GetCoreTicker().CountTickersNamed(MenuPollName), 1);
	Subsystem->SetMenuCap(0.0f);
	EXPECT_FALSE(Subsystem->IsMenuPollRunning());
	EXPECT_EQ(FTSTicker::GetCoreTicker().CountTickersNamed(MenuPollName), 0);
}

TEST_F(FFrameRateTest, BackgroundNeedsTheApplication)
{
	Subsystem->SetBackgroundCap(10.0f);
	SetBackground(true);
	Settle();
	EXPECT_TRUE(Subsystem->IsInBackground());
	EXPECT_FLOAT_EQ(Subsystem->GetContextCap(), 10.0f);
	EXPECT_FLOAT_EQ(Current(), 10.0f);

	// Without an application object the game is never in the background.
	FSlateApplication::Shutdown();
	EXPECT_FALSE(Subsystem->IsInBackground());
	EXPECT_FLOAT_EQ(Subsystem->GetContextCap(), 0.0f);
}
