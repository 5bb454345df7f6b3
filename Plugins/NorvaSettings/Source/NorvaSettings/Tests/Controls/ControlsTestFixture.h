#pragma once
// Controls over real Enhanced Input: an engine whose players have user
// settings, save games kept in memory, project mapping contexts and
// reserved keys set on the project settings (and put back afterwards), and
// helpers that make actions and contexts.

#include "Controls/NorvaSettingsControls.h"
#include "Engine/LocalPlayer.h"
#include "EngineLoop.h"
#include "EnhancedInputSubsystems.h"
#include "EnhancedPlayerInput.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "PlatformFeatures/SaveGameSystem.h"
#include "PlayerMappableKeySettings.h"
#include "Subsystems/SharedSubsystemTestTypes.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

class FControlsTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	/** Starts the engine and makes the controls (not yet given the user settings). */
	void Start(const FString& ExtraInputIni = FString());
	/** Hands the user settings to the controls and refreshes, as the player's settings subsystem does. */
	void Connect();

	UEnhancedInputUserSettings* Settings() const;
	UEnhancedInputLocalPlayerSubsystem* Subsystem() const;

	/** A player-mappable action (MappingName set) or a fixed one. */
	UInputAction* MakeAction(const char* Name, const char* MappingName = nullptr, const char* DisplayName = nullptr,
		const char* Category = "", const char* Description = "", EInputActionValueType Type = EInputActionValueType::Boolean);
	UInputMappingContext* MakeContext(const char* Name);
	/** Lists a context in the project's MappingContexts. */
	void AddProjectContext(UInputMappingContext* Context, FName ConflictGroup = NAME_None);

	FNorvaSettingsControlRow Row(const char* MappingName) const;
	/** Sets the player's key for the mapping's first mapping in that column, straight in Enhanced Input. */
	void SetPlayerKey(const char* MappingName, const FKey& DefaultKey, const FKey& NewKey);
	static TArray<FString> Texts(const TArray<FText>& In);
	/** Switches the keyboard layout ("us", "fr", ...) and runs a frame so it is seen. */
	void UseLayout(const char* Name);
	TArray<FString> ProblemMessages() const;

	TOptional<FScopedTestProject> Project;
	FMemorySaveGameSystem Saves;
	FEngineLoop Loop;
	TUniquePtr<FNorvaSettingsControls> Controls;
	TArray<TStrongObjectPtr<UObject>> Keep;
	FNorvaSettingsCoreSetupProblemCapture Capture;
	int32 ChangedCount = 0;

private:
	TArray<FNorvaSettingsMappingContextEntry> SavedContexts;
	TArray<FKey> SavedReservedKeys;
	TArray<FNorvaSettingsControlPreset> SavedPresets;
};
