// The settings screen on the built-in collection: categories and their rows
// in the library's order under their headings, opening a category by tag,
// refreshes from the settings events behind the re-entrancy guard, and the
// settings UI's open and close.

#include "SettingsScreenTestFixture.h"
#include "SettingsScreenTestTypes.h"
#include "../ControlsTestSupport.h"

#include "Components/ScrollBox.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Engine/LocalPlayer.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "NorvaSettingsUIProjectSettings.h"
#include "NorvaSettingsUISubsystem.h"
#include "Rows/NorvaSettingsKeyMappingRow.h"
#include "Rows/NorvaSettingsRow.h"
#include "Screen/NorvaSettingsScreen.h"
#include "Screen/NorvaSettingsUILibrary.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "Templates/UnrealTemplate.h"
#include "Navigation/NorvaSettingsCoreUITabStrip.h"
#include "Widgets/NorvaSettingsCoreUIText.h"


// Checks the open screen against the collection itself instead of a fixed list, so settings can be
// added to the library without changing this test. The first loop compares the tabs, the second
// selects each tab and compares its rows and headings.
TEST_F(FSettingsScreenTest, EveryCategoryListsItsSettingsInTheLibrarysOrderUnderTheirHeadings)
{
	UNorvaSettingsScreen* Screen = UI()->OpenSettings();
	ASSERT_NE(Screen, nullptr);
	Frames(2);
	const TArray<int32>& Indices = Screen->GetCategoryIndices();
	ASSERT_GT(Indices.Num(), 2);
	ASSERT_EQ(Screen->GetTabCount(), Indices.Num());
	// Every category with a visible setting has a tab, in collection order.
	int32 Expected = 0;
	for (int32 Index = 0; Index < Collection()->Categories.Num(); ++Index)
	{
		const FNorvaSettingsCategory& Category = Collection()->Categories[Index];
		// The null check comes first because a category may hold empty entries, which must not
		// reach IsSettingVisible.
		if (Category.Settings.ContainsByPredicate([this](const UNorvaSetting* Setting) { return Setting && View().IsSettingVisible(Setting); }))
		{
			// Stops the test before Expected could index past the end when a tab is missing.
			ASSERT_LT(Expected, Indices.Num());
			EXPECT_EQ(Indices[Expected++], Index) << Category.DisplayName.ToString();
		}
	}
	// The loop only looks at tabs it expects, so a surplus tab at the end shows up here.
	EXPECT_EQ(Expected, Indices.Num());

	for (int32 Tab = 0; Tab < Indices.Num(); ++Tab)
	{
		Screen->SelectTab(Tab);
		Frames(1);
		const FNorvaSettingsCategory& Category = Collection()->Categories[Indices[Tab]];
		const FString Name = Category.DisplayName.ToString();
		EXPECT_EQ(Screen->GetSelectedTab(), Tab) << Name;

		// Setting rows go into Listed for comparison by order; key mapping rows stand for no
		// single setting and are only counted.
		TArray<const UNorvaSetting*> Listed;
		int32 MappingRows = 0;
		for (const UNorvaSettingsRow* Row : Screen->GetSettingsRows())
		{
			if (const UNorvaSettingsSettingRow* SettingRow = Cast<UNorvaSettingsSettingRow>(Row))
			{
				Listed.Add(SettingRow->GetShownSetting());
				// A row under a section speaks its heading.
				const FText& Section = SettingRow->GetShownSetting()->Section;
				if (!Section.IsEmpty())
				{
					EXPECT_EQ(Row->SectionText.ToString(), Section.ToString()) << Name;
				}
			}
			else if (const UNorvaSettingsKeyMappingRow* Mapping = Cast<UNorvaSettingsKeyMappingRow>(Row))
			{
				++MappingRows;
				// Mapping rows take their heading from the control row's category, not from a
				// setting's Section.
				EXPECT_EQ(Row->SectionText.ToString(), Mapping->ControlRow.DisplayCategory.ToString());
			}
		}
		TArray<const UNorvaSetting*> Library;
		bool bHasKeyList = false;
		int32 SectionChanges = 0;
		FString LastSection;
		for (const UNorvaSetting* Setting : Category.Settings)
		{
			if (!Setting)
			{
				continue;
			}
			if (Setting->IsA<UNorvaSettingKeyMappings>())
			{
				// One visible key list is enough to set the flag. The list itself is left out of
				// Library because its rows are mapping rows, which Listed does not hold either.
				bHasKeyList |= View().IsSettingVisible(Setting);
				continue;
			}
			// Visibility is not asked here: a hidden setting is expected to have a row too, just
			// one that is not shown.
			Library.Add(Setting);
			const FString Section = Setting->Section.ToString();
			// An empty section neither counts nor resets LastSection. Sections A, A, empty, A, B
			// give 2 changes: the A after the gap still equals LastSection.
			if (!Section.IsEmpty() && Section != LastSection)
			{
				++SectionChanges;
				LastSection = Section;
			}
		}
		// Array equality covers order and count, so a swapped, doubled or missing row fails.
		EXPECT_EQ(Listed, Library) << Name;
		if (!bHasKeyList)
		{
			// Without key lists there is one heading per change of section, each with the section's text.
			ASSERT_EQ(Screen->GetSections().Num(), SectionChanges) << Name;
			for (const FNorvaSettingsScreenSection& Section : Screen->GetSections())
			{
				// Checked before Rows[0] and Heading are used below; a heading with no rows under
				// it is a failure as well.
				ASSERT_TRUE(Section.Heading.IsValid() && Section.Rows.Num() > 0) << Name;
				const UNorvaSettingsSettingRow* First = Cast<UNorvaSettingsSettingRow>(Section.Rows[0].Get());
				ASSERT_NE(First, nullptr);
				EXPECT_EQ(Section.Heading->GetText().ToString(), First->GetShownSetting()->Section.ToString()) << Name;
			}
		}
		else if (Settings()->AreControlsReady())
		{
			// Compared only once the controls are ready. The title row is expected once for the
			// tab, and not at all when there are no mappings.
			EXPECT_EQ(MappingRows, Settings()->GetControlRows().Num()) << Name;
			EXPECT_EQ(Screen->GetColumnTitleRows().Num(), MappingRows > 0 ? 1 : 0) << Name;
		}
	}
}

