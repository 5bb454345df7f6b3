// The per-player settings subsystem: its start on the shared subsystem, the
// checked Blueprint calls, its events and what it registers for the player.

#include "Subsystems/SubsystemTestFixture.h"

#include "Controls/NorvaSettingsControls.h"
#include "Controls/NorvaSettingsPlayerInput.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "Input/NorvaSettingsHoldOrToggle.h"
#include "Input/NorvaSettingsPlayerSettingsSource.h"
#include "Model/NorvaSettingsModel.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "EnhancedInputDeveloperSettings.h"

namespace
{
// Adds nothing to its base; it only gives these tests a suite name of their own. The settings they
// use, such as Toggle, Slider and Choice, and the Settings() and Shared() lookups are inherited.
class FPlayerSettingsSubsystemTest : public FSubsystemTest
{
};

TEST_F(FPlayerSettingsSubsystemTest, StartsTheModelViewAndPlayerObjectsOnTheSharedSubsystem)
{
	StartEngine();
	UNorvaSettingsSubsystem* Subsystem = Settings();
	ASSERT_NE(Subsystem, nullptr);
	ASSERT_NE(Subsystem->GetPlayerView(), nullptr);
	EXPECT_EQ(Subsystem->GetSharedSubsystem(), Shared());
	EXPECT_EQ(Subsystem->GetSettingsCollection(), Collection.Get());
	ASSERT_NE(Subsystem->GetPlayerModel(), nullptr);
	const FNorvaSettingsModelConfig& Config = Subsystem->GetPlayerModel()->GetConfig();
	EXPECT_EQ(Config.Scope, ENorvaSettingScope::PerPlayer);
	EXPECT_TRUE(Config.StorageKey.bPerPlayer);
	// The controller id picks the section the values are stored in: the first player's are found
	// under [NorvaSettings.Player.0], and a player added with id 1 reads [NorvaSettings.Player.1].
	EXPECT_EQ(Config.StorageKey.PlayerIndex, Player()->GetControllerId());
	EXPECT_EQ(Config.Storage, Shared()->GetStorage());
	EXPECT_TRUE(Config.bApplyDefaultsWhenUnsaved);
	EXPECT_FALSE(Shared()->IsUsingBuiltInLibrary());
	EXPECT_TRUE(Shared()->GetSharedModel()->GetConfig().bApplyDefaultsWhenUnsaved);

	EXPECT_NE(Subsystem->GetControls(), nullptr);
	EXPECT_NE(Subsystem->GetToggleStates(), nullptr);
	EXPECT_NE(Subsystem->GetModifierSettingReader(), nullptr);
	EXPECT_FALSE(Subsystem->AreProfilesEnabled());
	// Input objects and key bindings find the player's settings through the local player.
	const TSharedPtr<INorvaSettingsPlayerSettingsSource> Source = NorvaSettingsInput::FindPlayerSettings(Player());
	// An ASSERT rather than an EXPECT, because the pointer is followed on the next lines.
	ASSERT_NE(Source, nullptr);
	EXPECT_EQ(Source->GetPlayerView(), Subsystem->GetPlayerView());
	EXPECT_EQ(Source->GetToggleStates(), Subsystem->GetToggleStates());
	INorvaSettingsPlayerInput* Input = NorvaSettings::FindPlayerInput(Player());
	ASSERT_NE(Input, nullptr);
	EXPECT_EQ(Input->GetPlayerControls(), Subsystem->GetControls());

	FNorvaSettingContext Context;
	Subsystem->GetContext(Context);
	EXPECT_EQ(Context.LocalPlayer, Player());
	EXPECT_EQ(Context.GameInstance, GameInstance());
	EXPECT_EQ(Context.PlayerController, Player()->GetPlayerController(nullptr));

	// The player leaves: nothing stays registered for it.
	ULocalPlayer* Leaving = Player();
	// The pointer is kept from before the removal, since both lookups below ask for the player
	// that has left.
	ASSERT_TRUE(GameInstance()->RemoveLocalPlayer(Leaving));
	EXPECT_EQ(NorvaSettingsInput::FindPlayerSettings(Leaving), nullptr);
	EXPECT_EQ(NorvaSettings::FindPlayerInput(Leaving), nullptr);
	EXPECT_EQ(CountProblems("Norva Settings"), 0);
}

TEST_F(FPlayerSettingsSubsystemTest, WithoutASharedSubsystemEveryCallReportsNotReady)
{
	// Must be set before StartEngine, because the game instance asks ShouldCreateSubsystem while
	// it starts its subsystems.
	UTestGameSharedSubsystem::bSuppressed = true;
	StartEngine();
	EXPECT_EQ(Shared(), nullptr);
	UNorvaSettingsSubsystem* Subsystem = Settings();
	ASSERT_NE(Subsystem, nullptr);
	EXPECT_EQ(Subsystem->GetPlayerView(), nullptr);
	EXPECT_EQ(CountProblems("Initialize was called, but the settings of this player are not ready because the game instance has no Norva Settings Shared Subsystem."), 1);

	// Cleared between steps so that the next count belongs to one call. CountProblems matches a
	// part of the message, so most checks name only the call and leave out the reason.
	ClearProblems();
	EXPECT_EQ(Subsystem->GetValue(Toggle->Tag), "");
	EXPECT_EQ(CountProblems("Get Setting Value was called, but the settings of this player are not ready"), 1);
	ClearProblems();
	EXPECT_EQ(Subsystem->FindSetting(Toggle->Tag), nullptr);
	EXPECT_FALSE(Subsystem->IsSettingInUse(Toggle->Tag));
	EXPECT_FALSE(Subsystem->ApplySettings());
	EXPECT_EQ(CountProblems("Apply Settings was called"), 1);
	// The key calls answer through their result. CheckKey and RebindKey give NotReady, but
	// FinishKeyRebind gives NotRebindable in the same state, so a caller cannot look for NotReady
	// alone.
	EXPECT_EQ(Subsystem->CheckKey(FName("Jump"), ENorvaSettingsKeyColumn::KeyboardMouse, EKeys::SpaceBar).Result, ENorvaSettingsKeyCheck::NotReady);
	EXPECT_EQ(Subsystem->RebindKey(FName("Jump"), ENorvaSettingsKeyColumn::KeyboardMouse, EKeys::SpaceBar, false).Result,
		ENorvaSettingsKeyCheck::NotReady);
	EXPECT_EQ(Subsystem->FinishKeyRebind(EKeys::SpaceBar).Result, ENorvaSettingsKeyCheck::NotRebindable);
	Subsystem->RegisterSettingUser(Toggle->Tag, Subsystem);
	EXPECT_EQ(CountProblems("Register Setting User was called"), 1);
}

TEST_F(FPlayerSettingsSubsystemTest, TypedCallsCheckTheKindAndWriteValueTexts)
{
	StartEngine();
	UNorvaSettingsSubsystem* Subsystem = Settings();
	ASSERT_NE(Subsystem->GetPlayerView(), nullptr);

	// A call for the wrong kind returns the neutral value, here 0, and reports once; it does not
	// try to convert the toggle's text.
	EXPECT_EQ(Subsystem->GetFloatValue(Toggle->Tag), 0.0f);
	// The brackets repeat the tag for the toggle but hold Choice and Slider for those two settings
	// further down, so renaming a setting in the fixture changes the texts expected here.
	EXPECT_EQ(CountProblems("Norva Settings: Get Float Value was called for 'Test.Subsystem.Toggle' (Test.Subsystem.Toggle), which is a Toggle, not a Slider."), 1);

	// Both values are written in turn, so at least one of the two calls is a real change whatever
	// the toggle held before.
	EXPECT_TRUE(Subsystem->SetBoolValue(Toggle->Tag, true));
	EXPECT_EQ(Subsystem->GetValue(Toggle->Tag), "true");
	EXPECT_TRUE(Subsystem->GetBoolValue(Toggle->Tag));
	EXPECT_TRUE(Subsystem->SetBoolValue(Toggle->Tag, false));
	EXPECT_EQ(Subsystem->GetValue(Toggle->Tag), "false");

	// A float is written with at most six decimals and no trailing zeros: 0.1234567 rounds to
	// 0.123457, and 1.0 becomes 1. The last case matters beyond the loop, because the refused text
	// below must leave the slider at that 1.
	const struct
	{
		float Value;
		const char* Text;
	} Floats[] = {{0.5f, "0.5"}, {0.1234567f, "0.123457"}, {0.0f, "0"}, {1.0f, "1"}};
	for (const auto& Case : Floats)
	{
		EXPECT_TRUE(Subsystem->SetFloatValue(Slider->Tag, Case.Value));
		EXPECT_EQ(Subsystem->GetValue(Slider->Tag), Case.Text);
	}

	EXPECT_TRUE(Subsystem->SetOptionValue(Choice->Tag, FName("High")));
	EXPECT_EQ(Subsystem->GetOptionValue(Choice->Tag), FName("High"));
	ClearProblems();
	// NAME_None is not treated as a request to clear the choice. It becomes the text None, which
	// is no option of this setting, so the call is refused and High stays.
	EXPECT_FALSE(Subsystem->SetOptionValue(Choice->Tag, NAME_None));
	EXPECT_EQ(CountProblems("'None' is not a valid value for 'Test.Subsystem.Choice' (Choice)"), 1) << "the None name passes the text None";
	EXPECT_EQ(Subsystem->GetValue(Choice->Tag), "High");

	EXPECT_FALSE(Subsystem->SetValue(Slider->Tag, "loud"));
	EXPECT_EQ(CountProblems("Norva Settings: 'loud' is not a valid value for 'Test.Subsystem.Slider' (Slider), so the setting did not change."), 1);
	EXPECT_EQ(Problems.Problems.Last().Severity, 3);
	EXPECT_EQ(Subsystem->GetValue(Slider->Tag), "1");

	// The text would suit a toggle; it is the kind of the setting that gets the call refused, and
	// the message points to Execute Action.
	EXPECT_FALSE(Subsystem->SetValue(Action->Tag, "true"));
	EXPECT_EQ(CountProblems("which is a Action, not a setting with a value (use Execute Action)."), 1);
	EXPECT_FALSE(Subsystem->ExecuteAction(Toggle->Tag));
	EXPECT_EQ(CountProblems("Execute Action was called for 'Test.Subsystem.Toggle' (Test.Subsystem.Toggle), which is a Toggle, not a Action."), 1);

	// An empty tag appears as None in the message, and the value returned is an empty text.
	EXPECT_EQ(Subsystem->GetValue(FGameplayTag()), "");
	EXPECT_EQ(CountProblems("Get Setting Value was called with None, but the collection in use has no setting with that tag."), 1);
}

TEST_F(FPlayerSettingsSubsystemTest, ResetCategoryNeedsAKnownTag)
{
	StartEngine();
	UNorvaSettingsSubsystem* Subsystem = Settings();
	EXPECT_FALSE(Subsystem->ResetCategoryToDefaults(MakeTestTag("Test.Subsystem.Category.Missing")));
	EXPECT_EQ(CountProblems("Reset Category To Defaults was called with Test.Subsystem.Category.Missing, but no category of the collection in use has that tag."), 1);
	EXPECT_FALSE(Subsystem->ResetCategoryToDefaults(FGameplayTag()));
	EXPECT_EQ(CountProblems("Reset Category To Defaults was called with None"), 1);

	// Both settings are moved away from their defaults first, so the reset can be seen on the
	// choice and its absence on the toggle.
	ASSERT_TRUE(Subsystem->SetOptionValue(Choice->Tag, FName("High")));
	ASSERT_TRUE(Subsystem->SetBoolValue(Toggle->Tag, true));
	// This call does reset the category and still returns false, just as the unknown tags above
	// do, so the values have to be read to tell the cases apart.
	EXPECT_FALSE(Subsystem->ResetCategoryToDefaults(MakeTestTag("Test.Subsystem.Category.Video")));
	EXPECT_EQ(Subsystem->GetValue(Choice->Tag), "Off") << "the category's settings are back to their defaults";
	EXPECT_EQ(Subsystem->GetValue(Toggle->Tag), "true") << "another category's setting is left alone";
}

TEST_F(FPlayerSettingsSubsystemTest, ChangesAreCountedAndAnnounced)
{
	StartEngine();
	UNorvaSettingsSubsystem* Subsystem = Settings();
	const int32 Before = Subsystem->GetChangeCount();
	ASSERT_TRUE(Subsystem->SetBoolValue(Toggle->Tag, true));
	// Only growth is checked, so one change may raise the count by more than one. Users of the
	// count should compare it for a difference, not expect a fixed step.
	EXPECT_GT(Subsystem->GetChangeCount(), Before);
	EXPECT_EQ(NorvaSettingsInput::FindPlayerSettings(Player())->GetSettingsChangeCount(), Subsystem->GetChangeCount());

	int32 Availability = 0;
	// The lambda holds a reference to a local variable, and the shared subsystem outlives this
	// test body, so the handle has to be removed before the end.
	const FDelegateHandle Handle = Shared()->OnAvailabilityChanged.AddLambda([&] { ++Availability; });
	Shared()->NotifyAvailabilityChanged();
	EXPECT_EQ(Availability, 1);
	Shared()->OnAvailabilityChanged.Remove(Handle);
}

TEST_F(FPlayerSettingsSubsystemTest, SettingUsersGoToTheSharedRegistry)
{
	StartEngine();
	UNorvaSettingsSubsystem* Subsystem = Settings();
	EXPECT_FALSE(Subsystem->IsSettingInUse(Toggle->Tag));
	Subsystem->RegisterSettingUser(Toggle->Tag, Subsystem);
	EXPECT_TRUE(Subsystem->IsSettingInUse(Toggle->Tag));
	FNorvaSettingContext Context;
	// A binding that is handed only a context must get the same answer as a caller of the
	// subsystem, so the context is asked as well while the user is registered.
	Subsystem->GetContext(Context);
	EXPECT_TRUE(Context.IsSettingInUse(Toggle->Tag));
	Subsystem->UnregisterSettingUser(Toggle->Tag, Subsystem);
	EXPECT_FALSE(Subsystem->IsSettingInUse(Toggle->Tag));
}

TEST_F(FPlayerSettingsSubsystemTest, ALostControllerReleasesTogglesWithoutRebinding)
{
	StartEngine();
	UNorvaSettingsSubsystem* Subsystem = Settings();
	const FGameplayTag Mode = MakeTestTag("Test.Subsystem.HoldMode");
	Subsystem->GetToggleStates()->AddToggle(Mode, 0.0f);
	ASSERT_TRUE(Subsystem->IsToggledOn(Mode));
	// The number of ApplyValue calls so far is the baseline: it must stay the same when the
	// controller is lost and be exceeded after a controller is given back.
	const int32 Applied = int32(Collection.Log.Only("ApplyValue").Num());
	Subsystem->PlayerControllerChanged(nullptr);
	EXPECT_FALSE(Subsystem->IsToggledOn(Mode));
	EXPECT_EQ(int32(Collection.Log.Only("ApplyValue").Num()), Applied) << "nothing is applied again without a controller";

	// A hold-mode setting leaving Toggle ends its toggle.
	Subsystem->GetToggleStates()->AddToggle(Choice->Tag, 0.0f);
	// The toggle was added under the choice's own tag, which ties the two together: once that
	// setting changes to Low, the toggle under its tag is dropped.
	ASSERT_TRUE(Subsystem->SetOptionValue(Choice->Tag, FName("Low")));
	EXPECT_FALSE(Subsystem->IsToggledOn(Choice->Tag));

	// A new controller gets the values again.
	Subsystem->PlayerControllerChanged(Player()->GetPlayerController(nullptr));
	EXPECT_GT(int32(Collection.Log.Only("ApplyValue").Num()), Applied);
}

TEST_F(FPlayerSettingsSubsystemTest, ValuesAreSavedPerPlayerAndReadBackNextRun)
{
	StartEngine();
	ASSERT_TRUE(Settings()->SetBoolValue(Toggle->Tag, true));
	ASSERT_TRUE(Settings()->SetFloatValue(Slider->Tag, 0.25f));
	EXPECT_TRUE(Settings()->HasPendingChanges());
	// False does not mean that the changes were lost, as they are read back below. The call
	// returns true in the event test, where the slider has bNeedsConfirmation set and a
	// confirmation starts.
	EXPECT_FALSE(Settings()->ApplySettings());
	// Stopping and starting again makes new subsystems, so the values read afterwards can only
	// come from the file. Settings() is called anew each time because the object of the first run
	// must not be used in the second.
	StopEngine();
	EXPECT_NE(SettingsFile().Find("[NorvaSettings.Player.0]", ESearchCase::CaseSensitive), INDEX_NONE);

	StartEngine();
	EXPECT_EQ(Settings()->GetValue(Toggle->Tag), "true");
	EXPECT_EQ(Settings()->GetValue(Slider->Tag), "0.25");
	EXPECT_FALSE(Settings()->HasPendingChanges());
}

TEST_F(FPlayerSettingsSubsystemTest, NoUserSettingsReportWithoutKeySettings)
{
	// This is the class default object, shared by all tests in the process, so its old value is
	// kept and put back at the end.
	UEnhancedInputDeveloperSettings* Developer = GetMutableDefault<UEnhancedInputDeveloperSettings>();
	const bool bSaved = Developer->bEnableUserSettings;
	Developer->bEnableUserSettings = false;
	StartEngine();
	Loop->Tick(0.01);
	// Together with the start and the tick before it, this covers the moments at which the input
	// set-up could report; with no key settings in the collection the count must stay at zero.
	Settings()->PlayerControllerChanged(Player()->GetPlayerController(nullptr));
	EXPECT_EQ(CountProblems("Enhanced Input's user settings are turned off"), 0);
	Developer->bEnableUserSettings = bSaved;
}
} // namespace

