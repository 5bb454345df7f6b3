/*
 * Runs a modal that asks for a profile name and hands back either a cleaned, accepted name or a
 * cancel. Setup must come before showing, because it stores the limit, the validator and whether
 * an on-screen keyboard exists, which OnShown then reads. Typed text passes through the character
 * filter, HandleTextChanged and Validate, which leaves its verdict in ErrorText; an empty
 * ErrorText means the name may be confirmed. All ways out share bAnswered, so one showing reports
 * a single result.
 */
#include "Profiles/NorvaSettingsProfileNameDialog.h"

#include "Blueprint/WidgetTree.h"
#include "Components/VerticalBox.h"
#include "Components/VerticalBoxSlot.h"
#include "Components/WrapBox.h"
#include "Internationalization/Internationalization.h"
#include "Misc/StringUtils.h"
#include "NorvaSettingsCorePlatform.h"
#include "Templates/UnrealTemplate.h"
#include "Narration/NorvaSettingsCoreUINarrationSubsystem.h"
#include "NorvaSettingsCoreUITweens.h"
#include "Profiles/NorvaSettingsProfiles.h"
#include "Widgets/Keyboard/NorvaSettingsCoreUIKeyboard.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIEditableText.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUITextField.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsProfileNameDialog"

namespace
{
/** The surrogate a three-byte sequence at Pos stands for (ED A0..BF xx); 0 when it is none. */
char32_t EncodedSurrogateAt(const FString& Text, int32 Pos)
{
	// Three units must be left from Pos. This also covers the look-ahead at Pos + 3, which may
	// point past the end of the text.
	if (Pos + 2 >= Text.Len())
	{
		return 0;
	}
	const uint8 Lead = uint8(Text[Pos]);
	const uint8 Second = uint8(Text[Pos + 1]);
	const uint8 Third = uint8(Text[Pos + 2]);
	if (Lead != 0xED || Second < 0xA0 || Second > 0xBF || (Third & 0xC0) != 0x80)
	{
		return 0;
	}
	// Puts the six payload bits of each continuation byte back under 0xD000. For ED A0 BD, 0xA0
	// gives 0x20 << 6 = 0x800 and 0xBD gives 0x3D, so the result is 0xD83D.
	return char32_t(0xD000 | ((Second & 0x3F) << 6) | (Third & 0x3F));
}

bool IsHighSurrogate(char32_t Unit) { return Unit >= 0xD800 && Unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t Unit) { return Unit >= 0xDC00 && Unit <= 0xDFFF; }
} // namespace

// Walks the text one code point at a time and builds a new string. Encoded surrogate pairs are
// joined into one character, unpaired halves are skipped, and other pieces are kept if they are
// valid UTF-8 and not forbidden. An empty text gives an empty result.
FString NorvaSettingsUI::RemoveForbiddenNameCharacters(const FString& Text)
{
	// The field's text is UTF-8: a half of a UTF-16 pair can only reach it as
	// an encoded surrogate, which is ill-formed there. Such halves pair up or go.
	FString Kept;
	Kept.Reserve(Text.Len());
	for (int32 Pos = 0; Pos < Text.Len();)
	{
		if (const char32_t High = EncodedSurrogateAt(Text, Pos))
		{
			// A low half in first place leaves Low at 0, so it is dropped by itself. After an
			// unpaired high half, Pos moves by three and the sequence behind it is examined
			// afresh.
			const char32_t Low = IsHighSurrogate(High) ? EncodedSurrogateAt(Text, Pos + 3) : 0;
			if (IsLowSurrogate(Low))
			{
				// Standard UTF-16 pairing: 0xD83D with 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200
				// = 0x1F600. Both halves took three bytes each, hence the step of six.
				StringUtils::AppendCodePoint(Kept, 0x10000 + ((High - 0xD800) << 10) + (Low - 0xDC00));
				Pos += 6;
			}
			else
			{
				Pos += 3;
			}
			continue;
		}
		const size_t Length = StringUtils::CodePointLengthAt(Text, size_t(Pos));
		// At least one unit is consumed, even if no length can be told; a step of 0 would loop
		// forever.
		const int32 Step = FMath::Max(int32(Length), 1);
		const FString Piece = Text.Mid(Pos, Step);
		size_t Decoded = 0;
		const char32_t Character = StringUtils::DecodeCodePointAt(Piece, 0, Decoded);
		// The piece is checked for validity as well, because the decoded value of a malformed
		// piece says nothing about whether its bytes may stay.
		if (StringUtils::IsValidUtf8(Piece) && !NorvaSettings::IsForbiddenProfileNameCharacter(Character))
		{
			Kept += Piece;
		}
		Pos += Step;
	}
	return Kept;
}