// The same call is made on a screen that was created but never pushed and again while it is on the
// stack, since the choice has to survive the first show.
TEST_F(FSettingsScreenTest, OpenCategoryWithTagSelectsTheCategoryBeforeAndAfterTheFirstShow)
{
	// CreateScreen leaves the screen off the stack, which gives the test a moment before the first
	// show.
	UNorvaSettingsScreen* Unshown = Cast<UNorvaSettingsScreen>(Stack()->CreateScreen(UNorvaSettingsScreen::StaticClass()));
	ASSERT_NE(Unshown, nullptr);
	const int32 Controls = Collection()->FindCategoryIndex(NorvaSettingsTags::Category_Controls);
	ASSERT_NE(Controls, INDEX_NONE);
	EXPECT_TRUE(Unshown->OpenCategoryWithTag(NorvaSettingsTags::Category_Controls));
	// A tab number is a position in GetCategoryIndices, not a collection index. With indices 0, 2,
	// 3 the category at 2 is tab 1, so the collection index has to be looked up.
	const int32 ControlsTab = Unshown->GetCategoryIndices().Find(Controls);
	ASSERT_NE(ControlsTab, INDEX_NONE);
	Stack()->PushScreenInstance(Unshown);
	Frames(2);
	EXPECT_EQ(Unshown->GetSelectedTab(), ControlsTab);

	const int32 Display = Collection()->FindCategoryIndex(NorvaSettingsTags::Category_Display);
	EXPECT_TRUE(Unshown->OpenCategoryWithTag(NorvaSettingsTags::Category_Display));
	Frames(1);
	EXPECT_EQ(Unshown->GetSelectedTab(), Unshown->GetCategoryIndices().Find(Display));
	// An empty tag or one of no category leaves the screen where it is.
	EXPECT_FALSE(Unshown->OpenCategoryWithTag(FGameplayTag()));
	EXPECT_FALSE(Unshown->OpenCategoryWithTag(NorvaSettingsTags::Display_HDR));
	EXPECT_EQ(Unshown->GetSelectedTab(), Unshown->GetCategoryIndices().Find(Display));
	// -1 wraps to the last tab.
	Unshown->SelectTab(-1);
	EXPECT_EQ(Unshown->GetSelectedTab(), Unshown->GetTabCount() - 1);
}

