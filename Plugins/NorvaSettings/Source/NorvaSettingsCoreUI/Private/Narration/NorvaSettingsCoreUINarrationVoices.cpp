/*
 * Implements the four outputs that narration can speak through: the screen reader, Windows voices,
 * the engine's text-to-speech plugin and the game's own provider. Each says whether it can be
 * used, takes a line with its settings, and adds its entries to the list of voices. The Windows
 * voice makes its audio on a pool thread and plays it on the game thread, and a shared counter
 * tells whether a result is still wanted by then. The engine voice reaches the plugin by
 * reflection, so it checks the functions it needs before each use. The screen reader and the
 * provider are simply handed the text.
 */
#include "Narration/NorvaSettingsCoreUINarrationVoices.h"

#include "Async/Async.h"
#include "Async/QueuedThreadPool.h"
#include "AudioDevice.h"
#include "Components/AudioComponent.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/CriticalSection.h"
#include "HAL/PlatformTime.h"
#include "Logging/MessageLog.h"
#include "Misc/ScopeLock.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "NorvaSettingsCoreUIFunctionCalls.h"
#include "NorvaSettingsCorePlatform.h"
#include "Sound/SoundWaveProcedural.h"
#include "Subsystems/EngineSubsystem.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

#include <cmath>

#define LOCTEXT_NAMESPACE "NorvaSettingsCoreUINarrationOutputs"

// Screen reader -----------------------------------------------------------------------------

FText FNorvaSettingsCoreUIScreenReaderVoice::GetDisplayName() const
{
	return LOCTEXT("ScreenReader", "Screen Reader");
}

// Either sign is enough: Slate's accessibility handler is active, or the system reports a running
// screen reader. The second also holds while Slate's accessibility is still off.
bool FNorvaSettingsCoreUIScreenReaderVoice::IsAvailable() const
{
	if (FSlateApplication::IsInitialized() && FSlateApplication::Get().GetAccessibleMessageHandler()->IsActive())
	{
		return true;
	}
	return NorvaSettingsCore::IsSystemScreenReaderRunning();
}

// Ignores the settings, since rate and volume belong to the screen reader. True means the
// announcement was handed over, not that it was heard.
bool FNorvaSettingsCoreUIScreenReaderVoice::Speak(const FNorvaSettingsCoreUINarrationLine& Line, const FNorvaSettingsCoreUIVoiceSettings&)
{
	if (!FSlateApplication::IsInitialized())
	{
		return false;
	}
	FSlateApplication::Get().GetAccessibleMessageHandler()->MakeAccessibleAnnouncement(Line.Text.ToString());
	return true;
}

void FNorvaSettingsCoreUIScreenReaderVoice::AppendVoices(TArray<FNorvaSettingsCoreUINarrationVoice>& OutVoices) const
{
	FNorvaSettingsCoreUINarrationVoice Voice;
	Voice.Id = TEXT("ScreenReader");
	Voice.Name = GetDisplayName();
	Voice.bOwnVoice = false;
	Voice.bHasRate = false;
	Voice.bHasVolume = false;
	OutVoices.Add(Voice);
}

// Windows voices ----------------------------------------------------------------------------

void NorvaSettingsCoreUI::ForEachWindowsVoiceToken(const TFunction<bool(const FPlatformSpeechVoiceToken&)>& Visit)
{
	IPlatformSpeech::Get().EnumerateVoiceTokens(Visit);
}

