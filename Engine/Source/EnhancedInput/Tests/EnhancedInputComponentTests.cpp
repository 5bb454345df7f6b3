// Enhanced Input on actors: the controller's input component is the Input
// config's Enhanced Input component; its bindings fire for the trigger
// events of keys pressed through Slate (no widget holds focus, so the game
// viewport hands them to the player), in stack order, and go by handle.
// Keys held when a context comes in count only after they are released.

#include "EnhancedInputComponent.h"
#include "EnhancedInputTestFixture.h"
#include "EnhancedInputTestTypes.h"

#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/PlayerController.h"
#include "InputTriggers.h"

namespace
{
// Each test starts with the engine running, Jump on the space bar with no trigger of its own, and
// Charge on E behind a 0.25 s hold, both in one context at priority 0. Handlers write to Log, and
// a test takes the log after a frame to see what fired and in what order.
class FEnhancedInputComponentTest : public FEnhancedInputTest
{
protected:
	void SetUp() override
	{
		// The base SetUp has to come first: it puts the project config in place and creates Slate,
		// and StartEngine needs both.
		FEnhancedInputTest::SetUp();
		StartEngine();
		Controller = Player()->GetPlayerController(nullptr);
		ASSERT_NE(Controller, nullptr);
		// The cast gives null if the controller made a component of another class, so the assert
		// below proves the config was read.
		Component = Cast<UEnhancedInputComponent>(Controller->InputComponent);
		ASSERT_NE(Component, nullptr) << "the Input config's component class";
		Jump = MakeAction("Jump");
		Charge = MakeAction("Charge");
		Context = MakeContext("OnFoot");
		Context->MapKey(Jump, EKeys::SpaceBar);
		UInputTriggerHold* Hold = NewObject<UInputTriggerHold>(Context);
		// Frames last 0.1 s by default, so the hold is reached in the third held frame (0.3 s);
		// two frames (0.2 s) fall short of it.
		Hold->HoldTimeThreshold = 0.25f;
		Context->MapKey(Charge, EKeys::E).Triggers.push_back(Hold);
		Subsystem()->AddMappingContext(Context, 0);
	}

	/** Records each event of the action as "<tag>:<event>". */
	void RecordEvents(const UInputAction* Action, const char* Tag, UEnhancedInputComponent* On = nullptr)
	{
		// One binding for each of the five events, so a frame in which an action both starts and
		// triggers makes two log entries. The lambda keeps Tag as a pointer, so the text has to
		// outlive the binding; the callers pass literals.
		for (ETriggerEvent Event : {ETriggerEvent::Started, ETriggerEvent::Ongoing, ETriggerEvent::Triggered, ETriggerEvent::Completed,
				 ETriggerEvent::Canceled})
		{
			(On ? On : Component)->BindActionInstanceLambda(Action, Event, [this, Tag, Event](const FInputActionInstance& Instance) {
				// Indexed by the position of the event's bit, so the order has to follow the
				// enum's bits and not the list above.
				static const char* Names[] = {"Triggered", "Started", "Ongoing", "Canceled", "Completed"};
				int32 Bit = 0;
				// Looks for the one bit that is set: for Ongoing the loop stops at Bit 2, and
				// Names[2] is "Ongoing". It needs an event with exactly one bit, which holds for
				// the five bound here; None would match no shift.
				while ((1 << Bit) != int32(Event))
				{
					++Bit;
				}
				Log.push_back(FString(Tag) + ":" + Names[Bit]);
				// Asks whether the event is among those of the frame, not whether it is the main
				// one: in the first frame of a press GetTriggerEvent gives Triggered although
				// Started is raised too.
				EXPECT_TRUE(Instance.HasTriggerEvent(Event));
			});
		}
	}
	// Empties the log as it returns it, so each check sees only what happened since the last one.
	TArray<FString> TakeLog() { return std::exchange(Log, {}); }

	APlayerController* Controller = nullptr;
	UEnhancedInputComponent* Component = nullptr;
	UInputAction* Jump = nullptr;
	UInputAction* Charge = nullptr;
	UInputMappingContext* Context = nullptr;
	TArray<FString> Log;
};
} // namespace

