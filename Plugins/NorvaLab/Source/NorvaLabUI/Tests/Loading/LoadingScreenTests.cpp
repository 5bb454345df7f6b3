// The loading screen: on the movie player or as a viewport overlay, for a
// map load or a seamless travel, gone after a failure, and deaf to other
// game instances.

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "Framework/Application/SlateApplication.h"
#include "GameWindowFacts.h"
#include "Kismet/GameplayStatics.h"
#include "Loading/NorvaLabLoadingScreenSubsystem.h"
#include "Loading/SNorvaLabLoadingScreen.h"
#include "MoviePlayer.h"
#include "NorvaLabLibrary.h"
#include "NorvaLabProjectSettings.h"
#include "TestLevel/TestLevel.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"
#include "Theme/ThemeTestSupport.h"
#include "UObject/Package.h"
#include "Widgets/SWindow.h"

#include <gtest/gtest.h>

namespace
{
// Runs a real engine loop for each test, with the project settings, the watch on map loads and the
// paint check in one place. Start must come before Load, Subsystem or Painted, since all of them
// need the running loop. The settings are edited on the class default object, which outlives a
// test, so SetUp keeps the old values and TearDown writes them back.
class NorvaLabLoadingScreenTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		const UNorvaLabProjectSettings* Settings = UNorvaLabProjectSettings::Get();
		Saved = {Settings->bShowLoadingScreen, Settings->bUseMoviePlayer, Settings->MinimumLoadingScreenSeconds, Settings->LoadingOverlayZOrder};
		FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(1920.0, 1080.0));
		FSlateApplication::Create();
		NorvaTestLevel::Register();
	}
	void TearDown() override
	{
		// The lambda behind Watch captures this fixture while the delegate is static, so it has to
		// go before the fixture is destroyed.
		FCoreUObjectDelegates::PreLoadMapWithContext.Remove(Watch);
		GetMoviePlayer()->StopMovie();
		// The table test exits the loop after each of its rows, so there this is a second Exit in
		// a row.
		Loop.Exit();
		UNorvaLabProjectSettings* Settings = GetMutableDefault<UNorvaLabProjectSettings>();
		Settings->bShowLoadingScreen = Saved.bShow;
		Settings->bUseMoviePlayer = Saved.bMovie;
		Settings->MinimumLoadingScreenSeconds = Saved.Minimum;
		Settings->LoadingOverlayZOrder = Saved.ZOrder;
		FSlateApplication::Shutdown();
		EngineTestState::Reset();
	}
	// Puts the settings in place before the engine starts, so the subsystem comes up with them. It
	// can be called again after Loop.Exit, as the table test does once per row.
	void Start(bool bShow, bool bMovie, float Minimum = 0.f)
	{
		UNorvaLabProjectSettings* Settings = GetMutableDefault<UNorvaLabProjectSettings>();
		Settings->bShowLoadingScreen = bShow;
		Settings->bUseMoviePlayer = bMovie;
		Settings->MinimumLoadingScreenSeconds = Minimum;
		// A repeated Start would otherwise leave the previous watcher bound beside the new one. On
		// the first call the handle is still unset and nothing is removed.
		FCoreUObjectDelegates::PreLoadMapWithContext.Remove(Watch);
		// Bound before the subsystem: the event calls its listeners last-bound first, so this one sees what the subsystem did.
		Watch = FCoreUObjectDelegates::PreLoadMapWithContext.AddLambda([this](const FWorldContext&, const FString&) {
			bShownAtLoad = Subsystem() && Subsystem()->IsLoadingScreenShown();
		});
		// A failure here returns from Start only; the tests that go on to assert Subsystem() are
		// stopped by that second check.
		ASSERT_TRUE(Loop.Init());
	}
	UNorvaLabLoadingScreenSubsystem* Subsystem() const { return UNorvaLabLoadingScreenSubsystem::Get(Loop.GetWorld()); }
	// Opens the test map and gives the engine the frames to get there: OpenLevel only requests the
	// travel, which happens in a later tick. The flag is cleared first so that a true value can
	// come only from this load. The two frames advance 0.2 seconds, which matters to tests that
	// set a minimum display time.
	void Load()
	{
		bShownAtLoad = false;
		UGameplayStatics::OpenLevel(Loop.GetWorld(), FName(*NorvaTestLevel::MapPackage));
		Loop.RunFrames(2, 0.1);
	}
	// Looks through the text elements of the game window's element list for an exact match. The
	// list holds what was last painted, so a frame must run between changing the screen and
	// asking. Without a window the answer is false.
	bool Painted(const FString& Text) const
	{
		const TSharedPtr<SWindow> Window = GEngine->GameViewport->GetWindow();
		if (!Window)
		{
			return false;
		}
		for (const FSlateDrawElement& E : Window->GetElementList().GetDrawElements())
		{
			if (E.GetElementType() == EElementType::ET_Text && E.GetText() == Text)
			{
				return true;
			}
		}
		return false;
	}

	// Filled by position from the brace list in SetUp, so the order of these fields must match the
	// order there.
	struct FSaved
	{
		bool bShow;
		bool bMovie;
		float Minimum;
		int32 ZOrder;
	} Saved{};
	FScopedTestProject Project;
	FEngineLoop Loop;
	FDelegateHandle Watch;
	// The overlay's state at the moment the map load began. It has to be sampled in the event
	// because the overlay is gone again by the time Load returns.
	bool bShownAtLoad = false;
};
} // namespace

