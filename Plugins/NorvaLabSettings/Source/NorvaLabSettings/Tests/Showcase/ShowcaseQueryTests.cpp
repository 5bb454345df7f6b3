// The settings product's answers to the setting showcase: its table of
// places, the focused setting of the settings screen, the live comparison of
// an old value, and the values of the showcase settings.

#include "NorvaLabSettingsGameFixture.h"
#include "NorvaLabSettingsProduct.h"

#include "Calibration/NorvaSettingsStickTestScreen.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Rows/NorvaSettingsKeyMappingRow.h"
#include "Screens/NorvaSettingsCoreUIDialog.h"

namespace
{
// Compares the table row by row, in order, and collects the tags to prove that no setting belongs
// to two places. The expected counts add up to 25 settings over the 16 places.
TEST(FLabShowcaseTableTest, EveryPlaceNamesItsCamerasLineAndSettingsAndEachSettingOnce)
{
	struct FExpected
	{
		const char* Id;
		const char* Area;
		// One name stands for both camera tags: WhiteWall is checked as D_WhiteWall and as
		// S_WhiteWall.
		const char* Target;
		const char* Line;
		int32 SettingCount;
	};
	const FExpected Expected[] = {
		{"GlobalIllumination", "C11_Room", "WhiteWall", "Watch the orange light on the white walls.", 1},
		{"Reflections", "C3_RoomFloor", "GlossyFloor", "Watch the reflections in the floor.", 2},
		{"Shadows", "C12_Shadows", "LatticeShadow", "Watch the lattice shadows on the ground.", 1},
		{"PostProcessing", "C11_Room", "SkylightBeam", "Watch the light shafts in the beam.", 1},
		{"ViewDistance", "C7_Promenade", "FarStreetLights", "Watch the far street lights.", 1},
		{"LensFlares", "C7_Promenade", "Sun", "Watch the flares from the sun.", 1},
		{"AntiAliasing", "C6_Cables", "CableScreen", "Watch the edges of the thin cables.", 5},
		{"Textures", "C11_Room", "FloorGridFar", "Watch the floor tiles in the distance.", 2},
		{"MotionBlur", "C13_Sculpture", "Rings", "Watch the edges of the turning rings.", 1},
		{"Effects", "C1_Hero", "Clouds", "Watch the clouds.", 1},
		{"DepthOfField", "C5_Viewpoint", "LegBackground", "Watch the background behind the pavilion leg.", 1},
		{"Bloom", "C4_Board", "LightPanels", "Watch the glow around the bright panels.", 1},
		{"HDR", "C4_Board", "LightPanels", "Count the steps you can tell apart.", 3},
		{"ColourVision", "C4_Board", "ColourBoard", "Watch the colour board.", 2},
		{"Brightness", "C2_Waterfront", "PavilionShade", "Watch the detail in the shade.", 1},
		{"MarkerColour", "C11_Room", "FloorMarks", "Watch the floor marks.", 1},
	};
	const TArray<NorvaLabSettings::FShowcaseEntry>& Table = NorvaLabSettings::GetShowcaseTable();
	// Stops the test on another count, since the loop uses the same index for the expected rows
	// and would read past their end.
	ASSERT_EQ(Table.Num(), 16);
	TArray<FGameplayTag> Seen;
	for (int32 Index = 0; Index < Table.Num(); ++Index)
	{
		const FNorvaLabShowpiece& Piece = Table[Index].Showpiece;
		const FExpected& Want = Expected[Index];
		EXPECT_EQ(Piece.Id, FName(Want.Id)) << Index;
		EXPECT_EQ(Piece.Area, FName(Want.Area)) << Want.Id;
		EXPECT_EQ(Piece.DetailTag, FName(*(FString("D_") + Want.Target))) << Want.Id;
		EXPECT_EQ(Piece.SubjectTag, FName(*(FString("S_") + Want.Target))) << Want.Id;
		EXPECT_EQ(Piece.Line.ToString(), FString(Want.Line)) << Want.Id;
		// Only the first two places, GlobalIllumination and Reflections, carry the note about the
		// light settling; the others must have an empty one.
		EXPECT_EQ(Piece.Note.ToString(), Index < 2 ? FString("The light settles in about a second.") : FString()) << Want.Id;
		// Also guards the fixed indices after the loop: Settings[4] of row 6 exists only because
		// its count of 5 was asserted here.
		ASSERT_EQ(Table[Index].Settings.Num(), Want.SettingCount) << Want.Id;
		for (const FGameplayTag& Setting : Table[Index].Settings)
		{
			EXPECT_TRUE(Setting.IsValid()) << Want.Id;
			EXPECT_FALSE(Seen.Contains(Setting)) << Setting.ToString() << " in more than one place";
			Seen.Add(Setting);
		}
	}
	// Spot checks on the last setting of four places, which a count alone would not tell from
	// another tag.
	EXPECT_EQ(Table[1].Settings[1], NorvaSettingsTags::Graphics_RayTracing.GetTag());
	EXPECT_EQ(Table[6].Settings[4], NorvaSettingsTags::Display_ResolutionScale.GetTag());
	EXPECT_EQ(Table[12].Settings[2], NorvaSettingsTags::Picture_HDRPeakBrightness.GetTag());
	EXPECT_EQ(Table[15].Settings[0], NorvaLabSettings::GetMarkerColourTag());
}

TEST(FLabShowcaseTableTest, OnlyCalibrationScreensAreTheProductsOwn)
{
	// Class default objects are enough here, so no engine is started and no screen is opened. A
	// null screen is accepted and is not the product's own.
	const UNorvaLabSettingsProduct* Product = GetDefault<UNorvaLabSettingsProduct>();
	EXPECT_FALSE(Product->IsProductScreen(nullptr));
	EXPECT_TRUE(Product->IsProductScreen(GetDefault<UNorvaSettingsStickTestScreen>()));
	EXPECT_FALSE(Product->IsProductScreen(GetDefault<UNorvaSettingsScreen>()));
}

/**
 * Showcase settings of each kind of apply (on Apply, at once, on Apply with
 * confirmation, after a restart), the marker colour, and one setting the
 * showcase does not show; every one a Low/Medium/High choice at Medium.
 */
class FLabShowcaseQueryTest : public NorvaLabSettingsCardSourceTest
{
protected:
	// Fills the collection in an order that differs from the showcase table's, so a result in
	// table order cannot come from the collection by chance.
	void AddSettings(UNorvaSettingsCollection* Collection) override
	{
		Shadows = AddQuality(Collection, NorvaSettingsTags::Graphics_Shadows, "Shadows", ENorvaSettingApplyMode::OnApply, false);
		Bloom = AddQuality(Collection, NorvaSettingsTags::Graphics_Bloom, "Bloom", ENorvaSettingApplyMode::Immediate, false);
		Textures = AddQuality(Collection, NorvaSettingsTags::Graphics_Textures, "Textures", ENorvaSettingApplyMode::OnApply, true);
		Blur = AddQuality(Collection, NorvaSettingsTags::Graphics_MotionBlur, "Motion Blur", ENorvaSettingApplyMode::RequiresRestart, false);
		Marker = AddQuality(Collection, NorvaLabSettings::GetMarkerColourTag(), "Marker Colour", ENorvaSettingApplyMode::Immediate, false);
		Other = AddQuality(Collection, Tag("Test.LabShowcase.Other"), "Other", ENorvaSettingApplyMode::Immediate, false);
	}
	void BeforeEngineStarts() override { Product.Reset(NewObject<UNorvaLabSettingsProduct>()); }
	void AfterEngineStops() override { Product.Reset(); }
	// Builds one choice and adds it to the first category. The stored binding changes nothing in
	// the engine, so the tests see only the value and its state.
	static UNorvaSettingChoice* AddQuality(
		UNorvaSettingsCollection* Collection, const FGameplayTag& SettingTag, const char* Name, ENorvaSettingApplyMode Mode, bool bConfirm)
	{
		UNorvaSettingChoice* Choice = NewObject<UNorvaSettingChoice>(Collection);
		Choice->Tag = SettingTag;
		Choice->DisplayName = FText::FromString(Name);
		Choice->ApplyMode = Mode;
		Choice->bNeedsConfirmation = bConfirm;
		// The id "Medium" and the text "Medium Quality" differ, so Value and ValueText in a record
		// cannot be swapped unnoticed.
		for (const char* Id : {"Low", "Medium", "High"})
		{
			FNorvaSettingOption Option;
			Option.Id = FName(Id);
			Option.DisplayName = FText::FromString(FString(Id) + " Quality");
			Choice->Options.Add(Option);
		}
		Choice->DefaultOption = "Medium";
		Choice->SetBinding(NewObject<UNorvaSettingStoredBinding>(Choice));
		Collection->Categories[0].Settings.Add(Choice);
		return Choice;
	}
	// Runs two frames with no time passing after the screen is asked for, so the callers work with
	// a screen that has ticked.
	UNorvaSettingsScreen* OpenSettings()
	{
		UNorvaSettingsScreen* Screen = UNorvaSettingsUISubsystem::Get(Player)->OpenSettings();
		Loop.Tick(0.0);
		Loop.Tick(0.0);
		return Screen;
	}
	// Checks the returned flag and hands back the record. The flag only says that the settings
	// screen is open: it is still true with a dialog on top, when the record is empty.
	FNorvaLabFocusedSetting Focused(bool bExpectOpen = true) const
	{
		FNorvaLabFocusedSetting Record;
		EXPECT_EQ(Product->GetFocusedSetting(Player, Record), bExpectOpen);
		return Record;
	}
	// Looks the setting up by its tag in the given view, so it also works for a second player's
	// view and does not rely on the view using the same object.
	FString Value(const UNorvaSetting* Setting, const FNorvaSettingsPlayerView& In) const
	{
		FString Text;
		In.GetValue(In.FindSetting(Setting->Tag), Text);
		return Text;
	}
	FString Value(const UNorvaSetting* Setting) const { return Value(Setting, View()); }
	bool Pending(const UNorvaSetting* Setting) const { return View().HasPendingChange(Live(Setting)); }

