// The prompt bar: one prompt widget per Id kept across SetPrompts, dropping
// the least important prompts (the later of equals first, never an always
// shown one) until the lines fit, counting lines, kept places, the setters'
// limits, keys that follow the player's input method, and clicks.

#include "Widgets/ControlTestSupport.h"
#include "Widgets/ControlTestTypes.h"

#include "Blueprint/WidgetTree.h"
#include "Components/TextBlock.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "Glyphs/NorvaSettingsCoreUIGlyph.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "NorvaSettingsCoreInputMethodTracker.h"
#include "Widgets/NorvaSettingsCoreUIPortal.h"
#include "Widgets/NorvaSettingsCoreUIPromptBar.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

namespace
{
using namespace ControlTesting;

// Makes the entry the tests start from. The label repeats the Id, so it is not empty and the entry
// counts as a shown prompt; a test that needs an unshown one clears the label afterwards. The keys
// are the same for each entry, and no second gamepad key is set.
FNorvaSettingsCoreUIPromptEntry Entry(const char* Id, int32 Priority = 0, bool bAlwaysShown = false)
{
	FNorvaSettingsCoreUIPromptEntry Made;
	Made.Id = FName(Id);
	Made.Label = FText::FromString(Id);
	Made.KeyboardKey = EKeys::Enter;
	Made.GamepadKey = EKeys::Gamepad_FaceButton_Bottom;
	Made.Priority = Priority;
	Made.bAlwaysShown = bAlwaysShown;
	return Made;
}

class FPromptBarTest : public FControlTest
{
protected:
	/** A bar of prompts 100 units wide, shown in a wide window. */
	UNorvaSettingsCoreUIPromptBar* FixedBar()
	{
		// Width is static, so the value is shared by the prompts of this class. The line sums in
		// the layout tests start from this 100, and a change here changes their expected counts.
		UTestFixedPrompt::Width = 100.f;
		UNorvaSettingsCoreUIPromptBar* Bar = Create<UNorvaSettingsCoreUIPromptBar>();
		// The class has to be in place before SetPrompts, because that call makes the prompt
		// widgets. A default prompt would be as wide as its text, and the sums would then depend
		// on the font.
		Bar->PromptClass = UTestFixedPrompt::StaticClass();
		Show(Bar->TakeWidget(), FVector2D(1200.0, 300.0));
		return Bar;
	}
	// Turns Ids into strings without reordering them, so a comparison also checks the order in
	// which the prompts were dropped.
	static TArray<FString> Names(const TArray<FName>& Ids)
	{
		TArray<FString> Out;
		for (const FName& Id : Ids)
		{
			Out.Add(Id.ToString());
		}
		return Out;
	}
};
} // namespace

