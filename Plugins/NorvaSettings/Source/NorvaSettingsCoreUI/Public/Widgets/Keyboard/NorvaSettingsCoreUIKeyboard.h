#pragma once
// The themed on-screen keyboard: a digit row, letter rows of the culture's
// usual layout (or the project's), an optional row of extra letters, and a
// function row. Search mode types lower case and offers Clear; Name mode
// capitalises at the start and after a space and offers a one-shot Shift.
// It types into its target field only through the field's own calls.

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "Containers/Ticker.h"
#include "Misc/CoreDelegates.h"
#include "Widgets/Keyboard/NorvaSettingsCoreUIKeyboardKey.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaSettingsCoreUIKeyboard.generated.h"

class UBorder;
class UHorizontalBox;
class UNorvaSettingsCoreUIShadow;
class UNorvaSettingsCoreUITextField;
class UVerticalBox;

UENUM(BlueprintType)
enum class ENorvaSettingsCoreUIKeyboardMode : uint8
{
	Search = 0,
	Name = 1,
};

/** The character keys of a keyboard, row by row. */
struct FNorvaSettingsCoreUIKeyboardRowSet
{
	/** Each row holds the text of its keys, one character each. */
	TArray<TArray<FString>> Rows;
	/** The row of extra letters; -1 when there is none. */
	int32 ExtraRowIndex = -1;
	/** The culture's script cannot be typed on this keyboard; Rows is empty. */
	bool bNoOnScreenKeyboard = false;
	/** "QWERTY", "AZERTY", "QWERTZ", "Russian", "Greek", "Alphabet", "Project" or "List". */
	FName LayoutName;
};

namespace NorvaSettingsCoreUI
{
/**
 * The rows for a culture (such as fr-FR) and the distinct letters the texts to
 * type against use. Rows split into keys by code point: a character outside
 * the basic plane is one key.
 */
FNorvaSettingsCoreUIKeyboardRowSet BuildKeyboardRows(const FString& CultureName, const TArray<FString>& Letters);
} // namespace NorvaSettingsCoreUI

UCLASS()
class UNorvaSettingsCoreUIKeyboard : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUIKeyboard();

	void SetTarget(UNorvaSettingsCoreUITextField* InTarget);
	void SetRows(const FNorvaSettingsCoreUIKeyboardRowSet& InRows);
	void SetMode(ENorvaSettingsCoreUIKeyboardMode InMode);
	void SetDoneKey(const FKey& InKey);
	void SetAvailableWidth(float InWidth);
	void SetCompact(bool bInCompact);
	void FocusFirstKey();
	UNorvaSettingsCoreUIKeyboardKey* FindFocusedKey() const;
	UNorvaSettingsCoreUIKeyboardKey* FindFunctionKey(ENorvaSettingsCoreUIKeyboardKeyKind InKind) const;
	/** The key to move to from Key in the direction, or none. */
	UNorvaSettingsCoreUIKeyboardKey* FindNeighbourKey(UNorvaSettingsCoreUIKeyboardKey* Key, EUINavigation Direction) const;

	const FNorvaSettingsCoreUIKeyboardRowSet& GetRowSet() const { return RowSet; }
	const TArray<TArray<UNorvaSettingsCoreUIKeyboardKey*>>& GetRowKeys() const { return RowKeys; }
	ENorvaSettingsCoreUIKeyboardMode GetMode() const { return Mode; }
	bool IsShiftOn() const { return bShift; }
	float GetKeyWidth() const { return KeyWidth; }
	float GetKeyGap() const { return KeyGap; }
	bool IsDeleteRepeating() const { return DeleteRepeatTicker.IsValid(); }

	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;

	UPROPERTY(BlueprintReadOnly) TObjectPtr<UBorder> Panel;
	UPROPERTY(BlueprintReadOnly) TObjectPtr<UVerticalBox> KeyRows;
	UPROPERTY(BlueprintReadOnly) TObjectPtr<UHorizontalBox> FunctionRow;
	UPROPERTY(BlueprintReadOnly) TObjectPtr<UNorvaSettingsCoreUIShadow> Shadow;

	/** The player asked to finish. */
	FSimpleMulticastDelegate OnDone;
	/** A key changed the target's text. */
	FSimpleMulticastDelegate OnEdited;

protected:
	void NativeConstruct() override;
	void NativeDestruct() override;
	FReply NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;
	FReply NativeOnKeyUp(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;

private:
	void RebuildKeys();
	void LayoutKeys();
	void UpdateLetterCase();
	UNorvaSettingsCoreUIKeyboardKey* CreateKey(ENorvaSettingsCoreUIKeyboardKeyKind InKind, const FString& InCharacter, const FText& InLabel,
		const FKey& InGlyphKey);
	void HandleKeyActivated(UNorvaSettingsCoreUIKeyboardKey* Key);
	void HandleKeyFocused(UNorvaSettingsCoreUIKeyboardKey* Key);
	void TypeText(const FString& Piece);
	void DeleteLastCharacter();
	void ToggleShift();
	void Speak(const FText& Line);
	void StopDeleteRepeat();
	bool TickDeleteRepeat(float DeltaSeconds);
	/** Width units of a key: 1 for a character, the function keys by mode. */
	int32 GetWidthUnits(const UNorvaSettingsCoreUIKeyboardKey* Key) const;
	void HandleTargetTextChanged(const FText& /*NewText*/) { UpdateLetterCase(); }

	UPROPERTY(Transient) TArray<TObjectPtr<UNorvaSettingsCoreUIKeyboardKey>> FunctionKeys;
	UPROPERTY(Transient) TArray<TObjectPtr<UNorvaSettingsCoreUIKeyboardKey>> AllKeys;

	TArray<TArray<UNorvaSettingsCoreUIKeyboardKey*>> RowKeys;
	TWeakObjectPtr<UNorvaSettingsCoreUITextField> Target;
	FDelegateHandle TargetHandle;
	FNorvaSettingsCoreUIKeyboardRowSet RowSet;
	FKey DoneKey = EKeys::Gamepad_FaceButton_Right;
	ENorvaSettingsCoreUIKeyboardMode Mode = ENorvaSettingsCoreUIKeyboardMode::Search;
	FTSTicker::FDelegateHandle DeleteRepeatTicker;
	double DeleteRepeatSeconds = 0.0;
	float AvailableWidth = 0.f;
	float KeyWidth = 64.f;
	float KeyGap = 8.f;
	bool bCompact = false;
	bool bShift = false;
};
