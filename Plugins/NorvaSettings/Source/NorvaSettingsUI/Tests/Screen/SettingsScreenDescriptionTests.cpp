// The settings screen's description: the cost of the focused value in its
// widget or as text by the detail form, the video-memory meter with its
// once-a-second watch and its settling after Apply, the preview fallback
// to the category, and the summaries of categories without their own.

#include "SettingsScreenTestFixture.h"

#include "Components/TextBlock.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Description/NorvaSettingsCostBlock.h"
#include "Description/NorvaSettingsVideoMemoryMeter.h"
#include "Performance/NorvaSettingsCostTexts.h"
#include "Performance/NorvaSettingsVideoMemory.h"
#include "RHIFacts.h"
#include "Rows/NorvaSettingsRow.h"
#include "Screens/NorvaSettingsCoreUIDialog.h"
#include "Templates/NorvaSettingsCoreUITemplate.h"
#include "Templates/UnrealTemplate.h"

namespace
{
// The 64-bit type is needed because 4 * GB is 4294967296, more than a 32-bit integer holds.
constexpr int64 MB = 1024 * 1024;
constexpr int64 GB = 1024 * MB;

// SetUsed plays the graphics card, OpenAt and RowFor reach a row, and Describe returns what the
// screen says about it. Tests change the memory or the screen's traits in between and compare the
// text and the widgets.
class FSettingsScreenDescriptionTest : public FSettingsScreenTest
{
protected:
	// The video memory module and the RHI facts are static and outlive a single test, so both are
	// reset before each one. SetUsed has to come after the reset, which would otherwise wipe the 1
	// GB that the expected texts count on.
	void SetUp() override
	{
		FSettingsScreenTest::SetUp();
		FNorvaSettingsVideoMemory::ShutdownModule();
		FRHIFacts::ResetToDefaults();
		SetUsed(1 * GB);
	}
	// Clears the same static state again while the base fixture is still up, so the faked card
	// does not reach other tests.
	void TearDown() override
	{
		FNorvaSettingsVideoMemory::ShutdownModule();
		FRHIFacts::ResetToDefaults();
		FSettingsScreenTest::TearDown();
	}
	/** A 4 GB card (texture statistics only) with this much in use. */
	static void SetUsed(int64 Bytes)
	{
		FTextureMemoryStats Stats;
		Stats.DedicatedVideoMemory = 4 * GB;
		Stats.TotalGraphicsMemory = 4 * GB;
		// The whole amount goes into the streaming part and the other part is zero, so the two add
		// up to exactly Bytes.
		Stats.StreamingMemorySize = Bytes;
		Stats.NonStreamingMemorySize = 0;
		FRHIFacts::SetTextureMemoryStats(Stats);
	}
	UNorvaSettingsScreen* OpenAt(const FGameplayTag& Category)
	{
		UNorvaSettingsScreen* Screen = UI()->OpenSettingsAt(Category);
		Frames(2);
		return Screen;
	}
	// Looks only through the rows the screen lists now and skips those that are not setting rows
	// or show no setting. The result is null when the tag is not in the open category. After a
	// change of tab the row has to be looked up again.
	static UNorvaSettingsSettingRow* RowFor(const UNorvaSettingsScreen* Screen, const FGameplayTag& Tag)
	{
		for (UNorvaSettingsRow* Row : Screen->GetSettingsRows())
		{
			UNorvaSettingsSettingRow* SettingRow = Cast<UNorvaSettingsSettingRow>(Row);
			if (SettingRow && SettingRow->GetShownSetting() && SettingRow->GetShownSetting()->Tag == Tag)
			{
				return SettingRow;
			}
		}
		return nullptr;
	}
	// Calls DescribeItem directly, without moving the focus. Besides filling the returned
	// description, the call updates the screen's cost widgets and meter, which the tests read
	// afterwards. A null row asks for the selected category itself.
	static FNorvaSettingsCoreUIItemDescription Describe(UNorvaSettingsScreen* Screen, UNorvaSettingsCoreUIRow* Row)
	{
		FNorvaSettingsCoreUIItemDescription Description;
		Screen->DescribeItem(Row, Screen->GetSelectedCategory(), Description);
		return Description;
	}
	// The pointer leads into the Facts of the description passed in, so that description has to
	// stay alive while the result is used. Null means no fact has this text.
	static const FNorvaSettingsCoreUIFact* FindFact(const FNorvaSettingsCoreUIItemDescription& Description, const FText& Text)
	{
		return Description.Facts.FindByPredicate([&Text](const FNorvaSettingsCoreUIFact& Fact) { return Fact.Text.EqualTo(Text); });
	}
};
} // namespace

