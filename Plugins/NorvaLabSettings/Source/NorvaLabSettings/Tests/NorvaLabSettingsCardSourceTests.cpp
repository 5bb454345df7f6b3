// The settings product's card source in a running game with one local player:
// what it watches, the per-player histories with their caps, the batches of
// an apply, the coalesced focus refresh and the value node.

#include "NorvaLabSettingsGameFixture.h"

#include "Bindings/NorvaSettingCalibrationBindings.h"
#include "Bindings/NorvaSettingEngineDisplayBindings.h"
#include "Calibration/NorvaSettingsCalibrationScreen.h"
#include "Controls/NorvaSettingsControls.h"
#include "EnhancedInputDeveloperSettings.h"
#include "EnhancedInputSubsystems.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "NorvaSettingsCoreKeyNames.h"
#include "PlatformFeatures/SaveGameSystem.h"
#include "PlayerMappableKeySettings.h"
#include "UserSettings/EnhancedInputUserSettings.h"

// Drives a card source against a live player's settings: it changes values, applies them, answers
// confirmations, moves focus and rebinds keys, then reads back what the source noted. Changes,
// applies, confirmations and key changes are kept in a track per player and stamped with the frame
// set by AtFrame, so a later question names the frame it wants. The order of steps within a frame
// matters, because asking for a batch before its notice makes the batch at that moment. Focus
// works apart from the stamps: triggers share one scheduled refresh, which takes effect when the
// loop runs a frame. Two derived fixtures add rebindable keys and a brightness calibration to the
// same set-up.
TEST_F(NorvaLabSettingsCardSourceTest, WatchesTheFrameworkObjectsOnceAndLetsThemGoOnStop)
{
	UNorvaSettingsPerformanceSubsystem* Performance = UNorvaSettingsPerformanceSubsystem::Get(Loop.GetGameInstance());
	UNorvaSettingsFirstLaunchSubsystem* FirstLaunch = UNorvaSettingsFirstLaunchSubsystem::Get(Loop.GetGameInstance());
	ASSERT_TRUE(Performance && FirstLaunch);
	EXPECT_TRUE(Events->IsWatched(Performance));
	EXPECT_TRUE(Events->IsWatched(FirstLaunch));
	EXPECT_NE(Source->FindTrack(Settings), nullptr);
	// The player's own contribution is just the settings subsystem. The performance and
	// first-launch subsystems checked above come from the game instance, so they must not turn up
	// in this list a second time.
	TArray<UObject*> Objects;
	Source->AddPlayerObjects(Player, Objects);
	EXPECT_EQ(Objects, (TArray<UObject*>{Settings}));
	EXPECT_TRUE(Settings->OnServerValuesChanged.IsBound());

	// The player added again (as by the added event) adds nothing twice.
	Loop.GetGameInstance()->OnLocalPlayerAddedEvent.Broadcast(Player);
	// From here Now stands for the player's live setting instead of the authored one. The cast is
	// needed because Live returns the base setting type.
	Now = Cast<UNorvaSettingChoice>(Live(Now));
	View().SetValue(Now, "Blue");
	EXPECT_EQ(Track().TagChanges.Num(), 1) << "one track, one binding";

	// Stop has to undo each thing checked at the top: both watches, the player's track and the
	// binding on the server values event. The track is gone afterwards, so the last check uses the
	// refresh state instead of Track() to show that a value change no longer reaches the source.
	Source->Stop();
	EXPECT_FALSE(Events->IsWatched(Performance));
	EXPECT_FALSE(Events->IsWatched(FirstLaunch));
	EXPECT_EQ(Source->FindTrack(Settings), nullptr);
	EXPECT_FALSE(Settings->OnServerValuesChanged.IsBound());
	View().SetValue(Now, "Green");
	EXPECT_FALSE(Source->IsRefreshScheduled());
}

