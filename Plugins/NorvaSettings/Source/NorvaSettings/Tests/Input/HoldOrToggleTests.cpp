#include "Input/InputSettingsTestFixture.h"

#include "GameFramework/PlayerController.h"
#include "Input/NorvaSettingsHoldOrToggle.h"
#include "Input/NorvaSettingsModifierSettingReader.h"
#include "Definitions/NorvaSettingKinds.h"
#include "PlayerMappableKeySettings.h"

TEST(HoldModesTest, TextsParseIgnoringCaseAndBlanks)
{
	const TPair<const char*, int32> Cases[] = {
		{"Hold", 0}, {" toggle ", 1}, {"PRESS", 2}, {"\tHold\n", 0}, {"Tog", -1}, {"", -1}, {"Hold Toggle", -1}};
	for (const auto& [Text, Expected] : Cases)
	{
		ENorvaSettingsHoldMode Mode = ENorvaSettingsHoldMode::Press;
		const bool bParsed = NorvaSettings::ParseHoldMode(Text, Mode);
		EXPECT_EQ(bParsed, Expected >= 0) << Text;
		if (bParsed)
		{
			EXPECT_EQ(int32(Mode), Expected) << Text;
		}
	}
	EXPECT_EQ(NorvaSettings::HoldModeToText(ENorvaSettingsHoldMode::Toggle), "Toggle");
	EXPECT_EQ(NorvaSettings::HoldModeToText(ENorvaSettingsHoldMode(7)), "Hold");

	using EMode = ENorvaSettingsHoldMode;
	EXPECT_EQ(NorvaSettings::GetAllowedHoldModes(0.0f, true), (TArray<EMode>{EMode::Hold, EMode::Toggle}));
	EXPECT_EQ(NorvaSettings::GetAllowedHoldModes(1.0f, false), (TArray<EMode>{EMode::Hold, EMode::Press}));
	EXPECT_EQ(NorvaSettings::GetAllowedHoldModes(1.0f, true), (TArray<EMode>{EMode::Hold, EMode::Press, EMode::Toggle}));
}

class FHoldOrToggleTest : public FInputSettingsTest
{
protected:
	void SetUp() override
	{
		FInputSettingsTest::SetUp();
		Mode = Collection.AddChoice("Test.Input.AimMode", {"Hold", "Toggle", "Press"});
		Start();
		Toggles = MakeUnique<FNorvaSettingsToggleStates>(Player());
		Settings->ToggleStates = Toggles.Get();
		// What the player's settings owner does when a setting changes.
		ChangedHandle = View->OnSettingChanged.AddLambda([this](UNorvaSetting* Setting, const FString& Value) {
			if (Toggles)
			{
				Toggles->HandleHoldModeChanged(Setting->Tag, Value);
			}
		});
	}
	void TearDown() override
	{
		View->OnSettingChanged.Remove(ChangedHandle);
		Settings->ToggleStates = nullptr;
		Toggles.Reset();
		FInputSettingsTest::TearDown();
	}

	/** An action on E with a hold-or-toggle trigger on its mapping, in a context applied to the player. */
	UInputAction* MapAction(float HoldTime, bool bAllowToggle)
	{
		++Mapped;
		UInputAction* Action = MakeAction(*("HoldAction" + FString::FromInt(Mapped)));
		Context = MakeContext(*("HoldContext" + FString::FromInt(Mapped)));
		Trigger = NewObject<UNorvaSettingsHoldOrToggleTrigger>(Context);
		Trigger->SettingTag = Mode->Tag;
		Trigger->HoldTime = HoldTime;
		Trigger->bAllowToggle = bAllowToggle;
		Context->MapKey(Action, EKeys::E).Triggers.Add(Trigger);
		Subsystem()->AddMappingContext(Context, 0);
		Frame();
		return Action;
	}

	/** The player's own instance of the trigger (mappings get copies of the asset's). */
	const UNorvaSettingsHoldOrToggleTrigger* LiveTrigger() const
	{
		for (const FEnhancedActionKeyMapping& Mapping : Input()->GetEnhancedActionMappings())
		{
			for (const TObjectPtr<UInputTrigger>& Candidate : Mapping.Triggers)
			{
				if (const UNorvaSettingsHoldOrToggleTrigger* Found = Cast<UNorvaSettingsHoldOrToggleTrigger>(Candidate.Get()))
				{
					return Found;
				}
			}
		}
		return nullptr;
	}

