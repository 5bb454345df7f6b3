// The voices behind narration: the Windows voices (token list, culture
// choice, rate, stale syntheses never played, real speech through the
// machine's voices), the engine's text-to-speech plug-in reached by
// reflection, and the game's own voice.

#include "Narration/NarrationTestSupport.h"

#include "Algo/AnyOf.h"
#include "Algo/Count.h"
#include "AudioDevice.h"
#include "Engine/World.h"
#include "HAL/PlatformFileManager.h"
#include "HAL/PlatformProcess.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "TextToSpeechStandIn.h"
#include "UObject/Package.h"
namespace
{
using namespace NarrationTesting;
using EClass = ENorvaSettingsCoreUINarrationClass;

// Fixture for the voice tests. It scripts three Windows voices before an engine starts, and judges
// what was really heard by recording the audio device's output and reducing it to peak levels. The
// scripted seam fills a line with one constant level, so a peak tells which line played. Device()
// needs a running engine, so StartEngine comes first.
class FNarrationVoiceTest : public FNarrationEngineTest
{
protected:
	void SetUp() override
	{
		FNarrationEngineTest::SetUp();
		// Languages are hexadecimal Windows language ids: 407 is listed as de-DE, 409 as en-US.
		// Where a token holds several, as Hortense does, the first decides the culture, here 40C
		// for fr-FR.
		Speech.AddToken("Hedda", "German", FString("407"));
		Speech.AddToken("Hortense", "French", FString("40C;409"));
		Speech.AddToken("Zira", "US English", FString("409"));
	}

	FAudioDevice& Device() const { return *Loop.GetWorld()->GetAudioDevice().GetAudioDevice(); }

	/** Frames until Done or Seconds of test time; syntheses run meanwhile on the pool in real time. */
	void RunUntil(const TFunction<bool()>& Done, double Seconds = 10.0)
	{
		// Done is asked before each frame, so a condition already true runs none. A Done that
		// always answers false simply lets the time pass, about four frames for 0.2 s.
		for (double Waited = 0.0; Waited < Seconds && !Done(); Waited += 0.05)
		{
			// The wait is bounded because a held synthesis keeps the pool busy until Release;
			// waiting for full idleness here would hang the tests that hold a line.
			GThreadPool->WaitForIdle(0.05);
			Loop.RunFrames(1, 0.05);
		}
	}

	/** The peak level of each 0.05 s of the recorded output. */
	TArray<int32> RecordedLevels()
	{
		const FString File = FPaths::ProjectSavedDir() + "Narration.wav";
		EXPECT_TRUE(Device().StopRecordingOutput(File));
		TArray<uint8> Bytes;
		EXPECT_TRUE(FFileHelper::LoadFileToArray(Bytes, *File));
		TArray<int32> Levels;
		// Bytes in 0.05 s of 48 kHz stereo 16-bit sound: 48000 / 20 = 2400 frames, times 2
		// channels, times 2 bytes, gives 9600. Reading starts at 44 to skip the WAV header.
		const int32 Window = 48000 / 20 * 2 * 2;
		for (int32 Start = 44; Start + 1 < Bytes.Num(); Start += Window)
		{
			int32 Peak = 0;
			// Both bytes of a sample must lie inside the window and the file, so a short last
			// window is still measured and an odd trailing byte is ignored.
			for (int32 Index = Start; Index + 1 < FMath::Min(Start + Window, Bytes.Num()); Index += 2)
			{
				// Joins two little-endian bytes and restores the sign through int16: 0x18 and 0xFC
				// make 0xFC18, which is -1000 and counts as 1000. Widening to int32 before Abs
				// keeps -32768 from overflowing.
				Peak = FMath::Max(Peak, FMath::Abs(int32(int16(uint16(Bytes[Index]) | uint16(Bytes[Index + 1]) << 8))));
			}
			Levels.Add(Peak);
		}
		return Levels;
	}
};
} // namespace

