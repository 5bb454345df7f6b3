/*
 * Draws the guide's strip: step pips, the step's line, a second line for status, hint or "Done",
 * and the buttons. Refresh is bound to the guide and guide UI events; it picks the step to show,
 * fills the texts, lets RefreshChoices rebuild the choice buttons if they changed, and ends in a
 * theme pass. ApplyTheme then decides from StripHeight, bInPlay and bShowPanelHint which parts are
 * visible and how they are spaced. Clicks go through HandleChoiceClicked to the guide subsystem or
 * the screen stack. State such as bShowingDone and SecondColor must be set before the steps that
 * read it.
 */
#include "Guide/NorvaLabGuideStrip.h"

#include "Blueprint/WidgetTree.h"
#include "Chapters/NorvaLabChaptersScreen.h"
#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "Dock/NorvaLabKeyHint.h"
#include "Engine/LocalPlayer.h"
#include "Guide/NorvaLabGuideChapter.h"
#include "Guide/NorvaLabGuideCondition.h"
#include "Guide/NorvaLabGuideStep.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "Guide/NorvaLabGuideUISubsystem.h"
#include "Guide/NorvaLabStepCard.h"
#include "Guide/NorvaLabStepPips.h"
#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIDivider.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

#define LOCTEXT_NAMESPACE "NorvaLabGuideStrip"

using ERole = ENorvaSettingsCoreUIColorRole;
using ETextRole = ENorvaSettingsCoreUITextRole;

namespace
{
// SkipStep and Chapters are handled in this strip, while other ids go to the guide. Next is
// compared with the ids of the guide's own choices, so it must match the id used there.
const FName SkipStepId(TEXT("SkipStep"));
const FName ChaptersId(TEXT("Chapters"));
const FName NextId(TEXT("Next"));

// Sizes at density 1; ApplyTheme multiplies them by the density scale before use. StripHeight, in
// contrast, is compared with the scaled values and so must arrive already scaled.
constexpr float FullHeight = 88.f;
constexpr float CompactHeight = 72.f;
constexpr float DoneIconSize = 18.f;
constexpr float ButtonGap = 24.f;
constexpr float ButtonHeight = 40.f;
constexpr float LinesGap = 16.f;

void SetShown(UWidget* Widget, bool bShown, ESlateVisibility Shown = ESlateVisibility::SelfHitTestInvisible)
{
	if (Widget)
	{
		// Collapsed takes no room in the layout, so the neighbours close up. The default shown
		// state ignores the pointer on the widget itself but still lets its children, such as
		// buttons, receive it.
		Widget->SetVisibility(bShown ? Shown : ESlateVisibility::Collapsed);
	}
}

/** Only inside a horizontal box, so a designed tree keeps its own paddings. */
void SetRowLeft(UWidget* Widget, float Left)
{
	if (UHorizontalBoxSlot* Slot = Widget ? Cast<UHorizontalBoxSlot>(Widget->Slot) : nullptr)
	{
		Slot->SetPadding(FMargin(Left, 0.f, 0.f, 0.f));
	}
}

/** The button's size box when it sits in one, else the button itself. */
UWidget* ButtonBox(UNorvaSettingsCoreUIButton* Button)
{
	if (!Button)
	{
		return nullptr;
	}
	UWidget* Parent = Button->GetParent();
	// The parent is taken whatever its type. MakeChoiceButton always puts its button into a size
	// box, and it is that box, not the button, that sits in the row and carries the slot padding
	// and visibility.
	return Parent ? Parent : Button;
}

/** A button's place in a row: 24 to its left and, as a size box, 40 high. */
void StyleButtonSlot(UWidget* Widget, float D)
{
	SetRowLeft(Widget, ButtonGap * D);
	// The panel hint comes through here as well; it is no size box, so it gets the gap but no
	// height.
	if (USizeBox* Box = Cast<USizeBox>(Widget))
	{
		Box->SetHeightOverride(ButtonHeight * D);
	}
}

/** The detail up to its first line break. */
FString FirstLine(const FText& Detail)
{
	const FString Whole = Detail.ToString();
	int32 Break = INDEX_NONE;
	for (int32 Index = 0; Index < Whole.Len(); ++Index)
	{
		// Testing for both characters keeps a stray carriage return out of the result: "2 of
		// 5\r\nmore" gives "2 of 5". A break at index 0 gives an empty string, which Refresh
		// treats as no detail.
		if (Whole[Index] == TEXT('\n') || Whole[Index] == TEXT('\r'))
		{
			Break = Index;
			break;
		}
	}
	return Break == INDEX_NONE ? Whole : Whole.Left(Break);
}

// Finds the player and the guide at the time of the click, from the weak owner, so a click after
// the owner is gone or without a local player does nothing.
void HandleChoiceClicked(const TWeakObjectPtr<UNorvaSettingsCoreUIUserWidget>& WeakOwner, FName Id)
{
	UNorvaSettingsCoreUIUserWidget* Owner = WeakOwner.Get();
	ULocalPlayer* LocalPlayer = Owner ? Owner->GetOwningLocalPlayerOfWidget() : nullptr;
	UNorvaLabGuideSubsystem* Guide = LocalPlayer ? UNorvaLabGuideSubsystem::Get(LocalPlayer) : nullptr;
	if (!Guide)
	{
		return;
	}
	if (Id == SkipStepId)
	{
		Guide->SkipStep();
	}
	else if (Id == ChaptersId)
	{
		if (UNorvaSettingsCoreUIStackSubsystem* Stack = UNorvaSettingsCoreUIStackSubsystem::Get(LocalPlayer))
		{
			Stack->PushScreen(UNorvaLabChaptersScreen::StaticClass());
		}
	}
	else
	{
		// Every id that is not one of the strip's own two lands here, Next included, so a new
		// guide choice needs no change in this function.
		Guide->HandleChoice(Id);
	}
}
} // namespace

