// The game-speed subsystem: clamping, standing aside when the game dilates
// time itself, a world that turns networked, a new world, and giving the
// world back at normal speed.

#include "Support/EngineTestFixture.h"
#include "GameFramework/WorldSettings.h"
#include "GameSpeed/NorvaSettingsGameSpeedSubsystem.h"

namespace
{
class FGameSpeedTest : public FEngineTestFixture
{
protected:
	// StartEngine has to come before Get, because the subsystem is looked up through the game
	// instance. A failed assertion here also keeps the test body from running with a null
	// Subsystem.
	void SetUp() override
	{
		FEngineTestFixture::SetUp();
		StartEngine();
		Subsystem = UNorvaSettingsGameSpeedSubsystem::Get(GameInstance());
		ASSERT_NE(Subsystem, nullptr);
	}
	float Dilation() const { return World()->GetWorldSettings()->TimeDilation; }

	UNorvaSettingsGameSpeedSubsystem* Subsystem = nullptr;
};
} // namespace

TEST_F(FGameSpeedTest, SpeedIsClampedAndBecomesTheWorldsDilation)
{
	struct FCase
	{
		float Chosen;
		float Expected;
	};
	// Values are held between 0.01 and 1: 2.0 becomes 1.0, while 0, -1 and NaN become 0.01. The
	// cases share one world, so a call must also accept the dilation left by the previous one.
	for (const FCase& Case : {FCase{0.5f, 0.5f}, FCase{2.0f, 1.0f}, FCase{0.0f, 0.01f}, FCase{-1.0f, 0.01f},
			 FCase{0.01f, 0.01f}, FCase{std::nanf(""), 0.01f}, FCase{1.0f, 1.0f}})
	{
		SCOPED_TRACE(Case.Chosen);
		Subsystem->SetGameSpeed(Case.Chosen);
		EXPECT_FLOAT_EQ(Dilation(), Case.Expected);
		EXPECT_FLOAT_EQ(Subsystem->GetGameSpeed(), Case.Expected);
	}
	EXPECT_TRUE(Subsystem->IsGameSpeedAvailable());
}

TEST_F(FGameSpeedTest, StandsAsideWhenTheGameDilatesTime)
{
	Subsystem->SetGameSpeed(0.5f);
	// Plays the part of game code: 0.2 is not the 0.5 the subsystem wrote, so the next call leaves
	// it alone and reports 1.0.
	World()->GetWorldSettings()->TimeDilation = 0.2f;
	Subsystem->SetGameSpeed(0.7f);
	EXPECT_FLOAT_EQ(Dilation(), 0.2f);
	EXPECT_FLOAT_EQ(Subsystem->GetGameSpeed(), 1.0f);

	// Once the game returns to normal speed, the player's choice applies again.
	World()->GetWorldSettings()->TimeDilation = 1.0f;
	Subsystem->SetGameSpeed(0.7f);
	EXPECT_FLOAT_EQ(Dilation(), 0.7f);
}

TEST_F(FGameSpeedTest, AWorldThatTurnsNetworkedRunsAtNormalSpeedFromTheNextTick)
{
	Subsystem->SetGameSpeed(0.5f);
	ASSERT_TRUE(World()->Listen());
	// Listening alone changes nothing yet; the frames that follow bring the dilation back.
	EXPECT_FLOAT_EQ(Dilation(), 0.5f);
	Loop->RunFrames(2, 0.1);
	EXPECT_FLOAT_EQ(Dilation(), 1.0f);
	EXPECT_FALSE(Subsystem->IsGameSpeedAvailable());
	EXPECT_FLOAT_EQ(Subsystem->GetGameSpeed(), 1.0f);
	Subsystem->SetGameSpeed(0.3f);
	EXPECT_FLOAT_EQ(Dilation(), 1.0f);
}

TEST_F(FGameSpeedTest, ANewWorldGetsTheChosenSpeedWhenItsActorsAreReady)
{
	Subsystem->SetGameSpeed(0.4f);
	UWorld* Level = UWorld::CreateWorld(EWorldType::Game, false);
	ASSERT_NE(Level, nullptr);
	// The game instance must be set before the actors are initialised, since that step applies the
	// speed. Foreign skips it and stays at 1.0.
	Level->SetGameInstance(GameInstance());
	Level->InitializeActorsForPlay();
	EXPECT_FLOAT_EQ(Level->GetWorldSettings()->TimeDilation, 0.4f);

	UWorld* Foreign = UWorld::CreateWorld(EWorldType::Game, false);
	Foreign->InitializeActorsForPlay();
	EXPECT_FLOAT_EQ(Foreign->GetWorldSettings()->TimeDilation, 1.0f) << "not this game instance's world";
	for (UWorld* Made : {Level, Foreign})
	{
		Made->DestroyWorld(false);
		// CreateWorld roots the world, so it must be unrooted before garbage collection can take
		// it.
		Made->RemoveFromRoot();
	}
}

TEST_F(FGameSpeedTest, ShutdownGivesTheWorldBackAtNormalSpeed)
{
	Subsystem->SetGameSpeed(0.25f);
	UWorld* Played = World();
	AWorldSettings* Settings = Played->GetWorldSettings();
	// Fails the test if the teardown callback never runs for this world.
	bool bChecked = false;
	const FDelegateHandle Handle = FWorldDelegates::OnWorldBeginTearDown.AddLambda([&](UWorld* Ending) {
		if (Ending == Played)
		{
			EXPECT_FLOAT_EQ(Settings->TimeDilation, 1.0f);
			bChecked = true;
		}
	});
	StopEngine();
	// The lambda holds references to locals, so it must be gone before they are.
	FWorldDelegates::OnWorldBeginTearDown.Remove(Handle);
	EXPECT_TRUE(bChecked);
}