namespace
{
TEST_F(FPlayerSettingsSubsystemTest, TheControlsKeepTheirLayoutAndSwapsInThePlayersMetaSection)
{
	// Written before StartEngine so that the controls find it when they start. The old KeySwaps
	// entry is there so that its removal can be seen later.
	ASSERT_TRUE(Project->WriteFile("Saved/Config/Windows/NorvaSettings.ini", "[NorvaSettings.Player.0.Meta]\nKeyboardLayout=fr\nKeySwaps=Old\n"));
	StartEngine();
	FNorvaSettingsControls* Controls = Settings()->GetControls();
	ASSERT_NE(Controls, nullptr);
	EXPECT_EQ(Controls->StoredKeyboardLayout, "fr");
	ASSERT_TRUE(Controls->OnStateChanged);
	// Called directly, in place of a real change of layout. The first text goes to KeyboardLayout
	// and the second to KeySwaps, and the file is read right after, so the write must not wait for
	// the engine to stop.
	Controls->OnStateChanged("de", "");
	const FString File = SettingsFile();
	EXPECT_NE(File.Find("KeyboardLayout=de", ESearchCase::CaseSensitive), INDEX_NONE);
	EXPECT_EQ(File.Find("KeySwaps", ESearchCase::CaseSensitive), INDEX_NONE) << "an empty text removes the key";
}

TEST_F(FPlayerSettingsSubsystemTest, ProfilesGoThroughThePlayersStore)
{
	UNorvaSettingsProjectSettings* ProjectSettings = GetMutableDefault<UNorvaSettingsProjectSettings>();
	// Set before the start, and set back only after StopEngine, so the subsystem sees one value
	// for its whole life and later tests start with profiles off.
	ProjectSettings->bEnableProfiles = true;
	StartEngine();
	UNorvaSettingsSubsystem* Subsystem = Settings();
	ASSERT_TRUE(Subsystem->AreProfilesEnabled());
	// Creating a profile also makes it the active one, as the next checks show; no separate switch
	// is needed.
	const FName Created = Subsystem->CreateProfile("Racing", ENorvaSettingsProfileWaiting::Discard);
	EXPECT_NE(Created, NAME_None);
	EXPECT_EQ(Subsystem->GetActiveProfile().Id, Created);
	// Names are compared without regard to case, so racing clashes with Racing. The second
	// argument leaves one profile out of the comparison, so a profile does not clash with its own
	// name.
	EXPECT_TRUE(Subsystem->IsProfileNameTaken("racing", NAME_None));
	EXPECT_FALSE(Subsystem->IsProfileNameTaken("Racing", Created));
	EXPECT_EQ(Subsystem->CountProfileWaitingChanges(), 0);
	ASSERT_TRUE(Subsystem->SetFloatValue(Slider->Tag, 0.75f));
	EXPECT_EQ(Subsystem->CountProfileWaitingChanges(), 1);
	StopEngine();
	ProjectSettings->bEnableProfiles = false;
}
} // namespace

