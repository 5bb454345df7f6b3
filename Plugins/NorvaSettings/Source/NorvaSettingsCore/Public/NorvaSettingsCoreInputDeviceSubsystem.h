#pragma once
// Per local player: which input method the player uses, which gamepad family
// and whether the mouse pointer is in use. Focus visuals, button prompts,
// glyphs, narration and key names follow it.

#include "CoreMinimal.h"
#include "Misc/CoreDelegates.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "NorvaSettingsCoreInputMethod.h"
#include "NorvaSettingsCoreSettings.h"
#include "UObject/ScriptDelegates.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.generated.h"

class FNorvaSettingsCoreInputMethodTracker;
class FNorvaSettingsCoreInputPreProcessor;
class ULocalPlayer;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FNorvaSettingsCoreOnInputMethodChanged, ENorvaSettingsCoreInputMethod, InputMethod,
	ENorvaSettingsCoreGamepadFamily, GamepadFamily);

UCLASS()
class UNorvaSettingsCoreInputDeviceSubsystem : public ULocalPlayerSubsystem
{
	GENERATED_BODY()

public:
	/** The player's subsystem; null for a null player. */
	static UNorvaSettingsCoreInputDeviceSubsystem* Get(const ULocalPlayer* LocalPlayer);

	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

	/** The tracked method; without a tracker Gamepad on a Steam Deck, else KeyboardMouse. */
	UFUNCTION(BlueprintPure)
	ENorvaSettingsCoreInputMethod GetInputMethod() const;

	/** The override when set, else the detected family. */
	UFUNCTION(BlueprintPure)
	ENorvaSettingsCoreGamepadFamily GetGamepadFamily() const;

	/** The family of the last gamepad whose names were known, ignoring the override. */
	UFUNCTION(BlueprintPure)
	ENorvaSettingsCoreGamepadFamily GetDetectedGamepadFamily() const;

	/** Names of the device of the last input whose device was known (none without a tracker). */
	UFUNCTION(BlueprintPure)
	void GetInputDeviceNames(FName& InputClassName, FName& HardwareName) const;

	/** The next mouse move is ignored if it comes in this frame or the next two (after moving the cursor in code). */
	UFUNCTION(BlueprintCallable)
	void IgnoreNextMouseMove();

	/** KeyboardMouse with the mouse pointer in use. */
	bool IsUsingMousePointer() const;

	/** Replaces the detected family (or, when empty, stops replacing it). */
	void SetGamepadFamilyOverride(TOptional<ENorvaSettingsCoreGamepadFamily> Family);

	/** For callers that forward input or install a mouse-move filter; null outside Initialize..Deinitialize. */
	TSharedPtr<FNorvaSettingsCoreInputMethodTracker> GetTracker() const { return Tracker; }

	/** A new method or family, for Blueprints and reflected listeners. */
	UPROPERTY(BlueprintAssignable)
	FNorvaSettingsCoreOnInputMethodChanged OnInputMethodChanged;

	/** Every change of method, family or pointer flag; fired before OnInputMethodChanged. */
	FSimpleMulticastDelegate OnInputStateChanged;

private:
	void RefreshInputState();

	TSharedPtr<FNorvaSettingsCoreInputMethodTracker> Tracker;
	TSharedPtr<FNorvaSettingsCoreInputPreProcessor> PreProcessor;
	TOptional<ENorvaSettingsCoreGamepadFamily> FamilyOverride;
	uint8 PublishedMethod = 0;
	uint8 PublishedFamily = 0;
	bool bPublishedUsingMousePointer = false;
	bool bPublished = false;
};
