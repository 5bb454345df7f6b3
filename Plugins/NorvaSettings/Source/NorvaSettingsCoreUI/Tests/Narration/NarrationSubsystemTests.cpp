// The narration subsystem: the speech queue over time, which voice speaks
// and how it falls back, the engine's screen-reader switch, the input
// pre-processor's registration, the narration gestures and the player
// prefix.

#include "Narration/NarrationTestSupport.h"

#include "Engine/LocalPlayer.h"
#include "InputCoreTypes.h"
#include "Internationalization/Internationalization.h"
#include "Internationalization/TextLocalizationManager.h"
#include "Interfaces/IPluginManager.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "TextToSpeechStandIn.h"

namespace
{
using namespace NarrationTesting;
using EClass = ENorvaSettingsCoreUINarrationClass;

class FNarrationSubsystemTest : public FNarrationEngineTest
{
protected:
	/** A screen stack for every local player: Slate user = controller id, with a screen open when ScreenOpen says. */
	void InstallScreens()
	{
		// The hooks are static on the subsystem, and two of them capture this fixture, so they may
		// be called only while the fixture lives.
		FNorvaSettingsCoreUINarrationScreenHooks Hooks;
		Hooks.GetStackUserIndex = [](const ULocalPlayer& Player) { return TOptional<int32>(Player.GetControllerId()); };
		Hooks.HasTopScreen = [this](const ULocalPlayer&) { return bScreenOpen; };
		Hooks.NarrateFocusFull = [this](ULocalPlayer& Player) { FocusReads.Add(Player.GetControllerId()); };
		UNorvaSettingsCoreUINarrationSubsystem::SetScreenHooks(Hooks);
	}
	// Hands the event straight to the narration processor instead of sending it through Slate, so
	// the result says whether the processor consumed the key. Shift and Control are the left-hand
	// ones.
	static bool PressKey(const FKey& Key, bool bControl = false, bool bShift = false, bool bRepeat = false)
	{
		const FModifierKeysState Modifiers(bShift, false, bControl, false, false, false, false, false, false);
		return Processor()->HandleKeyDownEvent(FSlateApplication::Get(), FKeyEvent(Key, Modifiers, 0, bRepeat, 0, 0));
	}
	/** Whether the narration processor consumes the press (the game viewport takes what it leaves). */
	static bool PressMouse(const FPointerEvent& Event) { return Processor()->HandleMouseButtonDownEvent(FSlateApplication::Get(), Event); }
	// Stops the run when no processor is registered, so narration needs a voice, or a toggle
	// handler must be set, before a key is pressed. IsProcessorRegistered asks the same question
	// without stopping.
	static TSharedPtr<IInputProcessor> Processor()
	{
		TSharedPtr<IInputProcessor> Found = FSlateApplication::Get().FindInputPreProcessorByDebugName("NorvaSettingsCoreUINarrationInput");
		check(Found);
		return Found;
	}
	static bool IsProcessorRegistered() { return FSlateApplication::Get().FindInputPreProcessorByDebugName("NorvaSettingsCoreUINarrationInput") != nullptr; }

	// The hook reads this at each call, so a test can close the screen halfway through.
	bool bScreenOpen = true;
	TArray<int32> FocusReads;
};

/** "Fourteen chars" and its kin: fourteen characters, one second of speech at 14 per second. */
FString Second(const char* Tag) { return FString::Printf("%-13s.", Tag); }
} // namespace

