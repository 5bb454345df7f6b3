#pragma once
// One local player's settings, for everything outside the settings runtime
// (screens, the showcase, Blueprints, console commands): the player's model
// on the shared collection and storage, a view over it and the shared model,
// and the player's controls, key rebinding, toggles and profiles. Every
// Blueprint call is checked: unknown tags, calls of the wrong kind and
// values that do not parse are setup problems, never crashes. Game thread only.

#include "Controls/NorvaSettingsControlTypes.h"
#include "CoreMinimal.h"
#include "GameplayTagContainer.h"
#include "InputCoreTypes.h"
#include "Definitions/NorvaSetting.h"
#include "Bindings/NorvaSettingBinding.h"
#include "NorvaSettingsCoreInputMethod.h"
#include "NorvaSettingsCoreSettings.h"
#include "Model/NorvaSettingsModelTypes.h"
#include "Profiles/NorvaSettingsProfiles.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "NorvaSettingsSubsystem.generated.h"

class FNorvaSettingsControls;
class FNorvaSettingsKeyRebind;
class INorvaSettingsPlayerInput;
class INorvaSettingsPlayerSettingsSource;
class FNorvaSettingsModel;
class FNorvaSettingsModelWatcher;
class FNorvaSettingsModifierSettingReader;
class FNorvaSettingsPlayerView;
class FNorvaSettingsProfileStore;
class FNorvaSettingsSharedValuesSender;
class FNorvaSettingsToggleStates;
class FNorvaSettingsTouchInterface;
class FNorvaSettingsVibrationPreview;
class UEnhancedInputLocalPlayerSubsystem;
class UEnhancedInputUserSettings;
class UEnhancedPlayerMappableKeyProfile;
class UInputAction;
class UInputMappingContext;
class UNorvaSettingsCollection;
class UNorvaSettingsCoreInputDeviceSubsystem;
class UNorvaSettingsSharedSubsystem;
class UTouchInterface;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FNorvaSettingsOnSettingChanged, FGameplayTag, SettingTag, FString, Value);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FNorvaSettingsOnApplied, bool, bRestartRequired);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FNorvaSettingsOnConfirmationStarted, float, TimeoutSeconds);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FNorvaSettingsOnConfirmationEnded, ENorvaSettingsConfirmationResult, Result);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FNorvaSettingsOnAvailabilityChanged);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FNorvaSettingsOnServerValuesChanged);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FNorvaSettingsOnProfilesChanged);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FNorvaSettingsOnControlsChanged);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FNorvaSettingsOnInputMethodChanged, ENorvaSettingsCoreInputMethod, InputMethod,
	ENorvaSettingsCoreGamepadFamily, GamepadFamily);

UCLASS()
class UNorvaSettingsSubsystem : public ULocalPlayerSubsystem, public INorvaSettingsContextProvider
{
	GENERATED_BODY()

public:
	UNorvaSettingsSubsystem();
	~UNorvaSettingsSubsystem() override;

	/** The local player's subsystem; null for a null player or when none was created. */
	static UNorvaSettingsSubsystem* Get(const ULocalPlayer* LocalPlayer);

	// Events ------------------------------------------------------------------------------

	UPROPERTY(BlueprintAssignable)
	FNorvaSettingsOnSettingChanged OnSettingChanged;
	UPROPERTY(BlueprintAssignable)
	FNorvaSettingsOnApplied OnSettingsApplied;
	UPROPERTY(BlueprintAssignable)
	FNorvaSettingsOnConfirmationStarted OnConfirmationStarted;
	UPROPERTY(BlueprintAssignable)
	FNorvaSettingsOnConfirmationEnded OnConfirmationEnded;
	UPROPERTY(BlueprintAssignable)
	FNorvaSettingsOnAvailabilityChanged OnSettingsAvailabilityChanged;
	UPROPERTY(BlueprintAssignable)
	FNorvaSettingsOnServerValuesChanged OnServerValuesChanged;
	UPROPERTY(BlueprintAssignable)
	FNorvaSettingsOnProfilesChanged OnProfilesChanged;
	UPROPERTY(BlueprintAssignable)
	FNorvaSettingsOnControlsChanged OnControlsChanged;
	UPROPERTY(BlueprintAssignable)
	FNorvaSettingsOnInputMethodChanged OnInputMethodChanged;

