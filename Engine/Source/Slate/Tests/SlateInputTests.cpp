/*
 * Sends made-up key, pointer, wheel and motion events through a running FSlateApplication and
 * checks which input pre-processors see them, in what order, and what the application reports
 * afterwards. The fixture creates the application before a test and shuts it down after it, and
 * the processors it makes append to its one log, so comparing that list checks order across
 * processors as well as delivery. Other tests push messages through the Windows platform
 * application, or build event objects directly and read back what they carry. The lifetime test
 * has to start with no application running.
 */
#include "Framework/Application/SlateApplication.h"
#include "HAL/PlatformKeyboardLayout.h"
#include "HAL/PlatformTime.h"
#include "Windows/WindowsApplication.h"

#include <gtest/gtest.h>

namespace
{
/** Records what it sees in a shared log; consumes key downs when told to. */
class FTestProcessor : public IInputProcessor
{
public:
	// InLog is kept by reference, so the log must outlive the processor.
	FTestProcessor(FString InName, TArray<FString>& InLog) : Name(std::move(InName)), Log(InLog) {}

	void Tick(const float, FSlateApplication&, TSharedRef<ICursor> Cursor) override
	{
		Log.push_back(Name + ":tick@" + std::to_string(int(Cursor->GetPosition().X)));
	}
	bool HandleKeyDownEvent(FSlateApplication&, const FKeyEvent& Event) override
	{
		// Logged before the callback runs, so the entry is there even when the callback
		// unregisters processors or shuts the application down.
		Log.push_back(Name + ":" + Event.GetKey().ToString());
		if (OnKeyDown)
		{
			OnKeyDown();
		}
		// This reads a member after OnKeyDown, which may have dropped the test's last pointer to
		// this object. The caller must therefore hold its own reference until the call returns.
		return bConsumeKeys;
	}
	bool HandleMouseWheelOrGestureEvent(FSlateApplication&, const FPointerEvent&, const FPointerEvent* Gesture) override
	{
		// A non-null Gesture is what tells a gesture from a plain wheel turn; returning false
		// leaves the event unhandled here.
		Log.push_back(Name + (Gesture ? ":gesture" : ":wheel"));
		return false;
	}
	const TCHAR* GetDebugName() const override { return Name.c_str(); }

	FString Name;
	TArray<FString>& Log;
	bool bConsumeKeys = false;
	// Optional; runs in the middle of event dispatch, which lets a test change registrations while
	// the chain is being walked.
	TFunction<void()> OnKeyDown;
};

class SlateInputTest : public ::testing::Test
{
protected:
	void SetUp() override { FSlateApplication::Create(); }
	// Also runs after a test that has already shut the application down, so it relies on a second
	// Shutdown being harmless.
	void TearDown() override { FSlateApplication::Shutdown(); }

	TSharedPtr<FTestProcessor> Make(const char* Name) { return std::make_shared<FTestProcessor>(Name, Log); }
	static FKeyEvent KeyDown(const FKey& Key)
	{
		return FKeyEvent(Key, FModifierKeysState(), IPlatformInputDeviceMapper::Get().GetDefaultInputDevice(), false, 0, 0);
	}