TEST_F(NorvaLabSettingsCardSourceTest, AnApplyBatchHoldsTheAppliedAndTheSetAtOnceOfItsFrameOnce)
{
	// The two settings behave differently on purpose of the checks: Now takes effect as soon as it
	// is set, so it is stamped in TagChanges, while Later waits in PendingTags until an apply.
	UNorvaSetting* NowSetting = Live(Now);
	UNorvaSetting* LaterSetting = Live(Later);
	AtFrame(100);
	ASSERT_TRUE(View().SetValue(LaterSetting, "Blue"));
	EXPECT_EQ(Track().PendingTags, (TArray<FGameplayTag>{Later->Tag}));
	EXPECT_TRUE(Track().TagChanges.IsEmpty());

	AtFrame(101);
	// Later is still pending from frame 100 when this frame's batch is asked for, so the batch
	// holds Now alone. The apply that follows finds that batch already made and clears
	// bApplyBatchTaken instead of adding another.
	ASSERT_TRUE(View().SetValue(NowSetting, "Blue"));
	// Asked for before the applied notice: the batch of the record's frame is made then.
	const TArray<FGameplayTag> Asked101 = Source->GetAppliedTags(Settings, F(101));
	EXPECT_EQ(Asked101, (TArray<FGameplayTag>{Now->Tag}));
	View().ApplySettings();
	EXPECT_EQ(Track().ApplyBatches.Num(), 1) << "the notice of the same frame adds no second batch";
	EXPECT_FALSE(Track().bApplyBatchTaken);

	// Later missed the batch of 101, which was made while it still waited, and it stayed in the
	// pending list. This next notice finds it no longer waiting, so the batch of 102 takes it and
	// the list empties. Now carries the stamp 101 and stays out.
	AtFrame(102);
	View().ApplySettings();
	ASSERT_EQ(Track().ApplyBatches.Num(), 2);
	const TArray<FGameplayTag> Applied = Source->GetAppliedTags(Settings, F(102));
	EXPECT_TRUE(Applied.Contains(Later->Tag)) << "the pending setting that took effect";
	EXPECT_FALSE(Applied.Contains(Now->Tag)) << "stamped at another frame";
	EXPECT_TRUE(Track().PendingTags.IsEmpty());

	// A setting set back to its applied value while pending leaves the pending list and is stamped.
	AtFrame(103);
	// Blue is the applied value by now, so Green makes Later pending and Blue cancels that. Two
	// calls to SetValue leave one stamp at 103, because going pending is not stamped but coming
	// back is.
	ASSERT_TRUE(View().SetValue(LaterSetting, "Green"));
	ASSERT_TRUE(View().SetValue(LaterSetting, "Blue"));
	EXPECT_TRUE(Track().PendingTags.IsEmpty());
	EXPECT_EQ(Source->CountChangedAt(Settings, F(103)), 1);
	EXPECT_EQ(Source->GetAppliedTags(Settings, F(103)), (TArray<FGameplayTag>{Later->Tag}));
	EXPECT_EQ(Source->GetAppliedTags(Settings, F(104)).Num(), 0) << "nothing at the next frame";
	// The first batch belongs to frame 101, so a question about 99 has nothing to fall back on and
	// gets an empty list instead of the nearest later batch.
	EXPECT_EQ(Source->GetAppliedTags(Settings, F(99)).Num(), 0) << "no batch at or below";
}

TEST_F(NorvaLabSettingsCardSourceTest, HistoriesKeepTheirNewestEntriesUpToTheirCaps)
{
	UNorvaSetting* NowSetting = Live(Now);
	UNorvaSetting* LaterSetting = Live(Later);
	// The loops below index this with the counter modulo 2, so odd rounds set Blue and even rounds
	// set Red. Neighbouring rounds thus differ, which makes each a real change; repeating one
	// value would not fill the histories.
	const char* Ids[] = {"Red", "Blue"};
	for (int32 Change = 1; Change <= 300; ++Change)
	{
		AtFrame(1000 + Change);
		ASSERT_TRUE(View().SetValue(NowSetting, Ids[Change % 2]));
	}
	ASSERT_EQ(Track().TagChanges.Num(), FNorvaLabSettingsPlayerTrack::MaxTagChanges);
	// The frames run from 1001 to 1300. With the first kept entry at 1045 the history holds 1300 -
	// 1045 + 1 = 256 changes, so the 44 oldest were dropped. A different MaxTagChanges needs a
	// different frame here.
	EXPECT_EQ(Track().TagChanges[0].Frame, F(1045)) << "the oldest went first";
	EXPECT_EQ(Track().TagChanges.Last().Frame, F(1300));

	for (int32 Apply = 1; Apply <= 10; ++Apply)
	{
		AtFrame(2000 + Apply);
		ASSERT_TRUE(View().SetValue(LaterSetting, Ids[Apply % 2]));
		View().ApplySettings();
	}
	ASSERT_EQ(Track().ApplyBatches.Num(), FNorvaLabSettingsPlayerTrack::MaxBatches);
	// Ten applies at 2001 to 2010 with room for 8 batches leave 2003 to 2010. The question about
	// 2001 must come back empty and not borrow the batch of 2003, while 2005 is still held and
	// answers with its own setting.
	EXPECT_EQ(Track().ApplyBatches[0].Frame, F(2003));
	EXPECT_TRUE(Source->GetAppliedTags(Settings, F(2001)).IsEmpty()) << "a dropped apply finds no batch";
	EXPECT_EQ(Source->GetAppliedTags(Settings, F(2005)), (TArray<FGameplayTag>{Later->Tag}));

	// Confirmations: each start keeps what awaited the answer then.
	UNorvaSetting* AskedSetting = Live(Asked);
	// ApplySettings returns true here because this setting starts a confirmation, and the answer
	// is given in the same round. Keeping the value makes it the previous value of the next round,
	// which the checks on frame 3004 rely on.
	for (int32 Ask = 1; Ask <= 10; ++Ask)
	{
		AtFrame(3000 + Ask);
		ASSERT_TRUE(View().SetValue(AskedSetting, Ids[Ask % 2]));
		ASSERT_TRUE(View().ApplySettings());
		ASSERT_TRUE(View().ConfirmSettings());
	}
	ASSERT_EQ(Track().AwaitingSnapshots.Num(), FNorvaLabSettingsPlayerTrack::MaxBatches);
	EXPECT_EQ(Track().AwaitingSnapshots[0].Frame, F(3003));
	EXPECT_TRUE(Source->GetAwaitingAt(Settings, F(3002)).IsEmpty());
	// Round 4 is even and set Red, after round 3 had kept Blue. The player has since gone on to
	// round 10, so reading the present state could not prove that the snapshot belongs to its
	// frame.
	const TArray<FNorvaSettingsAwaitingConfirmation> At = Source->GetAwaitingAt(Settings, F(3004));
	ASSERT_EQ(At.Num(), 1);
	EXPECT_EQ(At[0].SettingTag, Asked->Tag);
	EXPECT_EQ(At[0].NewValue, "Red") << "as it was at that frame, not as now";
	EXPECT_EQ(At[0].PreviousValue, "Blue");
}