	// Apply, confirmation, reset -----------------------------------------------------------

	/** Applies every pending value; true when that started a keep-or-revert confirmation. */
	UFUNCTION(BlueprintCallable)
	bool ApplySettings();
	UFUNCTION(BlueprintCallable)
	bool ConfirmSettings();
	UFUNCTION(BlueprintCallable)
	bool RevertSettings();
	UFUNCTION(BlueprintCallable)
	void DiscardPendingChanges();
	UFUNCTION(BlueprintPure)
	bool HasPendingChanges() const;
	UFUNCTION(BlueprintPure)
	bool IsConfirmationPending() const;
	UFUNCTION(BlueprintPure)
	float GetConfirmationSecondsRemaining() const;
	UFUNCTION(BlueprintPure)
	TArray<FNorvaSettingsAwaitingConfirmation> GetSettingsAwaitingConfirmation() const;
	UFUNCTION(BlueprintPure)
	bool IsRestartRequired() const;
	UFUNCTION(BlueprintCallable)
	void RefreshValues();
	UFUNCTION(BlueprintCallable)
	bool ResetAllToDefaults();
	UFUNCTION(BlueprintCallable)
	bool ResetCategoryToDefaults(FGameplayTag CategoryTag);

	// Settings --------------------------------------------------------------------------------

	UFUNCTION(BlueprintPure)
	UNorvaSettingsCollection* GetSettingsCollection() const;
	/** The player's model first, then the shared one; no problem is reported. */
	UFUNCTION(BlueprintPure)
	UNorvaSetting* FindSetting(FGameplayTag SettingTag) const;
	UFUNCTION(BlueprintPure)
	FString GetValue(FGameplayTag SettingTag) const;
	UFUNCTION(BlueprintCallable)
	bool SetValue(FGameplayTag SettingTag, const FString& Value);
	UFUNCTION(BlueprintPure)
	bool GetBoolValue(FGameplayTag SettingTag) const;
	UFUNCTION(BlueprintCallable)
	bool SetBoolValue(FGameplayTag SettingTag, bool bValue);
	UFUNCTION(BlueprintPure)
	float GetFloatValue(FGameplayTag SettingTag) const;
	UFUNCTION(BlueprintCallable)
	bool SetFloatValue(FGameplayTag SettingTag, float Value);
	UFUNCTION(BlueprintPure)
	FName GetOptionValue(FGameplayTag SettingTag) const;
	UFUNCTION(BlueprintCallable)
	bool SetOptionValue(FGameplayTag SettingTag, FName OptionId);
	UFUNCTION(BlueprintCallable)
	bool ExecuteAction(FGameplayTag SettingTag);
	UFUNCTION(BlueprintPure)
	FString GetDefaultValue(FGameplayTag SettingTag) const;
	UFUNCTION(BlueprintPure)
	FText GetDisplayValue(FGameplayTag SettingTag) const;
	UFUNCTION(BlueprintPure)
	TArray<FNorvaSettingOption> GetOptions(FGameplayTag SettingTag) const;
	UFUNCTION(BlueprintPure)
	FText GetSettingDisplayName(FGameplayTag SettingTag) const;
	UFUNCTION(BlueprintPure)
	FText GetSettingDescription(FGameplayTag SettingTag) const;
	UFUNCTION(BlueprintPure)
	FText GetSettingLockReason(FGameplayTag SettingTag) const;
	UFUNCTION(BlueprintPure)
	bool IsSettingVisible(FGameplayTag SettingTag) const;
	UFUNCTION(BlueprintPure)
	bool IsSettingEnabled(FGameplayTag SettingTag) const;
	/** A live user is registered for the tag in the shared subsystem. */
	UFUNCTION(BlueprintPure)
	bool IsSettingInUse(FGameplayTag SettingTag) const;
	UFUNCTION(BlueprintCallable)
	void RegisterSettingUser(FGameplayTag SettingTag, UObject* User);
	UFUNCTION(BlueprintCallable)
	void UnregisterSettingUser(FGameplayTag SettingTag, UObject* User);
	/** The text in the subtitle language, when that setting names one. */
	UFUNCTION(BlueprintPure)
	FText ResolveSubtitleText(const FText& Text) const;

