/*
 * Checks how fired events become stored and announced records for each local player. The fixture
 * runs an engine loop, takes the event subsystem from its game instance and copies each announced
 * record, so tests can compare the announcements with what GetRecords holds. Records come either
 * from broadcasting a watched object's delegates or from passing a built record to RecordEvent.
 * Tests that need an empty subsystem exit the loop and start it again. The message log, the
 * background override and the product registry outlive the loop, so changes there have to be
 * undone.
 */
#include "Events/NorvaLabBackgroundEvents.h"
#include "Events/NorvaLabEventListener.h"
#include "Events/NorvaLabEventSubsystem.h"
#include "NorvaLabTestTypes.h"
#include "Products/NorvaLabProductSubsystem.h"

#include "CoreGlobals.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "EngineLoop.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/PlatformTime.h"
#include "Logging/MessageLog.h"
#include "NativeGameplayTags.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

UE_DEFINE_GAMEPLAY_TAG_STATIC(TAG_NorvaLabTestPin, "Norva.Lab.Test.Pin");

namespace
{
// Leaves Time and FrameNumber at their defaults; RecordAt fills them in when a test depends on
// when a record happened.
FNorvaLabEventRecord MakeRecord(FName Owner, FName Member, FString FirstValue = FString(), int32 PlayerIndex = 0)
{
	FNorvaLabEventRecord Record;
	Record.Owner = Owner;
	Record.Member = Member;
	Record.PlayerIndex = PlayerIndex;
	// An empty first value gives a record without pins, not a pin with an empty value.
	if (!FirstValue.IsEmpty())
	{
		FNorvaLabPin& Pin = Record.Pins.AddDefaulted_GetRef();
		Pin.Name = "Value";
		Pin.Value = MoveTemp(FirstValue);
	}
	return Record;
}

/** The background list for the scope of a test. */
struct FScopedBackgroundList
{
	// The list goes over by address, so the test declares its array before this object and the
	// array is destroyed after it.
	explicit FScopedBackgroundList(const TArray<FString>& List) { NorvaLabBackgroundEvents::OverrideForTesting(&List); }
	~FScopedBackgroundList() { NorvaLabBackgroundEvents::OverrideForTesting(nullptr); }
};
} // namespace

class NorvaLabEventTest : public ::testing::Test
{
protected:
	void SetUp() override { Start(true); }
	// The message log store is shared by the whole process. Without the Clear, notes from one test
	// would count in the Notes() of the next.
	void TearDown() override
	{
		Firer.Reset();
		Loop.Exit();
		FMessageLogStore::Get().Clear(NorvaSettingsCore::GetMessageLogName());
	}

	// Also called in the middle of a test, after Loop.Exit(), to get a subsystem without records.
	// Events has to be fetched anew then, because the old pointer belongs to the game instance
	// that is gone. A failed ASSERT leaves only this helper, not the calling test.
	void Start(bool bWithPlayer)
	{
		FEngineLoop::FInitOptions Options;
		Options.bCreateInitialPlayer = bWithPlayer;
		ASSERT_TRUE(Loop.Init(Options));
		Events = UNorvaLabEventSubsystem::Get(Loop.GetGameInstance());
		ASSERT_TRUE(Events);
		Firer.Reset(NewObject<UNorvaLabTestFirer>());
		// Stores a copy, so later merges into the stored record do not alter what was announced
		// earlier. The check compares addresses: the current record has to be the very object
		// passed to the listeners, not an equal one.
		Recorded = Events->OnEventRecorded.AddLambda([this](const FNorvaLabEventRecord& Record) {
			Announced.Add(Record);
			EXPECT_EQ(Events->GetCurrentRecord(), &Record) << "the record being announced";
		});
	}

	// The new player takes the next index, without a player controller. The error text is dropped,
	// so a failure shows only as a null result.
	ULocalPlayer* AddPlayer()
	{
		FString Error;
		return Loop.GetGameInstance()->CreateLocalPlayer(-1, Error, false);
	}

	/** The record as a frame of its own at a given time. */
	void RecordAt(FNorvaLabEventRecord Record, double Time)
	{
		Record.Time = Time;
		// Each call gets a new frame number, starting at 1001, so two records made here cannot
		// merge by sharing a frame. Only their times and values decide.
		Record.FrameNumber = ++Frame;
		Events->RecordEvent(Record);
	}