	/** Runs the script ('P' press, 'R' release, '.' nothing, each followed by a frame of Dt) and spells the action's states (N, O, T). */
	FString Run(const UInputAction* Action, const FString& Script, double Dt = 0.25)
	{
		FString States;
		for (const char Step : Script)
		{
			if (Step == 'P')
			{
				Press(EKeys::E);
			}
			else if (Step == 'R')
			{
				Release(EKeys::E);
			}
			Frame(Dt);
			const FInputActionInstance* Instance = Input()->FindActionInstanceData(Action);
			const ETriggerState State = Instance ? Instance->GetTriggerState() : ETriggerState::None;
			States += State == ETriggerState::Triggered ? 'T' : State == ETriggerState::Ongoing ? 'O' : 'N';
		}
		return States;
	}

	UNorvaSettingChoice* Mode = nullptr;
	UInputMappingContext* Context = nullptr;
	UNorvaSettingsHoldOrToggleTrigger* Trigger = nullptr;
	TUniquePtr<FNorvaSettingsToggleStates> Toggles;
	FDelegateHandle ChangedHandle;
	int32 Mapped = 0;
};

TEST_F(FHoldOrToggleTest, ScenariosOverFrames)
{
	struct FCase
	{
		const char* Mode;
		float HoldTime;
		bool bAllowToggle;
		bool bToggleStates;
		const char* Script;
		const char* Expected;
	};
	const FCase Cases[] = {
		{"Hold", 0.0f, false, true, "P..R.", "TTTNN"},
		{"Toggle", 0.0f, false, true, "PR..PR..", "TTTTNNNN"},
		{"Toggle", 0.0f, false, true, "P..R..P.", "TTTTTTNN"}, // a long press is one press
		{"Toggle", 1.0f, true, true, "PR......", "OOOOTNNN"},  // Ongoing for a second, Triggered once, then the toggle ends
		{"Hold", 1.0f, false, true, "P.........R.P", "OOOTNNNNNNNNO"},
		{"Press", 0.0f, false, true, "P...RP.R", "TTTTNTTN"}, // Press needs a hold time to be offered: it reads as Hold
		{"Press", 1.0f, false, true, "P...RP.R", "TNNNNTNN"},
		{"Toggle", 1.0f, false, true, "P...R", "OOOTN"},      // Toggle not allowed with a hold time: Hold
		{"Toggle", 0.0f, false, false, "P.R..", "TTNNN"},     // no toggle states: Hold
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(FString(Case.Mode) + " " + LexToString(Case.HoldTime) + " " + Case.Script);
		Settings->ToggleStates = Case.bToggleStates ? Toggles.Get() : nullptr;
		ASSERT_TRUE(Set(Mode, Case.Mode));
		const UInputAction* Action = MapAction(Case.HoldTime, Case.bAllowToggle);
		EXPECT_EQ(Run(Action, Case.Script), Case.Expected);
		Release(EKeys::E);
		Subsystem()->RemoveMappingContext(Context);
		Frame();
		Toggles->ReleaseAll();
	}
}

// The player's mappings are rebuilt (a context added, a key changed) while
// the button is down: the new trigger goes on from the old one's hold time
// and last value, so a timed hold fires on time and a held button is no new
// press or toggle. The engine's input debug text shows the trigger's state.
TEST_F(FHoldOrToggleTest, AHoldInProgressSurvivesAMappingRebuild)
{
	struct FCase
	{
		const char* Mode;
		float HoldTime;
		const char* BeforeStates; // "P." before the rebuild
		const char* AfterStates;  // three more frames held
		const char* DebugText;    // after the first of them
	};
	const FCase Cases[] = {
		{"Hold", 1.0f, "OO", "OTN", "Ongoing; NorvaSettingsHoldOrToggleTrigger Hold 0.75/1.00"},
		{"Press", 1.0f, "TN", "NNN", "None; NorvaSettingsHoldOrToggleTrigger Press"},
		{"Toggle", 0.0f, "TT", "TTT", "Triggered; NorvaSettingsHoldOrToggleTrigger Toggle"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Mode);
		ASSERT_TRUE(Set(Mode, Case.Mode));
		const UInputAction* Action = MapAction(Case.HoldTime, false);
		EXPECT_EQ(Run(Action, "P."), Case.BeforeStates);

		Subsystem()->AddMappingContext(MakeContext(*("LaterContext" + FString::FromInt(Mapped))), 1);
		FString After = Run(Action, ".");
		EXPECT_EQ(Input()->GetDebugText(), Action->GetName() + " E: " + Case.DebugText + "\n");
		After += Run(Action, "..");
		EXPECT_EQ(After, Case.AfterStates);

		Release(EKeys::E);
		Subsystem()->ClearAllMappings();
		Frame();
		Toggles->ReleaseAll();
	}
}

