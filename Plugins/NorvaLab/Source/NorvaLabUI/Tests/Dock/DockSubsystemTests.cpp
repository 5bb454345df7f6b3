// The dock subsystem in a running showcase: the shared Lab-key pre-processor,
// Refresh and the screens' area, the step's panel screen on a small view, the
// host adapter's placement and the Lab key by form, guide player and Shift.

#include "Blueprint/GameViewportSubsystem.h"
#include "Dock/DockTestFixture.h"
#include "Engine/LocalPlayer.h"
#include "NorvaSettingsCoreUISettings.h"
#include "Panel/NorvaLabDockPanelScreen.h"
#include "Screens/NorvaSettingsCoreUIHost.h"

namespace
{
class NorvaLabDockSubsystemTest : public FDockTest
{
};

// Looks through the whole stack and not just its top, so a second panel screen opened by mistake
// beneath another screen is counted too.
int32 CountPanelScreens(const UNorvaSettingsCoreUIStackSubsystem* Stack)
{
	int32 Count = 0;
	for (const UNorvaSettingsCoreUIScreen* Screen : Stack->GetScreens())
	{
		Count += Screen->IsA<UNorvaLabDockPanelScreen>() ? 1 : 0;
	}
	return Count;
}
} // namespace

// The live count follows the players (1, 2, 1, 0) while the number of registered processors stays
// at 1 until the last subsystem goes.
TEST_F(NorvaLabDockSubsystemTest, OneLabKeyPreProcessorServesEveryPlayerAndLeavesWithTheLast)
{
	StartInPlay();
	EXPECT_EQ(UNorvaLabDockSubsystem::GetLiveCount(), 1);
	EXPECT_EQ(LabKeyProcessors(), 1);
	ULocalPlayer* Second = AddSecondPlayer();
	ASSERT_NE(Second, nullptr);
	ASSERT_NE(Dock(Second), nullptr);
	EXPECT_EQ(UNorvaLabDockSubsystem::GetLiveCount(), 2);
	EXPECT_EQ(LabKeyProcessors(), 1) << "registered once for both";

	ULocalPlayer* First = Player();
	// The player whose subsystem came first leaves first, which shows that the processor's life
	// hangs on the count and not on the subsystem that was there when it was registered.
	ASSERT_TRUE(Loop.GetGameInstance()->RemoveLocalPlayer(First));
	EXPECT_EQ(UNorvaLabDockSubsystem::GetLiveCount(), 1);
	EXPECT_EQ(LabKeyProcessors(), 1) << "the second player keeps it";
	ASSERT_TRUE(Loop.GetGameInstance()->RemoveLocalPlayer(Second));
	EXPECT_EQ(UNorvaLabDockSubsystem::GetLiveCount(), 0);
	EXPECT_EQ(LabKeyProcessors(), 0);
	// The shared pointer must be let go as well as unregistered, or the next showcase would find a
	// processor left over from this one.
	EXPECT_FALSE(UNorvaLabDockSubsystem::GetLabKeyProcessor().IsValid());
}

TEST_F(NorvaLabDockSubsystemTest, RefreshIsNotReenteredAndScreensAreMeasuredAgainOnlyWhenTheInsetChanges)
{
	StartInPlay();
	UNorvaLabDockSubsystem* D = Dock();
	int32 Broadcasts = 0;
	// The lambda captures locals by reference, so it is removed at the end of the test, before
	// they go out of scope.
	const FDelegateHandle Listener = D->OnDockChanged.AddLambda([&] {
		++Broadcasts;
		// Calls back into the Refresh that is broadcasting. Without the guard this would recurse
		// without end; a count of exactly 1 also shows that the nested call is not queued for
		// later.
		D->Refresh();
	});
	D->Refresh();
	EXPECT_EQ(Broadcasts, 1) << "the listener's Refresh is dropped";
	EXPECT_EQ(D->Form, ENorvaLabDockForm::Play);

	ASSERT_TRUE(Guide()->StartChapter("Tour", Player(), false));
	UNorvaSettingsCoreUIScreen* Screen = Stack()->PushScreen(UNorvaLabLookScreen::StaticClass());
	ASSERT_NE(Screen, nullptr);
	ASSERT_EQ(D->Form, ENorvaLabDockForm::Screen);
	ASSERT_TRUE(D->Layout.bShowPanel) << "the step wants the panel and 1920 x 1080 holds it";
	EXPECT_FLOAT_EQ(D->Layout.ScreenInset, 256.f + 88.f);
	EXPECT_FLOAT_EQ(D->AppliedInset, 256.f + 88.f);
	// The screen gets what the inset leaves of the height, 1080 - 344 = 736, and keeps the full
	// width.
	EXPECT_NEAR(Screen->AreaSize.Y, 1080.0 - 344.0, 0.01);
	EXPECT_NEAR(Screen->AreaSize.X, 1920.0, 0.01);

	// A size no measurement would give serves as a marker: if Refresh measured the screen again,
	// the marker would be overwritten.
	Screen->AreaSize = FVector2D(1.0, 1.0);
	Broadcasts = 0;
	D->Refresh();
	EXPECT_EQ(Broadcasts, 1);
	EXPECT_EQ(Screen->AreaSize, FVector2D(1.0, 1.0)) << "the same inset asks the stack for nothing";

	// Closing the panel lowers the inset from 344 to 88. That change makes the stack measure
	// again, so the marker gives way to a height of 992.
	ASSERT_TRUE(D->HandleLabKey()) << "the Lab key puts the panel away";
	EXPECT_FALSE(D->Layout.bShowPanel);
	EXPECT_FLOAT_EQ(D->Layout.ScreenInset, 88.f);
	EXPECT_NEAR(Screen->AreaSize.Y, 1080.0 - 88.0, 0.01);
	D->OnDockChanged.Remove(Listener);
}

