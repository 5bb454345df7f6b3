/*
 * Shows a title, a message and a set of buttons, and reports one chosen id through OnChoiceMade.
 * SetChoices stores the choices and rebuilds the buttons in either a wrapping row or a column,
 * then the theme pass sets their spacing. Clicks and the back action go through Answer, while
 * OnClosed covers a dialog that is removed without an answer. The shared bAnswered flag keeps
 * these paths from reporting twice, and it is not reset here, so an instance gives one answer.
 */
#include "Profiles/NorvaSettingsChoiceDialog.h"

#include "Blueprint/WidgetTree.h"
#include "Components/VerticalBox.h"
#include "Components/VerticalBoxSlot.h"
#include "Components/WrapBox.h"
#include "Framework/Application/SlateApplication.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

void UNorvaSettingsChoiceDialog::SetChoices(const FText& InTitle, const FText& InMessage, const TArray<FNorvaSettingsDialogChoice>& InChoices,
	bool bInStackButtons, FName InCancelChoice, int32 InFocusIndex)
{
	Choices = InChoices;
	bStackButtons = bInStackButtons;
	CancelChoice = InCancelChoice;
	// With no choices the upper bound becomes 0 instead of -1. Index 0 is then invalid in the
	// empty button list, and GetFocusTarget falls back to the base class.
	FocusIndex = FMath::Clamp(InFocusIndex, 0, FMath::Max(Choices.Num() - 1, 0));
	SetTexts(InTitle, InMessage);
	RebuildButtons();
	// Must follow RebuildButtons, because new column slots start with zero padding and ApplyTheme
	// is what puts the gaps between them.
	RefreshTheme();
}

bool UNorvaSettingsChoiceDialog::UsesWidePanel() const { return !bStackButtons && Choices.Num() >= 3; }

float UNorvaSettingsChoiceDialog::GetPanelWidth(const FNorvaSettingsCoreUIThemeView& View) const
{
	const float D = View.DensityScale;
	const float Base = Super::GetPanelWidth(View);
	if (!UsesWidePanel() || !FSlateApplication::IsInitialized())
	{
		return Base;
	}
	// Wide enough that the row of buttons stays on one line.
	const FSlateFontInfo Font = View.GetFont(ENorvaSettingsCoreUITextRole::Button);
	float Needed = 0.f;
	for (const FNorvaSettingsDialogChoice& Choice : Choices)
	{
		// Each button counts as its label plus a row gap on both sides, but at least 120 units.
		// Three short labels at density 1 need 360, plus two Space3 gaps, plus 80 for the panel's
		// side padding of 40 each.
		Needed += FMath::Max(NorvaSettingsCoreUI::MeasureTextWidth(Choice.Label, Font) + 2.f * View.GetRowGap(), 120.f * D);
	}
	Needed += float(Choices.Num() - 1) * View.GetSizes().Space3 * D;
	return FMath::Max(FMath::CeilToFloat(80.f * D + Needed), Base);
}

void UNorvaSettingsChoiceDialog::BuildPanelBody(UVerticalBox* InColumn)
{
	UWrapBox* Row = WidgetTree->ConstructWidget<UWrapBox>(UWrapBox::StaticClass(), FName("ButtonRow"));
	Row->SetHorizontalAlignment(HAlign_Right);
	ButtonRow = Row;
	ButtonColumn = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), NAME_None);
	// Both containers are added up front, so RebuildButtons can switch layouts later by collapsing
	// one of them without touching the tree around them.
	for (UPanelWidget* Target : {ButtonRow.Get(), ButtonColumn.Get()})
	{
		NorvaSettingsCoreUI::AddToVerticalBox(InColumn, Target, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	}
}

void UNorvaSettingsChoiceDialog::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	Super::ApplyTheme(View);
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	for (UPanelWidget* Target : {ButtonRow.Get(), ButtonColumn.Get()})
	{
		if (UVerticalBoxSlot* TargetSlot = Target ? Cast<UVerticalBoxSlot>(Target->Slot) : nullptr)
		{
			TargetSlot->SetPadding(FMargin(0.f, Sizes.Space6 * D, 0.f, 0.f));
		}
	}
	if (UWrapBox* Row = Cast<UWrapBox>(ButtonRow))
	{
		Row->SetInnerSlotPadding(FVector2D(Sizes.Space3 * D, Sizes.Space3 * D));
	}
	// Affects the stacked layout alone: buttons in the row sit in wrap box slots, so the cast
	// fails and the inner slot padding above spaces them. In the column the first button gets no
	// gap, since the container already has its own top padding.
	bool bFirst = true;
	for (UNorvaSettingsCoreUIButton* Button : Buttons)
	{
		if (UVerticalBoxSlot* ButtonSlot = Button ? Cast<UVerticalBoxSlot>(Button->Slot) : nullptr)
		{
			ButtonSlot->SetPadding(FMargin(0.f, bFirst ? 0.f : Sizes.Space3 * D, 0.f, 0.f));
			bFirst = false;
		}
	}
}

