#pragma once
// A project that uses Enhanced Input with user settings: an engine with its
// first local player and controller, Slate feeding the game viewport, and a
// save-game system that keeps slots in memory.

#include "Engine/LocalPlayer.h"
#include "EngineLoop.h"
#include "EnhancedInputSubsystems.h"
#include "EnhancedPlayerInput.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "PlatformFeatures/SaveGameSystem.h"
#include "PlayerMappableKeySettings.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/StrongObjectPtr.h"
#include "UserSettings/EnhancedInputUserSettings.h"

#include <gtest/gtest.h>

#include <optional>

class FEnhancedInputTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	/** Starts the engine (after a test set up its project and saves). */
	void StartEngine();

	ULocalPlayer* Player() const { return Loop.GetFirstLocalPlayer(); }
	UEnhancedInputLocalPlayerSubsystem* Subsystem() const { return Player()->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(); }
	UEnhancedPlayerInput* Input() const { return Subsystem()->GetPlayerInput(); }
	UEnhancedInputUserSettings* Settings() const { return Subsystem()->GetUserSettings(); }

	/** A rooted action; with a mapping name its mappings are player-mappable. */
	UInputAction* MakeAction(const char* Name, EInputActionValueType Type = EInputActionValueType::Boolean,
		const char* MappingName = nullptr, const char* Description = "");
	UInputMappingContext* MakeContext(const char* Name);

	/** Raw input through Slate, then one frame of Dt. */
	void Press(const FKey& Key);
	void Release(const FKey& Key);
	void Axis(const FKey& Key, float Value);
	void Frame(double Dt = 0.1) { Loop.RunFrames(1, Dt); }
	ETriggerEvent EventOf(const UInputAction* Action) const;

	std::optional<FScopedTestProject> Project;
	FMemorySaveGameSystem Saves;
	FEngineLoop Loop;
	TArray<TStrongObjectPtr<UObject>> Keep;
};