// Counts refreshes around single events. The echo screen runs its callback once from inside a
// refresh, which lets the test make a nested change at exactly that point.
TEST_F(FSettingsScreenTest, SettingsEventsRefreshTheScreenOnceEachAndNotAfterItClosed)
{
	// Set before OpenSettings, which picks the class when it makes the screen.
	SetScreenClass(USettingsScreenEchoTestScreen::StaticClass()->GetPathName());
	USettingsScreenEchoTestScreen* Screen = Cast<USettingsScreenEchoTestScreen>(UI()->OpenSettings());
	ASSERT_NE(Screen, nullptr);
	Frames(2);
	ASSERT_TRUE(Screen->IsBound());
	UNorvaSettingToggle* First = FirstToggle();
	// Two different toggles are needed, so that the nested change is a real change to another
	// setting and does not undo the first.
	UNorvaSettingToggle* Second = FirstToggle(First);
	ASSERT_TRUE(First && Second);

	// A change made from inside the refresh a change started does not start a second one.
	Screen->Echo = [this, Second]() { Flip(Second); };
	int32 Before = Screen->GetRefreshCount();
	Flip(First);
	// Flip(First) starts one refresh, and Flip(Second) inside it must not add another: Before + 1,
	// not Before + 2.
	EXPECT_EQ(Screen->GetRefreshCount(), Before + 1);
	// The screen empties Echo just before running it, so an empty Echo proves the nested change
	// took place. Without this the count above could pass with no nesting at all.
	EXPECT_FALSE(Screen->Echo);
	// Outside a refresh every change refreshes.
	Before = Screen->GetRefreshCount();
	Flip(Second);
	EXPECT_EQ(Screen->GetRefreshCount(), Before + 1);

	struct FEventCase
	{
		const char* Name;
		TFunction<void(UNorvaSettingsSubsystem&)> Fire;
	};
	// The events are broadcast directly, so no setting has to change and each count belongs to one
	// event.
	const FEventCase Cases[] = {
		{"availability", [](UNorvaSettingsSubsystem& S) { S.OnSettingsAvailabilityChanged.Broadcast(); }},
		{"server values", [](UNorvaSettingsSubsystem& S) { S.OnServerValuesChanged.Broadcast(); }},
		{"confirmation ended", [](UNorvaSettingsSubsystem& S) { S.OnConfirmationEnded.Broadcast(ENorvaSettingsConfirmationResult::Confirmed); }},
		{"applied", [](UNorvaSettingsSubsystem& S) { S.OnSettingsApplied.Broadcast(false); }},
		{"controls", [](UNorvaSettingsSubsystem& S) { S.OnControlsChanged.Broadcast(); }},
	};
	for (const FEventCase& Case : Cases)
	{
		// Read anew for each case, so one wrong count does not carry over into the cases after it.
		Before = Screen->GetRefreshCount();
		Case.Fire(*Settings());
		EXPECT_EQ(Screen->GetRefreshCount(), Before + 1) << Case.Name;
	}

	ASSERT_TRUE(UI()->CloseSettings());
	Frames(1);
	EXPECT_FALSE(Screen->IsBound());
	Before = Screen->GetRefreshCount();
	// The value change and the five events are fired again on the closed screen; a single binding
	// left behind would raise the count.
	Flip(First);
	for (const FEventCase& Case : Cases)
	{
		Case.Fire(*Settings());
	}
	EXPECT_EQ(Screen->GetRefreshCount(), Before);
}

