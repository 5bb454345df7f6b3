// The settings product: the fill of the framework's empty project defaults,
// the module's start inside and outside commandlets, the identity and content
// the showcase asks for, the Settings entry and its recorded call, and the
// hand-off of the first launch to the framework.

#include "NorvaLabSettingsCardSource.h"
#include "Marker/NorvaLabSettingsMarker.h"
#include "NorvaLabSettingsProduct.h"
#include "Tester/NorvaLabSettingsStickPanel.h"
#include "Marker/NorvaLabSettingsSwatchRow.h"
#include "NorvaLabSettingsTestTypes.h"

#include "CoreGlobals.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Engine/CodeMap.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "EngineLoop.h"
#include "Events/NorvaLabEventSubsystem.h"
#include "FirstLaunch/NorvaSettingsFirstLaunchSubsystem.h"
#include "Footsteps/NorvaLabFootstepSet.h"
#include "Framework/Application/SlateApplication.h"
#include "GameWindowFacts.h"
#include "Game/NorvaLabGameSettings.h"
#include "InputAction.h"
#include "Input/NorvaSettingsHoldOrToggle.h"
#include "Input/NorvaSettingsInputModifiers.h"
#include "InputMappingContext.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "Modules/ModuleManager.h"
#include "NorvaSettingsUIProjectSettings.h"
#include "NorvaSettingsUISubsystem.h"
#include "PhysicalMaterials/PhysicalMaterial.h"
#include "Sound/SoundBase.h"
#include "Products/NorvaLabProductSubsystem.h"
#include "Screen/NorvaSettingsScreen.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/Internal/SoftObject.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
// An FString copy of the path constant, so the tests can compare it with a soft pointer's ToString
// and also pass it to LoadAsset.
const FString Collection = NorvaLabSettings::CollectionPath;

// The key of the marker's entry in RowClasses. Storing the game's own row and looking up the
// result both go through it, so the two sides cannot drift apart.
TSoftClassPtr<UNorvaSetting> MarkerKey() { return TSoftClassPtr<UNorvaSetting>(UNorvaLabSettingsMarkerSetting::StaticClass()); }
} // namespace