#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "Network/NorvaSettingsSharedValuesSender.h"
#include "Subsystems/PlayerSettingsSubsystemTestTypes.h"
#include "UObject/StrongObjectPtr.h"

namespace
{
TEST_F(FPlayerSettingsSubsystemTest, TheViewsAndPlayersEventsReachBlueprintListeners)
{
	// Set before the start. It makes ApplySettings open a timed confirmation, which RevertSettings
	// then ends by bringing back the old value.
	Slider->bNeedsConfirmation = true;
	StartEngine();
	UNorvaSettingsSubsystem* Subsystem = Settings();
	// Nothing else owns the recorder, and a dynamic delegate does not keep its listener alive, so
	// the strong pointer guards it from garbage collection.
	TStrongObjectPtr<UPlayerSettingsEventRecorder> Recorder(NewObject<UPlayerSettingsEventRecorder>());
	Subsystem->OnSettingChanged.AddDynamic(Recorder.Get(), &UPlayerSettingsEventRecorder::HandleSettingChanged);
	Subsystem->OnSettingsApplied.AddDynamic(Recorder.Get(), &UPlayerSettingsEventRecorder::HandleApplied);
	Subsystem->OnConfirmationStarted.AddDynamic(Recorder.Get(), &UPlayerSettingsEventRecorder::HandleConfirmationStarted);
	Subsystem->OnConfirmationEnded.AddDynamic(Recorder.Get(), &UPlayerSettingsEventRecorder::HandleConfirmationEnded);
	Subsystem->OnSettingsAvailabilityChanged.AddDynamic(Recorder.Get(), &UPlayerSettingsEventRecorder::HandleAvailabilityChanged);
	Subsystem->OnInputMethodChanged.AddDynamic(Recorder.Get(), &UPlayerSettingsEventRecorder::HandleInputMethodChanged);
	Subsystem->OnControlsChanged.AddDynamic(Recorder.Get(), &UPlayerSettingsEventRecorder::HandleControlsChanged);
	Subsystem->OnServerValuesChanged.AddDynamic(Recorder.Get(), &UPlayerSettingsEventRecorder::HandleServerValuesChanged);

	ASSERT_TRUE(Subsystem->SetFloatValue(Slider->Tag, 0.25f));
	EXPECT_TRUE(Subsystem->ApplySettings());
	EXPECT_TRUE(Subsystem->RevertSettings());
	// From here on the sources are triggered by hand: the test is about the subsystem passing each
	// notice on, not about what causes it.
	Shared()->NotifyAvailabilityChanged();
	Subsystem->GetControls()->NotifyChanged();
	Subsystem->GetInputDeviceSubsystem()->OnInputStateChanged.Broadcast();
	ASSERT_NE(Subsystem->GetSharedValuesSender(), nullptr);
	EXPECT_TRUE(Subsystem->GetSharedValuesSender()->IsIdle()) << "no setting of this collection is network-shared";
	Subsystem->GetSharedValuesSender()->OnServerValuesChanged.Broadcast();

	// The whole array is compared, so a changed order or an extra event fails too. The
	// confirmation is announced before the apply, and the slider's return to 0.5 before the
	// confirmation's end. Enum values are cast here as in the recorder, so renumbering them breaks
	// nothing.
	const TArray<FString> Expected = {
		"changed Test.Subsystem.Slider=0.25",
		"confirmation 15 s",
		"applied",
		"changed Test.Subsystem.Slider=0.5",
		"ended " + FString::FromInt(int32(ENorvaSettingsConfirmationResult::Reverted)),
		"availability",
		"controls",
		"input " + FString::FromInt(int32(Subsystem->GetInputMethod())) + " " + FString::FromInt(int32(Subsystem->GetGamepadFamily())),
		"server values",
	};
	EXPECT_EQ(Recorder->Events, Expected);
}
} // namespace

