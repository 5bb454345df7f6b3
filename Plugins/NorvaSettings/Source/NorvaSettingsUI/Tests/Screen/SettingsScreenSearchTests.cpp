// The settings screen's search on the built-in collection: the items follow
// the list (same rows, order and headings, "Options" after a key list,
// hidden settings left out), key mappings only once the controls are
// ready, result rows made like list rows and opening the right row, a
// running search following settings that appear or disappear, key-mapping
// results with the row of their own key list and the picked key column
// carried over, and the search texts.

#include "../ControlsTestSupport.h"
#include "../UITestFixture.h"
#include "SettingsSearchTestTypes.h"

#include "Bindings/NorvaSettingControlBindings.h"
#include "Components/TextBlock.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Engine/LocalPlayer.h"
#include "EnhancedInputSubsystems.h"
#include "Library/NorvaSettingsDefaultLibrary.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "NativeGameplayTags.h"
#include "NorvaSettingsUISubsystem.h"
#include "Rows/NorvaSettingsKeyMappingRow.h"
#include "Rows/NorvaSettingsRow.h"
#include "Screen/NorvaSettingsScreen.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "Templates/UnrealTemplate.h"
#include "UObject/StrongObjectPtr.h"
#include "Widgets/NorvaSettingsCoreUITextField.h"

namespace
{
// Checks that the settings search offers what the list shows, by building items, rows and texts
// from one player view and comparing them. A test opens the screen first, since the helpers for
// tabs, items, searches and results read the stored Screen. Search types a query and runs it at
// once, and Results then reads the row keys in shown order. Tests of a running search change a
// setting or the controls and read the results without searching again. The scoped helpers alter
// the collection before the screen opens and undo it at the end of their scope.
UE_DEFINE_GAMEPLAY_TAG_STATIC(TAG_VehicleKeys, "Test.SettingsSearch.VehicleKeys");

using FEntry = FNorvaSettingsCoreUISearchEntry;

/** Gives a setting another binding until the end of the scope. */
class FScopedBinding
{
public:
	// Old is filled from the current binding before the body replaces it. The setting is held by
	// raw pointer and has to outlive this object.
	FScopedBinding(UNorvaSetting* InSetting, UNorvaSettingBinding* Binding) : Setting(InSetting), Old(InSetting->GetBinding())
	{
		Setting->SetBinding(Binding);
	}
	~FScopedBinding() { Setting->SetBinding(Old.Get()); }

private:
	UNorvaSetting* Setting;
	// A strong reference, because the setting no longer refers to the old binding during the scope
	// and garbage collection could take it.
	TStrongObjectPtr<UNorvaSettingBinding> Old;
};

/**
 * For its lifetime, a category's first shown setting after its key list
 * stands right behind the key list, without a Section of its own.
 */
class FScopedSettingAfterKeyList
{
public:
	// Moves the key list down to just before the first shown setting behind it, stepping over
	// hidden ones. From [A, Keys, hidden B, C] the list is found at 1 and C at 3; removing the
	// list gives [A, B, C], and inserting it at 3 - 1 = 2 gives [A, B, Keys, C].
	FScopedSettingAfterKeyList(FNorvaSettingsCategory& InCategory, const FNorvaSettingsPlayerView& View) : Category(InCategory), Order(InCategory.Settings)
	{
		TArray<TObjectPtr<UNorvaSetting>>& Settings = Category.Settings;
		const int32 KeyList = Settings.IndexOfByPredicate([](const UNorvaSetting* Each) { return Each && Each->IsA<UNorvaSettingKeyMappings>(); });
		// Without a key list the index is INDEX_NONE and the loop does not start. It stops once
		// Setting is filled, so the array is changed at most once.
		for (int32 Index = KeyList + 1; KeyList != INDEX_NONE && Index < Settings.Num() && !Setting; ++Index)
		{
			if (Settings[Index] && View.IsSettingVisible(Settings[Index]))
			{
				Setting = Settings[Index];
				Section = Setting->Section;
				// With no heading of its own, the setting depends on the one that follows a key
				// list, which the tests expect to read "Options".
				Setting->Section = FText::GetEmpty();
				// The pointer is copied out first, since RemoveAt shifts the elements.
				UNorvaSetting* Keys = Settings[KeyList];
				Settings.RemoveAt(KeyList);
				Settings.Insert(Keys, Index - 1);
			}
		}
	}
	~FScopedSettingAfterKeyList()
	{
		// Putting the whole saved array back undoes the move without having to work out the
		// indices again.
		Category.Settings = Order;
		if (Setting)
		{
			Setting->Section = Section;
		}
	}
	// Null when the category has no key list or no shown setting after it; tests assert on this
	// before relying on the new order.
	UNorvaSetting* Setting = nullptr;

private:
	// Refers to an element of the collection's category array, so no category may be added or
	// removed during the scope.
	FNorvaSettingsCategory& Category;
	TArray<TObjectPtr<UNorvaSetting>> Order;
	FText Section;
};

class FSettingsSearchTest : public FSettingsUITest
{
protected:
	void SetUp() override
	{
		FSettingsUITest::SetUp();
		ASSERT_TRUE(Start());
		Frames(1);
		// The accessors below dereference these without checking, so a missing one has to stop the
		// test here.
		ASSERT_TRUE(UI() && Settings() && Settings()->GetPlayerView() && Collection());
	}
	ULocalPlayer* Player() const { return GameInstance()->GetFirstGamePlayer(); }
	UNorvaSettingsUISubsystem* UI() const { return UNorvaSettingsUISubsystem::Get(Player()); }
	UNorvaSettingsSubsystem* Settings() const { return UNorvaSettingsSubsystem::Get(Player()); }
	FNorvaSettingsPlayerView& View() const { return *Settings()->GetPlayerView(); }
	UNorvaSettingsCollection* Collection() const { return View().GetCollection(); }
	UNorvaSetting* Setting(const FGameplayTag& Tag) const { return View().FindSetting(Tag); }