// Runs FillProjectDefaults on one table row at a time. The collection is the switch: when the
// project has one, nothing may change; when it has none, the collection, profiles, policy and
// marker row are each filled where they are still empty.
TEST(NorvaLabSettingsProduct, FillsOnlyWhatAProjectWithoutCollectionLeftEmpty)
{
	// What RowClasses holds before the fill: nothing, an entry for another setting class, or the
	// game's own entry under the marker's key.
	enum class ERow : uint8
	{
		None,
		Other,
		OwnForMarker
	};
	// One starting state of the two settings objects. The expected result is worked out from these
	// same flags further down, so a new case needs no expectation of its own.
	struct FCase
	{
		const char* Name;
		bool bCollectionSet;
		bool bProfiles;
		bool bPolicySet;
		ERow Row;
	};
	// Cases without a collection expect filled values, those with one expect their input back. The
	// sixth row matters most: policy and rows are empty there too, yet they must stay empty
	// because the collection is set.
	const FCase Cases[] = {
		{"empty project", false, false, false, ERow::None},
		{"profiles already on", false, true, false, ERow::None},
		{"policy of the game's own stays", false, false, true, ERow::None},
		{"foreign row entry stays beside the swatch row", false, false, false, ERow::Other},
		{"the game's own row for the marker stays", false, true, true, ERow::OwnForMarker},
		{"own collection: nothing touched, empty policy and rows included", true, false, false, ERow::None},
		{"own collection with everything set", true, true, true, ERow::OwnForMarker},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Fresh objects for each case, so no fill leaks into the next one, and strong pointers so
		// garbage collection cannot take them during the case.
		TStrongObjectPtr<UNorvaSettingsProjectSettings> Settings(NewObject<UNorvaSettingsProjectSettings>());
		TStrongObjectPtr<UNorvaSettingsUIProjectSettings> UISettings(NewObject<UNorvaSettingsUIProjectSettings>());
		const FString GameCollection = TEXT("/Game/Settings/GameCollection.GameCollection");
		Settings->Collection = Case.bCollectionSet ? TSoftObjectPtr<UNorvaSettingsCollection>(FSoftObjectPath(GameCollection))
												   : TSoftObjectPtr<UNorvaSettingsCollection>();
		Settings->bEnableProfiles = Case.bProfiles;
		Settings->ServerPolicyClass = Case.bPolicySet ? TSoftClassPtr<UNorvaSettingsServerPolicy>(UNorvaLabSettingsTestGamePolicy::StaticClass())
													  : TSoftClassPtr<UNorvaSettingsServerPolicy>();
		// A plain choice row plays the game's own widget. It differs from the swatch row, so the
		// check below can tell a kept entry from a replaced one.
		const TSoftClassPtr<UUserWidget> GameRow(UNorvaSettingsChoiceRow::StaticClass());
		if (Case.Row == ERow::Other)
		{
			UISettings->RowClasses.Add(TSoftClassPtr<UNorvaSetting>(UNorvaSettingChoice::StaticClass()), GameRow);
		}
		else if (Case.Row == ERow::OwnForMarker)
		{
			UISettings->RowClasses.Add(MarkerKey(), GameRow);
		}

		NorvaLabSettings::FillProjectDefaults(*Settings, *UISettings);

		// With a collection set, each value must equal what the case put in. The row count is 0 or
		// 1 as it started; a swatch row added by mistake would make it 1 or 2.
		if (Case.bCollectionSet)
		{
			EXPECT_EQ(Settings->Collection.ToString(), GameCollection);
			EXPECT_EQ(Settings->bEnableProfiles, Case.bProfiles);
			EXPECT_EQ(Settings->ServerPolicyClass.IsNull(), !Case.bPolicySet);
			EXPECT_EQ(UISettings->RowClasses.Num(), Case.Row == ERow::None ? 0 : 1);
			continue;
		}
		EXPECT_EQ(Settings->Collection.ToString(), Collection);
		// Expected true whatever the case started with: a project without a collection gets
		// profiles switched on, and one that had them on keeps them.
		EXPECT_TRUE(Settings->bEnableProfiles);
		EXPECT_EQ(Settings->ServerPolicyClass.ToString(),
			TSoftClassPtr<UNorvaSettingsServerPolicy>(Case.bPolicySet ? UNorvaLabSettingsTestGamePolicy::StaticClass()
																	  : UNorvaLabSettingsServerPolicy::StaticClass())
				.ToString());
		// Find returns null when the key is absent, so the assert has to stand before the
		// dereference.
		const TSoftClassPtr<UUserWidget>* MarkerRow = UISettings->RowClasses.Find(MarkerKey());
		ASSERT_NE(MarkerRow, nullptr);
		EXPECT_EQ(MarkerRow->ToString(), (Case.Row == ERow::OwnForMarker ? GameRow : TSoftClassPtr<UUserWidget>(UNorvaLabSettingsSwatchRow::StaticClass()))
											 .ToString());
		// An entry for another class plus the added swatch row makes 2. Otherwise it is 1: either
		// the swatch row was added to an empty map, or the game's entry already held the key and
		// nothing was added.
		EXPECT_EQ(UISettings->RowClasses.Num(), Case.Row == ERow::Other ? 2 : 1);
	}
}

