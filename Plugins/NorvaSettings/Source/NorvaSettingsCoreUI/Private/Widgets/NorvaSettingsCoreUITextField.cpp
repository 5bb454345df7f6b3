/*
 * Builds and runs a single-line field: a box with icon, editable text, placeholder, hand-drawn
 * caret, key hints and clear button, above a footer for the error and the counter. The text is
 * held only by the editable part, and GetText reads it from there. A change, typed or set in code,
 * refreshes placeholder, caret and counter first and broadcasts OnTextChanged last. bTyping splits
 * the behaviour: at rest a click or the accept key broadcasts OnActivated, while typing shows the
 * caret and hides hints and focus frame. Length limits count code points, the caret counts UTF-16
 * units and cuts use byte offsets, so positions must be converted between them.
 */
#include "Widgets/NorvaSettingsCoreUITextField.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Border.h"
#include "Components/HorizontalBox.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/Overlay.h"
#include "Components/OverlaySlot.h"
#include "Components/SizeBox.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "Framework/Application/SlateApplication.h"
#include "Fonts/FontMeasure.h"
#include "Glyphs/NorvaSettingsCoreUIGlyph.h"
#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "Misc/StringUtils.h"
#include "Narration/NorvaSettingsCoreUINarrationPhrases.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "NorvaSettingsCoreKeyNames.h"
#include "Widgets/NorvaSettingsCoreUIBrushes.h"
#include "Widgets/NorvaSettingsCoreUIEditableText.h"
#include "Widgets/NorvaSettingsCoreUIFocusFrame.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUITextEntry.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"
#include "Widgets/NorvaSettingsCoreUIWidgetHelpers.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsCoreUITextField"

// Mouse presses become HandleClicked in the base class, which needs bClickable set and a
// visibility that takes hits. The field itself takes no focus; the editable part inside it does.
UNorvaSettingsCoreUITextField::UNorvaSettingsCoreUITextField()
{
	SetIsFocusable(false);
	bClickable = true;
	SetVisibility(ESlateVisibility::Visible);
}

namespace
{
using NorvaSettingsCoreUI::AddToHorizontalBox;
using NorvaSettingsCoreUI::AddToVerticalBox;

// Children added later are drawn above earlier ones, so the order of calls sets the layering.
// Overlay and child must not be null.
UOverlaySlot* AddToOverlay(UOverlay* Overlay, UWidget* Child, EHorizontalAlignment Horizontal, EVerticalAlignment Vertical)
{
	UOverlaySlot* Slot = Overlay->AddChildToOverlay(Child);
	Slot->SetPadding(FMargin(0.f));
	Slot->SetHorizontalAlignment(Horizontal);
	Slot->SetVerticalAlignment(Vertical);
	return Slot;
}

// Hidden widgets collapse, so they take up no room in the layout. The default shown state ignores
// the pointer, which lets clicks on decoration reach the field; a widget that must be clicked,
// such as the clear button, passes Visible instead. A null widget is ignored.
void SetShown(UWidget* Widget, bool bShown, ESlateVisibility ShownAs = ESlateVisibility::HitTestInvisible)
{
	if (Widget)
	{
		Widget->SetVisibility(bShown ? ShownAs : ESlateVisibility::Collapsed);
	}
}
} // namespace