namespace
{
const TCHAR* const WindowsPrefix = TEXT("Windows:");
// Has to equal the length of WindowsPrefix, seven letters and the colon, because ids are cut at
// this position.
constexpr int32 WindowsPrefixLength = 8;

// The installed voices, shared by all Windows voice objects. Generation tells holders of a copy
// that the list was dropped.
struct FWindowsVoiceList
{
	// Kept apart from Voices, so a system without voices is not asked again on each call.
	bool bBuilt = false;
	TArray<FNorvaSettingsCoreUINarrationVoice> Voices;
	uint32 Generation = 0;
};

FWindowsVoiceList& WindowsVoiceList()
{
	static FWindowsVoiceList List;
	return List;
}

// The part behind the last backslash, or the whole id if there is none.
FString TokenShortName(const FString& TokenId)
{
	int32 Slash = INDEX_NONE;
	return TokenId.FindLastChar('\\', Slash) ? TokenId.Mid(Slash + 1) : TokenId;
}

// "en-US" gives "en", and a culture without a dash is returned unchanged.
FString LanguageOf(const FString& Culture)
{
	int32 Dash = INDEX_NONE;
	return Culture.FindChar('-', Dash) ? Culture.Left(Dash) : Culture;
}

/**
 * Syntheses take turns: the speech interface renders one line at a time anyway, and a task
 * that waited its turn can see that a newer line or a stop made it stale before it starts.
 */
FCriticalSection& SynthesisTurn()
{
	// Never destroyed: a pool thread may still be waiting for it while the process ends.
	static FCriticalSection* Section = new FCriticalSection;
	return *Section;
}

/** What a synthesis hands back to the game thread. */
struct FSynthesisResult
{
	// May only be followed on the game thread and while Counter still equals Generation; after
	// that the voice may be destroyed.
	FNorvaSettingsCoreUIWindowsVoice* Voice = nullptr;
	int32 Generation = 0;
	TArray<uint8> Pcm;
	int32 SampleRate = FNorvaSettingsCoreUIWindowsVoice::SampleRate;
	float Volume = 1.0f;
	// Shared with the voice, so it can still be read after the voice is gone.
	TSharedPtr<std::atomic<int32>> Counter;
};
} // namespace

FNorvaSettingsCoreUIWindowsVoice::FNorvaSettingsCoreUIWindowsVoice(UGameInstance* InGameInstance)
	: GameInstance(InGameInstance)
	, Generation(MakeShared<std::atomic<int32>>(0))
{
}

FNorvaSettingsCoreUIWindowsVoice::~FNorvaSettingsCoreUIWindowsVoice()
{
	// Stop advances the shared generation, so a synthesis still in flight never reaches this voice.
	Stop();
}

FText FNorvaSettingsCoreUIWindowsVoice::GetDisplayName() const
{
	return LOCTEXT("WindowsVoice", "Windows Voice");
}

// Asks the system once and keeps the answer until ForgetVoiceList. The reference points into the
// shared list, so it should not be held across that call.
const TArray<FNorvaSettingsCoreUINarrationVoice>& FNorvaSettingsCoreUIWindowsVoice::ListVoices()
{
	FWindowsVoiceList& List = WindowsVoiceList();
	if (!List.bBuilt)
	{
		List.bBuilt = true;
		List.Voices.Empty();
		NorvaSettingsCoreUI::ForEachWindowsVoiceToken([&List](const FPlatformSpeechVoiceToken& Token) {
			const FString Name = TokenShortName(Token.Id);
			FNorvaSettingsCoreUINarrationVoice Voice;
			Voice.Id = FString(WindowsPrefix) + Name;
			// A voice without a description is shown by its short token name.
			Voice.Name = FText::FromString(Token.Description.IsSet() ? Token.Description.GetValue() : Name);
			Voice.Culture = ReadTokenCulture(Token);
			List.Voices.Add(Voice);
			return true;
		});
	}
	return List.Voices;
}

void FNorvaSettingsCoreUIWindowsVoice::ForgetVoiceList()
{
	// Read before the list is replaced, as a new list starts at 0. Counting on from the old value,
	// say 4 to 5, is what lets GetVoices notice that its copy is out of date.
	const uint32 Next = WindowsVoiceList().Generation + 1;
	WindowsVoiceList() = FWindowsVoiceList();
	WindowsVoiceList().Generation = Next;
}

uint32 FNorvaSettingsCoreUIWindowsVoice::GetVoiceListGeneration()
{
	return WindowsVoiceList().Generation;
}