TEST_F(FNarrationVoiceTest, WindowsVoicesAreListedWithCulturesAndPickedByPreferenceCultureOrLanguage)
{
	// Two odd tokens that must still be listed. An unreadable language gives an empty culture, and
	// an explicitly empty description stays an empty name, while a token with no description set
	// is named after its id.
	Speech.AddToken("Broken", "", FString("zz"));
	FPlatformSpeechVoiceToken Nameless;
	Nameless.Id = "Plain";
	Speech.Tokens.Add(Nameless);
	TArray<FString> Listed;
	for (const FNorvaSettingsCoreUINarrationVoice& Voice : FNorvaSettingsCoreUIWindowsVoice::ListVoices())
	{
		Listed.Add(Voice.Id + "|" + Voice.Name.ToString() + "|" + Voice.Culture);
	}
	EXPECT_EQ(Listed, (TArray<FString>{"Windows:Hedda|German|de-DE", "Windows:Hortense|French|fr-FR", "Windows:Zira|US English|en-US",
						  "Windows:Broken||", "Windows:Plain|Plain|"}));

	// A preferred voice wins over the culture and is matched whatever its case. If it is gone, the
	// culture decides, then the language alone: de-AT finds the de-DE voice. An empty culture must
	// not match the listed voices whose culture is empty too, so the last case resolves to
	// nothing.
	const struct
	{
		const char* Preferred;
		const char* Culture;
		const char* Token;
	} Cases[] = {
		{"Windows:zira", "de-DE", "zira"},
		{"Windows:Gone", "de-AT", "Hedda"},
		{"", "fr-CA", "Hortense"},
		{"", "en-us", "Zira"},
		{"", "it-IT", ""},
		{"", "", ""},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(FNorvaSettingsCoreUIWindowsVoice::ResolveVoiceId(Case.Preferred, Case.Culture), Case.Token) << Case.Preferred << " " << Case.Culture;
	}

	// The expected values fit 10 * log3(rate), rounded and limited to -10..10: a rate of 2 gives
	// 6.31, so 6, and 3 gives exactly 10. Slowing mirrors speeding up, so 0.5 gives -6.
	const struct
	{
		float Rate;
		int32 Expected;
	} Rates[] = {{1.0f, 0}, {2.0f, 6}, {3.0f, 10}, {0.5f, -6}, {1.0f / 3.0f, -10}, {0.1f, -10}, {9.0f, 10}};
	for (const auto& Case : Rates)
	{
		EXPECT_EQ(FNorvaSettingsCoreUIWindowsVoice::ToPlatformRate(Case.Rate), Case.Expected) << Case.Rate;
	}
}

TEST_F(FNarrationVoiceTest, OfTwoQuickLinesOnlyTheSecondIsHeardAndAStopSilencesASynthesisInFlight)
{
	SetPreference(TEXT("norva.ui.narration"), TEXT("1"));
	SetPreference(TEXT("norva.ui.narration.voice"), TEXT("Windows:Zira"));
	SetPreference(TEXT("norva.ui.narration.volume"), TEXT("0.5"));
	UNorvaSettingsCoreUINarrationSubsystem* Subsystem = StartEngine();
	ASSERT_EQ(Subsystem->GetActiveVoice()->GetId(), FName("Windows"));
	EXPECT_EQ(Subsystem->GetVoiceInUse().ToString(), "US English");
	Device().StartRecordingOutput();

	// The first synthesis is held while the second line comes: its late result is dropped.
	Speech.Hold();
	// At half volume this line would peak near 4000 and the next one at 1000, so the limit of 1100
	// below separates them clearly.
	Subsystem->Speak(FText::FromString(FString("held level:8000")), EClass::Interrupt, 0);
	Subsystem->Speak(FText::FromString(FString("quick level:2000")), EClass::Interrupt, 0);
	RunUntil([] { return false; }, 0.2);
	Speech.Release();
	RunUntil([&] { return !Subsystem->IsSpeaking(); });
	// Keeps recording after speech has ended, so that a late result from the held line would show
	// up in the file if it were played.
	RunUntil([] { return false; }, 0.5);
	const TArray<int32> Levels = RecordedLevels();
	EXPECT_TRUE(Levels.Contains(1000)) << "the second line at half volume";
	EXPECT_FALSE(Algo::AnyOf(Levels, [](int32 Level) { return Level > 1100; })) << "the held line never plays";
	const TArray<FScriptedSpeech::FCall> Calls = Speech.GetCalls();
	ASSERT_FALSE(Calls.IsEmpty());
	// Only the last call is checked, because the pool may or may not have begun the held line
	// before the second one replaced it.
	EXPECT_EQ(Calls.Last().Text, "quick level:2000");
	EXPECT_EQ(Calls.Last().Token, "Zira");
	EXPECT_EQ(Calls.Last().Rate, 0);

	// Stopped while synthesising: nothing plays, and the voice stops counting as speaking.
	Device().StartRecordingOutput();
	Speech.Hold();
	Subsystem->Speak(FText::FromString(FString("held level:4000")), EClass::Interrupt, 0);
	// A line counts as speaking from the moment it is asked for, even though no sound exists yet
	// while its synthesis is held.
	EXPECT_TRUE(Subsystem->IsSpeaking());
	Subsystem->StopNarration();
	EXPECT_FALSE(Subsystem->IsSpeaking());
	Speech.Release();
	// The released synthesis now finishes with nobody wanting it; these frames give its result the
	// chance to reach the game thread and be heard.
	RunUntil([] { return false; }, 0.5);
	EXPECT_FALSE(Algo::AnyOf(RecordedLevels(), [](int32 Level) { return Level > 0; }));
}

