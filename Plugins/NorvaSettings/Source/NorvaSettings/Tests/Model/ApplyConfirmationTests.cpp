// Apply with keep-or-revert confirmation on the test clock: how each
// confirmation ends, what reaches the engine and what the settings file
// holds afterwards, applies without confirmation in the middle of one, and
// a second player taking over the shared model's confirmation.

#include "Support/SettingsModelTestFixture.h"

#include "Containers/Ticker.h"
#include "Misc/CoreFrame.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Model/NorvaSettingsPlayerView.h"

#include "HAL/FileManager.h"

namespace
{
// "Low" comes first and is the value the settings start from, so the tests read it as the default
// and as the way back.
const TArray<FString> Quality = {"Low", "Medium", "High"};
// Has to match the name the watcher registers its ticker under. With another name every count
// would be 0, which the check for one ticker during an open confirmation would catch.
const TCHAR* const WatcherTicker = TEXT("NorvaSettingsModelWatcher");

int32 WatcherTickers()
{
	return FTSTicker::GetCoreTicker().CountTickersNamed(WatcherTicker);
}
} // namespace

// Holds one setting for each way of keeping a value. The framework's own setting can leave its old
// value in its section until confirmed; the engine-kept one needs its old value written to the
// unconfirmed section, because the engine already has the new one.
class FApplyConfirmationTest : public FSettingsModelTest
{
protected:
	void SetUp() override
	{
		FSettingsModelTest::SetUp();
		Build();
	}

	void TearDown() override
	{
		Release();
		FSettingsModelTest::TearDown();
	}

	/** A fresh file, collection and model: one value the framework stores, one the engine keeps; both need confirmation. */
	void Build()
	{
		// Tests that loop over cases call Build again for each row, so the objects of the row
		// before have to go first.
		Release();
		// Otherwise a "High" saved by a confirmed case would be loaded as the starting value of
		// the next one.
		IFileManager::Get().Delete(FConfigCacheIni::GetDestIniFilename(TEXT("NorvaSettings")));
		Local = MakeUnique<FScriptedTestCollection>();
		Framework = Local->AddChoice("Test.Confirm.Framework", Quality, ENorvaSettingApplyMode::OnApply);
		Elsewhere = Local->AddChoice("Test.Confirm.Elsewhere", Quality, ENorvaSettingApplyMode::OnApply);
		Framework->bNeedsConfirmation = true;
		Elsewhere->bNeedsConfirmation = true;
		B(Elsewhere)->bSavedElsewhere = true;
		// Set before Load, so the model finds "Low" in the engine as this setting's starting
		// value.
		B(Elsewhere)->EngineValue = FString("Low");
		Storage = MakeIniStorage();
		Model = MakeUnique<FNorvaSettingsModel>(Local->Get(), &Provider, MakeConfig(Storage.Get()));
		Model->Load();
		Watcher = MakeUnique<FNorvaSettingsModelWatcher>(*Model);
		// Created after Load, so the recorder holds nothing from loading.
		Events = MakeUnique<FModelEventRecorder>(*Model);
	}

	void Release()
	{
		// The recorder and the watcher refer to the model, and the model to the collection, so
		// they are released in that order.
		Events.Reset();
		Watcher.Reset();
		Model.Reset();
		Local.Reset();
	}

	/** Sets both settings and applies with confirmation. */
	void ApplyBoth(const FString& Value)
	{
		Model->SetValue(Framework, Value);
		Model->SetValue(Elsewhere, Value);
		// A failed ASSERT in a helper leaves only the helper; the calling test goes on.
		ASSERT_TRUE(Model->Apply({}, nullptr, true));
	}

	// The filter limits the apply to this one setting, so changes of the other one stay as they
	// are. The result is Apply's own, which the tests expect to be false here because no
	// confirmation is started.
	bool ApplyWithoutConfirmation(UNorvaSetting* Setting, const FString& Value)
	{
		Model->SetValue(Setting, Value);
		return Model->Apply([Setting](const UNorvaSetting* Other) { return Other == Setting; }, nullptr, false);
	}

