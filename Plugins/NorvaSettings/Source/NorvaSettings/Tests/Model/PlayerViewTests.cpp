// The player view: which model answers, the merged event stream of a
// player's model and the shared model, apply / confirm / revert over both,
// a second player on the shared model, resets, visibility and the paths
// where no model holds a setting or the models are gone.

#include "Support/SettingsModelTestFixture.h"

#include "Misc/CoreFrame.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Model/NorvaSettingsPlayerView.h"

#include "Algo/Sort.h"

namespace
{
// The order matters: a choice built from this list starts at its first entry, which is why the
// tests expect "Low" as the default and after a revert.
const TArray<FString> Quality = {"Low", "Medium", "High"};

using ECR = ENorvaSettingsConfirmationResult;
constexpr ENorvaSettingScope PerPlayer = ENorvaSettingScope::PerPlayer;
constexpr ENorvaSettingScope SharedScope = ENorvaSettingScope::Shared;
constexpr ENorvaSettingApplyMode OnApply = ENorvaSettingApplyMode::OnApply;
constexpr ENorvaSettingApplyMode Immediate = ENorvaSettingApplyMode::Immediate;

/** Everything a view told its listeners, in order. */
struct FViewEventRecorder
{
	TArray<FString> Changed; // "Tag=Value"
	TArray<bool> Applied;
	TArray<float> Started;
	TArray<ECR> Ended;
	TArray<UNorvaSetting*> Actions;

	// Subscribes to all five events of the view with lambdas that capture this recorder. The view
	// has to outlive the recorder, because the destructor goes back to it to unsubscribe.
	explicit FViewEventRecorder(FNorvaSettingsPlayerView& InView)
		: View(InView)
	{
		ChangedHandle = View.OnSettingChanged.AddLambda(
			[this](UNorvaSetting* Setting, const FString& Value) { Changed.Add(Setting->Tag.ToString() + "=" + Value); });
		AppliedHandle = View.OnSettingsApplied.AddLambda([this](bool bRestart) { Applied.Add(bRestart); });
		StartedHandle = View.OnConfirmationStarted.AddLambda([this](float Seconds) { Started.Add(Seconds); });
		EndedHandle = View.OnConfirmationEnded.AddLambda([this](ECR Result) { Ended.Add(Result); });
		ActionHandle = View.OnActionExecuted.AddLambda([this](UNorvaSetting* Setting) { Actions.Add(Setting); });
	}
	~FViewEventRecorder()
	{
		View.OnSettingChanged.Remove(ChangedHandle);
		View.OnSettingsApplied.Remove(AppliedHandle);
		View.OnConfirmationStarted.Remove(StartedHandle);
		View.OnConfirmationEnded.Remove(EndedHandle);
		View.OnActionExecuted.Remove(ActionHandle);
	}
	// The lambdas hold the address of this object, so a copy would not receive events itself and
	// would remove the original's handles when destroyed.
	FViewEventRecorder(const FViewEventRecorder&) = delete;
	FViewEventRecorder& operator=(const FViewEventRecorder&) = delete;

	// Empties the lists but keeps the subscriptions, so a test can check just the events that
	// follow a certain step.
	void Clear()
	{
		Changed.Reset();
		Applied.Reset();
		Started.Reset();
		Ended.Reset();
		Actions.Reset();
	}

private:
	FNorvaSettingsPlayerView& View;
	FDelegateHandle ChangedHandle, AppliedHandle, StartedHandle, EndedHandle, ActionHandle;
};

/** One local player: its model, the model's deadline watcher, its view and what the view reported. */
struct FTestPlayer
{
	// Members are destroyed in reverse order: the recorder unsubscribes from a living view, the
	// view goes next, then the watcher, and the model it watches goes last. Keep this order when
	// adding a member.
	TSharedPtr<FNorvaSettingsModel> Model;
	TUniquePtr<FNorvaSettingsModelWatcher> Watcher;
	TUniquePtr<FNorvaSettingsPlayerView> View;
	TUniquePtr<FViewEventRecorder> Events;

	// Both operators lead to the view, so P->SetValue() exercises the view while P.Model,
	// P.Watcher and P.Events reach the parts behind it.
	FNorvaSettingsPlayerView& operator*() const { return *View; }
	FNorvaSettingsPlayerView* operator->() const { return View.Get(); }
};

FString ValueOf(const FNorvaSettingsModel& Model, const UNorvaSetting* Setting)
{
	FString Value;
	return Model.GetValue(Setting, Value) ? Value : FString("<none>");
}

FString TagOf(const UNorvaSetting* Setting)
{
	return Setting->Tag.ToString();
}
} // namespace

class FPlayerViewTest : public FSettingsModelTest
{
protected:
	// Players go first because their views listen to the shared model too, then the watcher, which
	// was built on a reference to that model, then the model. The base fixture is torn down last,
	// after its users are gone.
	void TearDown() override
	{
		Players.Reset();
		SharedWatcher.Reset();
		Shared.Reset();
		FSettingsModelTest::TearDown();
	}

	/** The shared model and its watcher, loaded; call after the collection is complete. */
	void BuildShared()
	{
		Shared = MakeModel(nullptr, SharedScope);
		Shared->Load();
		SharedWatcher = MakeUnique<FNorvaSettingsModelWatcher>(*Shared);
	}

	/** A local player on the shared model (built first when missing). */
	FTestPlayer& AddPlayer(FName DevicePlatform = NAME_None)
	{
		// The view takes the shared model in its constructor, so the model has to exist by then.
		// Settings must therefore be added to the collection before the first player.
		if (!Shared)
		{
			BuildShared();
		}
		FNorvaSettingsModelConfig Config = MakeConfig(MemoryStorage.Get(), PerPlayer);
		// Players.Num() is read before the new entry is added, so the first player gets key 0 and
		// the second key 1. All players share one memory storage, and the key keeps their values
		// apart.
		Config.StorageKey = PlayerKey(Players.Num());
		// The array holds pointers, so the returned reference stays good when a later player makes
		// the array grow. Tests with P1 and P2 depend on that.
		FTestPlayer& Player = *Players.Add_GetRef(MakeUnique<FTestPlayer>());
		Player.Model = MakeModelWith(Config);
		Player.Model->Load();
		Player.Watcher = MakeUnique<FNorvaSettingsModelWatcher>(*Player.Model);
		// The view and its recorder are made after Load, so nothing that loading reports ends up
		// in the recorded events.
		Player.View = MakeUnique<FNorvaSettingsPlayerView>(Shared, Player.Model, FName("Windows"), DevicePlatform);
		Player.Events = MakeUnique<FViewEventRecorder>(*Player.View);
		return Player;
	}

