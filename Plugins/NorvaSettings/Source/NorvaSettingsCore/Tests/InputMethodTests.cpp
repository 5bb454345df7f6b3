/*
 * Tests input-method detection in three layers: a tracker called directly, a pre-processor fed
 * with Slate events, and the subsystem of a local player inside an initialised engine loop. An
 * event passes from Slate through the pre-processor to the tracker of the player it belongs to,
 * and the subsystem announces what changed there. The tracker fixture supplies the frame number
 * and the touch-interface answer from its own members, so tests control both. The device mapper
 * and the Steam Deck variable are shared by the whole process, which is why the Steam Deck answer
 * is set through a scoped object.
 */
#include "GameFramework/PlayerController.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "InputMethodTestTypes.h"
#include "NorvaSettingsCoreInputMethodTracker.h"
#include "NorvaSettingsCoreInputPreProcessor.h"
#include "NorvaSettingsCoreKeyNames.h"

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "EngineLoop.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/IConsoleManager.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using EMethod = ENorvaSettingsCoreInputMethod;
using EFamily = ENorvaSettingsCoreGamepadFamily;

const FPlatformUserId FirstUser = FPlatformUserId::CreateFromInternalId(0);
const FPlatformUserId SecondUser = FPlatformUserId::CreateFromInternalId(1);
// Device 0 serves here for the keyboard, the mouse and the keys that an on-screen touch interface
// sends.
const FInputDeviceId DefaultDevice = FInputDeviceId::CreateFromInternalId(0);

// The variable belongs to the console manager. It must be registered before the class below is
// used, because that class uses the pointer directly.
IConsoleVariable* SteamDeckVariable()
{
	return IConsoleManager::Get().FindConsoleVariable(TEXT("norvasettingscore.steamdeck"));
}

/** Answers the Steam Deck question for the length of a test. */
class FScopedSteamDeck
{
public:
	// Both 1 and 0 are definite answers, so the result does not depend on the machine that runs
	// the tests.
	explicit FScopedSteamDeck(bool bSteamDeck) { SteamDeckVariable()->Set(bSteamDeck ? 1 : 0, ECVF_SetByCode); }
	// Withdraws the value at this priority instead of writing another one, so whatever a lower
	// priority holds applies again.
	~FScopedSteamDeck() { SteamDeckVariable()->Unset(ECVF_SetByCode); }
};

/** A connected device of a user with the given names. */
FInputDeviceId Connect(const char* InputClassName, const char* HardwareName, FPlatformUserId User = FirstUser)
{
	// The mapper keeps the names and the owning user under the returned id, so an event needs to
	// carry nothing but that id.
	return IPlatformInputDeviceMapper::Get().ConnectInputDevice(User, FHardwareDeviceIdentifier(FName(InputClassName), FName(HardwareName)));
}

// Base for the tests that call the tracker directly. Time, touch interface and change count live
// in the fixture, so a test sets or reads them as plain members.
class InputMethodTrackerTest : public ::testing::Test
{
protected:
	void SetUp() override { MakeTracker(FirstUser); }

	void MakeTracker(FPlatformUserId User)
	{
		// Loops over cases call this again for each case, which discards the state that the case
		// before left in the tracker.
		Tracker = MakeShared<FNorvaSettingsCoreInputMethodTracker>(User);
		Tracker->DeviceFamilies = GetDefault<UNorvaSettingsCoreSettings>()->DeviceFamilies;
		// The lambda reads Frame when the tracker asks, so assigning Frame moves time for a
		// tracker that already exists. It captures the fixture, which must therefore outlive any
		// call to the tracker.
		Tracker->GetFrameNumber = [this] { return Frame; };
		Tracker->IsTouchInterfaceShown = [this] { return bTouchInterfaceShown; };
		Tracker->OnChanged.AddLambda([this] { ++Changes; });
		// Counting starts over with each tracker, so expected numbers of changes are per case.
		Changes = 0;
	}

	// Writes the fields directly, past the handlers, so OnChanged does not fire and Changes still
	// counts from zero.
	void StartOn(EMethod Method, bool bPointer = false)
	{
		Tracker->InputMethod = Method;
		Tracker->bUsingMousePointer = bPointer;
	}

	void MoveMouse(double X, double Y, FPlatformUserId User = FirstUser)
	{
		// The fixed position and Slate user 0 matter to a mouse-move filter; the distance comes
		// from the first argument, the movement itself.
		Tracker->HandleMouseMove(FVector2D(X, Y), FVector2D(100.0, 100.0), 0, User);
	}

	// A tracker takes its starting method from this answer when it is constructed. Members are
	// initialised before SetUp runs, so the answer is in place in time.
	FScopedSteamDeck NotSteamDeck{false};
	TSharedPtr<FNorvaSettingsCoreInputMethodTracker> Tracker;
	uint64 Frame = 100;
	bool bTouchInterfaceShown = false;
	int32 Changes = 0;
};

