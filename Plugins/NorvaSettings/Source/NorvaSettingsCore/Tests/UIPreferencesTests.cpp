/*
 * Checks the UI preferences that live in console variables: what the readers answer for raw
 * values, which changes reach the three events, at which priority the writers set a variable, and
 * what happens to a variable that was registered earlier. A typical test registers the
 * preferences, attaches counters to the events, sets variables at console priority and compares
 * the readers or the counts. The console manager and the events belong to the whole process, so
 * the fixture cleans both up around each test. The project theme is the exception, as it comes
 * from the game config and needs no registration.
 */
#include "NorvaSettingsCoreUIPreferences.h"

#include "HAL/IConsoleManager.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/OutputDevice.h"
#include "Misc/Paths.h"
#include "TestSupport/ScopedTestProject.h"

#include <gtest/gtest.h>

namespace
{
// The names Forget() unregisters. A preference missing here would carry its value and priority
// into the next test, where a leftover console value would beat a game-override write.
const TCHAR* const PreferenceNames[] = {
	TEXT("norva.ui.theme"),
	TEXT("norva.ui.motion"),
	TEXT("norva.ui.contrast"),
	TEXT("norva.ui.narration"),
	TEXT("norva.ui.narration.voice"),
	TEXT("norva.ui.narration.rate"),
	TEXT("norva.ui.narration.volume"),
	TEXT("norva.ui.narration.detail"),
};

/**
 * Each test starts as a fresh process would: module stopped and none of the
 * eight variables registered, so a test can register one the way another
 * product would before the module starts.
 */
class FUIPreferencesTest : public ::testing::Test
{
protected:
	// Cleaning up here as well as in TearDown() also covers variables that were registered before
	// the first of these tests ran.
	void SetUp() override { Forget(); }
	void TearDown() override
	{
		// The events outlive the fixture and their lambdas point into Counters, so the handles
		// have to go before those integers are freed.
		for (const auto& [Event, Handle] : Listeners)
		{
			Event->Remove(Handle);
		}
		Forget();
	}

	static void Forget()
	{
		// Unbinding comes first, so the module no longer listens to the variables when they are
		// removed.
		NorvaSettingsCore::UnbindUIPreferences();
		for (const TCHAR* Name : PreferenceNames)
		{
			// A test may have registered none of the names, or only some, so each is looked up
			// first.
			if (IConsoleManager::Get().FindConsoleObject(Name, false))
			{
				// False means the state is not kept: a later registration of the same name starts
				// from its default and not from the old value.
				IConsoleManager::Get().UnregisterConsoleObject(Name, false);
			}
		}
	}

	// Looks the name up afresh on each call, so no test keeps a pointer that Forget() has made
	// stale. The name has to be registered by then, which is why checks made before registration
	// ask the console manager directly.
	static IConsoleVariable& Var(const TCHAR* Name)
	{
		IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Name, false);
		EXPECT_NE(Variable, nullptr) << Name;
		return *Variable;
	}

	/** Counts broadcasts of one of the three events for the rest of the test. */
	int32& Count(FSimpleMulticastDelegate& Event)
	{
		// Each counter has its own allocation, so the returned reference and the lambda's pointer
		// stay valid when a later Count() makes the array grow.
		Counters.Add(MakeUnique<int32>(0));
		int32* Counter = Counters.Last().Get();
		Listeners.Emplace(&Event, Event.AddLambda([Counter] { ++*Counter; }));
		return *Counter;
	}

	// Owns the integers that the references from Count() and the lambdas in Listeners point to.
	TArray<TUniquePtr<int32>> Counters;
	// Each event is kept with its handle because a handle can only be removed from the event that
	// issued it.
	TArray<TPair<FSimpleMulticastDelegate*, FDelegateHandle>> Listeners;
};
} // namespace