namespace NorvaLabUI
{
// Returns the button, already inside a new size box that has no parent yet; the caller must add
// ButtonBox(Button) to a row, not the button. Returns null when the owner has no widget tree or a
// widget could not be made.
UNorvaSettingsCoreUIButton* MakeChoiceButton(UNorvaSettingsCoreUIUserWidget* Owner, FName Id, const FText& Label, bool bPrimary)
{
	UWidgetTree* Tree = Owner ? Owner->WidgetTree : nullptr;
	if (!Tree)
	{
		return nullptr;
	}
	USizeBox* Box = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
	UNorvaSettingsCoreUIButton* Button = CreateWidget<UNorvaSettingsCoreUIButton>(Tree, UNorvaSettingsCoreUIButton::StaticClass());
	if (!Box || !Button)
	{
		return nullptr;
	}
	Button->SetVariant(bPrimary ? ENorvaSettingsCoreUIButtonVariant::Primary : ENorvaSettingsCoreUIButtonVariant::Quiet);
	Button->SetLabel(Label);
	// The player's focus stays in play; the strip is pressed by pointer or the Next key.
	Button->SetIsFocusable(false);
	Box->AddChild(Button);
	const TWeakObjectPtr<UNorvaSettingsCoreUIUserWidget> WeakOwner(Owner);
	// A lambda binding does not follow the owner's lifetime, so it holds a weak pointer that is
	// tested on each click. The id is captured by value, which fixes what this button does; a
	// choice with another id needs a new button.
	Button->OnClickedNative.AddLambda([WeakOwner, Id]() { HandleChoiceClicked(WeakOwner, Id); });
	return Button;
}
} // namespace NorvaLabUI

void UNorvaLabGuideStrip::SetStripHeight(float InHeight)
{
	// Skips the theme pass for an unchanged height, so a caller may set it repeatedly.
	if (FMath::Abs(InHeight - StripHeight) > 1e-8f)
	{
		StripHeight = InHeight;
		RefreshTheme();
	}
}

void UNorvaLabGuideStrip::SetShowPanelHint(bool bInShow)
{
	if (bShowPanelHint != bInShow)
	{
		bShowPanelHint = bInShow;
		RefreshTheme();
	}
}