TEST_F(FNarrationSubsystemTest, TheQueueOrdersLinesByClassOverTime)
{
	struct FEvent
	{
		// Seconds from the start of the case. The loop walks the events in order, so the times
		// must not go down.
		double At;
		EClass Class;
		FString Text; // empty: the player presses a key
	};
	struct FHeard
	{
		FString Text;
		double At;
	};
	// 224 characters take 16 s at 14 a second. That outlasts the 15 s a notice may wait.
	const FString Long = FString::Printf("%-223s.", "Long");
	// In the low-line case, Early comes 1.9 s after the key press at 1.5 and is dropped, while
	// Idle comes after 2.05 s and is spoken. Busy and Waiting arrive during speech and are dropped
	// too, as a low line does not wait in the queue. In the first case the interrupt cuts A short
	// at 0.3 and N follows one second later. In the last, N has waited 15.9 s when Long ends.
	const struct
	{
		const char* Name;
		TArray<FEvent> Events;
		TArray<FHeard> Heard;
	} Cases[] = {
		{"an interrupt drops queued lines but keeps notices",
			{{0.0, EClass::Queue, Second("A")}, {0.1, EClass::Queue, Second("Q")}, {0.2, EClass::Notice, Second("N")}, {0.3, EClass::Interrupt, Second("I")}},
			{{Second("A"), 0.0}, {Second("I"), 0.3}, {Second("N"), 1.3}}},
		{"a notice goes behind the leading notices, ahead of queued lines",
			{{0.0, EClass::Queue, Second("A")}, {0.1, EClass::Notice, Second("N1")}, {0.2, EClass::Notice, Second("N2")},
				{0.3, EClass::Queue, Second("Q")}, {0.4, EClass::Notice, Second("N3")}},
			{{Second("A"), 0.0}, {Second("N1"), 1.0}, {Second("N2"), 2.0}, {Second("N3"), 3.0}, {Second("Q"), 4.0}}},
		{"a low line needs quiet and 2 s without input",
			{{0.0, EClass::Low, Second("First")}, {1.5, EClass::Queue, FString()}, {3.4, EClass::Low, Second("Early")},
				{3.55, EClass::Low, Second("Idle")}, {3.65, EClass::Low, Second("Busy")}, {3.7, EClass::Queue, Second("Q")},
				{5.0, EClass::Low, Second("Waiting")}},
			{{Second("First"), 0.0}, {Second("Idle"), 3.55}, {Second("Q"), 4.55}}},
		{"the same text within 0.5 s, in any case, is spoken once",
			{{0.0, EClass::Queue, "Volume"}, {0.3, EClass::Queue, "VOLUME"}, {0.9, EClass::Queue, "volume"}},
			{{"Volume", 0.0}, {"volume", 0.9}}},
		{"a notice waiting more than 15 s is dropped; a queued line is not",
			{{0.0, EClass::Queue, Long}, {0.1, EClass::Notice, Second("N")}, {0.2, EClass::Queue, Second("Q")}},
			{{Long, 0.0}, {Second("Q"), 16.0}}},
	};
	SetScreenReaderActive(true);
	SetPreference(TEXT("norva.ui.narration"), TEXT("1"));
	for (const auto& Case : Cases)
	{
		// A new engine for each case, so no queued line, recent text or time of last input carries
		// over.
		RestartEngine();
		UNorvaSettingsCoreUINarrationSubsystem* Subsystem = Narration();
		ASSERT_TRUE(Subsystem && Subsystem->IsScreenReaderInUse()) << Case.Name;
		// Drops whatever was announced while the engine started, so that Heard holds the case's
		// own lines.
		FSlateApplication::Get().GetAccessibleMessageHandler()->ClearAnnouncementsForTest();
		const double Start = Clock.Now();
		TArray<FHeard> Heard;
		int32 Next = 0;
		// 20 s covers the latest expected line, at 16.0, and leaves time for an unexpected one to
		// show up.
		while (Clock.Now() - Start < 20.0)
		{
			// The clock adds up steps of 0.05, so rounding can leave it a hair below an event's
			// time. Without the small allowance that event would come one frame late.
			while (Next < Case.Events.Num() && Clock.Now() - Start >= Case.Events[Next].At - 1e-6)
			{
				const FEvent& Event = Case.Events[Next++];
				if (Event.Text.IsEmpty())
				{
					Subsystem->MarkUserInput();
				}
				else
				{
					Subsystem->Speak(FText::FromString(Event.Text), Event.Class, 0);
				}
			}
			// Starts at the number already heard, so each announcement is stamped once, in the
			// pass that first sees it.
			for (int32 Index = Heard.Num(); Index < Announcements().Num(); ++Index)
			{
				Heard.Add({Announcements()[Index], Clock.Now() - Start});
			}
			Loop.RunFrames(1, 0.05);
		}
		// Stops here when the counts differ, because the loop below uses one index for both lists.
		ASSERT_EQ(Heard.Num(), Case.Heard.Num()) << Case.Name;
		for (int32 Index = 0; Index < Heard.Num(); ++Index)
		{
			EXPECT_EQ(Heard[Index].Text, Case.Heard[Index].Text) << Case.Name;
			// The queue moves on at the speech ticker's next 0.05 s tick after each estimated end.
			EXPECT_NEAR(Heard[Index].At, Case.Heard[Index].At, 0.21) << Case.Name << ": " << *Heard[Index].Text;
		}
	}
}

TEST_F(FNarrationSubsystemTest, SpeakingIsEstimatedAtFourteenCharactersASecondAtTheVoicesRate)
{
	SetScreenReaderActive(true);
	SetPreference(TEXT("norva.ui.narration"), TEXT("1"));
	// At twice the rate the line would take 1 s. The 2 s checked below show that the rate is left
	// out of the estimate for the screen reader.
	SetPreference(TEXT("norva.ui.narration.rate"), TEXT("2"));
	UNorvaSettingsCoreUINarrationSubsystem* Subsystem = StartEngine();
	// The screen reader does not honour the rate: 28 characters take 2 s.
	Subsystem->Speak(FText::FromString(FString("Twenty-eight characters long")), EClass::Queue, -1);
	// 1.95 s is just short of the estimated end and the next 0.1 s goes past it.
	Clock.Advance(1.95);
	EXPECT_TRUE(Subsystem->IsSpeaking());
	Clock.Advance(0.1);
	EXPECT_FALSE(Subsystem->IsSpeaking());
	EXPECT_EQ(Subsystem->GetState().CurrentLine.Culture, "en");
}

