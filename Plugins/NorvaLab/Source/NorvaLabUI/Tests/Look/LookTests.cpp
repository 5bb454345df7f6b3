// The showcase's look: the saved look loaded once and put in force, changes
// on the Layout and Theme screen applied, saved (keeping the save's other
// fields) and announced once, the calls recorded for the engine panel, the
// interface sounds put into the preset theme, and the overrides taken back
// when the game instance ends.

#include "Events/NorvaLabEventSubsystem.h"
#include "Kismet/GameplayStatics.h"
#include "Look/LookTestFixture.h"
#include "Menus/NorvaLabMenuRow.h"
#include "Sound/SoundWave.h"
#include "Theme/NorvaSettingsCoreUITheme.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "UObject/Package.h"


// Each row writes a save, makes the look read it again, and checks both the look's own fields and
// what the theme subsystem has in force.
TEST_F(FLookTest, TheSavedLookIsLoadedOnceWithUnknownValuesReplacedAndAFreshSaveWritesNothing)
{
	// Setting up the player's controller already put the default look in force.
	ASSERT_TRUE(Look()->bLoaded);
	EXPECT_EQ(Themes()->GetLayout(), FName("Drawer"));
	ASSERT_TRUE(Themes()->GetTheme());
	EXPECT_EQ(Themes()->GetTheme()->SourcePreset, FName("Ember"));
	EXPECT_FALSE(SaveExists()) << "nothing is written before a change";

	// The first four fields go into the save; the Want fields are the look expected after loading
	// it. Showcase view has no Want field because it must come back as written.
	struct FCase
	{
		const TCHAR* Layout;
		const TCHAR* Theme;
		const TCHAR* Density;
		bool bShowcaseView;
		const TCHAR* WantLayout;
		const TCHAR* WantTheme;
		ENorvaSettingsCoreUIDensity WantDensity;
	};
	// The second row's lower-case "large" must still be read as Large. In the third row no name is
	// known, so the look falls back to Drawer, Ember and Auto. In the fourth, "None" is the empty
	// FName and leads to the same defaults.
	const FCase Cases[] = {
		{TEXT("Rail"), TEXT("Paper"), TEXT("Compact"), false, TEXT("Rail"), TEXT("Paper"), ENorvaSettingsCoreUIDensity::Compact},
		{TEXT("Hub"), TEXT("Neon"), TEXT("large"), true, TEXT("Hub"), TEXT("Neon"), ENorvaSettingsCoreUIDensity::Large},
		{TEXT("Gone"), TEXT("Sunset"), TEXT("Huge"), true, TEXT("Drawer"), TEXT("Ember"), ENorvaSettingsCoreUIDensity::Auto},
		{TEXT("None"), TEXT("None"), TEXT("Auto"), false, TEXT("Drawer"), TEXT("Ember"), ENorvaSettingsCoreUIDensity::Auto},
	};
	// Panel is the expected layout of no row, so it shows whether a load took place: it survives
	// when the save is not read and is overwritten when it is.
	Look()->Layout = FName("Panel");
	for (const FCase& Case : Cases)
	{
		WriteSave(FName(Case.Layout), FName(Case.Theme), FName(Case.Density), Case.bShowcaseView, false);
		// bLoaded is still true, so this call must leave the new save unread.
		Look()->EnsureLoaded();
		EXPECT_EQ(Look()->Layout, FName("Panel")) << "read only once";
		// Clearing the flag is what lets the next EnsureLoaded read the save.
		Look()->bLoaded = false;
		Look()->EnsureLoaded();
		EXPECT_EQ(Look()->Layout, FName(Case.WantLayout)) << Case.Layout;
		EXPECT_EQ(Look()->Theme, FName(Case.WantTheme)) << Case.Theme;
		EXPECT_EQ(Look()->Density, Case.WantDensity) << Case.Density;
		EXPECT_EQ(Look()->bShowcaseView, Case.bShowcaseView);
		EXPECT_EQ(Themes()->GetLayout(), FName(Case.WantLayout));
		EXPECT_EQ(Themes()->GetTheme()->SourcePreset, FName(Case.WantTheme));
		// For Auto only the look's own value is checked, since Auto names no particular density to
		// expect from the theme subsystem.
		if (Case.WantDensity != ENorvaSettingsCoreUIDensity::Auto)
		{
			EXPECT_EQ(Themes()->GetDensity(), Case.WantDensity);
		}
		// Puts the marker back for the next row's read-once check.
		Look()->Layout = FName("Panel");
	}
	EXPECT_EQ(Announced, 0) << "loading announces nothing";
}

