#pragma once
// What the narration tests share: the Windows speech seam scripted (its
// voice tokens and what a synthesis gives, optionally held until released),
// the narration preferences put back, and an engine with Slate, a test
// clock and the narration subsystem in a project of its own.

#include "Engine/GameInstance.h"
#include "EngineLoop.h"
#include "Framework/Application/SlateApplication.h"
#include "Async/QueuedThreadPool.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformSpeech.h"
#include "HAL/PlatformTime.h"
#include "Narration/NorvaSettingsCoreUINarrationSubsystem.h"
#include "Narration/NorvaSettingsCoreUINarrationVoices.h"
#include "NorvaSettingsCoreUIPreferences.h"
#include "NorvaSettingsCoreUISettings.h"
#include "Subsystems/EngineSubsystem.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "NarrationTestSupport.generated.h"

/** A game voice of a test: counts what it is asked. */
UCLASS()
class UTestNarrationProvider : public UNorvaSettingsCoreUINarrationProvider
{
	GENERATED_BODY()

public:
	FText GetVoiceName_Implementation() const override { return FText::FromString(VoiceName); }
	bool IsAvailable_Implementation() const override { return bAvailable; }
	void Speak_Implementation(const FText& Text, const FString& Culture, float Rate, float Volume) override { Spoken.Add(Text.ToString()); }
	TArray<FString> Spoken;
	FString VoiceName = "Studio Voice";
	bool bAvailable = true;
};

/** A Blueprint provider that speaks in script and does not honour the rate. */
UCLASS()
class UTestScriptedNarrationProvider : public UTestNarrationProvider
{
	GENERATED_BODY()

public:
	UTestScriptedNarrationProvider() { bHasRate = false; }
	UFUNCTION(ScriptOverride = Speak) void ScriptSpeak(const FText& Text, const FString& Culture, float Rate, float Volume) { Spoken.Add("script: " + Text.ToString()); }
};

/** A text-to-speech subsystem of another plug-in version: IsSpeakingOnChannel missing, DoesChannelExist answering nothing. */
UCLASS()
class UTestOtherTextToSpeech : public UEngineSubsystem
{
	GENERATED_BODY()

public:
	bool ShouldCreateSubsystem(UObject* Outer) const override { return false; }
	UFUNCTION() void DoesChannelExist(FName InChannelId) {}
	UFUNCTION() void AddDefaultChannel(FName InNewChannelId) {}
	UFUNCTION() void ActivateChannel(FName InChannelId) {}
	UFUNCTION() void SetRateOnChannel(FName InChannelId, float InRate) {}
	UFUNCTION() void SetVolumeOnChannel(FName InChannelId, int32 InVolume) {}
	UFUNCTION() void SpeakOnChannel(FName InChannelId, const FString& InStringToSpeak) {}
	UFUNCTION() void StopSpeakingOnChannel(FName InChannelId) {}
};

namespace NarrationTesting
{
/** The Windows speech interface as a test scripts it: tokens, and PCM of a set level and length per synthesis. */
class FScriptedSpeech : public IPlatformSpeech
{
public:
	struct FCall
	{
		FString Text;
		FString Token;
		int32 Rate = 0;
	};

	FScriptedSpeech() { IPlatformSpeech::SetOverride(this); FNorvaSettingsCoreUIWindowsVoice::ForgetVoiceList(); }
	~FScriptedSpeech() override
	{
		Release();
		// Syntheses still running finish against this seam before it goes.
		GThreadPool->WaitForIdle();
		IPlatformSpeech::SetOverride(nullptr);
		FNorvaSettingsCoreUIWindowsVoice::ForgetVoiceList();
	}

	void AddToken(const FString& ShortName, const FString& Description, const TOptional<FString>& Language)
	{
		FPlatformSpeechVoiceToken Token;
		Token.Id = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Voices\\Tokens\\" + ShortName;
		Token.Description = Description;
		Token.Language = Language;
		Tokens.Add(Token);
	}

	bool EnumerateVoiceTokens(const TFunction<bool(const FPlatformSpeechVoiceToken&)>& Visit) override
	{
		{
			std::lock_guard Lock(Mutex);
			++Enumerations;
		}
		for (const FPlatformSpeechVoiceToken& Token : Tokens)
		{
			if (!Visit(Token))
			{
				break;
			}
		}
		return true;
	}

	/** Each synthesis gives Samples samples of the level its text asks for ("level:<n>"), else 1000. */
	bool Synthesize(const FString& Text, const FString& TokenName, int32 Rate, int32 SamplesPerSecond, TArray<uint8>& OutPcm) override
	{
		std::unique_lock Lock(Mutex);
		Calls.Add({Text, TokenName, Rate});
		if (bHold && Text.StartsWith(TEXT("held")))
		{
			Released.wait(Lock, [this] { return !bHold; });
		}
		OutPcm.Empty();
		if (Text.IsEmpty())
		{
			return false;
		}
		int32 Level = 1000;
		int32 Colon = INDEX_NONE;
		if (Text.FindChar(':', Colon))
		{
			Level = FCString::Atoi(*Text.Mid(Colon + 1));
		}
		for (int32 Index = 0; Index < Samples; ++Index)
		{
			OutPcm.Add(uint8(Level & 0xFF));
			OutPcm.Add(uint8((Level >> 8) & 0xFF));
		}
		return true;
	}

