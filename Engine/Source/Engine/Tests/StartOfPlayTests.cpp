// The engine's start of play: the game mode's InitGame, a controller per
// local player (the controller-changed hook, input component, received
// player), a player start chosen as the player logs in, the default pawn
// spawned there and possessed (pawn input, acknowledgement, the view on the
// pawn's camera), begin play; a second player joining and leaving, and the
// game state's player list following them.

#include "StartOfPlayTestTypes.h"

#include "EngineTestTypes.h"

#include "Camera/PlayerCameraManager.h"
#include "Components/InputComponent.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/PlayerStart.h"
#include "GameFramework/PlayerState.h"
#include "GameFramework/WorldSettings.h"
#include "Kismet/GameplayStatics.h"
#include "TestSupport/ScopedTestProject.h"

#include <gtest/gtest.h>

namespace
{
/** A level with player starts, placed as the world initialises (before anyone logs in). */
class StartOfPlayTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		PlaceLevel = FWorldDelegates::OnPostWorldInitialization.AddLambda([this](UWorld* World, const UWorld::InitializationValues) {
			for (const FVector& Location : StartLocations)
			{
				Starts.push_back(World->SpawnActor<APlayerStart>(Location, FRotator(0.0, 90.0, 10.0)));
			}
		});
	}
	void TearDown() override
	{
		Loop.Exit();
		FWorldDelegates::OnPostWorldInitialization.Remove(PlaceLevel);
	}
	bool Start(TSubclassOf<AGameModeBase> GameMode = ATestStartGameMode::StaticClass())
	{
		FEngineLoop::FInitOptions Options;
		Options.GameModeClass = GameMode;
		return Loop.Init(Options);
	}
	APlayerController* ControllerOf(int32 PlayerIndex) const
	{
		ULocalPlayer* Player = Loop.GetWorld()->GetGameInstance()->GetLocalPlayerByIndex(PlayerIndex);
		return Player ? Player->GetPlayerController(nullptr) : nullptr;
	}

	const FScopedTestProject Project;
	EngineTest::FScopedScenario Scenario{"Players"};
	TArray<FVector> StartLocations = {FVector(100.0, 200.0, 92.0)};
	TArray<APlayerStart*> Starts;
	FDelegateHandle PlaceLevel;
	FEngineLoop Loop;
};

/** The events so far, object names without their number (which depends on what was made before). */
TArray<FString> Events()
{
	TArray<FString> Out;
	for (FString Event : EngineTest::Events())
	{
		const size_t Underscore = Event.rfind('_');
		if (Underscore != FString::npos && Underscore + 1 < Event.size() && Event.find_first_not_of("0123456789", Underscore + 1) == FString::npos)
		{
			Event.resize(Underscore);
		}
		Out.push_back(Event);
	}
	return Out;
}

const TArray<FString> FirstPlayerStart = {"Init:0", "InitGame", "Controller:0:TestStartController", "SetupInputComponent:0", "ReceivedPlayer:0",
	"SpawnDefaultPawnFor:0:start", "OnPossess:0", "PossessedBy:0", "AutoManageActiveCameraTarget:0:pawn", "SetupPlayerInputComponent:0",
	"AcknowledgePossession:0", "AutoManageActiveCameraTarget:0:pawn", "PawnBeginPlay:0"};
} // namespace

