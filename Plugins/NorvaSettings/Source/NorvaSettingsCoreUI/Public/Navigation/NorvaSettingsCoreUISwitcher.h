#pragma once
// The switcher shows one category at a time: its name between arrow
// buttons with a dot per category (or "3 / 13" when dots would not fit),
// or, in the Position style, only the position; at its ends the glyphs of
// the keys that step to the previous and next category.

#include "CoreMinimal.h"
#include "Navigation/NorvaSettingsCoreUICategoryNav.h"
#include "NorvaSettingsCoreUISwitcher.generated.h"

class UHorizontalBox;
class UNorvaSettingsCoreUIDots;
class UNorvaSettingsCoreUIGlyph;
class UNorvaSettingsCoreUIIcon;
class UNorvaSettingsCoreUIPointerButton;
class USizeBox;
class USpacer;
class UTextBlock;

UCLASS()
class UNorvaSettingsCoreUISwitcher : public UNorvaSettingsCoreUICategoryNav
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable)
	void SetSwitcherStyle(ENorvaSettingsCoreUISwitcherStyle InStyle);
	/** Compact height; restyles when it changed. */
	void SetCompact(bool bInCompact);
	/** Dots show the position: the Full style with 2 to 12 categories. */
	bool UsesDots() const;

	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;
	void RebuildItems() override { RefreshTheme(); }
	void RefreshItems() override { RefreshSelection(); }
	void RefreshSelection() override;
	void RefreshStepGlyphs() override;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCoreUISwitcherStyle SwitcherStyle = ENorvaSettingsCoreUISwitcherStyle::Full;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIGlyph* PreviousGlyph = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIGlyph* NextGlyph = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIPointerButton* PreviousButton = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIPointerButton* NextButton = nullptr;
	UPROPERTY(BlueprintReadOnly) UTextBlock* NameText = nullptr;
	UPROPERTY(BlueprintReadOnly) UTextBlock* PositionText = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIDots* PositionDots = nullptr;
	bool bCompact = false;

protected:
	void NativeConstruct() override;

private:
	UFUNCTION()
	void HandleNextClicked();
	UFUNCTION()
	void HandlePreviousClicked();

	UPROPERTY(Transient) USizeBox* HeightBox = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIIcon* PreviousArrow = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIIcon* NextArrow = nullptr;
	UPROPERTY(Transient) USpacer* LeadingSpace = nullptr;
	UPROPERTY(Transient) USpacer* TrailingSpace = nullptr;
};

namespace NorvaSettingsCoreUI
{
/** Shows the step key of the list on the glyph in the player's glyph family; true when the key is valid. */
bool SetStepGlyph(const UNorvaSettingsCoreUICategoryNav& Nav, UNorvaSettingsCoreUIGlyph* Glyph, const TArray<FKey>& Keys);
} // namespace NorvaSettingsCoreUI