void UNorvaLabGuideStrip::SetShowNextChoice(bool bInShow)
{
	if (bShowNextChoice != bInShow)
	{
		bShowNextChoice = bInShow;
		// The Next choice is filtered while the row is built, so a theme pass alone would not add
		// or remove its button.
		RefreshChoices();
	}
}

void UNorvaLabGuideStrip::SetInPlay(bool bInInPlay)
{
	if (bInPlay != bInInPlay)
	{
		bInPlay = bInInPlay;
		// The row depends on bInPlay because the key hint before the primary choice exists only in
		// play. The theme pass follows since RefreshChoices can return before its own, as it does
		// without a ChoiceRow, and the Skip Step and Chapters buttons must still change
		// visibility.
		RefreshChoices();
		RefreshTheme();
	}
}

void UNorvaLabGuideStrip::NativeConstruct()
{
	Super::NativeConstruct();
	ULocalPlayer* LocalPlayer = GetOwningLocalPlayerOfWidget();
	// A valid handle means the events are already bound, so a repeated construction does not add
	// Refresh twice. Both guide events are bound together, which lets this one handle stand for
	// the pair.
	if (!GuideChangedHandle.IsValid())
	{
		if (UNorvaLabGuideSubsystem* Guide = LocalPlayer ? UNorvaLabGuideSubsystem::Get(LocalPlayer) : nullptr)
		{
			BoundGuide = Guide;
			GuideChangedHandle = Guide->OnChanged.AddUObject(this, &UNorvaLabGuideStrip::Refresh);
			HintDueHandle = Guide->OnHintDue.AddUObject(this, &UNorvaLabGuideStrip::Refresh);
		}
	}
	if (!DoneMomentHandle.IsValid())
	{
		if (UNorvaLabGuideUISubsystem* GuideUI = LocalPlayer ? UNorvaLabGuideUISubsystem::Get(LocalPlayer) : nullptr)
		{
			// Kept so that NativeDestruct unbinds from the very object bound here, without looking
			// it up again through the local player.
			BoundGuideUI = GuideUI;
			DoneMomentHandle = GuideUI->OnDoneMomentChanged.AddUObject(this, &UNorvaLabGuideStrip::Refresh);
		}
	}
	Refresh();
}

void UNorvaLabGuideStrip::NativeDestruct()
{
	// The subsystems may be gone already when the game instance shuts down before the strip.
	if (UNorvaLabGuideSubsystem* Guide = BoundGuide.Get())
	{
		Guide->OnChanged.Remove(GuideChangedHandle);
		Guide->OnHintDue.Remove(HintDueHandle);
	}
	if (UNorvaLabGuideUISubsystem* GuideUI = BoundGuideUI.Get())
	{
		GuideUI->OnDoneMomentChanged.Remove(DoneMomentHandle);
	}
	BoundGuide.Reset();
	BoundGuideUI.Reset();
	// The handles must be cleared along with the pointers: NativeConstruct binds only while they
	// are invalid, so a strip that is constructed again would otherwise stop following the guide.
	GuideChangedHandle.Reset();
	HintDueHandle.Reset();
	DoneMomentHandle.Reset();
	bShowingDone = false;
	Super::NativeDestruct();
}

