#pragma once
// The Windows speech interface as the game reaches it: the voice tokens of
// the speech token category (HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Speech\Voices)
// and synthesis of plain text into 16-bit mono PCM. On this machine the
// voices are espeak-ng's; tests install a scripted seam of their own.

#include "CoreMinimal.h"

/** One voice token as the token category lists it. */
struct FPlatformSpeechVoiceToken
{
	/** The token's id, a registry path ending in the token's short name; empty when it cannot be read. */
	FString Id;
	/** The token's default value, the voice's description; unset when it cannot be read. */
	TOptional<FString> Description;
	/** The "Language" value of the token's "Attributes" key (hexadecimal language ids separated by ';'); unset when missing. */
	TOptional<FString> Language;
};

class IPlatformSpeech
{
public:
	/** The installed seam, else this machine's voices (made on first use). */
	static IPlatformSpeech& Get();
	/** Installs a seam for a test (null: the machine's again). Not while a synthesis runs. */
	static void SetOverride(IPlatformSpeech* Speech);

	virtual ~IPlatformSpeech() = default;

	/**
	 * Walks the category's tokens in enumeration order until Visit answers
	 * false; false when the category cannot be opened. Any thread.
	 */
	virtual bool EnumerateVoiceTokens(const TFunction<bool(const FPlatformSpeechVoiceToken&)>& Visit) = 0;

	/**
	 * Speaks Text synchronously into little-endian signed 16-bit mono PCM at
	 * SamplesPerSecond, with the token whose short name is TokenName (ignoring
	 * case; empty or unknown: the default voice) at a speech rate of -10..10
	 * (0 normal, each step about 3^0.1 faster). The text is never read as
	 * markup. False, with OutPcm empty, on any failure. Any thread.
	 */
	virtual bool Synthesize(const FString& Text, const FString& TokenName, int32 Rate, int32 SamplesPerSecond, TArray<uint8>& OutPcm) = 0;

	/**
	 * As Synthesize, asking ShouldStop (on the synthesising thread) as the speech is made: once it
	 * answers true the synthesis ends at once and gives false with OutPcm empty, for a line that
	 * will never be played. A seam that cannot stop early makes the whole line.
	 */
	virtual bool SynthesizeUnlessStopped(const FString& Text, const FString& TokenName, int32 Rate, int32 SamplesPerSecond, TArray<uint8>& OutPcm,
		const TFunction<bool()>& ShouldStop)
	{
		return Synthesize(Text, TokenName, Rate, SamplesPerSecond, OutPcm);
	}
};

namespace PlatformLocale
{
/** As LCIDToLocaleName: the locale name of a Windows language id ("en-US" for 0x409); empty when it has none. */
FString LCIDToLocaleName(uint32 Lcid);
/** As LocaleNameToLCID: 0 for a name that has no language id. */
uint32 LocaleNameToLCID(const FString& LocaleName);
} // namespace PlatformLocale

