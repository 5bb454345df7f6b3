// The stepper row's clamped stepping and its options, the menu row's entry
// and activation, and what the menu gradient paints.

#include "Blueprint/UserWidget.h"
#include "Components/SizeBox.h"
#include "Components/TextBlock.h"
#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "Menus/NorvaLabMenuGradient.h"
#include "Menus/NorvaLabMenuRow.h"
#include "Menus/NorvaLabMenuTypes.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "Widgets/WidgetTestSupport.h"

namespace
{
using ERole = ENorvaSettingsCoreUIColorRole;

// Checks the stepper row, the menu row and the menu gradient as single widgets, without any menu
// around them. The rows are created on the loop's game instance and driven by direct calls, and
// the tests then read their fields, texts and callbacks. The gradient is shown in a window of a
// given size, and the elements Slate recorded for it are compared with the expected bands.
TArray<FText> Texts(std::initializer_list<const char*> Strings)
{
	TArray<FText> Made;
	for (const char* String : Strings)
	{
		Made.Add(FText::FromString(String));
	}
	return Made;
}

class FMenuRowTest : public WidgetTesting::FWidgetTest
{
protected:
	template <class T>
	T* NewWidget()
	{
		// The widget is owned by the game instance and is not put on any screen, so Held has to
		// keep it from garbage collection until the fixture lets go.
		T* Made = CreateWidget<T>(Loop.GetGameInstance());
		Held.Add(TStrongObjectPtr<UObject>(Made));
		return Made;
	}
	UNorvaLabStepperRow* NewStepper(int32& Changes)
	{
		UNorvaLabStepperRow* Row = NewWidget<UNorvaLabStepperRow>();
		// The counter is captured by reference, so the caller's variable must live for as long as
		// the row can still report changes.
		Row->OnValueChangedNative.AddLambda([&Changes](UNorvaSettingsCoreUIRow*) { ++Changes; });
		return Row;
	}
	// The placeholder keeps a row without a text block apart from a row that shows an empty text.
	FString ValueOf(const UNorvaLabStepperRow* Row) const { return Row->ValueText ? Row->ValueText->GetText().ToString() : FString("<none>"); }
	/** What the gradient paints filling a window of that size. */
	TArray<FSlateDrawElement> Paint(UWidget* Widget, const FVector2D& Size)
	{
		Show(Widget->TakeWidget(), Size);
		return Elements();
	}
};
} // namespace