	/** Ends every player and the shared model and empties the storage, for the next case of a table. */
	void StartOver()
	{
		// Ends the models in the same order as TearDown, which leaves earlier FTestPlayer
		// references dangling. The fresh storage keeps one case from loading what the case before
		// it saved. The collection and its bindings stay, so recorded binding calls have to be
		// cleared separately.
		Players.Reset();
		SharedWatcher.Reset();
		Shared.Reset();
		MemoryStorage.Reset(NewObject<UNorvaSettingsMemoryStorage>());
	}

	/** Forgets what the bindings recorded so far (Load hands every value to its binding). */
	void ClearCalls()
	{
		for (UNorvaSetting* Setting : Collection.Get()->GetAllSettings())
		{
			// A setting without a scripted binding is skipped.
			if (UScriptedTestBinding* Binding = B(Setting))
			{
				Binding->ClearCalls();
			}
		}
	}

	TSharedPtr<FNorvaSettingsModel> Shared;
	TUniquePtr<FNorvaSettingsModelWatcher> SharedWatcher;
	TArray<TUniquePtr<FTestPlayer>> Players;
};

// ---------------------------------------------------------------------------
// Which model answers

TEST_F(FPlayerViewTest, ReadsAndWritesReachTheModelThatHoldsTheSetting)
{
	UNorvaSettingToggle* SharedToggle = Collection.AddToggle("Test.View.SharedToggle", OnApply);
	UNorvaSettingSlider* PlayerSlider = Collection.AddSlider("Test.View.PlayerSlider", OnApply, 0.5f, PerPlayer);
	// One tag in both scopes: the player's own setting wins the lookup by tag.
	UNorvaSettingChoice* SharedTwin = Collection.AddChoice("Test.View.Twin", Quality, OnApply, SharedScope);
	UNorvaSettingChoice* PlayerTwin = Collection.AddChoice("Test.View.Twin", Quality, OnApply, PerPlayer);
	FTestPlayer& P = AddPlayer();
	ClearCalls();

	EXPECT_EQ(P->FindModelForSetting(SharedToggle), Shared.Get());
	EXPECT_EQ(P->FindModelForSetting(PlayerSlider), P.Model.Get());
	EXPECT_EQ(P->FindModelForSetting(SharedTwin), Shared.Get());
	EXPECT_EQ(P->FindModelForSetting(PlayerTwin), P.Model.Get());
	// Finding by tag and finding by setting pointer differ here: the tag leads to the player's
	// twin, while the shared twin can still be reached through its own pointer.
	EXPECT_EQ(P->FindSetting(SharedTwin->Tag), PlayerTwin);
	EXPECT_EQ(P->FindSetting(SharedToggle->Tag), SharedToggle);
	EXPECT_EQ(P->GetCollection(), Collection.Get());

	// The text is not stored as typed: "high" reads back as the option's own spelling "High", and
	// the slider turns 0.333 into 0.35.
	EXPECT_TRUE(P->SetValue(SharedTwin, "high"));
	EXPECT_TRUE(P->SetValue(PlayerSlider, "0.333"));
	EXPECT_EQ(ValueOf(*Shared, SharedTwin), "High");
	EXPECT_EQ(ValueOf(*P.Model, PlayerTwin), "Low");
	EXPECT_EQ(ValueOf(*P.Model, PlayerSlider), "0.35");
	FString Value;
	EXPECT_TRUE(P->GetValue(SharedTwin, Value));
	EXPECT_EQ(Value, "High");

	// Starts at -1 so that a call that reports success without writing a number would fail the
	// comparison with 0.35.
	double Number = -1.0;
	EXPECT_TRUE(P->GetNumericValue(PlayerSlider->Tag, Number));
	EXPECT_DOUBLE_EQ(Number, 0.35);
	EXPECT_FALSE(P->GetNumericValue(SharedToggle->Tag, Number)) << "a toggle gives no number";
	EXPECT_FALSE(P->GetNumericValue(FGameplayTag(), Number));

	// A live preview reaches the holding model's binding only.
	EXPECT_TRUE(P->SetValueLive(SharedToggle, "true", false));
	EXPECT_EQ(B(SharedToggle)->ValuesOf("ApplyValue"), TArray<FString>({"true"}));
	EXPECT_TRUE(P->HasPendingChange(SharedToggle));
	EXPECT_TRUE(P->HasPendingChange(PlayerSlider));
	// The shared twin with the same tag was changed above, so this shows that pending state
	// belongs to the setting and not to its tag.
	EXPECT_FALSE(P->HasPendingChange(PlayerTwin));
}

// ---------------------------------------------------------------------------
// Merged events

TEST_F(FPlayerViewTest, EventsOfBothModelsReachTheViewOnceAndInOrder)
{
	UNorvaSettingToggle* Volume = Collection.AddToggle("Test.View.Volume", Immediate);
	UNorvaSettingToggle* Invert = Collection.AddToggle("Test.View.Invert", OnApply, false, PerPlayer);
	FTestPlayer& P1 = AddPlayer();
	FTestPlayer& P2 = AddPlayer();

	EXPECT_TRUE(P1->SetValue(Invert, "true"));
	EXPECT_TRUE(P2->SetValue(Volume, "true")) << "another player changes a shared setting";
	EXPECT_TRUE(P2->SetValue(Invert, "true")) << "P2's own Invert lives in P2's model";

	// Both players hear the shared Volume change, each at its place between their own changes, but
	// neither hears the other's Invert, although both use the same setting object.
	EXPECT_EQ(P1.Events->Changed, TArray<FString>({TagOf(Invert) + "=true", TagOf(Volume) + "=true"}));
	EXPECT_EQ(P2.Events->Changed, TArray<FString>({TagOf(Volume) + "=true", TagOf(Invert) + "=true"}));

	// One applied event per apply through the view, although both models report their own.
	FModelEventRecorder SharedEvents(*Shared);
	// ApplySettings returns whether a confirmation was opened, not whether something was applied.
	// Invert needs none, so the result is false even though the apply takes place and is reported.
	EXPECT_FALSE(P1->ApplySettings());
	EXPECT_EQ(P1.Events->Applied, TArray<bool>({false}));
	EXPECT_TRUE(P2.Events->Applied.IsEmpty()) << "P1's apply is not P2's";
	// The shared model did report an apply of its own, so the empty list of P2 means that P2's
	// view held it back, not that there was nothing to hear.
	EXPECT_EQ(SharedEvents.Applied.Num(), 1);
	EXPECT_TRUE(P1.Events->Started.IsEmpty());
	EXPECT_TRUE(P1.Events->Ended.IsEmpty());

	// Removing the view removes its listeners: the models keep working without it.
	P1.Events.Reset();
	// The recorder has to go before the view, because its destructor removes its listeners from
	// that view.
	P1.View.Reset();
	EXPECT_TRUE(P2->SetValue(Volume, "false"));
	EXPECT_EQ(P2.Events->Changed.Last(), TagOf(Volume) + "=false");
}