// Steps three rows in turn and checks after each that one announcement was added, the call was
// recorded and the theme subsystem follows; the save is read once at the end.
TEST_F(FLookTest, AcceptedChangesApplySaveKeepingTheOtherFieldsAndAnnounceOnce)
{
	// Look, theme and density match what is already in force, so bMenuOpened is the value that
	// matters: a save built from scratch instead of from the stored one would lose it.
	WriteSave(FName("Drawer"), FName("Ember"), FName("Auto"), true, true);
	UNorvaLabLookScreen* Screen = OpenScreen();
	ASSERT_TRUE(Screen && Screen->GetThemeRow() && Screen->GetLayoutRow() && Screen->GetDensityRow());
	EXPECT_EQ(Screen->GetThemeRow()->GetSelectedId(), FName("Ember"));
	EXPECT_EQ(Screen->GetLayoutRow()->GetSelectedId(), FName("Drawer"));
	EXPECT_EQ(Screen->GetShowcaseViewRow()->GetSelectedId(), FName("On"));
	EXPECT_EQ(Screen->GetFocusTarget(), Screen->GetLayoutRow());

	ASSERT_TRUE(Screen->GetThemeRow()->Step(1));
	// The new id is taken from the row, so the test does not depend on the order of the presets.
	const FName NewTheme = Screen->GetThemeRow()->GetSelectedId();
	ASSERT_NE(NewTheme, FName("Ember"));
	EXPECT_EQ(Announced, 1);
	EXPECT_EQ(LatestCall(), FString::Printf(TEXT("SetTheme NewTheme=%s"), *NewTheme.ToString()));
	EXPECT_EQ(Themes()->GetTheme()->SourcePreset, NewTheme);

	Screen->GetLayoutRow()->Step(-1);
	const FName NewLayout = Screen->GetLayoutRow()->GetSelectedId();
	EXPECT_EQ(Announced, 2);
	EXPECT_EQ(LatestCall(), FString::Printf(TEXT("SetLayout LayoutId=%s"), *NewLayout.ToString()));
	EXPECT_EQ(Themes()->GetLayout(), NewLayout);

	// One step forward from Auto lands on Compact.
	Screen->GetDensityRow()->Step(1);
	EXPECT_EQ(Announced, 3);
	EXPECT_EQ(LatestCall(), "SetDensity InDensity=Compact");
	EXPECT_EQ(Themes()->GetDensity(), ENorvaSettingsCoreUIDensity::Compact);

	// Loaded from the slot again, so the checks see what was written and not the look's fields in
	// memory.
	const UNorvaLabSave* Stored = UNorvaLabSave::Load();
	EXPECT_EQ(Stored->Theme, NewTheme);
	EXPECT_EQ(Stored->Layout, NewLayout);
	EXPECT_EQ(Stored->Density.ToString(), "Compact");
	EXPECT_TRUE(Stored->bMenuOpened) << "the look's save keeps the fields it does not own";
}

// Separates recording from applying: a choice that changes nothing still leaves a record, but no
// announcement and no save. Showcase view is the opposite case, saved without a record.
TEST_F(FLookTest, UnchangedOrUnknownChoicesAreOnlyRecordedAndShowcaseViewSavesWithoutAnnouncing)
{
	UNorvaLabLookScreen* Screen = OpenScreen();
	ASSERT_TRUE(Screen && Screen->GetLayoutRow() && Screen->GetThemeRow() && Screen->GetShowcaseViewRow());
	UObject* ThemeBefore = Themes()->GetTheme();

	// Reports a change without moving the row, so the layout already in force is chosen again.
	Screen->GetLayoutRow()->NotifyValueChanged();
	EXPECT_EQ(LatestCall(), "SetLayout LayoutId=Drawer");
	UNorvaLabStepperRow* ThemeRow = Screen->GetThemeRow();
	// Replaces the row's options with a single id that is no preset, which stepping through the
	// real options could not select.
	ThemeRow->SetOptions(ThemeRow->RowId, ThemeRow->Label, {FName("Sunset")}, {FText::FromString("Sunset")}, FName("Sunset"));
	ThemeRow->NotifyValueChanged();
	EXPECT_EQ(LatestCall(), "SetTheme NewTheme=Sunset");
	EXPECT_EQ(Look()->Theme, FName("Ember"));
	EXPECT_EQ(Themes()->GetTheme(), ThemeBefore) << "nothing applied";
	EXPECT_EQ(Announced, 0);
	EXPECT_FALSE(SaveExists());

	// Records are counted here because LatestCall shows only the newest one and could not tell
	// that nothing was added.
	const int32 RecordsBefore = UNorvaLabEventSubsystem::Get(Player())->GetRecords(0).Num();
	// Showcase view starts on, so one step turns it off.
	ASSERT_TRUE(Screen->GetShowcaseViewRow()->Step(1));
	EXPECT_FALSE(Look()->bShowcaseView);
	EXPECT_EQ(Announced, 0);
	EXPECT_EQ(UNorvaLabEventSubsystem::Get(Player())->GetRecords(0).Num(), RecordsBefore) << "no call recorded";
	ASSERT_TRUE(SaveExists());
	EXPECT_FALSE(UNorvaLabSave::Load()->bShowcaseView);
}