	TArray<FString> Log;
};

TEST_F(SlateInputTest, PreProcessorsRunByTypeThenIndexAndAConsumedEventStops)
{
	FSlateApplication& Slate = FSlateApplication::Get();
	auto GameA = Make("GameA"), GameB = Make("GameB"), GameFirst = Make("GameFirst"), Engine = Make("Engine"),
		 Editor = Make("Editor");
	EXPECT_TRUE(Slate.RegisterInputPreProcessor(GameA));
	EXPECT_TRUE(Slate.RegisterInputPreProcessor(GameB, EInputPreProcessorType::Game));
	// Index 0 without a type goes to the front of the Game entries, ahead of GameA, which was
	// registered earlier.
	EXPECT_TRUE(Slate.RegisterInputPreProcessor(GameFirst, 0));
	// Index 5 lies past the end of the still empty Engine group. Registration must succeed all the
	// same, and the entry runs in its type's place.
	EXPECT_TRUE(Slate.RegisterInputPreProcessor(Engine, EInputPreProcessorType::Engine, 5));
	EXPECT_TRUE(Slate.RegisterInputPreProcessor(Editor, EInputPreProcessorType::Editor));
	EXPECT_FALSE(Slate.RegisterInputPreProcessor(GameA, EInputPreProcessorType::Engine)); // once only
	EXPECT_FALSE(Slate.RegisterInputPreProcessor(nullptr));

	EXPECT_FALSE(Slate.ProcessKeyDownEvent(KeyDown(EKeys::A)));
	EXPECT_EQ(Log, (TArray<FString>{"Engine:A", "Editor:A", "GameFirst:A", "GameA:A", "GameB:A"}));

	GameFirst->bConsumeKeys = true;
	Log.clear();
	EXPECT_TRUE(Slate.ProcessKeyDownEvent(KeyDown(EKeys::B)));
	// The consuming processor still logs the key itself; GameA and GameB, which come after it, see
	// nothing.
	EXPECT_EQ(Log, (TArray<FString>{"Engine:B", "Editor:B", "GameFirst:B"}));

	// The index counts within the type, not along the whole chain: GameA is fourth to run, but
	// second among the Game entries after GameFirst.
	EXPECT_EQ(Slate.FindInputPreProcessor(GameA), 1);
	EXPECT_EQ(Slate.FindInputPreProcessor(GameA, EInputPreProcessorType::Engine), INDEX_NONE);
	EXPECT_EQ(Slate.FindInputPreProcessorByDebugName("GameB"), GameB);
	EXPECT_EQ(Slate.FindInputPreProcessorByDebugName("Nobody"), nullptr);

	Slate.UnregisterInputPreProcessor(GameFirst);
	EXPECT_EQ(Slate.FindInputPreProcessor(GameFirst), INDEX_NONE);
	Log.clear();
	// GameFirst still has bConsumeKeys set, but it is no longer registered, so the event runs
	// through the remaining four and ends unhandled.
	EXPECT_FALSE(Slate.ProcessKeyDownEvent(KeyDown(EKeys::C)));
	EXPECT_EQ(Log.size(), 4u);
}

TEST_F(SlateInputTest, RegistrationKeysOrderPreGameBeforeGameAndHigherPrioritiesFirst)
{
	FSlateApplication& Slate = FSlateApplication::Get();
	auto Game = Make("Game"), Engine = Make("Engine"), Low = Make("Low"), Zero = Make("Zero"), LaterZero = Make("LaterZero"),
		 High = Make("High"), ByIndex = Make("ByIndex");
	EXPECT_TRUE(Slate.RegisterInputPreProcessor(Game));
	EXPECT_TRUE(Slate.RegisterInputPreProcessor(Engine, FInputPreprocessorRegistrationKey(EInputPreProcessorType::Engine)));
	EXPECT_TRUE(Slate.RegisterInputPreProcessor(Low, FInputPreprocessorRegistrationKey(EInputPreProcessorType::PreGame, -5)));
	EXPECT_TRUE(Slate.RegisterInputPreProcessor(Zero, FInputPreprocessorRegistrationKey(EInputPreProcessorType::PreGame, 0)));
	EXPECT_TRUE(Slate.RegisterInputPreProcessor(LaterZero, FInputPreprocessorRegistrationKey(EInputPreProcessorType::PreGame, 0)));
	EXPECT_TRUE(Slate.RegisterInputPreProcessor(High, FInputPreprocessorRegistrationKey(EInputPreProcessorType::PreGame, 10)));
	// An entry added by index counts as priority 0.
	EXPECT_TRUE(Slate.RegisterInputPreProcessor(ByIndex, EInputPreProcessorType::PreGame, 0));
	// Zero is already registered as PreGame. Asking for another type does not make it a new
	// registration.
	EXPECT_FALSE(Slate.RegisterInputPreProcessor(Zero, FInputPreprocessorRegistrationKey(EInputPreProcessorType::Game))) << "once only";
	EXPECT_FALSE(Slate.RegisterInputPreProcessor(nullptr, FInputPreprocessorRegistrationKey(EInputPreProcessorType::PreGame)));

	EXPECT_FALSE(Slate.ProcessKeyDownEvent(KeyDown(EKeys::A)));
	// Within PreGame, ByIndex leads because it was inserted at position 0, even though High has
	// priority 10. The others go by falling priority, and the two zeros keep their order of
	// registration.
	EXPECT_EQ(Log, (TArray<FString>{"Engine:A", "ByIndex:A", "High:A", "Zero:A", "LaterZero:A", "Low:A", "Game:A"}));

	// Removing one keeps the priorities of the rest with them.
	Slate.UnregisterInputPreProcessor(ByIndex);
	auto Middle = Make("Middle");
	EXPECT_TRUE(Slate.RegisterInputPreProcessor(Middle, FInputPreprocessorRegistrationKey(EInputPreProcessorType::PreGame, 1)));
	// With ByIndex gone the group is High 10, Zero 0, LaterZero 0, Low -5. Priority 1 fits right
	// after High, at index 1, which pushes Low from 3 to 4.
	EXPECT_EQ(Slate.FindInputPreProcessor(Middle, EInputPreProcessorType::PreGame), 1);
	EXPECT_EQ(Slate.FindInputPreProcessor(Low, EInputPreProcessorType::PreGame), 4);
}

TEST_F(SlateInputTest, UnregisteringWhileProcessingIsSafe)
{
	FSlateApplication& Slate = FSlateApplication::Get();
	auto First = Make("First"), Second = Make("Second"), Third = Make("Third");
	IInputProcessor* RawSecond = Second.get();
	Slate.RegisterInputPreProcessor(First);
	Slate.RegisterInputPreProcessor(Second);
	Slate.RegisterInputPreProcessor(Third);
	TSharedPtr<FTestProcessor> Late = Make("Late");

	// The first removes itself (its last owner lets go) and the second, and adds one.
	First->OnKeyDown = [&] {
		// Must come before the reset below, which empties the pointer passed here.
		Slate.UnregisterInputPreProcessor(First);
		Slate.UnregisterInputPreProcessor(Second);
		Slate.RegisterInputPreProcessor(Late);
		// Last on purpose: the running lambda is stored inside First, so from here on only the
		// dispatcher's own reference keeps it alive.
		First.reset();
	};
	EXPECT_FALSE(Slate.ProcessKeyDownEvent(KeyDown(EKeys::Q)));
	// Second is skipped although it was still due when the event began, and Late, added during the
	// event, has to wait for the next key.
	EXPECT_EQ(Log, (TArray<FString>{"First:Q", "Third:Q"}));
	EXPECT_EQ(Slate.FindInputPreProcessorByDebugName("Second"), nullptr);
	// Unregistering ends only the application's use of Second; the test's own pointer keeps the
	// object.
	EXPECT_EQ(Second.get(), RawSecond);

	Log.clear();
	Slate.ProcessKeyDownEvent(KeyDown(EKeys::W));
	EXPECT_EQ(Log, (TArray<FString>{"Third:W", "Late:W"}));

	// Shutting Slate down from a handler ends the chain without harm.
	Third->OnKeyDown = [] { FSlateApplication::Shutdown(); };
	Log.clear();
	EXPECT_FALSE(Slate.ProcessKeyDownEvent(KeyDown(EKeys::E)));
	// Late is registered after Third, so its absence shows that the chain stopped at the shutdown.
	EXPECT_EQ(Log, (TArray<FString>{"Third:E"}));
	// Asked through the static function, because the Slate reference no longer refers to a live
	// application.
	EXPECT_FALSE(FSlateApplication::IsInitialized());
}

TEST_F(SlateInputTest, WheelGestureAndTickReachPreProcessors)
{
	FSlateApplication& Slate = FSlateApplication::Get();
	auto Watcher = Make("Watcher");
	Slate.RegisterInputPreProcessor(Watcher);
	const FPointerEvent Wheel(IPlatformInputDeviceMapper::Get().GetDefaultInputDevice(), 0, FVector2D(5, 5),
		FVector2D(5, 5), TSet<FKey>(), EKeys::MouseWheelAxis, -1.0f, FModifierKeysState());
	const FPointerEvent Pinch(INPUTDEVICEID_NONE, FVector2D(5, 5), FVector2D(5, 5), TSet<FKey>(), EGestureEvent::Magnify,
		FVector2D(0.0, 0.25), false, FModifierKeysState());
	EXPECT_FALSE(Slate.ProcessMouseWheelOrGestureEvent(Wheel, nullptr));
	// The same wheel event as before; only the second argument makes it a gesture.
	EXPECT_FALSE(Slate.ProcessMouseWheelOrGestureEvent(Wheel, &Pinch));
	// Tick hands the processors the platform's cursor, so the X set here turns up in the log as
	// "tick@42".
	FSlateApplication::GetPlatformApplication()->Cursor->SetPosition(42, 7);
	Slate.Tick(0.016f);
	EXPECT_EQ(Log, (TArray<FString>{"Watcher:wheel", "Watcher:gesture", "Watcher:tick@42"}));
	// Events no pre-processor handles, with none registered for them, are not handled.
	EXPECT_FALSE(Slate.ProcessMouseMoveEvent(Wheel));
	EXPECT_FALSE(Slate.ProcessAnalogInputEvent(FAnalogInputEvent()));
}

TEST_F(SlateInputTest, PlatformApplicationCarriesTheWindowsMessageHook)
{
	// Returns false so that it only watches: the messages remain unhandled by this hook.
	struct FHandler : IWindowsMessageHandler
	{
		TArray<uint32> Messages;
		bool ProcessMessage(HWND, uint32 Msg, WPARAM, LPARAM, int32&) override
		{
			Messages.push_back(Msg);
			return false;
		}
	} Handler;

	// static_pointer_cast makes no run-time type check, so the test rests on the platform
	// application being an FWindowsApplication; the assertion below catches only null.
	auto Windows = std::static_pointer_cast<FWindowsApplication>(FSlateApplication::GetPlatformApplication());
	ASSERT_NE(Windows, nullptr);
	Windows->AddMessageHandler(Handler);
	IPlatformKeyboardLayout::Get().SetKeyboardLayoutSetting("de");
	IPlatformKeyboardLayout::Get().SetKeyboardLayoutSetting("us");
	EXPECT_EQ(Handler.Messages, (TArray<uint32>{WM_INPUTLANGCHANGE, WM_INPUTLANGCHANGE}));

	TArray<bool> Activations;
	// The lambda captures a local by reference, and the application outlives this test body, so
	// the handle is kept to remove the binding before Activations goes away.
	const FDelegateHandle ActivationHandle =
		FSlateApplication::Get().OnApplicationActivationStateChanged().AddLambda([&](bool bActive) { Activations.push_back(bActive); });
	EXPECT_TRUE(FSlateApplication::Get().IsActive());
	// For WM_ACTIVATEAPP a wParam of 0 means the application is being deactivated, and a nonzero
	// one that it is being activated.
	Windows->ProcessMessage(nullptr, WM_ACTIVATEAPP, 0, 0);
	EXPECT_FALSE(FSlateApplication::Get().IsActive());
	Windows->ProcessMessage(nullptr, WM_ACTIVATEAPP, 0, 0); // no change: no event
	Windows->ProcessMessage(nullptr, WM_ACTIVATEAPP, 1, 0);
	EXPECT_TRUE(FSlateApplication::Get().IsActive());
	// Three messages but two events: the repeated deactivation adds no entry.
	EXPECT_EQ(Activations, (TArray<bool>{false, true}));
	FSlateApplication::Get().OnApplicationActivationStateChanged().Remove(ActivationHandle);
	// Handler is a local that dies before TearDown shuts the application down, so it has to be
	// taken off the list here.
	Windows->RemoveMessageHandler(Handler);

	EXPECT_FALSE(FSlateApplication::Get().IsFakingTouchEvents());
	FSlateApplication::Get().SetGameIsFakingTouchEvents(true);
	EXPECT_TRUE(FSlateApplication::Get().IsFakingTouchEvents());
}

// Uses no fixture, because it checks the state before the first Create. Any test run earlier in
// the same process must have shut its application down.
TEST(SlateLifetimeTest, CreateShutdownAndGetPlatformApplication)
{
	EXPECT_FALSE(FSlateApplication::IsInitialized());
	EXPECT_EQ(FSlateApplication::GetPlatformApplication(), nullptr);
	FSlateApplication::Create();
	ASSERT_TRUE(FSlateApplication::IsInitialized());
	FSlateApplication* First = &FSlateApplication::Get();
	FSlateApplication::Create(); // while running: the running one stays
	EXPECT_EQ(&FSlateApplication::Get(), First);
	FSlateApplication::Shutdown();
	EXPECT_FALSE(FSlateApplication::IsInitialized());
	FSlateApplication::Shutdown(); // twice is harmless
}

TEST(InputEventTest, PointerAndKeyEventsCarryTheirFacts)
{
	IPlatformInputDeviceMapper& Mapper = IPlatformInputDeviceMapper::Get();
	const FPlatformUserId SecondUser = Mapper.AllocateNewUserId();
	const FInputDeviceId Pad = Mapper.ConnectInputDevice(SecondUser);

	// No platform user is passed in: the event's user follows from the device, which the mapper
	// has tied to SecondUser. The user index is separate and comes from the final argument.
	const FKeyEvent PadKey(EKeys::Gamepad_FaceButton_Bottom, FModifierKeysState(), Pad, false, 0, 0, 1);
	EXPECT_EQ(PadKey.GetInputDeviceId(), Pad);
	EXPECT_EQ(PadKey.GetPlatformUserId(), SecondUser);
	EXPECT_EQ(PadKey.GetUserIndex(), 1u);
	// Built without a device, so both the device and the user read as none. Of the nine modifier
	// flags, the first is left shift, the sixth right alt and the ninth caps lock.
	const FKeyEvent NoDevice(EKeys::A, FModifierKeysState(true, false, false, false, false, true, false, false, true), 0,
		true, 'A', 'A');
	EXPECT_EQ(NoDevice.GetInputDeviceId(), INPUTDEVICEID_NONE);
	EXPECT_EQ(NoDevice.GetPlatformUserId(), PLATFORMUSERID_NONE);
	EXPECT_TRUE(NoDevice.IsShiftDown());
	EXPECT_TRUE(NoDevice.IsRightAltDown());
	EXPECT_FALSE(NoDevice.IsControlDown());
	EXPECT_TRUE(NoDevice.AreCapsLocked());
	EXPECT_TRUE(NoDevice.IsRepeat());
	EXPECT_EQ(NoDevice.GetCharacter(), uint32('A'));

	const FAnalogInputEvent Stick(EKeys::Gamepad_LeftX, FModifierKeysState(), Pad, false, 0, 0, -0.75f);
	EXPECT_FLOAT_EQ(Stick.GetAnalogValue(), -0.75f);

	// The delta is derived from the two positions: (13, 4) minus (10, 0) gives (3, 4).
	const FPointerEvent Move(Mapper.GetDefaultInputDevice(), 0, FVector2D(13, 4), FVector2D(10, 0),
		TSet<FKey>{EKeys::RightMouseButton}, EKeys::Invalid, 0.0f, FModifierKeysState());
	EXPECT_EQ(Move.GetCursorDelta(), FVector2D(3, 4));
	EXPECT_TRUE(Move.IsMouseButtonDown(EKeys::RightMouseButton));
	EXPECT_FALSE(Move.IsTouchEvent());
	// Both positions are equal, so the delta of (2, 0) can only come from the explicit argument,
	// as with raw mouse movement while the cursor stands still.
	const FPointerEvent Raw(0u, 0u, FVector2D(10, 10), FVector2D(10, 10), FVector2D(2, 0), TSet<FKey>(), FModifierKeysState());
	EXPECT_EQ(Raw.GetCursorDelta(), FVector2D(2, 0));
	// No button is named, yet a touch that is down reads as the left mouse button, so code written
	// for the mouse can handle it.
	const FPointerEvent Touch(0u, 2u, FVector2D(1, 1), FVector2D(0, 0), 1.0f, true);
	EXPECT_TRUE(Touch.IsTouchEvent());
	EXPECT_EQ(Touch.GetPointerIndex(), 2u);
	EXPECT_EQ(Touch.GetEffectingButton(), EKeys::LeftMouseButton);
	EXPECT_TRUE(Touch.IsMouseButtonDown(EKeys::LeftMouseButton));
	const FPointerEvent Wheel(0u, 0u, FVector2D(), FVector2D(), TSet<FKey>(), EKeys::MouseWheelAxis, 2.0f, FModifierKeysState());
	EXPECT_FLOAT_EQ(Wheel.GetWheelDelta(), 2.0f);
	EXPECT_EQ(Wheel.GetGestureType(), EGestureEvent::None);

	// The mapper is shared and outlives this test, so the device connected above is disconnected
	// again.
	Mapper.DisconnectInputDevice(Pad);
}
} // namespace