TEST_F(FSettingsScreenDescriptionTest, TheCostShowsInTheWidgetOfItsFormAndAsTextWhereNoWidgetFits)
{
	UNorvaSettingsScreen* Screen = OpenAt(NorvaSettingsTags::Category_Graphics);
	ASSERT_NE(Screen, nullptr);
	UNorvaSettingsSettingRow* Shadows = RowFor(Screen, NorvaSettingsTags::Graphics_Shadows);
	ASSERT_NE(Shadows, nullptr);
	const TOptional<FNorvaSettingCostInfo> Cost = Shadows->GetCostInfo();
	// Without a cost on this row the widget checks below would have nothing to tell apart.
	ASSERT_TRUE(Cost.IsSet());
	ASSERT_TRUE(Screen->CostBlock && Screen->CostBand && Screen->VideoMemoryMeter);
	EXPECT_TRUE(Screen->CostBand->IsSingleLine());
	const FText CostText = NorvaSettings::MakeCostText(Cost.GetValue());
	// SetUp leaves 1 GB in use on the 4 GB card, hence 1.0 of 4.0.
	const FText MeterText = FText::FromString("Texture memory: 1.0 of 4.0 GB.");

	using EForm = ENorvaSettingsCoreUIDetailForm;
	struct FCase
	{
		const char* Name;
		EForm Form;
		bool bFacts;
		FVector2D Area;
		// Exactly one of the first three is true in each case, because the cost must appear in one
		// place and not in two. The last tells whether the meter widget shows; where it does not,
		// its line has to be among the facts.
		bool bInBlock, bInBand, bCostFact, bMeterShown;
	};
	const FCase Cases[] = {
		{"panel", EForm::Panel, true, {1920, 1080}, true, false, false, true},
		{"band", EForm::Band, true, {1920, 1080}, false, true, false, false},
		// A short area has no room beside the band's title: the cost goes into the facts.
		{"band on a short area", EForm::Band, true, {1920, 600}, false, false, true, false},
		{"band on a narrow area", EForm::Band, true, {700, 1080}, false, false, true, false},
		{"strip", EForm::Strip, true, {1920, 1080}, false, false, true, false},
	};
	for (const FCase& Case : Cases)
	{
		// The traits and the area are overwritten in the open screen and restored after each case.
		// No frame runs inside the loop, so Describe works with just these values.
		TGuardValue<EForm> Form(Screen->Traits.DetailForm, Case.Form);
		TGuardValue<bool> Facts(Screen->Traits.bDetailFacts, Case.bFacts);
		TGuardValue<FVector2D> Area(Screen->AreaSize, Case.Area);
		const FNorvaSettingsCoreUIItemDescription Description = Describe(Screen, Shadows);
		EXPECT_EQ(Screen->CostBlock->GetCost().IsSet(), Case.bInBlock) << Case.Name;
		EXPECT_EQ(Screen->CostBand->GetCost().IsSet(), Case.bInBand) << Case.Name;
		const FNorvaSettingsCoreUIFact* CostFact = FindFact(Description, CostText);
		ASSERT_EQ(CostFact != nullptr, Case.bCostFact) << Case.Name;
		if (CostFact)
		{
			// The cost leads the facts in a muted colour, while the memory line checked further
			// down must not lead.
			EXPECT_TRUE(CostFact->bLead) << Case.Name;
			EXPECT_EQ(CostFact->TextColor, ENorvaSettingsCoreUIColorRole::TextMuted) << Case.Name;
		}
		EXPECT_EQ(Screen->VideoMemoryMeter->GetVisibility() != ESlateVisibility::Collapsed, Case.bMeterShown) << Case.Name;
		const FNorvaSettingsCoreUIFact* MeterFact = FindFact(Description, MeterText);
		// The widget and the fact exclude each other, so the amount is neither shown twice nor
		// lost.
		EXPECT_EQ(MeterFact != nullptr, !Case.bMeterShown) << Case.Name;
		if (MeterFact)
		{
			EXPECT_FALSE(MeterFact->bLead) << Case.Name;
		}
	}

	// Without facts the description reads: its text, the memory sentence, the cost.
	TGuardValue<EForm> Form(Screen->Traits.DetailForm, EForm::Strip);
	TGuardValue<bool> Facts(Screen->Traits.bDetailFacts, false);
	const FText Own = Shadows->GetRowHint();
	// An empty hint would leave the first part of the joined sentence untested.
	ASSERT_FALSE(Own.IsEmpty());
	const FNorvaSettingsCoreUIItemDescription Description = Describe(Screen, Shadows);
	// The three parts are joined by single spaces: the row's hint, then "Texture memory: 1.0 of
	// 4.0 GB.", then the cost.
	EXPECT_EQ(Description.Text.ToString(), Own.ToString() + " " + MeterText.ToString() + " " + CostText.ToString());
	EXPECT_EQ(FindFact(Description, CostText), nullptr);
}