// Runs from the base class's Initialize only when the tree has no root. A designed tree skips it
// and may lack some parts, which is why the other methods test them for null. Optional parts start
// collapsed and are shown later by the update methods or by ApplyTheme.
void UNorvaSettingsCoreUITextField::BuildDefaultWidgetTree()
{
	UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("FieldColumn"));
	WidgetTree->RootWidget = Column;

	UOverlay* Layers = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass(), FName("FieldLayers"));
	HeightBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("FieldHeight"));
	SelectionBar = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("SelectionBar"));
	SelectionBar->SetVisibility(ESlateVisibility::Collapsed);
	FocusFrame = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIFocusFrame>(UNorvaSettingsCoreUIFocusFrame::StaticClass(), FName("FocusFrame"));
	FocusFrame->SetRadius(ENorvaSettingsCoreUIRadius::Small);
	// The box lies lowest, the selection bar covers its left edge and the focus frame is drawn
	// over both.
	AddToOverlay(Layers, HeightBox, HAlign_Fill, VAlign_Fill);
	AddToOverlay(Layers, SelectionBar, HAlign_Left, VAlign_Fill);
	AddToOverlay(Layers, FocusFrame, HAlign_Fill, VAlign_Fill);

	UHorizontalBox* Footer = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName("FieldFooter"));
	ErrorText = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("ErrorText"));
	ErrorText->SetAutoWrapText(true);
	ErrorText->SetVisibility(ESlateVisibility::Collapsed);
	CounterText = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("CounterText"));
	CounterText->SetVisibility(ESlateVisibility::Collapsed);
	// The error fills the width that the counter leaves and wraps within it; the counter keeps its
	// own width at the right.
	AddToHorizontalBox(Footer, ErrorText, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Top);
	AddToHorizontalBox(Footer, CounterText, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Top);

	AddToVerticalBox(Column, Layers, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	AddToVerticalBox(Column, Footer, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);

	Box = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("Box"));
	Box->SetVerticalAlignment(VAlign_Center);
	HeightBox->SetContent(Box);
	TextLayers = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName("FieldContent"));
	Box->SetContent(TextLayers);

	LeadingIcon = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIIcon>(UNorvaSettingsCoreUIIcon::StaticClass(), FName("LeadingIcon"));
	LeadingIcon->SetIcon(ENorvaSettingsCoreUIIcon::Search);
	LeadingIcon->SetColorRole(ENorvaSettingsCoreUIColorRole::TextMuted);
	AddToHorizontalBox(TextLayers, LeadingIcon, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);

	UOverlay* TextArea = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass(), FName("TextArea"));
	// Clipping keeps a long text from being drawn over the icon, the key hints or the clear button
	// beside it.
	TextArea->SetClipping(EWidgetClipping::ClipToBounds);
	AddToHorizontalBox(TextLayers, TextArea, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Center);
	Placeholder = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("Placeholder"));
	Placeholder->SetTextOverflowPolicy(ETextOverflowPolicy::Ellipsis);
	Placeholder->SetClipping(EWidgetClipping::OnDemand);
	Editable = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIEditableText>(UNorvaSettingsCoreUIEditableText::StaticClass(), FName("Editable"));
	Caret = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("Caret"));
	Caret->SetVisibility(ESlateVisibility::Collapsed);
	// Placeholder and caret are left-aligned in the same overlay as the text, so the caret's left
	// padding can be measured from the start of the text.
	AddToOverlay(TextArea, Placeholder, HAlign_Left, VAlign_Center);
	AddToOverlay(TextArea, Editable, HAlign_Fill, VAlign_Center);
	AddToOverlay(TextArea, Caret, HAlign_Left, VAlign_Center);

	KeyGlyph = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIGlyph>(UNorvaSettingsCoreUIGlyph::StaticClass(), FName("KeyGlyph"));
	SecondKeyGlyph = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIGlyph>(UNorvaSettingsCoreUIGlyph::StaticClass(), FName("SecondKeyGlyph"));
	for (UNorvaSettingsCoreUIGlyph* Glyph : {KeyGlyph.Get(), SecondKeyGlyph.Get()})
	{
		Glyph->SetVisibility(ESlateVisibility::Collapsed);
		AddToHorizontalBox(TextLayers, Glyph, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Center);
	}

	ClearButton = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIButton>(UNorvaSettingsCoreUIButton::StaticClass(), FName("ClearButton"));
	ClearButton->SetVariant(ENorvaSettingsCoreUIButtonVariant::Quiet);
	ClearButton->SetIcon(ENorvaSettingsCoreUIIcon::Close);
	// Without focus of its own, the button can be clicked while the keyboard focus stays with the
	// editable text.
	ClearButton->SetIsFocusable(false);
	ClearButton->SetVisibility(ESlateVisibility::Collapsed);
	AddToHorizontalBox(TextLayers, ClearButton, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Center);
}

