/*
 * Checks the sentences that say what a setting's value did, where it is saved and where it was
 * loaded from, together with the helpers those sentences are built from. Plain tests call the
 * helpers directly. The fixture builds a collection, puts a shared and a per-player model over one
 * storage and a player view over both, and passes that view along with a setting. A test adds its
 * settings first, then calls Start, then changes values through the view. The storage a sentence
 * names comes from a passed context and can differ from the models' own.
 */
#include "NorvaLabSettingsValueNotes.h"

#include "NorvaLabSettingsNoteContext.h"
#include "NorvaLabSettingsTestTypes.h"

#include "Bindings/NorvaSettingControlBindings.h"
#include "Bindings/NorvaSettingQualityBindings.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Events/NorvaLabCardSource.h"
#include "Events/NorvaLabEventRecord.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "EngineLoop.h"
#include "GameFramework/Actor.h"
#include "GameplayTagsManager.h"
#include "HAL/PlatformTime.h"
#include "Misc/ConfigCacheIni.h"
#include "Model/NorvaSettingsModel.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Storage/NorvaSettingsStorage.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace Notes = NorvaLabSettingsValueNotes;

namespace
{
// Gives the models a provider to point at without a running game: the context stays at its
// defaults and the time is the platform clock.
class FNoContext : public INorvaSettingsContextProvider
{
public:
	// Assigns a fresh context, so nothing the caller left in the struct survives the call.
	void GetContext(FNorvaSettingContext& OutContext) const override { OutContext = FNorvaSettingContext(); }
	double GetTimeSeconds() const override { return FPlatformTime::Seconds(); }
};

// Returns a valid tag for a name that no tag table lists, by registering it on first use.
FGameplayTag Tag(const FString& Name)
{
	// The false keeps a missing tag from being reported as an error. The lookup comes first
	// because names recur: each row of the effect table asks for Test.LabNotes.Case again.
	const FGameplayTag Existing = FGameplayTag::RequestGameplayTag(FName(Name), false);
	return Existing.IsValid() ? Existing : UGameplayTagsManager::Get().AddNativeGameplayTag(FName(Name));
}

FString Str(const FText& Text) { return Text.ToString(); }

// The kinds of binding a test setting can have. SetBinding turns each one into an object, so a
// table row can name its binding before the setting exists.
enum class EBinding : uint8
{
	None,
	Own,
	OwnSavedElsewhere,
	Stored,
	Engine,
	Shadows,
	KeyBinding,
	ControlPreset,
};

// What a test does to the setting before describing it. Set alone leaves an OnApply or
// RequiresRestart change pending, and SetAndApply takes it past that stage.
enum class EAct : uint8
{
	Nothing,
	Set,
	SetAndApply,
};
} // namespace

/** A collection of settings made for the case, the shared and player models over a storage, and the view on both. */
class NorvaLabSettingsValueNotesTest : public ::testing::Test
{
protected:
	// Replaces the collection and the storages as well as the project, so a test can call it again
	// in a loop and start from nothing.
	void SetUp() override
	{
		Project.Emplace();
		Collection.Reset(NewObject<UNorvaSettingsCollection>());
		Collection->Categories.AddDefaulted();
		Ini.Reset(NewObject<UNorvaSettingsIniStorage>());
		Memory.Reset(NewObject<UNorvaSettingsMemoryStorage>());
		Cloud.Reset(NewObject<UNorvaLabSettingsTestCloudStorage>());
	}
	// Undoes SetUp and Start from the outside in: the view goes before the models it was made
	// over, and the project goes last. It also works when Start was never called.
	void TearDown() override
	{
		View.Reset();
		// Goes through the addresses of the two members, so that Reset clears the members
		// themselves and not copies of the shared pointers.
		for (TSharedPtr<FNorvaSettingsModel>* Model : {&Shared, &Player})
		{
			// The models are null until Start has run, for instance when the effect test calls
			// TearDown on its first row.
			if (*Model)
			{
				(*Model)->Shutdown();
				Model->Reset();
			}
		}
		Project.Reset();
	}