// ---------------------------------------------------------------------------
// Apply, confirmation and revert

struct FConfirmationCase
{
	const char* Name;
	// Ends the open confirmation in this case's way. It gets the clock as well, because the
	// deadline case calls nothing on the view and just lets time pass.
	TFunction<void(FNorvaSettingsPlayerView&, FScopedTestClock&)> Answer;
	ECR Result;
	bool bKept; // the new values stay
};

// Applies one per-player and one shared setting that both need confirmation, so a confirmation
// opens on each model. The view must present them as one: one start, one list of rows and one end,
// whichever way it ends.
TEST_F(FPlayerViewTest, ConfirmRevertTimeOutAndCancelEndOnceForBothModels)
{
	const FConfirmationCase Cases[] = {
		{"confirm", [](FNorvaSettingsPlayerView& V, FScopedTestClock&) { EXPECT_TRUE(V.ConfirmSettings()); }, ECR::Confirmed, true},
		{"revert", [](FNorvaSettingsPlayerView& V, FScopedTestClock&) { EXPECT_TRUE(V.RevertSettings()); }, ECR::Reverted, false},
		{"deadline",
			[](FNorvaSettingsPlayerView&, FScopedTestClock& Clock) {
				// Five seconds have already passed when this runs. Nine more make 14, one short of
				// the 15 second limit, and the next second reaches it exactly. A frame runs after
				// each step because the watchers notice the deadline when they tick.
				Clock.Advance(9.0);
				FCoreFrame::RunFrames(1, 0.0);
				Clock.Advance(1.0);
				FCoreFrame::RunFrames(1, 0.0);
			},
			ECR::TimedOut, false},
		{"cancel", [](FNorvaSettingsPlayerView& V, FScopedTestClock&) { V.CancelConfirmations(); }, ECR::Cancelled, false},
	};
	UNorvaSettingChoice* Resolution = Collection.AddChoice("Test.View.Resolution", Quality, OnApply, PerPlayer);
	UNorvaSettingChoice* WindowMode = Collection.AddChoice("Test.View.WindowMode", Quality, OnApply, SharedScope);
	Resolution->bNeedsConfirmation = true;
	WindowMode->bNeedsConfirmation = true;

	for (const FConfirmationCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Each case needs models at their defaults; otherwise the values kept by "confirm" would
		// leave the next case with nothing to change.
		StartOver();
		FTestPlayer& P = AddPlayer();
		ClearCalls();

		ASSERT_TRUE(P->SetValue(Resolution, "High"));
		ASSERT_TRUE(P->SetValue(WindowMode, "Medium"));
		// Drops the change events of the two SetValue calls, which are not under test here.
		P.Events->Clear();
		EXPECT_TRUE(P->ApplySettings());
		EXPECT_EQ(P.Events->Started, TArray<float>({15.0f}));
		EXPECT_EQ(P.Events->Applied, TArray<bool>({false}));
		EXPECT_TRUE(P->IsConfirmationPending());
		EXPECT_TRUE(P->IsAwaitingConfirmation());

		// Starts with three rows so that the count of two proves the view replaces the array's
		// content instead of appending to it.
		TArray<FNorvaSettingsAwaitingConfirmation> Rows(3);
		P->GetSettingsAwaitingConfirmation(Rows);
		ASSERT_EQ(Rows.Num(), 2);
		EXPECT_EQ(Rows[0].SettingTag, Resolution->Tag) << "the player's rows come first";
		EXPECT_EQ(Rows[0].PreviousValue, "Low");
		EXPECT_EQ(Rows[0].NewValue, "High");
		EXPECT_EQ(Rows[1].SettingTag, WindowMode->Tag);

		Clock.Advance(5.0);
		EXPECT_NEAR(P->GetConfirmationSecondsRemaining(), 10.0f, 1e-3);

		// Cleared again so that Ended and Changed hold just what the answer causes.
		P.Events->Clear();
		Case.Answer(*P, Clock);

		EXPECT_EQ(P.Events->Ended, TArray<ECR>({Case.Result})) << "one end for both models";
		EXPECT_FALSE(P->IsConfirmationPending());
		EXPECT_FALSE(P->IsAwaitingConfirmation());
		EXPECT_FLOAT_EQ(P->GetConfirmationSecondsRemaining(), 0.0f);
		// An answered confirmation must also stop both watchers; neither may keep ticking with no
		// deadline left to wait for.
		EXPECT_FALSE(P.Watcher->IsTicking());
		EXPECT_FALSE(SharedWatcher->IsTicking());
		P->GetSettingsAwaitingConfirmation(Rows);
		EXPECT_TRUE(Rows.IsEmpty());
		EXPECT_EQ(ValueOf(*P.Model, Resolution), Case.bKept ? "High" : "Low");
		EXPECT_EQ(ValueOf(*Shared, WindowMode), Case.bKept ? "Medium" : "Low");
		// Applying handed the new value to the binding already, before any answer. Confirming adds
		// no call, while the other three endings add a second one with the old value: "High", then
		// "Low".
		EXPECT_EQ(B(Resolution)->ValuesOf("ApplyValue"), Case.bKept ? TArray<FString>({"High"}) : TArray<FString>({"High", "Low"}));
		EXPECT_EQ(B(WindowMode)->ValuesOf("ApplyValue"), Case.bKept ? TArray<FString>({"Medium"}) : TArray<FString>({"Medium", "Low"}));
		// Each model reverts its own values; at the deadline their watchers run in ticker order.
		TArray<FString> Changed = P.Events->Changed;
		Algo::Sort(Changed);
		TArray<FString> Reverted = {TagOf(Resolution) + "=Low", TagOf(WindowMode) + "=Low"};
		Algo::Sort(Reverted);
		// Confirming changes no value, so nothing is reported; an undo reports each setting once.
		EXPECT_EQ(Changed, Case.bKept ? TArray<FString>() : Reverted);
		EXPECT_FALSE(P->ConfirmSettings()) << "nothing left to answer";
		EXPECT_FALSE(P->RevertSettings());
	}
}

