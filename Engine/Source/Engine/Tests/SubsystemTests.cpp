/*
 * Starts a whole engine loop in each test and checks which subsystems come to exist, in what order
 * they start and stop, and what they are told in between. The test types write short strings into
 * a shared log; Events() returns all of it and EventsWith() the part with a given prefix, and the
 * tests compare these with exact lists. The scenario is put in scope before Loop.Init, because the
 * subsystems are created during Init. Tests that look at one later step clear the log first, so
 * that earlier entries don't mix in.
 */
#include "EngineTestTypes.h"

#include "EngineUtils.h"
#include "Misc/OutputDevice.h"
#include "TestSupport/ScopedTestProject.h"

#include <gtest/gtest.h>

using EngineTest::Events;
using EngineTest::EventsWith;

namespace
{
// Counts the objects whose class is Class itself. The comparison keeps the count exact: an
// instance of a subclass adds 0, so a parent that was never created can be told from its child
// that was.
int32 CountObjectsOfExactClass(UClass* Class)
{
	int32 Count = 0;
	ForEachObjectOfClass(Class, [&](UObject* Object) { Count += Object->GetClass() == Class ? 1 : 0; }, false);
	return Count;
}
} // namespace

TEST(SubsystemTest, DependenciesFirstOnceAndDeinitialisedInReverse)
{
	const FScopedTestProject Project;
	EngineTest::FScopedScenario Scenario("Deps");
	// Opened before Init, because the message about the dependency of the wrong kind, counted
	// below, is logged while the subsystems initialise.
	FScopedOutputDeviceCapture Log;
	FEngineLoop Loop;
	ASSERT_TRUE(Loop.Init());
	UGameInstance* GameInstance = Loop.GetGameInstance();

	// Classes are created in registration order (A first), so only the dependencies can put C and B before A.
	TArray<UClass*> Derived;
	GetDerivedClasses(UTestGISubsystemBase::StaticClass(), Derived, true);
	// Comparing the two iterators compares positions in the array. If C came before A here, the
	// Init order checked next could arise without any dependency and would prove nothing.
	ASSERT_LT(std::find(Derived.begin(), Derived.end(), UTestDepA::StaticClass()), std::find(Derived.begin(), Derived.end(), UTestDepC::StaticClass()));
	// A initialises B and C first, B initialises C: each is made once.
	EXPECT_EQ(EventsWith("Init:"), (TArray<FString>{"Init:TestDepC", "Init:TestDepB", "Init:TestDepA"}));
	UTestDepA* A = GameInstance->GetSubsystem<UTestDepA>();
	ASSERT_NE(A, nullptr);
	EXPECT_EQ(A->GotB, GameInstance->GetSubsystem<UTestDepB>());
	EXPECT_EQ(A->GotC, GameInstance->GetSubsystem<UTestDepC>());
	EXPECT_NE(A->GotC, nullptr);
	// Both A and B ask for C. Counting objects instead of comparing lookups shows that the second
	// request left no extra instance behind.
	EXPECT_EQ(CountObjectsOfExactClass(UTestDepC::StaticClass()), 1);
	EXPECT_EQ(GameInstance->GetSubsystemArray<UTestGISubsystemBase>().size(), 3u);
	EXPECT_EQ(GameInstance->GetSubsystemBase(UTestDepB::StaticClass()), A->GotB);
	EXPECT_EQ(A->GetGameInstance(), GameInstance);
	EXPECT_EQ(A->GetWorld(), Loop.GetWorld());

	// A class of another kind is no dependency of a game instance.
	EXPECT_EQ(A->GotWrongKind, nullptr);
	// Asking for the wrong kind fails softly: the caller gets null, one message is logged, and A
	// still initialises.
	EXPECT_EQ(Log.Count("InitializeDependency"), 1);

	// Exit is called by hand so that the Deinit entries are in the log before the comparison. Init
	// ran C, B, A, so the reverse is A, B, C: a subsystem goes before the ones it depends on.
	Loop.Exit();
	EXPECT_EQ(EventsWith("Deinit:"), (TArray<FString>{"Deinit:TestDepA", "Deinit:TestDepB", "Deinit:TestDepC"}));
}