// Later steps build on values left by earlier ones: the combined read at the end expects what the
// table and the single checks wrote last.
TEST_F(FUIPreferencesTest, ReadersApplyTheirLimitsWithoutChangingTheVariables)
{
	NorvaSettingsCore::RegisterUIPreferences();

	struct FCase
	{
		const TCHAR* Variable;
		const TCHAR* Value;
		float (*Read)();
		float Expected;
	};
	// The order of the rows matters. The last rate row leaves 1.5 and the last volume row leaves
	// -0.5, and GetNarrationPreferences() is checked against both at the end of the test.
	const FCase Cases[] = {
		{TEXT("norva.ui.motion"), TEXT("5"), &NorvaSettingsCore::GetUIMotion, 1.0f},
		{TEXT("norva.ui.motion"), TEXT("-1"), &NorvaSettingsCore::GetUIMotion, 0.0f},
		{TEXT("norva.ui.motion"), TEXT("0.25"), &NorvaSettingsCore::GetUIMotion, 0.25f},
		{TEXT("norva.ui.narration.rate"), TEXT("0.1"), &NorvaSettingsCore::GetNarrationRate, 0.5f},
		{TEXT("norva.ui.narration.rate"), TEXT("10"), &NorvaSettingsCore::GetNarrationRate, 3.0f},
		{TEXT("norva.ui.narration.rate"), TEXT("1.5"), &NorvaSettingsCore::GetNarrationRate, 1.5f},
		{TEXT("norva.ui.narration.volume"), TEXT("2"), &NorvaSettingsCore::GetNarrationVolume, 1.0f},
		{TEXT("norva.ui.narration.volume"), TEXT("-0.5"), &NorvaSettingsCore::GetNarrationVolume, 0.0f},
	};
	for (const FCase& Case : Cases)
	{
		// Console priority lets each row replace the one before it, since a later value of equal
		// priority is accepted.
		Var(Case.Variable).Set(Case.Value, ECVF_SetByConsole);
		EXPECT_FLOAT_EQ(Case.Read(), Case.Expected) << Case.Variable << " " << Case.Value;
		EXPECT_EQ(Var(Case.Variable).GetString(), FString(Case.Value)) << "the variable itself is not clamped";
	}

	// A motion of -1 limits to 0 and counts as reduced, while 0.01, however small, still counts as
	// motion.
	Var(TEXT("norva.ui.motion")).Set(TEXT("-1"), ECVF_SetByConsole);
	EXPECT_TRUE(NorvaSettingsCore::IsUIMotionReduced());
	Var(TEXT("norva.ui.motion")).Set(TEXT("0.01"), ECVF_SetByConsole);
	EXPECT_FALSE(NorvaSettingsCore::IsUIMotionReduced());

	Var(TEXT("norva.ui.narration.detail")).Set(TEXT("2"), ECVF_SetByConsole);
	EXPECT_FALSE(NorvaSettingsCore::IsNarrationBrief()) << "only 1 is Brief";
	Var(TEXT("norva.ui.narration.detail")).Set(TEXT("1"), ECVF_SetByConsole);
	EXPECT_TRUE(NorvaSettingsCore::IsNarrationBrief());

	// These two switches read 2 and -1 as on, unlike the detail level above, where 2 has no
	// effect.
	Var(TEXT("norva.ui.contrast")).Set(TEXT("2"), ECVF_SetByConsole);
	EXPECT_TRUE(NorvaSettingsCore::IsUIHighContrast());
	Var(TEXT("norva.ui.narration")).Set(TEXT("-1"), ECVF_SetByConsole);
	EXPECT_TRUE(NorvaSettingsCore::IsNarrationEnabled());

	// Blanks around the text are trimmed before it is judged, so a voice made only of blanks ends
	// up as "Auto".
	Var(TEXT("norva.ui.narration.voice")).Set(TEXT("   "), ECVF_SetByConsole);
	EXPECT_EQ(NorvaSettingsCore::GetNarrationVoice(), "Auto");
	Var(TEXT("norva.ui.narration.voice")).Set(TEXT(" Windows:David "), ECVF_SetByConsole);
	EXPECT_EQ(NorvaSettingsCore::GetNarrationVoice(), "Windows:David");
	Var(TEXT("norva.ui.theme")).Set(TEXT("  Ember "), ECVF_SetByConsole);
	EXPECT_EQ(NorvaSettingsCore::GetUITheme(), "Ember");

	// The struct has to agree with the single readers: enabled from -1, the voice without its
	// blanks, the rate 1.5 as set, and the volume -0.5 limited to 0.
	const FNorvaSettingsCoreNarrationPreferences Narration = NorvaSettingsCore::GetNarrationPreferences();
	EXPECT_TRUE(Narration.bEnabled);
	EXPECT_EQ(Narration.Voice, "Windows:David");
	EXPECT_FLOAT_EQ(Narration.Rate, 1.5f);
	EXPECT_FLOAT_EQ(Narration.Volume, 0.0f);
	EXPECT_TRUE(Narration.bBrief);
}

