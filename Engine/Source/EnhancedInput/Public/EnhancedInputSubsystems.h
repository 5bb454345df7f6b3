#pragma once
// The Enhanced Input subsystem of a local player: the mapping contexts
// applied to the player with their priorities, the player's user settings
// (when the developer settings enable them) and the player input that the
// applied contexts and the player's keys are built into.

#include "CoreMinimal.h"
#include "InputActionValue.h"
#include "GameplayTagContainer.h"
#include "InputCoreTypes.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "UserSettings/EnhancedInputUserSettings.h"
#include "EnhancedInputSubsystems.generated.h"

class UEnhancedInputUserSettings;
class UEnhancedPlayerInput;
class UEnhancedPlayerMappableKeyProfile;
class UInputAction;
class UInputMappingContext;
class UInputModifier;
class UInputTrigger;

USTRUCT(BlueprintType)
struct FModifyContextOptions
{
	GENERATED_BODY()

	/** Build the player's mappings at once rather than before the next evaluated frame. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bForceImmediately = false;
	/** Register the context with the user settings as it is added. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bNotifyUserSettings = false;
	/** Keys held while the change happens count only after they are released. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bIgnoreAllPressedKeysUntilRelease = true;
};

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FEnhancedInputUserSettingsInitialized, UEnhancedInputUserSettings*, Settings);

UCLASS()
class UEnhancedInputLocalPlayerSubsystem : public ULocalPlayerSubsystem
{
	GENERATED_BODY()

public:
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;
	void PlayerControllerChanged(APlayerController* NewPlayerController) override;

	/**
	 * The player's user settings; null when the developer settings do not
	 * enable them, and until the player has a player input (they load from
	 * the save slot that the player input names).
	 */
	UFUNCTION(BlueprintCallable)
	UEnhancedInputUserSettings* GetUserSettings() const { return UserSettings; }
	/** Loads or makes the user settings once the player has a player input (the subsystem does it as soon as it can). */
	void InitializeUserSettings();

	/** The user settings were loaded or made. */
	UPROPERTY(BlueprintAssignable)
	FEnhancedInputUserSettingsInitialized OnUserSettingsInitialized;
	/** The Enhanced Input player input of the player's controller; null without one. */
	UEnhancedPlayerInput* GetPlayerInput() const;

	/** Applies a context with a priority (higher first); applying it again changes its priority. */
	UFUNCTION(BlueprintCallable)
	void AddMappingContext(const UInputMappingContext* MappingContext, int32 Priority,
		const FModifyContextOptions& Options = FModifyContextOptions());
	UFUNCTION(BlueprintCallable)
	void RemoveMappingContext(const UInputMappingContext* MappingContext,
		const FModifyContextOptions& Options = FModifyContextOptions());
	UFUNCTION(BlueprintCallable)
	void ClearAllMappings();
	/** Whether the context is applied; its priority in OutFoundPriority. */
	bool HasMappingContext(const UInputMappingContext* MappingContext, int32& OutFoundPriority) const;
	/** The applied contexts, highest priority first (equal priorities in the order they were added). */
	TArray<const UInputMappingContext*> GetAppliedMappingContexts() const;

	/** The player's input mode: tags that mappings can require (menus add theirs while they are open). */
	UFUNCTION(BlueprintCallable)
	void AddTagToInputMode(const FGameplayTag& Tag, const FModifyContextOptions& Options = FModifyContextOptions());
	UFUNCTION(BlueprintCallable)
	void RemoveTagFromInputMode(const FGameplayTag& Tag, const FModifyContextOptions& Options = FModifyContextOptions());
	const FGameplayTagContainer& GetInputMode() const { return InputMode; }

	/** Rebuilds the player's mappings now when a player input exists, else as soon as one does. */
	void RequestRebuildControlMappings(const FModifyContextOptions& Options = FModifyContextOptions());
	/** The player input asks before it evaluates: a pending rebuild happens now. */
	void RebuildControlMappingsIfPending();

	/** The keys the player's mappings give the action (each once, in mapping order); empty without a player input. */
	UFUNCTION(BlueprintCallable)
	TArray<FKey> QueryKeysMappedToAction(const UInputAction* Action) const;

	/** Feeds a value to the action through the player input for its next frame; nothing without one. */
	UFUNCTION(BlueprintCallable)
	void InjectInputForAction(const UInputAction* Action, FInputActionValue RawValue,
		const TArray<UInputModifier*>& Modifiers, const TArray<UInputTrigger*>& Triggers);

	UFUNCTION()
	void HandleUserSettingsChanged(UEnhancedInputUserSettings* Settings);
	UFUNCTION()
	void HandleKeyProfileChanged(UEnhancedPlayerMappableKeyProfile* Profile);

	/** Keeps the applied contexts alive. */
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

private:
	struct FAppliedContext
	{
		TObjectPtr<UInputMappingContext> Context;
		int32 Priority = 0;
	};

	void RebuildControlMappings();

	UPROPERTY(Transient)
	TObjectPtr<UEnhancedInputUserSettings> UserSettings;
	TArray<FAppliedContext> AppliedContexts;
	bool bMappingRebuildPending = false;
	/** The next rebuild marks mappings of keys held now as ignored until released. */
	bool bIgnorePressedKeysOnRebuild = false;
	FGameplayTagContainer InputMode;
};