TEST_F(FNarrationSubsystemTest, TheVoiceFollowsThePreferenceAndFallsBackInAFixedOrder)
{
	// Auto tries the screen reader, Windows, the engine plugin and the game's provider, in that
	// order, and a preferred voice that is not there falls back along the same order. VoiceId
	// keeps the wanted voice even when it is not installed: "Windows:Gone" stays as asked while US
	// English speaks. "windows" shows that case does not matter. Without any voice all three
	// columns are empty.
	const struct
	{
		const char* Preference;
		bool bScreenReader;
		bool bWindowsVoices;
		bool bEnginePlugin;
		bool bProvider;
		const char* Voice; // empty: none
		const char* VoiceId;
		const char* VoiceInUse;
	} Cases[] = {
		{"Auto", true, true, true, true, "ScreenReader", "", "Screen Reader"},
		{"Auto", false, true, true, true, "Windows", "", "US English"},
		{"Auto", false, false, true, true, "Engine", "", "Built-in Voice"},
		{"Auto", false, false, false, true, "Game", "", "Studio Voice"},
		{"Game", false, true, false, false, "Windows", "", "US English"},
		{"windows", true, true, false, false, "Windows", "", "US English"},
		{"Windows:Gone", true, true, false, false, "Windows", "Windows:Gone", "US English"},
		{"Windows:Anna", false, true, false, false, "Windows", "Windows:Anna", "Anna"},
		{"Engine", true, true, false, false, "ScreenReader", "", "Screen Reader"},
		{"Nobody", false, false, false, false, "", "", ""},
	};
	SetPreference(TEXT("norva.ui.narration"), TEXT("1"));
	for (const auto& Case : Cases)
	{
		const FString Row = FString::Printf("%s %d%d%d%d", Case.Preference, Case.bScreenReader, Case.bWindowsVoices, Case.bEnginePlugin, Case.bProvider);
		Speech.Tokens.Empty();
		if (Case.bWindowsVoices)
		{
			// Anna is listed first but is German, 407 being the language id of de-DE and 409 that
			// of en-US. The rows that name no token still expect US English, so the default is not
			// simply the first in the list.
			Speech.AddToken("Anna", "Anna", FString("407"));
			Speech.AddToken("Zira", "US English", FString("409"));
		}
		// The list of Windows voices is remembered across engine restarts, so without this a row
		// would still see the voices of the row before.
		FNorvaSettingsCoreUIWindowsVoice::ForgetVoiceList();
		SetScreenReaderActive(Case.bScreenReader);
		Settings.NarrationProviderClass = Case.bProvider ? UTestNarrationProvider::StaticClass() : nullptr;
		SetPreference(TEXT("norva.ui.narration.voice"), *FString(Case.Preference));
		// Declared outside the if, so the plugin stays mounted until the end of the pass.
		// Loop.Exit comes before that, so the engine has stopped when the plugin goes.
		TUniquePtr<FScopedPluginMount> Plugin;
		if (Case.bEnginePlugin)
		{
			Plugin = MakeUnique<FScopedPluginMount>(NorvaTextToSpeechStandIn::PluginName);
		}
		// The restart comes after the voices, the provider, the preference and the plugin are in
		// place, because the voice is chosen at the start when narration is on.
		RestartEngine();
		UNorvaSettingsCoreUINarrationSubsystem* Subsystem = Narration();
		ASSERT_NE(Subsystem, nullptr);
		const TSharedPtr<FNorvaSettingsCoreUIVoiceBackend> Active = Subsystem->GetActiveVoice();
		EXPECT_EQ(Active ? Active->GetId().ToString() : FString(), Case.Voice) << *Row;
		EXPECT_EQ(Subsystem->GetState().VoiceSettings.VoiceId, Case.VoiceId) << *Row;
		EXPECT_EQ(Subsystem->GetVoiceInUse().ToString(), Case.VoiceInUse) << *Row;
		EXPECT_EQ(Subsystem->IsNarrating(), Active != nullptr) << *Row;
		// The screen reader is not a voice of narration's own, so it is left out of this
		// condition.
		EXPECT_EQ(Subsystem->HasOwnVoice(), Case.bWindowsVoices || Case.bEnginePlugin || Case.bProvider) << *Row;
		// The first row alone has all four kinds of voice, so the order of the whole list is
		// checked there. The screen reader and the game's voice state no culture.
		if (Case.bScreenReader && Case.bWindowsVoices && Case.bEnginePlugin && Case.bProvider)
		{
			TArray<FString> Ids;
			for (const FNorvaSettingsCoreUINarrationVoice& Voice : Subsystem->GetVoices())
			{
				Ids.Add(Voice.Id + "/" + Voice.Culture);
			}
			EXPECT_EQ(Ids, (TArray<FString>{"ScreenReader/", "Windows:Anna/de-DE", "Windows:Zira/en-US", "Engine/en", "Game/"}));
		}
		Loop.Exit();
	}
}

