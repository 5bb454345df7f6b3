// The category screen's description column in its three forms, the
// "Current" fact of a cut-off value, and the restart notice.

#include "CategoryScreenTestSupport.h"

#include "Components/Image.h"
#include "Components/Panels.h"
#include "Engine/Texture2D.h"
#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "Templates/NorvaSettingsCoreUITemplate.h"
#include "Widgets/NorvaSettingsCoreUIInlineText.h"
#include "Widgets/NorvaSettingsCoreUIPortal.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"
#include "Widgets/Text/SRichTextBlock.h"

using namespace CategoryScreenTesting;
using EForm = ENorvaSettingsCoreUIDetailForm;

// These tests write Traits, Facts and the preview members straight into an open screen, call
// RefreshDescription and read the widgets back. One screen can so be put in any detail form
// without a theme layout that leads to it.
class CategoryScreenDetailTest : public FCategoryScreenTest
{
protected:
	// A null widget counts as not shown, and Hidden counts as shown because it still takes room.
	// EXPECT_FALSE(Shown(...)) therefore passes for a widget that was never made.
	static bool Shown(const UWidget* Widget) { return Widget && Widget->GetVisibility() != ESlateVisibility::Collapsed; }
	static FString LineMarkup(const UTestCategoryScreen* Screen)
	{
		// The markup is compared, not the bare words, so a lead that lost its own style would be
		// noticed. Without a built Slate block the result is empty.
		const TSharedPtr<SRichTextBlock> Block = Screen->DescriptionLine->GetRichTextBlock();
		return Block ? Block->GetText().ToString() : FString();
	}
	static FNorvaSettingsCoreUIDetailFact Fact(const char* Text, bool bLead)
	{
		FNorvaSettingsCoreUIDetailFact Made;
		Made.Text = FText::FromString(Text);
		Made.bLead = bLead;
		return Made;
	}
	/** Seconds of game time, in steps, so that delays and layout both run. */
	void Wait(double Seconds)
	{
		// Wait(0.4) takes eight steps of 0.05, or one more when the sum rounds to just under 0.4.
		for (double Done = 0.0; Done < Seconds; Done += 0.05)
		{
			Loop.Tick(0.05);
		}
	}
};

TEST_F(CategoryScreenDetailTest, EachDetailFormShowsTitleHintAndFactsItsOwnWay)
{
	// With a hint, the strip's line leads with the title and goes on with the hint, and the facts
	// stay in the status box. Without one, the facts become the line's body and the status box is
	// collapsed. The band has a title widget of its own, so its line has no lead. FactWidgets
	// counts children, and a collapsed box can still hold one.
	const struct
	{
		const char* Case;
		EForm Form;
		bool bHint, bDetailFacts;
		bool bTitle, bText, bLine, bStatus;
		const char* Lead;
		const char* Body;
		int32 FactWidgets;
	} Cases[] = {
		{"panel", EForm::Panel, true, true, true, true, false, true, "", "", 2},
		{"strip with a hint", EForm::Strip, true, true, false, false, true, true, "A.0", "About A.0.", 1},
		{"strip without a hint", EForm::Strip, false, true, false, false, true, false, "A.0", "Changed. Costs little.", 1},
		{"band without a hint", EForm::Band, false, true, true, false, true, false, "", "Changed. Costs little.", 1},
		{"band with a hint, no facts line", EForm::Band, true, false, true, false, true, false, "", "About A.0.", 1},
	};
	for (const auto& Case : Cases)
	{
		UTestCategoryScreen* Screen = Make();
		Screen->bNoHints = !Case.bHint;
		// The lead fact is given second on purpose: the expected "Changed. Costs little." holds
		// only if lead facts are sorted to the front.
		Screen->Facts = {Fact("Costs little.", false), Fact("Changed.", true)};
		Open(Screen);
		// The traits are written after Open, since opening fills them from the current layout and
		// would replace earlier values.
		Screen->Traits.DetailForm = Case.Form;
		Screen->Traits.bDetailFacts = Case.bDetailFacts;
		Screen->RefreshDescription();
		// The title's text is set in all three forms, even in the strip, where the widget itself
		// is collapsed.
		EXPECT_EQ(Screen->DescriptionTitle->GetText().ToString(), FString("A.0")) << Case.Case;
		EXPECT_EQ(Shown(Screen->DescriptionTitle), Case.bTitle) << Case.Case;
		EXPECT_EQ(Shown(Screen->DescriptionText), Case.bText) << Case.Case;
		EXPECT_EQ(Shown(Screen->DescriptionLine), Case.bLine) << Case.Case;
		EXPECT_EQ(Shown(Screen->DescriptionStatus), Case.bStatus) << Case.Case;
		EXPECT_EQ(Screen->DescriptionStatus->GetChildrenCount(), Case.FactWidgets) << Case.Case;
		if (Case.bLine)
		{
			EXPECT_EQ(LineMarkup(Screen),
				UNorvaSettingsCoreUIInlineText::MakeInlineMarkup(FText::FromString(Case.Lead), FText::FromString(Case.Body)))
				<< Case.Case;
		}
		Stack->CloseAllScreens();
	}
}

