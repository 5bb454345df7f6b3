// The switcher's position (dots, text, name and arrows by style and count)
// and the tab strip's stepping events, step glyphs and natural width.

#include "Navigation/NavigationTestSupport.h"
#include "Navigation/NavigationTestTypes.h"

#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "Glyphs/NorvaSettingsCoreUIGlyph.h"
#include "Navigation/NorvaSettingsCoreUISwitcher.h"
#include "Navigation/NorvaSettingsCoreUITabStrip.h"
#include "Screens/NorvaSettingsCoreUIKeySets.h"
#include "Widgets/NorvaSettingsCoreUIDots.h"
#include "Widgets/NorvaSettingsCoreUIEdgeFade.h"
#include "Widgets/NorvaSettingsCoreUIPointerButton.h"
#include "Widgets/SBoxPanel.h"

namespace
{
using namespace NavigationTesting;
using EVis = ESlateVisibility;

// Checks how two category navigators present one selected index, and what they fire when it is
// stepped. Widgets are created and given categories or tabs, then changed through setters, button
// delegates or the input method; the tests read back the child widgets' visibility, text and keys.
// Setting an index changes the display silently, while a step or a click also fires events, which
// lambdas and script listeners write to logs in firing order. The tests of input method and layout
// also show the widget in a window.
class FSwitcherTest : public FNavigationTest
{
};
} // namespace

TEST_F(FSwitcherTest, FullStyleShowsDotsForTwoToTwelveAndThePositionBeyond)
{
	UNorvaSettingsCoreUISwitcher* Switcher = Create<UNorvaSettingsCoreUISwitcher>();
	// The glyph checks at the end of this test rely on these keys, which must outlast every later
	// change of categories and style.
	Switcher->SetStepKeys(NorvaSettingsCoreUI::DefaultPreviousTabKeys(), NorvaSettingsCoreUI::DefaultNextTabKeys());
	struct FCase
	{
		int32 Count;
		bool bDots, bPosition, bArrows;
		const char* Position;
	} Cases[] = {
		{1, false, false, false, "1 / 1"},
		{2, true, false, true, "1 / 2"},
		{12, true, false, true, "4 / 12"},
		{13, false, true, true, "4 / 13"},
	};
	for (const FCase& C : Cases)
	{
		Switcher->SetCategories(Categories(C.Count));
		// Index 3 is the fourth category for 12 and 13 entries, shown as "4 / 12" and "4 / 13".
		// With 1 or 2 entries it wraps into range.
		Switcher->SetSelectedCategory(3);
		EXPECT_EQ(Switcher->PositionDots->GetVisibility(), C.bDots ? EVis::HitTestInvisible : EVis::Collapsed) << C.Count;
		EXPECT_EQ(Switcher->PositionText->GetVisibility(), C.bPosition ? EVis::HitTestInvisible : EVis::Collapsed) << C.Count;
		EXPECT_EQ(Switcher->PreviousButton->GetVisibility(), C.bArrows ? EVis::Visible : EVis::Collapsed) << C.Count;
		EXPECT_EQ(Switcher->NameText->GetVisibility(), EVis::HitTestInvisible) << C.Count;
		// Only counts above 3 hold index 3 without wrapping, so the position and name are compared
		// for 12 and 13 alone.
		if (C.Count > 3)
		{
			EXPECT_EQ(Switcher->PositionText->GetText().ToString(), FString(C.Position));
			EXPECT_EQ(Switcher->NameText->GetText().ToString(), FString("Category 4"));
		}
	}
	// The dots are collapsed at 13 entries, yet their count and selected index still follow the
	// switcher, so they are right if they are shown again.
	EXPECT_EQ(Switcher->PositionDots->GetDotCount(), 13);
	EXPECT_EQ(Switcher->PositionDots->GetSelectedIndex(), 3);

	// The Position style: only "3 / 5" and the key glyphs.
	Switcher->SetCategories(Categories(5));
	Switcher->SetSelectedCategory(2);
	// The style changes last, so this call itself has to update widgets that already show the Full
	// style. Index 2 of five reads as 2 + 1 = 3.
	Switcher->SetSwitcherStyle(ENorvaSettingsCoreUISwitcherStyle::Position);
	EXPECT_EQ(Switcher->PositionText->GetText().ToString(), FString("3 / 5"));
	EXPECT_EQ(Switcher->PositionText->GetVisibility(), EVis::HitTestInvisible);
	EXPECT_EQ(Switcher->NameText->GetVisibility(), EVis::Collapsed);
	EXPECT_EQ(Switcher->PositionDots->GetVisibility(), EVis::Collapsed);
	EXPECT_EQ(Switcher->NextButton->GetVisibility(), EVis::Collapsed);
	EXPECT_EQ(Switcher->PreviousGlyph->GetVisibility(), EVis::HitTestInvisible);
	EXPECT_EQ(Switcher->NextGlyph->GetVisibility(), EVis::HitTestInvisible);
}

