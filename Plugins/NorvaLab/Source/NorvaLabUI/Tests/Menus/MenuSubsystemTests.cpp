// The menu subsystem: the start-up after a controller change, the pause
// toggle, Explore and the way back, the menu classes and norva.lab.open.

#include "Menus/MenuTestFixture.h"
#include "HAL/IConsoleManager.h"
#include "Misc/PackageName.h"
#include "UObject/Package.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "Screens/NorvaSettingsCoreUIDialog.h"

namespace
{
// Drives the menu subsystem through a running game loop and checks which screens end up on player
// one's stack. A controller change marks the start-up as not done; a later frame runs it, waits
// for the first-launch flows of the registered products and then opens the start menu. The test
// products write their calls and unfinished completions into one shared log, which the tests
// preset before the start and use to finish flows by hand. Tests that start the loop several times
// leave it and unregister the products after each pass.
class NorvaLabMenuSubsystemTest : public FMenuTest
{
protected:
	// Finishes a product's flow as the product itself would. The completion is taken out of the
	// log before it runs, so each one can be used once, and a product with no waiting flow fails
	// the test.
	void Complete(FName ProductId)
	{
		FNorvaLabOnFirstLaunchDone Done;
		ASSERT_TRUE(FMenuTestLog::Get().Pending.RemoveAndCopyValue(ProductId, Done)) << ProductId.ToString();
		Done.ExecuteIfBound();
	}
	// Counts over everything logged since the last reset, so with two products a second start-up
	// that asks again raises the count from 2 to 4.
	int32 FirstLaunchCalls() const
	{
		int32 Count = 0;
		for (const FString& Call : FMenuTestLog::Get().Calls)
		{
			Count += Call.EndsWith(TEXT(":first launch")) ? 1 : 0;
		}
		return Count;
	}
};
} // namespace

TEST_F(NorvaLabMenuSubsystemTest, WithoutProductsTheMenuStartOpensTheMainMenuAtOnceAndThePlayStartOpensNothing)
{
	ASSERT_TRUE(Start());
	ASSERT_TRUE(Controller()->IsShowcaseStart());
	EXPECT_FALSE(Controller()->IsInMenu()) << "one product or none: play";
	// This comes before the first frame, so the start-up still waiting finds the controller in the
	// menu instead of in play.
	Controller()->ReturnToMenu(true);
	ASSERT_TRUE(Controller()->IsInMenu());
	// Going back to the menu opens nothing by itself here; the start-up runs with the next frame.
	EXPECT_FALSE(Menus()->IsStartupDone());
	Frames(1);
	EXPECT_EQ(OpenScreens(), TArray<FString>{"NorvaLabMainMenu"});
	EXPECT_TRUE(Menus()->IsStartupDone());
	const UNorvaLabMainMenu* Menu = Cast<UNorvaLabMainMenu>(Stack()->GetTopScreen());
	ASSERT_TRUE(Menu);
	EXPECT_FALSE(Menu->Product.IsValid());
	EXPECT_FALSE(Menu->bFromHub);
	EXPECT_FALSE(Menu->bBackExplores);
	Frames(2);
	EXPECT_EQ(OpenScreens().Num(), 1) << "the start-up ran once";

	// The same controller again, now in play: its showcase start runs once (no product has a flow) and opens nothing.
	Stack()->CloseAllScreens();
	Controller()->EnterPlay(true);
	Menus()->PlayerControllerChanged(Controller());
	EXPECT_FALSE(Menus()->IsStartupDone());
	Frames(1);
	EXPECT_TRUE(OpenScreens().IsEmpty());
	EXPECT_TRUE(Menus()->IsStartupDone());
	// The showcase start has been used up, so this start-up has nothing left to run. The
	// controller change cleared the flag and nothing sets it again.
	Menus()->PlayerControllerChanged(Controller());
	Frames(1);
	EXPECT_TRUE(OpenScreens().IsEmpty());
	EXPECT_FALSE(Menus()->IsStartupDone()) << "a showcase start that already ran leaves the flag as it was";
}