// Adds the parts from top to bottom with zero margins; ApplyTheme sets the real spacing through
// their slots. The hint and the keyboard start collapsed, and OnShown reveals one of them when the
// input device calls for it.
void UNorvaSettingsProfileNameDialog::BuildPanelBody(UVerticalBox* InColumn)
{
	using namespace NorvaSettingsCoreUI;
	NameField = WidgetTree->ConstructWidget<UNorvaSettingsCoreUITextField>(UNorvaSettingsCoreUITextField::StaticClass(), FName("NameField"));
	NameField->FieldName = LOCTEXT("FieldName", "Name");
	AddToVerticalBox(InColumn, NameField, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);

	UNorvaSettingsCoreUIText* NoKeyboard =
		WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), FName("NoKeyboardText"));
	NoKeyboard->SetAutoWrapText(true);
	NoKeyboard->SetText(LOCTEXT("NoKeyboard", "Connect a keyboard to type a name."));
	NoKeyboard->SetVisibility(ESlateVisibility::Collapsed);
	AddToVerticalBox(InColumn, NoKeyboard, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	NoKeyboardText = NoKeyboard;

	Keyboard = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIKeyboard>(UNorvaSettingsCoreUIKeyboard::StaticClass(), FName("Keyboard"));
	Keyboard->SetMode(ENorvaSettingsCoreUIKeyboardMode::Name);
	Keyboard->SetDoneKey(EKeys::Gamepad_Special_Right);
	Keyboard->SetVisibility(ESlateVisibility::Collapsed);
	AddToVerticalBox(InColumn, Keyboard, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Center, VAlign_Fill);

	ButtonRow = WidgetTree->ConstructWidget<UWrapBox>(UWrapBox::StaticClass(), FName("ButtonRow"));
	ButtonRow->SetHorizontalAlignment(HAlign_Right);
	AddToVerticalBox(InColumn, ButtonRow, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	CancelButton = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIButton>(UNorvaSettingsCoreUIButton::StaticClass(), FName("CancelButton"));
	CancelButton->SetLabel(LOCTEXT("Cancel", "Cancel"));
	ButtonRow->AddChild(CancelButton);
	ConfirmButton = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIButton>(UNorvaSettingsCoreUIButton::StaticClass(), FName("ConfirmButton"));
	ConfirmButton->SetVariant(ENorvaSettingsCoreUIButtonVariant::Primary);
	ButtonRow->AddChild(ConfirmButton);
	UNorvaSettingsCoreUIButton::LinkNavigation({CancelButton, ConfirmButton}, 0);
}

void UNorvaSettingsProfileNameDialog::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	Super::ApplyTheme(View);
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	NorvaSettingsCoreUI::StyleText(NoKeyboardText, View, ENorvaSettingsCoreUITextRole::Caption, ENorvaSettingsCoreUIColorRole::TextMuted);
	// Pairs each part with the gap above it. The gap is multiplied by the density, so a size of 16
	// at density 1.5 becomes 24. Parts that are missing or sit in another kind of slot are passed
	// over.
	const TPair<UWidget*, float> Tops[] = {
		{NameField, Sizes.Space5}, {NoKeyboardText, Sizes.Space3}, {Keyboard, Sizes.Space4}, {ButtonRow, Sizes.Space6}};
	for (const TPair<UWidget*, float>& Top : Tops)
	{
		if (UVerticalBoxSlot* Slot = Top.Key ? Cast<UVerticalBoxSlot>(Top.Key->Slot) : nullptr)
		{
			Slot->SetPadding(FMargin(0.f, Top.Value * D, 0.f, 0.f));
		}
	}
	if (ButtonRow)
	{
		ButtonRow->SetInnerSlotPadding(FVector2D(Sizes.Space3 * D, Sizes.Space3 * D));
	}
}

