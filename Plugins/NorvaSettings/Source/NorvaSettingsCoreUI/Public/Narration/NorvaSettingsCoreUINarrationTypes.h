#pragma once
// What narration passes around: one line to speak with its urgency, one
// voice a player can pick, what a voice is told besides the line, and the
// interface the four voices implement.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "NorvaSettingsCoreUINarrationTypes.generated.h"

/** How a line competes with speech in progress. */
UENUM(BlueprintType)
enum class ENorvaSettingsCoreUINarrationClass : uint8
{
	/** Drops every waiting line that is not a notice, cuts the voice where it can be cut, speaks at once. */
	Interrupt = 0,
	/** Waits behind speech and earlier notices, ahead of other lines; expires after 15 s of waiting. */
	Notice = 1,
	/** Waits its turn at the end. */
	Queue = 2,
	/** Spoken only when all is quiet and the player gave no input for 2 s; otherwise dropped. */
	Low = 3,
};

USTRUCT(BlueprintType)
struct FNorvaSettingsCoreUINarrationLine
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite) FText Text;
	/** Culture name of the text; empty: the culture current when the line is queued. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FString Culture;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) ENorvaSettingsCoreUINarrationClass Class = ENorvaSettingsCoreUINarrationClass::Interrupt;
	/** Index of the local player the line is for; -1 for none. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 PlayerIndex = -1;
};

/** One voice a player can pick. */
USTRUCT(BlueprintType)
struct FNorvaSettingsCoreUINarrationVoice
{
	GENERATED_BODY()

	/** What norva.ui.narration.voice takes to pick it: "ScreenReader", "Engine", "Game" or "Windows:" and a token name. */
	UPROPERTY(BlueprintReadOnly) FString Id;
	UPROPERTY(BlueprintReadOnly) FText Name;
	/** Culture name of the voice; empty when it speaks any language. */
	UPROPERTY(BlueprintReadOnly) FString Culture;
	/** It makes its own sound (false only for the screen reader). */
	UPROPERTY(BlueprintReadOnly) bool bOwnVoice = true;
	UPROPERTY(BlueprintReadOnly) bool bHasRate = true;
	UPROPERTY(BlueprintReadOnly) bool bHasVolume = true;
};

/** What a voice is told besides the line. */
struct FNorvaSettingsCoreUIVoiceSettings
{
	/** The preference when it names one Windows voice ("Windows:" and a token name); else empty. */
	FString VoiceId;
	/** Speed factor, 0.5..3. */
	float Rate = 1.0f;
	/** 0..1. */
	float Volume = 1.0f;
};

/** One narration voice. Game thread. */
class FNorvaSettingsCoreUIVoiceBackend
{
public:
	virtual ~FNorvaSettingsCoreUIVoiceBackend() = default;
	/** "ScreenReader", "Windows", "Engine" or "Game". */
	virtual FName GetId() const = 0;
	virtual FText GetDisplayName() const = 0;
	virtual bool IsAvailable() const = 0;
	virtual bool HasOwnVoice() const = 0;
	virtual bool HasRate() const = 0;
	virtual bool HasVolume() const = 0;
	/** Speech in progress may be stopped for an Interrupt line. */
	virtual bool CanInterrupt() const = 0;
	/** Starts speaking; false when nothing was started. */
	virtual bool Speak(const FNorvaSettingsCoreUINarrationLine& Line, const FNorvaSettingsCoreUIVoiceSettings& Settings) = 0;
	/** Stops speech in progress; harmless when nothing is spoken. */
	virtual void Stop() = 0;
	/** Unset when the voice cannot tell. */
	virtual TOptional<bool> IsSpeaking() const = 0;
	virtual void AppendVoices(TArray<FNorvaSettingsCoreUINarrationVoice>& OutVoices) const = 0;
};