TEST_F(NorvaLabMenuSubsystemTest, TwoProductsOpenTheHubAfterTheirFirstLaunchFlowsInAnyOrder)
{
	struct FCase
	{
		const char* Name;
		TArray<FName> Flows;
		TArray<FName> Order;
	};
	// Flows names the products that hold the menu back, and Order is the sequence in which they
	// finish. In the last case Alpha has no flow, so Beta alone decides.
	const FCase Cases[] = {
		{"no flows", {}, {}},
		{"both, in order", {"Alpha", "Beta"}, {"Alpha", "Beta"}},
		{"both, out of order", {"Alpha", "Beta"}, {"Beta", "Alpha"}},
		{"only the second", {"Beta"}, {"Beta"}},
	};
	for (const FCase& Case : Cases)
	{
		// The log is shared by all passes, and the flows must be set before the frame that asks
		// for them.
		FMenuTestLog::Get() = FMenuTestLog();
		FMenuTestLog::Get().Flows.Append(Case.Flows);
		RegisterTwo();
		ASSERT_TRUE(Start()) << Case.Name;
		ASSERT_TRUE(Controller()->IsInMenu()) << Case.Name;
		Frames(1);
		// Every product is asked, in order, whether or not it has a flow to run.
		EXPECT_EQ(FMenuTestLog::Get().Calls, (TArray<FString>{"Alpha:first launch", "Beta:first launch"})) << Case.Name;
		// The stack must stay empty before each completion. The last one opens the hub directly,
		// with no further frame.
		for (const FName Product : Case.Order)
		{
			EXPECT_TRUE(OpenScreens().IsEmpty()) << Case.Name << ", before " << Product.ToString();
			EXPECT_FALSE(Menus()->IsStartupDone()) << Case.Name;
			Complete(Product);
		}
		EXPECT_EQ(OpenScreens(), TArray<FString>{"NorvaLabHub"}) << Case.Name;
		EXPECT_TRUE(Menus()->IsStartupDone()) << Case.Name;
		Loop.Exit();
		// Registration is separate from the loop and does not end with it, so the next pass would
		// otherwise start with these products still listed.
		for (UClass* Class : Registered)
		{
			NorvaLab::UnregisterProduct(Class);
		}
		Registered.Reset();
	}
}

TEST_F(NorvaLabMenuSubsystemTest, AFlowThatEndsAtOnceOrReportsTwiceOpensTheStartMenuOnce)
{
	for (const bool bTwice : {false, true})
	{
		FMenuTestLog::Get() = FMenuTestLog();
		FMenuTestLog::Get().Flows = {"Alpha", "Beta"};
		// Alpha finishes while the start-up is still asking the products, and Beta waits to be
		// finished by hand.
		FMenuTestLog::Get().AtOnce = {"Alpha"};
		FMenuTestLog::Get().bTwice = bTwice;
		RegisterTwo();
		ASSERT_TRUE(Start());
		Frames(1);
		// A plain countdown would fail here: two flows waiting and two reports from Alpha would
		// make zero, and the hub would open while Beta still runs.
		EXPECT_TRUE(OpenScreens().IsEmpty()) << "Beta's flow still runs; twice " << bTwice;
		Complete("Beta");
		EXPECT_EQ(OpenScreens(), TArray<FString>{"NorvaLabHub"}) << "twice " << bTwice;

		// Every flow ending during the loop: the loop's end opens the menu, once.
		FMenuTestLog::Get().AtOnce = {"Alpha", "Beta"};
		Stack()->CloseAllScreens();
		Menus()->PlayerControllerChanged(Controller());
		Frames(2);
		EXPECT_EQ(OpenScreens(), TArray<FString>{"NorvaLabHub"}) << "twice " << bTwice;
		EXPECT_TRUE(Menus()->IsStartupDone());
		Loop.Exit();
		for (UClass* Class : Registered)
		{
			NorvaLab::UnregisterProduct(Class);
		}
		Registered.Reset();
	}
}

TEST_F(NorvaLabMenuSubsystemTest, PendingFlowsOutliveAControllerChangeAndAnOlderRunsCompletionIsIgnored)
{
	// Both flows stay open until they are completed by hand, which leaves time to change the
	// controller in between.
	FMenuTestLog::Get().Flows = {"Alpha", "Beta"};
	RegisterTwo();
	ASSERT_TRUE(Start());
	Frames(1);
	ASSERT_EQ(FirstLaunchCalls(), 2);

	// A controller change while both flows run: the new start-up waits for them and starts none of its own.
	Menus()->PlayerControllerChanged(Controller());
	Frames(2);
	EXPECT_EQ(FirstLaunchCalls(), 2);
	// A copy of Alpha's first completion is kept now, because Complete removes it from the log.
	FNorvaLabOnFirstLaunchDone OldAlpha = FMenuTestLog::Get().Pending.FindRef("Alpha");
	Complete("Alpha");
	EXPECT_TRUE(OpenScreens().IsEmpty());
	Complete("Beta");
	EXPECT_EQ(OpenScreens(), TArray<FString>{"NorvaLabHub"});
	EXPECT_TRUE(Menus()->IsStartupDone());

	// A newer run: the first run's completion, arriving late, changes nothing.
	FMenuTestLog::Get().Flows = {"Alpha"};
	Stack()->CloseAllScreens();
	Menus()->PlayerControllerChanged(Controller());
	Frames(1);
	// Two calls come from the first run and two from this one; the start-up in between added none.
	ASSERT_EQ(FirstLaunchCalls(), 4);
	// Alpha is the only flow this run waits for, so if the old completion counted, the hub would
	// open right here.
	OldAlpha.ExecuteIfBound();
	EXPECT_TRUE(OpenScreens().IsEmpty()) << "the old run's completion";
	EXPECT_FALSE(Menus()->IsStartupDone());
	Complete("Alpha");
	EXPECT_EQ(OpenScreens(), TArray<FString>{"NorvaLabHub"});
}