	FString Engine(const UNorvaSetting* Setting) const
	{
		// An engine value that was never set reads as "<unset>", which keeps it apart from an
		// empty string.
		const TOptional<FString>& Value = B(Setting)->EngineValue;
		return Value ? *Value : FString("<unset>");
	}

	/** What the next start would find for the framework-stored setting (absent means the default). */
	FString FrameworkInFile() const
	{
		const FString Stored = ValueIn(ReadFileSection(SharedKey()), Framework);
		return Stored == "<none>" ? FString("Low") : Stored;
	}

	FString UnconfirmedInFile(const UNorvaSetting* Setting) const { return ValueIn(ReadFileSection(SharedKey().ToUnconfirmed()), Setting); }

	/** Once no confirmation is open, the engine and the file tell the same story for every setting. */
	void ExpectEngineAgreesWithFile()
	{
		// Only the framework's setting is compared with the file's normal section. The other one
		// is saved by the engine, so for it the model's applied value is checked against the
		// engine instead.
		EXPECT_EQ(Engine(Framework), FrameworkInFile());
		EXPECT_EQ(UnconfirmedInFile(Framework), "<none>");
		EXPECT_EQ(UnconfirmedInFile(Elsewhere), "<none>");
		for (UNorvaSetting* Setting : TArray<UNorvaSetting*>{Framework, Elsewhere})
		{
			EXPECT_EQ(EntryOf(*Model, Setting).Applied, Engine(Setting)) << Setting->Tag.ToString();
		}
	}

	TUniquePtr<FScriptedTestCollection> Local;
	// Both point to settings of the collection in Local, so they are valid only from Build until
	// the next Release.
	UNorvaSettingChoice* Framework = nullptr;
	UNorvaSettingChoice* Elsewhere = nullptr;
	TStrongObjectPtr<UNorvaSettingsIniStorage> Storage;
	TUniquePtr<FNorvaSettingsModel> Model;
	TUniquePtr<FNorvaSettingsModelWatcher> Watcher;
	TUniquePtr<FModelEventRecorder> Events;
};

// While the question is open, the engine has the new values but the file and the running values
// still tell of the old ones.
TEST_F(FApplyConfirmationTest, ApplyNeedingConfirmationKeepsTheWayBack)
{
	ApplyBoth("High");

	EXPECT_TRUE(Model->IsConfirmationPending());
	EXPECT_EQ(Events->Started, TArray<float>{15.0f});
	EXPECT_FLOAT_EQ(Model->GetConfirmationSecondsRemaining(), 15.0f);
	EXPECT_EQ(Engine(Framework), "High");
	EXPECT_EQ(Engine(Elsewhere), "High");
	// The file still holds the previous values: its own section for one, the unconfirmed section for the other.
	EXPECT_EQ(FrameworkInFile(), "Low");
	EXPECT_EQ(UnconfirmedInFile(Elsewhere), "Low");
	// The running value changes only when the confirmation ends in favour of the new value; until
	// then it stays behind the engine.
	EXPECT_EQ(EntryOf(*Model, Framework).Running, "Low");
	EXPECT_EQ(B(Framework)->CountCalls("ValueSaved"), 1); // only at load
	TArray<FNorvaSettingsAwaitingConfirmation> Rows;
	Model->GetSettingsAwaitingConfirmation(Rows);
	ASSERT_EQ(Rows.Num(), 2);
	EXPECT_EQ(Rows[0].SettingTag, Framework->Tag);
	EXPECT_EQ(Rows[0].PreviousValue, "Low");
	EXPECT_EQ(Rows[0].NewValue, "High");
	// The watcher ticks only while a confirmation is open; the tests that end one expect no ticker
	// afterwards.
	EXPECT_EQ(WatcherTickers(), 1);
}