// Follows one open and close through both the subsystem and the static library, which must agree
// on the same screen.
TEST_F(FSettingsScreenTest, OpenSettingsReturnsTheOpenScreenAndANewOneAfterClosing)
{
	const int32 Start = Stack()->GetScreenCount();
	UNorvaSettingsScreen* First = UI()->OpenSettings();
	ASSERT_NE(First, nullptr);
	EXPECT_EQ(UI()->OpenSettings(), First);
	// Two calls to OpenSettings add one screen to the stack, not two.
	EXPECT_EQ(Stack()->GetScreenCount(), Start + 1);
	EXPECT_TRUE(UI()->IsSettingsOpen());
	EXPECT_EQ(UI()->GetSettingsScreen(), First);
	APlayerController* Controller = Player()->GetPlayerController(nullptr);
	EXPECT_EQ(UNorvaSettingsUILibrary::GetSettingsUI(Controller), UI());
	EXPECT_TRUE(UNorvaSettingsUILibrary::IsSettingsOpen(Controller));
	// An empty tag names no category, yet the call still returns the screen already open.
	EXPECT_EQ(UNorvaSettingsUILibrary::OpenSettingsAt(Controller, FGameplayTag()), First);
	Frames(1);

	EXPECT_EQ(First->GetListName(), FName("SettingsList"));
	ASSERT_NE(First->ContentList, nullptr);
	EXPECT_EQ(First->ContentList->GetFName(), FName("SettingsList"));

	EXPECT_TRUE(UNorvaSettingsUILibrary::CloseSettings(Controller));
	EXPECT_FALSE(UI()->IsSettingsOpen());
	EXPECT_FALSE(First->IsBound());
	EXPECT_EQ(First->GetSettingsSubsystem(), UNorvaSettingsSubsystem::Get(Player())) << "looked up, not the bound pointer";
	EXPECT_EQ(UI()->GetSettingsScreen(), nullptr);
	// The screen was closed through the library just above, so there is nothing left to close and
	// the answer is false.
	EXPECT_FALSE(UI()->CloseSettings());
	Frames(1);
	UNorvaSettingsScreen* Second = UI()->OpenSettingsAt(NorvaSettingsTags::Category_Controls);
	ASSERT_NE(Second, nullptr);
	EXPECT_NE(Second, First);
	// Again Start + 1: the first screen has left the stack and the second took its place.
	EXPECT_EQ(Stack()->GetScreenCount(), Start + 1);
	Frames(2);
	EXPECT_EQ(Second->GetSelectedTab(), Second->GetCategoryIndices().Find(Collection()->FindCategoryIndex(NorvaSettingsTags::Category_Controls)));

	// Without a controller the library answers null and false.
	EXPECT_EQ(UNorvaSettingsUILibrary::OpenSettings(nullptr), nullptr);
	EXPECT_FALSE(UNorvaSettingsUILibrary::IsSettingsOpen(nullptr));
	EXPECT_FALSE(UNorvaSettingsUILibrary::CloseSettings(nullptr));
}

// Changes a value through its row and compares the number of BuildCategories calls before and
// after, while both copies of the pending count must still follow.
TEST_F(FSettingsScreenTest, ARowsChangeRefreshesOnlyItsCategoryWithoutBuildingTheCategoriesAgain)
{
	// Made to wait before the screen opens; a setting that applies at once would leave no pending
	// change to count.
	UNorvaSetting* Bloom = WaitingBloom();
	SetScreenClass(USettingsScreenCountingTestScreen::StaticClass()->GetPathName());
	USettingsScreenCountingTestScreen* Screen = Cast<USettingsScreenCountingTestScreen>(UI()->OpenSettingsAt(NorvaSettingsTags::Category_Graphics));
	ASSERT_TRUE(Bloom && Screen);
	Frames(2);
	const int32 Graphics = Screen->GetSelectedTab();
	UNorvaSettingsSettingRow* BloomRow = nullptr;
	for (UNorvaSettingsRow* Row : Screen->GetSettingsRows())
	{
		UNorvaSettingsSettingRow* SettingRow = Cast<UNorvaSettingsSettingRow>(Row);
		// Keeps the row already found when this one does not match. Rows that are not setting rows
		// give a null SettingRow and are passed over.
		BloomRow = SettingRow && SettingRow->GetShownSetting() == Bloom ? SettingRow : BloomRow;
	}
	ASSERT_NE(BloomRow, nullptr);
	// Taken after the screen has opened and settled, so the builds of opening are not counted.
	const int32 Builds = Screen->Builds;
	// Goes through the row rather than View().SetValue, because the row's own way of changing a
	// value is what is tested.
	BloomRow->TryActivate();
	EXPECT_TRUE(View().HasPendingChange(Bloom)) << "the row changed the value";
	EXPECT_EQ(Screen->Categories[Graphics].PendingCount, 1) << "its category's badge";
	// The tab strip holds its own category entries, so the screen's count being right does not
	// show that the strip was told.
	EXPECT_EQ(Screen->TabStrip->Categories[Graphics].PendingCount, 1);
	EXPECT_EQ(Screen->Builds, Builds) << "no category built again";
}