TEST_F(FPromptBarTest, PromptWidgetsAreKeptPerIdAcrossSetPrompts)
{
	UNorvaSettingsCoreUIPromptBar* Bar = FixedBar();
	Bar->SetPrompts({Entry("Accept"), Entry("Back"), Entry("Apply")});
	// Held by value: the later SetPrompts calls change the bar's list, while the checks below need
	// the pointers of this first call.
	const TArray<UNorvaSettingsCoreUIPrompt*> First = Bar->GetPromptWidgets();
	ASSERT_EQ(First.Num(), 3);
	ASSERT_EQ(Bar->GetPromptPortals().Num(), 3);
	// Widgets and portals run in the order of the entries, so the portal at an index shows the
	// widget at the same index.
	for (int32 Index = 0; Index < 3; ++Index)
	{
		EXPECT_EQ(Bar->GetPromptPortals()[Index]->GetTarget(), First[Index]);
	}

	FNorvaSettingsCoreUIPromptEntry Relabelled = Entry("Back");
	Relabelled.Label = FText::FromString("Close");
	Bar->SetPrompts({Entry("Accept"), Relabelled, Entry("Apply")});
	EXPECT_EQ(Bar->GetPromptWidgets(), First) << "the same Ids only re-set labels and keys";
	EXPECT_EQ(Bar->FindPrompt("Back")->Label.ToString(), "Close");

	// First holds Accept, Back, Apply. The new order is Apply, Accept, so place 0 must hold
	// First[2] and place 1 First[0]: widgets follow their Id and not their place.
	Bar->SetPrompts({Entry("Apply"), Entry("Accept")});
	ASSERT_EQ(Bar->GetPromptWidgets().Num(), 2);
	EXPECT_EQ(Bar->GetPromptWidgets()[0], First[2]);
	EXPECT_EQ(Bar->GetPromptWidgets()[1], First[0]);
	EXPECT_EQ(Bar->GetPromptPortals().Num(), 2) << "one portal less";
	// Portal 0 showed Accept before. A portal takes whichever widget now stands at its place.
	EXPECT_EQ(Bar->GetPromptPortals()[0]->GetTarget(), First[2]);
	EXPECT_EQ(Bar->FindPrompt("Back"), nullptr);

	// Reset goes in between two kept prompts, so Accept moves from place 1 to place 2 and must
	// still keep its widget.
	Bar->SetPrompts({Entry("Apply"), Entry("Reset"), Entry("Accept")});
	EXPECT_EQ(Bar->GetPromptWidgets()[0], First[2]);
	EXPECT_EQ(Bar->GetPromptWidgets()[2], First[0]);
	// First also contains the widget of Back, which is no longer in use. The check therefore fails
	// too if that widget were handed to Reset instead of being kept for its own Id.
	EXPECT_FALSE(First.Contains(Bar->GetPromptWidgets()[1])) << "a new Id gets a new widget";
	EXPECT_EQ(Bar->GetPromptPortals()[1]->GetTarget(), Bar->GetPromptWidgets()[1]);
}

TEST_F(FPromptBarTest, AnIdThatComesBackGetsItsWidgetAgainAndTheShelfHoldsOnlyLivePrompts)
{
	UNorvaSettingsCoreUIPromptBar* Bar = FixedBar();
	// The shelf is looked up by its name in the widget tree. If the bar names that panel
	// differently, the lookup gives null and the test stops at the assert.
	const UPanelWidget* Shelf = Bar->WidgetTree->FindWidget<UPanelWidget>(FName("PromptShelf"));
	ASSERT_TRUE(Shelf);
	// Accept and Back are in both lists. Category, Apply and Revert leave when typing starts, and
	// Delete and Space leave when browsing returns, so a switch both retires and revives prompts.
	const TArray<FNorvaSettingsCoreUIPromptEntry> Browsing{Entry("Accept"), Entry("Category"), Entry("Apply"), Entry("Revert"), Entry("Back")};
	const TArray<FNorvaSettingsCoreUIPromptEntry> Typing{Entry("Accept"), Entry("Delete"), Entry("Space"), Entry("Back")};
	Bar->SetPrompts(Browsing);
	UNorvaSettingsCoreUIPrompt* Apply = Bar->FindPrompt("Apply");
	Bar->SetPrompts(Typing);
	UNorvaSettingsCoreUIPrompt* Space = Bar->FindPrompt("Space");
	ASSERT_TRUE(Apply && Space);
	EXPECT_EQ(Apply->GetParent(), nullptr) << "a prompt whose Id went away leaves the shelf";
	EXPECT_FALSE(Apply->GetCachedWidget().IsValid()) << "and lets its Slate widgets go";
	// If a switch left old prompts on the shelf, or made new widgets for known Ids, 50 rounds
	// would pile them up. The loop ends on Typing, so exactly its 4 prompts may remain.
	for (int32 Round = 0; Round < 50; ++Round)
	{
		Bar->SetPrompts(Browsing);
		Bar->SetPrompts(Typing);
	}
	EXPECT_EQ(Shelf->GetChildrenCount(), Typing.Num());
	EXPECT_EQ(Bar->FindPrompt("Space"), Space);
	Bar->SetPrompts(Browsing);
	EXPECT_EQ(Shelf->GetChildrenCount(), Browsing.Num());
	EXPECT_EQ(Bar->FindPrompt("Apply"), Apply) << "the widget of an Id that comes back serves it again";
	EXPECT_EQ(Apply->GetParent(), Shelf);
	// Apply is the third entry of Browsing, hence portal 2. The revived widget has to be connected
	// to a portal again, not just put back on the shelf.
	EXPECT_EQ(Bar->GetPromptPortals()[2]->GetTarget(), Apply);
	EXPECT_EQ(Apply->Label.ToString(), "Apply");
}