// Loads the module twice, first as a commandlet and then as a game. Registration must happen both
// times, while the project defaults may change in the second pass alone.
TEST(NorvaLabSettingsProduct, ModuleStartRegistersAndFillsDefaultsOnlyOutsideCommandlets)
{
	FNorvaLabSettingsScopedDefaults Defaults;
	FModuleManager& Modules = FModuleManager::Get();
	for (const bool bCommandlet : {true, false})
	{
		SCOPED_TRACE(bCommandlet ? "commandlet" : "game");
		// Emptied at the start of each pass, because the fill leaves a project with a collection
		// alone: a leftover value would hide whether this start wrote anything.
		Defaults.Settings->Collection.Reset();
		Defaults.Settings->bEnableProfiles = false;
		Defaults.Settings->ServerPolicyClass.Reset();
		Defaults.UISettings->RowClasses.Empty();
		// A module that is already loaded does not start again on LoadModule, so it is unloaded
		// first to make the start below a real one.
		Modules.UnloadModule("NorvaLabSettings");
		// Has to be set before the load, since the module's start is what must see it.
		NorvaCore::SetRunningCommandlet(bCommandlet);
		ASSERT_NE(Modules.LoadModule("NorvaLabSettings"), nullptr);
		NorvaCore::SetRunningCommandlet(false);

		EXPECT_TRUE(NorvaLab::GetRegisteredProducts().Contains(TSubclassOf<UNorvaLabProduct>(UNorvaLabSettingsProduct::StaticClass())));
		EXPECT_TRUE(NorvaLabSettings::GetMarkerColourTag().IsValid());
		// Null is expected exactly when bCommandlet is true, so the flag itself is the expected
		// value. The profiles check is the reverse: false in the commandlet pass, true in the game
		// pass.
		EXPECT_EQ(Defaults.Settings->Collection.IsNull(), bCommandlet);
		EXPECT_EQ(Defaults.Settings->bEnableProfiles, !bCommandlet);
		EXPECT_EQ(Defaults.Settings->ServerPolicyClass.IsNull(), bCommandlet);
		EXPECT_EQ(Defaults.UISettings->RowClasses.Num(), bCommandlet ? 0 : 1);

		EXPECT_TRUE(Modules.UnloadModule("NorvaLabSettings"));
		// The unload has to take the product out of the list again, otherwise the second pass
		// would find the first pass's registration and prove nothing.
		EXPECT_FALSE(NorvaLab::GetRegisteredProducts().Contains(TSubclassOf<UNorvaLabProduct>(UNorvaLabSettingsProduct::StaticClass())));
	}
}

// Asks the product directly, without an engine loop. Asset paths are compared as text here;
// whether they lead to real content is left to the tests that load them.
TEST(NorvaLabSettingsProduct, AnswersWithItsIdentityEntryContentAndClasses)
{
	TStrongObjectPtr<UNorvaLabSettingsProduct> Product(NewObject<UNorvaLabSettingsProduct>());
	EXPECT_EQ(Product->GetProductId(), FName("NorvaSettings"));
	EXPECT_EQ(Product->GetDisplayName().ToString(), "Norva Settings");
	EXPECT_EQ(Product->GetPitch().ToString(), "Game settings and menus for every player and device.");
	EXPECT_EQ(Product->GetCategory(), FName("Interface"));

	TArray<FNorvaLabProductEntry> Entries;
	// One blank entry goes in first to stand for another product's. The count of 2 then shows that
	// the product appended, and its own entry sits at index 1.
	Entries.AddDefaulted();
	Product->AddMenuEntries(Entries);
	ASSERT_EQ(Entries.Num(), 2) << "appends, never clears";
	EXPECT_EQ(Entries[1].Id, FName("Settings"));
	EXPECT_EQ(Entries[1].Label.ToString(), "Settings");
	EXPECT_TRUE(Entries[1].bMainMenu);
	EXPECT_TRUE(Entries[1].bPauseMenu);

	EXPECT_EQ(Product->GetCardSourceClass().Get(), UNorvaLabSettingsCardSource::StaticClass());
	EXPECT_EQ(Product->GetTesterPanelClass().Get(), UNorvaLabSettingsStickPanel::StaticClass());
	EXPECT_EQ(Product->GetBackdrop().ToString(), "/NorvaLabSettings/Backdrop/Waterfront.Waterfront");
	EXPECT_EQ(Product->GetFootstepSet().ToString(),
		"/NorvaLabSettings/Audio/Footsteps/DA_NorvaLabSettings_Footsteps.DA_NorvaLabSettings_Footsteps");
	TArray<TSoftObjectPtr<UInputMappingContext>> Contexts;
	Product->AddInputContexts(Contexts);
	ASSERT_EQ(Contexts.Num(), 1);
	EXPECT_EQ(Contexts[0].ToString(), "/NorvaLabSettings/Input/IMC_NorvaLabSettings.IMC_NorvaLabSettings");
}