void UNorvaSettingsProfileNameDialog::Setup(const FText& InTitle, const FString& InInitialName, const FText& InConfirmLabel, int32 InMaxLength,
	TFunction<FText(const FString&)> InValidator)
{
	InitialName = InInitialName;
	ConfirmLabel = InConfirmLabel;
	// A negative limit becomes 0, which HandleTextChanged treats as no limit.
	MaxLength = FMath::Max(InMaxLength, 0);
	Validator = MoveTemp(InValidator);
	SetTexts(InTitle, FText::GetEmpty());
	if (NameField)
	{
		NameField->MaxLength = MaxLength;
		// Holds off HandleTextChanged while the initial name goes in. Validate runs once at the
		// end instead, when the field, label and keyboard are all set.
		bCleaningText = true;
		NameField->SetText(FText::FromString(NorvaSettings::CleanProfileName(NorvaSettingsUI::RemoveForbiddenNameCharacters(InitialName), MaxLength)));
		bCleaningText = false;
	}
	if (ConfirmButton)
	{
		ConfirmButton->SetLabel(ConfirmLabel);
	}
	const FNorvaSettingsCoreUIKeyboardRowSet Rows =
		NorvaSettingsCoreUI::BuildKeyboardRows(FInternationalization::Get().GetCurrentCulture()->GetName(), TArray<FString>());
	// Kept for later: OnShown, UsesWidePanel and GetFocusTarget all choose their behaviour by it.
	bNoOnScreenKeyboard = Rows.bNoOnScreenKeyboard;
	if (Keyboard)
	{
		Keyboard->SetRows(Rows);
		Keyboard->SetTarget(NameField);
	}
	Validate();
}

// Both the validator and the OnConfirmed listeners get their name from here, so what was checked
// is cleaned the same way as what is delivered. Without a field the name is empty.
FString UNorvaSettingsProfileNameDialog::GetCleanedName() const
{
	if (!NameField)
	{
		return FString();
	}
	return NorvaSettings::CleanProfileName(NorvaSettingsUI::RemoveForbiddenNameCharacters(NameField->GetText().ToString()), MaxLength);
}

// Refreshes ErrorText, the field's error and the confirm button together so they agree. Without a
// validator, every name is accepted.
void UNorvaSettingsProfileNameDialog::Validate()
{
	ErrorText = Validator ? Validator(GetCleanedName()) : FText::GetEmpty();
	if (NameField)
	{
		NameField->SetError(ErrorText);
	}
	if (ConfirmButton)
	{
		ConfirmButton->SetButtonEnabled(ErrorText.IsEmpty());
	}
}

bool UNorvaSettingsProfileNameDialog::AcceptsTypedUnit(UTF16CHAR Unit) const
{
	if (NorvaSettings::IsForbiddenProfileNameCharacter(char32_t(Unit)))
	{
		return false;
	}
	// The field pairs the halves (a low half only straight after an accepted high
	// one) and counts the length in code points against the same limit.
	return NameField && NameField->AcceptsTypedUnit(Unit);
}

void UNorvaSettingsProfileNameDialog::HandleTextChanged()
{
	if (bCleaningText || !NameField)
	{
		return;
	}
	const FString Text = NameField->GetText().ToString();
	FString Clean = NorvaSettingsUI::RemoveForbiddenNameCharacters(Text);
	// Takes out forbidden characters and excess length while the user types. CleanProfileName is
	// left to GetCleanedName, so the field can show text that differs from the final name.
	if (MaxLength > 0 && NorvaSettingsCore::CountCodePoints(Clean) > MaxLength)
	{
		Clean = NorvaSettingsCore::LeftCodePoints(Clean, MaxLength);
	}
	// The comparison must respect case, since FString's == does not. Writing back just on a
	// difference leaves unchanged text alone, and the guard stops SetText from entering this
	// method again.
	if (!Clean.Equals(Text, ESearchCase::CaseSensitive))
	{
		TGuardValue<bool> Guard(bCleaningText, true);
		NameField->SetText(FText::FromString(Clean));
	}
	// Text arriving while the field itself has typing focus makes the on-screen keyboard needless.
	// The layout is updated because the title and button row depend on whether the keyboard shows.
	if (NameField->HasTypingFocus() && IsKeyboardShown())
	{
		Keyboard->SetVisibility(ESlateVisibility::Collapsed);
		UpdateLayout();
	}
	Validate();
}

// Reached from a commit in the field, the keyboard's done key and the confirm button. It validates
// again because the validator may judge by data that changed since the last edit.
void UNorvaSettingsProfileNameDialog::Confirm()
{
	if (bAnswered)
	{
		return;
	}
	Validate();
	if (ErrorText.IsEmpty())
	{
		FinishWithName();
	}
	else
	{
		RefuseWithError();
	}
}

// Expects Validate to have just filled ErrorText. The dialog stays open, so the name can be
// corrected.
void UNorvaSettingsProfileNameDialog::RefuseWithError()
{
	PlayThemeSound(ENorvaSettingsCoreUISoundRole::Error);
	UNorvaSettingsCoreUINarrationSubsystem::SpeakForWidget(this, ErrorText, ENorvaSettingsCoreUINarrationClass::Interrupt);
}

