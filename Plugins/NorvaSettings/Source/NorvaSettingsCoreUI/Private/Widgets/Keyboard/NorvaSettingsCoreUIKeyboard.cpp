/*
 * Lays out an on-screen keyboard and turns key activations and gamepad buttons into edits of the
 * text field held as target. RebuildKeys makes the keys from the current rows and mode, LayoutKeys
 * sizes them, and UpdateLetterCase sets the letters they show. An activated key and its gamepad
 * shortcut end in the same edit methods, which change the field, give sound, refresh the letters
 * and broadcast OnEdited. Moves between keys come back here too, through a callback placed in each
 * key. The field is held weakly and followed through a delegate handle that must be removed before
 * the target changes or the widget is destructed.
 */
#include "Widgets/Keyboard/NorvaSettingsCoreUIKeyboard.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Border.h"
#include "Components/HorizontalBox.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/VerticalBox.h"
#include "Components/VerticalBoxSlot.h"
#include "Narration/NorvaSettingsCoreUINarrationPhrases.h"
#include "Narration/NorvaSettingsCoreUINarrationSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIShadow.h"
#include "Widgets/NorvaSettingsCoreUITextField.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"
#include "Widgets/NorvaSettingsCoreUIWidgetHelpers.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsCoreUIKeyboard"

namespace
{
using EKind = ENorvaSettingsCoreUIKeyboardKeyKind;

// Seconds a held Delete waits before its first repeat; after that one character goes every 0.08 s,
// or 12.5 a second.
constexpr double DeleteRepeatDelay = 0.4;
constexpr double DeleteRepeatInterval = 0.08;
// Rows shorter than this are still sized as if they had ten keys, so a layout of short rows does
// not get wider keys.
constexpr int32 MinRowUnits = 10;
} // namespace

// The keyboard takes no pointer hits itself, while its keys still do.
UNorvaSettingsCoreUIKeyboard::UNorvaSettingsCoreUIKeyboard() { SetVisibility(ESlateVisibility::SelfHitTestInvisible); }

void UNorvaSettingsCoreUIKeyboard::BuildDefaultWidgetTree()
{
	Shadow = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIShadow>(UNorvaSettingsCoreUIShadow::StaticClass(), FName("KeyboardShadow"));
	Shadow->SetElevation(2);
	WidgetTree->RootWidget = Shadow;
	Panel = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("Panel"));
	Shadow->SetContent(Panel);
	UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("KeyboardColumn"));
	Panel->SetContent(Column);
	KeyRows = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("KeyRows"));
	FunctionRow = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName("FunctionRow"));
	NorvaSettingsCoreUI::AddToVerticalBox(Column, KeyRows, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Center, VAlign_Fill);
	NorvaSettingsCoreUI::AddToVerticalBox(Column, FunctionRow, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Center, VAlign_Fill);
}

// Moves the subscription from the old field to the new one. The old handle has to be removed
// first, or the former field would go on notifying this keyboard. Null is accepted and leaves the
// keyboard without a target; the letters are refreshed either way, since capitals depend on the
// field's text.
void UNorvaSettingsCoreUIKeyboard::SetTarget(UNorvaSettingsCoreUITextField* InTarget)
{
	if (UNorvaSettingsCoreUITextField* Old = Target.Get())
	{
		Old->OnTextChanged.Remove(TargetHandle);
	}
	TargetHandle.Reset();
	Target = InTarget;
	if (InTarget)
	{
		TargetHandle = InTarget->OnTextChanged.AddUObject(this, &UNorvaSettingsCoreUIKeyboard::HandleTargetTextChanged);
	}
	UpdateLetterCase();
}

void UNorvaSettingsCoreUIKeyboard::SetRows(const FNorvaSettingsCoreUIKeyboardRowSet& InRows)
{
	RowSet = InRows;
	RebuildKeys();
}

