/*
 * Checks what open screens do to the game around them: the world's pause, the host widget's place
 * in the viewport and the clean-up at a map load. Tests boot a game with Start, push screens onto
 * a player's stack and read the effect from the world, the viewport subsystem or Shared(), whose
 * pause state spans both players' stacks. Config is changed before Start, and tests that loop over
 * cases exit the engine loop before starting again.
 */
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "ScreenTestSupport.h"

using namespace ScreenTesting;

class ScreenHostTest : public FScreenTest
{
};

TEST_F(ScreenHostTest, PauseScreensPauseAStandaloneGameUntilTheLastStackLetsGo)
{
	Start();
	UWorld* World = Loop.GetWorld();
	UTestScreen* Plain = Push("Plain");
	EXPECT_FALSE(World->IsPaused());
	Push<UTestPauseScreen>("Pause");
	EXPECT_TRUE(World->IsPaused());
	EXPECT_TRUE(Shared()->IsPausedByScreens());
	// A second player's pause screen holds the pause when the first lets go.
	UNorvaSettingsCoreUIStackSubsystem* Second = StackOf(AddPlayer());
	Push<UTestPauseScreen>("Second", Second);
	// Pops the pause screen and leaves Plain on top, so from here the pause rests on the second
	// player's stack alone.
	Stack->PopScreen();
	EXPECT_TRUE(World->IsPaused());
	Second->CloseAllScreens();
	EXPECT_FALSE(World->IsPaused());
	EXPECT_FALSE(Shared()->IsPausedByScreens());
	EXPECT_TRUE(Plain->IsTopScreen());
}

TEST_F(ScreenHostTest, ARefusedPauseIsAskedAgainAtTheNextRefresh)
{
	FEngineLoop::FInitOptions Options;
	Options.GameModeClass = ATestStubbornGameMode::StaticClass();
	Start(Options);
	// Both counters are static and outlive a loop, so they are set after Start and before the push
	// that is measured.
	ATestStubbornGameMode::Refusals = 1;
	ATestStubbornGameMode::Asked = 0;
	Push<UTestPauseScreen>("Pause");
	EXPECT_EQ(ATestStubbornGameMode::Asked, 1);
	EXPECT_FALSE(Shared()->IsPausedByScreens());
	// This screen does not pause by itself. Its push refreshes the stack, which still holds Pause,
	// so the game mode is asked a second time and the single refusal is used up.
	Push("Next");
	EXPECT_EQ(ATestStubbornGameMode::Asked, 2);
	EXPECT_TRUE(Shared()->IsPausedByScreens());
	EXPECT_TRUE(Loop.GetWorld()->IsPaused());
	Stack->CloseAllScreens();
	EXPECT_FALSE(Loop.GetWorld()->IsPaused());
}

TEST_F(ScreenHostTest, NetworkGamesAndPausingNeverDoNotPause)
{
	for (const bool bNetwork : {true, false})
	{
		FEngineLoop::FInitOptions Options;
		Options.GameModeClass = ATestStubbornGameMode::StaticClass();
		// Each round leaves one reason not to pause: first a listen server with pausing allowed,
		// then a standalone world with Never.
		Config()->Pausing = bNetwork ? ENorvaSettingsCoreUIPausing::StandaloneOnly : ENorvaSettingsCoreUIPausing::Never;
		Start(Options);
		if (bNetwork)
		{
			Loop.GetWorld()->SetNetMode(NM_ListenServer);
		}
		ATestStubbornGameMode::Asked = 0;
		Push<UTestPauseScreen>("Pause");
		EXPECT_EQ(ATestStubbornGameMode::Asked, 0) << bNetwork;
		EXPECT_FALSE(Loop.GetWorld()->IsPaused()) << bNetwork;
		Loop.Exit();
	}
}

TEST_F(ScreenHostTest, SplitScreenHostsFillTheirPlayersPartOrTheWholeViewport)
{
	struct FCase
	{
		ENorvaSettingsCoreUIScreenLayer Layer;
		bool bForPlayer;
		int32 ZOrder;
		FVector2D Area;
	};
	for (const FCase& Case : TArray<FCase>{{ENorvaSettingsCoreUIScreenLayer::Player, true, 0, {1920.0, 540.0}},
			 {ENorvaSettingsCoreUIScreenLayer::Viewport, false, 100, {1920.0, 1080.0}}})
	{
		Config()->ScreenLayer = Case.Layer;
		Start();
		ULocalPlayer* SecondPlayer = AddPlayer();
		UTestScreen* First = Push("First");
		UTestScreen* Second = Push("Second", StackOf(SecondPlayer));
		UGameViewportSubsystem* Viewport = UGameViewportSubsystem::Get();
		for (const auto& [Player, Screen] : TArray<TPair<ULocalPlayer*, UTestScreen*>>{{Loop.GetGameInstance()->GetFirstGamePlayer(), First}, {SecondPlayer, Second}})
		{
			UNorvaSettingsCoreUIHost* Host = StackOf(Player)->GetHost();
			ASSERT_TRUE(Host);
			EXPECT_EQ(Viewport->GetWidgetPlayer(Host), Case.bForPlayer ? Player : nullptr);
			EXPECT_EQ(Viewport->GetWidgetSlot(Host).ZOrder, Case.ZOrder);
			EXPECT_EQ(Screen->GetAreaSize(), Case.Area);
		}
		// An above-game screen keeps to its player's rectangle.
		Push<UTestAboveGameScreen>("Above", StackOf(SecondPlayer));
		const FGameViewportWidgetSlot Slot = Viewport->GetWidgetSlot(StackOf(SecondPlayer)->GetHost());
		EXPECT_EQ(Slot.ZOrder, 10000);
		EXPECT_EQ(Slot.Anchors.Minimum, SecondPlayer->Origin);
		EXPECT_EQ(Slot.Anchors.Maximum, SecondPlayer->Origin + SecondPlayer->Size);
		// In the Viewport case this area was 1920 x 1080 before the push; the move to the player's
		// rectangle halves its height.
		EXPECT_EQ(Second->GetAreaSize(), FVector2D(1920.0, 540.0));
		Loop.Exit();
	}
}

TEST_F(ScreenHostTest, AMapLoadClosesEveryScreenAndGivesInputBack)
{
	Start();
	Push<UTestPauseScreen>("Pause");
	// Starts as true, so the check below fails both when the delegate never fires and when it
	// reports a lost host.
	bool bHostLost = true;
	Stack->OnAllScreensClosing.AddLambda([&bHostLost](bool bLost) { bHostLost = bLost; });
	FCoreUObjectDelegates::PreLoadMapWithContext.Broadcast(*Loop.GetGameInstance()->GetWorldContext(), FString("Next"));
	EXPECT_FALSE(bHostLost);
	EXPECT_FALSE(Stack->IsAnyScreenOpen());
	EXPECT_FALSE(Loop.GetWorld()->IsPaused());
	EXPECT_FALSE(Shared()->AreNorvaScreensOpen());
}
