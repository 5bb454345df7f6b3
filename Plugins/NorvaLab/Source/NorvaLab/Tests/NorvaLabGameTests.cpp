// The game mode and the player controller on a small level: the start
// decision, the view moving between the menu camera and the pawn, input while
// the menu has the view, the pause action, mapping contexts and where joining
// players are placed.

#include "Game/NorvaLabCharacter.h"
#include "Game/NorvaLabGameMode.h"
#include "Game/NorvaLabPlayerController.h"
#include "NorvaLabGameTestFixture.h"
#include "NorvaLabTestTypes.h"
#include "Products/NorvaLabProductSubsystem.h"

#include "Camera/PlayerCameraManager.h"
#include "EnhancedInputSubsystems.h"
#include "Engine/GameInstance.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/PlayerState.h"
#include "Engine/LocalPlayer.h"
#include "EngineLoop.h"
#include "HAL/IConsoleManager.h"
#include "Logging/MessageLog.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "TestLevel/TestLevel.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
using namespace NorvaLabGameTest;

// Runs a whole engine loop for each test. A test first sets the level flags, the settings and the
// products, then calls Start, because the level and the first player are made inside it.
// Controller, AddPlayer, GameMode and Frames need the running loop.
class NorvaLabGameTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Spawning the level while the world initializes puts the start and the menu camera in
		// place before the first player arrives. The flags are read at that moment, so every
		// further Start in a test builds its level from their current values.
		PlaceLevel = FWorldDelegates::OnPostWorldInitialization.AddLambda([this](UWorld* World, const UWorld::InitializationValues) {
			if (bSmallLevel)
			{
				Level = SpawnLevel(World, bMenuCamera);
				return;
			}
			const NorvaTestLevel::FTestLevelActors Actors = NorvaTestLevel::SpawnTestLevel(*World);
			Level.Start = Actors.PlayerStarts[0];
			Level.MenuCamera = Actors.MenuCamera;
			if (!bMenuCamera)
			{
				// This level comes with a camera, so a test without one only takes its tags away
				// and the settings' tag finds nothing. Level.MenuCamera still points to it,
				// whereas the small level leaves the pointer null.
				Level.MenuCamera->Tags.Reset();
			}
		});
	}
	void TearDown() override
	{
		// The loop ends first, while the products and contexts its players use are still
		// registered.
		Loop.Exit();
		// The lambda holds this fixture, so it must not stay bound for the world of a later test.
		FWorldDelegates::OnPostWorldInitialization.Remove(PlaceLevel);
		for (UClass* Class : Registered)
		{
			NorvaLab::UnregisterProduct(Class);
		}
		// The named contexts are static state, so they go back to a default-made value for the
		// next test.
		FNorvaLabTestContexts::Get() = FNorvaLabTestContexts();
		FMessageLogStore::Get().Clear(NorvaSettingsCore::GetMessageLogName());
	}
	void Register(UClass* Class)
	{
		// Remembered so that TearDown can unregister it, since the product registry outlives the
		// fixture.
		Registered.Add(Class);
		NorvaLab::RegisterProduct(Class);
	}
	/** Two visible products: the hub is shown. */
	void RegisterTwoProducts()
	{
		Register(UNorvaLabTestProductAlpha::StaticClass());
		Register(UNorvaLabTestProductBeta::StaticClass());
	}
	bool Start(bool bWithPlayer = true)
	{
		FEngineLoop::FInitOptions Options;
		Options.GameModeClass = ANorvaLabTestGameMode::StaticClass();
		Options.bCreateInitialPlayer = bWithPlayer;
		return Loop.Init(Options);
	}
	// Null if there is no local player at the index or its controller is of another class, so
	// tests assert the result before using it.
	ANorvaLabPlayerController* Controller(int32 Index = 0) const
	{
		ULocalPlayer* Player = Loop.GetGameInstance()->GetLocalPlayerByIndex(Index);
		return Player ? Cast<ANorvaLabPlayerController>(Player->GetPlayerController(nullptr)) : nullptr;
	}
	ANorvaLabPlayerController* AddPlayer()
	{
		FString Error;
		// The -1 lets the game instance pick a free controller id, and the last argument spawns
		// the player's controller within this call, so it can be returned at once.
		ULocalPlayer* Player = Loop.GetGameInstance()->CreateLocalPlayer(-1, Error, true);
		return Player ? Cast<ANorvaLabPlayerController>(Player->GetPlayerController(nullptr)) : nullptr;
	}
	ANorvaLabTestGameMode* GameMode() const { return Loop.GetWorld()->GetAuthGameMode<ANorvaLabTestGameMode>(); }
	// With the default step ten frames make 1 s, which is longer than the 0.9 s blend into play.
	void Frames(int32 Count, double Seconds = 0.1)
	{
		for (int32 Frame = 0; Frame < Count; ++Frame)
		{
			Loop.Tick(Seconds);
		}
	}
	/** Bound to the controller's OnEnteredPlay. */
	UNorvaLabTestEventCounter* CountEnteredPlay(ANorvaLabPlayerController* PC)
	{
		// A dynamic delegate does not keep its object alive, so the fixture's strong pointer has
		// to. A second call lets go of the earlier counter.
		Counter.Reset(NewObject<UNorvaLabTestEventCounter>());
		PC->OnEnteredPlay.AddDynamic(Counter.Get(), &UNorvaLabTestEventCounter::Count);
		return Counter.Get();
	}

	// Names the Enhanced Input classes for player input and input components, which the injected
	// pause action and the mapping contexts rely on. It is declared before Loop, so the config
	// exists for as long as the loop does.
	FScopedTestProject Project{{"Project/Config/DefaultInput.ini", "[/Script/Engine.InputSettings]\n"
																	 "DefaultPlayerInputClass=/Script/EnhancedInput.EnhancedPlayerInput\n"
																	 "DefaultInputComponentClass=/Script/EnhancedInput.EnhancedInputComponent\n"}};
	// Declared before Loop and therefore destroyed after it: the settings go back only once no
	// game reads them.
	FScopedGameSettings Settings;
	bool bMenuCamera = true;
	/** The join table's own level: one start on a wide floor, where the table adds a slope or a pillar. */
	bool bSmallLevel = false;
	// Plain pointers into the current world. Each Start fills them anew, and they are stale after
	// Loop.Exit.
	FLevel Level;
	FDelegateHandle PlaceLevel;
	FEngineLoop Loop;
	TArray<UClass*> Registered;
	TStrongObjectPtr<UNorvaLabTestEventCounter> Counter;
};
} // namespace

