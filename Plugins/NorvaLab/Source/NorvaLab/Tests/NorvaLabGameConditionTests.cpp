// The showcase game's guide conditions and the actor target, each on the
// test level with the first player: what reaches them, what does not, and
// that a condition begun again binds once.

#include "Events/NorvaLabEventRecord.h"
#include "Events/NorvaLabEventSubsystem.h"
#include "Game/NorvaLabCharacter.h"
#include "Game/NorvaLabCharacterMovement.h"
#include "Game/NorvaLabGameSettings.h"
#include "Guide/NorvaLabGameConditions.h"
#include "NorvaLabCharacterTestTypes.h"
#include "NorvaLabGameTestFixture.h"
#include "NorvaLabTestTypes.h"

#include "Components/CapsuleComponent.h"
#include "EnhancedInputComponent.h"
#include "EnhancedInputSubsystems.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "EngineLoop.h"
#include "GameFramework/PlayerInput.h"
#include "HAL/IConsoleManager.h"
#include "InputAction.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "NorvaSettingsCoreInputMethodTracker.h"
#include "TestLevel/TestLevel.h"
#include "TestSupport/InputTestObjects.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
// Runs each condition against a real game loop with one player and its pawn. Begin and End stand
// in for the guide, and Reached counts how often the condition reported.
class NorvaLabGameConditionTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Has to be in place before Loop.Init, which creates the world that the level is spawned
		// into.
		PlaceLevel = FWorldDelegates::OnPostWorldInitialization.AddLambda(
			[](UWorld* World, const UWorld::InitializationValues) { NorvaTestLevel::SpawnTestLevel(*World); });
		FEngineLoop::FInitOptions Options;
		Options.GameModeClass = ANorvaLabTestGameMode::StaticClass();
		ASSERT_TRUE(Loop.Init(Options));
		// Gives the player time to get its controller and pawn, which the checks below require.
		Frames(2);
		Context.Player = Loop.GetGameInstance()->GetLocalPlayerByIndex(0);
		ASSERT_TRUE(Context.Player.IsValid());
		ASSERT_TRUE(Pawn());
	}
	void TearDown() override
	{
		// The level hook goes only after the loop has ended, so it covers each world the loop
		// creates.
		Loop.Exit();
		FWorldDelegates::OnPostWorldInitialization.Remove(PlaceLevel);
	}
	void Frames(int32 Count, double Seconds = 0.05)
	{
		for (int32 Frame = 0; Frame < Count; ++Frame)
		{
			Loop.Tick(Seconds);
		}
	}
	APlayerController* Controller() const { return Context.Player->GetPlayerController(Loop.GetWorld()); }
	ANorvaLabCharacter* Pawn() const { return Cast<ANorvaLabCharacter>(Controller()->GetPawn()); }
	UNorvaLabEventSubsystem* Events() const { return UNorvaLabEventSubsystem::Get(Loop.GetGameInstance()); }
	template <class T>
	T* Make()
	{
		T* Condition = NewObject<T>();
		// Nothing else refers to the condition, so without this the frames a test runs could let
		// garbage collection take it.
		Keep.Add(TStrongObjectPtr<UObject>(Condition));
		return Condition;
	}
	/** As the guide does: the flags first, then Begin; counts the reports. */
	void Begin(UNorvaLabGuideCondition* Condition, bool bRelaunched = false)
	{
		Condition->bReached = false;
		Condition->bBegun = true;
		// Binding replaces the earlier lambda, so a second Begin does not by itself double the
		// count. If Reached goes up twice for one cause, the condition itself is listening twice.
		Condition->OnReached.BindLambda([this]() { ++Reached; });
		// A copy, so bRelaunched applies to this one Begin and does not stay in the shared
		// context.
		FNorvaLabConditionContext Begun = Context;
		Begun.bRelaunched = bRelaunched;
		Condition->Begin(Begun);
	}
	// The reverse of Begin. Reached keeps its value, so a test that goes on has to set it back
	// itself.
	void End(UNorvaLabGuideCondition* Condition)
	{
		Condition->bBegun = false;
		Condition->End();
		Condition->OnReached.Unbind();
	}
	// The key takes effect when the controller next processes input, so callers run a frame after
	// it.
	void Press(const FKey& Key) const { Controller()->InputKey(FInputKeyParams(Key, IE_Pressed, 1.0)); }
	void Release(const FKey& Key) const { Controller()->InputKey(FInputKeyParams(Key, IE_Released, 0.0)); }

	// Selects the Enhanced Input classes; without them the controller's input component would not
	// cast to UEnhancedInputComponent. Declared before Loop, so the file is there when the engine
	// reads its settings.
	FScopedTestProject Project{{"Project/Config/DefaultInput.ini", "[/Script/Engine.InputSettings]\n"
																	 "DefaultPlayerInputClass=/Script/EnhancedInput.EnhancedPlayerInput\n"
																	 "DefaultInputComponentClass=/Script/EnhancedInput.EnhancedInputComponent\n"}};
	FScopedGameSettings Settings;
	FDelegateHandle PlaceLevel;
	FEngineLoop Loop;
	FNorvaLabConditionContext Context;
	TArray<TStrongObjectPtr<UObject>> Keep;
	int32 Reached = 0;
};

