#pragma once
// A running engine with its audio settings subsystem, settings made in a
// scripted collection and bound to the binding under test, and the audio
// state a test may change (modulation plug-ins, the scripted mixer's
// devices, the background volume) put back afterwards.

#include "Audio/NorvaSettingsAudioSubsystem.h"
#include "AudioDevice.h"
#include "AudioMixerPlatform.h"
#include "AudioStandIns.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "Interfaces/IPluginManager.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Module/NorvaSettingsModuleState.h"
#include "Module/NorvaSettingsSettingUsers.h"
#include "Support/SettingsModelTestFixture.h"
#include "TestSupport/EngineTestState.h"

class FAudioBindingsTest : public FSettingsModelTest
{
protected:
	void SetUp() override
	{
		FSettingsModelTest::SetUp();
		FNorvaSettingsModuleState::Get().BackgroundVolume = FNorvaSettingsBackgroundVolumeState();
		Audio::FScriptedAudioMixerPlatform::Get().Reset();
		Loop = MakeUnique<FEngineLoop>();
		ASSERT_TRUE(Loop->Init());
		Audio = UNorvaSettingsAudioSubsystem::Get(Loop->GetGameInstance());
		ASSERT_NE(Audio, nullptr);
	}

	void TearDown() override
	{
		Loop.Reset();
		for (const char* Plugin : {"AudioModulation", "AudioModulationChanged"})
		{
			IPluginManager::Get().UnmountPlugin(Plugin);
		}
		NorvaAudioStandIns::ClearCalls();
		Audio::FScriptedAudioMixerPlatform::Get().Reset();
		FNorvaSettingsModuleState::Get().BackgroundVolume = FNorvaSettingsBackgroundVolumeState();
		EngineTestState::Reset();
		FSettingsModelTest::TearDown();
	}

	/** The game instance, the model-free value source and the registry of setting users. */
	FNorvaSettingContext Context() const
	{
		FNorvaSettingContext Result;
		Provider.GetContext(Result);
		Result.GameInstance = Loop ? Loop->GetGameInstance() : nullptr;
		Result.SettingUsers = &Users;
		return Result;
	}

	/** A new binding of the class on a new setting of the kind (a slider unless told otherwise). */
	template <class TBinding, class TKind = UNorvaSettingSlider>
	TBinding* MakeBound(const FString& TagName = FString())
	{
		TKind* Setting = Collection.Add<TKind>(TagName, ENorvaSettingApplyMode::Immediate, ENorvaSettingScope::Shared, 0, false);
		TBinding* Binding = NewObject<TBinding>(Setting, TBinding::StaticClass(), FName("Binding"));
		Setting->SetBinding(Binding);
		return Binding;
	}

	/** The messages of ValidateSetup with the setting's display name, with their severities. */
	template <class TBinding>
	static TArray<TPair<int32, FString>> Validate(const TBinding* Binding)
	{
		TArray<FNorvaSettingsCoreSetupProblem> Found;
		const UNorvaSetting* Setting = Binding->GetOwningSetting();
		Binding->ValidateSetup(Setting, FText::FromString("Music"), Found);
		TArray<TPair<int32, FString>> Messages;
		for (const FNorvaSettingsCoreSetupProblem& Problem : Found)
		{
			EXPECT_EQ(Problem.Context.Get(), Setting);
			Messages.Emplace(Problem.Severity, Problem.Message.ToString());
		}
		return Messages;
	}

	FAudioDevice* Device() const { return Loop->GetWorld()->GetAudioDevice().GetAudioDevice(); }

	TUniquePtr<FEngineLoop> Loop;
	UNorvaSettingsAudioSubsystem* Audio = nullptr;
	FNorvaSettingsSettingUsers Users;
};