TEST_F(FUIPreferencesTest, ReadersAnswerDefaultsBeforeStartAndAfterStop)
{
	// The same expectations run before registration and after unbinding, so both states must give
	// identical answers.
	auto ExpectDefaults = [] {
		EXPECT_EQ(NorvaSettingsCore::GetUITheme(), "");
		EXPECT_FLOAT_EQ(NorvaSettingsCore::GetUIMotion(), 1.0f);
		EXPECT_FALSE(NorvaSettingsCore::IsUIMotionReduced());
		EXPECT_FALSE(NorvaSettingsCore::IsUIHighContrast());
		EXPECT_FALSE(NorvaSettingsCore::IsNarrationEnabled());
		EXPECT_EQ(NorvaSettingsCore::GetNarrationVoice(), "Auto");
		EXPECT_FLOAT_EQ(NorvaSettingsCore::GetNarrationRate(), 1.0f);
		EXPECT_FLOAT_EQ(NorvaSettingsCore::GetNarrationVolume(), 1.0f);
		EXPECT_FALSE(NorvaSettingsCore::IsNarrationBrief());
	};
	ExpectDefaults();

	NorvaSettingsCore::RegisterUIPreferences();
	// Each of the eight values differs from its default, so a reader that still looked at its
	// variable after the stop would fail ExpectDefaults().
	Var(TEXT("norva.ui.theme")).Set(TEXT("Neon"), ECVF_SetByConsole);
	Var(TEXT("norva.ui.motion")).Set(TEXT("0"), ECVF_SetByConsole);
	Var(TEXT("norva.ui.contrast")).Set(TEXT("1"), ECVF_SetByConsole);
	Var(TEXT("norva.ui.narration")).Set(TEXT("1"), ECVF_SetByConsole);
	Var(TEXT("norva.ui.narration.voice")).Set(TEXT("Engine"), ECVF_SetByConsole);
	Var(TEXT("norva.ui.narration.rate")).Set(TEXT("2"), ECVF_SetByConsole);
	Var(TEXT("norva.ui.narration.volume")).Set(TEXT("0.5"), ECVF_SetByConsole);
	Var(TEXT("norva.ui.narration.detail")).Set(TEXT("1"), ECVF_SetByConsole);
	// Shows that the variables were in effect before the stop; without this the defaults
	// afterwards would prove little.
	EXPECT_TRUE(NorvaSettingsCore::IsUIHighContrast());

	// Attached before the stop, so the count of 0 covers the unbinding itself as well as the later
	// change of contrast.
	int32& MotionOrContrast = Count(NorvaSettingsCore::OnUIMotionOrContrastChanged());
	NorvaSettingsCore::UnbindUIPreferences();
	ExpectDefaults();
	EXPECT_EQ(Var(TEXT("norva.ui.contrast")).GetInt(), 1) << "the variables stay with their values";
	Var(TEXT("norva.ui.contrast")).Set(TEXT("0"), ECVF_SetByConsole);
	EXPECT_EQ(MotionOrContrast, 0) << "a stopped module listens to nothing";
}