// Asking whether Windows voices exist starts the speech engine and lists its voices. A start with narration off, and
// changes of the preferences while it stays off, never ask; the voice in use, a forced line or the voice list asked
// for do, and get the voice a start with narration on chooses. With narration on the voice is chosen at the start.
TEST_F(FNarrationSubsystemTest, TheSpeechEngineIsAskedForItsVoicesOnlyWhenNarrationNeedsThem)
{
	Speech.AddToken("Anna", "Anna", FString("407"));
	Speech.AddToken("Zira", "US English", FString("409"));
	SetPreference(TEXT("norva.ui.narration.voice"), TEXT("Windows:Anna"));
	UNorvaSettingsCoreUINarrationSubsystem* Subsystem = StartEngine();
	ASSERT_NE(Subsystem, nullptr);
	SetPreference(TEXT("norva.ui.narration.rate"), TEXT("2"));
	SetPreference(TEXT("norva.ui.narration.detail"), TEXT("1"));
	// Even the most urgent class does not choose a voice or speak while narration is off.
	Subsystem->Speak(FText::FromString("not spoken while off"), EClass::Interrupt, 0);
	RunFor(0.5);
	EXPECT_FALSE(Subsystem->IsNarrating());
	EXPECT_FALSE(Subsystem->IsSpeaking());
	EXPECT_EQ(Speech.GetEnumerations(), 0);
	EXPECT_TRUE(Speech.GetCalls().IsEmpty());

	// The first question that needs a voice. It reads the list once and applies the preferences
	// changed while narration was off, including the rate of 2.
	EXPECT_EQ(Subsystem->GetVoiceInUse().ToString(), "Anna");
	EXPECT_EQ(Speech.GetEnumerations(), 1);
	EXPECT_EQ(Subsystem->GetState().VoiceSettings.VoiceId, "Windows:Anna");
	EXPECT_EQ(Subsystem->GetState().VoiceSettings.Rate, 2.0f);
	EXPECT_TRUE(Subsystem->GetState().Voice == Subsystem->GetActiveVoice());

	// A forced line on a fresh start: the voice is chosen for it and speaks it with the preferred token and rate.
	FNorvaSettingsCoreUIWindowsVoice::ForgetVoiceList();
	RestartEngine();
	// Still 1 after the list was forgotten and the engine restarted: starting with narration off
	// reads nothing.
	EXPECT_EQ(Speech.GetEnumerations(), 1);
	FNorvaSettingsCoreUINarrationLine Line;
	Line.Text = FText::FromString("forced while off");
	// The second argument forces the line, so it is spoken although narration is off.
	Narration()->SpeakLine(Line, true);
	// The line is spoken on a pool thread, so the calls are complete only once the pool is idle.
	GThreadPool->WaitForIdle();
	EXPECT_EQ(Speech.GetEnumerations(), 2);
	const TArray<FScriptedSpeech::FCall> Calls = Speech.GetCalls();
	ASSERT_EQ(Calls.Num(), 1);
	EXPECT_EQ(Calls[0].Text, "forced while off");
	EXPECT_EQ(Calls[0].Token, "Anna");
	// The preferred rate of 2 arrives as 6, on the scale that the speech call uses.
	EXPECT_EQ(Calls[0].Rate, 6);

	// The voice list asked for on a fresh start.
	FNorvaSettingsCoreUIWindowsVoice::ForgetVoiceList();
	RestartEngine();
	EXPECT_EQ(Speech.GetEnumerations(), 2);
	EXPECT_EQ(Narration()->GetVoices().Num(), 2);
	EXPECT_EQ(Speech.GetEnumerations(), 3);

	// Narration on at the start chooses its voice there.
	FNorvaSettingsCoreUIWindowsVoice::ForgetVoiceList();
	SetPreference(TEXT("norva.ui.narration"), TEXT("1"));
	RestartEngine();
	// Nothing has asked for a voice since the restart, so the added count comes from the start
	// itself.
	EXPECT_EQ(Speech.GetEnumerations(), 4);
	EXPECT_TRUE(Narration()->IsNarrating());
}

