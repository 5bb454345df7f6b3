#pragma once
// The settings screens' entry point for one local player: it couples the
// screen stack's blocking of game input to the menu input-mode tag, the
// frame-rate menu hold and the touch interface, re-measures every player's
// screens when the UI scale changes or settings were applied, and tells the
// player when a server kept its own values. It owns no screen: screens
// belong to the stack, values to the settings model; it holds only weak
// references and subscriptions. While the player's settings wait for
// confirmation it shows the keep-or-revert question, and brings it back
// after the stack lost its screens. Game thread.

#include "Bindings/NorvaSettingCalibrationBindings.h"
#include "Controls/NorvaSettingsControls.h"
#include "CoreMinimal.h"
#include "GameplayTagContainer.h"
#include "Model/NorvaSettingsModelTypes.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaSettingsUISubsystem.generated.h"

class APlayerController;
class UNorvaSetting;
class UNorvaSettingsCoreUIDialog;
class UNorvaSettingsCalibrationScreen;
class UNorvaSettingsCoreUIStackSubsystem;
class UNorvaSettingsKeyCaptureScreen;
class UNorvaSettingsProfilesScreen;
class UNorvaSettingsSubsystem;
class UNorvaSettingsProfilesScreen;
class UNorvaSettingsScreen;

UCLASS()
class UNorvaSettingsUISubsystem : public ULocalPlayerSubsystem
{
	GENERATED_BODY()

public:
	/** The player's instance; null for a null player or when none exists. */
	static UNorvaSettingsUISubsystem* Get(const ULocalPlayer* LocalPlayer);

	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;
	void PlayerControllerChanged(APlayerController* NewPlayerController) override;

	/** The settings screen: the open one, else a new one pushed on the player's stack; null when none could be pushed. */
	UFUNCTION(BlueprintCallable)
	UNorvaSettingsScreen* OpenSettings();
	/** OpenSettings, then the category with the tag (the screen is returned whether or not one has it). */
	UFUNCTION(BlueprintCallable)
	UNorvaSettingsScreen* OpenSettingsAt(FGameplayTag CategoryTag);
	/** Closes the open settings screen and every screen above it; false when none was open. */
	UFUNCTION(BlueprintCallable)
	bool CloseSettings();
	UFUNCTION(BlueprintPure)
	bool IsSettingsOpen() const;
	/** The open settings screen; null when none is open. */
	UFUNCTION(BlueprintPure)
	UNorvaSettingsScreen* GetSettingsScreen() const;
	/** Like OpenSettings, with the game's own widgets kept above the screen; it must end up on top. */
	UNorvaSettingsScreen* OpenSettingsAboveGame(FGameplayTag CategoryTag);

	/** Whether the menu input-mode tag is added to the player's input mode now. */
	bool IsMenuInputModeSet() const { return bMenuInputModeSet; }

	/** The profiles screen on top of the stack; null with profiles off or without a stack. */
	UFUNCTION(BlueprintCallable)
	UNorvaSettingsProfilesScreen* OpenProfiles();
	/** A calibration screen begun and on top; null while values wait for keep-or-revert or when nothing can be calibrated. */
	UFUNCTION(BlueprintCallable)
	UNorvaSettingsCalibrationScreen* OpenCalibration(ENorvaSettingsCalibration Calibration);
	UFUNCTION(BlueprintCallable)
	UNorvaSettingsCalibrationScreen* OpenBrightnessCalibration() { return OpenCalibration(ENorvaSettingsCalibration::Brightness); }
	UFUNCTION(BlueprintCallable)
	UNorvaSettingsCalibrationScreen* OpenHDRCalibration() { return OpenCalibration(ENorvaSettingsCalibration::HDR); }
	UFUNCTION(BlueprintCallable)
	UNorvaSettingsCalibrationScreen* OpenScreenMargins() { return OpenCalibration(ENorvaSettingsCalibration::ScreenMargins); }
	UFUNCTION(BlueprintCallable)
	UNorvaSettingsCalibrationScreen* OpenStickTest() { return OpenCalibration(ENorvaSettingsCalibration::Sticks); }
	/** Key capture for a key mapping's column, through the player's key rebind; null when the rebind refuses it. */
	UNorvaSettingsKeyCaptureScreen* OpenKeyCaptureForMapping(FName MappingName, ENorvaSettingsKeyColumn Column, const FText& ActionName);
	/** Key capture for a key-binding setting's column. */
	UNorvaSettingsKeyCaptureScreen* OpenKeyCaptureForSetting(FGameplayTag SettingTag, ENorvaSettingsKeyColumn Column, const FText& ActionName);

