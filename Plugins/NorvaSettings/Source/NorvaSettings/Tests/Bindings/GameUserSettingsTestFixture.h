#pragma once
// Model tests with a running engine and its game user settings: the module
// state of the game-user-settings bindings and the engine's process-wide
// state are put back before and after each test.

#include "CoreGlobals.h"
#include "EngineLoop.h"
#include "EngineTesting.h"
#include "GameFramework/GameUserSettings.h"
#include "HAL/FileManager.h"
#include "Bindings/NorvaSettingBindingBases.h"
#include "Bindings/NorvaSettingFramePacingBindings.h"
#include "Performance/NorvaSettingsFrameRateSubsystem.h"
#include "Module/NorvaSettingsModuleState.h"
#include "Scalability.h"
#include "Support/ProblemTexts.h"
#include "Support/SettingsModelTestFixture.h"
#include "Subsystems/SharedSubsystemTestTypes.h"
#include "TestSupport/EngineTestState.h"
#include "UnrealEngine.h"
#include "UObject/StrongObjectPtr.h"

/** The module state of the game-user-settings bindings back to a fresh process. */
inline void ResetGameUserSettingsState()
{
	UNorvaSettingGameUserSettingsBinding::RemoveApplyCallback();
	// Writes waiting for a viewport belong to the test that made them.
	NorvaSettings::RemoveDeferredReapplies();
	FNorvaSettingsModuleState::Get().GameUserSettings = FNorvaSettingsGameUserSettingsState();
	UNorvaSettingsFrameRateSubsystem::ShutdownModule();
	FNorvaSettingsModuleState::Get().FrameRate = FNorvaSettingsFrameRateState();
}

/** Model tests with a running engine and its game user settings. */
class FGameUserSettingsBindingTest : public FSettingsModelTest
{
protected:
	// The bindings are driven by the test's own models: no player settings start beside them.
	FScopedNoSettingsSubsystems NoSettingsSubsystems;

	void SetUp() override
	{
		FSettingsModelTest::SetUp();
		ResetGameUserSettingsState();
		EngineTestState::Reset();
	}

	void TearDown() override
	{
		Loop.Reset();
		NorvaCore::ResetEngineExitRequest();
		ResetGameUserSettingsState();
		EngineTestState::Reset();
		Scalability::SetQualityLevels(Scalability::FQualityLevels());
		FSettingsModelTest::TearDown();
	}

	void StartEngine()
	{
		Loop = MakeUnique<FEngineLoop>();
		ASSERT_TRUE(Loop->Init());
		Provider.GameInstance = Loop->GetGameInstance();
		UserSettings = UGameUserSettings::GetGameUserSettings();
		ASSERT_NE(UserSettings, nullptr);
		EngineTesting::ResetGameUserSettingsCallCounts();
	}

	/** Loading applies the defaults (the engine keeps these values): start the counts and the file afresh. */
	void ForgetLoadsWork()
	{
		EngineTesting::ResetGameUserSettingsCallCounts();
		EngineTesting::ResetResolutionRequests();
		EngineTesting::ResetRenderStateRecreateCount();
		IFileManager::Get().Delete(GGameUserSettingsIni);
	}

	template <class TBinding>
	static TBinding* Bind(UNorvaSetting* Setting)
	{
		TBinding* Binding = NewObject<TBinding>(Setting);
		Setting->SetBinding(Binding);
		return Binding;
	}

	FNorvaSettingContext Context() const
	{
		FNorvaSettingContext Result;
		Provider.GetContext(Result);
		return Result;
	}

	/** A binding outside any setting, kept alive across engine restarts (which collect garbage). */
	template <class TBinding>
	TBinding* Loose()
	{
		TBinding* Binding = NewObject<TBinding>();
		Kept.Emplace(Binding);
		return Binding;
	}

	TUniquePtr<FEngineLoop> Loop;
	UGameUserSettings* UserSettings = nullptr;
	TArray<TStrongObjectPtr<UObject>> Kept;
};
