// The project's maps and description settings: the split-screen layouts the
// viewport lays players out by (changed in memory for the run, never
// written), and the title the project shows.

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "EngineLoop.h"
#include "GameMapsSettings.h"
#include "GeneralProjectSettings.h"
#include "Misc/ConfigCacheIni.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"

#include <gtest/gtest.h>

// The settings are read again as frames run, so a change made on the settings object takes effect
// without a restart or a save.
TEST(ProjectSettingsTest, TheTwoPlayerLayoutChangedInMemoryLaysThePlayersOutAtTheNextFrame)
{
	const FScopedTestProject Project;
	UGameMapsSettings* Maps = UGameMapsSettings::GetGameMapsSettings();
	// The settings live on the class default object, which is shared by the whole process and is
	// not rebuilt for each test.
	ASSERT_EQ(Maps, GetMutableDefault<UGameMapsSettings>());
	Maps->LoadConfig();
	EXPECT_EQ(Maps->TwoPlayerSplitscreenLayout, ETwoPlayerSplitScreenType::Horizontal);
	FEngineLoop Loop;
	ASSERT_TRUE(Loop.Init());
	FString Error;
	ULocalPlayer* Second = GEngine->GameInstance->CreateLocalPlayer(1, Error, true);
	ASSERT_NE(Second, nullptr) << Error;
	ULocalPlayer* First = Loop.GetFirstLocalPlayer();
	// The horizontal layout stacks the players: each has the full width and half the height, and
	// the second starts at 0.5 down.
	EXPECT_EQ(First->Size, FVector2D(1.0, 0.5));
	EXPECT_EQ(Second->Origin, FVector2D(0.0, 0.5));

	Maps->TwoPlayerSplitscreenLayout = ETwoPlayerSplitScreenType::Vertical;
	Loop.RunFrames(1, 0.1);
	EXPECT_EQ(First->Origin, FVector2D(0.0, 0.0));
	EXPECT_EQ(First->Size, FVector2D(0.5, 1.0));
	EXPECT_EQ(Second->Origin, FVector2D(0.5, 0.0));
	EXPECT_EQ(Second->Size, FVector2D(0.5, 1.0));

	// Three players: the first across the top half by default.
	ULocalPlayer* Third = GEngine->GameInstance->CreateLocalPlayer(2, Error, true);
	ASSERT_NE(Third, nullptr) << Error;
	// Adding a player lays everyone out at once, with no frame in between, whereas the changed
	// layout setting needed one.
	EXPECT_EQ(First->Size, FVector2D(1.0, 0.5));
	EXPECT_EQ(Third->Origin, FVector2D(0.5, 0.5));
	GEngine->GameInstance->RemoveLocalPlayer(Third);
	Loop.RunFrames(1, 0.1);
	// Vertical is still set in memory, so the second player returns to the right half.
	EXPECT_EQ(Second->Origin, FVector2D(0.5, 0.0)) << "back to two, side by side";
	Loop.Exit();

	// Nothing of it was written: the next load finds the project's value.
	GConfig->Flush(false);
	FString Written;
	EXPECT_FALSE(GConfig->GetString("/Script/EngineSettings.GameMapsSettings", "TwoPlayerSplitscreenLayout", Written, GEngineIni));
	Maps->LoadConfig();
	// Put back by hand, because the default object outlives this test and later ones would see the
	// vertical layout.
	Maps->TwoPlayerSplitscreenLayout = ETwoPlayerSplitScreenType::Horizontal;
}

TEST(ProjectSettingsTest, TheProjectsTitleComesFromTheGameConfig)
{
	const FScopedTestProject Project({{"Project/Config/DefaultGame.ini",
		"[/Script/EngineSettings.GeneralProjectSettings]\nProjectName=NorvaLab\nProjectDisplayedTitle=\"Norva Lab, the showcase\"\n"}});
	UGeneralProjectSettings* Settings = GetMutableDefault<UGeneralProjectSettings>();
	// The default object may have been filled before this project existed, so it is loaded again
	// from the new ini.
	Settings->LoadConfig();
	EXPECT_EQ(Settings->ProjectName, "NorvaLab");
	EXPECT_EQ(Settings->ProjectDisplayedTitle.ToString(), "Norva Lab, the showcase");
	// The ini text gives no version, so this is the default value.
	EXPECT_EQ(Settings->ProjectVersion, "1.0.0.0");
	// Clears the two values this test loaded, since the shared object keeps them after the scoped
	// project is gone.
	Settings->ProjectName.clear();
	Settings->ProjectDisplayedTitle = FText();
}