TEST_F(InputMethodTrackerTest, AnalogInputSwitchesToGamepadFromTheThreshold)
{
	const FInputDeviceId Pad = Connect("XInputInterface", "XboxOneController");
	// The limit is inclusive and applies to the absolute value: 0.49 stays, while 0.5 and -0.5
	// both switch. NaN does not reach it, and MouseX at 5.0 is far above it but is no gamepad key.
	struct FCase
	{
		FKey Key;
		float Value;
		EMethod Expected;
	} Cases[] = {
		{EKeys::Gamepad_LeftX, 0.49f, EMethod::KeyboardMouse},
		{EKeys::Gamepad_LeftX, 0.5f, EMethod::Gamepad},
		{EKeys::Gamepad_RightY, -0.5f, EMethod::Gamepad},
		{EKeys::Gamepad_LeftTriggerAxis, 1.0f, EMethod::Gamepad},
		{EKeys::Gamepad_LeftX, std::nanf(""), EMethod::KeyboardMouse},
		{EKeys::MouseX, 5.0f, EMethod::KeyboardMouse},
	};
	for (const FCase& C : Cases)
	{
		MakeTracker(FirstUser);
		Tracker->HandleAnalogInput(C.Key, C.Value, Pad, FirstUser);
		EXPECT_EQ(Tracker->InputMethod, C.Expected) << C.Key.ToString() << " at " << C.Value;
		// A switch here changes the method and also the family, from Generic to Xbox, yet
		// listeners are called once.
		EXPECT_EQ(Changes, C.Expected == EMethod::Gamepad ? 1 : 0) << C.Key.ToString() << " at " << C.Value;
	}
	// The last case was the mouse axis on a fresh tracker, so the family stays Generic even though
	// that event carried the pad's id.
	EXPECT_EQ(Tracker->DetectedFamily, EFamily::Generic);
	MakeTracker(FirstUser);
	Tracker->HandleAnalogInput(EKeys::Gamepad_LeftY, 0.8f, Pad, FirstUser);
	EXPECT_EQ(Tracker->DetectedFamily, EFamily::Xbox);
}

TEST_F(InputMethodTrackerTest, MouseMovesLongerThanThreePixelsSwitchToThePointer)
{
	// The length of the movement counts, not its parts: -2.13 and 2.13 are each below 3, but
	// together they are about 3.01 pixels long. Exactly 3 pixels does not switch.
	struct FCase
	{
		double X, Y;
		bool bSwitches;
	} Cases[] = {{3.0, 0.0, false}, {0.0, -3.0, false}, {3.01, 0.0, true}, {-2.13, 2.13, true}, {0.0, 0.0, false}};
	for (const FCase& C : Cases)
	{
		MakeTracker(FirstUser);
		StartOn(EMethod::Gamepad);
		MoveMouse(C.X, C.Y);
		EXPECT_EQ(Tracker->InputMethod, C.bSwitches ? EMethod::KeyboardMouse : EMethod::Gamepad) << C.X << "," << C.Y;
		EXPECT_EQ(Tracker->bUsingMousePointer, C.bSwitches) << C.X << "," << C.Y;
		EXPECT_EQ(Changes, C.bSwitches ? 1 : 0);
	}
}

TEST_F(InputMethodTrackerTest, IgnoreNextMouseMoveCoversThisFrameAndTheNextTwo)
{
	struct FCase
	{
		TArray<uint64> MoveFrames;
		EMethod Expected;
	} Cases[] = {
		{{100}, EMethod::Gamepad},
		{{102}, EMethod::Gamepad},
		{{103}, EMethod::KeyboardMouse},
		// Only the first move is ignored: a second one, even in the window, is judged normally.
		{{101, 101}, EMethod::KeyboardMouse},
	};
	for (const FCase& C : Cases)
	{
		MakeTracker(FirstUser);
		StartOn(EMethod::Gamepad);
		Frame = 100;
		Tracker->IgnoreNextMouseMove();
		// Called in frame 100, the window includes frame 102, so a move in 102 is dropped while
		// one in 103 is judged and, at 10 pixels, switches.
		EXPECT_EQ(Tracker->IgnoreMouseMoveUntilFrame, 102u);
		for (const uint64 MoveFrame : C.MoveFrames)
		{
			Frame = MoveFrame;
			MoveMouse(10.0, 0.0);
		}
		EXPECT_EQ(Tracker->InputMethod, C.Expected) << "moves from frame " << C.MoveFrames[0];
		// The request is used up in every case, also when the first move comes too late to be
		// ignored.
		EXPECT_FALSE(Tracker->bIgnoreNextMouseMove);
	}
}

