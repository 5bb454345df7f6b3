// The settings model: where values come from at load, what is written,
// Immediate against On Apply, live previews, apply batches, engine-side
// changes, dependent settings, reset, discard, actions and platform changes.

#include "Support/SettingsModelTestFixture.h"

#include "Support/CountingTestStorage.h"
#include "Bindings/NorvaSettingBindingBases.h"
#include "Definitions/NorvaSettingKinds.h"
#include "UObject/WeakObjectPtr.h"

namespace
{
// The order matters. A choice without a DefaultOption of its own starts on the first entry, so the
// many expectations of "Low" below depend on it standing first. "Ultra" and "Nope" are left out on
// purpose and serve as values that no option matches.
const TArray<FString> Quality = {"Low", "Medium", "High"};

// Fills in the Id and leaves the other fields at their defaults, which is enough for tests that
// check which options exist. The Id is an FName, so two spellings that differ in letter case
// compare equal.
FNorvaSettingOption Opt(const FString& Id)
{
	FNorvaSettingOption Option;
	Option.Id = FName(Id);
	return Option;
}

/** Pass-through operations that do not change anything, left out when comparing call lists. */
const TArray<FString> Queries = {"GetOptions", "GetDefaultValue", "IsSupported", "HasSavedValue", "GetLockReason", "IsRestartNeeded", "ReadValue"};
} // namespace

// ---------------------------------------------------------------------------
// Load

struct FLoadCase
{
	const char* Name;
	// True for a binding that keeps its value itself. The model then tells it nothing through
	// ValueSaved and takes its key out of the section once the value is handed over.
	bool bSavedElsewhere;
	const char* Unconfirmed; // nullptr: no entry
	const char* Saved;		 // nullptr: no entry
	// With this off, a binding that saves elsewhere and has nothing saved is read instead of being
	// given its default. A default listed for the current device is still applied.
	bool bApplyDefaultsWhenUnsaved;
	// What the binding answers when asked for a saved value of its own. It decides between two
	// otherwise equal rows: false gives "Low" from the default, true gives "High" read from the
	// engine.
	bool bHasSavedValue;
	const char* EngineValue; // nullptr: nothing to read
	// nullptr lists no platform default. Listing one matters even off the device: an unsaved value
	// read from the engine then counts as coming from the default.
	const char* SteamDeckDefault;
	bool bOnSteamDeck;
	// Expected
	const char* Value;
	const char* Applied; // what ApplyValue got, nullptr: not called
	// Marks a value nobody chose, which a later platform change may replace. It stays false for
	// the "Low" used when a stored or engine value is no valid option.
	bool bFromDefault;
	bool bSavedKeyKept; // the section still holds the setting's key after load
};

// For a binding that saves elsewhere the order is: a valid unconfirmed value, a valid saved one,
// the default if nothing is saved and defaults may be applied, then the engine's own value. Text
// that matches no option is passed over, so unconfirmed "Nope" with saved "High" gives "High". If
// the engine has nothing usable either, the entry shows "Low" but the binding is not called. A
// value the framework stores skips the unconfirmed and engine steps: it is the stored one or the
// default, and is applied either way.
TEST_F(FSettingsModelTest, LoadTakesEachValueFromTheRightPlace)
{
	// Default of the choice is its first option, Low.
	const FLoadCase Cases[] = {
		// Bindings that keep their value elsewhere.
		{"unconfirmed beats saved", true, "Medium", "High", true, true, "Low", nullptr, false, "Medium", "Medium", false, false},
		{"bad unconfirmed, saved", true, "Nope", "High", true, true, "Low", nullptr, false, "High", "High", false, false},
		{"saved value is handed over", true, nullptr, "High", true, true, "Low", nullptr, false, "High", "High", false, false},
		{"nothing saved anywhere: default", true, nullptr, nullptr, true, false, "High", nullptr, false, "Low", "Low", true, false},
		{"engine has a saved value: read", true, nullptr, nullptr, true, true, "High", nullptr, false, "High", nullptr, false, false},
		{"defaults off: read", true, nullptr, nullptr, false, false, "High", nullptr, false, "High", nullptr, false, false},
		{"defaults off, platform defaults listed", true, nullptr, nullptr, false, false, "High", "Medium", false, "High", nullptr, true, false},
		{"defaults off, on the device", true, nullptr, nullptr, false, false, "High", "Medium", true, "Medium", "Medium", true, false},
		{"nothing to read: default", true, nullptr, nullptr, false, true, nullptr, nullptr, false, "Low", nullptr, false, false},
		{"engine value not an option", true, nullptr, nullptr, false, true, "Ultra", nullptr, false, "Low", nullptr, false, false},
		{"bad saved text: engine", true, nullptr, "Ultra", false, true, "High", nullptr, false, "High", nullptr, false, false},
		// Bindings whose value the framework stores.
		{"stored value", false, nullptr, "High", true, true, "Low", nullptr, false, "High", "High", false, true},
		{"stored value, other letter case", false, nullptr, "high", true, true, "Low", nullptr, false, "High", "High", false, true},
		{"bad stored value: default", false, nullptr, "Ultra", true, true, "High", nullptr, false, "Low", "Low", false, true},
		{"nothing stored: default", false, nullptr, nullptr, true, true, "High", nullptr, false, "Low", "Low", true, false},
		{"unconfirmed ignored when stored here", false, "Medium", "High", true, true, "Low", nullptr, false, "High", "High", false, true},
		{"device default", false, nullptr, nullptr, true, true, nullptr, "Medium", true, "Medium", "Medium", true, false},
	};
	for (const FLoadCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// A fresh collection for each row, so the call lists checked below start empty and hold
		// calls of this row alone.
		FScriptedTestCollection Local;
		UNorvaSettingChoice* Setting = Local.AddChoice("Test.Model.Load.Quality", Quality, ENorvaSettingApplyMode::OnApply);
		if (Case.SteamDeckDefault)
		{
			Setting->PlatformDefaults.Add(FName("SteamDeck"), Case.SteamDeckDefault);
		}
		UScriptedTestBinding* Binding = B(Setting);
		Binding->bSavedElsewhere = Case.bSavedElsewhere;
		Binding->bHasSavedValue = Case.bHasSavedValue;
		// Left unset for nullptr, so the binding has nothing to read. That is a different case
		// from an engine value that is no option, such as "Ultra".
		if (Case.EngineValue)
		{
			Binding->EngineValue = FString(Case.EngineValue);
		}

		// A plain local pointer does not stop garbage collection, so the strong pointer holds the
		// storage for the whole row. It is declared before the model and therefore also outlives
		// it.
		TStrongObjectPtr<UNorvaSettingsMemoryStorage> Storage(NewObject<UNorvaSettingsMemoryStorage>());
		const FName Key = Setting->Tag.GetTagName();
		if (Case.Saved)
		{
			Storage->WriteSection(SharedKey(), {{Key, Case.Saved}});
		}
		if (Case.Unconfirmed)
		{
			// Values kept for a revert live in a section of their own, derived from the normal
			// key, so the same setting can have an old and a new value stored side by side.
			Storage->WriteSection(SharedKey().ToUnconfirmed(), {{Key, Case.Unconfirmed}});
		}
		FNorvaSettingsModelConfig Config = MakeConfig(Storage.Get());
		Config.bApplyDefaultsWhenUnsaved = Case.bApplyDefaultsWhenUnsaved;
		// An empty name stands for no particular device, so platform defaults are listed but not
		// used.
		Config.DevicePlatformName = Case.bOnSteamDeck ? FName("SteamDeck") : FName();
		FNorvaSettingsModel Model(Local.Get(), &Provider, Config);
		Model.Load();

		const FNorvaSettingsModelEntry& Entry = EntryOf(Model, Setting);
		// After a load the four values agree whatever the source was: nothing is pending, nothing
		// is previewed and nothing waits for a restart.
		EXPECT_EQ(Entry.Value, Case.Value);
		EXPECT_EQ(Entry.Applied, Case.Value);
		EXPECT_EQ(Entry.Running, Case.Value);
		EXPECT_EQ(Entry.LoadedValue, Case.Value);
		EXPECT_TRUE(Entry.bLoaded);
		EXPECT_EQ(Entry.bFromDefault, Case.bFromDefault);
		// A value read from the engine is already in effect there, so handing it back would be a
		// needless call. The empty list checks that it does not happen.
		EXPECT_EQ(Binding->ValuesOf("ApplyValue"), Case.Applied ? TArray<FString>{Case.Applied} : TArray<FString>{});
		// A binding whose value the framework stores is told the value in effect even when it is
		// the default: "nothing stored: default" still reports "Low".
		EXPECT_EQ(Binding->ValuesOf("ValueSaved"), Case.bSavedElsewhere ? TArray<FString>{} : TArray<FString>{Case.Value});
		EXPECT_EQ(Binding->CountCalls("FinishApplying"), Case.Applied ? 1 : 0);
		// A handed-over key has to leave the section. A saved value beats the engine's, so a copy
		// left behind would override the binding's newer value at the next load. Keys the
		// framework stores stay, even one holding the bad text "Ultra".
		EXPECT_EQ(ReadSection(Storage.Get(), SharedKey()).Contains(Key), Case.bSavedKeyKept ? 1u : 0u);
		// Values kept for revert are used once: the section is empty afterwards.
		EXPECT_TRUE(ReadSection(Storage.Get(), SharedKey().ToUnconfirmed()).IsEmpty());
	}
}