// Construction can happen more than once in a widget's life, each time it is put back on screen,
// so each binding below guards against being made twice.
void UNorvaSettingsCoreUITextField::NativeConstruct()
{
	Super::NativeConstruct();
	BindEditable();
	UNorvaSettingsCoreInputDeviceSubsystem* Devices = UNorvaSettingsCoreInputDeviceSubsystem::Get(GetOwningLocalPlayerOfWidget());
	// The same subsystem as before keeps its binding. Another one, or none, first drops the old
	// handler, so that the field never listens to two at once.
	if (Devices != BoundDevices.Get())
	{
		if (UNorvaSettingsCoreInputDeviceSubsystem* Old = BoundDevices.Get())
		{
			Old->OnInputStateChanged.Remove(DevicesHandle);
		}
		BoundDevices = Devices;
		DevicesHandle = Devices ? Devices->OnInputStateChanged.AddUObject(this, &UNorvaSettingsCoreUITextField::UpdatePlaceholderAndHints) : FDelegateHandle();
	}
	UpdatePlaceholderAndHints();
	UpdateCounter();
}

// Resetting BoundDevices makes a later NativeConstruct bind again. The bindings on the editable
// part stay, since that part belongs to this widget, and bEditableBound stays true to match.
void UNorvaSettingsCoreUITextField::NativeDestruct()
{
	if (UNorvaSettingsCoreInputDeviceSubsystem* Devices = BoundDevices.Get())
	{
		Devices->OnInputStateChanged.Remove(DevicesHandle);
	}
	BoundDevices.Reset();
	DevicesHandle.Reset();
	Super::NativeDestruct();
}

// Binds once in the field's life. AddUObject adds a further handler on each call, so without the
// flag a second construction would make every edit broadcast twice.
void UNorvaSettingsCoreUITextField::BindEditable()
{
	if (bEditableBound || !Editable)
	{
		return;
	}
	bEditableBound = true;
	Editable->OnTextChanged.AddUObject(this, &UNorvaSettingsCoreUITextField::HandleEditableChanged);
	Editable->OnCommittedOnEnter.AddWeakLambda(this, [this](const FText& Committed) { OnTextCommitted.Broadcast(Committed); });
	Editable->OnCaretMoved.AddUObject(this, &UNorvaSettingsCoreUITextField::UpdateCaret);
	// The two callbacks below are assigned as bare lambdas with no owner bound to them, so each
	// checks a weak pointer before it touches the field.
	TWeakObjectPtr<UNorvaSettingsCoreUITextField> WeakThis(this);
	Editable->KeyDownHandler = [WeakThis](const FGeometry&, const FKeyEvent& KeyEvent) {
		const UNorvaSettingsCoreUITextField* Self = WeakThis.Get();
		// KeyFilter sees the key first. A field that is gone, an unset filter or one that returns
		// false gives Unhandled.
		return Self && Self->KeyFilter && Self->KeyFilter(KeyEvent) ? FReply::Handled() : FReply::Unhandled();
	};
	Editable->CharacterFilter = [WeakThis](UTF16CHAR Unit) {
		UNorvaSettingsCoreUITextField* Self = WeakThis.Get();
		return Self && Self->AcceptsTypedUnit(Unit);
	};
	if (ClearButton)
	{
		ClearButton->OnButtonClicked.AddUniqueDynamic(this, &UNorvaSettingsCoreUITextField::HandleClearClicked);
	}
}

// A dynamic delegate binds only to a reflected method of matching signature, so ClearText is
// reached through this one.
void UNorvaSettingsCoreUITextField::HandleClearClicked() { ClearText(); }

// Runs for edits that the editable part reports. Listeners are told last, so they find the field's
// own parts already up to date.
void UNorvaSettingsCoreUITextField::HandleEditableChanged(const FText& NewText)
{
	UpdatePlaceholderAndHints();
	UpdateCaret();
	UpdateCounter();
	OnTextChanged.Broadcast(NewText);
}

