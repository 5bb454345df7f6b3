/*
 * Checks Enhanced Input without an input component: tests read action values and events straight
 * from the player input. They mostly build actions and contexts, apply a context through the
 * subsystem, send keys through Slate and run a frame before they look. Later tests go through the
 * user settings, whose key changes must reach the player's mappings, and through the save system,
 * which has to bring them back in a second engine run. The last test checks slot paths alone and
 * needs no engine.
 */
#include "EnhancedInputTestFixture.h"

#include "Framework/Application/SlateApplication.h"
#include "GameFramework/PlayerController.h"
#include "InputModifiers.h"
#include "InputTriggers.h"
#include "Kismet/GameplayStatics.h"

namespace
{
// Returning true from the key-down handler tells Slate the event is used up, so it goes no
// further. Key-up is not overridden here, and other keys pass through.
class FConsumeKey : public IInputProcessor
{
public:
	explicit FConsumeKey(FKey InKey) : Key(InKey) {}
	void Tick(const float, FSlateApplication&, TSharedRef<ICursor>) override {}
	bool HandleKeyDownEvent(FSlateApplication&, const FKeyEvent& Event) override { return Event.GetKey() == Key; }
	FKey Key;
};

template <class T>
T* MakeTrigger(UObject* Outer)
{
	return NewObject<T>(Outer);
}

// Maps one slot of a row on the settings' current profile and returns the reasons for failure; an
// empty container means the key was mapped.
FGameplayTagContainer MapKey(UEnhancedInputUserSettings* Settings, const char* Name, FKey Key,
	EPlayerMappableKeySlot Slot = EPlayerMappableKeySlot::First)
{
	FMapPlayerKeyArgs Args;
	Args.MappingName = FName(Name);
	Args.Slot = Slot;
	Args.NewKey = Key;
	FGameplayTagContainer Failure;
	Settings->MapPlayerKey(Args, Failure);
	return Failure;
}
} // namespace

TEST_F(FEnhancedInputTest, KeysPressedThroughSlateFireTheMappedActionEachFrame)
{
	StartEngine();
	UInputAction* Jump = MakeAction("Jump");
	UInputMappingContext* Context = MakeContext("OnFoot");
	Context->MapKey(Jump, EKeys::SpaceBar);
	Subsystem()->AddMappingContext(Context, 0);

	Press(EKeys::SpaceBar);
	Frame();
	const FInputActionInstance* Instance = Input()->FindActionInstanceData(Jump);
	ASSERT_NE(Instance, nullptr);
	EXPECT_EQ(Instance->GetTriggerEvent(), ETriggerEvent::Triggered);
	// A frame can carry two events: GetTriggerEvent gives the main one, Triggered, and
	// HasTriggerEvent also finds Started.
	EXPECT_TRUE(Instance->HasTriggerEvent(ETriggerEvent::Started));
	EXPECT_TRUE(Input()->GetActionValue(Jump).GetBool());
	Frame();
	EXPECT_EQ(EventOf(Jump), ETriggerEvent::Triggered);
	EXPECT_FALSE(Input()->FindActionInstanceData(Jump)->HasTriggerEvent(ETriggerEvent::Started));
	Release(EKeys::SpaceBar);
	Frame();
	EXPECT_EQ(EventOf(Jump), ETriggerEvent::Completed);
	Frame();
	// Completed lasts for one frame, then the action is idle.
	EXPECT_EQ(EventOf(Jump), ETriggerEvent::None);

	// A press and release between two frames still counts for one frame.
	Press(EKeys::SpaceBar);
	Release(EKeys::SpaceBar);
	Frame();
	// The key is already up when the frame runs, yet the press is not lost.
	EXPECT_EQ(EventOf(Jump), ETriggerEvent::Triggered);

	// A key a pre-processor consumes never reaches the game.
	const TSharedPtr<IInputProcessor> Consumer = std::make_shared<FConsumeKey>(EKeys::SpaceBar);
	FSlateApplication::Get().RegisterInputPreProcessor(Consumer);
	// Lets the tap above complete. Without this frame the check below would meet Completed instead
	// of None, even with the press consumed.
	Frame();
	Press(EKeys::SpaceBar);
	Frame();
	EXPECT_EQ(EventOf(Jump), ETriggerEvent::None);
	FSlateApplication::Get().UnregisterInputPreProcessor(Consumer);
}

