// Row-class resolution through the screen, project and built-in layers:
// the exact class beats its parent in any layer, earlier layers win for the
// same class, wrong entries are reported with their layer and skipped, and
// project entries that cannot load get the missing-class report.

#include "RowTestSupport.h"

#include "NorvaSettingsCoreSetupProblem.h"
#include "NorvaSettingsUIProjectSettings.h"
#include "Rows/NorvaSettingsKeyMappingRow.h"
#include "Rows/NorvaSettingsKindRows.h"
#include "Rows/NorvaSettingsRowClasses.h"

namespace
{
// AddScreenRowClasses takes this text as the name of the screen's layer, and the warning expected
// further down quotes it word for word, so a change here must be made there too.
const FText ScreenName = FText::FromString("The settings screen's Row Classes");

// Lets a test fill the screen's and the project's entries, stack them over the built-in rows and
// capture the problems reported on the way.
class FRowClassTest : public FRowTest
{
protected:
	void TearDown() override
	{
		// The project entries sit on the class default object, which outlives the test, so an
		// entry left here would change what the next test resolves.
		GetMutableDefault<UNorvaSettingsUIProjectSettings>()->RowClasses.Empty();
		FRowTest::TearDown();
	}
	/** The three layers: the screen's entries, the project's and the built-in rows. */
	TArray<FNorvaSettingsRowClassLayer> Layers(const TMap<TSubclassOf<UNorvaSetting>, TSubclassOf<UNorvaSettingsRow>>& Screen)
	{
		// The order of the three calls is the order of precedence, because ResolveRowClass prefers
		// the earlier layer for the same class. The project layer is read from the settings object
		// at this moment, so SetProject must run before Layers.
		TArray<FNorvaSettingsRowClassLayer> Built;
		NorvaSettingsUI::AddScreenRowClasses(Built, Screen, GameInstance(), ScreenName);
		NorvaSettingsUI::AddProjectRowClasses(Built);
		NorvaSettingsUI::AddBuiltInRowClasses(Built);
		return Built;
	}
	static void SetProject(UClass* SettingClass, UClass* RowClass)
	{
		// Add on a map replaces the value of a key it already has, so a setting class has one
		// project row at a time, while entries for other classes stay until TearDown.
		GetMutableDefault<UNorvaSettingsUIProjectSettings>()->RowClasses.Add(TSoftClassPtr<UNorvaSetting>(SettingClass), TSoftClassPtr<UUserWidget>(RowClass));
	}
	// Records the reported problems between Begin and End; a report made outside that pair is not
	// what the tests count.
	FNorvaSettingsCoreSetupProblemCapture Problems;
};
} // namespace

TEST_F(FRowClassTest, TheBuiltInRowsShowEveryKind)
{
	TArray<FNorvaSettingsRowClassLayer> BuiltIn;
	// Only the built-in layer is asked here, so entries of a screen or the project play no part in
	// the results.
	NorvaSettingsUI::AddBuiltInRowClasses(BuiltIn);
	// The last argument of ResolveRowClass is the base class that the found row must derive from.
	const UClass* SettingRow = UNorvaSettingsSettingRow::StaticClass();
	EXPECT_EQ(NorvaSettingsUI::ResolveRowClass(BuiltIn, UNorvaSettingToggle::StaticClass(), SettingRow), UNorvaSettingsToggleRow::StaticClass());
	EXPECT_EQ(NorvaSettingsUI::ResolveRowClass(BuiltIn, UNorvaSettingChoice::StaticClass(), SettingRow), UNorvaSettingsChoiceRow::StaticClass());
	EXPECT_EQ(NorvaSettingsUI::ResolveRowClass(BuiltIn, UNorvaSettingSlider::StaticClass(), SettingRow), UNorvaSettingsSliderRow::StaticClass());
	EXPECT_EQ(NorvaSettingsUI::ResolveRowClass(BuiltIn, UNorvaSettingAction::StaticClass(), SettingRow), UNorvaSettingsActionRow::StaticClass());
	EXPECT_EQ(NorvaSettingsUI::ResolveRowClass(BuiltIn, UNorvaSettingKeyBinding::StaticClass(), SettingRow), UNorvaSettingsKeyBindingRow::StaticClass());
	// Key mappings are asked for with their own base class, since their row does not derive from
	// UNorvaSettingsSettingRow and would be refused with SettingRow.
	EXPECT_EQ(NorvaSettingsUI::ResolveRowClass(BuiltIn, UNorvaSettingKeyMappings::StaticClass(), UNorvaSettingsKeyMappingRow::StaticClass()),
		UNorvaSettingsKeyMappingRow::StaticClass());
	EXPECT_EQ(NorvaSettingsUI::ResolveRowClass(BuiltIn, URowTestChoice::StaticClass(), SettingRow), UNorvaSettingsChoiceRow::StaticClass())
		<< "a game's kind falls back to its parent's row";
	// Neither UObject nor a parent of it has an entry, so the walk up the classes ends with null
	// instead of a default row.
	EXPECT_EQ(NorvaSettingsUI::ResolveRowClass(BuiltIn, UObject::StaticClass(), SettingRow), nullptr);
}

