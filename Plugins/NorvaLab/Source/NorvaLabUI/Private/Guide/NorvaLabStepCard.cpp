/*
 * Keeps a guide card on screen up to date with the step's line, hint, key prompt, condition status
 * and choices, or a done state for a completed step. Guide, done moment and input device changes
 * all lead to Refresh, which picks a chapter and step for ShowStep, or calls Clear when there is
 * none. ShowStep fills the widgets and ends in SetStatus and RebuildButtons; a clicked choice goes
 * back to the guide subsystem. ApplyTheme owns fonts, colours and spacing, so code that adds
 * buttons or changes StatusColor has to refresh the theme afterwards.
 */
#include "Guide/NorvaLabStepCard.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "Dock/NorvaLabKeyHint.h"
#include "EnhancedInputSubsystems.h"
#include "Engine/LocalPlayer.h"
#include "Glyphs/NorvaSettingsCoreUIGlyph.h"
#include "Glyphs/NorvaSettingsCoreUIGlyphTypes.h"
#include "Guide/NorvaLabGuideChapter.h"
#include "Guide/NorvaLabGuideCondition.h"
#include "Guide/NorvaLabGuideStep.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "Guide/NorvaLabGuideTarget.h"
#include "Guide/NorvaLabGuideUISubsystem.h"
#include "Guide/NorvaLabStepPips.h"
#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "InputAction.h"
#include "NorvaLabTextFitting.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "NorvaSettingsCoreUITweens.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

using ERole = ENorvaSettingsCoreUIColorRole;
using ETextRole = ENorvaSettingsCoreUITextRole;

namespace
{
// CardWidth, CardPadding and WrapWidth are sizes at density 1, multiplied in ApplyTheme. WrapWidth
// is the card's width less the padding on both sides, 520 - 2 * 20 = 480, so change the three
// together.
constexpr float CardWidth = 520.f;
constexpr float CardPadding = 20.f;
constexpr float WrapWidth = 480.f;
constexpr float FadeInSeconds = 0.18f;
constexpr float RowIconSize = 24.f;

void SetShown(UWidget* Widget, bool bShown)
{
	if (Widget)
	{
		// SelfHitTestInvisible keeps the widget itself out of pointer hits but lets its children
		// take them, which the button row depends on. Collapsed also gives up the layout space, so
		// a hidden row leaves no gap.
		Widget->SetVisibility(bShown ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed);
	}
}

/** Sets the widget's top padding only inside a vertical box, so a designed tree keeps its own. */
void SetColumnTop(UWidget* Widget, float Top)
{
	if (UVerticalBoxSlot* Slot = Widget ? Cast<UVerticalBoxSlot>(Widget->Slot) : nullptr)
	{
		// The whole margin is replaced, so the other three sides become zero.
		Slot->SetPadding(FMargin(0.f, Top, 0.f, 0.f));
	}
}

// SetRowLeft and SetRowRight each zero the side the other one sets, so use one of them per widget.
void SetRowLeft(UWidget* Widget, float Left)
{
	if (UHorizontalBoxSlot* Slot = Widget ? Cast<UHorizontalBoxSlot>(Widget->Slot) : nullptr)
	{
		Slot->SetPadding(FMargin(Left, 0.f, 0.f, 0.f));
	}
}

void SetRowRight(UWidget* Widget, float Right)
{
	if (UHorizontalBoxSlot* Slot = Widget ? Cast<UHorizontalBoxSlot>(Widget->Slot) : nullptr)
	{
		Slot->SetPadding(FMargin(0.f, 0.f, Right, 0.f));
	}
}

/** The first key mapped to the action on the device the player uses; none without Enhanced Input or a mapping. */
FKey FindMappedKey(const ULocalPlayer* LocalPlayer, const TSoftObjectPtr<UInputAction>& Action, bool bGamepad)
{
	if (Action.IsNull() || !LocalPlayer)
	{
		// An invalid key tells ShowStep to keep the key stored in the step.
		return FKey();
	}
	// An action already in memory is used as it is; otherwise this call blocks until the asset is
	// loaded.
	const UInputAction* Loaded = Action.Get() ? Action.Get() : Action.LoadSynchronous();
	const UEnhancedInputLocalPlayerSubsystem* Input = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(LocalPlayer);
	if (!Loaded || !Input)
	{
		return FKey();
	}
	for (const FKey& Mapped : Input->QueryKeysMappedToAction(Loaded))
	{
		// Mouse buttons are not gamepad keys, so they count as keyboard here. Touch keys would
		// pass the same test and are dropped by the second check. With E and a gamepad button
		// mapped, bGamepad false returns E and true returns the gamepad button.
		if (Mapped.IsGamepadKey() == bGamepad && !Mapped.IsTouch())
		{
			return Mapped;
		}
	}
	return FKey();
}
} // namespace