	// Expects the collection to have the Controls category, as the index found is used unchecked.
	// The reference points into the category array.
	FNorvaSettingsCategory& ControlsCategory() const
	{
		return Collection()->Categories[Collection()->FindCategoryIndex(NorvaSettingsTags::Category_Controls)];
	}
	// Stores the screen the other helpers work on, then lets two frames pass so its rows exist. A
	// null result is left to the caller to assert on.
	UNorvaSettingsScreen* OpenScreen()
	{
		Screen = UI()->OpenSettings();
		Frames(2);
		return Screen;
	}
	/** The screen index of the collection category with the tag. */
	int32 Tab(const FGameplayTag& CategoryTag) const { return Screen->GetCategoryIndices().Find(Collection()->FindCategoryIndex(CategoryTag)); }
	// A fresh snapshot per call; earlier arrays do not follow later changes.
	TArray<FEntry> Items() const
	{
		TArray<FEntry> Entries;
		Screen->BuildSearchEntries(Entries);
		return Entries;
	}
	// Returns the first match, as a pointer into the caller's array. A mapping shown by two key
	// lists has two items with the same key, so the category index is needed to pick one of them.
	const FEntry* FindItem(const TArray<FEntry>& Entries, FName Key, int32 CategoryIndex = INDEX_NONE) const
	{
		return Entries.FindByPredicate(
			[&](const FEntry& Entry) { return Entry.Key == Key && (CategoryIndex == INDEX_NONE || Entry.CategoryIndex == CategoryIndex); });
	}
	/** Types the query into the search, opening it first, and runs it at once. */
	void Search(const char* Query)
	{
		// A second query in the same test goes into the search already open.
		if (!Screen->IsSearching())
		{
			Screen->OpenSearch();
		}
		ASSERT_TRUE(Screen->IsSearching());
		Screen->SearchField->SetText(FText::FromString(Query));
		// Runs the search directly, so results can be read without waiting for frames.
		Screen->RunSearch();
	}
	// Duplicates stay in, so a mapping listed by two key lists appears twice. These are the rows
	// shown, which can be fewer than the matches found.
	TArray<FName> Results() const
	{
		TArray<FName> Keys;
		for (const UNorvaSettingsCoreUIRow* Row : Screen->ListRows)
		{
			Keys.Add(Row->GetRowItem());
		}
		return Keys;
	}