TEST_F(FSwitcherTest, ArrowsChooseWithWrappingAndGlyphsFollowTheInputMethod)
{
	UNorvaSettingsCoreUISwitcher* Switcher = Create<UNorvaSettingsCoreUISwitcher>();
	Listen(Switcher);
	Switcher->SetCategories(Categories(4));
	Switcher->SetStepKeys(NorvaSettingsCoreUI::DefaultPreviousTabKeys(), NorvaSettingsCoreUI::DefaultNextTabKeys());
	Show(Switcher->TakeWidget(), FVector2D(600.0, 100.0));
	// Broadcasting the delegate runs the click's handler without a pointer event. From index 0 the
	// step gives -1, which wraps over four categories to 3.
	Switcher->PreviousButton->OnClicked.Broadcast();
	EXPECT_EQ(Events, TArray<FString>({"Chosen 3"})) << "from the first to the last";
	// 3 + 1 = 4 wraps back to 0.
	Switcher->NextButton->OnClicked.Broadcast();
	EXPECT_EQ(Switcher->GetSelectedCategory(), 0);

	EXPECT_EQ(Switcher->PreviousGlyph->Key, EKeys::Q);
	// Only the player's tracker changes here; the switcher gets no call, so its glyphs must be
	// listening for the new method.
	UseInput(ENorvaSettingsCoreInputMethod::Gamepad);
	EXPECT_EQ(Switcher->PreviousGlyph->Key, EKeys::Gamepad_LeftShoulder);
	EXPECT_EQ(Switcher->NextGlyph->Key, EKeys::Gamepad_RightShoulder);
	UseInput(ENorvaSettingsCoreInputMethod::Touch);
	EXPECT_EQ(Switcher->PreviousGlyph->GetVisibility(), EVis::Collapsed) << "no keys to show on touch";

	// A search leaves the switcher's glyphs alone.
	UseInput(ENorvaSettingsCoreInputMethod::KeyboardMouse);
	Switcher->SetSearching(true);
	EXPECT_EQ(Switcher->NextGlyph->GetVisibility(), EVis::HitTestInvisible);
}

TEST_F(FSwitcherTest, TabStepsFireTheirFourEventsWhileSettingFiresNone)
{
	UNorvaSettingsCoreUITabStrip* Strip = Create<UNorvaSettingsCoreUITabStrip>();
	Listen(Strip);
	// One log takes both native and dynamic events, which lets the order between them be compared.
	// The lambdas and listeners point at this local, so the strip must not fire after the test
	// returns.
	TArray<FString> Order;
	Strip->OnCategoryChosen.AddLambda([&Order](int32 Index) { Order.Add(FString::Printf(TEXT("Chosen %d"), Index)); });
	Strip->OnTabSelected.AddLambda([&Order](int32 Index) { Order.Add(FString::Printf(TEXT("Tab %d"), Index)); });
	UNavigationEventListener* ChosenScript = Make<UNavigationEventListener>();
	// HandleIndex uses Log without a null check, so it has to be set before the first event fires.
	ChosenScript->Log = &Order;
	ChosenScript->Prefix = "ChosenDynamic";
	Strip->OnCategoryChosenDynamic.AddDynamic(ChosenScript, &UNavigationEventListener::HandleIndex);
	UNavigationEventListener* TabScript = Make<UNavigationEventListener>();
	TabScript->Log = &Order;
	TabScript->Prefix = "TabDynamic";
	Strip->OnTabSelectedDynamic.AddDynamic(TabScript, &UNavigationEventListener::HandleIndex);
	Strip->SetTabs({FText::FromString("Display"), FText::FromString("Audio"), FText::FromString("Controls")});
	ASSERT_EQ(Strip->GetTabCount(), 3);

	Strip->SetSelectedTab(2);
	EXPECT_TRUE(Order.IsEmpty()) << "set from code";
	// From tab 2 of three, 2 + 1 = 3 wraps to 0. The category events come before the tab events,
	// and within each pair the native one fires before the dynamic one.
	Strip->SelectNextTab();
	EXPECT_EQ(Strip->GetSelectedTab(), 0) << "wraps from the last to the first";
	EXPECT_EQ(Order, TArray<FString>({"Chosen 0", "ChosenDynamic 0", "Tab 0", "TabDynamic 0"}));
	Order.Empty();
	// 0 - 1 wraps to 2, and the step fires the same number of events as the one forward.
	Strip->SelectPreviousTab();
	EXPECT_EQ(Strip->GetSelectedTab(), 2);
	EXPECT_EQ(Order.Num(), 4);
	EXPECT_TRUE(Strip->Tabs[2]->bSelected);
	EXPECT_FALSE(Strip->Tabs[0]->bSelected);

	// A click selects its own tab.
	Order.Empty();
	// The tab's click handler is called directly, so no window or layout is needed.
	Strip->Tabs[1]->HandleClicked();
	EXPECT_EQ(Strip->GetSelectedTab(), 1);
	EXPECT_EQ(Order.Num(), 4);

	Strip->SetTabs({});
	// Cleared after the tabs are removed, so the check covers only the step on an empty strip.
	Order.Empty();
	Strip->SelectNextTab();
	EXPECT_TRUE(Order.IsEmpty()) << "no tabs";
}