TEST_F(NorvaLabDockSubsystemTest, OnASmallViewAStepOpensThePanelScreenOnceAndClosesOnlyItsOwn)
{
	StartInPlay();
	// Narrower than the panel in Slate units (a 1280 x 720 window is scaled to 1920 x 1080 units).
	SetViewSize(1000.0, 1080.0);
	UNorvaLabDockSubsystem* D = Dock();
	// Confirms that the view is under the panel's smallest width at density 1; otherwise the dock
	// would show the panel itself and no panel screen would open.
	ASSERT_LT(D->GetSituation().ViewSize.X, 1128.0);
	ASSERT_TRUE(Guide()->StartChapter("Tour", Player(), false));
	// The key is the chapter's id, a dot and the step's index from 0. It changes with the step,
	// which is how repeated refreshes can be told from a new step.
	EXPECT_EQ(D->StepKey, FName("Tour.0"));
	ASSERT_EQ(CountPanelScreens(Stack()), 1) << "the step offers a primary choice";
	// The dock remembers the screen it opened for the step, so that it can later close that one
	// and leave the player's alone.
	UNorvaSettingsCoreUIScreen* Opened = D->StepPanelScreen.Get();
	ASSERT_NE(Opened, nullptr);
	D->Refresh();
	D->Refresh();
	EXPECT_EQ(CountPanelScreens(Stack()), 1) << "once per step";
	EXPECT_FALSE(D->Layout.bShowPanel) << "too narrow for the panel in the dock";

	// The second step also has bOpensPanel set but offers no choices, so wanting the panel is not
	// enough to open a screen.
	Guide()->SkipStep();
	EXPECT_EQ(D->StepKey, FName("Tour.1"));
	EXPECT_TRUE(Opened->bClosed) << "the step's own screen goes with the step";
	EXPECT_EQ(CountPanelScreens(Stack()), 0) << "the next step has no primary choice";

	// A panel screen the player opened is not the step's.
	ASSERT_TRUE(D->HandleLabKey());
	ASSERT_EQ(CountPanelScreens(Stack()), 1);
	UNorvaSettingsCoreUIScreen* Own = Stack()->GetTopScreen();
	Guide()->SkipStep();
	// The third step does not open the panel, so the key falls back to none instead of becoming
	// "Tour.2".
	EXPECT_EQ(D->StepKey, NAME_None);
	EXPECT_FALSE(Own->bClosed);
	ASSERT_TRUE(D->HandleLabKey()) << "the Lab key closes the panel screen";
	EXPECT_TRUE(Own->bClosed);

	// On the large view the dock shows the step's panel itself.
	SetViewSize(1920.0, 1080.0);
	// Empties the stack so that the count below speaks for the restarted step alone.
	Stack()->CloseAllScreens();
	ASSERT_TRUE(Guide()->StartChapter("Tour", Player(), true));
	EXPECT_EQ(CountPanelScreens(Stack()), 0);
	EXPECT_TRUE(D->Layout.bShowPanel);
}