// Console variables outlive a single test, so one registered earlier is used again. bFloat matters
// only for the first call with a name.
IConsoleVariable* TestVariable(const TCHAR* Name, bool bFloat)
{
	if (IConsoleVariable* Found = IConsoleManager::Get().FindConsoleVariable(Name))
	{
		return Found;
	}
	return bFloat ? IConsoleManager::Get().RegisterConsoleVariable(Name, 0.f, TEXT("A float the condition tests set."))
				  : IConsoleManager::Get().RegisterConsoleVariable(Name, TEXT(""), TEXT("A word the condition tests set."));
}
} // namespace

TEST_F(NorvaLabGameConditionTest, AcknowledgeOffersNextAndIsReachedByIt)
{
	UNorvaLabAcknowledgeCondition* Condition = Make<UNorvaLabAcknowledgeCondition>();
	Begin(Condition);
	TArray<FNorvaLabGuideChoice> Choices;
	Condition->GetChoices(Choices);
	ASSERT_EQ(Choices.Num(), 1);
	EXPECT_EQ(Choices[0].Id, FName("Next"));
	EXPECT_EQ(Choices[0].Label.ToString(), "Next");
	EXPECT_TRUE(Choices[0].bPrimary);
	// A choice with another id is ignored.
	Condition->HandleChoice("Back");
	EXPECT_EQ(Reached, 0);
	Condition->HandleChoice("Next");
	EXPECT_EQ(Reached, 1);
}