void UNorvaSettingsChoiceDialog::RebuildButtons()
{
	// Old buttons must leave their parent before the list is emptied, otherwise they would stay on
	// screen beside the new ones with no reference left to remove them.
	for (UNorvaSettingsCoreUIButton* Button : Buttons)
	{
		if (Button)
		{
			Button->RemoveFromParent();
		}
	}
	Buttons.Empty();
	if (ButtonRow)
	{
		ButtonRow->SetVisibility(bStackButtons ? ESlateVisibility::Collapsed : ESlateVisibility::SelfHitTestInvisible);
	}
	if (ButtonColumn)
	{
		ButtonColumn->SetVisibility(bStackButtons ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed);
	}
	UPanelWidget* Target = bStackButtons ? ButtonColumn.Get() : ButtonRow.Get();
	if (!Target || !WidgetTree)
	{
		return;
	}
	TArray<UNorvaSettingsCoreUIButton*> Linked;
	for (const FNorvaSettingsDialogChoice& Choice : Choices)
	{
		UNorvaSettingsCoreUIButton* Button = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIButton>(UNorvaSettingsCoreUIButton::StaticClass(), NAME_None);
		Button->SetOwningPlayerIndex(OwningPlayerIndex);
		Button->SetLabel(Choice.Label);
		Button->SetVariant(Choice.Variant);
		// The click handler captures the id by value, so it does not depend on the Choices array,
		// which a later SetChoices call replaces.
		const FName Id = Choice.Id;
		TWeakObjectPtr<UNorvaSettingsChoiceDialog> WeakThis(this);
		Button->OnClickedNative.AddWeakLambda(this, [WeakThis, Id]() {
			if (UNorvaSettingsChoiceDialog* Self = WeakThis.Get())
			{
				Self->Answer(Id);
			}
		});
		TWeakObjectPtr<UNorvaSettingsCoreUIButton> WeakButton(Button);
		Button->OnFocusedNative.AddWeakLambda(this, [WeakThis, WeakButton]() {
			UNorvaSettingsChoiceDialog* Self = WeakThis.Get();
			// Focus that did not come from the user stays silent here, so setting focus from code
			// does not trigger this narration.
			if (Self && WeakButton.IsValid() && WeakButton->bFocusedByUser)
			{
				Self->NarrateFocus();
			}
		});
		if (UVerticalBox* Box = Cast<UVerticalBox>(Target))
		{
			NorvaSettingsCoreUI::AddToVerticalBox(Box, Button, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
		}
		else
		{
			Target->AddChild(Button);
		}
		Buttons.Add(Button);
		Linked.Add(Button);
	}
	UNorvaSettingsCoreUIButton::LinkNavigation(Linked, bStackButtons ? 1 : 0);
}

void UNorvaSettingsChoiceDialog::Answer(FName ChoiceId)
{
	if (bAnswered)
	{
		return;
	}
	// Set before RemoveFromStack, so that if OnClosed runs during the removal it does not report
	// CancelChoice ahead of the real answer. Listeners are told last, when removal has already
	// been requested.
	bAnswered = true;
	RemoveFromStack();
	OnChoiceMade.Broadcast(ChoiceId);
}

bool UNorvaSettingsChoiceDialog::HandleBack()
{
	PlayThemeSound(ENorvaSettingsCoreUISoundRole::Back);
	Answer(CancelChoice);
	return true;
}

// Any closing that bypassed Answer counts as cancelling, so listeners waiting for a result still
// get one.
void UNorvaSettingsChoiceDialog::OnClosed()
{
	if (!bAnswered)
	{
		bAnswered = true;
		OnChoiceMade.Broadcast(CancelChoice);
	}
}

UWidget* UNorvaSettingsChoiceDialog::GetFocusTarget() const
{
	if (Buttons.IsValidIndex(FocusIndex) && Buttons[FocusIndex])
	{
		return Buttons[FocusIndex];
	}
	return Super::GetFocusTarget();
}

// Describes the button that has focus or, if none has it yet, the one that would receive it.
// Positions are spoken from 1, so index 1 of three buttons becomes 2 of 3. Returns false when
// there is no such button or its name is empty.
bool UNorvaSettingsChoiceDialog::DescribeFocus(FNorvaSettingsCoreUINarrationItem& OutItem) const
{
	int32 Index = INDEX_NONE;
	for (int32 Each = 0; Each < Buttons.Num(); ++Each)
	{
		if (Buttons[Each] && Buttons[Each]->bHasFocus)
		{
			Index = Each;
		}
	}
	if (Index == INDEX_NONE)
	{
		// The focus target may come from the base class and not be a button. The cast then gives
		// null, and the check below rejects both a failed search and a null entry.
		Index = Buttons.Find(Cast<UNorvaSettingsCoreUIButton>(GetFocusTarget()));
	}
	if (!Buttons.IsValidIndex(Index) || !Buttons[Index])
	{
		return false;
	}
	Buttons[Index]->DescribeForNarration(OutItem);
	OutItem.PositionIndex = Index + 1;
	OutItem.PositionCount = Buttons.Num();
	return !OutItem.Name.IsEmpty();
}
