/*
 * Starts a real engine loop on two code-built maps, Hall and Yard, and checks how the game moves
 * between them. Each map's builder spawns a marker actor, so a test can tell from a world alone
 * which map it came from. The fixture's tests start in Hall, ask for a travel in one of several
 * ways and run a single frame, because the world changes during a frame and not inside the
 * request. FTravelEvents turns the engine's load, travel and failure delegates into one ordered
 * list of strings. The last test does without the fixture and boots one engine per table row to
 * check which map and game mode a start picks.
 */
#include "MapTravelTestTypes.h"

#include "Engine/CodeMap.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/WorldSettings.h"
#include "HAL/IConsoleManager.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/OutputDevice.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/Internal/SoftObject.h"

#include <gtest/gtest.h>

namespace TravelTest
{
void RegisterMaps()
{
	// Every test in the process calls this function, so the flag keeps each path registered once.
	// It is never cleared, which means the registrations have to survive EngineTestState::Reset
	// between tests.
	static bool bDone = false;
	if (bDone)
	{
		return;
	}
	bDone = true;
	// Captured by value in both builders, because they run when a map is loaded, long after this
	// function has returned.
	auto Marker = [](UWorld& World, const FString& Label) {
		if (ATravelTestMarker* Actor = World.SpawnActor<ATravelTestMarker>())
		{
			Actor->Label = Label;
		}
	};
	NorvaMaps::RegisterMap(TEXT("/Game/TravelTest/Hall"), [Marker](UWorld& World) { Marker(World, TEXT("Hall")); });
	// Registered in the package.object form while Hall uses the bare package path. The tests reach
	// both by short name, and the load events report both as package paths.
	NorvaMaps::RegisterMap(TEXT("/Game/TravelTest/Yard.Yard"), [Marker](UWorld& World) {
		Marker(World, TEXT("Yard"));
		// The builder has to set this before the game mode is created. The InitializedActors event
		// already sees a game mode, so a later assignment would come too late to be picked.
		World.GetWorldSettings()->DefaultGameMode = ATravelTestGameMode::StaticClass();
	});
}

FString MarkerOf(UWorld* World)
{
	// The loop returns on its first pass, so only the first marker counts; each builder spawns
	// just one.
	for (TActorIterator<ATravelTestMarker> It(World); It; ++It)
	{
		return It->Label;
	}
	return FString();
}
} // namespace TravelTest

namespace
{
// Records the load and travel events in order while it lives.
struct FTravelEvents
{
	// One string per event, with the parts joined by colons, so that a single comparison checks
	// both content and order.
	TArray<FString> Events;
	FDelegateHandle PreLoad, PostLoad, Initialized, Seamless, TravelFailure;