TEST_F(SlateInputTest, UserInputSetsTheLastInteractionTimeAndMotionDoesNot)
{
	// Time moves only when the test advances it, which allows exact comparisons below.
	FScopedTestClock Clock(500.0);
	FSlateApplication& App = FSlateApplication::Get();
	EXPECT_EQ(App.GetLastUserInteractionTime(), 0.0);
	App.ProcessKeyDownEvent(KeyDown(EKeys::A));
	EXPECT_EQ(App.GetLastUserInteractionTime(), 500.0);

	Clock.Advance(2.0);
	App.ProcessMotionDetectedEvent(FMotionEvent(0, FVector(3.0, 0.0, 0.0), FVector::ZeroVector, FVector(0.0, 0.0, -1.0), FVector::ZeroVector));
	EXPECT_EQ(App.GetLastUserInteractionTime(), 500.0) << "a device's motion is not a user's input";

	Clock.Advance(1.0);
	App.ProcessMouseMoveEvent(FPointerEvent(IPlatformInputDeviceMapper::Get().GetDefaultInputDevice(), 0, FVector2D(4, 4), FVector2D(0, 0), TSet<FKey>(),
		FKey(), 0.0f, FModifierKeysState()));
	// 500 + 2 + 1: the move records the time at which it arrives, including the two seconds that
	// passed before the motion event.
	EXPECT_EQ(App.GetLastUserInteractionTime(), 503.0);
}