	// Input ------------------------------------------------------------------------------------

	UFUNCTION(BlueprintPure)
	ENorvaSettingsCoreInputMethod GetInputMethod() const;
	UFUNCTION(BlueprintPure)
	ENorvaSettingsCoreGamepadFamily GetGamepadFamily() const;
	UFUNCTION(BlueprintPure)
	void GetInputDeviceNames(FName& InputClassName, FName& HardwareName) const;
	UFUNCTION(BlueprintCallable)
	void IgnoreNextMouseMove();
	UFUNCTION(BlueprintPure)
	bool HasController() const;

	// Controls ---------------------------------------------------------------------------------

	UFUNCTION(BlueprintPure)
	bool AreControlsReady() const;
	UFUNCTION(BlueprintPure)
	TArray<FNorvaSettingsControlRow> GetControlRows() const;
	UFUNCTION(BlueprintPure)
	bool FindControlRow(FName MappingName, FNorvaSettingsControlRow& Row) const;
	UFUNCTION(BlueprintPure)
	TArray<FKey> GetKeysForAction(const UInputAction* Action, ENorvaSettingsKeyColumn Column) const;
	UFUNCTION(BlueprintPure)
	FKey GetPromptKeyForAction(const UInputAction* Action) const;
	UFUNCTION(BlueprintPure)
	TArray<FKey> GetReservedKeys() const;
	UFUNCTION(BlueprintPure)
	FNorvaSettingsKeyCheckResult CheckKey(FName MappingName, ENorvaSettingsKeyColumn Column, FKey Key) const;
	UFUNCTION(BlueprintPure)
	TArray<FNorvaSettingsKeyConflict> FindKeyConflicts() const;
	UFUNCTION(BlueprintCallable)
	FNorvaSettingsKeyCheckResult RebindKey(FName MappingName, ENorvaSettingsKeyColumn Column, FKey Key, bool bSwapWhenTaken);
	UFUNCTION(BlueprintCallable)
	bool ResetControlRow(FName MappingName);
	UFUNCTION(BlueprintCallable)
	bool ResetAllControls();
	UFUNCTION(BlueprintCallable)
	bool BeginKeyRebind(FName MappingName, ENorvaSettingsKeyColumn Column);
	UFUNCTION(BlueprintCallable)
	FNorvaSettingsKeyCheckResult FinishKeyRebind(FKey Key);
	UFUNCTION(BlueprintCallable)
	bool ConfirmKeySwap();
	UFUNCTION(BlueprintCallable)
	void CancelKeyRebind();
	UFUNCTION(BlueprintPure)
	bool IsKeyRebindActive() const;

	// Toggles, vibration, menus ---------------------------------------------------------------

	UFUNCTION(BlueprintPure)
	bool IsToggledOn(FGameplayTag ModeTag) const;
	UFUNCTION(BlueprintCallable)
	void ReleaseToggles();
	/** Runs the value test of the player's first vibration setting. */
	UFUNCTION(BlueprintCallable)
	void PlayVibrationTest();
	/** The game's own touch interface for this player (null: the controller's); then availability is checked again. */
	UFUNCTION(BlueprintCallable)
	void UseTouchInterface(UTouchInterface* TouchInterface);
	/** Tells the frame-rate subsystem that a menu of the game is open for this player. */
	UFUNCTION(BlueprintCallable)
	void SetMenuOpen(bool bOpen);

	// Profiles ------------------------------------------------------------------------------

