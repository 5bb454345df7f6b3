/*
 * Checks how open screens take input from the game and hand it back, with and without Common UI.
 * The fixture reads and writes the first player's input settings as one value, so tests can
 * compare the state before, during and after a push. Shared() answers for the players together,
 * and its gate also minds a second product that may hold input at the same time. Under Common UI
 * the stack hosts its screens in an activatable widget and the gate leaves input modes alone.
 * Project files and plugins are put in place before Start, because the mode is checked right after
 * it.
 */
#include "CommonUIStandIn.h"
#include "Engine/GameViewportClient.h"
#include "GameFramework/PlayerController.h"
#include "HAL/IConsoleManager.h"
#include "Interfaces/IPluginManager.h"
#include "Screens/NorvaSettingsCoreUICommonUI.h"
#include "Screens/NorvaSettingsCoreUILibrary.h"
#include "ScreenTestSupport.h"

using namespace ScreenTesting;

namespace
{
// One snapshot of what the gate may change: four settings from the viewport client and the cursor
// flag from the player controller. The defaulted comparison covers every field, so a hand-back
// that misses one of them fails the test.
struct FViewportValues
{
	bool bIgnoreInput;
	EMouseCaptureMode Capture;
	EMouseLockMode Lock;
	bool bHideCursor;
	bool bShowCursor;
	bool operator==(const FViewportValues&) const = default;
};
} // namespace

class ScreenInputGateTest : public FScreenTest
{
protected:
	void SetUp() override
	{
		FScreenTest::SetUp();
		// The bridge is used through static functions and counts its overrides, so a count left by
		// an earlier test would shift the results here.
		FNorvaSettingsCoreUICommonUIBridge::ResetForTests();
	}
	UGameViewportClient* Viewport() const { return Loop.GetGameInstance()->GetGameViewportClient(); }
	APlayerController* FirstController() const { return Loop.GetGameInstance()->GetFirstGamePlayer()->GetPlayerController(Loop.GetWorld()); }
	FViewportValues Values() const
	{
		return {Viewport()->IgnoreInput(), Viewport()->GetMouseCaptureMode(), Viewport()->GetMouseLockMode(), Viewport()->HideCursorDuringCapture(),
			FirstController()->bShowMouseCursor};
	}
	void SetValues(const FViewportValues& In) const
	{
		Viewport()->SetIgnoreInput(In.bIgnoreInput);
		Viewport()->SetMouseCaptureMode(In.Capture);
		Viewport()->SetMouseLockMode(In.Lock);
		Viewport()->SetHideCursorDuringCapture(In.bHideCursor);
		FirstController()->SetShowMouseCursor(In.bShowCursor);
	}
	/** A project whose game uses Common UI's viewport client. */
	static TArray<TPair<FString, FString>> CommonUIProject()
	{
		return {{"Project/Config/DefaultEngine.ini", "[/Script/Engine.Engine]\nGameViewportClientClassName=/Script/CommonUI.CommonGameViewportClient\n"}};
	}
};

TEST_F(ScreenInputGateTest, SplitScreenInputIsBlockedOnlyWhileEveryPlayerHasAMenu)
{
	Start();
	ULocalPlayer* SecondPlayer = AddPlayer();
	UNorvaSettingsCoreUIStackSubsystem* Second = StackOf(SecondPlayer);
	struct FStep
	{
		const char* What;
		TFunction<void()> Do;
		bool bBlocked;
	};
	// The steps build on each other, so their order matters. At the fourth, player 2 still has a
	// menu open, but player 1's overlay does not count as one, and input stays free.
	const TArray<FStep> Steps{
		{"player 1 opens a menu", [&] { Push("One"); }, false},
		{"player 2 opens a menu", [&] { Push("Two", Second); }, true},
		{"player 1 closes", [&] { Stack->CloseAllScreens(); }, false},
		{"player 1 opens an overlay", [&] { Push<UTestOverlayScreen>("Overlay"); }, false},
		{"both close", [&] { Stack->CloseAllScreens(); Second->CloseAllScreens(); }, false},
	};
	for (const FStep& Step : Steps)
	{
		Step.Do();
		EXPECT_EQ(Shared()->IsGameInputBlockedByScreens(), Step.bBlocked) << Step.What;
		EXPECT_EQ(Viewport()->IgnoreInput(), Step.bBlocked) << Step.What;
	}
	EXPECT_FALSE(Shared()->AreNorvaScreensOpen());
}