TEST_F(NorvaLabLoadingScreenTest, AMapLoadShowsTheMoviePlayersScreenOrTheOverlayAsTheProjectAndTheMoviePlayerAllow)
{
	// The first three flags are the input: the movie player allowed by the command line, then the
	// two project settings. The last two say which screen must appear, and no row expects both.
	struct FCase
	{
		const char* Name;
		bool bMovieEnabled;
		bool bShow;
		bool bMovie;
		bool bMovieScreen;
		bool bOverlay;
	};
	// The third row has the movie player on in the project but -NoLoadingScreen on the command
	// line, so the overlay has to step in. The last two rows turn the loading screen off, and then
	// neither kind may appear, even where the movie player is available.
	const FCase Cases[] = {
		{"movie player", true, true, true, true, false},
		{"movie player switched off in the project", true, true, false, false, true},
		{"movie player disabled on the command line", false, true, true, false, true},
		{"no loading screen", true, false, true, false, false},
		{"no loading screen, no movie player", false, false, false, false, false},
	};
	for (const FCase& Case : Cases)
	{
		Project.SetCommandLine(Case.bMovieEnabled ? TEXT("") : TEXT("-NoLoadingScreen"));
		// The minimum of 1 second keeps the movie player's screen up beyond the 0.2 seconds that
		// Load runs, so it can still be observed afterwards.
		Start(Case.bShow, Case.bMovie, 1.f);
		ASSERT_TRUE(Subsystem()) << Case.Name;
		EXPECT_EQ(UNorvaLabLoadingScreenSubsystem::UsesMoviePlayer(), Case.bMovieScreen) << Case.Name;
		Load();
		EXPECT_EQ(Loop.GetWorld()->GetPackage()->GetName(), NorvaTestLevel::MapPackage) << Case.Name;
		EXPECT_EQ(bShownAtLoad, Case.bOverlay) << Case.Name;
		EXPECT_FALSE(Subsystem()->IsLoadingScreenShown()) << "gone once the map is loaded: " << Case.Name;
		EXPECT_EQ(GetMoviePlayer()->IsMovieCurrentlyPlaying(), Case.bMovieScreen) << Case.Name;
		EXPECT_EQ(Painted(TEXT("Loading")), Case.bMovieScreen) << "the movie player's screen for its minimum time: " << Case.Name;
		// Another 1.5 seconds bring the total to about 1.7, past the 1 second minimum, so the
		// movie must have ended by itself before StopMovie is called.
		Loop.RunFrames(15, 0.1);
		EXPECT_FALSE(GetMoviePlayer()->IsMovieCurrentlyPlaying()) << Case.Name;
		// Movie and engine are both ended here so that the next row starts from nothing.
		GetMoviePlayer()->StopMovie();
		Loop.Exit();
	}
}