// Loads the collection and the input context and checks what other code relies on in them. The
// context is compared mapping by mapping with the on-foot one, allowing just the additions for
// Look and Sprint.
TEST(NorvaLabSettingsProduct, ContentLoadsFromItsPaths)
{
	UNorvaSettingsCollection* Loaded = Cast<UNorvaSettingsCollection>(FAssetStore::Get().LoadAsset(*Collection));
	ASSERT_NE(Loaded, nullptr);
	// The built-in library's settings, with the showcase's own marker colour in Gameplay.
	EXPECT_NE(Loaded->FindSetting(NorvaSettingsTags::Graphics_Shadows), nullptr);
	const UNorvaSetting* Marker = Loaded->FindSetting(NorvaLabSettings::GetMarkerColourTag());
	ASSERT_NE(Marker, nullptr);
	EXPECT_TRUE(Marker->IsA<UNorvaLabSettingsMarkerSetting>());
	// The marker's place is checked by comparing category indices, so reordering the categories in
	// the asset does not break the test.
	EXPECT_EQ(Loaded->FindCategoryIndexOfSetting(Marker), Loaded->FindCategoryIndex(NorvaSettingsTags::Category_Gameplay));
	// The server checks the field of view in networked play (its policy caps it), so the setting is shared with it.
	const UNorvaSetting* FieldOfView = Loaded->FindSetting(NorvaSettingsTags::Gameplay_FieldOfView);
	ASSERT_NE(FieldOfView, nullptr);
	EXPECT_EQ(FieldOfView->NetworkShare, ENorvaSettingNetworkShare::Server);
	EXPECT_TRUE(FieldOfView->IsNetworkShared());
	// Read from the class defaults and not from the loaded collection: these are the options a
	// newly made marker setting starts with.
	const UNorvaLabSettingsMarkerSetting* Defaults = GetDefault<UNorvaLabSettingsMarkerSetting>();
	ASSERT_EQ(Defaults->Options.Num(), 3);
	EXPECT_EQ(Defaults->Options[0].Id, FName("Orange"));
	EXPECT_EQ(Defaults->Options[2].DisplayName.ToString(), "Cyan");
	EXPECT_EQ(Defaults->DefaultOption, FName("Orange"));

	// The showcase leaves its own context out once a product names one: this one carries the character's keys.
	const UInputMappingContext* Context =
		Cast<UInputMappingContext>(FAssetStore::Get().LoadAsset("/NorvaLabSettings/Input/IMC_NorvaLabSettings.IMC_NorvaLabSettings"));
	ASSERT_NE(Context, nullptr);
	const UNorvaLabGameSettings* Game = UNorvaLabGameSettings::Get();
	const UInputMappingContext* OnFoot = Game->DefaultContext.LoadSynchronous();
	ASSERT_NE(OnFoot, nullptr);
	// Equal counts are asserted first because the loop pairs the two lists by index. The order of
	// mappings therefore counts too: the same keys in another order would fail.
	ASSERT_EQ(Context->GetMappings().Num(), OnFoot->GetMappings().Num());
	TArray<FString> Mappable;
	for (int32 Index = 0; Index < Context->GetMappings().Num(); ++Index)
	{
		const FEnhancedActionKeyMapping& Mapping = Context->GetMappings()[Index];
		EXPECT_EQ(Mapping.Action, OnFoot->GetMappings()[Index].Action);
		EXPECT_EQ(Mapping.Key, OnFoot->GetMappings()[Index].Key);
		// The on-foot modifiers, then the framework's sensitivity and invert on Look; its hold-or-toggle trigger on Sprint.
		const FEnhancedActionKeyMapping& Own = OnFoot->GetMappings()[Index];
		const bool bLook = Mapping.Action == Game->LookAction.Get();
		// Added modifiers come after the on-foot ones. If a Look mapping has 1 modifier on foot,
		// it needs 3 here, with sensitivity at index 1 and invert at index 2; a mapping for
		// another action needs the same number as on foot.
		ASSERT_EQ(Mapping.Modifiers.Num(), Own.Modifiers.Num() + (bLook ? 2 : 0)) << *Mapping.Key.ToString();
		if (bLook)
		{
			// The on-foot count is also the index of the first added modifier, which the size
			// assert above has shown to exist.
			const UNorvaSettingsSensitivityModifier* Sensitivity = Cast<UNorvaSettingsSensitivityModifier>(Mapping.Modifiers[Own.Modifiers.Num()]);
			ASSERT_NE(Sensitivity, nullptr);
			// The setting follows the device of the key: a gamepad key reads the gamepad
			// sensitivity, any other key the mouse sensitivity.
			EXPECT_EQ(Sensitivity->SettingTag,
				Mapping.Key.IsGamepadKey() ? NorvaSettingsTags::Controls_GamepadSensitivity : NorvaSettingsTags::Controls_MouseSensitivity);
			EXPECT_TRUE(Mapping.Modifiers.Last()->IsA<UNorvaSettingsInvertModifier>());
		}
		const bool bSprint = Mapping.Action == Game->SprintAction.Get();
		// The same scheme for triggers: one more than on foot for Sprint, placed last, and no
		// difference for other actions.
		ASSERT_EQ(Mapping.Triggers.Num(), Own.Triggers.Num() + (bSprint ? 1 : 0));
		if (bSprint)
		{
			const UNorvaSettingsHoldOrToggleTrigger* Trigger = Cast<UNorvaSettingsHoldOrToggleTrigger>(Mapping.Triggers.Last());
			ASSERT_NE(Trigger, nullptr);
			EXPECT_EQ(Trigger->SettingTag, NorvaSettingsTags::Controls_SprintMode);
		}
		if (Mapping.IsPlayerMappable())
		{
			// Collected as "name key" in mapping order, so the comparison after the loop checks
			// which keys can be rebound, under which name and in which order.
			Mappable.Add(Mapping.GetMappingName().ToString() + " " + Mapping.Key.ToString());
		}
	}
	// One key of each kind per name, so both rows can be rebound; Left Ctrl stays a fixed second Crouch key.
	EXPECT_EQ(Mappable, (TArray<FString>{"NorvaLab_Jump SpaceBar", "NorvaLab_Jump Gamepad_FaceButton_Bottom", "NorvaLab_Crouch C",
							"NorvaLab_Crouch Gamepad_FaceButton_Right"}));
	// The backdrop is a level, so it is checked as a map package and not loaded through the asset
	// store like the others.
	EXPECT_TRUE(NorvaMaps::IsMapPackage("/NorvaLabSettings/Backdrop/Waterfront.Waterfront"));
}

