// The stick test's input processor: which keys, axes, buttons and touches
// it consumes (and only for its player while active), the sticks it
// records, the screen callback, the input method still following a
// swallowed stick, and the menu focus staying put.

#include "UITestFixture.h"

#include "Calibration/NorvaSettingsStickTestInputProcessor.h"
#include "Engine/LocalPlayer.h"
#include "GenericPlatform/GenericPlatformInputDeviceMapper.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SWindow.h"

namespace
{
// The third flag is the left Control key.
FModifierKeysState Control() { return FModifierKeysState(false, false, true, false, false, false, false, false, false); }
// The user index is passed as an unsigned integer, which selects the constructor that takes a
// user. The focus test passes a device id in the same place to get the other one.
FKeyEvent Key(const FKey& K, uint32 User = 0, const FModifierKeysState& Modifiers = FModifierKeysState())
{
	return FKeyEvent(K, Modifiers, User, false, 0, 0);
}
// The device comes before the value and the user after it. With no device given, the explicit user
// index alone says whose stick moved.
FAnalogInputEvent Axis(const FKey& K, float Value, FInputDeviceId Device = INPUTDEVICEID_NONE, uint32 User = 0)
{
	return FAnalogInputEvent(K, FModifierKeysState(), Device, false, 0, 0, Value, User);
}
FPointerEvent MouseButton(const FKey& Button, uint32 User = 0)
{
	return FPointerEvent(User, 0u, FVector2D(10, 10), FVector2D(10, 10), TSet<FKey>({Button}), Button, 0.f, FModifierKeysState());
}
// This is the touch form of a pointer event: Pointer tells the fingers apart, and User tells the
// players apart.
FPointerEvent Finger(uint32 Pointer, uint32 User = 0)
{
	return FPointerEvent(INPUTDEVICEID_NONE, Pointer, FVector2D(10, 10), FVector2D(10, 10), 1.f, true, false, false, FModifierKeysState(), 0, User);
}

class FStickTestProcessorTest : public FSettingsUITest
{
protected:
	// The processor is set up by hand for user 0 and not registered with Slate, so most tests call
	// its handlers directly. Only the focus test puts it into Slate's own event path.
	void SetUp() override
	{
		FSettingsUITest::SetUp();
		ASSERT_TRUE(Start());
		Player = GameInstance()->GetFirstGamePlayer();
		ASSERT_NE(Player, nullptr);
		Processor = MakeShared<FNorvaSettingsStickTestInputProcessor>();
		Processor->UserIndex = 0;
		Processor->PlayerSettings = UNorvaSettingsSubsystem::Get(Player);
		// The callback holds the fixture's address, so the processor must not stay in use after
		// the test; TearDown unregisters and drops it.
		Processor->OnStickInput = [this] { ++Notified; };
		Processor->bActive = true;
	}
	void TearDown() override
	{
		if (FSlateApplication::IsInitialized())
		{
			// This runs after every test, also where nothing was registered. It comes first so
			// that Slate no longer passes events to the processor while the window and the pad are
			// taken down.
			FSlateApplication::Get().UnregisterInputPreProcessor(Processor);
		}
		if (Window)
		{
			FSlateApplication::Get().RequestDestroyWindow(Window.ToSharedRef());
			Window.reset();
		}
		Processor.Reset();
		// Only a test that connected a pad has a valid id here. Left connected, the device would
		// still be there for later tests.
		if (Pad.IsValid())
		{
			IPlatformInputDeviceMapper::Get().DisconnectInputDevice(Pad);
		}
		FSettingsUITest::TearDown();
	}

	// These wrappers return the handler's own answer: true means the event is consumed and goes no
	// further, false means the menu still gets it.
	bool Down(const FKeyEvent& Event) { return Processor->HandleKeyDownEvent(FSlateApplication::Get(), Event); }
	bool Up(const FKeyEvent& Event) { return Processor->HandleKeyUpEvent(FSlateApplication::Get(), Event); }
	bool Analog(const FAnalogInputEvent& Event) { return Processor->HandleAnalogInputEvent(FSlateApplication::Get(), Event); }
	bool Press(const FPointerEvent& Event) { return Processor->HandleMouseButtonDownEvent(FSlateApplication::Get(), Event); }
	bool Lift(const FPointerEvent& Event) { return Processor->HandleMouseButtonUpEvent(FSlateApplication::Get(), Event); }
	ENorvaSettingsCoreInputMethod InputMethod() const
	{
		return Player->GetSubsystem<UNorvaSettingsCoreInputDeviceSubsystem>()->GetInputMethod();
	}