// The status labels have a text namespace of their own, apart from the card's. Renaming it or one
// of its keys detaches existing translations.
#define LOCTEXT_NAMESPACE "NorvaLabGuideStatus"

namespace NorvaLabUI
{
// Kind carries an ENorvaLabConditionStatus as a plain byte. A value outside the enum reaches the
// default case and looks like None: no icon and an empty label.
FNorvaLabStatusLook GetStatusLook(uint8 Kind)
{
	using EIcon = ENorvaSettingsCoreUIIcon;
	switch (static_cast<ENorvaLabConditionStatus>(Kind))
	{
	case ENorvaLabConditionStatus::Checking:
		return {EIcon::Spinner, ERole::TextMuted, LOCTEXT("Checking", "Checking...")};
	case ENorvaLabConditionStatus::Passed:
		return {EIcon::Check, ERole::Success, LOCTEXT("Passed", "Passed")};
	case ENorvaLabConditionStatus::Failed:
		return {EIcon::Warning, ERole::Danger, LOCTEXT("Failed", "Failed")};
	case ENorvaLabConditionStatus::NotAvailable:
		return {EIcon::Info, ERole::TextMuted, LOCTEXT("NotAvailable", "Not Available")};
	case ENorvaLabConditionStatus::None:
	default:
		return {EIcon::None, ERole::TextMuted, FText::GetEmpty()};
	}
}
} // namespace NorvaLabUI

#undef LOCTEXT_NAMESPACE
#define LOCTEXT_NAMESPACE "NorvaLabStepCard"

void UNorvaLabStepCard::NativeConstruct()
{
	// Construct can run again for the same widget, for example when it is removed and added back,
	// so a valid handle is taken as already subscribed and is not bound twice.
	Super::NativeConstruct();
	ULocalPlayer* LocalPlayer = GetOwningLocalPlayerOfWidget();
	if (!GuideChangedHandle.IsValid())
	{
		if (UNorvaLabGuideSubsystem* Guide = UNorvaLabGuideSubsystem::Get(LocalPlayer))
		{
			GuideChangedHandle = Guide->OnChanged.AddUObject(this, &UNorvaLabStepCard::Refresh);
		}
	}
	if (!DoneMomentHandle.IsValid())
	{
		if (UNorvaLabGuideUISubsystem* GuideUI = UNorvaLabGuideUISubsystem::Get(LocalPlayer))
		{
			DoneMomentHandle = GuideUI->OnDoneMomentChanged.AddUObject(this, &UNorvaLabStepCard::HandleDoneMomentChanged);
		}
	}
	UNorvaSettingsCoreInputDeviceSubsystem* Devices = UNorvaSettingsCoreInputDeviceSubsystem::Get(LocalPlayer);
	// The device subsystem is remembered so the subscription can move when the lookup gives
	// another one: unbind from the old, then bind to the new. If both are the same, the binding
	// stays as it is.
	if (Devices != InputDevices.Get())
	{
		if (UNorvaSettingsCoreInputDeviceSubsystem* Old = InputDevices.Get())
		{
			Old->OnInputStateChanged.Remove(InputDevicesHandle);
		}
		// Reset even when there is no new subsystem, so the handle does not outlast the binding it
		// stands for.
		InputDevicesHandle.Reset();
		InputDevices = Devices;
		if (Devices)
		{
			// The prompt's key follows keyboard or gamepad.
			InputDevicesHandle = Devices->OnInputStateChanged.AddUObject(this, &UNorvaLabStepCard::Refresh);
		}
	}
	// Changes from before the bindings existed were not heard, so the present state is read once
	// here.
	Refresh();
}