	/** Builds and shows the keep-or-revert question while a confirmation is pending; nothing while one shows. */
	void ShowKeepSettingsDialog();
	/** The keep-or-revert question on screen; null when none. */
	UNorvaSettingsCoreUIDialog* GetKeepDialog() const;

	UFUNCTION()
	void HandleConfirmationStarted(float TimeoutSeconds);
	UFUNCTION()
	void HandleConfirmationEnded(ENorvaSettingsConfirmationResult Result);

private:
	/** True: the stack's host went away; false: a map load began. */
	void HandleScreensDropped(bool bHostLost);
	/** Takes the keep-or-revert question away unanswered, if it shows. */
	void DismissKeepDialog();
	void ShowKeepSettingsDialogNextTick();
	/** Once the player's world ticks again (the stack's changes of this frame are done). */
	void RunNextTick(UWorld* World, TFunction<void(UNorvaSettingsUISubsystem&)> Work);
	void BindSettingsEvents();
	void UnbindSettingsEvents();
	void HandleGameInputBlockedChanged(bool bBlocked);
	void SetMenuInputMode(bool bBlocked);
	void SetMenuFrameRateCap(bool bBlocked);
	/** Every local player's stack measures its area again, so screens lay out for a new UI scale. */
	void RefreshAllPlayerAreas();
	void HandleSettingChanged(UNorvaSetting* Setting, const FString& Value);
	void HandleServerValuesReplaced(const TArray<UNorvaSetting*>& Settings);
	/** The first local player's automatic first launch, asked again on the next tick. */
	void ShowFirstLaunchNextTick(APlayerController* NewPlayerController);
	void ShowFirstLaunchOnceNoDialogIsOpen();
	/** An Action setting ran: a calibration opens its screen, the accessibility setup the first launch. */
	void HandleSettingActionRun(UNorvaSetting* Setting);
	/** Creates the key capture screen and hands it the player's settings, or null. */
	UNorvaSettingsKeyCaptureScreen* CreateKeyCapture(ENorvaSettingsKeyColumn Column, const FText& ActionName);
	/** Pushes a prepared key capture screen; null (and the screen removed) when it is not on top. */
	UNorvaSettingsKeyCaptureScreen* PushKeyCapture(UNorvaSettingsKeyCaptureScreen* Screen);

	/** The class the project names for the settings screen, else the built-in one (with a setup problem). */
	static UClass* ResolveSettingsScreenClass();

	TWeakObjectPtr<UNorvaSettingsCoreUIDialog> KeepDialog;
	TWeakObjectPtr<UNorvaSettingsScreen> SettingsScreen;
	TWeakObjectPtr<UNorvaSettingsSubsystem> BoundSettings;
	TWeakObjectPtr<UNorvaSettingsCoreUIStackSubsystem> Stack;
	FDelegateHandle GameInputHandle;
	FDelegateHandle ScreensDroppedHandle;
	FDelegateHandle SettingChangedHandle;
	FDelegateHandle ActionRunHandle;
	FDelegateHandle ViewAppliedHandle;
	FDelegateHandle ValuesReplacedHandle;
	bool bMenuInputModeSet = false;
};