TEST_F(ScreenInputGateTest, PreviousPutsBackExactlyWhatTheGameHadAndCustomTouchesNothing)
{
	Start();
	// Right-button capture and LockAlways match neither the values of an open menu nor those of
	// GameOnly, so handing back a fixed default instead of the saved state would fail.
	const FViewportValues Game{false, EMouseCaptureMode::CaptureDuringRightMouseDown, EMouseLockMode::LockAlways, false, false};
	SetValues(Game);
	Push("Menu");
	EXPECT_EQ(Values(), (FViewportValues{true, EMouseCaptureMode::NoCapture, EMouseLockMode::DoNotLock, false, true}));
	// The menu below still wants a cursor, but the top screen decides.
	Push<UTestNoCursorScreen>("NoCursor");
	EXPECT_FALSE(FirstController()->bShowMouseCursor);
	Stack->CloseAllScreens();
	EXPECT_EQ(Values(), Game);

	Config()->InputAfterScreens = ENorvaSettingsCoreUIInputRestore::Custom;
	Push("Menu");
	const FViewportValues Open = Values();
	Stack->CloseAllScreens();
	// With Custom the values of the open menu stay in force after closing, ignored input included.
	// The GameOnly part below starts from that state and still has to reach its own fixed values.
	EXPECT_EQ(Values(), Open);

	Config()->InputAfterScreens = ENorvaSettingsCoreUIInputRestore::GameOnly;
	Push("Menu");
	Stack->CloseAllScreens();
	EXPECT_EQ(Values(), (FViewportValues{false, EMouseCaptureMode::CapturePermanently, EMouseLockMode::LockOnCapture, false, false}));
}

TEST_F(ScreenInputGateTest, TwoProductsHandInputOverOnce)
{
	Start();
	const FViewportValues Game = Values();
	// The other product opened first: this gate takes nothing over.
	UTestOtherProductSubsystem::bOpen = true;
	// Plays the part of the other product's open menu by setting the values it would have in
	// force.
	SetValues({true, EMouseCaptureMode::NoCapture, EMouseLockMode::DoNotLock, true, true});
	const FViewportValues Theirs = Values();
	Push<UTestOverlayScreen>("Overlay");
	EXPECT_TRUE(Shared()->GetInputGate()->IsHeldElsewhere());
	Stack->CloseAllScreens();
	// Handing back here would free the game's input under the other product's open screens, so its
	// values must survive the close.
	EXPECT_EQ(Values(), Theirs);
	SetValues(Game);

	// This product opened first: input goes back only once the other's screens are closed.
	UTestOtherProductSubsystem::bOpen = false;
	Push("Menu");
	UTestOtherProductSubsystem::bOpen = true;
	Stack->CloseAllScreens();
	EXPECT_TRUE(Shared()->GetInputGate()->IsWaitingToGiveBack());
	// Three frames pass with the other product still open, and input must stay blocked throughout
	// the wait.
	Loop.RunFrames(3, 0.1);
	EXPECT_TRUE(Viewport()->IgnoreInput());
	UTestOtherProductSubsystem::bOpen = false;
	// Clearing the flag changes nothing by itself; the gate gives input back while frames run, so
	// the checks come after them.
	Loop.RunFrames(2, 0.1);
	EXPECT_FALSE(Shared()->GetInputGate()->IsWaitingToGiveBack());
	EXPECT_EQ(Values(), Game);
}