TEST_F(FMenuRowTest, StepperStepsWithinItsOptionsWithoutWrapping)
{
	int32 Changes = 0;
	UNorvaLabStepperRow* Row = NewStepper(Changes);
	// Starting on the last option lets the first forward step test the upper end at once.
	Row->SetOptions("Density", FText::FromString("Density"), {"Compact", "Standard", "Large"}, Texts({"Compact", "Standard", "Large"}), "Large");
	ASSERT_EQ(Row->SelectedIndex, 2);
	EXPECT_EQ(ValueOf(Row), "Large");
	EXPECT_EQ(Row->NextArrow->ColorRole, ERole::TextDisabled) << "no option after the last";
	EXPECT_EQ(Row->PreviousArrow->ColorRole, ERole::Control);

	struct FCase
	{
		int32 Direction;
		int32 Expected;
		int32 Changes;
		const char* Why;
	};
	// Each case goes on from the one before, and Changes is the running total. From index 2 the
	// steps lead to 2, 1, 0, 0 and 1, and only the three real moves are counted.
	const FCase Cases[] = {
		{+1, 2, 0, "forward on the last option stays"},
		{-1, 1, 1, "back one"},
		{-1, 0, 2, "back to the first"},
		{-1, 0, 2, "back on the first option stays"},
		{+1, 1, 3, "forward again"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_TRUE(Row->Step(Case.Direction)) << Case.Why << ": a step is always handled";
		EXPECT_EQ(Row->SelectedIndex, Case.Expected) << Case.Why;
		EXPECT_EQ(Changes, Case.Changes) << Case.Why;
	}
	EXPECT_EQ(ValueOf(Row), "Standard");
	EXPECT_EQ(Row->GetSelectedId(), FName("Standard"));
	// From index 1 this leads to 0, so the back arrow must now look disabled as well.
	Row->HandlePreviousClicked();
	EXPECT_EQ(Row->GetSelectedId(), FName("Compact")) << "the arrow buttons step too";
	EXPECT_EQ(Row->PreviousArrow->ColorRole, ERole::TextDisabled);
	EXPECT_EQ(Row->GetNarrationRole(), ENorvaSettingsCoreUINarrationRole::Choice);
}

TEST_F(FMenuRowTest, StepperOptionsPadAndCutTheTextsToTheIds)
{
	int32 Changes = 0;
	UNorvaLabStepperRow* Row = NewStepper(Changes);
	// The ids decide how many options there are. Three ids with two texts give a third, empty
	// text, and the selected option is that one.
	Row->SetOptions("Players", FText::FromString("Players"), {"One", "Two", "Three"}, Texts({"1", "2"}), "Three");
	ASSERT_EQ(Row->OptionTexts.Num(), 3);
	EXPECT_EQ(Row->SelectedIndex, 2);
	EXPECT_EQ(ValueOf(Row), "") << "a missing text shows as empty";

	Row->SetOptions("Players", FText::FromString("Players"), {"One", "Two"}, Texts({"1", "2", "3"}), "Missing");
	ASSERT_EQ(Row->OptionTexts.Num(), 2) << "the extra text is dropped";
	EXPECT_EQ(Row->SelectedIndex, 0) << "an id that is not among the options selects the first";
	EXPECT_EQ(ValueOf(Row), "1");

	// With no options the index rests at 0 although nothing is there, so the selected id has to be
	// none. Steps are still reported as handled and leave the index alone.
	Row->SetOptions("Empty", FText::FromString("Empty"), {}, Texts({"1"}), NAME_None);
	EXPECT_TRUE(Row->OptionTexts.IsEmpty());
	EXPECT_TRUE(Row->Step(1));
	EXPECT_TRUE(Row->Step(-1));
	EXPECT_EQ(Row->SelectedIndex, 0);
	EXPECT_EQ(Row->GetSelectedId(), NAME_None);
	EXPECT_EQ(ValueOf(Row), "");
	EXPECT_EQ(Changes, 0) << "setting options is no change, and an empty list never changes";
}

TEST_F(FMenuRowTest, MenuRowShowsItsEntryWithoutValueAndRunsItsAction)
{
	UNorvaLabMenuRow* Row = NewWidget<UNorvaLabMenuRow>();
	FNorvaLabMenuEntry Entry;
	Entry.Label = FText::FromString("Explore");
	Row->SetEntry("Entry2", Entry);
	// The theme is applied again after the entry was set, so the checks below also show that a
	// refresh does not bring the value box back.
	Row->RefreshTheme();
	EXPECT_EQ(Row->GetRowItem(), FName("Entry2"));
	EXPECT_EQ(Row->NameText->GetText().ToString(), "Explore");
	ASSERT_TRUE(Row->ValueBox);
	EXPECT_EQ(Row->ValueBox->GetVisibility(), ESlateVisibility::Collapsed);

	FNorvaSettingsCoreUINarrationItem Item;
	Row->DescribeForNarration(Item);
	EXPECT_EQ(Item.Name.ToString(), "Explore");
	EXPECT_EQ(Item.Role, ENorvaSettingsCoreUINarrationRole::Button);
	EXPECT_TRUE(Item.Value.IsEmpty());
	EXPECT_EQ(Row->GetActionLabel().ToString(), "Select");

	// Called before anything is bound: activation without a handler must simply do nothing. The
	// count starts afterwards, so the two bound calls give exactly 2.
	Row->TryActivate();
	int32 Runs = 0;
	Row->OnActivate.BindLambda([&Runs]() { ++Runs; });
	Row->TryActivate();
	Row->OnRowClicked();
	EXPECT_EQ(Runs, 2) << "Accept and a click run the entry; unbound, nothing happens";
}

TEST_F(FMenuRowTest, GradientPaintsASolidBandThenAFadeWhereThereIsRoom)
{
	const FNorvaSettingsCoreUIThemeView View = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(nullptr);
	// The widths in the table are written for a density of 1, so any other density has to stop the
	// test here.
	ASSERT_FLOAT_EQ(View.DensityScale, 1.f);
	const FLinearColor Backdrop = View.GetColor(ERole::Backdrop);
	// The solid part uses 85 percent of the backdrop's own opacity. A backdrop alpha of 0.8, for
	// example, would give 0.68.
	const FLinearColor First = Backdrop.CopyWithNewOpacity(Backdrop.A * 0.85f);

	struct FCase
	{
		double Width;
		float FadeEnd;
		double SolidWidth;
		double FadeTo;
	};
	// At 1920 wide the band covers 0 to 640 and the fade 640 to 1100. At 500 wide the band is cut
	// to the window and no room is left to fade. A fade end of 400 lies inside the band, so there
	// is no fade either. FadeTo 0 marks these last two.
	const FCase Cases[] = {
		{1920.0, 1100.f, 640.0, 1100.0},
		{500.0, 1100.f, 500.0, 0.0},
		{1920.0, 400.f, 640.0, 0.0},
	};
	for (const FCase& Case : Cases)
	{
		UNorvaLabMenuGradient* Gradient = Make<UNorvaLabMenuGradient>();
		Gradient->FadeEnd = Case.FadeEnd;
		const TArray<FSlateDrawElement> Painted = Paint(Gradient, FVector2D(Case.Width, 400.0));
		// Only gradient elements are kept, in paint order, so the band comes first. The pointers
		// lead into Painted, which must outlive them.
		const TArray<const FSlateDrawElement*> Boxes = [&] {
			TArray<const FSlateDrawElement*> Found;
			for (const FSlateDrawElement& Element : Painted)
			{
				if (Element.GetElementType() == EElementType::ET_Gradient)
				{
					Found.Add(&Element);
				}
			}
			return Found;
		}();
		const bool bFade = Case.FadeTo > 0.0;
		ASSERT_EQ(Boxes.Num(), bFade ? 2 : 1) << "width " << Case.Width << ", fade end " << Case.FadeEnd;
		const FSlateRect Band = Boxes[0]->GetPaintGeometry().GetRenderBoundingRect();
		EXPECT_NEAR(Band.Left, 0.0, 0.01);
		EXPECT_NEAR(Band.Right, Case.SolidWidth, 0.01);
		EXPECT_NEAR(Band.Bottom - Band.Top, 400.0, 0.01);
		// The solid band is a gradient too, with the same colour at both stops.
		ASSERT_EQ(Boxes[0]->GetGradientStops().Num(), 2);
		EXPECT_EQ(Boxes[0]->GetGradientStops()[0].Color, First);
		EXPECT_EQ(Boxes[0]->GetGradientStops()[1].Color, First);
		if (bFade)
		{
			const FSlateRect Fade = Boxes[1]->GetPaintGeometry().GetRenderBoundingRect();
			EXPECT_NEAR(Fade.Left, Case.SolidWidth, 0.01);
			EXPECT_NEAR(Fade.Right, Case.FadeTo, 0.01);
			EXPECT_EQ(Boxes[1]->GetGradientStops()[0].Color, First);
			// The fade ends in the backdrop's colour at zero opacity, so only the opacity changes
			// along the way and not the hue.
			EXPECT_EQ(Boxes[1]->GetGradientStops()[1].Color, Backdrop.CopyWithNewOpacity(0.f));
			EXPECT_EQ(Boxes[1]->GetGradientOrientation(), Orient_Vertical) << "the colour runs from left to right";
		}
	}
}
