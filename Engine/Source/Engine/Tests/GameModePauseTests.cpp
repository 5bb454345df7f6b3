// Pausing through the game mode: each pause carries a callback that says
// whether it may end; the world stays paused while one refuses.
#include "EngineSettingsTestFixture.h"

#include "Engine/GameInstance.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/WorldSettings.h"

namespace
{
using GameModePauseTest = FEngineSettingsTest;

TEST_F(GameModePauseTest, APauseEndsOnlyWhenEveryCallbackAgrees)
{
	ASSERT_TRUE(Loop.Init());
	UWorld* World = Loop.GetWorld();
	AGameModeBase* GameMode = World->GetAuthGameMode();
	APlayerController* Controller = GEngine->GameInstance->GetFirstLocalPlayerController();
	ASSERT_TRUE(GameMode && Controller && Controller->PlayerState);

	bool bMenuMayUnpause = false;
	int32 MenuAsked = 0;
	EXPECT_TRUE(GameMode->SetPause(Controller, FCanUnpause::CreateLambda([&] {
		++MenuAsked;
		return bMenuMayUnpause;
	})));
	EXPECT_TRUE(GameMode->IsPaused());
	EXPECT_TRUE(World->IsPaused());
	EXPECT_EQ(World->GetWorldSettings()->GetPauserPlayerState(), Controller->PlayerState.Get()) << "the first to pause owns it";
	const double Time = World->GetTimeSeconds();
	Loop.RunFrames(3, 0.1);
	EXPECT_DOUBLE_EQ(World->GetTimeSeconds(), Time) << "world time stands still";

	// A second pause without a callback ends at the next clear; the refusing one holds the world.
	EXPECT_TRUE(GameMode->SetPause(Controller));
	EXPECT_FALSE(GameMode->ClearPause());
	EXPECT_EQ(MenuAsked, 1);
	EXPECT_TRUE(GameMode->IsPaused());
	EXPECT_TRUE(World->IsPaused());

	bMenuMayUnpause = true;
	EXPECT_TRUE(GameMode->ClearPause()) << "the world's pause was cleared";
	EXPECT_EQ(MenuAsked, 2);
	EXPECT_FALSE(GameMode->IsPaused());
	EXPECT_FALSE(World->IsPaused());
	EXPECT_EQ(World->GetWorldSettings()->GetPauserPlayerState(), nullptr);
	EXPECT_FALSE(GameMode->ClearPause()) << "nothing left to clear";
	Loop.RunFrames(1, 0.1);
	EXPECT_GT(World->GetTimeSeconds(), Time);

	EXPECT_FALSE(GameMode->SetPause(nullptr)) << "a pause needs a player";
}

TEST_F(GameModePauseTest, ANetworkedGamePausesOnlyWhenThePauseableFlagAllowsIt)
{
	ASSERT_TRUE(Loop.Init());
	UWorld* World = Loop.GetWorld();
	AGameModeBase* GameMode = World->GetAuthGameMode();
	APlayerController* Controller = GEngine->GameInstance->GetFirstLocalPlayerController();
	World->SetNetMode(NM_ListenServer);
	GameMode->bPauseable = false;
	EXPECT_FALSE(GameMode->SetPause(Controller));
	EXPECT_FALSE(World->IsPaused());

	GameMode->bPauseable = true;
	ASSERT_TRUE(GameMode->SetPause(Controller, FCanUnpause::CreateLambda([] { return false; })));
	// Pausing no longer allowed: every pause is dropped, refusing or not.
	GameMode->bPauseable = false;
	EXPECT_TRUE(GameMode->ClearPause());
	EXPECT_FALSE(World->IsPaused());
	World->SetNetMode(NM_Standalone);
}
} // namespace