TEST_F(FLookTest, RowsStopAtTheEndsWhenNavigatingUpAndDown)
{
	UNorvaLabLookScreen* Screen = OpenScreen();
	ASSERT_TRUE(Screen && Screen->GetShowcaseViewRow());
	// Sends the key through Slate as user 0, so the focus moves by the application's own
	// navigation and not by a call on the screen.
	const auto Key = [](const FKey& Pressed) {
		FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(Pressed, FModifierKeysState(), 0, false, 0, 0));
	};
	const auto Focused = []() { return FSlateApplication::Get().GetUserFocusedWidget(0); };
	Screen->FocusDesiredTarget();
	ASSERT_EQ(Focused(), Screen->GetLayoutRow()->GetCachedWidget());
	Key(EKeys::Up);
	EXPECT_EQ(Focused(), Screen->GetLayoutRow()->GetCachedWidget()) << "up from the first row";
	Key(EKeys::Down);
	EXPECT_EQ(Focused(), Screen->GetThemeRow()->GetCachedWidget());
	// Two presses lead from the theme row over the density row to the showcase view row, the last
	// of the four.
	Key(EKeys::Down);
	Key(EKeys::Down);
	EXPECT_EQ(Focused(), Screen->GetShowcaseViewRow()->GetCachedWidget());
	Key(EKeys::Down);
	EXPECT_EQ(Focused(), Screen->GetShowcaseViewRow()->GetCachedWidget()) << "down from the last row";
}

// Gives each sound slot a different kind of reference: one that resolves, one that is missing, one
// of the wrong class and one left empty. Only the first may reach the theme.
TEST_F(FLookTest, ThePresetThemeTakesTheShowcaseInterfaceSoundsThatLoadAsSounds)
{
	// Package and object names together form the path used below, so the soft reference finds this
	// object in memory without an asset on disk.
	USoundWave* Wave = NewObject<USoundWave>(CreatePackage(TEXT("/Game/LookTest/Navigate")), FName("Navigate"));
	// Holds the wave against garbage collection, as a soft reference does not keep its object
	// alive.
	TStrongObjectPtr<USoundWave> Kept(Wave);
	FNorvaLabInterfaceSounds Sounds;
	Sounds.Navigate = TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/LookTest/Navigate.Navigate")));
	Sounds.Accept = TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/LookTest/Missing.Missing")));
	// Points at an object that exists but is no sound, so it has to be turned down by its class
	// and not for failing to load.
	Sounds.Back = TSoftObjectPtr<USoundBase>(FSoftObjectPath(Themes()->GetPathName()));
	Settings()->InterfaceSounds = Sounds;

	Look()->ApplyLook();
	const UNorvaSettingsCoreUITheme* Theme = Themes()->GetTheme();
	ASSERT_TRUE(Theme);
	EXPECT_EQ(Theme->Sounds.Navigate.GetResourceObject(), Wave);
	EXPECT_EQ(Theme->Sounds.Accept.GetResourceObject(), nullptr) << "cannot be loaded";
	EXPECT_EQ(Theme->Sounds.Back.GetResourceObject(), nullptr) << "not a sound";
	EXPECT_EQ(Theme->Sounds.Change.GetResourceObject(), nullptr) << "empty";
	// Adding sounds must not change which preset the theme comes from.
	EXPECT_EQ(Theme->SourcePreset, FName("Ember"));
}

// Calls Deinitialize twice on the same subsystem, first with bLoaded cleared and then after a real
// load, to show that the flag decides whether the overrides are removed.
TEST_F(FLookTest, EndingTheGameInstanceTakesBackTheOverridesOnlyWhenTheLookWasLoaded)
{
	UNorvaLabLookSubsystem* Subsystem = Look();
	Subsystem->bLoaded = false;
	// Stands for a layout set by someone other than the look, which must survive.
	Themes()->SetLayout(FName("Rail"));
	Subsystem->Deinitialize();
	EXPECT_EQ(Themes()->GetLayout(), FName("Rail")) << "not the look's to take back";

	// The flag is still false after the first part, so this loads the look again.
	Subsystem->EnsureLoaded();
	// Values other than the defaults, so that the checks below can tell whether they were taken
	// back.
	Subsystem->Layout = FName("Hub");
	Subsystem->Density = ENorvaSettingsCoreUIDensity::Large;
	Subsystem->ApplyLook();
	const UObject* LookTheme = Themes()->GetTheme();
	Subsystem->Deinitialize();
	EXPECT_FALSE(Subsystem->bLoaded);
	// Only the look's values are ruled out, because what applies afterwards is up to the project.
	EXPECT_NE(Themes()->GetLayout(), FName("Hub"));
	EXPECT_NE(Themes()->GetTheme(), LookTheme) << "back to the project's theme";
	EXPECT_NE(Themes()->GetDensity(), ENorvaSettingsCoreUIDensity::Large);
}