// Which settings a model holds is settled when it is built, not at load: the per-player model
// answers here without having been loaded. Two settings that share a tag would share one storage
// key, so the first one found gets it and the second is left out.
TEST_F(FSettingsModelTest, ModelHoldsFirstSettingOfEachTagInItsScope)
{
	UNorvaSettingToggle* First = Collection.AddToggle("Test.Model.Scope.Same");
	UNorvaSettingToggle* Second = Collection.AddToggle("Test.Model.Scope.Same", ENorvaSettingApplyMode::Immediate, false, ENorvaSettingScope::Shared, 1);
	UNorvaSettingToggle* PerPlayer = Collection.AddToggle("Test.Model.Scope.Player", ENorvaSettingApplyMode::Immediate, false, ENorvaSettingScope::PerPlayer);
	// Without a tag there is no key to store under or to look up by, so the model leaves the
	// setting out.
	UNorvaSettingToggle* Untagged = Collection.AddToggle("");
	TUniquePtr<FNorvaSettingsModel> Shared = MakeModel();
	TUniquePtr<FNorvaSettingsModel> Player = MakeModel(nullptr, ENorvaSettingScope::PerPlayer);
	Shared->Load();

	EXPECT_TRUE(Shared->HoldsSetting(First));
	EXPECT_FALSE(Shared->HoldsSetting(Second));
	EXPECT_FALSE(Shared->HoldsSetting(PerPlayer));
	EXPECT_FALSE(Shared->HoldsSetting(Untagged));
	EXPECT_TRUE(Player->HoldsSetting(PerPlayer));
	EXPECT_EQ(Shared->FindSetting(First->Tag), First);
	// A setting the model does not hold is refused before its binding hears of it, which the empty
	// call list confirms.
	EXPECT_FALSE(Shared->SetValue(Second, "true"));
	EXPECT_EQ(B(Second)->Calls.Num(), 0);
	EXPECT_EQ(Shared->GetSettings().Num(), 1);
}

// Asks for a lock reason from inside a binding's ApplyValue during load, a moment a caller outside
// the model cannot reach. The same question gets the real answer once the load is over.
TEST_F(FSettingsModelTest, LockReasonsAreSilentWhileLoading)
{
	UNorvaSettingToggle* Locked = Collection.AddToggle("Test.Model.Lock.Locked");
	UNorvaSettingToggle* Asker = Collection.AddToggle("Test.Model.Lock.Asker");
	B(Locked)->LockReason = FText::FromString("Managed by the server");
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel();
	TArray<bool> SeenDuringLoad;
	// Asker has nothing stored, so its default is applied at load and this runs once. The model is
	// captured by reference and already assigned by then.
	B(Asker)->OnApplyValue = [&](const FNorvaSettingContext&, const FString&) {
		FText Reason;
		SeenDuringLoad.Add(Model->GetLockReason(Locked, Reason));
	};
	Model->Load();

	// Comparing the whole list also proves that the callback ran. With no call the list would be
	// empty and the test would fail instead of passing unnoticed.
	EXPECT_EQ(SeenDuringLoad, TArray<bool>{false});
	FText Reason;
	EXPECT_TRUE(Model->GetLockReason(Locked, Reason));
	EXPECT_EQ(Reason.ToString(), "Managed by the server");
}

// ---------------------------------------------------------------------------
// What is written

TEST_F(FSettingsModelTest, UnknownKeysSurviveEveryWrite)
{
	UNorvaSettingChoice* Stored = Collection.AddChoice("Test.Model.Leftover.Stored", Quality, ENorvaSettingApplyMode::Immediate);
	UNorvaSettingChoice* Confirmed = Collection.AddChoice("Test.Model.Leftover.Confirmed", Quality, ENorvaSettingApplyMode::OnApply);
	// Belongs to the per-player scope, so its key in the shared section is as foreign to the
	// shared model as one of a removed setting.
	UNorvaSettingToggle* OtherScope = Collection.AddToggle("Test.Model.Leftover.Player", ENorvaSettingApplyMode::Immediate, false, ENorvaSettingScope::PerPlayer);
	// Makes Apply open a confirmation. The old value then goes to the unconfirmed section, the
	// second place where foreign keys could get lost.
	Confirmed->bNeedsConfirmation = true;
	B(Confirmed)->bSavedElsewhere = true;
	B(Confirmed)->EngineValue = FString("Low");

	// Uses the ini storage because the checks read the file itself and so see what really reached
	// it, not what is held in memory.
	TStrongObjectPtr<UNorvaSettingsIniStorage> Storage = MakeIniStorage();
	// Three kinds of key the shared model has no setting for: one of a removed setting, one of
	// another form, and one of a setting in a different scope.
	const FValues Foreign = {{FName("Game.Removed.Setting"), "42"}, {FName("LegacyKey"), "x"}, {OtherScope->Tag.GetTagName(), "true"}};
	FValues Section = Foreign;
	Section.Add(Stored->Tag.GetTagName(), "High");
	Storage->WriteSection(SharedKey(), Section);
	Storage->WriteSection(SharedKey().ToUnconfirmed(), {{FName("Game.Removed.Unconfirmed"), "7"}});
	Storage->Flush();

	TUniquePtr<FNorvaSettingsModel> Model = MakeModel(Storage.Get());
	Model->Load();
	// Runs after each step that may write. The step name goes into the trace, because the same
	// check fails at the same place whichever step lost the key.
	auto ExpectForeignKept = [&](const char* Step) {
		SCOPED_TRACE(Step);
		const FValues File = ReadFileSection(SharedKey());
		for (const auto& [Key, Value] : Foreign)
		{
			// FindChecked asserts on a missing key, which would stop the run. The placeholder
			// turns a lost key into an ordinary failure that names it.
			EXPECT_EQ(File.Contains(Key) ? File.FindChecked(Key) : FString("<gone>"), Value) << Key.ToString();
		}
		EXPECT_EQ(ReadFileSection(SharedKey().ToUnconfirmed()).Contains(FName("Game.Removed.Unconfirmed")), 1u);
	};
	ExpectForeignKept("load");

	Model->SetValue(Stored, "Medium");
	Model->Apply({}, nullptr, true);
	ExpectForeignKept("immediate change and apply");

	Model->SetValue(Confirmed, "High");
	// True means a confirmation is now open. The file holds the old "Low" as the unconfirmed
	// value, and since a load prefers that one, a game that ends before the answer starts with
	// "Low" again.
	EXPECT_TRUE(Model->Apply({}, nullptr, true));
	EXPECT_EQ(ReadFileSection(SharedKey().ToUnconfirmed()).FindChecked(Confirmed->Tag.GetTagName()), "Low");
	ExpectForeignKept("confirmation opened");

	// Reverting ends the need for the kept value, so Confirmed's own key leaves the unconfirmed
	// section while the foreign key beside it stays.
	Model->Revert(ENorvaSettingsConfirmationResult::Reverted);
	ExpectForeignKept("revert");
	EXPECT_EQ(ReadFileSection(SharedKey().ToUnconfirmed()).Contains(Confirmed->Tag.GetTagName()), 0u);

	Model->Shutdown();
	ExpectForeignKept("shutdown");
	// The immediate change replaced the "High" written at the start, and neither the revert of the
	// other setting nor the shutdown undid it.
	EXPECT_EQ(ReadFileSection(SharedKey()).FindChecked(Stored->Tag.GetTagName()), "Medium");
}