TEST_F(InputMethodTrackerTest, TheMouseMoveFilterHoldsGamepadWithoutUsingTheIgnoredMove)
{
	TArray<TPair<FVector2D, int32>> Asked;
	// Answering true keeps the method on Gamepad. Recording the arguments shows what the filter is
	// given: the position and the Slate user, not the movement.
	Tracker->SetMouseMoveFilter([&Asked](const FVector2D& Position, int32 SlateUser) {
		Asked.Emplace(Position, SlateUser);
		return true;
	});
	StartOn(EMethod::Gamepad);
	Tracker->IgnoreNextMouseMove();
	Tracker->HandleMouseMove(FVector2D(50.0, 0.0), FVector2D(7.0, 8.0), 2, FirstUser);
	EXPECT_EQ(Tracker->InputMethod, EMethod::Gamepad);
	// The filter is asked before the pending request is looked at, so a move it holds back leaves
	// the request for the next one.
	EXPECT_TRUE(Tracker->bIgnoreNextMouseMove);
	ASSERT_EQ(Asked.Num(), 1);
	EXPECT_EQ(Asked[0].Key, FVector2D(7.0, 8.0));
	EXPECT_EQ(Asked[0].Value, 2);

	// The filter only speaks while the method is Gamepad.
	StartOn(EMethod::Touch);
	// The request from above is still pending and ends with frame 102. Frame 200 is past it,
	// otherwise this move would be swallowed and the filter's silence would prove nothing.
	Frame = 200;
	MoveMouse(50.0, 0.0);
	EXPECT_EQ(Asked.Num(), 1);
	EXPECT_EQ(Tracker->InputMethod, EMethod::KeyboardMouse);
}

TEST_F(InputMethodTrackerTest, KeysChooseTheMethodAndGamepadNamesChooseTheFamily)
{
	// These devices share one input class name, so the hardware name alone decides the family. The
	// unnamed device stands for a pad about which the mapper knows nothing.
	const FInputDeviceId DualSense = Connect("GameInputInterface", "DualSense Wireless Controller");
	const FInputDeviceId Unknown = Connect("GameInputInterface", "Acme Pad");
	const FInputDeviceId Keyboard = Connect("GameInputInterface", "Acme Keyboard");
	const FInputDeviceId Unnamed = IPlatformInputDeviceMapper::Get().ConnectInputDevice(FirstUser);

	Tracker->HandleKeyDown(EKeys::Gamepad_FaceButton_Bottom, DualSense, FirstUser);
	EXPECT_EQ(Tracker->InputMethod, EMethod::Gamepad);
	EXPECT_EQ(Tracker->DetectedFamily, EFamily::PlayStation);
	EXPECT_EQ(Tracker->HardwareName, FName("DualSense Wireless Controller"));
	// Method and family changed in the same key press, which counts as one change.
	EXPECT_EQ(Changes, 1);

	// Names that are not known keep the family; names that match no row make it Generic.
	Tracker->HandleKeyDown(EKeys::Gamepad_FaceButton_Right, Unnamed, FirstUser);
	// The method is already Gamepad and nothing is learnt about the device, so neither of the two
	// presses is announced.
	Tracker->HandleKeyDown(EKeys::Gamepad_FaceButton_Right, INPUTDEVICEID_NONE, FirstUser);
	EXPECT_EQ(Tracker->DetectedFamily, EFamily::PlayStation);
	EXPECT_EQ(Changes, 1);
	// This name is known but fits no row, unlike a missing name, so the earlier family is dropped
	// and a change is counted.
	Tracker->HandleKeyDown(EKeys::Gamepad_FaceButton_Right, Unknown, FirstUser);
	EXPECT_EQ(Tracker->DetectedFamily, EFamily::Generic);
	EXPECT_EQ(Changes, 2);

	// Keyboard keys: the family stays; a change of names alone is no change.
	Tracker->HandleKeyDown(EKeys::A, DefaultDevice, FirstUser);
	EXPECT_EQ(Tracker->InputMethod, EMethod::KeyboardMouse);
	EXPECT_EQ(Tracker->DetectedFamily, EFamily::Generic);
	EXPECT_EQ(Changes, 3);
	Tracker->HandleKeyDown(EKeys::B, Keyboard, FirstUser);
	// The stored name follows the keyboard although listeners are not told, so a caller that wants
	// the current device has to ask instead of waiting for a notification.
	EXPECT_EQ(Tracker->HardwareName, FName("Acme Keyboard"));
	EXPECT_EQ(Changes, 3);

	// A key press takes the pointer flag away; a button gives it back, once.
	Tracker->HandlePointerDown(FirstUser);
	Tracker->HandlePointerDown(FirstUser);
	EXPECT_TRUE(Tracker->bUsingMousePointer);
	// Two presses but one change: the second finds both the method and the pointer flag as it
	// would set them.
	EXPECT_EQ(Changes, 4);
	Tracker->HandleKeyDown(EKeys::SpaceBar, Keyboard, FirstUser);
	EXPECT_FALSE(Tracker->bUsingMousePointer);
	// The method was KeyboardMouse before and after. Losing the pointer flag is enough to count as
	// a change.
	EXPECT_EQ(Changes, 5);

	// Touch and gesture keys mean Touch; an invalid key means nothing.
	Tracker->HandleKeyDown(EKeys::Touch1, INPUTDEVICEID_NONE, FirstUser);
	EXPECT_EQ(Tracker->InputMethod, EMethod::Touch);
	Tracker->HandleKeyDown(EKeys::Gesture_Pinch, INPUTDEVICEID_NONE, FirstUser);
	Tracker->HandleTouch(FirstUser);
	// Three touch inputs raise the count from 5 to 6 because the first one already set the method.
	EXPECT_EQ(Changes, 6);
	Tracker->HandleKeyDown(FKey(), Keyboard, FirstUser);
	EXPECT_EQ(Tracker->InputMethod, EMethod::Touch);
	EXPECT_EQ(Changes, 6);
}

