// The settings screens' narration back end: installed while the module runs
// and emptied when it stops, it answers from the game instance's narration
// subsystem (voices, the voice in use with its flags, the screen reader, the
// player's input method), and not at all for a game instance without one.

#include "NorvaSettingsUINarrationBackend.h"

#include "Engine/GameInstance.h"
#include "EngineLoop.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformAccessibility.h"
#include "Modules/ModuleManager.h"
#include "Narration/NorvaSettingsCoreUINarrationSubsystem.h"
#include "NorvaSettingsCoreUIPreferences.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"

#include <gtest/gtest.h>

namespace
{
void SetPreference(const TCHAR* Name, const TCHAR* Value)
{
	NorvaSettingsCore::RegisterUIPreferences();
	IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Name, false);
	ASSERT_NE(Variable, nullptr);
	Variable->Set(Value, ECVF_SetByConsole);
}

void UnsetPreference(const TCHAR* Name)
{
	if (IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Name, false))
	{
		Variable->Unset(ECVF_SetByConsole);
	}
}

class FNarrationBackendTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		FSlateApplication::Create();
		ASSERT_NE(FModuleManager::Get().LoadModule("NorvaSettingsUI"), nullptr);
	}
	void TearDown() override
	{
		Loop.Exit();
		UnsetPreference(TEXT("norva.ui.narration"));
		UnsetPreference(TEXT("norva.ui.narration.voice"));
		FPlatformAccessibility::ResetToSystemDefaults();
		FModuleManager::Get().UnloadModule("NorvaSettingsUI");
		FSlateApplication::Shutdown();
		EngineTestState::Reset();
	}

	FScopedTestProject Project;
	FEngineLoop Loop;
};
} // namespace

TEST_F(FNarrationBackendTest, TheScreenReaderInUseAsTheSettingsSeeIt)
{
	FPlatformAccessibility::SetScreenReaderRunning(true);
	SetPreference(TEXT("norva.ui.narration"), TEXT("1"));
	SetPreference(TEXT("norva.ui.narration.voice"), TEXT("ScreenReader"));
	ASSERT_TRUE(Loop.Init());
	UGameInstance* GameInstance = Loop.GetGameInstance();
	const UNorvaSettingsCoreUINarrationSubsystem* Narration = UNorvaSettingsCoreUINarrationSubsystem::Get(GameInstance);
	ASSERT_NE(Narration, nullptr);

	FNorvaSettingsNarrationStatus Status;
	ASSERT_TRUE(FNorvaSettingsNarrationBackend::Query(GameInstance, Status)) << "installed by the module";
	ASSERT_EQ(Status.Voices.Num(), Narration->GetVoices().Num());
	ASSERT_NE(Status.FindVoice("ScreenReader"), nullptr);
	EXPECT_TRUE(Status.bScreenReaderRunning);
	EXPECT_EQ(Status.InputMethod, ENorvaSettingsCoreInputMethod::KeyboardMouse);
	ASSERT_TRUE(Status.VoiceInUse.IsSet());
	const FNorvaSettingsCoreUINarrationVoice& InUse = Status.VoiceInUse.GetValue();
	EXPECT_EQ(InUse.Id, "ScreenReader");
	EXPECT_EQ(InUse.Name.ToString(), "Screen Reader");
	EXPECT_FALSE(InUse.bOwnVoice) << "the screen reader speaks through the player's own software";
	EXPECT_FALSE(InUse.bHasRate);
	EXPECT_FALSE(InUse.bHasVolume);

	// The screen reader stops: narration falls back, and the status follows.
	FPlatformAccessibility::SetScreenReaderRunning(false);
	SetPreference(TEXT("norva.ui.narration.voice"), TEXT("Auto"));
	ASSERT_TRUE(FNorvaSettingsNarrationBackend::Query(GameInstance, Status));
	EXPECT_FALSE(Status.bScreenReaderRunning);
	EXPECT_EQ(Status.FindVoice("ScreenReader"), nullptr);
	EXPECT_EQ(Status.VoiceInUse.IsSet(), Narration->GetActiveVoice() != nullptr);
	if (Status.VoiceInUse.IsSet())
	{
		EXPECT_TRUE(Status.VoiceInUse.GetValue().bOwnVoice);
	}
}

TEST_F(FNarrationBackendTest, NoNarrationSubsystemNoAnswerAndTheModulesStopEmptiesIt)
{
	ASSERT_TRUE(Loop.Init());
	FNorvaSettingsNarrationStatus Status;
	EXPECT_FALSE(NorvaSettingsUI::QueryNarration(NewObject<UGameInstance>(), Status)) << "a game instance that never started";
	EXPECT_TRUE(Status.Voices.IsEmpty());
	ASSERT_TRUE(FNorvaSettingsNarrationBackend::Query(Loop.GetGameInstance(), Status));
	FModuleManager::Get().UnloadModule("NorvaSettingsUI");
	EXPECT_FALSE(FNorvaSettingsNarrationBackend::Query(Loop.GetGameInstance(), Status));
}