TEST_F(NorvaLabGameTest, TheFirstPlayerStartsOnTheMenuCameraOnlyForAShowcaseStartThatShowsTheHub)
{
	struct FCase
	{
		bool bStartInMenu;
		bool bMenuCamera;
		bool bHub;
	};
	// The first case meets all three conditions, the next three each lack exactly one, and the
	// last lacks all, so each condition is shown to matter by itself.
	for (const FCase Case : {FCase{true, true, true}, FCase{false, true, true}, FCase{true, false, true}, FCase{true, true, false},
			 FCase{false, false, false}})
	{
		const FString Name = FString::Printf(TEXT("start in menu %d, camera %d, hub %d"), Case.bStartInMenu, Case.bMenuCamera, Case.bHub);
		Settings->bStartInMenu = Case.bStartInMenu;
		bMenuCamera = Case.bMenuCamera;
		// One product is there in every case; the second one is what makes the hub appear.
		Register(UNorvaLabTestProductAlpha::StaticClass());
		if (Case.bHub)
		{
			Register(UNorvaLabTestProductBeta::StaticClass());
		}
		ASSERT_TRUE(Start()) << Name;
		ANorvaLabPlayerController* First = Controller();
		ASSERT_TRUE(First) << Name;
		// The hub plays no part here. With the setting and the camera but a single product, it is
		// a showcase start that still does not open in the menu.
		EXPECT_EQ(First->IsShowcaseStart(), Case.bStartInMenu && Case.bMenuCamera) << Name;
		const bool bMenu = Case.bStartInMenu && Case.bMenuCamera && Case.bHub;
		EXPECT_EQ(First->IsInMenu(), bMenu) << Name;
		ASSERT_TRUE(First->GetPawn()) << "the pawn is there either way: " << Name;
		Frames(1);
		EXPECT_EQ(First->PlayerCameraManager->GetViewTarget(), bMenu ? static_cast<AActor*>(Level.MenuCamera) : First->GetPawn()) << Name;

		// A second player never starts in the menu.
		ANorvaLabPlayerController* Second = AddPlayer();
		ASSERT_TRUE(Second) << Name;
		EXPECT_FALSE(Second->IsShowcaseStart()) << Name;
		EXPECT_FALSE(Second->IsInMenu()) << Name;
		Frames(1);
		EXPECT_EQ(Second->PlayerCameraManager->GetViewTarget(), Second->GetPawn()) << Name;

		// Each case needs a fresh world, so the loop ends here and not only in TearDown.
		Loop.Exit();
		for (UClass* Class : Registered)
		{
			NorvaLab::UnregisterProduct(Class);
		}
		// Without this the list would keep growing, and TearDown would unregister classes that are
		// already gone.
		Registered.Reset();
	}
}

