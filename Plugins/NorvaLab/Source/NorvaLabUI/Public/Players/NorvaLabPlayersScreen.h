#pragma once
// The screen where local players join from free gamepads and are removed:
// four slots (badge, what the slot's player uses, Remove for players 2 to
// 4), the two-player split choice and a note on the mouse. While the screen
// is constructed, a button press on a gamepad of a platform user that has
// no local player yet creates one.

#include "CoreMinimal.h"
#include "Screens/NorvaLabPanelScreen.h"
#include "NorvaLabPlayersScreen.generated.h"

class FKeyEvent;
class IInputProcessor;
class UNorvaLabStepperRow;
class UNorvaSettingsCoreUIButton;
class UNorvaSettingsCoreUIPlayerBadge;
class USizeBox;
class UTextBlock;

UCLASS()
class UNorvaLabPlayersScreen : public UNorvaLabPanelScreen
{
	GENERATED_BODY()

public:
	FText GetPanelTitle() const override;
	void BuildPanelContent(UVerticalBox* InContent) override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;
	/** The first shown Remove button, else the split row, else the screen's default. */
	UWidget* GetFocusTarget() const override;

	/**
	 * A key press seen before the widgets: a gamepad button's first press from
	 * a platform user without a local player creates one (up to four). True
	 * only when a player was created; every other press goes on to the game.
	 */
	bool HandleJoinKey(const FKeyEvent& KeyEvent);
	/** Removes the local player of slot SlotIndex; never player 1 or this screen's own player. */
	void RemovePlayer(int32 SlotIndex);
	/** Each slot's text and Remove button as the game instance's local players stand now. */
	void RefreshSlots();

	const TArray<UTextBlock*>& GetSlotTexts() const { return SlotTexts; }
	const TArray<UNorvaSettingsCoreUIButton*>& GetRemoveButtons() const { return RemoveButtons; }
	const TArray<UNorvaSettingsCoreUIPlayerBadge*>& GetBadges() const { return Badges; }
	const TArray<USizeBox*>& GetSlotRows() const { return SlotRows; }
	UNorvaLabStepperRow* GetSplitRow() const { return SplitRow; }
	UTextBlock* GetMouseNote() const { return MouseNote; }
	/** The join pre-processor while it is registered; null otherwise. */
	TSharedPtr<IInputProcessor> GetJoinProcessor() const { return JoinProcessor; }

protected:
	void NativeConstruct() override;
	void NativeDestruct() override;

private:
	void HandleSplitChanged();

	UPROPERTY(Transient) TArray<USizeBox*> SlotRows;
	UPROPERTY(Transient) TArray<UNorvaSettingsCoreUIPlayerBadge*> Badges;
	UPROPERTY(Transient) TArray<UTextBlock*> SlotTexts;
	/** One per slot; the first is null, as player 1 cannot be removed. */
	UPROPERTY(Transient) TArray<UNorvaSettingsCoreUIButton*> RemoveButtons;
	UPROPERTY(Transient) UNorvaLabStepperRow* SplitRow = nullptr;
	UPROPERTY(Transient) UTextBlock* MouseNote = nullptr;

	TSharedPtr<IInputProcessor> JoinProcessor;
};