TEST(NorvaLabSettingsProduct, TheFootstepSetLoadsWithStepsOfItsOwnForEachFloorSurface)
{
	TStrongObjectPtr<UNorvaLabSettingsProduct> Product(NewObject<UNorvaLabSettingsProduct>());
	const UNorvaLabFootstepSet* Set = Cast<UNorvaLabFootstepSet>(FSoftObjectPath(Product->GetFootstepSet().ToString()).TryLoad());
	ASSERT_NE(Set, nullptr) << "the showcase reports a set that does not load and plays no steps";
	// The product's answer and the path constant must lead to the same object, which comparing
	// pointers shows more strictly than comparing text.
	EXPECT_EQ(Cast<UNorvaLabFootstepSet>(FSoftObjectPath(NorvaLabSettings::FootstepSetPath).TryLoad()), Set) << "one asset";

	const UPhysicalMaterial* Stone = Cast<UPhysicalMaterial>(FSoftObjectPath(NorvaLabSettings::StoneSurfacePath).TryLoad());
	const UPhysicalMaterial* Wood = Cast<UPhysicalMaterial>(FSoftObjectPath(NorvaLabSettings::WoodSurfacePath).TryLoad());
	// Without this, two materials that failed to load would be null and could match empty surface
	// entries below.
	ASSERT_TRUE(Stone && Wood);
	ASSERT_EQ(Set->Surfaces.Num(), 2);
	EXPECT_EQ(Set->Surfaces[0].Name, FName("Stone"));
	EXPECT_EQ(Set->Surfaces[0].PhysicalMaterial.Get(), Stone);
	EXPECT_EQ(Set->Surfaces[1].Name, FName("Wood"));
	EXPECT_EQ(Set->Surfaces[1].PhysicalMaterial.Get(), Wood);
	// The fallback names no material: it is not tied to one floor as the two surfaces are.
	EXPECT_EQ(Set->Fallback.PhysicalMaterial.Get(), nullptr);

	// Every surface, the fallback too, has more sounds than the set skips as recent picks, none shared.
	TArray<const USoundBase*> Seen;
	// Seen is kept across all three surfaces, so a sound used twice fails at its second use,
	// whether within one surface or between two.
	for (const FNorvaLabFootstepSurface* Surface : {&Set->Surfaces[0], &Set->Surfaces[1], &Set->Fallback})
	{
		// Strictly more, so a pick is left after skipping: with 2 recent sounds to skip, a surface
		// needs at least 3.
		EXPECT_GT(Surface->Steps.Num(), Set->RecentToSkip) << Surface->Name.ToString();
		for (const TObjectPtr<USoundBase>& Step : Surface->Steps)
		{
			ASSERT_NE(Step.Get(), nullptr) << Surface->Name.ToString();
			EXPECT_FALSE(Seen.Contains(Step.Get())) << Step->GetName();
			Seen.Add(Step.Get());
		}
	}
}

