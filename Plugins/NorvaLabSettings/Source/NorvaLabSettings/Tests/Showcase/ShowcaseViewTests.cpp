// The setting showcase over the real settings screen in the Waterfront
// showroom: in the Drawer layout, a focused showcase setting moves the view to
// its closer camera, framed beside the drawer. Set NORVA_SCREENSHOT_DIR to keep
// the pictures.

#include "NorvaLabSettingsProduct.h"
#include "NorvaLabSettingsTestTypes.h"

#include "Camera/CameraActor.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "EngineUtils.h"
#include "Framework/Application/SlateApplication.h"
#include "Game/NorvaLabGameMode.h"
#include "Game/NorvaLabGameSettings.h"
#include "Game/NorvaLabPlayerController.h"
#include "GameWindowFacts.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformTime.h"
#include "Look/NorvaLabLookSubsystem.h"
#include "Modules/ModuleManager.h"
#include "NorvaSettingsUISubsystem.h"
#include "PlatformFeatures/SaveGameSystem.h"
#include "Products/NorvaLabProduct.h"
#include "Products/NorvaLabProductSubsystem.h"
#include "Screen/NorvaSettingsScreen.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Showpiece/NorvaLabShowpieceSubsystem.h"
#include "SlateCairoRenderer.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/Internal/SoftObject.h"

#include <gtest/gtest.h>

namespace
{
// Runs the whole path from engine start to a moved camera once per window size. The fixture
// prepares the project, defaults, save system and product before the test body starts Slate and
// the engine loop, since start-up reads a process-wide state that cannot be set afterwards. The
// test then leaves any menu, opens Settings, focuses a row and compares the controller's view
// target over simulated time. Time moves just through Run, which keeps the platform clock and
// engine frames in step.
struct FShot
{
	int32 Width, Height;
};

class NorvaLabSettingsShowcaseView : public ::testing::TestWithParam<FShot>
{
protected:
	void SetUp() override
	{
		EngineTestState::Reset();
		Project = MakeUnique<FScopedTestProject>();
		Defaults = MakeUnique<FNorvaLabSettingsScopedDefaults>();
		Defaults->Settings->FirstLaunchMode = ENorvaSettingsFirstLaunchMode::Off;
		Defaults->Settings->Collection = TSoftObjectPtr<UNorvaSettingsCollection>(FSoftObjectPath(NorvaLabSettings::CollectionPath));
		// The flag lives on the class default object, which outlasts this test, so its old value
		// is kept for TearDown to put back.
		SavedStartInMenu = UNorvaLabGameSettings::Get()->bStartInMenu;
		GetMutableDefault<UNorvaLabGameSettings>()->bStartInMenu = false;
		IPlatformFeaturesModule::Get().SetSaveGameSystem(&Saves);
		NorvaLab::RegisterProduct(UNorvaLabSettingsProduct::StaticClass());
	}
	// Also runs after a failed ASSERT in the test body, so it cannot assume that Slate was
	// created. The engine loop exits first, while the product, the UI module and the save system
	// it ran with are still in place.
	void TearDown() override
	{
		Loop.Exit();
		NorvaLab::UnregisterProduct(UNorvaLabSettingsProduct::StaticClass());
		FModuleManager::Get().UnloadModule("NorvaSettingsUI");
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Get().SetRenderer(nullptr);
			FSlateApplication::Shutdown();
		}
		// The platform holds a plain pointer to the Saves member, which dies with the fixture.
		IPlatformFeaturesModule::Get().SetSaveGameSystem(nullptr);
		GetMutableDefault<UNorvaLabGameSettings>()->bStartInMenu = SavedStartInMenu;
		Defaults.Reset();
		Project.Reset();
		EngineTestState::Reset();
	}

	/** Frames of 1/32 s on the clock and in the engine. */
	void Run(FScopedTestClock& Clock, double Seconds)
	{
		// A part frame counts as a whole one: 0.25 s gives 8 frames, 1/32 s gives one. The small
		// tolerance keeps rounding from adding a frame.
		for (double Passed = 0.0; Passed < Seconds - 1e-9; Passed += 1.0 / 32.0)
		{
			// The clock moves first, so code that reads platform time during the tick sees the new
			// frame's time.
			Clock.Advance(1.0 / 32.0);
			Loop.Tick(1.0 / 32.0);
		}
	}
	// Gives the first match in iteration order, or null when no actor carries the tag. The engine
	// loop must be running.
	AActor* FindTagged(FName Tag) const
	{
		for (TActorIterator<AActor> It(Loop.GetGameInstance()->GetWorld()); It; ++It)
		{
			if (It->ActorHasTag(Tag))
			{
				return *It;
			}
		}
		return nullptr;
	}

	TUniquePtr<FScopedTestProject> Project;
	TUniquePtr<FNorvaLabSettingsScopedDefaults> Defaults;
	FMemorySaveGameSystem Saves;
	bool SavedStartInMenu = true;
	FEngineLoop Loop;
};
} // namespace