TEST_F(NorvaLabGameTest, TheStartIsDecidedOnceAndForceHubCountsWhenItIsSetBeforeThePlayerArrives)
{
	Register(UNorvaLabTestProductAlpha::StaticClass());
	IConsoleVariable* ForceHub = IConsoleManager::Get().FindConsoleVariable(TEXT("norva.lab.forcehub"));
	// Set before Start because the first player arrives, and the decision falls, inside it.
	ForceHub->Set(true, ECVF_SetByCode);
	ASSERT_TRUE(Start());
	// Taken back before the second hand-over below. With one product and no forced hub a new
	// decision would leave the menu, so staying there proves that the first one stands. It also
	// keeps the variable from reaching other tests.
	ForceHub->Unset(ECVF_SetByCode);
	ANorvaLabPlayerController* PC = Controller();
	ASSERT_TRUE(PC);
	EXPECT_TRUE(PC->IsInMenu()) << "one product with the hub forced";
	PC->ReceivedPlayer();
	EXPECT_TRUE(PC->IsInMenu()) << "a second hand-over decides nothing again";
}

TEST_F(NorvaLabGameTest, EnteringPlayBlendsToThePawnIgnoringInputUntilTheBlendCompletes)
{
	RegisterTwoProducts();
	ASSERT_TRUE(Start());
	ANorvaLabPlayerController* PC = Controller();
	ASSERT_TRUE(PC && PC->IsInMenu());
	APawn* Pawn = PC->GetPawn();
	UNorvaLabTestEventCounter* Entered = CountEnteredPlay(PC);

	EXPECT_TRUE(PC->IsMoveInputIgnored());
	EXPECT_TRUE(PC->IsLookInputIgnored());
	// A pawn drops movement input as it is added while its controller ignores movement, so nothing
	// has gathered when the vector is consumed.
	Pawn->AddMovementInput(FVector(1.0, 0.0, 0.0));
	EXPECT_TRUE(Pawn->ConsumeMovementInputVector().IsZero()) << "no movement while the menu has the view";
	// Stands for other code asking for the view; in the menu the controller must not follow it.
	PC->SetViewTarget(Pawn);
	Frames(1);
	EXPECT_EQ(PC->PlayerCameraManager->GetViewTarget(), Level.MenuCamera) << "the menu camera keeps the view";

	PC->EnterPlay(false);
	EXPECT_FALSE(PC->IsInMenu());
	EXPECT_TRUE(PC->IsEnteringPlay());
	EXPECT_FLOAT_EQ(PC->GetLastEnterPlaySeconds(), 0.9f);
	PC->EnterPlay(false);
	// A cut would complete at once, so still being in the blend afterwards shows that this call
	// was ignored as well.
	PC->EnterPlay(true);
	EXPECT_TRUE(PC->IsEnteringPlay()) << "EnterPlay during the blend does nothing";
	// 0.5 s of the 0.9 s have passed, so the event must not have been raised and input stays
	// ignored.
	Frames(5);
	EXPECT_EQ(Entered->Calls, 0);
	EXPECT_TRUE(PC->IsMoveInputIgnored()) << "still entering";
	EXPECT_TRUE(PC->IsLookInputIgnored());
	// Now 1.0 s in all, past the end of the blend.
	Frames(5);
	EXPECT_EQ(Entered->Calls, 1) << "once the 0.9 s blend arrived";
	EXPECT_FALSE(PC->IsEnteringPlay());
	EXPECT_FALSE(PC->IsMoveInputIgnored());
	EXPECT_FALSE(PC->IsLookInputIgnored());
	EXPECT_EQ(PC->PlayerCameraManager->GetViewTarget(), Pawn);
	PC->EnterPlay(false);
	// Long enough for another full blend, so a wrongly started one would have raised the event
	// again.
	Frames(10);
	EXPECT_EQ(Entered->Calls, 1) << "not in the menu: nothing to enter";

	// Back to the menu, blended, and in again with a cut.
	PC->ReturnToMenu(false);
	// The state changes within the call, while the view is checked only after the frames below
	// have let the blend arrive.
	EXPECT_TRUE(PC->IsInMenu());
	EXPECT_FALSE(PC->PlayerCameraManager->bEnableFading) << "a blended return does not fade";
	Frames(10);
	EXPECT_EQ(PC->PlayerCameraManager->GetViewTarget(), Level.MenuCamera);
	EXPECT_TRUE(PC->IsMoveInputIgnored());
}