// Two confirmations that start ten seconds apart: the player's own runs from 0 to 15 seconds, the
// shared one from 10 to 25. The view joins them into one wait that ends with the later one.
TEST_F(FPlayerViewTest, ThePlayerHearsOneEndAfterTheLastOfTheirConfirmations)
{
	UNorvaSettingChoice* Resolution = Collection.AddChoice("Test.View.Resolution", Quality, OnApply, PerPlayer);
	UNorvaSettingChoice* WindowMode = Collection.AddChoice("Test.View.WindowMode", Quality, OnApply, SharedScope);
	Resolution->bNeedsConfirmation = true;
	WindowMode->bNeedsConfirmation = true;
	FTestPlayer& P = AddPlayer();

	P->SetValue(Resolution, "High");
	EXPECT_TRUE(P->ApplySettings());
	Clock.Advance(10.0);
	P->SetValue(WindowMode, "High");
	EXPECT_TRUE(P->ApplySettings()) << "the shared model starts a later confirmation";
	// The second start is announced although the first confirmation is still open. It carries 15
	// seconds, because the player's own model has 5 left and the larger number counts.
	EXPECT_EQ(P.Events->Started.Num(), 2);
	EXPECT_NEAR(P.Events->Started.Last(), 15.0f, 1e-3) << "the larger time left of the two";

	// The player's own confirmation runs out first; the shared one still waits.
	Clock.Advance(5.0);
	// At 15 seconds the player's own deadline passes and Resolution goes back to "Low". No end is
	// reported yet, as the shared model waits until 25, which leaves the 10 seconds checked below.
	FCoreFrame::RunFrames(1, 0.0);
	EXPECT_EQ(ValueOf(*P.Model, Resolution), "Low");
	EXPECT_TRUE(P.Events->Ended.IsEmpty());
	EXPECT_TRUE(P->IsConfirmationPending());
	EXPECT_NEAR(P->GetConfirmationSecondsRemaining(), 10.0f, 1e-3);

	EXPECT_TRUE(P->ConfirmSettings());
	// The earlier timeout is not reported, now or before; the player hears just the result of the
	// confirmation that ended last.
	EXPECT_EQ(P.Events->Ended, TArray<ECR>({ECR::Confirmed}));
	EXPECT_EQ(ValueOf(*Shared, WindowMode), "High");
}

struct FSupersedeCase
{
	const char* Name;
	// When true, the first player also has an open confirmation on its own model, so losing the
	// shared one does not end its wait.
	bool bFirstAlsoWaitsOnItsOwnModel;
};

// The shared model has one confirmation at a time, and it belongs to the player who applied last.
// A second apply takes it over together with the changes already waiting in it, so the first
// player can no longer answer for them.
TEST_F(FPlayerViewTest, ASecondPlayerSupersedesTheFirstOnTheSharedModel)
{
	UNorvaSettingChoice* WindowMode = Collection.AddChoice("Test.View.WindowMode", Quality, OnApply, SharedScope);
	UNorvaSettingChoice* Monitor = Collection.AddChoice("Test.View.Monitor", Quality, OnApply, SharedScope);
	UNorvaSettingChoice* Resolution = Collection.AddChoice("Test.View.Resolution", Quality, OnApply, PerPlayer);
	WindowMode->bNeedsConfirmation = true;
	Monitor->bNeedsConfirmation = true;
	Resolution->bNeedsConfirmation = true;

	for (const FSupersedeCase& Case : {FSupersedeCase{"shared only", false}, FSupersedeCase{"own model too", true}})
	{
		SCOPED_TRACE(Case.Name);
		StartOver();
		FTestPlayer& P1 = AddPlayer();
		FTestPlayer& P2 = AddPlayer();

		P1->SetValue(WindowMode, "High");
		if (Case.bFirstAlsoWaitsOnItsOwnModel)
		{
			P1->SetValue(Resolution, "High");
		}
		EXPECT_TRUE(P1->ApplySettings());
		// A different shared setting than P1's, so the rows below can show that both changes end
		// up in one confirmation.
		P2->SetValue(Monitor, "Medium");
		P1.Events->Clear();
		EXPECT_TRUE(P2->ApplySettings());

		EXPECT_EQ(P2.Events->Started.Num(), 1);
		EXPECT_TRUE(P2.Events->Ended.IsEmpty());
		TArray<FNorvaSettingsAwaitingConfirmation> Rows;
		P2->GetSettingsAwaitingConfirmation(Rows);
		ASSERT_EQ(Rows.Num(), 2) << "P1's shared change now waits for P2's answer";
		EXPECT_EQ(Rows[0].SettingTag, WindowMode->Tag);
		EXPECT_EQ(Rows[1].SettingTag, Monitor->Tag);

		if (!Case.bFirstAlsoWaitsOnItsOwnModel)
		{
			// P1 had nothing else open, so the takeover is the end of its wait, and it is told so
			// without having answered.
			EXPECT_EQ(P1.Events->Ended, TArray<ECR>({ECR::Superseded}));
			EXPECT_FALSE(P1->IsConfirmationPending());
			EXPECT_FALSE(P1->IsAwaitingConfirmation());
			EXPECT_FALSE(P1->RevertSettings()) << "the shared confirmation is P2's now";
		}
		else
		{
			EXPECT_TRUE(P1.Events->Ended.IsEmpty()) << "P1 still waits on its own model";
			// This revert reaches P1's own model alone: Resolution goes back, while WindowMode
			// stays at "High" because it now waits for P2.
			EXPECT_TRUE(P1->RevertSettings());
			EXPECT_EQ(P1.Events->Ended, TArray<ECR>({ECR::Reverted}));
			EXPECT_EQ(ValueOf(*P1.Model, Resolution), "Low");
			EXPECT_TRUE(Shared->IsConfirmationPending()) << "P1's revert leaves P2's shared confirmation";
		}
		P1->GetSettingsAwaitingConfirmation(Rows);
		EXPECT_TRUE(Rows.IsEmpty());
		EXPECT_EQ(ValueOf(*Shared, WindowMode), "High");

		// P2's answer decides both shared changes; P1 hears the values, not another end.
		P1.Events->Clear();
		EXPECT_TRUE(P2->RevertSettings());
		EXPECT_EQ(P2.Events->Ended, TArray<ECR>({ECR::Reverted}));
		EXPECT_TRUE(P1.Events->Ended.IsEmpty());
		EXPECT_EQ(ValueOf(*Shared, WindowMode), "Low");
		EXPECT_EQ(ValueOf(*Shared, Monitor), "Low");
		// P1 still hears both shared values go back, Monitor included, although P2 changed that
		// one. Changes of shared values reach each view; the end of the confirmation goes to the
		// player who holds it.
		EXPECT_EQ(P1.Events->Changed, TArray<FString>({TagOf(WindowMode) + "=Low", TagOf(Monitor) + "=Low"}));
	}
}