// Looks the guide subsystems up again and skips one that is gone. The handles are reset in either
// case, which lets a later NativeConstruct subscribe afresh.
void UNorvaLabStepCard::RemoveBindings()
{
	// The subsystems may already be gone when the game instance shuts down before the card.
	ULocalPlayer* LocalPlayer = GetOwningLocalPlayerOfWidget();
	if (GuideChangedHandle.IsValid())
	{
		if (UNorvaLabGuideSubsystem* Guide = UNorvaLabGuideSubsystem::Get(LocalPlayer))
		{
			Guide->OnChanged.Remove(GuideChangedHandle);
		}
	}
	if (DoneMomentHandle.IsValid())
	{
		if (UNorvaLabGuideUISubsystem* GuideUI = UNorvaLabGuideUISubsystem::Get(LocalPlayer))
		{
			GuideUI->OnDoneMomentChanged.Remove(DoneMomentHandle);
		}
	}
	if (UNorvaSettingsCoreInputDeviceSubsystem* Devices = InputDevices.Get())
	{
		Devices->OnInputStateChanged.Remove(InputDevicesHandle);
	}
	GuideChangedHandle.Reset();
	DoneMomentHandle.Reset();
	InputDevicesHandle.Reset();
	InputDevices.Reset();
}

void UNorvaLabStepCard::NativeDestruct()
{
	// Unbinding comes first so that no broadcast can refresh the card while it is being taken
	// down.
	RemoveBindings();
	FNorvaSettingsCoreUITweens::StopAll(Card, true);
	FNorvaSettingsCoreUITweens::StopAll(this, true);
	bShowingDone = false;
	Super::NativeDestruct();
}

void UNorvaLabStepCard::Refresh()
{
	const UNorvaLabGuideUISubsystem* GuideUI = UNorvaLabGuideUISubsystem::Get(GetOwningLocalPlayerOfWidget());
	// A done moment wins over the active step, so the card keeps showing the done step even when
	// the guide already has another one active.
	if (GuideUI && GuideUI->HasValidDoneMoment())
	{
		bShowingDone = true;
		ShowStep(GuideUI->GetDoneChapter().Get(), GuideUI->GetDoneStepIndex(), true);
		return;
	}
	// Cleared before either branch below, because HandleDoneMomentChanged compares this flag from
	// before and after the call.
	bShowingDone = false;
	UNorvaLabGuideSubsystem* Guide = UNorvaLabGuideSubsystem::Get(GetOwningLocalPlayerOfWidget());
	if (Guide && Guide->GetActiveChapter())
	{
		ShowStep(Guide->GetActiveChapter(), Guide->GetActiveStepIndex(), false);
	}
	else
	{
		Clear();
	}
}

void UNorvaLabStepCard::HandleDoneMomentChanged()
{
	// Must be read before Refresh overwrites it. The fade runs on the change from done to not
	// done; entering a done moment, or going from one straight to another, swaps the content at
	// once.
	const bool bWasShowingDone = bShowingDone;
	Refresh();
	if (bWasShowingDone && !bShowingDone && Card)
	{
		FNorvaSettingsCoreUITweens::TweenOpacity(Card, 0.f, 1.f, GetThemeView().ScaleDuration(FadeInSeconds), ENorvaSettingsCoreUIEase::QuadOut);
	}
}