	int32 Notes() const { return FMessageLogStore::Get().NumMessages(NorvaSettingsCore::GetMessageLogName(), EMessageSeverity::Info); }

	// Declared before Loop, so the test time is in place before the engine starts and is still
	// there when it is destroyed.
	FScopedTestClock Clock{100.0};
	FEngineLoop Loop;
	UNorvaLabEventSubsystem* Events = nullptr;
	// Nothing else holds the firer, so a strong pointer keeps garbage collection from taking it.
	TStrongObjectPtr<UNorvaLabTestFirer> Firer;
	TArray<FNorvaLabEventRecord> Announced;
	FDelegateHandle Recorded;
	uint64 Frame = 1000;
};

TEST_F(NorvaLabEventTest, PinsComeFromRealEventsOfEveryParameterKind)
{
	// Watch returns how many events it bound. Here they are OnScalars, OnWords, OnReferences and
	// OnFour; OnHidden is left out.
	EXPECT_EQ(Events->Watch(Firer.Get(), 0), 4) << "every Blueprint-assignable event, and only those";

	Firer->OnScalars.Broadcast(true, -3, 7, ENorvaLabTestMode::Storm, 0.25f, 1.0);
	// The integer is too large for 32 bits, so a pin that narrowed it would show a different
	// number.
	Firer->OnWords.Broadcast("Hi there", INVTEXT("Shown"), "Tagged", ENorvaLabTestMode::Calm, 1234567890123, TAG_NorvaLabTestPin);
	// Object pins show the object's name, so it is given a fixed one.
	UNorvaLabTestFirer* Other = NewObject<UNorvaLabTestFirer>(Firer.Get(), "Other");
	Firer->OnReferences.Broadcast(Other, UNorvaLabTestFirer::StaticClass(), TSoftObjectPtr<UObject>(), TWeakObjectPtr<UObject>(), FVector(1, 2.5, -3),
		TArray<int32>{4, 5});
	// The mirror of the broadcast above: what was set is now null and the other way round, so each
	// of the four reference pins is seen both ways. The array is empty this time.
	Firer->OnReferences.Broadcast(nullptr, nullptr, TSoftObjectPtr<UObject>(Other), TWeakObjectPtr<UObject>(Other), FVector(0, 0, 0), TArray<int32>());

	// Both OnReferences firings happen in one frame and still count as two, because announcements
	// are made per firing and not per stored record.
	ASSERT_EQ(Announced.Num(), 4);
	struct FExpectedPin
	{
		const char* Name;
		ENorvaLabPinFamily Family;
		const char* Value;
	};
	// Compares one announced record with its expected pins, in declaration order.
	const auto Check = [](const FNorvaLabEventRecord& Record, const char* Member, std::initializer_list<FExpectedPin> Pins) {
		EXPECT_EQ(Record.Owner, FName("NorvaLabTestFirer"));
		EXPECT_EQ(Record.Member, FName(Member));
		EXPECT_EQ(Record.Kind, ENorvaLabCardKind::Event);
		// Has to come before the loop, which would otherwise index past the end of Pins when one
		// is missing.
		ASSERT_EQ(Record.Pins.Num(), int32(Pins.size())) << Member;
		int32 Index = 0;
		for (const FExpectedPin& Expected : Pins)
		{
			const FNorvaLabPin& Pin = Record.Pins[Index++];
			EXPECT_EQ(Pin.Name, FName(Expected.Name));
			EXPECT_EQ(Pin.Family, Expected.Family) << Expected.Name;
			EXPECT_EQ(Pin.Value, Expected.Value) << Expected.Name;
			EXPECT_FALSE(Pin.bInput);
		}
	};
	// Enum pins belong to the integer family but show the entry's name. Whole floating point
	// values keep one decimal, so 1.0 does not turn into 1.
	Check(Announced[0], "OnScalars",
		{{"bDone", ENorvaLabPinFamily::Boolean, "true"}, {"Count", ENorvaLabPinFamily::Integer, "-3"}, {"Level", ENorvaLabPinFamily::Integer, "7"},
			{"LegacyMode", ENorvaLabPinFamily::Integer, "Storm"}, {"Ratio", ENorvaLabPinFamily::Float, "0.25"},
			{"Precise", ENorvaLabPinFamily::Float, "1.0"}});
	// Only the string is shown in quotes; text and names are bare. The tag is a struct pin that
	// shows its tag name instead of its fields.
	Check(Announced[1], "OnWords",
		{{"Label", ENorvaLabPinFamily::String, "\"Hi there\""}, {"Caption", ENorvaLabPinFamily::Text, "Shown"}, {"Tag", ENorvaLabPinFamily::Name, "Tagged"},
			{"Mode", ENorvaLabPinFamily::Integer, "Calm"}, {"Big", ENorvaLabPinFamily::Integer, "1234567890123"},
			{"GameplayTag", ENorvaLabPinFamily::Struct, "Norva.Lab.Test.Pin"}});
	// Null references read None, whether hard, soft or weak. An array has no family of its own
	// here and is shown as text under String.
	Check(Announced[2], "OnReferences",
		{{"Target", ENorvaLabPinFamily::Object, "Other"}, {"Kind", ENorvaLabPinFamily::Object, "NorvaLabTestFirer"},
			{"Soft", ENorvaLabPinFamily::Object, "None"}, {"Weak", ENorvaLabPinFamily::Object, "None"},
			{"Where", ENorvaLabPinFamily::Struct, "(X=1.0,Y=2.5,Z=-3.0)"}, {"Numbers", ENorvaLabPinFamily::String, "(4,5)"}});
	Check(Announced[3], "OnReferences",
		{{"Target", ENorvaLabPinFamily::Object, "None"}, {"Kind", ENorvaLabPinFamily::Object, "None"}, {"Soft", ENorvaLabPinFamily::Object, "Other"},
			{"Weak", ENorvaLabPinFamily::Object, "Other"}, {"Where", ENorvaLabPinFamily::Struct, "(X=0.0,Y=0.0,Z=0.0)"},
			{"Numbers", ENorvaLabPinFamily::String, "()"}});
	EXPECT_EQ(Announced[0].Source.Get(), Firer.Get());
	EXPECT_EQ(Announced[0].PlayerIndex, 0);
}