TEST_F(FPromptBarTest, LayoutDropsTheLowestPriorityLaterFirstButNeverAnAlwaysShownPrompt)
{
	UNorvaSettingsCoreUIPromptBar* Bar = FixedBar();
	// The default gap is 24 - (8 + 12) = 4: two prompts (204) fit in 250, three (308) do not.
	Bar->SetAvailableWidth(250.f);
	// Six prompts at two a line need 3 lines. Dropping D leaves five, still 3 lines; dropping B
	// leaves four, which fit in 2, and the dropping stops. A has the lowest priority of all but
	// stays because it is always shown.
	Bar->SetPrompts({Entry("A", 0, true), Entry("B", 1), Entry("C", 3), Entry("D", 1), Entry("E", 4), Entry("F", 2)});
	EXPECT_EQ(Names(Bar->GetHiddenPromptIds()), TArray<FString>({"D", "B"})) << "six need three lines; of the two 1s the later goes first";
	EXPECT_FALSE(Bar->IsPromptShown("D"));
	EXPECT_FALSE(Bar->IsPromptShown("B"));
	EXPECT_TRUE(Bar->IsPromptShown("A"));
	EXPECT_EQ(Bar->FindPrompt("D")->GetVisibility(), ESlateVisibility::Collapsed);
	// D is the fourth entry. Its portal keeps that index while collapsed, so the places of the
	// others do not shift.
	EXPECT_EQ(Bar->GetPromptPortals()[3]->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_NE(Bar->FindPrompt("D"), nullptr) << "a dropped prompt's widget is still found";
	EXPECT_EQ(Bar->CountLines(250.f), 3) << "counting takes every shown entry";

	// The earlier drops are not final: with room for 3 lines D and B come back, so a new limit is
	// worked out from the full list of entries.
	Bar->SetMaxLines(3);
	EXPECT_TRUE(Bar->GetHiddenPromptIds().IsEmpty());
	// One line holds two prompts. After D and B go F with priority 2 and C with 3, which leaves A
	// and E at 100 + 4 + 100 = 204 of 250.
	Bar->SetMaxLines(1);
	EXPECT_EQ(Names(Bar->GetHiddenPromptIds()), TArray<FString>({"D", "B", "F", "C"}));

	// The limit is still one line from above and three prompts need 308, yet none of them may be
	// dropped. The limit therefore gives way to always shown prompts.
	Bar->SetPrompts({Entry("A", 0, true), Entry("B", 0, true), Entry("C", 0, true)});
	EXPECT_TRUE(Bar->GetHiddenPromptIds().IsEmpty()) << "always shown, even when they need more lines";
	Bar->SetPrompts({Entry("A"), Entry("B"), Entry("C"), Entry("D"), Entry("E")});
	// Five prompts cannot fit one line of 250, but a width of 0 means that no width is known, and
	// nothing is dropped whatever the line limit.
	Bar->SetAvailableWidth(0.f);
	EXPECT_TRUE(Bar->GetHiddenPromptIds().IsEmpty()) << "no width, no limit";
}

TEST_F(FPromptBarTest, CountLinesPlacesShownPromptsGreedily)
{
	// The gap is this spacing less 8 + 12, so 30 gives 10 where the default 24 gives 4.
	Asset->Sizes.Space5 = 30.f;
	UNorvaSettingsCoreUIPromptBar* Bar = FixedBar();
	Bar->SetPrompts({Entry("A"), Entry("B"), Entry("C")});
	ASSERT_FLOAT_EQ(Bar->GetPromptGap(Bar->GetThemeView()), 10.f);
	struct FCase
	{
		float Width;
		int32 Lines;
	};
	// Three prompts need 100 + 10 + 100 + 10 + 100 = 320. A width of 320 fits exactly and 319
	// breaks into 2 lines. At 90 not even one prompt fits, so each takes a line of its own. Zero
	// and negative widths set no limit and count as 1.
	for (const FCase& Case : {FCase{250.f, 2}, FCase{320.f, 1}, FCase{319.f, 2}, FCase{90.f, 3}, FCase{0.f, 1}, FCase{-5.f, 1}})
	{
		EXPECT_EQ(Bar->CountLines(Case.Width), Case.Lines) << Case.Width;
	}
	FNorvaSettingsCoreUIPromptEntry Hidden = Entry("B");
	Hidden.Label = FText::GetEmpty();
	// Only A and C are left to place, and 100 + 10 + 100 = 210 fits in 250. Were B counted, the
	// answer would be 2.
	Bar->SetPrompts({Entry("A"), Hidden, Entry("C")});
	EXPECT_EQ(Bar->CountLines(250.f), 1) << "an empty label is not counted";
}

TEST_F(FPromptBarTest, KeptPlacesAndTheSettersLimits)
{
	UNorvaSettingsCoreUIPromptBar* Bar = FixedBar();
	FNorvaSettingsCoreUIPromptEntry Kept = Entry("Reset");
	Kept.Label = FText::GetEmpty();
	// With an empty label the prompt has nothing to show, but this flag makes it Hidden and not
	// Collapsed. A hidden widget still takes up its room in the layout, so its neighbours do not
	// move.
	Kept.bKeepPlace = true;
	Bar->SetPrompts({Entry("Accept"), Kept});
	EXPECT_EQ(Bar->FindPrompt("Reset")->GetVisibility(), ESlateVisibility::Hidden);
	EXPECT_FALSE(Bar->IsPromptShown("Reset"));
	Bar->bReservePlaces = false;
	// bReservePlaces is a plain field, and writing it lays out nothing, so the layout is run by
	// hand.
	Bar->LayoutLines();
	EXPECT_EQ(Bar->FindPrompt("Reset")->GetVisibility(), ESlateVisibility::Collapsed);

	// The limit is held at 1 or more.
	Bar->SetMaxLines(0);
	EXPECT_EQ(Bar->GetMaxLines(), 1);
	// A negative width is stored as 0, which the layout reads as no limit.
	Bar->SetAvailableWidth(-3.f);
	EXPECT_EQ(Bar->GetAvailableWidth(), 0.f);
	Bar->SetAvailableWidth(100.f);
	Bar->SetAvailableWidth(100.3f);
	EXPECT_EQ(Bar->GetAvailableWidth(), 100.f) << "half a unit is no change";
}

TEST_F(FPromptBarTest, KeysFollowThePlayersInputMethodAndTouchHidesTheGlyphs)
{
	// This bar is given an owning player, because the input method it has to follow belongs to a
	// player.
	UNorvaSettingsCoreUIPromptBar* Bar = Create<UNorvaSettingsCoreUIPromptBar>(Loop.GetGameInstance()->GetFirstLocalPlayerController());
	FNorvaSettingsCoreUIPromptEntry Accept = Entry("Accept");
	Accept.SecondKeyboardKey = EKeys::SpaceBar;
	Accept.ReservedLabels = {FText::FromString("A much longer label")};
	Bar->SetPrompts({Accept});
	Show(Bar->TakeWidget(), FVector2D(800.0, 200.0));
	UNorvaSettingsCoreUIPrompt* Prompt = Bar->FindPrompt("Accept");
	EXPECT_EQ(Prompt->Glyph->Key, EKeys::Enter);
	EXPECT_EQ(Prompt->SecondGlyph->Key, EKeys::SpaceBar);
	EXPECT_EQ(Prompt->SecondGlyph->GetVisibility(), ESlateVisibility::HitTestInvisible);
	// The room for the longer label lies before the glyphs: the short label ends where the prompt ends.
	const auto Right = [](const UWidget* Widget) {
		const FGeometry& Geometry = Widget->GetCachedGeometry();
		return Geometry.GetAbsolutePosition().X + Geometry.GetAbsoluteSize().X;
	};
	const double Width = Prompt->GetCachedGeometry().GetAbsoluteSize().X;
	const double Trailing = Right(Prompt) - Right(Prompt->LabelText);
	// The glyph starts more than 50 units in from the prompt's left edge. That space is the room
	// kept for the longer label.
	EXPECT_GT(Prompt->Glyph->GetCachedGeometry().GetAbsolutePosition().X - Prompt->GetCachedGeometry().GetAbsolutePosition().X, 50.0);
	EXPECT_LT(Trailing, 20.0) << "no hole after the label";
	// The label now becomes the one that room was kept for. The Id is unchanged, so Prompt still
	// points to the widget in use.
	Accept.Label = Accept.ReservedLabels[0];
	Bar->SetPrompts({Accept});
	// Cached geometry changes only when Slate lays out again, so without this tick the checks
	// below would read the sizes of the short label.
	FSlateApplication::Get().Tick(0.f);
	EXPECT_NEAR(Prompt->GetCachedGeometry().GetAbsoluteSize().X, Width, 1.0) << "the reserved label fits the same width";
	EXPECT_NEAR(Right(Prompt) - Right(Prompt->LabelText), Trailing, 1.0);

	UNorvaSettingsCoreInputDeviceSubsystem* Devices = UNorvaSettingsCoreInputDeviceSubsystem::Get(Loop.GetFirstLocalPlayer());
	ASSERT_NE(Devices, nullptr);
	// Fixes the glyph family, so the expected icon does not depend on a connected gamepad.
	Devices->SetGamepadFamilyOverride(ENorvaSettingsCoreGamepadFamily::PlayStation);
	// No SetPrompts call follows: the bar has to change the keys of its existing prompts by itself
	// when the method changes.
	Devices->GetTracker()->SetInputMethod(ENorvaSettingsCoreInputMethod::Gamepad, INPUTDEVICEID_NONE, false);
	EXPECT_EQ(Bar->FindPrompt("Accept"), Prompt) << "the same widget";
	EXPECT_EQ(Prompt->Glyph->Key, EKeys::Gamepad_FaceButton_Bottom);
	EXPECT_EQ(Prompt->Glyph->Family, ENorvaSettingsCoreUIGlyphFamily::PlayStation);
	EXPECT_EQ(Prompt->Glyph->GetResolvedGlyph().Icon, ENorvaSettingsCoreUIIcon::FaceCross);
	EXPECT_EQ(Prompt->SecondGlyph->GetVisibility(), ESlateVisibility::Collapsed) << "no second gamepad key";

	Devices->GetTracker()->SetInputMethod(ENorvaSettingsCoreInputMethod::Touch, INPUTDEVICEID_NONE, false);
	EXPECT_TRUE(Prompt->bTouch);
	EXPECT_EQ(Prompt->Glyph->GetVisibility(), ESlateVisibility::Collapsed);
	// With the glyphs gone the gap is 0 and no longer taken from the theme's spacing.
	EXPECT_EQ(Bar->GetPromptGap(Bar->GetThemeView()), 0.f);
}

TEST_F(FPromptBarTest, AClickReportsTheIdAndADisabledPromptOnlyPlaysError)
{
	UNorvaSettingsCoreUIPromptBar* Bar = Create<UNorvaSettingsCoreUIPromptBar>();
	FNorvaSettingsCoreUIPromptEntry Disabled = Entry("Apply");
	Disabled.bEnabled = false;
	Bar->SetPrompts({Entry("Back"), Disabled});
	Show(Bar->TakeWidget(), FVector2D(800.0, 200.0));
	TArray<FString> Clicked;
	Bar->OnPromptClickedNative.AddLambda([&Clicked](FName Id) { Clicked.Add(Id.ToString()); });
	// Takes the sounds of the setup out of the list, so the exact comparison below sees only those
	// of the two clicks.
	TakeSounds();
	for (const char* Id : {"Back", "Apply"})
	{
		const FVector2D At = Bar->FindPrompt(Id)->GetCachedGeometry().GetAbsolutePositionAtCoordinates(FVector2D(0.5, 0.5));
		WidgetTesting::Press(At);
		WidgetTesting::Release(At);
	}
	EXPECT_EQ(Clicked, TArray<FString>({"Back"}));
	// The sounds come in click order: Accept for Back, then Error for the disabled Apply, which is
	// not in Clicked.
	EXPECT_EQ(TakeSounds(), TArray<FString>({"Accept", "Error"}));
	EXPECT_TRUE(Bar->FindPrompt("Apply")->Glyph->IsDimmed());
}