void UNorvaSettingsProfileNameDialog::FinishWithName()
{
	// Set before leaving the stack, so that OnClosed does not report a cancel as well. The
	// broadcast comes last because a listener may push another screen, as the profile list does
	// for its question about waiting changes.
	bAnswered = true;
	const FString Name = GetCleanedName();
	RemoveFromStack();
	OnConfirmed.Broadcast(Name);
}

void UNorvaSettingsProfileNameDialog::Cancel()
{
	PlayThemeSound(ENorvaSettingsCoreUISoundRole::Back);
	if (!bAnswered)
	{
		bAnswered = true;
		RemoveFromStack();
		OnCancelled.Broadcast();
	}
}

bool UNorvaSettingsProfileNameDialog::HandleBack()
{
	Cancel();
	return true;
}

// Covers a close that went through neither Confirm nor Cancel; listeners hear of it as a cancel.
void UNorvaSettingsProfileNameDialog::OnClosed()
{
	if (!bAnswered)
	{
		bAnswered = true;
		OnCancelled.Broadcast();
	}
}

// The preview pass sees a key before the focused child does, so Back and Escape leave the dialog
// even while the text field has focus.
FReply UNorvaSettingsProfileNameDialog::NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
	const EUINavigationAction Action = NorvaSettingsCoreUI::GetNavigationAction(InKeyEvent);
	if (Action == EUINavigationAction::Back || InKeyEvent.GetKey() == EKeys::Escape)
	{
		HandleBack();
		return FReply::Handled();
	}
	// Accept on a focused but disabled confirm button gets an answer here: the name is checked
	// again, then either finished or refused with the spoken error.
	if (Action == EUINavigationAction::Accept && ConfirmButton && ConfirmButton->bHasFocus && !ConfirmButton->IsButtonEnabled())
	{
		if (!bAnswered)
		{
			Validate();
			if (ErrorText.IsEmpty())
			{
				FinishWithName();
			}
			else
			{
				RefuseWithError();
			}
		}
		return FReply::Handled();
	}
	return Super::NativeOnPreviewKeyDown(InGeometry, InKeyEvent);
}

void UNorvaSettingsProfileNameDialog::BindEvents()
{
	// OnShown can run more than once, and a second round of bindings would fire each handler
	// twice.
	if (bEventsBound)
	{
		return;
	}
	bEventsBound = true;
	if (NameField)
	{
		NameField->SetOwningPlayerIndex(OwningPlayerIndex);
		NameField->OnTextChanged.AddWeakLambda(this, [this](const FText&) { HandleTextChanged(); });
		NameField->OnTextCommitted.AddWeakLambda(this, [this](const FText&) { Confirm(); });
		if (UNorvaSettingsCoreUIEditableText* Editable = NameField->Editable)
		{
			TWeakObjectPtr<UNorvaSettingsProfileNameDialog> WeakThis(this);
			// The filter is a plain function without an owner, so it holds the dialog weakly and
			// refuses all input once the dialog is gone.
			Editable->CharacterFilter = [WeakThis](UTF16CHAR Unit) {
				const UNorvaSettingsProfileNameDialog* Self = WeakThis.Get();
				return Self && Self->AcceptsTypedUnit(Unit);
			};
		}
	}
	if (Keyboard)
	{
		Keyboard->SetOwningPlayerIndex(OwningPlayerIndex);
		Keyboard->OnDone.AddWeakLambda(this, [this]() { Confirm(); });
	}
	if (CancelButton)
	{
		CancelButton->SetOwningPlayerIndex(OwningPlayerIndex);
		CancelButton->OnClickedNative.AddWeakLambda(this, [this]() { Cancel(); });
	}
	if (ConfirmButton)
	{
		ConfirmButton->SetOwningPlayerIndex(OwningPlayerIndex);
		ConfirmButton->OnClickedNative.AddWeakLambda(this, [this]() { Confirm(); });
	}
}

bool UNorvaSettingsProfileNameDialog::UsesWidePanel() const { return (IsUsingGamepad() || IsUsingTouch()) && !bNoOnScreenKeyboard; }

bool UNorvaSettingsProfileNameDialog::IsKeyboardShown() const { return Keyboard && Keyboard->GetVisibility() != ESlateVisibility::Collapsed; }

