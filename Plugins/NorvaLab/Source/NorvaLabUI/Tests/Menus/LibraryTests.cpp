// The function library reaches the controller's menu subsystem, and does
// nothing for a controller without a local player.

#include "Menus/MenuTestFixture.h"
#include "NorvaLabLibrary.h"

namespace
{
// Adds nothing to FMenuTest; its own name gives these tests a suite of their own.
class NorvaLabLibraryTest : public FMenuTest
{
};
} // namespace

TEST_F(NorvaLabLibraryTest, TheLibraryOpensAndTogglesThePlayersMenusAndIgnoresControllersWithoutOne)
{
	ASSERT_TRUE(Start());
	Frames(1);
	ANorvaLabPlayerController* PC = Controller();
	EXPECT_EQ(UNorvaLabLibrary::GetMenus(PC), Menus());
	UNorvaLabMainMenu* Main = UNorvaLabLibrary::OpenMainMenu(PC);
	ASSERT_TRUE(Main);
	// Opened through the library, the main menu belongs to no single product and does not count as
	// coming from the hub.
	EXPECT_FALSE(Main->Product.IsValid());
	EXPECT_FALSE(Main->bFromHub);
	EXPECT_FALSE(Main->bBackExplores);
	// The result tells whether the pause menu was opened: false when the call closed the open
	// screens, true when it opened the menu.
	EXPECT_FALSE(UNorvaLabLibrary::TogglePauseMenu(PC)) << "a screen is open: everything closes";
	EXPECT_TRUE(OpenScreens().IsEmpty());
	EXPECT_TRUE(UNorvaLabLibrary::TogglePauseMenu(PC));
	EXPECT_EQ(OpenScreens(), TArray<FString>{"NorvaLabPauseMenu"});
	Stack()->CloseAllScreens();
	EXPECT_TRUE(UNorvaLabLibrary::OpenPauseMenu(PC));
	Stack()->CloseAllScreens();

	// A controller that is only spawned has no local player, like one for a remote player.
	APlayerController* Remote = Loop.GetWorld()->SpawnActor<APlayerController>();
	// The casts give both list elements the same type, which the braced list needs to be deduced.
	for (const APlayerController* Without : {static_cast<const APlayerController*>(nullptr), static_cast<const APlayerController*>(Remote)})
	{
		EXPECT_EQ(UNorvaLabLibrary::GetMenus(Without), nullptr);
		EXPECT_EQ(UNorvaLabLibrary::OpenMainMenu(Without), nullptr);
		EXPECT_EQ(UNorvaLabLibrary::OpenPauseMenu(Without), nullptr);
		EXPECT_FALSE(UNorvaLabLibrary::TogglePauseMenu(Without));
	}
	// The refused calls must not open anything on the real player's stack either.
	EXPECT_TRUE(OpenScreens().IsEmpty());
}
