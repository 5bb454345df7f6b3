// The built-in menus, the project settings' defaults, and which definition
// the menus use as the project setting changes.

#include "Menus/MenuTestFixture.h"
#include "GeneralProjectSettings.h"
#include "Menus/NorvaLabMenuDefinition.h"
#include "Misc/App.h"
#include "UObject/Package.h"

namespace
{
// The expected values of one built-in entry. An empty Alternate means that the entry has a single
// label, and the Id "None" is the text of an unset FName.
struct FRow
{
	const char* Label;
	const char* Alternate;
	ENorvaLabMenuAction Action;
	const char* Id;
	bool bAskFirst;
};

// Compares the entries with the rows in order. A wrong count ends only this helper, before it
// would index past an array; the calling test goes on to its next menu.
void ExpectEntries(const TArray<FNorvaLabMenuEntry>& Entries, const TArray<FRow>& Rows, const char* Menu)
{
	ASSERT_EQ(Entries.Num(), Rows.Num()) << Menu;
	for (int32 Index = 0; Index < Rows.Num(); ++Index)
	{
		const FNorvaLabMenuEntry& Entry = Entries[Index];
		const FRow& Row = Rows[Index];
		EXPECT_EQ(Entry.Label.ToString(), FString(Row.Label)) << Menu << " #" << Index;
		EXPECT_EQ(Entry.AlternateLabel.ToString(), FString(Row.Alternate)) << Menu << " #" << Index;
		EXPECT_EQ(Entry.Action, Row.Action) << Menu << " #" << Index;
		EXPECT_EQ(Entry.Id.ToString(), FString(Row.Id)) << Menu << " #" << Index;
		EXPECT_EQ(Entry.bAskFirst, Row.bAskFirst) << Menu << " #" << Index;
		// These fields have no column in FRow because they must be unset in each built-in entry.
		// An entry that starts to use one of them needs a new column here.
		EXPECT_TRUE(Entry.Level.IsNull() && Entry.Screen.IsNull() && Entry.ProductId.IsNone() && Entry.Question.IsEmpty() && Entry.Caption.IsEmpty())
			<< Menu << " #" << Index;
	}
}
} // namespace

TEST(NorvaLabMenuDefinition, TheBuiltInMenusListTheirEntriesWithIdsAlternateLabelsAndQuestionsFirst)
{
	using A = ENorvaLabMenuAction;
	// The class default object is itself the built-in menu, so changing the class's defaults
	// changes what a project without its own definition shows.
	const UNorvaLabMenuDefinition* BuiltIn = GetDefault<UNorvaLabMenuDefinition>();
	EXPECT_EQ(BuiltIn->Title.ToString(), "Norva");
	EXPECT_EQ(BuiltIn->PauseTitle.ToString(), "Paused");
	EXPECT_TRUE(BuiltIn->Subtitle.IsEmpty());
	// "Product Entries" has no id because it is a placeholder: BuildMenuEntries puts the products'
	// own entries in its place. Quit is the one entry here that asks first.
	ExpectEntries(BuiltIn->MainMenuEntries,
		{
			{"Explore", "", A::Explore, "Explore", false},
			{"Start Guide", "Continue Guide", A::StartGuide, "StartGuide", false},
			{"Chapters", "", A::Chapters, "Chapters", false},
			{"Product Entries", "", A::ProductEntries, "None", false},
			{"Layout and Theme", "", A::Look, "Look", false},
			{"Players", "", A::Players, "Players", false},
			{"Quit", "", A::Quit, "Quit", true},
		},
		"main");
	// MenuEntryTests.cpp takes the Main Menu entry from this list by its index 11, so adding,
	// removing or moving a row above it means changing that index too.
	ExpectEntries(BuiltIn->PauseMenuEntries,
		{
			{"Resume", "", A::Resume, "Resume", false},
			{"Skip Step", "", A::SkipStep, "SkipStep", false},
			{"Skip Chapter", "", A::SkipChapter, "SkipChapter", false},
			{"Start Guide", "Continue Guide", A::StartGuide, "StartGuide", false},
			{"Product Entries", "", A::ProductEntries, "None", false},
			{"Chapters", "", A::Chapters, "Chapters", false},
			{"Input Tester", "Hide Input Tester", A::InputTester, "InputTester", false},
			{"Layout and Theme", "", A::Look, "Look", false},
			{"Players", "", A::Players, "Players", false},
			{"Hide Guide and Panel", "Show Guide and Panel", A::ToggleGuide, "ToggleGuide", false},
			{"Extension Entries", "", A::ExtensionEntries, "None", false},
			{"Main Menu", "All Products", A::MainMenu, "MainMenu", true},
			{"Quit Game", "", A::Quit, "Quit", true},
		},
		"pause");

	// A new definition starts as a copy; an authored entry left at its defaults is a Custom one without an id.
	const UNorvaLabMenuDefinition* Made = NewObject<UNorvaLabMenuDefinition>();
	EXPECT_EQ(Made->PauseMenuEntries.Num(), 13);
	const FNorvaLabMenuEntry Authored;
	EXPECT_EQ(Authored.Action, A::Custom);
	EXPECT_TRUE(Authored.Id.IsNone());
	EXPECT_FALSE(Authored.bAskFirst);
}