	/**
	 * Every category's shown rows against its items: the same rows in the
	 * same order under the same headings (a row speaks its heading, an item
	 * carries it).
	 */
	void ExpectItemsFollowTheList()
	{
		// One build covers the whole screen, so it is taken before the loop starts switching tabs.
		const TArray<FEntry> Entries = Items();
		for (int32 Index = 0; Index < Screen->GetTabCount(); ++Index)
		{
			Screen->SelectTab(Index);
			Frames(1);
			TArray<FString> Listed;
			for (const UNorvaSettingsRow* Row : Screen->GetSettingsRows())
			{
				if (Row->IsRowVisible())
				{
					// Key and heading are joined into one string, such as "Jump | Movement", so a
					// wrong heading fails just like a wrong row.
					Listed.Add(Row->GetRowItem().ToString() + " | " + Row->SectionText.ToString());
				}
			}
			TArray<FString> Searchable;
			for (const FEntry& Entry : Entries)
			{
				// An item's category index counts the screen's tabs, not the collection's
				// categories.
				if (Entry.CategoryIndex == Index)
				{
					Searchable.Add(Entry.Key.ToString() + " | " + Entry.Section.ToString());
				}
			}
			// Without this, a category with neither rows nor items would pass as equal.
			EXPECT_FALSE(Listed.IsEmpty());
			EXPECT_EQ(Searchable, Listed) << Screen->Categories[Index].Name.ToString();
		}
	}

	// Null until OpenScreen has run.
	UNorvaSettingsScreen* Screen = nullptr;
};

/**
 * The built-in collection with a second key list in a category of its own,
 * and controls made of three mappings, so the controls are ready from the
 * start.
 */
class FSettingsSearchControlsTest : public FSettingsSearchTest
{
protected:
	void SetUp() override
	{
		// Calls the base of the parent fixture, not the parent: that one would start the game
		// before the mappings and the collection below are in place.
		FSettingsUITest::SetUp();
		TestControls = MakeUnique<FTestControls>(*Project);
		UInputMappingContext* Context = TestControls->UseContext();
		// Five keys on three action names give the three control rows asserted below; Jump and
		// Crouch have a keyboard and a gamepad key in one row, Map a keyboard key alone.
		Context->MapKey(Action("Jump", "Movement"), EKeys::SpaceBar);
		Context->MapKey(Action("Jump", "Movement"), EKeys::Gamepad_FaceButton_Bottom);
		Context->MapKey(Action("Crouch", "Movement"), EKeys::C);
		Context->MapKey(Action("Crouch", "Movement"), EKeys::Gamepad_FaceButton_Right);
		Context->MapKey(Action("Map", "Menus"), EKeys::M);

		Built.Reset(FNorvaSettingsDefaultLibrary::BuildCollection());
		// Appended last, which is how a test finds it again at Categories.Num() - 1. The reference
		// stays good as long as no further category is added.
		FNorvaSettingsCategory& Vehicle = Built->Categories.AddDefaulted_GetRef();
		Vehicle.DisplayName = FText::FromString("Vehicle");
		// A key list class of its own lets a test assign it a different row class from the
		// built-in key list.
		USettingsSearchTestKeyList* Keys = NewObject<USettingsSearchTestKeyList>(Built.Get());
		Keys->Tag = TAG_VehicleKeys;
		Keys->DisplayName = FText::FromString("Vehicle Keys");
		Keys->Scope = ENorvaSettingScope::PerPlayer;
		Keys->SetBinding(NewObject<UNorvaSettingKeyMappingsBinding>(Keys));
		Vehicle.Settings.Add(Keys);
		TestControls->UseCollection(Built.Get(), "/Game/SettingsSearchTests");

		ASSERT_TRUE(Start());
		Frames(2);
		ASSERT_TRUE(UI() && Settings() && Settings()->GetPlayerView());
		// Shows that the player's view took this collection and not the built-in one.
		ASSERT_EQ(Collection(), Built.Get());
		ASSERT_TRUE(Settings()->AreControlsReady());
		ASSERT_EQ(Settings()->GetControlRows().Num(), 3);
	}
	void TearDown() override
	{
		// The game ends before its controls and collection are put back. TestControls may be null
		// if SetUp stopped early.
		Loop.Exit();
		if (TestControls)
		{
			TestControls->Restore();
		}
		Built.Reset();
		FSettingsUITest::TearDown();
		TestControls.Reset();
	}
	/** A player-mappable action of that name, listed under Category. */
	UInputAction* Action(const char* Name, const char* Category) { return TestControls->Action(Name, Name, Category); }

