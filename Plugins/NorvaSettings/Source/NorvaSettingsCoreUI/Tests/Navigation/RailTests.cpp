// The navigation base's selection rules, and the side rail: entries built
// per category, the selected look, and moving, entering and choosing with
// keys, navigation and the mouse.

#include "Navigation/NavigationTestSupport.h"

#include "Components/Button.h"
#include "Components/TextBlock.h"
#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "Navigation/NorvaSettingsCoreUIRail.h"
#include "Widgets/SBoxPanel.h"

namespace
{
using namespace NavigationTesting;

// Drives the rail through its own methods and through live Slate input, then compares focus,
// selection and an ordered event log. Listen fills Events as the rail fires, and tests empty it
// when earlier steps would blur the next check. Tests of rules and looks need only a created rail;
// focus and navigation tests go through ShowRail first, because Focus works on the cached Slate
// widgets that showing builds. Search holds the button above the latest rail, and each ShowRail
// call replaces it.
class FRailTest : public FNavigationTest
{
protected:
	/** A rail of Count entries under a focusable button, shown in a window. */
	UNorvaSettingsCoreUIRail* ShowRail(int32 Count, bool bTopNeighbour)
	{
		UNorvaSettingsCoreUIRail* Rail = Create<UNorvaSettingsCoreUIRail>();
		Listen(Rail);
		Rail->SetCategories(Categories(Count));
		Search = Make<UButton>();
		if (bTopNeighbour)
		{
			Rail->SetTopNeighbour(Search);
		}
		Show(SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[SNew(SBox).HeightOverride(40.f)[Search->TakeWidget()]]
				 + SVerticalBox::Slot().FillHeight(1.f)[Rail->TakeWidget()],
			FVector2D(400.0, 600.0));
		return Rail;
	}
	static TSharedPtr<SWidget> Focused() { return FSlateApplication::Get().GetUserFocusedWidget(0); }
	static void Focus(UWidget* Widget) { FSlateApplication::Get().SetUserFocus(0, Widget->GetCachedWidget(), EFocusCause::SetDirectly); }
	static void Navigate(EUINavigation Direction) { FSlateApplication::Get().NavigateFromWidget(0, Direction); }
	static bool PressKey(const FKey& Key) { return FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(Key, FModifierKeysState(), 0, false, 0, 0)); }

	UButton* Search = nullptr;
};
} // namespace

TEST_F(FRailTest, SelectionWrapsBothWaysAndOnlyChoosingFiresEvents)
{
	UNorvaSettingsCoreUIRail* Rail = Create<UNorvaSettingsCoreUIRail>();
	Listen(Rail);
	// With an empty list there is nothing to wrap over, so the request for 3 is dropped and the
	// selection stays at 0.
	Rail->SetSelectedCategory(3);
	EXPECT_EQ(Rail->GetSelectedCategory(), 0) << "no categories";
	Rail->ChooseCategory(2);
	EXPECT_TRUE(Events.IsEmpty()) << "nothing to choose";

	Rail->SetCategories(Categories(5));
	struct FCase
	{
		// Indices wrap over five entries in both directions: 7 becomes 7 - 5 = 2, 5 becomes 0, and
		// -6 becomes -6 + 10 = 4. The row {3, 3} leaves a selection that the choice below has to
		// move.
		int32 Index, Expected;
	} Cases[] = {{-1, 4}, {7, 2}, {5, 0}, {-6, 4}, {3, 3}};
	for (const FCase& C : Cases)
	{
		Rail->SetSelectedCategory(C.Index);
		EXPECT_EQ(Rail->GetSelectedCategory(), C.Expected) << C.Index;
	}
	EXPECT_TRUE(Events.IsEmpty()) << "set from code";
	// Choosing wraps as setting does, and the event carries the wrapped index 4, not the -1 passed
	// in.
	Rail->ChooseCategory(-1);
	EXPECT_EQ(Events, TArray<FString>({"Chosen 4"}));

	// A shorter list keeps a selection that still exists and resets one that does not.
	Rail->SetCategories(Categories(2));
	EXPECT_EQ(Rail->GetSelectedCategory(), 0);
}