TEST_F(NorvaLabSettingsCardSourceTest, FocusTriggersCoalesceIntoOneRefreshThatAnnouncesOnlyRealChanges)
{
	int32 Announced = 0;
	Source->OnCardsChanged.AddLambda([&Announced] { ++Announced; });
	FNorvaLabValueNode Node;
	EXPECT_FALSE(Source->GetValueNode(Player, Node)) << "nothing focused yet";

	// Opening the screen is itself a trigger. The two frames after it let the rows come into being
	// and the refresh run, so that a row can be focused below.
	UNorvaSettingsScreen* Screen = UNorvaSettingsUISubsystem::Get(Player)->OpenSettings();
	ASSERT_NE(Screen, nullptr);
	EXPECT_TRUE(Source->IsRefreshScheduled()) << "the opened screen schedules a refresh";
	Loop.RunFrames(2, 1.0 / 60.0);
	ASSERT_GE(Screen->GetSettingsRows().Num(), 2);
	UNorvaSettingsRow* Second = Screen->GetSettingsRows()[1];
	Screen->FocusRow(Second, EFocusCause::SetDirectly);
	// Opening the screen may already have announced something, so the counter restarts here. The
	// focus move above and the five explicit calls below then have to end in a single
	// announcement.
	Announced = 0;

	for (int32 Trigger = 0; Trigger < 5; ++Trigger)
	{
		Source->ScheduleRefresh();
	}
	// The ticker is counted by its name, so renaming it in the source breaks this check even when
	// the coalescing still works.
	EXPECT_EQ(FTSTicker::GetCoreTicker().CountTickersNamed(TEXT("NorvaLabSettingsFocusRefresh")), 1);
	Loop.RunFrames(1, 1.0 / 60.0);
	EXPECT_FALSE(Source->IsRefreshScheduled());
	EXPECT_EQ(Announced, 1);
	ASSERT_EQ(Source->GetFocus().Num(), 1);
	EXPECT_EQ(Source->GetFocus()[0].Tag, Later->Tag);
	EXPECT_TRUE(Source->GetFocus()[0].bLive);

	for (int32 Trigger = 0; Trigger < 3; ++Trigger)
	{
		Source->ScheduleRefresh();
	}
	Loop.RunFrames(1, 1.0 / 60.0);
	EXPECT_EQ(Announced, 1) << "no change, no announcement";

	// Live: the focused setting's value with its pending change.
	ASSERT_TRUE(View().SetValue(Live(Later), "Blue"));
	// No frame runs between the change and this read, so the node takes the value when it is asked
	// and does not depend on a refresh.
	ASSERT_TRUE(Source->GetValueNode(Player, Node));
	EXPECT_EQ(Node.Owner, FName("NorvaSettingsSubsystem"));
	EXPECT_EQ(Node.Member, FName("GetValue"));
	ASSERT_EQ(Node.Pins.Num(), 2);
	EXPECT_EQ(Node.Pins[0].Name, FName("SettingTag"));
	EXPECT_EQ(Node.Pins[0].Value, "Test.LabSource.Later");
	EXPECT_TRUE(Node.Pins[0].bInput);
	// The return pin shows what GetValue gives: the option's id in quotes, with the pending change
	// already counted in. Current, Pending and Default hold display names instead, which is why
	// Blue on the pin stands beside Red Colour as the current value.
	EXPECT_EQ(Node.Pins[1].Value, "\"Blue\"");
	EXPECT_FALSE(Node.Pins[1].bInput);
	EXPECT_EQ(Node.Current.ToString(), "Red Colour") << "the applied value";
	EXPECT_EQ(Node.Pending.ToString(), "Blue Colour");
	EXPECT_EQ(Node.Default.ToString(), "Red Colour");
	EXPECT_TRUE(Node.bLive);

	// Closed: the last focused setting stays, no longer live.
	UNorvaSettingsCoreUIStackSubsystem::Get(Player)->CloseScreen(Screen);
	EXPECT_TRUE(Source->IsRefreshScheduled());
	Loop.RunFrames(1, 1.0 / 60.0);
	// The tag is still Later, but bLive has turned false, and that counts as a real change: the
	// counter goes from 1 to 2.
	EXPECT_EQ(Announced, 2);
	ASSERT_TRUE(Source->GetValueNode(Player, Node));
	EXPECT_FALSE(Node.bLive);
	EXPECT_EQ(Node.Pins[0].Value, "Test.LabSource.Later");
}