TEST_F(CategoryScreenDetailTest, ADescriptionIsBuiltAfreshAndAMissingPreviewShowsNothing)
{
	UTestCategoryScreen* Screen = Make();
	Screen->Facts = {Fact("Costs little.", false)};
	Open(Screen);
	// Makes sure that there was a fact to lose; otherwise the zero expected below would prove
	// nothing.
	ASSERT_EQ(Screen->CurrentDescription.Facts.Num(), 1);
	Screen->Facts.Reset();
	Screen->RefreshDescription();
	EXPECT_EQ(Screen->CurrentDescription.Facts.Num(), 0) << "no facts of the row before";
	EXPECT_EQ(Screen->DescriptionStatus->GetChildrenCount(), 0);
	EXPECT_FALSE(Shown(Screen->PreviewBox));

	// No row and no valid category: empty texts.
	Screen->FocusedRow.Reset();
	Screen->SelectedCategory = 7;
	Screen->RefreshDescription();
	EXPECT_TRUE(Screen->DescriptionTitle->GetText().IsEmpty());
	EXPECT_FALSE(Shown(Screen->DescriptionText));
}

TEST_F(CategoryScreenDetailTest, StripAndBandHeightsFollowLinesFactsAndTheBandsTitle)
{
	SetLayout("Drawer");
	UTestCategoryScreen* Screen = Open(Make());
	const FNorvaSettingsCoreUIThemeView View = Screen->GetThemeView();
	ASSERT_NE(Screen->Traits.DetailForm, EForm::Panel);
	EXPECT_TRUE(Screen->DetailHeightBox->bOverride_HeightOverride);
	EXPECT_FLOAT_EQ(Screen->DetailHeightBox->HeightOverride, Screen->MeasureDetailHeight(View)) << "the built tree takes the height";

	// Measures without a layout pass and against one fixed theme view, so two results differ only
	// by the form, the line count and the facts flag.
	auto Height = [&](EForm Form, int32 Lines, bool bFacts)
	{
		Screen->Traits.DetailForm = Form;
		Screen->Traits.DetailLines = Lines;
		Screen->Traits.bDetailFacts = bFacts;
		return Screen->MeasureDetailHeight(View);
	};
	const float Line = NorvaSettingsCoreUI::GetLineHeight(View.GetFont(ENorvaSettingsCoreUITextRole::Body), 1.f);
	// A one-line strip is exactly its text line rounded up, with nothing added: a line of 20.4
	// units would give 21.
	EXPECT_FLOAT_EQ(Height(EForm::Strip, 1, false), FMath::CeilToFloat(Line));
	EXPECT_FLOAT_EQ(Height(EForm::Strip, 0, false), Height(EForm::Strip, 1, false)) << "no lines measure as one";
	EXPECT_FLOAT_EQ(Height(EForm::Strip, 0, true), Height(EForm::Strip, 1, true));
	EXPECT_GT(Height(EForm::Strip, 2, false), Height(EForm::Strip, 1, false));
	EXPECT_GT(Height(EForm::Strip, 1, true), Height(EForm::Strip, 1, false)) << "room for the facts line";
	EXPECT_GT(Height(EForm::Band, 1, false), Height(EForm::Strip, 1, false)) << "the band's title line";
	for (const float H : {Height(EForm::Band, 2, true), Height(EForm::Strip, 3, true)})
	{
		// A height equals its own ceiling only when it is a whole number, so this checks that the
		// longer sums are rounded too.
		EXPECT_FLOAT_EQ(H, FMath::CeilToFloat(H));
	}

	// The panel has no height of its own.
	Stack->CloseAllScreens();
	SetLayout("Tabs");
	UTestCategoryScreen* Tabs = Open(Make());
	ASSERT_EQ(Tabs->Traits.DetailForm, EForm::Panel);
	EXPECT_FALSE(Tabs->DetailHeightBox->bOverride_HeightOverride);
}