/** A running engine with Slate, the settings screens and one local player, in a project of its own. */
class NorvaLabSettingsProductGameTest : public ::testing::Test
{
protected:
	// Project and defaults are put in place before the engine starts, and Slate before the loop,
	// so that start-up already finds them. A failed assert here skips the test body, but TearDown
	// still runs.
	void SetUp() override
	{
		EngineTestState::Reset();
		Project = MakeUnique<FScopedTestProject>();
		Defaults = MakeUnique<FNorvaLabSettingsScopedDefaults>();
		// Off while the engine starts, so no setup is due on its own. Tests that need one switch
		// the mode to Manual later.
		Defaults->Settings->FirstLaunchMode = ENorvaSettingsFirstLaunchMode::Off;
		FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(1280.0, 720.0));
		FSlateApplication::Create();
		// The screens' module starts where this program links it; its hooks are not needed here.
		if (FModuleManager::Get().ModuleExists(TEXT("NorvaSettingsUI")))
		{
			FModuleManager::Get().LoadModule("NorvaSettingsUI");
		}
		ASSERT_TRUE(Loop.Init());
		Player = Loop.GetGameInstance()->GetFirstGamePlayer();
		ASSERT_NE(Player, nullptr);
		// The game instance is the product's outer, and the strong pointer keeps the product alive
		// through collections while a test runs.
		Product.Reset(NewObject<UNorvaLabSettingsProduct>(Loop.GetGameInstance()));
	}
	// Undoes SetUp backwards. The product goes before the loop exits because its outer is the game
	// instance, and the defaults and project stay until the engine has stopped.
	void TearDown() override
	{
		Product.Reset();
		Loop.Exit();
		FModuleManager::Get().UnloadModule("NorvaSettingsUI");
		// SetUp may have ended early, so Slate is shut down only if it is there.
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Shutdown();
		}
		Defaults.Reset();
		Project.Reset();
		EngineTestState::Reset();
	}

	TUniquePtr<FScopedTestProject> Project;
	// Also the handle through which a test changes the first-launch mode while the engine runs.
	TUniquePtr<FNorvaLabSettingsScopedDefaults> Defaults;
	FEngineLoop Loop;
	// Not owned: it comes from the game instance and is good only between the loop's Init and
	// Exit.
	ULocalPlayer* Player = nullptr;
	TStrongObjectPtr<UNorvaLabSettingsProduct> Product;
};