	UFUNCTION(BlueprintPure)
	bool AreProfilesEnabled() const;
	UFUNCTION(BlueprintPure)
	TArray<FNorvaSettingsProfileInfo> GetProfiles() const;
	UFUNCTION(BlueprintPure)
	FNorvaSettingsProfileInfo GetActiveProfile() const;
	UFUNCTION(BlueprintCallable)
	FName CreateProfile(const FString& Name, ENorvaSettingsProfileWaiting WaitingChanges);
	UFUNCTION(BlueprintCallable)
	bool SwitchProfile(FName ProfileId, ENorvaSettingsProfileWaiting WaitingChanges);
	UFUNCTION(BlueprintCallable)
	bool RenameProfile(FName ProfileId, const FString& Name);
	UFUNCTION(BlueprintCallable)
	bool DeleteProfile(FName ProfileId);
	UFUNCTION(BlueprintPure)
	bool CanDeleteProfile(FName ProfileId) const;
	UFUNCTION(BlueprintPure)
	bool IsProfileNameTaken(const FString& Name, FName IgnoredProfileId) const;
	/** Settings whose value differs from the one in effect; 0 without profiles. */
	UFUNCTION(BlueprintPure)
	int32 CountProfileWaitingChanges() const;

	// Native entry points ------------------------------------------------------------------

	/** The player's view; null while the settings are not ready. */
	FNorvaSettingsPlayerView* GetPlayerView() const { return PlayerView.Get(); }
	FNorvaSettingsModel* GetPlayerModel() const { return PlayerModel.Get(); }
	FNorvaSettingsControls* GetControls() const { return Controls.Get(); }
	/** The player's key capture state, for a screen that feeds it captured keys; null while the settings are not ready. */
	FNorvaSettingsKeyRebind* GetKeyRebind() const { return KeyRebind.Get(); }
	FNorvaSettingsToggleStates* GetToggleStates() const { return ToggleStates.Get(); }
	FNorvaSettingsModifierSettingReader* GetModifierSettingReader() const { return ModifierSettingReader.Get(); }
	FNorvaSettingsTouchInterface* GetTouchInterface() const { return TouchInterface.Get(); }
	FNorvaSettingsVibrationPreview* GetVibrationPreview() const { return VibrationPreview.Get(); }
	/** Sends the player's network-shared values to the server and reports the server's; null while not ready. */
	FNorvaSettingsSharedValuesSender* GetSharedValuesSender() const { return SharedValuesSender.Get(); }
	FNorvaSettingsProfileStore* GetProfileStore() const { return ProfileStore.Get(); }
	UNorvaSettingsSharedSubsystem* GetSharedSubsystem() const { return SharedSubsystem; }
	/** Goes up on every setting change reported for this player. */
	int32 GetChangeCount() const { return ChangeCount; }
	/** The input-device subsystem of the local player; null when the outer is not one. */
	UNorvaSettingsCoreInputDeviceSubsystem* GetInputDeviceSubsystem() const;
	/** Gamepad family override from a Controller Prompts id; "Auto" or an unknown id clears it. */
	void ApplyControllerPrompts(const FString& PromptsId);
	/** The player's objects as key, control and input-usage bindings find them; null while the player has none. */
	virtual INorvaSettingsPlayerInput* GetPlayerInput() const;
	/** The player's settings as input modifiers and triggers read them; null while the player has none. */
	virtual TSharedPtr<INorvaSettingsPlayerSettingsSource> GetPlayerSettings() const;

	// INorvaSettingsContextProvider ------------------------------------------------------
	void GetContext(FNorvaSettingContext& OutContext) const override;
	double GetTimeSeconds() const override;

	// USubsystem / ULocalPlayerSubsystem -------------------------------------------------
	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;
	void PlayerControllerChanged(APlayerController* NewPlayerController) override;

private:
	UFUNCTION()
	void HandleInputUserSettingsInitialized(UEnhancedInputUserSettings* UserSettings);
	UFUNCTION()
	void HandleInputUserSettingsChanged(UEnhancedInputUserSettings* UserSettings);
	UFUNCTION()
	void HandleKeyProfileChanged(UEnhancedPlayerMappableKeyProfile* Profile);
	UFUNCTION()
	void HandleMappingContextRegistered(UInputMappingContext* Context);