TEST_F(NorvaLabLoadingScreenTest, SeamlessTravelUsesTheOverlayAndFailuresHideIt)
{
	Start(true, true);
	UNorvaLabLoadingScreenSubsystem* Screen = Subsystem();
	ASSERT_TRUE(Screen);
	UWorld* World = Loop.GetWorld();
	// The events are broadcast by hand, so the subsystem's handlers are tested without a real
	// travel taking place.
	FWorldDelegates::OnSeamlessTravelStart.Broadcast(World, TEXT("/Game/Maps/TestLevel"));
	EXPECT_TRUE(Screen->IsLoadingScreenShown()) << "a seamless travel, even with the movie player";
	// Painted reads the last frame's elements, so one frame must draw the overlay first.
	Loop.RunFrames(1, 0.1);
	EXPECT_TRUE(Painted(TEXT("Loading")));
	FCoreUObjectDelegates::PostLoadMapWithWorld.Broadcast(World);
	EXPECT_FALSE(Screen->IsLoadingScreenShown());

	// Another game instance's events change nothing.
	UWorld* Foreign = NewObject<UWorld>();
	// Shown first, so that a foreign event handled by mistake would have something to hide. Below
	// it is hidden before the foreign start events, which could wrongly show it.
	Screen->ShowLoadingScreen();
	FCoreUObjectDelegates::PostLoadMapWithWorld.Broadcast(Foreign);
	GEngine->OnTravelFailure().Broadcast(Foreign, ETravelFailure::TravelFailure, TEXT("x"));
	GEngine->OnNetworkFailure().Broadcast(Foreign, nullptr, ENetworkFailure::ConnectionLost, TEXT("x"));
	EXPECT_TRUE(Screen->IsLoadingScreenShown());
	Screen->HideLoadingScreen();
	FWorldDelegates::OnSeamlessTravelStart.Broadcast(Foreign, TEXT("/Game/Maps/TestLevel"));
	// A default-made context belongs to no game instance, so it cannot match the one under test.
	FWorldContext Other;
	FCoreUObjectDelegates::PreLoadMapWithContext.Broadcast(Other, TEXT("/Game/Maps/TestLevel"));
	EXPECT_FALSE(Screen->IsLoadingScreenShown());

	// Failures of this game instance (or of no world) hide it.
	struct FFailure
	{
		const char* Name;
		TFunction<void()> Fire;
	};
	// One row passes no world at all: such a failure cannot be tied to another game instance and
	// must hide the screen too. The lambdas capture World by reference and are fired within this
	// scope.
	const FFailure Failures[] = {
		{"travel failure", [&] { GEngine->OnTravelFailure().Broadcast(World, ETravelFailure::PackageMissing, TEXT("x")); }},
		{"travel failure without a world", [&] { GEngine->OnTravelFailure().Broadcast(nullptr, ETravelFailure::PackageMissing, TEXT("x")); }},
		{"network failure", [&] { GEngine->OnNetworkFailure().Broadcast(World, nullptr, ENetworkFailure::ConnectionLost, TEXT("x")); }},
	};
	for (const FFailure& Failure : Failures)
	{
		// Each row hides the screen, so it is shown again before the next failure.
		Screen->ShowLoadingScreen();
		ASSERT_TRUE(Screen->IsLoadingScreenShown());
		Failure.Fire();
		EXPECT_FALSE(Screen->IsLoadingScreenShown()) << Failure.Name;
	}

	// An unknown map fails its travel: the overlay shown for it goes.
	GetMutableDefault<UNorvaLabProjectSettings>()->bUseMoviePlayer = false;
	// With the movie player now off, a load of this game instance goes to the overlay, as in the
	// second row of the case table.
	UGameplayStatics::OpenLevel(World, FName(TEXT("/Game/Maps/Nowhere")));
	// The travel is tried, and fails, in these frames rather than inside OpenLevel.
	Loop.RunFrames(2, 0.1);
	EXPECT_FALSE(Screen->IsLoadingScreenShown());
}