// The test screen opens a dialog from its first OnShown, so it is already covered when the opening
// call returns.
TEST_F(FSettingsScreenTest, ASettingsScreenOpenedAboveTheGameAndCoveredAtOnceIsStillTheOneOpen)
{
	SetScreenClass(USettingsScreenCoveredTestScreen::StaticClass()->GetPathName());
	const int32 Start = Stack()->GetScreenCount();
	// Null here does not mean that nothing opened: the checks below find the screen on the stack
	// under its dialog.
	EXPECT_EQ(UI()->OpenSettingsAboveGame(NorvaSettingsTags::Category_Accessibility), nullptr) << "not the top screen";
	ASSERT_EQ(Stack()->GetScreenCount(), Start + 2) << "the screen and the dialog over it";
	UNorvaSettingsScreen* Open = UI()->GetSettingsScreen();
	ASSERT_NE(Open, nullptr);
	EXPECT_EQ(Open->GetClass(), USettingsScreenCoveredTestScreen::StaticClass());
	// A covered screen must still be found, or the next call would stack another one above the
	// dialog.
	EXPECT_EQ(UI()->OpenSettings(), Open) << "never a second settings screen";
	EXPECT_EQ(Stack()->GetScreenCount(), Start + 2);
	// Takes down the dialog and the settings screen together; CloseSettings alone is not what
	// ended the other tests' dialogs here.
	Stack()->CloseAllScreens();
}

// One path names a class that does not exist, the other a real screen class that is not a settings
// screen. Both must end in the built-in screen and the same message.
TEST_F(FSettingsScreenTest, AScreenClassThatCannotBeUsedOpensTheBuiltInScreenWithASetupProblem)
{
	const FString Cases[] = {
		"/Game/UI/WBP_GoneSettings.WBP_GoneSettings_C",
		UNorvaSettingsCoreUIScreen::StaticClass()->GetPathName(),
	};
	for (const FString& Path : Cases)
	{
		SetScreenClass(Path);
		FNorvaSettingsCoreSetupProblemCapture Problems;
		// The capture spans OpenSettings alone, so the single problem expected below comes from
		// that call.
		Problems.Begin();
		UNorvaSettingsScreen* Screen = UI()->OpenSettings();
		Problems.End();
		ASSERT_NE(Screen, nullptr) << *Path;
		EXPECT_EQ(Screen->GetClass(), UNorvaSettingsScreen::StaticClass()) << *Path;
		ASSERT_EQ(Problems.Problems.Num(), 1) << *Path;
		EXPECT_EQ(Problems.Problems[0].Message.ToString(),
			"The class " + Path + " in Project Settings > Plugins > Norva Settings Screen > Settings Screen Class cannot be loaded, so the built-in one is used.");
		// The next case needs a fresh screen. With this one still open, OpenSettings would return
		// it and never read the new path.
		ASSERT_TRUE(UI()->CloseSettings());
		Frames(1);
	}
}