TEST_F(NorvaLabSettingsCardSourceTest, IsValueChangeEventOnlyForTheSettingsSubsystemsChanges)
{
	struct FCase
	{
		const char* Owner;
		const char* Member;
		bool bExpected;
	};
	// Owner and member both have to match. The owner is found regardless of letter case, the right
	// owner with another member is refused, and so is the right member on the server values
	// component.
	const FCase Cases[] = {
		{"NorvaSettingsSubsystem", "OnSettingChanged", true},
		{"norvasettingssubsystem", "OnSettingsApplied", true},
		{"NorvaSettingsSubsystem", "OnControlsChanged", true},
		{"NorvaSettingsSubsystem", "OnConfirmationEnded", false},
		{"NorvaSettingsSubsystem", "GetValue", false},
		{"NorvaSettingsServerValuesComponent", "OnSettingChanged", false},
	};
	for (const FCase& Case : Cases)
	{
		FNorvaLabEventRecord Record;
		Record.Owner = Case.Owner;
		Record.Member = Case.Member;
		EXPECT_EQ(Source->IsValueChangeEvent(Record), Case.bExpected) << Case.Owner << " " << Case.Member;
	}
	EXPECT_EQ(Source->GetEventsHint().ToString(), "Change any setting to see the event it fires.");
	EXPECT_EQ(Source->GetValueHint().ToString(), "Focus a setting to see what Get Setting Value returns.");
}

TEST_F(NorvaLabSettingsCardSourceTest, AFrameOfApplyBatchesHoldsTheSettingsThatTookEffectThenTheSetAtOnceInOrder)
{
	UNorvaSetting* NowSetting = Live(Now);
	UNorvaSetting* LaterSetting = Live(Later);
	UNorvaSetting* AskedSetting = Live(Asked);
	// Asked and Later wait for the apply and Now is in effect at once. Now was changed last here,
	// but that is not what puts it last: the batch lists the settings that left the pending list
	// first and the ones set at once behind them.
	AtFrame(200);
	ASSERT_TRUE(View().SetValue(AskedSetting, "Green"));
	ASSERT_TRUE(View().SetValue(LaterSetting, "Green"));
	ASSERT_TRUE(View().SetValue(NowSetting, "Green"));
	View().ApplySettings();
	ASSERT_TRUE(View().ConfirmSettings());
	EXPECT_EQ(Source->GetAppliedTags(Settings, F(200)), (TArray<FGameplayTag>{Asked->Tag, Later->Tag, Now->Tag}))
		<< "the pending settings in the order they changed, then the one set at once";

	// A second apply in the same frame joins the frame's one batch.
	UNorvaSetting* CheckedSetting = Live(Checked);
	// Later is already in the batch of this frame, so it keeps its second place and is not listed
	// again. Checked is new to the frame and goes to the end.
	ASSERT_TRUE(View().SetValue(CheckedSetting, "Blue"));
	ASSERT_TRUE(View().SetValue(LaterSetting, "Blue"));
	View().ApplySettings();
	EXPECT_EQ(Track().ApplyBatches.Num(), 1);
	EXPECT_EQ(Source->GetAppliedTags(Settings, F(200)), (TArray<FGameplayTag>{Asked->Tag, Later->Tag, Now->Tag, Checked->Tag}))
		<< "each setting once, the second apply's after the first's";
	// Checked also waits for an answer. Giving it here leaves no confirmation open when the next
	// frame starts.
	ASSERT_TRUE(View().ConfirmSettings());

	// A pending change that is still pending stays out of the batch and waits for its own apply.
	AtFrame(201);
	ASSERT_TRUE(View().SetValue(LaterSetting, "Red"));
	EXPECT_TRUE(Source->GetAppliedTags(Settings, F(201)).IsEmpty());
	EXPECT_EQ(Track().PendingTags, (TArray<FGameplayTag>{Later->Tag}));
}

