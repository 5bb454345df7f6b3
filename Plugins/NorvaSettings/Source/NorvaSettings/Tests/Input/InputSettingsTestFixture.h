#pragma once
// Input objects over real Enhanced Input with a player's settings: an engine
// with its first local player, Slate feeding the game viewport, a scripted
// settings collection in one model seen through a player view, and a test
// source of the player's settings standing in for the player's subsystem's.

#include "Engine/LocalPlayer.h"
#include "EngineLoop.h"
#include "EnhancedInputSubsystems.h"
#include "EnhancedPlayerInput.h"
#include "Input/NorvaSettingsPlayerSettingsSource.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Model/NorvaSettingsModel.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Storage/NorvaSettingsStorage.h"
#include "PlatformFeatures/SaveGameSystem.h"
#include "Bindings/ScriptedTestBinding.h"
#include "Subsystems/SharedSubsystemTestTypes.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

/** The player's settings as the input objects see them; counts the view's changes. */
class FTestPlayerSettings : public INorvaSettingsPlayerSettingsSource
{
public:
	explicit FTestPlayerSettings(FNorvaSettingsPlayerView* InView);
	~FTestPlayerSettings() override;

	FNorvaSettingsPlayerView* GetPlayerView() const override { return View; }
	int32 GetSettingsChangeCount() const override { return ChangeCount; }
	FNorvaSettingsToggleStates* GetToggleStates() const override { return ToggleStates; }

	FNorvaSettingsPlayerView* View = nullptr;
	FNorvaSettingsToggleStates* ToggleStates = nullptr;
	int32 ChangeCount = 0;

private:
	FDelegateHandle ChangedHandle;
};

class FInputSettingsTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	/** Builds the model and view on the collection as it stands, starts the engine and gives the player's subsystem the test's settings. */
	void Start();

	ULocalPlayer* Player() const { return Loop.GetFirstLocalPlayer(); }
	UEnhancedInputLocalPlayerSubsystem* Subsystem() const { return Player()->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(); }
	UEnhancedPlayerInput* Input() const { return Subsystem()->GetPlayerInput(); }

	UInputAction* MakeAction(const char* Name, EInputActionValueType Type = EInputActionValueType::Boolean, const char* MappingName = nullptr,
		const char* Description = "");
	UInputMappingContext* MakeContext(const char* Name);
	/** Sets a setting's value through the view; false when the view refused it. */
	bool Set(const UNorvaSetting* Setting, const FString& Value);

	void Press(const FKey& Key);
	void Release(const FKey& Key);
	void Axis(const FKey& Key, float Value);
	void Frame(double Dt = 0.1) { Loop.RunFrames(1, Dt); }
	ETriggerEvent EventOf(const UInputAction* Action) const;

	/** Problems delivered during the test whose message contains the text. */
	int32 CountProblems(const FString& Part) const;

	TOptional<FScopedTestProject> Project;
	FMemorySaveGameSystem Saves;
	FEngineLoop Loop;
	TArray<TStrongObjectPtr<UObject>> Keep;
	FNorvaSettingsCoreSetupProblemCapture Problems;
	FScriptedTestCollection Collection;
	FScriptedContextProvider Provider;
	TStrongObjectPtr<UNorvaSettingsMemoryStorage> Storage;
	TSharedPtr<FNorvaSettingsModel> Model;
	TSharedPtr<FNorvaSettingsPlayerView> View;
	TSharedPtr<FTestPlayerSettings> Settings;
};