TEST_F(InputMethodTrackerTest, GamepadKeysFromTheTouchInterfaceMeanTouch)
{
	const FInputDeviceId Pad = Connect("XInputInterface", "XboxOneController");
	// Two things must hold for a gamepad key to mean Touch: the touch interface is shown, and the
	// key comes from device 0 or from no device. A connected pad stays a gamepad even while the
	// interface is on screen.
	struct FCase
	{
		bool bShown;
		FInputDeviceId Device;
		EMethod Expected;
	} Cases[] = {
		{true, DefaultDevice, EMethod::Touch},
		{true, INPUTDEVICEID_NONE, EMethod::Touch},
		{true, Pad, EMethod::Gamepad},
		{false, DefaultDevice, EMethod::Gamepad},
	};
	for (const FCase& C : Cases)
	{
		bTouchInterfaceShown = C.bShown;
		MakeTracker(FirstUser);
		Tracker->HandleKeyDown(EKeys::Gamepad_FaceButton_Bottom, C.Device, FirstUser);
		EXPECT_EQ(Tracker->InputMethod, C.Expected) << C.bShown << " device " << C.Device.GetId();
		// The key press above has already settled the method. Without a new tracker the analog
		// check would pass even if analog input did nothing.
		MakeTracker(FirstUser);
		Tracker->HandleAnalogInput(EKeys::Gamepad_LeftX, 1.0f, C.Device, FirstUser);
		EXPECT_EQ(Tracker->InputMethod, C.Expected) << C.bShown << " device " << C.Device.GetId();
	}
}

TEST_F(InputMethodTrackerTest, OnlyThePlayersOwnInputCounts)
{
	// The pad belongs to the second user. In the second round it is thus the owner's own pad, but
	// the event names the other user and is still ignored: the tracker goes by the user it is
	// given, not by the device's owner.
	const FInputDeviceId SecondPad = Connect("XInputInterface", "XboxOneController", SecondUser);
	for (const FPlatformUserId Owner : {FirstUser, SecondUser})
	{
		MakeTracker(Owner);
		const FPlatformUserId Other = Owner == FirstUser ? SecondUser : FirstUser;
		Tracker->HandleKeyDown(EKeys::Gamepad_FaceButton_Bottom, SecondPad, Other);
		Tracker->HandleAnalogInput(EKeys::Gamepad_LeftX, 1.0f, SecondPad, Other);
		Tracker->HandleTouch(Other);
		Tracker->HandlePointerDown(Other);
		// At 20 pixels the move is long enough to switch, so the user is the sole reason why it
		// has no effect.
		MoveMouse(20.0, 0.0, Other);
		EXPECT_EQ(Tracker->InputMethod, EMethod::KeyboardMouse);
		EXPECT_FALSE(Tracker->bUsingMousePointer);
		EXPECT_EQ(Changes, 0);
	}

	// Input of no user is the first player's.
	MakeTracker(SecondUser);
	// Input without a user must not reach a second player, or one event would switch both players
	// at once.
	Tracker->HandleTouch(PLATFORMUSERID_NONE);
	EXPECT_EQ(Tracker->InputMethod, EMethod::KeyboardMouse);
	MakeTracker(FirstUser);
	Tracker->HandleTouch(PLATFORMUSERID_NONE);
	EXPECT_EQ(Tracker->InputMethod, EMethod::Touch);
}

TEST_F(InputMethodTrackerTest, ATrackerStartsOnGamepadOnASteamDeck)
{
	{
		FScopedSteamDeck SteamDeck(true);
		// The starting method is settled by the constructor, so a temporary tracker that never
		// receives input is enough.
		EXPECT_EQ(FNorvaSettingsCoreInputMethodTracker(FirstUser).InputMethod, EMethod::Gamepad);
	}
	EXPECT_EQ(FNorvaSettingsCoreInputMethodTracker(FirstUser).InputMethod, EMethod::KeyboardMouse);
}

// ---------------------------------------------------------------------------
// The pre-processor, fed through Slate.

class InputPreProcessorTest : public InputMethodTrackerTest
{
protected:
	void SetUp() override
	{
		// The base creates the tracker that the pre-processor is given below, so it has to run
		// first.
		InputMethodTrackerTest::SetUp();
		FSlateApplication::Create();
		PreProcessor = MakeShared<FNorvaSettingsCoreInputPreProcessor>(Tracker);
		// Registration puts the pre-processor in the path of every event that the tests send
		// through Slate; without it they would test nothing, hence the assertion.
		ASSERT_TRUE(FSlateApplication::Get().RegisterInputPreProcessor(PreProcessor));
	}
	// Every test gets an application of its own, so a pre-processor registered in one does not see
	// the events of the next.
	void TearDown() override { FSlateApplication::Shutdown(); }

	static FSlateApplication& Slate() { return FSlateApplication::Get(); }

	TSharedPtr<FNorvaSettingsCoreInputPreProcessor> PreProcessor;
};