// Each case is run three ways: the value set after Begin, the value already there at Begin, and
// the value set again after End.
TEST_F(NorvaLabGameConditionTest, ConsoleValuesAreReachedAtTheirFloatAndWordValues)
{
	IConsoleVariable* Float = TestVariable(TEXT("norvalab.test.condition.float"), true);
	IConsoleVariable* Word = TestVariable(TEXT("norvalab.test.condition.word"), false);
	struct FCase
	{
		IConsoleVariable* Variable;
		const TCHAR* Name;
		const TCHAR* Set;
		const TCHAR* Wanted;
		bool bReached;
	};
	// Values such as 0.3 and 66.7 have no exact float, so comparing needs some tolerance, yet
	// 0.30001 must not pass for 0.3. "1.0" meets "1" because floats are compared as numbers. Words
	// ignore case but have to match whole.
	const FCase Cases[] = {
		{Float, TEXT("norvalab.test.condition.float"), TEXT("0.3"), TEXT("0.3"), true},
		{Float, TEXT("norvalab.test.condition.float"), TEXT("0.7"), TEXT("0.7"), true},
		{Float, TEXT("norvalab.test.condition.float"), TEXT("1.3"), TEXT("1.3"), true},
		{Float, TEXT("norvalab.test.condition.float"), TEXT("66.7"), TEXT("66.7"), true},
		{Float, TEXT("norvalab.test.condition.float"), TEXT("1.0"), TEXT("1"), true},
		{Float, TEXT("norvalab.test.condition.float"), TEXT("0.3"), TEXT("0.30001"), false},
		{Float, TEXT("norvalab.test.condition.float"), TEXT("0.3"), TEXT("0.4"), false},
		{Word, TEXT("norvalab.test.condition.word"), TEXT("ember"), TEXT("EMBER"), true},
		{Word, TEXT("norvalab.test.condition.word"), TEXT("ember"), TEXT("embers"), false},
	};
	for (const FCase& Case : Cases)
	{
		// Starts from a value none of the cases wants, so Begin does not report at once. All
		// changes use the same priority, since a console variable ignores one made with a lower
		// priority than its current value.
		Case.Variable->Set(TEXT("0"), ECVF_SetByCode);
		UNorvaLabConsoleValueCondition* Condition = Make<UNorvaLabConsoleValueCondition>();
		Condition->Variable = Case.Name;
		Condition->Value = Case.Wanted;
		FText Reason;
		EXPECT_TRUE(Condition->IsAvailable(Context, Reason));
		Reached = 0;
		Begin(Condition);
		EXPECT_EQ(Reached, 0) << Case.Wanted;
		// The change callback runs inside Set, so no frame is needed before the check.
		Case.Variable->Set(Case.Set, ECVF_SetByCode);
		EXPECT_EQ(Reached, Case.bReached ? 1 : 0) << Case.Set << " for " << Case.Wanted;
		End(Condition);
		// The variable still holds the case's value here, so a matching condition reports from
		// within Begin.
		Reached = 0;
		Begin(Condition);
		EXPECT_EQ(Reached, Case.bReached ? 1 : 0) << "checked at once when begun: " << Case.Wanted;
		End(Condition);
		// Goes through 0 so that the value really changes again. Reached still has the count of
		// the last Begin, and a leftover listener would raise it to 2.
		Case.Variable->Set(TEXT("0"), ECVF_SetByCode);
		Case.Variable->Set(Case.Set, ECVF_SetByCode);
		EXPECT_EQ(Reached, Case.bReached ? 1 : 0) << "ended: no more checks";
		// Takes the test's value off again, so the next user of the variable finds its default.
		Case.Variable->Unset(ECVF_SetByCode);
	}

	// A variable that does not exist makes the condition unavailable, with a reason that names it.
	// Begin and End must still cope with it and report nothing.
	UNorvaLabConsoleValueCondition* Missing = Make<UNorvaLabConsoleValueCondition>();
	Missing->Variable = TEXT("norvalab.test.condition.none");
	Missing->Value = TEXT("1");
	FText Reason;
	EXPECT_FALSE(Missing->IsAvailable(Context, Reason));
	EXPECT_EQ(Reason.ToString(), "norvalab.test.condition.none does not exist in this build");
	Reached = 0;
	Begin(Missing);
	End(Missing);
	EXPECT_EQ(Reached, 0);
}

TEST_F(NorvaLabGameConditionTest, BegunAgainAConsoleValueConditionListensOnce)
{
	IConsoleVariable* Float = TestVariable(TEXT("norvalab.test.condition.float"), true);
	Float->Set(TEXT("0"), ECVF_SetByCode);
	UNorvaLabConsoleValueCondition* Condition = Make<UNorvaLabConsoleValueCondition>();
	Condition->Variable = TEXT("norvalab.test.condition.float");
	Condition->Value = TEXT("2");
	Begin(Condition);
	// Begun again without an End in between, as the guide may do. A second binding would survive
	// the single End below.
	Begin(Condition);
	EXPECT_TRUE(Float->OnChangedDelegate().IsBoundToObject(Condition));
	End(Condition);
	EXPECT_FALSE(Float->OnChangedDelegate().IsBoundToObject(Condition)) << "one End removes the one binding";
	Float->Unset(ECVF_SetByCode);
}