// Turns a token's language, a list of hexadecimal locale numbers split by semicolons, into a
// culture name. Only the first number counts: "409;9" is read as 409, which is 1033 or en-US.
// Missing or malformed text gives an empty culture.
FString FNorvaSettingsCoreUIWindowsVoice::ReadTokenCulture(const FPlatformSpeechVoiceToken& Token)
{
	if (!Token.Language.IsSet())
	{
		return FString();
	}
	FString First = Token.Language.GetValue();
	int32 Semicolon = INDEX_NONE;
	if (First.FindChar(';', Semicolon))
	{
		First = First.Left(Semicolon);
	}
	First = First.TrimStartAndEnd();
	if (First.IsEmpty())
	{
		return FString();
	}
	uint32 Lcid = 0;
	for (const char Character : First)
	{
		const int32 Digit = FChar::IsDigit(Character) ? Character - '0'
			: (Character >= 'a' && Character <= 'f') ? Character - 'a' + 10
			: (Character >= 'A' && Character <= 'F') ? Character - 'A' + 10
			: -1;
		// Above this limit the multiplication by 16 would overflow 32 bits, so longer numbers are
		// refused rather than wrapped.
		if (Digit < 0 || Lcid > 0x0FFFFFFFu)
		{
			return FString();
		}
		// For "409" the value goes 4, then 4 * 16 + 0 = 64, then 64 * 16 + 9 = 1033.
		Lcid = Lcid * 16 + uint32(Digit);
	}
	return PlatformLocale::LCIDToLocaleName(Lcid);
}

// Chooses a token in three steps: the preferred voice if it is installed, then the first voice of
// the exact culture, then the first of the same language. Empty means none matched.
FString FNorvaSettingsCoreUIWindowsVoice::ResolveVoiceId(const FString& PreferredVoiceId, const FString& Culture)
{
	const TArray<FNorvaSettingsCoreUINarrationVoice>& Voices = ListVoices();
	if (!PreferredVoiceId.IsEmpty())
	{
		for (const FNorvaSettingsCoreUINarrationVoice& Voice : Voices)
		{
			if (Voice.Id.Equals(PreferredVoiceId, ESearchCase::IgnoreCase))
			{
				// Cuts off "Windows:", as the result is a token's short name and no longer a voice
				// id.
				return PreferredVoiceId.Mid(WindowsPrefixLength);
			}
		}
	}
	if (Culture.IsEmpty())
	{
		return FString();
	}
	for (const FNorvaSettingsCoreUINarrationVoice& Voice : Voices)
	{
		if (Voice.Culture.Equals(Culture, ESearchCase::IgnoreCase))
		{
			return Voice.Id.Mid(WindowsPrefixLength);
		}
	}
	// With "en-GB" wanted and only an "en-US" voice present, both shorten to "en" and that voice
	// is taken.
	const FString Language = LanguageOf(Culture);
	for (const FNorvaSettingsCoreUINarrationVoice& Voice : Voices)
	{
		// Voices whose culture could not be read are passed over here.
		if (!Voice.Culture.IsEmpty() && LanguageOf(Voice.Culture).Equals(Language, ESearchCase::IgnoreCase))
		{
			return Voice.Id.Mid(WindowsPrefixLength);
		}
	}
	return FString();
}

// Maps a speed factor to whole steps from -10 to 10 on a logarithmic scale, so that 3 times and a
// third of the speed lie equally far from normal. Rate 1 gives 0; rate 2 gives 10 log3(2), about
// 6.3, so 6; rate 0.5 gives -6.
int32 FNorvaSettingsCoreUIWindowsVoice::ToPlatformRate(float Rate)
{
	const double Clamped = FMath::Clamp(double(Rate), 1.0 / 3.0, 3.0);
	const double Steps = FMath::LogX(3.0, Clamped) * 10.0;
	// Halves go up; the small allowance keeps 10 log3(3) = 10 from landing just below.
	return FMath::Clamp(FMath::FloorToInt(Steps + 0.5 + 1e-9), -10, 10);
}

bool FNorvaSettingsCoreUIWindowsVoice::IsAvailable() const
{
	// Asked once per voice object and then remembered, because IsAvailable is called for each
	// choice of voice and each line.
	if (!CachedAvailability.IsSet())
	{
		CachedAvailability = ListVoices().Num() > 0;
	}
	return CachedAvailability.GetValue();
}

void FNorvaSettingsCoreUIWindowsVoice::AppendVoices(TArray<FNorvaSettingsCoreUINarrationVoice>& OutVoices) const
{
	for (const FNorvaSettingsCoreUINarrationVoice& Voice : ListVoices())
	{
		OutVoices.Add(Voice);
	}
}

TOptional<bool> FNorvaSettingsCoreUIWindowsVoice::IsSpeaking() const
{
	// Synthesis counts as speaking. Otherwise the pause before the audio starts would look like
	// silence, and the next queued line would replace this one.
	return bSynthesizing || FPlatformTime::Seconds() < PlayingUntil;
}

