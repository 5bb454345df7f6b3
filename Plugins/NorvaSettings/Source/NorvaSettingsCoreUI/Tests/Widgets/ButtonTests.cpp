// The themed button: linked navigation along a column with and without
// wrapping, one activation path that a disabled or busy button refuses with
// the Error sound, focus that sounds only when the player moved it, key
// repeats, the square size, and the colours of the variants.

#include "Widgets/ControlTestSupport.h"
#include "Widgets/ControlTestTypes.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Border.h"
#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "NorvaSettingsCoreUITweens.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIFocusFrame.h"
#include "Widgets/NorvaSettingsCoreUISpinner.h"

namespace
{
using namespace ControlTesting;

// Adds a labelled button and a linked, visible column of three to the control fixture, the two
// starting points for most tests below.
class FButtonTest : public FControlTest
{
protected:
	UNorvaSettingsCoreUIButton* Button(const char* Label)
	{
		UNorvaSettingsCoreUIButton* Made = Create<UNorvaSettingsCoreUIButton>();
		Made->SetLabel(FText::FromString(Label));
		return Made;
	}
	TArray<UNorvaSettingsCoreUIButton*> LinkedColumn()
	{
		// The null entry stands for a button a caller does not have. Linking must bridge it, so
		// Keep and Revert become neighbours, and the returned count covers only the real buttons.
		TArray<UNorvaSettingsCoreUIButton*> Buttons = {Button("Keep"), nullptr, Button("Revert"), Button("Cancel")};
		EXPECT_EQ(UNorvaSettingsCoreUIButton::LinkNavigation(Buttons, 1), 3) << "nulls are skipped";
		// Linking is done by now, so taking the null out only makes the indices 0 to 2 match the
		// order on screen.
		Buttons.RemoveAt(1);
		ShowColumn({Buttons[0], Buttons[1], Buttons[2]});
		return Buttons;
	}
};
} // namespace

TEST_F(FButtonTest, ADesignedLayoutsNamedPartsAreTheButtonsOwn)
{
	UUserWidget::SetDesignerTreeForClass(UTestDesignedButton::StaticClass(), [](UWidgetTree& Tree) {
		// The widget names are what ties a designed layout to the button: the parts called
		// Background and LabelText are picked up as its own.
		UBorder* Background = Tree.ConstructWidget<UBorder>(UBorder::StaticClass(), FName("Background"));
		Tree.RootWidget = Background;
		Background->SetContent(Tree.ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("LabelText")));
	});
	UTestDesignedButton* Designed = Create<UTestDesignedButton>();
	// The designed tree is stored for the class and not for one instance, so it is removed as soon
	// as the button exists; otherwise later buttons of this class would get it too.
	UUserWidget::SetDesignerTreeForClass(UTestDesignedButton::StaticClass(), nullptr);
	ASSERT_FALSE(Designed->bTreeBuilt) << "the designed layout stands";
	const UTextBlock* Label = Cast<UTextBlock>(Designed->WidgetTree->FindWidget(FName("LabelText")));
	ASSERT_NE(Label, nullptr);
	Designed->SetLabel(FText::FromString("Apply"));
	// Reads the text from the widget found in the tree, which shows that SetLabel writes to the
	// designed part and not to one the button made itself.
	EXPECT_EQ(Label->GetText().ToString(), "Apply");
	EXPECT_EQ(Designed->Background, Designed->GetRootWidget());
	EXPECT_EQ(Designed->IconImage, nullptr) << "a part the layout lacks stays empty";
}

