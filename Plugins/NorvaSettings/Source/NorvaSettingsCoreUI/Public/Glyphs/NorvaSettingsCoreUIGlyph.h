#pragma once
// The glyph of one input key as the player's device draws it: a key cap
// with the key's name (which follows the keyboard layout), a round face
// button tinted where the theme allows, a capsule, a built-in symbol for
// arrows, the d-pad and sticks, or the theme's picture for the key.
// Follows theme and keyboard-layout changes while it is on screen.

#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "Glyphs/NorvaSettingsCoreUIGlyphTypes.h"
#include "InputCoreTypes.h"
#include "Theme/NorvaSettingsCoreUIThemeView.h"
#include "NorvaSettingsCoreUIGlyph.generated.h"

class SNorvaSettingsCoreUIGlyph;

UCLASS()
class UNorvaSettingsCoreUIGlyph : public UWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUIGlyph() { Visibility = ESlateVisibility::HitTestInvisible; }
	~UNorvaSettingsCoreUIGlyph() override;

	/** Refreshes only when the key or the family changed. */
	UFUNCTION(BlueprintCallable)
	void SetKey(FKey InKey, ENorvaSettingsCoreUIGlyphFamily InFamily);
	UFUNCTION(BlueprintCallable)
	void SetDimmed(bool bInDimmed);
	UFUNCTION(BlueprintCallable)
	void SetOutlined(bool bInOutlined);
	UFUNCTION(BlueprintCallable)
	void SetPicked(bool bInPicked);
	/** SetKey with the controller family's glyph family. */
	void SetKeyForGamepad(const FKey& InKey, ENorvaSettingsCoreGamepadFamily InFamily);
	/** A label shown in place of the key's own (not over the theme's picture); empty for none. */
	void SetLabelOverride(const FText& InLabel);

	/** Resolves the content with the glyph's theme view and hands the style to the Slate glyph. */
	void RefreshGlyph();
	/** Width the glyph takes in the view: 0 for no key, the height when round or a picture, else padding and label, at least the height. */
	float GetGlyphWidth(const FNorvaSettingsCoreUIThemeView& View) const;
	/** Whether the cap is outlined in the view: always in high contrast, never when picked, for a dimmed drawn glyph, when asked or when caps do not stand out. */
	bool NeedsOutline(const FNorvaSettingsCoreUIThemeView& View) const;

	const FNorvaSettingsCoreUIResolvedGlyph& GetResolvedGlyph() const { return ResolvedGlyph; }
	/** The style last handed to the Slate glyph. */
	const FNorvaSettingsCoreUIGlyphStyle& GetGlyphStyle() const { return Style; }
	TSharedPtr<SNorvaSettingsCoreUIGlyph> GetSlateGlyph() const { return MyGlyph; }
	bool IsDimmed() const { return bDimmed; }
	bool IsPicked() const { return bPicked; }

	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FKey Key;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCoreUIGlyphFamily Family = ENorvaSettingsCoreUIGlyphFamily::Xbox;
	/** Always draw the key cap's outline. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bOutlined = false;

protected:
	TSharedRef<SWidget> RebuildWidget() override;

private:
	void RemoveLayoutListener();

	TSharedPtr<SNorvaSettingsCoreUIGlyph> MyGlyph;
	FNorvaSettingsCoreUIThemeBinding ThemeBinding;
	FDelegateHandle KeyboardLayoutHandle;
	FNorvaSettingsCoreUIResolvedGlyph ResolvedGlyph;
	FNorvaSettingsCoreUIGlyphStyle Style;
	FText LabelOverride;
	bool bDimmed = false;
	bool bPicked = false;
};