// Motion and contrast share one event and the narration variables another. Both compare the
// limited values, while the theme event follows each notification.
TEST_F(FUIPreferencesTest, EventsFireOnlyOnRealChanges)
{
	NorvaSettingsCore::RegisterUIPreferences();
	NorvaSettingsCore::RegisterUIPreferences(); // a second start must not bind twice
	int32& Theme = Count(NorvaSettingsCore::OnUIThemeChanged());
	int32& MotionOrContrast = Count(NorvaSettingsCore::OnUIMotionOrContrastChanged());
	int32& Narration = Count(NorvaSettingsCore::OnUINarrationChanged());

	Var(TEXT("norva.ui.motion")).Set(TEXT("2"), ECVF_SetByConsole);
	EXPECT_EQ(MotionOrContrast, 0) << "1 to 2 stays 1 once limited";
	// The limited value goes from 1 to 0 here, so this is the first real change although the
	// variable was already written once.
	Var(TEXT("norva.ui.motion")).Set(TEXT("0"), ECVF_SetByConsole);
	EXPECT_EQ(MotionOrContrast, 1);
	Var(TEXT("norva.ui.contrast")).Set(TEXT("1"), ECVF_SetByConsole);
	EXPECT_EQ(MotionOrContrast, 2);
	Var(TEXT("norva.ui.contrast")).Set(TEXT("3"), ECVF_SetByConsole);
	EXPECT_EQ(MotionOrContrast, 2) << "still high contrast";

	// Setting the theme twice also exposes a double binding: with two callbacks bound the count
	// would be 4 and not 2.
	Var(TEXT("norva.ui.theme")).Set(TEXT("Paper"), ECVF_SetByConsole);
	Var(TEXT("norva.ui.theme")).Set(TEXT("Paper"), ECVF_SetByConsole);
	EXPECT_EQ(Theme, 2) << "every notification of the theme, equal values included";

	Var(TEXT("norva.ui.narration.voice")).Set(TEXT("ScreenReader"), ECVF_SetByConsole);
	EXPECT_EQ(Narration, 1);
	Var(TEXT("norva.ui.narration.voice")).Set(TEXT("screenreader"), ECVF_SetByConsole);
	EXPECT_EQ(Narration, 1) << "the voice compares ignoring case";
	// The rate goes from its default 1 to a limited 0.5, which counts; the following 0.2 also
	// limits to 0.5 and does not.
	Var(TEXT("norva.ui.narration.rate")).Set(TEXT("0.1"), ECVF_SetByConsole);
	EXPECT_EQ(Narration, 2);
	Var(TEXT("norva.ui.narration.rate")).Set(TEXT("0.2"), ECVF_SetByConsole);
	EXPECT_EQ(Narration, 2) << "both limit to 0.5";
	Var(TEXT("norva.ui.narration.detail")).Set(TEXT("2"), ECVF_SetByConsole);
	EXPECT_EQ(Narration, 2) << "2 is not Brief, as 0 was not";
	Var(TEXT("norva.ui.narration")).Set(TEXT("1"), ECVF_SetByConsole);
	EXPECT_EQ(Narration, 3);
	// Narration changes must not leak into the other two events, so their counts are still those
	// reached above.
	EXPECT_EQ(MotionOrContrast, 2);
	EXPECT_EQ(Theme, 2);
}

TEST_F(FUIPreferencesTest, WritersSetTheGameOverrideLayerAndDoNotBeatTheConsole)
{
	NorvaSettingsCore::SetUIHighContrast(true); // not started: nothing to write
	// Looked up directly because Var() would report the missing name as a failure.
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("norva.ui.contrast"), false), nullptr);

	NorvaSettingsCore::RegisterUIPreferences();
	int32& MotionOrContrast = Count(NorvaSettingsCore::OnUIMotionOrContrastChanged());

	NorvaSettingsCore::SetUIHighContrast(true);
	EXPECT_TRUE(NorvaSettingsCore::IsUIHighContrast());
	// The priority shares the flags with other bits, so the mask is applied before comparing.
	EXPECT_EQ(Var(TEXT("norva.ui.contrast")).GetFlags() & ECVF_SetByMask, ECVF_SetByGameOverride);
	NorvaSettingsCore::SetUIReduceMotion(true);
	EXPECT_TRUE(NorvaSettingsCore::IsUIMotionReduced());
	EXPECT_EQ(Var(TEXT("norva.ui.motion")).GetFlags() & ECVF_SetByMask, ECVF_SetByGameOverride);
	// One broadcast for contrast going from 0 to 1 and one for motion going from 1 to 0.
	EXPECT_EQ(MotionOrContrast, 2);

	// The console outranks the game override, so this 0 survives the writer's true on the next
	// line.
	Var(TEXT("norva.ui.contrast")).Set(TEXT("0"), ECVF_SetByConsole);
	NorvaSettingsCore::SetUIHighContrast(true);
	EXPECT_FALSE(NorvaSettingsCore::IsUIHighContrast()) << "a value typed into the console stays in effect";
	// Motion was last written by the game override and not by the console, so this write is
	// accepted and brings it back to 1.
	NorvaSettingsCore::SetUIReduceMotion(false);
	EXPECT_FLOAT_EQ(NorvaSettingsCore::GetUIMotion(), 1.0f);
}