	/** As Synthesize; after a held synthesis is released, records whether it was asked to stop. */
	bool SynthesizeUnlessStopped(const FString& Text, const FString& TokenName, int32 Rate, int32 SamplesPerSecond, TArray<uint8>& OutPcm,
		const TFunction<bool()>& ShouldStop) override
	{
		const bool bMade = Synthesize(Text, TokenName, Rate, SamplesPerSecond, OutPcm);
		if (ShouldStop && ShouldStop())
		{
			std::lock_guard Lock(Mutex);
			Stopped.Add(Text);
			OutPcm.Empty();
			return false;
		}
		return bMade;
	}
	/** The texts whose synthesis was told to stop. */
	TArray<FString> GetStopped() { std::lock_guard Lock(Mutex); return Stopped; }

	/** Syntheses of texts beginning with "held" wait until Release. */
	void Hold() { std::lock_guard Lock(Mutex); bHold = true; }
	void Release()
	{
		{
			std::lock_guard Lock(Mutex);
			bHold = false;
		}
		Released.notify_all();
	}
	TArray<FCall> GetCalls() { std::lock_guard Lock(Mutex); return Calls; }
	/** How often the voice tokens were walked: each walk is the speech engine asked for its voices. */
	int32 GetEnumerations() { std::lock_guard Lock(Mutex); return Enumerations; }

	TArray<FPlatformSpeechVoiceToken> Tokens;
	int32 Samples = 2205;

private:
	std::mutex Mutex;
	std::condition_variable Released;
	bool bHold = false;
	TArray<FCall> Calls;
	TArray<FString> Stopped;
	int32 Enumerations = 0;
};

inline IConsoleVariable& Preference(const TCHAR* Name)
{
	NorvaSettingsCore::RegisterUIPreferences();
	IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Name, false);
	check(Variable);
	return *Variable;
}

inline void SetPreference(const TCHAR* Name, const TCHAR* Value) { Preference(Name).Set(Value, ECVF_SetByConsole); }

inline void ResetNarrationPreferences()
{
	for (const TCHAR* Name : {TEXT("norva.ui.narration"), TEXT("norva.ui.narration.voice"), TEXT("norva.ui.narration.rate"),
			 TEXT("norva.ui.narration.volume"), TEXT("norva.ui.narration.detail")})
	{
		for (const EConsoleVariableFlags Layer : {ECVF_SetByConsole, ECVF_SetByGameOverride, ECVF_SetByCode})
		{
			Preference(Name).Unset(Layer);
		}
	}
}

/** A project, Slate, a test clock, scripted speech and (on StartEngine) an engine with the narration subsystem. */
class FNarrationEngineTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ResetNarrationPreferences();
		FSlateApplication::Create();
		Settings.NarrationProviderClass.Reset();
	}
	void TearDown() override
	{
		Loop.Exit();
		UNorvaSettingsCoreUINarrationSubsystem::SetScreenHooks(FNorvaSettingsCoreUINarrationScreenHooks());
		GetMutableDefault<UNorvaSettingsCoreUISettings>()->NarrationProviderClass.Reset();
		FSlateApplication::Shutdown();
		ResetNarrationPreferences();
		EngineTestState::Reset();
	}

	UNorvaSettingsCoreUINarrationSubsystem* StartEngine()
	{
		EXPECT_TRUE(Loop.Init());
		return UNorvaSettingsCoreUINarrationSubsystem::Get(Loop.GetGameInstance());
	}
	void RestartEngine()
	{
		Loop.Exit();
		StartEngine();
	}
	UNorvaSettingsCoreUINarrationSubsystem* Narration() const { return UNorvaSettingsCoreUINarrationSubsystem::Get(Loop.GetGameInstance()); }

	static void SetScreenReaderActive(bool bActive) { FSlateApplication::Get().GetAccessibleMessageHandler()->SetActive(bActive); }
	static const TArray<FString>& Announcements() { return FSlateApplication::Get().GetAccessibleMessageHandler()->GetAnnouncementsForTest(); }

	/** Frames of 0.05 s until the test clock has moved Seconds on. */
	void RunFor(double Seconds) { Loop.RunFrames(int32(Seconds / 0.05 + 0.5), 0.05); }

	FScopedTestProject Project;
	UNorvaSettingsCoreUISettings& Settings = *GetMutableDefault<UNorvaSettingsCoreUISettings>();
	FScopedTestClock Clock;
	FScriptedSpeech Speech;
	FEngineLoop Loop;
};
} // namespace NarrationTesting
