#pragma once
// The panel dialog in which a player names a new profile or renames one: a
// text field, the on-screen keyboard for gamepad and touch players, Cancel
// and a confirm button. It keeps the text within the profile-name rules as
// the player types (code point by code point: no forbidden character, no
// half of a surrogate pair, no more than the longest name), asks the
// caller's validator after every change and answers exactly once, with the
// cleaned name or as cancelled. Game thread.

#include "CoreMinimal.h"
#include "Misc/CoreDelegates.h"
#include "Profiles/NorvaSettingsPanelScreen.h"
#include "NorvaSettingsProfileNameDialog.generated.h"

class UNorvaSettingsCoreUIButton;
class UNorvaSettingsCoreUIKeyboard;
class UNorvaSettingsCoreUITextField;
class UWrapBox;

DECLARE_MULTICAST_DELEGATE_OneParam(FNorvaSettingsOnProfileNameConfirmed, const FString& /*Name*/);

namespace NorvaSettingsUI
{
/**
 * The text with every forbidden profile-name character and every piece
 * that is no whole character removed. A surrogate pair that was written
 * as two three-byte sequences becomes the one character it stands for;
 * an unpaired surrogate, or any other ill-formed byte, is dropped.
 */
FString RemoveForbiddenNameCharacters(const FString& Text);
} // namespace NorvaSettingsUI

UCLASS()
class UNorvaSettingsProfileNameDialog : public UNorvaSettingsPanelScreen
{
	GENERATED_BODY()

public:
	/**
	 * Called once before the dialog is pushed. A longest length of 0 or less
	 * sets no limit, as the settings runtime's own cleaning of names does.
	 */
	void Setup(const FText& InTitle, const FString& InInitialName, const FText& InConfirmLabel, int32 InMaxLength,
		TFunction<FText(const FString&)> InValidator);
	/** The name the dialog would answer with: forbidden characters removed, trimmed, cut to the longest length. */
	FString GetCleanedName() const;
	/** Asks the validator; shows its answer under the field and enables confirm only without an error. */
	void Validate();
	/** Finishes with the name when it is valid; otherwise the Error sound and the error spoken. */
	void Confirm();
	/** The Back sound; answers as cancelled once. */
	void Cancel();
	/** The editable text's filter for one typed UTF-16 unit. */
	bool AcceptsTypedUnit(UTF16CHAR Unit) const;
	bool IsKeyboardShown() const;
	bool IsAnswered() const { return bAnswered; }

	bool UsesWidePanel() const override;
	bool UsesPanelScroll() const override { return true; }
	void BuildPanelBody(UVerticalBox* InColumn) override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;
	bool HandleBack() override;
	UWidget* GetFocusTarget() const override;
	bool DescribeFocus(FNorvaSettingsCoreUINarrationItem& OutItem) const override;
	void OnShown() override;
	void OnClosed() override;
	void OnAreaChanged() override;

	UPROPERTY(BlueprintReadOnly) TObjectPtr<UNorvaSettingsCoreUITextField> NameField;
	UPROPERTY(BlueprintReadOnly) TObjectPtr<UNorvaSettingsCoreUIKeyboard> Keyboard;
	UPROPERTY(BlueprintReadOnly) TObjectPtr<UTextBlock> NoKeyboardText;
	UPROPERTY(BlueprintReadOnly) TObjectPtr<UNorvaSettingsCoreUIButton> CancelButton;
	UPROPERTY(BlueprintReadOnly) TObjectPtr<UNorvaSettingsCoreUIButton> ConfirmButton;
	UPROPERTY(Transient) TObjectPtr<UWrapBox> ButtonRow;

	TFunction<FText(const FString&)> Validator;
	FText ErrorText;
	FString InitialName;
	FText ConfirmLabel;
	/** Longest name in code points; 0 for no limit. */
	int32 MaxLength = 24;
	bool bEventsBound = false;
	bool bAnswered = false;
	bool bCleaningText = false;
	bool bNoOnScreenKeyboard = false;
	FNorvaSettingsOnProfileNameConfirmed OnConfirmed;
	FSimpleMulticastDelegate OnCancelled;

protected:
	FReply NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;

private:
	void BindEvents();
	void HandleTextChanged();
	void FinishWithName();
	void RefuseWithError();
	void UpdateLayout();
};