TEST_P(NorvaLabSettingsShowcaseView, AFocusedShowcaseSettingMovesTheViewToItsShowpieceBesideTheDrawer)
{
	FScopedTestClock Clock;
	const FShot Shot = GetParam();
	FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(Shot.Width, Shot.Height));
	FSlateApplication::Create();
	if (FModuleManager::Get().ModuleExists(TEXT("NorvaSettingsUI")))
	{
		FModuleManager::Get().LoadModule("NorvaSettingsUI");
	}
	TSharedPtr<FSlateCairoRenderer> Renderer = FSlateCairoRenderer::Create();
	ASSERT_TRUE(Renderer) << "the Roboto font files (fonts-roboto) are missing";
	FSlateApplication::Get().SetRenderer(Renderer);
	FEngineLoop::FInitOptions Options;
	Options.Map = FPackageName::ObjectPathToPackageName(NorvaLabSettings::BackdropPath);
	Options.GameModeClass = ANorvaLabGameMode::StaticClass();
	ASSERT_TRUE(Loop.Init(Options));
	Run(Clock, 0.25);
	ULocalPlayer* Player = Loop.GetGameInstance()->GetFirstGamePlayer();
	ASSERT_NE(Player, nullptr);
	UNorvaSettingsCoreUIStackSubsystem::Get(Player)->CloseAllScreens();
	ANorvaLabPlayerController* Controller = Cast<ANorvaLabPlayerController>(Player->GetPlayerController(nullptr));
	ASSERT_NE(Controller, nullptr);
	// Play is entered here just when start-up still ended in the menu, despite bStartInMenu being
	// off.
	if (Controller->IsInMenu())
	{
		Controller->EnterPlay(true);
	}
	Run(Clock, 1.0);
	ASSERT_FALSE(Controller->IsInMenu());
	ASSERT_FALSE(Controller->IsEnteringPlay());

	UNorvaLabLookSubsystem* Look = UNorvaLabLookSubsystem::Get(Loop.GetGameInstance());
	ASSERT_NE(Look, nullptr);
	// Both fields are set before ApplyLook, and the look is applied before Settings opens.
	Look->Layout = "Drawer";
	Look->bShowcaseView = true;
	Look->ApplyLook();
	UNorvaSettingsScreen* Screen = UNorvaSettingsUISubsystem::Get(Player)->OpenSettings();
	ASSERT_NE(Screen, nullptr);
	Run(Clock, 0.25);

	const FName Marker = NorvaLabSettings::GetMarkerColourTag().GetTagName();
	UNorvaSettingsCoreUIRow* Row = nullptr;
	// The row's category is not assumed: each is shown for one frame and searched. The loop stops
	// at the first hit, so the row's own category stays on screen for FocusRow.
	for (int32 Category = 0; Category < Screen->GetCategoryCount() && !Row; ++Category)
	{
		Screen->ShowCategory(Category, false);
		Run(Clock, 1.0 / 32.0);
		Row = Screen->FindRow(Marker);
	}
	ASSERT_NE(Row, nullptr) << "the marker colour row";
	Screen->FocusRow(Row, EFocusCause::Navigation);
	// 8 frames, half of the rest time. The 1.5 s run that follows brings the total to 1.75 s,
	// leaving 1.25 s for the blend.
	Run(Clock, 0.25);
	EXPECT_EQ(Controller->GetShowcaseViewTarget(), nullptr) << "the focus has not rested yet";
	// The rest of the half second, then the blend.
	Run(Clock, 1.5);

	const AActor* Closer = FindTagged("D_FloorMarks");
	ASSERT_NE(Closer, nullptr);
	const AActor* Target = Controller->GetShowcaseViewTarget();
	ASSERT_NE(Target, nullptr) << "the view moved";
	EXPECT_TRUE(Target->IsA<ACameraActor>());
	// Place and class are compared, not identity, so the target may be a separate camera standing
	// where the tagged one does.
	EXPECT_EQ(Target->GetActorLocation(), Closer->GetActorLocation()) << "from the floor marks' closer camera";
	// The controller must really be looking through the showcase camera, not just remembering it.
	EXPECT_EQ(Controller->GetViewTarget(), Target);

	// Unset or empty, no picture is written and the other checks run the same.
	const FString Kept = FPlatformMisc::GetEnvironmentVariable(TEXT("NORVA_SCREENSHOT_DIR"));
	if (!Kept.IsEmpty())
	{
		EXPECT_TRUE(Renderer->SaveScreenshot(FString::Printf(TEXT("%s/showcase-view-%dx%d.png"), *Kept, Shot.Width, Shot.Height)));
	}
	Screen->CloseScreen();
	Run(Clock, 0.25);
	EXPECT_EQ(Controller->GetShowcaseViewTarget(), nullptr) << "the view goes back with Settings";
}

// The size becomes the test name's suffix, such as 1920x1080, so sizes must stay distinct.
INSTANTIATE_TEST_SUITE_P(NorvaLabSettings, NorvaLabSettingsShowcaseView, ::testing::Values(FShot{1920, 1080}, FShot{1280, 720}),
	[](const ::testing::TestParamInfo<FShot>& Info) { return std::to_string(Info.param.Width) + "x" + std::to_string(Info.param.Height); });