TEST_F(NorvaLabSettingsCardSourceTest, EverySlateFocusMoveIsATriggerAndAFrameOfThemMakesOneRefresh)
{
	UNorvaSettingsScreen* Screen = UNorvaSettingsUISubsystem::Get(Player)->OpenSettings();
	ASSERT_NE(Screen, nullptr);
	Loop.RunFrames(2, 1.0 / 60.0);
	ASSERT_GE(Screen->GetSettingsRows().Num(), 2);
	UNorvaSettingsRow* First = Screen->GetSettingsRows()[0];
	UNorvaSettingsRow* Second = Screen->GetSettingsRows()[1];
	// The first row is focused and its refresh run to the end before the counter is attached.
	// Without that quiet state, the scheduled refresh checked next could stem from opening the
	// screen and not from the focus move.
	Screen->FocusRow(First, EFocusCause::SetDirectly);
	Loop.RunFrames(1, 1.0 / 60.0);
	ASSERT_FALSE(Source->IsRefreshScheduled());
	int32 Announced = 0;
	Source->OnCardsChanged.AddLambda([&Announced] { ++Announced; });

	Screen->FocusRow(Second, EFocusCause::Navigation);
	EXPECT_TRUE(Source->IsRefreshScheduled()) << "the focus move alone schedules it";
	// Three moves end on the second row. What is announced is the difference between two
	// refreshes, not the steps between them, so First to Second counts once.
	Screen->FocusRow(First, EFocusCause::Navigation);
	Screen->FocusRow(Second, EFocusCause::Navigation);
	EXPECT_EQ(FTSTicker::GetCoreTicker().CountTickersNamed(TEXT("NorvaLabSettingsFocusRefresh")), 1);
	EXPECT_EQ(Announced, 0) << "nothing before the tick";
	Loop.RunFrames(1, 1.0 / 60.0);
	EXPECT_EQ(Announced, 1);
	ASSERT_EQ(Source->GetFocus().Num(), 1);
	EXPECT_EQ(Source->GetFocus()[0].Tag, Later->Tag);

	// Moves that end where focus was: a refresh, and no announcement.
	Screen->FocusRow(First, EFocusCause::Navigation);
	Screen->FocusRow(Second, EFocusCause::Navigation);
	Loop.RunFrames(1, 1.0 / 60.0);
	EXPECT_EQ(Announced, 1);

	// Stopped: focus moves schedule nothing.
	Source->Stop();
	Screen->FocusRow(First, EFocusCause::Navigation);
	EXPECT_FALSE(Source->IsRefreshScheduled());
}

TEST_F(NorvaLabSettingsCardSourceTest, APlayerTheSourceMissedGetsItsTrackWithItsSubsystemsNextRecord)
{
	// As for a player whose settings came after the player did: the source is not told of it.
	Loop.GetGameInstance()->OnLocalPlayerAddedEvent.RemoveAll(Source.Get());
	FString Error;
	ULocalPlayer* Second = Loop.GetGameInstance()->CreateLocalPlayer(-1, Error, false);
	ASSERT_NE(Second, nullptr) << *Error;
	UNorvaSettingsSubsystem* SecondSettings = UNorvaSettingsSubsystem::Get(Second);
	ASSERT_TRUE(SecondSettings && SecondSettings->GetPlayerView());
	ASSERT_EQ(Source->FindTrack(SecondSettings), nullptr);

	// A record of another object makes no track.
	FNorvaLabEventRecord Other;
	Other.Owner = "NorvaSettingsPerformanceSubsystem";
	Other.Member = "OnOverlayLevelChanged";
	Other.Source = UNorvaSettingsPerformanceSubsystem::Get(Loop.GetGameInstance());
	Events->RecordEvent(Other);
	EXPECT_EQ(Source->FindTrack(SecondSettings), nullptr);

	// The subsystem's own event, as the event subsystem records it for the player.
	ASSERT_GT(Events->Watch(SecondSettings, 1), 0);
	FNorvaSettingsPlayerView& SecondView = *SecondSettings->GetPlayerView();
	AtFrame(300);
	ASSERT_TRUE(SecondView.SetValue(SecondView.FindSetting(Now->Tag), "Blue"));
	// The record of the first change makes the track, so that change is not in it: frame 300
	// leaves TagChanges empty and frame 301 gives its first entry. The two values must differ, or
	// the second call would change nothing.
	const FNorvaLabSettingsPlayerTrack* Made = Source->FindTrack(SecondSettings);
	ASSERT_NE(Made, nullptr) << "made on the record";
	EXPECT_TRUE(Made->TagChanges.IsEmpty()) << "the change that brought the record came before the track";

	AtFrame(301);
	ASSERT_TRUE(SecondView.SetValue(SecondView.FindSetting(Now->Tag), "Green"));
	ASSERT_EQ(Made->TagChanges.Num(), 1) << "from then on the player's changes are followed";
	EXPECT_EQ(Made->TagChanges[0].Frame, F(301));
	EXPECT_EQ(Source->CountChangedAt(SecondSettings, F(301)), 1);
	Events->Unwatch(SecondSettings);
}