	// The lambdas capture this, so a recorder has to stay where it was built until its destructor
	// removes them. The failure delegate belongs to GEngine, so the engine must be initialised
	// first.
	FTravelEvents()
	{
		// The context still holds the world being left, so leaving Hall for Yard records
		// "PreLoad:/Game/TravelTest/Yard:Hall".
		PreLoad = FCoreUObjectDelegates::PreLoadMapWithContext.AddLambda([this](const FWorldContext& Context, const FString& Map) {
			Events.Add("PreLoad:" + Map + ":" + TravelTest::MarkerOf(Context.World()));
		});
		// The suffix shows whether BeginPlay had already run when the load was announced.
		PostLoad = FCoreUObjectDelegates::PostLoadMapWithWorld.AddLambda([this](UWorld* World) {
			Events.Add("PostLoad:" + TravelTest::MarkerOf(World) + (World && World->HasBegunPlay() ? ":playing" : ":not playing"));
		});
		Initialized = FWorldDelegates::OnWorldInitializedActors.AddLambda([this](UWorld* World) {
			Events.Add("InitializedActors:" + TravelTest::MarkerOf(World) + (World->GetAuthGameMode() ? ":game mode" : ":no game mode"));
		});
		Seamless = FWorldDelegates::OnSeamlessTravelStart.AddLambda([this](UWorld* World, const FString& Map) {
			Events.Add("SeamlessStart:" + Map + ":" + TravelTest::MarkerOf(World));
		});
		TravelFailure = GEngine->OnTravelFailure().AddLambda([this](UWorld* World, ETravelFailure::Type Type, const FString& Error) {
			Events.Add(FString("TravelFailure:") + ETravelFailure::ToString(Type) + ":" + TravelTest::MarkerOf(World) + ":" + Error);
		});
	}
	~FTravelEvents()
	{
		FCoreUObjectDelegates::PreLoadMapWithContext.Remove(PreLoad);
		FCoreUObjectDelegates::PostLoadMapWithWorld.Remove(PostLoad);
		FWorldDelegates::OnWorldInitializedActors.Remove(Initialized);
		FWorldDelegates::OnSeamlessTravelStart.Remove(Seamless);
		// The other delegates are static, but this one goes away with the engine object, so it is
		// only touched while an engine exists.
		if (GEngine)
		{
			GEngine->OnTravelFailure().Remove(TravelFailure);
		}
	}
};

class MapTravelTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		TravelTest::RegisterMaps();
		FEngineLoop::FInitOptions Options;
		Options.Map = TEXT("Hall");
		// A fatal failure here makes gtest skip the test body, so the tests can rely on a running
		// game in Hall.
		ASSERT_TRUE(Loop.Init(Options));
		ASSERT_EQ(TravelTest::MarkerOf(Loop.GetWorld()), "Hall");
	}
	void TearDown() override
	{
		// The loop shuts down before the shared state under it is reset; MapStartTest keeps the
		// same order for each row.
		Loop.Exit();
		EngineTestState::Reset();
	}

	// Declared before Loop, so it is built first and destroyed last, and the loop lives wholly
	// inside the scoped project.
	FScopedTestProject Project;
	FEngineLoop Loop;
};
} // namespace

TEST_F(MapTravelTest, OpenLevelChangesTheWorldAtTheNextFrameWithTheLoadEventsInOrder)
{
	UWorld* Hall = Loop.GetWorld();
	// Held weakly because the travel destroys this controller; a raw pointer could not be asked
	// afterwards whether its object is gone.
	TWeakObjectPtr<APlayerController> OldController = Loop.GetFirstLocalPlayer()->PlayerController.Get();
	ASSERT_TRUE(OldController.IsValid());
	FTravelEvents Recorder;

	UGameplayStatics::OpenLevel(Hall, FName(TEXT("Yard")), true, TEXT("Mode=Quick"));
	EXPECT_EQ(Loop.GetWorld(), Hall) << "a travel waits for the next frame";
	EXPECT_TRUE(Recorder.Events.IsEmpty());

	Loop.RunFrames(1, 1.0 / 60.0);
	UWorld* Yard = Loop.GetWorld();
	ASSERT_NE(Yard, nullptr);
	EXPECT_EQ(TravelTest::MarkerOf(Yard), "Yard");
	// PreLoad still names the old map. The new world then has its game mode when its actors are
	// initialised, and is already playing when PostLoad fires.
	EXPECT_EQ(Recorder.Events, (TArray<FString>{"PreLoad:/Game/TravelTest/Yard:Hall", "InitializedActors:Yard:game mode", "PostLoad:Yard:playing"}));
	EXPECT_EQ(Yard->GetPathName(), "/Game/TravelTest/Yard.Yard");
	// The short name "Yard" has become the full package path, with the options string appended
	// after a question mark.
	EXPECT_EQ(GEngine->GetWorldContextFromWorld(Yard)->LastURL, "/Game/TravelTest/Yard?Mode=Quick");
	// The map's own game mode; the local player plays on with a controller of the new world.
	EXPECT_TRUE(Cast<ATravelTestGameMode>(Yard->GetAuthGameMode()) != nullptr);
	APlayerController* NewController = Loop.GetFirstLocalPlayer()->PlayerController.Get();
	ASSERT_NE(NewController, nullptr);
	EXPECT_EQ(NewController->GetWorld(), Yard);
	EXPECT_FALSE(OldController.IsValid()) << "the old map's controller went with its world";
	EXPECT_EQ(Loop.GetGameInstance()->GetNumLocalPlayers(), 1);

	// The same map again is a fresh world; a soft reference to the world travels too.
	Recorder.Events.Reset();
	UGameplayStatics::OpenLevelBySoftObjectPtr(Yard, TSoftObjectPtr<UWorld>(FSoftObjectPath(TEXT("/Game/TravelTest/Hall.Hall"))));
	Loop.RunFrames(1, 1.0 / 60.0);
	EXPECT_EQ(TravelTest::MarkerOf(Loop.GetWorld()), "Hall");
	EXPECT_EQ(Recorder.Events, (TArray<FString>{"PreLoad:/Game/TravelTest/Hall:Yard", "InitializedActors:Hall:game mode", "PostLoad:Hall:playing"}));
}

