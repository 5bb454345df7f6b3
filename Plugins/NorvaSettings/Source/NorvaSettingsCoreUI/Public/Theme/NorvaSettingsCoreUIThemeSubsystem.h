#pragma once
// Which theme is active (the run-time theme, else the project theme, else
// Ember), the run-time layout and density overrides, high contrast and
// reduced motion through the shared UI preferences, theme previews on widget
// subtrees, the themes' interface sounds, three generated textures for drawn
// widgets, and one change notification whenever anything that affects a
// widget's look changed: Generation goes up, then the native event, then the
// Blueprint event. One per process, made with the engine.

#include "CoreMinimal.h"
#include "Engine/Texture2D.h"
#include "Misc/CoreDelegates.h"
#include "Subsystems/EngineSubsystem.h"
#include "Theme/NorvaSettingsCoreUITheme.h"
#include "Theme/NorvaSettingsCoreUIThemeResolver.h"
#include "Theme/NorvaSettingsCoreUIThemeView.h"
#include "NorvaSettingsCoreUIThemeSubsystem.generated.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FNorvaSettingsCoreUIOnThemeChanged);

UCLASS()
class UNorvaSettingsCoreUIThemeSubsystem : public UEngineSubsystem
{
	GENERATED_BODY()

public:
	/** The engine's instance; null before the engine exists. */
	static UNorvaSettingsCoreUIThemeSubsystem* Get();
	/** The run-time theme, else the project theme, else the class defaults (also without a subsystem). */
	static const UNorvaSettingsCoreUITheme* GetActiveTheme();
	/** The view without a widget; Hint is the density a caller would like when nothing else decides. */
	static FNorvaSettingsCoreUIThemeView MakeThemeView(ENorvaSettingsCoreUIDensity Hint = ENorvaSettingsCoreUIDensity::Auto);
	/** The view for a widget: a preview on it or one of its outers wins, else MakeThemeView. */
	static FNorvaSettingsCoreUIThemeView ResolveThemeView(const UObject* Widget, ENorvaSettingsCoreUIDensity Hint = ENorvaSettingsCoreUIDensity::Auto);
	/** The preview registered on the widget or its nearest outer; null when none (or no subsystem). */
	static const FNorvaSettingsCoreUIThemePreview* FindPreview(const UObject* Widget);

	/** A new transient theme filled with the preset; null for an id that is no preset. */
	UFUNCTION(BlueprintCallable)
	static UNorvaSettingsCoreUITheme* MakePresetTheme(FName PresetId);

	UFUNCTION(BlueprintPure)
	UNorvaSettingsCoreUITheme* GetTheme() const;
	/** The layout override, else the project's layout, else the theme's, each when it names a layout; else "Tabs". */
	UFUNCTION(BlueprintPure)
	FName GetLayout() const;
	/** The first of the density override, the project's, the theme's and the layout's that is not Auto; else Standard. */
	UFUNCTION(BlueprintPure)
	ENorvaSettingsCoreUIDensity GetDensity() const;
	/** 0 with reduced motion, else the shared motion preference times the active theme's motion scale. */
	UFUNCTION(BlueprintPure)
	float GetMotionScale() const;
	UFUNCTION(BlueprintPure)
	bool IsHighContrast() const;
	UFUNCTION(BlueprintPure)
	bool IsReducedMotion() const;

	/** Sets the run-time theme (none clears it and re-resolves the project theme); notifies when the active theme changed. */
	UFUNCTION(BlueprintCallable)
	void SetTheme(UNorvaSettingsCoreUITheme* NewTheme);
	/** Makes a preset theme the run-time theme; an id that is no preset is reported and changes nothing. */
	UFUNCTION(BlueprintCallable)
	void SetPreset(FName PresetId);
	/** Sets the layout override (none clears it); an id that names no layout is reported and changes nothing. */
	UFUNCTION(BlueprintCallable)
	void SetLayout(FName LayoutId);
	/** Sets the density override (Auto clears it). */
	UFUNCTION(BlueprintCallable)
	void SetDensity(ENorvaSettingsCoreUIDensity InDensity);
	/** Writes the shared preference; the change comes back as a notification. */
	UFUNCTION(BlueprintCallable)
	void SetHighContrast(bool bInHighContrast);
	UFUNCTION(BlueprintCallable)
	void SetReducedMotion(bool bInReducedMotion);

	/** Registers the preview for the widget's subtree (replacing one it had) and notifies. */
	void SetPreview(const UObject* Widget, const FNorvaSettingsCoreUIThemePreview& Preview);
	/** Removes the widget's preview and notifies; nothing when it had none. */
	void ClearPreview(const UObject* Widget);

	/**
	 * Plays the role's sound of the theme in force for the widget for that
	 * Slate user: nothing inside a preview that is not interactive, for a
	 * role without a sound, or for the same role again within 0.04 s.
	 */
	void PlayRoleSound(ENorvaSettingsCoreUISoundRole Role, int32 UserIndex, const UObject* Widget);

	/** 64 x 64 soft round shadow, made on first use. */
	UTexture2D* GetShadowTexture();
	/** 128 x 128 round glow. */
	UTexture2D* GetGlowTexture();
	/** 128 x 128 quarter-circle corner mask (transparent inside the circle around the corner (1, 1)). */
	UTexture2D* GetCornerMaskTexture();

	int32 GetGeneration() const { return Generation; }
	const FNorvaSettingsCoreUIThemeResolution& GetProjectResolution() const { return ProjectResolution; }

	/** Native listeners of the change notification; called before OnThemeChangedDynamic. */
	FSimpleMulticastDelegate OnThemeChanged;

	UPROPERTY(BlueprintAssignable)
	FNorvaSettingsCoreUIOnThemeChanged OnThemeChangedDynamic;

	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

private:
	/** Generation + 1, then the native event, then the Blueprint event. */
	void NotifyThemeChanged();
	FNorvaSettingsCoreUIThemeResolution ResolveProject() const;
	void StoreProjectResolution(const FNorvaSettingsCoreUIThemeResolution& Resolution);
	/** After the shared theme changed: re-resolve, notify unless theme, layout and density all stayed. */
	void ApplyProjectResolution(const FNorvaSettingsCoreUIThemeResolution& Resolution);
	void RebuildPreviewThemes();
	UTexture2D* MakeAlphaTexture(int32 Size, const TFunction<float(int32 Column, int32 Row)>& Alpha) const;

	UPROPERTY(Transient)
	UNorvaSettingsCoreUITheme* SessionTheme = nullptr;
	UPROPERTY(Transient)
	UNorvaSettingsCoreUITheme* ProjectTheme = nullptr;
	UPROPERTY(Transient)
	UObject* BridgedSource = nullptr;
	UPROPERTY(Transient)
	TArray<UNorvaSettingsCoreUITheme*> PreviewThemes;
	UPROPERTY(Transient)
	UTexture2D* ShadowTexture = nullptr;
	UPROPERTY(Transient)
	UTexture2D* GlowTexture = nullptr;
	UPROPERTY(Transient)
	UTexture2D* CornerMaskTexture = nullptr;

	FNorvaSettingsCoreUIThemeResolution ProjectResolution;
	TMap<TWeakObjectPtr<const UObject>, FNorvaSettingsCoreUIThemePreview> Previews;
	FDelegateHandle MotionOrContrastHandle;
	FDelegateHandle SharedThemeHandle;
	FName LayoutOverride;
	ENorvaSettingsCoreUIDensity DensityOverride = ENorvaSettingsCoreUIDensity::Auto;
	int32 Generation = 1;
	TMap<ENorvaSettingsCoreUISoundRole, double> LastSoundTimes;
};