TEST_F(FButtonTest, LinkedColumnNavigatesUpAndDownAndWrapsOnlyWhenTheThemeSays)
{
	const TArray<UNorvaSettingsCoreUIButton*> Buttons = LinkedColumn();
	// The middle button shows the whole linkage: its neighbours on both sides, and the two ends
	// that wrapping jumps to.
	EXPECT_EQ(Buttons[1]->PreviousButton.Get(), Buttons[0]);
	EXPECT_EQ(Buttons[1]->NextButton.Get(), Buttons[2]);
	EXPECT_EQ(Buttons[1]->FirstButton.Get(), Buttons[0]);
	EXPECT_EQ(Buttons[1]->LastButton.Get(), Buttons[2]);
	for (const bool bWrap : {true, false})
	{
		SCOPED_TRACE(bWrap ? "wrap on" : "wrap off");
		// The buttons are linked once and not again between the two passes, so the same links must
		// serve both settings and the theme's flag decides at the moment of navigation.
		Asset->Behaviour.bWrapNavigation = bWrap;
		Buttons[0]->FocusForPlayer();
		Key(EKeys::Down);
		EXPECT_EQ(Focused(), Buttons[1]->GetCachedWidget());
		Key(EKeys::Down);
		EXPECT_EQ(Focused(), Buttons[2]->GetCachedWidget());
		Key(EKeys::Down);
		// With wrapping off, focus stays on the last button instead of being lost or leaving the
		// column.
		EXPECT_EQ(Focused(), (bWrap ? Buttons[0] : Buttons[2])->GetCachedWidget()) << "past the last";
		Buttons[0]->FocusForPlayer();
		Key(EKeys::Up);
		EXPECT_EQ(Focused(), (bWrap ? Buttons[2] : Buttons[0])->GetCachedWidget()) << "before the first";
		for (const FKey& Across : {EKeys::Left, EKeys::Right})
		{
			Buttons[1]->FocusForPlayer();
			Key(Across);
			EXPECT_EQ(Focused(), Buttons[1]->GetCachedWidget()) << "across the column navigation stops";
		}
	}
}

TEST_F(FButtonTest, AcceptOnADisabledOrBusyButtonPlaysErrorAndFiresNothing)
{
	UNorvaSettingsCoreUIButton* Apply = Button("Apply");
	ShowColumn({Apply});
	TArray<FString> Log;
	Apply->OnClickedNative.AddLambda([&Log] { Log.Add("Clicked"); });
	Apply->FocusForPlayer();
	// Showing and focusing the button may already have played sounds; taking them here empties the
	// record, so each later check sees only its own key press.
	TakeSounds();

	struct FCase
	{
		const char* Name;
		bool bEnabled, bBusy;
	};
	for (const FCase& Case : {FCase{"disabled", false, false}, FCase{"busy", true, true}, FCase{"disabled and busy", false, true}})
	{
		SCOPED_TRACE(Case.Name);
		Apply->SetButtonEnabled(Case.bEnabled);
		Apply->SetBusy(Case.bBusy);
		// The key counts as handled even though the button refuses it, so Enter does not travel on
		// to a parent that might act on it.
		EXPECT_TRUE(Key(EKeys::Enter));
		EXPECT_EQ(TakeSounds(), TArray<FString>({"Error"}));
		EXPECT_TRUE(Log.IsEmpty());
	}
	// Both flags are undone before the accepted press, because either one alone is enough to
	// refuse, as the first two cases show.
	Apply->SetButtonEnabled(true);
	Apply->SetBusy(false);
	Key(EKeys::Enter);
	EXPECT_EQ(TakeSounds(), TArray<FString>({"Accept"}));
	EXPECT_EQ(Log.Num(), 1);
	// The second argument marks the key event as a repeat, such as a held Enter sends.
	Key(EKeys::Enter, true);
	EXPECT_EQ(Log.Num(), 1) << "a held key that repeats does not activate again";
}

TEST_F(FButtonTest, FocusByCodeIsSilentButTheFocusEventStillFires)
{
	const TArray<UNorvaSettingsCoreUIButton*> Buttons = LinkedColumn();
	int32 Focusings = 0;
	Buttons[1]->OnFocusedNative.AddLambda([&Focusings] { ++Focusings; });
	TakeSounds();
	// The cause tells the button who moved focus. SetDirectly means code did, so the frame is
	// shown and the event fires but the Navigate sound is left out.
	Buttons[1]->FocusForPlayer(nullptr, EFocusCause::SetDirectly);
	EXPECT_TRUE(Buttons[1]->bHasFocus);
	EXPECT_TRUE(Buttons[1]->FocusFrame->IsFocusShown());
	EXPECT_EQ(Focusings, 1);
	EXPECT_TRUE(TakeSounds().IsEmpty());

	Key(EKeys::Down);
	EXPECT_FALSE(Buttons[1]->bHasFocus);
	EXPECT_FALSE(Buttons[1]->FocusFrame->IsFocusShown());
	// One button loses focus and another gains it, yet only one sound is expected: losing focus is
	// silent.
	EXPECT_EQ(TakeSounds(), TArray<FString>({"Navigate"})) << "the player moved focus";
	Key(EKeys::Up);
	EXPECT_EQ(Focusings, 2);
	EXPECT_EQ(TakeSounds(), TArray<FString>({"Navigate"}));
}