/** The player's controls over Enhanced Input's user settings: Jump (Space Bar, bottom face) and Crouch (C, right face). */
class NorvaLabSettingsKeyBatchTest : public NorvaLabSettingsCardSourceTest
{
protected:
	// All of this must stand before the player exists. The defaults object has already read its
	// config, so it needs LoadConfig to pick up the ini written here. The memory save system takes
	// the place of the platform's, and the project's mapping contexts are kept aside because the
	// settings object is shared with other tests.
	void BeforeEngineStarts() override
	{
		ASSERT_TRUE(Project->WriteFile("Project/Config/DefaultInput.ini",
			"[/Script/Engine.InputSettings]\n"
			"DefaultPlayerInputClass=/Script/EnhancedInput.EnhancedPlayerInput\n"
			"[/Script/EnhancedInput.EnhancedInputDeveloperSettings]\n"
			"bEnableUserSettings=True\n"));
		Project->ReloadConfig();
		GetMutableDefault<UEnhancedInputDeveloperSettings>()->LoadConfig();
		IPlatformFeaturesModule::Get().SetSaveGameSystem(&Saves);
		UInputMappingContext* Context = NewObject<UInputMappingContext>(GetTransientPackage());
		Keep.Emplace(Context);
		Context->MapKey(Action("Jump"), EKeys::SpaceBar);
		Context->MapKey(Action("Jump"), EKeys::Gamepad_FaceButton_Bottom);
		Context->MapKey(Action("Crouch"), EKeys::C);
		Context->MapKey(Action("Crouch"), EKeys::Gamepad_FaceButton_Right);
		UNorvaSettingsProjectSettings* Runtime = GetMutableDefault<UNorvaSettingsProjectSettings>();
		SavedContexts = Runtime->MappingContexts;
		FNorvaSettingsMappingContextEntry Entry;
		Entry.Context = Context;
		Runtime->MappingContexts = {Entry};
	}
	void AfterEngineStops() override
	{
		// Saves is a member of this fixture, so the platform module must let go of its address
		// before the fixture is destroyed.
		IPlatformFeaturesModule::Get().SetSaveGameSystem(nullptr);
		GetMutableDefault<UNorvaSettingsProjectSettings>()->MappingContexts = SavedContexts;
		// Actions holds plain pointers and Keep holds the references that keep those objects
		// alive, so the plain pointers go first.
		Actions.Empty();
		Keep.Empty();
	}
	void TearDown() override
	{
		NorvaLabSettingsCardSourceTest::TearDown();
		// The test project is gone: Enhanced Input reads its own defaults again.
		GetMutableDefault<UEnhancedInputDeveloperSettings>()->LoadConfig();
	}
	// Looks the action up by mapping name and creates it on the first request, so the keyboard and
	// the gamepad key of one mapping land on the same action. The name set here is also the one
	// the rebinding helpers use to find the row. The action goes into Keep because an object in
	// the transient package could otherwise be garbage collected.
	UInputAction* Action(const char* Mapping)
	{
		if (UInputAction** Found = Actions.Find(Mapping))
		{
			return *Found;
		}
		UInputAction* Made = NewObject<UInputAction>(GetTransientPackage());
		UPlayerMappableKeySettings* KeySettings = NewObject<UPlayerMappableKeySettings>(Made);
		KeySettings->Name = FName(Mapping);
		KeySettings->DisplayName = FText::FromString(Mapping);
		Made->PlayerMappableKeySettings = KeySettings;
		Keep.Emplace(Made);
		Actions.Add(Mapping, Made);
		return Made;
	}
	/** The key straight in Enhanced Input, as a change the controls have not announced yet. */
	void SetKeyUnannounced(const char* Mapping, const FKey& DefaultKey, const FKey& NewKey) const
	{
		UEnhancedInputUserSettings* UserSettings = Player->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>()->GetUserSettings();
		FKeyMappingRow* Row = UserSettings->GetActiveKeyProfile()->FindKeyMappingRow(FName(Mapping));
		ASSERT_NE(Row, nullptr);
		for (FPlayerKeyMapping& Mapped : Row->Mappings)
		{
			// A row has a keyboard and a gamepad mapping, and the default key tells them apart.
			// The default stays the same after a rebind, so Jump's keyboard slot is still found by
			// Space Bar later in the test.
			if (Mapped.GetDefaultKey() == DefaultKey)
			{
				Mapped.SetCurrentKey(NewKey);
				return;
			}
		}
		FAIL() << "no mapping with that default";
	}
	static TArray<FString> Describe(const TArray<FNorvaLabSettingsKeyChange>& Changes)
	{
		TArray<FString> Out;
		for (const FNorvaLabSettingsKeyChange& Change : Changes)
		{
			// Uses the key's internal name, such as SpaceBar, which does not depend on the
			// language or the gamepad family as the spoken name can.
			Out.Add(Change.DisplayName.ToString() + "=" + Change.Key.GetFName().ToString());
		}
		return Out;
	}
	void Rebind(const char* Mapping, ENorvaSettingsKeyColumn Column, const FKey& Key) const
	{
		EXPECT_EQ(Settings->GetControls()->RebindKey(FName(Mapping), Column, Key, false).Result, ENorvaSettingsKeyCheck::Accepted) << Mapping;
	}

	FMemorySaveGameSystem Saves;
	TMap<FString, UInputAction*> Actions;
	TArray<TStrongObjectPtr<UObject>> Keep;
	TArray<FNorvaSettingsMappingContextEntry> SavedContexts;
};