void UNorvaLabGuideStrip::Refresh()
{
	ULocalPlayer* LocalPlayer = GetOwningLocalPlayerOfWidget();
	UNorvaLabGuideSubsystem* Guide = LocalPlayer ? UNorvaLabGuideSubsystem::Get(LocalPlayer) : nullptr;
	const UNorvaLabGuideUISubsystem* GuideUI = LocalPlayer ? UNorvaLabGuideUISubsystem::Get(LocalPlayer) : nullptr;

	UNorvaLabGuideChapter* Chapter = Guide ? Guide->GetActiveChapter() : nullptr;
	int32 StepIndex = Guide ? Guide->GetActiveStepIndex() : INDEX_NONE;
	// Must be settled before RefreshChoices and the second line below, as both read it. While a
	// done moment is valid, its chapter and step replace the active ones, so the finished step
	// stays on show even if the guide has already moved on.
	bShowingDone = GuideUI && GuideUI->HasValidDoneMoment();
	if (bShowingDone)
	{
		Chapter = GuideUI->GetDoneChapter().Get();
		StepIndex = GuideUI->GetDoneStepIndex();
	}
	// INDEX_NONE and an index past the end both fail the range test, leaving Step null and the
	// line empty.
	const UNorvaLabGuideStep* Step = Chapter && Chapter->Steps.IsValidIndex(StepIndex) ? Chapter->Steps[StepIndex].Get() : nullptr;

	if (Pips)
	{
		TArray<ENorvaLabStepState> States;
		if (Guide && Chapter)
		{
			for (int32 Index = 0; Index < Chapter->Steps.Num(); ++Index)
			{
				States.Add(Guide->GetStepState(Chapter->ChapterId, Index));
			}
		}
		// Without a guide or chapter the array is empty, which clears the states of the previous
		// chapter. Otherwise there is one state per step, in step order.
		Pips->SetStates(States);
		SetShown(Pips, !(Chapter && Chapter->HidesStepProgress()));
	}
	if (LineText)
	{
		LineText->SetText(Step ? Step->GetLine() : FText::GetEmpty());
	}
	// This may run a theme pass while the second line still holds its old text and colour; the
	// pass at the end of Refresh puts that right.
	RefreshChoices();

	const FText Hint = !bShowingDone && Guide && Guide->IsHintDue() && Step ? Step->Hint : FText::GetEmpty();
	FText Detail;
	// GetStatus also fills Detail. The second line has a fixed priority: a done moment first, then
	// a condition status other than None, then a hint that is due. A step with a running status
	// therefore does not show its hint.
	const ENorvaLabConditionStatus Kind = !bShowingDone && Step && Step->Condition ? Step->Condition->GetStatus(Detail) : ENorvaLabConditionStatus::None;
	if (Kind != ENorvaLabConditionStatus::None)
	{
		const FNorvaLabStatusLook Look = NorvaLabUI::GetStatusLook(static_cast<uint8>(Kind));
		const FString Line = FirstLine(Detail);
		if (DoneIcon)
		{
			SetShown(DoneIcon, true);
			DoneIcon->SetIcon(Look.Icon);
			DoneIcon->SetColorRole(Look.ColorRole);
		}
		if (SecondText)
		{
			// With an empty first line the label stands alone, so no trailing spaces are left.
			// Otherwise a label "Waiting" and a line "2 of 5" become "Waiting  2 of 5".
			SecondText->SetText(Line.IsEmpty() ? Look.Label : FText::Format(LOCTEXT("StatusLine", "{0}  {1}"), Look.Label, FText::FromString(Line)));
		}
		// Stored rather than painted here, because ApplyTheme styles the text from SecondColor on
		// every pass and would overwrite a colour set directly.
		SecondColor = Look.ColorRole;
	}
	else
	{
		if (DoneIcon)
		{
			SetShown(DoneIcon, bShowingDone);
			DoneIcon->SetIcon(ENorvaSettingsCoreUIIcon::Check);
			DoneIcon->SetColorRole(ERole::Success);
		}
		if (SecondText)
		{
			// With neither a done moment nor a due hint, Hint is empty and so clears the earlier
			// text.
			SecondText->SetText(bShowingDone ? LOCTEXT("Done", "Done") : Hint);
		}
		SecondColor = bShowingDone ? ERole::Success : ERole::TextMuted;
	}
	RefreshTheme();
}