// A record reaches the condition when its member, its owner, its first pin and its player all fit.
// An owner of None or an empty first pin value leaves that part unchecked.
TEST_F(NorvaLabGameConditionTest, EventsReachByOwnerMemberAndFirstPinForThePlayerOnly)
{
	auto MakeRecord = [](FName Owner, FName Member, const TCHAR* First, int32 Player) {
		FNorvaLabEventRecord Record;
		Record.Owner = Owner;
		Record.Member = Member;
		Record.PlayerIndex = Player;
		// Null means a record without pins, which a condition that wants a first value must not
		// accept.
		if (First)
		{
			FNorvaLabPin Pin;
			Pin.Name = "Value";
			Pin.Value = First;
			Record.Pins.Add(Pin);
		}
		return Record;
	};
	struct FCase
	{
		FName Owner;
		const TCHAR* FirstPin;
		FNorvaLabEventRecord Record;
		bool bReached;
	};
	// From the top: any owner, the right owner, a wrong owner, a wrong member, a value that
	// differs only in case, a wrong value, no pin at all, and the right event for another player.
	const FCase Cases[] = {
		{NAME_None, TEXT(""), MakeRecord("Anyone", "OnApplied", nullptr, 0), true},
		{"Model", TEXT(""), MakeRecord("Model", "OnApplied", nullptr, 0), true},
		{"Model", TEXT(""), MakeRecord("Other", "OnApplied", nullptr, 0), false},
		{"Model", TEXT(""), MakeRecord("Model", "OnReverted", nullptr, 0), false},
		{"Model", TEXT("high"), MakeRecord("Model", "OnApplied", TEXT("HIGH"), 0), true},
		{"Model", TEXT("high"), MakeRecord("Model", "OnApplied", TEXT("low"), 0), false},
		{"Model", TEXT("high"), MakeRecord("Model", "OnApplied", nullptr, 0), false},
		{"Model", TEXT(""), MakeRecord("Model", "OnApplied", nullptr, 1), false},
	};
	for (const FCase& Case : Cases)
	{
		UNorvaLabEventCondition* Condition = Make<UNorvaLabEventCondition>();
		Condition->Owner = Case.Owner;
		Condition->Event = "OnApplied";
		Condition->FirstPinValue = Case.FirstPin;
		Reached = 0;
		Begin(Condition);
		// The second Begin is on purpose: if it bound again, a fitting record would count 2
		// instead of 1.
		Begin(Condition);
		Events()->RecordEvent(Case.Record);
		EXPECT_EQ(Reached, Case.bReached ? 1 : 0) << Case.Owner.ToString() << " " << Case.FirstPin << " vs " << Case.Record.Owner.ToString();
		End(Condition);
		EXPECT_FALSE(Events()->OnEventRecorded.IsBoundToObject(Condition)) << "begun twice, ended once: nothing left bound";
	}
	UNorvaLabEventCondition* Status = Make<UNorvaLabEventCondition>();
	Status->Owner = "Model";
	Status->Event = "OnApplied";
	Begin(Status);
	EXPECT_EQ(Status->GetStatusText(), "waiting for Model.OnApplied for player 0");
	// The text is built from the fields when asked for, so a value set after Begin shows up in it.
	Status->FirstPinValue = "high";
	EXPECT_EQ(Status->GetStatusText(), "waiting for Model.OnApplied with high for player 0");
	End(Status);
}