// Covers the life of a binding: null objects are refused, a second Watch adds nothing, Unwatch
// removes the delegate binding, and a class filter narrows what gets bound.
TEST_F(NorvaLabEventTest, WatchingBindsOnceUnwatchingStopsAndAFilterKeepsToItsClass)
{
	EXPECT_EQ(Events->Watch(nullptr, 0), 0);
	EXPECT_FALSE(Events->IsWatched(nullptr));
	EXPECT_EQ(Events->Watch(Firer.Get(), 0), 4);
	EXPECT_EQ(Events->Watch(Firer.Get(), 0), 0) << "already watched";
	EXPECT_TRUE(Events->IsWatched(Firer.Get()));
	Firer->OnHidden.Broadcast(true);
	EXPECT_TRUE(Announced.IsEmpty()) << "an event Blueprints cannot bind is not watched";

	Events->Unwatch(Firer.Get());
	EXPECT_FALSE(Events->IsWatched(Firer.Get()));
	Firer->OnFour.Broadcast("Gamma", 1.f, true, 0);
	EXPECT_TRUE(Announced.IsEmpty());
	EXPECT_FALSE(Firer->OnFour.IsBound()) << "the binding went with the listener";

	TStrongObjectPtr<UNorvaLabTestFirerChild> Child(NewObject<UNorvaLabTestFirerChild>());
	// With the filter only the event the child class declares is bound. The inherited four are
	// skipped, so the result is 1 and the OnFour broadcast below leaves no record.
	EXPECT_EQ(Events->Watch(Child.Get(), 0, UNorvaLabTestFirerChild::StaticClass()), 1);
	Child->OnFour.Broadcast("Gamma", 1.f, true, 0);
	Child->OnChildDone.Broadcast(false);
	ASSERT_EQ(Announced.Num(), 1);
	EXPECT_EQ(Announced[0].Owner, FName("NorvaLabTestFirerChild")) << "the class that declares the event";
	EXPECT_EQ(Announced[0].Pins[0].Value, "false");
}