	TUniquePtr<FTestControls> TestControls;
	TStrongObjectPtr<UNorvaSettingsCollection> Built;
};
} // namespace

TEST_F(FSettingsSearchTest, ItemsFollowTheListAndKeyMappingsWaitForTheControls)
{
	// A setting after the key list without a heading of its own.
	const FScopedSettingAfterKeyList AfterKeys(ControlsCategory(), View());
	ASSERT_NE(AfterKeys.Setting, nullptr);
	// The key list stands, but the player's controls are not there yet.
	UNorvaSetting* KeyList = Setting(NorvaSettingsTags::Controls_KeyMappings);
	// Makes the key list count as visible while the controls are not ready, a state the two
	// assertions below confirm. It is declared after AfterKeys and so undone before it.
	FScopedBinding Shown(KeyList, NewObject<USettingsSearchTestShownKeysBinding>(KeyList));
	ASSERT_TRUE(View().IsSettingVisible(KeyList));
	ASSERT_FALSE(Settings()->AreControlsReady());
	ASSERT_NE(OpenScreen(), nullptr);
	ExpectItemsFollowTheList();

	const TArray<FEntry> Entries = Items();
	int32 Hidden = 0;
	for (const FNorvaSettingsCategory& Category : Collection()->Categories)
	{
		for (const UNorvaSetting* Each : Category.Settings)
		{
			if (Each && !View().IsSettingVisible(Each))
			{
				++Hidden;
				// A hidden setting must not be reachable by search, even though it is part of the
				// collection.
				EXPECT_EQ(FindItem(Entries, Each->Tag.GetTagName()), nullptr) << Each->Tag.ToString();
			}
		}
	}
	EXPECT_GT(Hidden, 0) << "the built-in collection hides some settings here";
	// Before the controls are ready the key list adds no item, yet, as in the list, the next setting starts a heading.
	for (const FEntry& Entry : Entries)
	{
		// Passing false makes an unknown name give an empty tag instead of an error. A mapping
		// name such as "Jump" would find no setting and fail here.
		EXPECT_NE(View().FindSetting(FGameplayTag::RequestGameplayTag(Entry.Key, false)), nullptr) << Entry.Key.ToString();
	}
	const FEntry* After = FindItem(Entries, AfterKeys.Setting->Tag.GetTagName());
	ASSERT_NE(After, nullptr);
	EXPECT_EQ(After->Section.ToString(), "Options");

	// The texts a setting is found by.
	const UNorvaSetting* Shadows = Setting(NorvaSettingsTags::Graphics_Shadows);
	const FEntry* Item = FindItem(Entries, Shadows->Tag.GetTagName());
	ASSERT_NE(Item, nullptr);
	EXPECT_EQ(Item->CategoryIndex, Tab(NorvaSettingsTags::Category_Graphics));
	EXPECT_EQ(Item->Name.ToString(), View().GetDisplayName(Shadows).ToString());
	EXPECT_EQ(Item->Description.ToString(), View().GetDescription(Shadows).ToString());
	TArray<FNorvaSettingOption> Options;
	View().GetOptions(Shadows, Options);
	ASSERT_FALSE(Options.IsEmpty());
	// Equal counts let the loop below use one index for both arrays.
	ASSERT_EQ(Item->Options.Num(), Options.Num());
	for (int32 Index = 0; Index < Options.Num(); ++Index)
	{
		EXPECT_EQ(Item->Options[Index].ToString(), Options[Index].DisplayName.ToString());
	}
	const FEntry* VSync = FindItem(Entries, NorvaSettingsTags::Display_VSync.GetTag().GetTagName());
	ASSERT_NE(VSync, nullptr);
	ASSERT_EQ(VSync->Keywords.Num(), 2);
	EXPECT_EQ(VSync->Keywords[0].ToString(), "vertical sync");
	EXPECT_EQ(VSync->Keywords[1].ToString(), "tearing");
}