	TStrongObjectPtr<UNorvaLabSettingsProduct> Product;
	UNorvaSettingChoice* Shadows = nullptr;
	UNorvaSettingChoice* Bloom = nullptr;
	UNorvaSettingChoice* Textures = nullptr;
	UNorvaSettingChoice* Blur = nullptr;
	UNorvaSettingChoice* Marker = nullptr;
	UNorvaSettingChoice* Other = nullptr;
};

TEST_F(FLabShowcaseQueryTest, TheFocusedSettingRowIsReportedWithItsPlaceAndWhetherItCanBeCompared)
{
	// With no settings screen open the product reports false.
	Focused(false);
	UNorvaSettingsScreen* Screen = OpenSettings();
	ASSERT_NE(Screen, nullptr);
	// Moves the focus and runs a frame. The assertion inside ends only this lambda, not the test.
	auto Focus = [&](const UNorvaSetting* Setting, EFocusCause Cause = EFocusCause::Navigation)
	{
		UNorvaSettingsCoreUIRow* Row = Screen->FindRow(Setting->Tag.GetTagName());
		ASSERT_NE(Row, nullptr) << Setting->Tag.ToString();
		Screen->FocusRow(Row, Cause);
		Loop.Tick(0.0);
	};

	Focus(Shadows, EFocusCause::Mouse);
	FNorvaLabFocusedSetting Record = Focused();
	EXPECT_EQ(Record.Tag, Shadows->Tag);
	// The record keeps how the focus came about: true after a mouse focus, false for the
	// navigation used in the loop below.
	EXPECT_TRUE(Record.bMouseFocus);
	EXPECT_EQ(Record.Name.ToString(), "Shadows");
	EXPECT_EQ(Record.Value, "Medium");
	EXPECT_EQ(Record.ValueText.ToString(), "Medium Quality");
	EXPECT_EQ(Record.Showpiece.Id, FName("Shadows"));
	EXPECT_EQ(Record.Showpiece.Area, FName("C12_Shadows"));
	// Comparable because it needs neither a restart nor a confirmation and has no change waiting.
	EXPECT_TRUE(Record.bCanCompare);
	EXPECT_FALSE(Record.bLocked || Record.bPendingApply);

	// A change waiting for Apply is no longer compared against.
	ASSERT_TRUE(View().SetValue(Live(Shadows), "High"));
	Record = Focused();
	EXPECT_EQ(Record.Value, "High");
	EXPECT_TRUE(Record.bPendingApply);
	EXPECT_FALSE(Record.bCanCompare);

	// One row for each reason. Motion Blur needs a restart, so it is locked and cannot be
	// compared. Textures needs confirmation, which rules out the compare but does not lock it.
	// Bloom applies at once, and Other can be compared although no place shows it.
	struct FCase
	{
		const UNorvaSetting* Setting;
		const char* Place;
		bool bLocked;
		bool bCanCompare;
	};
	for (const FCase& Case : {FCase{Blur, "MotionBlur", true, false}, FCase{Textures, "Textures", false, false},
			 FCase{Bloom, "Bloom", false, true}, FCase{Other, "", false, true}})
	{
		Focus(Case.Setting);
		Record = Focused();
		EXPECT_EQ(Record.Tag, Case.Setting->Tag);
		EXPECT_FALSE(Record.bMouseFocus) << Case.Place;
		// An empty place name stands for no showpiece, whose id is NAME_None.
		EXPECT_EQ(Record.Showpiece.Id, Case.Place[0] ? FName(Case.Place) : NAME_None);
		EXPECT_EQ(Record.bLocked, Case.bLocked) << Case.Setting->Tag.ToString();
		EXPECT_EQ(Record.bCanCompare, Case.bCanCompare) << Case.Setting->Tag.ToString();
	}

	// The marker colour's tag comes from this product and not from the settings plugin's tags, yet
	// it finds its place and both cameras the same way.
	Focus(Marker);
	Record = Focused();
	EXPECT_EQ(Record.Showpiece.Id, FName("MarkerColour"));
	EXPECT_EQ(Record.Showpiece.Area, FName("C11_Room"));
	EXPECT_EQ(Record.Showpiece.DetailTag, FName("D_FloorMarks"));
	EXPECT_EQ(Record.Showpiece.SubjectTag, FName("S_FloorMarks"));
}

TEST_F(FLabShowcaseQueryTest, ADialogOnTopOrARowWithoutASettingGivesAnEmptyRecord)
{
	UNorvaSettingsScreen* Screen = OpenSettings();
	ASSERT_NE(Screen, nullptr);
	Screen->FocusRow(Screen->FindRow(Shadows->Tag.GetTagName()), EFocusCause::Navigation);
	// Proves that the record is filled before the dialog opens, so the empty one afterwards is due
	// to the dialog.
	ASSERT_TRUE(Focused().Tag.IsValid());

	UNorvaSettingsCoreUIStackSubsystem::Get(Player)->ShowDialog(FNorvaSettingsCoreUIDialogOptions());
	Loop.Tick(0.0);
	FNorvaLabFocusedSetting Record = Focused();
	EXPECT_FALSE(Record.Tag.IsValid());
	EXPECT_TRUE(Record.Name.IsEmpty());
	EXPECT_EQ(Record.Showpiece.Id, NAME_None);
	// Takes the dialog off again. The two assertions that follow make sure the settings screen is
	// on top and its focus still gives a record before the next case.
	UNorvaSettingsCoreUIStackSubsystem::Get(Player)->PopScreen();
	Loop.Tick(0.0);
	ASSERT_EQ(UNorvaSettingsCoreUIStackSubsystem::Get(Player)->GetTopScreen(), Screen);
	ASSERT_TRUE(Focused().Tag.IsValid());

	// A key mapping row made on its own, with no setting behind it.
	UNorvaSettingsKeyMappingRow* KeyRow = CreateWidget<UNorvaSettingsKeyMappingRow>(Loop.GetGameInstance(), UNorvaSettingsKeyMappingRow::StaticClass());
	ASSERT_NE(KeyRow, nullptr);
	Screen->FocusRow(KeyRow, EFocusCause::Navigation);
	// Makes sure the screen really took the row as focused; otherwise the empty record below could
	// simply mean that the old focus was lost.
	ASSERT_EQ(Screen->GetFocusedRow(), KeyRow);
	Record = Focused();
	EXPECT_FALSE(Record.Tag.IsValid());
	EXPECT_FALSE(Record.bCanCompare);
}

TEST_F(FLabShowcaseQueryTest, ACompareShowsTheValueLiveAndItsEndPutsTheGivenValueBack)
{
	struct FRefused
	{
		FName Tag;
		const char* Why;
	};
	// Four reasons to refuse a compare. The last two differ: one tag was never registered, the
	// other is a real settings tag that this collection has no setting for.
	for (const FRefused& Case : {FRefused{Textures->Tag.GetTagName(), "needs confirmation"}, FRefused{Blur->Tag.GetTagName(), "needs a restart"},
			 FRefused{FName("Test.LabShowcase.NeverRegistered"), "unknown tag"},
			 FRefused{NorvaSettingsTags::Graphics_Effects.GetTag().GetTagName(), "not in the collection"}})
	{
		EXPECT_FALSE(Product->BeginCompare(Player, Case.Tag, "Low")) << Case.Why;
	}
	// A refused compare must leave no trace, neither a changed value nor a pending change.
	EXPECT_EQ(Value(Textures), "Medium");
	EXPECT_EQ(Value(Blur), "Medium");
	EXPECT_FALSE(Pending(Textures) || Pending(Blur));

	// On Apply and at-once settings alike show the old value without committing it.
	for (const UNorvaSetting* Setting : {static_cast<const UNorvaSetting*>(Shadows), static_cast<const UNorvaSetting*>(Bloom)})
	{
		ASSERT_TRUE(Product->BeginCompare(Player, Setting->Tag.GetTagName(), "Low")) << Setting->Tag.ToString();
		EXPECT_EQ(Value(Setting), "Low");
		// Bloom normally applies at once, but during a compare its old value is held as a pending
		// change too. That is what makes it possible to drop it again.
		EXPECT_TRUE(Pending(Setting));
		// The value is already the one to end with, in another letter case: only the pending change goes.
		Product->EndCompare(Player, Setting->Tag.GetTagName(), "medium");
		// The result is the option's own spelling, Medium, and not the "medium" that was passed
		// in.
		EXPECT_EQ(Value(Setting), "Medium");
		EXPECT_FALSE(Pending(Setting));
	}

	// The end puts the value the showcase hands it, here one different from before the compare.
	ASSERT_TRUE(Product->BeginCompare(Player, Shadows->Tag.GetTagName(), "Low"));
	// The value before the compare was Medium. High comes out, so the end relies on its argument
	// and not on a remembered value.
	Product->EndCompare(Player, Shadows->Tag.GetTagName(), "High");
	EXPECT_EQ(Value(Shadows), "High");
}

TEST_F(FLabShowcaseQueryTest, AnotherPlayersChangeToASharedSettingDuringTheHoldIsKept)
{
	FString Error;
	// The -1 asks the engine for a free controller id, and the false means that no player
	// controller is spawned.
	ULocalPlayer* Second = Loop.GetGameInstance()->CreateLocalPlayer(-1, Error, false);
	ASSERT_NE(Second, nullptr) << *Error;
	FNorvaSettingsPlayerView* SecondView = UNorvaSettingsSubsystem::Get(Second)->GetPlayerView();
	ASSERT_NE(SecondView, nullptr);

	ASSERT_TRUE(Product->BeginCompare(Player, Shadows->Tag.GetTagName(), "Low"));
	// Shadows is shared, so this replaces the Low that the first player's compare was showing.
	ASSERT_TRUE(SecondView->SetValue(SecondView->FindSetting(Shadows->Tag), "High"));
	Product->EndCompare(Player, Shadows->Tag.GetTagName(), "Medium");
	// The end finds High where its compare had put Low, so it leaves the value alone and does not
	// write the Medium it was given.
	EXPECT_EQ(Value(Shadows), "High");
	EXPECT_EQ(Value(Shadows, *SecondView), "High");
	// The second player's High still waits for Apply; ending the first player's compare must not
	// discard it.
	EXPECT_TRUE(Pending(Shadows));

	// The second player's own compare is its own: ending the first player's again changes nothing.
	ASSERT_TRUE(Product->BeginCompare(Second, Shadows->Tag.GetTagName(), "Low"));
	Product->EndCompare(Player, Shadows->Tag.GetTagName(), "Medium");
	// The value is Low, the same as the first player's compare once showed. It still stays, so the
	// end must know whose compare is running and cannot go by the value alone.
	EXPECT_EQ(Value(Shadows), "Low");
	Product->EndCompare(Second, Shadows->Tag.GetTagName(), "High");
	EXPECT_EQ(Value(Shadows), "High");
}

TEST_F(FLabShowcaseQueryTest, SavedValuesAndShowcaseSettingsAreTheValuesInEffectOfTheCollectionsShowcaseSettings)
{
	// Shadows waits for Apply, so High is only pending and Medium stays in effect. Bloom applies
	// at once, so its Low on the next line is in effect immediately.
	ASSERT_TRUE(View().SetValue(Live(Shadows), "High"));
	ASSERT_TRUE(View().SetValue(Live(Bloom), "Low"));

	TMap<FName, FString> Values;
	// An entry from an earlier save. SaveValues has to overwrite it with Low.
	Values.Add(Bloom->Tag.GetTagName(), "stale");
	Product->SaveValues(Player, Values);
	TMap<FName, FString> Expected;
	Expected.Add(Shadows->Tag.GetTagName(), "Medium"); // waits for Apply: the applied value counts
	Expected.Add(Bloom->Tag.GetTagName(), "Low");
	Expected.Add(Textures->Tag.GetTagName(), "Medium");
	Expected.Add(Blur->Tag.GetTagName(), "Medium");
	Expected.Add(Marker->Tag.GetTagName(), "Medium");
	// Five of the six settings in the collection: Other has no place in the showcase, so it must
	// not be saved.
	EXPECT_EQ(Values.Num(), Expected.Num());
	for (const TPair<FName, FString>& Pair : Expected)
	{
		const FString* Found = Values.Find(Pair.Key);
		EXPECT_TRUE(Found && *Found == Pair.Value) << Pair.Key.ToString() << ": " << (Found ? **Found : TEXT("missing"));
	}

	TArray<FNorvaLabFocusedSetting> Records;
	Product->GetShowcaseSettings(Player, Records);
	// In table order: Shadows, Textures, Motion Blur, Bloom, Marker Colour.
	const UNorvaSetting* Order[] = {Shadows, Textures, Blur, Bloom, Marker};
	// The places have the table indices 2, 7, 8, 11 and 15, which puts Bloom after Motion Blur
	// although the collection lists it second.
	ASSERT_EQ(Records.Num(), 5);
	for (int32 Index = 0; Index < 5; ++Index)
	{
		EXPECT_EQ(Records[Index].Tag, Order[Index]->Tag) << Index;
		EXPECT_EQ(Records[Index].Name.ToString(), Order[Index]->DisplayName.ToString());
		// These records describe the values in effect, so even Shadows, with High waiting, does
		// not report a pending change here.
		EXPECT_FALSE(Records[Index].bMouseFocus || Records[Index].bPendingApply);
	}
	EXPECT_EQ(Records[0].Value, "Medium");
	EXPECT_EQ(Records[0].ValueText.ToString(), "Medium Quality");
	EXPECT_EQ(Records[0].Showpiece.Id, FName("Shadows"));
	// The waiting change still counts for the compare, so this is the one sign of it in the
	// record.
	EXPECT_FALSE(Records[0].bCanCompare) << "a change waits for Apply";
	EXPECT_FALSE(Records[1].bCanCompare) << "needs confirmation";
	EXPECT_TRUE(Records[2].bLocked);
	EXPECT_FALSE(Records[2].bCanCompare);
	EXPECT_EQ(Records[3].ValueText.ToString(), "Low Quality");
	EXPECT_TRUE(Records[3].bCanCompare);
	EXPECT_EQ(Records[4].Showpiece.Id, FName("MarkerColour"));
}
} // namespace
