#pragma once
// The accessibility bindings: colour-vision correction and its strength (the
// Slate renderer's colour-vision filter), interface size (the user-interface
// settings' application scale), high contrast and reduced motion (the shared
// norva.ui. preferences every Norva product reads), and the action that
// opens the first-launch accessibility setup again (run by the settings
// screens). Menu narration has its own header. Game thread only.

#include "CoreMinimal.h"
#include "Bindings/NorvaSettingBindingBases.h"
#include "Rendering/RenderingCommon.h"
#include "NorvaSettingAccessibilityBindings.generated.h"

/** The deficiency the whole picture is corrected for: "NormalVision", "Deuteranope", "Protanope" or "Tritanope". */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingColorVisionBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	/** The scope checks, then an error for each own option whose Id names no deficiency. */
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
	/** Stores the deficiency and passes it on with the strength; a value naming none changes nothing. */
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
};

/** How strongly the colours are corrected, 0 to 1. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingColorVisionSeverityBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	/** A number, limited to 0..1, stored and passed on with the deficiency; other texts change nothing. */
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
};

/** The interface size: the application scale of the engine's user-interface settings. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingUIScaleBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	/** A number above 0 becomes the scale (not written to the configuration); anything else changes nothing. */
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
};

/** The Norva interface in its high-contrast colours (norva.ui.contrast). */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingHighContrastBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	/** "true" while the system's high-contrast mode is on. */
	bool GetDefaultValue(const FNorvaSettingContext& Context, FString& OutValue) override;
};

/** No interface movement (norva.ui.motion 0), or the theme's motion (1). */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingReduceMotionBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	/** "true" while the system asks for no animation. */
	bool GetDefaultValue(const FNorvaSettingContext& Context, FString& OutValue) override;
};

/**
 * The action that opens the first-launch accessibility setup again; the
 * settings screens run it. Settings bound to it never show inside the
 * first-launch steps.
 */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingAccessibilitySetupBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	bool IsPerPlayer() const override { return true; }
	/** The player has a settings view and some first-launch step has a setting to show them. */
	bool IsSupported(const FNorvaSettingContext& Context) override;
};

namespace NorvaSettings
{
/** The deficiency an option Id names (ASCII case ignored); false for any other text. */
bool ParseColorVisionOption(const FString& OptionId, EColorVisionDeficiency& OutType);
/**
 * Hands the stored deficiency and strength to the Slate renderer (severity
 * in tenths, halves up, correcting, not simulating); without a Slate
 * application the state waits for the next call.
 */
void ApplyColorVision();
/** The process's colour-vision state: deficiency (NormalVision at start) and strength 0..1 (1 at start). */
EColorVisionDeficiency GetColorVisionType();
float GetColorVisionSeverity();
/** Back to the start state, without telling the renderer (tests and module stop). */
void ResetColorVision();
} // namespace NorvaSettings