// A setting at its default has no key in the section. A stored key therefore means a choice was
// made, and a default changed later reaches those who never made one.
TEST_F(FSettingsModelTest, DefaultsAreNotWritten)
{
	UNorvaSettingChoice* Choice = Collection.AddChoice("Test.Model.Defaults.Choice", Quality, ENorvaSettingApplyMode::Immediate);
	UNorvaSettingSlider* Slider = Collection.AddSlider("Test.Model.Defaults.Slider", ENorvaSettingApplyMode::OnApply, 0.5f);
	UNorvaSettingToggle* Elsewhere = Collection.AddToggle("Test.Model.Defaults.Elsewhere", ENorvaSettingApplyMode::Immediate, false);
	B(Elsewhere)->bSavedElsewhere = true;
	// A value stored equal to the default is dropped at the next write.
	MemoryStorage->WriteSection(SharedKey(), {{Choice->Tag.GetTagName(), "Low"}});
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel();
	Model->Load();

	// Serves to cause a write. Its own value stays with its binding and the stored "Low" equals
	// the default, so the section ends up empty.
	Model->SetValue(Elsewhere, "true");
	EXPECT_TRUE(ReadSection(MemoryStorage.Get(), SharedKey()).IsEmpty());

	// The two keys get there by different routes: the immediate choice is written by its SetValue,
	// the slider by the Apply.
	Model->SetValue(Choice, "High");
	Model->SetValue(Slider, "0.8");
	Model->Apply({}, nullptr, true);
	EXPECT_EQ(ReadSection(MemoryStorage.Get(), SharedKey()), (FValues{{Choice->Tag.GetTagName(), "High"}, {Slider->Tag.GetTagName(), "0.8"}}));

	Model->SetValue(Choice, "Low");
	// Going back to the default has to remove the key, not store "0.5" under it.
	Model->SetValue(Slider, "0.5");
	Model->Apply({}, nullptr, true);
	EXPECT_TRUE(ReadSection(MemoryStorage.Get(), SharedKey()).IsEmpty());
}

// An apply of one change hands one value to one binding and one key to the
// storage: no other setting is walked, asked or written. The one binding
// that keeps its value itself is read once, to pick up what the apply may
// have changed in the engine.
TEST_F(FSettingsModelTest, AnApplyOfOneChangeTouchesOnlyThatSetting)
{
	// Twenty bystanders, enough to show that the work of an apply does not grow with the number of
	// settings.
	TArray<UNorvaSettingChoice*> Plain;
	for (int32 Index = 0; Index < 20; ++Index)
	{
		Plain.Add(Collection.AddChoice(FString::Printf(TEXT("Test.Model.OneChange.Plain%d"), Index), Quality, ENorvaSettingApplyMode::OnApply));
	}
	UNorvaSettingChoice* Restart = Collection.AddChoice("Test.Model.OneChange.Restart", Quality, ENorvaSettingApplyMode::RequiresRestart);
	UNorvaSettingChoice* Elsewhere = Collection.AddChoice("Test.Model.OneChange.Elsewhere", Quality, ENorvaSettingApplyMode::OnApply);
	B(Elsewhere)->bSavedElsewhere = true;
	B(Elsewhere)->EngineValue = FString("Low");
	// Notes the keys it is handed, so a write that passed along more than the changed key would
	// show up even if the stored result were the same.
	TStrongObjectPtr<UCountingTestStorage> Storage(NewObject<UCountingTestStorage>());
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel(Storage.Get());
	Model->Load();
	// Drops what the load or earlier steps recorded, so each count below belongs to the one apply
	// after it.
	const auto ClearCalls = [&] {
		for (UNorvaSetting* Setting : Model->GetSettings())
		{
			B(Setting)->ClearCalls();
		}
		Storage->KeysWritten.Reset();
	};
	ClearCalls();
	FModelEventRecorder Events(*Model);

	Model->SetValue(Plain[7], "High");
	Model->Apply({}, nullptr, true);
	// The order is part of the contract: the engine gets the value, then the binding learns that
	// it is saved, and the finishing work runs last.
	EXPECT_EQ(B(Plain[7])->Operations(Queries), (TArray<FString>{"ApplyValue", "ValueSaved", "FinishApplying"}));
	for (UNorvaSettingChoice* Other : Plain)
	{
		// Checks the raw call list and not the filtered one, so even a harmless question to
		// another binding fails the test.
		EXPECT_TRUE(Other == Plain[7] || B(Other)->Calls.IsEmpty()) << Other->Tag.ToString();
	}
	EXPECT_TRUE(B(Restart)->Calls.IsEmpty());
	// No filter here: ReadValue is among the queries usually left out, and it is the very call
	// expected.
	EXPECT_EQ(B(Elsewhere)->Operations(), TArray<FString>{"ReadValue"});
	EXPECT_EQ(Storage->KeysWritten, TArray<FName>{Plain[7]->Tag.GetTagName()});
	EXPECT_EQ(ValueIn(ReadSection(Storage.Get(), SharedKey()), Plain[7]), "High");
	// The recorded flag tells whether a restart is required after the apply, not whether the apply
	// succeeded.
	EXPECT_EQ(Events.Applied, TArray<bool>{false});

	// A value waiting for the next start counts as long as it waits.
	Model->SetValue(Restart, "High");
	// The new value waits as Running "High" over Applied "Low", so a restart is required. Setting
	// "Low" again makes the two equal and the need is gone, which gives true and then false in the
	// recorded list.
	Model->Apply({}, nullptr, true);
	EXPECT_TRUE(Model->IsRestartRequired());
	Model->SetValue(Restart, "Low");
	Model->Apply({}, nullptr, true);
	EXPECT_FALSE(Model->IsRestartRequired());
	EXPECT_EQ(Events.Applied, (TArray<bool>{false, true, false}));

	// A binding's answer counts from when its setting takes a value, and from when it is asked.
	B(Plain[3])->bRestartNeeded = true;
	Model->SetValue(Plain[3], "Medium");
	Model->Apply({}, nullptr, true);
	EXPECT_TRUE(Model->IsRestartRequired());
	EXPECT_EQ(Events.Applied, (TArray<bool>{false, true, false, true}));
	B(Plain[3])->bRestartNeeded = false;
	// This call has an effect the next line relies on. It asks the binding again, and the fresh
	// answer replaces the remembered one that IsRestartRequired would otherwise still count.
	EXPECT_FALSE(Model->IsRestartNeeded(Plain[3]));
	EXPECT_FALSE(Model->IsRestartRequired());

	// Back to the default: the key leaves the section, and only that key is handed over.
	ClearCalls();
	Model->SetValue(Plain[7], "Low");
	Model->Apply({}, nullptr, true);
	// Removing a key counts as writing it: the storage has to be told which key to drop.
	EXPECT_EQ(Storage->KeysWritten, TArray<FName>{Plain[7]->Tag.GetTagName()});
	EXPECT_EQ(ValueIn(ReadSection(Storage.Get(), SharedKey()), Plain[7]), "<none>");
	EXPECT_FALSE(Model->HasPendingChanges());

	// A load starts afresh: the value that waited for the next start is the running one.
	Model->SetValue(Restart, "High");
	Model->Apply({}, nullptr, true);
	// Asserted, since the check after the load would prove nothing if no restart had been required
	// before it.
	ASSERT_TRUE(Model->IsRestartRequired());
	Model->Load();
	EXPECT_EQ(EntryOf(*Model, Restart).Running, "High");
	EXPECT_FALSE(Model->IsRestartRequired());
}