	// Adds a Red or Blue choice with Red as its default to the only category. The tests call it
	// before Start, which builds the models from the collection.
	UNorvaSettingChoice* AddChoice(const FString& Name, EBinding Binding, ENorvaSettingApplyMode Mode = ENorvaSettingApplyMode::Immediate,
		ENorvaSettingScope Scope = ENorvaSettingScope::Shared)
	{
		UNorvaSettingChoice* Choice = NewObject<UNorvaSettingChoice>(Collection.Get());
		Choice->Tag = Tag("Test.LabNotes." + Name);
		Choice->DisplayName = FText::FromString(Name);
		Choice->ApplyMode = Mode;
		Choice->Scope = Scope;
		// The option's id and its display name differ on purpose in use: a saved entry reads
		// "Case=Blue" while a sentence about the value reads "Blue Colour", so a mix-up of the two
		// shows.
		for (const char* Id : {"Red", "Blue"})
		{
			FNorvaSettingOption Option;
			Option.Id = FName(Id);
			Option.DisplayName = FText::FromString(FString(Id) + " Colour");
			Choice->Options.Add(Option);
		}
		Choice->DefaultOption = "Red";
		SetBinding(Choice, Binding);
		Collection->Categories[0].Settings.Add(Choice);
		return Choice;
	}
	// Makes the binding with the setting as its outer object and attaches it. It is static and
	// takes the base class, so it depends on nothing else in the fixture.
	static void SetBinding(UNorvaSetting* Setting, EBinding Binding)
	{
		switch (Binding)
		{
		case EBinding::None: Setting->SetBinding(nullptr); break;
		case EBinding::Own: Setting->SetBinding(NewObject<UNorvaLabSettingsTestBinding>(Setting)); break;
		case EBinding::OwnSavedElsewhere:
		{
			UNorvaLabSettingsTestBinding* Own = NewObject<UNorvaLabSettingsTestBinding>(Setting);
			// This flag is the only difference from the Own case, and it alone turns "Saved to
			// NorvaSettings.ini" into "its binding keeps the value".
			Own->bSavedElsewhere = true;
			Setting->SetBinding(Own);
			break;
		}
		case EBinding::Stored: Setting->SetBinding(NewObject<UNorvaSettingStoredBinding>(Setting)); break;
		case EBinding::Engine: Setting->SetBinding(NewObject<UNorvaLabSettingsTestEngineBinding>(Setting)); break;
		case EBinding::Shadows:
		{
			UNorvaSettingScalabilityGroupBinding* Group = NewObject<UNorvaSettingScalabilityGroupBinding>(Setting);
			// The group decides the variable that the saved line names, here sg.ShadowQuality.
			Group->Group = ENorvaSettingsScalabilityGroup::Shadow;
			Setting->SetBinding(Group);
			if (UNorvaSettingChoice* Choice = Cast<UNorvaSettingChoice>(Setting))
			{
				// The options now come from the binding and not from Red and Blue, so a test has
				// to set a level such as "Low" on this setting.
				Choice->bOptionsFromBinding = true;
			}
			break;
		}
		case EBinding::KeyBinding: Setting->SetBinding(NewObject<UNorvaSettingEnhancedInputKeyBinding>(Setting)); break;
		case EBinding::ControlPreset: Setting->SetBinding(NewObject<UNorvaSettingControlPresetBinding>(Setting)); break;
		}
	}
	/** Loads the models over the storage (none: models that read and write nothing). */
	void Start(UNorvaSettingsStorage* Storage)
	{
		// One config serves both models in turn. The shared model is made from it first, then the
		// scope and key are changed for the player's model, so the order of these lines matters.
		FNorvaSettingsModelConfig Config;
		Config.Storage = Storage;
		Config.PlatformName = FName("Windows");
		Shared = MakeShared<FNorvaSettingsModel>(Collection.Get(), &Provider, Config);
		Config.Scope = ENorvaSettingScope::PerPlayer;
		// Moves the player's entries to a section of their own. The player index stays at its
		// default, which gives [NorvaSettings.Player.0] beside [NorvaSettings.Shared].
		Config.StorageKey.bPerPlayer = true;
		Player = MakeShared<FNorvaSettingsModel>(Collection.Get(), &Provider, Config);
		Shared->Load();
		Player->Load();
		// The view gets the same platform name as the models, so both judge the settings for the
		// same platform.
		View = MakeUnique<FNorvaSettingsPlayerView>(Shared, Player, FName("Windows"), NAME_None);
	}
	// Pairs a storage of the test's choice with the key of the model that owns the setting. The
	// storage need not be the one passed to Start, which lets one test describe the same setting
	// over several storages.
	FNorvaLabSettingsSaveContext SaveContext(UNorvaSettingsStorage* Storage, const UNorvaSetting* Setting) const
	{
		FNorvaLabSettingsSaveContext Context;
		Context.Storage = Storage;
		const FNorvaSettingsModel* Model = View->FindModelForSetting(Setting);
		// Points into the model's own config, so the context must not outlive the models. The key
		// stays null when no model has the setting.
		Context.Key = Model ? &Model->GetConfig().StorageKey : nullptr;
		return Context;
	}