// ApplySettingsOf applies the listed settings at once, even those marked as needing confirmation,
// and leaves others pending. The second half checks what this does to a confirmation that is
// already open on one of the listed settings.
TEST_F(FPlayerViewTest, ApplyingChosenSettingsNeverAsksForConfirmation)
{
	UNorvaSettingChoice* WindowMode = Collection.AddChoice("Test.View.WindowMode", Quality, OnApply, SharedScope);
	UNorvaSettingChoice* Resolution = Collection.AddChoice("Test.View.Resolution", Quality, OnApply, PerPlayer);
	UNorvaSettingToggle* Other = Collection.AddToggle("Test.View.Other", OnApply);
	UNorvaSettingToggle* Restart = Collection.AddToggle("Test.View.Restart", ENorvaSettingApplyMode::RequiresRestart, false, PerPlayer);
	WindowMode->bNeedsConfirmation = true;
	Resolution->bNeedsConfirmation = true;
	FTestPlayer& P = AddPlayer();
	ClearCalls();

	P->SetValue(WindowMode, "High");
	P->SetValue(Resolution, "High");
	P->SetValue(Other, "true");
	P->SetValue(Restart, "true");
	P->ApplySettingsOf({WindowMode, Resolution, Restart});

	EXPECT_EQ(B(WindowMode)->ValuesOf("ApplyValue"), TArray<FString>({"High"}));
	EXPECT_EQ(B(Resolution)->ValuesOf("ApplyValue"), TArray<FString>({"High"}));
	EXPECT_EQ(B(Other)->CountCalls("ApplyValue"), 0) << "not listed";
	EXPECT_TRUE(P->HasPendingChange(Other));
	EXPECT_FALSE(P->IsConfirmationPending());
	EXPECT_TRUE(P.Events->Started.IsEmpty());
	EXPECT_EQ(P.Events->Applied, TArray<bool>({true})) << "once, with the restart the restart-bound toggle needs";
	EXPECT_TRUE(P->IsRestartRequired());

	// Applied without confirmation while a confirmation is open: the setting leaves it, and the engine
	// keeps the value the file keeps.
	P->SetValue(WindowMode, "Low");
	// Opens a confirmation for going from "High" to "Low", so the revert value held at this point
	// is "High".
	EXPECT_TRUE(P->ApplySettings());
	P->SetValue(WindowMode, "Medium");
	P.Events->Clear();
	// Applying "Medium" by list takes WindowMode out of that confirmation. It was the only setting
	// waiting, so the confirmation ends, and "High" can no longer come back through a revert.
	P->ApplySettingsOf({WindowMode});
	EXPECT_EQ(P.Events->Ended.Num(), 1);
	EXPECT_FALSE(P->IsConfirmationPending());
	EXPECT_FALSE(P->RevertSettings());
	EXPECT_EQ(B(WindowMode)->EngineValue.Get(""), "Medium");
	FString Running;
	EXPECT_TRUE(Shared->GetRunningValue(WindowMode, Running));
	EXPECT_EQ(Running, "Medium");
}

// ---------------------------------------------------------------------------
// Pending changes and resets

TEST_F(FPlayerViewTest, PendingChangesPreviewsAndDiscardCoverBothModels)
{
	UNorvaSettingToggle* Subtitles = Collection.AddToggle("Test.View.Subtitles", Immediate);
	UNorvaSettingToggle* Invert = Collection.AddToggle("Test.View.Invert", OnApply, false, PerPlayer);
	UNorvaSettingChoice* Shadows = Collection.AddChoice("Test.View.Shadows", Quality, OnApply, SharedScope);
	FTestPlayer& P = AddPlayer();
	ClearCalls();

	EXPECT_TRUE(P->SetValueLive(Subtitles, "true", true));
	// The two queries differ on purpose: HasPendingChanges leaves out a live preview of an
	// Immediate setting, while HasPendingChange, asked about that very setting, reports it.
	EXPECT_FALSE(P->HasPendingChanges()) << "an Immediate preview is no pending change";
	EXPECT_TRUE(P->HasPendingChange(Subtitles));

	EXPECT_TRUE(P->SetValueLive(Shadows, "High", false));
	EXPECT_TRUE(P->HasPendingChanges()) << "the shared model's";
	EXPECT_TRUE(P->SetValue(Invert, "true"));

	// Only the listed preview goes back.
	B(Shadows)->ClearCalls();
	P->CancelLivePreviewsOf({Subtitles});
	EXPECT_EQ(ValueOf(*Shared, Subtitles), "false");
	// Cancelling undoes the preview in the engine as well as in the model: the binding first got
	// "true" and then the old "false".
	EXPECT_EQ(B(Subtitles)->ValuesOf("ApplyValue"), TArray<FString>({"true", "false"}));
	EXPECT_EQ(B(Shadows)->CountCalls("ApplyValue"), 0);
	EXPECT_EQ(ValueOf(*Shared, Shadows), "High");

	P.Events->Clear();
	P->DiscardPendingChanges();
	EXPECT_FALSE(P->HasPendingChanges());
	EXPECT_EQ(ValueOf(*P.Model, Invert), "false");
	EXPECT_EQ(ValueOf(*Shared, Shadows), "Low");
	// The preview had already put "High" into the engine, so discarding must hand the binding
	// "Low" and not just drop the pending value.
	EXPECT_EQ(B(Shadows)->ValuesOf("ApplyValue"), TArray<FString>({"Low"})) << "the engine shows the value in effect again";
	EXPECT_EQ(P.Events->Changed, TArray<FString>({TagOf(Invert) + "=false", TagOf(Shadows) + "=Low"})) << "player model first";
}