TEST_F(NorvaLabGameConditionTest, AnInputActionIsBoundOnTheControllersComponentUntilEnd)
{
	// Keeps the objects MakeAction creates alive for the length of the test.
	TArray<TStrongObjectPtr<UObject>> Assets;
	UInputAction* Action = InputTesting::MakeAction(Assets, "ConditionAction", EInputActionValueType::Boolean, nullptr, "");
	UNorvaLabInputActionCondition* Condition = Make<UNorvaLabInputActionCondition>();
	FText Reason;
	EXPECT_FALSE(Condition->IsAvailable(Context, Reason));
	EXPECT_EQ(Reason.ToString(), "no input action");
	Condition->Action = Action;
	EXPECT_TRUE(Condition->IsAvailable(Context, Reason));

	UEnhancedInputComponent* Input = Cast<UEnhancedInputComponent>(Controller()->InputComponent);
	ASSERT_TRUE(Input);
	// The component may already have bindings of the game's own, so the test compares with this
	// number and not with zero.
	const int32 Before = Input->GetActionEventBindings().Num();
	Begin(Condition);
	Begin(Condition);
	EXPECT_EQ(Input->GetActionEventBindings().Num(), Before + 1) << "begun twice, bound once";
	UEnhancedInputLocalPlayerSubsystem* Subsystem = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Context.Player.Get());
	ASSERT_TRUE(Subsystem);
	// Injected input is evaluated with the next input update, hence the frame that follows.
	Subsystem->InjectInputForAction(Action, FInputActionValue(true), {}, {});
	Frames(1);
	EXPECT_EQ(Reached, 1);
	End(Condition);
	EXPECT_EQ(Input->GetActionEventBindings().Num(), Before);
	// The same input after End has to go unnoticed, which shows that the binding is gone and not
	// merely uncounted.
	Reached = 0;
	Subsystem->InjectInputForAction(Action, FInputActionValue(true), {}, {});
	Frames(1);
	EXPECT_EQ(Reached, 0);
}

// On a gamepad the step is finished with Next, and on keyboard and mouse by copying a line. The
// line, the choices, the script variant and the status text all follow the same flag.
TEST_F(NorvaLabGameConditionTest, ThePanelCopyShowsTheGamepadLineAndNextOnAGamepadOnly)
{
	UNorvaSettingsCoreInputDeviceSubsystem* Devices = UNorvaSettingsCoreInputDeviceSubsystem::Get(Context.Player.Get());
	ASSERT_TRUE(Devices && Devices->GetTracker());
	for (const bool bGamepad : {false, true})
	{
		// Set before Begin, so the condition already starts with the device of this round.
		Devices->GetTracker()->SetInputMethod(bGamepad ? ENorvaSettingsCoreInputMethod::Gamepad : ENorvaSettingsCoreInputMethod::KeyboardMouse,
			FInputDeviceId(), false);
		UNorvaLabPanelCopyCondition* Condition = Make<UNorvaLabPanelCopyCondition>();
		Condition->GamepadLine = INVTEXT("Press Next once you have read the line.");
		Reached = 0;
		Begin(Condition);
		EXPECT_EQ(Condition->bGamepad, bGamepad);
		EXPECT_EQ(Condition->GetLine().ToString(), bGamepad ? "Press Next once you have read the line." : "");
		EXPECT_EQ(Condition->GetScriptVariant(), bGamepad ? 1 : 0);
		TArray<FNorvaLabGuideChoice> Choices;
		Condition->GetChoices(Choices);
		EXPECT_EQ(Choices.Num(), bGamepad ? 1 : 0);
		EXPECT_EQ(Condition->GetStatusText(), bGamepad ? FString("waiting for Next (gamepad)") : FString("waiting for a copied C++ line of player 0"));
		Events()->BroadcastPlayerEvent(1);
		EXPECT_EQ(Reached, 0) << "another player copied";
		// Without a gamepad Next is not offered, and handling it anyway must not finish the step.
		Condition->HandleChoice("Next");
		EXPECT_EQ(Reached, bGamepad ? 1 : 0);
		if (!bGamepad)
		{
			// Player 0 is the condition's own player, so this event counts where the one for
			// player 1 did not.
			Events()->BroadcastPlayerEvent(0);
			EXPECT_EQ(Reached, 1);
		}
		End(Condition);
		EXPECT_FALSE(Events()->OnPlayerEvent.IsBoundToObject(Condition));
	}
}

// Reached depends on the flag handed to Begin alone: passing frames do nothing, and a resumed step
// reports from within Begin.
TEST_F(NorvaLabGameConditionTest, TheRelaunchConditionIsReachedOnlyWhenResumed)
{
	UNorvaLabRelaunchCondition* Condition = Make<UNorvaLabRelaunchCondition>();
	EXPECT_TRUE(Condition->WaitsForRelaunch());
	Begin(Condition, false);
	Frames(3);
	EXPECT_EQ(Reached, 0);
	End(Condition);
	Begin(Condition, true);
	EXPECT_EQ(Reached, 1);
}