TEST_F(NorvaLabSettingsKeyBatchTest, AKeyBatchListsEachSlotThatMovedWithItsRowsNewKeyInRowOrder)
{
	Loop.RunFrames(2, 1.0 / 60.0);
	ASSERT_TRUE(Settings->AreControlsReady());
	ASSERT_EQ(Track().ControlRows.Num(), 2) << "the rows as last seen";
	constexpr ENorvaSettingsKeyColumn KB = ENorvaSettingsKeyColumn::KeyboardMouse;
	constexpr ENorvaSettingsKeyColumn Pad = ENorvaSettingsKeyColumn::Gamepad;

	AtFrame(10);
	Rebind("Jump", KB, EKeys::J);
	EXPECT_EQ(Describe(Source->GetKeyChanges(Settings, F(10))), (TArray<FString>{"Jump=J"}));
	AtFrame(11);
	Rebind("Crouch", Pad, EKeys::Gamepad_FaceButton_Left);
	EXPECT_EQ(Describe(Source->GetKeyChanges(Settings, F(11))), (TArray<FString>{"Crouch=Gamepad_FaceButton_Left"}));
	EXPECT_EQ(Describe(Source->GetKeyChanges(Settings, F(10))), (TArray<FString>{"Jump=J"})) << "the batch of its own frame";

	// Two changes in one frame: one batch, each slot with its newest key.
	AtFrame(12);
	// Three notices merge into one batch. Crouch's keyboard slot moved first and keeps that place,
	// while its key goes from K to L. Within a merged batch the order is thus that of the first
	// move, and Crouch comes before Jump although Jump is the first row.
	Rebind("Crouch", KB, EKeys::K);
	Rebind("Jump", Pad, EKeys::Gamepad_FaceButton_Top);
	Rebind("Crouch", KB, EKeys::L);
	EXPECT_EQ(Describe(Source->GetKeyChanges(Settings, F(12))), (TArray<FString>{"Crouch=L", "Jump=Gamepad_FaceButton_Top"}));

	// One change that moves both columns of both rows: row order, keyboard before gamepad.
	AtFrame(13);
	// All four slots are away from their defaults by now: Jump on J and the top face button,
	// Crouch on L and the left one. The reset therefore moves each of them, and a slot left at its
	// default would be missing from the list.
	const int32 Batches = Track().KeyBatches.Num();
	ASSERT_TRUE(Settings->GetControls()->ResetAllControls());
	EXPECT_EQ(Track().KeyBatches.Num(), Batches + 1);
	EXPECT_EQ(Describe(Source->GetKeyChanges(Settings, F(13))),
		(TArray<FString>{"Jump=SpaceBar", "Jump=Gamepad_FaceButton_Bottom", "Crouch=C", "Crouch=Gamepad_FaceButton_Right"}));

	// Its note: the first line says "now uses", the others "uses", one full stop at the end.
	const ENorvaSettingsCoreGamepadFamily Family = Settings->GetGamepadFamily();
	// The expected sentence is built with the spoken names for the player's current gamepad
	// family, so it holds whichever family is active.
	const auto Spoken = [Family](const FKey& Key) { return NorvaSettingsCore::GetSpokenKeyName(Key, Family).ToString(); };
	FNorvaLabEventRecord Record;
	Record.Owner = "NorvaSettingsSubsystem";
	Record.Member = "OnControlsChanged";
	Record.FrameNumber = F(13);
	Record.PlayerIndex = 0;
	FNorvaLabCardNotes Notes;
	ASSERT_TRUE(Source->GetEventNotes(Record, Notes));
	EXPECT_EQ(Notes.WhatHappened.ToString(),
		FString::Printf(TEXT("Jump now uses %s, Jump uses %s, Crouch uses %s, Crouch uses %s."), *Spoken(EKeys::SpaceBar),
			*Spoken(EKeys::Gamepad_FaceButton_Bottom), *Spoken(EKeys::C), *Spoken(EKeys::Gamepad_FaceButton_Right)));

	// Asked for before the controls' notice: the batch of the record's frame is made then, and the notice adds none.
	AtFrame(14);
	// The new key is in the user settings but no notice has gone out, so the question has to
	// compare the rows with those last seen. The flag set by that tells the coming notice that its
	// batch exists; the notice clears it, so the next frame starts afresh.
	SetKeyUnannounced("Jump", EKeys::SpaceBar, EKeys::M);
	EXPECT_EQ(Describe(Source->GetKeyChanges(Settings, F(14))), (TArray<FString>{"Jump=M"}));
	EXPECT_TRUE(Track().bKeyBatchTaken);
	const int32 Taken = Track().KeyBatches.Num();
	Settings->GetControls()->NotifyChanged();
	EXPECT_EQ(Track().KeyBatches.Num(), Taken);
	EXPECT_FALSE(Track().bKeyBatchTaken);

	// A notice that moved nothing still makes its (empty) batch; the newest 8 stay.
	for (int32 Notice = 1; Notice <= 10; ++Notice)
	{
		AtFrame(20 + Notice);
		Settings->GetControls()->NotifyChanged();
	}
	ASSERT_EQ(Track().KeyBatches.Num(), FNorvaLabSettingsPlayerTrack::MaxBatches);
	// Notices at 21 to 30 leave the batches of 23 to 30. Frame 30 answers with an empty list
	// because its batch is empty, frame 14 because its batch is gone.
	EXPECT_EQ(Track().KeyBatches[0].Frame, F(23));
	EXPECT_TRUE(Source->GetKeyChanges(Settings, F(30)).IsEmpty());
	EXPECT_TRUE(Source->GetKeyChanges(Settings, F(14)).IsEmpty()) << "dropped: no batch at or below its frame";
}

