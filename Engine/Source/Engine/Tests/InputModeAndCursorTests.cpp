// How the game and the UI share input: the player controller's input
// modes, the viewport client's ignore-input, mouse capture and lock modes,
// the capture a click makes, and the cursor shown over the game.
#include "EngineSettingsTestFixture.h"

#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerInput.h"
#include "GameWindowFacts.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/SOverlay.h"
#include "Widgets/SViewport.h"

namespace
{
// The four viewport client values that an input mode changes, gathered so that one comparison
// covers them all. The tables below fill it by position, so the order of the fields must stay:
// ignore, capture, lock, hide.
struct FViewportState
{
	bool bIgnoreInput;
	EMouseCaptureMode Capture;
	EMouseLockMode Lock;
	bool bHideCursorDuringCapture;
	bool operator==(const FViewportState&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failed comparison would print raw bytes. The casts are needed because
// scoped enums do not stream.
void PrintTo(const FViewportState& S, std::ostream* Os)
{
	*Os << "{ignore " << S.bIgnoreInput << ", capture " << int(S.Capture) << ", lock " << int(S.Lock) << ", hide " << S.bHideCursorDuringCapture << "}";
}

// Runs the game with Slate in a 1280x720 window and a small menu button in the top left corner.
// Tests send pointer events to Slate and then look at who holds capture, focus, the cursor lock
// and the pressed keys.
class InputModeTest : public FEngineSettingsTest
{
protected:
	void SetUp() override
	{
		FEngineSettingsTest::SetUp();
		FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(1280.0, 720.0));
		// Slate is created before the engine starts and shut down after it exits, so the
		// application exists for the whole life of the viewport widget.
		FSlateApplication::Create();
		ASSERT_TRUE(Loop.Init());
		Client = GEngine->GameViewport;
		Controller = GEngine->GameInstance->GetFirstLocalPlayerController();
		// A fatal failure in SetUp keeps the test body from running, so the tests may use these
		// pointers without checking them.
		ASSERT_TRUE(Client && Controller && Client->GetGameViewportWidget());
		// The left and top alignment keeps the button at its own size. If it filled the overlay,
		// clicks meant for the game in the middle of the window would hit the menu.
		Menu = SNew(SButton)[SNew(SSpacer).Size(FVector2D(100, 40))];
		Client->AddViewportWidgetContent(SNew(SOverlay) + SOverlay::Slot().HAlign(HAlign_Left).VAlign(VAlign_Top)[Menu]);
		// One frame lets the new widgets be laid out before a test sends pointer events at
		// positions.
		Loop.RunFrames(1, 0.016);
	}
	void TearDown() override
	{
		Loop.Exit();
		FSlateApplication::Shutdown();
		FEngineSettingsTest::TearDown();
	}

	FViewportState State() const
	{
		return {Client->IgnoreInput(), Client->GetMouseCaptureMode(), Client->GetMouseLockMode(), Client->HideCursorDuringCapture()};
	}
	void SetState(const FViewportState& S)
	{
		Client->SetIgnoreInput(S.bIgnoreInput);
		Client->SetMouseCaptureMode(S.Capture);
		Client->SetMouseLockMode(S.Lock);
		Client->SetHideCursorDuringCapture(S.bHideCursorDuringCapture);
	}
	bool ViewportHasCapture() const { return Client->Viewport->HasMouseCapture(); }
	bool CursorLockedToViewport() const { return FSlateApplication::Get().GetCursorLockWidget() == Client->GetGameViewportWidget(); }
	TSharedPtr<SWidget> Focused() const { return FSlateApplication::Get().GetUserFocusedWidget(0); }
	// The default position is the middle of the 1280x720 window, over the game and away from the
	// menu; (20, 20) is over the menu. For a release the set of held buttons is empty, while the
	// button that caused the event is still named.
	static FPointerEvent Mouse(FKey Button, bool bDown, FVector2D At = FVector2D(640, 360))
	{
		return FPointerEvent(0u, 0u, At, At, bDown ? TSet<FKey>{Button} : TSet<FKey>(), Button, 0.f, FModifierKeysState());
	}
	// Without a player input object no key counts as pressed.
	bool GamePressed(FKey Key) const { return Controller->PlayerInput && Controller->PlayerInput->IsPressed(Key); }
	EMouseCursor::Type CursorShown() const
	{
		// The platform cursor changes only when Slate asks the widgets, so the query has to come
		// before the read. The answer depends on where the last pointer event left the mouse.
		FSlateApplication::Get().QueryCursor();
		return FSlateApplication::GetPlatformApplication()->Cursor->GetType();
	}

	// Both belong to the engine run started in SetUp and must not be used once Loop.Exit has been
	// called.
	UGameViewportClient* Client = nullptr;
	APlayerController* Controller = nullptr;
	TSharedPtr<SButton> Menu;
};

TEST_F(InputModeTest, EachInputModeSetsTheViewportClientAndSlate)
{
	// Capture on the right button is what lets the loop below give the mouse to the game before
	// each change. No case ends in this capture mode, so a mode that changed nothing would fail.
	const FViewportState Before{false, EMouseCaptureMode::CaptureDuringRightMouseDown, EMouseLockMode::LockAlways, false};
	struct FCase
	{
		const char* Name;
		// Stored as a function because the mode must be set inside the loop, after the starting
		// state is in place and the game holds the mouse.
		TFunction<void()> Apply;
		FViewportState After;
		bool bMenuFocused;
		bool bLocked;
	};
	// After the viewport state come two flags: whether the menu ends up with focus, and whether
	// the cursor is locked to the viewport. The lock flag is the result, not the mode:
	// LockInFullscreen gives false here because the window is not in full screen.
	const FCase Cases[] = {
		{"game only", [this] { Controller->SetInputMode(FInputModeGameOnly()); },
			{false, EMouseCaptureMode::CapturePermanently, EMouseLockMode::LockOnCapture, false}, false, true},
		{"game only, the capturing click reaches the game",
			[this] { Controller->SetInputMode(FInputModeGameOnly().SetConsumeCaptureMouseDown(false)); },
			{false, EMouseCaptureMode::CapturePermanently_IncludingInitialMouseDown, EMouseLockMode::LockOnCapture, false}, false, true},
		{"game and UI", [this] { Controller->SetInputMode(FInputModeGameAndUI().SetWidgetToFocus(Menu)); },
			{false, EMouseCaptureMode::CaptureDuringMouseDown, EMouseLockMode::DoNotLock, true}, true, false},
		{"game and UI, locked, cursor kept",
			[this] {
				Controller->SetInputMode(
					FInputModeGameAndUI().SetLockMouseToViewportBehavior(EMouseLockMode::LockAlways).SetHideCursorDuringCapture(false));
			},
			{false, EMouseCaptureMode::CaptureDuringMouseDown, EMouseLockMode::LockAlways, false}, false, true},
		{"UI only", [this] { Controller->SetInputMode(FInputModeUIOnly().SetWidgetToFocus(Menu)); },
			{true, EMouseCaptureMode::NoCapture, EMouseLockMode::LockInFullscreen, false}, true, false},
		{"UI only, never locked",
			[this] { Controller->SetInputMode(FInputModeUIOnly().SetLockMouseToViewportBehavior(EMouseLockMode::DoNotLock)); },
			{true, EMouseCaptureMode::NoCapture, EMouseLockMode::DoNotLock, false}, false, false},
	};
	FSlateApplication& Slate = FSlateApplication::Get();
	for (const FCase& C : Cases)
	{
		SetState(Before);
		EXPECT_EQ(State(), Before);
		// The game holds the mouse when the mode changes.
		Slate.ProcessMouseButtonDownEvent(Mouse(EKeys::RightMouseButton, true));
		// These two must hold for the case to mean anything: without capture and focus at the
		// start, losing them would prove nothing.
		ASSERT_TRUE(ViewportHasCapture()) << C.Name;
		ASSERT_EQ(Focused(), Client->GetGameViewportWidget()) << C.Name;
		C.Apply();
		EXPECT_EQ(State(), C.After) << C.Name;
		// Where no widget was named, this only says that the menu did not receive focus.
		EXPECT_EQ(Focused() == Menu, C.bMenuFocused) << C.Name;
		EXPECT_EQ(CursorLockedToViewport(), C.bLocked) << C.Name;
		const bool bGameOnly = C.After.Capture == EMouseCaptureMode::CapturePermanently
			|| C.After.Capture == EMouseCaptureMode::CapturePermanently_IncludingInitialMouseDown;
		EXPECT_EQ(ViewportHasCapture(), bGameOnly) << C.Name << ": the UI modes end the game's capture";
		if (bGameOnly)
		{
			EXPECT_EQ(Focused(), Client->GetGameViewportWidget()) << C.Name << ": the game has focus";
		}
		// The button is still down from the start of the case. Letting it go and dropping capture
		// gives the next case a clean beginning.
		Slate.ProcessMouseButtonUpEvent(Mouse(EKeys::RightMouseButton, false));
		Slate.ReleaseAllPointerCapture();
	}

	// In exclusive full screen the UI-only default keeps the cursor in the viewport.
	Client->Viewport->SetSizeXY(FIntPoint(1280, 720), EWindowMode::Fullscreen);
	// The same default lock mode left the cursor free in the windowed case above, so only the
	// window mode makes the difference.
	Controller->SetInputMode(FInputModeUIOnly());
	EXPECT_TRUE(CursorLockedToViewport());
	// A mode for a controller without a local player changes nothing.
	APlayerController* Remote = GEngine->GameInstance->GetWorld()->SpawnActor<APlayerController>(APlayerController::StaticClass());
	// Puts back values that UI-only mode would change, so that an effect of the remote controller
	// would be visible.
	SetState(Before);
	Remote->SetInputMode(FInputModeUIOnly());
	EXPECT_EQ(State(), Before);
}

TEST_F(InputModeTest, KeysForTheFocusedViewportReachTheGameBeforeNavigation)
{
	FSlateApplication& Slate = FSlateApplication::Get();
	Controller->SetInputMode(FInputModeGameOnly());
	ASSERT_EQ(Focused(), Client->GetGameViewportWidget());
	const FKeyEvent Tab(EKeys::Tab, FModifierKeysState(), 0, false, 0, 0);
	// Tab is also the key Slate uses to move focus. The focused viewport is offered it first and
	// handles it, so navigation does not get to run.
	EXPECT_TRUE(Slate.ProcessKeyDownEvent(Tab));
	EXPECT_TRUE(GamePressed(EKeys::Tab));
	EXPECT_EQ(Focused(), Client->GetGameViewportWidget()) << "the game took Tab: focus does not move to the menu";
	EXPECT_TRUE(Slate.ProcessKeyUpEvent(Tab));
	EXPECT_FALSE(GamePressed(EKeys::Tab));

	// A menu with focus navigates; what it leaves still reaches the game.
	Controller->SetInputMode(FInputModeGameAndUI().SetWidgetToFocus(Menu));
	// The button has no use for W, so the key goes on to the game while focus stays where it is.
	// The result is true because the game handled it.
	EXPECT_TRUE(Slate.ProcessKeyDownEvent(FKeyEvent(EKeys::W, FModifierKeysState(), 0, false, 0, 0)));
	EXPECT_TRUE(GamePressed(EKeys::W));
	EXPECT_EQ(Focused(), Menu);
}

TEST_F(InputModeTest, AClickCapturesTheMouseAsTheCaptureModeSays)
{
	struct FCase
	{
		EMouseCaptureMode Mode;
		FKey Button;
		bool bShowCursor;
		// What is expected of one click: whether the game sees the press, whether the viewport has
		// the mouse while the button is down, and whether it keeps it after the release.
		bool bGameGetsFirstPress, bCapturedWhileDown, bCapturedAfterRelease;
	};
	const FKey L = EKeys::LeftMouseButton, R = EKeys::RightMouseButton;
	// CapturePermanently uses up the press that captures, while the variant including the initial
	// press passes it on. With the cursor shown, even permanent capture ends at the release. The
	// modes that capture during a press pass it on and let go afterwards, and the right-button
	// mode ignores the left button.
	const FCase Cases[] = {
		{EMouseCaptureMode::NoCapture, L, false, false, false, false},
		{EMouseCaptureMode::CapturePermanently, L, false, false, true, true},
		{EMouseCaptureMode::CapturePermanently, L, true, false, true, false},
		{EMouseCaptureMode::CapturePermanently_IncludingInitialMouseDown, L, false, true, true, true},
		{EMouseCaptureMode::CaptureDuringMouseDown, L, false, true, true, false},
		{EMouseCaptureMode::CaptureDuringRightMouseDown, L, false, false, false, false},
		{EMouseCaptureMode::CaptureDuringRightMouseDown, R, false, true, true, false},
	};
	FSlateApplication& Slate = FSlateApplication::Get();
	for (const FCase& C : Cases)
	{
		const FString Name = "mode " + std::to_string(int(C.Mode)) + " " + C.Button.ToString() + (C.bShowCursor ? " shown" : "");
		Client->SetMouseCaptureMode(C.Mode);
		Controller->bShowMouseCursor = C.bShowCursor;
		// Clears keys left from the previous case, so a pressed button can only come from the
		// click that follows.
		Controller->FlushPressedKeys();
		Slate.ProcessMouseButtonDownEvent(Mouse(C.Button, true));
		EXPECT_EQ(GamePressed(C.Button), C.bGameGetsFirstPress) << Name;
		EXPECT_EQ(ViewportHasCapture(), C.bCapturedWhileDown) << Name;
		// The lock mode is LockOnCapture throughout, so the expected lock is the same as the
		// expected capture.
		EXPECT_EQ(CursorLockedToViewport(), C.bCapturedWhileDown) << Name << ": locked while captured (LockOnCapture)";
		Slate.ProcessMouseButtonUpEvent(Mouse(C.Button, false));
		EXPECT_EQ(ViewportHasCapture(), C.bCapturedAfterRelease) << Name;
		if (C.bCapturedAfterRelease)
		{
			Controller->FlushPressedKeys();
			// The first press may have been used up by capturing. With the mouse already held
			// there is nothing left to capture, so this one must arrive even in plain
			// CapturePermanently.
			Slate.ProcessMouseButtonDownEvent(Mouse(C.Button, true));
			EXPECT_TRUE(GamePressed(C.Button)) << Name << ": once captured, every press is the game's";
			Slate.ProcessMouseButtonUpEvent(Mouse(C.Button, false));
		}
		Slate.ReleaseAllPointerCapture();
		// Switching the lock off and on again drops a lock left by this case and restores the mode
		// that the next one expects.
		Client->SetMouseLockMode(EMouseLockMode::DoNotLock);
		Client->SetMouseLockMode(EMouseLockMode::LockOnCapture);
	}

	// While captured, the pointer reaches only the game: a menu under it sees nothing.
	Client->SetMouseCaptureMode(EMouseCaptureMode::CapturePermanently);
	// The last case left the cursor hidden, so the capture made by this click outlasts the
	// release. With a shown cursor it would end there and the menu would notice the move.
	Slate.ProcessMouseButtonDownEvent(Mouse(L, true));
	Slate.ProcessMouseButtonUpEvent(Mouse(L, false));
	Slate.ProcessMouseMoveEvent(Mouse(L, false, FVector2D(20, 20)));
	EXPECT_FALSE(Menu->IsHovered());
	Client->SetMouseCaptureMode(EMouseCaptureMode::NoCapture);
	EXPECT_FALSE(ViewportHasCapture()) << "no capture mode ends the capture";
	// A new move is needed after the capture ends, since hovering is worked out from pointer
	// events. It goes to the same button, one pixel further down.
	Slate.ProcessMouseMoveEvent(Mouse(L, false, FVector2D(20, 21)));
	EXPECT_TRUE(Menu->IsHovered());

	// Ignored input reaches no player, and clicks take nothing.
	Client->SetIgnoreInput(true);
	// This mode would normally capture on the click and pass the press to the game, so the
	// refusals below can only come from ignoring input.
	Client->SetMouseCaptureMode(EMouseCaptureMode::CapturePermanently_IncludingInitialMouseDown);
	Controller->FlushPressedKeys();
	EXPECT_FALSE(Slate.ProcessKeyDownEvent(FKeyEvent(EKeys::W, FModifierKeysState(), 0, false, 0, 0)));
	Slate.ProcessMouseButtonDownEvent(Mouse(L, true, FVector2D(640, 360)));
	EXPECT_FALSE(GamePressed(EKeys::W));
	EXPECT_FALSE(GamePressed(L));
	EXPECT_FALSE(ViewportHasCapture());
}

TEST_F(InputModeTest, TheCursorShownOverTheGameIsThePlayers)
{
	FSlateApplication& Slate = FSlateApplication::Get();
	// Places the pointer over the game first, because the cursor query goes to whatever lies under
	// it.
	Slate.ProcessMouseMoveEvent(Mouse(EKeys::LeftMouseButton, false));
	Controller->bShowMouseCursor = false;
	EXPECT_EQ(CursorShown(), EMouseCursor::None) << "the game hides the cursor";
	Controller->bShowMouseCursor = true;
	EXPECT_EQ(CursorShown(), EMouseCursor::Default);
	Controller->CurrentMouseCursor = EMouseCursor::Crosshairs;
	EXPECT_EQ(CursorShown(), EMouseCursor::Crosshairs);

	// Over a widget with a cursor of its own, the widget's.
	Menu->SetCursor(EMouseCursor::Hand);
	Slate.ProcessMouseMoveEvent(Mouse(EKeys::LeftMouseButton, false, FVector2D(20, 20)));
	EXPECT_EQ(CursorShown(), EMouseCursor::Hand);
	// Back to the middle of the window, so that the clicks below land on the game and not on the
	// menu.
	Slate.ProcessMouseMoveEvent(Mouse(EKeys::LeftMouseButton, false));

	// Hidden while the game holds the mouse, when the viewport says so; back once it lets go.
	Client->SetMouseCaptureMode(EMouseCaptureMode::CaptureDuringMouseDown);
	Client->SetHideCursorDuringCapture(true);
	Slate.ProcessMouseButtonDownEvent(Mouse(EKeys::LeftMouseButton, true));
	EXPECT_EQ(CursorShown(), EMouseCursor::None);
	Slate.ProcessMouseButtonUpEvent(Mouse(EKeys::LeftMouseButton, false));
	// Hiding does not touch the player's chosen cursor, so the crosshairs return at the release
	// without being set again.
	EXPECT_EQ(CursorShown(), EMouseCursor::Crosshairs);
	Client->SetHideCursorDuringCapture(false);
	Slate.ProcessMouseButtonDownEvent(Mouse(EKeys::LeftMouseButton, true));
	EXPECT_EQ(CursorShown(), EMouseCursor::Crosshairs);
	Slate.ProcessMouseButtonUpEvent(Mouse(EKeys::LeftMouseButton, false));

	// In the background, without capture or focus, the game does not pick the system's cursor.
	Controller->bShowMouseCursor = false;
	// Focus goes to the menu and no button is down, so the viewport has neither focus nor capture
	// when the application becomes inactive.
	Slate.SetUserFocus(0, Menu);
	Slate.OnApplicationActivationChanged(false);
	// Asked of the client directly, since the subject is its own answer. The player hides the
	// cursor, so Default can only come from being in the background; once active again, the same
	// call gives None.
	EXPECT_EQ(Client->GetCursor(Client->Viewport, 0, 0), EMouseCursor::Default);
	Slate.OnApplicationActivationChanged(true);
	EXPECT_EQ(Client->GetCursor(Client->Viewport, 0, 0), EMouseCursor::None);
}

TEST_F(InputModeTest, TheViewportsModesComeFromTheProjectsInputSettings)
{
	// SetUp has already started an engine with other settings, so that run must end before the
	// project is replaced. The fixture's pointers belong to it, which is why the checks go through
	// GEngine. TearDown ends the second run.
	Loop.Exit();
	UseProject({{"DefaultInput.ini",
		"[/Script/Engine.InputSettings]\nDefaultViewportMouseCaptureMode=CaptureDuringMouseDown\nDefaultViewportMouseLockMode=Sideways\n"}});
	ASSERT_TRUE(Loop.Init());
	EXPECT_EQ(GEngine->GameViewport->GetMouseCaptureMode(), EMouseCaptureMode::CaptureDuringMouseDown);
	// "Sideways" names no lock mode, so the default remains, while the valid capture mode from the
	// same section is still taken.
	EXPECT_EQ(GEngine->GameViewport->GetMouseLockMode(), EMouseLockMode::LockOnCapture) << "an unknown value keeps the default";
}
} // namespace