	// Optional, so that SetUp and TearDown decide when the project begins and ends, and can do so
	// more than once within a test.
	TOptional<FScopedTestProject> Project;
	// Strong pointers keep these objects from garbage collection, which does not look into a plain
	// C++ fixture.
	TStrongObjectPtr<UNorvaSettingsCollection> Collection;
	TStrongObjectPtr<UNorvaSettingsIniStorage> Ini;
	TStrongObjectPtr<UNorvaSettingsMemoryStorage> Memory;
	TStrongObjectPtr<UNorvaLabSettingsTestCloudStorage> Cloud;
	// The models are given this object's address. It stands before them in the class, so it is
	// destroyed after them.
	FNoContext Provider;
	TSharedPtr<FNorvaSettingsModel> Shared;
	TSharedPtr<FNorvaSettingsModel> Player;
	TUniquePtr<FNorvaSettingsPlayerView> View;
};

TEST(NorvaLabSettingsValueNotesHelpers, PlayerNamesPinValuesEnumNamesAndClassNames)
{
	// Names count from one while indices count from zero, and an unknown player, -1, is called
	// Player 1 as well.
	EXPECT_EQ(Str(Notes::GetPlayerName(-1)), "Player 1");
	EXPECT_EQ(Str(Notes::GetPlayerName(0)), "Player 1");
	EXPECT_EQ(Str(Notes::GetPlayerName(1)), "Player 2");

	// One pair of quotes is taken off, and only when the value has one at each end. Doubled quotes
	// around x therefore keep the inner pair, and a value that is a single quote mark stays, since
	// one character cannot be both ends.
	const struct
	{
		const char* Value;
		const char* Expected;
	} Pins[] = {{"\"Blue\"", "Blue"}, {"\"\"", ""}, {"\"", "\""}, {"Blue\"", "Blue\""}, {"\"Blue", "\"Blue"}, {"\"\"x\"\"", "\"x\""}, {"Blue", "Blue"}};
	for (const auto& Case : Pins)
	{
		FNorvaLabEventRecord Record;
		FNorvaLabPin Pin;
		Pin.Name = "Value";
		Pin.Value = Case.Value;
		Record.Pins.Add(Pin);
		EXPECT_EQ(Notes::GetPinValue(Record, "Value"), Case.Expected) << Case.Value;
		// A missing pin and a pin holding an empty quoted string both give empty text, so the
		// result alone does not tell them apart.
		EXPECT_EQ(Notes::GetPinValue(Record, "Other"), "") << "no such pin";
	}

	// Keeps what follows the last pair of colons, so A::B::C gives C, and a name without a scope
	// comes back whole.
	EXPECT_EQ(Notes::GetEnumValueName("ENorvaSettingsConfirmationResult::TimedOut"), "TimedOut");
	EXPECT_EQ(Notes::GetEnumValueName("A::B::C"), "C");
	EXPECT_EQ(Notes::GetEnumValueName("Confirmed"), "Confirmed");

	EXPECT_EQ(Notes::GetClassDisplayName(nullptr), "");
	// The name carries its C++ prefix, U for an object class and A for an actor class, which the
	// engine's own class name leaves out.
	EXPECT_EQ(Notes::GetClassDisplayName(UNorvaSettingStoredBinding::StaticClass()), "UNorvaSettingStoredBinding");
	EXPECT_EQ(Notes::GetClassDisplayName(AActor::StaticClass()), "AActor");
}

TEST(NorvaLabSettingsValueNotesHelpers, ScalabilityVariablesAndFileNames)
{
	// Listed in the order of the enum's values, because the loop below turns the index 0 to 10
	// straight into a group.
	const char* Variables[] = {"sg.ViewDistanceQuality", "sg.AntiAliasingQuality", "sg.ShadowQuality", "sg.GlobalIlluminationQuality",
		"sg.ReflectionQuality", "sg.PostProcessQuality", "sg.TextureQuality", "sg.EffectsQuality", "sg.FoliageQuality", "sg.ShadingQuality",
		"sg.LandscapeQuality"};
	for (int32 Group = 0; Group < 11; ++Group)
	{
		EXPECT_EQ(Notes::GetScalabilityVariable(ENorvaSettingsScalabilityGroup(Group)), Variables[Group]) << Group;
	}
	// An enum can hold a number outside its named values. 200 must end at the last row and not
	// read past the table.
	EXPECT_EQ(Notes::GetScalabilityVariable(ENorvaSettingsScalabilityGroup(200)), "sg.LandscapeQuality") << "out of range: the last row";

	// The engine keeps this path in a global. It is saved here and put back after the loop so that
	// later tests see the real one; the loop uses EXPECT, so a mismatch does not skip that step.
	const FString Saved = GGameUserSettingsIni;
	// Only the last part of the path counts. An empty path falls back to the usual name, a name
	// without an extension gets .ini, and one with another extension, Mine.cfg, keeps it.
	const struct
	{
		const char* Path;
		const char* Name;
	} Files[] = {{"/game/Saved/Config/Windows/GameUserSettings.ini", "GameUserSettings.ini"}, {"", "GameUserSettings.ini"},
		{"/game/Saved/Config/Windows/UserSettings", "UserSettings.ini"}, {"Mine.cfg", "Mine.cfg"}};
	for (const auto& Case : Files)
	{
		GGameUserSettingsIni = Case.Path;
		EXPECT_EQ(Str(Notes::GetEngineSettingsFileName()), Case.Name) << Case.Path;
	}
	GGameUserSettingsIni = Saved;

	// Without a player there is no file to name, so the helper gives empty text and the sentence
	// speaks of the player's key file in general.
	EXPECT_TRUE(Notes::GetKeyFileName(nullptr).IsEmpty());
	EXPECT_EQ(Str(Notes::DescribeKeysSaved(nullptr)), "Saved by Enhanced Input in the player's key file.");
}