TEST(NorvaLabMenuDefinition, TheTitleFallsBackToTheProjectsDisplayedTitleThenItsName)
{
	const FScopedTestProject Project;
	UNorvaLabMenuDefinition* Definition = NewObject<UNorvaLabMenuDefinition>();
	EXPECT_EQ(Definition->GetTitle().ToString(), "Norva");
	Definition->Title = FText::GetEmpty();
	const FString Name = FApp::GetProjectName();
	// The general settings object is shared by the whole process, so the title is saved here and
	// put back at the end. The checks in between are EXPECT, which lets the last line run even
	// after a failure.
	UGeneralProjectSettings* General = GetMutableDefault<UGeneralProjectSettings>();
	const FText Saved = General->ProjectDisplayedTitle;
	// {GameName} is replaced by the project's name: a project called Demo would give "Demo
	// Showcase".
	General->ProjectDisplayedTitle = FText::FromString(TEXT("{GameName} Showcase"));
	EXPECT_EQ(Definition->GetTitle().ToString(), Name + TEXT(" Showcase"));
	General->ProjectDisplayedTitle = FText::GetEmpty();
	// With both titles empty, the plain project name is left.
	EXPECT_EQ(Definition->GetTitle().ToString(), Name);
	General->ProjectDisplayedTitle = Saved;
}

TEST(NorvaLabMenuDefinition, ProjectSettingsDefaults)
{
	// A new object takes its values from the class default object, which other tests change
	// through GetMutableDefault. These checks hold only as long as those tests put the values
	// back.
	const UNorvaLabProjectSettings* Defaults = NewObject<UNorvaLabProjectSettings>();
	EXPECT_TRUE(Defaults->MenuDefinition.IsNull());
	EXPECT_TRUE(Defaults->MainMenuLevel.IsNull());
	EXPECT_TRUE(Defaults->bOpenMainMenuInMainMenuLevel);
	EXPECT_TRUE(Defaults->bShowLoadingScreen);
	EXPECT_TRUE(Defaults->bUseMoviePlayer);
	EXPECT_EQ(Defaults->MinimumLoadingScreenSeconds, 0.f);
	EXPECT_EQ(Defaults->LoadingOverlayZOrder, 1000);
	EXPECT_EQ(Defaults->InterfaceSounds.Navigate.ToString(), "/NorvaLab/Audio/Interface/SW_NorvaLab_Navigate.SW_NorvaLab_Navigate");
	EXPECT_EQ(Defaults->InterfaceSounds.Notify.ToString(), "/NorvaLab/Audio/Interface/SW_NorvaLab_Notify.SW_NorvaLab_Notify");
	// The sound paths above come from the project settings' defaults, not from the struct, whose
	// own constructor leaves them empty.
	EXPECT_TRUE(FNorvaLabInterfaceSounds().Back.IsNull()) << "a value made in code is empty";
}

namespace
{
class NorvaLabMenuDefinitionResolution : public ::testing::Test
{
protected:
	// The tests change the one shared settings object, so its value is kept here and restored in
	// TearDown, which also runs when an ASSERT ended the test early.
	void SetUp() override { Saved = Settings()->MenuDefinition; }
	void TearDown() override
	{
		Settings()->MenuDefinition = Saved;
		// The asset store outlives the test as well; a package left registered would still be
		// found by later tests.
		FAssetStore::Get().Unregister("/Game/Menus/InMemoryMenu");
		FAssetStore::Get().Unregister("/Game/Menus/LoadableMenu");
		FAssetStore::Get().Unregister("/Game/Menus/NotAMenu");
	}
	static UNorvaLabProjectSettings* Settings() { return GetMutableDefault<UNorvaLabProjectSettings>(); }
	// Sets only the path and loads nothing. Finding or loading the object is left to
	// GetMenuDefinition, which is what the test is about.
	static void Name(const TCHAR* ObjectPath) { Settings()->MenuDefinition = TSoftObjectPtr<UNorvaLabMenuDefinition>(FSoftObjectPath(ObjectPath)); }
	TSoftObjectPtr<UNorvaLabMenuDefinition> Saved;
};
} // namespace