TEST_F(FSettingsSearchTest, ShadowListsTheShadowSettingsAndOpensTheRowInItsCategory)
{
	ASSERT_NE(OpenScreen(), nullptr);
	ASSERT_TRUE(Screen->IsSearchAvailable());
	Search("shadow");
	const TArray<FName> Found = Results();
	ASSERT_FALSE(Found.IsEmpty());
	EXPECT_EQ(Found[0], NorvaSettingsTags::Graphics_Shadows.GetTag().GetTagName()) << "the name begins with the query";
	for (const FNorvaSettingsCategory& Category : Collection()->Categories)
	{
		for (const UNorvaSetting* Each : Category.Settings)
		{
			// Contains ignores case by default, so "Shadow" in a name counts as well.
			const bool bAboutShadows = Each
				&& (View().GetDisplayName(Each).ToString().Contains("shadow") || View().GetDescription(Each).ToString().Contains("shadow"));
			// Checked in one direction: the results may hold further settings that match by their
			// options or keywords.
			if (bAboutShadows && View().IsSettingVisible(Each))
			{
				EXPECT_TRUE(Found.Contains(Each->Tag.GetTagName())) << Each->Tag.ToString();
			}
		}
	}
	EXPECT_EQ(Screen->SearchCount->GetText().ToString(), FString::Printf(TEXT("%d %s"), Found.Num(), Found.Num() == 1 ? TEXT("setting") : TEXT("settings")));

	// The result row is made like the list's row, outside the list's rows.
	UNorvaSettingsSettingRow* Result = Cast<UNorvaSettingsSettingRow>(Screen->ListRows[0]);
	ASSERT_NE(Result, nullptr);
	EXPECT_EQ(Result->GetClass(), Screen->GetRowClassFor(Setting(NorvaSettingsTags::Graphics_Shadows)));
	EXPECT_EQ(Result->GetPlayerSettings(), Settings());
	EXPECT_FALSE(Result->bEditLive);
	EXPECT_TRUE(Result->OnKeyChangeRequested.IsBound() && Result->ExtraHints.IsBound()) << "its requests are bound";
	// The result is a separate row object, so code that walks the list's rows does not meet it.
	EXPECT_FALSE(Screen->GetSettingsRows().Contains(Result));
	const int32 Graphics = Tab(NorvaSettingsTags::Category_Graphics);
	EXPECT_EQ(Screen->GetSearchResultCategory(Result), Graphics);

	Screen->OpenSearchResult(Result);
	Frames(1);
	EXPECT_FALSE(Screen->IsSearching());
	EXPECT_EQ(Screen->GetSelectedTab(), Graphics);
	ASSERT_NE(Screen->GetFocusedRow(), nullptr);
	// Opening a result moves focus to the list's own row for the setting; the result row is not
	// reused.
	EXPECT_NE(Screen->GetFocusedRow(), Result);
	EXPECT_EQ(Screen->GetFocusedRow()->GetRowItem(), NorvaSettingsTags::Graphics_Shadows.GetTag().GetTagName());
	EXPECT_TRUE(Screen->GetSettingsRows().Contains(Screen->GetFocusedRow()));
}