TEST_F(NorvaLabDockSubsystemTest, TheHostAdapterKeepsTheReservedRoomFreeBelowTheHost)
{
	StartInPlay();
	EXPECT_TRUE(Dock()->bHostAdapterInstalled);
	float Reserved = 100.f;
	// The adapter asks this function for the room, so a later change to Reserved reaches it
	// without a new adapter.
	FNorvaLabDockHostAdapter Adapter([&Reserved] { return Reserved; });
	UNorvaSettingsCoreUIHost* Host = CreateWidget<UNorvaSettingsCoreUIHost>(Controller());
	// Keeps the host from garbage collection, also between RemoveHost and the second AddHost, when
	// it is not on the viewport.
	const TStrongObjectPtr<UObject> Keep(Host);
	UGameViewportSubsystem* Viewport = UGameViewportSubsystem::Get();

	EXPECT_EQ(Adapter.GetAreaSize(Host, Player()), FVector2D(1920.0, 980.0));
	ASSERT_TRUE(Adapter.AddHost(Host, Player()));
	EXPECT_TRUE(Adapter.IsHostShown(Host));
	EXPECT_EQ(Viewport->GetWidgetPlayer(Host), Player()) << "on the player's part of the viewport";
	FGameViewportWidgetSlot Slot = Viewport->GetWidgetSlot(Host);
	// With anchors stretched from 0 to 1 the offsets act as margins, so a bottom of 100 leaves 100
	// units free below the host.
	EXPECT_EQ(Slot.Offsets, FMargin(0.f, 0.f, 0.f, 100.f));
	EXPECT_EQ(Slot.Anchors.Minimum, FVector2D(0.0, 0.0));
	EXPECT_EQ(Slot.Anchors.Maximum, FVector2D(1.0, 1.0));
	EXPECT_EQ(Slot.ZOrder, 0);

	Reserved = -5.f;
	// The slot takes the new room when UpdatePlacement is called, while GetAreaSize works it out
	// on each call. Both treat -5 as 0.
	Adapter.UpdatePlacement(Host, Player());
	EXPECT_EQ(Viewport->GetWidgetSlot(Host).Offsets.Bottom, 0.f) << "never a negative room";
	EXPECT_EQ(Adapter.GetAreaSize(Host, Player()), FVector2D(1920.0, 1080.0));
	Reserved = 5000.f;
	EXPECT_EQ(Adapter.GetAreaSize(Host, Player()), FVector2D(1920.0, 0.0)) << "never a negative height";
	Adapter.RemoveHost(Host);
	EXPECT_FALSE(Adapter.IsHostShown(Host));

	// A host above the game's widgets covers the player's rectangle of the whole viewport.
	Reserved = 40.f;
	// Set while the host is off the viewport, so that the next AddHost takes the other path: no
	// owning player and the z-order from the settings.
	Host->bAboveGame = true;
	ASSERT_TRUE(Adapter.AddHost(Host, Player()));
	Slot = Viewport->GetWidgetSlot(Host);
	EXPECT_EQ(Viewport->GetWidgetPlayer(Host), nullptr);
	EXPECT_EQ(Slot.ZOrder, UNorvaSettingsCoreUISettings::Get()->GetAboveGameZOrder());
	EXPECT_EQ(Slot.Offsets.Bottom, 40.f);
	// Outside the player's own part of the viewport, the anchors have to carry the split-screen
	// rectangle, given as fractions from Origin to Origin + Size.
	EXPECT_EQ(Slot.Anchors.Maximum, FVector2D(Player()->Origin + Player()->Size));
	Adapter.RemoveHost(Host);
}

