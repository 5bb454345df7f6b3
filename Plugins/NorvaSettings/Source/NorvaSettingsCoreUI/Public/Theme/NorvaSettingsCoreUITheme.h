#pragma once
// The theme asset: everything a framework widget takes its look from.
// Widgets never draw from it directly; they receive a theme view (see
// NorvaSettingsCoreUIThemeView.h) that adds high contrast, density and
// motion. A new theme, the class defaults and a theme made from the preset
// "Ember" hold the same values.

#include "CoreMinimal.h"
#include "Engine/DataAsset.h"
#include "Engine/Font.h"
#include "Theme/NorvaSettingsCoreUIThemeTypes.h"
#include "NorvaSettingsCoreUITheme.generated.h"

UCLASS(BlueprintType)
class UNorvaSettingsCoreUITheme : public UDataAsset
{
	GENERATED_BODY()

public:
	/** Record defaults first (the members' own), then the Ember preset. */
	UNorvaSettingsCoreUITheme();

	/** Layout template id this theme prefers. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, meta = (GetOptions = "GetLayoutOptions"))
	FName Layout;

	/** Density this theme prefers. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCoreUIDensity Density = ENorvaSettingsCoreUIDensity::Auto;

	/** The built-in preset last applied to this object. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	FName SourcePreset;

	/** Colours while high contrast is off. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FNorvaSettingsCoreUIColors Colors;

	/** Colours while high contrast is on. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FNorvaSettingsCoreUIColors HighContrastColors;

	/** Fonts of the three font slots; none draws in the engine's default font. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	UFont* DisplayFont = nullptr;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	UFont* PrimaryFont = nullptr;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	UFont* MonoFont = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FNorvaSettingsCoreUITextRoles TextRoles;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, AdvancedDisplay)
	FNorvaSettingsCoreUISizes Sizes;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FNorvaSettingsCoreUIShape Shape;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FNorvaSettingsCoreUIElevation Elevation;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FNorvaSettingsCoreUIMotion Motion;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FNorvaSettingsCoreUISounds Sounds;

	/** Whether gamepad face-button glyphs may use the face colours. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bGlyphTints = false;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FNorvaSettingsCoreUIGlyphTintColors GlyphTintColors;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<FNorvaSettingsCoreUIGlyphOverride> GlyphOverrides;

	/** Replacement images of built-in icons. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TMap<ENorvaSettingsCoreUIIcon, FSlateBrush> IconOverrides;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FNorvaSettingsCoreUIBehaviour Behaviour;

	/** Player n (from 1) uses entry (n - 1) modulo the count; Accent when empty. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<FLinearColor> PlayerColors;

	/** Colour of the text on a player badge. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FLinearColor PlayerBadgeText = FLinearColor::Black;

	/** The layout ids offered for Layout: the built-in ones, then the project's extra template ids. */
	UFUNCTION(BlueprintPure)
	static TArray<FName> GetLayoutOptions();

	/** Themes are presentation: a dedicated server never loads them. */
	bool NeedsLoadForServer() const override { return false; }
};