// ---------------------------------------------------------------------------
// Setting values

TEST_F(FSettingsModelTest, ImmediateAppliesAndSavesAtOnceOnApplyWaits)
{
	UNorvaSettingChoice* Now = Collection.AddChoice("Test.Model.Mode.Immediate", Quality, ENorvaSettingApplyMode::Immediate);
	UNorvaSettingChoice* Later = Collection.AddChoice("Test.Model.Mode.OnApply", Quality, ENorvaSettingApplyMode::OnApply);
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel();
	Model->Load();
	FModelEventRecorder Events(*Model);
	B(Now)->ClearCalls();
	B(Later)->ClearCalls();

	// The text is brought to its normal form first, trimmed and in the option's own spelling, so "
	// high " is stored and announced as "High".
	EXPECT_TRUE(Model->SetValue(Now, " high "));
	EXPECT_EQ(B(Now)->Operations(Queries), (TArray<FString>{"ApplyValue", "ValueSaved", "FinishApplying"}));
	EXPECT_EQ(EntryOf(*Model, Now).Applied, "High");
	EXPECT_EQ(EntryOf(*Model, Now).Running, "High");
	EXPECT_EQ(ValueIn(ReadSection(MemoryStorage.Get(), SharedKey()), Now), "High");

	EXPECT_TRUE(Model->SetValue(Later, "Medium"));
	// Nothing beyond questions may reach the binding while the value is pending.
	EXPECT_EQ(B(Later)->Operations(Queries), TArray<FString>{});
	EXPECT_EQ(EntryOf(*Model, Later).Value, "Medium");
	EXPECT_EQ(EntryOf(*Model, Later).Applied, "Low");
	EXPECT_TRUE(Model->HasPendingChange(Later));
	EXPECT_TRUE(Model->HasPendingChanges());
	EXPECT_EQ(ValueIn(ReadSection(MemoryStorage.Get(), SharedKey()), Later), "<none>");

	// The same normal form, spelled differently: nothing happens.
	EXPECT_TRUE(Model->SetValue(Later, "medium"));
	// A text that matches no option is refused and leaves the pending "Medium" alone. The same
	// value in another spelling is accepted, yet neither call adds a change event.
	EXPECT_FALSE(Model->SetValue(Later, "Ultra"));
	EXPECT_EQ(Events.ChangesOf(Now->Tag.ToString()), TArray<FString>{"High"});
	EXPECT_EQ(Events.ChangesOf(Later->Tag.ToString()), TArray<FString>{"Medium"});

	// False: no confirmation was opened. The one pending value is applied by this call all the
	// same.
	EXPECT_FALSE(Model->Apply({}, nullptr, true));
	EXPECT_EQ(B(Later)->Operations(Queries), (TArray<FString>{"ApplyValue", "ValueSaved", "FinishApplying"}));
	// The one call comes from SetValue. Apply must not hand over again a value that is already in
	// effect.
	EXPECT_EQ(B(Now)->CountCalls("ApplyValue"), 1);
	EXPECT_EQ(ValueIn(ReadSection(MemoryStorage.Get(), SharedKey()), Later), "Medium");
	EXPECT_FALSE(Model->HasPendingChanges());
	EXPECT_EQ(Events.Applied, TArray<bool>{false});
}

// Listeners can count on one announcement for each Apply, even when no binding had anything to do.
TEST_F(FSettingsModelTest, ApplyWithNothingPendingStillWritesAndAnnounces)
{
	UNorvaSettingToggle* Toggle = Collection.AddToggle("Test.Model.Empty.Toggle", ENorvaSettingApplyMode::OnApply);
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel();
	Model->Load();
	FModelEventRecorder Events(*Model);
	B(Toggle)->ClearCalls();

	EXPECT_FALSE(Model->Apply({}, nullptr, true));
	EXPECT_EQ(B(Toggle)->Operations(Queries), TArray<FString>{});
	EXPECT_EQ(Events.Applied, TArray<bool>{false});
	EXPECT_TRUE(Events.Started.IsEmpty());
}

TEST_F(FSettingsModelTest, LivePreviewShowsThePendingValueUntilCancelled)
{
	UNorvaSettingChoice* OnApply = Collection.AddChoice("Test.Model.Live.OnApply", Quality, ENorvaSettingApplyMode::OnApply);
	UNorvaSettingSlider* Immediate = Collection.AddSlider("Test.Model.Live.Immediate", ENorvaSettingApplyMode::Immediate, 0.5f);
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel();
	Model->Load();
	FModelEventRecorder Events(*Model);
	B(OnApply)->ClearCalls();
	B(Immediate)->ClearCalls();

	// On Apply: the engine shows the value, but it stays pending.
	EXPECT_TRUE(Model->SetValueLive(OnApply, "High", false));
	EXPECT_EQ(B(OnApply)->ValuesOf("ApplyValue"), TArray<FString>{"High"});
	EXPECT_TRUE(EntryOf(*Model, OnApply).bLivePreview);
	EXPECT_EQ(EntryOf(*Model, OnApply).Applied, "Low");
	// Repeating the previewed value succeeds without another call to the binding, so a control
	// that keeps sending the same value costs the engine nothing.
	EXPECT_TRUE(Model->SetValueLive(OnApply, "High", false));
	EXPECT_EQ(B(OnApply)->CountCalls("ApplyValue"), 1);

	// A plain set of a previewed value first puts the value in effect back.
	EXPECT_TRUE(Model->SetValue(OnApply, "Medium"));
	// "High" was the preview and "Low" is the applied value put back. "Medium" is missing because
	// a plain set of an On Apply setting does not reach the engine.
	EXPECT_EQ(B(OnApply)->ValuesOf("ApplyValue"), (TArray<FString>{"High", "Low"}));
	EXPECT_FALSE(EntryOf(*Model, OnApply).bLivePreview);
	EXPECT_EQ(EntryOf(*Model, OnApply).Value, "Medium");

	// Immediate previews only when asked; otherwise a live set is a plain set.
	EXPECT_TRUE(Model->SetValueLive(Immediate, "0.7", true));
	// The engine shows 0.7, while 0.5 stays recorded as applied and nothing is stored. That is
	// what a cancel goes back to.
	EXPECT_EQ(EntryOf(*Model, Immediate).Applied, "0.5");
	EXPECT_TRUE(EntryOf(*Model, Immediate).bLivePreview);
	EXPECT_EQ(ValueIn(ReadSection(MemoryStorage.Get(), SharedKey()), Immediate), "<none>");
	EXPECT_TRUE(Model->SetValueLive(OnApply, "High", false));

	Events.Clear();
	// An empty filter covers both previews. They end differently: an Immediate setting cannot hold
	// a pending value, so its choice goes back as well, while the On Apply setting keeps its
	// choice and loses just the preview.
	Model->CancelLivePreviews({});
	EXPECT_EQ(B(Immediate)->ValuesOf("ApplyValue"), (TArray<FString>{"0.7", "0.5"}));
	EXPECT_EQ(EntryOf(*Model, Immediate).Value, "0.5");
	EXPECT_EQ(Events.ChangesOf(Immediate->Tag.ToString()), TArray<FString>{"0.5"});
	// The On Apply value stays chosen, but the engine is back on the applied one.
	EXPECT_EQ(EntryOf(*Model, OnApply).Value, "High");
	EXPECT_EQ(B(OnApply)->ValuesOf("ApplyValue").Last(), "Low");
	// The engine was called but the chosen value is still "High", so there is no change to
	// announce.
	EXPECT_TRUE(Events.ChangesOf(OnApply->Tag.ToString()).IsEmpty());

	// Without the request for a preview the Immediate setting takes the value for good at once.
	EXPECT_TRUE(Model->SetValueLive(Immediate, "0.9", false));
	EXPECT_EQ(EntryOf(*Model, Immediate).Applied, "0.9");
	EXPECT_FALSE(EntryOf(*Model, Immediate).bLivePreview);
}

