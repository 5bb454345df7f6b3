#pragma once
// One line of editable text for the framework's text field: it keeps the
// text, font, colour and caret place across rebuilds, refuses control
// characters (and whatever its filter refuses), draws no caret of its own,
// and tells its owner of changes, Enter commits and caret moves.

#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Fonts/SlateFontInfo.h"
#include "Input/Events.h"
#include "Input/Reply.h"
#include "NorvaSettingsCoreUIEditableText.generated.h"

class SEditableText;

DECLARE_MULTICAST_DELEGATE_OneParam(FNorvaSettingsCoreUIOnEditableTextChanged, const FText&);
DECLARE_MULTICAST_DELEGATE(FNorvaSettingsCoreUIOnCaretMoved);

UCLASS(HideDropdown)
class UNorvaSettingsCoreUIEditableText : public UWidget
{
	GENERATED_BODY()

public:
	/** Stores the text and puts the caret after it. */
	void SetText(const FText& InText);
	/** The Slate widget's text while built, else the stored one. */
	FText GetText() const;
	void SetFontAndColor(const FSlateFontInfo& InFont, const FLinearColor& InColor);
	void SelectAll();
	void MoveCaretToEnd();
	void SetUserFocus(int32 UserIndex);
	bool HasUserFocus(int32 UserIndex) const;
	/** The caret as a UTF-16 place in the text. */
	int32 GetCaretPosition() const { return CaretPosition; }
	const FSlateFontInfo& GetFont() const { return Font; }
	/** Whether the unit may be typed: never a control character, then the filter's answer. */
	bool IsTypedCharacterAccepted(UTF16CHAR Character) const;

	void ReleaseSlateResources(bool bReleaseChildren) override;

	/** Sees key presses before the text; a handled reply keeps them from it. */
	TFunction<FReply(const FGeometry&, const FKeyEvent&)> KeyDownHandler;
	/** Asked for every typed UTF-16 unit that is no control character; true accepts it. */
	TFunction<bool(UTF16CHAR)> CharacterFilter;
	FNorvaSettingsCoreUIOnEditableTextChanged OnTextChanged;
	/** Only a commit by Enter: leaving the field commits nothing. */
	FNorvaSettingsCoreUIOnEditableTextChanged OnCommittedOnEnter;
	FNorvaSettingsCoreUIOnCaretMoved OnCaretMoved;

protected:
	TSharedRef<SWidget> RebuildWidget() override;

private:
	TSharedPtr<SEditableText> MyEditableText;
	FText Text;
	FSlateFontInfo Font;
	FLinearColor ColorAndOpacity = FLinearColor(1.f, 1.f, 1.f, 1.f);
	int32 CaretPosition = 0;
};