// Returns before anything is heard: the line is synthesized on a pool thread and comes back to the
// game thread through PlaySynthesized. True means it was accepted.
bool FNorvaSettingsCoreUIWindowsVoice::Speak(const FNorvaSettingsCoreUINarrationLine& Line, const FNorvaSettingsCoreUIVoiceSettings& Settings)
{
	if (!IsAvailable())
	{
		return false;
	}
	Stop();
	// Gives this line a number of its own. With the counter at 4, Stop makes it 5 and this line
	// gets 6, so any older task sees a mismatch and gives up.
	const int32 Utterance = ++*Generation;
	// Has to follow Stop, which clears the flag.
	bSynthesizing = true;
	const FString Token = ResolveVoiceId(Settings.VoiceId, Line.Culture);
	const int32 PlatformRate = ToPlatformRate(Settings.Rate);
	const FString Text = Line.Text.ToString();
	const float Volume = Settings.Volume;
	FNorvaSettingsCoreUIWindowsVoice* Self = this;
	TSharedPtr<std::atomic<int32>> Counter = Generation;
	// The task captures copies of text, token, rate and volume, since Line and Settings may be
	// gone when it runs. Self is only carried along and not used on the pool thread.
	GThreadPool->AddTask([Self, Counter, Utterance, Text, Token, PlatformRate, Volume] {
		FSynthesisResult Result;
		Result.Voice = Self;
		Result.Generation = Utterance;
		Result.Volume = Volume;
		Result.Counter = Counter;
		{
			// Held for the synthesis alone and released before the result is handed over.
			FScopeLock Turn(&SynthesisTurn());
			if (Counter->load() != Utterance)
			{
				// Its result would be dropped on the game thread anyway.
				return;
			}
			// A newer line, a stop or the voice's end while the line is made: the rest would never play.
			IPlatformSpeech::Get().SynthesizeUnlessStopped(Text, Token, PlatformRate, Result.SampleRate, Result.Pcm,
				[&Counter, Utterance] { return Counter->load() != Utterance; });
		}
		// Sound objects are created and played on the game thread. The counter is also moved on
		// there, so it cannot change between the check and the call.
		AsyncTask(ENamedThreads::GameThread, [Result] {
			// A newer line, a stop or the voice's end moved the counter on: this result is stale.
			if (Result.Counter->load() == Result.Generation)
			{
				Result.Voice->PlaySynthesized(Result.Pcm, Result.SampleRate, Result.Volume);
			}
		});
	});
	return true;
}

// Cancels both stages: the new count makes a synthesis under way stale, and the component is
// stopped if audio already plays. It may be called when nothing is playing.
void FNorvaSettingsCoreUIWindowsVoice::Stop()
{
	++*Generation;
	bSynthesizing = false;
	PlayingUntil = 0.0;
	if (UAudioComponent* Component = AudioComponent.Get())
	{
		Component->Stop();
	}
	AudioComponent.Reset();
	// Comes after the component was stopped, so the sound is not let go while it still plays.
	ReleaseSound();
}

// Pairs with AddToRoot in PlaySynthesized. Once off the root, the wave can be garbage collected.
void FNorvaSettingsCoreUIWindowsVoice::ReleaseSound()
{
	if (Sound)
	{
		Sound->RemoveFromRoot();
		Sound = nullptr;
	}
}