TEST_F(NorvaLabSettingsProductGameTest, TheSettingsEntryOpensTheScreenAndRecordsTheCall)
{
	UNorvaSettingsUISubsystem* UI = UNorvaSettingsUISubsystem::Get(Player);
	UNorvaLabEventSubsystem* Events = UNorvaLabEventSubsystem::Get(Loop.GetGameInstance());
	ASSERT_NE(UI, nullptr);
	ASSERT_NE(Events, nullptr);
	// Counted first because start-up may already have recorded something; the checks below look at
	// the growth, not at a fixed total.
	const int32 Before = Events->GetRecords(0).Num();

	// An id that is not the product's own entry must neither open a screen nor leave a record.
	Product->RunMenuEntry("Tour", Player);
	EXPECT_EQ(UI->GetSettingsScreen(), nullptr);
	EXPECT_EQ(Events->GetRecords(0).Num(), Before) << "other entries record nothing";

	Product->RunMenuEntry("Settings", Player);
	UNorvaSettingsScreen* Screen = UI->GetSettingsScreen();
	ASSERT_NE(Screen, nullptr);
	ASSERT_EQ(Events->GetRecords(0).Num(), Before + 1);
	// The record of the call just made is expected at index 0.
	const FNorvaLabEventRecord& Record = Events->GetRecords(0)[0];
	EXPECT_EQ(Record.Owner, FName("NorvaSettingsUISubsystem"));
	EXPECT_EQ(Record.Member, FName("OpenSettings"));
	EXPECT_EQ(Record.Kind, ENorvaLabCardKind::Call);
	EXPECT_EQ(Record.PlayerIndex, 0);
	EXPECT_EQ(Record.Count, 1);
	EXPECT_EQ(Record.Source.Get(), UI);
	// OpenSettings is shown with a single pin, its return value. It is an output, hence bInput is
	// false, and its text is the name of the returned screen.
	ASSERT_EQ(Record.Pins.Num(), 1);
	EXPECT_EQ(Record.Pins[0].Name, FName("ReturnValue"));
	EXPECT_EQ(Record.Pins[0].Family, ENorvaLabPinFamily::Object);
	EXPECT_FALSE(Record.Pins[0].bInput);
	EXPECT_EQ(Record.Pins[0].Value, Screen->GetName()) << "the new screen's object name";

	// Asked again: the open screen is returned and named.
	Product->RunMenuEntry("Settings", Player);
	EXPECT_EQ(UI->GetSettingsScreen(), Screen);
	EXPECT_EQ(Events->GetRecords(0)[0].Pins[0].Value, Screen->GetName());

	// A missing player has to be tolerated: the test passes here if the call simply returns.
	Product->RunMenuEntry("Settings", nullptr);
}

// Follows RunFirstLaunch through both answers. False means the caller goes on by itself and its
// completion is dropped; true means the completion is held until OnFirstLaunchDone fires, then run
// once and forgotten.
TEST_F(NorvaLabSettingsProductGameTest, FirstLaunchWaitsForTheFrameworkAndCallsEveryCallerOnce)
{
	UNorvaSettingsFirstLaunchSubsystem* FirstLaunch = UNorvaSettingsFirstLaunchSubsystem::Get(Loop.GetGameInstance());
	ASSERT_NE(FirstLaunch, nullptr);
	int32 First = 0;
	int32 Second = 0;

	// Nothing due: false, and the completion never runs.
	ASSERT_FALSE(FirstLaunch->IsFirstLaunchPending());
	EXPECT_FALSE(Product->RunFirstLaunch(Player, FNorvaLabOnFirstLaunchDone::CreateLambda([&] { ++First; })));
	EXPECT_FALSE(Product->RunFirstLaunch(nullptr, FNorvaLabOnFirstLaunchDone::CreateLambda([&] { ++First; })));
	// Fired although nothing is waiting: had the product kept either refused completion, First
	// would now be above 0.
	FirstLaunch->OnFirstLaunchDone.Broadcast();
	EXPECT_EQ(First, 0);

	// Due: both callers wait for the one setup and each is called once when it ends.
	Defaults->Settings->FirstLaunchMode = ENorvaSettingsFirstLaunchMode::Manual;
	// The mode is read when asked, not stored at start, which is why changing it on the running
	// engine is enough to make the setup due.
	ASSERT_TRUE(FirstLaunch->IsFirstLaunchPending());
	EXPECT_TRUE(Product->RunFirstLaunch(Player, FNorvaLabOnFirstLaunchDone::CreateLambda([&] { ++First; })));
	EXPECT_TRUE(Product->RunFirstLaunch(Player, FNorvaLabOnFirstLaunchDone::CreateLambda([&] { ++Second; })));
	// A second request while the first waits joins it; it neither replaces the first nor gets
	// refused.
	EXPECT_EQ(Product->GetPendingFirstLaunchCount(), 2);
	EXPECT_EQ(First + Second, 0) << "the framework shows its screen; the product only waits";

	// Plays a listener of the game's own on the same event. The strong pointer is needed because a
	// dynamic delegate does not keep its object alive.
	TStrongObjectPtr<UNorvaLabSettingsTestDoneCounter> Other(NewObject<UNorvaLabSettingsTestDoneCounter>());
	FirstLaunch->OnFirstLaunchDone.AddDynamic(Other.Get(), &UNorvaLabSettingsTestDoneCounter::Count);
	FirstLaunch->OnFirstLaunchDone.Broadcast();
	EXPECT_EQ(First, 1);
	EXPECT_EQ(Second, 1);
	EXPECT_EQ(Product->GetPendingFirstLaunchCount(), 0);

	// The product's binding is gone; the game's own stays.
	FirstLaunch->OnFirstLaunchDone.Broadcast();
	EXPECT_EQ(First, 1);
	EXPECT_EQ(Second, 1);
	// Two broadcasts since it was bound, so 2 calls, while the product's callers stay at 1. An
	// unbind that cleared the whole event would leave this at 1.
	EXPECT_EQ(Other->Calls, 2);
}