	ULocalPlayer* Player = nullptr;
	TSharedPtr<FNorvaSettingsStickTestInputProcessor> Processor;
	TSharedPtr<SWindow> Window;
	FInputDeviceId Pad = INPUTDEVICEID_NONE;
	int32 Notified = 0;
};
} // namespace

TEST_F(FStickTestProcessorTest, ConsumesTheListedKeysOfItsPlayerWhileActive)
{
	struct FCase
	{
		FKey Key;
		bool bControl;
		bool bTaken;
	};
	// Space is taken only together with Control, and of the two stick clicks only the left one.
	// Enter with Control shows that the modifier alone does not make a key listed.
	const FCase Cases[] = {
		{EKeys::Gamepad_LeftStick_Up, false, true},
		{EKeys::Gamepad_LeftStick_Down, false, true},
		{EKeys::Gamepad_LeftStick_Left, false, true},
		{EKeys::Gamepad_LeftStick_Right, false, true},
		{EKeys::Gamepad_RightStick_Up, false, true},
		{EKeys::Gamepad_RightStick_Down, false, true},
		{EKeys::Gamepad_RightStick_Left, false, true},
		{EKeys::Gamepad_RightStick_Right, false, true},
		{EKeys::Gamepad_LeftThumbstick, false, true},
		{EKeys::LeftControl, false, true},
		{EKeys::RightControl, false, true},
		{EKeys::SpaceBar, true, true},
		// The menu keeps its buttons and shortcuts.
		{EKeys::SpaceBar, false, false},
		{EKeys::Gamepad_RightThumbstick, false, false},
		{EKeys::Gamepad_DPad_Down, false, false},
		{EKeys::Gamepad_FaceButton_Bottom, false, false},
		{EKeys::Enter, true, false},
		{EKeys::Escape, false, false},
	};
	for (const FCase& Case : Cases)
	{
		const FModifierKeysState Modifiers = Case.bControl ? Control() : FModifierKeysState();
		const FString Name = FString::Printf(TEXT("%s%s"), *Case.Key.ToString(), Case.bControl ? TEXT(" with Control") : TEXT(""));
		// The previous round ended with the processor inactive, so each round has to switch it on
		// again.
		Processor->bActive = true;
		EXPECT_EQ(Down(Key(Case.Key, 0, Modifiers)), Case.bTaken) << *Name;
		// The release has to be treated like the press, or the menu would see one half of a key
		// stroke without the other.
		EXPECT_EQ(Up(Key(Case.Key, 0, Modifiers)), Case.bTaken) << *Name;
		// The processor serves user 0, so the same key from user 1 passes even while it is active.
		EXPECT_FALSE(Down(Key(Case.Key, 1, Modifiers))) << *Name << " of another player";
		Processor->bActive = false;
		EXPECT_FALSE(Down(Key(Case.Key, 0, Modifiers))) << *Name << " while covered";
		EXPECT_FALSE(Up(Key(Case.Key, 0, Modifiers))) << *Name << " while covered";
	}
}

TEST_F(FStickTestProcessorTest, RecordsBothSticksOfItsPlayerAndTellsTheScreen)
{
	// Each event carries one axis and must leave the other as it was: the left stick reaches
	// (0.25, -0.5) only after two events.
	EXPECT_TRUE(Analog(Axis(EKeys::Gamepad_LeftX, 0.25f)));
	EXPECT_TRUE(Analog(Axis(EKeys::Gamepad_LeftY, -0.5f)));
	EXPECT_TRUE(Analog(Axis(EKeys::Gamepad_RightX, 1.f)));
	EXPECT_TRUE(Analog(Axis(EKeys::Gamepad_RightY, 0.75f)));
	EXPECT_EQ(Processor->LeftStick, FVector2D(0.25, -0.5));
	EXPECT_EQ(Processor->RightStick, FVector2D(1.0, 0.75));
	EXPECT_TRUE(Processor->bHasInput);
	// One call for each consumed event, not one for each stick.
	EXPECT_EQ(Notified, 4);

	// Triggers, another player's sticks, and anything while covered pass untouched.
	Processor->bHasInput = false;
	// The flag was cleared by hand just before, so any event wrongly accepted from here on would
	// show by setting it again.
	EXPECT_FALSE(Analog(Axis(EKeys::Gamepad_LeftTriggerAxis, 1.f)));
	// 0.9 differs from the recorded 0.25, so an accepted event would also show in the stick's
	// position.
	EXPECT_FALSE(Analog(Axis(EKeys::Gamepad_LeftX, 0.9f, INPUTDEVICEID_NONE, 1)));
	Processor->bActive = false;
	EXPECT_FALSE(Analog(Axis(EKeys::Gamepad_RightX, 0.1f)));
	EXPECT_EQ(Processor->LeftStick, FVector2D(0.25, -0.5));
	EXPECT_EQ(Processor->RightStick, FVector2D(1.0, 0.75));
	EXPECT_FALSE(Processor->bHasInput);
	EXPECT_EQ(Notified, 4);
}