// Moves all three settings off their defaults, resets category 1 and then everything. That checks
// which category a setting listed twice belongs to, and that values already at their default are
// left alone.
TEST_F(FPlayerViewTest, ResetsCoverBothModelsAndOneCategory)
{
	// Category 0: Sound (shared) and Sensitivity (player); category 1: Shadows (shared, needs confirmation),
	// with Sound listed again: it belongs to its first category.
	UNorvaSettingToggle* Sound = Collection.AddToggle("Test.View.Sound", Immediate, false, SharedScope, 0);
	UNorvaSettingSlider* Sensitivity = Collection.AddSlider("Test.View.Sensitivity", OnApply, 0.5f, PerPlayer, 0);
	UNorvaSettingChoice* Shadows = Collection.AddChoice("Test.View.Shadows", Quality, OnApply, SharedScope, 1);
	Shadows->bNeedsConfirmation = true;
	Collection.Get()->Categories[1].Settings.Add(Sound);
	FTestPlayer& P = AddPlayer();

	P->SetValue(Sound, "true");
	P->SetValue(Sensitivity, "0.8");
	P->SetValue(Shadows, "High");
	P->ApplySettings();
	// Shadows needs confirmation, so without this answer it would still be waiting when the resets
	// start.
	P->ConfirmSettings();
	P.Events->Clear();

	// The indexes just below and just above the two categories; both are refused without any
	// event.
	for (const int32 Index : {-1, 2})
	{
		EXPECT_FALSE(P->ResetCategoryToDefaults(Index)) << Index;
	}
	EXPECT_TRUE(P.Events->Changed.IsEmpty());
	EXPECT_TRUE(P.Events->Applied.IsEmpty());

	EXPECT_TRUE(P->ResetCategoryToDefaults(1)) << "resetting Shadows needs confirmation";
	EXPECT_EQ(P.Events->Changed, TArray<FString>({TagOf(Shadows) + "=Low"}));
	EXPECT_EQ(P.Events->Started.Num(), 1);
	EXPECT_EQ(P.Events->Applied.Num(), 1);
	EXPECT_TRUE(P->IsAwaitingConfirmation());
	EXPECT_EQ(ValueOf(*Shared, Sound), "true") << "Sound belongs to category 0";
	// Confirming leaves Shadows settled at its default "Low". The full reset below then has
	// nothing that needs confirmation, which is why it returns false and does not list Shadows
	// among the changes.
	EXPECT_TRUE(P->ConfirmSettings());

	P.Events->Clear();
	EXPECT_FALSE(P->ResetAllToDefaults());
	EXPECT_EQ(P.Events->Changed, TArray<FString>({TagOf(Sensitivity) + "=0.5", TagOf(Sound) + "=false"})) << "player model first";
	EXPECT_EQ(P.Events->Applied, TArray<bool>({false}));
	EXPECT_TRUE(P.Events->Started.IsEmpty());
	EXPECT_EQ(B(Sensitivity)->ValuesOf("ApplyValue").Last(), "0.5") << "reset values are applied";
}

// ---------------------------------------------------------------------------
// Visibility, enabled state, texts and player actions