TEST_F(FEnhancedInputTest, ModifiersShapeKeyAndStickValues)
{
	StartEngine();
	UInputAction* Move = MakeAction("Move", EInputActionValueType::Axis2D);
	UInputMappingContext* Context = MakeContext("Moving");
	// A key gives its value on X; the swizzle moves it to Y, so W turns (1, 0) into (0, 1).
	Context->MapKey(Move, EKeys::W).Modifiers.push_back(NewObject<UInputModifierSwizzleAxis>(Context));
	// The reference points at the mapping inside the context, so both modifiers are added before
	// the next MapKey, which may move the mappings.
	FEnhancedActionKeyMapping& Back = Context->MapKey(Move, EKeys::S);
	Back.Modifiers.push_back(NewObject<UInputModifierSwizzleAxis>(Context));
	// Modifiers run in the order they were added: S goes from (1, 0) to (0, 1) and then to (0,
	// -1).
	Back.Modifiers.push_back(NewObject<UInputModifierNegate>(Context));
	UInputModifierDeadZone* DeadZone = NewObject<UInputModifierDeadZone>(Context);
	DeadZone->LowerThreshold = 0.25f;
	Context->MapKey(Move, EKeys::Gamepad_LeftX).Modifiers.push_back(DeadZone);
	Subsystem()->AddMappingContext(Context, 0);

	Press(EKeys::W);
	Frame();
	EXPECT_EQ(Input()->GetActionValue(Move).GetAxis2D(), FVector2D(0.0, 1.0));
	Release(EKeys::W);
	Press(EKeys::S);
	Frame();
	EXPECT_EQ(Input()->GetActionValue(Move).GetAxis2D(), FVector2D(0.0, -1.0));
	Release(EKeys::S);

	// Inside the dead zone the stick gives nothing; beyond it the rest is rescaled to 0..1.
	Axis(EKeys::Gamepad_LeftX, 0.2f);
	Frame();
	// The release of S is seen in this frame as well, and 0.2 is below the threshold of 0.25, so
	// the value is zero and the action completes.
	EXPECT_EQ(EventOf(Move), ETriggerEvent::Completed);
	Axis(EKeys::Gamepad_LeftX, 0.625f);
	Frame();
	// (0.625 - 0.25) / (1 - 0.25) = 0.5.
	EXPECT_NEAR(Input()->GetActionValue(Move).GetAxis2D().X, 0.5, 1e-6);
	EXPECT_EQ(EventOf(Move), ETriggerEvent::Triggered);
}