void UNorvaLabStepCard::ShowStep(UNorvaLabGuideChapter* Chapter, int32 StepIndex, bool bDone)
{
	UNorvaLabGuideSubsystem* Guide = UNorvaLabGuideSubsystem::Get(GetOwningLocalPlayerOfWidget());
	// A null chapter or an index outside its steps gives a null Step, and the card is then cleared
	// rather than left with the content of the step before.
	const UNorvaLabGuideStep* Step = Chapter && Chapter->Steps.IsValidIndex(StepIndex) ? Chapter->Steps[StepIndex].Get() : nullptr;
	if (!Guide || !Step)
	{
		Clear();
		return;
	}
	if (HeaderText)
	{
		HeaderText->SetText(Chapter->GetStepHeader(Guide->GetChapterNumber(Chapter->ChapterId), StepIndex));
	}
	if (Pips)
	{
		TArray<ENorvaLabStepState> States;
		// One state per step in step order, so a pip's position is the step's index. The list is
		// filled even if the chapter hides the pips.
		for (int32 Index = 0; Index < Chapter->Steps.Num(); ++Index)
		{
			States.Add(Guide->GetStepState(Chapter->ChapterId, Index));
		}
		Pips->SetVisibility(Chapter->HidesStepProgress() ? ESlateVisibility::Collapsed : ESlateVisibility::SelfHitTestInvisible);
		Pips->SetStates(States);
	}
	if (LineText)
	{
		LineText->SetText(Step->GetLine());
		SetShown(LineText, true);
	}

	// The hint is chosen in rising priority: empty in a done moment or before the hint is due,
	// then the step's own hint, then whatever the target reports below.
	FText Hint = bDone || !Guide->IsHintDue() ? FText::GetEmpty() : Step->Hint;
	if (!bDone && Step->Target)
	{
		// A target that knows where it is speaks at once, without waiting for the hint.
		FNorvaLabTargetPlacement Placement;
		// The return value is not needed: a target can fail to find its place and still give a
		// hint, as UNorvaLabWidgetPathTarget does with the hint of its first part. Placement is a
		// new local on each call because that class sets fields without clearing old ones.
		Step->Target->Resolve(Guide->GetConditionContext(), Placement);
		if (!Placement.Hint.IsEmpty())
		{
			Hint = Placement.Hint;
		}
	}
	if (HintText)
	{
		HintText->SetText(Hint);
		SetShown(HintText, !Hint.IsEmpty());
	}

	const bool bPrompt = !bDone && !Step->PromptLabel.IsEmpty();
	SetShown(PromptRow, bPrompt);
	if (bPrompt && PromptGlyph)
	{
		// The step's own key for the device is the fallback. A key found in the player's mappings
		// replaces it, so after remapping the prompt shows the key that really triggers the
		// action.
		const bool bGamepad = IsUsingGamepad();
		FKey Key = bGamepad ? Step->PromptGamepadKey : Step->PromptKeyboardKey;
		const FKey Mapped = FindMappedKey(GetOwningLocalPlayerOfWidget(), Step->PromptAction, bGamepad);
		if (Mapped.IsValid())
		{
			Key = Mapped;
		}
		PromptGlyph->SetKey(Key, bGamepad ? NorvaSettingsCoreUI::ToGlyphFamily(GetGamepadFamily()) : ENorvaSettingsCoreUIGlyphFamily::KeyboardMouse);
		if (PromptText)
		{
			PromptText->SetText(Step->PromptLabel);
		}
	}

	SetShown(DoneRow, bDone);
	// A done step shows the done row instead of its condition. SetStatus gets None for it, which
	// hides both the status row and the detail text.
	if (!bDone && Step->Condition)
	{
		FText Detail;
		const ENorvaLabConditionStatus Kind = Step->Condition->GetStatus(Detail);
		SetStatus(static_cast<uint8>(Kind), Detail);
	}
	else
	{
		SetStatus(static_cast<uint8>(ENorvaLabConditionStatus::None), FText::GetEmpty());
	}
	// The empty list in a done moment removes the earlier buttons, so a choice cannot be pressed
	// for a step that is over.
	RebuildButtons(bDone ? TArray<FNorvaLabGuideChoice>() : Guide->GetChoices());
}

void UNorvaLabStepCard::Clear()
{
	// Each widget hidden here is shown again by ShowStep or SetStatus when it has content. A new
	// widget added to this list needs the same, or it stays hidden after the first Clear.
	for (UWidget* Widget : {static_cast<UWidget*>(Pips.Get()), static_cast<UWidget*>(PromptRow.Get()), static_cast<UWidget*>(DoneRow.Get()),
			 static_cast<UWidget*>(StatusRow.Get()), static_cast<UWidget*>(StatusDetail.Get()), static_cast<UWidget*>(LineText.Get()),
			 static_cast<UWidget*>(HintText.Get())})
	{
		SetShown(Widget, false);
	}
	if (HeaderText)
	{
		// The header is emptied and not collapsed, because ShowStep sets its text but does not
		// restore its visibility.
		HeaderText->SetText(FText::GetEmpty());
	}
	RebuildButtons({});
}