TEST_F(FNarrationVoiceTest, LinesOverwrittenWhileTheyWaitedAreNeverSynthesisedAndTheOneInFlightIsStopped)
{
	SetPreference(TEXT("norva.ui.narration"), TEXT("1"));
	SetPreference(TEXT("norva.ui.narration.voice"), TEXT("Windows:Zira"));
	UNorvaSettingsCoreUINarrationSubsystem* Subsystem = StartEngine();
	Speech.Hold();
	Subsystem->Speak(FText::FromString(FString("held level:8000")), EClass::Interrupt, 0);
	// The first line is being synthesised (and held) before the others come.
	for (int32 Waited = 0; Waited < 200 && Speech.GetCalls().IsEmpty(); ++Waited)
	{
		FPlatformProcess::Sleep(0.01f);
	}
	// Without this the first line might still be waiting when the others arrive, and would then be
	// skipped like them instead of being the one in flight.
	ASSERT_EQ(Speech.GetCalls().Num(), 1);
	for (int32 Line = 0; Line < 9; ++Line)
	{
		// These texts do not begin with "held", so the seam would not block them; any that reached
		// it would be recorded in GetCalls and fail the comparison below.
		Subsystem->Speak(FText::FromString(FString::Printf(TEXT("stale %d level:3000"), Line)), EClass::Interrupt, 0);
	}
	Subsystem->Speak(FText::FromString(FString("newest level:2000")), EClass::Interrupt, 0);
	// Give every waiting task time to reach the speech interface.
	FPlatformProcess::Sleep(0.2f);
	Speech.Release();
	RunUntil([&] { return !Subsystem->IsSpeaking(); });
	// The pool must be idle before the lists are read, since the stop is recorded on the worker
	// after the held synthesis returns. An unbounded wait is fine here because Release has already
	// been called.
	GThreadPool->WaitForIdle();
	TArray<FString> Texts;
	for (const FScriptedSpeech::FCall& Call : Speech.GetCalls())
	{
		Texts.Add(Call.Text);
	}
	EXPECT_EQ(Texts, (TArray<FString>{"held level:8000", "newest level:2000"})) << "the one in flight, then only the newest";
	EXPECT_EQ(Speech.GetStopped(), TArray<FString>{"held level:8000"}) << "the one in flight is told to stop being made";
}

TEST_F(FNarrationVoiceTest, ASynthesisFinishingAfterItsVoiceIsGoneIsDropped)
{
	SetPreference(TEXT("norva.ui.narration"), TEXT("1"));
	SetPreference(TEXT("norva.ui.narration.voice"), TEXT("Windows"));
	UNorvaSettingsCoreUINarrationSubsystem* Subsystem = StartEngine();
	Speech.Hold();
	Subsystem->Speak(FText::FromString(FString("held until the game is gone")), EClass::Interrupt, 0);
	// The engine has to shut down while the synthesis is still held, as Release comes only
	// afterwards; a shutdown that waited for the synthesis would never return.
	Loop.Exit();
	Speech.Release();
	GThreadPool->WaitForIdle();
	// The result reaches the game thread after the voice was destroyed.
	StartEngine();
	RunUntil([] { return false; }, 0.2);
	EXPECT_EQ(Device().GetNumActiveSounds(), 0);
}