TEST_F(FApplyConfirmationTest, TheUnconfirmedSectionIsOnDiskBeforeTheEngineChanges)
{
	TArray<FString> SeenInFile;
	// Runs in the middle of the apply, at the moment the engine is handed the value. If the game
	// stopped right there, the next start would already find "Low" to return to.
	B(Elsewhere)->OnApplyValue = [&](const FNorvaSettingContext&, const FString&) { SeenInFile.Add(UnconfirmedInFile(Elsewhere)); };
	ApplyBoth("High");
	EXPECT_EQ(SeenInFile, TArray<FString>{"Low"});
}

struct FEndCase
{
	const char* Name;
	enum EEnd
	{
		Confirm,
		Revert,
		Deadline,
		Shutdown,
		TakeBack
	} End;
	ENorvaSettingsConfirmationResult Result;
	// Only confirming keeps the new values; a timeout, a shutdown and a change taken back all lead
	// to the old ones.
	bool bKeepsNewValues;
};

TEST_F(FApplyConfirmationTest, EachWayAConfirmationEnds)
{
	const FEndCase Cases[] = {
		{"confirm", FEndCase::Confirm, ENorvaSettingsConfirmationResult::Confirmed, true},
		{"revert", FEndCase::Revert, ENorvaSettingsConfirmationResult::Reverted, false},
		{"deadline", FEndCase::Deadline, ENorvaSettingsConfirmationResult::TimedOut, false},
		{"shutdown", FEndCase::Shutdown, ENorvaSettingsConfirmationResult::Cancelled, false},
		{"every change taken back", FEndCase::TakeBack, ENorvaSettingsConfirmationResult::Reverted, false},
	};
	for (const FEndCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Build();
		ApplyBoth("High");
		// Drops the events and calls of the load and the apply, so the counts below belong to the
		// ending alone.
		Events->Clear();
		B(Framework)->ClearCalls();

		switch (Case.End)
		{
		case FEndCase::Confirm:
			EXPECT_TRUE(Model->Confirm());
			break;
		case FEndCase::Revert:
			EXPECT_TRUE(Model->Revert(ENorvaSettingsConfirmationResult::Reverted));
			break;
		case FEndCase::Deadline:
			// 149 frames of 0.1 s make 14.9 s, leaving 0.1 s of the 15. Two more frames reach 15.1
			// s, which is past the deadline even with rounding in the summed steps.
			FCoreFrame::RunFrames(149, 0.1);
			EXPECT_TRUE(Model->IsConfirmationPending());
			EXPECT_NEAR(Model->GetConfirmationSecondsRemaining(), 0.1f, 1e-3f);
			FCoreFrame::RunFrames(2, 0.1);
			break;
		case FEndCase::Shutdown:
			// With the watcher gone first, it is the model's own shutdown that ends the
			// confirmation and puts the old values back.
			Watcher.Reset();
			Model->Shutdown();
			break;
		case FEndCase::TakeBack:
			// Setting both values back and applying again leaves nothing to confirm. The
			// confirmation ends as reverted without a call to Revert, and Apply returns false.
			Model->SetValue(Framework, "Low");
			Model->SetValue(Elsewhere, "Low");
			EXPECT_FALSE(Model->Apply({}, nullptr, true));
			break;
		}

		const FString Expected = Case.bKeepsNewValues ? "High" : "Low";
		EXPECT_EQ(Events->Ended, TArray<ENorvaSettingsConfirmationResult>{Case.Result});
		EXPECT_FALSE(Model->IsConfirmationPending());
		EXPECT_EQ(Model->GetConfirmationSecondsRemaining(), 0.0f);
		EXPECT_EQ(WatcherTickers(), 0);
		for (UNorvaSetting* Setting : TArray<UNorvaSetting*>{Framework, Elsewhere})
		{
			const FNorvaSettingsModelEntry& Entry = EntryOf(*Model, Setting);
			EXPECT_EQ(Entry.Value, Expected);
			EXPECT_EQ(Entry.Running, Expected);
			EXPECT_FALSE(Entry.RevertValue);
			// One change announced per value that went back.
			EXPECT_EQ(Events->ChangesOf(Setting->Tag.ToString()), Case.bKeepsNewValues ? TArray<FString>{} : TArray<FString>{"Low"});
		}
		// Revert hands the old value over once; a change taken back was already handed over by its apply.
		EXPECT_EQ(B(Framework)->ValuesOf("ApplyValue"), Case.bKeepsNewValues ? TArray<FString>{} : TArray<FString>{"Low"});
		// The save is put off until the player confirms, so on every other ending the binding is
		// not told of a saved value.
		EXPECT_EQ(B(Framework)->ValuesOf("ValueSaved"), Case.bKeepsNewValues ? TArray<FString>{"High"} : TArray<FString>{});
		ExpectEngineAgreesWithFile();
	}
}