// Runs two loops in separate scopes, so the first is destroyed before the dedicated server starts.
// Both use the same scenario, which leaves the server option as the difference between them.
TEST(SubsystemTest, CreationRules)
{
	const FScopedTestProject Project;
	EngineTest::FScopedScenario Scenario("Rules");
	{
		FEngineLoop Loop;
		ASSERT_TRUE(Loop.Init());
		UGameInstance* GameInstance = Loop.GetGameInstance();

		EXPECT_EQ(GameInstance->GetSubsystem<UTestRefuses>(), nullptr) << "ShouldCreateSubsystem refused";
		EXPECT_EQ(CountObjectsOfExactClass(UTestAbstractBase::StaticClass()), 0) << "abstract classes are never created";
		EXPECT_EQ(CountObjectsOfExactClass(UTestGISubsystemBase::StaticClass()), 0);
		UTestAbstractBase* ViaBase = GameInstance->GetSubsystem<UTestAbstractBase>();
		ASSERT_NE(ViaBase, nullptr);
		EXPECT_EQ(ViaBase->GetClass(), UTestAbstractChild::StaticClass()) << "looking up a base class finds its subclass";

		// A concrete parent and its concrete child both exist, the parent found by its own class.
		const TArray<UTestConcreteParent*> Family = GameInstance->GetSubsystemArray<UTestConcreteParent>();
		// A query by class also matches subclasses, so asking for the parent returns the child too
		// and gives 2. The single lookup below must still prefer the object of the exact class.
		ASSERT_EQ(Family.size(), 2u);
		EXPECT_EQ(GameInstance->GetSubsystem<UTestConcreteParent>()->GetClass(), UTestConcreteParent::StaticClass());
		EXPECT_EQ(GameInstance->GetSubsystem<UTestConcreteChild>()->GetClass(), UTestConcreteChild::StaticClass());

		// The framework class stepped aside for the game's subclass, which stands in for it everywhere.
		EXPECT_EQ(CountObjectsOfExactClass(UTestStepAside::StaticClass()), 0);
		UTestStepAside* StepAside = GameInstance->GetSubsystem<UTestStepAside>();
		ASSERT_NE(StepAside, nullptr);
		// The lookup names the framework class, yet the object is the replacement, so callers
		// written against the framework class need no change.
		EXPECT_EQ(StepAside->GetClass(), UTestGameReplacement::StaticClass());
		EXPECT_EQ(GameInstance->GetSubsystem<UTestNeedsStepAside>()->Got, StepAside) << "a dependency on it gets the subclass";
		EXPECT_FALSE(GameInstance->IsDedicatedServerInstance());
	}
	{
		FEngineLoop Server;
		FEngineLoop::FInitOptions Options;
		// The option has to go in through Init, since whether a subsystem is created is decided
		// there. The UTestStepAside lookup that found the replacement above finds nothing this
		// time.
		Options.bDedicatedServer = true;
		ASSERT_TRUE(Server.Init(Options));
		UGameInstance* GameInstance = Server.GetGameInstance();
		EXPECT_TRUE(GameInstance->IsDedicatedServerInstance());
		EXPECT_EQ(Server.GetWorld()->GetNetMode(), NM_DedicatedServer);
		EXPECT_EQ(GameInstance->GetNumLocalPlayers(), 0);
		EXPECT_EQ(GameInstance->GetGameViewportClient(), nullptr);
		EXPECT_EQ(GameInstance->GetSubsystem<UTestStepAside>(), nullptr) << "refused on a dedicated server";
		// Subsystems that don't refuse a server are still made, so the null above comes from that
		// one refusal and not from a server without subsystems.
		EXPECT_NE(GameInstance->GetSubsystem<UTestConcreteParent>(), nullptr);
	}
}