TEST_F(NorvaLabMenuSubsystemTest, TogglingThePauseMenuOpensItOnlyOverNoScreen)
{
	ASSERT_TRUE(Start());
	Frames(1);
	ASSERT_TRUE(OpenScreens().IsEmpty()) << "in play";
	struct FCase
	{
		const char* Name;
		TFunction<void()> Open;
	};
	// The cases cover a dialog, an ordinary screen, the pause menu itself and a stack two deep, to
	// show that what lies on the stack makes no difference.
	const FCase Cases[] = {
		{"a dialog", [this] { Stack()->ShowDialog(FNorvaSettingsCoreUIDialogOptions()); }},
		{"the look screen", [this] { Menus()->OpenLook(); }},
		{"the pause menu", [this] { Menus()->OpenPauseMenu(); }},
		{"two screens", [this] { Menus()->OpenPauseMenu(); Menus()->OpenPlayers(); }},
	};
	for (const FCase& Case : Cases)
	{
		Case.Open();
		ASSERT_FALSE(OpenScreens().IsEmpty()) << Case.Name;
		// The first toggle clears the whole stack, even with two screens on it, and returns false.
		// Only the next one, over an empty stack, opens the pause menu and returns true.
		EXPECT_FALSE(Menus()->TogglePauseMenu()) << Case.Name;
		EXPECT_TRUE(OpenScreens().IsEmpty()) << Case.Name;
		EXPECT_TRUE(Menus()->TogglePauseMenu()) << Case.Name;
		EXPECT_EQ(OpenScreens(), TArray<FString>{"NorvaLabPauseMenu"}) << Case.Name;
		EXPECT_TRUE(Stack()->GetTopScreen()->bPauseGame);
		Stack()->CloseAllScreens();
	}
	// The controller's pause request toggles the same way.
	Controller()->OnPauseRequested.Broadcast();
	EXPECT_EQ(OpenScreens(), TArray<FString>{"NorvaLabPauseMenu"});
	Controller()->OnPauseRequested.Broadcast();
	EXPECT_TRUE(OpenScreens().IsEmpty());
}

TEST_F(NorvaLabMenuSubsystemTest, ExploreBlendsOrCutsIntoPlayAndTheWayBackOpensTheStartMenu)
{
	for (const bool bReduced : {false, true})
	{
		RegisterTwo();
		ASSERT_TRUE(Start());
		// Set before Explore, which is where the choice between a blend and a cut shows.
		NorvaSettingsCore::SetUIReduceMotion(bReduced);
		Frames(1);
		ASSERT_EQ(OpenScreens(), TArray<FString>{"NorvaLabHub"});
		Menus()->Explore();
		EXPECT_TRUE(OpenScreens().IsEmpty()) << "reduced " << bReduced;
		// In both cases the controller has already left the menu state. The blend only adds a time
		// in which it is still entering play.
		EXPECT_EQ(Controller()->IsEnteringPlay(), !bReduced) << "a blend, or a cut under reduced motion";
		EXPECT_FALSE(Controller()->IsInMenu());
		// Gives the blend time to end, so that the way back starts from settled play.
		Frames(20);
		ASSERT_FALSE(Controller()->IsEnteringPlay());

		Menus()->ReturnToMainMenu();
		EXPECT_TRUE(Controller()->IsInMenu()) << "reduced " << bReduced;
		// No frame runs in between, so the way back opens its menu directly and does not wait for
		// a start-up.
		EXPECT_EQ(OpenScreens(), TArray<FString>{"NorvaLabHub"}) << "two products: the hub";
		Loop.Exit();
		for (UClass* Class : Registered)
		{
			NorvaLab::UnregisterProduct(Class);
		}
		Registered.Reset();
	}

	// One product: the way back is its main menu, whose Back enters play.
	Register(UMenuTestProductAlpha::StaticClass());
	ASSERT_TRUE(Start());
	Frames(1);
	Menus()->ReturnToMainMenu();
	const UNorvaLabMainMenu* Menu = Cast<UNorvaLabMainMenu>(Stack()->GetTopScreen());
	ASSERT_TRUE(Menu);
	EXPECT_EQ(Menu->Product.Get(), Products()->FindProduct("Alpha"));
	EXPECT_TRUE(Menu->bBackExplores);
	EXPECT_FALSE(Menu->bFromHub);
	Stack()->CloseAllScreens();
	// Both flags are passed as true, and coming from the hub wins, since Back can lead to only one
	// place.
	const UNorvaLabMainMenu* FromHub = Menus()->OpenMainMenu(nullptr, true, true);
	ASSERT_TRUE(FromHub);
	EXPECT_FALSE(FromHub->bBackExplores) << "Back from a hub's menu returns to the hub";
}