// Covers the end that OnFirstLaunchDone does not announce: the setup's screen is closed from
// outside. The waiting flow must still be released, and exactly once.
TEST_F(NorvaLabSettingsProductGameTest, ASetupClosedBeforeItFinishedStillEndsTheWaitOnce)
{
	UNorvaSettingsFirstLaunchSubsystem* FirstLaunch = UNorvaSettingsFirstLaunchSubsystem::Get(Loop.GetGameInstance());
	UNorvaSettingsCoreUIStackSubsystem* Stack = UNorvaSettingsCoreUIStackSubsystem::Get(Player);
	ASSERT_NE(FirstLaunch, nullptr);
	ASSERT_NE(Stack, nullptr);
	Defaults->Settings->FirstLaunchMode = ENorvaSettingsFirstLaunchMode::Manual;
	int32 Done = 0;
	// The wait is registered before the setup's screen exists, so the product has to notice a
	// screen that opens later.
	ASSERT_TRUE(Product->RunFirstLaunch(Player, FNorvaLabOnFirstLaunchDone::CreateLambda([&] { ++Done; })));
	ASSERT_NE(FirstLaunch->ShowFirstLaunch(), nullptr);

	// Another screen coming and going is not the setup's end.
	Product->RunMenuEntry("Settings", Player);
	ASSERT_NE(UNorvaSettingsUISubsystem::Get(Player)->GetSettingsScreen(), nullptr);
	// Takes off the settings screen that was opened over the setup. The setup's own screen stays
	// live, so the wait must go on and Done stays 0.
	Stack->PopScreen();
	EXPECT_EQ(Done, 0);
	ASSERT_TRUE(FirstLaunch->HasLiveScreen());

	// Everything closed from outside (a console command, the pause key): the setup did not finish.
	Stack->CloseAllScreens();
	// Interrupted and still pending together: closing the screens releases the waiting caller
	// without marking the setup as done.
	EXPECT_TRUE(FirstLaunch->IsInterrupted());
	EXPECT_TRUE(FirstLaunch->IsFirstLaunchPending()) << "it is due again at the next start";
	EXPECT_EQ(Done, 1) << "but the flow that waited for it goes on";
	EXPECT_EQ(Product->GetPendingFirstLaunchCount(), 0);

	// Nothing is called twice: not by a later end, nor by the setup shown again and closed.
	FirstLaunch->OnFirstLaunchDone.Broadcast();
	// The second showing has no caller waiting, because the first close emptied the list. Closing
	// it again must therefore leave Done at 1.
	ASSERT_NE(FirstLaunch->ShowFirstLaunch(), nullptr);
	Stack->CloseAllScreens();
	EXPECT_EQ(Done, 1);
}