TEST_F(FSettingsModelTest, ApplyMakesAnImmediatePreviewFinal)
{
	UNorvaSettingSlider* Slider = Collection.AddSlider("Test.Model.LiveApply.Slider", ENorvaSettingApplyMode::Immediate, 0.5f);
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel();
	Model->Load();
	// Engine-side saving is held back while a preview finishes, not while a real apply does.
	TArray<int32> PreviewDepthAtFinish;
	// Hooked up after the load, so the finishing call of the load is not recorded.
	B(Slider)->OnFinishApplying = [&](const FNorvaSettingContext&) { PreviewDepthAtFinish.Add(FNorvaSettingsApplyBatchScope::GetPreviewDepth()); };
	Model->SetValueLive(Slider, "0.2", true);
	Model->Apply({}, nullptr, true);
	// A depth of 1 belongs to the finish of the preview, 0 to that of the apply. Were the second
	// one not 0, engine-side saving would still be held back for a value that is now final.
	EXPECT_EQ(PreviewDepthAtFinish, (TArray<int32>{1, 0}));
	EXPECT_EQ(EntryOf(*Model, Slider).Running, "0.2");
	EXPECT_FALSE(EntryOf(*Model, Slider).bLivePreview);
	EXPECT_EQ(ValueIn(ReadSection(MemoryStorage.Get(), SharedKey()), Slider), "0.2");
}

// ---------------------------------------------------------------------------
// Batches and engine-side changes

TEST_F(FSettingsModelTest, NestedBatchesFinishEachBindingOnceAfterTheOutermost)
{
	// Inner and Late are Immediate so that setting them from inside a callback applies them right
	// there, within the batch already running.
	UNorvaSettingChoice* Outer = Collection.AddChoice("Test.Model.Batch.Outer", Quality, ENorvaSettingApplyMode::OnApply);
	UNorvaSettingChoice* Inner = Collection.AddChoice("Test.Model.Batch.Inner", Quality, ENorvaSettingApplyMode::Immediate);
	UNorvaSettingChoice* Second = Collection.AddChoice("Test.Model.Batch.Second", Quality, ENorvaSettingApplyMode::OnApply);
	UNorvaSettingChoice* Late = Collection.AddChoice("Test.Model.Batch.Late", Quality, ENorvaSettingApplyMode::Immediate);
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel();
	Model->Load();
	// Outer's binding sets Inner while it applies; Second's binding sets Late while it finishes.
	B(Outer)->OnApplyValue = [&](const FNorvaSettingContext&, const FString& Value) { Model->SetValue(Inner, Value); };
	// Starts a new change while the batch is already finishing its bindings. Late has to be picked
	// up and finished too, not lost because the list was being worked through.
	B(Second)->OnFinishApplying = [&](const FNorvaSettingContext&) { Model->SetValue(Late, "Medium"); };
	// The load applied and finished these bindings as well, so its entries must go before the
	// order is compared.
	Collection.Log.Clear();

	Model->SetValue(Outer, "High");
	Model->SetValue(Second, "High");
	Model->Apply({}, nullptr, true);

	const TArray<FString> Finishes = Collection.Log.Only("FinishApplying");
	// Inner comes before Outer because its whole change runs inside Outer's ApplyValue. Late comes
	// last because it is set only when Second finishes. No binding shows up twice.
	EXPECT_EQ(Finishes, (TArray<FString>{"Test.Model.Batch.Inner.FinishApplying", "Test.Model.Batch.Outer.FinishApplying",
							"Test.Model.Batch.Second.FinishApplying", "Test.Model.Batch.Late.FinishApplying"}));
	// Every apply of the batch comes before the first finish.
	const int32 FirstFinish = Collection.Log.Entries.Find(Finishes[0]);
	// INDEX_NONE is -1, and the loop below would start reading the log there.
	ASSERT_NE(FirstFinish, INDEX_NONE);
	for (int32 Index = FirstFinish; Index < Collection.Log.Entries.Num(); ++Index)
	{
		const FString& Entry = Collection.Log.Entries[Index];
		// Late is the exception, since its apply starts from a finish. The comparison minds letter
		// case to match the log's exact spelling.
		EXPECT_FALSE(Entry.Contains(TEXT(".ApplyValue"), ESearchCase::CaseSensitive) && !Entry.Contains(TEXT("Late"), ESearchCase::CaseSensitive)) << Entry;
	}
	EXPECT_EQ(EntryOf(*Model, Inner).Value, "High");
	EXPECT_EQ(EntryOf(*Model, Late).Applied, "Medium");
	// The nested changes must leave the batch closed, or later finishes would wait for an end that
	// does not come.
	EXPECT_FALSE(Model->IsInBatch());
}

TEST_F(FSettingsModelTest, EngineSideChangesAreAdoptedAfterTheBatch)
{
	UNorvaSettingChoice* Resolution = Collection.AddChoice("Test.Model.Adopt.Resolution", Quality, ENorvaSettingApplyMode::OnApply);
	UNorvaSettingChoice* Follower = Collection.AddChoice("Test.Model.Adopt.Follower", Quality, ENorvaSettingApplyMode::OnApply);
	UNorvaSettingChoice* Pending = Collection.AddChoice("Test.Model.Adopt.Pending", Quality, ENorvaSettingApplyMode::OnApply);
	// Only bindings that keep their value themselves are read again after an apply, so both
	// followers have to be of that kind.
	for (UNorvaSetting* Setting : TArray<UNorvaSetting*>{Follower, Pending})
	{
		B(Setting)->bSavedElsewhere = true;
		B(Setting)->EngineValue = FString("Low");
	}
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel();
	Model->Load();
	// Applying the resolution makes the engine change the other two itself.
	B(Resolution)->OnApplyValue = [&](const FNorvaSettingContext&, const FString&) {
		// Lower case on purpose: the text read back must be brought to the normal form "High"
		// before it is compared and adopted.
		B(Follower)->EngineValue = FString("high");
		B(Pending)->EngineValue = FString("High");
	};
	Model->SetValue(Resolution, "High");
	Model->SetValue(Pending, "Medium");
	// Created after the two sets, so it records what the apply causes and not the choices before
	// it.
	FModelEventRecorder Events(*Model);

	// The filter leaves Pending out, so its "Medium" is still waiting when the engine's values are
	// read back.
	Model->Apply([&](const UNorvaSetting* Setting) { return Setting == Resolution; }, nullptr, true);

	EXPECT_EQ(EntryOf(*Model, Follower).Value, "High");
	EXPECT_EQ(EntryOf(*Model, Follower).Applied, "High");
	EXPECT_EQ(EntryOf(*Model, Follower).Running, "High");
	// Listeners hear of the adopted value like any other change, or a menu would go on showing
	// "Low".
	EXPECT_EQ(Events.ChangesOf(Follower->Tag.ToString()), TArray<FString>{"High"});
	// A setting with a pending choice keeps it.
	EXPECT_EQ(EntryOf(*Model, Pending).Value, "Medium");
	// The engine now reads "High", but nothing of that is taken over while a choice is pending,
	// not even as the applied value.
	EXPECT_EQ(EntryOf(*Model, Pending).Applied, "Low");
	// The engine already has the value, so adopting it must not send it back to the binding. The
	// count includes the load, which merely read "Low".
	EXPECT_EQ(B(Follower)->CountCalls("ApplyValue"), 0);
}

