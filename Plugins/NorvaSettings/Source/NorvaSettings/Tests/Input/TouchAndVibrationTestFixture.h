#pragma once
// An engine whose first local player has a controller (one that counts its
// touch-interface activations) and an idle settings subsystem, with Slate
// running and the project showing touch controls; the platform clock is the
// test's, moved by every frame.

#include "Controls/NorvaSettingsPlayerInput.h"
#include "EngineLoop.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/TouchInterface.h"
#include "HAL/PlatformTime.h"
#include "Input/NorvaSettingsModifierSettingReader.h"
#include "Input/NorvaSettingsTouchInterface.h"
#include "Input/NorvaSettingsVibrationPreview.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "Subsystems/SharedSubsystemTestTypes.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

/** The per-player objects the input-usage bindings reach, standing in for those of the player's settings subsystem while they live. */
class FTestPlayerObjects : public INorvaSettingsPlayerInput
{
public:
	explicit FTestPlayerObjects(ULocalPlayer* InPlayer);
	~FTestPlayerObjects() override;

	ULocalPlayer* GetPlayerInputOwner() const override { return Player; }
	FNorvaSettingsControls* GetPlayerControls() const override { return nullptr; }
	FNorvaSettingsTouchInterface* GetPlayerTouchInterface() const override { return Touch.Get(); }
	FNorvaSettingsVibrationPreview* GetPlayerVibrationPreview() const override { return Vibration.Get(); }
	FNorvaSettingsModifierSettingReader* GetPlayerModifierReader() const override { return Reader.Get(); }

	ULocalPlayer* Player = nullptr;
	TUniquePtr<FNorvaSettingsTouchInterface> Touch;
	TUniquePtr<FNorvaSettingsVibrationPreview> Vibration;
	TUniquePtr<FNorvaSettingsModifierSettingReader> Reader;
};

class FTouchAndVibrationTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	ULocalPlayer* Player() const { return Loop.GetFirstLocalPlayer(); }
	APlayerController* Controller() const { return Player()->PlayerController; }
	void Frames(int32 Count, double Dt) { Loop.RunFrames(Count, Dt); }
	void SetInputMethod(ENorvaSettingsCoreInputMethod Method);

	/** An interface with the given controls, kept alive for the test. */
	UTouchInterface* MakeInterface(const TArray<FTouchInputControl>& Controls);
	/** A stick control of the given centre X and visual size, on the key (none: keyless). */
	static FTouchInputControl MakeControl(double CenterX, double VisualSize, const FKey& Key = FKey());

	/** Makes the first player's touch interface, vibration preview and modifier reader, standing in for its subsystem's. */
	FTestPlayerObjects& RegisterPlayerObjects();

	TOptional<FScopedTestProject> Project;
	TOptional<FScopedTestClock> Clock;
	FEngineLoop Loop;
	TArray<TStrongObjectPtr<UObject>> Keep;
	TUniquePtr<FTestPlayerObjects> Objects;
};