TEST_F(FButtonTest, ASquareButtonIsExactlyItsSizeTimesDensityWithoutPaddingOrIconGap)
{
	Theme->SetDensity(ENorvaSettingsCoreUIDensity::Large);
	UNorvaSettingsCoreUIButton* Close = Create<UNorvaSettingsCoreUIButton>();
	Close->SetIcon(ENorvaSettingsCoreUIIcon::Close);
	Close->SetSquareSize(40.f);
	UNorvaSettingsCoreUIButton* Normal = Button("Apply");
	Normal->SetIcon(ENorvaSettingsCoreUIIcon::Check);
	ShowColumn({Close, Normal});
	// Large density multiplies by 1.3, so a square size of 40 gives 40 * 1.3 = 52 on both axes.
	// Padding or an icon gap would push the button past that.
	EXPECT_NEAR(Close->GetCachedGeometry().GetLocalSize().X, 52.0, 1e-3);
	EXPECT_NEAR(Close->GetCachedGeometry().GetLocalSize().Y, 52.0, 1e-3);
	EXPECT_EQ(Close->Background->Padding, FMargin(0.f));
	EXPECT_EQ(Cast<UHorizontalBoxSlot>(Close->IconImage->Slot)->Padding, FMargin(0.f));
	// The normal button keeps its spacing, scaled by the same 1.3: padding 24 becomes 31.2, the
	// icon gap 8 becomes 10.4, and the minimum size of 120 by 48 becomes 156 by 62.4.
	EXPECT_EQ(Normal->Background->Padding, FMargin(24.f * 1.3f, 0.f));
	EXPECT_NEAR(Cast<UHorizontalBoxSlot>(Normal->IconImage->Slot)->Padding.Right, 8.0 * 1.3, 1e-4);
	EXPECT_GE(Normal->GetCachedGeometry().GetLocalSize().X, 120.0 * 1.3 - 1e-3);
	EXPECT_GE(Normal->GetCachedGeometry().GetLocalSize().Y, 48.0 * 1.3 - 1e-3);

	// A negative size is stored as 0.
	Close->SetSquareSize(-5.f);
	EXPECT_EQ(Close->SquareSize, 0.f);
}

TEST_F(FButtonTest, VariantsFillAndWriteInTheirRoles)
{
	using ERole = ENorvaSettingsCoreUIColorRole;
	UNorvaSettingsCoreUIButton* Primary = Button("Apply");
	Primary->SetVariant(ENorvaSettingsCoreUIButtonVariant::Primary);
	UNorvaSettingsCoreUIButton* Quiet = Button("Later");
	Quiet->SetVariant(ENorvaSettingsCoreUIButtonVariant::Quiet);
	ShowColumn({Primary, Quiet});
	// Colours are compared with the view's roles and not with fixed values, so the test holds when
	// the preset's colours change.
	const FNorvaSettingsCoreUIThemeView View = Primary->GetThemeView();
	const auto FillOf = [](UNorvaSettingsCoreUIButton* B) { return B->Background->Background.TintColor.GetSpecifiedColor(); };

	Primary->FocusForPlayer();
	EXPECT_EQ(FillOf(Primary), View.GetColor(ERole::Accent)) << "a focused Primary keeps its fill; the ring shows focus";
	EXPECT_EQ(Primary->FocusFrame->Gap, 2.f);

	// The Primary button was checked under the asset's earlier focus style; from here a focused
	// button is filled, and its text must change to the role that reads on the accent colour.
	Asset->Shape.FocusStyle = ENorvaSettingsCoreUIFocusStyle::Fill;
	Quiet->FocusForPlayer();
	EXPECT_EQ(FillOf(Quiet), View.GetColor(ERole::Accent));
	EXPECT_EQ(Quiet->LabelText->ColorAndOpacity.GetSpecifiedColor(), View.GetColor(ERole::OnAccent));
	Theme->SetHighContrast(true);
	// The view is fetched again because switching to high contrast changes the colours behind the
	// roles. The Fill style is still set in the asset, so this also shows that high contrast
	// overrides it.
	const FNorvaSettingsCoreUIThemeView Contrast = Quiet->GetThemeView();
	EXPECT_EQ(FillOf(Quiet), Contrast.GetColor(ERole::FocusFill)) << "high contrast focuses with a ring";
	EXPECT_EQ(Quiet->LabelText->ColorAndOpacity.GetSpecifiedColor(), Contrast.GetColor(ERole::Text));

	Quiet->SetBusy(true);
	EXPECT_EQ(Quiet->LabelText->GetText().ToString(), "Working");
	// HitTestInvisible draws the spinner but lets the pointer pass through it to the button.
	EXPECT_EQ(Quiet->BusySpinner->GetVisibility(), ESlateVisibility::HitTestInvisible);
}