// Shift is dropped with the mode because only Name mode has a Shift key. The rebuild then makes a
// fresh Shift key, so the key and bShift start out agreeing.
void UNorvaSettingsCoreUIKeyboard::SetMode(ENorvaSettingsCoreUIKeyboardMode InMode)
{
	if (NorvaSettingsCoreUI::SetIfChanged(Mode, InMode))
	{
		bShift = false;
		RebuildKeys();
	}
}

// The Done key's glyph is handed over when the key is created, so a new button needs a rebuild.
void UNorvaSettingsCoreUIKeyboard::SetDoneKey(const FKey& InKey)
{
	if (InKey.GetFName() != DoneKey.GetFName())
	{
		DoneKey = InKey;
		RebuildKeys();
	}
}

// Only sizes depend on the width, so the keys and the focus on them are kept.
void UNorvaSettingsCoreUIKeyboard::SetAvailableWidth(float InWidth)
{
	if (NorvaSettingsCoreUI::SetClampedIfMoved(AvailableWidth, InWidth, 1e-8f))
	{
		LayoutKeys();
	}
}

// Goes through the theme rather than LayoutKeys alone, because the panel padding set in ApplyTheme
// depends on bCompact as well.
void UNorvaSettingsCoreUIKeyboard::SetCompact(bool bInCompact)
{
	if (NorvaSettingsCoreUI::SetIfChanged(bCompact, bInCompact))
	{
		RefreshTheme();
	}
}

// Starts on the second row when there is one, because BuildKeyboardRows puts the digits first: on
// QWERTY the focus lands on "q", not "1". A single row gives its own first key. With no rows, or
// an empty second row, the first function key is taken.
void UNorvaSettingsCoreUIKeyboard::FocusFirstKey()
{
	UNorvaSettingsCoreUIKeyboardKey* First = nullptr;
	if (RowKeys.Num() >= 2 && RowKeys[1].Num() > 0)
	{
		First = RowKeys[1][0];
	}
	else if (RowKeys.Num() == 1 && RowKeys[0].Num() > 0)
	{
		First = RowKeys[0][0];
	}
	else if (FunctionKeys.Num() > 0)
	{
		First = FunctionKeys[0];
	}
	if (First)
	{
		FocusForPlayer(First, EFocusCause::SetDirectly);
	}
}

UNorvaSettingsCoreUIKeyboardKey* UNorvaSettingsCoreUIKeyboard::FindFocusedKey() const
{
	for (UNorvaSettingsCoreUIKeyboardKey* Key : AllKeys)
	{
		if (Key && Key->bFocused)
		{
			return Key;
		}
	}
	return nullptr;
}

UNorvaSettingsCoreUIKeyboardKey* UNorvaSettingsCoreUIKeyboard::FindFunctionKey(ENorvaSettingsCoreUIKeyboardKeyKind InKind) const
{
	for (UNorvaSettingsCoreUIKeyboardKey* Key : FunctionKeys)
	{
		if (Key && Key->Kind == InKind)
		{
			return Key;
		}
	}
	return nullptr;
}

// Both function rows add up to ten units, the same as MinRowUnits. In Search mode Space 4, Delete
// 2, Clear 2 and Done 2 make 10; in Name mode Shift 2, Space 2, Delete 3 and Done 3 make 10. A
// changed number here must be balanced by another, or the row no longer lines up with a row of ten
// letters.
int32 UNorvaSettingsCoreUIKeyboard::GetWidthUnits(const UNorvaSettingsCoreUIKeyboardKey* Key) const
{
	const bool bSearch = Mode == ENorvaSettingsCoreUIKeyboardMode::Search;
	switch (Key->Kind)
	{
	case EKind::Space: return bSearch ? 4 : 2;
	case EKind::Delete:
	case EKind::Done: return bSearch ? 2 : 3;
	case EKind::Clear:
	case EKind::Shift: return 2;
	default: return 1;
	}
}

