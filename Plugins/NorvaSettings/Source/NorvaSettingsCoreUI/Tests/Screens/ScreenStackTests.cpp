/*
 * Checks the order of events, visibility, input and hosting of a single player's screen stack.
 * Test screens and a recorder write to one shared event log, which tests read whole through Take
 * or directly through Events. A push covers the old top, opens the new screen and then shows it;
 * closing works from the top down and shows the screen left on top once, at the end. Several tests
 * empty the log after their set-up, so that an exact comparison sees just the step under test.
 * Listeners and screens may push or close in the middle of a step, and the stack has to settle on
 * a single final top.
 */
#include "Algo/Count.h"
#include "Components/Panels.h"
#include "ScreenTestSupport.h"

using namespace ScreenTesting;

namespace
{
/** The events so far without the area notices (every first push has one), and a fresh log. */
TArray<FString> Take()
{
	// Events gives a reference to the live log, so the entries are copied before the log is
	// emptied below.
	TArray<FString> Taken = Events();
	Taken.RemoveAll([](const FString& Event) { return Event.StartsWith("Area "); });
	Events().Empty();
	return Taken;
}
} // namespace

class ScreenStackTest : public FScreenTest
{
};

TEST_F(ScreenStackTest, PushCoverCloseAndReplaceFireTheirEventsInOrder)
{
	Start();
	UTestScreen* A = Push("A");
	ASSERT_TRUE(A);
	EXPECT_EQ(Take(), (TArray<FString>{"Opened A", "Shown A", "ReceiveShown A", "StackOpened"}));
	EXPECT_TRUE(A->IsTopScreen());
	EXPECT_EQ(A->GetStack(), Stack);

	UTestScreen* B = Push("B");
	EXPECT_EQ(Take(), (TArray<FString>{"Covered A", "ReceiveCovered A", "Opened B", "Shown B", "ReceiveShown B"}));
	EXPECT_FALSE(A->IsTopScreen());

	// The replacement opens before B closes, so the stack never runs empty in between and neither
	// StackClosed nor StackOpened fires. A stays covered throughout, and the count remains 2.
	UTestScreen* C = Cast<UTestScreen>(Stack->ReplaceTopScreen(UTestScreen::StaticClass()));
	ASSERT_TRUE(C);
	// The new screen had no label at its push: it shows as "?".
	EXPECT_EQ(Take(), (TArray<FString>{"Covered B", "ReceiveCovered B", "Opened ?", "Closed B", "ReceiveClosed B", "ScreenClosed B", "Shown ?", "ReceiveShown ?"}));
	EXPECT_TRUE(B->bClosed);
	EXPECT_EQ(Stack->GetScreenCount(), 2);

	Stack->CloseAllScreens();
	// A is uncovered for a moment when the top closes, yet gets no Shown event, since the pass
	// goes on to close it too.
	EXPECT_EQ(Take(), (TArray<FString>{"Closed ?", "ReceiveClosed ?", "ScreenClosed ?", "Closed A", "ReceiveClosed A", "ScreenClosed A", "StackClosed"}));
	EXPECT_FALSE(Stack->IsAnyScreenOpen());
	EXPECT_FALSE(Stack->GetHost());

	// Empty-stack cases change nothing and fire nothing.
	EXPECT_FALSE(Stack->PopScreen());
	EXPECT_FALSE(Stack->CloseScreen(A));
	Stack->CloseScreensDownTo(3);
	EXPECT_EQ(Take(), TArray<FString>());
}

TEST_F(ScreenStackTest, ClosingInTheMiddleClosesEverythingAboveAndUncoversWithoutASecondEntrance)
{
	Start();
	UTestScreen* A = Push("A");
	UTestScreen* B = Push("B");
	Push("C");
	Take();
	// C has to go first because it lies above B. B is not shown in between; A alone is shown,
	// after both have closed.
	EXPECT_TRUE(Stack->CloseScreen(B));
	EXPECT_EQ(Take(), (TArray<FString>{"Closed C", "ReceiveClosed C", "ScreenClosed C", "Closed B", "ReceiveClosed B", "ScreenClosed B", "Shown A", "ReceiveShown A"}));
	EXPECT_TRUE(A->IsTopScreen());

	// Covered and uncovered three times: one enter animation, one whole narration.
	for (int32 Round = 0; Round < 3; ++Round)
	{
		Push("X");
		Stack->PopScreen();
	}
	// A has been shown five times by now: at its push, after B closed and once in each of the
	// three rounds. The entrance and the full narration belong to the first.
	EXPECT_EQ(A->EnterAnimations, 1);
	EXPECT_EQ(A->WholeNarrations, 1);

	// Pushing a screen that is on the stack already does nothing at all.
	Take();
	Stack->PushScreenInstance(A);
	EXPECT_EQ(Take(), TArray<FString>());
	EXPECT_EQ(Stack->GetScreenCount(), 1);
}