TEST_F(FStickTestProcessorTest, TakesOnlyTheMiddleMouseButtonAndFurtherFingers)
{
	EXPECT_TRUE(Press(MouseButton(EKeys::MiddleMouseButton)));
	EXPECT_TRUE(Lift(MouseButton(EKeys::MiddleMouseButton)));
	EXPECT_FALSE(Press(MouseButton(EKeys::LeftMouseButton)));
	EXPECT_FALSE(Lift(MouseButton(EKeys::RightMouseButton)));
	EXPECT_FALSE(Press(MouseButton(EKeys::MiddleMouseButton, 1)));

	EXPECT_FALSE(Press(Finger(3))) << "a lone finger";
	// The held fingers are kept as a set. Finger 3 is already in it, so pressing it again does not
	// make a second finger.
	EXPECT_FALSE(Press(Finger(3))) << "the same finger again";
	// Finger 3 is still held, so finger 4 is a further one: it is consumed and remembered as
	// swallowed.
	EXPECT_TRUE(Press(Finger(4))) << "a second finger";
	EXPECT_FALSE(Press(Finger(5, 1))) << "another player's finger";
	// Covered: the second finger lifting still leaves both sets and is consumed; the first passes.
	Processor->bActive = false;
	// A press while covered is not recorded either; finger 6 is never lifted, yet both sets are
	// empty below.
	EXPECT_FALSE(Press(Finger(6)));
	// The press of finger 4 was swallowed, so its release must be too, even though the processor
	// is inactive by now. Otherwise the menu would get a release without a press.
	EXPECT_TRUE(Lift(Finger(4)));
	EXPECT_FALSE(Lift(Finger(3)));
	EXPECT_FALSE(Lift(MouseButton(EKeys::MiddleMouseButton)));
	EXPECT_EQ(Processor->HeldTouches.Num(), 0);
	EXPECT_EQ(Processor->SwallowedTouches.Num(), 0);
	Processor->bActive = true;
	EXPECT_FALSE(Press(Finger(4))) << "alone again after both lifted";
}

TEST_F(FStickTestProcessorTest, AStickOnTheMenuKeepsTheFocusButSwitchesTheInputMethod)
{
	FSlateApplication& Slate = FSlateApplication::Get();
	// From here on events go through Slate, which asks the processor before it routes them to
	// widgets.
	ASSERT_TRUE(Slate.RegisterInputPreProcessor(Processor, FInputPreprocessorRegistrationKey(EInputPreProcessorType::PreGame, 0)));
	TSharedRef<SButton> First = SNew(SButton), Second = SNew(SButton);
	// The buttons stand one above the other, so navigating down from the first has exactly one
	// place to go.
	Window = SNew(SWindow).ClientSize(FVector2D(200.0, 200.0))[SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[First]
		+ SVerticalBox::Slot().AutoHeight()[Second]];
	Slate.AddWindow(Window.ToSharedRef());
	// The tick lays the window out; navigation needs the buttons' positions.
	Slate.Tick(0.f);
	ASSERT_TRUE(Slate.SetUserFocus(0, First));
	// The switch to Gamepad below proves something only if the method starts as something else.
	ASSERT_EQ(InputMethod(), ENorvaSettingsCoreInputMethod::KeyboardMouse);

	// The pad is connected for the player's platform user, so that its events lead to this player
	// and not to another one.
	Pad = IPlatformInputDeviceMapper::Get().ConnectInputDevice(Player->GetPlatformUserId());
	EXPECT_TRUE(Slate.ProcessAnalogInputEvent(Axis(EKeys::Gamepad_LeftY, -0.9f, Pad)));
	EXPECT_TRUE(Slate.ProcessKeyDownEvent(FKeyEvent(EKeys::Gamepad_LeftStick_Down, FModifierKeysState(), Pad, false, 0, 0)));
	EXPECT_EQ(Slate.GetUserFocusedWidget(0), First);
	// The input method follows the pad although both events were consumed before reaching any
	// widget.
	EXPECT_EQ(InputMethod(), ENorvaSettingsCoreInputMethod::Gamepad);

	// Covered, the same key navigates the menu again.
	Processor->bActive = false;
	// The same event as before moves the focus now, which shows that it was the processor that
	// held it back.
	Slate.ProcessKeyDownEvent(FKeyEvent(EKeys::Gamepad_LeftStick_Down, FModifierKeysState(), Pad, false, 0, 0));
	EXPECT_EQ(Slate.GetUserFocusedWidget(0), Second);
}
