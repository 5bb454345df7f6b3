/*
 * Provides two kinds of settings row: one that shows a menu entry as a name without a value, and
 * one that steps through a fixed list of options between two arrows. In the stepper, SelectedIndex
 * drives the text, the arrow colours and the hover fills, and the option ids and texts are matched
 * by position. Arrow clicks and taps on the value go through TryStep, while Step moves the index,
 * redraws and then reports the change.
 */
#include "Menus/NorvaLabMenuRow.h"

#include "Blueprint/WidgetTree.h"
#include "Components/HorizontalBox.h"
#include "Components/SizeBox.h"
#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "Menus/NorvaLabMenuTypes.h"
#include "Widgets/NorvaSettingsCoreUIPointerButton.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

using ERole = ENorvaSettingsCoreUIColorRole;

// Keeps only the id and the label. What the entry does stays with the owner, which binds the row's
// activation.
void UNorvaLabMenuRow::SetEntry(FName InRowId, const FNorvaLabMenuEntry& Entry)
{
	RowId = InRowId;
	Label = Entry.Label;
	Refresh();
}

void UNorvaLabMenuRow::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	Super::ApplyTheme(View);
	// A menu entry has no value: the name takes the whole row.
	if (ValueBox)
	{
		ValueBox->SetVisibility(ESlateVisibility::Collapsed);
	}
}

FText UNorvaLabMenuRow::GetActionLabel() const { return NSLOCTEXT("NorvaLabMenuRow", "Select", "Select"); }

void UNorvaLabStepperRow::SetOptions(
	FName InRowId, const FText& InLabel, const TArray<FName>& InOptionIds, const TArray<FText>& InOptionTexts, FName Selected)
{
	RowId = InRowId;
	Label = InLabel;
	OptionIds = InOptionIds;
	OptionTexts = InOptionTexts;
	// Makes the texts as many as the ids: missing ones become empty and surplus ones are dropped,
	// so one index serves both arrays.
	OptionTexts.SetNum(OptionIds.Num());
	// An unknown id gives -1 from Find and so selects the first option. With no options the index
	// is 0 as well, and GetSelectedId returns None.
	SelectedIndex = FMath::Max(OptionIds.Find(Selected), 0);
	Refresh();
}

FName UNorvaLabStepperRow::GetSelectedId() const { return OptionIds.IsValidIndex(SelectedIndex) ? OptionIds[SelectedIndex] : NAME_None; }

UWidget* UNorvaLabStepperRow::BuildValueWidget()
{
	UHorizontalBox* Box = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
	const auto MakeArrow = [this](const TCHAR* Name, ENorvaSettingsCoreUIIcon Icon, UNorvaSettingsCoreUIIcon*& OutArrow) {
		UNorvaSettingsCoreUIPointerButton* Button =
			WidgetTree->ConstructWidget<UNorvaSettingsCoreUIPointerButton>(UNorvaSettingsCoreUIPointerButton::StaticClass(), FName(Name));
		OutArrow = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIIcon>(UNorvaSettingsCoreUIIcon::StaticClass());
		OutArrow->SetIcon(Icon);
		OutArrow->SetColorRole(ERole::Control);
		Button->SetContent(OutArrow);
		return Button;
	};
	PreviousButton = MakeArrow(TEXT("PreviousButton"), ENorvaSettingsCoreUIIcon::ChevronLeft, PreviousArrow);
	NextButton = MakeArrow(TEXT("NextButton"), ENorvaSettingsCoreUIIcon::ChevronRight, NextArrow);
	UNorvaSettingsCoreUIText* Text = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), FName("ValueText"));
	Text->SetJustification(ETextJustify::Center);
	ValueText = Text;
	NorvaSettingsCoreUI::AddToHorizontalBox(Box, PreviousButton, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
	// The text fills the space between the arrows, so they keep their places when a longer or
	// shorter option is shown.
	NorvaSettingsCoreUI::AddToHorizontalBox(Box, ValueText, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Center);
	NorvaSettingsCoreUI::AddToHorizontalBox(Box, NextButton, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Center);
	BindArrows();
	return Box;
}

void UNorvaLabStepperRow::NativeConstruct()
{
	Super::NativeConstruct();
	BindArrows();
}

// Called both when the value widget is built and on each construct. AddUniqueDynamic keeps one
// binding per arrow, so a click is not handled twice.
void UNorvaLabStepperRow::BindArrows()
{
	if (PreviousButton)
	{
		PreviousButton->OnClicked.AddUniqueDynamic(this, &UNorvaLabStepperRow::HandlePreviousClicked);
	}
	if (NextButton)
	{
		NextButton->OnClicked.AddUniqueDynamic(this, &UNorvaLabStepperRow::HandleNextClicked);
	}
}

void UNorvaLabStepperRow::RefreshValue()
{
	if (ValueText)
	{
		ValueText->SetText(OptionTexts.IsValidIndex(SelectedIndex) ? OptionTexts[SelectedIndex] : FText::GetEmpty());
	}
	if (PreviousButton)
	{
		// An arrow reacts to hovering only if it can still move. With three options at index 0,
		// Previous is off and Next is on (0 < 2); with no options both are off.
		PreviousButton->SetHoverFill(SelectedIndex > 0);
	}
	if (NextButton)
	{
		NextButton->SetHoverFill(SelectedIndex < OptionIds.Num() - 1);
	}
}

void UNorvaLabStepperRow::RefreshValueVisuals(const FNorvaSettingsCoreUIThemeView& View)
{
	NorvaSettingsCoreUI::StyleText(ValueText, View, ENorvaSettingsCoreUITextRole::Value, GetTextColorRole());
	if (PreviousArrow)
	{
		// Uses the same end tests as the hover fills in RefreshValue; change the two together.
		PreviousArrow->SetColorRole(SelectedIndex < 1 ? ERole::TextDisabled : ERole::Control);
	}
	if (NextArrow)
	{
		NextArrow->SetColorRole(SelectedIndex < OptionIds.Num() - 1 ? ERole::Control : ERole::TextDisabled);
	}
}

bool UNorvaLabStepperRow::Step(int32 Direction)
{
	// Stops at the ends instead of wrapping: with three options, 2 + 1 is clamped back to 2. The
	// inner Max keeps the range valid for an empty list.
	const int32 Next = FMath::Clamp(SelectedIndex + Direction, 0, FMath::Max(OptionIds.Num() - 1, 0));
	if (Next != SelectedIndex)
	{
		SelectedIndex = Next;
		Refresh();
		// Comes after the index is updated, so a listener that asks for GetSelectedId gets the new
		// option. At an end nothing changed and nothing is reported.
		NotifyValueChanged();
	}
	return true;
}

void UNorvaLabStepperRow::OnRowTapped(const FGeometry&, const FVector2D& TapPosition)
{
	bool bLeftHalf = false;
	if (HitTestValue(TapPosition, bLeftHalf))
	{
		// A tap on the left half of the value steps back and one on the right half steps forward;
		// taps elsewhere on the row do nothing here.
		TryStep(bLeftHalf ? -1 : 1);
	}
}

void UNorvaLabStepperRow::HandleNextClicked() { TryStep(1); }

void UNorvaLabStepperRow::HandlePreviousClicked() { TryStep(-1); }