TEST_F(InputPreProcessorTest, SeesEveryKindOfInputAndConsumesNone)
{
	const FInputDeviceId Pad = Connect("XInputInterface", "XboxOneController");
	EXPECT_EQ(Slate().FindInputPreProcessorByDebugName("NorvaSettingsCoreInputDevices"), PreProcessor);

	// False means that nobody handled the event: the pre-processor let it pass, and there is no
	// widget here to take it. The same holds for the other calls in this test.
	EXPECT_FALSE(Slate().ProcessAnalogInputEvent(
		FAnalogInputEvent(EKeys::Gamepad_LeftX, FModifierKeysState(), Pad, false, 0, 0, 0.9f)));
	EXPECT_EQ(Tracker->InputMethod, EMethod::Gamepad);
	EXPECT_EQ(Tracker->DetectedFamily, EFamily::Xbox);

	// Position and last position are equal, so it is the wheel itself and not a movement that
	// brings the pointer back.
	const FPointerEvent Wheel(DefaultDevice, 0, FVector2D(5, 5), FVector2D(5, 5), TSet<FKey>(), EKeys::MouseScrollUp, 1.0f,
		FModifierKeysState());
	EXPECT_FALSE(Slate().ProcessMouseWheelOrGestureEvent(Wheel, nullptr));
	EXPECT_EQ(Tracker->InputMethod, EMethod::KeyboardMouse);
	EXPECT_TRUE(Tracker->bUsingMousePointer);

	const FPointerEvent Gesture(DefaultDevice, FVector2D(5, 5), FVector2D(5, 5), TSet<FKey>(), EGestureEvent::Magnify,
		FVector2D(0.0, 0.5), false, FModifierKeysState());
	// The same wheel event gave KeyboardMouse a moment ago. With a gesture beside it, the gesture
	// decides and the method becomes Touch.
	EXPECT_FALSE(Slate().ProcessMouseWheelOrGestureEvent(Wheel, &Gesture));
	EXPECT_EQ(Tracker->InputMethod, EMethod::Touch);

	EXPECT_FALSE(Slate().ProcessKeyDownEvent(FKeyEvent(EKeys::W, FModifierKeysState(), DefaultDevice, false, 'w', 'W')));
	EXPECT_EQ(Tracker->InputMethod, EMethod::KeyboardMouse);
	EXPECT_FALSE(Tracker->bUsingMousePointer);

	const FPointerEvent Click(DefaultDevice, 0, FVector2D(5, 5), FVector2D(5, 5), TSet<FKey>{EKeys::LeftMouseButton},
		EKeys::LeftMouseButton, 0.0f, FModifierKeysState());
	EXPECT_FALSE(Slate().ProcessMouseButtonDownEvent(Click));
	EXPECT_TRUE(Tracker->bUsingMousePointer);

	// Touch moves and mouse moves enter Slate through the same function. This event and the mouse
	// move after it cover the same 35 pixels, so the different outcomes come from the kind of
	// event and not from the distance.
	const FPointerEvent TouchMove(DefaultDevice, 0, FVector2D(40, 5), FVector2D(5, 5), 1.0f, true);
	EXPECT_FALSE(Slate().ProcessMouseMoveEvent(TouchMove));
	EXPECT_EQ(Tracker->InputMethod, EMethod::Touch);

	const FPointerEvent Move(DefaultDevice, 0, FVector2D(40, 5), FVector2D(5, 5), TSet<FKey>(), FKey(), 0.0f, FModifierKeysState());
	EXPECT_FALSE(Slate().ProcessMouseMoveEvent(Move));
	EXPECT_EQ(Tracker->InputMethod, EMethod::KeyboardMouse);

	const FPointerEvent TouchDown(DefaultDevice, 0, FVector2D(5, 5), FVector2D(5, 5), 1.0f, true);
	EXPECT_FALSE(Slate().ProcessMouseButtonDownEvent(TouchDown));
	EXPECT_EQ(Tracker->InputMethod, EMethod::Touch);

	// Another user's device does not reach this player.
	const FInputDeviceId OtherPad = Connect("XInputInterface", "XboxOneController", SecondUser);
	// The event names no player; the owner is found through the device, which the mapper assigned
	// to the second user.
	Slate().ProcessKeyDownEvent(FKeyEvent(EKeys::Gamepad_FaceButton_Top, FModifierKeysState(), OtherPad, false, 0, 0));
	EXPECT_EQ(Tracker->InputMethod, EMethod::Touch);
}

TEST_F(InputPreProcessorTest, DoesNothingOffTheGameThreadOrWithoutItsTracker)
{
	const FKeyEvent Key(EKeys::Gamepad_FaceButton_Bottom, FModifierKeysState(), DefaultDevice, false, 0, 0);
	// The handler is called directly because Slate's own entry points are meant for the game
	// thread.
	std::thread Worker([&] { PreProcessor->HandleKeyDownEvent(Slate(), Key); });
	// Joining before the checks makes sure the worker has finished, so the tracker is not read
	// while another thread could still touch it.
	Worker.join();
	EXPECT_EQ(Tracker->InputMethod, EMethod::KeyboardMouse);
	EXPECT_EQ(Changes, 0);

	// The pre-processor stays registered with Slate after the fixture lets go of the tracker, so
	// events keep arriving and have to pass through unhandled.
	Tracker.Reset();
	EXPECT_FALSE(Slate().ProcessKeyDownEvent(Key));
	EXPECT_FALSE(Slate().ProcessMouseMoveEvent(
		FPointerEvent(DefaultDevice, 0, FVector2D(40, 5), FVector2D(5, 5), TSet<FKey>(), FKey(), 0.0f, FModifierKeysState())));
}

