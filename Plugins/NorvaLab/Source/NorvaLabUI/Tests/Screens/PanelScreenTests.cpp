// The panel screen base: its spacing and card height follow the area, the
// title is fitted into two lines, title actions sit beside or under the
// title, and each show rebuilds the prompts (Back last) without building
// the content or binding the prompt bar again.

#include "Components/Border.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBoxSlot.h"
#include "Menus/MenuTestFixture.h"
#include "NorvaLabTextFitting.h"
#include "Screens/PanelTestTypes.h"
#include "SlateCairoRenderer.h"
#include "Widgets/NorvaSettingsCoreUIPromptBar.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

namespace
{
// Puts a drawing renderer under the menu fixture, because the title tests depend on real text
// widths. Each test pushes its own panel onto a stack that SetUp() has emptied, then changes the
// panel's fields and has it refresh.
class FPanelScreenTest : public FMenuTest
{
protected:
	void SetUp() override
	{
		FMenuTest::SetUp();
		Renderer = FSlateCairoRenderer::Create();
		ASSERT_TRUE(Renderer) << "the Roboto font files (fonts-roboto) are missing";
		// The renderer is in place before Start(), so the first frames of the UI already run with
		// it.
		FSlateApplication::Get().SetRenderer(Renderer);
		ASSERT_TRUE(Start());
		Frames(2);
		// Whatever screens Start() brought up are closed, so a test's panel does not lie over
		// them.
		Stack()->CloseAllScreens();
	}
	void TearDown() override
	{
		// The reverse of SetUp(): the base fixture comes down first, and this fixture lets go of
		// the renderer only afterwards.
		FMenuTest::TearDown();
		Renderer.reset();
	}

	// Returns null when the push fails. The EXPECT only records the failure and does not stop the
	// test, so callers assert the result before using it.
	UPanelTestScreen* Push()
	{
		UPanelTestScreen* Screen = Cast<UPanelTestScreen>(Stack()->PushScreen(UPanelTestScreen::StaticClass()));
		EXPECT_TRUE(Screen);
		return Screen;
	}
	// Sets the area by hand and tells the screen, without waiting for a layout pass. A height of 0
	// makes the width 0 too, which gives the case of an area that is not known yet.
	static void SetArea(UPanelTestScreen* Screen, double Height)
	{
		Screen->AreaSize = FVector2D(Height > 0.0 ? 1280.0 : 0.0, Height);
		Screen->OnAreaChanged();
	}
	// A widget outside a vertical box gives -1, which matches none of the expected gaps, so a
	// wrong slot type fails the comparison instead of crashing.
	static float TopPadding(const UWidget* Widget)
	{
		const UVerticalBoxSlot* Slot = Cast<UVerticalBoxSlot>(Widget->Slot);
		return Slot ? Slot->Padding.Top : -1.f;
	}
	// Measures with the title's own font and case transform; with others the width would differ
	// from that of the drawn title, and the limits worked out from it would be wrong.
	static float TitleWidth(const UPanelTestScreen* Screen, const FString& Text)
	{
		return NorvaSettingsCoreUI::MeasureTextWidth(FText::FromString(Text), Screen->GetTitle()->Font, Screen->GetTitle()->TextTransformPolicy);
	}

	TSharedPtr<FSlateCairoRenderer> Renderer;
};
} // namespace