// Two merge rules are checked. Firings in one frame merge even when their first values differ;
// firings in different frames merge only when they are close in time and their first values match.
TEST_F(NorvaLabEventTest, MergeRulesForOneFrameAndQuickRepeats)
{
	// Three firings in one frame: one record with the last pins.
	Events->Watch(Firer.Get(), 0);
	Firer->OnFour.Broadcast("Gamma", 1.f, true, 0);
	// Differs from the first value only in case, so it raises the count to 3 in the end but adds
	// nothing to MergedFirstValues.
	Firer->OnFour.Broadcast("gamma", 2.f, false, 0);
	Firer->OnFour.Broadcast("Brightness", 3.f, true, 0);
	const TArray<FNorvaLabEventRecord>& Records = Events->GetRecords(0);
	ASSERT_EQ(Records.Num(), 1);
	EXPECT_EQ(Records[0].Count, 3);
	// The second pin was 1, 2 and then 3. The merged record keeps the pins of the last firing.
	EXPECT_EQ(Records[0].Pins[1].Value, "3.0");
	EXPECT_EQ(Records[0].MergedFirstValues, (TArray<FString>{"\"Gamma\"", "\"Brightness\""})) << "first spelling kept, a new value appended";
	EXPECT_EQ(Announced.Num(), 3) << "every firing is announced";
	EXPECT_EQ(Announced[2].Count, 3);

	// The limit lies between 1.4 and 1.6 seconds. Another first value gives a second record even
	// after 0.2 seconds, while "a" after "A" still merges, since case is ignored.
	const struct
	{
		double Apart;
		const char* SecondValue;
		int32 Records;
	} Cases[] = {
		{1.4, "A", 1},
		{1.6, "A", 2},
		{0.2, "B", 2},
		{1.4, "a", 1},
	};
	for (const auto& Case : Cases)
	{
		// Each case needs an empty list, or its records could merge with those of the case before.
		// Unwatching comes first, while Events still points to a live subsystem.
		Events->Unwatch(Firer.Get());
		Loop.Exit();
		Announced.Reset();
		Start(true);
		RecordAt(MakeRecord("Lamp", "OnSwitched", "A"), 200.0);
		RecordAt(MakeRecord("Lamp", "OnSwitched", Case.SecondValue), 200.0 + Case.Apart);
		EXPECT_EQ(Events->GetRecords(0).Num(), Case.Records) << Case.Apart << " s apart, second value " << Case.SecondValue;
	}
}

// INDEX_NONE as the player index stands for all players. The record is copied into each player's
// list with that list's own index in place of INDEX_NONE.
TEST_F(NorvaLabEventTest, ARecordForEveryPlayerIsStoredAndAnnouncedOncePerPlayer)
{
	for (const int32 Players : {0, 1, 2})
	{
		// SetUp has already started a loop with one player, so it is exited even before the first
		// case.
		Loop.Exit();
		Announced.Reset();
		Start(Players > 0);
		if (Players == 2)
		{
			AddPlayer();
		}
		ASSERT_EQ(Loop.GetGameInstance()->GetNumLocalPlayers(), Players);
		Events->RecordEvent(MakeRecord("Settings", "OnApplied", FString(), INDEX_NONE));
		// Without players there is still one list, at index 0. The counts 0, 1 and 2 therefore
		// give 1, 1 and 2 lists.
		const int32 Lists = FMath::Max(Players, 1);
		ASSERT_EQ(Announced.Num(), Lists) << Players << " players";
		for (int32 Index = 0; Index < Lists; ++Index)
		{
			EXPECT_EQ(Announced[Index].PlayerIndex, Index) << "announced with the list's index, in order";
			ASSERT_EQ(Events->GetRecords(Index).Num(), 1);
			EXPECT_EQ(Events->GetRecords(Index)[0].PlayerIndex, Index) << "stored with the list's player, who reads it there";
		}
		// An index past the last list gives an empty array instead of failing.
		EXPECT_TRUE(Events->GetRecords(Lists).IsEmpty());
	}
}