TEST_F(NorvaLabLoadingScreenTest, ShowingTwiceAddsOneWidgetAndBlueprintsShowItWhateverTheSetting)
{
	// Both settings are off, yet the subsystem must exist, because explicit calls still have to
	// work.
	Start(false, false);
	UNorvaLabLoadingScreenSubsystem* Screen = Subsystem();
	ASSERT_TRUE(Screen);
	// Hiding with nothing shown must be harmless.
	Screen->HideLoadingScreen();
	EXPECT_FALSE(Screen->IsLoadingScreenShown());
	UNorvaLabLibrary::ShowLoadingScreen(Loop.GetWorld());
	EXPECT_TRUE(Screen->IsLoadingScreenShown()) << "from a Blueprint, with bShowLoadingScreen off";
	int32 Made = 0;
	// Installed while a screen is already up, so Made counts only the widgets requested from here
	// on.
	Screen->WidgetFactory = [&Made]() -> TSharedRef<SWidget> {
		++Made;
		return SNew(SNorvaLabLoadingScreen).Text(FText::FromString(TEXT("Custom")));
	};
	Screen->ShowLoadingScreen();
	EXPECT_EQ(Made, 0) << "already shown: no second widget";
	UNorvaLabLibrary::HideLoadingScreen(Loop.GetWorld());
	EXPECT_FALSE(Screen->IsLoadingScreenShown());
	// Hiding dropped the earlier widget, so this show has to ask the factory, and exactly once.
	Screen->ShowLoadingScreen();
	EXPECT_EQ(Made, 1);
	Loop.RunFrames(1, 0.1);
	EXPECT_TRUE(Painted(TEXT("Custom")));
	Screen->HideLoadingScreen();
	// The old elements stay in the window's list until another frame is painted.
	Loop.RunFrames(1, 0.1);
	EXPECT_FALSE(Painted(TEXT("Custom")));
	// Nothing is expected of a null world context except that both calls return without a crash.
	UNorvaLabLibrary::ShowLoadingScreen(nullptr);
	UNorvaLabLibrary::HideLoadingScreen(nullptr);
}

TEST_F(NorvaLabLoadingScreenTest, TheBuiltInWidgetTakesTheThemesColoursWithAnOpaqueBackdrop)
{
	Start(true, false);
	// The expected colours are read from the theme in force, so the test holds whatever the
	// theme's values are.
	const FNorvaSettingsCoreUIThemeView View = UNorvaSettingsCoreUIThemeSubsystem::MakeThemeView();
	// StaticCastSharedRef checks nothing at run time; it relies on the built-in widget being made,
	// as no WidgetFactory is set here.
	const TSharedRef<SNorvaLabLoadingScreen> Widget = StaticCastSharedRef<SNorvaLabLoadingScreen>(Subsystem()->MakeLoadingScreenWidget());
	FLinearColor Backdrop = View.GetColor(ENorvaSettingsCoreUIColorRole::Backdrop);
	// Only the backdrop's alpha is forced to 1, so that nothing shows through it. The accent and
	// text colours are compared as the theme gives them.
	Backdrop.A = 1.f;
	EXPECT_EQ(Widget->GetBackgroundBrush().TintColor.GetSpecifiedColor(), Backdrop);
	EXPECT_EQ(Widget->GetPieceBrush().TintColor.GetSpecifiedColor(), View.GetColor(ENorvaSettingsCoreUIColorRole::Accent));
	EXPECT_EQ(Widget->GetPieceBrush().ImageSize, FVector2D(6.0, 6.0));
	EXPECT_EQ(Widget->GetTextColor(), View.GetColor(ENorvaSettingsCoreUIColorRole::Text));
	EXPECT_EQ(Widget->GetText().ToString(), "Loading");
}