void FNorvaSettingsCoreUIWindowsVoice::PlaySynthesized(const TArray<uint8>& Pcm, int32 InSampleRate, float Volume)
{
	// Cleared before the early return below, or a failed synthesis would leave the voice speaking
	// forever and block the queue.
	bSynthesizing = false;
	UGameInstance* Instance = GameInstance.Get();
	UWorld* World = Instance ? Instance->GetWorld() : nullptr;
	if (Pcm.Num() == 0 || InSampleRate <= 0 || !World)
	{
		return;
	}
	USoundWaveProcedural* Wave = NewObject<USoundWaveProcedural>(GetTransientPackage(), USoundWaveProcedural::StaticClass());
	Wave->SetSampleRate(InSampleRate);
	Wave->NumChannels = 1;
	Wave->bLooping = false;
	Wave->SoundGroup = SOUNDGROUP_Voice;
	// The audio is 16-bit mono, so two bytes make a sample: 44100 bytes at 22050 Hz are 22050
	// samples, or one second.
	const float Duration = float(Pcm.Num() / 2) / float(InSampleRate);
	Wave->Duration = Duration;
	Wave->QueueAudio(Pcm.GetData(), Pcm.Num());
	// This class is no UObject that could keep the wave alive, so the root set does until
	// ReleaseSound.
	Wave->AddToRoot();
	ReleaseSound();
	Sound = Wave;

	// A 2D sound that outlives level changes and goes when done.
	if (UAudioComponent* Component = FAudioDevice::CreateComponent(Wave, World))
	{
		Component->SetVolumeMultiplier(Volume);
		Component->PitchMultiplier = 1.0f;
		Component->bAllowSpatialization = false;
		Component->bIsUISound = true;
		// The component destroys itself when it is done, which is why Stop asks AudioComponent for
		// it again and tests the result.
		Component->bAutoDestroy = true;
		Component->Play(0.0f);
		AudioComponent = Component;
	}
	// IsSpeaking goes by this time and does not ask the component.
	PlayingUntil = FPlatformTime::Seconds() + Duration;
}

// Engine text-to-speech ---------------------------------------------------------------------

const TCHAR* const FNorvaSettingsCoreUIEngineVoice::SubsystemClassPath = TEXT("/Script/TextToSpeech.TextToSpeechEngineSubsystem");
// The one channel used for narration; each channel call below passes this name.
const TCHAR* const FNorvaSettingsCoreUIEngineVoice::ChannelId = TEXT("NorvaSettingsCoreNarration");

namespace
{
enum class EParameterKind : uint8
{
	Name,
	Float,
	String,
};

// One plugin function as the engine voice expects it: its inputs in order, and whether it must
// return a boolean.
struct FChannelFunction
{
	const TCHAR* Name;
	TArray<EParameterKind> Parameters;
	bool bBoolResult;
};

// A function called through CallChannelFunction should have its row here, as only listed functions
// are checked beforehand.
const TArray<FChannelFunction>& ChannelFunctions()
{
	static const TArray<FChannelFunction> Functions = {
		{TEXT("DoesChannelExist"), {EParameterKind::Name}, true},
		{TEXT("AddDefaultChannel"), {EParameterKind::Name}, false},
		{TEXT("ActivateChannel"), {EParameterKind::Name}, false},
		{TEXT("SetRateOnChannel"), {EParameterKind::Name, EParameterKind::Float}, false},
		{TEXT("SetVolumeOnChannel"), {EParameterKind::Name, EParameterKind::Float}, false},
		{TEXT("SpeakOnChannel"), {EParameterKind::Name, EParameterKind::String}, false},
		{TEXT("StopSpeakingOnChannel"), {EParameterKind::Name}, false},
		{TEXT("IsSpeakingOnChannel"), {EParameterKind::Name}, true},
	};
	return Functions;
}

bool IsKind(const FProperty* Property, EParameterKind Kind)
{
	switch (Kind)
	{
	case EParameterKind::Name: return CastField<FNameProperty>(Property) != nullptr;
	case EParameterKind::Float: return CastField<FFloatProperty>(Property) != nullptr;
	default: return CastField<FStrProperty>(Property) != nullptr;
	}
}

/** The function takes exactly the parameters the engine voice passes, and the queries answer a boolean. */
bool HasExpectedSignature(const UFunction* Function, const FChannelFunction& Expected)
{
	if (!Function)
	{
		return false;
	}
	// Counts the inputs matched so far. The return value appears among the parameters too and is
	// skipped.
	int32 Index = 0;
	for (const FProperty* Parameter : Function->GetParameters())
	{
		if (Parameter->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			continue;
		}
		// One input too many, an output parameter or another type means the values could not be
		// passed as planned.
		if (Index >= Expected.Parameters.Num() || Parameter->HasAnyPropertyFlags(CPF_OutParm) || !IsKind(Parameter, Expected.Parameters[Index]))
		{
			return false;
		}
		++Index;
	}
	// The count also catches missing parameters. A return value matters only for the two queries.
	return Index == Expected.Parameters.Num() && (!Expected.bBoolResult || CastField<FBoolProperty>(Function->GetReturnProperty()));
}

/** Channel names into the name parameters and the values, in order, into the others. */
bool CallChannelFunction(UObject* Subsystem, const TCHAR* Function, float FloatValue = 0.0f, const FString& StringValue = FString(),
	TOptional<bool>* OutResult = nullptr)
{
	return NorvaSettingsCoreUI::CallFunctionByName(
		Subsystem, FName(Function),
		[&](const UFunction& Called, uint8* Parameters) {
			// Values are placed by type and not by name, which works because no listed function
			// takes two parameters of one type.
			for (FProperty* Parameter : Called.GetParameters())
			{
				if (Parameter->HasAnyPropertyFlags(CPF_ReturnParm))
				{
					continue;
				}
				if (const FNameProperty* NameParameter = CastField<FNameProperty>(Parameter))
				{
					NameParameter->SetPropertyValue_InContainer(Parameters, FName(FNorvaSettingsCoreUIEngineVoice::ChannelId));
				}
				else if (const FFloatProperty* FloatParameter = CastField<FFloatProperty>(Parameter))
				{
					FloatParameter->SetPropertyValue_InContainer(Parameters, FloatValue);
				}
				else if (const FStrProperty* StringParameter = CastField<FStrProperty>(Parameter))
				{
					StringParameter->SetPropertyValue_InContainer(Parameters, StringValue);
				}
			}
		},
		[OutResult](const UFunction& Called, const uint8* Parameters) {
			if (OutResult)
			{
				*OutResult = NorvaSettingsCoreUI::ReadBoolResult(Called, Parameters);
			}
		});
}

// False stands for a plain "no" as well as for a call that failed or gave no boolean.
bool AskChannel(UObject* Subsystem, const TCHAR* Function)
{
	TOptional<bool> Answer;
	return CallChannelFunction(Subsystem, Function, 0.0f, FString(), &Answer) && Answer.IsSet() && Answer.GetValue();
}
} // namespace