UNorvaSettingsCoreUIKeyboardKey* UNorvaSettingsCoreUIKeyboard::CreateKey(EKind InKind, const FString& InCharacter, const FText& InLabel, const FKey& InGlyphKey)
{
	UNorvaSettingsCoreUIKeyboardKey* Key = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIKeyboardKey>(UNorvaSettingsCoreUIKeyboardKey::StaticClass());
	Key->SetOwningPlayerIndex(OwningPlayerIndex);
	Key->Setup(InKind, InCharacter, InLabel, InGlyphKey);
	// The key may outlive the keyboard, so the callback holds it weakly and then simply finds no
	// neighbour.
	TWeakObjectPtr<UNorvaSettingsCoreUIKeyboard> WeakThis(this);
	Key->NeighbourFinder = [WeakThis](UNorvaSettingsCoreUIKeyboardKey* From, EUINavigation Direction) -> UNorvaSettingsCoreUIKeyboardKey* {
		const UNorvaSettingsCoreUIKeyboard* Self = WeakThis.Get();
		return Self ? Self->FindNeighbourKey(From, Direction) : nullptr;
	};
	Key->OnKeyActivated.AddUObject(this, &UNorvaSettingsCoreUIKeyboard::HandleKeyActivated);
	Key->OnKeyFocused.AddUObject(this, &UNorvaSettingsCoreUIKeyboard::HandleKeyFocused);
	AllKeys.Add(Key);
	return Key;
}

// Throws away every key and creates new ones, so a key pointer kept from before is no longer part
// of the keyboard and any focus on it is not carried over. The three arrays are emptied together
// because they refer to the same keys.
void UNorvaSettingsCoreUIKeyboard::RebuildKeys()
{
	RowKeys.Empty();
	FunctionKeys.Empty();
	AllKeys.Empty();
	if (KeyRows)
	{
		KeyRows->ClearChildren();
		// Without letter rows the function row is still built below, so Space, Delete and Done
		// stay available.
		if (!RowSet.bNoOnScreenKeyboard)
		{
			for (const TArray<FString>& Row : RowSet.Rows)
			{
				UHorizontalBox* RowBox = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
				NorvaSettingsCoreUI::AddToVerticalBox(KeyRows, RowBox, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Center, VAlign_Fill);
				TArray<UNorvaSettingsCoreUIKeyboardKey*>& Keys = RowKeys.AddDefaulted_GetRef();
				for (const FString& Text : Row)
				{
					UNorvaSettingsCoreUIKeyboardKey* Key = CreateKey(EKind::Character, Text, FText::GetEmpty(), FKey());
					NorvaSettingsCoreUI::AddToHorizontalBox(RowBox, Key, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Center);
					Keys.Add(Key);
				}
			}
		}
	}
	if (FunctionRow)
	{
		FunctionRow->ClearChildren();
		const bool bName = Mode == ENorvaSettingsCoreUIKeyboardMode::Name;
		struct FFunctionKey
		{
			EKind Kind;
			FText Label;
			FKey Glyph;
			bool bShown;
		};
		// Listed from left to right as shown. Shift and Clear exclude each other by mode, which
		// keeps the row at four keys. Clear has an invalid glyph key and therefore never shows a
		// gamepad hint.
		const FFunctionKey Keys[] = {
			{EKind::Shift, LOCTEXT("Shift", "Shift"), EKeys::Gamepad_LeftTrigger, bName},
			{EKind::Space, LOCTEXT("Space", "Space"), EKeys::Gamepad_FaceButton_Top, true},
			{EKind::Delete, LOCTEXT("Delete", "Delete"), EKeys::Gamepad_FaceButton_Left, true},
			{EKind::Clear, LOCTEXT("Clear", "Clear"), FKey(), !bName},
			{EKind::Done, LOCTEXT("Done", "Done"), DoneKey, true},
		};
		for (const FFunctionKey& Entry : Keys)
		{
			if (Entry.bShown)
			{
				UNorvaSettingsCoreUIKeyboardKey* Key = CreateKey(Entry.Kind, FString(), Entry.Label, Entry.Glyph);
				NorvaSettingsCoreUI::AddToHorizontalBox(FunctionRow, Key, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Center);
				FunctionKeys.Add(Key);
			}
		}
	}
	// New keys have no size yet and show their base character, so both steps must follow the
	// creation of all rows.
	LayoutKeys();
	UpdateLetterCase();
}