TEST_F(FEnhancedInputTest, TriggersTurnHeldFramesIntoEvents)
{
	StartEngine();
	struct FCase
	{
		const char* Name;
		// A plain function pointer, which lambdas without captures convert to. It takes the outer
		// because the context that will own the trigger is made only inside the loop.
		UInputTrigger* (*Make)(UObject*);
		// Frames 1-4 held, 5 released, 6 idle.
		TArray<ETriggerEvent> Events;
	};
	using E = ETriggerEvent;
	// Pressed triggers in frame 1 alone, so frame 2 completes it although the key is still down.
	// Released is the reverse: it starts and stays ongoing while the key is held, triggers in
	// frame 5 when it is let go and completes in frame 6.
	const TArray<FCase> Cases = {
		{"Down", [](UObject* O) -> UInputTrigger* { return NewObject<UInputTriggerDown>(O); },
			{E::Triggered, E::Triggered, E::Triggered, E::Triggered, E::Completed, E::None}},
		{"Pressed", [](UObject* O) -> UInputTrigger* { return NewObject<UInputTriggerPressed>(O); },
			{E::Triggered, E::Completed, E::None, E::None, E::None, E::None}},
		{"Released", [](UObject* O) -> UInputTrigger* { return NewObject<UInputTriggerReleased>(O); },
			{E::Started, E::Ongoing, E::Ongoing, E::Ongoing, E::Triggered, E::Completed}},
		{"Hold", [](UObject* O) -> UInputTrigger* {
			 UInputTriggerHold* Hold = NewObject<UInputTriggerHold>(O);
			 // With frames of 0.1 s the held time is 0.1, 0.2 and 0.3, so the third frame is the
			 // first to pass the threshold.
			 Hold->HoldTimeThreshold = 0.25f;
			 return Hold;
		 },
			{E::Started, E::Ongoing, E::Triggered, E::Triggered, E::Completed, E::None}},
		{"HoldOneShot", [](UObject* O) -> UInputTrigger* {
			 UInputTriggerHold* Hold = NewObject<UInputTriggerHold>(O);
			 Hold->HoldTimeThreshold = 0.25f;
			 // Triggers in frame 3 only; frame 4 completes it with the key still held, and the
			 // release in frame 5 then changes nothing.
			 Hold->bIsOneShot = true;
			 return Hold;
		 },
			{E::Started, E::Ongoing, E::Triggered, E::Completed, E::None, E::None}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UInputAction* Action = MakeAction(Case.Name);
		UInputMappingContext* Context = MakeContext((FString(Case.Name) + "Context").c_str());
		Context->MapKey(Action, EKeys::E).Triggers.push_back(Case.Make(Context));
		// Every case maps the same key, so the mapping of the case before has to go first.
		Subsystem()->ClearAllMappings();
		Subsystem()->AddMappingContext(Context, 0);
		Press(EKeys::E);
		TArray<ETriggerEvent> Seen;
		// Ends with an idle frame, so the key is up when the next case adds its context; a key
		// still held then would be ignored until its release.
		for (int32 I = 0; I < 6; ++I)
		{
			if (I == 4)
			{
				Release(EKeys::E);
			}
			Frame(0.1);
			Seen.push_back(EventOf(Action));
		}
		EXPECT_EQ(Seen, Case.Events);
	}
}

// Mappings are rebuilt whenever contexts or keys change, with new trigger
// objects; those of a mapping that was there before go on from the old
// ones' state, so a hold keeps its time and a held key is no new press.
TEST_F(FEnhancedInputTest, TriggersOfARebuiltMappingGoOnFromTheirState)
{
	StartEngine();
	UInputAction* Held = MakeAction("Held");
	UInputAction* Tapped = MakeAction("Tapped");
	UInputMappingContext* Context = MakeContext("RebuiltContext");
	UInputTriggerHold* Hold = NewObject<UInputTriggerHold>(Context);
	Hold->HoldTimeThreshold = 0.25f;
	Context->MapKey(Held, EKeys::E).Triggers.push_back(Hold);
	Context->MapKey(Tapped, EKeys::Q).Triggers.push_back(NewObject<UInputTriggerPressed>(Context));
	Subsystem()->AddMappingContext(Context, 0);
	Press(EKeys::E);
	Press(EKeys::Q);
	Frame(0.1);
	EXPECT_EQ(EventOf(Held), ETriggerEvent::Started);
	EXPECT_EQ(EventOf(Tapped), ETriggerEvent::Triggered);

	// Another context makes the player's mappings again.
	Subsystem()->AddMappingContext(MakeContext("LaterContext"), 1);
	Frame(0.1);
	EXPECT_EQ(EventOf(Held), ETriggerEvent::Ongoing) << "0.2 s held";
	EXPECT_EQ(EventOf(Tapped), ETriggerEvent::Completed) << "a key held down is no new press";
	// The text of a mapping is not the action's event: Tapped reads None in the same frame in
	// which EventOf gives Completed.
	EXPECT_EQ(Input()->GetDebugText(), "Held E: Ongoing; InputTriggerHold\nTapped Q: None; InputTriggerPressed\n");
	Frame(0.1);
	// Had the rebuild started the hold afresh, only 0.2 s would have passed by now and the action
	// would not trigger yet.
	EXPECT_EQ(EventOf(Held), ETriggerEvent::Triggered) << "0.3 s held";
}

TEST_F(FEnhancedInputTest, HigherPriorityContextConsumesItsKeysAndInjectionActsForOneFrame)
{
	StartEngine();
	UInputAction* Walk = MakeAction("Walk");
	UInputAction* Steer = MakeAction("Steer");
	UInputMappingContext* OnFoot = MakeContext("OnFootPriority");
	UInputMappingContext* Vehicle = MakeContext("Vehicle");
	OnFoot->MapKey(Walk, EKeys::A);
	Vehicle->MapKey(Steer, EKeys::A);
	Subsystem()->AddMappingContext(OnFoot, 0);
	Subsystem()->AddMappingContext(Vehicle, 5);
	// Both contexts map A, and the one at priority 5 takes it from the one at 0. The query shows
	// this without a frame in between.
	EXPECT_TRUE(Subsystem()->QueryKeysMappedToAction(Walk).empty());
	EXPECT_EQ(Subsystem()->QueryKeysMappedToAction(Steer), TArray<FKey>{EKeys::A});
	Press(EKeys::A);
	Frame();
	EXPECT_EQ(EventOf(Steer), ETriggerEvent::Triggered);
	EXPECT_EQ(EventOf(Walk), ETriggerEvent::None);
	Release(EKeys::A);

	// An applied context lives as long as it is applied.
	UInputAction* Wave = NewObject<UInputAction>(GetTransientPackage(), FName("Wave"));
	UInputMappingContext* Unheld = NewObject<UInputMappingContext>(GetTransientPackage(), FName("Unheld"));
	Unheld->MapKey(Wave, EKeys::Q);
	Subsystem()->AddMappingContext(Unheld, 1);
	// A weak pointer does not keep the context alive, so it can tell whether the collection took
	// it.
	const TWeakObjectPtr<UInputMappingContext> WeakUnheld(Unheld);
	CollectGarbage();
	EXPECT_TRUE(WeakUnheld.IsValid());
	Press(EKeys::Q);
	Frame();
	// The action survived too: it is reached only through the mapping of the applied context.
	EXPECT_EQ(EventOf(Wave), ETriggerEvent::Triggered);
	Release(EKeys::Q);
	Subsystem()->RemoveMappingContext(Unheld);
	Frame();

	// No key can reach Walk here, since its only key is taken by the higher context, so the event
	// comes from the injected value alone.
	Subsystem()->InjectInputForAction(Walk, FInputActionValue(true), {}, {});
	Frame();
	EXPECT_EQ(EventOf(Walk), ETriggerEvent::Triggered);
	Frame();
	// The injected value is not repeated in the second frame, so the action ends as if a key had
	// been let go.
	EXPECT_EQ(EventOf(Walk), ETriggerEvent::Completed);
}

TEST_F(FEnhancedInputTest, PlayerKeysReplaceDesignKeysInRowsAndInInput)
{
	StartEngine();
	// The mapping name, not the action's name, is what the row is looked up by below.
	UInputAction* Jump = MakeAction("JumpMappable", EInputActionValueType::Boolean, "Jump");
	UInputMappingContext* Context = MakeContext("Mappable");
	Context->MapKey(Jump, EKeys::SpaceBar);
	Context->MapKey(Jump, EKeys::Gamepad_FaceButton_Bottom);
	Subsystem()->AddMappingContext(Context, 0);
	EXPECT_TRUE(Settings()->RegisterInputMappingContext(Context));
	// Registering the same context twice reports false.
	EXPECT_FALSE(Settings()->RegisterInputMappingContext(Context));

	const FKeyMappingRow* Row = Settings()->GetActiveKeyProfile()->FindKeyMappingRow("Jump");
	ASSERT_NE(Row, nullptr);
	ASSERT_EQ(Row->Mappings.size(), 2u);
	// Mappings of one name share a row and take the slots in the order they were mapped.
	EXPECT_EQ(Row->Mappings[0].GetSlot(), EPlayerMappableKeySlot::First);
	EXPECT_EQ(Row->Mappings[1].GetSlot(), EPlayerMappableKeySlot::Second);
	EXPECT_EQ(Row->Mappings[1].GetDefaultKey(), EKeys::Gamepad_FaceButton_Bottom);

	FGameplayTagContainer Failure = MapKey(Settings(), "Jump", EKeys::J);
	EXPECT_TRUE(Failure.IsEmpty());
	// Row was fetched before the change, so the new key has to be written into the row in place.
	EXPECT_EQ(Row->Mappings[0].GetCurrentKey(), EKeys::J);
	EXPECT_TRUE(Row->Mappings[0].IsCustomized());
	// Only the first slot was changed; the gamepad key keeps its design value.
	EXPECT_EQ(Subsystem()->QueryKeysMappedToAction(Jump), (TArray<FKey>{EKeys::J, EKeys::Gamepad_FaceButton_Bottom}));
	Press(EKeys::SpaceBar);
	Frame();
	// The design key is replaced, not joined, by the player's key, so the space bar does nothing
	// now.
	EXPECT_EQ(EventOf(Jump), ETriggerEvent::None);
	Release(EKeys::SpaceBar);
	Press(EKeys::J);
	Frame();
	EXPECT_EQ(EventOf(Jump), ETriggerEvent::Triggered);

	// Failures say why and change nothing.
	EXPECT_TRUE(MapKey(Settings(), "NoSuchRow", EKeys::K).HasTagExact(
		FGameplayTag::RequestGameplayTag("InputUserSettings.FailureReasons.InvalidMappingName")));
	// The row exists but has keys in the first two slots only, which is a different reason from an
	// unknown row name.
	EXPECT_TRUE(MapKey(Settings(), "Jump", EKeys::K, EPlayerMappableKeySlot::Fifth)
			.HasTagExact(FGameplayTag::RequestGameplayTag("InputUserSettings.FailureReasons.NoMatchingMappings")));
	EXPECT_EQ(Row->Mappings[0].GetCurrentKey(), EKeys::J);

	FMapPlayerKeyArgs Args;
	Args.MappingName = "Jump";
	// The row is chosen by name alone, and each mapping in it goes back to its design key.
	Settings()->ResetAllPlayerKeysInRow(Args, Failure);
	EXPECT_EQ(Row->Mappings[0].GetCurrentKey(), EKeys::SpaceBar);
	EXPECT_FALSE(Row->Mappings[0].IsCustomized());
}

TEST_F(FEnhancedInputTest, ProfilesAndSavedKeysComeBackInTheNextRun)
{
	StartEngine();
	UInputAction* Jump = MakeAction("JumpSaved", EInputActionValueType::Boolean, "Jump");
	UInputMappingContext* Context = MakeContext("Saved");
	Context->MapKey(Jump, EKeys::SpaceBar);
	FInputMappingContextMappingData Southpaw;
	Southpaw.Mappings.emplace_back(Jump, EKeys::Enter);
	// Under this profile the context offers Enter for Jump in place of the space bar.
	Context->MappingProfileOverrides.Add("Southpaw", Southpaw);
	// Registered before the profile is made, so that the new profile gets its rows from this
	// context.
	Settings()->RegisterInputMappingContext(Context);
	Subsystem()->AddMappingContext(Context, 0);

	FPlayerMappableKeyProfileCreationArgs Args;
	Args.ProfileIdentifier = "Southpaw";
	Args.bSetAsCurrentProfile = false;
	UEnhancedPlayerMappableKeyProfile* Profile = Settings()->CreateNewKeyProfile(Args);
	ASSERT_NE(Profile, nullptr);
	EXPECT_EQ(Profile->FindKeyMappingRow("Jump")->Mappings[0].GetDefaultKey(), EKeys::Enter);
	EXPECT_FALSE(Settings()->SetActiveKeyProfile("Missing"));
	// Profile names match without regard to case, and the name reported is the one the profile was
	// created with.
	EXPECT_TRUE(Settings()->SetActiveKeyProfile("southpaw"));
	EXPECT_EQ(Settings()->GetActiveKeyProfileId(), "Southpaw");
	// The player's input follows the profile and key changes as the user settings announce them.
	EXPECT_EQ(Subsystem()->QueryKeysMappedToAction(Jump), TArray<FKey>{EKeys::Enter});
	// The arguments name no profile, so K goes to the active one, Southpaw; the default profile
	// keeps the space bar, as the end of the test checks.
	MapKey(Settings(), "Jump", EKeys::K);
	EXPECT_EQ(Subsystem()->QueryKeysMappedToAction(Jump), TArray<FKey>{EKeys::K});

	const FString Slot = Input()->GetUserSettingsSaveSlotName();
	EXPECT_EQ(Slot, "EnhancedInputUserSettings");
	Settings()->SaveSettings();
	EXPECT_TRUE(UGameplayStatics::DoesSaveGameExist(Slot, 0));

	// The first run ends and its objects are collected before the second begins, so what comes
	// back can only be from the save slot. Saves belongs to the fixture and outlives both loops,
	// and Keep holds the context. TearDown calls Exit on this loop once more.
	Loop.Exit();
	CollectGarbage();
	FEngineLoop Second;
	ASSERT_TRUE(Second.Init());
	UEnhancedInputLocalPlayerSubsystem* SecondSubsystem = Second.GetFirstLocalPlayer()->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>();
	EXPECT_EQ(SecondSubsystem->GetUserSettings(), nullptr) << "no player input yet";
	// The first frame gives the player its input, and the user settings come with it.
	Second.RunFrames(1, 0.1);
	UEnhancedInputUserSettings* Loaded = SecondSubsystem->GetUserSettings();
	ASSERT_NE(Loaded, nullptr);
	EXPECT_EQ(Loaded->GetActiveKeyProfileId(), "Southpaw");
	// The context is registered with the loaded settings too; its rows then take up the saved keys
	// instead of the design ones.
	Loaded->RegisterInputMappingContext(Context);
	EXPECT_EQ(Loaded->GetActiveKeyProfile()->FindKeyMappingRow("Jump")->Mappings[0].GetCurrentKey(), EKeys::K);
	EXPECT_EQ(Loaded->GetKeyProfileWithId(UEnhancedInputUserSettings::GetDefaultProfileId())->FindKeyMappingRow("Jump")->Mappings[0].GetCurrentKey(),
		EKeys::SpaceBar);
	Second.Exit();
}

TEST_F(FEnhancedInputTest, SaveSettingsNeedsAPlayerInput)
{
	StartEngine();
	// Taken while the input is still there: the subsystem gives no user settings to a player
	// without input.
	UEnhancedInputUserSettings* UserSettings = Settings();
	APlayerController* Controller = Player()->PlayerController.Get();
	UPlayerInput* PlayerInput = Controller->PlayerInput.Get();
	// Saving without a player input must quietly do nothing; the count stays at 0. Putting the
	// same input back is enough to let the next save through.
	Controller->PlayerInput = nullptr;
	UserSettings->SaveSettings();
	EXPECT_EQ(Saves.GetSaveCount(), 0);
	Controller->PlayerInput = PlayerInput;
	UserSettings->SaveSettings();
	EXPECT_EQ(Saves.GetSaveCount(), 1);
}

TEST(SaveGameSystemTest, SlotNamesAreFileNamesNeverPaths)
{
	// An empty result means the name was refused. Refused are an empty name, parent folders, both
	// kinds of slash, a drive colon and a line break.
	for (const char* Bad : {"", "..", "../x", "a/b", "a\\b", "C:x", "a\nb"})
	{
		EXPECT_EQ(FGenericSaveGameSystem::GetSaveGamePath(Bad, 0), "") << Bad;
	}
	EXPECT_TRUE(FGenericSaveGameSystem::GetSaveGamePath("Slot", 0).ends_with("SaveGames/Slot.sav"));
	// User 0 gets the plain slot name and user 2 the suffix "_2", so users do not share a file; a
	// negative index is refused like a bad name.
	EXPECT_TRUE(FGenericSaveGameSystem::GetSaveGamePath("Slot", 2).ends_with("SaveGames/Slot_2.sav"));
	EXPECT_EQ(FGenericSaveGameSystem::GetSaveGamePath("Slot", -1), "");
}