TEST_F(FSettingsSearchTest, ARunningSearchFollowsSettingsThatAppearOrDisappear)
{
	ASSERT_NE(OpenScreen(), nullptr);
	const FName Severity = NorvaSettingsTags::Accessibility_ColorVisionSeverity.GetTag().GetTagName();
	UNorvaSetting* Vision = Setting(NorvaSettingsTags::Accessibility_ColorVisionDeficiency);
	ASSERT_TRUE(Vision && Setting(NorvaSettingsTags::Accessibility_ColorVisionSeverity));
	Search("correction strength");
	EXPECT_FALSE(Results().Contains(Severity)) << "shown only with a colour vision deficiency picked";

	// A value that shows another setting runs the search again.
	ASSERT_TRUE(View().SetValue(Vision, "Deuteranope"));
	EXPECT_TRUE(Screen->IsSearching());
	// Neither a new search nor a frame lies between the change and this check, so the results have
	// to be up to date when SetValue returns.
	EXPECT_EQ(Results(), TArray<FName>({Severity}));
	ASSERT_TRUE(View().SetValue(Vision, "NormalVision"));
	EXPECT_TRUE(Results().IsEmpty());
}

TEST_F(FSettingsSearchTest, ASettingOfAnotherPlatformBecomingAvailableJoinsARunningSearch)
{
	UNorvaSetting* VSync = Setting(NorvaSettingsTags::Display_VSync);
	ASSERT_NE(VSync, nullptr);
	{
		// Limits the setting to a platform that does not exist, which hides it. The old list comes
		// back at the end of this block.
		TGuardValue<TArray<FName>> Elsewhere(VSync->Platforms, TArray<FName>({FName("NoSuchPlatform")}));
		ASSERT_NE(OpenScreen(), nullptr);
		EXPECT_EQ(FindItem(Items(), VSync->Tag.GetTagName()), nullptr);
		Search("vsync");
		EXPECT_TRUE(Results().IsEmpty());
	}
	// Restoring the platform list tells nobody, so the change is announced by hand.
	Settings()->OnSettingsAvailabilityChanged.Broadcast();
	EXPECT_TRUE(Screen->IsSearching());
	EXPECT_EQ(Results(), TArray<FName>({VSync->Tag.GetTagName()}));
}

TEST_F(FSettingsSearchTest, ResultsWhoseSettingOrMappingIsGoneGiveNoRow)
{
	ASSERT_NE(OpenScreen(), nullptr);
	FEntry Gone;
	Gone.CategoryIndex = Tab(NorvaSettingsTags::Category_Controls);
	// Three ways to have no row: a mapping name these controls do not have, a name that is no
	// setting, and the key list's own tag, which stands for its mappings and has no result row
	// itself.
	for (const FName Key : {FName("Jump"), FName("Test.SettingsSearch.NoSuchSetting"), NorvaSettingsTags::Controls_KeyMappings.GetTag().GetTagName()})
	{
		Gone.Key = Key;
		EXPECT_EQ(Screen->MakeSearchResultRow(Gone), nullptr) << Key.ToString();
	}
}