// Each list holds 20 records with the newest first. Steps 0 to 20 make 21 records, so step 0 drops
// out, step 20 stands at index 0 and step 1 is last.
TEST_F(NorvaLabEventTest, TheTwentyFirstRecordPushesOutTheOldestAndSerialsGoOn)
{
	for (int32 Index = 0; Index < 21; ++Index)
	{
		// Different members keep the records from merging, and so do the two seconds between them.
		RecordAt(MakeRecord("Lamp", FName("OnStep", Index)), 200.0 + Index * 2.0);
	}
	const TArray<FNorvaLabEventRecord>& Records = Events->GetRecords(0);
	ASSERT_EQ(Records.Num(), 20);
	EXPECT_EQ(Records[0].Serial, 21) << "serials count from 1";
	EXPECT_EQ(Records[0].Member, FName("OnStep", 20));
	EXPECT_EQ(Records.Last().Member, FName("OnStep", 1)) << "the first record fell off";

	FNorvaLabEventRecord Given = MakeRecord("Lamp", "OnTimed");
	// A time that is given is kept, even though it is earlier than those already stored. The
	// record still goes to the front, because the list follows the order of recording. The frame
	// number was not given and is taken from GFrameCounter.
	Given.Time = 5.0;
	Events->RecordEvent(Given);
	EXPECT_EQ(Events->GetRecords(0)[0].Time, 5.0);
	EXPECT_EQ(Events->GetRecords(0)[0].FrameNumber, GFrameCounter);
	Clock.Advance(1.0);
	Given.Member = "OnUntimed";
	// A negative time means none was given, so the present time is filled in. The exact comparison
	// below relies on the test clock standing still between the two reads.
	Given.Time = -1.0;
	Events->RecordEvent(Given);
	EXPECT_EQ(Events->GetRecords(0)[0].Time, FPlatformTime::Seconds());
}

// Needs no engine loop, since both functions work on a list alone.
TEST(NorvaLabBackgroundEvents, EntriesAreTrimmedAndMatchByMemberOrDottedName)
{
	{
		// Four entries that should come out as two: the padded one is trimmed, the empty one is
		// dropped, and the one under [Other] is not read.
		FScopedTestProject Project({{"Project/Plugins/NorvaLab/Config/DefaultNorvaLab.ini",
			"[Events]\n+Background=  OnTick  \n+Background=\n+Background=Clock.OnRefresh\n[Other]\n+Background=OnElsewhere\n"}});
		EXPECT_EQ(NorvaLabBackgroundEvents::ReadList(Project.GetProjectDir() + "Plugins/NorvaLab/Config/"),
			(TArray<FString>{"OnTick", "Clock.OnRefresh"}));
		EXPECT_TRUE(NorvaLabBackgroundEvents::ReadList(Project.GetProjectDir() + "Plugins/Missing/Config/").IsEmpty());
	}
	const TArray<FString> List{"OnTick", "Clock.OnRefresh"};
	// A plain entry matches the member under any owner; a dotted entry needs the owner as well.
	// Both ignore case and compare whole names, so OnTicked does not match OnTick.
	const struct
	{
		const char* Owner;
		const char* Member;
		bool bBackground;
	} Cases[] = {
		{"Lamp", "OnTick", true},
		{"Clock", "ONTICK", true},
		{"Clock", "OnRefresh", true},
		{"clock", "onrefresh", true},
		{"Lamp", "OnRefresh", false},
		{"Clock", "OnTicked", false},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(NorvaLabBackgroundEvents::Matches(List, Case.Owner, Case.Member), Case.bBackground) << Case.Owner << "." << Case.Member;
	}
}

TEST_F(NorvaLabEventTest, BackgroundRecordsAreKeptButNotTheLatest)
{
	const TArray<FString> List{"OnTick"};
	FScopedBackgroundList Background(List);
	RecordAt(MakeRecord("Lamp", "OnSwitched"), 200.0);
	RecordAt(MakeRecord("Clock", "OnTick"), 201.0);
	EXPECT_EQ(Events->GetLatestRecord(0)->Member, FName("OnSwitched")) << "background records are passed over";
	Loop.Exit();
	// The new subsystem starts without records, while the background list stays in force because
	// it is not part of the subsystem.
	Start(true);
	RecordAt(MakeRecord("Clock", "OnTick"), 200.0);
	EXPECT_EQ(Events->GetRecords(0).Num(), 1);
	// One record is stored, but it is a background one, so there is no latest record. An index
	// without a player gives null too.
	EXPECT_EQ(Events->GetLatestRecord(0), nullptr);
	EXPECT_EQ(Events->GetLatestRecord(3), nullptr);
	// Six firings within five seconds would be enough for a note if the event were not on the
	// list.
	for (int32 Index = 0; Index < 6; ++Index)
	{
		RecordAt(MakeRecord("Clock", "OnTick"), 210.0 + Index);
	}
	EXPECT_EQ(Notes(), 0) << "the repeat check leaves background events alone";
}