TEST_F(NorvaLabGameTest, ReturningToTheMenuDuringTheBlendCancelsItsCompletion)
{
	RegisterTwoProducts();
	ASSERT_TRUE(Start());
	ANorvaLabPlayerController* PC = Controller();
	ASSERT_TRUE(PC && PC->IsInMenu());
	UNorvaLabTestEventCounter* Entered = CountEnteredPlay(PC);
	PC->EnterPlay(false);
	// 0.3 s into the 0.9 s blend, so its completion is still to come.
	Frames(3);
	PC->ReturnToMenu(false);
	EXPECT_TRUE(PC->IsInMenu());
	EXPECT_FALSE(PC->IsEnteringPlay());
	// 2 s more, far beyond the 0.6 s that were left, so a completion that was not cancelled would
	// show in the count.
	Frames(20);
	EXPECT_EQ(Entered->Calls, 0) << "the blend into play never completes";
	EXPECT_EQ(PC->PlayerCameraManager->GetViewTarget(), Level.MenuCamera);
}

TEST_F(NorvaLabGameTest, ACutArrivesAtOnceWithATenthOfASecondFadeFromBlack)
{
	RegisterTwoProducts();
	ASSERT_TRUE(Start());
	ANorvaLabPlayerController* PC = Controller();
	ASSERT_TRUE(PC && PC->IsInMenu());
	UNorvaLabTestEventCounter* Entered = CountEnteredPlay(PC);
	APlayerCameraManager* Camera = PC->PlayerCameraManager;

	PC->EnterPlay(true);
	// No frame has run since EnterPlay: a cut moves the view, raises the event and starts the fade
	// inside the call.
	EXPECT_EQ(Entered->Calls, 1) << "at once";
	EXPECT_FLOAT_EQ(PC->GetLastEnterPlaySeconds(), 0.f);
	EXPECT_EQ(Camera->GetViewTarget(), PC->GetPawn());
	EXPECT_TRUE(Camera->bEnableFading);
	EXPECT_FLOAT_EQ(Camera->FadeAlpha.X, 1.f);
	EXPECT_FLOAT_EQ(Camera->FadeAlpha.Y, 0.f);
	EXPECT_FLOAT_EQ(Camera->FadeTime, 0.1f);
	EXPECT_EQ(Camera->FadeColor, FLinearColor::Black);
	EXPECT_FALSE(Camera->bFadeAudio);
	EXPECT_FALSE(Camera->bHoldFadeWhenFinished);
	// Half of the 0.1 s fade from 1 to 0 has passed, which leaves an amount of 0.5.
	Frames(1, 0.05);
	EXPECT_NEAR(Camera->FadeAmount, 0.5f, 0.01f);
	// 0.15 s in all, past the fade's end. As the fade is not held, the amount stays at 0.
	Frames(2, 0.05);
	EXPECT_FLOAT_EQ(Camera->FadeAmount, 0.f);
	EXPECT_FALSE(PC->IsMoveInputIgnored());

	PC->ReturnToMenu(true);
	EXPECT_EQ(Camera->GetViewTarget(), Level.MenuCamera) << "a cut back is at once";
	EXPECT_TRUE(Camera->bEnableFading);
	EXPECT_FLOAT_EQ(Camera->FadeTime, 0.1f);

	// With no blend time a plain enter cuts and fades too; a plain return cuts without a fade.
	Frames(2);
	// Changed while the game runs, and the next EnterPlay already follows it, so the time is read
	// on each call. The frames before it let the last fade run out.
	Settings->EnterPlaySeconds = 0.f;
	PC->EnterPlay(false);
	// One for each entry into play; the return between them does not count.
	EXPECT_EQ(Entered->Calls, 2);
	EXPECT_TRUE(Camera->bEnableFading);
	// 0.2 s lets the 0.1 s fade end, so the flag checked after the return cannot be left over from
	// the entry.
	Frames(2);
	PC->ReturnToMenu(false);
	EXPECT_EQ(Camera->GetViewTarget(), Level.MenuCamera);
	EXPECT_FALSE(Camera->bEnableFading);
}