#include "GameFramework/GameUserSettings.h"
#include "Misc/CoreDelegates.h"
#include "Scalability.h"

namespace
{
TEST_F(FPlayerSettingsSubsystemTest, EngineNoticesMakeTheSharedModelReadTheEngineAgain)
{
	UScriptedTestBinding* Engine = FScriptedTestCollection::BindingOf(SharedToggle);
	// With this set, the value comes from the binding's EngineValue instead of the settings file,
	// which is why the toggle reads true right after the start.
	Engine->bSavedElsewhere = true;
	Engine->EngineValue = FString("true");
	StartEngine();
	ASSERT_EQ(Settings()->GetValue(SharedToggle->Tag), "true");
	const struct
	{
		const char* Name;
		TFunction<void()> Notify;
	} Notices[] = {
		{"display resolution", [] { FCoreDelegates::OnSystemResolutionChanged.Broadcast(1280, 720); }},
		{"scalability", [] { Scalability::OnScalabilitySettingsChanged.Broadcast(Scalability::FQualityLevels()); }},
		{"user settings", [] { UGameUserSettings::GetGameUserSettings()->OnGameUserSettingsUINeedsUpdate.Broadcast(); }},
	};
	// Starts equal to the engine's value and is flipped before each notice, giving false, true,
	// false. Every notice therefore has a real change to pick up, and a missed one shows the value
	// of the round before.
	bool bValue = true;
	for (const auto& Notice : Notices)
	{
		SCOPED_TRACE(Notice.Name);
		bValue = !bValue;
		Engine->EngineValue = NorvaSettings::BoolToText(bValue);
		Notice.Notify();
		EXPECT_EQ(Settings()->GetValue(SharedToggle->Tag), NorvaSettings::BoolToText(bValue));
	}
	StopEngine();
	// The engine delegates outlive the subsystems, so they are sent once more after the stop. A
	// listener left behind would now run on an object that is gone.
	for (const auto& Notice : Notices)
	{
		// This notice is reached through the user settings object of the engine, which has been
		// stopped, so it is left out here.
		if (FString(Notice.Name) != "user settings")
		{
			Notice.Notify();
		}
	}
}
} // namespace