TEST_F(FNarrationSubsystemTest, TheVoiceListFollowsEachChangeOfTheVoicesAndTheCulture)
{
	Speech.Tokens.Empty();
	Speech.AddToken("Anna", "Anna", FString("407"));
	Settings.NarrationProviderClass = UTestNarrationProvider::StaticClass();
	UNorvaSettingsCoreUINarrationSubsystem* Subsystem = StartEngine();
	ASSERT_NE(Subsystem, nullptr);
	// The test changes this object directly below, to see that the list picks up its state without
	// a restart.
	auto* Provider = Cast<UTestNarrationProvider>(Subsystem->Provider);
	ASSERT_NE(Provider, nullptr);
	// Asks for the voices anew at each call and writes them as id/name/rate, with "-" for a voice
	// that has no rate setting.
	const auto Listed = [Subsystem] {
		TArray<FString> Entries;
		for (const FNorvaSettingsCoreUINarrationVoice& Voice : Subsystem->GetVoices())
		{
			Entries.Add(Voice.Id + "/" + Voice.Name.ToString() + "/" + (Voice.bHasRate ? "rate" : "-"));
		}
		return Entries;
	};
	EXPECT_EQ(Listed(), (TArray<FString>{"Windows:Anna/Anna/rate", "Game/Studio Voice/rate"}));
	// A second call without a change must neither lose nor double an entry, whatever the subsystem
	// keeps between calls.
	EXPECT_EQ(Listed(), (TArray<FString>{"Windows:Anna/Anna/rate", "Game/Studio Voice/rate"})) << "asked again, unchanged";

	SetScreenReaderActive(true);
	EXPECT_EQ(Listed(), (TArray<FString>{"ScreenReader/Screen Reader/-", "Windows:Anna/Anna/rate", "Game/Studio Voice/rate"}));

	// A voice installed: the list is read again.
	Speech.AddToken("Zira", "US English", FString("409"));
	// Forgetting the list stands for the notice that the voices have changed; the new token is
	// read at the next call.
	FNorvaSettingsCoreUIWindowsVoice::ForgetVoiceList();
	EXPECT_EQ(Listed(),
		(TArray<FString>{"ScreenReader/Screen Reader/-", "Windows:Anna/Anna/rate", "Windows:Zira/US English/rate", "Game/Studio Voice/rate"}));

	// The game renames its voice, drops its rate, then withdraws it and offers it again.
	Provider->VoiceName = "Narrator";
	Provider->bHasRate = false;
	EXPECT_EQ(Listed().Last(), "Game/Narrator/-");
	// The provider object stays in place while its voice is withdrawn, and offering it again
	// brings back the changed name and rate setting.
	Provider->bAvailable = false;
	EXPECT_EQ(Listed(), (TArray<FString>{"ScreenReader/Screen Reader/-", "Windows:Anna/Anna/rate", "Windows:Zira/US English/rate"}));
	Provider->bAvailable = true;
	EXPECT_EQ(Listed().Num(), 4);
	EXPECT_EQ(Listed().Last(), "Game/Narrator/-");

	// The names follow the language.
	ASSERT_TRUE(FTextLocalizationManager::Get().AddDisplayString("de", "NorvaSettingsCoreUINarrationOutputs", "ScreenReader", "Screen Reader", "Bildschirmleser"));
	ASSERT_TRUE(FInternationalization::Get().SetCurrentCulture("de"));
	// The list is taken while German is current and compared after English is back, so the later
	// checks do not run in German.
	const TArray<FString> German = Listed();
	FInternationalization::Get().SetCurrentCulture("en");
	FTextLocalizationManager::Get().ClearDisplayStrings("de");
	EXPECT_EQ(German[0], "ScreenReader/Bildschirmleser/-");
	// The name has to change back as well. A list kept from the German call would fail here.
	EXPECT_EQ(Listed()[0], "ScreenReader/Screen Reader/-");

	SetScreenReaderActive(false);
	Speech.Tokens.Empty();
	FNorvaSettingsCoreUIWindowsVoice::ForgetVoiceList();
	EXPECT_EQ(Listed(), (TArray<FString>{"Game/Narrator/-"})) << "every Windows voice removed";
}

TEST_F(FNarrationSubsystemTest, AProviderClassThatDoesNotLoadIsReportedAndLeavesNoGameVoice)
{
	FNorvaSettingsCoreSetupProblemCapture Capture;
	// The provider class is loaded when the engine starts, so the capture must begin before that
	// to hear the report.
	Capture.Begin();
	Settings.NarrationProviderClass = TSoftClassPtr<UNorvaSettingsCoreUINarrationProvider>(FSoftObjectPath(FString("/Game/Narration/BP_Gone.BP_Gone_C")));
	SetPreference(TEXT("norva.ui.narration"), TEXT("1"));
	SetPreference(TEXT("norva.ui.narration.voice"), TEXT("Game"));
	UNorvaSettingsCoreUINarrationSubsystem* Subsystem = StartEngine();
	Capture.End();
	// Exactly one report: a second attempt to load the class must not repeat the message.
	ASSERT_EQ(Capture.Problems.Num(), 1);
	EXPECT_EQ(Capture.Problems[0].Severity, EMessageSeverity::Error);
	EXPECT_EQ(Capture.Problems[0].Message.ToString(),
		"The narration provider /Game/Narration/BP_Gone.BP_Gone_C in Project Settings > Plugins > Norva Settings Core UI > Narration Provider Class cannot be loaded, so narration has no Game Voice.");
	// The report points to the settings object that holds the path.
	EXPECT_EQ(Capture.Problems[0].Context.Get(), GetDefault<UNorvaSettingsCoreUISettings>());
	EXPECT_EQ(Subsystem->Provider, nullptr);
	// Narration is on and asks for the game's voice, but no other voice is there to fall back to,
	// so nothing narrates.
	EXPECT_FALSE(Subsystem->IsNarrating());
}