TEST_F(NorvaLabGameTest, WithoutAMenuCameraReturningDoesNothing)
{
	bMenuCamera = false;
	// With two products the hub would be shown, so the missing camera tag is the only thing that
	// keeps the player out of the menu.
	RegisterTwoProducts();
	ASSERT_TRUE(Start());
	ANorvaLabPlayerController* PC = Controller();
	ASSERT_TRUE(PC);
	EXPECT_FALSE(PC->IsInMenu());
	PC->ReturnToMenu(true);
	EXPECT_FALSE(PC->IsInMenu());
	EXPECT_FALSE(PC->IsMoveInputIgnored());
}

TEST_F(NorvaLabGameTest, ThePauseActionRaisesOnPauseRequested)
{
	ASSERT_TRUE(Start());
	ANorvaLabPlayerController* PC = Controller();
	ASSERT_TRUE(PC);
	const TStrongObjectPtr<UNorvaLabTestEventCounter> Pauses(NewObject<UNorvaLabTestEventCounter>());
	PC->OnPauseRequested.AddDynamic(Pauses.Get(), &UNorvaLabTestEventCounter::Count);
	UEnhancedInputLocalPlayerSubsystem* Input = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(PC->GetLocalPlayer());
	ASSERT_TRUE(Input);
	const UInputAction* Pause = UNorvaLabGameSettings::LoadAction(Settings->PauseAction);
	// Injected input lasts for one frame. Injecting in consecutive frames acts as a held key, and
	// a frame without it as the release.
	Input->InjectInputForAction(Pause, FInputActionValue(true), {}, {});
	Frames(1);
	EXPECT_EQ(Pauses->Calls, 1);
	Input->InjectInputForAction(Pause, FInputActionValue(true), {}, {});
	Frames(1);
	EXPECT_EQ(Pauses->Calls, 1) << "held: started once";
	// The release: without this frame the next injection would still belong to the same press.
	Frames(1);
	Input->InjectInputForAction(Pause, FInputActionValue(true), {}, {});
	Frames(1);
	EXPECT_EQ(Pauses->Calls, 2) << "pressed again";
}

