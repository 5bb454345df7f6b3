#pragma once
// The framework's themed single-line text field: a framed box with an
// optional search mark, the field's name as placeholder while empty, the
// editable text with a caret of its own, key hints of the key that starts
// typing, a clear button, an error line and a counter. A physical keyboard
// types into the editable part; the on-screen keyboard appends, removes and
// clears through the field's own calls. Lengths count code points, and the
// field never holds a lone surrogate or a split pair.

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "Misc/CoreDelegates.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaSettingsCoreUITextField.generated.h"

class UBorder;
class UHorizontalBox;
class UNorvaSettingsCoreUIEditableText;
class UNorvaSettingsCoreUIFocusFrame;
class UNorvaSettingsCoreUIButton;
class UNorvaSettingsCoreUIGlyph;
class UNorvaSettingsCoreUIIcon;
class UNorvaSettingsCoreInputDeviceSubsystem;
class USizeBox;
class UTextBlock;

DECLARE_MULTICAST_DELEGATE_OneParam(FNorvaSettingsCoreUIOnTextFieldText, const FText&);

UCLASS()
class UNorvaSettingsCoreUITextField : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUITextField();

	/** Cut to MaxLength code points (never inside a pair), then shown and announced. */
	UFUNCTION(BlueprintCallable)
	void SetText(const FText& InText);
	UFUNCTION(BlueprintPure)
	FText GetText() const;
	UFUNCTION(BlueprintCallable)
	void ClearText();
	/** False, with the Error sound and no change, when the text would pass MaxLength. */
	bool AppendText(const FString& Piece);
	/** The last code point taken off (both units of a pair); empty for an empty text. */
	FString RemoveLastCharacter();
	void SetTyping(bool bInTyping, bool bFocus, bool bSelectAll);
	bool HasTypingFocus() const;
	void SetError(const FText& InMessage);
	void SetKeyHints(const FKey& InGamepadKey, const TArray<FKey>& InKeyboardKeys);
	void SetSelected(bool bInSelected);
	void SetFocusable(bool bInFocusable) { SetIsFocusable(bInFocusable); }
	bool IsTyping() const { return bTyping; }
	float GetCaretOffset() const { return CaretOffset; }
	/** The keys the two hint glyphs show now (invalid when hidden). */
	const FKey& GetShownHint(int32 Index) const { return Index == 0 ? ShownHints[0] : ShownHints[1]; }
	/** Whether a typed UTF-16 unit fits: see the field's length rule. */
	bool AcceptsTypedUnit(UTF16CHAR Unit);

	void DescribeForNarration(FNorvaSettingsCoreUINarrationItem& OutItem) const override;
	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;
	/** The fill follows the pointer. */
	void OnHoverChanged(bool /*bInHovered*/) override { RefreshTheme(); }
	void OnInputMethodChanged() override;
	void HandleClicked() override;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText FieldName;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bShowSearchIcon = false;
	/** The most code points the text may hold; 0 or less: no limit. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	int32 MaxLength = 0;

	UPROPERTY(BlueprintReadOnly) TObjectPtr<UBorder> Box;
	UPROPERTY(BlueprintReadOnly) TObjectPtr<UNorvaSettingsCoreUIFocusFrame> FocusFrame;
	/** The search mark before the text. */
	UPROPERTY(BlueprintReadOnly) TObjectPtr<UNorvaSettingsCoreUIIcon> LeadingIcon;
	UPROPERTY(BlueprintReadOnly) TObjectPtr<UNorvaSettingsCoreUIEditableText> Editable;
	UPROPERTY(BlueprintReadOnly) TObjectPtr<UTextBlock> Placeholder;
	UPROPERTY(BlueprintReadOnly) TObjectPtr<UBorder> Caret;
	/** Key hints, shown as the key's short name. */
	UPROPERTY(BlueprintReadOnly) TObjectPtr<UNorvaSettingsCoreUIGlyph> KeyGlyph;
	UPROPERTY(BlueprintReadOnly) TObjectPtr<UNorvaSettingsCoreUIGlyph> SecondKeyGlyph;
	UPROPERTY(BlueprintReadOnly) TObjectPtr<UNorvaSettingsCoreUIButton> ClearButton;
	UPROPERTY(BlueprintReadOnly) TObjectPtr<UTextBlock> CounterText;
	UPROPERTY(BlueprintReadOnly) TObjectPtr<UTextBlock> ErrorText;

	FText ErrorMessage;
	FKey GamepadKeyHint;
	TArray<FKey> KeyboardKeyHints;
	/** Consulted for every key the editable part gets; true consumes it. */
	TFunction<bool(const FKeyEvent&)> KeyFilter;
	FNorvaSettingsCoreUIOnTextFieldText OnTextChanged;
	/** Enter pressed in the editable part. */
	FNorvaSettingsCoreUIOnTextFieldText OnTextCommitted;
	/** Clicked, or Accept pressed, while not typing. */
	FSimpleMulticastDelegate OnActivated;

protected:
	void NativeConstruct() override;
	void NativeDestruct() override;
	FReply NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;
	void NativeOnAddedToFocusPath(const FFocusEvent& InFocusEvent) override;
	void NativeOnRemovedFromFocusPath(const FFocusEvent& InFocusEvent) override;

	UFUNCTION()
	void HandleClearClicked();

private:
	void BindEditable();
	void HandleEditableChanged(const FText& NewText);
	void UpdatePlaceholderAndHints();
	void UpdateCounter();
	void UpdateCaret();
	void ShowHint(UNorvaSettingsCoreUIGlyph* Glyph, const FKey& Key, int32 Index);

	UPROPERTY(Transient) TObjectPtr<USizeBox> HeightBox;
	UPROPERTY(Transient) TObjectPtr<UBorder> SelectionBar;
	UPROPERTY(Transient) TObjectPtr<UHorizontalBox> TextLayers;

	TWeakObjectPtr<UNorvaSettingsCoreInputDeviceSubsystem> BoundDevices;
	FDelegateHandle DevicesHandle;
	FKey ShownHints[2];
	float CaretOffset = 0.f;
	bool bTyping = false;
	bool bFocused = false;
	bool bEditableBound = false;
	bool bSelected = false;
	/** The last typed unit was an accepted high surrogate: its low half may follow. */
	bool bHighSurrogatePending = false;
};