TEST_F(NorvaLabSettingsValueNotesTest, DescribeEffectAndSavedFollowTheirRulesInOrder)
{
	// Each row has one setting in one state, and the first rule that fits decides. What a change
	// still waits for comes first (Apply, a restart, the player's answer), and only then the kind
	// of binding. The second row proves it: a scalability group with a pending "Low" says that it
	// waits for Apply, not which group was set. A level such as Level7 is saved as its number,
	// sg.ShadowQuality=7, while Bogus yields no number and the line only credits the engine.
	const struct
	{
		const char* Why;
		EBinding Binding;
		ENorvaSettingApplyMode Mode;
		bool bConfirm;
		EAct Act;
		const char* Value; // described value text (empty: the one set, "Blue")
		const char* Effect;
		const char* Saved;
	} Cases[] = {
		{"pending, restart", EBinding::Own, ENorvaSettingApplyMode::RequiresRestart, false, EAct::Set, "",
			"Apply saves it, and it takes effect after a restart.", "Not saved yet: Apply saves it for the next start."},
		{"pending beats a scalability group", EBinding::Shadows, ENorvaSettingApplyMode::OnApply, false, EAct::Set, "Low", "It waits for Apply.",
			"Not saved yet: it waits for Apply."},
		{"applied, waits for the restart", EBinding::Own, ENorvaSettingApplyMode::RequiresRestart, false, EAct::SetAndApply, "",
			"It takes effect after a restart.", "Saved to NorvaSettings.ini: [NorvaSettings.Shared] Test.LabNotes.Case=Blue"},
		{"applied, awaiting the answer", EBinding::Engine, ENorvaSettingApplyMode::OnApply, true, EAct::SetAndApply, "",
			"It is in effect until the player keeps it, or it goes back.", "Not saved yet: it waits for the player to keep it."},
		{"a scalability group, saved with its level", EBinding::Shadows, ENorvaSettingApplyMode::Immediate, false, EAct::Nothing, "Level7",
			"Scalability group Case set to Level7.", "Saved to GameUserSettings.ini: [ScalabilityGroups] sg.ShadowQuality=7"},
		{"a scalability group whose value is no level", EBinding::Shadows, ENorvaSettingApplyMode::Immediate, false, EAct::Nothing, "Bogus",
			"Scalability group Case set to Bogus.", "Saved to GameUserSettings.ini by the engine."},
		{"an engine binding", EBinding::Engine, ENorvaSettingApplyMode::Immediate, false, EAct::Set, "",
			"Norva Settings set the engine's frame limit.", "Saved to NorvaSettings.ini: [NorvaSettings.Shared] Test.LabNotes.Case=Blue"},
		{"a binding of the game's own", EBinding::Own, ENorvaSettingApplyMode::Immediate, false, EAct::Set, "", "Its binding applied it.",
			"Saved to NorvaSettings.ini: [NorvaSettings.Shared] Test.LabNotes.Case=Blue"},
		{"a binding that keeps its value", EBinding::OwnSavedElsewhere, ENorvaSettingApplyMode::Immediate, false, EAct::Set, "",
			"Its binding applied it.", "Not saved by Norva Settings: its binding keeps the value."},
		{"Enhanced Input keys", EBinding::KeyBinding, ENorvaSettingApplyMode::Immediate, false, EAct::Nothing, "Blue", "Its binding applied it.",
			"Saved by Enhanced Input in the player's key file."},
		{"a control preset", EBinding::ControlPreset, ENorvaSettingApplyMode::Immediate, false, EAct::Nothing, "Blue", "Its binding applied it.",
			"Saved by Enhanced Input in the player's key file."},
		{"a stored binding", EBinding::Stored, ENorvaSettingApplyMode::Immediate, false, EAct::Set, "",
			"Nothing else changed: your code reads it with Get Setting Value or On Setting Changed.",
			"Saved to NorvaSettings.ini: [NorvaSettings.Shared] Test.LabNotes.Case=Blue"},
		{"no binding, at its default", EBinding::None, ENorvaSettingApplyMode::Immediate, false, EAct::Nothing, "Red",
			"Nothing else changed: your code reads it with Get Setting Value or On Setting Changed.",
			"Saved to NorvaSettings.ini: [NorvaSettings.Shared] leaves out Test.LabNotes.Case, which is at its default."},
	};
	for (const auto& Case : Cases)
	{
		// Each row gets a new collection and new models, so no value or pending change carries
		// over from the row before. The first pass discards what the test framework set up, and
		// the framework's own TearDown cleans up after the last row.
		TearDown();
		SetUp();
		UNorvaSettingChoice* Setting = AddChoice("Case", Case.Binding, Case.Mode);
		Setting->bNeedsConfirmation = Case.bConfirm;
		// Comes after the confirmation flag is set, so the models load the setting in its final
		// form.
		Start(Ini.Get());
		if (Case.Act != EAct::Nothing)
		{
			// Blue is not an option of a setting that takes its options from the scalability
			// binding, so that row sets its own value.
			ASSERT_TRUE(View->SetValue(Setting, Case.Binding == EBinding::Shadows ? FString(Case.Value) : FString("Blue"))) << Case.Why;
		}
		if (Case.Act == EAct::SetAndApply)
		{
			// Takes the change out of the pending state. What remains is the wait for a restart
			// or, with confirmation, the wait for the player to keep it.
			View->ApplySettings();
		}
		// The text is passed to the functions as it stands. Rows that set nothing can thus
		// describe Level7 or Bogus, values the model never held.
		const FString Value = *Case.Value ? FString(Case.Value) : FString("Blue");
		EXPECT_EQ(Str(Notes::DescribeEffect(*View, Setting, Value)), Case.Effect) << Case.Why << ": " << *Str(Notes::DescribeEffect(*View, Setting, Value));
		EXPECT_EQ(Str(Notes::DescribeSaved(*View, Setting, Value, SaveContext(Ini.Get(), Setting))), Case.Saved) << Case.Why;
	}
}