TEST_F(NorvaLabDockSubsystemTest, TheLabKeyByFormGuidePlayerAndShiftAndOnlyAfterItsOwnKeyDown)
{
	StartInPlay();
	UNorvaLabDockSubsystem* D = Dock();
	ASSERT_TRUE(Guide()->StartChapter("Tour", Player(), false));
	// The first step wants the panel, so it is dismissed here; otherwise the panel would already
	// be up before the first key of the table.
	D->bStepPanelDismissed = true;
	D->Refresh();
	ASSERT_FALSE(D->Layout.bShowPanel);

	struct FCase
	{
		const char* Name;
		TFunction<void()> Setup;
		FKey Key;
		bool bShift;
		bool bConsumed;
		TFunction<bool()> Done;
	};
	// The rows share one dock and run in order, each starting from the state the last one left,
	// apart from bPanelRequested. The menu row leaves play and therefore has to stay last. Done is
	// checked after both key-down and key-up.
	const FCase Cases[] = {
		{"play: F6 opens the panel", [] {}, EKeys::F6, false, true, [&] { return D->Layout.bShowPanel; }},
		{"play: the trigger closes it again", [&] { D->bPanelRequested = true; D->Refresh(); }, EKeys::Gamepad_RightTrigger, false, true,
			[&] { return !D->Layout.bShowPanel && !D->bPanelRequested; }},
		{"with Shift nothing", [] {}, EKeys::F6, true, false, [&] { return !D->bPanelRequested; }},
		{"another key nothing", [] {}, EKeys::F5, false, false, [&] { return !D->bPanelRequested; }},
		{"hidden: the guide comes back", [&] { Guide()->SetHidden(true); }, EKeys::F6, false, true, [&] { return !Guide()->IsHidden(); }},
		{"in the menu: not the dock's", [&] {
			 Controller()->ReturnToMenu(true);
			 D->Refresh();
		 }, EKeys::F6, false, false,
			[&] { return D->Form == ENorvaLabDockForm::None; }},
	};
	for (const FCase& Case : Cases)
	{
		// Starts each row without a request, so that the rows where nothing should happen can
		// notice one.
		D->bPanelRequested = false;
		Case.Setup();
		EXPECT_EQ(KeyDown(KeyEvent(Case.Key, Case.bShift)), Case.bConsumed) << Case.Name;
		// Down and up of one press go the same way, so the game does not get half a press.
		EXPECT_EQ(KeyUp(KeyEvent(Case.Key, Case.bShift)), Case.bConsumed && D->Form != ENorvaLabDockForm::None) << Case.Name;
		EXPECT_TRUE(Case.Done()) << Case.Name;
	}

	// Back in play: a key-up whose key-down reached the game reaches it too.
	Controller()->EnterPlay(true);
	// Entering play can take some frames; the assert on Play below stops the test if it has not
	// finished.
	Frames(20);
	Stack()->CloseAllScreens();
	D->Refresh();
	ASSERT_EQ(D->Form, ENorvaLabDockForm::Play);
	EXPECT_FALSE(KeyUp(KeyEvent(EKeys::F6))) << "a lone key-up is never swallowed";
	// A repeat does not count as the dock's key-down either, so the key-up after it passes through
	// as well.
	EXPECT_FALSE(KeyDown(KeyEvent(EKeys::F6, false, 0, true))) << "repeats are the game's";
	EXPECT_FALSE(KeyUp(KeyEvent(EKeys::F6)));
	// Shift is held on the way down and released before the way up. The key-up is judged by what
	// happened to its key-down and not by its own modifiers.
	EXPECT_FALSE(KeyDown(KeyEvent(EKeys::F6, true)));
	EXPECT_FALSE(KeyUp(KeyEvent(EKeys::F6))) << "its key-down had Shift and went to the game";

	// The second player is not the guide player: the dock's Lab action is not theirs.
	ULocalPlayer* Second = AddSecondPlayer();
	ASSERT_NE(Second, nullptr);
	const int32 SecondUser = UNorvaSettingsCoreUIStackSubsystem::Get(Second)->GetUserIndex();
	// User 0 is the default in KeyEvent and belongs to the guide player, so the second player
	// needs another index for the events below to tell the two apart.
	ASSERT_NE(SecondUser, 0);
	ASSERT_EQ(NorvaLabUI::FindLocalPlayerForUser(SecondUser), Second);
	ASSERT_FALSE(Dock(Second)->IsGuidePlayer());
	EXPECT_FALSE(KeyDown(KeyEvent(EKeys::F6, false, SecondUser)));
	EXPECT_FALSE(Dock(Second)->bPanelRequested);
	EXPECT_FALSE(KeyUp(KeyEvent(EKeys::F6, false, SecondUser))) << "the game saw the key-down; it gets the key-up";
	EXPECT_TRUE(KeyDown(KeyEvent(EKeys::F6, false, 0))) << "the guide player's key still works";
	EXPECT_TRUE(KeyUp(KeyEvent(EKeys::F6, false, 0)));
}

TEST_F(NorvaLabDockSubsystemTest, EnterPicksTheStepsPrimaryChoiceUnlessAScreenHoldsTheFocus)
{
	StartInPlay();
	ASSERT_TRUE(Guide()->StartChapter("Tour", Player(), false));
	ASSERT_TRUE(Dock()->Layout.bShowStepCard);
	EXPECT_TRUE(KeyDown(KeyEvent(EKeys::Enter)));
	// "Next" is the second choice in the list but the one marked primary, so this shows that Enter
	// goes by the mark and not by the order.
	EXPECT_EQ(Condition(0)->LastChoice, FName("Next"));

	// Cleared so that a choice wrongly picked by the next key would show.
	Condition(0)->LastChoice = NAME_None;
	UNorvaSettingsCoreUIScreen* Screen = Stack()->PushScreen(UNorvaLabLookScreen::StaticClass());
	ASSERT_NE(Screen, nullptr);
	Frames(1);
	Screen->FocusDesiredTarget();
	ASSERT_TRUE(FSlateApplication::Get().GetUserFocusedWidget(0).IsValid());
	// The strip is up and the step still has its choice, which leaves the focus in the screen as
	// the reason why the key is not taken.
	ASSERT_TRUE(Dock()->Layout.bShowStrip);
	EXPECT_FALSE(KeyDown(KeyEvent(EKeys::Gamepad_FaceButton_Top))) << "the key belongs to the screen";
	EXPECT_EQ(Condition(0)->LastChoice, NAME_None);
}