// Returns the plugin's subsystem only if all functions in the table are there with the expected
// parameters; otherwise null, so callers can treat it as no voice at all.
UObject* NorvaSettingsCoreUI::FindTextToSpeechSubsystem()
{
	// Finds the class only if it is already loaded. Without the plugin this is null, and the voice
	// is unavailable without a report.
	UClass* Class = FindObject<UClass>(nullptr, FNorvaSettingsCoreUIEngineVoice::SubsystemClassPath);
	if (!Class || !GEngine || !Class->IsChildOf(UEngineSubsystem::StaticClass()))
	{
		return nullptr;
	}
	// Collected in full, so that one report can name every function that does not fit.
	TArray<FString> Missing;
	for (const FChannelFunction& Expected : ChannelFunctions())
	{
		if (!HasExpectedSignature(Class->FindFunctionByName(FName(Expected.Name)), Expected))
		{
			Missing.Add(Expected.Name);
		}
	}
	if (Missing.Num() > 0)
	{
		NorvaSettingsCore::ReportSetupProblem(Class, EMessageSeverity::Warning,
			FText::Format(LOCTEXT("SpeechMissing", "The engine's Text To Speech plugin lacks {0}, so menu narration does not use it."),
				FText::FromString(FString::Join(Missing, TEXT(", ")))),
			LOCTEXT("SpeechMissingFix", "Update Norva to the version made for this engine, or pick another narration voice."));
		return nullptr;
	}
	return GEngine->GetEngineSubsystemBase(Class);
}

FText FNorvaSettingsCoreUIEngineVoice::GetDisplayName() const
{
	return LOCTEXT("BuiltInVoice", "Built-in Voice");
}

bool FNorvaSettingsCoreUIEngineVoice::IsAvailable() const
{
	return NorvaSettingsCoreUI::FindTextToSpeechSubsystem() != nullptr;
}

// Maps the speed factor to the channel's 0 to 1: 0.5 gives 0, 1 gives 0.5 * 0.4 = 0.2, and 3 gives
// 2.5 * 0.4 = 1. Rates outside that range are clamped.
float FNorvaSettingsCoreUIEngineVoice::ToChannelRate(float Rate)
{
	return FMath::Clamp((Rate - 0.5f) * 0.4f, 0.0f, 1.0f);
}