TEST_F(FRailTest, EntriesShowTheSelectionIconAndPendingDotAndHideTheSelectionWhileSearching)
{
	UNorvaSettingsCoreUIRail* Rail = Create<UNorvaSettingsCoreUIRail>();
	TArray<FNorvaSettingsCoreUICategory> List = Categories(3);
	List[1].Icon = ENorvaSettingsCoreUIIcon::Audio;
	List[1].PendingCount = 2;
	Rail->SetCategories(List);
	Rail->SetSelectedCategory(1);
	ASSERT_EQ(Rail->Items.Num(), 3);
	EXPECT_EQ(Rail->GetSelectedItem(), Rail->Items[1]);
	EXPECT_TRUE(Rail->Items[1]->bSelected);
	EXPECT_FALSE(Rail->Items[0]->bSelected);
	EXPECT_EQ(Rail->Items[0]->IconImage->GetVisibility(), ESlateVisibility::Collapsed) << "no icon";
	EXPECT_EQ(Rail->Items[1]->IconImage->GetVisibility(), ESlateVisibility::HitTestInvisible);
	EXPECT_EQ(Rail->Items[0]->PendingDot->GetVisibility(), ESlateVisibility::Hidden) << "keeps its place";
	EXPECT_EQ(Rail->Items[1]->PendingDot->GetVisibility(), ESlateVisibility::HitTestInvisible);

	Rail->SetSearching(true);
	EXPECT_FALSE(Rail->Items[1]->bSelected);
	// No selection call is made here, so the look can come back only if the rail kept index 1
	// through the search.
	Rail->SetSearching(false);
	EXPECT_TRUE(Rail->Items[1]->bSelected);

	// New contents of the same length refresh the entries in place.
	UNorvaSettingsCoreUIRailItem* Kept = Rail->Items[0];
	// This writes the array directly, past SetCategories, so the entries show the new name only
	// after RefreshItems.
	Rail->Categories[0].Name = FText::FromString("Renamed");
	Rail->RefreshItems();
	EXPECT_EQ(Rail->Items[0], Kept);
	EXPECT_EQ(Kept->LabelText->GetText().ToString(), FString("Renamed"));
}

TEST_F(FRailTest, UpAndDownMoveThroughTheEntriesAndTheWidgetAboveThem)
{
	UNorvaSettingsCoreUIRail* Rail = ShowRail(3, true);
	Focus(Rail->Items[0]);
	EXPECT_EQ(Events, TArray<FString>({"Focused 0"}));
	Navigate(EUINavigation::Down);
	EXPECT_EQ(Focused(), Rail->Items[1]->GetCachedWidget());
	Navigate(EUINavigation::Down);
	// The first step down reached entry 1, the next reaches entry 2, and this one leaves the list.
	Navigate(EUINavigation::Down);
	EXPECT_EQ(Focused(), Search->GetCachedWidget()) << "past the last entry: the search field, not the first entry";
	Focus(Rail->Items[0]);
	Navigate(EUINavigation::Up);
	EXPECT_EQ(Focused(), Search->GetCachedWidget()) << "above the first entry";

	// Without a widget above, the ends wrap to each other.
	UNorvaSettingsCoreUIRail* Plain = ShowRail(3, false);
	Focus(Plain->Items[2]);
	Navigate(EUINavigation::Down);
	EXPECT_EQ(Focused(), Plain->Items[0]->GetCachedWidget());
	Navigate(EUINavigation::Up);
	EXPECT_EQ(Focused(), Plain->Items[2]->GetCachedWidget());

	// Wrapping off: the last entry stays.
	UNorvaSettingsCoreUITheme* NoWrap = ThemeTesting::NewTheme();
	// The flag is set before SetTheme makes this theme current. Focus is still on the last entry
	// from the Up above, so the next Down tries to leave the list at its end.
	NoWrap->Behaviour.bWrapNavigation = false;
	Theme->SetTheme(NoWrap);
	Navigate(EUINavigation::Down);
	EXPECT_EQ(Focused(), Plain->Items[2]->GetCachedWidget());
}

TEST_F(FRailTest, RightNextAndAcceptEnterWhileAClickOnlyChooses)
{
	UNorvaSettingsCoreUIRail* Rail = ShowRail(3, false);
	Focus(Rail->Items[1]);
	// Focusing entry 1 has already logged "Focused 1"; clearing it leaves only what navigation
	// fires.
	Events.Empty();
	Navigate(EUINavigation::Right);
	Navigate(EUINavigation::Next);
	EXPECT_EQ(Events, TArray<FString>({"Entered 1", "Entered 1"}));
	EXPECT_EQ(Focused(), Rail->Items[1]->GetCachedWidget()) << "entering moves no focus itself";
	// Neither direction has a target in the rail, so focus must stay on entry 1.
	Navigate(EUINavigation::Left);
	Navigate(EUINavigation::Previous);
	EXPECT_EQ(Focused(), Rail->Items[1]->GetCachedWidget());

	Events.Empty();
	EXPECT_TRUE(PressKey(EKeys::Enter));
	EXPECT_EQ(Events, TArray<FString>({"Entered 1"}));

	Events.Empty();
	// Pointer events use absolute coordinates, so a point just inside the entry is converted from
	// its local space. The geometry is valid only because the rail has been shown and laid out.
	const FVector2D At = Rail->Items[2]->GetCachedGeometry().LocalToAbsolute(FVector2D(20.0, 20.0));
	WidgetTesting::Press(At);
	WidgetTesting::Release(At);
	EXPECT_EQ(Events, TArray<FString>({"Focused 2", "Chosen 2"})) << "the click focuses and chooses, never enters";
	EXPECT_EQ(Rail->GetSelectedCategory(), 2);
}