TEST_F(FNarrationSubsystemTest, TheScreenReaderSwitchIsPutBackAndNeverOverridesTheProjectsIni)
{
	IConsoleVariable* Accessibility = IConsoleManager::Get().FindConsoleVariable(TEXT("Accessibility.Enable"), false);
	ASSERT_NE(Accessibility, nullptr);
	SetScreenReaderActive(true);
	// Keeps just the bits that say which layer set the value. The number alone could not tell a
	// restored default from a 0 that was written over it.
	const auto Layer = [Accessibility] { return uint32(Accessibility->GetFlags()) & ECVF_SetByMask; };

	// Nothing beneath but the default: on while narration speaks through the screen reader, then as before.
	Speech.AddToken("Zira", "US English", FString("409"));
	UNorvaSettingsCoreUINarrationSubsystem* Subsystem = StartEngine();
	EXPECT_EQ(Accessibility->GetInt(), 0);
	SetPreference(TEXT("norva.ui.narration"), TEXT("1"));
	EXPECT_EQ(Accessibility->GetInt(), 1);
	EXPECT_EQ(Layer(), uint32(ECVF_SetByGameOverride));
	// Changing to a Windows voice gives up the switch while narration stays on, so the switch
	// follows the voice in use and not the narration preference.
	SetPreference(TEXT("norva.ui.narration.voice"), TEXT("Windows:Zira"));
	EXPECT_FALSE(Subsystem->IsScreenReaderInUse());
	EXPECT_EQ(Accessibility->GetInt(), 0);
	EXPECT_EQ(Layer(), uint32(ECVF_SetByConstructor));

	// A value already at the framework's layer comes back when narration lets go, also at Deinitialize.
	SetPreference(TEXT("norva.ui.narration.voice"), TEXT("ScreenReader"));
	// The engine stops first, so narration no longer holds the layer when the value 2 is put there
	// for the next part.
	Loop.Exit();
	Accessibility->Set(int32(2), ECVF_SetByGameOverride);
	StartEngine();
	// Narration is still on with the screen reader as its voice, so it covers the 2 with its own 1
	// at the same layer and has to remember the 2 for later.
	EXPECT_EQ(Accessibility->GetInt(), 1);
	Loop.Exit();
	EXPECT_EQ(Accessibility->GetInt(), 2);
	EXPECT_EQ(Layer(), uint32(ECVF_SetByGameOverride));
	Accessibility->Unset(ECVF_SetByGameOverride);

	// The project's console-variable ini value stays in effect and in place.
	Accessibility->Set(int32(0), ECVF_SetByConsoleVariablesIni);
	// The ini layer outranks the game-override layer, so the project's 0 stays in effect although
	// narration is on.
	StartEngine();
	EXPECT_EQ(Accessibility->GetInt(), 0);
	EXPECT_EQ(Layer(), uint32(ECVF_SetByConsoleVariablesIni));
	SetPreference(TEXT("norva.ui.narration"), TEXT("0"));
	Loop.Exit();
	EXPECT_EQ(Accessibility->GetInt(), 0);
	EXPECT_EQ(Layer(), uint32(ECVF_SetByConsoleVariablesIni));
	Accessibility->Unset(ECVF_SetByConsoleVariablesIni);
	// With the ini value gone the variable is back at its default, so narration left nothing
	// behind on the lower layer.
	EXPECT_EQ(Layer(), uint32(ECVF_SetByConstructor));

	// A value at the framework's layer under the ini's is still there when the ini's goes.
	Accessibility->Set(int32(2), ECVF_SetByGameOverride);
	Accessibility->Set(int32(0), ECVF_SetByConsoleVariablesIni);
	StartEngine();
	SetPreference(TEXT("norva.ui.narration"), TEXT("1"));
	// The 0 of the ini hides the 2 beneath it, so the lower value cannot be read here; the check
	// after Unset shows that it survived.
	EXPECT_EQ(Accessibility->GetInt(), 0);
	SetPreference(TEXT("norva.ui.narration"), TEXT("0"));
	Loop.Exit();
	Accessibility->Unset(ECVF_SetByConsoleVariablesIni);
	EXPECT_EQ(Accessibility->GetInt(), 2);
	EXPECT_EQ(Layer(), uint32(ECVF_SetByGameOverride));
	// The console variable outlives the engine loop, so the test takes its last value away itself.
	Accessibility->Unset(ECVF_SetByGameOverride);
}

