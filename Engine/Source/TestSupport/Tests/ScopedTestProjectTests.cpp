/*
 * Nests one temporary project inside another and checks at each step which paths, command line and
 * config values are in force. A key that only the outer project sets tells whose config is loaded.
 */
#include "TestSupport/ScopedTestProject.h"

#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(ScopedTestProject, ConfigComesFromItsFilesAndEverythingGoesBackWhenItEnds)
{
	const FString DefaultProjectDir = FPaths::ProjectDir();
	FString OuterRoot;
	{
		const FScopedTestProject Outer({{"Project/Config/DefaultGame.ini", "[S]\nKey=Outer\n"}});
		// A copy, because the folder is checked after Outer and its own string are gone.
		OuterRoot = Outer.GetRoot();
		EXPECT_EQ(FPaths::ProjectDir(), Outer.GetProjectDir());
		EXPECT_EQ(FPaths::ProjectSavedDir(), Outer.GetSavedDir());
		EXPECT_EQ(GGameIni, Outer.GetPlayerConfigDir() + "Game.ini");
		EXPECT_EQ(GConfig->GetStr("S", "Key", GGameIni), "Outer");

		GConfig->SetString("S", "Key", "Changed", GGameIni);
		// Saves the change to the player's file before Inner replaces GConfig; false keeps the
		// loaded config in memory.
		ASSERT_TRUE(GConfig->Flush(false));
		EXPECT_TRUE(Outer.FileExists("Saved/Config/Windows/Game.ini"));
		{
			const FScopedTestProject Inner;
			EXPECT_NE(Inner.GetRoot(), Outer.GetRoot());
			Inner.SetCommandLine("-GameINI=" + Inner.Path("Elsewhere/Game.ini"));
			EXPECT_EQ(GGameIni, Inner.Path("Elsewhere/Game.ini"));
			// Inner has no file that sets the key, so Outer's value must not show through.
			EXPECT_EQ(GConfig->GetStr("S", "Key", GGameIni), "");
		}
		// The enclosing project is back, with what it saved and an empty command line.
		EXPECT_STREQ(FCommandLine::Get(), "");
		EXPECT_EQ(FPaths::ProjectDir(), Outer.GetProjectDir());
		EXPECT_EQ(GConfig->GetStr("S", "Key", GGameIni), "Changed");
	}
	EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(std::string_view(OuterRoot)))) << "the folder goes with the project";
	EXPECT_EQ(FPaths::ProjectDir(), DefaultProjectDir);
	EXPECT_EQ(GConfig->GetStr("S", "Key", GGameIni), "");
}