TEST_F(NorvaLabSettingsValueNotesTest, DescribeValueLeadsWithThePlayerOrEveryPlayer)
{
	UNorvaSettingChoice* SharedSetting = AddChoice("Marker", EBinding::Own);
	UNorvaSettingChoice* Mine = AddChoice("Crosshair", EBinding::Stored, ENorvaSettingApplyMode::OnApply, ENorvaSettingScope::PerPlayer);
	Start(Memory.Get());
	// A shared setting speaks of every player, so the player index 1 has no effect on the
	// sentence.
	EXPECT_EQ(Str(Notes::DescribeValue(*View, SharedSetting, "Blue", 1)), "Marker is Blue Colour for every player. Its binding applied it.");
	// The setting applies on Apply, so this change stays pending and gives both sentences below
	// their ending.
	ASSERT_TRUE(View->SetValue(Mine, "Blue"));
	EXPECT_EQ(Str(Notes::DescribeValue(*View, Mine, "Blue", 1)), "Player 2's Crosshair is Blue Colour. It waits for Apply.");
	// The same view gives Player 2 above and Player 1 here: the index only picks the name, and -1
	// again counts as the first player.
	EXPECT_EQ(Str(Notes::DescribeValue(*View, Mine, "Blue", -1)), "Player 1's Crosshair is Blue Colour. It waits for Apply.");
}