TEST_F(NorvaLabMenuDefinitionResolution, UnsetInMemoryLoadableOrMissingAndFollowingTheSetting)
{
	const FScopedTestProject Project;
	UNorvaLabMenuDefinition* BuiltIn = GetMutableDefault<UNorvaLabMenuDefinition>();
	UNorvaLabMenuDefinition* InMemory = NewObject<UNorvaLabMenuDefinition>(GetTransientPackage(), "InMemoryMenu");
	InMemory->Title = FText::FromString(TEXT("In memory"));
	// Registered as a finished object, so there is nothing to make when the path is resolved.
	ASSERT_TRUE(FAssetStore::Get().Register("/Game/Menus/InMemoryMenu", InMemory));
	int32 Made = 0;
	// Registered as a function that makes the object on demand, with Made counting the calls. It
	// captures Made by reference, so nothing may load this package once the test body has ended.
	ASSERT_TRUE(FAssetStore::Get().Register("/Game/Menus/LoadableMenu", [&Made](UPackage* Package, FName AssetName) -> UObject* {
		++Made;
		UNorvaLabMenuDefinition* Loaded = NewObject<UNorvaLabMenuDefinition>(Package, AssetName);
		Loaded->Title = FText::FromString(TEXT("Loaded"));
		return Loaded;
	}));
	// This asset loads, but its class is not a menu definition, so it has to end in the same
	// fallback as a missing one.
	ASSERT_TRUE(FAssetStore::Get().Register("/Game/Menus/NotAMenu", [](UPackage* Package, FName AssetName) -> UObject* {
		return NewObject<UNorvaLabProjectSettings>(Package, AssetName);
	}));

	// The subsystem is made on its own, without a player or a running game; GetMenuDefinition
	// needs only the settings and the asset store.
	UNorvaLabMenuSubsystem* Menus = NewObject<UNorvaLabMenuSubsystem>();
	// Collects the problems reported from here on, so it has to exist before the first definition
	// is resolved.
	ThemeTesting::FProblems Problems;
	EXPECT_EQ(Menus->GetMenuDefinition(), BuiltIn) << "unset";
	Name(TEXT("/Game/Menus/InMemoryMenu.InMemoryMenu"));
	EXPECT_EQ(Menus->GetMenuDefinition(), InMemory) << "re-resolved when the setting changes";
	Name(TEXT("/Game/Menus/LoadableMenu.LoadableMenu"));
	UNorvaLabMenuDefinition* Loaded = Menus->GetMenuDefinition();
	ASSERT_TRUE(Loaded);
	EXPECT_EQ(Loaded->Title.ToString(), "Loaded");
	// The second call must return the kept definition: the pointer is the same, and Made stays at
	// 1.
	EXPECT_EQ(Menus->GetMenuDefinition(), Loaded);
	EXPECT_EQ(Made, 1) << "resolved once while the setting stays";
	EXPECT_EQ(Problems.Num(), 0);

	// Two ways to fail: nothing is registered under the first path, and the second path loads an
	// object of another class.
	for (const TCHAR* Missing : {TEXT("/Game/Menus/DeletedMenu.DeletedMenu"), TEXT("/Game/Menus/NotAMenu.NotAMenu")})
	{
		Name(Missing);
		// Problems keeps growing over the loop, so the count from before is also the index of the
		// new report: 0 in the first round, 1 in the second.
		const int32 Before = Problems.Num();
		EXPECT_EQ(Menus->GetMenuDefinition(), BuiltIn) << Missing;
		// Asked again on purpose: the failure must be remembered like a success, or each call
		// would add another report.
		EXPECT_EQ(Menus->GetMenuDefinition(), BuiltIn) << Missing;
		ASSERT_EQ(Problems.Num(), Before + 1) << "reported once while the setting stays: " << Missing;
		EXPECT_EQ(Problems.Message(Before), FString::Printf(TEXT("Norva Showcase: the menu definition %s in Project Settings > Plugins > Norva Showcase cannot be "
																	 "loaded, so the menus use the built-in entries."),
												 Missing));
		EXPECT_EQ(Problems.Fix(Before), "Pick the menu definition again (it may have been renamed or deleted), or clear the field.");
		EXPECT_EQ(Problems.Severity(Before), 1);
	}
	// A cleared path is the unset case again, so the subsystem must also let go of the failure it
	// remembered.
	Settings()->MenuDefinition.Reset();
	EXPECT_EQ(Menus->GetMenuDefinition(), BuiltIn) << "cleared again";
}