TEST_F(NorvaLabGameConditionTest, NearActorMeasuresOnlyTheHorizontalDistance)
{
	ANorvaLabCharacter* Player = Pawn();
	const FVector Feet = Player->GetActorLocation();
	UNorvaLabNearActorCondition* Condition = Make<UNorvaLabNearActorCondition>();
	Condition->ActorTag = "Lamp";
	// No actor has the tag yet, so there is no distance at all, which is not the same as a
	// distance of zero.
	EXPECT_EQ(Condition->GetDistance(Context).IsSet(), false);
	Begin(Condition);
	EXPECT_EQ(Condition->GetStatusText(), "no pawn or no object tagged Lamp");
	// 101 cm to the side and 300 cm up. A distance that included height would be about 317 cm here
	// and about 316 cm after the move below, so the condition could not be reached at 99.
	AActor* Lamp = Loop.GetWorld()->SpawnActor<ANorvaLabTestMarker>(Feet + FVector(101.0, 0.0, 300.0), FRotator::ZeroRotator);
	ASSERT_TRUE(Lamp);
	Lamp->Tags.Add("Lamp");
	// The distance is checked as frames pass, so moving the actor shows only after a tick.
	Frames(2);
	EXPECT_EQ(Reached, 0) << "101 cm away";
	EXPECT_EQ(Condition->GetStatusText(), "101 cm from Lamp, waiting for 100");
	Lamp->SetActorLocation(Feet + FVector(99.0, 0.0, 300.0));
	Frames(1);
	EXPECT_EQ(Reached, 1) << "99 cm away, 3 m above";
	End(Condition);
}

// The condition has two halves: the view raised by 3 degrees from where it started, and a sprint
// kept up without its key. Each is remembered on its own, and the report comes once both are done.
TEST_F(NorvaLabGameConditionTest, SprintAndLookNeedsAHandsFreeSprintKeptForItsTimeAndARaisedView)
{
	ANorvaLabCharacter* Player = Pawn();
	APlayerController* PC = Controller();
	// A level view before Begin gives the condition a known pitch to measure from.
	PC->SetControlRotation(FRotator(0.0, 0.0, 0.0));
	UNorvaLabSprintLookCondition* Condition = Make<UNorvaLabSprintLookCondition>();
	Begin(Condition);
	ASSERT_TRUE(Condition->StartPitch.IsSet());

	// Up by the full 3 degrees and down again still counts.
	PC->SetControlRotation(FRotator(4.0, 0.0, 0.0));
	Frames(1);
	PC->SetControlRotation(FRotator(-10.0, 0.0, 0.0));
	Frames(1);
	EXPECT_TRUE(Condition->bLookedUp);
	EXPECT_EQ(Reached, 0);

	// Half the time, a stop, then again: the held time starts from zero.
	Player->SetSprinting(true);
	// SetSprinting starts the sprint without a key, which is what hands-free means here. Ten
	// frames are 0.5 seconds; the tolerance around 0.45 allows for the frame in which the sprint
	// is first noticed counting or not.
	Frames(10, 0.05);
	EXPECT_NEAR(Condition->SecondsHeld, 0.45, 0.051);
	Player->SetSprinting(false);
	Frames(1);
	EXPECT_EQ(Condition->SecondsHeld, 0.0);
	// -1 marks that no sprint is being timed.
	EXPECT_EQ(Condition->SprintStart, -1.0);
	Player->SetSprinting(true);
	// Together with the first stretch this makes a full second. It would be enough if the time
	// added up across the stop, so bKept shows that it does not.
	Frames(10, 0.05);
	EXPECT_FALSE(Condition->bKept);
	EXPECT_EQ(Reached, 0);

	// Holding a sprint key is not hands-free.
	const UInputAction* Sprint = UNorvaLabGameSettings::LoadAction(Settings->SprintAction);
	UEnhancedInputLocalPlayerSubsystem* Input = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Context.Player.Get());
	ASSERT_TRUE(Sprint && Input);
	const TArray<FKey> Keys = Input->QueryKeysMappedToAction(Sprint);
	ASSERT_GT(Keys.Num(), 0);
	Press(Keys[0]);
	Frames(1);
	// The key press may have changed the sprint state, so it is set again. The check that the
	// character really sprints shows that the held time is zero because of the key and not for
	// lack of a sprint.
	Player->SetSprinting(true);
	Frames(1);
	EXPECT_TRUE(Cast<UNorvaLabCharacterMovement>(Player->GetCharacterMovement())->IsSprinting());
	EXPECT_EQ(Condition->SecondsHeld, 0.0) << "the sprint key is down";
	Release(Keys[0]);
	Frames(1);
	Player->SetSprinting(true);
	// 25 frames are 1.25 seconds in one stretch. The view still points down, so the report also
	// shows that the earlier look up was kept.
	Frames(25, 0.05);
	EXPECT_TRUE(Condition->bKept);
	EXPECT_EQ(Reached, 1);
	End(Condition);
	// Compares only the first 29 characters, leaving out the rest of the status text.
	EXPECT_EQ(Condition->GetStatusText().Left(29), "sprinting with its keys up fo");
}