TEST_F(FButtonTest, APressShrinksTheButtonALittleAndReducedMotionKeepsItsSize)
{
	UNorvaSettingsCoreUIButton* Apply = Button("Apply");
	ShowColumn({Apply});
	// The centre in absolute coordinates, taken once before the press scales the button; press and
	// release use the same point.
	const FVector2D At = Apply->GetCachedGeometry().GetAbsolutePositionAtCoordinates(FVector2D(0.5, 0.5));
	int32 Clicks = 0;
	Apply->OnClickedNative.AddLambda([&Clicks] { ++Clicks; });

	WidgetTesting::Press(At);
	EXPECT_TRUE(Apply->bPressed);
	// One step of a full second is far longer than the press animation, so the scale is read at
	// its end value.
	FNorvaSettingsCoreUITweens::Get().Tick(1.f);
	EXPECT_FLOAT_EQ(float(Apply->RenderTransform.Scale.X), 0.98f);
	WidgetTesting::Release(At);
	FNorvaSettingsCoreUITweens::Get().Tick(1.f);
	EXPECT_FLOAT_EQ(float(Apply->RenderTransform.Scale.X), 1.f);
	EXPECT_EQ(Clicks, 1);
	EXPECT_EQ(Focused(), Apply->GetCachedWidget()) << "a click focuses the button";

	ThemeTesting::Preference(TEXT("norva.ui.motion")).Set(TEXT("0"), ECVF_SetByConsole);
	WidgetTesting::Press(At);
	// A movement without motion jumps to its end, which would leave the button at 0.98. A scale of
	// 1 therefore means that the press starts no shrinking at all.
	EXPECT_FLOAT_EQ(float(Apply->RenderTransform.Scale.X), 1.f) << "no motion, no shrinking";
	EXPECT_EQ(FNorvaSettingsCoreUITweens::Find(Apply, FName("RenderScale")), INDEX_NONE);
	// Ends the press so that neither the button nor the pointer stays held for the next test.
	WidgetTesting::Release(At);
}

TEST_F(FButtonTest, NarrationNamesTheButtonAndSaysWhenItIsUnavailable)
{
	UNorvaSettingsCoreUIButton* Apply = Button("Apply");
	FNorvaSettingsCoreUINarrationItem Item;
	Apply->DescribeForNarration(Item);
	EXPECT_EQ(Item.Name.ToString(), "Apply");
	EXPECT_EQ(Item.Role, ENorvaSettingsCoreUINarrationRole::Button);
	EXPECT_TRUE(Item.States.IsEmpty());

	UNorvaSettingsCoreUIButton* Close = Create<UNorvaSettingsCoreUIButton>();
	Close->NarrationLabel = FText::FromString("Close");
	Close->SetButtonEnabled(false);
	FNorvaSettingsCoreUINarrationItem Disabled;
	Close->DescribeForNarration(Disabled);
	EXPECT_EQ(Disabled.Name.ToString(), "Close") << "an icon-only button speaks its narration label";
	// Stops the test here when the count is wrong, because the next check reads the first entry.
	ASSERT_EQ(Disabled.States.Num(), 1);
	EXPECT_EQ(Disabled.States[0].ToString(), "unavailable");
}