TEST_F(ScreenInputGateTest, TheVirtualAcceptOverrideIsCountedAndRestoresTheVariable)
{
	FScopedPluginMount Plugin(NorvaCommonUIStandIn::PluginName);
	ASSERT_TRUE(Plugin.IsMounted());
	IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(TEXT("CommonUI.ShouldVirtualAcceptSimulateMouseButton"), false);
	ASSERT_TRUE(Variable);
	// Set with console priority, which setters of lower priority cannot override. The override has
	// to get past that and leave the priority as it was.
	Variable->Set(1, ECVF_SetByConsole);
	// Two pushes make the count 2. The first pop leaves 1 and the variable stays 0; the second
	// reaches 0 and restores 1. The third finds nothing to pop, so the count stays at 0 instead of
	// going negative.
	FNorvaSettingsCoreUICommonUIBridge::PushVirtualAcceptOverride();
	FNorvaSettingsCoreUICommonUIBridge::PushVirtualAcceptOverride();
	EXPECT_EQ(Variable->GetInt(), 0);
	EXPECT_EQ(Variable->GetFlags() & ECVF_SetByMask, ECVF_SetByConsole);
	FNorvaSettingsCoreUICommonUIBridge::PopVirtualAcceptOverride();
	EXPECT_EQ(Variable->GetInt(), 0);
	FNorvaSettingsCoreUICommonUIBridge::PopVirtualAcceptOverride();
	EXPECT_EQ(Variable->GetInt(), 1);
	FNorvaSettingsCoreUICommonUIBridge::PopVirtualAcceptOverride();
	EXPECT_EQ(FNorvaSettingsCoreUICommonUIBridge::GetVirtualAcceptOverrideCount(), 0);
	EXPECT_EQ(Variable->GetInt(), 1);
}

TEST_F(ScreenInputGateTest, UnderCommonUIScreensLiveInAnActivatableWidgetAndTheGateLeavesRouting)
{
	FScopedTestProject CommonProject(CommonUIProject());
	FScopedPluginMount Plugin(NorvaCommonUIStandIn::PluginName);
	ASSERT_TRUE(Plugin.IsMounted());
	Start();
	ASSERT_TRUE(Stack->IsCommonUIMode());
	IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(TEXT("CommonUI.ShouldVirtualAcceptSimulateMouseButton"), false);
	const FViewportValues Game = Values();
	Push("Menu");
	// The static_cast checks nothing at run time; it relies on the Common UI mode asserted above.
	auto* Adapter = static_cast<FNorvaSettingsCoreUICommonUIHostAdapter*>(Stack->GetHostAdapter());
	UCommonActivatableWidget* Container = Cast<UCommonActivatableWidget>(Adapter->GetContainer());
	ASSERT_TRUE(Container);
	EXPECT_TRUE(Container->IsActivated());
	EXPECT_EQ(Container->GetRootWidget(), Stack->GetHost());
	EXPECT_EQ(UGameViewportSubsystem::Get()->GetWidgetSlot(Container).ZOrder, 10000);
	EXPECT_EQ(Variable->GetInt(), 0);
	// Input modes are Common UI's; a player on a gamepad gets no mouse cursor.
	EXPECT_EQ(Values().bIgnoreInput, Game.bIgnoreInput);
	// The cursor is turned on first, so that the gamepad key has something to hide.
	FirstController()->SetShowMouseCursor(true);
	Key(EKeys::Gamepad_FaceButton_Right);
	EXPECT_FALSE(FirstController()->bShowMouseCursor);
	Stack->CloseAllScreens();
	EXPECT_EQ(Variable->GetInt(), 1);
	EXPECT_EQ(Container->NumDeactivations, 1);
	EXPECT_FALSE(UGameViewportSubsystem::Get()->IsWidgetAdded(Container));

	// Switched off, the same game hosts in the viewport with the viewport gate.
	Loop.Exit();
	// Plugin and project stay in place, so the setting alone makes the difference. The variable
	// staying at 1 below shows that no accept override is pushed in this mode.
	Config()->CommonUI = ENorvaSettingsCoreUICommonUIMode::Off;
	Start();
	EXPECT_FALSE(Stack->IsCommonUIMode());
	Push("Menu");
	EXPECT_TRUE(Viewport()->IgnoreInput());
	EXPECT_EQ(Variable->GetInt(), 1);
}