TEST_F(CategoryScreenDetailTest, APreviewShowsInThePanelOrInItsOwnColumnOnly)
{
	// The preview box shows in the panel form or when there is a preview column, and the column
	// wins: it sits in the detail only for a panel without a column.
	const struct
	{
		EForm Form;
		bool bColumn, bPreview, bInDetail;
	} Cases[] = {
		{EForm::Panel, false, true, true},
		{EForm::Strip, false, false, false},
		{EForm::Band, false, false, false},
		{EForm::Strip, true, true, false},
		{EForm::Panel, true, true, false},
	};
	UTestCategoryScreen* Screen = Make();
	UTexture2D* Picture = UTexture2D::CreateTransient(16, 9);
	// Set before Open, because the list finds out while it is built whether it has a preview, and
	// the template is then asked again with that answer.
	Screen->PreviewObject = Picture;
	Open(Screen);
	EXPECT_TRUE(Screen->bListHasPreview);
	EXPECT_TRUE(Screen->Template->GetContext().bHasPreview) << "the layout was asked again";
	for (const auto& Case : Cases)
	{
		Screen->Traits.DetailForm = Case.Form;
		Screen->Traits.bPreviewColumn = Case.bColumn;
		Screen->RefreshDescription();
		const FString At = FString::FromInt(int32(Case.Form)) + (Case.bColumn ? TEXT(" with column") : TEXT(""));
		// The brush holds the picture in the hidden cases as well; hiding is done through
		// visibility alone.
		EXPECT_EQ(Screen->DescriptionPreview->Brush.GetResourceObject(), Picture) << *At;
		EXPECT_EQ(Shown(Screen->PreviewBox), Case.bPreview) << *At;
		EXPECT_EQ(Shown(Screen->DetailPreviewPortal), Case.bInDetail) << *At;
	}

	// A preview whose package does not exist shows nothing and loads nothing.
	Screen->PreviewPath = "/Game/Missing/Preview.Preview";
	Screen->RefreshDescription();
	EXPECT_EQ(Screen->DescriptionPreview->Brush.GetResourceObject(), nullptr);
	EXPECT_FALSE(Shown(Screen->PreviewBox));
}

TEST_F(CategoryScreenDetailTest, ACutOffValueIsTheFirstFactUntilARecheckFindsItFits)
{
	UTestCategoryScreen* Screen = Make();
	Screen->Values.Add(FName("A.0"), "Ultra quality with every single effect turned on");
	Open(Screen);
	UTestCategoryRow* Row = Screen->Row("A.0");
	ASSERT_TRUE(Row);
	Row->SetValueLayout(false, 120.f);
	// The cut is known only once the value has been arranged in its new width, so the check needs
	// several frames and not just one refresh.
	Wait(0.4);
	ASSERT_FALSE(Screen->ShortenedValueText.IsEmpty()) << "the value is cut in 120 units";
	ASSERT_GE(Screen->CurrentDescription.Facts.Num(), 1);
	EXPECT_EQ(Screen->CurrentDescription.Facts[0].Text.ToString(), FString("Current: Ultra quality with every single effect turned on."));

	// More room, as after a resize, whose layout pass describes the row again before the
	// value is arranged in its new room: the re-check after the layout takes the fact away.
	Row->SetValueLayout(false, 1400.f);
	Screen->RefreshDescription();
	Wait(0.4);
	EXPECT_TRUE(Screen->ShortenedValueText.IsEmpty());
	EXPECT_EQ(Screen->CurrentDescription.Facts.Num(), 0);
}

TEST_F(CategoryScreenDetailTest, TheRestartNoticeIsSpokenOncePerTurnOnAndKeepsItsRoomWhenItMayCome)
{
	UTestCategoryScreen* Screen = Make();
	Screen->bMayNeedRestart = true;
	Open(Screen);
	EXPECT_EQ(Screen->Spoken.Num(), 0);
	// Hidden keeps the widget's space while Collapsed gives it up, so the layout does not jump
	// when the notice appears.
	EXPECT_EQ(Screen->NoticeText->GetVisibility(), ESlateVisibility::Hidden) << "room kept for a notice that may come";

	Screen->bNeedsRestart = true;
	Screen->RefreshAll();
	// The second refresh finds the notice already on and has to stay silent, as speech belongs to
	// the change from off to on.
	Screen->RefreshAll();
	ASSERT_EQ(Screen->Spoken.Num(), 1);
	EXPECT_EQ(Screen->Spoken[0], FString("Restart the game to use all of your changes."));
	EXPECT_EQ(Screen->NoticeText->GetVisibility(), ESlateVisibility::HitTestInvisible);
	EXPECT_EQ(Screen->NoticeIcon->GetVisibility(), ESlateVisibility::HitTestInvisible);

	Screen->bNeedsRestart = false;
	Screen->RefreshAll();
	Screen->bMayNeedRestart = false;
	Screen->RefreshAll();
	EXPECT_EQ(Screen->NoticeText->GetVisibility(), ESlateVisibility::Collapsed);
	// The notice went off in between, so this is a second turn-on and is spoken again, now without
	// bMayNeedRestart announcing it.
	Screen->bNeedsRestart = true;
	Screen->RefreshAll();
	EXPECT_EQ(Screen->Spoken.Num(), 2);
}