// An actor with a size is boxed by its bounds, one without gets a cube of 100 cm centred on it.
// The actor is found by tag, or by class when the tag is None.
TEST_F(NorvaLabGameConditionTest, TheActorTargetBoxesTheActorOrAMetreCubeAroundIt)
{
	const FVector Where(300.0, 200.0, 50.0);
	AStaticMeshActor* Crate = NorvaLabGameTest::SpawnBox(Loop.GetWorld(), Where, FVector(40.0, 30.0, 20.0));
	Crate->Tags.Add("Crate");
	AActor* Marker = Loop.GetWorld()->SpawnActor<ANorvaLabTestMarker>(FVector(-200.0, -100.0, 60.0), FRotator::ZeroRotator);
	Marker->Tags.Add("Marker");

	UNorvaLabActorTarget* Target = Make<UNorvaLabActorTarget>();
	Target->ActorTag = "Crate";
	Target->Label = INVTEXT("The crate");
	FNorvaLabTargetPlacement Placement;
	ASSERT_TRUE(Target->Resolve(Context, Placement));
	EXPECT_EQ(Placement.Kind, ENorvaLabTargetKind::World);
	EXPECT_EQ(Placement.Label.ToString(), "The crate");
	EXPECT_TRUE(Placement.WorldBox.IsValid);
	// The box is centred at 300, 200, 50 and reaches 40, 30 and 20 to each side, so its lowest X
	// is 300 - 40 and its highest Z is 50 + 20.
	EXPECT_NEAR(Placement.WorldBox.Min.X, 260.0, 1e-3);
	EXPECT_NEAR(Placement.WorldBox.Max.Z, 70.0, 1e-3);

	Target->ActorTag = "Marker";
	FNorvaLabTargetPlacement Cube;
	ASSERT_TRUE(Target->Resolve(Context, Cube));
	EXPECT_TRUE(Cube.WorldBox.IsValid);
	// The marker stands at -200, -100, 60, and the cube reaches 50 from there in each direction.
	EXPECT_EQ(Cube.WorldBox.Min, FVector(-250.0, -150.0, 10.0));
	EXPECT_EQ(Cube.WorldBox.Max, FVector(-150.0, -50.0, 110.0));

	// A tag that no actor has makes Resolve return false.
	Target->ActorTag = "Nothing";
	EXPECT_FALSE(Target->Resolve(Context, Cube));
	Target->ActorTag = NAME_None;
	EXPECT_FALSE(Target->Resolve(Context, Cube)) << "no tag and no class";
	Target->ActorClass = ANorvaLabTestMarker::StaticClass();
	ASSERT_TRUE(Target->Resolve(Context, Cube)) << "by class when the tag is None";
	EXPECT_EQ(Cube.WorldBox.Max, FVector(-150.0, -50.0, 110.0));
	// An empty context has no player, so Resolve fails even though the class would find the
	// marker.
	FNorvaLabConditionContext NoPlayer;
	EXPECT_FALSE(Target->Resolve(NoPlayer, Cube));
}