// ---------------------------------------------------------------------------
// The subsystem of each local player.

class InputDeviceSubsystemTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Slate has to exist before the loop makes the first player, because the player's
		// subsystem registers its pre-processor there.
		FSlateApplication::Create();
		ASSERT_TRUE(Loop.Init());
		FirstPlayer = Loop.GetFirstLocalPlayer();
		ASSERT_TRUE(FirstPlayer);
		Subsystem = UNorvaSettingsCoreInputDeviceSubsystem::Get(FirstPlayer);
		ASSERT_TRUE(Subsystem);
		// Two listeners are compared throughout: this native one hears every change of state,
		// including the pointer flag, while the reflected one below hears changes of method or
		// family.
		Subsystem->OnInputStateChanged.AddLambda([this] { ++StateChanges; });
		// A dynamic delegate does not keep its target alive, so the strong pointer protects the
		// listener from garbage collection.
		Listener.Reset(NewObject<UNorvaSettingsCoreInputMethodListenerForTest>());
		Subsystem->OnInputMethodChanged.AddDynamic(Listener.Get(), &UNorvaSettingsCoreInputMethodListenerForTest::HandleInputMethodChanged);
	}
	void TearDown() override
	{
		// Released while the engine still runs. The loop then ends before Slate does, so that the
		// subsystems can still remove their pre-processors.
		Listener.Reset();
		Loop.Exit();
		FSlateApplication::Shutdown();
	}

	static bool ProcessKey(const FKey& Key, FInputDeviceId Device)
	{
		return FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(Key, FModifierKeysState(), Device, false, 0, 0));
	}
	static void Click()
	{
		FSlateApplication::Get().ProcessMouseButtonDownEvent(FPointerEvent(DefaultDevice, 0, FVector2D(5, 5), FVector2D(5, 5),
			TSet<FKey>{EKeys::LeftMouseButton}, EKeys::LeftMouseButton, 0.0f, FModifierKeysState()));
	}
	const TArray<TPair<EMethod, EFamily>>& Announced() const { return Listener->Calls; }

	FScopedSteamDeck NotSteamDeck{false};
	FEngineLoop Loop;
	ULocalPlayer* FirstPlayer = nullptr;
	UNorvaSettingsCoreInputDeviceSubsystem* Subsystem = nullptr;
	TStrongObjectPtr<UNorvaSettingsCoreInputMethodListenerForTest> Listener;
	int32 StateChanges = 0;
};

// Three steps separate the two events: a pad press and a click reach both of them, a key after the
// click reaches the native one alone.
TEST_F(InputDeviceSubsystemTest, AnnouncesMethodAndFamilyChangesAndPointerChangesApart)
{
	EXPECT_TRUE(FSlateApplication::Get().FindInputPreProcessorByDebugName("NorvaSettingsCoreInputDevices"));
	EXPECT_EQ(Subsystem->GetInputMethod(), EMethod::KeyboardMouse);
	EXPECT_TRUE(Announced().IsEmpty());

	const FInputDeviceId Pad = Connect("XInputInterface", "XboxOneController");
	// The pre-processor consumes nothing: the key goes on to the game's input.
	ProcessKey(EKeys::Gamepad_FaceButton_Bottom, Pad);
	// The key arrived in the player's input, which would not happen if the pre-processor had
	// claimed it.
	EXPECT_TRUE(FirstPlayer->PlayerController->PlayerInput->IsPressed(EKeys::Gamepad_FaceButton_Bottom));
	EXPECT_EQ(Subsystem->GetInputMethod(), EMethod::Gamepad);
	EXPECT_EQ(Subsystem->GetGamepadFamily(), EFamily::Xbox);
	FName InputClassName, HardwareName;
	Subsystem->GetInputDeviceNames(InputClassName, HardwareName);
	EXPECT_EQ(InputClassName, FName("XInputInterface"));
	EXPECT_EQ(HardwareName, FName("XboxOneController"));
	ASSERT_EQ(Announced().Num(), 1);
	EXPECT_EQ(Announced()[0], MakeTuple(EMethod::Gamepad, EFamily::Xbox));
	EXPECT_EQ(StateChanges, 1);

	Click();
	EXPECT_TRUE(Subsystem->IsUsingMousePointer());
	// The click changed the method from Gamepad to KeyboardMouse as well as the pointer flag, so
	// both counts rise by one.
	EXPECT_EQ(Announced().Num(), 2);
	EXPECT_EQ(StateChanges, 2);

	// Keys after the pointer: only the pointer flag changed.
	ProcessKey(EKeys::A, DefaultDevice);
	EXPECT_FALSE(Subsystem->IsUsingMousePointer());
	EXPECT_EQ(Announced().Num(), 2);
	EXPECT_EQ(StateChanges, 3);

	// IgnoreNextMouseMove reaches the tracker.
	Subsystem->IgnoreNextMouseMove();
	EXPECT_TRUE(Subsystem->GetTracker()->bIgnoreNextMouseMove);
}

