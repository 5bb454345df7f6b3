/*
 * Draws one line of the profile list, which stands either for a stored profile or, with
 * bNewProfileRow set, for the entry that creates one. The owner fills in the public fields and
 * refreshes the row; the methods here derive name, state, visuals and narration from those fields
 * and change none of them. Activation ends in OnActivated, and the listener decides what happens
 * next.
 */
#include "Profiles/NorvaSettingsProfileRow.h"

#include "Blueprint/WidgetTree.h"
#include "Components/HorizontalBox.h"
#include "Components/HorizontalBoxSlot.h"
#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "Narration/NorvaSettingsCoreUINarrationPhrases.h"
#include "Widgets/NorvaSettingsCoreUIPlayerBadge.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsProfileRow"

// Reserved id for the creating row, which has no profile id of its own. With it, the list can find
// that row again after a rebuild.
const FName UNorvaSettingsProfileRow::NewProfileItem("NorvaSettingsNewProfile");

namespace
{
void SetShown(UWidget* Widget, bool bShown)
{
	if (Widget)
	{
		// Shown parts ignore the pointer, so hovering and clicking reach the row behind them.
		// Collapsed parts take up no room.
		Widget->SetVisibility(bShown ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
	}
}

void SetLeftPadding(UWidget* Widget, float Left)
{
	// Does nothing for a missing widget or one outside a horizontal box. The other three sides are
	// reset to 0.
	if (UHorizontalBoxSlot* Slot = Widget ? Cast<UHorizontalBoxSlot>(Widget->Slot) : nullptr)
	{
		Slot->SetPadding(FMargin(Left, 0.f, 0.f, 0.f));
	}
}
} // namespace

void UNorvaSettingsProfileRow::BuildDefaultWidgetTree()
{
	Super::BuildDefaultWidgetTree();
	LeadingIcon = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIIcon>(UNorvaSettingsCoreUIIcon::StaticClass(), FName("LeadingIcon"));
	LeadingIcon->SetIcon(ENorvaSettingsCoreUIIcon::Plus);
	LeadingIcon->SetVisibility(ESlateVisibility::Collapsed);
	// Without this line the icon stays unparented; RefreshValueVisuals copes, as its slot cast
	// then yields null.
	UHorizontalBox* NameLine = WidgetTree->FindWidget<UHorizontalBox>(FName("NameLine"));
	if (!NameLine)
	{
		return;
	}
	// The panels cannot insert: the line's children are added again after the icon, slots as they were.
	struct FKept
	{
		UWidget* Widget;
		FMargin Padding;
		FSlateChildSize Size;
		EHorizontalAlignment HorizontalAlignment;
		EVerticalAlignment VerticalAlignment;
	};
	TArray<FKept> Kept;
	// Slot settings are copied first, because ClearChildren discards the slots along with their
	// padding, size and alignment.
	for (UWidget* Child : NameLine->GetAllChildren())
	{
		const UHorizontalBoxSlot* Slot = Cast<UHorizontalBoxSlot>(Child->Slot);
		Kept.Add(Slot ? FKept{Child, Slot->Padding, Slot->Size, Slot->HorizontalAlignment, Slot->VerticalAlignment}
					  : FKept{Child, FMargin(0.f), FSlateChildSize(ESlateSizeRule::Automatic), HAlign_Fill, VAlign_Fill});
	}
	NameLine->ClearChildren();
	NorvaSettingsCoreUI::AddToHorizontalBox(NameLine, LeadingIcon, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Center);
	for (const FKept& Each : Kept)
	{
		if (UHorizontalBoxSlot* Slot = NameLine->AddChildToHorizontalBox(Each.Widget))
		{
			Slot->SetPadding(Each.Padding);
			Slot->SetSize(Each.Size);
			Slot->SetHorizontalAlignment(Each.HorizontalAlignment);
			Slot->SetVerticalAlignment(Each.VerticalAlignment);
		}
	}
}

// Builds the icon, badge and text side by side; RefreshValue decides which of them show.
UWidget* UNorvaSettingsProfileRow::BuildValueWidget()
{
	using namespace NorvaSettingsCoreUI;
	UHorizontalBox* State = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName("State"));
	StateIcon = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIIcon>(UNorvaSettingsCoreUIIcon::StaticClass(), FName("StateIcon"));
	StateIcon->SetIcon(ENorvaSettingsCoreUIIcon::Check);
	StateBadge = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIPlayerBadge>(UNorvaSettingsCoreUIPlayerBadge::StaticClass(), FName("StateBadge"));
	UNorvaSettingsCoreUIText* Text = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), FName("StateText"));
	StateText = Text;
	// The casts give the three different widget types one common type, which the braced list
	// needs.
	for (UWidget* Part : {static_cast<UWidget*>(StateIcon.Get()), static_cast<UWidget*>(StateBadge.Get()), static_cast<UWidget*>(Text)})
	{
		AddToHorizontalBox(State, Part, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Center);
	}
	return State;
}