// The second apply comes after 10 s and sets the clock back to 15 s. At 20 s in total 5 s are
// left, and 51 more frames, 5.1 s, run it out.
TEST_F(FApplyConfirmationTest, SecondApplyRestartsTheDeadlineAndKeepsTheFirstWayBack)
{
	ApplyBoth("High");
	FCoreFrame::RunFrames(100, 0.1);
	Model->SetValue(Framework, "Medium");
	EXPECT_TRUE(Model->Apply({}, nullptr, true));
	EXPECT_EQ(Events->Started, (TArray<float>{15.0f, 15.0f}));

	FCoreFrame::RunFrames(100, 0.1); // 20 s after the first apply
	EXPECT_TRUE(Model->IsConfirmationPending());
	FCoreFrame::RunFrames(51, 0.1);

	EXPECT_EQ(Events->Ended, TArray<ENorvaSettingsConfirmationResult>{ENorvaSettingsConfirmationResult::TimedOut});
	// Goes back to the value from before the first apply, not to the "High" that the second apply
	// replaced.
	EXPECT_EQ(Engine(Framework), "Low");
	EXPECT_EQ(Engine(Elsewhere), "Low");
	ExpectEngineAgreesWithFile();
}

// The setting put back to its old value leaves the confirmation and the other keeps waiting. Apply
// returns false although a confirmation is still open, so its result can't be used in place of
// IsConfirmationPending.
TEST_F(FApplyConfirmationTest, PartlyTakenBackChangeStaysOpenForTheRest)
{
	ApplyBoth("High");
	Model->SetValue(Elsewhere, "Low");
	EXPECT_FALSE(Model->Apply({}, nullptr, true));

	EXPECT_TRUE(Model->IsConfirmationPending());
	EXPECT_TRUE(Events->Ended.IsEmpty());
	EXPECT_EQ(UnconfirmedInFile(Elsewhere), "<none>");
	TArray<FNorvaSettingsAwaitingConfirmation> Rows;
	Model->GetSettingsAwaitingConfirmation(Rows);
	ASSERT_EQ(Rows.Num(), 1);
	EXPECT_EQ(Rows[0].SettingTag, Framework->Tag);
}

TEST_F(FApplyConfirmationTest, ListenerMayConfirmInsideTheStartedEvent)
{
	// Confirm runs here while Apply is still on the stack. Apply nevertheless returns true, as
	// ApplyBoth demands, although the confirmation is over by then.
	const FDelegateHandle Handle = Model->OnConfirmationStarted.AddLambda([this](float, FNorvaSettingsPlayerView*) { Model->Confirm(); });
	ApplyBoth("High");
	Model->OnConfirmationStarted.Remove(Handle);
	// One frame gives the watcher a chance to act, so a ticker left over from the early ending
	// would show below.
	FCoreFrame::RunFrames(1, 0.1);

	EXPECT_FALSE(Model->IsConfirmationPending());
	EXPECT_EQ(Events->Ended, TArray<ENorvaSettingsConfirmationResult>{ENorvaSettingsConfirmationResult::Confirmed});
	EXPECT_EQ(FrameworkInFile(), "High");
	EXPECT_EQ(WatcherTickers(), 0);
}

TEST_F(FApplyConfirmationTest, ConfirmAndRevertWithNothingPendingChangeNothing)
{
	EXPECT_FALSE(Model->Confirm());
	EXPECT_FALSE(Model->Revert(ENorvaSettingsConfirmationResult::Reverted));
	EXPECT_TRUE(Events->Ended.IsEmpty());
	EXPECT_EQ(B(Framework)->CountCalls("ApplyValue"), 1); // at load
}