// Decides on one UTF-16 unit at a time, before it enters the text. With MaxLength 5 and 4 code
// points held, a high half passes (4 < 5) and sets the pending flag; its low half is then accepted
// on the flag alone, without a second count. With 5 held, the high half is refused, the flag stays
// false and the low half is refused too.
bool UNorvaSettingsCoreUITextField::AcceptsTypedUnit(UTF16CHAR Unit)
{
	// A low half goes in only straight after the high half it completes, so a
	// full field never keeps half a pair; the editable part asks for both halves in order.
	const bool bLow = Unit >= 0xDC00 && Unit <= 0xDFFF;
	const bool bHigh = Unit >= 0xD800 && Unit <= 0xDBFF;
	if (bLow)
	{
		// One high half admits one low half: the flag is spent here, so a second low half in a row
		// is refused.
		const bool bAccepted = bHighSurrogatePending;
		bHighSurrogatePending = false;
		return bAccepted;
	}
	// A MaxLength of 0 or less means no limit.
	const bool bFits = MaxLength <= 0 || int32(NorvaSettingsCoreUI::CountTextCharacters(GetText().ToString())) < MaxLength;
	// Written for every unit that is not a low half, so an ordinary character after a high half
	// cancels the wait.
	bHighSurrogatePending = bHigh && bFits;
	return bFits;
}

// ClearText, AppendText and RemoveLastCharacter all end here, so text set in code is cleaned and
// cut to MaxLength in one place. The broadcast goes out even when the text is the same as before;
// a listener that calls SetText unconditionally would recurse.
void UNorvaSettingsCoreUITextField::SetText(const FText& InText)
{
	const FString Clean = NorvaSettingsCoreUI::CleanFieldText(InText.ToString(), MaxLength);
	if (Editable)
	{
		Editable->SetText(FText::FromString(Clean));
	}
	UpdatePlaceholderAndHints();
	UpdateCaret();
	UpdateCounter();
	// Sends what the editable part now holds, which is an empty text when there is no editable
	// part.
	OnTextChanged.Broadcast(GetText());
}

FText UNorvaSettingsCoreUITextField::GetText() const { return Editable ? Editable->GetText() : FText::GetEmpty(); }

void UNorvaSettingsCoreUITextField::ClearText() { SetText(FText::GetEmpty()); }

// Adds the whole piece or nothing. With MaxLength 10 and 8 code points held, a piece of 3 makes
// 11, so the error sound plays, the text stays and the result is false; a piece of 2 makes 10 and
// fits.
bool UNorvaSettingsCoreUITextField::AppendText(const FString& Piece)
{
	const FString Current = GetText().ToString();
	// Cleaned with no limit, so that the check below sees the piece's full length. Cut to
	// MaxLength here, an overlong piece would fit an empty field and lose its end without notice.
	const FString Added = NorvaSettingsCoreUI::CleanFieldText(Piece, 0);
	if (MaxLength > 0
		&& NorvaSettingsCoreUI::CountTextCharacters(Current) + NorvaSettingsCoreUI::CountTextCharacters(Added) > size_t(MaxLength))
	{
		PlayThemeSound(ENorvaSettingsCoreUISoundRole::Error);
		return false;
	}
	SetText(FText::FromString(Current + Added));
	return true;
}

// Removes one whole code point and returns it. If the last one starts at offset 3, Left(3) keeps
// offsets 0 to 2 and Mid(3) is the result. An empty field returns an empty string and broadcasts
// nothing.
FString UNorvaSettingsCoreUITextField::RemoveLastCharacter()
{
	const FString Current = GetText().ToString();
	if (Current.IsEmpty())
	{
		return FString();
	}
	const size_t Cut = NorvaSettingsCoreUI::LastCharacterOffset(Current);
	const FString Removed = Current.Mid(int32(Cut));
	SetText(FText::FromString(Current.Left(int32(Cut))));
	return Removed;
}