// ---------------------------------------------------------------------------
// Dependent settings

TEST_F(FSettingsModelTest, AStoredIdTheBindingsOptionsLackAtLoadIsKeptWhereOwnOptionsFallBack)
{
	// Options that come from a binding can differ from one moment to the next, so an Id missing at
	// load may be valid later. A list written into the setting does not change that way.
	UNorvaSettingChoice* FromBinding = Collection.AddChoice("Test.Model.Load.FromBinding", {}, ENorvaSettingApplyMode::Immediate);
	FromBinding->bOptionsFromBinding = true;
	// With no list of its own the setting has no first entry to fall back on, so the default is
	// named here.
	FromBinding->DefaultOption = FName("Standard");
	B(FromBinding)->Options = TArray<FNorvaSettingOption>{Opt("Standard")};
	UNorvaSettingChoice* Own = Collection.AddChoice("Test.Model.Load.Own", Quality, ENorvaSettingApplyMode::Immediate);
	MemoryStorage->WriteSection(SharedKey(), {{FromBinding->Tag.GetTagName(), "Vivid"}, {Own->Tag.GetTagName(), "Ultra"}});
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel();
	Model->Load();

	EXPECT_EQ(EntryOf(*Model, FromBinding).Value, "Vivid");
	EXPECT_EQ(B(FromBinding)->ValuesOf("ApplyValue"), TArray<FString>({"Vivid"})) << "and handed to the binding";
	EXPECT_EQ(EntryOf(*Model, Own).Value, EntryOf(*Model, Own).DefaultValue) << "an Id its own list lacks is gone for good";
	// "Vivid" is written because it differs from the default "Standard". "Ultra" was replaced by
	// the default, so its key is dropped at this write.
	Model->WriteStorage();
	EXPECT_EQ(ReadSection(MemoryStorage.Get(), SharedKey()), (FValues{{FromBinding->Tag.GetTagName(), "Vivid"}}));
}

TEST_F(FSettingsModelTest, DependentWhoseOptionVanishedIsReset)
{
	UNorvaSettingToggle* Hdr = Collection.AddToggle("Test.Model.Depend.Hdr", ENorvaSettingApplyMode::Immediate, true);
	UNorvaSettingChoice* Mode = Collection.AddChoice("Test.Model.Depend.Mode", {}, ENorvaSettingApplyMode::Immediate);
	Mode->bOptionsFromBinding = true;
	const FGameplayTag HdrTag = Hdr->Tag;
	// Reads the other setting through the context, so the answer depends on the value the model
	// holds at that moment.
	B(Mode)->OptionsFunction = [HdrTag](const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& Out) {
		FString HdrValue;
		Context.GetSettingValue(HdrTag, HdrValue);
		Out.Add(Opt("Standard"));
		if (HdrValue == "true")
		{
			Out.Add(Opt("Vivid"));
		}
		return true;
	};
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel();
	Model->Load();
	// Possible because Hdr starts as true, which adds "Vivid" to the options.
	EXPECT_TRUE(Model->SetValue(Mode, "Vivid"));
	FModelEventRecorder Events(*Model);

	// The change makes the model check the settings that depend on Hdr. Mode now offers "Standard"
	// alone, so "Vivid" is no longer valid and gives way to the default.
	EXPECT_TRUE(Model->SetValue(Hdr, "false"));

	EXPECT_EQ(EntryOf(*Model, Mode).Value, "Standard");
	EXPECT_EQ(B(Mode)->ValuesOf("ApplyValue").Last(), "Standard");
	// Asserted before the entries are indexed. The cause is announced first and the setting that
	// followed from it second.
	ASSERT_EQ(Events.Changed.Num(), 2);
	EXPECT_EQ(Events.Changed[0].Tag, Hdr->Tag.ToString());
	EXPECT_EQ(Events.Changed[1].Tag, Mode->Tag.ToString());
	// A change that keeps the option leaves the dependent alone.
	EXPECT_TRUE(Model->SetValue(Hdr, "true"));
	// "Vivid" is on offer again, but the earlier choice was not remembered and does not come back.
	EXPECT_EQ(EntryOf(*Model, Mode).Value, "Standard");
}

// Each value contains the other one, so the texts grow with every round and never settle. If Right
// holds "R", Left offers "LR", then Right offers "RLR", then Left "LRLR". Without a limit on
// nested resets one SetValue would not return.
TEST_F(FSettingsModelTest, SettingsWhoseOptionsReadEachOtherStopWithOneWarning)
{
	UNorvaSettingChoice* Left = Collection.AddChoice("Test.Model.Circle.Left", {}, ENorvaSettingApplyMode::Immediate);
	UNorvaSettingChoice* Right = Collection.AddChoice("Test.Model.Circle.Right", {}, ENorvaSettingApplyMode::Immediate);
	// Each offers one option made from the other's value, so every reset invalidates the other.
	auto OfferFrom = [](FGameplayTag Other, const char* Prefix) {
		// Captured by value, because the inner function is called long after OfferFrom has
		// returned. The prefix is a string literal and stays valid for the whole run.
		return [Other, Prefix](const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& Out) {
			FString OtherValue;
			Context.GetSettingValue(Other, OtherValue);
			Out.Add(Opt(FString(Prefix) + OtherValue));
			return true;
		};
	};
	Left->bOptionsFromBinding = true;
	Right->bOptionsFromBinding = true;
	B(Left)->OptionsFunction = OfferFrom(Right->Tag, "L");
	B(Right)->OptionsFunction = OfferFrom(Left->Tag, "R");
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel();
	Model->Load();
	TArray<FNorvaSettingOption> Options;
	// The one valid Id depends on what the load arrived at, so it is asked for and not written
	// out.
	Model->GetOptions(Left, Options);
	ASSERT_EQ(Options.Num(), 1);

	EXPECT_TRUE(Model->SetValue(Left, Options[0].Id.ToString()));

	EXPECT_EQ(CountProblems("were not all checked again"), 1);
	// The limit counts nested resets. The bound below adds up to seven applies: two at load, one
	// for the set itself and four resets.
	EXPECT_EQ(CountProblems("more than 4 settings"), 1);
	// Four nested resets, then the re-check stops.
	EXPECT_LE(B(Left)->CountCalls("ApplyValue") + B(Right)->CountCalls("ApplyValue"), 2 + 5);
}

// ---------------------------------------------------------------------------
// Reset, discard, actions

TEST_F(FSettingsModelTest, ResetPutsDefaultsBackAndApplies)
{
	UNorvaSettingChoice* Immediate = Collection.AddChoice("Test.Model.Reset.Immediate", Quality, ENorvaSettingApplyMode::Immediate);
	UNorvaSettingChoice* OnApply = Collection.AddChoice("Test.Model.Reset.OnApply", Quality, ENorvaSettingApplyMode::OnApply);
	UNorvaSettingChoice* Kept = Collection.AddChoice("Test.Model.Reset.Kept", Quality, ENorvaSettingApplyMode::Immediate);
	UNorvaSettingAction* Action = Collection.AddAction("Test.Model.Reset.Action");
	UNorvaSettingChoice* Other = Collection.AddChoice("Test.Model.Reset.Other", Quality, ENorvaSettingApplyMode::Immediate, ENorvaSettingScope::Shared, 1);
	B(Kept)->bKeptOnReset = true;
	// All four start away from the default. A setting already on "Low" would pass the checks
	// without having been reset.
	MemoryStorage->WriteSection(SharedKey(), {{Immediate->Tag.GetTagName(), "High"}, {OnApply->Tag.GetTagName(), "High"},
												 {Kept->Tag.GetTagName(), "High"}, {Other->Tag.GetTagName(), "High"}});
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel();
	Model->Load();
	FModelEventRecorder Events(*Model);

	const UNorvaSetting* NotOther = Other;
	// Unlike a plain set, a reset applies On Apply settings in the same call. False means that no
	// confirmation was opened.
	EXPECT_FALSE(Model->ResetToDefaults([NotOther](const UNorvaSetting* Setting) { return Setting != NotOther; }, nullptr));

	EXPECT_EQ(EntryOf(*Model, Immediate).Running, "Low");
	EXPECT_EQ(EntryOf(*Model, OnApply).Applied, "Low");
	EXPECT_EQ(B(OnApply)->ValuesOf("ApplyValue").Last(), "Low");
	EXPECT_EQ(EntryOf(*Model, Kept).Value, "High");
	EXPECT_EQ(EntryOf(*Model, Other).Value, "High");
	// An action has no value to put back, so its binding is asked to reset whatever it looks
	// after.
	EXPECT_EQ(B(Action)->CountCalls("ResetValues"), 1);
	// One announcement for the whole reset, not one for each setting.
	EXPECT_EQ(Events.Applied, TArray<bool>{false});
	// The settings that were reset lose their keys because they are at their defaults. The kept
	// one and the one outside the filter still have theirs.
	EXPECT_EQ(ReadSection(MemoryStorage.Get(), SharedKey()), (FValues{{Kept->Tag.GetTagName(), "High"}, {Other->Tag.GetTagName(), "High"}}));
}