TEST_F(FUIPreferencesTest, AnotherProductsEarlierRegistrationIsKept)
{
	// The value 0.5 is neither the module's default of 1 nor one of its limits, so reading it back
	// shows that this variable is the one in use.
	IConsoleVariable* Foreign =
		IConsoleManager::Get().RegisterConsoleVariable(TEXT("norva.ui.motion"), 0.5f, TEXT("Another product's motion."), ECVF_Default);
	NorvaSettingsCore::RegisterUIPreferences();

	// The same pointer means the module adopted the variable and did not replace it.
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("norva.ui.motion"), false), Foreign);
	EXPECT_FLOAT_EQ(NorvaSettingsCore::GetUIMotion(), 0.5f);
	EXPECT_STREQ(Foreign->GetHelp(), "Another product's motion.");

	int32& MotionOrContrast = Count(NorvaSettingsCore::OnUIMotionOrContrastChanged());
	Foreign->Set(TEXT("0"), ECVF_SetByConsole);
	EXPECT_EQ(MotionOrContrast, 1) << "the foreign variable is listened to like our own";

	IConsoleVariable* Contrast = IConsoleManager::Get().FindConsoleVariable(TEXT("norva.ui.contrast"), false);
	ASSERT_NE(Contrast, nullptr) << "the others are registered by this module";
	EXPECT_EQ(Contrast->GetInt(), 0);
	// The help text is compared word for word, so a change of wording in the module needs the same
	// change here.
	EXPECT_STREQ(Contrast->GetHelp(),
		"High contrast in every Norva UI screen: 1 on (the theme's High Contrast Colours, a 3-unit focus ring, outlined surfaces), 0 off. "
		"The Norva Settings setting High Contrast Interface writes it.");
}

TEST_F(FUIPreferencesTest, ConsoleLinesAsTheDemoRunsThemChangeThePreferences)
{
	NorvaSettingsCore::RegisterUIPreferences();
	int32& MotionOrContrast = Count(NorvaSettingsCore::OnUIMotionOrContrastChanged());
	FRecordingOutputDevice Ar;
	// The line splits at the semicolons into three commands. The quotes belong to the console
	// syntax, and the voice read back at the end has none.
	for (const FString& Line : NorvaConsole::SplitExecCmds("norva.ui.contrast 1; norva.ui.motion 0; norva.ui.narration.voice \"Windows:Zira\""))
	{
		EXPECT_TRUE(IConsoleManager::Get().ProcessUserConsoleInput(*Line, Ar, nullptr)) << Line;
	}
	EXPECT_TRUE(NorvaSettingsCore::IsUIHighContrast());
	EXPECT_TRUE(NorvaSettingsCore::IsUIMotionReduced());
	// Contrast and motion account for one broadcast each; the voice is not part of this event.
	EXPECT_EQ(MotionOrContrast, 2);
	EXPECT_EQ(NorvaSettingsCore::GetNarrationVoice(), "Windows:Zira");
}

TEST_F(FUIPreferencesTest, ProjectThemeIsTheTrimmedSharedEntryOfTheGameConfig)
{
	// RegisterUIPreferences() is not called, since the project theme is read from the config and
	// not from a variable.
	const FScopedTestProject Project;
	EXPECT_EQ(NorvaSettingsCore::GetProjectTheme(), "") << "no entry";

	// The blanks stand inside the quotes, so they are part of the written value and the expected
	// result shows them trimmed.
	ASSERT_TRUE(Project.WriteFile("Project/Config/DefaultGame.ini", "[NorvaUI]\nTheme=\"  /Game/UI/Dusk.Dusk  \"\n"));
	// The file is written after the first read, so the config has to be loaded again before the
	// entry can be seen.
	Project.ReloadConfig();
	EXPECT_EQ(NorvaSettingsCore::GetProjectTheme(), "/Game/UI/Dusk.Dusk");
}