TEST_F(StartOfPlayTest, OnePlayerGetsItsControllerAPawnAtTheStartAndTheViewThroughItsCamera)
{
	ASSERT_TRUE(Start());
	EXPECT_EQ(Events(), FirstPlayerStart);

	APlayerController* PC = ControllerOf(0);
	ASSERT_NE(PC, nullptr);
	auto* Pawn = Cast<ATestStartPawn>(PC->GetPawn());
	ASSERT_NE(Pawn, nullptr);
	EXPECT_EQ(Pawn->GetController(), PC);
	EXPECT_EQ(PC->AcknowledgedPawn, Pawn);
	EXPECT_EQ(PC->StartSpot.Get(), Starts[0]);
	EXPECT_EQ(Pawn->GetActorLocation(), FVector(100.0, 200.0, 92.0));
	EXPECT_NEAR(Pawn->GetActorRotation().Yaw, 90.0, 1e-9) << "the pawn faces the start's yaw";
	EXPECT_TRUE(PC->GetControlRotation().Equals(FRotator(0.0, 90.0, 0.0))) << "the controller looks the start's way, without roll";

	// The pawn's input runs below the controller's own.
	ASSERT_NE(Pawn->InputComponent, nullptr);
	TArray<UInputComponent*> Stack;
	PC->BuildInputStack(Stack);
	EXPECT_EQ(Stack, (TArray<UInputComponent*>{Pawn->InputComponent.Get(), PC->InputComponent.Get()}));

	// The view: the pawn's camera component, turned with the control rotation.
	PC->SetControlRotation(FRotator(-10.0, 45.0, 0.0));
	Loop.RunFrames(1, 0.1);
	EXPECT_EQ(PC->GetViewTarget(), Pawn);
	const APlayerCameraManager* Camera = PC->PlayerCameraManager;
	EXPECT_TRUE(Camera->GetCameraLocation().Equals(FVector(100.0, 200.0, 162.0), 1e-6)) << Camera->GetCameraLocation().ToString();
	EXPECT_TRUE(Camera->GetCameraRotation().Equals(FRotator(-10.0, 45.0, 0.0), 1e-6));
	EXPECT_FLOAT_EQ(Camera->GetFOVAngle(), 75.0f);

	AGameStateBase* GameState = Loop.GetWorld()->GetGameState();
	ASSERT_NE(GameState, nullptr);
	EXPECT_EQ(GameState->PlayerArray.Num(), 1);
	EXPECT_EQ(GameState->PlayerArray[0], PC->PlayerState);
}

TEST_F(StartOfPlayTest, ASecondPlayerStartsAtAFreeStartAndLeavesWithItsPawn)
{
	StartLocations.push_back(FVector(600.0, 200.0, 92.0));
	FMath::RandInit(7);
	ASSERT_TRUE(Start());
	APlayerController* First = ControllerOf(0);
	ASSERT_TRUE(First && First->GetPawn());
	AActor* FirstStart = First->StartSpot.Get();
	EngineTest::Events().clear();

	FString Error;
	UGameInstance* GameInstance = Loop.GetWorld()->GetGameInstance();
	ULocalPlayer* Joined = GameInstance->CreateLocalPlayer(FPlatformUserId::CreateFromInternalId(1), Error, true);
	ASSERT_NE(Joined, nullptr) << Error;
	EXPECT_EQ(Joined->GetPlatformUserId(), FPlatformUserId::CreateFromInternalId(1)) << "the player belongs to the user it was made for";
	// It spawns into a world in play: its pawn begins play as it is made, before it is possessed.
	EXPECT_EQ(Events(), (TArray<FString>{"Init:1", "Controller:1:TestStartController", "SetupInputComponent:1", "ReceivedPlayer:1",
		"SpawnDefaultPawnFor:1:start", "PawnBeginPlay:?", "OnPossess:1", "PossessedBy:1", "AutoManageActiveCameraTarget:1:pawn",
		"SetupPlayerInputComponent:1", "AcknowledgePossession:1", "AutoManageActiveCameraTarget:1:pawn"}));
	APlayerController* Second = ControllerOf(1);
	ASSERT_TRUE(Second && Second->GetPawn());
	EXPECT_NE(Second->StartSpot.Get(), FirstStart) << "the start the first pawn stands on is taken";
	EXPECT_EQ(Second->GetPawn()->GetActorLocation(), Second->StartSpot->GetActorLocation());
	EXPECT_EQ(Loop.GetWorld()->GetGameState()->PlayerArray.Num(), 2);
	EXPECT_EQ(GameInstance->CreateLocalPlayer(FPlatformUserId(), Error, true), nullptr) << "no player for an invalid platform user";

	// Leaving: the pawn goes, then the player; the list shrinks before the removal is told.
	APawn* SecondPawn = Second->GetPawn();
	int32 PlayersWhenTold = -1;
	const FDelegateHandle Removed = GameInstance->OnLocalPlayerRemovedEvent.AddLambda([&](ULocalPlayer*) { PlayersWhenTold = GameInstance->GetNumLocalPlayers(); });
	EngineTest::Events().clear();
	UGameplayStatics::RemovePlayer(Second, true);
	GameInstance->OnLocalPlayerRemovedEvent.Remove(Removed);
	EXPECT_EQ(PlayersWhenTold, 1);
	EXPECT_EQ(GameInstance->GetNumLocalPlayers(), 1);
	EXPECT_TRUE(SecondPawn->IsActorBeingDestroyed());
	EXPECT_EQ(EngineTest::EventsWith("Controller:"), (TArray<FString>{"Controller:1:None"}));
	EXPECT_EQ(Loop.GetWorld()->GetGameState()->PlayerArray.Num(), 1);
	EXPECT_EQ(First->GetPawn()->GetController(), First) << "the first player plays on";
}