#include "Input/NorvaSettingsTouchInterface.h"
#include "Input/NorvaSettingsVibrationPreview.h"
#include "Bindings/NorvaSettingBindingClasses.h"
#include "EngineTesting.h"

namespace
{
TEST_F(FPlayerSettingsSubsystemTest, ThePlayerOwnsItsTouchControlsAndVibrationPreview)
{
	// Added before StartEngine, so that the setting and its binding are in the collection when the
	// player's subsystem starts.
	UNorvaSettingSlider* Strength = Collection.Add<UNorvaSettingSlider>("Test.Subsystem.Vibration", ENorvaSettingApplyMode::Immediate,
		ENorvaSettingScope::PerPlayer, 0, false);
	Strength->DefaultValue = 0.5f;
	Strength->SetBinding(NewObject<UNorvaSettingVibrationBinding>(Strength));
	StartEngine();
	UNorvaSettingsSubsystem* Subsystem = Settings();
	ASSERT_NE(Subsystem->GetTouchInterface(), nullptr);
	ASSERT_NE(Subsystem->GetVibrationPreview(), nullptr);
	INorvaSettingsPlayerInput* Input = NorvaSettings::FindPlayerInput(Player());
	ASSERT_NE(Input, nullptr);
	EXPECT_EQ(Input->GetPlayerTouchInterface(), Subsystem->GetTouchInterface());
	EXPECT_EQ(Input->GetPlayerVibrationPreview(), Subsystem->GetVibrationPreview());
	EXPECT_EQ(Input->GetPlayerModifierReader(), Subsystem->GetModifierSettingReader());

	// The vibration test plays the player's first vibration setting at its strength.
	EngineTesting::ResetForceFeedbackPlays();
	Subsystem->PlayVibrationTest();
	ASSERT_EQ(EngineTesting::GetForceFeedbackPlays().Num(), 1);
	EXPECT_FLOAT_EQ(EngineTesting::GetForceFeedbackPlays()[0].StartIntensity, 0.5f);

	TStrongObjectPtr<UPlayerSettingsEventRecorder> Recorder(NewObject<UPlayerSettingsEventRecorder>());
	Subsystem->OnSettingsAvailabilityChanged.AddDynamic(Recorder.Get(), &UPlayerSettingsEventRecorder::HandleAvailabilityChanged);
	TStrongObjectPtr<UTouchInterface> Own(NewObject<UTouchInterface>());
	Subsystem->UseTouchInterface(Own.Get());
	EXPECT_EQ(Subsystem->GetTouchInterface()->GetTouchInterface(), Own.Get());
	// Swapping the touch interface announces availability exactly once, since settings bound to
	// touch controls may come or go with it.
	EXPECT_EQ(Recorder->Events, (TArray<FString>{"availability"}));
	// Takes the test's interface out of use while Own still holds it.
	Subsystem->UseTouchInterface(nullptr);
}
} // namespace