TEST_F(ScreenStackTest, ListenersThatPushWhileAPassClosesCannotMakeItLoop)
{
	Start();
	Push("A");
	Push("B");
	Take();
	Recorder->PushOnClose = UTestScreen::StaticClass();
	// The pass covers the two screens open at its start and not those pushed by the listener. It
	// therefore ends after two closes, with two new screens on the stack and no StackClosed.
	Stack->CloseAllScreens();
	// Each of the two closes pushed one screen; those stay open and the pass ended.
	EXPECT_EQ(Stack->GetScreenCount(), 2);
	const TArray<FString> Seen = Take();
	EXPECT_EQ(Algo::CountIf(Seen, [](const FString& Event) { return Event == "ScreenClosed A" || Event == "ScreenClosed B"; }), 2);
	// One refresh at the end: only the last top was shown, once.
	EXPECT_EQ(Algo::CountIf(Seen, [](const FString& Event) { return Event.StartsWith("Shown "); }), 1);
	EXPECT_FALSE(Seen.Contains("StackClosed"));
	Recorder->PushOnClose = nullptr;
}

TEST_F(ScreenStackTest, AScreenThatClosesOrCoversItselfWhileShownLeavesEventsAndNarrationToTheStackAfterIt)
{
	Start();
	// Closed from its own OnShown: the stack never counts as open.
	UTestScreen* Brief = Cast<UTestScreen>(Stack->CreateScreen(UTestScreen::StaticClass()));
	Brief->Label = "A";
	// Created apart from its push, so that label and hook are set before the first event. The hook
	// runs after "Shown A" and before ReceiveShown; once the screen is gone, the stack skips
	// ReceiveShown, StackOpened and the narration.
	Brief->WhileShown = [Brief] { Brief->RemoveFromStack(); };
	Stack->PushScreenInstance(Brief);
	EXPECT_EQ(Take(), (TArray<FString>{"Opened A", "Shown A", "Closed A", "ReceiveClosed A", "ScreenClosed A"}));
	EXPECT_FALSE(Stack->IsAnyScreenOpen());
	EXPECT_EQ(Brief->WholeNarrations, 0);
	// The next opening and closing still report both.
	Push("B");
	Stack->CloseAllScreens();
	const TArray<FString> Later = Take();
	EXPECT_TRUE(Later.Contains("StackOpened"));
	EXPECT_EQ(Later.Last(), "StackClosed");

	// Opening another from OnShown: the new top is shown and narrated, the first only covered.
	UTestScreen* Opener = Cast<UTestScreen>(Stack->CreateScreen(UTestScreen::StaticClass()));
	Opener->Label = "C";
	UTestScreen* Next = nullptr;
	// Runs inside the PushScreenInstance call below, so D's push completes while C's is still
	// under way. StackOpened then comes once, at the very end, and C never gets its ReceiveShown.
	Opener->WhileShown = [this, &Next] { Next = Push("D"); };
	Stack->PushScreenInstance(Opener);
	EXPECT_EQ(Take(), (TArray<FString>{"Opened C", "Shown C", "Covered C", "ReceiveCovered C", "Opened D", "Shown D", "ReceiveShown D", "StackOpened"}));
	ASSERT_TRUE(Next);
	EXPECT_TRUE(Next->IsTopScreen());
	EXPECT_EQ(Opener->WholeNarrations, 0);
	EXPECT_EQ(Next->WholeNarrations, 1);
}