TEST_F(FHoldOrToggleTest, AToggledActionCarriesAZeroValueAndEndsWithItsSettingOrMapping)
{
	ASSERT_TRUE(Set(Mode, "Toggle"));
	const UInputAction* Action = MapAction(0.0f, false);
	EXPECT_EQ(Run(Action, "PR"), "TT");
	EXPECT_TRUE(Toggles->FindToggle(Mode->Tag));
	EXPECT_EQ(EventOf(Action), ETriggerEvent::Triggered);
	EXPECT_FALSE(Input()->GetActionValue(Action).GetBool());
	const UNorvaSettingsHoldOrToggleTrigger* Live = LiveTrigger();
	ASSERT_NE(Live, nullptr);
	EXPECT_EQ(Live->GetCurrentMode(), ENorvaSettingsHoldMode::Toggle);
	EXPECT_EQ(Live->GetDebugState(), "Toggle");

	// Changing the setting away from Toggle switches the action off.
	ASSERT_TRUE(Set(Mode, "Hold"));
	EXPECT_FALSE(Toggles->FindToggle(Mode->Tag));
	EXPECT_EQ(Run(Action, ".."), "NN");

	// A change to Toggle itself keeps it on; the action leaving the player's mappings ends it.
	ASSERT_TRUE(Set(Mode, "Toggle"));
	EXPECT_EQ(Run(Action, "PR."), "TTT");
	ASSERT_TRUE(Set(Mode, "Toggle"));
	Toggles->HandleHoldModeChanged(Mode->Tag, " toggle ");
	EXPECT_TRUE(Toggles->FindToggle(Mode->Tag));
	Subsystem()->RemoveMappingContext(Context);
	EXPECT_EQ(Run(Action, ".."), "NN");
	EXPECT_FALSE(Toggles->FindToggle(Mode->Tag));
	EXPECT_TRUE(Toggles->GetEntries().IsEmpty());
}

TEST_F(FHoldOrToggleTest, ToggleStatesKeepOneEntryPerTagAndReleaseTheirKeepers)
{
	const FGameplayTag Other = MakeTestTag("Test.Input.SprintMode");
	Toggles->AddToggle(FGameplayTag(), 0.0f);
	EXPECT_TRUE(Toggles->GetEntries().IsEmpty());
	Toggles->AddToggle(Mode->Tag, -3.0f);
	Toggles->AddToggle(Mode->Tag, 2.0f);
	Toggles->AddToggle(Other, 0.5f);
	ASSERT_EQ(Toggles->GetEntries().Num(), 2);
	EXPECT_EQ(Toggles->GetEntries()[0].HoldTime, 0.0f);
	EXPECT_EQ(Toggles->GetEntries()[1].HoldTime, 0.5f);
	TWeakObjectPtr<UNorvaSettingsToggleKeeper> Keeper = Toggles->GetEntries()[0].Keeper.Get();
	EXPECT_EQ(Keeper->ModeTag, Mode->Tag);
	Toggles->ReleaseToggle(Mode->Tag);
	CollectGarbage();
	EXPECT_FALSE(Keeper.IsValid());
	EXPECT_TRUE(Toggles->FindToggle(Other));
	// No mapping has a trigger for the tag: the next tick drops it (and the ticker stops with the last entry).
	Frame();
	EXPECT_FALSE(Toggles->FindToggle(Other));
	Toggles->AddToggle(Other, 0.0f);
	Toggles.Reset();
	Settings->ToggleStates = nullptr;
	Frame();
}

TEST_F(FHoldOrToggleTest, TheReaderFindsOneUserPerHoldModeSetting)
{
	UInputAction* Aim = MakeAction("Aim", EInputActionValueType::Boolean, "Aim");
	UInputAction* Crouch = MakeAction("Crouch", EInputActionValueType::Boolean, nullptr, "Crouch down");
	UNorvaSettingsHoldOrToggleTrigger* AimTrigger = NewObject<UNorvaSettingsHoldOrToggleTrigger>(Aim);
	AimTrigger->SettingTag = Mode->Tag;
	AimTrigger->HoldTime = 0.5f;
	AimTrigger->bAllowToggle = true;
	UNorvaSettingsHoldOrToggleTrigger* Again = NewObject<UNorvaSettingsHoldOrToggleTrigger>(Aim);
	Again->SettingTag = Mode->Tag;
	Aim->Triggers.Add(AimTrigger);
	UNorvaSettingsHoldOrToggleTrigger* CrouchTrigger = NewObject<UNorvaSettingsHoldOrToggleTrigger>(Crouch);
	CrouchTrigger->SettingTag = MakeTestTag("Test.Input.CrouchMode");
	UInputMappingContext* OnFoot = MakeContext("OnFoot");
	OnFoot->MapKey(Aim, EKeys::E);
	OnFoot->MapKey(Aim, EKeys::Gamepad_LeftTrigger).Triggers.Add(Again);
	OnFoot->MapKey(Crouch, EKeys::C).Triggers.Add(CrouchTrigger);

	FNorvaSettingsModifierSettingReader Reader;
	EXPECT_TRUE(Reader.Rebuild({OnFoot}));
	EXPECT_TRUE(Reader.IsTagUsed(Mode->Tag));
	ASSERT_EQ(Reader.Users.Num(), 2);
	const FNorvaSettingsHoldModeUser* AimUser = Reader.FindUser(Aim);
	ASSERT_NE(AimUser, nullptr);
	EXPECT_EQ(AimUser->SettingTag, Mode->Tag);
	EXPECT_EQ(AimUser->HoldTime, 0.5f); // the first trigger of the tag in mapping order
	EXPECT_TRUE(AimUser->bAllowToggle);
	EXPECT_EQ(AimUser->DisplayName.ToString(), "Aim");
	const FNorvaSettingsHoldModeUser* CrouchUser = Reader.FindUser(Crouch);
	ASSERT_NE(CrouchUser, nullptr);
	EXPECT_EQ(CrouchUser->DisplayName.ToString(), "Crouch down");
	EXPECT_EQ(Reader.FindUser(nullptr), nullptr);
}