TEST_F(FPanelScreenTest, SpacingAndCardHeightFollowTheArea)
{
	UPanelTestScreen* Screen = Push();
	ASSERT_TRUE(Screen && Screen->bTreeBuilt);
	const FNorvaSettingsCoreUIThemeView View = Screen->GetThemeView();
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	struct FCase
	{
		double Area;
		float Padding;
		float Gap;
		bool bLimit;
		float MaxHeight;
	};
	// 799 and 800 stand on either side of the switch from tight to roomy spacing. An area of 0
	// takes the roomy spacing but sets no height limit. At 10 the two gaps would take more than
	// the whole area, so the limit stops at 0.
	const FCase Cases[] = {
		{0.0, 40.f * D, Sizes.Space5 * D, false, 0.f},
		{799.0, Sizes.Space4 * D, Sizes.Space3 * D, true, 799.f - 2.f * Sizes.Space3 * D},
		{800.0, 40.f * D, Sizes.Space5 * D, true, 800.f - 2.f * Sizes.Space5 * D},
		{10.0, Sizes.Space4 * D, Sizes.Space3 * D, true, 0.f},
	};
	for (const FCase& Case : Cases)
	{
		SetArea(Screen, Case.Area);
		EXPECT_FLOAT_EQ(Screen->GetCard()->Padding.Left, Case.Padding) << "area " << Case.Area;
		EXPECT_FLOAT_EQ(Screen->GetCard()->Padding.Bottom, Case.Padding) << "area " << Case.Area;
		EXPECT_FLOAT_EQ(TopPadding(Screen->GetContent()), Case.Gap) << "area " << Case.Area;
		EXPECT_FLOAT_EQ(TopPadding(Screen->GetPromptBar()), Case.Gap) << "area " << Case.Area;
		const USizeBox* CardBox = Screen->Named(TEXT("CardBox"));
		ASSERT_TRUE(CardBox);
		EXPECT_FLOAT_EQ(CardBox->WidthOverride, 880.f) << "the panel width is not scaled";
		EXPECT_EQ(CardBox->bOverride_MaxDesiredHeight, Case.bLimit) << "area " << Case.Area;
		if (Case.bLimit)
		{
			EXPECT_FLOAT_EQ(CardBox->MaxDesiredHeight, Case.MaxHeight) << "area " << Case.Area << ": never negative";
		}
	}
}

TEST_F(FPanelScreenTest, ALongTitleIsCutToTwoLinesAndAFittingOneKeepsItsText)
{
	UPanelTestScreen* Screen = Push();
	ASSERT_TRUE(Screen);
	// The panel width less the roomy padding of 40 on both sides; at a density of 1 that is 880 -
	// 80 = 800.
	const float Inner = 880.f - 2.f * 40.f * Screen->GetThemeView().DensityScale;
	const FNorvaLabMeasure Measure = [Screen](const FString& Line) { return TitleWidth(Screen, Line); };

	// The title grows until it needs three lines, so it is too long whatever the font's metrics
	// are; a fixed string might fit after a font change.
	FString Long;
	while (NorvaLabUI::WrapWords(Long, Inner, Measure).Num() < 3)
	{
		Long += TEXT("Layout and Theme of Every Screen ");
	}
	Screen->Title = FText::FromString(Long.TrimEnd());
	Screen->RefreshTheme();
	const FString Shown = Screen->GetTitle()->GetText().ToString();
	EXPECT_TRUE(Shown.EndsWith(TEXT("\u2026"))) << Shown;
	// The ellipsis counts towards the width, so the shortened text is wrapped again to prove that
	// it still takes two lines with it.
	EXPECT_EQ(NorvaLabUI::WrapWords(Shown, Inner, Measure).Num(), 2) << Shown;
	EXPECT_FLOAT_EQ(Screen->GetTitle()->WrapTextAt, Inner);

	const FText Fits = NSLOCTEXT("PanelScreenTests", "Fits", "Layout and Theme");
	Screen->Title = Fits;
	Screen->RefreshTheme();
	// IdenticalTo() compares the identity of the texts, not their letters. A text rebuilt from the
	// string would look the same but would no longer follow a change of language.
	EXPECT_TRUE(Screen->GetTitle()->GetText().IdenticalTo(Fits)) << "the localised text itself, not a copy of its string";
}