TEST_F(ScreenStackTest, TheVisibilityWalkFollowsKeepBelow)
{
	Start();
	struct FCase
	{
		bool bKeepB;
		bool bKeepC;
		TArray<bool> Drawn;
	};
	// Drawn lists A, B and C from the bottom up. A screen is drawn when every screen above it
	// keeps the one below visible. In the second case C keeps B, but B does not keep A, which
	// gives false, true, true.
	for (const FCase& Case : TArray<FCase>{{true, true, {true, true, true}}, {false, true, {false, true, true}}, {false, false, {false, false, true}}})
	{
		UTestScreen* A = Push("A");
		UTestScreen* B = Case.bKeepB ? Push<UTestKeepBelowScreen>("B") : Push("B");
		UTestScreen* C = Case.bKeepC ? Push<UTestKeepBelowScreen>("C") : Push("C");
		const TArray<UTestScreen*> Screens{A, B, C};
		for (int32 Index = 0; Index < 3; ++Index)
		{
			// SelfHitTestInvisible draws a screen and lets its children take clicks while the
			// screen's own area does not; Collapsed removes it from layout as well.
			EXPECT_EQ(Screens[Index]->GetVisibility(), Case.Drawn[Index] ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed)
				<< "screen " << Index << " keepB " << Case.bKeepB << " keepC " << Case.bKeepC;
		}
		Stack->CloseAllScreens();
	}
}