// Follows two players through creation, a change of controller, its destruction, removal and exit.
// Each log entry carries the player's number, and a controller entry also the controller's name or
// None, so a notice sent to the wrong player shows up.
TEST(SubsystemTest, LocalPlayerSubsystemsFollowPlayersAndControllers)
{
	const FScopedTestProject Project;
	EngineTest::FScopedScenario Scenario("Players");
	FEngineLoop Loop;
	ASSERT_TRUE(Loop.Init());
	UGameInstance* GameInstance = Loop.GetGameInstance();
	UWorld* World = Loop.GetWorld();
	ULocalPlayer* First = Loop.GetFirstLocalPlayer();
	ASSERT_NE(First, nullptr);
	APlayerController* FirstController = First->PlayerController;
	ASSERT_NE(FirstController, nullptr);
	UTestPlayerSubsystem* FirstSubsystem = First->GetSubsystem<UTestPlayerSubsystem>();
	ASSERT_NE(FirstSubsystem, nullptr);
	EXPECT_EQ(FirstSubsystem->GetLocalPlayer(), First);
	// A null player is a valid argument to the static lookup and yields null, so callers need no
	// check of their own.
	EXPECT_EQ(ULocalPlayer::GetSubsystem<UTestPlayerSubsystem>(nullptr), nullptr);
	// Init comes before the controller entry: a subsystem is already initialised when it first
	// hears of a controller.
	EXPECT_EQ(Events(), (TArray<FString>{"Init:0", "Controller:0:" + FirstController->GetName()}));

	// A second player: its own subsystem, told of its own controller.
	Events().clear();
	FString Error;
	// The last argument asks for a controller to be spawned, which is why a Controller:1 entry
	// follows Init:1.
	ULocalPlayer* Second = GameInstance->CreateLocalPlayer(1, Error, true);
	ASSERT_NE(Second, nullptr) << Error;
	EXPECT_NE(Second->GetSubsystem<UTestPlayerSubsystem>(), FirstSubsystem);
	EXPECT_EQ(Events(), (TArray<FString>{"Init:1", "Controller:1:" + Second->PlayerController->GetName()}));

	// The first player moves to a new controller; the old one lets go of it.
	Events().clear();
	APlayerController* Replacement = World->SpawnActor<APlayerController>();
	ASSERT_NE(Replacement, nullptr);
	// One call updates both ends of the link, the player's PlayerController and the old
	// controller's Player, and sends a single notice with no None in between.
	Replacement->SetPlayer(First);
	EXPECT_EQ(Events(), (TArray<FString>{"Controller:0:" + Replacement->GetName()}));
	EXPECT_EQ(First->PlayerController, Replacement);
	EXPECT_EQ(FirstController->Player, nullptr);
	// The log is not cleared here, so it still holds the entry of the first SetPlayer; a size of 1
	// means that this repeated call added nothing.
	Replacement->SetPlayer(First);
	EXPECT_EQ(Events().size(), 1u) << "no news when the controller stays the same";

	// Its controller destroyed: the player is told it has none.
	Events().clear();
	Replacement->Destroy();
	EXPECT_EQ(Events(), (TArray<FString>{"Controller:0:None"}));
	EXPECT_EQ(First->GetPlayerController(nullptr), nullptr);

	// Removing a player: controller gone, then its subsystems.
	Events().clear();
	EXPECT_TRUE(GameInstance->RemoveLocalPlayer(Second));
	EXPECT_EQ(Events(), (TArray<FString>{"Controller:1:None", "Deinit:1"}));

	// Only player 0 is left and its controller is already destroyed, so Exit has no controller
	// change to report, just the end of the subsystem.
	Events().clear();
	Loop.Exit();
	EXPECT_EQ(Events(), (TArray<FString>{"Deinit:0"}));
}