// The bad name is found out during the frame, before any loading starts, so the only event is the
// failure and no PreLoad comes first.
TEST_F(MapTravelTest, AnUnknownMapFailsAndTheWorldStays)
{
	UWorld* Hall = Loop.GetWorld();
	FTravelEvents Recorder;
	FScopedOutputDeviceCapture Log;
	UGameplayStatics::OpenLevel(Hall, FName(TEXT("Nowhere")));
	Loop.RunFrames(1, 1.0 / 60.0);

	EXPECT_EQ(Loop.GetWorld(), Hall);
	EXPECT_TRUE(Hall->HasBegunPlay());
	EXPECT_EQ(Recorder.Events, (TArray<FString>{"TravelFailure:PackageMissing:Hall:Failed to load package 'Nowhere'"}));
	// Other lines may be logged in the same frame, so it is enough that one of them holds the
	// message.
	bool bLogged = false;
	for (const FRecordingOutputDevice::FLine& Line : Log.GetLines())
	{
		bLogged |= FString(Line.Text).Contains(TEXT("Failed to load package 'Nowhere'"));
	}
	EXPECT_TRUE(bLogged);
	EXPECT_NE(Loop.GetFirstLocalPlayer()->PlayerController.Get(), nullptr);

	// A package that exists but is no map fails the same way, and the game still travels afterwards.
	Recorder.Events.Reset();
	FString Name = TEXT("/Engine/Transient");
	EXPECT_FALSE(GEngine->MakeSureMapNameIsValid(Name));
	// Uses the same Hall pointer as before the failure, which also shows that the failed request
	// does not block the next one.
	UGameplayStatics::OpenLevel(Hall, FName(TEXT("Yard")));
	Loop.RunFrames(1, 1.0 / 60.0);
	EXPECT_EQ(TravelTest::MarkerOf(Loop.GetWorld()), "Yard");
}

TEST_F(MapTravelTest, SeamlessTravelTellsItsStartAndLoadsAtTheNextFrame)
{
	UWorld* Hall = Loop.GetWorld();
	FTravelEvents Recorder;
	// Unlike OpenLevel, this call answers at once whether the travel was accepted, and fires its
	// start event before any frame runs.
	EXPECT_TRUE(Hall->SeamlessTravel(TEXT("Yard")));
	EXPECT_TRUE(Hall->IsInSeamlessTravel());
	EXPECT_FALSE(Hall->SeamlessTravel(TEXT("Hall"))) << "one seamless travel at a time";
	// The refused second call left no event. The map appears as the caller wrote it, "Yard", and
	// not as a package path.
	EXPECT_EQ(Recorder.Events, (TArray<FString>{"SeamlessStart:Yard:Hall"}));
	Loop.RunFrames(1, 1.0 / 60.0);
	EXPECT_EQ(TravelTest::MarkerOf(Loop.GetWorld()), "Yard");
	EXPECT_FALSE(Loop.GetWorld()->IsInSeamlessTravel());
	// A seamless travel replaces the PreLoad event with SeamlessStart; the two later events are
	// the same as for OpenLevel.
	EXPECT_EQ(Recorder.Events, (TArray<FString>{"SeamlessStart:Yard:Hall", "InitializedActors:Yard:game mode", "PostLoad:Yard:playing"}));

	Recorder.Events.Reset();
	// An unknown map is refused inside the call, so the failure is recorded without running a
	// frame. Its type is TravelFailure, where OpenLevel gave PackageMissing.
	EXPECT_FALSE(Loop.GetWorld()->SeamlessTravel(TEXT("Nowhere")));
	EXPECT_EQ(Recorder.Events.Num(), 1);
	EXPECT_TRUE(Recorder.Events[0].StartsWith(TEXT("TravelFailure:TravelFailure:Yard:")));
}