TEST_F(FNarrationSubsystemTest, TheInputProcessorIsRegisteredWhileNarrationHasAVoiceOrAToggleHandlerIsSet)
{
	SetScreenReaderActive(true);
	UNorvaSettingsCoreUINarrationSubsystem* Subsystem = StartEngine();
	EXPECT_FALSE(IsProcessorRegistered());
	SetPreference(TEXT("norva.ui.narration"), TEXT("1"));
	EXPECT_TRUE(IsProcessorRegistered());
	SetPreference(TEXT("norva.ui.narration"), TEXT("0"));
	EXPECT_FALSE(IsProcessorRegistered());
	// The handler alone is enough, as the key has to be heard while narration is off in order to
	// turn it on.
	Subsystem->SetToggleKeyHandler([](int32) { return true; });
	EXPECT_TRUE(IsProcessorRegistered());
	Subsystem->SetToggleKeyHandler(nullptr);
	EXPECT_FALSE(IsProcessorRegistered());
	// Narration on but no voice to speak with.
	SetScreenReaderActive(false);
	SetPreference(TEXT("norva.ui.narration"), TEXT("1"));
	EXPECT_FALSE(Subsystem->IsNarrating());
	EXPECT_FALSE(IsProcessorRegistered());
	SetScreenReaderActive(true);
	// The registration is checked after a preference change that follows the screen reader's
	// return, not straight after the return.
	SetPreference(TEXT("norva.ui.narration.rate"), TEXT("1.5"));
	EXPECT_TRUE(IsProcessorRegistered());
	Loop.Exit();
	EXPECT_FALSE(IsProcessorRegistered());
}

TEST_F(FNarrationSubsystemTest, TheNarrationKeyTogglesSilencesOrRepeats)
{
	InstallScreens();
	SetScreenReaderActive(true);
	UNorvaSettingsCoreUINarrationSubsystem* Subsystem = StartEngine();
	TArray<int32> Toggles;
	// The handler returns true, and the key press below is consumed.
	Subsystem->SetToggleKeyHandler([&Toggles](int32 Player) { Toggles.Add(Player); return true; });

	// Off: the toggle handler hears the player; the key is consumed.
	EXPECT_TRUE(PressKey(EKeys::SpaceBar, true));
	EXPECT_EQ(Toggles, TArray<int32>{0});

	// On and speaking: silence. Control alone silences too; Control+Shift does not.
	SetPreference(TEXT("norva.ui.narration"), TEXT("1"));
	Subsystem->Speak(FText::FromString(FString("A long line that takes a while.")), EClass::Queue, 0);
	// A second line waits behind the first, so silencing has to empty the queue as well as stop
	// the speech. Otherwise this line would start next.
	Subsystem->Speak(FText::FromString(FString("Waiting behind it.")), EClass::Queue, 0);
	EXPECT_FALSE(PressKey(EKeys::LeftControl, false, true));
	EXPECT_TRUE(Subsystem->IsSpeaking());
	// Silences but is not consumed, so a game that uses Control still gets the press.
	EXPECT_FALSE(PressKey(EKeys::LeftControl));
	EXPECT_FALSE(Subsystem->IsSpeaking());
	EXPECT_EQ(Subsystem->GetState().Queue.Num(), 0);
	Subsystem->Speak(FText::FromString(FString("Another long line to silence.")), EClass::Queue, 0);
	EXPECT_TRUE(PressKey(EKeys::Gamepad_LeftThumbstick));
	EXPECT_FALSE(Subsystem->IsSpeaking());
	// The press that silences does not read the focused item too; that takes another press once it
	// is quiet.
	EXPECT_TRUE(FocusReads.IsEmpty());

	// On and quiet: the top screen reads its focused item in full; a held key repeats nothing.
	EXPECT_TRUE(PressKey(EKeys::SpaceBar, true, true));
	// The fourth argument marks a held key's repeat, which is neither consumed nor read.
	EXPECT_FALSE(PressKey(EKeys::SpaceBar, true, false, true));
	EXPECT_EQ(FocusReads, TArray<int32>{0});

	// The middle mouse button does the same; without an open screen nothing is consumed.
	const FPointerEvent Middle(0, 0, FVector2D(10, 10), FVector2D(10, 10), TSet<FKey>(), EKeys::MiddleMouseButton, 0.0f, FModifierKeysState());
	EXPECT_TRUE(PressMouse(Middle));
	EXPECT_EQ(FocusReads.Num(), 2);
	bScreenOpen = false;
	// Narration is still on and quiet, so the closed screen is the one thing that changed, and the
	// press is left to the game.
	EXPECT_FALSE(PressKey(EKeys::Gamepad_LeftThumbstick));
	EXPECT_FALSE(PressMouse(Middle));
	EXPECT_EQ(FocusReads.Num(), 2);
	// The single call is the one made while narration was off; with narration on, none of the
	// presses reached the handler.
	EXPECT_EQ(Toggles.Num(), 1);
}