/** The fixture's collection with Brightness and the action that calibrates it. */
class NorvaLabSettingsCalibrationTest : public NorvaLabSettingsCardSourceTest
{
protected:
	// The entry checked in the test takes its title from the action's display name and its tag
	// from the slider, so both settings are needed. Each binding is created inside the setting
	// that uses it.
	void AddSettings(UNorvaSettingsCollection* Collection) override
	{
		UNorvaSettingSlider* Brightness = NewObject<UNorvaSettingSlider>(Collection);
		Brightness->Tag = Tag("Test.LabSource.Brightness");
		Brightness->DisplayName = INVTEXT("Brightness");
		Brightness->MinValue = 1.5f;
		Brightness->MaxValue = 3.3f;
		Brightness->Step = 0.1f;
		Brightness->DefaultValue = 2.2f;
		Brightness->SetBinding(NewObject<UNorvaSettingDisplayGammaBinding>(Brightness));
		Collection->Categories[0].Settings.Add(Brightness);
		UNorvaSettingAction* Calibrate = NewObject<UNorvaSettingAction>(Collection);
		Calibrate->Tag = Tag("Test.LabSource.CalibrateBrightness");
		Calibrate->DisplayName = INVTEXT("Calibrate Brightness");
		Calibrate->SetBinding(NewObject<UNorvaSettingBrightnessCalibrationBinding>(Calibrate));
		Collection->Categories[0].Settings.Add(Calibrate);
	}
};

TEST_F(NorvaLabSettingsCalibrationTest, AnOpenedCalibrationScreenIsRememberedWithItsTitleAndSettingsAndWatched)
{
	UNorvaSettingsUISubsystem* UI = UNorvaSettingsUISubsystem::Get(Player);
	UNorvaSettingsCoreUIStackSubsystem* Stack = UNorvaSettingsCoreUIStackSubsystem::Get(Player);
	// The strong references keep closed screens alive. Otherwise a new screen could get the
	// address of a collected one, and the lookup of the oldest could find the wrong entry.
	TArray<TStrongObjectPtr<UNorvaSettingsCalibrationScreen>> Opened;
	// One screen more than the limit is opened, and each is closed before the next, so the first
	// entry has to make room for the last.
	for (int32 Open = 0; Open < UNorvaLabSettingsCardSource::MaxCalibrationScreens + 1; ++Open)
	{
		UNorvaSettingsCalibrationScreen* Screen = UI->OpenBrightnessCalibration();
		ASSERT_NE(Screen, nullptr);
		Opened.Emplace(Screen);
		EXPECT_TRUE(Events->IsWatched(Screen)) << "its end is recorded";
		Stack->CloseScreen(Screen);
		Loop.RunFrames(1, 1.0 / 60.0);
	}
	ASSERT_EQ(Source->GetCalibrationScreens().Num(), UNorvaLabSettingsCardSource::MaxCalibrationScreens);
	EXPECT_EQ(Source->FindCalibrationEntry(Opened[0].Get()), nullptr) << "the oldest went first";
	const FNorvaLabSettingsCalibrationEntry* Entry = Source->FindCalibrationEntry(Opened.Last().Get());
	ASSERT_NE(Entry, nullptr);
	EXPECT_EQ(Entry->Title.ToString(), "Calibrate Brightness") << "the action that opens this calibration";
	EXPECT_EQ(Entry->Tags, (TArray<FGameplayTag>{Tag("Test.LabSource.Brightness")}));

	// Its end, explained with that title.
	FNorvaLabEventRecord Record;
	Record.Owner = "NorvaSettingsCalibrationScreen";
	Record.Member = "OnCalibrationEnded";
	Record.PlayerIndex = 0;
	// The screen pointer links the record to the remembered entry and so to its title. Without a
	// matching entry the note has no title to use.
	Record.Source = Opened.Last().Get();
	FNorvaLabPin Done;
	Done.Name = "bDone";
	Done.Value = "true";
	Record.Pins.Add(Done);
	FNorvaLabCardNotes Notes;
	ASSERT_TRUE(Source->GetEventNotes(Record, Notes));
	EXPECT_EQ(Notes.WhatHappened.ToString(), "Calibrate Brightness kept its values and applied them.");
	EXPECT_FALSE(Notes.Saved.IsEmpty());
	Record.Pins[0].Value = "false";
	ASSERT_TRUE(Source->GetEventNotes(Record, Notes));
	EXPECT_EQ(Notes.WhatHappened.ToString(), "Calibrate Brightness was cancelled; the values from when it opened are back.");
}