TEST_F(NorvaLabGameTest, ProductContextsAreAddedOnceInOrderAndReplaceTheDefault)
{
	UInputMappingContext* A = NewObject<UInputMappingContext>();
	UInputMappingContext* B = NewObject<UInputMappingContext>();
	// Registered under asset paths so that the soft references below can load them like content.
	ASSERT_TRUE(FAssetStore::Get().Register("/NorvaLabTests/Input/IMC_A", A));
	ASSERT_TRUE(FAssetStore::Get().Register("/NorvaLabTests/Input/IMC_B", B));
	const TSoftObjectPtr<UInputMappingContext> RefA(FSoftObjectPath("/NorvaLabTests/Input/IMC_A.IMC_A"));
	const TSoftObjectPtr<UInputMappingContext> RefB(FSoftObjectPath("/NorvaLabTests/Input/IMC_B.IMC_B"));
	const TSoftObjectPtr<UInputMappingContext> Missing(FSoftObjectPath("/NorvaLabTests/Input/IMC_Gone.IMC_Gone"));

	ASSERT_TRUE(Start());
	ANorvaLabPlayerController* PC = Controller();
	ASSERT_TRUE(PC);
	UEnhancedInputLocalPlayerSubsystem* Input = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(PC->GetLocalPlayer());
	ASSERT_TRUE(Input);
	// Get does not load anything, so a result here means that the context has already been loaded
	// by the time the player is in.
	const UInputMappingContext* Default = Settings->DefaultContext.Get();
	ASSERT_TRUE(Default) << "without product contexts the default is added";
	EXPECT_EQ(Input->GetAppliedMappingContexts(), (TArray<const UInputMappingContext*>{Default}));

	// Covers order, an empty entry, a repeat and a missing asset at once. B comes first and gets
	// priority 0 and A gets 1: the empty entry uses up no number, and the second B changes
	// nothing.
	FNorvaLabTestContexts::Get().Named = {RefB, TSoftObjectPtr<UInputMappingContext>(), RefA, RefB, Missing};
	// Registered only after the default context was applied, so the hand-over below has to take
	// that one away again.
	Register(UNorvaLabTestProductWithContexts::StaticClass());
	FNorvaSettingsCoreSetupProblemCapture Problems;
	Problems.Begin();
	// Called twice on purpose: the second hand-over must neither add a context again nor move its
	// priority.
	PC->ReceivedPlayer();
	PC->ReceivedPlayer();
	Problems.End();
	int32 Priority = -1;
	EXPECT_FALSE(Input->HasMappingContext(Default, Priority)) << "replaced by the product's";
	ASSERT_TRUE(Input->HasMappingContext(B, Priority));
	EXPECT_EQ(Priority, 0);
	ASSERT_TRUE(Input->HasMappingContext(A, Priority));
	EXPECT_EQ(Priority, 1);
	EXPECT_EQ(Input->GetAppliedMappingContexts().Num(), 2) << "each once, however often the player is handed over";
	// At least one, since the missing context may be reported on each hand-over; only the first
	// report is checked.
	ASSERT_GE(Problems.Problems.Num(), 1);
	EXPECT_EQ(Problems.Problems[0].Message.ToString(),
		"Norva Showcase: the mapping context /NorvaLabTests/Input/IMC_Gone.IMC_Gone cannot be loaded, so its keys do nothing.");
	EXPECT_EQ(Problems.Problems[0].Context.Get(), UNorvaLabGameSettings::Get());

	// The asset store outlives the test, so its paths are freed again.
	FAssetStore::Get().Unregister("/NorvaLabTests/Input/IMC_A");
	FAssetStore::Get().Unregister("/NorvaLabTests/Input/IMC_B");
}