// Follows Bloom from unchanged to changed to applied: the badge goes 0, 1, 0, though the change
// still waits for a restart at the end.
TEST_F(FSettingsScreenTest, TheTabBadgeCountsChangesWaitingForApplyNotAppliedRestartSettings)
{
	UNorvaSetting* Bloom = View().FindSetting(NorvaSettingsTags::Graphics_Bloom);
	ASSERT_NE(Bloom, nullptr);
	// Bloom applies after a restart for this test (the built-in restart setting needs cultures a test project lacks).
	TGuardValue<ENorvaSettingApplyMode> Restart(Bloom->ApplyMode, ENorvaSettingApplyMode::RequiresRestart);
	UNorvaSettingsScreen* Screen = UI()->OpenSettingsAt(NorvaSettingsTags::Category_Graphics);
	ASSERT_NE(Screen, nullptr);
	Frames(2);
	const int32 Tab = Screen->GetCategoryIndices().Find(Collection()->FindCategoryIndex(NorvaSettingsTags::Category_Graphics));
	ASSERT_TRUE(Screen->Categories.IsValidIndex(Tab));
	EXPECT_EQ(Screen->Categories[Tab].PendingCount, 0);

	Flip(Bloom);
	EXPECT_EQ(Screen->Categories[Tab].PendingCount, 1);
	View().ApplySettings();
	Frames(1);
	// Shows that the change has not simply vanished; only then does the badge of 0 mean that a
	// setting waiting for a restart is not counted.
	EXPECT_TRUE(NorvaSettingsUI::HasUnconfirmedChange(View(), Bloom));
	EXPECT_EQ(Screen->Categories[Tab].PendingCount, 0);
}

// Compares the full refresh count around two changes: one that leaves the list of settings as it
// is, and one that makes another setting appear.
TEST_F(FSettingsScreenTest, AValueChangeRefreshesItsRowBadgeAndCounterAndOnlyAShownOrHiddenSettingRefreshesAll)
{
	// With Bloom waiting for Apply, the row, both badges and the counter each have a pending
	// change to show.
	UNorvaSetting* Bloom = WaitingBloom();
	UNorvaSettingsScreen* Screen = UI()->OpenSettingsAt(NorvaSettingsTags::Category_Graphics);
	ASSERT_TRUE(Bloom && Screen);
	Frames(2);
	const int32 Graphics = Screen->GetSelectedTab();
	const UNorvaSettingsSettingRow* BloomRow = nullptr;
	for (const UNorvaSettingsRow* Row : Screen->GetSettingsRows())
	{
		const UNorvaSettingsSettingRow* SettingRow = Cast<UNorvaSettingsSettingRow>(Row);
		BloomRow = SettingRow && SettingRow->GetShownSetting() == Bloom ? SettingRow : BloomRow;
	}
	ASSERT_NE(BloomRow, nullptr);
	ASSERT_TRUE(Screen->TabStrip && Screen->TabStrip->Categories.IsValidIndex(Graphics));

	// The baseline for both halves of the test: still Full after Bloom's change, Full + 1 after
	// the vision change.
	const int32 Full = Screen->GetFullRefreshCount();
	Flip(Bloom);
	EXPECT_EQ(Screen->GetFullRefreshCount(), Full) << "a value that shows and hides nothing";
	EXPECT_TRUE(BloomRow->IsChanged());
	EXPECT_EQ(Screen->Categories[Graphics].PendingCount, 1);
	EXPECT_EQ(Screen->TabStrip->Categories[Graphics].PendingCount, 1) << "the tab's badge";
	EXPECT_EQ(Screen->GetPendingCount(), 1);
	ASSERT_NE(Screen->PendingCounterText, nullptr);
	EXPECT_EQ(Screen->PendingCounterText->GetText().ToString(), "1 change to apply");

	// A value that shows another setting rebuilds what lists settings.
	UNorvaSetting* Vision = View().FindSetting(NorvaSettingsTags::Accessibility_ColorVisionDeficiency);
	UNorvaSetting* Severity = View().FindSetting(NorvaSettingsTags::Accessibility_ColorVisionSeverity);
	ASSERT_TRUE(Vision && Severity);
	ASSERT_TRUE(Screen->OpenCategoryWithTag(NorvaSettingsTags::Category_Accessibility));
	Frames(2);
	// A row may exist while its setting is hidden, so finding Severity's row is not enough; it
	// must be visible too. Rows are read on each call, as a full refresh may replace them.
	const auto Listed = [Screen, Severity]() {
		return Screen->GetSettingsRows().ContainsByPredicate([Severity](const UNorvaSettingsRow* Row) {
			const UNorvaSettingsSettingRow* SettingRow = Cast<UNorvaSettingsSettingRow>(Row);
			return SettingRow && SettingRow->GetShownSetting() == Severity && Row->IsRowVisible();
		});
	};
	EXPECT_FALSE(Listed());
	ASSERT_TRUE(View().SetValue(Vision, "Deuteranope"));
	// Opening the Accessibility tab is inside this count as well, so exactly one full refresh may
	// happen from the baseline to here.
	EXPECT_EQ(Screen->GetFullRefreshCount(), Full + 1);
	EXPECT_TRUE(Listed());
}