void UNorvaLabGuideStrip::RefreshChoices()
{
	ULocalPlayer* LocalPlayer = GetOwningLocalPlayerOfWidget();
	UNorvaLabGuideSubsystem* Guide = LocalPlayer ? UNorvaLabGuideSubsystem::Get(LocalPlayer) : nullptr;
	TArray<FNorvaLabGuideChoice> Choices;
	// A done moment leaves the list empty, so the finished step offers no buttons for the guide's
	// next one.
	if (Guide && !bShowingDone)
	{
		Choices = Guide->GetChoices();
	}
	if (!bShowNextChoice)
	{
		Choices.RemoveAll([](const FNorvaLabGuideChoice& Choice) { return Choice.Id == NextId; });
	}
	if (!ChoiceRow)
	{
		return;
	}

	// The row is kept while it shows exactly these choices: a label or primary flag that changed under
	// the same id must not leave an old button behind.
	bool bSame = bInPlay == bBuiltInPlay && Choices.Num() == ChoiceIds.Num() && Choices.Num() == ChoiceButtons.Num();
	for (int32 Index = 0; bSame && Index < Choices.Num(); ++Index)
	{
		const FNorvaLabGuideChoice& Choice = Choices[Index];
		// A null entry from a failed creation counts as a difference, so the next refresh tries to
		// build the row again.
		const UNorvaSettingsCoreUIButton* Button = ChoiceButtons[Index];
		const ENorvaSettingsCoreUIButtonVariant Variant = Choice.bPrimary ? ENorvaSettingsCoreUIButtonVariant::Primary : ENorvaSettingsCoreUIButtonVariant::Quiet;
		// Labels are compared by their letters, so a newly made text that reads the same keeps the
		// existing button.
		bSame = Choice.Id == ChoiceIds[Index] && Button && Button->Variant == Variant && Button->Label.ToString() == Choice.Label.ToString();
	}
	if (bSame)
	{
		return;
	}

	// The widgets and the arrays describing them are cleared together; the comparison above relies
	// on ChoiceIds, ChoiceButtons and bBuiltInPlay matching what the row holds.
	ChoiceRow->ClearChildren();
	ChoiceButtons.Reset();
	NextKeyHint = nullptr;
	ChoiceIds.Reset();
	bBuiltInPlay = bInPlay;
	for (const FNorvaLabGuideChoice& Choice : Choices)
	{
		ChoiceIds.Add(Choice.Id);
		// Only the first primary choice gets the key hint, and it is added just before that
		// choice's button. ApplyTheme relies on this order when it takes the child after the hint.
		if (bInPlay && Choice.bPrimary && !NextKeyHint)
		{
			NextKeyHint = WidgetTree ? CreateWidget<UNorvaLabKeyHint>(WidgetTree, UNorvaLabKeyHint::StaticClass()) : nullptr;
			if (NextKeyHint)
			{
				NextKeyHint->SetOwningPlayerIndex(OwningPlayerIndex);
				NextKeyHint->SetKey(ENorvaLabHintKey::Next, FText::GetEmpty());
				NextKeyHint->SetVisibility(ESlateVisibility::HitTestInvisible);
				NorvaSettingsCoreUI::AddToHorizontalBox(ChoiceRow, NextKeyHint, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Center);
			}
		}
		// A button that could not be made keeps its place, so ChoiceButtons stays in step with ChoiceIds.
		UNorvaSettingsCoreUIButton* Button = NorvaLabUI::MakeChoiceButton(this, Choice.Id, Choice.Label, Choice.bPrimary);
		NorvaSettingsCoreUI::AddToHorizontalBox(ChoiceRow, ButtonBox(Button), FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Center);
		ChoiceButtons.Add(Button);
	}
	// New boxes start with zero padding and no height override; the theme pass gives them their
	// size, gap and owning player, and shows or hides the row.
	RefreshTheme();
}