// Finds one key width for the whole keyboard from its longest row, then sizes and spaces every key
// with it. FindNeighbourKey reads the resulting KeyWidth and KeyGap, so both must be stored here.
void UNorvaSettingsCoreUIKeyboard::LayoutKeys()
{
	const float S = GetThemeView().DensityScale;
	int32 N = MinRowUnits;
	for (const TArray<UNorvaSettingsCoreUIKeyboardKey*>& Row : RowKeys)
	{
		N = FMath::Max(N, Row.Num());
	}
	const float Padding = bCompact ? 8.f : 16.f;
	// A width of zero or less means no limit, and the keys then take their largest size of 64.
	const float Room = AvailableWidth > 0.f ? AvailableWidth - 2.f * Padding * S : TNumericLimits<float>::Max();
	float Gap = (bCompact ? 4.f : 8.f) * S;
	// With a width of 600, scale 1, ten keys and no compact mode, the room is 600 - 32 = 568 and
	// the first try gives (568 - 72) / 10 = 49.6. That is under 56, so the gap shrinks to 4 and
	// the width becomes (568 - 36) / 10 = 53.2.
	float Width = FMath::Min((Room - float(N - 1) * Gap) / float(N), 64.f * S);
	if (Width < 56.f * S)
	{
		Gap = 4.f * S;
		Width = FMath::Min((Room - float(N - 1) * Gap) / float(N), 64.f * S);
	}
	KeyGap = Gap;
	// The minimum of 44 goes before fitting the room: at a width of 400 the result would be 33.2,
	// and the keys are still made 44 wide.
	KeyWidth = FMath::Max(Width, 44.f * S);
	const float Height = (bCompact ? 44.f : 56.f) * S;

	const auto PlaceRow = [this, Height](const TArray<UNorvaSettingsCoreUIKeyboardKey*>& Keys) {
		for (int32 Index = 0; Index < Keys.Num(); ++Index)
		{
			const int32 Units = GetWidthUnits(Keys[Index]);
			// A wide key also covers the gaps it spans. At width 53.2 and gap 4, a key of two
			// units is 2 * 53.2 + 4 = 110.4 wide, exactly as much as two letters and the gap
			// between them.
			Keys[Index]->SetKeySize(float(Units) * KeyWidth + float(Units - 1) * KeyGap, Height);
			if (UHorizontalBoxSlot* Slot = Cast<UHorizontalBoxSlot>(Keys[Index]->Slot))
			{
				// The gap goes on the left of every key but the first, so the row has no loose
				// space at its ends and stays truly centred.
				Slot->SetPadding(FMargin(Index == 0 ? 0.f : KeyGap, 0.f, 0.f, 0.f));
			}
		}
	};
	for (int32 RowIndex = 0; RowIndex < RowKeys.Num(); ++RowIndex)
	{
		PlaceRow(RowKeys[RowIndex]);
		if (KeyRows && KeyRows->GetChildAt(RowIndex))
		{
			if (UVerticalBoxSlot* Slot = Cast<UVerticalBoxSlot>(KeyRows->GetChildAt(RowIndex)->Slot))
			{
				Slot->SetPadding(FMargin(0.f, RowIndex == 0 ? 0.f : KeyGap, 0.f, 0.f));
			}
		}
	}
	TArray<UNorvaSettingsCoreUIKeyboardKey*> Functions;
	for (UNorvaSettingsCoreUIKeyboardKey* Key : FunctionKeys)
	{
		Functions.Add(Key);
	}
	PlaceRow(Functions);
	if (FunctionRow)
	{
		if (UVerticalBoxSlot* Slot = Cast<UVerticalBoxSlot>(FunctionRow->Slot))
		{
			// The gap above the function row is only wanted when letter rows stand over it.
			Slot->SetPadding(FMargin(0.f, RowKeys.Num() > 0 ? KeyGap : 0.f, 0.f, 0.f));
		}
	}
}