// Typing and keyboard focus are separate: with bFocus false the field shows its caret while text
// is fed in from outside. bSelectAll counts only when both other flags are true; in all other
// cases the caret goes to the end. Ending the typing does not move the focus away.
void UNorvaSettingsCoreUITextField::SetTyping(bool bInTyping, bool bFocus, bool bSelectAll)
{
	// Set before the focus moves, because gaining focus restyles the field and ApplyTheme reads
	// this flag.
	bTyping = bInTyping;
	if (Editable)
	{
		if (bInTyping && bFocus)
		{
			Editable->SetUserFocus(OwningPlayerIndex);
			if (bSelectAll)
			{
				Editable->SelectAll();
			}
			else
			{
				Editable->MoveCaretToEnd();
			}
		}
		else
		{
			Editable->MoveCaretToEnd();
		}
	}
	UpdatePlaceholderAndHints();
	UpdateCaret();
	RefreshTheme();
}

bool UNorvaSettingsCoreUITextField::HasTypingFocus() const { return Editable && Editable->HasUserFocus(OwningPlayerIndex); }

// An empty message clears the error. The message is kept in ErrorMessage because ApplyTheme picks
// the outline by it and the narration reads it out.
void UNorvaSettingsCoreUITextField::SetError(const FText& InMessage)
{
	ErrorMessage = InMessage;
	if (ErrorText)
	{
		ErrorText->SetText(InMessage);
		SetShown(ErrorText, !InMessage.IsEmpty());
	}
	RefreshTheme();
}

void UNorvaSettingsCoreUITextField::SetKeyHints(const FKey& InGamepadKey, const TArray<FKey>& InKeyboardKeys)
{
	GamepadKeyHint = InGamepadKey;
	KeyboardKeyHints = InKeyboardKeys;
	UpdatePlaceholderAndHints();
}

// Selection changes the fill, the accent bar and the icon colour in ApplyTheme; all three give way
// while typing.
void UNorvaSettingsCoreUITextField::SetSelected(bool bInSelected)
{
	if (NorvaSettingsCoreUI::SetIfChanged(bSelected, bInSelected))
	{
		RefreshTheme();
	}
}

// Called whenever text, typing state, key hints or input device change, and works everything out
// anew from the current state. Hints show only in an empty field that is not being typed in, and
// not for touch or while a mouse pointer is in use.
void UNorvaSettingsCoreUITextField::UpdatePlaceholderAndHints()
{
	const bool bEmpty = GetText().IsEmpty();
	if (Placeholder)
	{
		Placeholder->SetText(FieldName);
		SetShown(Placeholder, bEmpty);
	}
	SetShown(ClearButton, !bEmpty, ESlateVisibility::Visible);
	const ENorvaSettingsCoreInputMethod Method = GetInputMethod();
	const UNorvaSettingsCoreInputDeviceSubsystem* Devices = UNorvaSettingsCoreInputDeviceSubsystem::Get(GetOwningLocalPlayerOfWidget());
	const bool bHints = bEmpty && !bTyping && Method != ENorvaSettingsCoreInputMethod::Touch && !(Devices && Devices->IsUsingMousePointer());
	// Both start as invalid keys, which ShowHint hides. A gamepad fills only the first; a keyboard
	// fills up to two, so a list of one key leaves the second glyph hidden.
	FKey First, Second;
	if (bHints && Method == ENorvaSettingsCoreInputMethod::Gamepad)
	{
		First = GamepadKeyHint;
	}
	else if (bHints)
	{
		First = KeyboardKeyHints.IsValidIndex(0) ? KeyboardKeyHints[0] : FKey();
		Second = KeyboardKeyHints.IsValidIndex(1) ? KeyboardKeyHints[1] : FKey();
	}
	ShowHint(KeyGlyph, First, 0);
	ShowHint(SecondKeyGlyph, Second, 1);
}