TEST_F(FPlayerViewTest, VisibilityAndEnabledStateFollowPlatformsSupportConditionsAndLocks)
{
	UNorvaSettingToggle* Gate = Collection.AddToggle("Test.View.Gate", Immediate);
	UNorvaSettingSlider* Level = Collection.AddSlider("Test.View.Level", Immediate, 0.5f);
	UNorvaSettingAction* Detect = Collection.AddAction("Test.View.Detect");
	UNorvaSettingToggle* DeckOnly = Collection.AddToggle("Test.View.DeckOnly");
	// The players are built for "Windows" with no device platform, so this toggle starts hidden.
	DeckOnly->Platforms = {FName("SteamDeck")};
	UNorvaSettingToggle* Unsupported = Collection.AddToggle("Test.View.Unsupported");
	B(Unsupported)->bSupported = false;
	UNorvaSettingToggle* Locked = Collection.AddToggle("Test.View.Locked");
	B(Locked)->LockReason = FText::FromString("Set by the server");
	// Adds a per-player toggle with a single condition, placed in VisibleWhen or EnabledWhen
	// depending on bVisible. A null target points the condition at a tag that no setting has. Gate
	// and Level are shared, so these conditions also read across from one model to the other.
	auto Conditioned = [&](const char* Tag, const UNorvaSetting* Target, ENorvaSettingComparison Comparison, const char* Value, bool bVisible) {
		UNorvaSettingToggle* Setting = Collection.AddToggle(Tag, Immediate, false, PerPlayer);
		FNorvaSettingCondition Condition;
		Condition.SettingTag = Target ? Target->Tag : MakeTestTag("Test.View.Nowhere");
		Condition.Comparison = Comparison;
		Condition.Value = Value;
		(bVisible ? Setting->VisibleWhen : Setting->EnabledWhen).Add(Condition);
		return Setting;
	};
	UNorvaSettingToggle* ShownByGate = Conditioned("Test.View.ShownByGate", Gate, ENorvaSettingComparison::Equal, "true", true);
	// An action has no value to compare, so the condition fails even against an empty text, and
	// the toggle stays hidden.
	UNorvaSettingToggle* OnAction = Conditioned("Test.View.OnAction", Detect, ENorvaSettingComparison::Equal, "", true);
	UNorvaSettingToggle* OnNowhere = Conditioned("Test.View.OnNowhere", nullptr, ENorvaSettingComparison::Equal, "true", false);
	// "abc" cannot be compared as a number. The condition then counts as not met instead of being
	// ignored.
	UNorvaSettingToggle* NotNumber = Conditioned("Test.View.NotNumber", Level, ENorvaSettingComparison::LessOrEqual, "abc", true);
	// The slider starts at 0.5 and the comparison includes equality, so this one is visible at
	// first and hidden once Level becomes 0.55.
	UNorvaSettingToggle* BelowHalf = Conditioned("Test.View.BelowHalf", Level, ENorvaSettingComparison::LessOrEqual, "0.5", true);
	FTestPlayer& P = AddPlayer();

	struct FRow
	{
		const UNorvaSetting* Setting;
		bool bVisible;
		bool bEnabled;
	};
	const FRow Rows[] = {
		{Gate, true, true},
		{DeckOnly, false, true},
		{Unsupported, false, true},
		{Locked, true, false},
		{ShownByGate, false, true},
		{OnAction, false, true},
		{OnNowhere, true, false},
		{NotNumber, false, true},
		{BelowHalf, true, true},
	};
	// The two answers are independent: a hidden setting can still be enabled, and a locked one
	// stays visible. Code that needs both has to ask both.
	for (const FRow& Row : Rows)
	{
		EXPECT_EQ(P->IsSettingVisible(Row.Setting), Row.bVisible) << TagOf(Row.Setting);
		EXPECT_EQ(P->IsSettingEnabled(Row.Setting), Row.bEnabled) << TagOf(Row.Setting);
	}
	FText Reason;
	EXPECT_TRUE(P->GetLockReason(Locked, Reason));
	EXPECT_EQ(Reason.ToString(), "Set by the server");
	// The two conditions that point at an unusable target are also reported as problems, each
	// exactly once.
	EXPECT_EQ(CountProblems("'" + TagOf(OnAction) + "' has a condition on " + TagOf(Detect)), 1);
	EXPECT_EQ(CountProblems("'" + TagOf(OnNowhere) + "' has a condition on Test.View.Nowhere"), 1);

	// The conditions follow the values; the device platform follows the owner.
	P->SetValue(Gate, "true");
	P->SetValue(Level, "0.55");
	EXPECT_TRUE(P->IsSettingVisible(ShownByGate));
	EXPECT_FALSE(P->IsSettingVisible(BelowHalf));
	// Takes effect on the existing view at once; neither the view nor its models are rebuilt.
	P->SetDevicePlatformName(FName("SteamDeck"));
	EXPECT_TRUE(P->IsSettingVisible(DeckOnly));

	// A setting no model holds is never visible; its enabled state is its conditions'.
	UNorvaSettingToggle* Stranger = NewObject<UNorvaSettingToggle>(Collection.Get());
	EXPECT_FALSE(P->IsSettingVisible(Stranger));
	EXPECT_TRUE(P->IsSettingEnabled(Stranger));
}

TEST_F(FPlayerViewTest, TextsAndPlayerActionsAskTheHoldingModelsBinding)
{
	UNorvaSettingToggle* Named = Collection.AddToggle("Test.View.Named");
	Named->DisplayName = FText::FromString("Own name");
	UNorvaSettingToggle* Unnamed = Collection.AddToggle("Test.View.Unnamed", OnApply, false, PerPlayer);
	// Set just to prove that it is not used: a setting with its own display name must not ask the
	// binding, as the call count below confirms.
	B(Named)->FallbackDisplayName = FText::FromString("Unused");
	B(Unnamed)->FallbackDisplayName = FText::FromString("Fallback name");
	B(Unnamed)->FallbackDescription = FText::FromString("Fallback description");
	B(Unnamed)->TestLabel = FText::FromString("Test");
	B(Unnamed)->bTestAvailable = true;
	FNorvaSettingFact Fact;
	Fact.Text = FText::FromString("Fact");
	B(Unnamed)->Facts = {Fact};
	UNorvaSettingAction* Detect = Collection.AddAction("Test.View.Detect", PerPlayer);
	B(Detect)->ActionStatusText = FText::FromString("Matches");
	FTestPlayer& P = AddPlayer();

	EXPECT_EQ(P->GetDisplayName(Named).ToString(), "Own name");
	EXPECT_EQ(B(Named)->CountCalls("GetFallbackDisplayName"), 0);
	EXPECT_EQ(P->GetDisplayName(Unnamed).ToString(), "Fallback name");
	EXPECT_EQ(P->GetDescription(Unnamed).ToString(), "Fallback description");
	P->SetValue(Unnamed, "true");
	// Unnamed is OnApply and was not applied, so "On" describes the pending value. The preview and
	// the value test below get that pending "true" as well.
	EXPECT_EQ(P->GetDisplayValue(Unnamed).ToString(), "On");
	TArray<FNorvaSettingFact> Facts(1);
	P->GetFacts(Unnamed, Facts);
	ASSERT_EQ(Facts.Num(), 2) << "appended to what the caller passed";
	EXPECT_EQ(Facts[1].Text.ToString(), "Fact");
	EXPECT_EQ(P->GetActionStatusText(Detect).ToString(), "Matches");

	P->PreviewPendingValue(Unnamed);
	EXPECT_EQ(B(Unnamed)->ValuesOf("PreviewPendingValue"), TArray<FString>({"true"}));
	FText Label;
	bool bAvailable = false;
	P->GetValueTest(Unnamed, Label, bAvailable);
	EXPECT_EQ(Label.ToString(), "Test");
	EXPECT_TRUE(bAvailable);
	EXPECT_TRUE(P->RunValueTest(Unnamed));
	EXPECT_EQ(B(Unnamed)->ValuesOf("PlayValuePreview"), TArray<FString>({"true"}));
	B(Unnamed)->LockReason = FText::FromString("Locked");
	EXPECT_FALSE(P->RunValueTest(Unnamed)) << "a disabled setting runs no test";
	EXPECT_EQ(B(Unnamed)->CountCalls("PlayValuePreview"), 1);

	EXPECT_TRUE(P->ExecuteAction(Detect));
	// An action runs through the same binding call as a value, with an empty text because it has
	// none.
	EXPECT_EQ(B(Detect)->ValuesOf("ApplyValue"), TArray<FString>({""}));
	EXPECT_EQ(P.Events->Actions, TArray<UNorvaSetting*>({Detect}));
	EXPECT_FALSE(P->ExecuteAction(Unnamed)) << "a setting with a value is no action";
	EXPECT_EQ(P.Events->Actions.Num(), 1);
}

