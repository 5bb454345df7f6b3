// The panel screen's layout by area and the choice dialog's one answer.

#include "ProfilesTestFixture.h"

#include "Components/OverlaySlot.h"
#include "Components/SizeBox.h"
#include "Components/TextBlock.h"
#include "Profiles/NorvaSettingsChoiceDialog.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"

namespace
{
FNorvaSettingsDialogChoice Choice(const char* Id, const char* Label,
	ENorvaSettingsCoreUIButtonVariant Variant = ENorvaSettingsCoreUIButtonVariant::Secondary)
{
	FNorvaSettingsDialogChoice Made;
	Made.Id = FName(Id);
	Made.Label = FText::FromString(Label);
	Made.Variant = Variant;
	return Made;
}

// Makes choice dialogs and records each answer they give in Answers. The list is shared by all
// dialogs of a test, so a test that checks several empties it in between.
class FChoiceDialogTest : public FProfilesUITest
{
protected:
	void SetUp() override
	{
		FProfilesUITest::SetUp();
		ASSERT_TRUE(StartUI());
	}
	UNorvaSettingsChoiceDialog* Make(bool bStacked, int32 FocusIndex = 0, int32 Count = 3)
	{
		UNorvaSettingsChoiceDialog* Dialog = Create<UNorvaSettingsChoiceDialog>();
		TArray<FNorvaSettingsDialogChoice> Choices = {Choice("Cancel", "Cancel"), Choice("Discard", "Discard and Switch",
			ENorvaSettingsCoreUIButtonVariant::Danger), Choice("Apply", "Apply and Switch", ENorvaSettingsCoreUIButtonVariant::Primary)};
		// Choices are cut from the end: two leave Cancel and Discard, and zero leaves none. The
		// cancel Id is passed separately below, so it stays known even when no button carries it.
		Choices.SetNum(Count);
		Dialog->SetChoices(FText::FromString("Apply your changes first?"), FText::GetEmpty(), Choices, bStacked, FName("Cancel"), FocusIndex);
		Dialog->OnChoiceMade.AddLambda([this](FName Id) { Answers.Add(Id); });
		return Dialog;
	}
	/** Lays the panel out for an area as the stack would report it. */
	static void Area(UNorvaSettingsPanelScreen* Screen, double X, double Y)
	{
		Screen->AreaSize = FVector2D(X, Y);
		// Setting the size alone changes nothing in the panel. This call makes it compute its
		// limits again.
		Screen->OnAreaChanged();
	}
	TArray<FName> Answers;
};
} // namespace

TEST_F(FChoiceDialogTest, ThePanelTakesItsSizeFromTheArea)
{
	UNorvaSettingsChoiceDialog* Dialog = Make(true);
	Push(Dialog);
	const float Dialog640 = 640.f;
	// Compact: the area less the tiny margins (16 + 16 wide, 12 + 12 high), filling the height.
	Area(Dialog, 690.0, 900.0);
	// 690 less 32 is 658, and 900 less 24 is 876. Equal minimum and maximum heights make the panel
	// fill the area instead of fitting its content.
	EXPECT_FLOAT_EQ(Dialog->GetPanelWidthForArea(), 658.f);
	EXPECT_FLOAT_EQ(Dialog->PanelBox->MaxDesiredHeight, 876.f);
	EXPECT_FLOAT_EQ(Dialog->PanelBox->MinDesiredHeight, 876.f);
	// 1280 x 720 keeps margins of 48: the preferred width fits, up to 672 high.
	Area(Dialog, 1280.0, 720.0);
	EXPECT_FLOAT_EQ(Dialog->GetPanelWidthForArea(), Dialog640);
	EXPECT_FLOAT_EQ(Dialog->PanelBox->MaxDesiredHeight, 672.f);
	// Outside the compact form there is no minimum, so the panel is only as high as its content
	// needs.
	EXPECT_FLOAT_EQ(Dialog->PanelBox->MinDesiredHeight, 0.f);
	// 1000 x 600 keeps margins of 24.
	Area(Dialog, 1000.0, 600.0);
	EXPECT_FLOAT_EQ(Dialog->PanelBox->MaxDesiredHeight, 576.f);
	Area(Dialog, 660.0, 600.0);
	// 660 less the 32 of tiny margins. The preferred 640 would still fit into the area itself, but
	// not with its margins.
	EXPECT_FLOAT_EQ(Dialog->GetPanelWidthForArea(), 628.f) << "compact below 700 wide";
	EXPECT_FLOAT_EQ(Dialog->PanelBox->MinDesiredWidth, 628.f);
}