TEST_F(FSettingsSearchTest, TheSearchTextsTalkOfSettings)
{
	ASSERT_NE(OpenScreen(), nullptr);
	const struct
	{
		FText Text;
		const char* Expected;
	} Cases[] = {
		{Screen->GetSearchCountText(1), "1 setting"},
		{Screen->GetSearchCountText(12), "12 settings"},
		{Screen->GetSearchCountText(1234), "1,234 settings"},
		{Screen->GetSearchAllCountText(1), "All 1 setting"},
		{Screen->GetSearchAllCountText(110), "All 110 settings"},
		{Screen->GetSearchEmptyText(), "Type part of a setting's name, or what it changes."},
		{Screen->GetSearchNoMatchText(FText::FromString("fog lamp")), "No settings match \"fog lamp\"."},
		{Screen->GetSearchLimitText(40, 57), "Showing 40 of 57. Type more to narrow them down."},
		{Screen->GetSearchRuleText(false),
			"Each word you type has to start a word in a setting's name, description, options or other names. Capitals and accents don't matter."},
		{Screen->GetSearchRuleText(true), "What you type has to appear in a setting's name, description, options or other names."},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(Case.Text.ToString(), FString(Case.Expected));
	}

	// On screen: nothing typed, nothing found, and more found than shown.
	Search("");
	// An empty query shows the hint and not the message for a query without matches.
	EXPECT_EQ(Screen->SearchMessage->GetText().ToString(), FString("Type part of a setting's name, or what it changes."));
	EXPECT_EQ(Screen->SearchRule->GetText().ToString(), Screen->GetSearchRuleText(false).ToString());
	Search("zebra");
	EXPECT_EQ(Screen->SearchMessage->GetText().ToString(), FString("No settings match \"zebra\"."));
	Search("s");
	const int32 Total = Screen->SearchResults.Num();
	// The limit line needs more matches than the 40 rows shown, so a single common letter is used
	// as the query.
	ASSERT_GT(Total, 40);
	// SearchResults keeps the full set of matches while rows are made for the first 40; with 57
	// matches the line below reads "Showing 40 of 57."
	EXPECT_EQ(Screen->ListRows.Num(), 40);
	EXPECT_EQ(Screen->SearchLimitLine->GetText().ToString(), FString::Printf(TEXT("Showing 40 of %d. Type more to narrow them down."), Total));
}

TEST_F(FSettingsSearchControlsTest, ItemsFollowTheListWithTheKeyMappingsOnceTheControlsAreReady)
{
	const FScopedSettingAfterKeyList AfterKeys(ControlsCategory(), View());
	ASSERT_NE(AfterKeys.Setting, nullptr);
	ASSERT_NE(OpenScreen(), nullptr);
	ExpectItemsFollowTheList();

	const TArray<FEntry> Entries = Items();
	const int32 Controls = Tab(NorvaSettingsTags::Category_Controls);
	// The Vehicle category lists Jump too, so the lookup names the Controls tab.
	const FEntry* Jump = FindItem(Entries, FName("Jump"), Controls);
	ASSERT_NE(Jump, nullptr);
	EXPECT_EQ(Jump->Name.ToString(), "Jump");
	EXPECT_EQ(Jump->Section.ToString(), "Movement");
	EXPECT_TRUE(Jump->Description.IsEmpty() && Jump->Options.IsEmpty() && Jump->Keywords.IsEmpty());
	const FEntry* After = FindItem(Entries, AfterKeys.Setting->Tag.GetTagName());
	ASSERT_NE(After, nullptr);
	EXPECT_EQ(After->Section.ToString(), "Options");

	// Found by its heading too.
	Search("movement");
	EXPECT_TRUE(Results().Contains(FName("Jump")) && Results().Contains(FName("Crouch")));
	// Map is listed under "Menus", so its absence shows that the heading made the other two match.
	EXPECT_FALSE(Results().Contains(FName("Map")));
}