TEST_F(NorvaLabMenuSubsystemTest, MenuClassesComeFromTheProjectSettingsAndARefusedMenuIsNoMenu)
{
	ASSERT_TRUE(Start());
	Frames(1);
	// Created before the first menu opens, so that it sees what each opening reports. A fitting
	// class must report nothing.
	ThemeTesting::FProblems Problems;
	Settings()->PauseMenuClass = UMenuTestPauseMenu::StaticClass();
	EXPECT_TRUE(Cast<UMenuTestPauseMenu>(Menus()->OpenPauseMenu()));
	Stack()->CloseAllScreens();
	EXPECT_EQ(Problems.Num(), 0);

	// Going through a plain object path gets a class of the wrong kind into the setting, which the
	// typed pointer would otherwise refuse at compile time. The subsystem has to notice when it
	// opens the menu, report the setting once and use the built-in class.
	Settings()->MainMenuClass = TSoftClassPtr<UNorvaLabMainMenu>(FSoftObjectPath(UMenuTestScreen::StaticClass()));
	UNorvaLabMainMenu* BuiltIn = Menus()->K2_OpenMainMenu();
	ASSERT_TRUE(BuiltIn);
	EXPECT_EQ(BuiltIn->GetClass(), UNorvaLabMainMenu::StaticClass()) << "a class that is no main menu";
	ASSERT_EQ(Problems.Num(), 1);
	EXPECT_TRUE(Problems.Message(0).Contains(TEXT("Plugins > Norva Showcase > Main Menu Class"))) << Problems.Message(0);
	Stack()->CloseAllScreens();

	// This class is a real main menu, so there is no fallback: when it leaves the stack while
	// being pushed, the caller gets null and no other menu takes its place.
	Settings()->MainMenuClass = UMenuTestVanishingMainMenu::StaticClass();
	EXPECT_EQ(Menus()->K2_OpenMainMenu(), nullptr) << "the menu left the stack during its push";
	EXPECT_TRUE(OpenScreens().IsEmpty());
}

TEST_F(NorvaLabMenuSubsystemTest, TheOpenCommandClosesPlayerOnesScreensAndOpensTheNamedOne)
{
	Register(UMenuTestProductAlpha::StaticClass());
	ASSERT_TRUE(Start());
	Frames(1);
	IConsoleObject* Command = IConsoleManager::Get().FindConsoleObject(TEXT("norva.lab.open"));
	ASSERT_TRUE(Command && Command->AsCommand());
	struct FCase
	{
		TArray<FString> Arguments;
		TArray<FString> Screens;
	};
	// Names match in any letter case. With one product, no argument and Start both lead to its
	// main menu. The last two names open nothing, yet the stack must still end up empty.
	const FCase Cases[] = {
		{{}, {"NorvaLabMainMenu"}},
		{{"Start"}, {"NorvaLabMainMenu"}},
		{{"mainmenu"}, {"NorvaLabMainMenu"}},
		{{"Hub"}, {"NorvaLabHub"}},
		{{"PAUSE"}, {"NorvaLabPauseMenu"}},
		{{"Look"}, {"NorvaLabLookScreen"}},
		{{"Players"}, {"NorvaLabPlayersScreen"}},
		{{"Chapters"}, {"NorvaLabChaptersScreen"}},
		{{"None"}, {}},
		{{"Settings"}, {}},
	};
	for (const FCase& Case : Cases)
	{
		const FString Name = FString::Join(Case.Arguments, TEXT(" "));
		// A screen is opened before each command, so that every case also proves the closing,
		// including those that open nothing.
		Menus()->OpenLook();
		Command->AsCommand()->Execute(Case.Arguments, Loop.GetWorld(), *GLog);
		EXPECT_EQ(OpenScreens(), Case.Screens) << "'" << Name << "'";
		Stack()->CloseAllScreens();
	}
	Menus()->OpenLook();
	// Without a world the command must not even close what is open, so the look screen stays.
	Command->AsCommand()->Execute({"Pause"}, nullptr, *GLog);
	EXPECT_EQ(OpenScreens(), TArray<FString>{"NorvaLabLookScreen"}) << "without a world nothing happens";
}