// Records the key in ShownHints even when the glyph is missing. An invalid key clears the glyph's
// label and key as well as hiding it, so nothing of an earlier hint remains.
void UNorvaSettingsCoreUITextField::ShowHint(UNorvaSettingsCoreUIGlyph* Glyph, const FKey& Key, int32 Index)
{
	ShownHints[Index] = Key.IsValid() ? Key : FKey();
	if (!Glyph)
	{
		return;
	}
	// Modifier keys read as their short names ("Ctrl"); others as the player's family draws them.
	Glyph->SetLabelOverride(Key.IsValid() ? NorvaSettingsCore::GetModifierKeyName(Key) : FText());
	Glyph->SetKeyForGamepad(Key.IsValid() ? Key : FKey(), GetGamepadFamily());
	SetShown(Glyph, Key.IsValid());
}

// Shows used and allowed code points, such as "12 / 30", and collapses when there is no limit. A
// character that takes a surrogate pair counts as one, as it does in AcceptsTypedUnit.
void UNorvaSettingsCoreUITextField::UpdateCounter()
{
	if (!CounterText)
	{
		return;
	}
	if (MaxLength < 1)
	{
		CounterText->SetVisibility(ESlateVisibility::Collapsed);
		return;
	}
	CounterText->SetVisibility(ESlateVisibility::HitTestInvisible);
	CounterText->SetText(FText::Format(LOCTEXT("Counter", "{0} / {1}"),
		FText::AsNumber(int32(NorvaSettingsCoreUI::CountTextCharacters(GetText().ToString()))), FText::AsNumber(MaxLength)));
}

// Places the caret by giving its slot a left padding as wide as the text before it. Without user
// focus on the editable part the caret stands at the end of the text, where AppendText and
// RemoveLastCharacter work.
void UNorvaSettingsCoreUITextField::UpdateCaret()
{
	if (!Caret)
	{
		return;
	}
	const FString Text = GetText().ToString();
	const int32 Length = int32(StringUtils::Utf16Length(Text));
	// Clamped so that a caret position outside the current text cannot reach the conversion below.
	const int32 Index = Editable && Editable->HasUserFocus(OwningPlayerIndex) ? FMath::Clamp(Editable->GetCaretPosition(), 0, Length) : Length;
	float Width = 0.f;
	if (Index > 0 && Editable)
	{
		// The caret counts UTF-16 units while Left cuts at a byte offset, so the index is
		// converted first.
		const FString Before = Text.Left(int32(StringUtils::ByteOffsetOfUtf16Index(Text, size_t(Index))));
		Width = NorvaSettingsCoreUI::MeasureTextWidth(FText::FromString(Before), Editable->GetFont());
	}
	if (Editable && Editable->GetCachedWidget().IsValid())
	{
		// Text set from outside (the on-screen keyboard) has not been laid out yet: a stale width would hold the caret back.
		Editable->ForceLayoutPrepass();
	}
	// Leaves room for the caret, which ApplyTheme makes 2 wide: with a desired width of 100 and a
	// measured 101, the caret moves to 98 and ends at 100.
	const float Desired = Editable ? float(Editable->GetDesiredSize().X) : 0.f;
	if (Desired > 2.f && Width > Desired - 2.f)
	{
		Width = Desired - 2.f;
	}
	CaretOffset = Width;
	if (UOverlaySlot* Slot = Cast<UOverlaySlot>(Caret->Slot))
	{
		FMargin Padding = Slot->Padding;
		Padding.Left = Width;
		Slot->SetPadding(Padding);
	}
	SetShown(Caret, bTyping);
}

// Fills the item without the base class's search for named text blocks. An empty field gets a
// phrase for its value, so that the narration has something to say.
void UNorvaSettingsCoreUITextField::DescribeForNarration(FNorvaSettingsCoreUINarrationItem& OutItem) const
{
	OutItem.Name = FieldName;
	OutItem.Role = ENorvaSettingsCoreUINarrationRole::TextField;
	const FText Text = GetText();
	OutItem.Value = Text.IsEmpty() ? NorvaSettingsCoreUINarrationPhrases::Empty() : Text;
	if (!ErrorMessage.IsEmpty())
	{
		OutItem.States.Add(NorvaSettingsCoreUINarrationPhrases::ErrorState(ErrorMessage));
	}
}

