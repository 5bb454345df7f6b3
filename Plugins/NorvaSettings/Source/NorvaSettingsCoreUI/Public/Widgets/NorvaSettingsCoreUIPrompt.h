#pragma once
// One input hint: the glyph of a key (or two) and a label, such as "Accept"
// with the gamepad's bottom face button. A prompt can reserve the width of
// the other labels it may show, so its size holds while they swap. On touch
// it is a button with a label and no glyph.

#include "CoreMinimal.h"
#include "Glyphs/NorvaSettingsCoreUIGlyphTypes.h"
#include "InputCoreTypes.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaSettingsCoreUIPrompt.generated.h"

class UBorder;
class UNorvaSettingsCoreUIGlyph;
class USizeBox;
class USpacer;
class UTextBlock;

DECLARE_MULTICAST_DELEGATE(FNorvaSettingsCoreUIPromptEvent);

UCLASS()
class UNorvaSettingsCoreUIPrompt : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUIPrompt();

	/** Shows the key (and the second key when valid) on the family's glyphs with the label, then restyles. */
	void SetPrompt(const FKey& InKey, const FText& InLabel, ENorvaSettingsCoreUIGlyphFamily InFamily);
	// Each restyles only when the value changed.
	void SetSecondKey(const FKey& InKey);
	void SetReservedLabels(const TArray<FText>& InLabels);
	void SetPromptEnabled(bool bInEnabled);
	void SetTouchLayout(bool bInTouch);

	/** The left and right padding of the prompt's background for the input method (touch or not), times density. */
	static float GetBackgroundPadding(const FNorvaSettingsCoreUIThemeView& View, bool bTouchLayout);

	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;
	void HandleClicked() override;
	void OnHoverChanged(bool /*bInHovered*/) override { RefreshTheme(); }

	UPROPERTY(BlueprintReadOnly) UBorder* Background = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIGlyph* Glyph = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIGlyph* SecondGlyph = nullptr;
	UPROPERTY(BlueprintReadOnly) UTextBlock* LabelText = nullptr;
	UPROPERTY(Transient) USizeBox* HitBox = nullptr;
	UPROPERTY(Transient) USizeBox* LabelBox = nullptr;
	/** Before the glyphs: the width the reserved labels keep, so a shorter label leaves no gap after it. */
	UPROPERTY(Transient) USpacer* LeadSpace = nullptr;

	FKey Key;
	FKey SecondKey;
	FText Label;
	ENorvaSettingsCoreUIGlyphFamily Family = ENorvaSettingsCoreUIGlyphFamily::Generic;
	bool bEnabled = true;
	/** Laid out as a touch button: label only, taller. */
	bool bTouch = false;
	/** Labels whose width the label area keeps. */
	TArray<FText> ReservedLabels;
	/** A click on an enabled prompt. */
	FNorvaSettingsCoreUIPromptEvent OnPromptClickedNative;
};