TEST_F(NorvaLabMenuSubsystemTest, InTheMainMenuLevelPlayerOneGetsTheStartMenuAndTheStartupFindsItOpen)
{
	struct FCase
	{
		const char* Name;
		bool bTwoProducts;
		bool bSetting;
		bool bOtherLevel;
		TArray<FString> Screens;
		int32 FirstLaunchCalls;
	};
	// Without products the controller starts in play, and the level still brings up the main menu.
	// With two products the menu is already there when the start-up comes, and exactly one hub may
	// result. The last two cases show that both the setting and the right level are needed.
	const FCase Cases[] = {
		{"in play", false, true, false, {"NorvaLabMainMenu"}, 0},
		{"in the menu: the start-up finds the hub open", true, true, false, {"NorvaLabHub"}, 0},
		{"the setting off", false, false, false, {}, 0},
		{"another level", false, true, true, {}, 0},
	};
	for (const FCase& Case : Cases)
	{
		FMenuTestLog::Get() = FMenuTestLog();
		if (Case.bTwoProducts)
		{
			RegisterTwo();
		}
		ASSERT_TRUE(Start()) << Case.Name;
		// The level's name in other letter case still names it.
		const FString Package = Loop.GetWorld()->GetPackage()->GetName().ToUpper();
		const FString Level = Case.bOtherLevel ? FString(TEXT("/Game/Maps/Elsewhere")) : Package;
		// An object path repeats the short name after the dot, as in
		// /Game/Maps/Elsewhere.Elsewhere. The level is set after the start, because the world's
		// name is needed, but before the first frame, when the menu is opened.
		Settings()->MainMenuLevel = TSoftObjectPtr<UWorld>(FSoftObjectPath(Level + TEXT(".") + FPackageName::GetShortName(Level)));
		Settings()->bOpenMainMenuInMainMenuLevel = Case.bSetting;
		Frames(1);
		EXPECT_EQ(OpenScreens(), Case.Screens) << Case.Name;
		// The start-up counts as done even when it opened nothing.
		EXPECT_TRUE(Menus()->IsStartupDone()) << Case.Name;
		if (Case.bTwoProducts)
		{
			EXPECT_EQ(FirstLaunchCalls(), 0) << "no first-launch flow: " << Case.Name;
		}

		// Never for a second local player.
		FString Error;
		// The second player gets a controller of its own, so a controller change happens for it
		// too, and its separate stack must stay empty.
		ULocalPlayer* Second = Loop.GetGameInstance()->CreateLocalPlayer(-1, Error, true);
		ASSERT_TRUE(Second) << Case.Name;
		Frames(1);
		EXPECT_TRUE(UNorvaSettingsCoreUIStackSubsystem::Get(Second)->GetScreens().IsEmpty()) << Case.Name;
		Loop.Exit();
		for (UClass* Class : Registered)
		{
			NorvaLab::UnregisterProduct(Class);
		}
		Registered.Reset();
	}
}

TEST_F(NorvaLabMenuSubsystemTest, AGuideChangeRefreshesTheMenuListOnTopOnly)
{
	ASSERT_TRUE(Start());
	Frames(1);
	UNorvaLabGuideSubsystem* Guide = UNorvaLabGuideSubsystem::Get(Loop.GetGameInstance());
	ASSERT_TRUE(Guide);
	// The test list counts its refreshes, so a missing or doubled one shows as a number.
	UMenuTestListScreen* List = Cast<UMenuTestListScreen>(Stack()->PushScreen(UMenuTestListScreen::StaticClass()));
	ASSERT_TRUE(List);
	// Flipping the current value makes this a real change whatever state the guide starts in.
	Guide->SetHidden(!Guide->IsHidden());
	EXPECT_EQ(List->Refreshes, 1);
	// The list stays on the stack but is no longer on top, so the next guide change must pass it
	// by and the count remains 1.
	Menus()->OpenLook();
	Guide->SetHidden(!Guide->IsHidden());
	EXPECT_EQ(List->Refreshes, 1) << "covered by another screen";
}