// In Name mode capitals are offered at the start of the text and after a space, and Shift reverses
// that choice. After "Anna " the keys show capitals, or small letters with Shift on; after "Anna"
// it is the other way round. No target counts as empty text. Other modes always show small
// letters.
void UNorvaSettingsCoreUIKeyboard::UpdateLetterCase()
{
	bool bUpper = false;
	if (Mode == ENorvaSettingsCoreUIKeyboardMode::Name)
	{
		const UNorvaSettingsCoreUITextField* Field = Target.Get();
		const FString Text = Field ? Field->GetText().ToString() : FString();
		const bool bCapitals = Text.IsEmpty() || Text.EndsWith(TEXT(" "), ESearchCase::CaseSensitive);
		bUpper = bCapitals != bShift;
	}
	for (const TArray<UNorvaSettingsCoreUIKeyboardKey*>& Row : RowKeys)
	{
		for (UNorvaSettingsCoreUIKeyboardKey* Key : Row)
		{
			// Converts from BaseCharacter, not from the character shown, because a change of case
			// cannot always be undone: a letter whose capital is written as two would not come
			// back.
			const FText Base = FText::FromString(Key->BaseCharacter);
			Key->SetCharacter((bUpper ? Base.ToUpper() : Base.ToLower()).ToString());
		}
	}
}

// A character key types what it currently shows, so the case chosen by UpdateLetterCase goes into
// the text as it is.
void UNorvaSettingsCoreUIKeyboard::HandleKeyActivated(UNorvaSettingsCoreUIKeyboardKey* Key)
{
	switch (Key->Kind)
	{
	case EKind::Character: TypeText(Key->Character); break;
	case EKind::Space: TypeText(TEXT(" ")); break;
	case EKind::Delete: DeleteLastCharacter(); break;
	case EKind::Clear:
		if (UNorvaSettingsCoreUITextField* Field = Target.Get())
		{
			Field->ClearText();
			PlayThemeSound(ENorvaSettingsCoreUISoundRole::Back);
			Speak(NorvaSettingsCoreUINarrationPhrases::Cleared());
			UpdateLetterCase();
			OnEdited.Broadcast();
		}
		break;
	case EKind::Shift: ToggleShift(); break;
	case EKind::Done: OnDone.Broadcast(); break;
	}
}

void UNorvaSettingsCoreUIKeyboard::TypeText(const FString& Piece)
{
	UNorvaSettingsCoreUITextField* Field = Target.Get();
	// When there is no field, or it does not take the text, nothing else happens: Shift stays on
	// and OnEdited is not sent.
	if (!Field || !Field->AppendText(Piece))
	{
		return;
	}
	PlayThemeSound(ENorvaSettingsCoreUISoundRole::Change);
	// Shift lasts for one character, and a space does not use it up. It has to be cleared before
	// UpdateLetterCase, or the next letters would still be shown reversed.
	if (Mode == ENorvaSettingsCoreUIKeyboardMode::Name && Piece != TEXT(" "))
	{
		bShift = false;
		if (UNorvaSettingsCoreUIKeyboardKey* ShiftKey = FindFunctionKey(EKind::Shift))
		{
			ShiftKey->SetActive(false);
		}
	}
	UpdateLetterCase();
	OnEdited.Broadcast();
}

void UNorvaSettingsCoreUIKeyboard::DeleteLastCharacter()
{
	UNorvaSettingsCoreUITextField* Field = Target.Get();
	const FString Removed = Field ? Field->RemoveLastCharacter() : FString();
	// An empty result covers both a missing target and a field with nothing to remove. It gives
	// the error sound and no OnEdited, since the text has not changed.
	if (Removed.IsEmpty())
	{
		PlayThemeSound(ENorvaSettingsCoreUISoundRole::Error);
		return;
	}
	PlayThemeSound(ENorvaSettingsCoreUISoundRole::Back);
	// A space is named by a word, because a bare blank would give the narrator nothing to say.
	const FText Name = Removed == TEXT(" ") ? LOCTEXT("SpaceWord", "Space") : FText::FromString(Removed);
	Speak(NorvaSettingsCoreUINarrationPhrases::Deleted(Name));
	UpdateLetterCase();
	OnEdited.Broadcast();
}