namespace
{
/** The built-in collection with controls that get ready: none, or one mapping. */
class FSettingsScreenKeyListTest : public FSettingsUITest
{
protected:
	void TearDown() override
	{
		// The engine loop ends before the controls are restored, and TestControls itself is
		// released only after the base teardown.
		Loop.Exit();
		// Null when a test ended before OpenControls made it.
		if (TestControls)
		{
			TestControls->Restore();
		}
		FSettingsUITest::TearDown();
		TestControls.Reset();
	}
	/** The Controls tab of a screen opened once the controls are ready. */
	UNorvaSettingsScreen* OpenControls(bool bOneMapping)
	{
		// The mapping context has to be set up before Start, so that the engine comes up with it
		// in place.
		TestControls = MakeUnique<FTestControls>(*Project);
		UInputMappingContext* Context = TestControls->UseContext();
		if (bOneMapping)
		{
			Context->MapKey(TestControls->Action("Jump", "Jump", "Movement"), EKeys::SpaceBar);
		}
		if (!Start())
		{
			return nullptr;
		}
		Frames(2);
		ULocalPlayer* Player = GameInstance()->GetFirstGamePlayer();
		const UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(Player);
		UNorvaSettingsUISubsystem* UI = UNorvaSettingsUISubsystem::Get(Player);
		// Controls that never got ready return null, which fails the caller's assertion instead of
		// passing for an empty key list.
		if (!Settings || !UI || !Settings->AreControlsReady())
		{
			return nullptr;
		}
		UNorvaSettingsScreen* Screen = UI->OpenSettingsAt(NorvaSettingsTags::Category_Controls);
		Frames(2);
		return Screen;
	}
	int32 MappingRows(const UNorvaSettingsScreen* Screen) const
	{
		int32 Count = 0;
		for (const UNorvaSettingsRow* Row : Screen->GetSettingsRows())
		{
			Count += Cast<UNorvaSettingsKeyMappingRow>(Row) ? 1 : 0;
		}
		return Count;
	}

	TUniquePtr<FTestControls> TestControls;
};
} // namespace

// OpenControls returns a screen only with the controls ready, so zero rows here means no mappings,
// not controls still loading.
TEST_F(FSettingsScreenKeyListTest, ColumnTitlesStandOnlyAboveKeyRows)
{
	UNorvaSettingsScreen* Screen = OpenControls(false);
	ASSERT_NE(Screen, nullptr);
	EXPECT_EQ(MappingRows(Screen), 0);
	EXPECT_TRUE(Screen->GetColumnTitleRows().IsEmpty()) << "no mappings: no empty table";
}

// The counterpart with a single mapping, the smallest table that needs titles.
TEST_F(FSettingsScreenKeyListTest, OneMappingGetsItsColumnTitles)
{
	UNorvaSettingsScreen* Screen = OpenControls(true);
	ASSERT_NE(Screen, nullptr);
	EXPECT_EQ(MappingRows(Screen), 1);
	EXPECT_EQ(Screen->GetColumnTitleRows().Num(), 1);
}