FName UNorvaSettingsProfileRow::GetRowItem() const { return bNewProfileRow ? NewProfileItem : ProfileId; }

FText UNorvaSettingsProfileRow::GetRowName() const { return bNewProfileRow ? LOCTEXT("NewProfile", "New Profile") : ProfileName; }

FText UNorvaSettingsProfileRow::GetActionLabel() const { return LOCTEXT("Choose", "Choose"); }

// A profile with InUseByPlayer at 2 is refused, while 0 means that it is free to choose. The
// creating row is open regardless of that field.
bool UNorvaSettingsProfileRow::IsInteractive() const { return bNewProfileRow || InUseByPlayer == 0; }

// Active wins over in use, and the creating row has no state. An inactive profile with
// InUseByPlayer at 2 reads "In use" beside a badge with the number 2.
FText UNorvaSettingsProfileRow::GetStateText() const
{
	if (bNewProfileRow)
	{
		return FText::GetEmpty();
	}
	if (bActive)
	{
		return LOCTEXT("Active", "Active");
	}
	return InUseByPlayer >= 1 ? LOCTEXT("InUse", "In use") : FText::GetEmpty();
}

// Sets every part on each call, shown or collapsed, so nothing is left over from earlier field
// values.
void UNorvaSettingsProfileRow::RefreshValue()
{
	SetShown(StateIcon, bActive && !bNewProfileRow);
	SetShown(StateBadge, InUseByPlayer > 0 && !bNewProfileRow);
	if (StateBadge && InUseByPlayer > 0)
	{
		StateBadge->SetPlayerNumber(InUseByPlayer);
	}
	const FText State = GetStateText();
	if (StateText)
	{
		StateText->SetText(State);
	}
	SetShown(StateText, !State.IsEmpty());
	SetShown(LeadingIcon, bNewProfileRow);
}

void UNorvaSettingsProfileRow::RefreshValueVisuals(const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	const float Space2 = View.GetSizes().Space2 * D;
	// The state text is dimmed for a profile that is in use, matching the refusal in
	// IsInteractive.
	NorvaSettingsCoreUI::StyleText(StateText, View, ENorvaSettingsCoreUITextRole::Caption,
		InUseByPlayer > 0 && !bNewProfileRow ? ENorvaSettingsCoreUIColorRole::TextDisabled : ENorvaSettingsCoreUIColorRole::Text);
	if (StateIcon)
	{
		StateIcon->SetSize(20.f);
		StateIcon->SetColorRole(ENorvaSettingsCoreUIColorRole::Control);
	}
	if (LeadingIcon)
	{
		LeadingIcon->SetSize(24.f);
		LeadingIcon->SetColorRole(GetTextColorRole());
		if (UHorizontalBoxSlot* Slot = Cast<UHorizontalBoxSlot>(LeadingIcon->Slot))
		{
			Slot->SetPadding(FMargin(0.f, 0.f, View.GetSizes().Space3 * D, 0.f));
		}
	}
	// The state icon comes first and needs no gap. The padding of a collapsed part vanishes with
	// it.
	SetLeftPadding(StateBadge, Space2);
	SetLeftPadding(StateText, Space2);
}

void UNorvaSettingsProfileRow::DescribeForNarration(FNorvaSettingsCoreUINarrationItem& OutItem) const
{
	Super::DescribeForNarration(OutItem);
	// Clears the base row's states so that just the profile's own state is spoken, in the same
	// order of precedence as GetStateText. Unlike that text, the in-use phrase is given the player
	// number.
	OutItem.States.Empty();
	if (!bNewProfileRow && bActive)
	{
		OutItem.States.Add(NorvaSettingsCoreUINarrationPhrases::ActiveState());
	}
	else if (!bNewProfileRow && InUseByPlayer >= 1)
	{
		OutItem.States.Add(NorvaSettingsCoreUINarrationPhrases::InUseState(InUseByPlayer));
	}
	OutItem.Hints.Empty();
}

// A refused row answers with the error sound and does not broadcast, so listeners need not check
// for profiles in use.
void UNorvaSettingsProfileRow::Activate()
{
	if (!IsInteractive())
	{
		PlayThemeSound(ENorvaSettingsCoreUISoundRole::Error);
		return;
	}
	PlayThemeSound(ENorvaSettingsCoreUISoundRole::Accept);
	OnActivated.Broadcast(this);
}

#undef LOCTEXT_NAMESPACE