TEST_F(FRowClassTest, TheExactClassWinsOverItsParentAndEarlierLayersOverLaterOnes)
{
	Problems.Begin();
	const UClass* SettingRow = UNorvaSettingsSettingRow::StaticClass();
	// The project's row for the subclass beats the screen's row for the parent.
	SetProject(URowTestChoice::StaticClass(), URowTestChoiceRow::StaticClass());
	// URowTestChoice is looked up in every layer before its parent is tried. The screen lists only
	// UNorvaSettingChoice, so the project's exact entry is found first, although its layer comes
	// later.
	EXPECT_EQ(NorvaSettingsUI::ResolveRowClass(Layers({{UNorvaSettingChoice::StaticClass(), URowTestOtherChoiceRow::StaticClass()}}),
				  URowTestChoice::StaticClass(), SettingRow),
		URowTestChoiceRow::StaticClass());
	// For the same class the screen beats the project, which beats the built-in row.
	EXPECT_EQ(NorvaSettingsUI::ResolveRowClass(Layers({{URowTestChoice::StaticClass(), URowTestOtherChoiceRow::StaticClass()}}),
				  URowTestChoice::StaticClass(), SettingRow),
		URowTestOtherChoiceRow::StaticClass());
	// The project now holds two entries, one for URowTestChoice and one for its parent. With an
	// empty screen layer, the parent's entry has to beat the built-in UNorvaSettingsChoiceRow.
	SetProject(UNorvaSettingChoice::StaticClass(), URowTestChoiceRow::StaticClass());
	EXPECT_EQ(NorvaSettingsUI::ResolveRowClass(Layers({}), UNorvaSettingChoice::StaticClass(), SettingRow), URowTestChoiceRow::StaticClass());
	Problems.End();
	// Each entry used above is a valid row, so resolving must not have reported anything.
	EXPECT_TRUE(Problems.Problems.IsEmpty());
}

TEST_F(FRowClassTest, WrongEntriesAreReportedWithTheirLayerAndSkipped)
{
	Problems.Begin();
	const UClass* SettingRow = UNorvaSettingsSettingRow::StaticClass();
	// A key-mapping row is no setting row, and an abstract row cannot be made.
	SetProject(UNorvaSettingToggle::StaticClass(), URowTestAbstractRow::StaticClass());
	// Both entries are for the same toggle class. The screen's is refused first, then the
	// project's, and the search goes on to the built-in row, which is why problem 0 names the
	// screen and problem 1 the project.
	UClass* Found = NorvaSettingsUI::ResolveRowClass(Layers({{UNorvaSettingToggle::StaticClass(), UNorvaSettingsKeyMappingRow::StaticClass()}}),
		UNorvaSettingToggle::StaticClass(), SettingRow);
	Problems.End();
	EXPECT_EQ(Found, UNorvaSettingsToggleRow::StaticClass()) << "the built-in row is used";
	// An assertion rather than an expectation, because the checks below index both problems.
	ASSERT_EQ(Problems.Problems.Num(), 2);
	EXPECT_EQ(Problems.Problems[0].Severity, EMessageSeverity::Warning);
	EXPECT_EQ(Problems.Problems[0].Message.ToString(),
		"Norva Settings: The settings screen's Row Classes lists NorvaSettingsKeyMappingRow as the row of NorvaSettingToggle, but that row must be a "
		"NorvaSettingsSettingRow that is not abstract, so another row is used.");
	EXPECT_EQ(Problems.Problems[0].Fix.ToString(), "Pick a NorvaSettingsSettingRow for that kind in Row Classes, or remove the entry.");
	EXPECT_TRUE(Problems.Problems[1].Message.ToString().StartsWith(
		"Norva Settings: Project Settings > Plugins > Norva Settings Screen > Row Classes lists RowTestAbstractRow"))
		<< Problems.Problems[1].Message.ToString();
	// A project problem carries the settings object that holds the entry as its context.
	EXPECT_EQ(Problems.Problems[1].Context, GetDefault<UNorvaSettingsUIProjectSettings>());

	// Screen entries that are not a setting and a row are left out silently.
	TArray<FNorvaSettingsRowClassLayer> Screen;
	NorvaSettingsUI::AddScreenRowClasses(Screen, {{UNorvaSettingToggle::StaticClass(), nullptr}}, GameInstance(), ScreenName);
	// The layer itself is still added, so index 0 exists; only the entry with the null row is
	// missing from it.
	EXPECT_EQ(Screen[0].RowClasses.Num(), 0);
}

TEST_F(FRowClassTest, AProjectRowThatCannotLoadIsReportedAndIgnored)
{
	// A soft path can be stored without loading anything, so the entry is accepted here and fails
	// only when AddProjectRowClasses tries to load the class.
	GetMutableDefault<UNorvaSettingsUIProjectSettings>()->RowClasses.Add(
		TSoftClassPtr<UNorvaSetting>(UNorvaSettingSlider::StaticClass()), TSoftClassPtr<UUserWidget>(FSoftObjectPath("/Game/UI/WBP_GoneRow.WBP_GoneRow_C")));
	Problems.Begin();
	TArray<FNorvaSettingsRowClassLayer> Project;
	// The report comes from building the layer, with no ResolveRowClass call needed, so the
	// capture has to be running around this line.
	NorvaSettingsUI::AddProjectRowClasses(Project);
	Problems.End();
	ASSERT_EQ(Project.Num(), 1);
	EXPECT_EQ(Project[0].RowClasses.Num(), 0);
	ASSERT_EQ(Problems.Problems.Num(), 1);
	EXPECT_TRUE(Problems.Problems[0].Message.ToString().Contains("/Game/UI/WBP_GoneRow.WBP_GoneRow_C")) << Problems.Problems[0].Message.ToString();
	EXPECT_TRUE(Problems.Problems[0].Message.ToString().Contains("Plugins > Norva Settings Screen > Row Classes"));
}