// bShift and the look of the Shift key must change together; the trigger button and the key itself
// both come through here.
void UNorvaSettingsCoreUIKeyboard::ToggleShift()
{
	if (Mode != ENorvaSettingsCoreUIKeyboardMode::Name)
	{
		return;
	}
	bShift = !bShift;
	if (UNorvaSettingsCoreUIKeyboardKey* ShiftKey = FindFunctionKey(EKind::Shift))
	{
		ShiftKey->SetActive(bShift);
	}
	UpdateLetterCase();
}

void UNorvaSettingsCoreUIKeyboard::HandleKeyFocused(UNorvaSettingsCoreUIKeyboardKey* Key)
{
	// Focus set by code is not announced, only focus the user moved.
	if (!Key->bFocusedByUser)
	{
		return;
	}
	FNorvaSettingsCoreUINarrationItem Item;
	Key->DescribeForNarration(Item);
	// Letters are spoken by themselves, while function keys are followed by the word for a button.
	Speak(Item.Role == ENorvaSettingsCoreUINarrationRole::Button
			  ? FText::Format(LOCTEXT("FunctionKeyLine", "{0}, {1}"), Item.Name, NorvaSettingsCoreUINarrationPhrases::RoleWord(ENorvaSettingsCoreUINarrationRole::Button))
			  : Item.Name);
}

void UNorvaSettingsCoreUIKeyboard::Speak(const FText& Line)
{
	// Keys speak over what is being said: the player is moving on.
	if (UNorvaSettingsCoreUINarrationSubsystem::IsNarratingFor(this))
	{
		UNorvaSettingsCoreUINarrationSubsystem::SpeakForWidget(this, Line, ENorvaSettingsCoreUINarrationClass::Interrupt);
	}
}

// Key events reach this method when the focused key leaves them unhandled, so the shortcuts work
// from any key. Repeats of the other shortcut buttons go to the base class, so holding the Space
// button types a single space.
FReply UNorvaSettingsCoreUIKeyboard::NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
	const FKey Key = InKeyEvent.GetKey();
	if (InKeyEvent.IsRepeat())
	{
		// The repeat of Delete is the keyboard's own, timed by the ticker.
		return Key == EKeys::Gamepad_FaceButton_Left ? FReply::Handled() : Super::NativeOnKeyDown(InGeometry, InKeyEvent);
	}
	if (Key == EKeys::Gamepad_FaceButton_Left)
	{
		DeleteLastCharacter();
		// Any earlier ticker is removed before its handle is overwritten; otherwise it would go on
		// running with nothing left to stop it.
		StopDeleteRepeat();
		DeleteRepeatSeconds = DeleteRepeatDelay;
		TWeakObjectPtr<UNorvaSettingsCoreUIKeyboard> WeakThis(this);
		// A delay of 0 runs this each frame, and TickDeleteRepeat does the timing. Returning false
		// takes the ticker out, which also ends it once the keyboard is gone.
		DeleteRepeatTicker = FTSTicker::GetCoreTicker().AddTicker(TEXT("NorvaSettingsCoreUIKeyboardDelete"), 0.f, [WeakThis](float DeltaSeconds) {
			UNorvaSettingsCoreUIKeyboard* Self = WeakThis.Get();
			return Self && Self->TickDeleteRepeat(DeltaSeconds);
		});
		return FReply::Handled();
	}
	if (Key == EKeys::Gamepad_FaceButton_Top)
	{
		TypeText(TEXT(" "));
		return FReply::Handled();
	}
	if (Key == EKeys::Gamepad_LeftTrigger && Mode == ENorvaSettingsCoreUIKeyboardMode::Name)
	{
		ToggleShift();
		return FReply::Handled();
	}
	// Back always works as Done, even with no valid DoneKey. The fixed buttons above are tested
	// first and so win over a DoneKey set to the same button.
	if ((DoneKey.IsValid() && Key == DoneKey) || NorvaSettingsCoreUI::GetNavigationAction(InKeyEvent) == EUINavigationAction::Back)
	{
		OnDone.Broadcast();
		return FReply::Handled();
	}
	return Super::NativeOnKeyDown(InGeometry, InKeyEvent);
}