// The base class's RefreshTheme calls this when a preview switches input method; changes of the
// player's real device arrive through OnInputStateChanged.
void UNorvaSettingsCoreUITextField::OnInputMethodChanged() { UpdatePlaceholderAndHints(); }

// Reached after a press and release on the field. A click while typing must not activate it again.
void UNorvaSettingsCoreUITextField::HandleClicked()
{
	if (!bTyping)
	{
		OnActivated.Broadcast();
	}
}

FReply UNorvaSettingsCoreUITextField::NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
	// Repeats are left out, so that holding the accept key activates the field once. While typing,
	// the key goes on to the base class.
	if (!bTyping && !InKeyEvent.IsRepeat() && NorvaSettingsCoreUI::GetNavigationAction(InKeyEvent) == EUINavigationAction::Accept)
	{
		PlayThemeSound(ENorvaSettingsCoreUISoundRole::Accept);
		OnActivated.Broadcast();
		return FReply::Handled();
	}
	return Super::NativeOnKeyDown(InGeometry, InKeyEvent);
}

// The focus path includes the parents of the focused widget, so this also runs when the editable
// part inside takes focus.
void UNorvaSettingsCoreUITextField::NativeOnAddedToFocusPath(const FFocusEvent& InFocusEvent)
{
	Super::NativeOnAddedToFocusPath(InFocusEvent);
	bFocused = true;
	RefreshTheme();
}

void UNorvaSettingsCoreUITextField::NativeOnRemovedFromFocusPath(const FFocusEvent& InFocusEvent)
{
	Super::NativeOnRemovedFromFocusPath(InFocusEvent);
	bFocused = false;
	RefreshTheme();
}

