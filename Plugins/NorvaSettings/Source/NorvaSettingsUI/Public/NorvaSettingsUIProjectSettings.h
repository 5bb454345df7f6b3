#pragma once
// The settings screens' project settings (Project Settings > Plugins > Norva
// Settings Screen): which widget class each screen uses, the widgets that
// show subtitles and the performance overlay, the overlay's corner, the
// settings screen's default search mode, the keep-or-revert dialog, the
// input-mode tag of open menus, the key capture time-out and the row class
// per setting class. Read from the class default object only.
//
// A class field whose built-in class is not part of this module yet is typed
// as a user widget class; readers check the loaded class against the built-in
// class of its kind either way.

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "Engine/DeveloperSettings.h"
#include "GameplayTagContainer.h"
#include "NorvaSettingsCoreUITypes.h"
#include "Definitions/NorvaSetting.h"
#include "UObject/SoftObjectPtr.h"
#include "NorvaSettingsUIProjectSettings.generated.h"

class UNorvaSettingsBrightnessCalibrationScreen;
class UNorvaSettingsFirstLaunchScreen;
class UNorvaSettingsHDRCalibrationScreen;
class UNorvaSettingsKeyCaptureScreen;
class UNorvaSettingsPerformanceOverlay;
class UNorvaSettingsProfilesScreen;
class UNorvaSettingsScreen;
class UNorvaSettingsScreenMarginsScreen;
class UNorvaSettingsStickTestScreen;
class UNorvaSettingsSubtitleDisplay;

UENUM(BlueprintType)
enum class ENorvaSettingsOverlayCorner : uint8
{
	TopLeft = 0,
	TopRight = 1,
	BottomLeft = 2,
	BottomRight = 3,
};

UCLASS(Config = Game, DefaultConfig, meta = (DisplayName = "Norva Settings Screen"))
class UNorvaSettingsUIProjectSettings : public UDeveloperSettings
{
	GENERATED_BODY()

public:
	UNorvaSettingsUIProjectSettings();

	/** The class default object, which the engine loads from the game's configuration. */
	static const UNorvaSettingsUIProjectSettings* Get();

	/** KeyCaptureTimeoutSeconds as the key capture screen uses it: from 0 (ends at once) to an hour (a value outside is held at the bound and reported). */
	float GetKeyCaptureTimeoutSeconds() const;

	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	TSoftClassPtr<UNorvaSettingsScreen> SettingsScreenClass;

	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	TSoftClassPtr<UNorvaSettingsKeyCaptureScreen> KeyCaptureScreenClass;

	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	TSoftClassPtr<UNorvaSettingsBrightnessCalibrationScreen> BrightnessCalibrationScreenClass;

	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	TSoftClassPtr<UNorvaSettingsHDRCalibrationScreen> HDRCalibrationScreenClass;

	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	TSoftClassPtr<UNorvaSettingsScreenMarginsScreen> ScreenMarginsScreenClass;

	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	TSoftClassPtr<UNorvaSettingsStickTestScreen> StickTestScreenClass;

	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	TSoftClassPtr<UNorvaSettingsFirstLaunchScreen> FirstLaunchScreenClass;

	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	TSoftClassPtr<UNorvaSettingsProfilesScreen> ProfilesScreenClass;

	/** Replaces the built-in subtitle display; it must derive from it. */
	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	TSoftClassPtr<UNorvaSettingsSubtitleDisplay> SubtitleDisplayClass;

	/** A texture, or a material of the User Interface domain, behind the subtitle sample; empty draws the built-in scene. */
	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	TSoftObjectPtr<UObject> SubtitlePreviewBackground;

	/** The point of the background, in fractions of its size, kept in view. */
	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	FVector2D SubtitlePreviewFocus = FVector2D(0.5, 0.5);

	/** Replaces the built-in performance overlay; it must derive from it. */
	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	TSoftClassPtr<UNorvaSettingsPerformanceOverlay> PerformanceOverlayClass;

	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsOverlayCorner PerformanceOverlayCorner = ENorvaSettingsOverlayCorner::TopLeft;

	/** The search mode of a settings screen whose own mode is Auto. */
	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCoreUISearchMode SearchMode = ENorvaSettingsCoreUISearchMode::Auto;

	/** Ask the player to keep or revert values that wait for confirmation. */
	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	bool bShowConfirmationDialog = true;

	/** Enhanced Input mode tag added while screens block game input; empty adds none. */
	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	FGameplayTag MenuInputModeTag;

	/** Seconds the key capture screen waits for a key. */
	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	float KeyCaptureTimeoutSeconds = 10.f;

	/**
	 * Row class per setting class: after a settings screen's own row classes
	 * and before the built-in rows (the calibration and first-launch screens
	 * consult it before the built-in rows).
	 */
	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	TMap<TSoftClassPtr<UNorvaSetting>, TSoftClassPtr<UUserWidget>> RowClasses;
};

namespace NorvaSettingsUI
{
/**
 * The class a project setting names when it loads and derives from BuiltIn;
 * otherwise BuiltIn, after a missing-class report naming FieldLabel for a
 * set class (an empty setting is no problem).
 */
UClass* ResolveWidgetClass(const TSoftClassPtr<UUserWidget>& Setting, UClass* BuiltIn, const FText& FieldLabel);
} // namespace NorvaSettingsUI
