#pragma once
// The four narration voices.

#include "CoreMinimal.h"
#include "HAL/PlatformSpeech.h"
#include "Narration/NorvaSettingsCoreUINarrationProvider.h"
#include "Narration/NorvaSettingsCoreUINarrationTypes.h"
#include "UObject/StrongObjectPtr.h"
#include "UObject/WeakObjectPtr.h"

#include <atomic>

class UAudioComponent;
class UGameInstance;
class USoundWaveProcedural;

/** Hands lines to the player's screen reader as accessible announcements. */
class FNorvaSettingsCoreUIScreenReaderVoice final : public FNorvaSettingsCoreUIVoiceBackend
{
public:
	FName GetId() const override { return FName("ScreenReader"); }
	FText GetDisplayName() const override;
	bool IsAvailable() const override;
	bool HasOwnVoice() const override { return false; }
	bool HasRate() const override { return false; }
	bool HasVolume() const override { return false; }
	bool CanInterrupt() const override { return false; }
	bool Speak(const FNorvaSettingsCoreUINarrationLine& Line, const FNorvaSettingsCoreUIVoiceSettings& Settings) override;
	void Stop() override {}
	TOptional<bool> IsSpeaking() const override { return TOptional<bool>(); }
	void AppendVoices(TArray<FNorvaSettingsCoreUINarrationVoice>& OutVoices) const override;
};

/** The voices installed in Windows: synthesised on the thread pool, played in the game's world. */
class FNorvaSettingsCoreUIWindowsVoice final : public FNorvaSettingsCoreUIVoiceBackend
{
public:
	/** Samples per second of every synthesis. */
	static constexpr int32 SampleRate = 22050;

	explicit FNorvaSettingsCoreUIWindowsVoice(UGameInstance* InGameInstance);
	~FNorvaSettingsCoreUIWindowsVoice() override;

	FName GetId() const override { return FName("Windows"); }
	FText GetDisplayName() const override;
	bool IsAvailable() const override;
	bool HasOwnVoice() const override { return true; }
	bool HasRate() const override { return true; }
	bool HasVolume() const override { return true; }
	bool CanInterrupt() const override { return true; }
	bool Speak(const FNorvaSettingsCoreUINarrationLine& Line, const FNorvaSettingsCoreUIVoiceSettings& Settings) override;
	void Stop() override;
	TOptional<bool> IsSpeaking() const override;
	void AppendVoices(TArray<FNorvaSettingsCoreUINarrationVoice>& OutVoices) const override;

	/** The process's Windows voices, listed on first use and kept. */
	static const TArray<FNorvaSettingsCoreUINarrationVoice>& ListVoices();
	/** Lists them again on next use (tests that change the installed voices). */
	static void ForgetVoiceList();
	/** Changes whenever the list is forgotten, so a copy of it knows it is out of date. */
	static uint32 GetVoiceListGeneration();
	/** The token name a line is spoken with: the preferred voice when installed, else one of the culture or its language; empty: the default voice. */
	static FString ResolveVoiceId(const FString& PreferredVoiceId, const FString& Culture);
	/** The platform's speech rate (-10..10) for a speed factor: 10 log3 of it, halves up. */
	static int32 ToPlatformRate(float Rate);
	/** The token's culture from its Language attribute; empty when it has none. */
	static FString ReadTokenCulture(const FPlatformSpeechVoiceToken& Token);

	/** Plays a finished synthesis (game thread). */
	void PlaySynthesized(const TArray<uint8>& Pcm, int32 InSampleRate, float Volume);

private:
	void ReleaseSound();

	TWeakObjectPtr<UGameInstance> GameInstance;
	USoundWaveProcedural* Sound = nullptr;
	TWeakObjectPtr<UAudioComponent> AudioComponent;
	TSharedPtr<std::atomic<int32>> Generation;
	bool bSynthesizing = false;
	double PlayingUntil = 0.0;
	mutable TOptional<bool> CachedAvailability;
};

/** The engine's text-to-speech plug-in, reached through its engine subsystem by reflection. */
class FNorvaSettingsCoreUIEngineVoice final : public FNorvaSettingsCoreUIVoiceBackend
{
public:
	static const TCHAR* const SubsystemClassPath;
	static const TCHAR* const ChannelId;

	FName GetId() const override { return FName("Engine"); }
	FText GetDisplayName() const override;
	bool IsAvailable() const override;
	bool HasOwnVoice() const override { return true; }
	bool HasRate() const override { return true; }
	bool HasVolume() const override { return true; }
	bool CanInterrupt() const override { return true; }
	bool Speak(const FNorvaSettingsCoreUINarrationLine& Line, const FNorvaSettingsCoreUIVoiceSettings& Settings) override;
	void Stop() override;
	TOptional<bool> IsSpeaking() const override;
	void AppendVoices(TArray<FNorvaSettingsCoreUINarrationVoice>& OutVoices) const override;

	/** The channel rate 0..1 for a speed factor 0.5..3 (1 gives 0.2). */
	static float ToChannelRate(float Rate);
};

/** The game's own voice, through its narration provider. */
class FNorvaSettingsCoreUIGameVoice final : public FNorvaSettingsCoreUIVoiceBackend
{
public:
	explicit FNorvaSettingsCoreUIGameVoice(UNorvaSettingsCoreUINarrationProvider* InProvider) : Provider(InProvider) {}

	FName GetId() const override { return FName("Game"); }
	FText GetDisplayName() const override;
	bool IsAvailable() const override;
	bool HasOwnVoice() const override { return true; }
	bool HasRate() const override;
	bool HasVolume() const override;
	bool CanInterrupt() const override { return true; }
	bool Speak(const FNorvaSettingsCoreUINarrationLine& Line, const FNorvaSettingsCoreUIVoiceSettings& Settings) override;
	void Stop() override;
	TOptional<bool> IsSpeaking() const override;
	void AppendVoices(TArray<FNorvaSettingsCoreUINarrationVoice>& OutVoices) const override;

private:
	/** Kept alive from the voice's making to its end. */
	TStrongObjectPtr<UNorvaSettingsCoreUINarrationProvider> Provider;
};

namespace NorvaSettingsCoreUI
{
/** Calls Visit with each Windows voice token in enumeration order until it answers false; a failure ends the walk silently. */
void ForEachWindowsVoiceToken(const TFunction<bool(const FPlatformSpeechVoiceToken&)>& Visit);

/** The engine's text-to-speech subsystem when its class is there with every channel function the engine voice calls; null otherwise (a missing or different function is reported). */
UObject* FindTextToSpeechSubsystem();
} // namespace NorvaSettingsCoreUI