TEST(SubsystemTest, WorldSubsystemsByWorldTypeAndBeginPlayOrder)
{
	const FScopedTestProject Project;
	EngineTest::FScopedScenario Scenario("Worlds");
	FEngineLoop Loop;
	FEngineLoop::FInitOptions Options;
	Options.GameModeClass = ATestGameMode::StaticClass();
	ASSERT_TRUE(Loop.Init(Options));
	UWorld* GameWorld = Loop.GetWorld();
	ASSERT_NE(GameWorld->GetSubsystem<UTestGameOnlyWorldSubsystem>(), nullptr);
	ASSERT_NE(GameWorld->GetSubsystem<UTestDefaultWorldSubsystem>(), nullptr);
	EXPECT_EQ(GameWorld->GetSubsystem<UTestGameOnlyWorldSubsystem>()->GetWorld(), GameWorld);
	// World subsystems hear of begin play before the game mode starts the actors.
	const TArray<FString> Start = Events();
	const auto WorldBeginPlay = std::find(Start.begin(), Start.end(), "WorldBeginPlay");
	const auto ControllerReceived = std::find(Start.begin(), Start.end(), "ReceivedPlayer");
	// Needed before the order check below: a missing WorldBeginPlay would leave its iterator at
	// end(), and any log holding ReceivedPlayer would then pass.
	EXPECT_NE(WorldBeginPlay, Start.end());
	EXPECT_LT(ControllerReceived, WorldBeginPlay) << "players log in before play begins";

	// The game world has both subsystems, as asserted above. In the four other types the game-only
	// one is absent, while the default one exists in Editor and PIE worlds but not in preview or
	// inactive ones.
	struct FCase
	{
		EWorldType::Type Type;
		bool bGameOnly;
		bool bDefault;
	} Cases[] = {
		{EWorldType::Editor, false, true},
		{EWorldType::PIE, false, true},
		{EWorldType::EditorPreview, false, false},
		{EWorldType::Inactive, false, false},
	};
	for (const FCase& C : Cases)
	{
		UWorld* World = UWorld::CreateWorld(C.Type, false);
		ASSERT_NE(World, nullptr);
		EXPECT_EQ(World->GetSubsystem<UTestGameOnlyWorldSubsystem>() != nullptr, C.bGameOnly) << EWorldType::ToString(C.Type);
		EXPECT_EQ(World->GetSubsystem<UTestDefaultWorldSubsystem>() != nullptr, C.bDefault) << EWorldType::ToString(C.Type);
		World->DestroyWorld(false);
	}

	// The tickable subsystem ticks with the world's dilated time, not while paused.
	UTestTickableWorldSubsystem* Tickable = GameWorld->GetSubsystem<UTestTickableWorldSubsystem>();
	ASSERT_NE(Tickable, nullptr);
	// Three frames of 0.5 seconds give 3 ticks and 1.5 seconds. The two paused frames that follow
	// must leave the count at 3.
	Loop.RunFrames(3, 0.5);
	EXPECT_EQ(Tickable->Ticks, 3);
	EXPECT_FLOAT_EQ(Tickable->TickedSeconds, 1.5f);
	GameWorld->SetPaused(true);
	Loop.RunFrames(2, 0.5);
	EXPECT_EQ(Tickable->Ticks, 3);
	GameWorld->SetPaused(false);

	Events().clear();
	// A weak pointer doesn't keep the subsystem alive, so it can show after Exit that the object
	// is gone, when the raw pointer must no longer be used.
	const TWeakObjectPtr<UTestTickableWorldSubsystem> WeakTickable = Tickable;
	Loop.Exit();
	EXPECT_EQ(EventsWith("Deinit:"), (TArray<FString>{"Deinit:GameOnly"}));
	EXPECT_FALSE(WeakTickable.IsValid());
}