TEST_F(FEnhancedInputComponentTest, BindingsFireForEachTriggerEventOfKeysFromSlate)
{
	ASSERT_FALSE(FSlateApplication::Get().GetUserFocusedWidget(0)) << "no widget holds focus: keys go to the game viewport";
	RecordEvents(Jump, "Jump");
	RecordEvents(Charge, "Charge");

	Press(EKeys::SpaceBar);
	// The press alone runs no handler; bindings are called while the frame is processed. With no
	// trigger on the mapping, Jump starts and triggers in the same frame.
	Frame();
	EXPECT_EQ(TakeLog(), (TArray<FString>{"Jump:Started", "Jump:Triggered"}));
	EXPECT_TRUE(Controller->IsInputKeyDown(EKeys::SpaceBar));
	// The key is still down with no new Slate event, and Triggered alone repeats for each held
	// frame.
	Frame();
	EXPECT_EQ(TakeLog(), (TArray<FString>{"Jump:Triggered"}));
	Release(EKeys::SpaceBar);
	Frame();
	EXPECT_EQ(TakeLog(), (TArray<FString>{"Jump:Completed"}));
	EXPECT_FALSE(Controller->IsInputKeyDown(EKeys::SpaceBar));
	Frame();
	EXPECT_TRUE(TakeLog().IsEmpty());

	// A hold let go before its time: started, ongoing, cancelled.
	Press(EKeys::E);
	// Held 0.1 s in this frame (Started) and 0.2 s in the next (Ongoing). The release comes before
	// 0.25 s, so the third frame cancels; Completed is kept for an action that did trigger.
	Frame();
	Frame();
	Release(EKeys::E);
	Frame();
	EXPECT_EQ(TakeLog(), (TArray<FString>{"Charge:Started", "Charge:Ongoing", "Charge:Canceled"}));
	EXPECT_FALSE(Input()->GetActionValue(Charge).GetBool());
}

TEST_F(FEnhancedInputComponentTest, MemberHandlersTakeNothingTheValueOrTheInstanceAndDieWithTheirObject)
{
	UInputAction* Throttle = MakeAction("Throttle", EInputActionValueType::Axis1D);
	Context->MapKey(Throttle, EKeys::Gamepad_RightTriggerAxis);
	// SetUp has applied this context already; adding it again has the player's mappings rebuilt
	// with the throttle key in them.
	Subsystem()->AddMappingContext(Context, 0);
	UTestInputListener* Listener = NewObject<UTestInputListener>();
	// The three handlers differ in signature, and BindAction picks how to call each from the
	// member pointer's type.
	Component->BindAction(Jump, ETriggerEvent::Started, Listener, &UTestInputListener::OnPlain);
	Component->BindAction(Throttle, ETriggerEvent::Triggered, Listener, &UTestInputListener::OnValue);
	Component->BindAction(Jump, ETriggerEvent::Completed, Listener, &UTestInputListener::OnInstance);

	Press(EKeys::SpaceBar);
	Axis(EKeys::Gamepad_RightTriggerAxis, 0.5f);
	Frame();
	EXPECT_EQ(Listener->Calls, (TArray<FString>{"Plain", "Value 0.50"}));
	EXPECT_FLOAT_EQ(Input()->GetRawKeyValue(EKeys::Gamepad_RightTriggerAxis), 0.5f);
	Release(EKeys::SpaceBar);
	Axis(EKeys::Gamepad_RightTriggerAxis, 0.0f);
	Frame();
	// The throttle is back at zero and so no longer triggers, which leaves the Completed handler
	// of Jump as the last to write.
	EXPECT_EQ(Listener->Calls.Last(), FString::Printf("Instance %d", int32(ETriggerEvent::Completed)));

	Listener->Calls.Reset();
	// Marking makes the object count as dead without freeing its memory, so Calls can still be
	// read below.
	Listener->MarkAsGarbage();
	Press(EKeys::SpaceBar);
	Frame();
	EXPECT_TRUE(Listener->Calls.IsEmpty()) << "a handler whose object died does nothing";
	// Bindings of a dead object are skipped, not dropped: all three stay in the list until they
	// are cleared.
	EXPECT_EQ(Component->GetActionEventBindings().Num(), 3);
	Component->ClearBindingsForObject(Listener);
	EXPECT_TRUE(Component->GetActionEventBindings().IsEmpty());
}

TEST_F(FEnhancedInputComponentTest, HandlesRemoveOneBindingAndTheStackRunsTopFirst)
{
	const uint32 First = Component->BindActionInstanceLambda(Jump, ETriggerEvent::Started, [this](const FInputActionInstance&) { Log.push_back("First"); }).GetHandle();
	const uint32 Second = Component->BindActionInstanceLambda(Jump, ETriggerEvent::Started, [this](const FInputActionInstance&) { Log.push_back("Second"); }).GetHandle();
	// Zero is not a handle of a binding, so it can stand for "none yet".
	EXPECT_NE(First, 0u);
	EXPECT_NE(First, Second);

	// A component pushed on the controller runs above the controller's own.
	UEnhancedInputComponent* Pushed = NewObject<UEnhancedInputComponent>(Controller);
	Pushed->BindActionInstanceLambda(Jump, ETriggerEvent::Started, [this](const FInputActionInstance&) { Log.push_back("Pushed"); });
	Controller->PushInputComponent(Pushed);
	Press(EKeys::SpaceBar);
	Frame();
	// The pushed component comes first although it was bound last; within one component the
	// bindings run in the order they were made.
	EXPECT_EQ(TakeLog(), (TArray<FString>{"Pushed", "First", "Second"}));
	// The handlers listen to Started, which needs a fresh press, so the key is let go for a frame
	// before it is pressed again.
	Release(EKeys::SpaceBar);
	Frame();

	EXPECT_TRUE(Component->RemoveBindingByHandle(First));
	// A handle is used up once its binding is gone, so a second removal reports false.
	EXPECT_FALSE(Component->RemoveBindingByHandle(First));
	// The failed call must also leave Second bound on its own component; the last check of this
	// test relies on it.
	EXPECT_FALSE(Pushed->RemoveBindingByHandle(Second)) << "a handle belongs to its component";
	Pushed->bBlockInput = true;
	Press(EKeys::SpaceBar);
	Frame();
	EXPECT_EQ(TakeLog(), (TArray<FString>{"Pushed"})) << "a blocking component keeps input from those below";
	Release(EKeys::SpaceBar);
	Frame();

	EXPECT_TRUE(Controller->PopInputComponent(Pushed));
	// Popping a component that is no longer on the stack reports false.
	EXPECT_FALSE(Controller->PopInputComponent(Pushed));
	Press(EKeys::SpaceBar);
	Frame();
	EXPECT_EQ(TakeLog(), (TArray<FString>{"Second"}));
}