TEST_F(InputDeviceSubsystemTest, AFamilyOverrideHidesDetectedFamilies)
{
	const FInputDeviceId Xbox = Connect("XInputInterface", "XboxOneController");
	const FInputDeviceId Switch = Connect("GameInputInterface", "Switch Pro Controller");
	ProcessKey(EKeys::Gamepad_FaceButton_Bottom, Xbox);
	ASSERT_EQ(Announced().Num(), 1);

	// The method stays Gamepad; the family that callers see goes from Xbox to PlayStation, and
	// that alone is announced.
	Subsystem->SetGamepadFamilyOverride(EFamily::PlayStation);
	EXPECT_EQ(Subsystem->GetGamepadFamily(), EFamily::PlayStation);
	ASSERT_EQ(Announced().Num(), 2);
	EXPECT_EQ(Announced()[1], MakeTuple(EMethod::Gamepad, EFamily::PlayStation));
	// Key names follow the family in force, so the override changes them although the connected
	// pad is still the same.
	EXPECT_EQ(NorvaSettingsCore::GetKeyDisplayNameForPlayer(EKeys::Gamepad_Special_Left, FirstPlayer).ToString(), "Create");

	ProcessKey(EKeys::Gamepad_FaceButton_Bottom, Switch);
	// Detection goes on underneath the override. What callers see does not change, so nothing is
	// announced.
	EXPECT_EQ(Subsystem->GetDetectedGamepadFamily(), EFamily::Nintendo);
	EXPECT_EQ(Subsystem->GetGamepadFamily(), EFamily::PlayStation);
	EXPECT_EQ(Announced().Num(), 2);

	// An empty optional lifts the override and the family detected meanwhile comes to light, which
	// is a visible change from PlayStation to Nintendo.
	Subsystem->SetGamepadFamilyOverride({});
	EXPECT_EQ(Subsystem->GetGamepadFamily(), EFamily::Nintendo);
	EXPECT_EQ(Announced().Num(), 3);
	// Setting what is already in force announces nothing.
	Subsystem->SetGamepadFamilyOverride(EFamily::Nintendo);
	EXPECT_EQ(Announced().Num(), 3);
}

TEST_F(InputDeviceSubsystemTest, EachPlayerKeepsItsOwnMethod)
{
	FString Error;
	// The last argument asks for no player controller; the subsystem belongs to the local player
	// and does not need one.
	ULocalPlayer* SecondPlayer = Loop.GetGameInstance()->CreateLocalPlayer(1, Error, false);
	ASSERT_TRUE(SecondPlayer) << Error;
	UNorvaSettingsCoreInputDeviceSubsystem* Second = UNorvaSettingsCoreInputDeviceSubsystem::Get(SecondPlayer);
	ASSERT_TRUE(Second);
	// If both players shared a user id, the pad press below would reach both trackers and the test
	// could not tell them apart.
	ASSERT_NE(Second->GetTracker()->UserId, Subsystem->GetTracker()->UserId);

	const FInputDeviceId SecondPad = Connect("XInputInterface", "XboxOneController", Second->GetTracker()->UserId);
	ProcessKey(EKeys::Gamepad_FaceButton_Bottom, SecondPad);
	EXPECT_EQ(Second->GetInputMethod(), EMethod::Gamepad);
	EXPECT_EQ(Subsystem->GetInputMethod(), EMethod::KeyboardMouse);
	// The listener is bound to the first player's subsystem, so its silence shows that the second
	// player's input did not leak across.
	EXPECT_TRUE(Announced().IsEmpty());
}

TEST_F(InputDeviceSubsystemTest, AfterDeinitializeTheAnswersAreTheDefaults)
{
	FString Error;
	ULocalPlayer* SecondPlayer = Loop.GetGameInstance()->CreateLocalPlayer(1, Error, false);
	ASSERT_TRUE(SecondPlayer) << Error;
	// The strong pointer keeps the subsystem alive after its player is removed, so that it can
	// still be questioned.
	const TStrongObjectPtr<UNorvaSettingsCoreInputDeviceSubsystem> Second(UNorvaSettingsCoreInputDeviceSubsystem::Get(SecondPlayer));
	ASSERT_TRUE(Second);
	// Method and family are moved away from their defaults first; otherwise the answers after
	// removal would prove nothing.
	Second->GetTracker()->HandleTouch(Second->GetTracker()->UserId);
	ASSERT_EQ(Second->GetInputMethod(), EMethod::Touch);
	Second->SetGamepadFamilyOverride(EFamily::Xbox);

	// Leaving, the player takes its pre-processor along.
	const int32 PreProcessors = FSlateApplication::Get().GetInputPreProcessors().Num();
	ASSERT_TRUE(Loop.GetGameInstance()->RemoveLocalPlayer(SecondPlayer));
	EXPECT_EQ(FSlateApplication::Get().GetInputPreProcessors().Num(), PreProcessors - 1);

	EXPECT_FALSE(Second->GetTracker());
	EXPECT_EQ(Second->GetInputMethod(), EMethod::KeyboardMouse);
	EXPECT_EQ(Second->GetDetectedGamepadFamily(), EFamily::Generic);
	// The override is held by the subsystem and not by the tracker, so it still applies when the
	// tracker is gone and the detected family is back to Generic.
	EXPECT_EQ(Second->GetGamepadFamily(), EFamily::Xbox);
	EXPECT_FALSE(Second->IsUsingMousePointer());
	// Filled beforehand to show that the call writes the none name to both outputs instead of
	// leaving them alone.
	FName InputClassName("X"), HardwareName("Y");
	Second->GetInputDeviceNames(InputClassName, HardwareName);
	EXPECT_TRUE(InputClassName.IsNone() && HardwareName.IsNone());
	// With no tracker left there is nothing to pass the request to; the call must simply return.
	Second->IgnoreNextMouseMove();
	{
		FScopedSteamDeck SteamDeck(true);
		// The default is worked out at each call and not remembered: the same subsystem answered
		// KeyboardMouse a few lines above.
		EXPECT_EQ(Second->GetInputMethod(), EMethod::Gamepad);
	}
	EXPECT_EQ(UNorvaSettingsCoreInputDeviceSubsystem::Get(nullptr), nullptr);
}