TEST_F(FApplyConfirmationTest, ApplyWithoutConfirmationStoresAtOnce)
{
	// False means that no confirmation was started, not that the apply failed: the value is in the
	// file right after.
	EXPECT_FALSE(ApplyWithoutConfirmation(Framework, "High"));
	EXPECT_FALSE(Model->IsConfirmationPending());
	EXPECT_FALSE(EntryOf(*Model, Framework).RevertValue);
	EXPECT_EQ(FrameworkInFile(), "High");
	EXPECT_TRUE(Events->Started.IsEmpty());
	ExpectEngineAgreesWithFile();
}

// ---------------------------------------------------------------------------
// Applies without confirmation while one is open (first launch, calibration)

struct FInterleaveCase
{
	const char* Name;
	bool bFrameworkInConfirmation;
	bool bElsewhereInConfirmation;
	/** The setting applied without confirmation, and its new value ("" keeps its value). */
	bool bApplyFramework;
	// An empty string is a marker and is not applied itself; the test replaces it with the value
	// the setting already has.
	const char* AppliedValue;
	/** How the confirmation is ended afterwards, when it is still open. */
	bool bEndByDeadline;
	// Expected
	bool bStillPendingAfterApply;
	// The engine values at the very end, after any confirmation still open has been reverted or
	// has timed out.
	const char* FrameworkEngine;
	const char* ElsewhereEngine;
};

// Applying a changed value without confirmation takes that setting out of the open one. In the
// first row both go to "High", the framework's setting is then applied as "Medium" and stored, and
// the revert sends only the other back to "Low".
TEST_F(FApplyConfirmationTest, ApplyWithoutConfirmationDuringOneKeepsEngineAndFileTogether)
{
	const FInterleaveCase Cases[] = {
		{"the other setting still waits, then revert", true, true, true, "Medium", false, true, "Medium", "Low"},
		{"the other setting still waits, then deadline", true, true, true, "Medium", true, true, "Medium", "Low"},
		{"the engine-kept setting leaves", true, true, false, "Medium", false, true, "Low", "Medium"},
		{"the last setting leaves: kept", true, false, true, "Medium", false, false, "Medium", "Low"},
		{"unchanged value stays in the confirmation", true, false, true, "", false, true, "Low", "Low"},
	};
	for (const FInterleaveCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Build();
		if (Case.bFrameworkInConfirmation)
		{
			Model->SetValue(Framework, "High");
		}
		if (Case.bElsewhereInConfirmation)
		{
			Model->SetValue(Elsewhere, "High");
		}
		ASSERT_TRUE(Model->Apply({}, nullptr, true));

		UNorvaSetting* Applied = Case.bApplyFramework ? Framework : Elsewhere;
		// For the last row this gives "High", the value still awaiting confirmation. Applying it
		// again changes nothing, so the setting stays in the confirmation and the revert takes it
		// to "Low".
		const FString NewValue = *Case.AppliedValue ? FString(Case.AppliedValue) : EntryOf(*Model, Applied).Value;
		EXPECT_FALSE(ApplyWithoutConfirmation(Applied, NewValue));
		EXPECT_EQ(Model->IsConfirmationPending(), Case.bStillPendingAfterApply);
		EXPECT_EQ(UnconfirmedInFile(Applied), "<none>");
		if (!Case.bStillPendingAfterApply)
		{
			// When the last waiting setting leaves, the confirmation counts as confirmed and there
			// is nothing left to revert.
			EXPECT_EQ(Events->Ended, TArray<ENorvaSettingsConfirmationResult>{ENorvaSettingsConfirmationResult::Confirmed});
			EXPECT_FALSE(Model->Revert(ENorvaSettingsConfirmationResult::Reverted));
		}
		else if (Case.bEndByDeadline)
		{
			// 15.1 s in all, just past the 15 s limit.
			FCoreFrame::RunFrames(151, 0.1);
			EXPECT_EQ(Events->Ended, TArray<ENorvaSettingsConfirmationResult>{ENorvaSettingsConfirmationResult::TimedOut});
		}
		else
		{
			EXPECT_TRUE(Model->Revert(ENorvaSettingsConfirmationResult::Reverted));
		}

		EXPECT_FALSE(Model->IsConfirmationPending());
		EXPECT_EQ(WatcherTickers(), 0);
		EXPECT_EQ(Engine(Framework), Case.FrameworkEngine);
		EXPECT_EQ(Engine(Elsewhere), Case.ElsewhereEngine);
		ExpectEngineAgreesWithFile();
	}
}