TEST_F(FSettingsModelTest, DiscardPutsPendingValuesBack)
{
	UNorvaSettingChoice* OnApply = Collection.AddChoice("Test.Model.Discard.OnApply", Quality, ENorvaSettingApplyMode::OnApply);
	UNorvaSettingChoice* Restart = Collection.AddChoice("Test.Model.Discard.Restart", Quality, ENorvaSettingApplyMode::RequiresRestart);
	UNorvaSettingChoice* Immediate = Collection.AddChoice("Test.Model.Discard.Immediate", Quality, ENorvaSettingApplyMode::Immediate);
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel();
	Model->Load();
	Model->SetValue(Restart, "High");
	Model->Apply({}, nullptr, true); // Running High, Applied Low until the next start
	// Now three values differ: "Low" is applied, "High" waits for the next start and "Medium" is
	// pending on top.
	Model->SetValue(Restart, "Medium");
	Model->SetValueLive(OnApply, "High", false);
	Model->SetValue(Immediate, "High");
	FModelEventRecorder Events(*Model);

	Model->DiscardPendingChanges();

	EXPECT_EQ(EntryOf(*Model, OnApply).Value, "Low");
	// The preview had put "High" into the engine, so discarding has to call the binding and not
	// just change the entry.
	EXPECT_EQ(B(OnApply)->ValuesOf("ApplyValue").Last(), "Low");
	// Goes back to the value waiting for the next start, not to the applied "Low". That choice was
	// already confirmed by an Apply and is no longer pending.
	EXPECT_EQ(EntryOf(*Model, Restart).Value, "High");
	EXPECT_EQ(EntryOf(*Model, Immediate).Value, "High");
	// OnApply and Restart. The Immediate change took effect when it was set, so there is nothing
	// of it to discard.
	EXPECT_EQ(Events.Changed.Num(), 2);
	EXPECT_FALSE(Model->HasPendingChanges());
}

TEST_F(FSettingsModelTest, ActionTakesTheProposalsOfItsBinding)
{
	UNorvaSettingAction* Detect = Collection.AddAction("Test.Model.Action.Detect");
	UNorvaSettingChoice* Free = Collection.AddChoice("Test.Model.Action.Free", Quality, ENorvaSettingApplyMode::OnApply);
	UNorvaSettingChoice* Locked = Collection.AddChoice("Test.Model.Action.Locked", Quality, ENorvaSettingApplyMode::OnApply);
	B(Locked)->LockReason = FText::FromString("Locked");
	// One proposal for a free setting, one for a locked one and one for a tag the model does not
	// hold. The last two must be skipped without making the action fail.
	B(Detect)->Proposals = {{Free->Tag, "High"}, {Locked->Tag, "High"}, {MakeTestTag("Test.Model.Action.Unknown"), "High"}};
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel();
	Model->Load();

	EXPECT_TRUE(Model->ExecuteAction(Detect));
	// The proposals are asked for after the action has finished, so they can rest on its result.
	// ValueSaved is absent because an action has no value.
	EXPECT_EQ(B(Detect)->Operations(Queries), (TArray<FString>{"ApplyValue", "FinishApplying", "ProposeValues"}));
	// A proposal works like a choice made by hand, so for this On Apply setting it sets the value
	// and leaves applying to a later Apply.
	EXPECT_EQ(EntryOf(*Model, Free).Value, "High");
	EXPECT_EQ(EntryOf(*Model, Locked).Value, "Low");

	B(Free)->ClearCalls();
	// A setting that is no action is refused without a call to its binding.
	EXPECT_FALSE(Model->ExecuteAction(Free));
	EXPECT_EQ(B(Free)->Operations(Queries), TArray<FString>{});
}

// ---------------------------------------------------------------------------
// Requires Restart

TEST_F(FSettingsModelTest, RestartBoundValuesWaitForTheNextStart)
{
	UNorvaSettingChoice* Framework = Collection.AddChoice("Test.Model.Restart.Framework", Quality, ENorvaSettingApplyMode::RequiresRestart);
	UNorvaSettingChoice* Kept = Collection.AddChoice("Test.Model.Restart.Kept", Quality, ENorvaSettingApplyMode::RequiresRestart);
	UNorvaSettingChoice* NotKept = Collection.AddChoice("Test.Model.Restart.NotKept", Quality, ENorvaSettingApplyMode::RequiresRestart);
	UNorvaSettingChoice* Refused = Collection.AddChoice("Test.Model.Restart.Refused", Quality, ENorvaSettingApplyMode::RequiresRestart);
	for (UNorvaSetting* Setting : TArray<UNorvaSetting*>{Kept, NotKept, Refused})
	{
		B(Setting)->bSavedElsewhere = true;
		B(Setting)->EngineValue = FString("Low");
	}
	// The binding reports that it stored the value itself, so the framework need not keep a copy.
	// NotKept leaves this at its default, and the framework keeps the value for it.
	B(Kept)->bStoreValueForNextStartResult = true;
	B(Refused)->bCanKeepValueForNextStart = false;
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel();
	Model->Load();
	for (UNorvaSetting* Setting : TArray<UNorvaSetting*>{Framework, Kept, NotKept, Refused})
	{
		Model->SetValue(Setting, "High");
	}
	FModelEventRecorder Events(*Model);

	Model->Apply({}, nullptr, true);

	// Running already holds the value for the next start, while Applied stays at what the engine
	// uses now. The difference between them is what makes a restart necessary.
	EXPECT_EQ(EntryOf(*Model, Framework).Running, "High");
	EXPECT_EQ(EntryOf(*Model, Framework).Applied, "Low");
	EXPECT_EQ(B(Framework)->CountCalls("ApplyValue"), 1); // only the one at load
	EXPECT_EQ(B(Kept)->ValuesOf("StoreValueForNextStart"), TArray<FString>{"High"});
	// Storing a value for later is also work that has to be finished, although ApplyValue is not
	// called for it.
	EXPECT_EQ(B(Kept)->CountCalls("FinishApplying"), 1);
	EXPECT_FALSE(EntryOf(*Model, Kept).bKeepInStorage);
	EXPECT_TRUE(EntryOf(*Model, NotKept).bKeepInStorage);
	// With no way to keep the value, the choice goes back to the one in effect, and the change is
	// announced so that a menu does not go on showing "High".
	EXPECT_EQ(EntryOf(*Model, Refused).Value, "Low");
	EXPECT_EQ(Events.ChangesOf(Refused->Tag.ToString()), TArray<FString>{"Low"});
	EXPECT_EQ(CountProblems("cannot keep a value until the next start"), 1);
	// NotKept saves elsewhere, yet its key is here. The next load finds it, hands it to the
	// binding and drops it from the section.
	EXPECT_EQ(ReadSection(MemoryStorage.Get(), SharedKey()),
		(FValues{{Framework->Tag.GetTagName(), "High"}, {NotKept->Tag.GetTagName(), "High"}}));
	EXPECT_TRUE(Model->IsRestartRequired());
	EXPECT_EQ(Events.Applied, TArray<bool>{true});
}