// Five firings of one event within ten seconds, with nothing else in between, write a note to the
// message log.
TEST_F(NorvaLabEventTest, AnEventThatKeepsFiringByItselfIsNotedOnce)
{
	for (int32 Index = 0; Index < 4; ++Index)
	{
		// Times 200, 202, 204 and 206 make four firings, one short of a note. The fifth at 208 is
		// still within ten seconds of the first.
		RecordAt(MakeRecord("Clock", "OnRefresh"), 200.0 + Index * 2.0);
	}
	EXPECT_EQ(Notes(), 0);
	RecordAt(MakeRecord("Clock", "OnRefresh"), 208.0);
	ASSERT_EQ(Notes(), 1);
	EXPECT_EQ(FMessageLogStore::Get().GetMessages(NorvaSettingsCore::GetMessageLogName())[0]->ToText().ToString(),
		"Norva Showcase: Clock.OnRefresh fired 5 times within 10 seconds for one player with no other event, no input and no value change "
		"between. If it fires without a player's action, the panel shows it in place of the events players cause. Add +Background=OnRefresh "
		"under [Events] in the showcase plugin's Config/DefaultNorvaLab.ini to keep it out of the panel.");
	// Enough firings for another note, for the same player here and for a second player below.
	// Neither adds one.
	for (int32 Index = 0; Index < 6; ++Index)
	{
		RecordAt(MakeRecord("Clock", "OnRefresh"), 210.0 + Index);
	}
	AddPlayer();
	for (int32 Index = 0; Index < 6; ++Index)
	{
		RecordAt(MakeRecord("Clock", "OnRefresh", FString(), 1), 220.0 + Index);
	}
	EXPECT_EQ(Notes(), 1) << "once per name, whichever player";
}

// Three firings, an interruption and three more make six within about five seconds. They stay
// without a note only if the interruption sets the count back, which leaves runs of three.
TEST_F(NorvaLabEventTest, InputAValueChangeOrAnotherEventRestartsTheCount)
{
	// The key press below goes through Slate, which the engine loop in this fixture does not
	// create.
	FSlateApplication::Create();
	// The source log is shared between tests, so objects left by an earlier one are dropped before
	// the product is registered.
	TArray<UObject*>& Watched = FNorvaLabTestSourceLog::Get().PlayerObjects;
	Watched.Reset();
	FNorvaLabTestSourceLog::Get().ValueChanges = {"OnValueChanged"};
	NorvaLab::RegisterProduct(UNorvaLabTestProductA::StaticClass());
	Events->EnsureCardSources();

	const TFunction<void(double)> Between[] = {
		[](double) {
			FSlateApplication::Get().ProcessKeyDownEvent(
				FKeyEvent(EKeys::A, FModifierKeysState(), IPlatformInputDeviceMapper::Get().GetDefaultInputDevice(), false, 0, 0));
		},
		[this](double Time) { RecordAt(MakeRecord("Settings", "OnValueChanged"), Time); },
		[this](double Time) { RecordAt(MakeRecord("Lamp", "OnSwitched"), Time); },
	};
	double Time = 300.0;
	for (const TFunction<void(double)>& Interrupt : Between)
	{
		for (int32 Index = 0; Index < 3; ++Index)
		{
			RecordAt(MakeRecord("Clock", "OnRefresh"), Time += 1.0);
		}
		// The key press carries no time of its own, so the clock has to be moved to the moment
		// between the two runs. Advance takes a difference: from 100 to 303.5 would be 203.5.
		Clock.Advance(Time + 0.5 - FPlatformTime::Seconds());
		Interrupt(Time + 0.5);
		for (int32 Index = 0; Index < 3; ++Index)
		{
			RecordAt(MakeRecord("Clock", "OnRefresh"), Time += 1.0);
		}
		EXPECT_EQ(Notes(), 0);
		// Longer than the ten seconds the check looks back, so the last run does not add to the
		// next one.
		Time += 20.0;
	}
	// A run with nothing between, for contrast.
	for (int32 Index = 0; Index < 5; ++Index)
	{
		RecordAt(MakeRecord("Clock", "OnRefresh"), Time += 1.0);
	}
	EXPECT_EQ(Notes(), 1);

	// The registry, the source log and Slate are shared by the process and would otherwise carry
	// over into later tests.
	NorvaLab::UnregisterProduct(UNorvaLabTestProductA::StaticClass());
	FNorvaLabTestSourceLog::Get().ValueChanges.Reset();
	FSlateApplication::Shutdown();
}

