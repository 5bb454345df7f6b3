// The settings path target: the widget part each path part becomes (screen
// class, kind, name, dim and default hints), the category rule with the
// settings screen closed and open, and the row rule following the active
// step's value goals as they are met.

#include "Conditions/ConditionTestFixture.h"
#include "Targets/NorvaLabSettingsPathTarget.h"

#include "FirstLaunch/NorvaSettingsFirstLaunchScreen.h"
#include "Menus/NorvaLabMenuScreens.h"
#include "Profiles/NorvaSettingsProfilesScreen.h"
#include "Screens/NorvaSettingsCoreUIDialog.h"

namespace
{
using EPath = ENorvaLabSettingsPathPartKind;
using EWidget = ENorvaLabWidgetPartKind;

// The fixture turns short names into path parts and targets. Player, Context and the tag, setting
// and tour helpers come from the base fixture.
class FLabPathTargetTest : public FLabConditionTest
{
protected:
	// Row names are short: T turns "Volume" into Test.LabCond.Volume, the form the expected names
	// use. An empty Name becomes NAME_None. Category is not set here, so a test that needs one
	// assigns it to the returned part.
	static FNorvaLabSettingsPathPart Path(EPath Kind, const char* Name = "", std::initializer_list<const char*> Rows = {}, const char* Hint = "")
	{
		FNorvaLabSettingsPathPart Made;
		Made.Kind = Kind;
		Made.Name = FName(Name);
		for (const char* Row : Rows)
		{
			Made.Rows.Add(T(Row));
		}
		Made.Hint = FText::FromString(Hint);
		return Made;
	}
	UNorvaLabSettingsPathTarget* Target(const TArray<FNorvaLabSettingsPathPart>& Parts)
	{
		UNorvaLabSettingsPathTarget* Made = NewObject<UNorvaLabSettingsPathTarget>();
		// The strong pointer keeps garbage collection from taking the target while the test holds
		// only a raw pointer to it.
		Kept.Emplace(Made);
		Made->Parts = Parts;
		return Made;
	}
	// Builds the part as a path of its own, on a new target each time, so nothing carries over
	// between calls. Any count but one is recorded as a failure and yields a default part, so the
	// caller's checks run on without indexing an empty array.
	FNorvaLabWidgetPart Build(const FNorvaLabSettingsPathPart& Part)
	{
		const TArray<FNorvaLabWidgetPart> Built = Target({Part})->BuildWidgetParts(Player);
		EXPECT_EQ(Built.Num(), 1);
		return Built.Num() == 1 ? Built[0] : FNorvaLabWidgetPart();
	}
	TArray<TStrongObjectPtr<UNorvaLabSettingsPathTarget>> Kept;
};

TEST_F(FLabPathTargetTest, EachPathPartBecomesItsWidgetPart)
{
	const struct
	{
		FNorvaLabSettingsPathPart Part;
		UClass* Screen;
		EWidget Kind;
		// "None" compares equal to NAME_None, so those cases expect a part without a row: a setup
		// row with no rows given, and a row part whose one row is hidden. With Hidden, Volume and
		// Level, the row part passes over the first and names Volume.
		const char* Name;
		bool bDim;
		// A hint given on the part wins over the default one. Without it, the pause entry
		// "Settings" gets a default text while "Look" stays empty, so the default hangs on the
		// name as well as the kind.
		const char* Hint;
	} Cases[] = {
		{Path(EPath::PauseEntry, "Settings"), UNorvaLabPauseMenu::StaticClass(), EWidget::MenuEntry, "Settings", false, "Open Settings to continue."},
		{Path(EPath::PauseEntry, "Look"), UNorvaLabPauseMenu::StaticClass(), EWidget::MenuEntry, "Look", false, ""},
		{Path(EPath::PauseEntry, "Settings", {}, "Mine."), UNorvaLabPauseMenu::StaticClass(), EWidget::MenuEntry, "Settings", false, "Mine."},
		{Path(EPath::Prompt, "Apply"), UNorvaSettingsScreen::StaticClass(), EWidget::Prompt, "Apply", true, ""},
		{Path(EPath::ScreenPart, "ConfirmButton"), UNorvaSettingsScreen::StaticClass(), EWidget::Part, "ConfirmButton", true, ""},
		{Path(EPath::DialogPart, "ConfirmButton"), UNorvaSettingsCoreUIDialog::StaticClass(), EWidget::Part, "ConfirmButton", false, ""},
		{Path(EPath::KeyRow, "IA_Jump"), UNorvaSettingsScreen::StaticClass(), EWidget::Row, "IA_Jump", false, ""},
		{Path(EPath::Figure, "Figure"), UNorvaSettingsScreen::StaticClass(), EWidget::Part, "Figure", false, ""},
		{Path(EPath::ProfilesRow, "Default"), UNorvaSettingsProfilesScreen::StaticClass(), EWidget::Row, "Default", false, ""},
		// Only the first row, visible or not.
		{Path(EPath::SetupRow, "", {"Hidden", "Flag"}), UNorvaSettingsFirstLaunchScreen::StaticClass(), EWidget::Row, "Test.LabCond.Hidden", false, ""},
		{Path(EPath::SetupRow), UNorvaSettingsFirstLaunchScreen::StaticClass(), EWidget::Row, "None", false, ""},
		{Path(EPath::SetupPrompt, "Done"), UNorvaSettingsFirstLaunchScreen::StaticClass(), EWidget::Prompt, "Done", false, ""},
		{Path(EPath(200), "Odd"), UNorvaSettingsCoreUIDialog::StaticClass(), EWidget::Part, "Odd", false, ""},
		{Path(EPath::Row, "Ignored", {"Hidden", "Volume", "Level"}), UNorvaSettingsScreen::StaticClass(), EWidget::Row, "Test.LabCond.Volume", false, ""},
		{Path(EPath::Row, "", {"Hidden"}), UNorvaSettingsScreen::StaticClass(), EWidget::Row, "None", false, ""},
	};
	for (const auto& Case : Cases)
	{
		const FNorvaLabWidgetPart Part = Build(Case.Part);
		// All cases share the checks below, so the kind's number and the name tell which one
		// failed.
		const FString What = FString::Printf(TEXT("kind %d %s"), int32(Case.Part.Kind), *Case.Part.Name.ToString());
		EXPECT_EQ(Part.Screen.Get(), Case.Screen) << *What;
		EXPECT_EQ(Part.Kind, Case.Kind) << *What;
		EXPECT_EQ(Part.Name, FName(Case.Name)) << *What;
		EXPECT_EQ(Part.bDim, Case.bDim) << *What;
		EXPECT_EQ(Part.Hint.ToString(), FString(Case.Hint)) << *What;
		EXPECT_TRUE(Part.Label.IsEmpty()) << *What;
	}

	// A path keeps its order; without a player there is none.
	const TArray<FNorvaLabWidgetPart> Built = Target({Path(EPath::PauseEntry, "Settings"), Path(EPath::Prompt, "Apply")})->BuildWidgetParts(Player);
	ASSERT_EQ(Built.Num(), 2);
	EXPECT_EQ(Built[1].Kind, EWidget::Prompt);
	EXPECT_EQ(Target({Path(EPath::Prompt, "Apply")})->BuildWidgetParts(nullptr).Num(), 0);
	FNorvaLabTargetPlacement Placement;
	// An empty path resolves to nothing and reports it by returning false.
	EXPECT_FALSE(Target({})->Resolve(Context, Placement));
}

TEST_F(FLabPathTargetTest, CategoryPartNamesTheTabOnceTheSettingsScreenShowsIt)
{
	FNorvaLabSettingsPathPart Second = Path(EPath::Category);
	Second.Category = Tag("Test.LabCond.Second");
	FNorvaLabWidgetPart Part = Build(Second);
	// The name is the tab's id, which is compared with the open screen's categories further down.
	// Until then the hint has to lead the player there.
	EXPECT_EQ(Part.Name, NAME_None) << "the settings screen is closed";
	EXPECT_EQ(Part.Hint.ToString(), FString("Go to Second to continue."));
	EXPECT_EQ(Part.Kind, EWidget::Category);

	UNorvaSettingsScreen* Screen = UNorvaSettingsUISubsystem::Get(Player)->OpenSettings();
	ASSERT_NE(Screen, nullptr);
	Tick();
	// Stops the test here on a wrong count, as index 1 is read next.
	ASSERT_EQ(Screen->Categories.Num(), 2);
	Part = Build(Second);
	EXPECT_EQ(Part.Name, Screen->Categories[1].Id);
	// Without this check, two empty names would pass as a match.
	EXPECT_NE(Part.Name, NAME_None);

	// The walk finds the tab on screen with no hint, as the last part of its path.
	FNorvaLabTargetPlacement Placement;
	EXPECT_TRUE(Target({Path(EPath::PauseEntry, "Settings"), Second})->Resolve(Context, Placement));
	EXPECT_TRUE(Placement.Hint.IsEmpty());
	EXPECT_EQ(Placement.Kind, ENorvaLabTargetKind::Interface);
	EXPECT_FALSE(Placement.InterfacePlacement.bClipped) << "the tab in view gets its own rectangle";
	// An empty rectangle has equal sides, so this demands a real width.
	EXPECT_GT(Placement.InterfacePlacement.Rect.Right, Placement.InterfacePlacement.Rect.Left);
	EXPECT_EQ(Placement.Label.ToString(), FString("Second")) << "the category's name";

	FNorvaLabSettingsPathPart Unknown = Path(EPath::Category);
	// A tag that matches no category gives neither a name nor a hint, even with the screen open.
	Unknown.Category = Tag("Test.LabCond.Nowhere");
	Part = Build(Unknown);
	EXPECT_EQ(Part.Name, NAME_None);
	EXPECT_TRUE(Part.Hint.IsEmpty());
}

TEST_F(FLabPathTargetTest, RowPartFollowsTheActiveStepsOpenGoals)
{
	// Both values start away from their goals, 50 against 10 and 0 against 20, so no row's goal is
	// met at the start.
	ASSERT_TRUE(Set("Volume", "50"));
	ASSERT_TRUE(Set("Level", "0"));
	UNorvaLabSettingsValueCondition* Condition = NewObject<UNorvaLabSettingsValueCondition>();
	// The last goal keeps the step running while the rows' goals are met.
	ASSERT_TRUE(Set("Flag", "false"));
	// Goals are addressed by their place in this list: 0 is Volume, 1 is Level, 2 is Flag. Flag is
	// not among the target's rows.
	Condition->Goals = {Goal("Volume", ENorvaLabSettingsGoalKind::Equals, "10"), Goal("Level", ENorvaLabSettingsGoalKind::Equals, "20"),
		Goal("Flag", ENorvaLabSettingsGoalKind::Equals, "true")};
	UNorvaLabSettingsPathTarget* Guided = NewObject<UNorvaLabSettingsPathTarget>();
	Guided->Parts = {Path(EPath::Row, "", {"Volume", "Level", "Quality"})};
	// Has the same rows as Guided but belongs to no step, to show that the goals steer only the
	// active step's target.
	UNorvaLabSettingsPathTarget* Alone = Target({Path(EPath::Row, "", {"Volume", "Level", "Quality"})});
	Offer(FName("LabTour"), {{Guided, Condition}});
	ASSERT_TRUE(Guide()->StartChapter(FName("LabTour"), Player, false));
	// The step must hold this very object, since the test later edits Guided's rows in place and
	// expects the change to show.
	ASSERT_EQ(Guide()->GetActiveStep()->Target, Guided);

	// Builds afresh on each call, so the name reflects the goals and rows of that moment.
	auto Named = [this](const UNorvaLabSettingsPathTarget* Of) {
		const TArray<FNorvaLabWidgetPart> Built = Of->BuildWidgetParts(Player);
		return Built.Num() == 1 ? Built[0].Name.ToString() : FString("<none>");
	};
	EXPECT_EQ(Named(Guided), "Test.LabCond.Volume");
	ASSERT_TRUE(Set("Volume", "10"));
	Record();
	EXPECT_EQ(Named(Guided), "Test.LabCond.Level") << "the first goal is met";
	EXPECT_EQ(Named(Alone), "Test.LabCond.Volume") << "not the active step's target: the first visible row";

	// Both met: past the goals to the last visible row; a hidden one is skipped.
	ASSERT_TRUE(Set("Level", "20"));
	Record();
	ASSERT_TRUE(Condition->IsGoalReached(1));
	// Flag is still false, so the step has not finished. Were it over, Guided would no longer be
	// the active step's target and the checks below would test another case.
	ASSERT_FALSE(Condition->bReached);
	EXPECT_EQ(Named(Guided), "Test.LabCond.Quality");
	// The rows are now Volume, Level and Hidden. Counting from the end, Hidden is passed over and
	// Level is the last visible one.
	Guided->Parts[0].Rows[2] = T("Hidden");
	EXPECT_EQ(Named(Guided), "Test.LabCond.Level");
}
} // namespace