FReply UNorvaSettingsCoreUIKeyboard::NativeOnKeyUp(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
	if (InKeyEvent.GetKey() == EKeys::Gamepad_FaceButton_Left)
	{
		StopDeleteRepeat();
		return FReply::Handled();
	}
	return Super::NativeOnKeyUp(InGeometry, InKeyEvent);
}

void UNorvaSettingsCoreUIKeyboard::NativeConstruct()
{
	Super::NativeConstruct();
	// Shown again after leaving the screen: the field is still the target, so it is followed again.
	UNorvaSettingsCoreUITextField* Field = Target.Get();
	// A valid handle means SetTarget has already subscribed, and a second subscription would
	// report each change twice.
	if (Field && !TargetHandle.IsValid())
	{
		TargetHandle = Field->OnTextChanged.AddUObject(this, &UNorvaSettingsCoreUIKeyboard::HandleTargetTextChanged);
		UpdateLetterCase();
	}
}

// Only the subscription and the ticker end here. Target is kept, so that NativeConstruct can
// follow the same field again.
void UNorvaSettingsCoreUIKeyboard::NativeDestruct()
{
	StopDeleteRepeat();
	if (UNorvaSettingsCoreUITextField* Old = Target.Get())
	{
		Old->OnTextChanged.Remove(TargetHandle);
	}
	TargetHandle.Reset();
	Super::NativeDestruct();
}

void UNorvaSettingsCoreUIKeyboard::StopDeleteRepeat()
{
	FTSTicker::RemoveTicker(DeleteRepeatTicker);
	DeleteRepeatTicker.Reset();
}

// Deletes as many characters as the elapsed time calls for. If the first frame after the press
// lasts 0.5 s, the 0.4 s wait becomes -0.1, one character goes and leaves -0.02, a second leaves
// 0.06, and the loop ends.
bool UNorvaSettingsCoreUIKeyboard::TickDeleteRepeat(float DeltaSeconds)
{
	// The repeat lasts while a key of this keyboard, on screen, keeps the focus.
	if (!FindFocusedKey() || !IsConstructed())
	{
		// The false below already removes the ticker, so only the handle needs clearing.
		DeleteRepeatTicker.Reset();
		return false;
	}
	DeleteRepeatSeconds -= double(DeltaSeconds);
	// The small tolerance lets a remainder that is zero but for rounding count as due.
	while (DeleteRepeatSeconds <= 1e-9)
	{
		DeleteLastCharacter();
		DeleteRepeatSeconds += DeleteRepeatInterval;
		// A long frame owes many repeats; once the text is gone the rest would only sound errors.
		const UNorvaSettingsCoreUITextField* Field = Target.Get();
		if (!Field || Field->GetText().IsEmpty())
		{
			// Lifts the wait to at least one interval, which ends the loop for this frame.
			DeleteRepeatSeconds = FMath::Max(DeleteRepeatSeconds, DeleteRepeatInterval);
		}
	}
	return true;
}