// Four players each get one record and two watched objects. When the second player leaves, the
// players after it move down one index, and their records and listeners have to move with them.
TEST_F(NorvaLabEventTest, APlayerLeavingTakesItsRecordsAndListenersAndTheOthersKeepTheirs)
{
	TArray<ULocalPlayer*> Players{Loop.GetFirstLocalPlayer(), AddPlayer(), AddPlayer(), AddPlayer()};
	// Player N has the objects at 2N and 2N+1: the first has the player as its outer, the second
	// does not.
	TArray<TStrongObjectPtr<UNorvaLabTestFirer>> Owned;
	for (int32 Index = 0; Index < 4; ++Index)
	{
		ASSERT_TRUE(Players[Index]);
		RecordAt(MakeRecord("Lamp", "OnSwitched", FString::Printf(TEXT("Player%d"), Index), Index), 200.0 + Index);
		// One object of the player's own and one watched for it.
		Owned.Emplace(NewObject<UNorvaLabTestFirer>(Players[Index]));
		Events->Watch(Owned.Last().Get(), Index);
		Owned.Emplace(NewObject<UNorvaLabTestFirer>());
		Events->Watch(Owned.Last().Get(), Index);
	}

	Loop.GetGameInstance()->RemoveLocalPlayer(Players[1]);
	ASSERT_EQ(Loop.GetGameInstance()->GetNumLocalPlayers(), 3);
	EXPECT_EQ(Events->GetRecords(0)[0].GetFirstPinValue(), "Player0");
	EXPECT_EQ(Events->GetRecords(1)[0].GetFirstPinValue(), "Player2") << "the third player is at index 1 now, with its own records";
	EXPECT_EQ(Events->GetRecords(2)[0].GetFirstPinValue(), "Player3");
	EXPECT_TRUE(Events->GetRecords(3).IsEmpty());
	// Entries 2 and 3 belonged to the player that left. The second is not part of the player, so
	// only the index given to Watch ties it to them.
	EXPECT_FALSE(Events->IsWatched(Owned[2].Get()));
	EXPECT_FALSE(Events->IsWatched(Owned[3].Get()));

	// The third player's objects now record for index 1.
	Announced.Reset();
	Owned[4]->OnFour.Broadcast("Gamma", 1.f, true, 2);
	Owned[5]->OnFour.Broadcast("Gamma", 1.f, true, 2);
	ASSERT_EQ(Announced.Num(), 2);
	EXPECT_EQ(Announced[0].PlayerIndex, 1);
	EXPECT_EQ(Announced[1].PlayerIndex, 1);
	EXPECT_EQ(Events->GetRecords(1)[0].Member, FName("OnFour"));
	// Both OnFour firings went into the one record at index 0, although they came from two
	// objects, so the older record is directly behind it.
	EXPECT_EQ(Events->GetRecords(1)[1].GetFirstPinValue(), "Player2");
}

TEST_F(NorvaLabEventTest, AnnouncementsNestAndNameTheRecordBeingAnnounced)
{
	bool bNested = false;
	// Records another event from inside an announcement. The current record has to change to the
	// inner one and back; the fixture's own listener checks the address each time.
	FDelegateHandle Nesting = Events->OnEventRecorded.AddLambda([this, &bNested](const FNorvaLabEventRecord& Record) {
		if (Record.Member == FName("OnOuter") && !bNested)
		{
			bNested = true;
			RecordAt(MakeRecord("Lamp", "OnInner"), 300.0);
			// Comparing addresses also means that storing OnInner must not move the record still
			// being announced.
			EXPECT_EQ(Events->GetCurrentRecord(), &Record) << "restored after the nested announcement";
		}
	});
	RecordAt(MakeRecord("Lamp", "OnOuter"), 200.0);
	EXPECT_EQ(Events->GetCurrentRecord(), nullptr);
	EXPECT_EQ(Announced.Num(), 2);
	EXPECT_EQ(Events->GetRecords(0).Num(), 2);
	// The lambda refers to the local bNested, so it is removed before that variable goes out of
	// scope.
	Events->OnEventRecorded.Remove(Nesting);
}