TEST_F(FNarrationVoiceTest, TheMachinesVoicesReallySpeakALine)
{
	// Takes the scripted seam away so the machine's own speech is used. The voice list is
	// remembered between calls, so it has to be forgotten as well or scripted voices could remain
	// in it.
	IPlatformSpeech::SetOverride(nullptr);
	FNorvaSettingsCoreUIWindowsVoice::ForgetVoiceList();
	const TArray<FNorvaSettingsCoreUINarrationVoice>& Voices = FNorvaSettingsCoreUIWindowsVoice::ListVoices();
	ASSERT_GT(Voices.Num(), 0) << "espeak-ng-data is missing";
	EXPECT_TRUE(Algo::AnyOf(Voices, [](const FNorvaSettingsCoreUINarrationVoice& Voice) { return Voice.Culture == "en-US"; }));

	SetPreference(TEXT("norva.ui.narration"), TEXT("1"));
	SetPreference(TEXT("norva.ui.narration.voice"), TEXT("Windows"));
	UNorvaSettingsCoreUINarrationSubsystem* Subsystem = StartEngine();
	Device().StartRecordingOutput();
	Subsystem->Speak(FText::FromString(FString("Volume, slider, fifty.")), EClass::Interrupt, 0);
	RunUntil([&] { return !Subsystem->IsSpeaking(); }, 30.0);
	const TArray<int32> Levels = RecordedLevels();
	const int32 Loud = Algo::CountIf(Levels, [](int32 Level) { return Level > 1000; });
	// About a second and a half of speech at the normal rate.
	EXPECT_GT(Loud, 10);
	// Each level covers 0.05 s, so more than 10 loud ones means over half a second of audible
	// speech, and fewer than 100 in total means the recording stayed under five seconds.
	EXPECT_LT(Levels.Num(), 100);
}

TEST_F(FNarrationVoiceTest, TheEnginePluginIsCalledByNameOnItsOwnChannel)
{
	FScopedPluginMount Plugin(NorvaTextToSpeechStandIn::PluginName);
	ASSERT_TRUE(Plugin.IsMounted());
	Speech.Tokens.Empty();
	SetPreference(TEXT("norva.ui.narration"), TEXT("1"));
	SetPreference(TEXT("norva.ui.narration.voice"), TEXT("Engine"));
	SetPreference(TEXT("norva.ui.narration.rate"), TEXT("3"));
	UNorvaSettingsCoreUINarrationSubsystem* Subsystem = StartEngine();
	ASSERT_EQ(Subsystem->GetActiveVoice()->GetId(), FName("Engine"));
	// Clears whatever was called while the engine started, so the list compared below begins with
	// the first line.
	NorvaTextToSpeechStandIn::ResetCalls();
	Subsystem->Speak(FText::FromString(FString("First line")), EClass::Interrupt, 0);
	// The rate is read again for each line: 3 reaches the channel as 1.00, and after this change 1
	// reaches it as 0.20. Both fit (rate - 0.5) / 2.5, which also gives 0 for 0.5.
	SetPreference(TEXT("norva.ui.narration.rate"), TEXT("1"));
	Subsystem->Speak(FText::FromString(FString("Second line")), EClass::Interrupt, 0);
	Subsystem->StopNarration();
	// The first line creates the channel; the second cuts the first short.
	const TArray<FString> Expected = {"IsSpeakingOnChannel(NorvaSettingsCoreNarration)", "DoesChannelExist(NorvaSettingsCoreNarration)",
		"AddDefaultChannel(NorvaSettingsCoreNarration)", "ActivateChannel(NorvaSettingsCoreNarration)",
		"SetRateOnChannel(NorvaSettingsCoreNarration, 1.00)", "SetVolumeOnChannel(NorvaSettingsCoreNarration, 1.00)",
		"SpeakOnChannel(NorvaSettingsCoreNarration, First line)", "IsSpeakingOnChannel(NorvaSettingsCoreNarration)",
		"StopSpeakingOnChannel(NorvaSettingsCoreNarration)", "DoesChannelExist(NorvaSettingsCoreNarration)",
		"SetRateOnChannel(NorvaSettingsCoreNarration, 0.20)", "SetVolumeOnChannel(NorvaSettingsCoreNarration, 1.00)",
		"SpeakOnChannel(NorvaSettingsCoreNarration, Second line)", "StopSpeakingOnChannel(NorvaSettingsCoreNarration)"};
	EXPECT_EQ(NorvaTextToSpeechStandIn::GetCalls(), Expected);
	EXPECT_FLOAT_EQ(FNorvaSettingsCoreUIEngineVoice::ToChannelRate(0.5f), 0.0f);
	EXPECT_FLOAT_EQ(FNorvaSettingsCoreUIEngineVoice::ToChannelRate(3.0f), 1.0f);
}