TEST_F(NorvaLabGameTest, JoiningPlayersStartBesideTheStartOnFreeLevelFloor)
{
	struct FCase
	{
		const char* Name;
		int32 Players;
		// Runs after the first player is placed and before the others join, so its boxes and
		// changed values touch the joining players only.
		TFunction<void(UWorld*, ANorvaLabGameMode&)> Prepare;
		// One location for each joining player, in the order of joining.
		TArray<FVector> Expected;
	};
	const FVector S = StartLocation;
	// A spot beside the start: same X, the given Y, and a height of 90 over the floor at 0, like
	// the start itself.
	auto At = [&S](double Y) { return FVector(S.X, Y, 90.0); };
	// With the game mode's own values the first three joiners stand at 200, -200 and 400. The
	// slope is a box tilted by 50 degrees across the first spot, so that player moves on to 300.
	const FCase Cases[] = {
		{"indices 1 to 4: the offsets, then beyond the largest offset the start", 4, [](UWorld*, ANorvaLabGameMode&) {}, {At(200.0), At(-200.0), At(400.0), S}},
		{"offsets of the game mode", 2, [](UWorld*, ANorvaLabGameMode& Mode) { Mode.JoinOffsets = {-300.f}; }, {At(-300.0), At(400.0)}},
		{"a too steep slope is passed over", 1,
			[](UWorld* World, ANorvaLabGameMode&) { SpawnBox(World, FVector(0.0, 200.0, 0.0), FVector(100.0, 30.0, 10.0), FRotator(0.0, 0.0, 50.0)); },
			{At(300.0)}},
		{"a blocked spot is skipped", 1,
			[](UWorld* World, ANorvaLabGameMode&) { SpawnBox(World, FVector(0.0, 200.0, 100.0), FVector(30.0, 30.0, 100.0)); }, {At(300.0)}},
		{"nothing free: the start spot", 1,
			[](UWorld* World, ANorvaLabGameMode& Mode) {
				// The pillar covers Y from 170 to 230 and rises from the floor to 200, so the
				// first offset of 200 is blocked.
				SpawnBox(World, FVector(0.0, 200.0, 100.0), FVector(30.0, 30.0, 100.0));
				// The blocked player would go on to 300, as in the case before; a limit of 250
				// rules that out and leaves the start.
				Mode.JoinMaxOffset = 250.f;
			},
			{S}},
		{"a step of 0 tries the first offset only", 1,
			[](UWorld* World, ANorvaLabGameMode& Mode) {
				SpawnBox(World, FVector(0.0, 200.0, 100.0), FVector(30.0, 30.0, 100.0));
				// The pillar blocks 200, and a step of 0 leads to no other distance, so the search
				// ends at the start.
				Mode.JoinStep = 0.f;
			},
			{S}},
		{"a negative step tries one distance each; beyond the list it sets the offset", 4, [](UWorld*, ANorvaLabGameMode& Mode) { Mode.JoinStep = -50.f; },
			{At(200.0), At(-200.0), At(400.0), At(-400.0)}},
		{"a step of 0 beyond the list: the start, where the first player stands", 4, [](UWorld*, ANorvaLabGameMode& Mode) { Mode.JoinStep = 0.f; },
			{At(200.0), At(-200.0), At(400.0), S}},
	};
	// Set before the first Start, because the flag is read while the world initializes.
	bSmallLevel = true;
	for (const FCase& Case : Cases)
	{
		ASSERT_TRUE(Start()) << Case.Name;
		ANorvaLabTestGameMode* Mode = GameMode();
		ASSERT_TRUE(Mode) << Case.Name;
		// The test game mode records where it places players, and so far only the first one has
		// come.
		ASSERT_EQ(Mode->Placed.Num(), 1) << Case.Name;
		EXPECT_EQ(Mode->Placed[0], S) << "the first player stands on the start: " << Case.Name;
		Case.Prepare(Loop.GetWorld(), *Mode);
		// Four local players at most: the fifth (index 4) is a controller without one, placed by its player state's position.
		const int32 LocalJoins = FMath::Min(Case.Players, 3);
		// Together with the first player, three joins make the four local players.
		for (int32 Player = 0; Player < LocalJoins; ++Player)
		{
			ASSERT_TRUE(AddPlayer()) << Case.Name;
		}
		TArray<FVector> Got(Mode->Placed);
		// Drops the first player, so that index 0 is the first one to join and lines up with
		// Expected.
		Got.RemoveAt(0);
		if (Case.Players == 4)
		{
			APlayerController* Remote = Loop.GetWorld()->SpawnActor<APlayerController>();
			ASSERT_TRUE(Remote) << Case.Name;
			// Gives the controller its player state, which takes position 4 in the player array,
			// behind the four local players at 0 to 3.
			Remote->InitPlayerState();
			ASSERT_EQ(Loop.GetWorld()->GetGameState()->PlayerArray.Find(Remote->PlayerState), 4) << Case.Name;
			// This controller was spawned directly and did not join, so its place is computed here
			// instead of being read from Placed.
			Got.Add(Mode->ComputeJoinTransform(Remote, Level.Start).GetLocation());
		}
		ASSERT_EQ(Got.Num(), Case.Players) << Case.Name;
		for (int32 Index = 0; Index < Case.Players; ++Index)
		{
			const FVector& Want = Case.Expected[Index];
			EXPECT_NEAR(Got[Index].X, Want.X, 0.01) << Case.Name << " player " << Index + 1;
			EXPECT_NEAR(Got[Index].Y, Want.Y, 0.01) << Case.Name << " player " << Index + 1;
			EXPECT_NEAR(Got[Index].Z, Want.Z, 0.01) << Case.Name << " player " << Index + 1;
		}
		// The next case gets a new world and game mode, so no box or changed value carries over.
		Loop.Exit();
	}
}