// Picks one of three set-ups: direct typing for mouse and keyboard, the on-screen keyboard for
// gamepad or touch, or the hint when gamepad or touch has no such keyboard.
void UNorvaSettingsProfileNameDialog::OnShown()
{
	BindEvents();
	if (!NameField)
	{
		return;
	}
	const bool bPadOrTouch = IsUsingGamepad() || IsUsingTouch();
	if (NoKeyboardText)
	{
		NoKeyboardText->SetVisibility(bPadOrTouch && bNoOnScreenKeyboard ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
	}
	if (!bPadOrTouch)
	{
		NameField->SetTyping(true, true, true);
	}
	else if (!bNoOnScreenKeyboard && Keyboard)
	{
		NameField->SetTyping(true, false, false);
		Keyboard->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
		const FNorvaSettingsCoreUIThemeView View = GetThemeView();
		const FNorvaSettingsCoreUIMotion& Motion = View.GetMotion();
		FNorvaSettingsCoreUITweens::TweenOpacity(Keyboard, 0.f, 1.f, Motion.DurationStandard, Motion.EaseEnter);
		FNorvaSettingsCoreUITweens::TweenTranslation(Keyboard, FVector2D(0.0, Motion.EnterDistance * View.DensityScale), FVector2D::ZeroVector,
			Motion.DurationStandard, Motion.EaseEnter);
		Keyboard->FocusFirstKey();
	}
	// The panel's width follows the keyboard: wide while it can show.
	OnAreaChanged();
}

// Prefers the marked key, then the first key of the second row, while the keyboard shows.
// Otherwise it goes to the confirm button when gamepad or touch has no keyboard, to the editable
// text for direct typing, and to the field as a fallback.
UWidget* UNorvaSettingsProfileNameDialog::GetFocusTarget() const
{
	if (IsKeyboardShown())
	{
		if (UNorvaSettingsCoreUIKeyboardKey* Marked = Keyboard->FindFocusedKey())
		{
			return Marked;
		}
		const TArray<TArray<UNorvaSettingsCoreUIKeyboardKey*>>& Rows = Keyboard->GetRowKeys();
		if (Rows.Num() >= 2 && Rows[1].Num() > 0)
		{
			return Rows[1][0];
		}
	}
	const bool bPadOrTouch = IsUsingGamepad() || IsUsingTouch();
	if (bPadOrTouch && bNoOnScreenKeyboard && ConfirmButton)
	{
		return ConfirmButton;
	}
	if (!bPadOrTouch && NameField && NameField->Editable)
	{
		return NameField->Editable;
	}
	if (NameField)
	{
		return NameField;
	}
	return Super::GetFocusTarget();
}

// Describes the name field whichever part has focus, and reports failure when that yields no name.
bool UNorvaSettingsProfileNameDialog::DescribeFocus(FNorvaSettingsCoreUINarrationItem& OutItem) const
{
	if (!NameField)
	{
		return Super::DescribeFocus(OutItem);
	}
	NameField->DescribeForNarration(OutItem);
	return !OutItem.Name.IsEmpty();
}

void UNorvaSettingsProfileNameDialog::OnAreaChanged()
{
	Super::OnAreaChanged();
	const bool bCompact = IsCompactArea();
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	if (Keyboard)
	{
		// The inset counts for both sides: a panel 900 wide at density 1.5, not compact, leaves
		// 900 - 2 * 60 = 780. The result is held at 0 or above for very narrow panels.
		const float Inset = (bCompact ? View.GetSizes().Space4 : 40.f) * View.DensityScale;
		Keyboard->SetAvailableWidth(FMath::Max(GetPanelWidthForArea() - 2.f * Inset, 0.f));
		const double Height = GetAreaSize().Y;
		// A height of 0 does not count as small. A height of 720 makes the keyboard compact, while
		// 800 does not.
		Keyboard->SetCompact(bCompact || (Height > 0.0 && Height < 800.0));
	}
	UpdateLayout();
}

void UNorvaSettingsProfileNameDialog::UpdateLayout()
{
	const bool bCompact = IsCompactArea();
	const bool bKeyboard = IsKeyboardShown();
	const double Height = GetAreaSize().Y;
	if (TitleText)
	{
		// At a height of 720 in a roomy area, the title gives way just while the keyboard shows; a
		// compact area hides it regardless.
		const bool bHide = bCompact || (Height > 0.0 && Height < 800.0 && bKeyboard);
		TitleText->SetVisibility(bHide ? ESlateVisibility::Collapsed : ESlateVisibility::HitTestInvisible);
	}
	if (ButtonRow)
	{
		// A gamepad can still confirm with the keyboard's done key and cancel with Back, so the
		// buttons may go. Touch keeps them.
		const bool bHide = bCompact && bKeyboard && IsUsingGamepad();
		ButtonRow->SetVisibility(bHide ? ESlateVisibility::Collapsed : ESlateVisibility::SelfHitTestInvisible);
	}
}

#undef LOCTEXT_NAMESPACE