// Covers a full package path and then a short name; "hall" in lower case still finds the map
// registered as Hall.
TEST_F(MapTravelTest, TheOpenCommandTravels)
{
	FRecordingOutputDevice Ar;
	EXPECT_TRUE(IConsoleManager::Get().ProcessUserConsoleInput(TEXT("open /Game/TravelTest/Yard"), Ar, Loop.GetWorld()));
	Loop.RunFrames(1, 1.0 / 60.0);
	EXPECT_EQ(TravelTest::MarkerOf(Loop.GetWorld()), "Yard");
	// Without a world the command travels the game's world.
	EXPECT_TRUE(IConsoleManager::Get().ProcessUserConsoleInput(TEXT("open hall"), Ar, nullptr));
	Loop.RunFrames(1, 1.0 / 60.0);
	EXPECT_EQ(TravelTest::MarkerOf(Loop.GetWorld()), "Hall");
}

TEST(MapStartTest, TheGameStartsInTheDefaultMapWithTheGameModeTheMapOrTheConfigNames)
{
	TravelTest::RegisterMaps();
	struct FCase
	{
		const char* DefaultMap;
		// An empty string leaves the key out of the ini text altogether.
		const char* ConfigGameMode;
		// Passed as the loop's map option; when empty, the choice falls to the configured default
		// map.
		const char* MapOption;
		const char* ExpectedMarker;
		UClass* ExpectedGameMode;
	};
	const FCase Cases[] = {
		{"/Game/TravelTest/Hall.Hall", "", "", "Hall", AGameModeBase::StaticClass()},
		{"/Game/TravelTest/Hall.Hall", "/Script/EngineTests.TravelTestOtherGameMode", "", "Hall", ATravelTestOtherGameMode::StaticClass()},
		// The map's own game mode beats the config's.
		{"/Game/TravelTest/Yard.Yard", "/Script/EngineTests.TravelTestOtherGameMode", "", "Yard", ATravelTestGameMode::StaticClass()},
		// The program's map beats the default map.
		{"/Game/TravelTest/Yard.Yard", "", "Hall", "Hall", AGameModeBase::StaticClass()},
		// A default map that does not exist: the game starts in the empty world.
		{"/Game/TravelTest/Nowhere.Nowhere", "", "", "", AGameModeBase::StaticClass()},
	};
	for (const FCase& Case : Cases)
	{
		// Names the row in any failure message, since all rows share the same assertions.
		SCOPED_TRACE(FString(Case.DefaultMap) + " " + Case.ConfigGameMode + " " + Case.MapOption);
		FString Engine = FString("[/Script/EngineSettings.GameMapsSettings]\nGameDefaultMap=") + Case.DefaultMap + "\n";
		if (*Case.ConfigGameMode)
		{
			Engine += FString("GlobalDefaultGameMode=") + Case.ConfigGameMode + "\n";
		}
		// Has to exist before the loop is initialised, because Init takes the default map and game
		// mode from this project's ini.
		const FScopedTestProject Project({{"Project/Config/DefaultEngine.ini", Engine}});
		FEngineLoop Loop;
		FEngineLoop::FInitOptions Options;
		Options.Map = Case.MapOption;
		ASSERT_TRUE(Loop.Init(Options));
		UWorld* World = Loop.GetWorld();
		ASSERT_NE(World, nullptr);
		EXPECT_TRUE(World->HasBegunPlay());
		EXPECT_EQ(TravelTest::MarkerOf(World), Case.ExpectedMarker);
		ASSERT_NE(World->GetAuthGameMode(), nullptr);
		EXPECT_EQ(World->GetAuthGameMode()->GetClass(), Case.ExpectedGameMode);
		EXPECT_NE(Loop.GetFirstLocalPlayer()->PlayerController.Get(), nullptr);
		Loop.Exit();
		// All rows run in one process, so the state is reset before the next row sets up its own
		// project and engine.
		EngineTestState::Reset();
	}
}