TEST_F(FNarrationSubsystemTest, ATwoFingerTapRepeatsOnlyWhenQuickStillAndTogether)
{
	InstallScreens();
	SetScreenReaderActive(true);
	SetPreference(TEXT("norva.ui.narration"), TEXT("1"));
	StartEngine();
	const auto Touch = [](int32 Pointer, double X) {
		return FPointerEvent(0, uint32(Pointer), FVector2D(X, 100), FVector2D(X, 100), 1.0f, true);
	};
	// The rows lie on both sides of two limits. A second finger after 0.25 s counts and one after
	// 0.35 s does not; a slide of 11 units is still a tap and one of 13 is not.
	const struct
	{
		double SecondFingerAfter;
		double Slide;
		bool bRepeats;
	} Cases[] = {
		{0.25, 0.0, true},
		{0.35, 0.0, false},
		{0.1, 13.0, false},
		{0.1, 11.0, true},
	};
	for (const auto& Case : Cases)
	{
		FocusReads.Empty();
		FSlateApplication& Slate = FSlateApplication::Get();
		Slate.ProcessTouchStartedEvent(Touch(1, 100));
		Clock.Advance(Case.SecondFingerAfter);
		Slate.ProcessTouchStartedEvent(Touch(2, 300));
		// The second finger alone slides, so one moving finger is enough to spoil the tap.
		Slate.ProcessTouchMovedEvent(Touch(2, 300 + Case.Slide));
		Clock.Advance(0.1);
		Slate.ProcessTouchEndedEvent(Touch(1, 100));
		Slate.ProcessTouchEndedEvent(Touch(2, 300 + Case.Slide));
		EXPECT_EQ(FocusReads.Num(), Case.bRepeats ? 1 : 0) << Case.SecondFingerAfter << " " << Case.Slide;
		// A second between the cases keeps the touches of one from being taken together with those
		// of the next.
		Clock.Advance(1.0);
	}
}

TEST_F(FNarrationSubsystemTest, InputHoldsBackLowLinesOnlyBeyondHalfTravel)
{
	SetScreenReaderActive(true);
	SetPreference(TEXT("norva.ui.narration"), TEXT("1"));
	UNorvaSettingsCoreUINarrationSubsystem* Subsystem = StartEngine();
	// Puts the start well outside the 2 s without input that a low line needs.
	Clock.Advance(5.0);
	// A stick at 0.4 is below half travel and does not count as input, so the low line after it is
	// spoken at once.
	FSlateApplication::Get().ProcessAnalogInputEvent(FAnalogInputEvent(EKeys::Gamepad_LeftX, FModifierKeysState(), 0, false, 0, 0, 0.4f));
	Subsystem->Speak(FText::FromString(FString("Soft reminder.")), EClass::Low, 0);
	EXPECT_EQ(Announcements().Num(), 1);
	// The first line takes 1 s for its 14 characters, so after 5 s neither speech nor earlier
	// input can hold back the next one.
	Clock.Advance(5.0);
	// The value is negative, so the size of the movement counts and not its sign.
	FSlateApplication::Get().ProcessAnalogInputEvent(FAnalogInputEvent(EKeys::Gamepad_LeftX, FModifierKeysState(), 0, false, 0, 0, -0.6f));
	Subsystem->Speak(FText::FromString(FString("Second reminder.")), EClass::Low, 0);
	// The count stays at 1: the line was dropped because the stick at -0.6 counted as input.
	EXPECT_EQ(Announcements().Num(), 1);
}

TEST_F(FNarrationSubsystemTest, LinesNameThePlayerOnlyWhenTwoOrMorePlay)
{
	SetScreenReaderActive(true);
	UNorvaSettingsCoreUINarrationSubsystem* Subsystem = StartEngine();
	const FText Text = FText::FromString(FString("Settings saved"));
	// With one player the text comes back as it was, without the period that is added along with a
	// prefix.
	EXPECT_EQ(Subsystem->AddPlayerPrefix(Text, 0).ToString(), "Settings saved");
	FString Error;
	ASSERT_NE(Loop.GetGameInstance()->CreateLocalPlayer(1, Error, true), nullptr) << *Error;
	// Player indexes count from 0 and the spoken number from 1, so index 1 is "Player 2". The text
	// becomes a sentence of its own after the prefix.
	EXPECT_EQ(Subsystem->AddPlayerPrefix(Text, 1).ToString(), "Player 2. Settings saved.");
	// An index of -1 stands for no particular player, so there is no prefix even though two are
	// playing.
	EXPECT_EQ(Subsystem->AddPlayerPrefix(Text, -1).ToString(), "Settings saved");

	// Forced lines speak while narration is off; ordinary ones do not.
	FNorvaSettingsCoreUINarrationLine Line;
	Line.Text = FText::FromString(FString("Narration is off."));
	// Neither an ordinary line nor an interrupt is announced, so the next call owes its result to
	// the forced flag alone.
	Subsystem->SpeakLine(Line);
	Subsystem->Speak(Line.Text, EClass::Interrupt, 0);
	EXPECT_EQ(Announcements().Num(), 0);
	Subsystem->SpeakLine(Line, true);
	// Two players are still there, but the line was given no player, so it is announced without a
	// prefix.
	EXPECT_EQ(Announcements(), TArray<FString>{"Narration is off."});
}