TEST_F(NorvaLabSettingsValueNotesTest, StoredValuesAndStorageEntriesByStorageClass)
{
	UNorvaSettingChoice* Setting = AddChoice("Stored", EBinding::Stored);
	UNorvaSettingChoice* Mine = AddChoice("Mine", EBinding::Stored, ENorvaSettingApplyMode::Immediate, ENorvaSettingScope::PerPlayer);
	Start(Ini.Get());

	// A storage alone is not enough. Without a key there is no section to name, and the answer is
	// the same as with no storage at all.
	FNorvaLabSettingsSaveContext NoKey;
	NoKey.Storage = Ini.Get();
	EXPECT_EQ(Str(Notes::DescribeStoredValue(*View, Setting, "Blue", NoKey)), "Not saved: Norva Settings has no storage here.");
	EXPECT_EQ(Str(Notes::DescribeStoredValue(*View, Setting, "Blue", SaveContext(Ini.Get(), Setting))),
		"Saved to NorvaSettings.ini: [NorvaSettings.Shared] Test.LabNotes.Stored=Blue");
	EXPECT_EQ(Str(Notes::DescribeStoredValue(*View, Mine, "Blue", SaveContext(Ini.Get(), Mine))),
		"Saved to NorvaSettings.ini: [NorvaSettings.Player.0] Test.LabNotes.Mine=Blue") << "the player's section";
	// The comparison with the default ignores letter case: "red" counts as the default Red, so the
	// file has no entry for it.
	EXPECT_EQ(Str(Notes::DescribeStoredValue(*View, Setting, "red", SaveContext(Ini.Get(), Setting))),
		"Saved to NorvaSettings.ini: [NorvaSettings.Shared] leaves out Test.LabNotes.Stored, which is at its default.");
	EXPECT_EQ(Str(Notes::DescribeStoredValue(*View, Setting, "Red", SaveContext(Memory.Get(), Setting))),
		"Not saved: the storage in use keeps values in memory only.") << "only the file leaves defaults out";
	// Any other storage is called by its class name without the U prefix. The key is written
	// plainly, Shared, without the brackets and the NorvaSettings part that the ini file's section
	// has.
	EXPECT_EQ(Str(Notes::DescribeStoredValue(*View, Setting, "Blue", SaveContext(Cloud.Get(), Setting))),
		"Saved through NorvaLabSettingsTestCloudStorage: Shared Test.LabNotes.Stored=Blue");
	EXPECT_EQ(Str(Notes::DescribeStoredValue(*View, Setting, "Blue", SaveContext(nullptr, Setting))),
		"Not saved: Norva Settings has no storage here.");

	// Keys that belong to no setting: player 1's meta entry, and a profile's unconfirmed values.
	// ToMeta and ToUnconfirmed return the changed key, so the result is assigned back.
	FNorvaSettingsStorageKey Meta;
	Meta.bPerPlayer = true;
	Meta.PlayerIndex = 1;
	Meta = Meta.ToMeta();
	FNorvaSettingsStorageKey Profile;
	Profile.ProfileName = "Quiet";
	Profile = Profile.ToUnconfirmed();
	const struct
	{
		UNorvaSettingsStorage* Storage;
		// A reference, so the rows read the two keys above, which have to live as long as the
		// table.
		const FNorvaSettingsStorageKey& Key;
		const char* Expected;
	} Entries[] = {
		{nullptr, Meta, "Not saved: Norva Settings has no storage here."},
		{Ini.Get(), Meta, "Saved to NorvaSettings.ini: [NorvaSettings.Player.1.Meta] Profile=Quiet"},
		{Memory.Get(), Meta, "Not saved: the storage in use keeps values in memory only."},
		{Cloud.Get(), Meta, "Saved through NorvaLabSettingsTestCloudStorage: Player.1.Meta Profile=Quiet"},
		{Cloud.Get(), Profile, "Saved through NorvaLabSettingsTestCloudStorage: Profile.Quiet.Unconfirmed Profile=Quiet"},
	};
	for (const auto& Case : Entries)
	{
		// Takes the entry's name and value as plain text, so it can describe an entry that is not
		// a setting. It compares with no default.
		EXPECT_EQ(Str(Notes::DescribeStorage(Case.Storage, Case.Key, "Profile", "Quiet")), Case.Expected);
	}
}

