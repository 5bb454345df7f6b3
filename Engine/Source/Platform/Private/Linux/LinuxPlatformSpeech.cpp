// The speech interface over espeak-ng: each espeak-ng voice is one token,
// its first language given as the Windows language id the token's
// attributes would hold. espeak-ng keeps one global synthesiser, so every
// call into it holds one lock.

#include "HAL/PlatformSpeech.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>
#include <unicode/uloc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace
{
constexpr const char* TokenRoot = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Voices\\Tokens\\";

std::string ToIcuLocale(const std::string& Name)
{
	// "en-us" -> "en_US": ICU wants the region in upper case after an underscore.
	std::string Result;
	size_t Part = 0;
	size_t Start = 0;
	while (Start <= Name.size())
	{
		size_t End = Name.find_first_of("-_", Start);
		if (End == std::string::npos)
		{
			End = Name.size();
		}
		std::string Piece = Name.substr(Start, End - Start);
		if (Part > 0 && Piece.size() == 2)
		{
			std::transform(Piece.begin(), Piece.end(), Piece.begin(), [](unsigned char C) { return char(std::toupper(C)); });
		}
		Result += (Part > 0 ? "_" : "") + Piece;
		++Part;
		Start = End + 1;
	}
	return Result;
}

struct FEspeakVoice
{
	std::string Identifier;
	std::string ShortName;
	std::string Description;
	std::string Language;
	uint32 Lcid = 0;
};

class FEspeakSpeech final : public IPlatformSpeech
{
public:
	bool EnumerateVoiceTokens(const TFunction<bool(const FPlatformSpeechVoiceToken&)>& Visit) override
	{
		std::vector<FEspeakVoice> Voices;
		{
			std::lock_guard Guard(Mutex);
			if (!ListOnce())
			{
				return false;
			}
			Voices = List;
		}
		for (const FEspeakVoice& Voice : Voices)
		{
			FPlatformSpeechVoiceToken Token;
			Token.Id = TokenRoot + Voice.ShortName;
			Token.Description = FString(Voice.Description);
			if (Voice.Lcid != 0)
			{
				char Hex[16];
				std::snprintf(Hex, sizeof(Hex), "%X", Voice.Lcid);
				Token.Language = FString(Hex);
			}
			if (!Visit(Token))
			{
				break;
			}
		}
		return true;
	}

	bool Synthesize(const FString& Text, const FString& TokenName, int32 Rate, int32 SamplesPerSecond, TArray<uint8>& OutPcm) override
	{
		return SynthesizeUnlessStopped(Text, TokenName, Rate, SamplesPerSecond, OutPcm, nullptr);
	}

	bool SynthesizeUnlessStopped(const FString& Text, const FString& TokenName, int32 Rate, int32 SamplesPerSecond, TArray<uint8>& OutPcm,
		const TFunction<bool()>& ShouldStop) override
	{
		OutPcm.Empty();
		if (Text.IsEmpty() || SamplesPerSecond <= 0)
		{
			return false;
		}
		std::lock_guard Guard(Mutex);
		if (!Start())
		{
			return false;
		}
		const FEspeakVoice* Chosen = nullptr;
		for (const FEspeakVoice& Voice : List)
		{
			if (!TokenName.IsEmpty() && FString(Voice.ShortName).Equals(TokenName, ESearchCase::IgnoreCase))
			{
				Chosen = &Voice;
				break;
			}
		}
		espeak_SetVoiceByName(Chosen ? Chosen->Identifier.c_str() : "en-us");
		// Each step of the Windows rate is a factor of 3^0.1 around the normal pace.
		const double WordsPerMinute = espeakRATE_NORMAL * std::pow(3.0, std::clamp(Rate, -10, 10) / 10.0);
		espeak_SetParameter(espeakRATE, std::clamp(int(std::lround(WordsPerMinute)), espeakRATE_MINIMUM, espeakRATE_MAXIMUM), 0);

		Samples.clear();
		Stopping = ShouldStop ? &ShouldStop : nullptr;
		bStopped = false;
		// Plain text: without espeakSSML, markup is read as the characters it is.
		const espeak_ERROR Result = espeak_Synth(Text.c_str(), Text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
		const bool bMade = Result == EE_OK && espeak_Synchronize() == EE_OK;
		Stopping = nullptr;
		if (!bMade || bStopped || Samples.empty())
		{
			Samples.clear();
			return false;
		}
		const std::vector<int16> Output = Resample(Samples, NativeRate, SamplesPerSecond);
		OutPcm.resize(Output.size() * 2);
		for (size_t Index = 0; Index < Output.size(); ++Index)
		{
			const uint16 Sample = uint16(Output[Index]);
			OutPcm[Index * 2] = uint8(Sample & 0xFF);
			OutPcm[Index * 2 + 1] = uint8(Sample >> 8);
		}
		return true;
	}

private:
	static int OnSamples(short* Wave, int Count, espeak_EVENT*)
	{
		if (Instance->bStopped)
		{
			return 1;
		}
		if (Instance->Stopping && (*Instance->Stopping)())
		{
			// Non-zero ends the synthesis.
			Instance->bStopped = true;
			return 1;
		}
		if (Wave && Count > 0)
		{
			Instance->Samples.insert(Instance->Samples.end(), Wave, Wave + Count);
		}
		return 0;
	}

	static std::vector<int16> Resample(const std::vector<int16>& In, int32 From, int32 To)
	{
		if (From == To || In.empty())
		{
			return In;
		}
		const size_t Count = size_t(double(In.size()) * To / From);
		std::vector<int16> Out(Count);
		for (size_t Index = 0; Index < Count; ++Index)
		{
			const double Position = double(Index) * From / To;
			const size_t Left = std::min(size_t(Position), In.size() - 1);
			const size_t Right = std::min(Left + 1, In.size() - 1);
			const double Fraction = Position - double(Left);
			Out[Index] = int16(std::lround(In[Left] * (1.0 - Fraction) + In[Right] * Fraction));
		}
		return Out;
	}

	/** Starts the synthesiser once (its phoneme data and default voice); false when its data cannot be found. Under the lock. */
	bool Start()
	{
		if (!ListOnce())
		{
			return false;
		}
		if (bSynthTried)
		{
			return NativeRate > 0;
		}
		bSynthTried = true;
		NativeRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
		if (NativeRate <= 0)
		{
			return false;
		}
		Instance = this;
		espeak_SetSynthCallback(&FEspeakSpeech::OnSamples);
		return true;
	}

	/**
	 * Lists the voices once: reading the voice files needs only the data folder, not the
	 * synthesiser, which a list asked for in a menu never uses. Under the lock.
	 */
	bool ListOnce()
	{
		if (bListTried)
		{
			return bListed;
		}
		bListTried = true;
		espeak_ng_InitializePath(nullptr);
		for (const espeak_VOICE** Voice = espeak_ListVoices(nullptr); Voice && *Voice; ++Voice)
		{
			FEspeakVoice Entry;
			Entry.Identifier = (*Voice)->identifier ? (*Voice)->identifier : "";
			Entry.Description = (*Voice)->name ? (*Voice)->name : Entry.Identifier;
			std::string Short = "eSpeak_" + Entry.Identifier;
			std::replace(Short.begin(), Short.end(), '/', '_');
			Entry.ShortName = Short;
			// languages: a priority byte, then a name, repeated; the first is the voice's own.
			if ((*Voice)->languages && (*Voice)->languages[0] != 0)
			{
				Entry.Lcid = PlatformLocale::LocaleNameToLCID(FString((*Voice)->languages + 1));
			}
			Entry.Language = (*Voice)->languages && (*Voice)->languages[0] != 0 ? (*Voice)->languages + 1 : "";
			List.push_back(Entry);
		}
		// Within a language the plainest variant comes first ("en-gb" before "en-gb-scotland" and "en-029"),
		// as the machine's main voice of a language leads the list.
		std::stable_sort(List.begin(), List.end(), [](const FEspeakVoice& A, const FEspeakVoice& B) {
			const std::string PrimaryA = A.Language.substr(0, A.Language.find('-'));
			const std::string PrimaryB = B.Language.substr(0, B.Language.find('-'));
			if (PrimaryA != PrimaryB)
			{
				return PrimaryA < PrimaryB;
			}
			return A.Language.size() != B.Language.size() ? A.Language.size() < B.Language.size() : A.Language < B.Language;
		});
		// Without its data folder espeak-ng lists nothing: the category cannot be opened.
		bListed = !List.empty();
		return bListed;
	}

	std::mutex Mutex;
	bool bListTried = false;
	bool bListed = false;
	bool bSynthTried = false;
	int NativeRate = 0;
	std::vector<FEspeakVoice> List;
	std::vector<int16> Samples;
	/** What the synthesis in progress asks whether to go on; null when it cannot be stopped. */
	const TFunction<bool()>* Stopping = nullptr;
	bool bStopped = false;
	static inline FEspeakSpeech* Instance = nullptr;
};

std::atomic<IPlatformSpeech*> GOverride{nullptr};
} // namespace

IPlatformSpeech& IPlatformSpeech::Get()
{
	if (IPlatformSpeech* Override = GOverride.load())
	{
		return *Override;
	}
	// Never destroyed: a synthesis on a pool thread may outlive the program's statics.
	static FEspeakSpeech* const Machine = new FEspeakSpeech();
	return *Machine;
}

void IPlatformSpeech::SetOverride(IPlatformSpeech* Speech)
{
	GOverride = Speech;
}

FString PlatformLocale::LCIDToLocaleName(uint32 Lcid)
{
	if (Lcid == 0)
	{
		return FString();
	}
	// The Windows call writes at most LOCALE_NAME_MAX_LENGTH (85) characters.
	char Buffer[85] = {};
	UErrorCode Status = U_ZERO_ERROR;
	const int32_t Length = uloc_getLocaleForLCID(Lcid, Buffer, int32_t(sizeof(Buffer)), &Status);
	if (U_FAILURE(Status) || Length <= 0)
	{
		return FString();
	}
	std::string Name(Buffer, size_t(Length));
	std::replace(Name.begin(), Name.end(), '_', '-');
	return FString(Name);
}

uint32 PlatformLocale::LocaleNameToLCID(const FString& LocaleName)
{
	return LocaleName.IsEmpty() ? 0 : uint32(uloc_getLCID(ToIcuLocale(LocaleName).c_str()));
}