bool FNorvaSettingsCoreUIEngineVoice::Speak(const FNorvaSettingsCoreUINarrationLine& Line, const FNorvaSettingsCoreUIVoiceSettings& Settings)
{
	UObject* Subsystem = NorvaSettingsCoreUI::FindTextToSpeechSubsystem();
	if (!Subsystem)
	{
		return false;
	}
	// The channel is made and activated on first use; later lines find it and reuse it.
	if (!AskChannel(Subsystem, TEXT("DoesChannelExist")))
	{
		CallChannelFunction(Subsystem, TEXT("AddDefaultChannel"));
		CallChannelFunction(Subsystem, TEXT("ActivateChannel"));
	}
	// Rate and volume are sent before the text, so that they are in place when the line starts.
	CallChannelFunction(Subsystem, TEXT("SetRateOnChannel"), ToChannelRate(Settings.Rate));
	CallChannelFunction(Subsystem, TEXT("SetVolumeOnChannel"), FMath::Clamp(Settings.Volume, 0.0f, 1.0f));
	return CallChannelFunction(Subsystem, TEXT("SpeakOnChannel"), 0.0f, Line.Text.ToString());
}

void FNorvaSettingsCoreUIEngineVoice::Stop()
{
	if (UObject* Subsystem = NorvaSettingsCoreUI::FindTextToSpeechSubsystem())
	{
		CallChannelFunction(Subsystem, TEXT("StopSpeakingOnChannel"));
	}
}

TOptional<bool> FNorvaSettingsCoreUIEngineVoice::IsSpeaking() const
{
	UObject* Subsystem = NorvaSettingsCoreUI::FindTextToSpeechSubsystem();
	// The optional is always set, so an unavailable plugin reads as "not speaking" and the state's
	// time estimate is not used.
	return Subsystem && AskChannel(Subsystem, TEXT("IsSpeakingOnChannel"));
}

void FNorvaSettingsCoreUIEngineVoice::AppendVoices(TArray<FNorvaSettingsCoreUINarrationVoice>& OutVoices) const
{
	FNorvaSettingsCoreUINarrationVoice Voice;
	Voice.Id = TEXT("Engine");
	Voice.Name = GetDisplayName();
	Voice.Culture = TEXT("en");
	OutVoices.Add(Voice);
}

// Game voice --------------------------------------------------------------------------------

FText FNorvaSettingsCoreUIGameVoice::GetDisplayName() const
{
	return Provider ? Provider->GetVoiceName() : FText::GetEmpty();
}

bool FNorvaSettingsCoreUIGameVoice::IsAvailable() const
{
	return Provider && Provider->IsAvailable();
}

bool FNorvaSettingsCoreUIGameVoice::HasRate() const
{
	return Provider && Provider->bHasRate;
}

bool FNorvaSettingsCoreUIGameVoice::HasVolume() const
{
	return Provider && Provider->bHasVolume;
}

bool FNorvaSettingsCoreUIGameVoice::Speak(const FNorvaSettingsCoreUINarrationLine& Line, const FNorvaSettingsCoreUIVoiceSettings& Settings)
{
	// Also covers a missing provider, so the call below can rely on it.
	if (!IsAvailable())
	{
		return false;
	}
	// Rate and volume are passed even if the provider declares that it has neither.
	Provider->Speak(Line.Text, Line.Culture, Settings.Rate, Settings.Volume);
	return true;
}

void FNorvaSettingsCoreUIGameVoice::Stop()
{
	if (Provider)
	{
		Provider->Stop();
	}
}

TOptional<bool> FNorvaSettingsCoreUIGameVoice::IsSpeaking() const
{
	return Provider && Provider->IsSpeaking();
}

void FNorvaSettingsCoreUIGameVoice::AppendVoices(TArray<FNorvaSettingsCoreUINarrationVoice>& OutVoices) const
{
	FNorvaSettingsCoreUINarrationVoice Voice;
	Voice.Id = TEXT("Game");
	Voice.Name = GetDisplayName();
	// Read from the provider on each call, so a change it makes shows in the next list.
	Voice.bHasRate = HasRate();
	Voice.bHasVolume = HasVolume();
	OutVoices.Add(Voice);
}

#undef LOCTEXT_NAMESPACE