TEST_F(FSettingsScreenDescriptionTest, TheMeterFollowsTheMemoryOnceASecondOnlyWhileAGraphicsRowIsDescribed)
{
	UNorvaSettingsScreen* Screen = OpenAt(NorvaSettingsTags::Category_Graphics);
	ASSERT_NE(Screen, nullptr);
	UNorvaSettingsSettingRow* Shadows = RowFor(Screen, NorvaSettingsTags::Graphics_Shadows);
	ASSERT_NE(Shadows, nullptr);
	// Focusing the row is what starts the watch, so this has to come before the checks on it.
	Screen->FocusRow(Shadows, EFocusCause::SetDirectly);
	const FNorvaSettingsVideoMemoryWatch& Watch = Screen->GetVideoMemoryWatch();
	ASSERT_TRUE(Watch.IsRunning());
	UNorvaSettingsVideoMemoryMeter* Meter = Screen->VideoMemoryMeter;
	EXPECT_NE(Meter->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(Meter->AmountText->GetText().ToString(), "1.0 of 4.0 GB");

	SetUsed(2 * GB);
	// After 30 frames the old amount must still stand, and after 40 more the new one must show.
	// The one-second sample thus falls between frame 30 and frame 70.
	Frames(30);
	EXPECT_EQ(Meter->AmountText->GetText().ToString(), "1.0 of 4.0 GB") << "no sample before a second passed";
	Frames(40);
	EXPECT_EQ(Meter->AmountText->GetText().ToString(), "2.0 of 4.0 GB");

	// A category that does not show video memory stops the watch and hides the meter.
	const int32 Audio = Screen->GetCategoryIndices().Find(Collection()->FindCategoryIndex(NorvaSettingsTags::Category_Audio));
	// The search runs over the collection indices in tab order, so Audio is a position among the
	// tabs, which is what SelectTab takes. INDEX_NONE would mean that the category has no tab.
	ASSERT_NE(Audio, INDEX_NONE);
	// Remembered before the switch, because the way back needs the tab position too.
	const int32 Graphics = Screen->GetSelectedTab();
	Screen->SelectTab(Audio);
	Frames(2);
	ASSERT_FALSE(Screen->GetSettingsRows().IsEmpty());
	Screen->FocusRow(Screen->GetSettingsRows()[0], EFocusCause::SetDirectly);
	EXPECT_FALSE(Watch.IsRunning());
	EXPECT_EQ(Meter->GetVisibility(), ESlateVisibility::Collapsed);

	// Back on a graphics row it samples at once.
	SetUsed(3 * GB);
	Screen->SelectTab(Graphics);
	Frames(2);
	// The row is looked up anew instead of reusing Shadows, since the list has been changed to
	// Audio and back in the meantime.
	Screen->FocusRow(RowFor(Screen, NorvaSettingsTags::Graphics_Shadows), EFocusCause::SetDirectly);
	EXPECT_TRUE(Watch.IsRunning());
	// The last amount sampled was 2 GB, and only two frames have run since the tab was selected.
	// Reading 3 GB therefore shows a fresh sample on focus, not one that waited for the second to
	// pass.
	EXPECT_EQ(Watch.Reading.Used, 3 * GB);

	// Covered by a dialog it rests; shown again it watches again.
	UNorvaSettingsCoreUIDialog* Dialog = Stack()->ShowDialog(FNorvaSettingsCoreUIDialogOptions());
	ASSERT_NE(Dialog, nullptr);
	Frames(2);
	// The screen is still open underneath, so being covered alone must be enough to stop the
	// sampling.
	EXPECT_FALSE(Watch.IsRunning());
	Dialog->Answer(ENorvaSettingsCoreUIDialogResult::Cancelled);
	Frames(2);
	EXPECT_TRUE(Watch.IsRunning());

	ASSERT_TRUE(UI()->CloseSettings());
	// Closing has to stop the watch as well, even though a graphics row was being described until
	// then.
	EXPECT_FALSE(Watch.IsRunning());
}

TEST_F(FSettingsScreenDescriptionTest, TheFocusedRowSpeaksTheMetersLineAmongItsHints)
{
	UNorvaSettingsScreen* Screen = OpenAt(NorvaSettingsTags::Category_Graphics);
	ASSERT_NE(Screen, nullptr);
	UNorvaSettingsSettingRow* Shadows = RowFor(Screen, NorvaSettingsTags::Graphics_Shadows);
	ASSERT_NE(Shadows, nullptr);
	Screen->FocusRow(Shadows, EFocusCause::SetDirectly);
	const UNorvaSettingsVideoMemoryMeter* Meter = Screen->VideoMemoryMeter;
	ASSERT_NE(Meter->GetVisibility(), ESlateVisibility::Collapsed);
	// The spoken line is built from the meter's own title, followed by a colon and the amount for
	// 1 GB of 4 GB.
	const FString Line = Meter->GetMeter().Title.ToString() + ": 1.0 of 4.0 GB";
	// Starts with an empty item on each call, so hints of one row cannot count for another. A hint
	// has to match the line as a whole.
	const auto Speaks = [&Line](const UNorvaSettingsSettingRow* Row) {
		FNorvaSettingsCoreUINarrationItem Item;
		Row->DescribeForNarration(Item);
		return Item.Hints.ContainsByPredicate([&Line](const FText& Hint) { return Hint.ToString() == Line; });
	};
	EXPECT_TRUE(Speaks(Shadows));
	const UNorvaSettingsSettingRow* Other = nullptr;
	for (UNorvaSettingsRow* Row : Screen->GetSettingsRows())
	{
		// Keeps the first setting row other than Shadows. Rows of another kind cast to null, and
		// the search goes on past them.
		Other = Other ? Other : (Row != Shadows ? Cast<UNorvaSettingsSettingRow>(Row) : nullptr);
	}
	ASSERT_NE(Other, nullptr);
	EXPECT_FALSE(Speaks(Other)) << "only the focused row";
}

TEST_F(FSettingsScreenDescriptionTest, AfterApplyTheMeterSettlesUntilTwoSamplesAgreeOrTenSecondsPass)
{
	FNorvaSettingsVideoMemoryWatch Watch;
	// The watch reads this variable as its time, so the test moves seconds by hand and needs no
	// frames for the first half.
	double Now = 100.0;
	Watch.Clock = [&Now]() { return Now; };

	Watch.SettleAfterApply();
	SetUsed(1000 * MB);
	Watch.Sample();
	EXPECT_TRUE(Watch.bSettling) << "the first sample has nothing to compare with";
	SetUsed(1005 * MB);
	Now += 1.0;
	Watch.Sample();
	// From 1000 MB to 1005 MB is a change of 0.5 %, which is inside the limit, so settling ends at
	// the second sample.
	EXPECT_FALSE(Watch.bSettling) << "within 1 % of the sample before";

	Watch.SettleAfterApply();
	for (int32 Second = 0; Second < 10; ++Second)
	{
		// Even seconds give 1100 MB and odd ones 1000 MB. Neighbouring samples differ by about 9
		// or 10 %, far beyond 1 %, so settling has to last through all ten samples, taken at 0 to
		// 9 seconds.
		SetUsed((Second % 2 ? 1000 : 1100) * MB);
		Watch.Sample();
		EXPECT_TRUE(Watch.bSettling) << Second;
		Now += 1.0;
	}
	Watch.Sample();
	EXPECT_FALSE(Watch.bSettling) << "ten seconds after the Apply";

	// On the screen, an Apply makes the meter say the amount may still move.
	UNorvaSettingsScreen* Screen = OpenAt(NorvaSettingsTags::Category_Graphics);
	ASSERT_NE(Screen, nullptr);
	UNorvaSettingsSettingRow* Shadows = RowFor(Screen, NorvaSettingsTags::Graphics_Shadows);
	ASSERT_NE(Shadows, nullptr);
	Screen->FocusRow(Shadows, EFocusCause::SetDirectly);
	// An Apply needs a waiting change, so one is made first. From here on the screen's own watch
	// is tested and no longer the local one with the hand-moved time.
	Flip(WaitingBloom());
	Screen->ApplyChanges();
	EXPECT_EQ(Screen->VideoMemoryMeter->SentenceText->GetText().ToString(), "Updating while textures load.");
	// The memory stays as it was last set. A sample falls within 70 frames, as the once-a-second
	// test shows, so 200 frames leave room for two that agree.
	Frames(200);
	EXPECT_NE(Screen->VideoMemoryMeter->SentenceText->GetText().ToString(), "Updating while textures load.") << "the memory held still";
}

TEST_F(FSettingsScreenDescriptionTest, ASettingWithoutAPreviewShowsItsCategorysPreview)
{
	UNorvaSetting* Shadows = View().FindSetting(NorvaSettingsTags::Graphics_Shadows);
	ASSERT_NE(Shadows, nullptr);
	// Graphics refers into the Categories array, and the guard below writes back through it at the
	// end. No category may be added while that guard lives.
	FNorvaSettingsCategory& Graphics = Collection()->Categories[Collection()->FindCategoryIndex(NorvaSettingsTags::Category_Graphics)];
	const TSoftObjectPtr<UObject> Own(FSoftObjectPath("/Game/Previews/T_Shadows.T_Shadows"));
	const TSoftObjectPtr<UObject> Category(FSoftObjectPath("/Game/Previews/T_Graphics.T_Graphics"));
	// Soft pointers compare by path, so the comparisons below do not need either asset to be
	// loaded.
	TGuardValue<TSoftObjectPtr<UObject>> SettingPreview(Shadows->Preview, Own);
	TGuardValue<TSoftObjectPtr<UObject>> CategoryPreview(Graphics.Preview, Category);
	UNorvaSettingsScreen* Screen = OpenAt(NorvaSettingsTags::Category_Graphics);
	ASSERT_NE(Screen, nullptr);

	EXPECT_EQ(Describe(Screen, RowFor(Screen, NorvaSettingsTags::Graphics_Shadows)).Preview, Own);
	// This setting was given no preview here, so the one from its category has to stand in.
	EXPECT_EQ(Describe(Screen, RowFor(Screen, NorvaSettingsTags::Graphics_Reflections)).Preview, Category);
	EXPECT_EQ(Describe(Screen, nullptr).Preview, Category) << "the category itself";
}

TEST_F(FSettingsScreenDescriptionTest, AListWithAPreviewedSettingTellsTheLayoutAndDescriptionsStayWhole)
{
	// A setting further down the list has a preview of its own; the category has none.
	UNorvaSetting* Reflections = View().FindSetting(NorvaSettingsTags::Graphics_Reflections);
	ASSERT_NE(Reflections, nullptr);
	FNorvaSettingsCategory& Graphics = Collection()->Categories[Collection()->FindCategoryIndex(NorvaSettingsTags::Category_Graphics)];
	// With the category's own preview emptied below, only a setting in the list can make the
	// screen report one.
	TGuardValue<TSoftObjectPtr<UObject>> SettingPreview(Reflections->Preview, TSoftObjectPtr<UObject>(FSoftObjectPath("/Game/Previews/T_Reflections.T_Reflections")));
	TGuardValue<TSoftObjectPtr<UObject>> CategoryPreview(Graphics.Preview, TSoftObjectPtr<UObject>());
	UNorvaSettingsScreen* Screen = OpenAt(NorvaSettingsTags::Category_Graphics);
	ASSERT_NE(Screen, nullptr);
	ASSERT_NE(Screen->Template, nullptr);
	EXPECT_TRUE(Screen->bListHasPreview);
	// The layout reads the context and not the screen's flag, so the value has to arrive there as
	// well.
	EXPECT_TRUE(Screen->Template->GetContext().bHasPreview);
	// Looking for a preview leaves later descriptions with their facts.
	EXPECT_FALSE(Screen->IsDescribingForPreview());
	UNorvaSettingsSettingRow* Shadows = RowFor(Screen, NorvaSettingsTags::Graphics_Shadows);
	ASSERT_NE(Shadows, nullptr);
	TArray<FNorvaSettingsCoreUIFact> Facts;
	// Asks the row directly, to have a count that does not pass through the screen.
	Shadows->CollectFacts(Facts);
	// Equal counts mean that describing the row dropped no fact and added none.
	EXPECT_EQ(Describe(Screen, Shadows).Facts.Num(), Facts.Num());
	// Without this, a row that had no facts at all would pass the comparison above as 0 equal to
	// 0.
	EXPECT_GT(Facts.Num(), 0);

	ASSERT_TRUE(Screen->OpenCategoryWithTag(NorvaSettingsTags::Category_Audio));
	Frames(2);
	EXPECT_FALSE(Screen->bListHasPreview) << "a list without previews";
	// Switching the category has to update the context too, or the layout would keep room for a
	// preview that the new list lacks.
	EXPECT_FALSE(Screen->Template->GetContext().bHasPreview);
}

TEST_F(FSettingsScreenDescriptionTest, CategoriesWithoutASummaryOfTheirOwnSummariseUpToFourValues)
{
	// Five visible toggles: four parts, each naming its setting.
	TArray<UNorvaSetting*> Toggles;
	for (UNorvaSetting* Setting : Collection()->GetAllSettings())
	{
		// Stops collecting at five, one more than a summary may hold, so the limit of four really
		// cuts something off. The order found here is the order in which the parts are compared
		// later.
		if (Cast<UNorvaSettingToggle>(Setting) && View().IsSettingVisible(Setting) && Toggles.Num() < 5)
		{
			Toggles.Add(Setting);
		}
	}
	ASSERT_EQ(Toggles.Num(), 5);
	// Adding a category can move the array in memory. Switches is therefore filled completely
	// before the next category is added and is not touched after that.
	FNorvaSettingsCategory& Switches = Collection()->Categories.AddDefaulted_GetRef();
	Switches.DisplayName = FText::FromString("Switches");
	for (UNorvaSetting* Toggle : Toggles)
	{
		Switches.Settings.Add(Toggle);
	}
	// Three choices at High, High and Low: the repeated value is named, the single one stands alone.
	FNorvaSettingsCategory& Quality = Collection()->Categories.AddDefaulted_GetRef();
	Quality.DisplayName = FText::FromString("Quality");
	const FGameplayTag Choices[] = {NorvaSettingsTags::Graphics_Shadows, NorvaSettingsTags::Graphics_Reflections, NorvaSettingsTags::Graphics_Textures};
	const TCHAR* Wanted[] = {TEXT("High"), TEXT("High"), TEXT("Low")};
	for (int32 Index = 0; Index < 3; ++Index)
	{
		UNorvaSetting* Choice = View().FindSetting(Choices[Index]);
		ASSERT_NE(Choice, nullptr);
		TArray<FNorvaSettingOption> Options;
		View().GetOptions(Choice, Options);
		// Options are found by the name the player sees but set by their Id. The pointer leads
		// into Options, which lives for this round only.
		const FNorvaSettingOption* Option =
			Options.FindByPredicate([&](const FNorvaSettingOption& Each) { return Each.DisplayName.ToString() == Wanted[Index]; });
		ASSERT_NE(Option, nullptr) << Wanted[Index];
		ASSERT_TRUE(View().SetValue(Choice, Option->Id.ToString()));
		Quality.Settings.Add(Choice);
	}
	// Both categories were added at the end, so Switches is second to last and Quality follows it.
	// With N categories before, they stand at N and N + 1.
	const int32 SwitchesIndex = Collection()->Categories.Num() - 2;
	UNorvaSettingsScreen* Screen = OpenAt(NorvaSettingsTags::Category_Graphics);
	ASSERT_NE(Screen, nullptr);

	const TArray<FText> Parts = Screen->BuildCategorySummary(SwitchesIndex);
	ASSERT_EQ(Parts.Num(), 4);
	for (int32 Index = 0; Index < 4; ++Index)
	{
		// A toggle's part is its name, a space and its shown value, since the value alone would
		// not tell which setting is meant.
		EXPECT_EQ(Parts[Index].ToString(), View().GetDisplayName(Toggles[Index]).ToString() + " " + View().GetDisplayValue(Toggles[Index]).ToString());
	}
	TArray<FString> QualityParts;
	for (const FText& Part : Screen->BuildCategorySummary(SwitchesIndex + 1))
	{
		QualityParts.Add(Part.ToString());
	}
	// High occurs twice and would be ambiguous on its own, so both parts carry the setting's name.
	// Low occurs once and stands without it.
	EXPECT_EQ(QualityParts, TArray<FString>({"Shadows High", "Reflections High", "Low"}));
	// The index is one past the last category and must give an empty summary instead of reading
	// beyond the array.
	EXPECT_TRUE(Screen->BuildCategorySummary(Collection()->Categories.Num()).IsEmpty());

	// The tiles carry the parts only where the category has no summary.
	const FNorvaSettingsCoreUICategory& Tile = Screen->Categories.Last();
	// Quality was added last, so the last tile is its own, with one part for each of its three
	// choices.
	EXPECT_EQ(Tile.SummaryParts.Num(), 3);
	// Cuts off both added categories, since SwitchesIndex is also the number of categories there
	// were before.
	Collection()->Categories.SetNum(SwitchesIndex);
}