TEST_F(ScreenInputGateTest, ACommonUIWithoutItsNamesIsReportedOnceAndNotUsed)
{
	FScopedTestProject CommonProject(CommonUIProject());
	FScopedPluginMount Plugin(NorvaCommonUIStandIn::MissingNamesPluginName);
	ASSERT_TRUE(Plugin.IsMounted());
	// Has to exist before Start, because the missing name is reported there, before any screen is
	// pushed.
	ThemeTesting::FProblems Problems;
	Start();
	EXPECT_FALSE(Stack->IsCommonUIMode());
	ASSERT_EQ(Problems.Num(), 1);
	EXPECT_EQ(Problems.Message(0), "Common UI in this engine lacks /Script/CommonUI.CommonActivatableWidgetContainerBase::BP_AddWidget, so Norva screens are hosted without Common UI's activatable widgets.");
	Push("Menu");
	EXPECT_TRUE(UGameViewportSubsystem::Get()->IsWidgetAdded(Stack->GetHost()));
	EXPECT_TRUE(Viewport()->IgnoreInput());
}

TEST_F(ScreenInputGateTest, TheLibraryReachesAControllersStackAndCommonUIContainers)
{
	FScopedTestProject CommonProject(CommonUIProject());
	FScopedPluginMount Plugin(NorvaCommonUIStandIn::PluginName);
	Start();
	APlayerController* Controller = FirstController();
	EXPECT_EQ(UNorvaSettingsCoreUILibrary::GetScreenStack(Controller), Stack);
	EXPECT_FALSE(UNorvaSettingsCoreUILibrary::GetScreenStack(nullptr));
	EXPECT_FALSE(UNorvaSettingsCoreUILibrary::PushScreen(nullptr, UTestScreen::StaticClass()));
	EXPECT_TRUE(UNorvaSettingsCoreUILibrary::PushScreen(Controller, UTestScreen::StaticClass()));
	EXPECT_TRUE(UNorvaSettingsCoreUILibrary::IsAnyScreenOpen(Controller));
	EXPECT_TRUE(UNorvaSettingsCoreUILibrary::PopScreen(Controller));
	EXPECT_FALSE(UNorvaSettingsCoreUILibrary::PopScreen(Controller));

	ThemeTesting::FProblems Problems;
	UCommonActivatableWidgetContainerBase* Container = NewObject<UCommonActivatableWidgetContainerBase>(GetTransientPackage());
	// Nothing else refers to the container, so without this pointer garbage collection could
	// destroy it during the test.
	TStrongObjectPtr<UObject> KeepContainer(Container);
	// Not a container: false, nothing reported.
	EXPECT_FALSE(UNorvaSettingsCoreUILibrary::PushScreensIntoCommonUIStack(Controller, Stack->GetHost()));
	EXPECT_EQ(Problems.Num(), 0);
	// Common UI's own activatable widget has no panel: reported, and the widget it added is let go.
	EXPECT_FALSE(UNorvaSettingsCoreUILibrary::PushScreensIntoCommonUIStack(Controller, Container));
	ASSERT_EQ(Problems.Num(), 1);
	EXPECT_EQ(Problems.Message(0), "Push Norva Screens Into Common UI Stack found no panel for the screens in the Common UI Host Class.");
	EXPECT_EQ(Container->GetWidgets().Num(), 0);
}