// Who keeps the value is asked before which storage there is, so the scalability row answers with
// the engine although its storage is null. For a stored setting the order is no storage, memory
// only, at its default, loaded.
TEST_F(NorvaLabSettingsValueNotesTest, DescribeLoadedFollowsItsRulesInOrder)
{
	UNorvaSettingChoice* Shadows = AddChoice("Shadows", EBinding::Shadows);
	UNorvaSettingChoice* Keys = AddChoice("Keys", EBinding::KeyBinding);
	UNorvaSettingChoice* Kept = AddChoice("Kept", EBinding::OwnSavedElsewhere);
	UNorvaSettingChoice* Stored = AddChoice("Stored", EBinding::Stored);
	Start(Ini.Get());
	const struct
	{
		const UNorvaSetting* Setting;
		UNorvaSettingsStorage* Storage;
		// Nothing is set in this test. The passed text alone decides between the default, Red, and
		// a value that must have been loaded, Blue.
		const char* Value;
		const char* Expected;
	} Cases[] = {
		{Shadows, nullptr, "High", "Loaded by the engine from GameUserSettings.ini."},
		{Keys, Ini.Get(), "Blue", "Loaded by Enhanced Input from the player's key file."},
		{Kept, Ini.Get(), "Blue", "Not loaded by Norva Settings: its binding keeps the value."},
		{Stored, nullptr, "Blue", "Not loaded: Norva Settings has no storage here."},
		{Stored, Memory.Get(), "Red", "Not loaded: the storage in use keeps values in memory only, so each start begins at the defaults."},
		{Stored, Ini.Get(), "Red", "Not in NorvaSettings.ini: at its default, which the collection gives at start."},
		{Stored, Ini.Get(), "Blue", "Loaded from NorvaSettings.ini at start, before the first map."},
		{Stored, Cloud.Get(), "Red", "Not in NorvaLabSettingsTestCloudStorage: at its default, which the collection gives at start."},
		{Stored, Cloud.Get(), "Blue", "Loaded through NorvaLabSettingsTestCloudStorage at start, before the first map."},
	};
	for (const auto& Case : Cases)
	{
		// The key stays null. DescribeStoredValue would answer "no storage" to that, but a loaded
		// line names no section and so does not need one.
		FNorvaLabSettingsSaveContext Context;
		Context.Storage = Case.Storage;
		EXPECT_EQ(Str(Notes::DescribeLoaded(*View, Case.Setting, Case.Value, Context)), Case.Expected) << "no key needed";
	}
}

TEST_F(NorvaLabSettingsValueNotesTest, TheFirstOfSeveralSavedSettingsCountsTheOthers)
{
	UNorvaSettingChoice* First = AddChoice("First", EBinding::Stored);
	UNorvaSettingChoice* Second = AddChoice("Second", EBinding::Stored);
	UNorvaSettingChoice* Third = AddChoice("Third", EBinding::Stored);
	Start(Memory.Get());
	FNorvaLabSettingsNoteContext Context;
	Context.Storage = Memory.Get();
	// Three settings give the first one's sentence and "2 more", the number of the others. A
	// single setting keeps its full stop and has no count, and an empty list gives empty text.
	EXPECT_EQ(Str(Notes::DescribeSavedFirstAndMore(*View, {First, Second, Third}, Context)),
		"Not saved: the storage in use keeps values in memory only and 2 more") << "the full stop goes before the count";
	EXPECT_EQ(Str(Notes::DescribeSavedFirstAndMore(*View, {First}, Context)), "Not saved: the storage in use keeps values in memory only.");
	EXPECT_TRUE(Notes::DescribeSavedFirstAndMore(*View, {}, Context).IsEmpty());

	// Without this change First would be at Red, and the ini sentence below would say that the
	// section leaves it out.
	ASSERT_TRUE(View->SetValue(First, "Blue"));
	// The models still run over the memory storage; the context alone decides which storage is
	// named. It is given no key, so the section must come from the setting's own model in the
	// view.
	Context.Storage = Ini.Get();
	EXPECT_EQ(Str(Notes::DescribeSavedFirstAndMore(*View, {First, Third}, Context)),
		"Saved to NorvaSettings.ini: [NorvaSettings.Shared] Test.LabNotes.First=Blue and 1 more") << "the first one's current value";
}