TEST_F(ScreenStackTest, AnOverlayOverACollapsedMenuUnblocksTheHostButTheGateStillBlocks)
{
	Start();
	Push("Menu");
	ASSERT_TRUE(Stack->GetHost());
	EXPECT_EQ(Stack->GetHost()->GetInputBlocker()->GetVisibility(), ESlateVisibility::Visible);
	EXPECT_TRUE(Stack->GetHost()->bBlocking);
	Push<UTestOverlayScreen>("Overlay");
	EXPECT_EQ(Stack->GetHost()->GetInputBlocker()->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_FALSE(Stack->GetHost()->bBlocking);
	// The host looks at what is drawn, and the menu is collapsed under the overlay. The gate looks
	// at what is on the stack, where the menu still counts. An overlay alone, as below, blocks
	// neither.
	EXPECT_TRUE(Shared()->IsGameInputBlockedByScreens());
	Stack->CloseAllScreens();
	Push<UTestOverlayScreen>("Overlay");
	EXPECT_TRUE(Shared()->AreNorvaScreensOpen());
	EXPECT_FALSE(Shared()->IsGameInputBlockedByScreens());
}

TEST_F(ScreenStackTest, BackClosesTheTopUnlessARepeatAnotherScreenOrTheScriptKeepsIt)
{
	Start();
	UTestScreen* A = Push("A");
	UTestScreen* B = Push("B");
	Loop.Tick(0.0);
	// A repeat does nothing.
	Key(EKeys::Escape, 0, true);
	EXPECT_EQ(Stack->GetScreenCount(), 2);
	// A screen that is not the top leaves Back to default handling.
	FKeyEvent Back(EKeys::Escape, FModifierKeysState(), 0, false, 0, 0);
	EXPECT_FALSE(A->HandlesKey(Back));
	EXPECT_EQ(Stack->GetScreenCount(), 2);
	// A script that handles Back keeps the screen open.
	B->bBackHandled = true;
	Key(EKeys::Escape);
	EXPECT_EQ(Stack->GetScreenCount(), 2);
	B->bBackHandled = false;
	Key(EKeys::Escape);
	EXPECT_EQ(Stack->GetTopScreen(), A);
	EXPECT_TRUE(B->bClosed);
	Loop.Tick(0.0);
	// HandleBack does the same as the key without a key event. It returns true when it closed a
	// screen and false on an empty stack.
	EXPECT_TRUE(Stack->HandleBack());
	EXPECT_FALSE(Stack->IsAnyScreenOpen());
	EXPECT_FALSE(Stack->HandleBack());
}

TEST_F(ScreenStackTest, WhileBlockingTheHostSwallowsKeysAndTheBlockerCatchesClicks)
{
	Start();
	Push("Menu");
	Loop.Tick(0.0);
	EXPECT_TRUE(Key(EKeys::A));
	// Drops the events of the push and of the first key, so that the navigation is the one entry
	// left to compare.
	Events().Empty();
	EXPECT_TRUE(Key(EKeys::Down)) << "a direction key does not reach the game either";
	EXPECT_EQ(Events(), TArray<FString>({"Navigate Menu"})) << "but navigates inside the screen";
	Stack->CloseAllScreens();
	Push<UTestOverlayScreen>("Overlay");
	Loop.Tick(0.0);
	EXPECT_FALSE(Stack->GetHost()->bBlocking);
	EXPECT_EQ(Stack->GetHost()->GetInputBlocker()->GetVisibility(), ESlateVisibility::Collapsed);
}

TEST_F(ScreenStackTest, AnAboveGameScreenMovesTheHostToTheTopLayerAndBack)
{
	Start();
	UGameViewportSubsystem* Viewport = UGameViewportSubsystem::Get();
	Push("Normal");
	UNorvaSettingsCoreUIHost* Host = Stack->GetHost();
	ASSERT_TRUE(Host);
	EXPECT_EQ(Viewport->GetWidgetPlayer(Host), Loop.GetGameInstance()->GetFirstGamePlayer());
	Push<UTestAboveGameScreen>("Above");
	// The host is moved, not rebuilt. It loses its owning player and goes to Z order 10000; with
	// one player, that player's rectangle reaches (1, 1), the whole viewport.
	EXPECT_EQ(Stack->GetHost(), Host);
	EXPECT_TRUE(Viewport->IsWidgetAdded(Host));
	EXPECT_EQ(Viewport->GetWidgetPlayer(Host), nullptr);
	EXPECT_EQ(Viewport->GetWidgetSlot(Host).ZOrder, 10000);
	EXPECT_EQ(Viewport->GetWidgetSlot(Host).Anchors.Maximum, FVector2D(1.0, 1.0));
	Stack->PopScreen();
	EXPECT_EQ(Stack->GetHost(), Host);
	EXPECT_EQ(Viewport->GetWidgetPlayer(Host), Loop.GetGameInstance()->GetFirstGamePlayer());
	// The screen below is shown again once the one above the game has closed, on the moved host.
	const TArray<FString>& Seen = Events();
	// "Shown Normal" is already in the log from the first push, so only entries after the close
	// can prove a second showing.
	const int32 Closed = Seen.Find(FString("Closed Above"));
	ASSERT_NE(Closed, INDEX_NONE);
	bool bShownAfter = false;
	for (int32 Index = Closed + 1; Index < Seen.Num(); ++Index)
	{
		bShownAfter |= Seen[Index] == "Shown Normal";
	}
	EXPECT_TRUE(bShownAfter);
}

TEST_F(ScreenStackTest, LosingTheHostClosesEveryScreenAfterTellingListeners)
{
	Start();
	Push("A");
	Push("B");
	bool bHostLost = false;
	Stack->OnAllScreensClosing.AddLambda([&bHostLost](bool bLost) { bHostLost = bLost; });
	Take();
	// Takes the host away without going through the stack, as outside code could. The result is
	// read after a tick.
	UGameViewportSubsystem::Get()->RemoveWidget(Stack->GetHost());
	Loop.Tick(0.0);
	EXPECT_TRUE(bHostLost);
	EXPECT_FALSE(Stack->IsAnyScreenOpen());
	EXPECT_EQ(Take(), (TArray<FString>{"Closed B", "ReceiveClosed B", "ScreenClosed B", "Closed A", "ReceiveClosed A", "ScreenClosed A", "StackClosed"}));
	// The stack's own release of a host is no loss.
	Push("C");
	Stack->CloseAllScreens();
	EXPECT_FALSE(Stack->GetHost());
}

TEST_F(ScreenStackTest, AreaChangesPassOnlyWhenAnAxisMovesMoreThanHalfAUnit)
{
	Start();
	UTestScreen* A = Push("A");
	EXPECT_EQ(A->GetAreaSize(), FVector2D(1920.0, 1080.0));
	Take();
	// The stored area is moved off the real 1920 x 1080, and the refresh compares the two. A
	// difference of exactly 0.5 on both axes is not more than half a unit, so nothing is sent;
	// 0.51 on one axis is enough.
	for (const auto& [Area, bPassed] : TArray<TPair<FVector2D, bool>>{{{1920.5, 1080.5}, false}, {{1920.0, 1080.51}, true}})
	{
		A->AreaSize = Area;
		Events().Empty();
		Stack->RefreshAreaSize();
		EXPECT_EQ(Events().Contains("Area A"), bPassed) << Area.X << " x " << Area.Y;
	}
}

TEST_F(ScreenStackTest, ClassesThatCannotBeScreensAreRefused)
{
	Start();
	ThemeTesting::FProblems Problems;
	EXPECT_FALSE(Stack->PushScreen(UTestAbstractScreen::StaticClass()));
	ASSERT_EQ(Problems.Num(), 1);
	EXPECT_EQ(Problems.Message(0), "TestAbstractScreen cannot be opened as a screen: the class is abstract or out of date.");
	EXPECT_FALSE(Stack->PushScreen(nullptr));
	EXPECT_FALSE(Stack->ReplaceTopScreen(UTestAbstractScreen::StaticClass()));
	EXPECT_FALSE(Stack->IsAnyScreenOpen());
}

TEST_F(ScreenStackTest, ScreensKeepTheirDefaultsAndFindTheContentBelow)
{
	Start();
	// Read from the class default object, which no push or test has touched.
	const UNorvaSettingsCoreUIScreen* Defaults = GetDefault<UTestScreen>();
	EXPECT_EQ(Defaults->InputMode, ENorvaSettingsCoreUIScreenInput::Menu);
	EXPECT_TRUE(Defaults->bShowMouseCursor);
	EXPECT_FALSE(Defaults->bPauseGame);
	EXPECT_FALSE(Defaults->bKeepScreenBelowVisible);
	EXPECT_FALSE(Defaults->bShowAboveGameWidgets);
	EXPECT_TRUE(Defaults->IsFocusable());
	UTestScreen* A = Push("A");
	UTestScreen* B = Push("B");
	// A lies below but offers no content rectangle, so the result is an unset optional.
	EXPECT_FALSE(B->FindContentRectBelow().IsSet());
	(void)A;
}

TEST_F(ScreenStackTest, SearchesAreRememberedPerScreenName)
{
	Start();
	EXPECT_EQ(Stack->GetRememberedSearch("Settings"), "");
	Stack->RememberSearch("Settings", "volume");
	Stack->RememberSearch("Controls", "jump");
	EXPECT_EQ(Stack->GetRememberedSearch("Settings"), "volume");
	Stack->RememberSearch("Settings", "");
	EXPECT_EQ(Stack->GetRememberedSearch("Settings"), "");
	// A forgotten name, one remembered with empty text and one never stored all read back as an
	// empty string.
	Stack->ForgetSearch("Controls");
	EXPECT_EQ(Stack->GetRememberedSearch("Controls"), "");
}

TEST_F(ScreenStackTest, APanelHostClosesOpenScreensAndHostsTheNextPush)
{
	Start();
	Push("A");
	UOverlay* Panel = NewObject<UOverlay>(GetTransientPackage());
	TStrongObjectPtr<UOverlay> KeepPanel(Panel);
	Take();
	// Changing the host closes the open screens at once, not at the next push, as the events show.
	Stack->SetHostPanel(Panel);
	EXPECT_EQ(Take(), (TArray<FString>{"Closed A", "ReceiveClosed A", "ScreenClosed A", "StackClosed"}));
	Push("B");
	ASSERT_TRUE(Stack->GetHost());
	EXPECT_EQ(Stack->GetHost()->GetParent(), Panel);
	Stack->CloseAllScreens();
	// With no panel set, the next push goes back to hosting in the viewport.
	Stack->SetHostPanel(nullptr);
	Push("C");
	EXPECT_TRUE(UGameViewportSubsystem::Get()->IsWidgetAdded(Stack->GetHost()));
}

TEST_F(ScreenStackTest, TheEnterAnimationFadesTheScreenInAndRisesIntoPlace)
{
	Start();
	UTestScreen* A = Push("A");
	Loop.Tick(0.0);
	EXPECT_LT(A->GetRenderOpacity(), 0.5f);
	// Thirty frames of 1/60 s make half a second, by which time the animation has to be finished.
	Loop.RunFrames(30, 1.0 / 60.0);
	EXPECT_FLOAT_EQ(A->GetRenderOpacity(), 1.f);
	EXPECT_EQ(A->RenderTransform.Translation, FVector2D::ZeroVector);
	ASSERT_TRUE(A->GetCachedWidget());
	// The Slate widget is checked as well as the UMG property, since the Slate side is what gets
	// drawn.
	EXPECT_FLOAT_EQ(A->GetCachedWidget()->GetRenderOpacity(), 1.f);
}