TEST_F(FEnhancedInputComponentTest, AHandlerThatRemovesALaterBindingStopsItThisFrame)
{
	uint32 Later = 0;
	// Captures by reference because Later gets its handle only after this lambda is bound; by the
	// time the key is pressed it holds the real one.
	Component->BindActionInstanceLambda(Jump, ETriggerEvent::Started, [&](const FInputActionInstance&) {
		Log.push_back("Early");
		Component->RemoveBindingByHandle(Later);
	});
	Later = Component->BindActionInstanceLambda(Jump, ETriggerEvent::Started, [this](const FInputActionInstance&) { Log.push_back("Later"); }).GetHandle();
	Press(EKeys::SpaceBar);
	Frame();
	// The removal happens while the component is going through the bindings for this very event,
	// so it has to be allowed there and to take effect before the next call.
	EXPECT_EQ(TakeLog(), (TArray<FString>{"Early"}));
}

TEST_F(FEnhancedInputComponentTest, KeysHeldWhenAContextComesInCountOnlyAfterTheyAreReleased)
{
	UInputAction* Run = MakeAction("Run");
	UInputMappingContext* Running = MakeContext("Running");
	Running->MapKey(Run, EKeys::LeftShift);
	RecordEvents(Run, "Run");
	Press(EKeys::LeftShift);
	// This frame makes the key one that is already down when the context arrives.
	Frame();

	Subsystem()->AddMappingContext(Running, 1); // ignores pressed keys by default
	// Two frames, to show that the key is ignored for as long as it is held and not just in the
	// first frame.
	Frame();
	Frame();
	EXPECT_TRUE(TakeLog().IsEmpty());
	EXPECT_FALSE(Input()->GetActionValue(Run).GetBool());
	Release(EKeys::LeftShift);
	// The frame between release and press lets the release be seen, which ends the ignoring; the
	// next press then counts as a new one.
	Frame();
	Press(EKeys::LeftShift);
	Frame();
	EXPECT_EQ(TakeLog(), (TArray<FString>{"Run:Started", "Run:Triggered"}));

	// A context change while it is held keeps a mapping that was there going.
	Subsystem()->AddMappingContext(MakeContext("Other"), 2);
	Frame();
	// No second Started: the action goes on from its state although the mappings were made again.
	EXPECT_EQ(TakeLog(), (TArray<FString>{"Run:Triggered"}));
	Release(EKeys::LeftShift);
	Frame();
	// Drops the Completed of this release so that it does not turn up in the last check.
	TakeLog();

	// Told not to ignore them, a held key acts at once.
	Subsystem()->RemoveMappingContext(Running);
	Press(EKeys::LeftShift);
	// Run has no mapping in this frame, so the held key must log nothing; the check below covers
	// this frame as well.
	Frame();
	FModifyContextOptions Options;
	Options.bIgnoreAllPressedKeysUntilRelease = false;
	Subsystem()->AddMappingContext(Running, 1, Options);
	Frame();
	EXPECT_EQ(TakeLog(), (TArray<FString>{"Run:Started", "Run:Triggered"}));
}

TEST_F(FEnhancedInputComponentTest, WhilePausedOnlyActionsThatTriggerWhenPausedFire)
{
	UInputAction* Pause = MakeAction("Pause");
	Pause->bTriggerWhenPaused = true;
	Context->MapKey(Pause, EKeys::Escape);
	Subsystem()->AddMappingContext(Context, 0);
	RecordEvents(Jump, "Jump");
	RecordEvents(Pause, "Pause");
	Loop.GetWorld()->SetPaused(true);
	Press(EKeys::SpaceBar);
	Press(EKeys::Escape);
	Frame();
	// Both keys went down in the same frame, and Jump has bindings for the same five events, so
	// its silence comes from the pause.
	EXPECT_EQ(TakeLog(), (TArray<FString>{"Pause:Started", "Pause:Triggered"}));
	EXPECT_TRUE(Input()->GetActionValue(Jump).GetBool()) << "the action itself still follows its keys";
	Loop.GetWorld()->SetPaused(false);
}