TEST_F(FPanelScreenTest, TitleActionsGoUnderTheTitleOnlyWhenTheyDoNotFitBeside)
{
	UPanelTestScreen* Screen = Push();
	ASSERT_TRUE(Screen);
	const FNorvaSettingsCoreUIThemeView View = Screen->GetThemeView();
	const float D = View.DensityScale;
	const float Inner = 880.f - 2.f * 40.f * D;
	const float Spacing = View.GetSizes().Space4 * D;
	// What the title and the spacing leave for the actions. With an inner width of 800, a title of
	// 200 and a spacing of 16, say, it would be 584.
	const float Room = Inner - TitleWidth(Screen, Screen->Title.ToString()) - Spacing;
	struct FCase
	{
		float Actions;
		bool bUnder;
		float BesidePadding;
	};
	// Half a unit too much is still accepted beside the title, a whole unit is not. No actions
	// means no spacing either. The last case follows the one that moved the actions under the
	// title, so it also proves that they come back.
	const FCase Cases[] = {
		{0.f, false, 0.f},
		{Room + 0.5f, false, Spacing},
		{Room + 1.f, true, 0.f},
		{Room - 100.f, false, Spacing},
	};
	for (const FCase& Case : Cases)
	{
		Screen->ActionsWidth = Case.Actions;
		Screen->RefreshTheme();
		EXPECT_EQ(Screen->AreTitleActionsUnder(), Case.bUnder) << "actions " << Case.Actions;
		const USizeBox* Under = Screen->Named(TEXT("TitleActionsUnder"));
		const USizeBox* Beside = Screen->Named(TEXT("TitleActionsBeside"));
		ASSERT_TRUE(Under && Beside);
		// There is one actions box, and it moves between two holders. The holder not in use must
		// be empty, since a widget can have only one parent.
		EXPECT_EQ((Case.bUnder ? Under : Beside)->GetContent(), Screen->GetTitleActions()) << "actions " << Case.Actions;
		EXPECT_EQ((Case.bUnder ? Beside : Under)->GetContent(), nullptr) << "actions " << Case.Actions;
		// Collapsed takes no room in the layout, so an unused holder leaves no gap under the
		// title.
		EXPECT_EQ(Under->GetVisibility(), Case.bUnder ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed);
		EXPECT_FLOAT_EQ(Cast<UHorizontalBoxSlot>(Beside->Slot)->Padding.Left, Case.BesidePadding) << "actions " << Case.Actions;
		EXPECT_FLOAT_EQ(Cast<UVerticalBoxSlot>(Under->Slot)->Padding.Top, View.GetSizes().Space2 * D);
	}
}

TEST_F(FPanelScreenTest, EachShowRebuildsThePromptsWithBackLastAndNothingElse)
{
	UPanelTestScreen* Screen = Push();
	ASSERT_TRUE(Screen);
	EXPECT_EQ(Screen->GetTitle()->GetText().ToString(), "Players");
	// Covering the panel with another screen and closing that one again gives the panel its second
	// show, which the checks below rely on.
	ASSERT_TRUE(Stack()->PushScreen(UMenuTestScreen::StaticClass()));
	Stack()->CloseScreen(Stack()->GetTopScreen());
	ASSERT_EQ(Stack()->GetTopScreen(), Screen);

	EXPECT_EQ(Screen->Builds, 1) << "the content is built once";
	const TArray<FNorvaSettingsCoreUIPromptEntry>& Prompts = Screen->GetPromptBar()->GetEntries();
	ASSERT_EQ(Prompts.Num(), 2);
	EXPECT_EQ(Prompts[0].Id, FName("Reset"));
	EXPECT_EQ(Prompts[1].Id, FName("Back"));
	// The key is asked of the engine because the gamepad's accept and back buttons can be swapped
	// by platform.
	EXPECT_EQ(Prompts[1].GamepadKey, EKeys::GetGamepadBackKey());
	EXPECT_EQ(Prompts[1].KeyboardKey, EKeys::Escape);
	EXPECT_EQ(Prompts[1].Label.ToString(), "Back");

	// Had the second show bound the prompt bar again, this one click would be recorded twice.
	Screen->GetPromptBar()->OnPromptClickedNative.Broadcast(FName("Reset"));
	EXPECT_EQ(Screen->Clicked, TArray<FName>({"Reset"})) << "one handler after two shows";
	Screen->GetPromptBar()->OnPromptClickedNative.Broadcast(FName("Back"));
	EXPECT_TRUE(Screen->bClosed) << "Back on the prompt goes back like the Back key";
	// Still only the Reset click: Back is dealt with by the base and does not reach
	// HandlePanelPrompt().
	EXPECT_EQ(Screen->Clicked.Num(), 1);
}