TEST_F(FChoiceDialogTest, ThePanelSitsHalfwayTowardsTheContentBelow)
{
	UContentRectTestScreen* Below = Create<UContentRectTestScreen>();
	Push(Below);
	UNorvaSettingsChoiceDialog* Dialog = Make(false, 0, 2);
	Push(Dialog);
	Area(Dialog, 1920.0, 1080.0);
	const UOverlaySlot* Slot = Cast<UOverlaySlot>(Dialog->PanelBox->Slot);
	ASSERT_NE(Slot, nullptr);
	// Each side is half the gap between the area and the content below. The numbers fit content
	// from (400, 100) to (1800, 1000) in 1920 by 1080: 400 gives 200 on the left, and 80 gives 40
	// at the bottom.
	EXPECT_EQ(Slot->Padding, FMargin(200.f, 50.f, 60.f, 40.f));
	EXPECT_LE(Dialog->PanelBox->MaxDesiredWidth, 1352.f);

	Below->Rect = FSlateRect(400.f, 100.f, 900.f, 1000.f);
	Area(Dialog, 1920.0, 1080.0);
	// The content is now 900 - 400 = 500 wide, which leaves 452. That is below the preferred
	// width, so the content decides.
	EXPECT_FLOAT_EQ(Dialog->PanelBox->MaxDesiredWidth, 452.f) << "never wider than the content below less 48";
}

