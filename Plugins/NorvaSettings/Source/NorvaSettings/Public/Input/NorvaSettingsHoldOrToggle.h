#pragma once
// Hold, toggle or press: how an action reacts to its button, chosen by the
// player in a Choice setting whose option Ids are the mode texts. The
// hold-or-toggle trigger reads the setting; toggled actions are kept on by
// the player's toggle states, which inject them every frame with a keeper
// trigger. Also the framework's player input class (one input save slot per
// platform user) and the test whether a player has a controller.

#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "EnhancedPlayerInput.h"
#include "GameplayTagContainer.h"
#include "Input/NorvaSettingsInputModifiers.h"
#include "InputTriggers.h"
#include "UObject/StrongObjectPtr.h"
#include "NorvaSettingsHoldOrToggle.generated.h"

class ULocalPlayer;

UENUM(BlueprintType)
enum class ENorvaSettingsHoldMode : uint8
{
	Hold = 0,
	Toggle = 1,
	Press = 2,
};

namespace NorvaSettings
{
/** "Hold", "Toggle" or "Press"; "Hold" for any other value. */
FString HoldModeToText(ENorvaSettingsHoldMode Mode);
/** The trimmed text compared with the mode texts ignoring case; false when none matches. */
bool ParseHoldMode(const FString& Text, ENorvaSettingsHoldMode& OutMode);
/** Hold and Toggle without a hold time; otherwise Hold and Press, then Toggle when allowed. */
TArray<ENorvaSettingsHoldMode> GetAllowedHoldModes(float HoldTime, bool bAllowToggle);
} // namespace NorvaSettings

/** Fires its action as the player's hold-mode setting says: while held, on each press, or toggled on and off. */
UCLASS(Config = Input, meta = (DisplayName = "Norva Settings Hold Or Toggle"))
class UNorvaSettingsHoldOrToggleTrigger : public UInputTrigger, public INorvaSettingsInputSettingsUser
{
	GENERATED_BODY()

public:
	/** The Choice setting that holds the hold mode. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FGameplayTag SettingTag;
	/** Above 0: the button must be held this long (seconds) before the action fires. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float HoldTime = 0.0f;
	/** With a hold time, whether Toggle is offered as well. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bAllowToggle = false;

	ETriggerState UpdateState(const UEnhancedPlayerInput* PlayerInput, FInputActionValue ModifiedValue, float DeltaTime) override;
	void GetUsedSettingTags(TArray<FGameplayTag>& InOutTags) const override;

	/** Takes the hold progress of another instance (the same trigger of a rebuilt mapping). */
	void CopyStateFrom(const UInputTrigger* Other) override;
	/** The mode, then " held/hold" while a hold is timed ("Hold 0.35/1.00"). */
	FString GetDebugState() const override;
	ENorvaSettingsHoldMode GetCurrentMode() const { return CurrentMode; }

private:
	ENorvaSettingsHoldMode ReadMode(const UEnhancedPlayerInput* PlayerInput);

	FNorvaSettingsSettingRead SettingRead;
	float HeldTime = 0.0f;
	bool bHoldFired = false;
	ENorvaSettingsHoldMode CurrentMode = ENorvaSettingsHoldMode::Hold;
};

/** The only trigger of a toggled action's injected input: decides its state from the player's toggle entry. */
UCLASS(Config = Input)
class UNorvaSettingsToggleKeeper : public UInputTrigger
{
	GENERATED_BODY()

public:
	/** The hold-mode setting whose toggle this keeps. */
	UPROPERTY()
	FGameplayTag ModeTag;

	ETriggerState UpdateState(const UEnhancedPlayerInput* PlayerInput, FInputActionValue ModifiedValue, float DeltaTime) override;
};

/** The actions one local player holds on by toggle. Game thread only. */
class FNorvaSettingsToggleStates
{
public:
	struct FEntry
	{
		FGameplayTag ModeTag;
		float HoldTime = 0.0f;
		float HeldTime = 0.0f;
		bool bDone = false;
		TStrongObjectPtr<UNorvaSettingsToggleKeeper> Keeper;
	};

	explicit FNorvaSettingsToggleStates(ULocalPlayer* InLocalPlayer);
	/** Stops the ticker and releases every keeper. */
	~FNorvaSettingsToggleStates();
	FNorvaSettingsToggleStates(const FNorvaSettingsToggleStates&) = delete;
	FNorvaSettingsToggleStates& operator=(const FNorvaSettingsToggleStates&) = delete;

	/** Switches a toggle on; nothing for an empty tag or one already on. */
	void AddToggle(const FGameplayTag& ModeTag, float HoldTime);
	void ReleaseToggle(const FGameplayTag& ModeTag);
	bool FindToggle(const FGameplayTag& ModeTag) const { return FindEntry(ModeTag) != nullptr; }
	void ReleaseAll();
	/** A hold-mode setting changed: its toggle ends unless the new value reads as Toggle. */
	void HandleHoldModeChanged(const FGameplayTag& ModeTag, const FString& ValueText);

	FEntry* FindEntry(const FGameplayTag& ModeTag);
	const FEntry* FindEntry(const FGameplayTag& ModeTag) const;
	const TArray<FEntry>& GetEntries() const { return Entries; }

private:
	bool Tick(float DeltaTime);
	void StopTickerWhenEmpty();

	TWeakObjectPtr<ULocalPlayer> LocalPlayer;
	TArray<FEntry> Entries;
	FTSTicker::FDelegateHandle TickerHandle;
};

/** Enhanced Input's player input with one input save slot per platform user. */
UCLASS(Config = Input)
class UNorvaSettingsPlayerInput : public UEnhancedPlayerInput
{
	GENERATED_BODY()

public:
	/** The configured slot name, followed by "_<user>" for platform users above 0. */
	FString GetUserSettingsSaveSlotName() const override;
};

namespace NorvaSettings
{
/**
 * Lists the input devices of a platform user; a test installs one in place of the platform's mapper.
 * Its list stands for the devices that are there: each one listed counts as connected.
 */
using FInputDeviceListFunction = TFunction<void(FPlatformUserId /*User*/, TArray<FInputDeviceId>& /*OutDevices*/, FInputDeviceId& /*OutDefault*/)>;
/** Installs (or, with an empty function, removes) the replacement device list. */
void SetInputDeviceListFunction(FInputDeviceListFunction Function);
/** The player's platform user has a connected device with a valid id other than the platform's default device. */
bool HasControllerForPlayer(const ULocalPlayer* LocalPlayer);
} // namespace NorvaSettings