TEST_F(FNarrationVoiceTest, AnEnginePluginWithOtherFunctionsIsRefusedAndReported)
{
	StartEngine();
	UClass* Other = UTestOtherTextToSpeech::StaticClass();
	UObject* Home = Other->GetOuter();
	const FString HomeName = Other->GetName();
	// Moves the test class to the path and name under which the engine's subsystem is looked up,
	// so the lookup finds a class with the wrong functions.
	ASSERT_TRUE(Other->Rename(TEXT("TextToSpeechEngineSubsystem"), CreatePackage("/Script/TextToSpeech")));
	FNorvaSettingsCoreSetupProblemCapture Capture;
	Capture.Begin();
	EXPECT_EQ(NorvaSettingsCoreUI::FindTextToSpeechSubsystem(), nullptr);
	EXPECT_FALSE(FNorvaSettingsCoreUIEngineVoice().IsAvailable());
	Capture.End();
	// Put back before the assertions that can end the test early, because the class outlives this
	// test and would otherwise keep the borrowed name.
	Other->Rename(*HomeName, Home);
	ASSERT_GE(Capture.Problems.Num(), 1);
	EXPECT_EQ(Capture.Problems[0].Severity, EMessageSeverity::Warning);
	// Functions are compared by signature, not just by name: DoesChannelExist returns nothing
	// here, SetVolumeOnChannel takes an integer volume, and IsSpeakingOnChannel is absent.
	EXPECT_EQ(Capture.Problems[0].Message.ToString(),
		"The engine's Text To Speech plugin lacks DoesChannelExist, SetVolumeOnChannel, IsSpeakingOnChannel, so menu narration does not use it.");
	EXPECT_EQ(Capture.Problems[0].Context.Get(), Other);
}

TEST_F(FNarrationVoiceTest, TheGameVoiceSpeaksThroughTheProjectsProvider)
{
	// With no Windows voices and no voice preference set, the project's provider is the one
	// chosen. The class must be set before StartEngine.
	Speech.Tokens.Empty();
	Settings.NarrationProviderClass = UTestNarrationProvider::StaticClass();
	SetPreference(TEXT("norva.ui.narration"), TEXT("1"));
	UNorvaSettingsCoreUINarrationSubsystem* Subsystem = StartEngine();
	ASSERT_EQ(Subsystem->GetActiveVoice()->GetId(), FName("Game"));
	Subsystem->Speak(FText::FromString(FString("Hello from the game")), EClass::Queue, 0);
	const UTestNarrationProvider* Provider = Cast<UTestNarrationProvider>(Subsystem->Provider);
	ASSERT_NE(Provider, nullptr);
	EXPECT_EQ(Provider->Spoken, TArray<FString>{"Hello from the game"});
	EXPECT_EQ(Subsystem->GetVoiceInUse().ToString(), "Studio Voice");
}

TEST_F(FNarrationVoiceTest, AScriptProviderSpeaksInScriptAndAVoiceWithoutRateIsPacedAtNormalSpeed)
{
	Speech.Tokens.Empty();
	Settings.NarrationProviderClass = UTestScriptedNarrationProvider::StaticClass();
	SetPreference(TEXT("norva.ui.narration"), TEXT("1"));
	SetPreference(TEXT("norva.ui.narration.rate"), TEXT("2"));
	UNorvaSettingsCoreUINarrationSubsystem* Subsystem = StartEngine();
	ASSERT_EQ(Subsystem->GetActiveVoice()->GetId(), FName("Game"));
	EXPECT_FALSE(Subsystem->GetVoices()[0].bHasRate);
	Subsystem->Speak(FText::FromString(FString("Twenty-eight characters long")), EClass::Queue, 0);
	// The 28 characters are paced at 14 a second, giving 2.0 s. Had the preferred rate of 2 been
	// counted although this voice ignores it, the result would be 1.0 s and the next line would
	// come too early.
	EXPECT_NEAR(Subsystem->GetState().SpeakingUntil - Clock.Now(), 2.0, 1e-6);
	// The "script: " prefix proves that the script override ran; the inherited native
	// implementation would have stored the bare text.
	EXPECT_EQ(Cast<UTestNarrationProvider>(Subsystem->Provider)->Spoken, TArray<FString>{"script: Twenty-eight characters long"});
}