// Nests a height box, a column with a hairline above the strip, and one row inside the strip. From
// the left, the row holds pips, the two text lines, the guide's choices, Skip Step, Chapters and
// the panel hint.
void UNorvaLabGuideStrip::BuildDefaultWidgetTree()
{
	SetVisibility(ESlateVisibility::SelfHitTestInvisible);
	const auto MakeText = [this](const TCHAR* Name, ETextRole TextRole, ERole ColorRole) {
		UNorvaSettingsCoreUIText* Text = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), FName(Name));
		Text->SetRoles(TextRole, ColorRole);
		// Keeps the text on one line and shortens it with an ellipsis, since the strip's height is
		// fixed from outside and cannot grow for a wrapped line.
		Text->SetAutoWrapText(false);
		Text->SetTextOverflowPolicy(ETextOverflowPolicy::Ellipsis);
		Text->SetClipping(EWidgetClipping::OnDemand);
		return Text;
	};

	HeightBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), TEXT("StripHeight"));
	WidgetTree->RootWidget = HeightBox;
	UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), TEXT("StripColumn"));
	HeightBox->AddChild(Column);
	UNorvaSettingsCoreUIDivider* Hairline = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIDivider>(UNorvaSettingsCoreUIDivider::StaticClass(), TEXT("StripHairline"));
	NorvaSettingsCoreUI::AddToVerticalBox(Column, Hairline, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	Strip = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), TEXT("Strip"));
	// The root ignores the pointer for itself, but the strip's own surface takes part in hit
	// testing.
	Strip->SetVisibility(ESlateVisibility::Visible);
	Strip->SetVerticalAlignment(VAlign_Center);
	NorvaSettingsCoreUI::AddToVerticalBox(Column, Strip, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Fill);

	UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), TEXT("StripRow"));
	Strip->AddChild(Row);
	Pips = WidgetTree->ConstructWidget<UNorvaLabStepPips>(UNorvaLabStepPips::StaticClass(), TEXT("StripPips"));
	NorvaSettingsCoreUI::AddToHorizontalBox(Row, Pips, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
	UVerticalBox* Lines = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), TEXT("StripLines"));
	// The lines fill the width left over, which pushes everything after them to the right edge.
	NorvaSettingsCoreUI::AddToHorizontalBox(Row, Lines, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Center);
	ChoiceRow = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), TEXT("StripChoices"));
	NorvaSettingsCoreUI::AddToHorizontalBox(Row, ChoiceRow, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Center);
	// These two are made once and kept outside ChoiceButtons, so rebuilding the choices leaves
	// them alone.
	SkipButton = NorvaLabUI::MakeChoiceButton(this, SkipStepId, LOCTEXT("SkipStep", "Skip Step"), false);
	ChaptersButton = NorvaLabUI::MakeChoiceButton(this, ChaptersId, LOCTEXT("Chapters", "Chapters"), false);
	for (UNorvaSettingsCoreUIButton* Button : {SkipButton.Get(), ChaptersButton.Get()})
	{
		NorvaSettingsCoreUI::AddToHorizontalBox(Row, ButtonBox(Button), FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Center);
	}
	PanelHint = WidgetTree->ConstructWidget<UNorvaLabKeyHint>(UNorvaLabKeyHint::StaticClass(), TEXT("StripPanelHint"));
	PanelHint->SetKey(ENorvaLabHintKey::Lab, LOCTEXT("Panel", "Panel"));
	NorvaSettingsCoreUI::AddToHorizontalBox(Row, PanelHint, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Center);

	LineText = MakeText(TEXT("LineText"), ETextRole::Tab, ERole::Text);
	SecondRow = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), TEXT("StripSecondRow"));
	NorvaSettingsCoreUI::AddToVerticalBox(Lines, LineText, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	NorvaSettingsCoreUI::AddToVerticalBox(Lines, SecondRow, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	DoneIcon = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIIcon>(UNorvaSettingsCoreUIIcon::StaticClass(), TEXT("StripDoneIcon"));
	DoneIcon->SetIcon(ENorvaSettingsCoreUIIcon::Check);
	DoneIcon->SetColorRole(ERole::Success);
	DoneIcon->SetSize(DoneIconSize);
	SecondText = MakeText(TEXT("SecondText"), ETextRole::Caption, SecondColor);
	NorvaSettingsCoreUI::AddToHorizontalBox(SecondRow, DoneIcon, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
	NorvaSettingsCoreUI::AddToHorizontalBox(SecondRow, SecondText, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Center);
}

void UNorvaLabGuideStrip::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	if (Strip)
	{
		NorvaSettingsCoreUI::StyleBorder(Strip, View, ENorvaSettingsCoreUIRadius::None, View.GetColorWithOpacity(ERole::Backdrop, 0.97f), FLinearColor::Transparent, 0.f);
	}
	NorvaSettingsCoreUI::StyleText(LineText, View, ETextRole::Tab, ERole::Text, 1.f);
	NorvaSettingsCoreUI::StyleText(SecondText, View, ETextRole::Caption, SecondColor, 1.f);
	// Colours and fonts above apply to any tree, while the sizes, paddings and visibility below
	// belong to the tree built in code.
	if (!bTreeBuilt)
	{
		return;
	}

	if (HeightBox)
	{
		HeightBox->SetHeightOverride(StripHeight);
	}
	// Half a unit of slack, so a height computed as 88 x density still counts as full.
	const bool bShort = StripHeight < FullHeight * D - 0.5f;
	// At density 1 a strip of 88 is full, one of 80 is short, and one of 60 is compact. 72 itself
	// is not yet compact, as the limit is 71.5. A compact strip is also short, so it loses the
	// second row too.
	const bool bCompact = StripHeight < CompactHeight * D - 0.5f;
	if (Strip)
	{
		const float Side = (bCompact ? 16.f : 48.f) * D;
		// At density 1 the padding is 48 by 16 when full, 48 by 8 when short and 16 by 0 when
		// compact.
		const float Vertical = bCompact ? 0.f : (bShort ? 8.f : 16.f) * D;
		Strip->SetPadding(FMargin(Side, Vertical, Side, Vertical));
	}
	SetShown(SecondRow, !bShort);
	SetShown(ChoiceRow, !bCompact && ChoiceButtons.Num() > 0);
	// In play these two are hidden at any height, while the guide's own choices stay.
	SetShown(ButtonBox(SkipButton), !bCompact && !bInPlay);
	SetShown(ButtonBox(ChaptersButton), !bCompact && !bInPlay);
	SetShown(PanelHint, !bCompact && bShowPanelHint, ESlateVisibility::HitTestInvisible);

	for (UNorvaSettingsCoreUIButton* Button : ChoiceButtons)
	{
		StyleButtonSlot(ButtonBox(Button), D);
	}
	StyleButtonSlot(ButtonBox(SkipButton), D);
	StyleButtonSlot(ButtonBox(ChaptersButton), D);
	StyleButtonSlot(PanelHint, D);
	if (NextKeyHint && ChoiceRow && ChoiceRow->HasChild(NextKeyHint))
	{
		// The key hint takes the gap; the choice it belongs to sits close after it.
		SetRowLeft(NextKeyHint, ButtonGap * D);
		// Must come after the loop that styles the choice buttons, as it replaces the 24 gap given
		// there with the smaller one.
		SetRowLeft(ChoiceRow->GetChildAt(ChoiceRow->GetChildIndex(NextKeyHint) + 1), Sizes.Space2 * D);
	}
	if (LineText)
	{
		// The padding goes on the column around the line, so both text lines move together.
		SetRowLeft(LineText->GetParent(), LinesGap * D);
	}
	// Reads the icon's visibility, so Refresh has to show or hide the icon before its theme pass.
	// Without an icon the text starts flush with the line above.
	SetRowLeft(SecondText, DoneIcon && DoneIcon->GetVisibility() != ESlateVisibility::Collapsed ? Sizes.Space2 * D : 0.f);

	// The casts give the list a single element type, which the loop needs for its mix of buttons
	// and hints.
	for (UNorvaSettingsCoreUIUserWidget* Widget : {static_cast<UNorvaSettingsCoreUIUserWidget*>(SkipButton.Get()),
			 static_cast<UNorvaSettingsCoreUIUserWidget*>(ChaptersButton.Get()), static_cast<UNorvaSettingsCoreUIUserWidget*>(PanelHint.Get()),
			 static_cast<UNorvaSettingsCoreUIUserWidget*>(NextKeyHint.Get())})
	{
		if (Widget)
		{
			Widget->SetOwningPlayerIndex(OwningPlayerIndex);
		}
	}
	// Repeated on each pass so that rebuilt buttons get the index too; null entries are possible
	// here.
	for (UNorvaSettingsCoreUIButton* Button : ChoiceButtons)
	{
		if (Button)
		{
			Button->SetOwningPlayerIndex(OwningPlayerIndex);
		}
	}
}

#undef LOCTEXT_NAMESPACE