TEST_F(FChoiceDialogTest, ButtonsFollowTheLayoutAndTheMessageCollapsesWhenEmpty)
{
	UNorvaSettingsChoiceDialog* Row = Make(false);
	EXPECT_TRUE(Row->UsesWidePanel());
	// Compare the stacked dialog below, which keeps 640 with the same three choices: the row is
	// what widens the panel.
	EXPECT_GE(Row->GetPanelWidth(Row->GetThemeView()), 720.f) << "three choices in a row make the panel wide";
	EXPECT_EQ(Row->ButtonRow->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
	EXPECT_EQ(Row->ButtonColumn->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(Row->ButtonRow->GetChildrenCount(), 3);
	EXPECT_EQ(Row->MessageText->GetVisibility(), ESlateVisibility::Collapsed);
	Push(Row);
	Area(Row, 1920.0, 1080.0);
	// The three buttons share one line.
	const float Top = Row->Buttons[0]->GetCachedGeometry().GetAbsolutePosition().Y;
	for (UNorvaSettingsCoreUIButton* Button : Row->Buttons)
	{
		EXPECT_FLOAT_EQ(Button->GetCachedGeometry().GetAbsolutePosition().Y, Top);
	}

	UNorvaSettingsChoiceDialog* Stacked = Make(true);
	EXPECT_FALSE(Stacked->UsesWidePanel());
	EXPECT_FLOAT_EQ(Stacked->GetPanelWidth(Stacked->GetThemeView()), 640.f);
	EXPECT_EQ(Stacked->ButtonColumn->GetChildrenCount(), 3);
	EXPECT_EQ(Stacked->ButtonRow->GetVisibility(), ESlateVisibility::Collapsed);
	// New texts must also update the visibility, since the message was collapsed while it was
	// empty.
	Stacked->SetTexts(FText::FromString("Title"), FText::FromString("Something to read."));
	EXPECT_EQ(Stacked->MessageText->GetVisibility(), ESlateVisibility::HitTestInvisible);
}

TEST_F(FChoiceDialogTest, FocusIndexIsClampedIntoTheButtons)
{
	// With two buttons, 5 becomes 1 and -3 becomes 0. Without buttons the index must be 0 and not
	// -1, and no button may be looked up.
	UNorvaSettingsChoiceDialog* Past = Make(true, 5, 2);
	EXPECT_EQ(Past->GetFocusTarget(), Past->Buttons[1]);
	UNorvaSettingsChoiceDialog* Negative = Make(true, -3, 2);
	EXPECT_EQ(Negative->GetFocusTarget(), Negative->Buttons[0]);
	UNorvaSettingsChoiceDialog* Empty = Make(true, 2, 0);
	EXPECT_EQ(Empty->FocusIndex, 0);
	EXPECT_EQ(Empty->GetFocusTarget(), Empty) << "no buttons: the screen itself";
}

TEST_F(FChoiceDialogTest, TheDialogAnswersExactlyOnceWhicheverWayItIsLeft)
{
	// A click answers with the button's Id and closes the dialog; later clicks, Back and closes do nothing.
	UNorvaSettingsChoiceDialog* Clicked = Make(false);
	Push(Clicked);
	Clicked->Buttons[2]->Activate();
	// The dialog has already answered Apply, so this second press must add nothing to Answers.
	Clicked->Buttons[1]->Activate();
	// Lets the dialog's deferred work run before Back is tried on it.
	Later();
	const int32 BackBefore = Played(ENorvaSettingsCoreUISoundRole::Back);
	// Back counts as handled even now, so it does not pass on to whatever lies below.
	EXPECT_TRUE(Clicked->HandleBack());
	EXPECT_EQ(Played(ENorvaSettingsCoreUISoundRole::Back), BackBefore + 1) << "Back on an answered dialog only sounds";
	EXPECT_EQ(Answers, TArray<FName>({FName("Apply")}));
	EXPECT_EQ(Stack()->GetScreenCount(), 0);

	// Back answers the cancel choice.
	Answers.Empty();
	UNorvaSettingsChoiceDialog* Backed = Make(true);
	Push(Backed);
	EXPECT_TRUE(Backed->HandleBack());
	// The Cancel button has the same Id that Back just answered, so a second answer would show up
	// as a second entry.
	Backed->Buttons[0]->Activate();
	EXPECT_EQ(Answers, TArray<FName>({FName("Cancel")}));

	// Closed from outside: the cancel choice, once.
	Answers.Empty();
	UNorvaSettingsChoiceDialog* Closed = Make(true);
	Push(Closed);
	Stack()->CloseAllScreens();
	// Closing has already answered with the cancel choice, so a direct answer that comes later is
	// dropped.
	Closed->Answer(FName("Discard"));
	EXPECT_EQ(Answers, TArray<FName>({FName("Cancel")}));

	// Without choices Back is the only answer.
	Answers.Empty();
	UNorvaSettingsChoiceDialog* Empty = Make(true, 0, 0);
	Push(Empty);
	// The answer comes from the cancel Id given to SetChoices, as there is no button to take it
	// from.
	Empty->HandleBack();
	EXPECT_EQ(Answers, TArray<FName>({FName("Cancel")}));
}

TEST_F(FChoiceDialogTest, TheFocusedButtonSaysItsPlace)
{
	UNorvaSettingsChoiceDialog* Dialog = Make(true, 1);
	Push(Dialog);
	FNorvaSettingsCoreUINarrationItem Item;
	ASSERT_TRUE(Dialog->DescribeFocus(Item));
	EXPECT_EQ(Item.Name.ToString(), "Discard and Switch");
	EXPECT_EQ(Item.Role, ENorvaSettingsCoreUINarrationRole::Button);
	// Positions are spoken from 1, so focus index 1 is the second of three.
	EXPECT_EQ(Item.PositionIndex, 2);
	EXPECT_EQ(Item.PositionCount, 3);
	// A result of 0 means that the screen title begins with the question. More text may follow it.
	EXPECT_EQ(Dialog->GetScreenTitle().ToString().Find("Apply your changes first?", ESearchCase::CaseSensitive), 0);
}