TEST_F(FSwitcherTest, TabGlyphsHideForSearchAndTouchAndTheRowKeepsItsNaturalWidth)
{
	UNorvaSettingsCoreUITabStrip* Strip = Create<UNorvaSettingsCoreUITabStrip>();
	Strip->SetTabs({FText::FromString("Display"), FText::FromString("Audio")});
	// Left alignment gives the strip its desired width instead of stretching it over the whole
	// box. Showing it also creates the Slate slot read at the end.
	Show(SNew(SBox).HAlign(HAlign_Left)[Strip->TakeWidget()], FVector2D(1200.0, 100.0));
	// No step keys have been set on this strip, so Q is its own default.
	EXPECT_EQ(Strip->PreviousTabGlyph->Key, EKeys::Q);
	EXPECT_EQ(Strip->NextTabGlyph->GetVisibility(), EVis::HitTestInvisible);
	Strip->SetSearching(true);
	EXPECT_EQ(Strip->NextTabGlyph->GetVisibility(), EVis::Collapsed);
	EXPECT_FALSE(Strip->Tabs[0]->bSelected) << "no tab looks selected during a search";
	Strip->SetSearching(false);
	EXPECT_TRUE(Strip->Tabs[0]->bSelected);
	UseInput(ENorvaSettingsCoreInputMethod::Touch);
	EXPECT_EQ(Strip->PreviousTabGlyph->GetVisibility(), EVis::Collapsed);
	// Back to keyboard and mouse before the keys change, because the method decides which key of a
	// list the glyph shows.
	UseInput(ENorvaSettingsCoreInputMethod::KeyboardMouse);

	// A game's own keys replace the defaults on the glyphs.
	Strip->SetStepKeys({EKeys::Gamepad_LeftTrigger, EKeys::One}, {EKeys::Gamepad_RightTrigger, EKeys::Two});
	EXPECT_EQ(Strip->NextTabGlyph->Key, EKeys::Two);
	EXPECT_EQ(Strip->NextKeys, Strip->NextTabKeys);

	const UHorizontalBoxSlot* FadeSlot = Cast<UHorizontalBoxSlot>(Strip->TabFade->Slot);
	ASSERT_TRUE(FadeSlot && FadeSlot->SlateSlot);
	// The UMG slot holds its Slate slot under a more general type; the cast reaches the sizing
	// values of a box panel slot.
	const SBoxPanel::FSlot* Slate = static_cast<const SBoxPanel::FSlot*>(FadeSlot->SlateSlot);
	EXPECT_EQ(Slate->GetSizeRule(), ESizeRule::StretchContent);
	// Stretch with grow 0 and shrink 1 takes no spare width, so the row stays as wide as its tabs,
	// but it gives way when the strip is too narrow.
	EXPECT_EQ(Slate->GetGrowValue(), 0.f);
	EXPECT_EQ(Slate->GetShrinkValue(), 1.f);
}