// Left and right step along the line without wrapping; up and down pick the key whose centre lies
// nearest in the next line. Null means there is nowhere to go, and the key then keeps the focus.
UNorvaSettingsCoreUIKeyboardKey* UNorvaSettingsCoreUIKeyboard::FindNeighbourKey(UNorvaSettingsCoreUIKeyboardKey* Key, EUINavigation Direction) const
{
	// The function row joins as the last line, so moving between it and the letters needs no case
	// of its own.
	TArray<TArray<UNorvaSettingsCoreUIKeyboardKey*>> Lines = RowKeys;
	TArray<UNorvaSettingsCoreUIKeyboardKey*>& Functions = Lines.AddDefaulted_GetRef();
	for (UNorvaSettingsCoreUIKeyboardKey* Function : FunctionKeys)
	{
		Functions.Add(Function);
	}
	int32 LineIndex = INDEX_NONE;
	int32 KeyIndex = INDEX_NONE;
	for (int32 Index = 0; Index < Lines.Num() && LineIndex == INDEX_NONE; ++Index)
	{
		KeyIndex = Lines[Index].Find(Key);
		if (KeyIndex != INDEX_NONE)
		{
			LineIndex = Index;
		}
	}
	// A key from before a rebuild is in none of the lines.
	if (LineIndex == INDEX_NONE)
	{
		return nullptr;
	}
	const TArray<UNorvaSettingsCoreUIKeyboardKey*>& Line = Lines[LineIndex];
	if (Direction == EUINavigation::Left || Direction == EUINavigation::Right)
	{
		const int32 Next = KeyIndex + (Direction == EUINavigation::Left ? -1 : 1);
		return Line.IsValidIndex(Next) ? Line[Next] : nullptr;
	}
	const int32 NextLine = LineIndex + (Direction == EUINavigation::Up ? -1 : 1);
	if (!Lines.IsValidIndex(NextLine) || Lines[NextLine].Num() == 0)
	{
		return nullptr;
	}
	// Each line's keys side by side by their width units, the line centred on 0.
	const auto Centres = [this](const TArray<UNorvaSettingsCoreUIKeyboardKey*>& Keys) {
		// Positions are worked out from units instead of being read from the screen, so they must
		// use the same width formula as LayoutKeys.
		TArray<float> Out;
		float Total = 0.f;
		TArray<float> Widths;
		for (const UNorvaSettingsCoreUIKeyboardKey* Each : Keys)
		{
			const int32 Units = GetWidthUnits(Each);
			Widths.Add(float(Units) * KeyWidth + float(Units - 1) * KeyGap);
			Total += Widths.Last();
		}
		Total += float(FMath::Max(Keys.Num() - 1, 0)) * KeyGap;
		float X = -0.5f * Total;
		for (const float Width : Widths)
		{
			Out.Add(X + 0.5f * Width);
			X += Width + KeyGap;
		}
		return Out;
	};
	const float From = Centres(Line)[KeyIndex];
	const TArray<float> Targets = Centres(Lines[NextLine]);
	int32 Best = 0;
	for (int32 Index = 1; Index < Targets.Num(); ++Index)
	{
		// Ties go to the left key, and the margin keeps rounding from deciding them. With width 64
		// and gap 8, "a" in a row of nine is centred at -288, while "q" and "w" in the row of ten
		// are at -324 and -252. Both are 36 away, so moving up from "a" gives "q".
		if (FMath::Abs(Targets[Index] - From) < FMath::Abs(Targets[Best] - From) - 1e-3f)
		{
			Best = Index;
		}
	}
	return Lines[NextLine][Best];
}

void UNorvaSettingsCoreUIKeyboard::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	if (Panel)
	{
		const bool bContrast = View.bHighContrast;
		NorvaSettingsCoreUI::StyleBorder(Panel, View, ENorvaSettingsCoreUIRadius::Large, View.GetColor(ENorvaSettingsCoreUIColorRole::SurfaceRaised),
			bContrast ? View.GetColor(ENorvaSettingsCoreUIColorRole::Outline) : FLinearColor::Transparent, bContrast ? 2.f : 0.f);
		if (bTreeBuilt)
		{
			// These are the same 8 and 16 that LayoutKeys takes off the available width, so change
			// them in both places.
			Panel->SetPadding(FMargin((bCompact ? 8.f : 16.f) * View.DensityScale));
		}
	}
	// Every key size is multiplied by the density scale, so a theme change needs a new layout even
	// where the keys stay the same.
	LayoutKeys();
}

#undef LOCTEXT_NAMESPACE