#include "Bindings/NorvaSettingControlBindings.h"
#include "Bindings/NorvaSettingInputUsageBindings.h"
#include "Engine/Engine.h"

namespace
{
TEST_F(FPlayerSettingsSubsystemTest, APlayerWhoseControllerCameFirstGetsItsPromptsAndTouchValuesAtStart)
{
	UNorvaSettingChoice* Prompts =
		Collection.Add<UNorvaSettingChoice>("Test.Subsystem.Prompts", ENorvaSettingApplyMode::Immediate, ENorvaSettingScope::PerPlayer, 0, false);
	// The options come from the binding, so the text saved below can be a valid value although
	// this test lists no options.
	Prompts->bOptionsFromBinding = true;
	Prompts->SetBinding(NewObject<UNorvaSettingControllerPromptsBinding>(Prompts));
	UNorvaSettingSlider* Opacity =
		Collection.Add<UNorvaSettingSlider>("Test.Subsystem.TouchOpacity", ENorvaSettingApplyMode::Immediate, ENorvaSettingScope::PerPlayer, 0, false);
	Opacity->SetBinding(NewObject<UNorvaSettingTouchBinding>(Opacity));
	// The section ends in 1 because the second player is added with controller id 1 below; the
	// first player does not read these values.
	ASSERT_TRUE(Project->WriteFile("Saved/Config/Windows/NorvaSettings.ini",
		"[NorvaSettings.Player.1]\nTest.Subsystem.Prompts=PlayStation\nTest.Subsystem.TouchOpacity=0.5\n"));
	StartEngine();

	// A second player whose controller is made before its subsystems start: no controller change follows.
	ULocalPlayer* Second = NewObject<ULocalPlayer>(GEngine);
	FString Error;
	// This has to come before AddLocalPlayer, which starts the player's subsystems. The other way
	// round, the controller change would apply the values, and the test would no longer show that
	// the start does it.
	ASSERT_TRUE(Second->SpawnPlayActor(FString(), Error, GameInstance()->GetWorld())) << Error;
	ASSERT_NE(GameInstance()->AddLocalPlayer(Second, 1), INDEX_NONE);
	UNorvaSettingsSubsystem* Subsystem = UNorvaSettingsSubsystem::Get(Second);
	ASSERT_NE(Subsystem, nullptr);
	ASSERT_NE(Subsystem->GetPlayerView(), nullptr);
	EXPECT_EQ(Subsystem->GetValue(Prompts->Tag), "PlayStation");
	// Reading the setting back proves only that the file was loaded. This check and the next show
	// that the values also reached the player's gamepad family and touch controls.
	EXPECT_EQ(Subsystem->GetGamepadFamily(), ENorvaSettingsCoreGamepadFamily::PlayStation);
	EXPECT_FLOAT_EQ(Subsystem->GetTouchInterface()->GetValues().Opacity, 0.5f);
}
} // namespace