TEST_F(NorvaLabSettingsValueNotesTest, ScopeLinesAndDefinitionLines)
{
	UNorvaSettingChoice* Choice = AddChoice("Choice", EBinding::Stored, ENorvaSettingApplyMode::OnApply, ENorvaSettingScope::PerPlayer);
	Choice->Description = INVTEXT("The colour of the marks.");
	// Made by hand because AddChoice only makes choices. It has no binding and no options, the two
	// cases where the definition lines differ.
	UNorvaSettingToggle* Toggle = NewObject<UNorvaSettingToggle>(Collection.Get());
	Toggle->Tag = Tag("Test.LabNotes.Toggle");
	Toggle->DisplayName = INVTEXT("Hints");
	Toggle->ApplyMode = ENorvaSettingApplyMode::RequiresRestart;
	Toggle->SetBinding(nullptr);
	Collection->Categories[0].Settings.Add(Toggle);
	Start(Memory.Get());

	EXPECT_EQ(Str(Notes::GetScopeLine(Choice)), "Per player \u00B7 on Apply");
	EXPECT_EQ(Str(Notes::GetScopeLine(Toggle)), "Shared \u00B7 after a restart");
	// The line is read from the setting at each call, so a change after Start shows at once. The
	// mode is put back because the definition lines below expect the restart.
	Toggle->ApplyMode = ENorvaSettingApplyMode::Immediate;
	EXPECT_EQ(Str(Notes::GetScopeLine(Toggle)), "Shared \u00B7 at once");
	Toggle->ApplyMode = ENorvaSettingApplyMode::RequiresRestart;

	// Flattens each line into "label=value" with marks for its two flags, so that one string
	// comparison covers text, font and place.
	const auto Lines = [this](const UNorvaSetting* Setting) {
		TArray<FNorvaLabNoteLine> Out;
		// One empty line goes in first. It must still be there as "=" at index 0, which shows that
		// the function appends and does not clear the array.
		Out.Add(FNorvaLabNoteLine());
		Notes::AddDefinitionLines(*View, Setting, Out);
		TArray<FString> Text;
		for (const FNorvaLabNoteLine& Line : Out)
		{
			Text.Add(FString::Printf(TEXT("%s=%s%s%s"), *Line.Label.ToString(), *Line.Value.ToString(), Line.bMono ? TEXT(" (mono)") : TEXT(""),
				Line.bPanelScreenOnly ? TEXT(" (panel)") : TEXT("")));
		}
		return Text;
	};
	const TArray<FString> ChoiceLines = Lines(Choice);
	ASSERT_EQ(ChoiceLines.Num(), 11) << "appended after what was there";
	EXPECT_EQ(ChoiceLines[0], "=");
	EXPECT_EQ(ChoiceLines[1], "Tag=Test.LabNotes.Choice (mono)");
	EXPECT_EQ(ChoiceLines[2], "Name=Choice (panel)");
	EXPECT_EQ(ChoiceLines[3], "Description=The colour of the marks. (panel)");
	EXPECT_EQ(ChoiceLines[4], "Kind=" + Choice->GetKindName().ToString());
	EXPECT_EQ(ChoiceLines[5], "Options=Red Colour, Blue Colour");
	EXPECT_EQ(ChoiceLines[6], "Default=Red Colour");
	EXPECT_EQ(ChoiceLines[7], "Scope=Per player");
	EXPECT_EQ(ChoiceLines[8], "Apply Mode=On Apply");
	EXPECT_EQ(ChoiceLines[9], "Binding=UNorvaSettingStoredBinding (mono)");
	// Only the U prefix and the monospaced mark are checked, so another row class does not break
	// the test.
	EXPECT_TRUE(ChoiceLines[10].StartsWith("Row Class=U")) << *ChoiceLines[10];
	EXPECT_TRUE(ChoiceLines[10].EndsWith(" (mono)")) << *ChoiceLines[10];

	const TArray<FString> ToggleLines = Lines(Toggle);
	// One line fewer than the choice's 11, so from index 5 on the toggle's lines stand one place
	// earlier than the choice's.
	ASSERT_EQ(ToggleLines.Num(), 10) << "no Options line without options";
	// A toggle with no default of its own starts at false. The expected wording is taken from the
	// setting itself, so the test does not fix it.
	EXPECT_EQ(ToggleLines[5], "Default=" + Toggle->GetValueDisplayText("false", {}).ToString());
	EXPECT_EQ(ToggleLines[6], "Scope=Shared");
	EXPECT_EQ(ToggleLines[7], "Apply Mode=After a restart");
	EXPECT_EQ(ToggleLines[8], "Binding=none") << "not monospaced without a binding";
}

TEST(NorvaLabSettingsValueNotesKeys, TheKeyFileIsThePlayersEnhancedInputSlot)
{
	// Engine state is global to the test program, so it is reset before this test and again at its
	// end.
	EngineTestState::Reset();
	// The config names the settings plugin's player input class. It has to be in place before the
	// loop starts the engine.
	FScopedTestProject Project(TArray<TPair<FString, FString>>{{"Project/Config/DefaultInput.ini",
		"[/Script/Engine.InputSettings]\n"
		"DefaultPlayerInputClass=/Script/NorvaSettings.NorvaSettingsPlayerInput\n"}});
	FEngineLoop Loop;
	ASSERT_TRUE(Loop.Init());
	// The key file belongs to a local player, so this test needs a started game instance and does
	// without the fixture.
	const ULocalPlayer* Player = Loop.GetGameInstance()->GetFirstGamePlayer();
	ASSERT_TRUE(Player);
	EXPECT_EQ(Str(Notes::GetKeyFileName(Player)), "EnhancedInputUserSettings.sav");
	// With a player the sentence ends in the file's name and has no full stop, unlike the general
	// one used without a player.
	EXPECT_EQ(Str(Notes::DescribeKeysSaved(Player)), "Saved by Enhanced Input: EnhancedInputUserSettings.sav");
	// The loop exits before the reset, so the engine shuts down while its state is still there.
	Loop.Exit();
	EngineTestState::Reset();
}