// ---------------------------------------------------------------------------
// Two players on the shared model

class FSharedConfirmationTest : public FSettingsModelTest
{
protected:
	void SetUp() override
	{
		FSettingsModelTest::SetUp();
		Build();
	}

	void TearDown() override
	{
		Release();
		FSettingsModelTest::TearDown();
	}

	/** A shared model with one setting that needs confirmation, and two players viewing it. */
	void Build()
	{
		// The test for two players builds once per outcome, so the views and models of the round
		// before are released first.
		Release();
		Local = MakeUnique<FScriptedTestCollection>();
		Display = Local->AddChoice("Test.Confirm.Shared.Display", Quality, ENorvaSettingApplyMode::OnApply);
		Display->bNeedsConfirmation = true;
		// A new storage for every build, so a value confirmed in one round is not the starting
		// value of the next.
		MemoryStorage.Reset(NewObject<UNorvaSettingsMemoryStorage>());
		Shared = MakeShared<FNorvaSettingsModel>(Local->Get(), &Provider, MakeConfig(MemoryStorage.Get()));
		Shared->Load();
		Watcher = MakeUnique<FNorvaSettingsModelWatcher>(*Shared);
		for (int32 Player = 0; Player < 2; ++Player)
		{
			// Each player gets a model of their own with a separate key, while all three models
			// use one storage object. The setting under test is changed through the views but read
			// from the shared model.
			FNorvaSettingsModelConfig Config = MakeConfig(MemoryStorage.Get(), ENorvaSettingScope::PerPlayer);
			Config.StorageKey = PlayerKey(Player);
			Players[Player] = MakeShared<FNorvaSettingsModel>(Local->Get(), &Provider, Config);
			Players[Player]->Load();
			Views[Player] = MakeUnique<FNorvaSettingsPlayerView>(Shared, Players[Player], FName("Windows"), FName());
			Ended[Player].Reset();
			// The player number is captured by value, because the loop variable is gone by the
			// time the event fires.
			Views[Player]->OnConfirmationEnded.AddLambda([this, Player](ENorvaSettingsConfirmationResult Result) { Ended[Player].Add(Result); });
		}
	}

	void Release()
	{
		// The views go first, as they use both the shared and the player models; the watcher
		// follows before the shared model it refers to.
		for (int32 Player = 0; Player < 2; ++Player)
		{
			Views[Player].Reset();
			Players[Player].Reset();
		}
		Watcher.Reset();
		Shared.Reset();
		Local.Reset();
	}

	TUniquePtr<FScriptedTestCollection> Local;
	UNorvaSettingChoice* Display = nullptr;
	TSharedPtr<FNorvaSettingsModel> Shared;
	TUniquePtr<FNorvaSettingsModelWatcher> Watcher;
	TSharedPtr<FNorvaSettingsModel> Players[2];
	TUniquePtr<FNorvaSettingsPlayerView> Views[2];
	TArray<ENorvaSettingsConfirmationResult> Ended[2];
};

