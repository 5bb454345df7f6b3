// The settings product's card source in a running game with one local player:
// what it watches, the per-player histories with their caps, the batches of
// an apply, the coalesced focus refresh and the value node.

#include "NorvaLabSettingsGameFixture.h"

TEST_F(NorvaLabSettingsCardSourceTest, WatchesTheFrameworkObjectsOnceAndLetsThemGoOnStop)
{
	UNorvaSettingsPerformanceSubsystem* Performance = UNorvaSettingsPerformanceSubsystem::Get(Loop.GetGameInstance());
	UNorvaSettingsFirstLaunchSubsystem* FirstLaunch = UNorvaSettingsFirstLaunchSubsystem::Get(Loop.GetGameInstance());
	ASSERT_TRUE(Performance && FirstLaunch);
	EXPECT_TRUE(Events->IsWatched(Performance));
	EXPECT_TRUE(Events->IsWatched(FirstLaunch));
	EXPECT_NE(Source->FindTrack(Settings), nullptr);
	TArray<UObject*> Objects;
	Source->AddPlayerObjects(Player, Objects);
	EXPECT_EQ(Objects, (TArray<UObject*>{Settings}));
	EXPECT_TRUE(Settings->OnServerValuesChanged.IsBound());

	// The player added again (as by the added event) adds nothing twice.
	Loop.GetGameInstance()->OnLocalPlayerAddedEvent.Broadcast(Player);
	Now = Cast<UNorvaSettingChoice>(Live(Now));
	View().SetValue(Now, "Blue");
	EXPECT_EQ(Track().TagChanges.Num(), 1) << "one track, one binding";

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
	UNorvaSetting* NowSetting = Live(Now);
	UNorvaSetting* LaterSetting = Live(Later);
	AtFrame(100);
	ASSERT_TRUE(View().SetValue(LaterSetting, "Blue"));
	EXPECT_EQ(Track().PendingTags, (TArray<FGameplayTag>{Later->Tag}));
	EXPECT_TRUE(Track().TagChanges.IsEmpty());

	AtFrame(101);
	ASSERT_TRUE(View().SetValue(NowSetting, "Blue"));
	// Asked for before the applied notice: the batch of the record's frame is made then.
	const TArray<FGameplayTag> Asked101 = Source->GetAppliedTags(Settings, F(101));
	EXPECT_EQ(Asked101, (TArray<FGameplayTag>{Now->Tag}));
	View().ApplySettings();
	EXPECT_EQ(Track().ApplyBatches.Num(), 1) << "the notice of the same frame adds no second batch";
	EXPECT_FALSE(Track().bApplyBatchTaken);

	AtFrame(102);
	View().ApplySettings();
	ASSERT_EQ(Track().ApplyBatches.Num(), 2);
	const TArray<FGameplayTag> Applied = Source->GetAppliedTags(Settings, F(102));
	EXPECT_TRUE(Applied.Contains(Later->Tag)) << "the pending setting that took effect";
	EXPECT_FALSE(Applied.Contains(Now->Tag)) << "stamped at another frame";
	EXPECT_TRUE(Track().PendingTags.IsEmpty());

	// A setting set back to its applied value while pending leaves the pending list and is stamped.
	AtFrame(103);
	ASSERT_TRUE(View().SetValue(LaterSetting, "Green"));
	ASSERT_TRUE(View().SetValue(LaterSetting, "Blue"));
	EXPECT_TRUE(Track().PendingTags.IsEmpty());
	EXPECT_EQ(Source->CountChangedAt(Settings, F(103)), 1);
	EXPECT_EQ(Source->GetAppliedTags(Settings, F(103)), (TArray<FGameplayTag>{Later->Tag}));
	EXPECT_EQ(Source->GetAppliedTags(Settings, F(104)).Num(), 0) << "nothing at the next frame";
	EXPECT_EQ(Source->GetAppliedTags(Settings, F(99)).Num(), 0) << "no batch at or below";
}

TEST_F(NorvaLabSettingsCardSourceTest, HistoriesKeepTheirNewestEntriesUpToTheirCaps)
{
	UNorvaSetting* NowSetting = Live(Now);
	UNorvaSetting* LaterSetting = Live(Later);
	const char* Ids[] = {"Red", "Blue"};
	for (int32 Change = 1; Change <= 300; ++Change)
	{
		AtFrame(1000 + Change);
		ASSERT_TRUE(View().SetValue(NowSetting, Ids[Change % 2]));
	}
	ASSERT_EQ(Track().TagChanges.Num(), FNorvaLabSettingsPlayerTrack::MaxTagChanges);
	EXPECT_EQ(Track().TagChanges[0].Frame, F(1045)) << "the oldest went first";
	EXPECT_EQ(Track().TagChanges.Last().Frame, F(1300));

	for (int32 Apply = 1; Apply <= 10; ++Apply)
	{
		AtFrame(2000 + Apply);
		ASSERT_TRUE(View().SetValue(LaterSetting, Ids[Apply % 2]));
		View().ApplySettings();
	}
	ASSERT_EQ(Track().ApplyBatches.Num(), FNorvaLabSettingsPlayerTrack::MaxBatches);
	EXPECT_EQ(Track().ApplyBatches[0].Frame, F(2003));
	EXPECT_TRUE(Source->GetAppliedTags(Settings, F(2001)).IsEmpty()) << "a dropped apply finds no batch";
	EXPECT_EQ(Source->GetAppliedTags(Settings, F(2005)), (TArray<FGameplayTag>{Later->Tag}));

	// Confirmations: each start keeps what awaited the answer then.
	UNorvaSetting* AskedSetting = Live(Asked);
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

	UNorvaSettingsScreen* Screen = UNorvaSettingsUISubsystem::Get(Player)->OpenSettings();
	ASSERT_NE(Screen, nullptr);
	EXPECT_TRUE(Source->IsRefreshScheduled()) << "the opened screen schedules a refresh";
	Loop.RunFrames(2, 1.0 / 60.0);
	ASSERT_GE(Screen->GetSettingsRows().Num(), 2);
	UNorvaSettingsRow* Second = Screen->GetSettingsRows()[1];
	Screen->FocusRow(Second, EFocusCause::SetDirectly);
	Announced = 0;

	for (int32 Trigger = 0; Trigger < 5; ++Trigger)
	{
		Source->ScheduleRefresh();
	}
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
	ASSERT_TRUE(Source->GetValueNode(Player, Node));
	EXPECT_EQ(Node.Owner, FName("NorvaSettingsSubsystem"));
	EXPECT_EQ(Node.Member, FName("GetValue"));
	ASSERT_EQ(Node.Pins.Num(), 2);
	EXPECT_EQ(Node.Pins[0].Name, FName("SettingTag"));
	EXPECT_EQ(Node.Pins[0].Value, "Test.LabSource.Later");
	EXPECT_TRUE(Node.Pins[0].bInput);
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