void UNorvaLabStepCard::SetStatus(uint8 Kind, const FText& Detail)
{
	const bool bAny = Kind != static_cast<uint8>(ENorvaLabConditionStatus::None);
	SetShown(StatusRow, bAny);
	SetShown(StatusDetail, bAny && !Detail.IsEmpty());
	// With None the old icon, label and detail stay in the hidden widgets; the call that next
	// shows the row replaces them.
	if (!bAny)
	{
		return;
	}
	const FNorvaLabStatusLook Look = NorvaLabUI::GetStatusLook(Kind);
	if (StatusIcon)
	{
		StatusIcon->SetIcon(Look.Icon);
		StatusIcon->SetColorRole(Look.ColorRole);
	}
	if (StatusText)
	{
		StatusText->SetText(Look.Label);
	}
	if (StatusDetail)
	{
		StatusDetail->SetText(Detail);
	}
	// ApplyTheme colours StatusText from StatusColor, so the new role is stored first and the
	// theme refreshed after it. Going from Checking to NotAvailable keeps TextMuted and skips the
	// refresh.
	if (Look.ColorRole != StatusColor)
	{
		StatusColor = Look.ColorRole;
		RefreshTheme();
	}
}

void UNorvaLabStepCard::RebuildButtons(const TArray<FNorvaLabGuideChoice>& Choices)
{
	if (!ButtonRow)
	{
		return;
	}
	// The row, both lists and the key hint are emptied together, so the button at an index keeps
	// matching the id at the same index in ButtonIds.
	ButtonRow->ClearChildren();
	Buttons.Reset();
	ButtonIds.Reset();
	NextKeyHint = nullptr;
	for (const FNorvaLabGuideChoice& Choice : Choices)
	{
		// The Next key hint goes directly before the first primary choice, and later primary
		// choices get none once it exists. A quiet choice followed by a primary one gives: quiet
		// button, hint, primary button.
		if (Choice.bPrimary && !NextKeyHint)
		{
			NextKeyHint = CreateWidget<UNorvaLabKeyHint>(WidgetTree, UNorvaLabKeyHint::StaticClass());
			if (NextKeyHint)
			{
				NextKeyHint->SetOwningPlayerIndex(OwningPlayerIndex);
				NextKeyHint->SetKey(ENorvaLabHintKey::Next, FText::GetEmpty());
				NorvaSettingsCoreUI::AddToHorizontalBox(ButtonRow, NextKeyHint, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
			}
		}
		AddButton(Choice.Id, Choice.Label, Choice.bPrimary);
		// AddButton may add nothing. Last is then an earlier button that already has this setting,
		// or the list is empty and the check skips it.
		if (Buttons.Num() > 0 && Buttons.Last())
		{
			// The player's focus stays in play; choices are pressed by pointer or the Next key.
			Buttons.Last()->SetIsFocusable(false);
		}
	}
	SetShown(ButtonRow, Buttons.Num() > 0);
	// The new slots start without padding; ApplyTheme gives the buttons and the key hint their
	// spacing.
	RefreshTheme();
}

void UNorvaLabStepCard::AddButton(FName Id, const FText& Label, bool bPrimary)
{
	UNorvaSettingsCoreUIButton* Button = CreateWidget<UNorvaSettingsCoreUIButton>(WidgetTree, UNorvaSettingsCoreUIButton::StaticClass());
	if (!Button)
	{
		return;
	}
	Button->SetOwningPlayerIndex(OwningPlayerIndex);
	Button->SetVariant(bPrimary ? ENorvaSettingsCoreUIButtonVariant::Primary : ENorvaSettingsCoreUIButtonVariant::Quiet);
	Button->SetLabel(Label);
	// The handler holds the card weakly and looks the guide up at each click, so a button that
	// outlives its card does nothing. Id is copied because the choice belongs to the caller's
	// list.
	TWeakObjectPtr<UNorvaLabStepCard> WeakThis(this);
	Button->OnClickedNative.AddLambda([WeakThis, Id]() {
		UNorvaLabStepCard* Self = WeakThis.Get();
		if (UNorvaLabGuideSubsystem* Guide = Self ? UNorvaLabGuideSubsystem::Get(Self->GetOwningLocalPlayerOfWidget()) : nullptr)
		{
			Guide->HandleChoice(Id);
		}
	});
	NorvaSettingsCoreUI::AddToHorizontalBox(ButtonRow, Button, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Center);
	// Both lists grow together, and after the button is known to exist, which keeps their indices
	// matched.
	Buttons.Add(Button);
	ButtonIds.Add(Id);
}

// Builds the card in code as a size box around a border around one column. Slots get zero padding
// here because spacing follows the density, which ApplyTheme knows.
void UNorvaLabStepCard::BuildDefaultWidgetTree()
{
	const auto MakeText = [this](const TCHAR* Name, ETextRole TextRole, ERole ColorRole, bool bWrap) {
		UNorvaSettingsCoreUIText* Text = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), FName(Name));
		Text->SetRoles(TextRole, ColorRole);
		Text->SetAutoWrapText(bWrap);
		return Text;
	};
	const auto MakeRow = [this](const TCHAR* Name) { return WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName(Name)); };
	const auto MakeIcon = [this](const TCHAR* Name) {
		UNorvaSettingsCoreUIIcon* Icon = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIIcon>(UNorvaSettingsCoreUIIcon::StaticClass(), FName(Name));
		Icon->SetSize(RowIconSize);
		return Icon;
	};

	WidthBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), TEXT("WidthBox"));
	WidgetTree->RootWidget = WidthBox;
	Card = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), TEXT("Card"));
	WidthBox->AddChild(Card);
	UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), TEXT("Column"));
	Card->AddChild(Column);

	UHorizontalBox* Header = MakeRow(TEXT("Header"));
	HeaderText = MakeText(TEXT("HeaderText"), ETextRole::Caption, ERole::TextMuted, false);
	Pips = WidgetTree->ConstructWidget<UNorvaLabStepPips>(UNorvaLabStepPips::StaticClass(), TEXT("Pips"));
	// The header text fills the free width and so pushes the pips to the right edge.
	NorvaSettingsCoreUI::AddToHorizontalBox(Header, HeaderText, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Center);
	NorvaSettingsCoreUI::AddToHorizontalBox(Header, Pips, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Center);

	LineText = MakeText(TEXT("LineText"), ETextRole::Tab, ERole::Text, true);
	HintText = MakeText(TEXT("HintText"), ETextRole::Caption, ERole::TextMuted, true);

	PromptRow = MakeRow(TEXT("PromptRow"));
	PromptGlyph = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIGlyph>(UNorvaSettingsCoreUIGlyph::StaticClass(), TEXT("PromptGlyph"));
	PromptText = MakeText(TEXT("PromptText"), ETextRole::Caption, ERole::Text, false);
	NorvaSettingsCoreUI::AddToHorizontalBox(PromptRow, PromptGlyph, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
	NorvaSettingsCoreUI::AddToHorizontalBox(PromptRow, PromptText, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);

	DoneRow = MakeRow(TEXT("DoneRow"));
	DoneIcon = MakeIcon(TEXT("DoneIcon"));
	// The icon and label of the done row do not change, so they are set once here and ShowStep
	// just shows or hides the row.
	DoneIcon->SetIcon(ENorvaSettingsCoreUIIcon::Check);
	DoneIcon->SetColorRole(ERole::Success);
	DoneText = MakeText(TEXT("DoneText"), ETextRole::Caption, ERole::Success, false);
	DoneText->SetText(LOCTEXT("Done", "Done"));
	NorvaSettingsCoreUI::AddToHorizontalBox(DoneRow, DoneIcon, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
	NorvaSettingsCoreUI::AddToHorizontalBox(DoneRow, DoneText, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);

	StatusRow = MakeRow(TEXT("StatusRow"));
	StatusIcon = MakeIcon(TEXT("StatusIcon"));
	StatusText = MakeText(TEXT("StatusText"), ETextRole::Caption, StatusColor, false);
	NorvaSettingsCoreUI::AddToHorizontalBox(StatusRow, StatusIcon, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
	NorvaSettingsCoreUI::AddToHorizontalBox(StatusRow, StatusText, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);

	// A plain text block, since ApplyTheme gives it a monospaced font and a colour directly
	// instead of through text roles.
	StatusDetail = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), TEXT("StatusDetail"));
	StatusDetail->SetAutoWrapText(true);

	ButtonRow = MakeRow(TEXT("ButtonRow"));

	// The order of this list is the order on the card from top to bottom.
	for (UWidget* Child : {static_cast<UWidget*>(Header), static_cast<UWidget*>(LineText.Get()), static_cast<UWidget*>(HintText.Get()),
			 static_cast<UWidget*>(PromptRow.Get()), static_cast<UWidget*>(DoneRow.Get()), static_cast<UWidget*>(StatusRow.Get()),
			 static_cast<UWidget*>(StatusDetail.Get())})
	{
		NorvaSettingsCoreUI::AddToVerticalBox(Column, Child, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	}
	// Fill with bottom alignment gives the buttons the spare height and keeps them at the lower
	// edge when the card is taller than its content.
	NorvaSettingsCoreUI::AddToVerticalBox(Column, ButtonRow, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Bottom);
}

void UNorvaLabStepCard::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	if (Card)
	{
		// High contrast replaces the transparent border of zero width with an outline 2 units
		// wide, so the card's edge does not depend on its fill colour.
		NorvaSettingsCoreUI::StyleBorder(Card, View, ENorvaSettingsCoreUIRadius::Large, View.GetColorWithOpacity(ERole::SurfaceRaised, 0.94f),
			View.bHighContrast ? View.GetColor(ERole::Outline) : FLinearColor::Transparent, View.bHighContrast ? 2.f : 0.f);
	}
	NorvaSettingsCoreUI::StyleText(HeaderText, View, ETextRole::Caption, ERole::TextMuted, 1.f);
	NorvaSettingsCoreUI::StyleText(LineText, View, ETextRole::Tab, ERole::Text, 1.f);
	NorvaSettingsCoreUI::StyleText(HintText, View, ETextRole::Caption, ERole::TextMuted, 1.f);
	NorvaSettingsCoreUI::StyleText(PromptText, View, ETextRole::Caption, ERole::Text, 1.f);
	NorvaSettingsCoreUI::StyleText(DoneText, View, ETextRole::Caption, ERole::Success, 1.f);
	NorvaSettingsCoreUI::StyleText(StatusText, View, ETextRole::Caption, StatusColor, 1.f);
	if (StatusDetail)
	{
		StatusDetail->SetFont(NorvaLabUI::MakeMonoFont(View, ETextRole::Caption));
		StatusDetail->SetColorAndOpacity(FSlateColor(View.GetColor(ERole::Text)));
	}
	// Fonts and colours above are applied in either case; the width, padding and wrapping below
	// wait for bTreeBuilt.
	if (!bTreeBuilt)
	{
		return;
	}
	if (WidthBox)
	{
		// At a density of 1.5 the card is 780 wide with 30 of padding on each side, which leaves
		// the 720 used as wrap width below.
		WidthBox->SetWidthOverride(CardWidth * D);
	}
	if (Card)
	{
		Card->SetPadding(FMargin(CardPadding * D));
	}
	SetColumnTop(LineText, Sizes.Space3 * D);
	SetColumnTop(HintText, Sizes.Space2 * D);
	SetColumnTop(PromptRow, Sizes.Space3 * D);
	SetColumnTop(DoneRow, Sizes.Space3 * D);
	SetColumnTop(StatusRow, Sizes.Space3 * D);
	SetColumnTop(ButtonRow, Sizes.Space3 * D);
	SetColumnTop(StatusDetail, Sizes.Space1 * D);
	SetRowLeft(PromptText, Sizes.Space2 * D);
	SetRowLeft(DoneText, Sizes.Space2 * D);
	SetRowLeft(StatusText, Sizes.Space2 * D);
	// Buttons and the key hint are spaced on their right, so the first of them starts flush with
	// the text above.
	for (UNorvaSettingsCoreUIButton* Button : Buttons)
	{
		SetRowRight(Button, Sizes.Space2 * D);
	}
	SetRowRight(NextKeyHint, Sizes.Space2 * D);
	// Auto wrapping works from the width of an earlier layout. The explicit width lets these texts
	// report a wrapped height from the first layout on.
	for (UTextBlock* Text : {LineText.Get(), HintText.Get(), StatusDetail.Get()})
	{
		if (Text)
		{
			Text->SetWrapTextAt(WrapWidth * D);
		}
	}
}

#undef LOCTEXT_NAMESPACE