// ---------------------------------------------------------------------------
// Platform change

TEST_F(FSettingsModelTest, PlatformSwitchChangesOnlyUntouchedDefaults)
{
	// Gives each setting the normal default "Low" and "Medium" on the device, so a switch shows in
	// the value.
	auto AddDeckSetting = [&](const char* Name, ENorvaSettingApplyMode Mode) {
		UNorvaSettingChoice* Setting = Collection.AddChoice(Name, Quality, Mode);
		Setting->PlatformDefaults.Add(FName("SteamDeck"), "Medium");
		return Setting;
	};
	UNorvaSettingChoice* Untouched = AddDeckSetting("Test.Model.Platform.Untouched", ENorvaSettingApplyMode::Immediate);
	UNorvaSettingChoice* Stored = AddDeckSetting("Test.Model.Platform.Stored", ENorvaSettingApplyMode::Immediate);
	UNorvaSettingChoice* Chosen = AddDeckSetting("Test.Model.Platform.Chosen", ENorvaSettingApplyMode::Immediate);
	UNorvaSettingChoice* Pending = AddDeckSetting("Test.Model.Platform.Pending", ENorvaSettingApplyMode::OnApply);
	UNorvaSettingChoice* Elsewhere = AddDeckSetting("Test.Model.Platform.Elsewhere", ENorvaSettingApplyMode::Immediate);
	UNorvaSettingChoice* Plain = Collection.AddChoice("Test.Model.Platform.Plain", Quality, ENorvaSettingApplyMode::Immediate);
	B(Elsewhere)->bSavedElsewhere = true;
	// With nothing saved its default was applied at load, so this value counts as untouched
	// although the framework does not store it.
	B(Elsewhere)->bHasSavedValue = false;
	// Equal to the default but stored, and so a choice: it must stay "Low" when the default
	// becomes "Medium".
	MemoryStorage->WriteSection(SharedKey(), {{Stored->Tag.GetTagName(), "Low"}});
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel();
	Model->Load();
	Model->SetValue(Chosen, "High");
	Model->SetValue(Pending, "High");
	FModelEventRecorder Events(*Model);

	Model->SetDevicePlatformName(FName("SteamDeck"));

	EXPECT_EQ(EntryOf(*Model, Untouched).Value, "Medium");
	EXPECT_EQ(EntryOf(*Model, Untouched).Running, "Medium");
	EXPECT_EQ(B(Untouched)->ValuesOf("ApplyValue").Last(), "Medium");
	EXPECT_EQ(EntryOf(*Model, Elsewhere).Value, "Medium");
	EXPECT_EQ(EntryOf(*Model, Stored).Value, "Low");
	EXPECT_EQ(EntryOf(*Model, Chosen).Value, "High");
	EXPECT_EQ(EntryOf(*Model, Pending).Value, "High");
	// A pending choice protects the whole entry. The new default is not slipped in underneath as
	// the applied value either.
	EXPECT_EQ(EntryOf(*Model, Pending).Applied, "Low");
	EXPECT_EQ(EntryOf(*Model, Plain).Value, "Low");
	// Untouched and Elsewhere. The other four settings keep their values and send nothing.
	EXPECT_EQ(Events.Changed.Num(), 2);
	// The default itself moves even where the value stays, so a later reset would go to "Medium".
	EXPECT_EQ(EntryOf(*Model, Stored).DefaultValue, "Medium");

	// A value that followed the platform still counts as untouched, so it follows back. Two more
	// changes bring the total to four.
	Model->SetDevicePlatformName(FName());
	EXPECT_EQ(EntryOf(*Model, Untouched).Value, "Low");
	EXPECT_EQ(Events.Changed.Num(), 4);
}

// ---------------------------------------------------------------------------
// Profiles and objects

TEST_F(FSettingsModelTest, SectionOfAProfileBecomesTheValues)
{
	UNorvaSettingChoice* Stored = Collection.AddChoice("Test.Model.Profile.Stored", Quality, ENorvaSettingApplyMode::OnApply);
	UNorvaSettingChoice* Missing = Collection.AddChoice("Test.Model.Profile.Missing", Quality, ENorvaSettingApplyMode::Immediate);
	UNorvaSettingChoice* Elsewhere = Collection.AddChoice("Test.Model.Profile.Elsewhere", Quality, ENorvaSettingApplyMode::OnApply);
	B(Elsewhere)->bSavedElsewhere = true;
	B(Elsewhere)->EngineValue = FString("Low");
	// Puts in what the profile must replace: a value it does not mention and a foreign key of the
	// old section.
	MemoryStorage->WriteSection(SharedKey(), {{Missing->Tag.GetTagName(), "High"}, {FName("Old.Unknown"), "1"}});
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel();
	Model->Load();

	// Replaces the section as a whole instead of merging into it, and includes a key for a binding
	// that saves elsewhere, whose value does not belong to a profile.
	Model->LoadValuesFromSection({{Stored->Tag.GetTagName(), "High"}, {Elsewhere->Tag.GetTagName(), "High"}, {FName("Profile.Unknown"), "2"}});

	// Loading a profile applies its values directly, On Apply settings included, so nothing is
	// left pending.
	EXPECT_EQ(EntryOf(*Model, Stored).Applied, "High");
	// Absent from the profile, so it goes to its default and does not keep the "High" from before.
	EXPECT_EQ(EntryOf(*Model, Missing).Value, "Low");
	EXPECT_EQ(EntryOf(*Model, Elsewhere).Value, "Low");
	// The profile's foreign key is kept and the old one is gone. Elsewhere's key is dropped, as
	// its value stays with its binding.
	EXPECT_EQ(ReadSection(MemoryStorage.Get(), SharedKey()), (FValues{{Stored->Tag.GetTagName(), "High"}, {FName("Profile.Unknown"), "2"}}));
}

TEST_F(FSettingsModelTest, ModelKeepsItsObjectsAlive)
{
	// Weak pointers watch the objects without keeping them alive, so they show exactly when the
	// last real reference is gone.
	TWeakObjectPtr<UNorvaSettingsCollection> Weak;
	TWeakObjectPtr<UNorvaSettingsMemoryStorage> WeakStorage;
	{
		// Built by hand and not taken from the fixture, so that the model is the only thing meant
		// to hold these objects.
		UNorvaSettingsCollection* Loose = NewObject<UNorvaSettingsCollection>();
		UNorvaSettingToggle* Toggle = NewObject<UNorvaSettingToggle>(Loose);
		Toggle->Tag = MakeTestTag("Test.Model.Objects.Toggle");
		Loose->Categories.AddDefaulted();
		Loose->Categories[0].Settings.Add(Toggle);
		UNorvaSettingsMemoryStorage* Storage = NewObject<UNorvaSettingsMemoryStorage>();
		Weak = Loose;
		WeakStorage = Storage;
		// A plain local, so the end of this block destroys it and with it the references it
		// reported to the garbage collector.
		FNorvaSettingsModel Model(Loose, &Provider, MakeConfig(Storage));
		EXPECT_EQ(Model.GetReferencerName(), "FNorvaSettingsModel Shared");
		Model.Load();
		// The raw pointers in this block do not count as references. What survives does so through
		// the model.
		CollectGarbage();
		EXPECT_TRUE(Weak.IsValid());
		EXPECT_TRUE(WeakStorage.IsValid());
		// Uses the setting after the collection, which shows that the objects inside the
		// collection were kept as well.
		EXPECT_TRUE(Model.SetValue(Toggle, "true"));
	}
	// The second half of the rule: once the model is gone, nothing it held may stay behind.
	CollectGarbage();
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_FALSE(WeakStorage.IsValid());
}