TEST_F(FHoldOrToggleTest, TheInputSaveSlotIsPerPlatformUser)
{
	UNorvaSettingsPlayerInput* PlayerInput = NewObject<UNorvaSettingsPlayerInput>(Player()->PlayerController.Get());
	Keep.Emplace(PlayerInput);
	EXPECT_EQ(PlayerInput->GetUserSettingsSaveSlotName(), "EnhancedInputUserSettings");
	const FPlatformUserId Before = Player()->GetPlatformUserId();
	Player()->SetPlatformUserId(FPlatformUserId::CreateFromInternalId(1));
	EXPECT_EQ(PlayerInput->GetUserSettingsSaveSlotName(), "EnhancedInputUserSettings_1");
	Player()->SetPlatformUserId(Before);
	UNorvaSettingsPlayerInput* Unowned = NewObject<UNorvaSettingsPlayerInput>(GetTransientPackage());
	Keep.Emplace(Unowned);
	EXPECT_EQ(Unowned->GetUserSettingsSaveSlotName(), "EnhancedInputUserSettings");
}

TEST_F(FHoldOrToggleTest, AControllerIsAConnectedDeviceOtherThanTheDefaultOne)
{
	const FInputDeviceId Default = FInputDeviceId::CreateFromInternalId(0);
	const TPair<TArray<int32>, bool> Cases[] = {{{}, false}, {{0}, false}, {{-1}, false}, {{0, 3}, true}, {{5}, true}};
	for (const auto& [Ids, bExpected] : Cases)
	{
		NorvaSettings::SetInputDeviceListFunction([&Ids, &Default](FPlatformUserId, TArray<FInputDeviceId>& OutDevices, FInputDeviceId& OutDefault) {
			for (const int32 Id : Ids)
			{
				OutDevices.Add(FInputDeviceId::CreateFromInternalId(Id));
			}
			OutDefault = Default;
		});
		EXPECT_EQ(NorvaSettings::HasControllerForPlayer(Player()), bExpected) << Ids.Num();
	}
	NorvaSettings::SetInputDeviceListFunction(nullptr);
	EXPECT_FALSE(NorvaSettings::HasControllerForPlayer(nullptr));

	// Through the platform's mapper, each case on a platform user of its own: an unplugged device stays
	// mapped to its user but is no controller.
	IPlatformInputDeviceMapper& Mapper = IPlatformInputDeviceMapper::Get();
	const FPlatformUserId Before = Player()->GetPlatformUserId();
	const TPair<TArray<bool>, bool> Plugged[] = {{{}, false}, {{true}, true}, {{false}, false}, {{false, true}, true}, {{false, false}, false}};
	for (const auto& [Connected, bExpected] : Plugged)
	{
		const FPlatformUserId User = Mapper.AllocateNewUserId();
		for (const bool bConnected : Connected)
		{
			const FInputDeviceId Device = Mapper.ConnectInputDevice(User);
			if (!bConnected)
			{
				Mapper.DisconnectInputDevice(Device);
			}
		}
		Player()->SetPlatformUserId(User);
		EXPECT_EQ(NorvaSettings::HasControllerForPlayer(Player()), bExpected) << Connected.Num();
	}
	// Plugged in again, it counts again.
	TArray<FInputDeviceId> Devices;
	Mapper.GetAllInputDevicesForUser(Player()->GetPlatformUserId(), Devices);
	ASSERT_FALSE(Devices.IsEmpty());
	Mapper.ReconnectInputDevice(Devices[0]);
	EXPECT_TRUE(NorvaSettings::HasControllerForPlayer(Player()));
	Player()->SetPlatformUserId(Before);
}