TEST(InputDeviceSubsystemReflection, BlueprintsSeeTheFunctionsAndTheEvent)
{
	// Blueprint assets refer to classes, functions and properties by name, so a rename that
	// compiles in C++ can still break them. These checks pin the names down.
	UClass* Class = UNorvaSettingsCoreInputDeviceSubsystem::StaticClass();
	EXPECT_EQ(Class->GetPathName(), "/Script/NorvaSettingsCore.NorvaSettingsCoreInputDeviceSubsystem");
	for (const char* Name : {"GetInputMethod", "GetGamepadFamily", "GetDetectedGamepadFamily", "GetInputDeviceNames"})
	{
		const UFunction* Function = Class->FindFunctionByName(FName(Name));
		ASSERT_TRUE(Function) << Name;
		EXPECT_TRUE(Function->HasAnyFunctionFlags(FUNC_BlueprintPure)) << Name;
		EXPECT_TRUE(Function->HasAnyFunctionFlags(FUNC_Const)) << Name;
	}
	const UFunction* Ignore = Class->FindFunctionByName(FName("IgnoreNextMouseMove"));
	ASSERT_TRUE(Ignore);
	// The request changes the tracker's state, so it needs an execution pin; as a pure node it
	// would run whenever its output was evaluated.
	EXPECT_TRUE(Ignore->HasAnyFunctionFlags(FUNC_BlueprintCallable));
	EXPECT_FALSE(Ignore->HasAnyFunctionFlags(FUNC_BlueprintPure));
	const FProperty* Event = Class->FindPropertyByName(FName("OnInputMethodChanged"));
	ASSERT_TRUE(Event);
	EXPECT_TRUE(Event->HasAnyPropertyFlags(CPF_BlueprintAssignable));
	EXPECT_EQ(UEnum::GetValueAsString(EMethod::Touch), "ENorvaSettingsCoreInputMethod::Touch");
}

TEST_F(InputDeviceSubsystemTest, NewPlayersCopyTheProjectSettings)
{
	UNorvaSettingsCoreSettings* Settings = GetMutableDefault<UNorvaSettingsCoreSettings>();
	// Real copies, not references, since the default object is overwritten next.
	const TArray<FNorvaSettingsCoreDeviceFamilyName> SavedFamilies = Settings->DeviceFamilies;
	const float SavedThreshold = Settings->GamepadAnalogSwitchThreshold;
	Settings->DeviceFamilies = {{"Acme", true, EFamily::Nintendo}};
	Settings->GamepadAnalogSwitchThreshold = 0.0f;

	FString Error;
	ULocalPlayer* SecondPlayer = Loop.GetGameInstance()->CreateLocalPlayer(1, Error, false);
	// Restored straight after the player is created and before an assertion can leave the test,
	// because every later test reads the same default object.
	Settings->DeviceFamilies = SavedFamilies;
	Settings->GamepadAnalogSwitchThreshold = SavedThreshold;
	ASSERT_TRUE(SecondPlayer) << Error;

	const TSharedPtr<FNorvaSettingsCoreInputMethodTracker> Tracker =
		UNorvaSettingsCoreInputDeviceSubsystem::Get(SecondPlayer)->GetTracker();
	// The stored 0.0 arrives as 0.05, so the tracker is given the limited value and not the raw
	// property.
	EXPECT_EQ(Tracker->AnalogSwitchThreshold, 0.05f);
	ASSERT_EQ(Tracker->DeviceFamilies.Num(), 1);
	// Players made earlier keep what they copied.
	EXPECT_EQ(Subsystem->GetTracker()->AnalogSwitchThreshold, 0.5f);
	// The first player's tracker was made in SetUp with the fifteen default rows, and changing the
	// settings afterwards does not reach it.
	EXPECT_EQ(Subsystem->GetTracker()->DeviceFamilies.Num(), 15);
}
} // namespace