TEST_F(StartOfPlayTest, APawnWithoutACameraIsSeenFromItsEyesAndLettingGoReturnsTheView)
{
	ASSERT_TRUE(Start(ATestStartEyesGameMode::StaticClass()));
	APlayerController* PC = ControllerOf(0);
	APawn* Pawn = PC->GetPawn();
	ASSERT_NE(Cast<ATestStartPawnWithoutCamera>(Pawn), nullptr);
	PC->SetControlRotation(FRotator(5.0, -30.0, 0.0));
	Loop.RunFrames(1, 0.1);
	EXPECT_TRUE(PC->PlayerCameraManager->GetCameraLocation().Equals(FVector(100.0, 200.0, 152.0), 1e-6)) << "the pawn's eyes";
	EXPECT_TRUE(PC->PlayerCameraManager->GetCameraRotation().Equals(FRotator(5.0, -30.0, 0.0), 1e-6));
	FVector ViewLocation;
	FRotator ViewRotation;
	PC->GetPlayerViewPoint(ViewLocation, ViewRotation);
	EXPECT_EQ(ViewLocation, PC->PlayerCameraManager->GetCameraLocation());

	PC->UnPossess();
	EXPECT_EQ(PC->GetPawn(), nullptr);
	EXPECT_EQ(Pawn->GetController(), nullptr);
	EXPECT_EQ(Pawn->InputComponent, nullptr) << "its input went with its player";
	EXPECT_EQ(PC->GetViewTarget(), PC);

	// Possessed again, then destroyed: the controller keeps no dead pawn.
	PC->Possess(Pawn);
	EXPECT_EQ(PC->GetViewTarget(), Pawn);
	Pawn->Destroy();
	EXPECT_EQ(PC->GetPawn(), nullptr);
	EXPECT_EQ(PC->GetViewTarget(), PC);
}

TEST_F(StartOfPlayTest, WithoutAPlayerStartPlayersStartAtTheLevelsOrigin)
{
	StartLocations.clear();
	ASSERT_TRUE(Start());
	APlayerController* PC = ControllerOf(0);
	ASSERT_TRUE(PC && PC->GetPawn());
	EXPECT_EQ(PC->StartSpot.Get(), static_cast<AActor*>(Loop.GetWorld()->GetWorldSettings()));
	EXPECT_EQ(PC->GetPawn()->GetActorLocation(), FVector::ZeroVector);
	EXPECT_EQ(EngineTest::EventsWith("SpawnDefaultPawnFor"), (TArray<FString>{"SpawnDefaultPawnFor:0:other"}));
}