	/** The player's own and shared settings, with a setup problem naming FunctionName when none is found. */
	UNorvaSetting* LookUp(const FGameplayTag& SettingTag, const TCHAR* FunctionName) const;
	/** LookUp, then the kind check; null (with WrongKind) for another kind. */
	UNorvaSetting* LookUpKind(const FGameplayTag& SettingTag, const TCHAR* FunctionName, const UClass* Kind, const FText& KindText) const;
	/** LookUp, then Read(view, setting); the default result when the lookup fails. Used only in the .cpp. */
	template <class TResult, class TRead>
	TResult ReadSetting(const FGameplayTag& SettingTag, const TCHAR* FunctionName, TRead&& Read) const;
	bool CheckedSet(UNorvaSetting* Setting, const FString& Value);
	void ReportNotReady(const TCHAR* FunctionName) const;
	void ReportWrongKind(const UNorvaSetting* Setting, const TCHAR* FunctionName, const FText& ExpectedKind) const;

	FName ComputeDevicePlatformName() const;
	TArray<const UInputMappingContext*> CollectMappingContexts() const;
	void RestoreControlsState(const struct FNorvaSettingsStorageKey& PlayerKey);
	void BindInputUserSettings();
	void BindToUserSettings(UEnhancedInputUserSettings* UserSettings);
	void UnbindUserSettings();
	bool UsesKeyBindings() const;

	void HandleSettingChanged(UNorvaSetting* Setting, const FString& Value);
	void HandleControlsChanged();
	void HandleInputStateChanged();
	void HandleAvailability();
	void HandleDeviceConnection(FPlatformUserId User);

	/** The shared-values sender (networked games): created last in Initialize, destroyed first. */
	void CreateSharedValuesSender();
	void DestroySharedValuesSender();
	/** A new controller: the sender sends its waiting values again. */
	void ResendSharedValues();

	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsSharedSubsystem> SharedSubsystem;

	TSharedPtr<FNorvaSettingsModel> PlayerModel;
	TSharedPtr<FNorvaSettingsPlayerView> PlayerView;
	TUniquePtr<FNorvaSettingsModelWatcher> ModelWatcher;
	TUniquePtr<FNorvaSettingsProfileStore> ProfileStore;
	TUniquePtr<FNorvaSettingsControls> Controls;
	TUniquePtr<FNorvaSettingsKeyRebind> KeyRebind;
	TUniquePtr<FNorvaSettingsModifierSettingReader> ModifierSettingReader;
	TUniquePtr<FNorvaSettingsToggleStates> ToggleStates;
	TUniquePtr<FNorvaSettingsSharedValuesSender> SharedValuesSender;
	TUniquePtr<FNorvaSettingsVibrationPreview> VibrationPreview;
	TUniquePtr<FNorvaSettingsTouchInterface> TouchInterface;
	/** What input objects and bindings find through the local player and this subsystem. */
	TSharedPtr<class FNorvaSettingsPlayerSettingsAccess> PlayerAccess;

	FDelegateHandle DeviceConnectionHandle;
	FDelegateHandle InputStateHandle;
	FDelegateHandle ControlsChangedHandle;
	FDelegateHandle AvailabilityHandle;
	FDelegateHandle ProfilesChangedHandle;
	FDelegateHandle ServerValuesHandle;
	FDelegateHandle ViewChangedHandle;
	FDelegateHandle ViewAppliedHandle;
	FDelegateHandle ViewStartedHandle;
	FDelegateHandle ViewEndedHandle;
	TWeakObjectPtr<UEnhancedInputLocalPlayerSubsystem> EnhancedInputSubsystem;
	TWeakObjectPtr<UEnhancedInputUserSettings> InputUserSettings;
	int32 ChangeCount = 0;
};
