#pragma once
// The note on how to open the menu, shown by the dock on a first start in play:
// the menu key, then where the guided tour starts (or goes on).

#include "CoreMinimal.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaLabStartNote.generated.h"

class UBorder;
class UNorvaLabKeyHint;
class USizeBox;
class UTextBlock;

UCLASS()
class UNorvaLabStartNote : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	/** Shows the text for the player's tour as it is now. */
	void Refresh();
	/** The Continue text with the chapter number when the tour can go on, else the Start text. */
	FText GetNoteText() const;

	UNorvaLabKeyHint* GetKeyHint() const { return KeyHint; }
	UTextBlock* GetNoteTextBlock() const { return NoteText; }

	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UBorder> Plate;

	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;

protected:
	void NativeConstruct() override;

private:
	UPROPERTY(Transient)
	TObjectPtr<USizeBox> WidthBox;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabKeyHint> KeyHint;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> NoteText;
};