// The confirmation belongs to the shared model and outlives the view that started it. Its starter
// becomes null, so no view can decide it and only the shared model can end it.
TEST_F(FSharedConfirmationTest, AStarterDestroyedMidConfirmationIsNobody)
{
	ASSERT_TRUE(Views[0]->SetValue(Display, "Medium"));
	ASSERT_TRUE(Views[0]->ApplySettings());
	ASSERT_EQ(Shared->GetConfirmationStarter(), Views[0].Get());
	TArray<FNorvaSettingsPlayerView*> EndedBy;
	const FDelegateHandle Handle = Shared->OnConfirmationEnded.AddLambda(
		[&EndedBy](ENorvaSettingsConfirmationResult, FNorvaSettingsPlayerView* Starter) { EndedBy.Add(Starter); });

	// The view goes while its confirmation waits; a new one (perhaps at the same address) is not its starter.
	Views[0].Reset();
	EXPECT_TRUE(Shared->IsConfirmationPending());
	EXPECT_EQ(Shared->GetConfirmationStarter(), nullptr);
	Views[0] = MakeUnique<FNorvaSettingsPlayerView>(Shared, Players[0], FName("Windows"), FName());
	EXPECT_FALSE(Views[0]->IsConfirmationPending());
	// A view may only confirm what it started itself, so the new view is refused although a
	// confirmation is open.
	EXPECT_FALSE(Views[0]->ConfirmSettings());

	EXPECT_TRUE(Shared->Revert(ENorvaSettingsConfirmationResult::Reverted));
	// The list must hold exactly one null entry: the event is sent once, and without a pointer to
	// the destroyed view.
	EXPECT_EQ(EndedBy, TArray<FNorvaSettingsPlayerView*>{nullptr});
	EXPECT_EQ(EntryOf(*Shared, Display).Running, "Low");
	// The handler writes to a local array, so it has to be removed before the test returns and the
	// fixture releases the model.
	Shared->OnConfirmationEnded.Remove(Handle);
}

// The first player goes from "Low" to "Medium" and the second on to "High". Confirming keeps
// "High"; reverting returns to "Low" and not to "Medium", because the way back is still the one
// from before the first change.
TEST_F(FSharedConfirmationTest, SecondPlayerSupersedesTheFirstAndDecidesBothChanges)
{
	for (const bool bSecondConfirms : {true, false})
	{
		SCOPED_TRACE(bSecondConfirms ? "second confirms" : "second reverts");
		Build();
		ASSERT_TRUE(Views[0]->SetValue(Display, "Medium"));
		ASSERT_TRUE(Views[0]->ApplySettings());
		EXPECT_EQ(Shared->GetConfirmationStarter(), Views[0].Get());

		FCoreFrame::RunFrames(50, 0.1);
		ASSERT_TRUE(Views[1]->SetValue(Display, "High"));
		ASSERT_TRUE(Views[1]->ApplySettings());

		// The first player learns at once that the question is no longer theirs, before the second
		// has decided anything.
		EXPECT_EQ(Ended[0], TArray<ENorvaSettingsConfirmationResult>{ENorvaSettingsConfirmationResult::Superseded});
		EXPECT_FALSE(Views[0]->IsConfirmationPending());
		EXPECT_FALSE(Views[0]->ConfirmSettings());
		EXPECT_TRUE(Views[1]->IsConfirmationPending());
		EXPECT_EQ(Shared->GetConfirmationStarter(), Views[1].Get());
		// The full 15 s again and not the 10 s left after 50 frames, since the second apply
		// restarts the deadline.
		EXPECT_FLOAT_EQ(Views[1]->GetConfirmationSecondsRemaining(), 15.0f);

		EXPECT_TRUE(bSecondConfirms ? Views[1]->ConfirmSettings() : Views[1]->RevertSettings());
		const FString Expected = bSecondConfirms ? "High" : "Low";
		EXPECT_EQ(EntryOf(*Shared, Display).Running, Expected);
		EXPECT_EQ(*B(Display)->EngineValue, Expected);
		EXPECT_EQ(Ended[1], TArray<ENorvaSettingsConfirmationResult>{bSecondConfirms ? ENorvaSettingsConfirmationResult::Confirmed
																					 : ENorvaSettingsConfirmationResult::Reverted});
		// Still just the superseded event: the final decision is reported to the second player's
		// view and not to the first a second time.
		EXPECT_EQ(Ended[0].Num(), 1);
		EXPECT_EQ(WatcherTickers(), 0);
	}
}