// Turns typing, selection, hover, focus and error into colours and sizes; RefreshTheme calls it
// after each change of these. It must not call RefreshTheme itself, or the two would call each
// other without end.
void UNorvaSettingsCoreUITextField::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	const float S = View.DensityScale;
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	const bool bTouch = IsUsingTouch();
	if (HeightBox)
	{
		HeightBox->SetMinDesiredHeight(Sizes.ControlHeight * S);
	}
	const float Hairline = FMath::Max(1.f, View.GetShape().HairlineWidth);
	FLinearColor Outline = View.GetColor(bTyping ? ENorvaSettingsCoreUIColorRole::Text : ENorvaSettingsCoreUIColorRole::OutlineStrong);
	float OutlineWidth = bTyping ? 2.f : Hairline;
	// Checked after typing, so an error's outline wins over the typing outline.
	if (!ErrorMessage.IsEmpty())
	{
		Outline = View.GetColor(ENorvaSettingsCoreUIColorRole::Danger);
		OutlineWidth = 2.f;
	}
	// Later choices win: a field that is both hovered and selected gets the raised fill, and one
	// being typed in stays sunken whatever else is true.
	ENorvaSettingsCoreUIColorRole Fill = bHovered && !bTyping && !bTouch ? ENorvaSettingsCoreUIColorRole::HoverFill : ENorvaSettingsCoreUIColorRole::SurfaceSunken;
	if (bSelected && !bTyping)
	{
		Fill = ENorvaSettingsCoreUIColorRole::SurfaceRaised;
	}
	NorvaSettingsCoreUI::StyleBorder(Box, View, ENorvaSettingsCoreUIRadius::Small, View.GetColor(Fill), Outline, OutlineWidth);
	// Only the default tree gets these measures; a designed tree keeps its own padding and button
	// size.
	if (Box && bTreeBuilt)
	{
		Box->SetPadding(FMargin(12.f * S, 0.f, Sizes.Space1 * S, 0.f));
	}
	if (ClearButton && bTreeBuilt)
	{
		ClearButton->SetSquareSize(40.f);
	}
	if (LeadingIcon)
	{
		LeadingIcon->SetColorRole(bSelected && !bTyping ? ENorvaSettingsCoreUIColorRole::Accent : ENorvaSettingsCoreUIColorRole::TextMuted);
		SetShown(LeadingIcon, bShowSearchIcon);
		if (UHorizontalBoxSlot* Slot = Cast<UHorizontalBoxSlot>(LeadingIcon->Slot))
		{
			Slot->SetPadding(FMargin(0.f, 0.f, Sizes.Space3 * S, 0.f));
		}
	}
	NorvaSettingsCoreUI::StyleText(Placeholder, View, ENorvaSettingsCoreUITextRole::Value, ENorvaSettingsCoreUIColorRole::TextMuted, 1.f);
	const FSlateFontInfo ValueFont = View.GetFont(ENorvaSettingsCoreUITextRole::Value);
	if (Editable)
	{
		Editable->SetFontAndColor(ValueFont, View.GetColor(ENorvaSettingsCoreUIColorRole::Text));
	}
	if (Caret)
	{
		Caret->SetBrush(NorvaSettingsCoreUI::MakeThemeBoxBrush(View, ENorvaSettingsCoreUIRadius::None, View.GetColor(ENorvaSettingsCoreUIColorRole::Text),
			FLinearColor::Transparent, 0.f));
		// The caret border has no content, so its padding is its whole size: a line height of 20
		// gives 10 above and 10 below, and 1 on each side makes it 2 wide.
		const float HalfLine = 0.5f * NorvaSettingsCoreUI::GetLineHeight(ValueFont, 1.f);
		Caret->SetPadding(FMargin(1.f, HalfLine, 1.f, HalfLine));
	}
	for (UNorvaSettingsCoreUIGlyph* Glyph : {KeyGlyph.Get(), SecondKeyGlyph.Get()})
	{
		if (Glyph)
		{
			if (UHorizontalBoxSlot* Slot = Cast<UHorizontalBoxSlot>(Glyph->Slot))
			{
				Slot->SetPadding(FMargin(Sizes.Space1 * S, 0.f, Sizes.Space2 * S, 0.f));
			}
		}
	}
	if (SelectionBar)
	{
		FSlateBrush Bar = NorvaSettingsCoreUI::MakeThemeBoxBrush(View, ENorvaSettingsCoreUIRadius::None, View.GetColor(ENorvaSettingsCoreUIColorRole::Accent),
			FLinearColor::Transparent, 0.f);
		// The empty bar is sized by padding too. At scale 1 it is 4 wide with a corner radius of
		// 2, half the width, which rounds its ends fully.
		Bar.OutlineSettings.CornerRadii = FVector4(2.f * S, 2.f * S, 2.f * S, 2.f * S);
		SelectionBar->SetBrush(Bar);
		SelectionBar->SetPadding(FMargin(2.f * S, 0.f));
		SetShown(SelectionBar, bSelected && !bTyping);
		if (UOverlaySlot* Slot = Cast<UOverlaySlot>(SelectionBar->Slot))
		{
			Slot->SetPadding(FMargin(0.f, Sizes.Space3 * S));
		}
	}
	if (FocusFrame)
	{
		// Hidden while typing, when the thicker outline marks the field, and for touch.
		FocusFrame->SetFocusShown((bFocused || bHighlighted) && !bTyping && !bTouch);
	}
	NorvaSettingsCoreUI::StyleText(ErrorText, View, ENorvaSettingsCoreUITextRole::Caption, ENorvaSettingsCoreUIColorRole::Danger, 1.f);
	NorvaSettingsCoreUI::StyleText(CounterText, View, ENorvaSettingsCoreUITextRole::Caption, ENorvaSettingsCoreUIColorRole::TextMuted, 1.f);
	// The caret's offset was measured with the former font, so it is worked out again after the
	// font is set.
	UpdateCaret();
}

#undef LOCTEXT_NAMESPACE
