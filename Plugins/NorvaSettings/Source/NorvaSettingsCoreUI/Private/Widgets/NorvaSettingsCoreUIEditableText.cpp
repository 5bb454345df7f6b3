/*
 * Wraps a Slate text box for a text field that draws its own caret. The Slate callbacks write
 * typed text and the caret offset back into this object before they broadcast, so listeners read
 * current values. SetText and SetFontAndColor store their values first and then pass them to
 * Slate, which lets calls made before RebuildWidget take effect once the box is built.
 */
#include "Widgets/NorvaSettingsCoreUIEditableText.h"

#include "Framework/Application/SlateApplication.h"
#include "Misc/StringUtils.h"
#include "Widgets/Input/SEditableText.h"
#include "Widgets/NorvaSettingsCoreUIBrushes.h"

namespace
{
/** The text field draws the caret; the Slate one stays hidden. */
const FSlateBrush* HiddenCaret()
{
	static const FSlateBrush Brush = NorvaSettingsCoreUI::MakeNoBrush();
	return &Brush;
}
} // namespace

TSharedRef<SWidget> UNorvaSettingsCoreUIEditableText::RebuildWidget()
{
	// The lambdas hold this object weakly because the Slate widget may outlive it. Once it is gone
	// they do nothing, refuse the character or report the key as unhandled.
	TWeakObjectPtr<UNorvaSettingsCoreUIEditableText> WeakThis(this);
	MyEditableText = SNew(SEditableText)
		.Text(Text)
		.Font(Font)
		.ColorAndOpacity(FSlateColor(ColorAndOpacity))
		.CaretImage(HiddenCaret())
		.SelectAllTextWhenFocused(false)
		.RevertTextOnEscape(false)
		.ClearKeyboardFocusOnCommit(false)
		.AllowContextMenu(false)
		.OnIsTypedCharValid(FOnIsTypedCharValid::CreateLambda([WeakThis](const UTF16CHAR Character) {
			const UNorvaSettingsCoreUIEditableText* Self = WeakThis.Get();
			return Self && Self->IsTypedCharacterAccepted(Character);
		}))
		.OnTextChanged(FOnTextChanged::CreateLambda([WeakThis](const FText& NewText) {
			if (UNorvaSettingsCoreUIEditableText* Self = WeakThis.Get())
			{
				// Stored before the broadcast, and also the text a later rebuild starts from.
				Self->Text = NewText;
				Self->OnTextChanged.Broadcast(NewText);
			}
		}))
		.OnTextCommitted(FOnTextCommitted::CreateLambda([WeakThis](const FText& NewText, ETextCommit Commit) {
			UNorvaSettingsCoreUIEditableText* Self = WeakThis.Get();
			// Commits for other reasons, such as losing focus, are not passed on.
			if (Self && Commit == ETextCommit::OnEnter)
			{
				Self->OnCommittedOnEnter.Broadcast(NewText);
			}
		}))
		.OnCursorMoved(FOnCursorMoved::CreateLambda([WeakThis](const FTextLocation& Location) {
			if (UNorvaSettingsCoreUIEditableText* Self = WeakThis.Get())
			{
				Self->CaretPosition = Location.GetOffset();
				Self->OnCaretMoved.Broadcast();
			}
		}))
		.OnKeyDownHandler(FOnKeyDown::CreateLambda([WeakThis](const FGeometry& Geometry, const FKeyEvent& KeyEvent) {
			const UNorvaSettingsCoreUIEditableText* Self = WeakThis.Get();
			// An unhandled reply leaves the key to the text box's own processing.
			return Self && Self->KeyDownHandler ? Self->KeyDownHandler(Geometry, KeyEvent) : FReply::Unhandled();
		}));
	return MyEditableText.ToSharedRef();
}

bool UNorvaSettingsCoreUIEditableText::IsTypedCharacterAccepted(UTF16CHAR Character) const
{
	// Control characters such as backspace or a line break are refused before CharacterFilter sees
	// them. With no filter set, every other character is accepted.
	if (FChar::IsControl(char32_t(Character)))
	{
		return false;
	}
	return !CharacterFilter || CharacterFilter(Character);
}

void UNorvaSettingsCoreUIEditableText::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	MyEditableText.Reset();
}

void UNorvaSettingsCoreUIEditableText::SetText(const FText& InText)
{
	Text = InText;
	// The caret goes to the end even when no Slate widget exists yet. The length counts UTF-16
	// units, so a character outside the basic plane, such as an emoji, adds 2.
	CaretPosition = int32(StringUtils::Utf16Length(InText.ToString()));
	if (MyEditableText)
	{
		MyEditableText->SetText(InText);
		MyEditableText->GoTo(ETextLocation::EndOfDocument);
	}
}

// The Slate text wins while the box exists; the stored copy answers before it is built and after
// it is released.
FText UNorvaSettingsCoreUIEditableText::GetText() const { return MyEditableText ? MyEditableText->GetText() : Text; }

void UNorvaSettingsCoreUIEditableText::SetFontAndColor(const FSlateFontInfo& InFont, const FLinearColor& InColor)
{
	Font = InFont;
	ColorAndOpacity = InColor;
	if (MyEditableText)
	{
		MyEditableText->SetFont(Font);
		MyEditableText->SetColorAndOpacity(FSlateColor(ColorAndOpacity));
	}
}

void UNorvaSettingsCoreUIEditableText::SelectAll()
{
	if (MyEditableText)
	{
		MyEditableText->SelectAllText();
	}
}

void UNorvaSettingsCoreUIEditableText::MoveCaretToEnd()
{
	if (MyEditableText)
	{
		MyEditableText->ClearSelection();
		MyEditableText->GoTo(ETextLocation::EndOfDocument);
		// Recorded directly, so CaretPosition is right on return without waiting for the cursor
		// callback.
		CaretPosition = int32(StringUtils::Utf16Length(MyEditableText->GetText().ToString()));
	}
}

void UNorvaSettingsCoreUIEditableText::SetUserFocus(int32 UserIndex)
{
	if (MyEditableText && FSlateApplication::IsInitialized())
	{
		// A negative index falls back to user 0 here, whereas HasUserFocus answers false for it.
		FSlateApplication::Get().SetUserFocus(uint32(FMath::Max(UserIndex, 0)), MyEditableText, EFocusCause::SetDirectly);
	}
}

bool UNorvaSettingsCoreUIEditableText::HasUserFocus(int32 UserIndex) const
{
	if (!MyEditableText || !FSlateApplication::IsInitialized() || UserIndex < 0)
	{
		return false;
	}
	// Only focus on the text box itself counts, not focus on a widget around it.
	return FSlateApplication::Get().GetUserFocusedWidget(uint32(UserIndex)) == MyEditableText;
}