TEST_F(FSettingsSearchControlsTest, KeyMappingResultsUseTheRowOfTheirOwnKeyList)
{
	ASSERT_NE(OpenScreen(), nullptr);
	// Registered before the search, since the row class is chosen when the result rows are made.
	Screen->RowClasses.Add(USettingsSearchTestKeyList::StaticClass(), USettingsSearchTestKeyRow::StaticClass());
	const int32 Controls = Tab(NorvaSettingsTags::Category_Controls);
	// Turns the last collection index into a tab index; INDEX_NONE would mean the screen does not
	// show the category.
	const int32 Vehicle = Screen->GetCategoryIndices().Find(Collection()->Categories.Num() - 1);
	ASSERT_NE(Vehicle, INDEX_NONE);
	Search("jump");
	ASSERT_EQ(Results(), TArray<FName>({FName("Jump"), FName("Jump")})) << "once per key list";
	const struct
	{
		int32 Category;
		UClass* RowClass;
	} Expected[] = {{Controls, UNorvaSettingsKeyMappingRow::StaticClass()}, {Vehicle, USettingsSearchTestKeyRow::StaticClass()}};
	// Results with the same key come in tab order, the built-in key list before the Vehicle one.
	for (int32 Index = 0; Index < 2; ++Index)
	{
		const UNorvaSettingsKeyMappingRow* Row = Cast<UNorvaSettingsKeyMappingRow>(Screen->ListRows[Index]);
		ASSERT_NE(Row, nullptr);
		EXPECT_EQ(Screen->GetSearchResultCategory(Row), Expected[Index].Category);
		EXPECT_EQ(Row->GetClass(), Expected[Index].RowClass);
		EXPECT_EQ(Row->ControlRow.Gamepad.CurrentKey, EKeys::Gamepad_FaceButton_Bottom);
		EXPECT_EQ(Row->GetPlayerSettings(), Settings());
		EXPECT_TRUE(Row->OnKeyChangeRequested.IsBound());
	}
}

TEST_F(FSettingsSearchControlsTest, OpeningAKeyMappingResultKeepsThePickedColumn)
{
	ASSERT_NE(OpenScreen(), nullptr);
	Search("jump");
	ASSERT_FALSE(Screen->ListRows.IsEmpty());
	UNorvaSettingsKeyMappingRow* Result = Cast<UNorvaSettingsKeyMappingRow>(Screen->ListRows[0]);
	ASSERT_NE(Result, nullptr);
	// One step to the right moves the picked column from the keyboard to the gamepad.
	EXPECT_TRUE(Result->Step(1));
	ASSERT_EQ(Result->SelectedColumn, ENorvaSettingsKeyColumn::Gamepad);

	Screen->OpenSearchResult(Result);
	Frames(1);
	EXPECT_EQ(Screen->GetSelectedTab(), Tab(NorvaSettingsTags::Category_Controls));
	const UNorvaSettingsKeyMappingRow* Row = Cast<UNorvaSettingsKeyMappingRow>(Screen->GetFocusedRow());
	ASSERT_NE(Row, nullptr);
	EXPECT_NE(Row, Result);
	EXPECT_EQ(Row->ControlRow.MappingName, FName("Jump"));
	// The list's row is another object, so the picked column has to be handed over when the result
	// is opened.
	EXPECT_EQ(Row->SelectedColumn, ENorvaSettingsKeyColumn::Gamepad);
}

TEST_F(FSettingsSearchControlsTest, MappingsAddedDuringASearchAreFound)
{
	ASSERT_NE(OpenScreen(), nullptr);
	Search("wave");
	EXPECT_TRUE(Results().IsEmpty());
	// A context the game adds while playing reaches the player's controls.
	UInputMappingContext* Added = TestControls->MakeContext();
	Added->MapKey(Action("Wave", "Emotes"), EKeys::G);
	FModifyContextOptions Options;
	// Has Enhanced Input register the context's mappings with the player's user settings, where
	// the control rows come from.
	Options.bNotifyUserSettings = true;
	Player()->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>()->AddMappingContext(Added, 0, Options);
	Frames(1);
	// The three mappings from SetUp plus Wave.
	ASSERT_EQ(Settings()->GetControlRows().Num(), 4);
	EXPECT_TRUE(Screen->IsSearching());
	// Found without searching again, and twice because both key lists show the new mapping.
	EXPECT_EQ(Results(), TArray<FName>({FName("Wave"), FName("Wave")}));
}