TEST_F(NorvaLabGameTest, TheGameModeGivesTheShowcasesClassesOrTheConfiguredController)
{
	ASSERT_TRUE(Start());
	EXPECT_EQ(GameMode()->DefaultPawnClass.Get(), ANorvaLabCharacter::StaticClass());
	EXPECT_TRUE(Cast<ANorvaLabPlayerController>(Controller()));
	EXPECT_TRUE(Cast<ANorvaLabCharacter>(Controller()->GetPawn()));
	// The controller class is settled when a game starts, so each change of the setting needs a
	// new Start.
	Loop.Exit();

	Settings->PlayerControllerClass = TSoftClassPtr<ANorvaLabPlayerController>(FSoftObjectPath(ANorvaLabTestForeignController::StaticClass()));
	ASSERT_TRUE(Start());
	// The mode falls back to the showcase's own controller instead of being left without a class.
	EXPECT_EQ(GameMode()->PlayerControllerClass.Get(), ANorvaLabPlayerController::StaticClass()) << "a foreign class is refused";
	Loop.Exit();

	Settings->PlayerControllerClass = TSoftClassPtr<ANorvaLabPlayerController>(FSoftObjectPath(ANorvaLabTestPlayerController::StaticClass()));
	ASSERT_TRUE(Start());
	EXPECT_EQ(GameMode()->PlayerControllerClass.Get(), ANorvaLabTestPlayerController::StaticClass());
	EXPECT_TRUE(Cast<ANorvaLabTestPlayerController>(Controller())) << "players get the configured class";
}

TEST_F(NorvaLabGameTest, TheSettingShowcaseBorrowsTheViewInPlayOnlyAndGivesItBack)
{
	ASSERT_TRUE(Start());
	ANorvaLabPlayerController* PC = Controller();
	// No product is registered, so there is no hub and the player starts in play, where the view
	// can be borrowed.
	ASSERT_TRUE(PC && !PC->IsInMenu());
	APlayerCameraManager* Camera = PC->PlayerCameraManager;
	// The boxes serve only as two different actors to look at.
	AActor* Lamp = SpawnBox(Loop.GetWorld(), FVector(300.0, 0.0, 100.0), FVector(10.0));
	AActor* Door = SpawnBox(Loop.GetWorld(), FVector(300.0, 300.0, 100.0), FVector(10.0));

	PC->BeginShowcaseView(Lamp, 0.f);
	EXPECT_TRUE(PC->IsInShowcaseView());
	EXPECT_EQ(Camera->GetViewTarget(), Lamp) << "at once";
	EXPECT_TRUE(Camera->GetGameCameraCutThisFrame());
	EXPECT_TRUE(PC->IsMoveInputIgnored());
	// Two ways in which other code could take the view back to the pawn; neither may succeed while
	// it is lent.
	PC->SetViewTarget(PC->GetPawn());
	PC->AutoManageActiveCameraTarget(PC->GetPawn());
	EXPECT_EQ(Camera->GetViewTarget(), Lamp) << "the showcase keeps the view";

	PC->BeginShowcaseView(Lamp, 0.5f);
	// No pending target means that no blend was started, although this call asks for 0.5 s.
	EXPECT_EQ(Camera->PendingViewTarget.Target.Get(), nullptr) << "the same actor again changes nothing";
	PC->BeginShowcaseView(Door, 0.5f);
	EXPECT_EQ(Camera->PendingViewTarget.Target.Get(), Door) << "another actor: the view moves again";
	// 0.6 s, past the 0.5 s blend to the door.
	Frames(6);
	EXPECT_EQ(Camera->GetViewTarget(), Door);

	PC->EndShowcaseView(0.f);
	EXPECT_FALSE(PC->IsInShowcaseView());
	EXPECT_EQ(Camera->GetViewTarget(), PC->GetPawn());
	EXPECT_FALSE(PC->IsMoveInputIgnored());

	// Not while the menu has the view; a return to the menu ends a lent view.
	PC->BeginShowcaseView(Lamp, 0.f);
	// The showcase is still running here, so the return has to end it as well as move the view.
	PC->ReturnToMenu(true);
	EXPECT_FALSE(PC->IsInShowcaseView());
	EXPECT_EQ(Camera->GetViewTarget(), Level.MenuCamera);
	// Asked for in the menu, this is refused: neither the state nor the view changes.
	PC->BeginShowcaseView(Door, 0.f);
	EXPECT_FALSE(PC->IsInShowcaseView());
	EXPECT_EQ(Camera->GetViewTarget(), Level.MenuCamera);
}