// ---------------------------------------------------------------------------
// Failure paths

TEST_F(FPlayerViewTest, ASettingNoModelHoldsGivesDefaults)
{
	UNorvaSettingToggle* Held = Collection.AddToggle("Test.View.Held");
	// Same tag and scope again: the model keeps the first, so this one is held by no model.
	UNorvaSettingChoice* Stray = Collection.AddChoice("Test.View.Held", Quality, OnApply);
	// Shares the tag and default scope of Held too, so no model holds this action either and it
	// cannot be executed.
	UNorvaSettingAction* StrayAction = Collection.AddAction("Test.View.Held");
	B(Stray)->FallbackDisplayName = FText::FromString("Fallback");
	FTestPlayer& P = AddPlayer();
	ASSERT_EQ(P->FindSetting(Held->Tag), Held);

	EXPECT_EQ(P->FindSetting(MakeTestTag("Test.View.NeitherModel")), nullptr);
	EXPECT_EQ(P->FindSetting(FGameplayTag()), nullptr);
	double Number = 0.0;
	EXPECT_FALSE(P->GetNumericValue(MakeTestTag("Test.View.NeitherModel"), Number));

	// A failed read must leave the caller's text alone, which the last check of this test
	// confirms. GetOptions and GetLockReason behave differently: they empty what was passed in,
	// hence the filled Options and Reason below.
	FString Value = "kept";
	EXPECT_EQ(P->FindModelForSetting(Stray), nullptr);
	EXPECT_FALSE(P->GetValue(Stray, Value));
	EXPECT_FALSE(P->SetValue(Stray, "High"));
	EXPECT_FALSE(P->SetValueLive(Stray, "High", true));
	EXPECT_FALSE(P->HasPendingChange(Stray));
	EXPECT_EQ(P->GetDefaultValue(Stray), "");
	TArray<FNorvaSettingOption> Options(2);
	P->GetOptions(Stray, Options);
	EXPECT_TRUE(Options.IsEmpty());
	FText Reason = FText::FromString("old");
	EXPECT_FALSE(P->GetLockReason(Stray, Reason));
	EXPECT_TRUE(Reason.IsEmpty());
	EXPECT_TRUE(P->GetDisplayName(Stray).IsEmpty()) << "no model, so no binding fallback";
	EXPECT_TRUE(P->GetDisplayValue(Stray).IsEmpty());
	EXPECT_FALSE(P->ExecuteAction(StrayAction));
	EXPECT_FALSE(P->RunValueTest(Stray));
	EXPECT_EQ(B(Stray)->Calls.Num(), 0) << "no binding call without a model";
	EXPECT_TRUE(P.Events->Actions.IsEmpty());
	EXPECT_FALSE(P->GetValue(nullptr, Value));
	EXPECT_FALSE(P->IsSettingVisible(nullptr));
	EXPECT_FALSE(P->IsSettingEnabled(nullptr));
	EXPECT_EQ(Value, "kept");
}

// The view must not keep its models alive: once their owners let go, each call gives an empty
// answer or does nothing. The test ends the models while a confirmation is open, when the view has
// the most state left over.
TEST_F(FPlayerViewTest, AViewWhoseModelsAreGoneAnswersDefaultsAndDiesQuietly)
{
	UNorvaSettingChoice* WindowMode = Collection.AddChoice("Test.View.WindowMode", Quality, OnApply, SharedScope);
	UNorvaSettingToggle* Invert = Collection.AddToggle("Test.View.Invert", OnApply, false, PerPlayer);
	WindowMode->bNeedsConfirmation = true;
	FTestPlayer& P = AddPlayer();
	P->SetValue(WindowMode, "High");
	ASSERT_TRUE(P->ApplySettings());

	// The owners end their models first (a subsystem stopping out of order).
	SharedWatcher.Reset();
	Shared.Reset();
	P.Watcher.Reset();
	P.Model.Reset();
	// From here on the recorder shows just what the calls on the orphaned view cause, and that
	// must be no start and no end.
	P.Events->Clear();

	FString Value;
	EXPECT_EQ(P->GetSharedModel(), nullptr);
	EXPECT_EQ(P->GetPlayerModel(), nullptr);
	EXPECT_EQ(P->GetCollection(), nullptr);
	EXPECT_EQ(P->FindSetting(Invert->Tag), nullptr);
	EXPECT_EQ(P->FindModelForSetting(Invert), nullptr);
	EXPECT_FALSE(P->GetValue(Invert, Value));
	EXPECT_FALSE(P->SetValue(Invert, "true"));
	EXPECT_FALSE(P->HasPendingChanges());
	EXPECT_FALSE(P->IsConfirmationPending());
	EXPECT_FLOAT_EQ(P->GetConfirmationSecondsRemaining(), 0.0f);
	EXPECT_FALSE(P->ConfirmSettings());
	EXPECT_FALSE(P->RevertSettings());
	// These three return nothing; the check is that they run without models and report no start or
	// end.
	P->CancelConfirmations();
	P->DiscardPendingChanges();
	P->RefreshFromEngine();
	EXPECT_FALSE(P->ResetAllToDefaults());
	EXPECT_FALSE(P->ResetCategoryToDefaults(0));
	EXPECT_FALSE(P->ApplySettings());
	EXPECT_FALSE(P->IsRestartRequired());
	TArray<FNorvaSettingsAwaitingConfirmation> Rows(1);
	P->GetSettingsAwaitingConfirmation(Rows);
	EXPECT_TRUE(Rows.IsEmpty());
	EXPECT_TRUE(P.Events->Started.IsEmpty());
	EXPECT_TRUE(P.Events->Ended.IsEmpty());

	// A view made without models behaves the same.
	FNorvaSettingsPlayerView Empty(nullptr, nullptr, FName("Windows"), NAME_None);
	EXPECT_EQ(Empty.FindSetting(Invert->Tag), nullptr);
	EXPECT_FALSE(Empty.IsSettingVisible(Invert));
	EXPECT_FALSE(Empty.ApplySettings());

	// The recorder goes first because it unsubscribes through the view. Resetting both here, and
	// not in TearDown, keeps the view's destruction with no models left inside this test.
	P.Events.Reset();
	P.View.Reset(); // must not touch the models that are gone
}
